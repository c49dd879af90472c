#pragma once
#include <QString>

namespace tavrin {

// The menu procedures: each performs the action of the item with that code of its pad; a
// code without an action does nothing. The codes are fixed (the home screen and the shutdown
// request call them too).
void Menu_Archivio(int lnitem);
void Menu_Procedure(int lnitem);
void Menu_Stampe(int lnitem);
void Menu_Utility(int lnitem);
void Menu_Aiuti(int lnitem);

// True for the kinds of accounting linked to the family's archives (0, 1 and 9).
bool contabilitaCollegata(int qualecont);

// The manual's file, in the program's share folder.
QString fileManuale();
// The product's web site (constant k_sitoweb of the message table).
QString sitoWeb();

} // namespace tavrin
