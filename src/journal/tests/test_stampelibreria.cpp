// The library's prints through the report writer, to PDF and read back: the findings of the
// whole-year check (layout "ctrlerr") and the withholding certificates (layout "CRTIRPEF").
#include "frame/core/datigen.h"
#include "frame/core/registroazioni.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/gestmenu.h"
#include "frame/ui/showerr.h"
#include "ledger/ui/stampelibreria.h"
#include "library/core/controlloanno.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Chooses the first layout offered, printing to the printer.
class PrimoReport : public SceltaLayoutProva {
public:
    // The callback takes whatever list it is given, so a print goes on without a user. The lists
    // offered stay in offerti, where the tests count the prints and look up the names shown.
    PrimoReport() : SceltaLayoutProva([](const QStringList &) { return true; }) {}
};

// Book, folder, scripted answers and PDF presenter for one print test. Members are destroyed from
// the last to the first, so the folder outlives the presenter that is pointed at it, and TearDown
// releases the report environment while all of them still exist.
class StampeLibreria : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro->valido());
        ASSERT_TRUE(cartella.isValid());
        creaReportenv();
        // One path serves every print of a test, so the text has to be read and the copy kept
        // before the next print starts.
        presentatore.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        ASSERT_TRUE(libro->conto(QStringLiteral("201007"), QStringLiteral("Ritenute effettuate"), QStringLiteral("P")));
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET riteffett = '201007'")));
        ASSERT_TRUE(libro->esegui(QStringLiteral(
            "INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, indir, cap, citta, prov, codfisc, partiva) "
            "VALUES (1, 2, 7, 'Bianchi Mario', 'Via Po 3', '10123', 'Torino', 'TO', 'BNCMRA70A01L219X', '01234567890')")));
        // The reload comes after the UPDATE so that the settings in memory name 201007, the
        // account the certificate test later finds in contoirpef.
        odatigen->caricadatigen();
    }
    void TearDown() override { rilasciaReportenv(); }
    // The PDF's text with the typographic ligatures ("ﬁ", "ﬀ") taken apart.
    QString testo() const
    {
        // Pages are joined by a line feed, so an expected phrase has to lie within one page. The
        // compatibility form is needed: a canonical one would keep "ﬁ" as a single character, and
        // "Certificazione" would not be found.
        return testoPdf(presentatore.pdf).join(QLatin1Char('\n')).normalized(QString::NormalizationForm_KC);
    }
    void conserva(const char *nome) const
    {
        // With no folder set for the screen captures nothing is copied. The outcome of the copy is
        // not checked, because no expectation depends on it.
        if (!cartellaSchermate().isEmpty())
            QFile::copy(presentatore.pdf, QDir(cartellaSchermate()).filePath(QString::fromLatin1(nome)));
    }
    bool registra(const TestataPartita &t, const QList<RigaPartita> &righe)
    {
        Partita p{t, righe};
        const bool ok = libro->registra(p, prossimaRiga_);
        // Each entry moves the counter by ten: the first starts at 1, the second at 11. Entries of
        // up to ten lines therefore keep separate row numbers; those booked here have two or
        // three.
        prossimaRiga_ += 10;
        return ok;
    }

    std::unique_ptr<LibroProva> libro = std::make_unique<LibroProva>(2, 2012);
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    PrimoReport scelta;

private:
    int prossimaRiga_ = 1;
};

