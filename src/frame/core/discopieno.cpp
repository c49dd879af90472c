#include "frame/core/discopieno.h"
#include "frame/core/stringhe.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace tavrin {

namespace {
// Room below which a failed write is taken for a full disk: a few of its blocks.
constexpr qint64 MARGINE = 64 * 1024;
} // namespace

std::function<qint64(const QString &)> &spazioLiberoDisco()
{
    static std::function<qint64(const QString &)> libero = [](const QString &percorso) {
        const QFileInfo info(percorso);
        const QStorageInfo disco(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
        return disco.isValid() ? disco.bytesAvailable() : qint64(-1);
    };
    return libero;
}

QString motivoScrittura(const QString &file, const QString &motivo, qint64 byte)
{
    const qint64 libero = spazioLiberoDisco()(file);
    if (libero >= 0 && libero < byte + MARGINE)
        return msg(QStringLiteral("msg_discopieno"));
    return motivo;
}

} // namespace tavrin
