// The report writer: layout into a page model, painting to PDF, and its failures.
#include "frame/core/numeri.h"
#include "frame/core/stringhe.h"
#include "frame/report/formatoreport.h"
#include "frame/report/impaginatore.h"
#include "frame/report/pittorereport.h"
#include "frame/report/scrittorereport.h"
#include "frame/report/sorgenterighe.h"
#include "frame/tests/report_comune.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"

#include <QFileInfo>
#include <QMap>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

using namespace tavrin;

namespace {

// Tall detail rows so that the page breaks fall where the test can count them: a page holds
// 267 mm above its footer, the page header takes 10 and each row 50.
const QByteArray piccolo = R"J({
  "user": "Piccolo,PICCOLO",
  "primapagina": "oreportenv.pag_da > 0 ? oreportenv.pag_da : 1",
  "totali": [{"nome": "importo", "espressione": "row.importo"}],
  "intestazionepagina": {"altezza": 10, "elementi": [
    {"tipo": "campo", "nome": "pagina", "espressione": "'Pagina ' + pagina", "x": 0, "y": 0, "larghezza": 50, "altezza": 5}]},
  "gruppi": [{"nome": "cat", "espressione": "row.categoria",
    "intestazione": {"altezza": 10, "elementi": [
      {"tipo": "campo", "nome": "cat", "espressione": "'Cat ' + row.categoria + ' ' + gruppo.cat.righe", "x": 0, "y": 0, "larghezza": 50, "altezza": 5}]},
    "piede": {"altezza": 10, "elementi": [
      {"tipo": "campo", "nome": "totcat", "espressione": "'Tot ' + row.categoria + ' ' + euro(gruppo.cat.importo) + ' n ' + gruppo.cat.righe", "x": 0, "y": 0, "larghezza": 100, "altezza": 5}]}}],
  "dettaglio": {"altezza": 50, "elementi": [
    {"tipo": "campo", "nome": "descr", "espressione": "row.descr", "x": 0, "y": 0, "larghezza": 50, "altezza": 5},
    {"tipo": "testo", "nome": "storno", "testo": "storno", "stampaquando": "row.importo < 0", "x": 60, "y": 0, "larghezza": 20, "altezza": 5},
    {"tipo": "riquadro", "nome": "cornice", "x": 0, "y": 5, "larghezza": 190, "altezza": 40}]},
  "piedepagina": {"altezza": 10, "elementi": [
    {"tipo": "campo", "nome": "fine", "espressione": "'Fine pagina ' + pagina", "x": 0, "y": 0, "larghezza": 50, "altezza": 5}]},
  "riepilogo": {"altezza": 10, "stampaquando": "oreportenv.swreport == 0", "elementi": [
    {"tipo": "campo", "nome": "totale", "espressione": "'Totale ' + euro(totale.importo) + ' n ' + totale.righe", "x": 0, "y": 0, "larghezza": 100, "altezza": 5}]}
})J";

// Google Test builds a new fixture object for each test, so parameters set on `env` and layouts
// written into `dir` never leak from one test to the next. A test that needs another layout writes
// its JSON into `dir` and then asks for it by file name without the extension.
class ReportStampa : public ::testing::Test {
protected:
    // The directory is checked first because both `env` and the layout file depend on its path.
    // PICCOLO.json is written after `env` is built and is still found, so a layout file may be
    // added at any time before the call that looks it up.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        env = std::make_unique<reportenv>(dir.path());
        test::scriviFile(dir.path(), QStringLiteral("PICCOLO.json"), piccolo);
    }
    // Returns what `preparaReport` returns, so a test can assert success or expect a failure. The
    // layout is looked up through `env` at each call, so a change to the parameters between two
    // calls takes effect in the second.
    bool impagina(const QString &nome, const Risultato &righe, ModelloPagine &m)
    {
        return preparaReport(env->trovaLayout(nome), *env, righe, m);
    }
    // The whole page model of PICCOLO over the rows, of several pages, and the work printing it.
    void piccoloIntero(const Risultato &righe, ModelloPagine &intero, LavoroReport &lavoro)
    {
        // The ASSERT macros return from the function they stand in, which therefore has to be
        // void, and they do not stop the calling test. Callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE, or they would go on with an empty model or an unprepared job.
        ASSERT_TRUE(impagina(QStringLiteral("PICCOLO"), righe, intero));
        // More than five pages, so that destinations which treat odd and even pages differently
        // meet each change between the two more than once.
        ASSERT_GT(intero.pagine.size(), 5);
        ASSERT_TRUE(preparaReport(env->trovaLayout(QStringLiteral("PICCOLO")), *env, righe, lavoro));
    }
    // Declared before `env`, so it is destroyed after it: members go in reverse order, and the
    // directory must outlive the environment that points into it.
    QTemporaryDir dir;
    // A pointer, because the environment can be built only once the directory exists, and because
    // one test replaces it with an environment that reads other layouts.
    std::unique_ptr<reportenv> env;
};

// Checks by hand-counted heights where the pages break. Page 1: 10 of page header, 10 of group
// header and four rows make 220 mm, and a fifth row would end at 270, past 267. Page 2: 10, two
// rows, a group footer and the next group header make 130, two more rows 230, and a third would
// end at 280. Page 3 ends at 230 with the last footer and the summary.
TEST_F(ReportStampa, PageModelBreaksPagesGroupsAndTotals)
{
    env->pag_da = 5;
    const Risultato righe = test::movimenti(2, 1, 6);
    ModelloPagine m;
    // The name is asked for in lower case while the file is PICCOLO.json, so this also covers a
    // lookup that does not depend on case.
    ASSERT_TRUE(impagina(QStringLiteral("piccolo"), righe, m));
    ASSERT_EQ(m.pagine.size(), 3);
    const QString ip = QStringLiteral("intestazione di pagina"), pp = QStringLiteral("piede di pagina"),
                  ig = QStringLiteral("intestazione del gruppo cat"), pg = QStringLiteral("piede del gruppo cat"),
                  d = QStringLiteral("dettaglio"), rie = QStringLiteral("riepilogo");
    EXPECT_EQ(m.pagine[0].bande, (QStringList{ip, ig, d, d, d, d, pp}));
    EXPECT_EQ(m.pagine[1].bande, (QStringList{ip, d, d, pg, ig, d, d, pp}));
    EXPECT_EQ(m.pagine[2].bande, (QStringList{ip, d, d, d, d, pg, rie, pp}));
    EXPECT_EQ(m.pagine[0].numero, 5);
    EXPECT_EQ(m.pagine[2].numero, 7);
    // The group header shows a count of 0 because it is laid out before any row of its group is
    // added to the totals; the group footer, laid out after them, shows 6. Boxes carry no text and
    // do not appear in this list.
    EXPECT_EQ(m.pagine[0].testi(),
              (QStringList{"Pagina 5", "Cat CAT1 0", "Movimento 1", "Movimento 2", "Movimento 3", "Movimento 4",
                           "Fine pagina 5"}));
    EXPECT_EQ(m.pagine[1].testi(),
              (QStringList{"Pagina 6", "Movimento 5", "storno", "Movimento 6", "Tot CAT1 408,00 n 6", "Cat CAT2 0",
                           "Movimento 7", "Movimento 8", "Fine pagina 6"}));
    // The last lines tie the totals together: 408,00 of the first group plus 40.408,00 of the
    // second give the 40.816,00 of the summary, and 6 plus 6 rows give 12.
    EXPECT_EQ(m.pagine[2].testi(),
              (QStringList{"Pagina 7", "Movimento 9", "Movimento 10", "Movimento 11", "storno", "Movimento 12",
                           "Tot CAT2 40.408,00 n 6", "Totale 40.816,00 n 12", "Fine pagina 7"}));
    // The footer sits at the bottom of the printable area, the boxes under their rows.
    EXPECT_DOUBLE_EQ(m.pagine[0].voci.last().rettangolo.y(), 267.0);
    // Items are stored in print order: page number, group title, description of row 1, then its
    // box. The "storno" text of that row is skipped by its print-when, as the amount is not
    // negative, so the box is item 3. Its y is 10 + 10 for the two headers plus 5 inside the row,
    // 25 mm.
    EXPECT_EQ(m.pagine[0].voci.at(3).tipo, TipoVoce::Riquadro);
    EXPECT_DOUBLE_EQ(m.pagine[0].voci.at(3).rettangolo.y(), 25.0);
}

