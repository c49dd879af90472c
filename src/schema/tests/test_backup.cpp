#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/backup.h"
#include "schema/core/ripristino.h"
#include "schema/core/nuovaazienda.h"
#include "frame/core/datigen.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/sessione.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <ostream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString &testo, std::ostream *os)
{
    *os << '"' << testo.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

const QDate giornoProva(2012, 3, 7);
const QString nomeProva = QStringLiteral("baktavrin(07-03-2012).zip");

// The pickers and the company's close and reopen, scripted.
struct AmbienteProva : AmbienteBackup {
    QStringList cartelle;  // answers of the folder picker, in order; "" once they run out
    QString archivio;
    QString bakPath;
    bool famigliaLeggibile = true;  // false: the family's database cannot be read
    bool chiusuraConcessa = true;
    bool riaperturaRiesce = true;
    int chiusure = 0;
    int riaperture = 0;
    QStringList titoli;

    QString scegliCartella() override { return cartelle.isEmpty() ? QString() : cartelle.takeFirst(); }
    QString scegliArchivio(const QString &titolo) override
    {
        titoli.append(titolo);
        return archivio;
    }
    std::optional<QString> percorsoBackupFamiglia() override
    {
        if (!famigliaLeggibile)
            return std::nullopt;
        return bakPath;
    }
    bool chiudiAzienda() override
    {
        ++chiusure;
        return chiusuraConcessa;
    }
    bool riapriAzienda() override
    {
        ++riaperture;
        return riaperturaRiesce;
    }
};

void scriviFile(const QString &percorso, const QByteArray &dati)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(percorso).path()));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
}

QByteArray leggiFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

QByteArray datiBinari(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char((i * 7 + i / 256) & 0xff));
    return b;
}

// A small SQLite connection for the tests.
struct Db {
    sqlite3 *db = nullptr;
    explicit Db(const QString &percorso)
    {
        QDir().mkpath(QFileInfo(percorso).path());
        EXPECT_EQ(sqlite3_open(QFile::encodeName(percorso).constData(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
    }
    ~Db() { sqlite3_close(db); }
    void esegui(const QString &sql)
    {
        char *errore = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &errore), SQLITE_OK)
            << (errore ? errore : "") << " in " << sql.toStdString();
        sqlite3_free(errore);
    }
    QStringList righe(const QString &sql)
    {
        QStringList uscita;
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList campi;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                campi.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
            uscita.append(campi.join(QLatin1Char('|')));
        }
        sqlite3_finalize(st);
        return uscita;
    }
    QString integrita() { return righe(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char('\n')); }
    QStringList tabella() { return righe(QStringLiteral("SELECT id, v FROM t ORDER BY id")); }
};

void creaDatabase(const QString &percorso, int righe, const QString &prefisso)
{
    Db d(percorso);
    d.esegui(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT NOT NULL DEFAULT '')"));
    d.esegui(QStringLiteral("CREATE INDEX t_v ON t(v)"));
    for (int i = 1; i <= righe; ++i)
        d.esegui(QStringLiteral("INSERT INTO t(v) VALUES('%1-%2')").arg(prefisso).arg(i));
}

// Every entry of an archive with its content, read with libzip.
QMap<QString, QByteArray> scompatta(const QString &archivio)
{
    QMap<QString, QByteArray> voci;
    int codice = 0;
    zip_t *za = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codice);
    EXPECT_NE(za, nullptr) << "errore zip " << codice;
    if (!za)
        return voci;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        EXPECT_EQ(zip_stat_index(za, zip_uint64_t(i), 0, &st), 0);
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        EXPECT_NE(f, nullptr);
        QByteArray dati(qsizetype(st.size), '\0');
        if (f) {
            EXPECT_EQ(zip_fread(f, dati.data(), st.size), zip_int64_t(st.size));
            EXPECT_EQ(zip_fclose(f), 0);
        }
        voci.insert(QString::fromUtf8(st.name), dati);
    }
    zip_discard(za);
    return voci;
}

