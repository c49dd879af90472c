// The journal book and the cash registers: a journal of many entries printed through the fiscal
// print form, whose pages each carry balanced totals and whose progressive totals are the sum of
// its lines; the restart number; the three variants on a small company with figures worked out
// by hand; their pages compared with golden page models.
// After a deliberate change of the layouts: TAVRIN_AGGIORNA_DATI=1 build-test/src/test_fiscal_ui
// --gtest_filter='Giornale*', then read the change with git diff.
#include "fiscal/core/giornale.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/stampfis.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/tests/formfinte.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "fiscal/tests/righeflusso.h"
#include "testsupport/core/filedati.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/modellostampa.h"

#include <cmath>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QDate g(int m, int d) { return QDate(2012, m, d); }

RichiestaGiornale richiesta(VarianteGiornale variante, QDate da, QDate a, int ripartenza = 0)
{
    RichiestaGiornale r;
    r.variante = variante;
    r.anno = 2012;
    r.data_da = da;
    r.data_a = a;
    r.ripartenza = ripartenza;
    return r;
}

// "1.234,56" as a number.
double importo(const QString &t)
{
    QString s = t.trimmed();
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

// The two amounts that follow a label on a page, or nothing when the label is not there.
std::optional<std::pair<double, double>> dopo(const QStringList &testi, const QString &etichetta)
{
    const qsizetype k = testi.indexOf(etichetta);
    if (k < 0 || k + 2 >= testi.size())
        return std::nullopt;
    return std::pair{importo(testi.at(k + 1)), importo(testi.at(k + 2))};
}

// Every page carries forward balanced totals, each page takes over the previous one's, the
// first starts from `riporto` and the last ends on the progressive totals.
void pagineInPareggio(const ModelloPagine &m, double riporto, double progressivo)
{
    ASSERT_FALSE(m.pagine.isEmpty());
    double precedente = riporto;
    for (int p = 0; p < m.pagine.size(); ++p) {
        const QStringList testi = m.pagine.at(p).testi();
        const auto inizio = dopo(testi, QStringLiteral("Riporto:"));
        const auto fine = dopo(testi, QStringLiteral("A riportare:"));
        ASSERT_TRUE(inizio && fine) << "pagina " << p + 1;
        EXPECT_NEAR(inizio->first, precedente, 0.001) << "pagina " << p + 1;
        EXPECT_NEAR(inizio->first, inizio->second, 0.001) << "pagina " << p + 1;
        EXPECT_NEAR(fine->first, fine->second, 0.001) << "pagina " << p + 1;
        precedente = fine->first;
    }
    EXPECT_NEAR(precedente, progressivo, 0.001);
}

// The accounting carried over from earlier books on 1 January of the year, the journal's
// numbers from `riportocro`; the company data read again.
bool riportaNumeri(LibroProva &libro, int riportocro)
{
    if (!libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET riportocro = ?, datanewcon = ?"),
                      {riportocro, testoData(g(1, 1))}))
        return false;
    odatigen->caricadatigen();
    odatigen->puntaesercizio(2012);
    return true;
}