TEST_F(StampeLibreria, RilieviDelControlloAnnuale)
{
    // Two erroneous entries; the dialog is answered "Chiudi" and the findings printed.
    TestataPartita t = libro->testata(1, QDate(2012, 4, 2));
    // Debit 110 against credit 100 leaves the difference of 10,00 that the printed finding has to
    // quote.
    ASSERT_TRUE(registra(t, {LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 110),
                             LibroProva::riga(QStringLiteral("301001"), QStringLiteral("A"), 100)}));
    t = libro->testata(2, QDate(2012, 4, 3));
    t.causale = QStringLiteral("Spese di cancelleria");
    // This entry balances at 100, so its finding comes from the account alone: 301009 is not among
    // those the fixture adds to the book. With the entry above it makes the count of 2 at the foot
    // of the print.
    ASSERT_TRUE(registra(t, {LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 100),
                             LibroProva::riga(QStringLiteral("301009"), QStringLiteral("A"), 100)}));
    // The presenter and the print function are program-wide hooks. The presenter answers in place
    // of the dialog; both are emptied again after the run, or the next test would inherit them.
    impostaPresentatoreControllo([](const QString &, bool) { return int(CONTROLLO_CHIUDI); });
    impostaStampaControllo(stampaRilieviControllo);
    registraControlloPartitario();
    // The action is found by its name, so it has to be registered before this call.
    EXPECT_TRUE(eseguiAzione(QStringLiteral("CntlPartitario")).toBool());
    impostaPresentatoreControllo({});
    impostaStampaControllo({});
    ASSERT_EQ(scelta.offerti.size(), 1);
    EXPECT_EQ(scelta.offerti[0].value(0), QStringLiteral("Controllo partitario - errori rilevati"));
    EXPECT_EQ(oreportenv->swreport, 2);
    const QString t2 = testo();
    for (const char *atteso : {"Controllo partitario: errori rilevati", "Esercizio 2012",
                               "---- Contabile n. 1 Movimento contabile 0,00",
                               "ERRORE: La scrittura non risulta in pareggio. Differenza = 10,00",
                               "Causale: Spese di cancelleria", "ERRORE: Movimento con conto inesistente: 301009",
                               "Scritture con errori: 2"})
        EXPECT_TRUE(t2.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t2);
    conserva("controllo_partitario.pdf");
}

