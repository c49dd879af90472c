// What the link does on SQLite only: the file attached, its text functions, the kinds of result
// columns, the version of the data and the check of the tables' headers.
#include "frame/core/database_link_interno.h"

#include "frame/core/defschema.h"
#include "frame/core/marcamanutenzione.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

#include <sqlite3.h>

namespace tavrin {

using namespace interno_link;

namespace interno_link {

sqlite3 *handleSQLite(const QSqlDatabase &db) { return puntatoreDa<sqlite3>(db.driver()->handle(), "sqlite3*"); }

} // namespace interno_link

namespace {

// upper() and lower() that fold every letter, not only ASCII ones.
void cambiaLettere(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *testo = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int byte = sqlite3_value_bytes16(argv[0]);
    const QString s = QString::fromUtf16(testo, byte / 2);
    const QString r = sqlite3_user_data(ctx) ? s.toUpper() : s.toLower();
    sqlite3_result_text16(ctx, r.utf16(), int(r.size() * 2), SQLITE_TRANSIENT);
}

void registraFunzioniTesto(sqlite3 *h)
{
    static int maiuscolo = 1;
    const int flag = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "upper", 1, flag, &maiuscolo, cambiaLettere, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flag, nullptr, cambiaLettere, nullptr, nullptr, nullptr);
}
QString identificatore(const QString &nome) { return QLatin1Char('"') + QString(nome).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"'); }
} // namespace

std::optional<quint64> database_link::versioneDati() const
{
    if (!aperto() || clientserver_)
        return std::nullopt;
    sqlite3 *h = handleSQLite(connessioneSql());
    unsigned int versione = 0;
    if (!h || sqlite3_file_control(h, schema().toUtf8().constData(), SQLITE_FCNTL_DATA_VERSION, &versione) != SQLITE_OK)
        return std::nullopt;
    return (quint64(numeroConnessione_) << 32) | versione;
}
bool database_link::apriSQLite(const QString &percorso, bool esclusivo)
{
    const QFileInfo fi(percorso);
    if (!fi.exists() || !fi.isFile()) {
        registraErrore({ERR_FILEMANCANTE, QStringLiteral("File non trovato"), percorso, true, {}, {},
                        QStringLiteral("connettidatabase"), percorso});
        return false;
    }
    if (!fi.isReadable() || !fi.isWritable()) {
        registraErrore({ERR_ACCESSONEGATO, QStringLiteral("Accesso al file negato"), percorso, true, {}, {},
                        QStringLiteral("connettidatabase"), percorso});
        return false;
    }
    // A maintenance operation of another workstation holds the archive: it is busy until the
    // operation ends.
    while (manutenzioneAltrui(percorso)) {
        if (FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1) != QLatin1String("S")) {
            registraErrore({ERR_FILEINUSO, QStringLiteral("Archivio in manutenzione"), percorso, true, {}, {},
                            QStringLiteral("connettidatabase"), percorso});
            return false;
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConnessione_);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attesaOccupatoMs));
        if (!db.open()) {
            registraErrore(mappaErrore(db.lastError(), percorso));
            return false;
        }
        sqlite3 *h = handleSQLite(db);
        if (h) {
            sqlite3_extended_result_codes(h, 1);
            registraFunzioniTesto(h);
        }
    }
    const QString s = schema();
    const QString operazione = QStringLiteral("connettidatabase");
    const bool attaccato = eseguiPasso(
        operazione,
        [&](QSqlError &e) {
            QSqlQuery q(connessioneSql());
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + s);
            q.addBindValue(percorso);
            if (q.exec())
                return true;
            e = q.lastError();
            return false;
        },
        percorso);
    if (!attaccato)
        return false;
    QStringList impostazioni = {
        QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(s),
        QStringLiteral("PRAGMA %1.synchronous=FULL").arg(s),
        QStringLiteral("PRAGMA case_sensitive_like=ON"),
    };
    if (esclusivo)
        impostazioni << QStringLiteral("PRAGMA %1.locking_mode=EXCLUSIVE").arg(s);
    for (const QString &p : impostazioni)
        if (!eseguiPasso(operazione, [&](QSqlError &e) { return sql(p, e); }, percorso))
            return false;
    if (esclusivo) {
        // The exclusive lock is taken now, so that a file in use is found at the open: another
        // program holding it means the access is denied.
        QSqlError e;
        if (!sql(QStringLiteral("BEGIN EXCLUSIVE"), e) || !sql(QStringLiteral("COMMIT"), e)) {
            ErroreMotore m = mappaErrore(e, percorso);
            if (erroreOccupato(m.numero))
                m.numero = ERR_ACCESSONEGATO;
            registraErrore(m);
            return false;
        }
    }
    return true;
}
// The kind of an SQLite result column: the schema's description of the table column it reads,
// else its declared type, else the kind of the value of the first row.
TipoColonna database_link::tipoSQLite(sqlite3_stmt *stmt, int i, int tipoMeta, bool *dalValore) const
{
    if (dalValore)
        *dalValore = false;
    if (!stmt)
        return tipoDaMeta(tipoMeta);
    const char *tabella = sqlite3_column_table_name(stmt, i);
    const char *origine = sqlite3_column_origin_name(stmt, i);
    if (tabella && origine && tipiDescritti()) {
        const char *db = sqlite3_column_database_name(stmt, i);
        const std::optional<TipoColonna> t = tipiDescritti()(db ? QString::fromUtf8(db) : schema(),
                                                             QString::fromUtf8(tabella), QString::fromUtf8(origine));
        if (t)
            return *t;
    }
    const char *dichiarato = sqlite3_column_decltype(stmt, i);
    if (dichiarato)
        return tipoDaDichiarato(QString::fromUtf8(dichiarato));
    if (dalValore)
        *dalValore = true;
    return tipoDaMeta(tipoMeta);
}

