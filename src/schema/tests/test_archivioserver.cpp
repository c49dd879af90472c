// A company kept on a PostgreSQL server, reached through a libpq service: created on an empty
// database with its supervisor, opened when one is there, refused on an empty or foreign one
// with a message that says so; the server's password asked for when libpq has none; the
// warnings about credential files that others can read; libpq's messages in Italian.
#include "frame/core/accessoarchivio.h"
#include "frame/core/connessioneserver.h"
#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "schema/core/archivioserver.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Runs statements on the service's database with a plain connection of the test.
bool sulServizio(const QString &servizio, const QStringList &istruzioni)
{
    const QString nome = QStringLiteral("prova_") + servizio;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setConnectOptions(QStringLiteral("service=") + servizio);
        ok = db.open();
        EXPECT_TRUE(ok) << db.lastError().text().toStdString();
        for (const QString &sql : istruzioni) {
            QSqlQuery q(db);
            if (ok && !q.exec(sql)) {
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

QVariant valore(database_link &link, const QString &sql)
{
    const auto r = link.eseguiquery2(sql);
    return r && r->righe() > 0 ? r->valore(0, 0) : QVariant();
}

// No message shown about a server company talks of a missing table or of the write check.
void nessunMessaggioTecnico(const RisponditoreScriptato &r)
{
    for (const AvvisoVisto &v : r.visti())
        for (const char *vietato : {"deve poterlo leggere e modificare", "does not exist", "relation", "fe_sendauth"})
            EXPECT_FALSE(v.testo.contains(QLatin1String(vietato))) << v.testo.toStdString();
}

void scrivi(const QString &file, const QByteArray &testo, QFileDevice::Permissions permessi)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(file, permessi));
}

const QFileDevice::Permissions PRIVATO = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions APERTO = PRIVATO | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// An environment variable set for the scope and given back afterwards.
class Variabile {
public:
    Variabile(const char *nome, const QByteArray &valore) : nome_(nome), c_(qEnvironmentVariableIsSet(nome)), prima_(qgetenv(nome))
    {
        if (valore.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valore);
    }
    ~Variabile()
    {
        if (c_)
            qputenv(nome_, prima_);
        else
            qunsetenv(nome_);
    }

private:
    const char *nome_;
    bool c_;
    QByteArray prima_;
};

} // namespace

TEST(ArchivioServer, CreatoSulDatabaseVuotoPoiAperto)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    RisponditoreScriptato r;
    const QString hash = hashPassword(QStringLiteral("Sul-server-1"));
    const RisultatoArchivioServer creato = creaOApriArchivioServer(server.servizio(), 3, QStringLiteral("capo"), hash, 2012);
    ASSERT_EQ(creato.esito, EsitoArchivioServer::Creato) << creato.messaggio.toStdString();
    {
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
        EXPECT_EQ(esaminaServer(link).contenuto, ContenutoServer::Archivio);
        EXPECT_EQ(valore(link, QStringLiteral("SELECT qualecont FROM czelnor.datigen WHERE id = 1")).toInt(), 3);
        EXPECT_EQ(valore(link, QStringLiteral("SELECT esercur FROM czelnor.datigen WHERE id = 1")).toInt(), 2012);
        EXPECT_EQ(valore(link, QStringLiteral("SELECT login FROM czelnor.utenti WHERE id_utente = 1")).toString().trimmed(),
                  QStringLiteral("capo"));
        EXPECT_TRUE(verificaPassword(valore(link, QStringLiteral("SELECT pw FROM czelnor.utenti WHERE id_utente = 1")).toString(),
                                     QStringLiteral("Sul-server-1")));
        EXPECT_EQ(valore(link, QStringLiteral("SELECT count(*) FROM czelnor.eserc WHERE id_anno = 2012")).toInt(), 1);
    }
    // The same service again: the company there is opened as it is, its supervisor untouched.
    const RisultatoArchivioServer aperto =
        creaOApriArchivioServer(server.servizio(), 5, QStringLiteral("altro"), hashPassword(QStringLiteral("x")), 2013);
    EXPECT_EQ(aperto.esito, EsitoArchivioServer::Aperto) << aperto.messaggio.toStdString();
    EXPECT_EQ(verificaArchivioServer(server.servizio()).esito, EsitoArchivioServer::Aperto);
    {
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
        EXPECT_EQ(valore(link, QStringLiteral("SELECT qualecont FROM czelnor.datigen WHERE id = 1")).toInt(), 3);
        EXPECT_EQ(valore(link, QStringLiteral("SELECT count(*) FROM czelnor.utenti")).toInt(), 1);
    }

    // Taken back only while nothing has been written to it.
    ASSERT_TRUE(sulServizio(server.servizio(), {QStringLiteral("INSERT INTO czelnor.partcapo (numreg) VALUES (1)")}));
    EXPECT_FALSE(eliminaArchivioServerNuovo(server.servizio()));
    EXPECT_EQ(verificaArchivioServer(server.servizio()).esito, EsitoArchivioServer::Aperto);
    ASSERT_TRUE(sulServizio(server.servizio(), {QStringLiteral("DELETE FROM czelnor.partcapo")}));
    EXPECT_TRUE(eliminaArchivioServerNuovo(server.servizio()));
    const RisultatoArchivioServer vuoto = verificaArchivioServer(server.servizio());
    EXPECT_EQ(vuoto.esito, EsitoArchivioServer::Rifiutato);
    EXPECT_TRUE(vuoto.messaggio.contains(QStringLiteral("è vuoto"))) << vuoto.messaggio.toStdString();
    nessunMessaggioTecnico(r);
}

