/*
 * Compares a company database with the tables of tabelleAzienda() by name and adds what is
 * lacking; a column whose definition differs under the same name goes unnoticed. The version is
 * read first outside a transaction, so a current database is left after that one look. An older
 * one goes through a transaction: second read of the version, snapshot of the catalogue,
 * additions, version row, commit. The helpers return false at the first failure, which stops the
 * chain.
 */
#include "schema/core/aggiornamentoarchivio.h"
#include "frame/core/database_link.h"
#include "frame/core/transazione.h"
#include "schema/core/schema.h"

#include <QHash>
#include <QSet>

namespace tavrin {

namespace {

// The key in column `tabella` of `ids` whose `nextid` holds the archive version; reading, updating
// and inserting must share it.
const QString VERSIONE = QStringLiteral("versione");

// What the database holds, names in lower case.
struct Catalogo {
    // A snapshot taken before the first addition and not updated afterwards.
    QSet<QString> tabelle;
    QHash<QString, QSet<QString>> colonne;  // table → its columns
    QSet<QString> indici;
};

QString testoErrore() { return ultimoErrore().messaggio; }

// One query of the catalogue; each row's columns as text, in lower case.
bool righe(database_link &link, const QString &sql, const QVariantList &parametri, QList<QStringList> &uscita)
{
    // Lower case here is half of the name matching; the other half is the toLower() on the names
    // of the definitions.
    const auto r = link.eseguiquery2(sql, parametri);
    if (!r)
        return false;
    for (int i = 0; i < r->righe(); ++i) {
        QStringList riga;
        for (int c = 0; c < r->numeroColonne(); ++c)
            riga << r->valore(i, c).toString().toLower();
        uscita << riga;
    }
    return true;
}

bool leggiCatalogo(database_link &link, Catalogo &c, QString &motivo)
{
    const QString s = link.schema();
    QList<QStringList> tabelle, colonne, indici;
    bool ok;
    if (link.motore() == Motore::SQLite) {
        ok = righe(link, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(s), {}, tabelle)
             && righe(link,
                      QStringLiteral("SELECT m.name, p.name FROM %1.sqlite_master m, pragma_table_info(m.name, ?) p "
                                     "WHERE m.type = 'table'")
                          .arg(s),
                      {s}, colonne)
             && righe(link, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index'").arg(s), {}, indici);
    } else {
        // Here the schema is a value compared with a catalogue column, so it is bound. 'BASE
        // TABLE' keeps views out of the set of tables.
        ok = righe(link,
                   QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? "
                                  "AND table_type = 'BASE TABLE'"),
                   {s}, tabelle)
             && righe(link,
                      QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                     "WHERE table_schema = ?"),
                      {s}, colonne)
             && righe(link, QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ?"), {s}, indici);
    }
    if (!ok) {
        motivo = QStringLiteral("Lettura della struttura dell'archivio: ") + testoErrore();
        return false;
    }
    for (const QStringList &r : tabelle)
        c.tabelle.insert(r.value(0));
    for (const QStringList &r : colonne)
        c.colonne[r.value(0)].insert(r.value(1));
    for (const QStringList &r : indici)
        c.indici.insert(r.value(0));
    return true;
}

// Runs one statement; `passo` names it both in the error text and in the list of additions, where
// it enters only after success.
bool esegui(database_link &link, const QString &sql, const QString &passo, AggiornamentoArchivio::Esito &esito,
            QString &motivo)
{
    if (!link.eseguicomando(sql)) {
        motivo = QStringLiteral("Aggiunta %1: %2").arg(passo, testoErrore());
        return false;
    }
    esito.aggiunte << passo;
    return true;
}

// Everything of the definitions that the database lacks.
bool aggiungiMancanti(database_link &link, const Catalogo &c, AggiornamentoArchivio::Esito &esito, QString &motivo)
{
    const Motore motore = link.motore();
    const QString s = link.schema();
    for (const DefTabella &t : tabelleAzienda()) {
        const QString nome = t.nome.toLower();
        if (!c.tabelle.contains(nome)) {
            // The first statement creates the table and the following ones its indexes, in the
            // order of t.indici(): with two indexes, index 0 is statement 1 and index 1 is
            // statement 2. ddlCompleto must keep that order and count.
            const QStringList istruzioni = ddlCompleto(t, motore, s);
            if (!esegui(link, istruzioni.first(), QStringLiteral("tabella ") + t.nome, esito, motivo))
                return false;
            const QList<DefIndice> indici = t.indici();
            for (int i = 0; i < indici.size(); ++i)
                if (!esegui(link, istruzioni.at(i + 1), QStringLiteral("indice ") + t.nomeIndiceSql(indici.at(i)),
                            esito, motivo))
                    return false;
            // The snapshot does not know the table just created; going on would find all its
            // columns missing and add them a second time.
            continue;
        }
        // Columns come before indexes, since a missing index may cover a column added in this same
        // pass.
        const QSet<QString> colonne = c.colonne.value(nome);
        for (const DefCampo &campo : t.campi)
            if (!colonne.contains(campo.nome.toLower())
                && !esegui(link, ddlAggiungiColonna(t, campo, motore, s),
                           QStringLiteral("colonna ") + t.nome + QLatin1Char('.') + campo.nome, esito, motivo))
                return false;
        for (const DefIndice &indice : t.indici())
            if (!c.indici.contains(t.nomeIndiceSql(indice).toLower())
                && !esegui(link, ddlIndice(t, indice, motore, s), QStringLiteral("indice ") + t.nomeIndiceSql(indice),
                           esito, motivo))
                return false;
    }
    return true;
}

// `esiste`, as found by versione(), chooses between changing the row and inserting it; the two
// statements take their parameters in opposite order. The table `ids` must exist by now, so this
// runs after the additions.
bool scriviVersione(database_link &link, bool esiste, QString &motivo)
{
    const QString ids = link.schema() + QStringLiteral(".ids");
    const bool ok = esiste ? link.eseguicomando(QStringLiteral("UPDATE %1 SET nextid = ? WHERE tabella = ?").arg(ids),
                                                {VERSIONE_ARCHIVI, VERSIONE})
                           : link.eseguicomando(QStringLiteral("INSERT INTO %1 (tabella, nextid) VALUES (?, ?)").arg(ids),
                                                {VERSIONE, VERSIONE_ARCHIVI});
    if (!ok)
        motivo = QStringLiteral("Scrittura della versione dell'archivio: ") + testoErrore();
    return ok;
}

// The version and whether its row exists; false when it cannot be read.
bool versione(database_link &link, int &numero, bool &esiste)
{
    // The table is looked up in the catalogue first because selecting from a missing `ids` would
    // be an error, not an empty result, and inside a PostgreSQL transaction it would make the
    // following statements fail too.
    const QString s = link.schema();
    const QString elenco = link.motore() == Motore::SQLite
                               ? QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' "
                                                "AND lower(name) = 'ids'")
                                     .arg(s)
                               : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = ? "
                                                "AND table_name = 'ids'");
    const auto tabella = link.motore() == Motore::SQLite ? link.eseguiquery2(elenco) : link.eseguiquery2(elenco, {s});
    if (!tabella || tabella->righe() != 1)
        return false;
    // Reset here because aggiorna calls this twice with the same variables. Without the table or
    // the row they stay 0 and false, and the read still counts as successful.
    numero = 0;
    esiste = false;
    if (tabella->valore(0, 0).toInt() == 0)
        return true;
    const auto riga =
        link.eseguiquery2(QStringLiteral("SELECT nextid FROM %1.ids WHERE tabella = ?").arg(s), {VERSIONE});
    if (!riga)
        return false;
    if (riga->righe() > 0) {
        esiste = true;
        numero = riga->valore(0, 0).toInt();
    }
    return true;
}

} // namespace

