#include "schema/core/backup.h"
#include "frame/core/impostazioni.h"
#include "frame/core/marcamanutenzione.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/archiviozip.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QTemporaryDir>
#include <filesystem>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tavrin {

namespace {

const QByteArray intestazioneSQLite("SQLite format 3\0", 16);

// A file to be saved: where it lies, its entry name and, for a database, its consistent copy.
struct FileDaSalvare {
    QString percorso;
    QString nome;
    bool database = false;
    QString sorgente;  // the file libzip reads: the copy for a database, the file itself otherwise
    QDateTime modifica;
};

void avanzamentoZip(zip_t *, double frazione, void *stato)
{
    static_cast<AvanzamentoAttesa *>(stato)->mostra(frazione);
}

// True for the lock files a workstation keeps while it works (a lock of the program's instance,
// the maintenance mark beside a database): they belong to the running program, not to the books.
bool fileDiBlocco(const QString &nome)
{
    return nome.endsWith(QLatin1String(".lock")) || nome.endsWith(MarcaManutenzione::fileMarca(QString()));
}

// libpq's service and password files: the server's address and credentials of a user. Known
// by their standard names in any letter case (one file on a disk that ignores case), and by
// the files that PGPASSFILE and PGSERVICEFILE name, whatever they are called.
bool fileCredenziali(const QFileInfo &info)
{
    const QString nome = info.fileName();
    for (const char *c : {"pg_service.conf", ".pg_service.conf", ".pgpass", "pgpass.conf"})
        if (nome.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    const QString file = info.canonicalFilePath();
    for (const char *variabile : {"PGPASSFILE", "PGSERVICEFILE"}) {
        const QString indicato = qEnvironmentVariable(variabile);
        if (!indicato.isEmpty() && !file.isEmpty() && QFileInfo(indicato).canonicalFilePath() == file)
            return true;
    }
    return false;
}

// The mode an entry is stored with: a regular file its owner reads and writes (and runs, when
// the file is a program), nobody else, so that an unpacked archive keeps the books and the
// users' password hashes private.
zip_uint32_t modoVoce(const QString &percorso)
{
    const bool eseguibile = QFileInfo(percorso).permissions() & QFileDevice::ExeOwner;
    return 0100600 | (eseguibile ? 0100 : 0);
}

// Every regular file under the base folder, in name order. Symbolic links are not followed.
// The archive being replaced is left out, and so are the workstation's lock files and the
// journal and write-ahead files of the databases, whose content the consistent copy already
// holds.
bool elencaFile(const QDir &base, const QString &archivio, QList<FileDaSalvare> &files, ErroreArchivio &errore)
{
    const QString escluso = QFileInfo(archivio).canonicalFilePath();
    QStringList percorsi;
    QDirIterator it(
        base.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        if (!escluso.isEmpty() && info.canonicalFilePath() == escluso)
            continue;
        if (fileDiBlocco(info.fileName()) || fileCredenziali(info))
            continue;
        percorsi.append(percorso);
    }
    percorsi.sort();

    QSet<QString> compagni;
    QList<FileDaSalvare> trovati;
    for (const QString &percorso : percorsi) {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly))
            return impostaErroreArchivio(
                errore, ERRZIP_LETTURA, QStringLiteral("Impossibile leggere il file ") + percorso, f.errorString());
        FileDaSalvare file;
        file.percorso = percorso;
        file.nome = base.relativeFilePath(percorso);
        file.database = f.read(16) == intestazioneSQLite;
        file.sorgente = percorso;
        file.modifica = QFileInfo(percorso).lastModified();
        if (file.database) {
            for (const char *suffisso : {"-journal", "-wal", "-shm"})
                compagni.insert(percorso + QLatin1String(suffisso));
        }
        trovati.append(file);
    }
    for (const FileDaSalvare &file : trovati) {
        if (!compagni.contains(file.percorso))
            files.append(file);
    }
    return true;
}

