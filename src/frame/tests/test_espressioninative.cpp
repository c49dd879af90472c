// The expressions the report writer evaluates itself, against the script engine, and the engine
// made only when an expression needs it.
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/espressionireport.h"
#include "frame/report/impaginatore.h"
#include "frame/report/layoutreport.h"
#include "frame/report/reportenv.h"
#include "frame/report/sorgenterighe.h"
#include "frame/tests/report_comune.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tavrin;

namespace {

// Every expression of the layouts shipped and of the benchmark's: elements, print conditions,
// room asked, first page, groups and totals.
QStringList espressioniDeiLayout()
{
    // Paths are listed folder by folder and sorted by name, which keeps the order of the
    // expressions stable between runs. A folder that is missing adds nothing and raises no error
    // here.
    QStringList file;
    for (const QString &cartella : {cartellaShare() + QStringLiteral("/reports"),
                                    QStringLiteral(QT_TESTCASE_SOURCEDIR "/../bench/layout")})
        for (const QString &nome : QDir(cartella).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
            file << cartella + QLatin1Char('/') + nome;
    QStringList fuori;
    // A std::function rather than auto, because the lambda calls itself by name while walking
    // arrays and objects of any depth.
    std::function<void(const QJsonValue &)> visita = [&](const QJsonValue &v) {
        if (v.isArray()) {
            for (const QJsonValue &x : v.toArray())
                visita(x);
            return;
        }
        if (!v.isObject())
            return;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            static const QSet<QString> chiavi{"espressione", "stampaquando", "spazio", "primapagina"};
            // A key counts as an expression only when its value is a string. Anything else, even
            // under one of these names, is walked like the rest, so objects nested there are still
            // searched.
            if (chiavi.contains(it.key()) && it.value().isString()) {
                // Repeated expressions are kept once, in the order first met, because each costs
                // two evaluations per row later. Blank ones are dropped, since they hold nothing
                // to evaluate.
                if (!fuori.contains(it.value().toString()) && !it.value().toString().trimmed().isEmpty())
                    fuori << it.value().toString();
            } else {
                visita(it.value());
            }
        }
    };
    for (const QString &f : std::as_const(file)) {
        QFile in(f);
        // A file that cannot be opened is skipped, and one that is not valid JSON parses to an
        // empty object; either way it adds no expressions.
        if (in.open(QIODevice::ReadOnly))
            visita(QJsonDocument::fromJson(in.readAll()).object());
    }
    return fuori;
}

// Hand-written cases at the edges of the language's rules.
const char *const casiLimite[] = {
    // Numbers into texts.
    "0.1 + 0.2", "'' + (0.1 + 0.2)", "'' + 1e21", "'' + 1e20", "'' + 1e-7", "'' + 0.000001", "'' + -0", "String(-0)",
    "'' + 123456789012345680000", "'' + 1 / 3", "'' + 2 / 3 * 1e300", "'' + 5e-324", "'' + 1.7976931348623157e308",
    "'' + 1 / 0", "'' + -1 / 0", "'' + 0 / 0", "'x' + 100 + 1.5", "1 + 2 + 'x'", "'' + 0x1f", "'' + .5", "'' + 5.",
    "'' + 1.5e+3", "'' + 4.35 * 100", "'' + -1234.5", "'' + 1e-6 * 3", "'' + 0.1 * 3", "'' + 9007199254740993",
    // Loose and strict equality, with texts read as numbers.
    "'5' == 5", "'' == 0", "'  5 ' == 5", "' \\t\\n5\\r ' == 5", "'5 x' == 5", "'0x1f' == 31", "'0X1F' == 31",
    "'-0x1f' == -31", "'0x' == 0", "'abc' == 0", "'1e3' == 1000", "'.5' == 0.5", "'5.' == 5", "'+5' == 5", "'-' == 0",
    "'Infinity' == 1 / 0", "'-Infinity' == -1 / 0", "'infinity' == 1 / 0", "'1_000' == 1000", "'1e' == 1",
    "'\\u00a05\\u00a0' == 5", "'\\u20005\\u3000' == 5", "'\\ufeff5' == 5", "'\\u00855' == 5", "'5\\u00a0x' == 5",
    "'0o17' == 15", "'0b11' == 3", "'1e400' == 1 / 0", "null == 0", "null == null", "null == ''", "null === null",
    "true == 1", "true == '1'", "false == ''", "false == '0'", "true === 1", "'a' === 'a'", "0 === -0", "0 / 0 == 0 / 0",
    "'1' != 1", "'1' !== 1", "row.nessuna == null", "row.nessuna === null", "row.nessuna != ''",
    // Order.
    "'b' < 'a'", "'B' < 'a'", "'10' < '9'", "'10' < 9", "'a' < 1", "'a' >= 1", "null < 1", "null >= 0", "true > 0",
    "'\\ud800' < '\\uffff'", "'' <= ''", "1 / 0 > 1e308", "0 / 0 <= 0 / 0", "'2012-03-08' < '2012-12-31'",
    // Operators returning operands, conditions, unary signs.
    "'a' && 'b'", "'' && 'b'", "'' || 0", "0 || ''", "0 || null", "null || 0", "row.nessuna || 'x'", "row.nessuna && 'x'",
    "1 ? 2 ? 'a' : 'b' : 3 ? 'c' : 'd'", "0 ? 'a' : '' ? 'b' : 'c'", "-'3'", "+''", "+' '", "-''", "!''", "!'0'", "!!0",
    "- -'-2'", "+true", "-null", "!row.nessuna", "+row.nessuna", "'x' - 1", "'6' / '4'", "'3' * '4'", "null + 1",
    "true + true", "true + 'x'", "null + 'x'", "row.nessuna + 'x'", "row.nessuna + 1", "'' + null", "1 - - 1",
    // Methods of texts and the helpers.
    "'\\u00a0 a \\u00a0'.trim()", "' \\t a b \\n'.trim()", "'\\ufeffa'.trim()", "'\\u2028a\\u3000'.trim()",
    "'\\u0085a'.trim()", "''.trim()", "'abcdef'.substr(-2)", "'abcdef'.substr(-10, 2)", "'abcdef'.substr(1, -1)",
    "'abcdef'.substr()", "'abcdef'.substr(2, 100)", "'abcdef'.substr(1.9, 2.9)", "'abcdef'.substr('2', '3')",
    "'abcdef'.substr(null, 2)", "'abcdef'.substr(0 / 0)", "'abcdef'.substr(1, 0 / 0)", "'abcdef'.substr(-1 / 0, 2)",
    "'abcdef'.substr(2, 1 / 0)", "'abc'.trim(5).substr(1, 1, 9)", "(1).trim()", "row.nessuna.trim()",
    "String()", "String(null)", "String(row.nessuna)", "String(1e21)", "String(true)", "Math.abs()", "Math.abs(-0)",
    "Math.abs('-3')", "Math.abs(null)", "Math.abs('x')", "lire()", "euro('12.5')", "importo(-0.005)", "numero(1234.567)",
    "numero(1234.567, 2)", "numero(1234.567, '2')", "numero(1234.567, 2.5)", "numero('x', 1)", "data()", "data(null)",
    "data('2012-03-08')", "data(' 2012-03-08 ')", "data('1-3-2012')", "data(5)", "data(true)", "periodo(1)",
    "oreportenv.stampatoil(0)", "oreportenv.stampatoil('')", "oreportenv.stampatoil('x')", "oreportenv.nessuno",
    "oreportenv.valutacur + oreportenv.titoloreport", "totale.nessuno", "gruppo.conto.nessuno", "gruppo.nessuno.dare",
    "totale.righe + gruppo.conto.righe", "pagina + 1",
    // Literals and escapes.
    "'it\\'s'", "\"a\\\"b\"", "'\\x41\\u0042\\u{43}\\u{1F600}\\n\\t\\0'", "'\\q\\%'", "true", "false", "null",
    "  ( ( 'spazi' ) )  ", "'a' +\n'b'",
};

// What the native reader leaves to the engine, whatever its values: names and forms outside it,
// and texts it cannot read exactly.
const char *const casiDelMotore[] = {
    "undefined", "row['a']", "row.a.length", "row.toString", "row.constructor", "[1][0]", "typeof row.a",
    "'a' % 2", "1 ** 2", "a", "row.a.split(',')", "(function() { return 1; })()", "x => 1", "`t`", "1, 2",
    "'\\1'", "'\\08'", "'a\\\nb'", "07", "08", "0b1", "1_0", "1n", "0x", "1e", "row?.a", "row.a ?? 1", "/a/.test('a')",
    "1 // c", "1 /* c */", "'\\u00'", "'\\x4'", "'\\u{110000}'", "row.a = 1", "row.a += 1", "row.a++", "--row.a",
    "oreportenv.stampatoil", "Math.PI", "Math.abs", "String", "lire", "'a'.trim", "'a'.trim()()", "'a' 'b'",
    "1 +", "(1", "1)", "", "r\\u006fw.a", "citt\u00e0", "'a'\u00a0+ 'b'", "1 < < 2", "! = 1",
};

// A value of a row column: texts, numbers, dates and truth values, and their edges.
const QVariant tavolozza[] = {
    QString(""),
    QString(" "),
    QString("  5 "),
    QString("abc"),
    QString("A"),
    QString("D"),
    QString("0"),
    QString("-3"),
    QString("12.50"),
    QString("2012-03-08"),
    QString::fromUtf8("\u00a0x\u00a0 "),
    QString("TOTALE:"),
    QString("IN"),
    QString("****"),
    QString("0x1A"),
    qint64(0),
    qint64(-3),
    qint64(7),
    qint64(2147483647),
    0.0,
    -0.0,
    1234.5,
    -1234.56,
    0.1 + 0.2,
    1e21,
    123456789012345680000.0,
    4.5,
    QDate(2012, 3, 8),
    QDate(),
    QDate(999, 1, 5),
    true,
    false,
};
// There are 32 values, so nRighe is 33. A value added to the palette lengthens both counts and is
// tried in each column without further changes.
constexpr int nTavolozza = int(std::size(tavolozza));
constexpr int nRighe = nTavolozza + 1;  // every value in every column, and the column missing

// Works from the type stored in the variant, not from its content: the text "12.50" stays Testo
// and an invalid QDate is still Data. Whole numbers must be stored as qint64, because a plain int
// has another type id and would fall to Testo.
TipoColonna tipoDi(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong: return TipoColonna::Intero;
    case QMetaType::Double: return TipoColonna::Numero;
    case QMetaType::QDate: return TipoColonna::Data;
    case QMetaType::Bool: return TipoColonna::Logico;
    default: return TipoColonna::Testo;
    }
}

