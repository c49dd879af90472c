#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

// The withholding prints of the service prints: the lists of the purchases and of the fees that
// carry a withholding, one row per journal line, and the annual summary of the certificates, one
// row per supplier.

namespace tavrin {

class Risultato;

// The two lists: the suppliers' purchases and the customers' fees.
enum class ListaRitenute { Acquisti, Onorari };

struct RichiestaRitenute {
    ListaRitenute lista = ListaRitenute::Acquisti;
    QDate da, a;             // registration dates
    bool percassa = false;   // only entries settled at registration and payment entries
    bool perCodice = false;  // ordered by party code instead of party name
    int qualecont = 2;       // the company's kind of accounting
};

// The list cursor: every line of the entries registered from `da` to `a` whose party is a
// supplier on the purchase side (a customer on the sales side) of the registry, invoices and
// credit notes and the payment entries that carry their kind, marked as carrying withholding;
// with `percassa` only those settled at registration or payment entries, without it no payment
// entry. The fees of a company linked to the law-office archives keep only entries of the
// customer's address-book id (or of none). Ordered by party name (or code), party code, date,
// number and line. Fields, in order:
//   datareg, tipo, codspesa, protocollo, codocum, num2, datadocum, importot, datasaldo,
//   pagcontest, causale, riscosso, codcliforn, valutaorig, cambio, ritirpef (entry); dareavere,
//   importo, codiva, contoalfa (line); sitdebprec, denom, indir, cap, citta, codclifo (party);
//   numreg, settore, datascadf1, datascadf2, saldato, totiva, ritprevi, pondra_id (entry);
//   prov (party).
// Null when the query failed (the link has shown why).
std::unique_ptr<Risultato> righeRitenute(const RichiestaRitenute &r);

// "Acquisti con ritenuta IRPEF - Per cassa - 01-01-2012 / 31-12-2012" and its three siblings.
QString titoloRitenute(ListaRitenute lista, bool percassa, const QDate &da, const QDate &a);

// The columns of the lists' spreadsheet, in order.
QStringList colonneEsportazioneRitenute();
// The header amounts of an entry that each of its lines carries: importot, riscosso, ritirpef,
// totiva, ritprevi. The print shows them on an entry's first line, the spreadsheet too.
QStringList importiTestataRitenute();
// The list cursor, made writable, as the spreadsheet holds it: the header amounts on each
// entry's first line only, 0 on its other lines, so that a column adds up to the print.
void importiUnaVoltaRitenute(Risultato &righe);

// The annual summary of the withholding cursor (printcertif in summary mode): one row per
// supplier code, in the order the cursor groups them, with the registry data of its first row
// and the sums of the four amounts; then ordered by name (a stable order: the suppliers of one
// name keep the cursor's order). Every supplier keeps its row, a supplier without a name too.
// Fields: partiva, denom (90), codfisc, datanasc, luogonasc, citta, prov, indir, civico (6),
// fatturato, compnetta, ritenuta, nonimp.
struct Riepilogo770 {
    std::unique_ptr<Risultato> righe;
    double fatturato = 0, compnetta = 0, ritenuta = 0, nonimp = 0;  // the grand totals
};
Riepilogo770 riepilogo770(const Risultato &certificati);

// The columns of the summary's spreadsheet, in order.
QStringList colonneRiepilogo770();

} // namespace tavrin
