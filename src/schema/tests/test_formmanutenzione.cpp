/*
 * Exercises the maintenance window, the command prompt and the table browser on a temporary
 * company, with attention to who may use them and what each operation reports. The fixture points
 * the global paths at the company's folder, creates the local database and logs in the supervisor
 * before any form is built. The forms reach the rest of the program through two replaceable
 * environments, one counting how often the company is closed and reopened, the other answering the
 * file pickers from fields. Messages are answered in order by a script, which also keeps them for
 * later checks.
 */
#include "frame/core/globali.h"
#include "frame/core/sessione.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/utente.h"
#include "schema/core/comandischema.h"
#include "schema/core/manutenzione.h"
#include "schema/core/schema.h"
#include "frame/core/database_link.h"
#include "schema/ui/browsertabella.h"
#include "schema/ui/formmanutenzione.h"
#include "schema/ui/promptcomandi.h"
#include "schema/core/backup.h"
#include "schema/core/rigeneralocale.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QTemporaryDir>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AziendaTemporanea;
using tavrin::test::RisponditoreScriptato;

namespace {

// Both calls report success without touching the company; the counters let a test tell an
// operation that ran from one that was refused.
struct AmbienteForm : AmbienteManutenzione {
    int chiusure = 0;
    int riaperture = 0;
    bool chiudiAzienda() override
    {
        ++chiusure;
        return true;
    }
    bool riapriAzienda() override
    {
        ++riaperture;
        return true;
    }
};

struct AmbienteBackupVuoto : AmbienteBackup {
    QString scegliCartella() override { return cartella; }
    QString scegliArchivio(const QString &) override { return archivio; }
    // An optional that holds an empty path, which is not the same as an empty optional.
    std::optional<QString> percorsoBackupFamiglia() override { return QString(); }
    QString cartella;  // "" answers as a cancelled picker
    // As with the folder, left empty it stands for a picker the user cancelled.
    QString archivio;
};

// The logged-in user of a test, as the login records it.
struct UtenteProva {
    utente u;
    utente *prima;
    int collegatoPrima;
    // The user is recorded in two places, the global pointer and the connected id, and both are
    // switched together. Declare it before the forms of a test, so that it is destroyed after them
    // and they never see a dangling `outente`.
    explicit UtenteProva(int id)
    {
        u.id_utente = id;
        u.testok = true;
        prima = outente;
        outente = &u;
        collegatoPrima = utenteCollegato();
        impostaUtenteCollegato(id);
    }
    // Puts back what was there before, so these objects may be nested or follow one another in a
    // test.
    ~UtenteProva()
    {
        outente = prima;
        impostaUtenteCollegato(collegatoPrima);
    }
};

class FormManutenzione : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(azienda.valida());
        // The paths are set first because the local database just below is created under them, and
        // the forms find the company through them later.
        pathdat = azienda.cartella();
        localpath2 = azienda.cartella() + QStringLiteral("/locale");
        ASSERT_TRUE(QDir().mkpath(localpath2));
        registraSchema();
        registraFormManutenzione();
        ConnessioneSQLite locale(QDir(localpath2).filePath(QStringLiteral("clocale.db")));
        ASSERT_TRUE(locale.apri());
        ASSERT_TRUE(creaTabelle(locale.db(), QString(), {tabellaMisc()}));
        impostaUtenteCollegato(1);  // the supervisor, unless a test says otherwise
    }
    void TearDown() override
    {
        impostaUtenteCollegato(0);
        // The paths are global and the temporary folder goes away with the fixture, so they must
        // not stay set for the next test.
        pathdat.clear();
        localpath2.clear();
    }
    // Both pages have a group named OG1, so the search starts from the page and not from the form;
    // the tests look up button B1 the same way.
    optgroup_base *gruppo(QWidget &f, const char *pagina)
    {
        return f.findChild<QWidget *>(QString::fromLatin1(pagina))->findChild<optgroup_base *>(QStringLiteral("OG1"));
    }
    AziendaTemporanea azienda;
    AmbienteForm ambiente;
    AmbienteBackupVuoto ambienteBackup;
};

