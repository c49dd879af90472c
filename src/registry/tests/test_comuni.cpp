/*
 * Checks that a company's table of Italian places is filled in fully and correctly. One shared
 * check runs over a new local company, the demo company and a company on a PostgreSQL server, so
 * the engines are held to the same content. It combines a minimum row count, four known places
 * read column by column, and rules that hold for the whole table. A last test covers the reader of
 * the list, which must refuse a file that is absent or has short rows.
 */
#include "frame/core/database_link.h"
#include "schema/core/caricacomuni.h"
#include "schema/core/nuovaazienda.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AziendaTemporanea;
using tavrin::test::DatabasePostgresProva;
using tavrin::test::leggiValore;

namespace {

// What every new company's place table must hold, on whichever engine.
void controllaComuni(QSqlDatabase db, const QString &tabella)
{
    const int righe = leggiValore(db, QStringLiteral("SELECT count(*) FROM ") + tabella).toInt();
    EXPECT_GT(righe, 7800);
    struct Caso {
        const char *nome, *cf, *prov, *cap;
    };
    const Caso casi[] = {{"Roma", "H501", "RM", "00118"}, {"Milano", "F205", "MI", "20121"},
                         {"Forlì", "D704", "FC", "47121"}, {"Abano Terme", "A001", "PD", "35031"}};
    for (const Caso &c : casi) {
        // Only the column name goes into the text through %1; the place name stays a bound value.
        const QString sql = QStringLiteral("SELECT %1 FROM ") + tabella + QStringLiteral(" WHERE nome = ?");
        // The name is decoded as UTF-8 because of Forlì: read as Latin-1, its last letter would
        // become two characters and no row would match.
        const QVariantList nome{QString::fromUtf8(c.nome)};
        EXPECT_EQ(leggiValore(db, sql.arg(QStringLiteral("cf")), nome).toString(), QString::fromLatin1(c.cf)) << c.nome;
        EXPECT_EQ(leggiValore(db, sql.arg(QStringLiteral("prov")), nome).toString(), QString::fromLatin1(c.prov));
        EXPECT_EQ(leggiValore(db, sql.arg(QStringLiteral("cap")), nome).toString(), QString::fromLatin1(c.cap));
        EXPECT_EQ(leggiValore(db, sql.arg(QStringLiteral("tipo")), nome).toInt(), 1);
    }
    // Every place has its four-character code, and the ids are the rows' numbers.
    EXPECT_EQ(leggiValore(db, QStringLiteral("SELECT count(*) FROM ") + tabella +
                                  QStringLiteral(" WHERE length(cf) <> 4 OR nome = ''"))
                  .toInt(),
              0);
    // With unique ids from 1 upwards, a maximum equal to the count means there are no gaps.
    EXPECT_EQ(leggiValore(db, QStringLiteral("SELECT max(id) FROM ") + tabella).toInt(), righe);
}

TEST(TabellaComuni, UnaNuovaAziendaHaIComuniDItalia)
{
    AziendaTemporanea azienda(2, 2012);
    ASSERT_TRUE(azienda.valida());
    controllaComuni(azienda.db(), QStringLiteral("czelnor.comuni"));
}

TEST(TabellaComuni, LAziendaDimostrativaAncheLei)
{
    QTemporaryDir dir;
    ASSERT_TRUE(creaAziendaDemo(dir.path(), 2012));
    auto link = tavrin::test::apriAziendaSQLite(QDir(dir.path()).filePath(FILE_AZIENDA));
    ASSERT_TRUE(link->aperto());
    controllaComuni(link->connessioneSql(), QStringLiteral("czelnor.comuni"));
}

TEST(TabellaComuni, SulServerPostgreSQL)
{
    DatabasePostgresProva pg;
    ASSERT_TRUE(pg.valido()) << qPrintable(pg.errore());
    auto link = pg.apriConAzienda(2, 2012);
    ASSERT_TRUE(link->aperto());
    // The error is checked again because filling the company can fail even after the link has
    // opened.
    ASSERT_TRUE(pg.errore().isEmpty()) << qPrintable(pg.errore());
    controllaComuni(link->connessioneSql(), QStringLiteral("czelnor.comuni"));
}

TEST(TabellaComuni, UnElencoMalformatoORifiutato)
{
    QTemporaryDir dir;
    QList<QStringList> righe;
    EXPECT_FALSE(leggiFileComuni(QDir(dir.path()).filePath(QStringLiteral("manca.tsv")), righe));
    QFile f(QDir(dir.path()).filePath(QStringLiteral("rotto.tsv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header names five columns and the row has three, so the whole file must be refused.
    f.write("cf\tnome\tprov\tcap\ttipo\nH501\tRoma\tRM\n");
    f.close();
    EXPECT_FALSE(leggiFileComuni(f.fileName(), righe));
}

} // namespace
