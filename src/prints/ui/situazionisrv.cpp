// The customer and supplier statements of the service print form (kinds 4 and 5): the run reads
// the form's period, mode, party and type filter, has the engine build the statement cursor, and
// prints it on a "skclifo*" layout or exports its rows.
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/optgroup_base.h"
#include "ledger/core/esercizio.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "prints/core/situazioniclifo.h"
#include "prints/ui/aiutistampe.h"
#include "prints/ui/stampsrv.h"

namespace tavrin {

// Copies the request and the computed totals into the report environment. It sets only its own
// fields, so the caller resets the environment first and adds the accounts afterwards.
void parametriSituazioni(reportenv &env, const RichiestaSituazioni &r, const Situazioni &s)
{
    const QString titolo = titoloSituazioni(r.tipo, r.modo, r.da, r.a);
    env.descr = titolo;
    env.titoloreport = titolo;
    env.valutacur = r.valuta;
    // `totricavi` carries the opening balances here; mode 3, the parties with movements in the
    // period, prints without them.
    env.totricavi = r.modo == 3 ? 0.0 : s.aperture;
    env.swreport = r.tipo == 4 ? 1 : 2;
    env.contoclifo = r.conto;
    env.importo1 = s.dare;
    env.importo2 = s.avere;
    env.importo3 = s.saldo;
    env.swreport2 = s.soggetti;
    env.data_da = r.da;
    env.data_a = r.a;
}

// Validates the form's choices, computes the statement, reports the outcomes that end the run,
// then exports or prints. The area filter comes in as a parameter because stamp has already
// cleared the form's own copy.
void STAMPSRV::newsitcliforn(bool llexport, int lnstampachiesta, const std::optional<FiltroArea> &area)
{
    if (!odatigen)
        return;
    RichiestaSituazioni r;
    r.tipo = lnstampachiesta == FORNITORI ? 4 : 5;
    // A value outside 1 to 3, such as 0 when no option is set, becomes mode 1.
    r.modo = modo_->valore() >= 1 && modo_->valore() <= 3 ? modo_->valore() : 1;
    if (pertipo_->isChecked()) {
        r.tipoanag = tipoanag_->currentData().toString().trimmed();
        if (r.tipoanag.isEmpty()) {
            FaMyAlert(QStringLiteral("Indicare il tipo anagrafico."));
            return;
        }
    }
    // When no party was picked the text is empty and the code becomes 0.
    r.codice = lccodcliforn_.toInt();
    r.area = area;
    r.da = data_da();
    r.a = data_a();
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    r.conto = r.tipo == 4 ? conti->contoforn : conti->contocli;
    const auto e = esercizioCorrente();
    r.valuta = valutaOEuro(e ? e->valutaeser : 0);

    // The export takes the whole statement; the print reads it in runs of parties as it lays
    // the pages out.
    std::optional<FlussoSituazioni> flusso;
    // Both branches fill the same structure, so the checks below serve the export and the print
    // alike.
    Situazioni s;
    if (llexport) {
        s = situazioniclifo(r);
    } else {
        // The stream is declared outside this branch because scegliEStampa goes on reading from it
        // at the end of the method.
        flusso.emplace(r);
        s = flusso->leggi();
    }
    switch (s.esito) {
    case EsitoSituazioni::Calcolate: break;
    case EsitoSituazioni::NessunaRiga: FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito"))); return;
    case EsitoSituazioni::Anomalia:
    case EsitoSituazioni::SenzaCambio: FaMyAlert(s.messaggio); return;
    case EsitoSituazioni::Errore: IOErr(); return;
    }
    // This only informs the user; the run continues with the remaining entries.
    if (s.ignorate > 0)
        FaMyAlert(QStringLiteral("Vengono ignorate le contabili con codice anagrafico 99999. Trovate n. ") +
                  QString::number(s.ignorate));
    if (s.soggetti == 0) {
        FaMyAlert(QStringLiteral("Nssun soggetto corrisponde ai criteri di ricerca."));
        return;
    }
    if (llexport) {
        // `f` owns both sheets and the list passed to esporta holds plain pointers to them, so it
        // must live until the call returns.
        const FogliSituazioni f = fogliSituazioni(*s.righe);
        esporta(QList<FoglioEsportazione>{{f.righe.get(), colonneSituazioni(), QString()},
                                          {f.totali.get(), colonneSituazioni(), QString::fromLatin1(FOGLIO_TOTALI)}},
                r.tipo == 4 ? QStringLiteral("SituazioniFornitori") : QStringLiteral("SituazioniClienti"));
        return;
    }
    if (!oreportenv)
        return;
    reportenv &env = *oreportenv;
    // The reset comes before any assignment, otherwise it would wipe the values set here and by
    // parametriSituazioni.
    env.reset();
    parametriSituazioni(env, r, s);
    env.contoirpef = conti->ritsubita;
    env.contospimp = conti->spimp;
    env.contonimp = conti->antnimp;
    env.contocnap = conti->cnap;
    env.contorimbf = conti->rimbforf;
    env.esercizio = odatigen->esercur;
    scegliEStampa(env, QStringLiteral("skclifo*"), *flusso);
}

} // namespace tavrin
