// The customer and supplier list of VAT operations: the classes of the rate-0 codes, the rows and
// totals of the list, the selection and its refusals, and the telematic file (records, fields,
// the golden file of the fixture, the replacing write).
#include "fiscal/core/elencoclifo.h"
#include "fiscal/core/filetelematico.h"
#include "frame/core/discopieno.h"
#include "frame/core/stringhe.h"
#include "fiscal/tests/elencoprova.h"
#include "testsupport/core/filedati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The description has two jobs: it labels a failed check and, once cleaned, becomes the test's
// name. Two cases whose descriptions differ only in punctuation would get the same name, which the
// test framework rejects.
struct CasoClasse {
    const char *descrizione, *codice, *descr;
    ClasseAliquotaZero classe;
};

// Nothing is set up or opened here: the class of a code follows from its two texts alone, so these
// cases run without a company or an engine.
class ClasseZero : public ::testing::TestWithParam<CasoClasse> {};

TEST_P(ClasseZero, Classe)
{
    const CasoClasse &c = GetParam();
    // The description is read as UTF-8 and the code as Latin-1, so accented letters may be used in
    // the former only.
    EXPECT_EQ(classeAliquotaZero(QString::fromLatin1(c.codice), QString::fromUtf8(c.descr)), c.classe) << c.descrizione;
}