// A group header that asks for room keeps its group off a page that cannot hold it; room more
// than a page holds is not asked.
TEST_F(ReportStampa, GroupHeaderAskingForRoomStartsANewPage)
{
    QByteArray spazio = piccolo;
    // `replace` does nothing when the text is not found, so this search string has to match the
    // layout letter for letter. The quote before "intestazione" and the one after it keep the page
    // header, named "intestazionepagina", out of the match.
    spazio.replace(R"J("intestazione": {"altezza": 10, "elementi")J",
                   R"J("intestazione": {"altezza": 10, "spazio": "oreportenv.importo1", "elementi")J");
    test::scriviFile(dir.path(), QStringLiteral("SPAZIO.json"), spazio);
    // Both sides of the limit are tried: 267 - 120 = 147 mm fits exactly and stays on the page
    // with index 1, 148 moves the group to index 2. A request of 1000 could not be met on any
    // page, so it is ignored and the header stays where a request of 0 leaves it.
    const Risultato righe = test::movimenti(2, 1, 6);
    // The second group's header comes after 120 mm of page 2, below which 147 are left.
    for (const auto &[chiesto, pagina] : {std::pair{0.0, 1}, {147.0, 1}, {148.0, 2}, {1000.0, 1}}) {
        env->importo1 = chiesto;
        ModelloPagine m;
        ASSERT_TRUE(impagina(QStringLiteral("spazio"), righe, m));
        // The search starts from the second page because the first one holds the first group's
        // header, which would match too. If no later page has a header, the -1 makes the
        // comparison fail.
        int dove = -1;
        for (int p = 1; p < m.pagine.size(); ++p)
            if (m.pagine[p].bande.contains(QStringLiteral("intestazione del gruppo cat")))
                dove = p;
        EXPECT_EQ(dove, pagina) << chiesto;
    }
}

TEST_F(ReportStampa, PageNumbersStartAtOneAndPrintWhenHidesTheSummary)
{
    // The summary's print-when asks for `swreport == 0`, so 1 hides it. `pag_da` is left alone
    // here, and the layout's first page expression then falls back to 1.
    env->swreport = 1;
    const Risultato righe = test::movimenti(1, 1, 2);
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("PICCOLO"), righe, m));
    ASSERT_EQ(m.pagine.size(), 1);
    EXPECT_EQ(m.pagine[0].numero, 1);
    EXPECT_FALSE(m.pagine[0].bande.contains(QStringLiteral("riepilogo")));
    EXPECT_EQ(m.pagine[0].testi().last(), QStringLiteral("Fine pagina 1"));
}

TEST_F(ReportStampa, EmptyCursorPrintsHeadingsAndSummaryOnly)
{
    // With no rows no group is ever opened, so neither group header nor group footer prints, while
    // the page bands and the summary still do. The summary's totals have to start at zero rather
    // than be undefined, or its expression would not give "0,00".
    Risultato vuoto = test::movimenti(0, 0, 0);
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("PICCOLO"), vuoto, m));
    ASSERT_EQ(m.pagine.size(), 1);
    EXPECT_EQ(m.pagine[0].testi(), (QStringList{"Pagina 1", "Totale 0,00 n 0", "Fine pagina 1"}));
}

TEST_F(ReportStampa, FilteredCursorPrintsVisibleRowsAndKeepsItsRow)
{
    Risultato righe = test::movimenti(2, 1, 6);
    // The filter leaves the six rows of CAT2, so the expected total is that group's 40.408,00 and
    // not the 40.816,00 of the whole cursor.
    righe.filtra([](const RigaRisultato &r) { return r.testo(QStringLiteral("categoria")) == QLatin1String("CAT2"); });
    // The layout has to walk through the rows, so the cursor is first put on a row other than the
    // first; a writer that did not put it back would be caught by the last check.
    righe.vai(3);
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("PICCOLO"), righe, m));
    EXPECT_TRUE(m.pagine.last().testi().contains(QStringLiteral("Totale 40.408,00 n 6")));
    EXPECT_EQ(righe.rigaCorrente(), 3);
}

// The sample grouped layout over 500 rows, written to PDF and read back.
TEST_F(ReportStampa, GroupedListToPdf)
{
    // Built without a path, which replaces the fixture's environment and its PICCOLO layout; `dir`
    // is still used for the PDF.
    env = std::make_unique<reportenv>();  // the program's own layouts
    env->titoloreport = QStringLiteral("Elenco dei movimenti 2012");
    env->inte = QStringLiteral("Studio Legale Rossi\rVia Roma 1");
    env->valutacur = 2;
    env->pag_da = 3;
    // The blanks around the name are there on purpose: the page footer is expected to read "Tavrin
    // - Studio Rossi - Stampato" with single blanks, so they have to be trimmed on the way.
    env->denominazione = [] { return QStringLiteral("  Studio Rossi  "); };
    const Risultato righe = test::movimenti(2, 5, 50);
    ModelloPagine m;
    // The layout's name is given with an extension and in lower case, and it must still lead to
    // the same layout as ELENCOMOV.
    ASSERT_TRUE(impagina(QStringLiteral("elencomov.FRX"), righe, m));
    ASSERT_GT(m.pagine.size(), 10);
    const QString pdf = dir.filePath(QStringLiteral("elenco.pdf"));
    ASSERT_TRUE(stampaSuPdf(m, pdf));
    const QStringList pagine = test::testoPdf(pdf);
    // Must hold before the loops below, which index the pages of the PDF and test page `p` for the
    // number `p + 3`, as numbering starts from `pag_da`.
    ASSERT_EQ(pagine.size(), m.pagine.size());

    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Elenco dei movimenti 2012")));
    // The heading's lines, separated by carriage returns, print one under the other.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Studio Legale Rossi *\n *Via Roma 1")).match(pagine[0]).hasMatch())
        << qPrintable(pagine[0]);
    for (int p = 0; p < pagine.size(); ++p) {
        EXPECT_TRUE(pagine[p].contains(QStringLiteral("Descrizione"))) << p;
        EXPECT_TRUE(pagine[p].contains(QStringLiteral("Pagina %1").arg(p + 3))) << p;
        EXPECT_TRUE(pagine[p].contains(QStringLiteral("Tavrin - Studio Rossi - Stampato"))) << p;
    }
    // The totals can fall on any page, so they are looked for in the text of all the pages joined
    // together.
    const QString tutto = pagine.join(QLatin1Char('\n'));
    double generale = 0;
    for (int c = 0; c < 2; ++c) {
        double categoria = 0;
        for (int k = 0; k < 5; ++k) {
            // The expected total of an account is worked out again from the cursor, apart from the
            // layout's own totals. Column 1 holds the account code, six digits padded with zeros:
            // for c = 1 and k = 2 it is 1 * 100 + 2 + 1 = 103, written "000103". Each addition of
            // column 5 is rounded to two decimals, so that binary fractions do not pile up over
            // the 50 rows.
            double conto = 0;
            for (int r = 0; r < righe.righe(); ++r)
                if (righe.valore(r, 1).toString() == QStringLiteral("%1").arg(c * 100 + k + 1, 6, 10, QLatin1Char('0')))
                    conto = arrotondaDecimali(conto + righe.numero(r, 5), 2);
            categoria += conto;
            // The amount is escaped because its thousands separator is a dot, which in a pattern
            // would match any character. The " +" takes up the run of blanks that text extraction
            // leaves between two columns, whose length depends on the position of the amount.
            const QRegularExpression totale(QStringLiteral("Totale conto %1 \\(50 movimenti\\) +%2")
                                                .arg(c * 100 + k + 1, 6, 10, QLatin1Char('0'))
                                                .arg(QRegularExpression::escape(formatoEuro(conto))));
            EXPECT_TRUE(totale.match(tutto).hasMatch()) << qPrintable(totale.pattern());
        }
        generale += categoria;
        const QRegularExpression totale(QStringLiteral("Totale categoria CAT%1 +%2")
                                            .arg(c + 1)
                                            .arg(QRegularExpression::escape(formatoEuro(categoria))));
        EXPECT_TRUE(totale.match(tutto).hasMatch()) << qPrintable(totale.pattern());
    }
    // 2 categories of 5 accounts with 50 rows each give the 500 movements. This total is looked
    // for on the last page alone, since the summary has to close the print.
    const QRegularExpression finale(QStringLiteral("Totale generale \\(500 movimenti\\) +%1")
                                        .arg(QRegularExpression::escape(formatoEuro(generale))));
    EXPECT_TRUE(finale.match(pagine.last()).hasMatch()) << qPrintable(pagine.last());
    EXPECT_TRUE(tutto.contains(QStringLiteral("storno")));
    EXPECT_TRUE(tutto.contains(QStringLiteral("Movimento 500")));
}

