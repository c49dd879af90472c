#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

// The fields of an asset card (`cespiti`) that the depreciation engine, its check and the
// balance figures read.
struct SchedaCespite {
    int bene_id = 0;
    int tipoamto = 0;    // 1 indirect (fund account), 2 direct
    int modif = 0;       // 1 automatic plan, 2 manual
    double perceff = 0;  // effective yearly rate, percent
    double percprimo = 0;  // share of the rate in the first year, percent
    double costo = 0;
    QDate dataacq;       // start of depreciation: its year is the plan's first year
    QDate datavend;      // sale date; null while owned
    double percambile = 0;  // non-deductible share, percent
    double mesi = 0;     // months of use
    double rivalutaz = 0;
    QDate datarival;
    QString contopatri;
    QString contocosto;
    QString contofondo;
    QString contoinde;
    int eserfine = 0;
    int esercstop = 0;
    int valutabene = 0;  // 1 lira, 2 euro
};

// One row of a depreciation plan (`benimov`), as the engine sees it.
struct RigaPiano {
    qint64 id_mov = 0;  // 0: never saved
    int id_bene = 0;
    int eserc = 0;
    double perc = 0;
    double quota = 0;
    double fondo = 0;
    double residsi = 0;
    double residno = 0;
    double costoeserc = 0;
    bool nuova = false;       // appended by this computation
    bool eliminata = false;   // to be dropped: a year after the last year of a sold asset
};

// The rules of one computation.
struct RegolePiano {
    int modo = 1;            // 1 the card, 2 the closing and the balance figures, 3 the fund at a sale
    bool integrale = false;  // full computation: until the fund reaches the base
    int ultimoanno = 0;      // the last year to compute (also the year whose rate short months reduce)
    int regolamesi = 1;      // 1 and 3 the card's months, 2 the months of the year elapsed to `oggi`
    QDate oggi;
    int esercur = 0;         // the current fiscal year
    bool euro2001 = false;   // the fiscal year 2001 is kept in euro: the lira plan switches a year early
    // Lire into euro at the legal rate, rounded to the cent; nothing when the rate is unknown.
    std::function<std::optional<double>(double lire)> lireineuro;
};

// What one computation did.
struct RisultatoPiano {
    bool completo = false;        // false: data missing, nothing computed
    int annofine = 0;             // the end year of modes 1 and 2
    double fondo = 0;             // the fund after the last computed year
    int ultimoanno = 0;           // the last year the computation went through (computed or kept;
                                  // for a manual plan the latest year of its rows)
    std::optional<int> eserfine;  // mode 1: the card's new `eserfine`, when it changes
    QString avviso;               // mode 1: the message about the months of use, "" for none
    bool senzaCambio = false;     // not computed: the lira's rate is missing at the euro year
};

// The rows a full computation may produce at most: a quota that rounds to zero would otherwise
// never bring the fund to the base.
constexpr int MASSIMO_RIGHE_PIANO = 200;

// The months of use counted by the months rule 2 on a day: the month's number, less one up to
// the 15th.
int mesitrascorsi(const QDate &oggi);

// The year of the last depreciation of a sold asset (`datavend` later than `dataacq`): the sale's
// year when it fell on 31 December, else the year before; nothing for an asset still owned.
std::optional<int> annostop(const SchedaCespite &scheda);

// True when the card holds what a computation needs under these rules: cost, effective rate,
// first-year share and months (as the months rule counts them) above zero, and a start of
// depreciation from the year 1900.
bool datisufficienti(const SchedaCespite &scheda, const RegolePiano &regole);

// The rate of a computed year, percent to 4 decimals: in the first year the effective rate's
// first-year share over the months applied; in a year that short months reduce (`ridotto`: the
// last year to compute) the effective rate over the months, when they are fewer than 12; else
// the effective rate.
double aliquotaAnno(const SchedaCespite &scheda, bool primo, bool ridotto, double mesi);

// A year's quota as the fund takes it: reduced to what brings the fund to the base when it would
// go past it (at the currency's decimals), and its undeductible share (`percambile` percent of
// it, rounded to the currency).
struct QuotaPostata {
    double quota = 0;
    double nonded = 0;
    bool ridotta = false;  // the quota was reduced to the rest of the base
};
QuotaPostata postaquota(double quota, double base, double fondo, double percambile, int valuta);

// Computes the plan of the card into the rows, year by year from the first year. `righe` holds
// the stored rows of the asset in increasing `id_mov` order; the computation changes them,
// appends the years it needs (`nuova`) and marks for dropping the rows after a sold asset's last
// year. A manual plan is not computed: in mode 1 it receives one blank row for the user.
RisultatoPiano calcolapiano(const SchedaCespite &scheda, QList<RigaPiano> &righe, const RegolePiano &regole);

// Why a card cannot be depreciated; Nessuno when it can.
enum class DifettoCespite {
    Nessuno,
    Costo,
    Aliquota,
    PrimoEsercizio,
    Mesi,
    DataAcquisto,
    ContoPatrimoniale,
    ContoFondo,
    ContoIndeducibile,
    ContoCosto,
};
// The first missing datum of a card, in the order the check tests them.
DifettoCespite difettocespite(const SchedaCespite &scheda);

} // namespace tavrin
