/*
 * Lets the user pick an entry type, shows its lines and opens a journal entry built from them and
 * from the data typed below. Init(), the ordering and the two searches fill Grid1 through
 * mostra(), which keeps tipi_ in step with the rows. A change of current row calls carica(), which
 * puts the full type in caricata_ and its lines in Grid2. annota() gathers caricata_ and the boxes
 * into the parameters for the entry form. Printing reads its own list from the chosen order and
 * ignores a search.
 */
#include "journal/ui/partcau.h"
#include "journal/ui/apripartita.h"
#include "journal/ui/extracom.h"
#include "journal/ui/grigliecausali.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/totalericerca.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace tavrin {

namespace {


// The object name equals the member's name, so the box can be found by it from outside.
textedit_base *casella(QWidget *padre, const char *nome)
{
    auto *t = new textedit_base(padre);
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

textedit_base *casellaData(QWidget *padre, const char *nome)
{
    textedit_base *t = casella(padre, nome);
    t->impostaTipo(textedit_base::Tipo::Data);
    t->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
    t->setMaximumWidth(110);
    return t;
}

} // namespace

PARTCAU::PARTCAU(QWidget *parent)
    : finestra_base(true, parent), Ordina(new combo_base(this)), TestoCerca(casella(this, "TestoCerca")),
      Descrizione(new butt_base(QStringLiteral("Descrizione"), this)), Num(new butt_base(QStringLiteral("Num."), this)),
      Trovate(new label_base(this)), Grid1(grigliaCausali(this, "Grid1", titoliTipiCausale(), true)),
      Grid2(grigliaCausali(this, "Grid2",
                           titoliRigheCausale(),
                           true)),
      NumCausale(new label_base(QStringLiteral(".."), this)), datareg(casellaData(this, "datareg")),
      importo(casella(this, "importo")), valuta(new combo_base(this)), numdoc(casella(this, "numdoc")),
      datadoc(casellaData(this, "datadoc")), codanag(casella(this, "codanag")),
      Annota(new butt_base(QStringLiteral("Annota la scrittura"), this)), Chiudi(new butt_base(QStringLiteral("Chiudi"), this)),
      Stampa(new butt_base(QStringLiteral("Stampa elenco causali"), this))
{
    setObjectName(QStringLiteral("PARTCAU"));
    setWindowTitle(QStringLiteral("Prima Nota basata sugli automatismi contabili"));
    Ordina->setObjectName(QStringLiteral("Ordina"));
    Ordina->addItems({QStringLiteral("Alfabetico"), QStringLiteral("Numerico"), QStringLiteral("Operazione")});
    Descrizione->setObjectName(QStringLiteral("Descrizione"));
    Num->setObjectName(QStringLiteral("Num"));
    Trovate->setObjectName(QStringLiteral("Trovate"));
    NumCausale->setObjectName(QStringLiteral("Causale"));
    valuta->setObjectName(QStringLiteral("valuta"));
    Annota->setObjectName(QStringLiteral("Annota"));
    Chiudi->setObjectName(QStringLiteral("Chiudi"));
    Stampa->setObjectName(QStringLiteral("Stampa"));
    // In a dialog, Enter pressed in a text box triggers an auto-default button; switching this off
    // keeps Enter from running a search or writing the entry.
    for (butt_base *b : {Descrizione, Num, Annota, Chiudi, Stampa})
        b->setAutoDefault(false);
    numdoc->impostaLarghezzaCampo(14);
    numdoc->setMaximumWidth(140);
    codanag->impostaTipo(textedit_base::Tipo::Numero);
    codanag->setAlignment(Qt::AlignRight);
    codanag->setMaximumWidth(80);
    importo->setMaximumWidth(140);

    Grid1->setColumnWidth(0, 50);
    for (int c : {2, 3, 5})
        Grid1->setColumnWidth(c, 36);
    Grid1->setColumnWidth(4, 50);
    // The description takes the width left over by the other columns, which are fixed above.
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid2->setColumnWidth(0, 80);
    for (int c : {2, 3, 5, 6})
        Grid2->setColumnWidth(c, 44);
    Grid2->setColumnWidth(4, 150);
    Grid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto etichetta = [this](const QString &t) { return new label_base(t, this); };
    auto *cerca = new QHBoxLayout;
    cerca->addWidget(etichetta(QStringLiteral("Ordina per:")));
    cerca->addWidget(Ordina);
    cerca->addSpacing(16);
    cerca->addWidget(etichetta(QStringLiteral("CERCA per:")));
    cerca->addWidget(TestoCerca, 1);
    cerca->addWidget(etichetta(QStringLiteral("1)")));
    cerca->addWidget(Descrizione);
    cerca->addWidget(etichetta(QStringLiteral("2)")));
    cerca->addWidget(Num);
    auto *conta = new QHBoxLayout;
    conta->addWidget(etichetta(QStringLiteral("Trovate N.")));
    conta->addWidget(Trovate);
    conta->addStretch();
    conta->addWidget(etichetta(QStringLiteral("Causale N. :")));
    conta->addWidget(NumCausale);

    auto *dati = new QGroupBox(QStringLiteral("  Dati della scrittura da emettere "), this);
    auto *g = new QGridLayout(dati);
    g->addWidget(etichetta(QStringLiteral("Data Registrazione:")), 0, 0);
    g->addWidget(datareg, 0, 1);
    g->addWidget(etichetta(QStringLiteral("Importo:")), 0, 2);
    g->addWidget(importo, 0, 3);
    g->addWidget(etichetta(QStringLiteral("Valuta documento:")), 0, 4);
    g->addWidget(valuta, 0, 5);
    g->addWidget(etichetta(QStringLiteral("Numero Documento:")), 1, 0);
    g->addWidget(numdoc, 1, 1);
    g->addWidget(etichetta(QStringLiteral("Data Documento:")), 1, 2);
    g->addWidget(datadoc, 1, 3);
    g->addWidget(etichetta(QStringLiteral("Ev. Codice Anag.")), 1, 4);
    g->addWidget(codanag, 1, 5);
    g->setColumnStretch(6, 1);

    auto *comandi = new QHBoxLayout;
    comandi->addWidget(Stampa);
    comandi->addStretch();
    comandi->addWidget(Annota);
    comandi->addWidget(Chiudi);

    auto *v = new QVBoxLayout(this);
    v->addLayout(cerca);
    v->addLayout(conta);
    v->addWidget(Grid1, 3);
    v->addWidget(Grid2, 2);
    v->addWidget(dati);
    v->addLayout(comandi);
    resize(800, 640);

    // activated answers the user's choice alone, so the setCurrentIndex(0) in Init() does not read
    // the list a second time.
    connect(Ordina, &QComboBox::activated, this, [this] { ordina(); });
    connect(Descrizione, &QPushButton::clicked, this, &PARTCAU::cercaDescrizione);
    connect(Num, &QPushButton::clicked, this, &PARTCAU::cercaNumero);
    connect(Annota, &QPushButton::clicked, this, &PARTCAU::annota);
    connect(Chiudi, &QPushButton::clicked, this, [this] { close(); });
    connect(Stampa, &QPushButton::clicked, this, &PARTCAU::stampa);
    // The lines shown, and those the entry is built from, are always the current row's type,
    // whether the row was reached by a click or with the keyboard.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int r) { carica(r); });
    // A click on the first five columns leads straight on to the registration date; one on the
    // last column leaves the focus in the list.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int, int c) {
        if (c <= 4)
            datareg->setFocus();
    });
    connect(datareg, &QLineEdit::editingFinished, this, &PARTCAU::lasciaDataRegistrazione);
    // The amount is read before the box changes currency and put back afterwards, so the box shows
    // it in the new currency's format. No exchange rate is applied: 100 stays 100.
    connect(valuta, &QComboBox::currentIndexChanged, this, [this] {
        const int id = valuta->currentData().toInt();
        const double a = importo->importo();
        importo->setvaluta(valutaOEuro(id));
        importo->impostaImporto(a);
    });
}

