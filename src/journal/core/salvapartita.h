#pragma once
#include "library/core/partita.h"

#include <QDate>
#include <QString>

#include <optional>

// The save of a journal entry: the refusals and questions before anything is written, then one
// write transaction that holds everything the save stores (header, lines and their ids, the
// year's counters read and advanced under the transaction's lock, the totals as signed amounts
// added, the withholding and VAT totals, the entry's due items). Nothing is written when any step
// fails, so a second save of the same entry after a failure posts nothing twice: a stored entry's
// lines are taken out of the totals as the table holds them at the save, and its new lines put
// back, in the same transaction.
//
// The input is plain data: the entry (header and lines) as the form holds it and the save's
// options; the form's other state stays with the form.

namespace tavrin {

// Due dates and amounts computed from the payment terms for an unsettled document: the first
// and second go into the header (`datascadf1`/`impscad1`, `datascadf2`/`impscad2`), the third
// is written to the schedule only.
struct ScadenzePartita {
    QDate data1;
    double importo1 = 0;
    QDate data2;
    double importo2 = 0;
    QDate data3;
    double importo3 = 0;
};

struct OpzioniSalvataggio {
    // 1 an ordinary save; 2 the save of a document after a payment, collection or credit note
    // was created from it (payment date, amount and write-off below).
    int modo = 1;
    QDate datapagamento;
    double importo = 0;
    double abbuono = 0;
    // 0 a new entry; above 0 the `numreg` of the stored entry being changed.
    int inaggiornamento = 0;
    // A new entry already stored by this form: no further save is accepted.
    bool bloccamodifiche = false;
    // Company option "Chiusura delle nuove scritture alla registrazione".
    bool registrachiude = false;
    // The entry is a document that was not settled when the form opened it (true when new).
    bool dasaldare = true;
    // 1 for an entry built from a transaction type that books an invoice without the party's line.
    int lnparticolare = 0;
    // "Blocco dei pag.ti" (purchase invoices) and "Riscossione con RIBA".
    bool bloccoPagamenti = false;
    bool riba = false;
    // The due items from the payment terms; when absent the header's own due dates are kept and
    // there is no third one.
    std::optional<ScadenzePartita> scadenze;
};

struct EsitoSalvataggio {
    bool registrata = false;  // the entry was stored
    bool chiudi = false;      // the form closes
    bool blocca = false;      // the form stays open on the stored entry, locked ("Stampa" shown)
    int numreg = 0;
};

// Stores the entry. On success `partita` holds the entry as stored (number, protocol, line ids,
// settlement and totals fields). When the save stops or fails nothing is written and `partita`
// keeps what was typed, but for the check's normalisation (amounts rounded, empty lines removed).
// Messages and questions go through FaMyAlert.
EsitoSalvataggio scrivipartita(Partita &partita, const OpzioniSalvataggio &opzioni = {});

// The number of purchase documents (invoices and credit notes, not payment entries) of any year
// with this document date, number (compared trimmed) and party. Nothing when the query failed.
std::optional<int> ctrldoppioneacq(const QDate &datadocum, const QString &codocum, int codcliforn);

// The description of an entry's due item: documents "F. " + number + ": " + the first 28
// characters of the party's name; movements the first 40 characters of the description.
QString descrizioneScadenza(const TestataPartita &testata);
// The schedule code of an entry's due items: 101 purchases, 102 sales, 10 more for RIBA.
int codiceElaborazioneScadenza(int settore, bool riba);

} // namespace tavrin
