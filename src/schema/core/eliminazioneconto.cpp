/*
 * Decides whether a sub-account can go, and deletes or disables it through the chart-of-accounts
 * record cursor on the global link `odbzelnor`. The check runs one existence query for each entry
 * of a fixed list of archives and collects the Italian names of those that use the account.
 * Deletion opens its transaction before that check and commits after the last write, so that the
 * answer still holds when the row is removed. Disabling makes no such check: it changes one field
 * of the row and saves it in a short transaction.
 */
#include "schema/core/eliminazioneconto.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "schema/core/vistaconcursore.h"

namespace tavrin {

namespace {

// The account fields of the settings row.
const char *const campiImpostazioni[] = {
    "bilapert",  "bilchius",  "profiperd", "rconrit",   "rsenzarit",  "spimp",     "antnimp",   "cnap",
    "ivaven",    "ritsubita", "ritprevi",  "cessioni",  "rimbforf",   "clisosp",   "abbuoatti", "contocli",
    "ivaacq",    "riteffett", "altrerit",  "ivaerario", "fornsosp",   "abbuopassi", "contoforn", "fornvari",
    "specod_a",  "sperisc_a", "specod_b",  "sperisc_b", "specod_n",   "sperisc_n", "specod_i",  "sperisc_i",
    "specod_c",  "sperisc_c", "utile",     "perdita",   "plusvale",   "minusvale", "contorival", "parabbven",
    "parabbacq", "optconto1", "optconto2", "optconto3", "optconto4"};

// Whether some row of the table meets the condition; nothing when the query failed.
std::optional<bool> esiste(const QString &tabella, const QString &condizione, const QVariantList &valori)
{
    auto r = odbzelnor->eseguiquery({tabella}, {QStringLiteral("1")}, condizione, std::nullopt, valori);
    if (!r)
        return std::nullopt;
    return r->righe() > 0;
}

// Builds one `campo = ?` per name joined by OR, such as "acquisto = ? OR fondo = ?", so the caller
// must bind as many values as there are names; `ripeti` supplies them.
QString ugualeAUno(const QStringList &campi)
{
    QStringList parti;
    for (const QString &c : campi)
        parti << c + QStringLiteral(" = ?");
    return parti.join(QStringLiteral(" OR "));
}

QVariantList ripeti(const QVariant &v, qsizetype n) { return QVariantList(n, v); }

} // namespace

std::optional<QStringList> usidelconto(const QString &id)
{
    if (!odbzelnor)
        return std::nullopt;
    // The customer and supplier records keep the account in three numeric pieces, so the id is cut
    // by position into 1, 2 and 3 characters: "412007" gives 4, 12 and 7, the leading zeros lost
    // in the conversion.
    const int gruppo = id.left(1).toInt();
    const int conto = id.mid(1, 2).toInt();
    const int sotto = id.mid(3, 3).toInt();
    QStringList impostazioni;
    for (const char *c : campiImpostazioni)
        impostazioni << QString::fromLatin1(c);
    const QStringList cespiti{QStringLiteral("contopatri"), QStringLiteral("contocosto"), QStringLiteral("contofondo"),
                              QStringLiteral("contoinde")};
    const QStringList categorie{QStringLiteral("acquisto"), QStringLiteral("fondo"), QStringLiteral("costoded"),
                                QStringLiteral("costoinde")};
    struct Uso {
        QString nome;
        QString tabella;
        QString condizione;
        QVariantList valori;
    };
    // The order here is the order of the names returned. Values are bound by position, so each
    // list must follow the question marks of its condition: for the settings row the id goes once
    // for each field of the list and then, as a number, for `optnum6`. A totals row counts as a
    // use only when one of its amounts is not zero.
    const Uso controlli[] = {
        {QStringLiteral("scritture"), QStringLiteral("partmovi"), QStringLiteral("contoalfa = ?"), {id}},
        {QStringLiteral("causali"), QStringLiteral("causmovi"), QStringLiteral("subconto = ?"), {id}},
        {QStringLiteral("clienti e fornitori"), QStringLiteral("anagcf"),
         QStringLiteral("(gruppostd = ? AND contostd = ? AND sottostd = ?) OR "
                        "(grupposald = ? AND contosaldo = ? AND sottosaldo = ?)"),
         {gruppo, conto, sotto, gruppo, conto, sotto}},
        {QStringLiteral("impostazioni generali"), QStringLiteral("datigen"),
         ugualeAUno(impostazioni) + QStringLiteral(" OR optnum6 = ?"),
         ripeti(id, impostazioni.size()) << id.toInt()},
        {QStringLiteral("cespiti"), QStringLiteral("cespiti"), ugualeAUno(cespiti), ripeti(id, cespiti.size())},
        {QStringLiteral("categorie cespiti"), QStringLiteral("catbeni"), ugualeAUno(categorie),
         ripeti(id, categorie.size())},
        {QStringLiteral("saldi"), QStringLiteral("conteser"),
         QStringLiteral("vocepianoc = ? AND (totcassa <> 0 OR totcompe <> 0 OR darecassa <> 0 OR "
                        "darecompe <> 0 OR averecassa <> 0 OR averecompe <> 0 OR budganno <> 0)"),
         {id}},
    };
    QStringList usi;
    for (const Uso &u : controlli) {
        const std::optional<bool> trovato = esiste(u.tabella, u.condizione, u.valori);
        // One failed query voids the whole answer, even if earlier ones found a use, since a
        // partial list could pass for a complete one.
        if (!trovato)
            return std::nullopt;
        if (*trovato)
            usi << u.nome;
    }
    return usi;
}

EsitoEliminazione eliminaconto(const QString &id, QStringList *usi)
{
    if (!odbzelnor)
        return EsitoEliminazione::Fallito;
    // A busy table the user gave up on, or an error the link has already shown.
    Transazione transazione(*odbzelnor);
    if (!transazione.aperta())
        return EsitoEliminazione::Fallito;
    const std::optional<QStringList> trovati = usidelconto(id);
    if (!trovati) {
        // The check could not be made: the account is kept.
        if (odbzelnor->lasterror() == ERR_FILEMANCANTE || odbzelnor->lasterror() == ERR_ACCESSONEGATO)
            IOErr();  // the link records these without showing them
        return EsitoEliminazione::Fallito;
    }
    if (usi)
        *usi = *trovati;
    if (!trovati->isEmpty())
        return EsitoEliminazione::Usato;
    bool ok = false;
    {
        VistaConCursore v(QStringLiteral("W_PCONTI"), QStringLiteral("sc_pconti"));
        auto *sc = v.come<sc_pconti>();
        // A read can succeed and still find no row, hence the end-of-file test; `ok` then stays
        // false and nothing is deleted.
        if (v.valido() && sc->leggirecord(0, id) && !v.cursore()->eof()) {
            ok = sc->eliminarecord() && sc->salvarecord();
            if (ok) {
                // The check above found no totals row with an amount, so the rows removed here
                // carry none. They go in the same transaction as the account, which keeps them
                // from outliving it.
                ok = odbzelnor->eseguicomando(QStringLiteral("DELETE FROM ") + odbzelnor->schema() +
                                                  QStringLiteral(".conteser WHERE vocepianoc = ?"),
                                              {id});
                if (!ok)
                    IOErr();
            }
        }
    }
    if (!ok)
        return EsitoEliminazione::Fallito;
    if (!transazione.commit()) {
        if (ErrNum() != 0)
            IOErr();
        return EsitoEliminazione::Fallito;
    }
    return EsitoEliminazione::Eliminato;
}

bool disabilitaconto(const QString &id)
{
    VistaConCursore v(QStringLiteral("W_PCONTI"), QStringLiteral("sc_pconti"));
    auto *sc = v.come<sc_pconti>();
    if (!v.valido() || !sc->leggirecord(0, id) || v.cursore()->eof())
        return false;
    v.cursore()->imposta(QStringLiteral("codbilcee"), QStringLiteral("DISAB"));
    {
        Transazione transazione(*odbzelnor);
        if (transazione.aperta() && sc->salvarecord() && transazione.commit())
            return true;
    }
    // The new code was put in the cursor before the save, so a failure must take it out again
    // there too; the transaction object is already gone by now, as its block has ended.
    sc->restorerecord();
    return false;
}

} // namespace tavrin
