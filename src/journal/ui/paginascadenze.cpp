/*
 * Shows part of a journal entry and sends the user's changes back to the entry state it shares
 * with the form. The constructor builds the controls and ties the editable ones to state fields
 * through legami_. Leaving a control, choosing from a list or ticking a box then updates the
 * state, mostly through a core function, and mostra() redraws the page from it. The form calls
 * apertura() for a newly opened entry and attiva() when the page comes into view. The flag
 * riempiendo_ marks a refill, so that its side effects are not taken for input.
 */
#include "journal/ui/paginascadenze.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/statopartita.h"
#include "library/core/importi.h"
#include "schema/ui/grigliarisultato.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Positions count from 1 while a QVariantList counts from 0, so the fill methods subtract 1:
// VALUTA_ID 4 is read with value(3).
constexpr int VALUTA_NOME = 1, VALUTA_ID = 4;  // columns of arrayvaluta, counting from 1
constexpr int TERMINI_DESCR = 1, TERMINI_CODICE = 2;

// A rate as the box shows it: "," decimals, no trailing zeros; "" for 0.
QString testoCambio(double cambio)
{
    if (cambio == 0)
        return QString();
    // Ten fixed decimals, then the cleaning: 1936.27 gives "1.936,2700000000", loses the thousands
    // point, then the final zeros, and ends as "1936,27".
    QString t = QLocale(QLocale::Italian).toString(cambio, 'f', 10);
    t.remove(QLocale(QLocale::Italian).groupSeparator());
    // The comma stops this loop, so zeros of the whole part survive: "100,0000000000" becomes
    // "100," here and "100" after the next step.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t;
}

// Reverse of testoCambio(). Empty, unreadable, zero or negative text gives 0, which the box then
// shows as empty.
double leggiCambio(const QString &testo)
{
    QString t = testo.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0 ? v : 0.0;
}

// The code of the terms as the entry keeps it: the number without leading zeros, "00" none.
bool stessoTermine(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const int na = a.trimmed().toInt(&okA), nb = b.trimmed().toInt(&okB);
    // "02" and "2" are the same terms because both read as 2. When either side is not a number the
    // trimmed texts must be equal, so an empty code does not match "00"; the caller replaces it
    // first.
    if (okA && okB)
        return na == nb;
    return a.trimmed() == b.trimmed();
}

} // namespace

