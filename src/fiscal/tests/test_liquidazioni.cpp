// The VAT settlements of the fixture year, month by month and by quarter, against the figures
// worked by hand from the documents listed in liquidazioniprova.h; the annual settlement as the
// sum of the periods; the figures of the annual VAT communication.
#include "fiscal/core/liquidazioni.h"
#include "fiscal/core/registriiva.h"
#include "fiscal/tests/liquidazioniprova.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Liquidazioni : public LiquidazioniProva {
protected:
    ParametriLiquidazione parametri(TipoLiquidazione tipo, QDate da, QDate a, bool trimestrale)
    {
        const ImpostazioniRegistro imp = impostazioniRegistro().value();
        ParametriLiquidazione p;
        p.tipo = tipo;
        p.data_da = da;
        p.data_a = a;
        p.trimestrale = trimestrale;
        p.minimoiva = 25.82;
        p.tassotrim = 0;  // the year's row holds none: 1.50 %
        p.ivaven = imp.ivaven;
        p.ivaacq = imp.ivaacq;
        p.optconto1 = imp.optconto1;
        return p;
    }
    Liquidazione calcola(ParametriLiquidazione p)
    {
        const ImpostazioniRegistro imp = impostazioniRegistro().value();
        if (p.tipo == TipoLiquidazione::Periodica) {
            const auto acconto = accontoDicembre(*odbzelnor, imp.ivaerario, p.data_da, p.data_a, p.trimestrale);
            EXPECT_TRUE(acconto);
            p.acconto = acconto.value_or(0);
        }
        const auto righe = selezioneLiquidazione(*odbzelnor, p.tipo, 2012, p.data_a);
        EXPECT_TRUE(righe);
        return calcolaLiquidazione(righe.value_or(QList<RigaLiquidazione>{}), p);
    }
    static QStringList righe(const Risultato &c)
    {
        QStringList l;
        for (int i = 0; i < c.righe(); ++i)
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(c.testo(i, 0))
                     .arg(c.numero(i, 1), 0, 'f', 2)
                     .arg(c.numero(i, 2), 0, 'f', 2)
                     .arg(c.numero(i, 3), 0, 'f', 2)
                     .arg(c.numero(i, 4), 0, 'f', 2);
        return l;
    }
};

struct Periodo {
    int da, a;             // months
    double riportoiva;     // the previous year's balance
    double tasso;          // tassotrim of the year (0: 1.50)
    double iva, riporto, interessi, acconto, dovuto;
};

// Monthly: January leaves 10.00, under the minimum: nothing is paid and it is carried; February's
// credit of 30.00 brings the carry-over to -20.00; March pays 398.00; July starts afresh; August's
// credit is carried into September and October; December shows the advance, with no interest.
const Periodo MESI[] = {
    {1, 1, 0, 0, 10, 0, 0, 0, 0},
    {1, 1, -50, 0, 10, -50, 0, 0, -40},      // a credit of the previous year is always carried
    {1, 1, 20, 0, 10, 20, 0, 0, 30},         // a debit under the minimum too
    {1, 1, 25.82, 0, 10, 0, 0, 0, 0},        // one at the minimum was paid
    {1, 1, 100, 0, 10, 0, 0, 0, 0},          // one above it too
    {2, 2, 0, 0, -30, 10, 0, 0, -20},
    {3, 3, 0, 0, 418, -20, 0, 0, 398},
    {4, 4, 0, 0, 0, 0, 0, 0, 0},
    {7, 7, 0, 0, 320, 0, 0, 0, 320},
    {8, 8, 0, 0, -290, 0, 0, 0, -290},
    {9, 9, 0, 0, -10, -290, 0, 0, -300},
    {10, 10, 0, 0, 440, -300, 0, 0, 140},
    {11, 11, 0, 0, 0, 0, 0, 0, 0},
    {12, 12, 0, 0, 176, 0, 0, 300, 176},
};

