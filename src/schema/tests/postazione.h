#pragma once
// A workstation for the start-up and login tests: a company of its own with its supervisor,
// listed in a fresh company list of the test's application data folder, the application
// object and the user, and a regeneration of the views that counts its runs.
#include "frame/core/database_link.h"
#include "frame/core/databaselocale.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/globali.h"
#include "frame/core/password.h"
#include "frame/core/servizi.h"
#include "frame/core/sessione.h"
#include "frame/ui/base.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/utente.h"
#include "schema/core/comandischema.h"
#include "schema/core/servizischema.h"
#include "testsupport/azienda/aziendatemporanea.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QAbstractButton>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace tavrin::test {

// Runs `azione` on the top-level form of that object name as soon as it is shown (a modal form
// runs its own event loop, so the action comes from a timer of that loop).
// The caller deletes the timer when the form did not come.
inline QTimer *quandoAperto(const QString &nome, std::function<void(QWidget *)> azione)
{
    auto *t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, nome, azione] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == nome && w->isVisible()) {
                t->stop();
                t->deleteLater();
                azione(w);
                return;
            }
        }
    });
    t->start();
    return t;
}

class Postazione : public ::testing::Test {
protected:
    static QString cartellaDati() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

    void SetUp() override
    {
        // Each test program has a data folder of its own: CTest runs them side by side.
        nomeApplicazione = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(nomeApplicazione + QLatin1Char('-')
                                             + QString::number(QCoreApplication::applicationPid()));
        QDir(cartellaDati()).removeRecursively();
        registraServiziSchema();
        ASSERT_TRUE(azienda.valida());
        aggiungiUtente(1, QStringLiteral("Supervisore"), QStringLiteral("admin"), hashPassword(QStringLiteral("segreta")));
        // A company whose settings are complete and whose archives were diagnosed starts quietly.
        ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET oktabelle = 1")));
        QFile def(azienda.cartella() + QStringLiteral("/datigen.def"));
        ASSERT_TRUE(def.open(QIODevice::WriteOnly));
        def.close();
        ElencoAziende elenco;
        ASSERT_TRUE(elenco.crea());
        idAzienda = elenco.aggiungi(QStringLiteral("Studio Prova"));
        ASSERT_TRUE(elenco.impostaPercorso(idAzienda, azienda.cartella() + QLatin1Char('/')));
        app.istanzaUnica = false;
        otavrin = &app;
        outente = new utente;
        outente->tavrinpath = elenco.file();
        localpath2 = cartellaLocale();
        impostaGestoreErrori(DummyError);
        azzeraUscitaForzata();
        // The regeneration records the version and "rigen" once it has succeeded.
        servizi().rigeneraLocale = [this](bool) {
            ++rigenerazioni;
            return scriviMisc2(*odblocale, QStringLiteral("prgvers"), VERSIONE_PROGRAMMA)
                   && scriviMisc1(*odblocale, QStringLiteral("rigen"), 1);
        };
    }

    void TearDown() override
    {
        app.end(true);
        impostaUtenteCollegato(0);
        delete outente;
        outente = nullptr;
        rilasciaLink(odbpondra);
        servizi().rigeneraLocale = {};
        servizi().collegamentoArchivi = {};
        impostaGestoreErrori({});
        otavrin = nullptr;
        QDir(cartellaDati()).removeRecursively();
        QCoreApplication::setApplicationName(nomeApplicazione);
    }

    void aggiungiUtente(int id, const QString &nome, const QString &login, const QString &hash)
    {
        ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login, pw) VALUES (?, ?, ?, ?)"),
                              {id, nome, login, hash}));
    }

    // Prepares the local database as the login does before its form, then checks the password.
    bool verifica(const QString &login, const QString &pw, int id = -1)
    {
        if (!QFile::exists(localpath2 + FILE_LOCALE))
            creaDatabaseLocale(localpath2);
        return outente->verificapw(login, pw, id < 0 ? idAzienda : id);
    }

    // The whole login, answering its form with the user name and password.
    bool entra(const QString &login, const QString &pw)
    {
        QPointer<QTimer> t = quandoAperto(QStringLiteral("LOGIN"), [login, pw](QWidget *form) {
            form->findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(login);
            form->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(pw);
            form->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
            if (form->isVisible())
                form->findChild<QAbstractButton *>(QStringLiteral("Esci"))->click();
        });
        const bool esito = outente->login();
        delete t.data();
        rilasciaLink(odbzelnor);
        rilasciaLink(odblocale);
        return esito;
    }

    RigaMisc misc(const QString &nome)
    {
        if (odblocale && odblocale->aperto())  // held exclusively while the program runs
            return leggiMisc(*odblocale, nome);
        database_link l;
        l.impostaNomedatabase(NOME_LOCALE);
        if (!l.connettidatabase(localpath2 + FILE_LOCALE, false, false))
            return {};
        return leggiMisc(l, nome);
    }

    AziendaTemporanea azienda{2, 2012};
    base app;
    int idAzienda = 0;
    int rigenerazioni = 0;
    QString nomeApplicazione;
};

} // namespace tavrin::test
