/*
 * Holds the most recent engine error in one process-wide record and turns it into Italian text for
 * the user. The setters replace the record whole; IOErr reads it, composes number, description,
 * parameter and context, marks it as shown and opens the alert. Text that came from a database
 * driver is only searched for known wording, from which at most a table or field name is taken
 * over.
 */
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

#include <QRegularExpression>

namespace tavrin {

namespace {
// Built on first use, so it is ready even if an error is recorded during static initialisation.
ErroreMotore &errore()
{
    static ErroreMotore e;
    return e;
}
// The table or field a driver's message names: the first quoted name ('column "x" does not
// exist'), else the name after its last ": " ("NOT NULL constraint failed: cpath.path_win").
QString nomeNelMessaggio(const QString &testo)
{
    static const QRegularExpression virgolette(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_.]*)\""));
    if (const QRegularExpressionMatch m = virgolette.match(testo); m.hasMatch())
        return m.captured(1);
    const qsizetype dp = testo.lastIndexOf(QLatin1String(": "));
    const QString nome = dp >= 0 ? testo.mid(dp + 2).trimmed() : QString();
    // The whole remainder must be a single name. "no such table: cpath" gives cpath, while a tail
    // such as "disk I/O error" contains spaces and gives "non indicato".
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return valido.match(nome).hasMatch() ? nome : QStringLiteral("non indicato");
}
// "Errore del server n. " with the server's own number; without one (a connection that was
// refused or dropped carries none) the words that announce it are left out.
QString prefissoErroreServer(const QString &nativo)
{
    const QString numero = nativo.trimmed();
    const QString testo = msg("msg_odbcerrno");
    if (!numero.isEmpty())
        return testo + numero;
    static const QRegularExpression annuncio(QStringLiteral("\\s*n\\.\\s*$"));
    return testo.trimmed().remove(annuncio);
}
} // namespace

void impostaErrore(const ErroreMotore &e) { errore() = e; }

void impostaErrore(int numero, const QString &messaggio, const QString &parametro)
{
    // Starting from a fresh record clears what an earlier error left, above all detto and
    // dalDriver; a stale detto would keep the new error from being shown.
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
    // IOErr already prints the parameter on its own line, so an object equal to it is not
    // repeated. With operation "commit" and object "cpath" the result is "Operazione commit su
    // cpath".
    if (!e.oggetto.isEmpty() && !(e.haParametro && e.oggetto == e.parametro))
        testo += QStringLiteral(" su ") + e.oggetto;
    return testo;
}

// The number decides first; the wording is searched only for numbers the switch does not handle,
// and the first match wins. The last return covers unrecognised text, so the driver's own words
// stay hidden.
QString descrizioneErrore(const ErroreMotore &e)
{
    if (!e.dalDriver)
        return e.messaggio;
    const QString &t = e.messaggio;
    const auto contiene = [&t](const char *parola) { return t.contains(QLatin1String(parola), Qt::CaseInsensitive); };
    switch (e.numero) {
    case ERR_FILEINUSO: return QStringLiteral("L'archivio è in uso da un'altra postazione: ripetere più tardi.");
    case ERR_RECORDINUSO: return QStringLiteral("I dati sono in uso da un'altra postazione: ripetere più tardi.");
    case ERR_CONFLITTO:
    case ERR_CONFLITTO2: return QStringLiteral("I dati sono stati cambiati da un'altra postazione nel frattempo.");
    case ERR_INDICEUNIVOCO: return QStringLiteral("Esiste già un dato con la stessa chiave.");
    case ERR_ACCESSONEGATO: return QStringLiteral("L'archivio non è accessibile: permesso negato o sola lettura.");
    case ERR_FILEMANCANTE: return QStringLiteral("L'archivio non è stato trovato.");
    case ERR_DISCOPIENO: return QStringLiteral("L'archivio non può crescere.");
    default: break;
    }
    // SQLite and PostgreSQL word this differently, hence the two searches. A message starting
    // 'null value in column "nome"' becomes "Manca un dato obbligatorio: nome."
    if (contiene("NOT NULL") || contiene("null value"))
        return QStringLiteral("Manca un dato obbligatorio: %1.").arg(nomeNelMessaggio(t));
    if (contiene("FOREIGN KEY"))
        return QStringLiteral("Il dato è collegato ad altri dati dell'archivio.");
    if (contiene("CHECK constraint"))
        return QStringLiteral("Un dato non rispetta le regole dell'archivio.");
    if (contiene("no such table") || contiene("no such column") || contiene("does not exist"))
        return QStringLiteral("L'archivio non contiene la tabella o il campo %1: aggiornarlo.").arg(nomeNelMessaggio(t));
    if (contiene("malformed") || contiene("not a database"))
        return QStringLiteral("L'archivio è danneggiato o non è un archivio del programma.");
    if (contiene("connect") || contiene("connection") || contiene("server closed"))
        return QStringLiteral("Il collegamento con il server dei dati non è riuscito o si è interrotto.");
    return QStringLiteral("Il database ha rifiutato l'operazione.");
}

int IOErr()
{
    const ErroreMotore &e = errore();
    if (e.detto)
        return e.numero;
    QString testo;
    if (e.numero == ERR_SERVER) {
        testo = prefissoErroreServer(e.nativo) + "\n" + (e.dalDriver ? descrizioneErrore(e) : e.testoServer);
    } else {
        testo = msg("msg_ioerrno") + QString::number(e.numero) + "\n";
        QStringList righe;
        if (e.numero == ERR_DISCOPIENO)
            righe << msg("msg_discopieno");
        // For a full disk reported by the driver msg_discopieno says enough; a message written by
        // the program itself is still added below it.
        if (!e.dalDriver || e.numero != ERR_DISCOPIENO)
            righe << descrizioneErrore(e);
        if (e.haParametro)
            righe << e.parametro;
        testo += righe.join(QLatin1Char('\n'));
    }
    const QString contesto = contestoErrore(e);
    if (!contesto.isEmpty())
        testo += "\n" + contesto;
    // The number is copied and detto set before the alert opens, because e refers to the shared
    // record. An error recorded while the alert is up could change the number to return, and a
    // nested IOErr would show the same error twice.
    const int numero = e.numero;
    errore().detto = true;
    FaMyAlert(testo, 0);
    return numero;
}

int ErrNum() { return errore().numero; }

} // namespace tavrin
