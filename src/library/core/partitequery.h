#pragma once
#include "library/core/condizione.h"

#include <QStringList>

#include <functional>
#include <memory>

// Queries of the journal for the forms and prints of the other subsystems: the entry list, the
// entries with all their lines, the cash journal, the purchase protocol check; the deletion of
// an entry's due items and the opening of one entry in the journal entry form.
//
// Every condition is a Condizione (text with "?" and its values); the routines append to it the
// exclusion of the opening and closing entries of the basis the company does not report on, by
// the first seven characters of `codpartita`: "CHIUCOM" and "APRECOM" for the kinds 0, 2 and 4,
// "CHIUCAS" and "APRECAS" for the others. The cursors returned are writable results of the
// caller, which closes them; a failed query answers null (or -1) and has been recorded by the
// link.

namespace tavrin {

class Risultato;

// The exclusion above, for the company's kind of accounting.
Condizione esclusioneFineAnno();

// The entry list: every field of `partcapo`, then `scaduto` (0, for the caller), then with lines
// (`conRighe`, the caller's condition carrying the join `partmovi.numreg_id = partcapo.numreg`
// and the line criteria) the line's `codiva`, then with a special sort `numfat`, the leading
// digits of `codocum`, by which the rows are ordered (1 ascending, any other positive number
// descending) instead of the sort keys. The condition receives the exclusion. List mode answers
// the number of rows, with the cursor on its first row, and sets `valutaMista` false unless the
// cursor holds both entries in lire and entries in another currency. Check mode
// (`controlloProtocollo`) runs the purchase protocol check over the rows and answers 0. -1 when
// the query failed (the cursor is then null).
int ListaPartite(std::unique_ptr<Risultato> &cursore, Condizione &condizione, const QStringList &ordinamento,
                 bool &valutaMista, int ordineSpeciale = 0, bool controlloProtocollo = false, bool conRighe = false);

// The entry list of ListaPartite, without lines, of the entries having a line that satisfies
// `riga` (a condition on the `partmovi.` fields, asked of each entry's lines with EXISTS): one
// row per entry however many of its lines match, with after `scaduto` the `codiva` of the first
// such line in line order. The same order, special sort, currencies and answer as ListaPartite.
int ListaPartiteConRiga(std::unique_ptr<Risultato> &cursore, Condizione &condizione, const Condizione &riga,
                        const QStringList &ordinamento, bool &valutaMista, int ordineSpeciale = 0);

// The purchase protocol check of the current fiscal year, over every purchase entry registered in
// the year that took a protocol of its own: purchase invoices and credit notes, "FC" movements and
// deferred-VAT activation entries, in protocol order. Shows "Protocolli non in ordine dal n. "
// and the first protocol out of sequence (not above the last, dated before the last, or leaving
// a gap), or "Protocollo acquisti in corretta sequenza.". False when the query failed.
bool ControlloProtocolloAcquisti();

// The entries with all their lines: the line's `numreg_id`, `dareavere`, `importo`, `codiva`,
// `codnatura`, `contoalfa`, then every field of `partcapo`; one row per line, ordered by the
// first sort key (when given) and then `partcapo.numreg`. With an entry cursor, the lines of its
// entries (its `numreg` values, bound as one value); without one, the caller's condition, which
// carries the join itself. The exclusion is appended in both cases.
std::unique_ptr<Risultato> ListaCompletaPartite(const Risultato *partite, const QString &primaChiave,
                                                const Condizione &condizione = {});

// The cash journal of the entries of the cursor: per entry its head row (the first line, with
// the entry's header fields; blank account and side and zero amount when its account is neither
// cash or bank nor the non-taxable advances account `antnimp`) with `spenimp`, the sum of the
// entry's lines on `antnimp`, then only its cash and bank lines; by date and number, lines in id
// order. Fields: `dareavere`, `importo`, `contoalfa`, `numreg`, `datareg`, `importot`, `codocum`,
// `datadocum`, `codspesa`, `settore`, `tipo`, `totiva`, `ritirpef`, `ritprevi`, `codcliforn`,
// `denom`, `protocollo`, `causale`, `valuta`, `spenimp`.
std::unique_ptr<Risultato> Primanota(const Risultato &partite);

// How the journal entry form is opened, installed by the journal's forms.
struct AperturaPartite {
    std::function<bool()> aperta;        // a journal entry form is open
    std::function<void(int numreg)> apri;  // opens the entry modally
};
AperturaPartite impostaAperturaPartite(AperturaPartite apertura);

// Opens one entry in the journal entry form: "Risulta già aperta una partita." when one is
// already open (and goes on); "Non risulta selezionata alcuna partita." for a number not above 0.
void ApriPartitaCont(int numreg);

// Registers the library's routines that the menu runs by name ("ListaPartite": the purchase
// protocol check).
void registraAzioniLibreria();

} // namespace tavrin