// Everything under a folder: files with their content, folders with "/", links with "->".
QMap<QString, QByteArray> fotografia(const QString &cartella)
{
    QMap<QString, QByteArray> tutto;
    QDirIterator it(
        cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir radice(cartella);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo info = it.fileInfo();
        const QString nome = radice.relativeFilePath(p);
        if (info.isSymLink())
            tutto.insert(nome, "->" + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            tutto.insert(nome + QLatin1Char('/'), QByteArray());
        else
            tutto.insert(nome, leggiFile(p));
    }
    return tutto;
}

// The logged-in user for one test, as the login records it.
struct Collegato {
    explicit Collegato(int id) { impostaUtenteCollegato(id); }
    ~Collegato() { impostaUtenteCollegato(0); }
};

// An entry of a crafted archive.
struct VoceProva {
    QString nome;
    QByteArray dati;
    bool collegamento = false;  // marked a symbolic link in its external attributes
    bool senzaCompressione = false;
};

void creaZip(const QString &archivio, const QList<VoceProva> &voci)
{
    QDir().mkpath(QFileInfo(archivio).path());
    int codice = 0;
    zip_t *za = zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    ASSERT_NE(za, nullptr);
    std::list<QByteArray> vivi;  // libzip reads the buffers when the archive is closed
    for (const VoceProva &v : voci) {
        vivi.push_back(v.dati);
        zip_source_t *s = zip_source_buffer(za, vivi.back().constData(), zip_uint64_t(vivi.back().size()), 0);
        ASSERT_NE(s, nullptr);
        const zip_int64_t i = zip_file_add(za, v.nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << v.nome.toStdString() << ": " << zip_strerror(za);
        if (v.collegamento) {
            ASSERT_EQ(zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16), 0);
        }
        if (v.senzaCompressione) {
            ASSERT_EQ(zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0), 0);
        }
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

QStringList contenutoCartella(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A company folder: the data folder with two databases (one named without the usual
// extension) and files of other kinds beside it.
struct AziendaProva {
    QTemporaryDir tmp;
    QString base = tmp.filePath(QStringLiteral("azienda"));
    QString dest = tmp.filePath(QStringLiteral("destinazione"));

    AziendaProva()
    {
        creaDatabase(base + QStringLiteral("/dati/czelnor.db"), 20, QStringLiteral("conto"));
        creaDatabase(base + QStringLiteral("/dati/storico.dat"), 7, QStringLiteral("storico"));
        scriviFile(base + QStringLiteral("/ESPORTAZIONI/export.txt"), "riga uno\nriga due\n");
        scriviFile(base + QStringLiteral("/.nascosta/nota.bin"), datiBinari(70000));
        scriviFile(base + QStringLiteral("/vuoto.txt"), QByteArray());
        QDir().mkpath(dest);
    }
    QString archivio() const { return dest + QLatin1Char('/') + nomeProva; }
};

// The answers of a backup started with the folder picker.
void rispostePicker(RisponditoreScriptato &r)
{
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")))
        .poi(QStringLiteral("S"), QStringLiteral("Indica dove vuoi salvare il file di Backup."));
}

// Another process writing to a database: the sqlite3 tool reading, from a pipe that a thread
// feeds, transactions of `perLotto` rows each, until it is stopped.
class ScrittoreEsterno {
public:
    static constexpr int perLotto = 50;

    ScrittoreEsterno(const QString &db, const QString &fifo)
        : fifo_(QFile::encodeName(fifo))
        , sigpipe_(std::signal(SIGPIPE, SIG_IGN))
    {
        if (::mkfifo(fifo_.constData(), 0600) != 0)
            return;
        alimentatore_ = std::thread([this] { alimenta(); });
        processo_.setStandardInputFile(fifo);
        processo_.start(QStringLiteral("sqlite3"), {db});
        processo_.waitForStarted();
    }
    ~ScrittoreEsterno()
    {
        ferma();
        std::signal(SIGPIPE, sigpipe_);
    }
    bool avviato() const { return processo_.state() == QProcess::Running; }

    // Ends the feed; the tool ends with its input.
    void ferma()
    {
        basta_ = true;
        if (alimentatore_.joinable()) {
            // A feed still waiting for its reader is let through, sees the stop and ends.
            const int lettore = avviato() ? -1 : ::open(fifo_.constData(), O_RDONLY | O_NONBLOCK);
            alimentatore_.join();
            if (lettore >= 0)
                ::close(lettore);
        }
        if (processo_.state() != QProcess::NotRunning && !processo_.waitForFinished(60000)) {
            processo_.kill();
            processo_.waitForFinished();
        }
    }

private:
    void alimenta()
    {
        const int fd = ::open(fifo_.constData(), O_WRONLY | O_CLOEXEC);  // the child must not hold it
        if (fd < 0)
            return;
        auto manda = [fd](const QByteArray &testo) {
            qsizetype fatto = 0;
            while (fatto < testo.size()) {
                const ssize_t n = ::write(fd, testo.constData() + fatto, size_t(testo.size() - fatto));
                if (n <= 0)
                    return false;
                fatto += n;
            }
            return true;
        };
        bool ok = manda(".timeout 10000\n");
        for (int lotto = 0; ok && !basta_; ++lotto) {
            QByteArray sql = "BEGIN;\n";
            for (int i = 0; i < perLotto; ++i)
                sql += "INSERT INTO t(v) VALUES('lotto" + QByteArray::number(lotto) + "-" + QByteArray::number(i)
                    + "-' || hex(randomblob(200)));\n";
            sql += "COMMIT;\n";
            ok = manda(sql);
        }
        ::close(fd);
    }

    QByteArray fifo_;
    void (*sigpipe_)(int);
    std::atomic<bool> basta_ {false};
    std::thread alimentatore_;
    QProcess processo_;
};

}  // namespace

TEST(Backup, NomeDelGiorno)
{
    EXPECT_EQ(Backup::nomeArchivio(giornoProva), nomeProva);
}

TEST(Backup, SalvaOgniFileEUnaCopiaCoerenteDeiDatabase)
{
    AziendaProva a;
    // The second database in write-ahead mode with committed rows still only in its log, held
    // open: a plain copy of the file would miss them.
    Db aperta(a.base + QStringLiteral("/dati/storico.dat"));
    aperta.esegui(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0"));
    aperta.esegui(QStringLiteral("INSERT INTO t(v) VALUES('nel-log-1'); INSERT INTO t(v) VALUES('nel-log-2')"));
    ASSERT_GT(QFileInfo(a.base + QStringLiteral("/dati/storico.dat-wal")).size(), 0);
    // A link under the folder is not followed.
    ASSERT_TRUE(
        QFile::link(a.base + QStringLiteral("/ESPORTAZIONI/export.txt"), a.base + QStringLiteral("/collegamento")));

    RisponditoreScriptato r;
    rispostePicker(r);
    AmbienteProva amb;
    amb.cartelle << a.dest;
    const RisultatoBackup ris = Backup(amb).esegui({a.base, 3, false, giornoProva});

    EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
    EXPECT_EQ(ris.archivio, a.archivio());
    EXPECT_TRUE(ris.riaperta);
    EXPECT_EQ(amb.chiusure, 1);
    EXPECT_EQ(amb.riaperture, 1);
    ASSERT_EQ(r.visti().size(), 2);
    EXPECT_EQ(r.visti()[0].tipo, 1);
    EXPECT_EQ(r.visti()[0].predefinito, "N");
    EXPECT_EQ(r.visti()[1].tipo, 3);
    EXPECT_EQ(testoAttesa(), QString());
    EXPECT_EQ(contenutoCartella(a.dest), QStringList {nomeProva});

    const QMap<QString, QByteArray> voci = scompatta(a.archivio());
    EXPECT_EQ(voci.keys(),
        (QStringList {
            ".nascosta/nota.bin", "ESPORTAZIONI/export.txt", "dati/czelnor.db", "dati/storico.dat", "vuoto.txt"}));
    for (const char *piano : {".nascosta/nota.bin", "ESPORTAZIONI/export.txt", "vuoto.txt"})
        EXPECT_EQ(voci.value(piano), leggiFile(a.base + QLatin1Char('/') + piano)) << piano;

    QTemporaryDir fuori;
    for (const char *database : {"dati/czelnor.db", "dati/storico.dat"}) {
        const QString copia = fuori.filePath(QFileInfo(database).fileName());
        scriviFile(copia, voci.value(database));
        Db restaurato(copia);
        Db originale(a.base + QLatin1Char('/') + database);
        EXPECT_EQ(restaurato.integrita(), "ok") << database;
        EXPECT_EQ(restaurato.tabella(), originale.tabella()) << database;
    }
    Db storico(fuori.filePath(QStringLiteral("storico.dat")));
    EXPECT_EQ(storico.tabella().size(), 9);
}

TEST(Backup, DatabaseScrittoDaUnAltroProcessoSiRipristinaIntegro)
{
    AziendaProva a;
    const QString db = a.base + QStringLiteral("/dati/czelnor.db");
    // Some megabytes, so the copy lasts while the writer waits and writes.
    constexpr int iniziali = 20 + 5000;
    Db(db).esegui(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                 "INSERT INTO t(v) SELECT hex(randomblob(200)) FROM n"));
    ScrittoreEsterno scrittore(db, a.tmp.filePath(QStringLiteral("comandi")));
    ASSERT_TRUE(scrittore.avviato());
    constexpr int perLotto = ScrittoreEsterno::perLotto;

    Db lettore(db);
    const QString conta = QStringLiteral("SELECT count(*) FROM t");
    auto attendiOltre = [&](int righe) {
        for (int giri = 0; giri < 6000; ++giri) {
            const QStringList n = lettore.righe(conta);
            if (!n.isEmpty() && n.first().toInt() > righe)
                return n.first().toInt();
            QThread::msleep(10);
        }
        return -1;
    };
    const int prima = attendiOltre(iniziali + 5 * perLotto);
    ASSERT_GT(prima, 0) << "lo scrittore non scrive";

    ErroreArchivio errore;
    const QString archivio = a.dest + QStringLiteral("/durante.zip");
    const bool ok = Backup::scriviArchivio(a.base, archivio, errore);
    // The writer went on through the backup and after it.
    const int dopo = attendiOltre(lettore.righe(conta).value(0).toInt());
    scrittore.ferma();
    ASSERT_TRUE(ok) << errore.descrizione.toStdString();
    EXPECT_GT(dopo, 0);
    EXPECT_EQ(contenutoCartella(a.dest), QStringList {"durante.zip"});
    EXPECT_FALSE(scompatta(archivio).contains(QStringLiteral("dati/czelnor.db-journal")));

    const QString cartella = a.tmp.filePath(QStringLiteral("ripristino"));
    QDir().mkpath(cartella);
    ASSERT_TRUE(Ripristino::estrai(archivio, cartella, errore)) << errore.descrizione.toStdString();
    Db restaurato(cartella + QStringLiteral("/dati/czelnor.db"));
    EXPECT_EQ(restaurato.integrita(), "ok");
    // Whole transactions only: the first rows and complete batches, numbered without gaps.
    const QStringList righe = restaurato.righe(QStringLiteral("SELECT count(*), max(id) FROM t"));
    ASSERT_EQ(righe.size(), 1);
    const int quante = righe.first().section(QLatin1Char('|'), 0, 0).toInt();
    EXPECT_GE(quante, prima);
    EXPECT_EQ((quante - iniziali) % perLotto, 0) << quante;
    EXPECT_EQ(righe.first().section(QLatin1Char('|'), 1, 1).toInt(), quante);
}

TEST(Backup, VociPrivateSenzaIFileDiBlocco)
{
    AziendaProva a;
    // Files world-readable on disk, and the locks of a workstation at work.
    QFile::setPermissions(a.base + QStringLiteral("/vuoto.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    scriviFile(a.base + QStringLiteral("/postazione.lock"), "4242\ntavrin\n");
    scriviFile(a.base + QStringLiteral("/dati/czelnor.db.manutenzione"), "4242\n");
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(a.base, a.archivio(), errore)) << errore.descrizione.toStdString();

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(a.archivio()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(scompatta(a.archivio()).keys(),
              (QStringList{".nascosta/nota.bin", "ESPORTAZIONI/export.txt", "dati/czelnor.db", "dati/storico.dat",
                           "vuoto.txt"}));
    int codice = 0;
    zip_t *za = zip_open(QFile::encodeName(a.archivio()).constData(), ZIP_RDONLY, &codice);
    ASSERT_NE(za, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        ASSERT_EQ(zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &sistema, &attributi), 0);
        EXPECT_EQ(sistema, ZIP_OPSYS_UNIX) << zip_get_name(za, zip_uint64_t(i), 0);
        EXPECT_EQ(attributi >> 16, 0100600u) << zip_get_name(za, zip_uint64_t(i), 0);
    }
    zip_discard(za);

    // An independent reader sees the same modes.
    QProcess zipinfo;
    zipinfo.start(QStringLiteral("zipinfo"), {a.archivio()});
    if (zipinfo.waitForFinished()) {
        const QString elenco = QString::fromUtf8(zipinfo.readAllStandardOutput());
        EXPECT_EQ(elenco.count(QStringLiteral("-rw-------")), 5) << qPrintable(elenco);
    }
}

TEST(Backup, LoStessoGiornoChiedePrimaDiSostituire)
{
    for (const char *risposta : {"N", "S"}) {
        SCOPED_TRACE(risposta);
        AziendaProva a;
        ErroreArchivio errore;
        ASSERT_TRUE(Backup::scriviArchivio(a.base, a.archivio(), errore));
        const QByteArray primo = leggiFile(a.archivio());
        scriviFile(a.base + QStringLiteral("/ESPORTAZIONI/nuovo.txt"), "dopo il primo backup");

        RisponditoreScriptato r;
        rispostePicker(r);
        r.poi(QString::fromLatin1(risposta), QStringLiteral("Esiste già il backup ") + a.archivio());
        AmbienteProva amb;
        amb.cartelle << a.dest;
        const RisultatoBackup ris = Backup(amb).esegui({a.base, 2, false, giornoProva});

        ASSERT_EQ(r.visti().size(), 3);
        EXPECT_EQ(r.visti()[2].tipo, 1);
        EXPECT_EQ(r.visti()[2].predefinito, "N");
        EXPECT_EQ(contenutoCartella(a.dest), QStringList {nomeProva});
        if (QByteArray(risposta) == "N") {
            EXPECT_EQ(ris.esito, EsitoOperazione::Annullato);
            EXPECT_EQ(leggiFile(a.archivio()), primo);
            EXPECT_EQ(amb.chiusure, 0);
        } else {
            EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
            EXPECT_EQ(scompatta(a.archivio()).value(QStringLiteral("ESPORTAZIONI/nuovo.txt")), "dopo il primo backup");
        }
    }
}

TEST(Backup, RinunceENessunaScrittura)
{
    struct Caso {
        const char *nome;
        const char *conferma;
        bool cartellaScelta;
        bool chiusuraConcessa;
        int chiusure;
    };
    const Caso casi[] = {
        {"domanda declinata", "N", true, true, 0},
        {"nessuna cartella", "S", false, true, 0},
        {"chiusura rifiutata", "S", true, false, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaProva a;
        RisponditoreScriptato r;
        r.poi(QString::fromLatin1(c.conferma), msg(QStringLiteral("msg_backup")));
        if (QByteArray(c.conferma) == "S")
            r.poi(QStringLiteral("S"), QStringLiteral("Indica dove"));
        AmbienteProva amb;
        if (c.cartellaScelta)
            amb.cartelle << a.dest;
        amb.chiusuraConcessa = c.chiusuraConcessa;
        const RisultatoBackup ris = Backup(amb).esegui({a.base, 5, false, giornoProva});
        EXPECT_EQ(ris.esito, EsitoOperazione::Annullato);
        EXPECT_EQ(amb.chiusure, c.chiusure);
        EXPECT_EQ(amb.riaperture, 0);
        EXPECT_TRUE(contenutoCartella(a.dest).isEmpty());
    }
}

TEST(Backup, FallitoNonLasciaMezziArchivi)
{
    AziendaProva a;
    // Looks like a database by its first bytes, but is not one.
    scriviFile(
        a.base + QStringLiteral("/dati/rotto.db"), QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\xff'));
    RisponditoreScriptato r;
    rispostePicker(r);
    r.poi(QStringLiteral("S"), QStringLiteral("Errore n. 3 durante il backup"))
        .poi(QStringLiteral("S"), QStringLiteral("Impossibile aprire di nuovo l'azienda"));
    AmbienteProva amb;
    amb.cartelle << a.dest;
    amb.riaperturaRiesce = false;
    const RisultatoBackup ris = Backup(amb).esegui({a.base, 2, false, giornoProva});
    EXPECT_EQ(ris.esito, EsitoOperazione::Fallito);
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_TRUE(r.visti().value(2).testo.contains(QStringLiteral("rotto.db")));
    EXPECT_TRUE(r.visti().last().testo.contains(QStringLiteral("il programma viene chiuso")));
    EXPECT_TRUE(contenutoCartella(a.dest).isEmpty());
    EXPECT_EQ(amb.riaperture, 1);  // the company is opened again all the same
    EXPECT_FALSE(ris.riaperta);
}

TEST(Backup, CartellaDellaFamigliaPerLeContabilitaCollegate)
{
    struct Caso {
        int qualecont;
        const char *bakPath;  // "*" stands for the destination folder
    };
    const Caso casi[] = {{0, "  *  "}, {1, "*"}, {9, ""}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.qualecont);
        AziendaProva a;
        const QString corrente = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(a.dest));
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")));
        AmbienteProva amb;
        amb.bakPath = QString::fromLatin1(c.bakPath).replace(QLatin1Char('*'), a.dest);
        const RisultatoBackup ris = Backup(amb).esegui({a.base, c.qualecont, false, giornoProva});
        QDir::setCurrent(corrente);
        EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
        EXPECT_EQ(QFileInfo(ris.archivio).canonicalFilePath(), QFileInfo(a.archivio()).canonicalFilePath());
        EXPECT_EQ(contenutoCartella(a.dest), QStringList {nomeProva});
    }
}

// A failed read of the family's database is not taken for "the current folder": the backup
// says so and ends before the company is closed.
TEST(Backup, FamigliaIlleggibileNonScriveNellaCartellaCorrente)
{
    AziendaProva a;
    const QString corrente = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(a.dest));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")))
        .poi(QStringLiteral("S"), QStringLiteral("Errore n. 14 durante il backup"));
    AmbienteProva amb;
    amb.famigliaLeggibile = false;
    const RisultatoBackup ris = Backup(amb).esegui({a.base, 0, false, giornoProva});
    QDir::setCurrent(corrente);
    EXPECT_EQ(ris.esito, EsitoOperazione::Fallito);
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_EQ(amb.chiusure, 0);
    EXPECT_EQ(amb.riaperture, 0);
    EXPECT_TRUE(ris.riaperta);
    EXPECT_TRUE(contenutoCartella(a.dest).isEmpty());
}

// A company opened again after a backup that succeeded, or not at all.
TEST(Backup, RiaperturaNonRiuscitaLoDice)
{
    struct Caso {
        const char *nome;
        bool riaperturaRiesce;
    };
    const Caso casi[] = {{"riaperta", true}, {"non riaperta", false}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        AziendaProva a;
        RisponditoreScriptato r;
        rispostePicker(r);
        if (!c.riaperturaRiesce)
            r.poi(QStringLiteral("S"), QStringLiteral("Impossibile aprire di nuovo l'azienda dopo il backup"));
        AmbienteProva amb;
        amb.cartelle << a.dest;
        amb.riaperturaRiesce = c.riaperturaRiesce;
        const RisultatoBackup ris = Backup(amb).esegui({a.base, 3, false, giornoProva});
        EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
        EXPECT_EQ(ris.riaperta, c.riaperturaRiesce);
        EXPECT_EQ(amb.chiusure, 1);
        EXPECT_EQ(amb.riaperture, 1);
        EXPECT_EQ(r.rimasti(), 0);
        EXPECT_EQ(contenutoCartella(a.dest), QStringList{nomeProva});
    }
}

TEST(Backup, AziendaPostgreSQLSalvaIFileLocali)
{
    AziendaProva a;
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")))
        .poi(QStringLiteral("S"), QStringLiteral("strumenti del server"))
        .poi(QStringLiteral("S"), QStringLiteral("Indica dove"));
    AmbienteProva amb;
    amb.cartelle << a.dest;
    const RisultatoBackup ris = Backup(amb).esegui({a.base, 4, true, giornoProva});
    EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
    EXPECT_EQ(r.visti()[1].tipo, 0);
    EXPECT_EQ(scompatta(a.archivio()).value(QStringLiteral("ESPORTAZIONI/export.txt")), "riga uno\nriga due\n");
}

TEST(Ripristino, NomiDelleVoci)
{
    const std::pair<const char *, bool> casi[] = {
        {"a.txt", true},
        {"dati/czelnor.db", true},
        {"ESPORTAZIONI/", true},
        {".nascosta/x", true},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"./a", false},
        {"/tmp/x", false},
        {"C:x", false},
        {"c:/x", false},
        {"a\\..\\x", false},
        {"a//b", false},
        {"", false},
        {"/", false},
        {"a\nb", false},
        {"a\x7f", false},
        {"a\xc2\x85", false},  // a control character of the second block
    };
    for (const auto &[nome, ammesso] : casi)
        EXPECT_EQ(Ripristino::nomeAmmesso(QString::fromUtf8(nome)), ammesso) << nome;
}

namespace {

// A supervisor logged in, a temporary folder holding the chosen folder "scelta", and where the
// archive to restore is written.
struct ProvaRipristino {
    ProvaRipristino() { QDir().mkpath(scelta); }
    const Collegato supervisore{1};
    QTemporaryDir tmp;
    const QString scelta = tmp.filePath(QStringLiteral("scelta"));
    const QString archivio = tmp.filePath(QStringLiteral("zip/b.zip"));
};

} // namespace

// Entries named with control characters and the databases' journal files are left out, the
// rest restored, and the report names each one left out.
TEST(Ripristino, VociConCaratteriDiControlloEGiornaliSaltate)
{
    ProvaRipristino prova;
    QTemporaryDir &tmp = prova.tmp;
    const QString &scelta = prova.scelta, &archivio = prova.archivio;
    struct Caso {
        QString nome;
        QString nelResoconto;  // empty for an entry restored
    };
    const Caso casi[] = {
        {QStringLiteral("leggimi.txt"), {}},
        {QStringLiteral("dati/czelnor.db"), {}},
        {QStringLiteral("dati/czelnor.db-journal"), QStringLiteral("dati/czelnor.db-journal")},
        {QStringLiteral("dati/czelnor.db-wal"), QStringLiteral("dati/czelnor.db-wal")},
        {QStringLiteral("dati/czelnor.db-shm"), QStringLiteral("dati/czelnor.db-shm")},
        {QStringLiteral("tab\tb.txt"), QStringLiteral("tab\\x09b.txt")},
        {QStringLiteral("riga\n.txt"), QStringLiteral("riga\\x0A.txt")},
        {QStringLiteral("canc\u007f.txt"), QStringLiteral("canc\\x7F.txt")},
        {QStringLiteral("nel\u0085/dentro.txt"), QStringLiteral("nel\\x85/dentro.txt")},
    };
    QList<VoceProva> voci;
    QStringList attesi;
    for (const Caso &c : casi) {
        voci.append({c.nome, c.nome.toUtf8()});
        if (!c.nelResoconto.isEmpty())
            attesi.append(c.nelResoconto);
    }
    creaZip(archivio, voci);

    ErroreArchivio errore;
    QStringList saltate;
    ASSERT_TRUE(Ripristino::estrai(archivio, scelta, errore, {}, &saltate)) << errore.descrizione.toStdString();
    EXPECT_EQ(saltate, attesi);
    const QMap<QString, QByteArray> scritti = fotografia(scelta);
    EXPECT_EQ(scritti.keys(),
              (QStringList{QStringLiteral("dati/"), QStringLiteral("dati/czelnor.db"), QStringLiteral("leggimi.txt")}));
    EXPECT_EQ(scritti.value(QStringLiteral("dati/czelnor.db")), QByteArray("dati/czelnor.db"));

    // Through the operation the report of success names them.
    const QString altra = tmp.filePath(QStringLiteral("altra"));
    QDir().mkpath(altra);
    creaZip(archivio, {{QStringLiteral("leggimi.txt"), "x"}, {QStringLiteral("dati/archivio.db-wal"), "y"},
                       {QStringLiteral("z\r"), "z"}});
    AmbienteProva amb;
    amb.archivio = archivio;
    amb.cartelle << altra;
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
    const RisultatoRipristino ris = Ripristino(amb).esegui(tmp.filePath(QStringLiteral("azienda")));
    EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
    EXPECT_EQ(ris.saltate, (QStringList{QStringLiteral("dati/archivio.db-wal"), QStringLiteral("z\\x0D")}));
    EXPECT_TRUE(ris.resoconto().endsWith(QStringLiteral(":\ndati/archivio.db-wal\nz\\x0D"))) << ris.resoconto().toStdString();
    EXPECT_EQ(fotografia(altra).keys(), QStringList{QStringLiteral("leggimi.txt")});
}

TEST(Ripristino, ArchiviManomessiNonScrivonoNulla)
{
    const Collegato supervisore(1);
    QTemporaryDir tmp;
    const QString genitore = tmp.filePath(QStringLiteral("genitore"));
    const QString scelta = genitore + QStringLiteral("/scelta");
    QDir().mkpath(scelta);
    scriviFile(genitore + QStringLiteral("/altro.txt"), "fuori dalla cartella");
    // A link already in the chosen folder that leads out of it.
    ASSERT_TRUE(QFile::link(genitore, scelta + QStringLiteral("/esce")));

    const QList<VoceProva> manomesse = {
        {QStringLiteral("../fuga.txt"), "x"},
        {QStringLiteral("sotto/../../fuga.txt"), "x"},
        {genitore + QStringLiteral("/assoluto.txt"), "x"},
        {QStringLiteral("C:fuga.txt"), "x"},
        {QStringLiteral("..\\fuga.txt"), "x"},
        {QStringLiteral("collegamento"), "../altro.txt", true},
        {QStringLiteral("esce/fuga.txt"), "x"},
    };
    QStringList archivi;
    for (int i = 0; i < manomesse.size(); ++i) {
        archivi.append(tmp.filePath(QStringLiteral("zip/%1.zip").arg(i)));
        creaZip(archivi.last(), {{QStringLiteral("buono.txt"), "buono"}, manomesse[i]});
    }
    const QMap<QString, QByteArray> prima = fotografia(tmp.path());

    for (int i = 0; i < manomesse.size(); ++i) {
        SCOPED_TRACE(manomesse[i].nome.toStdString());
        ErroreArchivio errore;
        EXPECT_FALSE(Ripristino::estrai(archivi[i], scelta, errore));
        EXPECT_EQ(errore.codice, ERRZIP_VOCE);
        EXPECT_TRUE(errore.descrizione.contains(manomesse[i].nome));
        EXPECT_EQ(fotografia(tmp.path()), prima);
    }

    // Through the operation the refusal is reported and the folder stays as it was.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")))
        .poi(QStringLiteral("S"), QStringLiteral("Errore n. 9 durante il backup"));
    AmbienteProva amb;
    amb.archivio = archivi.first();
    amb.cartelle << scelta;
    EXPECT_EQ(Ripristino(amb).esegui(tmp.filePath(QStringLiteral("azienda"))).esito, EsitoOperazione::Fallito);
    EXPECT_EQ(fotografia(tmp.path()), prima);
}

// The free space of the restore folder's disk, as a test stands for it.
struct SpazioLibero {
    explicit SpazioLibero(qint64 byte)
        : prima(Ripristino::spazioLibero())
    {
        Ripristino::spazioLibero() = [byte](const QString &) { return byte; };
    }
    ~SpazioLibero() { Ripristino::spazioLibero() = prima; }
    std::function<qint64(const QString &)> prima;
};

TEST(Ripristino, RifiutatoSeLoSpazioLiberoNonBasta)
{
    ProvaRipristino prova;
    QTemporaryDir &tmp = prova.tmp;
    const QString &scelta = prova.scelta, &archivio = prova.archivio;
    const QByteArray grande(5000, 'x');
    creaZip(archivio, {{QStringLiteral("dati/czelnor.db"), grande}, {QStringLiteral("leggimi.txt"), "12345"}});
    const qint64 espanso = grande.size() + 5;
    struct Caso {
        const char *nome;
        qint64 libero;
        bool ripristinato;
    };
    const Caso casi[] = {{"un byte in meno", espanso - 1, false}, {"disco sconosciuto", -1, false},
                         {"spazio esatto", espanso, true}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        SpazioLibero spazio(c.libero);
        const QMap<QString, QByteArray> prima = fotografia(scelta);
        ErroreArchivio errore;
        EXPECT_EQ(Ripristino::estrai(archivio, scelta, errore), c.ripristinato) << errore.descrizione.toStdString();
        if (c.ripristinato) {
            EXPECT_EQ(fotografia(scelta).value(QStringLiteral("dati/czelnor.db")), grande);
        } else {
            EXPECT_EQ(errore.codice, ERRZIP_SPAZIO);
            EXPECT_TRUE(errore.descrizione.contains(QString::number(espanso)));
            EXPECT_EQ(fotografia(scelta), prima);
        }
    }
    // Through the operation the refusal is a message.
    QDir(scelta).removeRecursively();
    QDir().mkpath(scelta);
    SpazioLibero spazio(10);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")))
        .poi(QStringLiteral("S"), QStringLiteral("Spazio insufficiente"));
    AmbienteProva amb;
    amb.archivio = archivio;
    amb.cartelle << scelta;
    EXPECT_EQ(Ripristino(amb).esegui(tmp.filePath(QStringLiteral("azienda"))).esito, EsitoOperazione::Fallito);
    EXPECT_TRUE(fotografia(scelta).isEmpty());
}

TEST(Ripristino, RifiutatoAChiNonESupervisore)
{
    AziendaProva a;
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(a.base, a.archivio(), errore)) << errore.descrizione.toStdString();
    const QString scelta = a.tmp.filePath(QStringLiteral("scelta"));
    QDir().mkpath(scelta);
    const Collegato altro(2);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
    AmbienteProva amb;
    amb.archivio = a.archivio();
    amb.cartelle << scelta;
    EXPECT_EQ(Ripristino(amb).esegui(a.base).esito, EsitoOperazione::Annullato);
    EXPECT_TRUE(amb.titoli.isEmpty());  // no picker was shown
    EXPECT_TRUE(fotografia(scelta).isEmpty());
}

TEST(Ripristino, UnBackupSiRipristinaNellaCartellaScelta)
{
    const Collegato supervisore(1);
    AziendaProva a;
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(a.base, a.archivio(), errore)) << errore.descrizione.toStdString();
    const QString scelta = a.tmp.filePath(QStringLiteral("scelta"));
    scriviFile(scelta + QStringLiteral("/dati/czelnor.db"), "una versione vecchia");
    scriviFile(scelta + QStringLiteral("/mio.txt"), "resta");

    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
    AmbienteProva amb;
    amb.archivio = a.archivio();
    amb.cartelle << scelta;
    const RisultatoRipristino ris = Ripristino(amb).esegui(a.base);

    EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
    EXPECT_EQ(amb.titoli, QStringList {"Backup:"});
    EXPECT_EQ(r.visti().first().tipo, 3);
    EXPECT_EQ(amb.chiusure, 0);  // the company stays open
    EXPECT_EQ(testoAttesa(), QString());
    QMap<QString, QByteArray> attesi = fotografia(a.base);
    attesi.remove(QStringLiteral("dati/czelnor.db"));
    attesi.remove(QStringLiteral("dati/storico.dat"));
    attesi.insert(QStringLiteral("mio.txt"), "resta");
    QMap<QString, QByteArray> trovati = fotografia(scelta);
    trovati.remove(QStringLiteral("dati/czelnor.db"));
    trovati.remove(QStringLiteral("dati/storico.dat"));
    EXPECT_EQ(trovati, attesi);
    for (const char *database : {"/dati/czelnor.db", "/dati/storico.dat"}) {
        Db restaurato(scelta + QLatin1String(database));
        Db originale(a.base + QLatin1String(database));
        EXPECT_EQ(restaurato.integrita(), "ok");
        EXPECT_EQ(restaurato.tabella(), originale.tabella());
    }
}

