// The import of the family's issued invoices and credit notes as sales entries, on the linked
// demo's family archive.
#include "demopondra.h"
#include "registry/core/importafatture.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <QDate>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::DemoPondra;
using tavrin::test::RisponditoreScriptato;
using tavrin::test::testoRighe;

namespace {

// Table test of numerocivico(): the house number is what follows the last space or comma, and it
// counts only when that last piece is a number. "VIA ROMA, 10/B" gives "10/B", while "VIA XX
// SETTEMBRE" ends in a word and gives an empty string. Spaces around the address are ignored, and
// a bare "12" has no separator before it, so it gives nothing.
TEST(NumeroCivico, IlNumeroFinaleDopoLUltimoSpazioOVirgola)
{
    struct Caso {
        const char *via, *atteso;
    };
    const Caso casi[] = {
        {"VIA APPIA 12", "12"},          {"VIA ROMA, 10/B", "10/B"},     {"VIA MILANO,5", "5"},
        {"CORSO ITALIA", ""},            {"VIA XX SETTEMBRE", ""},       {"PIAZZA DEL GESU' 1", "1"},
        {"  VIA CASSIA 1010  ", "1010"}, {"", ""},                       {"12", ""},
        {"LUNGOTEVERE FLAMINIO 16", "16"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(numerocivico(QString::fromLatin1(c.via)), QString::fromLatin1(c.atteso)) << c.via;
}

// Checks the entry lines built from one document's amounts, with the accounts handed over in a
// struct and no demo archive open. Each case compares the whole list as text, so a line that is
// missing, extra, out of order or on the wrong side fails.
TEST(RigheDocumentoImportato, OgniImportoSulSuoContoEDalLatoGiusto)
{
    // The accounts all differ, also from the fees account 401001 and the settlement account 101002
    // set below, so an amount posted to the wrong account shows up in the compared text.
    ContiDocumentoImportato conti;
    conti.impostazioni.contocli = QStringLiteral("102001");
    conti.impostazioni.rimbforf = QStringLiteral("401004");
    conti.impostazioni.spimp = QStringLiteral("401003");
    conti.impostazioni.cnap = QStringLiteral("401009");
    conti.impostazioni.ivaven = QStringLiteral("201003");
    conti.impostazioni.antnimp = QStringLiteral("103001");
    conti.impostazioni.ritsubita = QStringLiteral("102002");
    conti.impostazioni.ritprevi = QStringLiteral("102005");
    // This code goes on the line of the non-taxable expenses in place of the document's VAT code:
    // see "103001 A 63.000 F1" below.
    conti.codnimp = QStringLiteral("F1");
    // The amount due is passed in and not computed here. Each case must therefore give a figure
    // that agrees with its other amounts, or the expected lines would not balance.
    const auto documento = [](double onorari, double iva, double dovuto) {
        ImportiDocumento d;
        d.data = QDate(2012, 3, 1);
        d.contoOnorari = QStringLiteral("401001");
        d.onorari = onorari;
        d.iva = iva;
        d.dovuto = dovuto;
        d.codiva = QStringLiteral("22");
        return d;
    };
    ImportiDocumento nota = documento(1000, 220, 1220);
    nota.nota = true;
    // Income tax withheld lowers what the customer owes: 1000 + 220 - 200 = 1020. The 200 becomes
    // a debit line of its own, so debits and credits both come to 1220.
    ImportiDocumento ritenute = documento(1000, 220, 1020);
    ritenute.irpef = 200;
    ritenute.ritprevi = 0;
    // Starts from the previous case and takes off the second withholding as well: 1020 - 40 = 980.
    ImportiDocumento previdenza = ritenute;
    previdenza.ritprevi = 40;
    previdenza.dovuto = 980;
    // Fills every addend at once: 100 + 15 + 4 + 4 + 22.88 + 63 = 208.88. The case fixes the order
    // of the lines and shows which of them carry a VAT code: the contribution has none here.
    ImportiDocumento tutto = documento(100, 22.88, 208.88);
    tutto.rimborso = 15;
    tutto.spese = 4;
    tutto.cnap = 4;
    tutto.speseNi = 63;
    // Same contribution, now marked taxable: the total is 100 + 4 + 22.88 = 126.88, and the 401009
    // line takes the VAT code 22 that it lacks in the case above.
    ImportiDocumento cnapImponibile = documento(100, 22.88, 126.88);
    cnapImponibile.cnap = 4;
    cnapImponibile.cnapImponibile = true;
    // When the document is settled on its own date, the customer is debited and credited with the
    // same 1220 and the settlement account gets the final line. Debits and credits then both total
    // 2440.
    ImportiDocumento pagata = documento(1000, 220, 1220);
    pagata.pagatoAllaData = true;
    pagata.contoSaldo = QStringLiteral("101002");
    // For a settled credit note the two customer lines stay in the invoice's order, debit then
    // credit. The revenue, VAT and settlement lines are the ones that change side.
    ImportiDocumento notaPagata = pagata;
    notaPagata.nota = true;
    // The lira has no cents, so amounts round to whole units: 100000.4 becomes 100000 and 21999.6
    // becomes 22000, which still add up to the 122000 due.
    ImportiDocumento lire = documento(100000.4, 21999.6, 122000);
    lire.valuta = VALUTA_LIRA;
    struct Caso {
        const char *nome;
        ImportiDocumento documento;
        const char *righe;
    };
    // Each expected line reads account, side (D debit, A credit), amount with three decimals and
    // the VAT code if there is one. The customer line is written even at zero, whereas another
    // amount that rounds to zero, such as fees of 0.004, leaves no line. Negative amounts keep
    // their sign and do not move to the other side.
    const Caso casi[] = {
        {"nessun importo: il solo cliente", documento(0, 0, 0), "102001 D 0.000"},
        {"fattura: ricavi e IVA in avere, il cliente in dare", documento(1000, 220, 1220),
         "401001 A 1000.000 22 | 201003 A 220.000 22 | 102001 D 1220.000"},
        {"nota di credito: i lati scambiati", nota, "401001 D 1000.000 22 | 201003 D 220.000 22 | 102001 A 1220.000"},
        {"ritenuta d'acconto dal lato del cliente", ritenute,
         "401001 A 1000.000 22 | 201003 A 220.000 22 | 102002 D 200.000 | 102001 D 1020.000"},
        {"anche la ritenuta previdenziale", previdenza,
         "401001 A 1000.000 22 | 201003 A 220.000 22 | 102002 D 200.000 | 102005 D 40.000 | 102001 D 980.000"},
        {"rimborso, spese, contributo e spese non imponibili col loro codice", tutto,
         "401001 A 100.000 22 | 401004 A 15.000 22 | 401003 A 4.000 22 | 401009 A 4.000 | 201003 A 22.880 22 | "
         "103001 A 63.000 F1 | 102001 D 208.880"},
        {"contributo imponibile col codice IVA", cnapImponibile,
         "401001 A 100.000 22 | 401009 A 4.000 22 | 201003 A 22.880 22 | 102001 D 126.880"},
        {"pagata alla data: il cliente entra ed esce, il conto di saldo", pagata,
         "401001 A 1000.000 22 | 201003 A 220.000 22 | 102001 D 1220.000 | 102001 A 1220.000 | 101002 D 1220.000"},
        {"nota pagata alla data", notaPagata,
         "401001 D 1000.000 22 | 201003 D 220.000 22 | 102001 D 1220.000 | 102001 A 1220.000 | 101002 A 1220.000"},
        {"importi al centesimo", documento(33.333, 7.336, 40.669), "401001 A 33.330 22 | 201003 A 7.340 22 | 102001 D 40.670"},
        {"in lire, a lire intere", lire, "401001 A 100000.000 22 | 201003 A 22000.000 22 | 102001 D 122000.000"},
        {"meno di mezzo centesimo: nessuna riga", documento(0.004, 0, 0), "102001 D 0.000"},
        {"un importo negativo resta negativo", documento(-10, -2.2, -12.2),
         "401001 A -10.000 22 | 201003 A -2.200 22 | 102001 D -12.200"},
    };
    for (const Caso &c : casi) {
        // Adds the case's name to any failure in this round, including those from the loop over
        // the lines, which would otherwise not say which document they belong to.
        SCOPED_TRACE(c.nome);
        const QList<RigaPartita> righe = righeDocumentoImportato(c.documento, conti);
        EXPECT_EQ(testoRighe(righe).toStdString(), c.righe);
        // These fields are not part of the compared text: every line must carry the document's
        // date as its registration date, and its stored account code must equal the one idConto()
        // returns.
        for (const RigaPartita &r : righe) {
            EXPECT_EQ(r.datareg, QDate(2012, 3, 1));
            EXPECT_EQ(r.contoalfa, r.idConto());
        }
    }
}

// Runs the import against a demo archive. Google Test builds a new fixture object for each test,
// so each has its own DemoPondra and starts from counters at zero with no entries booked. The
// helpers read back what was booked, in a short text form that one comparison can check.
class ImportaFatture : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes Google Test skip the test body, so no test goes on to query
    // archives that did not open.
    void SetUp() override { ASSERT_TRUE(demo.valido()) << qPrintable(ultimoErrore().messaggio); }

    // Reads one value from the company archive, where the entries are booked. The documents to
    // import live in the other archive, reached through odbpondra.
    static QVariant azienda(const QString &sql, const QVariantList &v = {}) { return DemoPondra::leggi(odbzelnor, sql, v); }
    static int quante(const QString &sql, const QVariantList &v = {}) { return azienda(sql, v).toInt(); }
    // A copy of a demo document under another id with a letter.
    static void lettera(int id, int da, const char *lettera)
    {
        // The placeholders bind in the order they appear in the SELECT: new id, letter, source id.
        // Columns left out of the list, such as datasaldo and ritprevi, are not copied, so a copy
        // of a settled document would not be settled. The ASSERT inside this helper ends the
        // helper and not the calling test.
        ASSERT_TRUE(DemoPondra::esegui(
            odbpondra,
            QStringLiteral("INSERT INTO zelnor.doc (id_doc, id_tavrin, tipodoc, numero, num2, data, descr, tipofatt, "
                           "id_valuta, id_anag, inte_denom, inte_cf, inte_pi, inte_tipo, inte_indir, id_pratica, onorari, "
                           "spese_ni, cnap, cnap_impon, cnap_perc, iva_codice, iva_imp, irpef_perc, irpef_imp, importo) "
                           "SELECT ?, id_tavrin, tipodoc, numero, ?, data, descr, tipofatt, id_valuta, id_anag, inte_denom, "
                           "inte_cf, inte_pi, inte_tipo, inte_indir, id_pratica, onorari, spese_ni, cnap, cnap_impon, "
                           "cnap_perc, iva_codice, iva_imp, irpef_perc, irpef_imp, importo FROM zelnor.doc WHERE id_doc = ?"),
            {id, QString::fromLatin1(lettera), da}));
    }
    // Builds a range by number and letter. The last date is left unset, and a test that selects by
    // date passes empty strings here and then sets finoal. The code for non-taxable expenses is F1
    // unless the test overwrites it.
    static CriteriFatture criteri(const char *da, const char *letteraDa, const char *a, const char *letteraA)
    {
        CriteriFatture c;
        c.da = QString::fromLatin1(da);
        c.letteraDa = QString::fromLatin1(letteraDa);
        c.a = QString::fromLatin1(a);
        c.letteraA = QString::fromLatin1(letteraA);
        c.codnimp = QStringLiteral("F1");
        return c;
    }
    // The imported documents as "number/letter", in entry order.
    static QString documenti()
    {
        QSqlQuery q(odbzelnor->connessioneSql());
        // tipo = 0 keeps the documents and leaves out the collections, which are stored in the
        // same table with tipo = 1. EXPECT is needed here because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT TRIM(codocum), num2 FROM czelnor.partcapo WHERE tipo = 0 ORDER BY numreg")));
        QStringList d;
        while (q.next())
            d << q.value(0).toString() + (q.value(1).toString().isEmpty() ? QString() : QLatin1Char('/') + q.value(1).toString());
        return d.join(QLatin1Char(' '));
    }
    static QString contatori()
    {
        // Joins the invoice counter, its letter and the date of the last invoice, as in
        // "3|A|2012-03-13". Without a letter the middle part is empty, as in "4||2012-04-14". In
        // SQL a NULL in any of the three would make the whole result NULL, so the "0||" expected
        // by one test also shows that empty values are stored as empty text.
        return azienda(QStringLiteral("SELECT ctfattven || '|' || num2fatt || '|' || lastdfven FROM czelnor.eserc WHERE id_anno = 2012"))
            .toString();
    }
    // The totals posted by the import match the stored lines, account by account.
    static void totaliComeLeRighe()
    {
        // Recomputes debit and credit per account from the lines and compares them with the
        // running totals in conteser. The year is fixed at 2012, so this holds only for tests
        // whose entries all fall in that year.
        QSqlQuery q(odbzelnor->connessioneSql());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT contoalfa, SUM(CASE WHEN dareavere = 'D' THEN importo ELSE 0 END), "
            "SUM(CASE WHEN dareavere = 'A' THEN importo ELSE 0 END) FROM czelnor.partmovi GROUP BY contoalfa")));
        // Counts the accounts compared: with no lines stored the loop would check nothing, and the
        // test below on this count turns that into a failure.
        int conti = 0;
        while (q.next()) {
            ++conti;
            const QString conto = q.value(0).toString();
            // A missing totals row reads as 0, so an account that has lines but was never posted
            // fails here.
            EXPECT_NEAR(azienda(QStringLiteral("SELECT darecompe FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = ?"),
                                {conto})
                            .toDouble(),
                        q.value(1).toDouble(), 0.001)
                << qPrintable(conto);
            EXPECT_NEAR(azienda(QStringLiteral("SELECT averecompe FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = ?"),
                                {conto})
                            .toDouble(),
                        q.value(2).toDouble(), 0.001)
                << qPrintable(conto);
        }
        EXPECT_GT(conti, 0);
        // Every entry balances.
        EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM (SELECT numreg_id FROM czelnor.partmovi GROUP BY numreg_id "
                                        "HAVING ABS(SUM(CASE WHEN dareavere = 'D' THEN importo ELSE -importo END)) > 0.001) x")),
                  0);
    }

    DemoPondra demo;
};

