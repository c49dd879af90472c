#include "journal/core/statopartita.h"
#include "journal/core/aperturapartita.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "journal/core/formula.h"
#include "journal/core/tipooperazione.h"
#include "ledger/core/esercizio.h"
#include "library/core/conti.h"
#include "library/core/configurati.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/iva.h"
#include "library/core/totaliconti.h"

#include <cmath>
#include <type_traits>

namespace tavrin {

namespace {

// Columns of array_codiva and arrayvaluta, counting from 1.
constexpr int IVA_CODICE = 1, IVA_ALIQUOTA = 3, IVA_INDETR = 4;
constexpr int VALUTA_CAMBIO = 3, VALUTA_ID = 4;

const QString DARE = QStringLiteral("D");
const QString AVERE = QStringLiteral("A");

// The side of a VAT line by the table of sides; the party and cash lines take the other one.
QString latoIva(int settore, int codspesa)
{
    const bool nota = codspesa == CODSPESA_NOTA;
    if (settore == SETTORE_VENDITE)
        return nota ? DARE : AVERE;
    return nota ? AVERE : DARE;
}
QString latoParte(int settore, int codspesa) { return latoIva(settore, codspesa) == DARE ? AVERE : DARE; }

std::optional<double> cambioInTabella(int valuta)
{
    const int riga = CercaElementoArray(arrayvaluta, VALUTA_ID, valuta);
    if (riga == 0 || arrayvaluta.at(riga - 1).size() < VALUTA_CAMBIO)
        return std::nullopt;
    return arrayvaluta.at(riga - 1).at(VALUTA_CAMBIO - 1).toDouble();
}

double aliquotaIva(int riga) { return array_codiva.at(riga - 1).value(IVA_ALIQUOTA - 1).toDouble(); }
double indetraibileIva(int riga) { return array_codiva.at(riga - 1).value(IVA_INDETR - 1).toDouble(); }

QString testoCampo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toString().trimmed();
}
int interoCampo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toInt();
}

// The opening parameters as the form reads them: the accounts and the payment terms trimmed
// ("00" when none is given); the VAT transfer and the asset sale keep only their own fields.
ParametriApertura parametriLetti(const ParametriApertura &p)
{
    ParametriApertura l;
    l.llmodal = p.llmodal;
    l.lnaggiorna = p.lnaggiorna;
    l.lnprov = p.lnprov;
    if (p.lnprov == -1) {
        l.ivaVendite = p.ivaVendite;
        l.ivaAcquisti = p.ivaAcquisti;
        l.datareg = p.datareg;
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
    l.codpagto = termini.isEmpty() ? QStringLiteral("00") : termini;
    return l;
}

StatoPartita::DialogoIva &dialogoIva()
{
    static StatoPartita::DialogoIva d;
    return d;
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
    if (t->righe() == 0)
        return c;
    c.testata.numcau = interoCampo(*t, 0, "numcau");
    c.testata.generica = t->valore(0, QStringLiteral("generica")).toBool();
    c.testata.causale = testoCampo(*t, 0, "causale");
    c.testata.codclifo = interoCampo(*t, 0, "codclifo");
    c.testata.settore = testoCampo(*t, 0, "settore");
    c.testata.tipomov = t->valore(0, QStringLiteral("tipomov")).toBool();
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT m.*, p.descr FROM %1.causmovi m LEFT JOIN %1.pconti p ON p.id = m.subconto "
                       "WHERE m.numcau = ? ORDER BY m.id_causm")
            .arg(s),
        {numcau});
    if (!r)
        return std::nullopt;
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
    if (ctrltastifunz)
        bloccotastifunz = false;
}

RigaMaschera StatoPartita::nuovaRiga(const QString &conto, const QString &descr, const QString &lato,
                                     double importo) const
{
    RigaMaschera r;
    TraduciIDConto(conto, r.gruppo, r.conto, r.sotto);
    r.contoalfa = r.senzaConto() ? QString() : conto;
    r.descr = descr;
    r.dareavere = lato;
    r.importo = importo;
    r.datareg = testata.datareg;
    return r;
}

bool StatoPartita::apri(const ParametriApertura &richiesta)
{
    const ParametriApertura p = parametriLetti(richiesta);
    lasterror.clear();
    if (!apriComune(p))
        return false;
    if (inaggiornamento > 0 ? !apriMemorizzata() : !apriNuova(p))
        return false;
    fineApertura();
    if (p.llmodal && !bloccotastifunz) {
        bloccotastifunz = true;
        ctrltastifunz = true;
    }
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
        if (!lasterror.isEmpty())
            return false;
        // A free movement and a document kind without generated lines get one line for typing.
        if (righe.isEmpty() && p.tipo <= 0)
            accodaRiga();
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
        inaggiornamento = 0;
        return false;
    }
    testata = a->partita.testata;
    righe.clear();
    for (const RigaPartita &r : a->partita.righe) {
        RigaMaschera m;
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
    llspesomsino = forza == QLatin1String("SI") || forza == QLatin1String("NO");
    abilitasbf();
    if (t.codcliforn > 0 && !t.denom.isEmpty())
        controlli.didascaliaParte = (t.acquisti() ? QStringLiteral("Fornitore: ") : QStringLiteral("Cliente: ")) + t.denom;
    scadpresenti = a->scadpresenti;
    datascad1 = a->datascad1;
    datascad2 = a->datascad2;
    controlli.elencoCliForVisibile = t.documento() && !t.tipo;
    if (t.documento() && !t.tipo && !t.saldato) {
        const bool incasso = t.acquisti() ? t.codspesa == CODSPESA_NOTA : t.codspesa != CODSPESA_NOTA;
        lcassanorm = incasso ? contoIncassoStd : contoPagamentoStd;
        controlli.importoPagamento = a->daCorrispondere;
    }
    controlli.bloccoPagamentiVisibile = t.acquisti() && t.codspesa == CODSPESA_FATTURA && !t.tipo;
    controlli.bloccoPagamenti = controlli.bloccoPagamentiVisibile && codpartita1 == QLatin1String("9");
    if (t.settore == SETTORE_VENDITE && t.documento()) {
        savedreg = t.datareg;
        savenumfatt = t.codocum.trimmed();
        savedfatt = t.datadocum;
        savenum2 = t.num2;
        controlli.protocollo = false;
    }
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
    controlli.lato = t.movimento() && t.datareg == QDate(anno, 1, 1);
    controlli.elimina = true;
    return true;
}

