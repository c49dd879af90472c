/*
 * Edits the general settings, one record spread over ten pages, and saves it as a whole. Page
 * builders create the controls and record in legami_ which control belongs to which field and
 * page. Values then travel from the record to the controls through mostra() and back through
 * scrivi(), with riempiendo_ blocking the way back while the controls are being filled. Text boxes
 * write when the focus leaves them, where accounts are also checked; check boxes and option groups
 * write when they change. Init() must build the pages before it reads the record and fills them,
 * and registrazione() runs the final checks before the record is stored.
 */
#include "schema/ui/impgen.h"
#include "frame/core/controlloconti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/utilita.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/utente.h"
#include "frame/core/database_link.h"
#include "schema/core/regoleimpostazioni.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/controlliform.h"
#include "schema/ui/grigliarisultato.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The flag at the end of a row chooses the check made when the box is left. True tests the account
// even when the box is blank; false lets a blank pass. It is separate from the asterisk, which the
// page builder decides.
const IMPGEN::CampoConto contiVendite[] = {
    {"rconrit", "Ricavi professionali soggetti a ritenuta IRPEF:", true},
    {"rsenzarit", "Ricavi professionali non soggetti a ritenuta IRPEF:", true},
    {"antnimp", "Anticipazioni N I ex art.15:", true},
    {"spimp", "Rimborso spese non documentate:", true},
    {"rimbforf", "Rimborsi forfettari:", false},
    {"cnap", "Cassa Nazionale Previdenza:", true},
    {"ivaven", "IVA vendite:", true},
    {"ritsubita", "Ritenute IRPEF subite:", true},
    {"ritprevi", "Ritenute Previdenziali (per incarichi):", false},
    {"cessioni", "Ricavi non professionali:", true},
    {"clisosp", "Transitorio pareggio incassi su sospesi:", true},
    {"abbuoatti", "Abbuoni / Arrotondamenti attivi:", false},
    {"contocli", "Conto Clienti:", true},
    {"plusvale", "Plusvalenze patrimoniali:", false},
};

// "altrerit" and "minusvale" are tested even when blank, yet costruisciacquisti gives them no
// asterisk.
const IMPGEN::CampoConto contiAcquisti[] = {
    {"ivaacq", "IVA  acquisti:", true},
    {"riteffett", "Ritenute IRPEF effettuate:", true},
    {"ivaerario", "IVA c/Erario:", true},
    {"fornsosp", "Transitorio Pareggio pagamenti su sospesi:", true},
    {"abbuopassi", "Abbuoni / arrotondamenti passivi:", false},
    {"contoforn", "Conto fornitori:", true},
    {"fornvari", "Conto fornitori vari:", true},
    {"altrerit", "Ritenute previdenziali:", true},
    {"minusvale", "Minusvalenze patrimoniali:", true},
};

// The order matters beyond appearance: costruiscibilancio puts the heading of the second group
// just before "parabbven".
const IMPGEN::CampoConto contiBilancio[] = {
    {"bilapert", "Bilancio di apertura:", true},   {"bilchius", "Bilancio di chiusura:", true},
    {"profiperd", "Profitti e Perdite:", true},    {"utile", "Utile d'esercizio:", true},
    {"perdita", "Perdita d'esercizio:", true},     {"parabbven", "Pareggio abbuoni:", true},
    {"parabbacq", "Chiusura sospesi:", true},      {"optconto1", "IVA sospesa:", true},
    {"optconto2", "Pareggio pag.ti con IVA sospesa:", true},
};

// The stamp fields of the pages that have one.
const QHash<int, QPair<QString, QString>> &campiTimbro()
{
    // Maps a page number to its date field and its user field. Looking up another page, such as 8,
    // gives a pair of empty names, which timbra() and mostratimbro() take as "no stamp".
    static const QHash<int, QPair<QString, QString>> t = {
        {2, {QStringLiteral("vendatamdf"), QStringLiteral("venutemdf")}},
        {3, {QStringLiteral("acqdatamdf"), QStringLiteral("acqutemdf")}},
        {4, {QStringLiteral("spedatamdf"), QStringLiteral("speutemdf")}},
        {5, {QStringLiteral("ripdatamdf"), QStringLiteral("riputemdf")}},
        {6, {QStringLiteral("bildatamdf"), QStringLiteral("bilutemdf")}},
    };
    return t;
}

QGridLayout *griglia(QWidget *pagina) { return new QGridLayout(pagina); }

// A name that is not found is skipped quietly. presentazione() relies on this, since it asks to
// hide asterisks that costruiscivendite creates for some accounting types only. Disabling as well
// keeps the hidden control from being used.
void nascondi(QWidget *pagina, const QString &nome)
{
    if (auto *w = pagina->findChild<QWidget *>(nome)) {
        w->hide();
        w->setEnabled(false);
    }
}

} // namespace

// Prepares the ten pages and their commands, but no setting controls yet: those come in Init().
// The order of the captions is the page numbering used throughout, so the caption at index 0 opens
// page 1 and the one at index 9 opens page 10.
IMPGEN::IMPGEN(QWidget *parent) : form_base_tabs(false, parent)
{
    setObjectName(QStringLiteral("IMPGEN"));
    setWindowTitle(QStringLiteral("Impostazioni Generali"));
    L2->setText(QStringLiteral("Dati generali per le elaborazioni automatiche"));
    // The form edits a single record, so the commands for moving, deleting and printing are taken
    // away.
    for (const char *nome : {"Elimina", "Stampa", "Successivo", "Precedente"}) {
        comando(QString::fromLatin1(nome))->setEnabled(false);
        comando(QString::fromLatin1(nome))->hide();
    }
    impostapagine(10);
    const char *const captions[] = {"Piano dei conti",  "Vendite",           "Acquisti",
                                    "Spese delle pratiche", "Riporto registri", "Conti Bilancio e Gen.li",
                                    "Codifiche",        "Controllo opzioni", "Dati Partita IVA",
                                    "Riclass.ne Conto Econ.co"};
    for (int i = 0; i < 10; ++i)
        aggiungicomandopagina(QString::fromUtf8(captions[i]), [this, i] { return vaiapagina(i + 1); });
}

