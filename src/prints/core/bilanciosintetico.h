#pragma once
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

// The two-column balance sheet of the service prints: the balance sheet with the accounts in
// debit on the left and those in credit on the right, then the income statement with the costs
// on the left and the revenues on the right, from the balance figures of the year or a period
// (figurebilancio: nothing is written to the stored totals).

namespace tavrin {

class Risultato;

// The two-column cursor, in the order the rows are made (balance sheet, income statement, then,
// for the export, the total rows):
//   conto1 text 6, descr1 text 50, valore1 number, conto2 text 6, descr2 text 50,
//   valore2 number, tipo integer (1 balance sheet and totals, 2 income statement)
struct BilancioSintetico {
    std::unique_ptr<Risultato> righe;
    double totsinistra = 0;   // the left balances of the balance sheet's sub-accounts
    double totdestra = 0;     // the right balances, as a positive amount
    double risultatopatrim = 0;  // left total less right total
    double totcosti = 0, totricavi = 0, totordine = 0;
    double saldoecon = 0, sbilancio = 0, sospesi = 0;
    double altrieserc = 0;    // payments of the period on documents of other years (cash basis)
};

// The sheet of the registration dates `da` to `a` (the whole year when the period covers it) on
// `base` (1 accrual, 2 cash); `soloSottoconti` leaves the group and account rows out of the
// columns. Nothing, after the figures' message, when they could not be computed.
std::optional<BilancioSintetico> bilanciosintetico(int base, bool soloSottoconti, const QDate &da, const QDate &a,
                                                   bool regchiusura);

// The export's two sheets, of the cursor's columns, as the print shows them: `righe` the rows
// with both columns' amounts without sign; `totali` the print's closing lines, each total in the
// column where the print has it (the left side's in descr1 and valore1, the right side's in descr2
// and valore2): total assets and liabilities, the balance sheet's result, total costs and
// revenues, the income statement's result beside the suspended items (marked D or A, when there
// are any), the payments of documents of other years (cash basis, when there are any).
struct FogliBilancioSintetico {
    std::unique_ptr<Risultato> righe, totali;
};
FogliBilancioSintetico fogliBilancioSintetico(const BilancioSintetico &b, int base);

// The columns of the export, in order.
QStringList colonneBilancioSintetico();

} // namespace tavrin
