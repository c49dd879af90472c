/*
 * Builds the home screen and keeps it in step with the current company and year. The constructor
 * lays out the links and commands and records each with the form it needs; attivazione() then
 * enables them, reloads the year list and rewrites the heading. It runs at the start, after a
 * change of year and whenever the window becomes active. Choosing another year only reveals the
 * confirm button: confermaesercizio() makes the change, has the totals rebuilt and then refreshes
 * the screen.
 */
#include "frame/ui/fondo.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/servizi.h"
#include "frame/core/utilita.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/gestmenu.h"
#include "frame/ui/immagini.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/registroform.h"
#include "frame/ui/zelshape.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A link of the home screen: a plain label that reacts to a click.
class Link : public label_base {
public:
    Link(const QString &testo, std::function<void()> azione) : azione_(std::move(azione))
    {
        setText(testo);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("QLabel { color: #003399; } QLabel:disabled { color: #909090; }"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The click counts on release, so moving the pointer off the label before letting go
        // cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled() && azione_)
            azione_();
    }

private:
    std::function<void()> azione_;
};

void apriDiretto(const char *nome, bool modale = true) { apriForm(QString::fromLatin1(nome), {}, modale); }

// Flags are numbered from 1 and stored from 0: flag 3 sets element 2, while 0 leaves none set.
// Nothing here checks the upper end, so a new link must keep its flag within the array; the
// highest in use is 15.
void conFlag(int flag)
{
    PulisciButFondo();
    if (flag > 0)
        arraybutfondo[size_t(flag - 1)] = true;
}

// Without the program object the kind is 1, which lies outside the range 2 to 8 that Init() checks
// for incomplete data.
int qualecont() { return otavrin ? otavrin->qualecont : 1; }

} // namespace

