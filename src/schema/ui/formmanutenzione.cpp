/*
 * Runs the archive maintenance form and the menu routine that backs up the company. The form works
 * through two environment objects, which close, reopen or end the running program and ask the user
 * for tables, folders and archives; it makes its own when the caller hands in none. A click on
 * "Procedi" hides the form, reads the number of the chosen option, starts the matching operation
 * and closes the form. A private flag keeps the advanced tools out of reach until a special click
 * on the second page. The registration function at the end makes the form, the command prompt and
 * the backup reachable by name.
 */
#include "schema/ui/formmanutenzione.h"
#include "frame/core/sessione.h"
#include "frame/core/database_link.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/registroazioni.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"
#include "frame/ui/utente.h"
#include "schema/core/backup.h"
#include "schema/core/databasefamiglia.h"
#include "schema/core/manutenzione.h"
#include "schema/core/ripristino.h"
#include "schema/ui/browsertabella.h"
#include "schema/ui/promptcomandi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Releases the program object by force, then asks the event loop to leave with code 1.
// QCoreApplication::exit returns to its caller, so the lines after a call to this function still
// run.
void terminaPerForza()
{
    if (otavrin)
        otavrin->release(true);
    QCoreApplication::exit(1);
}
// With no program object there is nothing to close, which counts as success. Otherwise end(false)
// may answer false, and the caller must then give up its operation.
bool chiudiProgramma() { return !otavrin || otavrin->end(false); }
bool riapriProgramma() { return !otavrin || otavrin->start(); }

// The running program behind the maintenance operations and the restore.
class AmbienteProgramma : public AmbienteManutenzione {
public:
    bool chiudiAzienda() override { return chiudiProgramma(); }
    bool riapriAzienda() override { return riapriProgramma(); }
    void terminaProgramma() override { terminaPerForza(); }
    QString scegliTabella(const QStringList &tabelle) override
    {
        // Cancelling leaves ok false and gives an empty name, so the table preselected by index 0
        // is not taken for a choice.
        bool ok = false;
        const QString scelta = QInputDialog::getItem(nullptr, QStringLiteral("Tabella:"), QStringLiteral("Tabella:"),
                                                     tabelle, 0, false, &ok);
        return ok ? scelta : QString();
    }
    void sfogliaTabella(database_link &link, const QString &tabella, bool) override
    {
        browsertabella browser(link, tabella);
        browser.esegui();
    }
};

// Holds the dialogs and the family's backup path, without overriding the close and reopen steps.
// The form's restore works with this class; the menu backup uses the derived one, which adds those
// two steps.
class AmbienteBackupProgramma : public AmbienteBackup {
public:
    QString scegliCartella() override { return QFileDialog::getExistingDirectory(nullptr); }
    QString scegliArchivio(const QString &titolo) override
    {
        return QFileDialog::getOpenFileName(nullptr, titolo, QString(), QStringLiteral("Backup (*.zip)"));
    }
    std::optional<QString> percorsoBackupFamiglia() override
    {
        // Without the family database there is no setting to read, and nullopt keeps that case
        // apart from a path that was read, even an empty one.
        if (!odbpondra)
            return std::nullopt;
        return leggiPercorsoBackup(*odbpondra);
    }
};

// The backup from the menu: the company is closed (`otavrin.end` without force) while the
// archive is written and opened again (`otavrin.start`) after it.
class AmbienteBackupMenu : public AmbienteBackupProgramma {
public:
    bool chiudiAzienda() override { return chiudiProgramma(); }
    bool riapriAzienda() override { return riapriProgramma(); }
};

// The files in use besides the company's folder, which a restore must not write over: the
// open databases of this workstation and of the family.
QStringList altriArchiviInUso()
{
    // The data path goes in unconditionally. A link adds its database only when it exists, is
    // open, is not on a server and has a name, so the list holds from one to four entries.
    QStringList inUso{pathdat};
    for (const database_link *link : {odblocale, odbzelnor, odbpondra}) {
        if (link && link->aperto() && !link->clientserver() && !link->database().isEmpty())
            inUso.append(link->database());
    }
    return inUso;
}

// The closing message of an operation that succeeded: what was done and what it found.
void comunicaEsito(EsitoOperazione esito, const QString &resoconto)
{
    if (esito == EsitoOperazione::Riuscito && !resoconto.isEmpty())
        FaMyAlert(resoconto, 3);  // a report of success: the note picture, not the stop sign
}

