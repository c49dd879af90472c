#include "frame/ui/butt_lampo.h"
#include "frame/core/stringhe.h"

#include <QFileInfo>

namespace tavrin {

butt_lampo::butt_lampo(QWidget *parent) : butt_base(parent)
{
    const QString lente = cartellaShare() + QStringLiteral("/bitmaps/LENTE.BMP");
    if (QFileInfo::exists(lente))
        setIcon(QIcon(lente));
    else
        setText(QStringLiteral("\u2026"));
    setFocusPolicy(Qt::TabFocus);
}

} // namespace tavrin
