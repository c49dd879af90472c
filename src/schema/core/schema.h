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
//
// Every change of the layout goes through the upgrade of AggiornamentoArchivio, which the login
// runs on every company's database before anything else reads it: a database whose version is
// older than this number is compared with the definitions below and receives, in one
// transaction, every table, column and index it lacks; then its version becomes this number.
// To change the layout:
//  - a new column: append its DefCampo at the end of its table's list (never in the middle:
//    the rows already stored keep their order, and an added column comes last), with a type
//    whose empty value is the right start for the rows already there (they take it as their
//    default), then raise VERSIONE_ARCHIVI by one;
//  - a new index or tag: add it to the table's `tag` or `univoci` (a unique index must hold on
//    the rows already stored, or the upgrade fails and leaves the database as it was), and raise
//    the number;
//  - a new table: append it to the list of the company's tables and raise the number; an
//    upgraded database receives it empty (rows that a new company starts with are written by
//    the new company's creation, and by a step of AggiornamentoArchivio for older databases).
// Columns, indexes and tables are never removed or changed in place by the upgrade; a change
// of type needs a step of its own in AggiornamentoArchivio.
inline constexpr int VERSIONE_ARCHIVI = 6;

// The 25 tables of a company's database, in the order they are created.
const QList<DefTabella> &tabelleAzienda();
// The tables of the family's database that the program reads.
const QList<DefTabella> &tabelleFamiglia();
// The local settings table `misc` of the user's local database.
const DefTabella &tabellaMisc();

// Registers every table above in RegistroSchema (company, family and local schemas).
// Safe to call more than once.
void registraSchema();

// The width of a character column (char(n), VARCHAR(n) on PostgreSQL) of a company's table, as
// the boxes and cells that edit it must hold it; 0 for a column of another kind or one that no
// table of the company has.
int larghezzaColonna(const QString &tabella, const QString &campo);

// The `ids` counters of a new company with their first values, "versione" included.
struct ContatoreIniziale {
    QString tabella;
    int nextid = 1;
};
const QList<ContatoreIniziale> &contatoriIniziali();

} // namespace tavrin
