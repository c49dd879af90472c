#pragma once
#include "journal/core/salvapartita.h"
#include "library/core/partita.h"

#include <QDate>
#include <QString>

#include <functional>

// Payment and collection entries generated from a stored document (invoice or credit note):
// the payment or collection entry with its share of the document's lines, the bank advance
// subject to collection, and the optional extra expense paid through the same account.
//
// Everything one command stores goes in one write transaction: the new entries, their ids, the
// purchase protocol of a deferred-VAT activation, the document's update (the entry save in its
// payment mode, nested in the same transaction) and every total. The new entries post to the
// totals of the year of their own date. Any failure leaves the books as they were.

namespace tavrin {

// What the payments page hands over when a command is pressed.
struct DatiPagamento {
    QDate data;             // "Data:"
    double importo = 0;     // "Importo:", in the currency of the payment's year
    QString conto;          // "A mezzo conto:", a sub-account id
    double dovuto = 0;      // "Da corrispondere", in the document's currency (payments only)
    double abbuono = 0;     // "Importo dell'abbuono:" (payments only)
    int segnoAbbuono = 1;   // 1 "In meno", 2 "In più"
    bool spese = false;     // "Registrazione spese"
    double importoSpesa = 0;
    QString contoSpesa;     // "Conto di spesa"
    bool bloccoPagamenti = false;  // "Blocco dei pag.ti"
};

// The preview of a new entry (the lines form): true for "OK", false for "Annulla".
using AnteprimaPagamento = std::function<bool(const Partita &nuova, int valuta)>;

enum ModoPagamento : int {
    PAGAMENTO_INCASSO = 1,   // "Registra il pagamento"
    ANTICIPAZIONE_SBF = 2,   // "Anticipazione  SBF"
};

struct EsitoPagamento {
    bool registrato = false;     // the command's transaction was committed
    int lnrifprimanota = 0;      // the entry the opener shows next (0 after an extra expense)
    int numregPagamento = 0;     // the payment, collection or advance entry
    int numregSpesa = 0;         // the extra expense entry
    bool protocolloAssegnato = false;
    EsitoSalvataggio documento;  // the document's update (payments only)
};

// The header of an entry generated from a document (payment, advance, expense, credit note):
// registered and settled on `data`, in the year's currency `valutaAnno` with the document's as
// `valutaorig`, the document's side, number, letter, date and party name, the amount and the
// description given.
TestataPartita testataGenerata(const TestataPartita &documento, const QDate &data, int valutaAnno, double importo,
                               const QString &causale);

// Generates and stores the entries of the command (`modo` as ModoPagamento) for the stored
// document `documento` (as the form holds it; on success of a payment it holds the document as
// re-saved). `opzioniDocumento` are the form's save options; the payment fields are filled here.
// `anteprima` is asked when an extra expense is booked (without it every preview is accepted).
// Refusals and messages go through FaMyAlert; the company's current year is the document's again
// on every way out. Refused, with nothing stored: a document never stored (`numreg` 0); an entry
// whose lines differ by more than the excess paid and one unit of the currency (the automatic
// write-off is only for those), with the amount and the accounts carried outside the suspended
// balance named; an entry whose postings would leave the accrual or the cash basis unbalanced,
// with the accounts posted on both bases named.
EsitoPagamento creascritpag(int modo, Partita &documento, const DatiPagamento &dati,
                            OpzioniSalvataggio opzioniDocumento = {}, const AnteprimaPagamento &anteprima = {});

} // namespace tavrin