std::optional<int> AggiornamentoArchivio::leggiVersione(database_link &link)
{
    int numero = 0;
    bool esiste = false;
    if (!versione(link, numero, esiste))
        return std::nullopt;
    return numero;
}

bool AggiornamentoArchivio::aggiorna(database_link &link, Esito &esito, QString &motivo)
{
    esito = Esito();
    registraSchema();
    int numero = 0;
    bool esiste = false;
    if (!versione(link, numero, esiste)) {
        motivo = QStringLiteral("Lettura della versione dell'archivio: ") + testoErrore();
        return false;
    }
    // Captures by reference, so the message shows the number read last, whether before or inside
    // the transaction.
    auto piuRecente = [&] {
        motivo = QStringLiteral("L'archivio è della versione %1, più recente di quella del programma (%2).")
                     .arg(numero)
                     .arg(VERSIONE_ARCHIVI);
        return false;
    };
    esito.versioneTrovata = numero;
    if (numero == VERSIONE_ARCHIVI)
        return true;
    if (numero > VERSIONE_ARCHIVI)
        return piuRecente();

    // Every return below without a commit leaves it to the end of `t` to undo the statements
    // already run.
    Transazione t(link);
    if (!t.aperta()) {
        motivo = QStringLiteral("Inizio dell'aggiornamento: ") + testoErrore();
        return false;
    }
    // Another workstation may have upgraded it meanwhile: the version is read again, now that
    // the database is held for writing.
    if (!versione(link, numero, esiste)) {
        motivo = QStringLiteral("Lettura della versione dell'archivio: ") + testoErrore();
        return false;
    }
    esito.versioneTrovata = numero;
    // Someone else finished the upgrade between the two reads: nothing is added. The comma
    // expression runs only when the commit fails, setting the text and yielding false.
    if (numero == VERSIONE_ARCHIVI)
        return t.commit() || (motivo = QStringLiteral("Fine dell'aggiornamento: ") + testoErrore(), false);
    if (numero > VERSIONE_ARCHIVI)
        return piuRecente();
    Catalogo catalogo;
    // The order matters: the version is written last, only once every addition has succeeded.
    if (!leggiCatalogo(link, catalogo, motivo) || !aggiungiMancanti(link, catalogo, esito, motivo)
        || !scriviVersione(link, esiste, motivo))
        return false;
    if (!t.commit()) {
        motivo = QStringLiteral("Conferma dell'aggiornamento: ") + testoErrore();
        // The additions were not confirmed, so they must not be reported as made.
        esito.aggiunte.clear();
        return false;
    }
    return true;
}

} // namespace tavrin
