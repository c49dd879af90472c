#pragma once
#include <QString>

#include <functional>

namespace tavrin {

// The bytes free for this process on the disk that holds `percorso` (a file, which need not
// exist, or a folder); -1 when the disk cannot tell. Replaceable, so that a test can stand for
// a full disk.
std::function<qint64(const QString &percorso)> &spazioLiberoDisco();

// Why writing `file` failed, as the user reads it: when its disk has no room left for `byte`
// more bytes (and a little more: the disk keeps some for itself), msg_discopieno, since the
// system's own text `motivo` then often says no more than "Unknown error"; otherwise `motivo`.
// For a file written whole through a temporary one, `byte` is its size.
QString motivoScrittura(const QString &file, const QString &motivo, qint64 byte = 0);

} // namespace tavrin
