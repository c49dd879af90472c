#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/comuniva.h"
#include "fiscal/ui/intesreg.h"
#include "fiscal/ui/stampaliquidazioni.h"
#include "fiscal/ui/stamparegistroiva.h"
#include "fiscal/ui/stampfis.h"
#include "frame/ui/registroform.h"

namespace tavrin {

void registraFormFiscal()
{
    registraStampeRegistriIva();
    registraStampeLiquidazioni();
    registraForm(QStringLiteral("STAMPFIS"), [](const QVariantList &) { return new STAMPFIS; });
    registraForm(QStringLiteral("INTESREG"), [](const QVariantList &a) { return new INTESREG(a.value(0).toInt()); });
    registraForm(QStringLiteral("CD_GIORNALE"), [](const QVariantList &a) { return new CD_GIORNALE(a.value(0, true).toBool()); });
    registraForm(QStringLiteral("PAG_DA"), [](const QVariantList &) { return new PAG_DA; });
    registraForm(QStringLiteral("COMUNIVA"), [](const QVariantList &a) {
        return new COMUNIVA(static_cast<Risultato *>(a.value(0).value<void *>()));
    });
}

} // namespace tavrin
