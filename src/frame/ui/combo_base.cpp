/*
 * Keeps a row chosen in a drop-down list by remembering the row at mouse press and restoring it at
 * release.
 */
#include "frame/ui/combo_base.h"

namespace tavrin {

combo_base::combo_base(QWidget *parent) : QComboBox(parent) { setEditable(false); }

void combo_base::mousePressEvent(QMouseEvent *e)
{
    // Read before the base handler, which may open the list and change the row.
    rigaPrima_ = currentIndex();
    QComboBox::mousePressEvent(e);
}

void combo_base::mouseReleaseEvent(QMouseEvent *e)
{
    QComboBox::mouseReleaseEvent(e);
    // The list may have shrunk since the press, so a remembered row past its end is not restored.
    if (currentIndex() < 0 && rigaPrima_ >= 0 && rigaPrima_ < count())
        setCurrentIndex(rigaPrima_);
}

} // namespace tavrin
