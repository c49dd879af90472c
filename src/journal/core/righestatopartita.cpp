/*
 * Builds and edits the lines of an accounting entry held by StatoPartita. daCausale fills the
 * header from a transaction type; espandiCausale then turns the type's rows into lines followed by
 * a tail of VAT, party and cash lines, so the header must be ready first. ricalcolaDaCausale
 * repeats that expansion when an amount is typed. All of them share testata, the list righe and
 * the formula registers registri. The remaining methods edit single lines by zero-based position,
 * total the two sides, and split a line's amount into cost and deductible VAT.
 */
#include "journal/core/statopartita.h"
#include "journal/core/statopartitainterna.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "journal/core/formula.h"
#include "journal/core/tipooperazione.h"
#include "library/core/conti.h"
#include "library/core/configurati.h"
#include "library/core/importi.h"
#include "library/core/iva.h"

#include <cmath>

namespace tavrin {

using namespace statointerno;

namespace {

// Columns of array_codiva and arrayvaluta, counting from 1.
constexpr int IVA_CODICE = 1, IVA_ALIQUOTA = 3, IVA_INDETR = 4;
constexpr int VALUTA_CAMBIO = 3, VALUTA_ID = 4;

// The side of a VAT line by the table of sides; the party and cash lines take the other one.
QString latoIva(int settore, int codspesa)
{
    // CODSPESA_NOTA swaps the side: VAT on a sales document goes to AVERE, on a sales nota to
    // DARE, and the other sectors mirror this.
    const bool nota = codspesa == CODSPESA_NOTA;
    if (settore == SETTORE_VENDITE)
        return nota ? DARE : AVERE;
    return nota ? AVERE : DARE;
}
QString latoParte(int settore, int codspesa) { return latoIva(settore, codspesa) == DARE ? AVERE : DARE; }

std::optional<double> cambioInTabella(int valuta)
{
    // The search answers with a position counted from 1, and 0 for not found, hence the riga - 1
    // below.
    const int riga = CercaElementoArray(arrayvaluta, VALUTA_ID, valuta);
    if (riga == 0 || arrayvaluta.at(riga - 1).size() < VALUTA_CAMBIO)
        return std::nullopt;
    return arrayvaluta.at(riga - 1).at(VALUTA_CAMBIO - 1).toDouble();
}

// riga is a found position counted from 1: passing 0 would index before the table, so callers test
// the search result first. A missing column reads as 0.
double aliquotaIva(int riga) { return array_codiva.at(riga - 1).value(IVA_ALIQUOTA - 1).toDouble(); }
double indetraibileIva(int riga) { return array_codiva.at(riga - 1).value(IVA_INDETR - 1).toDouble(); }

StatoPartita::DialogoIva &dialogoIva()
{
    // Created at the first call and empty until impostaDialogoIva fills it, which is why
    // showcalcoloiva tests it before calling.
    static StatoPartita::DialogoIva d;
    return d;
}

} // namespace

// ---- from a transaction type ----

namespace {

// The party of an entry from a transaction type: the card's (with its registry row, and the
// description it gives), else the automated entry's, else the transaction type's (read from the
// registry). Nothing when the registry could not be read.
struct ParteCausale {
    // 0 means no party. A negative code can come from the transaction type; rigacliforn then picks
    // the fornvari account outside sales.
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
        // For a sale the party's name replaces the description; for a purchase its causalestd
        // does, and only when a usual account is given. Otherwise the type's description stays.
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
    // The test is != 0 and not > 0, so that a negative code of the transaction type passes. It is
    // returned below without a registry read.
    if (parte.codice == 0 && codclifoCausale != 0)
        parte.codice = codclifoCausale;
    if (parte.codice <= 0)
        return parte;
    const LetturaAnagrafica l = leggiAnagrafica(parte.codice, acquisti ? 2 : 1);
    // An empty result stands for a failed read, which stops daCausale; an entry without party
    // returns a ParteCausale with code 0 instead.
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
    // Tested first, so an entry in the year's own currency needs no rate at all.
    if (valutaDocumento == valutaAnno)
        return importo;
    if (valutaDocumento <= VALUTA_EURO)
        return ConvertiValuta(importo, valutaDocumento, valutaAnno);
    if (valutaAnno == VALUTA_EURO)
        return ConvertiValuta(importo, valutaDocumento, valutaAnno, cambio);
    return ConvertiValutaAtre(importo, valutaDocumento, valutaAnno, cambio);
}

} // namespace

// Fills the header and the form's controls, but creates no lines. A refusal sets lasterror; after
// the first check it can leave the header partly filled, so a caller must not go on to
// espandiCausale.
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
    // These two values decide the sides and accounts of every line added in the tail, through
    // latoIva, latoParte and the riga... methods.
    testata.settore = tipo.settore;
    testata.codspesa = tipo.codspesa;
    // norigacliforn makes righeDaCausale leave the party line out of the tail.
    if (tipo.autofattura) {
        norigacliforn = true;
        lnparticolare = 1;
    }
    if (tipo.pagamento)
        testata.tipo = true;
    if (testata.documento())
        controlli.rettifica = false;
    // Only purchases keep a protocol, so what an earlier state left in these fields is cleared for
    // the rest.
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
    // Only a missing rate gives nothing here; an amount of zero is accepted.
    if (!importo) {
        lasterror = testoSenzaCambio(valutaDocumento, valutaAnno, QStringLiteral("importo non convertito."));
        return false;
    }
    // No rate applies within one currency, so a value left in the header is wiped.
    if (valutaDocumento == valutaAnno)
        testata.cambio = 0;
    // The party's name or standard description may be blank in the registry; the type's own text
    // then comes back.
    if (descrizione.trimmed().isEmpty())
        descrizione = c.causale;
    testata.datareg = p.datareg;
    testata.importot = *importo;
    testata.causale = descrizione.left(70);
    testata.codcliforn = parte;
    // Stays 0 for a party that did not come from the card, even if its registry row was read by
    // code.
    testata.pondra_id = daScheda && p.anagrafica ? p.anagrafica->id_pondra : 0;
    testata.codocum = p.codocum;
    testata.num2 = p.num2;
    testata.datadocum = p.datadoc;
    if (testata.documento() && parte > 0 && anagrafica) {
        // Kept aside because copiaParte fills the header from the registry row; the right id is
        // put back after it whatever was copied.
        const int pondra = testata.pondra_id;
        copiaParte(*anagrafica);
        testata.pondra_id = daScheda ? anagrafica->id_pondra : pondra;
    }
    saldoDaCausale(p.saldata, testata, controlli);
    controlli.lato = false;
    // Lets ricalcolaDaCausale work on this entry, and stops tabSuRiga from appending lines to it.
    flagcausale = true;
    primavolta = true;
    fuocoIniziale = QStringLiteral("causale");
    return true;
}

