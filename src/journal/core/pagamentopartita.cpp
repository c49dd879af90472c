#include "journal/core/pagamentopartita.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "journal/core/righepagamento.h"
#include "journal/core/ripristinoanno.h"
#include "journal/core/statopartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/configurati.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"
#include "library/core/totaliconti.h"

#include <cmath>

namespace tavrin {

namespace {

const QString SI = QStringLiteral("S");

// The accounts named in a refusal, with their descriptions.
QString contiCausa(const QStringList &conti)
{
    if (conti.isEmpty())
        return QString();
    QStringList nomi;
    for (const QString &c : conti) {
        const QString descr = GetSoloDescrconto(c);
        nomi << (descr.isEmpty() ? c : c + QStringLiteral(" ") + descr);
    }
    return QStringLiteral(" Controllare la gestione per cassa dei conti: ") + nomi.join(QStringLiteral(", ")) +
           QStringLiteral(".");
}

// "competenza" or "cassa" when the new entry's postings on that basis do not balance; "".
QString baseSbilanciata(const ContiImpostazioni &conti, const Partita &p, int valuta)
{
    double compe = 0, cassa = 0;
    for (const RigaPartita &r : p.righe) {
        const RigaPosting posting = postingDiRiga(conti, p.testata, r, Segno::Aggiungi);
        ImportiConteser importi;
        OperaSuiTotali(importi, r.importo, posting.lato, Segno::Aggiungi, posting.saldato,
                       modoBase(qualecont(), posting.classe, posting.gestcassa, APERTURA_NO, posting.pagamento),
                       APERTURA_NO);
        compe += importi.totcompe;
        cassa += importi.totcassa;
    }
    if (!stessoImporto(compe, 0, valuta))
        return QStringLiteral("competenza");
    if (!stessoImporto(cassa, 0, valuta))
        return QStringLiteral("cassa");
    return QString();
}

// What the checks leave for the entry: the payment's year and currencies, the amounts rounded to
// the year's currency, and the shares of the document the payment settles.
struct Richiesta {
    bool incasso = true;
    int anno = 0;
    int valutaAnno = VALUTA_EURO;
    int valutaDoc = VALUTA_EURO;
    double abbuono = 0;
    double dovuto = 0;
    double spesa = 0;
    ContiImpostazioni conti;  // the settings' accounts, read once for the command
    Conversione conversione;  // from the document's currency to the year's
    QuotePagamento quote;     // its `importo` is the amount of the entry
};

// The inputs, the payment's year (made current; the caller gives the document's back) and its
// currency. A refusal is told and answers false; nothing is written.
bool controllaDati(const TestataPartita &doc, const DatiPagamento &dati, Richiesta &r)
{
    // Payments blocked.
    if (dati.bloccoPagamenti || doc.codice().pagamentiBloccati())
        return false;
    // A document never stored has nothing to link the payment to.
    if (doc.numreg <= 0) {
        FaMyAlert(QStringLiteral("Il documento non è ancora registrato: registrarlo prima di effettuare il pagamento."));
        return false;
    }
    // Two instalments.
    if (r.incasso && doc.impscad1 > 0 && doc.impscad2 > 0 &&
        FaMyAlert(QStringLiteral("Hai controllato se è esatto l'importo calcolato come rata?"), 1) != SI)
        return false;
    // The inputs.
    double importo = dati.importo;
    r.abbuono = r.incasso ? dati.abbuono : 0;
    r.dovuto = r.incasso ? dati.dovuto : 0;
    r.spesa = dati.spese ? dati.importoSpesa : 0;
    if (!dati.data.isValid()) {
        FaMyAlert(QStringLiteral("Scrittura senza data."));
        return false;
    }
    if (r.incasso && r.abbuono > 0 && r.conti.parabbven.isEmpty()) {
        FaMyAlert(QStringLiteral("Non impostato il conto a pareggio abbuoni su impostazioni generali"));
        return false;
    }
    // The payment's year made current, and its currency; an empty date, a year the company
    // lacks or a date before the document's is refused.
    r.anno = dati.data.year();
    const std::optional<Esercizio> annoLetto =
        esercizioDellaData(*odbzelnor, dati.data, doc.datadocum.isValid() ? doc.datadocum : doc.datareg, true);
    if (!annoLetto)
        return false;
    r.valutaAnno = valutaOEuro(annoLetto->valutaeser);
    r.valutaDoc = valutaOEuro(doc.valuta);
    if (!convertibile(r.valutaDoc, r.valutaAnno) || !convertibile(r.valutaAnno, r.valutaDoc)) {
        FaMyAlert(testoSenzaCambio(r.valutaDoc, r.valutaAnno, QStringLiteral("pagamento non registrato.")));
        return false;
    }
    r.conversione = {r.valutaDoc, r.valutaAnno, cambioValuta(r.valutaDoc).value_or(1), cambioValuta(r.valutaAnno).value_or(1)};
    Arrotonda(importo, r.valutaAnno);
    Arrotonda(r.abbuono, r.valutaAnno);
    Arrotonda(r.spesa, r.valutaAnno);
    Arrotonda(r.dovuto, r.valutaAnno);
    r.quote.importo = importo;
    return true;
}

// The accounts of the command, the document's kind and the amount. A refusal is told and
// answers false.
bool controllaConti(const TestataPartita &doc, const DatiPagamento &dati, Richiesta &r)
{
    if (!ControllaConto(dati.conto)) {
        FaMyAlert(QStringLiteral("Conto pagamento fattura errato."));
        return false;
    }
    const QString &contoSbf = r.conti.optconto3;
    if (!r.incasso && contoSbf.isEmpty()) {
        FaMyAlert(QStringLiteral("Non impostato il conto SBF su impostazioni generali"));
        return false;
    }
    if (!r.incasso && dati.conto == contoSbf) {
        FaMyAlert(QStringLiteral("Deve essere indicato un conto Banca, non il conto SBF indicato nelle impostazioni generali."));
        return false;
    }
    if (dati.spese) {
        if (!ControllaConto(dati.contoSpesa)) {
            FaMyAlert(QStringLiteral("Conto spese errato."));
            return false;
        }
        if (r.spesa <= 0) {
            FaMyAlert(QStringLiteral("Manca l'importo della spesa aggiuntiva."));
            return false;
        }
    }
    if (doc.codspesa < CODSPESA_FATTURA) {
        FaMyAlert(QStringLiteral("I giroconti non possono essere messi in pagamento."));
        return false;
    }
    // Nothing paid and nothing written off: there is no entry to make.
    if (r.quote.importo <= 0 && r.abbuono <= 0) {
        FaMyAlert(QStringLiteral("L'importo del pagamento deve essere maggiore di zero."));
        return false;
    }
    return true;
}

// The shares of a collection or payment, from the document's net and what was paid before (in
// the year's currency): refused when the net is zero, when the write-off does not settle the
// document, or when the document is settled on its own date; asked when it nearly is.
bool controllaQuote(const TestataPartita &doc, const DatiPagamento &dati, Richiesta &r)
{
    if (!r.incasso)
        return true;
    const int valuta = r.valutaAnno;
    const double netto = r.conversione(nettoDocumento(doc, r.valutaDoc));
    const double dovuto = r.conversione(Arrotonda(dati.dovuto, r.valutaDoc));
    if (stessoImporto(netto, 0, valuta)) {
        FaMyAlert(QStringLiteral("Il documento ha importo netto zero: non può essere messo in pagamento."));
        return false;
    }
    if (r.abbuono > 0 && dati.segnoAbbuono != 2 && Arrotonda(r.quote.importo + r.abbuono, valuta) < dovuto) {
        FaMyAlert(QStringLiteral("Abbuono inaccettabile perché non salda la fattura."));
        return false;
    }
    r.dovuto = dovuto;
    r.quote = quotePagamento(r.quote.importo, r.abbuono, dovuto, netto, r.conversione(std::abs(doc.riscosso)), valuta);
    if (dati.data == doc.datareg) {
        const double soglia = r.valutaDoc == VALUTA_LIRA ? 100 : 0.05;
        if (Arrotonda(r.quote.importo + r.abbuono, valuta) >= dovuto) {
            FaMyAlert(QStringLiteral("Saldo contestuale alla registrazione. Non può generare una diversa registrazione."));
            return false;
        }
        if (r.quote.importo >= Arrotonda(dovuto - soglia, valuta) &&
            FaMyAlert(QStringLiteral("Il pagamento appare come un sostanziale saldo contestuale. Va trattato come acconto?"),
                      1) != SI)
            return false;
    }
    return true;
}

// The settings' accounts of a collection and the classes of the document's accounts.
ContiPagamento leggiContiPagamento(const ContiImpostazioni &conti, const QList<RigaPartita> &righeDocumento)
{
    ContiPagamento c;
    c.impostazioni = conti;
    const int q = qualecont();
    c.cassa = q == 0 || q == 2 || q == 4;
    if (!conti.cnap.isEmpty())
        GetCodClasseCompe(conti.cnap, conti, c.cnapCassa);
    for (const RigaPartita &r : righeDocumento) {
        const QString id = r.idConto();
        if (c.classi.contains(id))
            continue;
        ClasseConto classe;
        classe.classe = GetCodClasseCompe(id, conti, classe.gestcassa).trimmed();
        c.classi.insert(id, classe);
    }
    return c;
}

// The lines of a collection or payment, with the automatic write-off of the excess paid and of a
// rounding difference of at most one unit of the currency; any larger difference comes from the
// accounts and is refused, since writing it off would book income or a loss nobody had.
bool righeDiIncasso(const Partita &documento, const DatiPagamento &dati, const Richiesta &r, bool ivaSospesa,
                    QList<RigaPartita> &righe)
{
    const TestataPartita &doc = documento.testata;
    FigureIncasso f;
    f.conto = dati.conto;
    f.abbuono = r.abbuono;
    f.segnoAbbuono = dati.segnoAbbuono;
    f.dovuto = r.dovuto;
    f.ivaSospesa = ivaSospesa;
    f.conversione = r.conversione;
    f.quote = r.quote;
    const RigheIncasso costruite = righeIncasso(documento, f, leggiContiPagamento(r.conti, documento.righe));
    righe = costruite.righe;
    const int valuta = r.valutaAnno;
    const Pareggio p = pareggioIncasso(righe, r.abbuono, r.quote.eccedenza, latoPagamento(doc), valuta);
    if (std::abs(p.scarto) > 1.0) {
        FaMyAlert(QStringLiteral("La scrittura non pareggia per %1: la differenza non può essere registrata come abbuono.")
                      .arg(VTOC(p.differenza, valuta, valuta, false, true)) +
                  contiCausa(costruite.fuoriSospeso) + QStringLiteral(" Registrazione annullata."));
        return false;
    }
    if (!stessoImporto(p.differenza, 0, valuta)) {
        FaMyAlert(QStringLiteral("La scrittura non pareggia per ") + VTOC(p.differenza, valuta, valuta, false, true));
        // Without the settings' write-off account there is no line to add: the balance check
        // refuses the entry.
        if (!(p.differenza > 0 ? r.conti.abbuoatti : r.conti.abbuopassi).isEmpty()) {
            double d = p.differenza;
            QList<RigaMaschera> abbuoni;
            StatoPartita::rigaabbuono(d, doc.settore, doc.codspesa, abbuoni);
            RigaPartita b = abbuoni.value(0);
            b.importo = d;
            righe.prepend(b);
        }
    }
    return true;
}

// The entry balances, as a whole and on each basis. A line dropped for want of a settings'
// account (party, write-off) would leave it unbalanced; a line that reaches one basis only
// without its counterpart would leave that basis's totals apart. A refusal is told.
bool controllaPareggio(const ContiImpostazioni &conti, const Partita &pag, const QString &contoPagamento, int valuta)
{
    const double sbilancio = sbilancioRighe(pag.righe, valuta);
    if (!stessoImporto(sbilancio, 0, valuta)) {
        FaMyAlert(QStringLiteral("La scrittura non pareggia per ") + VTOC(sbilancio, valuta, valuta, false, true) +
                  QStringLiteral(". Controllare i conti delle impostazioni generali: registrazione annullata."));
        return false;
    }
    const QString base = baseSbilanciata(conti, pag, valuta);
    if (base.isEmpty())
        return true;
    QStringList causa;
    const QStringList parti{conti.contocli, conti.contoforn, conti.fornvari, contoPagamento};
    for (const RigaPartita &r : pag.righe) {
        const RigaPosting p = postingDiRiga(conti, pag.testata, r, Segno::Aggiungi);
        const QString id = r.idConto();
        if (modoBase(qualecont(), p.classe, p.gestcassa, APERTURA_NO, p.pagamento) == MODO_ENTRAMBE && !parti.contains(id) &&
            !zeroEsatto(r.importo) && !causa.contains(id))
            causa << id;
    }
    FaMyAlert(QStringLiteral("La scrittura non pareggia sulla base di %1.").arg(base) + contiCausa(causa) +
              QStringLiteral(" Registrazione annullata."));
    return false;
}

// The new entry: its header, its lines as they will be stored, checked to balance.
bool componiPagamento(const Partita &documento, const DatiPagamento &dati, const Richiesta &r,
                      const QString &descrizione, bool documentoIvaSospesa, Partita &pag)
{
    const TestataPartita &doc = documento.testata;
    const double cambio = doc.valuta > 0 && doc.valuta != r.valutaAnno ? cambioValuta(doc.valuta).value_or(0) : 0;
    pag.testata = testataPagamento(doc, dati.data, r.valutaAnno, r.quote.importo, descrizione, r.incasso,
                                   documentoIvaSospesa, cambio);
    QList<RigaPartita> righe;
    // The advance of a deferred-VAT document is marked as such too; only a payment moves the VAT.
    if (!r.incasso)
        righe = righeAnticipazione(r.conti.optconto3, dati.conto, r.quote.importo);
    else if (!righeDiIncasso(documento, dati, r, documentoIvaSospesa, righe))
        return false;
    pag.righe = righeDaScrivere(righe, dati.data, r.valutaAnno);
    if (!controllaPareggio(r.conti, pag, dati.conto, r.valutaAnno))
        return false;
    pag.testata.conritirpe = conRitenuta(pag.righe, r.conti.riteffett, r.conti.ritsubita);
    // A line on one of the settings' withholding accounts, as the entry save reads them.
    pag.testata.ritirpef = ritenutaDelleRighe(pag.testata, pag.righe, [&r](const RigaPartita &riga) {
        return ContoIrpef(r.conti, riga.gruppo, riga.conto, riga.sotto);
    });
    return true;
}

// The store, in one transaction: the purchase protocol of a deferred-VAT activation, the new
// entries with their ids and their totals in the payment's year, then the document's update in
// its own year (the entry save nested in this transaction). Any failure leaves the books as
// they were.
bool registraPagamento(Partita &documento, Partita &pag, Partita *spesa, const OpzioniSalvataggio &od,
                       const Richiesta &r, bool prendeProtocollo, RipristinoAnno &ripristino, EsitoPagamento &esito)
{
    Transazione tx(*odbzelnor);
    if (!tx.aperta()) {
        IOErr();
        return false;
    }
    VariazioniTotali totali;
    auto numera = [&](Partita &p) {
        if (!numeraPartita(p))
            return false;
        if (!scriviTestataERighe(tx, p, ScritturaPartita::Nuova)) {
            IOErr();
            return false;
        }
        totali.Contipartita(r.conti, p, Segno::Aggiungi);
        return true;
    };
    if (prendeProtocollo) {
        const LetturaEsercizio bloccato = leggiEsercizioPerAggiornare(tx, r.anno);
        if (!bloccato.ok || !bloccato.esercizio) {
            IOErr();
            return false;
        }
        Esercizio e = *bloccato.esercizio;
        e.ctprotacq += 1;
        pag.testata.protocollo = e.ctprotacq;
        if (!scriviEsercizio(tx, e)) {
            IOErr();
            return false;
        }
    }
    if (!numera(pag) || (spesa && !numera(*spesa)) || !totali.registra(tx, r.anno))
        return false;

    ripristino.ripristina();
    if (!r.incasso) {
        if (tx.commit())
            return true;
        IOErr();
        return false;
    }
    Partita aggiornato = documento;
    esito.documento = scrivipartita(aggiornato, od);
    if (!esito.documento.registrata)
        return false;  // the guard rolls back the new entries and their totals too
    if (!tx.commit()) {
        IOErr();
        return false;
    }
    documento = aggiornato;
    return true;
}

// The messages after the store: the entries created and the protocol taken.
void riferisciPagamento(const DatiPagamento &dati, const Partita &pag, const Partita *spesa, bool prendeProtocollo,
                        EsitoPagamento &esito)
{
    const QString aCapo = QStringLiteral("\r");
    if (dati.spese) {
        FaMyAlert(QStringLiteral("Scrittura di pagamento creata con successo.") + aCapo +
                  QStringLiteral("Il numero di prima nota é: ") + QString::number(pag.testata.numreg));
        esito.lnrifprimanota = 0;
    }
    if (prendeProtocollo)
        FaMyAlert(QStringLiteral("ATTENZIONE: Attivazione IVA sospesa, assegnato il protocollo acquisti. Controllare ed "
                                 "ev. correggere la sequenza."));
    if (spesa) {
        esito.numregSpesa = spesa->testata.numreg;
        FaMyAlert(QStringLiteral("Scrittura di spesa creata con successo.") + aCapo +
                  QStringLiteral("Il numero di prima nota é: ") + QString::number(spesa->testata.numreg));
        esito.lnrifprimanota = 0;
    }
}

} // namespace

TestataPartita testataGenerata(const TestataPartita &doc, const QDate &data, int valutaAnno, double importo,
                               const QString &causale)
{
    TestataPartita t;
    t.datareg = data;
    t.datasaldo = data;
    t.saldato = true;
    t.settore = doc.settore;
    t.codocum = doc.codocum;
    t.num2 = doc.num2;
    t.datadocum = doc.datadocum;
    t.denom = doc.denom;
    t.importot = importo;
    t.valuta = valutaAnno;
    t.valutaorig = doc.valuta;
    t.causale = causale;
    return t;
}

EsitoPagamento creascritpag(int modo, Partita &documento, const DatiPagamento &dati, OpzioniSalvataggio od,
                            const AnteprimaPagamento &anteprima)
{
    EsitoPagamento esito;
    if (!odbzelnor || !odatigen || !ocursorid)
        return esito;
    const TestataPartita &doc = documento.testata;

    // The checks and the shares; the document's year is made current again on every way out.
    RipristinoAnno ripristino(odatigen->esercur);
    Richiesta r;
    r.incasso = modo != ANTICIPAZIONE_SBF;
    if (const auto conti = contiImpostazioniOAvviso())
        r.conti = *conti;
    else
        return esito;
    if (!controllaDati(doc, dati, r) || !controllaConti(doc, dati, r) || !controllaQuote(doc, dati, r))
        return esito;

    // The new entry, built and checked.
    const QString descrizione = descrizionePagamento(doc, r.incasso, r.quote.quota);
    const bool documentoIvaSospesa = conIvaSospesa(documento.righe);
    const bool prendeProtocollo = documentoIvaSospesa && r.incasso && doc.acquisti();
    Partita pag;
    if (!componiPagamento(documento, dati, r, descrizione, documentoIvaSospesa, pag))
        return esito;

    // The previews of an extra expense: the new entry, then the expense entry; a refused expense
    // leaves the payment to be stored alone.
    Partita spesa;
    bool conSpesa = dati.spese && r.spesa > 0;
    if (conSpesa) {
        if (anteprima && !anteprima(pag, r.valutaAnno))
            return esito;
        spesa = partitaSpesa(doc, dati.data, r.valutaAnno, r.spesa, descrizione, dati.conto, dati.contoSpesa);
        if (anteprima && !anteprima(spesa, r.valutaAnno))
            conSpesa = false;
    }

    // The document's update, asked before the transaction so that no question waits while it
    // holds the books' write lock.
    if (r.incasso) {
        const double importoDocumento = r.conversione.inversa()(r.quote.importo);
        od.modo = 2;
        od.inaggiornamento = doc.numreg;
        od.datapagamento = dati.data;
        od.importo = importoDocumento;
        od.abbuono = r.abbuono;
        od.eliminaScadenze = chiusaDalPagamento(doc, importoDocumento, r.abbuono) && domandaEliminaScadenze();
    }

    // The store, under one guard.
    if (!registraPagamento(documento, pag, conSpesa ? &spesa : nullptr, od, r, prendeProtocollo, ripristino, esito))
        return esito;
    esito.registrato = true;
    esito.numregPagamento = pag.testata.numreg;
    esito.lnrifprimanota = pag.testata.numreg;
    esito.protocolloAssegnato = prendeProtocollo;

    // The report.
    riferisciPagamento(dati, pag, conSpesa ? &spesa : nullptr, prendeProtocollo, esito);
    return esito;
}

} // namespace tavrin
