#include "frame/ui/risponditorealert.h"

#include "frame/ui/alert.h"

#include <QApplication>

namespace tavrin {

RisponditoreAlert::RisponditoreAlert() { precedente_ = impostaRisponditore(this); }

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

} // namespace tavrin
