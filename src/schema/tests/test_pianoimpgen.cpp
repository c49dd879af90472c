/*
 * Drives the settings form through its controls on two pages: page 1, where accounts are searched,
 * disabled and deleted, and page 10, where the reclassified scheme is edited and printed. A test
 * first queues in avvisi the expected messages with their answers, then sets the controls and
 * clicks, and finally reads the outcome from the grid or from the tables through amb. The queue
 * must be filled before the click, because the messages come up while the click is being handled.
 * Controls are found by page number and name, so renaming one in the form breaks the tests at run
 * time and not at compile time.
 */
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/core/eliminazioneconto.h"
#include "schema/ui/grigliarisultato.h"
#include "schema/ui/impgen.h"
#include "frame/tests/report_comune.h"
#include "schema/tests/formimpostazioni.h"
#include "testsupport/core/testopdf.h"

#include <QApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The chart page and the reclassification page of the settings form on a company of kind 2
// with a small chart.
class PaginePiano : public tavrin::test::FormImpostazioni {
protected:
    PaginePiano() : FormImpostazioni(2) {}
    void SetUp() override
    {
        // The accounts go in before apri(), so that the form finds them when it opens. Their ids
        // read as group, conto and sottoconto: 101002 is 1, 01, 002. Zeros in the last three
        // digits mark a heading, as in 100000 and 101000.
        ASSERT_TRUE(amb.valido());
        for (const auto &[id, descr] : {std::pair{"100000", "ATTIVITA"}, {"101000", "Cassa e banche"},
                                        {"101001", "Cassa contanti"}, {"101002", "Banca Popolare"},
                                        {"101003", "BANCA DI ROMA"}, {"101004", "Posta"}})
            ASSERT_TRUE(amb.conto(QString::fromLatin1(id), QString::fromLatin1(descr)));
        apri();
    }
    GrigliaRisultato *griglia(int pagina) { return controllo<GrigliaRisultato>(pagina, "Grid1"); }
    // Searches the first column of the grid on page 1 and returns -1 when the account is not
    // shown, which the tests also use as proof of a deletion. Look the row up again after a
    // command: a row number kept from before may no longer point to the same account.
    int rigaDi(const QString &id)
    {
        for (int i = 0; i < griglia(1)->rowCount(); ++i)
            if (griglia(1)->testo(i, 0) == id)
                return i;
        return -1;
    }
    // Clicks the row of the account and asks "Procedi" with the option chosen.
    void procedi(const QString &id, int opzione)
    {
        const int riga = rigaDi(id);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without the click.
        ASSERT_GE(riga, 0);
        griglia(1)->vai(riga);
        // vai() sets the current row, and the signal stands in for the mouse click that the form
        // reacts to. The option is set after it and just before the button, 1 to delete and 2 to
        // disable.
        emit griglia(1)->cellClicked(riga, 0);
        controllo<optgroup_base>(1, "OG1")->impostavalore(opzione);
        controllo<butt_base>(1, "C4")->click();
    }
    int conta(const QString &sql, const QVariantList &valori = {}) { return amb.leggi(sql, valori).toInt(); }
};

// The same account, 101002, is put in use in one place at a time, and each time the deletion must
// be confirmed, then refused with a message that names the place. Entries in partmovi come last
// because they have a message of their own.
TEST_F(PaginePiano, EliminazioneRifiutataFinchéQualcosaNominaIlConto)
{
    const QString conferma = QStringLiteral("Confermi l'eliminazione del conto: 101002 - Banca Popolare");
    // uso labels the case in the failure output, sql puts the account in use, and messaggio is the
    // end of the expected refusal.
    struct Caso {
        const char *uso;
        const char *sql;
        const char *messaggio;
    };
    // The customer names the account by its three numbers, 1, 1 and 2, which make 101002; the
    // other cases hold the id as text. The balance row counts as use because totcompe is 5: the
    // next test deletes an account whose balance row has no amounts.
    const Caso casi[] = {
        {"causale", "INSERT INTO czelnor.causmovi (id_causm, numcau, subconto) VALUES (1, 1, '101002')", "causali"},
        {"cliente", "INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, gruppostd, contostd, sottostd) "
                    "VALUES (1, 1, 1, 1, 1, 2)",
         "clienti e fornitori"},
        {"impostazioni", "UPDATE czelnor.datigen SET contoforn = '101002'", "impostazioni generali"},
        {"cespite", "INSERT INTO czelnor.cespiti (bene_id, contofondo) VALUES (1, '101002')", "cespiti"},
        {"saldo", "INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, totcompe) VALUES (1, 2012, '101002', 5)",
         "saldi"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.uso);
        ASSERT_TRUE(amb.esegui(QString::fromLatin1(c.sql)));
        // Two messages in this order: the question, answered yes, then the refusal, made of the
        // common text and the place of use.
        avvisi.poi(QStringLiteral("S"), conferma)
            .poi(QStringLiteral("S"), msg(QStringLiteral("msg_contoinuso")) + QLatin1String(c.messaggio));
        procedi(QStringLiteral("101002"), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '101002'")), 1);
        // Removes what the case added, so that the next refusal can come from its own use alone.
        // The general settings are put back with an update, since the row of datigen has to stay.
        for (const char *t : {"causmovi", "anagcf", "cespiti", "conteser"})
            amb.esegui(QStringLiteral("DELETE FROM czelnor.") + QLatin1String(t));
        amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET contoforn = ''"));
    }
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, contoalfa) "
                                          "VALUES (1, 1, '101002')")));
    avvisi.poi(QStringLiteral("S"), conferma)
        .poi(QStringLiteral("S"), QStringLiteral("Impossibile operare. Risultano scritture che utilizzano il conto."));
    procedi(QStringLiteral("101002"), 1);
    EXPECT_GE(rigaDi(QStringLiteral("101002")), 0);
}