// A connection closed on every way out.
struct Connessione {
    sqlite3 *db = nullptr;
    ~Connessione() { sqlite3_close(db); }
    QString errore() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

// A consistent copy of a database with SQLite's online backup: other connections, in this and
// other processes, may go on writing; the copy holds the database as one moment saw it.
bool copiaDatabase(const QString &sorgente, const QString &copia, QString &errore)
{
    Connessione origine;
    const QByteArray nomeOrigine = QFile::encodeName(sorgente);
    // Read-write when allowed, so a journal left by a failed writer is rolled back as any
    // reader would; read-only otherwise.
    if (sqlite3_open_v2(nomeOrigine.constData(), &origine.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(origine.db);
        origine.db = nullptr;
        if (sqlite3_open_v2(nomeOrigine.constData(), &origine.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            errore = origine.errore();
            return false;
        }
    }
    sqlite3_busy_timeout(origine.db, 10000);

    Connessione destinazione;
    if (sqlite3_open_v2(
            QFile::encodeName(copia).constData(), &destinazione.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        errore = destinazione.errore();
        return false;
    }
    sqlite3_backup *b = sqlite3_backup_init(destinazione.db, "main", origine.db, "main");
    if (!b) {
        errore = destinazione.errore();
        return false;
    }
    // All pages in one step, under one read transaction of the source: a step interrupted by a
    // writer would start over. A busy source is waited for (the busy timeout) and retried.
    int passo = SQLITE_OK;
    for (int tentativi = 0; tentativi < 6; ++tentativi) {
        passo = sqlite3_backup_step(b, -1);
        if (passo != SQLITE_BUSY && passo != SQLITE_LOCKED && passo != SQLITE_OK)
            break;
        if (passo != SQLITE_OK)
            sqlite3_sleep(100);
    }
    const int fine = sqlite3_backup_finish(b);
    if (passo != SQLITE_DONE || fine != SQLITE_OK) {
        // The finish hands the step's error to the destination connection.
        errore = destinazione.errore();
        return false;
    }
    if (sqlite3_close(destinazione.db) != SQLITE_OK) {
        errore = destinazione.errore();
        return false;
    }
    destinazione.db = nullptr;
    return true;
}

// Reads the archive just written back whole: every entry in place, of its length and checksum.
bool verificaArchivio(const QString &file, const QList<FileDaSalvare> &files, ErroreArchivio &errore)
{
    ArchivioZip zip;
    if (!zip.apri(file, ZIP_RDONLY | ZIP_CHECKCONS))
        return impostaErroreArchivio(
            errore, ERRZIP_VERIFICA, QStringLiteral("Verifica dell'archivio non riuscita"), zip.testoErrore());
    if (zip_get_num_entries(zip.zip(), 0) != zip_int64_t(files.size()))
        return impostaErroreArchivio(
            errore, ERRZIP_VERIFICA, QStringLiteral("Verifica dell'archivio non riuscita: file mancanti"));
    zip_uint64_t totale = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(files.size()); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.zip(), i, 0, &st) != 0)
            return impostaErroreArchivio(
                errore, ERRZIP_VERIFICA, QStringLiteral("Verifica dell'archivio non riuscita"), zip.testoErrore());
        if (st.valid & ZIP_STAT_SIZE)
            totale += st.size;
    }
    AvanzamentoAttesa avanzamento {QStringLiteral("Verifica Backup in corso: ")};
    zip_uint64_t letti = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(files.size()); ++i) {
        const FileDaSalvare &atteso = files.at(qsizetype(i));
        const char *nome = zip_get_name(zip.zip(), i, ZIP_FL_ENC_RAW);
        if (!nome || QString::fromUtf8(nome) != atteso.nome)
            return impostaErroreArchivio(
                errore, ERRZIP_VERIFICA, QStringLiteral("Verifica dell'archivio non riuscita: file ") + atteso.nome);
        QString motivo;
        const bool ok = zip.leggiVoce(
            i,
            [&](const char *, qint64 n) {
                letti += zip_uint64_t(n);
                avanzamento.mostra(totale ? double(letti) / double(totale) : 1.0);
                return true;
            },
            motivo);
        if (!ok)
            return impostaErroreArchivio(errore, ERRZIP_VERIFICA,
                QStringLiteral("Verifica dell'archivio non riuscita: file ") + atteso.nome, motivo);
    }
    return true;
}

