/*
 * Carries out the events of the page on the `StatoPartita` passed in, changing its header fields
 * and control flags in place. `attivaScadenze` refreshes the flags and copies them into the answer
 * for the page; `nuovaScadenzaPartita` later reads the RIBA flag to choose the item's code.
 * Leaving a due date recomputes an instalment from `restoDaScadenzare`. The only database access
 * is the query of the entry's items.
 */
#include "journal/core/scadenzeenote.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "journal/core/salvapartita.h"
#include "journal/core/statopartita.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"

namespace tavrin {

namespace {

constexpr int VALUTA_CAMBIO = 3, VALUTA_ID = 4;  // columns of arrayvaluta, counting from 1

// An entry without a currency of its own is rounded in the currency of its year.
int valutaPartita(const StatoPartita &s) { return s.testata.valuta > 0 ? s.testata.valuta : s.valutaAnno; }

void avvisaImportoCalcolato() { FaMyAlert(QStringLiteral("Controlla l'importo calcolato automaticamente.")); }

} // namespace

ControlliScadenze attivaScadenze(StatoPartita &s)
{
    const TestataPartita &t = s.testata;
    const bool fattura = t.codspesa == CODSPESA_FATTURA;
    const bool vendite = t.settore == SETTORE_VENDITE;
    ControlliScadenze c;
    c.condizioni = fattura && !t.tipo;
    if (!t.tipo) {
        c.rifOrigine = false;
        s.controlli.anticipoSbfPagina4 = false;
        // Both due dates must be filled and the balance date empty. For a payment entry this
        // branch is skipped and the flags copied below keep their earlier values.
        s.controlli.generaScadenzeVisibile = !t.datasaldo.isValid() && t.datascadf1.isValid() && t.datascadf2.isValid();
        s.controlli.anticipoSbfPagina4Visibile = vendite && fattura;
    } else {
        c.rifOrigine = true;
    }
    c.generaScadenze = s.controlli.generaScadenzeVisibile;
    c.trasforma = s.controlli.anticipoSbfPagina4Visibile;
    c.anticipoSbf = s.controlli.anticipoSbfPagina4;
    c.didascaliaAttestato = QStringLiteral("Attestato versamento Ritenuta IRPEF di Euro:");
    if (fattura && t.ritirpef > 0) {
        c.attestato = true;
        c.ritenuta = testoValuta(t.ritirpef, 2, true);
        if (vendite) {
            c.versamento = QStringLiteral("Pervenuto");
            // Set only for a sales invoice with withholding; otherwise the flag keeps its value.
            s.controlli.riba = s.codpartita4.trimmed() == QLatin1String("R");
        } else {
            c.didascaliaAttestato = QStringLiteral("Inviato Attestato Versamento ritenuta IRPEF");
            c.versamento = QStringLiteral("Effettuato versamento a Erario");
        }
    }
    c.ivaSospesa = t.tipo && vendite;
    return c;
}

double restoDaScadenzare(const StatoPartita &s)
{
    const TestataPartita &t = s.testata;
    // A total of 1220 with 200 withheld, 100 collected and no `ritprevi` leaves 920.
    return Arrotonda(t.importot - t.ritirpef - t.riscosso - t.ritprevi, valutaPartita(s));
}

void lasciaPrimaScadenza(StatoPartita &s)
{
    CntlAnnoData(s.testata.datascadf1, -1);
    // With a second date present the first instalment stays as typed, and no message appears.
    if (s.testata.datascadf2.isValid())
        return;
    s.testata.impscad1 = restoDaScadenzare(s);
    avvisaImportoCalcolato();
}

void lasciaSecondaScadenza(StatoPartita &s)
{
    CntlAnnoData(s.testata.datascadf2, -1);
    // With 920 to schedule and a first instalment of 500, the second becomes 420. The difference
    // is rounded again because subtracting doubles can leave a residue.
    s.testata.impscad2 = Arrotonda(restoDaScadenzare(s) - s.testata.impscad1, valutaPartita(s));
    avvisaImportoCalcolato();
}

void lasciaRiferimentoOrigine(StatoPartita &s) { CntlAnnoData(s.testata.datascadf1, -1); }

bool lasciaCondizioni(StatoPartita &s)
{
    if (s.faiscadautom())
        return true;
    FaMyAlert(s.lasterror);
    return false;
}

void cliccaAttestato(StatoPartita &s, bool spuntato, const QDate &oggi)
{
    s.testata.attvers = spuntato;
    // Mark and date change together, so an unticked attestation keeps no old date.
    s.testata.datattvers = spuntato ? oggi : QDate();
}

bool cliccaIvaSospesa(StatoPartita &s, bool spuntato)
{
    if (spuntato) {
        s.testata.tipofatven = 9;
        return true;
    }
    if (FaMyAlert(QStringLiteral("Confermi di togliere l'indicazione che si tratta di giroconto attivazione IVA sospesa?"), 1) !=
        QLatin1String("S")) {
        // The click has already cleared the box, so the answer true tells the caller to tick it
        // again.
        s.testata.tipofatven = 9;
        return true;
    }
    s.testata.tipofatven = 0;
    return false;
}

bool scegliValutaDocumento(StatoPartita &s, int riga)
{
    // Rows count from 1; one out of range leaves the state untouched.
    if (riga < 1 || riga > arrayvaluta.size())
        return false;
    const QVariantList &valuta = arrayvaluta.at(riga - 1);
    // `value` gives an empty variant for a missing column, so a short row yields id 0.
    s.testata.valutaorig = valuta.value(VALUTA_ID - 1).toInt();
    // The first two rows still set `valutaorig` above, but leave `cambio` as it was.
    if (riga < 3)
        return false;
    s.testata.cambio = valuta.value(VALUTA_CAMBIO - 1).toDouble();
    return true;
}

NuovaScadenza nuovaScadenzaPartita(const StatoPartita &s)
{
    const TestataPartita &t = s.testata;
    NuovaScadenza n;
    n.numpartita = t.numreg;
    n.codelab = codiceElaborazioneScadenza(t.settore, s.controlli.riba);
    // Number "45 " gives "F. 45: " and then the description, cut to 28 characters so that only
    // that part is shortened.
    n.descrizione = QStringLiteral("F. ") + t.codocum.trimmed() + QStringLiteral(": ") + t.causale.left(28);
    return n;
}

std::unique_ptr<Risultato> scadenzeDellaPartita(int numreg)
{
    // Null means no link or a failed query; `numreg` 0 instead gives an empty result, because the
    // two conditions cannot both hold.
    if (!odbzelnor)
        return nullptr;
    // An entry not stored yet has no items: the items of the schedule's own cards, which carry
    // no entry, are not its.
    return odbzelnor->eseguiquery({QStringLiteral("scadenze")},
                                  {QStringLiteral("numpartita"), QStringLiteral("datascad"), QStringLiteral("importo"),
                                   QStringLiteral("descrscad")},
                                  QStringLiteral("numpartita = ? AND numpartita > 0"),
                                  QStringList{QStringLiteral("datascad")}, {numreg});
}

} // namespace tavrin
