/*
 * Drives the service prints: the user picks a kind, a basis, a period and options, and "Stampa" or
 * "Esporta" runs the matching print. sceglitipo keeps the option widgets in step with the kind,
 * and stamp checks the period where the kind needs it and passes control to one method or library
 * call per kind. Those methods compute their figures first, then either export them or fill the
 * shared `oreportenv` and print. Init must succeed before the form is used, because it sets the
 * starting period, basis and kind.
 */
#include "prints/ui/stampsrv.h"
#include "prints/ui/bilan.h"
#include "fiscal/ui/stampaelencoclifo.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/esercizio.h"
#include "ledger/ui/stampeledger.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"
#include "prints/core/bilanciosintetico.h"
#include "prints/core/detrabilita.h"
#include "prints/core/mastrini.h"
#include "prints/core/periodo.h"
#include "prints/ui/aiutistampe.h"
#include "prints/core/ritenute.h"
#include "prints/ui/stamperitenute.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// True for the values of qualecont() with which Init offers the cash basis and the list of fees
// with withholding; detrabcosti passes the same answer to its computation.
bool cassa(int q) { return q == 0 || q == 2 || q == 4; }

// The order follows the option numbers: kind n has its text at n - 1, so option 3 is "Mastrini dei
// conti", TIPI[2]. A new entry also needs the limit 13 raised in the constructor's two loops.
const char *const TIPI[] = {
    "Bilancio",
    "Prospetto della detraibilità fiscale dei costi",
    "Mastrini dei conti",
    "Controllo Fornitori",
    "Controllo Clienti",
    "Acquisti con Ritenuta fiscale",
    "Onorari con Ritenuta fiscale",
    "Ritenute - Modelli di certificazione dei compensi assoggettati",
    "Ritenute - Riepilogo annuale dei compensi e delle ritenute",
    "Elenco Clienti/Fornitori",
    "Partitario riclassificato",
    "Piano dei conti per partitario riclassificato",
    "Piano dei conti per codici riclassificazione",
};

// The check "Anno": a click from not ticked ticks it; from ticked or greyed it clears it.
class CheckAnno : public check_base {
public:
    // Tristate is needed for the greyed state that sceglitipo sets from code; the override below
    // keeps clicks from ever producing it.
    explicit CheckAnno(QWidget *parent) : check_base(parent) { setTristate(true); }

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked); }
};

// A kind whose print belongs to a later version of the program.
void nonDisponibile(int tipo)
{
    FaMyAlert(QStringLiteral("La stampa \"") + QString::fromUtf8(TIPI[tipo - 1]) +
              QStringLiteral("\" non è ancora disponibile in questa versione del programma."));
}

} // namespace

