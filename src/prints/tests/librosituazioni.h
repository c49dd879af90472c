#pragma once
// The books of the customer and supplier statements and of the reconciliation prints' tests.
//
// Statements (2012, a euro year; the lira at 1,936.27 to the euro). Customers:
//   1 "Alfa S.r.l."   Roma (region 12), type G, carried-over balance 100.00 euro;
//   2 "Beta Mario"    ROMA (region 12), type F, carried-over balance 193,627 lire (100.00 euro);
//   3 "Gamma S.p.A."  Milano (region 03), type G, no carried-over balance.
// Entries on the customers' account 102001:
//   101 10-11-2011 invoice to Alfa in lire: 102001 D 1,936,270 (1,000.00 euro), fees and VAT;
//   102 01-12-2011 invoice to Gamma: 102001 D 500.00, fees A 500.00;
//   103 10-02-2012 invoice to Alfa: 102001 D 1,220.00, fees A 1,000.00, VAT A 220.00;
//   104 15-03-2012 collection from Alfa: 102001 A 1,500.00;
//   105 01-04-2012 invoice to Beta in lire: 102001 D 387,254 (200.00 euro), fees A 387,254;
//   106 01-05-2012 collection from Beta: 102001 A 300.00;
//   107 01-06-2012 invoice of the unlinked party 99999: 102001 D 50.00, fees A 50.00;
//   108 20-06-2012 invoice of a sundry supplier (−1): cost D 100.00, suppliers' account 201001 A 100.00.
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "library/core/partita.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

namespace tavrin::test {

inline constexpr double LIRE_PER_EURO = 1936.27;

// The lira and the euro with their rates (no other currency has one).
inline void valuteSituazioni()
{
    arrayvaluta = Matrice{{QStringLiteral("Lire"), QStringLiteral("L."), 1.0 / LIRE_PER_EURO, 1},
                          {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
}

inline void clienteSituazioni(LibroProva &libro, int codice, const char *denom, const char *citta, const char *regione,
                              const char *tipo, double riporto, int valuta)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, tipoclifo, denom, "
                                            "citta, prov, provanag, codfisc, partiva, sitdebprec, valsitprec) "
                                            "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {codice, codice, QString::fromLatin1(tipo), QString::fromLatin1(denom),
                              QString::fromLatin1(citta), QString::fromLatin1(citta).left(2).toUpper(),
                              QString::fromLatin1(regione), QStringLiteral("CF%1").arg(codice),
                              QStringLiteral("0000000000%1").arg(codice), riporto, valuta}));
}

// The entry of header `t` dated on its document, its total the sum of its debit lines.
inline void registraDocumento(LibroProva &libro, int &riga, TestataPartita t, const QList<LibroProva::RigaScritta> &righe)
{
    t.datadocum = t.datareg;
    t.causale = QStringLiteral("Registrazione %1").arg(t.numreg);
    double totale = 0;
    for (const auto &r : righe)
        if (QLatin1String(r.lato) == QLatin1String("D"))
            totale += r.importo;
    t.importot = totale;
    ASSERT_TRUE(libro.registra(t, righe, riga));
}

// A document of a party: its lines as given, in the currency `valuta`.
inline void documentoSituazioni(LibroProva &libro, int &riga, int n, const QDate &d, int settore, int codspesa,
                                int codcliforn, int valuta, const QList<LibroProva::RigaScritta> &righe,
                                bool pagamento = false, const char *denom = "")
{
    TestataPartita t = libro.testata(n, d, settore, codspesa);
    t.codcliforn = codcliforn;
    t.valuta = valuta;
    t.valutaorig = valuta;
    t.tipo = pagamento;
    t.codocum = QString::number(n);
    t.denom = QString::fromLatin1(denom);
    registraDocumento(libro, riga, t, righe);
}

inline void libroSituazioni(LibroProva &libro, int &riga)
{
    valuteSituazioni();
    clienteSituazioni(libro, 1, "Alfa S.r.l.", "Roma", "12", "G", 100, 2);
    clienteSituazioni(libro, 2, "Beta Mario", "ROMA", "12", "F", 193627, 1);
    clienteSituazioni(libro, 3, "Gamma S.p.A.", "Milano", "03", "G", 0, 2);
    const int V = SETTORE_VENDITE, F = CODSPESA_FATTURA, M = CODSPESA_MOVIMENTO;
    documentoSituazioni(libro, riga, 101, QDate(2011, 11, 10), V, F, 1, 1,
                        {{"102001", "D", 1936270}, {"401001", "A", 1587107}, {"201003", "A", 349163}});
    documentoSituazioni(libro, riga, 102, QDate(2011, 12, 1), V, F, 3, 2, {{"102001", "D", 500}, {"401001", "A", 500}});
    documentoSituazioni(libro, riga, 103, QDate(2012, 2, 10), V, F, 1, 2,
                        {{"102001", "D", 1220}, {"401001", "A", 1000}, {"201003", "A", 220}});
    documentoSituazioni(libro, riga, 104, QDate(2012, 3, 15), V, M, 1, 2, {{"101002", "D", 1500}, {"102001", "A", 1500}},
                        true);
    documentoSituazioni(libro, riga, 105, QDate(2012, 4, 1), V, F, 2, 1, {{"102001", "D", 387254}, {"401001", "A", 387254}});
    documentoSituazioni(libro, riga, 106, QDate(2012, 5, 1), V, M, 2, 2, {{"101001", "D", 300}, {"102001", "A", 300}},
                        true);
    documentoSituazioni(libro, riga, 107, QDate(2012, 6, 1), V, F, 99999, 2, {{"102001", "D", 50}, {"401001", "A", 50}});
    documentoSituazioni(libro, riga, 108, QDate(2012, 6, 20), SETTORE_ACQUISTI, F, -1, 2,
                        {{"301001", "D", 100}, {"201001", "A", 100}}, false, "Fornitore occasionale");
}

