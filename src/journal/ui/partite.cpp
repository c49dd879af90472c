/*
 * Runs the entry form of one journal entry: a header, a grid of lines with running totals, and
 * further pages for party data, payments, due dates and reclassification. The entry itself lives
 * in stato_; the bindings in legami_ and the grid handlers carry typed values into it, and
 * mostra() and mostraRighe() carry it back to the screen. While code fills the widgets riempiendo_
 * is up, so that the change handlers ignore those writes. Init() loads the entry after the
 * constructor has built the pages, and until then inizializzata_ keeps mostra() idle. Pending text
 * must be brought in with writebuffer() and confermaEditor() before the entry is saved or left.
 */
#include "journal/ui/partite.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/messaggi.h"
#include "frame/core/utilita.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/eventitestata.h"
#include "journal/ui/paginapagamenti.h"
#include "journal/ui/paginariclassifica.h"
#include "journal/ui/paginariclassificate.h"
#include "journal/ui/paginascadenze.h"
#include "journal/core/registrazionepartita.h"
#include "library/core/datepartite.h"
#include "schema/ui/controlliform.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The order is relied on in several places: the header labels, the widths, the texts of
// mostraRiga() and the delegate's field names are arrays in this order, and "<= SOTTO" stands for
// the three account columns. COLONNE is the count, so it stays last.
enum Colonna { GRUPPO, CONTO, SOTTO, DESCR, CODIVA, LATO, IMPORTO, NATURA, COLONNE };

// An amount typed in a cell, read as every money box reads it: false when the text is refused.
bool importoDigitato(const QString &testo, int valuta, double &importo)
{
    // The currency decides how many decimals the text may have, so the same digits can be accepted
    // in one entry and refused in another.
    return leggiNumeroDigitato(testo, decimaliValuta(valuta), importo) == EsitoNumero::Valido;
}

} // namespace

// The lines grid: Tab and Enter move on cell by cell; the form sees the keys first (Tab in the
// nature cell adds a line) and commits a cell being typed before it acts.
class GrigliaRighe : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // state() is protected in Qt's item views; this opens it to the form, which must tell a cell
    // still being typed from one already left.
    bool inModifica() const { return state() == QAbstractItemView::EditingState; }
    // Writes the open editor's text into its cell and closes it.
    void confermaEditor()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        // The lookup by current cell comes first; the search further down serves when it returns
        // nothing.
        if (QWidget *e = indexWidget(currentIndex()); e) {
            // Commit comes before close, since closing alone would drop the text. The commit
            // reaches cellaCambiata() through itemChanged, so the line is up to date when this
            // returns, and NoHint leaves the current cell where it is.
            commitData(e);
            closeEditor(e, QAbstractItemDelegate::NoHint);
            return;
        }
        // Only a visible line edit counts as the open one: an editor already closed can linger,
        // hidden, until Qt deletes it.
        for (QWidget *w : viewport()->findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(w) && w->isVisible()) {
                commitData(w);
                closeEditor(w, QAbstractItemDelegate::NoHint);
                return;
            }
        }
    }
};

// The grid's cell editor reports every keystroke, so the totals follow the amount being typed.
class DelegatoRighe : public QStyledItemDelegate {
public:
    DelegatoRighe(std::function<void(int riga, int colonna, const QString &testo)> digitato, QObject *parent)
        : QStyledItemDelegate(parent), digitato_(std::move(digitato))
    {
    }
    // Extends the standard editor with a length limit and a report on typing. The report hangs on
    // textEdited, which fires for the user's typing and not when the cell's value is loaded into
    // the editor, so merely opening a cell changes nothing.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &opzioni, const QModelIndex &indice) const override
    {
        QWidget *e = QStyledItemDelegate::createEditor(parent, opzioni, indice);
        if (auto *t = qobject_cast<QLineEdit *>(e)) {
            // Taken when the editor opens and captured by value: the report names the cell the
            // editor was made for, even if the current cell has moved since.
            const int riga = indice.row(), colonna = indice.column();
            // The codes take at most the widths of the lines' columns.
            static const char *const campi[COLONNE] = {nullptr, nullptr,     nullptr, nullptr,
                                                       "codiva", "dareavere", nullptr, "codnatura"};
            // Columns with a null name get no limit here. For example column 4 (CODIVA) takes the
            // width of "codiva" in partmovi, while column 6 (IMPORTO) is left free and judged by
            // importoDigitato().
            if (colonna >= 0 && colonna < COLONNE && campi[colonna])
                limitaColonna(t, QStringLiteral("partmovi"), QString::fromLatin1(campi[colonna]));
            // The editor is the connection's context, so the connection goes away together with
            // it.
            connect(t, &QLineEdit::textEdited, t, [this, riga, colonna](const QString &testo) { digitato_(riga, colonna, testo); });
        }
        return e;
    }

private:
    // Called with row, column and the whole text so far, not just the last key.
    std::function<void(int, int, const QString &)> digitato_;
};

// Builds the pages and wires the commands without reading any entry; the data comes with Init().
// Page 1 has to be built before page 2, because the loop that connects its boxes counts on legami_
// holding text boxes alone.
PARTITE::PARTITE(const ParametriApertura &parametri, QWidget *parent)
    : form_base_tabs(parametri.llmodal, parent), parametri_(parametri)
{
    setObjectName(QStringLiteral("PARTITA"));
    setWindowTitle(QStringLiteral("Prima nota"));
    // Opens a registered form by name and hands back its answer. An unregistered name gives an
    // invalid QVariant, which reads as 0 or as an empty string, the same values the callers here
    // take as "nothing chosen".
    apripicker = [](const QString &nome, const QVariantList &a) {
        return formRegistrato(nome) ? apriForm(nome, a, true) : QVariant();
    };
    impostapagine(6);
    aggiungicomandopagina(QStringLiteral("Dati contabili"), [this] { return mostrapagina(1); });
    aggiungicomandopagina(QStringLiteral("Dati Anagrafici"), [this] { return mostrapagina(2); });
    aggiungicomandopagina(QStringLiteral("Pagamenti"), [this] {
        // Pagamenti / Incassi.
        if (codpartitaBloccata())
            FaMyAlert(QStringLiteral("I pagamenti sono bloccati."));
        if (stato_.bloccamodifiche) {
            // The saved entry is locked: its payments are recorded from the entry opened again.
            FaMyAlert(QStringLiteral("Non sono accettate modifiche dopo la registrazione. Richiama la partita."));
            return false;
        }
        // The payments page is built at its first display: its controls carry the names of
        // page 3, some of which page 1 uses too.
        if (!pagamenti_) {
            pagamenti_ = new PaginaPagamenti(*this, pagina(3));
            pagina(3)->layout()->addWidget(pagamenti_);
        }
        // The page is switched, and refreshed through mostra(), before entra() is called on it.
        const bool mostrata = mostrapagina(3);
        pagamenti_->entra();
        return mostrata;
    });
    aggiungicomandopagina(QStringLiteral("Scadenze e Note"), [this] { return mostrapagina(4); });
    L2->setText(QStringLiteral("Scrittura Contabile"));
    costruiscipagina1(pagina(1));
    costruiscipagina2(pagina(2));
    // Page 3 gets just an empty layout for now; the payments command puts its widget there on
    // first use.
    auto *l3 = new QVBoxLayout(pagina(3));
    l3->setContentsMargins(0, 0, 0, 0);
    costruiscipagine4a6();
    comando(QStringLiteral("Registra"))->impostaClic([this] { comandoRegistra(); });
    // The form closes only if eliminaPartita() answers true; otherwise the entry stays on screen.
    comando(QStringLiteral("Elimina"))->impostaClic([this] {
        if (eliminaPartita(stato_))
            chiudisubito();
    });
    comando(QStringLiteral("Successivo"))->impostaClic([this] { vaiaccanto(QStringLiteral("+")); });
    comando(QStringLiteral("Precedente"))->impostaClic([this] { vaiaccanto(QStringLiteral("-")); });
    comando(QStringLiteral("Stampa"))->impostaClic([] {});
    comando(QStringLiteral("Stampa"))->hide();
    comando(QStringLiteral("Stampa"))->setEnabled(false);
}