using C = ClasseAliquotaZero;
// The exempt words count only at the start of a word: "Spese" contains "es" and "Rappresentante"
// contains "esent", yet both stay non-taxable. An exclusion wins over an exemption in the same
// description, case makes no difference, and a description that says nothing, even an empty one,
// falls back to non-taxable.
INSTANTIATE_TEST_SUITE_P(
    Casi, ClasseZero,
    ::testing::Values(CasoClasse{"codice FC", "FC", "Operazioni art. 7", C::NonImponibile},
                      CasoClasse{"codice 15", "15", "Anticipazioni", C::NonImponibile},
                      CasoClasse{"fuori campo", "N2", "Fuori campo IVA", C::NonImponibile},
                      CasoClasse{"escluso prima di esente", "N3", "Escluso, esente per legge", C::NonImponibile},
                      CasoClasse{"esente", "E1", "Esente art. 10", C::Esente},
                      CasoClasse{"esenzione", "E2", "Operazioni in esenzione", C::Esente},
                      CasoClasse{"minuscole", "E3", "esente", C::Esente},
                      CasoClasse{"ES dentro una parola", "SP", "Spese anticipate", C::NonImponibile},
                      CasoClasse{"ESENT dentro una parola", "P1", "Rappresentante fiscale", C::NonImponibile},
                      CasoClasse{"non imponibile", "N8", "Non imponibile art. 8", C::NonImponibile},
                      CasoClasse{"descrizione vuota", "Z0", "", C::NonImponibile}),
    [](const ::testing::TestParamInfo<CasoClasse> &i) {
        // Test names may hold only ASCII letters, digits and underscores, so "codice FC" becomes
        // "codice_FC". The cast matters because isalnum is undefined for a negative char.
        std::string n = i.param.descrizione;
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// The text is returned untrimmed, so a check through this helper also sees padding; the row
// strings below trim it themselves.
QString tx(const Risultato &r, int i, const char *c) { return r.valore(i, QString::fromLatin1(c)).toString(); }

// The rows of the list as "code|record|kind|totals|invoiced|taxable|tax|non-taxable|exempt|mode".
QStringList righe(const Risultato &r)
{
    // Amounts are fixed at two decimals so that a whole row compares as one string: 1220 becomes
    // "1220.00", and a difference smaller than half a cent does not show.
    QStringList l;
    for (int i = 0; i < r.righe(); ++i) {
        auto t = [&](const char *c) { return tx(r, i, c).trimmed(); };
        auto n = [&](const char *c) { return QString::number(r.valore(i, QString::fromLatin1(c)).toDouble(), 'f', 2); };
        l << QStringList{t("cod_anagr"), t("cod_rec"), t("num_doc"), t("totali"), n("fatturato"), n("imponibile"),
                         n("iva"), n("non_imponibile"), n("esente"), t("m_pag")}
                 .join(QLatin1Char('|'));
    }
    return l;
}

using Elenco = ElencoProva;

// Document rows are unsigned, while the totals subtract credit notes. For customer 1 the total is
// 1,220 + 610 - 122 + 366 = 2,074, with 13 as the note; for customer 3 it is 500 - 50 = 450. The
// general total adds the signed party totals: 2,074 + 1,234.50 + 450 + 122 = 3,880.50.
TEST_F(Elenco, ClientiConTotaliConSegnoEModoDiPagamento)
{
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Clienti));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto) << e.messaggio.toStdString();
    // Invoice 15 ("NO"), invoice 16 (only the excluded code), customer 4 (registry mark), the
    // sales invoice of code 6 (a supplier only) and the December invoice are not listed.
    const QStringList atteso{
        "1|T2-|1||1220.00|1000.00|220.00|0.00|0.00|2",
        "1|T2-|12||610.00|500.00|110.00|0.00|0.00|2",
        "1|T4-|13||122.00|100.00|22.00|0.00|0.00|2",
        "1|T2-|14||366.00|200.00|66.00|0.00|0.00|2",
        "1|||TOTALE|2074.00|1600.00|374.00|0.00|0.00|",
        "2|T1-|2||1234.50|1000.00|220.00|4.50|10.00|1",
        "2|||TOTALE|1234.50|1000.00|220.00|4.50|10.00|",
        "3|T3-|3||500.00|0.00|0.00|500.00|0.00|2",
        "3|T5-|4||50.00|0.00|0.00|50.00|0.00|2",
        "3|||TOTALE|450.00|0.00|0.00|450.00|0.00|",
        "8||6||122.00|100.00|22.00|0.00|0.00|1",
        "8|||TOTALE|122.00|100.00|22.00|0.00|0.00|",
        "|||TOT.GEN.|3880.50|2700.00|616.00|454.50|10.00|",
    };
    // The order of the rows is part of the result, and the checks below address rows by their
    // position in this list: 0 is invoice 1, 2 is the credit note, 5 is the invoice of customer 2.
    EXPECT_EQ(righe(*e.righe), atteso);
    // The document row's codes: the credit note of a sale.
    EXPECT_EQ(tx(*e.righe, 2, "tipo_docum"), "Nota");
    // The customer's credit note carries "D" here; the supplier's, in the next test, carries "C".
    // The same letters end up in the telematic record.
    EXPECT_EQ(tx(*e.righe, 2, "cred_deb"), "D");
    // Dates leave the list as eight digits, day first, which is also the form of the date fields
    // in the telematic file.
    EXPECT_EQ(tx(*e.righe, 2, "datadoc_rettif"), "31122011");
    EXPECT_EQ(tx(*e.righe, 2, "registrato_il"), "01022012");
    EXPECT_EQ(e.righe->valore(1, QStringLiteral("protocollo_iva")).toLongLong(), 12);
    EXPECT_EQ(tx(*e.righe, 0, "natura_giuridica"), "Persona giuridica");
    // A legal person has no birth data: the cell is empty, not a placeholder date.
    EXPECT_EQ(tx(*e.righe, 0, "data_nascita"), "");
    // Born abroad: the nation of birth stands for the place, "EE" for the province.
    EXPECT_EQ(tx(*e.righe, 5, "data_nascita"), "01011980");
    EXPECT_EQ(tx(*e.righe, 5, "luogo_nascita"), "FRA");
    EXPECT_EQ(tx(*e.righe, 5, "prov_nasc"), "EE");
    EXPECT_EQ(tx(*e.righe, 5, "naz_nasc"), "FRA");
    // Only the party with neither code is warned about.
    EXPECT_EQ(e.avvisi, QStringList{"Vendite-Contabile Rif. 1°nota 11 - Fattura priva di C.F. e Partita IVA."});
}

// The two groups of sundry suppliers come first, under code -1, and each is a single row that is
// its own total, with no separate total row after it. They still count in the general total: 244 +
// 122 + 1,200 - 244 + 122 + 122 = 1,566.
TEST_F(Elenco, FornitoriConFornitoriVariENonDetraibile)
{
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Fornitori));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto) << e.messaggio.toStdString();
    EXPECT_EQ(righe(*e.righe),
              (QStringList{
                  "-1|T2-|V1|TOTALE|244.00|200.00|44.00|0.00|0.00|1",
                  "-1|T1-|V2|TOTALE|122.00|100.00|22.00|0.00|0.00|1",
                  // 1,100 at 20 % half non-deductible: 1,000 taxable and 100 of tax, beside the
                  // 100 of the VAT line.
                  "1|T2-|A1||1200.00|1000.00|200.00|0.00|0.00|1",
                  "1|||TOTALE|1200.00|1000.00|200.00|0.00|0.00|",
                  // A party that is not the last keeps the sign of its totals.
                  "2|T4-|N1||244.00|200.00|44.00|0.00|0.00|1",
                  "2|||TOTALE|-244.00|-200.00|-44.00|0.00|0.00|",
                  "4|T2-|Q1||122.00|100.00|22.00|0.00|0.00|1",
                  "4|||TOTALE|122.00|100.00|22.00|0.00|0.00|",
                  "6|T2-|S1||122.00|100.00|22.00|0.00|0.00|1",
                  "6|||TOTALE|122.00|100.00|22.00|0.00|0.00|",
                  "|||TOT.GEN.|1566.00|1300.00|266.00|0.00|0.00|",
              }));
    // Row 4 is credit note N1: its own amounts are positive, and the minus sign appears only in
    // the total row after it.
    EXPECT_EQ(tx(*e.righe, 4, "cred_deb"), "C");
    EXPECT_EQ(e.righe->valore(2, QStringLiteral("protocollo_iva")).toLongLong(), 14);
    EXPECT_TRUE(e.avvisi.isEmpty()) << e.avvisi.join(QLatin1Char('\n')).toStdString();
}

