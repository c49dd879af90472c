/*
 * Repairs and reads company databases after a restore, through SQLite's C interface. The repair
 * walks a folder for files named FILE_AZIENDA and, in each, replaces the stored family paths whose
 * tail is found there, with one transaction per file. The identity reader opens a company
 * read-only, follows its link to the family's archive when the kind of accounting calls for it,
 * and reports in stato how far it got. Both search with sottoLaCartella and leave the closing of
 * the database to Connessione.
 */
#include "schema/core/percorsiripristino.h"
#include "frame/core/datigen.h"
#include "schema/core/nuovaazienda.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

namespace tavrin {

namespace {

// Owns one SQLite handle for the length of a scope. sqlite3_close refuses to close while a
// statement is unfinalized, so statements on db have to be finalized before the scope ends.
struct Connessione {
    sqlite3 *db = nullptr;
    ~Connessione() { sqlite3_close(db); }
    QString errore() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

// The file under `radice` that a stored path names by its longest tail; "" when none exists.
QString sottoLaCartella(const QString &percorso, const QDir &radice)
{
    const QStringList parti = QDir::fromNativeSeparators(percorso.trimmed()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Starts from the whole path and drops one leading folder at a time: "/old/studio/zelnor.db"
    // under "/new" tries /new/old/studio/zelnor.db, /new/studio/zelnor.db, then /new/zelnor.db.
    // The first file found wins, so a match that keeps more folders beats a file of the same name
    // at the root.
    for (int da = 0; da < parti.size(); ++da) {
        const QString candidato = radice.absoluteFilePath(parti.mid(da).join(QLatin1Char('/')));
        if (QFileInfo(candidato).isFile())
            return QDir::cleanPath(candidato);
    }
    return QString();
}

// Repoints the three path columns of one database, all or nothing. True also covers a file that is
// not a company's, so the caller's walk goes on past it.
bool ripunta(const QString &file, const QDir &radice, QString &errore)
{
    Connessione c;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        errore = file + QStringLiteral(": ") + c.errore();
        return false;
    }
    sqlite3_busy_timeout(c.db, 5000);
    // Only a company's database holds the settings row; any other file of that name is left alone.
    sqlite3_stmt *prova = nullptr;
    const int preparata = sqlite3_prepare_v2(
        c.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'datigen'", -1, &prova, nullptr);
    // Opening does not read the header, so a file that is not SQLite is first noticed here, when
    // the query is prepared.
    if (preparata == SQLITE_NOTADB) {
        sqlite3_finalize(prova);
        return true;
    }
    if (preparata != SQLITE_OK || sqlite3_step(prova) != SQLITE_ROW) {
        sqlite3_finalize(prova);
        errore = file + QStringLiteral(": ") + c.errore();
        return false;
    }
    const bool azienda = sqlite3_column_int(prova, 0) > 0;
    sqlite3_finalize(prova);
    if (!azienda)
        return true;
    // Takes the write lock before the first read, so no other connection can change the rows
    // between the SELECT and the UPDATE built from it.
    if (sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        errore = file + QStringLiteral(": ") + c.errore();
        return false;
    }
    for (const char *campo : {"pathwin", "pathmac", "pathlinux"}) {
        const QByteArray leggi = QByteArray("SELECT id, ") + campo + " FROM datigen";
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(c.db, leggi.constData(), -1, &s, nullptr) != SQLITE_OK) {
            errore = file + QStringLiteral(": ") + c.errore();
            return false;
        }
        // Changes are gathered first and written after the SELECT is finalized, so the table is
        // not updated under its own open cursor.
        QList<QPair<qint64, QString>> nuovi;
        int esito = SQLITE_ROW;
        while ((esito = sqlite3_step(s)) == SQLITE_ROW) {
            const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
            if (stored.trimmed().isEmpty() || percorsoServizio(stored))
                continue;
            const QString qui = sottoLaCartella(stored, radice);
            // A path that already names the found file is not rewritten: /new/studio/zelnor.db
            // under /new leads back to itself.
            if (!qui.isEmpty() && qui != QDir::cleanPath(QDir::fromNativeSeparators(stored.trimmed())))
                nuovi.append({sqlite3_column_int64(s, 0), QDir::toNativeSeparators(qui)});
        }
        sqlite3_finalize(s);
        if (esito != SQLITE_DONE) {
            errore = file + QStringLiteral(": ") + c.errore();
            return false;
        }
        const QByteArray scrivi = QByteArray("UPDATE datigen SET ") + campo + " = ? WHERE id = ?";
        for (const auto &[id, percorso] : nuovi) {
            if (sqlite3_prepare_v2(c.db, scrivi.constData(), -1, &s, nullptr) != SQLITE_OK) {
                errore = file + QStringLiteral(": ") + c.errore();
                return false;
            }
            const QByteArray testo = percorso.toUtf8();
            sqlite3_bind_text(s, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, id);
            esito = sqlite3_step(s);
            sqlite3_finalize(s);
            if (esito != SQLITE_DONE) {
                errore = file + QStringLiteral(": ") + c.errore();
                return false;
            }
        }
    }
    // Closing the connection without the commit rolls every change back.
    if (sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        errore = file + QStringLiteral(": ") + c.errore();
        return false;
    }
    return true;
}

// The first row of a query on `db`, the values as text; false when the query failed. An empty
// list is no row.
bool primaRiga(sqlite3 *db, const char *sql, const QList<QVariant> &valori, QStringList &riga, int &esitoPrepara)
{
    riga.clear();
    sqlite3_stmt *s = nullptr;
    // Handed out separately so that a caller can tell a file that is not a database from other
    // failures.
    esitoPrepara = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (esitoPrepara != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    for (int i = 0; i < valori.size(); ++i)
        sqlite3_bind_int64(s, i + 1, valori.at(i).toLongLong());
    const int passo = sqlite3_step(s);
    if (passo == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            riga << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)));
    sqlite3_finalize(s);
    return passo == SQLITE_ROW || passo == SQLITE_DONE;
}

bool apriInLettura(const QString &file, Connessione &c)
{
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(c.db, 5000);
    return true;
}

// The party's name in a family's archive, composed as the company composes it when it opens.
bool nomeNellaFamiglia(const QString &famiglia, int idAnag, QString &nome)
{
    Connessione c;
    QStringList riga;
    int preparata = SQLITE_OK;
    if (!apriInLettura(famiglia, c)
        || !primaRiga(c.db, "SELECT id_tipo, titolo, nome, denom FROM anag WHERE id_anag = ?", {idAnag}, riga, preparata))
        return false;
    if (riga.isEmpty())
        nome.clear();
    else if (riga.at(0).toInt() <= 2)
        nome = riga.at(1).trimmed() + QLatin1Char(' ') + riga.at(2).trimmed() + QLatin1Char(' ') + riga.at(3).trimmed();
    else
        nome = riga.at(3).trimmed() + riga.at(2).trimmed();
    // Collapses the blanks left by empty parts: titolo "Dott.", an empty nome and denom "Blu"
    // become "Dott. Blu". A party that was not found keeps an empty name.
    nome = nome.simplified();
    return true;
}

} // namespace

// The link counts before the name: party 7 against party 8 differs whatever the names, while party
// 7 with a name against party 7 without one is the same firm. stato takes no part in the
// comparison.
bool IdentitaAzienda::stessa(const IdentitaAzienda &altra) const
{
    if (collegata != altra.collegata || (collegata && id_tavrin != altra.id_tavrin))
        return false;
    if (collegata && (nome.isEmpty() || altra.nome.isEmpty()))
        return true;
    return nome.compare(altra.nome, Qt::CaseInsensitive) == 0;
}

QString IdentitaAzienda::descrizione() const
{
    if (!nome.isEmpty())
        return nome;
    return collegata ? QStringLiteral("(anagrafica n. %1 dell'archivio di famiglia)").arg(id_tavrin)
                     : QStringLiteral("(senza denominazione)");
}

// stato follows the progress: Nessuna while no file is found, Illeggibile from before the opening
// so that an early return reports the failure, and Letta once the end is reached.
IdentitaAzienda leggiIdentitaAzienda(const QString &file, const QDir &famiglie)
{
    IdentitaAzienda esito;
    if (!QFileInfo(file).isFile())
        return esito;
    esito.stato = IdentitaAzienda::Illeggibile;
    Connessione c;
    if (!apriInLettura(file, c))
        return esito;
    QStringList riga;
    int preparata = SQLITE_OK;
    const bool letta = primaRiga(
        c.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'datigen'", {}, riga,
        preparata);
    if (preparata == SQLITE_NOTADB || (letta && riga.value(0).toInt() == 0)) {
        esito.stato = IdentitaAzienda::Nessuna;
        return esito;
    }
    if (!letta)
        return esito;
    const QByteArray leggiDatigen = "SELECT qualecont, id_tavrin, " + campoPercorsoFamiglia().toLatin1() + " FROM datigen";
    if (!primaRiga(c.db, leggiDatigen.constData(), {}, riga, preparata))
        return esito;
    // A datigen table without rows counts as not linked, and the test also keeps at(0) off an
    // empty list.
    esito.collegata = !riga.isEmpty() && datiDaFamiglia(riga.at(0).toInt());
    if (esito.collegata) {
        esito.id_tavrin = riga.at(1).toInt();
        const QString percorso = riga.at(2).trimmed();
        if (!percorsoServizio(percorso)) {
            QString famiglia = sottoLaCartella(percorso, famiglie);
            if (famiglia.isEmpty())
                famiglia = QDir::fromNativeSeparators(percorso);
            // A missing or unreadable family file leaves stato at Illeggibile, although collegata
            // and id_tavrin are already filled.
            if (!QFileInfo(famiglia).isFile() || !nomeNellaFamiglia(famiglia, esito.id_tavrin, esito.nome))
                return esito;
        }
    } else {
        // The lowest id_piva from 1 up supplies the name; without such a row value(0) gives an
        // empty name and the reading still succeeds.
        if (!primaRiga(c.db, "SELECT denom FROM pivadati WHERE id_piva >= 1 ORDER BY id_piva LIMIT 1", {}, riga,
                       preparata))
            return esito;
        esito.nome = riga.value(0).simplified();
    }
    esito.stato = IdentitaAzienda::Letta;
    return esito;
}

// Files are committed one by one: when one fails the walk stops, and those already repaired keep
// their new paths. A folder without company databases is a success.
bool ripuntaPercorsiRipristinati(const QString &cartella, QString &errore)
{
    const QDir radice(cartella);
    QDirIterator it(radice.absolutePath(), {FILE_AZIENDA}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!ripunta(it.next(), radice, errore))
            return false;
    return true;
}

} // namespace tavrin