// Follows the counters through several runs in a row: a first range, its continuation, a refused
// repetition and an empty range. Each run depends on the counters left by the one before, so the
// blocks cannot be reordered.
TEST_F(ImportaFatture, UnIntervalloConLaLetteraAiDueEstremiEUnaSecondaImportazioneNonRegistraNullaDueVolte)
{
    // Number 3 now exists plain, as A and as B, and number 6 plain and as A. The copies keep the
    // date and holder of their source.
    lettera(101, 3, "A");
    lettera(102, 3, "B");
    lettera(103, 6, "A");
    {
        RisponditoreScriptato r;
        // The first argument is the answer given to a message, the second the text expected for
        // it. Each run has its responder in a block of its own, so one run's script does not carry
        // over into the next.
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 4 documenti"));
        // The range ends at 3/A, so it takes 1, 2, 3 and 3/A and leaves 3/B for the next run.
        const EsitoImportFatture e = importafatture(criteri("1", "", "3", "A"));
        EXPECT_EQ(e.importati, 4);
        EXPECT_EQ(e.errore, 0);
    }
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 3/A"));
    EXPECT_EQ(contatori(), QStringLiteral("3|A|2012-03-13"));
    const UltimoImportato u = ultimoimportato(DOCUMENTI_COMUNE);
    EXPECT_EQ(u.etichetta, QStringLiteral("Ultimo numero importato:          3 / A   del  13-03-2012"));
    EXPECT_FALSE(u.proposta.has_value());

    // From the next letter of the last number to a lettered number: every number between is
    // taken with its letters, whatever the letters at the two ends.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 5 documenti"));
        // Takes 3/B, 4, 5, 6 and 6/A. The starting letter B applies to number 3 alone: numbers 4,
        // 5 and the plain 6 are not skipped for having no letter.
        EXPECT_EQ(importafatture(criteri("3", "B", "6", "A")).importati, 5);
    }
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 3/A 3/B 4 5 6 6/A"));
    EXPECT_EQ(contatori(), QStringLiteral("6|A|2012-06-16"));

    // The same range again is refused; a range that takes the last document again books nothing.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Criteri di ricerca incoerenti con le fatture già importate."));
        EXPECT_EQ(importafatture(criteri("3", "B", "6", "A")).importati, 0);
    }
    {
        RisponditoreScriptato r;
        // With the counter at 6/A, 6/B is an acceptable start, but the upper end lies before it
        // and no document falls in between. The run counts as carried out with nothing imported,
        // unlike refused criteria, for which eseguita is false.
        const EsitoImportFatture e = importafatture(criteri("6", "B", "6", "A"));
        EXPECT_TRUE(e.eseguita);
        EXPECT_EQ(e.importati, 0);
        EXPECT_EQ(e.errore, 0);
    }
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 3/A 3/B 4 5 6 6/A"));
    EXPECT_EQ(contatori(), QStringLiteral("6|A|2012-06-16"));
    // One customer per holder, the code its address-book number, and no code twice.
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.anagcf WHERE natclifo = 1")), 6);
    // Nine documents give six customers, because the lettered copies have the same holder as their
    // source and reuse its customer.
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(DISTINCT codclifo) FROM czelnor.anagcf WHERE natclifo = 1")), 6);
    EXPECT_EQ(azienda(QStringLiteral("SELECT denom || '|' || ncivico || '|' || id_pondra FROM czelnor.anagcf WHERE codclifo = 101"))
                  .toString(),
              QStringLiteral("ROSSI MARIO|12|2"));
    // The entry's header takes the house number and code of the customer just created. An invoice
    // has codspesa 2, where a credit note has 3.
    EXPECT_EQ(azienda(QStringLiteral("SELECT n_civico || '|' || codcliforn || '|' || codspesa || '|' || settore FROM czelnor.partcapo "
                                     "WHERE TRIM(codocum) = '1'"))
                  .toString(),
              QStringLiteral("12|101|2|2"));
    totaliComeLeRighe();
}