// Answering no leaves the account in place; answering yes deletes it together with its balance
// row, which would otherwise name an account that no longer exists.
TEST_F(PaginePiano, EliminazioneDiUnContoLiberoConISuoiSaldiAZero)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                          "VALUES (7, 2012, '101004')")));
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Confermi l'eliminazione del conto: 101004 - Posta"));
    procedi(QStringLiteral("101004"), 1);
    EXPECT_GE(rigaDi(QStringLiteral("101004")), 0);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Confermi l'eliminazione del conto: 101004 - Posta"));
    procedi(QStringLiteral("101004"), 1);
    EXPECT_EQ(rigaDi(QStringLiteral("101004")), -1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '101004'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE vocepianoc = '101004'")), 0);
}

TEST_F(PaginePiano, ProcediSuUnaTestataEDisabilitazione)
{
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Non si possono eliminare interi Gruppi o Conti"));
    const int testata = rigaDi(QStringLiteral("101000"));
    // The button left enabled by an earlier click: the command repeats the test.
    griglia(1)->vai(rigaDi(QStringLiteral("101001")));
    emit griglia(1)->cellClicked(rigaDi(QStringLiteral("101001")), 0);
    EXPECT_TRUE(controllo<butt_base>(1, "C4")->isEnabled());
    // No cellClicked is emitted for the heading, so C4 keeps the state given by the click on
    // 101001.
    griglia(1)->vai(testata);
    controllo<butt_base>(1, "C4")->click();

    // Disabling asks twice, and both answers must be yes.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Risulta acceso il pulsante per la DISABILITAZIONE"))
        .poi(QStringLiteral("S"), QStringLiteral("il sottoconto 101003 - (BANCA DI ROMA)  NON POTRA' ESSERE PIU'"));
    procedi(QStringLiteral("101003"), 2);
    // A disabled account stays in the chart: the mark is the word DISAB in codbilcee.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT codbilcee FROM czelnor.pconti WHERE id = '101003'")).toString(),
              QStringLiteral("DISAB"));
    const int riga = rigaDi(QStringLiteral("101003"));
    // All three cells of the disabled account turn red, while the group heading 100000 has its own
    // colour, checked just below.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(griglia(1)->item(riga, c)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(griglia(1)->item(rigaDi(QStringLiteral("100000")), 0)->background().color(), QColor(0, 128, 128));
}

