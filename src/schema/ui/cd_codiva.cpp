/*
 * Lets the user pick a VAT code from a grid. Init loads the codes into tabiva_ and from there into
 * the grid; the click handlers then copy the code from column 0 into risposta, which cod_scelto
 * reads.
 */
#include "schema/ui/cd_codiva.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "schema/core/codificheiva.h"
#include "schema/ui/grigliarisultato.h"

#include <QVBoxLayout>

namespace tavrin {

CD_CODIVA::CD_CODIVA(QWidget *parent) : chiededato(parent), griglia_(new GrigliaRisultato(corpo()))
{
    setObjectName(QStringLiteral("CD_CODIVA"));
    setWindowTitle(QStringLiteral("Codifica IVA"));
    griglia_->setObjectName(QStringLiteral("Grid1"));
    griglia_->impostaColonne({GrigliaRisultato::campo(QStringLiteral("Cod."), QStringLiteral("codice")),
                              GrigliaRisultato::campo(QStringLiteral("Descrizione"), QStringLiteral("descr")),
                              GrigliaRisultato::campo(QStringLiteral("% IVA"), QStringLiteral("perc")),
                              GrigliaRisultato::campo(QStringLiteral("% ind."), QStringLiteral("indetr"))});
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(griglia_);
    connect(griglia_, &QTableWidget::cellClicked, this, [this](int riga) { risposta = griglia_->testo(riga, 0); });
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this](int riga) {
        risposta = griglia_->testo(riga, 0);
        accept();
    });
}

// Defined here because the header only forward-declares Risultato, and unique_ptr needs the
// complete type to delete it.
CD_CODIVA::~CD_CODIVA() = default;

bool CD_CODIVA::Init()
{
    if (!chiededato::Init())
        return false;
    // Until a row is clicked the answer stays empty, whatever risposta held before.
    risposta.clear();
    // The family's codes for the kinds 0 and 1 only.
    tabiva_ = elencocodiciiva((otavrin ? otavrin->qualecont : 1) <= 1);
    if (!tabiva_)
        return false;
    griglia_->carica(*tabiva_);
    return true;
}

} // namespace tavrin
