#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

class optgroup_base;

// The choice of the format of the customer and supplier list: 1 the tax agency's file, 2 the
// spreadsheets. It cannot be cancelled: OK, Esc and Ctrl+W all answer the choice.
class CD_EXPCF : public chiededato {
    Q_OBJECT
public:
    explicit CD_EXPCF(QWidget *parent = nullptr);
    QVariant Unload() const override { return scelta_; }
    void reject() override { accept(); }

private:
    optgroup_base *opzioni_;
    int scelta_ = 1;
};

} // namespace tavrin
