// The pages of a party's card in the registry form: quick entry, statement, checks, optional
// procedures and bank data, and the registry's prints and spreadsheet lists, driven through
// their named controls. Set TAVRIN_SCHERMATE to a folder to keep the screenshots and prints.
#include "frame/core/arrayfissi.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "library/core/conti.h"
#include "library/core/partita.h"
#include "registry/core/trasferimento.h"
#include "registry/ui/anagforn.h"
#include "registry/ui/notacertif.h"
#include "registry/ui/paginaestratto.h"
#include "registry/ui/paginascrittura.h"
#include "journal/core/statopartita.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/digitazione.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Opens the registry form ANAGFORN on a small test archive, works its pages through their controls
// and checks what reaches the boxes, the archive, the parameters for other forms, the PDF and the
// spreadsheet. A test first stores parties, types and entries, then opens the form, then queues
// the expected messages before the click that raises them. Pickers and dialogs are replaced by
// scripted objects or by functions set on the form and its pages. Currencies, tax codes and the
// print environment are globals, prepared before the form exists and released afterwards. The
// constant is one lira in euro.
const double LIRA = 1.0 / 1936.27;

// Chooses the layout whose file name is given (none: cancels), printing to the printer.
class SceltaLayout : public SceltaLayoutProva {
public:
    // The function reads file when a layout is offered, not when it is built, so a test can change
    // the choice between two prints. The whole base name is compared, ignoring case: PRNANAG does
    // not match PRNANAG2. A list without a second element gives an empty name and no match.
    SceltaLayout()
        : SceltaLayoutProva([this](const QStringList &l) {
              return !file.isEmpty() && QFileInfo(l.value(1)).baseName().compare(file, Qt::CaseInsensitive) == 0;
          })
    {
    }
    // Base name of the layout to accept, without folder or extension; while it is empty each
    // layout offered is declined.
    QString file;
};

// gtest builds a new object for each test, so the archive, the queued messages and the temporary
// folder do not carry over. What sits in globals would, which is why SetUp and TearDown must stay
// in step.
class PagineSoggetto : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        // The global table is kept before it is replaced, so that TearDown can put it back.
        valute = arrayvaluta;
        // Each row holds name, symbol, value in euro and id. The currency boxes count from 0 and
        // the ids from 1, so index 1 is Euro with id 2 and index 2 is Dollaro with id 3.
        arrayvaluta = Matrice{{QStringLiteral("Lira"), QStringLiteral("L."), LIRA, 1},
                              {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                              {QStringLiteral("Dollaro"), QStringLiteral("$"), 0.8, 3}};
        // The year's currency is written before puntaesercizio reads the year; in the other order
        // odatigen would keep the old one. Tests that change eserc call puntaesercizio again for
        // the same reason.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 2")));
        odatigen->puntaesercizio(2012);
        ocodfiscali = std::make_unique<codfisc_partiva>();
        creaReportenv();
        ASSERT_TRUE(cartella.isValid());
        // All prints of a test go to this one path, so a test that prints twice removes the file
        // in between, or the first print could pass for the second.
        presentatore.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        // A global path as well: it points into the temporary folder during the test and is
        // emptied in TearDown.
        impostacartellaprocedure(cartella.path());
        arraybutfondo.fill(false);
    }
    // gtest calls this also when a test stops at a failed ASSERT, so the next test does not
    // inherit these globals.
    void TearDown() override
    {
        rilasciaReportenv();
        arrayvaluta = valute;
        ocodfiscali.reset();
        impostacartellaprocedure(QString());
    }
    // anag_id is natura * 1000 + codice, so customer 6 (1006) and supplier 6 (2006) can coexist;
    // codes must stay below 1000. The carried balance is in euro (valsitprec 2) unless a test
    // updates it.
    void soggetto(int natura, int codice, const QString &denom, const QString &partiva = QString(),
                  const QString &tipo = QStringLiteral("F"))
    {
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, tipoclifo, "
                                                "partiva, indir, citta, valsitprec) VALUES (?, ?, ?, ?, ?, ?, ?, 'Roma', 2)"),
                                 {natura * 1000 + codice, natura, codice, denom, tipo, partiva,
                                  QStringLiteral("Via ") + denom}));
    }
    // A transaction type of one line for the operation's amount.
    void causale(int numcau, const char *descr, const char *settore, const char *conto, const char *lato)
    {
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.causcapo (id_causc, numcau, causale, generica, codclifo, "
                                                "settore, tipomov) VALUES (?, ?, ?, 0, 0, ?, 0)"),
                                 {numcau, numcau, QString::fromUtf8(descr), QString::fromLatin1(settore)}));
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.causmovi (id_causm, numcau, subconto, dareavere, formula) "
                                                "VALUES (?, ?, ?, ?, 'I')"),
                                 {numcau * 10, numcau, QString::fromLatin1(conto), QString::fromLatin1(lato)}));
    }
    // Stores a balanced entry of two lines. The control account, 102001 for a customer and 201001
    // for a supplier, takes the side given in lato, and the revenue or cost account takes the
    // opposite one.
    void partita(int numreg, const QDate &data, int natura, int codice, int valuta, const QString &lato, double importo)
    {
        Partita p;
        p.testata = libro.testata(numreg, data, natura == 1 ? SETTORE_VENDITE : SETTORE_ACQUISTI);
        p.testata.codcliforn = codice;
        p.testata.valuta = valuta;
        p.testata.valutaorig = valuta;
        const QString controllo = natura == 1 ? QStringLiteral("102001") : QStringLiteral("201001");
        const QString altro = natura == 1 ? QStringLiteral("401001") : QStringLiteral("301001");
        p.righe << LibroProva::riga(controllo, lato, importo)
                << LibroProva::riga(altro, lato == QLatin1String("D") ? QStringLiteral("A") : QStringLiteral("D"), importo);
        ASSERT_TRUE(libro.registra(p, numreg * 10));
    }
    // The caller owns the form, which closes with the pointer. Without a code it opens on the
    // list, page 1; with one it opens on that party's card, page 2.
    std::unique_ptr<ANAGFORN> apri(int natura = 2, int codice = 0)
    {
        auto f = std::make_unique<ANAGFORN>(false, natura, codice);
        EXPECT_TRUE(f->apri());
        return f;
    }
    // Searches inside one page because names such as TE1 or C1 occur on several pages with
    // different roles. The check is an EXPECT since ASSERT cannot be used in a function that
    // returns a value; the failure names the control.
    template <class T = textedit_base> T *c(ANAGFORN &f, int pagina, const char *nome)
    {
        auto *w = f.pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // Commands are searched on the whole form, so they can be used whatever page is in front.
    static label_cmd *cmd(ANAGFORN &f, const char *nome)
    {
        auto *l = f.findChild<label_cmd *>(QString::fromLatin1(nome));
        EXPECT_TRUE(l) << nome;
        return l;
    }
    // The page frame counts from 0; adding 1 gives the numbers that f.pagina() and the tests use.
    static int pagina(ANAGFORN &f) { return f.Pageframe1->currentIndex() + 1; }
    // Clicks the option instead of setting a value, so the page reacts as it does to a user.
    static void scegli(optgroup_base *g, int n) { g->opzione(n)->click(); }
    // Joins the pages of the last print, so that a search covers the whole document.
    QString testo() const { return testoPdf(presentatore.pdf).join(QLatin1Char('\n')); }
    void copia(const QString &nome) const
    {
        if (!cartellaSchermate().isEmpty())
            QFile::copy(presentatore.pdf, QDir(cartellaSchermate()).filePath(nome));
    }
    QString schermata(ANAGFORN &f, const char *nome)
    {
        // Without a folder for screenshots the picture goes to the temporary one, so saving is
        // tested in both cases.
        const QString dir = cartellaSchermate().isEmpty() ? cartella.path() : cartellaSchermate();
        const QString file = dir + QStringLiteral("/ANAGFORN_") + QString::fromLatin1(nome) + QStringLiteral(".png");
        EXPECT_TRUE(salvaSchermata(&f, file));
        // A file that cannot be read as an image has width 0, so this catches a broken file as
        // well as a form drawn too small.
        EXPECT_GT(QImage(file).width(), 400);
        return file;
    }

    LibroProva libro;
    Matrice valute;
    QTemporaryDir cartella;
    // Holds the queued answers, each with the message it belongs to; rimasti() tells how many are
    // still waiting.
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaLayout scelta;
};

