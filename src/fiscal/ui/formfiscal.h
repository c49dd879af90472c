#pragma once
#include <QString>

#include <optional>

namespace tavrin {

class Risultato;

// Registers the forms and dialogs of the fiscal prints.
void registraFormFiscal();

// The openers of the fiscal prints' dialogs, each a modal dialog opened by name: what it is
// given and what it answers, in named values.

// The heading chosen for the sheets of a register and the number of its first sheet.
struct IntestazioneScelta {
    QString titolo;
    int pagina = 0;
};
// INTESREG for a register code (stampefiscali.h); nothing when it was closed without a heading.
std::optional<IntestazioneScelta> chiediIntestazioneRegistro(int codice);
// PAG_DA: the number that the page typed begins with; nothing when it was closed empty.
std::optional<int> chiediPaginaIniziale();
// CD_GIORNALE in the cash kinds: the cash chronological register or the accrual journal book.
enum class SceltaGiornale { Annullata, Cronologico, Giornale };
SceltaGiornale chiediGiornale();
// COMUNIVA over the figures of the annual communication, which it amends in place; true for
// "Stampa".
bool rivediComunicazione(Risultato &figure);
// CD_SPESOM: the format chosen for the list of customers and suppliers, 0 or less for none.
int chiediFormatoElenco();

} // namespace tavrin
