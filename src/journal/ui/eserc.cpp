/*
 * Shows the current fiscal year's row in a form and runs the year operations on it. Init opens the
 * cursor cw_eserc_ and ties the supercursor eser_ to it; from then on mostraanno loads a row
 * through eser_ and impostacontrolli copies it to the widgets. Edits travel the other way through
 * imposta into the row's buffer, and cursoresalva writes them to the table. The year on show is
 * odatigen->esercur, so it has to be switched there before mostraanno is called. While
 * caricamento_ is true, widget signals come from filling the form and do not count as edits.
 */
#include "journal/ui/eserc.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/aperturaesercizio.h"
#include "journal/core/chiusuraesercizio.h"
#include "journal/core/esercizi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Hands back the same pointer it was given, so a widget can be created and named in one
// expression, as the constructor's initializer list does.
template <class T> T *nominato(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Editable unless told otherwise; the sales counters and dates pass false, since the form shows
// them without letting the user type in them.
textedit_base *casella(const char *nome, bool modificabile = true)
{
    auto *t = nominato(new textedit_base, nome);
    t->setReadOnly(!modificabile);
    return t;
}

// A date as the form shows it, dd-mm-yyyy ("" for none); not the views' own writing of dates.
QString dataMostrata(const QVariant &v) { return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

// The box is created without a parent. It gets one when it is added to a layout that already
// belongs to the form's body, which then owns it.
QGroupBox *sezione(const QString &titolo, const char *nome)
{
    auto *g = new QGroupBox(titolo);
    g->setObjectName(QString::fromLatin1(nome));
    return g;
}

} // namespace

// The widgets in the initializer list have no parent yet; adding them to the section layouts below
// gives them one. Signals are connected last, so the texts and items set while building reach no
// handler.
ESERC::ESERC(QWidget *parent)
    : form_base(true, parent), anno_(nominato(new combo_base, "anno")),
      confermaEsercizio_(nominato(new butt_base(QStringLiteral("Conferma Esercizio")), "conferma")),
      nuovoanno_(casella("nuovoanno")),
      creaEsercizio_(nominato(new butt_base(QStringLiteral("Crea nuovo esercizio")), "crea")),
      natura_(nominato(new optgroup_base, "natura")),
      faiprotacq_(nominato(new check_base, "faiprotacq")), ctprotacq_(casella("ctprotacq")),
      valutaeser_(nominato(new combo_base, "valutaeser")), ctfattven_(casella("ctfattven", false)),
      lastdfven_(casella("lastdfven", false)), ctnoteven_(casella("ctnoteven", false)),
      lastdnota_(casella("lastdnota", false)), ctfnonstd_(casella("ctfnonstd", false)),
      datafnstd_(casella("datafnstd", false)), liquitrim_(nominato(new check_base, "liquitrim")),
      riportoiva_(casella("riportoiva")), tassotrim_(casella("tassotrim")), minimoiva_(casella("minimoiva")),
      operazione_(nominato(new optgroup_base, "operazione")),
      procedi_(nominato(new butt_base(QStringLiteral("Procedi")), "procedi")),
      intestazione_(nominato(new label_base, "lbl_eserc")), stato_(nominato(new label_base, "lbl_chiuso")),
      esito_(nominato(new label_base, "lbl_esito"))
{
    setObjectName(QStringLiteral("ESERC"));
    setWindowTitle(QStringLiteral("Esercizi"));
    L1->setText(QStringLiteral("Esercizi"));
    L2->setText(QStringLiteral("Gestione degli Esercizi Contabili"));
    // These commands come from the base form and have no use here, so they are hidden rather than
    // left to act on the year's row.
    for (const char *c : {"Precedente", "Successivo", "Stampa", "Aiuti", "Elimina"})
        comando(QString::fromLatin1(c))->hide();

    auto *v = new QVBoxLayout(corpo());
    auto *riga1 = new QHBoxLayout;
    v->addLayout(riga1);

    auto *scelta = sezione(QStringLiteral(" Scelta dell'Esercizio in trattazione "), "sez_scelta");
    auto *gs = new QGridLayout(scelta);
    gs->addWidget(new label_base(QStringLiteral("Anno")), 0, 0);
    gs->addWidget(anno_, 0, 1);
    gs->addWidget(confermaEsercizio_, 0, 2);
    gs->addWidget(intestazione_, 1, 0, 1, 2);
    gs->addWidget(stato_, 1, 2);
    riga1->addWidget(scelta);

    auto *nuovo = sezione(QStringLiteral(" Apertura di un nuovo esercizio "), "sez_nuovo");
    auto *gn = new QGridLayout(nuovo);
    gn->addWidget(new label_base(QStringLiteral("Anno:")), 0, 0);
    nuovoanno_->setMaxLength(4);
    // Four digits are accepted, while the width is measured on six zeros plus 12 pixels, so the
    // year is not cut off by the frame of the box.
    nuovoanno_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    gn->addWidget(nuovoanno_, 0, 1);
    gn->addWidget(creaEsercizio_, 0, 2);
    gn->addWidget(nominato(new label_base(QStringLiteral("Quando si crea un nuovo esercizio, prima bisogna confermarlo,\n"
                                                         "poi si devono asegnare i caratteri particolari.")),
                           "nota_nuovo"),
                  1, 0, 1, 3);
    riga1->addWidget(nuovo);

    auto *riga2 = new QHBoxLayout;
    v->addLayout(riga2);
    auto *caratteri = sezione(QStringLiteral("Particolarità dell'Esercizio in trattazione"), "sez_caratteri");
    auto *gc = new QGridLayout(caratteri);
    natura_->opzione(1)->setText(QStringLiteral("Esercizio contabile normale"));
    natura_->opzione(2)->setText(QStringLiteral(" Pregresso (limitato per insoluti)"));
    gc->addWidget(new label_base(QStringLiteral("Tipo:")), 0, 0);
    gc->addWidget(natura_, 0, 1, 1, 2);
    gc->addWidget(nominato(new label_base(QStringLiteral("Negli esercizi Pregressi possono essere registrate partite con-\n"
                                                         "tabili senza che ne sia controllata la coerenza di numero e data.")),
                           "nota_pregresso"),
                  1, 0, 1, 3);
    faiprotacq_->setText(QStringLiteral("Protocollo automatico per le fatture di acquisto."));
    gc->addWidget(faiprotacq_, 2, 0, 1, 3);
    gc->addWidget(new label_base(QStringLiteral("Numero corrente del protocollo acquisti:")), 3, 0, 1, 2);
    gc->addWidget(ctprotacq_, 3, 2);
    // The order of the items matters: the row stores 1 for Lira and 2 for Euro, which is the index
    // plus one wherever this combo is read or filled.
    valutaeser_->addItems({QStringLiteral("Lira"), QStringLiteral("Euro")});
    gc->addWidget(new label_base(QStringLiteral("Valuta assegnata all'esercizio:")), 4, 0, 1, 2);
    gc->addWidget(valutaeser_, 4, 2);
    liquitrim_->setText(QStringLiteral("IVA: Liquidazione Trimestrale"));
    gc->addWidget(liquitrim_, 5, 0, 1, 3);
    gc->addWidget(new label_base(QStringLiteral("Riporto IVA anno precedente:")), 6, 0);
    gc->addWidget(riportoiva_, 6, 1);
    gc->addWidget(new label_base(QStringLiteral("(Importo negativo se a credito)")), 6, 2);
    gc->addWidget(new label_base(QStringLiteral(" Tasso interessi liquidazione trimestrale: ")), 7, 0, 1, 2);
    gc->addWidget(tassotrim_, 7, 2);
    gc->addWidget(new label_base(QStringLiteral("Versamento minimo imposta:")), 8, 0, 1, 2);
    gc->addWidget(minimoiva_, 8, 2);
    gc->addWidget(nominato(new label_base(QStringLiteral("N.B. Le impostazioni successive all'apertura vanno confermate \n"
                                                         "con il comando REGISTRA della finestra")),
                           "nota_registra"),
                  9, 0, 1, 3);
    riga2->addWidget(caratteri);

    auto *colonna = new QVBoxLayout;
    riga2->addLayout(colonna);
    auto *fatture = sezione(QStringLiteral(" Dati correnti Fatturazione di vendita "), "sez_fatture");
    auto *gf = new QGridLayout(fatture);
    // One row per numbering series, pairing its counter box with its date box; the loop below lays
    // them out in this order.
    const struct {
        const char *testo;
        textedit_base *numero, *data;
    } serie[] = {{"Numerazione standard:", ctfattven_, lastdfven_},
                 {"Num.ne a sè Note std:", ctnoteven_, lastdnota_},
                 {"Num.ne Aggiuntiva fatt.", ctfnonstd_, datafnstd_}};
    int r = 0;
    // Measured on eleven characters, one more than the ten of a date such as 31-12-2024, so that a
    // full date fits in any font.
    const int larghezzaData = fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12;
    for (const auto &s : serie) {
        s.data->setMinimumWidth(larghezzaData);
        s.numero->setMaximumWidth(larghezzaData);
        gf->addWidget(new label_base(QString::fromUtf8(s.testo)), r, 0);
        gf->addWidget(new label_base(QStringLiteral("N°")), r, 1);
        gf->addWidget(s.numero, r, 2);
        gf->addWidget(new label_base(QStringLiteral("Data:")), r, 3);
        gf->addWidget(s.data, r, 4);
        ++r;
    }
    colonna->addWidget(fatture);

    auto *operazioni = sezione(QStringLiteral(" Operazioni sull'Esercizio in trattazione "), "sez_operazioni");
    auto *go = new QVBoxLayout(operazioni);
    // The group is used with its first two options already in place, so only those from the third
    // on are added. Their positions 1 to 6 are the case numbers in procedi and the indexes in
    // impostaoperazioni; moving one here means moving it there too.
    operazione_->opzione(1)->setText(QStringLiteral("Controllo e ricostruzione del Piano dei conti"));
    operazione_->opzione(2)->setText(QStringLiteral("Chiusura esercizio contabile corrente"));
    operazione_->aggiungiopzione(QStringLiteral("Ripristina  apertura esercizio corrente"));
    operazione_->aggiungiopzione(QStringLiteral("Riporto saldi patrimoniali dal precedente esercizio"));
    operazione_->aggiungiopzione(QStringLiteral("Elimina saldi patrimoniali riportati nell'esercizio"));
    operazione_->aggiungiopzione(QStringLiteral("Caricamento del BUDGET sui conti economici"));
    go->addWidget(operazione_);
    auto *piede = new QHBoxLayout;
    piede->addWidget(esito_, 1);
    piede->addWidget(procedi_);
    go->addLayout(piede);
    colonna->addWidget(operazioni);
    colonna->addStretch(1);

    connect(confermaEsercizio_, &QPushButton::clicked, this, &ESERC::conferma);
    connect(creaEsercizio_, &QPushButton::clicked, this, &ESERC::crea);
    connect(procedi_, &QPushButton::clicked, this, &ESERC::procedi);
    // Changing the choice toggles two radio buttons, one off and one on. Reacting only to the one
    // switched on runs cambianatura once per change, and the caricamento_ test keeps it silent
    // while a row is being shown.
    for (int n = 1; n <= 2; ++n)
        connect(natura_->opzione(n), &QRadioButton::toggled, this, [this](bool acceso) {
            if (acceso && !caricamento_)
                cambianatura();
        });
    for (int n = 1; n <= 3; ++n)
        connect(operazione_->opzione(n), &QRadioButton::toggled, this, [this](bool acceso) {
            if (acceso)
                esito_->clear();
        });
    // The bound fields go into the row's buffer as they change.
    connect(faiprotacq_, &QCheckBox::toggled, this, [this](bool si) {
        // During loading imposta ignores this call, but the next line still runs. It finds the
        // right kind because impostacontrolli sets natura_ before this check box.
        imposta(QStringLiteral("faiprotacq"), si ? 1 : 0);
        ctprotacq_->setEnabled(si && natura_->valore() == 1);
    });
    connect(liquitrim_, &QCheckBox::toggled, this, [this](bool si) { imposta(QStringLiteral("liquitrim"), si); });
    // Index 0 (Lira) is stored as 1 and index 1 (Euro) as 2.
    connect(valutaeser_, &QComboBox::currentIndexChanged, this,
            [this](int i) { imposta(QStringLiteral("valutaeser"), i + 1); });
    // textEdited is emitted for typing only, not for setText, so filling the box from the row does
    // not come back here. Text that is not a number is stored as 0.
    connect(ctprotacq_, &QLineEdit::textEdited, this,
            [this](const QString &t) { imposta(QStringLiteral("ctprotacq"), t.trimmed().toInt()); });
    tassotrim_->impostaTipo(textedit_base::Tipo::Numero);
    tassotrim_->impostaDecimali(2);
    // Text that the box would warn about is not passed on, so the buffer keeps the last acceptable
    // rate while the user is halfway through typing.
    connect(tassotrim_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (tassotrim_->avvisoPer(t).isEmpty())
            imposta(QStringLiteral("tassotrim"), tassotrim_->numero());
    });
    // The two amounts are read when the box loses focus or Enter is pressed, not at each key, so
    // the buffer sees only finished amounts.
    connect(riportoiva_, &QLineEdit::editingFinished, this,
            [this] { imposta(QStringLiteral("riportoiva"), riportoiva_->importo()); });
    connect(minimoiva_, &QLineEdit::editingFinished, this,
            [this] { imposta(QStringLiteral("minimoiva"), minimoiva_->importo()); });
}

