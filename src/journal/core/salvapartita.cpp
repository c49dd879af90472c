#include "journal/core/salvapartita.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "journal/core/archiviopartite.h"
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

QString impostazioneTesto(const char *campo)
{
    return odatigen ? odatigen->impostazione(QString::fromLatin1(campo)).toString().trimmed() : QString();
}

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

// A year's totals changes, per year (a stored entry may lie in another year than its new form).
using VariazioniPerAnno = std::map<int, VariazioniTotali>;

void posta(VariazioniPerAnno &v, const Partita &p, const QString &segno, std::optional<bool> saldato = std::nullopt)
{
    VariazioniTotali &anno = v[p.testata.datareg.year()];
    for (const RigaPartita &r : p.righe) {
        RigaPosting rp = postingDiRiga(p.testata, r, segno);
        if (saldato)
            rp.saldato = *saldato;
        anno.Contipartita(rp);
    }
}

bool registraTutte(Transazione &t, const VariazioniPerAnno &v)
{
    for (const auto &[anno, variazioni] : v)
        if (!variazioni.registra(t, anno))
            return false;
    return true;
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
    const int valuta = t.valuta > 0 ? t.valuta : 2;
    const double dovuto = Arrotonda(qAbs(t.importot) - qAbs(t.ritirpef) - qAbs(t.ritprevi), valuta);
    const double riscosso = Arrotonda(t.riscosso + importo, valuta);
    return riscosso >= dovuto || stessoImporto(riscosso, dovuto, valuta) || abbuono != 0;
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

EsitoSalvataggio scrivipartita(Partita &partita, const OpzioniSalvataggio &o)
{
    EsitoSalvataggio esito;
    if (!odbzelnor || !odatigen || !ocursorid)
        return esito;
    database_link &link = *odbzelnor;
    const bool nuova = o.inaggiornamento <= 0;

    // A form locked after storing its new entry.
    if (o.bloccamodifiche) {
        FaMyAlert(QStringLiteral("Non sono accettate modifiche dopo la registrazione. Richiama la partita."));
        esito.chiudi = true;
        return esito;
    }
    TestataPartita &typed = partita.testata;
    // A movement without settlement date.
    if (typed.movimento() && !typed.datasaldo.isValid() &&
        FaMyAlert(QStringLiteral("Il movimento è privo della data saldo. Vuoi farne un Giroconto di pura COMPETENZA?"), 1) !=
            SI)
        return esito;

    // The current year made current again; the entry check (it rounds and drops empty lines).
    odatigen->puntaesercizio(odatigen->esercur);
    const auto annoLetto = esercizioCorrente();
    const quint64 avvisiAllaLettura = avvisiMostrati();
    const int ctprotacqLetto = annoLetto ? annoLetto->ctprotacq : 0;
    {
        const ContiLettiUnaVolta conti;
        if (CtrlPartita(typed, partita.righe, o.inaggiornamento, ctprotacqLetto, o.lnparticolare).erronea())
            return esito;
    }

    // Company settings.
    const QString contocli = impostazioneTesto("contocli");
    const QString contoforn = impostazioneTesto("contoforn");
    const bool aggiuntivaAttiva = odatigen->impostazione(QStringLiteral("ckfattnstd")).toInt() == 1;
    const QString num2fsntd = impostazioneTesto("num2fsntd");

    // A new purchase document is looked for among the supplier's stored ones once, inside the
    // save's transaction, where another workstation cannot store the same document meanwhile.
    const bool controllaDoppione = nuova && typed.acquisti() && !typed.tipo && typed.documento() &&
                                   typed.datadocum.isValid() && !typed.codocum.trimmed().isEmpty() &&
                                   typed.codcliforn != 0;
    // A payment entry without its document's reference.
    if (typed.tipo && !typed.codocum.trimmed().isEmpty() && typed.datadocum.isValid() && typed.madrerata <= 0 &&
        FaMyAlert(QStringLiteral("Non è indicato il riferimento alla fattura origine.PROSEGUI?"), 1) != SI)
        return esito;
    // An opening entry is dated the year's first day.
    if (typed.diapertura > 0 && typed.datareg != odatigen->esercinit) {
        FaMyAlert(QStringLiteral("Registrazione di apertura: richiede 1° gennaio"));
        return esito;
    }
    // The year row as stored now: the one just read unless a message has been shown since
    // (the user may have paused over it while another workstation stored an entry).
    const LetturaEsercizio anno = annoLetto && avvisiMostrati() == avvisiAllaLettura
                                      ? LetturaEsercizio{true, annoLetto}
                                      : leggiEsercizio(link, odatigen->esercur);
    if (!anno.ok || !anno.esercizio) {
        mostraErrore();
        return esito;
    }
    // Protocol sequence.
    if (nuova && prendeProtocollo(typed) && anno.esercizio->ctprotacq > 0) {
        const auto dopo = fattureSuccessive(link, typed.datareg, odatigen->esercend);
        if (!dopo) {
            IOErr();
            return esito;
        }
        if (*dopo > 0 &&
            FaMyAlert(QStringLiteral("Esistono fatture con data posteriore. Il protocollo andrebbe fuori sequenza. PROSEGUI?"),
                      1) != SI)
            return esito;
    }

    // Completing the header, on a copy: the typed entry stays as it is until the commit.
    Attesa attesa;
    Partita p = partita;
    TestataPartita &t = p.testata;
    // Payments blocked on a purchase invoice.
    if (t.acquisti() && t.codspesa == CODSPESA_FATTURA && !t.tipo) {
        CodicePartita codice(t.codpartita);
        codice.impostaPosizione1(o.bloccoPagamenti ? QStringLiteral("9") : QStringLiteral(" "));
        t.codpartita = codice.memorizzato();
    }
    if (!t.forzaelcf.isEmpty())
        t.forzaelcf = t.forzaelcf.toUpper();

    // Withholding and VAT of the lines (before the settlement fields, which use them).
    const int valuta = t.valuta > 0 ? t.valuta : 2;
    double ritenute = 0, iva = 0;
    bool conRitenuta = false;
    for (const RigaPartita &r : p.righe) {
        if (ContoIrpef(r.gruppo, r.conto, r.sotto)) {
            conRitenuta = true;
            const bool aggiunge = t.acquisti() ? !r.dare() : r.dare();
            ritenute += aggiunge ? r.importo : -r.importo;
        }
        if (ContoIva(r.gruppo, r.conto, r.sotto)) {
            const bool aggiunge = t.acquisti() ? r.dare() : !r.dare();
            iva += aggiunge ? r.importo : -r.importo;
        }
    }
    t.ritirpef = Arrotonda(ritenute, valuta);
    t.totiva = Arrotonda(iva, valuta);
    if (t.documento())
        t.conritirpe = conRitenuta;
    const double netto = Arrotonda(t.importot - t.ritirpef - t.ritprevi, valuta);

    // Settlement fields.
    bool chiusa = false;
    if (!nuova) {
        t.numreg = o.inaggiornamento;
        if (o.modo == 1) {
            if (o.dasaldare && t.datasaldo.isValid() && t.datasaldo == t.datareg) {
                if (t.documento())
                    t.riscosso = netto;
                t.saldato = true;
            }
        } else {
            chiusa = tavrin::chiusaDalPagamento(t, o.importo, o.abbuono);
            t.riscosso = Arrotonda(t.riscosso + o.importo, valuta);
            if (chiusa) {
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
        lastdatareg = t.datareg;
        if (t.documento())
            t.direttific = false;
        if (t.tipo)
            t.saldato = true;
        if (t.datareg == t.datasaldo && t.saldato) {
            t.pagcontest = true;
            t.riscosso = netto;
        }
    }
    // Exchange rate of the document's currency.
    if (t.valutaorig > 0 && t.valutaorig != t.valuta) {
        if (t.cambio == 0)
            t.cambio = cambioValuta(t.valutaorig).value_or(0);
    } else {
        t.cambio = 0;
    }
    // A document closed by its payment: its due items may go (inside the transaction).
    bool eliminaScadenze = false;
    if (chiusa && (o.eliminaScadenze ? *o.eliminaScadenze : domandaEliminaScadenze())) {
        eliminaScadenze = true;
        t.datascadf1 = QDate();
        t.datascadf2 = QDate();
        t.impscad1 = 0;
        t.impscad2 = 0;
    }
    // Due dates from the payment terms.
    ScadenzaDaScrivere terza;
    if (o.scadenze && !eliminaScadenze) {
        t.datascadf1 = o.scadenze->data1;
        t.impscad1 = o.scadenze->importo1;
        t.datascadf2 = o.scadenze->data2;
        t.impscad2 = o.scadenze->importo2;
        terza = {o.scadenze->data3, o.scadenze->importo3};
    }

    // One write transaction for everything the save stores.
    Transazione tx(link);
    // The accounts that the lines' totals and checks read, each once while the lock is held.
    const ContiLettiUnaVolta conti;
    if (!tx.aperta()) {
        mostraErrore();
        return esito;
    }
    const LetturaEsercizio bloccato = leggiEsercizioPerAggiornare(tx, odatigen->esercur);
    if (!bloccato.ok || !bloccato.esercizio) {
        tx.rollback();
        mostraErrore();
        return esito;
    }
    Esercizio e = *bloccato.esercizio;
    std::optional<Partita> memorizzata;
    if (!nuova) {
        // The stored entry as the table holds it now, its header row locked.
        if (!bloccaPartita(tx, t.numreg)) {
            tx.rollback();
            mostraErrore();
            return esito;
        }
        memorizzata = leggiPartita(link, t.numreg);
        if (!memorizzata) {
            tx.rollback();
            mostraErrore();
            return esito;
        }
        if (memorizzata->testata.numreg == 0) {
            tx.rollback();
            FaMyAlert(QStringLiteral("La partita n. %1 non risulta più registrata.").arg(t.numreg));
            return esito;
        }
        // Lines without id take one block.
        int senzaId = 0;
        for (const RigaPartita &r : p.righe)
            senzaId += r.id_movi < 1 ? 1 : 0;
        if (senzaId > 0) {
            int id = ocursorid->nuovoid(QStringLiteral("partmovi"), senzaId);
            if (id <= 0)
                return esito;
            for (RigaPartita &r : p.righe)
                if (r.id_movi < 1)
                    r.id_movi = id++;
        }
    } else {
        // A purchase document already stored, by this or another workstation.
        if (controllaDoppione) {
            const auto doppi = ctrldoppioneacq(t.datadocum, t.codocum, t.codcliforn);
            if (!doppi || *doppi > 0) {
                tx.rollback();
                if (!doppi)
                    IOErr();
                else
                    FaMyAlert(QStringLiteral("Risultano fatture con gli stessi estremi."));
                return esito;
            }
        }
        // A sales number checked against counters that another workstation has moved since.
        const bool aggiuntiva = aggiuntivaAttiva && t.num2.trimmed() == num2fsntd && !num2fsntd.isEmpty();
        if (e.normale() && t.settore == SETTORE_VENDITE && t.documento() && !t.tipo && annoLetto) {
            const bool mosso = aggiuntiva ? e.ctfnonstd != annoLetto->ctfnonstd
                                          : e.ctfattven != annoLetto->ctfattven || e.num2fatt != annoLetto->num2fatt;
            Esercizio prova = e;
            avanzaContatori(prova, t, aggiuntiva);
            const bool segue = aggiuntiva ? prova.ctfnonstd != e.ctfnonstd
                                          : prova.ctfattven != e.ctfattven || prova.num2fatt != e.num2fatt;
            if (mosso && !segue) {
                tx.rollback();
                FaMyAlert(QStringLiteral("ERRORE: Numero Fattura inaccettabile."));
                return esito;
            }
        }
        t.protocollo = prendeProtocollo(t) ? e.ctprotacq + 1 : 0;
        // The entry's number and its lines' ids, both counters read and advanced at once.
        if (p.righe.isEmpty()) {
            t.numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
            if (t.numreg <= 0)
                return esito;
        } else {
            const std::vector<int> primi =
                ocursorid->nuoviid({{QStringLiteral("partcapo"), 1}, {QStringLiteral("partmovi"), int(p.righe.size())}});
            if (primi.size() != 2)
                return esito;
            t.numreg = primi[0];
            int id = primi[1];
            for (RigaPartita &r : p.righe)
                r.id_movi = id++;
        }
        avanzaContatori(e, t, aggiuntiva);
    }
    for (RigaPartita &r : p.righe) {
        r.numreg_id = t.numreg;
        r.datareg = t.datareg;
        r.contoalfa = r.idConto();
    }

    // Totals: the stored lines out as they were posted, the new ones in (16: a mode-2 save posts
    // its lines as not settled).
    VariazioniPerAnno variazioni;
    if (memorizzata)
        posta(variazioni, *memorizzata, QStringLiteral("-"));
    posta(variazioni, p, QStringLiteral("+"), o.modo == 2 ? std::optional<bool>(false) : std::nullopt);

    // Due items: only an unsettled entry keeps them.
    ScadenzeEntrata scadenze;
    scadenze.numreg = t.numreg;
    scadenze.descrizione = descrizioneScadenza(t);
    scadenze.codelab = codiceElaborazioneScadenza(t.settore, o.riba);
    scadenze.eliminaTutte = eliminaScadenze;
    if (!eliminaScadenze && !t.datasaldo.isValid()) {
        if (memorizzata) {
            scadenze.prima = {memorizzata->testata.datascadf1, memorizzata->testata.impscad1};
            scadenze.seconda = {memorizzata->testata.datascadf2, memorizzata->testata.impscad2};
        }
        scadenze.nuovaPrima = {t.datascadf1, t.impscad1};
        scadenze.nuovaSeconda = {t.datascadf2, t.impscad2};
        scadenze.terza = terza;
        scadenze.scrivi = true;
    }

    if (!scriviPartita(tx, p, nuova ? ScritturaPartita::Nuova : ScritturaPartita::Aggiorna) || !scriviEsercizio(tx, e) ||
        !aggiornaScadenze(tx, scadenze)) {
        tx.rollback();
        mostraErrore();
        return esito;
    }
    if (!registraTutte(tx, variazioni))
        return esito;  // the totals have shown their error; the guard rolls back
    if (!tx.commit()) {
        mostraErrore();
        return esito;
    }
    odatigen->puntaesercizio(odatigen->esercur);

    // Coherence of an invoice's party lines with its amount (shown once the number is known).
    if (t.codspesa == CODSPESA_FATTURA && !t.tipo && t.riscosso == 0) {
        const QString conto = t.settore == SETTORE_VENDITE ? contocli : contoforn;
        const QString lato = t.settore == SETTORE_VENDITE ? QStringLiteral("D") : QStringLiteral("A");
        double somma = 0;
        for (const RigaPartita &r : p.righe)
            if (r.idConto() == conto && r.dareavere == lato)
                somma += r.importo;
        if (!conto.isEmpty() && !stessoImporto(somma, netto, valuta))
            FaMyAlert(QStringLiteral("Rif. 1° nota n. ") + QString::number(t.numreg) +
                      QStringLiteral(" - Possibile incoerenza tra importo operazione e contropartite. Controllare."));
    }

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
