/*
 * Holds the journal entry being edited, filling it from a stored entry or from opening parameters.
 * apri drives a fixed sequence: the parameters are reduced to those that apply, apriComune resets
 * the object and loads year, accounts and totals, then apriMemorizzata or apriNuova fills header
 * and lines, and fineApertura adjusts the controls. Last comes fissaStato, whose snapshot
 * modificata compares with the current values and ctrlmodifiche restores when changes are
 * discarded. A global flag, bloccotastifunz, is shared between instances and released by the one
 * that took it. Separate readers fetch a transaction type and a party's record.
 */
#include "journal/core/statopartita.h"
#include "journal/core/aperturapartita.h"
#include "journal/core/statopartitainterna.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "ledger/core/esercizio.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"

#include <cmath>

namespace tavrin {

using namespace statointerno;

namespace {

// The opening parameters as the form reads them: the accounts and the payment terms trimmed
// ("00" when none is given); the VAT transfer and the asset sale keep only their own fields.
ParametriApertura parametriLetti(const ParametriApertura &p)
{
    // Starting from a fresh object means that, for lnprov -1 and -2, whatever else the caller
    // filled in is dropped.
    ParametriApertura l;
    l.llmodal = p.llmodal;
    l.lnaggiorna = p.lnaggiorna;
    l.lnprov = p.lnprov;
    if (p.lnprov == -1) {
        l.ivaVendite = p.ivaVendite;
        l.ivaAcquisti = p.ivaAcquisti;
        l.datareg = p.datareg;
        // Left empty rather than "00": the VAT transfer has no payment terms, and apriComune
        // likewise leaves codpagtoanag empty for it.
        l.codpagto.clear();
        return l;
    }
    if (p.lnprov == -2) {
        l.cespite = p.cespite;
        l.cespite.contofondo = l.cespite.contofondo.trimmed();
        l.cespite.contopatri = l.cespite.contopatri.trimmed();
        l.codpagto.clear();
        return l;
    }
    l = p;
    l.contosaldo = p.contosaldo.trimmed();
    l.contoabituale = p.contoabituale.trimmed();
    const QString termini = p.codpagto.trimmed();
    // Terms made only of blanks become "00", while " 30 " becomes "30".
    l.codpagto = termini.isEmpty() ? QStringLiteral("00") : termini;
    return l;
}

} // namespace

// ---- readers ----

std::optional<Causale> leggiCausale(int numcau)
{
    if (!odbzelnor)
        return std::nullopt;
    const QString s = odbzelnor->schema();
    const auto t = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM %1.causcapo WHERE numcau = ?").arg(s), {numcau});
    if (!t)
        return std::nullopt;
    Causale c;
    // A number that is not stored is no failure: the caller receives an untouched Causale and has
    // to look at its contents, since the optional is empty only when a query could not be run.
    if (t->righe() == 0)
        return c;
    c.testata.numcau = interoCampo(*t, 0, "numcau");
    c.testata.generica = t->valore(0, QStringLiteral("generica")).toBool();
    c.testata.causale = testoCampo(*t, 0, "causale");
    c.testata.codclifo = interoCampo(*t, 0, "codclifo");
    c.testata.settore = testoCampo(*t, 0, "settore");
    c.testata.tipomov = t->valore(0, QStringLiteral("tipomov")).toBool();
    // The left join keeps a line whose account is missing from the chart, only without a
    // description; the printed list, with its inner join, would drop it.
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT m.*, p.descr FROM %1.causmovi m LEFT JOIN %1.pconti p ON p.id = m.subconto "
                       "WHERE m.numcau = ? ORDER BY m.id_causm")
            .arg(s),
        {numcau});
    if (!r)
        return std::nullopt;
    // The values are positional and must follow the order in which CausaleRiga declares its
    // fields.
    for (int i = 0; i < r->righe(); ++i)
        c.righe << CausaleRiga{testoCampo(*r, i, "subconto"), testoCampo(*r, i, "descr"), testoCampo(*r, i, "codice"),
                               testoCampo(*r, i, "dareavere"), testoCampo(*r, i, "formula"),
                               testoCampo(*r, i, "cnatura"), testoCampo(*r, i, "mostracont")};
    return c;
}

