// The withholding prints: the lists of purchases and fees with withholding against a table of
// cases, the certificate and the annual summary of a lawyer's invoice against figures worked out
// by hand, a supplier without a name kept in the summary, and the kinds run from the service
// print form, printed and exported.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "library/core/certificati.h"
#include "prints/core/ritenute.h"
#include "prints/ui/formprints.h"
#include "prints/ui/stampsrv.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/foglioxlsx.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The lawyer's invoice, worked out by hand: fees 1,000.00; flat refund 15 % of the fees 150.00;
// welfare surcharge 4 % of fees and refund (1,150.00) 46.00; taxable 1,196.00; VAT 22 % 263.12;
// exempt advances 100.00; document total 1,559.12. The withholding, 20 % of fees and refund only,
// is 230.00; the office pays the lawyer 1,559.12 - 230.00 = 1,329.12.
constexpr double ONORARI = 1000.00, RIMBORSO = 150.00, CPA = 46.00, IVA = 263.12, ANTICIPAZIONI = 100.00;
constexpr double TOTALE = 1559.12, RITENUTA = 230.00, NETTO = 1329.12;
// The certificate: the fee subject to withholding 1,150.00, the tax withheld 230.00, the sums not
// subject 100.00, paid 1,329.12.
constexpr double COMPENSO = 1150.00;