// Reconciliation (first quarter of 2012). The settings: fees with withholding 401001, without
// 401002, taxable expenses 103002, advances 103001, withholding 102005, flat refund 401003, VAT
// 201003 and 201006. Sales entries:
//   201 20-01 invoice "123456" to Alfa: 102001 D 1,386, 102005 D 200 / 401001 A 1,000, 401003 A 150,
//       103002 A 50, 201003 A 264, 103001 A 122 (total 1,586);
//   202 05-02 invoice "7" settled at registration: 102001 D 610 / 401002 A 500, 201003 A 110;
//   203 10-03 credit note "8": 401001 D 100, 201003 D 22 / 102001 A 122;
//   204 20-03 collection of "123456": 101002 D 1,000 / 102001 A 1,000;
//   205 25-03 collection of "123456": 101001 D 386 / 102001 A 386;
//   206 01-03 invoice "11" on no settings account: 102001 D 50 / 301001 A 50;
//   207 28-02 invoice "10" of an entry code beginning with "X" (left out);
//   208 15-04 invoice "9" (after the quarter); 209 20-02 a purchase invoice (left out).
inline void libroQuadratura(LibroProva &libro, int &riga)
{
    valuteSituazioni();
    for (const auto &[id, descr] : {std::pair{"401002", "Onorari senza ritenuta"}, std::pair{"401003", "Rimborso forfettario"},
                                    std::pair{"102005", "Erario c/ritenute subite"}, std::pair{"103002", "Spese imponibili"}})
        ASSERT_TRUE(libro.conto(QString::fromLatin1(id), QString::fromUtf8(descr)));
    ASSERT_TRUE(libro.righeTotali(2012));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET rconrit = '401001', rsenzarit = '401002', "
                                            "spimp = '103002', ritsubita = '102005', rimbforf = '401003'")));
    odatigen->caricadatigen();
    odatigen->puntaesercizio(2012);
    clienteSituazioni(libro, 1, "Alfa S.r.l.", "Roma", "12", "G", 0, 2);
    const auto documento = [&](int n, const QDate &d, int codspesa, const char *numero, bool pagamento, bool pagcontest,
                               double riscosso, const QList<LibroProva::RigaScritta> &righe, int settore = SETTORE_VENDITE,
                               const char *codpartita = "") {
        TestataPartita t = libro.testata(n, d, settore, codspesa);
        t.codcliforn = 1;
        t.tipo = pagamento;
        t.pagcontest = pagcontest;
        t.codocum = QString::fromLatin1(numero);
        t.riscosso = riscosso;
        t.codpartita = QString::fromLatin1(codpartita);
        registraDocumento(libro, riga, t, righe);
    };
    const int F = CODSPESA_FATTURA;
    documento(201, QDate(2012, 1, 20), F, "123456", false, false, 0,
              {{"102001", "D", 1386}, {"102005", "D", 200}, {"401001", "A", 1000}, {"401003", "A", 150},
               {"103002", "A", 50}, {"201003", "A", 264}, {"103001", "A", 122}});
    documento(202, QDate(2012, 2, 5), F, "7", false, true, 610,
              {{"102001", "D", 610}, {"401002", "A", 500}, {"201003", "A", 110}});
    documento(203, QDate(2012, 3, 10), CODSPESA_NOTA, "8", false, false, 0,
              {{"401001", "D", 100}, {"201003", "D", 22}, {"102001", "A", 122}});
    documento(204, QDate(2012, 3, 20), F, "123456", true, false, 0, {{"101002", "D", 1000}, {"102001", "A", 1000}});
    documento(205, QDate(2012, 3, 25), F, "123456", true, false, 0, {{"101001", "D", 386}, {"102001", "A", 386}});
    documento(206, QDate(2012, 3, 1), F, "11", false, false, 0, {{"102001", "D", 50}, {"301001", "A", 50}});
    documento(207, QDate(2012, 2, 28), F, "10", false, false, 0, {{"102001", "D", 70}, {"401001", "A", 70}},
              SETTORE_VENDITE, "XIMP");
    documento(208, QDate(2012, 4, 15), F, "9", false, false, 0, {{"102001", "D", 80}, {"401001", "A", 80}});
    documento(209, QDate(2012, 2, 20), F, "55", false, false, 0, {{"301001", "D", 90}, {"201001", "A", 90}},
              SETTORE_ACQUISTI);
}

} // namespace tavrin::test
