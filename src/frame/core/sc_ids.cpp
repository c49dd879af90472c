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
    CursoreVista *c = cursore();
    int risultato = 0;
    QString motivo;  // why no number was given, when it is not the archive's last error
    bool avvisato = false;
    if (c && parentdblink && quanti > 0) {
        database_link &link = *parentdblink;
        const int rigaPrima = c->rigaCorrente();
        Transazione transazione(link);
        if (transazione.aperta()) {
            bool fatto = false;
            for (;;) {
                if (!c->requery(link))
                    break;
                int riga = -1;
                for (int i = 0; i < c->righe(); ++i) {
                    if (c->valore(i, QStringLiteral("tabella")).toString().trimmed() == chiave) {
                        riga = i;
                        break;
                    }
                }
                if (riga < 0) {
                    FaMyAlert(QStringLiteral("Tabella IDS non trovata!"));
                    avvisato = true;
                    break;
                }
                const qint64 primo = c->valore(riga, QStringLiteral("nextid")).toLongLong();
                if (primo <= 0) {
                    // a broken counter is never advanced
                    motivo = QStringLiteral("il contatore vale %1, non un numero valido.").arg(primo);
                    break;
                }
                c->imposta(riga, QStringLiteral("nextid"), primo + quanti);
                int errore = 0;
                if (c->scrivi(link, {riga}, false, errore)) {
                    fatto = true;
                    risultato = int(primo);
                    break;
                }
                c->ripristina(riga);
                lasterror = errore;
                if (erroreConflitto(errore))
                    continue;  // another workstation took ids meanwhile: read again
                break;
            }
            if (!fatto || !transazione.commit())
                risultato = 0;
        } else if (link.txnlevel() > 0) {
            motivo = QStringLiteral("la transazione in corso non è riuscita.");
        }
        transazione.rollback();
        c->vai(rigaPrima);
        // A busy archive is asked about once the transaction has let the lock go.
        if (risultato <= 0 && erroreOccupato(lasterror) && link.txnlevel() == 0 && link.riprovaSeOccupato())
            return nuovoid(chiave, quanti);
    }
    if (risultato <= 0) {
        if (!avvisato)
            FaMyAlert(numeroNonAssegnato(chiave, motivo));
        risultato = 0;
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
