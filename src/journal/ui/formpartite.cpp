#include "journal/ui/formpartite.h"
#include "frame/ui/registroform.h"
#include "journal/core/statopartita.h"
#include "journal/ui/cd_cliva.h"
#include "journal/ui/cd_natmv.h"
#include "journal/ui/getrata.h"
#include "journal/ui/partite.h"
#include "journal/ui/vedipag.h"

namespace tavrin {

void registraFormPartite()
{
    // The opener's parameters in one value; none opens a new entry, a value of any other kind
    // opens nothing.
    registraForm(QStringLiteral("PARTITE"), [](const QVariantList &a) -> finestra_base * {
        const QVariant parametri = a.value(0);
        if (parametri.isValid() && parametri.metaType() != QMetaType::fromType<ParametriApertura>())
            return nullptr;
        return new PARTITE(parametri.value<ParametriApertura>());
    });
    // An entry's number: its lines read-only; an entry not yet saved and the currency of its
    // amounts: the preview, answering true for "OK".
    registraForm(QStringLiteral("VEDIPAG"), [](const QVariantList &a) -> finestra_base * {
        if (a.size() >= 2 && a.at(0).canConvert<Partita>())
            return new VEDIPAG(a.at(0).value<Partita>(), a.value(1, 2).toInt());
        return new VEDIPAG(a.value(0).toInt());
    });
    // An entry just saved and a text to show under the offer to reopen it.
    registraForm(QStringLiteral("GETRATA"),
                 [](const QVariantList &a) { return new GETRATA(a.value(0).toInt(), a.value(1).toString()); });
    registraForm(QStringLiteral("CD_NATMV"), [](const QVariantList &) { return new CD_NATMV; });
    // The VAT preview and the currency of its amounts.
    registraForm(QStringLiteral("CD_CLIVA"),
                 [](const QVariantList &a) { return new CD_CLIVA(parametriForm<ParametriCdCliva>(a)); });
    StatoPartita::impostaDialogoIva([](const AnteprimaIva &p) {
        return apriFormCon(QStringLiteral("CD_CLIVA"), ParametriCdCliva{.anteprima = p}, true).toBool();
    });
}

} // namespace tavrin
