#pragma once
#include <QDate>
#include <QString>

namespace tavrin {

// The run-time settings of the program: Italian conventions applied once at start-up, never
// taken from the system's regional settings. Dates dd-mm-yyyy with "-", "," decimals and "."
// thousands, Monday first, 24-hour clock without seconds. The default QLocale becomes Italian
// (Italy), so widgets and QLocale() format numbers and weekdays that way; QLocale::system() is
// never used, and the C library's numeric, monetary and time conventions are reset to "C".
// Call it once the application object exists (creating that object reads the environment).
void applicaImpostazioni();

// Display formats for date and time controls (QDateEdit::setDisplayFormat and the like).
QString mascheraData();                           // "dd-MM-yyyy"
QString mascheraOra();                            // "HH:mm"

QString formatoData(const QDate &data);          // "dd-mm-yyyy", "" for the empty date
QDate leggiData(const QString &testo);            // accepts dd-mm-yyyy, dd/mm/yyyy, yyyy-mm-dd; null when invalid
QString formatoOra(const QTime &ora);            // "hh:mm", "" for an invalid time
// A number with "." thousands and "," decimals: formatoNumero(1234.5) is "1.234,50".
QString formatoNumero(double valore, int decimali = 2);

} // namespace tavrin
