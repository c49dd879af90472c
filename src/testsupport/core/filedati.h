#pragma once
#include <QString>
#include <gtest/gtest.h>

namespace tavrin::test {

// Golden files: an expected output kept as readable text in a test-data folder
// (src/<subsystem>/tests/dati/), beside its input.

// The test-data folder of the running test program's subsystem (a generated source of each
// test program defines it).
QString cartellaDati();
//
// Succeeds when `testo` equals the file's text. Otherwise the failure names the first line that
// differs, with both versions, and leaves the text obtained in "<name>.ottenuto" in the working
// folder. With TAVRIN_AGGIORNA_DATI=1 the file is rewritten with `testo` instead (check the
// change with git diff before committing it).
::testing::AssertionResult comeNelFile(const QString &file, const QString &testo);

} // namespace tavrin::test
