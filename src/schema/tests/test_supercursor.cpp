/*
 * Exercises the record cursors on a test company's database: ids reserved from the counters in
 * czelnor.ids, saves that meet conflicts, index violations or failed transactions, the rules for
 * saving users and the totals in czelnor.conteser. A typical test opens a view buffer, hands it to
 * a supercursor made by class name, edits the buffer and saves through the supercursor, then reads
 * the table with plain SQL, so that the stored result is checked and not only the buffer. Messages
 * are answered by a RisponditoreScriptato, whose answers must be queued before the call that asks.
 * The logged-in user is process-wide, so the tests that set it put it back to 0.
 */
#include "aziendaprova.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/sc_conteser.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/password.h"
#include "frame/core/sessione.h"
#include "frame/core/utenti.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/core/transazioniaperte.h"
#include "testsupport/core/risponditorescriptato.h"

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The common start of the message for a refused reservation. Tests append the quoted key and the
// cause where these matter, and queue it alone where they do not.
const QString messaggioIO = QStringLiteral("Impossibile assegnare un nuovo numero a ");

class SupercursorTest : public AziendaCursori {
protected:
    // Reads the stored counter with SQL, past ocursorid, so that a reservation is checked by what
    // it left in the table.
    int nextid(const QString &chiave)
    {
        return leggi("SELECT nextid FROM czelnor.ids WHERE tabella = ?", {chiave}).toInt();
    }
    // Makes the cursor through the factory, by class name, and returns it as the base type; tests
    // that need a method of the derived class cast it. The buffer stays the caller's: each test
    // declares it before the cursor, so it is destroyed after it. A null result is reported here
    // but does not stop the test.
    std::unique_ptr<supercursor> crea(const char *classe, CursoreVista *c)
    {
        auto o = creasupercursor(link.get(), QString::fromLatin1(classe), c);
        EXPECT_TRUE(o);
        return o;
    }
};

TEST_F(SupercursorTest, NuovoidRiservaBlocchiConsecutivi)
{
    contatore("partmovi", 120);
    contatore("partcapo", 1);
    // The counter holds the next free id: a request for n returns the current value and stores
    // that value plus n. Here 120 with n = 5 reserves 120 to 124 and leaves 125; the call without
    // a count then takes just 125 and leaves 126. The counter of partcapo, not asked for, stays at
    // 1.
    EXPECT_EQ(ocursorid->nuovoid("partmovi", 5), 120);
    EXPECT_EQ(nextid("partmovi"), 125);
    EXPECT_EQ(ocursorid->nuovoid("partmovi"), 125);
    EXPECT_EQ(nextid("partmovi"), 126);
    EXPECT_EQ(nextid("partcapo"), 1);
}

// A refused reservation answers 0, which cannot be mistaken for an id because a counter that is
// not positive is itself refused. The refusal leaves the counter as it was and no transaction
// open.
TEST_F(SupercursorTest, NuovoidChiaveMancanteOContatoreNonPositivo)
{
    contatore("versione", 7);
    contatore("utenti", 0);
    contatore("cespiti", -3);
    esegui("DELETE FROM czelnor.ids WHERE tabella = 'benimov'");
    struct Caso {
        const char *chiave;
        bool mancante;
        int dopo;  // the counter afterwards (-99: no row)
    };
    // The key "vers" is the beginning of the existing "versione": a reservation must treat it as
    // missing, although leggirecord would find it.
    const Caso casi[] = {
        {"vers", true, -99},  // whole keys only
        {"benimov", true, -99},
        {"utenti", false, 0},  // never advanced
        {"cespiti", false, -3},
    };
    for (const Caso &c : casi) {
        // A new responder for each case: rimasti() at 0 then proves that this case's message was
        // shown, with the text queued for it.
        RisponditoreScriptato r;
        // A missing key is said once; a broken counter is named with its value.
        if (c.mancante)
            r.poi("S", "Tabella IDS non trovata!");
        else
            r.poi("S", messaggioIO + QStringLiteral("\"%1\": il contatore vale %2, non un numero valido.")
                                         .arg(QString::fromLatin1(c.chiave))
                                         .arg(c.dopo));
        EXPECT_EQ(ocursorid->nuovoid(QString::fromLatin1(c.chiave), 3), 0) << c.chiave;
        EXPECT_EQ(r.rimasti(), 0) << c.chiave;
        if (c.dopo != -99) {
            EXPECT_EQ(nextid(QString::fromLatin1(c.chiave)), c.dopo) << c.chiave;
        }
        EXPECT_EQ(link->txnlevel(), 0);
    }
    // Had "vers" matched by prefix, this counter would have moved from 7 to 10.
    EXPECT_EQ(nextid("versione"), 7);
}

// Reading a counter, unlike reserving from it, accepts the beginning of a key: "vers" finds
// versione with 12 and "part" finds partcapo with 4. A prefix that matches nothing gives 0, and
// reading does not advance the counter.
TEST_F(SupercursorTest, LeggirecordDelContatoreConfrontaIlPrefisso)
{
    contatore("partcapo", 4);
    contatore("versione", 12);
    EXPECT_EQ(ocursorid->leggirecord("vers"), 12);
    EXPECT_EQ(ocursorid->leggirecord("part"), 4);
    EXPECT_EQ(ocursorid->leggirecord("zzz"), 0);
    EXPECT_EQ(nextid("versione"), 12);
}

