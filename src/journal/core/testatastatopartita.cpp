/*
 * Keeps the header of an entry in step with its payment terms, entry code and party. The entry
 * code and its separate positions hold the same facts twice: gestcodpartita moves them either way,
 * and position 4 drives the RIBA box, which in turn decides what the payments page offers. Due
 * dates come from a terms row in the database, and a copy of what the terms gave lets a later
 * check tell computed dates from typed ones. Party details are copied from the registry by code,
 * or emptied when there is no code.
 */
#include "journal/core/statopartita.h"
#include "journal/core/statopartitainterna.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"

namespace tavrin {

using namespace statointerno;

// ---- due dates, entry code, bank advance ----

bool StatoPartita::faiscadautom()
{
    // Having nothing to compute counts as success: an entry that is not an invoice, has a
    // settlement date or lacks a positive numeric terms code returns true unchanged, which leaves
    // false for a failed reading.
    bool numerico = false;
    const int codice = testata.codclifexp.trimmed().toInt(&numerico);
    if (testata.codspesa != CODSPESA_FATTURA || testata.datasaldo.isValid() || scadpresenti != 0 || !numerico ||
        codice <= 0)
        return true;
    if (!odbzelnor)
        return false;
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT * FROM %1.condpag WHERE codice = ?").arg(odbzelnor->schema()), {codice});
    if (!r) {
        lasterror = QStringLiteral("Impossibile leggere le condizioni di pagamento.");
        return false;
    }
    if (r->righe() == 0)
        return true;
    const bool finemese = testoCampo(*r, 0, "finemese") == QLatin1String("SI");
    const int giorni[3] = {interoCampo(*r, 0, "giorni1"), interoCampo(*r, 0, "giorni2"), interoCampo(*r, 0, "giorni3")};
    // Only positive day counts make an instalment, whichever slot they sit in: 30, 0 and 90 give
    // two halves, on the first and third due dates.
    int quante = 0;
    for (int g : giorni)
        quante += g > 0 ? 1 : 0;
    const int valuta = testata.valuta > 0 ? testata.valuta : valutaAnno;
    const QDate base = testata.datadocum.isValid() ? testata.datadocum : testata.datareg;
    // Each instalment rounded to the currency; the last one takes what is left, so that the
    // due items add up to the amount.
    const double rata = quante > 0 ? Arrotonda(testata.importot / quante, valuta) : 0.0;
    double resto = testata.importot;
    int fatte = 0;
    const auto prossima = [&]() {
        // With 100.00 in euro over three dates, rata is 33.33; the first two calls return it and
        // leave 33.34 for the third. There must be exactly one call for each instalment counted in
        // quante.
        ++fatte;
        const double importo = fatte == quante ? Arrotonda(resto, valuta) : rata;
        resto -= importo;
        return importo;
    };
    // Terms with due dates replace every date an earlier choice left.
    if (quante > 0) {
        testata.datascadf1 = testata.datascadf2 = dataterzascad = QDate();
        testata.impscad1 = testata.impscad2 = impterzascad = 0;
    }
    if (giorni[0] > 0) {
        testata.datascadf1 = faiscadfutura(giorni[0], base, finemese);
        testata.impscad1 = prossima();
    }
    if (giorni[1] > 0) {
        testata.datascadf2 = faiscadfutura(giorni[1], base, finemese);
        testata.impscad2 = prossima();
    }
    if (giorni[2] > 0) {
        dataterzascad = faiscadfutura(giorni[2], base, finemese);
        impterzascad = prossima();
    }
    if (testoCampo(*r, 0, "conriba") == QLatin1String("R"))
        controlli.riba = true;
    // Taken after the fields above are filled, so that scadenzeDaRicalcolare finds them equal
    // until they are typed over.
    scadenzeDaTermini = ScadenzeDaTermini{testata.datascadf1, testata.datascadf2, dataterzascad,
                                          testata.impscad1,   testata.impscad2,   impterzascad};
    return true;
}

// Two empty dates ask for a new computation whatever the amounts; otherwise one changed date or
// instalment is enough to keep what was typed. Amounts are compared at the decimals of the year's
// currency, so that floating-point residue does not pass for a change.
bool StatoPartita::scadenzeDaRicalcolare() const
{
    const TestataPartita &t = testata;
    if (!t.datascadf1.isValid() && !t.datascadf2.isValid())
        return true;
    if (!scadenzeDaTermini)
        return false;
    const ScadenzeDaTermini &d = *scadenzeDaTermini;
    const auto stesso = [this](double a, double b) { return importiUguali(a, b, decimaliValuta(valutaAnno)); };
    return d.data1 == t.datascadf1 && d.data2 == t.datascadf2 && stesso(d.importo1, t.impscad1) &&
           stesso(d.importo2, t.impscad2);
}

void StatoPartita::gestcodpartita(int cosafare)
{
    if (cosafare == 1) {
        const QString c = CodicePartita(testata.codpartita).testo();
        codpartita1 = c.mid(0, 1);
        codpartita23 = c.mid(1, 2);
        codpartita4 = c.mid(3, 1);
        codpartita5 = c.mid(4, 1);
        codpartita6 = c.mid(5, 1);
        codpartita7 = c.mid(6, 1);
        codpartita8 = c.mid(7, 1);
        return;
    }
    testata.codpartita = codiceDaPosizioni();
}

// Each part is padded or cut to its width, so an empty position becomes a blank and the later ones
// keep their columns: with codpartita4 empty, codpartita5 is still the fifth character.
QString StatoPartita::codiceDaPosizioni() const
{
    const auto parte = [](const QString &s, int larghezza) { return s.leftJustified(larghezza, u' ', true); };
    const QString c = parte(codpartita1.isEmpty() ? QStringLiteral(" ") : codpartita1, 1) + parte(codpartita23, 2) +
                      parte(codpartita4, 1) + parte(codpartita5, 1) + parte(codpartita6, 1) + parte(codpartita7, 1) +
                      parte(codpartita8, 1);
    return CodicePartita(c).memorizzato();
}

// The RIBA box is set from codpartita4, so the position must be right before the call. The choice
// and advance boxes start hidden and stay so unless the entry is on the sales side, without
// settlement date and with tipo false.
void StatoPartita::abilitasbf()
{
    controlli.sceltaIncassoVisibile = false;
    controlli.sceltaIncasso = false;
    controlli.anticipoSbfVisibile = false;
    controlli.anticipoSbf = false;
    if (codpartita4.trimmed() == QLatin1String("R")) {
        controlli.riba = true;
    } else {
        controlli.riba = false;
        importoscad = 0.0;
    }
    if (testata.tipo || testata.datasaldo.isValid() || testata.settore != SETTORE_VENDITE)
        return;
    controlli.sceltaIncassoVisibile = true;
    controlli.anticipoSbfVisibile = true;
    if (controlli.riba) {
        controlli.sceltaIncasso = true;
        controlli.sceltaIncassoValore = QStringLiteral("Anticipazione SBF");
        controlli.anticipoSbf = true;
        controlli.registraPagamento = false;
        // The amount can come from a due item clicked earlier, through trasformainsbf; a negative
        // one shows as 0.
        controlli.importoPagamento = importoscad > 0 ? importoscad : 0.0;
        controlli.abbuono = false;
        controlli.abbuonoVisibile = false;
    } else {
        importoscad = 0.0;
        controlli.sceltaIncassoValore = QStringLiteral("Incasso");
        controlli.sceltaIncasso = false;
        controlli.registraPagamento = true;
        controlli.anticipoSbf = false;
        controlli.abbuono = true;
        controlli.abbuonoVisibile = true;
    }
}

// The position is written before abilitasbf runs because that call sets the box from it: with the
// old position still there, the click would be undone.
void StatoPartita::impostaRiba(bool spuntata)
{
    controlli.riba = spuntata;
    codpartita4 = spuntata ? QStringLiteral("R") : QString();
    gestcodpartita(2);
    abilitasbf();
}

void StatoPartita::trasformainsbf(std::optional<double> importoScadenza)
{
    if (testata.settore != SETTORE_VENDITE || testata.codspesa != CODSPESA_FATTURA || testata.saldato ||
        !controlli.riba)
        return;
    controlli.anticipoSbfPagina4 = true;
    if (importoScadenza)
        importoscad = *importoScadenza;
}

// ---- party, forced list ----

bool StatoPartita::denomclifo()
{
    if (testata.codcliforn > 0) {
        const LetturaAnagrafica l = leggiAnagrafica(testata.codcliforn, testata.acquisti() ? 2 : 1);
        if (!l.ok) {
            lasterror = QStringLiteral("Impossibile leggere l'anagrafica.");
            return false;
        }
        if (!l.parte) {
            FaMyAlert(QStringLiteral("Codice anagrafico inesistente."));
            testata.codcliforn = 0;
            return false;
        }
        copiaParte(*l.parte);
        // A party without a name leaves the caption as it was.
        if (!l.parte->denom.isEmpty())
            controlli.didascaliaParte =
                (testata.acquisti() ? QStringLiteral("Fornitore: ") : QStringLiteral("Cliente: ")) + l.parte->denom;
        return true;
    }
    // A code of 0 or less means no party, which is a valid state: the copied details are emptied
    // and the answer is true.
    testata.tipoclifo.clear();
    testata.denom.clear();
    testata.indirizzo.clear();
    testata.citta.clear();
    testata.cap.clear();
    testata.prov.clear();
    testata.nazione.clear();
    testata.codfisc.clear();
    testata.partiva.clear();
    controlli.didascaliaParte.clear();
    return true;
}

void StatoPartita::ctrlspesomsino()
{
    const QString valore = testata.forzaelcf.trimmed().toUpper();
    if (valore.isEmpty())
        return;
    if (valore != QLatin1String("SI") && valore != QLatin1String("NO")) {
        testata.forzaelcf.clear();
        return;
    }
    if (llspesomsino)
        return;
    const QString domanda = QStringLiteral("Confermi di volere, indipendentemente dalle normali condizioni, ") +
                            (valore == QLatin1String("NO") ? QStringLiteral(" forzare l'esclusione ")
                                                           : QStringLiteral(" forzare l'inserimento ")) +
                            QStringLiteral(" della fattura nell'elenco clienti/fornitori ");
    // Only the answer S keeps the choice, stored in capitals and without outer spaces; any other
    // answer empties it.
    if (FaMyAlert(domanda, 1) == QLatin1String("S"))
        testata.forzaelcf = valore;
    else
        testata.forzaelcf.clear();
}

} // namespace tavrin
