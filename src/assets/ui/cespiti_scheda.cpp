// The asset form's card: its controls, the card shown and written back, opened, browsed, new, its
// pickers, and its save and deletion.
#include "assets/ui/cespiti_interno.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/textedit_base.h"
#include "schema/ui/controlliform.h"

#include <QEvent>
#include <QGroupBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

namespace {

QString testoCampo(const QVariant &v) { return v.toString().trimmed(); }

// The money boxes of the card and the kind of their value.
struct Casella {
    const char *campo;
    // The kind decides how a box is set up, how mostrascheda formats its value and how
    // scrivicontrollo reads it back. Testo and Conto share the default branch in the last two.
    enum Tipo { Testo, Intero, Decimale, Data, Valuta, Conto } tipo;
    // Most characters for text, decimals, whole numbers and accounts. Dates and amounts leave it
    // at 0 and are limited by their own box type.
    int cifre = 0;
};

// The name serves both as the cursor field and as the object name of the box, and the two must
// stay equal for scrivicontrollo to find its way back. An entry here creates the box; its place in
// the layout is given separately in costruiscischeda.
const Casella caselleScheda[] = {
    {"b_descr", Casella::Testo, 40},     {"categoria", Casella::Testo, 40},  {"codcateg", Casella::Testo, 5},
    {"gruppocat", Casella::Intero, 3},   {"costo", Casella::Valuta},          {"dataacq", Casella::Data},
    {"mesi", Casella::Intero, 2},        {"percord", Casella::Decimale, 8},  {"perceff", Casella::Decimale, 8},
    {"percprimo", Casella::Decimale, 6}, {"percambile", Casella::Decimale, 7}, {"codocum", Casella::Testo, 14},
    {"datafatt", Casella::Data},         {"codforn", Casella::Intero, 6},    {"contopatri", Casella::Conto, 6},
    {"contofondo", Casella::Conto, 6},   {"contocosto", Casella::Conto, 6},  {"contoinde", Casella::Conto, 6},
    {"rivalutaz", Casella::Valuta},      {"datarival", Casella::Data},       {"costorival", Casella::Valuta},
    {"datavend", Casella::Data},         {"impvend", Casella::Valuta},       {"minusval", Casella::Valuta},
    {"plusval", Casella::Valuta},
};

// Returns null for a name not in the table, which is how scrivicontrollo recognises controls that
// are not boxes of the card.
const Casella *casellaDi(const QString &campo)
{
    for (const Casella &c : caselleScheda)
        if (campo == QLatin1String(c.campo))
            return &c;
    return nullptr;
}

// The currency id of a row of the currencies' array (its fourth column), and back.
int idvaluta(int riga)
{
    // A row outside the array, or one without a positive id, falls back on its position plus one:
    // row 1 without an id counts as currency 2.
    const int id = riga >= 0 && riga < arrayvaluta.size() ? arrayvaluta.at(riga).value(3).toInt() : 0;
    return id > 0 ? id : riga + 1;
}
// Searches through idvaluta rather than the raw column, so the fallback ids are found too. The -1
// for an unknown id leaves the combo with nothing selected.
int rigavaluta(int id)
{
    for (int i = 0; i < arrayvaluta.size(); ++i)
        if (idvaluta(i) == id)
            return i;
    return -1;
}

} // namespace