// Reservations made inside the caller's transaction belong to it. The two calls take 50 and 51,
// then 52, and the rollback brings the counter back to 50, so the next request hands out 50 again.
// Ids obtained before a rollback must therefore not be kept by the caller.
TEST_F(SupercursorTest, NuovoidDentroUnaTransazioneAnnullataRidaGliStessiId)
{
    contatore("partcapo", 50);
    ASSERT_TRUE(link->begintransaction());
    EXPECT_EQ(ocursorid->nuovoid("partcapo", 2), 50);
    EXPECT_EQ(ocursorid->nuovoid("partcapo"), 52);
    // Only the caller's level is left: each reservation has closed whatever level it opened.
    EXPECT_EQ(link->txnlevel(), 1);
    link->rollback();
    EXPECT_EQ(nextid("partcapo"), 50);
    EXPECT_EQ(ocursorid->nuovoid("partcapo"), 50);
}

TEST_F(SupercursorTest, NuovoidConArchivioOccupatoRifiutato)
{
    contatore("partcapo", 9);
    auto altra = altraPostazione();
    ASSERT_TRUE(altra->begintransaction());  // another workstation holds the write lock
    // This workstation meets the lock at once instead of after the engine's wait.
    const int attesa = database_link::attesaOccupatoMs;
    // The wait is a static setting shared by the links, so it is zero only while this one is
    // opened and is put back straight after.
    database_link::attesaOccupatoMs = 0;
    auto subito = apriAziendaSQLite(file());
    database_link::attesaOccupatoMs = attesa;
    // The global counter cursor is moved to the second link; through the fixture's own link the
    // reservation would not run with the zero wait.
    ASSERT_TRUE(creaOcursorid(subito.get()));
    {
        RisponditoreScriptato r;
        // The answer N declines to retry. A second message then names the counter and the cause,
        // and the reservation gives 0.
        r.poi("N", msg("msg_archoccupato"))
            .poi("S", messaggioIO + QStringLiteral("\"partcapo\": L'archivio è in uso da un'altra postazione"));
        EXPECT_EQ(ocursorid->nuovoid("partcapo"), 0);
    }
    altra->rollback();
    EXPECT_EQ(nextid("partcapo"), 9);
    // ocursorid still works on subito, a local of this test, so it is released before that link is
    // destroyed.
    rilasciaOcursorid();
}

TEST_F(SupercursorTest, ContatoriApertiMentreUnAltraPostazioneScriveChiedonoDiRiprovare)
{
    contatore("partcapo", 9);
    struct Caso {
        const char *risposta;
        bool aperti;
    };
    // With S the opening is tried again and succeeds, because the other workstation has committed
    // meanwhile. With N creaOcursorid gives up and answers false, with the busy error left in
    // ErrNum().
    for (const Caso &caso : {Caso{"S", true}, Caso{"N", false}}) {
        rilasciaOcursorid();
        // This workstation meets the lock at once instead of after the engine's wait.
        const int attesa = database_link::attesaOccupatoMs;
        database_link::attesaOccupatoMs = 0;
        auto subito = apriAziendaSQLite(file());
        database_link::attesaOccupatoMs = attesa;
        auto altra = altraPostazione();
        // Another workstation writes: not even a read can take the file.
        ASSERT_TRUE(esegui(*altra, "BEGIN EXCLUSIVE"));
        {
            // The COMMIT is tied to the next question, not run beforehand: the first attempt has
            // to meet the lock, and the retry has to find it gone.
            RisponditoreScriptato r;
            // The one who writes ends while the question is on screen.
            if (QString::fromLatin1(caso.risposta) == QLatin1String("S"))
                r.allaProssima([&] { EXPECT_TRUE(esegui(*altra, "COMMIT")); });
            r.poi(QString::fromLatin1(caso.risposta), msg("msg_archoccupato"));
            EXPECT_EQ(creaOcursorid(subito.get()), caso.aperti) << caso.risposta;
            EXPECT_EQ(r.rimasti(), 0) << caso.risposta;
        }
        if (caso.aperti) {
            EXPECT_EQ(ocursorid->nuovoid("partcapo"), 9);
            EXPECT_EQ(nextid("partcapo"), 10);
        } else {
            // On this path nobody has ended the other workstation's exclusive transaction, so the
            // test does it after checking the error.
            EXPECT_TRUE(erroreOccupato(ErrNum()));
            EXPECT_TRUE(esegui(*altra, "ROLLBACK"));
        }
        rilasciaOcursorid();
    }
    // The loop leaves ocursorid released, so it is created again on the fixture's link.
    ASSERT_TRUE(creaOcursorid(link.get()));
}

