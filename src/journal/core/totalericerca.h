#pragma once
#include <QDate>
#include <QString>

#include <array>

// The totals of an invoice search over its hits and their lines, and the overdue amount of an
// entry for the open-items print.

namespace tavrin {

class Risultato;
struct TestataPartita;

// The figures of the last computation and the texts handed to the print: `imp(1)` to `imp(12)`
// the formatted texts of the result page ("" when not shown), `imp13` the movement of the
// customers (issued invoices) or suppliers (purchases) account. Every computation starts from
// empty totals, so nothing of an earlier search reaches a later print.
struct TotaliRicerca {
    double importo = 0;     // "Importo tot.:" / "Importo:"
    double imponibile = 0;  // "Imponibile:"
    double iva = 0;         // "Totale IVA:" / "Imposta:"
    double riscosso = 0;    // "Riscosso:" / "Pagato:"
    double ritenuta = 0;    // "Ritenuta:"
    double competenze = 0;  // "Competenze:"
    double spimp = 0;       // "Spese I:"
    double rimbforf = 0;    // "Rimb. forf.:"
    double antnimp = 0;     // "Spese N I:"
    double cnap = 0;        // "C N A P:"
    double ritprevi = 0;    // "Rit. prev.li:"
    double movimento = 0;   // customers or suppliers account
    std::array<QString, 13> testi{};  // imp1 .. imp12 (index 0 .. 11); index 12 unused
    double imp13 = 0;
    bool calcolati = false;

    QString imp(int n) const { return n >= 1 && n <= 12 ? testi[size_t(n - 1)] : QString(); }
    void azzera() { *this = TotaliRicerca(); }
};

// The current fiscal year's currency (`valutaeser`), the euro when the year has none: the
// rounding and display currency of the totals and of the search's prints.
int valutaAnnoCorrente();

// Computes the totals of the hits of an issued-invoice (1) or purchase-invoice (2) search; the
// document type is the row chosen on the search's criteria page. The totals are emptied first;
// false, and still empty, for any other search, for the document type "Pagamenti" (with its
// message) and when the lines could not be read.
bool calcolatotali(int ricercaattiva, int tipodocumento, const Risultato &partite, TotaliRicerca &totali);

// The amount of the entry overdue on `oggi`, with R the amount still due (amount less collected,
// withholding and social-security withholding, all without sign): R when the entry has no due
// date, or today is after its last due date; with a second due date and today after the first
// only, what of the first instalment is still unpaid (never more than R, never below 0); else 0.
// Negated for a credit note.
double scadutoPartita(const TestataPartita &t, const QDate &oggi);
// Writes `scaduto` of every row of the writable result.
void riempiScaduto(Risultato &partite, const QDate &oggi);

} // namespace tavrin
