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

std::vector<int> sc_ids::nuoviid(const std::vector<std::pair<QString, int>> &richieste)
{
    CursoreVista *c = cursore();
    std::vector<int> risultato;
    QString motivo;  // why no number was given, when it is not the archive's last error
    bool avvisato = false;
    bool valide = !richieste.empty();
    for (const auto &[chiave, quanti] : richieste)
        valide = valide && quanti > 0;
    if (c && parentdblink && valide) {
        database_link &link = *parentdblink;
        const int rigaPrima = c->rigaCorrente();
        Transazione transazione(link);
        if (transazione.aperta()) {
            bool fatto = false;
            for (;;) {
                if (!c->requery(link))
                    break;
                QList<int> righe;
                for (const auto &[chiave, quanti] : richieste) {
                    int riga = -1;
                    for (int i = 0; i < c->righe(); ++i) {
                        if (c->valore(i, QStringLiteral("tabella")).toString().trimmed() == chiave) {
                            riga = i;
                            break;
                        }
                    }
                    if (riga < 0 || righe.contains(riga))
                        break;
                    righe << riga;
                }
                if (righe.size() < qsizetype(richieste.size())) {
                    FaMyAlert(QStringLiteral("Tabella IDS non trovata!"));
                    avvisato = true;
                    break;
                }
                std::vector<int> primi;
                for (int k = 0; k < righe.size(); ++k) {
                    const qint64 primo = c->valore(righe.at(k), QStringLiteral("nextid")).toLongLong();
                    if (primo <= 0) {
                        // a broken counter is never advanced
                        motivo = QStringLiteral("il contatore vale %1, non un numero valido.").arg(primo);
                        break;
                    }
                    primi.push_back(int(primo));
                }
                if (primi.size() < richieste.size())
                    break;
                for (int k = 0; k < righe.size(); ++k)
                    c->imposta(righe.at(k), QStringLiteral("nextid"), qint64(primi[size_t(k)]) + richieste[size_t(k)].second);
                int errore = 0;
                if (c->scrivi(link, righe, false, errore)) {
                    fatto = true;
                    risultato = std::move(primi);
                    break;
                }
                for (int riga : righe)
                    c->ripristina(riga);
                lasterror = errore;
                if (erroreConflitto(errore))
                    continue;  // another workstation took ids meanwhile: read again
                break;
            }
            if (!fatto || !transazione.commit())
                risultato.clear();
        } else if (link.txnlevel() > 0) {
            motivo = QStringLiteral("la transazione in corso non è riuscita.");
        }
        transazione.rollback();
        c->vai(rigaPrima);
        // A busy archive is asked about once the transaction has let the lock go.
        if (risultato.empty() && erroreOccupato(lasterror) && link.txnlevel() == 0 && link.riprovaSeOccupato())
            return nuoviid(richieste);
    }
    if (risultato.empty() && !avvisato) {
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
