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
    e.parametro = parametro;
    e.haParametro = !parametro.isEmpty();
    errore() = e;
}

const ErroreMotore &ultimoErrore() { return errore(); }

void azzeraErrore() { errore() = ErroreMotore(); }

int IOErr()
{
    const ErroreMotore &e = errore();
    QString testo;
    if (e.numero == ERR_SERVER) {
        testo = msg("msg_odbcerrno") + e.nativo.trimmed() + "\n" + e.testoServer;
    } else {
        testo = msg("msg_ioerrno") + QString::number(e.numero) + "\n" + e.messaggio;
        if (e.haParametro)
            testo += "\n" + e.parametro;
    }
    const int numero = e.numero;
    FaMyAlert(testo, 0);
    return numero;
}

int ErrNum() { return errore().numero; }

} // namespace tavrin
