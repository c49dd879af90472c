#pragma once
#include <QString>

namespace tavrin {

// Folders, on native paths. None of them reports an error.

// Creates the folder, and any missing folder on the way; a folder that exists is left alone.
void CreaDirectory(const QString &percorso);
// Erases the folder's plain files (hidden files and sub-folders are not touched), then removes
// the folder; a folder that still holds anything stays, silently.
void RimuoviDirectory(const QString &percorso);
// True when the folder exists and can be entered; false for an empty path. The current folder
// of the process is not touched.
bool IsDir(const QString &percorso);

// Path texts in the legacy notation, where "\" separates folders and ":" ends a drive or volume
// name; both count as separators. Pure text functions: the file system is not consulted.

// The three-letter extension ("xls"), with its dot when asked (".xls"); "" when there is none.
// Only extensions of exactly three characters are recognised.
QString GetEstensione(const QString &percorso, bool conPunto = false);
// The last element of the path, without its extension when asked; "" for a folder path.
QString SoloNome(const QString &percorso, bool senzaEstensione = false);
// The folder part of the path, ending with its separator; "" when the path has none.
QString SoloPath(const QString &percorso);
// The parent of the path's folder, ending with its separator; the drive alone for a root folder.
QString UpDir(const QString &percorso);
// The drive or volume part, ending with ":"; "" when there is none.
QString SoloDisco(const QString &percorso);

} // namespace tavrin

namespace tavrin {

// Creates an empty file that only its owner may read and write (permissions 0600), for the
// files that hold password hashes (a company's database, the company list, the local database);
// false when the file exists already or cannot be made.
bool creaFilePrivato(const QString &percorso);

} // namespace tavrin
