/*
 * Wraps one libzip handle, from opening through reading or writing to closing or discarding. A
 * null handle means that no archive is open, and the error text then comes from the last failed
 * opening instead of the handle.
 */
#include "schema/core/archiviozip.h"

#include <QFile>

namespace tavrin {

ArchivioZip::~ArchivioZip()
{
    scarta();
}

bool ArchivioZip::apri(const QString &file, int modo)
{
    // An archive still open is dropped with its unsaved changes before the object is used again.
    scarta();
    int codice = 0;
    zip_ = zip_open(QFile::encodeName(file).constData(), modo, &codice);
    if (!zip_) {
        // With no handle to ask, the text is built from the code and copied before zip_error_fini
        // frees it.
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        erroreApertura_ = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    erroreApertura_.clear();
    return true;
}

bool ArchivioZip::chiudi()
{
    if (!zip_)
        return false;
    if (zip_close(zip_) != 0)
        return false;  // the archive stays open: testoErrore() explains, the destructor discards
    // A successful zip_close has freed the handle; keeping it would make the destructor discard it
    // again.
    zip_ = nullptr;
    return true;
}

void ArchivioZip::scarta()
{
    if (zip_) {
        zip_discard(zip_);
        zip_ = nullptr;
    }
}

QString ArchivioZip::testoErrore() const
{
    if (!zip_)
        return erroreApertura_;
    return QString::fromUtf8(zip_error_strerror(zip_get_error(zip_)));
}

// Needs an open archive, as the handle is used without a test.
bool ArchivioZip::leggiVoce(
    zip_uint64_t indice, const std::function<bool(const char *, qint64)> &scrivi, QString &errore) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, indice, 0, &st) != 0) {
        errore = testoErrore();
        return false;
    }
    zip_file_t *f = zip_fopen_index(zip_, indice, 0);
    if (!f) {
        errore = testoErrore();
        return false;
    }
    char pezzo[65536];
    zip_uint64_t letti = 0;
    bool ok = true;
    for (;;) {
        // Reading on until 0 matters: libzip compares the checksum at the end of the data and
        // reports a mismatch as a negative count.
        const zip_int64_t n = zip_fread(f, pezzo, sizeof pezzo);
        if (n < 0) {
            errore = QString::fromUtf8(zip_error_strerror(zip_file_get_error(f)));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        letti += zip_uint64_t(n);
        if (!scrivi(pezzo, qint64(n))) {
            errore = QStringLiteral("scrittura non riuscita");
            ok = false;
            break;
        }
    }
    // The length is compared only when libzip knows it: an entry of 100000 bytes must have given
    // chunks adding up to 100000.
    if (ok && (st.valid & ZIP_STAT_SIZE) && letti != st.size) {
        errore = QStringLiteral("lunghezza errata");
        ok = false;
    }
    // The entry is closed on failure too, but a closing error never replaces an earlier reason.
    const int chiusura = zip_fclose(f);
    if (ok && chiusura != 0) {
        zip_error_t e;
        zip_error_init_with_code(&e, chiusura);
        errore = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        ok = false;
    }
    return ok;
}

}  // namespace tavrin
