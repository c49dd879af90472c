#pragma once
#include "frame/report/layoutreport.h"
#include "frame/report/modellopagine.h"

#include <QPageLayout>
#include <QString>
#include <QVariantMap>

class QPagedPaintDevice;
class QPrinter;

namespace tavrin {

class FlussoRighe;
class reportenv;
class Risultato;

// A report ready to lay out: its layout read, the report parameters and the rows it prints
// (which must outlive it). Each run lays it out anew and hands its pages one at a time to a
// destination: a print keeps no page, so its memory does not grow with its length.
class LavoroReport {
public:
    const QString &nome() const { return layout_.nome; }
    const QString &titolo() const { return titolo_; }  // the document's title, as a PDF states it
    QPageLayout impaginazione() const { return layout_.impaginazione(); }
    // Lays the report out, page by page, into the destination. False, with a text naming the
    // element and the fault in errore, when an expression fails (the pages before it were
    // handed already); false with errore empty when the destination stopped it.
    bool impagina(DestinazionePagine &destinazione, QString &errore) const;
    // Paints the report on a printer or PDF writer whose page layout is already set.
    bool dipingi(QPagedPaintDevice &device, QString &errore) const;
    // The whole report as a page model.
    bool modello(ModelloPagine &modello, QString &errore) const;

private:
    friend bool preparaReport(const QString &, const reportenv &, const Risultato &, LavoroReport &);
    friend bool preparaReport(const QString &, const reportenv &, FlussoRighe &, LavoroReport &);
    LayoutReport layout_;
    QVariantMap parametri_;
    QString stampatoil_, stampatoilSoloData_;
    QString titolo_;
    const Risultato *righe_ = nullptr;
    FlussoRighe *flusso_ = nullptr;  // instead of righe_: read anew at each run
};

// Who shows the system's printer prompt and the preview window: the program's dialogs, or a
// script in tests. Without one installed, the prompt answers "print" and no preview is shown.
class PresentatoreStampa {
public:
    virtual ~PresentatoreStampa() = default;
    // The printer prompt; false when the user cancels.
    virtual bool sceglistampante(QPrinter &printer) = 0;
    // The preview of a report, whose expressions all ran once already; returns when the window
    // is closed.
    virtual void anteprima(const LavoroReport &lavoro) = 0;
};

// Installs the presenter; returns the previous one. The caller keeps ownership.
PresentatoreStampa *impostaPresentatoreStampa(PresentatoreStampa *p);

// Reads a layout for a print over the rows with the report parameters of env. When the layout
// cannot be read, shows a message naming it and answers false.
bool preparaReport(const QString &fileLayout, const reportenv &env, const Risultato &righe,
                   LavoroReport &lavoro);
// The same over rows read forward in blocks, from the first at each run (which must outlive
// the work): a print whose rows are too many to hold.
bool preparaReport(const QString &fileLayout, const reportenv &env, FlussoRighe &righe, LavoroReport &lavoro);
// Reads a layout and lays it out over the rows with the report parameters of env into a whole
// page model. When the layout cannot be read or an expression fails, shows a message naming
// the layout and the element and answers false.
bool preparaReport(const QString &fileLayout, const reportenv &env, const Risultato &righe,
                   ModelloPagine &modello);

// Writes a report as a PDF file, complete or not at all, painting each page as it is laid out;
// `anche`, when given, is handed every page too, after it is painted. When an expression fails,
// shows the message and writes nothing.
bool stampaSuPdf(const LavoroReport &lavoro, const QString &file, DestinazionePagine *anche = nullptr);
// Writes a laid-out report as a PDF file, complete or not at all.
bool stampaSuPdf(const ModelloPagine &modello, const QString &file);
// Sends a report to the printer: through the printer prompt when `chiedi`, else to the default
// printer. The layout runs once before, keeping no page, so that a failing expression is told
// before anything is printed. False when an expression fails, when cancelled or when no
// printer can print it.
bool stampaSuStampante(const LavoroReport &lavoro, bool chiedi);
// Shows a report in the preview window, after a first run that keeps no page has found that
// every expression works (else the message, and no preview).
void anteprimaReport(const LavoroReport &lavoro);

// The longest run of one layout expression before it is interrupted, in milliseconds.
void impostaLimiteEspressioni(int millisecondi);

} // namespace tavrin
