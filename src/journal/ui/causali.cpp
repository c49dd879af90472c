/*
 * Runs the form that edits the accounting templates: Grid1 lists the types and Grid2 holds the
 * lines of one of them. Rows of Grid1 and elements of tipi_ share the same index, and rigarighe_
 * tells which row the lines in Grid2 belong to. Edits stay in the grids, tracked by
 * tipimodificati_ and righemodificate_, until registra or elimina gathers them through pendenti
 * and hands them to ArchivioCausali; both then reload the list. While cautrattata is not zero,
 * moving in Grid1 no longer changes the lines shown. Code that fills a grid sets caricando_ first,
 * so that the signal handlers do not take it for typing.
 */
#include "journal/ui/causali.h"
#include "journal/ui/grigliecausali.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "library/core/conti.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Columns of the types grid and of the lines grid.
enum { T_NUM, T_DESCR, T_PG, T_OP, T_ANAG, T_FLA };
// The order must match the titles given to Grid2 in the constructor, because cells are read and
// written by these positions.
enum { R_ELIM, R_CONTO, R_DESCR, R_IVA, R_DA, R_FORMULA, R_NAT, R_MOSTRA };

// The item belongs to the table once it is passed to setItem, which also deletes the one it
// replaces. A cell that is not editable loses only that flag and can still be selected.
QTableWidgetItem *cella(const QString &testo, bool modificabile = true)
{
    auto *it = new QTableWidgetItem(testo);
    if (!modificabile)
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}
QTableWidgetItem *spunta(bool acceso) { return spuntaCausali(acceso, true); }
// A cell without an item reads as empty text, so callers need no check of their own. The outer
// spaces are dropped here for everything that is saved.
QString testoDi(const QTableWidget *g, int r, int c)
{
    const QTableWidgetItem *it = g->item(r, c);
    return it ? it->text().trimmed() : QString();
}
bool acceso(const QTableWidget *g, int r, int c)
{
    const QTableWidgetItem *it = g->item(r, c);
    return it && it->checkState() == Qt::Checked;
}

} // namespace