// A refusal inside a save's transaction (a missing id counter, a totals row that cannot be
// created) is said once the outermost transaction has rolled back: then no transaction is open
// and another workstation can take the write lock.
TEST_F(SupercursorTest, MessaggiDiUnPassoRifiutatoDopoIlRollback)
{
    // Each counter serves one case: benimov is asked for directly, while conteser is needed by
    // aggiungiimporti to give an id to the totals row it has to create.
    esegui("DELETE FROM czelnor.ids WHERE tabella IN ('benimov', 'conteser')");
    // Another workstation that meets a held lock at once, without the engine's wait.
    const int attesa = database_link::attesaOccupatoMs;
    database_link::attesaOccupatoMs = 0;
    auto altra = altraPostazione();
    database_link::attesaOccupatoMs = attesa;
    struct Caso {
        const char *nome;
        std::function<bool()> passo;
    };
    sc_conteser totali;
    totali.Init(link.get(), nullptr);
    ImportiConteser importi;
    importi.darecompe = 5;
    const Caso casi[] = {
        {"contatore mancante", [] { return ocursorid->nuovoid("benimov") > 0; }},
        {"riga dei totali senza id", [&] { return totali.aggiungiimporti(2012, "101002", importi); }},
    };
    for (const Caso &c : casi) {
        bool liberoAllaDomanda = false;
        {
            RisponditoreScriptato r;
            // These checks run at the moment the message is shown. With no wait on altra, a
            // begintransaction that succeeds means that the write lock is free right then; altra
            // gives it back at once.
            r.allaProssima([&] {
                EXPECT_EQ(link->txnlevel(), 0) << c.nome;
                EXPECT_EQ(transazioniAperte(), 0) << c.nome;
                liberoAllaDomanda = altra->begintransaction();
                altra->rollback();
            });
            r.poi("S", "Tabella IDS non trovata!");
            Transazione salvataggio(*link);
            ASSERT_TRUE(salvataggio.aperta());
            {
                // The level of 2 checked after the refused step counts salvataggio and this one:
                // the step has closed its own level and left its callers' levels alone. The block
                // then ends without a commit, and the message must still wait, since the outer
                // transaction is open.
                Transazione interna(*link);  // the step's own, nested
                EXPECT_FALSE(c.passo()) << c.nome;
                EXPECT_EQ(link->txnlevel(), 2) << c.nome;
            }
            EXPECT_TRUE(r.visti().isEmpty()) << c.nome;  // nothing shown with the lock held
            // Ending the outermost level is what lets the message out: nothing had been seen
            // before this line, and nothing is left in the queue after it.
            salvataggio.rollback();
            EXPECT_EQ(r.rimasti(), 0) << c.nome;
        }
        EXPECT_TRUE(liberoAllaDomanda) << c.nome;
    }
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.conteser").toInt(), 0);
}

// A new row that nobody has edited counts as empty, not as changed. Saving it succeeds without an
// insert, so czelnor.datigen keeps its single row, and the unused row also leaves the buffer,
// which ends with 0 rows.
TEST_F(SupercursorTest, SalvataggioBaseDiUnaRigaNuovaIntattaNonScriveNulla)
{
    auto c = vista("W_DATIGEN");
    ASSERT_TRUE(c->leggiStruttura(*link));
    auto o = crea("sc_datigen", c.get());
    ASSERT_TRUE(o->nuovorecord());
    EXPECT_TRUE(o->isnewandempty_base());
    EXPECT_FALSE(o->datachanged());
    EXPECT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.datigen").toInt(), 1);  // the company's own row only
    EXPECT_EQ(c->righe(), 0);
}

TEST_F(SupercursorTest, SalvataggioBaseScriveUnCampoInQualsiasiPosizione)
{
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->leggiStruttura(*link));
    // Each column in turn is the only one edited, so a save that overlooked a change in the first,
    // the last or any other position would leave the table empty and fail for that column.
    for (int colonna = 0; colonna < c->numeroColonne(); ++colonna) {
        esegui("DELETE FROM czelnor.condpag");
        // The class is sc_speclifo while the buffer is a view of condpag: the row is expected in
        // condpag, so the save writes to the table of the buffer and not to one tied to the class.
        auto b = crea("sc_speclifo", c.get());
        ASSERT_TRUE(b->requery());
        ASSERT_TRUE(b->nuovorecord());
        const QString campo = c->nomeColonna(colonna);
        // The value has to suit the column: texts for finemese, conriba and descr, the number 7
        // for the others.
        c->imposta(campo, campo == "finemese" ? QVariant("SI") : campo == "conriba" ? QVariant("R")
                                               : campo == "descr"  ? QVariant("Rimessa")
                                                                   : QVariant(7));
        EXPECT_TRUE(b->salvarecord()) << qPrintable(campo);
        EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.condpag").toInt(), 1) << qPrintable(campo);
        b->release();
    }
}

TEST_F(SupercursorTest, SalvataggioForzatoDiAnagcfDaLoStessoNumeroAIdECodice)
{
    contatore("anagcf", 31);
    // Both globals are set to 0 so that the new row does not depend on what an earlier test left
    // in them.
    globals.id_codclifo = 0;
    globals.id_natclifo = 0;
    auto c = vista("W_ANAGCF");
    ASSERT_TRUE(c->leggiStruttura(*link));
    auto o = crea("sc_anagcf", c.get());
    ASSERT_TRUE(o->nuovorecord());
    EXPECT_EQ(c->valore("natclifo").toInt(), 2);
    c->imposta("denom", "Rossi Mario");
    // One number is taken from the counter and written twice: anag_id and codclifo are both 31.
    // The counter ends at 32 and not 33, which shows that a single id was reserved.
    ASSERT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT anag_id FROM czelnor.anagcf").toInt(), 31);
    EXPECT_EQ(leggi("SELECT codclifo FROM czelnor.anagcf").toInt(), 31);
    EXPECT_EQ(leggi("SELECT natclifo FROM czelnor.anagcf").toInt(), 2);
    EXPECT_EQ(nextid("anagcf"), 32);
    EXPECT_FALSE(o->datachanged());
}

// Without its counter the save has no id to give. It must stop before the insert, or a row with
// key 0 would reach the table. The buffer keeps the edit and still counts as changed, so the save
// can be tried again.
TEST_F(SupercursorTest, SalvataggioForzatoSenzaIdNonScriveUnaChiaveZero)
{
    esegui("DELETE FROM czelnor.ids WHERE tabella = 'anagcf'");
    auto c = vista("W_ANAGCF");
    ASSERT_TRUE(c->leggiStruttura(*link));
    auto o = crea("sc_anagcf", c.get());
    ASSERT_TRUE(o->nuovorecord());
    c->imposta("denom", "Rossi Mario");
    RisponditoreScriptato r;
    r.poi("S", "Tabella IDS non trovata!");
    EXPECT_FALSE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.anagcf").toInt(), 0);
    EXPECT_EQ(c->valore("anag_id").toInt(), 0);
    EXPECT_TRUE(o->datachanged());
}