class Ritenute : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        registraFormPrints();
        for (const auto &[id, descr, classe] : {std::tuple{"201004", "Erario c/ritenute da versare", "P"},
                                                std::tuple{"102002", "Erario c/ritenute subite", "A"},
                                                std::tuple{"301006", "Compensi a professionisti", "C"}})
            ASSERT_TRUE(libro.conto(QString::fromLatin1(id), QString::fromUtf8(descr), QString::fromLatin1(classe)));
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET riteffett = '201004', ritsubita = '102002', "
                                                "spimp = '103001', cnap = '401001', rimbforf = '401001'")));
        ASSERT_TRUE(libro.righeTotali(2012));
        // Suppliers 7 (the lawyer, in the annual summary with all his lines) and 8 (no name);
        // customers 7 and 9 (address-book id 44).
        ASSERT_TRUE(libro.esegui(QStringLiteral(
            "INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, id_pondra, denom, indir, ncivico, cap, citta, prov, "
            "codfisc, partiva, luogonasc, datanasc, ck770) VALUES (1, 2, 7, 0, 'Avv. Bianchi Marco', 'Via Larga', '9', "
            "'20122', 'Milano', 'MI', 'BNCMRC70A01F205X', '01234567890', 'Milano', '1970-01-01', 1)")));
        ASSERT_TRUE(libro.esegui(QStringLiteral(
            "INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, id_pondra, denom, indir, citta, prov, ck770) VALUES "
            "(2, 2, 8, 0, '', 'Via Po', 'Torino', 'TO', 0), (3, 1, 7, 0, 'Studio Alfa S.r.l.', '', 'Milano', 'MI', 0), "
            "(4, 1, 9, 44, 'Beta S.p.A.', '', 'Roma', 'RM', 0)")));
        odatigen->caricadatigen();

        // 1: the lawyer's invoice, paid at registration.
        documento(1, QDate(2012, 3, 10), SETTORE_ACQUISTI, 7, TOTALE, RITENUTA, IVA, true, false, 0,
                  {{"301006", "D", ONORARI, "22"}, {"301006", "D", RIMBORSO, "22"}, {"301006", "D", CPA, "22"},
                   {"102003", "D", IVA, "22"}, {"103001", "D", ANTICIPAZIONI, "15"}, {"201001", "A", NETTO},
                   {"201004", "A", RITENUTA}});
        // 2: an invoice of the supplier without a name, left open; 3: its payment with the
        // withholding.
        documento(2, QDate(2012, 5, 15), SETTORE_ACQUISTI, 8, 610, 100, 110, false, false, 0,
                  {{"301006", "D", 500, "22"}, {"102003", "D", 110, "22"}, {"201001", "A", 510}, {"201004", "A", 100}});
        documento(3, QDate(2012, 6, 20), SETTORE_ACQUISTI, 8, 510, 100, 0, false, true, 2,
                  {{"201001", "D", 610}, {"101002", "A", 510}, {"201004", "A", 100}});
        // 4: an invoice without withholding; 8: a sundry supplier's.
        documento(4, QDate(2012, 7, 1), SETTORE_ACQUISTI, 7, 100, 0, 0, false, false, 0,
                  {{"301001", "D", 100}, {"201001", "A", 100}}, false);
        documento(8, QDate(2012, 8, 1), SETTORE_ACQUISTI, -1, 800, 200, 0, true, false, 0,
                  {{"301006", "D", 1000}, {"101002", "A", 800}, {"201004", "A", 200}});
        // 5: a fee invoice to customer 7 and 6 its collection; 7: a fee of customer 9 booked
        // under another address-book entry (55).
        documento(5, QDate(2012, 2, 1), SETTORE_VENDITE, 7, 1220, 200, 220, false, false, 0,
                  {{"102001", "D", 1020}, {"102002", "D", 200}, {"401001", "A", 1000, "22"}, {"201003", "A", 220, "22"}});
        documento(6, QDate(2012, 3, 1), SETTORE_VENDITE, 7, 1020, 0, 0, false, true, 5,
                  {{"101002", "D", 1020}, {"102001", "A", 1020}});
        documento(7, QDate(2012, 4, 1), SETTORE_VENDITE, 9, 610, 100, 110, false, false, 0,
                  {{"102001", "D", 510}, {"102002", "D", 100}, {"401001", "A", 500, "22"}, {"201003", "A", 110, "22"}}, true,
                  55);
        pathbase = cartella.path() + QStringLiteral("/AZIENDE1/");
        creaReportenv();
        stampante.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        scelta.riga = 1;
    }
    void TearDown() override
    {
        rilasciaReportenv();
        pathbase.clear();
    }

    void documento(int numreg, const QDate &d, int settore, int parte, double importot, double ritirpef, double totiva,
                   bool pagcontest, bool pagamento, int madrerata, const QList<LibroProva::RigaScritta> &righe,
                   bool conritirpe = true, int pondra = 0)
    {
        TestataPartita t = libro.testata(numreg, d, settore, CODSPESA_FATTURA);
        t.codcliforn = parte;
        t.codocum = QString::number(numreg);
        t.datadocum = d;
        t.importot = importot;
        t.ritirpef = ritirpef;
        t.totiva = totiva;
        t.pagcontest = pagcontest;
        t.tipo = pagamento;
        t.madrerata = madrerata;
        t.conritirpe = conritirpe;
        t.pondra_id = pondra;
        t.protocollo = settore == SETTORE_ACQUISTI ? numreg : 0;
        t.causale = QStringLiteral("Documento %1").arg(numreg);
        if (pagcontest || pagamento) {
            t.datasaldo = d;
            t.saldato = true;
        }
        ASSERT_TRUE(libro.registra(t, righe, riga_)) << numreg;
    }

    // The entry numbers of the rows, in order, runs written "n×count".
    static QString sequenza(const Risultato &r)
    {
        QStringList pezzi;
        const int c = r.indiceColonna(QStringLiteral("numreg"));
        for (int i = 0; i < r.righe();) {
            int j = i;
            while (j < r.righe() && r.intero(j, c) == r.intero(i, c))
                ++j;
            pezzi << QStringLiteral("%1x%2").arg(r.intero(i, c)).arg(j - i);
            i = j;
        }
        return pezzi.join(QLatin1Char(' '));
    }

    template <class T = textedit_base> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    static void clic(QWidget &f, const char *nome) { c<butt_base>(f, nome)->click(); }
    static void tipo(QWidget &f, int n) { c<optgroup_base>(f, "tipo")->opzione(n)->click(); }
    QString stampato() const { return testoPdf(stampante.pdf).join(QStringLiteral("\n")); }
    // Leaves the PDF beside the screenshots, with a picture of its first page.
    void conserva(const char *nome)
    {
        if (cartellaSchermate().isEmpty())
            return;
        const QString pdf = cartellaSchermate() + QLatin1Char('/') + QString::fromLatin1(nome);
        QFile::remove(pdf);
        QFile::copy(stampante.pdf, pdf);
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("1"), pdf, pdf.chopped(4)});
    }

    LibroProva libro{2, 2012};
    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    SceltaScriptata scelta;
    PresentatoreScriptato stampante;
    SceltaFileScriptata file;
    int riga_ = 1;
};