PARTITE::~PARTITE()
{
    // A cell still being edited is committed when the grid goes, after the entry's state: the
    // grid no longer reaches the form by then.
    if (griglia_) {
        // A null signal drops all the connections from the grid to the form at once. The delegate
        // is a sender of its own, with its closeEditor connected to the form, so it needs a
        // separate disconnect.
        disconnect(griglia_, nullptr, this, nullptr);
        if (QAbstractItemDelegate *d = griglia_->itemDelegate())
            disconnect(d, nullptr, this, nullptr);
    }
}

// "9" in codpartita1 is the mark of blocked payments; the tick of CK2 and the warning of the
// payments command are both derived from it.
bool PARTITE::codpartitaBloccata() const { return stato_.codpartita1 == QLatin1String("9"); }

// The order matters: the base form, then the entry, then inizializzata_, and only then the first
// page, since mostra() does nothing before the flag is up. A false answer means the form does not
// open.
bool PARTITE::Init()
{
    if (!form_base_tabs::Init())
        return false;
    // A refused opening has shown its messages: the form does not open.
    if (!stato_.apri(parametri_))
        return false;
    // Called on the entry just as loaded, before the controls can change it.
    stato_.fissaStato();
    // The direction left by vaiaccanto() has served once an entry has opened. Left standing, it
    // would still be there when this form is closed in some other way.
    if (odatigen)
        odatigen->partitaprecsuc.clear();
    inizializzata_ = true;
    pagina4_->apertura();
    // Deleting needs both the permission and a stored entry; a new one has inaggiornamento at 0
    // and nothing to delete.
    comando(QStringLiteral("Elimina"))->setEnabled(stato_.controlli.elimina && stato_.inaggiornamento > 0);
    // Which controls a new or stored entry allows at opening.
    const bool giroIva = parametri_.lnprov == -1;
    // A new entry may choose between purchases and sales unless it comes from a transaction type
    // or was opened with lnprov at -1. A stored one may do so only if it is a plain movement dated
    // 1 January of its year: with anno 2024, one of 01/01/2024 can be switched, one of 02/01/2024
    // cannot.
    OG1->setEnabled(stato_.inaggiornamento == 0
                        ? !stato_.flagcausale && !giroIva
                        : stato_.testata.movimento() && stato_.testata.datareg == QDate(stato_.anno, 1, 1));
    // The kind of document is fixed once the entry is stored. mostra() sets the choice shown in
    // OG1 and OG2 but not whether they are enabled, so what is decided here is not redone at each
    // refresh.
    OG2->setEnabled(stato_.inaggiornamento == 0);
    mostrapagina(1);
    // An entry marked for its payments page (by the offer to reopen it) opens there.
    if (odatigen && stato_.inaggiornamento > 0 && odatigen->pagedaopenpartita == stato_.inaggiornamento) {
        // Cleared before use, so the mark serves a single opening.
        odatigen->pagedaopenpartita = 0;
        // Going through the command's own click runs its checks and builds the payments page if
        // needed, which a bare mostrapagina(3) would not do.
        if (auto *lc3 = findChild<label_cmd *>(QStringLiteral("LC3")))
            lc3->clic();
    }
    return true;
}

textedit_base *PARTITE::casella(const char *nome, int larghezza) { return casellaPartita(nome, larghezza); }

