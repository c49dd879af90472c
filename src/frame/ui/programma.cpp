/*
 * Runs the program from the command line to its exit code. eseguiProgramma prepares Qt, serves the
 * demo options, then loads the strings, shows the main window and enters the event loop if Init
 * succeeds. creaDemo builds the demo companies through the functions held by servizi(), enters
 * them in the company list and returns their password, with an empty string for failure. Two event
 * filters steer the run: one turns closing the main window into a question, the other answers the
 * login form in the start check.
 */
#include "frame/ui/programma.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/servizi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/finestraattesa.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/immagini.h"
#include "frame/ui/risponditorealert.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTranslator>
#include <cstdio>

namespace tavrin {

namespace {

QString nuovaPassword()
{
    // Ten characters, the longest the login form takes; no letters that look alike.
    static const QString alfabeto = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString pw;
    // The alphabet has 56 characters, so bounded gives 0 to 55 and at stays in range. system()
    // draws from the operating system's generator.
    for (int i = 0; i < 10; ++i)
        pw.append(alfabeto.at(int(QRandomGenerator::system()->bounded(quint32(alfabeto.size())))));
    return pw;
}

void stampa(const QString &testo)
{
    std::fputs(qPrintable(testo + QLatin1Char('\n')), stdout);
    // Flushed at once, so that a reader on a pipe gets the line while the program is still
    // running.
    std::fflush(stdout);
}

bool creaEStampaDemo(const QString &cartella)
{
    QString errore;
    const QString pw = creaDemo(cartella, errore);
    // The plain password exists only in this return value: the databases receive its hash. That is
    // why it is printed below.
    if (pw.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return false;
    }
    stampa(QStringLiteral("Azienda dimostrativa \"Studio Demo\" creata in %1").arg(QDir::toNativeSeparators(cartella)));
    if (servizi().creaAziendaDemoCollegata)
        stampa(QStringLiteral("Azienda dimostrativa collegata a Pondra \"Studio Demo Pondra\" creata in %1")
                   .arg(QDir::toNativeSeparators(cartellaDemoCollegata(cartella))));
    stampa(QStringLiteral("Utente: admin (per entrambe)"));
    stampa(QStringLiteral("Parola chiave: %1   (annotarla: non viene mostrata di nuovo)").arg(pw));
    return true;
}

// The main window's close box and the system's shut-down request ask whether to quit.
class ChiusuraPrincipale : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Close)
            return QObject::eventFilter(o, e);
        // Until the program has started, the close event goes on to the window as usual.
        if (!otavrin || !otavrin->avviato())
            return false;
        // Once started, the close is swallowed whatever the answer; on a yes the exit goes through
        // release instead of through the window.
        e->ignore();
        if (SeiSicuro(QStringLiteral("Confermi di voler uscire dal programma?")))
            otavrin->release(false);
        return true;
    }
};

