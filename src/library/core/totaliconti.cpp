/*
 * Works out how journal lines move the account totals, on the accrual (`compe`) and cash (`cassa`)
 * bases. `postingDiRiga` turns a line into a posting, `modoBase` decides which bases it touches,
 * and `OperaSuiTotali` applies it to the account and the two rows above it. The same steps serve
 * an in-memory set of changes, written later by `registra` inside a transaction, and an open
 * cursor of totals. The remaining functions classify single lines as open, paid or belonging to
 * other years, read a balance, and split an entry between balance sheet and income accounts.
 */
#include "library/core/totaliconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "library/core/conti.h"
#include "library/core/tipocontabilita.h"

#include <QStringList>

namespace tavrin {

namespace {

// Same order as the pointers in `campo`: index `i` must mean the same amount in both, or values
// would be written to the wrong column.
const char *const COLONNE[] = {"totcassa", "totcompe", "darecassa", "darecompe", "averecassa", "averecompe"};

double *campo(ImportiConteser &r, int i)
{
    double *campi[] = {&r.totcassa, &r.totcompe, &r.darecassa, &r.darecompe, &r.averecassa, &r.averecompe};
    return campi[i];
}

bool nonZero(const ImportiConteser &r)
{
    // All six are tested because a total can be zero while its sides are not: 100 in debit and 100
    // in credit give a total of 0, yet both sides must still be stored.
    return !zeroEsatto(r.totcassa) || !zeroEsatto(r.totcompe) || !zeroEsatto(r.darecassa) ||
           !zeroEsatto(r.darecompe) || !zeroEsatto(r.averecassa) || !zeroEsatto(r.averecompe);
}

// The three rows that a posting on the account reaches, in posting order.
QStringList righePosting(const QString &conto)
{
    // Trimmed so that the account's key matches however the field was padded.
    const QString c = conto.trimmed();
    return {rigaGruppo(c), rigaConto(c), c};
}

int annoCorrente() { return odatigen ? odatigen->esercur : 0; }

void limitiAnno(QDate &inizio, QDate &fine)
{
    // Fills just the limits the caller left out; with no company loaded they stay invalid.
    if (!inizio.isValid() && odatigen)
        inizio = odatigen->esercinit;
    if (!fine.isValid() && odatigen)
        fine = odatigen->esercend;
}

bool fuoriAnno(const QDate &data, const QDate &inizio, const QDate &fine)
{
    // Both limits belong to the year. A null date sorts before valid ones, so it counts as
    // outside.
    return data < inizio || data > fine;
}

} // namespace

int modoBase(int qualecont, const QString &classe, bool gestcassa, int apertura, bool pagamento)
{
    // Without cash balances the accrual amounts alone are kept, whatever the other arguments say.
    if (!saldiCassa(qualecont))
        return MODO_COMPETENZA;
    int modo = MODO_ENTRAMBE;
    // These accounts can differ between the two bases, so cash waits for settlement; the other
    // accounts move on both at once. An opening tied to one basis overrides this.
    if (classe == QLatin1String("R") || classe == QLatin1String("C") || gestcassa || apertura > 0) {
        modo = MODO_DOCUMENTO;
        if (apertura == APERTURA_CASSA)
            modo = MODO_CASSA;
        else if (apertura == APERTURA_COMPETENZA)
            modo = MODO_COMPETENZA;
    }
    // Comes last because it refines the mode found above: on a class "R" account the invoice works
    // in MODO_DOCUMENTO, while its payment moves cash alone, the accrual part having been posted
    // with the document.
    if (pagamento && modo == MODO_DOCUMENTO)
        modo = MODO_CASSA;
    return modo;
}

// Anything other than "D", blank included, counts as credit.
Lato latoDi(const QString &dareavere) { return dareavere == QLatin1String("D") ? Lato::Dare : Lato::Avere; }

void OperaSuiTotali(ImportiConteser &r, double importo, const QString &lato, const QString &segno, bool saldato,
                    int modo, int apertura)
{
    // Likewise, just "-" removes; any other text adds.
    OperaSuiTotali(r, importo, latoDi(lato), segno == QLatin1String("-") ? Segno::Togli : Segno::Aggiungi, saldato,
                   modo, apertura);
}

void OperaSuiTotali(ImportiConteser &r, double importo, Lato lato, Segno segno, bool saldato, int modo, int apertura)
{
    // Removing subtracts from the same side instead of adding to the opposite one, so posting and
    // then removing 100 in debit brings the debit back to its start and leaves the credit alone.
    const double v = segno == Segno::Togli ? -importo : importo;
    const bool dare = lato == Lato::Dare;
    double &compe = dare ? r.darecompe : r.averecompe;
    double &cassa = dare ? r.darecassa : r.averecassa;
    switch (modo) {
    case MODO_COMPETENZA:
        compe += v;
        break;
    case MODO_CASSA:
        cassa += v;
        break;
    case MODO_DOCUMENTO:
        compe += v;
        // An unpaid document stays out of cash; a settled one or an opening enters both bases.
        if (saldato || apertura != APERTURA_NO)
            cassa += v;
        break;
    case MODO_ENTRAMBE:
        compe += v;
        cassa += v;
        break;
    default:
        break;
    }
    // The totals are recomputed from the sides at each posting, so whatever they held before is
    // overwritten: debit 150 and credit 50 give 100.
    r.totcompe = r.darecompe - r.averecompe;
    r.totcassa = r.darecassa - r.averecassa;
}

// Account "123456" has group row "100000" and, by the next function, account row "123000".
QString rigaGruppo(const QString &conto) { return conto.left(1) + QStringLiteral("00000"); }
QString rigaConto(const QString &conto) { return conto.left(3) + QStringLiteral("000"); }

RigaPosting postingDiRiga(const ContiImpostazioni &conti, const TestataPartita &testata, const RigaPartita &riga,
                          Segno segno)
{
    RigaPosting p;
    p.importo = riga.importo;
    p.lato = latoDi(riga.dareavere);
    p.conto = riga.idConto();
    p.segno = segno;
    // `tipo` marks a payment, which counts as settled by its nature.
    p.saldato = testata.saldatoPerCassa() || testata.tipo;
    p.pagamento = testata.tipo;
    p.apertura = testata.diapertura;
    // This call also sets `p.gestcassa`, so it must come before the correction below, which would
    // otherwise be lost.
    p.classe = GetCodClasseCompe(p.conto, conti, p.gestcassa);
    if (p.pagamento) {
        // On a suspended customer or supplier account this turns what could be MODO_ENTRAMBE into
        // MODO_CASSA under cash balances, so the payment leaves the accrual amounts alone.
        if (unoDeiConti(p.conto, conti.clisosp, conti.fornsosp))
            p.gestcassa = true;
        else if (unoDeiConti(p.conto, conti.abbuoatti, conti.abbuopassi))
            p.pagamento = false;
    }
    return p;
}

bool unoDeiConti(const QString &conto, const QString &primo, const QString &secondo)
{
    // A blank account matches nothing, not even a setting that is blank too.
    const QString c = conto.trimmed();
    return !c.isEmpty() && (c == primo.trimmed() || c == secondo.trimmed());
}

void VariazioniTotali::Contipartita(const ContiImpostazioni &conti, const Partita &partita, Segno segno)
{
    // Changes accumulate: passing the old entry with Togli and the new one with Aggiungi leaves
    // the net difference.
    for (const RigaPartita &r : partita.righe)
        Contipartita(postingDiRiga(conti, partita.testata, r, segno));
}

void VariazioniTotali::Contipartita(const RigaPosting &riga)
{
    const int modo = modoBase(qualecont(), riga.classe, riga.gestcassa, riga.apertura, riga.pagamento);
    // `righe_[voce]` creates the row at its first posting.
    for (const QString &voce : righePosting(riga.conto))
        OperaSuiTotali(righe_[voce], riga.importo, riga.lato, riga.segno, riga.saldato, modo, riga.apertura);
}

ImportiConteser VariazioniTotali::importi(const QString &vocepianoc) const
{
    // Looked up with `find`, so asking for an untouched account adds no row and answers zeros.
    const auto it = righe_.find(vocepianoc);
    return it == righe_.end() ? ImportiConteser{} : it->second;
}

bool VariazioniTotali::vuota() const
{
    // Rows whose changes cancelled out don't count: an entry removed and posted again unchanged
    // leaves the set empty.
    for (const auto &[voce, importi] : righe_)
        if (nonZero(importi))
            return false;
    return true;
}

bool VariazioniTotali::registra(Transazione &t, int anno) const
{
    // The transaction must be open already, and this function neither commits nor rolls back. On
    // false, earlier updates may have been made, so the caller has to undo the whole transaction.
    if (!t.aperta())
        return false;
    database_link &link = t.link();
    // In id order (the map's), so two workstations lock rows in one order; a row the year does
    // not have is left out by its update.
    sc_conteser totali;
    totali.Init(&link, nullptr);
    for (const auto &[voce, importi] : righe_)
        if (nonZero(importi) && !totali.aggiungiimporti(anno, voce, importi, sc_conteser::RigaMancante::Salta))
            return false;
    return true;
}

void Contipartita(Risultato &cursore, const RigaPosting &riga)
{
    const int modo = modoBase(qualecont(), riga.classe, riga.gestcassa, riga.apertura, riga.pagamento);
    // `cerca` below looks for keys in the current index, so it must be the one on `vocepianoc`.
    // The writes touch amounts and not that key, so the order holds through the loop.
    if (cursore.indiceCorrente() != QLatin1String("vocepianoc"))
        cursore.indicizza(QStringLiteral("vocepianoc"), {{QStringLiteral("vocepianoc")}});
    for (const QString &voce : righePosting(riga.conto)) {
        if (!cursore.cerca({voce}))
            continue;  // a row missing from the cursor is skipped without a message
        ImportiConteser importi;
        // All six amounts are read, changed together and written back, because the totals depend
        // on both sides.
        for (int i = 0; i < 6; ++i)
            *campo(importi, i) = cursore.valore(QString::fromLatin1(COLONNE[i])).toDouble();
        OperaSuiTotali(importi, riga.importo, riga.lato, riga.segno, riga.saldato, modo, riga.apertura);
        for (int i = 0; i < 6; ++i)
            cursore.sostituisci(QString::fromLatin1(COLONNE[i]), *campo(importi, i));
    }
    // Leaves the cursor on the posted account's own row, if it has one.
    cursore.cerca({riga.conto.trimmed()});
}

std::unique_ptr<Risultato> apriTotaliAnno(int anno)
{
    if (!odbzelnor)
        return nullptr;
    auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT * FROM %1.conteser WHERE id_anno = ? ORDER BY vocepianoc").arg(odbzelnor->schema()), {anno});
    if (!r)
        return nullptr;
    // Writable and indexed by account, the cursor is ready for Contipartita.
    odbzelnor->rendiquerymodificabile(*r);
    r->indicizza(QStringLiteral("vocepianoc"), {{QStringLiteral("vocepianoc")}});
    r->primo();
    return r;
}

void cercasospesi(const QString &dareavere, double importo, bool tipo, const QDate &datadocum, bool pagcontest,
                  double &sospesi, double &altrieser, QDate inizio, QDate fine)
{
    limitiAnno(inizio, fine);
    const double segnato = dareavere == QLatin1String("D") ? importo : -importo;
    // Both results are reset, so they describe this line alone and the caller does the adding up.
    sospesi = 0;
    altrieser = 0;
    // For a payment of 100 on side "D", a document outside the year gives `altrieser` 100, while
    // one inside gives `sospesi` -100. A document paid on the spot leaves both at 0.
    if (tipo) {
        if (fuoriAnno(datadocum, inizio, fine))
            altrieser = segnato;
        else
            sospesi = -segnato;
    } else if (!pagcontest) {
        sospesi = segnato;
    }
}

void cercasospesi(const Risultato &righe, int riga, double &sospesi, double &altrieser)
{
    // Passes no dates, so the year is the default one.
    cercasospesi(righe.valore(riga, QStringLiteral("dareavere")).toString(),
                 righe.valore(riga, QStringLiteral("importo")).toDouble(), righe.valore(riga, QStringLiteral("tipo")).toBool(),
                 righe.valore(riga, QStringLiteral("datadocum")).toDate(),
                 righe.valore(riga, QStringLiteral("pagcontest")).toBool(), sospesi, altrieser);
}

void sitfatture(const QString &dareavere, double importo, int codspesa, bool tipo, int settore, const QDate &datadocum,
                bool pagcontest, StatisticheFatture &s, QDate inizio, QDate fine)
{
    // Such lines are not invoices for these figures; `s` is left as it was.
    if (codspesa <= 1)
        return;
    limitiAnno(inizio, fine);
    const double v = dareavere == QLatin1String("D") ? importo : -importo;
    const bool acquisti = settore == 1;
    // A payment adds to the paid figures and never to the issued ones; the document's date decides
    // between this year and others. Amounts accumulate in `s`, which the caller must clear before
    // the first line.
    if (tipo) {
        if (fuoriAnno(datadocum, inizio, fine))
            (acquisti ? s.pagacqaltrieser : s.pagvenaltrieser) += v;
        else
            (acquisti ? s.acqpagati : s.venincassate) += v;
        return;
    }
    (acquisti ? s.acqfatti : s.venemesse) += v;
    // An invoice paid on the spot has no separate payment to count, so its amount goes in both as
    // issued and as paid.
    if (pagcontest)
        (acquisti ? s.acqpagati : s.venincassate) += v;
}

void sitfatture(const Risultato &righe, int riga, StatisticheFatture &s)
{
    sitfatture(righe.valore(riga, QStringLiteral("dareavere")).toString(),
               righe.valore(riga, QStringLiteral("importo")).toDouble(), righe.valore(riga, QStringLiteral("codspesa")).toInt(),
               righe.valore(riga, QStringLiteral("tipo")).toBool(), righe.valore(riga, QStringLiteral("settore")).toInt(),
               righe.valore(riga, QStringLiteral("datadocum")).toDate(),
               righe.valore(riga, QStringLiteral("pagcontest")).toBool(), s);
}

bool RendiSaldo(const QString &conto, double &saldocompe, double &saldocassa)
{
    if (!odbzelnor)
        return false;
    const auto r = odbzelnor->eseguiquery2(QStringLiteral("SELECT totcompe, totcassa FROM %1.conteser "
                                                          "WHERE vocepianoc = ? AND id_anno = ?")
                                               .arg(odbzelnor->schema()),
                                           {conto.trimmed(), annoCorrente()});
    // A failed query and a missing row give the same answer, and both balances keep the caller's
    // values.
    if (!r || r->righe() == 0)
        return false;
    saldocompe = r->numero(0, 0);
    saldocassa = r->numero(0, 1);
    return true;
}

int ControllaSbilancio(const QString &dareavere, double importo, const QString &conto, double &patrimoniale,
                       double &economico)
{
    // Here just "A" is negative. The sums accumulate over the lines of an entry: 100 "D" on class
    // "P" and 100 "A" on class "R" leave `patrimoniale` 100 and `economico` -100.
    const double v = dareavere == QLatin1String("A") ? -importo : importo;
    const QString classe = GetCodClasseCompe(conto);
    if (classe.startsWith(QLatin1Char('A')) || classe == QLatin1String("P") || classe == QLatin1String("T"))
        patrimoniale += v;
    else
        economico += v;
    return 0;
}

} // namespace tavrin
