#include "registry/ui/formregistry.h"
#include "registry/core/democollegata.h"
#include "frame/ui/registroform.h"
#include "registry/ui/anagforn.h"
#include "registry/ui/import.h"
#include "registry/ui/cd_clifo.h"
#include "frame/core/servizi.h"
#include "registry/ui/p_datig.h"

namespace tavrin {

void registraFormRegistry()
{
    // Fewer than three arguments mean the suppliers and no party.
    registraForm(QStringLiteral("ANAGFORN"), [](const QVariantList &a) {
        const bool tutti = a.size() >= 3;
        return new ANAGFORN(a.value(0).toBool(), tutti ? a.value(1).toInt() : 2, tutti ? a.value(2).toInt() : 0);
    });
    registraForm(QStringLiteral("IMPORT"), [](const QVariantList &) { return new IMPORT; });
    // The party picker of the entry form and of the registry's procedures: nature (1 customers,
    // 2 suppliers) and source (1 the registry).
    registraForm(QStringLiteral("CD_CLIFO"), [](const QVariantList &a) {
        return new CD_CLIFO(a.value(0, 1).toInt(), a.value(1, 1).toInt());
    });
    servizi().collegamentoArchivi = [] { return collegamentoarchivi(); };
    servizi().creaAziendaDemoCollegata = [](const QString &cartella, const QString &hash) {
        return creaAziendaDemoCollegata(cartella, 0, hash);
    };
}

} // namespace tavrin