// The supercursor goes before the cursor because it was built on a plain pointer to it. Both may
// be missing when Init() stopped early.
IMPGEN::~IMPGEN()
{
    if (supercursor_)
        supercursor_->release();
    supercursor_.reset();
    if (cw_datigen_)
        cw_datigen_->chiudi();
}

// Pages count from 1 here and from 0 in the page frame. Going to a page shows its fields again
// from the record, except page 9, which is left as it is. Page 10 starts with blank boxes, and
// TE3_ stays disabled until TE1_ is left with a suitable code.
bool IMPGEN::vaiapagina(int pagina)
{
    Pageframe1->setCurrentIndex(pagina - 1);
    if (pagina == 10) {
        TE1_->clear();
        TE2_->clear();
        TE3_->clear();
        TE3_->setEnabled(false);
    }
    if (pagina != 9)
        mostrapagina(pagina);
    return true;
}

// Answers false, so that the form does not open, when the base class refuses, the cursor cannot be
// opened, or the record cannot be read or does not exist.
bool IMPGEN::Init()
{
    if (!form_base_tabs::Init())
        return false;
    // Must be known before the pages are built, because costruiscivendite chooses its asterisks by
    // it. Without a program object the type is 1.
    qualecont_ = otavrin ? otavrin->qualecont : 1;
    costruiscipiano(pagina(1));
    costruiscivendite(pagina(2));
    costruisciacquisti(pagina(3));
    costruiscispese(pagina(4));
    costruisciriporto(pagina(5));
    costruiscibilancio(pagina(6));
    costruiscicodifiche(pagina(7));
    costruiscicontrollo(pagina(8));
    costruiscipiva(pagina(9));
    costruiscieconricl(pagina(10));

    // Opening, in order.
    gruppo = conto = sotto = 0;
    T1_->clear();
    C4piano_->setEnabled(false);
    cw_datigen_ = CursoreVista::apri(QStringLiteral("W_DATIGEN"), QStringLiteral("cw_datigen"));
    if (!cw_datigen_)
        return false;
    // The cast two lines below holds because the name asked for here is "sc_datigen"; the two must
    // change together.
    supercursor_ = creasupercursor(odbzelnor, QStringLiteral("sc_datigen"), cw_datigen_.get());
    if (!supercursor_ || !static_cast<sc_datigen *>(supercursor_.get())->leggirecord() || cw_datigen_->eof())
        return false;
    // This field has no entry in legami_, so its text is set by hand. A stored 0 leaves the box
    // blank.
    if (const int n6 = campo(QStringLiteral("optnum6")).toInt(); n6 != 0)
        optnum6_->setText(testooptnum6(n6));
    // The default of 10 days applies only when both values are zero or less. With 0 and 5 stored,
    // both stay, because a zero on one side is then a real choice.
    if (campo(QStringLiteral("scadgprima")).toInt() <= 0 && campo(QStringLiteral("scadgdopo")).toInt() <= 0) {
        imposta(QStringLiteral("scadgprima"), 10);
        imposta(QStringLiteral("scadgdopo"), 10);
    }
    // Both groups offer four options, so a stored number outside 1 to 4, such as 0 or 7, becomes 1
    // before the controls are filled.
    for (const char *c : {"optnum1", "optnum5"}) {
        const int v = campo(QString::fromLatin1(c)).toInt();
        if (v < 1 || v > 4)
            imposta(QString::fromLatin1(c), 1);
    }
    // Brought to exactly 12 characters, padded with blanks or cut, so that its switches can be
    // read by position. A stored "T" becomes "T" and 11 blanks.
    lcoptstrcomodo = cw_datigen_->valore(QStringLiteral("optswstr")).toString().leftJustified(12, u' ', true);
    // Comes after the defaults above, so the controls show the corrected values.
    impostacontrolli();
    presentazione();
    L1->clear();
    leggipiano();
    lcsupercursor_ = std::make_unique<VistaConCursore>(QStringLiteral("W_ECONRICL"), QStringLiteral("sc_econricl"));
    leggieconricl();
    apricodifiche();
    if (qualecont_ > 1)
        leggipiva();
    Pageframe1->setCurrentIndex(0);
    return true;
}

// Adapts the finished pages to the accounting type, so it must run after the builders. Controls
// that do not apply are hidden, not removed: they keep their entries in legami_, and their fields
// keep the stored values.
void IMPGEN::presentazione()
{
    const bool cassa = tipoCassa(qualecont_);
    auto *l1 = pagina(1)->findChild<label_base *>(QStringLiteral("L1"));
    l1->setText(cassa ? QStringLiteral("Contabilità ordinaria per cassa")
                      : QStringLiteral("Contabilità ordinaria per competenza"));
    // For a type that is not cash, the first three accounts of page 2 take on another meaning and
    // so another caption, though they stay bound to the same fields.
    if (!cassa) {
        QWidget *p2 = pagina(2);
        p2->findChild<label_base *>(QStringLiteral("lbl_rconrit"))->setText(QStringLiteral("Competenze:"));
        p2->findChild<label_base *>(QStringLiteral("lbl_rsenzarit"))->setText(QStringLiteral("Altri Ricavi:"));
        p2->findChild<label_base *>(QStringLiteral("lbl_antnimp"))
            ->setText(QStringLiteral("Ricavi esenti IVA (spese NI su Pondra):"));
        for (const char *c : {"cnap", "ritsubita", "ritprevi", "cessioni", "clisosp"}) {
            nascondi(p2, QString::fromLatin1(c));
            nascondi(p2, QStringLiteral("lbl_") + QLatin1String(c));
        }
        // Of these asterisks, costruiscivendite creates only the one of "cnap" when the type is
        // not cash. The others are simply not found.
        for (const char *c : {"rconrit", "rsenzarit", "antnimp", "cnap", "ritsubita", "cessioni", "clisosp"})
            nascondi(p2, QStringLiteral("ast_") + QLatin1String(c));
        for (const char *c : {"fornsosp", "altrerit"}) {
            nascondi(pagina(3), QString::fromLatin1(c));
            nascondi(pagina(3), QStringLiteral("lbl_") + QLatin1String(c));
        }
        nascondi(pagina(3), QStringLiteral("ast_fornsosp"));
        // Page 6 shows one of two accounts: "parabbacq" for the cash types and "optconto2" for the
        // others. The caption and the note must go with the box, so three names are hidden.
        for (const char *n : {"parabbacq", "lbl_parabbacq", "nota_parabbacq"})
            nascondi(pagina(6), QString::fromLatin1(n));
    } else {
        for (const char *n : {"optconto2", "lbl_optconto2", "nota_optconto2"})
            nascondi(pagina(6), QString::fromLatin1(n));
    }
    auto *lc4 = findChild<label_cmd *>(QStringLiteral("LC4"));
    auto *lc9 = findChild<label_cmd *>(QStringLiteral("LC9"));
    // Exactly one of LC4 and LC9 stays: LC4 when qualecont_ is 1 or less, LC9 above that, which is
    // also when Init() calls leggipiva().
    if (qualecont_ <= 1) {
        lc9->hide();
        lc9->setEnabled(false);
    } else {
        lc4->hide();
        lc4->setEnabled(false);
        // Above type 1 the account "cnap" loses its mark as a required one, while the box itself
        // stays subject to the check.
        if (auto *ast = pagina(2)->findChild<label_base *>(QStringLiteral("ast_cnap")))
            ast->clear();
    }
}