// The closing bands (the last group footers and the summary) never take a page alone when the
// last rows can go with them; an entry that a group header keeps on one page moves whole.
struct CasoChiusura {
    const char *descrizione;
    QList<std::pair<const char *, const char *>> modifiche;  // replacements in the layout's text
    double spazio;                                            // the room the group headers ask
    int categorie, perconto;
    QList<QStringList> bande;                                 // of each page
};
// Google Test calls this to show the parameter in its messages and would otherwise dump the bytes
// of the struct. It is found through the namespace of its argument, so it has to stay in the same
// namespace as the struct.
void PrintTo(const CasoChiusura &c, std::ostream *os) { *os << c.descrizione; }

// `ReportStampa` already derives from `::testing::Test`, so the parameter comes in through
// `WithParamInterface`; `TestWithParam` would bring in a second `Test` base.
class ReportChiusura : public ReportStampa, public ::testing::WithParamInterface<CasoChiusura> {};

// The rows of a cursor handed in blocks of `n`, or failing at block `guasto` (from 0).
class Blocchi : public FlussoRighe {
public:
    // Keeps a reference to the rows, not a copy, so the cursor has to outlive this object. With
    // the default -1 no block ever fails, because the block counter starts from 0 and only grows.
    Blocchi(const Risultato &righe, int n, int guasto = -1) : righe_(righe), n_(n), guasto_(guasto) {}
    // Brings the reading back to the first block. Without it a second run of the same job would
    // start at the end and find no rows.
    bool riavvolgi(QString &) override
    {
        prossimo_ = 0;
        return true;
    }
    // Three outcomes: true with a block hands over rows, true with an empty pointer says that the
    // rows are over, false with `errore` set says that the reading failed. With 4 rows and n = 3
    // the calls give rows 0 to 2, then row 3, then the empty pointer.
    bool prossimo(std::unique_ptr<Risultato> &blocco, QString &errore) override
    {
        // Clears what the caller passed in, so that both the end and a failure leave an empty
        // pointer and not the previous block.
        blocco.reset();
        const int inizio = prossimo_ * n_;
        if (prossimo_ == guasto_) {
            errore = QStringLiteral("disco guasto");
            return false;
        }
        // The test on `prossimo_` lets the first call through even when the cursor is empty: it
        // then gives a block with no rows but with the columns, and the end comes at the second
        // call.
        if (inizio >= righe_.righe() && prossimo_ > 0)
            return true;
        ++prossimo_;
        blocco = std::make_unique<Risultato>(righe_.nome(), righe_.colonne());
        // Has to come before `aggiungi`, as the block is filled row by row with copies of the
        // values and is a new cursor each time.
        blocco->impostaModificabile(true);
        for (int r = inizio; r < std::min(inizio + n_, righe_.righe()); ++r) {
            QVariantList valori;
            for (int c = 0; c < righe_.numeroColonne(); ++c)
                valori << righe_.valore(r, c);
            blocco->aggiungi(valori);
        }
        return true;
    }

private:
    // Shared with the test, which compares the pages from the blocks with those laid out from this
    // same cursor.
    const Risultato &righe_;
    int n_, guasto_;
    int prossimo_ = 0;
};

// Lays the case out three ways: from the whole cursor, from blocks of several sizes, and from
// blocks of which one fails. The first is compared with the bands written in the case, the second
// with the first, and the third must give an error.
TEST_P(ReportChiusura, LastRowsGoWithTheClosingTotals)
{
    const CasoChiusura &c = GetParam();
    QByteArray layout = piccolo;
    // The case's replacements have to run before the one that adds "spazio". They look for a group
    // header that begins with "altezza", and after the insertion that text no longer occurs, so
    // the case would silently run on the unchanged layout.
    for (const auto &[da, a] : c.modifiche)
        layout.replace(da, a);
    layout.replace(R"J("intestazione": {"altezza": )J", R"J("intestazione": {"spazio": "oreportenv.importo1", "altezza": )J");
    test::scriviFile(dir.path(), QStringLiteral("CHIUSURA.json"), layout);
    // The group header reads the room from `oreportenv.importo1`, so one layout text serves all
    // the cases; 0 asks for no room.
    env->importo1 = c.spazio;
    const Risultato righe = test::movimenti(c.categorie, 1, c.perconto);
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("CHIUSURA"), righe, m));
    // One line of text for each page, compared as a whole: when a band moves, the message shows
    // the full sequence of both sides and not just the first page that differs.
    QStringList viste, attese;
    for (const PaginaStampata &p : m.pagine)
        viste.append(p.bande.join(QStringLiteral(", ")));
    for (const QStringList &b : c.bande)
        attese.append(b.join(QStringLiteral(", ")));
    EXPECT_EQ(viste.join(QLatin1Char('\n')).toStdString(), attese.join(QLatin1Char('\n')).toStdString());
    // The totals are those of every row, the pages numbered one after the other.
    double totale = 0;
    for (int r = 0; r < righe.righe(); ++r)
        totale = arrotondaDecimali(totale + righe.numero(r, 5), 2);
    const QStringList ultima = m.pagine.last().testi();
    // Moving rows to the last page must not add them to the totals twice or leave them out, so the
    // printed total is checked against a sum over the cursor.
    EXPECT_TRUE(ultima.contains(QStringLiteral("Totale %1 n %2").arg(formatoEuro(totale)).arg(righe.righe())))
        << qPrintable(ultima.join(QLatin1Char('|')));
    for (int p = 0; p < m.pagine.size(); ++p)
        EXPECT_EQ(m.pagine[p].numero, p + 1);

    // Read forward in blocks, keeping only the rows that the page may still read: the same pages,
    // at each run.
    for (int n : {1, 2, 3}) {
        // Each case has 4 rows, so the sizes 1, 2 and 3 give single rows, two full blocks, and a
        // full block followed by a short one. The rows held back for the last page can therefore
        // lie in a block already read past.
        Blocchi blocchi(righe, n);
        LavoroReport lavoro;
        ASSERT_TRUE(preparaReport(env->trovaLayout(QStringLiteral("CHIUSURA")), *env, blocchi, lavoro));
        // The job is run twice on the same source, which works only if each run rewinds it and
        // starts again with fresh totals and page numbers.
        for (int corsa = 0; corsa < 2; ++corsa) {
            ModelloPagine b;
            QString errore;
            ASSERT_TRUE(lavoro.modello(b, errore)) << qPrintable(errore);
            ASSERT_EQ(b.pagine.size(), m.pagine.size()) << n;
            for (int p = 0; p < m.pagine.size(); ++p) {
                EXPECT_EQ(b.pagine[p].bande, m.pagine[p].bande) << n << " pagina " << p;
                EXPECT_EQ(b.pagine[p].testi(), m.pagine[p].testi()) << n << " pagina " << p;
            }
        }
    }
    // A block that cannot be read stops the layout with the reader's text.
    Blocchi guasto(righe, 2, 1);
    LavoroReport lavoro;
    // Block 0 gives the first two rows and block 1 fails. Preparing the job still succeeds: the
    // failure comes out when the pages are laid out, through the return value and `errore`.
    ASSERT_TRUE(preparaReport(env->trovaLayout(QStringLiteral("CHIUSURA")), *env, guasto, lavoro));
    ModelloPagine b;
    QString errore;
    EXPECT_FALSE(lavoro.modello(b, errore));
    EXPECT_TRUE(errore.contains(QStringLiteral("disco guasto"))) << qPrintable(errore);
}

