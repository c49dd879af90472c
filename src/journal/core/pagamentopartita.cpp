#include "journal/core/pagamentopartita.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "journal/core/archiviopartite.h"
#include "journal/core/ripristinoanno.h"
#include "journal/core/statopartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"
#include "library/core/totaliconti.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

const QString SI = QStringLiteral("S");
const QString D = QStringLiteral("D");
const QString A = QStringLiteral("A");

QString impostazione(const char *campo)
{
    return odatigen ? odatigen->impostazione(QString::fromLatin1(campo)).toString().trimmed() : QString();
}

QString opposto(const QString &lato) { return lato == D ? A : D; }

RigaPartita nuovaRiga(const QString &conto, const QString &lato, double importo, const QString &codiva = QString())
{
    return rigaSuConto(conto, lato, importo, {}, codiva);
}

// Sides of the lines that do not come from the document, by document (purchase invoice,
// purchase credit note, sales invoice, sales credit note): the payment account's side; the
// party's and the VAT line's are the opposite.
QString latoPagamento(const TestataPartita &doc)
{
    const bool nota = doc.codspesa == CODSPESA_NOTA;
    return doc.acquisti() != nota ? A : D;
}

// The write-off account and side.
void contoAbbuono(const TestataPartita &doc, int segno, QString &conto, QString &lato)
{
    const bool nota = doc.codspesa == CODSPESA_NOTA;
    // "In meno" on a purchase invoice or a sales credit note is a gain; otherwise a loss.
    const bool attivo = (segno != 2) == (doc.acquisti() != nota);
    conto = impostazione(attivo ? "abbuoatti" : "abbuopassi");
    lato = attivo ? A : D;
}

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
QString baseSbilanciata(const Partita &p, int valuta)
{
    double compe = 0, cassa = 0;
    for (const RigaPartita &r : p.righe) {
        const RigaPosting posting = postingDiRiga(p.testata, r, QStringLiteral("+"));
        ImportiConteser importi;
        OperaSuiTotali(importi, r.importo, r.dareavere, QStringLiteral("+"), posting.saldato,
                       modoBase(qualecont(), posting.classe, posting.gestcassa, APERTURA_NO, posting.pagamento),
                       APERTURA_NO);
        compe += importi.totcompe;
        cassa += importi.totcassa;
    }
    if (Arrotonda(compe, valuta) != 0)
        return QStringLiteral("competenza");
    if (Arrotonda(cassa, valuta) != 0)
        return QStringLiteral("cassa");
    return QString();
}

