#pragma once
#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace tavrin {

// An engine error that no object handled, raised to the top of the event loop, where GestErr
// receives it.
class ErroreNonGestito : public std::exception {
public:
    ErroreNonGestito(int n, QString prog, int r = 0) : numero(n), programma(std::move(prog)), riga(r) {}
    const char *what() const noexcept override { return "errore non gestito"; }
    int numero;
    QString programma;
    int riga;
};

// What the handler decided: run the failing step again, go on after it, or the run is over.
enum class EsitoErrore { Riprova, Continua, Termina };

// The global error handler. Busy files and records (108, 109, 130) ask `msg_archoccupato`:
// Si retries, No ends the run. Any other error is shown with `msg_errno`, its number, the
// engine's message, the line and the program; 1001 then goes on, every other error ends the
// run: the forced release reverts the buffered changes and closes the databases, and the event
// loop is told to end with a failure.
EsitoErrore GestErr(int numero, const QString &programma, int riga);
// The handler that ignores every error.
EsitoErrore DummyError(int numero, const QString &programma, int riga);

using GestoreErrori = std::function<EsitoErrore(int, const QString &, int)>;
// Installs the handler of unhandled errors (an empty one is the same as DummyError).
void impostaGestoreErrori(GestoreErrori gestore);
// Hands an error to the installed handler.
EsitoErrore gestisciErrore(int numero, const QString &programma, int riga);
// Runs a step and hands its unhandled errors to the handler, as often as it asks to retry.
// False when the step did not complete.
bool eseguiGestito(const std::function<void()> &passo);

// The escape handler: asks whether to abandon the running operation and leave the program.
// Si ignores every later error and runs the forced release (true: abandon the operation);
// No answers false and the operation resumes.
bool GestEsc();
void impostaGestoreEsc(std::function<bool()> gestore);
// Polled by long loops when Esc was pressed: true when the operation is to be abandoned.
bool gestisciEsc();

// The program's event loop: marked while it runs, and told to end (nothing happens while it
// does not run, as in tests).
void impostaCicloEventiAttivo(bool attivo);
void terminaCicloEventi(int codice);

// The forced exit of a handler: every later error ignored, the forced release (buffered changes
// reverted, databases closed), the event loop told to end with a failure.
void terminaForzato();

// True once a handler ended the run.
bool uscitaForzata();
void azzeraUscitaForzata();

// The application: every exception that reaches the event loop goes to the error handler, so
// none crosses a slot unhandled.
class ApplicazioneTavrin : public QApplication {
    Q_OBJECT
public:
    ApplicazioneTavrin(int &argc, char **argv);
    bool notify(QObject *destinatario, QEvent *evento) override;
};

} // namespace tavrin
