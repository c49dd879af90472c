#pragma once
#include <QString>

namespace tavrin {

class database_link;

// The user's local database `clocale` and its settings table `misc`.
inline const QString FILE_LOCALE = QStringLiteral("clocale.db");
inline const QString NOME_LOCALE = QStringLiteral("clocale");
// The program's version as the local database records it.
inline const QString VERSIONE_PROGRAMMA = QStringLiteral("2012.5.0");

// The user's local folder: "utenti/<user>_<computer>/" under the application data folder,
// with its trailing separator.
QString cartellaLocale();

// True when the folder holds a local database that opens and passes the engine's quick check
// with its table `misc`. Nothing is changed.
bool databaseLocaleValido(const QString &cartella);

// Creates the folder when missing, deletes the files in it and builds a new clocale.db with
// `misc` and its four keys "rigen", "prgvers", "tavrin" and "avvio" (each 0 and ""). The file
// is built under a temporary name and renamed into place when complete.
bool creaDatabaseLocale(const QString &cartella);

// A row of `misc`.
struct RigaMisc {
    bool letta = false;   // the query ran (a failed one is told apart from a missing key)
    bool esiste = false;
    int valore1 = 0;
    QString valore2;
};

// Reads a key of `misc` through the link to the local database (its tables under "clocale").
RigaMisc leggiMisc(database_link &link, const QString &nome);
// Writes both values of a key, adding the row when it is missing.
bool scriviMisc(database_link &link, const QString &nome, int valore1, const QString &valore2 = QString());
// Each writes one value and keeps the other as it is stored: false, writing nothing, when the
// stored row could not be read.
bool scriviMisc1(database_link &link, const QString &nome, int valore1);
bool scriviMisc2(database_link &link, const QString &nome, const QString &valore2);

} // namespace tavrin