template <class T = textedit_base> T *c(QWidget &f, const char *nome)
{
    auto *w = f.findChild<T *>(QString::fromLatin1(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}

// The fiscal print form with the heading and the journal choice stood in by scripted dialogs.
class GiornaleForm {
public:
    GiornaleForm()
    {
        registraFormFiscal();
        registraFinte({"INTESREG", "PAG_DA", "CD_GIORNALE"});
        FormFinta::aperture().clear();
        FormFinta::risposte().clear();
        creaReportenv();
        scelta.riga = 1;
        scelta.dove = 2;
    }
    ~GiornaleForm()
    {
        chiudiFinte();
        rilasciaReportenv();
        registraFormFiscal();
    }
    // Prints the kind over the period with the restart number; `cdgiornale` answers the
    // journal choice.
    void stampa(int tipo, const QString &da, const QString &a, int ripartenza = 0, int cdgiornale = 0,
                bool definitiva = false)
    {
        if (cdgiornale)
            FormFinta::risposte()[QStringLiteral("CD_GIORNALE")] = cdgiornale;
        STAMPFIS f;
        ASSERT_TRUE(f.Init());
        c<optgroup_base>(f, "tipo")->opzione(tipo)->click();
        c<optgroup_base>(f, "modo")->opzione(definitiva ? 2 : 1)->click();
        c<check_base>(f, "intesta")->setChecked(false);
        c(f, "data_da")->setText(da);
        c(f, "data_a")->setText(a);
        c(f, "ripartenza")->setText(QString::number(ripartenza));
        f.stamp();
    }
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
};

// An accrual company of 2012 with 60 entries of two to five lines from 1 January to the end of
// April, one every two days, the journal's numbers carried over from 120.
class GiornaleMolte : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(riportaNumeri(libro, 120));
        int riga = 1;
        const char *costi[] = {"301001", "301002", "401001"};
        for (int k = 1; k <= 60; ++k) {
            TestataPartita t = libro.testata(k, g(1, 1).addDays((k - 1) * 2));
            t.causale = QStringLiteral("Movimento %1").arg(k);
            t.datasaldo = t.datareg;
            QList<LibroProva::RigaScritta> righe;
            double totale = 0;
            const int n = 1 + k % 4;
            for (int i = 0; i < n; ++i) {
                const double x = 10 + (k * 7 + i * 13) % 90 + 0.25 * (i + 1);
                totale += x;
                righe.append({costi[(k + i) % 3], "D", x});
            }
            righe.append({"101002", "A", totale});
            ASSERT_TRUE(libro.registra(t, righe, riga)) << k;
        }
    }
    // The debit and credit of the lines registered from 1 January to `a`.
    std::pair<double, double> somme(const QDate &da, const QDate &a)
    {
        return {libro.leggi(QStringLiteral("SELECT SUM(importo) FROM czelnor.partmovi WHERE dareavere = 'D' "
                                           "AND datareg >= ? AND datareg <= ?"),
                            {testoData(da), testoData(a)})
                    .toDouble(),
                libro.leggi(QStringLiteral("SELECT SUM(importo) FROM czelnor.partmovi WHERE dareavere = 'A' "
                                           "AND datareg >= ? AND datareg <= ?"),
                            {testoData(da), testoData(a)})
                    .toDouble()};
    }
    int partite(const QDate &da, const QDate &a)
    {
        return libro.leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo WHERE datareg >= ? AND datareg <= ?"),
                           {testoData(da), testoData(a)})
            .toInt();
    }
    LibroProva libro{3, 2012};
};