// Lays out the header, the pickers, the grid and the totals, then binds the boxes to the fields of
// the entry. The bindings come last because they need the controls to exist.
void PARTITE::costruiscipagina1(QWidget *p)
{
    auto *v = new QVBoxLayout(p);
    // The party in the frame's labels.
    auto *parte = new QHBoxLayout;
    L6 = new label_base;
    L6->setObjectName(QStringLiteral("L6"));
    L5 = new label_base;
    L5->setObjectName(QStringLiteral("L5"));
    parte->addWidget(L6);
    parte->addWidget(L5, 1);
    v->addLayout(parte);

    auto *g = new QGridLayout;
    v->addLayout(g);
    OG1 = new optgroup_base;
    OG1->setObjectName(QStringLiteral("OG1"));
    OG1->opzione(1)->setText(QStringLiteral("Acquisti"));
    OG1->opzione(2)->setText(QStringLiteral("Vendite"));
    OG2 = new optgroup_base;
    OG2->setObjectName(QStringLiteral("OG2"));
    // The option numbers are the values of codspesa: 1 movement, 2 invoice, 3 credit note. The
    // click handlers pass the number on and mostra() selects by it, so the options cannot be
    // reordered on their own.
    OG2->opzione(1)->setText(QStringLiteral("Movimento Contabile"));
    OG2->opzione(2)->setText(QStringLiteral("Fattura"));
    OG2->aggiungiopzione(QStringLiteral("Nota di Credito"));
    const auto spunta = [](const char *nome, const char *testo) {
        auto *c = new check_base;
        c->setObjectName(QString::fromLatin1(nome));
        c->setText(QString::fromUtf8(testo));
        return c;
    };
    CK4 = spunta("CK4", "Scrittura di pag.to/incasso");
    CK3 = spunta("CK3", "Registrazione di rettifica");
    CK1 = spunta("CK1", "Saldo contestuale alla reg.ne");
    CK2 = spunta("CK2", "Blocco dei pag.ti");
    g->setVerticalSpacing(0);
    g->addWidget(OG1, 0, 0, 4, 1);
    g->addWidget(OG2, 0, 1, 4, 1);
    g->addWidget(CK4, 0, 2);
    g->addWidget(CK3, 1, 2);
    g->addWidget(CK1, 2, 2);
    g->addWidget(CK2, 3, 2);
    g->setColumnStretch(2, 1);

    TE2 = casella("TE2", 10);
    TE4 = casella("TE4", 10);
    TE5 = casella("TE5", 14);
    T7 = casella("T7", 1);
    TE3 = casella("TE3", 0);
    TE6 = casella("TE6", 0);
    TE1 = casella("TE1", 70);
    TE14 = casella("TE14", 0);
    TE8 = casella("TE8", 0);
    TE7 = casella("TE7", 10);
    TE10 = casella("TE10", 2);
    T9 = casella("T9", 2);
    // TE8 and TE7 show values the user does not type here, so they are read-only and left out of
    // the Tab order.
    TE8->setReadOnly(true);
    TE8->setFocusPolicy(Qt::NoFocus);
    TE7->setReadOnly(true);
    TE7->setFocusPolicy(Qt::NoFocus);
    T7->setMaximumWidth(30);
    TE10->setMaximumWidth(40);
    T9->setMaximumWidth(40);
    const auto etichetta = [](const QString &testo) { return new label_base(testo); };
    // Label and box in two columns of pairs, so the page fits a small screen.
    auto *dati = new QGridLayout;
    v->addLayout(dati);
    // Pair number "colonna" takes grid columns 2n and 2n+1: pair 1 puts its label in column 2 and
    // its box in column 3. "larghezza" is how many columns the box spans, so the Causale box with
    // 3 covers columns 1 to 3.
    const auto coppia = [&](int riga, int colonna, QWidget *e, QWidget *w, int larghezza = 1) {
        dati->addWidget(e, riga, colonna * 2);
        dati->addWidget(w, riga, colonna * 2 + 1, 1, larghezza);
    };
    coppia(0, 0, etichetta(QStringLiteral("Data Registrazione:")), TE2);
    coppia(0, 1, etichetta(QStringLiteral("Data Documento:")), TE4);
    auto *numero = new QWidget;
    auto *hn = new QHBoxLayout(numero);
    hn->setContentsMargins(0, 0, 0, 0);
    hn->addWidget(TE5, 1);
    hn->addWidget(etichetta(QStringLiteral("/")));
    hn->addWidget(T7);
    coppia(1, 0, etichetta(QStringLiteral("Numero Documento  /")), numero);
    etichettaTE6 = etichetta(QStringLiteral("Protocollo acquisti:"));
    coppia(1, 1, etichettaTE6, TE6);
    coppia(2, 0, etichetta(QStringLiteral("Importo Operazione:")), TE3);
    coppia(2, 1, etichetta(QStringLiteral("Rif. prima nota")), TE8);
    coppia(3, 0, etichetta(QStringLiteral("Causale:")), TE1, 3);
    auto *anag = new QWidget;
    auto *ha = new QHBoxLayout(anag);
    ha->setContentsMargins(0, 0, 0, 0);
    ha->addWidget(TE14, 1);
    C6 = new butt_base(QStringLiteral("Codici Cli/Forn."));
    C6->setObjectName(QStringLiteral("C6"));
    ha->addWidget(C6);
    coppia(4, 0, etichetta(QStringLiteral("Cod. Anag. :")), anag);
    coppia(4, 1, etichetta(QStringLiteral("Data saldo:")), TE7);
    coppia(5, 0, etichetta(QStringLiteral("Codice part.re\ndella Scrittura:")), TE10);
    // Label and box sit in one widget so that mostra() can hide them together.
    gruppoT9 = new QWidget;
    auto *t9 = new QHBoxLayout(gruppoT9);
    t9->setContentsMargins(0, 0, 0, 0);
    t9->addWidget(etichetta(QStringLiteral("Elenco cli/forn\ndi forza SI / NO")));
    t9->addWidget(T9);
    t9->addStretch(1);
    dati->addWidget(gruppoT9, 5, 2, 1, 2);
    // Columns 1 and 3 hold the boxes: they take the spare width, the labels do not.
    dati->setColumnStretch(1, 1);
    dati->setColumnStretch(3, 1);

    // The pickers of the current line.
    auto *aiuti = new QHBoxLayout;
    aiuti->addWidget(etichetta(QStringLiteral("Aiuti:")));
    // The buttons refuse the focus, so a click leaves it in the grid on the line the picker is
    // for. They are also gathered in pickerRighe_, which lets bloccadopo() switch them off
    // together.
    const auto bottone = [this, aiuti](const char *nome, const char *testo, void (PARTITE::*azione)()) {
        auto *b = new butt_base(QString::fromUtf8(testo));
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, azione] { (this->*azione)(); });
        aiuti->addWidget(b);
        pickerRighe_ << b;
        return b;
    };
    bottone("PianoConti", "Piano dei conti", &PARTITE::apriConti);
    bottone("CodificaIva", "IVA: Codifica", &PARTITE::apriCodiva);
    bottone("CodificaNatura", "Natura: Codifica", &PARTITE::apriNatura);
    aiuti->addStretch(1);
    bottone("AggiungiRiga", "AGGIUNGI RIGA", &PARTITE::aggiungiriga);
    v->addLayout(aiuti);

    // Starts without rows; mostraRighe() sizes the grid to stato_.righe, and a row number is the
    // index of its line in that list.
    griglia_ = new GrigliaRighe(0, COLONNE);
    griglia_->setObjectName(QStringLiteral("Griglia"));
    griglia_->setHorizontalHeaderLabels({QStringLiteral("Gr"), QStringLiteral("C.to"), QStringLiteral("Sottoc."),
                                         QStringLiteral("Descrizione Sottoconto"), QStringLiteral("c.IVA"),
                                         QStringLiteral("DA"), QStringLiteral("Importo"), QStringLiteral("c.NAT.")});
    griglia_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With all the triggers on, a cell opens for typing as soon as it becomes current, so moving
    // by keyboard needs no extra key to start editing.
    griglia_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const int larghezze[COLONNE] = {28, 34, 50, 160, 38, 28, 90, 46};
    for (int c = 0; c < COLONNE; ++c)
        griglia_->setColumnWidth(c, larghezze[c]);
    // The description takes whatever width is left, so its entry in the table of widths does not
    // hold it to 160.
    griglia_->horizontalHeader()->setSectionResizeMode(DESCR, QHeaderView::Stretch);
    griglia_->verticalHeader()->setDefaultSectionSize(22);
    griglia_->setMinimumSize(520, 150);
    v->addWidget(griglia_, 1);
    // itemChanged also fires for what mostraRiga() writes; cellaCambiata() tells the two apart by
    // riempiendo_.
    connect(griglia_, &QTableWidget::itemChanged, this, &PARTITE::cellaCambiata);
    // The amount being typed counts in the totals at once; an editing given up (Esc) puts the
    // cell's value back.
    auto *delegato = new DelegatoRighe(
        [this](int riga, int colonna, const QString &testo) {
            // The row was captured when the editor opened, so it is checked against the lines as
            // they are now.
            if (colonna != IMPORTO || riga < 0 || riga >= stato_.righe.size())
                return;
            // While the text is no amount the totals count the line's amount from before the
            // typing, never a leading part of the text.
            if (!importoPrima_ || importoPrima_->first != riga)
                importoPrima_ = std::pair{riga, stato_.righe[riga].importo};
            // With 100 in the line before the typing, a text that reads as 12 makes the totals
            // count 12 at once, and a text then refused makes them count 100 again.
            if (!importoDigitato(testo, stato_.valutaAnno, stato_.righe[riga].importo))
                stato_.righe[riga].importo = importoPrima_->second;
            // Just the totals are redrawn: rewriting the row would interfere with the cell being
            // typed.
            mostraTotali();
        },
        griglia_);
    // One delegate serves the whole grid; the columns are told apart by the number it reports.
    griglia_->setItemDelegate(delegato);
    // RevertModelCache is the hint Qt sends when editing is abandoned with Esc; the other ways of
    // closing have already committed the text and need nothing here.
    connect(delegato, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint suggerimento) {
        if (suggerimento != QAbstractItemDelegate::RevertModelCache)
            return;
        QTableWidgetItem *item = griglia_->currentItem();
        if (!item || item->column() != IMPORTO)
            return;
        double digitato = 0;
        // The item still holds the text from before the typing, while the line already holds the
        // typed amount. Treating the item as changed reads the old amount back into the line and
        // ends the typing in importoPrima_.
        if (importoDigitato(item->text().trimmed(), stato_.valutaAnno, digitato)) {
            cellaCambiata(item);
        } else {
            // A refused amount given up: the cell shows the line's amount again.
            avvisoImporto_ = false;
            if (importoPrima_ && importoPrima_->first == item->row())
                stato_.righe[item->row()].importo = importoPrima_->second;
            importoPrima_.reset();
            mostraRiga(item->row());
            mostraTotali();
        }
    });
    // The last two arguments are the cell being left, the only one of interest here. Moves made by
    // code under riempiendo_ do not count as leaving a cell.
    connect(griglia_, &QTableWidget::currentCellChanged, this, [this](int, int, int riga, int colonna) {
        if (!riempiendo_)
            cellaLasciata(riga, colonna);
    });
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this](int, int colonna) {
        if (getreadonly())
            return;
        if (colonna <= SOTTO)
            apriConti();
        else if (colonna == NATURA)
            apriNatura();
    });
    // The delete mark: a click on the row's heading marks or unmarks it.
    connect(griglia_->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int riga) {
        if (getreadonly() || riga < 0 || riga >= stato_.righe.size())
            return;
        // Making the row current first lets the cell being left go through its checks before the
        // mark changes. With no current column (-1) the first one is used.
        griglia_->setCurrentCell(riga, griglia_->currentColumn() < 0 ? 0 : griglia_->currentColumn());
        stato_.righe[riga].marcata = !stato_.righe[riga].marcata;
        mostraRiga(riga);
        mostraTotali();
    });

    // The entry's totals and balance, while typing.
    auto *totali = new QHBoxLayout;
    const auto totale = [&](const char *nome, const QString &testo) {
        totali->addWidget(etichetta(testo));
        auto *l = new label_base;
        l->setObjectName(QString::fromLatin1(nome));
        l->setMinimumWidth(80);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        totali->addWidget(l);
        return l;
    };
    totDare_ = totale("TotaleDare", QStringLiteral("Totale Dare:"));
    totAvere_ = totale("TotaleAvere", QStringLiteral("Totale Avere:"));
    sbilancio_ = totale("Sbilancio", QStringLiteral("Sbilancio:"));
    v->addLayout(totali);
    // The reclassification of the current line (page 5) and the entry's rows (page 6).
    auto *riclassifica = new QHBoxLayout;
    riclassifica->addStretch(1);
    const auto comandoRiga = [this, riclassifica](const char *nome, const char *testo, void (PARTITE::*azione)()) {
        auto *b = new butt_base(QString::fromLatin1(testo));
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, azione);
        riclassifica->addWidget(b);
    };
    comandoRiga("C7", "Riclassificazione", &PARTITE::riclassifica);
    comandoRiga("C8", "Mostra le Scritture generate", &PARTITE::mostraRiclassificate);
    v->addLayout(riclassifica);

    // The header's bindings and events.
    legami_.data(TE2, &TestataPartita::datareg, [this] { lasciaDataRegistrazione(stato_); });
    legami_.data(TE4, &TestataPartita::datadocum, [this] { lasciaDataDocumento(stato_); });
    // The number and the part after the slash are two boxes of one document number, so both have
    // the same follow-up.
    legami_.testo(TE5, &TestataPartita::codocum, [this] { lasciaNumeroDocumento(stato_); });
    legami_.testo(T7, &TestataPartita::num2, [this] { lasciaNumeroDocumento(stato_); });
    legami_.importo(TE3, &TestataPartita::importot);
    legami_.intero(TE6, &TestataPartita::protocollo);
    legami_.testo(TE1, &TestataPartita::causale);
    legami_.intero(TE14, &TestataPartita::codcliforn, [this] { stato_.denomclifo(); });
    legami_.intero(TE8, &TestataPartita::numreg);
    legami_.data(TE7, &TestataPartita::datasaldo);
    // The code is kept at exactly two characters, padded with a blank, and shown trimmed: "7" is
    // stored as "7 " and an empty box as two blanks. The binding is written out by hand because
    // codpartita23 belongs to the state and not to the header.
    legami_ << LegamePartita{TE10, [this] { stato_.codpartita23 = TE10->text().left(2).leftJustified(2, u' '); },
                             [this] { TE10->setText(stato_.codpartita23.trimmed()); }, {}};
    legami_.testo(T9, &TestataPartita::forzaelcf, [this] { stato_.ctrlspesomsino(); });
    // Also stored at each keystroke, so the code is current without waiting for the box to be
    // left.
    connect(TE10, &QLineEdit::textEdited, this,
            [this](const QString &t) { stato_.codpartita23 = t.left(2).leftJustified(2, u' '); });
    // The cast below holds only because legami_ contains nothing but text boxes at this point; the
    // combo box of page 2 joins the list later. A control of another type bound on this page would
    // have to be kept out of this loop.
    for (const LegamePartita &l : legami_) {
        auto *t = static_cast<textedit_base *>(l.controllo);
        // editingFinished can also come while the form is being filled or before an entry is
        // loaded; in both cases the box must not write to the entry.
        connect(t, &QLineEdit::editingFinished, this, [this, t] {
            if (!riempiendo_ && inizializzata_)
                leggiControllo(t);
        });
    }
    // clicked() comes from the user and not from impostavalore(), so the refresh made by mostra()
    // does not call this again.
    connect(OG1->opzione(1), &QRadioButton::clicked, this, [this] {
        cambiaSettore(stato_, SETTORE_ACQUISTI);
        mostra();
    });
    connect(OG1->opzione(2), &QRadioButton::clicked, this, [this] {
        cambiaSettore(stato_, SETTORE_VENDITE);
        mostra();
    });
    for (int n = 1; n <= 3; ++n) {
        connect(OG2->opzione(n), &QRadioButton::clicked, this, [this, n] {
            // Text still in a box goes into the entry before the type changes, so the change works
            // on what the user sees.
            writebuffer();
            cambiaTipoDocumento(stato_, n);
            mostra();
        });
    }
    // CK4 and CK3 set one field each, and nothing else on the page is derived here, so no refresh
    // follows.
    connect(CK4, &QCheckBox::clicked, this, [this](bool si) { stato_.testata.tipo = si; });
    connect(CK3, &QCheckBox::clicked, this, [this](bool si) { stato_.testata.direttific = si; });
    connect(CK1, &QCheckBox::clicked, this, [this](bool si) {
        cliccaSaldoContestuale(stato_, si);
        mostra();
    });
    // The tick is set again by mostra() from codpartita1, so after the click it shows what the
    // entry holds and not merely what was clicked.
    connect(CK2, &QCheckBox::clicked, this, [this](bool si) {
        cliccaBloccoPagamenti(stato_, si);
        mostra();
    });
    connect(C6, &QPushButton::clicked, this, &PARTITE::pickerParte);
}