LetturaAnagrafica leggiAnagrafica(int codclifo, int natclifo)
{
    LetturaAnagrafica l;
    if (!odbzelnor)
        return l;
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT * FROM %1.anagcf WHERE codclifo = ? AND natclifo = ?").arg(odbzelnor->schema()),
        {codclifo, natclifo});
    if (!r)
        return l;
    // Set as soon as the query has succeeded, so the caller can tell two cases apart: ok with no
    // parte means the party does not exist, ok not set means it could not be read.
    l.ok = true;
    if (r->righe() == 0)
        return l;
    AnagraficaParte a;
    a.anag_id = interoCampo(*r, 0, "anag_id");
    a.natclifo = interoCampo(*r, 0, "natclifo");
    a.codclifo = interoCampo(*r, 0, "codclifo");
    a.id_pondra = interoCampo(*r, 0, "id_pondra");
    a.tipoclifo = testoCampo(*r, 0, "tipoclifo");
    a.denom = testoCampo(*r, 0, "denom");
    a.indir = testoCampo(*r, 0, "indir");
    a.ncivico = testoCampo(*r, 0, "ncivico");
    a.citta = testoCampo(*r, 0, "citta");
    a.cap = testoCampo(*r, 0, "cap");
    a.prov = testoCampo(*r, 0, "prov");
    a.naz = testoCampo(*r, 0, "naz");
    a.codfisc = testoCampo(*r, 0, "codfisc");
    a.partiva = testoCampo(*r, 0, "partiva");
    a.causalestd = testoCampo(*r, 0, "causalestd");
    a.codpagto = testoCampo(*r, 0, "codpagto");
    a.datanasc = r->valore(0, QStringLiteral("datanasc")).toDate();
    a.luogonasc = testoCampo(*r, 0, "luogonasc");
    a.gruppostd = interoCampo(*r, 0, "gruppostd");
    a.contostd = interoCampo(*r, 0, "contostd");
    a.sottostd = interoCampo(*r, 0, "sottostd");
    l.parte = a;
    return l;
}

// ---- the state ----

StatoPartita::StatoPartita() = default;

StatoPartita::~StatoPartita()
{
    // Only the instance that took the lock frees it; otherwise closing a second entry would unlock
    // the keys while the first modal one is still open.
    if (ctrltastifunz)
        bloccotastifunz = false;
}

RigaMaschera StatoPartita::nuovaRiga(const QString &conto, const QString &descr, const QString &lato,
                                     double importo) const
{
    RigaMaschera r;
    // Fills the three account numbers of the line; it has to run before senzaConto is asked on the
    // next line.
    TraduciIDConto(conto, r.gruppo, r.conto, r.sotto);
    r.contoalfa = r.senzaConto() ? QString() : conto;
    r.descr = descr;
    r.dareavere = lato;
    r.importo = importo;
    // Taken from the header at this moment, so the header's registration date must be set before
    // lines are created.
    r.datareg = testata.datareg;
    return r;
}

bool StatoPartita::apri(const ParametriApertura &richiesta)
{
    const ParametriApertura p = parametriLetti(richiesta);
    lasterror.clear();
    // Must come before the choice below, because apriComune resets the object and sets
    // inaggiornamento from lnaggiorna.
    if (!apriComune(p))
        return false;
    if (inaggiornamento > 0 ? !apriMemorizzata() : !apriNuova(p))
        return false;
    fineApertura();
    // The lock is taken only when free, and ctrltastifunz records that this instance owns it.
    // Failed openings have returned by now and hold no lock.
    if (p.llmodal && !bloccotastifunz) {
        bloccotastifunz = true;
        ctrltastifunz = true;
    }
    // Taken last, once header, lines and controls are settled; an earlier snapshot would make
    // modificata report the opening itself as a change.
    fissaStato();
    return true;
}

