/*
 * Gives its forms their starting caption and centring; finestra_base handles the rest.
 */
#include "frame/ui/form_generica.h"

namespace tavrin {

form_generica::form_generica(bool llmodal, QWidget *parent) : finestra_base(llmodal, parent)
{
    setWindowTitle(QStringLiteral("Form"));
    impostaCentrata(true);
}

} // namespace tavrin
