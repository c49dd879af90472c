/*
 * Computes the accounting check of the current year, lists its accounts and shows, prints or
 * exports the result. Init sets dates and options from the year and the kind of accounting;
 * carbilancio validates the period, obtains the figures from figurebilancio and keeps them, with
 * the row cursor, in members. mostraTotali, stamp and esporta work from those members, so printing
 * and exporting do nothing until a computation has succeeded. The grid is handed a raw pointer to
 * the cursor and must be emptied before that cursor is destroyed. The global regchiusura is
 * replaced by Init and put back by the destructor.
 */
#include "prints/ui/bilan.h"
#include "frame/core/controlloconti.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/datibilan.h"
#include "ledger/core/esercizio.h"
#include "ledger/ui/grigliacursore.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"
#include "prints/core/periodo.h"
#include "prints/ui/aiutistampe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavrin {

// Shared state outside the form: Init sets it to true for an open year and false for a closed one.
// carbilancio passes it to figurebilancio, and mostraTotali uses it to decide whether the balances
// are filled in.
bool regchiusura = false;

namespace {

constexpr Qt::Alignment DESTRA = Qt::AlignRight | Qt::AlignVCenter;

// The accounting kinds, as numbered by qualecont(), for which Init preselects the cash basis and
// withdraws the reclassified view.
bool cassa(int q) { return q == 0 || q == 2 || q == 4; }

textedit_base *casellaTotale(QWidget *padre, const char *nome)
{
    auto *t = new textedit_base(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->setReadOnly(true);
    // Keeps the tab order on the criteria and buttons, since these boxes hold results and are not
    // typed in.
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignRight);
    t->setMinimumWidth(130);
    return t;
}

label_base *etichetta(QWidget *padre, const char *nome, const QString &testo)
{
    auto *l = new label_base(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(DESTRA);
    return l;
}

QString campo(const Risultato &r, int riga, const char *nome)
{
    return r.valore(riga, QString::fromLatin1(nome)).toString().trimmed();
}

} // namespace

BILAN::BILAN(QWidget *parent)
    : form_generica(true, parent), base_(new optgroup_base(this)), riclass_(new check_base(this)),
      cespiti_(new check_base(this)), quando_(new optgroup_base(this)), data_da_(casellaData(this, "data_da")),
      data_a_(casellaData(this, "data_a")), griglia_(new GrigliaCursore(this)), atti_(casellaTotale(this, "totatti")),
      passi_(casellaTotale(this, "totpassi")), costi_(casellaTotale(this, "totcosti")),
      ricavi_(casellaTotale(this, "totricavi")), ordine_(casellaTotale(this, "totordine")),
      patrim_(casellaTotale(this, "saldopatrim")), econ_(casellaTotale(this, "saldoecon")),
      quadra_(casellaTotale(this, "sbilancio")), risul_(casellaTotale(this, "risultato")),
      lAtti_(etichetta(this, "lAtti", QStringLiteral("Attività:"))),
      lPassi_(etichetta(this, "lPassi", QStringLiteral("Passività:"))),
      lOrdine_(etichetta(this, "lOrdine", QStringLiteral("Transitori:"))),
      lPatrim_(etichetta(this, "lPatrim", QStringLiteral("Stato patrimoniale:"))),
      lEcon_(etichetta(this, "lEcon", QStringLiteral("Conto economico:"))),
      lQuadra_(etichetta(this, "lQuadra", QStringLiteral("Quadratura:"))),
      lRisul_(etichetta(this, "lRisul", QStringLiteral("Risultato esercizio:"))),
      lSospesi_(etichetta(this, "lSospesi", QString())), sospesiImporto_(etichetta(this, "sospesi", QString()))
{
    setObjectName(QStringLiteral("BILAN"));
    setWindowTitle(QStringLiteral("Riscontro contabile"));
    base_->setObjectName(QStringLiteral("base"));
    base_->opzione(1)->setText(QStringLiteral("Per Competenza"));
    base_->opzione(2)->setText(QStringLiteral("Per Cassa"));
    riclass_->setObjectName(QStringLiteral("riclass"));
    riclass_->setText(QStringLiteral("Conto economico per riclassificazione"));
    cespiti_->setObjectName(QStringLiteral("cespiti"));
    cespiti_->setText(QStringLiteral("Tieni conto dei cespiti"));
    quando_->setObjectName(QStringLiteral("quando"));
    quando_->opzione(1)->setText(QStringLiteral("A fine esercizio"));
    quando_->opzione(2)->setText(QStringLiteral("Ad oggi"));
    griglia_->setObjectName(QStringLiteral("Grid1"));

    using Colonna = ModelloCursore::Colonna;
    // Row colour taken from the account's id, shared by the first five columns; the last one has a
    // rule of its own.
    const auto piano = [](const Risultato &r, int riga) {
        return std::optional<ColoreRGB>(GetColorePiano(campo(r, riga, "id")));
    };
    // Builds the text function of an amount column. The inner lambda keeps this and not a copy of
    // the currency, because valutacur_ gets its value in Init, after the columns are set up. It
    // also keeps the nome pointer, so the field name must outlive the grid; string literals do.
    const auto importo = [this](const char *nome, bool lato) {
        return [this, nome, lato](const Risultato &r, int riga) {
            return MostraDareAvere(r.valore(riga, QString::fromLatin1(nome)).toDouble(), valutacur_, lato);
        };
    };
    griglia_->impostaColonne(
        {Colonna{QStringLiteral(" Conto"), [](const Risultato &r, int riga) { return campo(r, riga, "id"); }, piano},
         Colonna{QStringLiteral(" Descrizione"),
                 [](const Risultato &r, int riga) {
                     const QString classe = campo(r, riga, "classe");
                     // The description joins the decoded class, the deductible percentage and the
                     // account's own text in a single cell; esporta writes the same fields as
                     // separate columns.
                     return DecodClasseSoloGr(classe, campo(r, riga, "id")) + u' ' +
                            PercDedPerPiano(r.valore(riga, QStringLiteral("deducirpef")).toDouble(), classe) +
                            campo(r, riga, "descr");
                 },
                 piano},
         Colonna{QStringLiteral("Dare"), importo("dare", false), piano, DESTRA},
         Colonna{QStringLiteral("Avere"), importo("avere", false), piano, DESTRA},
         Colonna{QStringLiteral("Saldo"), importo("saldo", true), piano, DESTRA},
         Colonna{QStringLiteral("Riclass."), [](const Risultato &r, int riga) { return campo(r, riga, "codbilcee"); },
                 [](const Risultato &r, int riga) {
                     // Here the colour depends on the reclassification code and the accounting
                     // kind as well as on the id, so it can differ from the rest of the row.
                     return GetColorePiano(campo(r, riga, "id"), campo(r, riga, "codbilcee"), qualecont());
                 }}});
    QHeaderView *testata = griglia_->horizontalHeader();
    testata->setStretchLastSection(false);
    testata->setSectionResizeMode(QHeaderView::Interactive);
    // The description takes the width left over by the others, which start at 70 + 3 * 120 + 70 =
    // 500 pixels. The last section's own stretching is switched off above so that it does not
    // compete for that space.
    testata->setSectionResizeMode(1, QHeaderView::Stretch);
    griglia_->setColumnWidth(0, 70);
    for (int c = 2; c <= 4; ++c)
        griglia_->setColumnWidth(c, 120);
    griglia_->setColumnWidth(5, 70);

    auto *procedi = new butt_base(QStringLiteral("PROCEDI"), this);
    procedi->setObjectName(QStringLiteral("PROCEDI"));
    auto *stampa = new butt_base(QStringLiteral("Stampa"), this);
    stampa->setObjectName(QStringLiteral("Stampa"));
    auto *esporta = new butt_base(QStringLiteral("Esporta"), this);
    esporta->setObjectName(QStringLiteral("Esporta"));
    auto *chiudi = new butt_base(QStringLiteral("CHIUDI"), this);
    chiudi->setObjectName(QStringLiteral("CHIUDI"));

    // Criteria on top, the list in the middle, the totals and the buttons below.
    auto *criteri = new QHBoxLayout;
    criteri->addWidget(base_);
    auto *opzioni = new QVBoxLayout;
    opzioni->addWidget(riclass_);
    opzioni->addWidget(cespiti_);
    criteri->addLayout(opzioni);
    criteri->addWidget(quando_);
    auto *date = new QGridLayout;
    date->addWidget(new label_base(QStringLiteral("Dal:"), this), 0, 0);
    date->addWidget(data_da_, 0, 1);
    date->addWidget(new label_base(QStringLiteral("Al:"), this), 1, 0);
    date->addWidget(data_a_, 1, 1);
    criteri->addLayout(date);
    criteri->addStretch(1);
    criteri->addWidget(procedi);

    auto *totali = new QGridLayout;
    // Places each total by row and label column, with its box one column to the right: atti_ has
    // its label in column 0 and its box in column 1, patrim_ uses columns 4 and 5. The order of
    // the entries does not matter.
    const struct {
        label_base *etichetta;
        textedit_base *casella;
        int riga, colonna;
    } caselle[] = {{lAtti_, atti_, 0, 0},   {lPassi_, passi_, 1, 0},  {lOrdine_, ordine_, 2, 0},
                   {nullptr, costi_, 0, 2}, {nullptr, ricavi_, 1, 2}, {lRisul_, risul_, 2, 2},
                   {lPatrim_, patrim_, 0, 4}, {lEcon_, econ_, 1, 4},  {lQuadra_, quadra_, 2, 4}};
    for (const auto &c : caselle) {
        label_base *l = c.etichetta;
        // Costs and revenues have no label member, as their captions do not change after this;
        // they are created on the spot and owned by the form.
        if (!l)
            l = etichetta(this, c.casella == costi_ ? "lCosti" : "lRicavi",
                          c.casella == costi_ ? QStringLiteral("Costi:") : QStringLiteral("Ricavi:"));
        totali->addWidget(l, c.riga, c.colonna);
        totali->addWidget(c.casella, c.riga, c.colonna + 1);
    }
    auto *sospesi = new QHBoxLayout;
    sospesi->addWidget(lSospesi_);
    sospesi->addWidget(sospesiImporto_);
    sospesi->addStretch(1);
    totali->addLayout(sospesi, 3, 0, 1, 6);

    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(stampa);
    bottoni->addWidget(esporta);
    bottoni->addStretch(1);
    bottoni->addWidget(chiudi);
    auto *v = new QVBoxLayout(this);
    v->addLayout(criteri);
    v->addWidget(griglia_, 1);
    v->addLayout(totali);
    v->addLayout(bottoni);
    resize(1000, 640);

    connect(procedi, &QPushButton::clicked, this, [this] { carbilancio(); });
    connect(stampa, &QPushButton::clicked, this, [this] { stamp(); });
    // The explicit this-> is needed: the local button named esporta hides the method of the same
    // name.
    connect(esporta, &QPushButton::clicked, this, [this] { this->esporta(); });
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
}

BILAN::~BILAN()
{
    // The grid is a child widget, and Qt deletes children after this class's members are gone.
    // Emptying it here keeps it from pointing at a destroyed cursore_ in between.
    griglia_->carica(nullptr);
    // Restores the global only if Init got far enough to save it; otherwise regchiusuraPrima_
    // holds nothing worth putting back.
    if (inizializzato_)
        regchiusura = regchiusuraPrima_;
}

bool BILAN::Init()
{
    if (!form_generica::Init() || !odatigen)
        return false;
    setWindowTitle(QStringLiteral("Riscontro contabile: Esercizio  ") + QString::number(odatigen->esercur));
    const auto e = esercizioCorrente();
    // With no record of the year, the currency falls back to 2 and the year counts as open.
    valutacur_ = e ? e->valutaeser : 2;
    chiuso_ = e && e->chiuso;
    data_da_->setText(formatoData(odatigen->esercinit));
    data_a_->setText(formatoData(odatigen->esercend));
    // The old value must be saved before regchiusura is overwritten two lines below, and the flag
    // tells the destructor that there is something to restore.
    regchiusuraPrima_ = regchiusura;
    inizializzato_ = true;
    regchiusura = !chiuso_;
    // A closed year shows no balances, so their captions go; mostraTotali leaves the matching
    // boxes unfilled because regchiusura is false.
    if (chiuso_)
        for (label_base *l : {lPatrim_, lEcon_, lQuadra_})
            l->hide();
    data_da_->setFocus();
    riclass_->setChecked(false);
    cespiti_->setChecked(false);
    base_->impostavalore(1);
    const int q = qualecont();
    // Outside the cash kinds the cash option is greyed out and accrual stays selected; kind 9 also
    // starts with the assets ticked. In the cash kinds, cash is preselected and the reclassified
    // view is hidden.
    if (!cassa(q)) {
        base_->opzione(2)->setEnabled(false);
        if (q == 9)
            cespiti_->setChecked(true);
    } else {
        base_->impostavalore(2);
        riclass_->setEnabled(false);
        riclass_->hide();
    }
    lSospesi_->clear();
    sospesiImporto_->clear();
    // A one-shot request to compute at once on opening. It is cleared first, so the next form
    // opened does not start computing by itself. The call comes last because carbilancio reads the
    // dates and options set above.
    if (arraybutfondo[11]) {
        arraybutfondo[11] = false;
        carbilancio();
    }
    return true;
}

// Runs the whole computation and refreshes the form. A wrong period returns before anything is
// touched, so the previous result stays on view and printable; a failed computation empties the
// list and drops the cursor instead.
bool BILAN::carbilancio()
{
    // Both dates inside the year and the start not after the end: a period reaching into
    // another year would count that year's entries.
    const QDate da = leggiData(data_da_->text()), a = leggiData(data_a_->text());
    if (!odatigen || !periodoValido(da, a, odatigen->esercinit, odatigen->esercend)) {
        FaMyAlert(MSG_PERIODO_ERRATO);
        return false;
    }
    // The mode is 1 for accrual, 2 for cash and 3 for the reclassified income statement, which
    // overrides the basis chosen: cash with the reclassified box ticked still gives 3.
    int modo = base_->valore() == 2 ? 2 : 1;
    const bool riclassificato = riclass_->isChecked();
    if (riclassificato)
        modo = 3;
    // The reclassified view concerns the income statement, so the balance sheet's totals are
    // hidden. The extra test for a closed year is needed because setVisible(true) would bring back
    // captions that Init has hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{lAtti_, atti_, lPassi_, passi_, lOrdine_, ordine_, lPatrim_, patrim_,
                                                       lQuadra_, quadra_})
        w->setVisible(!riclassificato && !(chiuso_ && (w == lPatrim_ || w == lQuadra_)));
    // Mode and asset choice are kept with the result, so that stamp and esporta follow what was
    // computed and not boxes changed since.
    percosa_ = modo;
    // 0 leaves the assets out, 1 counts them at the year's end and 2 up to today; the choice in
    // quando_ has no effect while cespiti_ is unticked.
    concespiti_ = cespiti_->isChecked() ? (quando_->valore() == 2 ? 2 : 1) : 0;
    // Each return from here on must be preceded by myunlockscreen(), as both paths below do.
    mylockscreen();
    auto figure = figurebilancio(modo, concespiti_, da, a, regchiusura);
    lSospesi_->clear();
    sospesiImporto_->clear();
    if (!figure || !figure->cursore) {
        // The figures' message has been shown; the list keeps nothing stale.
        griglia_->carica(nullptr);
        cursore_.reset();
        myunlockscreen();
        return false;
    }
    saldopatrim_ = figure->saldopatrim;
    saldoecon_ = figure->saldoecon;
    sbilancio_ = figure->sbilancio;
    sospesi_ = figure->sospesi;
    totatti_ = figure->totatti;
    totpassi_ = figure->totpassi;
    totcosti_ = figure->totcosti;
    totricavi_ = figure->totricavi;
    totordine_ = figure->totordine;
    // The grid lets go of the old cursor first, because the assignment that follows destroys it.
    // Only then is the new one, now owned by cursore_, handed to the grid.
    griglia_->carica(nullptr);
    cursore_ = std::move(figure->cursore);
    griglia_->carica(cursore_.get(), 0);
    // Suspended amounts are shown on the cash basis alone; the label and amount were cleared
    // above, so a switch to another mode leaves none behind.
    if (modo == 2 && sospesi_ != 0) {
        lSospesi_->setText(QStringLiteral("Sospesi:"));
        sospesiImporto_->setText(MostraDareAvere(sospesi_, valutacur_));
    }
    // The sign is turned so that a profit is negative, as mostraTotali expects: a risultato of
    // 1500 becomes -1500 and reads "Utile:". When it is 0 the income statement's balance stands
    // in, with its sign unchanged, so 200 reads "Perdita:".
    risultato_ = figure->risultato == 0 ? saldoecon_ : -figure->risultato;
    mostraTotali();
    myunlockscreen();
    return true;
}

