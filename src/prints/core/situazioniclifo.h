#pragma once
#include "frame/core/flussorighe.h"
#include "prints/core/filtroarea.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The customer and supplier statements of the service prints: for every party its opening
// position on the customers' or suppliers' control account at the start of the period, one row
// per line of its invoices and credit notes and per line on the control account in the period,
// and a total row. Every amount is taken in the year's currency: a line of an entry kept in
// another currency is converted at the stored rate, and a currency without a rate stops the run
// (an amount is never taken in the wrong currency). Nothing is written to the archives.

namespace tavrin {

class Risultato;

struct RichiestaSituazioni {
    int tipo = 5;          // 4 suppliers, 5 customers
    int modo = 1;          // 1 open positions, 2 general, 3 movements in the period
    QDate da, a;           // lines before `da` make the opening position; `da` to `a` the period
    QString conto;         // the control account: contoforn (suppliers) or contocli (customers)
    int valuta = 2;        // the year's currency
    int codice = 0;        // one party only; 0 every party
    QString tipoanag;      // the party-type filter: "" none, X, Y, F, G, D, P or A
    std::optional<FiltroArea> area;  // the area filter, none when not held
};

enum class EsitoSituazioni {
    Calcolate,    // the cursor (possibly without rows) and the totals
    NessunaRiga,  // no journal line qualifies
    Anomalia,     // a party code with no registry record (no filter in force) or with more than one
    SenzaCambio,  // a currency without a rate
    Errore,       // a query failed (recorded on the link)
};

struct Situazioni {
    EsitoSituazioni esito = EsitoSituazioni::Errore;
    QString messaggio;  // the text of Anomalia and SenzaCambio
    // The statement cursor in the order of the print (by name, code and progressive number),
    // rows of the columns of colonneSituazioni(): the header row of a party (ctr 1, tipo_doc
    // "IN"), its movement rows (ctr 1, 2, ...) and its total row (num_doc "TOTALE:", tipo_doc
    // "IN", ctr the number of movement rows).
    std::unique_ptr<Risultato> righe;
    double aperture = 0;  // the general opening total (modes 1 and 2; 0 in mode 3)
    double dare = 0;      // the period's debits and credits on the control account of every party
    double avere = 0;
    double saldo = 0;     // the sum of the closing balances
    int soggetti = 0;     // the total rows written
    int ignorate = 0;     // registrations of party code 99999, left out
};

Situazioni situazioniclifo(const RichiestaSituazioni &r);

// The statement read forward in runs of whole parties, for a print that keeps only the rows of
// the page being laid out: `leggi` reads every line once, in runs of party codes, for the
// outcome and the totals of situazioniclifo (without `righe`) and keeps only the parties shown;
// each run of the layout then reads their lines again, a run of parties at a time in the
// print's order (a party with more lines than a run, a stretch of its lines at a time, in both
// readings), and gives the rows of situazioniclifo's cursor.
class FlussoSituazioni : public FlussoRighe {
public:
    static constexpr int BLOCCO = 250;
    // `blocco`: the lines (rows) a run holds at most, unless one entry holds more.
    explicit FlussoSituazioni(const RichiestaSituazioni &r, int blocco = BLOCCO);
    ~FlussoSituazioni() override;
    Situazioni leggi();

    bool riavvolgi(QString &errore) override;
    bool prossimo(std::unique_ptr<Risultato> &blocco, QString &errore) override;

private:
    struct Piano;
    struct Corsa;
    struct Seguito;
    bool tratto(const Corsa &c, std::unique_ptr<Risultato> &blocco, QString &errore);
    bool stesseLinee(const Corsa &c) const;
    RichiestaSituazioni r_;
    int blocco_;
    std::vector<Corsa> corse_;
    std::unique_ptr<Seguito> seguito_;  // the party read in stretches, between its stretches
    bool letto_ = false;
    size_t prossimo_ = 0;
};

// The document's mark on a statement row: "Pg" a payment, "M" a movement (`codspesa` 1), "F" an
// invoice (2), "N" a credit note.
QString siglaDocumento(bool pagamento, int codspesa);

// A line of the period on the statement: on the control account its amount is a debit or a
// credit and moves the party's balance; on another account it moves nothing. `saldo` is the
// row's debit less its credit, rounded to the currency.
struct MovimentoConto {
    bool sulConto = false, inDare = false;
    double dare = 0, avere = 0;
    double variazione = 0;  // the debit, or the credit taken off
    double saldo = 0;
};
MovimentoConto movimentoConto(bool sulConto, bool dare, double importo, int valuta);

// A party's close in a mode: the closing balance (opening and the period's balance, rounded to
// the currency) counts in the general balance in every mode; mode 1 leaves out a party closed at
// zero, mode 3 one without lines in the period. The total row shows the opening and the closing;
// mode 3 shows no opening and the period's balance.
struct ChiusuraSoggetto {
    double chiusura = 0;
    bool stampata = false;
    double riporto = 0;  // the total row's opening
    double saldo = 0;    // the total row's balance
};
ChiusuraSoggetto chiusuraSoggetto(int modo, double apertura, double periodo, bool nelPeriodo, int valuta);

// "Fornitori - " or "Clienti - ", the mode's "Partite aperte - ", "Situazione generale - " or
// "Lista movimenti nel periodo - ", and the period dd-mm-yyyy / dd-mm-yyyy.
QString titoloSituazioni(int tipo, int modo, const QDate &da, const QDate &a);

// The 37 columns of the statement cursor, in order.
QStringList colonneSituazioni();

// The statement's spreadsheet, two sheets of the cursor's columns. The rows: the header and
// movement rows, each entry's amounts (importot, riscosso, ritirpef, ritprevi, totiva) on its
// first row only and the party's carried-over balance (sitdebprec) left to its total row, so
// that a column adds up to the print; the totals: the parties' total rows.
struct FogliSituazioni {
    std::unique_ptr<Risultato> righe, totali;
};
FogliSituazioni fogliSituazioni(const Risultato &situazioni);

} // namespace tavrin