// A company restored into another folder is opened there through the login's company list,
// and its stored path of the family's archive names the restored file, not the old folder's.
TEST(Ripristino, InUnAltraCartellaIPercorsiPuntanoAllaNuova)
{
    const Collegato supervisore(1);
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("studio"));
    const QString ditta = base + QStringLiteral("/ROSSI");
    ASSERT_TRUE(QDir().mkpath(ditta));
    ASSERT_TRUE(creaAziendaSQLite(ditta, 2, 2012)) << ultimoErrore().messaggio.toStdString();
    creaDatabase(base + QStringLiteral("/FAMIGLIA/zelnor.db"), 3, QStringLiteral("famiglia"));
    const QString famigliaVecchia = base + QStringLiteral("/FAMIGLIA/zelnor.db");
    {
        Db db(ditta + QStringLiteral("/czelnor.db"));
        db.esegui(QStringLiteral("UPDATE datigen SET pathlinux = '%1', pathwin = 'service=studio'").arg(famigliaVecchia));
    }
    const QString archivio = tmp.filePath(QStringLiteral("baktavrin.zip"));
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(base, archivio, errore)) << errore.descrizione.toStdString();

    const QString nuova = tmp.filePath(QStringLiteral("altrove"));
    QDir().mkpath(nuova);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
    AmbienteProva amb;
    amb.archivio = archivio;
    amb.cartelle << nuova;
    ASSERT_EQ(Ripristino(amb).esegui(base).esito, EsitoOperazione::Riuscito);

    // The login's company list points at the restored folder, and the company opens there.
    ElencoAziende elenco(tmp.filePath(QStringLiteral("cpath.db")));
    ASSERT_TRUE(elenco.crea());
    const int id = elenco.aggiungi(QStringLiteral("Rossi ripristinata"));
    ASSERT_GT(id, 0);
    ASSERT_TRUE(elenco.impostaPercorso(id, nuova + QStringLiteral("/ROSSI/")));
    const std::optional<tavrin::Azienda> trovata = elenco.trova(id);
    ASSERT_TRUE(trovata.has_value());
    const QString fileDitta = trovata->path_win + QStringLiteral("czelnor.db");
    ASSERT_TRUE(QFileInfo(fileDitta).isFile()) << fileDitta.toStdString();
    Db restaurata(fileDitta);
    EXPECT_EQ(restaurata.integrita(), "ok");
    EXPECT_EQ(restaurata.righe(QStringLiteral("SELECT pathlinux FROM datigen")).value(0), nuova + QStringLiteral("/FAMIGLIA/zelnor.db"));
    EXPECT_EQ(restaurata.righe(QStringLiteral("SELECT pathwin FROM datigen")).value(0), QStringLiteral("service=studio"));
    // The old folder's company is untouched.
    Db vecchia(ditta + QStringLiteral("/czelnor.db"));
    EXPECT_EQ(vecchia.righe(QStringLiteral("SELECT pathlinux FROM datigen")).value(0), famigliaVecchia);
}

