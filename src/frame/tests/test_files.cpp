/*
 * Checks the path and folder helpers by value and against a real disk. The two table tests pass
 * literal paths to the splitting functions and compare each piece returned, so none of those paths
 * has to exist. The folder tests work inside a QTemporaryDir of their own, which is deleted when
 * the test ends, so they share nothing and may run in any order.
 */
#include "frame/core/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A failed ASSERT_TRUE leaves this helper but not the test that called it. The file is closed as f
// is destroyed, so it is on disk when the function returns.
void scriviFile(const QString &percorso)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(Percorsi, TabellaDegliEsempi)
{
    struct Caso {
        const char *percorso, *soloPath, *upDir, *soloNome, *soloNomeSenzaEst, *soloDisco;
    };
    // Backslash and colon both end a folder: "HD:foto.jpg" splits into "HD:" and "foto.jpg". UpDir
    // drops the file name first and then one folder, so the first row gives "C:\dati\". An
    // extension is taken off the name only when it has three characters, so "y.xlsx" and
    // "archivio.tar.gz" stay whole.
    const Caso casi[] = {
        {"C:\\dati\\ditta1\\elenco.xls", "C:\\dati\\ditta1\\", "C:\\dati\\", "elenco.xls", "elenco", "C:"},
        {"C:\\dati\\ditta1\\", "C:\\dati\\ditta1\\", "C:\\dati\\", "", "", "C:"},
        {"C:\\dati\\", "C:\\dati\\", "C:\\", "", "", "C:"},
        {"C:\\", "C:\\", "C:", "", "", "C:"},
        {"\\\\server\\share\\ditta\\", "\\\\server\\share\\ditta\\", "\\\\server\\share\\", "", "", ""},
        {"HD:Dati:Ditta:", "HD:Dati:Ditta:", "HD:Dati:", "", "", "HD:"},
        {"elenco.xls", "", "", "elenco.xls", "elenco", ""},
        {"dati\\", "dati\\", "", "", "", ""},
        {"", "", "", "", "", ""},
        {"archivio.tar.gz", "", "", "archivio.tar.gz", "archivio.tar.gz", ""},
        {"C:\\x\\y.xlsx", "C:\\x\\", "C:\\", "y.xlsx", "y.xlsx", "C:"},
        {"HD:foto.jpg", "HD:", "HD:", "foto.jpg", "foto", "HD:"},
    };
    for (const Caso &c : casi) {
        const QString p = QString::fromUtf8(c.percorso);
        EXPECT_EQ(SoloPath(p), QString::fromUtf8(c.soloPath)) << c.percorso;
        EXPECT_EQ(UpDir(p), QString::fromUtf8(c.upDir)) << c.percorso;
        EXPECT_EQ(SoloNome(p), QString::fromUtf8(c.soloNome)) << c.percorso;
        EXPECT_EQ(SoloNome(p, true), QString::fromUtf8(c.soloNomeSenzaEst)) << c.percorso;
        EXPECT_EQ(SoloDisco(p), QString::fromUtf8(c.soloDisco)) << c.percorso;
    }
}

TEST(Percorsi, GetEstensione)
{
    struct Caso {
        const char *percorso, *senzaPunto, *conPunto;
    };
    // Only three characters after the last dot count, and a name must come before it: "foto.jpeg",
    // "x.y" and ".xls" all give an empty string.
    const Caso casi[] = {
        {"elenco.xls", "xls", ".xls"}, {"foto.jpeg", "", ""}, {"abcd", "", ""},
        {"x.y", "", ""},               {"a.b.c.xls", "xls", ".xls"}, {".xls", "", ""},
        {"C:\\d\\a.frx", "frx", ".frx"}, {"", "", ""},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(GetEstensione(QString::fromUtf8(c.percorso)), QString::fromUtf8(c.senzaPunto)) << c.percorso;
        EXPECT_EQ(GetEstensione(QString::fromUtf8(c.percorso), true), QString::fromUtf8(c.conPunto)) << c.percorso;
    }
}

TEST(Cartelle, CreaDirectoryAncheIntermedie)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The parent "utenti" does not exist yet, so one call has to make two levels.
    const QString cartella = tmp.filePath(QStringLiteral("utenti/mario_pc1"));
    CreaDirectory(cartella);
    EXPECT_TRUE(QDir(cartella).exists());
    // A marker: it would be lost if the second call made the folder anew.
    scriviFile(cartella + QStringLiteral("/dentro.txt"));
    CreaDirectory(cartella);  // an existing folder is left alone
    EXPECT_TRUE(QFile::exists(cartella + QStringLiteral("/dentro.txt")));
}

TEST(Cartelle, RimuoviDirectory)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString vuotabile = tmp.filePath(QStringLiteral("locale"));
    CreaDirectory(vuotabile);
    scriviFile(vuotabile + QStringLiteral("/clocale.db"));
    scriviFile(vuotabile + QStringLiteral("/misc.txt"));
    // The trailing slash must not stop the removal; ordinary files inside go with the folder.
    RimuoviDirectory(vuotabile + QStringLiteral("/"));
    EXPECT_FALSE(QDir(vuotabile).exists());

    const QString conNascosto = tmp.filePath(QStringLiteral("nascosto"));
    CreaDirectory(conNascosto);
    scriviFile(conNascosto + QStringLiteral("/piano.txt"));
    // The dot file is not deleted, so the folder cannot be removed either, although piano.txt is
    // already gone by then.
    scriviFile(conNascosto + QStringLiteral("/.nascosto"));
    RimuoviDirectory(conNascosto);
    EXPECT_TRUE(QDir(conNascosto).exists());
    EXPECT_FALSE(QFile::exists(conNascosto + QStringLiteral("/piano.txt")));
    EXPECT_TRUE(QFile::exists(conNascosto + QStringLiteral("/.nascosto")));

    const QString conSotto = tmp.filePath(QStringLiteral("sotto"));
    // Removal does not go down into subfolders: one is enough to keep the whole branch.
    CreaDirectory(conSotto + QStringLiteral("/interna"));
    RimuoviDirectory(conSotto);
    EXPECT_TRUE(QDir(conSotto + QStringLiteral("/interna")).exists());

    RimuoviDirectory(tmp.filePath(QStringLiteral("inesistente")));  // nothing to report
}

TEST(Cartelle, IsDir)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Compared again at the end, since asking about a folder must not move the program into it.
    const QString prima = QDir::currentPath();
    // QDir takes an empty path as the current folder, so this case needs an answer of its own.
    EXPECT_FALSE(IsDir(QString()));
    EXPECT_TRUE(IsDir(tmp.path()));
    EXPECT_FALSE(IsDir(tmp.filePath(QStringLiteral("manca"))));
    scriviFile(tmp.filePath(QStringLiteral("file.txt")));
    EXPECT_FALSE(IsDir(tmp.filePath(QStringLiteral("file.txt"))));
    EXPECT_EQ(QDir::currentPath(), prima);
}
