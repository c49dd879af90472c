/*
 * Sorts a line typed at the prompt by its first word and runs SQL lines, giving back their result
 * as text. classifica only labels the line; esegui does not consult it and runs whatever it is
 * given, once the supervisor check passes. A failure is recorded globally and copied to `errore`,
 * which testoErrore can turn into the message.
 */
#include "schema/core/comandoprompt.h"
#include "schema/core/comandischema.h"
#include "frame/core/sessione.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tavrin {

ComandoPrompt::Tipo ComandoPrompt::classifica(const QString &linea)
{
    const QString maiuscola = linea.trimmed().toUpper();
    if (maiuscola.isEmpty())
        return Tipo::Vuota;
    // The start of the line is enough: "quit;" closes the prompt too.
    for (const char *parola : {"RESUME", "RETURN", "RETRY", "QUIT"})
        if (maiuscola.startsWith(QLatin1String(parola)))
            return Tipo::Chiudi;
    if (maiuscola.startsWith(QLatin1String("SUSPEND")))
        return Tipo::Sospendi;
    return Tipo::Comando;
}

bool ComandoPrompt::esegui(QSqlDatabase &db, const QString &linea, QStringList &uscita, ErroreMotore &errore, int massimo)
{
    // The prompt's statements can change anything: the supervisor's only, whoever calls.
    if (!richiediSupervisore()) {
        impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Funzione riservata al supervisore"));
        errore = ultimoErrore();
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(linea.trimmed())) {
        registraErroreSql(q.lastError(), motoreDi(db));
        errore = ultimoErrore();
        return false;
    }
    if (!q.isSelect()) {
        uscita << QStringLiteral("%1 righe modificate.").arg(q.numRowsAffected());
        return true;
    }
    const QSqlRecord rec = q.record();
    QStringList nomi;
    for (int i = 0; i < rec.count(); ++i)
        nomi << rec.fieldName(i);
    uscita << nomi.join(QStringLiteral(" | "));
    int righe = 0;
    while (q.next()) {
        // Rows past the limit are counted but not turned into text. With a limit of 1000, a query
        // of 1500 rows gives 1000 lines and then "... 1500 righe in tutto".
        if (++righe > massimo)
            continue;
        QStringList valori;
        for (int i = 0; i < rec.count(); ++i)
            valori << q.value(i).toString();
        uscita << valori.join(QStringLiteral(" | "));
    }
    // next() answers false both at the end and on an error, so only this test tells a complete
    // result from a broken one. The lines already added stay in `uscita`.
    if (q.lastError().isValid()) {
        registraErroreSql(q.lastError(), motoreDi(db));
        errore = ultimoErrore();
        return false;
    }
    if (righe > massimo)
        uscita << QStringLiteral("... %1 righe in tutto").arg(righe);
    else
        uscita << QStringLiteral("%1 righe.").arg(righe);
    return true;
}

QString ComandoPrompt::testoErrore(const ErroreMotore &errore)
{
    QString testo = QStringLiteral("Errore n. ") + QString::number(errore.numero) + QLatin1Char('\n') + errore.messaggio;
    if (errore.haParametro && !errore.parametro.isEmpty())
        testo += QLatin1Char('\n') + errore.parametro;
    return testo;
}

} // namespace tavrin
