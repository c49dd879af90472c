#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

class optgroup_base;

// Where the automated entry starts from: the types' archive (1) or the registry (2). OK
// answers the option chosen, Annulla and Ctrl+W 0.
class GETAUTOM : public chiededato {
    Q_OBJECT
public:
    explicit GETAUTOM(QWidget *parent = nullptr);

    QVariant Unload() const override { return scelta; }
    void reject() override;

    int scelta = 0;

protected:
    void primadiok() override;
    bool tastopremuto(QKeyEvent *e) override;

private:
    optgroup_base *Scelta;
};

} // namespace tavrin