void BILAN::mostraTotali()
{
    if (risultato_ < 0)
        lRisul_->setText(QStringLiteral("Utile:"));
    else if (risultato_ > 0)
        lRisul_->setText(QStringLiteral("Perdita:"));
    risul_->setText(MostraDareAvere(risultato_, valutacur_, false));
    atti_->setText(MostraDareAvere(totatti_, valutacur_));
    passi_->setText(MostraDareAvere(totpassi_, valutacur_));
    costi_->setText(MostraDareAvere(totcosti_, valutacur_));
    ricavi_->setText(MostraDareAvere(totricavi_, valutacur_));
    ordine_->setText(MostraDareAvere(totordine_, valutacur_));
    // For a closed year the balances are not written; stamp leaves them out of the report in the
    // same case.
    if (regchiusura) {
        patrim_->setText(MostraDareAvere(saldopatrim_, valutacur_));
        econ_->setText(MostraDareAvere(saldoecon_, valutacur_));
        // Differences under one cent are treated as rounding noise from adding doubles: 0.004
        // shows "0" under "Quadratura:", while 0.02 shows as " Sbilancio:".
        if (std::abs(sbilancio_) >= 0.01) {
            lQuadra_->setText(QStringLiteral(" Sbilancio:"));
            quadra_->setText(MostraDareAvere(sbilancio_, valutacur_));
        } else {
            lQuadra_->setText(QStringLiteral("Quadratura:"));
            quadra_->setText(QStringLiteral("0"));
        }
    }
}