// ---- binding

textedit_base *IMPGEN::casellalegata(QWidget *p, const QString &nome, Tipo tipo, int numeroPagina, Prova prova)
{
    // The third argument is 6 for the boxes that hold a checked account and 0 for the others.
    auto *t = casella(p, nome, prova != Prova::Nessuna ? 6 : 0);
    lega(t, nome, tipo, numeroPagina, prova);
    return t;
}

// Records the link between a control and its field, then connects the signals its type needs.
// Boxes with text, numbers or dates get no signal, since they write when the focus leaves them.
void IMPGEN::lega(QWidget *controllo, const QString &nome, Tipo tipo, int pagina, Prova prova)
{
    legami_.append({controllo, nome, tipo, pagina, prova});
    if (tipo == Tipo::Testo)
        limitaColonna(qobject_cast<QLineEdit *>(controllo), QStringLiteral("datigen"), nome);
    if (tipo == Tipo::Logico) {
        // The signal captures the control and looks up its entry when it fires. A pointer to the
        // entry would not do, because legami_ keeps growing while the pages are built and may move
        // its elements.
        connect(static_cast<QCheckBox *>(controllo), &QCheckBox::toggled, this, [this, controllo] {
            if (const Legame *l = legame(controllo))
                scrivi(*l);
        });
    } else if (tipo == Tipo::Opzione) {
        auto *og = static_cast<optgroup_base *>(controllo);
        for (QRadioButton *b : og->findChildren<QRadioButton *>()) {
            // A change of choice toggles two buttons, the one going off and the one coming on.
            // Only the latter writes, so the field is set once.
            connect(b, &QRadioButton::toggled, this, [this, controllo](bool acceso) {
                if (const Legame *l = legame(controllo); l && acceso)
                    scrivi(*l);
            });
        }
    }
    // The boxes are left through the form's own filter of every event while it is shown.
}

// Answers nullptr for an object that is not bound, which is the normal case in eventFilter. The
// pointer is for immediate use, as a later lega() may make it invalid.
const IMPGEN::Legame *IMPGEN::legame(QObject *controllo) const
{
    for (const Legame &l : legami_)
        if (l.controllo == controllo)
            return &l;
    return nullptr;
}

QString IMPGEN::campo(const QString &nome) const
{
    return cw_datigen_ ? cw_datigen_->valore(nome).toString() : QString();
}

void IMPGEN::imposta(const QString &nome, const QVariant &valore)
{
    if (cw_datigen_)
        cw_datigen_->imposta(nome, valore);
}

// Carries one control into the record in memory; nothing is stored until registrazione(). It does
// nothing while riempiendo_ is set, otherwise showing a value would write it straight back.
void IMPGEN::scrivi(const Legame &l)
{
    if (!cw_datigen_ || riempiendo_)
        return;
    switch (l.tipo) {
    case Tipo::Testo:
        imposta(l.campo, static_cast<textedit_base *>(l.controllo)->text());
        break;
    case Tipo::Intero:
        // Text that is not a whole number, a blank included, becomes 0.
        imposta(l.campo, static_cast<textedit_base *>(l.controllo)->text().trimmed().toInt());
        break;
    case Tipo::Data:
        // Only day-month-year with four year digits is understood, for example 31-12-2024.
        // Anything else, a blank included, gives an invalid date, which goes into the field.
        imposta(l.campo, QDate::fromString(static_cast<textedit_base *>(l.controllo)->text().trimmed(),
                                           QStringLiteral("dd-MM-yyyy")));
        break;
    case Tipo::Logico: {
        const bool si = static_cast<QCheckBox *>(l.controllo)->isChecked();
        // These two fields take the numbers 1 and 0, while the other check boxes write a true or
        // false value. mostra() reads both kinds by converting to a number.
        if (l.campo == QLatin1String("optgen3") || l.campo == QLatin1String("ckfattnstd"))
            imposta(l.campo, si ? 1 : 0);
        else
            imposta(l.campo, si);
        break;
    }
    case Tipo::Opzione:
        imposta(l.campo, static_cast<optgroup_base *>(l.controllo)->valore());
        // The two day boxes make sense only with the fourth option, "Numero giorni rispetto a
        // oggi", so they follow the choice at once. mostra() applies the same rule when the record
        // is shown.
        if (l.campo == QLatin1String("scadricerc")) {
            const bool giorni = static_cast<optgroup_base *>(l.controllo)->valore() == 4;
            pagina(8)->findChild<QWidget *>(QStringLiteral("scadgprima"))->setEnabled(giorni);
            pagina(8)->findChild<QWidget *>(QStringLiteral("scadgdopo"))->setEnabled(giorni);
        }
        break;
    }
}

