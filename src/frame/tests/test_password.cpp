#include "frame/core/password.h"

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
    EXPECT_FALSE(verificaPassword(a, QStringLiteral("Segreta")));
    EXPECT_FALSE(verificaPassword(a, QString()));
    EXPECT_FALSE(verificaPassword(QString(), QStringLiteral("segreta")));
    EXPECT_FALSE(verificaPassword(QStringLiteral("0"), QStringLiteral("segreta")));
    EXPECT_TRUE(hashPassword(QString()).isEmpty());
}
