#pragma once
#include "library/core/partita.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the payments page of the entry form computes without widgets: whether the entry may be paid
// from the page and the payment it proposes, the entries that carry the same document as the
// entry at hand, the write-off proposed for a payment, and the balance check of an entry shown in
// the payment dialog.

namespace tavrin {

// An invoice or credit note that is no payment entry: the entries whose payment, write-off, extra
// expense and settlement data the page handles.
bool documentodasaldare(const TestataPartita &t);

// Why the page offers no payment of a stored entry (its date, amount and payment account boxes
// and "Registra il pagamento" disabled): the first that holds, in this order.
enum class MotivoNonPagabile {
    Nessuno,               // payable
    FuoriEsercizio,        // registered in another year than the current fiscal year
    Movimento,             // a movement (no document to pay)
    ScritturaPagamento,    // a payment or collection entry itself
    DataSaldo,             // a settlement date is set
    Chiusa,                // the document is closed
};
MotivoNonPagabile motivononpagabile(const TestataPartita &t, int annoEsercizio);

// The payment the page proposes for a document still open.
struct PropostaPagamento {
    double dovuto = 0;      // "Da corrispondere": the amount still due, rounded to the document's currency
    bool incasso = false;   // a collection (sales invoice, purchase credit note), else a payment
    QString conto;          // the normal collection or payment account; "" when none is set
    QString nota;           // "Normale conto d'incasso" or "Normale conto di pagamento"; "" without an account
    double importo = 0;     // "Importo:" when the choice is "Incasso": the first instalment, else the amount due
    bool notaCredito = false;  // an invoice with nothing paid yet: the closing credit note is offered
};
// The normal accounts of the settings that a proposal names.
struct ContiPagamentoNormali {
    QString incasso, pagamento;
};
// Nothing for a movement, a payment entry or a closed document. The first instalment `impscad1`
// is proposed when the invoice is not for RIBA and both instalments are above 0. A document
// without a currency of its own takes the year's (the euro when the year names none).
std::optional<PropostaPagamento> proponipagamento(const TestataPartita &t, const ContiPagamentoNormali &conti, bool riba,
                                                  int valutaAnno);

// "" when "Con Abbuono a saldo" may be ticked; otherwise the message that refuses it: the kinds of
// accounting whose totals are kept on the cash basis (saldiCassa) need the write-off balancing
// account of the settings.
QString rifiutoabbuono(int qualecont, const QString &contoPareggioAbbuoni);

// One entry of the list of related operations.
struct OperazioneCollegata {
    QDate datareg;
    double importot = 0;
    int numreg = 0;
    QString causale;
    QDate datascadf1;
    int valuta = 0;
};

// The entries other than `t` with the same document date, the same party and the same document
// number (trimmed and compared in full), sorted by registration date. Nothing when the query
// failed (the error is recorded).
std::optional<QList<OperazioneCollegata>> cercaoperazioni(const TestataPartita &t);

// The write-off of a payment: the absolute difference of due and paid, and its sign, 2 "In più"
// when paid is greater than due, else 1 "In meno". When the year's books are in lire and the
// payment is dated after 2001, the due amount is converted to euro first; without the lira's
// rate nothing is answered and the missing rate is recorded (impostaErrore).
struct AbbuonoCalcolato {
    double importo = 0;
    int segno = 1;
};
std::optional<AbbuonoCalcolato> calcolaabbuono(double pagato, double dovuto, const QDate &data, int valutaAnno);

// The balance check of an entry's lines: the signed amounts (debit plus, credit minus) of the
// balance-sheet accounts plus those of the income-statement accounts, rounded to two decimals;
// 0 for a balanced entry.
double sbilanciopatrimoniale(const QList<RigaPartita> &righe);

} // namespace tavrin
