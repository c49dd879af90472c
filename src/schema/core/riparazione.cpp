#include "schema/core/riparazione.h"
#include "frame/core/files.h"
#include "frame/core/defschema.h"
#include "schema/core/schema.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavrin {

namespace {

QString virgolette(const QString &nome) { return QLatin1Char('"') + QString(nome).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"'); }

// One SQLite file opened with the C interface, closed on every way out.
class File {
public:
    ~File()
    {
        for (sqlite3_stmt *s : istruzioni_)
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    bool apri(const QString &percorso, int modo)
    {
        if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db_, modo, nullptr) == SQLITE_OK)
            return true;
        errore_ = messaggio();
        return false;
    }
    QString messaggio() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory"); }
    const QString &errore() const { return errore_; }
    sqlite3 *db() const { return db_; }
    // A statement finalised with the file.
    sqlite3_stmt *prepara(const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            errore_ = messaggio();
            sqlite3_finalize(s);
            return nullptr;
        }
        istruzioni_.append(s);
        return s;
    }
    bool esegui(const QString &sql)
    {
        char *testo = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &testo) == SQLITE_OK)
            return true;
        errore_ = testo ? QString::fromUtf8(testo) : messaggio();
        sqlite3_free(testo);
        return false;
    }
    // The first column of every row; false with the error when a step fails.
    bool colonna(const QString &sql, QStringList &valori, const QString &parametro = QString())
    {
        sqlite3_stmt *s = prepara(sql);
        if (!s)
            return false;
        if (!parametro.isNull())
            sqlite3_bind_text(s, 1, parametro.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        int passo;
        while ((passo = sqlite3_step(s)) == SQLITE_ROW)
            valori << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        if (passo != SQLITE_DONE) {
            errore_ = messaggio();
            return false;
        }
        return true;
    }
    bool chiudi()
    {
        for (sqlite3_stmt *s : istruzioni_)
            sqlite3_finalize(s);
        istruzioni_.clear();
        const bool ok = sqlite3_close(db_) == SQLITE_OK;
        if (!ok)
            errore_ = messaggio();
        else
            db_ = nullptr;
        return ok;
    }

private:
    sqlite3 *db_ = nullptr;
    QList<sqlite3_stmt *> istruzioni_;
    QString errore_;
};

// One stored definition: the name of what it creates and its text.
struct DefinizioneSql {
    QString nome;
    QString sql;
};

// The definition and the indexes of a table as the damaged file records them.
struct Catalogo {
    QHash<QString, QString> tabelle;  // name in lower case → CREATE TABLE text
    QHash<QString, QList<DefinizioneSql>> indici;  // table in lower case → its CREATE INDEX texts
    QStringList ordine;  // the tables' names as the file writes them, in catalogue order
};

// What a definition being prepared does, as SQLite's authorizer reports it.
struct Autorizzazioni {
    int create = 0;  // objects created
    int tipo = 0;  // SQLITE_CREATE_TABLE or SQLITE_CREATE_INDEX of the last one
    QString nome;  // its name
    QString tabella;  // the table of an index
    bool rifiutata = false;  // an action of any other kind
};

int autorizza(void *dati, int azione, const char *a, const char *b, const char *, const char *)
{
    auto *aut = static_cast<Autorizzazioni *>(dati);
    auto testo = [](const char *t) { return t ? QString::fromUtf8(t) : QString(); };
    switch (azione) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
        ++aut->create;
        aut->tipo = azione;
        aut->nome = testo(a);
        aut->tabella = testo(b);
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // Creating writes the catalogue of the database; no other table may be written.
        if (testo(a).compare(QLatin1String("sqlite_master"), Qt::CaseInsensitive) == 0
            || testo(a).compare(QLatin1String("sqlite_schema"), Qt::CaseInsensitive) == 0)
            return SQLITE_OK;
        break;
    case SQLITE_REINDEX:  // a new index is filled
        if (aut->tipo == SQLITE_CREATE_INDEX && testo(a).compare(aut->nome, Qt::CaseInsensitive) == 0)
            return SQLITE_OK;
        break;
    case SQLITE_READ:
    case SQLITE_FUNCTION:  // the expressions of defaults and checks
        return SQLITE_OK;
    default:
        break;
    }
    aut->rifiutata = true;
    return SQLITE_DENY;
}

