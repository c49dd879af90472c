// Several workstations, as separate processes, on one company database: the id allocator and
// the relative updates of the running totals lose nothing.
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "frame/core/database_link.h"
#include "testsupport/azienda/aziendamotore.h"
#include "testsupport/azienda/databaseprova.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Number of worker processes that run side by side in each test.
constexpr int processi = 8;

// Runs the workstations at once and answers the lines each printed.
std::vector<QStringList> lancia(const QStringList &base, const char *modo, int giri)
{
    std::vector<std::unique_ptr<QProcess>> p;
    // All processes are started before the first wait; waiting inside this loop would run them one
    // after another and no two would ever compete.
    for (int i = 0; i < processi; ++i) {
        auto q = std::make_unique<QProcess>();
        q->setProgram(QStringLiteral(TAVRIN_CONCORRENZA_CURSORI));
        // Each process gets the database arguments, the mode, a number of its own from 1000 to
        // 1007, and how many rounds to run.
        q->setArguments(base + QStringList{QString::fromLatin1(modo), QString::number(1000 + i), QString::number(giri)});
        // Standard error stays apart, so diagnostics cannot slip into the lines the tests parse.
        q->setProcessChannelMode(QProcess::SeparateChannels);
        q->start();
        p.push_back(std::move(q));
    }
    std::vector<QStringList> righe;
    for (auto &q : p) {
        // The limit is five minutes per process. These are EXPECT checks because the fatal ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_TRUE(q->waitForFinished(300000));
        EXPECT_EQ(q->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(q->exitCode(), 0) << q->readAllStandardError().toStdString();
        righe.push_back(QString::fromUtf8(q->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    }
    return righe;
}

// Runs on the engine given as test parameter. Both counters are set to 1 before the workers start,
// which is the start value the block test counts from.
class Concorrenza : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(azienda.apri(GetParam())) << qPrintable(azienda.errore);
        ASSERT_TRUE(impostaContatore(azienda.link().connessioneSql(), QStringLiteral("partmovi"), 1));
        ASSERT_TRUE(impostaContatore(azienda.link().connessioneSql(), QStringLiteral("conteser"), 1));
    }
    QVariant leggi(const QString &sql, const QVariantList &valori = {})
    {
        return leggiValore(azienda.link().connessioneSql(), sql, valori);
    }

    AziendaSuMotore azienda;
};

TEST_P(Concorrenza, BlocchiDiIdDisgiuntiCheCopronoIlContatore)
{
    const auto righe = lancia(azienda.argomenti, "--ids", 200);
    std::map<qint64, qint64> blocchi;  // first id → count
    qint64 totale = 0;
    for (const QStringList &r : righe) {
        EXPECT_EQ(r.size(), 200);
        for (const QString &riga : r) {
            const QStringList c = riga.split(u' ');
            ASSERT_EQ(c.size(), 2);
            // A first id handed out twice makes emplace fail, so duplicates show up here, before
            // the check for gaps.
            EXPECT_TRUE(blocchi.emplace(c[0].toLongLong(), c[1].toLongLong()).second) << qPrintable(riga);
            totale += c[1].toLongLong();
        }
    }
    // Sorted by their first id, the blocks follow each other from 1 without gap or overlap.
    qint64 atteso = 1;
    // The map iterates in id order. For example, blocks 1 (3 ids) and 4 (2 ids) move the expected
    // start from 1 to 4 to 6; a block starting at 5 would be a gap, one at 3 an overlap.
    for (const auto &[primo, quanti] : blocchi) {
        ASSERT_EQ(primo, atteso);
        atteso = primo + quanti;
    }
    // The counter holds the next free id: in that example 5 ids were given out and it must read 6.
    EXPECT_EQ(leggi(QStringLiteral("SELECT nextid FROM czelnor.ids WHERE tabella = 'partmovi'")).toLongLong(),
              1 + totale);
}

TEST_P(Concorrenza, ImportiRelativiSommatiAlCentesimo)
{
    // Two of the five rows exist; the other three are created by whoever posts first.
    ASSERT_TRUE(azienda.link().eseguicomando(QStringLiteral(
        "INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, darecompe, totcompe) VALUES "
        "(1000, 2012, '101000', 0, 0), (1001, 2012, '101001', 12.34, 12.34)")));
    // Expected totals are kept in whole cents, so summing thousands of postings is exact. Row 1
    // starts from 1234 because it is inserted with 12.34.
    std::map<int, qint64> attesi{{0, 0}, {1, 1234}, {2, 0}, {3, 0}, {4, 0}};
    const auto righe = lancia(azienda.argomenti, "--totali", 500);
    for (const QStringList &r : righe) {
        EXPECT_EQ(r.size(), 500);
        for (const QString &riga : r) {
            const QStringList c = riga.split(u' ');
            ASSERT_EQ(c.size(), 2);
            // Each printed line is a row number and the cents posted to it; the same sum is then
            // expected in both columns.
            attesi[c[0].toInt()] += c[1].toLongLong();
        }
    }
    for (const auto &[riga, centesimi] : attesi) {
        const QString conto = QStringLiteral("10100%1").arg(riga);
        // Exactly one row per account, even when several processes try to create it at the same
        // moment.
        EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE vocepianoc = ?"), {conto}).toInt(), 1);
        for (const char *colonna : {"darecompe", "totcompe"}) {
            // A column name cannot be a bound parameter, so it is put into the text, while the
            // account is bound.
            const double v = leggi(QStringLiteral("SELECT %1 FROM czelnor.conteser WHERE vocepianoc = ?")
                                       .arg(QString::fromLatin1(colonna)),
                                   {conto})
                                 .toDouble();
            EXPECT_EQ(qRound64(v * 100), centesimi) << qPrintable(conto) << " " << colonna;
            // Rounding alone would hide drift: a stored 12.345 gives 1234.5, half a cent away from
            // any whole number, and fails here.
            EXPECT_NEAR(v * 100, double(qRound64(v * 100)), 1e-6);  // stored at the cent
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, Concorrenza, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             // Gives the test instances readable names in place of index numbers;
                             // gtest accepts only letters, digits and underscores in them.
                             return i.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
