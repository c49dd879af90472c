/*
 * Puts the program's dialogs behind the responder interface for as long as the object lives,
 * chaining to the responder it replaced.
 */
#include "frame/ui/risponditorealert.h"

#include "frame/ui/alert.h"
#include "frame/ui/cd_pwserver.h"
#include "frame/ui/path.h"

#include <QApplication>

namespace tavrin {

RisponditoreAlert::RisponditoreAlert() { precedente_ = impostaRisponditore(this); }

// Restores the previous responder only while this one is still installed; if another has taken
// over since, that one stays in place.
RisponditoreAlert::~RisponditoreAlert()
{
    if (risponditore() == this)
        impostaRisponditore(precedente_);
}

QString RisponditoreAlert::rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande)
{
    ALERT dialogo(testo, tipo, predefinito, grande, QApplication::activeWindow());
    return dialogo.esegui();
}

bool RisponditoreAlert::chiediSegreto(const QString &testo, QString &segreto)
{
    CD_PWSERVER dialogo(testo, QApplication::activeWindow());
    // Written even when the dialog gives nothing, so on false the caller's earlier value is gone
    // and segreto is empty.
    segreto = dialogo.esegui().toString();
    return !segreto.isEmpty();
}

QString RisponditoreAlert::chiediCartella(const QString &azienda) { return PATH::chiedi(azienda); }

} // namespace tavrin