TEST_F(Ritenute, ListeDegliAcquistiEDegliOnorari)
{
    const QDate da(2012, 1, 1), a(2012, 12, 31);
    struct Caso {
        const char *nome;
        ListaRitenute lista;
        bool percassa, perCodice;
        int qualecont;
        const char *righe;
    } casi[] = {
        // By name the supplier without one comes first; never the sundry supplier, never an
        // entry without withholding, one row per line.
        {"acquisti per competenza", ListaRitenute::Acquisti, false, false, 2, "2x4 1x7"},
        {"acquisti per codice", ListaRitenute::Acquisti, false, true, 2, "1x7 2x4"},
        // Settled at registration or payment entries, never an open invoice.
        {"acquisti per cassa", ListaRitenute::Acquisti, true, false, 2, "3x3 1x7"},
        {"onorari per competenza", ListaRitenute::Onorari, false, false, 2, "7x4 5x4"},
        {"onorari per cassa", ListaRitenute::Onorari, true, false, 2, "6x2"},
        // Linked to the law-office archives: the fee booked under another address-book entry
        // is left out, the one of none kept.
        {"onorari di un'azienda collegata", ListaRitenute::Onorari, false, false, 0, "5x4"},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        const auto r = righeRitenute({k.lista, da, a, k.percassa, k.perCodice, k.qualecont});
        ASSERT_TRUE(r);
        EXPECT_EQ(sequenza(*r), QString::fromLatin1(k.righe));
    }
    // The fields in their order, the header repeated on every line of its entry.
    const auto r = righeRitenute({ListaRitenute::Acquisti, da, a, false, true, 2});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->numeroColonne(), 35);
    EXPECT_EQ(r->nomeColonna(0), QStringLiteral("datareg"));
    EXPECT_EQ(r->nomeColonna(15), QStringLiteral("ritirpef"));
    EXPECT_EQ(r->nomeColonna(21), QStringLiteral("denom"));
    EXPECT_EQ(r->nomeColonna(34), QStringLiteral("prov"));
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(r->valore(i, QStringLiteral("importot")).toDouble(), TOTALE);
        EXPECT_EQ(r->valore(i, QStringLiteral("denom")).toString(), QStringLiteral("Avv. Bianchi Marco"));
    }
    EXPECT_EQ(r->valore(4, QStringLiteral("codiva")).toString().trimmed(), QStringLiteral("15"));
    EXPECT_EQ(r->valore(6, QStringLiteral("contoalfa")).toString(), QStringLiteral("201004"));
    EXPECT_EQ(titoloRitenute(ListaRitenute::Onorari, true, da, a),
              QStringLiteral("Onorari con ritenuta IRPEF - Per cassa - 01-01-2012 / 31-12-2012"));
    EXPECT_EQ(titoloRitenute(ListaRitenute::Acquisti, false, da, a),
              QStringLiteral("Acquisti con ritenuta IRPEF - Per competenza - 01-01-2012 / 31-12-2012"));
}

