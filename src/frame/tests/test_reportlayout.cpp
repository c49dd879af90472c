// The layout format, its parser and the expression sandbox of the report writer.
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/espressionireport.h"
#include "frame/report/sorgenterighe.h"
#include "frame/report/formatoreport.h"
#include "frame/report/impaginatore.h"
#include "frame/report/layoutreport.h"
#include "frame/tests/report_comune.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QSet>
#include <gtest/gtest.h>
#include <ostream>

using namespace tavrin;

namespace {

// Wraps the given elements in the smallest layout that loads: the user declaration, which is
// mandatory, and a detail band of height 5. Several elements may be passed at once, separated by
// commas.
QByteArray conDettaglio(const char *elemento)
{
    return QByteArray(R"({"user": "Prova,K", "dettaglio": {"altezza": 5, "elementi": [)") + elemento + "]}}";
}

// One faulty layout. The field atteso is a part of the message, not the whole of it, so the parser
// may put the file or other context around it.
struct CasoGuasto {
    const char *descrizione;
    QByteArray testo;
    const char *atteso;
};
// The test framework finds this by the argument's type and calls it to show a failing case;
// without it the structure would be printed as raw bytes. It has to stay in the namespace of
// CasoGuasto.
void PrintTo(const CasoGuasto &c, std::ostream *os) { *os << c.descrizione; }

class LayoutGuasti : public ::testing::TestWithParam<CasoGuasto> {};

TEST_P(LayoutGuasti, NamesTheElementAndTheFault)
{
    QTemporaryDir dir;
    const QString file = test::scriviFile(dir.path(), QStringLiteral("ROTTO.json"), GetParam().testo);
    LayoutReport layout;
    QString errore;
    // Loading reports a fault through its result and errore together, so both are checked.
    EXPECT_FALSE(caricaLayout(file, layout, errore));
    EXPECT_TRUE(errore.contains(QString::fromUtf8(GetParam().atteso))) << qPrintable(errore);
}

// Each case holds one fault. An element is called by its name when it has one and otherwise by its
// position counted from 1, so the unnamed circle is "elemento 2". The element outside the band
// starts at 2 and is 5 high, so it ends at 7 in a band of 5. The closing lambda turns the
// description into the test's name, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Casi, LayoutGuasti,
    ::testing::Values(
        CasoGuasto{"not json", "{ \"user\": ", "non è JSON valido"},
        CasoGuasto{"no declaration", "{}", "manca \"user\""},
        CasoGuasto{"misspelt band", R"({"user": "a", "dettagli": {}})", "chiave sconosciuta \"dettagli\""},
        CasoGuasto{"field without expression",
                   conDettaglio(R"({"tipo": "campo", "nome": "importo", "x": 0, "y": 0, "larghezza": 10, "altezza": 5})"),
                   "dettaglio, elemento \"importo\": manca \"espressione\""},
        CasoGuasto{"unnamed element is numbered",
                   conDettaglio(R"({"tipo": "testo", "x": 0, "y": 0, "larghezza": 10, "altezza": 5},
                                  {"tipo": "cerchio", "x": 0, "y": 0, "larghezza": 10, "altezza": 5})"),
                   "dettaglio, elemento 2: tipo \"cerchio\" sconosciuto"},
        CasoGuasto{"outside the band",
                   conDettaglio(R"({"tipo": "testo", "nome": "alto", "x": 0, "y": 2, "larghezza": 10, "altezza": 5})"),
                   "elemento \"alto\": esce dalla banda"},
        CasoGuasto{"unknown picture",
                   conDettaglio(R"({"tipo": "campo", "nome": "c", "espressione": "1", "formato": "valuta",
                                   "x": 0, "y": 0, "larghezza": 10, "altezza": 5})"),
                   "formato \"valuta\" sconosciuto"},
        CasoGuasto{"picture outside the folders",
                   conDettaglio(R"({"tipo": "immagine", "nome": "logo", "file": "../../etc/logo.png",
                                   "x": 0, "y": 0, "larghezza": 10, "altezza": 5})"),
                   "elemento \"logo\": il file \"../../etc/logo.png\" deve essere un nome senza cartella"},
        CasoGuasto{"wrong kind", R"({"user": "a", "dettaglio": {"altezza": "5"}})",
                   "dettaglio: \"altezza\" deve essere un numero"},
        CasoGuasto{"group without expression", R"({"user": "a", "gruppi": [{"nome": "conto"}]})",
                   "gruppo 1: manca \"espressione\""},
        CasoGuasto{"band taller than the page", R"({"user": "a", "dettaglio": {"altezza": 400}})",
                   "dettaglio: è più alta dell'area stampabile"}),
    [](const auto &parametro) { return test::nomeCaso(parametro.param.descrizione); });