// Each document is written in its own transaction, together with its customer, totals and
// counters. A failure must undo all of the fifth document and nothing of the first four.
TEST_F(ImportaFatture, UnGuastoAlQuintoDocumentoLasciaIntegriIPrimiQuattroEIlQuintoAssente)
{
    const QVariant prima = azienda(QStringLiteral("SELECT SUM(darecompe) FROM czelnor.conteser"));
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        // The third argument is called with the position of the document in the run, counted from
        // 1. Returning false at 5 makes that document fail as a write error. The empty second
        // argument means that no balancing subaccount can be supplied.
        const EsitoImportFatture e = importafatture(criteri("1", "", "7", ""), {}, [](int n) { return n != 5; });
        EXPECT_EQ(e.importati, 4);
        EXPECT_EQ(e.errore, IMPORT_ERRORE_SCRITTURA);
        // accettaTutto() answers any message without checking its text, so the error message has
        // to be looked for among those shown.
        bool errore = false;
        for (const auto &v : r.visti())
            errore = errore || v.testo == QLatin1String("ERRORE! Importazione interrotta.");
        EXPECT_TRUE(errore);
    }
    Q_UNUSED(prima);
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 4"));
    // The counter stands at 4 and not 5: had it moved outside the document's transaction, the
    // fifth document would be lost to the next run.
    EXPECT_EQ(contatori(), QStringLiteral("4||2012-04-14"));
    // 105 is the code the fifth document's customer would have had, so its absence shows that
    // creating the customer is undone as well.
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.anagcf WHERE codclifo = 105")), 0);
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.anagcf WHERE natclifo = 1")), 4);
    totaliComeLeRighe();
    // The next run continues from there.
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 3 documenti"));
        EXPECT_EQ(importafatture(criteri("5", "", "7", "")).importati, 3);
    }
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 4 5 6 7"));
    totaliComeLeRighe();
}

