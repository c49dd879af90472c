// The import of the family's case-file expenses as settled movements, on the linked demo's
// family archive.
#include "demopondra.h"
#include "frame/core/risultato.h"
#include "library/core/importi.h"
#include "registry/core/importaspese.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::DemoPondra;
using tavrin::test::RisponditoreScriptato;

namespace {

// Runs importaspese on two linked archives: odbpondra holds the expenses, odbzelnor receives the
// entries booked from them. A booked expense leaves three traces, a partcapo header, a spesepondra
// row that ties its id_prestaz to the entry's numreg, and tavrin = 1 on the expense itself. The
// tests change the expenses or the criteria, run the import and count those traces on both sides.
// The mark is set after the entry is committed, so a run can stop between the two, and the last
// test starts from exactly that state.
class ImportaSpese : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no import runs on archives
        // that did not open.
        ASSERT_TRUE(demo.valido()) << qPrintable(ultimoErrore().messaggio);
        ASSERT_TRUE(DemoPondra::speseAnticipate());
    }

    // A null or non-numeric result reads as 0, the same as an empty count, so a test that needs a
    // real key must check that it is above 0.
    static int quante(database_link *link, const QString &sql, const QVariantList &v = {})
    {
        return DemoPondra::leggi(link, sql, v).toInt();
    }
    // The base that the tests copy and then narrow: the whole of 2012, option 3, really booking
    // unless soloStampa is set. escludiEsportate keeps its default, under which marked expenses
    // are left out.
    static CriteriSpese criteri(bool soloStampa = false)
    {
        CriteriSpese c;
        c.da = QDate(2012, 1, 1);
        c.a = QDate(2012, 12, 31);
        c.opzione = 3;
        c.soloStampa = soloStampa;
        c.codnimp = QStringLiteral("F1");
        return c;
    }
    static int movimenti() { return quante(odbzelnor, QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")); }
    static int marcate() { return quante(odbpondra, QStringLiteral("SELECT COUNT(*) FROM zelnor.prestaz WHERE tavrin = 1")); }
    static int spese() { return quante(odbpondra, QStringLiteral("SELECT COUNT(*) FROM zelnor.prestaz")); }
    // Every expense is booked once and once only, and every booked expense is marked.
    static void ognunaUnaVolta()
    {
        // Equal totals are not enough: with 5 expenses, one booked twice and one skipped still
        // give 5 entries. The distinct count would then be 4, and the join with partcapo drops a
        // link whose entry does not exist.
        EXPECT_EQ(movimenti(), spese());
        EXPECT_EQ(quante(odbzelnor, QStringLiteral("SELECT COUNT(DISTINCT id_prestaz) FROM czelnor.spesepondra")), spese());
        EXPECT_EQ(quante(odbzelnor, QStringLiteral("SELECT COUNT(*) FROM czelnor.spesepondra s, czelnor.partcapo c "
                                                   "WHERE s.numreg = c.numreg")),
                  spese());
        EXPECT_EQ(marcate(), spese());
        // The totals posted by each movement.
        EXPECT_NEAR(DemoPondra::leggi(odbzelnor, QStringLiteral("SELECT darecompe FROM czelnor.conteser WHERE id_anno = 2012 "
                                                                "AND vocepianoc = '103001'"))
                        .toDouble(),
                    DemoPondra::leggi(odbpondra, QStringLiteral("SELECT SUM(spese_ni) FROM zelnor.prestaz")).toDouble(), 0.001);
    }

    DemoPondra demo;
};

TEST_F(ImportaSpese, LaSolaStampaNonScriveENonMarcaNulla)
{
    RisponditoreScriptato r;
    // A print-only run still counts as carried out and returns the selected rows; what it must not
    // leave is an entry or a mark.
    const EsitoImportSpese e = importaspese(criteri(true));
    EXPECT_TRUE(e.eseguita);
    // ASSERT, because righe is dereferenced below and is empty when no expense is selected.
    ASSERT_TRUE(e.righe);
    EXPECT_EQ(e.righe->righe(), spese());
    // Positions start at 0 and -1 means no such column, so this checks that the column is in the
    // list.
    EXPECT_GT(e.righe->indiceColonna(QStringLiteral("intestaz")), -1);
    EXPECT_EQ(movimenti(), 0);
    EXPECT_EQ(marcate(), 0);
}

TEST_F(ImportaSpese, IControlliNonScrivonoNulla)
{
    struct Caso {
        QDate da, a;
        int opzione;
        const char *lettera, *dare, *avere;
        const char *messaggio;
    };
    // Each row spoils one thing and keeps valid what is checked before it, so the message tells
    // which check refused. The periods have no start, start a day before 2012, end a day after it,
    // or end a day before they start. Option 6 takes its letter and accounts from the criteria,
    // which are spoiled in the order letter, Dare, Avere.
    const Caso casi[] = {
        {QDate(), QDate(2012, 12, 31), 3, "", "", "", "Periodo errato."},
        {QDate(2011, 12, 31), QDate(2012, 12, 31), 3, "", "", "", "Periodo errato."},
        {QDate(2012, 1, 1), QDate(2013, 1, 1), 3, "", "", "", "Periodo errato."},
        {QDate(2012, 5, 1), QDate(2012, 4, 30), 3, "", "", "", "Periodo errato."},
        {QDate(2012, 1, 1), QDate(2012, 12, 31), 1, "", "", "",
         "Nelle impostazioni generali non è stato specificato un conto per le spese di tipo A."},
        {QDate(2012, 1, 1), QDate(2012, 12, 31), 6, "1", "103001", "101002",
         "Non è stato specificato un codice tipo spesa valido (da A a Z)."},
        {QDate(2012, 1, 1), QDate(2012, 12, 31), 6, "N", "999999", "101002", "Non è stato specificato un conto 'Dare' valido."},
        {QDate(2012, 1, 1), QDate(2012, 12, 31), 6, "N", "103001", "", "Non è stato specificato un conto 'Avere' valido."},
    };
    for (const Caso &c : casi) {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        CriteriSpese k = criteri();
        k.da = c.da;
        k.a = c.a;
        k.opzione = c.opzione;
        k.lettera = QString::fromLatin1(c.lettera);
        k.imponibile = false;
        k.contoDare = QString::fromLatin1(c.dare);
        k.contoAvere = QString::fromLatin1(c.avere);
        EXPECT_FALSE(importaspese(k).eseguita) << c.messaggio;
    }
    // One count after the loop is enough, since nothing removes entries between the cases.
    EXPECT_EQ(movimenti(), 0);
}

TEST_F(ImportaSpese, UnaSpesaConEntrambiGliImportiDaUnMovimentoDiQuattroRighe)
{
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET specod_i = '301001', sperisc_i = '101001'")));
    // The UPDATE goes straight to the table, so the settings held by odatigen must be loaded again
    // before the import can use the two new accounts.
    odatigen->caricadatigen();
    // Adds a second amount of 50 to an expense that already carries 99 in spese_ni, so both pairs
    // of accounts are needed.
    ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("UPDATE zelnor.prestaz SET spese_i = 50, tipo_i = 'Q' WHERE id_prestaz = 1")));
    RisponditoreScriptato r;
    CriteriSpese k = criteri();
    // One day as the whole period selects this expense alone.
    k.da = k.a = QDate(2012, 1, 5);
    const EsitoImportSpese e = importaspese(k);
    EXPECT_EQ(e.registrate, 1);
    const int numreg = quante(odbzelnor, QStringLiteral("SELECT numreg FROM czelnor.spesepondra WHERE id_prestaz = 1"));
    ASSERT_GT(numreg, 0);
    // Two balanced pairs in the order they were inserted: 99 on 103001 and 101002, then 50 on
    // 301001 and 101001. The inner ORDER BY gives the concatenation its order.
    EXPECT_EQ(DemoPondra::leggi(odbzelnor, QStringLiteral("SELECT GROUP_CONCAT(contoalfa || dareavere || importo, ' ') FROM "
                                                          "(SELECT * FROM czelnor.partmovi WHERE numreg_id = ? ORDER BY id_movi) x"),
                                {numreg})
                  .toString(),
              QStringLiteral("103001D99.0 101002A99.0 301001D50.0 101001A50.0"));
    // The header carries the sum, 99 + 50 = 149. The closing 111 is codspesa, saldato and
    // pagcontest, each equal to 1.
    EXPECT_EQ(DemoPondra::leggi(odbzelnor, QStringLiteral("SELECT importot || '|' || causale || '|' || fascicolo || '|' || "
                                                          "codspesa || saldato || pagcontest FROM czelnor.partcapo WHERE numreg = ?"),
                                {numreg})
                  .toString(),
              QStringLiteral("149.0|ROSSI MARIO / CONTROPARTE 1(Contributo unificato)|1/2012|111"));
}