// The report parameters of row k: three sets, from the defaults to values at the edges.
QVariantMap creaParametri(int k)
{
    reportenv env(QStringLiteral("/nonesiste"));
    // This set leans on values whose text is hard to get right: 0.1 + 0.2 needs 17 digits, 1e21 is
    // where JavaScript turns to exponents, and campo1 has blanks at both ends. The first and last
    // page are equal, and inte holds two lines split by a carriage return.
    if (k % 3 == 1) {
        env.titoloreport = QStringLiteral("Bilancio");
        env.valutacur = 1;
        env.data_da = QDate(2012, 1, 1);
        env.data_a = QDate(2012, 12, 31);
        env.swreport = 2;
        env.swreport2 = 1;
        env.importo1 = -1234.5;
        env.saldoecon = 0.1 + 0.2;
        env.totricavi = 1e21;
        env.campo1 = QStringLiteral(" x ");
        env.esercizio = 2012;
        env.pag_da = 3;
        env.pag_a = 3;
        env.inte = QStringLiteral("riga uno\rriga due");
        env.sbilancio = 0.005;
        env.descr = QStringLiteral("Descrizione");
    } else if (k % 3 == 2) {
        // Here data_a is left at its default while data_da is set, giving a period with one end
        // only. The amounts include a negative zero and whole negative numbers, and campo10 is a
        // text that looks like a date.
        env.valutacur = 2;
        env.data_da = QDate(2012, 7, 1);
        env.swreport = 1;
        env.swreport2 = 9;
        env.importo1 = 5;
        env.importo3 = -0.0;
        env.sospesi = -7;
        env.totcosti = 12.5;
        env.campo10 = QStringLiteral("01-02-2012");
        env.totatti = 1234567.891;
        env.sbilancio = -3;
    }
    return env.parametri();
}

