#pragma once
#include "library/core/condizione.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace tavrin {

class Risultato;

// The account card's engine: the journal lines posted to one sub-account in a period, read on
// the accrual or the cash basis and narrowed by one criterion, with the balance carried forward
// from before the period, the running balance on every line, the totals and the period's
// figures. It only reads. The form shows its cursor through a model and its figures.

// The criteria of the card, in the order of `arrayricskconto`.
enum CriterioScheda : int {
    CRITERIO_GENERALE = 1,
    CRITERIO_CLIENTE = 2,
    CRITERIO_FORNITORE = 3,
    CRITERIO_PARTITA_IVA = 4,
    CRITERIO_CODICE_FISCALE = 5,
    CRITERIO_FATTURE_E_NOTE = 6,
    CRITERIO_FATTURE = 7,
    CRITERIO_NOTE = 8,
    CRITERIO_PAGAMENTI = 9,
    CRITERIO_CODICE_SPECIALE = 10,
    CRITERIO_NATURA = 11,
};

enum class BaseScheda { Competenza = 1, Cassa = 2 };

// What the opener hands the card.
struct AperturaScheda {
    QString conto;
    QString descrizione;
    int valuta = 1;            // currency of the card's figures
    int codclifo = 0;          // party number, 0 for none
    int natura = 0;            // 2 supplier, any other value customer (with a party)
    int pondra = 0;            // the party's id in the family's address book
    double riporto = 0;        // the party's opening amount (positive debit)
    int valutaRiporto = 1;     // its currency (`anagcf.valsitprec`), 1 lire, 2 euro
    int sceltaAnni = 1;        // 2: also the years before the current one
};

// The nine figures of the card.
struct FigureScheda {
    double dareparz = 0, avereparz = 0, saldoparz = 0;           // carried forward
    double totdare = 0, totavere = 0, saldo = 0;                 // totals, carried forward included
    double dareperiodo = 0, avereperiodo = 0, saldoperiodo = 0;  // the lines of the period
};

class SchedaConto {
public:
    // The card of the opening: the account's class and flags, the dates, the party, the
    // criterion and the basis as the opening sets them (`lnskcontopercassa` 1: accrual).
    void apri(const AperturaScheda &a, int percassa = 0);

    // Opening values.
    QString contosk;
    QString descrizione;
    QString classeconto;
    bool saldineg = false;
    bool contocassa = false;
    bool cassaAmmessa = false;  // the company keeps the cash basis
    int valutacur = 1;
    int anagtrattato = 0;
    int swanag = 0;
    int iddipondra = 0;
    double riportoanag = 0;
    int valutaRiportoAnag = 1;

    // The choices of the form, read by each load.
    QDate data_da, data_a;
    BaseScheda base = BaseScheda::Competenza;
    int criterio = CRITERIO_GENERALE;
    QString valoreCriterio;
    bool discendente = false;  // the company's setting: newest first

    // The card's title: "Mastrino del Conto:  " + id + " " + description.
    QString titolo() const;
    // The condition of the lines to read (join, account, dates, basis, criterion).
    Condizione condizione() const;
    // The lower date bound of the lines read.
    QDate inizioLettura() const;

    // Loads the card: the number of lines inside the period, 0 when none matches (then the
    // cursor and the figures stay as they were), nothing when the query failed (the error
    // recorded) or a line's currency has no rate (`messaggio` says which).
    std::optional<int> caricaconto();
    // The lines that the card reads (same account, basis, dates, criterion) sorted by party
    // number and date, for the per-party summary (one party never splits in two); nothing when the query failed. The card's
    // own cursor and figures are left alone.
    std::unique_ptr<Risultato> righePerNominativo() const;

    // The card cursor: the lines from "Dal:" on, in the order shown; null before a load found
    // lines. Its stored rows also hold the carried-forward lines, filtered out.
    const Risultato *righe() const { return righe_.get(); }
    Risultato *righe() { return righe_.get(); }
    FigureScheda figure;
    // Every amount of the figures and of the lines' `dare`, `avere` and `saldo` is in the card's
    // currency `valutacur`, each line converted from its own; the carried forward too.
    int valutariporto = 1;
    // Why the last load computed nothing: the message of a currency without a rate ("" else).
    QString messaggio;
    int righePeriodo = 0;
    int righeLette = 0;  // the lines the last load read (0: nothing changed)
    // The dates for which the negative-balance warning is due, in order.
    QList<QDate> saldiNegativi;

    // The texts of the card's figures and count label.
    static QString etichettaConteggio(int n);

private:
    // False, with `messaggio`, when an amount cannot be converted to the card's currency.
    bool calcola(Risultato &r);
    std::unique_ptr<Risultato> leggi(const QStringList &ordine) const;
    std::unique_ptr<Risultato> righe_;
};

// The fields of the card cursor, as the card's query names them, and the order of its lines
// (registration date, entry number, line).
const QStringList &campiScheda();
const QStringList &ordineScheda();

// "Risultano saldi negativi in data dd-mm-yyyy.".
QString testoSaldoNegativo(const QDate &data);

// The monthly summaries of the card's prints: a cursor of `denom` and the twelve months `gen`
// to `dic` and `anno`, debit amounts minus credit amounts by calendar month whatever the year.
std::unique_ptr<Risultato> cursoreMensile();
// Adds a line (date, side, amount) into the month's sum (side "D" adds, any other subtracts).
void mensilizza(const QDate &data, const QString &dareavere, double importo, std::array<double, 12> &mesi);
// One row "--" of every visible line of the loaded card, from its amounts in the card's currency.
std::unique_ptr<Risultato> mensileDelConto(const Risultato &righe);
// One row per party number over the per-party lines (lines without a party skipped), the name
// that of the party's newest line, whole; no row when no line names a party. Each line in the
// card's currency `valuta` (0: as stored); nothing when a currency has no rate (the conversion's
// message recorded).
std::unique_ptr<Risultato> mensilePerNominativo(const Risultato &perNominativo, int valuta = 0);
// The column names of the monthly cursor.
const QStringList &colonneMensili();
// The columns of the normal export of the card.
const QStringList &colonneEsportazioneScheda();

// The counterpart cursor: for each entry of the visible card lines, at its first row, every line
// of the entry in stored order, with the card row's header data and running balance; the lines on
// the account in `dare` or `avere` in the card's currency `valuta` (0: as stored), every line's
// `importo` in its entry's currency. Nothing when the lines could not be read, or a currency has
// no rate (the error recorded).
std::unique_ptr<Risultato> cursoreContropartite(const Risultato &righe, const QString &conto, int valuta = 0);

} // namespace tavrin
