/*
 * Builds the queries and search conditions of the chart of accounts lists. A search first picks
 * its kind from what was typed, then makes the matching condition and passes it to one of the two
 * queries, which add it to their own. Moving between sub-accounts works on a cursor already read,
 * without a new query.
 */
#include "ledger/core/elencoconti.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"

namespace tavrin {

std::unique_ptr<Risultato> pianoConTotali(int anno, const Condizione &condizione)
{
    if (!odbzelnor)
        return nullptr;
    // The year is bound first because its placeholder comes first in the text; the caller's
    // condition follows. Both tables are in the query, so a column name they share must be
    // qualified in that condition.
    Condizione c(QStringLiteral("conteser.vocepianoc = pconti.id AND conteser.id_anno = ?"), {anno});
    c.e(condizione);
    return odbzelnor->eseguiquery({QStringLiteral("pconti"), QStringLiteral("conteser")},
                                  {QStringLiteral("pconti.*"), QStringLiteral("conteser.totcassa"),
                                   QStringLiteral("conteser.totcompe"), QStringLiteral("conteser.darecassa"),
                                   QStringLiteral("conteser.averecassa"), QStringLiteral("conteser.darecompe"),
                                   QStringLiteral("conteser.averecompe"), QStringLiteral("conteser.budganno")},
                                  c.testo, QStringList{QStringLiteral("pconti.id")}, c.valori);
}

std::unique_ptr<Risultato> pianoDeiConti(const QString &classe, const Condizione &condizione)
{
    if (!odbzelnor)
        return nullptr;
    Condizione c = classe.isEmpty() ? Condizione() : Condizione::uguale(QStringLiteral("classe"), classe);
    c.e(condizione);
    return odbzelnor->eseguiquery({QStringLiteral("pconti")}, {QStringLiteral("*")}, c.testo,
                                  QStringList{QStringLiteral("id")}, c.valori);
}

Condizione descrizioneContiene(const QString &testo)
{
    return Condizione::contiene(QStringLiteral("upper(pconti.descr)"), testo.toUpper());
}

Condizione contiPerNumero(int gruppo, int conto, int sotto)
{
    const QString id = CreaIDConto(gruppo, conto, sotto);
    if (sotto > 0)
        return Condizione::uguale(QStringLiteral("pconti.id"), id);
    // Ids have the form gccsss, so a prefix selects a branch together with its heading row: group
    // 4, account 12 searches "412", and group 4 alone searches "4".
    return Condizione::iniziaCon(QStringLiteral("pconti.id"), id.left(conto > 0 ? 3 : 1));
}

EsitoRicercaPiano sceltaRicercaPiano(int gruppo, int conto, int sotto, const QString &descrizione)
{
    if (ControllaConto(CreaIDConto(gruppo, conto, sotto), false))
        return EsitoRicercaPiano::PerNumero;
    // Blanks at the ends do not count towards the three characters: "ab " is too short.
    return descrizione.trimmed().size() < 3 ? EsitoRicercaPiano::DatiInsufficienti : EsitoRicercaPiano::PerDescrizione;
}

QString testoDatiInsufficienti() { return QStringLiteral("Dati insufficienti o errati."); }

std::optional<int> sottocontoVicino(const Risultato &piano, int da, bool avanti)
{
    const int colonna = piano.indiceColonna(QStringLiteral("sotto"));
    if (colonna < 0)
        return std::nullopt;
    // The starting row is left out and the search does not wrap around. Starting from -1 going
    // forward examines the list from row 0.
    for (int r = da + (avanti ? 1 : -1); r >= 0 && r < piano.righe(); r += avanti ? 1 : -1)
        if (piano.intero(r, colonna) > 0)
            return r;
    return std::nullopt;
}

} // namespace tavrin
