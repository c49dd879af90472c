/*
 * Parses the PostgreSQL service files, reports where credentials are kept, holds the passwords
 * given during the run and tries connections through libpq, turning its messages into Italian. A
 * parsed section becomes a ServizioPostgres that feeds the descriptions and warnings. The
 * connection attempt hands libpq the service name instead, so what is parsed here has no influence
 * on how libpq connects. The kept passwords live in one table for the whole process, which
 * provaServer does not consult: its caller passes the password in.
 */
#include "frame/core/connessioneserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <libpq-fe.h>
#include <sys/stat.h>

#include <vector>

namespace tavrin {

namespace {

// Where Debian's libpq looks for the system's service file when PGSYSCONFDIR is not set.
const QString CARTELLA_SISTEMA = QStringLiteral("/etc/postgresql-common");

// True when users other than the owner may read the file.
bool leggibileDaAltri(const QString &file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    // Any permission of the group or of others counts, not just reading: 0640 leaves 0040 and
    // gives true, 0600 leaves 0 and gives false.
    return (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

// Scans the file line by line and fills the result from the first section with this name. A file
// that cannot be opened gives the same nullopt as one without the section.
std::optional<ServizioPostgres> cercaNelFile(const QString &file, const QString &nome)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&f);
    std::optional<ServizioPostgres> trovato;
    bool dentro = false;
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        if (riga.startsWith(QLatin1Char('['))) {
            // The next header ends the wanted section, so a second section of the same name
            // further down is not merged into the first.
            if (dentro)
                break;
            // Blanks inside the brackets are dropped, so "[ prova ]" matches "prova"; the
            // comparison is case-sensitive. A header without its closing bracket matches nothing,
            // and the lines under it are skipped.
            dentro = riga.endsWith(QLatin1Char(']')) && riga.mid(1, riga.size() - 2).trimmed() == nome;
            if (dentro) {
                trovato = ServizioPostgres{};
                trovato->nome = nome;
                trovato->file = file;
            }
            continue;
        }
        if (!dentro)
            continue;
        // The line is split at the first "=", so a value may itself contain that sign:
        // "dbname=a=b" gives the value "a=b".
        const int uguale = riga.indexOf(QLatin1Char('='));
        if (uguale < 0)
            continue;
        const QString chiave = riga.left(uguale).trimmed();
        const QString valore = riga.mid(uguale + 1).trimmed();
        if (chiave == QLatin1String("host") || chiave == QLatin1String("hostaddr")) {
            // "host" wins whatever the order of the lines: it overwrites a "hostaddr" already
            // taken, while "hostaddr" fills the field just when it is still empty.
            if (trovato->host.isEmpty() || chiave == QLatin1String("host"))
                trovato->host = valore;
        } else if (chiave == QLatin1String("port")) {
            trovato->porta = valore;
        } else if (chiave == QLatin1String("dbname")) {
            trovato->database = valore;
        } else if (chiave == QLatin1String("user")) {
            trovato->utente = valore;
        } else if (chiave == QLatin1String("password")) {
            // The value is dropped here; the warnings need to know just that the section holds
            // one.
            trovato->conPassword = true;
        } else if (chiave == QLatin1String("passfile")) {
            trovato->filePassword = valore;
        }
    }
    return trovato;
}

struct Traduzione {
    const char *modello;  // a regular expression over libpq's English text
    const char *testo;    // the Italian text; %1 the first captured name
};

// The first row that matches decides the text. The rows about passwords, roles and databases must
// stay above the broad "connection to server .* failed", because libpq can put that wording in
// front of the specific reason in the same message.
const Traduzione TRADUZIONI[] = {
    {R"(no password supplied)", "il server chiede una parola chiave e non ne è stata data nessuna"},
    {R"(password authentication failed for user \"([^\"]*)\")", "parola chiave errata per l'utente %1"},
    {R"(definition of service \"([^\"]*)\" not found)",
     "il servizio %1 non è definito nel file dei servizi (pg_service.conf)"},
    {R"(service file \"([^\"]*)\" not found)", "il file dei servizi %1 non esiste"},
    {R"(database \"([^\"]*)\" does not exist)", "il database %1 non esiste sul server"},
    {R"(role \"([^\"]*)\" does not exist)", "l'utente %1 non esiste sul server"},
    {R"(permission denied for database \"?([^\"\s]*)\"?)", "l'utente non ha il permesso di collegarsi al database %1"},
    {R"(password file \"([^\"]*)\" has group or world access)",
     "il file delle parole chiave %1 è leggibile da altri utenti: libpq lo ignora finché i permessi non sono 0600"},
    {R"(pg_hba\.conf)", "il server non accetta collegamenti da questo utente o da questo computer (pg_hba.conf)"},
    {R"(could not translate host name \"([^\"]*)\")", "il nome del server %1 è sconosciuto"},
    {R"(timeout expired)", "il server non ha risposto in tempo"},
    {R"(server closed the connection unexpectedly)", "il server ha chiuso la connessione"},
    {R"(Connection refused|No such file or directory|could not connect to server|connection to server .* failed)",
     "il server non risponde: è avviato? L'indirizzo e la porta del servizio sono giusti?"},
    {R"(too many connections|remaining connection slots)", "il server ha già troppe connessioni aperte"},
    {R"(the database system is starting up)", "il server si sta avviando: riprovare fra poco"},
    {R"(the database system is shutting down)", "il server si sta fermando"},
};

} // namespace