// Defined here because the header only forward declares the classes held by the unique_ptr
// members, and deleting them needs the complete types.
ESERC::~ESERC() = default;

// Each step needs the one before: the cursor must have its structure before the supercursor is
// created on it, and mostraanno needs both. A failure at any step returns false before anything is
// shown.
bool ESERC::Init()
{
    if (!form_base::Init() || !odatigen)
        return false;
    tipoesercizio = 1;
    cw_eserc_ = CursoreVista::apri(QStringLiteral("W_ESERC"), QStringLiteral("cw_eserc"));
    if (!cw_eserc_ || !odbzelnor || !cw_eserc_->leggiStruttura(*odbzelnor))
        return false;
    // eser_ receives a raw pointer to the cursor. The header declares cw_eserc_ before eser_, so
    // on destruction eser_ goes first and its pointer does not outlive the cursor; keep that
    // order.
    eser_ = creasupercursor(odbzelnor, QStringLiteral("sc_eser"), cw_eserc_.get());
    if (!eser_)
        return false;
    riempianni();
    mostraanno();
    return true;
}

// Refills the list of years and selects the current one. If the years cannot be read the list is
// left empty and lasteserc is 0; if the current year is not among them, findData gives -1 and
// nothing is selected.
void ESERC::riempianni()
{
    const auto anni = anniEsercizio();
    caricamento_ = true;
    anno_->clear();
    for (int a : anni.value_or(QList<int>()))
        anno_->addItem(QString::number(a), a);
    // Takes the first entry as the newest year, so it relies on anniEsercizio listing the years
    // from the newest down.
    lasteserc = anni && !anni->isEmpty() ? anni->first() : 0;
    anno_->setCurrentIndex(anno_->findData(odatigen ? odatigen->esercur : 0));
    caricamento_ = false;
}

