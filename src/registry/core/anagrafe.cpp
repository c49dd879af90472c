/*
 * Finds, checks, saves and deletes the customers and suppliers held in one table, where natclifo
 * tells the two apart. Queries go through the shared link odbzelnor, with values bound in the
 * order of their question marks. Changes sit in a supercursor's buffer and are written inside a
 * transaction that is committed only after the write succeeds. Deletion first counts the journal
 * entries that name the party, and stops if there are some. The searches and the count signal
 * failure through an empty result and leave the message to the caller.
 */
#include "registry/core/anagrafe.h"
#include "frame/core/datigen.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/supercursor.h"
#include "frame/core/transazione.h"

#include <algorithm>

namespace tavrin {

// The condition and valori must grow together, since placeholders are matched by position. A
// criterion made of blanks counts as empty and the next one is tried, down to the party code,
// which is used even when it is 0.
std::unique_ptr<Risultato> cercaanagrafe(const RicercaAnagrafe &r)
{
    if (!odbzelnor)
        return nullptr;
    QString condizione = QStringLiteral("natclifo = ?");
    QVariantList valori{r.natura};
    bool ordina = true;
    if (!r.tutto) {
        if (!r.partiva.trimmed().isEmpty()) {
            condizione += QStringLiteral(" AND rtrim(partiva) = ?");
            valori << r.partiva.trimmed();
            ordina = false;
        } else if (!r.codfisc.trimmed().isEmpty()) {
            condizione += QStringLiteral(" AND rtrim(codfisc) = ?");
            valori << r.codfisc.trimmed();
            ordina = false;
        } else if (!r.denom.trimmed().isEmpty()) {
            condizione += QStringLiteral(" AND upper(denom) LIKE ? ESCAPE '\\'");
            // The typed text is uppercased to match upper(denom) and escaped before the outer
            // wildcards are added, so only those two act as wildcards: " rossi " becomes
            // "%ROSSI%".
            valori << QStringLiteral("%") + database_link::escapeLike(r.denom.trimmed().toUpper()) + QStringLiteral("%");
        } else {
            condizione += QStringLiteral(" AND codclifo = ?");
            valori << r.codice;
        }
    }
    std::optional<QStringList> ordine;
    if (ordina)
        ordine = r.alfabetico ? QStringList{QStringLiteral("upper(denom)"), QStringLiteral("codclifo")}
                              : QStringList{QStringLiteral("codclifo")};
    return odbzelnor->eseguiquery({QStringLiteral("anagcf")}, {QStringLiteral("*")}, condizione, ordine, valori);
}

std::unique_ptr<Risultato> schedamemorizzata(int anag_id)
{
    if (!odbzelnor)
        return nullptr;
    return odbzelnor->eseguiquery({QStringLiteral("anagcf")}, {QStringLiteral("*")}, QStringLiteral("anag_id = ?"),
                                  std::nullopt, {anag_id});
}

// A province of another length becomes two blanks and longer codes are cut to three characters, so
// the later positions never shift. "RM", "12", excluded and "045" give the ten characters "RM12
// X045 ".
QString impaccafiller(const DatiFiller &d)
{
    const QString prov = d.provnasc.size() == 2 ? d.provnasc : QStringLiteral("  ");
    return prov + d.naznasc.leftJustified(3, QLatin1Char(' '), true) + (d.escluso ? QStringLiteral("X") : QStringLiteral(" "))
           + d.codestero.leftJustified(3, QLatin1Char(' '), true) + QLatin1Char(' ');
}

DatiFiller spacchettafiller(const QString &filler)
{
    // Padding lets a short or empty filler be read by position like a full one, its absent values
    // coming out empty and not excluded. "RM12 X045 " gives back "RM", "12", true and "045".
    const QString f = filler.leftJustified(10, QLatin1Char(' '));
    return {f.mid(0, 2).trimmed(), f.mid(2, 3).trimmed(), f.mid(5, 1) == QLatin1String("X"), f.mid(6, 3).trimmed()};
}

std::optional<int> partitesoggetto(int natura, int codice)
{
    if (!odbzelnor)
        return std::nullopt;
    // The two numberings run opposite ways: natura 2 looks in settore 1, any other natura in
    // settore 2.
    auto r = odbzelnor->eseguiquery({QStringLiteral("partcapo")}, {QStringLiteral("count(*)")},
                                    QStringLiteral("settore = ? AND codcliforn = ?"), std::nullopt,
                                    {natura == 2 ? 1 : 2, codice});
    // An ungrouped count(*) yields exactly one row, so anything else is a failure and must not
    // pass for a count of zero.
    if (!r || r->righe() != 1)
        return std::nullopt;
    return int(r->intero(0, 0));
}

void CntlCodiciFisc(int anag_id, const QString &codfisc, const QString &partiva, int natura)
{
    const QString cf = codfisc.trimmed();
    const QString iva = partiva.trimmed();
    if (cf.isEmpty() && iva.isEmpty()) {
        FaMyAlert(QStringLiteral("I codici sono vuoti"));
        return;
    }
    if (!odbzelnor)
        return;
    // A party that shares either code is a duplicate; each code is counted on its own.
    QStringList uguali;
    QVariantList valori{anag_id, natura};
    // An empty code is left out of the comparison, otherwise cards that merely lack it would count
    // as duplicates.
    if (!cf.isEmpty()) {
        uguali << QStringLiteral("rtrim(codfisc) = ?");
        valori << cf;
    }
    if (!iva.isEmpty()) {
        uguali << QStringLiteral("rtrim(partiva) = ?");
        valori << iva;
    }
    // At least one code is filled by now, so the parentheses are never empty. They are needed
    // because AND binds tighter than OR: without them a VAT match could bring in the party itself
    // or one of the other nature.
    auto r = odbzelnor->eseguiquery({QStringLiteral("anagcf")}, {QStringLiteral("codfisc"), QStringLiteral("partiva")},
                                    QStringLiteral("anag_id <> ? AND natclifo = ? AND (") +
                                        uguali.join(QStringLiteral(" OR ")) + QStringLiteral(")"),
                                    std::nullopt, valori);
    if (!r) {
        IOErr();
        return;
    }
    int stessoCf = 0, stessaIva = 0;
    for (int i = 0; i < r->righe(); ++i) {
        stessoCf += !cf.isEmpty() && r->testo(i, 0).trimmed() == cf ? 1 : 0;
        stessaIva += !iva.isEmpty() && r->testo(i, 1).trimmed() == iva ? 1 : 0;
    }
    if (r->righe() == 0)
        FaMyAlert(QStringLiteral("Non risultano codici duplicati in altre schede."));
    else if (stessaIva > 0)
        FaMyAlert(QStringLiteral("Altre Schede con la stessa Partita IVA: N. ") + QString::number(stessaIva)
                  + QStringLiteral(". Cerca sull'elenco."));
    else
        FaMyAlert(QStringLiteral("Altre schede con lo stesso Codice Fiscale: N. ") + QString::number(stessoCf)
                  + QStringLiteral("\n. Cerca sull'elenco."));
}

int valutaesercizio()
{
    if (!odatigen || odatigen->datiesercizio.righe() == 0)
        return 0;
    return odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
}

namespace {

// A text with nothing to read: blanks and control characters (NUL among them) only.
bool senzaTesto(const QString &testo)
{
    // all_of is true for an empty text, which therefore counts as blank too. NUL is not a space to
    // isSpace, hence the test on the control category.
    return std::all_of(testo.cbegin(), testo.cend(),
                       [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

} // namespace

bool salvasoggetto(supercursor &anagcf)
{
    // A customer or supplier is known by its name: a card without one is never stored.
    if (const CursoreVista *c = anagcf.cursore(); c && !c->eof()) {
        // One readable field of the three is enough. With no current row this check is skipped and
        // the save goes straight on.
        bool senzaNome = true;
        for (const char *campo : {"denom", "cognome", "nome"})
            senzaNome = senzaNome && senzaTesto(c->valore(QString::fromLatin1(campo)).toString());
        if (senzaNome) {
            FaMyAlert(c->valore(QStringLiteral("natclifo")).toInt() == 1
                          ? QStringLiteral("Indicare la denominazione del cliente: la scheda non è stata registrata.")
                          : QStringLiteral("Indicare la denominazione del fornitore: la scheda non è stata registrata."));
            return false;
        }
    }
    return salvaintransazione(anagcf);
}

bool salvaintransazione(supercursor &sc)
{
    if (!odbzelnor)
        return false;
    // The transaction must be open before salvarecord writes; a return ahead of commit leaves it
    // uncommitted.
    Transazione t(*odbzelnor);
    if (!t.aperta()) {
        IOErr();
        return false;
    }
    if (!sc.salvarecord())
        return false;
    if (!t.commit()) {
        IOErr();
        return false;
    }
    return true;
}

EsitoEliminazione eliminasoggetto(supercursor &anagcf, int &partite)
{
    // Cleared first, so that after an error the caller does not read a count left from before.
    partite = 0;
    CursoreVista *c = anagcf.cursore();
    if (!odbzelnor || !c || c->eof())
        return EsitoEliminazione::Errore;
    // The count and the deletion share this transaction, so salvarecord is called directly below
    // and not through salvaintransazione, which would open its own.
    Transazione t(*odbzelnor);
    if (!t.aperta()) {
        IOErr();
        return EsitoEliminazione::Errore;
    }
    const std::optional<int> n =
        partitesoggetto(c->valore(QStringLiteral("natclifo")).toInt(), c->valore(QStringLiteral("codclifo")).toInt());
    if (!n) {
        IOErr();
        return EsitoEliminazione::Errore;
    }
    if (*n > 0) {
        partite = *n;
        return EsitoEliminazione::HaPartite;
    }
    // The deletion counts only if both calls succeed. On failure here or at the commit,
    // restorerecord is called so the cursor does not keep a deletion that was not stored.
    if (!anagcf.eliminarecord() || !anagcf.salvarecord()) {
        anagcf.restorerecord();
        return EsitoEliminazione::Errore;
    }
    if (!t.commit()) {
        IOErr();
        anagcf.restorerecord();
        return EsitoEliminazione::Errore;
    }
    return EsitoEliminazione::Eliminato;
}

} // namespace tavrin
