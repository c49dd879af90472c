/*
 * Rounds, converts and formats amounts according to their currency. Decimals come from
 * decimaliValuta and exchange rates from the shared table arrayvaluta, read through cambioValuta.
 * Where a function has two forms, the one taking a plain reference also overwrites the caller's
 * variable, while the const one just returns the result; a non-const variable selects the first. A
 * conversion that lacks a usable rate returns an empty optional, which the caller must test before
 * using the amount.
 */
#include "library/core/importi.h"

#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "frame/core/numeri.h"
#include "frame/core/utilita.h"

#include <cmath>
#include <utility>

namespace tavrin {

namespace {

constexpr int colonnaCambio = 3;  // columns of arrayvaluta, counting from 1
constexpr int colonnaId = 4;

// The value freed of binary noise (0.29 * 100 held as 28.999999999999996 becomes 29), for the
// routines that cut instead of rounding.
double senzaRumore(double valore)
{
    return arrotondaDecimali(valore, 9);
}

double senzaZeroNegativo(double valore)
{
    // Negative zero compares equal to zero and comes out as plain 0.0; otherwise it would be
    // printed as "-0".
    return zeroEsatto(valore) ? 0.0 : valore;
}

// The amount, already rounded, as digits with a decimal comma.
QString cifre(double arrotondato, int decimali)
{
    return QString::number(arrotondato, 'f', decimali).replace(u'.', u',');
}

} // namespace

double Arrotonda(double &importo, int valuta)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    // The other pairs below work the same way.
    importo = Arrotonda(std::as_const(importo), valuta);
    return importo;
}

double Arrotonda(const double &importo, int valuta)
{
    return arrotondaDecimali(importo, decimaliValuta(valuta));
}

bool stessoImporto(double a, double b, int valuta) { return importiUguali(a, b, decimaliValuta(valuta)); }

// The limit itself is excluded, on both signs, as are infinity and NaN.
bool importoRegistrabile(double importo) { return std::isfinite(importo) && std::fabs(importo) < IMPORTO_LIMITE; }

double SommaArrotondata(const QList<ImportoInValuta> &importi, int valutaTotale)
{
    double totale = 0;
    // Each amount is rounded in its own currency before it is added, so the total matches the
    // single amounts as shown: with two decimals, 0.004 + 0.004 gives 0, not 0.01.
    for (const ImportoInValuta &i : importi)
        totale += Arrotonda(i.importo, i.valuta);
    // Rounding again removes the binary residue that the additions leave.
    return Arrotonda(totale, valutaTotale);
}

double SommaArrotondata(const Risultato &righe, const QString &colonnaImporto, const QString &colonnaValuta,
                        int valutaTotale, const Risultato::Filtro &condizione)
{
    QList<ImportoInValuta> importi;
    righe.visita(
        [&](const RigaRisultato &riga) {
            importi.append({riga.numero(colonnaImporto), int(riga.intero(colonnaValuta))});
        },
        condizione);
    return SommaArrotondata(importi, valutaTotale);
}

double SommaArrotondata(const Risultato &righe, const QString &colonnaImporto, int valuta,
                        const Risultato::Filtro &condizione)
{
    QList<ImportoInValuta> importi;
    righe.visita([&](const RigaRisultato &riga) { importi.append({riga.numero(colonnaImporto), valuta}); },
                 condizione);
    return SommaArrotondata(importi, valuta);
}

double ArrotondaIva(double &importo, int valuta)
{
    importo = ArrotondaIva(std::as_const(importo), valuta);
    return importo;
}

double ArrotondaIva(const double &importo, int valuta)
{
    if (valuta != VALUTA_LIRA)
        return Arrotonda(importo, valuta);
    // Lire go up to the next whole unit: 100.01 becomes 101. The noise is removed first, or
    // 29.000000000004 would become 30. A value such as -0.5 goes up to negative zero, hence the
    // outer call.
    return senzaZeroNegativo(std::ceil(senzaRumore(importo)));
}

double Arrotondamille(double &importo, int valuta)
{
    importo = Arrotondamille(std::as_const(importo), valuta);
    return importo;
}

double Arrotondamille(const double &importo, int valuta)
{
    // Other currencies are rounded to the unit and not divided by a thousand.
    if (valuta != VALUTA_LIRA)
        return arrotondaDecimali(importo, 0);
    double resto = std::fmod(importo, 1000.0);
    if (resto < 0)
        resto += 1000.0;  // the remainder takes the divisor's sign
    // Exactly half a thousand goes down: 1500 gives 1 and 1501 gives 2. With the remainder made
    // positive, -1500 has remainder 500 and gives -2, while -1499 has 501 and gives -1.
    const double migliaia = resto <= 500.0 ? (importo - resto) / 1000.0 : (importo - resto + 1000.0) / 1000.0;
    return arrotondaDecimali(migliaia, 0);
}