bool PARTCAU::Init()
{
    if (!finestra_base::Init())
        return false;
    // The currencies by id; the document currency starts as the year's (lire or euro).
    const int anno = valutaAnnoCorrente();
    {
        // Filling the list would emit currentIndexChanged for the first item added and run the
        // handler on a half-built list. The amount box gets its currency explicitly further down
        // instead.
        const QSignalBlocker blocco(valuta);
        valuta->clear();
        for (const auto &riga : arrayvaluta) {
            const int id = riga.value(3).toInt();
            // Rows without a positive id are left out, so a list index is not a row of arrayvaluta
            // here; the id travels as item data.
            if (id > 0)
                valuta->addItem(riga.value(0).toString().trimmed(), id);
        }
        // If the currency is missing, findData() gives -1: nothing is chosen and the id later
        // reads as 0.
        const int posizione = valuta->findData(anno == VALUTA_LIRA ? VALUTA_LIRA : VALUTA_EURO);
        valuta->setCurrentIndex(posizione);
    }
    importo->setvaluta(anno);
    importo->impostaImporto(0);
    Ordina->setCurrentIndex(0);
    numdoc->clear();
    datadoc->clear();
    // Stays disabled until a type has been loaded; meanwhile annota() passes 0 as the code.
    codanag->setEnabled(false);
    mostra(elencoCausali(OrdineCausali::Alfabetico), true);
    // Taken after mostra(), which leaves tipi_ empty on a failed read. The count is then 0 and
    // stampa() stops at its message.
    caricateAllaScelta_ = int(tipi_.size());
    datareg->setText(formatoData(lastdatareg));
    datareg->setFocus();
    return true;
}