// Only builds and connects the widgets; the data is loaded by Init. The signals are connected
// last, after the grids have been set up.
CAUSALI::CAUSALI(QWidget *parent) : finestra_base(false, parent)
{
    setObjectName(QStringLiteral("CAUSALI"));
    setWindowTitle(QStringLiteral("Gestione dell'Archivio degli automatismi contabili"));
    Grid1 = grigliaCausali(this, "Grid1", titoliTipiCausale(), false);
    Grid2 = grigliaCausali(this, "Grid2",
                    {QStringLiteral("Elim."), QStringLiteral("Sottoconto"), QStringLiteral("Descrizione del Sottoconto"),
                     QStringLiteral("C.IVA"), QStringLiteral("D/A"), QStringLiteral("Formula"),
                     QStringLiteral("C. Nat."), QStringLiteral("*")},
                           false);
    // The cells take at most the widths of their columns in the archive.
    limitaColonneGriglia(Grid1, QStringLiteral("causcapo"),
                         {{T_DESCR, QStringLiteral("causale")}, {T_OP, QStringLiteral("settore")}});
    limitaColonneGriglia(Grid2, QStringLiteral("causmovi"),
                         {{R_CONTO, QStringLiteral("subconto")},
                          {R_IVA, QStringLiteral("codice")},
                          {R_DA, QStringLiteral("dareavere")},
                          {R_FORMULA, QStringLiteral("formula")},
                          {R_NAT, QStringLiteral("cnatura")},
                          {R_MOSTRA, QStringLiteral("mostracont")}});
    Grid1->setColumnWidth(T_NUM, 50);
    Grid1->setColumnWidth(T_DESCR, 270);
    for (int c : {T_PG, T_OP, T_FLA})
        Grid1->setColumnWidth(c, 34);
    Grid1->setColumnWidth(T_ANAG, 44);
    Grid2->setColumnWidth(R_ELIM, 36);
    Grid2->setColumnWidth(R_CONTO, 66);
    Grid2->setColumnWidth(R_DESCR, 140);
    for (int c : {R_IVA, R_DA, R_MOSTRA})
        Grid2->setColumnWidth(c, 38);
    Grid2->setColumnWidth(R_FORMULA, 96);
    Grid2->setColumnWidth(R_NAT, 48);
    Grid1->horizontalHeader()->setSectionResizeMode(T_DESCR, QHeaderView::Stretch);
    Grid2->horizontalHeader()->setSectionResizeMode(R_DESCR, QHeaderView::Stretch);

    auto bottone = [this](const char *nome, const QString &testo, const QString &suggerimento = QString()) {
        auto *b = new butt_base(testo, this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a dialog an auto-default button can be pressed by the Enter key, which must not save
        // or delete while a cell is being filled in.
        b->setAutoDefault(false);
        if (!suggerimento.isEmpty())
            b->setToolTip(suggerimento);
        return b;
    };
    Registra = bottone("Registra", QStringLiteral("Registra"));
    Chiudi = bottone("Chiudi", QStringLiteral("Chiudi"));
    Nuova = bottone("NuovaCausale", QStringLiteral("Nuova Causale"), QStringLiteral("Permette di creare una causale"));
    Aggiungi = bottone("AggiungiRiga", QStringLiteral("Aggiungi Riga"));
    Elimina = bottone("Elimina", QStringLiteral("Elimina"),
                      QStringLiteral("Si abilita col click sul numero della riga da eliminare"));
    PianoConti = bottone("PianoConti", QStringLiteral("Piano dei Conti"));
    CodiceIva = bottone("CodiceIva", QStringLiteral("IVA : Codifica"));
    Natura = bottone("Natura", QStringLiteral("Natura: Codifica"));
    Anagrafico = bottone("Anagrafico", QStringLiteral("Archivio Anagrafico"));

    auto etichetta = [this](const QString &t) { return new label_base(t, this); };
    auto *particolari = new QGroupBox(QStringLiteral(" Dati Particolari "), this);
    auto *vp = new QVBoxLayout(particolari);
    vp->addWidget(etichetta(QStringLiteral("Anag: Cod. anagrafico specifico:\n( -1 : a Fornitori vari)")));
    vp->addWidget(etichetta(QStringLiteral("Pg: Pagamento contestuale")));
    vp->addWidget(etichetta(QStringLiteral("F.la: se ACCESA la formula NON\ndeve scorporare l'IVA da ' I '")));
    vp->addWidget(etichetta(QStringLiteral("Op:( Cod.operazione) FA= fatture\n di acquisto; NA = Note accredito.;\n"
                                           "M = movimento contabile\nPA,PV = scrittura di pagamento\n"
                                           "(di Acquisto o di Vendita)\nFV, NV: fatture e note di vendita")));
    vp->addWidget(etichetta(QStringLiteral("*: indica che il conto può\nessere sostituito dal conto\ndel fornitore "
                                           "indicato\nnell'archivio anagrafico\ncome conto standard.")));
    vp->addStretch();
    auto *aiuti = new QGroupBox(QStringLiteral(" Aiuti "), this);
    auto *va = new QVBoxLayout(aiuti);
    for (butt_base *b : {PianoConti, CodiceIva, Natura, Anagrafico})
        va->addWidget(b);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(Grid1, 3);
    auto *comandiTipi = new QHBoxLayout;
    comandiTipi->addWidget(Nuova);
    comandiTipi->addWidget(Elimina);
    comandiTipi->addWidget(etichetta(QStringLiteral("Click sul num. di riga\nper abilitare.")));
    comandiTipi->addStretch();
    sinistra->addLayout(comandiTipi);
    sinistra->addWidget(Grid2, 2);
    auto *comandi = new QHBoxLayout;
    comandi->addWidget(Aggiungi);
    comandi->addStretch();
    comandi->addWidget(Registra);
    comandi->addWidget(Chiudi);
    sinistra->addLayout(comandi);
    particolari->setMaximumWidth(245);
    aiuti->setMaximumWidth(245);
    auto *destra = new QVBoxLayout;
    destra->addWidget(particolari, 1);
    destra->addWidget(aiuti);
    auto *tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(destra);
    resize(790, 600);

    connect(Registra, &QPushButton::clicked, this, [this] { registra(); });
    connect(Chiudi, &QPushButton::clicked, this, [this] { close(); });
    connect(Nuova, &QPushButton::clicked, this, &CAUSALI::nuovacausale);
    connect(Aggiungi, &QPushButton::clicked, this, &CAUSALI::aggiungiriga);
    connect(Elimina, &QPushButton::clicked, this, [this] { elimina(); });
    connect(PianoConti, &QPushButton::clicked, this, &CAUSALI::pianoconti);
    connect(Anagrafico, &QPushButton::clicked, this, &CAUSALI::anagrafico);
    // The VAT-code and nature pickers fill the current line when they are installed.
    connect(CodiceIva, &QPushButton::clicked, this, [this] {
        // A code is taken only while the lines of a type are open for editing. The cell is set
        // with caricando_ off, so the itemChanged handler marks the lines as changed.
        const QString c = apriForm(QStringLiteral("CD_CODIVA"), {}, true).toString().trimmed();
        if (!c.isEmpty() && cautrattata != 0 && Grid2->currentRow() >= 0)
            Grid2->setItem(Grid2->currentRow(), R_IVA, cella(c));
    });
    connect(Natura, &QPushButton::clicked, this, [this] {
        const QString c = apriForm(QStringLiteral("CD_NATMV"), {}, true).toString().trimmed();
        if (!c.isEmpty() && Grid2->currentRow() >= 0)
            Grid2->setItem(Grid2->currentRow(), R_NAT, cella(c));
    });
    // The signal also comes when only the column changes; spostatipo recognises that case by the
    // row.
    connect(Grid1, &QTableWidget::currentCellChanged, this,
            [this](int riga, int, int rigaPrima, int) { spostatipo(riga, rigaPrima); });
    // The current cell changes on the press of the mouse and the click arrives on its release. So
    // spostatipo disables Elimina first and this enables it again for the row just chosen.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int, int colonna) {
        if (colonna == T_NUM)
            Elimina->setEnabled(true);
    });
    connect(Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (caricando_)
            return;
        // Setting the text fires this handler again. The second pass finds the text already in
        // capitals and stops there, and adding the same row twice to the set has no effect.
        if (it->column() == T_OP && it->text() != it->text().toUpper())
            it->setText(it->text().toUpper());
        tipimodificati_.insert(it->row());
    });
    connect(Grid2, &QTableWidget::currentCellChanged, this, [this](int, int, int rigaPrima, int colonnaPrima) {
        if (caricando_)
            return;
        Registra->setEnabled(true);
        // A "Sottoconto" cell left: its account's description, whether it was changed or not.
        if (colonnaPrima == R_CONTO && rigaPrima >= 0 && rigaPrima < Grid2->rowCount())
            lasciasottoconto(rigaPrima);
    });
    connect(Grid2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (caricando_)
            return;
        // Set before the cell is adjusted, so any typed change counts, including one in the tick
        // column for elimination.
        righemodificate_ = true;
        const int c = it->column();
        if ((c == R_DA || c == R_FORMULA) && it->text() != it->text().toUpper())
            it->setText(it->text().toUpper());
        else if (c == R_CONTO && !(it->row() == Grid2->currentRow() && c == Grid2->currentColumn()))
            // The current cell is refreshed when it is left.
            lasciasottoconto(it->row());
    });
}

