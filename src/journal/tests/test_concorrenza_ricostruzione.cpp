// A rebuild of the year's totals running again and again in one process while two other
// processes store entries with their postings: no entry and no posting is lost, and the totals
// at the end equal the sums of the stored lines. On SQLite and on PostgreSQL.
#include "frame/core/database_link.h"
#include "testsupport/azienda/aziendamotore.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int postazioni = 2;
constexpr int giri = 150;
constexpr int ricostruzioni = 60;

class ConcorrenzaRicostruzione : public ::testing::TestWithParam<Motore> {
protected:
    // A failed ASSERT here is fatal, so the test body does not run and no process is started on a
    // half-prepared database.
    void SetUp() override
    {
        // Kind 3: accrual only, so the posters' movements count in every rebuild.
        ASSERT_TRUE(azienda.apri(GetParam(), 3)) << qPrintable(azienda.errore);
        ASSERT_TRUE(azienda.pianoPostazioni());
    }
    // Works in whole cents so that sums compare exactly. Rounding matters: 19.99 * 100 is slightly
    // below 1999 as a double, and truncation would lose a cent.
    qint64 centesimi(const QString &sql, const QVariantList &valori = {})
    {
        return qRound64(leggiValore(azienda.link().connessioneSql(), sql, valori).toDouble() * 100);
    }

    AziendaSuMotore azienda;
};

// Returns without waiting for the process, which is what lets the rebuild and the posters overlap.
std::unique_ptr<QProcess> avvia(const char *programma, const QStringList &argomenti)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QString::fromLatin1(programma));
    p->setArguments(argomenti);
    // Standard output is parsed line by line, so error text has to stay out of it.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start();
    return p;
}

QStringList attendi(QProcess &p)
{
    // The limit is in milliseconds, five minutes for each process.
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_P(ConcorrenzaRicostruzione, RicostruzioneMentreSiRegistraNonPerdeNulla)
{
    std::vector<std::unique_ptr<QProcess>> processi;
    processi.push_back(avvia(TAVRIN_RICOSTRUZIONE_TOTALI,
                             azienda.argomenti + QStringList{QStringLiteral("2012"), QString::number(ricostruzioni)}));
    // The two posters receive different numbers, 11 and 12.
    for (int i = 0; i < postazioni; ++i)
        processi.push_back(avvia(TAVRIN_POSTAZIONE_TOTALI,
                                 azienda.argomenti + QStringList{QStringLiteral("--partite"), QString::number(11 + i),
                                                                 QString::number(giri)}));
    EXPECT_EQ(attendi(*processi[0]), QStringList{QStringLiteral("ricostruzioni %1").arg(ricostruzioni)});
    qint64 registrati = 0;
    int partite = 0;
    for (size_t i = 1; i < processi.size(); ++i) {
        const QStringList righe = attendi(*processi[i]);
        EXPECT_EQ(righe.size(), giri);
        for (const QString &r : righe) {
            // The second space-separated field is the amount in cents. Text that is not a number
            // would add 0, and the sums below would then differ.
            registrati += r.section(u' ', 1, 1).toLongLong();
            ++partite;
        }
    }
    // The helper multiplies every value by 100, counts included: 300 entries are read as 30000,
    // hence the factor on the right.
    EXPECT_EQ(centesimi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), qint64(partite) * 100);
    EXPECT_EQ(centesimi(QStringLiteral("SELECT SUM(importo) FROM czelnor.partmovi WHERE contoalfa = '101001'")),
              registrati);
    // The sign gives the expected total as a multiple of the posted cents. With 12345 posted,
    // 101000 must show 12345, 401000 must show -12345 because its total is negative for credits,
    // and the cash columns must stay 0.
    const struct {
        const char *voce, *colonna;
        qint64 segno;
    } attese[] = {
        {"101001", "darecompe", 1},  {"101000", "totcompe", 1},    {"100000", "darecompe", 1}, {"401001", "averecompe", 1},
        {"401000", "totcompe", -1},  {"400000", "averecompe", 1},  {"100000", "darecassa", 0}, {"401001", "averecassa", 0},
    };
    // No rebuild is launched after the processes end, so these are the totals the concurrent work
    // left behind. The column name goes in through arg because SQL cannot bind identifiers; the
    // account is bound.
    for (const auto &a : attese)
        EXPECT_EQ(centesimi(QStringLiteral("SELECT %1 FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = ?")
                                .arg(QString::fromLatin1(a.colonna)),
                            {QString::fromLatin1(a.voce)}),
                  a.segno * registrati)
            << a.voce << " " << a.colonna;
}

INSTANTIATE_TEST_SUITE_P(Motori, ConcorrenzaRicostruzione, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique.
                             return i.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