bool StatoPartita::apriNuova(const ParametriApertura &p)
{
    controlli.elencoCliForVisibile = false;
    controlli.elimina = false;
    if (p.lnprov == -2) {
        venditacespite(p.cespite);
    } else {
        nuovaTestata(p);
        // nuovaTestata returns nothing, so a message in lasterror is how its failure is noticed;
        // this works because apri empties lasterror before starting.
        if (!lasterror.isEmpty())
            return false;
        // A free movement and a document kind without generated lines get one line for typing.
        if (righe.isEmpty() && p.tipo <= 0)
            accodaRiga();
        // Due dates are computed only while no settlement date is set. Since blank terms were
        // turned into "00", codpagtoanag is empty here only for the VAT transfer. A failed
        // computation stops the opening.
        if (!testata.datasaldo.isValid() && !codpagtoanag.isEmpty() && !faiscadautom())
            return false;
    }
    return true;
}

bool StatoPartita::apriMemorizzata()
{
    std::optional<PartitaAperta> a = apriPartitaMemorizzata(inaggiornamento, totali_.get());
    if (!a) {
        lasterror = QStringLiteral("La partita n. %1 non risulta registrata.").arg(inaggiornamento);
        // Cleared after the message, which needs the number, so that the object no longer claims
        // to be updating a stored entry.
        inaggiornamento = 0;
        return false;
    }
    testata = a->partita.testata;
    righe.clear();
    for (const RigaPartita &r : a->partita.righe) {
        RigaMaschera m;
        // Assigns only the base part of the screen line with the stored values; the description is
        // then looked up in the chart by account code.
        static_cast<RigaPartita &>(m) = r;
        m.descr = GetSoloDescrconto(r.contoalfa);
        righe << m;
    }
    const TestataPartita &t = testata;
    // The entry code into its positions.
    gestcodpartita(1);
    // Year-end entries keep their code and are no adjustment.
    if (t.diapertura > 0 || t.codpartita.startsWith(QLatin1String("CHIU")))
        controlli.rettifica = false;
    const QString forza = t.forzaelcf.trimmed().toUpper();
    // True for either answer: the flag records that a choice was stored, not which one.
    llspesomsino = forza == QLatin1String("SI") || forza == QLatin1String("NO");
    abilitasbf();
    if (t.codcliforn > 0 && !t.denom.isEmpty())
        controlli.didascaliaParte = (t.acquisti() ? QStringLiteral("Fornitore: ") : QStringLiteral("Cliente: ")) + t.denom;
    scadpresenti = a->scadpresenti;
    datascad1 = a->datascad1;
    datascad2 = a->datascad2;
    controlli.elencoCliForVisibile = t.documento() && !t.tipo;
    if (t.documento() && !t.tipo && !t.saldato) {
        // Decides which way the money moves. A purchase invoice is paid and a purchase credit note
        // is collected; for sales it is the reverse. The collection or payment account is then
        // proposed accordingly.
        const bool incasso = t.acquisti() ? t.codspesa == CODSPESA_NOTA : t.codspesa != CODSPESA_NOTA;
        lcassanorm = incasso ? contoIncassoStd : contoPagamentoStd;
        controlli.importoPagamento = a->daCorrispondere;
    }
    controlli.bloccoPagamentiVisibile = t.acquisti() && t.codspesa == CODSPESA_FATTURA && !t.tipo;
    // Reads codpartita1, so it depends on gestcodpartita(1) having already split the entry code.
    controlli.bloccoPagamenti = controlli.bloccoPagamentiVisibile && codpartita1 == QLatin1String("9");
    if (t.settore == SETTORE_VENDITE && t.documento()) {
        // Keeps the stored dates and number of a sales document apart from testata, whose values
        // can change while the entry is edited.
        savedreg = t.datareg;
        savenumfatt = t.codocum.trimmed();
        savedfatt = t.datadocum;
        savenum2 = t.num2;
        controlli.protocollo = false;
    }
    // A movement, or an entry with tipo set, has no separate settlement, so the controls for it
    // are switched off whatever the stored entry says.
    if (t.movimento() || t.tipo) {
        controlli.protocollo = false;
        dasaldare = false;
        controlli.saldoContestuale = false;
        controlli.scritturaPagamento = false;
        controlli.datasaldo = false;
    } else {
        controlli.protocollo = t.acquisti();
        dasaldare = a->dasaldare;
    }
    // Dated outside the year, or nothing left to settle: no payment from the payments page.
    if (!dasaldare || t.datareg.year() != anno)
        controlli.registraPagamento = false;
    // Only a movement dated 1 January of the current year qualifies; anno comes from apriComune.
    controlli.lato = t.movimento() && t.datareg == QDate(anno, 1, 1);
    controlli.elimina = true;
    return true;
}

