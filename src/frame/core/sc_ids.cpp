#include "frame/core/sc_ids.h"
#include "frame/core/cursorevista.h"
#include "frame/core/errori.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"

namespace tavrin {

sc_ids *ocursorid = nullptr;

namespace {

struct Allocatore {
    std::unique_ptr<CursoreVista> cursore;
    std::unique_ptr<sc_ids> oggetto;
};

Allocatore &allocatore()
{
    static Allocatore a;
    return a;
}

// Why no number was given, for the user: the archive's own reason when it gave one.
QString numeroNonAssegnato(const QString &chiave, const QString &motivo)
{
    QString perche = motivo;
    if (perche.isEmpty()) {
        const ErroreMotore &e = ultimoErrore();
        perche = e.numero != ERR_NESSUNO ? descrizioneErrore(e)
                                         : QStringLiteral("l'archivio non ha accettato la scrittura.");
    }
    return QStringLiteral("Impossibile assegnare un nuovo numero a \"%1\": %2").arg(chiave.trimmed(), perche);
}

} // namespace

sc_ids::sc_ids() { salvataggio_ = Salvataggio::Base; }

int sc_ids::nuovoid(const QString &chiave, int quanti)
{
    const std::vector<int> primi = nuoviid({{chiave, quanti}});
    return primi.empty() ? 0 : primi.front();
}

namespace {

using Richieste = std::vector<std::pair<QString, int>>;

// Why the counters could not be read.
enum class Lettura { Letti, Mancante, NonValido, Errore };

// The first free id of each counter, read in the transaction by `lettura`: Mancante for a counter
// the table does not have (or one asked twice), NonValido with `motivo` for a counter below 1,
// Errore when the engine refused (its error recorded).
Lettura leggiContatori(database_link &link, const QString &lettura, const Richieste &richieste, bool doppia,
                       std::vector<int> &primi, QString &motivo)
{
    if (doppia)
        return Lettura::Mancante;
    // Every counter's row first: a missing one is said before a broken one.
    std::vector<qint64> valori;
    for (const auto &[chiave, quanti] : richieste) {
        const auto r = link.eseguiquery2(lettura, {chiave});
        if (!r)
            return Lettura::Errore;
        if (r->righe() == 0)
            return Lettura::Mancante;
        valori.push_back(r->intero(0, 0));
    }
    for (const qint64 primo : valori) {
        if (primo <= 0) {
            motivo = QStringLiteral("il contatore vale %1, non un numero valido.").arg(primo);
            return Lettura::NonValido;
        }
        primi.push_back(int(primo));
    }
    return Lettura::Letti;
}

enum class Avanzamento { Fatto, Conflitto, Errore };

// Moves each counter by its count from the value read, by `avanzamento`. One that another
// workstation moved meanwhile changes no row: Conflitto, the counters moved already put back.
// Errore when the engine refused (its error recorded).
Avanzamento avanzaContatori(database_link &link, const QString &avanzamento, const Richieste &richieste,
                            const std::vector<int> &primi)
{
    size_t mossi = 0;
    for (; mossi < richieste.size(); ++mossi) {
        const qint64 primo = primi[mossi];
        int righe = 0;
        if (!link.eseguicomando(avanzamento, {primo + richieste[mossi].second, richieste[mossi].first, primo}, &righe))
            return Avanzamento::Errore;
        if (righe != 1)
            break;
    }
    if (mossi == richieste.size())
        return Avanzamento::Fatto;
    for (size_t k = 0; k < mossi; ++k) {
        const qint64 primo = primi[k];
        if (!link.eseguicomando(avanzamento, {primo, richieste[k].first, primo + richieste[k].second}))
            return Avanzamento::Errore;
    }
    return Avanzamento::Conflitto;
}

} // namespace

std::vector<int> sc_ids::nuoviid(const std::vector<std::pair<QString, int>> &richieste)
{
    CursoreVista *c = cursore();
    std::vector<int> risultato;
    QString motivo;  // why no number was given, when it is not the archive's last error
    bool avvisato = false;
    bool valide = !richieste.empty();
    for (const auto &[chiave, quanti] : richieste)
        valide = valide && quanti > 0;
    // The same counter asked twice is not found a second time.
    bool doppia = false;
    for (size_t i = 0; i < richieste.size(); ++i)
        for (size_t k = i + 1; k < richieste.size(); ++k)
            doppia = doppia || richieste[i].first == richieste[k].first;
    if (c && parentdblink && valide) {
        database_link &link = *parentdblink;
        // The counters' rows read and moved by statements the link keeps, in the transaction.
        const QString tabella = link.schema() + QLatin1Char('.') + c->vista().tabella;
        const QString lettura = QStringLiteral("SELECT nextid FROM ") + tabella + QStringLiteral(" WHERE trim(tabella) = ?");
        const QString avanzamento =
            QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET nextid = ? WHERE trim(tabella) = ? AND nextid = ?");
        Transazione transazione(link);
        if (transazione.aperta()) {
            bool fatto = false;
            for (;;) {
                std::vector<int> primi;
                const Lettura letti = leggiContatori(link, lettura, richieste, doppia, primi, motivo);
                if (letti == Lettura::Mancante) {
                    FaMyAlert(QStringLiteral("Tabella IDS non trovata!"));
                    avvisato = true;
                }
                if (letti != Lettura::Letti) {
                    if (letti == Lettura::Errore)
                        lasterror = link.lasterror();
                    break;
                }
                const Avanzamento mossi = avanzaContatori(link, avanzamento, richieste, primi);
                if (mossi == Avanzamento::Fatto) {
                    fatto = true;
                    risultato = std::move(primi);
                    break;
                }
                if (mossi == Avanzamento::Errore) {
                    lasterror = link.lasterror();
                    break;
                }
                // another workstation took ids meanwhile: read again
            }
            if (!fatto || !transazione.commit())
                risultato.clear();
        } else if (link.txnlevel() > 0) {
            motivo = QStringLiteral("la transazione in corso non è riuscita.");
        }
        transazione.rollback();
        // A busy archive is asked about once the transaction has let the lock go.
        if (risultato.empty() && erroreOccupato(lasterror) && link.txnlevel() == 0 && link.riprovaSeOccupato())
            return nuoviid(richieste);
    }
    // A dropped connection has been told already, by the link.
    if (risultato.empty() && !avvisato && !(motivo.isEmpty() && ultimoErrore().detto)) {
        QStringList chiavi;
        for (const auto &r : richieste)
            chiavi << r.first.trimmed();
        FaMyAlert(numeroNonAssegnato(chiavi.join(QStringLiteral(", ")), motivo));
    }
    return risultato;
}

int sc_ids::leggirecord(const QString &chiave)
{
    if (!requery())
        return 0;
    CursoreVista *c = cursore();
    for (int i = 0; i < c->righe(); ++i) {
        if (c->valore(i, QStringLiteral("tabella")).toString().startsWith(chiave)) {
            c->vai(i);
            return int(c->valore(i, QStringLiteral("nextid")).toLongLong());
        }
    }
    return 0;
}

bool creaOcursorid(database_link *link)
{
    rilasciaOcursorid();
    Allocatore &a = allocatore();
    a.cursore = CursoreVista::apri(QStringLiteral("W_IDS"), QStringLiteral("w_ids"));
    if (!a.cursore || !link || !a.cursore->leggiStruttura(*link)) {
        a.cursore.reset();
        return false;
    }
    a.oggetto = std::make_unique<sc_ids>();
    a.oggetto->Init(link, a.cursore.get());
    ocursorid = a.oggetto.get();
    return true;
}

void rilasciaOcursorid()
{
    Allocatore &a = allocatore();
    ocursorid = nullptr;
    a.oggetto.reset();
    a.cursore.reset();
}

} // namespace tavrin
