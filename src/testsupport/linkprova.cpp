#include "testsupport/linkprova.h"
#include "frame/core/errori.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QUuid>

namespace tavrin::test {

namespace {

QString nuovoNome(const QString &radice)
{
    return radice + QUuid::createUuid().toString(QUuid::Id128);
}

bool sqlSemplice(QSqlDatabase db, const QString &sql, QString *errore = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (errore)
        *errore = q.lastError().text();
    return false;
}

QSqlDatabase serverPostgres(const QString &nome, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("PGHOST"));
    db.setPort(qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432);
    db.setUserName(qEnvironmentVariable("PGUSER"));
    db.setPassword(qEnvironmentVariable("PGPASSWORD"));
    db.setDatabaseName(database);
    return db;
}

} // namespace

LinkProva::~LinkProva()
{
    if (livello_ > 0)
        abort();
    if (!nome_.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(nome_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(nome_);
    }
}

std::unique_ptr<LinkProva> LinkProva::sqlite(const QString &file, int attesaMs, bool inizioImmediato)
{
    std::unique_ptr<LinkProva> l(new LinkProva);
    l->nome_ = nuovoNome(QStringLiteral("prova_sqlite_"));
    l->motore_ = Motore::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), l->nome_);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attesaMs));
    l->inizioImmediato_ = inizioImmediato;
    if (!db.open())
        return l;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS czelnor"));
    q.addBindValue(file);
    l->aperto_ = q.exec();
    return l;
}

std::unique_ptr<LinkProva> LinkProva::postgres(const QString &database)
{
    std::unique_ptr<LinkProva> l(new LinkProva);
    l->nome_ = nuovoNome(QStringLiteral("prova_pg_"));
    l->motore_ = Motore::PostgreSQL;
    QSqlDatabase db = serverPostgres(l->nome_, database);
    l->aperto_ = db.open() && sqlSemplice(db, QStringLiteral("SET lock_timeout = '10s'"));
    return l;
}

QSqlDatabase LinkProva::connessione() const { return QSqlDatabase::database(nome_, false); }

bool LinkProva::esegui(const QString &sql) { return sqlSemplice(connessione(), sql); }

