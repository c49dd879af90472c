/*
 * Lets a supervisor edit one raw table and run maintenance statements on it. Both ways in,
 * creaModello() and esegui(), first pass through ammesso(), which checks the user and then looks
 * the table up in the catalogue. The three menu commands only build their SQL and hand it to
 * esegui(), which runs it and offers the retry.
 */
#include "schema/core/tabellagrezza.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/sessione.h"
#include "schema/core/manutenzione.h"

#include <QSqlError>
#include <QSqlTableModel>

namespace tavrin {

namespace {

// Quotes an identifier for SQL, doubling any quote inside it: a"b becomes "a""b".
QString virgolette(const QString &nome) { return QLatin1Char('"') + QString(nome).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"'); }

} // namespace

TabellaGrezza::TabellaGrezza(database_link &link, const QString &tabella) : link_(link), tabella_(tabella) {}

QStringList TabellaGrezza::tabelle(database_link &link, bool *ok)
{
    // SQLite cannot bind a schema name, so it is placed in the text, while the other branch binds
    // it as a value. The escaped underscore matches literally, which leaves out the internal
    // tables whose names start with sqlite_.
    const QString sql = link.motore() == Motore::SQLite
                            ? QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                                  .arg(link.schema())
                            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? "
                                             "AND table_type = 'BASE TABLE' ORDER BY table_name");
    const auto r = link.motore() == Motore::SQLite ? link.eseguiquery2(sql) : link.eseguiquery2(sql, {link.schema()});
    if (ok)
        *ok = r != nullptr;
    // A failed read and a database without tables both give an empty list; ok tells them apart.
    QStringList nomi;
    for (int i = 0; r && i < r->righe(); ++i)
        nomi << r->valore(i, 0).toString();
    return nomi;
}

bool TabellaGrezza::ammesso()
{
    if (!richiediSupervisore())
        return false;
    bool letto = false;
    const QStringList nomi = tabelle(link_, &letto);
    if (!letto) {
        Manutenzione::ManutenzErr(ultimoErrore(), QStringLiteral("ModificaTabella"));
        return false;
    }
    // The comparison is case-sensitive, so the name must be spelled as the catalogue returns it.
    if (!nomi.contains(tabella_)) {
        FaMyAlert(QStringLiteral("Tabella inesistente: ") + tabella_, 0);
        return false;
    }
    return true;
}

QSqlTableModel *TabellaGrezza::creaModello(QObject *genitore)
{
    if (!ammesso())
        return nullptr;
    auto *modello = new QSqlTableModel(genitore, link_.connessioneSql());
    modello->setTable(link_.schema() + QLatin1Char('.') + tabella_);
    modello->setEditStrategy(QSqlTableModel::OnFieldChange);
    if (!modello->select()) {
        // The error is taken from the model before the model is deleted.
        impostaErrore(link_.mappaErrore(modello->lastError(), tabella_));
        delete modello;
        Manutenzione::ManutenzErr(ultimoErrore(), QStringLiteral("ModificaTabella"));
        return nullptr;
    }
    return modello;
}

bool TabellaGrezza::esegui(const QString &procedura, const QString &istruzione)
{
    if (!ammesso())
        return false;
    // The same statement is repeated for as long as the handler answers Riprova; any other answer
    // ends with false. The check in ammesso() is not repeated between attempts.
    for (;;) {
        if (link_.eseguicomando(istruzione))
            return true;
        if (Manutenzione::ManutenzErr(ultimoErrore(), procedura) != AzioneErrore::Riprova)
            return false;
    }
}

bool TabellaGrezza::appendBlank()
{
    // No column is named, so each takes its declared default; a required column without one makes
    // the insert fail.
    return esegui(QStringLiteral("Append Blank"),
                  QStringLiteral("INSERT INTO %1.%2 DEFAULT VALUES").arg(link_.schema(), virgolette(tabella_)));
}

bool TabellaGrezza::removeDeletedRecords()
{
    // The statement names just the schema; tabella_ matters here only for the check in ammesso().
    return esegui(QStringLiteral("Remove Deleted Records"), QStringLiteral("VACUUM ") + link_.schema());
}

bool TabellaGrezza::rebuildIndexes()
{
    return esegui(QStringLiteral("Rebuild Indexes"),
                  QStringLiteral("REINDEX %1.%2").arg(link_.schema(), virgolette(tabella_)));
}

} // namespace tavrin