TEST(Ripristino, MaiSullaCartellaDegliArchivi)
{
    const Collegato supervisore(1);
    AziendaProva a;
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(a.base, a.archivio(), errore));
    const QMap<QString, QByteArray> prima = fotografia(a.base);
    for (const QString &cartella : {a.base + QLatin1Char('/'), a.base.toUpper(), a.base + QStringLiteral("/dati/..")}) {
        SCOPED_TRACE(cartella.toStdString());
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")))
            .poi(QStringLiteral("S"), msg(QStringLiteral("msg_norestoresuarchivi")));
        AmbienteProva amb;
        amb.archivio = a.archivio();
        amb.cartelle << cartella;
        EXPECT_EQ(Ripristino(amb).esegui(a.base).esito, EsitoOperazione::Annullato);
        EXPECT_EQ(fotografia(a.base), prima);
    }
    // The data folder is another folder: accepted.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
    AmbienteProva amb;
    amb.archivio = a.archivio();
    amb.cartelle << a.base + QStringLiteral("/dati");
    EXPECT_EQ(Ripristino(amb).esegui(a.base).esito, EsitoOperazione::Riuscito);
    EXPECT_EQ(leggiFile(a.base + QStringLiteral("/dati/ESPORTAZIONI/export.txt")), "riga uno\nriga due\n");
}

