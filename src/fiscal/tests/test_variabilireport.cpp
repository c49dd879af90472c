// Every variable that the fiscal prints' tables give their layouts is a parameter of the report
// environment, so that the value reaches the layout under that name.
#include "fiscal/core/figurestampe.h"
#include "frame/report/reportenv.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

template <class Figure> void verificaTavola(std::span<const VariabileLayout<Figure>> tavola, const QVariantMap &parametri)
{
    ASSERT_FALSE(tavola.empty());
    for (const VariabileLayout<Figure> &v : tavola)
        EXPECT_TRUE(parametri.contains(QString::fromLatin1(v.nome))) << v.nome;
}

TEST(VariabiliDeiLayoutFiscali, SonoParametriDelReport)
{
    const QVariantMap parametri = reportenv().parametri();
    verificaTavola(variabiliComuniStampa(), parametri);
    verificaTavola(variabiliRegistroIva(), parametri);
    verificaTavola(variabiliGiornale(), parametri);
    verificaTavola(variabiliLiquidazione(), parametri);
    verificaTavola(variabiliSospesi(), parametri);
}

} // namespace