// Creates the boxes from the table first, because the signals and the layout below fetch them from
// caselle_ by name. What the user enters goes to the cursor through imposta, and the controls are
// filled back by mostrascheda.
void CESPITI::costruiscischeda(QWidget *p)
{
    for (const Casella &c : caselleScheda) {
        const QString nome = QString::fromLatin1(c.campo);
        textedit_base *t = casella(p, nome, c.tipo == Casella::Intero || c.tipo == Casella::Conto ? c.cifre : 0);
        if (c.tipo == Casella::Testo || c.tipo == Casella::Decimale)
            t->setMaxLength(c.cifre);
        if (c.tipo == Casella::Data) {
            t->impostaTipo(textedit_base::Tipo::Data);
            t->setMaxLength(10);
        }
        if (c.tipo == Casella::Valuta)
            t->setvaluta(2);
        caselle_.insert(nome, t);
        // Connected here, ahead of the extra connection on the cost below: slots run in the order
        // of connection, so the new cost is already in the cursor when propostabassovalore reads
        // it.
        connect(t, &QLineEdit::editingFinished, this, [this, t] { scrivicontrollo(t); });
    }
    // Read-only stops typing but not text set by code, so mostrascheda can still fill these boxes.
    for (const char *n : {"minusval", "plusval"})
        caselle_.value(QString::fromLatin1(n))->setReadOnly(true);
    // Category name and group come from scegli_categoria together with the code; typing them here
    // could make them disagree with it.
    caselle_.value(QStringLiteral("categoria"))->setReadOnly(true);
    caselle_.value(QStringLiteral("gruppocat"))->setReadOnly(true);
    textedit_base *costo = caselle_.value(QStringLiteral("costo"));
    // The filter notes the cost when the box gains the focus, for propostabassovalore to compare
    // with on leaving.
    costo->installEventFilter(this);
    connect(costo, &QLineEdit::editingFinished, this, [this] { propostabassovalore(); });
    // The textEdited signal comes from typing and not from setText, so showing a card does not
    // enable the calculation. A disposal already posted keeps it disabled.
    for (const char *n : {"datavend", "impvend"})
        connect(caselle_.value(QString::fromLatin1(n)), &QLineEdit::textEdited, this, [this] {
            if (!campo(QStringLiteral("cesscritta")).toBool())
                calcolavend_->setEnabled(true);
        });

    valuta_ = new combo_base(p);
    valuta_->setObjectName(QStringLiteral("valutabene"));
    for (const QVariantList &v : std::as_const(arrayvaluta))
        valuta_->addItem(v.value(0).toString());
    // The activated signal is sent for a choice made by the user, so the index set by mostrascheda
    // does not come back here as an edit.
    connect(valuta_, &QComboBox::activated, this, [this](int n) {
        const int id = idvaluta(n);
        // The currency is stored before the card is shown again, because mostrascheda takes it
        // from the cursor to format the cost.
        imposta(QStringLiteral("valutabene"), id);
        caselle_.value(QStringLiteral("costo"))->setvaluta(id);
        mostrascheda();
    });
    nuovo_ = new optgroup_base(p);
    nuovo_->setObjectName(QStringLiteral("nuovo"));
    nuovo_->opzione(1)->setText(QStringLiteral("Nuovo"));
    nuovo_->opzione(2)->setText(QStringLiteral("Usato"));
    tipo_ = new optgroup_base(p);
    tipo_->setObjectName(QStringLiteral("tipoamto"));
    tipo_->opzione(1)->setText(QStringLiteral("1: Indiretto"));
    tipo_->opzione(2)->setText(QStringLiteral("2: Diretto"));
    orizzontale(nuovo_);
    orizzontale(tipo_);
    for (int n : {1, 2}) {
        connect(nuovo_->opzione(n), &QRadioButton::clicked, this, [this, n] { imposta(QStringLiteral("nuovo"), n); });
        connect(tipo_->opzione(n), &QRadioButton::clicked, this, [this, n] { tipoamto(n); });
    }
    cesscritta_ = spunta(p, QStringLiteral("cesscritta"), QString());
    lblcontab_ = etichetta(p, QStringLiteral("lbl_cesscritta"), QStringLiteral("Contabilizzata"));
    connect(cesscritta_, &QCheckBox::clicked, this, [this](bool si) { imposta(QStringLiteral("cesscritta"), si); });

    const auto etich = [p](const char *campo, const char *testo) {
        return etichetta(p, QStringLiteral("lbl_") + QString::fromLatin1(campo), QString::fromUtf8(testo));
    };
    // The small button beside a box that opens its picker. It takes no focus, so a click does not
    // pull the focus out of the box being edited.
    const auto cerca = [this, p](const char *campo, std::function<void()> azione) {
        auto *b = bottone(p, QStringLiteral("BT_") + QString::fromLatin1(campo), QStringLiteral("..."));
        b->setFixedWidth(28);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, std::move(azione));
        return b;
    };
    // Finds a box already made from the table and fixes its width; a name that is not in the table
    // would give a null pointer here.
    const auto box = [this](const char *campo, int larghezza) {
        textedit_base *t = caselle_.value(QString::fromLatin1(campo));
        t->setFixedWidth(larghezza);
        return t;
    };

    auto *g = new QGridLayout;
    g->setVerticalSpacing(4);
    const auto coppia = [](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch(1);
        return h;
    };
    // The current grid row. It is advanced by r++ inside the last widget placed on a row, so a
    // widget added to a row must go before that one.
    int r = 0;
    g->addWidget(etich("b_descr", "Descrizione del Bene:"), r, 0);
    g->addWidget(caselle_.value(QStringLiteral("b_descr")), r++, 1, 1, 3);
    g->addWidget(etich("codcateg", "Cod. categoria:"), r, 0);
    g->addLayout(coppia(box("codcateg", 70), cerca("codcateg", [this] { scegli_categoria(); })), r, 1);
    g->addWidget(etich("gruppocat", "Gruppo:"), r, 2);
    g->addWidget(box("gruppocat", 50), r++, 3);
    g->addWidget(etich("categoria", "Categoria:"), r, 0);
    g->addWidget(caselle_.value(QStringLiteral("categoria")), r++, 1, 1, 3);
    g->addWidget(etich("costo", "Costo di acquisto del Bene:"), r, 0);
    g->addWidget(box("costo", 110), r, 1);
    g->addWidget(etich("valutabene", "Valuta acquisto:"), r, 2);
    g->addWidget(valuta_, r++, 3);
    g->addWidget(etich("dataacq", "Decorrenza Amm.to:"), r, 0);
    g->addWidget(box("dataacq", 100), r, 1);
    g->addWidget(etich("mesi", "Mesi utilizzo:"), r, 2);
    g->addWidget(box("mesi", 50), r++, 3);
    g->addWidget(etich("percord", "Quota Ordinaria-Effettiva:"), r, 0);
    g->addLayout(coppia(box("percord", 66), box("perceff", 66)), r, 1);
    g->addWidget(etich("percprimo", "%1° anno:"), r, 2);
    g->addWidget(box("percprimo", 80), r++, 3);
    g->addWidget(etich("tipoamto", "Tipo Amm.to:"), r, 0);
    g->addWidget(tipo_, r, 1, 1, 2);
    g->addWidget(nuovo_, r++, 3);
    g->addWidget(etich("percambile", "% Indeducibile:"), r, 0);
    g->addWidget(box("percambile", 80), r, 1);
    g->addWidget(etich("codforn", "Fornitore N°:"), r, 2);
    g->addLayout(coppia(box("codforn", 70), cerca("codforn", [this] { scegli_fornitore(); })), r++, 3);
    g->addWidget(etich("codocum", "Con Fattura N°:"), r, 0);
    g->addWidget(box("codocum", 110), r, 1);
    g->addWidget(etich("datafatt", "del:"), r, 2);
    g->addWidget(box("datafatt", 100), r++, 3);
    // The class letter of each account is handed to the account picker, which is asked for
    // accounts of that class.
    const struct {
        const char *campo;
        const char *testo;
        const char *classe;
    } conti[] = {{"contopatri", "Conto Aquisto:", "A"},
                 {"contofondo", "Conto Fondo:", "P"},
                 {"contocosto", "Conto costo deducibile:", "C"},
                 {"contoinde", "Conto costo indeduc.le:", "C"}};
    int k = 0;
    for (const auto &c : conti) {
        // Two accounts to a row, each taking a label column and a box column: the fourth, with k
        // at 3, goes to row r + 1 with its label in column 2 and its box in column 3.
        const int riga = r + k / 2;
        const int colonna = (k % 2) * 2;
        g->addWidget(etich(c.campo, c.testo), riga, colonna);
        const QString campo = QString::fromLatin1(c.campo);
        const QString classe = QString::fromLatin1(c.classe);
        butt_base *b = cerca(c.campo, [this, campo, classe] { scegli_conto(campo, classe); });
        // Kept because direct depreciation disables this picker together with its box.
        if (campo == QLatin1String("contofondo"))
            btfondo_ = b;
        g->addLayout(coppia(box(c.campo, 70), b), riga, colonna + 1);
        ++k;
    }
    // Four accounts on two rows; the step must follow the size of the table above.
    r += 2;
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto *rival = new QGroupBox(QStringLiteral(" Rivalutazioni "), p);
    rival->setObjectName(QStringLiteral("GR_rivalutazioni"));
    // A group's boxes one under the other, each after its label.
    const auto righe = [&](QGroupBox *gruppo, std::initializer_list<std::pair<const char *, const char *>> campi) {
        auto *griglia = new QGridLayout(gruppo);
        int n = 0;
        for (const auto &[campo, testo] : campi) {
            griglia->addWidget(etich(campo, testo), n, 0);
            // The entry is used without a null test, so the names passed to this helper must be in
            // caselleScheda. Dates get the narrower box.
            const bool conData = casellaDi(QString::fromLatin1(campo))->tipo == Casella::Data;
            griglia->addWidget(box(campo, conData ? 100 : 130), n++, 1);
        }
        return griglia;
    };
    auto *gr = righe(rival, {{"rivalutaz", "Importo:"}, {"datarival", "Data:"}, {"costorival", "Costo rivalutato:"}});
    auto *riporta = bottone(rival, QStringLiteral("BT_riporta"), QStringLiteral("Riporta sul piano"));
    connect(riporta, &QPushButton::clicked, this, [this] { riportasulpiano(); });
    // Rows 0 to 2 hold the three boxes of this group, so the buttons take rows 3 and 4.
    gr->addWidget(riporta, 3, 0, 1, 2);

    auto *vend = new QGroupBox(QStringLiteral("  Cessione del Bene  "), p);
    vend->setObjectName(QStringLiteral("GR_cessione"));
    auto *gv = righe(vend, {{"datavend", "Data:"}, {"impvend", "Importo:"}, {"minusval", "Minusvalenza:"},
                            {"plusval", "Plusvalenza:"}});
    calcolavend_ = bottone(vend, QStringLiteral("BT_calcolavend"), QStringLiteral("Calcola"));
    contabilizza_ = bottone(vend, QStringLiteral("BT_contabilizza"), QStringLiteral("Contabilizza"));
    connect(calcolavend_, &QPushButton::clicked, this, [this] { calcolavendita(); });
    connect(contabilizza_, &QPushButton::clicked, this, [this] { contabilizza(); });
    auto *bv = new QHBoxLayout;
    bv->addWidget(calcolavend_);
    bv->addWidget(contabilizza_);
    bv->addWidget(cesscritta_);
    bv->addWidget(lblcontab_);
    bv->addStretch(1);
    // The four boxes of the disposal fill rows 0 to 3.
    gv->addLayout(bv, 4, 0, 1, 2);

    auto *gruppi = new QHBoxLayout;
    gruppi->addWidget(rival);
    gruppi->addWidget(vend, 1);
    auto *mostra = bottone(p, QStringLiteral("BT_mostrapiano"), QStringLiteral("&Mostra il Piano di Ammortamento"));
    connect(mostra, &QPushButton::clicked, this, [this] {
        // Reaching the plan from the card makes the calculation available again.
        calcola_->setEnabled(true);
        mostrapianopagina();
    });
    gr->addWidget(mostra, 4, 0, 1, 2);
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(6, 4, 6, 4);
    l->addLayout(g);
    l->addLayout(gruppi);
    l->addStretch(1);
}

