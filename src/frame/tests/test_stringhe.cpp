/*
 * Checks that parseLiterale accepts just a single quoted text or plain number, and that kval and
 * msg return the dialog constants from the message table.
 */
#include "frame/core/stringhe.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Literale, TestiNumeriERifiuti)
{
    struct Caso {
        const char *sorgente;
        bool ok;
        QVariant atteso;
    };
    // The kind matters as well as the value: whole numbers come back as qlonglong, decimals as
    // double. Joined texts, function calls and exponents are refused.
    const Caso casi[] = {
        {"\"Tavrin\"", true, QStringLiteral("Tavrin")},
        {"\"dice \\\"si\\\"\"", true, QStringLiteral("dice \"si\"")},
        {"\"riga\\nnuova\"", true, QStringLiteral("riga\nnuova")},
        {"\"\"", true, QString()},
        {"1", true, qlonglong(1)},
        {"-12", true, qlonglong(-12)},
        {"2.5", true, 2.5},
        {"\"aperta", false, {}},
        {"\"a\" + \"b\"", false, {}},
        {"SYS(2000)", false, {}},
        {"1e9", false, {}},
        {"", false, {}},
    };
    for (const Caso &c : casi) {
        QVariant v;
        EXPECT_EQ(parseLiterale(QString::fromUtf8(c.sorgente), v), c.ok) << c.sorgente;
        if (c.ok) {
            EXPECT_EQ(v, c.atteso) << c.sorgente;
        }
    }
}

TEST(Stringhe, CostantiDelDialogo)
{
    EXPECT_EQ(kval("k_sino").toInt(), 1);
    EXPECT_EQ(msg("k_butt_si"), "S");
    EXPECT_EQ(msg("k_butt_no"), "N");
    EXPECT_FALSE(msg("msg_nomeprog").isEmpty());
}