// Builds the party data as one row per field. The boxes write to the header of this entry, which
// keeps its own copy of name, address and tax codes.
void PARTITE::costruiscipagina2(QWidget *p)
{
    auto *v = new QVBoxLayout(p);
    auto *titolo = new label_base(QStringLiteral("Dati Anagrafici al tempo della registrazione."));
    titolo->setObjectName(QStringLiteral("TitoloPagina2"));
    v->addWidget(titolo);
    auto *g = new QGridLayout;
    v->addLayout(g);
    int riga = 0;
    // Adds a labelled row and moves "riga" on; the counter is captured by reference, so the rows
    // follow the order of the calls. A second widget shares the row and takes the spare width.
    const auto aggiungi = [&](const QString &etichetta, QWidget *w, QWidget *secondo = nullptr) {
        g->addWidget(new label_base(etichetta), riga, 0);
        if (secondo) {
            auto *h = new QHBoxLayout;
            h->addWidget(w);
            h->addWidget(secondo, 1);
            g->addLayout(h, riga, 1);
        } else {
            g->addWidget(w, riga, 1);
        }
        ++riga;
    };
    tipoclifo_ = new combo_base;
    tipoclifo_->setObjectName(QStringLiteral("tipoclifo"));
    riempitipiclifo();
    aggiungi(QStringLiteral("Tipo:"), tipoclifo_);
    legami_ << LegamePartita{tipoclifo_, [this] { stato_.testata.tipoclifo = tipoclifo_->currentData().toString(); },
                             [this] {
                                 // The items carry the type code as data, without padding, hence
                                 // the trim. A code no longer in the list gives -1 and shows the
                                 // blank first item.
                                 const int i = tipoclifo_->findData(stato_.testata.tipoclifo.trimmed());
                                 tipoclifo_->setCurrentIndex(i < 0 ? 0 : i);
                             },
                             {}};
    // activated() comes only from a choice by the user, so refilling or selecting by code does not
    // write to the entry.
    connect(tipoclifo_, &QComboBox::activated, this, [this] { stato_.testata.tipoclifo = tipoclifo_->currentData().toString(); });
    struct Campo {
        const char *nome, *etichetta;
        QString TestataPartita::*campo;
        int larghezza;
    };
    // Each row gives the control name, its label, the header field and the width passed to
    // casella(); a further plain text field needs only one more row.
    const Campo campi[] = {{"denom", "Denominazione:", &TestataPartita::denom, 101},
                           {"indirizzo", "Indirizzo:", &TestataPartita::indirizzo, 50},
                           {"n_civico", "N° Civico:", &TestataPartita::n_civico, 7},
                           {"citta", "Città:", &TestataPartita::citta, 40},
                           {"cap", "CAP:", &TestataPartita::cap, 10},
                           {"prov", "Codice Provincia:", &TestataPartita::prov, 6},
                           {"nazione", "Nazione:", &TestataPartita::nazione, 20},
                           {"codfisc", "Codice Fiscale:", &TestataPartita::codfisc, 16},
                           {"partiva", "Partita IVA:", &TestataPartita::partiva, 11}};
    // Collects the text boxes of this page for the loop at the end. Going through legami_ instead
    // would connect the boxes of page 1 a second time and meet the combo box, which is no line
    // edit.
    QList<textedit_base *> nuove;
    for (const Campo &c : campi) {
        textedit_base *t = casella(c.nome, c.larghezza);
        legami_.testo(t, c.campo);
        nuove << t;
        aggiungi(QString::fromUtf8(c.etichetta), t);
    }
    textedit_base *datanasc = casella("datanasc", 10);
    textedit_base *luogonasc = casella("luogonasc", 40);
    // The check against 1900 runs on a valid date only, so an empty date of birth passes without
    // it.
    legami_.data(datanasc, &TestataPartita::datanasc, [this, datanasc] {
        if (stato_.testata.datanasc.isValid())
            CntlAnnoData(stato_.testata.datanasc, 1900);
        Q_UNUSED(datanasc);
    });
    legami_.testo(luogonasc, &TestataPartita::luogonasc);
    nuove << datanasc << luogonasc;
    aggiungi(QStringLiteral("Data e luogo di nascita:"), datanasc, luogonasc);
    textedit_base *fascicolo = casella("fascicolo", 14);
    legami_.testo(fascicolo, &TestataPartita::fascicolo);
    nuove << fascicolo;
    aggiungi(QStringLiteral("Ev. Riferimento fascicolo:"), fascicolo);
    textedit_base *export_ = casella("codclifexp", 6);
    legami_.testo(export_, &TestataPartita::codclifexp);
    nuove << export_;
    auto *etichettaExport = new label_base(QStringLiteral("Codice cliente per export:"));
    // This row is built by hand because its label must be hidden along with the box, and
    // aggiungi() does not hand its label back.
    g->addWidget(etichettaExport, riga, 0);
    g->addWidget(export_, riga, 1);
    codiceExport_ = export_;
    // mostra() finds the label through this property when it shows or hides the box.
    export_->setProperty("etichetta", QVariant::fromValue(static_cast<QObject *>(etichettaExport)));
    v->addStretch(1);
    for (textedit_base *t : nuove) {
        connect(t, &QLineEdit::editingFinished, this, [this, t] {
            if (!riempiendo_ && inizializzata_)
                leggiControllo(t);
        });
    }
}

