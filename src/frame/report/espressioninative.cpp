/*
 * Reads a layout's expression into a tree and computes it natively, with the results the
 * JavaScript engine would give. EspressioneNativa::leggi passes the text to simboli, which cuts it
 * into symbols, then to Lettore, which appends nodes to nodi_ and call arguments to argomenti_;
 * valuta then walks the tree by index against an AmbienteNativo. Whatever might differ from the
 * engine is refused, with null from leggi or false from valuta, and is the engine's to compute.
 * Nodes remember their name lookups during evaluation, so one expression must not be evaluated by
 * two threads at once.
 */
#include "frame/report/espressioninative.h"
#include "frame/report/aiutireport.h"
#include "frame/report/formatoreport.h"
#include "frame/report/sorgenterighe.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tavrin {

// ---- Values

ValoreJs ValoreJs::daLogico(bool b)
{
    // The factories set the tag and the one field that belongs to it; the other fields keep their
    // defaults and mean nothing, so a reader must look at `tipo` first.
    ValoreJs v;
    v.tipo = Tipo::Logico;
    v.logico = b;
    return v;
}

ValoreJs ValoreJs::daNumero(double d)
{
    ValoreJs v;
    v.tipo = Tipo::Numero;
    v.numero = d;
    return v;
}

ValoreJs ValoreJs::daTesto(const QString &s)
{
    ValoreJs v;
    v.tipo = Tipo::Testo;
    v.testo = s;
    return v;
}

ValoreJs ValoreJs::nullo()
{
    ValoreJs v;
    v.tipo = Tipo::Nullo;
    return v;
}

QJSValue ValoreJs::js() const
{
    switch (tipo) {
    // A default-constructed QJSValue is the language's undefined.
    case Tipo::Indefinito: return QJSValue();
    case Tipo::Nullo: return QJSValue(QJSValue::NullValue);
    case Tipo::Logico: return QJSValue(logico);
    case Tipo::Numero: return QJSValue(numero);
    case Tipo::Testo: return QJSValue(testo);
    }
    return QJSValue();
}

