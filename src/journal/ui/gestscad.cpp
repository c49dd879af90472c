/*
 * Searches, edits, prints and deletes payment due items on a form of three pages: list, criteria
 * and card. A search fills risultato_, which the grid's model shows and which opening, deletion
 * and printing read back; the card works on scheda_, into which the boxes write as the user types.
 * data_da and data_a carry the period from the preset or the criteria page into each search.
 * criteri, creascadenze and apriscadenza ask through perdimodifiche before ripristinascheda
 * discards unsaved changes. A save sets scritto, which makes elenco search again on the way back
 * to the list.
 */
#include "journal/ui/gestscad.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"
#include "journal/ui/modelloscadenze.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace tavrin {

namespace {

const char *const legendaCodici[] = {"Codici scadenza:", "1  :  Scadenza fissa mensile", "2 :  Scadenza fissa annuale",
                                     "20 - 90:  codici liberi per ricerche", "--------- Ambito partite:"};

// Names the labels by appending a counter from 1 to the prefix (legenda1, legenda2 and so on); the
// two pages pass different prefixes, which keeps these names distinct.
void legenda(QWidget *p, QVBoxLayout *l, const QString &prefisso, QList<const char *> righe)
{
    int n = 0;
    for (const char *r : righe)
        l->addWidget(etichetta(p, prefisso + QString::number(++n), QString::fromUtf8(r)));
}

// Narrows what numeroDocumento reads to int, the type in which the card's codelab, numpartita,
// giorno and mese are written.
int intero(const QString &testo) { return int(numeroDocumento(testo)); }

} // namespace

// Builds the widgets and copies the parameters; the first search, or the jump to the card, waits
// for Init.
GESTSCAD::GESTSCAD(const ParametriScadenzario &parametri, QWidget *parent)
    : form_base_tabs(false, parent), llmodal_(parametri.llmodal), partita_(parametri.partita), codice_(parametri.codice),
      causale_(parametri.causale)
{
    setObjectName(QStringLiteral("GESTSCAD"));
    setWindowTitle(QStringLiteral("Gestione dello scadenzario"));
    L1->setText(QStringLiteral("Scadenze"));
    L2->hide();
    // Two commands of the base form get new roles here. Only the caption changes, not the lookup
    // name, so abilita("Successivo") governs Cerca and abilita("Precedente") governs Apri
    // scadenza.
    comando(QStringLiteral("Successivo"))->setcaption(QStringLiteral("Cerca"));
    comando(QStringLiteral("Precedente"))->setcaption(QStringLiteral("Apri scadenza"));
    comando(QStringLiteral("Successivo"))->impostaClic([this] { cerca(); });
    comando(QStringLiteral("Precedente"))->impostaClic([this] { apriscadenza(); });
    comando(QStringLiteral("Elimina"))->impostaClic([this] { eliminaspuntate(); });
    comando(QStringLiteral("Chiudi"))->impostaClic([this] { chiudiscadenzario(); });

    // The order matters: pagina, paginacorrente and mostrapagina count from 1, with 1 the list, 2
    // the criteria and 3 the card.
    impostapagine(3);
    aggiungicomandopagina(QStringLiteral("Elenco"), [this] { return elenco(); });
    aggiungicomandopagina(QStringLiteral("Criteri di Ricerca"), [this] { return criteri(); });
    aggiungicomandopagina(QStringLiteral("Crea scadenze"), [this] { return creascadenze(); });

    // The period and the count, beside the page commands.
    auto *colonna = qobject_cast<QVBoxLayout *>(S4->layout());
    anno_ = etichetta(S4, QStringLiteral("Eserc"), QStringLiteral("Eserc."));
    L5 = etichetta(S4, QStringLiteral("L5"), QStringLiteral("."));
    L5->setWordWrap(true);
    auto *conta = new QHBoxLayout;
    conta->addWidget(etichetta(S4, QStringLiteral("lbl_L7"), QStringLiteral("N°:")));
    L7 = etichetta(S4, QStringLiteral("L7"), QStringLiteral("."));
    conta->addWidget(L7, 1);
    colonna->insertWidget(0, anno_);
    // count() - 1 is evaluated anew for each insertion, so L5 and then the count row land just
    // before the column's last item, which stays at the bottom.
    colonna->insertWidget(colonna->count() - 1, L5);
    colonna->insertLayout(colonna->count() - 1, conta);

    costruiscielenco(pagina(1));
    costruiscicriteri(pagina(2));
    costruiscischeda(pagina(3));
}