// The names under which the page model records its bands; the cases below spell out the expected
// pages with them.
const QString IP = QStringLiteral("intestazione di pagina"), PP = QStringLiteral("piede di pagina"),
              IG = QStringLiteral("intestazione del gruppo cat"), PG = QStringLiteral("piede del gruppo cat"),
              DE = QStringLiteral("dettaglio"), RI = QStringLiteral("riepilogo");
// These two are search texts and must equal the wording of `piccolo`, blanks included, because a
// replacement that finds nothing leaves the layout as it was without any sign.
const char *const kIntestazione = R"J("intestazione": {"altezza": 10, "elementi")J";
const char *const kRiepilogo = R"J("riepilogo": {"altezza": 10,)J";

// The heights behind the other cases. With a 57 mm group header, 10 + 57 + 200 = 267 fills the
// page, leaving no room for the footer. With room 110 (a 10 mm header and two rows), the second
// category would end at 250 and a 20 mm summary at 270, so the category moves. A 250 mm summary
// fits under the page header, 260, but not with a row of 50. With nothing changed, 10 + 10 + 200 +
// 10 + 10 = 240 fits.
INSTANTIATE_TEST_SUITE_P(
    Casi, ReportChiusura,
    ::testing::Values(
        // Page 1 ends at 260 mm with the group's footer: the summary, 10 mm, would be alone on
        // page 2; the last row goes there with it.
        CasoChiusura{"the summary would be alone",
                     {{kIntestazione, R"J("intestazione": {"altezza": 40, "elementi")J"}},
                     0,
                     1,
                     4,
                     {{IP, IG, DE, DE, DE, PP}, {IP, DE, PG, RI, PP}}},
        CasoChiusura{"the footer and the summary would be alone",
                     {{kIntestazione, R"J("intestazione": {"altezza": 57, "elementi")J"}},
                     0,
                     1,
                     4,
                     {{IP, IG, DE, DE, DE, PP}, {IP, DE, PG, RI, PP}}},
        // Each category's header keeps its two rows with it: the second category moves whole.
        CasoChiusura{"an entry kept on one page moves whole",
                     {{kRiepilogo, R"J("riepilogo": {"altezza": 20,)J"}},
                     110,
                     2,
                     2,
                     {{IP, IG, DE, DE, PG, PP}, {IP, IG, DE, DE, PG, RI, PP}}},
        // A summary that no page holds with a row goes alone, as it must.
        CasoChiusura{"the summary is too tall to share a page",
                     {{kRiepilogo, R"J("riepilogo": {"altezza": 250,)J"}},
                     0,
                     1,
                     4,
                     {{IP, IG, DE, DE, DE, DE, PG, PP}, {IP, RI, PP}}},
        // Room left: nothing moves.
        CasoChiusura{"everything fits", {}, 0, 1, 4, {{IP, IG, DE, DE, DE, DE, PG, RI, PP}}}),
    [](const auto &parametro) { return test::nomeCaso(parametro.param.descrizione); });

// A print to PDF paints each page as it is laid out: the same pages as the whole model, which
// a destination given beside the file sees too; an expression failing on a later page leaves no
// file and tells which element failed.
TEST_F(ReportStampa, PdfIsPaintedPageByPageAndWrittenWholeOrNotAtAll)
{
    env->pag_da = 3;
    const Risultato righe = test::movimenti(3, 2, 7);
    ModelloPagine intero;
    LavoroReport lavoro;
    // Without this wrapper a failed assertion in the helper would end the helper alone, and the
    // lines below would use an unprepared job.
    ASSERT_NO_FATAL_FAILURE(piccoloIntero(righe, intero, lavoro));
    ModelloPagine visto;
    // Stores in `visto` the pages it is handed while the PDF is painted, so the three results
    // (whole model, pages seen, text of the file) can be compared page by page.
    RaccoltaPagine raccolta(visto);
    const QString pdf = dir.filePath(QStringLiteral("pagine.pdf"));
    ASSERT_TRUE(stampaSuPdf(lavoro, pdf, &raccolta));
    ASSERT_EQ(visto.pagine.size(), intero.pagine.size());
    const QStringList pagine = test::testoPdf(pdf);
    ASSERT_EQ(pagine.size(), intero.pagine.size());
    for (int p = 0; p < intero.pagine.size(); ++p) {
        EXPECT_EQ(visto.pagine[p].numero, p + 3);
        EXPECT_EQ(visto.pagine[p].testi(), intero.pagine[p].testi()) << p;
        EXPECT_EQ(visto.pagine[p].bande, intero.pagine[p].bande) << p;
        EXPECT_TRUE(pagine[p].contains(QStringLiteral("Fine pagina %1").arg(p + 3))) << p;
    }

    // From `numreg` 12 on, `row.nulla` is undefined and reading `.x` from it throws a TypeError.
    // With rows of 50 mm a page takes five, so pages have already been painted when the expression
    // fails.
    test::scriviFile(dir.path(), QStringLiteral("TARDI.json"), R"J({"user": "Tardi,T", "dettaglio": {"altezza": 50,
        "elementi": [{"tipo": "campo", "nome": "conto", "espressione": "row.numreg < 12 ? 'ok' : row.nulla.x",
                      "x": 0, "y": 0, "larghezza": 10, "altezza": 5}]}})J");
    // The job already used for the good print is prepared again with another layout and must keep
    // nothing of the first one.
    ASSERT_TRUE(preparaReport(env->trovaLayout(QStringLiteral("TARDI")), *env, righe, lavoro));
    // Has to exist before the print starts, since it answers the message that the print shows.
    // Each `poi` queues one answer together with a text that the message has to contain.
    test::RisponditoreScriptato risponditore;
    risponditore.poi(QStringLiteral("S"), QStringLiteral("dettaglio, elemento \"conto\""));
    const QString guasto = dir.filePath(QStringLiteral("tardi.pdf"));
    EXPECT_FALSE(stampaSuPdf(lavoro, guasto));
    EXPECT_EQ(risponditore.visti().size(), 1);
    // Part of the PDF had been painted by then, so its absence shows that a half-written file is
    // not left behind.
    EXPECT_FALSE(QFileInfo::exists(guasto));
}

// A destination may take a page's contents or leave them: each page it is handed holds its
// own items and bands only, whatever it did with the pages before.
struct CasoPrende {
    const char *descrizione;
    // Given the page number, tells whether the destination moves the page's contents out (true) or
    // copies them (false). A plain function pointer is enough because the lambdas of the cases
    // capture nothing.
    bool (*prende)(int pagina);
};
void PrintTo(const CasoPrende &c, std::ostream *os) { *os << c.descrizione; }

class ReportPrende : public ReportStampa, public ::testing::WithParamInterface<CasoPrende> {};

TEST_P(ReportPrende, EachPageHoldsItsOwnItemsWhateverTheDestinationDid)
{
    class Destinazione : public DestinazionePagine {
    public:
        explicit Destinazione(bool (*prende)(int)) : prende_(prende) {}
        bool pagina(PaginaStampata &p) override
        {
            // The two branches are an rvalue and an lvalue of the same type, so the result is a
            // new page: moved out of `p` when `prende_` says true, copied when it says false. In
            // the first case the writer gets `p` back emptied, in the second still full, and it
            // has to start the next page clean either way.
            pagine.append(prende_(p.numero) ? std::move(p) : p);
            return true;
        }
        QList<PaginaStampata> pagine;

    private:
        bool (*prende_)(int);
    };
    const Risultato righe = test::movimenti(3, 2, 7);
    ModelloPagine intero;
    LavoroReport lavoro;
    ASSERT_NO_FATAL_FAILURE(piccoloIntero(righe, intero, lavoro));
    Destinazione d(GetParam().prende);
    QString errore;
    ASSERT_TRUE(lavoro.impagina(d, errore)) << qPrintable(errore);
    ASSERT_EQ(d.pagine.size(), intero.pagine.size());
    for (int p = 0; p < intero.pagine.size(); ++p) {
        // `pag_da` is not set in this test, so numbers start from 1 and page `p` of the list has
        // number `p + 1`.
        EXPECT_EQ(d.pagine[p].numero, p + 1);
        EXPECT_EQ(d.pagine[p].testi(), intero.pagine[p].testi()) << p;
        EXPECT_EQ(d.pagine[p].bande, intero.pagine[p].bande) << p;
        // Counts boxes as well, which have no text and would not be missed by the comparison of
        // the texts.
        EXPECT_EQ(d.pagine[p].voci.size(), intero.pagine[p].voci.size()) << p;
    }
}