TEST_F(ImportaSpese, UnaSpesaInAltraValutaEConvertitaDopoUnAvviso)
{
    ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("UPDATE zelnor.prat SET id_valuta = 1 WHERE id_pratica = 1")));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Il Fascicolo 1/2012 utilizza una valuta diversa da quella dell'esercizio trattato."));
    CriteriSpese k = criteri();
    k.da = k.a = QDate(2012, 1, 5);
    EXPECT_EQ(importaspese(k).registrate, 1);
    // 99 in the case file's currency, converted to the year's with the rates of the currencies.
    const double convertito = ConvertiValuta(99, 1, 2).value_or(99);
    // value_or falls back to 99 when no conversion is possible; without this check the test would
    // then accept an unconverted amount.
    EXPECT_NE(convertito, 99);
    EXPECT_NEAR(DemoPondra::leggi(odbzelnor, QStringLiteral("SELECT importot FROM czelnor.partcapo")).toDouble(), convertito, 0.001);
    // Only the D lines are summed: the A lines balance them, and both together would give twice
    // the amount.
    EXPECT_NEAR(DemoPondra::leggi(odbzelnor, QStringLiteral("SELECT SUM(importo) FROM czelnor.partmovi WHERE dareavere = 'D'")).toDouble(),
                convertito, 0.001);
}

