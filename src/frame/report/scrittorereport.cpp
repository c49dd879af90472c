/*
 * Turns a layout file and its rows into a print job, and sends the job to a PDF file, a printer or
 * the preview. preparaReport loads the layout and copies the parameters and footer texts; the job
 * then lays its pages out through LavoroReport::impagina, which hands them to a
 * DestinazionePagine. The rows are held by address, so they must outlive the job. Each output lays
 * the report out anew, and printer and preview first make a run that keeps no pages.
 */
#include "frame/report/scrittorereport.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/impaginatore.h"
#include "frame/report/layoutreport.h"
#include "frame/report/pittorereport.h"
#include "frame/report/reportenv.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace tavrin {

namespace {
PresentatoreStampa *g_presentatore = nullptr;
int g_limite = 5000;

void avvisaErrore(const QString &nome, const QString &errore)
{
    FaMyAlert(msg(QStringLiteral("msg_reporterrato")) + QLatin1Char('"') + nome + QStringLiteral("\":\n") + errore +
              QLatin1Char('\n') + msg(QStringLiteral("msg_reportnoneseguito")));
}
} // namespace

PresentatoreStampa *impostaPresentatoreStampa(PresentatoreStampa *p)
{
    PresentatoreStampa *prima = g_presentatore;
    g_presentatore = p;
    return prima;
}

// Read at the start of each layout run, so a change also applies to jobs already prepared.
void impostaLimiteEspressioni(int millisecondi) { g_limite = millisecondi; }

namespace {
// Keeps nothing of the pages: a run that only checks the expressions.
class NessunaPagina : public DestinazionePagine {
public:
    bool pagina(PaginaStampata &) override { return true; }
};

// Hands each page to two destinations in turn.
class DuePagine : public DestinazionePagine {
public:
    DuePagine(DestinazionePagine &prima, DestinazionePagine &poi) : prima_(prima), poi_(poi) {}
    // The second destination gets a page after the first has accepted it; a refusal by either is
    // reported as false.
    bool pagina(PaginaStampata &pagina) override { return prima_.pagina(pagina) && poi_.pagina(pagina); }

private:
    DestinazionePagine &prima_, &poi_;
};

// Runs every expression of the report once; false, after the message, when one fails.
bool verifica(const LavoroReport &lavoro)
{
    // A complete layout run, so a failing expression is reported before the printer or preview is
    // involved. The cost is that the rows are gone through twice.
    NessunaPagina nessuna;
    QString errore;
    if (lavoro.impagina(nessuna, errore))
        return true;
    avvisaErrore(lavoro.nome(), errore);
    return false;
}
} // namespace

bool LavoroReport::impagina(DestinazionePagine &destinazione, QString &errore) const
{
    static const Risultato nessuna;
    Impaginatore impaginatore(layout_, parametri_, stampatoil_, stampatoilSoloData_);
    impaginatore.impostaLimite(g_limite);
    // A flow takes precedence over a result; a job with neither is laid out over an empty one.
    if (flusso_)
        return impaginatore.impagina(*flusso_, destinazione, errore);
    return impaginatore.impagina(righe_ ? *righe_ : nessuna, destinazione, errore);
}

bool LavoroReport::dipingi(QPagedPaintDevice &device, QString &errore) const
{
    PitturaPagine pittura(device);
    const bool ok = impagina(pittura, errore);
    // concludi stands first so that painting is ended even when the layout run failed.
    return pittura.concludi() && ok;
}

bool LavoroReport::modello(ModelloPagine &modello, QString &errore) const
{
    // Built aside and moved at the end, so the caller's model is unchanged on failure.
    ModelloPagine m;
    m.impaginazione = impaginazione();
    m.titolo = titolo_;
    RaccoltaPagine raccolta(m);
    if (!impagina(raccolta, errore))
        return false;
    modello = std::move(m);
    return true;
}

bool preparaReport(const QString &fileLayout, const reportenv &env, FlussoRighe &righe, LavoroReport &lavoro)
{
    static const Risultato nessuna;
    if (!preparaReport(fileLayout, env, nessuna, lavoro))
        return false;
    // The shared preparation stored the address of the empty result; it is replaced here by the
    // flow, which the job does not own.
    lavoro.righe_ = nullptr;
    lavoro.flusso_ = &righe;
    return true;
}