// A document with a later settlement date produces two entries, the document and its collection.
// They must be kept or dropped together, or the books would show a settled document with no
// collection.
TEST_F(ImportaFatture, UnDocumentoIncassatoDopoHaLaSuaRiscossioneNellaStessaTransazione)
{
    // The three parts of the settlement account, 1, 1 and 2, make up account 101002, which appears
    // in the collection's payment line below.
    ASSERT_TRUE(DemoPondra::esegui(odbpondra,
                                   QStringLiteral("UPDATE zelnor.doc SET datasaldo = '2012-05-02', n_gruppo = 1, n_conto = 1, "
                                                  "n_sub = 2 WHERE id_doc = 2")));
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        // The failure strikes at the second document, the one with a collection. The count of
        // entries that follows has no filter on tipo, so a collection left behind alone would be
        // noticed too.
        EXPECT_EQ(importafatture(criteri("1", "", "2", ""), {}, [](int n) { return n != 2; }).importati, 1);
    }
    // Neither the document nor its collection was kept.
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")), 1);
    EXPECT_EQ(contatori(), QStringLiteral("1||2012-01-11"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 1 documenti"));
        EXPECT_EQ(importafatture(criteri("2", "", "2", "")).importati, 1);
    }
    const int numreg = azienda(QStringLiteral("SELECT numreg FROM czelnor.partcapo WHERE TRIM(codocum) = '2' AND tipo = 0")).toInt();
    ASSERT_GT(numreg, 0);
    // The document is marked as settled on the date of the collection, with pagcontest at 0.
    EXPECT_EQ(azienda(QStringLiteral("SELECT saldato || '|' || pagcontest || '|' || datasaldo FROM czelnor.partcapo WHERE numreg = ?"),
                      {numreg})
                  .toString(),
              QStringLiteral("1|0|2012-05-02"));
    // The collection is a separate entry with tipo = 1, tied to its document by madrerata, which
    // holds the document's registration number.
    const int pag = azienda(QStringLiteral("SELECT numreg FROM czelnor.partcapo WHERE madrerata = ? AND tipo = 1"), {numreg}).toInt();
    ASSERT_GT(pag, 0);
    const double dovuto = azienda(QStringLiteral("SELECT riscosso FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toDouble();
    EXPECT_GT(dovuto, 0);
    // In the accrual kind the collection has its customer and payment lines only.
    EXPECT_EQ(azienda(QStringLiteral("SELECT GROUP_CONCAT(contoalfa || dareavere, ' ') FROM (SELECT contoalfa, dareavere FROM "
                                     "czelnor.partmovi WHERE numreg_id = ? ORDER BY id_movi) x"),
                      {pag})
                  .toString(),
              QStringLiteral("102001A 101002D"));
    // The sum ignores the sides: the customer's credit and the payment's debit are each equal to
    // the amount collected, hence twice that amount.
    EXPECT_NEAR(azienda(QStringLiteral("SELECT SUM(importo) FROM czelnor.partmovi WHERE numreg_id = ?"), {pag}).toDouble(),
                2 * dovuto, 0.001);
    totaliComeLeRighe();
}

// A collection dated in a year the company lacks (document 2), or before its document
// (document 3), is not stored: the documents are imported unsettled and the messages say why.
TEST_F(ImportaFatture, UnIncassoFuoriDagliEserciziOPrimaDelDocumentoEIgnorato)
{
    // The date is put in as SQL text and not bound, because for document 3 it is an expression on
    // the document's own date: 13-03-2012 less three days gives 10-03-2012.
    for (const auto &[documento, datasaldo] : {std::pair{2, "'2005-05-02'"}, std::pair{3, "date(data, '-3 days')"}})
        ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("UPDATE zelnor.doc SET datasaldo = %1, n_gruppo = 1, "
                                                                 "n_conto = 1, n_sub = 2 WHERE id_doc = %2")
                                                      .arg(QString::fromLatin1(datasaldo))
                                                      .arg(documento)));
    {
        RisponditoreScriptato r;
        // The messages come in document order, first the missing year for document 2 and then the
        // early date for document 3. Neither stops the run, which ends with all three imported.
        r.poi(QStringLiteral("S"), QStringLiteral("Controllare: non é istituito l'esercizio per il saldo  della Fattura n."));
        r.poi(QStringLiteral("S"), QStringLiteral("precede la data della Fattura n."));
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 3 documenti"));
        EXPECT_EQ(importafatture(criteri("1", "", "3", "")).importati, 3);
    }
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo WHERE tipo = 1")), 0);
    // No document may be marked as settled either, since the collection that would justify the
    // mark was not stored.
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo WHERE saldato = 1")), 0);
    totaliComeLeRighe();
}