PaginaScadenze::PaginaScadenze(StatoPartita &stato, QWidget *parent) : QWidget(parent), stato_(stato)
{
    setObjectName(QStringLiteral("PaginaScadenze"));
    // The default opener looks at otavrin when it is called, not now, so the page can be built
    // before the application object exists. The form or a test may put its own function here.
    apriscadenzario = [](const ParametriScadenzario &a) {
        if (otavrin)
            otavrin->apriscadenzario(a);
    };
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(4, 2, 4, 2);
    auto *sinistra = new QVBoxLayout;
    auto *destra = new QVBoxLayout;
    h->addLayout(sinistra, 1);
    h->addSpacing(10);
    h->addLayout(destra, 1);

    // ---- the due dates ----
    sinistra->addWidget(etichetta("L1", QStringLiteral(" Scadenze: ")));
    auto *date = new QGridLayout;
    date->setVerticalSpacing(1);
    date->addWidget(etichetta(nullptr, QStringLiteral("(Date)")), 0, 1);
    date->addWidget(etichetta(nullptr, QStringLiteral("(Importi)")), 0, 2);
    date->addWidget(etichetta(nullptr, QStringLiteral("1°")), 1, 0);
    date->addWidget(etichetta(nullptr, QStringLiteral("2°")), 2, 0);
    TE3 = casellaPartita("TE3", 10);
    TE4 = casellaPartita("TE4", 10);
    TE5 = casellaPartita("TE5");
    TE6 = casellaPartita("TE6");
    date->addWidget(TE3, 1, 1);
    date->addWidget(TE4, 2, 1);
    date->addWidget(TE5, 1, 2);
    date->addWidget(TE6, 2, 2);
    date->setColumnStretch(3, 1);
    sinistra->addLayout(date);
    auto *L12 = etichetta("L12", QStringLiteral("Gli importi comunicati vengono riportati anche in scadenzario. "
                                                "Alle date prive di importo viene sttribuito il totale dell' operazione."));
    L12->setWordWrap(true);
    QFont piccolo = L12->font();
    piccolo.setPointSizeF(piccolo.pointSizeF() * 0.85);
    L12->setFont(piccolo);
    sinistra->addWidget(L12);

    L91 = etichetta("L91", QStringLiteral("Condizioni di pagamento:"));
    CB3 = new combo_base;
    CB3->setObjectName(QStringLiteral("CB3"));
    CB3->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CB3->setMinimumContentsLength(16);
    sinistra->addWidget(L91);
    sinistra->addWidget(CB3);
    auto *riba = new QHBoxLayout;
    CK3 = new check_base;
    CK3->setObjectName(QStringLiteral("CK3"));
    CK3->setText(QStringLiteral("Riscossione con RIBA"));
    C4 = new butt_base(QStringLiteral("Genera scadenze"));
    C4->setObjectName(QStringLiteral("C4"));
    riba->addWidget(CK3);
    riba->addStretch(1);
    riba->addWidget(C4);
    sinistra->addLayout(riba);
    // The notes in a smaller type, wrapped to the column.
    for (const auto &[nome, testo] :
         {std::pair{"L10", "La scelta di una condizione di pag.to genera le scadenze previste in tabella. Ulteriori "
                           "scadenze vanno annotate sullo scadenzario generale"},
          std::pair{"L92", "con il comando Genera scadenze, e ciò"}, std::pair{"L93", "Anche in caso di una gestione manuale"}}) {
        label_base *l = etichetta(nome, QString::fromUtf8(testo));
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
        sinistra->addWidget(l);
    }

    // ---- the entry's items in the schedule ----
    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(etichetta("L9", QStringLiteral("Ricerca su scadenzario generale")));
    ricerca->addStretch(1);
    C1 = new butt_base(QStringLiteral("Cerca"));
    C1->setObjectName(QStringLiteral("C1"));
    ricerca->addWidget(C1);
    sinistra->addLayout(ricerca);
    Grid1 = new GrigliaRisultato;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // The column functions read a row of the Risultato by field name. Amounts take the entry's
    // currency, or the year's when testata.valuta is not above 0, as it stands when the grid asks
    // for the text.
    Grid1->impostaColonne(
        {{QStringLiteral("Data"), [](const Risultato &r, int i) { return formatoData(r.data(i, r.indiceColonna(QStringLiteral("datascad")))); }},
         {QStringLiteral("Importo"),
          [this](const Risultato &r, int i) {
              return MostraDareAvere(r.numero(i, r.indiceColonna(QStringLiteral("importo"))),
                                     stato_.testata.valuta > 0 ? stato_.testata.valuta : stato_.valutaAnno, false);
          }},
         GrigliaRisultato::campo(QStringLiteral("Descrizione"), QStringLiteral("descrscad"))});
    Grid1->setColumnWidth(0, 76);
    Grid1->setColumnWidth(1, 76);
    Grid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    Grid1->setMinimumHeight(90);
    sinistra->addWidget(Grid1, 1);
    auto *sbf = new QHBoxLayout;
    L90 = etichetta("L90", QStringLiteral("Trasforma in:"));
    C2 = new butt_base(QStringLiteral("Anticipazione SBF"));
    C2->setObjectName(QStringLiteral("C2"));
    sbf->addWidget(L90);
    sbf->addWidget(C2);
    sbf->addStretch(1);
    sinistra->addLayout(sbf);

    // ---- attestation, note, deferred VAT ----
    CK1 = new check_base;
    CK1->setObjectName(QStringLiteral("CK1"));
    CK1->setText(QStringLiteral("Attestato versamento Ritenuta IRPEF di Euro:"));
    destra->addWidget(CK1);
    auto *rigaData = new QHBoxLayout;
    L13 = etichetta("L13", QString());
    L13->setMinimumWidth(60);
    L13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L3 = etichetta("L3", QStringLiteral("in data:"));
    TE1 = casellaPartita("TE1", 10);
    TE1->setMaximumWidth(100);
    rigaData->addWidget(L13);
    rigaData->addSpacing(10);
    rigaData->addWidget(L3);
    rigaData->addWidget(TE1);
    rigaData->addStretch(1);
    destra->addLayout(rigaData);
    L4 = etichetta("L4", QStringLiteral("Pervenuto"));
    destra->addWidget(L4);
    destra->addSpacing(4);
    destra->addWidget(etichetta("L6", QStringLiteral("Annotazioni :")));
    TE2 = casellaPartita("TE2", 40);
    destra->addWidget(TE2);
    destra->addWidget(etichetta("L7", QStringLiteral("(Per le stampe  - max 40 caratteri)")));
    CK2 = new check_base;
    CK2->setObjectName(QStringLiteral("CK2"));
    CK2->setText(QStringLiteral("Giroconto attivazione IVA sospesa"));
    destra->addWidget(CK2);

    // ---- currency and invoice of a payment entry ----
    destra->addSpacing(6);
    destra->addWidget(etichetta("L14", QStringLiteral("Particolarità della scrittura:")));
    auto *grigliaValuta = new QGridLayout;
    grigliaValuta->setVerticalSpacing(2);
    auto *nomeValuta = new QHBoxLayout;
    nomeValuta->setSpacing(0);
    nomeValuta->addWidget(etichetta("L18", QStringLiteral("Valuta")));
    nomeValuta->addWidget(etichetta("L17", QStringLiteral(" docum.to:")));
    grigliaValuta->addLayout(nomeValuta, 0, 0);
    CB2 = new combo_base;
    CB2->setObjectName(QStringLiteral("CB2"));
    grigliaValuta->addWidget(CB2, 0, 1, 1, 2);
    auto *nomeCambio = new QHBoxLayout;
    nomeCambio->setSpacing(4);  // the caption "c/euro:" has no blank of its own
    nomeCambio->addWidget(etichetta("L15", QStringLiteral("Cambio")));
    nomeCambio->addWidget(etichetta("Lb18", QStringLiteral("c/euro:")));
    grigliaValuta->addLayout(nomeCambio, 1, 0);
    TE12 = casellaPartita("TE12", 20);
    grigliaValuta->addWidget(TE12, 1, 1, 1, 2);
    grigliaValuta->addWidget(etichetta("L16", QStringLiteral("Cod.:")), 2, 0);
    TE9 = casellaPartita("TE9", 3);
    // The code is shown and not typed: the box takes no focus, and its binding has an empty
    // reading function.
    TE9->setReadOnly(true);
    TE9->setFocusPolicy(Qt::NoFocus);
    TE9->setMaximumWidth(40);
    grigliaValuta->addWidget(TE9, 2, 1);
    L20 = etichetta("L20", QString());
    grigliaValuta->addWidget(L20, 2, 2);
    L19 = etichetta("L19", QStringLiteral("Rif. 1° nota fattura origine:"));
    grigliaValuta->addWidget(L19, 3, 0);
    TE7 = casellaPartita("TE7", 10);
    grigliaValuta->addWidget(TE7, 3, 1);
    C5 = new butt_base(QStringLiteral("Apri"));
    C5->setObjectName(QStringLiteral("C5"));
    grigliaValuta->addWidget(C5, 3, 2);
    grigliaValuta->setColumnStretch(2, 1);
    destra->addLayout(grigliaValuta);
    destra->addStretch(1);

    // ---- bindings and events ----
    legami_.data(TE3, &TestataPartita::datascadf1, [this] { lasciaPrimaScadenza(stato_); });
    legami_.data(TE4, &TestataPartita::datascadf2, [this] { lasciaSecondaScadenza(stato_); });
    legami_.importo(TE5, &TestataPartita::impscad1);
    legami_.importo(TE6, &TestataPartita::impscad2);
    legami_.data(TE1, &TestataPartita::datattvers);
    // The instalments beside their dates: first date, first instalment, second date, second.
    setTabOrder(TE3, TE5);
    // Set after the layouts have been filled, since setTabOrder() needs both widgets in the same
    // window.
    setTabOrder(TE5, TE4);
    setTabOrder(TE4, TE6);
    legami_.intero(TE7, &TestataPartita::madrerata, [this] { lasciaRiferimentoOrigine(stato_); });
    // The note is cut to 40 characters on its way into the state, and its outer blanks are dropped
    // when shown.
    legami_ << LegamePartita{TE2, [this] { stato_.testata.notauffici = TE2->text().left(40); },
                             [this] { TE2->setText(stato_.testata.notauffici.trimmed()); }, {}};
    // The text goes through leggiCambio() and comes back through testoCambio(), so a rate typed as
    // "1936,270" is shown as "1936,27" at the next redraw.
    legami_ << LegamePartita{TE12, [this] { stato_.testata.cambio = leggiCambio(TE12->text()); },
                             [this] { TE12->setText(testoCambio(stato_.testata.cambio)); }, {}};
    legami_ << LegamePartita{TE9, [] {}, [this] { TE9->setText(QString::number(stato_.testata.valuta)); }, {}};
    // The terms as a row of the list (the empty row stands for "00"); leaving the list computes
    // the due dates.
    legami_ << LegamePartita{CB3, [] {},
                             [this] {
                                 // An entry without terms must find the "00" row, and
                                 // stessoTermine() would not match an empty text with it.
                                 const QString codice = stato_.testata.codclifexp.trimmed().isEmpty()
                                                            ? QStringLiteral("00")
                                                            : stato_.testata.codclifexp;
                                 int riga = 0;
                                 for (int i = 0; i < CB3->count(); ++i)
                                     if (stessoTermine(CB3->itemData(i).toString(), codice))
                                         riga = i;
                                 // Without a match row 0 stays chosen; an empty list takes -1, the
                                 // index for no choice.
                                 CB3->setCurrentIndex(CB3->count() > 0 ? riga : -1);
                             },
                             [this] { lasciaCondizioni(stato_); }};
    // The document currency; without one, the entry's own.
    legami_ << LegamePartita{CB2, [] {},
                             [this] {
                                 const TestataPartita &t = stato_.testata;
                                 // A positive valutaorig wins over valuta. If no row carries the
                                 // resulting id, the index stays -1 and the list shows no choice,
                                 // rather than a wrong currency.
                                 const int valuta = t.valutaorig > 0 ? t.valutaorig : t.valuta;
                                 int riga = -1;
                                 for (int i = 0; i < CB2->count(); ++i)
                                     if (CB2->itemData(i).toInt() == valuta)
                                         riga = i;
                                 CB2->setCurrentIndex(riga);
                             },
                             {}};
    // Runs after the last binding has been added, because a control bound later would get no
    // filter and leaving it would go unnoticed. Check boxes and buttons are not bound; they work
    // through their signals below.
    for (const LegamePartita &l : legami_)
        l.controllo->installEventFilter(this);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex(), so a redraw does
    // not come back here.
    connect(CB3, &QComboBox::activated, this, [this](int i) {
        if (riempiendo_ || i < 0)
            return;
        // The code must be stored before the focus moves: CB3's binding reads nothing by itself,
        // and the focus leaving the list is what makes eventFilter() run lasciaCondizioni() on the
        // chosen code.
        stato_.testata.codclifexp = CB3->itemData(i).toString();
        TE3->setFocus();
    });
    connect(CB2, &QComboBox::activated, this, [this](int i) {
        if (riempiendo_ || i < 0)
            return;
        // The core wants the row counted from 1, so the first currency is passed as 1. Its answer
        // tells whether the rate may be edited and is kept for the following redraws.
        cambioAbilitato_ = scegliValutaDocumento(stato_, i + 1);
        mostra();
    });
    // The check boxes use clicked, which setChecked() does not emit; mostra() can therefore set
    // the marks without running these handlers again.
    connect(CK3, &QCheckBox::clicked, this, [this](bool si) {
        stato_.impostaRiba(si);
        mostra();
    });
    connect(CK1, &QCheckBox::clicked, this, [this](bool si) {
        // A date set in oggi replaces the computer's date, which lets a test get a fixed result.
        cliccaAttestato(stato_, si, oggi.isValid() ? oggi : QDate::currentDate());
        mostra();
    });
    connect(CK2, &QCheckBox::clicked, this, [this](bool si) {
        cliccaIvaSospesa(stato_, si);
        mostra();
    });
    connect(C4, &QPushButton::clicked, this, &PaginaScadenze::generaScadenze);
    connect(C1, &QPushButton::clicked, this, &PaginaScadenze::cerca);
    // The clicked row is also the row of elenco_, so the check against its size comes before the
    // amount is read. The redraw then shows whatever trasformainsbf() changed in the flags of the
    // SBF button.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int riga, int) {
        if (!elenco_ || riga < 0 || riga >= elenco_->righe())
            return;
        stato_.trasformainsbf(elenco_->numero(riga, elenco_->indiceColonna(QStringLiteral("importo"))));
        mostra();
    });
    connect(C2, &QPushButton::clicked, this, [this] {
        // The state is prepared before the hook shows the payments page, so that page opens on the
        // updated entry.
        stato_.abilitasbf();
        if (mostraPagamenti)
            mostraPagamenti();
    });
    connect(C5, &QPushButton::clicked, this, [this] {
        if (apriOrigine)
            apriOrigine();
    });
}

