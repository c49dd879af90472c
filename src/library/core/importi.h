#pragma once
#include "frame/core/mascheravaluta.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

// Amounts, currencies and number texts. A currency is its id: 1 the lira (no decimals), 2 the
// euro, further ids other currencies, all found in arrayvaluta by their id (column 4).
// A routine that writes its result back into the amount takes it by reference; the overload
// taking a const reference serves expressions and leaves them alone.

constexpr int VALUTA_LIRA = 1;
constexpr int VALUTA_EURO = 2;

// The currency of an amount whose record names none (an id of 0 or less) is the euro.
constexpr int valutaOEuro(int valuta) { return valuta > 0 ? valuta : VALUTA_EURO; }

// Rounds to the currency, halves away from zero: 0 decimals for the lira, 2 for the euro and
// every other currency. Rounding to a number of decimals (a rate, a percentage) is
// arrotondaDecimali's.
double Arrotonda(double &importo, int valuta);
double Arrotonda(const double &importo, int valuta);
// Two amounts equal in the currency: both rounded to it (Arrotonda) and compared. The one
// comparison of amounts.
bool stessoImporto(double a, double b, int valuta = VALUTA_EURO);
// The first amount the amount columns cannot hold to the cent (a double keeps 15 significant
// digits): amounts from here on are refused, never stored without their cents.
constexpr double IMPORTO_LIMITE = 1e13;
// Whether the amount can be stored to the cent: finite and below IMPORTO_LIMITE in size.
bool importoRegistrabile(double importo);
// A VAT amount: lire rise to the next whole lira (towards plus infinity), other currencies as
// Arrotonda.
double ArrotondaIva(double &importo, int valuta);
double ArrotondaIva(const double &importo, int valuta);
// Lire in thousands (a remainder above 500 rounds up), other currencies in whole units.
double Arrotondamille(double &importo, int valuta);
double Arrotondamille(const double &importo, int valuta);

// The rate of the currency in arrayvaluta (column 3 of the row whose column 4 is the id); nothing
// when the currency is not there.
std::optional<double> cambioValuta(int valuta);

// The amount converted from one currency to another, rounded to the target: amount times the
// source's rate divided by the target's (or by the rate given). Nothing when a currency is
// missing from arrayvaluta or a rate used is not above zero, so that an amount is never taken
// in the wrong currency; equal ids give the amount itself, unrounded.
std::optional<double> ConvertiValuta(double importo, int da, int a, std::optional<double> cambio = {});
// Whether amounts can be converted between the two currencies (always for equal ids).
bool convertibile(int da, int a);
// "La valuta N non risulta nella tabella delle valute: <conseguenza>", N the currency without a
// usable rate: the message of a conversion that cannot be made.
QString testoSenzaCambio(int da, int a, const QString &conseguenza);
// As ConvertiValuta; when the conversion is not possible that message is recorded
// (impostaErrore) and nothing is answered.
std::optional<double> convertiOSegnala(double importo, int da, int a, const QString &conseguenza);
// Converts through the euro: amount times the source's rate to the euro, rounded to 5 decimals,
// then divided by the target's rate unless the target is the euro. A rate of 0 is replaced by the
// source's rate of arrayvaluta, which is written back. Nothing when a currency is missing or a
// rate used is not above zero.
std::optional<double> ConvertiValutaAtre(double importo, int da, int a, double &cambioEuro);

// A sum for balance checks: every amount rounded to its own currency, and the total rounded to
// `valutaTotale`, all through Arrotonda, so that two sides compared at their decimals agree
// whatever the doubles' tails. Amounts in different currencies are added as they stand (convert
// them first).
struct ImportoInValuta {
    double importo = 0;
    int valuta = VALUTA_EURO;
};
double SommaArrotondata(const QList<ImportoInValuta> &importi, int valutaTotale);
// The same over the visible rows of a result (those meeting the condition when given): the
// amounts of `colonnaImporto`, each in the currency of its row's `colonnaValuta`.
double SommaArrotondata(const Risultato &righe, const QString &colonnaImporto, const QString &colonnaValuta,
                        int valutaTotale, const Risultato::Filtro &condizione = {});
// The same with one currency for every row and the total.
double SommaArrotondata(const Risultato &righe, const QString &colonnaImporto, int valuta,
                        const Risultato::Filtro &condizione = {});

// The percentage of the amount (0 for a percentage not above 0); not rounded.
double CalPercento(double importo, double percentuale);
// The net amount whose surcharge of the percentage gives the gross; not rounded.
double Scorpora(double lordo, double percentuale);
// 0 for an amount within one hundredth of zero (both ends included), else the amount.
double AzzeraCentesimo(double importo);

// The amount as number text in the target currency ("," decimals, 0 of them for the lira,
// 2 otherwise, "-" for negatives), with thousands points when asked; "" for zero unless the zero
// flag asks for "0" or "0,00". When the ids differ the amount is converted and the converted
// amount is written back; without a rate the text is "", the amount is left alone and the
// missing rate is recorded (impostaErrore).
QString VTOC(double &importo, int da, int a, bool punti = false, bool zeroMostrato = false);
QString VTOC(const double &importo, int da, int a, bool punti = false, bool zeroMostrato = false);
// Puts "." between the groups of three integer digits of a number text ("-12345,67" gives
// "-12.345,67"). The text holds no blanks.
QString MettiPunti(const QString &testo);
// The absolute amount with points, followed by " D" (positive) or " A" (negative) when the side
// flag is true; a negative amount keeps its "-" when asked; "" for zero.
QString MostraDareAvere(double importo, int valuta, bool lato = true, bool menoMantenuto = false);
// The signed amount with points and the side letter: " D" after the amount for "D", any other
// letter right after it and a "+" before a positive amount unless suppressed. Zero is written.
QString MostraDareAvere2(double importo, int valuta, const QString &lettera, bool letteraMostrata = true,
                         bool piuSoppresso = false);

// "" for 0, else the number as a whole number.
QString Blankperzero(double numero);
// The number as a whole number padded on the left with "0" to the width.
QString NumToString(double numero, int larghezza);
// "L." for the lira, "E." for any other currency.
QString GetSimbolValuta(int valuta);

// Fixed-width digits for files: the number as a whole number (flag 0) or in hundredths,
// truncated (any other flag), zero-filled and cut to its last width characters.
QString adattanuminchar(double numero, int larghezza, int decimali = 0);
// The text without trailing blanks, zero-filled on the left and cut to its last width characters.
QString AdattaCharANum(const QString &testo, int larghezza);

// A document's amounts once: on a writable result, the columns `colonne` keep their values on the
// first visible row of each run of rows with one value of `chiave` (a document's lines follow
// one another) and hold 0 on the rows after it, so that a column adds up to the documents' sum.
void importiUnaVolta(Risultato &righe, const QString &chiave, const QStringList &colonne);

} // namespace tavrin
