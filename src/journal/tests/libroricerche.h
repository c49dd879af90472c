/*
 * Fills a fresh test book with a fixed set of entries before each search test. SetUp takes the
 * list from partiteDiProva(), which builds it in memory only, and registers it in order, passing
 * on a running line number. The entries overlap on purpose-relevant fields such as customer code,
 * document number and VAT code, so a change to one of them can alter the hits expected of several
 * searches. The debits and credits of each entry balance.
 */
#pragma once
// A company of the year 2012 with the entries that the ledger search tests look for.
#include "library/core/partita.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

namespace tavrin::test {

// The entries, by number:
//  1 sales invoice "9" of customer 15 "Rossi & Figli", 1,220.00, unsettled, withholding, due 15-02
//  2 sales invoice "10" of customer 16 "50% Sconto_srl", 500.00, settled 01-03, attestation,
//    special code "AB", second due date 15-03, a line of nature "VP1"
//  3 sales credit note "100" letter "B" of customer 15 "O'Brien \ Co", 200.00, unsettled
//  4 sales collection of invoice 1, 300.00
//  5 purchase invoice "A7" protocol 1 of supplier 7, 122.00, paid withholding, forced "NO"
//  6 purchase invoice "B8" protocol 2 of the sundry supplier (-1), 110.00, three lines of code
//    "10", forced "SI", due 10-05
//  7 adjusting movement "Giroconto 100% banca" of 12.50
//  8 opening entry of the cash basis ("APRECAS")
//  9 opening entry of the accrual basis ("APRECOM"): left out on a cash-basis company
// 10 sales invoice "11" of the imported customer 99999, marked "X", settled at registration
// 11 sales invoice "8" of 2011: outside the period
class LibroRicerche : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and googletest then does not run the test body.
        ASSERT_TRUE(libro.valido());
        int riga = 1;
        for (const Partita &p : partiteDiProva()) {
            ASSERT_TRUE(libro.registra(p, riga)) << p.testata.numreg;
            // The number of the next entry's first line runs on across entries: entry 1 has three
            // lines, so entry 2 starts at 4 and entry 3, after two more, at 6.
            riga += int(p.righe.size());
        }
    }

    // The entries above, headers and lines.
    QList<Partita> partiteDiProva() const
    {
        QList<Partita> partite;
        const auto R = [](const char *conto, const char *lato, double importo, const char *iva = "",
                          const char *natura = "") {
            return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo,
                                    QString::fromLatin1(iva), QString::fromLatin1(natura));
        };
        // Only adds to the list; the writing is done in SetUp through libro.registra().
        const auto registra = [&](const Partita &p) { partite << p; };
        {
            Partita p;
            p.testata = fattura(1, QDate(2012, 1, 10), SETTORE_VENDITE, "9", 1220);
            p.testata.denom = QStringLiteral("Rossi & Figli");
            // Entry 3 has the same code under another name: code 15 is on entries 1, 3 and 4, the
            // name "Rossi & Figli" on 1 and 4 only.
            p.testata.codcliforn = 15;
            p.testata.partiva = QStringLiteral("01234567890");
            p.testata.codfisc = QStringLiteral("RSSMRA80A01H501U");
            p.testata.fascicolo = QStringLiteral("F-1");
            p.testata.datascadf1 = QDate(2012, 2, 15);
            p.testata.impscad1 = 1220;
            p.testata.conritirpe = true;
            p.testata.tipoclifo = QStringLiteral("F");
            p.testata.causale = QStringLiteral("Parcella gennaio");
            p.righe << R("102001", "D", 1220) << R("401001", "A", 1000, "22") << R("201003", "A", 220, "22");
            registra(p);
        }
        {
            Partita p;
            p.testata = fattura(2, QDate(2012, 2, 20), SETTORE_VENDITE, "10", 500);
            // Both % and _ are wildcards in an SQL LIKE pattern, so a search must escape them to
            // match this name literally.
            p.testata.denom = QStringLiteral("50% Sconto_srl");
            p.testata.codcliforn = 16;
            p.testata.saldato = true;
            p.testata.datasaldo = QDate(2012, 3, 1);
            p.testata.riscosso = 500;
            p.testata.attvers = true;
            // Stored with a leading space, so the field is not equal to "AB".
            p.testata.codpartita = QStringLiteral(" AB");
            p.testata.tipoclifo = QStringLiteral("G");
            p.testata.datascadf1 = QDate(2012, 2, 28);
            p.testata.datascadf2 = QDate(2012, 3, 15);
            p.righe << R("102001", "D", 500) << R("401001", "A", 500, "", "VP1");
            registra(p);
        }
        {
            Partita p;
            p.testata = fattura(3, QDate(2012, 3, 5), SETTORE_VENDITE, "100", 200);
            // Replaces the invoice code set by fattura(). The sides of the lines are reversed
            // against an invoice, while importot stays positive.
            p.testata.codspesa = CODSPESA_NOTA;
            p.testata.num2 = QStringLiteral("B");
            p.testata.denom = QStringLiteral("O'Brien \\ Co");
            p.testata.codcliforn = 15;
            p.testata.tipoclifo = QStringLiteral("Z");
            p.righe << R("401001", "D", 200) << R("102001", "A", 200);
            registra(p);
        }
        {
            Partita p;
            // Carries the invoice's own number "9", so that number is on entries 1 and 4; tipo and
            // madrerata tell the collection from the invoice.
            p.testata = fattura(4, QDate(2012, 4, 1), SETTORE_VENDITE, "9", 300);
            p.testata.tipo = true;
            p.testata.madrerata = 1;
            p.testata.denom = QStringLiteral("Rossi & Figli");
            p.testata.codcliforn = 15;
            p.testata.saldato = true;
            p.testata.datasaldo = QDate(2012, 4, 1);
            p.righe << R("101002", "D", 300) << R("102001", "A", 300);
            registra(p);
        }
        {
            Partita p;
            p.testata = fattura(5, QDate(2012, 1, 20), SETTORE_ACQUISTI, "A7", 122);
            p.testata.protocollo = 1;
            p.testata.codcliforn = 7;
            p.testata.denom = QStringLiteral("Fornitore Uno");
            // Also set on the sales entry 2, but there without datattvers.
            p.testata.attvers = true;
            p.testata.datattvers = QDate(2012, 2, 16);
            p.testata.forzaelcf = QStringLiteral("NO");
            p.testata.tipoclifo = QStringLiteral("D");
            p.righe << R("301001", "D", 100, "22") << R("102003", "D", 22, "22") << R("201001", "A", 122);
            registra(p);
        }
        {
            Partita p;
            p.testata = fattura(6, QDate(2012, 2, 10), SETTORE_ACQUISTI, "B8", 110);
            p.testata.protocollo = 2;
            p.testata.codcliforn = -1;
            p.testata.denom = QStringLiteral("Vari");
            p.testata.forzaelcf = QStringLiteral("SI");
            p.testata.tipoclifo = QStringLiteral("P");
            p.testata.datascadf1 = QDate(2012, 5, 10);
            // The VAT line has code "10" as well as the three cost lines, so a plain join of
            // headers and lines on that code yields this entry four times. The debits are 50 + 30
            // + 20 + 10 = 110.
            p.righe << R("301001", "D", 50, "10") << R("301002", "D", 30, "10") << R("301001", "D", 20, "10")
                    << R("102003", "D", 10, "10") << R("201001", "A", 110);
            registra(p);
        }
        {
            Partita p;
            p.testata = libro.testata(7, QDate(2012, 5, 5));
            p.testata.causale = QStringLiteral("Giroconto 100% banca");
            p.testata.direttific = true;
            p.righe << R("101001", "D", 12.5) << R("101002", "A", 12.5);
            registra(p);
        }
        // The two entries differ only in number and codpartita, so a search can tell the cash
        // opening from the accrual one by that code.
        for (const int n : {8, 9}) {
            Partita p;
            p.testata = libro.testata(n, QDate(2012, 1, 1));
            p.testata.diapertura = 1;
            p.testata.codpartita = n == 8 ? QStringLiteral("APRECAS") : QStringLiteral("APRECOM");
            p.testata.causale = QStringLiteral("Apertura");
            p.righe << R("101001", "D", 10) << R("101002", "A", 10);
            registra(p);
        }
        {
            Partita p;
            p.testata = fattura(10, QDate(2012, 6, 1), SETTORE_VENDITE, "11", 50);
            p.testata.codpartita = QStringLiteral("X");
            p.testata.codcliforn = CLIFORN_IMPORTATO;
            p.testata.pagcontest = true;
            p.testata.saldato = true;
            p.testata.datasaldo = QDate(2012, 6, 1);
            // Invoice and collection in one entry: 102001 is debited and credited 50, which leaves
            // the cash debit against the fees.
            p.righe << R("102001", "D", 50) << R("401001", "A", 50) << R("101001", "D", 50) << R("102001", "A", 50);
            registra(p);
        }
        {
            Partita p;
            // Two days before 2012 begins, for the registration date and the document date alike.
            p.testata = fattura(11, QDate(2011, 12, 30), SETTORE_VENDITE, "8", 70);
            p.righe << R("102001", "D", 70) << R("401001", "A", 70);
            registra(p);
        }
        return partite;
    }

    TestataPartita fattura(int numreg, const QDate &data, int settore, const char *numero, double importo) const
    {
        // Registration and document date are the same day; the blocks above then set party, due
        // dates and settlement, or replace the code.
        TestataPartita t = libro.testata(numreg, data, settore, CODSPESA_FATTURA);
        t.codocum = QString::fromLatin1(numero);
        t.datadocum = data;
        t.importot = importo;
        return t;
    }

    // googletest creates a new fixture object for each test, so each test has its own LibroProva.
    LibroProva libro;
};

} // namespace tavrin::test
