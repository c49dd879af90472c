#include "prints/ui/aiutistampe.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/ui/textedit_base.h"

namespace tavrin {

textedit_base *casellaData(QWidget *padre, const char *nome)
{
    auto *t = new textedit_base(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->impostaTipo(textedit_base::Tipo::Data);
    t->setMaximumWidth(110);
    return t;
}

QString esportaCon(const Risultato &righe, const QString &titolo, const QString &proposto, const QStringList &colonne)
{
    // The installed save dialog, read by swapping it out and back.
    SceltaFile *dialogo = impostaSceltaFile(nullptr);
    impostaSceltaFile(dialogo);
    const QString scelto = dialogo ? dialogo->salvafile(titolo, proposto) : QString();
    if (scelto.isEmpty())
        return QString();
    QString errore;
    if (!scrivixlsx(righe, colonne, scelto, errore)) {
        FaMyAlert(msg(QStringLiteral("msg_esportazionefallita")) + scelto + QStringLiteral("\n") + errore);
        return QString();
    }
    return scelto;
}

} // namespace tavrin