bool BILAN::stamp()
{
    // Before the first computation there is nothing to print.
    if (!cursore_ || !oreportenv)
        return false;
    reportenv &env = *oreportenv;
    // The environment is shared, so it is reset before being filled; a reset any later would wipe
    // the totals set below.
    env.reset();
    env.swreport = percosa_;
    env.valutacur = valutacur_;
    env.totatti = totatti_;
    env.totpassi = totpassi_;
    env.totcosti = totcosti_;
    env.totricavi = totricavi_;
    env.totordine = totordine_;
    // An open year passes its balances and the asset choice, 0 to 2. A closed one passes 9 in
    // swreport2 instead, a value concespiti_ does not take, so the two cases stay distinguishable.
    if (!chiuso_) {
        env.saldopatrim = saldopatrim_;
        env.saldoecon = saldoecon_;
        env.sbilancio = sbilancio_;
        env.swreport2 = concespiti_;
    } else {
        env.swreport2 = 9;
    }
    env.sospesi = sospesi_;
    env.importo1 = risultato_;
    env.esercizio = odatigen ? odatigen->esercur : 0;
    env.data_da = leggiData(data_da_->text());
    env.data_a = leggiData(data_a_->text());
    env.titoloreport = windowTitle();
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("BQUADRA*"));
    // Closing the chooser leaves no layout selected, and the method then reports false without
    // printing.
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return false;
    // Prints from the very cursor the grid is showing, so list and paper have the same rows
    // without a second computation.
    env.stampapredefinita(*cursore_);
    return true;
}

QString BILAN::esporta()
{
    if (!cursore_)
        return QString();
    // The proposed name follows the mode of the last computation: 1 gives "Riscompe.xlsx", 3
    // "Statoecon.xlsx" and the remaining mode, 2, "Riscassa.xlsx". The user may change it in the
    // dialog.
    const QString nome = percosa_ == 1   ? QStringLiteral("Riscompe.xlsx")
                         : percosa_ == 3 ? QStringLiteral("Statoecon.xlsx")
                                         : QStringLiteral("Riscassa.xlsx");
    return esportaCon(*cursore_, QStringLiteral("Indica il path"), nome,
                      {QStringLiteral("id"), QStringLiteral("classe"), QStringLiteral("descr"), QStringLiteral("deducirpef"),
                       QStringLiteral("dare"), QStringLiteral("avere"), QStringLiteral("saldo"),
                       QStringLiteral("codbilcee")});
}

} // namespace tavrin
