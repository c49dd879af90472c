#pragma once
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

class database_link;
class Risultato;

// The cash forecast: how much the open sales documents bring in and the open purchase
// documents take out by a reference date, beside the money on the cash and bank sub-accounts
// today. An open document is an invoice or credit note, not a payment entry, without a
// settlement date, whose first due date is empty or not later than the reference date; a credit
// note counts negative.
//
// It lives with the ledger (not the helper library) because it runs the rebuild of the year's
// totals before reading them; it reads the journal's headers and due items by plain queries.

struct PrevisioneCassa {
    double venscadute = 0;  // sales with at most one due date
    double veninscad = 0;   // sales with two or more due dates
    double acqscadute = 0;
    double acqinscad = 0;
    double liquioggi = 0;   // the cash and bank sub-accounts' accrual totals of the year
    int ctrvenold = 0;      // documents taken that were registered before the current year
    int ctracqold = 0;
    bool documenti = false;      // at least one open document was taken
    bool contiliquidi = false;   // the chart has cash or bank sub-accounts with totals rows

    double totven() const;
    double totacq() const;
    // The net of the horizon, sales less purchases, with its sign: negative for a net outflow.
    double netto() const;
};

// Computes the forecast on the link for the reference date, the current year `anno` and its
// first day `inizio` (documents registered before it are counted as old). Reads only; nothing
// when a query failed.
std::optional<PrevisioneCassa> calcolaPrevisioneCassa(database_link &link, const QDate &riferimento, int anno,
                                                      const QDate &inizio);

// The one-row work table of the print: venscadute, veninscad, totven, acqscadute, acqinscad,
// totacq, liquioggi, ctrvenold, ctracqold, totliqui, as texts of 20 characters with points and
// a decimal comma (the counts as whole numbers). `totliqui` keeps the sign of the net, so that
// an outflow never reads as an inflow.
std::unique_ptr<Risultato> rigaPrevisioneCassa(const PrevisioneCassa &p);

// The texts of the print.
QString descrizionePrevisione(const PrevisioneCassa &p);  // "" or "Non risultano partite …"
QString notaPrevisione(const PrevisioneCassa &p);         // "" or "Sul piano dei conti non …"

// What PrevSitCassa did.
enum class EsitoPrevisione {
    DataRifiutata,  // the reference date is before today (or the dialog was cancelled)
    Ricostruzione,  // the rebuild of the totals failed (after its own message)
    Errore,         // a query failed (after its message)
    Calcolata,
};

// The routine of the menu up to the print: refuses a reference date before `oggi` with its
// message (nothing else happens then), rebuilds the current year's totals on the cash run and
// computes the forecast under the wait window.
EsitoPrevisione PrevSitCassa(const QDate &riferimento, const QDate &oggi, PrevisioneCassa &risultato);

} // namespace tavrin
