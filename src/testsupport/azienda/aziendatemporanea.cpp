/*
 * Creates the two SQLite files of a company in a temporary folder and, on first request, one
 * connection that sees both. The construction result is kept in valida_, while db() works
 * separately and opens its connection only once.
 */
#include "testsupport/azienda/aziendatemporanea.h"
#include "schema/core/comandischema.h"
#include "schema/core/databasefamiglia.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

namespace tavrin::test {

AziendaTemporanea::AziendaTemporanea(int qualecont, int anno)
{
    valida_ = dir_.isValid() && creaAziendaSQLite(dir_.path(), qualecont, anno)
              && creaDatabaseFamiglia(fileFamiglia());
}

AziendaTemporanea::~AziendaTemporanea()
{
    if (!nomeConnessione_.isEmpty()) {
        db_.close();
        // Qt wants no live handle to a connection when it is removed, so the member gives up its
        // own first.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConnessione_);
    }
}

QString AziendaTemporanea::fileAzienda() const { return QDir(dir_.path()).filePath(FILE_AZIENDA); }

QString AziendaTemporanea::fileFamiglia() const { return QDir(dir_.path()).filePath(FILE_FAMIGLIA); }

QSqlDatabase &AziendaTemporanea::db()
{
    // A filled name means the connection was already added, and it also tells the destructor that
    // there is one to remove. The counter keeps names distinct between instances, since Qt
    // replaces a connection added under a name in use.
    if (nomeConnessione_.isEmpty()) {
        static QAtomicInt contatore;
        nomeConnessione_ = QStringLiteral("tavrin-azienda-temporanea-%1").arg(contatore.fetchAndAddRelaxed(1));
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConnessione_);
        db_.setDatabaseName(QStringLiteral(":memory:"));
        if (db_.open()) {
            eseguiSql(db_, QStringLiteral("ATTACH DATABASE ? AS ") + SCHEMA_AZIENDA, {fileAzienda()});
            eseguiSql(db_, QStringLiteral("ATTACH DATABASE ? AS ") + SCHEMA_FAMIGLIA, {fileFamiglia()});
        }
    }
    return db_;
}

} // namespace tavrin::test