CAUSALI::~CAUSALI() = default;

// Starts with no type chosen and no lines shown: Grid2 stays empty until the user moves to a type.
// The two buttons are off until a move or a click turns them on.
bool CAUSALI::Init()
{
    if (!finestra_base::Init())
        return false;
    blocco_ = std::make_unique<BloccoTastiFunzione>();
    Elimina->setEnabled(false);
    Registra->setEnabled(false);
    cautrattata = 0;
    caricatipi(-1);
    return true;
}

// The function key block is released before the base class is asked, so it is gone whatever that
// answers.
bool CAUSALI::QueryUnload()
{
    // Closing reverts every unsaved change without a question, as the record cursors did.
    blocco_.reset();
    return finestra_base::QueryUnload();
}

// Reads the list again and drops every pending change. The archive is read before anything is
// touched, so after a read error the grids and the pending edits are still as they were.
void CAUSALI::caricatipi(int riga)
{
    const auto tipi = leggiTipiCausale();
    if (!tipi) {
        FaMyAlert(QStringLiteral("Errore nell'archivio causali."));
        return;
    }
    tipi_ = *tipi;
    tipimodificati_.clear();
    caricando_ = true;
    // Going through zero rows removes the old items, so none of them survives in a row that is
    // filled again.
    Grid1->setRowCount(0);
    Grid1->setRowCount(int(tipi_.size()));
    for (int i = 0; i < tipi_.size(); ++i)
        mostratipo(i);
    caricando_ = false;
    // No type owns the lines any more, so the next move to any row loads its lines, even when the
    // row number is the same as before.
    rigarighe_ = -1;
    righemodificate_ = false;
    caricando_ = true;
    Grid2->setRowCount(0);
    caricando_ = false;
    // caricando_ is off by now, so choosing a row here runs spostatipo, which loads its lines.
    // With -1 no row is chosen.
    if (riga >= 0 && riga < Grid1->rowCount())
        Grid1->setCurrentCell(riga, T_DESCR);
}