// Takes in the control being left. The whole form is refreshed when lascia() answers true, since
// one field can bring others with it, as the party code does with the name.
void PARTITE::leggiControllo(QWidget *w)
{
    if (legami_.lascia(w))
        mostra();
}

// Carries the content of one control into the entry. Page 4 is asked first, as it has controls of
// its own; what it does not take goes to the bindings.
void PARTITE::scrivicontrollo(QWidget *controllo)
{
    if (!pagina4_->scrivicontrollo(controllo))
        legami_.leggi(controllo);
}

// Redraws the whole form from stato_: the bound controls, the options and ticks, what is enabled
// or visible, the payments page if built, then the grid. It is meant to be called after any change
// that may reach beyond one control.
void PARTITE::mostra()
{
    if (!inizializzata_)
        return;
    riempiendo_ = true;
    // The control with the focus is skipped, so that a refresh does not overwrite what is being
    // typed. On a locked form nothing is being typed and it is refreshed too.
    for (const LegamePartita &l : legami_)
        if (l.controllo != QApplication::focusWidget() || getreadonly())
            l.mostra();
    const TestataPartita &t = stato_.testata;
    const ControlliPartita &c = stato_.controlli;
    L1->setText(c.titolo);
    OG1->impostavalore(t.settore == SETTORE_VENDITE ? 2 : 1);
    // A codspesa outside 1 to 3 still selects an option: 0 shows as a movement, 5 as a credit
    // note.
    OG2->impostavalore(std::clamp(t.codspesa, 1, 3));
    CK4->setChecked(t.tipo);
    CK3->setChecked(t.direttific);
    CK1->setChecked(t.pagcontest);
    CK2->setChecked(codpartitaBloccata());
    // The lock wins over the entry's own rules: on a read-only form these controls are disabled
    // whatever stato_.controlli allows.
    const bool scrivibile = !getreadonly();
    CK4->setEnabled(scrivibile && c.scritturaPagamento);
    CK3->setEnabled(scrivibile && c.rettifica);
    CK1->setEnabled(scrivibile && c.saldoContestuale);
    CK2->setVisible(c.bloccoPagamentiVisibile);
    CK2->setEnabled(scrivibile && c.bloccoPagamenti);
    TE6->setEnabled(scrivibile && c.protocollo);
    gruppoT9->setVisible(c.elencoCliForVisibile);
    codiceExport_->setVisible(c.codiceExportVisibile);
    if (auto *e = qobject_cast<QWidget *>(codiceExport_->property("etichetta").value<QObject *>()))
        e->setVisible(c.codiceExportVisibile);
    const QString nome = t.denom.trimmed();
    // The name appears only with a party code: with code 0 both labels are empty, even if a name
    // was typed on page 2.
    L5->setText(t.codcliforn != 0 && !nome.isEmpty() ? nome : QString());
    L6->setText(L5->text().isEmpty() ? QString()
                                     : (t.settore == SETTORE_VENDITE ? QStringLiteral("Cliente:") : QStringLiteral("Fornitore:")));
    if (auto *lc3 = findChild<label_cmd *>(QStringLiteral("LC3")))
        lc3->setcaption(c.comandoPagamenti);
    // Null until the payments page has been opened once.
    if (pagamenti_)
        pagamenti_->mostra();
    // Dropped before mostraRighe(), which raises and drops the flag itself.
    riempiendo_ = false;
    mostraRighe();
}