TEST_F(GiornaleMolte, ProgressiviSommaDelleRigheEPagineInPareggio)
{
    GiornaleForm f;
    f.stampa(3, QStringLiteral("01-02-2012"), QStringLiteral("31-03-2012"));
    // An accrual company asks no choice of register.
    EXPECT_TRUE(FormFinta::aperture().isEmpty());
    ASSERT_EQ(f.presentatore.anteprime, 1);
    EXPECT_EQ(f.scelta.vista.value(0).value(3), QStringLiteral("GIORNALE"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("LIBRO GIORNALE dal 01-02-2012 al 31-03-2012"));
    const auto [dareAnno, avereAnno] = somme(g(1, 1), g(3, 31));
    const auto [darePeriodo, averePeriodo] = somme(g(2, 1), g(3, 31));
    EXPECT_NEAR(oreportenv->totcosti, dareAnno, 0.001);
    EXPECT_NEAR(oreportenv->totricavi, avereAnno, 0.001);
    EXPECT_NEAR(oreportenv->totcosti, oreportenv->totricavi, 0.001);
    EXPECT_NEAR(oreportenv->totatti, darePeriodo, 0.001);
    EXPECT_NEAR(oreportenv->totpassi, averePeriodo, 0.001);
    EXPECT_NEAR(oreportenv->importo1, dareAnno - darePeriodo, 0.001);
    const ModelloPagine &m = f.presentatore.visto;
    EXPECT_GE(m.pagine.size(), 3);
    pagineInPareggio(m, dareAnno - darePeriodo, dareAnno);
    // The first entry printed continues the numbers of January after those carried over.
    const int gennaio = partite(g(1, 1), g(1, 31));
    EXPECT_TRUE(m.pagine.first().testi().contains(QString::number(120 + gennaio + 1)));
    EXPECT_FALSE(m.pagine.first().testi().contains(QString::number(120 + gennaio)));
    int entrate = 0;
    for (const PaginaStampata &p : m.pagine)
        entrate += int(p.bande.count(QStringLiteral("intestazione del gruppo partita")));
    EXPECT_EQ(entrate, partite(g(2, 1), g(3, 31)));
}

TEST_F(GiornaleMolte, LettoAGiorniStampaLeStessePagineDelLibroIntero)
{
    for (int ripartenza : {0, 130}) {
        const RichiestaGiornale r = richiesta(VarianteGiornale::Giornale, g(2, 1), g(12, 31), ripartenza);
        const LibroGiornale intero = calcolaGiornale(selezioneGiornale(*odbzelnor, r), r, impostazioniRegistro().value());
        reportenv env(cartellaShare() + QStringLiteral("/reports"));
        env.titoloreport = QStringLiteral("LIBRO GIORNALE");
        env.swreport = 3;
        env.esercizio = 2012;
        env.data_da = r.data_da;
        env.data_a = r.data_a;
        env.totatti = intero.darePeriodo;
        env.totpassi = intero.averePeriodo;
        env.totcosti = intero.dareProgressivo;
        env.totricavi = intero.avereProgressivo;
        env.importo1 = intero.dareRiporto;
        env.importo2 = intero.avereRiporto;
        const QString layout = env.trovaLayout(QStringLiteral("GIORNALE"));
        ModelloPagine atteso;
        ASSERT_TRUE(preparaReport(layout, env, intero.righe, atteso));
        // Runs of about two entries: many runs on every page.
        FlussoGiornale flusso(*odbzelnor, r, impostazioniRegistro().value(), 5);
        ASSERT_TRUE(flusso.leggi());
        LavoroReport lavoro;
        ASSERT_TRUE(preparaReport(layout, env, flusso, lavoro));
        ModelloPagine visto;
        QString errore;
        ASSERT_TRUE(lavoro.modello(visto, errore)) << qPrintable(errore);
        ASSERT_EQ(visto.pagine.size(), atteso.pagine.size()) << ripartenza;
        ASSERT_GE(atteso.pagine.size(), 3);
        for (int p = 0; p < atteso.pagine.size(); ++p) {
            EXPECT_EQ(visto.pagine[p].bande, atteso.pagine[p].bande) << ripartenza << " pagina " << p;
            EXPECT_EQ(visto.pagine[p].testi(), atteso.pagine[p].testi()) << ripartenza << " pagina " << p;
        }
    }
}

TEST_F(GiornaleMolte, NumeroDiRipartenza)
{
    GiornaleForm f;
    const int finoAMarzo = 120 + partite(g(1, 1), g(3, 31));
    // Beyond the last number of the period: refused, nothing printed.
    f.avvisi.poi(QStringLiteral("S"), QStringLiteral("supera l'ultimo numero del periodo (%1)").arg(finoAMarzo));
    f.stampa(3, QStringLiteral("01-03-2012"), QStringLiteral("31-03-2012"), finoAMarzo + 1);
    EXPECT_EQ(f.scelta.chiamate, 0);

    // From entry 130 (of January): every line of entries 130 onward, the period's totals only
    // of those in March.
    f.stampa(3, QStringLiteral("01-03-2012"), QStringLiteral("31-03-2012"), 130);
    ASSERT_EQ(f.presentatore.anteprime, 1);
    const ModelloPagine &m = f.presentatore.visto;
    EXPECT_TRUE(m.pagine.first().testi().contains(QStringLiteral("130")));
    EXPECT_FALSE(m.pagine.first().testi().contains(QStringLiteral("129")));
    const auto [darePeriodo, averePeriodo] = somme(g(3, 1), g(3, 31));
    EXPECT_NEAR(oreportenv->totatti, darePeriodo, 0.001);
    EXPECT_NEAR(oreportenv->totpassi, averePeriodo, 0.001);
    const auto [dareAnno, avereAnno] = somme(g(1, 1), g(3, 31));
    (void)avereAnno;
    int entrate = 0;
    for (const PaginaStampata &p : m.pagine)
        entrate += int(p.bande.count(QStringLiteral("intestazione del gruppo partita")));
    EXPECT_EQ(entrate, finoAMarzo - 130 + 1);
    pagineInPareggio(m, oreportenv->importo1, dareAnno);

    // The last number itself is taken.
    f.stampa(3, QStringLiteral("01-03-2012"), QStringLiteral("31-03-2012"), finoAMarzo);
    EXPECT_EQ(f.presentatore.anteprime, 2);
}

// A cash company of 2012 whose numbers are carried over from 7:
//  1 01-01 cash opening (APRECAS), bank 1,000.00 against suppliers, settled at registration
//  2 01-01 accrual opening (APRECOM), the same
//  3 10-03 stationery 100.00 paid in cash, settled at registration
//  4 05-03 fee invoice of 122.00 (100.00 + VAT), not settled
//  5 20-05 its collection (a payment entry): bank against the customer
//  6 03-05 cash paid into the bank, 50.00 (balance-sheet accounts only), settled
//  7 15-05 fee invoice of 244.00 collected at registration
//  8 31-12 cash closing CHIUCAS3, 10.00
//  9 31-12 cash closing CHIUCAS1, fees 200.00 closed against suppliers
class GiornaleCassa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(riportaNumeri(libro, 7));
        int riga = 1;
        auto scrivi = [&](int numreg, QDate data, int settore, int codspesa, bool tipo, bool saldata, const char *codice,
                          const char *causale, const QList<LibroProva::RigaScritta> &righe) {
            TestataPartita t = libro.testata(numreg, data, settore, codspesa);
            t.tipo = tipo;
            t.pagcontest = saldata && !tipo;
            t.saldato = saldata;
            t.datasaldo = saldata ? data : QDate();
            t.codpartita = QString::fromLatin1(codice);
            t.diapertura = QByteArray(codice).startsWith("APRE") ? 1 : 0;
            t.causale = QString::fromLatin1(causale);
            t.codocum = codspesa > 1 ? QString::number(numreg) : QString();
            t.datadocum = codspesa > 1 ? data : QDate();
            t.importot = righe.first().importo;
            ASSERT_TRUE(libro.registra(t, righe, riga)) << numreg;
        };
        scrivi(1, g(1, 1), 1, 1, false, true, "APRECAS", "Apertura di cassa", {{"101002", "D", 1000}, {"201001", "A", 1000}});
        scrivi(2, g(1, 1), 1, 1, false, true, "APRECOM", "Apertura", {{"101002", "D", 1000}, {"201001", "A", 1000}});
        scrivi(3, g(3, 10), 1, 1, false, true, "", "Cancelleria", {{"301001", "D", 100}, {"101001", "A", 100}});
        scrivi(4, g(3, 5), 2, 2, false, false, "", "Parcella 4",
               {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}});
        scrivi(5, g(5, 20), 2, 2, true, true, "", "Incasso parcella 4", {{"101002", "D", 122}, {"102001", "A", 122}});
        scrivi(6, g(5, 3), 1, 1, false, true, "", "Versamento", {{"101002", "D", 50}, {"101001", "A", 50}});
        scrivi(7, g(5, 15), 2, 2, false, true, "", "Parcella 7",
               {{"101002", "D", 244}, {"401001", "A", 200, "22"}, {"201003", "A", 44, "22"}});
        scrivi(8, g(12, 31), 1, 1, false, true, "CHIUCAS3", "Chiusura 3", {{"201001", "D", 10}, {"101001", "A", 10}});
        scrivi(9, g(12, 31), 1, 1, false, true, "CHIUCAS1", "Chiusura 1", {{"401001", "D", 200}, {"201001", "A", 200}});
    }
    LibroProva libro{2, 2012};
};

