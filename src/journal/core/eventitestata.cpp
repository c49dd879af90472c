/*
 * Applies the header events of the entry form to `StatoPartita`, changing the entry's data in
 * `testata` and the captions and switches in `controlli` together. The kind switch resets the
 * header flags and goes through the sector switch when it has to force the sector. The handlers
 * for a field being left compare it with the saved copy in the state and, for a stored sales
 * document, put that copy back unless the user answers "S".
 */
#include "journal/core/eventitestata.h"
#include "frame/core/messaggi.h"
#include "journal/core/statopartita.h"
#include "library/core/datepartite.h"

namespace tavrin {

bool documentoVenditaMemorizzato(const StatoPartita &s)
{
    return s.inaggiornamento > 0 && s.testata.settore == SETTORE_VENDITE && s.testata.documento();
}

void cambiaSettore(StatoPartita &s, int settore)
{
    s.testata.settore = settore;
    const bool vendite = settore == SETTORE_VENDITE;
    s.controlli.comandoPagamenti = vendite ? QStringLiteral("Incassi") : QStringLiteral("Pagamenti");
    s.controlli.titoloPagina3 = vendite ? QStringLiteral("FATTURE: Registrazione degli incassi")
                                        : QStringLiteral("FATTURE: Registrazione dei pagamenti");
}

void cambiaTipoDocumento(StatoPartita &s, int codspesa)
{
    // These flags belong to the previous kind and are cleared for every new one; the branch for
    // plain movements then sets `saldato` again.
    TestataPartita &t = s.testata;
    t.tipo = false;
    t.saldato = false;
    t.conritirpe = false;
    t.attvers = false;
    t.direttific = false;
    t.diapertura = 0;
    ControlliPartita &c = s.controlli;
    if (codspesa == CODSPESA_MOVIMENTO) {
        c.protocollo = false;
        c.datasaldo = false;
        c.saldoContestuale = false;
        c.scritturaPagamento = false;
        c.bloccoPagamenti = false;
        c.bloccoPagamentiVisibile = false;
        c.rettifica = true;
        // A movement counts as settled from the start, so its settlement date is its registration
        // date and it carries no protocol number.
        t.datasaldo = t.datareg;
        t.codspesa = CODSPESA_MOVIMENTO;
        // The sector is forced through `cambiaSettore` so that the payments command and the page
        // title change with it.
        cambiaSettore(s, SETTORE_ACQUISTI);
        t.saldato = true;
        t.pagcontest = true;
        t.protocollo = 0;
        return;
    }
    t.codspesa = codspesa;
    c.protocollo = true;
    c.datasaldo = true;
    c.saldoContestuale = true;
    c.scritturaPagamento = true;
    c.rettifica = false;
    t.datasaldo = QDate();
    t.pagcontest = false;
    // Only purchases are proposed a protocol number. The sector itself is kept, so an invoice
    // chosen after a movement starts as a purchase.
    if (t.settore == SETTORE_ACQUISTI) {
        t.protocollo = s.lnctprotocollo;
        c.bloccoPagamenti = true;
        c.bloccoPagamentiVisibile = true;
    }
}

void lasciaDataRegistrazione(StatoPartita &s)
{
    // The question comes last in the condition, so it is asked only when a stored sales document
    // really has a different date. The year check below then sees the date that remains after the
    // answer.
    if (documentoVenditaMemorizzato(s) && s.testata.datareg != s.savedreg &&
        FaMyAlert(QStringLiteral("E' stata modificata la data registrazione. Confermi?"), 1) != QLatin1String("S"))
        s.testata.datareg = s.savedreg;
    if (s.testata.datareg.isValid())
        CntlAnnoData(s.testata.datareg, 1);
    // Keeps the settlement date of a movement equal to its registration date, as the kind switch
    // set it.
    if (s.testata.movimento())
        s.testata.datasaldo = s.testata.datareg;
}

void lasciaDataDocumento(StatoPartita &s)
{
    if (documentoVenditaMemorizzato(s) && s.testata.datadocum != s.savedfatt &&
        FaMyAlert(QStringLiteral("E' stata modificata la data fattura. Confermi?"), 1) != QLatin1String("S"))
        s.testata.datadocum = s.savedfatt;
    if (s.testata.datadocum.isValid())
        CntlAnnoData(s.testata.datadocum, 0);
}

void lasciaNumeroDocumento(StatoPartita &s)
{
    if (!documentoVenditaMemorizzato(s))
        return;
    // The number is compared without surrounding blanks, so added spaces alone raise no question.
    // Number and letter form one identity: a change in either asks, and a refusal restores both.
    if (s.testata.codocum.trimmed() == s.savenumfatt && s.testata.num2 == s.savenum2)
        return;
    if (FaMyAlert(QStringLiteral("E' stato modificato il numero fattura. Confermi?"), 1) != QLatin1String("S")) {
        s.testata.codocum = s.savenumfatt;
        s.testata.num2 = s.savenum2;
    }
}

void cliccaSaldoContestuale(StatoPartita &s, bool spuntato)
{
    s.testata.pagcontest = spuntato;
    // While the entry is to be settled and has no settlement date, the click settles it at the
    // registration date. This overrides `spuntato`, so even unticking the box leaves it ticked.
    if (s.dasaldare && !s.testata.datasaldo.isValid()) {
        s.testata.datasaldo = s.testata.datareg;
        s.testata.saldato = true;
        s.testata.pagcontest = true;
    }
}

bool cliccaBloccoPagamenti(StatoPartita &s, bool spuntato)
{
    const QString domanda = spuntato ? QStringLiteral("Sei sicuro di voler bloccare i pagamenti?")
                                     : QStringLiteral("Sei sicuro di voler sbloccare i pagamenti?");
    // Any answer but "S" leaves the state untouched, and the caller must then put the box back.
    if (FaMyAlert(domanda, 1) != QLatin1String("S"))
        return false;
    s.codpartita1 = spuntato ? QStringLiteral("9") : QStringLiteral(" ");
    return true;
}

} // namespace tavrin
