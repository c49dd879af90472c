#include "journal/core/notacredito.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "journal/core/archiviopartite.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/ripristinoanno.h"
#include "journal/core/statopartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"

namespace tavrin {

namespace {

const QString D = QStringLiteral("D");
const QString A = QStringLiteral("A");

// The header of the note from the invoice's (amounts already in the note's currency).
TestataPartita testataNota(const TestataPartita &f, const QDate &data, int valutaAnno, double importo)
{
    TestataPartita t = testataGenerata(f, data, valutaAnno, importo, f.causale);
    t.codspesa = CODSPESA_NOTA;
    t.tipo = false;
    t.codcliforn = f.codcliforn;
    t.tipoclifo = f.tipoclifo;
    t.pondra_id = f.pondra_id;
    t.fascicolo = f.fascicolo;
    t.conritirpe = f.conritirpe;
    t.attvers = f.attvers;
    // The invoice's code with the payments block (position 1) blank.
    CodicePartita codice(f.codpartita);
    codice.impostaPosizione1(QString());
    t.codpartita = codice.memorizzato();
    t.cambio = t.valutaorig > 0 && t.valutaorig != t.valuta ? cambioValuta(t.valutaorig).value_or(0) : 0;
    return t;
}

} // namespace

EsitoNotaCredito creanotacredito(Partita &fattura, const QDate &data, OpzioniSalvataggio od)
{
    EsitoNotaCredito esito;
    if (!odbzelnor || !odatigen || !ocursorid)
        return esito;
    database_link &link = *odbzelnor;
    const TestataPartita &doc = fattura.testata;
    // Only a stored invoice, no payment entry, open and with nothing paid.
    if (doc.numreg <= 0 || doc.codspesa != CODSPESA_FATTURA || doc.tipo || doc.saldato || doc.riscosso != 0)
        return esito;

    // The date.
    if (!data.isValid()) {
        FaMyAlert(QStringLiteral("Scrittura senza data."));
        return esito;
    }
    const int annoNota = data.year();
    if (annoNota > odatigen->lasteserc) {
        FaMyAlert(QStringLiteral("Data pagamento inaccettabile."));
        return esito;
    }
    const LetturaEsercizio annoLetto = leggiEsercizio(link, annoNota);
    if (!annoLetto.ok || !annoLetto.esercizio) {
        if (!annoLetto.ok)
            IOErr();
        else
            FaMyAlert(QStringLiteral("Data pagamento inaccettabile."));
        return esito;
    }
    // The note's year made current; the caller's year comes back on every failure.
    RipristinoAnno ripristino(odatigen->esercur);
    if (annoNota != odatigen->esercur)
        odatigen->puntaesercizio(annoNota);
    const int valutaAnno = annoLetto.esercizio->valutaeser > 0 ? annoLetto.esercizio->valutaeser : VALUTA_EURO;
    const int valutaDoc = doc.valuta > 0 ? doc.valuta : VALUTA_EURO;
    if (!convertibile(valutaDoc, valutaAnno) || !convertibile(valutaAnno, valutaDoc)) {
        FaMyAlert(testoSenzaCambio(valutaDoc, valutaAnno, QStringLiteral("nota di credito non registrata.")));
        return esito;
    }
    // Every amount of the invoice in the note's currency, with one rate.
    const auto nellaValutaNota = [&](double importo) {
        return valutaDoc != valutaAnno ? Arrotonda(*ConvertiValuta(importo, valutaDoc, valutaAnno), valutaAnno)
                                       : Arrotonda(importo, valutaAnno);
    };

    // The header.
    Partita nota;
    TestataPartita &t = nota.testata;
    t = testataNota(doc, data, valutaAnno, nellaValutaNota(doc.importot));
    t.ritirpef = nellaValutaNota(doc.ritirpef);
    t.ritprevi = nellaValutaNota(doc.ritprevi);

    // The lines: every invoice line with an account, the side swapped.
    QList<RigaMaschera> righe;
    for (const RigaPartita &r : fattura.righe) {
        if (r.senzaConto())
            continue;
        RigaMaschera n;
        n.gruppo = r.gruppo;
        n.conto = r.conto;
        n.sotto = r.sotto;
        n.contoalfa = r.idConto();
        n.dareavere = r.dareavere == A ? D : A;
        n.importo = nellaValutaNota(r.importo);
        n.codiva = r.codiva;
        righe << n;
    }
    // Debit and credit apart after the conversion: a write-off line first.
    double dare = 0, avere = 0;
    for (const RigaMaschera &r : righe)
        (r.dareavere == D ? dare : avere) += r.importo;
    double differenza = Arrotonda(dare - avere, valutaAnno);
    if (differenza != 0) {
        QList<RigaMaschera> abbuono;
        StatoPartita::rigaabbuono(differenza, t.settore, t.codspesa, abbuono);
        // Without the settings' write-off account the note would not balance: nothing is written.
        if (abbuono.isEmpty() || abbuono.first().senzaConto()) {
            FaMyAlert(QStringLiteral("ERRORE:Nota di credito non creata. Controllare."));
            return esito;
        }
        righe.prepend(abbuono.first());
    }
    for (const RigaMaschera &r : righe) {
        RigaPartita n = r;
        n.importo = Arrotonda(n.importo, valutaAnno);
        n.datareg = data;
        n.codnatura.clear();
        nota.righe << n;
    }

    // The invoice's update: its own outstanding amount, in its own currency, recorded as paid
    // (no conversion round trip, so the note always closes it). The question about its due
    // items is asked before the transaction, so that none waits while it holds the write lock.
    const double importoFattura = Arrotonda(doc.residuo(), valutaDoc);
    od.modo = 2;
    od.inaggiornamento = doc.numreg;
    od.datapagamento = data;
    od.importo = importoFattura;
    od.abbuono = 0;
    od.eliminaScadenze = chiusaDalPagamento(doc, importoFattura, 0) && domandaEliminaScadenze();

    // One transaction for the note, its protocol, its totals and the invoice.
    Transazione tx(link);
    // A failed step: its error shown, everything rolled back before the message.
    const auto fallita = [&](bool errore) {
        if (errore)
            IOErr();
        tx.rollback();
        FaMyAlert(QStringLiteral("ERRORE:Nota di credito non creata. Controllare."));
        esito.lnrifprimanota = 0;
        return esito;
    };
    if (!tx.aperta())
        return fallita(true);
    if (t.acquisti()) {
        const LetturaEsercizio bloccato = leggiEsercizioPerAggiornare(tx, annoNota);
        if (!bloccato.ok || !bloccato.esercizio) {
            return fallita(true);
        }
        Esercizio e = *bloccato.esercizio;
        e.ctprotacq += 1;
        t.protocollo = e.ctprotacq;
        if (!scriviEsercizio(tx, e)) {
            return fallita(true);
        }
    }
    t.numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
    if (t.numreg <= 0)
        return fallita(false);
    if (!nota.righe.isEmpty()) {
        int id = ocursorid->nuovoid(QStringLiteral("partmovi"), int(nota.righe.size()));
        if (id <= 0)
            return fallita(false);
        for (RigaPartita &r : nota.righe) {
            r.id_movi = id++;
            r.numreg_id = t.numreg;
        }
    }
    if (!scriviPartita(tx, nota)) {
        return fallita(true);
    }
    // The note posts as the stored entry does in a rebuild of the totals.
    VariazioniTotali totali;
    totali.Contipartita(nota, QStringLiteral("+"));
    if (!totali.registra(tx, annoNota))
        return fallita(false);
    // The invoice is saved in its own year, which stays current afterwards.
    const int annoFattura = doc.datareg.year();
    if (odatigen->esercur != annoFattura)
        odatigen->puntaesercizio(annoFattura);
    Partita aggiornata = fattura;
    esito.documento = scrivipartita(aggiornata, od);
    if (!esito.documento.registrata)
        return fallita(false);  // the guard rolls the note back too
    if (!tx.commit()) {
        return fallita(true);
    }
    ripristino.mantieni();
    fattura = aggiornata;
    esito.registrata = true;
    esito.lnrifprimanota = t.numreg;
    esito.protocollo = t.protocollo;
    FaMyAlert(QStringLiteral("Controllare sequenza del protocollo, Nota n.: ") + QString::number(t.numreg));
    return esito;
}

} // namespace tavrin
