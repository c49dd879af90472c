#pragma once
#include "journal/core/scadenzepartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/partita.h"
#include "library/core/totaliconti.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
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

class database_link;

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
    // Mode 2: the answer to "delete the due items of the closed document?" when the caller has
    // asked it already (before its own transaction); asked by the save when absent.
    std::optional<bool> eliminaScadenze;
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

// Mode 2: the payment (amount in the document's currency, write-off) closes the document: what
// it has collected reaches its due net of withholdings, or there is a write-off.
bool chiusaDalPagamento(const TestataPartita &documento, double importo, double abbuono);
// Asks whether the due items of a document closed by its payment go; true for "Yes".
bool domandaEliminaScadenze();

// The number of purchase documents (invoices and credit notes, not payment entries) of any year
// with this document date, number (compared trimmed) and party. Nothing when the query failed.
std::optional<int> ctrldoppioneacq(const QDate &datadocum, const QString &codocum, int codcliforn);

// The description of an entry's due item: documents "F. " + number + ": " + the first 28
// characters of the party's name; movements the first 40 characters of the description.
QString descrizioneScadenza(const TestataPartita &testata);
// The schedule code of an entry's due items: 101 purchases, 102 sales, 10 more for RIBA.
int codiceElaborazioneScadenza(int settore, bool riba);

// The steps of the save that build what it stores from plain data, without reading or writing
// the books.

// The header as the save stores it, and what its completion found.
struct CompletamentoTestata {
    TestataPartita testata;
    double netto = 0;     // the amount less the withholdings, rounded to the currency
    bool chiusa = false;  // a save after a payment that closes the document
};
// Whether a line is on an account of a kind (the withholding accounts, the VAT accounts).
using ContoDiTipo = std::function<bool(const RigaPartita &)>;
// The withholding of the lines on the withholding accounts, rounded to the entry's currency: on a
// purchase entry its credits less its debits, on a sales entry its debits less its credits. The
// header's `ritirpef` of every entry the books store, payment entries included.
double ritenutaDelleRighe(const TestataPartita &testata, const QList<RigaPartita> &righe, const ContoDiTipo &diRitenuta);

// The fiscal year row of an entry generated on `data` (a payment, a collection, a credit note),
// made the current year first when `corrente`. Refused, after its message, for an empty date
// ("Scrittura senza data."), for a year after the last fiscal year or not one of the company's,
// or for a date before the document's `documento` when given ("Data pagamento inaccettabile."
// and the reason naming the date); nothing then, and nothing after the error when the year
// could not be read.
std::optional<Esercizio> esercizioDellaData(database_link &link, const QDate &data, const QDate &documento, bool corrente);

// The header completed for the save: the payments' block of a purchase invoice, the forced
// party code in capitals, the withholding (`ritirpef`) and VAT (`totiva`) of the lines rounded to
// the currency, the settlement fields of a new entry, of a stored one saved again and of one
// saved after its payment (`numreg` the stored entry's), and no exchange rate for an entry in
// its own currency.
CompletamentoTestata completaTestata(const Partita &entrata, const OpzioniSalvataggio &opzioni,
                                     const ContoDiTipo &diRitenuta, const ContoDiTipo &diIva);
// The header's first and second due dates from the payment terms (emptied when the document's
// due items go); the third due item to write, when any.
ScadenzaDaScrivere fissaScadenze(TestataPartita &testata, const std::optional<ScadenzePartita> &scadenze,
                                 bool eliminaScadenze);

// A year's totals changes, per year (a stored entry may lie in another year than its new form).
using VariazioniPerAnno = std::map<int, VariazioniTotali>;
// How a line posts (postingDiRiga in the save).
using PostingDi = std::function<RigaPosting(const TestataPartita &, const RigaPartita &, Segno)>;
// The totals' changes of a save: the stored entry's lines taken out as they were posted, the
// entry's lines put in (posted as not settled with `comeNonSaldata`, a save after a payment).
VariazioniPerAnno variazioniDelSalvataggio(const Partita *memorizzata, const Partita &entrata, bool comeNonSaldata,
                                           const PostingDi &postingDi);
// What the save does with the entry's due items: all of them go when the document's due items
// are eliminated; only an unsettled entry writes its first, second and third due items (the
// stored entry's first and second replaced).
ScadenzeEntrata scadenzeDelSalvataggio(const TestataPartita &testata, const TestataPartita *memorizzata,
                                       const ScadenzaDaScrivere &terza, bool eliminaScadenze, bool riba);
// A new sales invoice's number refused: another workstation has moved the counter of its
// numbering (standard, or additional with `numerazioneAggiuntiva`) since the check read the
// year (`letto`), and the number does not follow the counter as the locked row holds it.
bool numeroFatturaInaccettabile(const Esercizio &bloccato, const Esercizio &letto, const TestataPartita &testata,
                                bool numerazioneAggiuntiva);
// An unsettled invoice whose party lines (the customers' account in debit for sales, the
// suppliers' in credit for purchases) do not add up to its amount less the withholdings.
bool contropartiteIncoerenti(const Partita &entrata, const QString &contocli, const QString &contoforn, double netto);

} // namespace tavrin