// Generates the lines and remembers what ricalcolaDaCausale needs to do so again: the opening
// parameters, the type and the length of the tail. On failure no lines are left.
bool StatoPartita::espandiCausale(const ParametriApertura &p, const Causale &c)
{
    QList<RigaMaschera> tipo, coda;
    if (!righeDaCausale(p, c, {}, tipo, coda)) {
        righe.clear();
        return false;
    }
    // The rounding line is worked out from sbilancio(), which reads righe, so the generated lines
    // must be in place first. abbuonoDaCausale may then lengthen coda, and righe is put together a
    // second time.
    righe = tipo + coda;
    abbuonoDaCausale(coda);
    righe = tipo + coda;
    aperturaCausale_ = p;
    aperturaCausale_->causale = c;
    // Counts the rounding line too; anything beyond the type's lines and this tail is taken as
    // added by the user.
    codaCausale_ = coda.size();
    righeDigitate_.clear();
    return true;
}

// Works through the type's rows in order, then builds the tail. fissati holds typed amounts by
// zero-based row, while n and the formula positions count from 1. The results go to tipo and coda;
// righe is the same after the call as before it.
bool StatoPartita::righeDaCausale(const ParametriApertura &p, const Causale &c, const QHash<int, double> &fissati,
                                  QList<RigaMaschera> &tipo, QList<RigaMaschera> &coda)
{
    // Registers of an earlier pass would otherwise reach the formulas. A formula on row 3 sees the
    // new amounts of rows 1 and 2, and 0 for row 4.
    for (double &r : registri)
        r = 0;
    // The settings' withholding accounts, read once for all the lines.
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    double ritenute = 0, ritenutePrevi = 0;
    bool conRitenuta = false;
    // The taxable amounts by VAT code: of every line, and of the lines typed outside the amount
    // of the operation (no formula), whose amounts and VAT the party owes on top of it.
    QList<double> imponibili(array_codiva.size(), 0.0), imponibiliFuori(array_codiva.size(), 0.0);
    const double operazione = testata.importot;
    // Only a purchase opened from a party's card puts the party's usual account in place of the
    // rows marked "*".
    const bool standard = p.lnprov > 0 && testata.acquisti() && !p.contoabituale.isEmpty();
    const QString latoDellaParte = latoParte(testata.settore, testata.codspesa);
    // What the party owes beyond the operation's amount, with its sign. On a sales invoice the
    // party is in DARE: 50 typed in AVERE adds 50, 10 typed in DARE takes 10 away.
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
        const bool irpef = ContoIrpef(*conti, r.gruppo, r.conto, r.sotto);
        const bool previ = !testata.acquisti() && ContoPrevi(*conti, r.gruppo, r.conto, r.sotto);
        conRitenuta = conRitenuta || irpef;
        r.codiva = cr.codice;
        r.codnatura = cr.cnatura;
        // A line without formula is typed outside the operation's amount; withholdings are taken
        // from the party's line as they stand.
        const bool senzaFormula = cr.formula.trimmed().isEmpty();
        // Withholding lines are kept out because they are subtracted separately when dovuto is
        // computed; counting them here too would move the party's line twice.
        const bool fuoriOperazione = senzaFormula && !irpef && !previ;
        std::optional<double> importo;
        // A typed amount wins over the formula and is not split: 122 typed on a 22% line is itself
        // the taxable amount, while a formula giving 122 yields 100.
        if (const auto f = fissati.constFind(n - 1); f != fissati.constEnd()) {
            // An amount typed on the line: it stands as the line's, taxable where it has a VAT code.
            importo = Arrotonda(*f, valutaAnno);
            // Only the first eight rows have a register, here as in calcolaformula.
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
            // righe has not been touched yet, so stopping here leaves the entry's lines as they
            // were.
            if (!importo) {
                lasterror = SostituisciStringa(msg(QStringLiteral("msg_formulaerrata")),
                                               {QString::number(n), cr.formula.trimmed(), perche});
                FaMyAlert(lasterror);
                return false;
            }
            if (rigaIva > 0)
                imponibili[rigaIva - 1] += imponibile;
        }
        // A row with neither a typed amount nor a formula keeps its 0 and waits for the user.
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
    // rigaiva, rigacliforn and rigacassa append to the member righe, so it is emptied and lent to
    // them to collect the tail. A return added before the restoring assignment below would lose
    // the entry's lines.
    righe.clear();
    double dovuto = operazione;
    // Other entries get no VAT or party line, and the cash line takes the full operation amount.
    if (testata.documento()) {
        const QString latoDellIva = latoIva(testata.settore, testata.codspesa);
        for (int i = 0; i < imponibili.size(); ++i) {
            // Skips the codes that no line used, and those whose taxable amounts cancel out.
            if (stessoImporto(imponibili.at(i), 0, valutaAnno))
                continue;
            const auto ivaDi = [&](double imponibile) {
                return ArrotondaIva(CalcIvaDetr(imponibile, aliquotaIva(i + 1), indetraibileIva(i + 1)), valutaAnno);
            };
            const double iva = ivaDi(imponibili.at(i));
            if (iva > 0)
                rigaiva(iva, testata.settore, testata.codspesa, array_codiva.at(i).value(IVA_CODICE - 1).toString());
            // The VAT of the outside lines is the total less the VAT of the rest, so that both
            // parts add up to the VAT line. At 22% with 10.03 taxable, 5.01 of it outside: 2.21 -
            // 1.10 = 1.11, whereas 5.01 alone would round to 1.10.
            const double suFuori = Arrotonda(iva - ivaDi(imponibili.at(i) - imponibiliFuori.at(i)), valutaAnno);
            fuori += latoDellIva == latoDellaParte ? -suFuori : suFuori;
        }
        // With an operation of 1220, a withholding of 200 and 50 owed outside it, the party owes
        // 1070.
        dovuto = Arrotonda(operazione - (conRitenuta ? ritenute : 0.0) + fuori, valutaAnno);
        if (ritenutePrevi > 0)
            dovuto = Arrotonda(dovuto - ritenutePrevi, valutaAnno);
        if (!testata.tipo && !norigacliforn) {
            if (!p.saldata) {
                rigacliforn(dovuto, testata.settore, testata.codspesa, testata.codcliforn);
            } else {
                // A settled document opens and closes the party's account with the same amount on
                // both sides; the cash line below then carries the balance.
                rigacliforn(dovuto, testata.settore, testata.codspesa, testata.codcliforn, AVERE);
                rigacliforn(dovuto, testata.settore, testata.codspesa, testata.codcliforn, DARE);
            }
        }
    }
    // Stands outside the document test, so a settled movement also gets its cash line.
    if (p.saldata && !p.contosaldo.isEmpty())
        rigacassa(p.contosaldo, dovuto, testata.settore, testata.codspesa);
    if (p.saldata)
        testata.riscosso = dovuto;
    coda = righe;
    righe = prima;
    return true;
}

