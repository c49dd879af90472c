/*
 * Recomputes the type codes of the parties in `anagcf` and builds the check lists of the registry.
 * For a list, criteriControllo turns the request into a query, controlloanagrafe copies the rows
 * found into a writable result, and the helpers then mark, filter or regroup that copy. The order
 * matters: the parties without entries are marked first, so the marks carry over into the lists of
 * wrong and duplicated codes. An outcome other than Pronto comes without rows, and
 * messaggiocontrollo gives the text for the refusals.
 */
#include "registry/core/controllianagrafe.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"

#include <QSet>

namespace tavrin {

// The stored type only decides where the codes leave a choice, and feeding the result back in with
// the same codes gives the same result, so the compaction can be repeated. For example, "M" with
// two different codes becomes "P", and "P" then stays "P".
QString tipodaicodici(const QString &tipo, const QString &codfisc, const QString &partiva, const QString &sesso)
{
    const QString t = tipo.trimmed();
    const QString cf = codfisc.trimmed();
    const QString iva = partiva.trimmed();
    if (cf.isEmpty() && iva.isEmpty())
        return QStringLiteral("F");
    if (iva.isEmpty()) {
        // A stored "E" with sex "M" falls through to "F"; with a blank sex it becomes "A".
        if (t == QLatin1String("A") || (t == QLatin1String("E") && sesso.trimmed().isEmpty()))
            return QStringLiteral("A");
        return QStringLiteral("F");
    }
    if (cf.isEmpty() || cf == iva)
        return QStringLiteral("G");
    if (t == QLatin1String("P") || t == QLatin1String("M") || t == QLatin1String("F"))
        return QStringLiteral("P");
    return QStringLiteral("D");
}

std::optional<int> compattatipi()
{
    if (!odbzelnor)
        return std::nullopt;
    const auto r = odbzelnor->eseguiquery({QStringLiteral("anagcf")},
                                          {QStringLiteral("anag_id"), QStringLiteral("tipoclifo"), QStringLiteral("codfisc"),
                                           QStringLiteral("partiva"), QStringLiteral("sesso")},
                                          QStringLiteral("codclifo <> 0"), QStringList{QStringLiteral("anag_id")});
    if (!r)
        return std::nullopt;
    // The schema name cannot be a bound value, so it is put into the text; the type and the id are
    // bound.
    const QString sql = QStringLiteral("UPDATE %1.anagcf SET tipoclifo = ? WHERE anag_id = ?").arg(odbzelnor->schema());
    int cambiati = 0;
    for (int i = 0; i < r->righe(); ++i) {
        const QString calcolato = tipodaicodici(r->testo(i, 1), r->testo(i, 2), r->testo(i, 3), r->testo(i, 4));
        // A blank stored type is filled too (the card asks for the compaction when it finds one).
        if (calcolato == r->testo(i, 1).trimmed())
            continue;
        // One transaction for each party keeps a failure from undoing the parties already stored.
        Transazione t(*odbzelnor);
        int righe = 0;
        // The order of the tests matters: no update runs without an open transaction, and nothing
        // is committed unless exactly one row was changed. If the row has gone since the list was
        // read, `righe` is 0 and the party is not counted.
        if (!t.aperta() || !odbzelnor->eseguicomando(sql, {calcolato, r->intero(i, 0)}, &righe) || righe != 1
            || !t.commit()) {
            IOErr();
            continue;
        }
        ++cambiati;
    }
    return cambiati;
}

// The numbers must stay in step with the cases of criteriControllo, which accepts the same range;
// any other option has an empty caption.
QString captioncontrollo(int opzione)
{
    switch (opzione) {
    case 1: return QStringLiteral("Lista per categorie (codice tipo)");
    case 2: return QStringLiteral("Soggetti diversi  da persona fisica privi di P.IVA");
    case 3: return QStringLiteral("Soggetti privi di Codifica Fiscale");
    case 4: return QStringLiteral("Elenco P.IVA esistenti con indicazione dei codici errati");
    case 5: return QStringLiteral("Controllo P.IVA duplicate");
    case 6: return QStringLiteral("Controllo Codici fiscali duplicati");
    case 7: return QStringLiteral("Stampa elenco con i codici dei soggetti");
    default: return {};
    }
}

QString messaggiocontrollo(EsitoLista e)
{
    switch (e) {
    case EsitoLista::MancaTipo: return QStringLiteral("Manca il tipo di riferimento.");
    case EsitoLista::MancaData: return QStringLiteral("Manca la data di riferimento.");
    case EsitoLista::Vuoto: return msg(QStringLiteral("msg_ricercasenzaesito"));
    case EsitoLista::NessunaErrata: return QStringLiteral("Non risultano schede errate.");
    // Errore gives an empty text as well, so the text alone does not tell a failed query from a
    // finished list; the caller must look at the outcome.
    case EsitoLista::Pronto:
    case EsitoLista::Errore: break;
    }
    return {};
}

namespace {

// A blank country counts as Italian, and so does "Italia", whose first three letters become "ITA".
// The outer brackets are needed because this is appended after AND: without them the OR would let
// in parties that fail the other conditions.
const QString italiano = QStringLiteral("(rtrim(naz) = '' OR upper(substr(naz, 1, 3)) = 'ITA')");

// A writable copy with the same columns and only the rows kept.
std::unique_ptr<Risultato> copiarighe(const Risultato &da, const QList<int> &righe)
{
    auto r = std::make_unique<Risultato>(da.nome(), da.colonne());
    // The callers overwrite values in this copy, while the result of the query keeps what was
    // read.
    r->impostaModificabile(true);
    for (int i : righe) {
        QVariantList v;
        for (int c = 0; c < da.numeroColonne(); ++c)
            v << da.valore(i, c);
        r->aggiungi(v);
    }
    return r;
}

// Option 2 and on with `movimenti`: the parties without entries of their side since the date
// get code 0. Vuoto when no party has any, NessunaErrata when every party has some.
EsitoLista segnaSenzaMovimenti(const RichiestaControllo &r, Risultato &selezione)
{
    // The sector is crossed with the nature: nature 1 looks for entries of sector 2, any other
    // nature for sector 1. Entries whose `codpartita` starts with "X" do not count. The values
    // must follow the order of the placeholders, date first.
    const auto codici = odbzelnor->eseguiquery(
        {QStringLiteral("partcapo")}, {QStringLiteral("DISTINCT codcliforn")},
        QStringLiteral("datareg >= ? AND substr(codpartita, 1, 1) <> 'X' AND codcliforn > 0 AND settore = ?"),
        std::nullopt, {r.dal, r.natura == 1 ? 2 : 1});
    if (!codici)
        return EsitoLista::Errore;
    if (codici->righe() == 0)
        return EsitoLista::Vuoto;
    QSet<qint64> conmovimenti;
    for (int i = 0; i < codici->righe(); ++i)
        conmovimenti.insert(codici->intero(i, 0));
    const int ccod = selezione.indiceColonna(QStringLiteral("codclifo"));
    bool qualcuno = false;
    for (int i = 0; i < selezione.righe(); ++i) {
        // The replacement takes no row number, so the row has to be made current first.
        selezione.vai(i);
        if (!conmovimenti.contains(selezione.intero(i, ccod)))
            selezione.sostituisci(QStringLiteral("codclifo"), 0);
        else
            qualcuno = true;
    }
    // One selected party with entries is enough for Pronto. With parties 10 and 11 and entries for
    // 11 only, 10 gets code 0, 11 keeps its code and the list is ready; NessunaErrata comes back
    // when none of the selected parties has entries.
    return qualcuno ? EsitoLista::Pronto : EsitoLista::NessunaErrata;
}

// Option 4: the parties whose VAT number is wrong, the number marked "E: ".
std::unique_ptr<Risultato> partiteIvaErrate(const Risultato &selezione)
{
    const int civa = selezione.indiceColonna(QStringLiteral("partiva"));
    QList<int> errate;
    for (int i = 0; i < selezione.righe(); ++i)
        if (!ocodfiscali || !ocodfiscali->checkpartiva(selezione.testo(i, civa).trimmed(), true))
            errate << i;
    auto sbagliate = copiarighe(selezione, errate);
    // The column index found in the selection holds here too, since the copy has the same columns.
    for (int i = 0; i < sbagliate->righe(); ++i) {
        sbagliate->vai(i);
        sbagliate->sostituisci(QStringLiteral("partiva"), QStringLiteral("E: ") + sbagliate->testo(i, civa).trimmed());
    }
    return sbagliate;
}

// Options 5 and 6: the groups of two or more parties with one VAT number or fiscal code
// (the selection is in that order), in six columns.
std::unique_ptr<Risultato> duplicati(const Risultato &selezione, const QString &campo)
{
    const int cchiave = selezione.indiceColonna(campo);
    auto doppi = std::make_unique<Risultato>(QStringLiteral("doppi"),
                                             QList<ColonnaRisultato>{{QStringLiteral("codclifo"), TipoColonna::Intero},
                                                                     {QStringLiteral("tipoclifo"), TipoColonna::Testo},
                                                                     {QStringLiteral("denom"), TipoColonna::Testo},
                                                                     {QStringLiteral("partiva"), TipoColonna::Testo},
                                                                     {QStringLiteral("codfisc"), TipoColonna::Testo},
                                                                     {QStringLiteral("naz"), TipoColonna::Testo}});
    doppi->impostaModificabile(true);
    const int n = selezione.righe();
    // Each pass takes one run of equal keys, from `i` up to but not including `j`. Keys A, A, B,
    // C, C give the runs 0-1, 2 and 3-4; B stands alone and is dropped, so four rows remain. Only
    // neighbours are compared, so equal keys that were not sorted together would be missed.
    for (int i = 0; i < n;) {
        int j = i + 1;
        const QString chiave = selezione.testo(i, cchiave).trimmed();
        while (j < n && selezione.testo(j, cchiave).trimmed() == chiave)
            ++j;
        if (j - i >= 2)
            for (int k = i; k < j; ++k) {
                QVariantList v;
                // The names must keep the order of the columns declared above, because the values
                // are added by position.
                for (const char *c : {"codclifo", "tipoclifo", "denom", "partiva", "codfisc", "naz"})
                    v << selezione.valore(k, QString::fromLatin1(c));
                doppi->aggiungi(v);
            }
        i = j;
    }
    return doppi;
}

} // namespace

std::optional<CriteriControllo> criteriControllo(const RichiestaControllo &r)
{
    CriteriControllo c;
    c.condizione = QStringLiteral("natclifo = ?");
    // The values are bound by position: the nature comes first, and a case that adds a placeholder
    // must append its value in the same order.
    c.valori = {r.natura};
    c.ordine = {QStringLiteral("denom"), QStringLiteral("codclifo")};
    switch (r.opzione) {
    case 1:
        c.condizione += QStringLiteral(" AND rtrim(tipoclifo) = ?");
        c.valori << r.tipo.trimmed();
        c.titolo = QStringLiteral("Per codice tipo");
        break;
    case 2:
        c.condizione += QStringLiteral(" AND rtrim(partiva) = '' AND rtrim(tipoclifo) <> 'F' AND ") + italiano;
        c.titolo = QStringLiteral("Soggetti privi di P.IVA");
        break;
    case 3:
        c.condizione += QStringLiteral(" AND rtrim(codfisc) = '' AND ") + italiano;
        c.titolo = QStringLiteral("Soggetti privi di C. F. o di P.IVA");
        break;
    case 4:
        c.condizione += QStringLiteral(" AND rtrim(partiva) <> '' AND ") + italiano;
        break;
    case 5:
        c.condizione += QStringLiteral(" AND rtrim(partiva) <> ''");
        // The key has to lead the order, here and in option 6, because duplicati finds only
        // neighbouring rows.
        c.ordine = {QStringLiteral("partiva"), QStringLiteral("denom"), QStringLiteral("codclifo")};
        break;
    case 6:
        c.condizione += QStringLiteral(" AND rtrim(codfisc) <> ''");
        c.ordine = {QStringLiteral("codfisc"), QStringLiteral("denom"), QStringLiteral("codclifo")};
        break;
    case 7:
        // No condition is added, so the list holds every party of the nature; its title stays
        // empty.
        c.ordine = {QStringLiteral("codcliexp"), QStringLiteral("codclifo")};
        break;
    default:
        return std::nullopt;
    }
    return c;
}

ListaControllo controlloanagrafe(const RichiestaControllo &r)
{
    // The outcome starts as Errore, so the returns below that set nothing, for a missing link, an
    // unknown option or a failed query, report an error.
    ListaControllo esito;
    if (!odbzelnor)
        return esito;
    // The request's checks, then the parties of the option.
    if (r.opzione == 1 && r.tipo.trimmed().isEmpty()) {
        esito.esito = EsitoLista::MancaTipo;
        return esito;
    }
    const std::optional<CriteriControllo> criteri = criteriControllo(r);
    if (!criteri)
        return esito;
    esito.titolo = criteri->titolo;
    auto trovati = odbzelnor->eseguiquery({QStringLiteral("anagcf")}, {QStringLiteral("*")}, criteri->condizione,
                                          criteri->ordine, criteri->valori);
    if (!trovati)
        return esito;
    if (trovati->righe() == 0) {
        esito.esito = EsitoLista::Vuoto;
        return esito;
    }
    QList<int> tutte;
    for (int i = 0; i < trovati->righe(); ++i)
        tutte << i;
    auto selezione = copiarighe(*trovati, tutte);
    // The parties without entries since the date.
    if (r.opzione > 1 && r.movimenti) {
        // The date is checked only after the query, so a selection without rows answers Vuoto even
        // when the date is missing too.
        if (!r.dal.isValid()) {
            esito.esito = EsitoLista::MancaData;
            return esito;
        }
        if (const EsitoLista segnate = segnaSenzaMovimenti(r, *selezione); segnate != EsitoLista::Pronto) {
            esito.esito = segnate;
            return esito;
        }
    }
    // The list of the option: the wrong VAT numbers, or the duplicated codes.
    if (r.opzione == 4) {
        selezione = partiteIvaErrate(*selezione);
        // The count is taken after the filter, so it covers the wrong numbers and not all the
        // parties read.
        esito.conteggio = selezione->righe();
        esito.titolo = QStringLiteral("Soggetti con P.IVA errata: ") + QString::number(esito.conteggio);
        if (selezione->righe() == 0) {
            esito.esito = EsitoLista::Vuoto;
            return esito;
        }
    } else if (r.opzione == 5 || r.opzione == 6) {
        auto doppi = duplicati(*selezione, r.opzione == 5 ? QStringLiteral("partiva") : QStringLiteral("codfisc"));
        if (doppi->righe() == 0) {
            esito.esito = EsitoLista::Vuoto;
            return esito;
        }
        // This counts rows, not groups: a pair and a group of three give 5.
        esito.conteggio = doppi->righe();
        esito.titolo = (r.opzione == 5 ? QStringLiteral("P.IVA duplicate: ") : QStringLiteral("C.F. duplicati: "))
                       + QString::number(esito.conteggio);
        selezione = std::move(doppi);
    }
    // The rows are handed over only here; on the earlier returns `righe` stays null, though the
    // title may already be set.
    esito.righe = std::move(selezione);
    esito.esito = EsitoLista::Pronto;
    return esito;
}

} // namespace tavrin