// Fills one row of Grid1 from tipi_. Callers keep caricando_ on, or each cell set here would mark
// the type as changed. A number that is not positive shows as "(nuova)", because the type is not
// in the archive yet.
void CAUSALI::mostratipo(int i)
{
    const TipoCausale &t = tipi_.at(i);
    auto *num = cella(t.numcau > 0 ? QString::number(t.numcau) : QStringLiteral("(nuova)"), false);
    num->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid1->setItem(i, T_NUM, num);
    Grid1->setItem(i, T_DESCR, cella(t.causale));
    Grid1->setItem(i, T_PG, spunta(t.tipomov));
    Grid1->setItem(i, T_OP, cella(t.settore));
    Grid1->setItem(i, T_ANAG, cella(QString::number(t.codclifo)));
    Grid1->setItem(i, T_FLA, spunta(t.generica));
}

// Replaces the content of Grid2 with the lines of the given row and discards the edits made there,
// so any question to the user must come first. A new type has no number and gives an empty grid,
// which counts as success; false means only that the archive could not be read.
bool CAUSALI::caricarighe(int riga)
{
    caricando_ = true;
    Grid2->setRowCount(0);
    rigarighe_ = riga;
    righemodificate_ = false;
    const int numcau = riga >= 0 && riga < tipi_.size() ? tipi_.at(riga).numcau : 0;
    if (numcau > 0) {
        const auto righe = leggiRigheCausale(numcau);
        if (!righe) {
            caricando_ = false;
            FaMyAlert(QStringLiteral("Errore nell'archivio causali."));
            return false;
        }
        Grid2->setRowCount(int(righe->size()));
        for (int i = 0; i < righe->size(); ++i) {
            const RigaTipoCausale &r = righe->at(i);
            Grid2->setItem(i, R_ELIM, spunta(false));
            auto *conto = cella(r.subconto);
            // The id of the record travels in the user data of the account cell, where
            // righegriglia looks for it. A line added by hand has none and reads as 0.
            conto->setData(Qt::UserRole, r.id_causm);
            Grid2->setItem(i, R_CONTO, conto);
            Grid2->setItem(i, R_DESCR, cella(r.descr, false));
            Grid2->setItem(i, R_IVA, cella(r.codice));
            Grid2->setItem(i, R_DA, cella(r.dareavere));
            Grid2->setItem(i, R_FORMULA, cella(r.formula));
            Grid2->setItem(i, R_NAT, cella(r.cnatura));
            Grid2->setItem(i, R_MOSTRA, cella(r.mostracont));
        }
    }
    caricando_ = false;
    return true;
}

