#pragma once
#include <QDate>
#include <QString>

namespace tavrin {

// The run-time settings of the program: Italian conventions applied once at start-up, never
// taken from the system's regional settings. Dates dd-mm-yyyy with "-", "," decimals and "."
// thousands, Monday first, 24-hour clock without seconds.
void applicaImpostazioni();

QString formatoData(const QDate &data);          // "dd-mm-yyyy", "" for the empty date
QDate leggiData(const QString &testo);            // accepts dd-mm-yyyy, dd/mm/yyyy, yyyy-mm-dd; null when invalid
QString formatoOra(const QTime &ora);            // "hh:mm"

} // namespace tavrin