// The single way from a widget to the row's buffer. It does nothing while the form is being
// filled, before Init has opened the cursor, or when there is no row to hold the value.
void ESERC::imposta(const QString &campo, const QVariant &valore)
{
    if (caricamento_ || !cw_eserc_)
        return;
    CursoreVista *c = cw_eserc_.get();
    if (c && !c->eof())
        c->imposta(campo, valore);
}

void ESERC::mostraanno()
{
    if (!cw_eserc_ || !odatigen)
        return;
    const int anno = odatigen->esercur;
    // The cast is unchecked and rests on Init having created eser_ under the name sc_eser. Pending
    // changes are dropped first, so that they cannot end up mixed with the year loaded next.
    auto *sc = static_cast<sc_eser *>(eser_.get());
    sc->restorerecord();
    sc->leggirecord(0, anno);
    esito_->clear();
    impostacontrolli();
}

QDate ESERC::dataalzata(const char *campo) const
{
    // The last sales dates shown and saved are raised to the year's 1 January; the raise alone
    // is no change to save.
    const QDate d = cw_eserc_ && !cw_eserc_->eof() ? cw_eserc_->valore(QString::fromLatin1(campo)).toDate() : QDate();
    // With 2024 current, 20-12-2023 becomes 01-01-2024 and 05-03-2024 stays as it is; a missing
    // date compares as earlier and is raised too. Without a current year primo is invalid and the
    // date is returned untouched, as is lastdnota when stessanum is set.
    const QDate primo(odatigen ? odatigen->esercur : 0, 1, 1);
    if (!primo.isValid() || (qstrcmp(campo, "lastdnota") == 0 && odatigen->stessanum))
        return d;
    return d < primo ? primo : d;
}

