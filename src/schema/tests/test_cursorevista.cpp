/*
 * Puts view cursors through read, edit and save against a test database, then compares the
 * cursor's own view of its rows with what the tables hold. A test stores rows with esegui, opens a
 * cursor with vista, fills its buffer with requery, changes it with imposta, aggiungi or cancella,
 * and saves it inside a transaction. Values in globals choose the rows of some views, so they are
 * set before requery. The conflict tests depend on one order: read here, change over a second
 * connection, then write here. Row states settle when the outermost transaction commits, not when
 * the rows are written.
 */
#include "aziendaprova.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"

#include <cmath>
#include <iterator>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Adds the save step that the tests share. The connection link and the helpers vista, esegui,
// leggi and altraPostazione come from the base fixture.
class CursoreVistaTest : public AziendaCursori {
protected:
    // Writes the given rows of a cursor in a transaction of its own; answers the error number.
    int salva(CursoreVista &c, database_link &l, bool forza = false)
    {
        // The transaction is opened first because the write and its outcome must end together:
        // commit on success, rollback on failure. The rollback closes the level again, so a test
        // can call salva a second time on the same cursor, as the forced saves do. The answer is 0
        // when nothing went wrong.
        EXPECT_TRUE(l.begintransaction());
        int errore = 0;
        if (c.scriviTutto(l, forza, errore))
            EXPECT_TRUE(l.commit());
        else
            l.rollback();
        return errore;
    }
};

TEST_F(CursoreVistaTest, PmoviLasciaFuoriLaRigaSenzaContoECntlpmovLaTiene)
{
    esegui("INSERT INTO czelnor.pconti (id, gruppo, conto, sotto, descr) VALUES ('101001', 1, 1, 1, 'Cassa')");
    esegui("INSERT INTO czelnor.partmovi (id_movi, numreg_id, importo, contoalfa) VALUES (1, 7, 10, '101001')");
    esegui("INSERT INTO czelnor.partmovi (id_movi, numreg_id, importo, contoalfa) VALUES (2, 7, 10, '999999')");
    esegui("INSERT INTO czelnor.partmovi (id_movi, numreg_id, importo, contoalfa) VALUES (3, 8, 10, '101001')");
    globals.id_partmovi = 7;

    auto pmovi = vista("W_PMOVI");
    ASSERT_TRUE(pmovi->requery(*link));
    ASSERT_EQ(pmovi->righe(), 1);
    EXPECT_EQ(pmovi->valore(0, "id_movi").toInt(), 1);
    // The joined description comes after the table's own columns, and being joined it is reported
    // as not writable.
    EXPECT_EQ(pmovi->nomeColonna(pmovi->numeroColonne() - 1), "descr");
    EXPECT_EQ(pmovi->valore(0, "descr").toString(), "Cassa");
    EXPECT_FALSE(pmovi->colonnaScrivibile(pmovi->numeroColonne() - 1));
    // The line is written back to its table; the joined description never is.
    pmovi->imposta(0, "importo", 12.345);
    pmovi->imposta(0, "descr", "Banca");
    // The save succeeds although a joined column was set too: the edit of descr is left out of the
    // write instead of making it fail, and the account keeps the name Cassa.
    EXPECT_EQ(salva(*pmovi, *link), 0);
    // The amount reaches the table rounded to the cent, 12.345 as 12.35.
    EXPECT_DOUBLE_EQ(leggi("SELECT importo FROM czelnor.partmovi WHERE id_movi = 1").toDouble(), 12.35);
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.pconti WHERE id = '101001'").toString(), "Cassa");

    auto cntl = vista("W_CNTLPMOV");
    ASSERT_TRUE(cntl->requery(*link));
    ASSERT_EQ(cntl->righe(), 2);
    EXPECT_EQ(cntl->indiceColonna("descr"), -1);
}

TEST_F(CursoreVistaTest, CausmoviInOrdineDiIdCausm)
{
    esegui("INSERT INTO czelnor.pconti (id, descr) VALUES ('101001', 'Cassa')");
    // The ids go in as 30, 10, 20, 40, so ascending order in the result cannot come from the order
    // of insertion. Id 40 gets numcau 6 while the others get 5, and the choice of 5 below leaves
    // it out.
    for (int id : {30, 10, 20, 40})
        esegui("INSERT INTO czelnor.causmovi (id_causm, numcau, subconto) VALUES (?, ?, '101001')",
               {id, id == 40 ? 6 : 5});
    globals.id_caumovi = 5;
    auto c = vista("W_CAUSMOVI");
    ASSERT_TRUE(c->requery(*link));
    ASSERT_EQ(c->righe(), 3);
    EXPECT_EQ(c->valore(0, "id_causm").toInt(), 10);
    EXPECT_EQ(c->valore(1, "id_causm").toInt(), 20);
    EXPECT_EQ(c->valore(2, "id_causm").toInt(), 30);
    EXPECT_EQ(c->valore(0, "descr").toString(), "Cassa");
}