const QVariantMap &parametriDi(int k)
{
    // The three sets are built on the first call and then shared, so the reference returned stays
    // valid until the program ends. Over the 33 rows each set serves 11 of them.
    static const QVariantMap insiemi[] = {creaParametri(0), creaParametri(1), creaParametri(2)};
    return insiemi[k % 3];
}

// The names the expressions give the row's columns, the totals and the groups.
struct Nomi {
    // The order of these lists matters: the position of a column picks its value in rigaDi, and
    // the numbers of totals and groups set how many values totaliDi makes.
    QStringList colonne, totali, gruppi;
};

// Reads the names from the text of the expressions instead of parsing them, so a new layout brings
// its columns, totals and groups into the test by itself. A match inside a quoted text counts too,
// which just adds a name.
Nomi nomiDi(const QStringList &espressioni)
{
    Nomi n;
    static const QRegularExpression riga(QStringLiteral("\\brow\\.([A-Za-z_$][A-Za-z0-9_$]*)"));
    static const QRegularExpression totale(QStringLiteral("\\btotale\\.([A-Za-z_$][A-Za-z0-9_$]*)"));
    static const QRegularExpression gruppo(QStringLiteral("\\bgruppo\\.([A-Za-z_$][A-Za-z0-9_$]*)\\.([A-Za-z_$][A-Za-z0-9_$]*)"));
    const auto aggiungi = [](QStringList &a, const QString &x) {
        // "righe" is left out because it is a row count and not a named total. "nessuna" and
        // "nessuno" must stay undefined, as cases such as "row.nessuna == null" test what a
        // missing name gives.
        if (!a.contains(x) && x != u"righe" && x != u"nessuna" && x != u"nessuno")
            a << x;
    };
    for (const QString &e : espressioni) {
        for (const QRegularExpressionMatch &m : riga.globalMatch(e))
            aggiungi(n.colonne, m.captured(1));
        for (const QRegularExpressionMatch &m : totale.globalMatch(e))
            aggiungi(n.totali, m.captured(1));
        // A group reference names both a group and a total. "gruppo.conto.righe" adds just the
        // group conto, while "gruppo.nessuno.dare" adds just the total dare, so the group in it
        // stays unknown.
        for (const QRegularExpressionMatch &m : gruppo.globalMatch(e)) {
            aggiungi(n.gruppi, m.captured(1));
            aggiungi(n.totali, m.captured(2));
        }
    }
    return n;
}