// Carries one field into its control. The cursor is not tested here, so callers must have checked
// it, as mostrapagina() and impostacontrolli() do.
void IMPGEN::mostra(const Legame &l)
{
    const QVariant v = cw_datigen_->valore(l.campo);
    // Setting a check box or an option fires the signals connected in lega(); the flag makes
    // scrivi() ignore them.
    riempiendo_ = true;
    switch (l.tipo) {
    case Tipo::Testo:
        static_cast<textedit_base *>(l.controllo)->setText(v.toString());
        break;
    case Tipo::Intero:
        static_cast<textedit_base *>(l.controllo)->setText(QString::number(v.toLongLong()));
        break;
    case Tipo::Data:
        static_cast<textedit_base *>(l.controllo)->setText(formatoData(v.toDate()));
        break;
    case Tipo::Logico:
        static_cast<QCheckBox *>(l.controllo)->setChecked(v.toInt() != 0);
        break;
    case Tipo::Opzione: {
        auto *og = static_cast<optgroup_base *>(l.controllo);
        int n = v.toInt();
        // No choice stored yet: the controls propose "Si" and "Oggi" without writing the row.
        if (n < 1 && (l.campo == QLatin1String("scadsino") || l.campo == QLatin1String("scadricerc")))
            n = 1;
        og->impostavalore(n);
        if (l.campo == QLatin1String("scadricerc")) {
            // Looks at the stored value and not at the proposed one, which makes no difference:
            // the proposal is 1, and only 4 enables the boxes. The boxes must already exist, hence
            // the building of the pages before the first call.
            pagina(8)->findChild<QWidget *>(QStringLiteral("scadgprima"))->setEnabled(v.toInt() == 4);
            pagina(8)->findChild<QWidget *>(QStringLiteral("scadgdopo"))->setEnabled(v.toInt() == 4);
        }
        break;
    }
    }
    riempiendo_ = false;
}

// Restores a page to what the record holds, so text typed in a bound box but not yet written is
// replaced. The boxes without an entry in legami_ are not touched.
void IMPGEN::mostrapagina(int numero)
{
    if (!cw_datigen_ || cw_datigen_->eof())
        return;
    for (const Legame &l : legami_)
        if (l.pagina == numero)
            mostra(l);
    mostratimbro(numero);
}

// The first filling of the whole form, stamps included.
void IMPGEN::impostacontrolli()
{
    if (!cw_datigen_ || cw_datigen_->eof())
        return;
    for (const Legame &l : legami_)
        mostra(l);
    for (int p : campiTimbro().keys())
        mostratimbro(p);
    const QString opz = lcoptstrcomodo;
    riempiendo_ = true;
    // The three switches have no entry in legami_ because they share one field: box i stands for
    // character i, and only a capital T ticks it. With "T T" the first and third boxes are ticked.
    for (int i = 0; i < optswstr_.size(); ++i)
        optswstr_[i]->setChecked(opz.mid(i, 1) == QLatin1String("T"));
    riempiendo_ = false;
}

// Writes one control without waiting for the focus to leave it, and skips the account check and
// the stamp that lascia() makes. An unbound control is ignored.
void IMPGEN::scrivicontrollo(QWidget *controllo)
{
    if (const Legame *l = legame(controllo))
        scrivi(*l);
}

// Catches the moment a control is left. The event still goes on to the base class, so the normal
// handling of the focus is not lost.
bool IMPGEN::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && lasciato(static_cast<QFocusEvent *>(e))) {
        if (const Legame *l = legame(o))
            lascia(*l);
        else if (o == TE1_)
            TE3_->setEnabled(TE1_->text().right(3).toInt() > 0);
    }
    return form_base_tabs::eventFilter(o, e);
}

void IMPGEN::lascia(const Legame &l)
{
    // The value is written before it is checked, so a refused one has to be taken out of both the
    // box and the record below.
    scrivi(l);
    // The cast is made for whatever bound control was left, check boxes too. The box is used only
    // for checked accounts and for page 5, and both have text boxes alone; a new kind of control
    // there would break this.
    auto *box = static_cast<textedit_base *>(l.controllo);
    if (l.prova != Prova::Nessuna) {
        const QString id = box->text().trimmed();
        // With Sempre a blank is tested like a code; with SeIndicato it passes untested. A code
        // that ControllaConto refuses is cleared, and the box is left empty.
        if ((l.prova == Prova::Sempre || !id.isEmpty()) && !ControllaConto(id, true)) {
            box->clear();
            imposta(l.campo, QString());
        }
        // The stamp is renewed when a checked account is left, even if it was refused or not
        // changed.
        timbra(l.pagina);
        return;
    }
    if (l.pagina == 5) {
        // The two dates pass through datariporto together with the last financial year, or 0 when
        // the general data are missing. The result replaces what was typed, in the record and in
        // the box, so the user sees the date that counts.
        if (l.campo == QLatin1String("datanewcon") || l.campo == QLatin1String("ripdatafat")) {
            const QDate d = datariporto(cw_datigen_->valore(l.campo).toDate(), odatigen ? odatigen->lasteserc : 0);
            imposta(l.campo, d);
            box->setText(formatoData(d));
        }
        // Leaving "ripdatanot" does not renew the stamp of page 5; leaving another bound box of
        // the page does.
        if (l.campo != QLatin1String("ripdatanot"))
            timbra(5);
    }
}

// Puts today's date and the user's number into the stamp fields of the page, with 0 when there is
// no user, and refreshes the label. The stamp lives in the same record, so it is stored or undone
// with the other settings.
void IMPGEN::timbra(int numero)
{
    const auto t = campiTimbro().value(numero);
    if (t.first.isEmpty())
        return;
    imposta(t.first, QDate::currentDate());
    imposta(t.second, outente ? outente->id_utente : 0);
    mostratimbro(numero);
}

