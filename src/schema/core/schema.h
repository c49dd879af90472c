#pragma once
#include "frame/core/defschema.h"

#include <QList>
#include <QString>

namespace tavrin {

// Schema names: the company's database, the family's and the user's local one.
inline const QString SCHEMA_AZIENDA = QStringLiteral("czelnor");
inline const QString SCHEMA_FAMIGLIA = QStringLiteral("zelnor");
inline const QString SCHEMA_LOCALE = QStringLiteral("clocale");

// Version number of the archives, kept in the `ids` row "versione".
inline constexpr int VERSIONE_ARCHIVI = 1;

// The 24 tables of a company's database, in the order they are created.
const QList<DefTabella> &tabelleAzienda();
// The tables of the family's database that the program reads.
const QList<DefTabella> &tabelleFamiglia();
// The local settings table `misc` of the user's local database.
const DefTabella &tabellaMisc();

// Registers every table above in RegistroSchema (company, family and local schemas).
// Safe to call more than once.
void registraSchema();

// The `ids` counters of a new company with their first values, "versione" included.
struct ContatoreIniziale {
    QString tabella;
    int nextid = 1;
};
const QList<ContatoreIniziale> &contatoriIniziali();

} // namespace tavrin