// An archive whose entries begin with the company folder's own name, restored into that
// folder's parent, would write over the live archives: refused before anything is written. An
// entry that would put a journal beside a live database is never written (journals are left
// out of every restore, see VociConCaratteriDiControlloEGiornaliSaltate). New files in folders
// of the company that hold nothing of the same name are written.
TEST(Ripristino, MaiSuiFileDegliArchiviInUso)
{
    const Collegato supervisore(1);
    AziendaProva a;
    const QString nome = QFileInfo(a.base).fileName();
    const QString genitore = QFileInfo(a.base).absolutePath();
    struct Caso {
        const char *descrizione;
        QList<VoceProva> voci;
        QString cartella;
        QStringList altriInUso;
        bool rifiutato;
        QString saltata;  // an entry left out, nothing else written
    };
    const QString fuori = a.tmp.filePath(QStringLiteral("famiglia"));
    scriviFile(fuori + QStringLiteral("/zelnor.db"), "archivio della famiglia");
    const Caso casi[] = {
        {"la cartella della societa' dentro il suo genitore",
         {{QStringLiteral("nuovo.txt"), "x"}, {nome + QStringLiteral("/dati/czelnor.db"), "sovrascritto"}}, genitore,
         {}, true, {}},
        {"un file d'esportazione", {{nome + QStringLiteral("/ESPORTAZIONI/export.txt"), "altro"}}, genitore, {}, true, {}},
        {"il giornale accanto al database", {{QStringLiteral("czelnor.db-journal"), "falso giornale"}},
         a.base + QStringLiteral("/dati"), {}, false, QStringLiteral("czelnor.db-journal")},
        {"il file write-ahead", {{nome + QStringLiteral("/dati/czelnor.db-wal"), "falso"}}, genitore, {}, false,
         nome + QStringLiteral("/dati/czelnor.db-wal")},
        {"un altro archivio in uso", {{QStringLiteral("zelnor.db"), "sovrascritto"}}, fuori, {fuori + QStringLiteral("/zelnor.db")},
         true, {}},
        {"file nuovi nella cartella dei dati", {{QStringLiteral("dati/czelnor.db"), "copia"}, {QStringLiteral("leggimi.txt"), "x"}},
         a.base + QStringLiteral("/dati"), {}, false, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.descrizione);
        const QString archivio = a.tmp.filePath(QStringLiteral("zip/manomesso.zip"));
        creaZip(archivio, c.voci);
        const QMap<QString, QByteArray> prima = fotografia(a.base);
        const QMap<QString, QByteArray> primaFuori = fotografia(fuori);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
        if (c.rifiutato)
            r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_norestoresuarchivi")));
        AmbienteProva amb;
        amb.archivio = archivio;
        amb.cartelle << c.cartella;
        const RisultatoRipristino ris = Ripristino(amb).esegui(a.base, c.altriInUso);
        EXPECT_EQ(r.rimasti(), 0);
        if (!c.saltata.isEmpty()) {
            EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
            EXPECT_EQ(ris.saltate, QStringList{c.saltata});
            EXPECT_EQ(fotografia(a.base), prima);
            EXPECT_EQ(Db(a.base + QStringLiteral("/dati/czelnor.db")).integrita(), "ok");
        } else if (c.rifiutato) {
            EXPECT_EQ(ris.esito, EsitoOperazione::Annullato);
            EXPECT_EQ(fotografia(a.base), prima);
            EXPECT_EQ(fotografia(fuori), primaFuori);
            EXPECT_FALSE(QFileInfo::exists(genitore + QStringLiteral("/nuovo.txt")));
            Db vivo(a.base + QStringLiteral("/dati/czelnor.db"));
            EXPECT_EQ(vivo.integrita(), "ok");
        } else {
            EXPECT_EQ(ris.esito, EsitoOperazione::Riuscito);
            EXPECT_EQ(leggiFile(a.base + QStringLiteral("/dati/dati/czelnor.db")), "copia");
            EXPECT_EQ(leggiFile(a.base + QStringLiteral("/dati/leggimi.txt")), "x");
        }
    }
}