void IMPGEN::mostratimbro(int numero)
{
    label_base *l = timbri_.value(numero);
    const auto t = campiTimbro().value(numero);
    // Three things may be missing: the label when the page has no footer, the fields when the page
    // has no stamp, and the cursor before Init() has opened it.
    if (!l || t.first.isEmpty() || !cw_datigen_)
        return;
    l->setText(formatoData(cw_datigen_->valore(t.first).toDate()) + QLatin1Char(' ') +
               RendiNomeUtente(cw_datigen_->valore(t.second).toInt()));
}

// ---- save

bool IMPGEN::cursoresalva() { return registrazione(); }

// Checks, completes and stores the record. The first two checks refuse the save and leave the
// record unsaved, while incomplete groups only cause messages. The answer is false when a check
// refuses or the storing fails.
bool IMPGEN::registrazione()
{
    if (!cw_datigen_ || cw_datigen_->eof())
        return false;
    auto *serie = pagina(2)->findChild<textedit_base *>(QStringLiteral("num2fsntd"));
    auto *ckserie = pagina(2)->findChild<check_base *>(QStringLiteral("ckfattnstd"));
    // A refused series letter is dropped together with its check box, in the controls and in the
    // record. The save stops all the same, so the user sees the change before trying again.
    if (letteraserierifiutata(serie->text())) {
        serie->clear();
        ckserie->setChecked(false);
        imposta(QStringLiteral("num2fsntd"), QString());
        imposta(QStringLiteral("ckfattnstd"), 0);
        FaMyAlert(QStringLiteral("La numerazione aggiuntiva non può essere qualificata dalla lettera A."));
        return false;
    }
    // The check reads the fields through a function, so it sees the record as edited on the form
    // and not the stored one.
    if (const QString uguali = ruoliFineAnnoUguali([this](const QString &c) { return campo(c); }); !uguali.isEmpty()) {
        FaMyAlert(uguali + QStringLiteral(": impostazioni non registrate."));
        return false;
    }
    // Each message is shown, but the save goes on, and the outcome is kept in "oktabelle".
    const GruppiIncompleti gruppi = controllagruppi([this](const QString &c) { return campo(c); }, qualecont_);
    for (const QString &m : messaggigruppi(gruppi))
        FaMyAlert(m);
    // The letter has no meaning without its check box, so one left behind is erased before
    // storing.
    if (!ckserie->isChecked()) {
        imposta(QStringLiteral("num2fsntd"), QString());
        serie->clear();
    }
    // The boxes accept two digits, up to 99; the real limit is applied here, to the values about
    // to be stored.
    imposta(QStringLiteral("scadgprima"), limitagiorni(campo(QStringLiteral("scadgprima")).toInt()));
    imposta(QStringLiteral("scadgdopo"), limitagiorni(campo(QStringLiteral("scadgdopo")).toInt()));
    imposta(QStringLiteral("oktabelle"), gruppi.oktabelle());
    // The three switches are put back into one string, starting from the text read on opening,
    // which is why lcoptstrcomodo is kept beside the boxes.
    imposta(QStringLiteral("optswstr"), componioptswstr(optswstr_[0]->isChecked(), optswstr_[1]->isChecked(),
                                                        optswstr_[2]->isChecked(), lcoptstrcomodo));
    // Text that cannot be converted leaves the stored number as it was, and the save is not
    // refused for it.
    if (const auto n6 = convertioptnum6(optnum6_->text()))
        imposta(QStringLiteral("optnum6"), *n6);
    const bool ok = supercursor_->salvarecord();
    // The shared copy of the general data is read again, so the rest of the program works with the
    // current settings without a restart.
    if (odatigen)
        odatigen->caricadatigen();
    // Shows the open page again, because the limits and the cleared letter may have changed values
    // after they were typed.
    mostrapagina(Pageframe1->currentIndex() + 1);
    return ok;
}

void IMPGEN::cursoreripristina()
{
    if (supercursor_)
        supercursor_->restorerecord();
}

// Before Init() has made the supercursor there is nothing to lose, so the answer is false.
bool IMPGEN::cursorecambiato() const { return supercursor_ && supercursor_->datachanged(); }

// ---- pages 2 to 6 and 8

void IMPGEN::piedepagina(QWidget *p, QGridLayout *g, int riga, int numero)
{
    g->addWidget(etichetta(p, QStringLiteral("lblmodifiche"), QStringLiteral("Modifiche (Data e Utente):")), riga, 0);
    // The label has the same name on every page that has a footer, so it is kept by page number,
    // which is how mostratimbro() finds it.
    timbri_[numero] = etichetta(p, QStringLiteral("timbro"), QString());
    g->addWidget(timbri_[numero], riga, 1);
}

template <size_t N>
int IMPGEN::righeconti(QWidget *p, QGridLayout *g, const CampoConto (&campi)[N], int numero,
                       const std::function<bool(const QString &)> &richiesto)
{
    // Starts at 1 because row 0 holds the column heading. The function answers the first free row,
    // where the caller goes on.
    int r = 1;
    for (const CampoConto &c : campi) {
        const QString nome = QString::fromLatin1(c.campo);
        // The prefixes "lbl_" and "ast_" before the field name are what presentazione() looks for
        // when it hides or rewords an account, so they must not change on one side alone.
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + nome, QString::fromUtf8(c.caption)), r, 0);
        g->addWidget(casellalegata(p, nome, Tipo::Testo, numero, c.sempre ? Prova::Sempre : Prova::SeIndicato), r, 1);
        if (richiesto(nome))
            g->addWidget(etichetta(p, QStringLiteral("ast_") + nome, QStringLiteral("*")), r, 2);
        ++r;
    }
    return r;
}