bool StatoPartita::apriComune(const ParametriApertura &p)
{
    // Properties to their initial values; the entry code positions blank.
    reimposta();
    registrachiude = odatigen && odatigen->impostazione(QStringLiteral("optgen2")).toBool();
    const int optnum6 = odatigen ? odatigen->impostazione(QStringLiteral("optnum6")).toInt() : 0;
    contoPagamentoStd = optnum6 > 0 ? NumToString(optnum6, 6) : QString();
    controlli.codiceExportVisibile = odatigen && odatigen->impostazione(QStringLiteral("ultfilegot")).toInt() >= 2;
    codpagtoanag = (p.lnprov == -1 || p.lnprov == -2) ? QString() : (p.codpagto.isEmpty() ? QStringLiteral("00") : p.codpagto);

    const std::optional<Esercizio> es = esercizioCorrente();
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
    if (p.lnaggiorna > 0)
        inaggiornamento = p.lnaggiorna;
    anno = es->id_anno;
    controlli.titolo = QStringLiteral("Eserc.") + QString::number(anno);
    totali_ = apriTotaliAnno(anno);
    if (!totali_) {
        lasterror = QStringLiteral("Impossibile leggere i totali dell'esercizio.");
        return false;
    }
    valutaAnno = es->valutaeser;
    controlli.valutaPagina4 = valutaAnno == VALUTA_LIRA ? QStringLiteral("Lire")
                              : valutaAnno == VALUTA_EURO ? QStringLiteral("Euro")
                                                          : QString();
    valutaDocumento = p.valuta > 0 ? p.valuta : valutaAnno;
    ctprotacq_ = es->ctprotacq;
    lnctprotocollo = es->ctprotacq + 1;
    controlli.bloccoPagamentiVisibile = false;
    return true;
}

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
    testata.valuta = valutaAnno;
    testata.valutaorig = valutaDocumento;
    testata.codclifexp = codpagtoanag;

    if (p.tipo == 0) {
        // A free movement, or the VAT settlement transfer.
        testata.cambio = 0;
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
        testata.settore = p.tipo >= -3 ? SETTORE_VENDITE : SETTORE_ACQUISTI;
        testata.codspesa = std::abs(p.tipo) % 10;
        testata.datareg = p.datareg;
        testata.importot = p.importo;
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
        return;
    }

    if (testata.movimento()) {
        testata.pagcontest = true;
        controlli.saldoContestuale = false;
    } else if (testata.acquisti() && !testata.tipo) {
        testata.protocollo = lnctprotocollo;
    }

    if (p.lnprov == -1) {
        giroIva(p);
    } else if (p.tipo < 0 && !p.contosaldo.isEmpty()) {
        rigacliforn(p.importo, testata.settore, testata.codspesa, testata.codcliforn, AVERE);
        rigacliforn(p.importo, testata.settore, testata.codspesa, testata.codcliforn, DARE);
        rigacassa(p.contosaldo, 0.0, testata.settore, testata.codspesa);
    } else if (p.tipo > 0) {
        espandiCausale(p, *p.causale);
    }
}

void StatoPartita::giroIva(const ParametriApertura &p)
{
    const double vendite = Arrotonda(p.ivaVendite, valutaAnno);
    const double acquisti = Arrotonda(p.ivaAcquisti, valutaAnno);
    const double differenza = Arrotonda(vendite - acquisti, valutaAnno);
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    const ContiImpostazioni &k = *conti;
    const auto riga = [this](const QString &conto, double importo, const QString &lato) {
        righe << nuovaRiga(conto, GetSoloDescrconto(conto), lato, std::abs(importo));
    };
    if (!zeroEsatto(differenza)) {
        testata.importot = std::abs(differenza);
        riga(k.ivaerario, differenza, differenza > 0 ? AVERE : DARE);
    } else {
        testata.importot = std::abs(vendite);
    }
    if (!zeroEsatto(vendite))
        riga(k.ivaven, vendite, vendite > 0 ? DARE : AVERE);
    if (!zeroEsatto(acquisti))
        riga(k.ivaacq, acquisti, acquisti > 0 ? AVERE : DARE);
}

