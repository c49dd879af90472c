#pragma once
#include "frame/core/sc_conteser.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

#include <QDate>
#include <QString>

#include <map>

// Running account totals: table `conteser`, one row per fiscal year and chart row (group g00000,
// account gcc000, sub-account gccsss), with debits, credits and balance on the accrual basis
// (`darecompe`, `averecompe`, `totcompe`) and on the cash basis (`darecassa`, `averecassa`,
// `totcassa`); a balance is debit minus credit.
//
// One posting rule (`Contipartita`) decides which columns of the group, account and sub-account
// rows a journal line reaches. It is applied in two places:
//   - `VariazioniTotali`, the write path: the lines of one user action are gathered as signed
//     amounts per row and reach the table only through `registra`, inside the caller's
//     transaction, as amounts added to what is stored (sc_conteser::aggiungiimporti), so postings
//     made at the same time on other workstations are kept;
//   - a year totals cursor in memory (`Contipartita` over a Risultato of the year's rows), for a
//     form that shows the totals; such a cursor is never written back to the table.

namespace tavrin {

class Risultato;
class Transazione;

// Modes of the posting rule (which basis a line reaches).
enum ModoBase : int {
    MODO_COMPETENZA = 0,  // the accrual columns only
    MODO_DOCUMENTO = 1,   // accrual, and cash when settled or an opening
    MODO_CASSA = 2,       // the cash columns only
    MODO_ENTRAMBE = 3,    // both bases
};

// Opening codes of a posting: 0 an ordinary entry, 1 an opening entry (`diapertura`),
// 10 the cash opening "APRECAS" and 11 the accrual opening "APRECOM" (passed only by the
// rebuild's cash runs).
enum AperturaPosting : int {
    APERTURA_NO = 0,
    APERTURA_SI = 1,
    APERTURA_CASSA = 10,
    APERTURA_COMPETENZA = 11,
};

// The mode of a line: kinds of accounting other than 0, 2 and 4 post on accrual only; otherwise
// cost and revenue accounts (classes "C", "R"), cash-managed accounts and openings follow the
// document (opening 10 cash only, 11 accrual only), a payment entry's such lines go to cash only,
// and every other balance-sheet line reaches both bases.
int modoBase(int qualecont, const QString &classe, bool gestcassa, int apertura, bool pagamento);

// The side of a posting: the debit or the credit columns.
enum class Lato { Dare, Avere };
// A posting adds its amount, or takes it away (a stored entry being changed or deleted).
enum class Segno { Aggiungi, Togli };

// The side of a line's `dareavere`: "D" debit, anything else credit.
Lato latoDi(const QString &dareavere);

// Applies one posting to the amounts of one row on its side; then the balances are recomputed
// (totcompe = darecompe − averecompe, totcassa = darecassa − averecassa).
void OperaSuiTotali(ImportiConteser &riga, double importo, Lato lato, Segno segno, bool saldato, int modo,
                    int apertura);
// The same with the side and sign as texts: side "D" the debit columns, any other side the
// credit columns; sign "-" subtracts, any other sign adds.
void OperaSuiTotali(ImportiConteser &riga, double importo, const QString &lato, const QString &segno, bool saldato,
                    int modo, int apertura);

// The group row ("g00000") and the account row ("gcc000") of a sub-account id.
QString rigaGruppo(const QString &conto);
QString rigaConto(const QString &conto);

// One journal line as the posting rule sees it.
struct RigaPosting {
    double importo = 0;
    Lato lato = Lato::Avere;
    QString conto{};        // the sub-account id
    Segno segno = Segno::Aggiungi;
    bool saldato = false;   // a movement, or a document settled at registration
    bool pagamento = false; // the entry is a payment or collection entry (`tipo`)
    int apertura = APERTURA_NO;
    QString classe{};       // "A", "P", "C", "R", "T" or "A1"
    bool gestcassa = false; // the balance-sheet account takes part in the cash basis
};

// A stored line as the journal posts it: settled for a movement, a document settled at
// registration and a payment entry (payment, collection and bank-advance entries post as settled
// payment entries); the opening flag of the header; the class and cash flag of the account as
// GetCodClasseCompe gives them.
// Two kinds of line of a payment entry post otherwise, so that each basis stays balanced: a line
// on the suspended items' balancing account of customers or suppliers (`clisosp`, `fornsosp`)
// balances the revenue and cost shares that the payment brings to the cash basis, and posts as a
// cash-managed account, on the cash basis only; a write-off line (`abbuoatti`, `abbuopassi`)
// settles the party's balance on both bases, and posts as a settled line, on both. The accounts
// are those of `conti`, the settings' accounts of the action.
RigaPosting postingDiRiga(const ContiImpostazioni &conti, const TestataPartita &testata, const RigaPartita &riga,
                          Segno segno);

// The (trimmed, not empty) account is one of the two accounts given.
bool unoDeiConti(const QString &conto, const QString &primo, const QString &secondo);

// The signed amounts that one user action adds to the totals, per chart row, gathered in memory.
// A stored entry being changed is taken out as stored (segno "-") and put back as it is now ("+")
// in the same action, so an unchanged entry changes nothing.
class VariazioniTotali {
public:
    // Posts every line of the entry (postingDiRiga with the settings' accounts `conti`).
    void Contipartita(const ContiImpostazioni &conti, const Partita &partita, Segno segno);
    // Posts the line to its group, account and sub-account rows, in that order.
    void Contipartita(const RigaPosting &riga);