TEST_F(PagineSoggetto, EstrattoContoConPartiteInLireEInEuro)
{
    soggetto(1, 4, QStringLiteral("Studio Verdi"));
    partita(1, QDate(1999, 6, 1), 1, 4, 1, QStringLiteral("D"), 1936270);  // 1,000.00 euro
    partita(2, QDate(2012, 2, 1), 1, 4, 2, QStringLiteral("A"), 250);
    // The carried balance is 1,000,000 in currency 1, lire, while the year is in euro, so the page
    // has to convert it.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET sitdebprec = 1000000, valsitprec = 1")));
    auto f = apri(1, 4);
    ASSERT_EQ(pagina(*f), 2);
    cmd(*f, "LC4")->clic();
    ASSERT_EQ(pagina(*f), 4);
    EXPECT_EQ(c(*f, 4, "TE4")->text(), QStringLiteral("102001"));
    // The box follows valsitprec, which is 1 here.
    EXPECT_EQ(c<combo_base>(*f, 4, "CB1")->currentText(), QStringLiteral("Lira"));
    c<QPushButton>(*f, 4, "C3")->click();
    // The entries alone: 1,936,270 lire are 1,000.00 euro on D, less 250 on A, which leaves 750.00
    // D.
    EXPECT_EQ(c(*f, 4, "TE2")->text(), QStringLiteral("750,00 D"));
    // 1,000,000 lire carried: 516.46 euro.
    EXPECT_EQ(c(*f, 4, "TE3")->text(), QStringLiteral("1.266,46 D"));
    EXPECT_EQ(c<label_base>(*f, 4, "L4")->text(), QStringLiteral("Rapporto aperto"));
    schermata(*f, "estratto");

    // The carried balance is the card's: changed on the page, it counts and is saved with the card.
    c(*f, 4, "TE1")->setText(QStringLiteral("-750"));
    // setText does not emit editingFinished, so the signal is sent by hand; the page would
    // otherwise miss the new balance.
    emit c(*f, 4, "TE1")->editingFinished();
    c<combo_base>(*f, 4, "CB1")->setCurrentIndex(1);
    c<QPushButton>(*f, 4, "C3")->click();
    // The entries give 750 D and the carried balance is now -750 euro. The sum is zero, which is
    // shown as an empty box and as a closed account.
    EXPECT_EQ(c(*f, 4, "TE3")->text(), QString());
    EXPECT_EQ(c<label_base>(*f, 4, "L4")->text(), QStringLiteral("Rapporto Chiuso"));
    cmd(*f, "Registra")->clic();
    EXPECT_DOUBLE_EQ(libro.leggi(QStringLiteral("SELECT sitdebprec FROM czelnor.anagcf WHERE codclifo = 4")).toDouble(), -750);
    // Index 1 of the currency box is saved as the id of its row, 2, and not as the index.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT valsitprec FROM czelnor.anagcf WHERE codclifo = 4")).toInt(), 2);
}

// The card shows the VAT number whole, its eleven digits inside the box.
TEST_F(PagineSoggetto, PartitaIvaInteraNellaScheda)
{
    soggetto(1, 8, QStringLiteral("Studio Bianchi S.r.l."), QStringLiteral("01234567890"), QStringLiteral("G"));
    auto f = apri(1, 8);
    ASSERT_EQ(pagina(*f), 2);
    schermata(*f, "scheda");
    textedit_base *piva = c(*f, 2, "TE10");
    EXPECT_EQ(piva->text(), QStringLiteral("01234567890"));
    // text() returns all the digits even when the box cuts them off on screen, so the drawn width
    // is compared with the room left after the margins and 8 more pixels.
    const QMargins m = piva->textMargins();
    EXPECT_GE(piva->width() - m.left() - m.right() - 8, piva->fontMetrics().horizontalAdvance(piva->text()));
}

TEST_F(PagineSoggetto, EstrattoContoSenzaValutaDelRiporto)
{
    soggetto(2, 5, QStringLiteral("Cartoleria"));
    // A balance of 10 whose currency id, 0, is in no row of the table: it cannot be converted.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET sitdebprec = 10, valsitprec = 0")));
    auto f = apri(2, 5);
    cmd(*f, "LC4")->clic();
    // The answer is queued first because the message appears during the click, before click()
    // returns.
    avvisi.poi(QString(), QStringLiteral("Non risulta precisata la valuta del riporto."));
    c<QPushButton>(*f, 4, "C3")->click();
    EXPECT_EQ(c(*f, 4, "TE3")->text(), QString());
}

