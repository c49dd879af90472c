// Two workstations, as separate processes, store entries that post to the same accounts at the
// same time: every entry is stored once and the running totals equal the sums of the stored
// lines; they take purchase protocols of one year at once, by hand or through the entry save: no
// number is taken twice. On SQLite and on PostgreSQL.
#include "frame/core/database_link.h"
#include "testsupport/azienda/aziendamotore.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <set>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int postazioni = 2;
constexpr int giri = 150;

class ConcorrenzaTotali : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(azienda.apri(GetParam())) << qPrintable(azienda.errore);
        ASSERT_TRUE(azienda.pianoPostazioni());
    }
    double valore(const QString &sql, const QVariantList &valori = {})
    {
        return leggiValore(azienda.link().connessioneSql(), sql, valori).toDouble();
    }

    AziendaSuMotore azienda;
};

// Runs the workstations at once and answers the lines each printed.
std::vector<QStringList> lancia(const QStringList &base, const char *modo)
{
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int i = 0; i < postazioni; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(TAVRIN_POSTAZIONE_TOTALI));
        p->setArguments(base + QStringList{QString::fromLatin1(modo), QString::number(7 + i), QString::number(giri)});
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start();
        processi.push_back(std::move(p));
    }
    std::vector<QStringList> uscite;
    for (auto &p : processi) {
        EXPECT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        uscite.push_back(QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
        EXPECT_EQ(uscite.back().size(), giri);
    }
    return uscite;
}

TEST_P(ConcorrenzaTotali, DuePostazioniSulloStessoContoNonPerdonoNulla)
{
    std::set<qint64> numeri;
    qint64 centesimi = 0;
    for (const QStringList &righe : lancia(azienda.argomenti, "--partite")) {
        for (const QString &r : righe) {
            const QStringList c = r.split(u' ');
            ASSERT_EQ(c.size(), 2);
            EXPECT_TRUE(numeri.insert(c[0].toLongLong()).second) << qPrintable(r);
            centesimi += c[1].toLongLong();
        }
    }
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), double(postazioni * giri));
    const double righe = valore(QStringLiteral("SELECT SUM(importo) FROM czelnor.partmovi WHERE contoalfa = ?"),
                                {QStringLiteral("101001")});
    EXPECT_EQ(qRound64(righe * 100), centesimi);
    // Each row equals the stored lines below it, on both bases.
    struct Attesa {
        const char *voce, *colonna;
        double segno;
    } attese[] = {
        {"101001", "darecompe", 1}, {"101000", "darecassa", 1}, {"100000", "totcompe", 1},  {"100000", "totcassa", 1},
        {"401001", "averecompe", 1}, {"401000", "averecassa", 1}, {"400000", "totcompe", -1}, {"400000", "darecompe", 0},
    };
    for (const Attesa &a : attese) {
        const double v = valore(QStringLiteral("SELECT %1 FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = ?")
                                    .arg(QString::fromLatin1(a.colonna)),
                                {QString::fromLatin1(a.voce)});
        EXPECT_EQ(qRound64(v * 100), qRound64(a.segno * double(centesimi))) << a.voce << " " << a.colonna;
    }
}

TEST_P(ConcorrenzaTotali, ProtocolliPresiUnaVolta)
{
    std::set<int> presi;
    for (const QStringList &righe : lancia(azienda.argomenti, "--protocolli"))
        for (const QString &r : righe)
            EXPECT_TRUE(presi.insert(r.toInt()).second) << qPrintable(r);
    ASSERT_EQ(int(presi.size()), postazioni * giri);
    EXPECT_EQ(*presi.begin(), 1);
    EXPECT_EQ(*presi.rbegin(), postazioni * giri);
    EXPECT_EQ(valore(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2012")), double(postazioni * giri));
}

// The same through the entry save: each workstation's movements take purchase protocols while the
// other's commits change the year row and the totals under it; no protocol or number is taken
// twice and the totals hold every entry.
TEST_P(ConcorrenzaTotali, SalvataggiCompletiPrendonoOgniProtocolloUnaVolta)
{
    std::set<int> presi, numeri;
    qint64 centesimi = 0;
    for (const QStringList &righe : lancia(azienda.argomenti, "--salvataggi")) {
        for (const QString &r : righe) {
            const QStringList c = r.split(u' ');
            ASSERT_EQ(c.size(), 3) << qPrintable(r);
            EXPECT_TRUE(numeri.insert(c[0].toInt()).second) << qPrintable(r);
            EXPECT_TRUE(presi.insert(c[1].toInt()).second) << qPrintable(r);
            centesimi += c[2].toLongLong();
        }
    }
    ASSERT_EQ(int(presi.size()), postazioni * giri);
    EXPECT_EQ(*presi.begin(), 1);
    EXPECT_EQ(*presi.rbegin(), postazioni * giri);
    EXPECT_EQ(valore(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2012")), double(postazioni * giri));
    EXPECT_EQ(valore(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), double(postazioni * giri));
    EXPECT_EQ(qRound64(valore(QStringLiteral("SELECT darecompe FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = ?"),
                              {QStringLiteral("101001")}) *
                       100),
              centesimi);
}

INSTANTIATE_TEST_SUITE_P(Motori, ConcorrenzaTotali, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             return i.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