TEST_F(SupercursorTest, PcontiPrendeLaChiaveDaiTreNumeri)
{
    globals.pconti_id = "";
    auto c = vista("W_PCONTI");
    ASSERT_TRUE(c->leggiStruttura(*link));
    auto o = crea("sc_pconti", c.get());
    // The three numbers make one text key, the second padded to two digits and the third to three:
    // 1, 2 and 3 become 1, 02 and 003, that is "102003".
    ASSERT_TRUE(o->nuovorecord({1, 2, 3}));
    ASSERT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT id FROM czelnor.pconti").toString(), "102003");
}

// Another workstation changes descr after this one has read the row. The save of sc_pconti still
// writes gruppo and asks nothing, whereas the base save in the next test stops on a conflict and
// asks.
TEST_F(SupercursorTest, ForzatoNonChiedeMaiDiSovrascrivere)
{
    esegui("INSERT INTO czelnor.pconti (id, descr) VALUES ('101001', 'Cassa')");
    auto c = vista("W_PCONTI");
    auto o = crea("sc_pconti", c.get());
    ASSERT_TRUE(static_cast<sc_pconti *>(o.get())->leggirecord(0, "101001"));
    auto altra = altraPostazione();
    esegui(*altra, "UPDATE czelnor.pconti SET descr = 'Cassa contanti'");
    c->imposta("gruppo", 1);
    RisponditoreScriptato r;  // no message expected
    EXPECT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT gruppo FROM czelnor.pconti").toInt(), 1);
}

TEST_F(SupercursorTest, SalvataggioBaseChiedeDiSovrascrivereConNoPredefinito)
{
    auto c = vista("W_DATIGEN");
    auto o = crea("sc_datigen", c.get());
    ASSERT_TRUE(static_cast<sc_datigen *>(o.get())->leggirecord(0));
    auto altra = altraPostazione();
    // The row read above no longer exists when the save looks for it, which counts as a conflict
    // just as a changed row does.
    esegui(*altra, "DELETE FROM czelnor.datigen");
    c->imposta("bilapert", "901001");
    {
        RisponditoreScriptato r;
        r.poi("N", msg("msg_sovrascrivi"));
        EXPECT_FALSE(o->salvarecord());
        ASSERT_EQ(r.visti().size(), 1);
        // N is also the default answer, so overwriting takes a deliberate choice.
        EXPECT_EQ(r.visti().first().predefinito, "N");
        EXPECT_EQ(r.visti().first().tipo, 1);
    }
    // After the refusal the conflict stays readable in lasterror, the edit stays in the buffer and
    // no transaction is left open.
    EXPECT_EQ(o->lasterror, ERR_CONFLITTO);
    EXPECT_TRUE(o->datachanged());
    EXPECT_EQ(c->valore("bilapert").toString(), "901001");
    EXPECT_EQ(link->txnlevel(), 0);
}

TEST_F(SupercursorTest, SovrascrivereUnaRigaCambiataAltroveLaScrive)
{
    contatore("fcodiva", 3);
    auto c = vista("W_IDS");
    auto o = crea("sc_ids", c.get());
    ASSERT_TRUE(o->requery());
    // The edit that follows applies to the current row, so the cursor is first moved to the wanted
    // key. The loop also stops at the end of the buffer, and the check after it tells a missing
    // key from a found one.
    while (!c->eof() && c->valore("tabella").toString() != "fcodiva")
        c->successivo();
    ASSERT_FALSE(c->eof());
    auto altra = altraPostazione();
    esegui(*altra, "UPDATE czelnor.ids SET nextid = 4 WHERE tabella = 'fcodiva'");
    c->imposta("nextid", 10);
    RisponditoreScriptato r;
    // Another workstation has moved the counter from 3 to 4 since the read, so the save meets a
    // conflict; the answer S writes this buffer's 10 over the 4.
    r.poi("S", msg("msg_sovrascrivi"));
    EXPECT_TRUE(o->salvarecord());
    EXPECT_EQ(nextid("fcodiva"), 10);
}

// A second row with the same dataagg is refused by the unique index. This is told apart from a
// conflict: it has its own message and error code and no offer to overwrite. The row stays edited,
// so that the value can be corrected and saved again.
TEST_F(SupercursorTest, ViolazioneDiIndiceNelSalvataggioBase)
{
    esegui("INSERT INTO czelnor.speclifo (dataagg) VALUES ('2012')");
    auto c = vista("W_SPECLIFO");
    auto o = crea("sc_speclifo", c.get());
    ASSERT_TRUE(o->requery());
    ASSERT_TRUE(o->nuovorecord());
    c->imposta("dataagg", "2012");
    RisponditoreScriptato r;
    r.poi("S", msg("msg_violatoindice"));
    EXPECT_FALSE(o->salvarecord());
    EXPECT_EQ(o->lasterror, ERR_INDICEUNIVOCO);
    EXPECT_TRUE(o->datachanged());
}

TEST_F(SupercursorTest, SpeclifoSalvaC13)
{
    esegui("INSERT INTO czelnor.speclifo (dataagg, c13) VALUES ('2012', 'vecchio')");
    auto c = vista("W_SPECLIFO");
    auto o = crea("sc_speclifo", c.get());
    ASSERT_TRUE(static_cast<sc_speclifo *>(o.get())->leggirecord(0));
    c->imposta("c13", "nuovo");
    EXPECT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT c13 FROM czelnor.speclifo").toString(), "nuovo");
}

