/*
 * Checks the message table stringhe.tsv from three sides: the file as written, the names used in
 * the sources, and the loader's answer to bad files. The file is read here independently with
 * righeTabella() and compared with what esistestringa() finds in the loaded texts. The loaded
 * texts are shared by the whole program, so the last case also makes sure that failed loads leave
 * them as they were.
 */
#include "frame/core/stringhe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

QString fileTabella() { return cartellaShare() + QStringLiteral("/stringhe.tsv"); }

struct Riga {
    int numero;
    QString id;
    QString valore;
};

// The rows of the table as written, header and blank lines left out.
QList<Riga> righeTabella()
{
    QList<Riga> righe;
    QFile f(fileTabella());
    // An unreadable file gives an empty list, which the calling test treats as a failure.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return righe;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int n = 0;
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        // The counter goes up before the test for blank lines, so skipped lines still count and
        // numero stays true to the file.
        if (++n == 1 || linea.trimmed().isEmpty())
            continue;
        const int tab = linea.indexOf(QLatin1Char('\t'));
        // A line without a tab is kept, not skipped: it becomes an id with an empty value, which
        // parseLiterale refuses, so the test reports it.
        righe.append({n, tab < 0 ? linea : linea.left(tab).trimmed(), tab < 0 ? QString() : linea.mid(tab + 1)});
    }
    return righe;
}

} // namespace

TEST(TabellaMessaggi, IntestazioneRigheUnicheEValoriLeggibili)
{
    QFile f(fileTabella());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << fileTabella().toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readLine()).trimmed(), "id\tstringa");

    const QList<Riga> righe = righeTabella();
    ASSERT_FALSE(righe.isEmpty());
    static const QRegularExpression nome(QStringLiteral("^(msg|k)_[A-Za-z0-9_]+$"));
    QSet<QString> visti;
    for (const Riga &r : righe) {
        EXPECT_TRUE(nome.match(r.id).hasMatch()) << "riga " << r.numero << ": " << r.id.toStdString();
        EXPECT_FALSE(visti.contains(r.id)) << "riga " << r.numero << ": " << r.id.toStdString() << " ripetuto";
        visti.insert(r.id);
        QVariant v;
        EXPECT_TRUE(parseLiterale(r.valore, v)) << "riga " << r.numero << ": " << r.valore.toStdString();
        // Ties the file to the program: a row that is written correctly must also be among the
        // loaded texts.
        EXPECT_TRUE(esistestringa(r.id)) << r.id.toStdString();
    }
}

TEST(TabellaMessaggi, OgniNomeUsatoNelCodiceEsiste)
{
    const QString radice = QStringLiteral(QT_TESTCASE_SOURCEDIR);
    ASSERT_TRUE(QDir(radice).exists()) << radice.toStdString();
    // Matches only a whole name between quotes. A name put together from pieces at run time is not
    // seen by this scan.
    static const QRegularExpression letterale(QStringLiteral("\"((?:msg|k)_[A-Za-z0-9_]+)\""));
    QDirIterator it(radice, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    int sorgenti = 0;
    QSet<QString> usati;
    while (it.hasNext()) {
        const QString percorso = it.next();
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
        ++sorgenti;
        const QString testo = QString::fromUtf8(f.readAll());
        for (auto m = letterale.globalMatch(testo); m.hasNext();) {
            const QString id = m.next().captured(1);
            usati.insert(id);
            EXPECT_TRUE(esistestringa(id)) << id.toStdString() << " usato in " << QDir(radice).relativeFilePath(percorso).toStdString()
                                           << " manca in stringhe.tsv";
        }
    }
    // Guards against a wrong root folder, where few or no files would be scanned and the test
    // would pass without checking anything.
    EXPECT_GT(sorgenti, 10);
    // The scan itself must see the names the program is known to use.
    EXPECT_TRUE(usati.contains(QStringLiteral("msg_nomeprog")));
    EXPECT_TRUE(usati.contains(QStringLiteral("msg_ioerrno")));
}

TEST(TabellaMessaggi, CostantiDelDialogo)
{
    EXPECT_EQ(kval("k_sino"), QVariant(qlonglong(1)));
    EXPECT_EQ(kval("k_butt_si"), QVariant(QStringLiteral("S")));
    EXPECT_EQ(kval("k_butt_no"), QVariant(QStringLiteral("N")));
    EXPECT_EQ(msg("msg_nomeprog"), "Tavrin");
    // A placeholder text keeps both placeholders.
    EXPECT_TRUE(msg("msg_erroredibackup").contains("#1"));
    EXPECT_TRUE(msg("msg_erroredibackup").contains("#2"));
}

TEST(TabellaMessaggi, TabellaMancanteOIlleggibile)
{
    // Kept from before the failed loads, to compare with afterwards.
    const QString nomeprog = msg("msg_nomeprog");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    struct Caso {
        const char *descrizione;
        QString percorso;
        const char *errore;
    };
    // The first row is good and the second is a function call, not a literal. One refused value
    // must reject the whole file, good row included.
    const QString rotta = dir.filePath(QStringLiteral("rotta.tsv"));
    {
        // The block closes the file, so its contents are written out before the loader reads them.
        QFile f(rotta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("id\tstringa\nmsg_buono\t\"ok\"\nmsg_cattivo\tSYS(2000)\n");
    }
    // A header without rows has its own error, distinct from an unreadable table.
    const QString vuota = dir.filePath(QStringLiteral("vuota.tsv"));
    {
        QFile f(vuota);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("id\tstringa\n");
    }
    // A folder with the table's name exists but cannot be read as a file, so the error is
    // "illeggibile" and not "non trovata".
    const QString cartella = dir.filePath(QStringLiteral("cartella.tsv"));
    ASSERT_TRUE(QDir().mkpath(cartella));

    const Caso casi[] = {
        {"mancante", dir.filePath(QStringLiteral("nessuna.tsv")), "Tabella dei messaggi non trovata"},
        {"cartella", cartella, "Tabella dei messaggi illeggibile"},
        {"valore rifiutato", rotta, "Tabella dei messaggi illeggibile"},
        {"vuota", vuota, "Tabella dei messaggi vuota"},
    };
    for (const Caso &c : casi) {
        QString errore;
        EXPECT_FALSE(caricastringhe(c.percorso, errore)) << c.descrizione;
        EXPECT_TRUE(errore.startsWith(QString::fromUtf8(c.errore))) << c.descrizione << ": " << errore.toStdString();
        // The message must also name the path, so the user knows which file is at fault.
        EXPECT_TRUE(errore.contains(c.percorso)) << c.descrizione;
    }
    // A failed load keeps the texts loaded before.
    EXPECT_EQ(msg("msg_nomeprog"), nomeprog);
    // The good row of the refused file must not have been taken in. The name is split in two so
    // that the source scan above, which looks for whole quoted names, does not demand it in the
    // table.
    EXPECT_FALSE(esistestringa(QStringLiteral("msg_") + QStringLiteral("buono")));
}
