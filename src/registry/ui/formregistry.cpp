#include "registry/ui/formregistry.h"
#include "registry/core/democollegata.h"
#include "frame/ui/registroform.h"
#include "registry/ui/anagforn.h"
#include "registry/ui/import.h"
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
    servizi().collegamentoArchivi = [] { return collegamentoarchivi(); };
    servizi().creaAziendaDemoCollegata = [](const QString &cartella, const QString &hash) {
        return creaAziendaDemoCollegata(cartella, 0, hash);
    };
}

} // namespace tavrin
