/*
 * Turns a request from a menu or a named routine into a printed report or an exported file. The
 * two reclassification routines query through the shared link `odbzelnor`, report a failed or
 * empty result, then either export the rows or hand them to `stampa`. The cash forecast is print
 * only and computes its figures before it touches the report environment. The prints share the
 * global `oreportenv`, so each one resets it and fills its fields before the layout is chosen.
 */
#include "ledger/ui/stampeledger.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/registroazioni.h"
#include "frame/core/risultato.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "ledger/core/previsionecassa.h"
#include "library/core/bilancioricl.h"

#include <QDir>

namespace tavrin {

namespace {

const QString kAttesa = QStringLiteral("Fase di ricerca");
const QString kVuoto = QStringLiteral("Archivio privo di dati.");

// The notice shown before an export's save dialog.
void avvisoEsportazione()
{
    FaMyAlert(QStringLiteral("Viene predisposto l'inserimento del report nella cartella Esportazioni (") +
              QDir::toNativeSeparators(cartellaEsportazioni()) +
              QStringLiteral(") - Precisare il percorso se la cartella non fosse stata creata."));
}

// Lets the user choose a layout of the pattern and prints the rows; false when none was chosen.
bool stampa(reportenv &env, const QString &pattern, const Risultato &righe)
{
    // The choice comes back in the environment, not through `lista`: a number below 1 or an empty
    // layout name means that nothing is to be printed.
    QList<QStringList> lista;
    env.chiediqualereport(lista, pattern);
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return false;
    env.stampapredefinita(righe);
    return true;
}

} // namespace

QString bilpercontoricl(int fonte, bool esporta, const QDate &da, const QDate &a, int base)
{
    if (!odbzelnor)
        return QString();
    WaitStart(kAttesa);
    // Only 2 selects the journal; another `fonte` reads the reclassified lines, where `base` plays
    // no part.
    BilancioRicl b = calcolaBilancioRicl(*odbzelnor, fonte == 2 ? FonteRicl::Giornale : FonteRicl::RigheRiclassificate,
                                         da, a, base);
    // The wait window closes before the outcome is examined, so it is gone when a message appears.
    WaitEnd();
    if (b.esito == EsitoRicl::Errore) {
        IOErr();
        return QString();
    }
    if (b.esito == EsitoRicl::Vuoto || !b.tabella) {
        FaMyAlert(kVuoto);
        return QString();
    }
    if (esporta) {
        avvisoEsportazione();
        // The qualified name is needed because the parameter `esporta` hides the function of the
        // same name.
        return tavrin::esporta(*b.tabella, QStringLiteral("Conto economico riclassificato"), colonneBilancioRicl());
    }
    // Without a report environment nothing is printed, and the answer is the same empty text as
    // after a print.
    if (oreportenv) {
        oreportenv->reset();
        oreportenv->data_da = da;
        oreportenv->data_a = a;
        stampa(*oreportenv, QStringLiteral("BILRICL"), *b.tabella);
    }
    return QString();
}

QString stampapartricl(bool esporta, const QDate &da, const QDate &a)
{
    if (!odbzelnor)
        return QString();
    WaitStart(kAttesa);
    const auto righe = righeRiclassificate(*odbzelnor, da, a);
    WaitEnd();
    // A null result is a failed query, while a period without lines is a valid result with 0 rows:
    // the two get different messages.
    if (!righe) {
        IOErr();
        return QString();
    }
    if (righe->righe() == 0) {
        FaMyAlert(kVuoto);
        return QString();
    }
    if (esporta) {
        avvisoEsportazione();
        return tavrin::esporta(*righe, QStringLiteral("Righe di riclassificazione"), colonneRigheRicl());
    }
    if (oreportenv) {
        oreportenv->reset();
        oreportenv->descr = QStringLiteral("Periodo dal ") + formatoData(da) + QStringLiteral(" al ") + formatoData(a);
        stampa(*oreportenv, QStringLiteral("PRPARTRCL"), *righe);
    }
    return QString();
}

bool stampaPrevisioneCassa(const QDate &riferimento, const QDate &oggi)
{
    PrevisioneCassa p;
    // The figures in `p` are read only after the outcome `Calcolata`; another outcome, like an
    // absent report environment, ends here with false.
    if (PrevSitCassa(riferimento, oggi, p) != EsitoPrevisione::Calcolata || !oreportenv)
        return false;
    const auto riga = rigaPrevisioneCassa(p);
    reportenv &env = *oreportenv;
    env.reset();
    env.titoloreport = QStringLiteral("Ricerca dal ") + formatoData(oggi) + QStringLiteral(" al ") + formatoData(riferimento);
    env.descr = descrizionePrevisione(p);
    env.note = notaPrevisione(p);
    env.swreport = p.ctrvenold;
    env.swreport2 = p.ctracqold;
    return stampa(env, QStringLiteral("PREVCASSA"), *riga);
}

bool PrevSitCassa(const QDate &oggi)
{
    // The date prompt answers the date confirmed, or the empty date.
    const QDate riferimento = apriFormCon(QStringLiteral("GIROIVA"), ParametriGiroIva{.modo = 2}, true).toDate();
    return stampaPrevisioneCassa(riferimento, oggi);
}

void registraStampeLedger()
{
    registraAzioneTipizzata<ArgomentiBilancioRiclassificato>(
        QStringLiteral("bilpercontoricl"), [](const ArgomentiBilancioRiclassificato &a) -> QVariant {
            return bilpercontoricl(a.fonte, a.esporta, a.da, a.a, a.base);
        });
    registraAzioneTipizzata<ArgomentiRigheRiclassificate>(
        QStringLiteral("stampapartricl"),
        [](const ArgomentiRigheRiclassificate &a) -> QVariant { return stampapartricl(a.esporta, a.da, a.a); });
    registraAzione(QStringLiteral("PrevSitCassa"), [](const QVariant &) -> QVariant {
        // The default date is evaluated at each call, not at registration, so a program left open
        // overnight uses the new day. The result of the print is dropped.
        PrevSitCassa();
        return QVariant();
    });
}

} // namespace tavrin