// Quarterly, with 1.50 % interest on a positive amount due less the advance: the first quarter;
// the third, whose 20.30 is under the minimum; the fourth, where the third's 20.00 is carried
// across the empty second quarter, and the advance lowers the interest's base.
const Periodo TRIMESTRI[] = {
    {1, 3, 0, 0, 398, 0, 5.97, 0, 403.97},
    {1, 3, 0, 2.0, 398, 0, 7.96, 0, 405.96},
    {4, 6, 0, 0, 0, 0, 0, 0, 0},
    {7, 9, 0, 0, 20, 0, 0.30, 0, 0},
    {10, 12, 0, 0, 616, 20, 5.04, 300, 641.04},
};

void verifica(const Liquidazione &l, const Periodo &c, const QString &dove)
{
    EXPECT_NEAR(l.ivaPeriodo, c.iva, 0.001) << dove.toStdString();
    EXPECT_NEAR(l.riporto, c.riporto, 0.001) << dove.toStdString();
    EXPECT_NEAR(l.interessi, c.interessi, 0.001) << dove.toStdString();
    EXPECT_NEAR(l.acconto, c.acconto, 0.001) << dove.toStdString();
    EXPECT_NEAR(l.dovuto, c.dovuto, 0.001) << dove.toStdString();
}

TEST_F(Liquidazioni, MeseDopoMese)
{
    for (const Periodo &c : MESI) {
        ParametriLiquidazione p = parametri(TipoLiquidazione::Periodica, g(c.da, 1), g(c.a, 1).addMonths(1).addDays(-1), false);
        p.riportoiva = c.riportoiva;
        p.tassotrim = c.tasso;
        verifica(calcola(p), c, QStringLiteral("mese %1, riporto %2").arg(c.da).arg(c.riportoiva));
    }
}

TEST_F(Liquidazioni, TrimestreDopoTrimestre)
{
    for (const Periodo &c : TRIMESTRI) {
        ParametriLiquidazione p = parametri(TipoLiquidazione::Periodica, g(c.da, 1), g(c.a, 1).addMonths(1).addDays(-1), true);
        p.tassotrim = c.tasso;
        verifica(calcola(p), c, QStringLiteral("trimestre %1, tasso %2").arg(c.da).arg(c.tasso));
    }
}

TEST_F(Liquidazioni, AnnualeUgualeAllaSommaDeiPeriodi)
{
    double mesi = 0, trimestri = 0;
    for (int m = 1; m <= 12; ++m)
        mesi += calcola(parametri(TipoLiquidazione::Periodica, g(m, 1), g(m, 1).addMonths(1).addDays(-1), false)).ivaPeriodo;
    for (int t = 0; t < 4; ++t)
        trimestri +=
            calcola(parametri(TipoLiquidazione::Periodica, g(t * 3 + 1, 1), g(t * 3 + 1, 1).addMonths(3).addDays(-1), true))
                .ivaPeriodo;
    ParametriLiquidazione p = parametri(TipoLiquidazione::Annuale, g(1, 1), g(12, 31), false);
    p.riportoiva = -500;  // the annual settlement carries nothing
    const Liquidazione anno = calcola(p);
    EXPECT_NEAR(anno.ivaPeriodo, 1034, 0.001);
    EXPECT_NEAR(mesi, 1034, 0.001);
    EXPECT_NEAR(trimestri, 1034, 0.001);
    EXPECT_NEAR(anno.riporto, 0, 0.001);
    EXPECT_NEAR(anno.acconto, 0, 0.001);
    EXPECT_NEAR(anno.dovuto, 1034, 0.001);
    EXPECT_NEAR(anno.ivaVendite, 1878, 0.001);  // 1,768 invoiced and 110 activated
    EXPECT_NEAR(anno.ivaDetraibile, 844, 0.001);
    EXPECT_NEAR(anno.ivaIndetraibile, 10, 0.001);
    EXPECT_NEAR(anno.imponibileVendite, 9250, 0.001);
    EXPECT_NEAR(anno.imponibileAcquisti, 4980, 0.001);
    // A quarterly firm's annual settlement is charged the interest on its amount due.
    const Liquidazione trimestrale = calcola(parametri(TipoLiquidazione::Annuale, g(1, 1), g(12, 31), true));
    EXPECT_NEAR(trimestrale.interessi, 15.51, 0.001);
    EXPECT_NEAR(trimestrale.dovuto, 1049.51, 0.001);
}

