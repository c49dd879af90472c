/*
 * Connects the report code to real dialogs by implementing its three interfaces: report choice,
 * printing and file choice. Each method opens a dialog over the active window, waits for it to
 * close and translates the outcome into a plain value. installaDialoghiStampa registers one object
 * of each kind, and has to run before reports can reach these dialogs.
 */
#include "frame/ui/dialoghistampa.h"
#include "frame/core/globali.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "frame/ui/dialogostampa.h"
#include "frame/ui/dialogostampa2.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tavrin {

namespace {

// Both questions receive the same reportenv by reference, so the dialogs work on the caller's
// settings and not on a copy.
class SceltaReportDialoghi : public SceltaReport {
public:
    int sceglireport(reportenv &env, const QList<QStringList> &lista) override
    {
        DialogoStampa2 d(env, lista, QApplication::activeWindow());
        d.esegui();
        // Rows count from 1, so 0 tells the caller that no layout was chosen.
        return d.scelta();
    }
    bool sceglidestinazione(reportenv &env) override
    {
        DialogoStampa d(env, QApplication::activeWindow());
        d.esegui();
        return d.confermato();
    }
};

class PresentatoreStampaDialoghi : public PresentatoreStampa {
public:
    bool sceglistampante(QPrinter &printer) override
    {
        // The guard lives until the function returns, so it spans the whole time the system dialog
        // is open.
        BloccoTastiFunzione blocco;
        QPrintDialog d(&printer, QApplication::activeWindow());
        // The dialog writes the user's choices into the caller's printer; false means it was
        // cancelled.
        return d.exec() == QDialog::Accepted;
    }
    void anteprima(const LavoroReport &lavoro) override
    {
        BloccoTastiFunzione blocco;
        QPrinter printer(QPrinter::HighResolution);
        // Set before the preview is built, so that it opens with the job's page size and
        // orientation.
        printer.setPageLayout(lavoro.impaginazione());
        QPrintPreviewDialog d(&printer, QApplication::activeWindow());
        // Laid out again at each request, page by page, as the preview paints it.
        QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&lavoro](QPrinter *p) {
            // Applied again because the user can change the page setup inside the preview; the
            // job's own layout wins at each repaint. The job is captured by reference, which holds
            // because exec returns only after the preview closes.
            p->setPageLayout(lavoro.impaginazione());
            QString errore;
            lavoro.dipingi(*p, errore);
        });
        d.exec();
    }
};

class SceltaFileDialogo : public SceltaFile {
public:
    QString salvafile(const QString &titolo, const QString &proposto) override
    {
        // The plain save is the typed one with the Excel filter, so both share one dialog and one
        // guard.
        return salvafiletipo(titolo, proposto, QStringLiteral("Excel (*.xlsx)"));
    }
    QString salvafiletipo(const QString &titolo, const QString &proposto, const QString &filtro) override
    {
        BloccoTastiFunzione blocco;
        // An empty string comes back when the user cancels.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), titolo, proposto, filtro);
    }
};

} // namespace

void installaDialoghiStampa()
{
    // Static because the report code is given their addresses: they must outlive this call. A
    // repeated call registers the same objects again.
    static SceltaReportDialoghi scelta;
    static PresentatoreStampaDialoghi presentatore;
    static SceltaFileDialogo file;
    impostaSceltaReport(&scelta);
    impostaPresentatoreStampa(&presentatore);
    impostaSceltaFile(&file);
}

} // namespace tavrin