// The card.

QVariant CESPITI::campo(const QString &nome) const
{
    // With no card the answer is an empty QVariant, which converts to 0, false or an empty text.
    // Callers can therefore read a field without first testing for an open card.
    return vc_ && !vc_->eof() ? vc_->valore(nome) : QVariant();
}

// The single gate for changes to the card: outside editing, with cosafare other than 1, the value
// is dropped in silence. Code that fills a card must therefore set cosafare first.
void CESPITI::imposta(const QString &nome, const QVariant &valore)
{
    if (vc_ && !vc_->eof() && cosafare == 1)
        vc_->imposta(nome, valore);
}

// Fills the controls from the cursor, so text typed and not yet written back is overwritten. It is
// called after each group of imposta calls to make their result visible.
void CESPITI::mostrascheda()
{
    // While this is true scrivicontrollo ignores the boxes, so that filling them is not taken for
    // an edit and written back.
    riempiendo_ = true;
    const bool aperta = cosafare == 1 && vc_ && !vc_->eof();
    // Any currency other than 1 is treated as 2, including the 0 read when no card is open.
    const int valuta = campo(QStringLiteral("valutabene")).toInt() == 1 ? 1 : 2;
    caselle_.value(QStringLiteral("costo"))->setvaluta(valuta);
    for (const Casella &c : caselleScheda) {
        textedit_base *t = caselle_.value(QString::fromLatin1(c.campo));
        const QVariant v = campo(QString::fromLatin1(c.campo));
        // With no card being edited the boxes are emptied, even if the cursor still holds a row.
        if (!aperta) {
            t->clear();
            continue;
        }
        switch (c.tipo) {
        case Casella::Data: t->setText(formatoData(v.toDate())); break;
        case Casella::Valuta: t->impostaImporto(v.toDouble()); break;
        // A zero is shown as an empty box, and an empty box is written back as zero.
        case Casella::Intero: t->setText(v.toInt() ? QString::number(v.toInt()) : QString()); break;
        // Four decimals with a comma and no thousands point: 12.5 is shown as 12,5000. Zero gives
        // an empty box here too.
        case Casella::Decimale: t->setText(v.toDouble() ? QLocale(QLocale::Italian).toString(v.toDouble(), 'f', 4).remove(QLatin1Char('.')) : QString()); break;
        default: t->setText(testoCampo(v)); break;
        }
    }
    valuta_->setCurrentIndex(aperta ? rigavaluta(valuta) : -1);
    nuovo_->impostavalore(aperta ? campo(QStringLiteral("nuovo")).toInt() : 0);
    tipo_->impostavalore(aperta ? campo(QStringLiteral("tipoamto")).toInt() : 0);
    // This group lives on the plan page, yet its value is a field of the card; the plan page must
    // therefore have been built before the first call.
    modif_->impostavalore(aperta ? campo(QStringLiteral("modif")).toInt() : 0);
    cesscritta_->setChecked(campo(QStringLiteral("cesscritta")).toBool());
    const bool diretto = campo(QStringLiteral("tipoamto")).toInt() == 2;
    // Direct depreciation, type 2, uses no fund account, so the box and its picker are closed
    // together.
    caselle_.value(QStringLiteral("contofondo"))->setEnabled(!diretto);
    btfondo_->setEnabled(!diretto);
    riempiendo_ = false;
}

