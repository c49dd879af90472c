/*
 * Reads the withholding entries of a period and delivers them as a list, as certificates or as a
 * summary per supplier. The list and the summary follow one path: the rows are read between
 * WaitStart and WaitEnd, then either exported or printed on a layout the user picks. Both prints
 * pass their titles, accounts and totals through the shared `oreportenv`, which is reset before it
 * is filled.
 */
#include "prints/ui/stamperitenute.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "ledger/core/esercizio.h"
#include "ledger/ui/stampelibreria.h"
#include "library/core/certificati.h"
#include "library/core/contiimpostazioni.h"
#include "prints/core/ritenute.h"

namespace tavrin {

namespace {

// Falls back to 2 when there is no current year, as newmod770 does.
int valutaAnno()
{
    const auto e = esercizioCorrente();
    return e ? e->valutaeser : 2;
}

// The layouts show an entry's header amounts once: `primariga` marks the first line of each entry.
void segnaPrimeRighe(Risultato &r)
{
    // The result is made editable before the column is added and its values are replaced.
    odbzelnor->rendiquerymodificabile(r);
    const int c = r.aggiungiColonna(QStringLiteral("primariga"), TipoColonna::Logico);
    const int cNumreg = r.indiceColonna(QStringLiteral("numreg"));
    // Starting from -1 makes the first row differ from the previous number. Entries 7, 7, 9 give
    // true, false, true; rows of one entry must be adjacent, or it would be marked twice.
    qint64 ultima = -1;
    for (int i = 0; i < r.righe(); ++i) {
        const qint64 numreg = r.intero(i, cNumreg);
        r.sostituisci(i, c, numreg != ultima);
        ultima = numreg;
    }
    r.primo();
}

} // namespace

void stampaListaRitenute(const RichiestaRitenute &r, bool llexport)
{
    if (!odatigen || !odbzelnor || !oreportenv)
        return;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    const auto righe = righeRitenute(r);
    if (!righe) {
        WaitEnd();
        return;
    }
    if (righe->righe() == 0) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        WaitEnd();
        return;
    }
    const bool onorari = r.lista == ListaRitenute::Onorari;
    WaitEnd();
    // The export leaves before `primariga` is added, so that column exists only for the layouts.
    if (llexport) {
        importiUnaVoltaRitenute(*righe);
        esporta(*righe, QStringLiteral("TmpStampserv"), colonneEsportazioneRitenute());
        return;
    }
    segnaPrimeRighe(*righe);
    reportenv &env = *oreportenv;
    env.reset();
    env.swreport = onorari ? 4 : 3;
    env.swreport2 = 0;
    // Fees are set against the customers' account and purchases against the suppliers'; the
    // withholding and VAT accounts below switch in the same way.
    env.contoclifo = onorari ? conti->contocli : conti->contoforn;
    env.contonimp = conti->antnimp;
    env.contospimp = conti->spimp;
    env.contocnap = conti->cnap;
    env.contorimbf = conti->rimbforf;
    env.contoirpef = onorari ? conti->ritsubita : conti->riteffett;
    env.campo1 = onorari ? conti->ivaven : conti->ivaacq;
    env.esercizio = odatigen->esercur;
    env.titoloreport = titoloRitenute(r.lista, r.percassa, r.da, r.a);
    env.valutacur = valutaAnno();
    env.totricavi = 0;
    env.importo3 = 0;
    env.data_da = r.da;
    env.data_a = r.a;
    // A family of their own: the layouts of the statements print another cursor.
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("RITIRPEF*"));
    // No layout chosen means the user gave up, and nothing is printed.
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return;
    env.stampapredefinita(*righe);
}

void stampaCertificatiRitenute(const QDate &da, const QDate &a) { stampaCertificatiIrpef(da, a); }

void newmod770(bool llexport, const QDate &da, const QDate &a)
{
    if (!odatigen || !oreportenv)
        return;
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    const auto certificati = printcertif(2, da, a);
    if (!certificati) {
        WaitEnd();
        return;
    }
    // The summary holds both the rows and the grand totals, so the export and the print work from
    // the same figures.
    const Riepilogo770 s = riepilogo770(*certificati);
    WaitEnd();
    if (llexport) {
        esporta(*s.righe, QStringLiteral("Mod770_"), colonneRiepilogo770());
        return;
    }
    const auto e = esercizioCorrente();
    reportenv &env = *oreportenv;
    env.reset();
    // The year's own identifier is preferred; the number held in `odatigen` serves when no current
    // year is found.
    env.esercizio = e ? e->id_anno : odatigen->esercur;
    env.valutacur = e ? e->valutaeser : 2;
    env.importo1 = s.fatturato;
    env.importo2 = s.compnetta;
    env.importo3 = s.ritenuta;
    env.sospesi = s.nonimp;
    env.data_da = da;
    env.data_a = a;
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("mod770"));
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return;
    env.stampapredefinita(*s.righe);
}

} // namespace tavrin
