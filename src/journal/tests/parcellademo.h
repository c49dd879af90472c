#pragma once
// The demo's fee invoice built from its transaction type "Parcella con ritenuta d'acconto" on the
// company of the run (odbzelnor), as the entry form builds it: a fee of 1,000.00, a total of
// 1,459.12, the sales document number after the year's counter.
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "journal/core/archiviocausali.h"
#include "journal/core/scritturadacausale.h"
#include "journal/core/statopartita.h"
#include "library/core/importi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrin::test {

inline Partita parcellaDemo(int anno, int cliente)
{
    Partita p;
    const auto tipi = leggiTipiCausale();
    EXPECT_TRUE(tipi);
    if (!tipi)
        return p;
    const auto tipo = std::find_if(tipi->begin(), tipi->end(), [](const TipoCausale &t) {
        return t.causale == QStringLiteral("Parcella con ritenuta d'acconto");
    });
    EXPECT_NE(tipo, tipi->end());
    if (tipo == tipi->end())
        return p;
    const std::optional<Causale> causale = caricaCausale(*tipo);
    EXPECT_TRUE(causale);
    if (!causale)
        return p;
    const auto contatore = odbzelnor->eseguiquery2(QStringLiteral("SELECT ctfattven FROM czelnor.eserc WHERE id_anno = ?"), {anno});
    EXPECT_TRUE(contatore && contatore->righe() == 1);
    DatiScritturaCausale d;
    d.caricata = causale;
    d.numcauCorrente = causale->testata.numcau;
    d.datareg = QDate(anno, 12, 27);
    d.datadoc = d.datareg;
    d.importo = 1459.12;
    d.valuta = VALUTA_EURO;
    d.numdoc = QString::number((contatore && contatore->righe() == 1 ? contatore->intero(0, 0) : 0) + 1);
    d.codanag = cliente;
    StatoPartita s;
    EXPECT_TRUE(s.apri(parametriPartitaCausale(*causale, d, 0)));
    return s.partita();
}

// The demo's customer that withholds.
inline int clienteDemo()
{
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT codclifo FROM czelnor.anagcf WHERE denom = 'Immobiliare Lombarda S.r.l.'"));
    return r && r->righe() == 1 ? int(r->intero(0, 0)) : -1;
}

} // namespace tavrin::test