TEST_F(CursoreVistaTest, StatiDelleRighe)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa'), (2, 'Bonifico')");
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->requery(*link));
    ASSERT_EQ(c->righe(), 2);
    // A row just read starts unchanged. Its state then depends on comparing values, not on whether
    // imposta was called: writing the value already held leaves it Invariata.
    EXPECT_EQ(c->stato(0), StatoRiga::Invariata);
    c->imposta(0, "descr", "Rimessa");  // the value it holds
    EXPECT_EQ(c->stato(0), StatoRiga::Invariata);
    c->imposta(0, "giorni1", 30);
    EXPECT_EQ(c->stato(0), StatoRiga::Modificata);
    EXPECT_TRUE(c->campoCambiato(0, "giorni1"));
    // The change is tracked by field, so giorni1 counts as changed while descr, set to its own
    // value, does not.
    EXPECT_FALSE(c->campoCambiato(0, "descr"));
    c->cancella(1);
    // A deleted row keeps its place and index in the buffer until a save or a restore; here it can
    // still be asked for its state.
    EXPECT_EQ(c->stato(1), StatoRiga::Cancellata);
    // aggiungi answers the index of the new row, which the later calls use to reach it.
    const int nuova = c->aggiungi();
    EXPECT_EQ(c->stato(nuova), StatoRiga::NuovaVuota);
    // A new row that nobody has filled in is not pending work, although its state differs from
    // that of a row read from the table.
    EXPECT_FALSE(c->cambiata(nuova));
    c->imposta(nuova, "codice", 0);  // set to its empty value: still edited
    EXPECT_EQ(c->stato(nuova), StatoRiga::NuovaModificata);

    // Restoring undoes three things at once: the edit of row 0, the deletion of row 1 and the
    // added row. The buffer is back to the two rows read, and giorni1 to 0.
    c->ripristinaTutto();
    EXPECT_EQ(c->righe(), 2);
    EXPECT_FALSE(c->qualcosaCambiato());
    EXPECT_EQ(c->valore(0, "giorni1").toInt(), 0);
}

TEST_F(CursoreVistaTest, DueIstanzeDellaStessaVistaHannoBufferPropri)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto a = vista("W_CONDIZPAG");
    // The same view opened directly under a second name. The view's name is accepted in either
    // case and reported in lower case when no other name is given.
    auto b = CursoreVista::apri("w_condizpag", "altra");
    ASSERT_TRUE(a->requery(*link));
    ASSERT_TRUE(b->requery(*link));
    a->imposta(0, "descr", "Cambiata in A");
    b->aggiungi();
    // Neither change crosses over: the row added in b does not lengthen a, and the text changed in
    // a does not show in b.
    EXPECT_EQ(a->righe(), 1);
    EXPECT_EQ(b->righe(), 2);
    EXPECT_EQ(b->valore(0, "descr").toString(), "Rimessa");
    EXPECT_EQ(a->nome(), "w_condizpag");
    EXPECT_EQ(b->nome(), "altra");
}

TEST_F(CursoreVistaTest, UnaScritturaPerRigaCambiata)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa'), (2, 'Bonifico'), (3, 'Riba')");
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->requery(*link));
    // One row of each sort goes into a single save: row 0 updated, row 1 deleted, a fourth
    // inserted. Row 2, with codice 3, is left alone and must come out as it went in.
    c->imposta(0, "giorni1", 60);
    c->cancella(1);
    const int n = c->aggiungi();
    c->imposta(n, "codice", 4);
    c->imposta(n, "descr", "Assegno");
    EXPECT_EQ(salva(*c, *link), 0);
    EXPECT_EQ(leggi("SELECT giorni1 FROM czelnor.condpag WHERE codice = 1").toInt(), 60);
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.condpag WHERE codice = 2").toInt(), 0);
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag WHERE codice = 4").toString(), "Assegno");
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag WHERE codice = 3").toString(), "Riba");
    // Committed: the buffer holds the saved rows as read ones, the deleted row is gone.
    EXPECT_EQ(c->righe(), 3);
    EXPECT_FALSE(c->qualcosaCambiato());
}