// Taking the even pages makes both changes happen in one print: page 3 follows a page that was
// emptied, page 4 one that was left full.
INSTANTIATE_TEST_SUITE_P(
    Casi, ReportPrende,
    ::testing::Values(CasoPrende{"takes every page", [](int) { return true; }},
                      CasoPrende{"leaves every page", [](int) { return false; }},
                      CasoPrende{"takes every other page", [](int n) { return n % 2 == 0; }}),
    [](const auto &parametro) { return test::nomeCaso(parametro.param.descrizione); });

// A layout broken in one way, with two fragments that the message must contain: `elemento` says
// where in the layout the trouble is, `motivo` says why.
struct CasoFallito {
    const char *descrizione;
    QByteArray layout;
    const char *elemento;
    const char *motivo;
};
void PrintTo(const CasoFallito &c, std::ostream *os) { *os << c.descrizione; }

class ReportFallito : public ReportStampa, public ::testing::WithParamInterface<CasoFallito> {};

// Each broken layout is sent to the printer and to the preview in turn. Both have to stop with a
// message before the user is asked for a printer or shown a page.
TEST_P(ReportFallito, ShowsTheLayoutAndTheElementAndPrintsNothing)
{
    test::scriviFile(dir.path(), QStringLiteral("GUASTO.json"), GetParam().layout);
    test::PresentatoreScriptato presentatore;
    presentatore.pdf = dir.filePath(QStringLiteral("guasto.pdf"));
    test::RisponditoreScriptato risponditore;
    // Queued before any print, and stricter than the second answer: the first message must hold
    // the text of `msg_reporterrato` followed by the layout's name in quotes.
    risponditore.poi(QStringLiteral("S"), msg(QStringLiteral("msg_reporterrato")) + QStringLiteral("\"GUASTO\""));
    const Risultato righe = test::movimenti(1, 1, 3);
    for (int dove : {1, 2}) {
        // Queues the answer for the second message during the first round only, so that two
        // answers serve the two runs.
        if (dove == 1)
            risponditore.poi(QStringLiteral("S"), QStringLiteral("GUASTO"));
        env->param_report = QStringLiteral("GUASTO");
        env->param_dove = dove;
        env->stampapredefinita(righe);
    }
    // Exactly two messages for the two destinations. It is a fatal check because the next line
    // reads the first of them by index.
    ASSERT_EQ(risponditore.visti().size(), 2);
    const QString testo = risponditore.visti().at(0).testo;
    EXPECT_TRUE(testo.contains(QString::fromUtf8(GetParam().elemento))) << qPrintable(testo);
    EXPECT_TRUE(testo.contains(QString::fromUtf8(GetParam().motivo))) << qPrintable(testo);
    EXPECT_TRUE(testo.endsWith(msg(QStringLiteral("msg_reportnoneseguito"))));
    // The prompt is never reached, even for the layout that fails on its second row: the error has
    // to come out before the user chooses a printer.
    EXPECT_EQ(presentatore.prompt, 0);
    EXPECT_EQ(presentatore.anteprime, 0);
    EXPECT_FALSE(QFileInfo::exists(presentatore.pdf));
}

// The cases fail at different stages: reading the layout, compiling an expression, running it on a
// row or in a print-when, and giving no value. A group or a print-when has no element, so there
// the message names the group or the band. The last case writes an empty file: it exists, but its
// contents are not JSON.
INSTANTIATE_TEST_SUITE_P(
    Casi, ReportFallito,
    ::testing::Values(
        CasoFallito{"does not parse", R"J({"user": "Guasto,G", "dettaglio": {"altezza": 5, "elementi": [
                        {"tipo": "campo", "nome": "importo", "x": 0, "y": 0, "larghezza": 10, "altezza": 5}]}})J",
                    "dettaglio, elemento \"importo\"", "manca \"espressione\""},
        CasoFallito{"throws on the second row", R"J({"user": "Guasto,G", "dettaglio": {"altezza": 5, "elementi": [
                        {"tipo": "campo", "nome": "conto", "espressione": "row.numreg < 2 ? 'ok' : row.nulla.x",
                         "x": 0, "y": 0, "larghezza": 10, "altezza": 5}]}})J",
                    "dettaglio, elemento \"conto\"", "TypeError"},
        CasoFallito{"names a missing column", R"J({"user": "Guasto,G", "piedepagina": {"altezza": 5, "elementi": [
                        {"tipo": "campo", "nome": "cliente", "espressione": "row.cliente",
                         "x": 0, "y": 0, "larghezza": 10, "altezza": 5}]}})J",
                    "piede di pagina, elemento \"cliente\"", "non dà alcun valore"},
        CasoFallito{"does not compile", R"J({"user": "Guasto,G", "gruppi": [{"nome": "g", "espressione": "row.conto +"}]})J",
                    "gruppo g", "SyntaxError"},
        CasoFallito{"print-when throws", R"J({"user": "Guasto,G", "riepilogo": {"altezza": 5, "stampaquando": "nonce()"}})J",
                    "riepilogo, stampaquando", "ReferenceError"},
        CasoFallito{"missing file", "", "GUASTO", "non è JSON valido"}),
    [](const auto &parametro) { return test::nomeCaso(parametro.param.descrizione); });

// Words whose letters a font joins into ligature glyphs ("ff", "fi", "ffi"), long texts in
// narrow boxes, wrapped or not, and an amount wider than its box.
const QByteArray parole = R"J({
  "user": "Parole e margini,PAROLE",
  "titolo": {"altezza": 30, "elementi": [
    {"tipo": "testo", "nome": "t1", "testo": "Affitto ufficio", "x": 0, "y": 0, "larghezza": 80, "altezza": 5},
    {"tipo": "testo", "nome": "t2", "testo": "Profitti e perdite", "x": 0, "y": 5, "larghezza": 80, "altezza": 5},
    {"tipo": "testo", "nome": "t3", "testo": "Codice fiscale", "x": 0, "y": 10, "larghezza": 80, "altezza": 5},
    {"tipo": "testo", "nome": "t4", "testo": "Efficienza dell'offerta", "x": 0, "y": 15, "larghezza": 80, "altezza": 5}]},
  "dettaglio": {"altezza": 12, "elementi": [
    {"tipo": "campo", "nome": "corto", "espressione": "row.descr", "x": 0, "y": 0, "larghezza": 30, "altezza": 4},
    {"tipo": "campo", "nome": "acapo", "espressione": "row.descr", "acapo": true, "x": 35, "y": 0, "larghezza": 30, "altezza": 8},
    {"tipo": "campo", "nome": "intero", "espressione": "row.descr", "eccedenza": "intera", "x": 70, "y": 0, "larghezza": 10, "altezza": 4},
    {"tipo": "campo", "nome": "importo", "espressione": "row.importo", "formato": "euro", "allineamento": "destra", "x": 100, "y": 0, "larghezza": 8, "altezza": 4}]}
})J";

// A cursor with one row for each name, in the given order, and the same amount in each row. It has
// to be made modifiable before the rows are added, and it is left on its first row. An empty list
// gives a cursor with columns and no rows.
Risultato denominazioni(const QStringList &nomi)
{
    Risultato r(QStringLiteral("nomi"), {{QStringLiteral("descr"), TipoColonna::Testo}, {QStringLiteral("importo"), TipoColonna::Numero}});
    r.impostaModificabile(true);
    for (const QString &n : nomi)
        r.aggiungi({n, 1234567.89});
    r.primo();
    return r;
}

// Runs `pdfinfo` and returns the value of one line: for "Title" it finds the line starting with
// "Title:", skips 5 + 1 characters and trims the padding. If the tool cannot run or the field is
// not there the result is empty, so the comparison in the test fails with a readable message.
QString infoPdf(const QString &file, const QString &voce)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished();
    for (const QString &riga : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (riga.startsWith(voce + QLatin1Char(':')))
            return riga.mid(voce.size() + 1).trimmed();
    return QString();
}