std::optional<double> ConvertiValuta(double importo, int da, int a, std::optional<double> cambio)
{
    // The same currency returns the amount as it stands, unrounded and without a look at the
    // table.
    if (da == a)
        return importo;
    const std::optional<double> cambioDa = cambioValuta(da);
    const std::optional<double> cambioA = cambioValuta(a);
    if (!cambioDa || !cambioA)
        return std::nullopt;
    // A rate given by the caller replaces just the target's; both currencies must still be in the
    // table.
    const double divisore = cambio ? *cambio : *cambioA;
    if (*cambioDa <= 0.0 || divisore <= 0.0)
        return std::nullopt;
    // The amount passes through the unit in which the rates are expressed: 100 at rate 2 into a
    // currency at rate 4 gives 200 / 4 = 50.
    return Arrotonda(importo * *cambioDa / divisore, a);
}

bool convertibile(int da, int a) { return ConvertiValuta(1.0, da, a).has_value(); }

QString testoSenzaCambio(int da, int a, const QString &conseguenza)
{
    const std::optional<double> cambioDa = cambioValuta(da);
    // Names the source currency when its rate is missing or not positive, otherwise the target.
    // The text therefore makes sense only after a conversion has failed.
    return QStringLiteral("La valuta %1 non risulta nella tabella delle valute: %2")
        .arg(cambioDa && *cambioDa > 0.0 ? a : da)
        .arg(conseguenza);
}

std::optional<double> convertiOSegnala(double importo, int da, int a, const QString &conseguenza)
{
    const std::optional<double> v = ConvertiValuta(importo, da, a);
    if (!v)
        impostaErrore(ERR_CONTINUA, testoSenzaCambio(da, a, conseguenza));
    return v;
}

std::optional<double> ConvertiValutaAtre(double importo, int da, int a, double &cambioEuro)
{
    if (da == a)
        return importo;
    // A zero rate is filled from the table and stays in the caller's variable, so later calls with
    // that variable reuse it. A rate that is not zero takes precedence over the table.
    if (zeroEsatto(cambioEuro)) {
        if (const std::optional<double> cambioDa = cambioValuta(da))
            cambioEuro = *cambioDa;
    }
    const std::optional<double> cambioA = cambioValuta(a);
    if (!cambioValuta(da) || !cambioA || cambioEuro <= 0.0)
        return std::nullopt;
    const double transito = arrotondaDecimali(importo * cambioEuro, 5);
    // Euro amounts are returned with the five decimals of the intermediate value; other targets
    // are rounded to their own currency.
    if (a == VALUTA_EURO)
        return transito;
    if (*cambioA <= 0.0)
        return std::nullopt;
    return Arrotonda(transito / *cambioA, a);
}

double CalPercento(double importo, double percentuale)
{
    return percentuale > 0.0 ? importo * percentuale / 100.0 : 0.0;
}

double Scorpora(double lordo, double percentuale)
{
    // Takes the net amount out of a gross one: 122 at 22 per cent gives 12200 / 122 = 100.
    return lordo * 100.0 / (percentuale + 100.0);
}

double AzzeraCentesimo(double importo)
{
    // One cent itself counts as zero. Without the noise removal 0.30 - 0.29, held as slightly more
    // than 0.01, would be kept.
    return senzaRumore(std::fabs(importo)) <= 0.01 ? 0.0 : importo;
}

QString VTOC(double &importo, int da, int a, bool punti, bool zeroMostrato)
{
    // On success the caller's amount becomes the converted one; on failure it is unchanged and the
    // text is empty.
    if (da != a) {
        const std::optional<double> convertito = convertiOSegnala(importo, da, a, QStringLiteral("importo non mostrato."));
        if (!convertito)
            return QString();
        importo = *convertito;
    }
    return VTOC(std::as_const(importo), a, a, punti, zeroMostrato);
}

QString VTOC(const double &importo, int da, int a, bool punti, bool zeroMostrato)
{
    if (da != a) {
        // The conversion works on a copy, so the caller's amount stays as it was.
        double convertito = importo;
        return VTOC(convertito, da, a, punti, zeroMostrato);
    }
    const int decimali = decimaliValuta(a);
    const double arrotondato = arrotondaDecimali(importo, decimali);
    // Tested after rounding, so -0.004 with two decimals is treated as zero and does not show as
    // "-0,00".
    if (zeroEsatto(arrotondato))
        return zeroMostrato ? cifre(0.0, decimali) : QString();
    const QString testo = cifre(arrotondato, decimali);
    return punti ? MettiPunti(testo) : testo;
}