void PARTITE::riempitipiclifo()
{
    // The party types as the registry holds them now (they may have been compacted meanwhile);
    // the entry's own type is shown again by the page's refresh.
    const QSignalBlocker blocco(tipoclifo_);
    tipoclifo_->clear();
    // The blank item must stay first: index 0 is what the binding falls back to for an empty or
    // unknown code.
    tipoclifo_->addItem(QString(), QString());
    for (const QVariantList &r : arraytipoanag)
        tipoclifo_->addItem(r.value(0).toString(), r.value(1).toString());
}

// Shows page n, counted from 1, after bringing in what was typed on the page being left. The order
// is fixed: collect, switch, refresh, then the work of the page just entered.
bool PARTITE::mostrapagina(int n)
{
    writebuffer();
    // Refilled before mostra(), because clearing the list loses the selection and the refresh is
    // what restores it.
    if (n == 2)
        riempitipiclifo();
    Pageframe1->setCurrentIndex(n - 1);
    mostra();
    if (n == 1)
        primaattivazione();
    if (n == 4)
        pagina4_->attiva();
    return true;
}

// Page 4 works directly on stato_, while pages 5 and 6 receive their data through prepara() each
// time and get from here only the way back to page 1.
void PARTITE::costruiscipagine4a6()
{
    const auto riempi = [this](int n, QWidget *w) {
        auto *l = new QVBoxLayout(pagina(n));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w);
    };
    pagina4_ = new PaginaScadenze(stato_);
    // A function and not a value, so the answer is right even after a save has locked the form.
    pagina4_->solalettura = [this] { return getreadonly(); };
    pagina4_->mostraPagamenti = [this] {
        if (auto *lc3 = findChild<label_cmd *>(QStringLiteral("LC3")))
            lc3->clic();
    };
    pagina4_->apriOrigine = [this] { apriOrigine(); };
    riempi(4, pagina4_);
    pagina5_ = new PaginaRiclassifica;
    pagina5_->tornaPagina1 = [this] { mostrapagina(1); };
    riempi(5, pagina5_);
    pagina6_ = new PaginaRiclassificate;
    pagina6_->tornaPagina1 = [this] { mostrapagina(1); };
    riempi(6, pagina6_);
}

// Hands the current line to page 5. The open cell is committed first, otherwise the amount passed
// would be the one from before the typing.
void PARTITE::riclassifica()
{
    writebuffer();
    griglia_->confermaEditor();
    RigaDaRiclassificare r;
    r.numreg = stato_.testata.numreg;
    r.datareg = stato_.testata.datareg;
    r.causale = stato_.testata.causale;
    // Without a current line the side, amount and account keep their defaults, and prepara()
    // decides whether the page opens.
    if (const int i = griglia_->currentRow(); i >= 0 && i < stato_.righe.size()) {
        const RigaMaschera &riga = stato_.righe[i];
        r.dareavere = riga.dareavere;
        r.importo = riga.importo;
        // A line can have its account in the three numbers while contoalfa is still blank; the
        // code is then built by idConto(). A line with no account at all passes the blank on.
        r.contoalfa = riga.contoalfa.trimmed().isEmpty() && !riga.senzaConto() ? riga.idConto() : riga.contoalfa;
    }
    if (pagina5_->prepara(r))
        mostrapagina(5);
}

void PARTITE::mostraRiclassificate()
{
    writebuffer();
    if (pagina6_->prepara(stato_.testata.numreg))
        mostrapagina(6);
}

void PARTITE::apriOrigine()
{
    // The changes of the entry are asked about first; "Annulla" keeps the form.
    if (!QueryUnload())
        return;
    // Set only once leaving has been agreed, so "Annulla" leaves the reference as it was.
    stato_.lnrifprimanota = stato_.testata.madrerata;
    chiudisubito();
}

// Puts the cursor in the first useful box, once and only for a new entry: the description if a
// transaction type has filled the rest, otherwise the registration date. Later returns to page 1
// leave the focus alone.
void PARTITE::primaattivazione()
{
    if (stato_.inaggiornamento != 0 || !stato_.primavolta)
        return;
    stato_.primavolta = false;
    (stato_.flagcausale ? TE1 : TE2)->setFocus();
}

// ---- the lines grid ----

void PARTITE::mostraRighe()
{
    riempiendo_ = true;
    const int n = int(stato_.righe.size());
    if (griglia_->rowCount() != n)
        griglia_->setRowCount(n);
    for (int i = 0; i < n; ++i)
        mostraRiga(i);
    // Lowered outright, not restored: a caller that goes on moving cells under the flag must raise
    // it again after this call.
    riempiendo_ = false;
    mostraTotali();
}

void PARTITE::mostraRiga(int riga)
{
    // The previous value is kept and put back at the end, so the method works both alone and
    // inside the loop of mostraRighe().
    const bool prima = riempiendo_;
    riempiendo_ = true;
    const RigaMaschera &r = stato_.righe[riga];
    // A line counts as empty only with no account in either form. It then shows blanks instead of
    // three zeros, and a zero amount is blank too; with an account the same zero is shown as a
    // formatted amount.
    const bool vuota = r.contoalfa.trimmed().isEmpty() && r.gruppo == 0 && r.conto == 0 && r.sotto == 0;
    const QString testi[COLONNE] = {vuota ? QString() : QString::number(r.gruppo),
                                    vuota ? QString() : QString::number(r.conto),
                                    vuota ? QString() : QString::number(r.sotto),
                                    r.descr.trimmed(),
                                    r.codiva.trimmed(),
                                    r.dareavere.trimmed(),
                                    r.importo == 0 && vuota ? QString() : testoValuta(r.importo, stato_.valutaAnno, true),
                                    r.codnatura.trimmed()};
    for (int c = 0; c < COLONNE; ++c) {
        // Cells are created the first time their row is shown and reused afterwards. The
        // description is not editable.
        QTableWidgetItem *item = griglia_->item(riga, c);
        if (!item) {
            item = new QTableWidgetItem;
            if (c == DESCR)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == IMPORTO || c <= SOTTO)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            griglia_->setItem(riga, c, item);
        }
        if (item->text() != testi[c])
            item->setText(testi[c]);
        // Changing the font can raise itemChanged just as the text does, which is why the flag
        // covers the whole loop.
        QFont f = item->font();
        f.setStrikeOut(r.marcata);
        item->setFont(f);
    }
    auto *intestazione = griglia_->verticalHeaderItem(riga);
    if (!intestazione) {
        intestazione = new QTableWidgetItem;
        griglia_->setVerticalHeaderItem(riga, intestazione);
    }
    // The heading is the only sign of the mark besides the struck-out text: "X" when marked,
    // otherwise the line number counted from 1.
    intestazione->setText(r.marcata ? QStringLiteral("X") : QString::number(riga + 1));
    riempiendo_ = prima;
}

void PARTITE::mostraTotali()
{
    const int v = stato_.valutaAnno;
    totDare_->setText(testoValuta(stato_.totaleDare(), v, true));
    totAvere_->setText(testoValuta(stato_.totaleAvere(), v, true));
    sbilancio_->setText(testoValuta(stato_.sbilancio(), v, true));
    // Red depends on bilanciata() and not on the figure shown; the empty style gives the normal
    // colour back.
    sbilancio_->setStyleSheet(stato_.bilanciata() ? QString() : QStringLiteral("color: rgb(200,0,0);"));
}