PaginaScadenze::~PaginaScadenze() = default;

// A null name leaves the label without an object name, as for the captions no code or test needs
// to find. The label has no parent here; the layout that receives it provides one.
label_base *PaginaScadenze::etichetta(const char *nome, const QString &testo)
{
    auto *l = new label_base(testo);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// A form that sets no solalettura hook leaves the page writable.
bool PaginaScadenze::scrivibile() const { return !(solalettura && solalettura()); }

// Handles the loss of focus of the bound controls. legami_.lascia() deals with the control that
// was left, and a true answer brings a full redraw, because a leaving function may have changed
// other fields. The riempiendo_ test matters since mostra() can disable the focused control, which
// makes Qt send a focus-out in the middle of the refill.
bool PaginaScadenze::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Leaving a control: not when the window only loses the focus to a message or a popup, nor
    // when the page goes out of view (the form has read the value being typed already).
    if (evento->type() == QEvent::FocusOut && !riempiendo_ && isVisible()) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && scrivibile())
            if (legami_.lascia(qobject_cast<QWidget *>(oggetto)))
                mostra();
    }
    // The event goes on to the control in any case; swallowing it would leave the box drawn as if
    // it still had the focus.
    return QWidget::eventFilter(oggetto, evento);
}

// For the two lists the reading function is empty: their choice is already in the state, stored
// when it was made.
bool PaginaScadenze::scrivicontrollo(QWidget *controllo) { return legami_.leggi(controllo); }