TEST(ReportLayout, SampleLayoutReads)
{
    LayoutReport layout;
    QString errore;
    // This is fatal because the checks below index into lists that stay empty when loading fails.
    ASSERT_TRUE(caricaLayout(cartellaShare() + QStringLiteral("/reports/ELENCOMOV.json"), layout, errore))
        << qPrintable(errore);
    EXPECT_EQ(layout.nome, QStringLiteral("ELENCOMOV"));
    EXPECT_EQ(layout.gruppi.size(), 2);
    EXPECT_EQ(layout.totali.size(), 1);
    EXPECT_TRUE(layout.titolo.presente && layout.riepilogo.presente && layout.piedePagina.presente);
    EXPECT_DOUBLE_EQ(layout.areaStampabile().width(), 190.0);
    EXPECT_EQ(layout.titolo.elementi.at(0).tipo, TipoElemento::Immagine);
    EXPECT_TRUE(layout.titolo.elementi.at(0).immagine.endsWith(QStringLiteral("logo.png")));
    EXPECT_DOUBLE_EQ(layout.dettaglio.elementi.at(0).carattere.punti, 8.0);  // inherited
    EXPECT_TRUE(layout.titolo.elementi.at(1).carattere.grassetto);
}

TEST(ReportLayout, DeclarationSplitAtEveryCommaIntoFiveValues)
{
    // An empty declaration gives an empty list; the others give five values. Missing ones are
    // filled with empty texts, those past the fifth are dropped, and two commas in a row leave an
    // empty value between them. Blanks around a value are kept as written.
    struct {
        QString user;
        QStringList attesi;
    } casi[] = {
        {QString(), {}},
        {QStringLiteral("Titolo,CHIAVE,tag"), {"Titolo", "CHIAVE", "tag", "", ""}},
        {QStringLiteral("a,b,c,d,e,f,g"), {"a", "b", "c", "d", "e"}},
        {QStringLiteral(" Bilancio , sintetico,,x"), {" Bilancio ", " sintetico", "", "x", ""}},
        {QStringLiteral("solo"), {"solo", "", "", "", ""}},
    };
    for (const auto &c : casi)
        EXPECT_EQ(valoriDichiarazione(c.user), c.attesi) << qPrintable(c.user);
}

