// The customer and supplier list from the service print form on the demo company's year: kind 10
// starts from "Esporta" only and writes the customers' then the suppliers' spreadsheet, with no
// message but the choice of the product.
#include "frame/core/database_link.h"
#include "frame/core/globali.h"
#include "frame/core/motore.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "prints/ui/stampsrv.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/foglioxlsx.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Counts the save dialogs and answers each with its own file.
class SceltaFileContata : public SceltaFile {
public:
    // Installs itself for its own lifetime and keeps the previous chooser, which the destructor
    // puts back; nested choosers must therefore be destroyed in reverse order, as local variables
    // are.
    explicit SceltaFileContata(const QString &cartella) : cartella_(cartella) { precedente_ = impostaSceltaFile(this); }
    ~SceltaFileContata() override { impostaSceltaFile(precedente_); }
    QStringList proposti, scelti;
    QString salvafile(const QString &, const QString &proposto) override
    {
        proposti << QFileInfo(proposto).fileName();
        // The number comes from the answers already given: the first dialog gets foglio1.xlsx, the
        // second foglio2.xlsx, so the suppliers' sheet cannot overwrite the customers'.
        scelti << cartella_ + QStringLiteral("/foglio%1.xlsx").arg(scelti.size() + 1);
        return scelti.last();
    }

private:
    QString cartella_;
    SceltaFile *precedente_ = nullptr;
};

TEST(ElencoClientiFornitoriServizio, DallEsportaSullaDemo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AziendaDemoCorrente demo;
    ASSERT_TRUE(demo.apri(Motore::SQLite, 2012));
    CartelleDitta cartelle;
    pathbase = dir.filePath(QStringLiteral("ditta/dati"));
    // Created after `pathbase` points into the temporary folder, and released only after the inner
    // block has destroyed the form.
    creaReportenv();
    {
        STAMPSRV s;
        ASSERT_TRUE(s.Init());
        s.sceglitipo(STAMPSRV::ELENCOCLIFOR);
        auto *esporta = s.findChild<butt_base *>(QStringLiteral("Esporta"));
        ASSERT_TRUE(esporta);
        ASSERT_TRUE(esporta->isEnabled());
        RisponditoreScriptato avvisi;
        // Declared just before the click, so it counts only the dialogs that "Esporta" opens.
        SceltaFileContata file(dir.path());
        // One scripted "N" for the question containing this text; the count of one below proves
        // that no other message appeared.
        avvisi.poi(QStringLiteral("N"), QStringLiteral("formato previsto dall'Agenzia delle Entrate"));
        esporta->click();
        EXPECT_EQ(avvisi.visti().size(), 1);
        ASSERT_EQ(file.scelti.size(), 2);
        EXPECT_TRUE(file.proposti[0].startsWith(QLatin1String("Elenco Clienti"))) << qPrintable(file.proposti[0]);
        EXPECT_TRUE(file.proposti[1].startsWith(QLatin1String("Elenco Fornitori"))) << qPrintable(file.proposti[1]);
        for (const QString &f : file.scelti) {
            // An xlsx file is a zip archive, so the sheet's XML is read directly: A1 is a column
            // heading and B2 belongs to the first row of data.
            const auto c = celle(leggiZip(f, "xl/worksheets/sheet1.xml"));
            EXPECT_EQ(c.value(QStringLiteral("A1")).valore, QStringLiteral("cod_anagr"));
            EXPECT_EQ(c.value(QStringLiteral("B2")).valore, QStringLiteral("T2-")) << qPrintable(f);
        }
    }
    rilasciaReportenv();
}

} // namespace
