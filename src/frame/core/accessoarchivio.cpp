/*
 * Finds out whether a company database can be written and what a PostgreSQL database holds, and
 * words each obstacle in Italian for the user. The file check needs only a path, while the trial
 * write and the catalogue reading need an open link. For a server, esaminaServer classifies the
 * contents and rifiutoServer turns that result into a refusal or an empty string. An unreadable
 * catalogue is explained through ultimoErrore, so rifiutoServer should follow the examination
 * before other database work.
 */
#include "frame/core/accessoarchivio.h"
#include "frame/core/connessioneserver.h"
#include "frame/core/database_link.h"
#include "frame/core/transazione.h"

#include <QFileInfo>
#include <QSet>

namespace tavrin {

QString causaNonScrivibile(const QString &file)
{
    const QFileInfo info(file);
    // A missing file also counts as not writable, so existence is tested first to name the right
    // cause.
    if (!info.exists())
        return QStringLiteral("il file non esiste");
    if (!info.isWritable())
        return QStringLiteral("il file è di sola lettura per questo utente");
    const QFileInfo cartella(info.absolutePath());
    if (!cartella.isWritable())
        return QStringLiteral("la cartella %1 è di sola lettura per questo utente (vi si scrive il giornale delle "
                              "modifiche)")
            .arg(cartella.absoluteFilePath());
    return QString();
}

QString provaScrittura(database_link &link)
{
    const QString s = link.schema();
    QString sql;
    if (link.motore() == Motore::SQLite) {
        const auto r = link.eseguiquery2(QStringLiteral("PRAGMA %1.user_version").arg(s));
        if (!r || r->righe() < 1)
            return ultimoErrore().messaggio;
        sql = QStringLiteral("PRAGMA %1.user_version = %2").arg(s).arg(r->valore(0, 0).toLongLong());
    } else {
        sql = QStringLiteral("UPDATE %1.ids SET nextid = nextid WHERE 1 = 0").arg(s);
    }
    Transazione t(link);
    if (!t.aperta())
        return ultimoErrore().messaggio;
    if (!link.eseguicomando(sql))
        return ultimoErrore().messaggio;
    return QString();  // the guard rolls the write back
}

EsameServer esaminaServer(database_link &link)
{
    // The result starts as Illeggibile, so the early return below reports a failed reading without
    // setting anything.
    EsameServer esame;
    // Every relation outside the system's schemas, ours first; the catalogue lists them
    // whatever the user's rights on each.
    const auto r = link.eseguiquery2(
        QStringLiteral("SELECT n.nspname, c.relname FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                       "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                       "AND n.nspname NOT LIKE 'pg\\_%' "
                       "ORDER BY CASE WHEN n.nspname = ? THEN 0 ELSE 1 END, n.nspname, c.relname"),
        {link.schema()});
    // The list of relations cannot tell an absent schema from an existing one without tables,
    // hence this separate count.
    const auto schema = link.eseguiquery2(
        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = ?"), {link.schema()});
    if (!r || !schema || schema->righe() != 1)
        return esame;
    QSet<QString> nostre;
    QString altra;
    for (int i = 0; i < r->righe(); ++i) {
        const QString nome = r->valore(i, 0).toString().trimmed();
        const QString tabella = r->valore(i, 1).toString().trimmed();
        if (nome == link.schema())
            nostre.insert(tabella);
        else if (altra.isEmpty())
            altra = nome + QLatin1Char('.') + tabella;
    }
    const bool schemaPresente = schema->valore(0, 0).toLongLong() > 0;
    // All three tables must be there: "ids" and "datigen" without "utenti" make the database
    // Estraneo. Tables in other schemas do not matter once the three are found.
    if (nostre.contains(QStringLiteral("ids")) && nostre.contains(QStringLiteral("datigen"))
        && nostre.contains(QStringLiteral("utenti"))) {
        esame.contenuto = ContenutoServer::Archivio;
    } else if (!schemaPresente && r->righe() == 0) {
        esame.contenuto = ContenutoServer::Vuoto;
    } else {
        esame.contenuto = ContenutoServer::Estraneo;
        // The example prefers a table of another schema, the first in name order. Failing that it
        // is one of ours, in no fixed order because the set is unordered, or the bare schema name
        // when the schema exists but is empty.
        esame.esempio = !altra.isEmpty() ? altra
                        : nostre.isEmpty() ? link.schema()
                                           : link.schema() + QLatin1Char('.') + *nostre.cbegin();
    }
    return esame;
}

QString rifiutoServer(const EsameServer &esame, const QString &servizio, bool creare)
{
    const QString dove = descrizioneServizio(servizio);
    switch (esame.contenuto) {
    case ContenutoServer::Archivio:
        return QString();
    case ContenutoServer::Vuoto:
        if (creare)
            return QString();
        return QStringLiteral("Archivio non creato sul server: il %1 è vuoto.\nL'archivio dell'azienda si crea "
                              "dall'elenco delle aziende, con \"Nuovo Archivio\".")
            .arg(dove);
    case ContenutoServer::Estraneo:
        return QStringLiteral("Archivio non creato sul server: il %1 contiene tabelle che non sono dell'archivio di "
                              "un'azienda (per esempio %2).\nPer una nuova azienda serve un database vuoto.")
            .arg(dove, esame.esempio);
    // Leaves the switch for the last return, the one text that needs the engine's error.
    case ContenutoServer::Illeggibile:
        break;
    }
    return QStringLiteral("Impossibile leggere l'elenco delle tabelle del %1: %2")
        .arg(dove, descrizioneErrore(ultimoErrore()));
}

} // namespace tavrin