// Both documents belong to customer 1, and one number is the beginning of the other, so a
// comparison by text prefix would confuse them.
TEST_F(Elenco, ModoDiPagamentoSuScrittureDistinte)
{
    // Numbers "1" and "12" are two documents, whatever their text: both rows carry mode "2".
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Clienti, g(1, 1), g(1, 31)));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto);
    EXPECT_EQ(tx(*e.righe, 0, "m_pag"), "2");
    EXPECT_EQ(tx(*e.righe, 1, "m_pag"), "2");
}

TEST_F(Elenco, AvvisiSuCodiciErrati)
{
    // The number has the right length but the wrong check digit: for 0123456789 the digit is 7, as
    // in the 01234567897 of the test header, not 0. A check of length and digits alone would let
    // it pass.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET partiva = '01234567890' WHERE natclifo = 1 AND codclifo = 1")));
    // The VAT number is emptied so that the fiscal code is the only code left to this party, and
    // the warning must then name the fiscal code. Its form is regular; only the final check letter
    // does not match.
    ASSERT_TRUE(libro.esegui(QStringLiteral(
        "UPDATE czelnor.anagcf SET codfisc = 'RSSMRA80A01H501A', partiva = '' WHERE natclifo = 1 AND codclifo = 2")));
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Clienti, g(1, 1), g(3, 1)));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto);
    // One warning per document; none for a document whose first line carries the excluded code
    // (entries 4 and 6).
    EXPECT_EQ(e.avvisi, (QStringList{"Vendite-Contabile Rif. 1°nota 1 Controllare la Partita IVA.",
                                     "Vendite-Contabile Rif. 1°nota 2 Controllare la Partita IVA.",
                                     "Vendite-Contabile Rif. 1°nota 3 Controllare la Partita IVA.",
                                     "Vendite-Contabile Rif. 1°nota 7 Controllare il Codice Fiscale."}));
    // The telematic run warns about nothing.
    EXPECT_TRUE(calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Telematico)).avvisi.isEmpty());
}

// A refusal and an empty search are different outcomes, each with its own text, and neither
// carries rows. The caller must therefore test the outcome before it dereferences the rows.
TEST_F(Elenco, RifiutiERicercheVuote)
{
    struct Caso {
        const char *descrizione;
        RichiestaElenco r;
        EsitoElenco esito;
        const char *messaggio;
    };
    // Only the year changes, so the dates of this request fall outside it as well. The message
    // expected is the one about the year, which shows that the year is checked before the period.
    RichiestaElenco vecchio = richiesta(FormaElenco::Clienti);
    vecchio.anno = 2011;
    const Caso casi[] = {
        {"anno prima del 2012", vecchio, EsitoElenco::Rifiutato, "L'esercizio non può essere anteriore al 2012."},
        {"inizio nell'anno prima", richiesta(FormaElenco::Clienti, QDate(2011, 12, 1), g(3, 31)), EsitoElenco::Rifiutato,
         "Periodo errato"},
        {"fine nell'anno dopo", richiesta(FormaElenco::Clienti, g(1, 1), QDate(2013, 1, 31)), EsitoElenco::Rifiutato,
         "Periodo errato"},
        {"inizio dopo la fine", richiesta(FormaElenco::Clienti, g(4, 1), g(3, 31)), EsitoElenco::Rifiutato, "Periodo errato"},
        {"nessun cliente", richiesta(FormaElenco::Clienti, g(7, 1), g(7, 31)), EsitoElenco::Vuoto,
         "Ricerca clienti senza esito."},
        {"nessun fornitore", richiesta(FormaElenco::Fornitori, g(7, 1), g(7, 31)), EsitoElenco::Vuoto,
         "Ricerca fornitori senza dati rilevabili."},
        {"file senza soggetti", richiesta(FormaElenco::Telematico, g(7, 1), g(7, 31)), EsitoElenco::Vuoto,
         "Non risultano soggetti con dati rilevabili."},
    };
    // The description is given with each check because the loop goes on after a failure and the
    // cases share the same lines.
    for (const Caso &c : casi) {
        const auto e = calcolaElencoClientiFornitori(*odbzelnor, c.r);
        EXPECT_EQ(e.esito, c.esito) << c.descrizione;
        EXPECT_EQ(e.messaggio, QString::fromUtf8(c.messaggio)) << c.descrizione;
        EXPECT_FALSE(e.righe) << c.descrizione;
    }
}

