// The opening and closing of the working state, the company data and its arrays, the error
// handler, the single instance and the program's start on the demo company.
#include "postazione.h"

#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/ui/finestra_base.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/formframe.h"
#include "frame/ui/registroform.h"
#include "frame/ui/istanzaunica.h"
#include "frame/ui/programma.h"
#include "frame/ui/tastifunzione.h"
#include "schema/core/rigeneralocale.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTranslator>

namespace tavrin::test {
namespace {

using Avvio = Postazione;

// Counts the connections registered with Qt under the tavrin_link_ prefix, over the whole process;
// other names are left out. A connection stays in this list until it is removed by name, so zero
// means that the links were removed, not just closed.
int linkAperti()
{
    int n = 0;
    for (const QString &c : QSqlDatabase::connectionNames())
        if (c.startsWith(QLatin1String("tavrin_link_")))
            ++n;
    return n;
}

// The login is made once, before the loop, and serves both rounds: end(false) has to leave enough
// of it for the next start. The second round fails if the first left behind something that blocks
// a fresh start.
TEST_F(Avvio, StartEdEndDueVolteNonLascianoDatabaseAperti)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        ASSERT_TRUE(app.start());
        EXPECT_TRUE(app.avviato());
        // Stops the test here when there is no company data, because esercur is read through this
        // pointer a few lines below.
        ASSERT_NE(odatigen, nullptr);
        EXPECT_NE(ocursorid, nullptr);
        EXPECT_TRUE(odbzelnor && odbzelnor->aperto());
        EXPECT_TRUE(odblocale && odblocale->aperto());
        EXPECT_EQ(odatigen->esercur, 2012);
        EXPECT_TRUE(tastifunzionelegati());
        EXPECT_TRUE(app.end(false));
        EXPECT_EQ(odbzelnor, nullptr);
        EXPECT_EQ(odblocale, nullptr);
        EXPECT_EQ(ocursorid, nullptr);
        // The null pointers alone would not show a link that was dropped without being removed
        // from Qt's list; this count does.
        EXPECT_EQ(linkAperti(), 0);
    }
}

// A form whose user cancels its closing.
class FormCheRifiuta : public finestra_base {
public:
    // The object name is what finestraaperta looks for, so the tests can ask about the form
    // without holding a pointer to it.
    FormCheRifiuta() : finestra_base(false) { setObjectName(QStringLiteral("RIFIUTA")); }
    // Refusing has two parts: the shared inchiusura flag is lowered, so the program no longer
    // counts as closing, and false keeps this form open.
    bool QueryUnload() override
    {
        globals.inchiusura = false;
        return false;
    }
};

TEST_F(Avvio, UnaFormCheRifiutaFermaLaChiusura)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    // Made on the heap because WA_DeleteOnClose lets Qt delete it when it closes. After the forced
    // end the pointer must not be used, and the test goes by the form's name instead.
    auto *form = new FormCheRifiuta;
    form->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(form->apri());
    // One refusal is enough to make end return false, and it has to come before the links are
    // touched: both databases are still open afterwards.
    EXPECT_FALSE(app.end(false));
    EXPECT_TRUE(app.finestraaperta(QStringLiteral("RIFIUTA")));
    EXPECT_TRUE(odbzelnor && odbzelnor->aperto());
    EXPECT_TRUE(odblocale && odblocale->aperto());
    // A forced end closes it without asking.
    EXPECT_TRUE(app.end(true));
    EXPECT_FALSE(app.finestraaperta(QStringLiteral("RIFIUTA")));
    EXPECT_EQ(linkAperti(), 0);
}

// Calls end twice with the same arguments. The first call finds the focus in a grid, moves it away
// and returns false; the second finds no grid to leave and closes everything.
TEST_F(Avvio, UscireDaUnaGrigliaRimandaLaChiusura)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    auto *form = new finestra_base(false);
    form->setObjectName(QStringLiteral("GRIGLIA"));
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto *griglia = new QTableWidget(2, 2, form);
    ASSERT_TRUE(form->apri());
    // The form is made active by hand and the two asserts below confirm the starting point. With
    // the focus elsewhere the first end would have no grid to leave and would not be put off.
    QApplication::setActiveWindow(form);
    griglia->setFocus();
    ASSERT_EQ(QApplication::activeWindow(), form);
    ASSERT_EQ(form->focusWidget(), griglia);
    // The grid hands over its cell first: the close is asked again from the event loop.
    EXPECT_FALSE(app.end(false, true));
    EXPECT_TRUE(app.finestraaperta(QStringLiteral("GRIGLIA")));
    EXPECT_TRUE(odbzelnor && odbzelnor->aperto());
    // The focus has left the grid, and this is what lets the second call go through.
    EXPECT_NE(form->focusWidget(), griglia);
    EXPECT_TRUE(app.end(false, true));
    EXPECT_FALSE(app.finestraaperta(QStringLiteral("GRIGLIA")));
    // The test repeats the close itself, without running the event loop. Key events still queued
    // by the postponed close are thrown away for every receiver, or they would reach a later
    // test's window.
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
}

