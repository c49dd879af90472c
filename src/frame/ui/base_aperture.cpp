// The form openers and the function keys of the application object.
#include "frame/ui/base.h"

namespace tavrin {

void base::faipartita(const QVariantList &) {}
void base::pianoconti(bool, bool) {}
QVariant base::aprianagrafico(bool, int, int) { return QVariant(); }
void base::apriskconto(const QVariantList &) {}
void base::fairicerche(const QVariantList &) {}
void base::apriscadenzario(const QVariantList &) {}
void base::faipartcau() {}
void base::tastifunzione(int, bool, bool, const QString &) {}

} // namespace tavrin
