#pragma once
#include "frame/ui/percorso.h"
#include "registry/core/collegamento.h"

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;

namespace tavrin {

class VistaConCursore;
class editbox_base;

// "Assegnazione Contabilità Pondra": step 1 names the family's archive (the path field of the
// platform in the settings row, typed into TE1 or chosen with C1), step 2 chooses in List1 the
// family entity whose books the company keeps. "Fine" with an entity stores the row (for the
// supervisor only); the answer is true only when it was stored. Any other closing discards
// what was typed.
class P_DATIG : public percorso {
    Q_OBJECT
public:
    explicit P_DATIG(QWidget *parent = nullptr);
    ~P_DATIG() override;

    bool Init() override;
    QVariant Unload() const override { return completato_; }
    void avanti(int n = 1) override;
    void done(int r) override;

    // The system's file-open dialog for the family's archive (a test replaces it): the chosen
    // file, "" when none.
    std::function<QString(const QString &attuale)> sceglifile;

    QList<EntitaPondra> entita;

private:
    void passo1();
    bool passo2();
    QString percorsoScritto() const;

    std::unique_ptr<VistaConCursore> cw_datigen_;
    editbox_base *TE1;
    QPushButton *C1;
    QListWidget *List1;
    bool completato_ = false;
    int id_tavrin_ = 0;
};

// The wizard run modally: true when the link was stored.
bool collegamentoarchivi();

} // namespace tavrin