bool StatoPartita::apriComune(const ParametriApertura &p)
{
    // Properties to their initial values; the entry code positions blank.
    reimposta();
    // Everything from here on must follow reimposta, which blanks these same fields.
    registrachiude = odatigen && odatigen->impostazione(QStringLiteral("optgen2")).toBool();
    const int optnum6 = odatigen ? odatigen->impostazione(QStringLiteral("optnum6")).toInt() : 0;
    contoPagamentoStd = optnum6 > 0 ? NumToString(optnum6, 6) : QString();
    controlli.codiceExportVisibile = odatigen && odatigen->impostazione(QStringLiteral("ultfilegot")).toInt() >= 2;
    codpagtoanag = (p.lnprov == -1 || p.lnprov == -2) ? QString() : (p.codpagto.isEmpty() ? QStringLiteral("00") : p.codpagto);

    const std::optional<Esercizio> es = esercizioCorrente();
    // Up to this point a missing odatigen only yielded default options; from here it is required,
    // as its partitaprecsuc is cleared below.
    if (!odatigen || !es) {
        lasterror = QStringLiteral("Nessun esercizio corrente.");
        return false;
    }
    const auto conti = contiImpostazioni();
    if (!conti) {
        lasterror = erroreContiImpostazioni();
        return false;
    }
    parabbuoni = conti->parabbven;
    contoIncassoStd = conti->optconto4;
    odatigen->partitaprecsuc.clear();
    // For a new entry inaggiornamento keeps the 0 given by reimposta, and apri chooses its path on
    // that value.
    if (p.lnaggiorna > 0)
        inaggiornamento = p.lnaggiorna;
    anno = es->id_anno;
    controlli.titolo = QStringLiteral("Eserc.") + QString::number(anno);
    // The totals are owned by this object; apriMemorizzata lends them out as a plain pointer.
    totali_ = apriTotaliAnno(anno);
    if (!totali_) {
        lasterror = QStringLiteral("Impossibile leggere i totali dell'esercizio.");
        return false;
    }
    valutaAnno = es->valutaeser;
    controlli.valutaPagina4 = valutaAnno == VALUTA_LIRA ? QStringLiteral("Lire")
                              : valutaAnno == VALUTA_EURO ? QStringLiteral("Euro")
                                                          : QString();
    // A caller that names no currency gets the one of the year.
    valutaDocumento = p.valuta > 0 ? p.valuta : valutaAnno;
    ctprotacq_ = es->ctprotacq;
    // The next purchase protocol is only proposed: a counter of 41 gives 42, and the counter
    // itself is not advanced here.
    lnctprotocollo = es->ctprotacq + 1;
    controlli.bloccoPagamentiVisibile = false;
    return true;
}