// A database that holds no company, or something else, is named for what it is and left as it was.
TEST(ArchivioServer, DatabaseVuotoOEstraneoRifiutatiConUnMessaggio)
{
    struct Caso {
        const char *nome;
        QStringList preparazione;
        bool creare;       // through the creation (else through the check of a typed service)
        bool supervisore;  // the creation is given a supervisor
        const char *atteso;
    };
    const Caso casi[] = {
        {"vuoto, aggiunto per servizio", {}, false, true, "è vuoto"},
        {"vuoto, senza supervisore", {}, true, false, "servono il supervisore"},
        {"tabelle di un altro programma", {QStringLiteral("CREATE TABLE public.clienti (id integer)")}, true, true,
         "public.clienti"},
        {"schema czelnor senza archivio",
         {QStringLiteral("CREATE SCHEMA czelnor"), QStringLiteral("CREATE TABLE czelnor.appunti (x integer)")}, true, true,
         "czelnor.appunti"},
        {"altro programma, aggiunto per servizio", {QStringLiteral("CREATE TABLE public.clienti (id integer)")}, false, true,
         "public.clienti"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        DatabasePostgresProva server;
        ASSERT_TRUE(server.valido()) << server.errore().toStdString();
        if (!c.preparazione.isEmpty()) {
            ASSERT_TRUE(sulServizio(server.servizio(), c.preparazione));
        }
        RisponditoreScriptato r;
        const RisultatoArchivioServer esito =
            c.creare ? creaOApriArchivioServer(server.servizio(), 2, QStringLiteral("admin"),
                                               c.supervisore ? hashPassword(QStringLiteral("Segreta-1")) : QString())
                     : verificaArchivioServer(server.servizio());
        EXPECT_EQ(esito.esito, EsitoArchivioServer::Rifiutato);
        EXPECT_TRUE(esito.messaggio.startsWith(QStringLiteral("Archivio non creato sul server"))) << esito.messaggio.toStdString();
        EXPECT_TRUE(esito.messaggio.contains(QString::fromUtf8(c.atteso))) << esito.messaggio.toStdString();
        EXPECT_TRUE(esito.messaggio.contains(server.servizio()));
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
        EXPECT_EQ(valore(link, QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                              "'czelnor' AND table_name = 'datigen'"))
                      .toInt(),
                  0);
        nessunMessaggioTecnico(r);
    }
}

