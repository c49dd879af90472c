/*
 * Prints the findings of the whole-year check and the withholding certificates through the shared
 * `oreportenv`. Both prints prepare their rows first, then reset the environment, fill it and let
 * the user choose a layout; a number below 1 ends them without printing. The registration at the
 * end hands the findings dialog and the findings print to the check as callbacks.
 */
#include "ledger/ui/stampelibreria.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/showerr.h"
#include "library/core/certificati.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/controlloanno.h"
#include "frame/core/messaggi.h"

#include <QRegularExpression>

namespace tavrin {

void stampaRilieviControllo(const Risultato &rilievi)
{
    if (!oreportenv)
        return;
    // The writer's bands do not grow: each line of a finding is a row of its own.
    Risultato righe(rilievi.nome() + QStringLiteral("_R"), {ColonnaRisultato{QStringLiteral("partita"), TipoColonna::Intero},
                                                           ColonnaRisultato{QStringLiteral("riga"), TipoColonna::Testo},
                                                           ColonnaRisultato{QStringLiteral("prima"), TipoColonna::Logico}});
    righe.impostaModificabile(true);
    const int c = rilievi.indiceColonna(QStringLiteral("messaggio"));
    // With `\r\n` tried first, a Windows line end is one break. A first finding "A\r\n\r\nB" gives
    // the rows (1, "A", true) and (1, "B", false), because blank lines are skipped.
    static const QRegularExpression acapo(QStringLiteral("\r\n|\r|\n"));
    for (int i = 0; i < rilievi.righe(); ++i) {
        const QStringList linee = rilievi.testo(i, c).split(acapo, Qt::SkipEmptyParts);
        for (int j = 0; j < linee.size(); ++j)
            righe.aggiungi({i + 1, linee[j], j == 0});
    }
    righe.primo();
    reportenv &env = *oreportenv;
    env.reset();
    // Counts findings, not printed rows: two findings of three lines each give 2 here and 6 rows
    // in `righe`. A finding with an empty message is counted although it adds no row.
    env.swreport = rilievi.righe();
    if (odatigen)
        env.esercizio = odatigen->esercur;
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("ctrlerr"));
    if (env.param_reportnum > 0)
        env.stampapredefinita(righe);
}

bool stampaCertificatiIrpef(const QDate &da, const QDate &a, int codclifo, const QString &note)
{
    if (!oreportenv || !odatigen)
        return false;
    // The accounts are obtained before the wait window opens, so this early return has no window
    // to close.
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    const auto certificati = printcertif(1, da, a, QString(), codclifo);
    WaitEnd();
    if (!certificati)
        return false;
    const QString formato = QStringLiteral("dd-MM-yyyy");
    reportenv &env = *oreportenv;
    env.reset();
    env.esercizio = odatigen->esercur;
    // Without a row for the fiscal year the currency stays as the reset left it.
    if (odatigen->datiesercizio.righe() > 0)
        env.valutacur = int(odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toLongLong());
    // Only the title and the switches depend on the supplier: `data_da` and `data_a` below carry
    // the requested period in both cases. In the second branch `swreport2` keeps the value left by
    // the reset.
    if (codclifo > 0) {
        env.titoloreport = odatigen->esercinit.toString(formato) + QStringLiteral(" / ") + odatigen->esercend.toString(formato);
        env.swreport = 7;
        env.swreport2 = 9;
    } else {
        env.titoloreport = da.toString(formato) + QStringLiteral(" / ") + a.toString(formato);
        env.swreport = 5;
    }
    env.note = note;
    env.contoirpef = conti->riteffett;
    env.contoclifo = conti->contoforn;
    env.contonimp = conti->antnimp;
    env.contospimp = conti->spimp;
    env.contocnap = conti->cnap;
    env.contorimbf = conti->rimbforf;
    env.data_da = da;
    env.data_a = a;
    env.inte = intestazioneAzienda(*odatigen, FormatoIntestazione::Certificato);
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("CRTIRPEF"));
    if (env.param_reportnum < 1)
        return false;
    env.stampapredefinita(*certificati);
    return true;
}

void registraControlloAnnoProgramma()
{
    // Both callbacks are installed before the check is registered, so the routine cannot be
    // started by name without them.
    impostaPresentatoreControllo([](const QString &testo, bool correzione) { return SHOWERR::mostra(testo, correzione); });
    impostaStampaControllo(stampaRilieviControllo);
    registraControlloPartitario();
}

} // namespace tavrin