// Copies the party's data into the header by value, so later changes to the record passed in do
// not reach the entry. The party's number is not among them: codcliforn is set by the caller.
void StatoPartita::copiaParte(const AnagraficaParte &a)
{
    testata.tipoclifo = a.tipoclifo;
    testata.denom = a.denom;
    testata.indirizzo = a.indir;
    testata.citta = a.citta;
    testata.cap = a.cap;
    testata.prov = a.prov;
    testata.nazione = a.naz;
    testata.codfisc = a.codfisc;
    testata.partiva = a.partiva;
    testata.pondra_id = a.id_pondra;
}

void StatoPartita::nuovaTestata(const ParametriApertura &p)
{
    testata = TestataPartita{};
    // Two currencies are kept: valuta is that of the year, valutaorig that of the document.
    testata.valuta = valutaAnno;
    testata.valutaorig = valutaDocumento;
    testata.codclifexp = codpagtoanag;

    if (p.tipo == 0) {
        // A free movement, or the VAT settlement transfer.
        testata.cambio = 0;
        // The VAT transfer brings its own date, while a free movement starts from the last
        // registration date.
        testata.datareg = p.lnprov == -1 ? p.datareg : lastdatareg;
        testata.datasaldo = testata.datareg;
        testata.codspesa = CODSPESA_MOVIMENTO;
        testata.settore = SETTORE_ACQUISTI;
        testata.saldato = true;
        testata.protocollo = 0;
        testata.pagcontest = true;
        controlli.protocollo = false;
        controlli.datasaldo = false;
        swautom_d_a = false;
        if (p.lnprov == -1) {
            testata.causale = QStringLiteral("Giroconto IVA c/Erario al ") + p.datareg.toString(QStringLiteral("dd-MM-yyyy"));
            controlli.lato = false;
        } else {
            primavolta = true;
            fuocoIniziale = QStringLiteral("datareg");
        }
    } else if (p.tipo < 0) {
        // A document kind without transaction type.
        testata.cambio = 0;
        // The sign and tens of tipo carry the kind. -2 gives sales with codspesa 2; -12 is below
        // -3, so it gives purchases, and 12 % 10 again gives codspesa 2.
        testata.settore = p.tipo >= -3 ? SETTORE_VENDITE : SETTORE_ACQUISTI;
        testata.codspesa = std::abs(p.tipo) % 10;
        testata.datareg = p.datareg;
        testata.importot = p.importo;
        // lnprov doubles as a party number when positive; its negative values select special
        // openings and must not end up as a party.
        testata.codcliforn = p.lnprov > 0 ? p.lnprov : 0;
        testata.codocum = p.codocum;
        testata.num2 = p.num2;
        testata.datadocum = p.datadoc;
        if (p.anagrafica)
            copiaParte(*p.anagrafica);
        testata.pondra_id = p.anagrafica ? p.anagrafica->id_pondra : 0;
        if (testata.movimento())
            testata.datasaldo = testata.datareg;
        else
            controlli.rettifica = false;
    } else if (!daCausale(p)) {
        // Leaves before a protocol is proposed or lines are generated.
        return;
    }

    if (testata.movimento()) {
        testata.pagcontest = true;
        controlli.saldoContestuale = false;
    } else if (testata.acquisti() && !testata.tipo) {
        // Only purchase documents without tipo take the proposed protocol; this must wait until
        // the branches above have fixed settore, codspesa and tipo.
        testata.protocollo = lnctprotocollo;
    }

    if (p.lnprov == -1) {
        giroIva(p);
    } else if (p.tipo < 0 && !p.contosaldo.isEmpty()) {
        // The same amount is passed for both sides of the party, so document and immediate
        // settlement offset each other there, before the settlement account is added. This needs a
        // contosaldo from the caller.
        rigacliforn(p.importo, testata.settore, testata.codspesa, testata.codcliforn, AVERE);
        rigacliforn(p.importo, testata.settore, testata.codspesa, testata.codcliforn, DARE);
        rigacassa(p.contosaldo, 0.0, testata.settore, testata.codspesa);
    } else if (p.tipo > 0) {
        // Dereferenced without a test: a positive tipo must come with its causale, as
        // parametriPartitaCausale provides.
        espandiCausale(p, *p.causale);
    }
}

