#include "journal/core/aperturapartita.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/transazione.h"
#include "journal/core/salvapartita.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"

namespace tavrin {

void azzeraPassaggioPagamento()
{
    ldpubdatamadre = QDate();
    lcpubnummadre.clear();
    lcpubnum2.clear();
    llpubvengodaelim = false;
    lnpubimpelim = 0;
}

bool riallineaDopoPagamentoEliminato(TestataPartita &t)
{
    if (!llpubvengodaelim || !t.documento() || t.tipo)
        return false;
    const bool stesso = qRound64(t.riscosso * 100) >= qRound64(lnpubimpelim * 100) && t.datadocum == ldpubdatamadre &&
                        t.codocum.trimmed() == lcpubnummadre && t.num2.startsWith(lcpubnum2);
    if (!stesso)
        return false;
    t.saldato = false;
    t.datasaldo = QDate();
    t.riscosso = Arrotonda(t.riscosso - lnpubimpelim, t.valuta > 0 ? t.valuta : 2);
    return true;
}

namespace {

// Stores the header's settlement fields alone, in a transaction of its own.
bool salvaSaldo(const TestataPartita &t)
{
    database_link &link = *odbzelnor;
    Transazione tx(link);
    return tx.aperta() &&
           link.eseguicomando(
               QStringLiteral("UPDATE %1.partcapo SET saldato = ?, datasaldo = ?, riscosso = ? WHERE numreg = ?").arg(link.schema()),
               {t.saldato, t.datasaldo, t.riscosso, t.numreg}) &&
           tx.commit();
}

} // namespace

std::optional<PartitaAperta> apriPartitaMemorizzata(int numreg, Risultato *totali)
{
    if (!odbzelnor)
        return std::nullopt;
    // 1. The entry.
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
    // 7. Due dates.
    a.scadpresenti = t.datascadf1.isValid() || t.datascadf2.isValid() ? 1 : 0;
    a.datascad1 = t.datascadf1;
    a.datascad2 = t.datascadf2;
    // 10. Relinking after a deleted payment; then the hand-over is consumed.
    if (riallineaDopoPagamentoEliminato(t)) {
        a.relinkata = true;
        a.relinkMemorizzato = salvaSaldo(t);
        FaMyAlert(a.relinkMemorizzato
                      ? QStringLiteral("Controlla le modifiche automatiche alla situazione dei pagamenti.")
                      : QStringLiteral("Controlla e REGISTRA le modifiche automatiche alla situazione dei pagamenti."));
    }
    azzeraPassaggioPagamento();
    // 11. What an open document still owes.
    if (t.documento() && !t.tipo && !t.saldato)
        a.daCorrispondere = t.residuo();
    // 15. Whether the payments page may pay it.
    a.dasaldare = t.documento() && !t.tipo && !t.datasaldo.isValid() && !t.saldato;
    // 18. A purchase payment entry and its invoice.
    if (t.tipo && t.acquisti() && !t.codocum.trimmed().isEmpty() && t.datadocum.isValid() && t.codcliforn != 0) {
        const auto fatture = ctrldoppioneacq(t.datadocum, t.codocum, t.codcliforn);
        if (!fatture)
            IOErr();
        else if (*fatture > 1)
            FaMyAlert(QStringLiteral("Risultano più fatture con gli stessi estremi."));
        else if (*fatture == 0)
            FaMyAlert(QStringLiteral(" Non risulta una fattura con gli estremi del pagamento."));
    }
    // 19. The lines out of the year totals in memory.
    if (totali)
        for (const RigaPartita &r : a.partita.righe)
            Contipartita(*totali, postingDiRiga(t, r, QStringLiteral("-")));
    return a;
}

} // namespace tavrin