// The tools of page 2 appear only for a click on that page with exactly Shift and Ctrl held.
TEST_F(FormManutenzione, SoloShiftCtrlSullaPagina2RivelaGliStrumenti)
{
    formmanutenzione f(true, &ambiente, &ambienteBackup);
    EXPECT_EQ(f.objectName(), QStringLiteral("MANU"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Manutenzione Archivi"));
    f.show();
    auto *pagine = f.findChild<QTabWidget *>(QStringLiteral("PageFrame1"));
    auto *pagina1 = f.findChild<QWidget *>(QStringLiteral("Page1"));
    auto *pagina2 = f.findChild<QWidget *>(QStringLiteral("Page2"));
    optgroup_base *og = gruppo(f, "Page2");
    auto *ck1 = pagina2->findChild<check_base *>(QStringLiteral("CK1"));
    EXPECT_EQ(og->valore(), 1);
    EXPECT_FALSE(og->opzione(4)->isEnabled());
    // Three clicks that must not work: the right keys on page 1, Ctrl alone on page 2, and
    // Shift+Ctrl with Alt added. One check after all three is enough, since any of them would have
    // revealed the tools.
    QTest::mouseClick(pagina1, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(2, 2));
    pagine->setCurrentIndex(1);
    QTest::mouseClick(pagina2, Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
    QTest::mouseClick(pagina2, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, QPoint(2, 2));
    EXPECT_FALSE(f.avanzateRivelate());
    EXPECT_TRUE(og->opzione(2)->isHidden());
    EXPECT_TRUE(ck1->isHidden());
    QTest::mouseClick(pagina2, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(2, 2));
    EXPECT_TRUE(f.avanzateRivelate());
    for (int n : {2, 3, 4}) {
        EXPECT_FALSE(og->opzione(n)->isHidden()) << n;
        EXPECT_TRUE(og->opzione(n)->isEnabled()) << n;
    }
    EXPECT_TRUE(ck1->isEnabled());
    EXPECT_EQ(og->opzione(3)->text(), QStringLiteral("Prompt dei comandi"));
}

TEST_F(FormManutenzione, ChiudiChiudeSenzaFareNulla)
{
    formmanutenzione f(true, &ambiente, &ambienteBackup);
    f.show();
    // Waits until the window is really on screen before its button is checked and clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto *chiudi = f.findChild<butt_base *>(QStringLiteral("Chiudi"));
    ASSERT_NE(chiudi, nullptr);
    EXPECT_TRUE(chiudi->isVisible());
    EXPECT_EQ(chiudi->text(), QStringLiteral("&Chiudi"));
    chiudi->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ambiente.chiusure, 0);
}

// Answering no to the question about the diagnosis stops the compaction before the company is
// closed, though the window still goes away. The question also offers N as its default, so a hasty
// Enter does not start the work.
TEST_F(FormManutenzione, CompattazioneSenzaDiagnosiNonFaNulla)
{
    formmanutenzione f(true, &ambiente, &ambienteBackup);
    f.show();
    gruppo(f, "Page1")->impostavalore(3);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("N"), QStringLiteral("Hai fatto la Diagnosi?"));
    f.findChild<QWidget *>(QStringLiteral("Page1"))->findChild<butt_base *>(QStringLiteral("B1"))->click();
    EXPECT_EQ(r.visti().value(0).predefinito, QStringLiteral("N"));
    EXPECT_EQ(ambiente.chiusure, 0);
    EXPECT_FALSE(f.isVisible());
}

// With false as first argument the company is closed for the diagnosis but left closed. The
// compaction test passes true and counts one reopening.
TEST_F(FormManutenzione, DallaLoginLAziendaNonVieneRiaperta)
{
    formmanutenzione f(false, &ambiente, &ambienteBackup);
    f.show();
    gruppo(f, "Page1")->impostavalore(2);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"));
    // The diagnosis ends by saying what it found and did.
    r.poi(QStringLiteral("S"), QStringLiteral("Diagnosi Archivi eseguita: nessun errore"));
    f.findChild<QWidget *>(QStringLiteral("Page1"))->findChild<butt_base *>(QStringLiteral("B1"))->click();
    EXPECT_EQ(ambiente.chiusure, 1);
    EXPECT_EQ(ambiente.riaperture, 0);
    // The diagnosis must leave this definitions file in the company folder, and the closing
    // message, second in the script's list, must mention the definitions.
    EXPECT_TRUE(QFileInfo::exists(QDir(pathdat).filePath(QStringLiteral("datigen.def"))));
    EXPECT_TRUE(r.visti().value(1).testo.contains(QStringLiteral("definizioni delle tabelle")));
}

// The restore ends by naming the archive and the folder it was unpacked into.
TEST_F(FormManutenzione, IlRipristinoDiceDoveHaDecompresso)
{
    QTemporaryDir copie;
    ErroreArchivio errore;
    const QString archivio = copie.filePath(QStringLiteral("prova.zip"));
    // The archive is made from the fixture's own company but unpacked into a different folder, so
    // finding czelnor.db there at the end proves the restore wrote it.
    ASSERT_TRUE(Backup::scriviArchivio(azienda.cartella(), archivio, errore)) << errore.descrizione.toStdString();
    ambienteBackup.archivio = archivio;
    ambienteBackup.cartella = copie.filePath(QStringLiteral("ripristino"));
    ASSERT_TRUE(QDir().mkpath(ambienteBackup.cartella));
    formmanutenzione f(true, &ambiente, &ambienteBackup);
    f.show();
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"))  // the instructions
        .poi(QStringLiteral("S"), QStringLiteral("Ripristino eseguito"));
    // No option is chosen first: the group on page 2 starts at 1, and that is the restore.
    f.findChild<QWidget *>(QStringLiteral("Page2"))->findChild<butt_base *>(QStringLiteral("B1"))->click();
    EXPECT_TRUE(r.visti().value(1).testo.contains(QStringLiteral("prova.zip")));
    EXPECT_TRUE(r.visti().value(1).testo.contains(QStringLiteral("ripristino")));
    EXPECT_TRUE(QFileInfo::exists(ambienteBackup.cartella + QStringLiteral("/czelnor.db")));
}

// The compaction of a sound company reindexes every table of the local database, the record of
// the views included, and ends by saying what it did.
TEST_F(FormManutenzione, CompattazioneDiUnAziendaSanaDiceCosaHaFatto)
{
    {
        // The inner block ends this connection before the form starts working on the same local
        // database.
        ConnessioneSQLite locale(QDir(localpath2).filePath(QStringLiteral("clocale.db")));
        ASSERT_TRUE(locale.apri());
        ASSERT_TRUE(creaTabelle(locale.db(), QString(), {tabellaViste()}));
    }
    formmanutenzione f(true, &ambiente, &ambienteBackup);
    f.show();
    gruppo(f, "Page1")->impostavalore(3);
    RisponditoreScriptato r;  // "Impossibile indicizzare" would be a message the script does not hold
    // The order is part of the test: first the question about the diagnosis, then the
    // confirmation, then the report. `visti()` counts from 0, so value(2) below is the report.
    r.poi(QStringLiteral("S"), QStringLiteral("Hai fatto la Diagnosi?"))
        .poi(QStringLiteral("S"), QStringLiteral("Confermi l'operazione"))
        .poi(QStringLiteral("S"), QStringLiteral("Compattazione e ricostruzione degli indici eseguite"));
    f.findChild<QWidget *>(QStringLiteral("Page1"))->findChild<butt_base *>(QStringLiteral("B1"))->click();
    EXPECT_EQ(ambiente.riaperture, 1);
    EXPECT_TRUE(r.visti().value(2).testo.contains(QStringLiteral("archivio dell'azienda")));
    EXPECT_EQ(r.visti().value(2).tipo, 3);  // a success shows the note picture, not the stop sign
}

// Every way in must refuse user 2 by itself: the button's method, opening by name, Init() and the
// line runner. None may rely on another having checked already.
TEST_F(FormManutenzione, PromptRifiutatoAChiNonESupervisore)
{
    UtenteProva utente(2);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
        formmanutenzione f(true, &ambiente, &ambienteBackup);
        f.eseguiPrompt();
        EXPECT_EQ(ambiente.chiusure, 0);
    }
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
        // An invalid QVariant is how apriForm() shows here that no form was opened.
        EXPECT_FALSE(apriForm(QStringLiteral("prompt"), {}, true).isValid());
    }
    RisponditoreScriptato r;
    // Two answers, because Init() and eseguiRiga() each show their own message.
    r.poi(QStringLiteral("S"), QStringLiteral("supervisore")).poi(QStringLiteral("S"), QStringLiteral("supervisore"));
    promptcomandi p;
    EXPECT_FALSE(p.Init());
    // The line runner refuses too when it is called directly.
    EXPECT_FALSE(p.eseguiRiga(QStringLiteral("delete from czelnor.ids")));
    // Checks through the fixture's own connection that rows are still in the table: had the delete
    // run, the count would be 0.
    QSqlQuery q(azienda.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM czelnor.ids")));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
}

