/*
 * Routes errors and the Esc key to replaceable handlers and carries out the forced end of the run.
 * Exceptions arrive through eseguiGestito, which can repeat a step, or through notify, the last
 * stop in the event loop; both pass them to gestisciErrore. Ending the run sets g_uscitaForzata,
 * which stays set until azzeraUscitaForzata.
 */
#include "frame/ui/gesterr.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"

#include <QCoreApplication>

namespace tavrin {

namespace {
// Built on first use and empty until a handler is installed; gestisciErrore answers Continua while
// it is empty.
GestoreErrori &gestore()
{
    static GestoreErrori g;
    return g;
}
std::function<bool()> &gestoreEsc()
{
    static std::function<bool()> g;
    return g;
}
bool g_uscitaForzata = false;
bool g_cicloAttivo = false;

} // namespace

void terminaForzato()
{
    g_uscitaForzata = true;
    // DummyError goes in before the release: an error raised while releasing would otherwise come
    // back to GestErr and start the forced exit again.
    impostaGestoreErrori(DummyError);
    if (otavrin)
        otavrin->release(true);
    terminaCicloEventi(1);
}

void impostaCicloEventiAttivo(bool attivo) { g_cicloAttivo = attivo; }

void terminaCicloEventi(int codice)
{
    if (g_cicloAttivo)
        QCoreApplication::exit(codice);
}

EsitoErrore GestErr(int numero, const QString &programma, int riga)
{
    // The last error may be a different one; its text is used only when the number matches,
    // otherwise that line of the alert stays empty.
    const QString messaggio = ultimoErrore().numero == numero ? ultimoErrore().messaggio : QString();
    if (erroreOccupato(numero)) {
        if (FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1, QStringLiteral("S")) == QLatin1String("S"))
            return EsitoErrore::Riprova;
    } else {
        FaMyAlert(msg(QStringLiteral("msg_errno")) + QLatin1Char(' ') + QString::number(numero) + QLatin1Char('\n')
                  + messaggio + QLatin1Char('\n') + QString::number(riga) + QStringLiteral("  ") + programma);
        if (numero == ERR_CONTINUA)
            return EsitoErrore::Continua;
    }
    terminaForzato();
    return EsitoErrore::Termina;
}

EsitoErrore DummyError(int, const QString &, int) { return EsitoErrore::Continua; }

void impostaGestoreErrori(GestoreErrori g) { gestore() = std::move(g); }

EsitoErrore gestisciErrore(int numero, const QString &programma, int riga)
{
    // The handler is copied because it may replace itself while it runs, as GestErr does through
    // terminaForzato; the copy keeps the running function alive.
    const GestoreErrori g = gestore();
    return g ? g(numero, programma, riga) : EsitoErrore::Continua;
}

bool eseguiGestito(const std::function<void()> &passo)
{
    // A retry runs passo again from its start, so the step must bear repeating. Continua gives
    // false as well, because the step was cut short.
    for (;;) {
        try {
            passo();
            return true;
        } catch (const ErroreNonGestito &e) {
            const EsitoErrore esito = gestisciErrore(e.numero, e.programma, e.riga);
            if (esito != EsitoErrore::Riprova)
                return false;
        }
    }
}

bool GestEsc()
{
    const QString testo = QStringLiteral("Vuoi annullare l'operazione in corso\ned uscire da ")
                          + msg(QStringLiteral("msg_nomeprog")) + QLatin1Char('?');
    if (FaMyAlert(testo, 1, QStringLiteral("S")) != QLatin1String("S"))
        return false;
    // The same order as in terminaForzato, but the event loop is not told to end: the true
    // returned lets the polling loop abandon its work.
    impostaGestoreErrori(DummyError);
    g_uscitaForzata = true;
    if (otavrin)
        otavrin->release(true);
    return true;
}

void impostaGestoreEsc(std::function<bool()> g) { gestoreEsc() = std::move(g); }

bool gestisciEsc()
{
    const auto g = gestoreEsc();
    return g ? g() : false;
}

bool uscitaForzata() { return g_uscitaForzata; }
void azzeraUscitaForzata() { g_uscitaForzata = false; }

ApplicazioneTavrin::ApplicazioneTavrin(int &argc, char **argv) : QApplication(argc, argv) {}

bool ApplicazioneTavrin::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const ErroreNonGestito &e) {
        // This catch must stay ahead of the next one: ErroreNonGestito derives from std::exception
        // and would lose its number, program and line there.
        gestisciErrore(e.numero, e.programma, e.riga);
    } catch (const std::exception &e) {
        gestisciErrore(ERR_SERVER, QString::fromLocal8Bit(e.what()), 0);
    }
    return false;
}

} // namespace tavrin
