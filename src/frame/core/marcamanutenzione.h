#pragma once
#include <QString>

#include <memory>

class QLockFile;

namespace tavrin {

// The mark that a maintenance operation leaves beside a database file for as long as it works
// on it: the lock file "<file>.manutenzione". A workstation that opens the database while
// another process holds the mark finds the archive busy and is asked whether to retry.
class MarcaManutenzione {
public:
    MarcaManutenzione();
    ~MarcaManutenzione();
    MarcaManutenzione(const MarcaManutenzione &) = delete;
    MarcaManutenzione &operator=(const MarcaManutenzione &) = delete;

    // Takes the mark of the database file; false when another process holds it (the archive
    // is in maintenance elsewhere) or it cannot be written.
    bool prendi(const QString &fileDatabase);
    // Gives the mark back; also done at destruction.
    void rilascia();
    bool presa() const;

    // The mark's file for a database file.
    static QString fileMarca(const QString &fileDatabase);

private:
    std::unique_ptr<QLockFile> blocco_;
    QString file_;
};

// True when a process other than this one holds the maintenance mark of the database file.
// A mark left by a process that ended is removed.
bool manutenzioneAltrui(const QString &fileDatabase);

} // namespace tavrin