TEST_F(GiornaleCassa, VariantiComeACalcoloAMano)
{
    using V = VarianteGiornale;
    const struct {
        V variante;
        QDate da, a;
        QList<int> partite;  // the entries printed, in order
        QList<int> numeri;   // their register numbers
        double darePeriodo, dareProgressivo;
        int ultimo;
    } casi[] = {
        // The journal book leaves out the cash opening and closings, keeps the accrual opening.
        {V::Giornale, g(1, 1), g(12, 31), {2, 4, 3, 6, 7, 5}, {8, 9, 10, 11, 12, 13}, 1638, 1638, 13},
        {V::Giornale, g(3, 1), g(4, 30), {4, 3}, {9, 10}, 222, 1222, 10},
        // The cash register: the March invoice is not there in March, its collection is in May.
        {V::Cronologico, g(3, 1), g(3, 31), {3}, {9}, 100, 1100, 9},
        {V::Cronologico, g(5, 1), g(5, 31), {6, 7, 5}, {10, 11, 12}, 416, 1516, 12},
        {V::Cronologico, g(1, 1), g(12, 31), {1, 3, 6, 7, 5, 9}, {8, 9, 10, 11, 12, 13}, 1716, 1716, 13},
        // Receipts and payments: revenue and cost entries and the opening, numbered from 1.
        {V::IncassiPagamenti, g(1, 1), g(12, 31), {1, 3, 7, 9}, {1, 2, 3, 4}, 1544, 1544, 4},
        {V::IncassiPagamenti, g(5, 1), g(5, 31), {7}, {3}, 244, 1344, 3},
    };
    for (const auto &k : casi) {
        const RichiestaGiornale r = richiesta(k.variante, k.da, k.a);
        const LibroGiornale l = calcolaGiornale(selezioneGiornale(*odbzelnor, r), r, impostazioniRegistro().value());
        const QString caso = QStringLiteral("variante %1 dal %2").arg(int(k.variante)).arg(formatoData(k.da));
        QList<int> partite, numeri;
        for (int i = 0; i < l.righe.righe(); ++i)
            if (l.righe.logico(i, l.righe.indiceColonna(QStringLiteral("prima")))) {
                partite << int(l.righe.valore(i, QStringLiteral("numreg")).toInt());
                numeri << int(l.righe.valore(i, QStringLiteral("protocollo")).toInt());
            }
        EXPECT_EQ(partite, k.partite) << qPrintable(caso);
        EXPECT_EQ(numeri, k.numeri) << qPrintable(caso);
        EXPECT_DOUBLE_EQ(l.darePeriodo, k.darePeriodo) << qPrintable(caso);
        EXPECT_DOUBLE_EQ(l.averePeriodo, k.darePeriodo) << qPrintable(caso);
        EXPECT_DOUBLE_EQ(l.dareProgressivo, k.dareProgressivo) << qPrintable(caso);
        EXPECT_DOUBLE_EQ(l.avereProgressivo, k.dareProgressivo) << qPrintable(caso);
        EXPECT_DOUBLE_EQ(l.dareRiporto, k.dareProgressivo - k.darePeriodo) << qPrintable(caso);
        EXPECT_EQ(l.ultimoNumero, k.ultimo) << qPrintable(caso);
    }
}