bool nomeServizioValido(const QString &nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return valido.match(nome).hasMatch();
}

QStringList fileServizi()
{
    QStringList file;
    const QString utente = qEnvironmentVariableIsEmpty("PGSERVICEFILE")
                               ? QDir::home().filePath(QStringLiteral(".pg_service.conf"))
                               : qEnvironmentVariable("PGSERVICEFILE");
    const QString sistema =
        QDir(qEnvironmentVariable("PGSYSCONFDIR", CARTELLA_SISTEMA)).filePath(QStringLiteral("pg_service.conf"));
    // The user's file comes first and so takes precedence in leggiServizio. When both settings
    // lead to the same path, it is listed once.
    for (const QString &f : {utente, sistema})
        if (QFileInfo(f).isFile() && !file.contains(f))
            file.append(f);
    return file;
}

std::optional<ServizioPostgres> leggiServizio(const QString &nome)
{
    // The first file that has the section supplies all of it: parameters missing there are not
    // filled in from the later file.
    for (const QString &file : fileServizi())
        if (std::optional<ServizioPostgres> s = cercaNelFile(file, nome))
            return s;
    return std::nullopt;
}

QString filePasswordDi(const ServizioPostgres &servizio)
{
    if (!servizio.filePassword.isEmpty())
        return servizio.filePassword;
    if (!qEnvironmentVariableIsEmpty("PGPASSFILE"))
        return qEnvironmentVariable("PGPASSFILE");
    return QDir::home().filePath(QStringLiteral(".pgpass"));
}

QStringList avvisiCredenziali(const ServizioPostgres &servizio)
{
    QStringList avvisi;
    // Both values are substituted in one call of arg, so a path that happens to contain "%2" is
    // not expanded a second time.
    if (servizio.conPassword && leggibileDaAltri(servizio.file))
        avvisi << QStringLiteral("Attenzione: il file dei servizi %1 contiene la parola chiave del servizio %2 ed è "
                                 "leggibile da altri utenti di questo computer.\nTogliere la parola chiave dal file "
                                 "(meglio tenerla nel file delle parole chiave .pgpass) o renderlo privato: "
                                 "chmod 600 %1")
                      .arg(QDir::toNativeSeparators(servizio.file), servizio.nome);
    const QString pgpass = filePasswordDi(servizio);
    if (QFileInfo(pgpass).isFile() && leggibileDaAltri(pgpass))
        avvisi << QStringLiteral("Attenzione: il file delle parole chiave %1 è leggibile da altri utenti di questo "
                                 "computer, perciò libpq non lo usa.\nRenderlo privato: chmod 600 %1")
                      .arg(QDir::toNativeSeparators(pgpass));
    return avvisi;
}

namespace {
// The one table behind the three password functions that follow, built at its first use, with the
// service name as key.
QHash<QString, QString> &passwordConservate()
{
    static QHash<QString, QString> p;
    return p;
}
} // namespace

std::optional<QString> passwordDelServizio(const QString &servizio)
{
    const auto it = passwordConservate().constFind(servizio);
    // nullopt means that nothing is kept, which differs from a kept password that is empty.
    if (it == passwordConservate().cend())
        return std::nullopt;
    return *it;
}

void conservaPasswordServizio(const QString &servizio, const QString &password)
{
    // The old entry leaves through the same function as a refused password, so replacing and
    // forgetting cannot drift apart.
    dimenticaPasswordServizio(servizio);
    passwordConservate().insert(servizio, password);
}

void dimenticaPasswordServizio(const QString &servizio)
{
    const auto it = passwordConservate().find(servizio);
    if (it == passwordConservate().end())
        return;
    it->fill(QChar(u' '));
    passwordConservate().erase(it);
}

