#pragma once
#include <QString>

namespace tavrin {

// A family's archive for trying the link: the SQLite file `file` with the family's tables, the
// places, the VAT codes and currencies, the firm "STUDIO LEGALE DEMO" (id_anag 1, keeping its
// books with this program), three dozen address-book entries (customers, suppliers, both) with
// their addresses, case files, issued invoices and a credit note of the year `anno` (0 the
// current one) and case-file expenses not yet taken into the accounting. Built under a
// temporary name and renamed into place when complete; an existing file is never touched.
bool creaArchivioFamigliaDemo(const QString &file, int anno = 0);

// The linked demo company in `cartella`: the demo company made of the linked kind 1, with its
// own family archive zelnor.db beside it, to which its settings row points (the platform's path
// field and the firm's `id_tavrin`), and the supervisor "admin" with the password's hash.
bool creaAziendaDemoCollegata(const QString &cartella, int anno = 0, const QString &hashSupervisore = QString());

} // namespace tavrin