// Creates and connects the widgets only; the values they start with are set by Init.
STAMPSRV::STAMPSRV(QWidget *parent)
    : form_generica(true, parent), tipo_(new optgroup_base(this)), base_(new optgroup_base(this)),
      esercizio_(new label_base(this)), da_(casellaData(this, "data_da")), a_(casellaData(this, "data_a")),
      mese_(new combo_base(this)), trimestre_(new combo_base(this)), anno_(new CheckAnno(this)),
      ordine_(new combo_base(this)), percassa_(new check_base(this)), solosotto_(new check_base(this)),
      cerca_(new butt_base(QStringLiteral("..."), this)), codice_(new label_base(this)), pertipo_(new check_base(this)),
      tipoanag_(new combo_base(this)), modo_(new optgroup_base(this)), apri_(new butt_base(QStringLiteral("Apri"), this)),
      accettati_(new label_base(QStringLiteral("Criteri accettati!"), this)),
      stampa_(new butt_base(QStringLiteral("Stampa"), this)), esporta_b_(new butt_base(QStringLiteral("Esporta"), this))
{
    setObjectName(QStringLiteral("STAMPSRV"));
    setWindowTitle(QStringLiteral("Stampe di servizio"));
    impostaCentrata(true);
    tipo_->setObjectName(QStringLiteral("tipo"));
    tipo_->opzione(1)->setText(QString::fromUtf8(TIPI[0]));
    tipo_->opzione(2)->setText(QString::fromUtf8(TIPI[1]));
    // The option group already has options 1 and 2, so only the kinds from the third on are added.
    for (int i = 2; i < 13; ++i)
        tipo_->aggiungiopzione(QString::fromUtf8(TIPI[i]));
    base_->setObjectName(QStringLiteral("base"));
    base_->opzione(1)->setText(QStringLiteral("Per competenza"));
    base_->opzione(2)->setText(QStringLiteral("Per Cassa"));
    esercizio_->setObjectName(QStringLiteral("esercizio"));
    mese_->setObjectName(QStringLiteral("mese"));
    trimestre_->setObjectName(QStringLiteral("trimestre"));
    anno_->setObjectName(QStringLiteral("anno"));
    anno_->setText(QStringLiteral("Anno"));
    ordine_->setObjectName(QStringLiteral("ordine"));
    ordine_->addItems({QStringLiteral("Denominazione"), QStringLiteral("Codice anagrafico")});
    percassa_->setObjectName(QStringLiteral("percassa"));
    percassa_->setText(QStringLiteral("Per cassa (Fatture con pagamenti)"));
    solosotto_->setObjectName(QStringLiteral("solosotto"));
    solosotto_->setText(QStringLiteral("Visualizza solo sottoconti"));
    cerca_->setObjectName(QStringLiteral("cerca"));
    cerca_->setMaximumWidth(40);
    codice_->setObjectName(QStringLiteral("codice"));
    pertipo_->setObjectName(QStringLiteral("pertipo"));
    pertipo_->setText(QStringLiteral("Per il tipo anagrafico:"));
    tipoanag_->setObjectName(QStringLiteral("tipoanag"));
    // The visible text is the first column and the item data the second; newsitcliforn reads the
    // data, not the text, as the type to filter by.
    for (const QVariantList &r : arrayanag)
        tipoanag_->addItem(r.value(0).toString().trimmed(), r.value(1).toString());
    modo_->setObjectName(QStringLiteral("modo"));
    modo_->opzione(1)->setText(QStringLiteral("Situazioni soggettive aperte"));
    modo_->opzione(2)->setText(QStringLiteral("Generale"));
    modo_->aggiungiopzione(QStringLiteral("Con movimenti nel periodo"));
    apri_->setObjectName(QStringLiteral("Apri"));
    accettati_->setObjectName(QStringLiteral("accettati"));
    stampa_->setObjectName(QStringLiteral("Stampa"));
    esporta_b_->setObjectName(QStringLiteral("Esporta"));
    auto *annulla = new butt_base(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("Annulla"));

    // Left: the kinds. Right: the basis and the period, then the options of the kinds.
    auto *tipi = new QGroupBox(QStringLiteral("Tipo di stampa"), this);
    (new QVBoxLayout(tipi))->addWidget(tipo_);
    auto *periodo = new QGroupBox(QStringLiteral("Periodo di Stampa"), this);
    auto *p = new QGridLayout(periodo);
    p->addWidget(esercizio_, 0, 0, 1, 4);
    righePeriodo(p, da_, a_, mese_, trimestre_, anno_);
    auto *opzioni = new QGroupBox(QStringLiteral("Opzioni"), this);
    auto *o = new QGridLayout(opzioni);
    o->addWidget(solosotto_, 0, 0, 1, 3);
    o->addWidget(new label_base(QStringLiteral("Ordina per:"), this), 1, 0);
    o->addWidget(ordine_, 1, 1, 1, 2);
    o->addWidget(percassa_, 2, 0, 1, 3);
    o->addWidget(new label_base(QStringLiteral("Per il solo cod.anag.co:"), this), 3, 0);
    o->addWidget(cerca_, 3, 1);
    o->addWidget(codice_, 3, 2);
    o->addWidget(pertipo_, 4, 0);
    o->addWidget(tipoanag_, 4, 1, 1, 2);
    o->addWidget(modo_, 5, 0, 1, 3);
    auto *area = new QGridLayout;
    area->addWidget(new label_base(QStringLiteral("Criteri di ricerca aggiuntivi"), this), 0, 0);
    area->addWidget(new label_base(QStringLiteral("(in ambito territoriale):"), this), 1, 0);
    area->addWidget(apri_, 0, 1, 2, 1);
    area->addWidget(accettati_, 2, 0, 1, 2);
    o->addLayout(area, 6, 0, 1, 3);
    auto *destra = new QVBoxLayout;
    destra->addWidget(base_);
    destra->addWidget(periodo);
    destra->addWidget(opzioni);
    destra->addStretch(1);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(tipi, 1);
    corpo->addLayout(destra);
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(stampa_);
    bottoni->addWidget(esporta_b_);
    bottoni->addWidget(annulla);
    auto *v = new QVBoxLayout(this);
    v->addLayout(corpo, 1);
    v->addLayout(bottoni);

    // `clicked` is emitted for the user's clicks and not by setChecked, so sceglitipo runs when
    // the user changes the kind.
    for (int i = 1; i <= 13; ++i)
        connect(tipo_->opzione(i), &QRadioButton::clicked, this, [this, i] { sceglitipo(i); });
    collegaPeriodo(mese_, trimestre_, [this](const QDate &da, const QDate &a) { impostaPeriodo(da, a); });
    // Connected to `clicked` and not to a state change: Init and sceglitipo set the box from code,
    // and the dates must not be rewritten then.
    connect(anno_, &QCheckBox::clicked, this, [this] { clicAnno(); });
    // `toggled` also fires when the check is changed from code, but not when it is set to the
    // value it already has, which is why Init and sceglitipo disable the combo themselves.
    connect(pertipo_, &QCheckBox::toggled, tipoanag_, &QWidget::setEnabled);
    connect(cerca_, &QPushButton::clicked, this, [this] {
        const int tipo = tipo_->valore();
        if (tipo != FORNITORI && tipo != CLIENTI)
            return;
        // The search form is told which side to list: 2 for suppliers, 1 for customers.
        const int codice = apriFormCon(QStringLiteral("CD_CLIFO"),
                                       ParametriCdClifo{.natclifo = tipo == FORNITORI ? 2 : 1, .qualearch = 1}, true)
                               .toInt();
        // A search closed without a choice gives 0 and leaves the code picked earlier in place.
        if (codice > 0) {
            lccodcliforn_ = QString::number(codice);
            codice_->setText(lccodcliforn_);
        }
    });
    connect(apri_, &QPushButton::clicked, this, [this] { apriFiltro(); });
    connect(stampa_, &QPushButton::clicked, this, [this] {
        // The flag is set before the call because bilsintetico_2 has no export parameter and reads
        // `esporta_` instead.
        esporta_ = false;
        stamp(false);
    });
    connect(esporta_b_, &QPushButton::clicked, this, [this] {
        esporta_ = true;
        stamp(true);
    });
    connect(annulla, &QPushButton::clicked, this, &QWidget::close);
}