TEST_F(PagineSoggetto, ApriPartitarioSulSoggetto)
{
    QVariantList argomenti;
    // The opener registered for RICERCHE keeps its arguments and returns no window, so the test
    // sees what would be passed without opening the form.
    registraForm(QStringLiteral("RICERCHE"), [&argomenti](const QVariantList &a) -> finestra_base * {
        argomenti = a;
        return nullptr;
    });
    soggetto(1, 9, QStringLiteral("Cliente"));
    auto f = apri(1, 9);
    cmd(*f, "LC4")->clic();
    // Option 3 arrives as lnqualeric 3 and also turns llpartiteaperte on.
    scegli(c<optgroup_base>(*f, 4, "OG1"), 3);
    c<QPushButton>(*f, 4, "C1")->click();
    // ASSERT, since the next line reads the first element.
    ASSERT_EQ(argomenti.size(), 1);
    const ParametriRicerche p = argomenti[0].value<ParametriRicerche>();
    EXPECT_EQ(p.lnanag, 9);
    EXPECT_EQ(p.lnqualeric, 3);
    EXPECT_EQ(p.lnnatclifo, 1);
    EXPECT_EQ(p.lnfamiglia, 0);
    EXPECT_TRUE(p.llpartiteaperte);
}

TEST_F(PagineSoggetto, ScritturaRapidaDiUnaFatturaCliente)
{
    soggetto(1, 3, QStringLiteral("Cliente Uno"));
    // The last customer invoice of the year is number 11 of 10 March. The page takes from here the
    // number it proposes, 11 + 1 = 12, and the earliest date it accepts.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET natura = 1, ctfattven = 11, lastdfven = '2012-03-10'")));
    odatigen->puntaesercizio(2012);
    auto f = apri(1, 3);
    QList<ParametriApertura> aperte;
    // Collects the parameters instead of opening the entry. It also means that nothing is stored,
    // so the counters of the year do not move during the test.
    f->paginascrittura()->apripartita = [&aperte](const ParametriApertura &a) { aperte << a; };
    cmd(*f, "LC3")->clic();
    ASSERT_EQ(pagina(*f), 3);
    EXPECT_EQ(c(*f, 3, "TE12")->text(), QStringLiteral("12"));  // the next number proposed
    scegli(c<optgroup_base>(*f, 3, "OG1"), 2);
    c(*f, 3, "TE3")->setText(QStringLiteral("1220"));
    c(*f, 3, "TE1")->setText(QStringLiteral("B"));
    // A document dated before the last issued invoice is refused.
    c(*f, 3, "TE13")->setText(QStringLiteral("09-03-2012"));
    avvisi.poi(QString(), QStringLiteral("Data fattura anteriore alle registrazioni esistenti."));
    c<QPushButton>(*f, 3, "C1")->click();
    EXPECT_TRUE(aperte.isEmpty());
    c(*f, 3, "TE13")->setText(QStringLiteral("12-03-2012"));
    // The document's date is valid now, so only the order of the two dates can stop the entry.
    c(*f, 3, "TE7")->setText(QStringLiteral("01-01-2012"));
    // The registration date is the one typed: one before the document's date is refused.
    avvisi.poi(QString(), QStringLiteral("La data registrazione precede la data documento."));
    c<QPushButton>(*f, 3, "C1")->click();
    EXPECT_TRUE(aperte.isEmpty());
    // The refusal leaves the typed date in its box instead of correcting it.
    EXPECT_EQ(c(*f, 3, "TE7")->text(), QStringLiteral("01-01-2012"));
    c(*f, 3, "TE7")->setText(QStringLiteral("14-03-2012"));
    c<QPushButton>(*f, 3, "C1")->click();
    ASSERT_EQ(aperte.size(), 1);
    const ParametriApertura &a = aperte[0];
    EXPECT_TRUE(a.llmodal);
    EXPECT_EQ(a.lnaggiorna, 0);
    EXPECT_EQ(a.lnprov, 3);
    EXPECT_EQ(a.tipo, -2);                               // a customer's manual invoice
    EXPECT_EQ(a.datareg, QDate(2012, 3, 14));            // registered on the date typed
    EXPECT_DOUBLE_EQ(a.importo, 1220);
    // Number and suffix come from two boxes, TE12 and TE1, and travel in two separate fields.
    EXPECT_EQ(a.codocum, QStringLiteral("12"));           // "12_B"
    EXPECT_EQ(a.num2, QStringLiteral("B"));
    EXPECT_EQ(a.datadoc, QDate(2012, 3, 12));
    ASSERT_TRUE(a.anagrafica);
    EXPECT_EQ(a.anagrafica->denom, QStringLiteral("Cliente Uno"));
    EXPECT_EQ(a.valuta, 2);
    // After the entry the amount is reset and the last invoice of the year proposed again.
    EXPECT_EQ(c(*f, 3, "TE3")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(c(*f, 3, "TE13")->text(), QStringLiteral("10-03-2012"));
    // Still 12, because the replaced apripartita stored no invoice and the year's last number is
    // still 11.
    EXPECT_EQ(c(*f, 3, "TE12")->text(), QStringLiteral("12"));
    schermata(*f, "scrittura");
}

// An invoice from a type of the archive, typed as a user does: the document's number and date
// open for typing with the kind of the type, the dates typed are kept, and of the two dates the
// one not typed follows the one typed.
TEST_F(PagineSoggetto, ScritturaRapidaDaCausaleDellArchivioTieneLeDateDigitate)
{
    soggetto(1, 3, QStringLiteral("Cliente Uno"));
    // Type 60 belongs to the customers' invoices (FV), which is what makes the page treat it as an
    // invoice further down.
    causale(60, "Parcella", "FV", "401001", "A");
    struct Caso {
        const char *nome;
        const char *ultima;   // the year's last invoice date, "" none
        bool datafirst;       // the registration date typed before the type is chosen
        const char *dataregDigitata, *datadocDigitata;  // "" not typed
        QDate datareg, datadoc;
    };
    // Three orders of typing. In the first only the registration date is typed, and the document
    // moves from the proposed 10 March to 20 March with it. In the second the year has no invoice,
    // and 5 April typed as the document's date sets the registration too. In the third both are
    // typed and both stay, 22 and 21 March.
    const Caso casi[] = {
        {"data registrazione digitata, poi la causale", "2012-03-10", true, "20-03-2012", "", QDate(2012, 3, 20),
         QDate(2012, 3, 20)},
        {"causale, poi la data del documento", "", false, "", "05-04-2012", QDate(2012, 4, 5), QDate(2012, 4, 5)},
        {"entrambe digitate", "2012-03-10", false, "22-03-2012", "21-03-2012", QDate(2012, 3, 22), QDate(2012, 3, 21)},
    };
    for (const Caso &k : casi) {
        // Adds the case's name to each failure inside the loop.
        SCOPED_TRACE(k.nome);
        // An empty string stands for no invoice yet and is bound as a null date, so the column
        // becomes NULL instead of holding an unreadable date.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET natura = 1, ctfattven = 11, lastdfven = ?"),
                                 {*k.ultima ? QVariant(QDate::fromString(QString::fromLatin1(k.ultima), Qt::ISODate))
                                            : QVariant(QMetaType(QMetaType::QDate))}));
        odatigen->puntaesercizio(2012);
        auto f = apri(1, 3);
        QList<ParametriApertura> aperte;
        PaginaScrittura *p = f->paginascrittura();
        p->apripartita = [&aperte](const ParametriApertura &a) { aperte << a; };
        // Takes the place of the picker of types, which option 2 of OG2 calls, and answers type
        // 60.
        p->sceglicausale = [](int, int) { return 60; };
        cmd(*f, "LC3")->clic();
        ASSERT_EQ(pagina(*f), 3);
        // digita types into the box instead of calling setText, because the page has to tell a
        // date typed by the user from one it proposed itself.
        if (k.datafirst)
            digita(c(*f, 3, "TE7"), QString::fromLatin1(k.dataregDigitata));
        scegli(c<optgroup_base>(*f, 3, "OG2"), 2);
        // Choosing a type from the archive also moves the kind of entry to invoice, the option
        // that keeps the document's number and date open.
        EXPECT_EQ(c<optgroup_base>(*f, 3, "OG1")->valore(), 2);
        for (const char *n : {"TE12", "TE13"})
            EXPECT_TRUE(c(*f, 3, n)->isEnabled()) << n;
        EXPECT_EQ(c(*f, 3, "TE12")->text(), QStringLiteral("12"));
        // Only the third case gets here with a registration date still to type, after the type has
        // been chosen.
        if (!k.datafirst && *k.dataregDigitata)
            digita(c(*f, 3, "TE7"), QString::fromLatin1(k.dataregDigitata));
        // With no earlier invoice there is no date to propose, so the box is blank until one is
        // typed.
        if (!*k.ultima && !*k.datadocDigitata) {
            EXPECT_EQ(c(*f, 3, "TE13")->text(), QString());
        }
        // Has to run before the document's date is typed below, because the refusal depends on
        // that date being absent.
        if (!*k.ultima) {
            // No document date yet: the message says what is missing.
            c(*f, 3, "TE3")->setText(QStringLiteral("100"));
            avvisi.poi(QString(), QStringLiteral("Dati del documento insufficienti"));
            c<QPushButton>(*f, 3, "C1")->click();
            EXPECT_TRUE(aperte.isEmpty());
        }
        if (*k.datadocDigitata)
            digita(c(*f, 3, "TE13"), QString::fromLatin1(k.datadocDigitata));
        c(*f, 3, "TE3")->setText(QStringLiteral("100"));
        if (k.datafirst)
            schermata(*f, "scrittura_causale");
        c<QPushButton>(*f, 3, "C1")->click();
        ASSERT_EQ(aperte.size(), 1);
        EXPECT_EQ(aperte[0].tipo, 60);
        EXPECT_EQ(aperte[0].datareg, k.datareg);
        EXPECT_EQ(aperte[0].datadoc, k.datadoc);
        EXPECT_EQ(aperte[0].codocum, QStringLiteral("12"));
        // None left means that each queued message really appeared; one that did not would stay in
        // the queue unnoticed.
        EXPECT_EQ(avvisi.rimasti(), 0);
        f->chiudisubito();
    }
}

