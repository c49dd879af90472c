/*
 * Works out the current year's balance figures by computing totals, laying them over a cursor of
 * chart rows and summing that cursor by class. Both entry points share one routine and differ in a
 * flag: one also rebuilds and stores the whole year's totals, the other stores nothing. The order
 * of the steps matters, because later ones read columns that earlier ones changed: computed
 * amounts first, then the assets' share, then the transit and write-off adjustments, and the class
 * totals and imbalance last.
 */
#include "ledger/core/datibilan.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/transazione.h"
#include "ledger/core/esercizio.h"
#include "ledger/core/ricostruzionetotali.h"

#include <cmath>

namespace tavrin {

namespace {

double centesimi(double v) { return arrotondaDecimali(v, 2); }

// The run whose totals the figures read (the choice of the first rebuild by range, assets,
// basis and closed year).
RichiestaRicostruzione richiestaFigure(int percosa, int cespiti, const QDate &da, const QDate &a, bool chiuso,
                                       bool regchiusura)
{
    // Partial means that the range starts after the year's first day or ends before its last; a
    // range that covers the whole year or more is not partial.
    const bool parziale = odatigen && (da > odatigen->esercinit || a < odatigen->esercend);
    const bool cassa = percosa == 2;
    // The dates travel only with this request. It is chosen for a partial range without assets,
    // and for the cash basis of a closed year whatever the range; in the other cases the run is a
    // whole-year one.
    if ((parziale && cespiti <= 0) || (cassa && chiuso))
        return richiestaRicostruzione(MembroRicostruzione::PeriodoSospesi, percosa,
                                      {.da = da, .a = a, .sospesi = cassa, .regchiusura = regchiusura});
    return richiestaRicostruzione(MembroRicostruzione::Anno, percosa, {.sospesi = cassa, .regchiusura = regchiusura});
}

// The rows of the current year's chart with their totals, in the cursor's order. Without
// `conTotali` every chart row, as a rebuild would give each its totals row (the amounts come
// from the computed run in either case).
std::unique_ptr<Risultato> leggiFigure(database_link &link, int anno, int percosa, bool conTotali = true)
{
    // The cast gives the constant columns a floating-point type, so that amounts with decimals can
    // be put in them later.
    const QString zero = QStringLiteral("CAST(0 AS DOUBLE PRECISION)");
    // The id must stay the first column: the functions below read it by position 0, and the other
    // columns by name.
    QString sql = QStringLiteral("SELECT p.id, p.descr, p.classe, p.sotto, p.deducirpef, p.gestcassa, p.codbilcee, ");
    if (conTotali)
        sql += QStringLiteral("c.totcompe, c.totcassa, c.darecompe, c.darecassa, c.averecompe, c.averecassa, ");
    else
        for (const char *c : {"totcompe", "totcassa", "darecompe", "darecassa", "averecompe", "averecassa"})
            sql += zero + QStringLiteral(" AS ") + QString::fromLatin1(c) + QStringLiteral(", ");
    sql += QStringLiteral("%2 AS dare, %2 AS avere, %2 AS saldo FROM %1.pconti p").arg(link.schema(), zero);
    QVariantList valori;
    if (conTotali) {
        // The inner join drops chart rows that have no totals row in the year, so the stored
        // totals must be rebuilt before this query runs.
        sql += QStringLiteral(" JOIN %1.conteser c ON c.vocepianoc = p.id AND c.id_anno = ?").arg(link.schema());
        valori << anno;
    }
    if (percosa == 3)
        sql += QStringLiteral(" WHERE p.classe IN ('C', 'R') AND p.codbilcee <> '' ORDER BY p.classe, p.codbilcee, p.id");
    else
        sql += QStringLiteral(" ORDER BY p.classe, p.id");
    auto r = link.eseguiquery2(sql, valori);
    // The amounts are replaced in the cursor afterwards, so it has to be made writable before it
    // is handed on.
    if (r)
        link.rendiquerymodificabile(*r);
    return r;
}

// The cursor's amount columns from the computed totals of the figures' run.
void impostaImporti(Risultato &f, const VariazioniTotali &importi)
{
    for (int i = 0; i < f.righe(); ++i) {
        // The id is trimmed because the computed totals are looked up by the bare id. Whatever
        // amounts the query brought are overwritten here, so stored totals never reach the
        // figures.
        const ImportiConteser v = importi.importi(f.testo(i, 0).trimmed());
        const struct {
            const char *colonna;
            double valore;
        } colonne[] = {{"totcompe", v.totcompe},     {"totcassa", v.totcassa},     {"darecompe", v.darecompe},
                       {"darecassa", v.darecassa},   {"averecompe", v.averecompe}, {"averecassa", v.averecassa}};
        for (const auto &c : colonne)
            f.sostituisci(i, f.indiceColonna(QString::fromLatin1(c.colonna)), centesimi(c.valore));
    }
}

// The position of the row of an account; -1 when the cursor has none.
int rigaDi(const Risultato &f, const QString &id)
{
    // An account left blank in the settings must not match a row whose id is blank.
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < f.righe(); ++i)
        if (f.testo(i, 0).trimmed() == id)
            return i;
    return -1;
}

double numero(const Risultato &f, int riga, const char *colonna)
{
    return f.numero(riga, f.indiceColonna(QString::fromLatin1(colonna)));
}

void imposta(Risultato &f, int riga, const char *colonna, double valore)
{
    // Rounding at each write keeps binary residues from building up when amounts are subtracted
    // and copied from column to column.
    f.sostituisci(riga, f.indiceColonna(QString::fromLatin1(colonna)), centesimi(valore));
}

// An accrual reading leaves the transit accounts out: their amounts come off their group and
// account rows, and their own rows show 0.
void togliTransito(Risultato &f, const QStringList &transito)
{
    for (const QString &conto : transito) {
        const int riga = rigaDi(f, conto);
        if (riga < 0)
            continue;
        const double dare = numero(f, riga, "darecompe");
        const double avere = numero(f, riga, "averecompe");
        for (const QString &sopra : {rigaGruppo(conto), rigaConto(conto)}) {
            const int s = rigaDi(f, sopra);
            // When the transit account is itself a group or account row, it would be its own
            // parent; it is skipped here and set to 0 below.
            if (s < 0 || s == riga)
                continue;
            // The parent is read again for each transit account, so two under the same group both
            // come off it. With 100 debit and 30 credit in transit, a group at 500 and 200 goes to
            // 400 and 170, and its balance to 230.
            const double nuovoDare = numero(f, s, "darecompe") - dare;
            const double nuovoAvere = numero(f, s, "averecompe") - avere;
            imposta(f, s, "darecompe", nuovoDare);
            imposta(f, s, "averecompe", nuovoAvere);
            imposta(f, s, "totcompe", nuovoDare - nuovoAvere);
        }
        for (const char *c : {"darecompe", "averecompe", "totcompe"})
            imposta(f, riga, c, 0);
    }
}

// Steps 5 to 10 of the figures over the cursor: the class totals, the balances, the imbalance.
void calcolaFigure(const ContiImpostazioni &conti, Risultato &f, int percosa, double sospesiRun, FigureBilancio &b)
{
    const bool competenza = percosa != 2;
    const QString &fornsosp = conti.fornsosp;
    const QString &clisosp = conti.clisosp;
    const QString &profiperd = conti.profiperd;
    const QString &abbuopassi = conti.abbuopassi;
    const QString &abbuoatti = conti.abbuoatti;
    const QString &parabbven = conti.parabbven;

    // First pass: the result and the transit accounts.
    const int rigaRisultato = rigaDi(f, profiperd);
    // Read before the adjustments below, and from the accrual column even on the cash basis. An
    // account missing from the cursor gives 0.
    b.risultato = rigaRisultato < 0 ? 0 : numero(f, rigaRisultato, "totcompe");
    if (competenza) {
        QStringList transito;
        for (const QString &c : {fornsosp, clisosp})
            if (!c.isEmpty() && !transito.contains(c))
                transito << c;
        togliTransito(f, transito);
    }

    // Second pass: the basis' columns, the write-off figure, the class totals.
    double abbuono = 0;
    const bool stessoAbbuono = abbuopassi == abbuoatti;
    for (int i = 0; i < f.righe(); ++i) {
        const QString id = f.testo(i, 0).trimmed();
        const bool rigaAbbuono = !id.isEmpty() && (id == abbuoatti || id == abbuopassi || id == parabbven);
        if (competenza) {
            // A write-off account with no accrual balance but a cash one takes its cash figures.
            // The test is on rounded amounts, so a residue below half a cent counts as zero.
            if (rigaAbbuono && zeroEsatto(centesimi(numero(f, i, "totcompe"))) && !zeroEsatto(centesimi(numero(f, i, "totcassa")))) {
                imposta(f, i, "darecompe", numero(f, i, "darecassa"));
                imposta(f, i, "averecompe", numero(f, i, "averecassa"));
                imposta(f, i, "totcompe", numero(f, i, "totcassa"));
            }
            imposta(f, i, "dare", numero(f, i, "darecompe"));
            imposta(f, i, "avere", numero(f, i, "averecompe"));
            imposta(f, i, "saldo", numero(f, i, "totcompe"));
            const double saldo = numero(f, i, "saldo");
            // With one account for both kinds of write-off the sign of its balance decides, and
            // the amount counts twice: a balance of -5 gives -10, one of 5 gives 10.
            if (!id.isEmpty() && stessoAbbuono && id == abbuoatti) {
                abbuono = saldo < 0 ? std::abs(abbuono) - std::abs(saldo) : std::abs(abbuono) + std::abs(saldo);
                abbuono *= 2;
            } else if (!stessoAbbuono && !id.isEmpty() && id == abbuoatti) {
                // With two accounts each step takes the absolute value of the running figure, so
                // the order of the rows counts. If the abbuopassi row comes first with 5 and the
                // abbuoatti row follows with 3, the figure goes from 0 to 5 and then to 2.
                abbuono = std::abs(abbuono) - std::abs(saldo);
            } else if (!stessoAbbuono && !id.isEmpty() && id == abbuopassi) {
                abbuono = std::abs(abbuono) + std::abs(saldo);
            }
        } else {
            imposta(f, i, "dare", numero(f, i, "darecassa"));
            imposta(f, i, "avere", numero(f, i, "averecassa"));
            imposta(f, i, "saldo", numero(f, i, "totcassa"));
        }
        // Group and account rows already include their sub-accounts, so adding them too would
        // count the same amounts again.
        if (f.intero(i, f.indiceColonna(QStringLiteral("sotto"))) <= 0)
            continue;
        const QString classe = f.testo(i, f.indiceColonna(QStringLiteral("classe"))).trimmed();
        const double saldo = numero(f, i, "saldo");
        if (classe == QLatin1String("A"))
            b.totatti += saldo;
        else if (classe == QLatin1String("P"))
            b.totpassi += saldo;
        else if (classe == QLatin1String("C"))
            b.totcosti += saldo;
        else if (classe == QLatin1String("R"))
            b.totricavi += saldo;
        else if (classe == QLatin1String("T"))
            b.totordine += saldo;
    }
    for (double *t : {&b.totatti, &b.totpassi, &b.totcosti, &b.totricavi, &b.totordine})
        *t = centesimi(*t);
    // Balances are debit minus credit, so opposite sides cancel by addition. Costs of 80 and
    // revenues of -100 give -20, which a balance-sheet side of 20 brings to an imbalance of 0.
    b.saldopatrim = centesimi(b.totatti + b.totpassi + b.totordine);
    b.saldoecon = centesimi(b.totricavi + b.totcosti);
    b.sbilancio = centesimi(b.saldopatrim + b.saldoecon);
    if (competenza && !zeroEsatto(b.sbilancio)) {
        // A difference of one cent is taken as rounding and cleared, without touching the income
        // balance.
        if (importiUguali(std::abs(b.sbilancio), 0.01, 2)) {
            b.sbilancio = 0;
        } else {
            // The write-off figure is applied in the direction of the balance's own sign, then the
            // two sides are compared by size. With 30 against -20 and a write-off of 10, the
            // income side becomes -30 and the imbalance 0.
            b.saldoecon = centesimi(b.saldoecon < 0 ? b.saldoecon - abbuono : b.saldoecon + abbuono);
            b.sbilancio = centesimi(std::abs(b.saldopatrim) - std::abs(b.saldoecon));
        }
    }
    if (!competenza && !zeroEsatto(centesimi(sospesiRun))) {
        b.sospesi = centesimi(sospesiRun);
        // On the cash basis the suspended items are added with their sign: an imbalance of -50
        // with 50 suspended closes to 0.
        b.sbilancio = centesimi(b.sbilancio + b.sospesi);
    }
}

// The figures; with `memorizza` the stored totals are rebuilt for the whole year in the same
// transaction, without it nothing is written.
std::optional<FigureBilancio> figure(int lnpercosa, int lnctrlcespiti, QDate data_da, QDate data_a, bool regchiusura,
                                     bool memorizza)
{
    if (!odbzelnor || !odatigen)
        return std::nullopt;
    database_link &link = *odbzelnor;
    const QDate da = data_da.isValid() ? data_da : odatigen->esercinit;
    const QDate a = data_a.isValid() ? data_a : odatigen->esercend;
    const auto esercizio = esercizioCorrente();
    const bool chiuso = esercizio && esercizio->chiuso;
    const int valuta = esercizio ? esercizio->valutaeser : 2;
    const RichiestaRicostruzione figure = richiestaFigure(lnpercosa, lnctrlcespiti, da, a, chiuso, regchiusura);
    const RichiestaRicostruzione finale = richiestaRicostruzione(MembroRicostruzione::TuttiConti, lnpercosa);

    // The figures' totals and the whole year's rebuild read the same entries in one transaction;
    // only the whole year's totals are stored (and without `memorizza` nothing is: the
    // transaction is rolled back).
    FigureBilancio b;
    // Starts as an error, so a failed lock or calculation needs no branch of its own to be
    // reported.
    EsitoRicostruzione esito = EsitoRicostruzione::Errore;
    std::optional<CalcoloTotali> calcolo;
    WaitStart(QStringLiteral("Controllo del Piano dei conti in corso."));
    {
        // The inner block ends the transaction before any message is shown. Leaving it without a
        // commit undoes the rebuild.
        Transazione t(link);
        // When totals will be stored, the year's lock is taken before the entries are read; if it
        // is refused, nothing is calculated.
        if (!memorizza || bloccaTotaliAnno(t, figure.anno))
            calcolo = calcolaRicostruzione(t, figure);
        // Entries on accounts missing from the chart stop the work before the stored totals are
        // touched.
        if (calcolo && !calcolo->contiInesistenti.isEmpty())
            esito = EsitoRicostruzione::ContiInesistenti;
        else if (calcolo)
            esito = memorizza ? ricostruisciTotali(t, finale) : EsitoRicostruzione::Fatto;
        if (esito == EsitoRicostruzione::Fatto) {
            // Read after the rebuild and inside its transaction, so the join finds the rows just
            // written. If this read fails, the rebuild is not committed.
            b.cursore = leggiFigure(link, figure.anno, lnpercosa, memorizza);
            if (!b.cursore || (memorizza && !t.commit()))
                esito = EsitoRicostruzione::Errore;
        }
    }
    WaitEnd();
    if (esito == EsitoRicostruzione::ContiInesistenti)
        FaMyAlert(QStringLiteral("Risultano contabili con conti inesistenti."));
    else if (esito == EsitoRicostruzione::Errore)
        IOErr();
    if (esito != EsitoRicostruzione::Fatto)
        return std::nullopt;

    // `calcolo` holds a value here, since the outcome can be Fatto only after a successful
    // calculation.
    b.riteffett = calcolo->sottoprodotti.riteffett;
    b.ritsubite = calcolo->sottoprodotti.ritsubite;
    b.cnap = calcolo->sottoprodotti.cnap;
    b.altrieserc = centesimi(calcolo->sottoprodotti.altrieserc);
    Risultato &f = *b.cursore;
    impostaImporti(f, calcolo->importi);
    // Must come after the computed amounts, which would overwrite the depreciation, and before the
    // class totals, which have to include it.
    if (lnctrlcespiti > 0)
        odatigen->cespitiperbilan(f, valuta, lnctrlcespiti);
    calcolaFigure(*figure.conti, f, lnpercosa, calcolo->sottoprodotti.sospesi, b);
    // Puts the cursor back on its first row for the caller.
    f.primo();
    return b;
}

} // namespace

std::optional<FigureBilancio> datibilan(int lnpercosa, int lnctrlcespiti, QDate data_da, QDate data_a, bool regchiusura)
{
    return figure(lnpercosa, lnctrlcespiti, data_da, data_a, regchiusura, true);
}

std::optional<FigureBilancio> figurebilancio(int lnpercosa, int lnctrlcespiti, QDate data_da, QDate data_a,
                                             bool regchiusura)
{
    return figure(lnpercosa, lnctrlcespiti, data_da, data_a, regchiusura, false);
}

} // namespace tavrin
