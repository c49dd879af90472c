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
    // Amount, code, rate, non-deductible percentage, new amount, deductible, non-deductible and
    // total VAT; then the currency of the amounts.
    registraForm(QStringLiteral("CD_CLIVA"), [](const QVariantList &a) {
        AnteprimaIva p;
        p.importo = a.value(0).toDouble();
        p.codice = a.value(1).toString();
        p.aliquota = a.value(2).toDouble();
        p.indetraibile = a.value(3).toDouble();
        p.costo = a.value(4).toDouble();
        p.ivaDetraibile = a.value(5).toDouble();
        p.ivaIndetraibile = a.value(6).toDouble();
        p.iva = a.value(7).toDouble();
        return new CD_CLIVA(p, a.value(8, 2).toInt());
    });
    StatoPartita::impostaDialogoIva([](const AnteprimaIva &p) {
        return apriForm(QStringLiteral("CD_CLIVA"),
                        {p.importo, p.codice, p.aliquota, p.indetraibile, p.costo, p.ivaDetraibile, p.ivaIndetraibile,
                         p.iva},
                        true)
            .toBool();
    });
}

} // namespace tavrin