// Search by number takes group, conto and sottoconto from T2, T3 and T4; with text in T1 the
// search goes by description, though the number fields are still filled. Repeated clicks on C3
// walk through the matches.
TEST_F(PaginePiano, RicercaPerNumeroEPerDescrizione)
{
    controllo(1, "T2")->setText(QStringLiteral("1"));
    controllo(1, "T3")->setText(QStringLiteral("1"));
    controllo(1, "T4")->setText(QStringLiteral("1"));
    controllo<butt_base>(1, "C3")->click();
    EXPECT_EQ(griglia(1)->corrente(), rigaDi(QStringLiteral("101001")));
    controllo(1, "T4")->setText(QStringLiteral("9"));
    // Two letters are too few for a search by description and give a message.
    controllo(1, "T1")->setText(QStringLiteral("ba"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Dati insufficienti o errati."));
    controllo<butt_base>(1, "C3")->click();
    // Upper and lower case are the same: "banca" finds Banca Popolare, then BANCA DI ROMA. "Cassa
    // e banche" is not a match, as it has no "banca" in it.
    controllo(1, "T1")->setText(QStringLiteral("banca"));
    controllo<butt_base>(1, "C3")->click();
    EXPECT_EQ(griglia(1)->corrente(), rigaDi(QStringLiteral("101002")));
    controllo<butt_base>(1, "C3")->click();
    EXPECT_EQ(griglia(1)->corrente(), rigaDi(QStringLiteral("101003")));
    controllo<butt_base>(1, "C3")->click();
    // Past the last match no row is current, and another click doesn't start again from the top.
    EXPECT_EQ(griglia(1)->corrente(), -1);
    controllo<butt_base>(1, "C3")->click();
    EXPECT_EQ(griglia(1)->corrente(), -1);
    // Clicking the first row gives the search a new starting point, so 101002 is found again.
    emit griglia(1)->cellClicked(0, 0);
    griglia(1)->vai(0);
    controllo<butt_base>(1, "C3")->click();
    EXPECT_EQ(griglia(1)->corrente(), rigaDi(QStringLiteral("101002")));
}

TEST_F(PaginePiano, AggiornaDelConteggioRiclassificato)
{
    // Fills code, description and reference and presses C1. It doesn't change the option, so the
    // same call inserts at first and modifies once option 2 has been clicked.
    auto aggiorna = [&](const char *codice, const char *descr, const char *rif) {
        controllo(10, "TE1")->setText(QString::fromLatin1(codice));
        controllo(10, "TE2")->setText(QString::fromLatin1(descr));
        controllo(10, "TE3")->setText(QString::fromLatin1(rif));
        controllo<butt_base>(10, "C1")->click();
    };
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Conto formalmente errato."));
    // The codes tried fix both ends of the range: 99999 and 300000 are refused, 100000 and 299999
    // are accepted.
    aggiorna("300000", "Troppo", "");
    EXPECT_EQ(controllo(10, "TE1")->text(), QStringLiteral("300000"));  // fields kept
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Conto formalmente errato."));
    aggiorna("99999", "Poco", "");
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_mancanodatinec")));
    aggiorna("101001", "", "");
    aggiorna("299999", "Costi vari", "A1");
    aggiorna("100000", "Ricavi", "");
    EXPECT_TRUE(controllo(10, "TE1")->text().isEmpty());
    EXPECT_EQ(griglia(10)->rowCount(), 2);
    // 299999 was entered first but stands in the second row, so the grid follows the code and not
    // the order of entry.
    EXPECT_EQ(griglia(10)->testo(1, 2), QStringLiteral("A1"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Conto già esistente."));
    aggiorna("100000", "Ancora", "");
    // A refusal keeps what was typed, so that it can be corrected; a successful insertion empties
    // the fields.
    EXPECT_EQ(controllo(10, "TE2")->text(), QStringLiteral("Ancora"));
    // Changing the option also empties the fields. From here a code must already exist: 100001 is
    // refused and 100000, a duplicate before, is updated.
    controllo<optgroup_base>(10, "OG1")->opzione(2)->click();
    EXPECT_TRUE(controllo(10, "TE2")->text().isEmpty());
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Conto non esistente."));
    aggiorna("100001", "Nuovo", "");
    aggiorna("100000", "Ricavi delle prestazioni", "");
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descr FROM czelnor.econricl WHERE idricl = '100000'")).toString(),
              QStringLiteral("Ricavi delle prestazioni"));
    // "Rifer.to" follows the code typed.
    controllo(10, "TE1")->setText(QStringLiteral("101000"));
    // The event is sent by hand, so the check made on leaving the field runs without moving the
    // real focus. 101000 is a heading and switches TE3 off; 101001 is a detail line and switches
    // it on again.
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(controllo(10, "TE1"), &uscita);
    EXPECT_FALSE(controllo(10, "TE3")->isEnabled());
    controllo(10, "TE1")->setText(QStringLiteral("101001"));
    QApplication::sendEvent(controllo(10, "TE1"), &uscita);
    EXPECT_TRUE(controllo(10, "TE3")->isEnabled());
}

TEST_F(PaginePiano, StampaDelloSchemaRiclassificato)
{
    creaReportenv();
    // The scripted chooser and printer are not passed to the form; they must exist while C2 is
    // clicked, and their counters tell what was called.
    tavrin::test::SceltaScriptata scelta;
    tavrin::test::PresentatoreScriptato stampante;
    QTemporaryDir cartella;
    stampante.pdf = cartella.filePath(QStringLiteral("pcricl.pdf"));
    // With an empty table the message comes before the chooser, which must not open at all.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Archivio privo di dati."));
    controllo<butt_base>(10, "C2")->click();
    EXPECT_EQ(scelta.chiamate, 0);
    // Costi is inserted before Ricavi on purpose: finding Ricavi first on the page shows that the
    // print goes by code, 100000 before 200000.
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.econricl (idricl, descr, riferto) VALUES "
                                          "('200000', 'Costi', ''), ('100000', 'Ricavi', ''), "
                                          "('201001', 'Spese di cancelleria', 'B01')")));
    // Closing the chooser prints nothing.
    scelta.riga = 0;
    controllo<butt_base>(10, "C2")->click();
    EXPECT_EQ(stampante.prompt, 0);
    // Row 1 takes the first report in the list, while 0 stood for closing without a choice.
    scelta.riga = 1;
    controllo<butt_base>(10, "C2")->click();
    ASSERT_EQ(scelta.vista.size(), 1);
    EXPECT_EQ(scelta.vista[0].value(0), QStringLiteral("Schema del conto economico riclassificato"));
    const QStringList pagine = tavrin::test::testoPdf(stampante.pdf);
    ASSERT_EQ(pagine.size(), 1);
    const QString testo = pagine[0];
    EXPECT_LT(testo.indexOf(QStringLiteral("Ricavi")), testo.indexOf(QStringLiteral("Costi")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Spese di cancelleria")));
    EXPECT_TRUE(testo.contains(QStringLiteral("B01")));
    rilasciaReportenv();
}

} // namespace
