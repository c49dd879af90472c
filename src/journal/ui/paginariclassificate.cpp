/*
 * Lists the reclassification rows tied to one journal entry and deletes the one the user picks.
 * prepara reads the rows into elenco_ and the grid, a click copies the row's id_part into TE1, and
 * elimina takes the id from that box after a confirmation. elenco_ and the grid show the same rows
 * in the same order, so a grid row index also addresses elenco_. indietro empties all three before
 * handing control back to the form.
 */
#include "journal/ui/paginariclassificate.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/riclassificapartita.h"
#include "library/core/importi.h"
#include "schema/ui/grigliarisultato.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Builds a column whose text is a number formatted with the euro setting; the percentage column
// uses it as well as the amount. The lambda captures campo by value because it is called after
// this function has returned, and it looks the column up by name for each cell.
GrigliaRisultato::Colonna dueDecimali(const QString &titolo, const QString &campo)
{
    return {titolo, [campo](const Risultato &r, int i) { return MostraDareAvere(r.numero(i, r.indiceColonna(campo)), VALUTA_EURO, false); }};
}

} // namespace

PaginaRiclassificate::PaginaRiclassificate(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaRiclassificate"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    Grid1 = new GrigliaRisultato;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->impostaColonne({GrigliaRisultato::campo(QStringLiteral("Dal Conto"), QStringLiteral("contoorig")),
                           GrigliaRisultato::campo(QStringLiteral("Al Conto"), QStringLiteral("contoricl")),
                           dueDecimali(QStringLiteral("Importo"), QStringLiteral("importo")),
                           GrigliaRisultato::campo(QStringLiteral("D/A"), QStringLiteral("dareavere")),
                           dueDecimali(QStringLiteral("In Perc.le"), QStringLiteral("perc")),
                           GrigliaRisultato::campo(QStringLiteral("Causale"), QStringLiteral("note")),
                           GrigliaRisultato::campo(QStringLiteral("N° Voce"), QStringLiteral("id_part"))});
    // One width per column, in the order given to impostaColonne; the array, the loop bound of 7
    // and that list must change together.
    const int larghezze[] = {70, 70, 90, 40, 70, 260, 60};
    for (int c = 0; c < 7; ++c)
        Grid1->setColumnWidth(c, larghezze[c]);
    Grid1->horizontalHeader()->setStretchLastSection(false);
    // Column 5, the Causale, absorbs the spare width in place of the last column, so its 260 above
    // does not hold once stretching applies.
    Grid1->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    v->addWidget(Grid1, 1);
    auto *h = new QHBoxLayout;
    auto *L1 = new label_base(QStringLiteral("Elimina la voce selezionata n° :"));
    L1->setObjectName(QStringLiteral("L1"));
    TE1 = new textedit_base;
    TE1->setObjectName(QStringLiteral("TE1"));
    // Read-only and out of the focus chain, so the user can change the id only by clicking a row,
    // never by typing one.
    TE1->setReadOnly(true);
    TE1->setFocusPolicy(Qt::NoFocus);
    TE1->setMaximumWidth(90);
    C2 = new butt_base(QStringLiteral("Elimina"));
    C2->setObjectName(QStringLiteral("C2"));
    C1 = new butt_base(QStringLiteral("Indietro"));
    C1->setObjectName(QStringLiteral("C1"));
    h->addWidget(L1);
    h->addWidget(TE1);
    h->addWidget(C2);
    h->addStretch(1);
    h->addWidget(C1);
    v->addLayout(h);

    // Does nothing when no list is loaded or the row lies outside it, so TE1 keeps its earlier
    // value.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (elenco_ && r >= 0 && r < elenco_->righe())
            TE1->setText(QString::number(elenco_->valore(r, QStringLiteral("id_part")).toInt()));
    });
    connect(C2, &QPushButton::clicked, this, &PaginaRiclassificate::elimina);
    connect(C1, &QPushButton::clicked, this, &PaginaRiclassificate::indietro);
}

// Needs the complete Risultato type, which the includes above provide, to destroy elenco_.
PaginaRiclassificate::~PaginaRiclassificate() = default;

// Returns true only when there is at least one row to show. A null result is reported as a read
// error; an empty one gets its own message and is dropped, so elenco_ is not left holding a list
// without rows.
bool PaginaRiclassificate::prepara(int numreg)
{
    elenco_ = riclassificazioniPartita(numreg);
    if (!elenco_) {
        IOErr();
        return false;
    }
    if (elenco_->righe() == 0) {
        FaMyAlert(QStringLiteral("Non risulta alcuna scrittura riferita alla contabile."));
        elenco_.reset();
        Grid1->setRowCount(0);
        return false;
    }
    Grid1->carica(*elenco_);
    Grid1->vai(-1);  // a row is chosen by a click
    // Drops an id picked from an earlier list, so elimina refuses until a row of this one is
    // clicked.
    TE1->clear();
    return true;
}

void PaginaRiclassificate::elimina()
{
    // An empty box converts to 0, which the id <= 0 test below treats as no selection.
    const int id = TE1->text().trimmed().toInt();
    if (!elenco_ || elenco_->righe() == 0 || id <= 0) {
        FaMyAlert(QStringLiteral("Non risulta selezionata una contropartita."));
        return;
    }
    if (!SeiSicuro(QStringLiteral("Sei sicuro di voler eliminare la scrittura n. ") + QString::number(id) + QStringLiteral(" ?")))
        return;
    eliminaRiclassificazione(id);
}

// Releases the list before the hook runs, so a later elimina finds neither rows nor an id. The
// hook is optional and is skipped when unset.
void PaginaRiclassificate::indietro()
{
    elenco_.reset();
    Grid1->setRowCount(0);
    TE1->clear();
    if (tornaPagina1)
        tornaPagina1();
}

} // namespace tavrin