bool preparaReport(const QString &fileLayout, const reportenv &env, const Risultato &righe, LavoroReport &lavoro)
{
    // Filled aside, so `lavoro` keeps its old content if the layout cannot be loaded. That failure
    // is announced here, and callers just return.
    LavoroReport l;
    QString errore;
    if (!caricaLayout(fileLayout, l.layout_, errore)) {
        avvisaErrore(QFileInfo(fileLayout).completeBaseName(), errore);
        return false;
    }
    l.parametri_ = env.parametri();
    l.stampatoil_ = env.stampatoil(false);
    l.stampatoilSoloData_ = env.stampatoil(true);
    l.righe_ = &righe;
    // The document's title: the print's own, else the layout's name in the chooser.
    QString titolo = env.titoloreport.trimmed();
    if (titolo.isEmpty())
        titolo = valoriDichiarazione(l.layout_.user).value(0).trimmed();
    // Line breaks and runs of blanks become one blank: "Elenco\n  clienti" gives "Elenco clienti".
    l.titolo_ = titolo.simplified();
    lavoro = std::move(l);
    return true;
}

bool preparaReport(const QString &fileLayout, const reportenv &env, const Risultato &righe,
                   ModelloPagine &modello)
{
    LavoroReport lavoro;
    if (!preparaReport(fileLayout, env, righe, lavoro))
        return false;
    QString errore;
    if (!lavoro.modello(modello, errore)) {
        avvisaErrore(lavoro.nome(), errore);
        return false;
    }
    return true;
}

namespace {
// Paints into a PDF file through a QSaveFile: complete or not at all.
template <class Dipingi> bool suPdf(const QString &file, const QString &titolo, const QPageLayout &impaginazione,
                                    Dipingi &&dipingi)
{
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    {
        // The inner block destroys the writer before the file is committed or cancelled, while
        // `uscita` is still open beneath it.
        QPdfWriter pdf(&uscita);
        pdf.setCreator(msg(QStringLiteral("msg_nomeprog")));
        pdf.setTitle(titolo);
        pdf.setPageLayout(impaginazione);
        ok = dipingi(pdf);
    }
    if (!ok) {
        // Drops what was written; a file already at that path stays as it was.
        uscita.cancelWriting();
        return false;
    }
    return uscita.commit();
}
} // namespace

bool stampaSuPdf(const LavoroReport &lavoro, const QString &file, DestinazionePagine *anche)
{
    QString errore;
    const bool ok = suPdf(file, lavoro.titolo(), lavoro.impaginazione(), [&](QPdfWriter &pdf) {
        PitturaPagine pittura(pdf);
        bool fatto;
        if (anche) {
            // One layout run serves both: each page is painted in the PDF, then passed to `anche`.
            DuePagine due(pittura, *anche);
            fatto = lavoro.impagina(due, errore);
        } else {
            fatto = lavoro.impagina(pittura, errore);
        }
        return pittura.concludi() && fatto;
    });
    // Without an error text, as when the file cannot be opened, no message is shown and the caller
    // has just the false result.
    if (!ok && !errore.isEmpty())
        avvisaErrore(lavoro.nome(), errore);
    return ok;
}

bool stampaSuPdf(const ModelloPagine &modello, const QString &file)
{
    return suPdf(file, modello.titolo, modello.impaginazione,
                 [&](QPdfWriter &pdf) { return dipingiModello(pdf, modello); });
}

bool stampaSuStampante(const LavoroReport &lavoro, bool chiedi)
{
    if (!verifica(lavoro))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(lavoro.impaginazione());
    printer.setCreator(msg(QStringLiteral("msg_nomeprog")));
    printer.setDocName(lavoro.titolo().isEmpty() ? msg(QStringLiteral("msg_nomeprog")) : lavoro.titolo());
    // Cancelling the choice returns false with no message; without a presenter the printer is used
    // as constructed.
    if (chiedi && g_presentatore && !g_presentatore->sceglistampante(printer))
        return false;
    if (!printer.isValid()) {
        FaMyAlert(msg(QStringLiteral("msg_nessunastampante")));
        return false;
    }
    // Set again because the choice above may have changed the printer's page layout, while the
    // pages are laid out for the job's own.
    printer.setPageLayout(lavoro.impaginazione());
    QString errore;
    if (!lavoro.dipingi(printer, errore)) {
        // An empty text means the layout run gave no error to show, so the printer message is used
        // instead.
        if (!errore.isEmpty())
            avvisaErrore(lavoro.nome(), errore);
        else
            FaMyAlert(msg(QStringLiteral("msg_nessunastampante")));
        return false;
    }
    return true;
}

void anteprimaReport(const LavoroReport &lavoro)
{
    // Without a presenter the check is skipped too. stampapredefinita passes a job local to its
    // call, so anteprima must not hold the reference after returning.
    if (g_presentatore && verifica(lavoro))
        g_presentatore->anteprima(lavoro);
}

} // namespace tavrin
