#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <memory>

// The payment schedule of table `scadenze`: the placing of recurring items (monthly, code 1;
// yearly, code 2) in a period, the preset periods of the schedule's opening, the search of the
// items due in a period, and the card of one item with its checks, its save and the deletion of
// several items, each user action in one transaction. "Today" is an argument of every routine
// that reads it.

namespace tavrin {

class CursoreVista;
class Risultato;
class VistaConCursore;
class sc_scadenze;

// The date of day `giorno` of month `mese` of year `anno`; the empty date when there is none
// (day 0, 31 April, 29 February of a year that is not a leap year).
QDate dataScadenza(int giorno, int mese, int anno);

// True when the date lies from `da` to `a`, both included; the empty date lies before every
// date, so with `da` given it lies outside, and with both ends empty only the empty date lies
// inside.
bool nelperiodo(const QDate &data, const QDate &da, const QDate &a);

// The date on which a monthly item due on day `giorno` is placed in the period `da`-`a` (today's
// month chooses among the months of a longer period); when that date does not lie in the
// period, the item's first date that does; the empty date when it falls due on no day of the
// period, or when either end is empty.
QDate calcrangeday(int giorno, const QDate &da, const QDate &a, const QDate &oggi);
// The first date from `da` to `a` that falls on day `giorno` of month `mese`; the empty date
// when there is none or either end is empty.
QDate calcrangemese(int giorno, int mese, const QDate &da, const QDate &a);

// The text ("5-3-2013", no leading zeros) of the date `lngiorni` days before (`lnverso` -1) or
// after (any other value) the day of `ldataoggi` in month `lnmese` of year `lnanno`; "" when that
// day does not exist.
QString datapergiorni(int lnverso, const QDate &ldataoggi, int lnmese, int lnanno, int lngiorni);

// The period the schedule searches at its opening.
struct PeriodoScadenze {
    QDate da;
    QDate a;
    QString etichetta;
};
// From the setting `scadricerc`: 1 today ("del giorno."), 2 this month, 3 this month and the
// next, 4 `scadgprima` days before today to `scadgdopo` days after (each kept from 0 to 45);
// any other value (a setting never saved) as 2.
PeriodoScadenze periodopreimpostato(int scadricerc, int scadgprima, int scadgdopo, const QDate &oggi);

// The filters of a search. The automatic search (`llcerca` false) compares the code with
// `optnum4` as `optnum5` says (1 equal, 2 less, 3 greater, other not equal) when `optnum4` is
// above 0; the criteria search takes each filled box: the code and the entry number as whole
// numbers (their leading digits), the description contained without regard to case, the amount
// when not 0.
struct CriteriScadenze {
    bool llcerca = false;
    int optnum4 = 0;
    int optnum5 = 0;
    QString codice;
    QString descrizione;
    double importo = 0.0;
    QString numpartita;
};

// The search: the items dated from `da` to `a` and every recurring item, filtered, in a writable
// result with the columns scad_id, datascad, descrscad, numpartita, codelab, importo, giorno,
// mese and the deletion tick swelim (false). Recurring rows carry the date on which they are
// placed; the result shows only the rows within the period, by date (empty dates first), the
// first one current; `lntrovate` is their number. Null (and `lntrovate` 0) when the query failed.
std::unique_ptr<Risultato> cercascadenze(const QDate &da, const QDate &a, const CriteriScadenze &criteri,
                                         int &lntrovate, const QDate &oggi);

// Deletes the items of the ids, all in one transaction: every one or none. A recurring item goes
// with all its occurrences. False when nothing was deleted because of a failure.
bool eliminascadenze(const QList<int> &ids);

// The kind chosen on the card.
enum class TipoScadenza { UnaTantum = 1, Mensile = 2, Annuale = 3 };

// The card of one item: the record cursor sc_scadenze over an instance of W_SCADENZ, which
// holds no item, a new one, or one read by its id.
class SchedaScadenza {
public:
    SchedaScadenza();
    ~SchedaScadenza();
    SchedaScadenza(const SchedaScadenza &) = delete;
    SchedaScadenza &operator=(const SchedaScadenza &) = delete;

    bool valida() const;
    CursoreVista *cursore() const;

    // True while the card holds an item.
    bool haVoce() const;
    // Reverts what was not saved; a new item that was never saved leaves the card.
    void ripristina();
    // Reverts and starts a new empty item (id 0, code 0).
    bool nuova();
    // Reverts and reads the item of that id; false when it could not be read or is not stored.
    bool leggi(int scad_id);
    bool cambiata() const;
    QVariant valore(const QString &campo) const;
    void imposta(const QString &campo, const QVariant &valore);

    // The checks of the card for the kind, in order: a recurring kind needs code 1 or 2 (and the
    // one-off kind a code other than 1 and 2) ("Codice inaccettabile."); a one-off item that is
    // new or whose date changed may not be dated before today, nor undated ("Data
    // inaccettabile."); a recurring item loses its date and needs a day from 1 to 31 and, when
    // yearly, a month from 1 to 12 and no day above 29 in February ("Scadenza fissa:Riferimento
    // giorno/mese inaccettabile."). Answers the message of the first refusal, "" when none.
    QString controlla(TipoScadenza tipo, const QDate &oggi);
    // Checks, then saves the item in one transaction, a new one with an id of the counter
    // "scadenze" taken inside it. False with `rifiuto` set when a check refused (nothing is
    // shown), false with `rifiuto` empty when the save failed (the record cursor has shown why).
    bool registra(TipoScadenza tipo, const QDate &oggi, QString &rifiuto);

private:
    std::unique_ptr<VistaConCursore> vista_;
};

} // namespace tavrin