// Adds an empty line at the end and marks the lines as changed at once, even before anything is
// typed in it.
void CAUSALI::aggiungirigavuota()
{
    caricando_ = true;
    const int i = Grid2->rowCount();
    Grid2->insertRow(i);
    Grid2->setItem(i, R_ELIM, spunta(false));
    Grid2->setItem(i, R_CONTO, cella(QString()));
    Grid2->setItem(i, R_DESCR, cella(QString(), false));
    for (int c : {R_IVA, R_DA, R_FORMULA, R_NAT, R_MOSTRA})
        Grid2->setItem(i, c, cella(QString()));
    caricando_ = false;
    righemodificate_ = true;
    // Done with caricando_ off, so leaving the previous cell is handled as usual: Registra is
    // enabled and an account just typed gets its description.
    Grid2->setCurrentCell(i, R_CONTO);
}

// Shows the lines of the type the user moved to. Nothing happens while a type is open for editing,
// so its lines stay in Grid2 wherever the user moves in Grid1.
void CAUSALI::spostatipo(int riga, int rigaPrima)
{
    if (caricando_ || cautrattata != 0 || riga < 0)
        return;
    Registra->setEnabled(true);
    Elimina->setEnabled(false);
    // Moving along the same row keeps the lines and the edits already made to them.
    if (riga == rigarighe_)
        return;
    // Line edits are not lost without a question.
    if (righemodificate_ && FaMyAlert(msg(QStringLiteral("msg_perdimodifiche")), 1, QStringLiteral("N")) != QLatin1String("S")) {
        // Any answer but "S" goes back to the row left. Without caricando_ this would call
        // spostatipo again from inside its own signal.
        caricando_ = true;
        Grid1->setCurrentCell(rigaPrima, Grid1->currentColumn());
        caricando_ = false;
        return;
    }
    // Only the line edits are lost here. Changed headers stay in tipimodificati_ and are written
    // by the next save.
    caricarighe(riga);
}

// Ctrl+R saves under the same condition as the button. The key is consumed even when the button is
// disabled, so the base class never sees it.
bool CAUSALI::tastopremuto(QKeyEvent *e)
{
    if (e->key() == Qt::Key_R && e->modifiers() == Qt::ControlModifier) {
        if (Registra->isEnabled())
            registra();
        return true;
    }
    return finestra_base::tastopremuto(e);
}

// The new type is added at the end of both tipi_ and Grid1, which keeps their indexes equal.
void CAUSALI::nuovacausale()
{
    if (righemodificate_ && FaMyAlert(msg(QStringLiteral("msg_perdimodifiche")), 1, QStringLiteral("N")) != QLatin1String("S"))
        return;
    // A new header holds nothing but its number until the user types it in.
    tipi_ << TipoCausale();
    const int riga = int(tipi_.size()) - 1;
    caricando_ = true;
    Grid1->insertRow(riga);
    mostratipo(riga);
    caricando_ = false;
    tipimodificati_.insert(riga);
    // Any value but zero locks Grid2 to the type being edited. The new type has no number yet, so
    // -1 takes its place.
    cautrattata = -1;
    // The current cell of Grid1 is not moved to the new row. It is rigarighe_, set here, that ties
    // the lines to the new type.
    caricarighe(riga);
    aggiungirigavuota();
    Registra->setEnabled(true);
    // Only one new type can be pending; a successful registra enables the button again.
    Nuova->setEnabled(false);
}

// The first press opens the current type for editing and later ones only add lines to it. A row
// without a number is refused unless its editing was already opened by nuovacausale.
void CAUSALI::aggiungiriga()
{
    if (cautrattata == 0) {
        const int riga = Grid1->currentRow();
        const int numcau = riga >= 0 && riga < tipi_.size() ? tipi_.at(riga).numcau : 0;
        if (numcau <= 0)
            return;
        // The lines shown may belong to another row or to none, so they are loaded first. If that
        // fails, cautrattata stays at zero and nothing is opened.
        if (riga != rigarighe_ && !caricarighe(riga))
            return;
        cautrattata = numcau;
    }
    aggiungirigavuota();
    Registra->setEnabled(true);
}