TEST_F(FormManutenzione, PromptDelSupervisore)
{
    UtenteProva utente(1);
    promptcomandi p;
    ASSERT_TRUE(p.Init());
    EXPECT_EQ(p.objectName(), QStringLiteral("Comandi"));
    p.show();
    auto *ctemp = p.findChild<QLineEdit *>(QStringLiteral("ctemp"));
    // The table is named without the czelnor prefix, and the lower-case literal must arrive
    // unchanged, which the count further down confirms.
    EXPECT_TRUE(p.eseguiRiga(QStringLiteral("insert into ids (tabella, nextid) values ('minuscolo', 3)")));
    // A blank line returns false and leaves no trace in the history, while "suspend" also returns
    // false but is remembered.
    EXPECT_FALSE(p.eseguiRiga(QStringLiteral("   ")));
    EXPECT_FALSE(p.eseguiRiga(QStringLiteral("suspend")));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Errore n. "));
        EXPECT_FALSE(p.eseguiRiga(QStringLiteral("select * from nessuna")));
    }
    // History entries count from 1, and a line that failed is kept like one that worked.
    EXPECT_EQ(p.storico().voce(1), QStringLiteral("insert into ids (tabella, nextid) values ('minuscolo', 3)"));
    EXPECT_EQ(p.storico().voce(2), QStringLiteral("suspend"));
    EXPECT_EQ(p.storico().voce(3), QStringLiteral("select * from nessuna"));
    // Three lines are stored, so nsave() stands at 4, one past the last entry.
    EXPECT_EQ(p.storico().nsave(), 4);
    // Up recalls the last line into the input.
    ctemp->setFocus();
    QTest::keyClick(ctemp, Qt::Key_Up);
    EXPECT_EQ(ctemp->text().trimmed(), QStringLiteral("select * from nessuna"));
    EXPECT_TRUE(p.findChild<QPlainTextEdit *>(QStringLiteral("uscita"))->toPlainText().contains(QStringLiteral("1 righe modificate.")));
    // The literal reached the database as typed.
    QSqlQuery q(azienda.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM czelnor.ids WHERE tabella = 'minuscolo'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Command words are accepted in any mix of case, as here; quitting returns false and closes
    // the window.
    EXPECT_FALSE(p.eseguiRiga(QStringLiteral("Quit")));
    EXPECT_FALSE(p.isVisible());
}