TEST(ArchivioServer, ServizioNonDefinitoONomeNonValido)
{
    const RisultatoArchivioServer mancante = verificaArchivioServer(QStringLiteral("tavrin_servizio_che_non_esiste"));
    EXPECT_EQ(mancante.esito, EsitoArchivioServer::Rifiutato);
    EXPECT_TRUE(mancante.messaggio.contains(QStringLiteral("non è definito"))) << mancante.messaggio.toStdString();
    const RisultatoArchivioServer storto = verificaArchivioServer(QStringLiteral("host=altrove dbname=x"));
    EXPECT_EQ(storto.esito, EsitoArchivioServer::Rifiutato);
    EXPECT_TRUE(storto.messaggio.contains(QStringLiteral("non valido"))) << storto.messaggio.toStdString();
}

// A role of the group that the test cluster makes log in with a password, its own database, and
// a service without password, with no password file: libpq has no password for it.
class ServerConPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("PGHOST")) << "PGHOST non impostato";
        ASSERT_TRUE(cartella_.isValid());
        ruolo_ = QStringLiteral("tavrin_pw_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
        // The group may already be there (another run on the same cluster).
        amministra(QStringLiteral("CREATE ROLE tavrin_con_password NOLOGIN"), true);
        ASSERT_TRUE(amministra(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE tavrin_con_password")
                                   .arg(ruolo_, PAROLA)));
        ASSERT_TRUE(amministra(QStringLiteral("CREATE DATABASE %1 OWNER %1").arg(ruolo_)));
        creato_ = true;
        const QString file = cartella_.filePath(QStringLiteral("pg_service.conf"));
        QString testo = QStringLiteral("[%1]\nhost=%2\nuser=%1\ndbname=%1\n").arg(ruolo_, qEnvironmentVariable("PGHOST"));
        if (!qEnvironmentVariableIsEmpty("PGPORT"))
            testo += QStringLiteral("port=%1\n").arg(qEnvironmentVariable("PGPORT"));
        scrivi(file, testo.toUtf8(), PRIVATO);
        servizi_ = std::make_unique<Variabile>("PGSERVICEFILE", QFile::encodeName(file));
        passfile_ = std::make_unique<Variabile>("PGPASSFILE", QFile::encodeName(cartella_.filePath(QStringLiteral("nessuno"))));
        password_ = std::make_unique<Variabile>("PGPASSWORD", QByteArray());
        ASSERT_TRUE(provaServer(ruolo_).mancaPassword)
            << "il server di prova non chiede la parola chiave al gruppo tavrin_con_password (scripts/pgcluster.sh)";
    }
    void TearDown() override
    {
        password_.reset();
        passfile_.reset();
        servizi_.reset();
        if (creato_) {
            amministra(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ruolo_));
            amministra(QStringLiteral("DROP ROLE IF EXISTS %1").arg(ruolo_));
        }
    }
    static bool amministra(const QString &sql, bool puoFallire = false)
    {
        QString errore;
        const bool ok = amministraServer(sql, errore);
        if (!ok && !puoFallire)
            ADD_FAILURE() << sql.toStdString() << ": " << errore.toStdString();
        return ok;
    }

    static inline const QString PAROLA = QStringLiteral("Parola-Del-Server-7");
    QTemporaryDir cartella_;
    QString ruolo_;
    bool creato_ = false;
    std::unique_ptr<Variabile> servizi_, passfile_, password_;
};

