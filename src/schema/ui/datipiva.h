#pragma once
#include "frame/ui/chiededato.h"

#include <QHash>
#include <memory>

namespace tavrin {

class VistaConCursore;
class textedit_base;
class editbox_base;

// "Comunica i dati del soggetto": the firm's own data, the one row of `pivadati` (created with
// `id_piva` 1 the first time). OK stores the row and answers whether it was stored; Annulla
// and Ctrl+W answer false.
class DATIPIVA : public chiededato {
    Q_OBJECT
public:
    explicit DATIPIVA(QWidget *parent = nullptr);
    ~DATIPIVA() override;
    bool Init() override;
    QVariant Unload() const override { return salvato_; }

private:
    void conferma();
    std::unique_ptr<VistaConCursore> cw_datipiva_;
    QHash<QString, textedit_base *> caselle_;
    editbox_base *denom_ = nullptr;
    bool salvato_ = false;
};

} // namespace tavrin
