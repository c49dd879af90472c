#pragma once
// A company of the year 2012 (cash kind, "Registro Onorari") with the first quarter's VAT
// documents that the register tests print.
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "library/core/partita.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// Sales, by entry number:
//  1 invoice "1" of 10-01, Rossi Mario: 1,000.00 at 22 %
//  2 invoice "2" of 15-01, Bianchi srl: 500.00 at 10 %
//  3 invoice "3" of 20-02, Verdi Anna: 300.00 at 4 %
//  4 invoice "4" of 20-02, Verdi Anna: 200.00 exempt ("E1", rate 0)
//  5 credit note "1" of 01-03 on invoice 1: 100.00 at 22 %
//  6 invoice "5" of 05-03, Neri spa: 1,000.00 at 22 % with suspended VAT (nature "IVAS")
//  7 collection of invoice 5 on 25-03: the bank and the customer, and the activation of its
//    220.00 of suspended VAT
//  8 invoice "6" of 02-04 (after the quarter)
// Purchases:
// 11 invoice "A1" of 12-01, protocol 1: stationery 100.00 at 22 %
// 12 invoice "B7" of 20-02, protocol 2: telephone 110.00 at 20 % half non-deductible
// 13 credit note "A2" of 15-03, protocol 3: stationery 50.00 at 22 %
// 14 movement "FC" of 20-03, protocol 4: stationery paid cash, 40.00 at 10 %
// 15 payment of invoice 11 on 25-03 (a payment entry: not in the register)
class RegistriProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        // The codes at 4 % and the exempt one beside those of the book.
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                                                "VALUES (5, '04', 'IVA 4%', 4, 0), (6, 'E1', 'Esente art. 10', 0, 0)")));
        const auto codici = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
        ASSERT_TRUE(codici);
        costruisciarraycodiva(*codici);
        odatigen->denom = QStringLiteral("Studio Legale Rossi");
        odatigen->via = QStringLiteral("Via Roma 1");
        odatigen->cap = QStringLiteral("00100");
        odatigen->citta = QStringLiteral("Roma");
        odatigen->partiva = QStringLiteral("01234567890");
        odatigen->codfisc = QStringLiteral("RSSMRA80A01H501U");
        using R = LibroProva::RigaScritta;
        int riga = 1;
        auto vendita = [&](int numreg, QDate data, int codspesa, const char *numero, const char *nome,
                           const QList<R> &righe) {
            TestataPartita t = libro.testata(numreg, data, SETTORE_VENDITE, codspesa);
            t.codocum = QString::fromLatin1(numero);
            t.datadocum = data;
            t.denom = QString::fromLatin1(nome);
            t.codcliforn = numreg;
            t.causale = QStringLiteral("Parcella %1").arg(numero);
            t.importot = righe.first().importo;
            ASSERT_TRUE(libro.registra(t, righe, riga)) << numreg;
        };
        vendita(1, g(1, 10), 2, "1", "Rossi Mario", {{"102001", "D", 1220}, {"401001", "A", 1000, "22"}, {"201003", "A", 220, "22"}});
        vendita(2, g(1, 15), 2, "2", "Bianchi srl", {{"102001", "D", 550}, {"401001", "A", 500, "10"}, {"201003", "A", 50, "10"}});
        vendita(3, g(2, 20), 2, "3", "Verdi Anna", {{"102001", "D", 312}, {"401001", "A", 300, "04"}, {"201003", "A", 12, "04"}});
        vendita(4, g(2, 20), 2, "4", "Verdi Anna", {{"102001", "D", 200}, {"401001", "A", 200, "E1"}});
        vendita(5, g(3, 1), 3, "1", "Rossi Mario", {{"102001", "A", 122}, {"401001", "D", 100, "22"}, {"201003", "D", 22, "22"}});
        {
            Partita p;
            p.testata = libro.testata(6, g(3, 5), SETTORE_VENDITE, CODSPESA_FATTURA);
            p.testata.codocum = QStringLiteral("5");
            p.testata.datadocum = g(3, 5);
            p.testata.denom = QStringLiteral("Neri spa");
            p.testata.causale = QStringLiteral("Parcella 5 (IVA sospesa)");
            p.testata.importot = 1220;
            p.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1220)
                    << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000, QStringLiteral("22"), NATURA_IVA_SOSPESA)
                    << LibroProva::riga(QStringLiteral("201006"), QStringLiteral("A"), 220, QStringLiteral("22"), NATURA_IVA_SOSPESA);
            ASSERT_TRUE(libro.registra(p, riga));
            riga += 10;
        }
        {
            TestataPartita t = libro.testata(7, g(3, 25), SETTORE_VENDITE, CODSPESA_FATTURA);
            t.tipo = true;
            t.tipofatven = TIPOFATVEN_ATTIVAZIONE_IVA;
            t.codocum = QStringLiteral("5");
            t.datadocum = g(3, 5);
            t.denom = QStringLiteral("Neri spa");
            t.causale = QStringLiteral("Risc : Parcella 5");
            t.importot = 1220;
            ASSERT_TRUE(libro.registra(t, {{"101002", "D", 1220}, {"102001", "A", 1220}, {"201006", "D", 220, "22"},
                                           {"201003", "A", 220, "22"}},
                                       riga));
        }
        vendita(8, g(4, 2), 2, "6", "Rossi Mario", {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}});

        auto acquisto = [&](int numreg, QDate data, int codspesa, int protocollo, const char *numero, const char *nome,
                            const QList<R> &righe, bool tipo = false, const char *codpartita = "") {
            TestataPartita t = libro.testata(numreg, data, SETTORE_ACQUISTI, codspesa);
            t.codocum = QString::fromLatin1(numero);
            t.datadocum = data.addDays(-2);
            t.protocollo = protocollo;
            t.denom = QString::fromLatin1(nome);
            t.causale = *numero ? QStringLiteral("Acquisto %1").arg(numero) : QStringLiteral("Cancelleria pagata in contanti");
            t.tipo = tipo;
            t.codpartita = QString::fromLatin1(codpartita);
            ASSERT_TRUE(libro.registra(t, righe, riga)) << numreg;
        };
        acquisto(11, g(1, 12), 2, 1, "A1", "Cartoleria Sole", {{"201001", "A", 122}, {"301001", "D", 100, "22"}, {"102003", "D", 22, "22"}});
        acquisto(12, g(2, 20), 2, 2, "B7", "Telefoni spa", {{"201001", "A", 120}, {"301002", "D", 110, "50"}, {"102003", "D", 10, "50"}});
        acquisto(13, g(3, 15), 3, 3, "A2", "Cartoleria Sole", {{"201001", "D", 61}, {"301001", "A", 50, "22"}, {"102003", "A", 11, "22"}});
        acquisto(14, g(3, 20), 1, 4, "", "", {{"101001", "A", 44}, {"301001", "D", 40, "10"}, {"102003", "D", 4, "10"}}, false, " FC");
        acquisto(15, g(3, 25), 2, 1, "A1", "Cartoleria Sole", {{"201001", "D", 122}, {"101002", "A", 122}}, true);
    }

    static QDate g(int m, int d) { return QDate(2012, m, d); }

    LibroProva libro{2, 2012};
};

} // namespace tavrin::test