// The list counts from 0 and the enumeration from 1, so "Alfabetico" at index 0 becomes 1. The
// items added in the constructor must keep the order of the enumeration.
OrdineCausali PARTCAU::ordine() const { return OrdineCausali(Ordina->currentIndex() + 1); }

// Reads the full list again in the new order, which also ends a search. The registration date
// returns to lastdatareg and the document date is emptied, while amount and document number stay.
void PARTCAU::ordina()
{
    mostra(elencoCausali(ordine()), true);
    caricateAllaScelta_ = int(tipi_.size());
    datareg->setText(formatoData(lastdatareg));
    datadoc->clear();
}

// caricateAllaScelta_ is left alone, so a search without results does not prevent printing.
void PARTCAU::cercaDescrizione() { mostra(cercaCausaliPerDescrizione(TestoCerca->text()), true); }

void PARTCAU::cercaNumero()
{
    // The number the text begins with; a value that no type can carry finds nothing.
    const double n = valoreNumerico(TestoCerca->text());
    // Text without a positive number leaves the list as it is, with no message.
    if (n <= 0)
        return;
    // Both tests protect the conversion to int below: 12.5 would be cut to 12 and find a type
    // nobody asked for, and 3000000000 does not fit in an int. Either shows an empty list with the
    // usual message.
    if (n != std::floor(n) || n > std::numeric_limits<int>::max()) {
        mostra(QList<TipoCausale>(), true);
        return;
    }
    mostra(cercaCausalePerNumero(int(n)), true);
}

