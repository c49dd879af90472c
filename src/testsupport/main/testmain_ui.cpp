// The main of a form test program: an application on the offscreen platform, with the
// program-wide objects that forms need beside a company.
#include "testsupport/core/avviotest.h"
#include "testsupport/ui/oggettiform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tavrin::test::fissaAmbiente();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    tavrin::test::OggettiForm oggetti;
    tavrin::test::impostaOggettiProgramma(&oggetti);
    const int esito = tavrin::test::eseguiTest();
    tavrin::test::impostaOggettiProgramma(nullptr);
    return esito;
}