TEST_F(GiornaleCassa, LettoAGiorniDaLeRigheELeCifreDelLibroIntero)
{
    using V = VarianteGiornale;
    const struct {
        V variante;
        QDate da, a;
        int ripartenza;
    } casi[] = {
        {V::Giornale, g(1, 1), g(12, 31), 0},   {V::Giornale, g(3, 1), g(4, 30), 0},
        {V::Giornale, g(5, 1), g(12, 31), 10},  {V::Cronologico, g(5, 1), g(5, 31), 0},
        {V::Cronologico, g(1, 1), g(12, 31), 11}, {V::IncassiPagamenti, g(5, 1), g(5, 31), 0},
        {V::IncassiPagamenti, g(6, 1), g(6, 30), 0},
    };
    for (const auto &k : casi) {
        const RichiestaGiornale r = richiesta(k.variante, k.da, k.a, k.ripartenza);
        const LibroGiornale intero = calcolaGiornale(selezioneGiornale(*odbzelnor, r), r, impostazioniRegistro().value());
        // Each day a run of its own, and every day in one run.
        for (int blocco : {1, FlussoGiornale::BLOCCO}) {
            const QString caso = QStringLiteral("variante %1 dal %2 da %3, righe %4")
                                     .arg(int(k.variante)).arg(formatoData(k.da)).arg(k.ripartenza).arg(blocco);
            FlussoGiornale flusso(*odbzelnor, r, impostazioniRegistro().value(), blocco);
            ASSERT_TRUE(flusso.leggi()) << qPrintable(caso);
            const LibroGiornale &l = flusso.libro();
            EXPECT_EQ(l.darePeriodo, intero.darePeriodo) << qPrintable(caso);
            EXPECT_EQ(l.averePeriodo, intero.averePeriodo) << qPrintable(caso);
            EXPECT_EQ(l.dareProgressivo, intero.dareProgressivo) << qPrintable(caso);
            EXPECT_EQ(l.avereProgressivo, intero.avereProgressivo) << qPrintable(caso);
            EXPECT_EQ(l.dareRiporto, intero.dareRiporto) << qPrintable(caso);
            EXPECT_EQ(l.avereRiporto, intero.avereRiporto) << qPrintable(caso);
            EXPECT_EQ(l.ultimoNumero, intero.ultimoNumero) << qPrintable(caso);
            EXPECT_EQ(l.lineeEsaminate, intero.lineeEsaminate) << qPrintable(caso);
            EXPECT_EQ(l.ripartenza, intero.ripartenza) << qPrintable(caso);
            stesseRighe(flusso, intero.righe, caso);
        }
    }
}

