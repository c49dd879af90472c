#include "frame/core/registroazioni.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct ArgomentiProva {
    int fonte = 1;
    bool esporta = false;
    QDate da;
    QString conto;
};

} // namespace

Q_DECLARE_METATYPE(ArgomentiProva)

using namespace tavrin;

namespace {

TEST(RegistroAzioni, LaRoutineRiceveLaSuaStrutturaIntera)
{
    QList<ArgomentiProva> ricevuti;
    registraAzioneTipizzata<ArgomentiProva>(QStringLiteral("ProvaTipizzata"), [&](const ArgomentiProva &a) -> QVariant {
        ricevuti << a;
        return a.conto;
    });
    ASSERT_TRUE(azioneRegistrata(QStringLiteral("provatipizzata")));

    // The struct handed over, field by field; the name is found in any case.
    const ArgomentiProva dati{2, true, QDate(2012, 3, 31), QStringLiteral("101001")};
    EXPECT_EQ(eseguiAzione(QStringLiteral("PROVATIPIZZATA"), dati).toString(), QStringLiteral("101001"));
    ASSERT_EQ(ricevuti.size(), 1);
    EXPECT_EQ(ricevuti[0].fonte, 2);
    EXPECT_TRUE(ricevuti[0].esporta);
    EXPECT_EQ(ricevuti[0].da, QDate(2012, 3, 31));

    // No arguments: the struct's defaults.
    EXPECT_EQ(eseguiAzione(QStringLiteral("ProvaTipizzata")).toString(), QString());
    ASSERT_EQ(ricevuti.size(), 2);
    EXPECT_EQ(ricevuti[1].fonte, 1);
    EXPECT_FALSE(ricevuti[1].esporta);
    EXPECT_FALSE(ricevuti[1].da.isValid());

    // A value of another type runs nothing.
    EXPECT_FALSE(eseguiAzione(QStringLiteral("ProvaTipizzata"), QVariant(7)).isValid());
    EXPECT_FALSE(eseguiAzione(QStringLiteral("ProvaTipizzata"), QVariantList{2, true}).isValid());
    EXPECT_EQ(ricevuti.size(), 2);

    // A name never registered answers an invalid value.
    EXPECT_FALSE(eseguiAzione(QStringLiteral("ProvaMaiRegistrata"), dati).isValid());
}

} // namespace