// Takes one box back into the cursor when its editing ends. The table gives the kind and with it
// the conversion, the reverse of the one in mostrascheda.
void CESPITI::scrivicontrollo(QWidget *controllo)
{
    auto *t = qobject_cast<textedit_base *>(controllo);
    if (!t || riempiendo_ || cosafare != 1)
        return;
    const Casella *c = casellaDi(t->objectName());
    // The name alone is not enough: the control must be the very box registered under it, so
    // another control with the same name is not written to the card.
    if (!c || !caselle_.contains(t->objectName()) || caselle_.value(t->objectName()) != t)
        return;
    const QString nome = QString::fromLatin1(c->campo);
    const QString testo = t->text().trimmed();
    switch (c->tipo) {
    case Casella::Data: imposta(nome, leggiData(testo)); break;
    // The amount is asked of the box itself, which knows its currency, rather than read from the
    // text.
    case Casella::Valuta: imposta(nome, t->importo()); break;
    case Casella::Intero: imposta(nome, testo.toInt()); break;
    case Casella::Decimale: {
        double d = 0;
        // A text that is not a number leaves the field as it was, unlike the whole numbers above,
        // where it becomes 0.
        if (leggiValuta(testo, d))
            imposta(nome, d);
        break;
    }
    default: imposta(nome, testo); break;
    }
}

