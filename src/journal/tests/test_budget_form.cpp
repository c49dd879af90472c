// The budget control and the budget by customer as the user drives them: opening, "PROCEDI",
// the grid, the print to PDF and the export.
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/ui/clibudge.h"
#include "ledger/ui/ctlbudge.h"
#include "ledger/ui/grigliacursore.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// An accrual company of 2013: fees of 1,000 against a budget of 2,000, stationery of 250
// against 500; two customers of category "01" with their invoices settled at registration.
class FormBudget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        // An UPDATE adds no row, so conteser must already hold the 2013 accounts. The 2,000 goes
        // on 401001 and again on 401000 and 400000, since the three rows are set separately.
        for (const auto &b : {std::pair{"401001", 2000.0}, {"401000", 2000.0}, {"400000", 2000.0}, {"301001", 500.0}})
            ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.conteser SET budganno = ? WHERE id_anno = 2013 "
                                                    "AND vocepianoc = ?"),
                                     {b.second, QString::fromLatin1(b.first)}));
        registra(1, QDate(2013, 3, 1), 7, CODSPESA_FATTURA, {{"102001", "D", 1000}, {"401001", "A", 1000}});
        registra(2, QDate(2013, 3, 2), 0, CODSPESA_MOVIMENTO, {{"301001", "D", 250}, {"101001", "A", 250}});
        // importo is the customer's budget: 1,000 for Rossi and 3,000 for Bianchi. Only customer
        // 7, Rossi, has an entry in the books, so the other one shows a budget without a result.
        for (const auto &p : {std::tuple{1, 7, "Rossi Mario", 1000.0}, {2, 8, "Bianchi Anna", 3000.0}})
            ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, "
                                                    "codservice, importo) VALUES (?, 1, ?, ?, '01', ?)"),
                                     {std::get<0>(p), std::get<1>(p), QString::fromLatin1(std::get<2>(p)), std::get<3>(p)}));
        // pathbase and the report environment outlive the fixture, so TearDown must undo both;
        // otherwise the next test would find a path inside a temporary directory already removed.
        pathbase = cartella.path() + QStringLiteral("/AZIENDE1/");
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("budget.pdf"));
        scelta.riga = 1;
    }
    void TearDown() override
    {
        rilasciaReportenv();
        pathbase.clear();
    }
    struct Riga {
        const char *conto, *lato;
        double importo;
    };
    // The entry counts as settled on its own date. prossima_ moves on by the number of lines, from
    // 1 to 3 to 5, so the lines of two entries do not overlap. A failed assertion leaves only this
    // helper, and the caller goes on.
    void registra(int numreg, const QDate &data, int codcli, int codspesa, const QList<Riga> &righe)
    {
        Partita p;
        p.testata = libro.testata(numreg, data, SETTORE_VENDITE, codspesa);
        p.testata.codcliforn = codcli;
        p.testata.pagcontest = true;
        p.testata.datasaldo = data;
        for (const Riga &r : righe) {
            p.righe << LibroProva::riga(QString::fromLatin1(r.conto), QString::fromLatin1(r.lato), r.importo);
            p.righe.last().datareg = data;
        }
        ASSERT_TRUE(libro.registra(p, prossima_));
        prossima_ += int(righe.size());
    }
    // A function that returns a value cannot use ASSERT_TRUE, so a failed Init is recorded and the
    // form is still shown. The caller owns the form, which is destroyed before the fixture's
    // members that it works with.
    template <class F> std::unique_ptr<F> apri()
    {
        auto f = std::make_unique<F>();
        EXPECT_TRUE(f->Init());
        f->show();
        return f;
    }
    // Both the object name and the type must match; a widget of another class under the same name
    // counts as missing. The failure message gives the name asked for.
    template <class T = textedit_base> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    static void clic(QWidget &f, const char *nome) { c<butt_base>(f, nome)->click(); }
    static int riga(GrigliaCursore *g, const QString &primo)
    {
        for (int i = 0; i < g->modello()->rowCount(); ++i)
            if (g->testo(i, 0) == primo)
                return i;
        return -1;
    }
    QString testoStampato() const { return test::testoPdf(stampante.pdf).join(QStringLiteral("\n")); }
    // Without a screenshot directory the system's temporary one is used. The PDFs to be kept go
    // there as well, since cartella is deleted with the fixture.
    static QString schermata(const char *nome)
    {
        return (test::cartellaSchermate().isEmpty() ? QDir::tempPath() : test::cartellaSchermate()) + QLatin1Char('/') +
               QString::fromLatin1(nome);
    }

    LibroProva libro{3, 2013};
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    SceltaScriptata scelta;
    PresentatoreScriptato stampante;
    SceltaFileScriptata file;
    int prossima_ = 1;
};

