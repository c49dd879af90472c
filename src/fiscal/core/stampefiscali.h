#pragma once
#include "frame/core/risultato.h"
#include "ledger/core/esercizio.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

// What the fiscal prints share: their kinds, the period check, the register state (the end date
// of the last confirmed definitive print of each kind, in the fiscal year's row), the titles and
// headings, the heading sheets and the list of suspended invoices.

namespace tavrin {

class database_link;

enum TipoStampaFiscale : int {
    STAMPA_VENDITE = 1,           // fees or sales VAT register
    STAMPA_ACQUISTI = 2,          // purchase VAT register
    STAMPA_GIORNALE = 3,          // journal book or cash chronological register
    STAMPA_LIQUIDAZIONE = 4,      // periodic VAT settlement
    STAMPA_LIQUIDAZIONE_ANNO = 5, // annual VAT settlement
    STAMPA_DATI_COMUNICAZIONE = 6,
    STAMPA_INCASSI_PAGAMENTI = 7, // receipts and payments register (cash kinds)
};

// The print the form asks, as the kind's runner sees it.
struct ContestoStampaFiscale {
    int tipo = 1;
    bool cassa = false;        // cash kinds of accounting
    bool cronologico = false;  // kind 3 of the cash kinds: the cash chronological register chosen
    bool definitiva = false;   // "Stampa su bollato"
    QDate data_da, data_a;
    int anno = 0;
    int valuta = 2;            // currency of the year
    int ripartenza = 0;        // "Stampa, nel periodo, dal prot. n.:", 0 for none
    Esercizio esercizio;       // the year's row as the form holds it
};

// The outcome of a kind's reading; Rifiutata: the request cannot be printed as asked, for the
// reason the runner gives.
enum class EsitoLettura { Errore, Vuota, Pronta, Rifiutata };

// The caption of a kind in the form.
QString didascaliaStampa(int tipo, bool cassa);
// The print's title (followed by the period, except for kind 5); kind 3 as the journal book
// unless `cronologico`.
QString titoloStampa(int tipo, bool cassa, const QDate &da, const QDate &a, int anno, bool cronologico = false);

// "Periodo errato" is due: for kinds 1, 2, 3, 4 and 7 a date missing or outside the year, or a
// start after the end. Kinds 5 and 6 print the whole year whatever was typed.
bool periodoErrato(int tipo, const QDate &da, const QDate &a, int anno);

// The register state field of a kind (kind 6 has none: the empty date).
QDate dataBollato(const Esercizio &e, int tipo);
// Sets the kind's field; false for kind 6 or an unknown kind.
bool impostaBollato(Esercizio &e, int tipo, const QDate &data);
// A definitive print of the period conflicts with the stored state: kinds 1 to 4 and 7 when a
// date of the period is before the stored one (an empty stored date never conflicts); kind 5
// once the annual settlement was printed definitively (stored 31 December).
bool conflittoBollato(int tipo, const Esercizio &e, const QDate &da, const QDate &a);

// Stores the end date of a confirmed definitive print in the year's row: the row is read under
// the transaction's lock, only the kind's field changes, and the row is written in the same
// transaction. The stored row, or nothing when the year has no row or the engine refused
// (nothing changed).
std::optional<Esercizio> registraBollato(database_link &link, int anno, int tipo, const QDate &data);

// The heading that INTESREG proposes for a register code (1, 2, 31, 32, 4, 5, 7; 0 the menu's
// "REGISTRO xxxxxx - "), followed by the trimmed firm name.
QString intestazioneRegistro(int codice, bool cassa, const QString &denom);
// The heading code of a print kind (kind 3: 31 cash chronological register, 32 journal book);
// 0 for kind 6, which asks no heading.
int codiceIntestazione(int tipo, bool cronologico = false);

// The most sheets one heading print may number.
constexpr int MASSIMO_FOGLI = 2000;
// The sheet list of the heading print: one row (`eserc`, `pagda`) per sheet from the first page
// to the last; nothing when the list would be empty or longer than MASSIMO_FOGLI.
std::unique_ptr<Risultato> fogliIntestazione(int anno, int da, int a);
// The number that a typed text begins with (blanks before it aside); 0 when it begins with none.
int numeroIniziale(const QString &testo);

// The list of suspended invoices of the year: invoices (not movements or credit notes) of the
// side without a settlement date, by registration date; null when the query failed.
struct ElencoSospesi {
    std::unique_ptr<Risultato> righe;
    double daIncassare = 0, incassato = 0, residuo = 0;
};
std::optional<ElencoSospesi> elencoSospesi(database_link &link, int anno, int settore, int valuta);

} // namespace tavrin