namespace {

// The party of an entry from a transaction type: the card's (with its registry row, and the
// description it gives), else the automated entry's, else the transaction type's (read from the
// registry). Nothing when the registry could not be read.
struct ParteCausale {
    int codice = 0;
    bool daScheda = false;
    std::optional<AnagraficaParte> anagrafica;
};

std::optional<ParteCausale> parteCausale(const ParametriApertura &p, int codclifoCausale, bool acquisti,
                                         QString &descrizione)
{
    ParteCausale parte;
    parte.codice = p.lnprov > 0 ? p.lnprov : 0;
    parte.daScheda = parte.codice > 0;
    if (parte.daScheda) {
        parte.anagrafica = p.anagrafica;
        if (p.anagrafica) {
            if (!acquisti)
                descrizione = p.anagrafica->denom;
            else if (!p.contoabituale.isEmpty())
                descrizione = p.anagrafica->causalestd;
        }
        return parte;
    }
    if (p.parte > 0)
        parte.codice = p.parte;
    if (parte.codice == 0 && codclifoCausale != 0)
        parte.codice = codclifoCausale;
    if (parte.codice <= 0)
        return parte;
    const LetturaAnagrafica l = leggiAnagrafica(parte.codice, acquisti ? 2 : 1);
    if (!l.ok)
        return std::nullopt;
    parte.anagrafica = l.parte;
    return parte;
}

// The operation amount `importo` of the document's currency in the year's: a currency of the
// table at its rate, a third currency at the rate typed (`cambio`), straight into the euro or
// through it. Nothing when a rate is missing.
std::optional<double> importoOperazione(double importo, double cambio, int valutaDocumento, int valutaAnno)
{
    if (valutaDocumento == valutaAnno)
        return importo;
    if (valutaDocumento <= VALUTA_EURO)
        return ConvertiValuta(importo, valutaDocumento, valutaAnno);
    if (valutaAnno == VALUTA_EURO)
        return ConvertiValuta(importo, valutaDocumento, valutaAnno, cambio);
    return ConvertiValutaAtre(importo, valutaDocumento, valutaAnno, cambio);
}

} // namespace

bool StatoPartita::daCausale(const ParametriApertura &p)
{
    if (!p.causale || p.causale->righe.isEmpty()) {
        lasterror = QStringLiteral("Causale inesistente.");
        FaMyAlert(lasterror);
        return false;
    }
    const CausaleTestata &c = p.causale->testata;
    // Rate of the document currency
    if (valutaDocumento != valutaAnno)
        testata.cambio = valutaDocumento <= VALUTA_EURO ? cambioInTabella(valutaDocumento).value_or(0.0) : p.cambio;
    // Flags and description
    noscorporo = c.generica;
    QString descrizione = c.causale;
    // Kind from the operation code
    const TipoOperazione tipo = tipoOperazione(c.settore);
    testata.settore = tipo.settore;
    testata.codspesa = tipo.codspesa;
    if (tipo.autofattura) {
        norigacliforn = true;
        lnparticolare = 1;
    }
    if (tipo.pagamento)
        testata.tipo = true;
    if (testata.documento())
        controlli.rettifica = false;
    if (!testata.acquisti()) {
        controlli.protocollo = false;
        testata.protocollo = 0;
        lnctprotocollo = 0;
    } else if (testata.codspesa == CODSPESA_FATTURA && !testata.tipo) {
        controlli.bloccoPagamentiVisibile = true;
        controlli.bloccoPagamenti = true;
    }
    // The party: the card's, the automated entry's, the transaction type's
    const std::optional<ParteCausale> scelta = parteCausale(p, c.codclifo, testata.acquisti(), descrizione);
    if (!scelta) {
        lasterror = QStringLiteral("Impossibile leggere l'anagrafica.");
        return false;
    }
    const int parte = scelta->codice;
    const bool daScheda = scelta->daScheda;
    const std::optional<AnagraficaParte> &anagrafica = scelta->anagrafica;
    if (anagrafica && anagrafica->denom.size())
        controlli.didascaliaParte =
            (testata.acquisti() ? QStringLiteral("Fornitore: ") : QStringLiteral("Cliente: ")) + anagrafica->denom;
    // Currencies and the operation amount in the year's currency
    testata.valuta = valutaAnno;
    testata.valutaorig = valutaDocumento;
    const std::optional<double> importo = importoOperazione(p.importo, p.cambio, valutaDocumento, valutaAnno);
    if (!importo) {
        lasterror = testoSenzaCambio(valutaDocumento, valutaAnno, QStringLiteral("importo non convertito."));
        return false;
    }
    if (valutaDocumento == valutaAnno)
        testata.cambio = 0;
    if (descrizione.trimmed().isEmpty())
        descrizione = c.causale;
    testata.datareg = p.datareg;
    testata.importot = *importo;
    testata.causale = descrizione.left(70);
    testata.codcliforn = parte;
    testata.pondra_id = daScheda && p.anagrafica ? p.anagrafica->id_pondra : 0;
    testata.codocum = p.codocum;
    testata.num2 = p.num2;
    testata.datadocum = p.datadoc;
    if (testata.documento() && parte > 0 && anagrafica) {
        const int pondra = testata.pondra_id;
        copiaParte(*anagrafica);
        testata.pondra_id = daScheda ? anagrafica->id_pondra : pondra;
    }
    saldoDaCausale(p.saldata, testata, controlli);
    controlli.lato = false;
    flagcausale = true;
    primavolta = true;
    fuocoIniziale = QStringLiteral("causale");
    return true;
}

bool StatoPartita::espandiCausale(const ParametriApertura &p, const Causale &c)
{
    QList<RigaMaschera> tipo, coda;
    if (!righeDaCausale(p, c, {}, tipo, coda)) {
        righe.clear();
        return false;
    }
    righe = tipo + coda;
    abbuonoDaCausale(coda);
    righe = tipo + coda;
    aperturaCausale_ = p;
    aperturaCausale_->causale = c;
    codaCausale_ = coda.size();
    righeDigitate_.clear();
    return true;
}