TEST_F(Elenco, FatturaNonAttribuitaFermaLElenco)
{
    // Code 99999 has no registry party: the invoice stops the run instead of being left out.
    TestataPartita t = libro.testata(50, g(4, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
    t.codocum = QStringLiteral("50");
    t.codcliforn = 99999;
    t.importot = 122;
    int riga = 900;
    // The entry balances, 122 in debit against 100 + 22 in credit, so it is registered like any
    // other and the unknown party is met only when the list is computed.
    ASSERT_TRUE(libro.registra(t, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}}, riga));
    for (FormaElenco f : {FormaElenco::Clienti, FormaElenco::Telematico}) {
        const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(f));
        EXPECT_EQ(e.esito, EsitoElenco::Rifiutato);
        EXPECT_EQ(e.messaggio, QString::fromUtf8(MSG_ELENCO_99999));
    }
    // The unattributed document is a sale: it stops the two forms that take in sales, while the
    // supplier list is still produced.
    EXPECT_EQ(calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Fornitori)).esito, EsitoElenco::Pronto);
}

// The missing table makes a query of the run fail on the real engine. The outcome must be an error
// with a message, not an empty search, or a failed read would pass for a period without
// operations.
TEST_F(Elenco, UnaLetturaFallitaNonDaUnElenco)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("DROP TABLE czelnor.fcodiva")));
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Telematico));
    EXPECT_EQ(e.esito, EsitoElenco::Errore);
    EXPECT_FALSE(e.righe);
    EXPECT_FALSE(e.messaggio.isEmpty());
}

// The telematic file.

QByteArray campo(const QByteArray &record, int da, int a) { return record.mid(da - 1, a - da + 1); }

// The index of a field is the number in its column name in speclifo: t[7] is column t7. Fields not
// set here stay empty. The province is lower case on purpose, since the record must turn it into
// "RM".
IntestazioneTelematico intestazioneProva()
{
    IntestazioneTelematico t;
    t[4] = QStringLiteral("0");
    t[7] = QStringLiteral("01234567897");
    t[8] = QStringLiteral("01234567897");
    t[9] = QStringLiteral("Studio legale Rossi");
    t[10] = QStringLiteral("Roma");
    t[11] = QStringLiteral("rm");
    t[18] = QStringLiteral("2012");
    t[19] = QStringLiteral("0");
    t[20] = QStringLiteral("1");
    t[21] = QStringLiteral("1");
    t[24] = QStringLiteral("1");
    return t;
}

