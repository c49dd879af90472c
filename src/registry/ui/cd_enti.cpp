/*
 * Searches municipalities by a piece of their name and hands back one row as a map. The query
 * result and the grid filled from it are replaced together, because the answer is read from the
 * result by the grid's row number. Init lists straight away with the town it was given, while the
 * button first checks the length of the text.
 */
#include "registry/ui/cd_enti.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/comuni.h"
#include "schema/ui/grigliarisultato.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

CD_ENTI::CD_ENTI(const QString &citta, QWidget *parent)
    : chiededato(parent), TE1(new textedit_base(corpo())), C1(new QPushButton(QStringLiteral("Cerca"), corpo())),
      Grid1(new GrigliaRisultato(corpo()))
{
    setObjectName(QStringLiteral("CD_ENTI"));
    setWindowTitle(QStringLiteral("Lista dei Comuni"));
    TE1->setObjectName(QStringLiteral("TE1"));
    TE1->setText(citta.trimmed());
    C1->setObjectName(QStringLiteral("C1"));
    OK->setText(QStringLiteral("&Prendi"));
    OK->setDefault(false);
    OK->setAutoDefault(false);
    Annulla->setAutoDefault(false);
    // With C1 as default and the other two out of the running, Enter in the text box searches
    // instead of closing the dialog.
    C1->setDefault(true);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->impostaColonne({GrigliaRisultato::campo(QStringLiteral("Denominazione"), QStringLiteral("nome"))});
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->verticalHeader()->hide();
    auto *v = new QVBoxLayout(corpo());
    auto *riga = new QHBoxLayout;
    riga->addWidget(TE1, 1);
    riga->addWidget(C1);
    v->addLayout(riga);
    v->addWidget(Grid1, 1);
    resize(420, 460);
    connect(C1, &QPushButton::clicked, this, &CD_ENTI::cerca);
    // Drops every existing connection of OK's click, so that prendi alone decides whether the
    // dialog closes.
    disconnect(OK, &QPushButton::clicked, nullptr, nullptr);
    connect(OK, &QPushButton::clicked, this, &CD_ENTI::prendi);
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        Grid1->vai(r);
        prendi();
    });
}

CD_ENTI::~CD_ENTI() = default;

bool CD_ENTI::Init()
{
    if (!chiededato::Init())
        return false;
    scelto.clear();
    if (!elenca())
        return false;
    TE1->setFocus();
    return true;
}

bool CD_ENTI::elenca()
{
    // The old result and rows go first: if the link or the query fails, the list stays empty and
    // no stale row can be taken.
    aliasgrid.reset();
    Grid1->setRowCount(0);
    if (!linkComuni())
        return false;
    aliasgrid = cercacomuni(TE1->text().trimmed());
    if (!aliasgrid) {
        IOErr();
        return false;
    }
    Grid1->carica(*aliasgrid);
    return true;
}

void CD_ENTI::cerca()
{
    const QString testo = TE1->text().trimmed();
    // "RO" is refused and the present list stays; "ROM" or an empty text goes on to the query.
    if (!testo.isEmpty() && testo.size() < 3) {
        FaMyAlert(QStringLiteral("Dati insufficienti o errati."));
        return;
    }
    elenca();
}

void CD_ENTI::primadiok()
{
    scelto.clear();
    const int r = Grid1->corrente();
    // Without a result or a valid row the map stays empty, which prendi reads as nothing chosen.
    if (!aliasgrid || r < 0 || r >= aliasgrid->righe())
        return;
    for (const char *campo : {"nome", "cap", "prov"})
        scelto.insert(QString::fromLatin1(campo), aliasgrid->valore(r, QString::fromLatin1(campo)).toString().trimmed());
}

void CD_ENTI::primadichiuderesubito() { primadiok(); }

// A row must be there to be taken: on an empty list "Prendi" leaves the card as it is.
void CD_ENTI::prendi()
{
    primadiok();
    if (!scelto.isEmpty())
        accept();
}

void CD_ENTI::reject()
{
    // Unload returns the map as it stands, so it is emptied before the base class ends the dialog.
    scelto.clear();
    aliasgrid.reset();
    chiededato::reject();
}

QVariantMap scegliente(const QString &citta)
{
    CD_ENTI d(citta);
    return d.esegui().toMap();
}

} // namespace tavrin