TEST(ReportFormato, AmountsDatesAndPictures)
{
    EXPECT_EQ(formatoLire(1234567), QStringLiteral("1.234.567"));
    // Halves round away from zero, so -1500.5 becomes -1501 and not -1500.
    EXPECT_EQ(formatoLire(-1500.5), QStringLiteral("-1.501"));
    EXPECT_EQ(formatoEuro(1234.56), QStringLiteral("1.234,56"));
    // The sign has to survive an integer part of zero.
    EXPECT_EQ(formatoEuro(-0.05), QStringLiteral("-0,05"));
    // In binary 1.005 is slightly less than it looks, so rounding the stored value plainly to two
    // decimals would give 1,00. The formatter must still print 1,01.
    EXPECT_EQ(formatoEuro(1.005), QStringLiteral("1,01"));
    EXPECT_EQ(formatoEuro(0), QStringLiteral("0,00"));
    // Rounding up carries through all the digits and brings in a second thousands separator, so
    // grouping has to follow rounding.
    EXPECT_EQ(formatoEuro(999999.995), QStringLiteral("1.000.000,00"));
    // The second argument is the currency: 1 prints as lire, without decimals, and 2 as euro, with
    // two.
    EXPECT_EQ(formatoImporto(1234.5, 1), QStringLiteral("1.235"));
    EXPECT_EQ(formatoImporto(1234.5, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(formatoDataReport(QStringLiteral("2012-03-01")), QStringLiteral("01-03-2012"));
    EXPECT_EQ(formatoDataReport(QDate(2012, 3, 8)), QStringLiteral("08-03-2012"));
    EXPECT_EQ(formatoDataReport(QString()), QString());
    // A date text read by hand or by the general parser gives the same.
    const struct {
        // A year-first text needs two-digit month and day, so 2012-3-01 gives nothing, while
        // day-first 1-3-2012 is read and padded. Surrounding blanks are ignored. Days that do not
        // exist, year zero, a time after the date and other separators give an empty text, not an
        // error.
        const char *testo, *atteso;
    } date[] = {{"2012-12-31", "31-12-2012"}, {"2012-02-29", "29-02-2012"}, {"2011-02-29", ""},
                {"2012-13-01", ""},           {"0000-01-01", ""},           {"0999-01-05", "05-01-0999"},
                {" 2012-03-01 ", "01-03-2012"}, {"1-3-2012", "01-03-2012"}, {"2012-03-01 10:00", ""}, {"2012-3-01", ""},
                {"2012/03/01", ""},           {"abcd-ef-gh", ""}};
    for (const auto &d : date)
        EXPECT_EQ(formatoDataReport(QString::fromLatin1(d.testo)), QString::fromLatin1(d.atteso)) << d.testo;
    EXPECT_EQ(applicaFormato(12.0, QString(), 2, false), QStringLiteral("12"));
    // With the last argument set, a zero prints as an empty text instead of 0,00.
    EXPECT_EQ(applicaFormato(0.0, QStringLiteral("euro"), 2, true), QString());
    EXPECT_EQ(applicaFormato(QStringLiteral("abc"), QStringLiteral("maiuscolo"), 2, false), QStringLiteral("ABC"));
    // The number after the colon is the count of decimals; without it, as in the next check, there
    // are none.
    EXPECT_EQ(applicaFormato(1234.567, QStringLiteral("numero:1"), 2, false), QStringLiteral("1.234,6"));
    EXPECT_EQ(applicaFormato(1234567.0, QStringLiteral("numero"), 2, false), QStringLiteral("1.234.567"));
}

// Runs single expressions against one set of parameters. The environment sets a title, lire as the
// currency and a start date but no end date, and the expected texts in the tests below depend on
// these.
class Sandbox : public ::testing::Test {
protected:
    // Called from the initializer of espr while the fixture is still being built, so it must not
    // rely on members initialized later.
    QVariantMap parametri()
    {
        reportenv env(QStringLiteral("/nonesiste"));
        env.titoloreport = QStringLiteral("Bilancio");
        env.valutacur = 1;
        env.data_da = QDate(2012, 1, 1);
        return env.parametri();
    }
    // Returns the result as text or, on failure, the error message. A test that leaves out ok
    // still fails with a readable mismatch, because the message then stands where the value was
    // expected.
    QString valuta(const QString &espressione, bool *ok = nullptr)
    {
        QString errore;
        const int h = espr.compila(espressione, errore);
        // A negative handle means the text did not compile. It is caught here, so a syntax error
        // and a failure while running reach the tests in the same way.
        if (h < 0) {
            if (ok)
                *ok = false;
            return errore;
        }
        QJSValue v;
        const bool riuscito = espr.valuta(h, v, errore);
        if (ok)
            *ok = riuscito;
        return riuscito ? v.toString() : errore;
    }
    // The two texts are what stampatoil() gives back: the first for a plain call, the second when
    // it is called with true.
    EspressioniReport espr{parametri(), QStringLiteral("Tavrin - Ditta - Stampato il 02-03-2012"),
                           QStringLiteral("Stampato il 02-03-2012")};
};

TEST_F(Sandbox, SeesOnlyTheRowTheParametersAndTheHelpers)
{
    // The names the language itself defines. They are subtracted from what the sandbox shows, so
    // what remains is what the report engine added.
    static const QSet<QString> standard{
        "Object", "String", "Symbol", "Number", "Boolean", "Array", "Function", "Date", "RegExp", "Error",
        "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError", "ArrayBuffer",
        "DataView", "WeakSet", "Set", "WeakMap", "Map", "Int8Array", "Uint8Array", "Int16Array", "Uint16Array",
        "Int32Array", "Uint32Array", "Uint8ClampedArray", "Float32Array", "Float64Array", "Math", "JSON",
        "Reflect", "Proxy", "undefined", "NaN", "Infinity", "eval", "parseInt", "parseFloat", "isNaN",
        "isFinite", "decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent", "escape", "unescape"};
    // getOwnPropertyNames also lists properties that are not enumerable, which a for-in loop would
    // pass over.
    const QStringList nomi = valuta(QStringLiteral("Object.getOwnPropertyNames(this).join(',')")).split(',');
    QSet<QString> propri;
    for (const QString &n : nomi)
        if (!standard.contains(n))
            propri.insert(n);
    // The sets must be equal, so a name that slips in fails the test just as a lost one does. A
    // new helper has to be added to this list on purpose.
    EXPECT_EQ(propri, (QSet<QString>{"row", "oreportenv", "pagina", "totale", "gruppo", "lire", "euro", "importo",
                                     "data", "numero", "periodo"}));
}

TEST(ReportPeriodo, FromTheTwoDatesOfTheParameters)
{
    // Both dates, the end alone and neither; the start alone is covered by the Sandbox fixture,
    // whose environment has no end date.
    const struct {
        QDate da, a;
        const char *atteso;
    } casi[] = {{QDate(2012, 1, 1), QDate(2012, 12, 31), "Periodo dal 01-01-2012 al 31-12-2012"},
                {QDate(), QDate(2012, 6, 30), "Fino al 30-06-2012"},
                {QDate(), QDate(), ""}};
    for (const auto &c : casi) {
        // A new environment for each case, because the parameters are handed to the expressions
        // when these are built.
        reportenv env(QStringLiteral("/nonesiste"));
        env.data_da = c.da;
        env.data_a = c.a;
        EspressioniReport espr{env.parametri(), QString(), QString()};
        QString errore;
        QJSValue v;
        ASSERT_TRUE(espr.valuta(espr.compila(QStringLiteral("periodo()"), errore), v, errore)) << qPrintable(errore);
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.atteso));
    }
}

TEST_F(Sandbox, RefusesToReachAnythingElse)
{
    // typeof on a name that does not exist gives "undefined" instead of throwing, so the
    // expression runs to its end and the answer can be compared.
    for (const char *nome : {"require", "Qt", "console", "print", "XMLHttpRequest", "URL", "gc", "process",
                             "Promise", "QObject", "importScripts"})
        EXPECT_EQ(valuta(QStringLiteral("typeof ") + QLatin1String(nome)), QStringLiteral("undefined")) << nome;
    // Starts as true so that the check below proves the call set it to false. import() is syntax
    // and not a name, so typeof cannot probe it; running it has to fail.
    bool ok = true;
    valuta(QStringLiteral("import('/etc/passwd')"), &ok);
    EXPECT_FALSE(ok);
    // The helpers are plain functions: no object behind them is reachable.
    EXPECT_EQ(valuta(QStringLiteral("Object.getOwnPropertyNames(lire).indexOf('lire')")), QStringLiteral("-1"));
    // The parameters are read-only.
    EXPECT_EQ(valuta(QStringLiteral("(function() { oreportenv.titoloreport = 'x'; delete oreportenv.descr;"
                                    " return oreportenv.titoloreport + typeof oreportenv.descr; })()")),
              QStringLiteral("Bilanciostring"));
}

