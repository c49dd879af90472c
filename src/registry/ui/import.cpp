/*
 * Runs two imports into the current accounting year, invoices from the first page and case
 * expenses from the second, both started by the same command. The page builders create the widgets
 * and tie them to the members, Init sets the starting choices, and importa sends the click to the
 * import of the visible page. Each import copies its page into a criteria structure, leaves the
 * work to a function of the same name outside the class, and then updates the form from the
 * outcome. The end date data_a and the code codnimp are shared by both pages, so a change on one
 * affects the other.
 */
#include "registry/ui/import.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"
#include "library/core/conti.h"
#include "library/core/datepartite.h"
#include "library/core/tipocontabilita.h"
#include "registry/core/importafatture.h"
#include "registry/core/importaspese.h"
#include "registry/ui/maiuscole.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

label_base *etichetta(QWidget *p, const QString &nome, const QString &testo)
{
    auto *l = new label_base(testo, p);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

textedit_base *casella(QWidget *p, const char *nome, int lunghezza)
{
    auto *t = new textedit_base(p);
    t->setObjectName(QString::fromLatin1(nome));
    t->setMaxLength(lunghezza);
    return t;
}

textedit_base *casellaData(QWidget *p, const char *nome)
{
    textedit_base *t = casella(p, nome, 10);
    t->impostaTipo(textedit_base::Tipo::Data);
    // The sample text is one digit longer than a real date, which leaves some room beside the ten
    // characters allowed.
    t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    return t;
}

// An invalid date becomes an empty text, so clearing one date box also clears its twin in
// lasciadata.
QString testoData(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

} // namespace

IMPORT::IMPORT(QWidget *parent) : form_base_tabs(false, parent)
{
    setObjectName(QStringLiteral("IMPORT"));
    setWindowTitle(QStringLiteral("Procedure di importazione"));
    L1->setText(QStringLiteral("Importazioni da Pondra"));
    // Year 0 counts as no year, and the label stays empty.
    L2->setText(odatigen && odatigen->esercur != 0 ? QStringLiteral("Eserc. %1").arg(odatigen->esercur) : QString());
    aggiungicomandopagina(QStringLiteral("Fatture emesse"), [this] { return mostrapagina(1); });
    aggiungicomandopagina(QStringLiteral("Spese dei fascicoli"), [this] { return mostrapagina(2); });
    // These frame commands have no use here. "Registra" is kept and relabelled, but it is still
    // looked up by its old name, as importaspese does when it disables it.
    for (const char *nome : {"Successivo", "Precedente", "Stampa", "Elimina"})
        comando(QString::fromLatin1(nome))->hide();
    label_cmd *importa = comando(QStringLiteral("Registra"));
    importa->setcaption(QStringLiteral("Importa"));
    // The explicit this-> is needed because the local variable importa, the command label, hides
    // the method of the same name.
    importa->impostaClic([this] { this->importa(); });
    S4->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("  Spese dei fascicoli  ")) + 40);
    costruiscipagina1(pagina(1));
    costruiscipagina2(pagina(2));
    resize(940, 660);
}

