#pragma once
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The import of the invoices and credit notes that the family's billing archive has issued
// (`doc` joined with its billing address `indir`, through `odbpondra`) as sales entries of the
// current fiscal year, with the collection entry of a document paid on another date.
//
// Each document is one write transaction: its entry, its collection entry, the registry
// customer, the year's import counters (read under the transaction's lock) and the totals of
// both entries posted as signed amounts. A run stopped by an error keeps every document saved
// before it and leaves nothing of the stopped one; the counters never get ahead of the entries,
// so the next run continues after the last document saved.

namespace tavrin {

// Which documents a run takes (the option group of the page).
enum OpzioneDocumenti : int {
    DOCUMENTI_COMUNE = 1,  // invoices and credit notes with one numbering
    DOCUMENTI_FATTURE = 2, // invoices with a numbering of their own
    DOCUMENTI_NOTE = 3,    // credit notes with a numbering of their own
};

struct CriteriFatture {
    int opzione = DOCUMENTI_COMUNE;
    QString da;          // "Importa dal numero: " as typed
    QString letteraDa;   // its letter (taken only when a capital A to Z)
    QString a;           // "Al numero:"
    QString letteraA;
    QDate finoal;        // "O fino alla data del:"
    QString codnimp = QStringLiteral("15");  // VAT code of the non-taxable expense lines
};

// Asked when an entry does not balance and the user wants to name a sub-account for the
// difference: the chosen sub-account id, "" when cancelled.
using SceltaContoAppoggio = std::function<QString()>;

// Error codes of a run that ended early.
enum ErroreImportFatture : int {
    IMPORT_ERRORE_SCRITTURA = -1,  // a save or the commit failed
    IMPORT_ERRORE_NESSUNO = 0,
    IMPORT_ERRORE_SEQUENZA = 1,
    IMPORT_ERRORE_RITPREVI = 2,
    IMPORT_ERRORE_PAREGGIO = 3,
    IMPORT_ERRORE_INTESTATARIO = 4,
    IMPORT_ERRORE_CODICE_CLIENTE = 5,  // the customer code belongs to another holder
    IMPORT_ERRORE_FERMATA = 6,         // stopped by a message of its own (numbering, currency)
};

struct EsitoImportFatture {
    bool eseguita = false;  // the checks were passed and the documents selected
    int importati = 0;      // documents saved by the run
    int errore = IMPORT_ERRORE_NESSUNO;
};

// Runs the import; every message goes through FaMyAlert. Does nothing in the stand-alone kinds.
// `prova`, when given, is called with the position (1 on) of each document just before its
// transaction commits; false makes that commit fail (for tests of the rollback).
EsitoImportFatture importafatture(const CriteriFatture &criteri, const SceltaContoAppoggio &scelta = {},
                                  const std::function<bool(int)> &prova = {});

// The "last imported" label of the option chosen and the first number proposed for the range
// (nothing when the last import carried a letter).
struct UltimoImportato {
    QString etichetta;
    std::optional<QString> proposta;
};
UltimoImportato ultimoimportato(int opzione);

// The accounts of the settings that an imported document's lines use (the flat-rate refund
// and the social-security withholding left empty when they are not usable).
struct ContiDocumentoImportato {
    ContiImpostazioni impostazioni;
    QString codnimp;  // the VAT code of the non-taxable expense lines
};

// An imported document's amounts as its entry takes them.
struct ImportiDocumento {
    bool nota = false;  // a credit note: the revenue in debit, the customer in credit
    QDate data;
    int valuta = VALUTA_EURO;  // the document's currency, the year's
    QString contoOnorari;
    double onorari = 0, rimborso = 0, spese = 0, cnap = 0, iva = 0, speseNi = 0, irpef = 0, ritprevi = 0;
    double dovuto = 0;            // due from the customer: the total less both withholdings
    QString codiva;               // the document's VAT code
    bool cnapImponibile = false;  // the social-security surcharge is taxable (it takes the VAT code)
    bool pagatoAllaData = false;  // paid on the document's date through `contoSaldo`
    QString contoSaldo;
};

// The document entry's lines, before any balancing line: fees, refund, taxable expenses,
// surcharge, VAT and non-taxable expenses on the revenue side, the withholdings and the amount
// due on the customer's; paid on its date, the customer's account in and out and the payment's
// account. Lines of a zero amount are left out; every amount is rounded to the document's
// currency.
QList<RigaPartita> righeDocumentoImportato(const ImportiDocumento &documento, const ContiDocumentoImportato &conti);

// The house number of a street: the trailing token after the last blank or comma when it
// begins with a digit; "" when there is none.
QString numerocivico(const QString &via);

} // namespace tavrin