TEST_F(ServerConPassword, ChiestaNonMostrataNeConservata)
{
    const QString hash = hashPassword(QStringLiteral("Supervisore-1"));
    {
        // Cancelled: nothing is created, and the message is the program's own.
        RisponditoreScriptato r;
        r.poi(QString(), QStringLiteral("chiede la parola chiave"))
            .poi(QStringLiteral("S"), QStringLiteral("la parola chiave non è stata data"));
        EXPECT_EQ(creaOApriArchivioServer(ruolo_, 2, QStringLiteral("admin"), hash).esito, EsitoArchivioServer::Rifiutato);
        ASSERT_EQ(r.visti().size(), 2);
        EXPECT_EQ(r.visti()[0].tipo, RisponditoreScriptato::TIPO_SEGRETO);
        EXPECT_TRUE(r.visti()[0].testo.contains(ruolo_));
        nessunMessaggioTecnico(r);
    }
    {
        // A wrong password is said so and asked again; the right one opens the connection.
        RisponditoreScriptato r;
        r.poi(QStringLiteral("sbagliata"), QStringLiteral("chiede la parola chiave"))
            .poi(PAROLA, QStringLiteral("Parola chiave errata"));
        const RisultatoArchivioServer esito = creaOApriArchivioServer(ruolo_, 2, QStringLiteral("admin"), hash);
        EXPECT_EQ(esito.esito, EsitoArchivioServer::Creato) << esito.messaggio.toStdString();
        for (const AvvisoVisto &v : r.visti()) {
            EXPECT_EQ(v.tipo, RisponditoreScriptato::TIPO_SEGRETO);
            EXPECT_FALSE(v.testo.contains(PAROLA));
        }
        nessunMessaggioTecnico(r);
    }
    {
        // The password given is kept for the run: a new connection asks nothing.
        RisponditoreScriptato r;
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, ruolo_));
        EXPECT_EQ(valore(link, QStringLiteral("SELECT current_user")).toString(), ruolo_);
        EXPECT_TRUE(r.visti().isEmpty());
    }
    // Nothing of it in the service file.
    QFile f(cartella_.filePath(QStringLiteral("pg_service.conf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(PAROLA.toUtf8()));
}

// One question for the run: the password given at the first connection of a service opens every
// later one (the login's, the queries' regeneration's, the company list's), and a connection
// that the server dropped is opened again without asking.
TEST_F(ServerConPassword, ChiestaUnaVoltaPerTutteLeConnessioni)
{
    RisponditoreScriptato r;
    r.poi(PAROLA, QStringLiteral("chiede la parola chiave"));
    std::vector<std::unique_ptr<database_link>> link;
    for (int i = 0; i < 4; ++i) {
        link.push_back(std::make_unique<database_link>());
        ASSERT_TRUE(link.back()->connettidatabase(QString(), false, true, ruolo_)) << i;
    }
    EXPECT_EQ(valore(*link.back(), QStringLiteral("SELECT current_user")).toString(), ruolo_);
    link.front()->disconnettidatabase();
    ASSERT_TRUE(link.front()->connettidatabase(QString(), false, true, ruolo_));
    // The server ends the first link's session (a restart): the next statement opens it again.
    const qint64 pid = valore(*link.front(), QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    ASSERT_TRUE(amministra(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    for (int i = 0; i < 100 && valore(*link.back(), QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                                                        .arg(pid))
                                       .toInt() > 0;
         ++i)
        QThread::msleep(50);
    QCoreApplication::processEvents();
    const auto dopo = link.front()->eseguiquery2(QStringLiteral("SELECT current_user"));
    ASSERT_TRUE(dopo);
    EXPECT_EQ(dopo->testo(0, 0), ruolo_);
    ASSERT_EQ(r.visti().size(), 1);
    EXPECT_EQ(r.visti()[0].tipo, RisponditoreScriptato::TIPO_SEGRETO);
}

// A kept password that the server no longer accepts (changed meanwhile) is asked again, once,
// and the new one is kept in its place.
TEST_F(ServerConPassword, RifiutataVieneChiestaDiNuovo)
{
    const QString nuova = QStringLiteral("Nuova-Parola-Del-Server-8");
    {
        RisponditoreScriptato r;
        r.poi(PAROLA, QStringLiteral("chiede la parola chiave"));
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, ruolo_));
    }
    ASSERT_TRUE(amministra(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(ruolo_, nuova)));
    {
        RisponditoreScriptato r;
        r.poi(nuova, QStringLiteral("Il server non accetta più la parola chiave data prima"));
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, ruolo_));
        ASSERT_EQ(r.visti().size(), 1);
        EXPECT_EQ(r.visti()[0].tipo, RisponditoreScriptato::TIPO_SEGRETO);
        EXPECT_TRUE(r.visti()[0].testo.contains(ruolo_));
    }
    RisponditoreScriptato r;
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QString(), false, true, ruolo_));
    EXPECT_TRUE(r.visti().isEmpty());
}