TEST_F(PagineSoggetto, ScritturaRapidaDiUnFornitoreEControlli)
{
    soggetto(2, 6, QStringLiteral("Fornitore"));
    auto f = apri(2, 6);
    QList<ParametriApertura> aperte;
    f->paginascrittura()->apripartita = [&aperte](const ParametriApertura &a) { aperte << a; };
    // A negative rate is the answer of a cancelled rate dialog.
    f->paginascrittura()->cambio = [](double, const QString &) { return -1.0; };
    cmd(*f, "LC3")->clic();
    ASSERT_EQ(pagina(*f), 3);
    // "Movimento" disables the document's number and date, "Fattura" enables them again.
    scegli(c<optgroup_base>(*f, 3, "OG1"), 1);
    // A plain movement has no document, so its number and date cannot be typed.
    EXPECT_FALSE(c(*f, 3, "TE12")->isEnabled());
    scegli(c<optgroup_base>(*f, 3, "OG1"), 2);
    EXPECT_TRUE(c(*f, 3, "TE12")->isEnabled());
    EXPECT_TRUE(c(*f, 3, "TE13")->isEnabled());
    c(*f, 3, "TE7")->setText(QStringLiteral("15-05-2012"));
    // One day after the registration. From here each step mends the previous fault and brings in
    // the next, date order, then amount, then year, so that each message has a single cause.
    c(*f, 3, "TE13")->setText(QStringLiteral("16-05-2012"));
    c(*f, 3, "TE3")->setText(QStringLiteral("100"));
    avvisi.poi(QString(), QStringLiteral("La data registrazione precede la data documento."));
    c<QPushButton>(*f, 3, "C1")->click();
    c(*f, 3, "TE13")->setText(QStringLiteral("10-05-2012"));
    c(*f, 3, "TE3")->setText(QStringLiteral("0"));
    avvisi.poi(QString(), QStringLiteral("Manca l'importo."));
    c<QPushButton>(*f, 3, "C1")->click();
    c(*f, 3, "TE3")->setText(QStringLiteral("100"));
    // Both dates move to 2011 together: their order stays right and only the year can be refused.
    c(*f, 3, "TE7")->setText(QStringLiteral("15-05-2011"));
    c(*f, 3, "TE13")->setText(QStringLiteral("10-05-2011"));
    avvisi.poi(QString(), QStringLiteral("Data esterna all'esercizio corrente."));
    c<QPushButton>(*f, 3, "C1")->click();
    c(*f, 3, "TE7")->setText(QStringLiteral("15-05-2012"));
    c(*f, 3, "TE13")->setText(QStringLiteral("10-05-2012"));
    // A third currency whose rate is cancelled records nothing and keeps the page.
    c<combo_base>(*f, 3, "CB1")->setCurrentIndex(2);
    c<QPushButton>(*f, 3, "C1")->click();
    EXPECT_TRUE(aperte.isEmpty());
    EXPECT_EQ(c(*f, 3, "TE7")->text(), QStringLiteral("15-05-2012"));
    f->paginascrittura()->cambio = [](double, const QString &) { return 0.9; };
    // For a supplier the number is that of the supplier's own document and may contain letters.
    c(*f, 3, "TE12")->setText(QStringLiteral("A-77"));
    c<QPushButton>(*f, 3, "C1")->click();
    ASSERT_EQ(aperte.size(), 1);
    // The built-in invoice type of a supplier, where a customer's is -2.
    EXPECT_EQ(aperte[0].tipo, -12);
    EXPECT_EQ(aperte[0].datareg, QDate(2012, 5, 15));
    EXPECT_EQ(aperte[0].codocum, QStringLiteral("A-77"));
    EXPECT_EQ(aperte[0].valuta, 3);
    EXPECT_DOUBLE_EQ(aperte[0].cambio, 0.9);
}

