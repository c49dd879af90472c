#pragma once
#include <QMetaType>
#include <QString>
#include <QVariantList>

namespace tavrin {

// The arguments of the routine "ListaPartite" (the entries list of the journal), as the menu
// runs it by name.
struct ArgomentiListaPartite {
    QString condizione;      // the selection's condition, its values bound as parameters
    QVariantList valori;     // the values of the condition, in order
    QString ordine;          // the sort keys
    bool totali = false;     // with the totals
    bool ordineSpeciale = false;
    bool controlloProtocollo = false;  // the purchase protocol check
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ArgomentiListaPartite)