// Runs one definition that the file holds for a table or an index that our schema does not
// know. It must be exactly one CREATE TABLE (or CREATE INDEX on `tabella`) statement creating
// the object `nome` and nothing else: a second statement appended, a trigger, a view or any
// other text is refused, and nothing of it runs.
bool creaDaDefinizione(sqlite3 *db, const DefinizioneSql &d, bool indice, const QString &tabella, QString &errore)
{
    const QString rifiutata = QStringLiteral("Definizione non ammessa per %1 %2: %3")
                                  .arg(indice ? QStringLiteral("l'indice") : QStringLiteral("la tabella"), d.nome, d.sql);
    const QByteArray testo = d.sql.toUtf8();
    Autorizzazioni aut;
    sqlite3_set_authorizer(db, autorizza, &aut);
    sqlite3_stmt *s = nullptr;
    const char *resto = nullptr;
    const int preparata = sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &s, &resto);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    const bool soloSpazi = resto && QByteArray(resto).trimmed().isEmpty();
    const int atteso = indice ? SQLITE_CREATE_INDEX : SQLITE_CREATE_TABLE;
    if (preparata != SQLITE_OK || !s || !soloSpazi || aut.rifiutata || aut.create != 1 || aut.tipo != atteso
        || aut.nome.compare(d.nome, Qt::CaseInsensitive) != 0
        || (indice && aut.tabella.compare(tabella, Qt::CaseInsensitive) != 0)) {
        sqlite3_finalize(s);
        errore = rifiutata;
        return false;
    }
    const int passo = sqlite3_step(s);
    sqlite3_finalize(s);
    if (passo != SQLITE_DONE) {
        errore = QStringLiteral("%1 %2: %3").arg(indice ? QStringLiteral("Indice") : QStringLiteral("Tabella"), d.nome,
                                                   QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    return true;
}

bool leggiCatalogo(File &f, Catalogo &c)
{
    sqlite3_stmt *s = f.prepara(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                               "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                               "ORDER BY rowid"));
    if (!s)
        return false;
    int passo;
    while ((passo = sqlite3_step(s)) == SQLITE_ROW) {
        auto testo = [s](int i) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i))); };
        const QString tipo = testo(0);
        if (tipo == QLatin1String("table")) {
            c.ordine << testo(1);
            c.tabelle.insert(testo(1).toLower(), testo(3));
        } else if (tipo == QLatin1String("index")) {
            c.indici[testo(2).toLower()] << DefinizioneSql{testo(1), testo(3)};
        }
    }
    return passo == SQLITE_DONE;
}

// Opens the file read-only and reads its catalogue; false with the engine's message.
bool apriCatalogo(File &f, Catalogo &c, const QString &file, QString &errore)
{
    if (!f.apri(file, SQLITE_OPEN_READONLY)) {
        errore = f.errore();
        return false;
    }
    if (!leggiCatalogo(f, c)) {
        errore = f.messaggio();
        return false;
    }
    return true;
}

QStringList colonneDi(File &f, const QString &tabella)
{
    QStringList nomi;
    f.colonna(QStringLiteral("SELECT name FROM pragma_table_info(?)"), nomi, tabella);
    return nomi;
}

