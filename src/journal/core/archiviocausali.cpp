/*
 * Reads, checks and stores transaction types, each a header row in `causcapo` with its lines in
 * `causmovi`, tied together by `numcau`. The header lists all come from one query helper, to which
 * the public readers pass a filter and an order; lines are read separately, for one type at a
 * time. Writing goes through `scrivi`, which serves both the save and the deletion: it checks a
 * copy of the types given, drops lines on refused accounts, then writes in one transaction on the
 * shared link `odbzelnor`, taking new ids from `ocursorid`. The caller's list changes only after
 * the commit.
 */
#include "journal/core/archiviocausali.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "library/core/conti.h"

namespace tavrin {

namespace {

// Trimming lets a padded column compare equal to a plain code such as "FA"; a null column becomes
// a blank string.
QString testo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toString().trimmed();
}
// A null or non-numeric value becomes 0, which in `codclifo` stands for a type tied to no party.
int intero(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toInt();
}

} // namespace

bool settoreAmmesso(const QString &settore)
{
    static const QStringList ammessi = {QStringLiteral("FA"), QStringLiteral("NA"), QStringLiteral("PA"),
                                        QStringLiteral("FV"), QStringLiteral("NV"), QStringLiteral("PV"),
                                        QStringLiteral("AV")};
    // The list is compared exactly, so "fa" or "FA " is refused and callers must trim and
    // upper-case first, as `scrivi` does. "M" alone and "MX" both pass; a blank code does not.
    return settore.startsWith(QLatin1Char('M')) || ammessi.contains(settore);
}

EsitoFormula controllaFormula(const QString &formula)
{
    const QString f = formula.trimmed().toUpper();
    // A blank formula is settled here, with value 0 and no error, and never reaches the parser.
    if (f.isEmpty()) {
        EsitoFormula e;
        e.valore = 0.0;
        return e;
    }
    // Distinct non-zero sample values, so that only a division that is zero for any amount fails.
    const double registri[8] = {101, 103, 107, 109, 113, 127, 131, 137};
    // With these samples the difference of the first two registers is 101 - 103 = -2, so dividing
    // by it is accepted, while dividing by a register minus itself still fails.
    return valutaEspressione(sostituisciFormula(f, 1000.0, registri, 2));
}

namespace {

// `condizione` and `ordine` are spliced into the SQL text, so they must be fixed strings from this
// code; values go through `parametri` and the `?` marks. A condition has to start with a space,
// because it follows the table name directly.
std::optional<QList<TipoCausale>> leggiTestate(const QString &condizione, const QString &ordine,
                                               const QVariantList &parametri = {})
{
    if (!odbzelnor)
        return std::nullopt;
    const auto r = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM %1.causcapo%2 ORDER BY %3")
                                               .arg(odbzelnor->schema(), condizione, ordine),
                                           parametri);
    if (!r)
        return std::nullopt;
    QList<TipoCausale> tipi;
    for (int i = 0; i < r->righe(); ++i) {
        // `righe` stays unset, so a list read here and handed back to the save rewrites the
        // headers and leaves the stored lines alone.
        TipoCausale t;
        t.id_causc = intero(*r, i, "id_causc");
        t.numcau = intero(*r, i, "numcau");
        t.causale = testo(*r, i, "causale");
        t.generica = r->valore(i, QStringLiteral("generica")).toBool();
        t.codclifo = intero(*r, i, "codclifo");
        t.settore = testo(*r, i, "settore");
        t.tipomov = r->valore(i, QStringLiteral("tipomov")).toBool();
        tipi << t;
    }
    return tipi;
}

} // namespace

std::optional<QList<TipoCausale>> leggiTipiCausale() { return leggiTestate(QString(), QStringLiteral("id_causc")); }

std::optional<QList<TipoCausale>> causaliDelSoggetto(int codclifo, int natclifo)
{
    // Without a party the nature is ignored too, and no type is filtered out.
    if (codclifo == 0)
        return leggiTestate(QString(), QStringLiteral("causale, numcau"));
    // The query narrows by party only; the operation code is matched below, in memory.
    auto tipi = leggiTestate(QStringLiteral(" WHERE codclifo = 0 OR codclifo = ?"), QStringLiteral("causale, numcau"),
                             {codclifo});
    if (!tipi)
        return tipi;
    QList<TipoCausale> adatti;
    for (const TipoCausale &t : std::as_const(*tipi)) {
        const QString op = t.settore.trimmed().toUpper();
        // Nature 1 takes codes such as "FV" or "AV"; any other nature is treated as a supplier and
        // takes "M", "FA" or "NA". A code such as "MX" is accepted by the save but suits neither.
        const bool adatto = natclifo == 1 ? op.endsWith(QLatin1Char('V'))
                                          : op == QLatin1String("M") || op.endsWith(QLatin1Char('A'));
        if (adatto)
            adatti << t;
    }
    return adatti;
}