void IMPORT::costruiscipagina1(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    l->addWidget(etichetta(p, QStringLiteral("L1"),
                           QStringLiteral("Possono essere importate fatture e note relative all'esercizio in linea")));
    og1_ = new optgroup_base(p);
    og1_->setObjectName(QStringLiteral("OG1"));
    og1_->opzione(1)->setText(QStringLiteral("Fatture e Note di credito con numerazione comune"));
    og1_->opzione(2)->setText(QStringLiteral("Fatture con numerazione autonoma"));
    // The group is used with options 1 and 2 at hand; this adds the third. The numbers 1 to 3 go
    // unchanged to ultimoimportato and to the import criteria.
    og1_->aggiungiopzione(QStringLiteral("Note di credito con numerazione autonoma"));
    l->addWidget(og1_);
    l11_ = etichetta(p, QStringLiteral("L11"), QStringLiteral("--"));
    l->addWidget(l11_);
    auto *g = new QGridLayout;
    te1_ = casella(p, "TE1", 10);
    te5_ = casella(p, "TE5", 1);
    te2_ = casella(p, "TE2", 5);
    te6_ = casella(p, "TE6", 1);
    for (textedit_base *t : {te5_, te6_}) {
        maiuscole(t);
        t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    }
    for (textedit_base *t : {te1_, te2_})
        t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
    te3_ = casellaData(p, "TE3");
    te4_ = casella(p, "TE4", 2);
    te4_->setMaximumWidth(te4_->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 16);
    g->addWidget(etichetta(p, QString(), QStringLiteral("Importa dal numero: ")), 0, 0);
    g->addWidget(te1_, 0, 1);
    g->addWidget(etichetta(p, QString(), QStringLiteral("/")), 0, 2);
    g->addWidget(te5_, 0, 3);
    g->addWidget(etichetta(p, QString(), QStringLiteral("Al numero:")), 1, 0);
    g->addWidget(te2_, 1, 1);
    g->addWidget(etichetta(p, QString(), QStringLiteral("/")), 1, 2);
    g->addWidget(te6_, 1, 3);
    g->addWidget(etichetta(p, QString(), QStringLiteral("O fino alla data del:")), 2, 0);
    g->addWidget(te3_, 2, 1);
    g->addWidget(etichetta(p, QString(), QStringLiteral("(Solo se numerazione comune fatture e note)")), 3, 1, 1, 4);
    g->setColumnStretch(4, 1);
    l->addLayout(g);
    auto *codici = new QGroupBox(QStringLiteral(" Codici Iva particolari "), p);
    codici->setObjectName(QStringLiteral("CodiciIva"));
    auto *gc = new QGridLayout(codici);
    gc->addWidget(etichetta(codici, QString(), QStringLiteral("Spese N.I. art.15:")), 0, 0);
    gc->addWidget(te4_, 0, 1);
    gc->addWidget(etichetta(codici, QString(), QStringLiteral("Controllare che siano previsti in codifica")), 0, 2);
    gc->setColumnStretch(3, 1);
    l->addWidget(codici);
    l->addStretch(1);
    // These connections serve the user's clicks; where the option is set by code, as in Init,
    // cambiaopzione is called explicitly.
    connect(og1_->opzione(1), &QRadioButton::clicked, this, [this] { cambiaopzione(); });
    connect(og1_->opzione(2), &QRadioButton::clicked, this, [this] { cambiaopzione(); });
    connect(og1_->opzione(3), &QRadioButton::clicked, this, [this] { cambiaopzione(); });
    // The member is passed by reference, and lasciadata recognises the shared limit by its
    // address, so a copy of data_a would not do here.
    connect(te3_, &QLineEdit::editingFinished, this, [this] { lasciadata(te3_, data_a); });
    connect(te4_, &QLineEdit::editingFinished, this, [this] { codnimp = te4_->text().trimmed(); });
}