// The accounts of the quick entry: the pickers and the settlement box show the account's
// description, a missing account is reported, and the entry never drops one in silence. The
// habitual type shows its own description; a supplier sees no numbering.
TEST_F(PagineSoggetto, ScritturaRapidaContiECausaleAbituale)
{
    soggetto(2, 6, QStringLiteral("Fornitore"));
    causale(50, "Acquisto cancelleria", "FA", "301001", "D");
    // The habitual account 9, 99, 999 reads 999999 and is missing from the chart of accounts. The
    // stored causalestd differs from the description of type 50 on purpose: the label must show
    // the type's own.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET numcaustd = 50, causalestd = 'Sostitutiva', "
                                            "gruppostd = 9, contostd = 99, sottostd = 999 WHERE codclifo = 6")));
    const QString descr = GetSoloDescrconto(QStringLiteral("301001"));
    // With an empty description the comparisons below would also pass on blank labels.
    ASSERT_FALSE(descr.isEmpty());
    auto f = apri(2, 6);
    QList<ParametriApertura> aperte;
    PaginaScrittura *p = f->paginascrittura();
    p->apripartita = [&aperte](const ParametriApertura &a) { aperte << a; };
    p->sceglieconto = [] { return QStringLiteral("301001"); };
    cmd(*f, "LC3")->clic();
    ASSERT_EQ(pagina(*f), 3);
    EXPECT_EQ(c<label_base>(*f, 3, "L_descrcausale")->text(), QStringLiteral("Acquisto cancelleria"));
    // isHidden() reads the control's own flag, so the result does not depend on whether the form
    // is on screen.
    for (const char *n : {"OG3", "lbl_OG3", "lbl_TE1", "TE1"})
        EXPECT_TRUE(c<QWidget>(*f, 3, n)->isHidden()) << n;
    // The settlement picker.
    c<QPushButton>(*f, 3, "BL1")->click();
    // The picked account is divided among the three boxes; joined again they must give 301001.
    EXPECT_EQ(c(*f, 3, "TE4")->text() + c(*f, 3, "TE5")->text() + c(*f, 3, "TE6")->text(), QStringLiteral("301001"));
    EXPECT_EQ(c<label_base>(*f, 3, "L_contosaldo")->text(), descr);
    // Leaving the third box on a missing account reports it and shows no description.
    c(*f, 3, "TE4")->setText(QStringLiteral("9"));
    c(*f, 3, "TE5")->setText(QStringLiteral("88"));
    avvisi.poi(QString(), QStringLiteral("Il conto: 988001, è inesistente"));
    // The account is checked when the last box is left, so this is the signal that starts the
    // check.
    emit c(*f, 3, "TE6")->editingFinished();
    EXPECT_EQ(c<label_base>(*f, 3, "L_contosaldo")->text(), QString());
    // The entry on the habitual type: both accounts missing, each reported, neither passed on.
    c<check_base>(*f, 3, "CK3")->setChecked(true);
    c(*f, 3, "TE7")->setText(QStringLiteral("15-05-2012"));
    c(*f, 3, "TE13")->setText(QStringLiteral("10-05-2012"));
    c(*f, 3, "TE12")->setText(QStringLiteral("A-1"));
    c(*f, 3, "TE3")->setText(QStringLiteral("100"));
    // Queued in the order in which the messages come: the habitual account first, then the
    // settlement one.
    avvisi.poi(QString(), QStringLiteral("Il conto: 999999, è inesistente"));
    avvisi.poi(QString(), QStringLiteral("Il conto: 988001, è inesistente"));
    c<QPushButton>(*f, 3, "C1")->click();
    EXPECT_EQ(avvisi.rimasti(), 0);
    // A missing account does not stop the entry: it is opened once, marked as settled, with both
    // accounts empty.
    ASSERT_EQ(aperte.size(), 1);
    EXPECT_EQ(aperte[0].tipo, 50);
    EXPECT_TRUE(aperte[0].saldata);
    EXPECT_EQ(aperte[0].contosaldo, QString());
    EXPECT_EQ(aperte[0].contoabituale, QString());
    // The habitual-account picker.
    c<QPushButton>(*f, 3, "BL2")->click();
    EXPECT_EQ(c(*f, 3, "TE9")->text() + c(*f, 3, "TE10")->text() + c(*f, 3, "TE11")->text(), QStringLiteral("301001"));
    EXPECT_EQ(c<label_base>(*f, 3, "L_contoabituale")->text(), descr);
}