TEST_F(GiornaleCassa, RigheCambiateDopoLaLetturaFermanoLaStampa)
{
    const RichiestaGiornale r = richiesta(VarianteGiornale::Giornale, g(1, 1), g(12, 31));
    FlussoGiornale flusso(*odbzelnor, r, impostazioniRegistro().value(), 1);
    ASSERT_TRUE(flusso.leggi());
    // A line of the May invoice deleted after the figures were read.
    ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.partmovi WHERE numreg_id = 7 AND contoalfa = '201003'")));
    QString errore;
    ASSERT_TRUE(flusso.riavvolgi(errore));
    std::unique_ptr<Risultato> b;
    bool letto = true;
    while (letto && (letto = flusso.prossimo(b, errore)) && b) {
    }
    EXPECT_FALSE(letto);
    EXPECT_TRUE(errore.contains(QStringLiteral("ripetere la stampa"))) << qPrintable(errore);
}

TEST_F(GiornaleCassa, PagamentoSenzaDataDiSaldoPrendeLaDataDiRegistrazione)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET datasaldo = '' WHERE numreg = 5")));
    RichiestaGiornale r;
    r.variante = VarianteGiornale::Cronologico;
    r.anno = 2012;
    r.data_da = g(5, 1);
    r.data_a = g(5, 31);
    const LibroGiornale l = calcolaGiornale(selezioneGiornale(*odbzelnor, r), r, impostazioniRegistro().value());
    // Entries 6, 7 and 5; the collection's two lines last.
    ASSERT_EQ(l.righe.righe(), 7);
    for (int i : {5, 6})
        EXPECT_EQ(l.righe.data(i, l.righe.indiceColonna(QStringLiteral("datasaldo"))), g(5, 20)) << i;
}

