#pragma once
#include <QSqlDatabase>
#include <QString>

namespace tavrin {

// File names of the company's and of the family's database.
inline const QString FILE_AZIENDA = QStringLiteral("czelnor.db");
inline const QString FILE_FAMIGLIA = QStringLiteral("zelnor.db");

// Fills a company's database: every table with its indexes, the `ids` counters with
// "versione", the one `datigen` row (id 1) with the kind of accounting `qualecont` and the
// fiscal year `anno`, and that year's `eserc` row, in `schema` (the SQLite attachment name or
// the PostgreSQL schema, which must exist; "" the connection's default). Runs inside the
// caller's transaction. Errors are recorded with impostaErrore.
bool creaAzienda(QSqlDatabase &db, const QString &schema, int qualecont, int anno);

// A new company on SQLite: the file `czelnor.db` in `cartella`, built beside it under a
// temporary name and renamed into place only when complete. An existing file is never
// touched. `anno` 0 is the current year.
bool creaAziendaSQLite(const QString &cartella, int qualecont, int anno = 0);

// A new company on PostgreSQL: the schema `czelnor` in the database of `db`, created with its
// tables and rows in one transaction. A schema already there is an error and stays untouched.
bool creaAziendaPostgreSQL(QSqlDatabase &db, int qualecont, int anno = 0);
// The same with the supervisor (user 1) of the login and the password's hash, in the same
// transaction.
bool creaAziendaPostgreSQLConSupervisore(QSqlDatabase &db, int qualecont, const QString &login, const QString &hash,
                                         int anno = 0);

// Adds the demo data to a new company: a small chart of accounts and its totals rows for the
// year, with the counter "conteser" advanced past them. Runs inside the caller's transaction.
bool riempiAziendaDemo(QSqlDatabase &db, const QString &schema, int anno);

// The supervisor of a new company: user 1 with the login and the password's hash (never empty).
bool creaSupervisore(QSqlDatabase &db, const QString &schema, const QString &login, const QString &hash);

// A new empty company on SQLite in `cartella` with its kind of accounting and its supervisor,
// and the definition files of its database beside it.
bool creaAziendaConSupervisore(const QString &cartella, int qualecont, const QString &login, const QString &hash,
                               int anno = 0);

// The demo company "Studio Demo" in `cartella`: czelnor.db of a stand-alone kind (2) with the
// demo data (a law office's chart of accounts with its withholding, surcharge and advances
// accounts cash-managed, every account the settings designate, VAT codes 22, 10 and 4 per cent,
// exempt and out of scope, the lira and the euro, the firm's identity)
// and, when a hash is given, the supervisor "admin"; the definition files and an empty family
// database zelnor.db beside it.
bool creaAziendaDemo(const QString &cartella, int anno = 0, const QString &hashSupervisore = QString());

// The same demo company (without supervisor or files) as the schema `czelnor` in the PostgreSQL
// database of `db`, in one transaction.
bool creaAziendaDemoPostgreSQL(QSqlDatabase &db, int anno = 0);

} // namespace tavrin