void IMPGEN::costruiscivendite(QWidget *p)
{
    auto *g = griglia(p);
    g->addWidget(etichetta(p, QStringLiteral("titolocolonna"), QStringLiteral("Gruppo/conto/sottoconto ")), 0, 1);
    const bool cassa = tipoCassa(qualecont_);
    // The fourteen accounts take rows 1 to 14, so r is 15 here. Five accounts are marked as
    // required whatever the type: "cnap", "spimp", "ivaven", "abbuoatti" and "contocli". Another
    // six are marked for the cash types only.
    int r = righeconti(p, g, contiVendite, 2, [cassa](const QString &nome) {
        return nome == QLatin1String("cnap") || QStringList{"spimp", "ivaven", "abbuoatti", "contocli"}.contains(nome) ||
               (cassa && QStringList{"rconrit", "rsenzarit", "antnimp", "ritsubita", "cessioni", "clisosp"}.contains(nome));
    });
    // registrazione() finds this box and the letter beside it by their names on page 2, and uses
    // them without testing the result, so the names must stay as they are.
    auto *ck = spunta(p, QStringLiteral("ckfattnstd"), QStringLiteral("Fatturazione aggiuntiva extra Pondra. N° + Lettera:"));
    lega(ck, QStringLiteral("ckfattnstd"), Tipo::Logico, 2);
    g->addWidget(ck, r, 0);
    auto *lettera = casellalegata(p, QStringLiteral("num2fsntd"), Tipo::Testo, 2);
    lettera->setMaxLength(1);
    g->addWidget(lettera, r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("nota"), QStringLiteral("(*) Indicazione necessaria")), r++, 0);
    piedepagina(p, g, r, 2);
}

void IMPGEN::costruisciacquisti(QWidget *p)
{
    auto *g = griglia(p);
    g->addWidget(etichetta(p, QStringLiteral("titolocolonna"), QStringLiteral("Gruppo/conto/sottoconto ")), 0, 1);
    // Here the accounts without a mark are listed instead, so an account added to contiAcquisti is
    // marked as required unless it is named here.
    int r = righeconti(p, g, contiAcquisti, 3, [](const QString &nome) {
        return nome != QLatin1String("altrerit") && nome != QLatin1String("minusvale");
    });
    g->addWidget(etichetta(p, QStringLiteral("nota"), QStringLiteral("(*) Indicazione necessaria")), r++, 0);
    piedepagina(p, g, r, 3);
}

void IMPGEN::costruiscispese(QWidget *p)
{
    auto *g = griglia(p);
    auto *titolo = etichetta(p, QStringLiteral("titolo"),
                             QStringLiteral("Impostazione dei conti gestiti automaticamente nell'importazione delle "
                                            "spese delle pratiche."));
    titolo->setWordWrap(true);
    g->addWidget(titolo, 0, 0);
    // The headings, the notes under the account columns and the two frames share one set of
    // columns: the caption, the reference account ("In Dare"), the counter account ("In Avere").
    const QMargins margini(9, 4, 9, 4);
    // The heading and the two frames are separate grids, which would size their columns
    // independently. The same margins and minimum widths keep the accounts under their headings,
    // and the empty fourth column takes the spare width.
    auto colonne = [&margini](QGridLayout *griglia) {
        griglia->setContentsMargins(margini);
        griglia->setColumnMinimumWidth(0, 130);
        griglia->setColumnMinimumWidth(1, 180);
        griglia->setColumnMinimumWidth(2, 180);
        griglia->setColumnStretch(3, 1);
    };
    auto *testata = new QWidget(p);
    auto *gt = new QGridLayout(testata);
    colonne(gt);
    gt->addWidget(etichetta(testata, QStringLiteral("colspesa"), QStringLiteral("Spesa")), 0, 0);
    gt->addWidget(etichetta(testata, QStringLiteral("colriferimento"), QStringLiteral("Conto di riferimento")), 0, 1);
    gt->addWidget(etichetta(testata, QStringLiteral("colriscontro"), QStringLiteral("Conto di riscontro")), 0, 2);
    gt->addWidget(etichetta(testata, QStringLiteral("notadare"), QStringLiteral("In Dare")), 1, 1);
    gt->addWidget(etichetta(testata, QStringLiteral("notaavere"), QStringLiteral("In Avere")), 1, 2);
    g->addWidget(testata, 1, 0);

    struct Riga {
        const char *codice;
        const char *caption;
    };
    struct Cornice {
        const char *nome;
        const char *titolo;
        QList<Riga> righe;
    };
    // The code of a row is also the end of its field names: "a" gives "specod_a" for the reference
    // account and "sperisc_a" for the counter account. A new row therefore needs both fields in
    // the record.
    const Cornice cornici[] = {
        {"cornice_anticipazioni", " Anticipazioni non imponibili ",
         {{"a", "Codice 'A':"}, {"b", "Codice 'B':"}, {"n", "Codice 'N':"}}},
        {"cornice_imponibili", " Spese imponibili ", {{"i", "Codice ' I ':"}, {"c", "Codice 'C':"}}},
    };
    int r = 2;
    for (const Cornice &c : cornici) {
        auto *cornice = new QGroupBox(QString::fromLatin1(c.titolo), p);
        cornice->setObjectName(QString::fromLatin1(c.nome));
        auto *gc = new QGridLayout(cornice);
        colonne(gc);
        int riga = 0;
        for (const Riga &spesa : c.righe) {
            const QLatin1String codice(spesa.codice);
            gc->addWidget(etichetta(cornice, QStringLiteral("lbl_") + codice, QString::fromLatin1(spesa.caption)), riga, 0);
            // The boxes are children of the frame, not of the page, but belong to page 4 in
            // legami_, so showing and stamping work as on the other pages. A blank is accepted,
            // since a spending code may remain unused.
            gc->addWidget(casellalegata(cornice, QStringLiteral("specod_") + codice, Tipo::Testo, 4, Prova::SeIndicato),
                          riga, 1);
            gc->addWidget(casellalegata(cornice, QStringLiteral("sperisc_") + codice, Tipo::Testo, 4, Prova::SeIndicato),
                          riga, 2);
            ++riga;
        }
        g->addWidget(cornice, r++, 0);
    }
    // The long lines wrap where the page is narrower than they are.
    auto *nota = etichetta(p, QStringLiteral("nota"),
                           QStringLiteral("E' necessario indicare i conti di riferimento e di riscontro dei codici "
                                          "di spesa di cui si vorrà effettuare"));
    nota->setWordWrap(true);
    g->addWidget(nota, r++, 0);
    g->addWidget(etichetta(p, QStringLiteral("nota2"), QStringLiteral("l'importazione")), r++, 0);
    // The footer needs two columns and this page's grid has one, so it gets a small grid of its
    // own.
    auto *piede = new QWidget(p);
    auto *gp = new QGridLayout(piede);
    gp->setContentsMargins(QMargins());
    piedepagina(piede, gp, 0, 4);
    g->addWidget(piede, r++, 0);
    // r is now the first row after the footer. Giving that empty row the stretch pushes the spare
    // height to the bottom instead of spreading it between the rows.
    g->setRowStretch(r, 1);
}