FONDO::FONDO(QWidget *parent)
    : form_generica(false, parent), denom_(new label_base), partiva_(new label_base), esercizio_(new label_base),
      CB1_(new combo_base), C1_(new butt_base(QStringLiteral("CONFERMA la VARIAZIONE")))
{
    setObjectName(QStringLiteral("FONDO"));
    setWindowTitle(QString());
    // Replaces the flags given by the base constructor, leaving out the close button and the
    // system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    denom_->setObjectName(QStringLiteral("denom"));
    partiva_->setObjectName(QStringLiteral("partiva"));
    esercizio_->setObjectName(QStringLiteral("esercur"));
    CB1_->setObjectName(QStringLiteral("CB1"));
    C1_->setObjectName(QStringLiteral("C1"));
    QFont grande = denom_->font();
    grande.setBold(true);
    // A 10 point font becomes 12 point.
    grande.setPointSizeF(grande.pointSizeF() * 1.2);
    denom_->setFont(grande);
    esercizio_->setFont(grande);

    auto *logo = new label_base;
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setPixmap(iconaProgramma().pixmap(64, 64));
    auto *dati = new QGridLayout;
    // Name and VAT number span three columns, because the third row needs those columns for the
    // year, the list and the button.
    dati->addWidget(new label_base(QStringLiteral("Archivio in linea:")), 0, 0);
    dati->addWidget(denom_, 0, 1, 1, 3);
    dati->addWidget(new label_base(QStringLiteral("P.IVA Utente:")), 1, 0);
    dati->addWidget(partiva_, 1, 1, 1, 3);
    dati->addWidget(new label_base(QStringLiteral("Esercizio:")), 2, 0);
    dati->addWidget(esercizio_, 2, 1);
    dati->addWidget(CB1_, 2, 2);
    dati->addWidget(C1_, 2, 3);
    dati->setColumnStretch(1, 1);
    auto *testa = new QHBoxLayout;
    testa->addWidget(logo);
    testa->addLayout(dati, 1);

    // The links: every one clears the start-mode flags first, and sets at most one.
    const auto partita = [] {
        // The global is tested at the click, not when the link is built, so the screen can be
        // built before the object exists.
        if (otavrin)
            otavrin->faipartita();
    };
    // Four links share this action and differ only in their flag: 3 and 15 for entries, 13 and 14
    // for the registers. collegamento() sets the flag before the action runs.
    const auto anagrafico = [] {
        if (otavrin)
            otavrin->aprianagrafico(false, 0, 0);
    };
    const auto sez = [](const char *titolo) { return QString::fromLatin1(titolo); };
    const QString s1 = sez("SCRITTURAZIONE"), s2 = sez("IMPORTAZIONE"), s3 = sez("ANAGRAFICHE"), s4 = sez("RICERCHE"),
                  s5 = sez("STAMPE"), s6 = sez("CONTROLLI");
    QWidget *scrittura = sezione(s1, {collegamento(s1, QStringLiteral("Manuale"), 0, QStringLiteral("PARTITE"), partita),
                                      collegamento(s1, QStringLiteral("Da Causale"), 0, QStringLiteral("PARTCAU"), [] { apriDiretto("PARTCAU"); }),
                                      collegamento(s1, QStringLiteral("Da Fornitori"), 3, QStringLiteral("ANAGFORN"), anagrafico),
                                      collegamento(s1, QStringLiteral("Da Clienti"), 15, QStringLiteral("ANAGFORN"), anagrafico),
                                      collegamento(s1, QStringLiteral("Giroconto IVA"), 0, QStringLiteral("GIROIVA"), [] { apriDiretto("GIROIVA"); })});
    // Kept in a member because attivazione() shows or hides this whole section according to the
    // kind of accounting. Both links open their form modeless, unlike the others that go through
    // apriDiretto.
    importazione_ = sezione(s2, {collegamento(s2, QStringLiteral("Fatture emesse"), 0, QStringLiteral("IMPORT"), [] { apriDiretto("IMPORT", false); }),
                                 collegamento(s2, QStringLiteral("Spese delle pratiche"), 6, QStringLiteral("IMPORT"), [] { apriDiretto("IMPORT", false); })});
    QWidget *anagrafiche = sezione(s3, {collegamento(s3, QStringLiteral("Fornitori"), 13, QStringLiteral("ANAGFORN"), anagrafico),
                                        collegamento(s3, QStringLiteral("Clienti"), 14, QStringLiteral("ANAGFORN"), anagrafico),
                                        collegamento(s3, QStringLiteral("Conti e Mastrini"), 0, QStringLiteral("PCONTI"), [] {
                                            if (otavrin)
                                                otavrin->pianoconti();
                                        })});
    QWidget *ricerche = sezione(s4, {collegamento(s4, QStringLiteral("Fatture emesse"), 8, QStringLiteral("RICERCHE"), [] { apriDiretto("RICERCHE"); }),
                                     collegamento(s4, QStringLiteral("Fatture d'acquisto"), 9, QStringLiteral("RICERCHE"), [] { apriDiretto("RICERCHE"); }),
                                     collegamento(s4, QStringLiteral("Generale Scritture"), 10, QStringLiteral("RICERCHE"), [] { apriDiretto("RICERCHE"); })});
    QWidget *stampe = sezione(s5, {collegamento(s5, QStringLiteral("Fiscali"), 0, QStringLiteral("STAMPFIS"), [] { Menu_Stampe(1); }),
                                   collegamento(s5, QStringLiteral("Di Servizio"), 0, QStringLiteral("STAMPSRV"), [] { Menu_Stampe(2); }),
                                   collegamento(s5, QStringLiteral("Di quadratura"), 0, QStringLiteral("STAMQUAD"), [] { Menu_Stampe(4); })});
    QWidget *controlli = sezione(s6, {collegamento(s6, QStringLiteral("Scadenzario"), 0, QStringLiteral("GESTSCAD"), [] {
                                          if (otavrin)
                                              otavrin->apriscadenzario({.llmodal = true});
                                      }),
                                      collegamento(s6, QStringLiteral("Riscontro contabile"), 12, QStringLiteral("BILAN"), [] { apriDiretto("BILAN"); }),
                                      collegamento(s6, QStringLiteral("Gestione Esercizi"), 0, QStringLiteral("ESERC"), [] { apriDiretto("ESERC"); })});
    // The prints section sits under the import one, so the middle column stays in use when the
    // import section is hidden.
    auto *sezioni = new QGridLayout;
    sezioni->addWidget(scrittura, 0, 0);
    sezioni->addWidget(importazione_, 0, 1);
    sezioni->addWidget(anagrafiche, 0, 2);
    sezioni->addWidget(ricerche, 1, 0);
    sezioni->addWidget(stampe, 1, 1);
    sezioni->addWidget(controlli, 1, 2);

    // The four command labels touch no flag.
    auto *comandi = new QHBoxLayout;
    struct Comando {
        const char *nome;
        const char *caption;
        const char *form;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*azione)();
    };
    // The exit command has no form: its null becomes an empty name, which attivazione() treats as
    // always enabled.
    const Comando elenco[] = {
        {"Budget", "Controllo del Budget", "CTLBUDGE", [] { Menu_Utility(2); }},
        {"Impostazioni", "Impostazioni Generali", "IMPGEN", [] { Menu_Archivio(8); }},
        {"Contabilita", "Contabilità", "INFO", [] { Menu_Archivio(2); }},
        {"Esci", "Esci da Pondra", nullptr, [] { Menu_Archivio(18); }},
    };
    for (const Comando &c : elenco) {
        // The caption is read as UTF-8 for its accented letter; the name is plain ASCII.
        auto *l = new label_cmd(QString::fromLatin1(c.nome), QString::fromUtf8(c.caption));
        // The pointer is copied out because the table is local to the constructor, while the click
        // comes long after it has gone.
        const auto azione = c.azione;
        l->impostaClic([azione] { azione(); });
        comandi->addWidget(l);
        collegamenti_.append({l, c.form ? QString::fromLatin1(c.form) : QString()});
    }
    comandi->addStretch(1);

    // Installing the layout on the form gives a parent to the widgets that were created without
    // one.
    auto *l = new QVBoxLayout(this);
    l->addLayout(testa);
    l->addLayout(sezioni, 1);
    l->addLayout(comandi);
    // The window follows its content's size hint and cannot be resized by the user, so it also
    // adapts when the import section appears or goes.
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(CB1_, &QComboBox::currentIndexChanged, this, [this] { sceltaanno(); });
    connect(C1_, &QPushButton::clicked, this, &FONDO::confermaesercizio);
}

