/*
 * Prepares a test program and runs its tests. fissaAmbiente() comes before the application object
 * and eseguiTest() after it.
 */
#include "testsupport/core/avviotest.h"
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cstdio>
#include <ctime>

namespace tavrin::test {

namespace {
OggettiProgramma *oggetti_ = nullptr;
}

OggettiProgramma *oggettiProgramma() { return oggetti_; }

void impostaOggettiProgramma(OggettiProgramma *oggetti) { oggetti_ = oggetti; }

void fissaAmbiente()
{
    qputenv("TZ", "Europe/Rome");
    qputenv("LC_ALL", "C.UTF-8");
    // The C library rereads TZ here, so the new zone holds for local time from now on.
    tzset();
}

int eseguiTest()
{
    QCoreApplication::setApplicationName(QStringLiteral("tavrin-test"));
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QStandardPaths::setTestModeEnabled(true);
    tavrin::applicaImpostazioni();
    QString errore;
    // Without the message texts no test runs, and the program ends with code 2.
    if (!tavrin::caricastringhe(tavrin::cartellaShare() + QStringLiteral("/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    return RUN_ALL_TESTS();
}

} // namespace tavrin::test