// Row k: the value of column j turns through the palette, one row in nRighe without it.
Risultato rigaDi(const Nomi &nomi, int k)
{
    QList<ColonnaRisultato> colonne;
    QVariantList valori;
    for (int j = 0; j < nomi.colonne.size(); ++j) {
        // Over k from 0 to 32 each column meets all 33 positions. The step of 7 gives neighbouring
        // columns different values in the same row: in row 0, column 0 has the empty text and
        // column 1 has "-3". Column 1 is the missing one in row 25, as 7 + 25 = 32.
        const int p = (j * 7 + k) % nRighe;
        // Position 32 is past the palette and stands for a missing column. Skipping both appends
        // keeps names and values aligned, and leaves the column undeclared rather than present
        // with an empty value.
        if (p == nTavolozza)
            continue;
        colonne.append({nomi.colonne.at(j), tipoDi(tavolozza[p])});
        valori << tavolozza[p];
    }
    Risultato r(QStringLiteral("prova"), colonne);
    r.impostaModificabile(true);
    r.aggiungi(valori);
    return r;
}

QList<double> totaliDi(const Nomi &nomi, int k)
{
    static const double valori[] = {0, 3, -1234.5, 0.1 + 0.2, 1e21, 12.5, -0.0, 7};
    QList<double> fuori;
    // The list holds one slot more than the names in both directions: with two totals and one
    // group it has 3 * 2 = 6 values.
    for (int i = 0; i < (1 + nomi.totali.size()) * (1 + nomi.gruppi.size()); ++i)
        fuori << valori[(i + k) % std::size(valori)];
    return fuori;
}

