// The page model of the sample layout against its golden file: every page, band and item with
// its place, font and text, so that a change in paging, totals or layout shows as a line.
// After a deliberate change: TAVRIN_AGGIORNA_DATI=1 build-test/src/test_frame_ui
// --gtest_filter='ReportModello*', then read the change with git diff.
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/report_comune.h"
#include "testsupport/core/filedati.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tavrin;

TEST(ReportModello, ElencoMovimentiComeNelFileDati)
{
    reportenv env(cartellaShare() + QStringLiteral("/reports"));
    env.titoloreport = QStringLiteral("Elenco movimenti");
    env.inte = QStringLiteral("Studio Legale Rossi - esercizio 2012");
    env.pag_da = 3;
    env.denominazione = [] { return QStringLiteral("Studio Legale Rossi"); };
    const Risultato righe = test::movimenti(2, 2, 13);
    ModelloPagine m;
    ASSERT_TRUE(preparaReport(env.trovaLayout(QStringLiteral("ELENCOMOV")), env, righe, m));
    ASSERT_GE(m.pagine.size(), 2);
    EXPECT_TRUE(test::comeNelFile(test::cartellaDati() + QStringLiteral("/elencomov.modello"), test::descriviPagine(m)));
}
