#include "library/core/controlloanno.h"
#include "frame/core/controlloconti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/registroazioni.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "library/core/condizione.h"
#include "library/core/conti.h"
#include "library/core/controllopartita.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "library/core/partitequery.h"
#include "library/core/tipocontabilita.h"
#include "library/core/totaliconti.h"
#include "schema/core/vistaconcursore.h"

#include <cmath>

namespace tavrin {

namespace {

PresentatoreControllo &presentatore()
{
    static PresentatoreControllo p;
    return p;
}

StampaControllo &stampa()
{
    static StampaControllo s;
    return s;
}

int valutaAnno()
{
    int valuta = 0;
    if (odatigen && odatigen->datiesercizio.righe() > 0)
        valuta = int(odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toLongLong());
    return valutaOEuro(valuta);
}

// An entry as its two record cursors hold it: the header and the lines that are not marked
// deleted, each with its row in the lines cursor.
struct Scrittura {
    TestataPartita testata;
    QList<RigaPartita> righe;
    QList<int> posizioni;

    Partita partita() const { return Partita{testata, righe}; }
};

Scrittura leggiScrittura(sc_partcapo &testa, sc_partmovi &righe)
{
    Scrittura s;
    if (CursoreVista *c = testa.cursore(); c && c->righe() > 0)
        s.testata = testataDaRiga(*c, 0);
    if (CursoreVista *c = righe.cursore())
        for (int i = 0; i < c->righe(); ++i)
            if (!c->cancellata(i)) {
                s.righe << rigaDaRiga(*c, i);
                s.posizioni << i;
            }
    return s;
}

bool stessaTestata(const TestataPartita &a, const TestataPartita &b)
{
    return valoriTestata(a) == valoriTestata(b);
}

bool stesseRighe(const Scrittura &a, const Scrittura &b)
{
    if (a.posizioni != b.posizioni)
        return false;
    for (int i = 0; i < a.righe.size(); ++i)
        if (valoriRiga(a.righe[i]) != valoriRiga(b.righe[i]))
            return false;
    return true;
}

// The entry's lines take part in the year's stored totals: every entry but the closing ones,
// which the rebuild leaves out.
bool neiTotali(const TestataPartita &t)
{
    const CodicePartita codice = t.codice();
    return !codice.chiusuraCompetenza() && !codice.chiusuraCassa();
}

// Writes what changed from `prima` to `dopo` in one transaction: the header, the lines (those
// missing from `dopo` deleted) and the difference in the year's totals. Both cursors are read
// again afterwards, whatever the outcome.
bool scriviScrittura(const ContiImpostazioni &conti, sc_partcapo &testa, sc_partmovi &righe, int numreg,
                     const Scrittura &prima, const Scrittura &dopo)
{
    const bool testataCambiata = !stessaTestata(prima.testata, dopo.testata);
    const bool righeCambiate = !stesseRighe(prima, dopo);
    if (!testataCambiata && !righeCambiate)
        return true;
    bool ok = odbzelnor != nullptr && odatigen != nullptr;
    if (ok) {
        Transazione t(*odbzelnor);
        ok = t.aperta();
        if (ok && testataCambiata) {
            CursoreVista &c = *testa.cursore();
            ok = c.vai(0) && impostaRiga(c, 0, dopo.testata) && testa.salvarecord();
        }
        if (ok && righeCambiate) {
            CursoreVista &c = *righe.cursore();
            for (int i = 0; ok && i < dopo.righe.size(); ++i)
                ok = impostaRiga(c, dopo.posizioni[i], dopo.righe[i]);
            for (int i = 0; ok && i < prima.posizioni.size(); ++i)
                if (!dopo.posizioni.contains(prima.posizioni[i]))
                    ok = c.cancella(prima.posizioni[i]);
            ok = ok && righe.salvarecord();
        }
        if (ok && righeCambiate && neiTotali(prima.testata)) {
            VariazioniTotali variazioni;
            variazioni.Contipartita(conti, prima.partita(), Segno::Togli);
            variazioni.Contipartita(conti, dopo.partita(), Segno::Aggiungi);
            ok = variazioni.registra(t, odatigen->esercur);
        }
        ok = ok && t.commit();
    }
    if (!ok) {
        testa.restorerecord();
        righe.restorerecord();
    }
    testa.leggirecord(0, numreg);
    righe.leggirecord(0, numreg);
    return ok;
}

QString importoTesto(double importo, int valuta) { return VTOC(importo, valuta, valuta, false, true); }

QString titolo(const TestataPartita &t, int valuta)
{
    QString s = QStringLiteral("---- Contabile n. ") + QString::number(t.numreg);
    if (t.codspesa == CODSPESA_MOVIMENTO) {
        s += QStringLiteral(" Movimento contabile ") + importoTesto(t.importot, valuta);
    } else {
        s += t.settore == SETTORE_ACQUISTI ? QStringLiteral(" Acquisto: ") : QStringLiteral(" Vendita: ");
        s += t.codspesa == CODSPESA_FATTURA ? QStringLiteral("Fattura ") : QStringLiteral("Accredito ");
        s += t.codocum.trimmed() + QLatin1Char('/') +
             (t.datadocum.isValid() ? t.datadocum.toString(QStringLiteral("dd-MM-yyyy")) : QString()) +
             QLatin1Char(' ') + importoTesto(t.importot, valuta);
    }
    s += QLatin1Char('\r');
    if (!t.causale.trimmed().isEmpty())
        s += QStringLiteral("Causale: ") + t.causale + QLatin1Char('\r');
    return s + QStringLiteral("---------\r");
}

// The party row of the registry for the entry's party and side; nothing when the query failed.
std::optional<std::unique_ptr<Risultato>> partiDellaScrittura(const TestataPartita &t)
{
    if (!odbzelnor)
        return std::nullopt;
    auto r = odbzelnor->eseguiquery(
        {QStringLiteral("anagcf")},
        {QStringLiteral("denom"), QStringLiteral("tipoclifo"), QStringLiteral("indir"), QStringLiteral("citta"),
         QStringLiteral("cap"), QStringLiteral("prov"), QStringLiteral("naz"), QStringLiteral("codfisc"),
         QStringLiteral("partiva"), QStringLiteral("datanasc"), QStringLiteral("luogonasc")},
        QStringLiteral("codclifo = ? AND natclifo = ?"), QStringList{QStringLiteral("anag_id")},
        {t.codcliforn, t.settore == SETTORE_ACQUISTI ? 2 : 1});
    if (!r)
        return std::nullopt;
    return r;
}

// The party snapshot copied from the registry; false, after the message, when not exactly one
// party matches (or the registry could not be read).
bool copiaDatiAnagrafici(TestataPartita &t)
{
    const auto parti = partiDellaScrittura(t);
    if (!parti)
        return false;
    const Risultato &p = **parti;
    if (p.righe() != 1) {
        FaMyAlert(QStringLiteral("Codice anagrafico errato o inesistente. Controllare!"));
        return false;
    }
    auto testo = [&p](const char *campo) { return p.testo(0, p.indiceColonna(QString::fromLatin1(campo))); };
    t.denom = testo("denom");
    t.tipoclifo = testo("tipoclifo");
    t.indirizzo = testo("indir");
    t.citta = testo("citta");
    t.cap = testo("cap");
    t.prov = testo("prov");
    t.nazione = testo("naz");
    t.codfisc = testo("codfisc");
    t.partiva = testo("partiva");
    t.datanasc = p.data(0, p.indiceColonna(QStringLiteral("datanasc")));
    t.luogonasc = testo("luogonasc");
    return true;
}

// The surcharge correction on the lines: the first line on `cnap` removed and its amount taken
// from the first line on `clisosp`. Refused (false, after a message) when there is no line on
// `clisosp`, or when the result would leave a negative amount or an unbalanced entry.
bool correggiCnap(Scrittura &s, const QString &cnap, const QString &clisosp, int valuta)
{
    int iCnap = -1, iSosp = -1;
    for (int i = 0; i < s.righe.size(); ++i) {
        const QString id = s.righe[i].idConto();
        if (iCnap < 0 && !cnap.isEmpty() && id == cnap)
            iCnap = i;
        if (iSosp < 0 && !clisosp.isEmpty() && id == clisosp)
            iSosp = i;
    }
    if (iCnap < 0)
        return true;
    const QString rifiuto = QStringLiteral("Correzione non eseguita: ");
    if (iSosp < 0) {
        FaMyAlert(rifiuto + QStringLiteral("manca il movimento sul conto ") + clisosp +
                  QStringLiteral(", la scrittura non risulterebbe in pareggio."));
        return false;
    }
    Scrittura nuova = s;
    RigaPartita &sosp = nuova.righe[iSosp];
    sosp.importo = Arrotonda(sosp.importo - nuova.righe[iCnap].importo, valuta);
    nuova.righe.removeAt(iCnap);
    nuova.posizioni.removeAt(iCnap);
    double saldo = 0;
    for (const RigaPartita &r : nuova.righe)
        saldo += r.importoConSegno();
    if (sosp.importo < 0 || !stessoImporto(saldo, 0, valuta)) {
        FaMyAlert(rifiuto + QStringLiteral("la scrittura non risulterebbe in pareggio."));
        return false;
    }
    s = nuova;
    return true;
}

// The findings on one entry: its title, then a line per finding. An error, a warning or missing
// registry data make the entry erroneous.
struct Rilievi {
    QString testo;
    bool erronea = false;

