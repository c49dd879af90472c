// The main of a test program without forms: a core application, no window system needed.
#include "testsupport/core/avviotest.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    tavrin::test::fissaAmbiente();
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return tavrin::test::eseguiTest();
}