// Takes a cell's text into its line, cleans it up and shows the line again, so what was typed
// appears in its stored form. The checks on codes and accounts are left to cellaLasciata().
void PARTITE::cellaCambiata(QTableWidgetItem *item)
{
    if (riempiendo_ || !item)
        return;
    const int i = item->row();
    if (i < 0 || i >= stato_.righe.size())
        return;
    RigaMaschera &r = stato_.righe[i];
    const QString testo = item->text().trimmed();
    switch (item->column()) {
    // Text that is no number, an empty cell included, gives 0.
    case GRUPPO: r.gruppo = testo.toInt(); break;
    case CONTO: r.conto = testo.toInt(); break;
    case SOTTO: r.sotto = testo.toInt(); break;
    // The codes are stored in capitals and cut to length: "22a" becomes "22" here, and "dare"
    // becomes "D" in the side column.
    case CODIVA: r.codiva = testo.toUpper().left(2); break;
    case LATO: r.dareavere = testo.toUpper().left(1); break;
    case IMPORTO: {
        // The amount from before the typing. The delegate has already put the typed one in
        // r.importo, so comparing with that would find no change and the dependent lines would not
        // be recalculated.
        const double prima = importoPrima_ && importoPrima_->first == i ? importoPrima_->second : r.importo;
        if (!importoDigitato(testo, stato_.valutaAnno, r.importo)) {
            if (importoPrima_ && importoPrima_->first == i)
                r.importo = importoPrima_->second;
            mostraTotali();
            // The cell keeps the text as typed; the message comes once the grid has settled.
            if (!avvisoImporto_) {
                // One message is enough however many times the cell reports. The flag is tested
                // again when the timer fires, as importiValidi() or an Esc may have dealt with the
                // amount meanwhile.
                avvisoImporto_ = true;
                QTimer::singleShot(0, this, [this] {
                    if (avvisoImporto_)
                        importiValidi();
                });
            }
            return;
        }
        // The amount is accepted, so the earlier one is no longer needed; the next typing takes a
        // new one.
        importoPrima_.reset();
        // On an entry from a transaction type the lines that depend on this one follow it.
        if (r.importo != prima && stato_.ricalcolaDaCausale(i)) {
            mostraRighe();
            mostraTotali();
            return;
        }
        break;
    }
    case NATURA: r.codnatura = testo.toUpper().left(4); break;
    default: break;
    }
    // The account code is the group, then two digits, then three: 1, 2 and 3 give "102003". It is
    // rebuilt whenever one of the three cells changes, so the code and the numbers stay in step.
    if (item->column() <= SOTTO)
        r.contoalfa = QStringLiteral("%1%2%3").arg(r.gruppo).arg(r.conto, 2, 10, QLatin1Char('0')).arg(r.sotto, 3, 10, QLatin1Char('0'));
    mostraRiga(i);
    mostraTotali();
}

// Runs the checks that make sense only on a finished cell. A column without a check returns at
// once; after the others the grid is redrawn, since a check may have changed the line.
void PARTITE::cellaLasciata(int riga, int colonna)
{
    if (riga < 0 || riga >= stato_.righe.size() || getreadonly())
        return;
    double v = 0;
    if (QTableWidgetItem *item = griglia_->item(riga, IMPORTO);
        colonna == IMPORTO && item && !importoDigitato(item->text().trimmed(), stato_.valutaAnno, v))
        return;  // the refused text stays in its cell for the message
    switch (colonna) {
    // The account is checked on leaving its last part; before that the three numbers are still
    // incomplete.
    case SOTTO:
        stato_.controllaSottoconto(riga);
        break;
    case CODIVA:
        stato_.controllaCodiceIva(riga);
        break;
    case LATO:
        stato_.controllaLato(riga);
        break;
    case IMPORTO:
        // The VAT calculation is tried only on a new invoice or credit note that is not a payment
        // entry; thanks to the short circuit, showcalcoloiva() is not called in other cases.
        if (stato_.inaggiornamento == 0 && stato_.testata.documento() && !stato_.testata.tipo &&
            stato_.showcalcoloiva(riga)) {
            mostraRighe();
            // Raised after mostraRighe(), which has lowered it. Without it the move to the nature
            // cell would count as leaving a cell and start the checks again.
            riempiendo_ = true;
            griglia_->setCurrentCell(riga, NATURA);
            riempiendo_ = false;
            return;
        }
        break;
    default:
        return;
    }
    mostraRighe();
}

// Ends a line. tabSuRiga() gives the row to go to, or a negative number for none; then the next
// row is taken, and on the last one the cursor stays. With three rows and -1, row 0 leads to row
// 1, while row 2 stays.
void PARTITE::tabNatura()
{
    const int riga = griglia_->currentRow();
    if (riga < 0)
        return;
    mylockscreen();
    const int nuova = stato_.tabSuRiga(riga);
    mostraRighe();
    riempiendo_ = true;
    if (nuova >= 0)
        griglia_->setCurrentCell(nuova, GRUPPO);
    else if (riga + 1 < griglia_->rowCount())
        griglia_->setCurrentCell(riga + 1, GRUPPO);
    riempiendo_ = false;
    myunlockscreen();
}

// What the pickers need: an unlocked form and a current row that matches a line of the entry. With
// no row selected Qt gives -1, which is refused here.
bool PARTITE::rigaValida() const
{
    const int r = griglia_->currentRow();
    return !getreadonly() && r >= 0 && r < stato_.righe.size();
}

void PARTITE::apriConti()
{
    if (!rigaValida())
        return;
    // The row is noted before the picker opens, so the answer goes to the line it was asked for.
    const int riga = griglia_->currentRow();
    const QString conto = apripicker(QStringLiteral("CD_CONTI"), {QVariant::fromValue(ParametriCdConti{.solosotto = true})}).toString().trimmed();
    if (conto.isEmpty())
        return;
    stato_.impostaConto(riga, conto);
    mostraRighe();
}

// Shared by the pickers that fill one text field of the line, named by the member pointer. An
// empty answer leaves the line as it is.
void PARTITE::apriCodice(const QString &picker, QString RigaPartita::*campo)
{
    if (!rigaValida())
        return;
    const int riga = griglia_->currentRow();
    const QString codice = apripicker(picker, {}).toString().trimmed();
    if (codice.isEmpty())
        return;
    stato_.righe[riga].*campo = codice;
    mostraRighe();
}

void PARTITE::apriCodiva() { apriCodice(QStringLiteral("CD_CODIVA"), &RigaPartita::codiva); }

void PARTITE::apriNatura() { apriCodice(QStringLiteral("CD_NATMV"), &RigaPartita::codnatura); }

void PARTITE::aggiungiriga()
{
    if (getreadonly())
        return;
    mylockscreen();
    // The cell being typed is committed before the line is added and the grid redrawn, so its text
    // is not lost.
    griglia_->confermaEditor();
    const int nuova = stato_.accodaRiga();
    mostraRighe();
    griglia_->setFocus();
    // Not under riempiendo_, unlike the move in tabNatura(): the cell being left still gets its
    // checks.
    griglia_->setCurrentCell(nuova, GRUPPO);
    myunlockscreen();
}

