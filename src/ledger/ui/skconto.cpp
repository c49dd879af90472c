/*
 * Shows the lines and figures of one account, lets the user filter them, and prints or exports
 * them. Init opens scheda_ from the parameters, copies its state into the controls and calls
 * caricaconto, which reads the controls back, loads the lines and fills grid and figures. Prints
 * start in stampa, which sets swstampamensile for stamp to choose between normal and monthly
 * output, then clears it. Stepping to another account is left to the list: scorri writes the
 * request in odatigen->skcontoprecsuc and closes the card.
 */
#include "ledger/ui/skconto.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/esportazione.h"
#include "library/core/anagrafichepartite.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/larghezzecolonne.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/ui/fuocotesto.h"
#include "ledger/ui/grigliacursore.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "library/core/partitequery.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The order is shared by NOMI_FIGURE, the boxes in figure_ and the array in mostraFigure, three to
// a row: debit, credit, balance. Reordering one means reordering all of them.
enum Figura { TOTDARE, TOTAVERE, SALDO, DAREPERIODO, AVEREPERIODO, SALDOPERIODO, DAREPARZ, AVEREPARZ, SALDOPARZ };
const char *const NOMI_FIGURE[] = {"totdare",      "totavere",     "saldo",     "dareperiodo", "avereperiodo",
                                   "saldoperiodo", "dareparz",     "avereparz", "saldoparz"};

ModelloCursore::Colonna colonna(const char *titolo, std::function<QString(const Risultato &, int)> testo,
                                Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    return {QString::fromUtf8(titolo), std::move(testo), {}, a};
}

// A column of an amount in the card's currency (every line converted to it), blank when zero.
std::function<QString(const Risultato &, int)> importoRiga(const char *campo, const int &valuta)
{
    const QString nome = QString::fromLatin1(campo);
    // The currency is held by reference, so columns built once in the constructor follow the value
    // scheda_ has when a cell is drawn. The argument must therefore be a variable that outlives
    // the column, not a temporary.
    return [nome, &valuta](const Risultato &r, int riga) {
        return MostraDareAvere(r.valore(riga, nome).toDouble(), valuta, false);
    };
}

} // namespace