// Closes the VAT accounts into the tax authority's account. With sales VAT 1000 and purchase VAT
// 600, the difference of 400 goes to ivaerario in AVERE, 1000 to ivaven in DARE and 600 to ivaacq
// in AVERE, so both sides total 1000. With 300 and 500 the difference is -200 and ivaerario gets
// 200 in DARE.
void StatoPartita::giroIva(const ParametriApertura &p)
{
    const double vendite = Arrotonda(p.ivaVendite, valutaAnno);
    const double acquisti = Arrotonda(p.ivaAcquisti, valutaAnno);
    // Rounded again because subtracting two rounded doubles can leave a residue (0.3 - 0.1 is not
    // exactly 0.2), which the exact zero test below would take for a difference.
    const double differenza = Arrotonda(vendite - acquisti, valutaAnno);
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    const ContiImpostazioni &k = *conti;
    const auto riga = [this](const QString &conto, double importo, const QString &lato) {
        // The sign has already chosen the side, so the line carries the absolute amount.
        righe << nuovaRiga(conto, GetSoloDescrconto(conto), lato, std::abs(importo));
    };
    if (!zeroEsatto(differenza)) {
        testata.importot = std::abs(differenza);
        riga(k.ivaerario, differenza, differenza > 0 ? AVERE : DARE);
    } else {
        // When the two amounts match there is no ivaerario line and the entry's total is the sales
        // VAT: 500 against 500 gives a total of 500 and two lines.
        testata.importot = std::abs(vendite);
    }
    if (!zeroEsatto(vendite))
        riga(k.ivaven, vendite, vendite > 0 ? DARE : AVERE);
    if (!zeroEsatto(acquisti))
        riga(k.ivaacq, acquisti, acquisti > 0 ? AVERE : DARE);
}

// Builds the entry for the sale of an asset. With fund 600, residual 400 and price 500, the gain
// is 100: DARE gets 600 and 500, AVERE gets 600, 400 and 100, so both sides total 1100. At a price
// of 300 the loss of 100 goes to DARE and both sides total 1000.
void StatoPartita::venditacespite(const VenditaCespite &v)
{
    testata = TestataPartita{};
    // Set before the lines, because nuovaRiga copies this date into them.
    testata.datareg = v.datavend;
    testata.datasaldo = v.datavend;
    testata.diapertura = 0;
    testata.settore = SETTORE_ACQUISTI;
    testata.codspesa = CODSPESA_MOVIMENTO;
    testata.direttific = true;
    testata.tipo = false;
    testata.saldato = true;
    testata.valuta = v.valuta;
    testata.causale = v.descrizione.left(70);
    const auto riga = [this](const QString &conto, const QString &lato, double importo) {
        righe << nuovaRiga(conto, GetSoloDescrconto(conto), lato, importo);
    };
    // Only for tipoamto 1 is the fund closed against the asset account; the residual below then
    // credits the rest of the asset's value.
    if (v.tipoamto == 1) {
        riga(v.contofondo, DARE, v.fondo);
        riga(v.contopatri, AVERE, v.fondo);
    }
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    riga(conti->cessioni, DARE, v.impvend);
    riga(v.contopatri, AVERE, v.residuo);
    // At most one result line is written; a price equal to the residual, with neither gain nor
    // loss, adds none.
    if (v.plusval > 0)
        riga(conti->plusvale, AVERE, v.plusval);
    else if (v.minusval > 0)
        riga(conti->minusvale, DARE, v.minusval);
}