// Forces the file's content to the disk before it takes its final name.
bool sulDisco(const QString &file)
{
#ifdef Q_OS_UNIX
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

std::filesystem::path percorsoNativo(const QString &file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

}  // namespace

QString Backup::nomeArchivio(const QDate &giorno)
{
    return QStringLiteral("baktavrin(") + formatoData(giorno) + QStringLiteral(").zip");
}

bool Backup::scriviArchivio(const QString &pathbase, const QString &archivio, ErroreArchivio &errore)
{
    const QFileInfo infoArchivio(archivio);
    const QString cartella = infoArchivio.absolutePath();
    if (!QFileInfo(cartella).isDir())
        return impostaErroreArchivio(
            errore, ERRZIP_CARTELLA, QStringLiteral("La cartella di destinazione non esiste: ") + cartella);
    if (pathbase.isEmpty() || !QFileInfo(pathbase).isDir())
        return impostaErroreArchivio(
            errore, ERRZIP_ORIGINE, QStringLiteral("La cartella degli archivi non esiste: ") + pathbase);
    const QDir base(QFileInfo(pathbase).absoluteFilePath());

    QList<FileDaSalvare> files;
    if (!elencaFile(base, infoArchivio.absoluteFilePath(), files, errore))
        return false;
    if (files.isEmpty())
        return impostaErroreArchivio(
            errore, ERRZIP_ORIGINE, QStringLiteral("Nessun file da salvare in ") + base.absolutePath());

    // The copies and the archive are made in a work folder beside the archive's place, removed
    // on every way out; the archive leaves it only when complete.
    QTemporaryDir lavoro(cartella + QStringLiteral("/.baktavrin-XXXXXX"));
    if (!lavoro.isValid())
        return impostaErroreArchivio(errore, ERRZIP_LAVORO,
            QStringLiteral("Impossibile creare la cartella di lavoro in ") + cartella, lavoro.errorString());

    int copie = 0;
    for (FileDaSalvare &file : files) {
        if (!file.database)
            continue;
        file.sorgente = lavoro.filePath(QStringLiteral("copia%1.db").arg(++copie));
        QString motivo;
        if (!copiaDatabase(file.percorso, file.sorgente, motivo))
            return impostaErroreArchivio(
                errore, ERRZIP_DATABASE, QStringLiteral("Copia del database non riuscita: ") + file.percorso, motivo);
    }

    const QString temporaneo = lavoro.filePath(QStringLiteral("archivio.zip"));
    ArchivioZip zip;
    if (!zip.apri(temporaneo, ZIP_CREATE | ZIP_EXCL))
        return impostaErroreArchivio(errore, ERRZIP_SCRITTURA,
            QStringLiteral("Impossibile creare l'archivio in ") + cartella, zip.testoErrore());
    for (const FileDaSalvare &file : files) {
        zip_source_t *sorgente = zip_source_file(zip.zip(), QFile::encodeName(file.sorgente).constData(), 0, -1);
        if (!sorgente)
            return impostaErroreArchivio(errore, ERRZIP_LETTURA,
                QStringLiteral("Impossibile leggere il file ") + file.percorso, zip.testoErrore());
        const zip_int64_t indice = zip_file_add(zip.zip(), file.nome.toUtf8().constData(), sorgente, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(sorgente);
            return impostaErroreArchivio(errore, ERRZIP_SCRITTURA,
                QStringLiteral("Impossibile aggiungere all'archivio il file ") + file.nome, zip.testoErrore());
        }
        if (zip_set_file_compression(zip.zip(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) != 0
            || zip_file_set_external_attributes(
                   zip.zip(), zip_uint64_t(indice), 0, ZIP_OPSYS_UNIX, modoVoce(file.percorso) << 16) != 0
            || (file.database && file.modifica.isValid()
                && zip_file_set_mtime(zip.zip(), zip_uint64_t(indice), time_t(file.modifica.toSecsSinceEpoch()), 0)
                    != 0))
            return impostaErroreArchivio(errore, ERRZIP_SCRITTURA,
                QStringLiteral("Impossibile aggiungere all'archivio il file ") + file.nome, zip.testoErrore());
    }
    AvanzamentoAttesa avanzamento {QStringLiteral("Backup in corso: ")};
    if (zip_register_progress_callback_with_state(zip.zip(), 0.01, avanzamentoZip, nullptr, &avanzamento) != 0
        || !zip.chiudi())
        return impostaErroreArchivio(
            errore, ERRZIP_SCRITTURA, QStringLiteral("Scrittura dell'archivio non riuscita"), zip.testoErrore());

    if (!verificaArchivio(temporaneo, files, errore))
        return false;
    // The archive holds the books: readable by its owner only, as the company's files are.
    if (!QFile::setPermissions(temporaneo, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return impostaErroreArchivio(
            errore, ERRZIP_SCRITTURA, QStringLiteral("Impossibile rendere privato l'archivio ") + temporaneo);
    if (!sulDisco(temporaneo))
        return impostaErroreArchivio(
            errore, ERRZIP_SCRITTURA, QStringLiteral("Scrittura dell'archivio non riuscita sul disco"));
    std::error_code ec;
    std::filesystem::rename(percorsoNativo(temporaneo), percorsoNativo(infoArchivio.absoluteFilePath()), ec);
    if (ec)
        return impostaErroreArchivio(errore, ERRZIP_NOME,
            QStringLiteral("Impossibile dare il nome all'archivio ") + infoArchivio.absoluteFilePath(),
            QString::fromLocal8Bit(ec.message().c_str()));
    return true;
}

RisultatoBackup Backup::esegui(const ParametriBackup &parametri)
{
    RisultatoBackup risultato;
    if (FaMyAlert(msg(QStringLiteral("msg_backup")), 1, QStringLiteral("N")) != QLatin1String("S"))
        return risultato;
    if (parametri.clientserver) {
        const bool locali = !parametri.pathbase.isEmpty() && QFileInfo(parametri.pathbase).isDir();
        FaMyAlert(QStringLiteral("I dati dell'azienda che stanno sul server PostgreSQL non sono compresi in questo "
                                 "backup: si salvano con gli strumenti del server (pg_dump)") +
                      (parametri.servizio.isEmpty()
                           ? QStringLiteral(".\n\n")
                           : QStringLiteral(", per esempio\npg_dump -Fc -f azienda.dump \"service=%1\"\n\n")
                                 .arg(parametri.servizio)) +
                      (locali ? QStringLiteral("Il backup salva soltanto i file locali dell'azienda, nella cartella ") +
                                    QDir::toNativeSeparators(parametri.pathbase)
                              : QStringLiteral("L'azienda non ha una cartella di file locali: non c'è altro da salvare.")),
                  0);
        if (!locali)
            return risultato;
    }

    QString cartella;
    if (parametri.qualecont >= 2 && parametri.qualecont <= 8) {
        FaMyAlert(QStringLiteral("Indica dove vuoi salvare il file di Backup."), 3);
        cartella = ambiente_.scegliCartella();
        if (cartella.isEmpty())
            return risultato;
    } else {
        // Read before the company is closed; a failed read is not taken for "the current folder".
        const std::optional<QString> famiglia = ambiente_.percorsoBackupFamiglia();
        if (!famiglia) {
            mostraErroreArchivio({ERRZIP_FAMIGLIA, QStringLiteral("Impossibile leggere dall'archivio della famiglia la "
                                                                  "cartella in cui salvare il backup")});
            risultato.esito = EsitoOperazione::Fallito;
            return risultato;
        }
        cartella = famiglia->trimmed();  // empty: the current folder
    }
    const QDir destinazione(cartella.isEmpty() ? QDir::currentPath() : cartella);
    const QDate giorno = parametri.giorno.isValid() ? parametri.giorno : QDate::currentDate();
    const QString archivio = destinazione.absoluteFilePath(nomeArchivio(giorno));

    if (!QFileInfo(destinazione.absolutePath()).isDir()) {
        mostraErroreArchivio({ERRZIP_CARTELLA,
            QStringLiteral("La cartella di destinazione non esiste: ") + destinazione.absolutePath()});
        risultato.esito = EsitoOperazione::Fallito;
        return risultato;
    }
    if (QFileInfo::exists(archivio)
        && FaMyAlert(QStringLiteral("Esiste già il backup ") + archivio + QStringLiteral("\nVuoi sostituirlo?"), 1,
               QStringLiteral("N"))
            != QLatin1String("S"))
        return risultato;

    if (!ambiente_.chiudiAzienda())
        return risultato;
    WaitEnd();
    ErroreArchivio errore;
    const bool ok = scriviArchivio(parametri.pathbase, archivio, errore);
    WaitEnd();
    if (ok) {
        risultato.esito = EsitoOperazione::Riuscito;
        risultato.archivio = archivio;
    } else {
        mostraErroreArchivio(errore);
        risultato.esito = EsitoOperazione::Fallito;
    }
    risultato.riaperta = ambiente_.riapriAzienda();
    if (!risultato.riaperta)
        FaMyAlert(QStringLiteral("Impossibile aprire di nuovo l'azienda dopo il backup: il programma viene chiuso."), 0);
    return risultato;
}

}  // namespace tavrin
