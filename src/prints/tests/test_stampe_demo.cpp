// The demo company's year through the service prints as a user runs them: the trial balance on
// both bases, the ledgers of the whole chart, the customer and supplier statements, the
// withholding prints and the reconciliation print with no message and no warning.
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/report/reportenv.h"
#include "frame/tests/formfinte.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "prints/ui/bilan.h"
#include "prints/ui/formprints.h"
#include "prints/ui/stampsrv.h"
#include "prints/ui/stamquad.h"
#include "testsupport/core/avviotest.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives the print forms on a demo company held in a temporary SQLite database, then reads back
// the text of the PDF they produce. The fixture fills the program's globals (database link,
// settings, report environment) before a form opens and empties them afterwards. In the loops a
// case picks its options, prints, checks the text and deletes the PDF, so the next case cannot
// read an old one. Where silence is expected, messages and Qt warnings are collected along the way
// and judged at the end. The expected titles spell out 2012 too, so they must change together with
// this year.
constexpr int ANNO = 2012;

// Counts the warnings Qt reports while alive.
class AvvisiQt {
public:
    // Qt hands back the handler that was active before; it is kept so that the destructor can put
    // it back.
    AvvisiQt() { precedente_ = qInstallMessageHandler(&AvvisiQt::gestisci); }
    ~AvvisiQt() { qInstallMessageHandler(precedente_); }
    // Qt takes a plain function pointer as handler, so the list has to be static. It outlives the
    // object and is shared by all instances, which is why the tests clear it right after creating
    // theirs.
    static QStringList &visti()
    {
        static QStringList v;
        return v;
    }

private:
    // Keeps warnings and anything graver: a qWarning text is added, a qDebug or qInfo text is
    // dropped. Nothing is passed on to the previous handler, so a kept text shows up only if a
    // test prints the list.
    static void gestisci(QtMsgType tipo, const QMessageLogContext &, const QString &testo)
    {
        // The offscreen platform's notice about window size hints is not the program's.
        if (tipo != QtDebugMsg && tipo != QtInfoMsg && !testo.contains(QLatin1String("propagateSizeHints")))
            visti() << testo;
    }
    QtMessageHandler precedente_ = nullptr;
};

class StampeDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs and may meet a
        // setup that stopped halfway.
        ASSERT_TRUE(dir_.isValid());
        QString errore;
        link_ = apriAziendaDemoSQLite(dir_.path(), ANNO, errore);
        ASSERT_TRUE(link_) << qPrintable(errore);
        // The global only borrows the link; link_ stays the owner.
        odbzelnor = link_.get();
        ASSERT_TRUE(creaOcursorid(odbzelnor));
        odatigen = &dati_;
        dati_.lasteserc = ANNO;
        // The settings are loaded before the year is selected and before "qualecont" is read from
        // them below.
        dati_.caricadatigen();
        dati_.puntaesercizio(ANNO);
        if (oggettiProgramma())
            oggettiProgramma()->crea(dati_.impostazione(QStringLiteral("qualecont")).toInt());
        registraFormPrints();
        pathbase = dir_.path() + QStringLiteral("/AZIENDE1/");
        creaReportenv();
        stampante.pdf = dir_.filePath(QStringLiteral("stampa.pdf"));
        scelta.riga = 1;
    }
    // Undoes SetUp roughly backwards: forms are closed while the globals are still set, and the
    // link is destroyed last, once no global points to it.
    void TearDown() override
    {
        chiudiFinte();
        rilasciaReportenv();
        pathbase.clear();
        if (oggettiProgramma())
            oggettiProgramma()->rilascia();
        odatigen = nullptr;
        rilasciaOcursorid();
        odbzelnor = nullptr;
        link_.reset();
    }
    QString stampato() const { return testoPdf(stampante.pdf).join(QStringLiteral("\n")); }
    // The ledgers of the whole chart printed from the service prints form.
    static void stampaMastrini()
    {
        // The form is local, so it is destroyed before the caller looks at the collected warnings.
        // A failed assertion leaves only this helper, not the calling test. The outcome of stamp()
        // is not judged here because one caller expects a PDF and another expects none.
        STAMPSRV s;
        ASSERT_TRUE(s.Init());
        s.show();
        registraFinte({QStringLiteral("CD_CONTI")});
        FormFinta::risposte()[QStringLiteral("CD_CONTI")] = QString();
        s.sceglitipo(STAMPSRV::MASTRINI);
        s.stamp(false);
    }

    // Declared before the link, so it is destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<database_link> link_;
    datigen dati_;
    SceltaScriptata scelta;
    PresentatoreScriptato stampante;
};