// An absent value means that the read failed, an empty list that nothing was found; they get
// different messages. Grid and tipi_ are emptied before either check, so they agree on each way
// out.
void PARTCAU::mostra(const std::optional<QList<TipoCausale>> &tipi, bool conMessaggio)
{
    // Changing the rows moves the current cell; without the blocker carica() would run while the
    // grid and tipi_ are out of step.
    const QSignalBlocker blocco(Grid1);
    Grid1->setRowCount(0);
    tipi_.clear();
    Trovate->setText(QStringLiteral("0"));
    if (!tipi) {
        IOErr();
        return;
    }
    if (tipi->isEmpty()) {
        if (conMessaggio)
            FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    tipi_ = *tipi;
    Grid1->setRowCount(int(tipi_.size()));
    for (int i = 0; i < tipi_.size(); ++i) {
        const TipoCausale &t = tipi_.at(i);
        auto *num = new QTableWidgetItem(QString::number(t.numcau));
        num->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setItem(i, 0, num);
        Grid1->setItem(i, 1, new QTableWidgetItem(t.causale));
        Grid1->setItem(i, 2, spuntaCausali(t.tipomov, false));
        Grid1->setItem(i, 3, new QTableWidgetItem(t.settore));
        Grid1->setItem(i, 4, new QTableWidgetItem(QString::number(t.codclifo)));
        Grid1->setItem(i, 5, spuntaCausali(t.generica, false));
    }
    Trovate->setText(QString::number(tipi_.size()));
    // Leaves no current row, so that the next click, even on the first row, counts as a change and
    // loads the type.
    Grid1->setCurrentCell(-1, -1);
}

// Gives 0 for a row outside the list, including the -1 of a grid without a current row.
int PARTCAU::numcauRiga(int riga) const { return riga >= 0 && riga < tipi_.size() ? tipi_.at(riga).numcau : 0; }

// Loads the full type behind a row of tipi_. A row outside the list, such as -1, changes nothing.
void PARTCAU::carica(int riga)
{
    if (riga < 0 || riga >= tipi_.size())
        return;
    const TipoCausale &t = tipi_.at(riga);
    const std::optional<tavrin::Causale> c = caricaCausale(t);
    Grid2->setRowCount(0);
    if (!c) {
        // After a failed read the previous type must not remain, or annota() would receive lines
        // that do not belong to the current row.
        caricata_.reset();
        NumCausale->setText(QStringLiteral(".."));
        IOErr();
        return;
    }
    caricata_ = c;
    NumCausale->setText(QString::number(t.numcau));
    codanag->setEnabled(true);
    // For the sectors that copiaDataDocumento() accepts, the document date takes the registration
    // date's text, replacing what was there.
    if (copiaDataDocumento(t.settore))
        datadoc->setText(datareg->text());
    Grid2->setRowCount(int(c->righe.size()));
    for (int i = 0; i < c->righe.size(); ++i) {
        const CausaleRiga &r = c->righe.at(i);
        // The cells follow the order of the headings from titoliRigheCausale(); the two must
        // change together.
        const QStringList celle = {contoPuntato(r.subconto), r.descr, r.codice, r.dareavere,
                                   r.formula, r.cnatura, r.mostracont};
        for (int col = 0; col < celle.size(); ++col)
            Grid2->setItem(i, col, new QTableWidgetItem(celle.at(col)));
    }
}

// Runs on Enter or when the box is left. An empty or unreadable date skips the year check, but its
// text is still copied to the document date where the loaded type asks for it.
void PARTCAU::lasciaDataRegistrazione()
{
    const QDate d = leggiData(datareg->text());
    if (d.isValid())
        CntlAnnoData(d, 1);
    if (caricata_ && copiaDataDocumento(caricata_->testata.settore))
        datadoc->setText(datareg->text());
}

void PARTCAU::annota()
{
    // If datareg still has the focus, losing it emits editingFinished, and
    // lasciaDataRegistrazione() can update the document date before the boxes are read.
    Grid1->setFocus();
    DatiScritturaCausale d;
    d.caricata = caricata_;
    // Passed beside the loaded type, because the list may have been refilled since: caricata_ then
    // still holds the earlier type while this number is 0.
    d.numcauCorrente = numcauRiga(Grid1->currentRow());
    d.datareg = leggiData(datareg->text());
    d.importo = importo->importo();
    d.valuta = valuta->currentData().toInt();
    d.numdoc = numdoc->text();
    d.datadoc = leggiData(datadoc->text());
    // Empty or non-numeric text also gives 0, the same value as a disabled box.
    d.codanag = codanag->isEnabled() ? codanag->text().trimmed().toInt() : 0;
    const std::optional<ParametriApertura> a = parametriScritturaCausale(d, &chiedicambio);
    // Without parameters no form opens, and the boxes keep what was typed so that it can be
    // corrected.
    if (!a)
        return;
    apriFormPartita(*a);
    // Ready for the next entry: the date, the list and the type stay.
    importo->impostaImporto(0);
    numdoc->clear();
    datadoc->clear();
    Grid1->setFocus();
}

void PARTCAU::stampa()
{
    // The count dates from the last full reading by Init() or ordina(), not from the rows a search
    // left in view.
    if (caricateAllaScelta_ == 0) {
        FaMyAlert(QStringLiteral("Nulla da stampare."));
        return;
    }
    if (!oreportenv)
        return;
    // A fresh read in the chosen order; the result stays owned here until the print call has
    // returned.
    const std::unique_ptr<Risultato> elenco = elencoCausaliDaStampare(ordine());
    if (!elenco) {
        IOErr();
        return;
    }
    oreportenv->reset();
    // Set after reset(), which prepares the shared report object for a new report.
    oreportenv->titoloreport = titoloElencoCausali(ordine());
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("PRNCAU*"), QStringLiteral("PRNCAU"));
    // A number below 1 means no report was chosen, and nothing is printed.
    if (oreportenv->param_reportnum < 1)
        return;
    oreportenv->stampapredefinita(*elenco);
}

} // namespace tavrin