TEST(Ripristino, RinunceSenzaScrittura)
{
    const Collegato supervisore(1);
    AziendaProva a;
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(a.base, a.archivio(), errore));
    struct Caso {
        QString archivio;
        QString cartella;
    };
    const Caso casi[]
        = {{QString(), a.dest}, {a.dest + QStringLiteral("/manca.zip"), a.dest}, {a.archivio(), QString()}};
    for (const Caso &c : casi) {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
        AmbienteProva amb;
        amb.archivio = c.archivio;
        amb.cartelle << c.cartella;
        EXPECT_EQ(Ripristino(amb).esegui(a.base).esito, EsitoOperazione::Annullato);
        EXPECT_EQ(contenutoCartella(a.dest), QStringList {nomeProva});
    }
}

TEST(Ripristino, FallitoLasciaLaCartellaComEra)
{
    // Entries in order: a file that replaces one already there, a new folder, and a last file
    // that fails: damaged in the archive, or blocked by a folder of its name.
    const QByteArray segno = QByteArray(4000, 'Z');
    struct Caso {
        const char *nome;
        bool danneggiato;
        int codice;
    };
    const Caso casi[] = {{"archivio danneggiato", true, ERRZIP_ESTRAZIONE},
        {"posto occupato da una cartella", false, ERRZIP_COLLOCAZIONE}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir tmp;
        const QString archivio = tmp.filePath(QStringLiteral("b.zip"));
        creaZip(archivio,
            {{QStringLiteral("a.txt"), "nuovo"}, {QStringLiteral("dati/nuovo.txt"), "nuovo"},
                {QStringLiteral("z.txt"), segno, false, true}});
        if (c.danneggiato) {
            QByteArray dati = leggiFile(archivio);
            const qsizetype dove = dati.indexOf(segno);
            ASSERT_GT(dove, 0);
            dati[dove + 2000] = 'Y';
            scriviFile(archivio, dati);
        }
        const QString scelta = tmp.filePath(QStringLiteral("scelta"));
        scriviFile(scelta + QStringLiteral("/a.txt"), "vecchio");
        if (!c.danneggiato)
            QDir().mkpath(scelta + QStringLiteral("/z.txt/dentro"));
        const QMap<QString, QByteArray> prima = fotografia(scelta);

        ErroreArchivio errore;
        EXPECT_FALSE(Ripristino::estrai(archivio, scelta, errore));
        EXPECT_EQ(errore.codice, c.codice) << errore.descrizione.toStdString();
        EXPECT_EQ(fotografia(scelta), prima);
    }
}