// The new section has no parent until the caller places it in a layout; the links become its
// children here. The final stretch keeps them at the top when a neighbouring section is taller.
QWidget *FONDO::sezione(const QString &titolo, const QList<QWidget *> &collegamenti)
{
    auto *s = new zelshape;
    s->setObjectName(titolo);
    auto *l = new QVBoxLayout(s);
    auto *testa = new QHBoxLayout;
    auto *icona = new label_base;
    icona->setObjectName(QStringLiteral("Icona") + titolo);
    icona->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
    auto *titoloL = new label_base;
    titoloL->setObjectName(QStringLiteral("Titolo") + titolo);
    titoloL->setText(titolo);
    QFont f = titoloL->font();
    f.setBold(true);
    titoloL->setFont(f);
    testa->addWidget(icona);
    testa->addWidget(titoloL, 1);
    l->addLayout(testa);
    for (QWidget *c : collegamenti)
        l->addWidget(c);
    l->addStretch(1);
    return s;
}

QWidget *FONDO::collegamento(const QString &sezione, const QString &testo, int flag, const QString &form,
                             std::function<void()> azione)
{
    // Flag and action are held by value, since the link outlives this call. The order matters: the
    // flag must be set before the form opens.
    auto *l = new Link(testo, [flag, azione = std::move(azione)] {
        conFlag(flag);
        azione();
    });
    // The section is part of the name because captions repeat: "IMPORTAZIONE:Fatture emesse" and
    // "RICERCHE:Fatture emesse" are different links.
    l->setObjectName(sezione + QStringLiteral(":") + testo);
    // Only what is recorded here gets enabled or disabled by attivazione().
    collegamenti_.append({l, form});
    return l;
}

// The base start comes first and its refusal stops everything. The balance rebuild runs before the
// final refresh.
bool FONDO::Init()
{
    if (!form_generica::Init())
        return false;
    const int tipo = qualecont();
    // Kinds 2 to 8 are warned when the name or the VAT number is blank, but the start goes on.
    if (tipo >= 2 && tipo <= 8 && odatigen && (odatigen->denom.trimmed().isEmpty() || odatigen->partiva.trimmed().isEmpty()))
        FaMyAlert(QStringLiteral("Dati partita IVA,su impostazioni generali, gravemente incompleti"));
    C1_->hide();
    C1_->setEnabled(false);
    caricacb1();
    ctrlindici();
    attivazione();
    return true;
}

