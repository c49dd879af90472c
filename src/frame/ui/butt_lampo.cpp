/*
 * Gives the lookup button its picture: the bitmap in the shared folder when that file exists,
 * otherwise an icon of the current style.
 */
#include "frame/ui/butt_lampo.h"
#include "frame/core/stringhe.h"

#include <QFileInfo>
#include <QStyle>

namespace tavrin {

butt_lampo::butt_lampo(QWidget *parent) : butt_base(parent)
{
    const QString lente = cartellaShare() + QStringLiteral("/bitmaps/LENTE.BMP");
    setIcon(QFileInfo::exists(lente) ? QIcon(lente) : style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Tab reaches the button, but a click leaves the focus in the field being filled.
    setFocusPolicy(Qt::TabFocus);
}

} // namespace tavrin