TEST_F(CursoreVistaTest, CampiOgniCampoChiaveSegnalanoIlConflittoSuQualsiasiCampo)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr, giorni1) VALUES (1, 'Rimessa', 30)");
    auto mio = vista("W_CONDIZPAG");
    ASSERT_TRUE(mio->requery(*link));
    auto altra = altraPostazione();
    // The other workstation changes giorni1 after this cursor has read it, while the edit here is
    // on descr. The save is still refused, so the check covers fields that this cursor did not
    // touch.
    esegui(*altra, "UPDATE czelnor.condpag SET giorni1 = 60 WHERE codice = 1");
    mio->imposta(0, "descr", "Rimessa diretta");
    EXPECT_EQ(salva(*mio, *link), ERR_CONFLITTO);
    // The refused row stays modified, so the user's edit is not lost and can be saved again or
    // restored.
    EXPECT_EQ(mio->stato(0), StatoRiga::Modificata);
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag WHERE codice = 1").toString(), "Rimessa");
}

TEST_F(CursoreVistaTest, ChiaveSemplicePerdeIlCampoNonChiaveMaNonDaConflitto)
{
    auto primo = vista("W_DATIGEN");
    // Both cursors read the row before either writes, so the second one works from an outdated
    // value. The test inserts no row of its own; row 0 comes from the fixture.
    auto secondo = vista("W_DATIGEN");
    ASSERT_TRUE(primo->requery(*link));
    ASSERT_TRUE(secondo->requery(*link));
    auto altra = altraPostazione();
    primo->imposta(0, "bilapert", "901001");
    EXPECT_EQ(salva(*primo, *link), 0);
    secondo->imposta(0, "bilapert", "902001");
    // The second save finds its row by key and does not notice that 901001 has replaced what it
    // had read. It succeeds, and the last writer's 902001 stays.
    EXPECT_EQ(salva(*secondo, *altra), 0);
    EXPECT_EQ(leggi("SELECT bilapert FROM czelnor.datigen").toString(), "902001");
}

TEST_F(CursoreVistaTest, ConflittoSullaScadenzaCancellataDaUnAltro)
{
    esegui("INSERT INTO czelnor.scadenze (scad_id, descrscad) VALUES (5, 'Affitto')");
    globals.scad_id = 5;
    auto mio = vista("W_SCADENZ");
    ASSERT_TRUE(mio->requery(*link));
    auto altra = altraPostazione();
    // The row goes away between the read and the save, so the update matches nothing. That is
    // reported as a conflict and not as a save of zero rows.
    esegui(*altra, "DELETE FROM czelnor.scadenze WHERE scad_id = 5");
    mio->imposta(0, "descrscad", "Affitto di maggio");
    EXPECT_EQ(salva(*mio, *link), ERR_CONFLITTO);
    EXPECT_EQ(salva(*mio, *link, true), ERR_CONFLITTO);  // forcing finds no row either
    // The forced attempt does not put the deleted row back either.
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.scadenze").toInt(), 0);
}

TEST_F(CursoreVistaTest, IdsConfrontaNextidSalvoForzando)
{
    contatore("partcapo", 10);
    auto c = vista("W_IDS");
    ASSERT_TRUE(c->requery(*link));
    // The counter is looked up by table name, because its position in the view is not set by the
    // test. The assertion after the loop stops the test if the name is missing, before the index
    // is used.
    int riga = 0;
    while (riga < c->righe() && c->valore(riga, "tabella").toString() != "partcapo")
        ++riga;
    ASSERT_LT(riga, c->righe());
    auto altra = altraPostazione();
    esegui(*altra, "UPDATE czelnor.ids SET nextid = 11 WHERE tabella = 'partcapo'");
    c->imposta(riga, "nextid", 12);
    const QString sql = "SELECT nextid FROM czelnor.ids WHERE tabella = 'partcapo'";
    // The stored nextid is 11 by now, not the value this cursor read, so the plain save is refused
    // and 11 stays.
    EXPECT_EQ(salva(*c, *link), ERR_CONFLITTO);
    EXPECT_EQ(leggi(sql).toInt(), 11);
    // The same pending edit is saved again, this time skipping the comparison, and 12 replaces the
    // other workstation's 11.
    EXPECT_EQ(salva(*c, *link, true), 0);
    EXPECT_EQ(leggi(sql).toInt(), 12);
}