GESTSCAD::~GESTSCAD() = default;

void GESTSCAD::done(int r)
{
    // The base runs first because the outcome is read from isVisible: a form still shown
    // afterwards keeps its lock. Resetting an empty blocco_ does nothing.
    form_base_tabs::done(r);
    // Closed: the function-key lock taken at opening goes back.
    if (!isVisible()) {
        blocco_.reset();
        ctrltastifunz = false;
    }
}

void GESTSCAD::costruiscielenco(QWidget *p)
{
    griglia_ = new QTableView(p);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    modello_ = new ModelloScadenze(griglia_);
    griglia_->setModel(modello_);
    // Whole single rows are selected, so the current index's row is enough for apriscadenza to
    // find the item.
    griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell opens an editor. A checkable cell can still be toggled, since Qt offers the click to
    // the delegate before it looks at the triggers.
    griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia_->verticalHeader()->hide();
    adattacolonne();
    griglia_->setMinimumSize(520, 260);
    auto *l = new QVBoxLayout(p);
    l->addWidget(griglia_, 1);
    l->addWidget(etichetta(p, QStringLiteral("aiutoelim1"),
                           QStringLiteral("( * )  Il comando Elimina toglie dall'archivio tutte le")));
    l->addWidget(etichetta(p, QStringLiteral("aiutoelim2"), QStringLiteral("scadenze trovate con la casella accesa")));
}

void GESTSCAD::costruiscicriteri(QWidget *p)
{
    auto *g = new QGridLayout;
    g->addWidget(etichetta(p, QStringLiteral("titolo"), QStringLiteral("  Criteri di ricerca ")), 0, 0, 1, 2);
    dal_ = casella(p, QStringLiteral("TE1"));
    al_ = casella(p, QStringLiteral("TE2"));
    for (textedit_base *t : {dal_, al_}) {
        t->impostaTipo(textedit_base::Tipo::Data);
        t->setMaxLength(10);
        // textEdited is emitted for typing but not for setText. mostraperiodo relies on this:
        // otherwise filling the first box would read the old text of the second back into data_a
        // before it could be shown.
        connect(t, &QLineEdit::textEdited, this, [this] { leggiperiodo(); });
    }
    mese_ = new combo_base(p);
    mese_->setObjectName(QStringLiteral("CB1"));
    // The empty first entry makes the index equal the month number, 1 for the first month; 0 means
    // no choice and the handler ignores it. The quarters below work the same way.
    mese_->addItem(QString());
    mese_->addItems(arraymesi);
    trimestre_ = new combo_base(p);
    trimestre_->setObjectName(QStringLiteral("CB2"));
    trimestre_->addItem(QString());
    trimestre_->addItems(arraytrimestri);
    anno2_ = spunta(p, QStringLiteral("CK1"), QStringLiteral("Anno"));
    codice2_ = casella(p, QStringLiteral("TE3"), 3);
    descr2_ = casella(p, QStringLiteral("TE4"));
    limitaColonna(descr2_, QStringLiteral("scadenze"), QStringLiteral("descrscad"));
    importo2_ = casella(p, QStringLiteral("TE5"));
    partita2_ = casella(p, QStringLiteral("TE6"), 9);
    // activated also comes when the user picks the entry already shown, so choosing the same month
    // again restores its dates after they were edited by hand.
    connect(mese_, &QComboBox::activated, this, [this](int n) {
        if (n < 1)
            return;
        datemesi(n, data_da, data_a);
        mostraperiodo();
    });
    connect(trimestre_, &QComboBox::activated, this, [this](int n) {
        if (n < 1)
            return;
        datetrimestri(n, data_da, data_a);
        mostraperiodo();
    });
    // Ticked, the period becomes the whole financial year of odatigen; unticked, or without
    // odatigen, both dates become null. clicked is not emitted by setChecked, so Init can clear
    // the box without losing the preset period.
    connect(anno2_, &QCheckBox::clicked, this, [this](bool si) {
        interoanno = si ? 1 : 0;
        data_da = si && odatigen ? odatigen->esercinit : QDate();
        data_a = si && odatigen ? odatigen->esercend : QDate();
        mostraperiodo();
    });
    for (auto [t, larghezza] : {std::pair<QWidget *, int>{dal_, 100}, {al_, 100}, {mese_, 140}, {trimestre_, 140},
                                {codice2_, 70}, {descr2_, 200}, {importo2_, 130}, {partita2_, 90}})
        t->setMaximumWidth(larghezza);
    // The search reads the box itself; importomask is a public copy, refreshed when editing ends.
    connect(importo2_, &QLineEdit::editingFinished, this, [this] { importomask = importo2_->importo(); });
    const struct {
        const char *etichetta;
        QWidget *controllo;
    } righe[] = {{"Dal:", dal_},       {"Al:", al_},          {"Mese:", mese_},         {"Trimestre:", trimestre_},
                 {"", anno2_},         {"Codice:", codice2_}, {"Descrizione:", descr2_}, {"Importo:", importo2_},
                 {"N. Partita:", partita2_}};
    // Row 0 holds the title, so the rows start at 1. The tick box carries its own caption, hence
    // its empty label string, which adds no label.
    int r = 1;
    for (const auto &riga : righe) {
        if (*riga.etichetta)
            g->addWidget(etichetta(p, QStringLiteral("lbl_") + riga.controllo->objectName(), QString::fromUtf8(riga.etichetta)), r, 0);
        g->addWidget(riga.controllo, r++, 1);
    }
    g->addWidget(etichetta(p, QStringLiteral("suggerimento"), QStringLiteral("Per una ricerca generale indicare solo il periodo")),
                 r++, 0, 1, 2);
    g->setColumnStretch(2, 1);
    auto *leg = new QVBoxLayout;
    leg->setSpacing(2);
    legenda(p, leg, QStringLiteral("legenda"),
            {legendaCodici[0], legendaCodici[1], legendaCodici[2], legendaCodici[3], legendaCodici[4],
             "101:  Movimenti e Acquisti  - 111: Pagamento con RIBA", "102:  Vendite  -  112: Riscossione con RIBA"});
    auto *l = new QVBoxLayout(p);
    l->addLayout(g);
    l->addSpacing(8);
    l->addLayout(leg);
    l->addStretch(1);
}

