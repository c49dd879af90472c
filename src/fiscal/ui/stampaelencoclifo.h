#pragma once
#include <QDate>

#include <functional>

class QWidget;

// The customer and supplier list of VAT operations as the service print form runs it: the set-up
// answer chooses the two spreadsheet lists or the telematic file.

namespace tavrin {

// The set-up dialog of the list: answers 0 (nothing), 2 (the spreadsheet lists) or 3 and more
// (the telematic file).
using ApriImpostazioneElenco = std::function<int(QWidget *parent)>;
// Installs the dialog; without one the run asks which product to make.
void registraImpostazioneElenco(ApriImpostazioneElenco apri);

// The kind "Elenco Clienti/Fornitori": the set-up, then the customers' list and, when that
// answered true, the suppliers' list; or the telematic file.
void elencoClientiFornitori(QWidget *parent, const QDate &data_da, const QDate &data_a);

// One run: `qualereg` 10 customers or 11 suppliers; `tipofile` 2 the spreadsheet list, 3 or more
// the telematic file with both sides. False when the year or the period is refused, a reading
// failed, or an unattributed sales invoice stops it; true otherwise (also when nothing was found
// or the user stopped).
bool print_spesom2(int qualereg, int tipofile, const QDate &data_da, const QDate &data_a);

} // namespace tavrin