bool StatoPartita::righeDaCausale(const ParametriApertura &p, const Causale &c, const QHash<int, double> &fissati,
                                  QList<RigaMaschera> &tipo, QList<RigaMaschera> &coda)
{
    for (double &r : registri)
        r = 0;
    double ritenute = 0, ritenutePrevi = 0;
    bool conRitenuta = false;
    // The taxable amounts by VAT code: of every line, and of the lines typed outside the amount
    // of the operation (no formula), whose amounts and VAT the party owes on top of it.
    QList<double> imponibili(array_codiva.size(), 0.0), imponibiliFuori(array_codiva.size(), 0.0);
    const double operazione = testata.importot;
    const bool standard = p.lnprov > 0 && testata.acquisti() && !p.contoabituale.isEmpty();
    const QString latoDellaParte = latoParte(testata.settore, testata.codspesa);
    double fuori = 0;

    tipo.clear();
    coda.clear();
    for (int n = 1; n <= c.righe.size(); ++n) {
        const CausaleRiga &cr = c.righe.at(n - 1);
        RigaMaschera r;
        if (standard && cr.mostracont.trimmed() == QLatin1String("*"))
            r = nuovaRiga(p.contoabituale, GetSoloDescrconto(p.contoabituale), cr.dareavere, 0.0);
        else
            r = nuovaRiga(cr.subconto, cr.descr, cr.dareavere, 0.0);
        const bool irpef = ContoIrpef(r.gruppo, r.conto, r.sotto);
        const bool previ = !testata.acquisti() && ContoPrevi(r.gruppo, r.conto, r.sotto);
        conRitenuta = conRitenuta || irpef;
        r.codiva = cr.codice;
        r.codnatura = cr.cnatura;
        // A line without formula is typed outside the operation's amount; withholdings are taken
        // from the party's line as they stand.
        const bool senzaFormula = cr.formula.trimmed().isEmpty();
        const bool fuoriOperazione = senzaFormula && !irpef && !previ;
        std::optional<double> importo;
        if (const auto f = fissati.constFind(n - 1); f != fissati.constEnd()) {
            // An amount typed on the line: it stands as the line's, taxable where it has a VAT code.
            importo = Arrotonda(*f, valutaAnno);
            if (n <= 8)
                registri[n - 1] = *importo;
            const int rigaIva = cr.codice.isEmpty() ? 0 : CercaElementoArray(array_codiva, IVA_CODICE, cr.codice);
            if (!noscorporo && rigaIva > 0) {
                imponibili[rigaIva - 1] += *importo;
                if (fuoriOperazione)
                    imponibiliFuori[rigaIva - 1] += *importo;
            }
            if (fuoriOperazione)
                fuori += r.dareavere == latoDellaParte ? -*importo : *importo;
        } else if (!senzaFormula) {
            double imponibile = 0;
            int rigaIva = 0;
            QString perche;
            importo = calcolaformula(n, cr.formula.trimmed(), operazione, cr.codice, imponibile, rigaIva, &perche);
            if (!importo) {
                lasterror = SostituisciStringa(msg(QStringLiteral("msg_formulaerrata")),
                                               {QString::number(n), cr.formula.trimmed(), perche});
                FaMyAlert(lasterror);
                return false;
            }
            if (rigaIva > 0)
                imponibili[rigaIva - 1] += imponibile;
        }
        if (importo) {
            if (irpef)
                ritenute += *importo;
            if (previ)
                ritenutePrevi += *importo;
            r.importo = *importo;
        }
        tipo << r;
    }

    // The tail the entry adds: VAT, the party, the cash.
    const QList<RigaMaschera> prima = righe;
    righe.clear();
    double dovuto = operazione;
    if (testata.documento()) {
        const QString latoDellIva = latoIva(testata.settore, testata.codspesa);
        for (int i = 0; i < imponibili.size(); ++i) {
            if (stessoImporto(imponibili.at(i), 0, valutaAnno))
                continue;
            const auto ivaDi = [&](double imponibile) {
                return ArrotondaIva(CalcIvaDetr(imponibile, aliquotaIva(i + 1), indetraibileIva(i + 1)), valutaAnno);
            };
            const double iva = ivaDi(imponibili.at(i));
            if (iva > 0)
                rigaiva(iva, testata.settore, testata.codspesa, array_codiva.at(i).value(IVA_CODICE - 1).toString());
            const double suFuori = Arrotonda(iva - ivaDi(imponibili.at(i) - imponibiliFuori.at(i)), valutaAnno);
            fuori += latoDellIva == latoDellaParte ? -suFuori : suFuori;
        }
        dovuto = Arrotonda(operazione - (conRitenuta ? ritenute : 0.0) + fuori, valutaAnno);
        if (ritenutePrevi > 0)
            dovuto = Arrotonda(dovuto - ritenutePrevi, valutaAnno);
        if (!testata.tipo && !norigacliforn) {
            if (!p.saldata) {
                rigacliforn(dovuto, testata.settore, testata.codspesa, testata.codcliforn);
            } else {
                rigacliforn(dovuto, testata.settore, testata.codspesa, testata.codcliforn, AVERE);
                rigacliforn(dovuto, testata.settore, testata.codspesa, testata.codcliforn, DARE);
            }
        }
    }
    if (p.saldata && !p.contosaldo.isEmpty())
        rigacassa(p.contosaldo, dovuto, testata.settore, testata.codspesa);
    if (p.saldata)
        testata.riscosso = dovuto;
    coda = righe;
    righe = prima;
    return true;
}

void StatoPartita::abbuonoDaCausale(QList<RigaMaschera> &coda)
{
    double differenza = sbilancio();
    const double soglia = valutaAnno == VALUTA_LIRA ? 3.0 : 0.03;
    if (!zeroEsatto(differenza) && std::abs(differenza) <= soglia + 1e-9)
        rigaabbuono(differenza, testata.settore, testata.codspesa, coda);
}