// The sandbox of row k: its parameters, row, totals and page.
std::unique_ptr<EspressioniReport> sandbox(const Nomi &nomi, int k, const SorgenteRighe &righe)
{
    auto e = std::make_unique<EspressioniReport>(parametriDi(k), QStringLiteral("Tavrin - Ditta - Stampato il 02-03-2012"),
                                                 QStringLiteral("Stampato il 02-03-2012"));
    // Row 0 is the single row that rigaDi builds; k has already chosen its content. The caller
    // declares the source before the sandbox, so that it is destroyed after it.
    e->impostaRiga(righe, 0);
    // The names go in before the values, because totaliDi gives a bare list of numbers that has
    // meaning only by position against these names.
    e->nomiTotali(nomi.totali, nomi.gruppi);
    e->impostaTotali(totaliDi(nomi, k));
    // Pages run from 1 to 4 and start again: row 2 is on page 3, so "pagina + 1" gives 4 there.
    e->impostaPagina(1 + k % 4);
    return e;
}

// A result with its type, strictly: a number with its sign of zero, an error with its message.
QString descrivi(bool riuscita, const QJSValue &v, const QString &errore)
{
    // A failure is described by its message, so two failures match only when their wording does;
    // failing on both sides is not enough.
    if (!riuscita)
        return QStringLiteral("errore: ") + errore;
    // The kind is written before the value, so the number 5 and the text "5" give different
    // descriptions even though they look alike when printed.
    if (v.isUndefined())
        return QStringLiteral("undefined");
    if (v.isNull())
        return QStringLiteral("null");
    if (v.isBool())
        return QStringLiteral("boolean: ") + (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    if (v.isNumber()) {
        const double d = v.toNumber();
        // Seventeen digits tell any two different doubles apart, so 0.1 + 0.2 does not pass for
        // 0.3. NaN is written as a word because as a number it is never equal to itself, while two
        // equal texts compare as equal.
        return QStringLiteral("number: ") + (std::isnan(d) ? QStringLiteral("NaN") : QString::number(d, 'g', 17)) +
               (d == 0 && std::signbit(d) ? QStringLiteral(" (-0)") : QString());
    }
    if (v.isString())
        return QStringLiteral("string: \"") + v.toString() + QLatin1Char('"');
    return QStringLiteral("object: ") + v.toString();
}

struct Esito {
    QString valore;
    bool alMotore = false;  // the native evaluation handed it to the engine
};

// Each expression over every row, natively (each row in a sandbox of its own, to see whether
// the engine was made) and by the engine alone (after a comma operator, which only it reads).
void confronta(const QStringList &espressioni, const Nomi &nomi, QList<QList<Esito>> &nativi, QList<QString> &motore)
{
    // The two results are laid out differently. nativi is indexed by expression and then by row,
    // while motore is one flat list, row after row, with the expressions in order within each row.
    nativi = QList<QList<Esito>>(espressioni.size());
    motore.clear();
    for (int k = 0; k < nRighe; ++k) {
        const Risultato r = rigaDi(nomi, k);
        const SorgenteRighe righe(r);
        // One sandbox serves all the expressions of the row on the engine's side, where nobody
        // needs to know which of them made the engine.
        const std::unique_ptr<EspressioniReport> solo = sandbox(nomi, k, righe);
        for (int i = 0; i < espressioni.size(); ++i) {
            QString errore;
            QJSValue v;
            // The comma operator evaluates 0, drops it and gives the value of what follows. It
            // binds more loosely than any other operator, so an expression such as "1 ? 2 : 3"
            // remains whole on its right and keeps its result.
            const int h = solo->compila(QStringLiteral("0,\n") + espressioni.at(i), errore);
            // A negative handle means that the expression did not compile. valuta is then not
            // called, and errore still holds the message from compila.
            const bool riuscita = h >= 0 && solo->valuta(h, v, errore);
            motore << descrivi(riuscita, v, errore);

            // motoreCreato answers for the whole sandbox, so in a shared one an expression that
            // made the engine would also mark those after it.
            const std::unique_ptr<EspressioniReport> nativo = sandbox(nomi, k, righe);
            QString errore2;
            QJSValue v2;
            const int h2 = nativo->compila(espressioni.at(i), errore2);
            const bool riuscita2 = h2 >= 0 && nativo->valuta(h2, v2, errore2);
            // Asked after the evaluation, because an expression that compiled natively can still
            // be handed to the engine when its values are met. Appending once per row makes the
            // position in the inner list the row number.
            nativi[i] << Esito{descrivi(riuscita2, v2, errore2), nativo->motoreCreato()};
        }
    }
}

} // namespace