QString MettiPunti(const QString &testo)
{
    // The sign is set aside before grouping, otherwise "-123" would become "-.123".
    const bool negativo = testo.startsWith(u'-');
    const QString senzaSegno = negativo ? testo.mid(1) : testo;
    const qsizetype virgola = senzaSegno.indexOf(u',');
    const QString intero = virgola < 0 ? senzaSegno : senzaSegno.left(virgola);
    const QString decimali = virgola < 0 ? QString() : senzaSegno.mid(virgola);
    QString gruppi;
    // Groups are taken from the right: 1234567,5 yields 567, then 234, then 1, and so 1.234.567,5.
    for (qsizetype fine = intero.size(); fine > 0; fine -= 3) {
        const qsizetype inizio = std::max<qsizetype>(fine - 3, 0);
        const QString gruppo = intero.mid(inizio, fine - inizio);
        gruppi = gruppi.isEmpty() ? gruppo : gruppo + u'.' + gruppi;
    }
    return (negativo ? QStringLiteral("-") : QString()) + gruppi + decimali;
}

QString MostraDareAvere(double importo, int valuta, bool lato, bool menoMantenuto)
{
    const int decimali = decimaliValuta(valuta);
    const double arrotondato = arrotondaDecimali(importo, decimali);
    if (zeroEsatto(arrotondato))
        return QString();
    const bool negativo = arrotondato < 0.0;
    // With the letter shown and the minus not kept, -1234.5 at two decimals reads "1.234,50 A".
    const double mostrato = negativo && menoMantenuto ? arrotondato : std::fabs(arrotondato);
    QString testo = MettiPunti(cifre(mostrato, decimali));
    if (lato)
        testo += negativo ? QStringLiteral(" A") : QStringLiteral(" D");
    return testo;
}

QString MostraDareAvere2(double importo, int valuta, const QString &lettera, bool letteraMostrata,
                         bool piuSoppresso)
{
    const int decimali = decimaliValuta(valuta);
    const double arrotondato = arrotondaDecimali(importo, decimali);
    QString testo = MettiPunti(cifre(arrotondato, decimali));
    // "D" returns early and never gets a plus. Another letter is appended without a blank, so
    // 1234.5 with "A" can read "+1.234,50A". Unlike MostraDareAvere, a zero is shown.
    if (lettera == u"D") {
        if (letteraMostrata)
            testo += QStringLiteral(" D");
        return testo;
    }
    if (letteraMostrata)
        testo += lettera;
    if (arrotondato > 0.0 && !piuSoppresso)
        testo.prepend(u'+');
    return testo;
}

QString Blankperzero(double numero)
{
    // Tested before rounding: 0 gives an empty text, but 0.4 gives "0".
    if (zeroEsatto(numero))
        return QString();
    return cifre(arrotondaDecimali(numero, 0), 0);
}

QString NumToString(double numero, int larghezza)
{
    return cifre(arrotondaDecimali(numero, 0), 0).rightJustified(larghezza, u'0');
}

QString GetSimbolValuta(int valuta)
{
    return valuta == VALUTA_LIRA ? QStringLiteral("L.") : QStringLiteral("E.");
}

QString adattanuminchar(double numero, int larghezza, int decimali)
{
    // Any number of decimals other than 0 means hundredths, cut and not rounded: 12.345 becomes
    // 1234, and at width 6 "001234".
    const double intero = decimali == 0 ? arrotondaDecimali(numero, 0)
                                        : senzaZeroNegativo(std::trunc(senzaRumore(numero * 100.0)));
    // Taking the right end keeps the width fixed; a longer number loses its leading digits.
    return (QString(12, u'0') + cifre(intero, 0)).right(larghezza);
}

QString AdattaCharANum(const QString &testo, int larghezza)
{
    QString senzaCoda = testo;
    // Trailing blanks go first so that the last character lands on the right edge: "12 " at width
    // 5 gives "00012".
    while (senzaCoda.endsWith(u' '))
        senzaCoda.chop(1);
    return (QString(14, u'0') + senzaCoda).right(larghezza);
}

std::optional<double> cambioValuta(int valuta)
{
    // The search counts rows from 1 and gives 0 for none, hence the - 1 below. Whether the rate is
    // positive is left to the callers to test.
    const int riga = CercaElementoArray(arrayvaluta, colonnaId, valuta);
    if (riga == 0 || arrayvaluta.at(riga - 1).size() < colonnaCambio)
        return std::nullopt;
    return arrayvaluta.at(riga - 1).at(colonnaCambio - 1).toDouble();
}

void importiUnaVolta(Risultato &righe, const QString &chiave, const QStringList &colonne)
{
    const int k = righe.indiceColonna(chiave);
    if (k < 0)
        return;
    QList<int> indici;
    for (const QString &c : colonne)
        if (righe.indiceColonna(c) >= 0)
            indici << righe.indiceColonna(c);
    QVariant precedente;
    for (int i = 0; i < righe.righe(); ++i) {
        // A row is compared only with the one before, so the rows must be grouped by key. With
        // keys 7, 7, 8, 7 the second row is zeroed but the fourth keeps its amounts.
        const QVariant v = righe.valore(i, k);
        if (i > 0 && v == precedente)
            for (int c : indici)
                righe.sostituisci(i, c, 0.0);
        precedente = v;
    }
}

} // namespace tavrin