bool StatoPartita::ricalcolaDaCausale(int posizione)
{
    if (inaggiornamento != 0 || !flagcausale || !aperturaCausale_ || !aperturaCausale_->causale)
        return false;
    const Causale &c = *aperturaCausale_->causale;
    const int n = c.righe.size();
    if (posizione < 0 || posizione >= n || righe.size() < n + codaCausale_)
        return false;
    righeDigitate_.insert(posizione);
    // Every line of the type typed so far, and those typed outside the operation's amount, keep
    // their amounts; the others follow the formulas.
    QHash<int, double> fissati;
    for (int i = 0; i < n; ++i)
        if (righeDigitate_.contains(i) || c.righe.at(i).formula.trimmed().isEmpty())
            fissati.insert(i, righe.at(i).importo);
    QList<RigaMaschera> tipo, coda;
    if (!righeDaCausale(*aperturaCausale_, c, fissati, tipo, coda))
        return false;
    // The lines keep what the user changed on them but the amount; the tail is built again,
    // the lines added by the user after it stay.
    for (int i = 0; i < n; ++i)
        righe[i].importo = tipo.at(i).importo;
    const QList<RigaMaschera> aggiunte = righe.mid(n + codaCausale_);
    righe = righe.mid(0, n) + coda + aggiunte;
    abbuonoDaCausale(coda);
    righe = righe.mid(0, n) + coda + aggiunte;
    codaCausale_ = coda.size();
    return true;
}

void StatoPartita::venditacespite(const VenditaCespite &v)
{
    testata = TestataPartita{};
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
    if (v.tipoamto == 1) {
        riga(v.contofondo, DARE, v.fondo);
        riga(v.contopatri, AVERE, v.fondo);
    }
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    riga(conti->cessioni, DARE, v.impvend);
    riga(v.contopatri, AVERE, v.residuo);
    if (v.plusval > 0)
        riga(conti->plusvale, AVERE, v.plusval);
    else if (v.minusval > 0)
        riga(conti->minusvale, DARE, v.minusval);
}

void StatoPartita::fineApertura()
{
    if (testata.movimento())
        controlli.scritturaPagamento = false;
    if (testata.settore == SETTORE_VENDITE) {
        controlli.comandoPagamenti = QStringLiteral("Incassi");
        controlli.titoloPagina3 = QStringLiteral("FATTURE: Registrazione degli incassi");
    }
    if (!testata.tipo)
        controlli.apriPagina4 = false;
}

// ---- lines ----

Partita StatoPartita::partita() const
{
    Partita p;
    p.testata = testata;
    p.testata.codpartita = codiceDaPosizioni();
    for (const RigaMaschera &r : righe)
        if (!r.marcata)
            p.righe << static_cast<const RigaPartita &>(r);
    return p;
}

int StatoPartita::accodaRiga(const RigaMaschera &riga)
{
    righe << riga;
    if (!righe.last().datareg.isValid())
        righe.last().datareg = testata.datareg;
    return int(righe.size()) - 1;
}

bool StatoPartita::cambiaRiga(int posizione, const RigaMaschera &riga)
{
    if (posizione < 0 || posizione >= righe.size())
        return false;
    righe[posizione] = riga;
    return true;
}

bool StatoPartita::eliminaRiga(int posizione)
{
    if (posizione < 0 || posizione >= righe.size())
        return false;
    righe.removeAt(posizione);
    return true;
}

bool StatoPartita::impostaConto(int posizione, const QString &conto)
{
    if (posizione < 0 || posizione >= righe.size())
        return false;
    RigaMaschera &r = righe[posizione];
    TraduciIDConto(conto, r.gruppo, r.conto, r.sotto);
    r.contoalfa = r.senzaConto() ? QString() : conto;
    r.descr = GetSoloDescrconto(conto);
    return true;
}

bool StatoPartita::controllaSottoconto(int posizione)
{
    if (posizione < 0 || posizione >= righe.size())
        return false;
    RigaMaschera &r = righe[posizione];
    const QString conto = CreaIDConto(r.gruppo, r.conto, r.sotto);
    const QString descrizione = CntrlSottoconto(conto, true, 1).trimmed();
    if (descrizione.isEmpty())
        return false;
    r.descr = descrizione;
    r.contoalfa = conto;
    return true;
}

bool StatoPartita::controllaCodiceIva(int posizione)
{
    if (posizione < 0 || posizione >= righe.size())
        return false;
    RigaMaschera &r = righe[posizione];
    if (r.codiva.isEmpty() || (r.codiva == CODIVA_DA_DOCUMENTO && testata.tipo))
        return true;
    if (CercaElementoArray(array_codiva, IVA_CODICE, r.codiva) > 0)
        return true;
    FaMyAlert(QStringLiteral("Codice IVA errato."));
    r.codiva.clear();
    return false;
}

void StatoPartita::controllaLato(int posizione)
{
    if (posizione < 0 || posizione >= righe.size())
        return;
    QString &lato = righe[posizione].dareavere;
    if (lato != DARE && lato != AVERE)
        lato = QStringLiteral("?");
}

int StatoPartita::tabSuRiga(int posizione)
{
    if (posizione < 0 || posizione >= righe.size())
        return -1;
    if (!controllaSottoconto(posizione) || flagcausale || posizione != righe.size() - 1)
        return -1;
    const QString lato = righe.at(posizione).dareavere;
    const QString opposto = lato == AVERE ? DARE : lato == DARE ? AVERE : QString();
    const bool secondaDiMovimento = testata.movimento() && righe.size() == 1 && !swautom_d_a;
    RigaMaschera nuova;
    if (secondaDiMovimento) {
        nuova.dareavere = opposto;
        swautom_d_a = true;
    }
    return accodaRiga(nuova);
}