TEST_F(PagineSoggetto, ProcedureOpzionaliETrasferimento)
{
    soggetto(1, 10, QStringLiteral("Cedente"));
    soggetto(1, 20, QStringLiteral("Ricevente"));
    partita(1, QDate(2012, 1, 5), 1, 10, 2, QStringLiteral("D"), 100);
    partita(2, QDate(2012, 1, 6), 1, 10, 2, QStringLiteral("D"), 200);
    // Nothing set: the command is never shown.
    {
        // The inner block closes this form before the optional procedures are set up, so the next
        // form starts with them in place.
        auto f = apri(1);
        EXPECT_TRUE(cmd(*f, "LC7")->isHidden());
    }
    odatigen->partiva = QStringLiteral("01234567890");
    // The VAT number in the list is the one just given to odatigen, and both are set before the
    // form opens; the second value is the password that chiedipassword must return.
    ASSERT_TRUE(scriviprocedureopzionali({QStringLiteral("01234567890")}, QStringLiteral("chiave lunga")));
    auto f = apri(1);
    EXPECT_FALSE(cmd(*f, "LC7")->isHidden());
    f->chiedipassword = [] { return QStringLiteral("sbagliata"); };
    avvisi.poi(QString(), QStringLiteral("Codice errato."));
    cmd(*f, "LC7")->clic();
    // A wrong password leaves the list in front and swprocopt off, so the page stays out of reach.
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_FALSE(f->swprocopt);
    f->chiedipassword = [] { return QStringLiteral("chiave lunga"); };
    cmd(*f, "LC7")->clic();
    ASSERT_EQ(pagina(*f), 6);
    EXPECT_TRUE(f->swprocopt);
    EXPECT_EQ(c<label_base>(*f, 6, "L14")->text(), QStringLiteral("CLIENTI"));
    auto *conferma = c<QPushButton>(*f, 6, "C2");
    auto *trasferisci = c<QPushButton>(*f, 6, "C1");
    // Two locks in a row: C2 opens when both codes have a card, and C1 only after the question
    // raised by C2 is answered with S.
    EXPECT_FALSE(conferma->isEnabled());
    EXPECT_FALSE(trasferisci->isEnabled());
    // A code without a card: the message, and the label keeps its text.
    c(*f, 6, "TE1")->setText(QStringLiteral("99"));
    avvisi.poi(QString(), QStringLiteral("Codice anagrafico inesistente."));
    emit c(*f, 6, "TE1")->editingFinished();
    EXPECT_EQ(c<label_base>(*f, 6, "L6")->text(), QStringLiteral("Denominazione"));
    // TE1 is the receiver, 20, and TE2 the party that gives its entries away, 10.
    c(*f, 6, "TE1")->setText(QStringLiteral("20"));
    emit c(*f, 6, "TE1")->editingFinished();
    EXPECT_EQ(c<label_base>(*f, 6, "L6")->text(), QStringLiteral("Ricevente"));
    // One valid code is not enough to confirm.
    EXPECT_FALSE(conferma->isEnabled());
    c(*f, 6, "TE2")->setText(QStringLiteral("10"));
    emit c(*f, 6, "TE2")->editingFinished();
    EXPECT_TRUE(conferma->isEnabled());
    EXPECT_FALSE(trasferisci->isEnabled());
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Hai controllato l'esattezza dei dati immessi?"));
    conferma->click();
    EXPECT_TRUE(trasferisci->isEnabled());
    schermata(*f, "procedure");
    // The receiver changed afterwards to a code without a card: refused at the transfer.
    c(*f, 6, "TE1")->setText(QStringLiteral("98"));
    // Two messages for one click: the question is answered with S, and only then is the code
    // refused.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("SEI SICURO"));
    avvisi.poi(QString(), QStringLiteral("Codice anagrafico inesistente."));
    trasferisci->click();
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codcliforn = 10")).toInt(), 2);
    c(*f, 6, "TE1")->setText(QStringLiteral("20"));
    // The answer N leaves both entries with party 10.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("SEI SICURO"));
    trasferisci->click();
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codcliforn = 10")).toInt(), 2);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("SEI SICURO"));
    avvisi.poi(QString(), QStringLiteral("Sono state trasferite 2 partite."));
    trasferisci->click();
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codcliforn = 20")).toInt(), 2);
    // The same transfer again finds nothing, because both entries now belong to party 20.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("SEI SICURO"));
    avvisi.poi(QString(), QStringLiteral("Non risultano partite del soggetto cedente nel periodo."));
    trasferisci->click();
    // Back on the list the command stays offered for this opening.
    cmd(*f, "LC1")->clic();
    EXPECT_FALSE(cmd(*f, "LC7")->isHidden());
}

TEST_F(PagineSoggetto, DatiBancariSalvatiConLaScheda)
{
    soggetto(2, 8, QStringLiteral("Banca test"));
    auto f = apri(2, 8);
    c<QPushButton>(*f, 2, "C4")->click();
    ASSERT_EQ(pagina(*f), 7);
    c(*f, 7, "TE1")->setText(QStringLiteral("Banca di Roma"));
    c(*f, 7, "TE6")->setText(QStringLiteral("03002"));
    schermata(*f, "banca");
    // C1 only goes back to the card; the bank data are read from the archive after Registra has
    // saved the whole card.
    c<QPushButton>(*f, 7, "C1")->click();
    EXPECT_EQ(pagina(*f), 2);
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT banca FROM czelnor.anagcf WHERE codclifo = 8")).toString(),
              QStringLiteral("Banca di Roma"));
    // Compared as text, so the leading zero has to survive the saving.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT abi FROM czelnor.anagcf WHERE codclifo = 8")).toString(),
              QStringLiteral("03002"));
}