TEST_F(Liquidazioni, RigheDelProspetto)
{
    // October: the suspended invoice shows apart and adds nothing to the tax.
    const Liquidazione ottobre = calcola(parametri(TipoLiquidazione::Periodica, g(10, 1), g(10, 31), false));
    EXPECT_EQ(righe(ottobre.righe), (QStringList{"22: IVA 22|2000.00|440.00|0.00|0.00", "IVA Sospesa:|0.00|0.00|0.00|0.00",
                                                  "22: IVA 22|500.00|110.00|0.00|0.00"}));
    EXPECT_NEAR(ottobre.ivaVendite, 440, 0.001);
    // November: its collection activates the 110.00, the taxable it stands for beside it.
    const Liquidazione novembre = calcola(parametri(TipoLiquidazione::Periodica, g(11, 1), g(11, 30), false));
    EXPECT_EQ(righe(novembre.righe), (QStringList{"22: IVA 22|0.00|0.00|500.00|110.00",
                                                  "IVA Attivata:|0.00|0.00|0.00|0.00", "22: IVA 22|500.00|110.00|0.00|0.00"}));
    EXPECT_NEAR(novembre.ivaVendite, 110, 0.001);
    // September: the half non-deductible code.
    const Liquidazione settembre = calcola(parametri(TipoLiquidazione::Periodica, g(9, 1), g(9, 30), false));
    EXPECT_EQ(righe(settembre.righe), (QStringList{"50: IVA 20|0.00|0.00|100.00|20.00"}));
    EXPECT_NEAR(settembre.ivaIndetraibile, 10, 0.001);
    EXPECT_NEAR(settembre.ivaDetraibile, 10, 0.001);
    // January: the exempt and the excluded codes show their taxable.
    const Liquidazione gennaio = calcola(parametri(TipoLiquidazione::Periodica, g(1, 1), g(1, 31), false));
    EXPECT_EQ(righe(gennaio.righe), (QStringList{"10: IVA 10|1000.00|100.00|900.00|90.00", "E1: Esente art. 10|200.00|0.00|30.00|0.00",
                                                 "X1: escluso art. 15|50.00|0.00|0.00|0.00"}));
}

TEST_F(Liquidazioni, IvaAttivataConAliquotaZeroHaImponibileZero)
{
    // A collection that activates VAT under a code of rate 0: no division by the rate.
    int numreg = 100;
    Partita p;
    p.testata = libro.testata(++numreg, g(12, 20), SETTORE_VENDITE, CODSPESA_FATTURA);
    p.testata.tipo = true;
    p.testata.tipofatven = TIPOFATVEN_ATTIVAZIONE_IVA;
    p.righe << LibroProva::riga(QStringLiteral("201006"), QStringLiteral("D"), 5, QStringLiteral("E1"))
            << LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 5, QStringLiteral("E1"))
            << LibroProva::riga(QStringLiteral("101002"), QStringLiteral("D"), 5)
            << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 5);
    ASSERT_TRUE(libro.registra(p, 2000));
    const Liquidazione dicembre = calcola(parametri(TipoLiquidazione::Periodica, g(12, 1), g(12, 31), false));
    EXPECT_TRUE(righe(dicembre.righe).contains(QStringLiteral("E1: Esente art. 10|0.00|5.00|0.00|0.00")))
        << righe(dicembre.righe).join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(dicembre.ivaVendite, 225, 0.001);
}

