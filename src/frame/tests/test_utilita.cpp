/*
 * Exercises the helpers for names, arrays, lookups, placeholders and keys, most of them through
 * tables of input and expected result. The array and placeholder functions work on the argument
 * itself and also return something, so those tests check both the return value and what is left in
 * the argument. Searches count rows and columns from 1 and use 0 for "not found". Two tests touch
 * global arrays and first put known values in them.
 */
#include "frame/core/globali.h"
#include "frame/core/utilita.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Builds an array of text cells. An empty literal becomes an empty string cell, not an invalid
// variant, which the expected values with empty pieces depend on.
Vettore testi(std::initializer_list<const char *> t)
{
    Vettore v;
    for (const char *s : t)
        v.append(QString::fromUtf8(s));
    return v;
}

} // namespace

// Each name is an underscore and nine digits or capitals. Every name drawn goes into a set, so a
// repeat is caught however far apart the two draws are; ASSERT ends the test at the first bad name
// instead of reporting thousands.
TEST(NomeUnico, FormaEMaiRipetuto)
{
    const QRegularExpression forma(QStringLiteral("^_[0-9A-Z]{9}$"));
    QSet<QString> visti;
    for (int i = 0; i < 100000; ++i) {
        const QString nome = NomeUnico();
        ASSERT_TRUE(forma.match(nome).hasMatch()) << qPrintable(nome);
        ASSERT_FALSE(visti.contains(nome)) << qPrintable(nome);
        visti.insert(nome);
    }
}

// A text with n separators gives n + 1 pieces: "a,,b" has two commas and gives three, the middle
// one empty. Blanks around a piece are kept, and a separator other than the one passed is ordinary
// text.
TEST(StringToArray, Pezzi)
{
    struct Caso {
        const char *testo;
        char separatore;
        Vettore atteso;
    };
    const Caso casi[] = {
        {"a,b,c", ',', testi({"a", "b", "c"})},
        {"tutto", ',', testi({"tutto"})},
        {"a,", ',', testi({"a", ""})},
        {",a", ',', testi({"", "a"})},
        {"a,,b", ',', testi({"a", "", "b"})},
        {" a , b ", ',', testi({" a ", " b "})},
        {"x;y", ';', testi({"x", "y"})},
        {"x;y", ',', testi({"x;y"})},
    };
    for (const Caso &c : casi) {
        // Four old cells are more than any case yields, so a function that only overwrote the
        // front of the array would leave "vecchio" behind and fail.
        Vettore array = testi({"vecchio", "vecchio", "vecchio", "vecchio"});
        EXPECT_EQ(StringToArray(QString::fromUtf8(c.testo), array, QLatin1Char(c.separatore)), c.atteso.size())
            << c.testo;
        EXPECT_EQ(array, c.atteso) << c.testo;
    }
}

// An empty or blank text returns 0 but keeps the old contents, so a caller has to go by the
// returned count and not by the size of the array.
TEST(StringToArray, TestoVuotoLasciaLArray)
{
    for (const char *vuoto : {"", "   "}) {
        Vettore array = testi({"resta"});
        EXPECT_EQ(StringToArray(QString::fromUtf8(vuoto), array), 0);
        EXPECT_EQ(array, testi({"resta"}));
    }
}

// The return value is the change in size, not the new size: 3 to 5 gives 2, 5 to 2 gives -3.
// Growing appends cells after the existing ones and shrinking cuts from the end.
TEST(DimArray, RigheCresceERestringe)
{
    Vettore array = testi({"uno", "due", "tre"});
    EXPECT_EQ(DimArray_Righe(array, 5, QStringLiteral("CCCCC")), 2);
    EXPECT_EQ(array, testi({"uno", "due", "tre", "", ""}));

    EXPECT_EQ(DimArray_Righe(array, 2), -3);
    EXPECT_EQ(array, testi({"uno", "due"}));

    array = testi({"uno", "due", "tre"});
    EXPECT_EQ(DimArray_Righe(array, 2), -1);
    EXPECT_EQ(array, testi({"uno", "due"}));
}