bool LinkProva::begintransaction()
{
    if (livello_ == 0) {
        QSqlQuery q(connessione());
        if (!q.exec(motore_ == Motore::SQLite && inizioImmediato_ ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) {
            registraErrore(q.lastError());
            return false;
        }
        soloRollback_ = false;
    }
    ++livello_;
    return true;
}

void LinkProva::chiudiTransazione(bool commit)
{
    std::vector<std::function<void(bool)>> chiamate;
    chiamate.swap(alTermine_);
    for (auto &c : chiamate)
        c(commit);
}

bool LinkProva::commit()
{
    azzeraErrore();
    if (livello_ == 0)
        return true;
    if (livello_ > 1) {
        --livello_;
        return true;
    }
    livello_ = 0;
    QSqlQuery q(connessione());
    if (soloRollback_) {
        q.exec(QStringLiteral("ROLLBACK"));
        chiudiTransazione(false);
        return false;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        registraErrore(q.lastError());
        QSqlQuery(connessione()).exec(QStringLiteral("ROLLBACK"));
        chiudiTransazione(false);
        return false;
    }
    chiudiTransazione(true);
    return true;
}

void LinkProva::rollback()
{
    if (livello_ == 0)
        return;
    if (livello_ > 1) {
        --livello_;
        soloRollback_ = true;
        return;
    }
    livello_ = 0;
    QSqlQuery(connessione()).exec(QStringLiteral("ROLLBACK"));
    chiudiTransazione(false);
}

void LinkProva::abort()
{
    if (livello_ == 0)
        return;
    livello_ = 0;
    QSqlQuery(connessione()).exec(QStringLiteral("ROLLBACK"));
    chiudiTransazione(false);
}

void LinkProva::allaChiusura(std::function<void(bool)> esito)
{
    if (livello_ > 0)
        alTermine_.push_back(std::move(esito));
}

int LinkProva::registraErrore(const QSqlError &e)
{
    ErroreMotore m;
    m.messaggio = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const QString codice = e.nativeErrorCode();
    if (motore_ == Motore::SQLite) {
        const int n = codice.toInt() & 0xff;
        if (n == 5)
            m.numero = ERR_FILEINUSO;
        else if (n == 6)
            m.numero = ERR_RECORDINUSO;
        else if (m.messaggio.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
            m.numero = ERR_INDICEUNIVOCO;
        else
            m.numero = ERR_SERVER;
    } else {
        if (codice == QLatin1String("23505"))
            m.numero = ERR_INDICEUNIVOCO;
        else if (codice == QLatin1String("55P03"))
            m.numero = ERR_FILEINUSO;
        else if (codice == QLatin1String("40P01") || codice == QLatin1String("40001"))
            m.numero = ERR_RECORDINUSO;
        else
            m.numero = ERR_SERVER;
    }
    if (m.numero == ERR_SERVER) {
        m.nativo = codice;
        m.testoServer = m.messaggio;
    }
    impostaErrore(m);
    return m.numero;
}

DatabasePostgresProva::DatabasePostgresProva()
{
    if (qEnvironmentVariableIsEmpty("PGHOST")) {
        errore_ = QStringLiteral("PGHOST non impostato: nessun server PostgreSQL per il test");
        return;
    }
    const QString conn = nuovoNome(QStringLiteral("prova_admin_"));
    const QString nome = QStringLiteral("tavrin_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    {
        QSqlDatabase db = serverPostgres(conn, qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
        if (!db.open())
            errore_ = db.lastError().text();
        else if (!sqlSemplice(db, QStringLiteral("CREATE DATABASE ") + nome, &errore_))
            ;
        else
            nome_ = nome;
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

DatabasePostgresProva::~DatabasePostgresProva()
{
    if (nome_.isEmpty())
        return;
    const QString conn = nuovoNome(QStringLiteral("prova_admin_"));
    {
        QSqlDatabase db = serverPostgres(conn, qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
        if (db.open())
            sqlSemplice(db, QStringLiteral("DROP DATABASE IF EXISTS ") + nome_ + QStringLiteral(" WITH (FORCE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

bool creaTabelleProva(LinkProva &link)
{
    const bool pg = link.motore() == Motore::PostgreSQL;
    const QString reale = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    auto t = [](int n) { return QStringLiteral("VARCHAR(%1) NOT NULL DEFAULT ''").arg(n); };
    const QString i = QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    const QString d = reale + QStringLiteral(" NOT NULL DEFAULT 0");
    QStringList ddl;
    if (pg)
        ddl << QStringLiteral("CREATE SCHEMA IF NOT EXISTS czelnor");
    ddl << QStringLiteral("CREATE TABLE czelnor.ids (tabella %1 PRIMARY KEY, nextid %2)").arg(t(10), i)
        << QStringLiteral("CREATE TABLE czelnor.utenti (id_utente %1 PRIMARY KEY, nome %2, pw %1, login %3)")
               .arg(i, t(30), t(10))
        << QStringLiteral("CREATE TABLE czelnor.datigen (id %1 PRIMARY KEY, esercur %1, bilapert %2, optconto1 %2)")
               .arg(i, t(6))
        << QStringLiteral("CREATE TABLE czelnor.pconti (id %1 PRIMARY KEY, classe %2, gruppo %3, conto %3, sotto %3, "
                          "descr %4)")
               .arg(t(6), t(1), i, t(50))
        << QStringLiteral("CREATE TABLE czelnor.conteser (id_rec %1 PRIMARY KEY, id_anno %1, vocepianoc %2, "
                          "totcassa %3, totcompe %3, darecassa %3, darecompe %3, averecassa %3, averecompe %3, "
                          "budganno %3)")
               .arg(i, t(6), d)
        << (pg ? QStringLiteral("CREATE UNIQUE INDEX conteser_anno_voce ON czelnor.conteser (id_anno, vocepianoc)")
               : QStringLiteral("CREATE UNIQUE INDEX czelnor.conteser_anno_voce ON conteser (id_anno, vocepianoc)"))
        << QStringLiteral("CREATE TABLE czelnor.partmovi (id_movi %1 PRIMARY KEY, numreg_id %1, datareg %2, "
                          "dareavere %3, importo %4, codiva %5, codnatura %6, gruppo %1, conto %1, sotto %1, "
                          "contoalfa %7)")
               .arg(i, t(10), t(1), d, t(2), t(4), t(6))
        << QStringLiteral("CREATE TABLE czelnor.causmovi (id_causm %1 PRIMARY KEY, numcau %1, subconto %2, "
                          "dareavere %3, codice %4, formula %5, cnatura %6, mostracont %3)")
               .arg(i, t(6), t(1), t(2), t(41), t(4))
        << QStringLiteral("CREATE TABLE czelnor.anagcf (anag_id %1 PRIMARY KEY, codclifo %1, natclifo %1, "
                          "denom %2)")
               .arg(i, t(101))
        << QStringLiteral("CREATE TABLE czelnor.scadenze (scad_id %1 PRIMARY KEY, datascad %2, numpartita %1, "
                          "descrscad %3, codelab %1, giorno %1, mese %1, importo %4)")
               .arg(i, t(10), t(40), d)
        << QStringLiteral("CREATE TABLE czelnor.condpag (codice %1 PRIMARY KEY, descr %2, giorni1 %1, giorni2 %1, "
                          "giorni3 %1, finemese %3, conriba %4)")
               .arg(i, t(50), t(2), t(1))
        << QStringLiteral("CREATE TABLE czelnor.speclifo (dataagg %1 PRIMARY KEY, t13 %2, c13 %2)").arg(t(16), t(20));
    for (const QString &s : ddl)
        if (!link.esegui(s))
            return false;
    return true;
}

} // namespace tavrin::test