TEST_F(FormManutenzione, BrowserSoloPerIlSupervisore)
{
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QDir(pathdat).filePath(QStringLiteral("czelnor.db")), false, false));
    {
        // This user lives only in the inner block, so the earlier one is restored before the
        // supervisor is set below.
        UtenteProva utente(2);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
        browsertabella b(link, QStringLiteral("ids"));
        EXPECT_FALSE(b.Init());
        // A refused Init() leaves the browser without a model, so no row can be read through it.
        EXPECT_EQ(b.modello(), nullptr);
    }
    UtenteProva utente(1);
    browsertabella b(link, QStringLiteral("ids"));
    ASSERT_TRUE(b.Init());
    // Taken before the append, so the check does not depend on how many rows the new company
    // starts with.
    const int righe = b.modello()->rowCount();
    EXPECT_GT(righe, 0);
    EXPECT_TRUE(b.appendBlank());
    EXPECT_EQ(b.modello()->rowCount(), righe + 1);
    EXPECT_TRUE(b.rebuildIndexes());
    EXPECT_TRUE(b.removeDeletedRecords());
}

} // namespace

TEST_F(FormManutenzione, SoloIlSupervisoreApreLaManutenzione)
{
    UtenteProva utente(2);
    formmanutenzione f(true, &ambiente, &ambienteBackup);
    RisponditoreScriptato r;
    // The script must be ready before apri(), which shows the refusal itself and returns false;
    // the window never appears and the company is not closed.
    r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
    EXPECT_FALSE(f.apri());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ambiente.chiusure, 0);
}
