/*
 * Rebuilds the program's local SQLite database from the view definitions held in code.
 * RigeneraLocale drops the shared links odbzelnor and odblocale, opens them again, creates missing
 * tables and, outside client-server mode, tries each view's query on the company's database and
 * stores its definition. The local writes share one transaction. Steps run through passo, which
 * hands errors to RigeneraErr; the two communicate through the global stato, whose flags choose
 * between repeating, going on and stopping. Both links are null on return from a run, so they must
 * be connected again before use.
 */
#include "schema/core/rigeneralocale.h"
#include "frame/core/transazione.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace tavrin {

namespace {

const QString fileLocale = QStringLiteral("clocale.db");

// The views in the order the three programs define them.
const struct {
    const char *programma;
    QStringList viste;
} programmi[] = {
    {"genloc1",
     {"W_UTENTI", "W_IDS", "W_DATIGEN", "W_PCONTI", "W_ESERC", "W_CONTESER", "W_CESER2", "W_PCAPO", "W_PMOVI",
      "W_CAUCAPO", "W_CAUSMOVI"}},
    {"genloc2",
     {"W_ANAGCF", "W_CESPITI", "W_CESPMOVI", "W_CATCESP", "W_SCADENZ", "W_CNTLPMOV", "W_CODIVA", "W_VALUTE",
      "W_DATIPIVA"}},
    {"genloc3", {"W_SPECLIFO", "W_CONTIEXP", "W_ECONRICL", "W_PARTRICL", "W_CONDIZPAG"}},
};

// riprova asks passo to repeat the step, fallita makes the final result false while later steps
// may still run, and fatale stops the sequence.
struct Stato {
    bool attiva = false;
    bool riprova = false;
    bool fallita = false;
    bool fatale = false;
};
// Global because RigeneraErr returns nothing. RigeneraLocale saves it and puts it back around a
// run, so the flags of an outer run survive.
Stato stato;

AzioniRigenerazione &azioni()
{
    // Built on first use, so actions can be registered even while other static objects are still
    // being initialized.
    static AzioniRigenerazione a;
    return a;
}

// Runs one step of the regeneration; an error goes to RigeneraErr, which may ask to run the
// step again. True when the regeneration goes on.
bool passo(const QString &programma, int riga, const std::function<bool()> &f)
{
    // f runs again from its start, so a step must be repeatable, and it must record its error
    // before returning false because ErrNum() is read right after. Denied access leaves fatale
    // false: the result is then true and the following steps run.
    for (;;) {
        if (f())
            return true;
        stato.riprova = false;
        RigeneraErr(ErrNum(), programma, riga);
        if (!stato.riprova)
            return !stato.fatale;
    }
}

bool sql(database_link &l, const QString &testo, const QVariantList &valori = {}, int *righe = nullptr)
{
    QSqlQuery q(l.connessioneSql());
    if (q.prepare(testo)) {
        for (const QVariant &v : valori)
            q.addBindValue(v);
        if (q.exec()) {
            if (righe)
                *righe = q.numRowsAffected();
            return true;
        }
    }
    // Reached by a failed prepare as well as a failed exec, so either one leaves a recorded error
    // for passo; righe is then untouched.
    impostaErrore(l.mappaErrore(q.lastError()));
    return false;
}

// The pointer is taken by reference so that the shared link is null afterwards and a second call
// does nothing.
void rilascia(database_link *&l)
{
    if (!l)
        return;
    l->disconnettidatabase();
    delete l;
    l = nullptr;
}

bool esisteTabella(database_link &l, const QString &tabella, bool &esiste)
{
    QSqlQuery q(l.connessioneSql());
    q.prepare(QStringLiteral("SELECT count(*) FROM ") + SCHEMA_LOCALE + QStringLiteral(".sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(tabella);
    if (!q.exec() || !q.next()) {
        impostaErrore(l.mappaErrore(q.lastError()));
        return false;
    }
    esiste = q.value(0).toInt() > 0;
    return true;
}

bool creaSeManca(database_link &l, const DefTabella &t)
{
    bool esiste = false;
    if (!esisteTabella(l, t.nome, esiste))
        return false;
    // An existing table is left as it is, even if its columns differ from the definition.
    if (esiste)
        return true;
    for (const QString &ddl : ddlCompleto(t, Motore::SQLite, SCHEMA_LOCALE))
        if (!sql(l, ddl))
            return false;
    return true;
}

bool strutturaValida(database_link &l)
{
    QSqlQuery q(l.connessioneSql());
    if (!q.exec(QStringLiteral("PRAGMA ") + SCHEMA_LOCALE + QStringLiteral(".quick_check")) || !q.next()) {
        impostaErrore(l.mappaErrore(q.lastError()));
        return false;
    }
    // quick_check gives "ok" in its first row when it finds no fault, otherwise a description;
    // that case returns false without recording an error.
    return q.value(0).toString() == QLatin1String("ok");
}

// The view's query, run without rows on the company's database.
bool provaVista(database_link &azienda, const DefVista &vista)
{
    CursoreVista c(vista, QString());
    QSqlQuery q(azienda.connessioneSql());
    if (q.exec(c.testoStruttura()))
        return true;
    impostaErrore(azienda.mappaErrore(q.lastError()));
    return false;
}

bool registraDefinizione(database_link &locale, const QString &programma, const DefVista &v)
{
    // Exclusions ignore case: fields a, b and c with "B" in nonAggiornabili give "a,c". A table
    // not in the registry leaves the list empty.
    QStringList aggiornabili;
    if (const DefTabella *t = RegistroSchema::istanza().tabella(v.tabella))
        for (const QString &campo : t->nomiCampi())
            if (!v.nonAggiornabili.contains(campo, Qt::CaseInsensitive))
                aggiornabili << campo;
    CursoreVista c(v, QString());
    // The order must match both the fields of tabellaViste() and the columns of the INSERT,
    // because value i is normalized by field i.
    const QVariantList valori{v.nome, programma, v.tabella, c.testoQuery(), v.parametri.join(u','),
                              v.tuttiChiave() ? QStringLiteral("*") : v.chiavi.join(u','), aggiornabili.join(u','),
                              v.confronto.join(u',')};
    QVariantList scritti;
    for (int i = 0; i < valori.size(); ++i)
        scritti << normalizzaScrittura(tabellaViste().campi.at(i), valori.at(i));
    const QString tabella = SCHEMA_LOCALE + QStringLiteral(".viste");
    // Deleting by name first replaces the definition of an earlier run and lets passo repeat the
    // step without a duplicate key.
    return sql(locale, QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE nome = ?"), {v.nome}) &&
           sql(locale,
               QStringLiteral("INSERT INTO ") + tabella +
                   QStringLiteral(" (nome, programma, tabella, query, parametri, chiavi, aggiornabili, confronto) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               scritti);
}

// Updates first and inserts when no row matched, so new and existing names take the same call.
// trim(nome) also finds a name stored with padding blanks. campo is joined into the SQL text, so
// it must be a fixed column name.
bool scriviMisc(database_link &locale, const QString &nome, const char *campo, const QVariant &valore)
{
    const QString tabella = SCHEMA_LOCALE + QStringLiteral(".misc");
    int righe = 0;
    if (!sql(locale,
             QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") + QString::fromLatin1(campo) +
                 QStringLiteral(" = ? WHERE trim(nome) = ?"),
             {valore, nome}, &righe))
        return false;
    if (righe > 0)
        return true;
    return sql(locale,
               QStringLiteral("INSERT INTO ") + tabella + QStringLiteral(" (nome, ") + QString::fromLatin1(campo) +
                   QStringLiteral(") VALUES (?, ?)"),
               {nome, valore});
}

} // namespace

void impostaAzioniRigenerazione(const AzioniRigenerazione &a) { azioni() = a; }

const DefTabella &tabellaViste()
{
    static const DefTabella t = [] {
        DefTabella d;
        d.nome = QStringLiteral("viste");
        d.chiavePrimaria = QStringLiteral("nome");
        d.campi = {DefCampo::carattere(QStringLiteral("nome"), 20),   DefCampo::carattere(QStringLiteral("programma"), 10),
                   DefCampo::carattere(QStringLiteral("tabella"), 10), DefCampo::memo(QStringLiteral("query")),
                   DefCampo::memo(QStringLiteral("parametri")),        DefCampo::memo(QStringLiteral("chiavi")),
                   DefCampo::memo(QStringLiteral("aggiornabili")),     DefCampo::memo(QStringLiteral("confronto"))};
        return d;
    }();
    return t;
}

QString versioneProgramma() { return QStringLiteral(TAVRIN_VERSIONE); }

// Denied access sets fallita and lets the run go on; a file or record in use sets riprova if the
// answer is "S"; anything else, a declined retry included, sets fallita and fatale.
void RigeneraErr(int lnerr, const QString &lcprogram, int lnriga)
{
    if (lnerr == ERR_ACCESSONEGATO) {
        FaMyAlert(msg(QStringLiteral("msg_archivioinuso")), 0);
        stato.fallita = true;
        return;
    }
    if ((lnerr == ERR_FILEINUSO || lnerr == ERR_RECORDINUSO) &&
        FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1) == QLatin1String("S")) {
        stato.riprova = true;
        return;
    }
    FaMyAlert(msg(QStringLiteral("msg_errno")) + QLatin1Char(' ') + QString::number(lnerr) + QLatin1Char('\n') +
              ultimoErrore().messaggio + QLatin1Char('\n') + QString::number(lnriga) + QStringLiteral("  ") + lcprogram);
    stato.fallita = true;
    stato.fatale = true;
    if (azioni().terminaForzato)
        azioni().terminaForzato();
}

bool RigeneraLocale(bool llrifaistart)
{
    // A refusal here comes before the links or stato are touched.
    if (azioni().terminaLavoro && !azioni().terminaLavoro())
        return false;
    WaitStart(QStringLiteral("    Rigenerazione delle queries in corso.    \n    Attendere...    "));
    const Stato prima = stato;
    stato = Stato();
    stato.attiva = true;

    // Nothing stays open on the old links.
    rilasciaOcursorid();
    rilascia(odbzelnor);
    rilascia(odblocale);

    const QString procedura = QStringLiteral("RigeneraLocale");
    odbzelnor = new database_link;
    odbzelnor->connettidatabase(QDir(pathdat).filePath(FILE_AZIENDA), false, _clientserver, _connessione);
    odblocale = new database_link;
    odblocale->impostaNomedatabase(SCHEMA_LOCALE);
    bool avanti = passo(procedura, 5, [] {
        if (odblocale->connettidatabase(QDir(localpath2).filePath(fileLocale), true, false))
            return true;
        // passo reports what ErrNum() returns, so the link's own error is recorded when the two
        // differ.
        if (ErrNum() != odblocale->lasterror())
            impostaErrore(odblocale->lasterror(), QStringLiteral("Database locale non aperto"), localpath2);
        return false;
    });
    // Damage does not stop the run, but it makes the result false and keeps the version from being
    // marked.
    if (avanti && !strutturaValida(*odblocale))
        stato.fallita = true;

    // The local database's writes are one transaction, ended before the links are released.
    std::optional<Transazione> transazione;
    if (avanti)
        avanti = passo(procedura, 6, [&] {
            // Built inside the step so that a retry starts a new transaction; one that did not
            // open is discarded, which later shows that there is nothing to commit.
            transazione.emplace(*odblocale);
            if (transazione->aperta())
                return true;
            transazione.reset();
            return false;
        });
    if (avanti)
        avanti = passo(procedura, 6, [] { return creaSeManca(*odblocale, tabellaViste()) && creaSeManca(*odblocale, tabellaMisc()); });
    if (avanti && !_clientserver) {
        registraViste();
        for (const auto &p : programmi) {
            const QString programma = QString::fromLatin1(p.programma);
            // Position of the view in its program, counted from 1, for the error message:
            // W_DATIGEN in genloc1 gives 3.
            int riga = 0;
            for (const QString &nome : p.viste) {
                ++riga;
                const DefVista *v = trovaVista(nome);
                avanti = passo(programma, riga, [&] {
                    if (!v) {
                        impostaErrore(ERR_SERVER, QStringLiteral("Vista non definita: ") + nome);
                        return false;
                    }
                    return provaVista(*odbzelnor, *v) && registraDefinizione(*odblocale, programma, *v);
                });
                if (!avanti)
                    break;
            }
            if (!avanti)
                break;
        }
    }
    // Also skipped after a failure that let the run go on, so an incomplete rebuild is not marked
    // with the current version.
    if (avanti && !stato.fallita)
        avanti = passo(procedura, 7, [] {
            return scriviMisc(*odblocale, QStringLiteral("prgvers"), "valore2", versioneProgramma()) &&
                   scriviMisc(*odblocale, QStringLiteral("rigen"), "valore1", 1);
        });
    if (transazione) {
        // The result of this step can be ignored, since a failed commit has already set fallita
        // through RigeneraErr.
        if (avanti)
            passo(procedura, 8, [&] { return transazione->commit(); });
        transazione.reset();  // rolls back what was not committed
    }

    rilascia(odbzelnor);
    rilascia(odblocale);
    // Read before the saved stato is put back, which would overwrite this run's outcome.
    const bool riuscita = !stato.fallita;
    stato = prima;
    WaitEnd();
    // Work resumes after the links are released and the wait message is closed; esci is called
    // when riprendiLavoro reports failure.
    if (llrifaistart && azioni().riprendiLavoro && !azioni().riprendiLavoro() && azioni().esci)
        azioni().esci();
    return riuscita;
}

} // namespace tavrin
