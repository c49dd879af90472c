/*
 * Checks the rules behind fiscal codes and VAT numbers without a form: a code is computed from a
 * person's data, read back into date, sex and place, and validated by its check character. Both
 * directions look places up in a table, so one fixture replaces the rows with a few known ones,
 * while the tests on shipped data leave them alone. Fixtures derived from the first change the
 * kind of company to show which of two place tables is read. Expected messages are queued before
 * the call that raises them.
 */
#include "frame/core/codfisc_partiva.h"
#include "frame/core/database_link.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// A company whose place table holds a few known places (and the family's table another one).
class CodiciFiscali : public ::testing::Test {
protected:
    // The company is built here, before SetUp runs, so a derived fixture has to choose its kind
    // through this argument.
    explicit CodiciFiscali(int qualecont = 2) : amb(qualecont) {}
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a half-filled
    // table.
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.comuni")));
        // The spelling is mixed on purpose: lookups ignore case, while reading a code back returns
        // the name as stored, "Roma" but "MILANO".
        const struct {
            int id;
            const char *nome;
            const char *cf;
            int tipo;
        } luoghi[] = {{1, "Roma", "H501", 1}, {2, "MILANO", "F205", 1}, {3, "FORLÌ", "D704", 1},
                      {4, "GERMANIA", "Z112", 2}};
        for (const auto &l : luoghi)
            ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.comuni (id, nome, cf, tipo) VALUES (?, ?, ?, ?)"),
                                   {l.id, QString::fromUtf8(l.nome), QString::fromLatin1(l.cf), l.tipo}));
        // The two tables share no place: TORINO is only here and ROMA only in the company's, so a
        // result tells which one was read.
        ASSERT_TRUE(odbpondra->eseguicomando(QStringLiteral("DELETE FROM zelnor.comuni")));
        ASSERT_TRUE(odbpondra->eseguicomando(
            QStringLiteral("INSERT INTO zelnor.comuni (id, nome, cf, tipo) VALUES (1, 'TORINO', 'L219', 1)")));
    }
    // Takes the names by value because calcola_codfisc changes them in place; the copies let a
    // test pass temporaries.
    QString calcola(QString cognome, QString nome, QDate data, int sesso, const QString &comune)
    {
        return cf.calcola_codfisc(cognome, nome, data, sesso, comune);
    }

    AmbienteAzienda amb;
    RisponditoreScriptato avvisi;
    codfisc_partiva cf;
};

TEST_F(CodiciFiscali, CalcoloDelCodice)
{
    struct Caso {
        const char *cognome, *nome;
        QDate data;
        int sesso;
        const char *comune;
        const char *atteso;  // the whole code, or its first 15 characters
    };
    // Worked examples: Gianfranco has G,N,F,R,N,C and gives GFR; Niccolò has N,C,C,L and gives
    // NCL. Elia has one consonant, so its vowels follow: LEI. The skipping is for first names
    // only: Müller has M,L,L,R and gives MLL. A woman's day has 40 added, so 28 becomes 68.
    const Caso casi[] = {
        {"Rossi", "Mario", {1980, 1, 1}, 1, "ROMA", "RSSMRA80A01H501U"},
        {"Bianchi", "Laura", {1985, 8, 1}, 2, "Milano", "BNCLRA85M41F205C"},
        {"Re", "Gianfranco", {1990, 12, 5}, 1, "ROMA", "REXGFR90T05H501"},   // C,V,X; 1st, 3rd, 4th consonant
        {"'", "Anna", {2001, 2, 28}, 2, "ROMA", "XXXNNA01B68H501"},          // no letters: XXX
        {"Verdi", "Marco", {1975, 6, 10}, 1, "ROMA", "VRDMRC75H10H501"},      // three consonants: all three
        {"Verdi", "Roberto", {1975, 6, 10}, 1, "ROMA", "VRDRRT75H10H501"},    // four: the second skipped
        {"Ai", "Ea", {1975, 6, 10}, 1, "ROMA", "AIXEAX75H10H501"},            // vowels padded with X
        {"Fò", "Èlia", {1960, 4, 30}, 2, "ROMA", "FOXLEI60D70H501"},          // accented vowels as plain ones
        {"Dè", "Niccolò", {1960, 4, 30}, 1, "ROMA", "DEXNCL60D30H501"},
        {"Rossi", "Mario", {1980, 1, 1}, 1, "  roma   ", "RSSMRA80A01H501U"},   // case and blanks of the name
        {"Müller", "Hans", {1970, 3, 3}, 1, "Germania", "MLLHNS70C03Z112"},
    };
    for (const Caso &c : casi) {
        const QString codice = calcola(QString::fromUtf8(c.cognome), QString::fromUtf8(c.nome), c.data, c.sesso,
                                       QString::fromUtf8(c.comune));
        const QString atteso = QString::fromUtf8(c.atteso);
        // Fatal, because a refused code is empty and the checks below would only repeat that
        // failure.
        ASSERT_EQ(codice.size(), 16) << c.cognome;
        EXPECT_EQ(codice.left(atteso.size()), atteso) << c.cognome;
        // Covers the check letter of the rows that list just 15 characters.
        EXPECT_TRUE(cf.consistenza(codice)) << c.cognome;
    }
}

