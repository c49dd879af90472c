#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/cd_codni.h"
#include "fiscal/ui/cd_expcf.h"
#include "fiscal/ui/cd_spesom.h"
#include "fiscal/ui/comuniva.h"
#include "fiscal/ui/intesreg.h"
#include "fiscal/ui/stampaelencoclifo.h"
#include "fiscal/ui/stampagiornale.h"
#include "fiscal/ui/stampaliquidazioni.h"
#include "fiscal/ui/stamparegistroiva.h"
#include "fiscal/ui/stampfis.h"
#include "frame/ui/registroform.h"

namespace tavrin {

void registraFormFiscal()
{
    registraStampeRegistriIva();
    registraStampeGiornale();
    registraStampeLiquidazioni();
    registraForm(QStringLiteral("STAMPFIS"), [](const QVariantList &) { return new STAMPFIS; });
    registraForm(QStringLiteral("INTESREG"), [](const QVariantList &a) { return new INTESREG(a.value(0).toInt()); });
    registraForm(QStringLiteral("CD_GIORNALE"), [](const QVariantList &a) { return new CD_GIORNALE(a.value(0, true).toBool()); });
    registraForm(QStringLiteral("PAG_DA"), [](const QVariantList &) { return new PAG_DA; });
    registraForm(QStringLiteral("CD_SPESOM"), [](const QVariantList &) { return new CD_SPESOM; });
    // The list of the service prints starts from its set-up, whose answer is the format chosen.
    registraImpostazioneElenco([](QWidget *) { return apriForm(QStringLiteral("CD_SPESOM"), {}, true).toInt(); });
    registraForm(QStringLiteral("CD_EXPCF"), [](const QVariantList &) { return new CD_EXPCF; });
    // The settings cursor and, in export mode, the header cursor of the list file, both kept by
    // the caller; without the settings cursor nothing opens.
    registraForm(QStringLiteral("CD_CODNI"), [](const QVariantList &a) -> finestra_base * {
        auto *impostazioni = a.value(0).value<Risultato *>();
        return impostazioni ? new CD_CODNI(*impostazioni, a.value(1).value<Risultato *>()) : nullptr;
    });
    registraForm(QStringLiteral("COMUNIVA"), [](const QVariantList &a) {
        return new COMUNIVA(static_cast<Risultato *>(a.value(0).value<void *>()));
    });
}

} // namespace tavrin