TEST_F(PagineSoggetto, StampaDellElencoEDellaScheda)
{
    soggetto(2, 1, QStringLiteral("Alfa Forniture"), QStringLiteral("00743110157"));
    soggetto(2, 2, QStringLiteral("Beta Servizi"));
    auto f = apri(2);
    c<QPushButton>(*f, 1, "C2")->click();
    // Set before the command, since the layout is chosen while the command runs.
    scelta.file = QStringLiteral("PRNANAG");
    cmd(*f, "Stampa")->clic();
    // swreport2 tells the two prints of this form apart, 2 for the list and 1 for the card.
    EXPECT_EQ(oreportenv->swreport, 2);
    EXPECT_EQ(oreportenv->swreport2, 2);
    // Only layouts of this family may be offered, whichever one is accepted.
    for (const QStringList &l : scelta.offerti)
        EXPECT_TRUE(QFileInfo(l.value(1)).baseName().startsWith(QLatin1String("PRNANAG"))) << qPrintable(l.value(1));
    QString t = testo();
    for (const char *atteso : {"Elenco fornitori", "Alfa Forniture", "Beta Servizi", "00743110157", "Soggetti elencati: 2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    copia(QStringLiteral("anagforn_elenco.pdf"));
    // The card prints its stored values, not an unsaved change.
    cmd(*f, "Aiuti")->clic();
    ASSERT_EQ(pagina(*f), 2);
    // Changes the box without saving, so that the screen and the archive differ when the card is
    // printed.
    c<editbox_base>(*f, 2, "TE2")->setPlainText(QStringLiteral("Nome non salvato"));
    // Without this the list's PDF, which also contains Alfa Forniture, could satisfy the checks on
    // the card.
    QFile::remove(presentatore.pdf);
    scelta.file = QStringLiteral("PRNANAG2");
    cmd(*f, "Stampa")->clic();
    EXPECT_EQ(oreportenv->swreport2, 1);
    t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("del fornitore"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Alfa Forniture"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Nome non salvato")));
    copia(QStringLiteral("anagforn_scheda.pdf"));
    // Giving up the layout prints nothing.
    QFile::remove(presentatore.pdf);
    // An empty name matches no layout, which is how the test gives up the choice.
    scelta.file.clear();
    cmd(*f, "Stampa")->clic();
    EXPECT_FALSE(QFile::exists(presentatore.pdf));
    // The card still holds the unsaved name, so a question raised while the form closes will find
    // an answer.
    avvisi.accettaTutto();
}

TEST_F(PagineSoggetto, ListeDiControlloStampateEdEsportate)
{
    CartelleDitta salva;
    // The exports go to a folder beside the company's one: from ditte/AZIENDA/ the path becomes
    // ditte/ESPORTAZIONI.
    pathbase = cartella.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
    SceltaFileScriptata file;
    // Four parties for two checks. Alfa's number has the right last digit: the other ten give 23,
    // and 7 completes the next ten. Beta ends in 8 instead, and Gamma and Delta share a number
    // that is too short. So three are wrong and two are duplicates.
    soggetto(2, 1, QStringLiteral("Alfa"), QStringLiteral("00743110157"), QStringLiteral("G"));
    soggetto(2, 2, QStringLiteral("Beta"), QStringLiteral("00743110158"), QStringLiteral("G"));
    soggetto(2, 3, QStringLiteral("Gamma"), QStringLiteral("12345"), QStringLiteral("D"));
    soggetto(2, 4, QStringLiteral("Delta"), QStringLiteral("12345"), QStringLiteral("D"));
    auto f = apri(2);
    cmd(*f, "LC9")->clic();
    ASSERT_EQ(pagina(*f), 5);
    EXPECT_EQ(c<label_base>(*f, 5, "L_archivio")->text(), QStringLiteral("Archivio in linea: FORNITORI"));
    // The movement filter is closed under option 1 and opens with option 4.
    EXPECT_FALSE(c<check_base>(*f, 5, "CK1")->isEnabled());
    schermata(*f, "controlli");
    // Option 1 without a type.
    avvisi.poi(QString(), QStringLiteral("Manca il tipo di riferimento."));
    cmd(*f, "Stampa")->clic();
    // Option 4: the wrong VAT numbers, marked.
    scegli(c<optgroup_base>(*f, 5, "OG1"), 4);
    EXPECT_TRUE(c<check_base>(*f, 5, "CK1")->isEnabled());
    scelta.file = QStringLiteral("PRNANAG");
    cmd(*f, "Stampa")->clic();
    // The title carries the count: Beta, Gamma and Delta.
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Soggetti con P.IVA errata: 3"));
    QString t = testo();
    for (const char *atteso : {"Soggetti con P.IVA errata: 3", "E: 00743110158", "E: 12345", "Gamma"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    // The party with a correct number must not be listed.
    EXPECT_FALSE(t.contains(QStringLiteral("Alfa")));
    copia(QStringLiteral("anagforn_controllo.pdf"));
    // Option 5: the duplicates, printed with the one layout of that name.
    scegli(c<optgroup_base>(*f, 5, "OG1"), 5);
    QFile::remove(presentatore.pdf);
    cmd(*f, "Stampa")->clic();
    EXPECT_EQ(scelta.offerti.size(), 1);
    t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("P.IVA duplicate: 2"))) << qPrintable(t);
    // Option 7 exported: nine columns, one row per party.
    scegli(c<optgroup_base>(*f, 5, "OG1"), 7);
    file.risposta = cartella.filePath(QStringLiteral("controllo.xlsx"));
    cmd(*f, "LC8")->clic();
    ASSERT_TRUE(QFile::exists(file.risposta));
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("/ditte/ESPORTAZIONI/Elenco fornitori "))) << qPrintable(file.proposto);
    const QString foglio = QString::fromUtf8(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    // One header row and the four parties, whatever their VAT numbers.
    EXPECT_EQ(foglio.count(QStringLiteral("<row ")), 1 + 4);
    // Cut at the end of the first row, so that only the header's cells are counted.
    const QString intestazione = foglio.left(foglio.indexOf(QStringLiteral("</row>")));
    EXPECT_EQ(intestazione.count(QStringLiteral("<c ")), 9);
    // The movement filter without a date.
    c<check_base>(*f, 5, "CK1")->setChecked(true);
    // The filter is on but has no date to compare with, so the print is refused.
    c(*f, 5, "TE1")->clear();
    avvisi.poi(QString(), QStringLiteral("Manca la data di riferimento."));
    cmd(*f, "Stampa")->clic();
}