void FONDO::caricacb1()
{
    // Clearing and filling the list would emit index changes and run sceltaanno() on a half-filled
    // list. With the signals blocked, it has to be called by hand at the end.
    const QSignalBlocker blocco(CB1_);
    CB1_->clear();
    // Stays -1 when the current year is not in the list or no data is loaded. With years 2022,
    // 2023 and 2024 and 2023 current, it ends as 1.
    int posizione = -1;
    if (odbzelnor) {
        if (auto r = anniDellAzienda(*odbzelnor)) {
            for (int i = 0; i < r->righe(); ++i) {
                const int anno = int(r->intero(i, 0));
                CB1_->addItem(QString::number(anno));
                if (odatigen && anno == odatigen->esercur)
                    posizione = i;
            }
        }
    }
    // Needed even for -1: adding the first item to an empty combo box selects it by itself.
    CB1_->setCurrentIndex(posizione);
    sceltaanno();
}

// Takes the year from odatigen, so a change of year must be made there before this is called. The
// wait text is put up and taken down even when there is nothing to rebuild.
void FONDO::ctrlindici()
{
    WaitStart(QStringLiteral("Fase di controllo del Piano dei conti."));
    // The ledger rebuilds the year's totals on the basis of the kind of accounting (cash for
    // kinds 0, 2 and 4, accrual for the others); without the ledger nothing is rebuilt.
    if (odatigen && servizi().ricostruisciSaldi)
        servizi().ricostruisciSaldi(odatigen->esercur);
    WaitEnd();
}

// Can be run any number of times, as it derives everything from the current data. Since it reloads
// the list, a year chosen but not yet confirmed goes back to the current one.
void FONDO::attivazione()
{
    importazione_->setVisible(contabilitaCollegata(qualecont()));
    for (const Collegamento &c : collegamenti_) {
        c.etichetta->setProperty("tavrin_form", c.form);  // the form it opens, for the tests
        // A link whose form is not registered stays visible but disabled.
        c.etichetta->setEnabled(c.form.isEmpty() || formRegistrato(c.form));
    }
    caricacb1();
    const int anno = odatigen ? odatigen->esercur : 0;
    // Year 0 means none and shows as blank; 2024 shows with two leading spaces.
    esercizio_->setText(anno == 0 ? QString() : QStringLiteral("  ") + QString::number(anno));
    partiva_->setText(odatigen ? odatigen->partiva.trimmed() : QString());
    denom_->setText(odatigen ? odatigen->denom.trimmed() : QString());
    if (otavrin)
        otavrin->aggiornatitolo();
    update();
}

void FONDO::sceltaanno()
{
    // With 2023 current, choosing 2024 reveals the button and going back to 2023 hides it. No
    // selection or no company data also keeps it hidden.
    const bool diverso = CB1_->currentIndex() >= 0 && odatigen && CB1_->currentText().toInt() != odatigen->esercur;
    C1_->setVisible(diverso);
    C1_->setEnabled(diverso);
}

void FONDO::confermaesercizio()
{
    if (!odatigen || CB1_->currentIndex() < 0)
        return;
    // Read before attivazione() refills the list and moves the selection.
    const int anno = CB1_->currentText().toInt();
    odatigen->puntaesercizio(anno);
    // The last registration date moves to the first day of the chosen year, 1 January 2024 for
    // 2024, so that it does not stay in the year just left.
    lastdatareg = QDate(anno, 1, 1);
    C1_->hide();
    C1_->setEnabled(false);
    // Runs after the year is switched, so that the totals rebuilt are those of the new year; the
    // refresh comes last and shows the result.
    ctrlindici();
    FaMyAlert(QStringLiteral("ATTENZIONE! L'esercizio è stato cambiato."), 0);
    attivazione();
}

// Returning true makes the base's event filter swallow the key before any control of the form gets
// it; passing Ctrl+W on would reach the base handling, which closes without a query.
bool FONDO::tastopremuto(QKeyEvent *e)
{
    // The user never closes the home screen: neither Esc nor Ctrl+W.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier))
        return true;
    return form_generica::tastopremuto(e);
}

void FONDO::changeEvent(QEvent *e)
{
    form_generica::changeEvent(e);
    // This event comes both when the window gains and when it loses activation; only the gain
    // refreshes, picking up what other forms changed in the meantime.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        attivazione();
}

void FONDO::closeEvent(QCloseEvent *e)
{
    // The window system's close is not the user's to give: only the end of the working state
    // closes the home screen.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    form_generica::closeEvent(e);
}

} // namespace tavrin
