#pragma once
// The whole program as `main` starts it, for the tests that walk it as a user would: the
// registrations, a freshly made demo company in a data folder of this test process alone, a
// main window, and the login answered with the demo's supervisor.
#include "app/registrazioni.h"
#include "frame/core/globali.h"
#include "frame/ui/finestra_base.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/programma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavrin::test {

class ProgrammaProva : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraProgramma(); }

    void SetUp() override
    {
        // A data folder of this test program alone: CTest runs the programs side by side.
        nomeApplicazione_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(nomeApplicazione_ + QStringLiteral("-programma-") +
                                             QString::number(QCoreApplication::applicationPid()));
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        QString errore;
        pw_ = creaDemo(cartellaDemo(), errore);
        ASSERT_FALSE(pw_.isEmpty()) << errore.toStdString();
        impostaFinestraPrincipale(&finestra_);
        finestra_.menuBar();
        finestra_.show();
    }

    void TearDown() override
    {
        // A walk stopped half-way leaves its windows open: they go before the program.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<finestra_base *>(w); f && f->isVisible())
                f->chiudisubito();
        if (otavrin)
            otavrin->release(true);
        otavrin = nullptr;
        impostaFinestraPrincipale(nullptr);
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
        QCoreApplication::setApplicationName(nomeApplicazione_);
    }

    // The start as `main` runs it, the login form answered with the demo's supervisor.
    bool entra()
    {
        auto *t = new QTimer;
        QPointer<QTimer> guardia(t);
        const QString pw = pw_;
        QObject::connect(t, &QTimer::timeout, [t, pw] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("LOGIN") || !w->isVisible())
                    continue;
                t->stop();
                w->findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(QStringLiteral("admin"));
                w->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(pw);
                w->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
                if (w->isVisible())
                    w->findChild<QAbstractButton *>(QStringLiteral("Esci"))->click();
                return;
            }
        });
        t->start(5);
        const bool ok = app_.Init();
        delete guardia.data();
        return ok;
    }

    QMainWindow finestra_;
    base app_;
    QString pw_;
    QString nomeApplicazione_;
};

} // namespace tavrin::test
