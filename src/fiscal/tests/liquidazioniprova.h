#pragma once
// A company of the year 2012 (cash kind, euro) whose VAT documents give the settlements worked
// by hand in the tests. VAT by month (output less deductible input):
//   Jan  sales 1,000 at 10 % (100), 200 exempt "E1", 50 excluded "X1" (an intra-EU supply, nature
//        VP1); purchases 900 at 10 % (90), 30 exempt "E1" (nature VP2)          VAT   10
//   Feb  sales 500 at 10 % (50); purchases 800 at 10 % (80)                      VAT  -30
//   Mar  sales 3,000 at 22 % (660), credit note 100 at 22 % (22); purchases
//        1,000 at 22 % (220)                                                      VAT  418
//   Apr-Jun nothing
//   Jul  sales 1,600 at 20 % (320)                                               VAT  320
//   Aug  purchases 1,450 at 20 % (290)                                           VAT -290
//   Sep  purchases 110 at "50" (20 %, half non-deductible: taxable 100, tax 20,
//        10 deductible)                                                          VAT  -10
//   Oct  sales 2,000 at 22 % (440); sales 500 at 22 % with suspended VAT (110)   VAT  440
//   Nov  purchases 500 at 22 % (110); collection of the suspended invoice, which
//        activates its 110                                                        VAT    0
//   Dec  sales 1,000 at 22 % (220); purchases 200 at 22 % (44); the December
//        advance 300.00 paid on the VAT settlement account (nature VP15)         VAT  176
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "library/core/partita.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

namespace tavrin::test {

class LiquidazioniProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                                                "VALUES (5, '20', 'IVA 20%', 20, 0), (6, 'E1', 'Esente art. 10', 0, 0), "
                                                "(7, 'X1', 'escluso art. 15', 0, 0)")));
        const auto codici = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
        ASSERT_TRUE(codici);
        costruisciarraycodiva(*codici);
        ASSERT_TRUE(libro.conto(QStringLiteral("201002"), QStringLiteral("Erario c/IVA"), QStringLiteral("P")));
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET ivaerario = '201002'")));
        ASSERT_TRUE(libro.righeTotali(2012));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(2012);
        odatigen->denom = QStringLiteral("Studio Legale Rossi");
        odatigen->codfisc = QStringLiteral("RSSMRA80A01H501U");
        odatigen->partiva = QStringLiteral("01234567890");
        odatigen->codattivita = QStringLiteral("691010");

        int numreg = 0;
        auto r = [](const char *conto, const char *lato, double importo, const char *codiva = "",
                    const char *natura = "") {
            return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo,
                                    QString::fromLatin1(codiva), QString::fromLatin1(natura));
        };
        auto registra = [&](int settore, int codspesa, QDate data, const QList<RigaPartita> &righe, bool tipo = false,
                            int tipofatven = 0) {
            Partita p;
            p.testata = libro.testata(++numreg, data, settore, codspesa);
            p.testata.codocum = QString::number(numreg);
            p.testata.datadocum = data;
            p.testata.protocollo = settore == SETTORE_ACQUISTI ? numreg : 0;
            p.testata.denom = settore == SETTORE_VENDITE ? QStringLiteral("Cliente") : QStringLiteral("Fornitore");
            p.testata.causale = QStringLiteral("Documento %1").arg(numreg);
            p.testata.tipo = tipo;
            p.testata.tipofatven = tipofatven;
            p.righe = righe;
            ASSERT_TRUE(libro.registra(p, numreg * 10)) << numreg;
        };
        // A sale or a purchase of `imponibile` at the code's rate.
        auto vendita = [&](QDate data, double imponibile, const char *codiva, double iva, int codspesa = CODSPESA_FATTURA) {
            const bool nota = codspesa == CODSPESA_NOTA;
            QList<RigaPartita> righe{r("102001", nota ? "A" : "D", imponibile + iva),
                                     r("401001", nota ? "D" : "A", imponibile, codiva)};
            if (iva != 0)
                righe << r("201003", nota ? "D" : "A", iva, codiva);
            registra(SETTORE_VENDITE, codspesa, data, righe);
        };
        auto acquisto = [&](QDate data, double imponibile, const char *codiva, double iva) {
            QList<RigaPartita> righe{r("201001", "A", imponibile + iva), r("301001", "D", imponibile, codiva)};
            if (iva != 0)
                righe << r("102003", "D", iva, codiva);
            registra(SETTORE_ACQUISTI, CODSPESA_FATTURA, data, righe);
        };
        vendita(g(1, 10), 1000, "10", 100);
        registra(SETTORE_VENDITE, CODSPESA_FATTURA, g(1, 12),
                 {r("102001", "D", 250), r("401001", "A", 200, "E1"), r("401001", "A", 50, "X1", "VP1")});
        acquisto(g(1, 20), 900, "10", 90);
        registra(SETTORE_ACQUISTI, CODSPESA_FATTURA, g(1, 25), {r("201001", "A", 30), r("301001", "D", 30, "E1", "VP2")});
        vendita(g(2, 10), 500, "10", 50);
        acquisto(g(2, 15), 800, "10", 80);
        vendita(g(3, 5), 3000, "22", 660);
        vendita(g(3, 12), 100, "22", 22, CODSPESA_NOTA);
        acquisto(g(3, 20), 1000, "22", 220);
        vendita(g(7, 8), 1600, "20", 320);
        acquisto(g(8, 15), 1450, "20", 290);
        registra(SETTORE_ACQUISTI, CODSPESA_FATTURA, g(9, 10),
                 {r("201001", "A", 120), r("301002", "D", 110, "50"), r("102003", "D", 10, "50")});
        vendita(g(10, 5), 2000, "22", 440);
        registra(SETTORE_VENDITE, CODSPESA_FATTURA, g(10, 20),
                 {r("102001", "D", 610), r("401001", "A", 500, "22", "IVAS"), r("201006", "A", 110, "22", "IVAS")});
        acquisto(g(11, 6), 500, "22", 110);
        registra(SETTORE_VENDITE, CODSPESA_FATTURA, g(11, 25),
                 {r("101002", "D", 610), r("102001", "A", 610), r("201006", "D", 110, "22"), r("201003", "A", 110, "22")},
                 true, TIPOFATVEN_ATTIVAZIONE_IVA);
        vendita(g(12, 4), 1000, "22", 220);
        acquisto(g(12, 11), 200, "22", 44);
        registra(SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, g(12, 27), {r("201002", "D", 300, "", "VP15"), r("101002", "A", 300)});
    }

    static QDate g(int m, int d) { return QDate(2012, m, d); }

    LibroProva libro{2, 2012};
};

} // namespace tavrin::test