void IMPORT::costruiscipagina2(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    l->addWidget(etichetta(p, QStringLiteral("L1"), QStringLiteral("Si consiglia di operare per periodi brevi alla volta.")));
    auto *g = new QGridLayout;
    dal_ = casellaData(p, "TE1");
    al_ = casellaData(p, "TE2");
    g->addWidget(etichetta(p, QString(), QStringLiteral("Periodo di importazione:        Dal:")), 0, 0);
    g->addWidget(dal_, 0, 1);
    g->addWidget(etichetta(p, QString(), QStringLiteral("Al:")), 0, 2);
    g->addWidget(al_, 0, 3);
    g->setColumnStretch(4, 1);
    l->addLayout(g);
    auto *riquadro = new QGroupBox(QStringLiteral("  Spese del seguente tipo:  "), p);
    riquadro->setObjectName(QStringLiteral("TipoSpese"));
    auto *gr = new QGridLayout(riquadro);
    tipo_ = new optgroup_base(riquadro);
    tipo_->setObjectName(QStringLiteral("OG1"));
    tipo_->opzione(1)->setText(QStringLiteral("Non Imponibili: Tipo A"));
    tipo_->opzione(2)->setText(QStringLiteral("Non Imponibili: Tipo B"));
    // These become options 3 to 6; the last one stands for the letter typed in the box beside the
    // group.
    for (const char *t : {"Non Imponibili: Tipo N", "Imponibili: Tipo I", "Imponibili: Tipo C", "Oppure qui precisato"})
        tipo_->aggiungiopzione(QString::fromUtf8(t));
    gr->addWidget(tipo_, 0, 0, 5, 1);
    lettera_ = casella(riquadro, "TE3", 1);
    maiuscole(lettera_);
    lettera_->setMaximumWidth(lettera_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    gr->addWidget(etichetta(riquadro, QString(), QStringLiteral("Precisa il Tipo spese alternativo:")), 0, 1);
    gr->addWidget(lettera_, 0, 2);
    imponibile_ = new optgroup_base(riquadro);
    imponibile_->setObjectName(QStringLiteral("OG2"));
    imponibile_->opzione(1)->setText(QStringLiteral("E' spesa imponibile"));
    imponibile_->opzione(2)->setText(QStringLiteral("E' spesa NON imponibile"));
    gr->addWidget(imponibile_, 1, 1, 1, 3);
    // Builds one account row: box, picker button and description. The box and label are handed
    // back through the reference parameters, which are the members dare_, descrDare_, avere_ and
    // descrAvere_.
    auto riga = [&](int r, const char *testo, const char *nomeTe, const char *nomeBl, const char *nomeL, textedit_base *&te,
                    label_base *&descr) {
        te = casella(riquadro, nomeTe, 6);
        te->setFixedWidth(te->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
        auto *b = new QPushButton(QStringLiteral("..."), riquadro);
        b->setObjectName(QString::fromLatin1(nomeBl));
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        descr = etichetta(riquadro, QString::fromLatin1(nomeL), QString());
        gr->addWidget(etichetta(riquadro, QString(), QString::fromUtf8(testo)), r, 1);
        gr->addWidget(te, r, 2);
        gr->addWidget(b, r, 3);
        gr->addWidget(descr, r, 4);
        // The captures copy the two pointers, so they must come after both widgets have been
        // created; the handlers then no longer depend on this helper's references.
        connect(b, &QPushButton::clicked, this, [this, te, descr] { scegliconto(te, descr); });
        connect(te, &QLineEdit::editingFinished, this, [te, descr] {
            const QString conto = te->text().trimmed();
            // A blank or rejected account only empties the description; the typed text stays in
            // the box to be corrected.
            descr->setText(!conto.isEmpty() && ControllaConto(conto) ? GetSoloDescrconto(conto) : QString());
        });
    };
    riga(2, "Sottoconto 'Dare' :", "TE4", "BL1", "L51", dare_, descrDare_);
    riga(3, "Sottoconto 'Avere' :", "TE5", "BL2", "L52", avere_, descrAvere_);
    gr->setColumnStretch(4, 1);
    l->addWidget(riquadro);
    soloStampa_ = new check_base(p);
    soloStampa_->setObjectName(QStringLiteral("CK1"));
    soloStampa_->setText(QStringLiteral("Produci la sola Stampa"));
    archiviati_ = new check_base(p);
    archiviati_->setObjectName(QStringLiteral("CK2"));
    archiviati_->setText(QStringLiteral("Escludi Fascicoli Archiviati"));
    esportate_ = new check_base(p);
    esportate_->setObjectName(QStringLiteral("CK6"));
    esportate_->setText(QStringLiteral("Escludi Spese già esportate"));
    // All three start ticked, so unless the user changes them a run only prints, and it leaves out
    // archived cases and expenses already exported.
    for (check_base *c : {soloStampa_, archiviati_, esportate_}) {
        c->setChecked(true);
        l->addWidget(c);
    }
    const char *note[] = {
        "Pondra,  oltre ai codici tipo spese predeterminati nei dati generali,  permette di utilizzarne",
        "altri liberamente, purché costituiti da lettere da A a Z.",
        "Possono essere importate solo spese, relative all'esercizio in linea, il cui codice risulti già",
        "riferito ai conti preindicati nella tabella 'Impostazioni Generali', o inndicato in questa finestra."};
    // The four notes are named L56 to L59.
    for (int i = 0; i < 4; ++i)
        l->addWidget(etichetta(p, QStringLiteral("L%1").arg(56 + i), QString::fromUtf8(note[i])));
    l->addStretch(1);
    connect(dal_, &QLineEdit::editingFinished, this, [this] { lasciadata(dal_, data_da); });
    connect(al_, &QLineEdit::editingFinished, this, [this] { lasciadata(al_, data_a); });
}

bool IMPORT::Init()
{
    // The form refuses to open without odatigen, which lasciadata later uses without testing it.
    if (!form_base_tabs::Init() || !odatigen)
        return false;
    odatigen->puntaesercizio(odatigen->esercur);
    // With common numbering of invoices and notes the form starts on option 1 with the date limit
    // available. Otherwise it starts on option 2, and the limit box is emptied and disabled.
    if (odatigen->stessanum) {
        og1_->impostavalore(1);
    } else {
        te3_->clear();
        te3_->setEnabled(false);
        og1_->impostavalore(2);
    }
    // Has to follow the choice of the option above, because it reads the option to show the last
    // import and propose the starting number.
    cambiaopzione();
    fattimportate = speseimportate = 0;
    // The starting code goes into both the member and its box, since importa reads the box again
    // before each run.
    codnimp = QStringLiteral("15");
    te4_->setText(codnimp);
    mostrapagina(1);
    te2_->setFocus();
    // A one-shot request to open on the expenses page: the flag is cleared as it is used, so the
    // next opening starts on the first page again.
    if (arraybutfondo[5]) {
        arraybutfondo[5] = false;
        mostrapagina(2);
    }
    return true;
}

// Pages count from 1 in this class and from 0 in the widget: index 1 is page 2, the expenses.
int IMPORT::paginacorrente() const { return Pageframe1->currentIndex() + 1; }

bool IMPORT::mostrapagina(int n)
{
    Pageframe1->setCurrentIndex(n - 1);
    // The page title repeats the text of the command label LC1 or LC2; if no such label is found,
    // the page still changes and the title stays as it was.
    if (auto *lc = findChild<label_cmd *>(QStringLiteral("LC%1").arg(n)))
        Qualepag->setstringa(lc->text());
    return true;
}

void IMPORT::cambiaopzione()
{
    const int opzione = og1_->valore();
    const UltimoImportato u = ultimoimportato(opzione);
    l11_->setText(u.etichetta.isEmpty() ? QStringLiteral("--") : u.etichetta);
    // The proposal is optional: without one, the starting number already in the box is kept.
    if (u.proposta)
        te1_->setText(*u.proposta);
    // Separate numbering takes no date limit. As data_a is shared, it is dropped together with
    // both boxes that show it, the one here and "Al" on the expenses page.
    if (opzione == 2 || opzione == 3) {
        te3_->clear();
        data_a = QDate();
        al_->clear();
        te3_->setEnabled(false);
    }
}

void IMPORT::lasciadata(textedit_base *t, QDate &proprieta)
{
    // The member takes the new value before the year is checked, so a date outside the year is
    // stored too, and the focus goes back to its box.
    proprieta = leggiData(t->text());
    // Both pages show and edit the one date limit.
    if (&proprieta == &data_a) {
        for (textedit_base *altra : {te3_, al_})
            if (altra != t)
                altra->setText(testoData(data_a));
    }
    // In year 2024, 31-12-2023 calls CntlAnnoData and returns to the box, while 31-12-2024 passes.
    // An empty or unreadable date is not checked.
    if (proprieta.isValid() && proprieta.year() != odatigen->esercur) {
        CntlAnnoData(proprieta, 1);
        t->setFocus();
    }
}

void IMPORT::scegliconto(textedit_base *t, label_base *descrizione)
{
    const QString conto = apriFormCon(QStringLiteral("CD_CONTI"), ParametriCdConti{.solosotto = true}, true).toString().trimmed();
    // An empty choice keeps the account and description already there.
    if (conto.isEmpty())
        return;
    t->setText(conto);
    // The description is set here because filling the box by code does not emit the
    // editingFinished that otherwise updates it.
    descrizione->setText(GetSoloDescrconto(conto));
}

void IMPORT::importa()
{
    // Nothing is read or imported unless tipoCollegato accepts the current kind of accounting.
    if (!tipoCollegato(qualecont()))
        return;
    // Read again from the box, in case its editingFinished has not come before the click; the
    // imports do the same with their dates.
    codnimp = te4_->text().trimmed();
    if (paginacorrente() == 1)
        importafatture();
    else
        importaspese();
}

void IMPORT::importafatture()
{
    CriteriFatture c;
    c.opzione = og1_->valore();
    c.da = te1_->text();
    c.letteraDa = te5_->text();
    c.a = te2_->text();
    c.letteraA = te6_->text();
    data_a = leggiData(te3_->text());
    // A disabled box means no date limit, whatever data_a holds.
    c.finoal = te3_->isEnabled() ? data_a : QDate();
    c.codnimp = codnimp;
    // The tavrin:: prefix reaches the free function, which the method of the same name would
    // otherwise hide. The function passed along lets the import ask the user for an account while
    // it runs; it returns the trimmed choice.
    const EsitoImportFatture e = tavrin::importafatture(c, [] {
        return apriFormCon(QStringLiteral("CD_CONTI"), ParametriCdConti{.solosotto = true}, true).toString().trimmed();
    });
    // Adds up over several runs, since this command can be used again while the form is open.
    fattimportate += e.importati;
    // Reads the last imported number again, so that the label and the proposed start follow the
    // run just made.
    cambiaopzione();
}

void IMPORT::importaspese()
{
    CriteriSpese c;
    data_da = leggiData(dal_->text());
    // This also replaces the date limit that belongs to the invoices page, as both use data_a.
    data_a = leggiData(al_->text());
    c.da = data_da;
    c.a = data_a;
    c.opzione = tipo_->valore();
    c.lettera = lettera_->text();
    // Option 1 of the group is the taxable expense; any other value counts as not taxable.
    c.imponibile = imponibile_->valore() == 1;
    c.contoDare = dare_->text();
    c.contoAvere = avere_->text();
    c.soloStampa = soloStampa_->isChecked();
    c.escludiArchiviati = archiviati_->isChecked();
    c.escludiEsportate = esportate_->isChecked();
    c.codnimp = codnimp;
    EsitoImportSpese e = tavrin::importaspese(c);
    // A run that was not carried out leaves the command enabled, so the user can correct the page
    // and try again.
    if (!e.eseguita)
        return;
    // Every run that passed its checks leaves the command disabled until the form closes.
    comando(QStringLiteral("Registra"))->setEnabled(false);
    if (e.righe && oreportenv) {
        // The reset comes before the dates, so that it cannot undo the period set for this print.
        oreportenv->reset();
        oreportenv->data_da = data_da;
        oreportenv->data_a = data_a;
        oreportenv->stampa(QStringLiteral("EXPSPE_1"), *e.righe);
    }
    // A simple flag, unlike the running count of invoices: it becomes 1 if the run returned rows
    // for the print or registered at least one expense.
    if (e.righe || e.registrate > 0)
        speseimportate = 1;
}

} // namespace tavrin