void IMPGEN::costruisciriporto(QWidget *p)
{
    auto *g = griglia(p);
    g->addWidget(etichetta(p, QStringLiteral("titolo"),
                           QStringLiteral("Questa procedura può essere impiegata solo se il programma deve gestire "
                                          "la prosecuzione di una")),
                 0, 0, 1, 2);
    g->addWidget(etichetta(p, QStringLiteral("titolo2"), QStringLiteral("contabilità già iniziata con altri strumenti.")),
                 1, 0, 1, 2);
    const struct {
        const char *campo;
        const char *caption;
        Tipo tipo;
    } campi[] = {
        {"datanewcon", "Data Inizio nuova contabilità:", Tipo::Data},
        {"ripdatafat", "Data ultima fattura emessa in precedenza:", Tipo::Data},
        {"riportofat", "Ultimo numero progressivo del registro vendite:", Tipo::Intero},
        {"riportoacq", "Ultimo numero progressivo del Registro acquisti:", Tipo::Intero},
        {"riportocro", "Ultimo numero progressivo del Registro cronologico:", Tipo::Intero},
        {"ripdatanot", "Data ultima Nota di credito emessa in precedenza:", Tipo::Data},
        {"riportnote", "Numero ultima Nota di credito emessa in precedenza:", Tipo::Intero},
    };
    int r = 2;
    for (const auto &c : campi) {
        const QString nome = QString::fromLatin1(c.campo);
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + nome, QString::fromUtf8(c.caption)), r, 0);
        // No account check is asked for on this page. What happens on leaving a box is decided in
        // lascia() by page number and field name.
        g->addWidget(casellalegata(p, nome, c.tipo, 5), r, 1);
        ++r;
    }
    g->addWidget(etichetta(p, QStringLiteral("suggerimento"), QStringLiteral("Se numerazione diversa")), r++, 1);
    // The box and its caption are created and then hidden. The field stays bound, so its stored
    // number is still loaded and kept.
    nascondi(p, QStringLiteral("riportnote"));
    nascondi(p, QStringLiteral("lbl_riportnote"));
    piedepagina(p, g, r, 5);
}

void IMPGEN::costruiscibilancio(QWidget *p)
{
    auto *g = griglia(p);
    g->addWidget(etichetta(p, QStringLiteral("titolo"),
                           QStringLiteral("Conti di Bilancio (gestiti automaticamente nell'apertura e chiusura degli "
                                          "esercizi).")),
                 0, 0, 1, 3);
    int r = 1;
    for (const CampoConto &c : contiBilancio) {
        const QString nome = QString::fromLatin1(c.campo);
        // The heading takes a row of its own: the first five accounts fill rows 1 to 5, the
        // heading goes to row 6 and "parabbven" to row 7.
        if (nome == QLatin1String("parabbven"))
            g->addWidget(etichetta(p, QStringLiteral("gruppo2"), QStringLiteral("Conti d'uso generale:")), r++, 0);
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + nome, QString::fromUtf8(c.caption)), r, 0);
        // Each account is tested even when blank, in agreement with the note at the foot of the
        // page.
        g->addWidget(casellalegata(p, nome, Tipo::Testo, 6, Prova::Sempre), r, 1);
        const bool economico = nome == QLatin1String("profiperd");
        const bool ordine = nome == QLatin1String("optconto1") || nome == QLatin1String("optconto2");
        // The note has a name of its own because presentazione() hides it together with its
        // account. Accounts that are neither of the two special kinds are described as balance
        // sheet accounts.
        g->addWidget(etichetta(p, QStringLiteral("nota_") + nome,
                               economico ? QStringLiteral("(Conto economico)")
                                         : ordine ? QStringLiteral("(Conto d'ordine)")
                                                  : QStringLiteral("(Conto patrimoniale)")),
                     r, 2);
        ++r;
    }
    g->addWidget(etichetta(p, QStringLiteral("nota"), QStringLiteral("N.B. L'indicazione dei conti é necessaria")),
                 r++, 0, 1, 3);
    piedepagina(p, g, r, 6);
}

