#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The fiscal year record: one row of table `eserc` per calendar year, with its kind, currency,
// document and protocol counters, the end dates of its last definitive register prints and its
// VAT settlement parameters. The run's current year is made current with
// `odatigen->puntaesercizio(anno)`, which reloads the row into `odatigen->datiesercizio`;
// `esercizioCorrente()` reads it from there.
//
// Counters are read and advanced only inside the save's write transaction:
// `leggiEsercizioPerAggiornare` reads the row under the transaction's lock (SQLite: the write
// lock of BEGIN IMMEDIATE; PostgreSQL: the row locked FOR UPDATE) and `scriviEsercizio` stores
// it in the same transaction, so two workstations never take the same number.

namespace tavrin {

class Risultato;
class Transazione;
class database_link;

// Kinds of year, `eserc.natura`.
enum NaturaEsercizio : int {
    NATURA_NORMALE = 1,    // "Esercizio contabile normale"
    NATURA_PREGRESSO = 2,  // " Pregresso (limitato per insoluti)": no numbering checks or bookkeeping
};

// Every field of `eserc`, in the table's order: X(type, name).
#define TAVRIN_CAMPI_ESERC(X)                                                                             \
    X(int, id_anno) X(int, natura) X(int, ctfattven) X(QDate, lastdfven) X(int, ctnoteven)               \
    X(QDate, lastdnota) X(int, ctprotacq) X(int, lastdfacq) X(int, faiprotacq) X(QDate, bolloven)        \
    X(QDate, bolloacq) X(QDate, bollocron) X(QDate, bollomastr) X(QDate, liquipebol)                     \
    X(QDate, liquianbol) X(int, valutaeser) X(bool, chiuso) X(bool, liquitrim) X(double, tassotrim)      \
    X(double, riportoiva) X(double, minimoiva) X(int, ctfnonstd) X(QString, n2fnonstd)                   \
    X(QDate, datafnstd) X(QString, num2fatt) X(QString, num2note)

#define TAVRIN_DICHIARA_CAMPO(tipo, nome) tipo nome{};

// One fiscal year:
//   id_anno     the year (key)
//   natura      NATURA_NORMALE or NATURA_PREGRESSO
//   ctfattven, num2fatt, lastdfven   last sales invoice of the standard numbering, its letter and
//               its document date (a later invoice may not be dated before it)
//   ctnoteven, num2note, lastdnota   last credit note numbered apart (odatigen->stessanum false)
//   ctprotacq   last purchase protocol; faiprotacq 1 automatic protocol; lastdfacq not used
//   ctfnonstd, n2fnonstd, datafnstd  the additional invoice numbering ("B" when created)
//   bolloven, bolloacq, bollocron, bollomastr, liquipebol, liquianbol  end dates of the last
//               definitive prints of the sales and purchase VAT registers, the journal book, the
//               receipts and payments register, the periodic and the annual VAT settlement
//   valutaeser  currency of the year's books (1 lira, 2 euro; 2 from 2002)
//   chiuso      closed by the year-end closing
//   liquitrim, tassotrim, riportoiva, minimoiva  VAT settlement: quarterly, its interest,
//               the carry-over (negative for a credit) and the minimum payment
struct Esercizio {
    TAVRIN_CAMPI_ESERC(TAVRIN_DICHIARA_CAMPO)

    bool normale() const { return natura == NATURA_NORMALE; }
    // The interest percentage of a quarterly settlement: 0 or less counts as 1.50.
    double tassoTrimestrale() const { return tassotrim <= 0 ? 1.50 : tassotrim; }
    // The minimum VAT payment: a negative value counts as 0.
    double minimoVersamento() const { return minimoiva < 0 ? 0.0 : minimoiva; }
    QDate primoGiorno() const { return QDate(id_anno, 1, 1); }
    QDate ultimoGiorno() const { return QDate(id_anno, 12, 31); }
    bool operator==(const Esercizio &) const = default;
};

#undef TAVRIN_DICHIARA_CAMPO

// A new year's row as the fiscal years form creates it: the counters 0, the additional series'
// letter "B", the currency of the year (euro from 2002, else as asked).
Esercizio nuovoEsercizio(int anno, int natura = NATURA_NORMALE, int valuta = 2);
// The currency of a year's books: 2 (euro) from 2002, else the one asked.
int valutaLibriAnno(int anno, int valuta);

const QStringList &campiEserc();
// The row from a result that holds the fields of `eserc` (missing fields stay empty).
Esercizio esercizioDaRiga(const Risultato &r, int riga);
QVariantList valoriEsercizio(const Esercizio &e);

// The outcome of a read: `ok` false when the query failed (never read as "no year").
struct LetturaEsercizio {
    bool ok = false;
    std::optional<Esercizio> esercizio;  // empty when the year has no row
};

// Reads the year's row.
LetturaEsercizio leggiRigaEsercizio(database_link &link, int anno);
// Reads the year's row inside the caller's write transaction, locked until it ends.
LetturaEsercizio leggiEsercizioPerAggiornare(Transazione &t, int anno);
// Stores every field of the row (by `id_anno`) in the caller's transaction; false when the row
// is missing or the engine refused (the error is recorded, nothing shown).
bool scriviEsercizio(Transazione &t, const Esercizio &e);
// Stores the fields of `e` that differ from `letto`, the row as the caller's transaction holds
// it (read or known unchanged under its lock); nothing is written when none differs. False when
// the row is missing or the engine refused (the error is recorded, nothing shown).
bool scriviVariazioniEsercizio(Transazione &t, const Esercizio &letto, const Esercizio &e);
// The read of the year's row `r` (its row 0) as a read made after scriviVariazioniEsercizio
// stored `e` over `letto` would give it: the changed fields replaced by the values the table
// then holds. Nothing when `r` does not hold `letto`.
std::optional<Risultato> rigaEsercizioVariata(const Risultato &r, const Esercizio &letto, const Esercizio &e);

// The current year of the run as `odatigen->datiesercizio` holds it; nothing without a
// company or when the current year has no row.
std::optional<Esercizio> esercizioCorrente();

} // namespace tavrin