QString originePassword(const ServizioPostgres &servizio)
{
    if (!qEnvironmentVariableIsEmpty("PGPASSWORD"))
        return QStringLiteral("data dalla variabile d'ambiente PGPASSWORD");
    if (servizio.conPassword)
        return QStringLiteral("scritta nel file dei servizi ") + QDir::toNativeSeparators(servizio.file);
    // The password file is named by elimination: it is not opened to confirm that it has an entry
    // for the service.
    return QStringLiteral("scritta nel file delle parole chiave ") + QDir::toNativeSeparators(filePasswordDi(servizio));
}

QString testoLibpqItaliano(const QString &testo)
{
    const QString t = testo.trimmed();
    for (const Traduzione &tr : TRADUZIONI) {
        const QRegularExpression re(QString::fromUtf8(tr.modello), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(t);
        if (!m.hasMatch())
            continue;
        QString italiano = QString::fromUtf8(tr.testo);
        // Texts without a placeholder skip arg, which would print a warning. For example, role
        // "demo" does not exist becomes "Connessione al server non riuscita: l'utente demo non
        // esiste sul server."
        if (italiano.contains(QLatin1String("%1")))
            italiano = italiano.arg(m.captured(1));
        return QStringLiteral("Connessione al server non riuscita: ") + italiano + QLatin1Char('.');
    }
    if (t.isEmpty())
        return QStringLiteral("Connessione al server non riuscita.");
    // A message the program does not know is shown as the server wrote it, marked as such.
    return QStringLiteral("Connessione al server non riuscita. Risposta di libpq: ") + t;
}

ProvaServer provaServer(const QString &servizio, const QString &password)
{
    ProvaServer esito;
    // A name outside the permitted characters is turned down before libpq is called.
    if (!nomeServizioValido(servizio)) {
        esito.errore = QStringLiteral("Nome di servizio non valido: ") + servizio;
        return esito;
    }
    // These byte arrays must outlive the connection call, because the vectors below hold bare
    // pointers into them.
    const QByteArray nome = servizio.toUtf8();
    const QByteArray segreto = password.toUtf8();
    std::vector<const char *> chiavi{"service"};
    std::vector<const char *> valori{nome.constData()};
    // With an empty password the keyword is left out altogether, which leaves libpq free to use
    // its own sources.
    if (!password.isEmpty()) {
        chiavi.push_back("password");
        valori.push_back(segreto.constData());
    }
    // libpq takes no length: a null keyword marks the end of the arrays.
    chiavi.push_back(nullptr);
    valori.push_back(nullptr);
    PGconn *c = PQconnectdbParams(chiavi.data(), valori.data(), 0);
    // A null connection means that libpq could not allocate it, so there is no message to read and
    // the general text is used.
    if (!c) {
        esito.errore = testoLibpqItaliano(QString());
        return esito;
    }
    esito.connesso = PQstatus(c) == CONNECTION_OK;
    // Everything wanted from the connection is read before PQfinish, which releases the message
    // too and is due even after a failed attempt.
    if (!esito.connesso) {
        const QString messaggio = QString::fromUtf8(PQerrorMessage(c));
        esito.mancaPassword = PQconnectionNeedsPassword(c) != 0;
        // All three conditions are needed: a timeout or an unknown database met while a password
        // was given must not count as a refusal of that password.
        esito.passwordRifiutata = !password.isEmpty() && PQconnectionUsedPassword(c)
                                  && messaggio.contains(QLatin1String("password authentication failed"));
        esito.errore = testoLibpqItaliano(messaggio);
    }
    PQfinish(c);
    return esito;
}

QString descrizioneServizio(const QString &nome)
{
    // An undefined service still gets a usable description, its bare name. With database "ditta",
    // host "db1", port 5433 and user "op" the result is "servizio X (database ditta su db1:5433,
    // utente op)"; a port without a host is not shown.
    const std::optional<ServizioPostgres> s = leggiServizio(nome);
    if (!s)
        return QStringLiteral("servizio ") + nome;
    QStringList parti;
    parti << QStringLiteral("database ") + (s->database.isEmpty() ? QStringLiteral("predefinito") : s->database);
    if (!s->host.isEmpty())
        parti.last() += QStringLiteral(" su ") + s->host + (s->porta.isEmpty() ? QString() : QStringLiteral(":") + s->porta);
    if (!s->utente.isEmpty())
        parti << QStringLiteral("utente ") + s->utente;
    return QStringLiteral("servizio %1 (%2)").arg(nome, parti.join(QStringLiteral(", ")));
}

} // namespace tavrin
