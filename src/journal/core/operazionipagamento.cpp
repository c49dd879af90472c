/*
 * Answers the payments page's questions from the entry header, the lines and the amounts passed
 * in, and keeps nothing between calls. The test for a document that can be settled gates the
 * payment proposal, while the refusal reason is worked out separately, from the fiscal year and
 * the header's flags. Related entries come from a query through the global connection odbzelnor.
 * Missing data or a failed conversion comes back as an empty optional, which callers must tell
 * apart from a zero amount or an empty list.
 */
#include "journal/core/operazionipagamento.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"

#include <cmath>

namespace tavrin {

bool documentodasaldare(const TestataPartita &t) { return t.documento() && !t.tipo; }

MotivoNonPagabile motivononpagabile(const TestataPartita &t, int annoEsercizio)
{
    // An invalid date has year 0 in Qt, so an entry without a registration date stops here for any
    // real fiscal year.
    if (t.datareg.year() != annoEsercizio)
        return MotivoNonPagabile::FuoriEsercizio;
    if (t.movimento())
        return MotivoNonPagabile::Movimento;
    if (t.tipo)
        return MotivoNonPagabile::ScritturaPagamento;
    // Tested before the closed flag, so a document with both a settlement date and the flag
    // reports DataSaldo.
    if (t.datasaldo.isValid())
        return MotivoNonPagabile::DataSaldo;
    if (t.saldato)
        return MotivoNonPagabile::Chiusa;
    return MotivoNonPagabile::Nessuno;
}

std::optional<PropostaPagamento> proponipagamento(const TestataPartita &t, const ContiPagamentoNormali &conti, bool riba,
                                                  int valutaAnno)
{
    if (!documentodasaldare(t) || t.saldato)
        return std::nullopt;
    PropostaPagamento p;
    p.dovuto = Arrotonda(t.residuo(), t.valuta > 0 ? t.valuta : valutaOEuro(valutaAnno));
    // A purchase credit note and a sales invoice bring money in.
    p.incasso = t.acquisti() ? t.codspesa == CODSPESA_NOTA : t.codspesa != CODSPESA_NOTA;
    p.conto = p.incasso ? conti.incasso : conti.pagamento;
    if (!p.conto.isEmpty())
        p.nota = p.incasso ? QStringLiteral("Normale conto d'incasso") : QStringLiteral("Normale conto di pagamento");
    // With instalments of 60 and 40 on 100 due, the proposed amount is 60 while dovuto stays 100;
    // for RIBA it is 100.
    const bool rate = !riba && t.impscad1 > 0 && t.impscad2 > 0;
    p.importo = rate ? t.impscad1 : p.dovuto;
    p.notaCredito = t.codspesa == CODSPESA_FATTURA && zeroEsatto(t.riscosso);
    return p;
}

QString rifiutoabbuono(int qualecont, const QString &contoPareggioAbbuoni)
{
    // An account made only of blanks counts as not set.
    if (saldiCassa(qualecont) && contoPareggioAbbuoni.trimmed().isEmpty())
        return QStringLiteral("Non impostato il conto a pareggio abbuoni su impostazioni generali");
    return QString();
}

std::optional<QList<OperazioneCollegata>> cercaoperazioni(const TestataPartita &t)
{
    if (!odbzelnor)
        return std::nullopt;
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT datareg, importot, numreg, causale, datascadf1, valuta FROM %1.partcapo "
                       "WHERE numreg <> ? AND datadocum = ? AND codcliforn = ? AND trim(codocum) = ? "
                       "ORDER BY datareg, numreg")
            .arg(odbzelnor->schema()),
        {t.numreg, t.datadocum, t.codcliforn, t.codocum.trimmed()});
    if (!r)
        return std::nullopt;
    // No matching entry gives an empty list, distinct from the failed query above.
    QList<OperazioneCollegata> elenco;
    for (int i = 0; i < r->righe(); ++i) {
        OperazioneCollegata o;
        o.datareg = r->data(i, 0);
        o.importot = r->numero(i, 1);
        o.numreg = int(r->intero(i, 2));
        o.causale = r->testo(i, 3);
        o.datascadf1 = r->data(i, 4);
        o.valuta = int(r->intero(i, 5));
        elenco << o;
    }
    return elenco;
}

std::optional<AbbuonoCalcolato> calcolaabbuono(double pagato, double dovuto, const QDate &data, int valutaAnno)
{
    const bool inEuro = valutaAnno == VALUTA_LIRA && data.isValid() && data.year() > 2001;
    if (inEuro) {
        const std::optional<double> inEuroDovuto =
            convertiOSegnala(dovuto, VALUTA_LIRA, VALUTA_EURO, QStringLiteral("abbuono non calcolato."));
        if (!inEuroDovuto)
            return std::nullopt;
        // Only the due amount is converted: pagato must already be in euro here, or the difference
        // would mix currencies.
        dovuto = *inEuroDovuto;
    }
    const int valuta = inEuro ? VALUTA_EURO : valutaOEuro(valutaAnno);
    AbbuonoCalcolato a;
    a.importo = Arrotonda(std::abs(dovuto - pagato), valuta);
    // Paid 100 against 99.50 due gives 0.50 with sign 2; equal amounts give 0 with sign 1.
    // Rounding first keeps a floating-point residue from choosing sign 2.
    a.segno = Arrotonda(pagato - dovuto, valuta) > 0 ? 2 : 1;
    return a;
}

double sbilanciopatrimoniale(const QList<RigaPartita> &righe)
{
    // Both running totals are summed before rounding, so fractions left in one can cancel against
    // the other.
    double patrimoniale = 0, economico = 0;
    for (const RigaPartita &r : righe)
        ControllaSbilancio(r.dareavere, r.importo, r.idConto(), patrimoniale, economico);
    return Arrotonda(patrimoniale + economico, VALUTA_EURO);
}

} // namespace tavrin
