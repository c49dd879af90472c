#pragma once
#include "frame/core/risultato.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The customer and supplier list of VAT operations of a period of the current fiscal year: every
// invoice and credit note of the journal with its taxable amount, tax, non-taxable and exempt
// amounts, grouped per party with the party's totals and a grand total, each document with the
// record code under which the telematic file declares it; for the spreadsheet lists, the warnings
// on fiscal codes and VAT numbers that look wrong. Everything is read and computed in memory:
// nothing is written to the tables.

namespace tavrin {

class database_link;

// What the list is made for.
enum class FormaElenco {
    Clienti,     // the customers' spreadsheet list: sales only
    Fornitori,   // the suppliers' spreadsheet list: purchases only
    Telematico,  // the telematic file: both sides, no warnings
};

// The run asked: the period typed and the current fiscal year.
struct RichiestaElenco {
    FormaElenco forma = FormaElenco::Clienti;
    QDate data_da, data_a;
    int anno = 0;
    QDate esercinit, esercend;
    // The settings row's VAT accounts: output, input and deferred VAT.
    QString ivaven, ivaacq, optconto1;
};

// The request for the current year of the open company: `qualereg` 10 customers, 11 suppliers;
// `tipofile` 3 or more the telematic file, else the sheets. Points the company data at the
// current year. Nothing when the settings' accounts cannot be read.
std::optional<RichiestaElenco> richiestaElencoAnnoCorrente(int qualereg, int tipofile, const QDate &data_da, const QDate &data_a);

// The class of a VAT code at rate 0.
enum class ClasseAliquotaZero { NonImponibile, Esente };
// Non-taxable when the code is "FC" or "15" or the description holds "ESCLUSO" or "FUORI CAMPO"
// (the rule of the VAT settlement); otherwise exempt when a word of the description begins with
// "ESENT" or "ESENZ"; otherwise non-taxable. Case is ignored.
ClasseAliquotaZero classeAliquotaZero(const QString &codice, const QString &descr);

enum class EsitoElenco {
    Pronto,      // the list is built
    Vuoto,       // nothing selected: `messaggio` says so; not an error
    Rifiutato,   // the year or the period refused, or an unattributed sales invoice: `messaggio`
    Errore,      // a query failed: `messaggio` holds the reason; nothing may be produced
};

struct ElencoClientiFornitori {
    EsitoElenco esito = EsitoElenco::Errore;
    QString messaggio;
    // The list cursor: one row per listed document, one total row per registry party, one grand
    // total row (columns: colonneElenco()).
    std::unique_ptr<Risultato> righe;
    // The warnings of the spreadsheet lists, one text each.
    QStringList avvisi;
};

// Builds the list. The registry party whose documents are read is the one of the nature that the
// document's side implies; a party marked excluded in the registry is left out with its documents.
ElencoClientiFornitori calcolaElencoClientiFornitori(database_link &link, const RichiestaElenco &r);

// The list cursor's columns, in their order.
const QStringList &colonneElenco();
// The 25 columns of the spreadsheet lists, in their order.
const QStringList &colonneFoglioElenco();

// The spreadsheet lists' two sheets, of the columns of colonneFoglioElenco() typed as a reader
// expects them: the dates of birth and of registration as dates, the party code and the payment
// mode as numbers. `documenti`: the listed documents, a credit note's amounts with the minus
// sign, so that a column adds up to the grand total; `totali`: the parties' total rows and the
// grand total, as the list cursor holds them.
struct FogliElenco {
    std::unique_ptr<Risultato> documenti, totali;
};
FogliElenco fogliElenco(const Risultato &elenco);

// Messages of the run.
inline const char *const MSG_ELENCO_ANNO = "L'esercizio non può essere anteriore al 2012.";
inline const char *const MSG_ELENCO_99999 =
    "Elaborazione annullata. Risultano fatture con codice anagrafico 99999,vanno attribuite a un soggetto in Rubrica.";

} // namespace tavrin