// Customer codes come from the holder's address-book number. If the code already belongs to
// someone else, the run stops at that document and does not invent another code or attach the
// entry to the wrong customer.
TEST_F(ImportaFatture, UnCodiceClienteDiUnAltroIntestatarioFermaIlDocumentoSenzaCreareUnDoppione)
{
    // 102 is the code document 2 needs. The row already there has a different id_pondra, 77, so it
    // cannot be taken for the same holder.
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, id_pondra, "
                                                             "denom) VALUES (900, 1, 102, 77, 'ALTRO CLIENTE')")));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("ERRORE! Importazione interrotta."));
        r.poi(QStringLiteral("S"), QStringLiteral("Il codice cliente 102 appartiene in anagrafica ad un altro intestatario"));
        // Document 1 is already booked when document 2 fails, and it stays. Document 3 is not
        // attempted, though nothing is wrong with its customer.
        const EsitoImportFatture e = importafatture(criteri("1", "", "3", ""));
        EXPECT_EQ(e.importati, 1);
        EXPECT_EQ(e.errore, IMPORT_ERRORE_CODICE_CLIENTE);
    }
    EXPECT_EQ(documenti(), QStringLiteral("1"));
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.anagcf WHERE codclifo = 102")), 1);
    EXPECT_EQ(azienda(QStringLiteral("SELECT denom FROM czelnor.anagcf WHERE codclifo = 102")).toString(),
              QStringLiteral("ALTRO CLIENTE"));
    EXPECT_EQ(contatori(), QStringLiteral("1||2012-01-11"));
}