// Appends a rounding line to coda when the entry is out of balance by a trifle: at most 0.03, or 3
// in lire. A difference of 0.02 is closed, one of 0.04 is left for the user to see. righe must
// already hold the whole entry.
void StatoPartita::abbuonoDaCausale(QList<RigaMaschera> &coda)
{
    double differenza = sbilancio();
    const double soglia = valutaAnno == VALUTA_LIRA ? 3.0 : 0.03;
    // The small margin keeps a difference of exactly 0.03 within the limit despite binary
    // fractions.
    if (!zeroEsatto(differenza) && std::abs(differenza) <= soglia + 1e-9)
        rigaabbuono(differenza, testata.settore, testata.codspesa, coda);
}

// Call it after the amount at posizione has been typed into righe. It works only on a new entry
// opened from a type, and returns false with the lines unchanged when it does not apply or a
// formula fails.
bool StatoPartita::ricalcolaDaCausale(int posizione)
{
    if (inaggiornamento != 0 || !flagcausale || !aperturaCausale_ || !aperturaCausale_->causale)
        return false;
    const Causale &c = *aperturaCausale_->causale;
    const int n = c.righe.size();
    // Lines are matched to the type's rows by position alone, so with fewer lines than were
    // generated the match no longer holds and nothing is recalculated.
    if (posizione < 0 || posizione >= n || righe.size() < n + codaCausale_)
        return false;
    // The mark lasts until the next espandiCausale, so a line typed earlier is not overwritten by
    // its formula when another one changes.
    righeDigitate_.insert(posizione);
    // Every line of the type typed so far, and those typed outside the operation's amount, keep
    // their amounts; the others follow the formulas.
    QHash<int, double> fissati;
    for (int i = 0; i < n; ++i)
        if (righeDigitate_.contains(i) || c.righe.at(i).formula.trimmed().isEmpty())
            fissati.insert(i, righe.at(i).importo);
    // Local lists, so a failed formula leaves righe as the user sees it.
    QList<RigaMaschera> tipo, coda;
    if (!righeDaCausale(*aperturaCausale_, c, fissati, tipo, coda))
        return false;
    // The lines keep what the user changed on them but the amount; the tail is built again,
    // the lines added by the user after it stay.
    for (int i = 0; i < n; ++i)
        righe[i].importo = tipo.at(i).importo;
    // Must be cut with the old tail length: codaCausale_ changes below, since the new tail may
    // have more or fewer lines.
    const QList<RigaMaschera> aggiunte = righe.mid(n + codaCausale_);
    // The user's added lines take part in the balance on which the rounding line is decided.
    righe = righe.mid(0, n) + coda + aggiunte;
    abbuonoDaCausale(coda);
    righe = righe.mid(0, n) + coda + aggiunte;
    codaCausale_ = coda.size();
    return true;
}

