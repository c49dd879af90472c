#pragma once
#include <QString>
#include <QVariant>

namespace tavrin {

// Formatting of the report writer's fields, Italian conventions: "." thousands, "," decimals,
// dates dd-mm-yyyy. Amounts are rounded half away from zero.
QString formatoLire(double valore);   // 1.234.567
QString formatoEuro(double valore);   // 1.234,56
// An amount in the currency of the print: lire when valutacur is 1, euro otherwise.
QString formatoImporto(double valore, int valutacur);
// A date given as QDate, as "yyyy-mm-dd" text or as a date and time; "" for the empty date.
QString formatoDataReport(const QVariant &valore);

// Applies a field's format picture (testo, maiuscolo, lire, euro, importo, data, numero,
// numero:N) to a value.
QString applicaFormato(const QVariant &valore, const QString &formato, int valutacur, bool zerovuoto);

} // namespace tavrin