TEST_F(Liquidazioni, CodiceParzialmenteIndetraibileScompostoRigaPerRiga)
{
    // Two purchase lines of 0.05 at "50" (20 %, half non-deductible) on the September day of the
    // other one: each is split on its own, 0.05 / 1.10 = 0.045 rounded to a taxable of 0.05 and a
    // tax of 0.01, so 0.10 and 0.02 (their sum split at once would give a taxable of 0.09). A
    // credit line of 0.05 takes one away; the debit and credit halves of the VAT line add nothing.
    Partita p;
    p.testata = libro.testata(300, g(9, 10), SETTORE_ACQUISTI, CODSPESA_FATTURA);
    p.testata.codocum = QStringLiteral("300");
    p.testata.datadocum = g(9, 10);
    p.testata.protocollo = 300;
    p.testata.denom = QStringLiteral("Fornitore");
    p.testata.causale = QStringLiteral("Documento 300");
    p.righe << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 0.05)
            << LibroProva::riga(QStringLiteral("301002"), QStringLiteral("D"), 0.05, QStringLiteral("50"))
            << LibroProva::riga(QStringLiteral("301002"), QStringLiteral("D"), 0.05, QStringLiteral("50"))
            << LibroProva::riga(QStringLiteral("301002"), QStringLiteral("A"), 0.05, QStringLiteral("50"))
            << LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 0.01, QStringLiteral("50"))
            << LibroProva::riga(QStringLiteral("102003"), QStringLiteral("A"), 0.01, QStringLiteral("50"));
    ASSERT_TRUE(libro.registra(p, 3000));
    const Liquidazione settembre = calcola(parametri(TipoLiquidazione::Periodica, g(9, 1), g(9, 30), false));
    EXPECT_EQ(righe(settembre.righe), (QStringList{"50: IVA 20|0.00|0.00|100.05|20.01"}))
        << righe(settembre.righe).join(QLatin1Char('\n')).toStdString();
}

TEST_F(Liquidazioni, DatiDellaComunicazioneAnnuale)
{
    const auto righe = selezioneLiquidazione(*odbzelnor, TipoLiquidazione::Comunicazione, 2012, g(12, 31));
    ASSERT_TRUE(righe);
    const DatiComunicazione d = calcolaComunicazione(*righe, parametri(TipoLiquidazione::Comunicazione, g(1, 1), g(12, 31), false));
    // The deferred-VAT invoice of October (500 + 110) counts when its collection of November
    // activates the tax: output VAT 1,768 of the other sales + 110, sales 9,250 + 500.
    EXPECT_NEAR(d.vp5, 1878, 0.001);
    EXPECT_NEAR(d.vp7_2, 844, 0.001);
    EXPECT_NEAR(d.vp7_1, 1034, 0.001);
    EXPECT_NEAR(d.vp8_2, 0, 0.001);
    EXPECT_NEAR(d.vp1_1, 9750, 0.001);
    // The VAT owed is the annual settlement's.
    const Liquidazione annuale = calcola(parametri(TipoLiquidazione::Annuale, g(1, 1), g(12, 31), false));
    EXPECT_NEAR(annuale.ivaPeriodo, d.vp7_1, 0.001);
    EXPECT_NEAR(d.vp2_1, 4980, 0.001);
    EXPECT_NEAR(d.vp1_2, 50, 0.001);   // nature VP1, a credit line
    EXPECT_NEAR(d.vp2_2, 30, 0.001);   // nature VP2, a debit line
    EXPECT_NEAR(d.vp9, 50, 0.001);     // "escluso art. 15" in lower case: non-taxable
    EXPECT_NEAR(d.vp10_1, 200, 0.001); // "Esente art. 10": exempt
    EXPECT_NEAR(d.vp10_2, 0, 0.001);
    EXPECT_NEAR(d.vp15, 30, 0.001);
    const Risultato c = cursoreComunicazione(d);
    EXPECT_EQ(c.righe(), 1);
    EXPECT_EQ(c.numeroColonne(), 17);
    EXPECT_EQ(c.nomeColonna(16), QStringLiteral("vp15"));
}

TEST(CodiciNonImponibili, RegolaDellaCodifica)
{
    const struct {
        const char *codice, *descr;
        bool non;
    } casi[] = {
        {"FC", "Qualsiasi", true},          {"15", "Art. 15", true},
        {"X1", "Escluso art. 15", true},    {"X2", "ESCLUSO", true},
        {"X3", "fuori campo iva", true},    {"E1", "Esente art. 10", false},
        {"N8", "Non imponibile art. 8", false},
    };
    for (const auto &c : casi)
        EXPECT_EQ(codiceNonImponibile(QString::fromLatin1(c.codice), QString::fromLatin1(c.descr)), c.non) << c.codice;
}

} // namespace