// Every expression the evaluator reads gives the engine's result, strictly, over rows of every
// kind of value; it hands an expression of the layouts to the engine only where the engine
// throws. What it does not read stays with the engine.
TEST(EspressioniNative, GiveTheEnginesResultsForEveryLayoutExpressionAndEdge)
{
    const QStringList layout = espressioniDeiLayout();
    // Without this, layouts that were not found would leave the loops below with little to
    // compare, and the test would pass having proved almost nothing.
    ASSERT_GT(layout.size(), 400);
    // The layouts' expressions that stay with the engine.
    const QSet<QString> attese{
        "String(oreportenv.inte).split('\\r').filter(function (s) { return s.trim() != ''; }).join(' - ')",
        "[row.indir, (row.cap + ' ' + row.citta).trim() + (row.prov ? ' (' + row.prov + ')' : '')].filter(function (s) "
        "{ return s.trim(); }).join(' - ')",
        "oreportenv.inte.split('\\r').join('\\n')",
        "row.citta === undefined ? (row.naz || '') : row.citta + (row.prov ? ' (' + row.prov + ')' : '')",
        "row.indir === undefined ? '' : row.indir",
    };
    QSet<QString> delMotore;
    QStringList espressioni;
    for (const QString &e : layout)
        if (EspressioniReport::nativa(e))
            espressioni << e;
        else
            delMotore << e;
    // Compared as whole sets, so it fails both when a layout expression stops being read natively
    // and when one of those listed starts to be. These expressions are not among the ones
    // evaluated below.
    EXPECT_EQ(delMotore, attese);
    // Taken before the edge cases are appended: from here on, an index below nLayout is an
    // expression from a layout.
    const qsizetype nLayout = espressioni.size();
    for (const char *e : casiLimite) {
        EXPECT_TRUE(EspressioniReport::nativa(QString::fromUtf8(e))) << e;
        espressioni << QString::fromUtf8(e);
    }
    // These are checked for refusal alone and never evaluated, because several are not valid
    // expressions at all, such as "1 +" or "(1".
    for (const char *e : casiDelMotore)
        EXPECT_FALSE(EspressioniReport::nativa(QString::fromUtf8(e))) << e;

    // Must come after the edge cases have been added, as they use names of their own; a name not
    // collected here would be missing from all the rows.
    const Nomi nomi = nomiDi(espressioni);
    QList<QList<Esito>> nativi;
    QList<QString> motore;
    confronta(espressioni, nomi, nativi, motore);
    int consegnate = 0;
    for (int i = 0; i < espressioni.size(); ++i)
        for (int k = 0; k < nRighe; ++k) {
            const Esito &n = nativi.at(i).at(k);
            // Follows the flat layout made by confronta: with 500 expressions, expression 3 of row
            // 2 is at 2 * 500 + 3 = 1003.
            const QString &m = motore.at(k * espressioni.size() + i);
            EXPECT_EQ(n.valore, m) << qPrintable(espressioni.at(i)) << " (riga " << k << ")";
            // The stricter rule is for layout expressions only: the engine may be called in for
            // them just where it reports an error. Edge cases need the same result but may reach
            // it through the engine.
            if (i < nLayout && n.alMotore) {
                ++consegnate;
                EXPECT_TRUE(m.startsWith(QStringLiteral("errore: "))) << qPrintable(espressioni.at(i)) << " (riga " << k << ")";
            }
        }
    // Faults do happen over these rows (a method of a missing column), and the engine names them.
    EXPECT_GT(consegnate, 0);
}

