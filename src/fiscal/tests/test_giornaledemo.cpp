// The journal book and the cash registers of the demo company's year, on both engines: each
// prints through the fiscal print form with no message, its pages carry balanced totals from one
// to the next and its progressive totals are those of the year's lines.
#include "fiscal/tests/demofiscale.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/stampfis.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Sends three prints of the whole of 2012 through STAMPFIS and checks the pages caught by the
// scripted presenter against the totals left in oreportenv. The fixture opens the demo company on
// the engine given as parameter and puts a fake in place of CD_GIORNALE, whose answer each row of
// the table sets before stamp() runs. The presenter and oreportenv are shared by the three prints,
// so the checks of one must finish before the next stamp().
const int ANNO = 2012;

// Turns an amount printed in the Italian manner into a number: "1.234,56" gives 1234.56. The dots
// must go before the comma becomes one, or the decimal point would be removed too. Text that is
// not a number gives 0.
double importo(QString s)
{
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.trimmed().toDouble();
}

class GiornaleDemo : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(apriDemoFiscale(demo_, GetParam(), ANNO));
        registraFinte({"CD_GIORNALE"});
        // Cleared so that the count at the end of the test holds this run's openings alone.
        FormFinta::aperture().clear();
    }
    void TearDown() override
    {
        chiudiFinte();
        rilasciaReportenv();
        registraFormFiscal();
    }
    AziendaDemoCorrente demo_;
};

TEST_P(GiornaleDemo, LibroGiornaleERegistriDiCassaSenzaAvvisi)
{
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
    scelta.riga = 1;
    scelta.dove = 2;
    // The two rows of tipo 3 differ in the answer given to CD_GIORNALE: 2 must lead to the layout
    // GIORNALE, 1 to CRONO.
    const struct {
        int tipo, cdgiornale;
        const char *modello, *pdf;
    } stampe[] = {{3, 2, "GIORNALE", "giornale_demo.pdf"}, {3, 1, "CRONO", "cronologico_demo.pdf"},
                  {7, 0, "CRONO", "incassi_pagamenti_demo.pdf"}};
    int anteprime = 0;
    for (const auto &s : stampe) {
        FormFinta::risposte()[QStringLiteral("CD_GIORNALE")] = s.cdgiornale;
        STAMPFIS f;
        ASSERT_TRUE(f.Init());
        f.findChild<check_base *>(QStringLiteral("intesta"))->setChecked(false);
        f.findChild<optgroup_base *>(QStringLiteral("tipo"))->opzione(s.tipo)->click();
        f.findChild<textedit_base *>(QStringLiteral("data_da"))->setText(QStringLiteral("01-01-2012"));
        f.findChild<textedit_base *>(QStringLiteral("data_a"))->setText(QStringLiteral("31-12-2012"));
        f.stamp();
        // The presenter's count is cumulative, so it must rise by one at each row; a print that
        // never came stops the test before the pages of the previous one are checked again.
        ASSERT_EQ(presentatore.anteprime, ++anteprime) << s.pdf;
        EXPECT_TRUE(avvisi.visti().isEmpty()) << s.pdf;
        EXPECT_EQ(scelta.vista.value(0).value(3), QString::fromLatin1(s.modello)) << s.pdf;
        int righe = 0;
        for (const PaginaStampata &p : presentatore.visto.pagine)
            righe += int(p.bande.count(QStringLiteral("dettaglio")) + p.bande.count(QStringLiteral("intestazione del gruppo partita")));
        EXPECT_GT(righe, 20) << s.pdf;
        // The whole year: the period's totals are the progressive ones, debit equal to credit.
        EXPECT_GT(oreportenv->totcosti, 0) << s.pdf;
        EXPECT_NEAR(oreportenv->totcosti, oreportenv->totricavi, 0.001) << s.pdf;
        EXPECT_NEAR(oreportenv->totatti, oreportenv->totcosti, 0.001) << s.pdf;
        for (const PaginaStampata &p : presentatore.visto.pagine) {
            // No sheet of the book holds only totals: the last entry goes with the closing ones.
            EXPECT_TRUE(p.bande.contains(QStringLiteral("intestazione del gruppo partita"))) << s.pdf << " pagina " << p.numero;
            const QStringList t = p.testi();
            const qsizetype k = t.indexOf(QStringLiteral("A riportare:"));
            ASSERT_GE(k, 0) << s.pdf;
            EXPECT_EQ(t.value(k + 1), t.value(k + 2)) << s.pdf << " pagina " << p.numero;
        }
        // The closing page must carry the year's total itself, not just two equal amounts.
        const QStringList ultima = presentatore.visto.pagine.last().testi();
        EXPECT_NEAR(importo(ultima.value(ultima.indexOf(QStringLiteral("A riportare:")) + 1)), oreportenv->totcosti, 0.001);
        // Both engines would write the same file name, so one of them alone saves the PDF.
        if (GetParam() == Motore::SQLite && !cartellaSchermate().isEmpty())
            stampaSuPdf(presentatore.visto, QDir(cartellaSchermate()).filePath(QString::fromLatin1(s.pdf)));
    }
    // Two openings for three prints: one for each row of tipo 3, none for tipo 7.
    EXPECT_EQ(FormFinta::aperture().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Motori, GiornaleDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
