#include "frame/core/password.h"

#include <sodium.h>

namespace tavrin {

namespace {
bool inizializza()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QString hashPassword(const QString &password)
{
    // A password of blanks alone could never be typed back: the login trims what is typed.
    if (password.trimmed().isEmpty() || !inizializza())
        return QString();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must answer at once on an office workstation.
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool verificaPassword(const QString &hash, const QString &password)
{
    if (hash.isEmpty() || password.isEmpty() || !inizializza())
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

bool passwordAccettabile(const QString &password)
{
    return password.size() >= LUNGHEZZA_MINIMA_PASSWORD && !password.trimmed().isEmpty();
}

} // namespace tavrin