namespace {

// The text in altro goes inside the array of the detail's elements, after the last one, so it must
// be empty or begin with a comma. The closing brackets are added after it.
QByteArray layoutMovimenti(const char *altro)
{
    // The raw string has the delimiter j because the JSON itself contains a bracket followed by a
    // quote, as in "row.categoria" sums ending with "dare))", which would end a plain raw string.
    return QByteArray(R"j({"user": "Movimenti,K", "totali": [{"nome": "dare", "espressione": "row.importo > 0 ? row.importo : 0"}],
        "gruppi": [{"nome": "cat", "espressione": "row.categoria",
                    "piede": {"altezza": 5, "elementi": [
                      {"tipo": "campo", "espressione": "'Totale ' + row.categoria + ' (' + gruppo.cat.righe + ')'", "x": 0, "y": 0, "larghezza": 60, "altezza": 5},
                      {"tipo": "campo", "espressione": "importo(Math.abs(gruppo.cat.dare))", "x": 70, "y": 0, "larghezza": 30, "altezza": 5}]}}],
        "piedepagina": {"altezza": 5, "elementi": [
          {"tipo": "campo", "espressione": "'Pagina ' + pagina", "x": 0, "y": 0, "larghezza": 30, "altezza": 5}]},
        "dettaglio": {"altezza": 5, "elementi": [
          {"tipo": "campo", "espressione": "row.numreg + ' ' + data(row.datareg)", "x": 0, "y": 0, "larghezza": 40, "altezza": 5},
          {"tipo": "campo", "espressione": "row.descr.substr(0, 12).trim()", "stampaquando": "row.importo != 0", "x": 40, "y": 0, "larghezza": 40, "altezza": 5},
          {"tipo": "campo", "espressione": "row.importo < 0 ? '-' : ''", "x": 80, "y": 0, "larghezza": 5, "altezza": 5})j") +
           altro + "]}}";
}

// An empty errore means that the print succeeded. motore stays false when the layout does not
// load, because no paginator is made in that case.
struct Stampa {
    QStringList testi;
    QString errore;
    bool motore = false;
};

// Takes a layout through the whole path: written to a temporary file, loaded, paginated over the
// test movements, and reduced to its texts in page order. The folder is removed on return, when
// the layout has already been read.
Stampa stampa(const QByteArray &json)
{
    QTemporaryDir dir;
    LayoutReport layout;
    Stampa s;
    if (!caricaLayout(test::scriviFile(dir.path(), QStringLiteral("MOV.json"), json), layout, s.errore))
        return s;
    Impaginatore impaginatore(layout, reportenv(QStringLiteral("/nonesiste")).parametri(), QString(), QString());
    impaginatore.impostaLimite(100);
    ModelloPagine m;
    const Risultato righe = test::movimenti(2, 3, 30);
    if (impaginatore.impagina(righe, m, s.errore))
        for (const PaginaStampata &p : m.pagine)
            s.testi += p.testi();
    // Read whether or not the pagination succeeded, since the faulty expressions are expected to
    // have made the engine before failing.
    s.motore = impaginatore.motoreCreato();
    return s;
}

} // namespace

// A layout whose expressions are all read here prints without the engine; one expression
// outside them makes it, and every text stays as it was; a syntax error and a runaway
// expression are still the engine's faults.
TEST(EspressioniNative, TheEngineIsMadeOnlyForAnExpressionThatNeedsIt)
{
    const Stampa semplice = stampa(layoutMovimenti(""));
    ASSERT_TRUE(semplice.errore.isEmpty()) << qPrintable(semplice.errore);
    EXPECT_FALSE(semplice.motore);
    // There are 180 movements and the limit is two texts for each; the group and page footers add
    // to them.
    ASSERT_GT(semplice.testi.size(), 180 * 2);
    EXPECT_EQ(semplice.testi.at(0), QStringLiteral("1 02-01-2012"));
    // The count comes from gruppo.cat.righe in the group's footer: 90 of the 180 movements fall in
    // CAT1.
    EXPECT_TRUE(semplice.testi.contains(QStringLiteral("Totale CAT1 (90)")));

    const Stampa conMotore = stampa(layoutMovimenti(
        R"(, {"tipo": "campo", "espressione": "typeof row.descr", "x": 90, "y": 0, "larghezza": 30, "altezza": 5})"));
    ASSERT_TRUE(conMotore.errore.isEmpty()) << qPrintable(conMotore.errore);
    EXPECT_TRUE(conMotore.motore);
    // The same texts, with the engine's after each detail's own.
    QStringList senza = conMotore.testi;
    // The extra element prints "string" for each detail, as descr is a text. With those removed,
    // the rest must match the first print in both content and order, so making the engine has not
    // changed any text.
    senza.removeAll(QStringLiteral("string"));
    EXPECT_EQ(senza, semplice.testi);
    EXPECT_EQ(conMotore.testi.count(QStringLiteral("string")), 180);

    // One fault for each stage: a text that does not parse, one that never ends, and one that
    // parses but calls a text method on a number. Only the start of the message is listed, because
    // the engine's own wording follows it.
    const struct {
        const char *espressione, *errore;
    } guasti[] = {
        {"row.descr +", "dettaglio, elemento \"altro\": SyntaxError"},
        {"(function() { while (true) {} })()",
         "dettaglio, elemento \"altro\": l'espressione non termina ed è stata interrotta"},
        {"row.numreg.substr(1)", "dettaglio, elemento \"altro\": TypeError"},
    };
    for (const auto &g : guasti) {
        // The expression is put into the JSON as it is, so it must not contain double quotes or
        // backslashes. The element is named "altro" because the message uses that name to say
        // where the fault is.
        const Stampa s = stampa(layoutMovimenti(
            QStringLiteral(R"(, {"tipo": "campo", "nome": "altro", "espressione": "%1", "x": 90, "y": 0, "larghezza": 30, "altezza": 5})")
                .arg(QString::fromUtf8(g.espressione))
                .toUtf8()));
        EXPECT_TRUE(s.errore.startsWith(QString::fromUtf8(g.errore))) << qPrintable(s.errore);
        // Also shows that the layout loaded and the fault came later: had loading failed, stampa
        // would have returned with motore still false.
        EXPECT_TRUE(s.motore) << g.espressione;
    }
}