// ---- lines ----

Partita StatoPartita::partita() const
{
    Partita p;
    p.testata = testata;
    p.testata.codpartita = codiceDaPosizioni();
    // Marked lines stay on the form but are left out of the entry, just as the totals ignore them.
    // The cast copies only the RigaPartita part of each line.
    for (const RigaMaschera &r : righe)
        if (!r.marcata)
            p.righe << static_cast<const RigaPartita &>(r);
    return p;
}

int StatoPartita::accodaRiga(const RigaMaschera &riga)
{
    righe << riga;
    // A line without a valid date takes the entry's registration date; a date already set is kept.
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

// Takes the account as given, without refusing an unknown one; controllaSottoconto does that
// check.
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
    // An empty description means the account was not accepted; the line then keeps its old
    // description and contoalfa.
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
    // No code is a valid answer, and CODIVA_DA_DOCUMENTO is accepted only on a payment entry. Any
    // other code must be in the table, or it is cleared from the line.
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
    // The mark belongs to neither side, so totaleDare and totaleAvere both leave such a line out.
    if (lato != DARE && lato != AVERE)
        lato = QStringLiteral("?");
}

// Returns the position of the line it appended, or -1 when none was added: a refused account, an
// entry from a type, or a line that is not the last.
int StatoPartita::tabSuRiga(int posizione)
{
    if (posizione < 0 || posizione >= righe.size())
        return -1;
    if (!controllaSottoconto(posizione) || flagcausale || posizione != righe.size() - 1)
        return -1;
    const QString lato = righe.at(posizione).dareavere;
    const QString opposto = lato == AVERE ? DARE : lato == DARE ? AVERE : QString();
    // Only the second line of a movement gets its side proposed, and only once: swautom_d_a stays
    // set even if that line is deleted and added again.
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
    // The check may round amounts and drop empty lines, so it works on a copy and the form's lines
    // stay as typed.
    QList<RigaPartita> copia = p.righe;
    return CtrlPartita(p.testata, copia, inaggiornamento, ctprotacq_, lnparticolare);
}