    void rileva(const QString &riga)
    {
        testo += riga + QLatin1Char('\r');
        erronea = erronea || riga.startsWith(QLatin1String("ERRORE:")) || riga.startsWith(QLatin1String("ATTENZIONE:")) ||
                  riga.startsWith(QLatin1String("Mancano i dati anagrafici"));
    }
};

// The document's data: the party's code and registry data, the document's number and date, a
// payment's reference to its invoice. True when the registry data are missing for a party with a
// code, which the correction can copy from the registry.
bool rilieviDocumento(const TestataPartita &t, int tipoConti, Rilievi &r)
{
    bool correggiParte = false;
    const bool senzaParte = t.settore == SETTORE_VENDITE && (tipoConti <= 1 || tipoConti == 9);
    if (t.codcliforn < 1 && t.codcliforn != CLIFORN_FORNITORI_VARI) {
        if (!senzaParte)
            r.rileva(QStringLiteral("ERRORE: manca il codice anagrafico"));
        if (t.denom.trimmed().isEmpty())
            r.rileva(QStringLiteral("Mancano i dati anagrafici"));
    } else if (t.codcliforn >= 1 && t.denom.trimmed().isEmpty()) {
        r.rileva(QStringLiteral("Mancano i dati anagrafici"));
        correggiParte = true;
    }
    const bool senzaNumero = t.codocum.trimmed().isEmpty();
    const bool senzaData = !t.datadocum.isValid();
    rilievoEstremiDocumento(t, [&r](const QString &testo) { r.rileva(testo); });
    if (t.tipo && !senzaNumero && !senzaData && t.madrerata <= 0)
        r.rileva(QStringLiteral("ATTENZIONE: Non è indicato il riferimento alla fattura origine."));
    // A purchase payment entry keeps its protocol: it is its invoice's, or its own for a
    // deferred-VAT activation.
    return correggiParte;
}

// The document's currency against the year's: only a missing rate is filled in.
void verificaCambio(TestataPartita &t, int valutaEser, Rilievi &r)
{
    if (t.valutaorig < 1) {
        t.valutaorig = valutaEser;
        t.cambio = 0;
    } else if (t.valutaorig == valutaEser) {
        if (t.cambio > 0)
            t.cambio = 0;
    } else if (const std::optional<double> attuale = cambioValuta(t.valutaorig); !attuale || *attuale <= 0) {
        r.rileva(QStringLiteral("ATTENZIONE: La valuta d'origine n. ") + QString::number(t.valutaorig) +
                 QStringLiteral(" non risulta nella tabella delle valute: cambio non verificato."));
    } else if (t.cambio <= 0) {
        t.cambio = *attuale;
    } else if (!zeroEsatto(arrotondaDecimali(t.cambio - *attuale, 6))) {
        r.rileva(QStringLiteral("ATTENZIONE: Il cambio registrato ") + QString::number(t.cambio, 'f', 6) +
                 QStringLiteral(" differisce dal cambio attuale ") + QString::number(*attuale, 'f', 6) +
                 QStringLiteral(": non modificato."));
    }
}

// The lines: each rounded to the entry's currency, dated as the entry, checked for its side, its
// account and (on a document) the fund's surcharge, the withholding and the VAT code, and added
// to the rules' sums; a line without account and amount goes. A document's withholding flag
// follows its lines. True when a sale's payment posts the surcharge on a company that does not
// keep it on cash, which the correction can move.
bool controllaRighe(Scrittura &s, bool documento, bool cnapCassa, RegoleRighe &regole, Rilievi &x)
{
    TestataPartita &t = s.testata;
    const QString &cnap = regole.conti.cnap;
    const QString &riteffett = regole.conti.riteffett;
    const QString &ritsubita = regole.conti.ritsubita;
    bool correggiSurcharge = false;
    bool ritenuta = false;
    for (int i = 0; i < s.righe.size();) {
        RigaPartita &r = s.righe[i];
        r.importo = Arrotonda(r.importo, t.valuta);
        const QString id = r.idConto();
        if (r.dareavere != QLatin1String("D") && r.dareavere != QLatin1String("A"))
            x.rileva(QStringLiteral("ERRORE: Movimento con segno errato."));
        if (regole.transitoVietato(t, id))
            x.rileva(QStringLiteral("ERRORE: Il tipo di scrittura NON ammette il conto ") + id);
        regole.somma(t, r, id);
        if (documento) {
            if (t.settore == SETTORE_VENDITE && t.tipo && !cnap.isEmpty() && id == cnap && !cnapCassa) {
                x.rileva(QStringLiteral("ERRORE: Cassa Naz. Previdenza trattata di cassa."));
                correggiSurcharge = true;
            }
            const QString alfa = r.contoalfa.trimmed();
            if (!alfa.isEmpty() && (alfa == riteffett || alfa == ritsubita))
                ritenuta = true;
            if (regole.ivaSenzaCodice(r, id))
                x.rileva(QStringLiteral("ERRORE: Movimento di conto IVA privo di codifica valida."));
        }
        if (r.gruppo < 1 && r.conto < 1 && r.sotto < 1) {
            x.rileva(QStringLiteral("ERRORE: Movimento con conto inesistente: ") + id);
            // Only a line without an amount goes: one with an amount is in the totals and in
            // the entry's balance, and stays for the user to see.
            if (zeroEsatto(r.importo)) {
                s.righe.removeAt(i);
                s.posizioni.removeAt(i);
                continue;
            }
        } else if (const PresenzaConto p = presenzaSottoconto(id); p == PresenzaConto::Assente) {
            x.rileva(QStringLiteral("ERRORE: Movimento con conto inesistente: ") + id);
        } else if (p == PresenzaConto::Illeggibile) {
            x.rileva(QStringLiteral("ERRORE: Impossibile leggere il conto ") + id +
                     QStringLiteral(" dal piano dei conti."));
        }
        if (r.datareg != t.datareg)
            r.datareg = t.datareg;
        ++i;
    }
    if (documento && t.conritirpe != ritenuta)
        t.conritirpe = ritenuta;
    return correggiSurcharge;
}

// The balance, then the balance sheet against the income statement.
void rilieviPareggio(const RegoleRighe &regole, int valutaEser, Rilievi &r)
{
    double differenza = arrotondaDecimali(regole.dare - regole.avere, 2);
    if (std::fabs(differenza) >= 0.01)
        r.rileva(QStringLiteral("ERRORE: La scrittura non risulta in pareggio. Differenza = ") +
                 importoTesto(differenza, valutaEser));
    const double sbilancio = std::fabs(regole.patrimoniale) - std::fabs(regole.economico);
    if (!stessoImporto(sbilancio, 0, valutaEser))
        r.rileva(QStringLiteral("ERRORE: Stato patrimoniale e Conto economico non bilanciano per:") +
                 QString::number(sbilancio, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')).trimmed());
}

} // namespace

PresentatoreControllo impostaPresentatoreControllo(PresentatoreControllo p)
{
    std::swap(presentatore(), p);
    return p;
}

StampaControllo impostaStampaControllo(StampaControllo s)
{
    std::swap(stampa(), s);
    return s;
}

Risultato nuovoCursoreRilievi()
{
    Risultato r(NomeUnico(), {ColonnaRisultato{QStringLiteral("messaggio"), TipoColonna::Testo}});
    r.impostaModificabile(true);
    return r;
}

int ControllaPartita2(const ContiImpostazioni &conti, sc_partcapo &testa, sc_partmovi &righe, int numreg,
                      bool cnapCassa, Risultato &rilievi)
{
    // The checks, on a copy of the entry as read: the repairs that need no question are made on
    // the copy.
    const Scrittura letta = leggiScrittura(testa, righe);
    Scrittura s = letta;
    const int valutaEser = valutaAnno();
    const bool documento = s.testata.codspesa > CODSPESA_MOVIMENTO;
    Rilievi x;
    x.testo = titolo(s.testata, valutaEser);
    const bool correggiParte = documento && rilieviDocumento(s.testata, qualecont(), x);
    verificaCambio(s.testata, valutaEser, x);
    RegoleRighe regole(conti);
    const bool correggiSurcharge = controllaRighe(s, documento, cnapCassa, regole, x);
    rilieviPareggio(regole, valutaEser, x);

    // The repairs made without asking, in one write.
    scriviScrittura(conti, testa, righe, numreg, letta, s);

    // The report, and the question whether to correct what can be corrected.
    if (!x.erronea)
        return CONTROLLO_NESSUNO;
    rilievi.aggiungi({x.testo});
    const bool offerta = correggiParte || correggiSurcharge;
    QString mostrato = x.testo;
    if (offerta)
        mostrato += QStringLiteral("\r---- VUOI CHE VENGA OPERATA LA CORREZIONE ? \r");
    const int risposta = presentatore() ? presentatore()(mostrato, offerta) : CONTROLLO_CHIUDI;
    if (risposta != CONTROLLO_CORREGGI || !offerta)
        return risposta;

    // The correction, in one write of its own.
    const Scrittura prima = leggiScrittura(testa, righe);
    Scrittura corretta = prima;
    bool ok = true;
    if (correggiSurcharge)
        ok = correggiCnap(corretta, conti.cnap, conti.clisosp, corretta.testata.valuta);
    if (ok && correggiParte)
        copiaDatiAnagrafici(corretta.testata);
    if (ok)
        scriviScrittura(conti, testa, righe, numreg, prima, corretta);
    return risposta;
}

bool CntlPartitario()
{
    if (!odbzelnor || !odatigen)
        return false;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    bool cnapCassa = false;
    if (!conti->cnap.isEmpty())
        GetCodClasseCompe(conti->cnap, *conti, cnapCassa);

    Condizione c = Condizione::tra(QStringLiteral("partcapo.datareg"), odatigen->esercinit, odatigen->esercend);
    c.e(esclusioneFineAnno());
    const auto partite = odbzelnor->eseguiquery(
        {QStringLiteral("partcapo")},
        {QStringLiteral("partcapo.numreg"), QStringLiteral("partcapo.datareg"), QStringLiteral("partcapo.codpartita")},
        c.testo, QStringList{QStringLiteral("partcapo.numreg")}, c.valori);
    if (!partite)
        return false;
    if (partite->righe() == 0)
        return true;

    WaitStart(QStringLiteral("Controllo in corso"));
    bool ok = true;
    {
        Risultato rilievi = nuovoCursoreRilievi();
        VistaConCursore vistaTesta(QStringLiteral("W_PCAPO"), QStringLiteral("sc_partcapo"));
        VistaConCursore vistaRighe(QStringLiteral("W_CNTLPMOV"), QStringLiteral("sc_partmovi"));
        sc_partcapo *testa = vistaTesta.come<sc_partcapo>();
        sc_partmovi *righe = vistaRighe.come<sc_partmovi>();
        ok = vistaTesta.valido() && vistaRighe.valido() && testa && righe;
        for (int i = 0; ok && i < partite->righe(); ++i) {
            const int numreg = int(partite->intero(i, 0));
            if (!testa->leggirecord(0, numreg) || !righe->leggirecord(0, numreg))
                continue;
            if (ControllaPartita2(*conti, *testa, *righe, numreg, cnapCassa, rilievi) == CONTROLLO_SMETTI)
                break;
        }
        if (ok && rilievi.righe() > 0 && stampa())
            stampa()(rilievi);
    }
    WaitEnd();
    return ok;
}

void registraControlloPartitario()
{
    registraAzione(QStringLiteral("CntlPartitario"), [](const QVariant &) -> QVariant { return CntlPartitario(); });
}

} // namespace tavrin
