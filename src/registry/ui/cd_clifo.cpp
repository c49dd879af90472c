/*
 * Lets the user pick a customer or a supplier from a searchable list and gives back the code. Each
 * search goes through costruisci, which empties the grid and the answer, reads the source that
 * qualearch selects and has riempi show the rows. Mouse, arrow keys and Enter all choose through
 * scegli, which copies the row's code into codclifo. sceglisoggetto wraps the dialog in one call,
 * which CD_CLIE uses with source 2.
 */
#include "registry/ui/cd_clifo.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/comuni.h"
#include "registry/core/sceltasoggetto.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

CD_CLIFO::CD_CLIFO(const ParametriCdClifo &parametri, QWidget *parent)
    : chiededato(parent), natclifo(parametri.natclifo), qualearch(parametri.qualearch), TE1(new textedit_base(corpo())),
      C1(new QPushButton(QStringLiteral("&CERCA"), corpo())), Grid1(new QTableWidget(corpo()))
{
    setObjectName(QStringLiteral("CD_CLIFO"));
    setWindowTitle(natclifo == 2 ? QStringLiteral("Archivio Fornitori") : QStringLiteral("Archivio Clienti"));
    TE1->setObjectName(QStringLiteral("TE1"));
    C1->setObjectName(QStringLiteral("C1"));
    C1->setAutoDefault(false);
    OK->setDefault(false);
    OK->setAutoDefault(false);
    // Enter in the search box searches: no button may become the default and take it
    // ("Annulla" would, as the first automatic default of the dialog).
    Annulla->setAutoDefault(false);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(2);
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Denominazione")});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setTabKeyNavigation(false);  // the arrow keys move along the list; Tab leaves it
    Grid1->verticalHeader()->hide();
    Grid1->setColumnWidth(0, 80);
    Grid1->horizontalHeader()->setStretchLastSection(true);

    auto *v = new QVBoxLayout(corpo());
    auto *etichetta = new label_base(QStringLiteral("Ev. denominazione di ricerca (o parte di denom.)"), corpo());
    etichetta->setObjectName(QStringLiteral("L1"));
    v->addWidget(etichetta);
    auto *riga = new QHBoxLayout;
    riga->addWidget(TE1, 1);
    riga->addWidget(C1);
    v->addLayout(riga);
    v->addWidget(Grid1, 1);
    resize(560, 460);

    connect(C1, &QPushButton::clicked, this, &CD_CLIFO::cerca);
    connect(TE1, &QLineEdit::returnPressed, this, &CD_CLIFO::cerca);
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int r) { scegli(r); });
    // A row reached with the arrow keys is chosen as a clicked one is.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (r >= 0)
            scegli(r);
    });
    // The row is chosen explicitly before closing, so the answer does not depend on which other
    // click signals came first.
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        scegli(r);
        accept();
    });
}

bool CD_CLIFO::Init()
{
    if (!chiededato::Init())
        return false;
    codclifo = 0;
    TE1->clear();
    // The list is loaded at once with the empty search box, before anything is typed.
    costruisci();
    TE1->setFocus();
    return true;
}

// Enter on a row of the grid chooses it and closes the dialog. The focus is tested because Enter
// in the search box must start a search instead.
bool CD_CLIFO::tastopremuto(QKeyEvent *e)
{
    // The keypad's Enter carries KeypadModifier, so that one is masked out; with Ctrl, Shift or
    // Alt held the key goes to the base class.
    const bool invio = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (invio && QApplication::focusWidget() == Grid1 && Grid1->currentRow() >= 0) {
        scegli(Grid1->currentRow());
        accept();
        return true;
    }
    return chiededato::tastopremuto(e);
}

void CD_CLIFO::reject()
{
    // Cleared before the base class closes the dialog, so a row highlighted earlier is not
    // returned after a cancel.
    codclifo = 0;
    chiededato::reject();
}

// The code is read from the number that riempi stores under UserRole, not from the text shown. A
// row without an item leaves the earlier choice.
void CD_CLIFO::scegli(int riga)
{
    const QTableWidgetItem *it = Grid1->item(riga, 0);
    if (it)
        codclifo = it->data(Qt::UserRole).toInt();
}

void CD_CLIFO::cerca()
{
    const QString f = TE1->text().trimmed();
    if (!f.isEmpty() && f.size() < 3)
        FaMyAlert(QStringLiteral("Dati insufficientiper una ricerca mirata."));
    costruisci();
}

void CD_CLIFO::costruisci()
{
    // The rows go first and the answer is cleared after them, so a change of current row during
    // the removal cannot leave an old code behind.
    Grid1->setRowCount(0);
    codclifo = 0;  // the answer is always a row of the list shown
    if (qualearch == 2)
        leggianagpondra();
    else
        leggianagtavrin();
}

namespace {

// No value means that the read failed, an empty list that nothing matched. Both give a message and
// leave the grid empty, as costruisci made it.
void riempi(QTableWidget *g, const std::optional<QList<RigaSoggetto>> &righe)
{
    if (!righe) {
        IOErr();
        return;
    }
    if (righe->isEmpty()) {
        FaMyAlert(QStringLiteral("Ricerca senza esito."));
        return;
    }
    g->setRowCount(int(righe->size()));
    for (int i = 0; i < righe->size(); ++i) {
        auto *codice = new QTableWidgetItem(QString::number(righe->at(i).codice));
        codice->setData(Qt::UserRole, righe->at(i).codice);
        codice->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(i, 0, codice);
        g->setItem(i, 1, new QTableWidgetItem(righe->at(i).denominazione));
    }
}

} // namespace

void CD_CLIFO::leggianagtavrin()
{
    WaitStart(QStringLiteral("Ricerca in corso"));
    const auto righe = ::tavrin::leggianagtavrin(natclifo, TE1->text());
    // The wait notice is closed before riempi, which may open an alert.
    WaitEnd();
    riempi(Grid1, righe);
}

void CD_CLIFO::leggianagpondra()
{
    // Without otavrin the type comes from tipoContabilita, so the picker does not need that object
    // to exist.
    const int qualecont = otavrin ? otavrin->qualecont : tipoContabilita();
    if (!tipoCollegato(qualecont))
        return;  // a stand-alone company has no address book
    WaitStart(QStringLiteral("Lettura in corso."));
    const auto righe = ::tavrin::leggianagpondra(natclifo, TE1->text(), qualecont);
    WaitEnd();
    riempi(Grid1, righe);
}

// Gives 0 when the dialog is cancelled, which callers take as no choice.
int sceglisoggetto(int natclifo, int qualearch)
{
    CD_CLIFO d({.natclifo = natclifo, .qualearch = qualearch});
    return d.esegui().toInt();
}

} // namespace tavrin
