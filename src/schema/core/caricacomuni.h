#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavrin {

// A place list file (share/comuni.tsv, share/luoghi_storici.tsv: cadastral code, name, province,
// postcode, kind: 1 municipality in force, 2 foreign state, 3 municipality no longer in force,
// 4 former code of a foreign state).
// False with the error recorded when the file is missing or unreadable.
bool leggiFileComuni(const QString &file, QList<QStringList> &righe);

// Fills `comuni` of a new company (in `schema`, "" the connection's default) from the program's
// place list (the municipalities in force, then foreign states and municipalities no longer in
// force), ids from 1. Runs inside the caller's transaction; the table must be empty. False
// with the error recorded when the list is missing or a write fails.
bool caricaComuni(QSqlDatabase &db, const QString &schema);

} // namespace tavrin
