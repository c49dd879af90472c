// Whether a company's database can be written: the file system's side and a write tried on the
// open link, rolled back.
#include "frame/core/accessoarchivio.h"
#include "frame/core/database_link.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

qint64 versioneUtente(database_link &l)
{
    const auto r = l.eseguiquery2(QStringLiteral("PRAGMA czelnor.user_version"));
    return r && r->righe() == 1 ? r->valore(0, 0).toLongLong() : -1;
}

TEST(AccessoArchivio, ProvaDiScritturaSenzaTracce)
{
    AziendaTemporanea azienda;
    ASSERT_TRUE(azienda.valida());
    EXPECT_EQ(causaNonScrivibile(azienda.fileAzienda()), QString());
    // No file has this name, and a missing file must give a cause too.
    EXPECT_FALSE(causaNonScrivibile(azienda.fileAzienda() + QStringLiteral(".altro")).isEmpty());
    const auto l = apriAziendaSQLite(azienda.fileAzienda());
    ASSERT_TRUE(l->aperto());
    // A mark other than the default 0: it must still read 7 after the trial write has been rolled
    // back.
    ASSERT_TRUE(l->eseguicomando(QStringLiteral("PRAGMA czelnor.user_version = 7")));
    EXPECT_EQ(provaScrittura(*l), QString());
    // Level 0 shows that the trial closed its own transaction; one left open would hold its locks
    // on the file.
    EXPECT_EQ(l->txnlevel(), 0);
    EXPECT_EQ(versioneUtente(*l), 7);
}

TEST(AccessoArchivio, ProvaDiScritturaSenzaGiornale)
{
    AziendaTemporanea azienda;
    ASSERT_TRUE(azienda.valida());
    const auto l = apriAziendaSQLite(azienda.fileAzienda());
    ASSERT_TRUE(l->aperto());
    // SQLite writes its journal beside the file: where it cannot, no change can be saved.
    const QString giornale = azienda.fileAzienda() + QStringLiteral("-journal");
    // A folder with the journal's name stops SQLite from creating the journal file there, even for
    // a user whom file permissions would not stop.
    ASSERT_TRUE(QDir().mkdir(giornale));
    EXPECT_FALSE(provaScrittura(*l).isEmpty());
    EXPECT_EQ(l->txnlevel(), 0);
    // The link is closed before the folder goes and then opened afresh, so the last check reads
    // what the file really holds.
    l->disconnettidatabase();
    ASSERT_TRUE(QDir().rmdir(giornale));
    ASSERT_TRUE(l->connettidatabase(azienda.fileAzienda(), false, false));
    EXPECT_EQ(versioneUtente(*l), 0);
}

TEST(AccessoArchivio, ProvaDiScritturaSulServer)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    const auto l = server.apriConAzienda();
    ASSERT_TRUE(l->aperto());
    // The same trial must succeed on PostgreSQL, where there is no local file or journal to look
    // at.
    EXPECT_EQ(provaScrittura(*l), QString());
    EXPECT_EQ(l->txnlevel(), 0);
}

} // namespace
} // namespace tavrin::test
