/*
 * Turns the hits of a ledger search into a print or a spreadsheet. Printing puts the title and the
 * totals on the shared print environment, lets the user choose a layout, and reads that layout's
 * tag to decide whether the hits themselves are printed or a cursor built from them. The export
 * has no such choice and goes straight to the lines of the hits. The detailed list and the export
 * pass those lines through the same reordering, so both follow the sequence of the hits.
 */
#include "journal/ui/stamparicerca.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/impostazioni.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "journal/core/ricercapartite.h"
#include "journal/core/totalericerca.h"
#include "library/core/anagrafichepartite.h"
#include "library/core/partitequery.h"

#include <QHash>
#include <QStringList>

namespace tavrin {

namespace {

const QString kAttesa = QStringLiteral("Fase di completamento della ricerca");

QString periodo(const StatoStampaRicerca &s)
{
    return QStringLiteral("dal ") + formatoData(s.data_da) + QStringLiteral(" al ") + formatoData(s.data_a);
}


void parametri(reportenv &env, const StatoStampaRicerca &s, const TotaliRicerca &t)
{
    // The numbers of the totals do not run in step with the field names: campo2 takes 11, campo3
    // takes 2, campo7 takes 12. Renumbering either side silently moves an amount to another place
    // in the layout.
    env.campo1 = t.imp(1);
    env.campo2 = t.imp(11);
    env.campo3 = t.imp(2);
    env.contoirpef = t.imp(3);
    env.campo7 = t.imp(12);
    env.campo6 = t.imp(4);
    env.contospimp = t.imp(5);
    env.contorimbf = t.imp(6);
    env.contonimp = t.imp(7);
    env.contocnap = t.imp(8);
    env.campo5 = t.imp(9);
    env.campo4 = t.imp(10);
    // Left empty when the totals were not computed, so that no 0.00 passes for a result; otherwise
    // two fixed decimals, 1234.5 becoming 1234.50.
    env.campo8 = t.calcolati ? QString::number(t.imp13, 'f', 2) : QString();
    env.swreport = s.swtotali || s.tipodocVendite == TIPODOC_NOTE || s.tipodocAcquisti == TIPODOC_NOTE
                       ? RICERCA_GENERALE
                       : s.ricercaattiva;
    env.valutacur = valutaAnnoCorrente();
}

// Puts the lines of the entries in the order of the hits (which may sort by the document's number
// as a number), each entry's lines in their own order.
void nellOrdineDelleHits(Risultato &righe, const Risultato &partite)
{
    QHash<qint64, int> posto;
    const int cNumreg = partite.indiceColonna(QStringLiteral("numreg"));
    // With hits 40, 12 and 30 the places are 0, 1 and 2: a line of entry 12 gets 1, and a line
    // whose entry is not among the hits gets 3, after all the others.
    for (int i = 0; i < partite.righe(); ++i)
        posto.insert(partite.intero(i, cNumreg), i);
    const int cEntry = righe.indiceColonna(QStringLiteral("numreg_id"));
    const int cOrdine = righe.aggiungiColonna(QStringLiteral("ordinehits"), TipoColonna::Intero);
    for (int i = 0; i < righe.righe(); ++i)
        righe.sostituisci(i, cOrdine, posto.value(righe.intero(i, cEntry), int(posto.size())));
    // Lines of one entry carry the same key, so their relative order rests on how the sort treats
    // ties.
    righe.ordina({{QStringLiteral("ordinehits"), false}});
    righe.primo();
}

} // namespace

bool stampaRicerca(const StatoStampaRicerca &s, const TotaliRicerca &totali, Risultato &partite,
                   std::unique_ptr<Risultato> &lcaliasprint, const QDate &oggi)
{
    if (!oreportenv)
        return false;
    QString titolo = s.ricercaattiva == RICERCA_EMESSE     ? QStringLiteral("Fatture emesse ")
                     : s.ricercaattiva == RICERCA_ACQUISTI ? QStringLiteral("Fatture di acquisto ")
                                                           : QStringLiteral("Lista Partite ");
    titolo += periodo(s);
    // Dropped before the user chooses, so a cancelled choice leaves the caller with null and not
    // with the cursor of the previous print.
    lcaliasprint.reset();
    // Open items: the mode, or the unsettled choice of the active invoice search (for this
    // print only).
    const bool aperte = s.partiteaperte || (s.ricercaattiva == RICERCA_EMESSE && s.saldoVendite == SALDO_NONSALDATE) ||
                        (s.ricercaattiva == RICERCA_ACQUISTI && s.saldoAcquisti == SALDO_NONSALDATE);
    // The hits are changed before the layout is chosen, so they keep these values even when
    // nothing is printed.
    if (aperte)
        riempiScaduto(partite, oggi);
    reportenv &env = *oreportenv;
    // The reset comes before the totals, the choice and the title, which would otherwise be
    // exposed to it.
    env.reset();
    parametri(env, s, totali);
    QList<QStringList> lista;
    if (aperte) {
        titolo += QStringLiteral(" - Partite Aperte");
        env.chiediqualereport(lista, QStringLiteral("*"), QStringLiteral("APERTE"));
    } else {
        env.chiediqualereport(lista, QStringLiteral("RICERC*"), QStringLiteral("RICERC"));
    }
    env.titoloreport = titolo;
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return false;
    // The layout number counts from 1 and the tag is the fifth field: number 3 reads row 2, field
    // 4. An index out of range yields an empty tag, which leads to the plain print of the hits.
    const QString tag = lista.value(env.param_reportnum - 1).value(4);
    if (tag.contains(QLatin1String("ANALITICO")) || tag.contains(QLatin1String("PRIMANOTA"))) {
        WaitStart(kAttesa);
        // A tag holding both words is treated as the detailed list, since this test comes first.
        if (tag.contains(QLatin1String("ANALITICO"))) {
            lcaliasprint = ListaCompletaPartite(&partite, s.sortcriterio);
            if (lcaliasprint)
                nellOrdineDelleHits(*lcaliasprint, partite);
        } else {
            lcaliasprint = Primanota(partite);
            // Replaces the title set above, including any open items suffix.
            env.titoloreport = QStringLiteral("Prima nota di cassa ") + periodo(s);
        }
        WaitEnd();
        if (!lcaliasprint)
            return false;
        env.stampapredefinita(*lcaliasprint);
        return true;
    }
    env.stampapredefinita(partite);
    return true;
}

const QStringList &colonneEsportazioneRicerca()
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const QStringList c = {
        QStringLiteral("datareg"),   QStringLiteral("protocollo"), QStringLiteral("codocum"),   QStringLiteral("num2"),
        QStringLiteral("datadocum"), QStringLiteral("importot"),   QStringLiteral("datasaldo"), QStringLiteral("causale"),
        QStringLiteral("riscosso"),  QStringLiteral("codcliforn"), QStringLiteral("denom"),     QStringLiteral("indirizzo"),
        QStringLiteral("citta"),     QStringLiteral("cap"),        QStringLiteral("prov"),      QStringLiteral("codfisc"),
        QStringLiteral("partiva"),   QStringLiteral("attvers"),    QStringLiteral("datanasc"),  QStringLiteral("luogonasc"),
        QStringLiteral("datascadf1"), QStringLiteral("datascadf2"), QStringLiteral("ritirpef"), QStringLiteral("percirpef"),
        QStringLiteral("perccnap"),  QStringLiteral("ritprevi"),   QStringLiteral("percprevi"), QStringLiteral("notauffici"),
        QStringLiteral("dareavere"), QStringLiteral("importo"),    QStringLiteral("codiva"),    QStringLiteral("contoalfa"),
        QStringLiteral("codnatura"),
    };
    return c;
}

QString esportaRicerca(const Risultato &partite)
{
    WaitStart(kAttesa);
    const std::unique_ptr<Risultato> righe = ListaCompletaPartite(&partite, QString());
    bool ok = righe != nullptr;
    if (ok) {
        // The reordering has to come before the totals are cleared: the loop below compares
        // neighbours only and needs the lines of an entry side by side.
        nellOrdineDelleHits(*righe, partite);
        // The entry's total on its first line only, so that the column adds up to the entries'.
        const int cEntry = righe->indiceColonna(QStringLiteral("numreg_id"));
        const int cTotale = righe->indiceColonna(QStringLiteral("importot"));
        // An entry of three lines with a total of 122 ends as 122, 0, 0. Row 0 has no predecessor
        // and keeps its total.
        for (int i = righe->righe() - 1; i > 0; --i)
            if (righe->intero(i, cEntry) == righe->intero(i - 1, cEntry))
                righe->sostituisci(i, cTotale, 0.0);
        ok = completaDatiParti(*righe);
    }
    WaitEnd();
    if (!ok) {
        IOErr();
        return QString();
    }
    return esporta(*righe, QStringLiteral("Ricerca partite"), colonneEsportazioneRicerca());
}

} // namespace tavrin