    // The amounts gathered for a row (zero when none).
    ImportiConteser importi(const QString &vocepianoc) const;
    bool vuota() const;
    void svuota() { righe_.clear(); }

    // Adds the gathered amounts to the rows of the year in the table, in the caller's open
    // transaction, in the order of the row ids (so two workstations lock rows in one order).
    // Rows the year does not have are skipped without a message, as the posting rule wants; rows
    // whose amounts are all zero are not touched. False when the transaction is not open or an
    // addition failed (its error already shown): the caller's guard then rolls the whole action
    // back.
    bool registra(Transazione &t, int anno) const;

private:
    std::map<QString, ImportiConteser> righe_;
};

// The posting rule over a year totals cursor in memory (a writable Risultato of the year's
// `conteser` rows): finds the group, account and sub-account rows by `vocepianoc` and changes
// them; a missing row is skipped silently. On return the cursor is on the account's own row
// (eof when it has none). For display only: such a cursor is never saved.
void Contipartita(Risultato &cursore, const RigaPosting &riga);

// The year totals cursor of a form: every `conteser` row of the year, writable, indexed on
// `vocepianoc`. Null when the query failed.
std::unique_ptr<Risultato> apriTotaliAnno(int anno);

// The suspended-item split of one line of a document or of its payment entry (the rebuild's
// sums): ± is +importo for a debit line and −importo otherwise.
//   payment entry dated (datadocum) outside the current year:  suspended 0,   otheryears ±
//   payment entry within the current year:                     suspended ∓,   otheryears 0
//   document settled at registration:                          0, 0
//   document not settled at registration:                      suspended ±,   otheryears 0
// The current year's first and last day come from `odatigen` unless given.
void cercasospesi(const QString &dareavere, double importo, bool tipo, const QDate &datadocum, bool pagcontest,
                  double &sospesi, double &altrieser, QDate inizio = {}, QDate fine = {});
// The same, on the current row of a cursor of lines joined with their entries.
void cercasospesi(const Risultato &righe, int riga, double &sospesi, double &altrieser);

// The six invoice statistics, added to by each line (the caller zeroes them first).
struct StatisticheFatture {
    double pagacqaltrieser = 0;  // purchase payments of documents of other years
    double pagvenaltrieser = 0;  // sales collections of documents of other years
    double acqpagati = 0;
    double venincassate = 0;
    double acqfatti = 0;
    double venemesse = 0;
};
// Adds one line: movements change nothing; a payment entry counts as paid or collected, in other
// years or this one by its document date; a document counts as made, and as paid when settled
// at registration. ± as in cercasospesi.
void sitfatture(const QString &dareavere, double importo, int codspesa, bool tipo, int settore, const QDate &datadocum,
                bool pagcontest, StatisticheFatture &s, QDate inizio = {}, QDate fine = {});
void sitfatture(const Risultato &righe, int riga, StatisticheFatture &s);

// The accrual and cash balances of the account in the current fiscal year (`odatigen->esercur`):
// true and both assigned when the year has a row for the account; false, both untouched, when
// it has none or the query failed.
bool RendiSaldo(const QString &conto, double &saldocompe, double &saldocassa);

// Adds a line's signed amount (−importo for side "A", +importo otherwise) to the balance-sheet
// sum (classes beginning "A", and "P", "T") or to the income-statement sum (any other class,
// blank included: an account missing from the chart or disabled). Answers 0.
int ControllaSbilancio(const QString &dareavere, double importo, const QString &conto, double &patrimoniale,
                       double &economico);

} // namespace tavrin
