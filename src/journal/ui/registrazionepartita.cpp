/*
 * Stores the journal entry held in the form's state within one transaction, then copies the stored
 * result back into that state. The work is done on a copy, so an early return leaves the typed
 * entry as it was. Checks and questions come first; then the year's row is read again inside the
 * transaction, numbers are assigned, and the year, the account totals and the entry are written
 * together. The returned outcome tells the form whether to close or to stay open locked.
 */
#include "journal/ui/registrazionepartita.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "journal/core/archiviopartite.h"
#include "journal/core/statopartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/controllopartita.h"
#include "library/core/totaliconti.h"

namespace tavrin {

namespace {

// Purchase documents (not payments) and "FC" movements take the next purchase protocol.
bool prendeProtocollo(const TestataPartita &t, const QString &codice23)
{
    if (t.tipo || t.settore != SETTORE_ACQUISTI)
        return false;
    return t.documento() || codice23.trimmed() == QLatin1String("FC");
}

// A failure of the engine is shown with its error; nothing was written.
void fallita()
{
    WaitEnd();
    if (ErrNum() != ERR_NESSUNO)
        IOErr();
    else
        FaMyAlert(QStringLiteral("Registrazione non riuscita: nulla è stato scritto."));
}

// The wait message for as long as the save writes.
struct Attesa {
    Attesa() { WaitStart(QStringLiteral("Operazione di scrittura in corso")); }
    ~Attesa() { WaitEnd(); }
};

} // namespace

EsitoRegistrazione registraPartita(StatoPartita &s)
{
    EsitoRegistrazione esito;
    if (s.bloccamodifiche) {
        FaMyAlert(QStringLiteral("Non sono accettate modifiche dopo la registrazione. Richiama la partita."));
        esito.chiudi = true;
        return esito;
    }
    // A movement without a settlement date needs an explicit "S"; another answer returns the blank
    // outcome, so nothing is stored and the form stays open.
    if (s.testata.movimento() && !s.testata.datasaldo.isValid() &&
        FaMyAlert(QStringLiteral("Il movimento è privo della data saldo. Vuoi farne un Giroconto di pura COMPETENZA?"), 1) !=
            QLatin1String("S"))
        return esito;
    if (!odbzelnor || !ocursorid || !odatigen) {
        fallita();
        return esito;
    }
    odatigen->puntaesercizio(s.anno);
    // This first reading serves the entry check, which needs the purchase protocol counter; the
    // new protocol is not counted from it.
    const LetturaEsercizio anno = leggiEsercizio(*odbzelnor, s.anno);
    if (!anno.ok || !anno.esercizio) {
        fallita();
        return esito;
    }
    Partita p = s.partita();
    // The entry check rounds the amounts and drops the empty lines of the copy it is given.
    if (CtrlPartita(p.testata, p.righe, s.inaggiornamento, anno.esercizio->ctprotacq, s.lnparticolare).erronea())
        return esito;

    azzeraErrore();
    Attesa attesa;
    Transazione t(*odbzelnor);
    if (!t.aperta()) {
        fallita();
        return esito;
    }
    // Read again inside the transaction: the counter may have moved since the check, and the
    // increment below must start from this row.
    const LetturaEsercizio bloccato = leggiEsercizioPerAggiornare(t, s.anno);
    if (!bloccato.ok || !bloccato.esercizio) {
        fallita();
        return esito;
    }
    Esercizio e = *bloccato.esercizio;
    const bool nuova = s.inaggiornamento == 0;
    if (nuova) {
        p.testata.numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
        if (p.testata.numreg <= 0)
            return esito;
        if (prendeProtocollo(p.testata, s.codpartita23)) {
            // With the counter at 41 the entry gets 42, and the same 42 goes back with the year's
            // row below. An entry being updated keeps its protocol.
            p.testata.protocollo = ++e.ctprotacq;
        }
    }
    int senzaId = 0;
    for (const RigaPartita &r : p.righe)
        senzaId += r.id_movi <= 0 ? 1 : 0;
    if (senzaId > 0) {
        // One request reserves a run of ids and returns the first: three lines without an id and
        // an answer of 500 give 500, 501 and 502.
        int id = ocursorid->nuovoid(QStringLiteral("partmovi"), senzaId);
        if (id <= 0)
            return esito;
        for (RigaPartita &r : p.righe)
            if (r.id_movi <= 0)
                r.id_movi = id++;
    }
    for (RigaPartita &r : p.righe) {
        r.numreg_id = p.testata.numreg;
        r.datareg = p.testata.datareg;
    }
    VariazioniTotali variazioni;
    variazioni.Contipartita(p, QStringLiteral("+"));
    // The writes stop at the first failure, and the rollback then undoes those before it.
    if (!scriviEsercizio(t, e) || !variazioni.registra(t, s.anno) || !scriviPartita(t, p) || !t.commit()) {
        t.rollback();
        fallita();
        return esito;
    }
    lastdatareg = p.testata.datareg;
    // The state takes the stored entry: its number, protocol and line ids.
    s.testata.numreg = p.testata.numreg;
    s.testata.protocollo = p.testata.protocollo;
    QList<RigaMaschera> righe;
    for (const RigaPartita &r : p.righe) {
        // The stored lines carry no account description, so it is taken from the form's old lines
        // by account code; if two share a code, the last one's description wins.
        RigaMaschera m;
        static_cast<RigaPartita &>(m) = r;
        for (const RigaMaschera &v : s.righe)
            if (v.contoalfa == r.contoalfa)
                m.descr = v.descr;
        righe << m;
    }
    s.righe = righe;
    s.fissaStato();
    esito.registrata = true;
    esito.numreg = p.testata.numreg;
    // A new entry normally stays open but locked; an update, or a state that asks to close on
    // saving, closes the form.
    if (nuova && !s.registrachiude) {
        s.bloccamodifiche = true;
        esito.blocca = true;
    } else {
        esito.chiudi = true;
    }
    return esito;
}

} // namespace tavrin
