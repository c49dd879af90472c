/*
 * Computes the VAT settlement and the figures of the annual communication from the booked lines.
 * The database adds the lines up in groups, from the start of the year and in date order; each
 * group is then split into taxable and tax and added to the totals of its VAT code, from which the
 * final figures are drawn. For a periodic settlement, the groups before the period rebuild the
 * balance carried into it. The split relies on shared state, reading arr_codiva_partita right
 * after the call to IvaControPartita, so the two have to stay together.
 */
#include "fiscal/core/liquidazioni.h"
#include "fiscal/core/registriiva.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "library/core/importi.h"
#include "library/core/iva.h"
#include "library/core/partita.h"

#include <cmath>

namespace tavrin {

namespace {


// What the split of one line gives: the signed amount booked on a VAT account, the taxable and
// the tax that the line adds to its code.
struct Scomposizione {
    int codice = 0;         // row of the code list from 1; 0 for a line that adds nothing
    bool contoIva = false;  // a VAT-account line
    double s = 0;           // the signed amount on the VAT account
    double t = 0, x = 0;    // taxable and tax of the line
};

// Decides whether a line takes part in the split at all. A plain movement counts only as a
// deferred-VAT activation or with an "FC" entry code, and a VAT code made of blanks is no code.
bool rigaConIva(const RigaLiquidazione &r)
{
    return (r.codspesa > CODSPESA_MOVIMENTO || r.tipofatven == TIPOFATVEN_ATTIVAZIONE_IVA ||
            CodicePartita(r.codpartita).fc()) &&
           !r.codiva.trimmed().isEmpty();
}

// The breakdown's settings: the VAT accounts that the parameters carry from the settings, the
// year's currency.
ImpostazioniIva impostazioniDi(const ParametriLiquidazione &p)
{
    ImpostazioniIva i;
    i.ivaven = p.ivaven;
    i.ivaacq = p.ivaacq;
    i.optconto1 = p.optconto1;
    i.valuta = valutaCorrente();
    return i;
}

// A taxable line and its VAT-account line reach this function separately. For a fully deductible
// code, a sale of 100 with tax of 22 gives t = 100 from the first and x = 22 from the second. For
// a code with a non-deductible share, both figures come from the taxable line.
Scomposizione scomponi(const RigaLiquidazione &r, const ParametriLiquidazione &p, const QList<TotaliCodiceIva> &codici,
                       const ImpostazioniIva &iva)
{
    Scomposizione out;
    if (!rigaConIva(r))
        return out;
    RigaPartita riga;
    riga.contoalfa = r.contoalfa;
    riga.dareavere = r.dareavere;
    // For a group of equal amounts this is the amount of one line: three lines of 10 arrive as 10
    // with `volte` 3. The split is made on 10 and multiplied at the end.
    riga.importo = r.importo;
    riga.codiva = r.codiva;
    riga.codnatura = r.codnatura;
    const int k = IvaControPartita(riga, r.settore, iva);
    // k is a position from 1 in both lists, so they have to keep the codes in the same order. The
    // bounds of both are tested because they are separate objects.
    if (k <= 0 || k > codici.size() || k > arr_codiva_partita.size())
        return out;
    const TotaliCodiceIva &cod = codici[k - 1];
    const QVariantList &sc = arr_codiva_partita[k - 1];
    out.codice = k;
    // Sales grow on the credit side and purchases on the debit side. A sale credited with 100
    // gives +100, the same amount debited gives -100; a purchase debited with 100 gives +100.
    const bool positivo = r.settore == SETTORE_VENDITE ? !riga.dare() : riga.dare();
    const double s = positivo ? r.importo : -r.importo;
    // An account may be missing from the settings, and lines off the VAT accounts arrive with an
    // empty account. Without the first test the two empty texts would match and a taxable line
    // would pass for a tax line. The third account counts only outside payment entries.
    out.contoIva = !r.contoalfa.isEmpty() &&
                   (r.contoalfa == p.ivaven || r.contoalfa == p.ivaacq || (!r.tipo && r.contoalfa == p.optconto1));
    if (out.contoIva) {
        out.s = sc.value(IVAP_REGISTRATA - 1).toDouble();
        // With a non-deductible share the tax is taken from the taxable line below; taking it here
        // as well would count it twice.
        out.x = cod.indetr > 0 ? 0.0 : s;
    } else if (cod.indetr > 0) {
        out.t = sc.value(IVAP_IMPONIBILE - 1).toDouble();
        out.x = sc.value(IVAP_CALCOLATA - 1).toDouble();
    } else {
        out.t = s;
    }
    // A group of lines of one amount: each line's split, as many times.
    out.s *= r.volte;
    out.t *= r.volte;
    out.x *= r.volte;
    return out;
}

// Adds the line to its code's totals of the period.
void accumula(const RigaLiquidazione &r, const Scomposizione &z, TotaliCodiceIva &cod, int valuta, bool &sospesa,
              bool &attivata, const QString &optconto1)
{
    // Any side other than "D" counts as credit. On sales, a debit lowers the total whatever the
    // sign of its amount, which is why the absolute value is subtracted below.
    const bool avere = r.dareavere.trimmed() != QLatin1String("D");
    const bool ivas = r.codnatura.trimmed() == NATURA_IVA_SOSPESA;
    if (r.settore == SETTORE_VENDITE && !ivas) {
        // A payment entry adds nothing to the taxable or the tax of sales, since its invoice did
        // so already. It counts only when it activates deferred tax, and only on the line of that
        // account; the amount is added as booked, with no sign for its side.
        if (!r.tipo) {
            cod.impven = Arrotonda(cod.impven + (avere ? z.t : -std::abs(z.t)), valuta);
            cod.ivaven = Arrotonda(cod.ivaven + (avere ? z.x : -std::abs(z.x)), valuta);
        } else if (r.tipofatven == TIPOFATVEN_ATTIVAZIONE_IVA && !optconto1.isEmpty() && r.contoalfa == optconto1) {
            cod.ivaattivata = Arrotonda(cod.ivaattivata + r.importo * r.volte, valuta);
            attivata = true;
        }
    } else if (r.settore == SETTORE_VENDITE) {
        // Deferred tax is kept in totals of its own, so that it is listed without entering the tax
        // of the period.
        cod.impsosp = Arrotonda(cod.impsosp + (avere ? z.t : -std::abs(z.t)), valuta);
        cod.ivasosp = Arrotonda(cod.ivasosp + (avere ? z.x : -std::abs(z.x)), valuta);
        sospesa = true;
    } else {
        // `z` already carries the sign of the side, so a credited purchase lowers the totals by
        // itself. The deferred nature makes no difference here.
        cod.impacq = Arrotonda(cod.impacq + z.t, valuta);
        cod.ivaacq = Arrotonda(cod.ivaacq + z.x, valuta);
    }
}

bool nullo(double importo, int valuta) { return stessoImporto(importo, 0, valuta); }

// Deferred and activated amounts are left out of the test: a code that has only those gets no
// ordinary row and shows up just in their own sections.
bool conTotali(const TotaliCodiceIva &c, int valuta)
{
    return !nullo(c.impven, valuta) || !nullo(c.ivaven, valuta) || !nullo(c.impacq, valuta) || !nullo(c.ivaacq, valuta);
}

// The non-deductible tax of a code: the whole purchase tax at 100 %, its share otherwise; none
// without a purchase taxable.
double indetraibile(const TotaliCodiceIva &c, int valuta)
{
    if (c.indetr <= 0 || nullo(c.impacq, valuta))
        return 0;
    // With a share of 40 and a purchase tax of 22.00 the result is 8.80. At 100 the total is
    // returned as it stands, with no arithmetic on it.
    return ugualeEsatto(c.indetr, 100) ? c.ivaacq : Arrotonda(c.ivaacq * c.indetr / 100.0, valuta);
}

// The sums over the codes with any total.
struct Somme {
    double impven = 0, ivaven = 0, impacq = 0, ivaacq = 0, indetr = 0;
};
// The sums are returned unrounded and the callers round them. The non-deductible tax is the
// exception: it is rounded code by code before it is added, so it can differ slightly from a share
// taken on the whole.
Somme somme(const QList<TotaliCodiceIva> &codici, int valuta)
{
    Somme s;
    for (const TotaliCodiceIva &c : codici) {
        if (!conTotali(c, valuta))
            continue;
        s.impven += c.impven;
        s.ivaven += c.ivaven;
        s.impacq += c.impacq;
        s.ivaacq += c.ivaacq;
        s.indetr += indetraibile(c, valuta);
    }
    return s;
}

// The lines examined moved on by a group's; the progress told at every 50 lines passed.
void avanza(int &esaminate, int righe, const std::function<void(int)> &avanzamento)
{
    // A group can jump over a multiple of 50 without touching it, so the quotients are compared.
    // Going from 48 to 53 tells 53; going from 40 to 170 tells 170 once, not three times.
    const int prima = esaminate;
    esaminate += righe;
    if (avanzamento && esaminate / 50 > prima / 50)
        avanzamento(esaminate);
}

// The first month of the quarter of a month.
int inizioTrimestre(int mese) { return (mese - 1) / 3 * 3 + 1; }

// The order of these columns is the order in which calcolaLiquidazione fills each row.
QList<ColonnaRisultato> colonneLiquidazione()
{
    return {{QStringLiteral("descrcod"), TipoColonna::Testo},
            {QStringLiteral("impven"), TipoColonna::Numero},
            {QStringLiteral("ivaven"), TipoColonna::Numero},
            {QStringLiteral("impacq"), TipoColonna::Numero},
            {QStringLiteral("ivaacq"), TipoColonna::Numero}};
}

} // namespace

// Returns groups of lines rather than single lines. An empty optional means unreadable settings, a
// failed query or a month that cannot be read; an empty list means that no line was found.
std::optional<QList<RigaLiquidazione>> selezioneLiquidazione(database_link &link, TipoLiquidazione tipo, int anno,
                                                             const QDate &data_a, const QDate &data_da)
{
    const auto imp = impostazioniRegistro();
    if (!imp)
        return std::nullopt;
    const QStringList contiIva{imp->ivaven, imp->ivaacq, imp->optconto1};
    // The placeholders are positional, so values are appended in the order in which their texts
    // stand in the final statement: day, flag, single amount, dates, condition. Moving a piece of
    // the SQL means moving its values too.
    QVariantList par;
    // The day of the lines, or their period: empty from the period's first day on, else the
    // month ("yyyy-mm" of the ISO date, which both engines write).
    const bool perPeriodo = data_da.isValid();
    QString giorno = QStringLiteral("c.datareg");
    if (perPeriodo) {
        // The empty text sorts before the months, so the groups of the period come first and the
        // earlier months follow in ascending order. calcolaLiquidazione needs that order for the
        // balance carried; the groups of the period do not touch it.
        giorno = QStringLiteral("CASE WHEN c.datareg >= ? THEN '' ELSE substr(CAST(c.datareg AS VARCHAR(10)), 1, 7) END");
        par << data_da;
    }
    QString conto = QStringLiteral("CASE");
    // Each account gets its position from 1, and 0 stands for any other account. The reading loop
    // turns the number back into the account through the same list.
    for (int i = 0; i < contiIva.size(); ++i) {
        conto += QStringLiteral(" WHEN TRIM(m.contoalfa) = ? THEN %1").arg(i + 1);
        par << contiIva[i];
    }
    conto += QStringLiteral(" ELSE 0 END");
    // What the computation reads of a line as flags, packed into one group key with the VAT
    // account (a sort on fewer keys is cheaper): the payment entry, the deferred-VAT
    // activation, the "FC" entry code, the amount's sign (the lines of one sign are added up,
    // their absolute amounts too) and the debit side.
    const QString flag = QStringLiteral("%1 * 64 + CASE WHEN c.tipo <> 0 THEN 32 ELSE 0 END + CASE WHEN c.tipofatven = ? "
                                        "THEN 16 ELSE 0 END + CASE WHEN SUBSTR(c.codpartita, 2, 2) = 'FC' THEN 8 ELSE 0 "
                                        "END + CASE WHEN m.importo > 0 THEN 4 WHEN m.importo < 0 THEN 2 ELSE 0 END + "
                                        "CASE WHEN TRIM(m.dareavere) = 'D' THEN 1 ELSE 0 END")
                             .arg(conto);
    par << int(TIPOFATVEN_ATTIVAZIONE_IVA);
    // The codes with a non-deductible share: their lines off the VAT accounts are grouped by
    // amount too.
    QStringList parziali;
    // The breakdown of these codes has to be made amount by amount, because splitting a sum need
    // not give the sum of the splits. For the other codes adding up first changes nothing.
    for (const TotaliCodiceIva &c : codiciIvaAZero())
        if (c.indetr > 0 && !c.codice.trimmed().isEmpty())
            parziali << c.codice.trimmed();
    // (0 for the others: a group of one amount of 0 adds 0, as their sum would.)
    QString unitario = QStringLiteral("CAST(0 AS DOUBLE PRECISION)");
    // An empty list would leave "IN ()", which is not valid SQL, so the constant stays in that
    // case. The account expression occurs a second time in this text, hence its three values are
    // bound again.
    if (!parziali.isEmpty()) {
        unitario = QStringLiteral("CASE WHEN %1 = 0 AND TRIM(m.codiva) IN (%2) THEN m.importo ELSE 0 END")
                       .arg(conto, QStringList(parziali.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        par << QVariantList(contiIva.cbegin(), contiIva.cend());
        for (const QString &c : parziali)
            par << c;
    }
    // The reading starts on the first day of the year, not of the period: the balance carried is
    // built from the lines in between.
    par << QDate(anno, 1, 1) << data_a;
    QString condizione;
    // The communication also adds up lines by their nature code alone, so a line without a VAT
    // code has to come through. The settlement has no use for such lines.
    if (tipo == TipoLiquidazione::Comunicazione) {
        condizione = QStringLiteral("((c.tipo = ? AND c.codspesa IN (?, ?)) OR c.tipofatven = ?)");
        par << false << int(CODSPESA_FATTURA) << int(CODSPESA_NOTA) << TIPOFATVEN_ATTIVAZIONE_IVA;
    } else {
        // Only lines with a code count here.
        condizione = QStringLiteral("TRIM(m.codiva) <> '' AND (c.tipofatven = ? OR (c.codspesa IN (?, ?) AND c.tipo = ?) "
                                    "OR (c.codspesa = ? AND SUBSTR(c.codpartita, 2, 2) = ?))");
        par << TIPOFATVEN_ATTIVAZIONE_IVA << int(CODSPESA_FATTURA) << int(CODSPESA_NOTA) << false
            << int(CODSPESA_MOVIMENTO) << QStringLiteral("FC");
    }
    // Named in a derived table, so that both engines group on the same expressions.
    const QString chiavi = QStringLiteral("x.datareg, x.settore, x.codspesa, x.flag, x.codiva, x.codnatura, x.unitario");
    // The loop below reads by position: columns 0 to 6 are the keys in the order of `chiavi`, 7 is
    // the summed amount and 8 the number of lines.
    const QString sql =
        QStringLiteral("SELECT %1, SUM(x.importo), COUNT(*) FROM (SELECT %2 AS datareg, c.settore AS settore, "
                       "c.codspesa AS codspesa, %3 AS flag, m.codiva AS codiva, m.codnatura AS codnatura, %4 AS unitario, "
                       "m.importo AS importo FROM %5.partmovi m JOIN %5.partcapo c ON c.numreg = m.numreg_id "
                       "WHERE c.datareg >= ? AND c.datareg <= ? AND %6) x GROUP BY %1 ORDER BY x.datareg")
            .arg(chiavi, giorno, flag, unitario, link.schema(), condizione);
    const std::unique_ptr<Risultato> q = link.eseguiquery2(sql, par);
    if (!q)
        return std::nullopt;
    QList<RigaLiquidazione> righe;
    righe.reserve(q->righe());
    for (int i = 0; i < q->righe(); ++i) {
        RigaLiquidazione r;
        if (!perPeriodo) {
            r.datareg = q->data(i, 0);
        } else {
            const QString mese = q->testo(i, 0).trimmed();
            // A group of the period takes its first day and so passes the test `datareg >=
            // data_da` later on. An earlier group takes the first of its month, which falls before
            // `data_da` because the group holds a line older than that.
            r.datareg = mese.isEmpty() ? data_da
                                       : QDate(mese.left(4).toInt(), mese.mid(5, 2).toInt(), 1);
            // A month that cannot be read fails the whole selection, rather than leaving its
            // amounts out of the balance.
            if (!r.datareg.isValid())
                return std::nullopt;
        }
        r.settore = int(q->intero(i, 1));
        r.codspesa = int(q->intero(i, 2));
        // The lower flags add up to at most 61, so they never run into the account number. The
        // second account with an "FC" code, a positive amount and the debit side gives 2 * 64 + 8
        // + 4 + 1 = 141; shifting by 6 returns 2, and the bits 8, 4 and 1 are still readable.
        const qint64 f = q->intero(i, 3);
        r.tipo = (f & 32) != 0;
        r.tipofatven = (f & 16) != 0 ? TIPOFATVEN_ATTIVAZIONE_IVA : 0;
        // The query compared the second and third characters, so the blank puts "FC" back in its
        // place for CodicePartita.
        r.codpartita = (f & 8) != 0 ? QStringLiteral(" FC") : QString();
        r.dareavere = (f & 1) != 0 ? QStringLiteral("D") : QStringLiteral("A");
        const qint64 k = f >> 6;
        r.contoalfa = k > 0 && k <= contiIva.size() ? contiIva[int(k - 1)] : QString();
        r.codiva = q->testo(i, 4);
        r.codnatura = q->testo(i, 5);
        r.righe = int(q->intero(i, 8));
        // A single amount other than zero means a group of equal lines: three lines of 10 give an
        // amount of 10 taken 3 times. Otherwise the sum is used and `volte` keeps its default;
        // multiplying that by the count as well would inflate it.
        if (const double uno = q->numero(i, 6); uno < 0 || uno > 0) {
            r.importo = uno;
            r.volte = r.righe;
        } else {
            r.importo = q->numero(i, 7);
        }
        righe << r;
    }
    return righe;
}

std::optional<double> accontoDicembre(database_link &link, const QString &ivaerario, const QDate &data_da,
                                      const QDate &data_a, bool trimestrale)
{
    const int mese = data_da.isValid() ? data_da.month() : 0;
    // An advance is looked for only when the period starts in December or, for a quarterly payer,
    // in October. An invalid start gives month 0, and so no advance and no query.
    if (mese != 12 && !(trimestrale && mese == 10))
        return 0.0;
    if (ivaerario.trimmed().isEmpty())
        return 0.0;
    const std::unique_ptr<Risultato> q = link.eseguiquery2(
        QStringLiteral("SELECT m.importo, m.codnatura FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
                       "WHERE c.datareg >= ? AND c.datareg <= ? AND m.contoalfa = ?")
            .arg(link.schema()),
        {data_da, data_a, ivaerario.trimmed()});
    if (!q)
        return std::nullopt;
    double acconto = 0;
    for (int i = 0; i < q->righe(); ++i)
        if (q->testo(i, 1).trimmed() == QLatin1String("VP15"))
            acconto += q->numero(i, 0);
    return acconto;
}

// Makes one pass over the groups, then closes the totals. Groups from `data_da` on feed the codes;
// for a periodic settlement the earlier ones feed the balance carried and have to arrive in month
// order. The upper end of the period is not tested here but left to the selection.
Liquidazione calcolaLiquidazione(const QList<RigaLiquidazione> &righe, const ParametriLiquidazione &p,
                                 const std::function<void(int)> &avanzamento)
{
    Liquidazione l;
    l.codici = codiciIvaAZero();
    const ImpostazioniIva iva = impostazioniDi(p);
    l.acconto = p.tipo == TipoLiquidazione::Periodica ? p.acconto : 0.0;
    const int valuta = p.valuta;
    // A negative minimum counts as none, and a missing or negative rate becomes 1.50 per cent.
    const double minimo = p.minimoiva < 0 ? 0.0 : p.minimoiva;
    const double tasso = p.tassotrim <= 0 ? 1.50 : p.tassotrim;
    const bool periodica = p.tipo == TipoLiquidazione::Periodica;

    // The balance carried: a balance at or above the minimum was paid, below it (or a credit) it
    // moves on to the next period.
    double c = p.riportoiva < minimo ? p.riportoiva : 0.0;
    int periodo = 1;  // the current period's first month
    // With a minimum of 100, a balance of 250 counts as paid and is cleared, while 60 or a credit
    // of -40 moves on. Calling it twice in a row changes nothing, so months without lines need no
    // step of their own.
    auto pagato = [&] {
        if (c >= minimo)
            c = 0;
    };
    int esaminate = 0;
    for (const RigaLiquidazione &r : righe) {
        avanza(esaminate, r.righe, avanzamento);
        const Scomposizione z = scomponi(r, p, l.codici, iva);
        if (z.codice == 0)
            continue;
        if (r.datareg >= p.data_da) {
            accumula(r, z, l.codici[z.codice - 1], valuta, l.sospesa, l.attivata, p.optconto1);
            continue;
        }
        // Only tax counts towards the balance carried, and it is read from the VAT-account lines;
        // the taxable lines would add nothing to it.
        if (!periodica || !z.contoIva || nullo(z.s, valuta))
            continue;
        const int m = r.datareg.month();
        if (!p.trimestrale) {
            if (m > periodo) {
                periodo = m;
                pagato();
            }
        } else {
            // The period moves to the line's own quarter, each quarter passed settled in turn.
            while (inizioTrimestre(m) > periodo) {
                // A line of August has its quarter starting in month 7. From month 1 the loop goes
                // to 4 and then to 7, settling twice.
                periodo += 3;
                pagato();
            }
        }
        // This comes after the period has moved on, so even a deferred line closes the periods
        // before it, although its own tax is left out.
        if (r.codnatura.trimmed() == NATURA_IVA_SOSPESA)
            continue;
        // The balance is tax owed: sales raise it, purchases lower it and credit notes reverse
        // either. Sales tax of 220, purchase tax of 100 and a sales credit note of 22 leave 98.
        if (r.settore == SETTORE_VENDITE)
            c += r.codspesa == CODSPESA_NOTA ? -std::abs(z.s) : std::abs(z.s);
        else
            c += r.codspesa == CODSPESA_NOTA ? Arrotonda(std::abs(z.s), valuta) : -Arrotonda(z.s, valuta);
    }
    l.lineeEsaminate = esaminate;
    // The loop settles a period only when a later one begins, so the last one before `data_da` is
    // still open here.
    if (periodica)
        pagato();
    else
        c = 0;
    l.riporto = Arrotonda(c, valuta);

    // The cursor and the totals.
    l.righe = Risultato(QStringLiteral("liquidazione"), colonneLiquidazione());
    l.righe.impostaModificabile(true);
    // The code takes two places and the separator two, which leaves 31 characters for the
    // description.
    auto descrizione = [](const TotaliCodiceIva &cod) {
        return (cod.codice.left(2).leftJustified(2, QLatin1Char(' ')) + QStringLiteral(": ") + cod.descr).left(35);
    };
    for (const TotaliCodiceIva &cod : l.codici)
        if (conTotali(cod, valuta))
            l.righe.aggiungi({descrizione(cod), cod.impven, cod.ivaven, cod.impacq, cod.ivaacq});
    const Somme s = somme(l.codici, valuta);
    // Starts from the tax of the ordinary sales; the activated tax is added below, while the
    // deferred tax is only listed.
    double ivaVendite = s.ivaven;
    if (l.sospesa) {
        l.righe.aggiungi({QStringLiteral("IVA Sospesa:"), 0.0, 0.0, 0.0, 0.0});
        for (const TotaliCodiceIva &cod : l.codici)
            if (!nullo(cod.impsosp, valuta) || !nullo(cod.ivasosp, valuta))
                l.righe.aggiungi({descrizione(cod), cod.impsosp, cod.ivasosp, 0.0, 0.0});
    }
    if (l.attivata) {
        l.righe.aggiungi({QStringLiteral("IVA Attivata:"), 0.0, 0.0, 0.0, 0.0});
        for (const TotaliCodiceIva &cod : l.codici) {
            if (nullo(cod.ivaattivata, valuta))
                continue;
            l.righe.aggiungi({descrizione(cod), imponibileAttivato(cod), cod.ivaattivata, 0.0, 0.0});
            ivaVendite += cod.ivaattivata;
        }
    }
    l.righe.primo();
    l.imponibileVendite = Arrotonda(s.impven, valuta);
    l.ivaVendite = Arrotonda(ivaVendite, valuta);
    l.imponibileAcquisti = Arrotonda(s.impacq, valuta);
    l.ivaAcquisti = Arrotonda(s.ivaacq, valuta);
    l.ivaIndetraibile = Arrotonda(s.indetr, valuta);
    l.ivaDetraibile = Arrotonda(s.ivaacq - s.indetr, valuta);
    l.ivaPeriodo = Arrotonda(ivaVendite - l.ivaDetraibile, valuta);
    double dovuto = Arrotonda(l.ivaPeriodo + l.riporto, valuta);
    // Interest is charged on what exceeds the advance, and the advance is not taken off the amount
    // due. With 210 due, an advance of 110 and a rate of 1.50, the interest is 1.50 and the amount
    // becomes 211.50.
    if (p.trimestrale && dovuto - l.acconto > 0) {
        // Rounded to the currency, so that the amount due is one that can be paid.
        l.interessi = Arrotonda(CalPercento(dovuto - l.acconto, tasso), valuta);
        dovuto = Arrotonda(dovuto + l.interessi, valuta);
    }
    // The comparison includes the interest. An amount equal to the minimum stays due, as in the
    // balance carried, and a credit stays negative.
    if (dovuto > 0 && dovuto < minimo)
        dovuto = 0;
    l.dovuto = dovuto;
    return l;
}

bool codiceNonImponibile(const QString &codice, const QString &descr)
{
    const QString c = codice.trimmed().toUpper();
    const QString d = descr.toUpper();
    return c == QLatin1String("FC") || c == QLatin1String("15") || d.contains(QLatin1String("ESCLUSO")) ||
           d.contains(QLatin1String("FUORI CAMPO"));
}

// Draws two separate results from the same lines: the totals by VAT code, through the same split
// as the settlement, and the totals by nature, from the booked amounts. A line can feed both, or
// only the second when it has no VAT code.
DatiComunicazione calcolaComunicazione(const QList<RigaLiquidazione> &righe, const ParametriLiquidazione &p,
                                       const std::function<void(int)> &avanzamento)
{
    DatiComunicazione d;
    const int valuta = p.valuta;
    // The list of natures is fixed here, each starting from 0; a line whose nature is not in it
    // adds nothing.
    for (const QVariantList &n : arraynaturamov)
        d.nature << std::pair<QString, double>(n.value(0).toString().trimmed(), 0.0);
    QList<TotaliCodiceIva> codici = codiciIvaAZero();
    const ImpostazioniIva iva = impostazioniDi(p);
    bool sospesa = false, attivata = false;
    int esaminate = 0;
    for (const RigaLiquidazione &r : righe) {
        avanza(esaminate, r.righe, avanzamento);
        // Both ends are tested because the selection starts with the year, so lines before the
        // period may be among these.
        const bool nelPeriodo = r.datareg >= p.data_da && r.datareg <= p.data_a;
        const Scomposizione z = scomponi(r, p, codici, iva);
        if (z.codice > 0 && nelPeriodo)
            accumula(r, z, codici[z.codice - 1], valuta, sospesa, attivata, p.optconto1);
        const QString natura = r.codnatura.trimmed();
        if (!nelPeriodo || natura.isEmpty())
            continue;
        for (auto &[codice, totale] : d.nature) {
            if (codice != natura)
                continue;
            const bool dare = r.dareavere == QLatin1String("D");
            const bool avereAggiunge = natura == QLatin1String("VP1") || natura == QLatin1String("VP13");
            const double importo = r.importo * r.volte;
            // VP1 and VP13 grow on the credit side, the other natures on the debit side. A credit
            // of 50 adds 50 to VP1 and takes 50 from VP2; a debit does the opposite.
            totale += (dare != avereAggiunge) ? importo : -importo;
            break;
        }
    }
    const Somme s = somme(codici, valuta);
    // The deferred tax collected in the year became due in it: it counts with the taxable it
    // stands for, as in the annual settlement, and the invoice's own year counted neither.
    double ivaAttivata = 0, imponibileAttivata = 0;
    for (const TotaliCodiceIva &c : codici) {
        ivaAttivata += c.ivaattivata;
        imponibileAttivata += imponibileAttivato(c);
    }
    d.vp5 = Arrotonda(s.ivaven + ivaAttivata, valuta);
    d.vp7_2 = Arrotonda(s.ivaacq - s.indetr, valuta);
    // One of the two figures is filled and the other keeps its default. With 300 against 180,
    // vp7_1 is 120; with 180 against 300, vp8_2 is 120.
    if (d.vp5 >= d.vp7_2)
        d.vp7_1 = Arrotonda(d.vp5 - d.vp7_2, valuta);
    else
        d.vp8_2 = Arrotonda(d.vp7_2 - d.vp5, valuta);
    d.vp1_1 = Arrotonda(s.impven + imponibileAttivata, valuta);
    d.vp2_1 = Arrotonda(s.impacq, valuta);
    for (const auto &[codice, totale] : d.nature) {
        if (codice == QLatin1String("VP1"))
            d.vp1_2 = Arrotonda(totale, valuta);
        else if (codice == QLatin1String("VP2"))
            d.vp2_2 = Arrotonda(totale, valuta);
    }
    for (const TotaliCodiceIva &c : codici) {
        // Only codes at a zero rate are divided here; those with a rate are already in the totals
        // above. The amounts are added as they are, since accumula rounded each of them.
        if (!zeroEsatto(c.aliquota))
            continue;
        if (codiceNonImponibile(c.codice, c.descr)) {
            d.vp9 += c.impven;
            d.vp10_2 += c.impacq;
        } else {
            d.vp10_1 += c.impven;
            d.vp15 += c.impacq;
        }
    }
    return d;
}

// The names have to match the numeric columns of cursoreComunicazione, though they follow an order
// of their own. The list is built at the first call and the reference stays valid.
const QStringList &importiComunicazione()
{
    static const QStringList nomi{QStringLiteral("vp1_1"), QStringLiteral("vp9"),   QStringLiteral("vp10_1"),
                                  QStringLiteral("vp1_2"), QStringLiteral("vp2_1"), QStringLiteral("vp10_2"),
                                  QStringLiteral("vp15"),  QStringLiteral("vp2_2"), QStringLiteral("vp5"),
                                  QStringLiteral("vp7_2"), QStringLiteral("vp7_1"), QStringLiteral("vp8_2")};
    return nomi;
}

Risultato cursoreComunicazione(const DatiComunicazione &d)
{
    using T = TipoColonna;
    Risultato r(QStringLiteral("comuniva"),
                {{QStringLiteral("denom"), T::Testo},  {QStringLiteral("codfisc"), T::Testo},
                 {QStringLiteral("partiva"), T::Testo}, {QStringLiteral("anno"), T::Intero},
                 {QStringLiteral("vp1_1"), T::Numero}, {QStringLiteral("vp1_2"), T::Numero},
                 {QStringLiteral("vp2_1"), T::Numero}, {QStringLiteral("vp2_2"), T::Numero},
                 {QStringLiteral("vp5"), T::Numero},   {QStringLiteral("vp6"), T::Testo},
                 {QStringLiteral("vp7_1"), T::Numero}, {QStringLiteral("vp7_2"), T::Numero},
                 {QStringLiteral("vp8_2"), T::Numero}, {QStringLiteral("vp9"), T::Numero},
                 {QStringLiteral("vp10_1"), T::Numero}, {QStringLiteral("vp10_2"), T::Numero},
                 {QStringLiteral("vp15"), T::Numero}});
    r.impostaModificabile(true);
    // The values go in by position, in the order of the columns declared above. The texts are cut
    // to a fixed length, so longer ones lose their end.
    r.aggiungi({d.denom.left(90), d.codfisc.left(16), d.partiva.left(11), d.anno, d.vp1_1, d.vp1_2, d.vp2_1, d.vp2_2,
                d.vp5, d.vp6.left(10), d.vp7_1, d.vp7_2, d.vp8_2, d.vp9, d.vp10_1, d.vp10_2, d.vp15});
    r.primo();
    return r;
}

} // namespace tavrin