TEST_F(PagineSoggetto, EsportazioneDellArchivioIntero)
{
    CartelleDitta salva;
    pathbase = cartella.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
    SceltaFileScriptata file;
    soggetto(1, 1, QStringLiteral("Primo"));
    soggetto(1, 2, QStringLiteral("Secondo"));
    soggetto(1, 3, QStringLiteral("Terzo"));
    auto f = apri(1);
    // Narrows the list to one party, which the export must then ignore.
    c(*f, 1, "TE1")->setText(QStringLiteral("Primo"));
    QTest::keyClick(c(*f, 1, "TE1"), Qt::Key_Return);
    // A search that finds one party may open its card; the export needs the list in front.
    if (pagina(*f) != 1)
        cmd(*f, "LC1")->clic();
    // Cancelled: nothing written, the folder made.
    cmd(*f, "LC8")->clic();
    EXPECT_TRUE(QDir(cartella.filePath(QStringLiteral("ditte/ESPORTAZIONI"))).exists());
    file.risposta = cartella.filePath(QStringLiteral("archivio.xlsx"));
    cmd(*f, "LC8")->clic();
    const QString foglio = QString::fromUtf8(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    // The whole archive of the nature, whatever the search.
    EXPECT_EQ(foglio.count(QStringLiteral("<row ")), 1 + 3);
    const QString intestazione = foglio.left(foglio.indexOf(QStringLiteral("</row>")));
    // The party code first, then the registry's twenty columns.
    EXPECT_EQ(intestazione.count(QStringLiteral("<c ")), 21);
    const auto celleFoglio = celle(foglio.toUtf8());
    // The header holds the name of the field, and the first row below it starts with party 1.
    EXPECT_EQ(celleFoglio.value(QStringLiteral("A1")).valore, QStringLiteral("codclifo"));
    EXPECT_EQ(celleFoglio.value(QStringLiteral("A2")).valore, QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo(file.proposto).fileName().startsWith(QStringLiteral("Anagrafica clienti "))) << qPrintable(file.proposto);
}

TEST_F(PagineSoggetto, CertificatoDelleRitenuteConLaNota)
{
    soggetto(2, 12, QStringLiteral("Avv. Neri"));
    // These fields make up the sender's block, checked line by line at the end of the test.
    odatigen->denom = QStringLiteral("Studio Legale Prova");
    odatigen->via = QStringLiteral("Via Roma 1");
    odatigen->cap = QStringLiteral("00100");
    odatigen->citta = QStringLiteral("Roma");
    odatigen->prov = QStringLiteral("RM");
    odatigen->partiva = QStringLiteral("01234567890");
    odatigen->codfisc = QStringLiteral("01234567890");
    auto f = apri(2);
    QDate da, a;
    int codice = 0;
    bool trovate = false;
    // Takes the place of the search for the certificate's data. It notes the dates and the party
    // it is asked for, and returns null until trovate is set, so one test covers both outcomes.
    f->paginaestratto()->certificato = [&](const QDate &d1, const QDate &d2, const QString &, int c)
        -> std::unique_ptr<Risultato> {
        da = d1;
        a = d2;
        codice = c;
        if (!trovate)
            return nullptr;
        // One row is enough for the page to consider the certificate found.
        auto r = std::make_unique<Risultato>(QStringLiteral("certificato"),
                                             QList<ColonnaRisultato>{{QStringLiteral("numreg"), TipoColonna::Intero}});
        r->impostaModificabile(true);
        r->aggiungi({1});
        return r;
    };
    int note = 0;
    // Counts how often the note is asked for and answers with a null string.
    f->paginaestratto()->chiedinota = [&note] {
        ++note;
        return QString();  // the note dialog cancelled
    };
    ASSERT_TRUE(f->aprianag(12, 2));
    // The start date set on the form is passed on to the search, while the end stays the last day
    // of the year.
    f->data_da = QDate(2012, 3, 1);
    cmd(*f, "LC4")->clic();
    ASSERT_EQ(pagina(*f), 4);
    auto *C4 = c<QPushButton>(*f, 4, "C4");
    ASSERT_TRUE(C4->isEnabled());
    // Nothing found: nothing printed, no note asked.
    c<check_base>(*f, 4, "CK1")->setChecked(true);
    C4->click();
    EXPECT_EQ(codice, 12);
    EXPECT_EQ(da, QDate(2012, 3, 1));
    EXPECT_EQ(a, QDate(2012, 12, 31));
    // The note is asked for only after data have been found, so an empty search does not disturb
    // the user.
    EXPECT_EQ(note, 0);
    // Found: the parameters of the certificate, the note cancelled and the box unticked.
    trovate = true;
    C4->click();
    EXPECT_EQ(note, 1);
    // Cancelling the note unticks the box and leaves campo1 empty, but the certificate goes on
    // without it.
    EXPECT_FALSE(c<check_base>(*f, 4, "CK1")->isChecked());
    EXPECT_EQ(oreportenv->campo1, QString());
    EXPECT_EQ(oreportenv->swreport, 7);
    EXPECT_EQ(oreportenv->swreport2, 9);
    EXPECT_EQ(oreportenv->esercizio, 2012);
    EXPECT_EQ(oreportenv->valutacur, 2);
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("01-01-2012 / 31-12-2012"));
    // Lines are separated by a carriage return alone, and those after the first are indented by
    // six spaces.
    EXPECT_EQ(oreportenv->inte, QStringLiteral("Studio Legale Prova\r      Via Roma 1\r      00100 Roma RM\r"
                                               "      P.IVA:  01234567890     C.F:  01234567890"));
    // Only the certificate's layouts are offered (none in this folder): nothing printed.
    EXPECT_FALSE(QFile::exists(presentatore.pdf));
    // A customer of a stand-alone kind has no certificate.
    soggetto(1, 13, QStringLiteral("Cliente"));
    cmd(*f, "LC1")->clic();
    ASSERT_TRUE(f->aprianag(13, 1));
    EXPECT_FALSE(c<QPushButton>(*f, 4, "C4")->isEnabled());
}

TEST(NotaCertificato, OkRispondeIlTestoAnnullaNiente)
{
    NOTACERTIF d;
    d.findChild<textedit_base *>(QStringLiteral("TE1"))->setText(QStringLiteral("Nota aggiunta"));
    // esegui() blocks in the dialog's own event loop, so the click is queued beforehand and is
    // delivered once that loop runs; a direct click would come before the dialog had started.
    QMetaObject::invokeMethod(&d, [&d] { d.findChild<QPushButton *>(QStringLiteral("OK"))->click(); }, Qt::QueuedConnection);
    EXPECT_EQ(d.esegui().toString(), QStringLiteral("Nota aggiunta"));
    NOTACERTIF e;
    e.findChild<textedit_base *>(QStringLiteral("TE1"))->setText(QStringLiteral("Nota"));
    QMetaObject::invokeMethod(&e, [&e] { e.findChild<QPushButton *>(QStringLiteral("Annulla"))->click(); },
                              Qt::QueuedConnection);
    // The text typed is dropped on cancel, so the caller cannot take it for a confirmed note.
    EXPECT_EQ(e.esegui().toString(), QString());
}

} // namespace