SKCONTO::SKCONTO(const ParametriSchedaConto &parametri, QWidget *parent)
    : form_generica(parametri.llmodal, parent), parametri_(parametri), griglia_(new GrigliaCursore(this)),
      data_da_(new textedit_base(this)), data_a_(new textedit_base(this)), criterio_(new combo_base(this)),
      specifica_(new textedit_base(this)), base_(new optgroup_base(this)), conteggio_(new label_base(this)),
      mensile_(new check_base(this)), tipomensile_(new optgroup_base(this)), precedente_(new butt_base(QStringLiteral("<<"), this)),
      successivo_(new butt_base(QStringLiteral(">>"), this))
{
    setObjectName(QStringLiteral("SKCONTO"));
    griglia_->setObjectName(QStringLiteral("Grid1"));
    data_da_->setObjectName(QStringLiteral("data_da"));
    data_a_->setObjectName(QStringLiteral("data_a"));
    criterio_->setObjectName(QStringLiteral("criterio"));
    specifica_->setObjectName(QStringLiteral("specifica"));
    base_->setObjectName(QStringLiteral("base"));
    conteggio_->setObjectName(QStringLiteral("conteggio"));
    mensile_->setObjectName(QStringLiteral("mensile"));
    mensile_->setText(QStringLiteral("Stampa mensilizzata:"));
    tipomensile_->setObjectName(QStringLiteral("tipomensile"));
    precedente_->setObjectName(QStringLiteral("precedente"));
    successivo_->setObjectName(QStringLiteral("successivo"));
    base_->opzione(1)->setText(QStringLiteral("Per Competenza"));
    base_->opzione(2)->setText(QStringLiteral("Per Cassa"));
    tipomensile_->opzione(1)->setText(QStringLiteral("Del Conto"));
    tipomensile_->opzione(2)->setText(QStringLiteral("Nominativa"));
    criterio_->addItems(arrayricskconto);
    for (textedit_base *t : {data_da_, data_a_})
        t->impostaTipo(textedit_base::Tipo::Data);

    griglia_->impostaColonne(
        {colonna("Data Reg.", [](const Risultato &r, int i) { return AnnoDataCorto(r.valore(i, QStringLiteral("datareg")).toDate()); }),
         colonna("Td",
                 [](const Risultato &r, int i) {
                     return FaiCodTipoDoc(r.valore(i, QStringLiteral("settore")).toInt(), r.valore(i, QStringLiteral("codspesa")).toInt(),
                                          r.valore(i, QStringLiteral("tipo")).toBool());
                 }),
         colonna("Data doc.", [](const Risultato &r, int i) { return AnnoDataCorto(r.valore(i, QStringLiteral("datadocum")).toDate()); }),
         colonna("N. docum.", [](const Risultato &r, int i) { return r.valore(i, QStringLiteral("codocum")).toString().trimmed(); },
                 Qt::AlignRight | Qt::AlignVCenter),
         colonna("Anag.", [](const Risultato &r, int i) { return Blankperzero(r.valore(i, QStringLiteral("codcliforn")).toDouble()); },
                 Qt::AlignRight | Qt::AlignVCenter),
         colonna("Dare", importoRiga("dare", scheda_.valutacur), Qt::AlignRight | Qt::AlignVCenter),
         colonna("Avere", importoRiga("avere", scheda_.valutacur), Qt::AlignRight | Qt::AlignVCenter),
         colonna("Saldo",
                 [this](const Risultato &r, int i) {
                     const double s = r.valore(i, QStringLiteral("saldo")).toDouble();
                     const int v = scheda_.valutacur;
                     const QString t = MostraDareAvere(s, v, true);
                     // A balance of zero comes back empty from MostraDareAvere and is written as a
                     // zero instead, so the running balance has no blank cells; debit and credit
                     // stay blank.
                     return t.isEmpty() ? VTOC(s, v, v, true, true) : t;
                 },
                 Qt::AlignRight | Qt::AlignVCenter),
         colonna("Prot.", [](const Risultato &r, int i) { return Blankperzero(r.valore(i, QStringLiteral("protocollo")).toDouble()); },
                 Qt::AlignCenter),
         colonna("Causale", [](const Risultato &r, int i) { return r.valore(i, QStringLiteral("causale")).toString(); })});
    // Nine widths for ten columns: the last one, "Causale", is given none.
    LarghezzeColonne::impostaAlmeno(griglia_, {64, 30, 64, 80, 50, 95, 95, 110, 45});

    auto *ricerca = new butt_base(QStringLiteral("RICERCA"), this);
    ricerca->setObjectName(QStringLiteral("RICERCA"));
    auto *apri = new butt_base(QStringLiteral("Apri Partita selezionata"), this);
    apri->setObjectName(QStringLiteral("Apri"));
    apri->setMinimumWidth(apri->sizeHint().width() + 12);
    auto *stampa = new butt_base(QStringLiteral("Stampa"), this);
    stampa->setObjectName(QStringLiteral("Stampa"));
    auto *esporta = new butt_base(QStringLiteral("Esporta"), this);
    esporta->setObjectName(QStringLiteral("Esporta"));
    auto *chiudi = new butt_base(QStringLiteral("Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("Chiudi"));

    auto *sopra = new QGridLayout;
    sopra->addWidget(new label_base(QStringLiteral("Dal:"), this), 0, 0);
    sopra->addWidget(data_da_, 0, 1);
    sopra->addWidget(new label_base(QStringLiteral("Al:"), this), 0, 2);
    sopra->addWidget(data_a_, 0, 3);
    sopra->addWidget(new label_base(QStringLiteral("Criteri di ricerca"), this), 0, 4);
    sopra->addWidget(criterio_, 0, 5);
    sopra->addWidget(new label_base(QStringLiteral("(* = Ev. specificazione)"), this), 1, 4);
    sopra->addWidget(specifica_, 1, 5);
    sopra->addWidget(base_, 0, 6, 2, 1);
    sopra->addWidget(ricerca, 0, 7, 2, 1);
    sopra->setColumnStretch(5, 1);

    auto *cifre = new QGridLayout;
    const char *const righe[] = {"Totali:", "Nel periodo:", "Riporti:"};
    // The index gives both box and place: i / 3 is the row, i % 3 the column after the label.
    // Figure 4, avereperiodo, lands in row 1, column 2; the label is added at 0, 3 and 6.
    for (int i = 0; i < 9; ++i) {
        auto *t = new textedit_base(this);
        t->setObjectName(QString::fromLatin1(NOMI_FIGURE[i]));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
        figure_.append(t);
        if (i % 3 == 0)
            cifre->addWidget(new label_base(QString::fromUtf8(righe[i / 3]), this), i / 3, 0);
        cifre->addWidget(t, i / 3, 1 + i % 3);
    }
    cifre->addWidget(new label_base(QStringLiteral("Partite trovate:"), this), 0, 4);
    cifre->addWidget(conteggio_, 0, 5);
    cifre->addWidget(mensile_, 1, 4);
    cifre->addWidget(tipomensile_, 1, 5, 2, 1);

    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(apri);
    bottoni->addWidget(stampa);
    bottoni->addWidget(esporta);
    bottoni->addStretch(1);
    bottoni->addWidget(new label_base(QStringLiteral("Scorri"), this));
    bottoni->addWidget(precedente_);
    bottoni->addWidget(successivo_);
    bottoni->addWidget(chiudi);

    auto *v = new QVBoxLayout(this);
    v->addLayout(sopra);
    v->addWidget(griglia_, 1);
    v->addLayout(cifre);
    v->addLayout(bottoni);
    resize(900, 600);

    connect(ricerca, &QPushButton::clicked, this, [this] { caricaconto(); });
    connect(apri, &QPushButton::clicked, this, &SKCONTO::apripartita);
    connect(griglia_, &QAbstractItemView::doubleClicked, this, [this] { apripartita(); });
    // The class name is needed: the local button called stampa hides the method inside this
    // constructor.
    connect(stampa, &QPushButton::clicked, this, [this] { SKCONTO::stampa(1); });
    connect(esporta, &QPushButton::clicked, this, [this] { SKCONTO::stampa(2); });
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    connect(precedente_, &QPushButton::clicked, this, [this] { scorri(45); });
    connect(successivo_, &QPushButton::clicked, this, [this] { scorri(43); });
    // The choice between the two monthly prints is open just while the monthly box is ticked.
    connect(mensile_, &QCheckBox::toggled, tipomensile_, &QWidget::setEnabled);
}

// The grid is destroyed after the members, scheda_ included, so it must drop the card's lines
// before they go.
SKCONTO::~SKCONTO() { griglia_->carica(nullptr); }

bool SKCONTO::Init()
{
    if (!form_generica::Init())
        return false;
    const ParametriSchedaConto &p = parametri_;
    // Clears the request that opened this card; otherwise the list would take it for a new one
    // when the card closes.
    if (odatigen)
        odatigen->skcontoprecsuc.clear();
    AperturaScheda ap;
    ap.conto = p.conto;
    ap.descrizione = p.titolo;
    // A missing currency becomes 1. The values below are narrowed in the same way: anni and
    // valutariporto count when they are 2, and anything else, or no value, becomes 1.
    ap.valuta = p.valuta > 0 ? p.valuta : 1;
    if (const auto &sog = p.soggetto) {
        ap.codclifo = sog->codice;
        ap.natura = sog->natura;
        ap.pondra = sog->famiglia;
        ap.riporto = sog->riporto;
        ap.sceltaAnni = sog->anni == 2 ? 2 : 1;
        ap.valutaRiporto = sog->valutariporto.value_or(1) == 2 ? 2 : 1;
    }
    swstampamensile = 0;
    // Comes before the controls are filled, since they show what the card decided on opening, and
    // before lnskcontopercassa is reset below.
    scheda_.apri(ap, lnskcontopercassa);
    setWindowTitle(scheda_.titolo());
    data_da_->setText(formatoData(scheda_.data_da));
    data_a_->setText(formatoData(scheda_.data_a));
    base_->impostavalore(scheda_.base == BaseScheda::Cassa ? 2 : 1);
    base_->opzione(2)->setEnabled(scheda_.cassaAmmessa);
    mensile_->setChecked(false);
    tipomensile_->impostavalore(1);
    tipomensile_->setEnabled(false);
    // The card counts criteria from 1, the combo box from 0; leggiControlli adds the 1 back.
    criterio_->setCurrentIndex(scheda_.criterio - 1);
    specifica_->setText(scheda_.valoreCriterio);
    precedente_->setEnabled(scheda_.swanag == 0);
    successivo_->setEnabled(scheda_.swanag == 0);
    griglia_->carica(nullptr);
    // Reads the period, basis and criterion back from the controls, so all of them must be set by
    // now. The count is not tested: a card without lines still opens.
    caricaconto();
    // The basis asked by a double click holds for one card; the next one opened another way must
    // not inherit it.
    lnskcontopercassa = 0;
    move(0, 0);
    return true;
}

void SKCONTO::leggiControlli()
{
    scheda_.data_da = leggiData(data_da_->text());
    scheda_.data_a = leggiData(data_a_->text());
    // The cash basis needs both the option and the card's permission; otherwise the accrual basis
    // is used.
    scheda_.base = base_->valore() == 2 && scheda_.cassaAmmessa ? BaseScheda::Cassa : BaseScheda::Competenza;
    scheda_.criterio = criterio_->currentIndex() + 1;
    scheda_.valoreCriterio = specifica_->text();
}

// Returns the number of lines found, and 0 also when the load fails or reads nothing. A change in
// the controls has no effect on the lines until this runs.
int SKCONTO::caricaconto()
{
    leggiControlli();
    conteggio_->clear();
    WaitStart(QStringLiteral("Ricerca in corso."));
    const auto n = scheda_.caricaconto();
    // The wait ends before any message is shown, whatever the outcome.
    WaitEnd();
    if (!n) {
        // No count means failure: the card's own message comes first, and the generic error is
        // used when it left none.
        if (!scheda_.messaggio.isEmpty())
            FaMyAlert(scheda_.messaggio);
        else
            IOErr();
        return 0;
    }
    if (scheda_.righeLette == 0) {
        // Nothing read: the grid and the figures keep what they showed.
        conteggio_->setText(SchedaConto::etichettaConteggio(0));
        return 0;
    }
    // One message for each date in the list, shown before the screen is locked.
    for (const QDate &d : scheda_.saldiNegativi)
        FaMyAlert(testoSaldoNegativo(d));
    conteggio_->setText(SchedaConto::etichettaConteggio(*n));
    mylockscreen();
    const Risultato *r = scheda_.righe();
    const int righe = r ? r->righe() : 0;
    // In descending order the first row becomes current. In ascending order the grid is taken to
    // the last lines instead.
    if (scheda_.discendente) {
        griglia_->carica(r, righe > 0 ? 0 : -1);
    } else {
        griglia_->carica(r, -1);
        if (righe > 0) {
            griglia_->vai(righe - 1);
            // Asks for a row 16 above the last to stand at the top, so the final 17 lines follow
            // from there: with 40 lines that is row 23, with 10 lines the result is negative and
            // row 0 is used.
            griglia_->vai(std::max(0, righe - 1 - 16), QAbstractItemView::PositionAtTop);
        }
    }
    myunlockscreen();
    mostraFigure();
    return *n;
}

void SKCONTO::mostraFigure()
{
    const FigureScheda &f = scheda_.figure;
    const int v = scheda_.valutacur;
    const double valori[] = {f.totdare, f.totavere, f.saldo, f.dareperiodo, f.avereperiodo,
                             f.saldoperiodo, f.dareparz, f.avereparz, f.saldoparz};
    // The totals and the period show zero too; the carried forward is blank when zero.
    for (int i = 0; i < 9; ++i) {
        // The third argument is true for the balances, at positions 2, 5 and 8, and false for
        // debits and credits.
        const QString t = MostraDareAvere(valori[i], v, i % 3 == 2);
        // Positions 0 to 5 replace an empty text with a zero; from DAREPARZ (6) on it stays empty.
        figure_[i]->setText(t.isEmpty() && i < DAREPARZ ? VTOC(0.0, v, v, true, true) : t);
    }
}

void SKCONTO::apripartita()
{
    // The row is looked up in the result the grid itself shows, so the number belongs to the line
    // the user sees. Without a valid current row the entry number passed is 0.
    const Risultato *r = griglia_->modello()->risultato();
    const int riga = griglia_->corrente();
    ApriPartitaCont(r && riga >= 0 && riga < r->righe() ? int(r->intero(riga, r->indiceColonna(QStringLiteral("numreg_id"))))
                                                      : 0);
}

void SKCONTO::scorri(int tasto)
{
    // The buttons are disabled in this case, but the "+" and "-" keys arrive here too, so the test
    // is repeated.
    if (scheda_.swanag != 0)
        return;
    // Must be written before closing, because the list reads it as soon as the card has gone.
    if (odatigen)
        odatigen->skcontoprecsuc = tasto == 43 ? QStringLiteral("+") : QStringLiteral("-");
    chiudisubito();
}

bool SKCONTO::tastopremuto(QKeyEvent *e)
{
    // In a text box the sign is part of what is typed, so it is left to the base class.
    if ((e->text() == QLatin1String("+") || e->text() == QLatin1String("-")) && !fuocoSuTesto(this)) {
        scorri(e->text() == QLatin1String("+") ? 43 : 45);
        return true;
    }
    return form_generica::tastopremuto(e);
}

// swstampamensile is 0 for the normal print, 1 for the months of the account and 2 for the months
// by party. It is valid during this call; at the end it returns to 0 and the box is unticked, so a
// monthly print has to be asked for each time.
void SKCONTO::stampa(int proven)
{
    if (mensile_->isChecked() && tipomensile_->valore() != 2) {
        swstampamensile = 1;
        stamp(proven);
    } else if (mensile_->isChecked()) {
        swstampamensile = 2;
        FaMyAlert(QStringLiteral("La stampa nominativa viene prodotta solo per le partite con riferimento anagrafico."));
        // The lines by party are read anew, so the controls are taken as they stand now, even if
        // changed since the last search.
        leggiControlli();
        perNominativo_ = scheda_.righePerNominativo();
        if (!perNominativo_)
            IOErr();
        else if (perNominativo_->righe() > 0)
            stamp(proven);
        // These lines serve one print and are released after it.
        perNominativo_.reset();
    } else {
        stamp(proven);
    }
    swstampamensile = 0;
    mensile_->setChecked(false);
}

void SKCONTO::parametriNormali()
{
    // Goes first because it resets the report environment. It also puts swstampamensile in
    // swreport2, which the next line replaces with the currency of the carried balance.
    parametriMensili();
    oreportenv->swreport2 = scheda_.valutariporto;
    oreportenv->valutacur = scheda_.valutacur;
    oreportenv->importo1 = scheda_.figure.saldo;
    oreportenv->totatti = scheda_.figure.totdare;
    oreportenv->totpassi = scheda_.figure.totavere;
    oreportenv->totcosti = scheda_.figure.dareparz;
    oreportenv->totricavi = scheda_.figure.avereparz;
    oreportenv->totordine = scheda_.figure.saldoparz;
}

// The parameters of every print of the card; the normal prints add their figures.
void SKCONTO::parametriMensili()
{
    oreportenv->reset();
    oreportenv->descr = scheda_.titolo();
    oreportenv->swreport = scheda_.base == BaseScheda::Cassa ? 2 : 1;
    // Tells the monthly report which of its two forms to print, 1 or 2.
    oreportenv->swreport2 = swstampamensile;
    oreportenv->data_da = scheda_.data_da;
    oreportenv->data_a = scheda_.data_a;
}

// Here proven is 1 for printing and 2 for exporting. The output is built from the lines in the
// grid, except for the months by party, which use perNominativo_ when it is loaded.
void SKCONTO::stamp(int proven)
{
    const Risultato *righe = griglia_->modello()->risultato();
    if (!righe || !oreportenv)
        return;
    if (swstampamensile == 0) {
        // The export never includes the counterparts, so the question below is skipped.
        if (proven == 2) {
            stampanormale(2);
            return;
        }
        // "S" gives the plain print; any other answer goes on to the one with the counterparts.
        if (FaMyAlert(QStringLiteral("Vuoi la stampa normale del conto senza le contropartite delle contabili?"), 1) ==
            QLatin1String("S")) {
            stampanormale(1);
            return;
        }
        // Builds a separate result for the report; the lines in the grid are passed in and stay on
        // show.
        auto contropartite = cursoreContropartite(*righe, scheda_.contosk, scheda_.valutacur);
        if (!contropartite) {
            IOErr();
            return;
        }
        parametriNormali();
        QList<QStringList> lista;
        oreportenv->chiediqualereport(lista, QStringLiteral("CONTOSK3"));
        if (oreportenv->param_reportnum >= 1)
            oreportenv->stampapredefinita(*contropartite);
        return;
    }
    std::unique_ptr<Risultato> mesi =
        swstampamensile == 1 ? mensileDelConto(*righe)
                             : mensilePerNominativo(perNominativo_ ? *perNominativo_ : *righe, scheda_.valutacur);
    // A failed calculation and an empty one are kept apart: the first shows the last error, the
    // second says that the account has no entries linked to a party.
    if (!mesi) {
        FaMyAlert(ultimoErrore().messaggio);
        return;
    }
    if (mesi->righe() == 0) {
        FaMyAlert(QStringLiteral("Il conto è privo di partite con riferimento anagrafico: Stampa interrotta!"));
        return;
    }
    if (proven == 2) {
        esporta(*mesi, QStringLiteral("Saldi mensili del conto"), colonneMensili());
        return;
    }
    // The monthly report gets the common parameters without the card's totals, so swreport2 keeps
    // the monthly mode.
    parametriMensili();
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("PERMESI"));
    if (oreportenv->param_reportnum >= 1)
        oreportenv->stampapredefinita(*mesi);
}

// Called by stamp, which has already checked oreportenv; the test on the lines is made again here.
void SKCONTO::stampanormale(int proven)
{
    const Risultato *righe = griglia_->modello()->risultato();
    if (!righe)
        return;
    if (proven == 2) {
        // The party's fiscal code and VAT number come from the registry.
        Risultato completa = righe->copiaModificabile();
        if (!completaDatiParti(completa)) {
            IOErr();
            return;
        }
        esporta(completa, QStringLiteral("Scheda del conto"), colonneEsportazioneScheda());
        return;
    }
    parametriNormali();
    // The parameters are ready before the report is chosen. The print uses the grid's lines
    // directly, and a number below 1 means that no report was picked.
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("CONTOSK*"), QStringLiteral("CONTOSK"));
    if (oreportenv->param_reportnum >= 1)
        oreportenv->stampapredefinita(*righe);
}

} // namespace tavrin
