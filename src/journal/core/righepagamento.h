#pragma once
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The figures and the lines of a payment, collection or bank advance entry, built from the
// document and from values read beforehand (the settings' accounts, the accounts' classes, the
// currencies' rates). Nothing here reads the books or asks anything: the same inputs give the
// same entry.

namespace tavrin {

// Amounts of the currency `da` in the currency `a`, with the two currencies' rates (both above
// zero): the amount times the source's rate divided by the target's, rounded to the target;
// equal currencies give the amount itself, unrounded.
struct Conversione {
    int da = 0;
    int a = 0;
    double cambioDa = 1;
    double cambioA = 1;

    double operator()(double importo) const;
    // The way back, from `a` to `da`.
    Conversione inversa() const { return {a, da, cambioA, cambioDa}; }
};

// The document's amount net of both withholdings, rounded to its currency: what paying all that
// is due settles (a credit note's amounts taken without sign).
double nettoDocumento(const TestataPartita &documento, int valutaDoc);

// How much of the document a payment settles, in the payment year's currency.
struct QuotePagamento {
    double importo = 0;     // the amount paid, at most what is due
    double eccedenza = 0;   // what was paid above what is due
    double quota = 1;       // the share of the document's net this payment is
    double quotaPrima = 0;  // the share settled before it
    double quotaDopo = 1;   // the share settled after it (the whole, when it settles the document)
};

// The shares of a payment of `importo` with the write-off `abbuono`, of which `dovuto` is due, on
// a document whose net is `netto` (not zero) and of which `pagatoPrima` was paid before: a
// write-off, or paying all that is due, settles the document.
QuotePagamento quotePagamento(double importo, double abbuono, double dovuto, double netto, double pagatoPrima,
                              int valuta);

// A document's line amount taken for its share: the share settled after the payment less the
// share settled before it, both rounded, so that the payments of a document add up to its lines
// to the cent.
double quotaRiga(double valore, double quotaPrima, double quotaDopo, int valuta);

// The description of the entry: "SBF: ", "Rata : " for a part payment, "Pag.: " or "Risc.: ",
// then the document's description (at most 50 characters).
QString descrizionePagamento(const TestataPartita &documento, bool incasso, double quota);

// The side of the payment account: A for a purchase invoice or a sales credit note, D otherwise;
// the party's is the opposite.
QString latoPagamento(const TestataPartita &documento);

// The header of the payment (`incasso`) or advance entry of `importo` in the currency
// `valutaAnno`: the document's party, address, protocol and folder, `cambio` the document's
// currency rate when it is not the year's (0 otherwise).
TestataPartita testataPagamento(const TestataPartita &documento, const QDate &data, int valutaAnno, double importo,
                                const QString &descrizione, bool incasso, bool documentoIvaSospesa, double cambio);

// Whether a deferred-VAT document (a line of the nature IVAS) is being paid.
bool conIvaSospesa(const QList<RigaPartita> &righe);

// An account's class and whether it is managed on cash basis.
struct ClasseConto {
    QString classe;
    bool gestcassa = false;
};

// The settings' accounts a collection uses, and how the books are kept.
struct ContiPagamento {
    // The settings' accounts: the VAT accounts, the parties', the pension fund contribution,
    // the suspended VAT account (optconto1), the balancing account of the accrual books
    // (optconto2), the suspended balances of customers and suppliers, the write-off gain and loss.
    ContiImpostazioni impostazioni;
    bool cassa = false;               // the books are kept on cash basis
    bool cnapCassa = false;           // the pension fund account is managed on cash basis
    QHash<QString, ClasseConto> classi;  // the class of each account of the document's lines
};

// What a collection moves, in the payment year's currency.
struct FigureIncasso {
    QString conto;                // the payment account
    double abbuono = 0;           // the typed write-off
    int segnoAbbuono = 1;         // 1 "In meno", 2 "In più"
    double dovuto = 0;
    bool ivaSospesa = false;      // the VAT of a deferred-VAT document moves with it
    Conversione conversione;      // from the document's currency
    QuotePagamento quote;
};

// The typed write-off line: "In meno" on a purchase invoice or a sales credit note is a gain (the
// gain account, credit side), otherwise a loss (the loss account, debit side).
RigaPartita rigaAbbuonoDigitato(const TestataPartita &documento, int segnoAbbuono, double abbuono,
                                const ContiPagamento &conti);

// The lines of a collection or payment, before any automatic write-off: each of the document's
// lines carried on the basis its class asks for its share, their sum on the suspended account,
// the payment account, the party and the typed write-off. `fuoriSospeso`: the sales lines carried
// on both bases outside the suspended balance (what leaves such an entry unbalanced).
struct RigheIncasso {
    QList<RigaPartita> righe;
    QStringList fuoriSospeso;
};
RigheIncasso righeIncasso(const Partita &documento, const FigureIncasso &figure, const ContiPagamento &conti);

// The lines of a bank advance subject to collection: the advance account in credit, the bank in
// debit.
QList<RigaPartita> righeAnticipazione(const QString &contoSbf, const QString &conto, double importo);

// Debits less credits of the lines, rounded.
double sbilancioRighe(const QList<RigaPartita> &righe, int valuta);

// The difference a collection's lines leave, and the part of it the automatic write-off may not
// take: the excess paid is written off unless the typed write-off already balances it.
struct Pareggio {
    double differenza = 0;
    double scarto = 0;
};
Pareggio pareggioIncasso(const QList<RigaPartita> &righe, double abbuono, double eccedenza, const QString &latoPag,
                         int valuta);

// The lines as stored: rounded, with their account id and date; lines without an account dropped.
QList<RigaPartita> righeDaScrivere(QList<RigaPartita> righe, const QDate &data, int valuta);

// Whether a line falls on one of the withholding accounts.
bool conRitenuta(const QList<RigaPartita> &righe, const QString &riteffett, const QString &ritsubita);

// The extra expense paid through the payment account: the account in credit, the expense in debit.
Partita partitaSpesa(const TestataPartita &documento, const QDate &data, int valutaAnno, double spesa,
                     const QString &descrizione, const QString &conto, const QString &contoSpesa);

} // namespace tavrin
