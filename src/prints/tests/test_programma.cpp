// The program as a new user meets it: the registrations of `main`, a freshly made demo company,
// the login straight to the home screen, and every menu bar and home-screen link that is
// enabled opening what it names.
#include "app/registrazioni.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/stringhe.h"
#include "frame/core/globali.h"
#include "frame/core/registroazioni.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "frame/ui/finestra_base.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/info.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/programma.h"
#include "frame/ui/registroform.h"
#include "frame/ui/utente.h"
#include "schema/core/backup.h"
#include "schema/core/databasefamiglia.h"
#include "schema/core/percorsiripristino.h"
#include "schema/core/ripristino.h"
#include "schema/ui/formmanutenzione.h"
#include "prints/tests/programmaprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

// Closes every window that is not among `prima` as soon as it is shown, recording its name.
class Chiusore {
public:
    explicit Chiusore(QSet<QWidget *> prima) : prima_(std::move(prima))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || prima_.contains(w))
                    continue;
                aperte.append(w->objectName());
                prima_.insert(w);
                // With TAVRIN_SCHERMATE set, each window opened is left there as a picture.
                if (const QString cartella = tavrin::test::cartellaSchermate(); !cartella.isEmpty())
                    tavrin::test::salvaSchermata(w, cartella + QStringLiteral("/programma-") + w->objectName() +
                                                        QStringLiteral(".png"));
                if (auto *f = qobject_cast<finestra_base *>(w))
                    f->chiudisubito();
                else if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        timer_.start(5);
    }
    QStringList aperte;

private:
    QSet<QWidget *> prima_;
    QTimer timer_;
};

QSet<QWidget *> finestreVisibili()
{
    QSet<QWidget *> s;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            s.insert(w);
    return s;
}

// The object name of the window a registered form opens, where it differs from its name.
QString nomeFinestra(const QString &form)
{
    static const QHash<QString, QString> diversi{{QStringLiteral("AGPIANOC"), QStringLiteral("AGGPIANO")},
                                                {QStringLiteral("PARTITE"), QStringLiteral("PARTITA")}};
    return diversi.value(form.toUpper(), form.toUpper());
}

// Answers the file and folder pickers of the program, one after the other, with the paths
// given: a folder picker takes its folder, a file picker its file.
class Pickers {
public:
    explicit Pickers(QStringList risposte) : risposte_(std::move(risposte))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<QFileDialog *>(w);
                if (!d || !d->isVisible() || risposte_.isEmpty() || d == ultimo_)
                    continue;
                ultimo_ = d;
                const QString scelta = risposte_.takeFirst();
                const QFileInfo info(scelta);
                d->setDirectory(info.isDir() ? scelta : info.absolutePath());
                d->selectFile(info.isDir() ? scelta : info.fileName());
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                return;
            }
        });
        timer_.start(5);
    }
    int rimasti() const { return risposte_.size(); }

private:
    QStringList risposte_;
    QPointer<QFileDialog> ultimo_;
    QTimer timer_;
};

// The day's archive name in a folder.
QString archivioDelGiorno(const QString &cartella)
{
    return QDir(cartella).filePath(
        QStringLiteral("baktavrin(%1).zip").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
}

// The result of the full check of an SQLite file.
QString integrita(const QString &file)
{
    QString esito;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("controllo-integrita"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                esito = q.value(0).toString();
            else
                esito = q.lastError().text();
        } else {
            esito = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("controllo-integrita"));
    return esito;
}

QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Programma : public tavrin::test::ProgrammaProva {};

// The first login to a freshly made demo shows no message at all and leads to the home screen.
TEST_F(Programma, IlPrimoAccessoAllaDemoNonMostraMessaggi)
{
    EXPECT_TRUE(QFileInfo::exists(cartellaDemo() + QStringLiteral("/datigen.def")));
    RisponditoreScriptato r;  // any message fails the test
    ASSERT_TRUE(entra());
    EXPECT_TRUE(r.visti().isEmpty());
    EXPECT_TRUE(app_.finestraaperta(QStringLiteral("FONDO")));
    EXPECT_TRUE(finestra_.windowTitle().contains(QStringLiteral("Studio Demo")));
}

// The set-up of the customer and supplier list, opened by name as the service prints open it,
// finds the demo's declarant complete: "Formato dati" closes at once with no message. The format
// choice and the declarant's dialog are registered too.
TEST_F(Programma, LeImpostazioniDellElencoDellaDemoSonoComplete)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    for (const char *form : {"CD_SPESOM", "CD_EXPCF", "CD_CODNI"})
        EXPECT_TRUE(formRegistrato(QString::fromLatin1(form))) << form;
    QTimer premi;
    QObject::connect(&premi, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("CD_SPESOM"))
                if (auto *b = w->findChild<QAbstractButton *>(QStringLiteral("FormatoDati")))
                    b->click();
    });
    premi.start(5);
    EXPECT_GT(apriForm(QStringLiteral("CD_SPESOM"), {}, true).toInt(), 300);
    EXPECT_TRUE(r.visti().isEmpty());
}