TEST_F(ReportStampa, PdfTextLayerHoldsLettersAndTheDocumentItsTitle)
{
    test::scriviFile(dir.path(), QStringLiteral("PAROLE.json"), parole);
    // The carriage return separates lines on paper; in the title of the document it has to become
    // a blank.
    env->titoloreport = QStringLiteral("Parole\rdi prova");
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("PAROLE"), denominazioni({QStringLiteral("Studio Affari")}), m));
    EXPECT_EQ(m.titolo, QStringLiteral("Parole di prova"));
    const QString pdf = dir.filePath(QStringLiteral("parole.pdf"));
    ASSERT_TRUE(stampaSuPdf(m, pdf));
    const QString testo = test::testoPdf(pdf).join(QLatin1Char('\n'));
    for (const char *parola : {"Affitto", "ufficio", "Profitti", "Codice fiscale", "Efficienza", "offerta", "Affari"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(parola))) << parola << "\n" << qPrintable(testo);
    // U+FB00 to U+FB06 are the Latin ligature characters of Unicode. If one of them came out of
    // the PDF, a search for "ufficio" would not find the word although it looks right on paper.
    for (QChar c : testo)
        EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) << "legatura U+" << std::hex << int(c.unicode());
    EXPECT_EQ(infoPdf(pdf, QStringLiteral("Title")), QStringLiteral("Parole di prova"));
    EXPECT_EQ(infoPdf(pdf, QStringLiteral("Creator")), QStringLiteral("Tavrin"));

    // Without a title of its own the print is named as the chooser names its layout.
    env->titoloreport.clear();
    ASSERT_TRUE(impagina(QStringLiteral("PAROLE"), denominazioni({}), m));
    EXPECT_EQ(m.titolo, QStringLiteral("Parole e margini"));
}

TEST_F(ReportStampa, LongTextsWrapOrEndWithAnEllipsisAndAmountsPrintWhole)
{
    test::scriviFile(dir.path(), QStringLiteral("PAROLE.json"), parole);
    const QString lungo = QStringLiteral("Società Immobiliare Lombarda S.r.l. di Milano e provincia");
    const QString breve = QStringLiteral("Rossi S.r.l.");
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("PAROLE"), denominazioni({lungo, breve}), m));
    ASSERT_EQ(m.pagine.size(), 1);
    // Each detail field has its own x (0, 35, 70, 100), which serves as the key; its list then
    // holds the long text at index 0 and the short one at index 1. Title items also lie at x 0 but
    // above 30 mm, the height of the title band, so the test on y keeps them out. `value` gives an
    // empty text for a missing key, which fails a check rather than crashing.
    QMap<QString, QStringList> testi;  // by the x of the item
    for (const VocePagina &v : m.pagine[0].voci)
        if (v.rettangolo.y() >= 30)
            testi[QString::number(v.rettangolo.x())] << v.testo;
    const QChar puntini(0x2026);
    // One line: the start of the text, ending with "…"; a short text as it is.
    const QString corto = testi.value(QStringLiteral("0")).value(0);
    EXPECT_TRUE(corto.endsWith(puntini)) << qPrintable(corto);
    // Dropping the last character takes the ellipsis away, and what remains must be an unchanged
    // beginning of the name. An empty remainder would pass this too, hence the minimum length
    // below.
    EXPECT_TRUE(lungo.startsWith(corto.chopped(1))) << qPrintable(corto);
    EXPECT_GT(corto.size(), 8);
    EXPECT_EQ(testi.value(QStringLiteral("0")).value(1), breve);
    // Wrapped: two whole-word lines, the second ending with "…"; the words kept whole.
    const QStringList righe = testi.value(QStringLiteral("35")).value(0).split(QLatin1Char('\n'));
    // The box is 8 mm high and takes two lines. This check is fatal because `righe[1]` is read
    // afterwards.
    ASSERT_EQ(righe.size(), 2) << qPrintable(righe.join(QLatin1Char('|')));
    EXPECT_TRUE(lungo.startsWith(righe[0] + QLatin1Char(' '))) << qPrintable(righe[0]);
    EXPECT_TRUE(righe[1].endsWith(puntini));
    // The two lines are joined, the ellipsis is dropped, and the first three words must each be a
    // whole word of the name. A word split between the lines would show up here.
    for (const QString &parola : righe.join(QLatin1Char(' ')).chopped(1).split(QLatin1Char(' ')).mid(0, 3))
        EXPECT_TRUE(lungo.split(QLatin1Char(' ')).contains(parola)) << qPrintable(parola);
    EXPECT_EQ(testi.value(QStringLiteral("35")).value(1), breve);
    // Asked to print whole, and an amount wider than its box: never shortened.
    EXPECT_EQ(testi.value(QStringLiteral("70")).value(0), lungo);
    // A cut amount would read as a different number, so it prints past its 8 mm box instead of
    // being shortened.
    EXPECT_EQ(testi.value(QStringLiteral("100")).value(0), QStringLiteral("1.234.567,89"));
}

// A book's rows: the description grows its row with the lines it takes; the amount and the
// page footer keep their place. A page holds 267 mm above its footer of 10.
const QByteArray libro = R"J({
  "user": "Libro,LIBRO",
  "dettaglio": {"altezza": 4.5, "elementi": [
    {"tipo": "campo", "nome": "descr", "espressione": "row.descr", "acapo": true, "allunga": true, "x": 0, "y": 0, "larghezza": 30, "altezza": 4.5},
    {"tipo": "campo", "nome": "importo", "espressione": "row.importo", "formato": "euro", "allineamento": "destra", "x": 40, "y": 0, "larghezza": 30, "altezza": 4.5}]},
  "piedepagina": {"altezza": 10, "elementi": [
    {"tipo": "campo", "nome": "fine", "espressione": "'Fine pagina ' + pagina", "x": 0, "y": 0, "larghezza": 50, "altezza": 5}]}
})J";

TEST_F(ReportStampa, UnaDescrizioneLungaAllungaLaSuaRigaSenzaPerdereNulla)
{
    test::scriviFile(dir.path(), QStringLiteral("LIBRO.json"), libro);
    const QString lunga = QStringLiteral("Onorari per assistenza stragiudiziale - Immobiliare Fontana S.r.l.");
    ModelloPagine m;
    ASSERT_TRUE(
        impagina(QStringLiteral("LIBRO"), denominazioni({QStringLiteral("Breve"), lunga, QStringLiteral("Dopo")}), m));
    ASSERT_EQ(m.pagine.size(), 1);
    const QList<VocePagina> &v = m.pagine[0].voci;
    // Three rows of two fields and the page footer: description and amount of the rows are items
    // 0-1, 2-3 and 4-5, and the footer is item 6. The checks below rely on this order.
    ASSERT_EQ(v.size(), 7);
    // The long description whole, on its lines; the row grows by a line for each line past the first.
    const QStringList righe = v[2].testo.split(QLatin1Char('\n'));
    EXPECT_GE(righe.size(), 3) << qPrintable(v[2].testo);
    // Joining the lines with blanks gives back the original, so the text was broken at blanks only
    // and nothing was lost.
    EXPECT_EQ(righe.join(QLatin1Char(' ')), lunga);
    EXPECT_FALSE(v[2].testo.contains(QChar(0x2026)));
    // The first line is covered by the 4.5 mm of the layout, so the growth is shared among the
    // others: three lines would make it (height - 4.5) / 2. The bounds are wide because the exact
    // line height depends on the font.
    const double riga = (v[2].rettangolo.height() - 4.5) / (righe.size() - 1);
    EXPECT_GT(riga, 2.5);
    EXPECT_LT(riga, 4.5);
    // The amount stays on the row's first line, the next row starts below the grown one.
    EXPECT_DOUBLE_EQ(v[3].rettangolo.top(), 4.5);
    EXPECT_DOUBLE_EQ(v[3].rettangolo.height(), 4.5);
    EXPECT_EQ(v[3].testo, QStringLiteral("1.234.567,89"));
    EXPECT_DOUBLE_EQ(v[4].rettangolo.top(), v[2].rettangolo.bottom());
    EXPECT_EQ(v[4].testo, QStringLiteral("Dopo"));
    EXPECT_DOUBLE_EQ(v[0].rettangolo.height(), 4.5);

    // A grown row that does not fit above the footer goes whole to the next page.
    QStringList nomi;
    // Short and long names alternate. Even with no growth, 60 rows of 4.5 mm make 270 mm, more
    // than the 267 of a page, so there is a page break to look at.
    for (int i = 0; i < 60; ++i)
        nomi << (i % 2 ? lunga : QStringLiteral("Riga %1").arg(i));
    ASSERT_TRUE(impagina(QStringLiteral("LIBRO"), denominazioni(nomi), m));
    ASSERT_GE(m.pagine.size(), 2);
    int descrizioni = 0;
    for (const PaginaStampata &p : m.pagine)
        for (const VocePagina &x : p.voci) {
            // The footer lies below the 267 mm limit and also starts at x 0, so it would fail the
            // check on the bottom edge and be counted as a description.
            if (x.testo.startsWith(QLatin1String("Fine pagina")))
                continue;
            // The thousandth of a millimetre allows for rounding in a long sum of row heights.
            EXPECT_LE(x.rettangolo.bottom(), 267.001) << qPrintable(x.testo);
            // Descriptions start at x 0 and amounts at x 40. The count at the end then shows that
            // no row was lost or printed twice where the page breaks.
            if (x.rettangolo.left() < 1)
                ++descrizioni;
            EXPECT_FALSE(x.testo.contains(QChar(0x2026)));
        }
    EXPECT_EQ(descrizioni, 60);
}