// The change lives only in the cursor's buffer when the forced end comes. It has to be reverted
// there and must never reach the table, so both places are checked.
TEST_F(Avvio, LaChiusuraForzataAnnullaLeModifiche)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    auto cursore = CursoreVista::apri(QStringLiteral("W_DATIGEN"));
    ASSERT_TRUE(cursore && cursore->requery(*odbzelnor));
    // Row 0 is edited next, so the view must have returned at least one row.
    ASSERT_GT(cursore->righe(), 0);
    ASSERT_TRUE(cursore->imposta(0, QStringLiteral("civastd"), QStringLiteral("99")));
    ASSERT_TRUE(cursore->qualcosaCambiato());
    EXPECT_TRUE(app.end(true));
    // The test still holds the cursor after the end, so it can see that the pending change was
    // undone and not merely left unsaved.
    EXPECT_FALSE(cursore->qualcosaCambiato());
    // Read through the test's own connection, since the program's links are closed by now.
    QSqlQuery q(azienda.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT civastd FROM czelnor.datigen")) && q.next());
    EXPECT_NE(q.value(0).toString(), QStringLiteral("99"));
}

// The last registration date is the end of the working year, but never later than today. If today
// were 10 May 2025, year 2012 would give 31 December 2012, while 2025 and 2026 would both give 10
// May 2025.
TEST_F(Avvio, UltimaDataDiRegistrazione)
{
    const int oggi = QDate::currentDate().year();
    const struct {
        int anno;
        QDate attesa;
    } casi[] = {{2012, QDate(2012, 12, 31)}, {oggi, QDate::currentDate()}, {oggi + 1, QDate::currentDate()}};
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.anno);
        // The company already has 2012. The other years are added and stay, so the rounds go in
        // rising order and each start must pick the year just added.
        if (c.anno != 2012) {
            ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.eserc (id_anno, natura) VALUES (?, 1)"),
                                  {c.anno}));
        }
        ASSERT_TRUE(app.start());
        EXPECT_EQ(odatigen->esercur, c.anno);
        EXPECT_EQ(lastdatareg, c.attesa);
        ASSERT_TRUE(app.end(false));
    }
}

// Both conditions are set up before the start, which has to report them in the scripted order and
// still succeed: they are warnings, not reasons to stop.
TEST_F(Avvio, AvvisiDiImpostazioniEDiagnosi)
{
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET oktabelle = 0")));
    QFile::remove(azienda.cartella() + QStringLiteral("/datigen.def"));
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_tabelleincomplete")))
        .poi(QStringLiteral("S"), QStringLiteral("E' necessario attivare la funzione di Diagnosi Archivi."));
    ASSERT_TRUE(app.start());
    ASSERT_EQ(r.visti().size(), 2);
    EXPECT_EQ(r.visti().at(1).tipo, 3);
    EXPECT_TRUE(r.visti().at(1).grande);
}

