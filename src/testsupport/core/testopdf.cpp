/*
 * Extracts the text of a PDF, one string for each page, by running pdftotext. A failed start, a
 * timeout of 60 seconds or an error exit gives an empty list.
 */
#include "testsupport/core/testopdf.h"

#include <QProcess>

namespace tavrin::test {

QStringList testoPdf(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so two pages split into three parts and the blank
    // last one is dropped.
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

} // namespace tavrin::test
