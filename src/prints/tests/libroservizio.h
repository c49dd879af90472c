#pragma once
// The small book of a law office's year that the service prints' tests read: fees in cash, two
// costs, an unpaid sales invoice and a loan paid into the bank.
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

namespace tavrin::test {

// A movement settled at registration, as the journal stores one; line ids from `riga` on.
inline void movimentoServizio(LibroProva &libro, int &riga, int n, const QDate &d, const char *dare, const char *avere,
                              double importo)
{
    TestataPartita t = libro.testata(n, d);
    t.datasaldo = d;
    t.causale = QStringLiteral("Movimento %1").arg(n);
    ASSERT_TRUE(libro.registra(t, {{dare, "D", importo}, {avere, "A", importo}}, riga));
}

// Entries 1 to 5 of 2012.
inline void libroServizio(LibroProva &libro, int &riga)
{
    movimentoServizio(libro, riga, 1, QDate(2012, 1, 15), "101001", "401001", 500);
    movimentoServizio(libro, riga, 2, QDate(2012, 2, 20), "301001", "101002", 120);
    movimentoServizio(libro, riga, 3, QDate(2012, 3, 5), "301002", "101001", 80);
    TestataPartita f = libro.testata(4, QDate(2012, 4, 10), SETTORE_VENDITE, CODSPESA_FATTURA);
    f.codocum = QStringLiteral("1");
    f.datadocum = f.datareg;
    f.pagcontest = false;
    f.importot = 1220;
    f.causale = QStringLiteral("Parcella n. 1 avv. Rossi");
    ASSERT_TRUE(libro.registra(f, {{"102001", "D", 1220, "22"}, {"401001", "A", 1000, "22"}, {"201003", "A", 220, "22"}},
                               riga));
    movimentoServizio(libro, riga, 5, QDate(2012, 7, 1), "101002", "201001", 2000);
}

} // namespace tavrin::test
