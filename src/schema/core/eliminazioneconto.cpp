#include "schema/core/eliminazioneconto.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/database_link.h"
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

// True when some row of the table meets the condition, every "?" bound to the same value.
bool esiste(const QString &tabella, const QString &condizione, const QVariantList &valori)
{
    auto r = odbzelnor->eseguiquery({tabella}, {QStringLiteral("1")}, condizione, std::nullopt, valori);
    return r && r->righe() > 0;
}

QString ugualeAUno(const QStringList &campi)
{
    QStringList parti;
    for (const QString &c : campi)
        parti << c + QStringLiteral(" = ?");
    return parti.join(QStringLiteral(" OR "));
}

QVariantList ripeti(const QVariant &v, qsizetype n) { return QVariantList(n, v); }

} // namespace

QStringList usidelconto(const QString &id)
{
    QStringList usi;
    if (!odbzelnor)
        return usi;
    const int gruppo = id.left(1).toInt();
    const int conto = id.mid(1, 2).toInt();
    const int sotto = id.mid(3, 3).toInt();
    if (esiste(QStringLiteral("partmovi"), QStringLiteral("contoalfa = ?"), {id}))
        usi << QStringLiteral("scritture");
    if (esiste(QStringLiteral("causmovi"), QStringLiteral("subconto = ?"), {id}))
        usi << QStringLiteral("causali");
    if (esiste(QStringLiteral("anagcf"),
               QStringLiteral("(gruppostd = ? AND contostd = ? AND sottostd = ?) OR "
                              "(grupposald = ? AND contosaldo = ? AND sottosaldo = ?)"),
               {gruppo, conto, sotto, gruppo, conto, sotto}))
        usi << QStringLiteral("clienti e fornitori");
    QStringList campi;
    for (const char *c : campiImpostazioni)
        campi << QString::fromLatin1(c);
    QVariantList valori = ripeti(id, campi.size());
    valori << id.toInt();
    if (esiste(QStringLiteral("datigen"), ugualeAUno(campi) + QStringLiteral(" OR optnum6 = ?"), valori))
        usi << QStringLiteral("impostazioni generali");
    const QStringList cespiti{QStringLiteral("contopatri"), QStringLiteral("contocosto"), QStringLiteral("contofondo"),
                              QStringLiteral("contoinde")};
    if (esiste(QStringLiteral("cespiti"), ugualeAUno(cespiti), ripeti(id, cespiti.size())))
        usi << QStringLiteral("cespiti");
    const QStringList categorie{QStringLiteral("acquisto"), QStringLiteral("fondo"), QStringLiteral("costoded"),
                                QStringLiteral("costoinde")};
    if (esiste(QStringLiteral("catbeni"), ugualeAUno(categorie), ripeti(id, categorie.size())))
        usi << QStringLiteral("categorie cespiti");
    if (esiste(QStringLiteral("conteser"),
               QStringLiteral("vocepianoc = ? AND (totcassa <> 0 OR totcompe <> 0 OR darecassa <> 0 OR "
                              "darecompe <> 0 OR averecassa <> 0 OR averecompe <> 0 OR budganno <> 0)"),
               {id}))
        usi << QStringLiteral("saldi");
    return usi;
}

EsitoEliminazione eliminaconto(const QString &id, QStringList *usi)
{
    database_link *link = odbzelnor;
    // A busy table the user gave up on, or an error the link has already shown.
    if (!odbzelnor || !link->begintransaction())
        return EsitoEliminazione::Fallito;
    const QStringList trovati = usidelconto(id);
    if (usi)
        *usi = trovati;
    if (!trovati.isEmpty()) {
        link->rollback();
        return EsitoEliminazione::Usato;
    }
    bool ok = false;
    {
        VistaConCursore v(QStringLiteral("W_PCONTI"), QStringLiteral("sc_pconti"));
        auto *sc = v.come<sc_pconti>();
        if (v.valido() && sc->leggirecord(0, id) && !v.cursore()->eof()) {
            ok = sc->eliminarecord() && sc->salvarecord();
            if (ok) {
                ok = odbzelnor->eseguicomando(QStringLiteral("DELETE FROM ") + odbzelnor->schema() +
                                                  QStringLiteral(".conteser WHERE vocepianoc = ?"),
                                              {id});
                if (!ok)
                    IOErr();
            }
        }
    }
    if (!ok) {
        link->rollback();
        return EsitoEliminazione::Fallito;
    }
    if (!link->commit()) {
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
    database_link *link = odbzelnor;
    if (!link->begintransaction()) {
        sc->restorerecord();
        return false;
    }
    if (sc->salvarecord() && link->commit())
        return true;
    if (link->txnlevel() > 0)
        link->rollback();
    sc->restorerecord();
    return false;
}

} // namespace tavrin
