#include "schema/core/nuovaazienda.h"
#include "frame/core/errori.h"
#include "schema/core/comandischema.h"
#include "schema/core/databasefamiglia.h"
#include "schema/core/schema.h"

#include <QDate>
#include <QDir>

namespace tavrin {

namespace {

const DefTabella &definizione(const QString &nome)
{
    registraSchema();
    return *RegistroSchema::istanza().tabella(nome, SCHEMA_AZIENDA);
}

int annoOCorrente(int anno) { return anno > 0 ? anno : QDate::currentDate().year(); }

// Runs `lavoro` in one transaction of `db`; on failure rolls back, keeping the first error.
bool inTransazione(QSqlDatabase &db, const std::function<bool()> &lavoro)
{
    const QString inizio = motoreDi(db) == Motore::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    if (!eseguiSql(db, inizio))
        return false;
    if (lavoro() && eseguiSql(db, QStringLiteral("COMMIT")))
        return true;
    const ErroreMotore errore = ultimoErrore();
    eseguiSql(db, QStringLiteral("ROLLBACK"));
    impostaErrore(errore);
    return false;
}

struct VoceDemo {
    const char *id;
    const char *classe;
    const char *descr;
    bool cassabanca;
};

// A small chart: groups, accounts and sub-accounts of the five classes.
const VoceDemo PIANO_DEMO[] = {
    {"100000", "A", "ATTIVITA'", false},
    {"101000", "A", "Cassa e banche", false},
    {"101001", "A", "Cassa", true},
    {"101002", "A", "Banca c/c", true},
    {"102000", "A", "Crediti", false},
    {"102001", "A", "Clienti", false},
    {"200000", "P", "PASSIVITA'", false},
    {"201000", "P", "Debiti", false},
    {"201001", "P", "Fornitori", false},
    {"201002", "P", "Erario c/IVA", false},
    {"300000", "C", "COSTI", false},
    {"301000", "C", "Spese generali", false},
    {"301001", "C", "Cancelleria", false},
    {"301002", "C", "Telefono", false},
    {"400000", "R", "RICAVI", false},
    {"401000", "R", "Compensi professionali", false},
    {"401001", "R", "Onorari", false},
    {"500000", "T", "CONTI DI CHIUSURA", false},
    {"501000", "T", "Bilancio", false},
    {"501001", "T", "Bilancio di apertura", false},
    {"501002", "T", "Bilancio di chiusura", false},
};

} // namespace

bool creaAzienda(QSqlDatabase &db, const QString &schema, int qualecont, int anno)
{
    if (qualecont < 0 || qualecont > 9) {
        impostaErrore(ERR_SERVER, QStringLiteral("Tipo di contabilità non valido: %1").arg(qualecont));
        return false;
    }
    anno = annoOCorrente(anno);
    registraSchema();
    if (!creaTabelle(db, schema, tabelleAzienda()))
        return false;
    const DefTabella &ids = definizione(QStringLiteral("ids"));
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
                          {QStringLiteral("n2fnonstd"), QStringLiteral("B")}});
}

bool creaAziendaSQLite(const QString &cartella, int qualecont, int anno)
{
    return creaFileSQLite(QDir(cartella).filePath(FILE_AZIENDA), [&](QSqlDatabase &db) {
        return creaAzienda(db, QString(), qualecont, anno);
    });
}

bool creaAziendaPostgreSQL(QSqlDatabase &db, int qualecont, int anno)
{
    return inTransazione(db, [&] {
        return eseguiSql(db, QStringLiteral("CREATE SCHEMA ") + SCHEMA_AZIENDA)
               && creaAzienda(db, SCHEMA_AZIENDA, qualecont, anno);
    });
}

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
    if (contatore.isEmpty()) {
        if (ultimoErrore().numero == ERR_NESSUNO)
            impostaErrore(ERR_SERVER, QStringLiteral("Tabella IDS non trovata!"), QStringLiteral("conteser"));
        return false;
    }
    int prossimo = contatore.first().value(QStringLiteral("nextid")).toInt();
    for (const VoceDemo &v : PIANO_DEMO) {
        const QString id = QString::fromLatin1(v.id);
        if (!inserisciRiga(db, schema, pconti,
                           {{QStringLiteral("id"), id}, {QStringLiteral("classe"), QString::fromLatin1(v.classe)},
                            {QStringLiteral("gruppo"), id.left(1).toInt()},
                            {QStringLiteral("conto"), id.mid(1, 2).toInt()},
                            {QStringLiteral("sotto"), id.mid(3, 3).toInt()},
                            {QStringLiteral("descr"), QString::fromUtf8(v.descr)},
                            {QStringLiteral("cassabanca"), v.cassabanca},
                            {QStringLiteral("deducirpef"), v.classe[0] == 'C' ? 100.0 : 0.0}}))
            return false;
        if (!inserisciRiga(db, schema, conteser,
                           {{QStringLiteral("id_rec"), prossimo++}, {QStringLiteral("id_anno"), anno},
                            {QStringLiteral("vocepianoc"), id}}))
            return false;
    }
    return eseguiSql(db, QStringLiteral("UPDATE %1 SET nextid = ? WHERE tabella = ?").arg(tabellaIds),
                     {prossimo, QStringLiteral("conteser")});
}

bool creaAziendaDemo(const QString &cartella, int anno)
{
    const QDir dir(cartella);
    const bool azienda = creaFileSQLite(dir.filePath(FILE_AZIENDA), [&](QSqlDatabase &db) {
        return creaAzienda(db, QString(), 2, anno) && riempiAziendaDemo(db, QString(), anno);
    });
    return azienda && creaDatabaseFamiglia(dir.filePath(FILE_FAMIGLIA));
}

} // namespace tavrin
