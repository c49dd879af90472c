// The rules that the fiscal prints share: the period, the register state, the headings and the
// heading sheets.
#include "fiscal/core/stampefiscali.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The dates of the tests come from this one year, which is also the year passed to periodoErrato,
// so a case outside it has to spell out ANNO + 1 or ANNO - 1 instead of using g().
const int ANNO = 2012;
QDate g(int m, int d) { return QDate(ANNO, m, d); }

// One row of the period table; errato is the value periodoErrato must return, so true means the
// period is refused.
struct CasoPeriodo {
    const char *descrizione;
    int tipo;
    QDate da, a;
    bool errato;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CasoPeriodo; without it a failing case is printed as raw bytes.
void PrintTo(const CasoPeriodo &c, std::ostream *os) { *os << c.descrizione; }

class Periodo : public ::testing::TestWithParam<CasoPeriodo> {};

TEST_P(Periodo, ControlloDelleDate)
{
    const CasoPeriodo &c = GetParam();
    EXPECT_EQ(periodoErrato(c.tipo, c.da, c.a, ANNO), c.errato) << c.descrizione;
}

// Kinds 1 to 4 and 7 need two valid dates, in order and inside the year; equal ends pass, as 5 May
// to 5 May does. The case from 1 December 2012 to 31 January 2013 is in order, so only the year
// can refuse it. Kinds 5 and 6 pass with empty dates or with one of 1999.
INSTANTIATE_TEST_SUITE_P(
    Casi, Periodo,
    ::testing::Values(CasoPeriodo{"trimestre", 1, g(1, 1), g(3, 31), false},
                      CasoPeriodo{"un giorno solo", 2, g(5, 5), g(5, 5), false},
                      CasoPeriodo{"inizio dopo la fine", 1, g(4, 1), g(3, 31), true},
                      CasoPeriodo{"date vuote", 1, QDate(), QDate(), true},
                      CasoPeriodo{"inizio vuoto", 2, QDate(), g(3, 31), true},
                      CasoPeriodo{"fine nell'anno dopo", 3, g(12, 1), QDate(ANNO + 1, 1, 31), true},
                      CasoPeriodo{"inizio nell'anno prima", 4, QDate(ANNO - 1, 12, 1), g(1, 31), true},
                      CasoPeriodo{"registro incassi fuori anno", 7, g(1, 1), QDate(ANNO + 1, 1, 1), true},
                      CasoPeriodo{"liquidazione annuale senza date", 5, QDate(), QDate(), false},
                      CasoPeriodo{"dati annuali con date altrui", 6, QDate(1999, 1, 1), QDate(), false}),
    [](const ::testing::TestParamInfo<CasoPeriodo> &i) {
        // Test names may hold only ASCII letters, digits and underscores, so "fine nell'anno dopo"
        // becomes "fine_nell_anno_dopo". Descriptions must stay distinct after this, since
        // duplicate names are rejected.
        std::string n = i.param.descrizione;
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(StatoRegistri, UnaStampaCheIniziaSullaDataStampataNonChiede)
{
    Esercizio e = nuovoEsercizio(ANNO);
    EXPECT_FALSE(conflittoBollato(1, e, g(1, 1), g(3, 31)));  // nothing stored: never
    ASSERT_TRUE(impostaBollato(e, 1, g(3, 31)));
    EXPECT_EQ(e.bolloven, g(3, 31));
    // The limit is the stored date itself: with 31 March stored, a print from 31 March passes and
    // one from 30 March conflicts.
    EXPECT_FALSE(conflittoBollato(1, e, g(3, 31), g(6, 30)));
    EXPECT_TRUE(conflittoBollato(1, e, g(3, 30), g(6, 30)));
    EXPECT_TRUE(conflittoBollato(1, e, g(1, 1), g(3, 31)));  // the same quarter again
    EXPECT_FALSE(conflittoBollato(2, e, g(1, 1), g(3, 31)));  // another register
}

TEST(StatoRegistri, OgniTipoIlSuoCampo)
{
    Esercizio e = nuovoEsercizio(ANNO);
    // Pointers to members tie each kind to the field it must write, so one loop checks both the
    // field and what dataBollato reads back.
    const struct {
        int tipo;
        QDate Esercizio::*campo;
    } campi[] = {{1, &Esercizio::bolloven},   {2, &Esercizio::bolloacq},   {3, &Esercizio::bollocron},
                 {4, &Esercizio::liquipebol}, {5, &Esercizio::liquianbol}, {7, &Esercizio::bollomastr}};
    // Each kind gets a different day, 1 to 6 February, so a date left by an earlier kind cannot
    // satisfy a later check.
    int giorno = 1;
    for (const auto &c : campi) {
        ASSERT_TRUE(impostaBollato(e, c.tipo, g(2, giorno)));
        EXPECT_EQ(e.*(c.campo), g(2, giorno)) << c.tipo;
        EXPECT_EQ(dataBollato(e, c.tipo), g(2, giorno));
        ++giorno;
    }
    // Kind 6 keeps no date: storing one is refused and reading it gives an invalid date.
    EXPECT_FALSE(impostaBollato(e, 6, g(3, 1)));
    EXPECT_FALSE(dataBollato(e, 6).isValid());
}

TEST(StatoRegistri, LiquidazioneAnnualeGiaStampataChiedeSempre)
{
    Esercizio e = nuovoEsercizio(ANNO);
    EXPECT_FALSE(conflittoBollato(5, e, g(1, 1), g(12, 31)));
    impostaBollato(e, 5, g(12, 31));
    EXPECT_TRUE(conflittoBollato(5, e, g(1, 1), g(12, 31)));
    EXPECT_FALSE(conflittoBollato(6, e, g(1, 1), g(12, 31)));
}

TEST(Intestazioni, TestiProposti)
{
    // The spaces around the name must not reach the headings: the expected texts end with the
    // trimmed name.
    const QString d = QStringLiteral("  Studio Rossi  ");
    EXPECT_EQ(intestazioneRegistro(1, true, d), QStringLiteral("REGISTRO ONORARI - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(1, false, d), QStringLiteral("REGISTRO VENDITE - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(2, true, d), QStringLiteral("REGISTRO ACQUISTI - Studio Rossi"));
    // 31 and 32 are heading codes, not kinds of print: codiceIntestazione derives them from kind 3
    // and its second argument, as checked below.
    EXPECT_EQ(intestazioneRegistro(31, true, d), QStringLiteral("REGISTRO CRONOLOGICO - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(32, true, d), QStringLiteral("LIBRO GIORNALE - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(4, true, d), QStringLiteral("LIQUID.NE PERIODICA IVA - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(5, true, d), QStringLiteral("LIQUID.NE ANNUALE IVA - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(7, true, d), QStringLiteral("REGISTRO INCASSI E PAGAMENTI - Studio Rossi"));
    EXPECT_EQ(intestazioneRegistro(0, true, d), QStringLiteral("REGISTRO xxxxxx - Studio Rossi"));
    EXPECT_EQ(codiceIntestazione(3, true), 31);
    EXPECT_EQ(codiceIntestazione(3, false), 32);
    // Kind 6 falls back to code 0, the one whose heading carries the "xxxxxx" placeholder, while
    // kind 2 is its own code.
    EXPECT_EQ(codiceIntestazione(6), 0);
    EXPECT_EQ(codiceIntestazione(2), 2);
}

TEST(Intestazioni, Titoli)
{
    EXPECT_EQ(titoloStampa(1, true, g(1, 1), g(3, 31), ANNO),
              QStringLiteral("REGISTRO  DEGLI ONORARI  dal 01-01-2012 al 31-03-2012"));
    EXPECT_EQ(titoloStampa(1, false, g(1, 1), g(3, 31), ANNO),
              QStringLiteral("REGISTRO  DELLE VENDITE  dal 01-01-2012 al 31-03-2012"));
    EXPECT_EQ(titoloStampa(2, false, g(1, 1), g(3, 31), ANNO),
              QStringLiteral("REGISTRO DEGLI ACQUISTI  dal 01-01-2012 al 31-03-2012"));
    // This title names the year alone; the dates passed do not appear in it.
    EXPECT_EQ(titoloStampa(5, false, g(1, 1), g(12, 31), ANNO),
              QStringLiteral("PROSPETTO LIQUIDAZIONE ANNUALE I.V.A. -  Anno: 2012"));
}

TEST(FogliIntestati, UnaRigaPerFoglio)
{
    // Both ends count: sheets 3 to 7 give 7 - 3 + 1 = 5 rows, and every row carries the first
    // page, 3, rather than its own number.
    auto f = fogliIntestazione(1998, 3, 7);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->righe(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->valore(i, QStringLiteral("eserc")).toInt(), 1998);
        EXPECT_EQ(f->valore(i, QStringLiteral("pagda")).toInt(), 3);
    }
    // An empty list and one beyond a book are refused.
    EXPECT_FALSE(fogliIntestazione(1998, 5, 4));
    EXPECT_FALSE(fogliIntestazione(1998, 1, MASSIMO_FOGLI + 1));
    EXPECT_TRUE(fogliIntestazione(1998, 1, MASSIMO_FOGLI));
}

TEST(FogliIntestati, NumeroInizialeDelTesto)
{
    // Leading spaces are skipped and reading stops at the first character that is not a digit; a
    // text with no number at its start gives 0.
    EXPECT_EQ(numeroIniziale(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(numeroIniziale(QStringLiteral("abc")), 0);
    EXPECT_EQ(numeroIniziale(QString()), 0);
    EXPECT_EQ(numeroIniziale(QStringLiteral("2 § 3")), 2);
}

} // namespace