// Refused criteria must end the run before anything is booked, with eseguita false and a message
// that tells the reason.
TEST_F(ImportaFatture, ICriteriSonoControllatiPrimaDiLeggereQualcosa)
{
    struct Caso {
        const char *a;
        QDate data;
        const char *codnimp;
        const char *messaggio;
    };
    // A number and a date together are refused. An empty or "0" upper number counts as no number,
    // and the date in the third row counts as no date. The last two rows have a valid range, so
    // only the expense code can be the cause of the refusal.
    const Caso casi[] = {
        {"3", QDate(2012, 6, 30), "F1", "E' ammesso solo un criterio d'importazione."},
        {"", QDate(), "F1", "Manca il criterio d'importazione."},
        {"0", QDate(1989, 1, 1), "F1", "Manca il criterio d'importazione."},
        {"3", QDate(), "15", "Codice spese N.I. non presente in tabella."},
        {"3", QDate(), "F", "Codice spese N.I. non presente in tabella."},
    };
    for (const Caso &c : casi) {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        // The lower number is 1 in every row, so the rows with no upper number also show that a
        // lower number alone is not a criterion.
        CriteriFatture k = criteri("1", "", c.a, "");
        k.finoal = c.data;
        k.codnimp = QString::fromLatin1(c.codnimp);
        const EsitoImportFatture e = importafatture(k);
        EXPECT_FALSE(e.eseguita) << c.messaggio;
    }
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")), 0);
}

// With no number given, the date criterion takes every document up to that day. Invoices and
// credit notes share one series here, so the credit note is among the twelve.
TEST_F(ImportaFatture, IlCriterioDellaDataPrendeFatturaENotaConNumerazioneComune)
{
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 12 documenti"));
    CriteriFatture k = criteri("", "", "", "");
    k.finoal = QDate(2012, 12, 31);
    EXPECT_EQ(importafatture(k).importati, 12);
    // The credit note: every line on the opposite side of an invoice's.
    EXPECT_EQ(azienda(QStringLiteral("SELECT GROUP_CONCAT(contoalfa || dareavere, ' ') FROM (SELECT m.contoalfa, m.dareavere FROM "
                                     "czelnor.partmovi m, czelnor.partcapo c WHERE m.numreg_id = c.numreg AND c.codspesa = 3 "
                                     "ORDER BY m.id_movi) x"))
                  .toString(),
              QStringLiteral("401001D 401002D 201003D 103001D 102001A"));
    // The credit note is the last document, dated 22-12-2012, and it moves the invoice counter
    // because the numbering is shared.
    EXPECT_EQ(contatori(), QStringLiteral("12||2012-12-22"));
    totaliComeLeRighe();
}

// In cash accounting, revenue waits on a suspended account until it is collected. The collection
// then also moves it to the revenue accounts, beside the usual customer and payment lines.
TEST_F(ImportaFatture, NellaContabilitaDiCassaLaRiscossioneSpostaIRicaviSulleBasiDiCassa)
{
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET qualecont = 0")));
    // The settings are kept in memory, so the change made directly in the table has to be reloaded
    // before the import can see it.
    odatigen->caricadatigen();
    ASSERT_TRUE(DemoPondra::esegui(odbpondra,
                                   QStringLiteral("UPDATE zelnor.doc SET datasaldo = '2012-05-02', n_gruppo = 1, n_conto = 1, "
                                                  "n_sub = 2 WHERE id_doc = 1")));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 1 documenti"));
    EXPECT_EQ(importafatture(criteri("1", "", "1", "")).importati, 1);
    const int pag = azienda(QStringLiteral("SELECT numreg FROM czelnor.partcapo WHERE tipo = 1")).toInt();
    ASSERT_GT(pag, 0);
    // The first three lines credit the two revenue accounts and the non-taxable expenses, and
    // 102004 is debited with their total, 625 + 25 + 21 = 671. The last two lines are the plain
    // collection, as in the accrual kind.
    EXPECT_EQ(azienda(QStringLiteral("SELECT GROUP_CONCAT(contoalfa || dareavere || codiva, ' ') FROM (SELECT * FROM "
                                     "czelnor.partmovi WHERE numreg_id = ? ORDER BY id_movi) x"),
                      {pag})
                  .toString(),
              QStringLiteral("401001AIE 401002AIE 103001A 102004DIE 102001A 101002D"));
    // The suspended total: the fees, the surcharge (cash-managed in the demo's chart) and the
    // non-taxable expenses of the document.
    EXPECT_NEAR(azienda(QStringLiteral("SELECT importo FROM czelnor.partmovi WHERE numreg_id = ? AND contoalfa = '102004'"), {pag})
                    .toDouble(),
                625.0 + 25.0 + 21.0, 0.001);
    // The transfer and the payment must both close for this to hold: the check covers the
    // document's entry and the collection's alike.
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM (SELECT numreg_id FROM czelnor.partmovi GROUP BY numreg_id "
                                    "HAVING ABS(SUM(CASE WHEN dareavere = 'D' THEN importo ELSE -importo END)) > 0.001) x")),
              0);
}

// With natura 2 the year keeps no sequence: a run may start at 5 while the counter is at 0, and
// the counter is still at 0 afterwards.
TEST_F(ImportaFatture, InUnEsercizioDiSoliSospesiOgniIntervalloEAccettatoEIContatoriRestano)
{
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.eserc SET natura = 2 WHERE id_anno = 2012")));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 2 documenti"));
    EXPECT_EQ(importafatture(criteri("5", "", "6", "")).importati, 2);
    EXPECT_EQ(documenti(), QStringLiteral("5 6"));
    EXPECT_EQ(contatori(), QStringLiteral("0||"));
}

