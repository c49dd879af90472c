#include "journal/core/aperturapartita.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "journal/core/salvapartita.h"
#include "library/core/totaliconti.h"

namespace tavrin {

std::optional<PartitaAperta> apriPartitaMemorizzata(int numreg, Risultato *totali)
{
    if (!odbzelnor)
        return std::nullopt;
    // The entry.
    auto letta = leggiPartita(*odbzelnor, numreg);
    if (!letta) {
        IOErr();
        return std::nullopt;
    }
    if (letta->testata.numreg == 0) {
        FaMyAlert(QStringLiteral("La partita n. %1 non risulta registrata.").arg(numreg));
        return std::nullopt;
    }
    PartitaAperta a;
    a.partita = *letta;
    TestataPartita &t = a.partita.testata;
    // Due dates.
    a.scadpresenti = t.datascadf1.isValid() || t.datascadf2.isValid() ? 1 : 0;
    a.datascad1 = t.datascadf1;
    a.datascad2 = t.datascadf2;
    // What an open document still owes.
    if (t.documento() && !t.tipo && !t.saldato)
        a.daCorrispondere = t.residuo();
    // Whether the payments page may pay it.
    a.dasaldare = t.documento() && !t.tipo && !t.datasaldo.isValid() && !t.saldato;
    // A purchase payment entry and its invoice.
    if (t.tipo && t.acquisti() && !t.codocum.trimmed().isEmpty() && t.datadocum.isValid() && t.codcliforn != 0) {
        const auto fatture = ctrldoppioneacq(t.datadocum, t.codocum, t.codcliforn);
        if (!fatture)
            IOErr();
        else if (*fatture > 1)
            FaMyAlert(QStringLiteral("Risultano più fatture con gli stessi estremi."));
        else if (*fatture == 0)
            FaMyAlert(QStringLiteral(" Non risulta una fattura con gli estremi del pagamento."));
    }
    // The lines out of the year totals in memory, with the settings' accounts.
    if (totali) {
        const std::optional<ContiImpostazioni> conti = contiImpostazioniOAvviso();
        if (!conti)
            return std::nullopt;
        for (const RigaPartita &r : a.partita.righe)
            Contipartita(*totali, postingDiRiga(*conti, t, r, Segno::Togli));
    }
    return a;
}

} // namespace tavrin