TEST_F(Avvio, CondizioniDiPagamento)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    // An empty table receives the 21 default terms.
    ASSERT_TRUE(app.start());
    // The 21 terms follow an empty row with code 00, which makes 22. Because of that first row,
    // the default term with code 7 sits at index 7.
    ASSERT_EQ(arraytipopagnew.size(), 22);
    EXPECT_EQ(arraytipopagnew.at(0), (QVariantList{QString(), QStringLiteral("00")}));
    EXPECT_EQ(arraytipopagnew.at(7), (QVariantList{QStringLiteral("Bonifico a 30 gg fine mese data fat."), QStringLiteral("7")}));
    ASSERT_TRUE(app.end(false));

    // A table with a row of its own is never relabelled.
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("DELETE FROM czelnor.condpag")));
    // A single row with a code that is not 1 shows two things: the defaults go only into an empty
    // table, and the array follows the rows, not the codes. Code 7 is now at index 1, after the
    // empty row, and the size is 2.
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.condpag (codice, descr, giorni1) VALUES (7, ?, 30)"),
                          {QStringLiteral("Trenta giorni")}));
    ASSERT_TRUE(app.start());
    EXPECT_EQ(arraytipopagnew.size(), 2);
    EXPECT_EQ(arraytipopagnew.at(1), (QVariantList{QStringLiteral("Trenta giorni"), QStringLiteral("7")}));
    QSqlQuery q(azienda.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT codice, descr, giorni1 FROM czelnor.condpag")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(2).toInt(), 30);
    // No second row: the start did not add the defaults to the table either.
    EXPECT_FALSE(q.next());
}

// The rows are written before the start, which copies them into the company data and the global
// arrays.
TEST_F(Avvio, DatiDellAziendaECodiciIva)
{
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.pivadati (id_piva, denom, citta) VALUES (1, ?, ?)"),
                          {QStringLiteral(" Studio Prova "), QStringLiteral("Torino")}));
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc) VALUES (1, '22', 'IVA 22%', 22)")));
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.fvalute (id_valuta, nome, simbolo, cambio) VALUES (2, 'Euro', 'E', 1)")));
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.qualecont, 2);
    // The name was stored with a space at each end; loading trims it.
    EXPECT_EQ(odatigen->denom, QStringLiteral("Studio Prova"));
    EXPECT_EQ(odatigen->citta, QStringLiteral("Torino"));
    EXPECT_TRUE(odatigen->stessanum);
    ASSERT_EQ(array_codiva.size(), 1);
    EXPECT_EQ(array_codiva.at(0).at(0).toString(), QStringLiteral("22"));
    EXPECT_EQ(arr_codiva_partita.at(0).at(6).toString(), QStringLiteral("--"));
    ASSERT_EQ(arrayvaluta.size(), 1);
    // Column 3 carries the currency's id. The id is 2 and the exchange rate 1, so the two cannot
    // be confused here.
    EXPECT_EQ(arrayvaluta.at(0).at(3).toInt(), 2);
    EXPECT_EQ(odatigen->impostazione(QStringLiteral("qualecont")).toInt(), 2);
}

TEST_F(Avvio, CaricamentoAbbandonatoLasciaIDatiPrecedenti)
{
    // Gives the array a row, so that a load which emptied it and then gave up would be noticed by
    // the comparison at the end.
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc) VALUES (1, '10', 'IVA 10%', 10)")));
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    // The address is kept to check that the very same object is still in use, not a rebuilt one
    // with equal values.
    datigen *primi = odatigen;
    const Matrice codici = array_codiva;
    // The company becomes linked and its link wizard is cancelled: nothing of the load stays.
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET qualecont = 1")));
    int procedure = 0;
    // Takes the place of the link wizard: it counts its calls and answers false, which stands for
    // a cancel. The reload must ask once and then give up.
    servizi().collegamentoArchivi = [&procedure] {
        ++procedure;
        return false;
    };
    EXPECT_FALSE(app.datigen(false));
    EXPECT_EQ(procedure, 1);
    // Neither the object nor the array may change: the new data can replace the old only when the
    // whole load has succeeded.
    EXPECT_EQ(odatigen, primi);
    EXPECT_EQ(array_codiva, codici);
}

// GestErr does the closing by itself: the test never calls end, yet the links, the global pointers
// and the logged user are all gone when it returns.
TEST_F(Avvio, ErroreFataleChiudeTuttoSenzaSalvare)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_errno")) + QStringLiteral(" 1884"));
    // The error text is stored first, and GestErr adds it to its message. The 12 and the name
    // passed to GestErr follow on the next line, as "12  prova".
    impostaErrore(ERR_INDICEUNIVOCO, QStringLiteral("indice violato"));
    EXPECT_EQ(GestErr(ERR_INDICEUNIVOCO, QStringLiteral("prova"), 12), EsitoErrore::Termina);
    EXPECT_TRUE(r.visti().first().testo.contains(QStringLiteral("indice violato\n12  prova")));
    EXPECT_TRUE(uscitaForzata());
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_EQ(odblocale, nullptr);
    EXPECT_EQ(outente, nullptr);
    EXPECT_EQ(linkAperti(), 0);
}

