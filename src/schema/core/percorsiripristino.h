#pragma once
#include <QString>

namespace tavrin {

// After a restore into a folder other than the one the archive was made from: in every company
// database unpacked under `cartella`, the stored paths of the family's archive (`pathwin`,
// `pathmac`, `pathlinux` of `datigen`) that named a file now unpacked under `cartella` are made
// to name it there, so that the restored company works on its own files and not on the old
// folder's. A path matches by its longest tail of folders that exists under `cartella`;
// services and paths to files not in the archive stay as they are. False with the reason in
// `errore` when a database could not be read or written.
bool ripuntaPercorsiRipristinati(const QString &cartella, QString &errore);

} // namespace tavrin