// Returns every row in the order of the grid, including blank ones and those ticked for
// elimination, which only carry their flag. Keeping them all is what lets an error position be
// turned back into a row of Grid2.
QList<RigaTipoCausale> CAUSALI::righegriglia() const
{
    QList<RigaTipoCausale> righe;
    for (int i = 0; i < Grid2->rowCount(); ++i) {
        RigaTipoCausale r;
        r.eliminata = acceso(Grid2, i, R_ELIM);
        r.id_causm = Grid2->item(i, R_CONTO) ? Grid2->item(i, R_CONTO)->data(Qt::UserRole).toInt() : 0;
        r.subconto = testoDi(Grid2, i, R_CONTO);
        r.descr = testoDi(Grid2, i, R_DESCR);
        r.codice = testoDi(Grid2, i, R_IVA);
        r.dareavere = testoDi(Grid2, i, R_DA);
        r.formula = testoDi(Grid2, i, R_FORMULA);
        r.cnatura = testoDi(Grid2, i, R_NAT);
        r.mostracont = testoDi(Grid2, i, R_MOSTRA);
        righe << r;
    }
    return righe;
}

// Starts from a copy of the loaded type, so the number and whatever the grid does not show are
// kept. A registry code that is not a number becomes 0.
TipoCausale CAUSALI::tipogriglia(int riga) const
{
    TipoCausale t = tipi_.at(riga);
    t.causale = testoDi(Grid1, riga, T_DESCR);
    t.tipomov = acceso(Grid1, riga, T_PG);
    t.settore = testoDi(Grid1, riga, T_OP).toUpper();
    t.codclifo = testoDi(Grid1, riga, T_ANAG).toInt();
    t.generica = acceso(Grid1, riga, T_FLA);
    return t;
}

// Saves all the pending types together, and refuses when no lines are shown, even if only a header
// was changed.
bool CAUSALI::registra()
{
    if (Grid2->rowCount() == 0) {
        FaMyAlert(QStringLiteral("Conti insufficienti"));
        return false;
    }
    QList<int> righe;
    // With -1 no row is left out. righe receives the Grid1 row of each type in the list, in the
    // same order.
    QList<TipoCausale> tipi = pendenti(-1, righe);
    ArchivioCausali archivio;
    if (!archivio.salva(tipi)) {
        // Nothing written; the form keeps what was typed and shows the place of the fault.
        if (archivio.tipoerrato > 0) {
            // The archive counts the types from 1 in the list it was given. With rows 2 and 5
            // pending, a fault in type 2 leads to righe.at(1), which is row 5.
            const int riga = righe.at(archivio.tipoerrato - 1);
            // The move is silenced so that spostatipo does not ask about the unsaved lines or
            // replace them with those of another row.
            caricando_ = true;
            Grid1->setCurrentCell(riga, archivio.rigaerrata > 0 ? T_DESCR : T_OP);
            caricando_ = false;
        }
        if (archivio.rigaerrata > 0 && archivio.rigaerrata <= Grid2->rowCount())
            Grid2->setCurrentCell(archivio.rigaerrata - 1, R_FORMULA);
        return false;
    }
    // Taken before caricatipi resets rigarighe_. The row of the lines comes first because after
    // nuovacausale the current row of Grid1 can be a different one.
    const int corrente = rigarighe_ >= 0 ? rigarighe_ : Grid1->currentRow();
    cautrattata = 0;
    caricatipi(-1);
    if (corrente >= 0 && corrente < Grid1->rowCount()) {
        // The row is chosen silently and its lines are loaded directly below, since cautrattata is
        // already zero and the signal would load them as well.
        caricando_ = true;
        Grid1->setCurrentCell(corrente, T_DESCR);
        caricando_ = false;
        caricarighe(corrente);
    }
    Registra->setEnabled(false);
    Nuova->setEnabled(true);
    return true;
}