TEST_F(ImportaFatture, LeNoteConNumerazioneAutonomaAvanzanoSoloIlLoroContatore)
{
    // With a series of its own the credit note has to start again from 1, so the demo's note is
    // renumbered. It then has the same number as an invoice.
    ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("UPDATE zelnor.doc SET numero = 1 WHERE tipodoc = 12")));
    // Set on the settings in memory and not in the table, so reloading them after this point could
    // undo it.
    odatigen->stessanum = false;
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 1 documenti"));
    // Invoices 1 to 5 fall in this range too. The choice of credit notes alone leaves them out, so
    // one document is imported.
    CriteriFatture k = criteri("1", "", "5", "");
    k.opzione = DOCUMENTI_NOTE;
    EXPECT_EQ(importafatture(k).importati, 1);
    // The first three values are the credit notes' counter, letter and date. The last two are the
    // invoices' counter and date, which must stay at 0 and empty.
    EXPECT_EQ(azienda(QStringLiteral("SELECT ctnoteven || '|' || num2note || '|' || lastdnota || '|' || ctfattven || '|' || "
                                     "lastdfven FROM czelnor.eserc WHERE id_anno = 2012"))
                  .toString(),
              QStringLiteral("1||2012-12-22|0|"));
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo WHERE codspesa = 3")), 1);
}

// An entry that does not balance may be completed with a line on a subaccount the user picks. If
// the user declines, that document is not booked and the run stops there.
TEST_F(ImportaFatture, UnaScritturaCheNonPareggiaChiedeUnSottocontoDAppoggio)
{
    // Raising the total by 10 raises the customer's debit without changing the revenue and VAT
    // lines, so the credit side is 10 short.
    ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("UPDATE zelnor.doc SET importo = importo + 10 WHERE id_doc IN (1, 2)")));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("La scrittura non pareggia in avere per E.10,00 - Se giustificabile, vuoi "
                                                  "comunicare un sottoconto d'appoggio?"));
        r.poi(QStringLiteral("N"), QStringLiteral("La scrittura non pareggia in avere per E.10,00"));
        r.poi(QStringLiteral("S"), QStringLiteral("ERRORE! Importazione interrotta."));
        r.poi(QStringLiteral("S"), QStringLiteral("Non pareggiano gli importi del documento n. 2"));
        // The second argument supplies the subaccount when the answer is yes. Document 1 gets a
        // credit of 10 on 401004 and is booked; for document 2 the answer is no, and the run ends
        // with one document imported.
        const EsitoImportFatture e = importafatture(criteri("1", "", "2", ""), [] { return QStringLiteral("401004"); });
        EXPECT_EQ(e.importati, 1);
        EXPECT_EQ(e.errore, IMPORT_ERRORE_PAREGGIO);
    }
    EXPECT_EQ(documenti(), QStringLiteral("1"));
    EXPECT_NEAR(azienda(QStringLiteral("SELECT importo FROM czelnor.partmovi WHERE contoalfa = '401004' AND dareavere = 'A'"))
                    .toDouble(),
                10.0, 0.001);
    totaliComeLeRighe();
}

// When the books carry on from earlier accounts, the first document need not be number 1, but its
// date may not precede the carried-over date.
TEST_F(ImportaFatture, DopoUnaContabilitaProseguitaIlPrimoDocumentoEAccettatoConOgniNumero)
{
    ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("DELETE FROM zelnor.doc WHERE numero < 5")));
    // The carried-over date is 20-05-2012, five days after document 5, so the first attempt must
    // fail on the order of dates.
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET datanewcon = '2012-01-01', "
                                                             "ripdatafat = '2012-05-20'")));
    {
        // Document 5 is dated 15-05-2012, before the carried-over date.
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Ordine delle date inaccettabile."));
        r.poi(QStringLiteral("S"), QStringLiteral("ERRORE! Importazione interrotta."));
        r.poi(QStringLiteral("S"), QStringLiteral("ERRORE di sequenza nell'archivio fatturazione"));
        EXPECT_EQ(importafatture(criteri("1", "", "6", "")).errore, IMPORT_ERRORE_SEQUENZA);
    }
    EXPECT_EQ(documenti(), QString());
    // With the date moved back to 01-05-2012, document 5 of 15-05 is in order. The same range 1 to
    // 6 now takes the two documents that exist, 5 and 6.
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET ripdatafat = '2012-05-01'")));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 2 documenti"));
        EXPECT_EQ(importafatture(criteri("1", "", "6", "")).importati, 2);
    }
    EXPECT_EQ(documenti(), QStringLiteral("5 6"));
    EXPECT_EQ(contatori(), QStringLiteral("6||2012-06-16"));
}

TEST_F(ImportaFatture, IlCriterioDellaDataPrendeLeLettereSuccessiveDellUltimoNumeroImportato)
{
    // A lettered document issued after its number was imported follows the counter: the date
    // criterion takes it, whether the counter carries a letter or not.
    auto importa = [](const CriteriFatture &k, int attesi) {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. %1 documenti").arg(attesi));
        EXPECT_EQ(importafatture(k).importati, attesi);
    };
    auto finoAl = [](const QDate &d) {
        CriteriFatture k = criteri("", "", "", "");
        k.finoal = d;
        return k;
    };
    lettera(101, 3, "A");
    importa(criteri("1", "", "3", "A"), 4);
    EXPECT_EQ(contatori(), QStringLiteral("3|A|2012-03-13"));
    // 3/B is added after the counter has reached 3/A, as a document issued late would be. Adding
    // it before the first import would not test this.
    lettera(102, 3, "B");
    // Takes 3/B, 4, 5 and 6. The date of 3/B is that of number 3, not later than the last one
    // imported, and this must not exclude it.
    importa(finoAl(QDate(2012, 6, 30)), 4);
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 3/A 3/B 4 5 6"));
    EXPECT_EQ(contatori(), QStringLiteral("6||2012-06-16"));
    lettera(103, 6, "A");
    // Here the counter is a plain 6, so 6/A comes next, followed by 7 to 12: seven documents.
    importa(finoAl(QDate(2012, 12, 31)), 7);
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 3/A 3/B 4 5 6 6/A 7 8 9 10 11 12"));
    totaliComeLeRighe();
}

