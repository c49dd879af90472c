/*
 * Carries the balance sheet balances of one year into opening entries of the next, dated 1
 * January. riportosaldipatrim checks the years and accounts, then works in one transaction: totals
 * rebuilt, openings written through passasaldipatrim, totals rebuilt again. scritturaApertura
 * builds an entry in memory, from the stored totals if the previous year is not closed or from its
 * third closing entry if it is. eliminasaldiriportati takes the openings away again. An empty
 * optional stands for a failed read, conversion or deletion, and is kept apart from an empty
 * result.
 */
#include "journal/core/aperturaesercizio.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "journal/core/chiusuraesercizio.h"
#include "ledger/core/esercizio.h"
#include "ledger/core/ricostruzionetotali.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <cmath>

namespace tavrin {

namespace {

// An amount of the previous year in the new year's currency: converted to the euro when the new
// year is in euro and the previous one was not.
// Nothing, with the error recorded, when the previous currency has no rate.
std::optional<double> nellaValuta(double importo, int da, int valuta)
{
    // The amount is only rounded when the new year is not in euro, the previous one already was,
    // or the previous currency is not set (0 or less).
    if (valuta != VALUTA_EURO || da == VALUTA_EURO || da <= 0)
        return Arrotonda(importo, valuta);
    return convertiOSegnala(importo, da, VALUTA_EURO, QStringLiteral("saldi non riportati."));
}

// Why the opening of the year cannot be run ("" when it can); nothing when a read failed.
std::optional<QString> rifiutoApertura(database_link &link, int anno, const ContiImpostazioni &conti,
                                       LetturaEsercizio *precedente = nullptr)
{
    const LetturaEsercizio nuovo = leggiRigaEsercizio(link, anno);
    const LetturaEsercizio prima = leggiRigaEsercizio(link, anno - 1);
    if (!nuovo.ok || !prima.ok)
        return std::nullopt;
    if (!nuovo.esercizio || nuovo.esercizio->chiuso)
        return QStringLiteral("Operazione non ammessa.");
    if (!prima.esercizio || !prima.esercizio->normale())
        return msg(QStringLiteral("msg_natesercerrata"));
    if (precedente)
        *precedente = prima;
    return contoNonIndicato(conti, {QStringLiteral("bilapert"), QStringLiteral("bilchius"), QStringLiteral("utile"),
                                    QStringLiteral("perdita")});
}

// Shows a refusal; true when there was none.
bool ammessa(const std::optional<QString> &rifiuto)
{
    if (!rifiuto) {
        IOErr();
        return false;
    }
    if (!rifiuto->isEmpty()) {
        FaMyAlert(*rifiuto);
        return false;
    }
    return true;
}

} // namespace

// Deletes the year's opening entries, found by diapertura and the date of 1 January, and returns
// how many. 0 is a success; callers test for an empty optional, not for the count.
std::optional<int> eliminaAperture(Transazione &t, int anno)
{
    const auto r = t.link().eseguiquery2(
        QStringLiteral("SELECT numreg FROM %1.partcapo WHERE diapertura > 0 AND datareg = ? ORDER BY numreg")
            .arg(t.link().schema()),
        {QDate(anno, 1, 1)});
    if (!r)
        return std::nullopt;
    for (int i = 0; i < r->righe(); ++i)
        if (!eliminaPartita(t, int(r->intero(i, 0))))
            return std::nullopt;
    return r->righe();
}

// Builds the opening entry without writing it; an entry without lines means nothing to carry. dare
// and avere add up the two sides, and their difference goes to conti.bilapert to make the entry
// balance. percosa 2 selects the cash basis, any other value the competenza one.
std::optional<Partita> scritturaApertura(Transazione &t, int anno, int percosa, int valuta, bool precedenteChiuso,
                                         int valutaPrecedente, bool primaChiamata, const ContiImpostazioni &conti)
{
    database_link &link = t.link();
    const bool cassa = percosa == 2;
    const QDate data(anno, 1, 1);
    Partita p;
    TestataPartita &h = p.testata;
    h.datareg = data;
    h.datasaldo = data;
    h.diapertura = 1;
    h.settore = SETTORE_ACQUISTI;
    h.codspesa = CODSPESA_MOVIMENTO;
    h.saldato = true;
    h.valuta = valuta;
    h.causale = cassa ? QStringLiteral("Cassa: Apertura esercizio.") : QStringLiteral("Competenza: Apertura esercizio.");
    h.codpartita = cassa ? MARCA_APERTURA_CASSA : MARCA_APERTURA_COMPETENZA;

    double dare = 0, avere = 0;
    const QStringList esclusi{conti.clisosp, conti.fornsosp, conti.parabbacq};
    if (!precedenteChiuso) {
        // From the previous year's stored totals on the basis.
        const QString colonna = cassa ? QStringLiteral("totcassa") : QStringLiteral("totcompe");
        // Totals that round to 0 cents are left out: 0.004 gives round(0.4), which is 0, while
        // 0.01 gives 1.
        const auto r = link.eseguiquery2(
            QStringLiteral("SELECT c.vocepianoc, c.%2 FROM %1.conteser c JOIN %1.pconti p ON p.id = c.vocepianoc "
                           "WHERE c.id_anno = ? AND p.sotto > 0 AND p.classe IN ('A', 'P', 'T') "
                           "AND round(c.%2 * 100) <> 0 ORDER BY c.vocepianoc")
                .arg(link.schema(), colonna),
            {anno - 1});
        if (!r)
            return std::nullopt;
        for (int i = 0; i < r->righe(); ++i) {
            const QString conto = r->testo(i, 0).trimmed();
            if (conto == conti.bilchius || esclusi.contains(conto))
                continue;
            const std::optional<double> convertito = nellaValuta(r->numero(i, 1), valutaPrecedente, valuta);
            if (!convertito)
                return std::nullopt;
            const double totale = *convertito;
            // A positive total opens on the debit side, a negative one on the credit side. With
            // totals of 100 and -70, dare is 100 and avere 70, so bilapert gets 30 in credit
            // below.
            p.righe << rigaFineAnno(conto, totale >= 0, totale, data, valuta);
            (totale >= 0 ? dare : avere) += std::abs(totale);
        }
        if (p.righe.isEmpty())
            return p;  // nothing to carry: no opening balance line alone
        const double differenza = Arrotonda(dare - avere, valuta);
        const bool latoUltimo = p.righe.last().dare();
        // When the two sides already match, the bilapert line is still added, on the side of the
        // line before it.
        p.righe << rigaFineAnno(conti.bilapert, zeroEsatto(differenza) ? latoUltimo : differenza < 0, differenza, data, valuta);
        return p;
    }

    // From closing entry 3 of the previous year.
    const auto righeChiusura = [&](const QString &marca) {
        return link.eseguiquery2(
            QStringLiteral("SELECT m.contoalfa, m.dareavere, m.importo, c.valuta FROM %1.partmovi m "
                           "JOIN %1.partcapo c ON c.numreg = m.numreg_id WHERE c.codpartita = ? AND c.datareg = ? "
                           "ORDER BY m.id_movi")
                .arg(link.schema()),
            {marca, QDate(anno - 1, 12, 31)});
    };
    auto r = righeChiusura(marcaChiusura(cassa, 3));
    if (!r)
        return std::nullopt;
    // Only the first call on the cash basis falls back to the mark CHIUSES3, and only when the
    // usual mark finds no lines.
    if (cassa && primaChiamata && r->righe() == 0) {
        r = righeChiusura(QStringLiteral("CHIUSES3"));
        if (!r)
            return std::nullopt;
    }
    for (int i = 0; i < r->righe(); ++i) {
        const QString conto = r->testo(i, 0).trimmed();
        if (esclusi.contains(conto))
            continue;
        const std::optional<double> convertito = nellaValuta(r->numero(i, 2), int(r->intero(i, 3)), valuta);
        if (!convertito)
            return std::nullopt;
        const double importo = *convertito;
        // The closing's side reversed.
        const bool apreDare = r->testo(i, 1).trimmed() != QLatin1String("D");
        // The closing balance account becomes the year's result: closed in debit it opens in
        // credit, as utile; closed in credit it opens in debit, as perdita.
        const QString aperto = conto == conti.bilchius ? (apreDare ? conti.perdita : conti.utile) : conto;
        p.righe << rigaFineAnno(aperto, apreDare, importo, data, valuta);
        (apreDare ? dare : avere) += importo;
    }
    // Accounts left out and rounded conversions can leave a gap: 100.00 against 99.99 puts 0.01 in
    // credit on bilapert. Here a zero difference adds no line.
    const double differenza = Arrotonda(dare - avere, valuta);
    if (!p.righe.isEmpty() && !zeroEsatto(differenza))
        p.righe << rigaFineAnno(conti.bilapert, differenza < 0, differenza, data, valuta);
    return p;
}

// Writes one opening entry inside the caller's transaction. lnstep is 0 for a single call, 1 for
// the first of a pair and 2 for the second.
bool passasaldipatrim(Transazione &t, const ContiImpostazioni &conti, int lnvalutaneweser, int lnnewanno, int percosa,
                      int lnstep)
{
    LetturaEsercizio precedente;
    if (!ammessa(rifiutoApertura(t.link(), lnnewanno, conti, &precedente)))
        return false;
    // The second call must not delete, or it would remove the opening that the first has just
    // written.
    if (lnstep < 2 && !eliminaAperture(t, lnnewanno)) {
        IOErr();
        return false;
    }
    std::optional<Partita> p = scritturaApertura(t, lnnewanno, percosa, lnvalutaneweser, precedente.esercizio->chiuso,
                                                 precedente.esercizio->valutaeser, lnstep < 2, conti);
    if (!p || (!p->righe.isEmpty() && !scriviScritturaNuova(t, *p))) {
        IOErr();
        return false;
    }
    return true;
}

bool riportosaldipatrim()
{
    if (!odbzelnor || !odatigen)
        return false;
    const int anno = odatigen->esercur;
    const auto corrente = esercizioCorrente();
    if (!corrente || !corrente->normale()) {
        FaMyAlert(msg(QStringLiteral("msg_natesercerrata")));
        return false;
    }
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    if (!ammessa(rifiutoApertura(*odbzelnor, anno, *conti)))
        return false;
    const int valuta = corrente->valutaeser;
    return inUnaTransazione(QStringLiteral("Riporto stato patrimoniale esercizio precedente."), [&](Transazione &t) {
        // Comes first because the opening after a year not yet closed is read from that year's
        // stored totals.
        if (!ricostruisciTotaliPropri(t, true))
            return false;
        // basePropria 2 writes two entries, cash and then competenza; otherwise only competenza is
        // written. The steps 1 and 2 fix the order, since only the first deletes.
        const bool scritte = basePropria() == 2 ? passasaldipatrim(t, *conti, valuta, anno, 2, 1) &&
                                                      passasaldipatrim(t, *conti, valuta, anno, 1, 2)
                                                : passasaldipatrim(t, *conti, valuta, anno, 1, 0);
        return scritte && ricostruisciTotaliPropri(t);
    });
}

bool eliminasaldiriportati()
{
    if (!odbzelnor || !odatigen)
        return false;
    const int anno = odatigen->esercur;
    return inUnaTransazione(QStringLiteral("Eliminazione scritture di apertura."), [anno](Transazione &t) {
        // Finding no openings is a success, and the totals are rebuilt all the same.
        if (!eliminaAperture(t, anno)) {
            IOErr();
            return false;
        }
        return ricostruisciTotaliPropri(t);
    });
}

} // namespace tavrin
