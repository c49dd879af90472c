// The link's errors: the engine's error mapped onto the program's numbers, and recorded.
#include "frame/core/database_link.h"

#include <QRegularExpression>
#include <QSqlError>

#include <sqlite3.h>

namespace tavrin {

namespace {

// The quoted name in an engine's message ("… unique constraint "t_pkey"", "… failed: t.a").
QString nomeDaMessaggio(const QString &testo)
{
    static const QRegularExpression virgolette(QStringLiteral("\"([^\"]+)\""));
    // The first quoted name wins. PostgreSQL puts the constraint there, so a message ending in
    // constraint "t_pkey" gives t_pkey.
    const QRegularExpressionMatch m = virgolette.match(testo);
    if (m.hasMatch())
        return m.captured(1);
    // SQLite quotes nothing: "UNIQUE constraint failed: t.a, t.b" gives "t.a, t.b". The last ": "
    // is taken so that earlier colons in the text do no harm; with none, the answer is a null
    // string.
    const int dp = testo.lastIndexOf(QLatin1String(": "));
    return dp >= 0 ? testo.mid(dp + 2).trimmed() : QString();
}

} // namespace

// ---- errors

ErroreMotore database_link::mappaErroreMotore(const QSqlError &errore, Motore motore, const QString &parametro)
{
    ErroreMotore e;
    e.messaggio = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    e.parametro = parametro;
    e.nativo = errore.nativeErrorCode();
    e.testoServer = e.messaggio;
    e.dalDriver = true;
    // The fallback: an error that no branch below recognises keeps this number, with the engine's
    // own code and text beside it.
    e.numero = ERR_SERVER;
    if (motore == Motore::SQLite) {
        bool ok = false;
        const int codice = e.nativo.toInt(&ok);
        // The low byte of an extended result code is its primary code: 2067
        // (SQLITE_CONSTRAINT_UNIQUE) & 0xff is 19, SQLITE_CONSTRAINT. A native code that is not a
        // number becomes -1 and falls to the default.
        switch (ok ? codice & 0xff : -1) {
        case SQLITE_BUSY:
            e.numero = ERR_FILEINUSO;
            break;
        case SQLITE_LOCKED:
            e.numero = ERR_RECORDINUSO;
            break;
        case SQLITE_CONSTRAINT:
            // Without extended result codes (a bare connection) the engine's text tells.
            if (codice == SQLITE_CONSTRAINT_UNIQUE || codice == SQLITE_CONSTRAINT_PRIMARYKEY ||
                (codice == SQLITE_CONSTRAINT && e.messaggio.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))) {
                e.numero = ERR_INDICEUNIVOCO;
                if (parametro.isEmpty())
                    e.parametro = nomeDaMessaggio(e.messaggio);
            }
            // Other constraint failures, such as NOT NULL or CHECK, leave here still as
            // ERR_SERVER.
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            e.numero = ERR_ACCESSONEGATO;
            break;
        case SQLITE_FULL:
            e.numero = ERR_DISCOPIENO;
            break;
        default:
            break;
        }
    } else {
        // PostgreSQL's native code is a five-character SQLSTATE that may hold letters, so it is
        // compared as text. A deadlock (40P01) counts as a record in use, like a lock that could
        // not be had (55P03).
        const QString &stato = e.nativo;
        if (stato == QLatin1String("55P03") || stato == QLatin1String("40P01"))
            e.numero = ERR_RECORDINUSO;
        else if (stato == QLatin1String("55006"))
            e.numero = ERR_FILEINUSO;
        else if (stato == QLatin1String("40001"))
            e.numero = ERR_CONFLITTO;
        else if (stato == QLatin1String("23505")) {
            e.numero = ERR_INDICEUNIVOCO;
            if (parametro.isEmpty())
                e.parametro = nomeDaMessaggio(e.messaggio);
        } else if (stato == QLatin1String("42501") || stato == QLatin1String("28000") ||
                   stato == QLatin1String("28P01"))
            e.numero = ERR_ACCESSONEGATO;
        else if (stato == QLatin1String("3D000"))
            e.numero = ERR_FILEMANCANTE;
        else if (stato == QLatin1String("53100"))
            e.numero = ERR_DISCOPIENO;
    }
    e.haParametro = !e.parametro.isEmpty();
    return e;
}

ErroreMotore database_link::mappaErrore(const QSqlError &errore, const QString &parametro) const
{
    ErroreMotore e = mappaErroreMotore(errore, motore(), parametro);
    // The static mapping knows no link, so the object is filled in here.
    e.oggetto = oggettoLink();
    return e;
}

QString database_link::oggettoLink() const
{
    if (clientserver_)
        return connessione_.isEmpty() ? QString() : QStringLiteral("servizio ") + connessione_;
    return database_;
}

QString database_link::tabelleDi(const QString &istruzione)
{
    // The name must start with a letter or underscore, so "FROM (SELECT * FROM t)" skips the
    // parenthesis and yields t. A schema prefix stays part of the name.
    static const QRegularExpression nome(
        QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE|TABLE)\\s+(?:IF\\s+(?:NOT\\s+)?EXISTS\\s+)?([A-Za-z_][A-Za-z0-9_.]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tabelle;
    for (auto it = nome.globalMatch(istruzione); it.hasNext();) {
        const QString t = it.next().captured(1);
        // A table named twice, even in another case, is listed once, in its first spelling.
        if (!tabelle.contains(t, Qt::CaseInsensitive))
            tabelle << t;
    }
    return tabelle.join(QStringLiteral(", "));
}

void database_link::registraErrore(const ErroreMotore &e)
{
    lasterror_ = e.numero;
    // The link keeps its own copy because segnalaCaduta later marks it as told and publishes it
    // again.
    ultimo_ = e;
    impostaErrore(e);
}
} // namespace tavrin
