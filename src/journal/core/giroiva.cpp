/*
 * Prepares the VAT settlement transfer by checking the date, summing the journal lines on the two
 * VAT accounts from the start of the year, and packing the balances into the parameters that open
 * the entry form. `preparaGiroIva` runs these steps in order and stops with a message at the first
 * one that fails. Nothing is written to the database here.
 */
#include "journal/core/giroiva.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "journal/core/totalericerca.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"

namespace tavrin {

std::optional<SaldiIva> saldiIva(const QDate &da, const QDate &a)
{
    const auto conti = contiImpostazioni();
    if (!odbzelnor || !conti)
        return std::nullopt;
    const QString &vendite = conti->ivaven, &acquisti = conti->ivaacq;
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT m.numreg_id, m.datareg, m.codiva, m.dareavere, m.importo, m.contoalfa "
                       "FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
                       "WHERE m.datareg >= ? AND m.datareg <= ? AND c.tipo = ? "
                       "AND (TRIM(m.contoalfa) = ? OR TRIM(m.contoalfa) = ?) ORDER BY m.datareg, m.numreg_id")
            .arg(odbzelnor->schema()),
        {da, a, 0, vendite, acquisti});
    if (!r)
        return std::nullopt;
    const int valuta = valutaAnnoCorrente();
    SaldiIva s;
    for (int i = 0; i < r->righe(); ++i) {
        const QString id = r->valore(i, QStringLiteral("contoalfa")).toString().trimmed();
        const QString lato = r->valore(i, QStringLiteral("dareavere")).toString().trimmed();
        const double importo = r->valore(i, QStringLiteral("importo")).toDouble();
        // An account not set in the settings is skipped, as its empty name would match lines with
        // a blank account. Credits add and debits subtract: 220 in "A" and 20 in "D" give 200.
        if (!vendite.isEmpty() && id == vendite)
            s.vendite += lato == QLatin1String("A") ? importo : lato == QLatin1String("D") ? -importo : 0.0;
        // A separate test rather than an alternative, so with one account for both the same lines
        // give opposite balances, such as 170 and -170. Here debits add: 110 in "D" and 10 in "A"
        // give 100.
        if (!acquisti.isEmpty() && id == acquisti)
            s.acquisti += lato == QLatin1String("D") ? importo : lato == QLatin1String("A") ? -importo : 0.0;
    }
    // Rounding the finished sums removes floating-point residue, on which the caller's test for
    // zero depends.
    s.vendite = Arrotonda(s.vendite, valuta);
    s.acquisti = Arrotonda(s.acquisti, valuta);
    return s;
}

bool dataNellEsercizio(const QDate &data)
{
    return odatigen && odatigen->esercur > 0 && data.isValid() && data >= odatigen->esercinit &&
           data <= odatigen->esercend;
}

ParametriApertura parametriGiroIva(const SaldiIva &saldi, const QDate &data)
{
    // The fields not set here keep their defaults.
    ParametriApertura p;
    p.lnprov = -1;
    p.ivaVendite = saldi.vendite;
    p.ivaAcquisti = saldi.acquisti;
    p.datareg = data;
    return p;
}

std::optional<ParametriApertura> preparaGiroIva(const QDate &data)
{
    // This check also guarantees that `odatigen` exists, which the read of `esercinit` below
    // relies on.
    if (!dataNellEsercizio(data)) {
        FaMyAlert(msg(QStringLiteral("msg_datafuorieserc")));
        return std::nullopt;
    }
    const std::optional<SaldiIva> saldi = saldiIva(odatigen->esercinit, data);
    if (!saldi) {
        IOErr();
        return std::nullopt;
    }
    // Both balances must be zero to stop: 200 and 0 still need a transfer, and so do 100 and 100,
    // although they offset each other.
    if (zeroEsatto(saldi->vendite) && zeroEsatto(saldi->acquisti)) {  // rounded balances
        FaMyAlert(QStringLiteral("Saldi IVA a zero. Registrazione non effettuabile."));
        return std::nullopt;
    }
    return parametriGiroIva(*saldi, data);
}

} // namespace tavrin