// Settles a card just loaded or created before it is shown. It needs cosafare at 1, or its
// corrections to the fields would be dropped by imposta.
void CESPITI::preparascheda()
{
    calcolavend_->setEnabled(false);
    contabilizza_->setEnabled(false);
    const bool diretto = campo(QStringLiteral("tipoamto")).toInt() == 2;
    // Clears a fund account left on a card with direct depreciation, keeping the same rule as
    // tipoamto.
    if (diretto)
        imposta(QStringLiteral("contofondo"), QString());
    // Any value other than 2 becomes 1, so after this call the card has one of the two modes. For
    // a manual plan the call also reads the stored rows.
    sviluppo(campo(QStringLiteral("modif")).toInt() == 2 ? 2 : 1);
    integrale_->setChecked(false);
}

// Loads a card and makes it the one being edited. It does not ask about unsaved changes, so that
// must be settled before the call, as aprialtrask does.
bool CESPITI::apricespite(int lncespite)
{
    lasteserc = odatigen ? odatigen->lasteserc : 0;
    eserctrovati = 0;
    // Without an id nothing is opened and this is not a failure.
    if (lncespite <= 0)
        return true;
    vc_->ripristinaTutto();
    // A failed read and an id no longer in the archive end alike, with the message and with
    // cosafare unchanged.
    if (!cesp().leggirecord(0, lncespite) || vc_->eof()) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return false;
    }
    vp_->ripristinaTutto();
    // Asks for key 0 and not for this asset, to clear the previous card's plan from the buffer.
    // The real plan is read later, on its page or by sviluppo, and both want an empty buffer for
    // that.
    piano().leggirecord(0, 0);
    // Set before preparascheda, which writes to the card through imposta.
    cosafare = 1;
    preparascheda();
    mostrapagina(2);
    statocomandi(SchedaAperta);
    Qualepag->setstringa(QStringLiteral(" Scheda cespite "));
    return true;
}

