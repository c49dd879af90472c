// The VAT settlements and the annual VAT communication of the demo company's year, on both
// engines: each prints through the fiscal print form with no message but the communication's
// question on the coding, each month's VAT is the VAT booked on the two VAT accounts by that
// month's documents, the annual settlement is the sum of the months, and the communication's
// figures agree with it.
#include "fiscal/core/liquidazioni.h"
#include "fiscal/tests/demofiscale.h"
#include "fiscal/ui/comuniva.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/stampfis.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/motore.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class LiquidazioniDemo : public DemoFiscale {
protected:
    // Output less input VAT booked on the two VAT accounts by the documents of the period.
    double ivaRegistrata(const QDate &da, const QDate &a)
    {
        const auto r = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT m.contoalfa, m.dareavere, m.importo FROM czelnor.partmovi m JOIN czelnor.partcapo c "
                           "ON c.numreg = m.numreg_id WHERE c.tipo = ? AND c.codspesa > ? AND c.datareg >= ? "
                           "AND c.datareg <= ? AND m.contoalfa IN (?, ?)"),
            {false, 1, da, a, odatigen->impostazione(QStringLiteral("ivaven")).toString().trimmed(),
             odatigen->impostazione(QStringLiteral("ivaacq")).toString().trimmed()});
        EXPECT_TRUE(r);
        // A credit raises the output VAT or lowers the input VAT, a debit the other way round.
        double s = 0;
        for (int i = 0; r && i < r->righe(); ++i)
            s += (r->testo(i, 1).trimmed() == QLatin1String("A") ? 1 : -1) * r->numero(i, 2);
        return s;
    }
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
};

TEST_P(LiquidazioniDemo, SiStampanoSenzaAvvisiConCifreCoerenti)
{
    STAMPFIS f;
    ASSERT_TRUE(f.Init());
    scelta.riga = 1;
    scelta.dove = 2;
    f.findChild<check_base *>(QStringLiteral("intesta"))->setChecked(false);
    auto *tipo = f.findChild<optgroup_base *>(QStringLiteral("tipo"));
    double mesi = 0;
    int stampe = 0;
    for (int m = 1; m <= 12; ++m) {
        const QDate da(ANNO, m, 1), a = da.addMonths(1).addDays(-1);
        tipo->opzione(4)->click();
        f.findChild<textedit_base *>(QStringLiteral("data_da"))->setText(da.toString(QStringLiteral("dd-MM-yyyy")));
        f.findChild<textedit_base *>(QStringLiteral("data_a"))->setText(a.toString(QStringLiteral("dd-MM-yyyy")));
        f.stamp();
        ASSERT_EQ(presentatore.anteprime, ++stampe) << m;
        EXPECT_NEAR(oreportenv->saldopatrim, ivaRegistrata(da, a), 0.005) << m;
        mesi += oreportenv->saldopatrim;
        if (m == 12 && GetParam() == Motore::SQLite && !cartellaSchermate().isEmpty())
            stampaSuPdf(presentatore.visto, QDir(cartellaSchermate()).filePath(QStringLiteral("liquidazione_demo.pdf")));
        // The amount due is the period's VAT and the balance carried, or 0 under the minimum.
        const double dovuto = oreportenv->saldopatrim + oreportenv->totordine;
        EXPECT_NEAR(oreportenv->sbilancio, dovuto > 0 && dovuto < 25.82 ? 0.0 : dovuto, 0.005) << m;
    }
    EXPECT_GT(mesi, 0);
    tipo->opzione(5)->click();
    f.stamp();
    ASSERT_EQ(presentatore.anteprime, ++stampe);
    EXPECT_NEAR(oreportenv->saldopatrim, mesi, 0.005);
    EXPECT_NEAR(oreportenv->sbilancio, mesi, 0.005);
    EXPECT_TRUE(avvisi.visti().isEmpty());

    // The communication: its figures shown, printed as they stand.
    tipo->opzione(6)->click();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Controlla la codifica IVA"));
    QString dovuta;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<COMUNIVA *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        dovuta = d->findChild<textedit_base *>(QStringLiteral("vp7_1"))->text();
        d->findChild<butt_base *>(QStringLiteral("Stampa"))->click();
    });
    f.stamp();
    ASSERT_EQ(presentatore.anteprime, ++stampe);
    EXPECT_EQ(avvisi.visti().size(), 1);
    EXPECT_EQ(dovuta, QLocale(QLocale::Italian).toString(mesi, 'f', 2));
}

INSTANTIATE_TEST_SUITE_P(Motori, LiquidazioniDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
