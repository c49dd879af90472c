#pragma once
#include <QString>
#include <functional>
#include <zip.h>

namespace tavrin {

// One zip archive opened with libzip. An archive being written that is not closed is discarded
// on destruction, so a failed write leaves no file behind.
class ArchivioZip {
public:
    ArchivioZip() = default;
    ~ArchivioZip();
    ArchivioZip(const ArchivioZip &) = delete;
    ArchivioZip &operator=(const ArchivioZip &) = delete;

    // zip_open with the flags given (ZIP_CREATE, ZIP_EXCL, ZIP_RDONLY, ZIP_CHECKCONS ...).
    bool apri(const QString &file, int modo);
    // Writes the archive (libzip reads every source now). False with the library's text.
    bool chiudi();
    void scarta();

    zip_t *zip() const { return zip_; }
    // The library's text of the archive's last error.
    QString testoErrore() const;

    // Reads the entry whole, handing each chunk to `scrivi`, and checks its size and checksum.
    // False with the reason in `errore` (also when `scrivi` refuses a chunk).
    bool leggiVoce(zip_uint64_t indice, const std::function<bool(const char *, qint64)> &scrivi, QString &errore) const;

private:
    zip_t *zip_ = nullptr;
    QString erroreApertura_;
};

}  // namespace tavrin
