// The environment every test runs in: the offices' time zone and a UTF-8 locale with the C
// conventions, whatever the machine's; the program then sets its own Italian formats.
#include <QDateTime>
#include <QTimeZone>
#include <clocale>
#include <gtest/gtest.h>

TEST(AmbienteTest, FusoOrarioELocalizzazioneFissi)
{
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Rome"));
    EXPECT_EQ(QDateTime(QDate(2012, 1, 15), QTime(12, 0)).offsetFromUtc(), 3600);
    EXPECT_EQ(QDateTime(QDate(2012, 7, 15), QTime(12, 0)).offsetFromUtc(), 7200);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("C.UTF-8"));
}