void IMPGEN::costruiscicontrollo(QWidget *p)
{
    auto *g = griglia(p);
    int r = 0;
    // The group already has two options, so the first two texts are set and the others are added.
    // With four texts, indexes 0 and 1 become options 1 and 2, and 2 and 3 become options 3 and 4.
    // These numbers are what the field stores, so reordering the texts would change the meaning of
    // saved records.
    auto gruppoOpzioni = [&](const QString &nome, const QStringList &testi) {
        auto *og = new optgroup_base(p);
        og->setObjectName(nome);
        for (int i = 0; i < testi.size(); ++i) {
            if (i >= 2)
                og->aggiungiopzione(testi[i]);
            else
                og->opzione(i + 1)->setText(testi[i]);
        }
        lega(og, nome, Tipo::Opzione, 8);
        return og;
    };
    // With legata false the box is created but not bound, for the switches that share a single
    // field.
    auto spuntalegata = [&](const QString &nome, const QString &testo, bool legata = true) {
        auto *ck = spunta(p, nome, testo);
        if (legata)
            lega(ck, nome, Tipo::Logico, 8);
        return ck;
    };
    g->addWidget(etichetta(p, QStringLiteral("lbl_scadsino"), QStringLiteral(" Scadenzario automatico ")), r++, 0);
    g->addWidget(etichetta(p, QStringLiteral("lbl_scadsino2"), QStringLiteral("Apertura automatica al")), r, 0);
    g->addWidget(gruppoOpzioni(QStringLiteral("scadsino"), {QStringLiteral("Si"), QStringLiteral("No")}), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_scadsino3"), QStringLiteral("lancio del programma:")), r++, 0);
    g->addWidget(etichetta(p, QStringLiteral("lbl_scadricerc"), QStringLiteral("Periodi di ricerca preimpostabili:")),
                 r, 0);
    g->addWidget(gruppoOpzioni(QStringLiteral("scadricerc"),
                               {QStringLiteral("Oggi"), QStringLiteral("Inizio / Fine  del mese in corso"),
                                QStringLiteral("Mese in corso + mese successivo"),
                                QStringLiteral("Numero giorni rispetto a oggi")}),
                 r++, 1);
    auto giorni = [&](const char *nome, const char *caption) {
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + QLatin1String(nome), QString::fromLatin1(caption)), r, 0);
        auto *t = casellalegata(p, QString::fromLatin1(nome), Tipo::Intero, 8);
        t->setMaxLength(2);
        // Accepts nothing or up to two digits, so the conversion in scrivi() gives 0 to 99. The
        // box owns the validator, which is deleted with it.
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), t));
        g->addWidget(t, r++, 1);
    };
    // These names are looked up on page 8 by scrivi() and mostra(), which enable the boxes
    // according to "scadricerc".
    giorni("scadgprima", "Prima");
    giorni("scadgdopo", "Dopo");
    g->addWidget(etichetta(p, QStringLiteral("lbl_max"), QStringLiteral("(Max 45 + 45)")), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optnum4"), QStringLiteral("Per codice scadenza:")), r, 0);
    g->addWidget(casellalegata(p, QStringLiteral("optnum4"), Tipo::Intero, 8), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optnum4b"), QStringLiteral("codice")), r, 0);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optnum4c"), QStringLiteral("(se > 0)")), r++, 1);
    g->addWidget(gruppoOpzioni(QStringLiteral("optnum5"), {QStringLiteral("Uguale"), QStringLiteral("Minore"),
                                                           QStringLiteral("Maggiore"), QStringLiteral("Escluso")}),
                 r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optnum1"), QStringLiteral(" Ricerche di default su fatture ")), r, 0);
    g->addWidget(gruppoOpzioni(QStringLiteral("optnum1"),
                               {QStringLiteral("Elenco completo"), QStringLiteral("Fatture saldate"),
                                QStringLiteral("Fatture non saldate"), QStringLiteral("Fatture in scadenza")}),
                 r++, 1);
    g->addWidget(spuntalegata(QStringLiteral("optgen3"), QStringLiteral("Carica Elenco ad ogni apertura")), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optnum3"), QStringLiteral("Cerca dall'esercizio:")), r, 0);
    g->addWidget(casellalegata(p, QStringLiteral("optnum3"), Tipo::Intero, 8), r++, 1);
    g->addWidget(spuntalegata(QStringLiteral("optgen2"), QStringLiteral("Chiusura delle nuove scritture alla registrazione")),
                 r, 0);
    g->addWidget(etichetta(p, QStringLiteral("nota_optgen2"),
                           QStringLiteral("(per poter disporre rapidamente una  successiva)")),
                 r++, 1);
    g->addWidget(spuntalegata(QStringLiteral("optgen1"),
                        QStringLiteral("Segno D / A (Dare / Avere) automatico per costi e ricavi")),
                 r, 0);
    g->addWidget(etichetta(p, QStringLiteral("nota_optgen1"), QStringLiteral("(nelle scritture manuali)")), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_varie"), QStringLiteral("   Varie  ")), r++, 0);
    // The order in this list is the position of each switch in the stored string, so a new switch
    // belongs at the end.
    optswstr_ = {spuntalegata(QStringLiteral("optswstr1"),
                        QStringLiteral("Ordina i mastrini del piano dei conti per data discendente"), false),
                 spuntalegata(QStringLiteral("optswstr2"), QStringLiteral("Ordina ricerche su partite per data crescente"),
                        false),
                 spuntalegata(QStringLiteral("optswstr3"),
                        QStringLiteral("Scrittura da causale: imposta la data del documento come"), false)};
    for (check_base *ck : optswstr_)
        g->addWidget(ck, r++, 0, 1, 2);
    // The loop has already moved r past the three switches; r - 1 is the row of the last one,
    // whose sentence this label completes.
    g->addWidget(etichetta(p, QStringLiteral("lbl_optswstr3"), QStringLiteral("la data registrazione")), r - 1, 2);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optconto3"), QStringLiteral("Sottoconto Anticipazioni  S B F:")), r,
                 0);
    // The limit is set after the binding, so 6 characters hold whatever limitaColonna did for the
    // field. No account check is asked for, so the code is written as typed.
    casellalegata(p, QStringLiteral("optconto3"), Tipo::Testo, 8)->setMaxLength(6);
    g->addWidget(p->findChild<QWidget *>(QStringLiteral("optconto3")), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optconto4"), QStringLiteral("Normale sottoconto d'incasso:")), r, 0);
    casellalegata(p, QStringLiteral("optconto4"), Tipo::Testo, 8)->setMaxLength(6);
    g->addWidget(p->findChild<QWidget *>(QStringLiteral("optconto4")), r++, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_optnum6"), QStringLiteral("Normale sottoco.to pagamenti:")), r, 0);
    // Left unbound because the field holds a number while the box shows a text. Init() turns the
    // number into text, and registrazione() turns the text back.
    optnum6_ = casella(p, QStringLiteral("optnum6"));
    optnum6_->setMaxLength(6);
    g->addWidget(optnum6_, r++, 1);
}

} // namespace tavrin
