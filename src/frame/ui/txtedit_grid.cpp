#include "frame/ui/txtedit_grid.h"

namespace tavrin {

void txtedit_grid::prendifontcolonna(const QFont &fontColonna)
{
    if (suofont)
        return;
    QFont f = font();
    f.setFamily(fontColonna.family());
    f.setPointSizeF(fontColonna.pointSizeF());
    f.setBold(fontColonna.bold());
    setFont(f);
}

} // namespace tavrin
