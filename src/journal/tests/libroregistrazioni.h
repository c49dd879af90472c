#pragma once
#include "ledger/core/esercizio.h"
#include "library/core/partita.h"
#include "testsupport/libro/libroprova.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace tavrin::test {

// A company ready for the entry save: the journal's test chart with a withholding account
// (102005, `ritsubita`), the additional sales numbering on with letter "X", a third currency
// (id 3, rate 1.5) and builders of the usual entries of a law office.
struct LibriSalvataggio {
    static constexpr int FORNITORE = 3;
    static constexpr int CLIENTE = 5;

    std::unique_ptr<LibroProva> libro;

    bool prepara();
    // Changes the year row of 2012 ("campo = valore, ...") and makes the year current again.
    bool impostaAnno(const QString &assegnazioni);
    Esercizio anno();
    // count(*) of "tabella [WHERE ...]".
    int conta(const QString &daDove);
    // Every totals row of the year as text, amounts at the cent.
    QStringList istantanea();
    // The accounts and settings that payments and credit notes use: the advance account 101003
    // (`optconto3`), the write-off accounts 301003 (`abbuopassi`) and 401002 (`abbuoatti`,
    // `parabbven`), with their totals rows of 2012.
    bool preparaPagamenti();
    // The year 2013 with its totals rows, the last year that exists; 2012 current again.
    bool annoSeguente();
    // The lines of a stored entry as "id side cents", in line order ("lettura fallita" when it
    // cannot be read), and its header (empty when it cannot be read).
    static QStringList righeRegistrate(int numreg);
    static TestataPartita testataRegistrata(int numreg);
    // Empties the journal and the schedule, zeroes the totals and the year's counters.
    bool svuotaGiornale();

    // A purchase invoice: cost, 22% VAT, supplier; registered on `datareg` (the document date
    // when not given).
    static Partita fatturaAcquisto(const QString &numero, const QDate &datadocum, double imponibile,
                                   const QDate &datareg = QDate());
    // A fee invoice: customer (less the withholding), withholding, fees, 22% VAT.
    static Partita fatturaVendita(const QString &numero, const QString &lettera, const QDate &datadocum,
                                  double imponibile, double ritenuta, const QDate &datareg);
    // A movement settled at registration: telephone cost paid in cash.
    static Partita movimento(const QDate &datareg, double importo);
    // A purchase payment entry: supplier debited, bank credited.
    static Partita pagamentoAcquisto(const QString &numero, const QDate &datadocum, const QDate &datareg,
                                     double importo, int madrerata);
};

// Whether the current year's row that the program keeps (odatigen->datiesercizio) is the one a
// read of the table gives now; the failure lists the columns that differ, as "column: kept / read".
::testing::AssertionResult annoTenutoComeLetto(int anno);

} // namespace tavrin::test
