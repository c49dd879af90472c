#pragma once
#include "library/core/condizione.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The ledger search: the criteria of the search form turned into one condition over the entry
// headers and, for the line criteria, one over their lines; the order of the hits; the query
// through ListaPartite (ListaPartiteConRiga with a line criterion), one row per entry. Every
// value taken from the typed text is a bound value; text criteria match literally.

namespace tavrin {

class Risultato;

// Kinds of search.
enum TipoRicercaPartite : int {
    RICERCA_NESSUNA = 0,
    RICERCA_EMESSE = 1,    // issued invoices (the sales side)
    RICERCA_ACQUISTI = 2,  // purchase invoices
    RICERCA_GENERALE = 3,  // all entries
};

// Rows of the criteria lists that the search treats specially (1 the first row, 0 none chosen).
enum RigaSaldo : int {
    SALDO_NESSUNO = 1,
    SALDO_SALDATE = 2,
    SALDO_NONSALDATE = 3,  // open items
    SALDO_SCADENZA = 4,
    SALDO_INCASSI = 5,     // collections or payments in the period
};
enum RigaTipoDocumento : int {
    TIPODOC_FATTURENOTE = 1,
    TIPODOC_FATTURE = 2,
    TIPODOC_NOTE = 3,
    TIPODOC_PAGAMENTI = 4,
    TIPODOC_GENERALE = 5,
};

// The choices of one invoice criteria page: the row of each list, 1 the first, 0 none.
struct CriteriFatture {
    int ordine = 0;          // "Ordine:" (arrayordinafat / arrayordinafataq)
    bool crescente = false;  // "Crescente"
    int tipodocumento = 0;   // "Tipo documento:" (arraytipofatt)
    int saldo = 0;           // "Scadenza:" / "Scad.za:" (arraysaldofatven / arraysaldofatacq)
    int ritenuta = 0;        // "Ritenuta:" (arraysino)
    int attestato = 0;       // "Attestato vers.RA:" (arrayattversven / arrayattversacq)
    int esclusivo = 0;       // "Criteri esclusivi:" (arrayricfatcli / arrayricfatforn)
};

// The state of the search form that a search reads, and the parts of it that a search changes
// (`ricercaattiva`, `partiteaperte`, the settlement choice of both pages in open-items mode).
struct CriteriRicerca {
    QDate data_da;
    QDate data_a;
    QString testoricerca;         // "Dato:"
    CriteriFatture vendite;       // page 4
    CriteriFatture acquisti;      // page 5
    bool aggiuntiva = false;      // page 1's option "Aggiuntiva"
    QString num2fatture;          // the letter of the additional numbering, "" none
    int generale = 0;             // page 3's "Criteri di ricerca:" (arrayricgen)
    bool escludifatture = false;  // page 3's "Escludi Fatture"
    bool ordinecrescente = false; // page 3's "Ordine crescente"
    bool partiteaperte = false;   // open-items mode
    int llspesom = 0;             // check mode: 1 issued invoices, 2 purchase invoices, 0 none
    int ricercaattiva = 0;        // kind of the last search, or the check number 4 to 8
};

// What the criteria give: the condition, the order and the query's flags; or, when a numeric
// criterion's text does not read as a number, no search and the message to show.
struct SelezioneRicerca {
    Condizione condizione;
    QStringList ordinamento;   // sort keys ("partcapo.datareg DESC", ...)
    int ordineSpeciale = 0;    // by the invoice number: 1 ascending, 2 descending, 0 none
    Condizione riga;           // a criterion on the lines ("" none): the entries having such a line
    QString sortcriterio;      // the first key of an order other than the default, "" otherwise
    QString errore;            // not empty: no search
};

// The condition and order of a search of the kind (1, 2, 3; any kind in check mode). Changes
// the criteria as the search does: the kind into `ricercaattiva` (but not in check mode), open
// items from settlement row 3, the settlement of both pages to row 3 in open-items mode.
SelezioneRicerca selezioneRicerca(int tipo, CriteriRicerca &criteri);

// The outcome of a search.
struct EsitoRicerca {
    std::unique_ptr<Risultato> risultato;  // one row per entry in the order of the search
    int rectrovati = 0;
    bool swtotali = false;  // the hits mix lire and other currencies
    QString sortcriterio;
};

// Runs the search of the kind: condition and order, query, one row per entry. Nothing (and the
// message shown) when a numeric criterion is not a number; nothing when the query failed (the
// link has reported it).
std::optional<EsitoRicerca> cercapartite(int tipo, CriteriRicerca &criteri);

// Typed text read as a whole number or as an amount with a decimal comma ("1.234,50");
// nothing when it is not one.
std::optional<qint64> interoDaTesto(const QString &testo);
std::optional<double> importoDaTesto(const QString &testo);

} // namespace tavrin

namespace tavrin {

// The journal entry form's "Successivo" (true) and "Precedente" (false) when it was opened from
// the ledger search: the request for the next or previous listed entry, which the search
// carries out once the entry form has closed.
void chiediPartitaVicina(bool successiva);

} // namespace tavrin