// The totals a page carries are those of the rows it holds, also when a grown row goes to the
// next page.
TEST_F(ReportStampa, IlRiportoDiUnaPaginaContaLeSueRighe)
{
    // The total adds 1 for each row, and the page footer prints it as it stands when the page
    // closes. A grown row may be found not to fit only after its height is measured; if it were
    // already counted, the footer would be one too high.
    test::scriviFile(dir.path(), QStringLiteral("LIBRORIP.json"), R"J({
  "user": "Libro,LIBRORIP",
  "totali": [{"nome": "conte", "espressione": "1"}],
  "dettaglio": {"altezza": 4.5, "elementi": [
    {"tipo": "campo", "nome": "descr", "espressione": "row.descr", "acapo": true, "allunga": true, "x": 0, "y": 0, "larghezza": 30, "altezza": 4.5}]},
  "piedepagina": {"altezza": 10, "elementi": [
    {"tipo": "campo", "nome": "riporto", "espressione": "'Righe ' + totale.conte", "x": 40, "y": 0, "larghezza": 50, "altezza": 5}]}
})J");
    const QString lunga = QStringLiteral("Onorari per assistenza stragiudiziale - Immobiliare Fontana S.r.l.");
    QStringList nomi;
    for (int i = 0; i < 90; ++i)
        nomi << (i % 3 ? lunga : QStringLiteral("Riga %1").arg(i));
    ModelloPagine m;
    ASSERT_TRUE(impagina(QStringLiteral("LIBRORIP"), denominazioni(nomi), m));
    ASSERT_GE(m.pagine.size(), 2);
    // Not reset between pages, because the printed total runs on as well: with 20 rows on one page
    // and 18 on the next, the second footer must say "Righe 38".
    int righe = 0;
    for (const PaginaStampata &p : m.pagine) {
        // Starts empty on each page, so a page without its footer text fails the comparison
        // instead of passing with the previous one.
        QString riporto;
        for (const VocePagina &x : p.voci) {
            if (x.testo.startsWith(QLatin1String("Righe ")))
                riporto = x.testo;
            else if (x.rettangolo.left() < 1)
                ++righe;
        }
        EXPECT_EQ(riporto, QStringLiteral("Righe %1").arg(righe)) << "pagina " << p.numero;
    }
    EXPECT_EQ(righe, 90);
}

TEST_F(ReportStampa, AllungaSoloConAcapo)
{
    // The element asks to grow but not to wrap. A text on a single line has nothing to grow with,
    // so the layout is refused when it is loaded.
    test::scriviFile(dir.path(), QStringLiteral("STORTO.json"), R"J({"user": "Storto,S", "dettaglio": {"altezza": 5,
        "elementi": [{"tipo": "campo", "nome": "d", "espressione": "row.descr", "allunga": true,
                      "x": 0, "y": 0, "larghezza": 10, "altezza": 5}]}})J");
    LayoutReport l;
    QString errore;
    // Loads the file directly, without `env` or a print, so the reason comes back in `errore` and
    // no message has to be answered.
    EXPECT_FALSE(caricaLayout(dir.filePath(QStringLiteral("STORTO.json")), l, errore));
    EXPECT_EQ(errore, QStringLiteral("dettaglio, elemento \"d\": \"allunga\" vale solo con \"acapo\""))
        << qPrintable(errore);
}

// A text, its box in millimetres, whether it may wrap, and the text expected in print, where "\n"
// marks the line breaks.
struct CasoAdatta {
    const char *descrizione;
    const char *testo;
    double larghezza, altezza;
    bool acapo;
    const char *atteso;
};
void PrintTo(const CasoAdatta &c, std::ostream *os) { *os << c.descrizione; }

// Needs neither a directory nor an environment, so it does not build on `ReportStampa`:
// `adattaTesto` works from its arguments.
class ReportAdatta : public ::testing::TestWithParam<CasoAdatta> {};

TEST_P(ReportAdatta, TextAsItPrintsInItsBox)
{
    const CasoAdatta &c = GetParam();
    CarattereReport carattere;
    // The expected breaks hold for this size. Another size, or a font with other widths, would
    // move them.
    carattere.punti = 8;
    const QString ottenuto = adattaTesto(QString::fromUtf8(c.testo), carattere, QSizeF(c.larghezza, c.altezza), c.acapo);
    EXPECT_EQ(ottenuto, QString::fromUtf8(c.atteso)) << qPrintable(ottenuto);
}

// Shared by the two tests below. The 30 mm box cannot take the whole company name: at 4 mm high it
// keeps one line and cuts at a blank, whether or not it may wrap, and at 8 mm it takes two lines
// with nothing cut. In 15 mm the 26 letters of the long word have no blank to break at and are
// split as 10 + 10 + 6.
const CasoAdatta casiAdatta[] = {
    CasoAdatta{"fits", "Edizioni Giuridiche Milano S.p.A.", 100, 4, false, "Edizioni Giuridiche Milano S.p.A."},
    CasoAdatta{"line breaks become blanks on one line", "Via Roma 1\nMilano", 100, 4, false, "Via Roma 1 Milano"},
    CasoAdatta{"too long ends at a blank with an ellipsis", "Edizioni Giuridiche Milano S.p.A.", 30, 4, false,
               "Edizioni Giuridiche…"},
    CasoAdatta{"wraps at blanks", "Edizioni Giuridiche Milano S.p.A.", 30, 8, true,
               "Edizioni Giuridiche\nMilano S.p.A."},
    CasoAdatta{"keeps the lines of a heading", "Studio Rossi\nVia Roma 1", 100, 8, true, "Studio Rossi\nVia Roma 1"},
    CasoAdatta{"a box one line high", "Edizioni Giuridiche Milano S.p.A.", 30, 4, true, "Edizioni Giuridiche…"},
    CasoAdatta{"breaks only a word longer than the line", "Precipitevolissimevolmente", 15, 12, true,
               "Precipitev\nolissimevo\nlmente"},
    CasoAdatta{"empty", "", 10, 4, true, ""},
};

// Test names in Google Test may hold letters, digits and underscores and must be unique, so the
// descriptions, which have blanks, go through `nomeCaso` and have to differ from each other.
INSTANTIATE_TEST_SUITE_P(Casi, ReportAdatta, ::testing::ValuesIn(casiAdatta),
    [](const auto &parametro) { return test::nomeCaso(parametro.param.descrizione); });