// A wrong password kept in the password file: the question names the file, and the password
// typed opens the connection.
TEST_F(ServerConPassword, ParolaErrataNelFileDellePasswordNominaIlFile)
{
    const QString pgpass = cartella_.filePath(QStringLiteral("pgpass"));
    scrivi(pgpass, QStringLiteral("*:*:*:%1:sbagliata\n").arg(ruolo_).toUtf8(), PRIVATO);
    Variabile file("PGPASSFILE", QFile::encodeName(pgpass));
    RisponditoreScriptato r;
    r.poi(PAROLA, QStringLiteral("Il server rifiuta la parola chiave dell'utente ") + ruolo_ +
                      QStringLiteral(" scritta nel file delle parole chiave ") + QDir::toNativeSeparators(pgpass));
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QString(), false, true, ruolo_));
    ASSERT_EQ(r.visti().size(), 1);
    EXPECT_EQ(r.visti()[0].tipo, RisponditoreScriptato::TIPO_SEGRETO);
    nessunMessaggioTecnico(r);
}

// A connection refused for a reason the user can mend is told in words: the server's number
// only when it gave one, the service named, no internal names of the program.
TEST_F(ServerConPassword, MessaggioDiConnessioneSenzaNomiInterni)
{
    RisponditoreScriptato r;
    r.poi(QString(), QStringLiteral("chiede la parola chiave"))
        .poi(QStringLiteral("S"), QStringLiteral("la parola chiave non è stata data"));
    database_link link;
    EXPECT_FALSE(link.connettidatabase(QString(), false, true, ruolo_));
    ASSERT_EQ(r.visti().size(), 2);
    const QString testo = r.visti()[1].testo;
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Errore del server\n"))) << qPrintable(testo);
    EXPECT_FALSE(testo.contains(QStringLiteral(" n. "))) << qPrintable(testo);
    EXPECT_TRUE(testo.contains(QStringLiteral("Server: servizio ") + ruolo_)) << qPrintable(testo);
    for (const char *interno : {"Operazione", "connettidatabase", "Connessione: "})
        EXPECT_FALSE(testo.contains(QLatin1String(interno))) << qPrintable(testo);
}