double sommaLato(const QList<RigaPartita> &righe, const QString &lato, int valuta)
{
    double s = 0;
    for (const RigaPartita &r : righe)
        if (r.dareavere == lato)
            s += r.importo;
    return Arrotonda(s, valuta);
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
    database_link &link = *odbzelnor;
    const TestataPartita &doc = documento.testata;
    const bool incasso = modo != ANTICIPAZIONE_SBF;

    // Payments blocked.
    if (dati.bloccoPagamenti || doc.codice().pagamentiBloccati())
        return esito;
    // A document never stored has nothing to link the payment to.
    if (doc.numreg <= 0) {
        FaMyAlert(QStringLiteral("Il documento non è ancora registrato: registrarlo prima di effettuare il pagamento."));
        return esito;
    }
    // Two instalments.
    if (incasso && doc.impscad1 > 0 && doc.impscad2 > 0 &&
        FaMyAlert(QStringLiteral("Hai controllato se è esatto l'importo calcolato come rata?"), 1) != SI)
        return esito;
    // The inputs.
    double importo = dati.importo;
    double abbuono = incasso ? dati.abbuono : 0;
    double dovuto = incasso ? dati.dovuto : 0;
    double spesa = dati.spese ? dati.importoSpesa : 0;
    if (!dati.data.isValid()) {
        FaMyAlert(QStringLiteral("Scrittura senza data."));
        return esito;
    }
    if (incasso && abbuono > 0 && impostazione("parabbven").isEmpty()) {
        FaMyAlert(QStringLiteral("Non impostato il conto a pareggio abbuoni su impostazioni generali"));
        return esito;
    }
    // The payment's year made current; the document's made current again on every way out.
    const int annoPagamento = dati.data.year();
    if (annoPagamento > odatigen->lasteserc) {
        FaMyAlert(QStringLiteral("Data pagamento inaccettabile."));
        return esito;
    }
    RipristinoAnno ripristino(odatigen->esercur);
    if (annoPagamento != odatigen->esercur)
        odatigen->puntaesercizio(annoPagamento);
    const LetturaEsercizio annoLetto = leggiEsercizio(link, annoPagamento);
    if (!annoLetto.ok || !annoLetto.esercizio) {
        if (!annoLetto.ok)
            IOErr();
        else
            FaMyAlert(QStringLiteral("Data pagamento inaccettabile."));
        return esito;
    }
    const int valutaAnno = annoLetto.esercizio->valutaeser > 0 ? annoLetto.esercizio->valutaeser : VALUTA_EURO;
    const int valutaDoc = doc.valuta > 0 ? doc.valuta : VALUTA_EURO;
    if (!convertibile(valutaDoc, valutaAnno) || !convertibile(valutaAnno, valutaDoc)) {
        FaMyAlert(testoSenzaCambio(valutaDoc, valutaAnno, QStringLiteral("pagamento non registrato.")));
        return esito;
    }
    Arrotonda(importo, valutaAnno);
    Arrotonda(abbuono, valutaAnno);
    Arrotonda(spesa, valutaAnno);
    Arrotonda(dovuto, valutaAnno);

    // Checks.
    if (!ControllaConto(dati.conto)) {
        FaMyAlert(QStringLiteral("Conto pagamento fattura errato."));
        return esito;
    }
    const QString contoSbf = impostazione("optconto3");
    if (!incasso && contoSbf.isEmpty()) {
        FaMyAlert(QStringLiteral("Non impostato il conto SBF su impostazioni generali"));
        return esito;
    }
    if (!incasso && dati.conto == contoSbf) {
        FaMyAlert(QStringLiteral("Deve essere indicato un conto Banca, non il conto SBF indicato nelle impostazioni generali."));
        return esito;
    }
    if (dati.spese) {
        if (!ControllaConto(dati.contoSpesa)) {
            FaMyAlert(QStringLiteral("Conto spese errato."));
            return esito;
        }
        if (spesa <= 0) {
            FaMyAlert(QStringLiteral("Manca l'importo della spesa aggiuntiva."));
            return esito;
        }
    }
    if (doc.codspesa < CODSPESA_FATTURA) {
        FaMyAlert(QStringLiteral("I giroconti non possono essere messi in pagamento."));
        return esito;
    }
    // Nothing paid and nothing written off: there is no entry to make.
    if (importo <= 0 && abbuono <= 0) {
        FaMyAlert(QStringLiteral("L'importo del pagamento deve essere maggiore di zero."));
        return esito;
    }

    // Amounts of a payment.
    double eccedenza = 0;
    double quota = 1;
    // The shares of the document settled before and after this payment.
    double quotaPrima = 0, quotaDopo = 1;
    if (incasso) {
        // Net of both withholdings, as what is due is: paying all that is due settles the whole
        // document.
        double netto = doc.codspesa == CODSPESA_NOTA
                           ? std::abs(doc.importot) - std::abs(doc.ritirpef) - std::abs(doc.ritprevi)
                           : doc.importot - doc.ritirpef - doc.ritprevi;
        Arrotonda(netto, valutaDoc);
        dovuto = Arrotonda(dati.dovuto, valutaDoc);
        if (valutaDoc != valutaAnno) {
            netto = *ConvertiValuta(netto, valutaDoc, valutaAnno);
            dovuto = *ConvertiValuta(dovuto, valutaDoc, valutaAnno);
        }
        if (Arrotonda(netto, valutaAnno) == 0) {
            FaMyAlert(QStringLiteral("Il documento ha importo netto zero: non può essere messo in pagamento."));
            return esito;
        }
        if (abbuono > 0 && dati.segnoAbbuono != 2 && Arrotonda(importo + abbuono, valutaAnno) < dovuto) {
            FaMyAlert(QStringLiteral("Abbuono inaccettabile perché non salda la fattura."));
            return esito;
        }
        if (importo > dovuto) {
            eccedenza = Arrotonda(importo - dovuto, valutaAnno);
            importo = dovuto;
        }
        if (dati.data == doc.datareg) {
            const double soglia = valutaDoc == VALUTA_LIRA ? 100 : 0.05;
            if (Arrotonda(importo + abbuono, valutaAnno) >= dovuto) {
                FaMyAlert(QStringLiteral("Saldo contestuale alla registrazione. Non può generare una diversa registrazione."));
                return esito;
            }
            if (importo >= Arrotonda(dovuto - soglia, valutaAnno) &&
                FaMyAlert(QStringLiteral("Il pagamento appare come un sostanziale saldo contestuale. Va trattato come acconto?"),
                          1) != SI)
                return esito;
        }
        // Each line's share is the share settled after this payment less the share settled
        // before it (what the document had been paid), both rounded, so that the payments of a
        // document add up to its lines to the cent; the payment that settles it takes the rest.
        quota = (abbuono > 0 ? dovuto : importo) / netto;
        double pagatoPrima = std::abs(doc.riscosso);
        if (valutaDoc != valutaAnno)
            pagatoPrima = *ConvertiValuta(pagatoPrima, valutaDoc, valutaAnno);
        quotaPrima = std::clamp(pagatoPrima / netto, 0.0, 1.0);
        const bool salda = abbuono > 0 || Arrotonda(importo, valutaAnno) >= Arrotonda(dovuto, valutaAnno);
        quotaDopo = salda ? 1.0 : std::min(1.0, quotaPrima + quota);
    }

    // Description.
    QString prefisso;
    if (!incasso)
        prefisso = QStringLiteral("SBF");
    else if (quota < 1 - 1e-9)
        prefisso = QStringLiteral("Rata ");
    else
        prefisso = doc.acquisti() ? QStringLiteral("Pag.") : QStringLiteral("Risc.");
    const QString descrizione = prefisso + QStringLiteral(": ") + doc.causale.left(50).trimmed();

    bool documentoIvaSospesa = false;
    for (const RigaPartita &r : documento.righe)
        documentoIvaSospesa = documentoIvaSospesa || r.codnatura.trimmed() == NATURA_IVA_SOSPESA;
    // The advance of a deferred-VAT document is marked as such too; only a payment moves the VAT.
    const bool ivaSospesa = documentoIvaSospesa && incasso;

    // The header.
    Partita pag;
    TestataPartita &t = pag.testata;
    t = testataGenerata(doc, dati.data, valutaAnno, importo, descrizione);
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
    t.n_civico = doc.n_civico.isEmpty() ? doc.indirizzo.trimmed().right(4) : doc.n_civico;
    t.codcliforn = incasso ? doc.codcliforn : 0;
    t.protocollo = doc.protocollo;
    t.codspesa = incasso ? doc.codspesa : CODSPESA_MOVIMENTO;
    t.tipo = incasso;
    t.cambio = doc.valuta > 0 && doc.valuta != valutaAnno ? cambioValuta(doc.valuta).value_or(0) : 0;
    t.tipofatven = documentoIvaSospesa ? TIPOFATVEN_ATTIVAZIONE_IVA : 0;
    const bool prendeProtocollo = ivaSospesa && doc.acquisti();

    // The lines.
    QList<RigaPartita> &righe = pag.righe;
    if (incasso) {
        const QString ivaven = impostazione("ivaven"), ivaacq = impostazione("ivaacq");
        const QString contocli = impostazione("contocli"), contoforn = impostazione("contoforn");
        const QString fornvari = impostazione("fornvari"), cnap = impostazione("cnap");
        const QString ivaSosp = impostazione("optconto1"), pareggio = impostazione("optconto2");
        const QString riteffett = impostazione("riteffett"), ritsubita = impostazione("ritsubita");
        const QString ritprevi = impostazione("ritprevi");
        const int q = qualecont();
        const bool cassa = q == 0 || q == 2 || q == 4;
        bool cnapCassa = false;
        if (!cnap.isEmpty())
            GetCodClasseCompe(cnap, &cnapCassa);
        const QString latoPag = latoPagamento(doc);
        QString contoParte;
        double sospeso = 0;
        // The document's lines carried on both bases without their share on the suspended
        // account: they are what leaves a collection unbalanced.
        QStringList fuoriSospeso;
        for (const RigaPartita &r : documento.righe) {
            const QString id = r.idConto();
            if (id == ivaven || id == ivaacq)
                continue;
            if (id == contocli || id == contoforn || (!fornvari.isEmpty() && id == fornvari)) {
                contoParte = id;
                continue;
            }
            if (!doc.acquisti() && !cnap.isEmpty() && id == cnap && !cnapCassa && !ivaSospesa)
                continue;
            const bool suIvaSospesa = !ivaSosp.isEmpty() && id == ivaSosp;
            RigaPartita n = nuovaRiga(id, suIvaSospesa ? opposto(r.dareavere) : r.dareavere, 0);
            n.codiva = !r.codiva.isEmpty() && !ivaSospesa ? CODIVA_DA_DOCUMENTO : r.codiva;
            double valore = valutaDoc != valutaAnno ? *ConvertiValuta(r.importo, valutaDoc, valutaAnno)
                                                    : Arrotonda(r.importo, valutaAnno);
            if (quota != 0)
                valore = Arrotonda(Arrotonda(valore * quotaDopo, valutaAnno) - Arrotonda(valore * quotaPrima, valutaAnno),
                                   valutaAnno);
            n.importo = valore;
            if (!(cassa || (ivaSospesa && !r.codiva.isEmpty())))
                continue;
            if (suIvaSospesa) {
                righe << n;
                righe << nuovaRiga(doc.acquisti() ? ivaacq : ivaven, opposto(latoPag), valore, n.codiva);
                continue;
            }
            bool gestcassa = false;
            const QString classe = GetCodClasseCompe(id, &gestcassa).trimmed();
            if (classe == QLatin1String("A1") && doc.acquisti())
                continue;
            if (classe == QLatin1String("C") || classe == QLatin1String("R") || gestcassa) {
                // A line on the party's side (withholding, for one) takes its share away.
                sospeso = Arrotonda(sospeso + (n.dareavere == latoPag ? -valore : valore), valutaAnno);
                if (!cassa)
                    TraduciIDConto(pareggio, n.gruppo, n.conto, n.sotto);
                righe << n;
                continue;
            }
            if (id == cnap && ivaSospesa)
                sospeso = Arrotonda(sospeso + valore, valutaAnno);
            else if (!doc.acquisti() && valore != 0 && !fuoriSospeso.contains(id))
                fuoriSospeso << id;
            if (!doc.acquisti())
                righe << n;
        }
        if (sospeso != 0) {
            const QString conto = !cassa ? pareggio : impostazione(doc.acquisti() ? "fornsosp" : "clisosp");
            righe << nuovaRiga(conto, sospeso > 0 ? latoPag : opposto(latoPag), std::abs(sospeso));
        }
        righe << nuovaRiga(dati.conto, latoPag, Arrotonda(importo + eccedenza, valutaAnno));
        if (contoParte.isEmpty())
            contoParte = doc.acquisti() ? fornvari : contocli;
        righe << nuovaRiga(contoParte, opposto(latoPag), abbuono > 0 ? dovuto : importo);
        if (abbuono > 0) {
            QString conto, lato;
            contoAbbuono(doc, dati.segnoAbbuono, conto, lato);
            righe << nuovaRiga(conto, lato, abbuono);
        }
        // Balance. The automatic write-off takes the excess paid and a rounding difference of
        // at most one unit of the currency; any larger difference comes from the accounts and is
        // refused, since writing it off would book income or a loss nobody had.
        const double differenza = Arrotonda(sommaLato(righe, D, valutaAnno) - sommaLato(righe, A, valutaAnno), valutaAnno);
        // The excess paid is written off unless the typed write-off already balances it.
        const double attesa = abbuono > 0 ? 0 : (latoPag == D ? eccedenza : -eccedenza);
        const double scarto = Arrotonda(differenza - attesa, valutaAnno);
        if (std::abs(scarto) > 1.0) {
            FaMyAlert(QStringLiteral("La scrittura non pareggia per %1: la differenza non può essere registrata come abbuono.")
                          .arg(VTOC(differenza, valutaAnno, valutaAnno, false, true)) +
                      contiCausa(fuoriSospeso) + QStringLiteral(" Registrazione annullata."));
            return esito;
        }
        if (differenza != 0) {
            FaMyAlert(QStringLiteral("La scrittura non pareggia per ") + VTOC(differenza, valutaAnno, valutaAnno, false, true));
            // Without the settings' write-off account there is no line to add: the check below
            // refuses the entry.
            if (!impostazione(differenza > 0 ? "abbuoatti" : "abbuopassi").isEmpty()) {
                double d = differenza;
                QList<RigaMaschera> abbuoni;
                StatoPartita::rigaabbuono(d, doc.settore, doc.codspesa, abbuoni);
                RigaPartita b = abbuoni.value(0);
                b.importo = d;
                righe.prepend(b);
            }
        }
    } else {
        righe << nuovaRiga(contoSbf, A, importo) << nuovaRiga(dati.conto, D, importo);
    }
    for (RigaPartita &r : righe) {
        Arrotonda(r.importo, valutaAnno);
        r.contoalfa = r.idConto();
        r.datareg = dati.data;
    }
    // Lines without an account are not written.
    righe.erase(std::remove_if(righe.begin(), righe.end(), [](const RigaPartita &r) { return r.senzaConto(); }),
                righe.end());
    // A line dropped for want of a settings' account (party, write-off) would leave the entry
    // unbalanced: nothing is stored.
    const double sbilancio = Arrotonda(sommaLato(righe, D, valutaAnno) - sommaLato(righe, A, valutaAnno), valutaAnno);
    if (sbilancio != 0) {
        FaMyAlert(QStringLiteral("La scrittura non pareggia per ") + VTOC(sbilancio, valutaAnno, valutaAnno, false, true) +
                  QStringLiteral(". Controllare i conti delle impostazioni generali: registrazione annullata."));
        return esito;
    }
    // On each basis the entry's postings balance: a line that reaches one basis only without its
    // counterpart would leave that basis's totals apart.
    if (const QString base = baseSbilanciata(pag, valutaAnno); !base.isEmpty()) {
        QStringList causa;
        const QStringList parti{impostazione("contocli"), impostazione("contoforn"), impostazione("fornvari"), dati.conto};
        for (const RigaPartita &r : righe) {
            const RigaPosting p = postingDiRiga(t, r, QStringLiteral("+"));
            const QString id = r.idConto();
            if (modoBase(qualecont(), p.classe, p.gestcassa, APERTURA_NO, p.pagamento) == MODO_ENTRAMBE && !parti.contains(id) &&
                r.importo != 0 && !causa.contains(id))
                causa << id;
        }
        FaMyAlert(QStringLiteral("La scrittura non pareggia sulla base di %1.").arg(base) + contiCausa(causa) +
                  QStringLiteral(" Registrazione annullata."));
        return esito;
    }
    const QString ritEffett = impostazione("riteffett"), ritSubita = impostazione("ritsubita");
    for (const RigaPartita &r : righe)
        t.conritirpe = t.conritirpe || (!r.senzaConto() && (r.idConto() == ritEffett || r.idConto() == ritSubita));

    // The previews of an extra expense: the new entry, then the expense entry.
    Partita speseEntrata;
    bool conSpesa = dati.spese && spesa > 0;
    if (conSpesa) {
        if (anteprima && !anteprima(pag, valutaAnno))
            return esito;
        speseEntrata.testata = testataGenerata(doc, dati.data, valutaAnno, spesa,
                                               descrizione + QStringLiteral("Spese inerenti la fattura"));
        speseEntrata.testata.codspesa = CODSPESA_MOVIMENTO;
        speseEntrata.righe << nuovaRiga(dati.conto, A, spesa) << nuovaRiga(dati.contoSpesa, D, spesa);
        for (RigaPartita &r : speseEntrata.righe)
            r.datareg = dati.data;
        // A refused expense leaves the payment to be stored alone.
        if (anteprima && !anteprima(speseEntrata, valutaAnno))
            conSpesa = false;
    }

    // The document's update, asked before the transaction so that no question waits while
    // it holds the books' write lock.
    const double importoDocumento = valutaDoc != valutaAnno ? *ConvertiValuta(importo, valutaAnno, valutaDoc) : importo;
    if (incasso) {
        od.modo = 2;
        od.inaggiornamento = doc.numreg;
        od.datapagamento = dati.data;
        od.importo = importoDocumento;
        od.abbuono = abbuono;
        od.eliminaScadenze = chiusaDalPagamento(doc, importoDocumento, abbuono) && domandaEliminaScadenze();
    }

    // One transaction for everything.
    Transazione tx(link);
    if (!tx.aperta()) {
        IOErr();
        return esito;
    }
    VariazioniTotali totali;
    auto numera = [&](Partita &p) {
        if (!numeraPartita(p))
            return false;
        if (!scriviPartita(tx, p, ScritturaPartita::Nuova)) {
            IOErr();
            return false;
        }
        totali.Contipartita(p, QStringLiteral("+"));
        return true;
    };
    if (prendeProtocollo) {
        const LetturaEsercizio bloccato = leggiEsercizioPerAggiornare(tx, annoPagamento);
        if (!bloccato.ok || !bloccato.esercizio) {
            IOErr();
            return esito;
        }
        Esercizio e = *bloccato.esercizio;
        e.ctprotacq += 1;
        t.protocollo = e.ctprotacq;
        if (!scriviEsercizio(tx, e)) {
            IOErr();
            return esito;
        }
    }
    if (!numera(pag))
        return esito;
    if (conSpesa && !numera(speseEntrata))
        return esito;
    if (!totali.registra(tx, annoPagamento))
        return esito;

    // The document's update, nested in this transaction, in the document's year.
    ripristino.ripristina();
    if (incasso) {
        Partita aggiornato = documento;
        esito.documento = scrivipartita(aggiornato, od);
        if (!esito.documento.registrata)
            return esito;  // the guard rolls back the new entries and their totals too
        if (!tx.commit()) {
            IOErr();
            return esito;
        }
        documento = aggiornato;
    } else if (!tx.commit()) {
        IOErr();
        return esito;
    }
    esito.registrato = true;
    esito.numregPagamento = pag.testata.numreg;
    esito.lnrifprimanota = pag.testata.numreg;
    esito.protocolloAssegnato = prendeProtocollo;

    // Messages.
    const QString aCapo = QStringLiteral("\r");
    if (dati.spese) {
        FaMyAlert(QStringLiteral("Scrittura di pagamento creata con successo.") + aCapo +
                  QStringLiteral("Il numero di prima nota é: ") + QString::number(pag.testata.numreg));
        esito.lnrifprimanota = 0;
    }
    if (prendeProtocollo)
        FaMyAlert(QStringLiteral("ATTENZIONE: Attivazione IVA sospesa, assegnato il protocollo acquisti. Controllare ed "
                                 "ev. correggere la sequenza."));
    if (conSpesa) {
        esito.numregSpesa = speseEntrata.testata.numreg;
        FaMyAlert(QStringLiteral("Scrittura di spesa creata con successo.") + aCapo +
                  QStringLiteral("Il numero di prima nota é: ") + QString::number(speseEntrata.testata.numreg));
        esito.lnrifprimanota = 0;
    }
    return esito;
}

} // namespace tavrin
