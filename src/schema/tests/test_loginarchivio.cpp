// The company's database at the login: brought to the program's layout before anything else
// reads it, and refused with its file and cause when it cannot be written or upgraded.
#include "archiviovecchio.h"
#include "schema/tests/postazione.h"

#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/aggiornamentoarchivio.h"
#include "schema/core/schema.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QProcess>

namespace tavrin::test {
namespace {

using LoginArchivio = Postazione;

TEST_F(LoginArchivio, ArchivioVecchioAggiornatoAlLoginConLeSueRighe)
{
    {
        // The inner block ends before the login, so the file already has its old layout when
        // verifica reaches it and this handle is out of the way.
        const auto l = apriAziendaSQLite(azienda.fileAzienda());
        ASSERT_TRUE(l->aperto());
        rendiVecchio(*l);
    }
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    // This stops the test when the login left no open link, because the checks below dereference
    // odbzelnor.
    ASSERT_TRUE(odbzelnor && odbzelnor->aperto());
    EXPECT_EQ(righeConColonnaNuova(*odbzelnor), RIGHE_AGGIORNATE);
    EXPECT_EQ(AggiornamentoArchivio::leggiVersione(*odbzelnor), VERSIONE_ARCHIVI);
    EXPECT_TRUE(haIndice(*odbzelnor, QStringLiteral("partcapo_diapertura")));
}

TEST_F(LoginArchivio, AggiornamentoFallitoLasciaLArchivioENonEntra)
{
    {
        const auto l = apriAziendaSQLite(azienda.fileAzienda());
        ASSERT_TRUE(l->aperto());
        rendiVecchio(*l);
        // This runs after the file is made old, so the upgrade meets these rows; the refusal is
        // then expected to name anagcf_natclifo_codclifo.
        partiDoppie(*l);
    }
    // The responder has to exist before verifica, which raises the message it answers.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_aggiornamentoarchivio")));
    EXPECT_FALSE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_EQ(r.visti().size(), 1);
    // The message names the file and what failed.
    EXPECT_TRUE(r.visti().first().testo.contains(QDir::toNativeSeparators(azienda.fileAzienda())));
    EXPECT_TRUE(r.visti().first().testo.contains(QStringLiteral("anagcf_natclifo_codclifo")));
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_FALSE(outente->testok);
    // A fresh connection looks at the file itself: the new column is absent and the version still
    // reads 0, so the failed upgrade left nothing half done.
    const auto l = apriAziendaSQLite(azienda.fileAzienda());
    EXPECT_FALSE(haColonnaNuova(*l));
    EXPECT_EQ(AggiornamentoArchivio::leggiVersione(*l), 0);
}

// The company's file made read-only for this process: its permissions for an ordinary user,
// the immutable flag for the superuser, whom permissions do not stop. Undone at destruction.
struct SolaLettura {
    QString file;
    bool immutabile = false;
    explicit SolaLettura(const QString &f) : file(f)
    {
        // This replaces the whole permission set, so the write right goes for the owner too.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // The flag is tried just when the file still counts as writable after the permission
        // change. QProcess::execute gives a negative value when chattr cannot start, so immutabile
        // becomes true on exit code 0 alone.
        if (QFileInfo(file).isWritable())
            immutabile = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
    }
    ~SolaLettura()
    {
        // The flag has to come off first, since an immutable file refuses a change of permissions.
        if (immutabile)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

TEST_F(LoginArchivio, ArchivioNonScrivibileSegnalatoConFileECausa)
{
    // Declared first, it is destroyed last, so the file stays read-only through the whole login
    // and is released even when an ASSERT leaves the test early.
    SolaLettura solaLettura(azienda.fileAzienda());
    ASSERT_FALSE(QFileInfo(azienda.fileAzienda()).isWritable())
        << "neither the permissions nor the immutable flag (chattr) make the file read-only here";
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_archivioinaccessibile")));
    EXPECT_FALSE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_EQ(r.visti().size(), 1);
    const QString testo = r.visti().first().testo;
    EXPECT_TRUE(testo.contains(QDir::toNativeSeparators(azienda.fileAzienda())));
    EXPECT_TRUE(testo.contains(QStringLiteral("sola lettura")));
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_FALSE(outente->testok);
}

TEST_F(LoginArchivio, ArchivioSulServerAggiornatoAlLogin)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    {
        const auto l = server.apriConAzienda(2, 2012);
        ASSERT_TRUE(l->aperto());
        ASSERT_TRUE(server.errore().isEmpty());
        rendiVecchio(*l);
        // The user is written to the server's own table with the password "sulserver", unlike the
        // "segreta" of the tests on the file, so the login below depends on this row.
        ASSERT_TRUE(l->eseguicomando(QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login, pw) VALUES (?, ?, ?, ?)"),
                                     {1, QStringLiteral("Supervisore"), QStringLiteral("admin"),
                                      hashPassword(QStringLiteral("sulserver"))}));
    }
    ElencoAziende elenco(outente->tavrinpath);
    QList<Azienda> aziende;
    ASSERT_TRUE(elenco.leggi(aziende));
    Azienda sulServer;
    sulServer.nome = QStringLiteral("Studio sul server");
    sulServer.path_win = sulServer.path_mac = QStringLiteral("");
    sulServer.cs = true;
    sulServer.conn = server.servizio();
    aziende << sulServer;
    ASSERT_TRUE(elenco.registra(aziende, {}));
    // The id is read back from the same list that was passed to registra, and verifica needs it to
    // choose this company.
    ASSERT_GT(aziende.last().id, 0);

    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("sulserver"), aziende.last().id));
    ASSERT_TRUE(odbzelnor && odbzelnor->clientserver());
    EXPECT_EQ(righeConColonnaNuova(*odbzelnor), RIGHE_AGGIORNATE);
    EXPECT_EQ(AggiornamentoArchivio::leggiVersione(*odbzelnor), VERSIONE_ARCHIVI);
    EXPECT_TRUE(haIndice(*odbzelnor, QStringLiteral("partcapo_diapertura")));
    // odbzelnor is not a local of this test, so it is released here while server is still alive;
    // the locals are destroyed after this line.
    rilasciaLink(odbzelnor);
}

} // namespace
} // namespace tavrin::test