namespace {

void impostaDenominazione(const QString &cartella, const QString &denom)
{
    Db db(cartella + QLatin1Char('/') + FILE_AZIENDA);
    db.esegui(QStringLiteral("DELETE FROM pivadati"));
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.db, "INSERT INTO pivadati(id_piva, denom) VALUES(1, ?)", -1, &s, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db.db);
    const QByteArray testo = denom.toUtf8();
    sqlite3_bind_text(s, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
}

// A restore of `archivio` into `cartella` through the operation, the live archive in `base`.
EsitoOperazione ripristina(const QString &archivio, const QString &cartella, const QString &base)
{
    AmbienteProva amb;
    amb.archivio = archivio;
    amb.cartelle << cartella;
    return Ripristino(amb).esegui(base).esito;
}

QString denominazione(const QString &cartella)
{
    Db db(cartella + QLatin1Char('/') + FILE_AZIENDA);
    return db.righe(QStringLiteral("SELECT denom FROM pivadati")).value(0);
}

}  // namespace

// A restore into a folder that holds a company: the same company (its name trimmed, case aside)
// is restored with no question, another company only when the user confirms the question that
// names both, and "No" leaves the folder as it was; an empty folder takes the copy.
TEST(Ripristino, SopraUnAltraAziendaChiedeConferma)
{
    const Collegato supervisore(1);
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("studio"));
    ASSERT_TRUE(QDir().mkpath(base));
    ASSERT_TRUE(creaAziendaSQLite(base, 2, 2012)) << ultimoErrore().messaggio.toStdString();
    impostaDenominazione(base, QStringLiteral("Studio Rossi"));
    const QString archivio = tmp.filePath(QStringLiteral("baktavrin.zip"));
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(base, archivio, errore)) << errore.descrizione.toStdString();

    struct Caso {
        const char *descrizione;
        QString presente;  // the name of the folder's company; null: an empty folder
        QString risposta;  // the answer to the question; empty: no question
        bool ripristinato;
    };
    const Caso casi[] = {
        {"la stessa azienda", QStringLiteral("  studio ROSSI "), QString(), true},
        {"un'altra azienda, no", QStringLiteral("Studio Bianchi"), QStringLiteral("N"), false},
        {"un'altra azienda, si'", QStringLiteral("Studio Bianchi"), QStringLiteral("S"), true},
        {"una cartella vuota", QString(), QString(), true},
    };
    int n = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.descrizione);
        const QString cartella = tmp.filePath(QStringLiteral("scelta%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(cartella));
        if (!c.presente.isNull()) {
            ASSERT_TRUE(creaAziendaSQLite(cartella, 2, 2012)) << ultimoErrore().messaggio.toStdString();
            impostaDenominazione(cartella, c.presente);
        }
        const QMap<QString, QByteArray> prima = fotografia(cartella);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
        if (!c.risposta.isEmpty())
            r.poi(c.risposta, QStringLiteral("La copia contiene l'azienda \"Studio Rossi\", ma la cartella ")
                                  + QDir::toNativeSeparators(cartella)
                                  + QStringLiteral(" contiene l'azienda \"Studio Bianchi\".\nRipristinare comunque la "
                                                   "copia al posto di \"Studio Bianchi\"?"));
        const EsitoOperazione esito = ripristina(archivio, cartella, base);
        EXPECT_EQ(r.rimasti(), 0);
        if (!c.risposta.isEmpty()) {
            EXPECT_EQ(r.visti().value(1).tipo, 1);
        }
        if (c.ripristinato) {
            EXPECT_EQ(esito, EsitoOperazione::Riuscito);
            EXPECT_EQ(denominazione(cartella), QStringLiteral("Studio Rossi"));
        } else {
            EXPECT_EQ(esito, EsitoOperazione::Annullato);
            EXPECT_EQ(fotografia(cartella), prima);
        }
    }
}

// A copy whose company database cannot be read is refused over a folder that holds a company,
// as is any copy over a company whose firm cannot be read, with a message that names the file
// and the folder as it was; into a folder with no company the copy is restored.
TEST(Ripristino, AziendaIlleggibileNellaCopiaRifiutata)
{
    const Collegato supervisore(1);
    QTemporaryDir tmp;
    const QString archivio = tmp.filePath(QStringLiteral("zip/danneggiato.zip"));
    creaZip(archivio, {{FILE_AZIENDA, "non e' un database"}, {QStringLiteral("leggimi.txt"), "x"}});
    const QString base = tmp.filePath(QStringLiteral("base"));

    struct Caso {
        const char *cartella;
        bool conNome;  // false: the folder's company has lost its identity table
        const char *messaggio;
    };
    const Caso casi[] = {
        {"azienda", true, "Impossibile leggere quale azienda contiene il file czelnor.db della copia"},
        {"senzanome", false, "Impossibile leggere quale azienda contiene il file "},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cartella);
        const QString azienda = tmp.filePath(QLatin1String(c.cartella));
        ASSERT_TRUE(QDir().mkpath(azienda));
        ASSERT_TRUE(creaAziendaSQLite(azienda, 2, 2012)) << ultimoErrore().messaggio.toStdString();
        if (c.conNome)
            impostaDenominazione(azienda, QStringLiteral("Studio Bianchi"));
        else
            Db(azienda + QLatin1Char('/') + FILE_AZIENDA).esegui(QStringLiteral("DROP TABLE pivadati"));
        const QMap<QString, QByteArray> prima = fotografia(azienda);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")))
            .poi(QStringLiteral("S"), QLatin1String(c.messaggio));
        EXPECT_EQ(ripristina(archivio, azienda, base), EsitoOperazione::Fallito);
        EXPECT_EQ(r.rimasti(), 0);
        EXPECT_EQ(fotografia(azienda), prima);
    }
    const QString vuota = tmp.filePath(QStringLiteral("vuota"));
    ASSERT_TRUE(QDir().mkpath(vuota));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
    EXPECT_EQ(ripristina(archivio, vuota, base), EsitoOperazione::Riuscito);
    EXPECT_EQ(leggiFile(vuota + QStringLiteral("/leggimi.txt")), "x");
}

namespace {

// A family's address book holding the parties `nomi` (id_anag 1, 2, ...; natural persons).
void creaFamiglia(const QString &file, const QStringList &nomi)
{
    Db db(file);
    db.esegui(QStringLiteral("CREATE TABLE anag(id_anag INTEGER PRIMARY KEY, id_tipo INTEGER, titolo TEXT, nome TEXT, "
                             "denom TEXT)"));
    for (int i = 0; i < nomi.size(); ++i)
        db.esegui(QStringLiteral("INSERT INTO anag VALUES(%1, 1, 'Avv.', '%2', 'Studio')").arg(i + 1).arg(nomi.at(i)));
}

// Links the company of `cartella` to the party `id` of the family archive `famiglia`.
void collegaAllaFamiglia(const QString &cartella, const QString &famiglia, int id)
{
    Db db(cartella + QLatin1Char('/') + FILE_AZIENDA);
    db.esegui(QStringLiteral("UPDATE datigen SET qualecont = 0, id_tavrin = %1, %2 = '%3'")
                  .arg(id)
                  .arg(campoPercorsoFamiglia(), famiglia));
}

}  // namespace