EsitoControllo StatoPartita::controlla() const
{
    const Partita p = partita();
    QList<RigaPartita> copia = p.righe;
    return CtrlPartita(p.testata, copia, inaggiornamento, ctprotacq_, lnparticolare);
}

double StatoPartita::totaleDare() const
{
    double t = 0;
    for (const RigaMaschera &r : righe)
        if (r.dare() && !r.marcata)
            t += Arrotonda(r.importo, valutaAnno);
    return Arrotonda(t, valutaAnno);
}

double StatoPartita::totaleAvere() const
{
    double t = 0;
    for (const RigaMaschera &r : righe)
        if (r.dareavere == AVERE && !r.marcata)
            t += Arrotonda(r.importo, valutaAnno);
    return Arrotonda(t, valutaAnno);
}

double StatoPartita::sbilancio() const { return Arrotonda(totaleDare() - totaleAvere(), valutaAnno); }
bool StatoPartita::bilanciata() const { return zeroEsatto(sbilancio()); }

// ---- formulas and VAT ----

std::optional<double> StatoPartita::calcolaformula(int posizione, const QString &formula, double operazione,
                                                   const QString &codiva, double &imponibile, int &rigaConIva,
                                                   QString *errore)
{
    const EsitoFormula e = valutaEspressione(sostituisciFormula(formula, operazione, registri, valutaAnno));
    if (!e.valida()) {
        if (errore)
            *errore = e.errore;
        return std::nullopt;
    }
    const double lordo = Arrotonda(*e.valore, valutaAnno);
    double importo = lordo;
    imponibile = lordo;
    rigaConIva = 0;
    const int riga = codiva.isEmpty() ? 0 : CercaElementoArray(array_codiva, IVA_CODICE, codiva);
    if (!noscorporo && riga > 0) {
        const double r = aliquotaIva(riga), p = indetraibileIva(riga);
        const double t = Arrotonda(CalcImponib(lordo, r), valutaAnno);
        importo = p >= 100 ? lordo : p > 0 ? Arrotonda(t + Arrotonda(CalcIvaInDetr(t, r, p), valutaAnno), valutaAnno) : t;
        imponibile = t;
        rigaConIva = riga;
    }
    if (posizione >= 1 && posizione <= 8)
        registri[posizione - 1] = importo;
    return importo;
}

void StatoPartita::rigaiva(double importo, int settore, int codspesa, const QString &codiva)
{
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    const QString &conto = settore == SETTORE_VENDITE ? conti->ivaven : conti->ivaacq;
    RigaMaschera r = nuovaRiga(conto, CntrlSottoconto(conto, false, 1), latoIva(settore, codspesa), importo);
    r.codiva = codiva;
    righe << r;
}

void StatoPartita::rigacassa(const QString &conto, double importo, int settore, int codspesa)
{
    righe << nuovaRiga(conto, CntrlSottoconto(conto, false, 1), latoParte(settore, codspesa), importo);
}

void StatoPartita::rigacliforn(double importo, int settore, int codspesa, int codcliforn, const QString &lato)
{
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    const QString &conto = settore == SETTORE_VENDITE ? conti->contocli
                           : codcliforn < 0           ? conti->fornvari
                                                      : conti->contoforn;
    righe << nuovaRiga(conto, CntrlSottoconto(conto, false, 1), lato.isEmpty() ? latoParte(settore, codspesa) : lato,
                       importo);
}

void StatoPartita::rigaabbuono(double &differenza, int settore, int codspesa, QList<RigaMaschera> &righe)
{
    (void)settore;
    (void)codspesa;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    const bool attivo = differenza > 0;
    const QString &conto = attivo ? conti->abbuoatti : conti->abbuopassi;
    differenza = std::abs(differenza);
    RigaMaschera r;
    TraduciIDConto(conto, r.gruppo, r.conto, r.sotto);
    r.contoalfa = r.senzaConto() ? QString() : conto;
    r.descr = CntrlSottoconto(conto, false, 1);
    r.dareavere = attivo ? AVERE : DARE;
    r.importo = differenza;
    if (!righe.isEmpty())
        r.datareg = righe.first().datareg;
    righe << r;
    FaMyAlert(QStringLiteral("Abbuono automatico a pareggio. Controllare!"));
}

std::optional<AnteprimaIva> StatoPartita::anteprimaIva(int posizione) const
{
    if (posizione < 0 || posizione >= righe.size())
        return std::nullopt;
    const RigaMaschera &r = righe.at(posizione);
    if (r.codiva.trimmed().isEmpty())
        return std::nullopt;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return std::nullopt;
    const QString conto = CreaIDConto(r.gruppo, r.conto, r.sotto);
    if (conto == conti->ivaacq || conto == conti->ivaven)
        return std::nullopt;
    const int riga = CercaElementoArray(array_codiva, IVA_CODICE, r.codiva);
    if (riga == 0 || aliquotaIva(riga) <= 0)
        return std::nullopt;
    AnteprimaIva a;
    a.importo = r.importo;
    a.codice = r.codiva;
    a.aliquota = aliquotaIva(riga);
    a.indetraibile = indetraibileIva(riga);
    a.iva = Arrotonda(CalcIva(r.importo, a.aliquota), valutaAnno);
    if (a.indetraibile >= 100) {
        a.costo = Arrotonda(r.importo + a.iva, valutaAnno);
        a.ivaIndetraibile = a.iva;
    } else if (a.indetraibile > 0) {
        a.ivaIndetraibile = Arrotonda(CalcIvaInDetr2(a.iva, a.indetraibile), valutaAnno);
        a.costo = Arrotonda(r.importo + a.ivaIndetraibile, valutaAnno);
        a.ivaDetraibile = Arrotonda(a.iva - a.ivaIndetraibile, valutaAnno);
    } else {
        a.costo = r.importo;
        a.ivaDetraibile = a.iva;
    }
    return a;
}