TEST_F(StampeDemo, RiscontroEMastriniSenzaAvvisi)
{
    RisponditoreScriptato avvisi;  // any message fails the test
    AvvisiQt qt;
    AvvisiQt::visti().clear();
    BILAN f;
    ASSERT_TRUE(f.Init());
    f.show();
    auto *base = f.findChild<optgroup_base *>(QStringLiteral("base"));
    ASSERT_TRUE(base);
    for (int b : {1, 2}) {
        // A basis whose option is disabled for this company is passed over rather than counted as
        // a failure.
        if (!base->opzione(b)->isEnabled())
            continue;
        base->opzione(b)->click();
        ASSERT_TRUE(f.carbilancio()) << b;
        ASSERT_TRUE(f.stamp()) << b;
        const QString t = stampato();
        EXPECT_TRUE(t.contains(QStringLiteral("Riscontro contabile"))) << qPrintable(t.left(400));
        EXPECT_TRUE(t.contains(QStringLiteral("Quadratura:"))) << b << qPrintable(t.right(1200));
        if (!cartellaSchermate().isEmpty()) {  // left beside the screenshots
            const QString copia = cartellaSchermate() + QStringLiteral("/bilan_demo_%1.pdf").arg(b);
            // QFile::copy does not overwrite, so a copy left by an earlier run must go first.
            QFile::remove(copia);
            QFile::copy(stampante.pdf, copia);
        }
        QFile::remove(stampante.pdf);
    }

    stampaMastrini();
    const QString t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Mastrini dei conti - 01-01-2012 / 31-12-2012"))) << qPrintable(t.left(400));
    EXPECT_GT(testoPdf(stampante.pdf).size(), 1);
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_TRUE(AvvisiQt::visti().isEmpty()) << qPrintable(AvvisiQt::visti().join(QLatin1Char('\n')));
}

// An entry in lire in a euro year whose currencies table lacks the lira: the ledgers stop with the
// conversion's message and print nothing.
TEST_F(StampeDemo, MastriniSenzaIlCambioDiUnaRigaNonStampano)
{
    // Asserted before the currencies table is replaced, so an early exit here leaves the global
    // untouched.
    ASSERT_TRUE(odbzelnor->eseguicomando(
        QStringLiteral("UPDATE czelnor.partcapo SET valuta = 1 WHERE numreg = (SELECT min(numreg) FROM czelnor.partcapo)")));
    // The table is a global shared with other tests. The checks up to its restoration are
    // non-fatal, so the last line is reached even when one of them fails.
    const Matrice valute = arrayvaluta;
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    RisponditoreScriptato avvisi;
    // Scripts the one message expected; rimasti() at 0 afterwards shows that it was really asked
    // for.
    avvisi.poi(QString(), QStringLiteral("La valuta 1 non risulta nella tabella delle valute: stampa annullata."));
    stampaMastrini();
    EXPECT_EQ(avvisi.rimasti(), 0);
    // The folder is new for this test, so a file found here could only come from this print.
    EXPECT_FALSE(QFile::exists(stampante.pdf));
    arrayvaluta = valute;
}

TEST_F(StampeDemo, SituazioniEQuadratureSenzaAvvisi)
{
    RisponditoreScriptato avvisi;  // any message fails the test
    AvvisiQt qt;
    AvvisiQt::visti().clear();
    // Accepts a layout by its file name without the folder, case-sensitively. With fewer than two
    // entries value(1) gives an empty string, which matches neither prefix, so the layout is
    // refused without an out-of-range access.
    SceltaLayoutProva layout([](const QStringList &l) {
        const QString file = QFileInfo(l.value(1)).fileName();
        return file.startsWith(QLatin1String("skclifo_situazioni")) || file.startsWith(QLatin1String("QUADRAVEN"));
    });
    STAMPSRV s;
    ASSERT_TRUE(s.Init());
    s.show();
    const struct {
        int tipo;
        const char *titolo, *soggetto;
    } casi[] = {{STAMPSRV::CLIENTI, "Clienti - Situazione generale - 01-01-2012 / 31-12-2012", "Immobiliare Lombarda"},
                {STAMPSRV::FORNITORI, "Fornitori - Situazione generale - 01-01-2012 / 31-12-2012", "Immobiliare Duomo"}};
    for (const auto &k : casi) {
        SCOPED_TRACE(k.titolo);
        // The kind comes first, because choosing a statement is what brings up the "modo" group
        // clicked next.
        s.findChild<optgroup_base *>(QStringLiteral("tipo"))->opzione(k.tipo)->click();
        s.findChild<optgroup_base *>(QStringLiteral("modo"))->opzione(2)->click();
        s.findChild<butt_base *>(QStringLiteral("Stampa"))->click();
        const QString t = stampato();
        EXPECT_TRUE(t.contains(QString::fromUtf8(k.titolo))) << qPrintable(t.left(400));
        EXPECT_TRUE(t.contains(QString::fromUtf8(k.soggetto)));
        EXPECT_TRUE(t.contains(QStringLiteral("Totale generale")));
        // The report environment keeps its values after the print. They are only required to be
        // positive, so the demo amounts can change without touching this test.
        EXPECT_GT(oreportenv->swreport2, 0);
        EXPECT_GT(oreportenv->importo1, 0);
        if (!cartellaSchermate().isEmpty()) {
            const QString copia = cartellaSchermate() + QStringLiteral("/skclifo_demo_%1.pdf").arg(k.tipo);
            QFile::remove(copia);
            QFile::copy(stampante.pdf, copia);
        }
        QFile::remove(stampante.pdf);
    }
    STAMQUAD q;
    ASSERT_TRUE(q.Init());
    q.show();
    // The same form stays open for both kinds, so the second print also covers switching on a form
    // already used.
    for (int tipo : {1, 2}) {
        q.findChild<optgroup_base *>(QStringLiteral("tipo"))->opzione(tipo)->click();
        q.findChild<butt_base *>(QStringLiteral("Stampa"))->click();
        const QString t = stampato();
        EXPECT_TRUE(t.contains(QStringLiteral("Controllo congruità"))) << qPrintable(t.left(400));
        EXPECT_TRUE(t.contains(QStringLiteral("Registrazioni:")));
        if (!cartellaSchermate().isEmpty()) {  // left beside the screenshots
            const QString copia = cartellaSchermate() + QStringLiteral("/quadraven_demo_%1.pdf").arg(tipo);
            QFile::remove(copia);
            QFile::copy(stampante.pdf, copia);
        }
        QFile::remove(stampante.pdf);
    }
    // One failure per message, so that the report shows each text instead of just a list that is
    // not empty.
    for (const AvvisoVisto &a : avvisi.visti())
        ADD_FAILURE() << qPrintable(a.testo);
    EXPECT_TRUE(AvvisiQt::visti().isEmpty()) << qPrintable(AvvisiQt::visti().join(QLatin1Char('\n')));
}

