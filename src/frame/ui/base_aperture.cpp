// The form openers and the function keys of the application object.
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/utilita.h"
#include "frame/ui/base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"

#include <QApplication>
#include <QWidget>

namespace tavrin {

namespace {

// The opener rule: a form of that name already open comes to the front and the call ends.
bool giaAperto(const QString &nome)
{
    const QList<QWidget *> aperti = formAperti(nome);
    if (aperti.isEmpty())
        return false;
    QWidget *w = aperti.first();
    w->raise();
    w->activateWindow();
    return true;
}

} // namespace

void base::faipartita(const ParametriApertura &parametri)
{
    const QVariant risposta = apriFormCon(QStringLiteral("PARTITE"), parametri, parametri.llmodal);
    if (!parametri.llmodal)
        return;
    // A modal entry may name the next entry to open (a payment just made, a credit note, the
    // invoice of a deleted payment): that one opens once, and its own answer is not read.
    const int prossima = risposta.toInt();
    if (prossima > 0)
        apriFormCon(QStringLiteral("PARTITE"), ParametriApertura::memorizzata(prossima), true);
}

void base::pianoconti(bool llmodal, bool llritorna)
{
    if (giaAperto(QStringLiteral("PCONTI")))
        return;
    apriFormCon(QStringLiteral("PCONTI"), ParametriPianoConti{.llmodal = llmodal, .llritorna = llritorna}, llmodal);
}

QVariant base::aprianagrafico(bool llmodal, int lnnatcliforn, int lnqualeanag)
{
    if (!formAperti(QStringLiteral("ANAGFORN")).isEmpty() && llmodal) {
        FaMyAlert(QStringLiteral("Archivio Anagrafico aperto, non può essere richiamato."));
        return 0;
    }
    if (giaAperto(QStringLiteral("ANAGFORN")))
        return QVariant();
    const QVariant risposta = apriFormCon(
        QStringLiteral("ANAGFORN"),
        ParametriAnagrafico{.llmodal = llmodal, .lnnatcliforn = lnnatcliforn, .lnqualeanag = lnqualeanag}, llmodal);
    if (!llmodal)
        return QVariant();
    return risposta.isValid() ? risposta : QVariant(0);
}

void base::apriskconto(const ParametriSchedaConto &parametri)
{
    if (giaAperto(QStringLiteral("SKCONTO")))
        return;
    apriFormCon(QStringLiteral("SKCONTO"), parametri, parametri.llmodal);
}

void base::fairicerche(const ParametriRicerche &parametri)
{
    if (giaAperto(QStringLiteral("RICERCHE")))
        return;
    apriFormCon(QStringLiteral("RICERCHE"), parametri, true);
}

void base::apriscadenzario(const ParametriScadenzario &parametri)
{
    if (giaAperto(QStringLiteral("GESTSCAD")))
        return;
    // A modeless window: `llmodal` only makes it hold the function keys. Over a modal
    // window (the entry form opened from a list) a modeless one would take no input, so there
    // the schedule runs modally until it is closed.
    apriFormCon(QStringLiteral("GESTSCAD"), parametri, QApplication::activeModalWidget() != nullptr);
}

void base::faipartcau()
{
    if (giaAperto(QStringLiteral("PARTCAU")))
        return;
    apriForm(QStringLiteral("PARTCAU"), {}, true);
}

void base::tastifunzione(int lnnumtasto, bool llshift, bool, const QString &)
{
    // A modal dialog that does not take the lock (a file or print dialog of the toolkit) would
    // leave a form opened now without input: the keys wait for it too.
    if (bloccotastifunz || QApplication::activeModalWidget())
        return;
    // The searches and the registry learn where to start from one start-mode flag.
    const auto conFlag = [](int flag) {
        PulisciButFondo();
        arraybutfondo[size_t(flag - 1)] = true;
    };
    const ParametriRicerche ricerca{};
    switch (lnnumtasto) {
    case 2:
        if (!llshift)
            faipartcau();
        break;
    case 3:
        if (!llshift)
            faipartita();
        break;
    case 9:
        if (!llshift)
            pianoconti();
        break;
    case 10:
        if (llshift) {
            conFlag(13);
            aprianagrafico(false, 0, 0);
        } else {
            conFlag(9);
            fairicerche(ricerca);
        }
        break;
    case 11:
        if (llshift) {
            conFlag(14);
            aprianagrafico(false, 0, 0);
        } else {
            conFlag(8);
            fairicerche(ricerca);
        }
        break;
    case 12:
        if (!llshift) {
            conFlag(10);
            fairicerche(ricerca);
        }
        break;
    default:
        break;
    }
}

} // namespace tavrin