void GESTSCAD::costruiscischeda(QWidget *p)
{
    // Options are numbered from 1, and that number is the kind of item: abilitacampi opens the
    // boxes by it and tipoScheda casts it to TipoScadenza.
    tipo_ = new optgroup_base(p);
    tipo_->setObjectName(QStringLiteral("OG1"));
    tipo_->opzione(1)->setText(QStringLiteral("Normale una tantum"));
    tipo_->opzione(2)->setText(QStringLiteral("Fissa Mensile"));
    tipo_->aggiungiopzione(QStringLiteral("Fissa periodica"));
    for (int n : {1, 2, 3})
        connect(tipo_->opzione(n), &QRadioButton::clicked, this, [this, n] { sceglitipo(n); });
    // TE1 to TE6 also name boxes of the criteria page. The code reaches both sets through member
    // pointers; a findChild on the form by one of these names would be ambiguous.
    descr3_ = casella(p, QStringLiteral("TE1"));
    limitaColonna(descr3_, QStringLiteral("scadenze"), QStringLiteral("descrscad"));
    data3_ = casella(p, QStringLiteral("TE2"));
    data3_->impostaTipo(textedit_base::Tipo::Data);
    data3_->setMaxLength(10);
    codice3_ = casella(p, QStringLiteral("TE3"), 3);
    partita3_ = casella(p, QStringLiteral("TE4"), 9);
    giorno3_ = casella(p, QStringLiteral("TE5"), 2);
    mese3_ = casella(p, QStringLiteral("TE6"), 2);
    importo3_ = casella(p, QStringLiteral("TE13"));
    // Every box writes what is typed into the card at once.
    const auto lega = [this](textedit_base *t) {
        // Writing on each keystroke lets scheda_.cambiata notice an entry still in progress; the
        // second connection writes the value again as it stands when the box is left.
        connect(t, &QLineEdit::textEdited, this, [this, t] { scrivicontrollo(t); });
        connect(t, &QLineEdit::editingFinished, this, [this, t] { scrivicontrollo(t); });
    };
    for (textedit_base *t : {descr3_, data3_, codice3_, partita3_, giorno3_, mese3_, importo3_})
        lega(t);
    nuova_ = bottone(p, QStringLiteral("C1"), QStringLiteral("&Nuova scadenza"));
    connect(nuova_, &QPushButton::clicked, this, [this] { nuovascadenza(); });
    stato_ = etichetta(p, QStringLiteral("L1"), QString());
    for (auto [t, larghezza] : {std::pair<QWidget *, int>{descr3_, 200}, {data3_, 100}, {codice3_, 70}, {partita3_, 90},
                                {giorno3_, 50}, {mese3_, 50}, {importo3_, 130}})
        t->setMaximumWidth(larghezza);

    auto *g = new QGridLayout;
    int r = 0;
    g->addWidget(etichetta(p, QStringLiteral("lbl_OG1"), QStringLiteral("Tipo scadenza:")), r, 0);
    g->addWidget(tipo_, r++, 1, 1, 3);
    const struct {
        const char *etichetta;
        textedit_base *casella;
    } righe[] = {{"Descrizione:", descr3_}, {"Data:", data3_}, {"Codice:", codice3_},
                 {"Ev. Riferimento a un N. di partita:", partita3_}};
    for (const auto &riga : righe) {
        label_base *e = etichetta(p, QStringLiteral("lbl_") + riga.casella->objectName(), QString::fromUtf8(riga.etichetta));
        e->setWordWrap(true);
        e->setMaximumWidth(150);
        g->addWidget(e, r, 0);
        g->addWidget(riga.casella, r++, 1, 1, 3);
    }
    g->addWidget(etichetta(p, QStringLiteral("lbl_fisse"), QStringLiteral("----- Datazione scadenze fisse -----")), r++, 0, 1, 4);
    g->addWidget(etichetta(p, QStringLiteral("lbl_periodica"), QStringLiteral("(della scadenza periodica)")), r++, 0, 1, 4);
    g->addWidget(etichetta(p, QStringLiteral("lbl_TE5"), QStringLiteral("Giorno:")), r, 0);
    g->addWidget(giorno3_, r, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_TE6"), QStringLiteral("N° Mese:")), r, 2);
    g->addWidget(mese3_, r++, 3);
    g->addWidget(etichetta(p, QStringLiteral("lbl_mensile"), QStringLiteral("Scadenza fissa mensile : indicare solo il giorno.")),
                 r++, 0, 1, 4);
    g->addWidget(etichetta(p, QStringLiteral("lbl_annuale"), QStringLiteral("Scadenza fissa annuale: indicare giorno e mese.")),
                 r++, 0, 1, 4);
    g->addWidget(etichetta(p, QStringLiteral("lbl_TE13"), QStringLiteral("Ev. somma in scadenza:")), r, 0);
    g->addWidget(importo3_, r++, 1, 1, 3);
    auto *nuova = new QHBoxLayout;
    nuova->addWidget(nuova_);
    auto *aiuto = new QVBoxLayout;
    aiuto->addWidget(etichetta(p, QStringLiteral("aiutoC1a"), QStringLiteral("Predispone la scheda ad accettare")));
    aiuto->addWidget(etichetta(p, QStringLiteral("aiutoC1b"), QStringLiteral("nuovi dati per la registrazione.")));
    nuova->addLayout(aiuto);
    nuova->addStretch(1);
    g->addLayout(nuova, r++, 0, 1, 4);
    g->addWidget(stato_, r++, 0, 1, 4);
    // r is now the first unused row; giving it the stretch keeps the rows above together at the
    // top.
    g->setRowStretch(r, 1);
    auto *leg = new QVBoxLayout;
    legenda(p, leg, QStringLiteral("codici"),
            {legendaCodici[0], legendaCodici[1], legendaCodici[2], legendaCodici[3], legendaCodici[4],
             "101:  movimenti e acquisti", "102:  vendite", "111:  Pagamenti con RIBA", "112:  Riscossioni con RIBA"});
    leg->addStretch(1);
    auto *l = new QHBoxLayout(p);
    l->addLayout(g, 1);
    l->addLayout(leg);
}

// Prepares the form for use. Without a partita it searches the preset period and shows the list;
// with one it clicks the card's page command, so that creascadenze starts an item for that
// partita. It answers false when the base or the card cannot start.
bool GESTSCAD::Init()
{
    if (!form_base_tabs::Init() || !scheda_.valida())
        return false;
    // These flags must be set before the click on LC3 below: creascadenze reads dapartita to fill
    // the card and refuses to run while apriscadsw is true.
    dapartita = partita_ > 0;
    apriscadsw = false;
    scritto = false;
    const int valuta = odatigen ? odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt() : 0;
    // Without odatigen the code passed on is 0. The grid's model receives the same valuta_ at each
    // search, so list and amount boxes agree on the currency.
    valuta_ = valutaOEuro(valuta);
    importo2_->setvaluta(valuta_);
    importo3_->setvaluta(valuta_);
    abilita("Registra", false);
    abilita("Successivo", false);
    const int anno = odatigen ? odatigen->esercur : 0;
    anno_->setText(anno > 0 ? QStringLiteral("Eserc. %1").arg(anno) : QStringLiteral("Eserc."));
    interoanno = 0;
    if (partita_ <= 0) {
        // Reads a setting as a number; without odatigen, or when the value is no number, it counts
        // as 0.
        const auto imp = [](const char *campo) { return odatigen ? odatigen->impostazione(QString::fromLatin1(campo)).toInt() : 0; };
        const PeriodoScadenze p = periodopreimpostato(imp("scadricerc"), imp("scadgprima"), imp("scadgdopo"), giorno());
        data_da = p.da;
        data_a = p.a;
        L5->setText(p.etichetta);
        tipo_->impostavalore(1);
        anno2_->setChecked(false);
        // The opening search leaves the criteria boxes out and uses only the preset period and the
        // settings.
        cercascadenze(false);
        L7->setText(QString::number(lntrovate));
        abilita("Precedente", lntrovate > 0);
    } else {
        partita3_->setText(QString::number(partita_));
        descr3_->setText(causale_);
        codice3_->setText(QString::number(codice_));
        findChild<label_cmd *>(QStringLiteral("LC3"))->clic();
    }
    // The lock is taken only when nobody holds it, so a holder that was there before keeps its
    // own; ctrltastifunz records that this form has one to give back.
    if (llmodal_ && !bloccotastifunz) {
        blocco_ = std::make_unique<BloccoTastiFunzione>();
        ctrltastifunz = true;
    }
    return true;
}

void GESTSCAD::adattacolonne()
{
    QHeaderView *h = griglia_->horizontalHeader();
    h->setStretchLastSection(false);
    // 0 marks the column that stretches. The other five ask for 90 + 80 + 60 + 110 + 50 = 390
    // pixels, so at the grid's minimum width of 520 about 130 are left for the description. The
    // loop bound must follow the number of entries.
    const int larghezze[] = {90, 0, 80, 60, 110, 50};
    for (int i = 0; i < 6; ++i) {
        if (larghezze[i] == 0) {
            h->setSectionResizeMode(i, QHeaderView::Stretch);
        } else {
            h->setSectionResizeMode(i, QHeaderView::Interactive);
            h->resizeSection(i, larghezze[i]);
        }
    }
}

// Pages count from 1 and the widget's index from 0, so index 2 is page 3; mostrapagina is the
// inverse.
int GESTSCAD::paginacorrente() const { return Pageframe1->currentIndex() + 1; }

void GESTSCAD::mostrapagina(int n) { Pageframe1->setCurrentIndex(n - 1); }

void GESTSCAD::abilita(const char *nome, bool si) { comando(QString::fromLatin1(nome))->setEnabled(si); }

// Only asks, and only when the card has changed; dropping the changes is left to ripristinascheda,
// which the callers run after a true answer.
bool GESTSCAD::perdimodifiche() { return !scheda_.cambiata() || SeiSicuro(msg(QStringLiteral("msg_perdimodifiche"))); }

void GESTSCAD::ripristinascheda()
{
    scheda_.ripristina();
    modificato = false;
    // Without this the boxes would go on showing the values just dropped from the card.
    impostacontrolli();
}

void GESTSCAD::impostastato(const QString &testo) { stato_->setText(testo); }

void GESTSCAD::mostraperiodo()
{
    dal_->setText(formatoData(data_da));
    al_->setText(formatoData(data_a));
}

void GESTSCAD::leggiperiodo()
{
    data_da = leggiData(dal_->text());
    data_a = leggiData(al_->text());
}

int GESTSCAD::cercascadenze(bool llcerca)
{
    lntrovate = 0;
    // The model is detached before risultato_ is destroyed, so that it cannot be left with a
    // pointer to a freed result.
    modello_->impostaRisultato(nullptr, valuta_);
    risultato_.reset();
    CriteriScadenze c;
    c.llcerca = llcerca;
    // A filtered search takes its limits from the criteria boxes, the other one from two settings;
    // the fields of the branch not taken keep their defaults.
    if (llcerca) {
        c.codice = codice2_->text();
        c.descrizione = descr2_->text();
        c.importo = importo2_->importo();
        c.numpartita = partita2_->text();
    } else if (odatigen) {
        c.optnum4 = odatigen->impostazione(QStringLiteral("optnum4")).toInt();
        c.optnum5 = odatigen->impostazione(QStringLiteral("optnum5")).toInt();
    }
    // The qualifier is needed: inside the class the bare name finds this method, which hides the
    // engine's function. A null result means failure and is reported; the number found comes back
    // in lntrovate.
    auto r = tavrin::cercascadenze(data_da, data_a, c, lntrovate, giorno());
    if (!r) {
        IOErr();
        return 0;
    }
    // An empty result returns before the page changes, so a search from the criteria page leaves
    // the user there to adjust the criteria, with an empty grid and risultato_ null.
    if (r->righeMemorizzate() == 0)
        return 0;
    risultato_ = std::move(r);
    modello_->impostaRisultato(risultato_.get(), valuta_);
    // Each search that finds rows puts the columns back to their set widths, so widths dragged by
    // the user last until then.
    adattacolonne();
    if (lntrovate > 0)
        griglia_->selectRow(0);
    // The page is switched directly and its title set by hand. A click on LC1 would run elenco,
    // which calls this method before it clears scritto and so would search again and again.
    mostrapagina(1);
    Qualepag->setstringa(findChild<label_cmd *>(QStringLiteral("LC1"))->text());
    abilita("Stampa", true);
    abilita("Elimina", true);
    return lntrovate;
}

bool GESTSCAD::elenco()
{
    if (!scritto && !perdimodifiche())
        return false;
    ripristinascheda();
    mostrapagina(1);
    abilita("Precedente", false);
    abilita("Successivo", false);
    abilita("Registra", false);
    abilita("Elimina", true);
    nuova_->setEnabled(true);
    abilita("Precedente", true);
    // The list may be out of date after a save, so it is searched again over the period still in
    // data_da and data_a, without the criteria boxes. Clearing scritto lets later visits show the
    // list as it is.
    if (scritto) {
        cercascadenze(false);
        L7->setText(QString::number(lntrovate));
        scritto = false;
    }
    return true;
}

bool GESTSCAD::criteri()
{
    if (!perdimodifiche())
        return false;
    ripristinascheda();
    mostrapagina(2);
    for (const char *c : {"Registra", "Stampa", "Elimina", "Precedente"})
        abilita(c, false);
    abilita("Successivo", true);
    nuova_->setEnabled(true);
    // The boxes start from the period in force, whether preset at opening or left by the last
    // search.
    mostraperiodo();
    return true;
}

bool GESTSCAD::creascadenze()
{
    // Refused while the card is already shown, and also while an item opened from the list has not
    // been closed, since a new item would take its place.
    if (paginacorrente() == 3 || apriscadsw)
        return false;
    if (!perdimodifiche())
        return false;
    ripristinascheda();
    mostrapagina(3);
    for (const char *c : {"Elimina", "Precedente", "Successivo"})
        abilita(c, false);
    tipo_->impostavalore(1);
    abilitacampi(1);
    abilita("Registra", true);
    // The new item must exist before the values below are written to it, and ripristinascheda
    // above has already dropped the old one's changes.
    scheda_.nuova();
    nuova_->setEnabled(false);
    impostastato(QStringLiteral("Scheda pronta a ricevere una nuova scadenza"));
    // The partita's data go into the card rather than into the boxes, because impostacontrolli
    // refills the boxes from the card.
    if (dapartita) {
        scheda_.imposta(QStringLiteral("numpartita"), partita_);
        scheda_.imposta(QStringLiteral("descrscad"), causale_.trimmed());
        scheda_.imposta(QStringLiteral("codelab"), codice_);
    }
    impostacontrolli();
    return true;
}

// Kind 1 takes a date and a free code, kind 2 only a day, kind 3 a day and a month. For 2 and 3
// the code box is closed because sceglitipo sets the code.
void GESTSCAD::abilitacampi(int tipo)
{
    codice3_->setEnabled(tipo == 1);
    data3_->setEnabled(tipo == 1);
    giorno3_->setEnabled(tipo != 1);
    mese3_->setEnabled(tipo == 3);
}

void GESTSCAD::sceglitipo(int tipo)
{
    if (!scheda_.haVoce() || scheda_.valore(QStringLiteral("scad_id")).toInt() >= 1)
        return;  // a stored item keeps its code: the save refuses a kind that does not match it
    abilitacampi(tipo);
    // The kind fixes the code: 1 gives 0, 2 gives 1 and 3 gives 2. apriscadenza goes the other
    // way.
    scheda_.imposta(QStringLiteral("codelab"), tipo - 1);
    impostacontrolli();
}

// The cast checks nothing, so a group value below 1 is raised to 1, the one-off kind.
TipoScadenza GESTSCAD::tipoScheda() const { return static_cast<TipoScadenza>(std::max(1, tipo_->valore())); }

void GESTSCAD::nuovascadenza()
{
    // When chiudirecord answers false, the present item stays on the card and no new one is
    // started.
    if (!chiudirecord())
        return;
    scheda_.nuova();
    // Stays disabled while the new item is open; a successful save, or a move to the list or the
    // criteria, enables it again.
    nuova_->setEnabled(false);
    impostastato(QStringLiteral("Scheda pronta a ricevere una nuova scadenza"));
    impostacontrolli();
}

bool GESTSCAD::cursoresalva()
{
    // Away from the card there is nothing to save, and true lets the caller go on.
    if (paginacorrente() != 3)
        return true;
    QString rifiuto;
    const bool ok = scheda_.registra(tipoScheda(), giorno(), rifiuto);
    // The boxes are refilled before the outcome is tested, so they show the card as registra left
    // it, whether it saved or refused.
    impostacontrolli();
    if (!ok) {
        // A failure that brings no text in rifiuto still answers false, but shows no message here.
        if (!rifiuto.isEmpty())
            FaMyAlert(rifiuto);
        return false;
    }
    nuova_->setEnabled(true);
    impostastato(QString());
    scritto = true;
    return true;
}

void GESTSCAD::cursoreripristina() { scheda_.ripristina(); }

bool GESTSCAD::cursorenuovo() { return scheda_.nuova(); }

void GESTSCAD::impostacontrolli()
{
    // While this is set scrivicontrollo returns at once, so a signal raised by the filling cannot
    // write a box's text back into the card.
    riempiendo_ = true;
    const bool voce = scheda_.haVoce();
    const auto numero = [&](const char *campo) {
        // With an item, an empty number field shows as 0; without one the box stays blank.
        return voce ? QString::number(scheda_.valore(QString::fromLatin1(campo)).toLongLong()) : QString();
    };
    descr3_->setText(voce ? scheda_.valore(QStringLiteral("descrscad")).toString().trimmed() : QString());
    data3_->setText(voce ? formatoData(scheda_.valore(QStringLiteral("datascad")).toDate()) : QString());
    codice3_->setText(numero("codelab"));
    partita3_->setText(numero("numpartita"));
    giorno3_->setText(numero("giorno"));
    mese3_->setText(numero("mese"));
    if (voce)
        importo3_->impostaImporto(scheda_.valore(QStringLiteral("importo")).toDouble());
    else
        importo3_->clear();
    riempiendo_ = false;
}

void GESTSCAD::scrivicontrollo(QWidget *controllo)
{
    if (riempiendo_ || !scheda_.haVoce())
        return;
    // The box is recognised by its pointer, and a control outside this chain changes nothing. A
    // new box on the card needs a branch here as well as a line in impostacontrolli.
    if (controllo == descr3_)
        scheda_.imposta(QStringLiteral("descrscad"), descr3_->text().trimmed());
    else if (controllo == data3_)
        scheda_.imposta(QStringLiteral("datascad"), leggiData(data3_->text()));
    else if (controllo == codice3_)
        scheda_.imposta(QStringLiteral("codelab"), intero(codice3_->text()));
    else if (controllo == partita3_)
        scheda_.imposta(QStringLiteral("numpartita"), intero(partita3_->text()));
    else if (controllo == giorno3_)
        scheda_.imposta(QStringLiteral("giorno"), intero(giorno3_->text()));
    else if (controllo == mese3_)
        scheda_.imposta(QStringLiteral("mese"), intero(mese3_->text()));
    else if (controllo == importo3_)
        scheda_.imposta(QStringLiteral("importo"), importo3_->importo());
}

void GESTSCAD::cerca()
{
    if (paginacorrente() != 2)
        return;
    // No question is needed here: criteri asked about unsaved changes when it opened page 2.
    ripristinascheda();
    // Reads the boxes once more, so that the period shown in L5 and the one searched are what the
    // boxes say now.
    leggiperiodo();
    L5->setText(QStringLiteral("dal ") + formatoData(data_da) + QStringLiteral(" al ") + formatoData(data_a));
    cercascadenze(true);
    L7->setText(QString::number(lntrovate));
    if (lntrovate == 0)
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
    abilita("Precedente", true);
}

void GESTSCAD::apriscadenza()
{
    if (paginacorrente() == 3 || !perdimodifiche())
        return;
    ripristinascheda();
    for (const char *c : {"Elimina", "Precedente", "Successivo"})
        abilita(c, false);
    nuova_->setEnabled(false);
    abilita("Registra", true);
    // Without a current cell the first row is taken; the next test still catches an empty result,
    // where row 0 does not exist.
    const int riga = griglia_->currentIndex().isValid() ? griglia_->currentIndex().row() : 0;
    if (lntrovate <= 0 || !risultato_ || riga >= risultato_->righe())
        return;
    // The row supplies only the id; the item itself is read anew by the card, and a failed read
    // leaves the page as it is.
    if (!scheda_.leggi(int(risultato_->valore(riga, QStringLiteral("scad_id")).toLongLong())))
        return;
    mostrapagina(3);
    Qualepag->setstringa(findChild<label_cmd *>(QStringLiteral("LC3"))->text());
    const int codice = scheda_.valore(QStringLiteral("codelab")).toInt();
    // Codes 1 and 2 are the fixed kinds and give 2 and 3; any other code, such as 101, gives kind
    // 1.
    const int tipo = codice == 1 || codice == 2 ? codice + 1 : 1;
    tipo_->impostavalore(tipo);
    abilitacampi(tipo);
    impostacontrolli();
    impostastato(QStringLiteral("Scheda pronta per modifica"));
    // From here on Chiudi goes back to the list instead of closing the form, and creascadenze
    // refuses to run.
    apriscadsw = true;
}

void GESTSCAD::eliminaspuntate()
{
    if (paginacorrente() != 1) {
        FaMyAlert(QStringLiteral("Bisogna posizionarsi sull'elenco."));
        return;
    }
    if (lntrovate <= 0 || !risultato_)
        return;
    // The ids are gathered first so that the question can state their number: with three rows
    // ticked, #1 becomes 3. A refusal leaves list and ticks untouched.
    QList<int> ids;
    for (int i = 0; i < risultato_->righe(); ++i) {
        if (risultato_->valore(i, QStringLiteral("swelim")).toBool())
            ids << int(risultato_->valore(i, QStringLiteral("scad_id")).toLongLong());
    }
    // One question for all the ticked items, and one transaction: all of them go or none.
    if (!ids.isEmpty()) {
        const QString domanda = msg(QStringLiteral("msg_eliminascadenze")).replace(QStringLiteral("#1"), QString::number(ids.size()));
        if (!SeiSicuro(domanda))
            return;
        if (!eliminascadenze(ids))
            IOErr();
    }
    // Reached also when nothing was ticked or the deletion failed, so the list is searched again
    // in each of these cases and shows what the archive then holds.
    ripristinascheda();
    cercascadenze(true);
    L7->setText(QString::number(lntrovate));
}

void GESTSCAD::chiudiscadenzario()
{
    // After an item was opened from the list, the first press only leaves the card. The flag is
    // cleared before the click on LC1, so the next press closes the form.
    if (apriscadsw) {
        apriscadsw = false;
        findChild<label_cmd *>(QStringLiteral("LC1"))->clic();
        return;
    }
    // As the close box: unsaved changes of the card are asked about.
    chiudi();
}

void GESTSCAD::stamp()
{
    // Prints the rows already held from the last search, without searching again; with none there
    // is only a message.
    if (!risultato_ || risultato_->righe() == 0) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    if (!oreportenv)
        return;
    oreportenv->reset();
    const QString titolo = QStringLiteral("Scadenze dal ") + formatoData(data_da) + QStringLiteral(" al ") + formatoData(data_a);
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("SCADENZE"), QStringLiteral("SCADENZE"));
    oreportenv->titoloreport = titolo;
    // A report number below 1 after the question ends the command with nothing printed.
    if (oreportenv->param_reportnum < 1)
        return;
    oreportenv->stampapredefinita(*risultato_);
}

} // namespace tavrin