// The whole path runs in its order of use: the list, the header read from the database, the
// records, the file. The bytes checked are those read back from disk, so a change made by the
// writing itself would also show.
TEST_F(Elenco, FileTelematicoComeNelFileAtteso)
{
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Telematico));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto);
    // The same values as in intestazioneProva, but stored as a row, so that the reading of the
    // columns into the fields is tested too.
    ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.speclifo (dataagg, t4, t7, t8, t9, t10, t11, t18, t19, "
                                            "t20, t21, t24) VALUES ('1', '0', '01234567897', '01234567897', "
                                            "'Studio legale Rossi', 'Roma', 'rm', '2012', '0', '1', '1', '1')")));
    QString errore;
    const auto t = leggiIntestazioneTelematico(*odbzelnor, errore);
    ASSERT_TRUE(t) << errore.toStdString();
    QList<QByteArray> record;
    ASSERT_TRUE(recordTelematici(*e.righe, *t, record, errore)) << errore.toStdString();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Comunicazione"));
    ASSERT_TRUE(scriviFileTelematico(file, record, [] { return true; }, errore)) << errore.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/elencoclifo_comunicazione.txt"), QString::fromLatin1(scritto)));

    // Header, V1, V2, customer 1 (1, 12, 13, 14), supplier 1, customer 2, supplier 2, customer 3
    // (3, 4), supplier 4, supplier 6, trailer: Delta's invoice has no record.
    ASSERT_EQ(scritto.size(), 15 * LUNGHEZZA_RECORD);
    // The first byte of each record is its type. Collected in a string, the types check the order
    // and the kinds in one comparison, and the positions used below (3, 8 and 9) rest on it.
    QByteArray tipi;
    for (int i = 0; i < 15; ++i) {
        const QByteArray r = scritto.mid(i * LUNGHEZZA_RECORD, LUNGHEZZA_RECORD);
        // Each record fills 1,800 bytes and closes with "A", carriage return and line feed in its
        // last three columns. Columns are counted from 1, both ends included.
        EXPECT_EQ(campo(r, 1798, 1800), "A\r\n") << i;
        tipi += r.at(0);
    }
    // Customers and suppliers alternate by code: the four documents of customer 1 (2, 2, 4, 2),
    // then supplier 1 (2), customer 2 (1), supplier 2 (4), customer 3 (3, 5), and so on. The rows
    // of party totals in the printed lists have no record of their own.
    EXPECT_EQ(tipi, "021224221435229");
    const QByteArray testa = record.first(), coda = record.last();
    EXPECT_EQ(campo(testa, 1, 8), "0ART2147");
    EXPECT_EQ(campo(testa, 10, 26), QByteArray(17, ' '));
    EXPECT_EQ(campo(testa, 60, 119), QByteArray("STUDIO LEGALE ROSSI").leftJustified(60));
    EXPECT_EQ(campo(testa, 160, 161), "RM");
    EXPECT_EQ(campo(testa, 262, 269), "00010001");
    // The trailer repeats the header in every column but the first, so a change to the header's
    // layout must reach both.
    EXPECT_EQ(campo(coda, 2, 1800), campo(testa, 2, 1800));
    EXPECT_EQ(coda.at(0), '9');
    // Invoice 1 of Alfa: VAT number, taxable 1,000, tax 220, a sale, mode 2.
    const QByteArray r2 = record[3];
    EXPECT_EQ(campo(r2, 2, 12), piva1.toLatin1());
    EXPECT_EQ(campo(r2, 13, 20), "10012012");
    EXPECT_EQ(campo(r2, 36, 36), "2");
    // Amounts are whole euros in nine columns, filled with zeros on the left and with no decimal
    // separator.
    EXPECT_EQ(campo(r2, 37, 45), "000001000");
    EXPECT_EQ(campo(r2, 46, 54), "000000220");
    EXPECT_EQ(campo(r2, 55, 55), "1");
    // Rossi's invoice of 1,234.50: the whole total, halves upward.
    const QByteArray r1 = record[8];
    EXPECT_EQ(r1.at(0), '1');
    EXPECT_EQ(campo(r1, 2, 17), cfRossi.toLatin1());
    EXPECT_EQ(campo(r1, 27, 35), "000001235");
    // The supplier's credit note: VAT number, no fiscal code, "C", the corrected invoice's date.
    const QByteArray r4 = record[9];
    EXPECT_EQ(r4.at(0), '4');
    EXPECT_EQ(campo(r4, 2, 12), pivaF2.toLatin1());
    EXPECT_EQ(campo(r4, 13, 28), QByteArray(16, ' '));
    EXPECT_EQ(campo(r4, 70, 77), "31122011");
    // The letter of the supplier's note, "C" in the list, is written twice side by side; the
    // customer's note in the next test has "DD" in its own columns.
    EXPECT_EQ(campo(r4, 93, 94), "CC");
}