// Moves through the list by a signed step. Unsaved changes are settled first, and with fewer than
// two assets there is nowhere to go.
void CESPITI::aprialtrask(int lnverso)
{
    if (!ctrlmodifiche())
        return;
    if (!elenco_ || benitrovati < 2)
        return;
    const int riga = griglia_->corrente();
    const int altra = riga + lnverso;
    // Stepping past either end shows the list instead: in a list of 10, a step of 1 from row 9
    // gives 10, and a step of -1 from row 0 gives -1.
    if (altra < 0 || altra >= elenco_->righe()) {
        mostrapagina(1);
        return;
    }
    // The grid moves along with the card, because the next step is counted from its current row.
    griglia_->vai(altra);
    apricespite(int(elenco_->valore(altra, QStringLiteral("bene_id")).toLongLong()));
}

// Opens an empty card with its proposed values. Nothing is stored until the card is saved.
bool CESPITI::nuovascheda()
{
    if (!ctrlmodifiche())
        return false;
    cosafare = 1;
    lasteserc = odatigen ? odatigen->lasteserc : 0;
    cursoreripristina();
    eserctrovati = 0;
    // Reading key 0 empties both buffers before the new row is added. If any of the three calls
    // fails the form goes back to nothing open.
    if (!cesp().leggirecord(0, 0) || !piano().leggirecord(0, 0) || !cesp().nuovorecord()) {
        cosafare = 0;
        return false;
    }
    const int k = qualecont();
    int valuta = 2;
    if (odatigen && odatigen->datiesercizio.righe() > 0)
        valuta = odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
    // The values proposed on the new row. With k at 1 the first-year rate is 50, with k at 2 it is
    // 100; a currency that is not positive is replaced by 2.
    const QList<QPair<const char *, QVariant>> iniziali{
        {"percprimo", (k == 0 || k == 2 || k == 4) ? 100.0 : 50.0},
        {"mesi", 12},
        {"tipoamto", 1},
        {"modif", 1},
        {"nuovo", 1},
        {"valutabene", valuta > 0 ? valuta : 2},
        {"cesscritta", false}};
    for (const auto &v : iniziali)
        imposta(QString::fromLatin1(v.first), v.second);
    // Follows the initial values because it reads tipoamto and modif from the card.
    preparascheda();
    statocomandi(SchedaNuova);
    mostrapagina(2);
    Qualepag->setstringa(QStringLiteral(" Nuova scheda "));
    caselle_.value(QStringLiteral("b_descr"))->setFocus();
    return true;
}

// Choosing direct depreciation erases the fund account from the card. Going back to indirect
// reopens the box but does not bring the account back; picking the category again fills it.
void CESPITI::tipoamto(int tipo)
{
    imposta(QStringLiteral("tipoamto"), tipo);
    if (tipo == 2)
        imposta(QStringLiteral("contofondo"), QString());
    mostrascheda();
}

