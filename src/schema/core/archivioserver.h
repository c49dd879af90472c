#pragma once
#include "frame/core/connessioneserver.h"

#include <QString>

namespace tavrin {

// A company kept on the server of the libpq service `servizio`: the program connects (asking
// for the server's password when libpq has none), then on an empty database creates the
// company (schema "czelnor", every table, the kind of accounting `qualecont`, the fiscal year
// `anno`, 0 the current one, and the supervisor with the login and the password's hash) in one
// transaction, or opens the company already there after checking that it can be written. A
// database holding anything else is refused. The connection is closed again on return.
RisultatoArchivioServer creaOApriArchivioServer(const QString &servizio, int qualecont, const QString &login,
                                                const QString &hash, int anno = 0);

// Checks that the service leads to a company that the program can open and write (asking for
// the server's password when libpq has none): Aperto, or Rifiutato with the reason. Nothing is
// changed on the server.
RisultatoArchivioServer verificaArchivioServer(const QString &servizio);

// Takes back a company that creaOApriArchivioServer has just created, when the user gives up
// before the company list is saved: the schema "czelnor" is dropped, but only while the company
// holds no entry and has no user besides its supervisor. False, with the error recorded, when
// it was not dropped.
bool eliminaArchivioServerNuovo(const QString &servizio);

} // namespace tavrin