// For a cursor of many rows datachanged looks beyond the current one: the second row is deleted,
// the pointer goes back to the first, and the answer is still true. Once the buffer is closed the
// answer is false, even though that deletion was never saved.
TEST_F(SupercursorTest, DatachangedMultirigaEChiuso)
{
    esegui("INSERT INTO czelnor.partmovi (id_movi, numreg_id) VALUES (1, 3), (2, 3)");
    globals.id_partmovi = 3;
    auto c = vista("W_CNTLPMOV");
    auto o = crea("sc_partmovi", c.get());
    ASSERT_TRUE(o->multirecord);
    ASSERT_TRUE(static_cast<sc_partmovi *>(o.get())->leggirecord(0, 3));
    EXPECT_FALSE(o->datachanged());
    c->vai(1);
    EXPECT_TRUE(o->eliminarecord());
    c->vai(0);
    EXPECT_TRUE(o->datachanged());
    c->chiudi();
    EXPECT_FALSE(o->datachanged());
}

TEST_F(SupercursorTest, EliminaTuttoESalvaTutto)
{
    esegui("INSERT INTO czelnor.partmovi (id_movi, numreg_id) VALUES (1, 3), (2, 3), (3, 4)");
    auto c = vista("W_CNTLPMOV");
    auto o = crea("sc_partmovi", c.get());
    ASSERT_TRUE(static_cast<sc_partmovi *>(o.get())->leggirecord(0, 3));
    // With true the deletion covers all the rows in the buffer, the two with numreg_id 3. The row
    // with numreg_id 4 was never read, so it is the one left after the save.
    EXPECT_TRUE(o->eliminarecord(true));
    EXPECT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.partmovi").toInt(), 1);
}

TEST_F(SupercursorTest, ReleaseDopoModificheNonSalvateLasciaLaTabella)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto c = vista("W_CONDIZPAG");
    {
        auto o = crea("sc_condpag", c.get());
        ASSERT_TRUE(static_cast<sc_condpag *>(o.get())->leggirecord(0));
        c->imposta("descr", "Cambiata");
        // Releasing the cursor drops the unsaved edit but not the buffer, which stays open with
        // its row and the value read from the table.
        o->release();
    }
    EXPECT_EQ(c->righe(), 1);
    EXPECT_EQ(c->valore(0, "descr").toString(), "Rimessa");
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag").toString(), "Rimessa");
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.condpag").toInt(), 1);
}

TEST_F(SupercursorTest, SalvataggiNellaTransazioneDelChiamante)
{
    contatore("utenti", 2);
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto cu = vista("W_UTENTI");
    auto cc = vista("W_CONDIZPAG");
    ASSERT_TRUE(cu->leggiStruttura(*link));
    auto u = crea("sc_utente", cu.get());
    auto p = crea("sc_condpag", cc.get());
    ASSERT_TRUE(p->requery());
    impostaUtenteCollegato(1);  // the supervisor: a user's card is the supervisor's to create
    // The rollback round comes first, so the second round also shows that the same two cursors can
    // save again after it. The user gets id 2 in the end because the rollback gave back the id
    // reserved in the first round.
    for (const bool conferma : {false, true}) {
        ASSERT_TRUE(u->nuovorecord());
        cu->imposta("login", "mario");
        cu->imposta("pw", "hash");
        cc->imposta(0, "descr", "Rimessa diretta");
        ASSERT_TRUE(link->begintransaction());
        ASSERT_TRUE(u->salvarecord());
        ASSERT_TRUE(p->salvarecord());
        if (conferma) {
            ASSERT_TRUE(link->commit());
            EXPECT_FALSE(u->datachanged());
            EXPECT_FALSE(p->datachanged());
            EXPECT_EQ(leggi("SELECT id_utente FROM czelnor.utenti WHERE login = 'mario'").toInt(), 2);
            EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag").toString(), "Rimessa diretta");
        } else {
            link->rollback();
            // Still edited, as before the saves, but for the id the user save gave the row.
            EXPECT_TRUE(u->datachanged());
            // A save that succeeded inside the caller's transaction is not final: when that
            // transaction rolls back, the buffers count as changed again and no edit is lost.
            EXPECT_TRUE(p->datachanged());
            EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.utenti").toInt(), 0);
            EXPECT_EQ(nextid("utenti"), 2);
            // The unsaved edits are dropped by hand, or the next round would start with the new
            // user's row still in the buffer.
            u->restorerecord();
            p->restorerecord();
        }
    }
    impostaUtenteCollegato(0);
}

TEST_F(SupercursorTest, UnSalvataggioInternoFallitoFaAnnullareIlChiamante)
{
    esegui("INSERT INTO czelnor.speclifo (dataagg) VALUES ('2012')");
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto cs = vista("W_SPECLIFO");
    auto cc = vista("W_CONDIZPAG");
    auto s = crea("sc_speclifo", cs.get());
    auto p = crea("sc_condpag", cc.get());
    ASSERT_TRUE(s->requery());
    ASSERT_TRUE(p->requery());
    cc->imposta(0, "descr", "Rimessa diretta");
    s->nuovorecord();
    cs->imposta("dataagg", "2012");
    ASSERT_TRUE(link->begintransaction());
    // This save succeeds by itself, but it shares the caller's transaction with the one that fails
    // below, and has to be undone with it.
    ASSERT_TRUE(p->salvarecord());
    {
        RisponditoreScriptato r;
        r.poi("S", msg("msg_violatoindice"));
        EXPECT_FALSE(s->salvarecord());
        EXPECT_TRUE(r.visti().isEmpty());  // said once the caller's transaction has ended
        EXPECT_FALSE(link->commit());      // the inner rollback made the transaction roll back
        EXPECT_EQ(r.rimasti(), 0);
    }
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag").toString(), "Rimessa");
    // Both buffers stay edited, including that of the save that had succeeded, since neither
    // change reached the table.
    EXPECT_TRUE(p->datachanged());
    EXPECT_TRUE(s->datachanged());
}