// The own folder of the company on a server, as the company list names it; "" when it has none
// (the working folder is then the program's, not the company's).
QString cartellaLocaleServer()
{
    // Both objects are needed: outente may name the company list to read, and otavrin gives the
    // ute_piva that picks the row in it. An empty tavrinpath falls back on the standard list.
    if (!otavrin || !outente)
        return QString();
    const QString elenco = outente->tavrinpath.isEmpty() ? ElencoAziende::fileStandard() : outente->tavrinpath;
    const std::optional<Azienda> riga = ElencoAziende(elenco).trova(otavrin->ute_piva);
    return riga ? riga->path_win.trimmed() : QString();
}

QVariant eseguiBackup()
{
    AmbienteBackupMenu ambiente;
    ParametriBackup parametri;
    // The folder from the company list may be empty, and it goes to the engine as it is.
    parametri.pathbase = _clientserver ? cartellaLocaleServer() : pathbase;
    parametri.qualecont = otavrin ? otavrin->qualecont : 0;
    parametri.clientserver = _clientserver;
    parametri.servizio = _connessione;
    const RisultatoBackup r = Backup(ambiente).esegui(parametri);
    if (!r.riaperta) {
        // The engine has said that the company could not be opened again: the program ends.
        terminaForzato();
        return false;
    }
    comunicaEsito(r.esito, QStringLiteral("Backup eseguito: l'archivio è stato scritto e verificato in\n") +
                               QDir::toNativeSeparators(r.archivio));
    // Any outcome but Riuscito answers false to the menu, and comunicaEsito has then shown
    // nothing.
    return r.esito == EsitoOperazione::Riuscito;
}

label_base *nota(const QString &testo, QWidget *parent)
{
    auto *l = new label_base(parent);
    l->setText(testo);
    return l;
}

const QString NOTA_UTENTI = QStringLiteral("Questa operazione richiede che non ci siano\n"
                                           "altri utenti che stanno utilizzando Pondra Contabilità.");
// A company on a server: these operations work on this computer's local archive only, so the
// other users may go on working.
const QString NOTA_LOCALE = QStringLiteral("Lavora solo sull'archivio locale di questo computer:\n"
                                           "gli altri utenti possono continuare a lavorare.");
// The %1 is replaced by the connection name when page 1 is built, and the text is used only for a
// company on a server.
const QString NOTA_SERVER = QStringLiteral(
    "Azienda sul server (servizio %1): valgono la rigenerazione delle queries e, sull'archivio locale,\n"
    "la diagnosi e la compattazione. Le tabelle dell'azienda sul server si controllano, si compattano\n"
    "e si salvano con gli strumenti del server (VACUUM, REINDEX, pg_dump).");

// The buttons of both pages get the name "B1", as both option groups are named "OG1". A search by
// name must therefore start from the page, not from the form.
butt_base *procedi(QWidget *parent)
{
    auto *b = new butt_base(QStringLiteral("&Procedi"), parent);
    b->setObjectName(QStringLiteral("B1"));
    return b;
}

} // namespace

