#pragma once
// A cash-basis company (kind 2) whose current year is 2002, with lines in lire in 2001 and in
// euro in 2002 on the cash account 101001, the stationery cost account 301001 and the
// customers' account 102001.
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

namespace tavrin::test {

class LibroScheda : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                              {QStringLiteral("Lira"), QStringLiteral("L."), 1.0 / 1936.27, 1}};
        // 1: a settled movement in lire of 2001.
        auto t1 = libro.testata(1, QDate(2001, 6, 1));
        t1.valuta = 1;
        t1.datasaldo = QDate(2001, 6, 1);
        registra(t1, {LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 387254),
                      LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 387254)});
        // 2: a sales invoice to customer 7, not settled.
        auto t2 = libro.testata(2, QDate(2002, 1, 15), SETTORE_VENDITE, CODSPESA_FATTURA);
        t2.codcliforn = 7;
        t2.denom = QStringLiteral("Rossi Mario");
        t2.partiva = QStringLiteral("01234567890");
        t2.codocum = QStringLiteral("12");
        t2.num2 = QStringLiteral("B");
        registra(t2, {LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 122),
                      LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 100),
                      LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), 22)});
        // 3: its collection, the party's name changed meanwhile.
        auto t3 = libro.testata(3, QDate(2002, 2, 10), SETTORE_VENDITE, CODSPESA_FATTURA);
        t3.tipo = true;
        t3.codcliforn = 7;
        t3.denom = QStringLiteral("Bianchi Studio");
        t3.partiva = QStringLiteral("01234567890");
        t3.datasaldo = QDate(2002, 2, 10);
        registra(t3, {LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 122),
                      LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 122)});
        // 4: a movement not settled, special code "XY", two lines on the cash account.
        auto t4 = libro.testata(4, QDate(2002, 3, 5));
        t4.codpartita = QStringLiteral(" XY");
        registra(t4, {LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 50),
                      LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), 30),
                      LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), 20)});
        // 5: a purchase invoice of supplier 3 settled at registration.
        auto t5 = libro.testata(5, QDate(2002, 4, 20), SETTORE_ACQUISTI, CODSPESA_FATTURA);
        t5.codcliforn = 3;
        t5.denom = QStringLiteral("Cartoleria");
        t5.pagcontest = true;
        t5.datasaldo = QDate(2002, 4, 20);
        registra(t5, {LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 80),
                      LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), 80, QString(), QStringLiteral("VP1"))});
        // 6: a cash-basis closing entry.
        auto t6 = libro.testata(6, QDate(2002, 12, 31));
        t6.codpartita = QStringLiteral("CHIUCAS1");
        t6.datasaldo = QDate(2002, 12, 31);
        registra(t6, {LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), 10),
                      LibroProva::riga(QStringLiteral("401001"), QStringLiteral("D"), 10)});
    }
    void TearDown() override { arrayvaluta = Matrice(); }

    void registra(const TestataPartita &t, const QList<RigaPartita> &righe)
    {
        Partita p;
        p.testata = t;
        p.righe = righe;
        for (RigaPartita &r : p.righe)
            r.datareg = t.datareg;
        ASSERT_TRUE(libro.registra(p, prossimaRiga_));
        prossimaRiga_ += int(righe.size());
    }

    LibroProva libro{2, 2002};
    int prossimaRiga_ = 1;
};

} // namespace tavrin::test