void StatoPartita::trasportaIva(int posizione, const AnteprimaIva &a)
{
    if (posizione < 0 || posizione >= righe.size())
        return;
    righe[posizione].importo = a.costo;
    if (stessoImporto(a.ivaDetraibile, 0, valutaAnno))
        return;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    const QString &ivaacq = conti->ivaacq, &ivaven = conti->ivaven;
    bool trovata = false;
    for (RigaMaschera &r : righe) {
        const QString conto = CreaIDConto(r.gruppo, r.conto, r.sotto);
        if ((conto == ivaacq || conto == ivaven) && r.codiva == a.codice) {
            r.importo = Arrotonda(r.importo + a.ivaDetraibile, valutaAnno);
            trovata = true;
        }
    }
    if (!trovata) {
        const QString conto = testata.settore == SETTORE_VENDITE ? ivaven : ivaacq;
        RigaMaschera r = nuovaRiga(conto, GetSoloDescrconto(conto), latoIva(testata.settore, testata.codspesa),
                                   a.ivaDetraibile);
        r.codiva = a.codice;
        righe << r;
    }
}

StatoPartita::DialogoIva StatoPartita::impostaDialogoIva(DialogoIva dialogo)
{
    DialogoIva prima = std::move(dialogoIva());
    dialogoIva() = std::move(dialogo);
    return prima;
}

bool StatoPartita::showcalcoloiva(int posizione)
{
    const std::optional<AnteprimaIva> a = anteprimaIva(posizione);
    if (!a || !dialogoIva() || !dialogoIva()(*a))
        return false;
    trasportaIva(posizione, *a);
    return true;
}

// ---- due dates, entry code, bank advance ----

bool StatoPartita::faiscadautom()
{
    bool numerico = false;
    const int codice = testata.codclifexp.trimmed().toInt(&numerico);
    if (testata.codspesa != CODSPESA_FATTURA || testata.datasaldo.isValid() || scadpresenti != 0 || !numerico ||
        codice <= 0)
        return true;
    if (!odbzelnor)
        return false;
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT * FROM %1.condpag WHERE codice = ?").arg(odbzelnor->schema()), {codice});
    if (!r) {
        lasterror = QStringLiteral("Impossibile leggere le condizioni di pagamento.");
        return false;
    }
    if (r->righe() == 0)
        return true;
    const bool finemese = testoCampo(*r, 0, "finemese") == QLatin1String("SI");
    const int giorni[3] = {interoCampo(*r, 0, "giorni1"), interoCampo(*r, 0, "giorni2"), interoCampo(*r, 0, "giorni3")};
    int quante = 0;
    for (int g : giorni)
        quante += g > 0 ? 1 : 0;
    const int valuta = testata.valuta > 0 ? testata.valuta : valutaAnno;
    const QDate base = testata.datadocum.isValid() ? testata.datadocum : testata.datareg;
    // Each instalment rounded to the currency; the last one takes what is left, so that the
    // due items add up to the amount.
    const double rata = quante > 0 ? Arrotonda(testata.importot / quante, valuta) : 0.0;
    double resto = testata.importot;
    int fatte = 0;
    const auto prossima = [&]() {
        ++fatte;
        const double importo = fatte == quante ? Arrotonda(resto, valuta) : rata;
        resto -= importo;
        return importo;
    };
    // Terms with due dates replace every date an earlier choice left.
    if (quante > 0) {
        testata.datascadf1 = testata.datascadf2 = dataterzascad = QDate();
        testata.impscad1 = testata.impscad2 = impterzascad = 0;
    }
    if (giorni[0] > 0) {
        testata.datascadf1 = faiscadfutura(giorni[0], base, finemese);
        testata.impscad1 = prossima();
    }
    if (giorni[1] > 0) {
        testata.datascadf2 = faiscadfutura(giorni[1], base, finemese);
        testata.impscad2 = prossima();
    }
    if (giorni[2] > 0) {
        dataterzascad = faiscadfutura(giorni[2], base, finemese);
        impterzascad = prossima();
    }
    if (testoCampo(*r, 0, "conriba") == QLatin1String("R"))
        controlli.riba = true;
    scadenzeDaTermini = ScadenzeDaTermini{testata.datascadf1, testata.datascadf2, dataterzascad,
                                          testata.impscad1,   testata.impscad2,   impterzascad};
    return true;
}

bool StatoPartita::scadenzeDaRicalcolare() const
{
    const TestataPartita &t = testata;
    if (!t.datascadf1.isValid() && !t.datascadf2.isValid())
        return true;
    if (!scadenzeDaTermini)
        return false;
    const ScadenzeDaTermini &d = *scadenzeDaTermini;
    const auto stesso = [this](double a, double b) { return importiUguali(a, b, decimaliValuta(valutaAnno)); };
    return d.data1 == t.datascadf1 && d.data2 == t.datascadf2 && stesso(d.importo1, t.impscad1) &&
           stesso(d.importo2, t.impscad2);
}

void StatoPartita::gestcodpartita(int cosafare)
{
    if (cosafare == 1) {
        const QString c = CodicePartita(testata.codpartita).testo();
        codpartita1 = c.mid(0, 1);
        codpartita23 = c.mid(1, 2);
        codpartita4 = c.mid(3, 1);
        codpartita5 = c.mid(4, 1);
        codpartita6 = c.mid(5, 1);
        codpartita7 = c.mid(6, 1);
        codpartita8 = c.mid(7, 1);
        return;
    }
    testata.codpartita = codiceDaPosizioni();
}