// Copies the readable rows of one table. Rows are read in rowid order; where a damaged page
// stops the reading, the rows after it are looked for by seeking ever further rowids, so that
// only the rows of the damaged part are lost.
bool copiaTabella(File &vecchio, File &nuovo, const QString &tabella, const QStringList &colonne, TabellaRiparata &esito,
                  QString &errore)
{
    QStringList nomi;
    QStringList segnaposto;
    for (const QString &c : colonne) {
        nomi << virgolette(c);
        segnaposto << QStringLiteral("?");
    }
    const QString elenco = nomi.join(QStringLiteral(", "));
    sqlite3_stmt *leggi = vecchio.prepara(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                                              .arg(elenco, virgolette(tabella)));
    sqlite3_stmt *cerca = vecchio.prepara(
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(virgolette(tabella)));
    sqlite3_stmt *scrivi = nuovo.prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(virgolette(tabella), elenco, segnaposto.join(QStringLiteral(", "))));
    if (!scrivi) {
        errore = nuovo.errore();
        return false;
    }
    auto copiaRiga = [&](sqlite3_stmt *da, int primo) {
        sqlite3_reset(scrivi);
        for (int i = 0; i < colonne.size(); ++i)
            sqlite3_bind_value(scrivi, i + 1, sqlite3_column_value(da, i + primo));
        const int r = sqlite3_step(scrivi);
        if (r == SQLITE_DONE)
            ++esito.copiate;
        else if ((r & 0xff) == SQLITE_CONSTRAINT)
            ++esito.scartate;
        else
            return false;
        return true;
    };
    if (!leggi || !cerca) {
        // A table without rowids is read in one pass, as far as it can be read.
        sqlite3_stmt *tutte = vecchio.prepara(QStringLiteral("SELECT %1 FROM %2").arg(elenco, virgolette(tabella)));
        int passo = SQLITE_ERROR;
        while (tutte && (passo = sqlite3_step(tutte)) == SQLITE_ROW) {
            if (!copiaRiga(tutte, 0))
                return (errore = nuovo.messaggio(), false);
        }
        esito.interrotta = passo != SQLITE_DONE;
        return true;
    }
    // True when a seek past `dopo` reads the table without an error.
    auto leggibile = [&](sqlite3_int64 dopo) {
        sqlite3_reset(cerca);
        sqlite3_bind_int64(cerca, 1, dopo);
        const int r = sqlite3_step(cerca);
        return r == SQLITE_ROW || r == SQLITE_DONE;
    };
    sqlite3_int64 ultimo = std::numeric_limits<sqlite3_int64>::min();
    for (;;) {
        sqlite3_reset(leggi);
        sqlite3_bind_int64(leggi, 1, ultimo);
        int passo;
        while ((passo = sqlite3_step(leggi)) == SQLITE_ROW) {
            ultimo = sqlite3_column_int64(leggi, 0);
            if (!copiaRiga(leggi, 1))
                return (errore = nuovo.messaggio(), false);
        }
        if (passo == SQLITE_DONE)
            return true;
        // A damaged part: the first rowid past it that can be sought is searched for, doubling
        // the distance, then halving it back.
        esito.interrotta = true;
        sqlite3_int64 passoAvanti = 1;
        const sqlite3_int64 massimo = std::numeric_limits<sqlite3_int64>::max();
        while (!leggibile(ultimo + passoAvanti)) {
            if (passoAvanti > (massimo - ultimo) / 2)
                return true;  // nothing readable after the damaged part
            passoAvanti *= 2;
        }
        sqlite3_int64 basso = passoAvanti / 2;  // not readable (or 0: the row that failed)
        sqlite3_int64 alto = passoAvanti;  // readable
        while (alto - basso > 1) {
            const sqlite3_int64 medio = basso + (alto - basso) / 2;
            if (leggibile(ultimo + medio))
                alto = medio;
            else
                basso = medio;
        }
        ultimo += alto;
    }
}

bool sulDisco(const QString &file)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(file);
    return true;
#endif
}

std::filesystem::path nativo(const QString &file) { return std::filesystem::path(QFile::encodeName(file).toStdString()); }

} // namespace

bool Riparazione::tabelle(const QString &file, QStringList &nomi, QString &errore)
{
    File f;
    Catalogo c;
    if (!apriCatalogo(f, c, file, errore))
        return false;
    nomi = c.ordine;
    return true;
}

QStringList Riparazione::controlla(const QString &file, const QString &tabella)
{
    File f;
    if (!QFileInfo(file).isFile())
        return {QStringLiteral("File non trovato: ") + file};
    if (!f.apri(file, SQLITE_OPEN_READONLY))
        return {f.errore()};
    QStringList righe;
    const bool ok = tabella.isEmpty()
                        ? f.colonna(QStringLiteral("SELECT * FROM pragma_integrity_check(1000)"), righe)
                        : f.colonna(QStringLiteral("SELECT * FROM pragma_integrity_check(?)"), righe, tabella);
    if (!ok)
        righe << f.errore();
    righe.removeAll(QStringLiteral("ok"));
    return righe;
}

