#include "frame/ui/programma.h"

#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/ui/dialoghistampa.h"
#include "frame/ui/finestraattesa.h"
#include "frame/ui/immagini.h"
#include "frame/ui/risponditorealert.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <cstdio>

namespace tavrin {

int eseguiProgramma(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    QApplication::setOrganizationName(QStringLiteral("tavrin"));
    QApplication::setStyle(QStringLiteral("Fusion"));  // no visual themes
    applicaImpostazioni();

    QString errore;
    if (!caricastringhe(cartellaShare() + QStringLiteral("/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        QMessageBox::critical(nullptr, QStringLiteral("Tavrin"),
                              QStringLiteral("Impossibile avviare il programma.\n") + errore);
        return 2;
    }
    QApplication::setWindowIcon(iconaProgramma());

    // Every message goes through FaMyAlert, which opens ALERT from here on.
    RisponditoreAlert risponditore;

    installaDialoghiStampa();

    QMainWindow finestra;
    finestra.setWindowTitle(msg(QStringLiteral("msg_nomeprog")));
    finestra.menuBar();
    finestra.statusBar();
    finestra.showMaximized();
    FinestraAttesa attesa(&finestra);
    return app.exec();
}

} // namespace tavrin
