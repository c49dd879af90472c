/*
 * Builds a dialog offering two list formats, with the first selected at the start. Turning an
 * option on copies its number into scelta_, which Unload answers. Since reject accepts as well,
 * the caller gets 1 or 2 and never a refusal.
 */
#include "fiscal/ui/cd_expcf.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"

#include <QVBoxLayout>

namespace tavrin {

CD_EXPCF::CD_EXPCF(QWidget *parent) : chiededato(parent), opzioni_(new optgroup_base(corpo()))
{
    setObjectName(QStringLiteral("CD_EXPCF"));
    setWindowTitle(QString());
    auto *v = new QVBoxLayout(corpo());
    const char *const righe[] = {"Può essere creato un file  ( .txt ) nel formato previsto dalll'Agenzia",
                                 "delle Entrate. Oppure in formato Microsoft Excel.",
                                 "Se scelto il formato Excel, vengono creati due files: 'Elenco Clienti'",
                                 "ed 'Elenco Fornitori' con gli stessi dati prodotti dalla stampa di prova."};
    int n = 0;
    for (const char *r : righe) {
        auto *l = new label_base(QString::fromUtf8(r), corpo());
        l->setObjectName(QStringLiteral("riga%1").arg(++n));
        v->addWidget(l);
    }
    opzioni_->setObjectName(QStringLiteral("formato"));
    opzioni_->opzione(1)->setText(QStringLiteral("Formato previsto dall'Agenzia delle Entrate"));
    opzioni_->opzione(2)->setText(QStringLiteral("Formato Exel"));
    // Agrees with the initial scelta_ of 1; the handlers are connected further down and do not see
    // this selection.
    opzioni_->impostavalore(1);
    v->addSpacing(8);
    v->addWidget(opzioni_);
    // A change signals both options: going from 1 to 2, option 1 sends false and is ignored,
    // option 2 sends true and sets scelta_.
    for (int k : {1, 2})
        connect(opzioni_->opzione(k), &QRadioButton::toggled, this, [this, k](bool si) {
            if (si)
                scelta_ = k;
        });
    Annulla->hide();
    Annulla->setEnabled(false);
}

} // namespace tavrin
