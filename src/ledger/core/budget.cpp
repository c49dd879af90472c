/*
 * Stores yearly budgets and compares them with results, by account and by customer. On the account
 * side one query serves both the entry rows and the control; saving goes through a separate record
 * cursor and one transaction, while the control first rebuilds the year's totals and then reads
 * them. On the customer side, revenue is summed by party and currency, brought to euro and matched
 * with the registry budgets, with a total row closing each category. Both comparisons take their
 * figures from the same pure function and write them by column name.
 */
#include "ledger/core/budget.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_conteser.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "ledger/core/ricostruzionetotali.h"
#include "library/core/importi.h"
#include "schema/core/vistaconcursore.h"

#include <cmath>

namespace tavrin {

namespace {

const QString kBudganno = QStringLiteral("budganno");

// The wait message, cleared on every way out.
struct Attesa {
    explicit Attesa(const QString &testo) { WaitStart(testo); }
    ~Attesa() { WaitEnd(); }
    // Not copyable, since a copy would end the wait a second time when destroyed.
    Attesa(const Attesa &) = delete;
    Attesa &operator=(const Attesa &) = delete;
};

// The chart rows of class "C" or "R" with a totals row in the year, with the given fields of
// both tables, by class, reclassification code and id; disabled rows left out when asked.
std::unique_ptr<Risultato> contiEconomici(int anno, const QStringList &campi, bool senzaDisabilitati)
{
    if (!odbzelnor)
        return nullptr;
    QString condizione = QStringLiteral("conteser.vocepianoc = pconti.id AND conteser.id_anno = ? "
                                        "AND pconti.classe IN ('C', 'R')");
    if (senzaDisabilitati)
        condizione += QStringLiteral(" AND upper(pconti.codbilcee) <> 'DISAB'");
    // The result has its columns in the order of the fields passed in, and caricabudget reads them
    // by position: a change to a caller's list must be carried into its reads.
    return odbzelnor->eseguiquery({QStringLiteral("pconti"), QStringLiteral("conteser")}, campi, condizione,
                                  QStringList{QStringLiteral("pconti.classe"), QStringLiteral("pconti.codbilcee"),
                                              QStringLiteral("pconti.id")},
                                  {anno});
}

// The figures of a row written into the comparison's columns, rounded to the cent when asked.
void scriviFigure(Risultato &r, int riga, const FigureBudget &f, bool alCentesimo)
{
    // Amounts and percentages alike: two decimals, not a currency's.
    const auto v = [alCentesimo](double x) { return alCentesimo ? arrotondaDecimali(x, 2) : x; };
    // Columns are found by name because the two comparisons hold them at different positions: perc
    // is column 6 by account and column 5 by customer.
    r.sostituisci(riga, r.indiceColonna(QStringLiteral("perc")), v(f.perc));
    r.sostituisci(riga, r.indiceColonna(QStringLiteral("delta")), v(f.delta));
    r.sostituisci(riga, r.indiceColonna(QStringLiteral("budaoggi")), v(f.budaoggi));
    r.sostituisci(riga, r.indiceColonna(QStringLiteral("oggiperc")), v(f.oggiperc));
    r.sostituisci(riga, r.indiceColonna(QStringLiteral("oggidelta")), v(f.oggidelta));
}

// Both cursors append these after their own fields and fill them with five zeros when a row is
// added; a name added here needs one more zero in each place.
const char *const COLONNE_FIGURE[] = {"perc", "delta", "budaoggi", "oggiperc", "oggidelta"};

} // namespace

FigureBudget figureBudget(double budget, double risultato, int giorni)
{
    FigureBudget f;
    f.delta = risultato - budget;
    // Budget 3650, result 1460, 73 days: delta -2190, perc 40, budaoggi 730, oggiperc 100,
    // oggidelta 730. Note that perc is a share of the budget while oggiperc is the deviation from
    // it, 0 meaning exactly on budget.
    if (budget > 0) {
        f.perc = risultato / budget * 100;
        if (giorni > 0) {
            // The year is taken as 365 days throughout, so day 366 of a leap year gives slightly
            // more than the full budget: 3660 on 3650.
            f.budaoggi = budget / 365 * giorni;
            f.oggiperc = risultato / f.budaoggi * 100 - 100;
            f.oggidelta = risultato - f.budaoggi;
        }
    }
    return f;
}

int giorniDalInizio(const QDate &inizio, const QDate &data)
{
    // An invalid date gives 0, as does the day before the start, and earlier dates give negative
    // counts; figureBudget leaves the pro-rated figures at 0 for all of these. From 1 to 31
    // January the count is 31.
    if (!inizio.isValid() || !data.isValid())
        return 0;
    return int(inizio.daysTo(data)) + 1;
}

// --- Budget entry -------------------------------------------------------------------------

std::unique_ptr<Risultato> righeInserimentoBudget(int anno)
{
    // Disabled accounts are kept here, unlike in the budget control, so their budgets can still be
    // entered.
    auto r = contiEconomici(anno,
                            {QStringLiteral("pconti.id"), QStringLiteral("pconti.descr"), QStringLiteral("pconti.classe"),
                             QStringLiteral("pconti.codbilcee"), QStringLiteral("conteser.budganno")},
                            false);
    // A non-null result also proves that the link exists, since contiEconomici returns null
    // without it.
    if (r)
        odbzelnor->rendiquerymodificabile(*r);
    return r;
}

bool registraBudget(int anno, const Risultato &righe, bool escludiCalcolo, int valuta)
{
    if (!odbzelnor)
        return false;
    Attesa attesa(QStringLiteral("Fase di scrittura in corso"));

    // The year's totals rows through a record cursor of their own, found by account.
    VistaConCursore totali(QStringLiteral("W_CESER2"), QStringLiteral("sc_conteser"));
    auto *sc = totali.come<sc_conteser>();
    if (!totali.valido() || !sc)
        return false;
    // Must be set before the read, which is to load the whole year's rows and not a single one.
    sc->multirecord = true;
    if (!sc->leggirecord(0, anno))
        return false;
    CursoreVista &c = *totali.cursore();
    // Maps each account id to its row in the buffer. Ids are trimmed here and again on the
    // incoming rows, otherwise padded text would not match.
    QHash<QString, int> perConto;
    for (int i = 0; i < c.righe(); ++i)
        perConto.insert(c.valore(i, QStringLiteral("vocepianoc")).toString().trimmed(), i);
    // Reads the buffer, not the database, so the parent sums below see what earlier passes of the
    // loop have added.
    const auto budget = [&](int riga) { return c.valore(riga, kBudganno).toDouble(); };

    // Groups and accounts start from zero when they are the sums of their sub-accounts.
    if (!escludiCalcolo)
        for (auto it = perConto.cbegin(); it != perConto.cend(); ++it)
            if (it.key().endsWith(QLatin1String("000")))
                c.imposta(it.value(), kBudganno, 0.0);

    const int cId = righe.indiceColonna(QStringLiteral("id"));
    const int cBudget = righe.indiceColonna(kBudganno);
    if (cId < 0 || cBudget < 0)
        return false;
    // The sums are made from the rows passed in. A sub-account of the year missing from them keeps
    // its stored budget but adds nothing to its parents, so callers should pass the full set.
    for (int i = 0; i < righe.righe(); ++i) {
        const QString id = righe.testo(i, cId).trimmed();
        // A parent's own figure is skipped, otherwise it would be added on top of the sum of its
        // sub-accounts.
        if (!escludiCalcolo && id.endsWith(QLatin1String("000")))
            continue;
        // Rounded before it is stored and summed, so a parent equals the sum of the stored amounts
        // and not the rounding of a finer total.
        const double importo = Arrotonda(righe.numero(i, cBudget), valuta);
        if (const auto it = perConto.constFind(id); it != perConto.cend())
            c.imposta(*it, kBudganno, importo);
        if (escludiCalcolo)
            continue;
        // Sub-account 412005 with 100 adds 100 to account 412000 and 100 to group 400000. The
        // group is fed directly by the sub-accounts, not through the account, so nothing counts
        // twice; a parent without a row in the year is passed over.
        for (const QString &padre : {id.left(3) + QStringLiteral("000"), id.left(1) + QStringLiteral("00000")})
            if (const auto it = perConto.constFind(padre); it != perConto.cend())
                c.imposta(*it, kBudganno, Arrotonda(budget(*it) + importo, valuta));
    }

    // One transaction for every changed row; on failure nothing of the year changes.
    bool fatto = false;
    {
        Transazione t(*odbzelnor);
        // Each step runs only if the one before succeeded: no save without an open transaction, no
        // commit after a failed save. The block ends the transaction before the buffer is
        // restored.
        fatto = t.aperta() && sc->salvarecord(true, true) && t.commit();
    }
    if (!fatto)
        sc->restorerecord();
    return fatto;
}

// --- Budget control -------------------------------------------------------------------------

std::unique_ptr<Risultato> caricabudget(const QDate &data, bool cespiti, int &lntrovati)
{
    // Set first, so that a return for lack of a link or of the year's data reports 0 and not the
    // caller's old value; -1 is kept for failures. The rebuild below must precede the query, which
    // reads the totals it stores.
    lntrovati = 0;
    if (!odbzelnor || !odatigen)
        return nullptr;
    // The year's accrual totals from its entries (kept stored).
    if (!ctrlindiciconti2(1)) {
        lntrovati = -1;
        return nullptr;
    }
    Attesa attesa(QStringLiteral("Fase di esame dei dati"));
    // Counted from the first day of the current financial year, which need not be 1 January.
    const int giorni = giorniDalInizio(odatigen->esercinit, data);

    const auto letti = contiEconomici(odatigen->esercur,
                                      {QStringLiteral("pconti.id"), QStringLiteral("pconti.descr"),
                                       QStringLiteral("pconti.classe"), QStringLiteral("pconti.codbilcee"),
                                       QStringLiteral("conteser.budganno"), QStringLiteral("conteser.totcompe")},
                                      true);
    if (!letti) {
        lntrovati = -1;
        return nullptr;
    }
    if (letti->righe() == 0) {
        FaMyAlert(QStringLiteral("Ricerca senza esito."));
        return nullptr;
    }

    // The cursor with its declared fields, the figures to be computed.
    QList<ColonnaRisultato> colonne{{QStringLiteral("id"), TipoColonna::Testo},
                                    {QStringLiteral("descr"), TipoColonna::Testo},
                                    {QStringLiteral("classe"), TipoColonna::Testo},
                                    {QStringLiteral("codbilcee"), TipoColonna::Testo},
                                    {kBudganno, TipoColonna::Numero},
                                    {QStringLiteral("totcompe"), TipoColonna::Numero}};
    for (const char *f : COLONNE_FIGURE)
        colonne.append({QString::fromLatin1(f), TipoColonna::Numero});
    auto r = std::make_unique<Risultato>(NomeUnico(), colonne);
    r->impostaModificabile(true);
    // The values follow the order of the columns declared above: six read from the query, then the
    // five figures still to be computed.
    for (int i = 0; i < letti->righe(); ++i)
        r->aggiungi({letti->valore(i, 0), letti->valore(i, 1), letti->valore(i, 2), letti->valore(i, 3),
                     letti->numero(i, 4), letti->numero(i, 5), 0.0, 0.0, 0.0, 0.0, 0.0});

    // The year's depreciation on the cost accounts and their account and group rows.
    if (cespiti)
        odatigen->cespitiperbilan(*r, 2, 3);

    const int cBudget = r->indiceColonna(kBudganno);
    const int cTotale = r->indiceColonna(QStringLiteral("totcompe"));
    const int valuta =
        valutaOEuro(odatigen->datiesercizio.righe() > 0
                        ? int(odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toLongLong())
                        : 0);
    for (int i = 0; i < r->righe(); ++i) {
        // Cost and revenue totals can carry opposite signs while budgets are compared as positive
        // amounts, so the size alone is used: -1200.50 becomes 1200.50.
        const double risultato = Arrotonda(std::fabs(r->numero(i, cTotale)), valuta);
        r->sostituisci(i, cTotale, risultato);
        // The figures start from the rounded result, so the delta shown agrees with the total
        // shown beside it.
        scriviFigure(*r, i, figureBudget(r->numero(i, cBudget), risultato, giorni), true);
    }
    r->primo();
    lntrovati = r->righe();
    return r;
}

QStringList colonneEsportazioneBudget()
{
    // Each difference comes before its percentage, the reverse of the cursor's own order, so these
    // names cannot be replaced by a run of positions.
    return {QStringLiteral("id"),       QStringLiteral("descr"),     QStringLiteral("codbilcee"),
            QStringLiteral("totcompe"), QStringLiteral("delta"),     QStringLiteral("perc"),
            QStringLiteral("budaoggi"), QStringLiteral("oggidelta"), QStringLiteral("oggiperc")};
}

// --- Budget by customer ---------------------------------------------------------------------

std::optional<QHash<int, double>> ricaviClienti(const QDate &da, const QDate &a, std::optional<int> codcli)
{
    if (!odbzelnor)
        return std::nullopt;
    const QString s = odbzelnor->schema();
    // Credits count as plus and other lines as minus: 100 in credit and 30 in debit give 70.
    // Whether a line is revenue is decided by the class of its group, so account 412005 is judged
    // by row 400000. Both dates are included. Grouping by currency as well keeps lire and euro
    // from being added together before conversion.
    QString sql = QStringLiteral(
                      "SELECT partcapo.codcliforn, partcapo.valuta, SUM(CASE WHEN partmovi.dareavere = 'A' "
                      "THEN partmovi.importo ELSE -partmovi.importo END) AS ricavo "
                      "FROM %1.partmovi partmovi, %1.partcapo partcapo, %1.pconti gruppo "
                      "WHERE partcapo.numreg = partmovi.numreg_id AND gruppo.id = substr(partmovi.contoalfa, 1, 1) || '00000' "
                      "AND gruppo.classe = 'R' AND partcapo.datareg >= ? AND partcapo.datareg <= ? "
                      "AND substr(partcapo.codpartita, 1, 1) <> 'X' AND partcapo.settore = 2 AND partcapo.codspesa > 1 "
                      "AND (partcapo.pagcontest = 1 OR partcapo.tipo = 1)")
                      .arg(s);
    QVariantList valori{da, a};
    // The party's condition must be added before the GROUP BY, and its value after the two dates,
    // because values are bound in the order of the placeholders.
    if (codcli) {
        sql += QStringLiteral(" AND partcapo.codcliforn = ?");
        valori << *codcli;
    }
    sql += QStringLiteral(" GROUP BY partcapo.codcliforn, partcapo.valuta");
    const auto r = odbzelnor->eseguiquery2(sql, valori);
    if (!r)
        return std::nullopt;
    // The budgets are in euro: the revenue of entries kept in lire is converted.
    QHash<int, double> ricavi;
    // A party with entries in both currencies comes back as two rows, which are added into one
    // euro amount.
    for (int i = 0; i < r->righe(); ++i) {
        const int valuta = int(r->valore(i, 1).toLongLong());
        double ricavo = r->valore(i, 2).toDouble();
        if (valuta == VALUTA_LIRA) {
            const std::optional<double> inEuro =
                convertiOSegnala(ricavo, VALUTA_LIRA, VALUTA_EURO, QStringLiteral("ricavi non calcolati."));
            // One failed conversion gives up the whole result, since a partial one would look like
            // lower revenue.
            if (!inEuro)
                return std::nullopt;
            ricavo = *inEuro;
        }
        // The first access to a party creates its sum at zero.
        double &somma = ricavi[int(r->valore(i, 0).toLongLong())];
        somma = Arrotonda(somma + ricavo, VALUTA_EURO);
    }
    return ricavi;
}

std::optional<double> clipartite(const QString &codcli, const QDate &da, const QDate &a)
{
    bool numero = false;
    const int n = codcli.trimmed().toInt(&numero);
    // Text that is not a number matches no party, so the answer is zero revenue without a query;
    // an empty optional is left to mean failure.
    if (!numero)
        return 0.0;
    const auto ricavi = ricaviClienti(da, a, n);
    if (!ricavi)
        return std::nullopt;
    // A party without movements has no key in the map and counts as zero.
    return ricavi->value(n, 0.0);
}

std::unique_ptr<Risultato> caricabudgetclienti(const QDate &da, const QDate &a, int lnmoltiplica, int &lntrovati)
{
    lntrovati = 0;
    if (!odbzelnor)
        return nullptr;
    Attesa attesa(QStringLiteral("Fase di esame dei dati"));
    // The pro-rata runs over the period's days, against the yearly budget.
    const int giorni = giorniDalInizio(da, a);

    // The order by category is what the totals rely on: a category is closed when the next row
    // shows another one, so scattered rows would produce several totals for it.
    const auto parti = odbzelnor->eseguiquery(
        {QStringLiteral("anagcf")},
        {QStringLiteral("codclifo"), QStringLiteral("denom"), QStringLiteral("codservice"), QStringLiteral("importo")},
        QStringLiteral("codservice <> '' AND importo <> 0"),
        QStringList{QStringLiteral("codservice"), QStringLiteral("denom")});
    if (!parti) {
        lntrovati = -1;
        return nullptr;
    }
    // No budgets is not a failure: the count stays 0 and no message is shown from here.
    if (parti->righe() == 0)
        return nullptr;
    const auto ricavi = ricaviClienti(da, a);
    if (!ricavi) {
        lntrovati = -1;
        return nullptr;
    }

    QList<ColonnaRisultato> colonne{{QStringLiteral("codcateg"), TipoColonna::Testo},
                                    {QStringLiteral("denomcli"), TipoColonna::Testo},
                                    {QStringLiteral("codcli"), TipoColonna::Testo},
                                    {QStringLiteral("budgbase"), TipoColonna::Numero},
                                    {QStringLiteral("risultato"), TipoColonna::Numero}};
    for (const char *f : COLONNE_FIGURE)
        colonne.append({QString::fromLatin1(f), TipoColonna::Numero});
    auto r = std::make_unique<Risultato>(NomeUnico(), colonne);
    r->impostaModificabile(true);

    // Party rows and, after each category, its total row; the figures of each row as it goes.
    struct Somma {
        // Running sums of the category being read; annuo is the yearly budget, budget the same
        // after the multiplier.
        QString categoria;
        double annuo = 0;
        double budget = 0;
        double ricavo = 0;
    } somma;
    const auto accodaRiga = [&](const QString &categ, const QString &denom, const QString &codcli, double annuo,
                                  double budget, double ricavo) {
        r->aggiungi({categ, denom, codcli, budget, ricavo, 0.0, 0.0, 0.0, 0.0, 0.0});
        // Two bases are mixed on purpose. Yearly budget 3650, multiplier 2, revenue 1460, 73 days:
        // against 7300 perc is 20 and delta -5840, while the pro-rated figures come from 3650,
        // giving 730, 100 and 730. Pro-rating the multiplied budget would count the period twice.
        FigureBudget f = figureBudget(budget, ricavo, giorni);
        const FigureBudget proRata = figureBudget(annuo, ricavo, giorni);
        f.budaoggi = proRata.budaoggi;
        f.oggiperc = proRata.oggiperc;
        f.oggidelta = proRata.oggidelta;
        // Written unrounded, unlike in the control by account. The row just added is the last one,
        // hence the index.
        scriviFigure(*r, r->righe() - 1, f, false);
    };
    const auto chiudiCategoria = [&] {
        // The percentages of a total come from the summed amounts, not from adding up or averaging
        // those of the parties.
        accodaRiga(somma.categoria, QStringLiteral("TOTALE CATEGORIA"), QString(), somma.annuo, somma.budget,
                     somma.ricavo);
        somma = Somma();
    };
    for (int i = 0; i < parti->righe(); ++i) {
        const QString categ = parti->valore(i, 2).toString().trimmed();
        // The check on i keeps the first row from closing a category that was never opened.
        if (i > 0 && categ != somma.categoria)
            chiudiCategoria();
        somma.categoria = categ;
        // The party number is the key of the revenue map, so it is needed as an integer here and
        // becomes text only for the cursor.
        const int codice = int(parti->valore(i, 0).toLongLong());
        const double annuo = parti->numero(i, 3);
        const double budget = annuo * lnmoltiplica;
        const double ricavo = ricavi->value(codice, 0.0);
        accodaRiga(categ, parti->valore(i, 1).toString().left(40).trimmed(), QString::number(codice), annuo, budget,
                     ricavo);
        somma.annuo += annuo;
        somma.budget += budget;
        somma.ricavo += ricavo;
    }
    // No following row closes the last category, so it is done here; the list is known not to be
    // empty.
    chiudiCategoria();
    r->primo();
    // Counts parties, not cursor rows: five parties in two categories give 5, while the cursor
    // holds 7 rows.
    lntrovati = parti->righe();
    return r;
}

QStringList colonneEsportazioneBudgetClienti()
{
    // These must stay equal to the field names declared in caricabudgetclienti; all ten are
    // exported.
    return {QStringLiteral("codcateg"), QStringLiteral("denomcli"),  QStringLiteral("codcli"),   QStringLiteral("budgbase"),
            QStringLiteral("risultato"), QStringLiteral("delta"),    QStringLiteral("perc"),     QStringLiteral("budaoggi"),
            QStringLiteral("oggidelta"), QStringLiteral("oggiperc")};
}

} // namespace tavrin
