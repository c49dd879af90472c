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

// The menu's purchase protocol check of the current fiscal year. The check carries no selection
// of the caller: which entries it walks (the year's purchase entries that took a protocol of
// their own, in protocol order) is the journal library's rule, from its own codes of side and
// kind and with every value bound.
inline ArgomentiListaPartite argomenticontrolloprotocollo()
{
    ArgomentiListaPartite a;
    a.controlloProtocollo = true;
    return a;
}

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ArgomentiListaPartite)