std::optional<QList<TipoCausale>> cercaCausaliPerDescrizione(const QString &testo)
{
    // The text is upper-cased to match UPPER(causale) and escaped so that a typed % or _ stands
    // for itself: "50%" finds only descriptions containing "50%". A blank text leaves just the
    // wildcards and finds every type with a description.
    return leggiTestate(QStringLiteral(" WHERE UPPER(causale) LIKE ? ESCAPE '\\'"), QStringLiteral("causale, numcau"),
                        {QLatin1Char('%') + database_link::escapeLike(testo.trimmed().toUpper()) + QLatin1Char('%')});
}

std::optional<QList<TipoCausale>> elencoCausali(OrdineCausali ordine)
{
    // `numcau` as second key gives types with equal descriptions or codes a fixed order. Any value
    // other than the two tested falls to the description order.
    const QString chiavi = ordine == OrdineCausali::Numerico     ? QStringLiteral("numcau")
                           : ordine == OrdineCausali::Operazione ? QStringLiteral("settore, numcau")
                                                                 : QStringLiteral("causale, numcau");
    return leggiTestate(QString(), chiavi);
}

std::optional<QList<TipoCausale>> cercaCausalePerNumero(int numcau)
{
    return leggiTestate(QStringLiteral(" WHERE numcau = ?"), QStringLiteral("numcau"), {numcau});
}

std::optional<QList<RigaTipoCausale>> leggiRigheCausale(int numcau)
{
    if (!odbzelnor)
        return std::nullopt;
    // As the lines' view: each line joined with its account, so a line on a missing account is
    // not shown.
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT m.*, p.descr FROM %1.causmovi m JOIN %1.pconti p ON p.id = m.subconto "
                       "WHERE m.numcau = ? ORDER BY m.id_causm")
            .arg(odbzelnor->schema()),
        {numcau});
    if (!r)
        return std::nullopt;
    QList<RigaTipoCausale> righe;
    // The values fill `RigaTipoCausale` by position, so their order must follow the struct's
    // declaration. All but the first are strings, and two swapped by mistake would still compile.
    for (int i = 0; i < r->righe(); ++i)
        righe << RigaTipoCausale{intero(*r, i, "id_causm"), testo(*r, i, "subconto"), testo(*r, i, "descr"),
                                 testo(*r, i, "codice"),   testo(*r, i, "dareavere"), testo(*r, i, "formula"),
                                 testo(*r, i, "cnatura"),  testo(*r, i, "mostracont")};
    return righe;
}

// Returns false in every case, so that a check can show its message, keep it in `lasterror` and
// leave the save in one statement.
bool ArchivioCausali::fallisci(const QString &testo)
{
    lasterror = testo;
    FaMyAlert(testo);
    return false;
}