TEST_F(ImportaFatture, LaRitenutaPrevidenzialeEToltaDalDovutoDelCliente)
{
    // Fees, surcharge and VAT with both withholdings taken by the customer: the entry balances
    // and the customer owes the total less both.
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET ritprevi = '201004', cessioni = '401001'")));
    // The withholding account was changed in the table, and the import would go on using the
    // settings in memory without this reload.
    odatigen->caricadatigen();
    ASSERT_TRUE(DemoPondra::esegui(odbpondra, QStringLiteral("UPDATE zelnor.doc SET ritprevi = 40, percprevi = 4 WHERE id_doc = 1")));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Sono stati importati n. 1 documenti"));
        EXPECT_EQ(importafatture(criteri("1", "", "1", "")).importati, 1);
    }
    // The archive's total still includes the income tax withheld, so that is taken off first. The
    // 40 of the second withholding comes off in the comparison below.
    const double importo = DemoPondra::leggi(odbpondra, QStringLiteral("SELECT importo - irpef_imp FROM zelnor.doc WHERE id_doc = 1")).toDouble();
    EXPECT_NEAR(azienda(QStringLiteral("SELECT importo FROM czelnor.partmovi WHERE contoalfa = '102001'")).toDouble(), importo - 40, 0.001);
    // The amount withheld is a debit, like the customer's, and makes up for the 40 missing from
    // the customer's line so that the entry balances.
    EXPECT_NEAR(azienda(QStringLiteral("SELECT importo FROM czelnor.partmovi WHERE contoalfa = '201004' AND dareavere = 'D'")).toDouble(),
                40, 0.001);
    totaliComeLeRighe();
}

// Two real processes import the same range at the same time. Whichever of them books first, the
// archive must end up with each document once.
TEST_F(ImportaFatture, DuePostazioniCheImportanoInsiemeNonRegistranoDueVolteLoStessoDocumento)
{
    // The customers exist already (an earlier import, its entries since removed), so that
    // nothing but the counters tells the two runs apart.
    const QString prima = contatori();
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        ASSERT_EQ(importafatture(criteri("1", "", "6", "")).importati, 6);
    }
    // The lines and due dates go before the headers they belong to. No statement here puts the
    // totals in conteser back, so totaliComeLeRighe() would not be a valid check in this test.
    for (const char *sql : {"DELETE FROM czelnor.partmovi", "DELETE FROM czelnor.scadenze", "DELETE FROM czelnor.partcapo"})
        ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QString::fromLatin1(sql)));
    // The saved text is split back into its three parts: "0||" gives the number 0, an empty letter
    // and an empty date.
    ASSERT_TRUE(DemoPondra::esegui(odbzelnor, QStringLiteral("UPDATE czelnor.eserc SET ctfattven = ?, num2fatt = ?, lastdfven = ? "
                                                             "WHERE id_anno = 2012"),
                                   {prima.section(QLatin1Char('|'), 0, 0).toInt(), prima.section(QLatin1Char('|'), 1, 1),
                                    prima.section(QLatin1Char('|'), 2, 2)}));
    ASSERT_EQ(contatori(), prima);
    // Both read the counters before either books anything; the second to take the lock finds
    // them moved and stops instead of booking the same documents again.
    QProcess a, b;
    // Separate processes are needed because the archive connections are global variables, which
    // two runs inside one process would share. Both get the same two archive files and the range 1
    // to 6.
    for (QProcess *p : {&a, &b}) {
        p->setProgram(QStringLiteral(TAVRIN_POSTAZIONE_FATTURE));
        p->setArguments({QStringLiteral("--sqlite"), demo.cartella + FILE_AZIENDA, demo.cartella + FILE_FAMIGLIA,
                         QStringLiteral("1"), QStringLiteral("6")});
    }
    // Both are started before either is waited for; waiting after the first start would make the
    // two runs follow one another.
    a.start();
    b.start();
    for (QProcess *p : {&a, &b}) {
        // Waits up to two minutes for each, in place of Qt's default of thirty seconds, since one
        // process may have to wait for the other's lock.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << p->readAllStandardError().toStdString();
        // The process that loses must also exit with 0: finding the counters moved ends its run
        // with a message and not with a crash or an error code.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // The outputs are joined because it is not known in advance which of the two will stop.
    const QString uscite = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
    EXPECT_EQ(documenti(), QStringLiteral("1 2 3 4 5 6")) << qPrintable(uscite);
    EXPECT_EQ(quante(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo WHERE tipo = 0")), 6);
    EXPECT_EQ(contatori(), QStringLiteral("6||2012-06-16"));
    // Either message is correct, depending on timing. If both had read the counters before one
    // booked, the other finds them moved. If one had already finished, the other sees the range 1
    // to 6 as already imported and refuses the criteria.
    EXPECT_TRUE(uscite.contains(QStringLiteral("un'altra postazione ha importato documenti nel frattempo"))
                || uscite.contains(QStringLiteral("Criteri di ricerca incoerenti")))
        << qPrintable(uscite);
}

} // namespace
