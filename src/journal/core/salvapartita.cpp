#include "journal/core/salvapartita.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "journal/core/scadenzepartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/conti.h"
#include "library/core/configurati.h"
#include "library/core/controllopartita.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"

#include <map>

namespace tavrin {

namespace {

const QString SI = QStringLiteral("S");

// The wait window for the writing part of the save, removed on every way out.
class Attesa {
public:
    Attesa() { WaitStart(QStringLiteral("Operazione di scrittura in corso")); }
    ~Attesa() { WaitEnd(); }
    Attesa(const Attesa &) = delete;
    Attesa &operator=(const Attesa &) = delete;
};

// The purchase entries registered after `data` within the year that took a protocol of their own.
std::optional<int> fattureSuccessive(database_link &link, const QDate &data, const QDate &fine)
{
    const auto r = link.eseguiquery2(
        QStringLiteral("SELECT count(*) FROM %1.partcapo WHERE datareg > ? AND datareg <= ? AND "
                       "(codspesa > 1 OR trim(substr(codpartita, 2, 2)) = 'FC') AND +tipo = 0 AND +settore = 1")
            .arg(link.schema()),
        {data, fine});
    if (!r || r->righe() == 0)
        return std::nullopt;
    return int(r->intero(0, 0));
}

// The entry takes a purchase protocol of its own: a purchase document or "FC" movement that is
// not a payment entry.
bool prendeProtocollo(const TestataPartita &t)
{
    return t.acquisti() && !t.tipo && (t.documento() || t.codice().fc());
}

// The year's counters after the new entry (step of the numbering): purchases the protocol, sales
// documents the standard or additional numbering, with the document date.
void avanzaContatori(Esercizio &e, const TestataPartita &t, bool numerazioneAggiuntiva)
{
    if (!(t.documento() || t.codice().fc()))
        return;
    if (t.acquisti()) {
        if (t.protocollo == e.ctprotacq + 1)
            e.ctprotacq = t.protocollo;
        return;
    }
    if (t.settore != SETTORE_VENDITE || t.tipo || !t.documento())
        return;
    const qint64 numero = numeroDocumento(t.codocum);
    if (numerazioneAggiuntiva) {
        if (numero == qint64(e.ctfnonstd) + 1) {
            e.ctfnonstd = int(numero);
            e.datafnstd = t.datadocum;
        }
        return;
    }
    if (numero == qint64(e.ctfattven) + 1 || (numero == e.ctfattven && !t.num2.trimmed().isEmpty())) {
        e.ctfattven = int(numero);
        e.num2fatt = t.num2.trimmed();
        e.lastdfven = t.datadocum;
    }
}

// The accounts of the entry's lines, read from the chart at once (each lookup of the save then
// reads nothing more; a failed read leaves the lookups to read them one by one). True when they
// were read from the file now (not for an entry without lines, nor when the read failed).
bool leggiContiDelleRighe(const Partita &p)
{
    QStringList ids;
    for (const RigaPartita &r : p.righe)
        ids << r.idConto();
    return !ids.isEmpty() && leggiContiInsieme(ids);
}

// The year row that the last save left in odatigen->datiesercizio, as it wrote it, and the
// database's version just after its commit: while the version stays, the row is what the table
// holds.
struct AnnoLasciato {
    int anno = 0;
    quint64 versione = 0;
    Esercizio riga;
};
std::optional<AnnoLasciato> &annoLasciato()
{
    static std::optional<AnnoLasciato> a;
    return a;
}

// After a committed save: the current year's row as written, or nothing when it is not known.
void lasciaAnno(const database_link &link, const std::optional<Esercizio> &riga)
{
    const std::optional<quint64> versione = link.txnlevel() == 0 ? link.versioneDati() : std::nullopt;
    if (riga && versione && odatigen)
        annoLasciato() = AnnoLasciato{odatigen->esercur, *versione, *riga};
    else
        annoLasciato().reset();
}

// True when `corrente`, the current year's row as kept, is the one the last save left and the
// database is still at the version of that save's commit (`versione`, taken just after a read
// outside any transaction).
bool annoLasciatoInvariato(const std::optional<quint64> &versione, const std::optional<Esercizio> &corrente)
{
    const std::optional<AnnoLasciato> &a = annoLasciato();
    return a && versione && corrente && odatigen && a->anno == odatigen->esercur && a->versione == *versione &&
           a->riga == *corrente;
}

// Why a valid registration date is refused: "La data dd-mm-yyyy non cade in un esercizio
// dell'azienda." when its year is not one of the company's fiscal years (`anni` answers whether a
// year has its row, nothing when it could not be read), "La data dd-mm-yyyy precede la data del
// documento dd-mm-yyyy." when a payment or collection precedes its document's date `documento`
// (when given). "" when the date is accepted; nothing when the year could not be read (the error
// recorded). An empty or invalid date is the callers' "Scrittura senza data.".
using AnnoEsistente = std::function<std::optional<bool>(int anno)>;
std::optional<QString> rifiutoDataRegistrazione(const QDate &data, const AnnoEsistente &anni, const QDate &documento)
{
    const std::optional<bool> esiste = anni(data.year());
    if (!esiste)
        return std::nullopt;
    if (!*esiste)
        return QStringLiteral("La data %1 non cade in un esercizio dell'azienda.").arg(formatoData(data));
    if (documento.isValid() && data < documento)
        return QStringLiteral("La data %1 precede la data del documento %2.").arg(formatoData(data), formatoData(documento));
    return QString();
}

// Whether the company has the fiscal year, read on the link; nothing when the read failed.
std::optional<bool> esercizioEsistente(database_link &link, int anno)
{
    if (odatigen && anno == odatigen->esercur && odatigen->datiesercizio.righe() == 1)
        return true;
    const LetturaEsercizio l = leggiRigaEsercizio(link, anno);
    if (!l.ok)
        return std::nullopt;
    return l.esercizio.has_value();
}

// Shows the error recorded by the failed step (the steps that show their own have done so).
void mostraErrore()
{
    if (ErrNum() != 0)
        IOErr();
}

} // namespace

bool chiusaDalPagamento(const TestataPartita &t, double importo, double abbuono)
{
    const int valuta = valutaOEuro(t.valuta);
    const double dovuto = Arrotonda(qAbs(t.importot) - qAbs(t.ritirpef) - qAbs(t.ritprevi), valuta);
    const double riscosso = Arrotonda(t.riscosso + importo, valuta);
    return riscosso >= dovuto || stessoImporto(riscosso, dovuto, valuta) || !zeroEsatto(abbuono);
}

bool domandaEliminaScadenze()
{
    return FaMyAlert(QStringLiteral("La partita è chiusa. Vuoi che le scadenze siano eliminate automaticamente?"), 1) == SI;
}

QString descrizioneScadenza(const TestataPartita &t)
{
    const QString testo = t.documento() ? QStringLiteral("F. ") + t.codocum.trimmed() + QStringLiteral(": ") + t.denom.left(28)
                                        : t.causale.left(40);
    return testo.left(40);
}

int codiceElaborazioneScadenza(int settore, bool riba)
{
    return (settore == SETTORE_VENDITE ? 102 : 101) + (riba ? 10 : 0);
}

std::optional<int> ctrldoppioneacq(const QDate &datadocum, const QString &codocum, int codcliforn)
{
    if (!odbzelnor)
        return std::nullopt;
    const auto r = odbzelnor->eseguiquery2(
        // Through the index of a supplier's documents by date; the other terms only filter its rows.
        QStringLiteral("SELECT count(*) FROM %1.partcapo WHERE codcliforn = ? AND datadocum = ? AND +settore = 1 AND "
                       "+tipo = 0 AND trim(codocum) = ?")
            .arg(odbzelnor->schema()),
        {codcliforn, datadocum, codocum.trimmed()});
    if (!r || r->righe() == 0)
        return std::nullopt;
    return int(r->intero(0, 0));
}

double ritenutaDelleRighe(const TestataPartita &t, const QList<RigaPartita> &righe, const ContoDiTipo &diRitenuta)
{
    double ritenute = 0;
    for (const RigaPartita &r : righe)
        if (diRitenuta(r)) {
            const bool aggiunge = t.acquisti() ? !r.dare() : r.dare();
            ritenute += aggiunge ? r.importo : -r.importo;
        }
    return Arrotonda(ritenute, t.valuta > 0 ? t.valuta : VALUTA_EURO);
}

std::optional<Esercizio> esercizioDellaData(database_link &link, const QDate &data, const QDate &documento, bool corrente)
{
    if (!data.isValid()) {
        FaMyAlert(QStringLiteral("Scrittura senza data."));
        return std::nullopt;
    }
    LetturaEsercizio letto;
    const auto anni = [&](int anno) -> std::optional<bool> {
        if (anno > odatigen->lasteserc)
            return false;
        if (corrente && anno != odatigen->esercur)
            odatigen->puntaesercizio(anno);
        letto = leggiRigaEsercizio(link, anno);
        return letto.ok ? std::optional<bool>(letto.esercizio.has_value()) : std::nullopt;
    };
    const std::optional<QString> rifiuto = rifiutoDataRegistrazione(data, anni, documento);
    if (!rifiuto) {
        IOErr();
        return std::nullopt;
    }
    if (!rifiuto->isEmpty() || !letto.esercizio) {
        FaMyAlert(QStringLiteral("Data pagamento inaccettabile. ") + *rifiuto);
        return std::nullopt;
    }
    return letto.esercizio;
}

CompletamentoTestata completaTestata(const Partita &entrata, const OpzioniSalvataggio &o, const ContoDiTipo &diRitenuta,
                                     const ContoDiTipo &diIva)
{
    CompletamentoTestata c;
    TestataPartita &t = c.testata;
    t = entrata.testata;
    const bool nuova = o.inaggiornamento <= 0;
    // Payments blocked on a purchase invoice.
    if (t.acquisti() && t.codspesa == CODSPESA_FATTURA && !t.tipo) {
        CodicePartita codice(t.codpartita);
        codice.impostaPosizione1(o.bloccoPagamenti ? QStringLiteral("9") : QStringLiteral(" "));
        t.codpartita = codice.memorizzato();
    }
    if (!t.forzaelcf.isEmpty())
        t.forzaelcf = t.forzaelcf.toUpper();

    // Withholding and VAT of the lines (before the settlement fields, which use them): a purchase
    // withholding is a credit, a sales one a debit; purchase VAT a debit, sales VAT a credit.
    const int valuta = valutaOEuro(t.valuta);
    double iva = 0;
    bool conRitenuta = false;
    for (const RigaPartita &r : entrata.righe) {
        conRitenuta = conRitenuta || diRitenuta(r);
        if (diIva(r)) {
            const bool aggiunge = t.acquisti() ? r.dare() : !r.dare();
            iva += aggiunge ? r.importo : -r.importo;
        }
    }
    t.ritirpef = ritenutaDelleRighe(t, entrata.righe, diRitenuta);
    t.totiva = Arrotonda(iva, valuta);
    if (t.documento())
        t.conritirpe = conRitenuta;
    c.netto = Arrotonda(t.importot - t.ritirpef - t.ritprevi, valuta);

    // Settlement fields: a stored entry saved again or after its payment, or a new one.
    if (!nuova) {
        t.numreg = o.inaggiornamento;
        if (o.modo == 1) {
            if (o.dasaldare && t.datasaldo.isValid() && t.datasaldo == t.datareg) {
                if (t.documento())
                    t.riscosso = c.netto;
                t.saldato = true;
            }
        } else {
            c.chiusa = tavrin::chiusaDalPagamento(t, o.importo, o.abbuono);
            t.riscosso = Arrotonda(t.riscosso + o.importo, valuta);
            if (c.chiusa) {
                t.saldato = true;
                t.datasaldo = o.datapagamento;
            }
        }
        if (t.tipo) {
            t.saldato = true;
            if (!t.acquisti())
                t.protocollo = 0;
        }
        if (t.codspesa < CODSPESA_FATTURA && t.datasaldo.isValid())
            t.datasaldo = t.datareg;
    } else {
        if (t.documento())
            t.direttific = false;
        if (t.tipo)
            t.saldato = true;
        if (t.datareg == t.datasaldo && t.saldato) {
            t.pagcontest = true;
            t.riscosso = c.netto;
        }
    }
    // An entry in its own currency has no exchange rate (a foreign one is looked up by the caller).
    if (!(t.valutaorig > 0 && t.valutaorig != t.valuta))
        t.cambio = 0;
    return c;
}

ScadenzaDaScrivere fissaScadenze(TestataPartita &t, const std::optional<ScadenzePartita> &scadenze, bool eliminaScadenze)
{
    ScadenzaDaScrivere terza;
    if (eliminaScadenze) {
        t.datascadf1 = QDate();
        t.datascadf2 = QDate();
        t.impscad1 = 0;
        t.impscad2 = 0;
    } else if (scadenze) {
        t.datascadf1 = scadenze->data1;
        t.impscad1 = scadenze->importo1;
        t.datascadf2 = scadenze->data2;
        t.impscad2 = scadenze->importo2;
        terza = {scadenze->data3, scadenze->importo3};
    }
    return terza;
}

VariazioniPerAnno variazioniDelSalvataggio(const Partita *memorizzata, const Partita &p, bool comeNonSaldata,
                                           const PostingDi &postingDi)
{
    VariazioniPerAnno v;
    const auto posta = [&](const Partita &entrata, Segno segno, bool nonSaldata) {
        VariazioniTotali &anno = v[entrata.testata.datareg.year()];
        for (const RigaPartita &r : entrata.righe) {
            RigaPosting rp = postingDi(entrata.testata, r, segno);
            if (nonSaldata)
                rp.saldato = false;
            anno.Contipartita(rp);
        }
    };
    if (memorizzata)
        posta(*memorizzata, Segno::Togli, false);
    posta(p, Segno::Aggiungi, comeNonSaldata);
    return v;
}

ScadenzeEntrata scadenzeDelSalvataggio(const TestataPartita &t, const TestataPartita *memorizzata,
                                       const ScadenzaDaScrivere &terza, bool eliminaScadenze, bool riba)
{
    ScadenzeEntrata s;
    s.numreg = t.numreg;
    s.descrizione = descrizioneScadenza(t);
    s.codelab = codiceElaborazioneScadenza(t.settore, riba);
    s.eliminaTutte = eliminaScadenze;
    // Only an unsettled entry keeps due items.
    if (!eliminaScadenze && !t.datasaldo.isValid()) {
        if (memorizzata) {
            s.prima = {memorizzata->datascadf1, memorizzata->impscad1};
            s.seconda = {memorizzata->datascadf2, memorizzata->impscad2};
        }
        s.nuovaPrima = {t.datascadf1, t.impscad1};
        s.nuovaSeconda = {t.datascadf2, t.impscad2};
        s.terza = terza;
        s.scrivi = true;
    }
    return s;
}

bool numeroFatturaInaccettabile(const Esercizio &bloccato, const Esercizio &letto, const TestataPartita &t,
                                bool numerazioneAggiuntiva)
{
    if (!bloccato.normale() || t.settore != SETTORE_VENDITE || !t.documento() || t.tipo)
        return false;
    const bool mosso = numerazioneAggiuntiva
                           ? bloccato.ctfnonstd != letto.ctfnonstd
                           : bloccato.ctfattven != letto.ctfattven || bloccato.num2fatt != letto.num2fatt;
    Esercizio prova = bloccato;
    avanzaContatori(prova, t, numerazioneAggiuntiva);
    const bool segue = numerazioneAggiuntiva ? prova.ctfnonstd != bloccato.ctfnonstd
                                             : prova.ctfattven != bloccato.ctfattven || prova.num2fatt != bloccato.num2fatt;
    return mosso && !segue;
}

bool contropartiteIncoerenti(const Partita &p, const QString &contocli, const QString &contoforn, double netto)
{
    const TestataPartita &t = p.testata;
    if (t.codspesa != CODSPESA_FATTURA || t.tipo || !zeroEsatto(t.riscosso))
        return false;
    const QString conto = t.settore == SETTORE_VENDITE ? contocli : contoforn;
    if (conto.isEmpty())
        return false;
    const QString lato = t.settore == SETTORE_VENDITE ? QStringLiteral("D") : QStringLiteral("A");
    double somma = 0;
    for (const RigaPartita &r : p.righe)
        if (r.idConto() == conto && r.dareavere == lato)
            somma += r.importo;
    return !stessoImporto(somma, netto, valutaOEuro(t.valuta));
}

namespace {

// What the checks before the writing have read and the writing uses.
struct Premesse {
    std::optional<Esercizio> annoLetto;  // the year row as the check read it
    ContiLetti conti;                    // the chart rows the check read
    // The database's version at which the check read the chart and the year (SQLite, outside any
    // transaction; nothing when the file changed between the reads): the same version under the
    // save's lock means they are still what it holds.
    std::optional<quint64> versioneLettura;
    ContiImpostazioni impostazioni;      // the settings' accounts the checks and the writing use
    bool aggiuntivaAttiva = false;       // the additional sales numbering is enabled
    QString num2fsntd;                   // its suffix
    bool controllaDoppione = false;      // a new purchase document, looked for among the stored ones
};

// The refusals and questions, in their order, before anything is written: a locked form, a
// registration date empty, outside the company's years or (a payment entry) before its
// document, a movement without settlement date, the entry check (it rounds and drops empty
// lines), a payment without its document, an opening not on the year's first day, the year row,
// the protocol sequence. Nothing when the save stops (`esito.chiudi` set when the form closes).
std::optional<Premesse> controllaPrimaDiScrivere(database_link &link, Partita &partita, const OpzioniSalvataggio &o,
                                                 EsitoSalvataggio &esito)
{
    const bool nuova = o.inaggiornamento <= 0;
    // A form locked after storing its new entry.
    if (o.bloccamodifiche) {
        FaMyAlert(QStringLiteral("Non sono accettate modifiche dopo la registrazione. Richiama la partita."));
        esito.chiudi = true;
        return std::nullopt;
    }
    TestataPartita &typed = partita.testata;
    // The registration date: valid, in one of the company's years, a payment entry not before
    // its document.
    if (!typed.datareg.isValid()) {
        FaMyAlert(QStringLiteral("Scrittura senza data."));
        return std::nullopt;
    }
    const std::optional<QString> rifiuto = rifiutoDataRegistrazione(
        typed.datareg, [&link](int anno) { return esercizioEsistente(link, anno); },
        typed.tipo ? typed.datadocum : QDate());
    if (!rifiuto) {
        mostraErrore();
        return std::nullopt;
    }
    if (!rifiuto->isEmpty()) {
        FaMyAlert(*rifiuto + QStringLiteral(" Registrazione annullata."));
        return std::nullopt;
    }
    // A movement without settlement date.
    if (typed.movimento() && !typed.datasaldo.isValid() &&
        FaMyAlert(QStringLiteral("Il movimento è privo della data saldo. Vuoi farne un Giroconto di pura COMPETENZA?"), 1) !=
            SI)
        return std::nullopt;

    // The settings' accounts; the current year made current again; the entry check.
    Premesse pr;
    if (const auto letti = contiImpostazioniOAvviso())
        pr.impostazioni = *letti;
    else
        return std::nullopt;
    quint64 avvisiAllaLettura = 0;
    {
        const ContiLettiUnaVolta conti;
        // The chart first: its read finds the file as it is now, changed or not.
        const bool contiLetti = leggiContiDelleRighe(partita);
        // A server that dropped the link, or cannot be reached, has been named by the link: the
        // save stops here, before any check reads what the link cannot give.
        if (!contiLetti && link.connessioneCaduta())
            return std::nullopt;
        const std::optional<quint64> versione =
            contiLetti && link.txnlevel() == 0 ? link.versioneDati() : std::nullopt;
        // The current year made current again: read, unless the row the last save left is what
        // the file still holds.
        pr.annoLetto = esercizioCorrente();
        if (!annoLasciatoInvariato(versione, pr.annoLetto)) {
            odatigen->puntaesercizio(odatigen->esercur);
            pr.annoLetto = esercizioCorrente();
        }
        if (versione && link.versioneDati() == versione)
            pr.versioneLettura = versione;
        avvisiAllaLettura = avvisiMostrati();
        const int ctprotacqLetto = pr.annoLetto ? pr.annoLetto->ctprotacq : 0;
        if (CtrlPartita(pr.impostazioni, typed, partita.righe, o.inaggiornamento, ctprotacqLetto, o.lnparticolare)
                .erronea())
            return std::nullopt;
        pr.conti = conti.finora();
    }

    // Company settings.
    pr.aggiuntivaAttiva = odatigen->impostazione(QStringLiteral("ckfattnstd")).toInt() == 1;
    pr.num2fsntd = odatigen->impostazione(QStringLiteral("num2fsntd")).toString().trimmed();

    // A new purchase document is looked for among the supplier's stored ones once, inside the
    // save's transaction, where another workstation cannot store the same document meanwhile.
    pr.controllaDoppione = nuova && typed.acquisti() && !typed.tipo && typed.documento() && typed.datadocum.isValid() &&
                           !typed.codocum.trimmed().isEmpty() && typed.codcliforn != 0;
    // A payment entry without its document's reference.
    if (typed.tipo && !typed.codocum.trimmed().isEmpty() && typed.datadocum.isValid() && typed.madrerata <= 0 &&
        FaMyAlert(QStringLiteral("Non è indicato il riferimento alla fattura origine.PROSEGUI?"), 1) != SI)
        return std::nullopt;
    // An opening entry is dated the year's first day.
    if (typed.diapertura > 0 && typed.datareg != odatigen->esercinit) {
        FaMyAlert(QStringLiteral("Registrazione di apertura: richiede 1° gennaio"));
        return std::nullopt;
    }
    // The year row as stored now: the one just read unless a message has been shown since
    // (the user may have paused over it while another workstation stored an entry).
    const LetturaEsercizio anno = pr.annoLetto && avvisiMostrati() == avvisiAllaLettura
                                      ? LetturaEsercizio{true, pr.annoLetto}
                                      : leggiRigaEsercizio(link, odatigen->esercur);
    if (!anno.ok || !anno.esercizio) {
        mostraErrore();
        return std::nullopt;
    }
    // Protocol sequence: a new purchase protocol before invoices registered later.
    if (nuova && prendeProtocollo(typed) && anno.esercizio->ctprotacq > 0) {
        const auto dopo = fattureSuccessive(link, typed.datareg, odatigen->esercend);
        if (!dopo) {
            IOErr();
            return std::nullopt;
        }
        if (*dopo > 0 &&
            FaMyAlert(QStringLiteral("Esistono fatture con data posteriore. Il protocollo andrebbe fuori sequenza. PROSEGUI?"),
                      1) != SI)
            return std::nullopt;
    }
    return pr;
}

// A stored entry being saved again, inside the save's transaction: its header row locked, the
// entry read as the table holds it now, and the new lines given their ids. Nothing when it
// failed (the error shown) or the entry is no longer stored (said so).
std::optional<Partita> leggiMemorizzata(Transazione &tx, Partita &p)
{
    const int numreg = p.testata.numreg;
    if (!bloccaPartita(tx, numreg)) {
        tx.rollback();
        mostraErrore();
        return std::nullopt;
    }
    std::optional<Partita> memorizzata = leggiPartita(tx.link(), numreg);
    if (!memorizzata) {
        tx.rollback();
        mostraErrore();
        return std::nullopt;
    }
    if (memorizzata->testata.numreg == 0) {
        tx.rollback();
        FaMyAlert(QStringLiteral("La partita n. %1 non risulta più registrata.").arg(numreg));
        return std::nullopt;
    }
    // Lines without id take one block (the allocator shows its own failure).
    int senzaId = 0;
    for (const RigaPartita &r : p.righe)
        senzaId += r.id_movi < 1 ? 1 : 0;
    if (senzaId > 0) {
        int id = ocursorid->nuovoid(QStringLiteral("partmovi"), senzaId);
        if (id <= 0)
            return std::nullopt;
        for (RigaPartita &r : p.righe)
            if (r.id_movi < 1)
                r.id_movi = id++;
    }
    return memorizzata;
}

// A new entry, inside the save's transaction: the duplicate purchase document and the sales
// number refused, then its protocol, its number and its lines' ids, and the year's counters
// advanced in `e` (the locked year row). False when the save stops (said so, or the allocator
// has shown its failure).
bool numeraNuova(Transazione &tx, Partita &p, Esercizio &e, const Premesse &pr)
{
    TestataPartita &t = p.testata;
    // A purchase document already stored, by this or another workstation.
    if (pr.controllaDoppione) {
        const auto doppi = ctrldoppioneacq(t.datadocum, t.codocum, t.codcliforn);
        if (!doppi || *doppi > 0) {
            tx.rollback();
            if (!doppi)
                IOErr();
            else
                FaMyAlert(QStringLiteral("Risultano fatture con gli stessi estremi."));
            return false;
        }
    }
    // A sales number checked against counters that another workstation has moved since.
    const bool aggiuntiva = pr.aggiuntivaAttiva && t.num2.trimmed() == pr.num2fsntd && !pr.num2fsntd.isEmpty();
    if (pr.annoLetto && numeroFatturaInaccettabile(e, *pr.annoLetto, t, aggiuntiva)) {
        tx.rollback();
        FaMyAlert(QStringLiteral("ERRORE: Numero Fattura inaccettabile."));
        return false;
    }
    t.protocollo = prendeProtocollo(t) ? e.ctprotacq + 1 : 0;
    // The entry's number and its lines' ids, both counters read and advanced at once.
    if (p.righe.isEmpty()) {
        t.numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
        if (t.numreg <= 0)
            return false;
    } else {
        const std::vector<int> primi =
            ocursorid->nuoviid({{QStringLiteral("partcapo"), 1}, {QStringLiteral("partmovi"), int(p.righe.size())}});
        if (primi.size() != 2)
            return false;
        t.numreg = primi[0];
        int id = primi[1];
        for (RigaPartita &r : p.righe)
            r.id_movi = id++;
    }
    avanzaContatori(e, t, aggiuntiva);
    return true;
}

// Everything the save stores, in one write transaction through the link's guard: the year row
// locked, the stored entry read (or the new one numbered), header and lines, the year's
// counters, the due items and the totals as amounts added; committed only when every write
// held. False when nothing was stored (the reason shown).
bool memorizza(database_link &link, Partita &p, const OpzioniSalvataggio &o, const Premesse &pr,
               const ScadenzaDaScrivere &terza, bool eliminaScadenze)
{
    const bool nuova = o.inaggiornamento <= 0;
    TestataPartita &t = p.testata;
    Transazione tx(link);
    // Nothing has changed in the database since the check read the year and the chart: what it
    // read is what the lock now holds. Else both are read again under the lock.
    const bool invariato = tx.aperta() && link.txnlevel() == 1 && pr.versioneLettura && pr.annoLetto &&
                           link.versioneDati() == pr.versioneLettura;
    // The accounts that the lines' totals and checks read, each once while the lock is held.
    const ContiLettiUnaVolta conti(invariato ? pr.conti : ContiLetti());
    if (!tx.aperta()) {
        mostraErrore();
        return false;
    }
    if (!invariato)
        leggiContiDelleRighe(p);
    const LetturaEsercizio bloccato =
        invariato ? LetturaEsercizio{true, pr.annoLetto} : leggiEsercizioPerAggiornare(tx, odatigen->esercur);
    if (!bloccato.ok || !bloccato.esercizio) {
        tx.rollback();
        mostraErrore();
        return false;
    }
    Esercizio e = *bloccato.esercizio;
    std::optional<Partita> memorizzata;
    if (!nuova) {
        memorizzata = leggiMemorizzata(tx, p);
        if (!memorizzata)
            return false;
    } else if (!numeraNuova(tx, p, e, pr)) {
        return false;
    }
    for (RigaPartita &r : p.righe) {
        r.numreg_id = t.numreg;
        r.datareg = t.datareg;
        r.contoalfa = r.idConto();
    }

    // Totals: the stored lines out as they were posted, the new ones in (a save after a payment
    // posts its lines as not settled); the due items.
    const VariazioniPerAnno variazioni =
        variazioniDelSalvataggio(memorizzata ? &*memorizzata : nullptr, p, o.modo == 2,
                                 [&pr](const TestataPartita &testata, const RigaPartita &riga, Segno segno) {
                                     return postingDiRiga(pr.impostazioni, testata, riga, segno);
                                 });
    const ScadenzeEntrata scadenze =
        scadenzeDelSalvataggio(t, memorizzata ? &memorizzata->testata : nullptr, terza, eliminaScadenze, o.riba);

    if (!scriviTestataERighe(tx, p, nuova ? ScritturaPartita::Nuova : ScritturaPartita::Aggiorna) ||
        !scriviVariazioniEsercizio(tx, *bloccato.esercizio, e) || !aggiornaScadenze(tx, scadenze)) {
        tx.rollback();
        mostraErrore();
        return false;
    }
    for (const auto &[anno, v] : variazioni)
        if (!v.registra(tx, anno))
            return false;  // the totals have shown their error; the guard rolls back
    // The current year's row as the save leaves it: the kept one with the fields just written
    // when it holds the row the lock held, else read under the lock; kept only once committed.
    const bool annoCorrente = bloccato.esercizio->id_anno == odatigen->esercur;
    std::optional<Risultato> annoDopo;
    if (annoCorrente)
        annoDopo = rigaEsercizioVariata(odatigen->datiesercizio, *bloccato.esercizio, e);
    if (!annoDopo) {
        Risultato annoPrima = odatigen->datiesercizio;
        odatigen->leggiesercizio(odatigen->esercur);
        annoDopo = std::move(odatigen->datiesercizio);
        odatigen->datiesercizio = std::move(annoPrima);
    }
    if (!tx.commit()) {
        mostraErrore();
        return false;
    }
    odatigen->datiesercizio = std::move(*annoDopo);
    lasciaAnno(link, annoCorrente ? std::optional<Esercizio>(e) : std::nullopt);
    return true;
}

} // namespace

EsitoSalvataggio scrivipartita(Partita &partita, const OpzioniSalvataggio &o)
{
    EsitoSalvataggio esito;
    if (!odbzelnor || !odatigen || !ocursorid)
        return esito;
    database_link &link = *odbzelnor;
    const bool nuova = o.inaggiornamento <= 0;

    // The refusals and questions before anything is written.
    const std::optional<Premesse> premesse = controllaPrimaDiScrivere(link, partita, o, esito);
    if (!premesse)
        return esito;

    // The header completed on a copy: the typed entry stays as it is until the commit.
    Attesa attesa;
    CompletamentoTestata completa = completaTestata(
        partita, o,
        [&premesse](const RigaPartita &r) { return ContoIrpef(premesse->impostazioni, r.gruppo, r.conto, r.sotto); },
        [&premesse](const RigaPartita &r) { return ContoIva(premesse->impostazioni, r.gruppo, r.conto, r.sotto); });
    Partita p = partita;
    p.testata = completa.testata;
    TestataPartita &t = p.testata;
    if (nuova)
        lastdatareg = t.datareg;
    // Exchange rate of the document's currency, from the table when not typed.
    if (t.valutaorig > 0 && t.valutaorig != t.valuta && zeroEsatto(t.cambio))
        t.cambio = cambioValuta(t.valutaorig).value_or(0);
    // A document closed by its payment: its due items may go (inside the transaction); else
    // the due dates from the payment terms.
    const bool eliminaScadenze =
        completa.chiusa && (o.eliminaScadenze ? *o.eliminaScadenze : domandaEliminaScadenze());
    const ScadenzaDaScrivere terza = fissaScadenze(t, o.scadenze, eliminaScadenze);

    // The store, under one guard.
    if (!memorizza(link, p, o, *premesse, terza, eliminaScadenze))
        return esito;

    // The report: an invoice's party lines against its amount (shown once the number is known).
    if (contropartiteIncoerenti(p, premesse->impostazioni.contocli, premesse->impostazioni.contoforn, completa.netto))
        FaMyAlert(QStringLiteral("Rif. 1° nota n. ") + QString::number(t.numreg) +
                  QStringLiteral(" - Possibile incoerenza tra importo operazione e contropartite. Controllare."));

    partita = p;
    esito.registrata = true;
    esito.numreg = t.numreg;
    if (nuova && o.modo == 1 && !o.registrachiude)
        esito.blocca = true;
    else
        esito.chiudi = true;
    return esito;
}

} // namespace tavrin
