#include "journal/core/notacredito.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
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

// The year of a note that may be written, and its currency.
struct AnnoNota {
    int anno = 0;
    int valutaAnno = VALUTA_EURO;
};

// The checks of the note's date, before anything is written: a date, within the last fiscal
// year, of a year that exists. Nothing, after its message, when the note cannot be dated so.
std::optional<AnnoNota> annoDellaNota(database_link &link, const QDate &data)
{
    const std::optional<Esercizio> annoLetto = esercizioDellaData(link, data, QDate(), false);
    if (!annoLetto)
        return std::nullopt;
    AnnoNota a;
    a.anno = data.year();
    a.valutaAnno = valutaOEuro(annoLetto->valutaeser);
    return a;
}

// The failure of a step of the store: the engine's error shown or not.
enum class PassoNota { Fatto, ErroreMotore, Fallito };

// The note's store in the open transaction `tx`: the purchase protocol of the note's year, the
// note's number and line ids, its rows (only inserted), its totals in its own year, then the
// invoice `aggiornata` saved as the entry save does it in its payment mode, in its own year.
PassoNota scriviNota(Transazione &tx, const ContiImpostazioni &conti, Partita &nota, int annoNota, Partita &aggiornata,
                     const OpzioniSalvataggio &od, EsitoNotaCredito &esito)
{
    TestataPartita &t = nota.testata;
    if (t.acquisti()) {
        const LetturaEsercizio bloccato = leggiEsercizioPerAggiornare(tx, annoNota);
        if (!bloccato.ok || !bloccato.esercizio)
            return PassoNota::ErroreMotore;
        Esercizio e = *bloccato.esercizio;
        e.ctprotacq += 1;
        t.protocollo = e.ctprotacq;
        if (!scriviEsercizio(tx, e))
            return PassoNota::ErroreMotore;
    }
    t.numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
    if (t.numreg <= 0)
        return PassoNota::Fallito;
    if (!nota.righe.isEmpty()) {
        int id = ocursorid->nuovoid(QStringLiteral("partmovi"), int(nota.righe.size()));
        if (id <= 0)
            return PassoNota::Fallito;
        for (RigaPartita &r : nota.righe) {
            r.id_movi = id++;
            r.numreg_id = t.numreg;
        }
    }
    if (!scriviTestataERighe(tx, nota, ScritturaPartita::Nuova))
        return PassoNota::ErroreMotore;
    // The note posts as the stored entry does in a rebuild of the totals.
    VariazioniTotali totali;
    totali.Contipartita(conti, nota, Segno::Aggiungi);
    if (!totali.registra(tx, annoNota))
        return PassoNota::Fallito;
    // The invoice is saved in its own year, which stays current afterwards.
    const int annoFattura = aggiornata.testata.datareg.year();
    if (odatigen->esercur != annoFattura)
        odatigen->puntaesercizio(annoFattura);
    esito.documento = scrivipartita(aggiornata, od);
    if (!esito.documento.registrata)
        return PassoNota::Fallito;  // the guard rolls the note back too
    return PassoNota::Fatto;
}

} // namespace

double CambioNota::converti(double importo) const
{
    if (valutaDoc == valutaNota)
        return Arrotonda(importo, valutaNota);
    return Arrotonda(Arrotonda(importo * cambioDoc / cambioNota, valutaNota), valutaNota);
}

RigheStornate righeStornate(const QList<RigaPartita> &fattura, const CambioNota &cambio)
{
    RigheStornate s;
    double dare = 0, avere = 0;
    for (const RigaPartita &r : fattura) {
        if (r.senzaConto())
            continue;
        RigaPartita n;
        n.gruppo = r.gruppo;
        n.conto = r.conto;
        n.sotto = r.sotto;
        n.contoalfa = r.idConto();
        n.dareavere = r.dareavere == A ? D : A;
        n.importo = cambio.converti(r.importo);
        n.codiva = r.codiva;
        (n.dareavere == D ? dare : avere) += n.importo;
        s.righe << n;
    }
    s.differenza = Arrotonda(dare - avere, cambio.valutaNota);
    return s;
}

QList<RigaPartita> righeDellaNota(const QList<RigaPartita> &stornate, const std::optional<RigaPartita> &abbuono,
                                  const QDate &data, int valuta)
{
    QList<RigaPartita> righe;
    if (abbuono)
        righe << *abbuono;
    righe << stornate;
    for (RigaPartita &n : righe) {
        n.importo = Arrotonda(n.importo, valuta);
        n.datareg = data;
        n.codnatura.clear();
    }
    return righe;
}