// The start check: the login form is answered with Esci as soon as it is shown.
class ProvaAvvio : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        // Show events of every object pass through here, since the filter sits on the application;
        // only a top-level window named LOGIN counts.
        if (e->type() == QEvent::Show && w && w->isWindow() && w->objectName() == QLatin1String("LOGIN")) {
            QStringList aziende;
            if (auto *piva = w->findChild<QComboBox *>(QStringLiteral("Piva")))
                for (int i = 0; i < piva->count(); ++i)
                    aziende << piva->itemText(i);
            stampa(QStringLiteral("LOGIN ") + aziende.join(QStringLiteral("; ")));
            // Queued, so esci runs after the show event has been handled and not in the middle of
            // it. It is called by name and must stay known to Qt's meta-object system.
            QMetaObject::invokeMethod(w, "esci", Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

bool caricaTraduzioneQt(QTranslator &traduzione)
{
    // load tries the full Italian locale name first and then shorter ones such as qtbase_it; false
    // means none was found.
    return traduzione.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString cartellaDemo()
{
    // The location is built from the application and organization names, so this must be called
    // after eseguiProgramma has set them.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("demo"));
}

QString cartellaDemoCollegata(const QString &cartella)
{
    return QDir(cartella).absoluteFilePath(QStringLiteral("pondra")) + QLatin1Char('/');
}

namespace {

// Lists a demo company of the folder in the company list, replacing a row of the same folder.
bool elencaDemo(ElencoAziende &elenco, const QList<Azienda> &aziende, const QString &nome, const QString &dove,
                QString &errore)
{
    int id = 0;
    // Both sides are compared as absolute paths, so /dati/demo and /dati/demo/ count as the same
    // folder.
    for (const Azienda &a : aziende)
        if (QDir(a.path_win).absolutePath() == QDir(dove).absolutePath())
            id = a.id;
    // 0 stands for no row. A row found keeps its id and name, and only its path is written again;
    // otherwise a new row is added.
    if (id == 0)
        id = elenco.aggiungi(nome);
    if (id == 0 || !elenco.impostaPercorso(id, dove)) {
        errore = QStringLiteral("Impossibile aggiornare l'elenco delle aziende %1").arg(elenco.file());
        return false;
    }
    return true;
}

} // namespace

QString creaDemo(const QString &cartella, QString &errore)
{
    const auto &crea = servizi().creaAziendaDemo;
    const QString pw = nuovaPassword();
    const QString dove = QDir(cartella).absolutePath() + QLatin1Char('/');
    // The function that creates the company is required, so an empty one is a failure. The ones
    // that fill it and make the linked company may be absent, and their steps are then skipped.
    if (!crea || !QDir().mkpath(dove) || !crea(dove, hashPassword(pw))) {
        errore = QStringLiteral("Impossibile creare l'azienda dimostrativa in %1: %2").arg(dove, descrizioneErrore(ultimoErrore()));
        return QString();
    }
    if (const auto &popola = servizi().popolaAziendaDemo; popola && !popola(dove)) {
        errore = QStringLiteral("Impossibile registrare le scritture dell'azienda dimostrativa in %1: %2")
                     .arg(dove, descrizioneErrore(ultimoErrore()));
        return QString();
    }
    // The list is touched only once the database is created and filled, so a failure before this
    // point leaves no row for it.
    ElencoAziende elenco;
    QList<Azienda> aziende;
    if (!elenco.crea() || !elenco.leggi(aziende)) {
        errore = QStringLiteral("Impossibile aggiornare l'elenco delle aziende %1").arg(elenco.file());
        return QString();
    }
    if (!elencaDemo(elenco, aziende, QStringLiteral("Studio Demo"), dove, errore))
        return QString();
    // The linked demo company, with the family's archive it opens on.
    const auto &collegata = servizi().creaAziendaDemoCollegata;
    // The linked company lives inside the first one's folder: /dati/demo/ gives
    // /dati/demo/pondra/. It gets the same password.
    const QString doveCollegata = cartellaDemoCollegata(dove);
    if (collegata) {
        if (!QDir().mkpath(doveCollegata) || !collegata(doveCollegata, hashPassword(pw))) {
            errore = QStringLiteral("Impossibile creare l'azienda dimostrativa collegata in %1: %2")
                         .arg(doveCollegata, descrizioneErrore(ultimoErrore()));
            return QString();
        }
        if (!elencaDemo(elenco, aziende, QStringLiteral("Studio Demo Pondra"), doveCollegata, errore))
            return QString();
    }
    return pw;
}

int eseguiProgramma(int argc, char **argv)
{
    ApplicazioneTavrin app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    QApplication::setOrganizationName(QStringLiteral("tavrin"));
    QApplication::setStyle(QStringLiteral("Fusion"));  // no visual themes
    applicaImpostazioni();
    // Qt's own dialogs (files, printing, colours) and buttons in Italian.
    QTranslator traduzioneQt;
    // installTranslator does not take ownership, so the translator is a local that lasts for the
    // whole run.
    if (caricaTraduzioneQt(traduzioneQt))
        QApplication::installTranslator(&traduzioneQt);

    const QStringList argomenti = QApplication::arguments();
    if (const qsizetype i = argomenti.indexOf(QStringLiteral("--crea-demo")); i >= 0) {
        // The word after the option is the folder; with nothing after it the default demo folder
        // is used. This option ends the program here, with 0 on success and 2 on failure.
        const QString cartella = i + 1 < argomenti.size() ? argomenti.at(i + 1) : cartellaDemo();
        // A folder that already has an archive is refused, so its data is not overwritten.
        if (QFileInfo::exists(QDir(cartella).filePath(QStringLiteral("czelnor.db")))) {
            std::fprintf(stderr, "La cartella %s contiene già un archivio.\n", qPrintable(cartella));
            return 2;
        }
        return creaEStampaDemo(cartella) ? 0 : 2;
    }
    const bool nuovaDemo = argomenti.contains(QStringLiteral("--nuova-demo"));
    if (nuovaDemo || argomenti.contains(QStringLiteral("--demo"))) {
        const QString cartella = cartellaDemo();
        // Removing the folder takes the linked company with it and makes the test below create
        // both again. With --demo alone an existing archive is kept. Either way the normal start
        // follows.
        if (nuovaDemo)
            QDir(cartella).removeRecursively();
        if (!QFileInfo::exists(QDir(cartella).filePath(QStringLiteral("czelnor.db"))) && !creaEStampaDemo(cartella))
            return 2;
    }
    ProvaAvvio prova;
    if (argomenti.contains(QStringLiteral("--prova-avvio")))
        app.installEventFilter(&prova);

    base programma;
    if (!programma.caricastringhe()) {
        std::fprintf(stderr, "%s\n", qPrintable(programma.erroreAvvio));
        QMessageBox::critical(nullptr, QStringLiteral("Tavrin"),
                              QStringLiteral("Impossibile avviare il programma.\n") + programma.erroreAvvio);
        return 2;
    }
    QApplication::setWindowIcon(iconaProgramma());

    // Every message goes through FaMyAlert, which opens ALERT from here on.
    RisponditoreAlert risponditore;

    QMainWindow finestra;
    impostaFinestraPrincipale(&finestra);
    // Declared after the window it watches, so it is destroyed before it.
    ChiusuraPrincipale chiusura;
    finestra.installEventFilter(&chiusura);
    // The first call to menuBar or statusBar creates the bar, so both are there before the window
    // is shown.
    finestra.menuBar();
    finestra.statusBar();
    mostraFinestraPrincipale(finestra);
    FinestraAttesa attesa(&finestra);

    int esito = 0;
    // When Init fails the loop is skipped and esito stays 0. The flag is on only while exec runs.
    if (programma.Init()) {
        impostaCicloEventiAttivo(true);
        esito = app.exec();
        impostaCicloEventiAttivo(false);
    }
    // Whatever ended the loop, nothing stays open.
    if (otavrin)
        otavrin->release(true);
    // Cleared before the local window is destroyed, so the shared pointer doesn't outlive it.
    impostaFinestraPrincipale(nullptr);
    // A forced exit gives 1, whatever code the loop returned.
    return uscitaForzata() ? 1 : esito;
}

} // namespace tavrin