void ESERC::impostacontrolli()
{
    CursoreVista *c = cw_eserc_.get();
    const bool riga = c && !c->eof();
    // Without a row this gives an invalid QVariant, which reads as 0, false or an empty date, so
    // the controls fall back to defaults instead of keeping the previous year's values.
    const auto v = [&](const char *campo) { return riga ? c->valore(QString::fromLatin1(campo)) : QVariant(); };
    caricamento_ = true;
    const int anno = odatigen ? odatigen->esercur : 0;
    intestazione_->setText(anno ? QStringLiteral("Eserc. %1").arg(anno) : QString());
    // Anything other than 2, an empty field included, counts as a normal year. It is set before
    // the protocol check box, whose handler reads it.
    const int natura = v("natura").toInt() == 2 ? 2 : 1;
    natura_->impostavalore(natura);
    faiprotacq_->setChecked(v("faiprotacq").toInt() > 0);
    faiprotacq_->setEnabled(natura == 1);
    ctprotacq_->setText(QString::number(v("ctprotacq").toInt()));
    ctprotacq_->setEnabled(natura == 1 && v("faiprotacq").toInt() > 0);
    // Only a stored 1 means Lira; an empty or unexpected value is shown as Euro. The choice is
    // open only for years before 2002, the year the euro replaced the lira in cash.
    const int valuta = v("valutaeser").toInt() == 1 ? 1 : 2;
    valutaeser_->setCurrentIndex(valuta - 1);
    valutaeser_->setEnabled(anno < 2002);
    ctfattven_->setText(QString::number(v("ctfattven").toInt()));
    lastdfven_->setText(dataMostrata(dataalzata("lastdfven")));
    ctnoteven_->setText(QString::number(v("ctnoteven").toInt()));
    lastdnota_->setText(dataMostrata(dataalzata("lastdnota")));
    ctfnonstd_->setText(QString::number(v("ctfnonstd").toInt()));
    datafnstd_->setText(dataMostrata(v("datafnstd")));
    liquitrim_->setChecked(v("liquitrim").toBool());
    // Two decimals with a comma: a stored 1 is shown as 1,00. The text is built by hand and does
    // not depend on the system's locale.
    tassotrim_->setText(QString::number(v("tassotrim").toDouble(), 'f', 2).replace(u'.', u','));
    riportoiva_->setvaluta(valuta);
    riportoiva_->impostaImporto(v("riportoiva").toDouble());
    minimoiva_->setvaluta(valuta);
    minimoiva_->impostaImporto(v("minimoiva").toDouble());
    caricamento_ = false;
    impostaoperazioni(v("chiuso").toBool(), natura);
}

