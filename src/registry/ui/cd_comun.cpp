/*
 * Loads the list of places once at opening and from then on only moves within it: typing selects
 * the first name that begins with the text, with no further query. The grid's current row is the
 * shared state; the search and the double click set it, and the answer is read from it just before
 * closing. Init has to fill the grid before it writes the starting name, because that write
 * already triggers the search.
 */
#include "registry/ui/cd_comun.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/comuni.h"
#include "registry/ui/maiuscole.h"
#include "schema/ui/grigliarisultato.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

CD_COMUN::CD_COMUN(int tipo, const QString &nome, QWidget *parent)
    : chiededato(parent), tipolista(tipo), nome_(nome), griglia_(new GrigliaRisultato(corpo())),
      trova_(new textedit_base(corpo()))
{
    setObjectName(QStringLiteral("CD_COMUN"));
    setWindowTitle(tipolista == 2 ? QStringLiteral("Elenco Nazioni") : QStringLiteral("Elenco Comuni"));
    griglia_->setObjectName(QStringLiteral("Grid1"));
    trova_->setObjectName(QStringLiteral("trova"));
    // Both layouts keep the name in column 0, which the search, the bold marking and the answer
    // all read.
    if (tipolista == 2) {
        griglia_->impostaColonne({GrigliaRisultato::campo(QStringLiteral("Nazione"), QStringLiteral("nome"))});
        griglia_->horizontalHeader()->setStretchLastSection(true);
    } else {
        griglia_->impostaColonne({GrigliaRisultato::campo(QStringLiteral(" Comune"), QStringLiteral("nome")),
                                  GrigliaRisultato::campo(QStringLiteral(" CAP"), QStringLiteral("cap")),
                                  GrigliaRisultato::campo(QStringLiteral(" Prov."), QStringLiteral("prov")),
                                  GrigliaRisultato::campo(QStringLiteral(" Prefisso"), QStringLiteral("prefisso"))});
        griglia_->setColumnWidth(0, 230);
        griglia_->setColumnWidth(1, 70);
        griglia_->setColumnWidth(2, 60);
        griglia_->horizontalHeader()->setStretchLastSection(true);
    }
    griglia_->verticalHeader()->hide();
    griglia_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(griglia_, 1);
    auto *l = new label_base(QStringLiteral("Trova per nome"), corpo());
    l->setObjectName(QStringLiteral("Label1"));
    v->addWidget(l);
    v->addWidget(trova_);
    resize(520, 440);
    maiuscole(trova_);
    connect(trova_, &QLineEdit::textChanged, this, &CD_COMUN::cerca);
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this](int riga) {
        // The clicked row becomes current first, since primadiok takes the answer from the current
        // row, and the answer must be in place before accept closes.
        griglia_->vai(riga);
        primadiok();
        accept();
    });
}

CD_COMUN::~CD_COMUN() = default;

bool CD_COMUN::Init()
{
    if (!chiededato::Init())
        return false;
    risposta.clear();
    if (!linkComuni())
        return false;
    cursor_ = elencoComuni(tipolista);
    if (!cursor_) {
        IOErr();
        return false;
    }
    griglia_->carica(*cursor_);
    // Setting the text fires textChanged, so cerca runs here on the rows just loaded.
    if (!nome_.isEmpty())
        trova_->setText(nome_.toUpper());
    trova_->setFocus();
    return true;
}

void CD_COMUN::cerca()
{
    const QString testo = trova_->text().trimmed().toUpper();
    evidenzia(trova_->text().trimmed());
    // Without a text the first row is current, or none (-1) when the list is empty.
    if (testo.isEmpty()) {
        griglia_->vai(griglia_->rowCount() > 0 ? 0 : -1);
        return;
    }
    for (int r = 0; r < griglia_->rowCount(); ++r) {
        // The first hit in list order wins: with ROMA before ROVIGO, "RO" stops at ROMA and "ROV"
        // moves on to ROVIGO.
        if (griglia_->testo(r, 0).toUpper().startsWith(testo)) {
            griglia_->vai(r);
            mostracorrente();
            return;
        }
    }
    // No match leaves no current row, so confirming now would answer an empty name.
    griglia_->vai(-1);
}

void CD_COMUN::mostracorrente()
{
    const int r = griglia_->corrente();
    if (r >= 0)
        griglia_->scrollToItem(griglia_->item(r, 0), QAbstractItemView::PositionAtTop);
}

void CD_COMUN::showEvent(QShowEvent *e)
{
    // Init may have chosen a row before the dialog was on screen, so the scroll is repeated once
    // it is shown.
    chiededato::showEvent(e);
    mostracorrente();
}

void CD_COMUN::evidenzia(const QString &testo)
{
    for (int r = 0; r < griglia_->rowCount(); ++r) {
        QTableWidgetItem *it = griglia_->item(r, 0);
        if (!it)
            continue;
        const bool grassetto = !testo.isEmpty() && it->text().startsWith(testo);
        // The font is set only where it changes, so a keystroke does not touch every row of a long
        // list.
        if (it->font().bold() != grassetto) {
            QFont f = it->font();
            f.setBold(grassetto);
            it->setFont(f);
        }
    }
}

void CD_COMUN::primadiok()
{
    const int r = griglia_->corrente();
    risposta = r >= 0 ? griglia_->testo(r, 0).trimmed() : QString();
}

QString getcomune(int tipo, const QString &nome)
{
    CD_COMUN d(tipo, nome.toUpper());
    return d.esegui().toString();
}

} // namespace tavrin