TEST_F(CursoreVistaTest, UnaScritturaFallitaNonLasciaNullaNellaTransazione)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->requery(*link));
    c->imposta(0, "descr", "Rimessa diretta");
    const int n = c->aggiungi();
    c->imposta(n, "codice", 1);  // the key of an existing row
    // salva is not used here, because its rollback would hide what the test asks: whether
    // scriviTutto itself takes back what it wrote before the failure.
    ASSERT_TRUE(link->begintransaction());
    int errore = 0;
    EXPECT_FALSE(c->scriviTutto(*link, false, errore));
    EXPECT_EQ(errore, ERR_INDICEUNIVOCO);
    // The outer transaction is still good and commits, yet the update of row 0 is not in it: a
    // failed write leaves all or nothing, and here nothing.
    EXPECT_TRUE(link->commit());
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag").toString(), "Rimessa");
    // Both rows keep their pending states, so the save can be tried again once the key is
    // corrected.
    EXPECT_EQ(c->stato(0), StatoRiga::Modificata);
    EXPECT_EQ(c->stato(n), StatoRiga::NuovaModificata);
}

TEST_F(CursoreVistaTest, DentroUnaTransazioneSalvataSoloAlCommitEsterno)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr) VALUES (1, 'Rimessa')");
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->requery(*link));
    c->imposta(0, "descr", "Prima");
    const int n = c->aggiungi();
    c->imposta(n, "codice", 2);

    ASSERT_TRUE(link->begintransaction());  // the caller's
    // The second level is the one a save would open for itself. Its commit further down lowers the
    // count from 2 to 1 and stores nothing yet.
    ASSERT_TRUE(link->begintransaction());
    int errore = 0;
    ASSERT_TRUE(c->scriviTutto(*link, false, errore));
    ASSERT_TRUE(link->commit());
    EXPECT_TRUE(c->qualcosaCambiato());  // not yet committed
    // The caller gives up. The rows written a moment ago must still count as unsaved, or a later
    // save would skip them and lose the edits.
    link->rollback();
    EXPECT_EQ(c->stato(0), StatoRiga::Modificata);
    EXPECT_EQ(c->stato(n), StatoRiga::NuovaModificata);
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.condpag").toInt(), 1);

    // Saved again, this time committed by the caller.
    ASSERT_TRUE(link->begintransaction());
    // The same two levels again, now ended by two commits. At the second one the buffer is taken
    // as saved, and the table holds the old row and the new one.
    ASSERT_TRUE(link->begintransaction());
    ASSERT_TRUE(c->scriviTutto(*link, false, errore));
    ASSERT_TRUE(link->commit());
    ASSERT_TRUE(link->commit());
    EXPECT_FALSE(c->qualcosaCambiato());
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.condpag").toInt(), 2);
}

// A value given as a number is held and stored as the same value given as text: amounts
// rounded to the cent on either side of zero (never a negative zero), whole numbers as they are.
TEST_F(CursoreVistaTest, UnNumeroEIlSuoTestoSonoTenutiEScrittiUguali)
{
    // One value in its two forms: as a number, as the text a user would type, and the result
    // expected of both.
    struct Caso {
        const char *campo;
        QVariant numero;
        const char *testo;
        double atteso;
    };
    // Halves go away from zero, 12.345 to 12.35 and -12.345 to -12.35, and 99999999.995 carries
    // over into a ninth digit. In gruppo, a whole-number field, 2.5 becomes 3 and the blanks
    // around 7 are ignored.
    const Caso casi[] = {
        {"importo", 12.345, "12.345", 12.35},
        {"importo", -12.345, "-12.345", -12.35},
        {"importo", 0.005, "0.005", 0.01},
        {"importo", -0.001, "-0.001", 0.0},
        {"importo", 99999999.995, "99999999.995", 100000000.0},
        {"importo", 7, "7", 7.0},
        {"gruppo", 7, " 7 ", 7},
        {"gruppo", -3, "-3", -3},
        {"gruppo", 2.5, "2.5", 3},
    };
    auto c = vista("W_CNTLPMOV");
    // The columns alone are read, without rows, since the test fills the buffer with rows of its
    // own.
    ASSERT_TRUE(c->leggiStruttura(*link));
    int id = 0;
    for (const Caso &k : casi) {
        const int a = c->aggiungi(), b = c->aggiungi();
        // A case takes two consecutive ids, the number first and the text second: the first case
        // gets 1 and 2, the second 3 and 4.
        c->imposta(a, "id_movi", ++id);
        ASSERT_TRUE(c->imposta(a, k.campo, k.numero)) << k.testo;
        c->imposta(b, "id_movi", ++id);
        ASSERT_TRUE(c->imposta(b, k.campo, QString::fromLatin1(k.testo))) << k.testo;
        EXPECT_EQ(c->valore(a, k.campo), c->valore(b, k.campo)) << k.testo;
        EXPECT_EQ(c->valore(a, k.campo).toDouble(), k.atteso) << k.testo;
        if (k.atteso == 0) {
            // A negative zero compares equal to zero, so the check above would let it through. For
            // -0.001, which rounds to zero, the sign has to be looked at by itself.
            EXPECT_FALSE(std::signbit(c->valore(a, k.campo).toDouble())) << k.testo;
        }
    }
    EXPECT_EQ(salva(*c, *link), 0);
    for (int i = 0; i < int(std::size(casi)); ++i) {
        const QString sql = QStringLiteral("SELECT %1 FROM czelnor.partmovi WHERE id_movi = ?").arg(casi[i].campo);
        // The ids are worked out again from the position: the case at index 3 was stored as 7 for
        // the number and 8 for the text.
        EXPECT_EQ(leggi(sql, {2 * i + 1}).toDouble(), casi[i].atteso) << casi[i].testo;
        EXPECT_EQ(leggi(sql, {2 * i + 2}).toDouble(), casi[i].atteso) << casi[i].testo;
    }
}