TEST_F(StampeLibreria, CertificatoSuDueEsercizi)
{
    // Two payments of the supplier with withholding, one in 2011 and one in 2012.
    int numreg = 1;
    // The document number and date derive from the loop: registration 1 gives document 11 of
    // 10-11-2011, registration 2 gives document 12 of 05-02-2012, as the certificate must quote
    // them.
    for (const QDate &d : {QDate(2011, 11, 15), QDate(2012, 2, 10)}) {
        TestataPartita t = libro->testata(numreg, d, SETTORE_ACQUISTI, CODSPESA_FATTURA);
        t.tipo = true;
        t.codcliforn = 7;
        t.codocum = QString::number(10 + numreg);
        t.datadocum = d.addDays(-5);
        // The 800 paid and the 200 withheld make up the 1,000 debited to the supplier. Over the
        // two payments the certificate totals 2.000,00, 400,00 and 1.600,00.
        t.importot = 800;
        t.ritirpef = 200;
        t.madrerata = 99;
        ASSERT_TRUE(registra(t, {LibroProva::riga(QStringLiteral("201001"), QStringLiteral("D"), 1000),
                                 LibroProva::riga(QStringLiteral("101002"), QStringLiteral("A"), 800),
                                 LibroProva::riga(QStringLiteral("201007"), QStringLiteral("A"), 200)}));
        ++numreg;
    }
    // The firm's data are set in memory after the fixture's reload and are not written to the
    // table; another reload would lose them before the print.
    odatigen->denom = QStringLiteral("Studio Legale Rossi");
    odatigen->via = QStringLiteral("Corso Francia 10");
    odatigen->cap = QStringLiteral("10138");
    odatigen->citta = QStringLiteral("Torino");
    odatigen->prov = QStringLiteral("TO");
    odatigen->partiva = QStringLiteral("09876543210");
    odatigen->codfisc = QStringLiteral("RSSMRA60A01L219K");
    // A supplier code of 0 takes every supplier, and the period crosses the year end so that both
    // payments fall on one certificate. The further call below passes 7 and gets another swreport.
    ASSERT_TRUE(stampaCertificatiIrpef(QDate(2011, 1, 1), QDate(2012, 12, 31), 0, QStringLiteral("Nota di prova")));
    // The firm on four lines, the last three indented by six blanks.
    EXPECT_EQ(oreportenv->inte, QStringLiteral("Studio Legale Rossi\r      Corso Francia 10\r      10138 Torino TO\r"
                                               "      P.IVA:  09876543210     C.F:  RSSMRA60A01L219K"));
    ASSERT_EQ(scelta.offerti.size(), 1);
    EXPECT_EQ(scelta.offerti[0].value(3), QStringLiteral("CRTIRPEF"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("01-01-2011 / 31-12-2012"));
    EXPECT_EQ(oreportenv->swreport, 5);
    EXPECT_EQ(oreportenv->contoirpef, QStringLiteral("201007"));
    const QString t = testo();
    for (const char *atteso : {"Studio Legale Rossi", "Corso Francia 10", "10138 Torino TO", "P.IVA: 09876543210 C.F: RSSMRA60A01L219K",
                               "Certificazione dei compensi e delle ritenute d'acconto", "Periodo: 01-01-2011 / 31-12-2012",
                               "Nota di prova", "Percipiente: Bianchi Mario", "Via Po 3 - 10123 Torino (TO)",
                               "C.F: BNCMRA70A01L219X", "15-11-2011", "10-02-2012", "Pag. 11 del 10-11-2011", "Pag. 12 del 05-02-2012", "1.000,00",
                               "2.000,00", "400,00", "1.600,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    conserva("certificato_ritenute.pdf");

    // One supplier: the fiscal year's title; nothing found: the message, no print.
    ASSERT_TRUE(stampaCertificatiIrpef(QDate(2012, 1, 1), QDate(2012, 12, 31), 7));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("01-01-2012 / 31-12-2012"));
    EXPECT_EQ(oreportenv->swreport, 7);
    EXPECT_EQ(oreportenv->swreport2, 9);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    EXPECT_FALSE(stampaCertificatiIrpef(QDate(2010, 1, 1), QDate(2010, 12, 31)));
}

TEST_F(StampeLibreria, IlMenuRaggiungeIlControllo)
{
    // The program's registration makes "Utilità > Controllo Partitario" run the check: here an
    // entry without the party snapshot, shown in the check dialog with the correction offer,
    // answered "Chiudi"; then the menu's closing message.
    TestataPartita t = libro->testata(1, QDate(2012, 4, 2), SETTORE_ACQUISTI, CODSPESA_FATTURA);
    t.codcliforn = 7;
    t.codocum = QStringLiteral("45");
    t.datadocum = QDate(2012, 3, 30);
    t.importot = 122;
    t.pagcontest = false;
    // The entry balances, 100 plus 22 against 122, and its accounts are ordinary ones, so that the
    // finding to print is the missing party data: the code 7 is set but no name is.
    ASSERT_TRUE(registra(t, {LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100),
                             LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 22, QStringLiteral("22")),
                             LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 122)}));
    registraControlloAnnoProgramma();
    bool visto = false;
    const QString png = QDir(cartellaSchermate().isEmpty() ? cartella.path() : cartellaSchermate())
                            .filePath(QStringLiteral("controllo_partitario.png"));
    // Queued before the menu call, because that call does not return until the dialog is closed.
    // The timer fires inside the dialog's own event loop; if no dialog is showing by then, visto
    // stays false.
    QTimer::singleShot(0, [&visto, png] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<SHOWERR *>(w);
            if (!d || !d->isVisible())
                continue;
            visto = true;
            EXPECT_TRUE(salvaSchermata(d, png, {QStringLiteral("C1"), QStringLiteral("C2"),
                                                                                      QStringLiteral("C3")}));
            if (auto *chiudi = d->findChild<QWidget *>(QStringLiteral("C1")))
                QMetaObject::invokeMethod(chiudi, "click");
        }
    });
    scelta.offerti.clear();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Controllo eseguito."));
    Menu_Utility(3);
    impostaPresentatoreControllo({});
    impostaStampaControllo({});
    EXPECT_TRUE(visto);
    // No scripted answer may be left over: that proves the closing message really appeared.
    EXPECT_EQ(avvisi.rimasti(), 0);
    ASSERT_EQ(scelta.offerti.size(), 1);
    EXPECT_TRUE(testo().contains(QStringLiteral("Mancano i dati anagrafici")));
}

} // namespace
