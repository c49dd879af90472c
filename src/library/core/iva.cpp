/*
 * Breaks a journal line, or all the lines of a stored entry, down by VAT code in the shared array
 * arr_codiva_partita. The IvaControPartita overloads end in one that clears the array and runs
 * scomponi once, replacing amounts; IvaPartita clears it, runs scomponi for each line, adding
 * amounts, and then compares booked with deductible VAT. Each breakdown wipes the one before, so a
 * caller must read the array before asking for the next.
 */
#include "library/core/iva.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/numeri.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <cmath>

namespace tavrin {

int valutaCorrente()
{
    if (odatigen && odatigen->datiesercizio.righe() > 0) {
        const int v = odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
        if (v > 0)
            return v;
    }
    return VALUTA_EURO;
}

namespace {

void azzera()
{
    // Rows are first widened to seven columns, because somma and scomponi index them without a
    // size check. The VAT code in column 1 is kept, since scomponi finds its row by it.
    for (QVariantList &r : arr_codiva_partita) {
        while (r.size() < IVAP_NATURA)
            r << QVariant();
        for (int c = IVAP_REGISTRATA; c <= IVAP_INDETRAIBILE; ++c)
            r[c - 1] = 0.0;
        r[IVAP_NATURA - 1] = QString();
    }
}

void somma(QVariantList &r, int colonna, double v, bool aggiungi)
{
    r[colonna - 1] = (aggiungi ? r[colonna - 1].toDouble() : 0.0) + v;
}

// Splits the line into its code's row; `aggiungi` adds to the amounts instead of replacing them.
int scomponi(const RigaPartita &riga, int settore, const ContiImpostazioni &conti, int valuta, bool aggiungi)
{
    const QString codice = riga.codiva;
    if (codice.trimmed().isEmpty())
        return 0;
    // The row number found here also indexes array_codiva, so it is checked against that array's
    // size as well.
    const int n = CercaElementoArray(arr_codiva_partita, 1, codice);
    if (n <= 0 || n > array_codiva.size())
        return 0;
    QVariantList &r = arr_codiva_partita[n - 1];
    const bool positivo = settore == 2 ? !riga.dare() : riga.dare();
    const double s = positivo ? riga.importo : -riga.importo;
    const QString conto = riga.contoalfa;
    // The empty test keeps a line without an account from matching a settings account that is
    // itself empty.
    const bool contoIva = !conto.isEmpty() && (conto == conti.ivaven || conto == conti.ivaacq || conto == conti.optconto1);
    if (contoIva) {
        somma(r, IVAP_REGISTRATA, s, aggiungi);
    } else {
        const double aliquota = array_codiva[n - 1].value(2).toDouble();
        const double indetr = array_codiva[n - 1].value(3).toDouble();
        double t = s;
        // The cost line already contains its non-deductible VAT, which is taken out first. With
        // rate 22, 50% non-deductible and a line of 111, the surcharge is 11%, so t is 100, v is
        // 22, and the non-deductible and deductible parts are 11 each.
        if (indetr > 0) {
            t = Arrotonda(Scorpora(std::abs(s), aliquota * indetr / 100.0), valuta);
            if (s < 0)
                t = -t;
        }
        const double v = Arrotonda(CalcIva(t, aliquota), valuta);
        const double nondetr = Arrotonda(CalcIvaInDetr2(v, indetr), valuta);
        somma(r, IVAP_IMPONIBILE, t, aggiungi);
        somma(r, IVAP_CALCOLATA, v, aggiungi);
        somma(r, IVAP_INDETRAIBILE, Arrotonda(s - t, valuta), aggiungi);
        somma(r, IVAP_DETRAIBILE, v - nondetr, aggiungi);
    }
    // A line on optconto1 writes its nature even when blank, clearing one left by an earlier line;
    // elsewhere a blank nature leaves the column alone.
    if (!riga.codnatura.trimmed().isEmpty() || (!conto.isEmpty() && conto == conti.optconto1))
        r[IVAP_NATURA - 1] = riga.codnatura;
    return n;
}

} // namespace

double CalcImponib(double lordo, double aliquota) { return lordo / (1.0 + aliquota / 100.0); }
double CalcIva(double imponibile, double aliquota) { return imponibile * aliquota / 100.0; }
double CalcIvaDetr(double imponibile, double aliquota, double indetr)
{
    const double iva = CalcIva(imponibile, aliquota);
    return iva - iva * indetr / 100.0;
}
double CalcIvaInDetr(double imponibile, double aliquota, double indetr)
{
    return CalcIva(imponibile, aliquota) * indetr / 100.0;
}
double CalcIvaInDetr2(double iva, double indetr) { return iva * indetr / 100.0; }

int IvaControPartita(const RigaPartita &riga, int settore)
{
    const auto impostazioni = impostazioniIva();
    if (!impostazioni) {
        // Clearing here keeps the previous line's amounts from being read as this line's.
        azzera();
        return 0;
    }
    return IvaControPartita(riga, settore, *impostazioni);
}

std::optional<ImpostazioniIva> impostazioniIva()
{
    const auto conti = contiImpostazioni();
    if (!conti)
        return std::nullopt;
    ImpostazioniIva i;
    // Assigns only the inherited accounts; the currency is the derived struct's own field and is
    // set next.
    static_cast<ContiImpostazioni &>(i) = *conti;
    i.valuta = valutaCorrente();
    return i;
}

int IvaControPartita(const RigaPartita &riga, int settore, const ImpostazioniIva &impostazioni)
{
    return IvaControPartita(riga, settore, impostazioni, impostazioni.valuta);
}

int IvaControPartita(const RigaPartita &riga, int settore, const ContiImpostazioni &conti, int valuta)
{
    azzera();
    return scomponi(riga, settore, conti, valuta, false);
}

int IvaPartita(int numreg)
{
    azzera();
    if (!odbzelnor)
        return numreg;
    const auto partita = leggiPartita(*odbzelnor, numreg);
    if (!partita)
        return numreg;
    const auto conti = contiImpostazioni();
    if (!conti)
        return numreg;
    const int valuta = valutaCorrente();
    // Lines whose code is blank or not in the array are passed over and do not affect the check.
    for (const RigaPartita &r : partita->righe)
        scomponi(r, partita->testata.settore, *conti, valuta, true);
    const int decimali = valuta == VALUTA_LIRA ? 0 : valuta;
    for (const QVariantList &r : arr_codiva_partita)
        if (!importiUguali(r.value(IVAP_REGISTRATA - 1).toDouble(), r.value(IVAP_DETRAIBILE - 1).toDouble(), decimali))
            return numreg;
    return 0;
}

} // namespace tavrin