// The outcome depends on the error number and on the answer. ERR_CONTINUA goes on, an archive in
// use is tried again on S, and the same question answered N ends the program.
TEST_F(Avvio, ErroriCheNonChiudono)
{
    const struct {
        int numero;
        const char *risposta;
        EsitoErrore esito;
        const char *testo;
    } casi[] = {{ERR_CONTINUA, "S", EsitoErrore::Continua, "msg_errno"},
                {ERR_RECORDINUSO, "S", EsitoErrore::Riprova, "msg_archoccupato"},
                {ERR_FILEINUSO, "S", EsitoErrore::Riprova, "msg_archoccupato"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.numero);
        RisponditoreScriptato r;
        r.poi(QString::fromLatin1(c.risposta), msg(QString::fromLatin1(c.testo)));
        EXPECT_EQ(GestErr(c.numero, QStringLiteral("prova"), 1), c.esito);
        EXPECT_FALSE(uscitaForzata());
    }
    // This case comes last because it raises the forced exit flag, which the loop above expects to
    // find down.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("N"), msg(QStringLiteral("msg_archoccupato")));
    EXPECT_EQ(GestErr(ERR_RECORDNONBLOCCATO, QStringLiteral("prova"), 1), EsitoErrore::Termina);
    EXPECT_TRUE(uscitaForzata());
}

TEST_F(Avvio, EscChiedeSeAbbandonare)
{
    // N goes first: S raises the forced exit flag, and the N round has to see it still down.
    for (const char *risposta : {"N", "S"}) {
        RisponditoreScriptato r;
        r.poi(QString::fromLatin1(risposta), QStringLiteral("Vuoi annullare l'operazione in corso\ned uscire da Tavrin?"));
        EXPECT_EQ(GestEsc(), risposta[0] == 'S');
        EXPECT_EQ(uscitaForzata(), risposta[0] == 'S');
    }
}

// The whole start-up over the main window: the login form answered, the views regenerated for
// real, the home screen and the menu, then the exit.
TEST_F(Avvio, InitCompletoConRigenerazioneVera)
{
    // Makes the real forms known to the program; Init opens the login and the home screen from
    // them.
    registraFormFrame();
    // Puts the real regeneration of the local views in the service table, which Init calls.
    servizi().rigeneraLocale = RigeneraLocale;
    QMainWindow finestra;
    impostaFinestraPrincipale(&finestra);
    // The main window covers the screen's free area, with or without a window manager.
    mostraFinestraPrincipale(finestra);
    const QRect area = finestra.screen()->availableGeometry();
    // The margins leave room for a frame and a title bar. On a free area of 800 by 600, a window
    // of 792 by 568 is still accepted.
    EXPECT_GE(finestra.width(), area.width() - 8);
    EXPECT_GE(finestra.height(), area.height() - 32);
    EXPECT_LE((finestra.frameGeometry().topLeft() - area.topLeft()).manhattanLength(), 4);
    // Turns on the single instance check for this object, so that the second one further down has
    // something to be refused by.
    app.istanzaUnica = true;
    // Has to be set up before Init, which does not return until the login form is answered. The
    // timer waits for the form, fills it in and presses OK.
    QPointer<QTimer> t = quandoAperto(QStringLiteral("LOGIN"), [](QWidget *form) {
        form->findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(QStringLiteral("admin"));
        form->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("segreta"));
        form->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
    });
    const bool pronto = app.Init();
    // The guarded pointer is null if the timer has already deleted itself, and deleting null does
    // nothing.
    delete t.data();
    EXPECT_TRUE(pronto);
    EXPECT_TRUE(app.avviato());
    EXPECT_TRUE(app.finestraaperta(QStringLiteral("FONDO")));
    EXPECT_FALSE(finestra.menuBar()->actions().isEmpty());
    // The title names the program, the user and the year.
    EXPECT_TRUE(finestra.windowTitle().startsWith(msg(QStringLiteral("msg_nomeprog"))));
    EXPECT_TRUE(finestra.windowTitle().contains(QStringLiteral("Utente: Supervisore")));
    EXPECT_TRUE(finestra.windowTitle().contains(QStringLiteral("Esercizio 2012")));
    // The home screen belongs to the main window, so it stays in front of it.
    const QList<QWidget *> fondo = formAperti(QStringLiteral("FONDO"));
    ASSERT_EQ(fondo.size(), 1);
    EXPECT_EQ(fondo.first()->parentWidget(), &finestra);
    // ... and opens in the middle of the screen, within it.
    EXPECT_TRUE(area.contains(fondo.first()->frameGeometry()));
    // Two pixels are allowed because the centre of a rectangle with an even side is rounded.
    EXPECT_LE((fondo.first()->frameGeometry().center() - area.center()).manhattanLength(), 2);
    EXPECT_NE(ocursorid, nullptr);
    EXPECT_EQ(misc(QStringLiteral("prgvers")).valore2, VERSIONE_PROGRAMMA);
    EXPECT_EQ(misc(QStringLiteral("rigen")).valore1, 1);
    // A second application object on the same workstation is refused, and says so.
    base seconda;
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("già in esecuzione"));
        EXPECT_FALSE(seconda.Init());
    }
    // The pointer to the application object is global, and the second object has been at work
    // since. It is set back to the first before the release.
    otavrin = &app;
    // Release goes further than end(false): it also closes the home screen and drops the logged
    // user.
    EXPECT_TRUE(app.release(false));
    EXPECT_FALSE(app.finestraaperta(QStringLiteral("FONDO")));
    EXPECT_EQ(outente, nullptr);
    EXPECT_EQ(linkAperti(), 0);
    // The main window is local to this test, so the global pointer to it must be cleared before it
    // is destroyed.
    impostaFinestraPrincipale(nullptr);
}

