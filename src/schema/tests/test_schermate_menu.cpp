// Renders the main window with its menu and the home screen, and the users form, to PNG files
// in the build folder (or in $TAVRIN_SCHERMATE when set), so that anyone can look at them.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/ui/base.h"
#include "frame/ui/fondo.h"
#include "frame/ui/formframe.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/mainmenu.h"
#include "frame/ui/ute.h"
#include "frame/ui/utente.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// QT_TESTCASE_BUILDDIR is a string literal macro joined to the folder name at compile time, so the
// default folder does not depend on the directory the test is started from.
QString cartella()
{
    const QString scelta = test::cartellaSchermate();
    return scelta.isEmpty() ? QStringLiteral(QT_TESTCASE_BUILDDIR "/schermate") : scelta;
}

// Reads the saved PNG back, so that a file not written or not decodable is noticed. An ASSERT in a
// helper returns from the helper only: after a failed load the width check is skipped, but the
// calling test goes on.
void controllaImmagine(const QString &file, int larghezzaMinima)
{
    const QImage immagine(file);
    ASSERT_FALSE(immagine.isNull()) << qPrintable(file);
    EXPECT_GE(immagine.width(), larghezzaMinima) << qPrintable(file);
}

} // namespace

TEST(SchermateMenu, FinestraPrincipaleConHomeScreenEArchivioUtenti)
{
    registraSchema();
    registraViste();
    registraFormFrame();
    test::AziendaTemporanea azienda(2, 2012);
    ASSERT_TRUE(azienda.valida());
    auto link = test::apriAziendaSQLite(azienda.fileAzienda());
    ASSERT_TRUE(link->aperto());
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.eserc (id_anno) VALUES (?)"), {2011}));
    // The table is emptied first so that the three rows inserted next are the whole list: Grid1 is
    // later expected to show exactly 3.
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("DELETE FROM czelnor.utenti")));
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login) VALUES (1, 'Supervisore', 'super'), "
                                                   "(2, 'Mario Bianchi', 'mario'), (3, 'Anna Verdi', 'anna')")));
    // This global pointer and those set below borrow objects that live in the test; link keeps the
    // ownership. They are set before the menu and the forms are built.
    odbzelnor = link.get();
    ASSERT_TRUE(creaOcursorid(link.get()));
    datigen dati;
    dati.denom = QStringLiteral("Studio Legale Rossi & Associati");
    dati.partiva = QStringLiteral("01234567890");
    dati.puntaesercizio(2012);
    odatigen = &dati;
    base applicazione;
    applicazione.qualecont = 2;
    otavrin = &applicazione;
    utente chi;
    chi.id_utente = 1;
    chi.testok = true;
    outente = &chi;

    QMainWindow finestra;
    finestra.setWindowTitle(QStringLiteral("Tavrin"));
    finestra.statusBar();
    mainmenu(finestra.menuBar());
    finestra.resize(800, 600);
    finestra.show();
    FONDO fondo;
    ASSERT_TRUE(fondo.apri());
    // Pending show and layout events are delivered before the geometry is inspected and grabbed.
    QApplication::processEvents();
    const QStringList difettiFinestra = test::difettiDisposizione(&finestra);
    EXPECT_TRUE(difettiFinestra.isEmpty()) << qPrintable(difettiFinestra.join(QStringLiteral("\n")));
    const QStringList difettiFondo = test::difettiDisposizione(&fondo);
    EXPECT_TRUE(difettiFondo.isEmpty()) << qPrintable(difettiFondo.join(QStringLiteral("\n")));

    // The home screen stands in the middle of the main window, as on the screen.
    QPixmap sfondo = finestra.grab();
    const QPixmap home = fondo.grab();
    {
        // The block ends the painter's life, and with it the painting on sfondo, before the pixmap
        // is handed to the label.
        QPainter p(&sfondo);
        // Half of the difference is left on each side: with a window 800 wide and a home screen
        // 600 wide the drawing starts at x = 100.
        p.drawPixmap((sfondo.width() - home.width()) / 2, (sfondo.height() - home.height()) / 2, home);
    }
    QLabel composta;
    composta.setPixmap(sfondo);
    composta.setFixedSize(sfondo.size());
    composta.show();
    const QString principale = cartella() + QStringLiteral("/finestra_principale_fondo.png");
    ASSERT_TRUE(test::salvaSchermata(&composta, principale));
    controllaImmagine(principale, 800);

    UTE ute;
    ASSERT_TRUE(ute.apri());
    ASSERT_EQ(ute.findChild<QTableWidget *>(QStringLiteral("Grid1"))->rowCount(), 3);
    const QString elenco = cartella() + QStringLiteral("/UTE_elenco.png");
    ASSERT_TRUE(test::salvaSchermata(&ute, elenco, {QStringLiteral("Grid1")}));
    controllaImmagine(elenco, 300);
    // The second row is made current before LC2 is clicked, and the picture of the card is taken
    // only after both.
    ute.findChild<QTableWidget *>(QStringLiteral("Grid1"))->setCurrentCell(1, 0);
    ute.findChild<label_cmd *>(QStringLiteral("LC2"))->clic();
    const QString scheda = cartella() + QStringLiteral("/UTE_scheda.png");
    ASSERT_TRUE(test::salvaSchermata(&ute, scheda, {QStringLiteral("denom"), QStringLiteral("sv")}));
    controllaImmagine(scheda, 300);
    ute.chiudisubito();
    fondo.close();

    // The counter cursor goes before the link it was created on, and the globals are cleared while
    // their objects still exist, so that no later code in the process finds a pointer to a
    // destroyed local.
    rilasciaOcursorid();
    outente = nullptr;
    otavrin = nullptr;
    odatigen = nullptr;
    odbzelnor = nullptr;
}
