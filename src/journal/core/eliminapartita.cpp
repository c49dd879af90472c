#include "journal/core/eliminapartita.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "journal/core/scadenzepartita.h"
#include "library/core/importi.h"
#include "library/core/totaliconti.h"

#include <QList>

namespace tavrin {

namespace {

void mostraErrore()
{
    if (ErrNum() != 0)
        IOErr();
}

// One step back of a lettered counter: a letter after "A" becomes the one before it, "A" blank,
// a blank letter takes the number one less.
void indietro(int &contatore, QString &lettera)
{
    const QString l = lettera.trimmed();
    if (l.isEmpty())
        --contatore;
    else if (l == QLatin1String("A"))
        lettera.clear();
    else
        lettera = QString(QChar(l.at(0).unicode() - 1));
}

// The entries of one document (date, number, letter when it has one) of kind above 1, payment
// entries or not, over every year; nothing when the query failed.
std::optional<QList<int>> entrateDocumento(database_link &link, const TestataPartita &t, bool pagamenti, int escluso)
{
    QString sql = QStringLiteral("SELECT numreg FROM %1.partcapo WHERE datadocum = ? AND trim(codocum) = ? AND "
                                 "codspesa > 1 AND tipo = ? AND numreg <> ?")
                      .arg(link.schema());
    QVariantList valori{t.datadocum, t.codocum.trimmed(), pagamenti, escluso};
    if (!t.num2.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND num2 = ?");
        valori << t.num2.trimmed();
    }
    sql += QStringLiteral(" ORDER BY numreg");
    const auto r = link.eseguiquery2(sql, valori);
    if (!r)
        return std::nullopt;
    QList<int> numeri;
    for (int i = 0; i < r->righe(); ++i)
        numeri << int(r->intero(i, 0));
    return numeri;
}

// The document date of the sales document now last in the numbering: number `numero`, the
// counter's letter when it has one (any letter otherwise), registered in the year, without the
// entry being deleted. Nothing when the query failed; an invalid date when there is none.
std::optional<QDate> dataUltimoDocumento(database_link &link, int numero, const QString &lettera, int escluso,
                                         const QDate &inizio, const QDate &fine)
{
    QString sql = QStringLiteral("SELECT datadocum FROM %1.partcapo WHERE trim(codocum) = ? AND settore = 2 AND tipo = 0 "
                                 "AND codspesa > 1 AND numreg <> ? AND datareg >= ? AND datareg <= ?")
                      .arg(link.schema());
    QVariantList valori{QString::number(numero), escluso, inizio, fine};
    if (!lettera.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND num2 = ?");
        valori << lettera.trimmed();
    }
    sql += QStringLiteral(" ORDER BY num2, datadocum, numreg");
    const auto r = link.eseguiquery2(sql, valori);
    if (!r)
        return std::nullopt;
    return r->righe() == 0 ? QDate() : r->data(r->righe() - 1, 0);
}

// Deletes one payment entry in a transaction of its own.
bool eliminaPagamento(database_link &link, const ContiImpostazioni &conti, int numreg)
{
    Transazione t(link);
    if (!t.aperta() || !bloccaPartita(t, numreg))
        return false;
    const auto p = leggiPartita(link, numreg);
    if (!p)
        return false;
    if (p->testata.numreg == 0)
        return t.commit();  // already gone
    return eliminaPartitaConTotali(t, conti, *p) && t.commit();
}

// The invoice of a deleted payment entry reopened in the deletion's transaction: locked, read and,
// when it still holds the payment, stored with its collected amount lowered and un-settled.
// False when a step failed (the error recorded).
bool riapriFattura(Transazione &tx, const TestataPartita &pagamento, int fattura, bool &riaperta)
{
    riaperta = false;
    database_link &link = tx.link();
    if (!bloccaPartita(tx, fattura))
        return false;
    const auto letta = leggiPartita(link, fattura);
    if (!letta)
        return false;
    TestataPartita t = letta->testata;
    if (t.numreg == 0)
        return true;  // gone meanwhile: nothing to give back
    const std::optional<bool> cambiata = riallineaDopoPagamentoEliminato(t, pagamento);
    if (!cambiata)
        return false;
    if (!*cambiata)
        return true;
    riaperta = true;
    return link.eseguicomando(
        QStringLiteral("UPDATE %1.partcapo SET saldato = ?, datasaldo = ?, riscosso = ? WHERE numreg = ?").arg(link.schema()),
        {t.saldato, t.datasaldo, t.riscosso, t.numreg});
}

} // namespace

std::optional<bool> riallineaDopoPagamentoEliminato(TestataPartita &fattura, const TestataPartita &pagamento)
{
    TestataPartita &t = fattura;
    if (!t.documento() || t.tipo)
        return false;
    const int valuta = valutaOEuro(t.valuta);
    const int valutaPagamento = valutaOEuro(pagamento.valuta);
    // The payment entry is in its year's currency, the collected amount in the invoice's.
    const std::optional<double> importo = convertiOSegnala(pagamento.importot, valutaPagamento, valuta,
                                                           QStringLiteral("pagamento non eliminato."));
    if (!importo)
        return std::nullopt;
    // The collected amount is compared rounded, never rounded in the caller's header.
    const double riscosso = t.riscosso;
    const bool stesso = Arrotonda(riscosso, valuta) >= Arrotonda(*importo, valuta) &&
                        t.datadocum == pagamento.datadocum && t.codocum.trimmed() == pagamento.codocum.trimmed() &&
                        t.num2.startsWith(pagamento.num2.trimmed());
    if (!stesso)
        return false;
    t.saldato = false;
    t.datasaldo = QDate();
    t.riscosso = Arrotonda(t.riscosso - *importo, valuta);
    return true;
}

RitornoNumerazione ritornoNumerazione(const TestataPartita &t, const Esercizio &e, bool stessanum)
{
    RitornoNumerazione r;
    r.esercizio = e;
    const bool fc = t.movimento() && t.acquisti() && !t.tipo && t.codice().fc();
    if (!e.normale() || t.tipo || !(t.documento() || fc))
        return r;
    Esercizio &n = r.esercizio;
    if (t.acquisti()) {
        if (t.protocollo < n.ctprotacq)
            r.rifiutata = true;
        else if (t.protocollo == n.ctprotacq)
            --n.ctprotacq;
        return r;
    }
    if (t.settore != SETTORE_VENDITE)
        return r;
    const qint64 numero = numeroDocumento(t.codocum.trimmed());
    const QString lettera = t.num2.trimmed();
    if (!n.n2fnonstd.trimmed().isEmpty() && lettera == n.n2fnonstd.trimmed()) {
        if (numero < n.ctfnonstd) {
            r.rifiutata = true;
        } else if (numero == n.ctfnonstd) {
            --n.ctfnonstd;
            r.numerazione = 2;
        }
        return r;
    }
    const bool aParte = t.codspesa == CODSPESA_NOTA && !stessanum;
    int &contatore = aParte ? n.ctnoteven : n.ctfattven;
    QString &letteraContatore = aParte ? n.num2note : n.num2fatt;
    const QString lc = letteraContatore.trimmed();
    const bool contatoreConLettera = !lc.isEmpty() && lc.at(0).unicode() > 64;
    if (numero < contatore || (numero == contatore && contatoreConLettera && lc != lettera)) {
        r.rifiutata = true;
        return r;
    }
    // Only the document that the counter names moves it back.
    if (numero == contatore && lc == lettera) {
        indietro(contatore, letteraContatore);
        r.numerazione = aParte ? 3 : 1;
    }
    return r;
}

bool eliminaPartitaConTotali(Transazione &t, const ContiImpostazioni &conti, const Partita &partita)
{
    if (!t.aperta())
        return false;
    database_link &link = t.link();
    const int numreg = partita.testata.numreg;
    if (!eliminaPartita(t, numreg) || !eliminaScadenzePartita(t, numreg) ||
        !link.eseguicomando(QStringLiteral("DELETE FROM %1.partricl WHERE indmadre = ?").arg(link.schema()), {numreg})) {
        mostraErrore();
        return false;
    }
    VariazioniTotali totali;
    totali.Contipartita(conti, partita, Segno::Togli);
    return totali.registra(t, partita.testata.datareg.year());
}

namespace {

// The entry to delete as stored, the year row it posts to, and the entries related to it.
struct DaEliminare {
    Esercizio esercizio;
    Partita partita;
    // A payment entry of an invoice (not an advance subject to collection nor a non-standard
    // one): the invoices of its document, and the one invoice when there is only one.
    bool pagamentoOrdinario = false;
    int fattureTrovate = 0;
    int fatturaUnica = 0;
    // A document: the payment entries of its document.
    QList<int> pagamenti;
};

// Read inside the deletion's transaction: the year row, locked until its end, the entry as
// stored and the related entries of a document or payment entry. On a failure the transaction is
// rolled back and the error told; nothing is answered.
std::optional<DaEliminare> leggiDaEliminare(Transazione &tx, database_link &link, int numreg)
{
    const LetturaEsercizio anno = leggiEsercizioPerAggiornare(tx, odatigen->esercur);
    if (!anno.ok || !anno.esercizio || !bloccaPartita(tx, numreg)) {
        tx.rollback();
        mostraErrore();
        return std::nullopt;
    }
    const auto letta = leggiPartita(link, numreg);
    if (!letta) {
        tx.rollback();
        mostraErrore();
        return std::nullopt;
    }
    if (letta->testata.numreg == 0) {
        tx.rollback();
        FaMyAlert(QStringLiteral("La partita n. %1 non risulta più registrata.").arg(numreg));
        return std::nullopt;
    }
    DaEliminare d;
    d.esercizio = *anno.esercizio;
    d.partita = *letta;
    const TestataPartita &t = d.partita.testata;
    const bool conDocumento = t.documento() && t.datadocum.isValid() && !t.codocum.trimmed().isEmpty();
    const QString speciale = t.codice().speciale().trimmed();
    d.pagamentoOrdinario = t.tipo && speciale != QLatin1String("BF") && speciale != QLatin1String("NS");
    if (!conDocumento)
        return d;
    const auto trovate = entrateDocumento(link, t, !d.pagamentoOrdinario, numreg);
    if (!trovate) {
        tx.rollback();
        mostraErrore();
        return std::nullopt;
    }
    if (d.pagamentoOrdinario) {
        d.fattureTrovate = int(trovate->size());
        if (d.fattureTrovate == 1)
            d.fatturaUnica = trovate->first();
    } else {
        d.pagamenti = *trovate;
    }
    return d;
}

// The last date of a sales numbering that moved back: the date of the document now last in it,
// or the year's first day when none is left. False when the query failed.
bool riportaUltimaData(database_link &link, RitornoNumerazione &rn, int numreg)
{
    Esercizio &e = rn.esercizio;
    if (rn.numerazione <= 0)
        return true;
    const int contatore = rn.numerazione == 1 ? e.ctfattven : rn.numerazione == 2 ? e.ctfnonstd : e.ctnoteven;
    // The additional numbering's previous invoice is one of its own letter only.
    const QString lettera = rn.numerazione == 1   ? e.num2fatt
                            : rn.numerazione == 3 ? e.num2note
                                                  : e.n2fnonstd;
    QDate &data = rn.numerazione == 1 ? e.lastdfven : rn.numerazione == 2 ? e.datafnstd : e.lastdnota;
    if (contatore < 1) {
        data = odatigen->esercinit.isValid() ? odatigen->esercinit : e.primoGiorno();
        return true;
    }
    const auto ultima = dataUltimoDocumento(link, contatore, lettera, numreg, e.primoGiorno(), e.ultimoGiorno());
    if (!ultima)
        return false;
    if (ultima->isValid())
        data = *ultima;
    return true;
}

// After the deletion: the invoice of a payment entry is shown next; the payment entries of a
// deleted document are deleted too when the user says so.
void dopoEliminazione(database_link &link, const ContiImpostazioni &conti, const DaEliminare &d, bool riaperta,
                      EsitoEliminazione &esito)
{
    if (d.pagamentoOrdinario && d.fattureTrovate == 1) {
        esito.fatturaRiaperta = riaperta;
        if (riaperta)
            FaMyAlert(QStringLiteral("Controlla le modifiche automatiche alla situazione dei pagamenti."));
        esito.lnrifprimanota = d.fatturaUnica;
        return;
    }
    if (d.pagamentoOrdinario && d.fattureTrovate > 1)
        FaMyAlert(QStringLiteral("la scrittura che ha generato il pagamento non é individuabile univocamente. Controllare."));
    esito.pagamentiTrovati = int(d.pagamenti.size());
    if (d.pagamenti.isEmpty() ||
        FaMyAlert(QString::number(d.pagamenti.size()) +
                      QStringLiteral(" Pagamenti risultano riferiti alla fattura eliminata. Vuoi che siano eliminati "
                                     "automaticamente?"),
                  1) != QLatin1String("S"))
        return;
    for (int numero : d.pagamenti)
        if (eliminaPagamento(link, conti, numero))
            ++esito.pagamentiEliminati;
    if (esito.pagamentiEliminati < esito.pagamentiTrovati)
        FaMyAlert(QStringLiteral("Controllare! Pagamenti eliminati ") + QString::number(esito.pagamentiEliminati) +
                  QStringLiteral(" su ") + QString::number(esito.pagamentiTrovati));
}

} // namespace

EsitoEliminazione eliminarecord(int numreg)
{
    EsitoEliminazione esito;
    if (!odbzelnor || !odatigen || numreg <= 0)
        return esito;
    database_link &link = *odbzelnor;
    // The settings' accounts with which the deleted lines leave the totals.
    const std::optional<ContiImpostazioni> conti = contiImpostazioniOAvviso();
    if (!conti)
        return esito;
    Transazione tx(link);
    if (!tx.aperta()) {
        mostraErrore();
        return esito;
    }
    // The entry, its year and its related entries, read under the transaction's locks.
    const std::optional<DaEliminare> d = leggiDaEliminare(tx, link, numreg);
    if (!d)
        return esito;
    const TestataPartita &t = d->partita.testata;

    // Number check and roll-back of the year's counters and of a sales numbering's last date.
    RitornoNumerazione rn = ritornoNumerazione(t, d->esercizio, odatigen->stessanum);
    if (rn.rifiutata) {
        tx.rollback();
        FaMyAlert(QStringLiteral("Il numero del documento ") + t.codocum.trimmed() +
                  QStringLiteral(" non consente l'eliminazione."));
        esito.rifiutata = true;
        return esito;
    }
    if (!riportaUltimaData(link, rn, numreg)) {
        tx.rollback();
        mostraErrore();
        return esito;
    }

    // The entry with everything that hangs on it, the year row and, for a payment entry,
    // its invoice given back what it paid, in one transaction.
    if (!eliminaPartitaConTotali(tx, *conti, d->partita))
        return esito;
    bool riaperta = false;
    if (d->pagamentoOrdinario && d->fattureTrovate == 1 && !riapriFattura(tx, t, d->fatturaUnica, riaperta)) {
        tx.rollback();
        mostraErrore();
        return esito;
    }
    if (!scriviEsercizio(tx, rn.esercizio) || !tx.commit()) {
        tx.rollback();
        mostraErrore();
        return esito;
    }
    esito.eliminata = true;
    odatigen->puntaesercizio(odatigen->esercur);

    dopoEliminazione(link, *conti, *d, riaperta, esito);
    return esito;
}

} // namespace tavrin
