/*
 * Computes what a customer or supplier owes or is owed. calcolaestratto converts the carried
 * balance, reads the party's lines with one query, adds each to debit or credit and rounds the
 * totals at the end. It returns early on an error, so the figures in `esito` are complete only
 * with Calcolato; `aperto` and statoestratto then judge the balance.
 */
#include "registry/core/estrattoconto.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "registry/core/anagrafe.h"

namespace tavrin {

namespace {

// An amount in the year's currency; nothing, with the error recorded, when a rate is missing.
std::optional<double> nellaValuta(double importo, int da, int valuta)
{
    return convertiOSegnala(importo, da, valuta, QStringLiteral("situazione non calcolata."));
}

} // namespace

bool Estratto::aperto() const { return !stessoImporto(saldo, 0, valuta); }

QString statoestratto(const Estratto &e)
{
    return e.aperto() ? QStringLiteral("Rapporto aperto") : QStringLiteral("Rapporto Chiuso");
}

EsitoEstratto calcolaestratto(const RichiestaEstratto &r, Estratto &esito)
{
    esito = {};
    if (!odbzelnor || !odatigen)
        return EsitoEstratto::Errore;
    const int valuta = valutaesercizio();
    esito.valuta = valuta;
    const bool conRiporto = !zeroEsatto(r.riporto);  // as typed
    // A currency not set (0) is accepted as long as nothing is carried.
    if (conRiporto && r.valutariporto != VALUTA_LIRA && r.valutariporto != VALUTA_EURO)
        return EsitoEstratto::ValutaRiporto;
    if (conRiporto) {
        const std::optional<double> riporto = nellaValuta(r.riporto, r.valutariporto, valuta);
        if (!riporto)
            return EsitoEstratto::Errore;
        esito.riporto = *riporto;
    }

    const auto conti = contiImpostazioni();
    if (!conti)
        return EsitoEstratto::Errore;
    const bool fornitore = r.natura == 2;
    const QString &conto = fornitore ? conti->contoforn : conti->contocli;
    const QString s = odbzelnor->schema();
    QString sql = QStringLiteral("SELECT m.dareavere, m.importo, m.contoalfa, m.numreg_id, c.valuta, c.datareg "
                                 "FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
                                 "WHERE c.settore = ? AND substr(c.codpartita, 1, 1) <> 'X' AND c.codcliforn = ? "
                                 "AND m.contoalfa = ? AND m.datareg <= ?")
                      .arg(s);
    // `settore` numbers the sides the other way round from `natura`: 1 for suppliers, 2 for
    // customers. The values follow the order of the question marks, so the optional id comes last.
    QVariantList valori{fornitore ? 1 : 2, r.codice, conto, odatigen->esercend};
    if (!fornitore && r.collegata) {
        sql += QStringLiteral(" AND (c.codspesa = 1 OR c.pondra_id = ? OR c.pondra_id = 0)");
        valori << r.idpondra;
    }
    sql += QStringLiteral(" ORDER BY c.datareg, c.numreg, m.id_movi");
    const auto righe = odbzelnor->eseguiquery2(sql, valori);
    if (!righe)
        return EsitoEstratto::Errore;
    for (int i = 0; i < righe->righe(); ++i) {
        int da = int(righe->intero(i, 4));
        // An entry without a currency counts as one in the year's.
        if (da <= 0)
            da = valuta;
        const std::optional<double> importo = nellaValuta(righe->numero(i, 1), da, valuta);
        if (!importo)
            return EsitoEstratto::Errore;
        // Any mark other than D counts as credit.
        if (righe->testo(i, 0).trimmed() == QLatin1String("D"))
            esito.dare += *importo;
        else
            esito.avere += *importo;
    }
    esito.righe = righe->righe();
    // Rounded before they are subtracted, so the figures shown add up: 250.00 debit and 300.00
    // credit give -50.00, and with 80.00 carried the balance is 30.00.
    esito.dare = Arrotonda(esito.dare, valuta);
    esito.avere = Arrotonda(esito.avere, valuta);
    esito.registrato = Arrotonda(esito.dare - esito.avere, valuta);
    esito.saldo = Arrotonda(esito.riporto + esito.registrato, valuta);
    return EsitoEstratto::Calcolato;
}

} // namespace tavrin
