/*
 * Edits one VAT-code row of a list cursor through boxes built by dialogoriga. On OK the base class
 * checks the lengths and calls scrivi, which parses the two numbers, has controllacodiva check the
 * values and only then writes the row.
 */
#include "schema/ui/cd_codiv.h"
#include "frame/core/cursorevista.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/codificheiva.h"

namespace tavrin {

CD_CODIV::CD_CODIV(CursoreVista *lista, int riga, QWidget *parent)
    : dialogoriga(lista, riga,
                  {{"codice", "Codice:", 2}, {"descr", "Descrizione:", 30}, {"perc", "Aliquota:", 0},
                   {"indetr", "% Indetraibilità:", 0}},
                  parent)
{
    setObjectName(QStringLiteral("CD_CODIV"));
    setWindowTitle(QStringLiteral("Variazione della codifica IVA"));
}

bool CD_CODIV::scrivi()
{
    double perc = 0;
    double indetr = 0;
    QString errore;
    // The first failure decides the message, and controllacodiva runs only when both texts are
    // numbers. An empty box counts as 0, and "22,5" is read as 22.5.
    if (!numero(testo(QStringLiteral("perc")), perc))
        errore = msg(QStringLiteral("msg_aliquotaerrata"));
    else if (!numero(testo(QStringLiteral("indetr")), indetr))
        errore = msg(QStringLiteral("msg_indetrerrata"));
    else
        errore = controllacodiva(*lista_, riga_, testo(QStringLiteral("codice")), perc, indetr);
    // Returning false keeps the dialog open, with the row still untouched.
    if (!errore.isEmpty()) {
        FaMyAlert(errore);
        return false;
    }
    lista_->imposta(riga_, QStringLiteral("codice"), testo(QStringLiteral("codice")).left(2));
    lista_->imposta(riga_, QStringLiteral("descr"), testo(QStringLiteral("descr")).left(30));
    lista_->imposta(riga_, QStringLiteral("perc"), perc);
    lista_->imposta(riga_, QStringLiteral("indetr"), indetr);
    return true;
}

} // namespace tavrin
