/*
 * Builds the reclassified balance as a table with one row per account of `econricl`, a total
 * column and twelve month columns. The rows are created first, then `Posta` indexes them by code
 * and adds each amount to the rows it concerns. The amounts come either from the reclassified
 * lines, which name their account directly, or from journal lines, which reach it through the code
 * shared by the chart account and the reclassification account. The last function reads the
 * reclassified lines alone, for their own print and export.
 */
#include "library/core/bilancioricl.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "library/core/importi.h"

#include <QHash>
#include <cmath>
#include <QSet>

namespace tavrin {

namespace {

// The order from January to December matters: `Posta` finds the month's column by its distance
// from `imptot`, not by name.
const char *const MESI[] = {"impgen", "impfeb", "impmar", "impapr", "impmag", "impgiu",
                            "implug", "impago", "impset", "impott", "impnov", "impdic"};

std::unique_ptr<Risultato> tabellaVuota()
{
    QList<ColonnaRisultato> colonne{{QStringLiteral("bilconto"), TipoColonna::Testo},
                                    {QStringLiteral("bildescr"), TipoColonna::Testo},
                                    {QStringLiteral("riferto"), TipoColonna::Testo},
                                    {QStringLiteral("imptot"), TipoColonna::Numero}};
    for (const char *m : MESI)
        colonne.append({QString::fromLatin1(m), TipoColonna::Numero});
    auto t = std::make_unique<Risultato>(QStringLiteral("bilricl"), colonne);
    t->impostaModificabile(true);
    return t;
}

// Posts amounts of a month to the work rows of a code, of its account and of its group.
class Posta {
public:
    // The table must already hold its rows, since a row added later is not in the index. It must
    // also outlive this object, which keeps only a reference.
    explicit Posta(Risultato &t) : t_(t)
    {
        for (int i = 0; i < t.righe(); ++i)
            righe_.insert(t.testo(i, 0).trimmed(), i);
        tot_ = t.indiceColonna(QStringLiteral("imptot"));
    }
    void operator()(const QString &codice, int mese, double importo)
    {
        const QString c = codice.trimmed();
        if (c.isEmpty() || mese < 1 || mese > 12)
            return;
        // A set, so that a code that is itself an account or a group is not added twice. "A01003"
        // reaches "A00000", "A01000" and "A01003", while "A01000" yields its own key twice and
        // reaches two rows. Keys without a row are passed over.
        QSet<int> toccate;
        for (const QString &k : {c.left(1) + QStringLiteral("00000"), c.left(3) + QStringLiteral("000"), c}) {
            const auto it = righe_.constFind(k);
            if (it != righe_.constEnd())
                toccate.insert(it.value());
        }
        // `imptot` is column 3 and the months follow it, so March is 3 + 3 = 6, the column
        // `impmar`.
        const int colonnaMese = tot_ + mese;
        for (int riga : toccate) {
            // Rounding after each addition keeps binary remainders from building up over many
            // postings.
            t_.sostituisci(riga, tot_, Arrotonda(t_.numero(riga, tot_) + importo, VALUTA_EURO));
            t_.sostituisci(riga, colonnaMese, Arrotonda(t_.numero(riga, colonnaMese) + importo, VALUTA_EURO));
        }
    }

private:
    Risultato &t_;
    QHash<QString, int> righe_;
    int tot_ = 0;
};

// Without a second argument the table stays null, as it does for an error or an empty result; only
// `Fatto` comes with a table.
BilancioRicl esito(EsitoRicl e, std::unique_ptr<Risultato> t = nullptr)
{
    BilancioRicl b;
    b.esito = e;
    b.tabella = std::move(t);
    return b;
}

} // namespace

// Same names and order as the columns made by `tabellaVuota`, so the two must be changed together.
const QStringList &colonneBilancioRicl()
{
    static const QStringList c = [] {
        QStringList l{QStringLiteral("bilconto"), QStringLiteral("bildescr"), QStringLiteral("riferto"),
                      QStringLiteral("imptot")};
        for (const char *m : MESI)
            l.append(QString::fromLatin1(m));
        return l;
    }();
    return c;
}

// These names must be among the columns selected by `righeRiclassificate`, where `numreg` is an
// alias of `indmadre`.
const QStringList &colonneRigheRicl()
{
    static const QStringList c{QStringLiteral("numreg"),    QStringLiteral("codcliforn"), QStringLiteral("contoricl"),
                               QStringLiteral("datareg"),   QStringLiteral("dareavere"),  QStringLiteral("importo"),
                               QStringLiteral("perc")};
    return c;
}

BilancioRicl calcolaBilancioRicl(database_link &link, FonteRicl fonte, const QDate &da, const QDate &a, int base)
{
    const QString s = link.schema();
    const auto conti = link.eseguiquery2(
        QStringLiteral("SELECT idricl, descr, riferto FROM %1.econricl ORDER BY idricl").arg(s));
    if (!conti)
        return esito(EsitoRicl::Errore);
    if (conti->righe() == 0)
        return esito(EsitoRicl::Vuoto);
    auto t = tabellaVuota();
    // Each account gets its row before the amounts are read, so accounts without movements remain
    // in the finished table.
    for (int i = 0; i < conti->righe(); ++i) {
        t->aggiungi();
        t->sostituisci(QStringLiteral("bilconto"), conti->testo(i, 0));
        t->sostituisci(QStringLiteral("bildescr"), conti->testo(i, 1));
        t->sostituisci(QStringLiteral("riferto"), conti->testo(i, 2));
    }
    Posta posta(*t);

    if (fonte == FonteRicl::RigheRiclassificate) {
        const auto righe = link.eseguiquery2(QStringLiteral("SELECT contoricl, datareg, dareavere, importo, perc "
                                                            "FROM %1.partricl WHERE datareg >= ? AND datareg <= ? "
                                                            "ORDER BY datareg, id_part")
                                                 .arg(s),
                                             {da, a});
        if (!righe)
            return esito(EsitoRicl::Errore);
        if (righe->righe() == 0)
            return esito(EsitoRicl::Vuoto);
        for (int i = 0; i < righe->righe(); ++i) {
            // The sign comes from `dareavere` alone: with `perc` at 100, an amount of -250 posts
            // -250 when marked "A" and +250 otherwise. A `perc` of 100 or more leaves the amount
            // whole.
            double x = std::abs(righe->numero(i, 3));
            const double perc = righe->numero(i, 4);
            if (perc < 100)
                x = CalPercento(x, perc);
            Arrotonda(x, VALUTA_EURO);
            if (righe->testo(i, 2).trimmed() == QLatin1String("A"))
                x = -x;
            posta(righe->testo(i, 0), righe->data(i, 1).month(), x);
        }
        t->primo();
        return esito(EsitoRicl::Fatto, std::move(t));
    }

    const auto piano = link.eseguiquery2(QStringLiteral("SELECT id, codbilcee FROM %1.pconti ORDER BY id").arg(s));
    if (!piano)
        return esito(EsitoRicl::Errore);
    QString condizione;
    QVariantList valori;
    // A `base` other than 2 selects by registration date. The brackets around the OR group are
    // needed because further conditions are joined to it with AND.
    if (base == 2) {
        condizione = QStringLiteral("p.datasaldo >= ? AND p.datasaldo <= ? AND (p.codspesa = ? OR p.tipo = ? OR "
                                    "p.pagcontest = ?)");
        valori = {da, a, 1, true, true};
    } else {
        condizione = QStringLiteral("p.tipo = ? AND p.datareg >= ? AND p.datareg <= ?");
        valori = {false, da, a};
    }
    const auto righe = link.eseguiquery2(
        QStringLiteral("SELECT m.datareg, m.contoalfa, m.importo, m.dareavere FROM %1.partmovi m "
                       "JOIN %1.partcapo p ON p.numreg = m.numreg_id WHERE %2 AND substr(p.codpartita, 1, 4) <> ? "
                       "AND substr(p.codpartita, 1, 4) <> ? ORDER BY p.datareg, p.numreg, m.id_movi")
            .arg(s, condizione),
        valori + QVariantList{QStringLiteral("CHIU"), QStringLiteral("APRE")});
    if (!righe)
        return esito(EsitoRicl::Errore);
    // Tested after both queries, so a failure of the second is reported as an error even when the
    // chart of accounts is empty.
    if (piano->righe() == 0 || righe->righe() == 0)
        return esito(EsitoRicl::Vuoto);

    // The reclassification accounts of each code, and the code of each chart account.
    QHash<QString, QStringList> perRiferimento;
    // Several accounts may share one `riferto`, and each receives the full amount. If "B01001" and
    // "B01002" both refer to the same code, a line of 120 not marked "A" adds 120 to each of them
    // and 240 to "B01000" and "B00000".
    for (int i = 0; i < conti->righe(); ++i) {
        const QString riferto = conti->testo(i, 2).trimmed();
        if (!riferto.isEmpty())
            perRiferimento[riferto].append(conti->testo(i, 0).trimmed());
    }
    // Texts are trimmed both when stored as keys and when looked up, so padding in a column does
    // not break the match.
    QHash<QString, QString> codiceConto;
    for (int i = 0; i < piano->righe(); ++i) {
        const QString codice = piano->testo(i, 1).trimmed();
        if (!codice.isEmpty())
            codiceConto.insert(piano->testo(i, 0).trimmed(), codice);
    }
    for (int i = 0; i < righe->righe(); ++i) {
        const auto codice = codiceConto.constFind(righe->testo(i, 1).trimmed());
        // A line whose account has no code is skipped without notice. Even if this happens to each
        // line, the outcome is `Fatto` and the table carries no amounts.
        if (codice == codiceConto.constEnd())
            continue;
        // Here the stored sign counts, unlike with the reclassified lines: -50 marked "A" posts
        // +50.
        double x = Arrotonda(righe->numero(i, 2), VALUTA_EURO);
        if (righe->testo(i, 3).trimmed() == QLatin1String("A"))
            x = -x;
        for (const QString &idricl : perRiferimento.value(codice.value()))
            posta(idricl, righe->data(i, 0).month(), x);
    }
    t->primo();
    return esito(EsitoRicl::Fatto, std::move(t));
}

// Null means that the query failed; a period without lines gives a result with 0 rows. The LEFT
// JOIN keeps lines whose entry has no header in `partcapo`, with 0 as their `codcliforn`. Both
// ends of the period are included.
std::unique_ptr<Risultato> righeRiclassificate(database_link &link, const QDate &da, const QDate &a)
{
    return link.eseguiquery2(QStringLiteral("SELECT r.id_part, r.indmadre, r.contoricl, r.datareg, r.dareavere, "
                                            "r.importo, r.perc, r.contoorig, r.note, r.indmadre AS numreg, "
                                            "COALESCE(p.codcliforn, 0) AS codcliforn FROM %1.partricl r "
                                            "LEFT JOIN %1.partcapo p ON p.numreg = r.indmadre "
                                            "WHERE r.datareg >= ? AND r.datareg <= ? ORDER BY r.datareg, r.id_part")
                                 .arg(link.schema()),
                             {da, a});
}

} // namespace tavrin