QString StatoPartita::codiceDaPosizioni() const
{
    const auto parte = [](const QString &s, int larghezza) { return s.leftJustified(larghezza, u' ', true); };
    const QString c = parte(codpartita1.isEmpty() ? QStringLiteral(" ") : codpartita1, 1) + parte(codpartita23, 2) +
                      parte(codpartita4, 1) + parte(codpartita5, 1) + parte(codpartita6, 1) + parte(codpartita7, 1) +
                      parte(codpartita8, 1);
    return CodicePartita(c).memorizzato();
}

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
    codpartita1 = codpartita4 = codpartita5 = codpartita6 = codpartita7 = codpartita8 = QStringLiteral(" ");
    codpartita23 = QStringLiteral("  ");
    for (double &r : registri)
        r = 0;
    noscorporo = norigacliforn = flagcausale = primavolta = false;
    lnparticolare = 0;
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

void StatoPartita::abilitasbf()
{
    controlli.sceltaIncassoVisibile = false;
    controlli.sceltaIncasso = false;
    controlli.anticipoSbfVisibile = false;
    controlli.anticipoSbf = false;
    if (codpartita4.trimmed() == QLatin1String("R")) {
        controlli.riba = true;
    } else {
        controlli.riba = false;
        importoscad = 0.0;
    }
    if (testata.tipo || testata.datasaldo.isValid() || testata.settore != SETTORE_VENDITE)
        return;
    controlli.sceltaIncassoVisibile = true;
    controlli.anticipoSbfVisibile = true;
    if (controlli.riba) {
        controlli.sceltaIncasso = true;
        controlli.sceltaIncassoValore = QStringLiteral("Anticipazione SBF");
        controlli.anticipoSbf = true;
        controlli.registraPagamento = false;
        controlli.importoPagamento = importoscad > 0 ? importoscad : 0.0;
        controlli.abbuono = false;
        controlli.abbuonoVisibile = false;
    } else {
        importoscad = 0.0;
        controlli.sceltaIncassoValore = QStringLiteral("Incasso");
        controlli.sceltaIncasso = false;
        controlli.registraPagamento = true;
        controlli.anticipoSbf = false;
        controlli.abbuono = true;
        controlli.abbuonoVisibile = true;
    }
}

void StatoPartita::impostaRiba(bool spuntata)
{
    controlli.riba = spuntata;
    codpartita4 = spuntata ? QStringLiteral("R") : QString();
    gestcodpartita(2);
    abilitasbf();
}

void StatoPartita::trasformainsbf(std::optional<double> importoScadenza)
{
    if (testata.settore != SETTORE_VENDITE || testata.codspesa != CODSPESA_FATTURA || testata.saldato ||
        !controlli.riba)
        return;
    controlli.anticipoSbfPagina4 = true;
    if (importoScadenza)
        importoscad = *importoScadenza;
}

// ---- party, forced list, changes ----

bool StatoPartita::denomclifo()
{
    if (testata.codcliforn > 0) {
        const LetturaAnagrafica l = leggiAnagrafica(testata.codcliforn, testata.acquisti() ? 2 : 1);
        if (!l.ok) {
            lasterror = QStringLiteral("Impossibile leggere l'anagrafica.");
            return false;
        }
        if (!l.parte) {
            FaMyAlert(QStringLiteral("Codice anagrafico inesistente."));
            testata.codcliforn = 0;
            return false;
        }
        copiaParte(*l.parte);
        if (!l.parte->denom.isEmpty())
            controlli.didascaliaParte =
                (testata.acquisti() ? QStringLiteral("Fornitore: ") : QStringLiteral("Cliente: ")) + l.parte->denom;
        return true;
    }
    testata.tipoclifo.clear();
    testata.denom.clear();
    testata.indirizzo.clear();
    testata.citta.clear();
    testata.cap.clear();
    testata.prov.clear();
    testata.nazione.clear();
    testata.codfisc.clear();
    testata.partiva.clear();
    controlli.didascaliaParte.clear();
    return true;
}

void StatoPartita::ctrlspesomsino()
{
    const QString valore = testata.forzaelcf.trimmed().toUpper();
    if (valore.isEmpty())
        return;
    if (valore != QLatin1String("SI") && valore != QLatin1String("NO")) {
        testata.forzaelcf.clear();
        return;
    }
    if (llspesomsino)
        return;
    const QString domanda = QStringLiteral("Confermi di volere, indipendentemente dalle normali condizioni, ") +
                            (valore == QLatin1String("NO") ? QStringLiteral(" forzare l'esclusione ")
                                                           : QStringLiteral(" forzare l'inserimento ")) +
                            QStringLiteral(" della fattura nell'elenco clienti/fornitori ");
    if (FaMyAlert(domanda, 1) == QLatin1String("S"))
        testata.forzaelcf = valore;
    else
        testata.forzaelcf.clear();
}

namespace {
bool stesseRighe(const QList<RigaMaschera> &a, const QList<RigaMaschera> &b)
{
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
    return valoriTestata(partita().testata) != valoriTestata(testataFissata_) || !stesseRighe(righe, righeFissate_);
}

void StatoPartita::fissaStato()
{
    testataFissata_ = partita().testata;
    righeFissate_ = righe;
}

bool StatoPartita::ctrlmodifiche(const std::function<bool()> &registra)
{
    if (!modificata())
        return true;
    const QString risposta = FaMyAlert(QStringLiteral("Vuoi registrare le modifiche?"), 2, QStringLiteral("S"));
    if (risposta == QLatin1String("S"))
        return registra && registra();
    if (risposta == QLatin1String("N")) {
        testata = testataFissata_;
        righe = righeFissate_;
        gestcodpartita(1);
        return true;
    }
    return false;
}

} // namespace tavrin