// Environments passed in stay with the caller and must outlive the form; those made here belong to
// proprio_ and proprioBackup_. The rest of the form uses only the plain pointers, so it need not
// know which case applies.
formmanutenzione::formmanutenzione(bool llchiamastart, AmbienteManutenzione *ambiente, AmbienteBackup *ambienteBackup,
                                   QWidget *parent)
    : form_generica(true, parent), chiamastart_(llchiamastart)
{
    if (!ambiente) {
        proprio_ = std::make_unique<AmbienteProgramma>();
        ambiente = proprio_.get();
    }
    if (!ambienteBackup) {
        proprioBackup_ = std::make_unique<AmbienteBackupProgramma>();
        ambienteBackup = proprioBackup_.get();
    }
    ambiente_ = ambiente;
    ambienteBackup_ = ambienteBackup;
    setObjectName(QStringLiteral("MANU"));
    setWindowTitle(QStringLiteral("Manutenzione Archivi"));

    pagine_ = new QTabWidget(this);
    pagine_->setObjectName(QStringLiteral("PageFrame1"));
    auto *pagina1 = new QWidget;
    pagina1->setObjectName(QStringLiteral("Page1"));
    pagina2_ = new QWidget;
    pagina2_->setObjectName(QStringLiteral("Page2"));
    pagine_->addTab(pagina1, QStringLiteral("Manutenzione"));
    pagine_->addTab(pagina2_, QStringLiteral("Avanzate"));

    og1_ = new optgroup_base(pagina1);
    og1_->setObjectName(QStringLiteral("OG1"));
    // The group already has options 1 and 2, and the third is added. Their numbers are the cases
    // of the switch in procedi1, so a change of order here must be made there too.
    og1_->opzione(1)->setText(QStringLiteral("Rigenerazione delle Queries"));
    og1_->opzione(2)->setText(QStringLiteral("Diagnosi Archivi"));
    og1_->aggiungiopzione(QStringLiteral("Compattazione e Riscostruzione Indici"));
    og1_->impostavalore(1);
    auto *g1 = new QGridLayout(pagina1);
    // The group spans rows 0 to 2 so that its three options sit beside their three notes. The
    // server note then takes row 3 and the button row 4, whether or not the note exists.
    g1->addWidget(og1_, 0, 0, 3, 1);
    g1->addWidget(nota(QStringLiteral("Questa operazione ha effetto solo su questo computer."), pagina1), 0, 1);
    auto *notaDiagnosi = nota(_clientserver ? NOTA_LOCALE : NOTA_UTENTI, pagina1);
    notaDiagnosi->setObjectName(QStringLiteral("NotaDiagnosi"));
    auto *notaCompattazione = nota(_clientserver ? NOTA_LOCALE : NOTA_UTENTI, pagina1);
    notaCompattazione->setObjectName(QStringLiteral("NotaCompattazione"));
    g1->addWidget(notaDiagnosi, 1, 1);
    g1->addWidget(notaCompattazione, 2, 1);
    if (_clientserver) {
        auto *notaServer = nota(NOTA_SERVER.arg(_connessione), pagina1);
        notaServer->setObjectName(QStringLiteral("NotaServer"));
        g1->addWidget(notaServer, 3, 0, 1, 2);
    }
    auto *b1 = procedi(pagina1);
    g1->addWidget(b1, 4, 1, Qt::AlignRight);
    connect(b1, &QPushButton::clicked, this, &formmanutenzione::procedi1);

    og2_ = new optgroup_base(pagina2_);
    og2_->setObjectName(QStringLiteral("OG1"));
    og2_->opzione(1)->setText(QStringLiteral("Ripristino di un Backup"));
    og2_->opzione(2)->setText(QStringLiteral("Apri..."));
    og2_->aggiungiopzione(QStringLiteral("Prompt dei comandi"));
    og2_->aggiungiopzione(QStringLiteral("Rigenera files DEF"));
    og2_->impostavalore(1);
    // Options 2 and 3 are hidden and disabled, while option 4 stays visible but greyed. rivela()
    // undoes exactly this, so the two must be kept in step.
    for (int n : {2, 3}) {
        og2_->opzione(n)->setVisible(false);
        og2_->opzione(n)->setEnabled(false);
    }
    og2_->opzione(4)->setEnabled(false);
    ck1_ = new check_base(pagina2_);
    ck1_->setObjectName(QStringLiteral("CK1"));
    ck1_->setText(QStringLiteral("In modo esclusivo"));
    ck1_->setVisible(false);
    ck1_->setEnabled(false);
    auto *g2 = new QGridLayout(pagina2_);
    g2->addWidget(og2_, 0, 0, 2, 1);
    g2->addWidget(nota(QStringLiteral("Decomprime un file di BackUp\nin una cartella temporanea."), pagina2_), 0, 1);
    g2->addWidget(ck1_, 1, 1);
    g2->addWidget(nota(QStringLiteral("ATTENZIONE!"), pagina2_), 2, 0);
    g2->addWidget(nota(QStringLiteral("L'uso improprio di queste funzioni può danneggiare l'Archivio."), pagina2_), 3, 0, 1, 2);
    auto *b2 = procedi(pagina2_);
    g2->addWidget(b2, 4, 1, Qt::AlignRight);
    connect(b2, &QPushButton::clicked, this, &formmanutenzione::procedi2);
    // The page has no class of its own, so the form watches its mouse events through eventFilter.
    pagina2_->installEventFilter(this);

    auto *chiudi = new butt_base(QStringLiteral("&Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("Chiudi"));
    // Keeps Enter from setting off "Chiudi" by making it the dialog's default button.
    chiudi->setAutoDefault(false);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    auto *piede = new QHBoxLayout;
    piede->addStretch(1);
    piede->addWidget(chiudi);
    auto *l = new QVBoxLayout(this);
    l->addWidget(pagine_);
    l->addLayout(piede);
}

// Defined here because the header only forward-declares the two environment classes, and
// unique_ptr needs the complete types to delete them.
formmanutenzione::~formmanutenzione() = default;

bool formmanutenzione::eventFilter(QObject *o, QEvent *e)
{
    // The modifiers are compared for equality, so Shift+Ctrl with Alt added does not count. The
    // click is not swallowed: it goes on to the base class after the tools are revealed.
    if (o == pagina2_ && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(e)->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        rivela();
    return form_generica::eventFilter(o, e);
}

// Lasts as long as the form, as nothing sets rivelate_ back. The flag is what procedi2 tests,
// beside the state of the options.
void formmanutenzione::rivela()
{
    rivelate_ = true;
    for (int n : {2, 3}) {
        og2_->opzione(n)->setVisible(true);
        og2_->opzione(n)->setEnabled(true);
    }
    og2_->opzione(4)->setEnabled(true);
    ck1_->setVisible(true);
    ck1_->setEnabled(true);
}

// The form hides before the work starts, so the dialogs of the operation do not appear over it,
// and chiudisubito() closes it whatever the outcome.
void formmanutenzione::procedi1()
{
    hide();
    Manutenzione manutenzione(*ambiente_);
    switch (og1_->valore()) {
    case 1:
        // rigenerazioneLocale() gives a function object that may be empty, and calling an empty
        // one would throw. With none set, the choice does nothing and the form closes.
        if (rigenerazioneLocale())
            rigenerazioneLocale()(chiamastart_);
        break;
    case 2:
        comunicaEsito(manutenzione.Validarchivi(chiamastart_), manutenzione.resoconto());
        break;
    case 3:
        // Only the answer "S" starts the compaction. With another answer nothing runs, and the
        // form closes all the same.
        if (FaMyAlert(QStringLiteral("E' opportuno effettuare questa operazione solo se la Diagnosi degli Archvi non "
                                     "segnala errori.\nHai fatto la Diagnosi?"),
                      1, QStringLiteral("N")) == QLatin1String("S"))
            comunicaEsito(manutenzione.Compattarchivi(chiamastart_), manutenzione.resoconto());
        break;
    default:
        break;
    }
    chiudisubito();
}

void formmanutenzione::procedi2()
{
    hide();
    const int scelta = og2_->valore();
    // The hidden tools run only once revealed, as their options can be chosen only then.
    if (scelta == 1) {
        // The restore gets the company's folder and, apart from it, the list of other paths in
        // use, which is read now so that it reflects the links open at this moment.
        const RisultatoRipristino r = Ripristino(*ambienteBackup_).esegui(pathbase, altriArchiviInUso());
        comunicaEsito(r.esito, r.resoconto());
    } else if (scelta == 2 && rivelate_) {
        WaitEnd();
        Manutenzione(*ambiente_).ModificaTabella(chiamastart_, ck1_->isChecked());
    } else if (scelta == 3 && rivelate_) {
        eseguiPrompt();
    } else if (scelta == 4 && rivelate_) {
        Manutenzione manutenzione(*ambiente_);
        comunicaEsito(manutenzione.GeneraDEF(chiamastart_), manutenzione.resoconto());
    }
    chiudisubito();
}

// Asks for the supervisor again, although Init() has done so, since this method is public and can
// be called without the form being opened.
void formmanutenzione::eseguiPrompt()
{
    if (!richiediSupervisore())
        return;
    // A company that could not be closed stops everything here: the prompt must not work beside a
    // program that still has its archives open.
    if (!ambiente_->chiudiAzienda())
        return;
    WaitEnd();
    {
        promptcomandi prompt;
        prompt.esegui();
    }
    // With chiamastart_ false the company is left closed for the caller. With true, a failed
    // reopening ends the program, which could not go on without its company.
    if (chiamastart_ && !ambiente_->riapriAzienda())
        ambiente_->terminaProgramma();
}

bool formmanutenzione::Init()
{
    // The check comes before the base class's Init, so a refused user causes no further opening
    // work.
    if (!richiediSupervisore())
        return false;
    return form_generica::Init();
}

// A form made here gets no environments and so works on the running program. The "prompt" entry
// creates the command prompt alone, without the close and reopen that eseguiPrompt() puts around
// it.
void registraFormManutenzione()
{
    registraForm(QStringLiteral("MANU"), [](const QVariantList &argomenti) {
        return new formmanutenzione(parametriForm<ParametriFormManutenzione>(argomenti).chiamastart);
    });
    registraForm(QStringLiteral("prompt"), [](const QVariantList &) { return new promptcomandi(); });
    registraAzione(QStringLiteral("BackUp"), [](const QVariant &) { return eseguiBackup(); });
}

} // namespace tavrin
