#pragma once
#include <QString>
#include <QStringList>

namespace tavrin::test {

// The text of a PDF file as pdftotext (poppler-utils) reads it, layout kept; one entry per
// page. Empty when the file cannot be read.
QStringList testoPdf(const QString &file);

} // namespace tavrin::test