// Switches the page between the computed and the manual plan: rows editable or not, button text,
// and the full calculation offered for the computed one alone.
void CESPITI::sviluppo(int modif)
{
    // Written only when different, so opening a card does not rewrite a field that already holds
    // the right value.
    if (campo(QStringLiteral("modif")).toInt() != modif)
        imposta(QStringLiteral("modif"), modif);
    const bool manuale = modif == 2;
    modellopiano_->impostaModificabile(manuale);
    // Works together with the model's flag: the flag allows the edit, the triggers decide what
    // starts it.
    grigliapiano_->setEditTriggers(manuale ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    calcola_->setText(manuale ? QStringLiteral("Aggiungi") : QStringLiteral("Calcola"));
    integrale_->setEnabled(!manuale);
    // A manual plan is edited on its stored rows, so they are fetched if none are loaded. A new
    // card has no bene_id and nothing to fetch, and rows already in the buffer are not replaced.
    if (manuale && eserctrovati == 0 && vp_->righe() == 0 && campo(QStringLiteral("bene_id")).toInt() > 0) {
        leggipiano();
        mostrapiano();
    }
}

// Remembers the stored cost as the box gains the focus. The event is then passed on, so the box
// behaves as usual.
bool CESPITI::eventFilter(QObject *o, QEvent *e)
{
    if (o == caselle_.value(QStringLiteral("costo")) && e->type() == QEvent::FocusIn)
        costoEntrata_ = campo(QStringLiteral("costo")).toDouble();
    return form_base_tabs::eventFilter(o, e);
}

// Proposes writing off a low-value asset in one year. It runs when editing of the cost ends, after
// the cost has reached the cursor.
void CESPITI::propostabassovalore()
{
    if (cosafare != 1)
        return;
    const double costo = campo(QStringLiteral("costo")).toDouble();
    // Only a cost just changed: a rate or an account the user chose is not reset again.
    if (importiUguali(costo, costoEntrata_, 2))
        return;
    // Updated at once, because editing can end twice for one entry, on Enter and again on leaving
    // the box; the second time finds no change.
    costoEntrata_ = costo;
    const int valuta = campo(QStringLiteral("valutabene")).toInt();
    // The limit depends on the currency: 1000000 for currency 1 and 516.46 for currency 2. In
    // currency 2 a cost of 500 is low, 516.46 itself is not, and 0 is no cost at all.
    const bool basso = costo > 0 && ((valuta == 1 && costo < 1000000) || (valuta == 2 && costo < 516.46));
    if (!basso)
        return;
    // Full rates over 12 months with the direct type: the whole cost falls in the first year, so
    // the fund account is not needed and the accounts below are emptied for the user to choose.
    for (const char *n : {"percord", "perceff", "percprimo"})
        imposta(QString::fromLatin1(n), 100.0);
    imposta(QStringLiteral("mesi"), 12);
    imposta(QStringLiteral("tipoamto"), 2);
    for (const char *n : {"contofondo", "contocosto", "contoinde"})
        imposta(QString::fromLatin1(n), QString());
    // Shown before the message, so the user sees the proposed values while reading it.
    mostrascheda();
    FaMyAlert(QStringLiteral("Consistenza < di 516,46 euro,il programma propone l'amm.to anticipato, ma si può "
                             "modificare in amm.to ordinario."));
}

// Copies the chosen category's values into the card. They are copies on the card, so the user can
// then change a rate or an account for this asset alone.
void CESPITI::scegli_categoria()
{
    if (cosafare != 1)
        return;
    const QVariantMap c = pickercategoria();
    if (c.isEmpty())
        return;  // cancelled, or no category at all
    const auto t = [&](const char *n) { return c.value(QString::fromLatin1(n)).toString().trimmed(); };
    imposta(QStringLiteral("codcateg"), t("codcat"));
    imposta(QStringLiteral("categoria"), t("descr"));
    imposta(QStringLiteral("gruppocat"), c.value(QStringLiteral("gruppo")).toInt());
    imposta(QStringLiteral("percord"), c.value(QStringLiteral("percord")).toDouble());
    // The category has one ordinary rate, and it starts both the ordinary and the effective rate.
    imposta(QStringLiteral("perceff"), c.value(QStringLiteral("percord")).toDouble());
    imposta(QStringLiteral("percambile"), c.value(QStringLiteral("percindet")).toDouble());
    imposta(QStringLiteral("contopatri"), t("acquisto"));
    imposta(QStringLiteral("contocosto"), t("costoded"));
    imposta(QStringLiteral("contoinde"), t("costoinde"));
    // The fund account is copied for indirect depreciation alone, so that picking a category does
    // not undo the rule kept by tipoamto.
    if (campo(QStringLiteral("tipoamto")).toInt() == 1)
        imposta(QStringLiteral("contofondo"), t("fondo"));
    mostrascheda();
}

// Shared by the four account buttons: the name says which field receives the account, the class
// restricts the choice. An empty answer leaves the field as it was.
void CESPITI::scegli_conto(const QString &nome, const QString &classe)
{
    if (cosafare != 1)
        return;
    const QString id = pickerconto({.solosotto = true, .classe = classe});
    if (id.isEmpty())
        return;
    imposta(nome, id);
    mostrascheda();
}

void CESPITI::scegli_fornitore()
{
    if (cosafare != 1)
        return;
    const int n = pickerfornitore({.natclifo = 2, .qualearch = 1});
    // Zero means that no supplier was chosen, and the number on the card stays.
    if (n == 0)
        return;
    imposta(QStringLiteral("codforn"), n);
    mostrascheda();
}

// The save and the deletion.

bool CESPITI::scrivicespite(bool llresta)
{
    // Comes first so that the box still being edited is part of what is saved, for the categories
    // as well as for the card.
    writebuffer();
    if (cosafare == 2)
        return scrivicategorie(llresta);
    // With nothing open there is nothing to save and the answer is true, so the caller can go on.
    // With cosafare at 1 but no row in the cursor the answer is false.
    if (cosafare != 1 || !vc_ || vc_->eof())
        return cosafare == 0;
    // An automatic plan is stored up to the current year: the later years computed are left
    // out (a later row marked deleted still goes).
    if (campo(QStringLiteral("modif")).toInt() != 2)
        escludioltre(piano(), odatigen ? odatigen->esercur : 0);
    // On failure cosafare stays 1, so the card remains open and can be corrected and saved again.
    if (!registracespite(cesp(), piano())) {
        mostrascheda();
        return false;
    }
    // Taken while the card is still the cursor's row; it is the key used below to find the asset
    // in the reloaded list.
    const int salvato = campo(QStringLiteral("bene_id")).toInt();
    // From here imposta and scrivicontrollo ignore changes, so late events from the boxes do not
    // touch the saved row.
    cosafare = 0;
    eserctrovati = 0;
    // The list shows the card saved at once, as its current row.
    caricaelenco(3);
    if (elenco_)
        for (int i = 0; i < elenco_->righe(); ++i)
            if (elenco_->valore(i, QStringLiteral("bene_id")).toInt() == salvato) {
                griglia_->vai(i);
                break;
            }
    // With llresta true the page is not changed and the caller decides where to go next.
    if (!llresta)
        elencocespiti();
    return true;
}

// Needs the card's page in front, a card being edited and a stored id. A new card not yet saved
// has no id and gets the same message as no card.
void CESPITI::eliminacespite()
{
    if (Pageframe1->currentIndex() != 1 || cosafare != 1 || campo(QStringLiteral("bene_id")).toInt() <= 0) {
        FaMyAlert(QStringLiteral("Non risulta aperto alcun cespite"));
        return;
    }
    if (FaMyAlert(QStringLiteral("Confermi di voler eleminare questo cespite?"), 1, QStringLiteral("S")) !=
        QLatin1String("S"))
        return;
    // The namespace picks the free function that does the deletion; without it the name would be
    // this method, which takes no arguments.
    if (!tavrin::eliminacespite(cesp(), piano())) {
        // Nothing was deleted: the card stays, as stored.
        FaMyAlert(QStringLiteral("Il cespite non è stato eliminato."));
        // Makes the plan page count the plan again if the buffer is empty.
        eserctrovati = 0;
        mostrascheda();
        return;
    }
    // The form is put in the state of nothing open before the list is shown, since the card in the
    // cursor no longer exists in the archive.
    cosafare = 0;
    eserctrovati = 0;
    mostrapagina(1);
    torna_->setEnabled(false);
    // Read again so that the deleted asset leaves the list and cannot be opened from it.
    caricaelenco(3);
}

} // namespace tavrin