// The about box reads the open company: its name, its kind, the archive version.
TEST_F(Programma, LeInformazioniSonoQuelleDellAziendaAperta)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    const QStringList righe = INFO::righe();
    EXPECT_TRUE(righe.contains(QStringLiteral(" Archivio contabile: Studio Demo")));
    EXPECT_TRUE(righe.contains(QStringLiteral(" Tipo Contabilità: di Cassa")));
    EXPECT_FALSE(righe.contains(QStringLiteral(" Versione Archivi: 0")));
    EXPECT_TRUE(r.visti().isEmpty());
}

// The print dialogs are the program's: a print reaches the chooser, the printer and the preview.
TEST_F(Programma, IDialoghiDiStampaSonoInstallati)
{
    SceltaReport *scelta = impostaSceltaReport(nullptr);
    EXPECT_NE(scelta, nullptr);
    impostaSceltaReport(scelta);
    PresentatoreStampa *presentatore = impostaPresentatoreStampa(nullptr);
    EXPECT_NE(presentatore, nullptr);
    impostaPresentatoreStampa(presentatore);
    SceltaFile *file = impostaSceltaFile(nullptr);
    EXPECT_NE(file, nullptr);
    impostaSceltaFile(file);
}

// Every bar of the menu that names a built form or routine is enabled and opens it; every bar
// whose form is missing is disabled.
TEST_F(Programma, OgniVoceAbilitataApreCioCheNomina)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    int provate = 0;
    for (QAction *a : finestra_.menuBar()->findChildren<QAction *>()) {
        const QString form = a->property("tavrin_form").toString();
        const QString azione = a->property("tavrin_azione").toString();
        if (form.isEmpty() && azione.isEmpty())
            continue;
        SCOPED_TRACE(a->text().toStdString());
        const bool costruita = (form.isEmpty() || formRegistrato(form)) && (azione.isEmpty() || azioneRegistrata(azione));
        if (a->property("tavrin_condizione").toBool()) {
            EXPECT_EQ(a->isEnabled(), costruita);
        }
        if (!a->isEnabled())
            continue;
        ++provate;
        if (!azione.isEmpty()) {
            // The routine answers with a message or a dialog of its own (closed here): the
            // backup asks its first question, declined here; any other routine says what it did
            // or asks what it needs.
            const qsizetype prima = r.visti().size();
            if (a->objectName() == QLatin1String("Archivio_5")) {
                r.poi(QStringLiteral("N"), QStringLiteral("backup"));
            } else {
                r.accettaTutto();
            }
            Chiusore chiusore(finestreVisibili());
            a->trigger();
            r.accettaTutto(false);
            EXPECT_EQ(r.rimasti(), 0);
            EXPECT_TRUE(r.visti().size() > prima || !chiusore.aperte.isEmpty());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        Chiusore chiusore(finestreVisibili());
        a->trigger();
        // A loaded machine may take longer than one turn of the closer's timer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return chiusore.aperte.contains(nomeFinestra(form)); }, 2000)) << chiusore.aperte.join(QLatin1Char(',')).toStdString();
        // The closed windows are destroyed before the next bar, so no opener brings one of them
        // forward instead of opening its form anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(provate, 6);  // INFO, MANU, backup, IMPGEN, UTE, keys
    EXPECT_TRUE(finestra_.findChild<QAction *>(QStringLiteral("Archivio_5"))->isEnabled());  // Backup Archivi
    EXPECT_FALSE(r.visti().isEmpty());
}

// "Backup Archivi" closes the company, writes the archive where the user says, opens the
// company again and says where the archive is; the archive restores to a sound database.
TEST_F(Programma, IlBackupDiceDoveHaScrittoLArchivio)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    const QList<QWidget *> fondo = formAperti(QStringLiteral("FONDO"));
    ASSERT_EQ(fondo.size(), 1);
    const QPointer<QWidget> fondoPrima = fondo.first();
    QTemporaryDir destinazione;
    const QString cartella = destinazione.path();
    {
        Pickers pickers({cartella});
        r.poi(QStringLiteral("S"), QStringLiteral("backup"))
            .poi(QStringLiteral("S"), QStringLiteral("Indica dove vuoi salvare"))
            .poi(QStringLiteral("S"), QStringLiteral("Backup eseguito"));
        finestra_.findChild<QAction *>(QStringLiteral("Archivio_5"))->trigger();
        EXPECT_EQ(pickers.rimasti(), 0);
    }
    EXPECT_EQ(r.rimasti(), 0);
    const QString archivio = archivioDelGiorno(cartella);
    EXPECT_TRUE(QFileInfo::exists(archivio)) << archivio.toStdString();
    EXPECT_TRUE(r.visti().value(2).testo.contains(QDir::toNativeSeparators(archivio)));
    // The company was closed (its home screen with it) and is open again, with a new home screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app_.avviato());
    const QList<QWidget *> dopo = formAperti(QStringLiteral("FONDO"));
    ASSERT_EQ(dopo.size(), 1);
    EXPECT_FALSE(fondoPrima && fondoPrima == dopo.first());
    EXPECT_TRUE(odbzelnor && odbzelnor->aperto());

    // The archive restores, in a folder of its own, to a company database that passes the full check.
    QTemporaryDir ripristino;
    ErroreArchivio errore;
    ASSERT_TRUE(Ripristino::estrai(archivio, ripristino.path(), errore)) << errore.descrizione.toStdString();
    const QString relativo = QDir(pathbase).relativeFilePath(pathdat + QStringLiteral("czelnor.db"));
    const QString restaurato = QDir(ripristino.path()).filePath(relativo);
    ASSERT_TRUE(QFileInfo::exists(restaurato)) << restaurato.toStdString();
    EXPECT_EQ(integrita(restaurato).toStdString(), "ok");
}