// The code goes into the item data as text, where the CB3 binding compares it and the choice
// handler picks it up.
void PaginaScadenze::riempiCondizioni()
{
    CB3->clear();
    for (const QVariantList &r : arraytipopagnew)
        CB3->addItem(r.value(TERMINI_DESCR - 1).toString(), r.value(TERMINI_CODICE - 1).toString());
}

// No row of arrayvaluta is skipped, so a list index plus 1 is the row's position counted from 1.
// The CB2 handler relies on this; filtering rows here would make it pass the wrong currency.
void PaginaScadenze::riempiValute()
{
    CB2->clear();
    for (const QVariantList &r : arrayvaluta)
        CB2->addItem(r.value(VALUTA_NOME - 1).toString(), r.value(VALUTA_ID - 1).toInt());
}

// Clears what belongs to the entry shown before: the SBF and "Genera scadenze" flags, the search
// result and the visibility set. It does not redraw the bound controls; attiva() does that when
// the page is shown.
void PaginaScadenze::apertura()
{
    const TestataPartita &t = stato_.testata;
    stato_.controlli.anticipoSbfPagina4Visibile = false;
    stato_.controlli.anticipoSbfPagina4 = false;
    stato_.controlli.generaScadenzeVisibile = false;
    apriVisibile_ = t.tipo;
    cambioAbilitato_ = t.movimento() || t.tipo;
    // A provisional set, with the origin reference as its one explicit choice, until attiva()
    // replaces it with the one computed from the state.
    controlli_ = ControlliScadenze{};
    controlli_.rifOrigine = t.tipo;
    L20->setText(stato_.controlli.valutaPagina4);
    // The old result must go, or a click on its rows would apply another entry's amount to this
    // one.
    elenco_.reset();
    mostraElencoScadenze();
}

