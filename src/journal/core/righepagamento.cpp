/*
 * Computes the shares a payment settles and builds the entry's lines from them. quotePagamento
 * splits the amount into the part due and the excess, and gives the settled share before and after
 * the payment. righeIncasso takes those figures, carries each relevant document line for its share
 * through quotaRiga, and closes with the suspended balance, the payment account, the party and any
 * typed write-off. pareggioIncasso measures what such lines leave unbalanced, and righeDaScrivere
 * gives lines their id and date for storage. The side of nearly every added line follows from
 * latoPagamento, so a change there turns the whole entry round.
 */
#include "journal/core/righepagamento.h"
#include "journal/core/pagamentopartita.h"
#include "library/core/conti.h"
#include "library/core/importi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrin {

namespace {

const QString D = QStringLiteral("D");
const QString A = QStringLiteral("A");

// Anything other than D, an empty side included, gives D.
QString opposto(const QString &lato) { return lato == D ? A : D; }

RigaPartita nuovaRiga(const QString &conto, const QString &lato, double importo, const QString &codiva = QString())
{
    return rigaSuConto(conto, lato, importo, {}, codiva);
}

double sommaLato(const QList<RigaPartita> &righe, const QString &lato, int valuta)
{
    // Added up unrounded and rounded once at the end; lines with neither side given count in
    // neither sum.
    double s = 0;
    for (const RigaPartita &r : righe)
        if (r.dareavere == lato)
            s += r.importo;
    return Arrotonda(s, valuta);
}

} // namespace

double Conversione::operator()(double importo) const
{
    if (da == a)
        return importo;
    return Arrotonda(importo * cambioDa / cambioA, a);
}

double nettoDocumento(const TestataPartita &doc, int valutaDoc)
{
    // A credit note of -1000 with a withholding of -200 gives 1000 - 200 = 800, a positive net the
    // shares can be divided by.
    double netto = doc.codspesa == CODSPESA_NOTA ? std::abs(doc.importot) - std::abs(doc.ritirpef) - std::abs(doc.ritprevi)
                                                 : doc.importot - doc.ritirpef - doc.ritprevi;
    return Arrotonda(netto, valutaDoc);
}

// Example: net 1000, 400 paid before, 600 due, 700 paid. The excess is 100, importo falls to 600,
// quota is 0.6, quotaPrima 0.4 and quotaDopo 1.
QuotePagamento quotePagamento(double importo, double abbuono, const double dovuto, double netto, double pagatoPrima,
                              int valuta)
{
    QuotePagamento q;
    q.importo = importo;
    if (importo > dovuto) {
        q.eccedenza = Arrotonda(importo - dovuto, valuta);
        q.importo = dovuto;
    }
    // With a write-off the payment settles all that is due: 580 paid plus 20 written off on 600
    // due and a net of 1000 gives 0.6, not 0.58.
    q.quota = (abbuono > 0 ? dovuto : q.importo) / netto;
    // Kept within 0 and 1, so earlier payments above the net cannot push the share past the whole
    // document.
    q.quotaPrima = std::clamp(pagatoPrima / netto, 0.0, 1.0);
    // A settling payment gets exactly 1 rather than a sum of fractions, so the last payment takes
    // whatever cents earlier rounding left on the lines.
    const bool salda = abbuono > 0 || Arrotonda(std::as_const(q.importo), valuta) >= Arrotonda(dovuto, valuta);
    q.quotaDopo = salda ? 1.0 : std::min(1.0, q.quotaPrima + q.quota);
    return q;
}

double quotaRiga(double valore, double quotaPrima, double quotaDopo, int valuta)
{
    // A line of 100 paid in three thirds, at two decimals, gives 33.33, then 66.67 - 33.33 =
    // 33.34, then 100 - 66.67 = 33.33: exactly 100. Rounding each third alone would lose a cent.
    return Arrotonda(Arrotonda(valore * quotaDopo, valuta) - Arrotonda(valore * quotaPrima, valuta), valuta);
}