// A long print measures thousands of different texts in one style: what a text becomes does
// not change with what was measured between, measured again at once, after others or after
// many others.
TEST(ReportAdattaMolti, TextAsItPrintsAfterThousandsOfOthers)
{
    CarattereReport carattere;
    carattere.punti = 8;
    const auto adatta = [&](const CasoAdatta &c) {
        return adattaTesto(QString::fromUtf8(c.testo), carattere, QSizeF(c.larghezza, c.altezza), c.acapo);
    };
    // Each round checks the cases, measures `altri` other texts in the same style and checks the
    // cases again. With 0 they are measured twice in a row; the larger counts put more and more
    // different texts in between.
    for (const int altri : {0, 10, 300, 5000}) {
        for (const CasoAdatta &c : casiAdatta)
            EXPECT_EQ(adatta(c), QString::fromUtf8(c.atteso)) << c.descrizione;
        // The results are not used: these calls are there to be measured, and the number in each
        // text makes it differ from the others of its round.
        for (int i = 0; i < altri; ++i)
            adattaTesto(QStringLiteral("Movimento di prova numero %1").arg(i), carattere, QSizeF(30, 4), false);
        for (const CasoAdatta &c : casiAdatta)
            EXPECT_EQ(adatta(c), QString::fromUtf8(c.atteso)) << c.descrizione << " dopo " << altri << " altri";
    }
}

TEST_F(ReportStampa, RunawayExpressionIsInterrupted)
{
    test::scriviFile(dir.path(), QStringLiteral("CICLO.json"), R"J({"user": "Ciclo,C", "dettaglio": {"altezza": 5,
        "elementi": [{"tipo": "campo", "nome": "ciclo", "espressione": "(function() { for (;;) {} })()",
                      "x": 0, "y": 0, "larghezza": 10, "altezza": 5}]}})J");
    // The limit is set by a free function and not on `env`, so it outlives the fixture. A low
    // value keeps the wait for the endless loop short.
    impostaLimiteEspressioni(100);
    test::RisponditoreScriptato risponditore;
    risponditore.poi(QStringLiteral("S"), QStringLiteral("dettaglio, elemento \"ciclo\": l'espressione non termina"));
    ModelloPagine m;
    // An EXPECT and not an ASSERT: a fatal failure would leave the test before the limit is raised
    // again.
    EXPECT_FALSE(impagina(QStringLiteral("CICLO"), test::movimenti(1, 1, 1), m));
    // Raises the limit again for the tests that follow in the same process, which would otherwise
    // run their expressions under the low one.
    impostaLimiteEspressioni(5000);
}

// One sequence of prints on the same environment and presenter. The counters of prompts and
// previews add up along the way, so each check relies on the steps before it and their order
// matters.
TEST_F(ReportStampa, DestinationsFollowTheParameters)
{
    test::PresentatoreScriptato presentatore;
    presentatore.pdf = dir.filePath(QStringLiteral("stampante.pdf"));
    Risultato righe = test::movimenti(1, 1, 3);
    // Put on the second row, so that the check after the prints can tell whether the cursor was
    // left where it was.
    righe.vai(1);
    env->param_report = QStringLiteral("PICCOLO");

    // Printer with the prompt: the prompt chooses the printer (here a PDF file).
    env->param_dove = 1;
    env->param_sceglistampante = true;
    env->stampapredefinita(righe);
    EXPECT_EQ(presentatore.prompt, 1);
    // Three rows take one page: 10 + 10 + 150 + 10 + 10 = 190 mm.
    EXPECT_EQ(test::testoPdf(presentatore.pdf).size(), 1);
    EXPECT_TRUE(test::testoPdf(presentatore.pdf).value(0).contains(QStringLiteral("Movimento 3")));

    // Video ignores "Scegli Stampante".
    env->param_dove = 2;
    env->stampapredefinita(righe);
    // Still 1, the count left by the printer run, although `param_sceglistampante` is still true.
    EXPECT_EQ(presentatore.prompt, 1);
    EXPECT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(presentatore.visto.pagine.size(), 1);

    // Any other destination prints nothing; an empty layout name neither.
    env->param_dove = 3;
    env->stampapredefinita(righe);
    env->param_dove = 2;
    env->param_report.clear();
    env->stampapredefinita(righe);
    // Still 1 after two more calls: neither the unknown destination nor the empty name opened a
    // preview.
    EXPECT_EQ(presentatore.anteprime, 1);
    EXPECT_EQ(righe.rigaCorrente(), 1);

    // "Scegli Stampante" cleared: straight to the default printer, without the prompt. Where the
    // machine has no printer (as where the tests run) that is said, and nothing is printed;
    // where it has one, the test does not print on paper.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Lives in this block only, and its single answer is for the message about the missing
        // printer.
        test::RisponditoreScriptato risponditore;
        risponditore.poi(QStringLiteral("S"), msg(QStringLiteral("msg_nessunastampante")));
        env->param_report = QStringLiteral("PICCOLO");
        env->param_dove = 1;
        env->param_sceglistampante = false;
        env->stampapredefinita(righe);
        EXPECT_EQ(presentatore.prompt, 1);
        // Put back so that the last step goes through the prompt again, which is where it has to
        // be cancelled.
        env->param_sceglistampante = true;
    }

    // A cancelled prompt prints nothing.
    QFile::remove(presentatore.pdf);
    // The PDF of the first print has just been removed, so a file found at the end can only come
    // from this print.
    presentatore.conferma = false;
    env->param_report = QStringLiteral("PICCOLO");
    env->param_dove = 1;
    env->stampapredefinita(righe);
    EXPECT_FALSE(QFileInfo::exists(presentatore.pdf));
}

} // namespace

namespace {

// The fonts pdffonts finds on one page of a PDF, by name.
QStringList fontPagina(const QString &file, int pagina)
{
    // `pdffonts` is limited to one page by giving it as both first and last. Its first two lines
    // are headings and are skipped. The name is the first column, and an embedded subset has a tag
    // before it, so "ABCDEF+DejaVuSans" becomes "DejaVuSans". Sorting and removing duplicates
    // makes the result independent of the order of the fonts in the file.
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                         QString::number(pagina), file});
    p.waitForFinished();
    QStringList nomi;
    for (const QString &riga : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2))
        if (!riga.trimmed().isEmpty())
            nomi << riga.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
    nomi.sort();
    nomi.removeDuplicates();
    return nomi;
}

} // namespace

// Texts of several styles in a row, across a line and across pages, each print in its own style.
TEST_F(ReportStampa, EachTextPrintsInItsStyle)
{
    // Sets text, place and weight and leaves the rest of the font at its defaults, so weight is
    // the one difference between the items.
    const auto testo = [](const char *t, bool grassetto, double y) {
        VocePagina v;
        v.testo = QString::fromLatin1(t);
        v.rettangolo = QRectF(0, y, 50, 5);
        v.carattere.grassetto = grassetto;
        return v;
    };
    VocePagina linea;
    linea.tipo = TipoVoce::Linea;
    linea.rettangolo = QRectF(0, 30, 50, 0);
    // The model is put together by hand, with no layout or rows, so the test covers the painting
    // alone.
    ModelloPagine m;
    m.impaginazione = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter);
    m.pagine.resize(3);
    // The weight changes at each text, and a line stands between two texts of the same weight.
    // Page 2 begins with the weight that ended page 1, and page 3 with the one that ended page 2:
    // a painter that set the font only on a change of style has to set it again on a new page.
    m.pagine[0].voci = {testo("uno", false, 0), testo("due", true, 10), testo("tre", false, 20), linea,
                        testo("quattro", false, 40)};
    m.pagine[1].voci = {testo("cinque", false, 0), linea, testo("sei", true, 10)};
    m.pagine[2].voci = {testo("sette", true, 0)};
    const QString pdf = dir.filePath(QStringLiteral("stili.pdf"));
    ASSERT_TRUE(stampaSuPdf(m, pdf));
    const QStringList entrambi = {QStringLiteral("DejaVuSans"), QStringLiteral("DejaVuSans-Bold")};
    EXPECT_EQ(fontPagina(pdf, 1), entrambi);
    EXPECT_EQ(fontPagina(pdf, 2), entrambi);
    // Page 3 has one bold text, so the regular font must not appear on it, which it would if the
    // text had been painted in a default style.
    EXPECT_EQ(fontPagina(pdf, 3), QStringList{QStringLiteral("DejaVuSans-Bold")});
    const QStringList testi = test::testoPdf(pdf);
    ASSERT_EQ(testi.size(), 3);
    for (const char *t : {"uno", "due", "tre", "quattro"})
        EXPECT_TRUE(testi.at(0).contains(QLatin1String(t))) << t << "\n" << qPrintable(testi.join(QLatin1Char('|')));
}