TEST_F(GiornaleCassa, PagineComeNeiFileDati)
{
    // Long descriptions wrap on the lines of their row, whole.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET causale = ? WHERE numreg IN (4, 7)"),
                             {QStringLiteral("Onorari per assistenza stragiudiziale - Immobiliare Fontana Srl")}));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET descr = ? WHERE id = '401001'"),
                             {QStringLiteral("Onorari per assistenza giudiziale e stragiudiziale")}));
    GiornaleForm f;
    // The cash chronological register of May.
    f.stampa(3, QStringLiteral("01-05-2012"), QStringLiteral("31-05-2012"), 0, 1);
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_EQ(FormFinta::aperture().first().nome, QStringLiteral("CD_GIORNALE"));
    ASSERT_EQ(f.presentatore.anteprime, 1);
    EXPECT_EQ(f.scelta.vista.value(0).value(3), QStringLiteral("CRONO"));
    EXPECT_EQ(oreportenv->titoloreport,
              QStringLiteral("REGISTRO Cronologico dei componenti di reddito e movimenti finanziari dal 01-05-2012 al "
                             "31-05-2012"));
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/cronologico_maggio.modello"),
                            descriviModello(f.presentatore.visto)));
    // The accrual journal book of March and April, chosen in the same cash company.
    f.stampa(3, QStringLiteral("01-03-2012"), QStringLiteral("30-04-2012"), 0, 2);
    ASSERT_EQ(f.presentatore.anteprime, 2);
    EXPECT_EQ(f.scelta.vista.value(0).value(3), QStringLiteral("GIORNALE"));
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/giornale_marzo_aprile.modello"),
                            descriviModello(f.presentatore.visto)));
    // The receipts and payments register of the year.
    f.stampa(7, QStringLiteral("01-01-2012"), QStringLiteral("31-12-2012"));
    ASSERT_EQ(f.presentatore.anteprime, 3);
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("REGISTRO  Incassi e Pagamenti dal 01-01-2012 al 31-12-2012"));
    EXPECT_DOUBLE_EQ(oreportenv->totricavi, 1544);
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/incassi_pagamenti_anno.modello"),
                            descriviModello(f.presentatore.visto)));
    pagineInPareggio(f.presentatore.visto, 0, 1544);
}

TEST_F(GiornaleCassa, IlCronologicoEIlGiornaleCondividonoLoStatoDelBollato)
{
    GiornaleForm f;
    f.avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_buonfinestampa")));
    f.stampa(3, QStringLiteral("01-01-2012"), QStringLiteral("31-03-2012"), 0, 1, true);
    ASSERT_EQ(f.presentatore.anteprime, 1);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bollocron FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
    // The journal book starting before the stored date asks, and "No" prints nothing.
    f.avvisi.poi(QStringLiteral("N"), QStringLiteral("Date incompatibili con bollato effettuato. Prosegui ugualmente?"));
    f.stampa(3, QStringLiteral("01-03-2012"), QStringLiteral("30-04-2012"), 0, 2, true);
    EXPECT_EQ(f.presentatore.anteprime, 1);
    // The receipts and payments register keeps its own date.
    f.avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_buonfinestampa")));
    f.stampa(7, QStringLiteral("01-01-2012"), QStringLiteral("31-05-2012"), 0, 0, true);
    EXPECT_EQ(f.presentatore.anteprime, 2);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bollomastr FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(5, 31));
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bollocron FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
}

TEST_F(GiornaleCassa, GiornaleSuPdf)
{
    GiornaleForm f;
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    f.presentatore.pdf = cartella.filePath(QStringLiteral("giornale.pdf"));
    f.scelta.dove = 1;
    f.stampa(3, QStringLiteral("01-01-2012"), QStringLiteral("31-12-2012"), 0, 2);
    ASSERT_EQ(f.presentatore.prompt, 1);
    const QString t = testoPdf(f.presentatore.pdf).join(QLatin1Char('\n'));
    for (const char *atteso : {"LIBRO GIORNALE dal 01-01-2012 al 31-12-2012", "Parcella 7", "Riporto:", "A riportare:",
                               "Totali progressivi dal 1° gennaio:", "1.638,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
}

TEST_F(GiornaleCassa, SceltaDelRegistroAnnullataNonChiedeAltro)
{
    GiornaleForm f;
    f.stampa(3, QString(), QString(), 0, 0);
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_EQ(f.scelta.chiamate, 0);
    EXPECT_TRUE(f.avvisi.visti().isEmpty());
}

} // namespace
