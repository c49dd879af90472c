/*
 * Splits the cost of each sub-account in a period into a deductible and a non-deductible part.
 * detrabilita gets the period's totals from totaliPeriodo, reads the cost and revenue sub-accounts
 * from the chart and passes each cost to quoteDetrabilita. When aziendaCassa is set, the revenue
 * sum must be ready before the costs are examined, because it gives the ceiling for accounts
 * marked percsurica. titoloDetrabilita composes the heading for the same basis and dates.
 */
#include "prints/core/detrabilita.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "ledger/core/ricostruzionetotali.h"
#include "library/core/importi.h"

#include <cmath>

namespace tavrin {

namespace {

double cent(double v) { return arrotondaDecimali(v, 2); }

} // namespace

Quote quoteDetrabilita(double importo, double perc, bool percsurica, bool aziendaCassa, double ricavi)
{
    Quote q;
    // Tested first, so a full percentage takes the whole amount and never meets the revenue
    // ceiling.
    if (perc >= 100) {
        q.detr = cent(importo);
    } else if (zeroEsatto(perc) || !percsurica || !aziendaCassa) {
        q.detr = cent(CalPercento(importo, perc));
    } else {
        // The percentage applies to the revenues, not to the cost. With revenues of 10000 and 5
        // percent the ceiling is 500: a cost of 800 gives 500 deductible and 300 not, a cost of
        // 300 is wholly deductible.
        const double tetto = CalPercento(ricavi, perc);
        q.detr = cent(importo <= tetto ? importo : tetto);
    }
    // Found by difference, so the two parts add up to an amount already in cents.
    q.inde = cent(importo - q.detr);
    return q;
}

std::optional<VariazioniTotali> totaliPeriodo(int base, const QDate &da, const QDate &a, bool regchiusura)
{
    if (!odbzelnor)
        return std::nullopt;
    const RichiestaRicostruzione r =
        richiestaRicostruzione(MembroRicostruzione::Periodo, base, {.da = da, .a = a, .regchiusura = regchiusura});
    // Declared outside the block so that the result outlives the transaction, which has ended
    // before any message is shown.
    std::optional<CalcoloTotali> calcolo;
    {
        // Read only: the transaction is rolled back when it ends.
        Transazione t(*odbzelnor);
        calcolo = calcolaRicostruzione(t, r);
    }
    if (!calcolo) {
        IOErr();
        return std::nullopt;
    }
    // One posting on an account that doesn't exist stops the whole computation; no partial totals
    // are returned.
    if (!calcolo->contiInesistenti.isEmpty()) {
        FaMyAlert(QStringLiteral("Risultano contabili con conti inesistenti."));
        return std::nullopt;
    }
    return std::move(calcolo->importi);
}

std::optional<Detrabilita> detrabilita(int base, const QDate &da, const QDate &a, double limite, bool aziendaCassa,
                                       bool regchiusura)
{
    if (!odbzelnor)
        return std::nullopt;
    const auto totali = totaliPeriodo(base, da, a, regchiusura);
    if (!totali)
        return std::nullopt;
    database_link &link = *odbzelnor;
    // The columns are read by position below, so their order matters. Leaving out the rows above
    // the sub-accounts keeps amounts from being counted again at each level.
    const auto piano = link.eseguiquery2(QStringLiteral("SELECT id, descr, deducirpef, classe, percsurica FROM %1.pconti "
                                                        "WHERE classe IN ('C', 'R') AND sotto > 0 ORDER BY id")
                                             .arg(link.schema()));
    if (!piano) {
        IOErr();
        return std::nullopt;
    }
    Detrabilita d;
    // Opened after the last early return, so WaitEnd is reached on each path from here.
    WaitStart(QStringLiteral("Fase di esame del piano dei conti"));
    if (aziendaCassa) {
        double r = 0;
        // Only revenues whose deducirpef is 1 count, and on the cash basis whatever base was asked
        // for.
        for (int i = 0; i < piano->righe(); ++i)
            if (piano->testo(i, 3).trimmed() == QLatin1String("R") && importiUguali(piano->numero(i, 2), 1.0, 2))
                r += totali->importi(piano->testo(i, 0).trimmed()).totcassa;
        // A limit of zero or less leaves the sum whole. With -50000 collected and a limit of 80,
        // -40000 remains, and the ceiling uses 40000 because revenue totals are negative.
        if (limite > 0)
            r = CalPercento(r, limite);
        d.ricavi = std::abs(cent(r));
    }
    d.righe = std::make_unique<Risultato>(
        NomeUnico(), QList<ColonnaRisultato>{{QStringLiteral("id"), TipoColonna::Testo},
                                             {QStringLiteral("descr"), TipoColonna::Testo},
                                             {QStringLiteral("deducirpef"), TipoColonna::Numero},
                                             {QStringLiteral("classe"), TipoColonna::Testo},
                                             {QStringLiteral("totcompe"), TipoColonna::Numero},
                                             {QStringLiteral("totcassa"), TipoColonna::Numero},
                                             {QStringLiteral("percsurica"), TipoColonna::Logico},
                                             {QStringLiteral("quotadetr"), TipoColonna::Numero},
                                             {QStringLiteral("quotainde"), TipoColonna::Numero}});
    d.righe->impostaModificabile(true);
    for (int i = 0; i < piano->righe(); ++i) {
        if (piano->testo(i, 3).trimmed() != QLatin1String("C"))
            continue;
        const QString id = piano->testo(i, 0).trimmed();
        const ImportiConteser v = totali->importi(id);
        const double compe = cent(v.totcompe), cassa = cent(v.totcassa);
        // Skipped only when both bases are zero: a cost of 100 on accrual and 0 in cash still gets
        // a row under base 2, with both parts at 0.
        if (importiUguali(compe, 0, 2) && importiUguali(cassa, 0, 2))
            continue;
        const double perc = piano->numero(i, 2);
        const bool percsurica = piano->logico(i, 4);
        const Quote q = quoteDetrabilita(base == 2 ? cassa : compe, perc, percsurica, aziendaCassa, d.ricavi);
        d.righe->aggiungi({id, piano->testo(i, 1).trimmed(), perc, QStringLiteral("C"), compe, cassa, percsurica, q.detr,
                           q.inde});
        // Sums the rounded parts, so the totals agree with the rows shown.
        d.totdetr += q.detr;
        d.totinde += q.inde;
    }
    d.totdetr = cent(d.totdetr);
    d.totinde = cent(d.totinde);
    d.righe->primo();
    WaitEnd();
    return d;
}

QString titoloDetrabilita(int base, const QDate &da, const QDate &a, int anno, const QDate &inizio, const QDate &fine)
{
    QString t = QStringLiteral("Detraibilità fiscale dei costi. ");
    // Only an exact match with both ends of the year shows its number; otherwise the dates are
    // written out.
    if (da == inizio && a == fine)
        t += QStringLiteral("Esercizio: ") + QString::number(anno) + QStringLiteral(". ");
    else
        t += QStringLiteral("Dal ") + formatoData(da) + QStringLiteral(" al ") + formatoData(a);
    t += base == 2 ? QStringLiteral(" Per cassa") : QStringLiteral(" Per competenza");
    return t;
}

} // namespace tavrin