TEST_F(CodiciFiscali, CalcoloUpperCaseNomiSulPosto)
{
    QString cognome = QStringLiteral("rossi"), nome = QStringLiteral("mario");
    // Called directly, since the fixture's calcola would change its own copies. The result is
    // ignored: the two arguments are what is tested.
    cf.calcola_codfisc(cognome, nome, QDate(1980, 1, 1), 1, QStringLiteral("ROMA"));
    EXPECT_EQ(cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(nome, QStringLiteral("MARIO"));
}

TEST_F(CodiciFiscali, LuogoNonInArchivioODataVuota)
{
    struct Caso {
        const char *comune;
        QDate data;
        const char *messaggio;
    };
    // Blanks around a name are dropped but one inside it counts, and the accent counts too:
    // "FORLI" does not find "FORLÌ". The last row has a known place, so its message is about the
    // missing date.
    const Caso casi[] = {{"RO MA", {1980, 1, 1}, "Il Comune indicato non è presente in archivio."},
                         {"FORLI", {1980, 1, 1}, "Il Comune indicato non è presente in archivio."},
                         {"ATLANTIDE", {1980, 1, 1}, "Il Comune indicato non è presente in archivio."},
                         {"ROMA", {}, "Dati insufficienti o errati."}};
    for (const Caso &c : casi) {
        avvisi.poi(QString(), QString::fromUtf8(c.messaggio));
        EXPECT_EQ(calcola(QStringLiteral("Rossi"), QStringLiteral("Mario"), c.data, 1, QString::fromUtf8(c.comune)),
                  QString())
            << c.comune;
    }
    // The counterpart of "FORLI": with the accent, lower case is enough, so case is ignored for
    // accented letters as well.
    EXPECT_EQ(calcola(QStringLiteral("Rossi"), QStringLiteral("Mario"), {1980, 1, 1}, 1, QStringLiteral("Forlì")).size(),
              16);
}

// The place table of a new company, as the program ships it: a name with several codes gives
// the code in force, a former code still reads back as its place.
TEST(LuoghiConPiuCodici, IlNomeDaIlCodiceInVigore)
{
    // Built without the fixture, whose SetUp would empty the shipped place table.
    AmbienteAzienda amb;
    ASSERT_TRUE(amb.valido());
    RisponditoreScriptato avvisi;
    codfisc_partiva cf;
    struct Caso {
        const char *luogo;
        const char *codice;   // in force
        const char *vecchio;  // the former code, read back as the place
    };
    const Caso casi[] = {
        {"Turkmenistan", "Z258", "Z151"},
        {"Azerbaigian", "Z253", "Z141"},
        {"Sovizzo", "M436", "I879"},  // merged with Gambugliano into a new municipality of the same name
    };
    for (const Caso &c : casi) {
        QString cognome = QStringLiteral("Rossi"), nome = QStringLiteral("Mario");
        const QString codice = cf.calcola_codfisc(cognome, nome, QDate(1980, 1, 1), 1, QString::fromLatin1(c.luogo));
        // The place code follows six characters of names and five of date.
        EXPECT_EQ(codice.mid(11, 4), QString::fromLatin1(c.codice)) << c.luogo;
        QDate data;
        int sesso = 0;
        QString luogo;
        // Eleven characters plus the former code make the 15 that controllo needs; its letter
        // completes the 16 that inverti_codfisc requires.
        const QString vecchio = QStringLiteral("RSSMRA80A01") + QString::fromLatin1(c.vecchio);
        ASSERT_TRUE(cf.inverti_codfisc(vecchio + cf.controllo(vecchio), data, sesso, luogo)) << c.luogo;
        EXPECT_EQ(luogo, QString::fromLatin1(c.luogo));
    }
    // Several codes for one name raise no message in either direction.
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

TEST_F(CodiciFiscali, LetturaInversa)
{
    // Taken from the clock so the row on this year's digits keeps its meaning as years pass: 7 is
    // padded to "07" and expected as 1907.
    const int aa = QDate::currentDate().year() % 100;
    const QString annoCorrente = QStringLiteral("%1").arg(aa, 2, 10, QLatin1Char('0'));
    struct Caso {
        QString codice;
        bool esito;
        QDate data;
        int sesso;
        const char *comune;
    };
    // Reading back does not verify the check letter: BNCLRA85M40F205X is accepted although its
    // letter would be D. A place code in lower case is found, unlike a month letter. An impossible
    // date or an unknown place does not make the call fail; that value just comes back empty. The
    // century is not fixed either, as year 00 gives 2000.
    const Caso casi[] = {
        {QStringLiteral("RSSMRA80A01H501U"), true, {1980, 1, 1}, 1, "Roma"},
        {QStringLiteral("BNCLRA85M41F205C"), true, {1985, 8, 1}, 2, "MILANO"},
        {QStringLiteral("BNCLRA85M40F205X"), true, {}, 1, "MILANO"},           // day 40: a man, no date
        {QStringLiteral("RSSMRA80B31H501X"), true, {}, 1, "Roma"},             // 31 February
        {QStringLiteral("RSSMRA80A01Q999X"), true, {1980, 1, 1}, 1, ""},       // unknown place
        {QStringLiteral("RSSMRA") + annoCorrente + QStringLiteral("A01h501X"), true,
         {1900 + aa, 1, 1}, 1, "Roma"},                                        // this year's digits: 1900s
        {QStringLiteral("RSSMRA80A01H501"), false, {}, 0, ""},                 // too short
        {QStringLiteral("RSSMRA80Z01H501U"), false, {}, 0, ""},                // no month letter
        {QStringLiteral("RSSMRA80a01H501U"), false, {}, 0, ""},                // lower-case month letter
        {QStringLiteral("RSSMRAXXA01H501U"), true, {2000, 1, 1}, 1, "Roma"},   // non-digits read as 0
    };
    for (const Caso &c : casi) {
        // Starting values that no row expects, so an argument left untouched can be told from one
        // that was written.
        QDate data(1, 1, 1);
        int sesso = 0;
        QString comune = QStringLiteral("prima");
        ASSERT_EQ(cf.inverti_codfisc(c.codice, data, sesso, comune), c.esito) << qPrintable(c.codice);
        // On failure the date and the place keep what the caller had; the rest of such a row holds
        // fillers and is skipped.
        if (!c.esito) {
            EXPECT_EQ(data, QDate(1, 1, 1));
            EXPECT_EQ(comune, QStringLiteral("prima"));
            continue;
        }
        EXPECT_EQ(data, c.data) << qPrintable(c.codice);
        EXPECT_EQ(sesso, c.sesso) << qPrintable(c.codice);
        // For the unknown place this proves that "prima" was overwritten with an empty text.
        EXPECT_EQ(comune, QString::fromUtf8(c.comune)) << qPrintable(c.codice);
    }
}

TEST_F(CodiciFiscali, CodiciConLettereSostitutive)
{
    // Another person had RSSMRA81A01H501: the tax office replaced digits with letters.
    QString cognome = QStringLiteral("Rossi"), nome = QStringLiteral("Mario");
    // The code with plain digits, to fix which 15 characters the variants below stand for.
    const QString base = cf.calcola_codfisc(cognome, nome, QDate(1981, 1, 1), 1, QStringLiteral("ROMA"));
    ASSERT_EQ(base.left(15), QStringLiteral("RSSMRA81A01H501"));
    // In the last one UM is 81, LM is 01 and RLM is 501, so L stands for 0, M for 1, R for 5 and U
    // for 8. Year, day and place code can each carry letters, alone or together.
    const QString sostituiti[] = {QStringLiteral("RSSMRA8MA01H501"), QStringLiteral("RSSMRA81A01H50M"),
                                  QStringLiteral("RSSMRA8MA01H50M"), QStringLiteral("RSSMRAUMALMHRLM")};
    for (const QString &s : sostituiti) {
        // The check letter is worked out on the characters as written, so each variant needs its
        // own.
        const QString codice = s + cf.controllo(s);
        EXPECT_TRUE(cf.consistenza(codice)) << qPrintable(codice);
        QDate data;
        int sesso = 0;
        QString comune;
        ASSERT_TRUE(cf.inverti_codfisc(codice, data, sesso, comune)) << qPrintable(codice);
        // Whatever the mix of letters, the person read back is the same.
        EXPECT_EQ(data, QDate(1981, 1, 1)) << qPrintable(codice);
        EXPECT_EQ(sesso, 1);
        EXPECT_EQ(comune, QStringLiteral("Roma")) << qPrintable(codice);
    }
    // A woman's day written with letters: "QN" is 41.
    const QString donna = QStringLiteral("BNCLRA85MQMF205");
    QDate data;
    int sesso = 0;
    QString comune;
    // Q reads as 4 and M as 1, so the day is 41: above 40 means a woman, and 41 - 40 leaves day 1.
    // The letters must be turned into digits before that comparison.
    ASSERT_TRUE(cf.inverti_codfisc(donna + cf.controllo(donna), data, sesso, comune));
    EXPECT_EQ(data, QDate(1985, 8, 1));
    EXPECT_EQ(sesso, 2);
}

TEST_F(CodiciFiscali, ControlloEConsistenza)
{
    // controllo takes the code without its last character and returns the character that belongs
    // there.
    EXPECT_EQ(cf.controllo(QStringLiteral("RSSMRA80A01H501")), QStringLiteral("U"));
    EXPECT_EQ(cf.controllo(QStringLiteral("BNCLRA85M41F205")), QStringLiteral("C"));
    struct Caso {
        const char *codice;
        bool valido;
    };
    // consistenza compares the last character with controllo of what precedes it. The case of the
    // earlier letters does not matter, and a trailing blank fails because it is taken as the check
    // character. The length is not checked, as "A" shows, so a caller that needs 16 characters
    // must test that itself. A valid VAT number is not consistent by this rule.
    const Caso casi[] = {
        {"RSSMRA80A01H501U", true},  {"RSSMRA80A01H501u", false},  // a lower-case check letter never matches
        {"rssmra80a01h501U", true},  {"RSSMRA80A01H501X", false}, {"BNCLRA85M41F205C", true},
        {"RSSMRA80A01H501U ", false}, {"", false},                   {"A", true},  // controllo("") is "A"
        {"12345678903", false},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(cf.consistenza(QString::fromLatin1(c.codice)), c.valido) << c.codice;
}

TEST_F(CodiciFiscali, PartitaIva)
{
    struct Caso {
        const char *partiva;
        // When true, an empty or blank number is refused; when false, it is accepted as not given.
        bool novuota;
        bool valida;
    };
    // For 12345678903 the odd places add up to 25 and the doubled even ones, less 9 when above 9,
    // to 22: 47 needs 3 to reach 50. A letter counts as 0: with A in place of 1 the sum is 46 and
    // the check digit 4. Outer blanks are dropped, but a length other than 11 fails even where an
    // empty number would pass.
    const Caso casi[] = {
        {"12345678903", true, true},   {"12345678901", true, false},  {"00000000000", true, true},
        {"", false, true},             {"", true, false},             {"   ", false, true},
        {"   ", true, false},          {"1234567890", false, false},  {"123456789031", false, false},
        {" 12345678903 ", true, true}, {"A2345678904", true, true},   {"A2345678903", true, false},
        {"1234567890X", true, false},  {"1234567896X", true, true},  {"01114601006", true, true},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(cf.checkpartiva(QString::fromLatin1(c.partiva), c.novuota), c.valida)
            << c.partiva << " " << c.novuota;
}

TEST_F(CodiciFiscali, ConsonantiEVocali)
{
    // Order and case are kept, while apostrophe and blank drop out. These two do not fold accents,
    // though calcola_codfisc does turn "Fò" into FOX.
    EXPECT_EQ(cf.consonanti(QStringLiteral("d'Angelo Rè")), QStringLiteral("dnglR"));
    EXPECT_EQ(cf.vocali(QStringLiteral("d'Angelo Rè")), QStringLiteral("Aeo"));  // an accented vowel is neither
}

// A linked company reads the family's place table.
class CodiciFiscaliCollegati : public CodiciFiscali {
protected:
    // Kind 0 is the linked one; SetUp still fills both tables.
    CodiciFiscaliCollegati() : CodiciFiscali(0) {}
};

TEST_F(CodiciFiscaliCollegati, LuoghiDellaFamiglia)
{
    // TORINO is missing from the company's own table, so L219 can only come from the family's.
    EXPECT_EQ(calcola(QStringLiteral("Rossi"), QStringLiteral("Mario"), {1980, 1, 1}, 1, QStringLiteral("Torino"))
                  .mid(11, 4),
              QStringLiteral("L219"));
    avvisi.poi(QString(), QStringLiteral("non è presente"));
    // ROMA is in the company's table, so the refusal shows that a linked company does not fall
    // back on it.
    EXPECT_EQ(calcola(QStringLiteral("Rossi"), QStringLiteral("Mario"), {1980, 1, 1}, 1, QStringLiteral("ROMA")),
              QString());
}

// Kind 9 counts as linked, but its family link is never opened: the company's table serves.
class CodiciFiscaliTipo9 : public CodiciFiscali {
protected:
    // SetUp runs unchanged for this kind and still needs the family link to fill that table.
    CodiciFiscaliTipo9() : CodiciFiscali(9) {}
};

TEST_F(CodiciFiscaliTipo9, SenzaCollegamentoLaTabellaDellAzienda)
{
    // Closed here and not earlier, because SetUp writes through it. From this point a lookup that
    // went to the family could not succeed.
    odbpondra->disconnettidatabase();
    QDate data;
    int sesso = 0;
    QString comune;
    ASSERT_TRUE(cf.inverti_codfisc(QStringLiteral("RSSMRA80A01H501U"), data, sesso, comune));
    EXPECT_EQ(comune, QStringLiteral("Roma"));
    // Computing is checked as well as reading back, since each direction looks the place up for
    // itself.
    EXPECT_EQ(calcola(QStringLiteral("Rossi"), QStringLiteral("Mario"), {1980, 1, 1}, 1, QStringLiteral("Roma")),
              QStringLiteral("RSSMRA80A01H501U"));
}

// The place table of a new company, as the program ships it: foreign states and municipalities
// no longer in force compute their codes and read back.
class LuoghiDelProgramma : public ::testing::Test {
protected:
    // Leaves the place table as it is, unlike the fixture with the four known places.
    void SetUp() override { ASSERT_TRUE(amb.valido()); }
    AmbienteAzienda amb{2};
    RisponditoreScriptato avvisi;
    codfisc_partiva cf;
};

TEST_F(LuoghiDelProgramma, NatiAllEsteroOInUnComuneSoppresso)
{
    struct Caso {
        const char *cognome, *nome;
        QDate data;
        int sesso;
        const char *luogo;  // as typed
        const char *codice;
        const char *letto;  // the place read back from the code
    };
    // Names are found whatever their case, and the place read back has the table's spelling:
    // "d'America" is typed, "D'America" returns. A place no longer in force, such as Zunico, still
    // gives its code.
    const Caso casi[] = {
        {"Smith", "John", {1975, 7, 4}, 1, "Stati Uniti d'America", "Z404", "Stati Uniti D'America"},
        {"Muller", "Anna", {1968, 3, 2}, 2, "GERMANIA", "Z112", "Germania"},
        {"Brambilla", "Carlo", {1951, 5, 10}, 1, "Zunico", "M205", "Zunico"},
        // A former name of a municipality in force: its code reads back as today's name.
        {"Rossi", "Ada", {1930, 1, 15}, 2, "Abano Bagni", "A001", "Abano Terme"},
        {"Verdi", "Luca", {1980, 1, 1}, 1, "Milano", "F205", "Milano"},
    };
    for (const Caso &c : casi) {
        // Names the place in each failure below, so the checks carry no message of their own.
        SCOPED_TRACE(c.luogo);
        QString cognome = QString::fromLatin1(c.cognome), nome = QString::fromLatin1(c.nome);
        const QString codice = cf.calcola_codfisc(cognome, nome, c.data, c.sesso, QString::fromUtf8(c.luogo));
        ASSERT_EQ(codice.size(), 16);
        EXPECT_EQ(codice.mid(11, 4), QString::fromLatin1(c.codice));
        EXPECT_TRUE(cf.consistenza(codice));
        QDate data;
        int sesso = 0;
        QString luogo;
        ASSERT_TRUE(cf.inverti_codfisc(codice, data, sesso, luogo));
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(sesso, c.sesso);
        // Compared with letto and not with luogo, because a code leads to one name even when
        // several names lead to that code.
        EXPECT_EQ(luogo, QString::fromUtf8(c.letto));
    }
    // Neither foreign states nor former municipalities cause a warning, in computing or in reading
    // back.
    EXPECT_EQ(avvisi.visti().size(), 0);
}

} // namespace