bool Riparazione::ripara(const QString &file, RisultatoRiparazione &risultato)
{
    risultato = RisultatoRiparazione();
    const QFileInfo info(file);
    if (!info.isFile()) {
        risultato.errore = QStringLiteral("File non trovato: ") + file;
        return false;
    }
    File vecchio;
    if (!vecchio.apri(file, SQLITE_OPEN_READONLY)) {
        risultato.errore = vecchio.errore();
        return false;
    }
    // Without its catalogue nothing of the file can be read: it is left as it is.
    Catalogo catalogo;
    if (!leggiCatalogo(vecchio, catalogo)) {
        risultato.errore = QStringLiteral("Il catalogo dell'archivio è illeggibile: ") + vecchio.messaggio();
        return false;
    }

    // The tables of the new database: the schema's, from our own definitions; then those of the
    // file that the schema does not know, each from its one stored definition. Triggers, views
    // and anything else the file's catalogue holds are not made again.
    registraSchema();
    QStringList ddl;  // the tables, in order
    QSet<QString> note;
    for (const DefTabella &t : tabelleAzienda()) {
        ddl.append(t.nome);
        note.insert(t.nome.toLower());
    }
    for (const QString &nome : catalogo.ordine)
        if (!note.contains(nome.toLower()))
            ddl.append(nome);

    const QString stampo = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString provvisorio = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".riparazione");
    QFile::remove(provvisorio);
    QFile::remove(provvisorio + QStringLiteral("-journal"));
    auto fallisci = [&](const QString &motivo) {
        risultato.errore = motivo;
        QFile::remove(provvisorio);
        QFile::remove(provvisorio + QStringLiteral("-journal"));
        return false;
    };
    {
        File nuovo;
        if (!creaFilePrivato(provvisorio))
            return fallisci(QStringLiteral("Impossibile creare il file ") + provvisorio);
        if (!nuovo.apri(provvisorio, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return fallisci(nuovo.errore());
        if (!nuovo.esegui(QStringLiteral("PRAGMA synchronous = FULL; BEGIN IMMEDIATE")))
            return fallisci(nuovo.errore());
        for (const DefTabella &t : tabelleAzienda()) {
            for (const QString &sql : ddlCompleto(t, Motore::SQLite, QString()))
                if (!nuovo.esegui(sql))
                    return fallisci(QStringLiteral("Tabella %1: %2").arg(t.nome, nuovo.errore()));
        }
        for (const QString &nome : ddl) {
            if (note.contains(nome.toLower()))
                continue;
            QString errore;
            if (!creaDaDefinizione(nuovo.db(), {nome, catalogo.tabelle.value(nome.toLower())}, false, nome, errore))
                return fallisci(errore);
            for (const DefinizioneSql &indice : catalogo.indici.value(nome.toLower()))
                if (!creaDaDefinizione(nuovo.db(), indice, true, nome, errore))
                    return fallisci(errore);
        }
        for (const QString &nome : ddl) {
            const QStringList vecchie = colonneDi(vecchio, nome);
            if (vecchie.isEmpty() && !catalogo.tabelle.contains(nome.toLower()))
                continue;  // a table of the schema that the file does not hold
            TabellaRiparata esito;
            esito.nome = nome;
            QStringList comuni;
            const QStringList nuove = colonneDi(nuovo, nome);
            for (const QString &c : vecchie)
                if (nuove.contains(c, Qt::CaseInsensitive))
                    comuni << c;
            QString errore;
            if (comuni.isEmpty())
                esito.interrotta = true;
            else if (!copiaTabella(vecchio, nuovo, nome, comuni, esito, errore))
                return fallisci(QStringLiteral("Tabella %1: %2").arg(nome, errore));
            risultato.tabelle.append(esito);
        }
        if (!nuovo.esegui(QStringLiteral("COMMIT")))
            return fallisci(nuovo.errore());

        // The check of the new database: sound, and holding every row that was written.
        QStringList integrita;
        if (!nuovo.colonna(QStringLiteral("SELECT * FROM pragma_integrity_check"), integrita))
            return fallisci(nuovo.errore());
        if (integrita != QStringList{QStringLiteral("ok")})
            return fallisci(QStringLiteral("Il nuovo archivio non è integro: ") + integrita.join(QLatin1Char('\n')));
        for (const TabellaRiparata &t : risultato.tabelle) {
            QStringList conta;
            if (!nuovo.colonna(QStringLiteral("SELECT count(*) FROM %1").arg(virgolette(t.nome)), conta) ||
                conta.value(0).toLongLong() != t.copiate)
                return fallisci(QStringLiteral("Il nuovo archivio non contiene tutte le righe della tabella ") + t.nome);
        }
        if (!nuovo.chiudi())
            return fallisci(nuovo.errore());
    }
    vecchio.chiudi();
    if (!sulDisco(provvisorio))
        return fallisci(QStringLiteral("Impossibile scrivere il nuovo archivio su disco"));

    // The damaged file stays beside the new one: a second name for it, then the new file
    // renamed over the old name, so that the name always leads to a whole database.
    const QString conservato = file + QStringLiteral(".danneggiato-") + stampo;
    std::error_code ec;
    std::filesystem::create_hard_link(nativo(file), nativo(conservato), ec);
    if (ec && !QFile::copy(file, conservato))
        return fallisci(QStringLiteral("Impossibile conservare l'archivio danneggiato in ") + conservato);
    const QString giornale = file + QStringLiteral("-journal");
    if (QFileInfo::exists(giornale) && !QFile::rename(giornale, conservato + QStringLiteral("-journal")))
        return fallisci(QStringLiteral("Impossibile spostare il giornale ") + giornale);
    std::filesystem::rename(nativo(provvisorio), nativo(file), ec);
    if (ec)
        return fallisci(QStringLiteral("Impossibile sostituire l'archivio: ") + QString::fromStdString(ec.message()));
    risultato.fileConservato = conservato;
    return true;
}

QString Riparazione::nomeDefinizione(const QString &nome)
{
    const QFileInfo info(nome);
    return info.completeBaseName().isEmpty() ? nome + QStringLiteral(".def") : info.completeBaseName() + QStringLiteral(".def");
}

bool Riparazione::definizioni(const QString &file, QList<Definizione> &elenco, QString &errore)
{
    elenco.clear();
    File f;
    Catalogo c;
    if (!apriCatalogo(f, c, file, errore))
        return false;
    for (const QString &nome : c.ordine) {
        QString testo = QStringLiteral("-- Tabella ") + nome + QStringLiteral("\n") + c.tabelle.value(nome.toLower()) +
                        QStringLiteral(";\n");
        for (const DefinizioneSql &indice : c.indici.value(nome.toLower()))
            testo += indice.sql + QStringLiteral(";\n");
        sqlite3_stmt *s = f.prepara(QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk "
                                                   "FROM pragma_table_info(?) ORDER BY cid"));
        if (!s)
            return (errore = f.errore(), false);
        sqlite3_bind_text(s, 1, nome.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        testo += QStringLiteral("-- Colonne: posizione, nome, tipo, obbligatoria, predefinito\n");
        int passo;
        while ((passo = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList campi;
            for (int i = 0; i < 5; ++i)
                campi << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
            testo += QStringLiteral("-- ") + campi.join(QStringLiteral("\t")) + QLatin1Char('\n');
        }
        if (passo != SQLITE_DONE)
            return (errore = f.messaggio(), false);
        elenco.append({nomeDefinizione(nome), testo});
    }
    QString catalogo = QStringLiteral("-- Archivio ") + QFileInfo(file).fileName() + QStringLiteral("\n");
    for (const QString &nome : c.ordine)
        catalogo += nome + QLatin1Char('\n');
    elenco.append({nomeDefinizione(QFileInfo(file).fileName()), catalogo});
    return true;
}

} // namespace tavrin