namespace {

// A date as "yyyy-MM-dd", as Qt::ISODate writes it; written by hand for the years of four
// digits, the only ones the books hold.
QString dataIso(const QDate &d)
{
    // An invalid date becomes an empty text, which counts as false in a condition.
    if (!d.isValid())
        return QString();
    int anno = 0, mese = 0, giorno = 0;
    d.getDate(&anno, &mese, &giorno);
    if (anno < 1 || anno > 9999)
        return d.toString(Qt::ISODate);
    // Year digits by division: 2012 gives 2012/1000 = 2, 2012/100%10 = 0, 2012/10%10 = 1, 2012%10
    // = 2. There is no terminator, so the length 10 is passed along.
    const char16_t t[10] = {char16_t(u'0' + anno / 1000),       char16_t(u'0' + anno / 100 % 10),
                            char16_t(u'0' + anno / 10 % 10),    char16_t(u'0' + anno % 10),
                            u'-',                               char16_t(u'0' + mese / 10),
                            char16_t(u'0' + mese % 10),         u'-',
                            char16_t(u'0' + giorno / 10),       char16_t(u'0' + giorno % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

} // namespace

// Dates travel as ISO texts, so for years of four digits comparing two of them as texts also puts
// them in order of time. Integers become doubles, as the language has one number type: beyond 2^53
// neighbouring whole numbers can merge. Types not listed go by their text.
ValoreJs valoreDaVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return ValoreJs::daTesto(dataIso(v.toDate()));
    case QMetaType::Bool: return ValoreJs::daLogico(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return ValoreJs::daNumero(v.toDouble());
    default: return ValoreJs::daTesto(v.toString());
    }
}

// Follows the language's rule for a number as text: the shortest digits that identify it, written
// plainly for middling sizes and with an exponent for very large or very small ones.
QString testoNumeroJs(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    // Takes in negative zero as well, which the language also writes "0".
    if (d == 0)
        return QStringLiteral("0");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // The shortest digits that read back into d, and the exponent of the first one.
    char buffer[40];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(d), std::chars_format::scientific);
    const std::string scritto(buffer, r.ptr);
    // For 1234.5 the text is "1.2345e+03": the digits become "12345", k is 5 and n is 3 + 1 = 4,
    // that is 0.12345 * 10^4.
    const std::size_t e = scritto.find('e');
    std::string cifre = scritto.substr(0, e);
    if (cifre.size() > 1)
        cifre.erase(1, 1);  // the point after the first digit
    const int k = int(cifre.size());
    const int n = std::stoi(scritto.substr(e + 1)) + 1;  // d = 0.cifre * 10^n
    std::string s = d < 0 ? "-" : "";
    // Whole numbers, padded with zeros up to 21 digits: 1e20 has k = 1 and n = 21 and is written
    // out, while 1e21 has n = 22 and falls to the exponent form.
    if (k <= n && n <= 21) {
        s += cifre + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: "12345" with n = 4 gives "1234.5".
        s += cifre.substr(0, std::size_t(n)) + '.' + cifre.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.000001 has n = -5, so five zeros follow the point. 1e-7 has n = -6
        // and takes the exponent form.
        s += "0." + std::string(std::size_t(-n), '0') + cifre;
    } else {
        // One digit before the point, and the exponent n - 1 with its sign and no leading zeros:
        // "1e-7", "1.5e+21".
        s += cifre.substr(0, 1);
        if (k > 1)
            s += '.' + cifre.substr(1);
        s += n - 1 < 0 ? "e-" : "e+";
        s += std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

namespace {

bool cifraDecimale(char16_t c) { return c >= u'0' && c <= u'9'; }

// -1 for a character that is no hexadecimal digit; the callers test for a negative value.
int cifraEsadecimale(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool spazioAscii(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The language's white space and line ends, as trim() takes them off; `certo` false for the
// characters whose treatment by the engine is not sure (left to it).
bool spazioJs(char16_t c, bool &certo)
{
    // Reset on each call, so a caller must look at `certo` before asking about another character.
    certo = true;
    if (spazioAscii(c) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
        c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000)
        return true;
    // The byte-order mark (white space to the language, not to Qt), U+0085 (the reverse) and
    // U+180E (a space in older Unicode tables).
    if (c == 0xFEFF || c == 0x85 || c == 0x180E)
        certo = false;
    return false;
}

// The length of a decimal number without sign at the start of `t` (digits, an optional point
// with digits, an optional exponent), 0 when there is none.
qsizetype decimale(QStringView t)
{
    // Returns how far the number reaches, and the caller decides whether the rest matters:
    // "12.5e3x" gives 6, "5." gives 2, ".5" gives 2.
    qsizetype i = 0;
    const qsizetype n = t.size();
    qsizetype cifre = 0;
    while (i < n && cifraDecimale(t[i].unicode()))
        ++i, ++cifre;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && cifraDecimale(t[i].unicode()))
            ++i, ++cifre;
    }
    // A point alone, or one followed directly by an exponent, is no number.
    if (cifre == 0)
        return 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            ++j;
        const qsizetype inizio = j;
        while (j < n && cifraDecimale(t[j].unicode()))
            ++j;
        // The whole text is refused, not just the exponent: "1e" gives 0, not 1.
        if (j == inizio)
            return 0;  // an exponent without digits
        i = j;
    }
    return i;
}

// The number a decimal text of `decimale` stands for, correctly rounded; false when it is out
// of the doubles' range (left to the engine).
bool leggiDecimale(QStringView t, double &d)
{
    // `t` must have been measured by `decimale`, so it holds ASCII characters only and the
    // narrowing loses nothing. It must carry no sign: from_chars does not take a leading "+".
    // Unlike strtod it ignores the locale, so the point stays the decimal mark.
    std::string s;
    s.reserve(std::size_t(t.size()));
    for (const QChar c : t)
        s += char(c.unicode());
    const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// ToNumber of a text. False where the engine's reading is not surely the same: white space
// of the Unicode tables that the language and the engine may take differently at an end, octal
// or binary prefixes, long or huge numbers.
bool numeroDaTesto(const QString &testo, double &d)
{
    // Two outcomes must be kept apart: true with NaN means the text is surely not a number, as
    // "12a"; false means that the answer is not known here.
    QStringView t(testo);
    bool certo = true;
    while (!t.isEmpty() && spazioJs(t.front().unicode(), certo))
        t = t.mid(1);
    // `certo` is tested first because the call would reset it and lose a doubt raised at the
    // front.
    while (certo && !t.isEmpty() && spazioJs(t.back().unicode(), certo))
        t.chop(1);
    if (!certo || t.size() > 40)
        return false;
    // An empty or blank text counts as 0, not as NaN.
    if (t.isEmpty()) {
        d = 0;
        return true;
    }
    // With the white space gone from both ends, no form of number contains a character outside
    // ASCII, so NaN is certain.
    for (const QChar c : t)
        if (c.unicode() >= 0x80) {
            d = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
    const char16_t primo = t.front().unicode();
    if (primo == u'0' && t.size() > 1) {
        const char16_t x = t[1].unicode();
        // Reached without a sign only: "-0x10" goes on to the decimal check, fails there and gives
        // NaN, as the language has it.
        if (x == u'x' || x == u'X') {
            const QStringView cifre = t.mid(2);
            double v = 0;
            for (const QChar c : cifre) {
                const int h = cifraEsadecimale(c.unicode());
                if (h < 0) {
                    d = std::numeric_limits<double>::quiet_NaN();
                    return true;
                }
                // "0x1F" gives 1 * 16 + 15 = 31.
                v = v * 16 + h;
            }
            if (cifre.isEmpty()) {
                d = std::numeric_limits<double>::quiet_NaN();
                return true;
            }
            // Thirteen hexadecimal digits are 52 bits, which a double holds exactly; more might
            // need rounding. The test comes after the loop, so a long text with a wrong digit is
            // still a certain NaN.
            if (cifre.size() > 13)
                return false;
            d = v;
            return true;
        }
        if (x == u'o' || x == u'O' || x == u'b' || x == u'B')
            return false;
    }
    QStringView corpo = t;
    bool negativo = false;
    if (primo == u'+' || primo == u'-') {
        negativo = primo == u'-';
        corpo = t.mid(1);
    }
    if (corpo == u"Infinity") {
        d = negativo ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // The number must reach the end of the text: in "12a" it covers 2 characters of 3.
    if (corpo.isEmpty() || decimale(corpo) != corpo.size()) {
        d = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!leggiDecimale(corpo, d))
        return false;
    // Negating after the reading keeps the sign of zero: "-0" becomes negative zero, and 1 divided
    // by it is -Infinity.
    if (negativo)
        d = -d;
    return true;
}

// Truth as conditions see it. For a text only emptiness counts, so "0" and "false" are both true.
bool vero(const ValoreJs &v)
{
    switch (v.tipo) {
    case ValoreJs::Tipo::Indefinito:
    case ValoreJs::Tipo::Nullo: return false;
    case ValoreJs::Tipo::Logico: return v.logico;
    case ValoreJs::Tipo::Numero: return !(v.numero == 0 || std::isnan(v.numero));
    case ValoreJs::Tipo::Testo: return !v.testo.isEmpty();
    }
    return false;
}

// Conversion to a number: undefined gives NaN but null gives 0. Only a text can make it fail, when
// numeroDaTesto leaves the reading open.
bool numero(const ValoreJs &v, double &d)
{
    switch (v.tipo) {
    case ValoreJs::Tipo::Indefinito: d = std::numeric_limits<double>::quiet_NaN(); return true;
    case ValoreJs::Tipo::Nullo: d = 0; return true;
    case ValoreJs::Tipo::Logico: d = v.logico ? 1 : 0; return true;
    case ValoreJs::Tipo::Numero: d = v.numero; return true;
    case ValoreJs::Tipo::Testo: return numeroDaTesto(v.testo, d);
    }
    return false;
}

QString testo(const ValoreJs &v)
{
    switch (v.tipo) {
    case ValoreJs::Tipo::Indefinito: return QStringLiteral("undefined");
    case ValoreJs::Tipo::Nullo: return QStringLiteral("null");
    case ValoreJs::Tipo::Logico: return v.logico ? QStringLiteral("true") : QStringLiteral("false");
    case ValoreJs::Tipo::Numero: return testoNumeroJs(v.numero);
    case ValoreJs::Tipo::Testo: return v.testo;
    }
    return QString();
}

// No conversion between kinds: 1 and "1" differ. Comparing the doubles directly gives the
// language's rules for numbers too: NaN differs from itself, and 0 equals negative zero.
bool strettamenteUguali(const ValoreJs &a, const ValoreJs &b)
{
    if (a.tipo != b.tipo)
        return false;
    switch (a.tipo) {
    case ValoreJs::Tipo::Indefinito:
    case ValoreJs::Tipo::Nullo: return true;
    case ValoreJs::Tipo::Logico: return a.logico == b.logico;
    case ValoreJs::Tipo::Numero: return a.numero == b.numero;
    case ValoreJs::Tipo::Testo: return a.testo == b.testo;
    }
    return false;
}

bool assente(const ValoreJs &v) { return v.tipo == ValoreJs::Tipo::Indefinito || v.tipo == ValoreJs::Tipo::Nullo; }

// The loose equality between primitives; false when a text's number is the engine's.
bool uguali(const ValoreJs &a, const ValoreJs &b, bool &fuori)
{
    if (a.tipo == b.tipo) {
        fuori = strettamenteUguali(a, b);
        return true;
    }
    // Must come before the conversion to numbers: null equals undefined and nothing else, whereas
    // converted it would be 0 and equal to 0 or "".
    if (assente(a) || assente(b)) {
        fuori = assente(a) && assente(b);
        return true;
    }
    // A number against a text or a truth value: both as numbers.
    double x = 0, y = 0;
    // "1" against true compares 1 with 1 and matches; a text that is no number gives NaN and
    // matches nothing.
    if (!numero(a, x) || !numero(b, y))
        return false;
    fuori = x == y;
    return true;
}

// The texts' order by UTF-16 code units.
int confrontaTesti(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a.at(i) != b.at(i))
            return a.at(i).unicode() < b.at(i).unicode() ? -1 : 1;
    // With a common beginning the shorter text comes first: "1" before "12". "10" comes before
    // "9", decided at the first character.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A number as a whole one for substr: NaN 0, the rest truncated toward zero.
double intero(double d) { return std::isnan(d) ? 0 : std::trunc(d); }

// Property names that every object inherits: a name that is not the object's own reaches
// them, so they are left to the engine.
bool nomeEreditato(const QString &nome)
{
    static const char16_t *const nomi[] = {u"constructor",          u"__proto__",        u"hasOwnProperty",
                                            u"isPrototypeOf",        u"propertyIsEnumerable", u"toLocaleString",
                                            u"toString",             u"valueOf",          u"__defineGetter__",
                                            u"__defineSetter__",     u"__lookupGetter__", u"__lookupSetter__"};
    for (const char16_t *n : nomi)
        if (nome == QStringView(n))
            return true;
    return false;
}

} // namespace

// ---- The expression read

struct EspressioneNativa::Nodo {
    // The order carries no meaning for evaluation, but the kinds do: those from Stringa on are
    // calls, which valuta leaves to its second switch after computing their arguments.
    enum class Op : unsigned char {
        Costante, Riga, Totale, TotaleGruppo, Parametro, Pagina,
        Meno, Piu, Non,
        Somma, Differenza, Prodotto, Quoziente,
        Uguale, Diverso, Identico, NonIdentico, Minore, Maggiore, MinoreUguale, MaggioreUguale,
        E, O, Se,
        Stringa, Assoluto, Lire, Euro, Importo, Data, Numero, Periodo, StampatoIl, Trim, Substr,
    };
    Op op = Op::Costante;
    // Indexes into nodi_, not pointers, because the vector moves its nodes as it grows. -1 stands
    // for no operand.
    int a = -1, b = -1, c = -1;   // operands; of a method, a is what it is called on
    // The call's arguments are the run of `argomenti` entries of argomenti_ starting at
    // primoArgomento.
    int primoArgomento = 0, argomenti = 0;
    ValoreJs costante;
    QString nome, gruppo;
    // A name looked up once for the columns or totals it was looked up in.
    mutable unsigned generazione = 0;
    // Found column or position in the totals, negative when there is none. It holds while
    // `generazione` equals the environment's number. A new node has generation 0, so an
    // environment numbered 0 would skip the lookup and leave -1 here.
    mutable int indice = -1;
    mutable const ValoreJs *parametro = nullptr;
};

namespace {

using Nodo = EspressioneNativa::Nodo;
using Op = Nodo::Op;

struct Simbolo {
    enum class Tipo { Segno, Nome, Numero, Testo } tipo = Tipo::Segno;
    QString testo;  // the sign, the name or the text's value
    double numero = 0;
};

bool inizioNome(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$'; }
bool parteNome(char16_t c) { return inizioNome(c) || cifraDecimale(c); }

// The text in symbols; false for what is not read here: comments, regular expressions,
// template texts, escapes in names, non-ASCII outside texts, octal numbers and escapes,
// line continuations.
bool simboli(const QString &t, std::vector<Simbolo> &fuori)
{
    // One pass from left to right. Each turn of the loop takes one symbol and moves `i` past it; a
    // false gives up the expression as a whole, not just the symbol.
    const qsizetype n = t.size();
    qsizetype i = 0;
    // The longest signs first, so that "===" is not read as "==" "=" (nor "!==" as "!=" "=").
    static const char16_t *const segni[] = {
        u">>>=", u"...", u"===", u"!==", u"**=", u"<<=", u">>=", u">>>", u"&&=", u"||=", u"?\?=",
        u"=>", u"==", u"!=", u"<=", u">=", u"&&", u"||", u"??", u"++", u"--", u"+=", u"-=", u"*=",
        u"/=", u"%=", u"&=", u"|=", u"^=", u"<<", u">>", u"**",
    };
    while (i < n) {
        const char16_t c = t.at(i).unicode();
        if (spazioAscii(c)) {
            ++i;
            continue;
        }
        Simbolo s;
        // A point followed by a digit starts a number, so ".5" is one symbol.
        if (cifraDecimale(c) || (c == u'.' && i + 1 < n && cifraDecimale(t.at(i + 1).unicode()))) {
            s.tipo = Simbolo::Tipo::Numero;
            qsizetype j = i;
            if (c == u'0' && i + 1 < n && (t.at(i + 1) == u'x' || t.at(i + 1) == u'X')) {
                j = i + 2;
                double v = 0;
                while (j < n && cifraEsadecimale(t.at(j).unicode()) >= 0)
                    v = v * 16 + cifraEsadecimale(t.at(j++).unicode());
                // "0x" with no digits, or with more than the 13 a double surely holds exactly.
                if (j == i + 2 || j - i - 2 > 13)
                    return false;
                s.numero = v;
            } else {
                // Also refuses "0e5", since the "e" could begin a name; it is left to the engine
                // with the rest.
                if (c == u'0' && i + 1 < n && parteNome(t.at(i + 1).unicode()))
                    return false;  // octal, binary, or a digit after a leading zero
                j = i + decimale(QStringView(t).mid(i));
                if (j == i || j - i > 30 || !leggiDecimale(QStringView(t).mid(i, j - i), s.numero))
                    return false;
            }
            // A number runs into no name, digit or escape.
            if (j < n && (parteNome(t.at(j).unicode()) || t.at(j) == u'\\' || t.at(j).unicode() >= 0x80))
                return false;
            i = j;
        } else if (inizioNome(c)) {
            qsizetype j = i;
            while (j < n && parteNome(t.at(j).unicode()))
                ++j;
            // The name would go on with an escape or a letter outside ASCII, so stopping here
            // would cut it in two.
            if (j < n && (t.at(j) == u'\\' || t.at(j).unicode() >= 0x80))
                return false;
            s.tipo = Simbolo::Tipo::Nome;
            s.testo = t.mid(i, j - i);
            i = j;
        } else if (c == u'\'' || c == u'"') {
            s.tipo = Simbolo::Tipo::Testo;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                const char16_t d = t.at(j).unicode();
                // `j` stays on the closing quote; the step after the loop passes over it.
                if (d == c)
                    break;
                if (d == u'\n' || d == u'\r' || d == 0x2028 || d == 0x2029)
                    return false;
                if (d != u'\\') {
                    s.testo += QChar(d);
                    ++j;
                    continue;
                }
                if (++j >= n)
                    return false;
                const char16_t e = t.at(j).unicode();
                ++j;
                switch (e) {
                case u'n': s.testo += u'\n'; break;
                case u't': s.testo += u'\t'; break;
                case u'r': s.testo += u'\r'; break;
                case u'b': s.testo += u'\b'; break;
                case u'f': s.testo += u'\f'; break;
                case u'v': s.testo += u'\v'; break;
                case u'0':
                    // A backslash and 0 mean the null character only when no digit follows;
                    // otherwise it is an octal escape.
                    if (j < n && cifraDecimale(t.at(j).unicode()))
                        return false;
                    s.testo += QChar(u'\0');
                    break;
                case u'x': {
                    if (j + 1 >= n || cifraEsadecimale(t.at(j).unicode()) < 0 || cifraEsadecimale(t.at(j + 1).unicode()) < 0)
                        return false;
                    // "\x41" gives 4 * 16 + 1 = 65, the letter A.
                    s.testo += QChar(char16_t(cifraEsadecimale(t.at(j).unicode()) * 16 + cifraEsadecimale(t.at(j + 1).unicode())));
                    j += 2;
                    break;
                }
                case u'u': {
                    char32_t codice = 0;
                    if (j < n && t.at(j) == u'{') {
                        qsizetype k = j + 1;
                        // Stopping once the value passes 0x10FFFF keeps a long run of digits from
                        // overflowing `codice`; the check below then refuses it.
                        while (k < n && cifraEsadecimale(t.at(k).unicode()) >= 0 && codice <= 0x10FFFF)
                            codice = codice * 16 + char32_t(cifraEsadecimale(t.at(k++).unicode()));
                        if (k == j + 1 || k >= n || t.at(k) != u'}' || codice > 0x10FFFF)
                            return false;
                        j = k + 1;
                    } else {
                        if (j + 3 >= n)
                            return false;
                        for (qsizetype k = j; k < j + 4; ++k) {
                            const int h = cifraEsadecimale(t.at(k).unicode());
                            if (h < 0)
                                return false;
                            codice = codice * 16 + char32_t(h);
                        }
                        j += 4;
                    }
                    // Texts are UTF-16, so a higher code point takes two units: 0x1F600 leaves
                    // 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200
                    // give 0xDE00.
                    if (codice > 0xFFFF) {
                        const char32_t resto = codice - 0x10000;
                        s.testo += QChar(char16_t(0xD800 + (resto >> 10)));
                        s.testo += QChar(char16_t(0xDC00 + (resto & 0x3FF)));
                    } else {
                        s.testo += QChar(char16_t(codice));
                    }
                    break;
                }
                default:
                    // Octal escapes, \8 \9 and line continuations are the engine's.
                    if (cifraDecimale(e) || e == u'\n' || e == u'\r' || e == 0x2028 || e == 0x2029)
                        return false;
                    s.testo += QChar(e);
                }
            }
            i = j + 1;
        } else {
            // Tested before the signs, or the start of a comment would be read as a division.
            if (c == u'/' && i + 1 < n && (t.at(i + 1) == u'/' || t.at(i + 1) == u'*'))
                return false;
            const QStringView resto = QStringView(t).mid(i);
            qsizetype lungo = 1;
            // Signs without a rule in Lettore are still taken whole, so that they are refused
            // there. Read as two minus signs, "a--b" would pass as a - (-b), which the language
            // does not accept.
            for (const char16_t *g : segni)
                if (resto.startsWith(QStringView(g))) {
                    lungo = QStringView(g).size();
                    break;
                }
            // "?." not before a digit chains optionally.
            if (lungo == 1 && c == u'?' && i + 1 < n && t.at(i + 1) == u'.' &&
                !(i + 2 < n && cifraDecimale(t.at(i + 2).unicode())))
                lungo = 2;
            // A character outside this list starts no symbol; a backtick or "@", for example, ends
            // the reading.
            if (lungo == 1 && !QStringView(u"()[]{}.,;:?+-*/%<>!=&|^~").contains(QChar(c)))
                return false;
            s.testo = resto.left(lungo).toString();
            i += lungo;
        }
        fuori.push_back(std::move(s));
    }
    return true;
}

// A recursive-descent reader: the methods call one another from the loosest binding to the
// tightest, condizionale, o, e, uguaglianza, relazione, somma, prodotto, unaria, primaria. Those
// that read an expression return the index of its node or -1. Symbols already taken are not given
// back, so a -1 must travel up to leggi and end the reading.
class Lettore {
public:
    Lettore(const std::vector<Simbolo> &s, std::vector<Nodo> &nodi, std::vector<int> &argomenti)
        : s_(s), nodi_(nodi), argomenti_(argomenti)
    {
    }

    int leggi()
    {
        const int r = condizionale();
        // Symbols left over mean that the text was not one whole expression, as in "1 2".
        return r >= 0 && i_ == s_.size() ? r : -1;
    }

private:
    bool segno(const char16_t *g)
    {
        // Moves on only when the sign matches, so alternatives can be tried in turn. Testing the
        // kind keeps a quoted "(" from passing as a parenthesis.
        if (i_ < s_.size() && s_[i_].tipo == Simbolo::Tipo::Segno && s_[i_].testo == QStringView(g)) {
            ++i_;
            return true;
        }
        return false;
    }

    bool nome(QString &fuori)
    {
        if (i_ < s_.size() && s_[i_].tipo == Simbolo::Tipo::Nome) {
            fuori = s_[i_++].testo;
            return true;
        }
        return false;
    }

    // A name after `row.`, `totale.` and the like: not one that every object inherits.
    bool proprieta(QString &fuori) { return segno(u".") && nome(fuori) && !nomeEreditato(fuori); }

    int nodo(Op op, int a = -1, int b = -1, int c = -1)
    {
        Nodo n;
        n.op = op;
        n.a = a;
        n.b = b;
        n.c = c;
        // Operands are built before the node that uses them. Adding a node can move the vector, so
        // a reference to an earlier node must not be kept across this call.
        nodi_.push_back(std::move(n));
        return int(nodi_.size()) - 1;
    }

    // A call's arguments after its name: "(" then expressions separated by "," then ")".
    int chiamata(Op op, int oggetto = -1)
    {
        if (!segno(u"("))
            return -1;
        // Collected apart because a nested call appends its own arguments to argomenti_ while
        // being read. In lire(numero(1, 2)) the inner two go in first and the outer one after
        // them, and each call's run stays unbroken.
        std::vector<int> elenco;
        if (!segno(u")")) {
            do {
                const int a = condizionale();
                if (a < 0)
                    return -1;
                elenco.push_back(a);
            } while (segno(u","));
            if (!segno(u")"))
                return -1;
        }
        const int n = nodo(op, oggetto);
        nodi_[std::size_t(n)].primoArgomento = int(argomenti_.size());
        nodi_[std::size_t(n)].argomenti = int(elenco.size());
        argomenti_.insert(argomenti_.end(), elenco.begin(), elenco.end());
        return n;
    }

    // Counts one level for as long as it lives, so every return path of the method takes the level
    // off again.
    struct Profondita {
        explicit Profondita(int &p) : p_(++p) {}
        ~Profondita() { --p_; }
        int &p_;
    };

    int condizionale()
    {
        const Profondita p(profondita_);
        // Bounds the recursion on deeply nested text. Both condizionale and unaria count, so a
        // pair of parentheses uses two of the hundred levels.
        if (profondita_ > 100)
            return -1;
        const int condizione = o();
        if (condizione < 0 || !segno(u"?"))
            return condizione;
        const int si = condizionale();
        if (si < 0 || !segno(u":"))
            return -1;
        // Reading a whole conditional here makes chains group to the right: a ? b : c ? d : e is a
        // ? b : (c ? d : e).
        const int no = condizionale();
        return no < 0 ? -1 : nodo(Op::Se, condizione, si, no);
    }

    template <class Sotto> int binaria(Sotto sotto, std::initializer_list<std::pair<const char16_t *, Op>> operatori)
    {
        int a = (this->*sotto)();
        while (a >= 0) {
            bool trovato = false;
            for (const auto &[g, op] : operatori)
                if (segno(g)) {
                    const int b = (this->*sotto)();
                    // The node built so far becomes the left operand of the next one, so operators
                    // of one level group to the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
                    a = b < 0 ? -1 : nodo(op, a, b);
                    trovato = true;
                    break;
                }
            if (!trovato)
                break;
        }
        return a;
    }

    int o() { return binaria(&Lettore::e, {{u"||", Op::O}}); }
    int e() { return binaria(&Lettore::uguaglianza, {{u"&&", Op::E}}); }
    int uguaglianza()
    {
        return binaria(&Lettore::relazione, {{u"===", Op::Identico}, {u"!==", Op::NonIdentico}, {u"==", Op::Uguale},
                                             {u"!=", Op::Diverso}});
    }
    int relazione()
    {
        return binaria(&Lettore::somma, {{u"<=", Op::MinoreUguale}, {u">=", Op::MaggioreUguale}, {u"<", Op::Minore},
                                         {u">", Op::Maggiore}});
    }
    int somma() { return binaria(&Lettore::prodotto, {{u"+", Op::Somma}, {u"-", Op::Differenza}}); }
    int prodotto() { return binaria(&Lettore::unaria, {{u"*", Op::Prodotto}, {u"/", Op::Quoziente}}); }

    int unaria()
    {
        const Profondita p(profondita_);
        if (profondita_ > 100)
            return -1;
        // Calling itself allows signs in a row, as in "!!x" or "- -x". Methods are read in the
        // innermost call, so they bind first: -a.trim() is -(a.trim()).
        for (const auto &[g, op] : {std::pair{u"-", Op::Meno}, std::pair{u"+", Op::Piu}, std::pair{u"!", Op::Non}})
            if (segno(g)) {
                const int a = unaria();
                return a < 0 ? -1 : nodo(op, a);
            }
        int a = primaria();
        // Methods of a text.
        while (a >= 0 && segno(u".")) {
            QString metodo;
            if (!nome(metodo))
                return -1;
            if (metodo == u"trim")
                a = chiamata(Op::Trim, a);
            else if (metodo == u"substr")
                a = chiamata(Op::Substr, a);
            else
                return -1;
        }
        return a;
    }

    int primaria()
    {
        if (i_ >= s_.size())
            return -1;
        const Simbolo &s = s_[i_];
        if (s.tipo == Simbolo::Tipo::Numero || s.tipo == Simbolo::Tipo::Testo) {
            ++i_;
            const int n = nodo(Op::Costante);
            nodi_[std::size_t(n)].costante =
                s.tipo == Simbolo::Tipo::Numero ? ValoreJs::daNumero(s.numero) : ValoreJs::daTesto(s.testo);
            return n;
        }
        if (segno(u"(")) {
            const int a = condizionale();
            // Parentheses leave no node of their own: the shape of the tree already holds the
            // grouping.
            return a >= 0 && segno(u")") ? a : -1;
        }
        QString primo;
        if (!nome(primo))
            return -1;
        const auto costante = [&](const ValoreJs &v) {
            const int n = nodo(Op::Costante);
            nodi_[std::size_t(n)].costante = v;
            return n;
        };
        const auto nominato = [&](Op op, const QString &nomeProprieta, const QString &gruppo = QString()) {
            const int n = nodo(op);
            nodi_[std::size_t(n)].nome = nomeProprieta;
            nodi_[std::size_t(n)].gruppo = gruppo;
            return n;
        };
        QString p, g;
        if (primo == u"true" || primo == u"false")
            return costante(ValoreJs::daLogico(primo == u"true"));
        if (primo == u"null")
            return costante(ValoreJs::nullo());
        if (primo == u"pagina")
            return nodo(Op::Pagina);
        if (primo == u"row")
            return proprieta(p) ? nominato(Op::Riga, p) : -1;
        if (primo == u"totale")
            return proprieta(p) ? nominato(Op::Totale, p) : -1;
        // Takes two names, the group and then the total: gruppo.g.p is stored with `gruppo` g and
        // `nome` p.
        if (primo == u"gruppo")
            return proprieta(g) && proprieta(p) ? nominato(Op::TotaleGruppo, p, g) : -1;
        if (primo == u"oreportenv") {
            if (!proprieta(p))
                return -1;
            // This one is a call and needs its parentheses; other names after `oreportenv` are
            // parameters.
            if (p == u"stampatoil")
                return chiamata(Op::StampatoIl);
            return nominato(Op::Parametro, p);
        }
        if (primo == u"Math")
            return segno(u".") && nome(p) && p == u"abs" ? chiamata(Op::Assoluto) : -1;
        static const std::pair<const char16_t *, Op> funzioni[] = {
            {u"String", Op::Stringa}, {u"lire", Op::Lire},     {u"euro", Op::Euro},       {u"importo", Op::Importo},
            {u"data", Op::Data},      {u"numero", Op::Numero}, {u"periodo", Op::Periodo},
        };
        for (const auto &[f, op] : funzioni)
            if (primo == QStringView(f))
                return chiamata(op);
        // A name not known here may still mean something to the engine.
        return -1;
    }

    const std::vector<Simbolo> &s_;
    std::vector<Nodo> &nodi_;
    std::vector<int> &argomenti_;
    std::size_t i_ = 0;
    int profondita_ = 0;
};

} // namespace

// Defined here, where Nodo is complete: a vector of nodes cannot be destroyed where the type is
// only declared.
EspressioneNativa::~EspressioneNativa() = default;

std::unique_ptr<EspressioneNativa> EspressioneNativa::leggi(const QString &testo)
{
    std::vector<Simbolo> s;
    if (!simboli(testo, s) || s.empty())
        return nullptr;
    std::unique_ptr<EspressioneNativa> e(new EspressioneNativa);
    e->radice_ = Lettore(s, e->nodi_, e->argomenti_).leggi();
    // The nodes built before the failure go away with `e`; no partial tree reaches the caller.
    if (e->radice_ < 0)
        return nullptr;
    return e;
}

bool EspressioneNativa::valuta(const AmbienteNativo &ambiente, ValoreJs &fuori) const
{
    // `fuori` is to be read only after a true: on a false the caller must discard it and use the
    // engine.
    return valuta(radice_, ambiente, fuori);
}

bool EspressioneNativa::argomento(const Nodo &n, int k, const AmbienteNativo &ambiente, ValoreJs &fuori) const
{
    if (k >= n.argomenti) {
        fuori = ValoreJs();
        return true;
    }
    return valuta(argomenti_[std::size_t(n.primoArgomento + k)], ambiente, fuori);
}

namespace {

// The helper `data`: a text of a date in the report's picture, from what the engine hands on
// to it (nothing as an empty text).
bool dataReport(const ValoreJs &v, ValoreJs &fuori)
{
    QVariant x;
    switch (v.tipo) {
    case ValoreJs::Tipo::Indefinito:
    case ValoreJs::Tipo::Nullo: x = QString(QLatin1String("")); break;
    case ValoreJs::Tipo::Logico: x = v.logico; break;
    case ValoreJs::Tipo::Numero: x = v.numero; break;
    case ValoreJs::Tipo::Testo: x = v.testo; break;
    }
    fuori = ValoreJs::daTesto(formatoDataReport(x));
    return true;
}

} // namespace

bool EspressioneNativa::valuta(int indice, const AmbienteNativo &ambiente, ValoreJs &fuori) const
{
    const Nodo &n = nodi_[std::size_t(indice)];
    ValoreJs a, b;
    double x = 0, y = 0;
    switch (n.op) {
    case Op::Costante: fuori = n.costante; return true;
    case Op::Pagina: fuori = ValoreJs::daNumero(ambiente.pagina); return true;
    case Op::Riga: {
        // Without rows a column reads as undefined, whatever its name.
        if (!ambiente.righe) {
            fuori = ValoreJs();
            return true;
        }
        if (n.generazione != ambiente.generazioneRighe) {
            // As the engine's `row` holds them: by name, the last column of a name winning.
            n.indice = -1;
            for (int c = 0; c < ambiente.righe->numeroColonne(); ++c)
                if (ambiente.righe->nomeColonna(c) == n.nome)
                    n.indice = c;
            n.generazione = ambiente.generazioneRighe;
        }
        if (n.indice < 0) {
            // With righeMiste set, a column that is absent here is not taken as undefined but left
            // to the engine.
            if (ambiente.righeMiste)
                return false;
            fuori = ValoreJs();
            return true;
        }
        fuori = valoreDaVariant(ambiente.righe->valore(ambiente.riga, n.indice));
        return true;
    }
    case Op::Totale:
    case Op::TotaleGruppo: {
        if (ambiente.totaliRinominati)
            return false;
        if (!ambiente.totaliScritti) {
            // The engine's objects as they start: the count only, no group.
            if (n.op == Op::TotaleGruppo)
                return false;
            fuori = n.nome == u"righe" ? ValoreJs::daNumero(0) : ValoreJs();
            return true;
        }
        if (n.generazione != ambiente.generazioneTotali) {
            // The last total and group of a name, as the engine's objects hold them; a total
            // named "righe" over the count.
            const int blocco = 1 + int(ambiente.nomiTotali.size());
            // valoriTotali is one flat list of blocks, the report's first and then one per group;
            // a block is the row count followed by the totals. With two totals a block is 3 long,
            // so the second group starts at 6 and its first total is at 7.
            int inizio = 0;
            if (n.op == Op::TotaleGruppo) {
                inizio = -1;
                for (int g = 0; g < ambiente.nomiGruppi.size(); ++g)
                    if (ambiente.nomiGruppi.at(g) == n.gruppo)
                        inizio = (g + 1) * blocco;
            }
            n.indice = -1;
            if (inizio >= 0) {
                n.indice = -2;  // the object is there, the name not
                for (int k = 0; k < ambiente.nomiTotali.size(); ++k)
                    if (ambiente.nomiTotali.at(k) == n.nome)
                        n.indice = inizio + 1 + k;
                // The count answers to "righe" only when no total took that name in the loop
                // above.
                if (n.indice == -2 && n.nome == u"righe")
                    n.indice = inizio;
            }
            n.generazione = ambiente.generazioneTotali;
        }
        if (n.indice == -1)
            return false;  // a group that is not there: the engine's fault
        // A position past the values present reads as undefined too.
        if (n.indice == -2 || n.indice >= ambiente.valoriTotali.size()) {
            fuori = ValoreJs();
            return true;
        }
        fuori = ValoreJs::daNumero(ambiente.valoriTotali.at(n.indice));
        return true;
    }
    case Op::Parametro:
        // Looked up once and then kept as a pointer into the environment's own table, with no
        // generation to renew it: the table must stay in place and unchanged for as long as this
        // expression is evaluated. A missing parameter points to `indefinito`, so that null can
        // mean not looked up yet.
        if (!n.parametro) {
            const auto it = ambiente.parametri.constFind(n.nome);
            static const ValoreJs indefinito;
            n.parametro = it == ambiente.parametri.cend() ? &indefinito : &it.value();
        }
        fuori = *n.parametro;
        return true;
    case Op::Meno:
    case Op::Piu:
        if (!valuta(n.a, ambiente, a) || !numero(a, x))
            return false;
        fuori = ValoreJs::daNumero(n.op == Op::Meno ? -x : x);
        return true;
    case Op::Non:
        if (!valuta(n.a, ambiente, a))
            return false;
        fuori = ValoreJs::daLogico(!vero(a));
        return true;
    case Op::Somma:
        if (!valuta(n.a, ambiente, a) || !valuta(n.b, ambiente, b))
            return false;
        // One text is enough to join instead of adding: 1 + "2" is "12", while true + 1 is 2 and
        // undefined + 1 is NaN.
        if (a.tipo == ValoreJs::Tipo::Testo || b.tipo == ValoreJs::Tipo::Testo) {
            fuori = ValoreJs::daTesto(testo(a) + testo(b));
            return true;
        }
        if (!numero(a, x) || !numero(b, y))
            return false;
        fuori = ValoreJs::daNumero(x + y);
        return true;
    case Op::Differenza:
    case Op::Prodotto:
    case Op::Quoziente:
        if (!valuta(n.a, ambiente, a) || !valuta(n.b, ambiente, b) || !numero(a, x) || !numero(b, y))
            return false;
        // Division by zero needs no test: doubles give Infinity, -Infinity or NaN, as the language
        // does.
        fuori = ValoreJs::daNumero(n.op == Op::Differenza ? x - y : n.op == Op::Prodotto ? x * y : x / y);
        return true;
    case Op::Uguale:
    case Op::Diverso: {
        bool r = false;
        if (!valuta(n.a, ambiente, a) || !valuta(n.b, ambiente, b) || !uguali(a, b, r))
            return false;
        fuori = ValoreJs::daLogico(n.op == Op::Uguale ? r : !r);
        return true;
    }
    case Op::Identico:
    case Op::NonIdentico:
        if (!valuta(n.a, ambiente, a) || !valuta(n.b, ambiente, b))
            return false;
        // Comparing with the operator flips the answer for "!==" without a second branch.
        fuori = ValoreJs::daLogico(strettamenteUguali(a, b) == (n.op == Op::Identico));
        return true;
    case Op::Minore:
    case Op::Maggiore:
    case Op::MinoreUguale:
    case Op::MaggioreUguale: {
        if (!valuta(n.a, ambiente, a) || !valuta(n.b, ambiente, b))
            return false;
        bool r = false;
        // Text order applies only when both are texts: "10" < "9" is true, but "10" < 9 compares
        // numbers and is false.
        if (a.tipo == ValoreJs::Tipo::Testo && b.tipo == ValoreJs::Tipo::Testo) {
            const int c = confrontaTesti(a.testo, b.testo);
            r = n.op == Op::Minore ? c < 0 : n.op == Op::Maggiore ? c > 0 : n.op == Op::MinoreUguale ? c <= 0 : c >= 0;
        } else {
            if (!numero(a, x) || !numero(b, y))
                return false;
            // NaN on either side: false for every one of them.
            r = n.op == Op::Minore ? x < y : n.op == Op::Maggiore ? x > y : n.op == Op::MinoreUguale ? x <= y : x >= y;
        }
        fuori = ValoreJs::daLogico(r);
        return true;
    }
    case Op::E:
    case Op::O:
        if (!valuta(n.a, ambiente, a))
            return false;
        // The result is the operand itself, not a truth value: "" || "x" gives "x" and 0 && y
        // gives 0. When the left side decides, the right one is not evaluated, so a part that only
        // the engine can compute does no harm there.
        if (vero(a) == (n.op == Op::O)) {
            fuori = std::move(a);
            return true;
        }
        return valuta(n.b, ambiente, fuori);
    case Op::Se:
        if (!valuta(n.a, ambiente, a))
            return false;
        // Only the chosen branch is evaluated; the other may be one this code would refuse.
        return valuta(vero(a) ? n.b : n.c, ambiente, fuori);
    default: break;
    }

    // Calls: every argument first, left to right.
    ValoreJs primo, secondo;
    // Arguments past the second are evaluated although no helper uses them, because one that
    // cannot be computed here must still send the call to the engine.
    for (int k = 0; k < n.argomenti; ++k) {
        ValoreJs v;
        if (!argomento(n, k, ambiente, v))
            return false;
        if (k == 0)
            primo = std::move(v);
        else if (k == 1)
            secondo = std::move(v);
    }
    switch (n.op) {
    // The count tells String() from String(undefined): the first is empty, the second is
    // "undefined".
    case Op::Stringa: fuori = ValoreJs::daTesto(n.argomenti == 0 ? QString() : testo(primo)); return true;
    case Op::Assoluto:
        if (!numero(primo, x))
            return false;
        fuori = ValoreJs::daNumero(std::fabs(x));
        return true;
    case Op::Lire:
    case Op::Euro:
    case Op::Importo:
        if (!numero(primo, x))
            return false;
        fuori = ValoreJs::daTesto(n.op == Op::Lire   ? formatoLire(x)
                                  : n.op == Op::Euro ? formatoEuro(x)
                                                     : formatoImporto(x, ambiente.valutacur));
        return true;
    case Op::Numero: {
        if (!numero(primo, x))
            return false;
        // The decimals go to a whole-number parameter: only a whole number in its range here.
        int decimali = 0;
        if (secondo.tipo != ValoreJs::Tipo::Indefinito) {
            // NaN differs from its own truncation and is refused as well. The limit of 1e9 keeps
            // the conversion to int within range; numeroReport then brings the value to 0..9.
            if (secondo.tipo != ValoreJs::Tipo::Numero || secondo.numero != std::trunc(secondo.numero) ||
                std::fabs(secondo.numero) > 1e9)
                return false;
            decimali = int(secondo.numero);
        }
        fuori = ValoreJs::daTesto(numeroReport(x, decimali, ambiente.valutacur));
        return true;
    }
    case Op::Data: return dataReport(primo, fuori);
    case Op::Periodo: {
        const auto parametro = [&](const char *nome) {
            const auto it = ambiente.parametri.constFind(QString::fromLatin1(nome));
            // A parameter that is not there becomes undefined, which dataReport treats as an empty
            // text.
            return it == ambiente.parametri.cend() ? ValoreJs() : it.value();
        };
        ValoreJs da, al;
        if (!dataReport(parametro("data_da"), da) || !dataReport(parametro("data_a"), al))
            return false;
        const QString &d = da.testo, &f = al.testo;
        // The wording follows which ends came out as non-empty texts: both, the start alone, the
        // end alone, or neither, which gives an empty text.
        fuori = ValoreJs::daTesto(!d.isEmpty() && !f.isEmpty() ? QStringLiteral("Periodo dal ") + d + QStringLiteral(" al ") + f
                                  : !d.isEmpty()                ? QStringLiteral("Dal ") + d
                                  : !f.isEmpty()                ? QStringLiteral("Fino al ") + f
                                                                : QString());
        return true;
    }
    case Op::StampatoIl:
        // No argument counts as false and gives the full `stampatoil`.
        fuori = ValoreJs::daTesto(vero(primo) ? ambiente.stampatoilSoloData : ambiente.stampatoil);
        return true;
    case Op::Trim:
    case Op::Substr: {
        ValoreJs oggetto;
        // These methods belong to texts; called on another kind they are the engine's to fail on.
        // The object is evaluated after the arguments, which cannot be noticed because evaluation
        // changes nothing but remembered lookups.
        if (!valuta(n.a, ambiente, oggetto) || oggetto.tipo != ValoreJs::Tipo::Testo)
            return false;
        const QString &s = oggetto.testo;
        if (n.op == Op::Trim) {
            qsizetype inizio = 0, fine = s.size();
            bool certo = true;
            while (inizio < fine && spazioJs(s.at(inizio).unicode(), certo))
                ++inizio;
            // Checked between the two loops, since the second one resets `certo`.
            if (!certo)
                return false;
            while (fine > inizio && spazioJs(s.at(fine - 1).unicode(), certo))
                --fine;
            if (!certo)
                return false;
            // With nothing to take off, the text is passed on as it is, without building a new
            // one.
            fuori = ValoreJs::daTesto(inizio == 0 && fine == s.size() ? s : s.mid(inizio, fine - inizio));
            return true;
        }
        // The arithmetic stays in doubles until both values are within the text, so Infinity or a
        // huge number is limited before it becomes an integer.
        const double lunghezza = double(s.size());
        double inizio = 0;
        if (n.argomenti > 0) {
            if (!numero(primo, x))
                return false;
            inizio = intero(x);
        }
        // A negative start counts from the end: "ABCDE".substr(-3, 2) starts at 5 - 3 = 2, takes
        // min(2, 3) = 2 characters and gives "CD". Further back than the beginning means 0.
        if (inizio < 0)
            inizio = std::max(lunghezza + inizio, 0.0);
        inizio = std::min(inizio, lunghezza);
        double quanti = lunghezza - inizio;
        // An undefined length, given or left out, means the rest of the text; null converts to 0
        // and gives an empty one.
        if (secondo.tipo != ValoreJs::Tipo::Indefinito) {
            if (!numero(secondo, y))
                return false;
            quanti = std::min(std::max(intero(y), 0.0), lunghezza - inizio);
        }
        fuori = ValoreJs::daTesto(s.mid(qsizetype(inizio), qsizetype(quanti)));
        return true;
    }
    default: break;
    }
    return false;
}

} // namespace tavrin
