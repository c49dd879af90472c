#include "registry/ui/formregistry.h"
#include "registry/core/democollegata.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"
#include "registry/ui/anagforn.h"
#include "registry/ui/import.h"
#include "registry/ui/cd_clifo.h"
#include "frame/core/servizi.h"
#include "registry/ui/p_datig.h"

namespace tavrin {

void registraFormRegistry()
{
    // Without parameters: the suppliers and no party.
    registraForm(QStringLiteral("ANAGFORN"), [](const QVariantList &a) {
        const ParametriAnagrafico p = parametriForm<ParametriAnagrafico>(a);
        return new ANAGFORN(p.llmodal, p.lnnatcliforn, p.lnqualeanag);
    });
    registraForm(QStringLiteral("IMPORT"), [](const QVariantList &) { return new IMPORT; });
    // The party picker of the entry form and of the registry's procedures: nature (1 customers,
    // 2 suppliers) and source (1 the registry).
    registraForm(QStringLiteral("CD_CLIFO"),
                 [](const QVariantList &a) { return new CD_CLIFO(parametriForm<ParametriCdClifo>(a)); });
    servizi().collegamentoArchivi = [] { return collegamentoarchivi(); };
    servizi().creaAziendaDemoCollegata = [](const QString &cartella, const QString &hash) {
        return creaAziendaDemoCollegata(cartella, 0, hash);
    };
}

} // namespace tavrin