QString descrizionePagamento(const TestataPartita &doc, bool incasso, double quota)
{
    QString prefisso;
    // An advance is labelled SBF whatever its share. For a payment, the small tolerance keeps a
    // full share with a floating-point residue from being called an instalment.
    if (!incasso)
        prefisso = QStringLiteral("SBF");
    else if (quota < 1 - 1e-9)
        prefisso = QStringLiteral("Rata ");
    else
        prefisso = doc.acquisti() ? QStringLiteral("Pag.") : QStringLiteral("Risc.");
    return prefisso + QStringLiteral(": ") + doc.causale.left(50).trimmed();
}

QString latoPagamento(const TestataPartita &doc)
{
    const bool nota = doc.codspesa == CODSPESA_NOTA;
    // The two conditions cancel out: a purchase credit note goes to D like a sales invoice.
    return doc.acquisti() != nota ? A : D;
}

TestataPartita testataPagamento(const TestataPartita &doc, const QDate &data, int valutaAnno, double importo,
                                const QString &descrizione, bool incasso, bool documentoIvaSospesa, double cambio)
{
    TestataPartita t = testataGenerata(doc, data, valutaAnno, importo, descrizione);
    // Ties the new entry to the document it pays by the document's number.
    t.madrerata = doc.numreg;
    t.fascicolo = doc.fascicolo;
    t.attvers = doc.attvers;
    t.tipoclifo = doc.tipoclifo;
    t.pondra_id = doc.pondra_id;
    t.indirizzo = doc.indirizzo;
    t.citta = doc.citta;
    t.cap = doc.cap;
    t.prov = doc.prov;
    t.nazione = doc.nazione;
    t.codfisc = doc.codfisc;
    t.partiva = doc.partiva;
    // When the document has no separate house number, the last four characters of its address are
    // used.
    t.n_civico = doc.n_civico.isEmpty() ? doc.indirizzo.trimmed().right(4) : doc.n_civico;
    // An advance carries no customer or supplier code and, below, is classed as a plain movement;
    // only a real payment keeps the document's own values.
    t.codcliforn = incasso ? doc.codcliforn : 0;
    t.protocollo = doc.protocollo;
    t.codspesa = incasso ? doc.codspesa : CODSPESA_MOVIMENTO;
    t.tipo = incasso;
    t.cambio = cambio;
    t.tipofatven = documentoIvaSospesa ? TIPOFATVEN_ATTIVAZIONE_IVA : 0;
    return t;
}

bool conIvaSospesa(const QList<RigaPartita> &righe)
{
    return std::any_of(righe.begin(), righe.end(),
                       [](const RigaPartita &r) { return r.codnatura.trimmed() == NATURA_IVA_SOSPESA; });
}

RigaPartita rigaAbbuonoDigitato(const TestataPartita &doc, int segnoAbbuono, double abbuono, const ContiPagamento &conti)
{
    const bool nota = doc.codspesa == CODSPESA_NOTA;
    // A sign of 2 reverses the outcome: on a sales invoice it gives the gain account on the credit
    // side, on a purchase invoice the loss account on the debit side.
    const bool attivo = (segnoAbbuono != 2) == (doc.acquisti() != nota);
    return nuovaRiga(attivo ? conti.impostazioni.abbuoatti : conti.impostazioni.abbuopassi, attivo ? A : D, abbuono);
}

