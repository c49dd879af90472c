#include "journal/core/registrazionepartita.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/transazione.h"
#include "journal/core/eliminapartita.h"
#include "journal/core/salvapartita.h"
#include "journal/core/statopartita.h"

namespace tavrin {

OpzioniSalvataggio opzioniRegistrazione(const StatoPartita &s)
{
    OpzioniSalvataggio o;
    o.modo = 1;
    o.inaggiornamento = s.inaggiornamento;
    o.bloccamodifiche = s.bloccamodifiche;
    o.registrachiude = s.registrachiude;
    o.dasaldare = s.dasaldare;
    o.lnparticolare = s.lnparticolare;
    o.bloccoPagamenti = s.codpartita1 == QLatin1String("9");
    o.riba = s.controlli.riba;
    // The third due date, which the header has no field for, goes to the schedule with the
    // others, in the save's transaction.
    if (s.dataterzascad.isValid() && !s.testata.datasaldo.isValid()) {
        const TestataPartita &t = s.testata;
        o.scadenze = ScadenzePartita{t.datascadf1, t.impscad1, t.datascadf2, t.impscad2, s.dataterzascad, s.impterzascad};
    }
    return o;
}

EsitoRegistrazione registraPartita(StatoPartita &s)
{
    // The due dates from the payment terms proposed again with the amount and date as typed
    // (nothing changes once the entry has due dates, nor dates typed over those of the terms).
    if (!s.bloccamodifiche && s.scadenzeDaRicalcolare() && !s.faiscadautom()) {
        FaMyAlert(s.lasterror);
        return {};
    }
    const OpzioniSalvataggio o = opzioniRegistrazione(s);
    Partita p;
    EsitoSalvataggio e;
    if (odbzelnor)
        ripetiSeOccupato(*odbzelnor, [&] {
            p = s.partita();
            e = scrivipartita(p, o);
            return e.registrata;
        });
    EsitoRegistrazione esito;
    esito.registrata = e.registrata;
    esito.chiudi = e.chiudi;
    esito.blocca = e.blocca;
    esito.numreg = e.numreg;
    if (!e.registrata)
        return esito;  // nothing written: the state keeps what was typed
    // The state takes the stored entry: number, protocol, settlement, line ids.
    QList<RigaMaschera> righe;
    for (const RigaPartita &r : p.righe) {
        RigaMaschera m;
        static_cast<RigaPartita &>(m) = r;
        for (const RigaMaschera &v : s.righe)
            if (v.contoalfa == r.contoalfa && !v.descr.isEmpty())
                m.descr = v.descr;
        righe << m;
    }
    s.testata = p.testata;
    s.righe = righe;
    s.gestcodpartita(1);
    s.fissaStato();
    if (e.blocca)
        s.bloccamodifiche = true;
    return esito;
}

bool eliminaPartita(StatoPartita &s)
{
    if (s.inaggiornamento <= 0 || s.bloccamodifiche)
        return false;
    if (FaMyAlert(QStringLiteral("Sei sicuro di voler eliminare questa scheda?"), 1, QStringLiteral("N")) != QLatin1String("S"))
        return false;
    EsitoEliminazione e;
    if (odbzelnor)
        ripetiSeOccupato(*odbzelnor, [&] {
            e = eliminarecord(s.inaggiornamento);
            return e.eliminata || e.rifiutata;
        });
    s.lnrifprimanota = e.lnrifprimanota;
    return true;
}

} // namespace tavrin