STAMPSRV::~STAMPSRV() = default;

// Puts every option into its starting state by hand instead of calling sceglitipo, which would
// grey the "Anno" box; here it starts ticked, matching the whole year written into the dates.
bool STAMPSRV::Init()
{
    if (!form_generica::Init() || !odatigen)
        return false;
    esercizio_->setText(odatigen->esercur ? QStringLiteral("ESERCIZIO:  ") + QString::number(odatigen->esercur)
                                          : QString());
    // Without cash accounting, the fees with withholding and the cash basis are hidden, not
    // removed, so the numbers of the other options stay valid.
    if (!cassa(qualecont())) {
        tipo_->opzione(ONORARIRITENUTA)->hide();
        base_->opzione(2)->hide();
        base_->impostavalore(1);
    } else {
        base_->impostavalore(2);
    }
    esporta_ = false;
    // The year's limits come from `odatigen`, which is why Init fails without it.
    impostaPeriodo(odatigen->esercinit, odatigen->esercend);
    anno_->setCheckState(Qt::Checked);
    ordine_->setCurrentIndex(0);
    apri_->setEnabled(false);
    accettati_->hide();
    filtro_.clear();
    modo_->hide();
    modo_->setEnabled(false);
    percassa_->setChecked(false);
    percassa_->setEnabled(false);
    solosotto_->setChecked(true);
    pertipo_->setChecked(false);
    pertipo_->setEnabled(false);
    tipoanag_->setEnabled(false);
    lccodcliforn_.clear();
    codice_->setText(QStringLiteral(".........."));
    cerca_->setEnabled(false);
    tipo_->impostavalore(BILANCIO);
    stampa_->setEnabled(true);
    esporta_b_->setEnabled(true);
    return true;
}