// A statement on an SQLite file of the test, outside the program's links.
bool eseguiSuFile(const QString &file, const QString &sql, const QVariantList &valori)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("modifica-prova"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant &v : valori)
                q.addBindValue(v);
            ok = q.exec();
            EXPECT_TRUE(ok) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("modifica-prova"));
    return ok;
}

// A company of the linked kind 0 saves its backup in the folder that the family's database
// names (`prefs.bak_path`), without asking for one, and is opened again.
TEST_F(Programma, IlBackupDiUnaContabilitaCollegataVaNellaCartellaDellaFamiglia)
{
    // The demo made a company of kind 0 linked to a family database of this test.
    QTemporaryDir famiglia;
    QTemporaryDir destinazione;
    const QString fileFamiglia = QDir(famiglia.path()).filePath(QStringLiteral("zelnor.db"));
    ASSERT_TRUE(creaDatabaseFamiglia(fileFamiglia));
    ASSERT_TRUE(eseguiSuFile(fileFamiglia, QStringLiteral("INSERT INTO prefs(id, bak_path) VALUES(?, ?)"),
                             {1, QStringLiteral("  ") + destinazione.path() + QStringLiteral("  ")}));
    ASSERT_TRUE(eseguiSuFile(QDir(cartellaDemo()).filePath(QStringLiteral("czelnor.db")),
                             QStringLiteral("UPDATE datigen SET qualecont = ?, pathlinux = ?, id_tavrin = ?"),
                             {0, fileFamiglia, 1}));
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    ASSERT_NE(otavrin, nullptr);
    EXPECT_EQ(otavrin->qualecont, 0);
    const QString corrente = QDir::currentPath();
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_backup")))
        .poi(QStringLiteral("S"), QStringLiteral("Backup eseguito"));
    finestra_.findChild<QAction *>(QStringLiteral("Archivio_5"))->trigger();
    EXPECT_EQ(r.rimasti(), 0);
    const QString archivio = archivioDelGiorno(destinazione.path());
    EXPECT_TRUE(QFileInfo::exists(archivio)) << archivio.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archivioDelGiorno(corrente)));
    EXPECT_TRUE(app_.avviato());
    EXPECT_TRUE(odbpondra && odbpondra->aperto());
}

