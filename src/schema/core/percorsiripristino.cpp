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
#include <sqlite3.h>

namespace tavrin {

namespace {

struct Connessione {
    sqlite3 *db = nullptr;
    ~Connessione() { sqlite3_close(db); }
    QString errore() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

// The file under `radice` that a stored path names by its longest tail; "" when none exists.
QString sottoLaCartella(const QString &percorso, const QDir &radice)
{
    const QStringList parti = QDir::fromNativeSeparators(percorso.trimmed()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int da = 0; da < parti.size(); ++da) {
        const QString candidato = radice.absoluteFilePath(parti.mid(da).join(QLatin1Char('/')));
        if (QFileInfo(candidato).isFile())
            return QDir::cleanPath(candidato);
    }
    return QString();
}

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
        QList<QPair<qint64, QString>> nuovi;
        int esito = SQLITE_ROW;
        while ((esito = sqlite3_step(s)) == SQLITE_ROW) {
            const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
            if (stored.trimmed().isEmpty() || percorsoServizio(stored))
                continue;
            const QString qui = sottoLaCartella(stored, radice);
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

} // namespace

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