TEST_F(Ritenute, CertificatoERiepilogoDellaParcellaDiUnAvvocato)
{
    // The certificate: the lawyer's invoice is one entry, its amounts on its one row.
    auto certificati = printcertif(1, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(certificati);
    int trovate = 0;
    for (int i = 0; i < certificati->righe(); ++i) {
        if (certificati->valore(i, QStringLiteral("numreg")).toInt() != 1)
            continue;
        ++trovate;
        EXPECT_NEAR(certificati->valore(i, QStringLiteral("compnetta")).toDouble(), COMPENSO, 0.005);
        EXPECT_NEAR(certificati->valore(i, QStringLiteral("ritenuta")).toDouble(), RITENUTA, 0.005);
        EXPECT_NEAR(certificati->valore(i, QStringLiteral("nonimp")).toDouble(), ANTICIPAZIONI, 0.005);
        EXPECT_NEAR(certificati->valore(i, QStringLiteral("fatturato")).toDouble(), NETTO, 0.005);
    }
    EXPECT_EQ(trovate, 1);

    // The summary: one row per supplier, the one without a name kept (first by name), and the
    // grand totals of both.
    auto tutti = printcertif(2, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(tutti);
    const Riepilogo770 s = riepilogo770(*tutti);
    ASSERT_EQ(s.righe->righe(), 2);
    const Risultato &r = *s.righe;
    struct Atteso {
        const char *denom, *codfisc, *civico;
        double fatturato, compnetta, ritenuta, nonimp;
    } attesi[] = {
        // The payment of the supplier without a name: paid 510.00, withheld 100.00 on 500.00.
        {"", "", "", 510.00, 500.00, 100.00, 0.00},
        {"Avv. Bianchi Marco", "BNCMRC70A01F205X", "9", NETTO, COMPENSO, RITENUTA, ANTICIPAZIONI},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.valore(i, QStringLiteral("denom")).toString(), QString::fromLatin1(attesi[i].denom));
        EXPECT_EQ(r.valore(i, QStringLiteral("codfisc")).toString(), QString::fromLatin1(attesi[i].codfisc));
        EXPECT_EQ(r.valore(i, QStringLiteral("civico")).toString(), QString::fromLatin1(attesi[i].civico));
        EXPECT_DOUBLE_EQ(r.valore(i, QStringLiteral("fatturato")).toDouble(), attesi[i].fatturato);
        EXPECT_DOUBLE_EQ(r.valore(i, QStringLiteral("compnetta")).toDouble(), attesi[i].compnetta);
        EXPECT_DOUBLE_EQ(r.valore(i, QStringLiteral("ritenuta")).toDouble(), attesi[i].ritenuta);
        EXPECT_DOUBLE_EQ(r.valore(i, QStringLiteral("nonimp")).toDouble(), attesi[i].nonimp);
    }
    EXPECT_EQ(r.valore(1, QStringLiteral("datanasc")).toDate(), QDate(1970, 1, 1));
    EXPECT_DOUBLE_EQ(s.fatturato, NETTO + 510.00);
    EXPECT_DOUBLE_EQ(s.compnetta, COMPENSO + 500.00);
    EXPECT_DOUBLE_EQ(s.ritenuta, RITENUTA + 100.00);
    EXPECT_DOUBLE_EQ(s.nonimp, ANTICIPAZIONI);
}

TEST_F(Ritenute, SoggettiDiStessoNomeEDueCodiciDannoDueRighe)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET denom = 'Avv. Bianchi Marco' WHERE natclifo = 2")));
    auto tutti = printcertif(2, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(tutti);
    const Riepilogo770 s = riepilogo770(*tutti);
    ASSERT_EQ(s.righe->righe(), 2);
    EXPECT_DOUBLE_EQ(s.righe->valore(0, QStringLiteral("compnetta")).toDouble() +
                         s.righe->valore(1, QStringLiteral("compnetta")).toDouble(),
                     COMPENSO + 500.00);
}

TEST_F(Ritenute, DalFormDelleStampeDiServizio)
{
    // Long texts wrap in their rows, whole: the invoice's description, the payment's number.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET causale = ? WHERE numreg = 1"),
                             {QStringLiteral("Onorari per assistenza stragiudiziale - Immobiliare Fontana Srl")}));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET codocum = '4/2012' WHERE numreg = 3")));
    STAMPSRV f;
    ASSERT_TRUE(f.Init());
    f.show();
    // Kind 6 by name: printed with its title, the supplier without a name shown as such.
    tipo(f, STAMPSRV::ACQUISTIRITENUTA);
    EXPECT_TRUE(c<check_base>(f, "percassa")->isEnabled());
    EXPECT_TRUE(salvaSchermata(&f, fileSchermata(QStringLiteral("stampsrv_ritenute.png"))));
    clic(f, "Stampa");
    EXPECT_EQ(oreportenv->swreport, 3);
    ASSERT_EQ(scelta.vista.size(), 1);  // the withholding lists' own layouts only
    EXPECT_EQ(scelta.vista.first().first(), QStringLiteral("Documenti con ritenuta IRPEF"));
    EXPECT_EQ(oreportenv->contoirpef, QStringLiteral("201004"));
    EXPECT_EQ(oreportenv->campo1, QStringLiteral("102003"));
    QString t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Acquisti con ritenuta IRPEF - Per competenza - 01-01-2012 / 31-12-2012")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("(senza denominazione)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Avv. Bianchi Marco")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.559,12")));
    EXPECT_TRUE(t.contains(QStringLiteral("330,00")));  // the withholding of both suppliers
    EXPECT_TRUE(t.contains(QStringLiteral("Immobiliare Fontana Srl"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QChar(0x2026))) << qPrintable(t);
    conserva("ritenute_acquisti.pdf");
    // Its export: the 26 columns, one row per line.
    file.risposta = cartella.filePath(QStringLiteral("acquisti.xlsx"));
    clic(f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/TmpStampserv"))) << qPrintable(file.proposto);
    auto celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value(QStringLiteral("A1")).valore, QStringLiteral("datareg"));
    EXPECT_EQ(celle.value(QStringLiteral("Z1")).valore, QStringLiteral("ritprevi"));
    EXPECT_FALSE(celle.contains(QStringLiteral("AA1")));
    EXPECT_EQ(celle.value(QStringLiteral("Q6")).valore, QStringLiteral("Avv. Bianchi Marco"));
    EXPECT_FALSE(celle.contains(QStringLiteral("A13")));
    // Each entry's header amounts once, on its first line: a column adds up to the print.
    const auto somma = [&celle](const char *colonna) {
        double s = 0;
        for (int r = 2; r <= 12; ++r)
            s += celle.value(QString::fromLatin1(colonna) + QString::number(r)).valore.toDouble();
        return s;
    };
    EXPECT_DOUBLE_EQ(somma("K"), RITENUTA + 100); // ritirpef
    EXPECT_DOUBLE_EQ(somma("F"), TOTALE + 610);   // importot
    EXPECT_DOUBLE_EQ(somma("Y"), IVA + 110);      // totiva
    EXPECT_EQ(celle.value(QStringLiteral("K6")).valore, QStringLiteral("230"));
    EXPECT_EQ(celle.value(QStringLiteral("K7")).valore, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(somma("M"),
                     ONORARI + RIMBORSO + CPA + IVA + ANTICIPAZIONI + NETTO + RITENUTA + 500 + 110 + 510 + 100);

    // Kind 7 on the cash basis: the collection.
    tipo(f, STAMPSRV::ONORARIRITENUTA);
    c<check_base>(f, "percassa")->setChecked(true);
    clic(f, "Stampa");
    t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Onorari con ritenuta IRPEF - Per cassa - "))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Cliente 7 - Studio Alfa S.r.l.")));
    EXPECT_FALSE(t.contains(QStringLiteral("Beta S.p.A.")));
    // A start in the year before is accepted: only the end must lie in the year.
    c<check_base>(f, "percassa")->setChecked(false);
    c(f, "data_da")->setText(QStringLiteral("01-12-2011"));
    clic(f, "Stampa");
    EXPECT_EQ(oreportenv->swreport, 4);
    EXPECT_TRUE(stampato().contains(QStringLiteral("Onorari con ritenuta IRPEF - Per competenza - 01-12-2011 / 31-12-2012")));
    c(f, "data_da")->setText(QStringLiteral("01-01-2012"));
    c(f, "data_a")->setText(QStringLiteral("01-01-2013"));
    avvisi.poi(QString(), QStringLiteral("Periodo errato"));
    clic(f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
    c(f, "data_a")->setText(QStringLiteral("31-12-2012"));

    // Kind 8: the certificates, printed only.
    tipo(f, STAMPSRV::CERTIFICAZIONI);
    EXPECT_FALSE(c<butt_base>(f, "Esporta")->isVisible());
    clic(f, "Stampa");
    EXPECT_EQ(oreportenv->swreport, 5);
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("01-01-2012 / 31-12-2012"));
    EXPECT_EQ(oreportenv->contoclifo, QStringLiteral("201001"));
    t = stampato();
    for (const char *importo : {"1.150,00", "230,00", "100,00", "1.329,12"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(importo))) << importo << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("Pag. 4/2012 del"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QChar(0x2026))) << qPrintable(t);
    conserva("ritenute_certificati.pdf");

    // Kind 9: the summary with its totals, then its export.
    tipo(f, STAMPSRV::RIEPILOGO770);
    clic(f, "Stampa");
    EXPECT_DOUBLE_EQ(oreportenv->importo1, NETTO + 510.00);
    EXPECT_DOUBLE_EQ(oreportenv->importo2, COMPENSO + 500.00);
    EXPECT_DOUBLE_EQ(oreportenv->importo3, RITENUTA + 100.00);
    EXPECT_DOUBLE_EQ(oreportenv->sospesi, ANTICIPAZIONI);
    EXPECT_EQ(oreportenv->esercizio, 2012);
    t = stampato();
    EXPECT_TRUE(t.contains(QStringLiteral("Riepilogo annuale dei compensi e delle ritenute"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("(senza denominazione)")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.650,00")));
    conserva("ritenute_riepilogo.pdf");
    file.risposta = cartella.filePath(QStringLiteral("mod770.xlsx"));
    clic(f, "Esporta");
    EXPECT_TRUE(file.proposto.contains(QStringLiteral("ESPORTAZIONI/Mod770_"))) << qPrintable(file.proposto);
    celle = test::celle(test::leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(celle.value(QStringLiteral("A1")).valore, QStringLiteral("denom"));
    EXPECT_EQ(celle.value(QStringLiteral("K1")).valore, QStringLiteral("ritenuta"));
    EXPECT_EQ(celle.value(QStringLiteral("I2")).valore, QStringLiteral("500"));
    EXPECT_EQ(celle.value(QStringLiteral("A3")).valore, QStringLiteral("Avv. Bianchi Marco"));
    EXPECT_EQ(celle.value(QStringLiteral("I3")).valore, QStringLiteral("1150"));
    EXPECT_EQ(celle.value(QStringLiteral("J3")).valore, QStringLiteral("100"));
    EXPECT_EQ(celle.value(QStringLiteral("K3")).valore, QStringLiteral("230"));
    // A cancelled layout choice prints nothing.
    QFile::remove(stampante.pdf);
    scelta.riga = 0;
    clic(f, "Stampa");
    EXPECT_FALSE(QFile::exists(stampante.pdf));
    // A period with no entry: printcertif's message.
    scelta.riga = 1;
    c(f, "data_da")->setText(QStringLiteral("01-01-2011"));
    c(f, "data_a")->setText(QStringLiteral("31-12-2011"));
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    clic(f, "Stampa");
    EXPECT_EQ(avvisi.rimasti(), 0);
}

// The demo company on both engines: the correspondent lawyer's invoices and payments, the fees of
// the companies that withhold, and one summary row for the lawyer whose withholding is 20 % of
// his fees.
class RitenuteDemo : public ::testing::TestWithParam<Motore> {};

TEST_P(RitenuteDemo, ListeERiepilogo)
{
    AziendaDemoCorrente demo;
    ASSERT_TRUE(demo.apri(GetParam(), 2012));
    RisponditoreScriptato avvisi;  // any message fails the test
    const QDate da(2012, 1, 1), a(2012, 12, 31);
    for (const bool percassa : {false, true}) {
        SCOPED_TRACE(percassa);
        const auto acquisti = righeRitenute({ListaRitenute::Acquisti, da, a, percassa, false, 2});
        ASSERT_TRUE(acquisti);
        EXPECT_GT(acquisti->righe(), 6);
        for (int i = 0; i < acquisti->righe(); ++i)
            EXPECT_EQ(acquisti->valore(i, QStringLiteral("denom")).toString(), QStringLiteral("Neri Paolo"));
        const auto onorari = righeRitenute({ListaRitenute::Onorari, da, a, percassa, true, 2});
        ASSERT_TRUE(onorari);
        EXPECT_GT(onorari->righe(), percassa ? 0 : 60);
    }
    auto certificati = printcertif(2, da, a);
    ASSERT_TRUE(certificati);
    const Riepilogo770 s = riepilogo770(*certificati);
    ASSERT_EQ(s.righe->righe(), 1);
    EXPECT_EQ(s.righe->valore(0, QStringLiteral("denom")).toString(), QStringLiteral("Neri Paolo"));
    EXPECT_EQ(s.righe->valore(0, QStringLiteral("codfisc")).toString(), QStringLiteral("NREPLA70A01A794O"));
    EXPECT_GT(s.ritenuta, 0);
    EXPECT_NEAR(s.ritenuta, s.compnetta * 0.20, 0.005);

    // The purchases by cash are the lawyer's payments: each carries in its header the
    // withholding of its lines (its credits on the withholding account 201004), and the list's
    // withholding is the certificate's, 1,035.00.
    const auto cassa = righeRitenute({ListaRitenute::Acquisti, da, a, true, false, 2});
    ASSERT_TRUE(cassa);
    std::map<qint64, std::pair<double, double>> pagamenti;  // number: header's withholding, lines'
    for (int i = 0; i < cassa->righe(); ++i) {
        const RigaRisultato r(*cassa, i);
        if (!r.logico(QStringLiteral("tipo")))
            continue;
        auto &p = pagamenti[r.intero(QStringLiteral("numreg"))];
        p.first = r.numero(QStringLiteral("ritirpef"));
        if (r.testo(QStringLiteral("contoalfa")).trimmed() == QLatin1String("201004"))
            p.second += r.testo(QStringLiteral("dareavere")) == QLatin1String("A") ? r.numero(QStringLiteral("importo"))
                                                                                 : -r.numero(QStringLiteral("importo"));
    }
    ASSERT_FALSE(pagamenti.empty());
    double totale = 0;
    for (const auto &[numreg, p] : pagamenti) {
        EXPECT_GT(p.first, 0) << numreg;
        EXPECT_NEAR(p.first, p.second, 0.005) << numreg;
        totale += p.first;
    }
    EXPECT_NEAR(totale, s.ritenuta, 0.005);
    EXPECT_NEAR(totale, 1035.00, 0.005);
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motori, RitenuteDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) {
                             return parametro.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
