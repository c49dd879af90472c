#pragma once
#include "schema/core/ambientebackup.h"

#include <QString>

#include <functional>

namespace tavrin {

struct RisultatoRipristino {
    EsitoOperazione esito = EsitoOperazione::Annullato;
    QString archivio;
    QString cartella;
};

// The restore of a backup archive into a folder that the user chooses, never over the live
// archive. The company stays open.
class Ripristino {
public:
    explicit Ripristino(AmbienteBackup &ambiente)
        : ambiente_(ambiente)
    {
    }

    // The whole operation, for the supervisor only: the instructions, the archive and the
    // folder chosen, the archive unpacked. `pathbase` is the live archive's folder, refused as the target.
    RisultatoRipristino esegui(const QString &pathbase);

    // Unpacks `archivio` into `cartella`. Every entry is checked first: no absolute path, no
    // drive letter, no backslash, no "." or ".." part, no link or other special file, and its
    // target, through the links that already exist in the folder, inside the folder. The
    // entries are written into a temporary folder inside `cartella` and moved into place only
    // when every one was read back whole; existing files of the same name are replaced. The
    // entries' expanded size must fit in the folder's free space, and no entry may expand to
    // more than it declares. False with the error, and the folder as it was.
    static bool estrai(const QString &archivio, const QString &cartella, ErroreArchivio &errore);

    // True when an entry name is a plain relative path that may be unpacked.
    static bool nomeAmmesso(const QString &nome);

    // The bytes free for this process on the disk of a folder (QStorageInfo); a restore whose
    // expanded entries take more is refused before anything is written. Replaceable, so that
    // a test can stand for a full disk.
    static std::function<qint64(const QString &cartella)> &spazioLibero();

private:
    AmbienteBackup &ambiente_;
};

}  // namespace tavrin
