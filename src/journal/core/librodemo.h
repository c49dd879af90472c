#pragma once
#include <QString>

#include <functional>

// Sample bookkeeping for a new company made with the demo's chart of accounts: customers and
// suppliers of a law office stored through the registry's record cursor, the office's transaction
// types (fee invoices with and without withholding, purchase invoices, the usual movements), then
// a year of entries (fee invoices with the welfare-fund surcharge, VAT and withholding, purchase
// invoices, a few movements) each stored through the entry save, and the collections and
// payments of those documents made through the payment engine, so totals, counters, due items
// and what each invoice was paid are those a user would get; last, for a demo of a year already
// over, the next fiscal year, so that the demo's year can be closed.

namespace tavrin {

class database_link;

enum class ProfiloLibroDemo {
    // The demo's month: fee invoices with and without withholding, three purchase invoices,
    // collections and payments of earlier documents, two other movements.
    Dimostrativo,
    // Five lines an entry on average: fee invoices of six lines and purchase invoices of four.
    Benchmark,
};

struct RichiestaLibroDemo {
    int partite = 204;  // entries to store
    ProfiloLibroDemo profilo = ProfiloLibroDemo::Dimostrativo;
    // Called after every stored entry with the number stored so far.
    std::function<void(int)> avanzamento;
};

struct EsitoLibroDemo {
    bool riuscito = false;
    int soggetti = 0;  // parties stored
    int partite = 0;   // entries stored
    int righe = 0;     // their lines
};

// Fills the company of the SQLite file `czelnor.db` in `cartella` (made by the demo's creation,
// with no entries yet): opens it on its own link for the time of the work and puts back the
// program's link, settings and id allocator as they were. The entries are dated from 1 January
// of the company's current year to its last day, or in the running year to today (at
// least to the end of January). On a failure
// the error is recorded (ultimoErrore) and the entries stored so far stay.
EsitoLibroDemo popolaAziendaDemo(const QString &cartella, const RichiestaLibroDemo &richiesta = {});
// The same on a company already open on `link`, of either engine.
EsitoLibroDemo popolaAziendaDemo(database_link &link, const RichiestaLibroDemo &richiesta = {});

// Fills the frame's service `popolaAziendaDemo` with the demo's sample bookkeeping.
void registraLibroDemo();

} // namespace tavrin