// The two days hold one invoice and one credit note of the foreign customer, so four records come
// out: header, 3, 5, trailer. The header is left wholly empty, which is accepted: an empty field
// becomes blanks, not an error.
TEST_F(Elenco, NomeConAcapoTabulazioneEAccentiEIndirizzoLungo)
{
    const auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Telematico, g(3, 2), g(3, 3)));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto);
    QList<QByteArray> record;
    QString errore;
    ASSERT_TRUE(recordTelematici(*e.righe, IntestazioneTelematico{}, record, errore)) << errore.toStdString();
    ASSERT_EQ(record.size(), 4);
    for (const QByteArray &r : record) {
        EXPECT_EQ(r.size(), LUNGHEZZA_RECORD);
        // The first line feed must be the final byte. A line break let through from a name would
        // split the record in two for whoever reads the file by lines.
        EXPECT_EQ(r.indexOf('\n'), LUNGHEZZA_RECORD - 1);
        EXPECT_EQ(r.indexOf('\t'), -1);
    }
    const QByteArray r3 = record[1], r5 = record[2];
    ASSERT_EQ(r3.at(0), '3');
    // The line break and the tab are blanks, the accents gone, the name at its place.
    EXPECT_EQ(campo(r3, 99, 158), QByteArray("MULLER GARTEN GMBH & CO'").leftJustified(60));
    EXPECT_EQ(campo(r3, 159, 198), QByteArray("BERLIN").leftJustified(40));
    EXPECT_EQ(campo(r3, 199, 201), "GER");
    EXPECT_EQ(campo(r3, 46, 53), QByteArray(8, ' '));  // no date of birth
    EXPECT_EQ(campo(r3, 96, 98), "   ");
    // The street longer than its field is cut at 40: the date follows in its place.
    EXPECT_EQ(campo(r3, 202, 241), "FRIEDRICHSTRASSE DER VEREINIGTEN GARTNER");
    EXPECT_EQ(campo(r3, 242, 249), "02032012");
    // The document number is text: it starts at the left and is filled with blanks, unlike the
    // amount after it, which is filled with zeros.
    EXPECT_EQ(campo(r3, 250, 264), QByteArray("3").leftJustified(15));
    EXPECT_EQ(campo(r3, 266, 274), "000000500");
    EXPECT_EQ(r5.at(0), '5');
    EXPECT_EQ(campo(r5, 199, 201), "GER");
    EXPECT_EQ(campo(r5, 306, 307), "DD");
}

// The party is changed in the computed rows, not in the registry, so the records are built from
// the list alone and the database keeps its data.
TEST_F(Elenco, PersonaFisicaEsteraEIndirizzoBreve)
{
    auto e = calcolaElencoClientiFornitori(*odbzelnor, richiesta(FormaElenco::Telematico, g(3, 2), g(3, 3)));
    ASSERT_EQ(e.esito, EsitoElenco::Pronto);
    Risultato &r = *e.righe;
    // The foreign customer as a natural person with a short street.
    for (int i : {0, 1}) {
        // An empty name is what makes the party a natural person here: the surname then goes to
        // columns 2-25, and the name's 60 columns stay blank. Both rows are changed, since the
        // invoice and the note are built separately.
        ASSERT_TRUE(r.sostituisci(i, r.indiceColonna(QStringLiteral("denominazione")), QString()));
        ASSERT_TRUE(r.sostituisci(i, r.indiceColonna(QStringLiteral("cognome")), QStringLiteral("Dupont")));
        ASSERT_TRUE(r.sostituisci(i, r.indiceColonna(QStringLiteral("nazione")), QStringLiteral("Francia")));
        ASSERT_TRUE(r.sostituisci(i, r.indiceColonna(QStringLiteral("indirizzo")), QStringLiteral("Rue de la Paix")));
        ASSERT_TRUE(r.sostituisci(i, r.indiceColonna(QStringLiteral("nr_civico")), QStringLiteral("12")));
    }
    QList<QByteArray> record;
    QString errore;
    ASSERT_TRUE(recordTelematici(r, IntestazioneTelematico{}, record, errore)) << errore.toStdString();
    ASSERT_EQ(record.size(), 4);
    const QByteArray r3 = record[1], r5 = record[2];
    EXPECT_EQ(campo(r3, 2, 25), QByteArray("DUPONT").leftJustified(24));
    // Without a name, the state of domicile is the nation's; that of the seat only on a note.
    EXPECT_EQ(campo(r3, 96, 98), "FRA");
    EXPECT_EQ(campo(r3, 99, 158), QByteArray(60, ' '));
    EXPECT_EQ(campo(r3, 199, 201), "   ");
    EXPECT_EQ(campo(r5, 96, 98), "FRA");
    EXPECT_EQ(campo(r5, 199, 201), "FRA");
    // The street's 14 characters, then the house number, then blanks.
    EXPECT_EQ(campo(r3, 202, 215), "RUE DE LA PAIX");
    // The house number follows the street with no blank between them, inside the same 40 columns:
    // 14 + 2 characters, then 24 blanks.
    EXPECT_EQ(campo(r3, 216, 217), "12");
    EXPECT_EQ(campo(r3, 218, 241), QByteArray(24, ' '));
    EXPECT_EQ(campo(r5, 202, 217), "RUE DE LA PAIX12");
}

// The width is exact: the expected text must be that many bytes long, whether it was cut or
// filled.
struct CasoTesto {
    const char *descrizione, *valore;
    int larghezza;
    bool maiuscolo;
    const char *atteso;
};