// A restore from the maintenance form into the parent of the company's folder, of an archive
// whose entries begin with that folder's name, would write over the open company's database:
// it is refused before anything is written and the live file stays as it was.
TEST_F(Programma, IlRipristinoNonScriveSullAziendaAperta)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    const QString vivo = pathdat + QStringLiteral("czelnor.db");
    const QByteArray prima = contenuto(vivo);
    ASSERT_FALSE(prima.isEmpty());
    // The archive: a file in place of the company's database, under the folder's own name.
    QTemporaryDir lavoro;
    const QString radice = QDir(lavoro.path()).filePath(QStringLiteral("radice"));
    const QString nome = QDir(pathbase).dirName();
    const QString falso = QDir(radice).filePath(nome + QLatin1Char('/') + QDir(pathbase).relativeFilePath(vivo));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(falso).path()));
    {
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_GT(f.write("non un database"), 0);
    }
    const QString archivio = QDir(lavoro.path()).filePath(QStringLiteral("manomesso.zip"));
    ErroreArchivio errore;
    ASSERT_TRUE(Backup::scriviArchivio(radice, archivio, errore)) << errore.descrizione.toStdString();
    const QString genitore = QFileInfo(QDir::cleanPath(pathbase)).absolutePath();
    // The parent holds the folders of other test programs too: only what a restore would leave
    // there, its work folder, is looked for.
    const auto lasciati = [&genitore] {
        return QDir(genitore).entryList({QStringLiteral(".ripristino-*")},
                                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    formmanutenzione manutenzione(true);  // the program's own pickers and environment
    Pickers pickers({archivio, genitore});
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_restoreistruz")))
        .poi(QStringLiteral("S"), msg(QStringLiteral("msg_norestoresuarchivi")));
    manutenzione.procedi2();
    EXPECT_EQ(pickers.rimasti(), 0);
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_EQ(contenuto(vivo), prima);
    EXPECT_TRUE(lasciati().isEmpty()) << lasciati().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(integrita(vivo).toStdString(), "ok");
    // The company stayed open all along.
    EXPECT_TRUE(app_.avviato());
}

// A restore knows a company by the firm it shows when it opens: the demo office read from its
// database file as the restore reads it.
TEST_F(Programma, IlRipristinoRiconosceLAziendaDallaSuaAnagrafica)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    ASSERT_NE(odatigen, nullptr);
    const IdentitaAzienda letta = leggiIdentitaAzienda(pathdat + QStringLiteral("czelnor.db"), QDir(pathbase));
    ASSERT_EQ(letta.stato, IdentitaAzienda::Letta);
    EXPECT_FALSE(letta.nome.isEmpty());
    EXPECT_EQ(letta.nome, odatigen->denom.simplified());
}

// Every link of the home screen whose form is built is enabled and opens it.
TEST_F(Programma, OgniCollegamentoAbilitatoDellaSchermataIniziale)
{
    RisponditoreScriptato r;
    ASSERT_TRUE(entra());
    const QList<QWidget *> fondo = formAperti(QStringLiteral("FONDO"));
    ASSERT_EQ(fondo.size(), 1);
    struct Caso {
        const char *controllo;
        const char *form;
    } casi[] = {{"Impostazioni", "IMPGEN"}, {"Contabilita", "INFO"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.controllo);
        auto *l = fondo.first()->findChild<label_cmd *>(QString::fromLatin1(c.controllo));
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isEnabled());
        Chiusore chiusore(finestreVisibili());
        l->clic();
        EXPECT_TRUE(QTest::qWaitFor([&] { return chiusore.aperte.contains(QString::fromLatin1(c.form)); }, 2000));
    }
    // The links of forms not built yet are shown disabled, those of built ones enabled.
    for (auto *w : fondo.first()->findChildren<label_cmd *>()) {
        const QString nome = w->objectName();
        const QString form = w->property("tavrin_form").toString();
        if (nome.contains(QLatin1Char(':')) && !form.isEmpty()) {
            EXPECT_EQ(w->isEnabled(), formRegistrato(form)) << nome.toStdString();
        }
    }
    EXPECT_TRUE(r.visti().isEmpty());
}

} // namespace
