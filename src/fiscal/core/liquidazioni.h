#pragma once
#include "fiscal/core/registriiva.h"
#include "frame/core/risultato.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The VAT settlements of the current fiscal year and the figures of the annual VAT
// communication. The lines (both sides, from 1 January to the period's end) are read once as
// grouped sums, one row per day and per combination of what the computation reads of a line; the
// computation over them needs no table and no form: the periodic settlement
// (month or quarter) with the balance carried from the earlier periods, the December advance,
// the interest of quarterly settlements and the minimum payment; the annual settlement; the
// one-row cursor of the annual communication.

namespace tavrin {

class database_link;

// What a settlement asks.
enum class TipoLiquidazione { Periodica, Annuale, Comunicazione };

// Journal lines of one registration date (or one period) that the computation reads alike, with what it reads
// of their entries: the lines of equal fields, of the same sign, added up. A line's account
// counts only as one of the VAT accounts of the settings (`ivaven`, `ivaacq`, `optconto1`), any
// other is read as empty. The lines that a code with a non-deductible share splits (not on a VAT
// account) go into groups of one amount each, as the split of each line is rounded on its own.
struct RigaLiquidazione {
    QDate datareg;
    int settore = 0;       // 1 purchases, 2 sales
    int codspesa = 0;      // 1 movement, 2 invoice, 3 credit note
    bool tipo = false;     // payment or collection entry
    int tipofatven = 0;    // 9 on deferred-VAT activation entries, else 0
    QString codpartita;    // " FC" for an "FC" entry code, else empty
    QString contoalfa, dareavere, codiva, codnatura;
    double importo = 0;    // the amount that counts `volte` times
    int volte = 1;         // 1 for the lines added up; their number for lines of one amount
    int righe = 1;         // the lines of the group
};

// The lines of the selection, grouped, by registration date. Kinds Periodica and Annuale:
// deferred-VAT activation entries, documents that are not payment entries and "FC" movements;
// Comunicazione: deferred-VAT activation entries and documents that are not payment entries. With the period's first day the lines
// from that day on are grouped as of that day and the earlier ones by month, as of the month's
// first day (all the computation reads of their dates); without it, by day. What the query
// reads does not grow with the lines beyond the periods and the codes. Nothing when the query
// failed.
std::optional<QList<RigaLiquidazione>> selezioneLiquidazione(database_link &link, TipoLiquidazione tipo, int anno,
                                                             const QDate &data_a, const QDate &data_da = QDate());

// The December advance of a periodic settlement: when the period starts in December (in
// October for a quarterly settlement), the sum of the lines on `ivaerario` of nature "VP15"
// registered in the period, debit and credit alike; else 0. Nothing when the query failed.
std::optional<double> accontoDicembre(database_link &link, const QString &ivaerario, const QDate &data_da,
                                      const QDate &data_a, bool trimestrale);

// The year's values that a settlement reads.
struct ParametriLiquidazione {
    TipoLiquidazione tipo = TipoLiquidazione::Periodica;
    QDate data_da, data_a;
    bool trimestrale = false;
    double riportoiva = 0;   // balance of the previous year: positive owed, negative credit
    double minimoiva = 0;    // minimum payment (a negative value counts as 0)
    double tassotrim = 1.5;  // interest of quarterly settlements (0 or less counts as 1.50)
    double acconto = 0;      // the December advance
    int valuta = 2;
    QString ivaven, ivaacq, optconto1;
};

// The settlement computed (the VAT accounts the parameters name are those of the settings,
// which the selection reads).
struct Liquidazione {
    Risultato righe;         // descrcod, impven, ivaven, impacq, ivaacq
    QList<TotaliCodiceIva> codici;
    bool sospesa = false, attivata = false;
    double imponibileVendite = 0, ivaVendite = 0;   // sales taxable and tax (activated tax included)
    double imponibileAcquisti = 0, ivaAcquisti = 0;
    double ivaIndetraibile = 0, ivaDetraibile = 0;
    double riporto = 0;      // the balance carried from the earlier periods
    double ivaPeriodo = 0;   // output less deductible input VAT
    double interessi = 0;
    double dovuto = 0;       // the amount due (the advance not subtracted); negative a credit
    double acconto = 0;
    int lineeEsaminate = 0;  // journal lines
};

// The settlement over the selected lines (kinds Periodica and Annuale).
Liquidazione calcolaLiquidazione(const QList<RigaLiquidazione> &righe, const ParametriLiquidazione &p,
                                 const std::function<void(int)> &avanzamento = {});

// The figures of the annual VAT communication.
struct DatiComunicazione {
    QString denom, codfisc, partiva, vp6;
    int anno = 0;
    double vp1_1 = 0, vp1_2 = 0, vp2_1 = 0, vp2_2 = 0, vp5 = 0, vp7_1 = 0, vp7_2 = 0, vp8_2 = 0;
    double vp9 = 0, vp10_1 = 0, vp10_2 = 0, vp15 = 0;
    // The totals per movement nature, in the order of `arraynaturamov`.
    QList<std::pair<QString, double>> nature;
};

// A VAT code of rate 0 that counts as non-taxable rather than exempt: "FC" or "15", or a
// description holding "ESCLUSO" or "FUORI CAMPO" in any letter case.
bool codiceNonImponibile(const QString &codice, const QString &descr);

// The annual figures over the selected lines of the whole year (kind Comunicazione); the firm's
// identity is left to the caller. The deferred tax activated in the year (collections of
// deferred-VAT invoices, of this year or an earlier one) is in the output VAT and its taxable in
// the sales operations, as the annual settlement counts them; a deferred-VAT invoice not yet
// collected is in neither.
DatiComunicazione calcolaComunicazione(const QList<RigaLiquidazione> &righe, const ParametriLiquidazione &p,
                                       const std::function<void(int)> &avanzamento = {});

// The one-row cursor of the communication, in the order of its layout's fields.
Risultato cursoreComunicazione(const DatiComunicazione &d);
// The names of its twelve amounts, in the order of the form.
const QStringList &importiComunicazione();

} // namespace tavrin