// Allows only the operations that suit the year's state. A normal open year can be closed (2) but
// not reopened (3), a normal closed one the reverse, and a year of kind 2 is left with the rebuild
// (1) alone.
void ESERC::impostaoperazioni(bool chiuso, int natura)
{
    stato_->setText(chiuso ? QStringLiteral("Esercizio chiuso") : QStringLiteral("."));
    const bool normale = natura == 1;
    operazione_->opzione(2)->setEnabled(normale && !chiuso);
    operazione_->opzione(3)->setEnabled(normale && chiuso);
    operazione_->opzione(4)->setEnabled(normale);
    if (!normale) {
        operazione_->opzione(5)->setEnabled(false);
        operazione_->opzione(6)->setEnabled(false);
    }
    // If the chosen operation has just been disabled, the choice falls back to 1, which is not
    // disabled here. For example, with 2 selected and the year now closed, 1 becomes selected. No
    // choice at all is checked as if it were 1.
    if (!operazione_->opzione(operazione_->valore() > 0 ? operazione_->valore() : 1)->isEnabled())
        operazione_->impostavalore(1);
}

void ESERC::cambianatura()
{
    CursoreVista *c = cw_eserc_.get();
    if (c->eof())
        return;
    int natura = natura_->valore();
    // The question comes only when the year was last saved as normal, and it asks whether to
    // cancel: "S" puts the choice back to 1, any other answer keeps kind 2.
    if (natura == 2 && tipoesercizio == 1 &&
        FaMyAlert(QStringLiteral("L'esercizio è stato trasformato in PREGRESSO e quindi non controllato. Vuoi ANNULLARE?"),
                  1) == QLatin1String("S")) {
        natura = 1;
        // Without the flag, setting the choice back would fire the toggled handler and enter this
        // method again.
        caricamento_ = true;
        natura_->impostavalore(1);
        caricamento_ = false;
    }
    c->imposta(QStringLiteral("natura"), natura);
    faiprotacq_->setEnabled(natura == 1);
    ctprotacq_->setEnabled(natura == 1 && faiprotacq_->isChecked());
}