QList<TipoCausale> CAUSALI::pendenti(int escludi, QList<int> &righe) const
{
    // Every pending header, and the type whose lines the grid holds with those lines.
    // The save writes the lines shown in any case; a deletion only those changed.
    righe = tipimodificati_.values();
    // A negative escludi means a save, which takes the lines shown even if unchanged. In a
    // deletion they count only when changed, so an untouched type is not written again.
    if (rigarighe_ >= 0 && (escludi < 0 || righemodificate_) && !righe.contains(rigarighe_))
        righe << rigarighe_;
    // The type being deleted must not be written along with the others; with -1 this removes
    // nothing.
    righe.removeAll(escludi);
    // The set gives its values in no fixed order. Sorting makes the types go to the archive in the
    // order of the grid.
    std::sort(righe.begin(), righe.end());
    QList<TipoCausale> tipi;
    for (int r : std::as_const(righe)) {
        TipoCausale t = tipogriglia(r);
        // Only this type takes its lines from Grid2, because the grid holds the lines of one type
        // at a time.
        if (r == rigarighe_)
            t.righe = righegriglia();
        tipi << t;
    }
    return tipi;
}

// Deletes the current type after a question whose default answer is no. A type without a number is
// not in the archive, so there is nothing to delete and the method returns false.
bool CAUSALI::elimina()
{
    const int riga = Grid1->currentRow();
    const int numcau = riga >= 0 && riga < tipi_.size() ? tipi_.at(riga).numcau : 0;
    if (numcau <= 0)
        return false;
    if (FaMyAlert(QStringLiteral("Sei sicuro di voler eliminare la causale n. ") + QString::number(numcau)
                      + QStringLiteral(" ?"),
                  1, QStringLiteral("N"))
        != QLatin1String("S"))
        return false;
    // The other pending changes of headers and lines are written with the deletion.
    QList<int> righe;
    QList<TipoCausale> tipi = pendenti(riga, righe);
    ArchivioCausali archivio;
    if (!archivio.elimina(numcau, tipi)) {
        // The fault can lie in one of the other pending types. Its row is found through righe as
        // in registra, and the pending edits stay in the grids.
        if (archivio.tipoerrato > 0) {
            caricando_ = true;
            Grid1->setCurrentCell(righe.at(archivio.tipoerrato - 1), archivio.rigaerrata > 0 ? T_DESCR : T_OP);
            caricando_ = false;
        }
        return false;
    }
    cautrattata = 0;
    caricatipi(-1);
    Elimina->setEnabled(false);
    return true;
}

// Refreshes the description of an account from its code; an empty code is not looked up.
void CAUSALI::lasciasottoconto(int riga)
{
    const QString conto = testoDi(Grid2, riga, R_CONTO);
    if (conto.isEmpty())
        return;
    const QString descr = CntrlSottoconto(conto, true, 1);
    // The description is derived from the code, so writing it must not mark the lines as changed.
    caricando_ = true;
    Grid2->setItem(riga, R_DESCR, cella(descr, false));
    caricando_ = false;
}

void CAUSALI::pianoconti()
{
    const QString id = apriFormCon(QStringLiteral("CD_CONTI"), ParametriCdConti{.solosotto = true}, true).toString().trimmed();
    const int riga = Grid2->currentRow();
    if (id.isEmpty() || cautrattata == 0 || riga < 0)
        return;
    caricando_ = true;
    Grid2->setItem(riga, R_CONTO, cella(id));
    Grid2->setItem(riga, R_DESCR, cella(GetSoloDescrconto(id), false));
    caricando_ = false;
    // The handler was silenced while the cells were set, so the change has to be recorded here.
    righemodificate_ = true;
}

void CAUSALI::anagrafico()
{
    if (!otavrin)
        return;
    const int codice = otavrin->aprianagrafico(true, 0, 0).toInt();
    const int riga = Grid1->currentRow();
    // The code belongs to the header being edited, so it is dropped when the user has moved to a
    // row other than the one whose lines are shown.
    if (codice <= 0 || cautrattata == 0 || riga < 0 || riga != rigarighe_)
        return;
    // caricando_ is off, so the itemChanged handler adds the row to the pending types.
    Grid1->setItem(riga, T_ANAG, cella(QString::number(codice)));
}

} // namespace tavrin
