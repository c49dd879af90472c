// The sums of the reconciliation that a line's account goes to, from a table of cases.
#include "prints/core/quadratura.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

TEST(FigureQuadratura, SommeDelConto)
{
    using S = SommaQuadratura;
    ContiImpostazioni c;
    c.rconrit = QStringLiteral("401001");
    c.rsenzarit = QStringLiteral("401002");
    c.spimp = QStringLiteral("402001");
    c.antnimp = QStringLiteral("402001");  // expenses and advances on one account
    c.ritsubita = QStringLiteral("203001");
    c.rimbforf = QStringLiteral("403001");
    c.ivaven = QStringLiteral("250001");
    // optconto1 not set
    ContiImpostazioni stesso = c;
    stesso.ivaven = c.rconrit;  // a fee account that is also the VAT's

    struct Caso {
        const char *conto;
        const ContiImpostazioni *conti;
        QList<S> somme;
    } casi[] = {
        {"401001", &c, {S::ConRitenuta}},
        {"401002", &c, {S::ConRitenuta}},
        {"250001", &c, {S::TotaleIva}},
        {"402001", &c, {S::SpeseImponibili, S::AnticipazioniNonImponibili}},
        {"203001", &c, {S::RitenutaIrpef}},
        {"403001", &c, {S::RimborsoForfettario}},
        // An account left empty in the settings is no line's.
        {"", &c, {}},
        {"999999", &c, {}},
        // The fees come before the VAT: the line is counted once.
        {"401001", &stesso, {S::ConRitenuta}},
    };
    for (const Caso &k : casi)
        EXPECT_EQ(sommeDelConto(QString::fromLatin1(k.conto), *k.conti), k.somme) << k.conto;
}

} // namespace