void PARTITE::pickerParte()
{
    writebuffer();
    const int prima = stato_.testata.codcliforn;
    const bool acquisti = stato_.testata.settore != SETTORE_VENDITE;
    // The flags are cleared first, so that just the one for this kind of party is up when the
    // picker opens: 12 for purchases, 13 for sales.
    PulisciButFondo();
    arraybutfondo[acquisti ? 12 : 13] = true;
    const int scelto = apripicker(QStringLiteral("CD_CLIFO"),
                                  {QVariant::fromValue(ParametriCdClifo{.natclifo = acquisti ? 2 : 1, .qualearch = 1})}).toInt();
    if (scelto == 0)
        return;
    // Asks only when a different party would be replaced: from 0 to 15 or from 15 to 15 there is
    // no question, from 15 to 20 there is, and any answer but "S" keeps 15.
    if (prima != 0 && prima != scelto &&
        FaMyAlert(QStringLiteral("ATTENZIONE! Il riferimento anagrafico sta per essere sostituito. PROSEGUI?"), 1) !=
            QLatin1String("S"))
        return;
    stato_.testata.codcliforn = scelto;
    // Called once the new code is in place, as it takes the party from the header.
    stato_.denomclifo();
    mostra();
}

// ---- the frame's commands ----

bool PARTITE::importiValidi()
{
    // The check is being made now, so a message still waiting in the timer is not needed.
    avvisoImporto_ = false;
    // The texts in the cells are examined, not the amounts in the lines: a refused text stays in
    // its cell while the line keeps an earlier amount, so the lines alone would look right.
    for (int i = 0; i < griglia_->rowCount(); ++i) {
        QTableWidgetItem *item = griglia_->item(i, IMPORTO);
        double v = 0;
        const QString testo = item ? item->text().trimmed() : QString();
        const EsitoNumero esito = leggiNumeroDigitato(testo, decimaliValuta(stato_.valutaAnno), v);
        if (esito == EsitoNumero::Valido)
            continue;
        if (griglia_->inModifica() && griglia_->currentRow() == i &&
            griglia_->currentColumn() == IMPORTO)
            return false;  // still being typed: its message comes when it is left
        // Stops at the first refused amount and reopens its cell for correction; further ones come
        // out at the next call.
        FaMyAlert(avvisoNumeroDigitato(testo, esito, decimaliValuta(stato_.valutaAnno)));
        griglia_->setFocus();
        griglia_->setCurrentCell(i, IMPORTO);
        griglia_->editItem(item);
        return false;
    }
    return true;
}

// Saves in a fixed order: header text, open cell, check of the amounts, then registraPartita().
// Saving before the commit would store the line without its last typing.
void PARTITE::comandoRegistra()
{
    writebuffer();
    griglia_->confermaEditor();
    if (!importiValidi())
        return;
    // On an entry already locked this step is skipped, but registraPartita() is still called and
    // its answer decides whether to close.
    if (!stato_.bloccamodifiche)
        stato_.ctrlspesomsino();
    const EsitoRegistrazione esito = registraPartita(stato_);
    if (esito.chiudi) {
        chiudisubito();
        return;
    }
    // Locked before the refresh, so mostra() already finds the form read-only and disables the
    // controls to match.
    if (esito.blocca)
        bloccadopo();
    mostra();
    // The grid's editor closed by the save took the focus with it: the keyboard stays on the form.
    if (QWidget *f = QApplication::focusWidget(); !f || f->window() != this)
        griglia_->setFocus(Qt::OtherFocusReason);
}

void PARTITE::bloccadopo()
{
    // Nothing can be typed any more, so nothing typed after the save can be lost; "Registra"
    // stays to say so and close.
    setreadonly(true);
    // These states are set after setreadonly(), so that they have the last word on the commands.
    comando(QStringLiteral("Registra"))->setEnabled(true);
    comando(QStringLiteral("Elimina"))->setEnabled(false);
    comando(QStringLiteral("Stampa"))->show();
    comando(QStringLiteral("Stampa"))->setEnabled(true);
    // Stops the cells from opening while the rows can still be selected and read.
    griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QWidget *b : pickerRighe_)
        b->setEnabled(false);
    // Reaches the text boxes of all the pages built so far, not just those of page 1.
    for (QLineEdit *t : findChildren<QLineEdit *>())
        t->setReadOnly(true);
}

// Answers whether the form may close. It is the common gate for moving to another entry and for
// opening the originating one, both of which go on only if it returns true.
bool PARTITE::QueryUnload()
{
    // With no entry loaded, or one already saved and locked, there is nothing to ask about.
    if (!inizializzata_ || stato_.bloccamodifiche)
        return true;
    writebuffer();
    griglia_->confermaEditor();
    // "Registra" answers whether the entry was stored: a refused save keeps the form open.
    const bool esci = stato_.ctrlmodifiche([this] {
        if (!stato_.bloccamodifiche)
            stato_.ctrlspesomsino();
        return registraPartita(stato_).registrata;
    });
    // Staying on the form also withdraws the closing under way that inchiusura records.
    if (!esci)
        globals.inchiusura = false;
    return esci;
}

// The direction is left in odatigen only after leaving has been agreed; set earlier, it would
// remain there when the user chooses to stay.
void PARTITE::vaiaccanto(const QString &direzione)
{
    if (!QueryUnload())
        return;
    if (odatigen)
        odatigen->partitaprecsuc = direzione;
    chiudisubito();
}

// True means the key has been used up, false lets the focused widget handle it. Keys not dealt
// with here go to the base form.
bool PARTITE::tastopremuto(QKeyEvent *e)
{
    // While a cell is open the focus is in its editor, a descendant of the grid, so both cases
    // count as being in the grid.
    const bool nellaGriglia = QApplication::focusWidget() &&
                              (QApplication::focusWidget() == griglia_ || griglia_->isAncestorOf(QApplication::focusWidget()));
    const bool invio = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Shift+Tab can arrive as Backtab or as Tab with the modifier, so both are recognised.
    const bool indietro = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && e->modifiers() == Qt::ShiftModifier);
    if (nellaGriglia && indietro && (griglia_->rowCount() == 0 || (griglia_->currentRow() <= 0 && griglia_->currentColumn() <= GRUPPO))) {
        // Shift+Tab from the first cell goes back to the header: the grid is no trap.
        griglia_->confermaEditor();
        // The editor just closed may have held the focus; giving it to the grid first makes the
        // step back start from there.
        griglia_->setFocus(Qt::BacktabFocusReason);
        focusNextPrevChild(false);
        return true;
    }
    if (nellaGriglia && (e->key() == Qt::Key_Tab || invio) && e->modifiers() == Qt::NoModifier && !getreadonly()) {
        // Committed before the current cell is read, so the moves below start from a line that is
        // up to date.
        griglia_->confermaEditor();
        if (griglia_->currentColumn() == NATURA) {
            tabNatura();
            return true;
        }
        if (invio) {
            const int r = griglia_->currentRow(), c = griglia_->currentColumn();
            // Enter goes one cell to the right and jumps over the description, which cannot be
            // typed: from SOTTO (2) the next would be DESCR (3), so it lands on CODIVA (4). NATURA
            // has been handled above, so c + 1 stays within the columns.
            if (r >= 0)
                griglia_->setCurrentCell(r, c + 1 == DESCR ? CODIVA : c + 1);
            return true;
        }
        // A plain Tab is left to the grid, which moves on by itself now that the editor is closed.
        return false;
    }
    // Outside the grid Enter in a text box works like Tab, which also makes the box being left
    // report its value.
    if (!nellaGriglia && invio && qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        focusNextChild();
        return true;
    }
    return form_base_tabs::tastopremuto(e);
}

} // namespace tavrin
