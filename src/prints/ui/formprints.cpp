/*
 * Ties each form's name to a function that creates a new instance, so that other code, such as the
 * service print form, can open these forms by name.
 */
#include "prints/ui/formprints.h"
#include "frame/ui/registroform.h"
#include "prints/ui/anagsett.h"
#include "prints/ui/bilan.h"
#include "frame/core/supercursor.h"
#include "prints/ui/fatprint.h"
#include "prints/ui/stampsrv.h"
#include "prints/ui/stamquad.h"

namespace tavrin {

void registraFormPrints()
{
    registraForm(QStringLiteral("BILAN"), [](const QVariantList &) { return new BILAN; });
    registraForm(QStringLiteral("STAMPSRV"), [](const QVariantList &) { return new STAMPSRV; });
    registraForm(QStringLiteral("ANAGSETT"), [](const QVariantList &) { return new ANAGSETT; });
    registraForm(QStringLiteral("CD_SPERIST"), [](const QVariantList &) { return new CD_SPERIST; });
    registraForm(QStringLiteral("STAMQUAD"), [](const QVariantList &) { return new STAMQUAD; });
    // The first argument is the invoice's cursor; with no arguments, or one of another type, the
    // form gets a null pointer, which FATPRINT checks for.
    registraForm(QStringLiteral("FATPRINT"),
                 [](const QVariantList &a) { return new FATPRINT(a.isEmpty() ? nullptr : a.first().value<supercursor *>()); });
    registraForm(QStringLiteral("CD_BILCF"), [](const QVariantList &) { return new CD_BILCF; });
}

} // namespace tavrin