// Passes once over the document's lines, keeping the party's account and the running suspended
// balance, then adds the closing lines. The order of the tests matters, as each account is handled
// by the first one that fits it.
RigheIncasso righeIncasso(const Partita &documento, const FigureIncasso &f, const ContiPagamento &c)
{
    const TestataPartita &doc = documento.testata;
    const bool acquisti = doc.acquisti();
    const int valuta = f.conversione.a;
    const QString latoPag = latoPagamento(doc);
    RigheIncasso esito;
    QList<RigaPartita> &righe = esito.righe;
    QString contoParte;
    double sospeso = 0;
    for (const RigaPartita &r : documento.righe) {
        const QString id = r.idConto();
        // The VAT moves with the document; the party's line is the counterpart of the payment.
        if (id == c.impostazioni.ivaven || id == c.impostazioni.ivaacq)
            continue;
        // The supplier alternative is compared only when it is set; otherwise a line with an empty
        // id would be taken for the party's.
        if (id == c.impostazioni.contocli || id == c.impostazioni.contoforn ||
            (!c.impostazioni.fornvari.isEmpty() && id == c.impostazioni.fornvari)) {
            contoParte = id;
            continue;
        }
        // On sales the pension fund line is left out unless its account is managed on cash basis
        // or deferred VAT is moving.
        if (!acquisti && !c.impostazioni.cnap.isEmpty() && id == c.impostazioni.cnap && !c.cnapCassa && !f.ivaSospesa)
            continue;
        // The line's share, in the year's currency; the suspended VAT is taken back.
        const bool suIvaSospesa = !c.impostazioni.optconto1.isEmpty() && id == c.impostazioni.optconto1;
        RigaPartita n = nuovaRiga(id, suIvaSospesa ? opposto(r.dareavere) : r.dareavere, 0);
        n.codiva = !r.codiva.isEmpty() && !f.ivaSospesa ? CODIVA_DA_DOCUMENTO : r.codiva;
        // Conversione returns equal currencies unrounded, so that case is rounded here.
        double valore = f.conversione.da != f.conversione.a ? f.conversione(r.importo) : Arrotonda(r.importo, valuta);
        if (!zeroEsatto(f.quote.quota))  // a share of nothing paid is 0
            valore = quotaRiga(valore, f.quote.quotaPrima, f.quote.quotaDopo, valuta);
        n.importo = valore;
        // Cash books carry every line that gets this far; accrual books only the lines with a VAT
        // code of a deferred-VAT document.
        if (!(c.cassa || (f.ivaSospesa && !r.codiva.isEmpty())))
            continue;
        if (suIvaSospesa) {
            righe << n;
            // The same amount goes to the real VAT account. On a sales invoice, 220 of suspended
            // VAT in credit becomes a debit there and a credit on ivaven, so the pair balances and
            // stays out of sospeso.
            righe << nuovaRiga(acquisti ? c.impostazioni.ivaacq : c.impostazioni.ivaven, opposto(latoPag), valore,
                               n.codiva);
            continue;
        }
        // An account not in the table yields an empty class without cash management, so it falls
        // through to the last tests.
        const ClasseConto classe = c.classi.value(id);
        if (classe.classe == QLatin1String("A1") && acquisti)
            continue;
        if (classe.classe == QLatin1String("C") || classe.classe == QLatin1String("R") || classe.gestcassa) {
            // A line on the party's side (withholding, for one) takes its share away.
            sospeso = Arrotonda(sospeso + (n.dareavere == latoPag ? -valore : valore), valuta);
            if (!c.cassa)
                TraduciIDConto(c.impostazioni.optconto2, n.gruppo, n.conto, n.sotto);
            righe << n;
            continue;
        }
        if (id == c.impostazioni.cnap && f.ivaSospesa)
            sospeso = Arrotonda(sospeso + valore, valuta);
        else if (!acquisti && !zeroEsatto(valore) && !esito.fuoriSospeso.contains(id))
            esito.fuoriSospeso << id;
        if (!acquisti)
            righe << n;
    }
    // The shares' sum on the suspended balance, then the payment account, the party and the
    // typed write-off.
    if (!zeroEsatto(sospeso)) {
        const QString conto =
            !c.cassa ? c.impostazioni.optconto2 : (acquisti ? c.impostazioni.fornsosp : c.impostazioni.clisosp);
        // On a sales invoice, 1000 of revenue in credit and 200 of withholding in debit leave
        // sospeso at 800, written in debit: 1000 against 200 + 800. A negative balance goes to the
        // other side as a positive amount.
        righe << nuovaRiga(conto, sospeso > 0 ? latoPag : opposto(latoPag), std::abs(sospeso));
    }
    // The payment account takes all the money moved, while the party is closed only for what is
    // due: with 700 paid on 600, the 100 of excess is left as a difference for pareggioIncasso.
    righe << nuovaRiga(f.conto, latoPag, Arrotonda(f.quote.importo + f.quote.eccedenza, valuta));
    // A document without a party line falls back on the general account for its side.
    if (contoParte.isEmpty())
        contoParte = acquisti ? c.impostazioni.fornvari : c.impostazioni.contocli;
    // With a write-off the party is closed for the full amount due: 600 against 580 paid and 20
    // written off.
    righe << nuovaRiga(contoParte, opposto(latoPag), f.abbuono > 0 ? f.dovuto : f.quote.importo);
    if (f.abbuono > 0)
        righe << rigaAbbuonoDigitato(doc, f.segnoAbbuono, f.abbuono, c);
    return esito;
}