TEST_F(SupercursorTest, UtenteNuovoPrendeIlSuoIdEAbortRipristina)
{
    contatore("utenti", 5);
    auto c = vista("W_UTENTI");
    ASSERT_TRUE(c->leggiStruttura(*link));
    auto u = crea("sc_utente", c.get());
    // A value passed to nuovorecord goes into id_utente as it is. Without one the id stays 0 until
    // the save, which takes 5 from the counter.
    ASSERT_TRUE(u->nuovorecord({9}));
    EXPECT_EQ(c->valore("id_utente").toInt(), 9);
    u->restorerecord();
    ASSERT_TRUE(u->nuovorecord());
    EXPECT_EQ(c->valore("id_utente").toInt(), 0);
    c->imposta("nome", "Mario");
    c->imposta("login", "mario");
    c->imposta("pw", "hash");
    // Creating a user is allowed to the supervisor only, so user 1 is logged in for the duration
    // of the save.
    impostaUtenteCollegato(1);
    ASSERT_TRUE(u->salvarecord());
    impostaUtenteCollegato(0);
    EXPECT_EQ(leggi("SELECT id_utente FROM czelnor.utenti").toInt(), 5);

    ASSERT_TRUE(link->begintransaction());
    c->imposta("nome", "Luigi");
    // The abort undoes the work at once and puts the buffer back to "Mario", but it does not end
    // the caller's level: the link is marked as failed until the owner of the transaction calls
    // rollback, and only then accepts work again.
    u->abort();
    EXPECT_FALSE(link->transazioneAperta());
    EXPECT_TRUE(link->fallita());
    EXPECT_EQ(c->valore("nome").toString(), "Mario");
    link->rollback();  // the owner ends its level
    EXPECT_EQ(link->txnlevel(), 0);
    EXPECT_FALSE(link->fallita());
}

// The login is checked by the engine: the right password gives the user, a wrong one or an
// unknown login nobody, and a read that failed is told apart from a wrong password.
TEST_F(SupercursorTest, AccessoVerificatoDalMotore)
{
    esegui("INSERT INTO czelnor.utenti (id_utente, login, pw, nome) VALUES (3, 'anna', ?, 'Anna')",
           {hashPassword(QStringLiteral("parola-giusta"))});
    const EsitoAccesso giusta = verificaAccesso(*link, QStringLiteral("anna"), QStringLiteral("parola-giusta"));
    ASSERT_TRUE(giusta.utente);
    EXPECT_EQ(giusta.utente->id_utente, 3);
    EXPECT_EQ(giusta.utente->nome, QStringLiteral("Anna"));
    EXPECT_FALSE(verificaAccesso(*link, QStringLiteral("anna"), QStringLiteral("sbagliata")).utente);
    EXPECT_FALSE(verificaAccesso(*link, QStringLiteral("nessuno"), QStringLiteral("parola-giusta")).utente);
    EXPECT_FALSE(verificaAccesso(*link, QStringLiteral("anna"), QStringLiteral("sbagliata")).letturaFallita);
    // Without its table the query itself fails. That gives no user either, as a wrong password
    // does, so only letturaFallita tells the two apart.
    esegui("ALTER TABLE czelnor.utenti RENAME TO utenti_altrove");
    RisponditoreScriptato r;
    // The wording of the engine's error is not under test here, so whatever is shown gets
    // accepted.
    r.accettaTutto();
    const EsitoAccesso fallita = verificaAccesso(*link, QStringLiteral("anna"), QStringLiteral("parola-giusta"));
    EXPECT_TRUE(fallita.letturaFallita);
    EXPECT_FALSE(fallita.utente);
}