// Having no row is not a failure: there is nothing to save, and the caller may go on.
bool ESERC::cursoresalva()
{
    if (!cw_eserc_ || cw_eserc_->eof())
        return true;
    // The raised dates enter the buffer only here, together with a real save. Writing them while
    // showing the row would make cursorecambiato report changes the user never made.
    for (const char *campo : {"lastdfven", "lastdnota"})
        if (const QDate d = dataalzata(campo); d != cw_eserc_->valore(QString::fromLatin1(campo)).toDate())
            cw_eserc_->imposta(QString::fromLatin1(campo), d);
    if (!eser_->salvarecord())
        return false;
    // Reached only after a successful write, so the run's data and tipoesercizio follow the table
    // and not edits that failed. cambianatura then compares against the kind just saved.
    odatigen->puntaesercizio(odatigen->esercur);
    tipoesercizio = cw_eserc_->valore(QStringLiteral("natura")).toInt();
    return true;
}

void ESERC::cursoreripristina()
{
    if (eser_)
        eser_->restorerecord();
}

bool ESERC::cursorecambiato() const { return cw_eserc_ && cw_eserc_->qualcosaCambiato(); }

void ESERC::primadichiuderesubito()
{
    if (eser_)
        eser_->restorerecord();
}

// Switches to the year chosen in the list. An empty list gives 0 and is ignored, as is the year
// already on show.
void ESERC::conferma()
{
    const int anno = anno_->currentData().toInt();
    if (anno <= 0 || !odatigen || anno == odatigen->esercur)
        return;
    // Pending edits of the old year are discarded without asking, before the switch. mostraanno
    // comes after puntaesercizio because it reads the year from odatigen.
    cursoreripristina();
    modificato = false;
    odatigen->puntaesercizio(anno);
    mostraanno();
    confermaesercizio(anno);
}

// Creates a year using the kind, protocol and currency now on the form, so the new year starts
// with the settings of the one on show.
void ESERC::crea()
{
    bool numero = false;
    const int anno = nuovoanno_->text().trimmed().toInt(&numero);
    const auto anni = anniEsercizio();
    if (!anni)
        return;
    // Text that is not a number is passed as 0, so the same check supplies the refusal message for
    // it.
    if (const QString rifiuto = rifiutoNuovoEsercizio(numero ? anno : 0, *anni); !rifiuto.isEmpty()) {
        FaMyAlert(rifiuto);
        return;
    }
    // The shown year's pending changes first.
    if (cursorecambiato() && !save())
        return;
    if (!creaesercizio(anno, natura_->valore() == 2 ? 2 : 1, faiprotacq_->isChecked() ? 1 : 0,
                       valutaeser_->currentIndex() + 1))
        return;
    // The list is read again after the creation so that it includes the new year and lasteserc is
    // brought up to date.
    mostraanno();
    riempianni();
}

// Runs the chosen operation and reports its end. Closing and reopening first save the pending
// edits and stop if that fails, since both reload the row afterwards and would lose them.
void ESERC::procedi()
{
    const int scelta = operazione_->valore();
    esito_->clear();
    bool terminata = true;
    switch (scelta) {
    case 1:
        terminata = ricostruisciesercizio();
        break;
    case 2: {
        if (cursorecambiato() && !save())
            return;
        // If the closing fails with avviata still false, nothing more is done and no message
        // appears. If it fails with avviata true, the accounts are rebuilt, and the end is
        // reported only when that rebuild succeeds.
        bool avviata = false;
        if (chiusuraEsercizio(QDate(), &avviata)) {
            mostraanno();
            // These switches must follow mostraanno, which sets the options from the row and would
            // turn reopening on for a closed year.
            operazione_->opzione(2)->setEnabled(false);
            operazione_->opzione(3)->setEnabled(false);
            operazione_->opzione(5)->setEnabled(false);
            operazione_->opzione(4)->setEnabled(true);
        } else if (avviata && !ricostruisciesercizio()) {
            avviata = false;  // the rebuild after the failed closing failed too
        }
        terminata = avviata;
        break;
    }
    case 3:
        if (cursorecambiato() && !save())
            return;
        terminata = riaprieserc();
        if (terminata) {
            mostraanno();
            // Again after mostraanno, which would leave 3 off and 4 on for a normal open year.
            for (int n : {2, 3, 6})
                operazione_->opzione(n)->setEnabled(true);
            operazione_->opzione(4)->setEnabled(false);
        }
        break;
    case 4:
        terminata = riportosaldipatrim();
        break;
    case 5:
        terminata = eliminasaldiriportati();
        break;
    case 6:
        apriForm(QStringLiteral("CD_BUDG"), {}, true);
        break;
    default:
        return;
    }
    // Written last because mostraanno clears this label; set earlier, the message would be lost
    // after a closing or a reopening.
    if (terminata)
        esito_->setText(QStringLiteral("Operazione terminata"));
}

} // namespace tavrin