// Each amount is rounded before it is added, so the total matches the figures shown line by line;
// the last rounding removes the residue of binary sums.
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

// Positive when DARE exceeds AVERE; rigaabbuono relies on this sign to choose its account and
// side.
double StatoPartita::sbilancio() const { return Arrotonda(totaleDare() - totaleAvere(), valutaAnno); }
bool StatoPartita::bilanciata() const { return zeroEsatto(sbilancio()); }

// ---- formulas and VAT ----

std::optional<double> StatoPartita::calcolaformula(int posizione, const QString &formula, double operazione,
                                                   const QString &codiva, double &imponibile, int &rigaConIva,
                                                   QString *errore)
{
    // The operation amount and the registers are put into the text first, then the expression is
    // evaluated. On an error the registers and the output arguments are left alone.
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
        // The result is taken as VAT included. For 122 at 22% the taxable part is 100; the line
        // gets 100 if all VAT is deductible, 122 if none is, and 108.80 if 40% is not. imponibile
        // is 100 in all three cases.
        importo = p >= 100 ? lordo : p > 0 ? Arrotonda(t + Arrotonda(CalcIvaInDetr(t, r, p), valutaAnno), valutaAnno) : t;
        imponibile = t;
        rigaConIva = riga;
    }
    // The register keeps the line's final amount, after the VAT split, so later formulas build on
    // 108.80 and not on 122.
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
    // trasportaIva finds the VAT line to add to by this code together with the account.
    r.codiva = codiva;
    righe << r;
}

void StatoPartita::rigacassa(const QString &conto, double importo, int settore, int codspesa)
{
    righe << nuovaRiga(conto, CntrlSottoconto(conto, false, 1), latoParte(settore, codspesa), importo);
}

// An empty lato means the usual side of the party; righeDaCausale names the side itself when it
// writes the opening and closing pair.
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

// The parameter righe hides the member of the same name: the line goes to the caller's list, which
// must then be put back into the entry. differenza comes back without its sign.
void StatoPartita::rigaabbuono(double &differenza, int settore, int codspesa, QList<RigaMaschera> &righe)
{
    (void)settore;
    (void)codspesa;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    // An excess of 0.02 in DARE is closed by 0.02 in AVERE on the abbuoatti account; a shortage
    // goes to DARE on abbuopassi.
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

// Calculates without changing the line. Nothing is returned for a line with no code, an unknown
// code or a zero rate.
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
    // VAT lines carry a code as well, and calculating VAT on them would tax the tax.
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
        // Found by subtraction so that the two parts add up to the VAT: 100 at 22% with 40% not
        // deductible gives 22, 8.80 and 13.20, and a cost of 108.80.
        a.ivaDetraibile = Arrotonda(a.iva - a.ivaIndetraibile, valutaAnno);
    } else {
        a.costo = r.importo;
        a.ivaDetraibile = a.iva;
    }
    return a;
}

// Puts the cost on the line and moves the deductible VAT to a VAT line. The VAT is added to what
// is there, so applying the same preview twice counts it twice.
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
            // Lines with the same code share a VAT line: 22 from one and 11 from another make 33.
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

// Hands back the previous dialog, so that a caller can install its own for a while and restore the
// old one.
StatoPartita::DialogoIva StatoPartita::impostaDialogoIva(DialogoIva dialogo)
{
    DialogoIva prima = std::move(dialogoIva());
    dialogoIva() = std::move(dialogo);
    return prima;
}

// The dialog receives the preview and its answer decides: the lines change only when it returns
// true. With no dialog installed nothing happens.
bool StatoPartita::showcalcoloiva(int posizione)
{
    const std::optional<AnteprimaIva> a = anteprimaIva(posizione);
    if (!a || !dialogoIva() || !dialogoIva()(*a))
        return false;
    trasportaIva(posizione, *a);
    return true;
}

} // namespace tavrin
