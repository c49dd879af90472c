/*
 * Builds, checks and reads a small per-user SQLite file that stores settings as named rows, each
 * with a number and a text. Checking and building use short-lived Qt connections of their own, so
 * they need no database_link. Reading and writing rows go through a link the caller supplies,
 * which must already reach the file. The single-value writers read the row first and then pass
 * both values to the common writer, so the value they were not given survives.
 */
#include "frame/core/databaselocale.h"
#include "frame/core/files.h"
#include "frame/core/database_link.h"
#include "frame/core/utilita.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <atomic>

namespace tavrin {

namespace {

const QStringList CHIAVI_MISC{QStringLiteral("rigen"), QStringLiteral("prgvers"), QStringLiteral("tavrin"),
                              QStringLiteral("avvio")};

QString nuovoNomeConnessione()
{
    // Qt keeps connections in one table by name and replaces an existing one of the same name. The
    // atomic counter keeps names distinct, across threads too.
    static std::atomic<int> n{0};
    return QStringLiteral("tavrin_clocale_%1").arg(++n);
}

// Runs `lavoro` on a plain connection to the file, closed and removed afterwards.
template <typename F>
bool conConnessione(const QString &file, F lavoro)
{
    const QString nome = nuovoNomeConnessione();
    bool esito = false;
    {
        // The inner block destroys db before removeDatabase runs; Qt warns of a connection still
        // in use if a copy is alive. Queries made by `lavoro` must likewise end inside it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        if (db.open())
            esito = lavoro(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return esito;
}

QString tabellaMisc(database_link &link) { return link.schema() + QStringLiteral(".misc"); }

} // namespace

QString cartellaLocale()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString nome = NetUserName() + QLatin1Char('_') + NetComputerName();
    // A slash would split the name into two folders: user "a/b" on "pc1" gives "a_b_pc1".
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(base).filePath(QStringLiteral("utenti/") + nome) + QLatin1Char('/');
}

bool databaseLocaleValido(const QString &cartella)
{
    const QString file = QDir(cartella).filePath(FILE_LOCALE);
    // SQLite creates a missing file when it opens one, so this test comes first to keep the check
    // from leaving an empty database behind.
    if (!QFileInfo(file).isFile())
        return false;
    return conConnessione(file, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()
            || q.value(0).toString() != QLatin1String("ok"))
            return false;
        QSqlQuery t(db);
        // An empty `misc` still passes: the statement has to run, not to return a row.
        return t.exec(QStringLiteral("SELECT nome, valore1, valore2 FROM misc LIMIT 1"));
    });
}

bool creaDatabaseLocale(const QString &cartella)
{
    QDir dir(cartella);
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    // This also clears a leftover ".nuovo" file and frees the final name, since QFile::rename does
    // not overwrite. From here the old database is gone, whatever the later steps return.
    // Subfolders stay.
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(f);
    const QString temporaneo = dir.filePath(FILE_LOCALE + QStringLiteral(".nuovo"));
    if (!creaFilePrivato(temporaneo))
        return false;
    const bool creato = conConnessione(temporaneo, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE misc (nome VARCHAR(10) NOT NULL DEFAULT '' PRIMARY KEY, "
                                   "valore1 INTEGER NOT NULL DEFAULT 0, valore2 TEXT NOT NULL DEFAULT '')")))
            return false;
        for (const QString &chiave : CHIAVI_MISC) {
            QSqlQuery ins(db);
            ins.prepare(QStringLiteral("INSERT INTO misc (nome) VALUES (?)"));
            ins.addBindValue(chiave);
            if (!ins.exec())
                return false;
        }
        return true;
    });
    if (!creato) {
        QFile::remove(temporaneo);
        return false;
    }
    return QFile::rename(temporaneo, dir.filePath(FILE_LOCALE));
}

RigaMisc leggiMisc(database_link &link, const QString &nome)
{
    RigaMisc riga;
    std::unique_ptr<Risultato> r =
        link.eseguiquery2(QStringLiteral("SELECT valore1, valore2 FROM %1 WHERE trim(nome) = ?").arg(tabellaMisc(link)),
                          {nome.trimmed()});
    // A null result means the query failed. A missing key gives letta true and esiste false, with
    // 0 and "" as values.
    riga.letta = r != nullptr;
    if (r && r->righe() > 0) {
        riga.esiste = true;
        riga.valore1 = r->valore(0, 0).toInt();
        riga.valore2 = r->valore(0, 1).toString();
    }
    return riga;
}

bool scriviMisc(database_link &link, const QString &nome, int valore1, const QString &valore2)
{
    int righe = 0;
    if (!link.eseguicomando(QStringLiteral("UPDATE %1 SET valore1 = ?, valore2 = ? WHERE trim(nome) = ?").arg(tabellaMisc(link)),
                            {valore1, valore2, nome.trimmed()}, &righe))
        return false;
    // SQLite counts the rows an UPDATE matches even when their values do not change, so rewriting
    // the same values does not fall through to the INSERT.
    if (righe > 0)
        return true;
    return link.eseguicomando(QStringLiteral("INSERT INTO %1 (nome, valore1, valore2) VALUES (?, ?, ?)").arg(tabellaMisc(link)),
                              {nome.trimmed(), valore1, valore2});
}

bool scriviMisc1(database_link &link, const QString &nome, int valore1)
{
    // For a missing key the read succeeds with an empty text, so writing 5 adds a row holding 5
    // and "". A failed read stops here, or the stored text would be overwritten with "".
    const RigaMisc riga = leggiMisc(link, nome);
    return riga.letta && scriviMisc(link, nome, valore1, riga.valore2);
}

bool scriviMisc2(database_link &link, const QString &nome, const QString &valore2)
{
    const RigaMisc riga = leggiMisc(link, nome);
    return riga.letta && scriviMisc(link, nome, riga.valore1, valore2);
}

} // namespace tavrin
