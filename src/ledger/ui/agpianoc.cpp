/*
 * Lets the user edit one row of the chart of accounts, held by the cursor inside cw_pconti_. A
 * blank id means a new voice: Init then prepares an empty record, otherwise it loads the stored
 * one and locks its level and numbers. For a new voice, leaving the group or sub-account box
 * passes through eventFilter to lasciagruppo or lasciasotto, which refresh the class and the
 * options on show. lccodclasse and llqualecont are the shared state: they decide which options
 * appear and what registra writes into deducirpef. Init must have succeeded before registra runs,
 * because registra uses the cursor without testing it.
 */
#include "ledger/ui/agpianoc.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/controllivocepiano.h"
#include "ledger/core/salvavocepiano.h"
#include "library/core/conti.h"
#include "schema/core/regoleimpostazioni.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/controlliform.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

namespace tavrin {

namespace {

void mostra(QWidget *w, bool si) { w->setVisible(si); }

} // namespace

// The trimmed id settles the mode for the whole life of the form: an id made of blanks counts as
// empty and opens a new voice. Only widgets are built here; the record is read in Init.
AGPIANOC::AGPIANOC(const ParametriRigaPiano &parametri, QWidget *parent)
    : form_generica(true, parent), id_(parametri.id.trimmed()), nuova_(parametri.id.trimmed().isEmpty()), livello_(new optgroup_base(this)),
      classe_(new combo_base(this)), descr_(casella(this, QStringLiteral("descr"))),
      gruppo_(casella(this, QStringLiteral("gruppo"), 1)), conto_(casella(this, QStringLiteral("conto"), 2)),
      sotto_(casella(this, QStringLiteral("sotto"), 3)), codbilcee_(casella(this, QStringLiteral("codbilcee"))),
      gestcassa_(spunta(this, QStringLiteral("gestcassa"), QStringLiteral("Patrimoniale rientrante nella gestione di cassa"))),
      cassabanca_(spunta(this, QStringLiteral("cassabanca"), QStringLiteral("Conto di Cassa o Banca"))),
      saldineg_(spunta(this, QStringLiteral("saldineg"), QStringLiteral("Attiva controllo saldi negativi"))),
      deducirpef_(casella(this, QStringLiteral("deducirpef"))),
      lbldeducirpef_(etichetta(this, QStringLiteral("lbl_deducirpef"), QStringLiteral("% Deducibilità fiscale:"))),
      fatturato_(spunta(this, QStringLiteral("fatturato"),
                        QStringLiteral("Il Conto deve fare cumulo per i costi deducibili in percentuale sul fatturato "
                                       "totale IVA"))),
      percsurica_(spunta(this, QStringLiteral("percsurica"),
                         QStringLiteral("Applica la perc.le ai ricavi percepiti nell'esercizio"))),
      esercizio_(etichetta(this, QStringLiteral("esercizio"), QString()))
{
    setObjectName(QStringLiteral("AGGPIANO"));
    setWindowTitle(QStringLiteral("Aggiornamento del Piano dei Conti"));
    limitaColonna(descr_, QStringLiteral("pconti"), QStringLiteral("descr"));
    limitaColonna(codbilcee_, QStringLiteral("pconti"), QStringLiteral("codbilcee"));
    livello_->setObjectName(QStringLiteral("livello"));
    // The option numbers must follow the Livello values 1, 2 and 3, since livello_->valore() is
    // compared with them everywhere. The first two options are only relabelled, the third is
    // added.
    livello_->opzione(1)->setText(QStringLiteral("Gruppo"));
    livello_->opzione(2)->setText(QStringLiteral("Conto"));
    livello_->aggiungiopzione(QStringLiteral("Sottoconto"));
    classe_->setObjectName(QStringLiteral("classe"));
    // Value 0 of each row is the text shown and value 1 the class code that codiceclasse() reads
    // back. creavalcb1 selects by position, so the order of arrayclassecti has to agree with its
    // list of codes.
    for (const QVariantList &riga : arrayclassecti)
        classe_->addItem(riga.value(0).toString(), riga.value(1).toString());

    auto *g = new QGridLayout(this);
    int r = 0;
    g->addWidget(livello_, r++, 0, 1, 3);
    g->addWidget(etichetta(this, QStringLiteral("lbl_classe"), QStringLiteral("Classe del gruppo:")), r, 0);
    g->addWidget(classe_, r++, 1);
    g->addWidget(etichetta(this, QStringLiteral("lbl_descr"), QStringLiteral("Descrizione:")), r, 0);
    g->addWidget(descr_, r++, 1, 1, 2);
    // The captions hold a degree sign and so are decoded as UTF-8; the notes are plain ASCII, for
    // which Latin-1 gives the same text.
    const struct {
        const char *nome;
        const char *caption;
        const char *nota;
        textedit_base *box;
    } numeri[] = {{"gruppo", "N° del Gruppo:", "(da 0 a 9)", gruppo_},
                  {"conto", "N° del Conto:", "(da 1 a 99)", conto_},
                  {"sotto", "N° del Sottoconto:", "(da 1 a 999)", sotto_}};
    for (const auto &n : numeri) {
        g->addWidget(etichetta(this, QStringLiteral("lbl_") + QLatin1String(n.nome), QString::fromUtf8(n.caption)), r, 0);
        g->addWidget(n.box, r, 1);
        g->addWidget(etichetta(this, QStringLiteral("nota_") + QLatin1String(n.nome), QString::fromLatin1(n.nota)), r++, 2);
    }
    g->addWidget(etichetta(this, QStringLiteral("lbl_codbilcee"), QStringLiteral("Codice di riclassificazione:")), r, 0);
    g->addWidget(codbilcee_, r++, 1);
    g->addWidget(gestcassa_, r++, 0, 1, 3);
    g->addWidget(cassabanca_, r++, 0, 1, 3);
    g->addWidget(saldineg_, r++, 0, 1, 3);
    g->addWidget(lbldeducirpef_, r, 0);
    g->addWidget(deducirpef_, r++, 1);
    g->addWidget(fatturato_, r++, 0, 1, 3);
    g->addWidget(percsurica_, r++, 0, 1, 3);
    g->addWidget(esercizio_, r++, 0, 1, 3);
    g->addWidget(etichetta(this, QStringLiteral("nota"),
                           QStringLiteral(" Sono possibili modifiche: \n- nella descrizione, nel cod. di "
                                          "riclassificazione\n- nella classe (solo per i gruppi)\n-  nella % "
                                          "deducibilità e opzioni ( solo per i sottoconti)")),
                 r++, 0, 1, 3);
    auto *annulla = new butt_base(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("Annulla"));
    auto *registra = new butt_base(QStringLiteral("Registra"), this);
    registra->setObjectName(QStringLiteral("Registra"));
    g->addWidget(annulla, r, 1);
    g->addWidget(registra, r, 2);
    connect(annulla, &QPushButton::clicked, this, &AGPIANOC::annulla);
    connect(registra, &QPushButton::clicked, this, &AGPIANOC::registra);
    // findChildren sees only the buttons that exist at this moment, so the third option has to be
    // added before this loop or its clicks would go unnoticed.
    for (QRadioButton *b : livello_->findChildren<QRadioButton *>())
        connect(b, &QRadioButton::clicked, this, &AGPIANOC::cambialivello);
    // The options that come and go with the class keep their place: nothing moves while typing.
    for (QWidget *w : {static_cast<QWidget *>(deducirpef_), static_cast<QWidget *>(lbldeducirpef_),
                       static_cast<QWidget *>(fatturato_), static_cast<QWidget *>(percsurica_)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

// Defined here because the header only forward-declares VistaConCursore, and unique_ptr needs the
// complete type to delete it.
AGPIANOC::~AGPIANOC() = default;

bool AGPIANOC::Init()
{
    if (!form_generica::Init())
        return false;
    // Without the otavrin object the accounting type falls back to 1. The flag derived from it
    // governs the percsurica and fatturato options and whether a revenue sub-account may store its
    // tick.
    const int qualecont = otavrin ? otavrin->qualecont : 1;
    llqualecont = tipoCassa(qualecont);
    const int anno = odatigen ? odatigen->esercur : 0;
    esercizio_->setText(QStringLiteral("Esercizio in trattazione:  ") + (anno == 0 ? QString() : QString::number(anno)));
    cw_pconti_ = std::make_unique<VistaConCursore>(QStringLiteral("W_PCONTI"), QStringLiteral("sc_pconti"));
    if (!cw_pconti_->valido())
        return false;
    auto *sc = cw_pconti_->come<sc_pconti>();
    CursoreVista *c = cw_pconti_->cursore();
    // These options start hidden in both modes. An existing sub-account gets them back at the end
    // of Init, a new one when the sotto box is left.
    for (QWidget *w : {static_cast<QWidget *>(deducirpef_), static_cast<QWidget *>(lbldeducirpef_),
                       static_cast<QWidget *>(fatturato_), static_cast<QWidget *>(percsurica_)})
        mostra(w, false);
    if (nuova_) {
        sc->nuovorecord();
        livello_->impostavalore(Gruppo);
        conto_->setEnabled(false);
        sotto_->setEnabled(false);
        // Index 4 is the place of "T" in creavalcb1, so the list and lccodclasse start out in
        // agreement. Change one and the other must follow.
        classe_->setCurrentIndex(4);
        lccodclasse = QStringLiteral("T");
        deducirpef_->setEnabled(false);
        fatturato_->setEnabled(false);
        percsurica_->setEnabled(false);
        saldineg_->setEnabled(false);
        gruppo_->setText(QStringLiteral("0"));
        return true;
    }
    // An id that cannot be read, or that finds no row, makes Init fail before any box is filled.
    if (!sc->leggirecord(0, id_) || c->eof())
        return false;
    const int sotto = c->valore(QStringLiteral("sotto")).toInt();
    const int conto = c->valore(QStringLiteral("conto")).toInt();
    // The level is worked out from the numbers, the deepest one above zero winning: conto 12 with
    // sotto 5 is a sub-account, conto 12 with sotto 0 an account, both at 0 a group. Only a group
    // takes the class from its own row and leaves the list open to change; the other two ask
    // GetCodClasseCto and have the list locked.
    if (sotto > 0) {
        livello_->impostavalore(Sottoconto);
        classe_->setEnabled(false);
        lccodclasse = GetCodClasseCto(id_);
    } else if (conto > 0) {
        livello_->impostavalore(Conto);
        classe_->setEnabled(false);
        saldineg_->setEnabled(false);
        lccodclasse = GetCodClasseCto(id_);
    } else {
        livello_->impostavalore(Gruppo);
        saldineg_->setEnabled(false);
        lccodclasse = c->valore(QStringLiteral("classe")).toString();
    }
    // The numbers identify the voice, so an existing one cannot be moved: registra writes gruppo,
    // conto and sotto for a new voice only.
    livello_->setEnabled(false);
    gruppo_->setEnabled(false);
    conto_->setEnabled(false);
    sotto_->setEnabled(false);
    gruppo_->setText(QString::number(c->valore(QStringLiteral("gruppo")).toInt()));
    conto_->setText(QString::number(conto));
    sotto_->setText(QString::number(sotto));
    // Has to come after lccodclasse is set above, since the list is positioned from it.
    creavalcb1();
    descr_->setText(c->valore(QStringLiteral("descr")).toString());
    codbilcee_->setText(c->valore(QStringLiteral("codbilcee")).toString());
    gestcassa_->setChecked(c->valore(QStringLiteral("gestcassa")).toBool());
    cassabanca_->setChecked(c->valore(QStringLiteral("cassabanca")).toBool());
    saldineg_->setChecked(c->valore(QStringLiteral("saldineg")).toBool());
    deducirpef_->setText(QString::number(c->valore(QStringLiteral("deducirpef")).toDouble()));
    percsurica_->setChecked(c->valore(QStringLiteral("percsurica")).toBool());
    // A sub-account marked "DISAB" keeps its marker: with the box disabled, registra leaves the
    // codbilcee column alone.
    if (sotto > 0 && c->valore(QStringLiteral("codbilcee")).toString() == QLatin1String("DISAB"))
        codbilcee_->setEnabled(false);
    // Runs after the record is loaded, because for a revenue sub-account the fatturato tick is
    // derived from deducirpef rather than from a column of its own.
    if (sotto > 0)
        mostraopzioniclasse();
    return true;
}

void AGPIANOC::creavalcb1()
{
    // The position in this list is the index in the class list: "C" selects 2 and "T" selects 4. A
    // blank or unknown code gives -1 from indexOf and ends on index 5.
    static const QStringList codici{QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("R"),
                                    QStringLiteral("T")};
    const int i = int(codici.indexOf(lccodclasse.trimmed()));
    classe_->setCurrentIndex(i >= 0 ? i : 5);
}

// A list entry without a code is returned as one space, not as an empty string, and that is what
// the class check and the classe column receive.
QString AGPIANOC::codiceclasse() const
{
    const QString c = classe_->currentData().toString();
    return c.trimmed().isEmpty() ? QStringLiteral(" ") : c;
}

// Gives -1 for text that leggiIntero cannot read, a value outside the range of valid numbers, so
// it cannot be mistaken for group 0.
int AGPIANOC::numero(textedit_base *t) const { return leggiIntero(t->text()).value_or(-1); }

// Shows the options that fit the level and class. A cost sub-account (class "C") gets the
// percentage, plus percsurica when llqualecont is set; a revenue one (class "R") gets fatturato,
// and only with llqualecont. Groups and accounts get none of them. Each box is enabled and shown
// by the same condition, so a hidden option cannot take input.
void AGPIANOC::mostraopzioniclasse()
{
    const bool sottoconto = livello_->valore() == Sottoconto;
    const bool costo = sottoconto && lccodclasse == QLatin1String("C");
    const bool ricavo = sottoconto && lccodclasse == QLatin1String("R") && llqualecont;
    mostra(deducirpef_, costo);
    mostra(lbldeducirpef_, costo);
    deducirpef_->setEnabled(costo);
    mostra(percsurica_, costo && llqualecont);
    percsurica_->setEnabled(costo && llqualecont);
    mostra(fatturato_, ricavo);
    fatturato_->setEnabled(ricavo);
    // The deducirpef column serves two purposes: a percentage for costs, a flag for revenues,
    // where 1 means ticked. registra writes it back the same way.
    if (ricavo && cw_pconti_ && !cw_pconti_->cursore()->eof())
        fatturato_->setChecked(cw_pconti_->cursore()->valore(QStringLiteral("deducirpef")).toDouble() == 1.0);
}

// Adapts a new voice to the level just chosen. Numbers below that level go back to 0, which is how
// Init recognises that a level is absent: choosing Conto keeps the typed conto and clears sotto,
// choosing Gruppo clears both.
void AGPIANOC::cambialivello()
{
    if (!nuova_)
        return;
    const int l = livello_->valore();
    conto_->setEnabled(l >= Conto);
    sotto_->setEnabled(l == Sottoconto);
    if (l == Gruppo)
        conto_->setText(QStringLiteral("0"));
    if (l <= Conto)
        sotto_->setText(QStringLiteral("0"));
    deducirpef_->setText(QStringLiteral("0"));
    saldineg_->setChecked(false);
    fatturato_->setChecked(false);
    saldineg_->setEnabled(l == Sottoconto);
    // The choice made for the former level no longer holds, so the options stay hidden until
    // lasciasotto decides again from the current class.
    for (QWidget *w : {static_cast<QWidget *>(deducirpef_), static_cast<QWidget *>(lbldeducirpef_),
                       static_cast<QWidget *>(fatturato_), static_cast<QWidget *>(percsurica_)})
        mostra(w, false);
}

// An account or sub-account inherits the class of its group, looked up under the group digit
// followed by five zeros: group 3 is sought as "300000". The list is then moved to match. For a
// group the direction is reversed and the list supplies the class.
void AGPIANOC::lasciagruppo()
{
    if (livello_->valore() >= Conto) {
        lccodclasse = GetCodClasseCto(QString::number(numero(gruppo_)) + QStringLiteral("00000"));
        creavalcb1();
    } else {
        lccodclasse = classe_->currentData().toString();
    }
}

// A percentage already typed survives only for a cost sub-account. In the other cases it is zeroed
// before the options are redrawn, so no leftover value stays in the hidden box.
void AGPIANOC::lasciasotto()
{
    if (livello_->valore() == Sottoconto && lccodclasse == QLatin1String("C")) {
        mostraopzioniclasse();
        return;
    }
    deducirpef_->setText(QStringLiteral("0"));
    mostraopzioniclasse();
}

// Watches boxes losing focus, for new voices only, and lets lasciato decide whether the box was
// really left. The cast is valid because the FocusOut type is tested first. The event still goes
// on to the base class, so normal focus handling is kept.
bool AGPIANOC::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && nuova_ && lasciato(static_cast<QFocusEvent *>(e))) {
        if (o == gruppo_)
            lasciagruppo();
        else if (o == sotto_)
            lasciasotto();
    }
    return form_generica::eventFilter(o, e);
}

// Runs the checks and stops at the first refusal, leaving the form open. For a new voice the
// numbers reach the cursor before the percentage is checked; if that check refuses, the next
// attempt writes them again.
void AGPIANOC::registra()
{
    // The checks are the ledger's; the form only shows their answer.
    const auto rifiuta = [](const QString &motivo) {
        // An empty reason means the check passed; true tells the caller to stop.
        if (motivo.isEmpty())
            return false;
        FaMyAlert(motivo);
        return true;
    };
    if (rifiuta(controllacodbilcee(codbilcee_->text())))
        return;
    CursoreVista *c = cw_pconti_->cursore();
    if (nuova_) {
        NumeriVoce numeri;
        if (rifiuta(controllanumerivoce(livello_->valore(), gruppo_->text(), conto_->text(), sotto_->text(), numeri)))
            return;
        const QString id = CreaIDConto(numeri.gruppo, numeri.conto, numeri.sotto);
        // The answer has three states: empty when the lookup failed, true when the code is taken,
        // false when it is free.
        const std::optional<bool> esiste = voceesistente(id);
        if (!esiste) {
            IOErr();  // a lookup that failed never passes for a free code
            return;
        }
        if (*esiste) {
            if (ControllaConto(id, false))  // a disabled voice has had its message
                FaMyAlert(vocegiapresente(id));
            return;
        }
        if (rifiuta(controllaclassevoce(codiceclasse())))
            return;
        c->imposta(QStringLiteral("gruppo"), numeri.gruppo);
        c->imposta(QStringLiteral("conto"), numeri.conto);
        c->imposta(QStringLiteral("sotto"), numeri.sotto);
        // The id built above serves only to look for a duplicate; the record goes to
        // salvavocepiano with a blank one.
        c->imposta(QStringLiteral("id"), QString());
    }
    // Read from the cursor, not from the level buttons, so it holds for new and existing voices
    // alike. For a new voice this needs sotto to have been written just above.
    const bool sottoconto = c->valore(QStringLiteral("sotto")).toInt() > 0;
    double deducibilita = 0.0;
    if (sottoconto && lccodclasse == QLatin1String("C") &&
        rifiuta(controlladeducibilita(deducirpef_->text(), deducibilita)))
        return;
    c->imposta(QStringLiteral("classe"), codiceclasse());
    c->imposta(QStringLiteral("descr"), descr_->text().left(50));
    if (codbilcee_->isEnabled())
        c->imposta(QStringLiteral("codbilcee"), codbilcee_->text().left(5));
    c->imposta(QStringLiteral("gestcassa"), gestcassa_->isChecked());
    c->imposta(QStringLiteral("cassabanca"), cassabanca_->isChecked());
    c->imposta(QStringLiteral("saldineg"), saldineg_->isChecked());
    c->imposta(QStringLiteral("percsurica"), percsurica_->isChecked());
    // Three cases write deducirpef: a cost sub-account stores the checked percentage, a revenue
    // one with llqualecont stores 1 or 0 for the tick, and any other new voice stores 0. An
    // existing voice outside the first two keeps the value it had.
    if (sottoconto && lccodclasse == QLatin1String("C"))
        c->imposta(QStringLiteral("deducirpef"), deducibilita);
    else if (sottoconto && lccodclasse == QLatin1String("R") && llqualecont)
        c->imposta(QStringLiteral("deducirpef"), fatturato_->isChecked() ? 1.0 : 0.0);
    else if (nuova_)
        c->imposta(QStringLiteral("deducirpef"), 0.0);
    // A save that failed keeps the editor open on what was typed.
    if (salvavocepiano(*cw_pconti_->sc(), nuova_))
        chiudisubito();
}

// The view is missing if Init stopped early, hence the test. The record is restored before closing
// so that unsaved changes do not remain in it.
void AGPIANOC::annulla()
{
    if (cw_pconti_ && cw_pconti_->sc())
        cw_pconti_->sc()->restorerecord();
    chiudisubito();
}

} // namespace tavrin
