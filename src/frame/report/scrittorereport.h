#pragma once
#include "frame/report/modellopagine.h"

#include <QString>

class QPrinter;

namespace tavrin {

class reportenv;
class Risultato;

// Who shows the system's printer prompt and the preview window: the program's dialogs, or a
// script in tests. Without one installed, the prompt answers "print" and no preview is shown.
class PresentatoreStampa {
public:
    virtual ~PresentatoreStampa() = default;
    // The printer prompt; false when the user cancels.
    virtual bool sceglistampante(QPrinter &printer) = 0;
    // The preview of a laid-out report; returns when the window is closed.
    virtual void anteprima(const ModelloPagine &modello) = 0;
};

// Installs the presenter; returns the previous one. The caller keeps ownership.
PresentatoreStampa *impostaPresentatoreStampa(PresentatoreStampa *p);

// Reads a layout and lays it out over the rows with the report parameters of env. When the
// layout cannot be read or an expression fails, shows a message naming the layout and the
// element and answers false: nothing is to be printed then.
bool preparaReport(const QString &fileLayout, const reportenv &env, const Risultato &righe,
                   ModelloPagine &modello);

// Writes a laid-out report as a PDF file, complete or not at all.
bool stampaSuPdf(const ModelloPagine &modello, const QString &file);
// Sends a laid-out report to the printer: through the printer prompt when `chiedi`, else to
// the default printer. False when cancelled or when no printer can print it.
bool stampaSuStampante(const ModelloPagine &modello, bool chiedi);
// Shows a laid-out report in the preview window.
void anteprimaReport(const ModelloPagine &modello);

// The longest run of one layout expression before it is interrupted, in milliseconds.
void impostaLimiteEspressioni(int millisecondi);

} // namespace tavrin
