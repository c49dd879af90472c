/*
 * Turns the item number chosen in each menu into an action: a form opened by name, a registered
 * action run by name, or a call on the application object. Each Menu_ function is a switch whose
 * numbers must match those the menu passes; a number without a case does nothing. Calls on otavrin
 * are guarded, so those items have no effect while it is null.
 */
#include "frame/ui/gestmenu.h"
#include "frame/core/argomentilistapartite.h"
#include "frame/core/messaggi.h"
#include "frame/core/registroazioni.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tavrin {

namespace {

// With no application object the kind is 1, which contabilitaCollegata accepts; item 7 of
// Menu_Archivio therefore tests otavrin as well.
int qualecont() { return otavrin ? otavrin->qualecont : 1; }

// A form opened directly by an item, without parameters: a new instance at each choice.
void apri(const char *nome, bool modale = true) { apriForm(QString::fromLatin1(nome), {}, modale); }

void esci()
{
    // This is the ordinary release, without the true that the forced exits pass. Any answer but
    // "S" leaves the program running.
    if (FaMyAlert(QStringLiteral("Confermi di voler uscire dal programma?"), 1, QStringLiteral("S")) == QLatin1String("S") &&
        otavrin)
        otavrin->release();  // the active form may still refuse: the program then goes on
}

// The purchase protocol check: the selection is the engine's.
void controlloProtocollo() { eseguiAzione(QStringLiteral("ListaPartite"), argomenticontrolloprotocollo()); }

void apriManuale()
{
    const QString nome = QStringLiteral("Il documento ManualeTavrin_7.pdf ");
    const QFileInfo file(fileManuale());
    // A missing file and one that cannot be opened get different messages, so existence is tested
    // first.
    if (!file.exists()) {
        FaMyAlert(nome + QStringLiteral("non è nella cartella del programma"));
        return;
    }
    // openUrl is tried only on a readable file; it returns false when the system could not open
    // the address.
    if (!file.isReadable() || !QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        FaMyAlert(nome + QStringLiteral("non è accessibile"));
}

void apriSitoWeb()
{
    const QUrl sito(sitoWeb());
    // openUrl is the last test, so an unusable address never reaches the system. The message names
    // the host alone, not the whole address.
    if (!sito.isValid() || sito.isEmpty() || !QDesktopServices::openUrl(sito))
        FaMyAlert(QStringLiteral("Errore nel collegamento a ") + sito.host());
}

} // namespace

// True for 9 and for everything up to 1: kinds 0, 1 and 9 pass, while 2 to 8 and 10 do not. It
// decides whether datigen in Menu_Archivio and IMPORT in Menu_Procedure are reachable.
bool contabilitaCollegata(int qualecont) { return qualecont <= 1 || qualecont == 9; }

QString fileManuale() { return cartellaShare() + QStringLiteral("/manualeTavrin_7.pdf"); }

QString sitoWeb() { return kval(QStringLiteral("k_sitoweb")).toString(); }

void Menu_Archivio(int lnitem)
{
    // The numbers have gaps: 3, 6, 10 and 17 fall to the default and do nothing. Forms opened with
    // false are not modal, so the user can go on working elsewhere beside them.
    switch (lnitem) {
    case 2: apri("INFO"); break;
    case 4:
        apriFormCon(QStringLiteral("MANU"), ParametriFormManutenzione{.chiamastart = true}, true);
        break;
    case 5: eseguiAzione(QStringLiteral("BackUp")); break;
    case 7:
        if (contabilitaCollegata(qualecont()) && otavrin)
            otavrin->datigen(true);
        break;
    case 8: apri("IMPGEN", false); break;
    case 9: apri("UTE", false); break;
    case 11: apri("ESERC"); break;
    case 12:
        if (otavrin)
            otavrin->pianoconti();
        break;
    case 13: apri("RICERCHE"); break;
    case 14:
        if (otavrin)
            otavrin->aprianagrafico(false, 0, 0);
        break;
    case 15: apri("CAUSALI"); break;
    case 16: apri("CESPITI", false); break;
    case 18: esci(); break;
    default: break;
    }
}

void Menu_Procedure(int lnitem)
{
    switch (lnitem) {
    case 1:
        if (contabilitaCollegata(qualecont()))
            apri("IMPORT", false);
        break;
    case 3: {
        // The form hands back the choice as a number. A result that does not convert gives 0,
        // which matches neither branch, so nothing follows.
        const int scelta = apriForm(QStringLiteral("GETAUTOM"), {}, true).toInt();
        if (scelta == 1 && otavrin)
            otavrin->faipartcau();
        else if (scelta == 2 && otavrin)
            otavrin->aprianagrafico(false, 0, 0);
        break;
    }
    case 4:
        if (otavrin)
            otavrin->faipartita();
        break;
    case 5: apri("GIROIVA"); break;
    case 6: apri("BILAN"); break;
    default: break;
    }
}

void Menu_Stampe(int lnitem)
{
    switch (lnitem) {
    case 1: apri("STAMPFIS"); break;
    case 2: apri("STAMPSRV"); break;
    case 3: apriFormCon(QStringLiteral("INTESREG"), ParametriIntestazioneRegistro{.codice = 0}, true); break;
    case 4: apri("STAMQUAD"); break;
    default: break;
    }
}

void Menu_Utility(int lnitem)
{
    switch (lnitem) {
    case 1:
        if (otavrin)
            otavrin->apriscadenzario({.llmodal = true});
        break;
    case 2: apri("CTLBUDGE"); break;
    case 3:
        // An action that is not registered is passed over silently, so the message below cannot
        // claim a check that did not run.
        if (azioneRegistrata(QStringLiteral("CntlPartitario"))) {
            // Shown whatever the check found, but not when it could not run (it said why).
            const QVariant esito = eseguiAzione(QStringLiteral("CntlPartitario"));
            // Only a valid result that converts to false suppresses the message; an action that
            // returns no value counts as carried out.
            if (!esito.isValid() || esito.toBool())
                FaMyAlert(QStringLiteral("Controllo eseguito."));
        }
        break;
    case 4: controlloProtocollo(); break;
    case 5: eseguiAzione(QStringLiteral("PrevSitCassa")); break;
    case 6: apri("CONDPAG", false); break;
    default: break;
    }
}

void Menu_Aiuti(int lnitem)
{
    switch (lnitem) {
    case 1: apriManuale(); break;
    case 2: apriSitoWeb(); break;
    case 3: apri("CD_TASTIFNZ"); break;
    default: break;
    }
}

} // namespace tavrin