// The user save applies the users' rules itself, whoever calls it: an ordinary user saves their
// own card only, nobody logged in saves nothing, a card keeps its password and a login of its own.
TEST_F(SupercursorTest, IlSalvataggioUtenteControllaChiSalva)
{
    esegui("INSERT INTO czelnor.utenti (id_utente, login, pw, nome) VALUES (1, 'super', 'h1', 'Supervisore')");
    esegui("INSERT INTO czelnor.utenti (id_utente, login, pw, nome) VALUES (3, 'anna', 'h3', 'Anna')");
    contatore("utenti", 7);
    auto c = vista("W_UTENTI");
    ASSERT_TRUE(c->leggiStruttura(*link));
    auto u = crea("sc_utente", c.get());
    // Loads an existing card and checks that a row was found, since the edits that follow go to
    // the current row.
    const auto scheda = [&](int id) {
        EXPECT_TRUE(static_cast<sc_utente *>(u.get())->leggirecord(0, id));
        EXPECT_FALSE(c->eof());
    };
    struct Caso {
        const char *nome;
        int collegato, scheda;  // scheda 0: a new card
        const char *login, *pw, *messaggio;  // messaggio "": saved
    };
    // The cases share one table and run in this order. The refused ones leave it as it is, the
    // next to last renames anna to anna2, and the last takes id 7 from the counter; the two reads
    // after the loop rely on this.
    const Caso casi[] = {
        {"nessuno collegato", 0, 3, "anna", "h3", "msg_utentesolosupervisore"},
        {"utente sulla scheda di un altro", 3, 1, "super", "x", "msg_utentesolosupervisore"},
        {"utente che crea un utente", 3, 0, "nuovo", "x", "msg_utentesolosupervisore"},
        {"utente senza parola chiave", 3, 3, "anna", "", "msg_utentesenzapw"},
        {"utente con il login di un altro", 3, 3, "super", "h3", "msg_loginesistente"},
        {"utente sulla propria scheda", 3, 3, "anna2", "h3", ""},
        {"supervisore che crea un utente", 1, 0, "nuovo", "h7", ""},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        impostaUtenteCollegato(k.collegato);
        if (k.scheda == 0)
            ASSERT_TRUE(u->nuovorecord());
        else
            scheda(k.scheda);
        c->imposta("login", QString::fromLatin1(k.login));
        c->imposta("pw", QString::fromLatin1(k.pw));
        // The id, login and password of all the users joined in one text: after a refused save the
        // same query must give the same text, whichever row might have been touched.
        const QString prima = leggi("SELECT group_concat(id_utente || login || pw, ',') FROM czelnor.utenti").toString();
        RisponditoreScriptato r;
        if (*k.messaggio)
            r.poi("S", msg(QString::fromLatin1(k.messaggio)));
        const bool salvato = u->salvarecord();
        EXPECT_EQ(salvato, !*k.messaggio);
        if (!salvato) {
            EXPECT_EQ(leggi("SELECT group_concat(id_utente || login || pw, ',') FROM czelnor.utenti").toString(), prima);
            // The refused edit is dropped, so that the next case does not start from it.
            u->restorerecord();
        }
    }
    EXPECT_EQ(leggi("SELECT login FROM czelnor.utenti WHERE id_utente = 3").toString(), "anna2");
    EXPECT_EQ(leggi("SELECT login FROM czelnor.utenti WHERE id_utente = 7").toString(), "nuovo");
    impostaUtenteCollegato(0);
}

// After an error has made the caller's transaction fail, the record cursors' saves and reads
// inside it are refused: nothing reaches the table, the buffer keeps the edit, the caller's
// commit answers false, and a later save on its own succeeds.
TEST_F(SupercursorTest, SalvataggioRifiutatoInUnaTransazioneFallita)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto cc = vista("W_CONDIZPAG");
    auto p = crea("sc_condpag", cc.get());
    ASSERT_TRUE(p->requery());
    cc->imposta(0, "descr", "Rimessa diretta");
    bool esito = true;
    {
        Transazione t(*link);
        RisponditoreScriptato r;
        r.poi("S", msg("msg_odbcerrno"));
        // Asking for a name that does not exist makes the engine report an error, and that error
        // marks the open transaction as failed. The refusals below follow from this mark, not from
        // anything wrong in their own data.
        EXPECT_FALSE(link->eseguiquery({"condpag"}, {"manca"}, QString(), std::nullopt));
        EXPECT_FALSE(p->salvarecord());
        EXPECT_TRUE(p->datachanged());
        sc_conteser totali;
        totali.Init(link.get(), nullptr);
        ImportiConteser importi;
        importi.darecompe = 5;
        EXPECT_FALSE(totali.aggiungiimporti(2012, "101002", importi));
        // A separate buffer with no edits is refused as well, so reads are stopped like writes
        // until the transaction ends.
        auto altra = vista("W_CONDIZPAG");
        EXPECT_FALSE(altra->requery(*link));
        esito = t.commit();
    }
    EXPECT_FALSE(esito);
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag").toString(), "Rimessa");
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.conteser").toInt(), 0);
    // The failed state ended with the transaction, and the buffer still holds the edit, so the
    // same save now goes through without typing anything again.
    ASSERT_TRUE(p->salvarecord());
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag").toString(), "Rimessa diretta");
}

