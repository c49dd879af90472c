/*
 * Creates a company's database, as an SQLite file or as a PostgreSQL schema, and can fill it with
 * a demo law office. creaAzienda is the common core: it makes the tables and the starting rows,
 * which the supervisor and demo steps then add to or update, so it has to run first. The public
 * variants differ in what encloses these steps, a new file through creaFileSQLite or a transaction
 * through inTransazione, and in which steps they chain. The steps take the same connection and
 * schema name, empty for SQLite, and return false on failure, so a chain stops at the first one
 * that fails.
 */
#include "schema/core/nuovaazienda.h"
#include "frame/core/errori.h"
#include "schema/core/caricacomuni.h"
#include "schema/core/comandischema.h"
#include "schema/core/databasefamiglia.h"
#include "schema/core/definizioniarchivio.h"
#include "schema/core/schema.h"

#include <QDate>
#include <QDir>

namespace tavrin {

namespace {

// The name must be that of a table registered under SCHEMA_AZIENDA, because the result of the
// lookup is dereferenced without a test. The schema is registered here too, so callers need no
// preparation of their own.
const DefTabella &definizione(const QString &nome)
{
    registraSchema();
    return *RegistroSchema::istanza().tabella(nome, SCHEMA_AZIENDA);
}

// Zero or a negative number stands for the current year. A positive one passes unchanged and
// unchecked, so 25 stays 25 and is not read as 2025. Applying it twice gives the same result,
// which lets each step resolve the year for itself.
int annoOCorrente(int anno) { return anno > 0 ? anno : QDate::currentDate().year(); }

// The definition files beside a new company's database, which the start looks for: a company
// made here needs no diagnosis before its first use.
bool scriviDefinizioniNuova(const QString &cartella)
{
    QString errore;
    if (scriviDefinizioniArchivio(QDir(cartella).filePath(FILE_AZIENDA), cartella, errore))
        return true;
    // The writer hands its reason back as text; it is recorded here so that callers find it in the
    // last error, as with a failed SQL step, together with the folder concerned.
    impostaErrore(ERR_SERVER, errore, cartella);
    return false;
}

// Runs `lavoro` in one transaction of `db`; on failure rolls back, keeping the first error.
bool inTransazione(QSqlDatabase &db, const std::function<bool()> &lavoro)
{
    TransazioneSql transazione(db);
    // The work runs only if the transaction opened, and the commit only if the work returned true.
    // No rollback is written out: it is left to `transazione` going out of scope without a commit.
    return transazione.aperta() && lavoro() && transazione.commit();
}

// One row of the demo chart. The six digits of `id` carry the hierarchy: one for the group, two
// for the account, three for the sub-account, with zeros at the levels not used. 100000 is a
// group, 102000 an account in it and 102003 a sub-account of that. riempiAziendaDemo cuts the id
// by position, so its length must stay six.
struct VoceDemo {
    const char *id;
    const char *classe;
    const char *descr;
    bool cassabanca;
    bool gestcassa = false;  // cash-managed: withholding, surcharge and advances of a cash-basis office
    bool indeducibile = false;  // a cost that is never deducted
};

// A small chart of a law office: groups, accounts and sub-accounts of the five classes.
const VoceDemo PIANO_DEMO[] = {
    {"100000", "A", "ATTIVITA'", false},
    {"101000", "A", "Cassa e banche", false},
    {"101001", "A", "Cassa", true},
    {"101002", "A", "Banca c/c", true},
    {"101003", "A", "Banca c/effetti salvo buon fine", false},
    {"102000", "A", "Crediti", false},
    {"102001", "A", "Clienti", false},
    {"102002", "A", "Erario c/ritenute subite", false, true},
    {"102003", "A", "IVA su acquisti", false},
    {"102004", "A", "Clienti c/sospesi", false},
    {"102005", "A", "Crediti per ritenute previdenziali subite", false, true},
    {"103000", "A", "Anticipazioni", false},
    {"103001", "A", "Spese anticipate per i clienti", false, true},
    {"104000", "A", "Immobilizzazioni materiali", false},
    {"104001", "A", "Macchine d'ufficio elettroniche", false},
    {"104002", "A", "Mobili e arredi d'ufficio", false},
    {"104003", "A", "Autovetture", false},
    {"200000", "P", "PASSIVITA'", false},
    {"201000", "P", "Debiti", false},
    {"201001", "P", "Fornitori", false},
    {"201002", "P", "Erario c/IVA", false},
    {"201003", "P", "IVA su vendite", false},
    {"201004", "P", "Erario c/ritenute da versare", false, true},
    {"201005", "P", "Fornitori c/sospesi", false},
    {"201006", "P", "Fornitori vari", false},
    {"201007", "P", "Erario c/IVA in sospensione", false},
    {"201008", "P", "Ritenute previdenziali da versare", false, true},
    {"202000", "P", "Patrimonio netto", false},
    {"202001", "P", "Utile d'esercizio", false},
    {"202002", "P", "Perdita d'esercizio", false},
    {"203000", "P", "Fondi di ammortamento", false},
    {"203001", "P", "Fondo ammortamento macchine d'ufficio", false},
    {"203002", "P", "Fondo ammortamento mobili e arredi", false},
    {"203003", "P", "Fondo ammortamento autovetture", false},
    {"300000", "C", "COSTI", false},
    {"301000", "C", "Spese generali", false},
    {"301001", "C", "Cancelleria", false},
    {"301002", "C", "Telefono", false},
    {"301003", "C", "Affitto dello studio", false},
    {"301004", "C", "Abbuoni passivi", false},
    {"301005", "C", "Minusvalenze", false},
    {"301006", "C", "Compensi a professionisti", false},
    {"302000", "C", "Ammortamenti", false},
    {"302001", "C", "Ammortamento dei beni materiali", false},
    {"302002", "C", "Ammortamento indeducibile delle autovetture", false, false, true},
    {"400000", "R", "RICAVI", false},
    {"401000", "R", "Compensi professionali", false},
    {"401001", "R", "Onorari", false},
    {"401002", "R", "Contributo integrativo cassa forense", false, true},
    {"401003", "R", "Rimborso forfettario spese generali", false},
    {"401004", "R", "Abbuoni attivi", false},
    {"401005", "R", "Plusvalenze", false},
    {"401006", "R", "Ricavi non professionali", false},
    {"500000", "T", "CONTI DI CHIUSURA", false},
    {"501000", "T", "Bilancio", false},
    {"501001", "T", "Bilancio di apertura", false},
    {"501002", "T", "Bilancio di chiusura", false},
    {"501003", "T", "Profitti e perdite", false},
    {"501004", "T", "Chiusura sospesi", false},
    {"501005", "T", "Pareggio abbuoni", false},
    {"501006", "T", "Pareggio pagamenti con IVA sospesa", false},
};

// The accounts that the demo's settings designate.
const char *const CONTI_DEMO[][2] = {
    {"bilapert", "501001"},  {"bilchius", "501002"},   {"profiperd", "501003"}, {"rconrit", "401001"},
    {"rsenzarit", "401001"}, {"spimp", "103001"},      {"antnimp", "103001"},   {"cnap", "401002"},
    {"ivaven", "201003"},    {"ritsubita", "102002"},  {"rimbforf", "401003"},  {"clisosp", "102004"},
    {"abbuoatti", "401004"}, {"contocli", "102001"},   {"ivaacq", "102003"},    {"riteffett", "201004"},
    {"ivaerario", "201002"}, {"fornsosp", "201005"},   {"abbuopassi", "301004"}, {"contoforn", "201001"},
    {"utile", "202001"},     {"perdita", "202002"},    {"plusvale", "401005"},  {"minusvale", "301005"},
    {"cessioni", "401006"},  {"fornvari", "201006"},   {"ritprevi", "102005"},  {"altrerit", "201008"},
    {"optconto1", "201007"}, {"optconto2", "501006"},  {"optconto3", "101003"}, {"parabbven", "501005"},
    {"parabbacq", "501004"}, {"optconto4", "101002"},
};

// `perc` is a percentage, 22.0 and not 0.22. The numeric id is absent because it comes from the
// row's position in the table.
struct CodiceIvaDemo {
    const char *codice;
    const char *descr;
    double perc;
};
// The order gives the ids: "22" becomes 1 and "FC" becomes 5. The code "22" has to stay, as
// riempiImpostazioniDemo writes it in the settings as `civastd`.
const CodiceIvaDemo CODIVA_DEMO[] = {
    {"22", "IVA 22%", 22.0},
    {"10", "IVA 10%", 10.0},
    {"04", "IVA 4%", 4.0},
    {"ES", "Esente art. 10", 0.0},
    {"FC", "Fuori campo IVA art. 15", 0.0},
};

// Sets the next id of a counter.
bool aggiornaContatore(QSqlDatabase &db, const QString &schema, const QString &contatore, int nextid)
{
    // `nextid` is the number the next new row will take, not the last one used. This only updates,
    // so the counter's row must already exist.
    return eseguiSql(db, QStringLiteral("UPDATE %1 SET nextid = ? WHERE tabella = ?").arg(nomeQualificato(schema, QStringLiteral("ids"))),
                     {nextid, contatore});
}

// The header of the customer and supplier list of the year: the firm itself, a legal person
// of Milan, sending its ordinary communication in one sending through its accountant.
bool riempiElencoDemo(QSqlDatabase &db, const QString &schema, int anno)
{
    const QString a = QString::number(anno);
    // The year goes into `t18` as it is, while `t25` joins "3101" and the following year: 2024
    // gives "31012025". The number in `t7` and `t8` is the one riempiImpostazioniDemo stores for
    // the firm in `pivadati`, so the places must change together.
    return inserisciRiga(db, schema, definizione(QStringLiteral("speclifo")),
                         {{QStringLiteral("dataagg"), QStringLiteral("1")}, {QStringLiteral("t4"), QStringLiteral("0")},
                          {QStringLiteral("t7"), QStringLiteral("01234567897")}, {QStringLiteral("t8"), QStringLiteral("01234567897")},
                          {QStringLiteral("t9"), QStringLiteral("Studio Demo")}, {QStringLiteral("t10"), QStringLiteral("Milano")},
                          {QStringLiteral("t11"), QStringLiteral("MI")}, {QStringLiteral("t18"), a},
                          {QStringLiteral("t19"), QStringLiteral("0")}, {QStringLiteral("t20"), QStringLiteral("1")},
                          {QStringLiteral("t21"), QStringLiteral("1")}, {QStringLiteral("t22"), QStringLiteral("BNCGPP60B02F205H")},
                          {QStringLiteral("t24"), QStringLiteral("1")},
                          {QStringLiteral("t25"), QStringLiteral("3101") + QString::number(anno + 1)}});
}

// The demo's own data: designated accounts and rates in the settings, VAT codes, the lira
// and the euro, the firm's identity, the header of the customer and supplier list, the
// minimum VAT payment of the year.
bool riempiImpostazioniDemo(QSqlDatabase &db, const QString &schema, int anno)
{
    // The year is resolved before the call because riempiElencoDemo uses it as given: a 0 would
    // reach the row as year 0 and, in `t25`, as 1.
    if (!riempiElencoDemo(db, schema, annoOCorrente(anno)))
        return false;
    QStringList assegnazioni;
    QVariantList valori;
    // The two lists grow in step, since the values are bound to the question marks by position.
    // The first element of each pair is a column name and becomes part of the SQL text, so it must
    // match a column of `datigen`; the second is an account id from PIANO_DEMO.
    for (const auto &c : CONTI_DEMO) {
        assegnazioni << QString::fromLatin1(c[0]) + QStringLiteral(" = ?");
        valori << QString::fromLatin1(c[1]);
    }
    assegnazioni << QStringLiteral("civastd = ?") << QStringLiteral("prcirpef = ?") << QStringLiteral("prccna = ?")
                 << QStringLiteral("prcrimbfor = ?") << QStringLiteral("oktabelle = ?");
    // Same order as the five assignments above: `civastd` "22", `prcirpef` 20, `prccna` 4,
    // `prcrimbfor` 15, `oktabelle` 1. A setting added to one list needs its value at the same
    // place in the other.
    valori << QStringLiteral("22") << 20.0 << 4.0 << 15.0 << 1;
    // This last value belongs to `WHERE id = ?`, so it must stay at the end. It names the single
    // settings row, which creaAzienda inserts with id 1.
    valori << 1;
    if (!eseguiSql(db, QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                           .arg(nomeQualificato(schema, QStringLiteral("datigen")), assegnazioni.join(QStringLiteral(", "))),
                   valori))
        return false;
    int id = 1;
    for (const CodiceIvaDemo &c : CODIVA_DEMO)
        if (!inserisciRiga(db, schema, definizione(QStringLiteral("fcodiva")),
                           {{QStringLiteral("id_codiva"), id++}, {QStringLiteral("codice"), QString::fromLatin1(c.codice)},
                            {QStringLiteral("descr"), QString::fromLatin1(c.descr)}, {QStringLiteral("perc"), c.perc}}))
            return false;
    // After the loop `id` is one past the last code used, 6 with the five codes of the table,
    // which is just what the counter must hold. Left behind, it could hand out an id already
    // taken.
    if (!aggiornaContatore(db, schema, QStringLiteral("fcodiva"), id))
        return false;
    // The VAT settlements: monthly, with the minimum payment in force.
    if (!eseguiSql(db, QStringLiteral("UPDATE %1 SET minimoiva = ?").arg(nomeQualificato(schema, QStringLiteral("eserc"))),
                   {25.82}))
        return false;
    // `cambio` is the value of one unit in euro: 1 / 1936.27, about 0.000516, for the lira and 1
    // for the euro. The euro has id 2, the same number that creaAzienda writes in `valutaeser` for
    // a year kept in euro.
    const DefTabella &fvalute = definizione(QStringLiteral("fvalute"));
    if (!inserisciRiga(db, schema, fvalute,
                       {{QStringLiteral("id_valuta"), 1}, {QStringLiteral("nome"), QStringLiteral("Lire")},
                        {QStringLiteral("simbolo"), QStringLiteral("L.")}, {QStringLiteral("cambio"), 1.0 / 1936.27}})
        || !inserisciRiga(db, schema, fvalute,
                          {{QStringLiteral("id_valuta"), 2}, {QStringLiteral("nome"), QStringLiteral("Euro")},
                           {QStringLiteral("simbolo"), QStringLiteral("€")}, {QStringLiteral("cambio"), 1.0}}))
        return false;
    return inserisciRiga(db, schema, definizione(QStringLiteral("pivadati")),
                         {{QStringLiteral("id_piva"), 1}, {QStringLiteral("denom"), QStringLiteral("Studio Demo")},
                          {QStringLiteral("partiva"), QStringLiteral("01234567897")},
                          {QStringLiteral("codfisc"), QStringLiteral("01234567897")},
                          {QStringLiteral("codatt"), QStringLiteral("691010")},
                          {QStringLiteral("indir"), QStringLiteral("Via Roma 1")}, {QStringLiteral("citta"), QStringLiteral("Milano")},
                          {QStringLiteral("cap"), QStringLiteral("20121")}, {QStringLiteral("prov"), QStringLiteral("MI")},
                          {QStringLiteral("naz"), QStringLiteral("IT")}, {QStringLiteral("tel"), QStringLiteral("02 1234567")},
                          {QStringLiteral("e_mail"), QStringLiteral("studio@demo.example")}});
}

} // namespace

// Makes the tables, then the rows a company cannot start without: counters, settings, the fiscal
// year and, last, what caricaComuni loads. It opens no transaction itself, so a failure halfway
// leaves undoing the earlier steps to the caller, which here runs it inside inTransazione or
// creaFileSQLite.
bool creaAzienda(QSqlDatabase &db, const QString &schema, int qualecont, int anno)
{
    // Tested before any table is made, so a value such as -1 or 10 leaves the database untouched.
    if (qualecont < 0 || qualecont > 9) {
        impostaErrore(ERR_SERVER, QStringLiteral("Tipo di contabilità non valido: %1").arg(qualecont));
        return false;
    }
    anno = annoOCorrente(anno);
    registraSchema();
    if (!creaTabelle(db, schema, tabelleAzienda()))
        return false;
    const DefTabella &ids = definizione(QStringLiteral("ids"));
    // One row for each counter, with its own starting number. They are needed before any demo
    // data, because riempiAziendaDemo reads the `conteser` counter and fails without it.
    for (const ContatoreIniziale &c : contatoriIniziali())
        if (!inserisciRiga(db, schema, ids, {{QStringLiteral("tabella"), c.tabella}, {QStringLiteral("nextid"), c.nextid}}))
            return false;
    // Settings whose empty value is outside their range start at their first choice: twelve
    // option flags off, the schedule's period "today", the first list of the invoice search.
    if (!inserisciRiga(db, schema, definizione(QStringLiteral("datigen")),
                       {{QStringLiteral("id"), 1}, {QStringLiteral("qualecont"), qualecont},
                        {QStringLiteral("esercur"), anno}, {QStringLiteral("optswstr"), QString(12, QLatin1Char('F'))},
                        {QStringLiteral("scadricerc"), 1}, {QStringLiteral("optnum1"), 1}}))
        return false;
    // The fiscal year as the fiscal-years form creates one: normal, automatic purchase
    // protocol, euro amounts, "B" the letter of the additional numbering.
    return inserisciRiga(db, schema, definizione(QStringLiteral("eserc")),
                         {{QStringLiteral("id_anno"), anno}, {QStringLiteral("natura"), 1},
                          {QStringLiteral("faiprotacq"), 1}, {QStringLiteral("valutaeser"), 2},
                          {QStringLiteral("n2fnonstd"), QStringLiteral("B")}})
           && caricaComuni(db, schema);
}

// Gives only the database: no supervisor is added and no definition files are written, unlike
// creaAziendaConSupervisore.
bool creaAziendaSQLite(const QString &cartella, int qualecont, int anno)
{
    return creaFileSQLite(QDir(cartella).filePath(FILE_AZIENDA), [&](QSqlDatabase &db) {
        return creaAzienda(db, QString(), qualecont, anno);
    });
}

// PostgreSQL can roll back the creation of schemas and tables, so a failure at any step leaves no
// half-made company. CREATE SCHEMA has no IF NOT EXISTS: if the schema is already there the
// statement fails and the existing company is not touched.
bool creaAziendaPostgreSQL(QSqlDatabase &db, int qualecont, int anno)
{
    return inTransazione(db, [&] {
        return eseguiSql(db, QStringLiteral("CREATE SCHEMA ") + SCHEMA_AZIENDA)
               && creaAzienda(db, SCHEMA_AZIENDA, qualecont, anno);
    });
}

// The supervisor is created in the same transaction as the company, so neither is committed
// without the other. An empty login or hash is found only at the last step, and then the whole
// creation is undone.
bool creaAziendaPostgreSQLConSupervisore(QSqlDatabase &db, int qualecont, const QString &login, const QString &hash,
                                         int anno)
{
    return inTransazione(db, [&] {
        return eseguiSql(db, QStringLiteral("CREATE SCHEMA ") + SCHEMA_AZIENDA)
               && creaAzienda(db, SCHEMA_AZIENDA, qualecont, anno) && creaSupervisore(db, SCHEMA_AZIENDA, login, hash);
    });
}

// Inserts the demo chart of accounts and ties each entry to the fiscal year through a `conteser`
// row. The tables and the `conteser` counter must exist already, and `anno` should be the one
// given to creaAzienda, so that the rows belong to the year it opened.
bool riempiAziendaDemo(QSqlDatabase &db, const QString &schema, int anno)
{
    anno = annoOCorrente(anno);
    const DefTabella &pconti = definizione(QStringLiteral("pconti"));
    const DefTabella &conteser = definizione(QStringLiteral("conteser"));
    const QString tabellaIds = nomeQualificato(schema, QStringLiteral("ids"));
    const QList<QVariantMap> contatore =
        leggiRighe(db, definizione(QStringLiteral("ids")),
                   QStringLiteral("SELECT nextid FROM %1 WHERE tabella = ?").arg(tabellaIds),
                   {QStringLiteral("conteser")});
    // An empty result means either that the query failed or that the counter is missing. The
    // message is set only when no error is recorded, so that an engine error is not hidden by it.
    if (contatore.isEmpty()) {
        if (ultimoErrore().numero == ERR_NESSUNO)
            impostaErrore(ERR_SERVER, QStringLiteral("Tabella IDS non trovata!"), QStringLiteral("conteser"));
        return false;
    }
    // Ids are handed out from memory and the counter is written once, after the loop. Starting
    // from 1, the 61 entries of the chart take 1 to 61 and the counter ends at 62.
    int prossimo = contatore.first().value(QStringLiteral("nextid")).toInt();
    for (const VoceDemo &v : PIANO_DEMO) {
        const QString id = QString::fromLatin1(v.id);
        // The id is cut by position: "102003" gives group 1, account 2 and sub-account 3, the
        // leading zeros lost in the conversion to numbers. `deducirpef` is 100 for class C unless
        // the entry is marked `indeducibile`: 302001 gets 100, 302002 gets 0, and so does every
        // entry of another class.
        if (!inserisciRiga(db, schema, pconti,
                           {{QStringLiteral("id"), id}, {QStringLiteral("classe"), QString::fromLatin1(v.classe)},
                            {QStringLiteral("gruppo"), id.left(1).toInt()},
                            {QStringLiteral("conto"), id.mid(1, 2).toInt()},
                            {QStringLiteral("sotto"), id.mid(3, 3).toInt()},
                            {QStringLiteral("descr"), QString::fromUtf8(v.descr)},
                            {QStringLiteral("cassabanca"), v.cassabanca}, {QStringLiteral("gestcassa"), v.gestcassa},
                            {QStringLiteral("deducirpef"), v.classe[0] == 'C' && !v.indeducibile ? 100.0 : 0.0}}))
            return false;
        // Group and account headings get their row as well, not just the sub-accounts.
        if (!inserisciRiga(db, schema, conteser,
                           {{QStringLiteral("id_rec"), prossimo++}, {QStringLiteral("id_anno"), anno},
                            {QStringLiteral("vocepianoc"), id}}))
            return false;
    }
    return eseguiSql(db, QStringLiteral("UPDATE %1 SET nextid = ? WHERE tabella = ?").arg(tabellaIds),
                     {prossimo, QStringLiteral("conteser")});
}

bool creaSupervisore(QSqlDatabase &db, const QString &schema, const QString &login, const QString &hash)
{
    // A login made only of spaces counts as empty, and below it is stored without the outer
    // spaces. The hash is not trimmed and goes into `pw` exactly as received, so the caller must
    // have computed it from the password beforehand.
    if (login.trimmed().isEmpty() || hash.isEmpty()) {
        impostaErrore(ERR_SERVER, QStringLiteral("Il supervisore richiede un nome utente e una parola chiave."));
        return false;
    }
    return inserisciRiga(db, schema, definizione(QStringLiteral("utenti")),
                         {{QStringLiteral("id_utente"), 1}, {QStringLiteral("nome"), QStringLiteral("Supervisore")},
                          {QStringLiteral("login"), login.trimmed()}, {QStringLiteral("pw"), hash}});
}

bool creaAziendaConSupervisore(const QString &cartella, int qualecont, const QString &login, const QString &hash,
                               int anno)
{
    // The definition files are written once creaFileSQLite has succeeded, since they are drawn
    // from the finished database file. If that second step fails the result is false although the
    // database was made.
    return creaFileSQLite(QDir(cartella).filePath(FILE_AZIENDA), [&](QSqlDatabase &db) {
        return creaAzienda(db, QString(), qualecont, anno) && creaSupervisore(db, QString(), login, hash);
    }) && scriviDefinizioniNuova(cartella);
}

bool creaAziendaDemo(const QString &cartella, int anno, const QString &hashSupervisore)
{
    const QDir dir(cartella);
    const bool azienda = creaFileSQLite(dir.filePath(FILE_AZIENDA), [&](QSqlDatabase &db) {
        // The order matters: creaAzienda inserts the counters, the settings row and the fiscal
        // year that the two demo steps read or update. The supervisor "admin" is added only when a
        // hash is given; with an empty one the demo is still created, without that user.
        return creaAzienda(db, QString(), 2, anno) && riempiAziendaDemo(db, QString(), anno)
               && riempiImpostazioniDemo(db, QString(), anno)
               && (hashSupervisore.isEmpty() || creaSupervisore(db, QString(), QStringLiteral("admin"), hashSupervisore));
    });
    // Nothing more is attempted if the company failed. The database under FILE_FAMIGLIA comes
    // last, in the same folder, so a true result means that the company, its definition files and
    // this second database were all made.
    return azienda && scriviDefinizioniNuova(cartella) && creaDatabaseFamiglia(dir.filePath(FILE_FAMIGLIA));
}

// The same demo content as creaAziendaDemo, but in one transaction on the caller's connection. It
// adds no supervisor, and makes neither definition files nor the FILE_FAMIGLIA database.
bool creaAziendaDemoPostgreSQL(QSqlDatabase &db, int anno)
{
    return inTransazione(db, [&] {
        return eseguiSql(db, QStringLiteral("CREATE SCHEMA ") + SCHEMA_AZIENDA) && creaAzienda(db, SCHEMA_AZIENDA, 2, anno)
               && riempiAziendaDemo(db, SCHEMA_AZIENDA, anno) && riempiImpostazioniDemo(db, SCHEMA_AZIENDA, anno);
    });
}

} // namespace tavrin