// The folder identifies the user. The helper process ends with 3 when an instance already holds
// its folder, and with 0 when it could take it.
TEST(IstanzaUnica, UnaSecondaPartenzaPortaAvantiLaPrima)
{
    QTemporaryDir dir;
    IstanzaUnica prima(dir.filePath(QStringLiteral("utenti/io_qui")));
    ASSERT_TRUE(prima.acquisisci());
    // The spy is in place before the second process starts, so a signal sent while that process is
    // still running is not lost.
    QSignalSpy avanti(&prima, &IstanzaUnica::primoPiano);
    QProcess seconda;
    seconda.start(QStringLiteral(TAVRIN_SECONDA_ISTANZA), {dir.filePath(QStringLiteral("utenti/io_qui"))});
    ASSERT_TRUE(seconda.waitForFinished(30000));
    EXPECT_EQ(seconda.exitCode(), 3);
    // The signal may have come during the wait for the process, and wait would not see it then, as
    // it only looks for new ones. The count is checked first, and the event loop runs only if it
    // is zero.
    EXPECT_TRUE(avanti.count() > 0 || avanti.wait(10000));
    // Another folder is another user: its start is not refused.
    QProcess altra;
    altra.start(QStringLiteral(TAVRIN_SECONDA_ISTANZA), {dir.filePath(QStringLiteral("utenti/altro_qui"))});
    ASSERT_TRUE(altra.waitForFinished(30000));
    EXPECT_EQ(altra.exitCode(), 0);
}

// The first instance gives up its folder when it goes out of scope, with no explicit call;
// otherwise the second could not take it.
TEST(IstanzaUnica, DopoLaChiusuraSiRiparte)
{
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("utenti/io_qui"));
    {
        IstanzaUnica prima(cartella);
        ASSERT_TRUE(prima.acquisisci());
    }
    IstanzaUnica seconda(cartella);
    EXPECT_TRUE(seconda.acquisisci());
}