TEST_F(SupercursorTest, ImportiRelativiSuiTotali)
{
    contatore("conteser", 100);
    esegui("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, darecompe, totcompe, budganno) "
           "VALUES (7, 2012, '101001', 10.10, 10.10, 500)");
    sc_conteser o;
    o.Init(link.get(), nullptr);
    ImportiConteser i;
    i.darecompe = 0.2;
    i.totcompe = 0.2;
    i.averecassa = -1.005;
    // Amounts are added to the stored ones, so posting twice counts twice: 10.10 + 0.20 + 0.20
    // gives 10.50. Each amount is rounded to cents before it is added: -1.005 becomes -1.01, and
    // two postings give -2.02, not -2.01. The column budganno, not set in the amounts, keeps its
    // 500.
    EXPECT_TRUE(o.aggiungiimporti(2012, "101001", i));
    EXPECT_TRUE(o.aggiungiimporti(2012, "101001", i));
    EXPECT_DOUBLE_EQ(leggi("SELECT darecompe FROM czelnor.conteser WHERE id_rec = 7").toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(leggi("SELECT averecassa FROM czelnor.conteser WHERE id_rec = 7").toDouble(), -2.02);
    EXPECT_DOUBLE_EQ(leggi("SELECT budganno FROM czelnor.conteser WHERE id_rec = 7").toDouble(), 500);

    // A missing row is created, with an id from the counter.
    i = ImportiConteser();
    // No row exists for this year and item, so the posting creates one. Its id_rec is the
    // counter's 100, and the counter moves to 101.
    i.averecompe = 3.33;
    ASSERT_TRUE(link->begintransaction());
    EXPECT_TRUE(o.aggiungiimporti(2012, "201001", i));
    EXPECT_TRUE(link->commit());
    EXPECT_EQ(leggi("SELECT id_rec FROM czelnor.conteser WHERE vocepianoc = '201001'").toInt(), 100);
    EXPECT_DOUBLE_EQ(leggi("SELECT averecompe FROM czelnor.conteser WHERE vocepianoc = '201001'").toDouble(), 3.33);
    EXPECT_EQ(nextid("conteser"), 101);
}

// The totals take their decimals from the schema's definition of each column: a definition of
// whole units rounds the posted amount and the stored sum to whole units; a column the schema
// does not define posts nothing, with a message.
TEST_F(SupercursorTest, ImportiConIDecimaliDelloSchema)
{
    // A copy, not a pointer into the registry: the cases below register altered definitions under
    // the same name, and the original must survive to be put back.
    const DefTabella originale = *RegistroSchema::istanza().tabella(QStringLiteral("conteser"));
    // Registers the original definition again when the test ends, even if it ends early, because
    // the registry is shared by the whole process.
    struct Ripristina {
        const DefTabella &t;
        ~Ripristina() { RegistroSchema::istanza().registra(QStringLiteral("czelnor"), t); }
    } ripristina{originale};
    esegui("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, darecompe) VALUES (7, 2012, '101001', 10)");
    sc_conteser o;
    o.Init(link.get(), nullptr);
    ImportiConteser i;
    i.darecompe = 1.6;
    struct Caso {
        const char *nome;
        std::function<void(DefTabella &)> cambia;
        bool riesce;
        double dopo;
    };
    const Caso casi[] = {
        {"unità intere",
         [](DefTabella &t) {
             // With no decimals 1.6 is posted as 2, and the stored 10 becomes 12.
             for (DefCampo &c : t.campi)
                 if (c.tipo == TipoCampo::Doppio)
                     c.decimali = 0;
         },
         true, 12},
        {"colonna non definita", [](DefTabella &t) { t.campi.removeIf([](const DefCampo &c) { return c.nome == "darecompe"; }); },
         false, 12},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The definition starts from the original for each case, but the row in the table carries
        // over. That is why the refused second case also expects 12: it finds the first one's
        // result and must not alter it.
        DefTabella t = originale;
        c.cambia(t);
        RegistroSchema::istanza().registra(QStringLiteral("czelnor"), t);
        RisponditoreScriptato r;
        if (!c.riesce)
            r.poi("S", "conteser.darecompe");
        EXPECT_EQ(o.aggiungiimporti(2012, "101001", i), c.riesce);
        EXPECT_DOUBLE_EQ(leggi("SELECT darecompe FROM czelnor.conteser WHERE id_rec = 7").toDouble(), c.dopo);
    }
}

// Ids asked for inside a transaction that has failed are refused: 0, with the I/O message.
TEST_F(SupercursorTest, NuovoidInUnaTransazioneFallita)
{
    contatore("partcapo", 30);
    {
        Transazione t(*link);
        // Marks the transaction as failed while t still holds its level, so the reservation below
        // is refused although the counter is there and valid.
        link->abort();
        RisponditoreScriptato r;
        r.poi("S", messaggioIO);
        EXPECT_EQ(ocursorid->nuovoid("partcapo"), 0);
        EXPECT_FALSE(t.commit());
    }
    EXPECT_EQ(nextid("partcapo"), 30);
    // Once t is gone the link works again, and since the refused request took nothing the first id
    // is still 30.
    EXPECT_EQ(ocursorid->nuovoid("partcapo"), 30);
}

// Several counters reserved together: each gives its first id and moves by its own count; when
// one of them is missing none moves, with the message of a single missing counter.
TEST_F(SupercursorTest, NuoviidDiPiuContatoriInsieme)
{
    contatore("partcapo", 30);
    contatore("partmovi", 500);
    // The first ids come back in the order of the request: 30 for partcapo, which moves by 1, and
    // 500 for partmovi, which moves by 10.
    EXPECT_EQ(ocursorid->nuoviid({{"partcapo", 1}, {"partmovi", 10}}), (std::vector<int>{30, 500}));
    EXPECT_EQ(nextid("partcapo"), 31);
    EXPECT_EQ(nextid("partmovi"), 510);
    {
        RisponditoreScriptato r;
        r.poi("S", "Tabella IDS non trovata!");
        // The valid partcapo comes before the missing key, so it would show at 32 below if the
        // group were reserved one by one without being undone.
        EXPECT_TRUE(ocursorid->nuoviid({{"partcapo", 1}, {"mancante", 3}}).empty());
        r.poi("S", messaggioIO);
        // A count of 0 is refused too, and again for the whole group, this time with the I/O
        // message.
        EXPECT_TRUE(ocursorid->nuoviid({{"partcapo", 1}, {"partmovi", 0}}).empty());
    }
    EXPECT_EQ(nextid("partcapo"), 31);
    EXPECT_EQ(nextid("partmovi"), 510);
}

TEST_F(SupercursorTest, ContesrForzatoPrendeIdRecDalContatore)
{
    contatore("conteser", 40);
    auto c = vista("W_CESER2");
    auto o = crea("sc_conteser", c.get());
    ASSERT_TRUE(static_cast<sc_conteser *>(o.get())->leggirecord(0, 2012));
    // The first value is the row's id_rec, given as 0. The save replaces it with 40 from the
    // counter, so that no totals row is stored with id 0.
    ASSERT_TRUE(o->nuovorecord({0, 2012, "101001"}));
    ASSERT_TRUE(o->salvarecord());
    EXPECT_EQ(leggi("SELECT id_rec FROM czelnor.conteser WHERE id_anno = 2012").toInt(), 40);
}

} // namespace