// Companies linked to a family's archive are known by their party in the family's address book:
// the backup of a family (its address book beside its company) restored over the same family
// asks nothing; over another party's company it asks a question that names both parties, found
// in the copy's own address book and in the folder's.
TEST(Ripristino, AziendeCollegateRiconosciuteDallAnagrafica)
{
    const Collegato supervisore(1);
    QTemporaryDir tmp;
    const auto famigliaCon = [&](const QString &radice, int id) {
        const QString azienda = radice + QStringLiteral("/azienda");
        EXPECT_TRUE(QDir().mkpath(azienda));
        EXPECT_TRUE(creaAziendaSQLite(azienda, 2, 2012)) << ultimoErrore().messaggio.toStdString();
        creaFamiglia(radice + QStringLiteral("/famiglia.db"), {QStringLiteral("Mario Rossi"), QStringLiteral("Anna Verdi")});
        collegaAllaFamiglia(azienda, radice + QStringLiteral("/famiglia.db"), id);
    };
    const QString origine = tmp.filePath(QStringLiteral("origine"));
    famigliaCon(origine, 1);
    const QString archivio = tmp.filePath(QStringLiteral("famiglia.zip"));
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(origine, archivio, errore)) << errore.descrizione.toStdString();
    const QString base = tmp.filePath(QStringLiteral("base"));

    {
        SCOPED_TRACE("la stessa anagrafica");
        const QString cartella = tmp.filePath(QStringLiteral("stessa"));
        famigliaCon(cartella, 1);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")));
        EXPECT_EQ(ripristina(archivio, cartella, base), EsitoOperazione::Riuscito);
        EXPECT_EQ(r.rimasti(), 0);
    }
    {
        SCOPED_TRACE("un'altra anagrafica");
        const QString cartella = tmp.filePath(QStringLiteral("altra"));
        famigliaCon(cartella, 2);
        const QMap<QString, QByteArray> prima = fotografia(cartella);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")))
            .poi(QStringLiteral("N"), QStringLiteral("La copia contiene l'azienda \"Avv. Mario Rossi Studio\""));
        EXPECT_EQ(ripristina(archivio, cartella, base), EsitoOperazione::Annullato);
        EXPECT_EQ(r.rimasti(), 0);
        EXPECT_TRUE(r.visti().last().testo.contains(QStringLiteral("contiene l'azienda \"Avv. Anna Verdi Studio\"")));
        EXPECT_EQ(fotografia(cartella), prima);
    }
}

namespace {

void scrivi(const QString &file, const QByteArray &testo)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// The backup of the company on the server "studio" whose own folder is `propria`, into `dest`,
// its three messages answered by `r`.
RisultatoBackup salvaAziendaSulServer(const QString &propria, const QString &dest, RisponditoreScriptato &r)
{
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")))
        .poi(QStringLiteral("S"), QStringLiteral("pg_dump -Fc -f azienda.dump \"service=studio\""))
        .poi(QStringLiteral("S"), QStringLiteral("Indica dove vuoi salvare il file di Backup."));
    AmbienteProva amb;
    amb.cartelle << dest;
    ParametriBackup p{propria, 3, true, giornoProva, QStringLiteral("studio")};
    return Backup(amb).esegui(p);
}

} // namespace

// A company on a server: the backup holds its own folder's files only, never the folders beside
// it (other companies, the users' service and password files) nor libpq's credential files, and
// says how the server's data are saved. Without a folder of its own nothing is written.
TEST(Backup, AziendaSulServerSalvaSoloLaSuaCartella)
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + QStringLiteral("/lavoro");
    const QString propria = base + QStringLiteral("/studio");
    const QString dest = tmp.path() + QStringLiteral("/dest");
    ASSERT_TRUE(QDir().mkpath(dest));
    scrivi(base + QStringLiteral("/pg_service.conf"), "[altro]\nhost=db\npassword=x\n");
    scrivi(base + QStringLiteral("/.pgpass"), "db:5432:*:altro:x\n");
    scrivi(base + QStringLiteral("/altra/czelnor.db"), "non nostra");
    scrivi(propria + QStringLiteral("/note.txt"), "note");
    scrivi(propria + QStringLiteral("/ESPORTAZIONI/bilancio.xlsx"), "xlsx");
    scrivi(propria + QStringLiteral("/.pgpass"), "db:5432:*:studio:segreta\n");
    scrivi(propria + QStringLiteral("/.pg_service.conf"), "[studio]\nhost=db\n");

    {
        RisponditoreScriptato r;
        const RisultatoBackup ris = salvaAziendaSulServer(propria, dest, r);
        ASSERT_EQ(ris.esito, EsitoOperazione::Riuscito);
        ASSERT_GE(r.visti().size(), 2);
        EXPECT_TRUE(r.visti()[1].testo.contains(QDir::toNativeSeparators(propria)));
        const QMap<QString, QByteArray> voci = scompatta(ris.archivio);
        EXPECT_EQ(voci.keys(), (QStringList{QStringLiteral("ESPORTAZIONI/bilancio.xlsx"), QStringLiteral("note.txt")}));
        EXPECT_EQ(voci.value(QStringLiteral("note.txt")), QByteArray("note"));
        EXPECT_EQ(QFileInfo(ris.archivio).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::Permissions());
    }
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")))
            .poi(QStringLiteral("S"), QStringLiteral("non ha una cartella di file locali"));
        AmbienteProva amb;
        ParametriBackup p{QString(), 3, true, giornoProva, QStringLiteral("studio")};
        const RisultatoBackup ris = Backup(amb).esegui(p);
        EXPECT_EQ(ris.esito, EsitoOperazione::Annullato);
        EXPECT_EQ(amb.chiusure, 0);
    }
    EXPECT_EQ(contenutoCartella(dest), QStringList{nomeProva});
}

// libpq's credential files never go into a backup: by their names in any letter case, and the
// files that PGPASSFILE and PGSERVICEFILE name, whatever they are called.
TEST(Backup, NessunFileDiCredenzialiNellArchivio)
{
    QTemporaryDir tmp;
    const QString propria = tmp.path() + QStringLiteral("/studio");
    const QString dest = tmp.path() + QStringLiteral("/dest");
    ASSERT_TRUE(QDir().mkpath(dest));
    scrivi(propria + QStringLiteral("/note.txt"), "note");
    struct Caso {
        const char *nome;  // under the company's folder
        const char *variabile;  // the environment variable that names it, or null
    };
    const Caso casi[] = {
        {"PGPASS.CONF", nullptr},
        {".PgPass", nullptr},
        {"PG_SERVICE.CONF", nullptr},
        {"sotto/.Pg_Service.Conf", nullptr},
        {"accesso.txt", "PGPASSFILE"},
        {"sotto/servizi.ini", "PGSERVICEFILE"},
    };
    const QByteArray primaPass = qgetenv("PGPASSFILE");
    const QByteArray primaServizi = qgetenv("PGSERVICEFILE");
    const bool avevaPass = qEnvironmentVariableIsSet("PGPASSFILE");
    const bool avevaServizi = qEnvironmentVariableIsSet("PGSERVICEFILE");
    for (const Caso &c : casi) {
        const QString file = propria + QLatin1Char('/') + QString::fromLatin1(c.nome);
        scrivi(file, "db:5432:*:studio:segreta\n");
        if (c.variabile)
            qputenv(c.variabile, file.toLocal8Bit());
    }
    {
        RisponditoreScriptato r;
        const RisultatoBackup ris = salvaAziendaSulServer(propria, dest, r);
        ASSERT_EQ(ris.esito, EsitoOperazione::Riuscito);
        EXPECT_EQ(scompatta(ris.archivio).keys(), QStringList{QStringLiteral("note.txt")});
    }
    auto ripristina = [](const char *nome, bool aveva, const QByteArray &valore) {
        if (aveva)
            qputenv(nome, valore);
        else
            qunsetenv(nome);
    };
    ripristina("PGPASSFILE", avevaPass, primaPass);
    ripristina("PGSERVICEFILE", avevaServizi, primaServizi);
}