QList<RigaPartita> righeAnticipazione(const QString &contoSbf, const QString &conto, double importo)
{
    return {nuovaRiga(contoSbf, A, importo), nuovaRiga(conto, D, importo)};
}

double sbilancioRighe(const QList<RigaPartita> &righe, int valuta)
{
    return Arrotonda(sommaLato(righe, D, valuta) - sommaLato(righe, A, valuta), valuta);
}

Pareggio pareggioIncasso(const QList<RigaPartita> &righe, double abbuono, double eccedenza, const QString &latoPag,
                         int valuta)
{
    Pareggio p;
    p.differenza = sbilancioRighe(righe, valuta);
    // The excess shows as a positive difference when the payment is in debit and a negative one in
    // credit. For 700 paid on 600 in a sale, differenza is 100, attesa 100 and scarto 0.
    const double attesa = abbuono > 0 ? 0 : (latoPag == D ? eccedenza : -eccedenza);
    p.scarto = Arrotonda(p.differenza - attesa, valuta);
    return p;
}

// Works on its own copy of the list, so the caller's lines stay as they were.
QList<RigaPartita> righeDaScrivere(QList<RigaPartita> righe, const QDate &data, int valuta)
{
    for (RigaPartita &r : righe) {
        Arrotonda(r.importo, valuta);
        r.contoalfa = r.idConto();
        r.datareg = data;
    }
    // The remaining lines keep their order.
    righe.erase(std::remove_if(righe.begin(), righe.end(), [](const RigaPartita &r) { return r.senzaConto(); }),
                righe.end());
    return righe;
}

bool conRitenuta(const QList<RigaPartita> &righe, const QString &riteffett, const QString &ritsubita)
{
    return std::any_of(righe.begin(), righe.end(), [&](const RigaPartita &r) {
        // A line without an account never matches, even when a withholding account is left empty
        // in the settings.
        return !r.senzaConto() && (r.idConto() == riteffett || r.idConto() == ritsubita);
    });
}

Partita partitaSpesa(const TestataPartita &doc, const QDate &data, int valutaAnno, double spesa,
                     const QString &descrizione, const QString &conto, const QString &contoSpesa)
{
    Partita p;
    p.testata = testataGenerata(doc, data, valutaAnno, spesa, descrizione + QStringLiteral("Spese inerenti la fattura"));
    p.testata.codspesa = CODSPESA_MOVIMENTO;
    // Both lines carry the same amount, so the expense entry balances by itself, apart from the
    // payment's own entry.
    p.righe << nuovaRiga(conto, A, spesa) << nuovaRiga(contoSpesa, D, spesa);
    for (RigaPartita &r : p.righe)
        r.datareg = data;
    return p;
}

} // namespace tavrin
