/*
 * Wraps a few folder operations of Qt and takes path texts apart. The text functions look only for
 * the backslash and the colon, so a path written with forward slashes counts as having no folder
 * part. SoloPath and SoloNome cut at the last separator, and UpDir builds on SoloPath.
 */
#include "frame/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

bool separatore(QChar c)
{
    return c == u'\\' || c == u':';
}

// Position of the last separator of the path, -1 when there is none.
qsizetype ultimoSeparatore(const QString &percorso)
{
    for (qsizetype i = percorso.size() - 1; i >= 0; --i) {
        if (separatore(percorso.at(i)))
            return i;
    }
    return -1;
}

} // namespace

void CreaDirectory(const QString &percorso)
{
    if (!percorso.isEmpty())
        QDir().mkpath(percorso);
}

void RimuoviDirectory(const QString &percorso)
{
    // QDir treats an empty path as the current folder, so without this test the files of the
    // working directory would be erased.
    if (percorso.isEmpty())
        return;
    QDir cartella(percorso);
    if (!cartella.exists())
        return;
    const QStringList file = cartella.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &nome : file)
        QFile::remove(cartella.filePath(nome));
    QDir().rmdir(cartella.absolutePath());
}

bool IsDir(const QString &percorso)
{
    if (percorso.isEmpty())
        return false;
    const QFileInfo info(percorso);
    return info.isDir() && info.isExecutable();
}

QString GetEstensione(const QString &percorso, bool conPunto)
{
    const qsizetype n = percorso.size();
    // At least one character must precede the dot: "a.xls" has an extension, ".xls" alone has
    // none.
    if (n <= 4 || percorso.at(n - 4) != u'.')
        return QString();
    return percorso.right(conPunto ? 4 : 3);
}

QString SoloNome(const QString &percorso, bool senzaEstensione)
{
    if (percorso.isEmpty() || separatore(percorso.back()))
        return QString();
    QString nome = percorso.mid(ultimoSeparatore(percorso) + 1);
    if (senzaEstensione && !GetEstensione(nome).isEmpty())
        nome.chop(4);
    return nome;
}

QString SoloPath(const QString &percorso)
{
    if (!percorso.isEmpty() && separatore(percorso.back()))
        return percorso;
    return percorso.left(ultimoSeparatore(percorso) + 1);
}

QString UpDir(const QString &percorso)
{
    const QString cartella = SoloPath(percorso);
    QChar sep;
    if (cartella.contains(u'\\'))
        sep = u'\\';
    else if (cartella.contains(u':'))
        sep = u':';
    else
        return cartella;
    if (cartella.count(sep) == 1)
        return SoloDisco(percorso);
    const qsizetype ultimo = cartella.lastIndexOf(sep);
    const qsizetype penultimo = cartella.lastIndexOf(sep, ultimo - 1);
    return cartella.left(penultimo + 1);
}

QString SoloDisco(const QString &percorso)
{
    return percorso.left(percorso.indexOf(u':') + 1);
}

} // namespace tavrin

namespace tavrin {

bool creaFilePrivato(const QString &percorso)
{
    QFile file(percorso);
    // NewOnly makes the open fail if the file exists, so existing content is never truncated, and
    // the permissions apply from the moment of creation.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.close();
    // A umask cannot widen the permissions, but a file system may ignore them: set them again.
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace tavrin