TEST_F(Sandbox, ParametersAndHelpers)
{
    EXPECT_EQ(valuta(QStringLiteral("oreportenv.titoloreport")), QStringLiteral("Bilancio"));
    // Dates reach the expressions as year-first text, not as date objects, and a date that is not
    // set as an empty text. The helper data() turns that text into the printed form.
    EXPECT_EQ(valuta(QStringLiteral("oreportenv.data_da")), QStringLiteral("2012-01-01"));
    EXPECT_EQ(valuta(QStringLiteral("oreportenv.data_a")), QString());
    EXPECT_EQ(valuta(QStringLiteral("periodo()")), QStringLiteral("Dal 01-01-2012"));
    EXPECT_EQ(valuta(QStringLiteral("oreportenv.param_sceglistampante")), QStringLiteral("true"));
    EXPECT_EQ(valuta(QStringLiteral("oreportenv.stampatoil()")), QStringLiteral("Tavrin - Ditta - Stampato il 02-03-2012"));
    EXPECT_EQ(valuta(QStringLiteral("oreportenv.stampatoil(true)")), QStringLiteral("Stampato il 02-03-2012"));
    EXPECT_EQ(valuta(QStringLiteral("lire(1234567)")), QStringLiteral("1.234.567"));
    EXPECT_EQ(valuta(QStringLiteral("euro(1234.56)")), QStringLiteral("1.234,56"));
    EXPECT_EQ(valuta(QStringLiteral("importo(1234.56)")), QStringLiteral("1.235"));  // valutacur 1: lire
    EXPECT_EQ(valuta(QStringLiteral("data(oreportenv.data_da)")), QStringLiteral("01-01-2012"));
    EXPECT_EQ(valuta(QStringLiteral("numero(1234.5, 1)")), QStringLiteral("1.234,5"));
}

// The row's columns and the running totals reach the expressions under their own names, whatever
// characters these hold; a total named "righe" takes the place of the count.
TEST_F(Sandbox, RowAndTotalsByTheirNames)
{
    // The third name looks like the end of a string followed by an assignment to x. Were it pasted
    // unescaped into a script, it would run; the typeof x check further down shows that no such
    // variable came into being.
    Risultato r(QStringLiteral("prova"), {{QStringLiteral("datareg"), TipoColonna::Data},
                                          {QStringLiteral("a\"b"), TipoColonna::Testo},
                                          {QStringLiteral("c\\d'); x = ('"), TipoColonna::Numero},
                                          {QStringLiteral("n"), TipoColonna::Intero}});
    r.impostaModificabile(true);
    r.aggiungi({QDate(2012, 3, 8), QStringLiteral("uno"), 1.5, 7});
    r.aggiungi({QDate(), QStringLiteral("due"), -2.25, 0});
    r.aggiungi({QDate(999, 1, 5), QString(), 0.0, -3});
    const SorgenteRighe righe(r);
    // A missing date or text arrives as an empty string, the year 999 is padded to four digits,
    // and n stays a number even when it is 0.
    const char *attese[] = {"2012-03-08|uno|1.5|7|number", "|due|-2.25|0|number", "0999-01-05||0|-3|number"};
    for (int i = 0; i < 3; ++i) {
        // The row must be set before each evaluation, since the expressions read whichever row was
        // set last.
        espr.impostaRiga(righe, i);
        EXPECT_EQ(valuta(QStringLiteral("[row.datareg, row['a\"b'], row[\"c\\\\d'); x = ('\"], row.n, typeof row.n].join('|')")),
                  QString::fromLatin1(attese[i]));
    }
    // An expression that puts something else in `row` gets the row back with the next one.
    valuta(QStringLiteral("row = 5"));
    // Setting a row restores the binding itself, not just the values: after `row = 5`, row.n would
    // otherwise be undefined.
    espr.impostaRiga(righe, 0);
    EXPECT_EQ(valuta(QStringLiteral("row.n")), QStringLiteral("7"));
    EXPECT_EQ(valuta(QStringLiteral("typeof x")), QStringLiteral("undefined"));

    // The names are given once and fix the layout of the flat list that follows: the overall block
    // first, then one block for each group in this order.
    espr.nomiTotali({QStringLiteral("dare"), QStringLiteral("a\"b")}, {QStringLiteral("conto"), QStringLiteral("me\\se")});
    // Each block is a row count followed by the totals in their order, so two totals make blocks
    // of three: 3, 10.5, -1 overall, 2, 4.25, 0.5 for conto and 1, 0.75, 0.125 for the last group.
    // A list in another order would give wrong figures without an error.
    espr.impostaTotali({3, 10.5, -1, 2, 4.25, 0.5, 1, 0.75, 0.125});
    EXPECT_EQ(valuta(QStringLiteral("[totale.righe, totale.dare, totale['a\"b'], gruppo.conto.righe, gruppo.conto.dare,"
                                    " gruppo['me\\\\se'].righe, gruppo['me\\\\se']['a\"b']].join('|')")),
              QStringLiteral("3|10.5|-1|2|4.25|1|0.125"));
    // Naming the totals again replaces the earlier names. Blocks now hold two values, the count
    // still first: in 3, 99 the count 3 is hidden by the total called righe, and 99 is read.
    espr.nomiTotali({QStringLiteral("righe")}, {QStringLiteral("conto")});
    espr.impostaTotali({3, 99, 2, 98});
    EXPECT_EQ(valuta(QStringLiteral("totale.righe + '|' + gruppo.conto.righe")), QStringLiteral("99|98"));
}