// The lists are rebuilt at each showing. The order matters: clear() loses the chosen rows, and
// mostra() finds them again in the new items, using the controlli_ computed just before it.
void PaginaScadenze::attiva()
{
    riempiendo_ = true;
    riempiCondizioni();
    riempiValute();
    riempiendo_ = false;
    controlli_ = attivaScadenze(stato_);
    mostra();
}

// Redraws from the state, with no reading of the controls, so a value still being typed must have
// been stored before. It may be called again at will, but not from within itself: the inner call
// would switch riempiendo_ off too early.
void PaginaScadenze::mostra()
{
    riempiendo_ = true;
    for (const LegamePartita &l : legami_)
        l.mostra();
    const TestataPartita &t = stato_.testata;
    const ControlliScadenze &c = controlli_;
    const bool si = scrivibile();
    // A hidden control is disabled as well, and a read-only form disables everything passed
    // through here, whatever its own condition.
    const auto mostraSe = [si](QWidget *w, bool visibile, bool abilitato = true) {
        w->setVisible(visibile);
        w->setEnabled(si && visibile && abilitato);
    };
    mostraSe(L91, c.condizioni);
    mostraSe(CB3, c.condizioni);
    CK3->setChecked(stato_.controlli.riba);
    CK3->setEnabled(si);
    // "Genera scadenze" follows the due dates as they are filled.
    if (!t.tipo)
        stato_.controlli.generaScadenzeVisibile = !t.datasaldo.isValid() && t.datascadf1.isValid() && t.datascadf2.isValid();
    // With tipo set, the flag keeps the value left in the state. Otherwise it has just been worked
    // out: a first date without a second gives false, and so does a valid datasaldo even with both
    // dates filled.
    mostraSe(C4, stato_.controlli.generaScadenzeVisibile);
    mostraSe(L90, stato_.controlli.anticipoSbfPagina4Visibile);
    mostraSe(C2, stato_.controlli.anticipoSbfPagina4Visibile, stato_.controlli.anticipoSbfPagina4);
    mostraSe(CK1, c.attestato);
    mostraSe(L13, c.attestato);
    mostraSe(L3, c.attestato);
    mostraSe(TE1, c.attestato);
    mostraSe(L4, c.attestato);
    CK1->setText(c.didascaliaAttestato);
    CK1->setChecked(t.attvers);
    L13->setText(c.ritenuta);
    // The caption falls back to its initial text, so one left by an earlier entry does not remain.
    L4->setText(c.versamento.isEmpty() ? QStringLiteral("Pervenuto") : c.versamento);
    mostraSe(CK2, c.ivaSospesa);
    // Both conditions are needed: a tipofatven of 9 does not tick the box while the state does not
    // offer it.
    CK2->setChecked(c.ivaSospesa && t.tipofatven == 9);
    // The rate stays visible when it cannot be edited, so it is disabled without going through
    // mostraSe.
    TE12->setEnabled(si && cambioAbilitato_);
    mostraSe(L19, c.rifOrigine);
    mostraSe(TE7, c.rifOrigine);
    mostraSe(C5, apriVisibile_);
    // TE1 repeats its own condition here, otherwise this loop would enable it again without an
    // attestation. TE7 and TE12 are left out because they were settled above.
    for (textedit_base *box : {TE3, TE4, TE5, TE6, TE1, TE2})
        box->setEnabled(si && (box != TE1 || c.attestato));
    CB2->setEnabled(si);
    // Must stay last: from here on a focus-out counts as the user leaving a control.
    riempiendo_ = false;
}

// Searches the schedule by the entry's numreg. A null result is a failed read and is reported; an
// empty one is dropped without a message. So a non-null elenco_ has at least one row.
void PaginaScadenze::cerca()
{
    elenco_ = scadenzeDellaPartita(stato_.testata.numreg);
    if (!elenco_)
        IOErr();
    else if (elenco_->righe() == 0)
        elenco_.reset();
    // Runs after a failure too, so the rows of an earlier search do not stay in view.
    mostraElencoScadenze();
}

void PaginaScadenze::mostraElencoScadenze()
{
    if (elenco_) {
        Grid1->carica(*elenco_);
    } else {
        // Removes the rows and keeps the column headings.
        Grid1->setRowCount(0);
    }
}

// The core builds the new item from the entry's state, and its values are passed to the schedule
// as opening parameters. Without an opener nothing is shown, though nuovaScadenzaPartita() has run
// by then.
void PaginaScadenze::generaScadenze()
{
    const NuovaScadenza n = nuovaScadenzaPartita(stato_);
    if (apriscadenzario)
        apriscadenzario({.llmodal = true, .partita = n.numpartita, .codice = n.codelab, .causale = n.descrizione});
}

} // namespace tavrin
