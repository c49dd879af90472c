/*
 * Carries messages, questions and the wait text from the core to whichever responder and presenter
 * are installed. While a counted transaction is open, FaMyAlert queues the messages that need only
 * an OK, and transazioneTerminata shows them in order once the count is back to 0. Questions are
 * put at once, because their caller acts on the answer.
 */
#include "frame/core/messaggi.h"
#include "frame/core/globali.h"
#include "frame/core/transazioniaperte.h"

#include <QList>
#include <QSet>

namespace tavrin {

namespace {
RisponditoreAvvisi *g_risponditore = nullptr;
PresentatoreAttesa *g_attesa = nullptr;
QString g_testoAttesa;
} // namespace

RisponditoreAvvisi *impostaRisponditore(RisponditoreAvvisi *r)
{
    RisponditoreAvvisi *prima = g_risponditore;
    g_risponditore = r;
    return prima;
}

RisponditoreAvvisi *risponditore() { return g_risponditore; }

namespace {
quint64 g_avvisi = 0;
}

quint64 avvisiMostrati() { return g_avvisi; }

namespace {
struct Rinviato {
    QString testo;
    int tipo = 0;
    QString predefinito;
    bool grande = false;
};
int g_transazioni = 0;
QList<Rinviato> g_rinviati;
QSet<const void *> g_altrui;
} // namespace

void transazioneIniziata(const void *chi)
{
    if (!g_altrui.contains(chi))
        ++g_transazioni;
}

// To be called while `chi` has no transaction counted: if it is excluded between a start and its
// end, the end is ignored and the count never comes down for it, holding the messages back.
void transazioniAltrui(const void *chi) { g_altrui.insert(chi); }

// The set holds bare addresses, so one left in it would also exclude a later object created at the
// same address.
void dimenticaTransazioni(const void *chi) { g_altrui.remove(chi); }

void transazioneTerminata(const void *chi)
{
    if (g_altrui.contains(chi))
        return;
    if (g_transazioni > 0)
        --g_transazioni;
    // One kept message may come from a step that a shown one leads to: each is taken in turn.
    while (g_transazioni == 0 && !g_rinviati.isEmpty()) {
        // Taken off the queue before it is shown, so a transaction that ends while the dialog is
        // open cannot show it twice. If one is opened and left open meanwhile, the loop stops and
        // the rest wait.
        const Rinviato r = g_rinviati.takeFirst();
        FaMyAlert(r.testo, r.tipo, r.predefinito, r.grande);
    }
}

int transazioniAperte() { return g_transazioni; }

QString FaMyAlert(const QString &testo, int tipo, const QString &predefinito, bool grande)
{
    // A postponed message is not counted in g_avvisi until it is really shown.
    if (g_transazioni > 0 && (tipo == 0 || tipo == 3)) {
        g_rinviati.append({testo, tipo, predefinito, grande});
        return predefinito;
    }
    ++g_avvisi;
    BloccoTastiFunzione blocco;
    if (!g_risponditore)
        return predefinito;
    return g_risponditore->rispondi(testo, tipo, predefinito, grande);
}

bool FaChiediSegreto(const QString &testo, QString &segreto)
{
    BloccoTastiFunzione blocco;
    // Cleared first, so that a missing responder leaves no earlier secret in the caller's string.
    // An empty answer counts as cancelled.
    segreto.clear();
    return g_risponditore && g_risponditore->chiediSegreto(testo, segreto) && !segreto.isEmpty();
}

QString FaChiediCartella(const QString &azienda)
{
    return g_risponditore ? g_risponditore->chiediCartella(azienda) : QString();
}

bool SeiSicuro(const QString &testo) { return FaMyAlert(testo, 1) == QLatin1String("S"); }

PresentatoreAttesa *impostaPresentatoreAttesa(PresentatoreAttesa *p)
{
    PresentatoreAttesa *prima = g_attesa;
    g_attesa = p;
    return prima;
}

void WaitStart(const QString &testo)
{
    g_testoAttesa = testo;
    if (g_attesa)
        g_attesa->mostra(QStringLiteral("\n") + testo + QStringLiteral("\n"));
}

void WaitEnd()
{
    g_testoAttesa.clear();
    if (g_attesa)
        g_attesa->chiudi();
}

QString testoAttesa() { return g_testoAttesa; }

} // namespace tavrin