TEST_F(Sandbox, ThrowingAndRunawayExpressionsFail)
{
    bool ok = true;
    EXPECT_TRUE(valuta(QStringLiteral("nonesiste.campo"), &ok).contains(QStringLiteral("ReferenceError")));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(valuta(QStringLiteral("1 +"), &ok).contains(QStringLiteral("SyntaxError")));
    EXPECT_FALSE(ok);
    // Lowered so that the endless loop below is cut off soon. The limit stays in force for the
    // later evaluation too, which must still succeed.
    espr.impostaLimite(100);
    EXPECT_TRUE(valuta(QStringLiteral("(function() { while (true) {} })()"), &ok).contains(QStringLiteral("interrotta")));
    EXPECT_FALSE(ok);
    // The engine works again after an interruption.
    EXPECT_EQ(valuta(QStringLiteral("1 + 1"), &ok), QStringLiteral("2"));
    EXPECT_TRUE(ok);
}

} // namespace

// What the writer reads from an expression's text: only what surely reads, and only through the
// sandbox's names, is harmless; in doubt it is not.
TEST(ReportAnalisi, WhatAnExpressionCanTouch)
{
    // The field campo is filled for a bare row.NAME, blanks around it allowed, and stays empty
    // once there is even a parenthesis. Parameters and periodo() count as constant, while pagina
    // and Math.random() are harmless but not constant. A slash is refused even in a division,
    // because it may open a regular expression whose quotes would mislead the search for strings.
    // The backslash in `?\?=` keeps C++ from reading a trigraph.
    const struct {
        const char *testo;
        bool innocua, riga, totali, costante;
        const char *campo;
    } casi[] = {
        {"row.dare", true, true, false, false, "dare"},
        {" row.descr ", true, true, false, false, "descr"},
        {"(row.dare)", true, true, false, false, ""},
        {"row.__proto__", false, false, false, false, ""},
        {"'Conto ' + row.conto", true, true, false, false, ""},
        {"row.datareg.substr(0, 7)", true, true, false, false, ""},
        {"row.dareavere == 'A' ? row.importo : 0", true, true, false, false, ""},
        {"row.a !== '' && row.b <= 3 || row.c >= 1 && row.d != 2 && !row.e", true, true, false, false, ""},
        {"gruppo.conto.dare", true, false, true, false, ""},
        {"totale.righe", true, false, true, false, ""},
        {"'Pagina ' + pagina", true, false, false, false, ""},
        {"Math.random()", true, false, false, false, ""},
        {"'Data'", true, false, false, true, ""},
        {"'a=b' + \"/[x]\"", true, false, false, true, ""},
        {"1.5e3 + 0x1f", true, false, false, true, ""},
        {"oreportenv.swreport2 == 1 ? oreportenv.inte : ''", true, false, false, true, ""},
        {"periodo()", true, false, false, true, ""},
        // Assignments, in every spelling.
        {"row.dare = 0", false, false, false, false, ""},
        {"row.dare += 1", false, false, false, false, ""},
        {"row.n++", false, false, false, false, ""},
        {"--row.n", false, false, false, false, ""},
        {"row.a <<= 1", false, false, false, false, ""},
        {"row.a ?\?= 1", false, false, false, false, ""},
        {"(row = 5)", false, false, false, false, ""},
        {"row.a ==! (row.b = 1)", false, false, false, false, ""},
        // What can reach anything without an assignment in sight.
        {"Object.assign(row, {dare: 0})", false, false, false, false, ""},
        {"row.constructor.assign(row, {})", false, false, false, false, ""},
        {"row.conto.constructor.constructor('return this')()", false, false, false, false, ""},
        {"1..constructor", false, false, false, false, ""},
        {"row['dare']", false, false, false, false, ""},
        {"delete row.dare", false, false, false, false, ""},
        {"(function() { return this; })()", false, false, false, false, ""},
        {"`${row.dare}`", false, false, false, false, ""},
        {"r\\u006fw.dare", false, false, false, false, ""},
        {"'it\\'s'", false, false, false, false, ""},
        {"'aperta", false, false, false, false, ""},
        {"row.dare / 2", false, false, false, false, ""},
        {"/'/.test(row.a) + Reflect.set(row, 'a', 1) + /'/", false, false, false, false, ""},
        {"row.a // '\n + Object.assign(row, {})", false, false, false, false, ""},
        {"x => 1", false, false, false, false, ""},
        {"globalThis.row", false, false, false, false, ""},
        {"nonesiste", false, false, false, false, ""},
        {"città", false, false, false, false, ""},
    };
    for (const auto &c : casi) {
        const AnalisiEspressione a = EspressioniReport::analizza(QString::fromUtf8(c.testo));
        EXPECT_EQ(a.innocua, c.innocua) << c.testo;
        // Once an expression is refused, or the verdict is already wrong, the other answers are
        // not compared.
        if (!c.innocua || !a.innocua)
            continue;
        EXPECT_EQ(a.leggeRiga, c.riga) << c.testo;
        EXPECT_EQ(a.leggeTotali, c.totali) << c.testo;
        EXPECT_EQ(a.costante, c.costante) << c.testo;
        EXPECT_EQ(a.campo, QString::fromLatin1(c.campo)) << c.testo;
    }
}