// Rows written inside the caller's transaction are taken as saved at its commit even when they
// were written out of order and a row before them left the buffer meanwhile.
TEST_F(CursoreVistaTest, LeRigheScritteRestanoSalvateSeLaBufferCambiaPrimaDelCommit)
{
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->requery(*link));
    for (int codice : {1, 2, 3}) {
        const int n = c->aggiungi();
        c->imposta(n, "codice", codice);
        c->imposta(n, "descr", QStringLiteral("Condizione %1").arg(codice));
    }
    ASSERT_TRUE(link->begintransaction());
    int errore = 0;
    // The third row is written first and the first one after it; the second, with codice 2, is
    // left out.
    ASSERT_TRUE(c->scrivi(*link, {2, 0}, false, errore));
    // Taking row 1 out moves the row with codice 3 from index 2 to index 1 before the commit. The
    // cursor therefore has to remember the written rows themselves: by index it would mark the
    // wrong one as saved.
    c->ripristina(1);  // the row not written leaves the buffer
    ASSERT_TRUE(link->commit());
    ASSERT_EQ(c->righe(), 2);
    EXPECT_EQ(c->valore(0, "codice").toInt(), 1);
    EXPECT_EQ(c->valore(1, "codice").toInt(), 3);
    EXPECT_EQ(c->stato(0), StatoRiga::Invariata);
    EXPECT_EQ(c->stato(1), StatoRiga::Invariata);
    EXPECT_EQ(leggi("SELECT count(*) FROM czelnor.condpag").toInt(), 2);
    // A later change of a saved row is an update of the stored one.
    c->imposta(1, "descr", QStringLiteral("Riba"));
    // Had the row with codice 3 still counted as new, this save would try to insert an existing
    // key and fail.
    EXPECT_EQ(salva(*c, *link), 0);
    EXPECT_EQ(leggi("SELECT descr FROM czelnor.condpag WHERE codice = 3").toString(), "Riba");
}

} // namespace

// A number field given a text that is not a number keeps its value and says which field
// refused it; the row is not changed and nothing is written.
TEST_F(CursoreVistaTest, UnTestoNonNumericoNonDiventaZero)
{
    esegui("INSERT INTO czelnor.condpag (codice, descr, giorni1) VALUES (1, 'Rimessa', 30)");
    auto c = vista("W_CONDIZPAG");
    ASSERT_TRUE(c->requery(*link));
    // The refusal comes from imposta at once, not from a later save, and the 30 that was read
    // stays in the buffer.
    EXPECT_FALSE(c->imposta(0, "giorni1", QStringLiteral("trenta")));
    EXPECT_TRUE(ultimoErrore().messaggio.contains(QStringLiteral("giorni1"))) << ultimoErrore().messaggio.toStdString();
    EXPECT_EQ(c->valore(0, "giorni1").toInt(), 30);
    EXPECT_FALSE(c->qualcosaCambiato());
    // A refused text does not block the field: a number with blanks around it is accepted
    // afterwards and saved as 60.
    EXPECT_TRUE(c->imposta(0, "giorni1", QStringLiteral(" 60 ")));
    EXPECT_EQ(salva(*c, *link), 0);
    EXPECT_EQ(leggi("SELECT giorni1 FROM czelnor.condpag WHERE codice = 1").toInt(), 60);
}
