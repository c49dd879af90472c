#include "frame/report/scrittorereport.h"
#include "frame/core/messaggi.h"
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

void impostaLimiteEspressioni(int millisecondi) { g_limite = millisecondi; }

bool preparaReport(const QString &fileLayout, const reportenv &env, const Risultato &righe,
                   ModelloPagine &modello)
{
    LayoutReport layout;
    QString errore;
    if (!caricaLayout(fileLayout, layout, errore)) {
        avvisaErrore(QFileInfo(fileLayout).completeBaseName(), errore);
        return false;
    }
    Impaginatore impaginatore(layout, env.parametri(), env.stampatoil(false), env.stampatoil(true));
    impaginatore.impostaLimite(g_limite);
    if (!impaginatore.impagina(righe, modello, errore)) {
        avvisaErrore(layout.nome, errore);
        return false;
    }
    // The document's title: the print's own, else the layout's name in the chooser.
    QString titolo = env.titoloreport.trimmed();
    if (titolo.isEmpty())
        titolo = valoriDichiarazione(layout.user).value(0).trimmed();
    modello.titolo = titolo.simplified();
    return true;
}

bool stampaSuPdf(const ModelloPagine &modello, const QString &file)
{
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    {
        QPdfWriter pdf(&uscita);
        pdf.setCreator(msg(QStringLiteral("msg_nomeprog")));
        pdf.setTitle(modello.titolo);
        pdf.setPageLayout(modello.impaginazione);
        ok = dipingiModello(pdf, modello);
    }
    if (!ok) {
        uscita.cancelWriting();
        return false;
    }
    return uscita.commit();
}

bool stampaSuStampante(const ModelloPagine &modello, bool chiedi)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(modello.impaginazione);
    printer.setCreator(msg(QStringLiteral("msg_nomeprog")));
    printer.setDocName(modello.titolo.isEmpty() ? msg(QStringLiteral("msg_nomeprog")) : modello.titolo);
    if (chiedi && g_presentatore && !g_presentatore->sceglistampante(printer))
        return false;
    if (!printer.isValid()) {
        FaMyAlert(msg(QStringLiteral("msg_nessunastampante")));
        return false;
    }
    printer.setPageLayout(modello.impaginazione);
    if (!dipingiModello(printer, modello)) {
        FaMyAlert(msg(QStringLiteral("msg_nessunastampante")));
        return false;
    }
    return true;
}

void anteprimaReport(const ModelloPagine &modello)
{
    if (g_presentatore)
        g_presentatore->anteprima(modello);
}

} // namespace tavrin
