/*
 * Ties the names of the schema forms to functions that create them. The two row dialogs also
 * unpack their arguments: first the list cursor, travelling as a void pointer, then the row
 * number.
 */
#include "schema/ui/formschema.h"
#include "frame/core/cursorevista.h"
#include "frame/ui/registroform.h"
#include "schema/ui/cd_codiv.h"
#include "schema/ui/cd_codiva.h"
#include "schema/ui/cd_val.h"
#include "schema/ui/datipiva.h"
#include "schema/ui/impgen.h"

namespace tavrin {

namespace {

// The list cursor handed to the dialogs of one row: a pointer wrapped in the first argument.
CursoreVista *lista(const QVariantList &a) { return a.isEmpty() ? nullptr : static_cast<CursoreVista *>(a[0].value<void *>()); }
// A second argument wins, even without a cursor. With one argument the cursor's current row is
// used, and with none the result is -1.
int riga(const QVariantList &a, CursoreVista *c)
{
    return a.size() > 1 ? a[1].toInt() : (c ? c->rigaCorrente() : -1);
}

} // namespace

void registraFormSchema()
{
    registraForm(QStringLiteral("IMPGEN"), [](const QVariantList &) { return new IMPGEN; });
    registraForm(QStringLiteral("CD_CODIV"), [](const QVariantList &a) {
        // The cursor is unpacked first because riga() needs it for its fallback.
        CursoreVista *c = lista(a);
        return new CD_CODIV(c, riga(a, c));
    });
    registraForm(QStringLiteral("CD_VAL"), [](const QVariantList &a) {
        CursoreVista *c = lista(a);
        return new CD_VAL(c, riga(a, c));
    });
    registraForm(QStringLiteral("DATIPIVA"), [](const QVariantList &) { return new DATIPIVA; });
    registraForm(QStringLiteral("CD_CODIVA"), [](const QVariantList &) { return new CD_CODIVA; });
}

} // namespace tavrin
