/*
 * Lays the balance figures out on a two-column cursor and derives the export sheets from it.
 * bilanciosintetico takes the rows computed by figurebilancio and walks them twice, first for the
 * balance sheet, then for the income statement; finoA makes a row exist and metti fills one half
 * of it. fogliBilancioSintetico works on a copy, drops the signs and adds the closing lines, so
 * the signed cursor stays as it was.
 */
#include "prints/core/bilanciosintetico.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "ledger/core/datibilan.h"
#include "prints/core/periodo.h"

#include <cmath>

namespace tavrin {

namespace {

double cent(double v) { return arrotondaDecimali(v, 2); }

// These are positions in the cursor, so their order must match the columns declared in nuovoFoglio
// and the values of each appended row.
enum Colonna { CONTO1, DESCR1, VALORE1, CONTO2, DESCR2, VALORE2, TIPO };

std::unique_ptr<Risultato> nuovoFoglio()
{
    auto r = std::make_unique<Risultato>(
        NomeUnico(), QList<ColonnaRisultato>{{QStringLiteral("conto1"), TipoColonna::Testo},
                                             {QStringLiteral("descr1"), TipoColonna::Testo},
                                             {QStringLiteral("valore1"), TipoColonna::Numero},
                                             {QStringLiteral("conto2"), TipoColonna::Testo},
                                             {QStringLiteral("descr2"), TipoColonna::Testo},
                                             {QStringLiteral("valore2"), TipoColonna::Numero},
                                             {QStringLiteral("tipo"), TipoColonna::Intero}});
    // Needed before any row is appended or replaced.
    r->impostaModificabile(true);
    return r;
}

// Appends rows of `tipo` until row `riga` exists.
void finoA(Risultato &r, int riga, int tipo)
{
    // Does nothing when the row is already there, so the second side lands beside the first
    // without erasing it.
    while (r.righe() <= riga)
        r.aggiungi({QString(), QString(), 0.0, QString(), QString(), 0.0, tipo});
}

void metti(Risultato &r, int riga, bool sinistra, const QString &conto, const QString &descr, double valore)
{
    // Writes one half only and expects the row to exist, so finoA has to run first.
    r.sostituisci(riga, sinistra ? CONTO1 : CONTO2, conto);
    r.sostituisci(riga, sinistra ? DESCR1 : DESCR2, descr);
    r.sostituisci(riga, sinistra ? VALORE1 : VALORE2, cent(valore));
}

} // namespace

std::optional<BilancioSintetico> bilanciosintetico(int base, bool soloSottoconti, const QDate &da, const QDate &a,
                                                   bool regchiusura)
{
    if (!odatigen)
        return std::nullopt;
    const bool intero = periodoIntero(da, a, odatigen->esercinit, odatigen->esercend);
    WaitStart(QStringLiteral("Operazione in corso..."));
    // A period covering the whole year is asked for with empty dates, any other with its own
    // limits.
    auto figure = intero ? figurebilancio(base, 0, {}, {}, regchiusura) : figurebilancio(base, 0, da, a, regchiusura);
    // Closed before the failure test, so an early return can't leave the wait notice open.
    WaitEnd();
    if (!figure || !figure->cursore)
        return std::nullopt;
    const Risultato &f = *figure->cursore;
    const int cId = f.indiceColonna(QStringLiteral("id")), cDescr = f.indiceColonna(QStringLiteral("descr")),
              cClasse = f.indiceColonna(QStringLiteral("classe")), cSotto = f.indiceColonna(QStringLiteral("sotto")),
              cSaldo = f.indiceColonna(QStringLiteral("saldo"));

    BilancioSintetico b;
    b.righe = nuovoFoglio();
    Risultato &r = *b.righe;
    b.totcosti = figure->totcosti;
    b.totricavi = figure->totricavi;
    b.totordine = figure->totordine;
    b.saldoecon = figure->saldoecon;
    b.sbilancio = figure->sbilancio;
    b.sospesi = figure->sospesi;
    b.altrieserc = figure->altrieserc;

    // The balance sheet: each column fills its own next row.
    int sinistra = 0, destra = 0;
    for (int i = 0; i < f.righe(); ++i) {
        const QString classe = f.testo(i, cClasse).trimmed();
        if (classe != QLatin1String("A") && classe != QLatin1String("P") && classe != QLatin1String("T"))
            continue;
        const bool sotto = f.intero(i, cSotto) > 0;
        const double saldo = cent(f.numero(i, cSaldo));
        // The balance is already rounded to cents, so 0.004 counts as zero and takes no row.
        if ((soloSottoconti && !sotto) || importiUguali(saldo, 0, 2))
            continue;
        // The sign picks the column, not the class: a class P account in debit goes to the left.
        const bool aSinistra = saldo > 0;
        // A reference to the counter of the chosen side. Balances 10, -4 and 7 fill left rows 0
        // and 1 and right row 0, so two rows are enough.
        int &pos = aSinistra ? sinistra : destra;
        finoA(r, pos, 1);
        metti(r, pos, aSinistra, f.testo(i, cId).trimmed(), f.testo(i, cDescr).trimmed(), saldo);
        ++pos;
        // Group and account rows may be shown, but only sub-accounts are summed; otherwise the
        // same amount would count once per level.
        if (sotto)
            (aSinistra ? b.totsinistra : b.totdestra) += saldo;
    }
    b.totsinistra = cent(b.totsinistra);
    // The right side was summed as negative amounts. It turns positive before the difference
    // below: 100 and -80.50 give 100 - 80.50 = 19.50.
    b.totdestra = cent(std::abs(b.totdestra));
    b.risultatopatrim = cent(b.totsinistra - b.totdestra);

    // The income statement starts on a row of its own: costs on the left, revenues on the right.
    const int inizio = r.righe();
    int costi = inizio, ricavi = inizio;
    for (int i = 0; i < f.righe(); ++i) {
        const QString classe = f.testo(i, cClasse).trimmed();
        const bool costo = classe == QLatin1String("C");
        if (!costo && classe != QLatin1String("R"))
            continue;
        const double saldo = cent(f.numero(i, cSaldo));
        if ((soloSottoconti && f.intero(i, cSotto) <= 0) || importiUguali(saldo, 0, 2))
            continue;
        // Here the class picks the column, so a cost in credit stays on the left with a negative
        // amount.
        int &pos = costo ? costi : ricavi;
        finoA(r, pos, 2);
        metti(r, pos, costo, f.testo(i, cId).trimmed(), f.testo(i, cDescr).trimmed(), saldo);
        ++pos;
    }
    r.primo();
    return b;
}

FogliBilancioSintetico fogliBilancioSintetico(const BilancioSintetico &b, int base)
{
    FogliBilancioSintetico f;
    f.righe = std::make_unique<Risultato>(b.righe->copiaModificabile());
    Risultato &r = *f.righe;
    // The print shows amounts without sign; this changes the copy only.
    for (int i = 0; i < r.righe(); ++i)
        for (int c : {VALORE1, VALORE2})
            r.sostituisci(i, c, std::abs(r.numero(i, c)));
    r.primo();

    f.totali = nuovoFoglio();
    Risultato &t = *f.totali;
    const auto riga = [&t](int tipo, const QString &sinistra, double v1, const QString &destra, double v2) {
        // The sign is lost here, so each caption has to say whether the amount is a profit or a
        // loss, debit or credit.
        t.aggiungi({QString(), sinistra, cent(std::abs(v1)), QString(), destra, cent(std::abs(v2)), tipo});
    };
    riga(1, QStringLiteral("Totale attività:"), b.totsinistra, QStringLiteral("Totale passività:"), b.totdestra);
    riga(1,
         b.risultatopatrim > 0   ? QStringLiteral("Utile dello stato patrimoniale:")
         : b.risultatopatrim < 0 ? QStringLiteral("Perdita dello stato patrimoniale:")
                                 : QStringLiteral("Stato patrimoniale in pareggio"),
         b.risultatopatrim, QString(), 0.0);
    riga(2, QStringLiteral("Totale costi:"), b.totcosti, QStringLiteral("Totale ricavi:"), b.totricavi);
    const QString sospesi = importiUguali(b.sospesi, 0, 2) ? QString()
                            : b.sospesi > 0                ? QStringLiteral("Sospesi D:")
                                                           : QStringLiteral("Sospesi A:");
    // The sign reads the other way round from the balance sheet's result: -20 is a profit here,
    // while 20 is a profit there.
    riga(2,
         b.saldoecon < 0   ? QStringLiteral("Utile del conto economico:")
         : b.saldoecon > 0 ? QStringLiteral("Perdita del conto economico:")
                           : QStringLiteral("Conto economico in pareggio"),
         b.saldoecon, sospesi, b.sospesi);
    // Other bases pass zero, which drops the line altogether.
    const double altri = base == 2 ? b.altrieserc : 0.0;
    if (!importiUguali(altri, 0, 2))
        riga(2, QString(), 0.0, QStringLiteral("Pagamenti di documenti di altri esercizi:"), altri);
    t.primo();
    return f;
}

QStringList colonneBilancioSintetico()
{
    return {QStringLiteral("conto1"), QStringLiteral("descr1"), QStringLiteral("valore1"), QStringLiteral("conto2"),
            QStringLiteral("descr2"), QStringLiteral("valore2"), QStringLiteral("tipo")};
}

} // namespace tavrin