namespace {

// Rows of every kind of column, with the values at their edges.
Risultato righeDiOgniTipo()
{
    // The groups A, A, B, B, C are contiguous, so with g as the key a group ends after rows 1, 3
    // and 4; the tests below count on this.
    Risultato r(QStringLiteral("prova"), {{QStringLiteral("g"), TipoColonna::Testo},
                                          {QStringLiteral("d"), TipoColonna::Data},
                                          {QStringLiteral("n"), TipoColonna::Intero},
                                          {QStringLiteral("x"), TipoColonna::Numero},
                                          {QStringLiteral("t"), TipoColonna::Testo},
                                          {QStringLiteral("l"), TipoColonna::Logico}});
    r.impostaModificabile(true);
    r.aggiungi({QStringLiteral("A"), QDate(2012, 3, 8), 7, 1234.5, QStringLiteral("uno"), true});
    // Negative zero is a case of its own: the engine writes it as 0, so a direct conversion must
    // not print a minus sign.
    r.aggiungi({QStringLiteral("A"), QDate(), 0, -0.0, QString(), false});
    r.aggiungi({QStringLiteral("B"), QDate(999, 1, 5), -3, 2.0, QStringLiteral("tre"), QVariant()});
    // Apart from the group and the flag this row is all nulls, and each kind of column must print
    // them as the engine does.
    r.aggiungi({QStringLiteral("B"), QVariant(), QVariant(), QVariant(), QVariant(), true});
    // The largest 32-bit integer, and a sum whose double is not exactly 0.3 and so needs 17 digits
    // without a picture.
    r.aggiungi({QStringLiteral("C"), QDate(2012, 12, 31), 2147483647, 0.1 + 0.2, QStringLiteral("cinque"), false});
    return r;
}

// A detail band printing every column in every picture twice: as `row.NOME`, read from the row,
// and as `(0, row.NOME)`, run by the engine; `altro` goes first in the band.
QByteArray layoutDiOgniTipo(const char *altro)
{
    // Starting from altro decides the first comma: the separator is written when the text so far
    // is not empty, so an empty altro leaves no stray comma.
    QByteArray elementi = altro;
    int y = 0;
    for (const char *colonna : {"d", "n", "x", "t", "l"})
        for (const char *formato : {"", "testo", "data", "euro", "numero:2", "maiuscolo"}) {
            // The two copies must differ in nothing but spelling and x, because the test compares
            // them pairwise. That is why y, which also switches zerovuoto, grows after both are
            // written.
            for (const char *espressione : {"row.%1", "(0, row.%1)"}) {
                // The call with several arguments fills places 1 to 4 in one pass; the single ones
                // after it take the lowest place left, 5 and then 6.
                elementi += QStringLiteral(R"(%1{"tipo": "campo", "espressione": "%2", "formato": "%3", "zerovuoto": %4,)"
                                           R"( "eccedenza": "intera", "x": %5, "y": %6, "larghezza": 30, "altezza": 1})")
                                .arg(elementi.isEmpty() ? "" : ",", QString::fromLatin1(espressione).arg(colonna), formato,
                                     y % 2 ? "true" : "false")
                                .arg(espressione[0] == 'r' ? 0 : 40)
                                .arg(y / 2)
                                .toUtf8();
            }
            ++y;
        }
    // The footer adds three texts after the last row of each group: the key, the group's sum and
    // the group's count over the running count.
    return R"({"user": "Prova,K", "totali": [{"nome": "s", "espressione": "row.x"}],
               "gruppi": [{"nome": "g", "espressione": "row.g",
                           "piede": {"altezza": 5, "elementi": [
                             {"tipo": "campo", "espressione": "'Totale ' + row.g", "x": 0, "y": 0, "larghezza": 30, "altezza": 5},
                             {"tipo": "campo", "espressione": "gruppo.g.s", "formato": "euro", "x": 40, "y": 0, "larghezza": 30, "altezza": 5},
                             {"tipo": "campo", "espressione": "gruppo.g.righe + '/' + totale.righe", "x": 80, "y": 0, "larghezza": 30, "altezza": 5}]}}],
               "dettaglio": {"altezza": 40, "elementi": [)" +
           elementi + "]}}";
}

// Loads the layout, lays out the rows and returns the printed texts of all pages in order. A
// failure comes back as a single text with a prefix naming the stage, so callers check the size
// first and print the first text.
QStringList testiDelLayout(const QByteArray &json, const Risultato &righe)
{
    QTemporaryDir dir;
    LayoutReport layout;
    QString errore;
    if (!caricaLayout(test::scriviFile(dir.path(), QStringLiteral("PROVA.json"), json), layout, errore))
        return {QStringLiteral("layout: ") + errore};
    Impaginatore impaginatore(layout, {}, QString(), QString());
    ModelloPagine m;
    if (!impaginatore.impagina(righe, m, errore))
        return {QStringLiteral("impaginazione: ") + errore};
    QStringList testi;
    // The pages are joined into one list, so a text's position depends on rows and fields and not
    // on where a page breaks.
    for (const PaginaStampata &p : m.pagine)
        testi += p.testi();
    return testi;
}

} // namespace

// A plain column read from the row prints as the engine would print it, in every picture; the
// groups and the running totals follow the rows.
TEST(ReportCampi, ReadFromTheRowAsTheEngineWould)
{
    const Risultato righe = righeDiOgniTipo();
    const QStringList testi = testiDelLayout(layoutDiOgniTipo(""), righe);
    // Five columns in six pictures, printed twice, make 60 texts a row; with three footers of
    // three texts the total is 309. Empty fields must be in the list as well, or the positions
    // below would shift.
    ASSERT_EQ(testi.size(), 5 * 60 + 3 * 3) << qPrintable(testi.value(0));
    int k = 0;
    for (int r = 0; r < 5; ++r) {
        // Copies stand next to each other, the direct reading at k and the engine's at k + 1.
        for (int i = 0; i < 30; ++i, k += 2)
            EXPECT_EQ(testi.at(k), testi.at(k + 1)) << "riga " << r << ", campo " << i;
        if (r == 1 || r == 3 || r == 4) {
            // Nulls and negative zero add nothing: A is 1234.5 and B is 2. The number after the
            // slash is the running count at that point, 2, 4 and then 5, not the final one.
            const QStringList attesi[] = {{"Totale A", "1.234,50", "2/2"}, {"Totale B", "2,00", "2/4"},
                                          {"Totale C", "0,30", "1/5"}};
            EXPECT_EQ(testi.mid(k, 3), attesi[r == 1 ? 0 : r == 3 ? 1 : 2]);
            // Steps over the footer so that k stands on the next row's first pair again.
            k += 3;
        }
    }
    // The pairs could agree on a wrong text, so two are pinned down: d without a picture, and d
    // with the third picture, data, at 2 * 2.
    EXPECT_EQ(testi.at(0), QStringLiteral("2012-03-08"));
    EXPECT_EQ(testi.at(4), QStringLiteral("08-03-2012"));
}

// When an expression of the layout changes the row, every field shows the changed row.
TEST(ReportCampi, AnExpressionThatChangesTheRowIsSeenByEveryField)
{
    const Risultato righe = righeDiOgniTipo();
    // Both conditions change row.t and are true, so the element prints its empty text and adds one
    // to each row. The first assigns openly, the second through a function with no equals sign.
    // Placed first in the band, the element runs before the fields, and these may no longer read
    // the stored row. The second literal has its own delimiter because its JSON contains a
    // parenthesis followed by a quote.
    for (const char *cambia : {R"({"tipo": "testo", "testo": "", "stampaquando": "(row.t = 'cambiato') !== ''", "x": 0, "y": 39, "larghezza": 1, "altezza": 1})",
                               R"j({"tipo": "testo", "testo": "", "stampaquando": "Object.assign(row, {t: 'cambiato'})", "x": 0, "y": 39, "larghezza": 1, "altezza": 1})j"}) {
        const QStringList testi = testiDelLayout(layoutDiOgniTipo(cambia), righe);
        ASSERT_EQ(testi.size(), 5 * 61 + 3 * 3) << qPrintable(testi.value(0));
        // One text for the changing element, then three columns of six pictures printed twice, 36,
        // lead to t. Its picture maiuscolo is the sixth, ten texts further on, at 46.
        EXPECT_EQ(testi.at(1 + 36), QStringLiteral("cambiato")) << cambia;  // row.t, no picture
        EXPECT_EQ(testi.at(1 + 37), QStringLiteral("cambiato")) << cambia;  // (0, row.t)
        EXPECT_EQ(testi.at(1 + 46), QStringLiteral("CAMBIATO")) << cambia;
    }
}

namespace {

// A detail band printing each expression twice, as written and after a comma operator (which
// only the engine runs), with the totals, groups and page number of layoutDiOgniTipo's.
QByteArray layoutDiSomme(const QStringList &espressioni, const char *totali)
{
    QByteArray elementi;
    for (int i = 0; i < espressioni.size(); ++i)
        for (const QString &e : {espressioni.at(i), QStringLiteral("(0, ") + espressioni.at(i) + QLatin1Char(')')})
            elementi += QStringLiteral(R"(%1{"tipo": "campo", "espressione": "%2", "eccedenza": "intera",)"
                                       R"( "x": %3, "y": %4, "larghezza": 30, "altezza": 1})")
                            .arg(elementi.isEmpty() ? "" : ",", e)
                            .arg(e.startsWith(QLatin1Char('(')) ? 40 : 0)
                            .arg(i)
                            .toUtf8();
    // Two nested groups, by the first letter and by the whole of g. They have no footer, so the
    // detail fields are the only texts printed and the count in the test is a plain product.
    return R"({"user": "Prova,K", "totali": )" + QByteArray(totali) + R"j(,
               "gruppi": [{"nome": "g", "espressione": "row.g.substr(0, 1)"}, {"nome": "h", "espressione": "row.g"}],
               "dettaglio": {"altezza": 140, "elementi": [)j" +
           elementi + "]}}";
}

} // namespace

// A sum of texts, fields (cut or whole), page number and totals gives what the engine gives,
// for every kind of value (numbers added, fractions, cuts from the end).
TEST(ReportCampi, SumsOfFieldsAndTotalsAsTheEngineGivesThem)
{
    // Order and type decide between adding and joining. On the first row row.x + row.n + 'a' adds
    // first and gives 1241.5a, while row.n + 'a' + row.x joins throughout and gives 7a1234.5. A
    // cut past the end gives an empty text, a negative start counts from the end, and a missing
    // column joined to a text reads as undefined.
    QStringList espressioni = {
        "row.d.substr(0, 7)", "row.d.substr(5, 2)", "row.d.substr(20)", "row.t.substr(1)", "row.t.substr(0, 0)",
        "row.g.substr(0,100)", "row.t.substr(2, 1) + row.g", "'Totale ' + row.d", "'n ' + row.n", "'x ' + row.x",
        "'l ' + row.l", "row.t + '-' + row.g", "row.n + row.x", "row.n + 'a' + row.x", "row.x + row.n + 'a'",
        "row.l + row.n", "'p ' + pagina", "pagina", "totale.s", "totale.m + ' ' + gruppo.h.m", "totale.righe", "gruppo.g.s",
        "gruppo.h.righe + '/' + totale.righe", "'t ' + totale.s + ' ' + gruppo.g.s", "'' + gruppo.h.righe",
        "'a' + row.t + 'b' + pagina + totale.s", "pagina + 1", "'a' + row.nessuna", "'a' + gruppo.g.nessuno",
        "'a' + totale.m", "(row.d)", "row.d.substr(-1)", "row.d.substr(1.5)", "row.d.substr(1, 2, 3)", "'a' + + row.d",
        "row.d - 1", "row.d.substr(0x1)",
    };
    // This has to hold before the comparison means anything: if an expression were left to the
    // engine, both its copies would run there and agree by themselves.
    for (const QString &e : espressioni)
        EXPECT_TRUE(EspressioniReport::nativa(e)) << qPrintable(e);
    // Here the engine has to decide: some of these are not valid at all, others are valid but go
    // beyond fields, cuts and sums, such as a bare object or a property of a text.
    for (const char *e : {"row.d.substr(07)", "row.d.length", "row.d.substr(1)(2)", "row.d +", "totale", "gruppo.g",
                          "row", "'a' 'b'", "Math.PI + 'a'"})
        EXPECT_FALSE(EspressioniReport::nativa(QString::fromLatin1(e))) << e;
    const Risultato righe = righeDiOgniTipo();
    // The first list has no total m, so reading it gives undefined. In the second, s moves to the
    // second place, which shows that totals are found by name and not by a fixed position.
    for (const char *totali : {R"([{"nome": "s", "espressione": "row.x"}])",
                               R"([{"nome": "m", "espressione": "row.n"}, {"nome": "s", "espressione": "row.x"}])"}) {
        const QStringList testi = testiDelLayout(layoutDiSomme(espressioni, totali), righe);
        ASSERT_EQ(testi.size(), 5 * 2 * espressioni.size()) << qPrintable(testi.value(0));
        // Dividing k / 2 by the number of expressions gives the row, and the remainder the
        // expression, for the failure message.
        for (int k = 0; k < testi.size(); k += 2)
            EXPECT_EQ(testi.at(k), testi.at(k + 1))
                << "riga " << k / 2 / espressioni.size() << ": " << qPrintable(espressioni.at(k / 2 % espressioni.size()));
        EXPECT_EQ(testi.at(0), QStringLiteral("2012-03"));
        // The expression at index 7 is 'Totale ' + row.d; doubling the index steps over the
        // engine's copies.
        EXPECT_EQ(testi.at(2 * 7), QStringLiteral("Totale 2012-03-08"));
    }
}

// What is not the row's, the totals' or a group's faults as it does in the engine, named by
// the engine's own message.
TEST(ReportCampi, ASumOverWhatIsNotThereFaultsAsInTheEngine)
{
    const Risultato righe = righeDiOgniTipo();
    // A number has no substr, and the other three name a total, a group or a column that does not
    // exist. An undefined value is a fault when it is the whole result, as with totale.nessuno,
    // though joined to a text it would print.
    for (const char *espressione : {"row.n.substr(0, 1)", "totale.nessuno", "gruppo.nessuno.s", "row.nessuna.substr(1)"}) {
        QStringList errori;
        for (const QString &e : {QString::fromLatin1(espressione), QStringLiteral("(0, %1)").arg(espressione)}) {
            QByteArray json =
                conDettaglio(QStringLiteral(R"({"tipo": "campo", "nome": "c", "espressione": "%1", "x": 0, "y": 0,)"
                                            R"( "larghezza": 30, "altezza": 5})")
                                 .arg(e)
                                 .toUtf8());
            // conDettaglio writes no groups, so one is inserted ahead of the detail band to have
            // gruppo filled while the missing group is looked up.
            const QStringList testi = testiDelLayout(
                json.replace(R"("dettaglio")", R"("gruppi": [{"nome": "g", "espressione": "row.g"}], "dettaglio")"), righe);
            // The message may quote the expression, so the wrapped spelling is put back to the
            // plain one before the two are compared.
            errori << testi.value(0).replace(QStringLiteral("(0, %1)").arg(espressione), espressione);
        }
        EXPECT_EQ(errori.at(0), errori.at(1)) << espressione;
        // The prefix shows that the layout loaded and the fault came up while printing element c;
        // two equal loading errors would otherwise satisfy the comparison above.
        EXPECT_TRUE(errori.at(0).startsWith(QStringLiteral("impaginazione: dettaglio, elemento \"c\": "))) << qPrintable(errori.at(0));
    }
}