// The program as ./run builds it: the demo company made once with its password printed, then
// the start up to the login form on it.
TEST(Programma, ParteSullAziendaDemoFinoAlLogin)
{
    QTemporaryDir dati;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The program keeps its data under this folder, so the test neither reads nor changes the
    // companies of whoever runs it.
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dati.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString demo = dati.filePath(QStringLiteral("demo"));

    QProcess crea;
    crea.setProcessEnvironment(ambiente);
    crea.start(QStringLiteral(TAVRIN_PROGRAMMA), {QStringLiteral("--crea-demo"), demo});
    ASSERT_TRUE(crea.waitForFinished(60000));
    ASSERT_EQ(crea.exitCode(), 0) << crea.readAllStandardError().toStdString();
    const QString uscita = QString::fromUtf8(crea.readAllStandardOutput());
    const qsizetype i = uscita.indexOf(QStringLiteral("Parola chiave: "));
    // Without the label indexOf gives -1, and the cut below would take ten unrelated characters
    // from position 14.
    ASSERT_GE(i, 0) << uscita.toStdString();
    // The label is 15 characters long with its final space, and the password is the ten that
    // follow.
    const QString pw = uscita.mid(i + 15, 10);

    // The password is stored only as its hash.
    {
        const QString nome = QStringLiteral("prova_demo");
        {
            // The inner block destroys the connection object and its queries before removeDatabase
            // is called, as Qt requires; otherwise the connection would still be in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(demo + QStringLiteral("/czelnor.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT login, pw FROM utenti WHERE id_utente = 1")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("admin"));
            EXPECT_FALSE(q.value(1).toString().contains(pw));
            EXPECT_TRUE(verificaPassword(q.value(1).toString(), pw));
            QSqlQuery n(db);
            ASSERT_TRUE(n.exec(QStringLiteral("SELECT count(*) FROM fcodiva")) && n.next());
            EXPECT_EQ(n.value(0).toInt(), 5);
            QSqlQuery v(db);
            ASSERT_TRUE(v.exec(QStringLiteral("SELECT count(*) FROM fvalute WHERE id_valuta IN (1, 2)")) && v.next());
            EXPECT_EQ(v.value(0).toInt(), 2);
            QSqlQuery c(db);
            // The inner joins keep the company row only if both of its accounts, ivaven and
            // contocli, exist in pconti. With either missing the count would be 0.
            ASSERT_TRUE(c.exec(QStringLiteral("SELECT count(*) FROM datigen d JOIN pconti p ON p.id = d.ivaven "
                                              "JOIN pconti q ON q.id = d.contocli WHERE d.oktabelle = 1")) && c.next());
            EXPECT_EQ(c.value(0).toInt(), 1);
        }
        QSqlDatabase::removeDatabase(nome);
    }

    QProcess avvio;
    avvio.setProcessEnvironment(ambiente);
    // The folder of the demo company is not passed here: the program must find it by itself,
    // through the data folder shared by the two runs.
    avvio.start(QStringLiteral(TAVRIN_PROGRAMMA), {QStringLiteral("--prova-avvio")});
    ASSERT_TRUE(avvio.waitForFinished(60000));
    EXPECT_EQ(avvio.exitCode(), 0) << avvio.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(avvio.readAllStandardOutput()).contains(QStringLiteral("LOGIN Studio Demo")));
}

// What ./run does: the demo company and the linked demo company at the first start, fresh ones
// with a new password on request, each listed once in the company list.
TEST(Programma, DemoAlPrimoAvvioEDemoNuova)
{
    QTemporaryDir dati;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dati.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Runs the program once up to the login and returns the password it printed, or an empty
    // string when it printed none.
    auto avvia = [&](const QString &opzione) {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(TAVRIN_PROGRAMMA), {opzione, QStringLiteral("--prova-avvio")});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
        // The match includes the end of the line right after the second name, so a company listed
        // twice would not pass.
        EXPECT_TRUE(uscita.contains(QStringLiteral("LOGIN Studio Demo; Studio Demo Pondra\n"))) << uscita.toStdString();
        const qsizetype i = uscita.indexOf(QStringLiteral("Parola chiave: "));
        return i < 0 ? QString() : uscita.mid(i + 15, 10);
    };
    const QString prima = avvia(QStringLiteral("--demo"));
    EXPECT_EQ(prima.size(), 10);
    EXPECT_TRUE(avvia(QStringLiteral("--demo")).isEmpty());  // printed once only
    // Asking for new demo companies prints a password again. The list checked inside the call must
    // still show two names, so the old entries are replaced, not added to.
    const QString nuova = avvia(QStringLiteral("--nuova-demo"));
    EXPECT_EQ(nuova.size(), 10);
    EXPECT_NE(nuova, prima);
}

} // namespace
} // namespace tavrin::test

namespace tavrin::test {
namespace {

// Qt's own dialogs speak Italian: the translations are installed and load.
TEST(Programma, TraduzioniItalianeDiQt)
{
    QTranslator t;
    ASSERT_TRUE(caricaTraduzioneQt(t));
    // The translator is asked directly, so the answer does not depend on the translators installed
    // in the test program.
    EXPECT_EQ(t.translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
}

} // namespace
} // namespace tavrin::test