TEST_F(FormBudget, ControlloAMetaAnno)
{
    auto f = apri<CTLBUDGE>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Controllo del Budget"));
    EXPECT_EQ(c<label_base>(*f, "esercizio")->text(), QStringLiteral("2013"));
    EXPECT_EQ(f->dataregmask(), QDate::currentDate());
    EXPECT_FALSE(c<check_base>(*f, "cespiti")->isChecked());
    EXPECT_TRUE(f->ctrltastifunz());
    EXPECT_FALSE(c<butt_base>(*f, "Stampa")->isEnabled());
    EXPECT_FALSE(c<butt_base>(*f, "Esporta")->isEnabled());
    EXPECT_EQ(f->griglia()->modello()->rowCount(), 0);

    // The form opens on today's date, which would change the adjusted budget from day to day; a
    // fixed date makes the figures below repeatable.
    c(*f, "dataregmask")->setText(QStringLiteral("01-07-2013"));
    clic(*f, "PROCEDI");
    GrigliaCursore *g = f->griglia();
    ASSERT_EQ(g->modello()->columnCount(), 10);
    QStringList titoli;
    for (int i = 0; i < 10; ++i)
        titoli << g->modello()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titoli, (QStringList{"Conto", "Descrizione", "Ricl.", "Budget anno", "Risultato", "Delta", "Perc.",
                                   "Budg. adeguato", "Delta", "Perc."}));
    const int onorari = riga(g, QStringLiteral("401001"));
    ASSERT_GE(onorari, 0);
    QStringList cella;
    for (int i = 1; i < 10; ++i)
        cella << g->testo(onorari, i);
    // The adjusted budget is the yearly one by days: 1 January to 1 July is 182 days, both ends
    // counted, and 2,000 * 182 / 365 = 997.26. The result of 1,000 is 2.74 above it, or 0.27
    // percent. The first percentage is a different ratio, result over budget: 1,000 / 2,000 = 50.
    EXPECT_EQ(cella, (QStringList{"Onorari", "", "2.000,00", "1.000,00", "-1.000,00", "50,00", "997,26", "2,74", "0,27"}));
    const int telefono = riga(g, QStringLiteral("301002"));
    EXPECT_EQ(g->testo(telefono, 3), QString());  // no budget: blank
    EXPECT_EQ(g->testo(telefono, 7), QString());
    EXPECT_EQ(g->modello()->data(g->modello()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));
    EXPECT_TRUE(c<butt_base>(*f, "Stampa")->isEnabled());
    EXPECT_TRUE(c<butt_base>(*f, "Esporta")->isEnabled());
    EXPECT_FALSE(c<butt_base>(*f, "PROCEDI")->isEnabled());
    EXPECT_EQ(f->lockscreenlevel(), 0);
    EXPECT_TRUE(test::salvaSchermata(f.get(), schermata("ctlbudge.png")));

    // The print through the layout chooser.
    clic(*f, "Stampa");
    ASSERT_EQ(scelta.chiamate, 1);
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("BUDGET"));
    EXPECT_EQ(oreportenv->valutacur, 2);
    const QString t = testoStampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Controllo del Budget"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Budget anno")));
    EXPECT_TRUE(t.contains(QStringLiteral("401001")));
    EXPECT_TRUE(t.contains(QStringLiteral("997,26")));
    EXPECT_TRUE(t.contains(QStringLiteral("-1.000,00")));
    // QFile::copy does not overwrite, so a PDF left by an earlier run is removed first; without
    // this the old one would stay.
    QFile::remove(schermata("ctlbudge.pdf"));
    QFile::copy(stampante.pdf, schermata("ctlbudge.pdf"));  // left beside the screenshots
    // The chooser closed: nothing printed.
    QFile::remove(stampante.pdf);
    // Row 0 stands for closing the chooser without a choice. The earlier PDF has just been
    // removed, so finding one after the click would mean that a cancelled choice still printed.
    scelta.riga = 0;
    clic(*f, "Stampa");
    EXPECT_FALSE(QFile::exists(stampante.pdf));

    // The export, without the yearly budget.
    file.risposta = cartella.filePath(QStringLiteral("budget.xlsx"));
    clic(*f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/Controllo del budget "))) << qPrintable(file.proposto);
    const auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    QStringList intestazioni;
    // The sheet carries the field names instead of the grid's titles. Leaving out the yearly
    // budget makes nine columns, so J1 is read to show that nothing follows.
    for (const char *col : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1", "J1"})
        intestazioni << celle.value(QString::fromLatin1(col)).valore;
    EXPECT_EQ(intestazioni, (QStringList{"id", "descr", "codbilcee", "totcompe", "delta", "perc", "budaoggi",
                                         "oggidelta", "oggiperc", ""}));
    // Grid rows count from 0 and sheet rows from 1, with the headings in row 1: grid row 5 is
    // sheet row 7.
    const int r = onorari + 2;
    EXPECT_EQ(celle.value(QStringLiteral("A%1").arg(r)).valore, QStringLiteral("401001"));
    EXPECT_EQ(celle.value(QStringLiteral("G%1").arg(r)).valore, QStringLiteral("997.26"));
    // The dialog cancelled: nothing written.
    file.risposta.clear();
    clic(*f, "Esporta");
    EXPECT_EQ(QDir(cartella.path() + QStringLiteral("/ESPORTAZIONI")).entryList(QDir::Files).size(), 0);
}

TEST_F(FormBudget, ControlloSenzaContiEconomici)
{
    // Lines go before their headers, and both before the chart accounts they use, so no step
    // leaves a row pointing to a deleted one. The last statement clears the yearly totals of the
    // same accounts.
    for (const char *sql : {"DELETE FROM czelnor.partmovi", "DELETE FROM czelnor.partcapo",
                            "DELETE FROM czelnor.pconti WHERE classe IN ('C', 'R')",
                            "DELETE FROM czelnor.conteser WHERE vocepianoc LIKE '3%' OR vocepianoc LIKE '4%'"})
        ASSERT_TRUE(libro.esegui(QString::fromLatin1(sql)));
    auto f = apri<CTLBUDGE>();
    // One click gives two messages in this order: nothing found, then no budget prepared.
    // rimasti() at 0 shows that both came up.
    avvisi.poi(QString(), QStringLiteral("Ricerca senza esito.")).poi(QString(), QStringLiteral("Non risulta predisposto il Budget."));
    clic(*f, "PROCEDI");
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_TRUE(c<butt_base>(*f, "PROCEDI")->isEnabled());
    EXPECT_FALSE(c<butt_base>(*f, "Stampa")->isEnabled());
    EXPECT_EQ(f->lockscreenlevel(), 0);
}

TEST_F(FormBudget, BudgetClienti)
{
    auto f = apri<CLIBUDGE>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Budget Clienti"));
    EXPECT_EQ(f->data_da(), QDate(2013, 1, 1));
    EXPECT_EQ(f->data_a(), QDate::currentDate());
    EXPECT_FALSE(c<butt_base>(*f, "Stampa")->isEnabled());
    c(*f, "data_a")->setText(QStringLiteral("01-07-2013"));
    clic(*f, "PROCEDI");
    GrigliaCursore *g = f->griglia();
    // Two customers and the total of their category. Bianchi comes first, at row 0, then Rossi at
    // row 1 and the total at row 2; the indexes below depend on that order.
    ASSERT_EQ(g->modello()->rowCount(), 3);
    QStringList titoli;
    for (int i = 0; i < 10; ++i)
        titoli << g->modello()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titoli, (QStringList{"Categ.", "Descrizione", "Cod.Cli", "Budget", "Risultato", "Delta", "Perc.",
                                   "Budg. adeguato", "Delta", "Perc."}));
    QStringList rossi, totale;
    for (int i = 0; i < 10; ++i) {
        rossi << g->testo(1, i);
        totale << g->testo(2, i);
    }
    // Over the same 182 days 1,000 becomes 498.63; the result is 501.37 above it, which is 100.55
    // percent of the adjusted budget. A difference of zero, as between the full budget and the
    // result here, shows as a blank.
    EXPECT_EQ(rossi, (QStringList{"01", "Rossi Mario", "7", "1.000,00", "1.000,00", "", "100,00", "498,63", "501,37",
                                  "100,55"}));
    EXPECT_EQ(totale.mid(0, 5), (QStringList{"01", "TOTALE CATEGORIA", "", "4.000,00", "1.000,00"}));
    EXPECT_EQ(g->testo(0, 5), QStringLiteral("-3.000,00"));
    EXPECT_FALSE(c<butt_base>(*f, "PROCEDI")->isEnabled());
    EXPECT_TRUE(test::salvaSchermata(f.get(), schermata("clibudge.png")));

    clic(*f, "Stampa");
    EXPECT_EQ(scelta.vista.value(0).value(3), QStringLiteral("BUDGET"));
    const QString t = testoStampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Budget Clienti"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("TOTALE CATEGORIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rossi Mario")));
    EXPECT_TRUE(t.contains(QStringLiteral("Cod.Cli")));
    EXPECT_TRUE(t.contains(QStringLiteral("498,63")));
    QFile::remove(schermata("clibudge.pdf"));
    QFile::copy(stampante.pdf, schermata("clibudge.pdf"));

    file.risposta = cartella.filePath(QStringLiteral("clienti.xlsx"));
    clic(*f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/Budget dei clienti "))) << qPrintable(file.proposto);
    const auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    QStringList intestazioni;
    for (const char *col : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1", "J1"})
        intestazioni << celle.value(QString::fromLatin1(col)).valore;
    EXPECT_EQ(intestazioni, (QStringList{"codcateg", "denomcli", "codcli", "budgbase", "risultato", "delta", "perc",
                                         "budaoggi", "oggidelta", "oggiperc"}));
    // Sheet row 4 is grid row 2 after the heading row. The total is 1,000 + 3,000, written as a
    // plain number without the grid's separators.
    EXPECT_EQ(celle.value(QStringLiteral("B4")).valore, QStringLiteral("TOTALE CATEGORIA"));
    EXPECT_EQ(celle.value(QStringLiteral("D4")).valore, QStringLiteral("4000"));
}

TEST_F(FormBudget, BudgetClientiNonImpostato)
{
    // The customers keep their amounts, but with codservice blank for all of them the form finds
    // no budget to show.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET codservice = ''")));
    auto f = apri<CLIBUDGE>();
    avvisi.poi(QString(), QStringLiteral("Il Budget clienti non risulta impostato."));
    clic(*f, "PROCEDI");
    EXPECT_TRUE(c<butt_base>(*f, "PROCEDI")->isEnabled());
    EXPECT_EQ(f->griglia()->modello()->rowCount(), 0);
    // A date that is no date reads nothing.
    c(*f, "data_da")->setText(QString());
    // PROCEDI stayed enabled after the first refusal, so the second click reaches the check of the
    // dates, and the empty start date is refused with a different message.
    avvisi.poi(QString(), QStringLiteral("Dati insufficienti o errati."));
    clic(*f, "PROCEDI");
    EXPECT_FALSE(c<butt_base>(*f, "Stampa")->isEnabled());
}

} // namespace
