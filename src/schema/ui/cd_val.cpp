/*
 * Turns the text of three boxes into one currency row of a list cursor. dialogoriga fills the
 * boxes and calls scrivi on OK; the row is written only after the rate has been parsed and
 * accepted by controllavaluta.
 */
#include "schema/ui/cd_val.h"
#include "frame/core/cursorevista.h"
#include "frame/core/messaggi.h"
#include "schema/core/codificheiva.h"

namespace tavrin {

CD_VAL::CD_VAL(CursoreVista *lista, int riga, QWidget *parent)
    : dialogoriga(lista, riga, {{"nome", "Valuta:", 10}, {"cambio", "Cambio:", 0}, {"simbolo", "Simbolo:", 2}}, parent)
{
    setObjectName(QStringLiteral("CD_VAL"));
    setWindowTitle(QStringLiteral("Variazione codici Valuta"));
}

bool CD_VAL::scrivi()
{
    double cambio = 0;
    // "1,25" is read as 1.25. An empty box passes here as 0, so refusing it is left to
    // controllavaluta.
    if (!numero(testo(QStringLiteral("cambio")), cambio)) {
        FaMyAlert(QStringLiteral("Il cambio non è un numero: \"%1\".").arg(testo(QStringLiteral("cambio")).trimmed()));
        return false;
    }
    if (const QString errore = controllavaluta(cambio); !errore.isEmpty()) {
        FaMyAlert(errore);
        return false;
    }
    lista_->imposta(riga_, QStringLiteral("nome"), testo(QStringLiteral("nome")).trimmed());
    lista_->imposta(riga_, QStringLiteral("cambio"), cambio);
    lista_->imposta(riga_, QStringLiteral("simbolo"), testo(QStringLiteral("simbolo")).trimmed());
    return true;
}

} // namespace tavrin
