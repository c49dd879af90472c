// The main of every test program: an application on the offscreen platform, standard paths in
// test mode, the program's settings and message texts loaded.
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin-test"));
    QApplication::setOrganizationName(QStringLiteral("tavrin"));
    QStandardPaths::setTestModeEnabled(true);
    tavrin::applicaImpostazioni();
    QString errore;
    if (!tavrin::caricastringhe(QStringLiteral(TAVRIN_SOURCE_SHARE "/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    return RUN_ALL_TESTS();
}
