#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

namespace tavrin {

namespace {
ErroreMotore &errore()
{
    static ErroreMotore e;
    return e;
}
} // namespace

void impostaErrore(const ErroreMotore &e) { errore() = e; }

void impostaErrore(int numero, const QString &messaggio, const QString &parametro)
{
    ErroreMotore e;
    e.numero = numero;
    e.messaggio = messaggio;
    e.testoServer = messaggio;  // what IOErr shows for a server error
    e.parametro = parametro;
    e.haParametro = !parametro.isEmpty();
    errore() = e;
}

const ErroreMotore &ultimoErrore() { return errore(); }

void azzeraErrore() { errore() = ErroreMotore(); }

QString contestoErrore(const ErroreMotore &e)
{
    if (e.operazione.isEmpty() && e.oggetto.isEmpty())
        return QString();
    QString testo = QStringLiteral("Operazione");
    if (!e.operazione.isEmpty())
        testo += QLatin1Char(' ') + e.operazione;
    if (!e.oggetto.isEmpty() && !(e.haParametro && e.oggetto == e.parametro))
        testo += QStringLiteral(" su ") + e.oggetto;
    return testo;
}

int IOErr()
{
    const ErroreMotore &e = errore();
    QString testo;
    if (e.numero == ERR_SERVER) {
        testo = msg("msg_odbcerrno") + e.nativo.trimmed() + "\n" + e.testoServer;
    } else {
        testo = msg("msg_ioerrno") + QString::number(e.numero) + "\n";
        if (e.numero == ERR_DISCOPIENO)
            testo += msg("msg_discopieno") + "\n";
        testo += e.messaggio;
        if (e.haParametro)
            testo += "\n" + e.parametro;
    }
    const QString contesto = contestoErrore(e);
    if (!contesto.isEmpty())
        testo += "\n" + contesto;
    const int numero = e.numero;
    FaMyAlert(testo, 0);
    return numero;
}

int ErrNum() { return errore().numero; }

} // namespace tavrin