void StatoPartita::fineApertura()
{
    // Runs after both opening paths because it reads the kind, settore and tipo that they set, and
    // may override controls they left on.
    if (testata.movimento())
        controlli.scritturaPagamento = false;
    if (testata.settore == SETTORE_VENDITE) {
        controlli.comandoPagamenti = QStringLiteral("Incassi");
        controlli.titoloPagina3 = QStringLiteral("FATTURE: Registrazione degli incassi");
    }
    if (!testata.tipo)
        controlli.apriPagina4 = false;
}

// Lets the same object be opened again without values of the previous entry. lasterror is emptied
// by apri instead, and the snapshot is replaced by fissaStato at the end of a successful opening.
void StatoPartita::reimposta()
{
    testata = TestataPartita{};
    righe.clear();
    aperturaCausale_.reset();
    codaCausale_ = 0;
    righeDigitate_.clear();
    inaggiornamento = 0;
    bloccamodifiche = false;
    lnrifprimanota = 0;
    lnctprotocollo = 0;
    // Blanks rather than empty strings, so that the positions keep their width; codpartita23
    // covers two of them.
    codpartita1 = codpartita4 = codpartita5 = codpartita6 = codpartita7 = codpartita8 = QStringLiteral(" ");
    codpartita23 = QStringLiteral("  ");
    for (double &r : registri)
        r = 0;
    noscorporo = norigacliforn = flagcausale = primavolta = false;
    lnparticolare = 0;
    // These two start as true and are switched off by the openings to which they do not apply.
    swautom_d_a = dasaldare = true;
    registrachiude = false;
    parabbuoni.clear();
    codpagtoanag.clear();
    scadpresenti = 0;
    datascad1 = datascad2 = dataterzascad = QDate();
    impterzascad = importoscad = 0;
    scadenzeDaTermini.reset();
    lcassanorm.clear();
    llspesomsino = false;
    savedreg = savedfatt = QDate();
    savenumfatt.clear();
    savenum2.clear();
    contoIncassoStd.clear();
    contoPagamentoStd.clear();
    anno = valutaAnno = valutaDocumento = 0;
    fuocoIniziale.clear();
    controlli = ControlliPartita{};
    totali_.reset();
    ctprotacq_ = 0;
}

// ---- changes ----

namespace {
bool stesseRighe(const QList<RigaMaschera> &a, const QList<RigaMaschera> &b)
{
    // Besides being a quick answer, equal sizes keep b.at(i) in range. Lines are compared by
    // position, so the same lines in another order count as a change.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (valoriRiga(a.at(i)) != valoriRiga(b.at(i)))
            return false;
    return true;
}
} // namespace

bool StatoPartita::modificata() const
{
    // The header is taken through partita(), as in fissaStato; comparing testata directly could
    // report differences that come only from that step.
    return valoriTestata(partita().testata) != valoriTestata(testataFissata_) || !stesseRighe(righe, righeFissate_);
}

void StatoPartita::fissaStato()
{
    testataFissata_ = partita().testata;
    righeFissate_ = righe;
}

// Answers whether the caller may leave the entry: true when nothing changed, when saving succeeded
// or when changes were discarded.
bool StatoPartita::ctrlmodifiche(const std::function<bool()> &registra)
{
    if (!modificata())
        return true;
    const QString risposta = FaMyAlert(QStringLiteral("Vuoi registrare le modifiche?"), 2, QStringLiteral("S"));
    // Without a callback, or when it fails, the answer is false and the edited values stay in
    // place.
    if (risposta == QLatin1String("S"))
        return registra && registra();
    if (risposta == QLatin1String("N")) {
        testata = testataFissata_;
        righe = righeFissate_;
        // The code positions are fields of their own, outside the snapshot, so they are derived
        // again from the restored header.
        gestcodpartita(1);
        return true;
    }
    // Any other answer keeps the user in the entry with the changes intact.
    return false;
}

} // namespace tavrin
