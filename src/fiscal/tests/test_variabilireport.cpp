// Every variable that the fiscal prints' tables give their layouts is a parameter of the report
// environment, and reaches it under that name.
#include "fiscal/core/figurestampe.h"
#include "fiscal/ui/variabilireport.h"
#include "frame/report/reportenv.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// An empty table would run the loop zero times and pass without checking anything, hence the
// assertion before it.
template <class Figure> void verificaTavola(std::span<const VariabileLayout<Figure>> tavola, const QVariantMap &parametri)
{
    ASSERT_FALSE(tavola.empty());
    for (const VariabileLayout<Figure> &v : tavola)
        EXPECT_TRUE(parametri.contains(QString::fromLatin1(v.nome))) << v.nome;
}

TEST(VariabiliDeiLayoutFiscali, SonoParametriDelReport)
{
    // The names come from a freshly built environment, so a variable added to a table needs a
    // parameter of the same name in reportenv, or the check fails and prints that name.
    const QVariantMap parametri = reportenv().parametri();
    verificaTavola(variabiliComuniStampa(), parametri);
    verificaTavola(variabiliRegistroIva(), parametri);
    verificaTavola(variabiliGiornale(), parametri);
    verificaTavola(variabiliLiquidazione(), parametri);
    verificaTavola(variabiliSospesi(), parametri);
    verificaTavola(variabiliAvvisiElenco(), parametri);
    verificaTavola(variabiliFogliIntestazione(), parametri);
}

TEST(VariabiliDeiLayoutFiscali, ImpostanoIParametriDelloStessoNome)
{
    // One value each of decimal, text, integer and date type, to show that every one arrives in a
    // member of its own type.
    reportenv env;
    impostaVariabiliLayout(env, {{QStringLiteral("totricavi"), 390.0},
                                 {QStringLiteral("note"), QStringLiteral("Prospetto")},
                                 {QStringLiteral("pag_da"), 3},
                                 {QStringLiteral("data_a"), QDate(2012, 3, 31)}});
    EXPECT_DOUBLE_EQ(env.totricavi, 390);
    EXPECT_EQ(env.note, QStringLiteral("Prospetto"));
    EXPECT_EQ(env.pag_da, 3);
    EXPECT_EQ(env.data_a, QDate(2012, 3, 31));
    // A parameter missing from the map stays at its initial zero.
    EXPECT_DOUBLE_EQ(env.saldoecon, 0);
}

} // namespace
