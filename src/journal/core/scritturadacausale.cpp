/*
 * Turns a transaction type and the values typed beside it into the parameters that open the
 * journal entry form, and builds the query and title of the printed list of types. The caller
 * first loads the type with its lines; parametriScritturaCausale then runs its checks in sequence,
 * leaves with an empty result at the first failure and otherwise hands over to
 * parametriPartitaCausale, which checks nothing. Both rely on documentoDaCausale, so the first
 * letter of the code decides whether currency, rate and party are filled in. The global state read
 * here is the company options, the currency array and the database link.
 */
#include "journal/core/scritturadacausale.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <cmath>

namespace tavrin {

namespace {

constexpr int COLONNA_NOME = 1, COLONNA_ID = 4;  // columns of arrayvaluta, counting from 1

QString codiceOperazione(const Causale &c) { return c.testata.settore.trimmed().toUpper(); }

} // namespace

std::optional<Causale> caricaCausale(const TipoCausale &tipo)
{
    const auto righe = leggiRigheCausale(tipo.numcau);
    // A failed read gives no type at all, whereas a type that merely has no lines is returned with
    // an empty list.
    if (!righe)
        return std::nullopt;
    Causale c;
    c.testata.numcau = tipo.numcau;
    c.testata.generica = tipo.generica;
    c.testata.causale = tipo.causale;
    c.testata.codclifo = tipo.codclifo;
    c.testata.settore = tipo.settore;
    c.testata.tipomov = tipo.tipomov;
    for (const RigaTipoCausale &r : *righe)
        c.righe << CausaleRiga{r.subconto, r.descr, r.codice, r.dareavere, r.formula, r.cnatura, r.mostracont};
    return c;
}

bool dataDocumentoDaRegistrazione()
{
    const QString opzioni = odatigen ? odatigen->impostazione(QStringLiteral("optswstr")).toString() : QString();
    // The size test keeps at(2) within the string: "NNT" answers true, "NT" false. Without
    // odatigen the string is empty and the answer is false; the comparison is case-sensitive.
    return opzioni.size() >= 3 && opzioni.at(2) == u'T';
}

bool copiaDataDocumento(const QString &settore)
{
    return dataDocumentoDaRegistrazione() && !settore.trimmed().toUpper().startsWith(QLatin1Char('P'));
}

ValutaDocumento valutaDocumento(int id)
{
    ValutaDocumento v;
    const int riga = CercaElementoArray(arrayvaluta, COLONNA_ID, id);
    if (riga == 0)
        return v;
    // The row found counts from 1, 0 meaning not found, and so does the column; both lose 1 here
    // because the lists count from 0.
    v.nome = arrayvaluta.at(riga - 1).value(COLONNA_NOME - 1).toString().trimmed();
    // A currency present in the array but without a rate keeps its name and gets rate 0, which
    // cambioValido would refuse if confirmed unchanged.
    v.cambio = cambioValuta(id).value_or(0.0);
    return v;
}

std::optional<double> cambioInverso(double controeuro)
{
    // Tested before dividing, so zero, negative and non-finite rates give nothing; a rate of 4
    // gives 0.25.
    if (!cambioValido(controeuro))
        return std::nullopt;
    return 1.0 / controeuro;
}

// The sign test alone would let infinity through, hence isfinite.
bool cambioValido(double cambio) { return std::isfinite(cambio) && cambio > 0; }

std::optional<ParametriApertura> parametriScritturaCausale(const DatiScritturaCausale &d, const ChiediCambio &chiedi)
{
    // A type loaded, and the one on the current row: the entry is built from the lines shown.
    if (!d.caricata || d.caricata->testata.numcau <= 0 || d.caricata->testata.numcau != d.numcauCorrente) {
        FaMyAlert(QStringLiteral("Non risulta selezionata una causale."));
        return std::nullopt;
    }
    // An amount, and a document dated no later than its registration.
    if (stessoImporto(d.importo, 0, valutaOEuro(d.valuta))) {
        FaMyAlert(msg(QStringLiteral("msg_senzaimporto")));
        return std::nullopt;
    }
    // Compared only when both dates are present: a missing one passes, and so do equal dates. A
    // document of 10 March registered on 9 March is refused.
    if (d.datadoc.isValid() && d.datareg.isValid() && d.datadoc > d.datareg) {
        FaMyAlert(QStringLiteral("La data registrazione precede la data documento."));
        return std::nullopt;
    }
    // The type's operation code.
    const Causale &c = *d.caricata;
    const QString codice = codiceOperazione(c);
    if (codice.isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_causalesenzacodice")));
        return std::nullopt;
    }
    // Position 0 exists because an empty code has already returned.
    const QChar primo = codice.at(0);
    if (primo == u'P') {
        // Any answer other than "S" stops the entry. As this branch comes first, a code such as
        // "PV" gets the question and never reaches the refusal of codes ending in "V".
        if (FaMyAlert(QStringLiteral("La causale presuppone che non sia registrata la fattura di riferimento. Prosegui?"),
                      1) != QLatin1String("S"))
            return std::nullopt;
    } else if (codice.endsWith(QLatin1Char('V'))) {
        FaMyAlert(QStringLiteral("Le parcelle possono essere registrate solo dall'anagrafica"));
        return std::nullopt;
    }
    // A document: its number (not for a payment entry) and the rate of a third currency.
    if (documentoDaCausale(codice)) {
        if (primo != u'P' && d.numdoc.trimmed().isEmpty()) {
            FaMyAlert(msg(QStringLiteral("msg_datifattpochi")));
            return std::nullopt;
        }
        double cambio = 0;
        if (d.valuta > VALUTA_EURO) {
            const ValutaDocumento v = valutaDocumento(d.valuta);
            // Without a callback the rate becomes -1, which fails the next test just as a
            // cancelled request does; the function then returns without a message of its own.
            cambio = chiedi ? chiedi(v.cambio, v.nome) : -1.0;
            if (!cambioValido(cambio))
                return std::nullopt;
        }
        return parametriPartitaCausale(c, d, cambio);
    }
    // The 0 is never used for a movement: parametriPartitaCausale returns before it copies the
    // rate.
    return parametriPartitaCausale(c, d, 0);
}

bool documentoDaCausale(const QString &settore)
{
    // Normalised again here because parametriPartitaCausale passes the code as stored, not yet
    // trimmed or upper-cased.
    const QString codice = settore.trimmed().toUpper();
    return codice.startsWith(QLatin1Char('F')) || codice.startsWith(QLatin1Char('N')) || codice.startsWith(QLatin1Char('P'));
}

ParametriApertura parametriPartitaCausale(const Causale &c, const DatiScritturaCausale &d, double cambio)
{
    ParametriApertura p;
    p.llmodal = true;
    p.tipo = c.testata.numcau;
    p.causale = c;
    p.datareg = d.datareg;
    p.importo = d.importo;
    dividiNumeroDocumento(d.numdoc.trimmed(), p.codocum, p.num2);
    p.datadoc = d.datadoc;
    // A movement: the amount in the company's currency, the party from the type.
    if (!documentoDaCausale(c.testata.settore))
        return p;
    // Reached by documents only; for a movement these fields keep the defaults of
    // ParametriApertura.
    p.saldata = c.testata.tipomov;
    p.valuta = d.valuta;
    p.cambio = cambio;
    // The party typed, when above 0.
    p.parte = d.codanag > 0 ? d.codanag : 0;
    return p;
}

std::unique_ptr<Risultato> elencoCausaliDaStampare(OrdineCausali ordine)
{
    if (!odbzelnor)
        return nullptr;
    // The lines keep their order within a type (by id) after the keys of the order.
    const QString chiavi = ordine == OrdineCausali::Numerico ? QStringLiteral("m.id_causm, c.numcau, m.numcau")
                           : ordine == OrdineCausali::Operazione
                               ? QStringLiteral("c.settore, c.numcau, m.numcau, m.id_causm")
                               : QStringLiteral("c.causale, c.numcau, m.numcau, m.id_causm");
    // Both joins are inner, so a type without lines, or a line whose account is not in the chart,
    // produces no row. The sort keys are inserted as text, which works because they come from the
    // fixed literals above.
    return odbzelnor->eseguiquery2(
        QStringLiteral("SELECT c.id_causc, c.numcau, c.causale, c.generica, c.codclifo, c.settore, c.tipomov, "
                       "m.id_causm, m.subconto, m.dareavere, m.codice, m.formula, m.cnatura, m.mostracont, "
                       "p.id, p.descr FROM %1.causcapo c JOIN %1.causmovi m ON m.numcau = c.numcau "
                       "JOIN %1.pconti p ON p.id = m.subconto ORDER BY %2")
            .arg(odbzelnor->schema(), chiavi));
}

QString titoloElencoCausali(OrdineCausali ordine)
{
    // Alphabetical is the fallback here as it is for the sort keys in elencoCausaliDaStampare; a
    // new order needs a branch in both.
    const QString dopo = ordine == OrdineCausali::Numerico     ? QStringLiteral(" Per ordine numerico.")
                         : ordine == OrdineCausali::Operazione ? QStringLiteral(" Per codice operazione.")
                                                               : QStringLiteral(" Per ordine alfabetico.");
    return QStringLiteral(" ELENCO DELLE CAUSALI CONTABILI  -  ") + dopo;
}

} // namespace tavrin