namespace {

// The rate of the note: every amount of the invoice goes into the note's currency with it.
// Nothing, after its message, when a currency has no rate.
std::optional<CambioNota> cambioDellaNota(int valutaDoc, int valutaAnno)
{
    if (!convertibile(valutaDoc, valutaAnno) || !convertibile(valutaAnno, valutaDoc)) {
        FaMyAlert(testoSenzaCambio(valutaDoc, valutaAnno, QStringLiteral("nota di credito non registrata.")));
        return std::nullopt;
    }
    CambioNota cambio;
    cambio.valutaDoc = valutaDoc;
    cambio.valutaNota = valutaAnno;
    if (valutaDoc != valutaAnno) {
        cambio.cambioDoc = *cambioValuta(valutaDoc);
        cambio.cambioNota = *cambioValuta(valutaAnno);
    }
    return cambio;
}

// The note of the invoice, not yet numbered: the header, then the lines, the invoice's swapped
// and converted, the rounding's difference taken by a write-off line first. Without the
// settings' write-off account the note would not balance: nothing, after the message.
std::optional<Partita> notaDellaFattura(const Partita &fattura, const QDate &data, const CambioNota &cambio)
{
    const TestataPartita &doc = fattura.testata;
    Partita nota;
    TestataPartita &t = nota.testata;
    t = testataNota(doc, data, cambio.valutaNota, cambio.converti(doc.importot));
    t.ritirpef = cambio.converti(doc.ritirpef);
    t.ritprevi = cambio.converti(doc.ritprevi);
    const RigheStornate stornate = righeStornate(fattura.righe, cambio);
    std::optional<RigaPartita> abbuono;
    if (double differenza = stornate.differenza; !stessoImporto(differenza, 0, cambio.valutaNota)) {
        QList<RigaMaschera> riga;
        StatoPartita::rigaabbuono(differenza, t.settore, t.codspesa, riga);
        if (riga.isEmpty() || riga.first().senzaConto()) {
            FaMyAlert(QStringLiteral("ERRORE:Nota di credito non creata. Controllare."));
            return std::nullopt;
        }
        abbuono = riga.first();
    }
    nota.righe = righeDellaNota(stornate.righe, abbuono, data, cambio.valutaNota);
    return nota;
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
    if (doc.numreg <= 0 || doc.codspesa != CODSPESA_FATTURA || doc.tipo || doc.saldato || !zeroEsatto(doc.riscosso))
        return esito;

    // The checks: the date and its year.
    const std::optional<AnnoNota> anno = annoDellaNota(link, data);
    if (!anno)
        return esito;
    const int annoNota = anno->anno;
    const int valutaAnno = anno->valutaAnno;
    // The settings' accounts with which the note posts to the totals.
    const std::optional<ContiImpostazioni> conti = contiImpostazioniOAvviso();
    if (!conti)
        return esito;
    // The note's year made current; the caller's year comes back on every failure.
    RipristinoAnno ripristino(odatigen->esercur);
    if (annoNota != odatigen->esercur)
        odatigen->puntaesercizio(annoNota);
    // The currencies, then the note itself.
    const std::optional<CambioNota> cambio = cambioDellaNota(valutaOEuro(doc.valuta), valutaAnno);
    if (!cambio)
        return esito;
    const int valutaDoc = cambio->valutaDoc;
    std::optional<Partita> costruita = notaDellaFattura(fattura, data, *cambio);
    if (!costruita)
        return esito;
    Partita &nota = *costruita;
    const TestataPartita &t = nota.testata;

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

    // One transaction for the note, its protocol, its totals and the invoice; a failed step
    // shows its error and rolls everything back before the message.
    Partita aggiornata = fattura;
    Transazione tx(link);
    PassoNota passo = tx.aperta() ? scriviNota(tx, *conti, nota, annoNota, aggiornata, od, esito) : PassoNota::ErroreMotore;
    if (passo == PassoNota::Fatto && !tx.commit())
        passo = PassoNota::ErroreMotore;
    if (passo != PassoNota::Fatto) {
        if (passo == PassoNota::ErroreMotore)
            IOErr();
        tx.rollback();
        FaMyAlert(QStringLiteral("ERRORE:Nota di credito non creata. Controllare."));
        esito.lnrifprimanota = 0;
        return esito;
    }

    // The report: the invoice as re-saved, the note's number and protocol.
    ripristino.mantieni();
    fattura = aggiornata;
    esito.registrata = true;
    esito.lnrifprimanota = t.numreg;
    esito.protocollo = t.protocollo;
    FaMyAlert(QStringLiteral("Controllare sequenza del protocollo, Nota n.: ") + QString::number(t.numreg));
    return esito;
}

} // namespace tavrin