bool ArchivioCausali::scrivi(QList<TipoCausale> &tipi, int eliminare)
{
    // The object can be used for several saves, so the outcome of the previous one is cleared
    // first.
    lasterror.clear();
    tipoerrato = rigaerrata = 0;
    // All the work is done on this copy; a failure at any point leaves the caller's types without
    // half-assigned ids.
    QList<TipoCausale> nuovi = tipi;
    // Every header and every formula is checked before anything is written.
    for (int i = 0; i < nuovi.size(); ++i) {
        TipoCausale &t = nuovi[i];
        // The code is normalised before the check, which expects upper case, and is stored in this
        // form.
        t.settore = t.settore.trimmed().toUpper();
        if (!settoreAmmesso(t.settore)) {
            tipoerrato = i + 1;
            return fallisci(QStringLiteral("Codice operazione errato."));
        }
        // A type without `righe` has only its header checked and written.
        if (!t.righe)
            continue;
        if (t.righe->isEmpty()) {
            tipoerrato = i + 1;
            return fallisci(QStringLiteral("Conti insufficienti"));
        }
        for (int j = 0; j < t.righe->size(); ++j) {
            RigaTipoCausale &r = (*t.righe)[j];
            // A line about to be removed is not checked, so a broken formula cannot prevent its
            // own deletion.
            if (r.eliminata)
                continue;
            // The normalised text is both what gets checked and what gets stored.
            r.formula = r.formula.trimmed().toUpper();
            r.dareavere = r.dareavere.trimmed().toUpper();
            const EsitoFormula e = controllaFormula(r.formula);
            if (!e.valida()) {
                // Positions are stored from 1, so that 0 can mean that nothing was refused: the
                // first line of the second type gives 2 and 1.
                tipoerrato = i + 1;
                rigaerrata = j + 1;
                return fallisci(SostituisciStringa(
                    msg(QStringLiteral("msg_formulacausale")),
                    {QString::number(j + 1), t.numcau > 0 ? QString::number(t.numcau) : QStringLiteral("(nuova)"),
                     r.formula, e.errore}));
            }
        }
    }
    // Lines on a blank, wrong or missing account are left out, each with its message.
    for (TipoCausale &t : nuovi) {
        // Accounts are checked before the transaction opens, so a message waiting for the user
        // does not hold it open.
        if (!t.righe)
            continue;
        QList<RigaTipoCausale> valide;
        for (const RigaTipoCausale &r : std::as_const(*t.righe))
            if (!r.eliminata && !CntrlSottoconto(r.subconto, true, 1).isEmpty())
                valide << r;
        // The list stays set even when no line is left, which is different from unset: the stored
        // lines are then deleted and none inserted.
        t.righe = valide;
    }
    if (!odbzelnor || !ocursorid)
        return fallisci(QStringLiteral("Errore nell'archivio causali."));
    const QString s = odbzelnor->schema();
    Transazione tr(*odbzelnor);
    if (!tr.aperta()) {
        IOErr();
        lasterror = ultimoErrore().messaggio;
        return false;
    }
    auto errore = [this] {
        IOErr();
        lasterror = ultimoErrore().messaggio;
        return false;
    };
    // The allocator has shown its own message; the save stops and rolls back.
    auto allocazioneFallita = [this] {
        lasterror = QStringLiteral("Errore nell'archivio causali.");
        return false;
    };
    for (TipoCausale &t : nuovi) {
        // These five values serve both the INSERT and the UPDATE, so their order must match both
        // column lists.
        const QVariantList campi = {t.causale, t.generica, t.codclifo, t.settore, t.tipomov};
        if (t.id_causc < 1) {
            // The new type's number is the id reserved now, in the save's transaction.
            const int id = ocursorid->nuovoid(QStringLiteral("causcapo"));
            if (id <= 0)
                return allocazioneFallita();
            // Id and number start out equal. The UPDATE below does not touch `numcau`, because the
            // stored lines are tied to it.
            t.id_causc = t.numcau = id;
            if (!odbzelnor->eseguicomando(
                    QStringLiteral("INSERT INTO %1.causcapo (id_causc, numcau, causale, generica, codclifo, settore, "
                                   "tipomov) VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(s),
                    QVariantList{t.id_causc, t.numcau} + campi))
                return errore();
        } else if (!odbzelnor->eseguicomando(
                       QStringLiteral("UPDATE %1.causcapo SET causale = ?, generica = ?, codclifo = ?, settore = ?, "
                                      "tipomov = ? WHERE id_causc = ?")
                           .arg(s),
                       campi + QVariantList{t.id_causc}))
            return errore();
        // Unset lines leave the stored ones as they are. Otherwise the deletion spares lines whose
        // account is missing from the chart: `leggiRigheCausale` does not return them, so the
        // caller could not give them back.
        if (!t.righe)
            continue;
        // The lines shown (those on an account of the chart) are written again as they stand.
        if (!odbzelnor->eseguicomando(QStringLiteral("DELETE FROM %1.causmovi WHERE numcau = ? AND subconto IN "
                                                     "(SELECT id FROM %1.pconti)")
                                          .arg(s),
                                      {t.numcau}))
            return errore();
        for (RigaTipoCausale &r : *t.righe) {
            // A line that already has an id goes back under the same id after the deletion above;
            // only a new one reserves another.
            if (r.id_causm < 1) {
                const int id = ocursorid->nuovoid(QStringLiteral("causmovi"));
                if (id <= 0)
                    return allocazioneFallita();
                r.id_causm = id;
            }
            if (!odbzelnor->eseguicomando(
                    QStringLiteral("INSERT INTO %1.causmovi (id_causm, numcau, subconto, dareavere, codice, formula, "
                                   "cnatura, mostracont) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(s),
                    {r.id_causm, t.numcau, r.subconto, r.dareavere, r.codice, r.formula, r.cnatura, r.mostracont}))
                return errore();
        }
    }
    // Runs after the pending types are written, within the same transaction. A plain deletion
    // passes an empty list, so this is its only write.
    if (eliminare > 0
        && (!odbzelnor->eseguicomando(QStringLiteral("DELETE FROM %1.causmovi WHERE numcau = ?").arg(s), {eliminare})
            || !odbzelnor->eseguicomando(QStringLiteral("DELETE FROM %1.causcapo WHERE numcau = ?").arg(s), {eliminare})))
        return errore();
    if (!tr.commit())
        return errore();
    // Only now, with the commit done, do the new ids, the normalised codes and the reduced line
    // lists reach the caller.
    tipi = nuovi;
    return true;
}

} // namespace tavrin
