#pragma once
#include "schema/core/ambientebackup.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

struct RisultatoRipristino {
    EsitoOperazione esito = EsitoOperazione::Annullato;
    QString archivio;
    QString cartella;
    // The entries of the archive left out (see Ripristino::estrai), as the report names them.
    QStringList saltate;
    // The report of a restore that succeeded: the archive, the folder and the entries left out.
    QString resoconto() const;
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
    // folder chosen, the archive unpacked. `cartellaBase` is the live archive's folder, refused as
    // the target; no entry may write over a file under it, nor over the other files and
    // folders in use named by `altriInUso` (the open databases): such a restore is refused
    // with msg_norestoresuarchivi before anything is written. A company database of the
    // archive that would replace one of another company in the folder is restored only when
    // the user confirms the question that names both; when either name cannot be read, over a
    // folder that holds a company, the restore is refused.
    RisultatoRipristino esegui(const QString &cartellaBase, const QStringList &altriInUso = QStringList());

    // Unpacks `archivio` into `cartella`. Every entry is checked first: no absolute path, no
    // drive letter, no backslash, no "." or ".." part, no link or other special file, and its
    // target, through the links that already exist in the folder, inside the folder. The
    // entries are written into a temporary folder inside `cartella` and moved into place only
    // when every one was read back whole; existing files of the same name are replaced. The
    // entries' expanded size must fit in the folder's free space, and no entry may expand to
    // more than it declares. No entry's target (its canonical path) may be an existing file
    // under one of the folders or files `inUso`, nor a database's journal or write-ahead file
    // beside such a file (ERRZIP_INUSO). A company database that would replace one of another
    // firm is put in place only when the user confirms the question that names both
    // (ERRZIP_ANNULLATO when not); a firm that cannot be read, over a company of the folder,
    // refuses the restore. False with the error, and the folder as it was.
    // Two kinds of entry are never written, the rest being restored: a name that holds a control
    // character, and a database's journal or write-ahead file ("-journal", "-wal", "-shm"); they
    // go to `saltate`, each control character shown as "\xNN".
    static bool estrai(const QString &archivio, const QString &cartella, ErroreArchivio &errore,
                       const QStringList &inUso = QStringList(), QStringList *saltate = nullptr);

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