TEST_F(StampeDemo, RitenuteSenzaAvvisi)
{
    RisponditoreScriptato avvisi;  // any message fails the test
    AvvisiQt qt;
    AvvisiQt::visti().clear();
    STAMPSRV s;
    ASSERT_TRUE(s.Init());
    s.show();
    auto *tipo = s.findChild<optgroup_base *>(QStringLiteral("tipo"));
    auto *percassa = s.findChild<check_base *>(QStringLiteral("percassa"));
    auto *stampa = s.findChild<butt_base *>(QStringLiteral("Stampa"));
    // Checked once here, since the loop below uses the three pointers without testing them again.
    ASSERT_TRUE(tipo && percassa && stampa);
    // A null `copia` means that no PDF is kept for that case, as in the second row.
    struct Caso {
        int tipo;
        bool percassa;
        const char *titolo, *nome, *copia;
    } casi[] = {
        // The correspondent lawyer's invoices, then their payments that carry the withholding.
        {STAMPSRV::ACQUISTIRITENUTA, false, "Acquisti con ritenuta IRPEF - Per competenza", "Neri Paolo", "ritenute_acquisti_demo"},
        {STAMPSRV::ACQUISTIRITENUTA, true, "Acquisti con ritenuta IRPEF - Per cassa", "Neri Paolo", nullptr},
        // The fees of the companies that withhold.
        {STAMPSRV::ONORARIRITENUTA, false, "Onorari con ritenuta IRPEF - Per competenza", "Immobiliare Lombarda S.r.l.",
         "ritenute_onorari_demo"},
        {STAMPSRV::CERTIFICAZIONI, false, "Certificazione dei compensi e delle ritenute", "Percipiente: Neri Paolo",
         "ritenute_certificati_demo"},
        {STAMPSRV::RIEPILOGO770, false, "Riepilogo annuale dei compensi e delle ritenute", "Neri Paolo",
         "ritenute_riepilogo_demo"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.titolo);
        tipo->opzione(c.tipo)->click();
        // Set on every turn, also to false: the form is reused, and the second case leaves the box
        // checked while the third needs it clear.
        percassa->setChecked(c.percassa);
        stampa->click();
        const QStringList pagine = testoPdf(stampante.pdf);
        const QString t = pagine.join(QStringLiteral("\n"));
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.titolo))) << qPrintable(t.left(400));
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.nome))) << qPrintable(t.left(1200));
        // Amounts in euro, with their withholding.
        EXPECT_TRUE(t.contains(QStringLiteral(",00"))) << qPrintable(t.left(1200));
        if (c.copia && !cartellaSchermate().isEmpty()) {
            const QString copia = cartellaSchermate() + QLatin1Char('/') + QString::fromLatin1(c.copia) + QStringLiteral(".pdf");
            QFile::remove(copia);
            QFile::copy(stampante.pdf, copia);
        }
        // Several cases look for the same name, so a PDF left behind could satisfy part of the
        // next case's checks.
        QFile::remove(stampante.pdf);
    }
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_TRUE(AvvisiQt::visti().isEmpty()) << qPrintable(AvvisiQt::visti().join(QLatin1Char('\n')));
}

} // namespace
