#include "frame/core/messaggi.h"
#include "frame/core/globali.h"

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

QString FaMyAlert(const QString &testo, int tipo, const QString &predefinito, bool grande)
{
    ++g_avvisi;
    BloccoTastiFunzione blocco;
    if (!g_risponditore)
        return predefinito;
    return g_risponditore->rispondi(testo, tipo, predefinito, grande);
}

bool FaChiediSegreto(const QString &testo, QString &segreto)
{
    BloccoTastiFunzione blocco;
    segreto.clear();
    return g_risponditore && g_risponditore->chiediSegreto(testo, segreto) && !segreto.isEmpty();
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
