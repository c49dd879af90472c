// The prints of a period beside a workstation that saves entries, as separate processes on one
// company (SQLite file and PostgreSQL): every figure the prints read balances, and at the end
// the stored totals equal a rebuild from the stored lines, since the prints write nothing.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/transazione.h"
#include "ledger/core/datibilan.h"
#include "ledger/core/ricostruzionetotali.h"
#include "prints/core/detrabilita.h"
#include "testsupport/azienda/aziendamotore.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int giri = 200;

class ConcorrenzaStampe : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        // Kind 3: accrual only, so the workstation's movements count in every figure.
        ASSERT_TRUE(azienda.apri(GetParam(), 3)) << qPrintable(azienda.errore);
        ASSERT_TRUE(azienda.pianoPostazioni());
        odbzelnor = &azienda.link();
        odatigen = &dati;
        dati.caricadatigen();
        dati.puntaesercizio(2012);
    }
    void TearDown() override
    {
        odatigen = nullptr;
        odbzelnor = nullptr;
    }

    AziendaSuMotore azienda;
    datigen dati;
};

TEST_P(ConcorrenzaStampe, LeStampeDelPeriodoNonToccanoITotaliDiUnAltraPostazione)
{
    QProcess p;
    p.setProgram(QStringLiteral(TAVRIN_POSTAZIONE_TOTALI));
    p.setArguments(azienda.argomenti + QStringList{QStringLiteral("--partite"), QStringLiteral("7"), QString::number(giri)});
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    int stampe = 0;
    while (p.state() != QProcess::NotRunning || stampe < 5) {
        const auto b = figurebilancio(1, 0, QDate(2012, 1, 1), QDate(2012, 6, 30));
        ASSERT_TRUE(b && b->cursore);
        EXPECT_EQ(qRound64(b->sbilancio * 100), 0);
        EXPECT_EQ(qRound64((b->totatti + b->totricavi) * 100), 0);
        ASSERT_TRUE(totaliPeriodo(2, QDate(2012, 4, 1), QDate(2012, 6, 30), false));
        ++stampe;
        p.waitForFinished(20);
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), giri);

    // The stored totals against a rebuild of the whole year computed now from the lines.
    std::optional<CalcoloTotali> rifatto;
    {
        Transazione t(azienda.link());
        rifatto = calcolaRicostruzione(t, richiestaRicostruzione(MembroRicostruzione::TuttiConti, 1));
    }
    ASSERT_TRUE(rifatto);
    const auto r = azienda.link().eseguiquery2(QStringLiteral("SELECT vocepianoc, totcompe, darecompe, averecompe, "
                                                              "totcassa, darecassa, averecassa FROM czelnor.conteser "
                                                              "WHERE id_anno = 2012 ORDER BY vocepianoc"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 6);
    for (int i = 0; i < r->righe(); ++i) {
        const ImportiConteser a = rifatto->importi.importi(r->testo(i, 0).trimmed());
        const double attesi[] = {a.totcompe, a.darecompe, a.averecompe, a.totcassa, a.darecassa, a.averecassa};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(qRound64(r->numero(i, k + 1) * 100), qRound64(attesi[k] * 100)) << qPrintable(r->testo(i, 0)) << ' ' << k;
    }
    EXPECT_GT(qRound64(rifatto->importi.importi(QStringLiteral("101001")).darecompe), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, ConcorrenzaStampe, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             return i.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
