/*
 * Tests the hashing and checking of passwords, the rule for acceptable ones, and the wait imposed
 * after wrong attempts. The wait is computed from a clock handed in by the test, so time passes
 * without sleeping.
 */
#include "frame/core/password.h"
#include "frame/core/ritardoaccesso.h"


#include <gtest/gtest.h>

using namespace tavrin;

TEST(Password, HashSalatoEVerifica)
{
    const QString a = hashPassword(QStringLiteral("segreta"));
    const QString b = hashPassword(QStringLiteral("segreta"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_FALSE(a.contains(QStringLiteral("segreta")));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(verificaPassword(a, QStringLiteral("segreta")));
    EXPECT_TRUE(verificaPassword(b, QStringLiteral("segreta")));
    // Letter case counts, and an empty password does not match.
    EXPECT_FALSE(verificaPassword(a, QStringLiteral("Segreta")));
    EXPECT_FALSE(verificaPassword(a, QString()));
    // A stored text that is empty or is no hash gives false.
    EXPECT_FALSE(verificaPassword(QString(), QStringLiteral("segreta")));
    EXPECT_FALSE(verificaPassword(QStringLiteral("0"), QStringLiteral("segreta")));
    // Empty and blank-only passwords get no hash, and an empty hash matches nothing, as checked
    // above.
    EXPECT_TRUE(hashPassword(QString()).isEmpty());
    EXPECT_TRUE(hashPassword(QStringLiteral("          ")).isEmpty());
}

namespace {

TEST(ParolaChiave, AlmenoOttoCaratteri)
{
    // The limit lies between the 7 characters of "sette77" and the 8 of "otto8888".
    struct Caso {
        const char *pw;
        bool accettata;
    } casi[] = {{"", false},         {"corta", false},        {"sette77", false},
                {"otto8888", true},  {"una frase lunga e sicura", true},
                {"        ", false}, {"\t \t \t \t \t", false},  // blanks only: never typed back
                {" otto 888 ", true}};
    for (const Caso &c : casi)
        EXPECT_EQ(tavrin::passwordAccettabile(QString::fromLatin1(c.pw)), c.accettata) << c.pw;
}

TEST(RitardoAccesso, TreTentativiLiberiPoiUnAttesaCheCresce)
{
    QDateTime ora(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
    // The lambda holds ora by reference, so moving the variable moves the clock of r.
    tavrin::RitardoAccesso r([&ora] { return ora; });
    struct Caso {
        int errate;
        int attesa;
    } casi[] = {{1, 0}, {2, 0}, {3, 5}, {4, 10}, {5, 20}, {6, 40}, {7, 80}, {8, 160}, {9, 300}, {10, 300}};
    for (const Caso &c : casi) {
        r.errata();
        EXPECT_EQ(r.errate(), c.errate);
        EXPECT_EQ(r.secondiDiAttesa(), c.attesa) << c.errate;
        // The wait runs down with the clock and ends.
        ora = ora.addSecs(c.attesa / 2);
        // The halves are whole seconds: for a wait of 5 the clock moves by 2 and 3 remain.
        EXPECT_EQ(r.secondiDiAttesa(), c.attesa - c.attesa / 2) << c.errate;
        // This passes the end of the wait, which must read 0 and not go negative. The count of
        // errors stays, so the next one waits longer.
        ora = ora.addSecs(c.attesa);
        EXPECT_EQ(r.secondiDiAttesa(), 0) << c.errate;
    }
    r.accettata();
    EXPECT_EQ(r.errate(), 0);
    // After a success the count starts again, so the first error is free once more.
    r.errata();
    EXPECT_EQ(r.secondiDiAttesa(), 0);
}

} // namespace