TEST(CampiTelematico, Testo)
{
    // A line break or tab leaves one blank for each character, so "\r\n" gives two, while other
    // control characters vanish. An accented vowel at the end of a word takes an apostrophe, but
    // one inside a word or an initial letter with a mark just loses it. What has no equivalent
    // becomes one blank, even when it takes two UTF-16 units, as the emoji does.
    const CasoTesto casi[] = {
        {"vuoto", "", 3, false, "   "},
        {"tagliato", "abcdef", 4, false, "abcd"},
        {"maiuscolo", "Roma", 6, true, "ROMA  "},
        {"acapo e tabulazione", "a\r\nb\tc", 6, false, "a  b c"},
        {"altri caratteri di controllo", "a\x01\x7f" "b", 3, false, "ab "},
        {"vocali accentate", "perché più è", 16, true, "PERCHE' PIU' E' "},
        {"lettere con segni", "Ñandú Çà", 10, false, "Nandu' Ca'"},
        {"fuori dall'alfabeto", "€ 5", 4, false, "  5 "},
        {"apostrofo tipografico", "L’Aquila", 9, true, "L'AQUILA "},
        {"fuori dal piano di base", "a😀b", 4, false, "a b "},
    };
    for (const CasoTesto &c : casi)
        EXPECT_EQ(campoTesto(QString::fromUtf8(c.valore), c.larghezza, c.maiuscolo), QByteArray(c.atteso)) << c.descrizione;
}

// Numbers are refused where texts are cut, because a shortened number would be a different one. An
// empty number is the exception: it gives blanks, not zeros.
TEST(CampiTelematico, NumeriEImporti)
{
    QByteArray c;
    ASSERT_TRUE(campoNumero(QString(), 17, c));
    EXPECT_EQ(c, QByteArray(17, ' '));
    ASSERT_TRUE(campoNumero(QStringLiteral("12"), 17, c));
    EXPECT_EQ(c, QByteArray(15, '0') + "12");
    ASSERT_TRUE(campoNumero(QStringLiteral("12345678901234567"), 17, c));
    EXPECT_EQ(c, "12345678901234567");
    // Trailing blanks are dropped before the digits are counted, so "1   " is the number 1 and not
    // an invalid text.
    ASSERT_TRUE(campoNumero(QStringLiteral("1   "), 4, c));
    EXPECT_EQ(c, "0001");
    EXPECT_FALSE(campoNumero(QStringLiteral("12a"), 6, c));
    EXPECT_FALSE(campoNumero(QStringLiteral("123456"), 5, c));
    ASSERT_TRUE(campoImporto(1234.5, c));
    EXPECT_EQ(c, "000001235");
    ASSERT_TRUE(campoImporto(1234.49, c));
    EXPECT_EQ(c, "000001234");
    // The sign is lost: -220 is written as 220, since the columns hold digits only and the type of
    // the record tells a note from an invoice.
    ASSERT_TRUE(campoImporto(-220, c));
    EXPECT_EQ(c, "000000220");
    // The limit applies after rounding: 999,999,999.4 rounds down and fits in nine digits, while
    // 999,999,999.5 rounds up to a ten-digit number and is refused.
    ASSERT_TRUE(campoImporto(999999999.4, c));
    EXPECT_EQ(c, "999999999");
    EXPECT_FALSE(campoImporto(999999999.5, c));
    EXPECT_FALSE(campoImporto(1e15, c));

    // A header number that is not a number stops the file.
    IntestazioneTelematico t = intestazioneProva();
    // The value holds no "23", so finding it in the message proves that the message names the
    // field.
    t[23] = QStringLiteral("C12");
    QByteArray r;
    QString errore;
    EXPECT_FALSE(recordTesta(t, '0', r, errore));
    EXPECT_TRUE(errore.contains(QLatin1String("23"))) << errore.toStdString();
}

// Each test starts from a folder with one file of known content and two well-formed records,
// header and trailer. What must hold after every attempt is visible from outside: the content of
// the file and the number of files in the folder.
class ScritturaFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("Comunicazione"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("il file di prima\r\n");
        f.close();
        QString errore;
        QByteArray testa, coda;
        ASSERT_TRUE(recordTesta(intestazioneProva(), '0', testa, errore));
        ASSERT_TRUE(recordTesta(intestazioneProva(), '9', coda, errore));
        record = {testa, coda};
    }
    QByteArray contenuto() const
    {
        QFile f(file);
        // A text that cannot be the expected content tells an unreadable file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(illeggibile)");
    }
    // Hidden files are counted as well, so that a temporary file with a leading dot, left behind
    // by a write, is noticed.
    int fileNellaCartella() const { return int(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size()); }

    QTemporaryDir dir;
    QString file;
    QList<QByteArray> record;
};