// The text boxes are the only store of the period, so dates typed by hand and dates set from the
// month, quarter or year controls are read in the same way.
QDate STAMPSRV::data_da() const { return leggiData(da_->text()); }
QDate STAMPSRV::data_a() const { return leggiData(a_->text()); }

// Gives 1 for ticked, 2 for greyed and 0 for cleared. The greyed value can only follow a choice of
// kind in sceglitipo, since a click moves between the other two.
int STAMPSRV::interoanno() const
{
    switch (anno_->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void STAMPSRV::impostaPeriodo(const QDate &da, const QDate &a)
{
    da_->setText(formatoData(da));
    a_->setText(formatoData(a));
}

// Ticking the box restores the limits of the current year; clearing it passes null dates for both
// ends.
void STAMPSRV::clicAnno()
{
    // The box has already moved on: ticked from not ticked, cleared from ticked or greyed.
    if (anno_->checkState() == Qt::Checked && odatigen)
        impostaPeriodo(odatigen->esercinit, odatigen->esercend);
    else
        impostaPeriodo({}, {});
}

// Adapts the options to the kind and drops choices that no longer apply, so that a hidden or
// disabled option cannot influence the next print.
void STAMPSRV::sceglitipo(int tipo)
{
    // A click has already moved the group; the test matters when the method is called from code
    // with another kind.
    if (tipo_->valore() != tipo)
        tipo_->impostavalore(tipo);
    // The box turns grey while the dates stay as they are.
    if (tipo == BILANCIO || tipo == DETRAIBILITA)
        anno_->setCheckState(Qt::PartiallyChecked);
    // The party code is dropped at each choice of kind, even from suppliers to customers, because
    // a code picked on one side does not belong to the other.
    lccodcliforn_.clear();
    codice_->setText(QStringLiteral(".........."));
    const bool situazioni = tipo == FORNITORI || tipo == CLIENTI;
    modo_->setVisible(situazioni);
    modo_->setEnabled(situazioni);
    cerca_->setEnabled(situazioni);
    pertipo_->setEnabled(situazioni);
    // The type and area filters survive a move between suppliers and customers but not a move to
    // another kind.
    if (!situazioni) {
        pertipo_->setChecked(false);
        tipoanag_->setEnabled(false);
        accettati_->hide();
        filtro_.clear();
    }
    // The cash check applies to these three kinds only; elsewhere it is cleared as well as
    // disabled, so an old tick is not carried back later.
    const bool ritenute = tipo == ACQUISTIRITENUTA || tipo == ONORARIRITENUTA || tipo == CERTIFICAZIONI;
    percassa_->setEnabled(ritenute);
    if (!ritenute)
        percassa_->setChecked(false);
    // The list of customers and suppliers runs from "Esporta" alone, while the certificates have
    // no export.
    stampa_->setEnabled(tipo != ELENCOCLIFOR);
    esporta_b_->setVisible(tipo != CERTIFICAZIONI);
    esporta_b_->setEnabled(tipo != CERTIFICAZIONI);
    // An accepted filter keeps "Apri" disabled until stamp uses it or a change of kind discards
    // it.
    apri_->setEnabled(tipo != CERTIFICAZIONI && filtro_.isEmpty());
    seguicontenuto();
}

// Cancelling returns an empty map and changes nothing on screen. The button is enabled only while
// `filtro_` is empty, so opening the form cannot overwrite an accepted filter.
void STAMPSRV::apriFiltro()
{
    filtro_ = apriForm(QStringLiteral("ANAGSETT"), {}, true).toMap();
    if (!filtro_.isEmpty()) {
        accettati_->show();
        apri_->setEnabled(false);
        seguicontenuto();
    }
}

// Sends the chosen kind to its print. The order of the tests matters: kinds with their own period
// rule return before the common period check, and the switch handles what remains.
void STAMPSRV::stamp(bool llexport)
{
    if (!odatigen)
        return;
    const int tipo = tipo_->valore();
    odatigen->puntaesercizio(odatigen->esercur);
    // The limits are read after puntaesercizio, so they reflect whatever it sets for the current
    // year.
    const QDate inizio = odatigen->esercinit, fine = odatigen->esercend;
    const int base = base_->valore() == 2 ? 2 : 1;
    if (tipo >= PARTITARIORICL) {
        if (!periodoValido(data_da(), data_a(), inizio, fine)) {
            FaMyAlert(MSG_PERIODO_ERRATO);
            return;
        }
        if (tipo == PARTITARIORICL)
            stampapartricl(llexport, data_da(), data_a());
        else
            bilpercontoricl(tipo == PIANORICL ? 1 : 2, llexport, data_da(), data_a(), base);
        return;
    }
    // The area filter serves one print only; the statements alone apply it.
    const auto area = filtroDaMappa(filtro_);
    // `area` was taken from the map above; clearing first would lose the filter before the
    // statements could use it.
    if (!filtro_.isEmpty()) {
        filtro_.clear();
        accettati_->hide();
        apri_->setEnabled(tipo != CERTIFICAZIONI);
        seguicontenuto();
    }
    if (tipo == FORNITORI || tipo == CLIENTI) {
        newsitcliforn(llexport, tipo, area);
        return;
    }
    if (tipo == ELENCOCLIFOR) {
        // The same call serves whichever button was pressed, so `llexport` plays no part here.
        elencoClientiFornitori(this, data_da(), data_a());
        return;
    }
    if (tipo == RIEPILOGO770) {
        newmod770(llexport, data_da(), data_a());
        return;
    }
    // The withholding prints read entries only: their period need only end in the year.
    if (tipo >= ACQUISTIRITENUTA ? !periodoValido(data_a(), data_a(), inizio, fine)
                                 : !periodoValido(data_da(), data_a(), inizio, fine)) {
        // With a year from 1 January to 31 December 2024, the period 1 December 2023 to 31 January
        // 2024 stops here for the trial balance. The withholding kinds pass, because they test the
        // end date alone, given as both ends.
        FaMyAlert(MSG_PERIODO_ERRATO);
        return;
    }
    const auto e = esercizioCorrente();
    const int valuta = e ? e->valutaeser : 2;
    const bool chiuso = e && e->chiuso;
    switch (tipo) {
    case BILANCIO: {
        // `regchiusura` is shared with the trial balance form, so its value is kept and put back
        // once the print is done. A closed year is computed with it false.
        const bool prima = regchiusura;
        if (chiuso) {
            FaMyAlert(QStringLiteral("L'Esercizio è chiuso. Il programma riconosce le scritture automatiche di chiusura ma "
                                     "non quelle ev. fatte manualmente. Meglio effettuare i controlli con la procedura di "
                                     "riscontro contabile."));
            regchiusura = false;
        }
        bilsintetico_2(valuta, chiuso);
        regchiusura = prima;
        break;
    }
    case DETRAIBILITA: detrabcosti(valuta, llexport); break;
    case MASTRINI: mastriconti(valuta, llexport); break;
    case ACQUISTIRITENUTA:
    case ONORARIRITENUTA:
        // The order combo's second entry, index 1, means sorting by party code; index 0 means by
        // name.
        stampaListaRitenute({tipo == ONORARIRITENUTA ? ListaRitenute::Onorari : ListaRitenute::Acquisti, data_da(), data_a(),
                             percassa_->isChecked(), ordine_->currentIndex() == 1, qualecont()},
                            llexport);
        break;
    case CERTIFICAZIONI: stampaCertificatiRitenute(data_da(), data_a()); break;
    default: nonDisponibile(tipo); break;
    }
}

// Computes the condensed trial balance and exports or prints it. It reads `regchiusura` and
// `esporta_`, so both must be set before the call, as stamp and the button handlers do.
void STAMPSRV::bilsintetico_2(int valutacur, bool eserchiuso)
{
    const int base = base_->valore() == 2 ? 2 : 1;
    auto b = bilanciosintetico(base, solosotto_->isChecked(), data_da(), data_a(), regchiusura);
    if (!b || !oreportenv)
        return;
    if (esporta_) {
        const FogliBilancioSintetico fogli = fogliBilancioSintetico(*b, base);
        // `fogli` must outlive the call, since the list holds plain pointers to its two sheets.
        esporta(QList<FoglioEsportazione>{{fogli.righe.get(), colonneBilancioSintetico(), QString()},
                                          {fogli.totali.get(), colonneBilancioSintetico(),
                                           QString::fromLatin1(FOGLIO_TOTALI)}},
                QStringLiteral("TmpBilancio"));
        return;
    }
    // Any answer other than "N" counts as yes and puts the date and time on the print.
    const bool orario = FaMyAlert(QStringLiteral("Vuoi che siano indicate data e ora di stampa?"), 1) != QLatin1String("N");
    reportenv &env = *oreportenv;
    env.reset();
    env.swreport = base;
    env.swreport2 = eserchiuso ? 1 : 0;
    env.valutacur = valutacur;
    env.totatti = b->totsinistra;
    env.totpassi = b->totdestra;
    env.saldopatrim = b->risultatopatrim;
    env.totcosti = b->totcosti;
    env.totricavi = b->totricavi;
    env.totordine = b->totordine;
    env.saldoecon = b->saldoecon;
    env.sbilancio = b->sbilancio;
    env.sospesi = b->sospesi;
    // The amount from other years is passed on for the cash basis alone; on the accrual basis it
    // is zero.
    env.importo1 = base == 2 ? b->altrieserc : 0.0;
    env.campo10 = orario ? QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm")) : QString();
    if (odatigen)
        env.inte = intestazioneAzienda(*odatigen, FormatoIntestazione::Indirizzo);
    env.data_da = data_da();
    env.data_a = data_a();
    // This print has a fixed layout, so the user is not asked to choose one.
    env.stampa(QStringLiteral("BILSINTE"), *b->righe);
}

// Asks for the limit, computes the deductible and non-deductible shares of the costs, then exports
// or prints them.
void STAMPSRV::detrabcosti(int lnvaluta, bool llexport)
{
    const bool aziendaCassa = cassa(qualecont());
    const QVariant risposta = apriForm(QStringLiteral("CD_SPERIST"), {}, true);
    // Closing the question without an answer does not stop the print: the limit becomes 100.
    const double limite = risposta.isValid() ? risposta.toDouble() : 100.0;
    const int base = base_->valore() == 2 ? 2 : 1;
    const auto d = detrabilita(base, data_da(), data_a(), limite, aziendaCassa, regchiusura);
    // A period whose figures could not be computed stops here, after the message.
    if (!d)
        return;
    // An empty result is reported as a matter of the chart of accounts, not of the period.
    if (d->righe->righe() == 0) {
        FaMyAlert(QStringLiteral("Controlla il Piano dei conti."));
        return;
    }
    if (llexport) {
        esporta(*d->righe, QStringLiteral("Detrcosti"),
                {QStringLiteral("id"), QStringLiteral("descr"), QStringLiteral("deducirpef"), QStringLiteral("classe"),
                 QStringLiteral("totcompe"), QStringLiteral("totcassa"), QStringLiteral("quotadetr"),
                 QStringLiteral("quotainde")});
        return;
    }
    if (!oreportenv || !odatigen)
        return;
    reportenv &env = *oreportenv;
    env.reset();
    env.titoloreport = titoloDetrabilita(base, data_da(), data_a(), odatigen->esercur, odatigen->esercinit,
                                         odatigen->esercend);
    env.valutacur = lnvaluta;
    env.importo1 = d->totdetr;
    env.importo2 = d->totinde;
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("DETRCOST"));
    // A number below 1 or an empty name means that no layout was chosen.
    if (env.param_reportnum >= 1 && !env.param_report.isEmpty())
        env.stampapredefinita(*d->righe);
}

// Asks for an account, reads the ledger rows and prints them, or exports either the rows or just
// the balances.
void STAMPSRV::mastriconti(int valutacur, bool llexport)
{
    if (!odatigen)
        return;
    RichiestaMastrini r;
    r.base = base_->valore() == 2 ? 2 : 1;
    r.da = data_da();
    r.a = data_a();
    const auto e = esercizioCorrente();
    r.chiuso = e && e->chiuso;
    // Closing the account form without a choice gives an empty text and the run goes on with it;
    // ambitoMastrini later derives the scope of the print from the same value.
    r.conto = apriFormCon(QStringLiteral("CD_CONTI"), ParametriCdConti{.mastrino = true}, true).toString().trimmed();
    // A currency of 0 or less is replaced by the euro for the computation.
    r.valuta = valutacur > 0 ? valutacur : VALUTA_EURO;
    WaitStart(QStringLiteral("Operazione in corso..."));
    QString senzaCambio;
    const auto righe = righeMastrini(r, &senzaCambio);
    // The wait ends before the result is examined, so that no message appears while it is still
    // on.
    WaitEnd();
    if (!righe) {
        // A null result has two causes: a text in `senzaCambio` says that an exchange rate is
        // missing, while an empty one leaves the general I/O error.
        if (!senzaCambio.isEmpty())
            FaMyAlert(senzaCambio);
        else
            IOErr();
        return;
    }
    if (righe->righe() == 0) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    if (!llexport) {
        if (!oreportenv)
            return;
        reportenv &env = *oreportenv;
        env.reset();
        env.swreport = ambitoMastrini(r.conto);
        env.valutacur = valutacur;
        env.data_da = r.da;
        env.data_a = r.a;
        env.esercizio = odatigen->esercur;
        env.titoloreport = titoloMastrini(r);
        QList<QStringList> lista;
        env.chiediqualereport(lista, QStringLiteral("MASTRINI"));
        if (env.param_reportnum >= 1 && !env.param_report.isEmpty())
            env.stampapredefinita(*righe);
        return;
    }
    // Only "N" exports the full rows; any other answer writes one balance per ledger account, to a
    // spreadsheet with its own name and columns.
    if (FaMyAlert(QStringLiteral("Vuoi solo i saldi di ogni mastrino?"), 1) == QLatin1String("N"))
        esporta(*esportazioneMastrini(*righe), QStringLiteral("TmpMastrini"), colonneEsportazioneMastrini());
    else
        esporta(*saldiMastrini(*righe), QStringLiteral("SaldiMastrini"), colonneSaldiMastrini());
}

} // namespace tavrin
