#include "frame/core/accessoarchivio.h"
#include "frame/core/database_link.h"
#include "frame/core/transazione.h"

#include <QFileInfo>

namespace tavrin {

QString causaNonScrivibile(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("il file non esiste");
    if (!info.isWritable())
        return QStringLiteral("il file è di sola lettura per questo utente");
    const QFileInfo cartella(info.absolutePath());
    if (!cartella.isWritable())
        return QStringLiteral("la cartella %1 è di sola lettura per questo utente (vi si scrive il giornale delle "
                              "modifiche)")
            .arg(cartella.absoluteFilePath());
    return QString();
}

QString provaScrittura(database_link &link)
{
    const QString s = link.schema();
    QString sql;
    if (link.motore() == Motore::SQLite) {
        const auto r = link.eseguiquery2(QStringLiteral("PRAGMA %1.user_version").arg(s));
        if (!r || r->righe() < 1)
            return ultimoErrore().messaggio;
        sql = QStringLiteral("PRAGMA %1.user_version = %2").arg(s).arg(r->valore(0, 0).toLongLong());
    } else {
        sql = QStringLiteral("UPDATE %1.ids SET nextid = nextid WHERE 1 = 0").arg(s);
    }
    Transazione t(link);
    if (!t.aperta())
        return ultimoErrore().messaggio;
    if (!link.eseguicomando(sql))
        return ultimoErrore().messaggio;
    return QString();  // the guard rolls the write back
}

} // namespace tavrin