bool database_link::colonneNote(QSqlQuery &q, sqlite3_stmt *stmt, const ColonneNote *note,
                                QList<ColonnaRisultato> &colonne, std::vector<char> &daiValori) const
{
    if (!note || !stmt || note->colonne.isEmpty() || note->versioneSchema != RegistroSchema::istanza().versione() ||
        note->versioneTipi != versioneTipi() || sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != note->preparazioni ||
        sqlite3_column_count(stmt) != int(note->tipiMeta.size()))
        return false;
    if (!note->tuttiDichiarati) {
        // A kind taken from the values follows what the driver made of the first row.
        const QSqlRecord rec = q.record();
        for (int i = 0; i < int(note->tipiMeta.size()); ++i)
            if (note->daiValori[size_t(i)] && rec.field(i).metaType().id() != note->tipiMeta[size_t(i)])
                return false;
    }
    colonne = note->colonne;
    daiValori = note->daiValori;
    return true;
}

void database_link::annotaColonne(QSqlQuery &q, sqlite3_stmt *stmt, ColonneNote *note,
                                  const QList<ColonnaRisultato> &colonne, const std::vector<char> &daiValori) const
{
    if (!note || !stmt || colonne.isEmpty() || sqlite3_column_count(stmt) != int(colonne.size()))
        return;
    const QSqlRecord rec = q.record();
    note->tipiMeta.clear();
    note->tuttiDichiarati = true;
    for (int i = 0; i < int(colonne.size()); ++i) {
        note->tipiMeta.push_back(rec.field(i).metaType().id());
        note->tuttiDichiarati = note->tuttiDichiarati && !daiValori[size_t(i)];
    }
    note->colonne = colonne;
    note->daiValori = daiValori;
    note->preparazioni = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    note->versioneSchema = RegistroSchema::istanza().versione();
    note->versioneTipi = versioneTipi();
}
// ---- integrity check

// The check of the tables' headers, read at every login: the schema, and for each table its
// definition and its first row, found from its root page down. What it reads does not grow with
// the rows; the full reading of every page (PRAGMA integrity_check) belongs to the maintenance.
bool database_link::testdbfs()
{
    if (!aperto() || clientserver_)
        return true;
    WaitStart(QStringLiteral("Controllo integrità Archivi..."));
    const QString s = schema();
    auto segnala = [](const QString &tabella, const QStringList &difetti) {
        FaMyAlert(QStringLiteral("Trovato header corrotto nella tabella <") + tabella + QStringLiteral(">.\n") +
                      difetti.join(QLatin1Char('\n')) +
                      QStringLiteral("\n\nAttivare il controllo di validità degli archivi e poi la compattazione "
                                     "e ricostruzione indici."),
                  0, QStringLiteral("S"), true);
    };
    // Runs the query and reads its rows (up to the first when `righe` is 1), each kept by
    // `riga`; the engine's fault, empty when it read.
    auto leggi = [&](const QString &istruzione, int righe, const std::function<void(const QSqlQuery &)> &riga) {
        QSqlQuery q(connessioneSql());
        q.setForwardOnly(true);
        if (q.exec(istruzione))
            for (int n = 0; (righe == 0 || n < righe) && q.next(); ++n)
                riga(q);
        return q.lastError().isValid() ? q.lastError().databaseText() : QString();
    };
    bool integro = true;
    QStringList tabelle;
    const QString schemaLetto =
        leggi(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY rowid").arg(s), 0,
              [&](const QSqlQuery &q) { tabelle << q.value(0).toString(); });
    if (!schemaLetto.isEmpty()) {
        segnala(s, {schemaLetto});
        integro = false;
    }
    for (const QString &t : tabelle) {
        const QString difetto =
            leggi(QStringLiteral("SELECT * FROM %1.%2 LIMIT 1").arg(s, identificatore(t)), 1, [](const QSqlQuery &) {});
        if (!difetto.isEmpty()) {
            segnala(t, {difetto});
            integro = false;
        }
    }
    WaitEnd();
    return integro;
}
} // namespace tavrin