TEST_F(ScritturaFile, SostituisceIlFileEsistente)
{
    QString errore;
    ASSERT_TRUE(scriviFileTelematico(file, record, [] { return true; }, errore)) << errore.toStdString();
    // The second write meets a file made by the first. The content must be that of one write, so
    // nothing is appended.
    ASSERT_TRUE(scriviFileTelematico(file, record, [] { return true; }, errore));
    EXPECT_EQ(contenuto(), record[0] + record[1]);
    EXPECT_EQ(fileNellaCartella(), 1);
}

TEST_F(ScritturaFile, SenzaConfermaNonTocca)
{
    QString errore;
    bool annullato = false;
    bool chiesto = false;
    // The function passed in records that it was called and answers no in one expression: the
    // assignment yields true, and the negation turns it into false.
    EXPECT_FALSE(scriviFileTelematico(
        file, record, [&] { return !(chiesto = true); }, errore, &annullato));
    EXPECT_TRUE(chiesto);
    // The return value is false for a refusal as for a failure; this flag is what tells the two
    // apart.
    EXPECT_TRUE(annullato);
    EXPECT_EQ(contenuto(), "il file di prima\r\n");
    EXPECT_EQ(fileNellaCartella(), 1);
}

TEST_F(ScritturaFile, UnRecordSbagliatoNonScriveNulla)
{
    QList<QByteArray> sbagliati = record;
    // The record has the right length but ends in blanks instead of "A" and the line end, so a
    // check of length alone would accept it. At index 1 it is the second record, and the message
    // counts from 1.
    sbagliati.insert(1, QByteArray("2") + QByteArray(LUNGHEZZA_RECORD - 1, ' '));
    QString errore;
    bool chiesto = false;
    EXPECT_FALSE(scriviFileTelematico(file, sbagliati, [&] { return chiesto = true; }, errore));
    // Records are checked before the question is put: the user is not asked to confirm a file that
    // cannot be written.
    EXPECT_FALSE(chiesto);
    EXPECT_TRUE(errore.contains(QLatin1String("record n. 2"))) << errore.toStdString();
    EXPECT_EQ(contenuto(), "il file di prima\r\n");
}

TEST_F(ScritturaFile, UnGuastoDuranteLaScritturaLasciaIlFileDiPrima)
{
    // The process may not write files longer than one record: the second record fails. On a
    // disk with room the system's reason is given; on a full one (as the disk tells it) the
    // message says the disk is full.
    QList<QByteArray> molti;
    // Forty records are 72,000 bytes, against a limit of 1,900 and, in the second case, a declared
    // free space of 4,096.
    for (int i = 0; i < 40; ++i)
        molti << record[0];
    struct Caso {
        const char *descrizione;
        qint64 libero;  // -1: the disk as it is
        bool pieno;
    };
    // A copy is kept because the function in use can be replaced for the whole process; without
    // restoring it, later writes would be told that the disk is full.
    const auto veroLibero = spazioLiberoDisco();
    for (const Caso &c : {Caso{"disco con spazio", -1, false}, Caso{"disco pieno", 4096, true}}) {
        SCOPED_TRACE(c.descrizione);
        if (c.libero >= 0)
            spazioLiberoDisco() = [&c](const QString &) { return c.libero; };
        struct rlimit prima {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // that the code can report, so it must be set before the limit is lowered.
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = prima;
        // Only the soft limit is lowered. The hard one stays as it was, because a process without
        // privileges could not raise it again afterwards.
        limite.rlim_cur = LUNGHEZZA_RECORD + 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        QString errore;
        bool chiesto = false;
        const bool scritto = scriviFileTelematico(file, molti, [&] { return chiesto = true; }, errore);
        // The limit, the signal and the disk function are restored before any check on the
        // outcome. The limit holds for every file the process writes, so an early return in
        // between would make unrelated writes fail.
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        spazioLiberoDisco() = veroLibero;
        EXPECT_FALSE(scritto);
        // The question comes after the new content has been written in full. A failure during the
        // writing is therefore reported without asking, and the old file is replaced only at the
        // end.
        EXPECT_FALSE(chiesto);
        EXPECT_FALSE(errore.isEmpty());
        EXPECT_EQ(errore.contains(msg(QStringLiteral("msg_discopieno"))), c.pieno) << errore.toStdString();
        EXPECT_EQ(contenuto(), "il file di prima\r\n");
        // The partly written file must be gone as well, or each failed attempt would leave one
        // more file beside the old one.
        EXPECT_EQ(fileNellaCartella(), 1);
    }
}

} // namespace
