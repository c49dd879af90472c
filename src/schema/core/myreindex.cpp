/*
 * Remakes the indexes of one table from its registered definition, so that whatever the database
 * holds is replaced by what the program expects. MyReindex looks the definition up, lists the
 * present indexes, then drops and creates inside one transaction. If a unique index is refused, it
 * rolls back and only then searches the table for the rows that share a key. The outcome travels
 * back in EsitoReindex, while the reason of a failure stays in the recorded last error.
 */
#include "schema/core/myreindex.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "schema/core/comandischema.h"
#include "schema/core/rigeneralocale.h"
#include "schema/core/schema.h"

#include <QSqlQuery>

namespace tavrin {

namespace {

// Quotes a name for SQL, doubling any quote inside it: a"b becomes "a""b".
QString identificatore(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The definition of a table whose keys the reindex knows: the company's tables, `misc` and the
// local database's record of the views.
const DefTabella *tabellaNota(const QString &nome)
{
    registraSchema();
    const RegistroSchema &r = RegistroSchema::istanza();
    if (const DefTabella *t = r.tabella(nome, SCHEMA_AZIENDA))
        return t;
    if (const DefTabella *t = r.tabella(nome, SCHEMA_LOCALE))
        return t;
    return nome == tabellaViste().nome ? &tabellaViste() : nullptr;
}

// The inner query keeps the key values found more than once and the join brings back their full
// rows, ordered so that equal keys stand together. Keys 5, 5, 7 give the two rows with 5. A NULL
// field matches nothing under `=`, so such rows are left out, just as a unique index by default
// accepts repeated NULLs.
QList<QVariantMap> righeConChiaveDuplicata(QSqlDatabase &db, const QString &schema, const DefTabella &t,
                                           const QStringList &campi)
{
    QStringList elenco, uguaglianze, ordine;
    for (const QString &c : campi) {
        elenco << identificatore(c);
        uguaglianze << QStringLiteral("t.%1 = d.%1").arg(identificatore(c));
        ordine << QStringLiteral("t.") + identificatore(c);
    }
    const QString tabella = nomeQualificato(schema, t.nome);
    const QString sql = QStringLiteral("SELECT t.* FROM %1 t JOIN (SELECT %2 FROM %1 GROUP BY %2 "
                                       "HAVING COUNT(*) > 1) d ON %3 ORDER BY %4")
                            .arg(tabella, elenco.join(QStringLiteral(", ")),
                                 uguaglianze.join(QStringLiteral(" AND ")), ordine.join(QStringLiteral(", ")));
    return leggiRighe(db, t, sql);
}

} // namespace

QStringList indiciPresenti(QSqlDatabase &db, const QString &schema, const QString &tabella)
{
    QSqlQuery q(db);
    if (motoreDi(db) == Motore::SQLite) {
        // `sql IS NOT NULL` leaves out the indexes SQLite makes by itself for PRIMARY KEY and
        // UNIQUE constraints, which DROP INDEX refuses.
        q.prepare(QStringLiteral("SELECT name FROM %1 WHERE type = 'index' AND lower(tbl_name) = lower(?) "
                                 "AND sql IS NOT NULL ORDER BY rowid")
                      .arg(nomeQualificato(schema, QStringLiteral("sqlite_master"))));
        q.addBindValue(tabella);
    } else {
        q.prepare(QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                 "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                                 "WHERE n.nspname = COALESCE(NULLIF(?, ''), current_schema()) "
                                 "AND t.relname = lower(?) ORDER BY c.oid"));
        q.addBindValue(schema);
        q.addBindValue(tabella);
    }
    QStringList nomi;
    // A failed query also gives an empty list, as a table without indexes does; the recorded error
    // tells the two apart.
    if (!q.exec()) {
        registraErroreSql(q.lastError(), motoreDi(db));
        return nomi;
    }
    while (q.next())
        nomi << q.value(0).toString();
    return nomi;
}

EsitoReindex MyReindex(QSqlDatabase &db, const QString &schema, const QString &lctabella)
{
    EsitoReindex esito;
    const QString nome = lctabella.trimmed().toLower();
    const DefTabella *t = tabellaNota(nome);
    if (!t) {
        // Checked before anything is dropped, so the table keeps whatever indexes it has.
        FaMyAlert(QStringLiteral("Impossibile indicizzare '") + nome + QStringLiteral("' !!!!"), 0);
        return esito;
    }
    esito.tabellaNota = true;

    const Motore motore = motoreDi(db);
    const QStringList vecchi = indiciPresenti(db, schema, t->nome);
    TransazioneSql transazione(db);
    if (!transazione.aperta())
        return esito;
    auto annulla = [&transazione]() { transazione.rollback(); };

    // Every listed index goes, including one that the definition does not name: after the commit
    // it is not made again.
    for (const QString &indice : vecchi) {
        if (!eseguiSql(db, QStringLiteral("DROP INDEX %1").arg(nomeQualificato(schema, identificatore(indice))))) {
            annulla();
            return esito;
        }
    }
    for (const DefIndice &indice : t->indici()) {
        if (eseguiSql(db, ddlIndice(*t, indice, motore, schema)))
            continue;
        // The rollback must come before the search for duplicates: PostgreSQL refuses further
        // queries in a transaction where a statement has failed.
        annulla();
        if (indice.univoco) {
            // Kept aside because the search below runs SQL of its own and may replace the last
            // error.
            const ErroreMotore errore = ultimoErrore();
            const QList<QVariantMap> righe = righeConChiaveDuplicata(db, schema, *t, indice.campi);
            if (!righe.isEmpty()) {
                esito.indice = indice.nome;
                esito.campi = indice.campi;
                esito.righeDuplicate = righe;
                impostaErrore(ERR_INDICEUNIVOCO,
                              QStringLiteral("Chiave duplicata nella tabella %1: %2 righe con lo stesso valore di %3")
                                  .arg(t->nome)
                                  .arg(righe.size())
                                  .arg(indice.campi.join(QStringLiteral(", "))),
                              indice.nome);
            } else {
                // No duplicates were found, so the index failed for another reason and the
                // engine's own error is put back.
                impostaErrore(errore);
            }
        }
        return esito;
    }
    if (!transazione.commit())
        return esito;
    esito.riuscito = true;
    azzeraErrore();
    return esito;
}

} // namespace tavrin