// A run killed right after a movement was committed and before its expense was marked: the
// next run marks that expense without booking it again and books the others.
TEST_F(ImportaSpese, UnaImportazioneUccisaAMetaERilanciataNonRegistraNullaDueVolte)
{
    // The import runs in a process of its own because it has to die halfway without taking the
    // test down. It works on the same two archive files, and the last argument is the booking
    // after which it stops.
    QProcess p;
    p.setProgram(QStringLiteral(TAVRIN_POSTAZIONE_SPESE));
    p.setArguments({QStringLiteral("--sqlite"), demo.cartella + FILE_AZIENDA, demo.cartella + FILE_FAMIGLIA,
                    QStringLiteral("5")});
    p.start();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("registrata 5\n"));
    EXPECT_EQ(movimenti(), 5);
    // Five entries but four marks: the fifth expense is committed and still looks unbooked from
    // its own archive.
    EXPECT_EQ(marcate(), 4);

    RisponditoreScriptato r;
    const EsitoImportSpese e = importaspese(criteri());
    // Four expenses are marked and left out. Of the spese() - 4 selected, one already has its
    // entry and is only marked, which leaves spese() - 5 to book.
    EXPECT_EQ(e.giaregistrate, 1);
    EXPECT_EQ(e.registrate, spese() - 5);
    EXPECT_FALSE(e.errore);
    ognunaUnaVolta();

    // Even with the exported expenses selected again nothing is booked twice.
    CriteriSpese k = criteri();
    // Marked expenses are now selected too, so the mark cannot be what stops a second booking; all
    // of them must be recognised by the entry they already have.
    k.escludiEsportate = false;
    const EsitoImportSpese ancora = importaspese(k);
    EXPECT_EQ(ancora.registrate, 0);
    EXPECT_EQ(ancora.giaregistrate, spese());
    ognunaUnaVolta();
    // And a run with the exported ones left out finds nothing.
    r.poi(QStringLiteral("S"), QStringLiteral("Non ho tovato nessuna spesa da importare."));
    EXPECT_FALSE(importaspese(criteri()).righe);
}

} // namespace
