/*
 * Compares a text with a stored file, or rewrites the file when the environment asks for it. A
 * mismatch is reported by its first differing line, and the whole text is saved for comparison.
 */
#include "testsupport/core/filedati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace tavrin::test {

namespace {

bool scrivi(const QString &file, const QString &testo)
{
    QSaveFile f(file);
    // QSaveFile replaces the target only at commit(), so a failed write leaves the old file as it
    // was.
    return f.open(QIODevice::WriteOnly) && f.write(testo.toUtf8()) >= 0 && f.commit();
}

} // namespace

::testing::AssertionResult comeNelFile(const QString &file, const QString &testo)
{
    if (qEnvironmentVariable("TAVRIN_AGGIORNA_DATI") == QLatin1String("1")) {
        if (!scrivi(file, testo))
            return ::testing::AssertionFailure() << qPrintable(file) << ": non riscritto";
        return ::testing::AssertionSuccess();
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << qPrintable(file) << ": " << qPrintable(f.errorString())
                                             << " (TAVRIN_AGGIORNA_DATI=1 lo scrive)";
    // The file was opened without text mode, so line endings count in the comparison too.
    const QString atteso = QString::fromUtf8(f.readAll());
    if (atteso == testo)
        return ::testing::AssertionSuccess();
    const QStringList a = atteso.split(QLatin1Char('\n'));
    const QStringList o = testo.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < a.size() && i < o.size() && a.at(i) == o.at(i))
        ++i;
    const QString ottenuto = QDir::current().absoluteFilePath(QFileInfo(file).fileName() + QStringLiteral(".ottenuto"));
    scrivi(ottenuto, testo);
    return ::testing::AssertionFailure()
           << qPrintable(QFileInfo(file).fileName()) << ", riga " << (i + 1) << ":\n  atteso:   "
           << qPrintable(i < a.size() ? a.at(i) : QStringLiteral("(fine)")) << "\n  ottenuto: "
           << qPrintable(i < o.size() ? o.at(i) : QStringLiteral("(fine)")) << "\n  tutto in " << qPrintable(ottenuto);
}

} // namespace tavrin::test