TEST(DimArray, LetteraPerNumeroDiElemento)
{
    // The letter is that of the element's number, not of its offset from the old end.
    Vettore array = testi({"a"});
    // The first letter belongs to "a", which already exists and keeps its value. The new elements
    // 2 to 5 then take C, N, D and Z: empty string, 0.0, null date and false.
    EXPECT_EQ(DimArray_Righe(array, 5, QStringLiteral("XCNDZ")), 4);
    ASSERT_EQ(array.size(), 5);
    EXPECT_EQ(array.at(0), QVariant(QStringLiteral("a")));
    EXPECT_EQ(array.at(1), QVariant(QString()));
    EXPECT_EQ(array.at(2).typeId(), QMetaType::Double);
    EXPECT_EQ(array.at(2).toDouble(), 0.0);
    EXPECT_EQ(array.at(3).typeId(), QMetaType::QDate);
    EXPECT_TRUE(array.at(3).toDate().isNull());
    EXPECT_EQ(array.at(4), QVariant(false));

    // Without letters each new cell is false.
    Vettore senzaLettere;
    EXPECT_EQ(DimArray_Righe(senzaLettere, 2), 2);
    EXPECT_EQ(senzaLettere, (Vettore{false, false}));
}

// The change applies to each row, and the result is the difference in columns: 2 to 3 gives 1, 3
// to 1 gives -2. In "LLC" the first two letters fall on columns that exist, so just the C takes
// effect.
TEST(DimArray, ColonneTengonoLeCelle)
{
    Matrice m{{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(DimArray_Colonne(m, 3, QStringLiteral("LLC")), 1);
    EXPECT_EQ(m, (Matrice{{1, 2, QString()}, {3, 4, QString()}, {5, 6, QString()}}));
    EXPECT_EQ(DimArray_Colonne(m, 1), -2);
    EXPECT_EQ(m, (Matrice{{1}, {3}, {5}}));
}

TEST(CercaElementoArray, Matrice)
{
    // Rows 2 and 3 differ in the first column by one trailing blank, so looking for "Euro " must
    // pass over row 2 and return 3.
    const Matrice valute{{QStringLiteral("Lira"), QStringLiteral("L."), 1936.27, 1},
                         {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                         {QStringLiteral("Euro "), QStringLiteral("E."), 1.0, 7}};
    struct Caso {
        int colonna;
        QVariant valore;
        int riga;
    };
    // The rows have four cells, so columns 0 and 5 lie outside them; the search answers 0 there,
    // just as for a missing value.
    const Caso casi[] = {
        {4, 2, 2},
        {4, 2.0, 2},                       // numbers by value
        {4, 9, 0},
        {1, QStringLiteral("Euro"), 2},
        {1, QStringLiteral("Euro "), 3},   // trailing blanks count
        {1, QStringLiteral("Eur"), 0},
        {1, QStringLiteral("Lira  "), 0},
        {4, QStringLiteral("2"), 0},       // a text never equals a number
        {5, 1, 0},
        {0, 1, 0},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(CercaElementoArray(valute, c.colonna, c.valore), c.riga) << c.colonna << " " << qPrintable(c.valore.toString());
}

// With a single dimension the column has no effect: 7 finds "b" as well as 1 would. The cell "b "
// comes first, and skipping it shows that trailing blanks count here too.
TEST(CercaElementoArray, UnaDimensione)
{
    const Vettore v = testi({"a", "b ", "b"});
    EXPECT_EQ(CercaElementoArray(v, 7, QStringLiteral("b")), 3);
    EXPECT_EQ(CercaElementoArray(v, 1, QStringLiteral("b ")), 2);
    EXPECT_EQ(CercaElementoArray(v, 1, QStringLiteral("c")), 0);
    const QStringList l{QStringLiteral("I"), QStringLiteral("II")};
    EXPECT_EQ(CercaElementoArray(l, 1, QStringLiteral("II")), 2);
    EXPECT_EQ(CercaElementoArray(l, 1, QStringLiteral("II ")), 0);
}

// Placeholders #1 to #5 are replaced at each occurrence; #6 stays even with a sixth value, and a
// placeholder without a value stays as written.
TEST(SostituisciStringa, Segnaposti)
{
    struct Caso {
        const char *testo;
        QStringList valori;
        const char *atteso;
    };
    const Caso casi[] = {
        {"#1 e #1, poi #2", {QStringLiteral("x")}, "x e x, poi #2"},
        {"#1-#2-#3-#4-#5-#6", {"a", "b", "c", "d", "e", "f"}, "a-b-c-d-e-#6"},
        {"#1", {QStringLiteral("#2")}, "#2"},
        {"#1", {QStringLiteral("#2"), QStringLiteral("due")}, "due"},  // replacements run in order
        {"nessuno", {QStringLiteral("x")}, "nessuno"},
        {"#1", {}, "#1"},
    };
    // A value may itself contain a later placeholder: with "#2" and "due", "#1" becomes "#2" and
    // then "due". With "#2" alone the text stops at "#2".
    for (const Caso &c : casi) {
        QString testo = QString::fromUtf8(c.testo);
        EXPECT_EQ(SostituisciStringa(testo, c.valori), QString::fromUtf8(c.atteso)) << c.testo;
        EXPECT_EQ(testo, QString::fromUtf8(c.atteso)) << c.testo;
    }
    // A constant text can be passed as well: the result carries the replacement and the original
    // keeps its #1.
    const QString costante = QStringLiteral("conto #1");
    EXPECT_EQ(SostituisciStringa(costante, {QStringLiteral("101001")}), "conto 101001");
    EXPECT_EQ(costante, "conto #1");
}

// Outer blanks are ignored and an empty text passes, so true does not mean that a number is
// present. Signs, decimal marks, letters and inner blanks fail.
TEST(Utilita, ctrlnum)
{
    struct Caso {
        const char *testo;
        bool atteso;
    };
    const Caso casi[] = {
        {"200000", true}, {"", true},        {"   ", true},  {" 123 ", true},
        {"12.345", false}, {"1,5", false},   {"-5", false},  {"12a", false}, {"1 2", false},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ctrlnum(QString::fromUtf8(c.testo)), c.atteso) << '"' << c.testo << '"';
}

TEST(Utilita, TastiDiMovimento)
{
    // The range runs past both ends of the listed codes, so a code wrongly accepted is caught as
    // well as one wrongly refused.
    for (int codice = -1; codice < 300; ++codice) {
        const bool movimento = codice == 13 || codice == 9 || codice == 5 || codice == 24 || codice == 4 || codice == 19;
        EXPECT_EQ(TastoMovimentoPuro(codice), movimento) << codice;
    }
}

TEST(Utilita, PulisciButFondoEMultiReturn)
{
    // All flags are set first; otherwise the check could pass on an array that was already clear.
    arraybutfondo.fill(true);
    PulisciButFondo();
    for (bool flag : arraybutfondo)
        EXPECT_FALSE(flag);

    // Three old values against a request for two: the old cells must go, and the new ones start as
    // false.
    gamultireturn = testi({"Roma", "00100", "RM"});
    AllocaMultiReturn(2);
    EXPECT_EQ(gamultireturn, (Vettore{false, false}));
}

// The names depend on the machine running the test, so it can require no more than that they are
// filled in and carry no outer blanks.
TEST(Utilita, IdentitaDiRete)
{
    const QString utente = NetUserName();
    const QString computer = NetComputerName();
    EXPECT_FALSE(utente.isEmpty());
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_EQ(utente, utente.trimmed());
    EXPECT_EQ(computer, computer.trimmed());
}