// A service file that holds a password and that others can read, and a password file that
// others can read (libpq ignores it), are each named in a warning; private ones are not.
TEST(ArchivioServer, AvvisiSuiFileDelleCredenziali)
{
    QTemporaryDir cartella;
    const QString servizi = cartella.filePath(QStringLiteral("pg_service.conf"));
    const QString pgpass = cartella.filePath(QStringLiteral("pgpass"));
    Variabile file("PGSERVICEFILE", QFile::encodeName(servizi));
    Variabile pass("PGPASSFILE", QFile::encodeName(pgpass));
    struct Caso {
        const char *nome;
        bool conPassword;
        QFileDevice::Permissions servizio;
        QFileDevice::Permissions password;  // {} no password file
        QStringList attesi;  // the files named
    };
    const Caso casi[] = {
        {"parola nel file dei servizi leggibile", true, APERTO, {}, {servizi}},
        {"parola nel file dei servizi privato", true, PRIVATO, {}, {}},
        {"file dei servizi leggibile senza parola", false, APERTO, {}, {}},
        {"file delle parole chiave leggibile", false, PRIVATO, APERTO, {pgpass}},
        {"file delle parole chiave privato", false, PRIVATO, PRIVATO, {}},
        {"tutti e due leggibili", true, APERTO, APERTO, {servizi, pgpass}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(servizi,
               QByteArray("[studio]\nhost=server.studio\ndbname=studio\nuser=studio\n") +
                   (c.conPassword ? QByteArray("password=segreta\n") : QByteArray()),
               c.servizio);
        QFile::remove(pgpass);
        if (c.password != QFileDevice::Permissions())
            scrivi(pgpass, "server.studio:5432:studio:studio:segreta\n", c.password);
        const std::optional<ServizioPostgres> s = leggiServizio(QStringLiteral("studio"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->host, QStringLiteral("server.studio"));
        EXPECT_EQ(s->conPassword, c.conPassword);
        const QStringList avvisi = avvisiCredenziali(*s);
        ASSERT_EQ(avvisi.size(), c.attesi.size()) << avvisi.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < avvisi.size(); ++i) {
            EXPECT_TRUE(avvisi[i].contains(c.attesi[i])) << avvisi[i].toStdString();
            EXPECT_FALSE(avvisi[i].contains(QLatin1String("segreta")));
        }
    }
}

// The warning reaches the user when the program connects (once per service in a run).
TEST(ArchivioServer, AvvisoAlCollegamento)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PGHOST"));
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    QTemporaryDir cartella;
    const QString servizi = cartella.filePath(QStringLiteral("pg_service.conf"));
    QString testo = QStringLiteral("[%1]\nhost=%2\ndbname=%1\npassword=inutile\n").arg(server.servizio(), qEnvironmentVariable("PGHOST"));
    if (!qEnvironmentVariableIsEmpty("PGPORT"))
        testo += QStringLiteral("port=%1\n").arg(qEnvironmentVariable("PGPORT"));
    if (!qEnvironmentVariableIsEmpty("PGUSER"))
        testo += QStringLiteral("user=%1\n").arg(qEnvironmentVariable("PGUSER"));
    scrivi(servizi, testo.toUtf8(), APERTO);
    Variabile file("PGSERVICEFILE", QFile::encodeName(servizi));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QDir::toNativeSeparators(servizi));
    database_link link;
    EXPECT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
    link.disconnettidatabase();
    EXPECT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
    EXPECT_EQ(r.visti().size(), 1);
}

TEST(ArchivioServer, MessaggiDiLibpqInItaliano)
{
    const struct {
        const char *libpq;
        const char *atteso;
    } casi[] = {
        {"fe_sendauth: no password supplied\n", "non ne è stata data nessuna"},
        {"connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: FATAL:  password authentication failed for "
         "user \"studio\"\n",
         "parola chiave errata per l'utente studio"},
        {"definition of service \"studio\" not found\n", "il servizio studio non è definito"},
        {"connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: FATAL:  database \"studio\" does not exist\n",
         "il database studio non esiste"},
        {"connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: No such file or directory\n\tIs the server "
         "running locally and accepting connections on that socket?\n",
         "il server non risponde"},
        {"WARNING: password file \"/home/a/.pgpass\" has group or world access; permissions should be u=rw (0600) or "
         "less\n",
         "/home/a/.pgpass è leggibile da altri"},
        {"qualcosa di nuovo", "Risposta di libpq: qualcosa di nuovo"},
    };
    for (const auto &c : casi) {
        const QString testo = testoLibpqItaliano(QString::fromUtf8(c.libpq));
        EXPECT_TRUE(testo.startsWith(QStringLiteral("Connessione al server non riuscita"))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QString::fromUtf8(c.atteso))) << testo.toStdString();
    }
}

// The server's warnings reach the user once the action is over, outside its transaction; its
// notices (a cascade of a drop) do not reach the user, nor the standard error.
TEST(ArchivioServer, AvvisiDelServerAllUtente)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
    RisponditoreScriptato r;
    ASSERT_TRUE(link.begintransaction());
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("DO $$ BEGIN RAISE NOTICE 'solo una nota'; RAISE WARNING 'attenzione "
                                                  "al disco'; END $$")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.visti().isEmpty());
    ASSERT_TRUE(link.commit());
    r.poi(QStringLiteral("S"), QStringLiteral("Avviso del server PostgreSQL"));
    for (int i = 0; i < 100 && r.visti().isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(r.visti().size(), 1);
    EXPECT_TRUE(r.visti()[0].testo.contains(QStringLiteral("attenzione al disco")));
    EXPECT_FALSE(r.visti()[0].testo.contains(QStringLiteral("solo una nota")));
}
