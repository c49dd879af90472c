#pragma once
#include <QDate>
#include <QString>

#include <memory>

namespace tavrin {

class Risultato;
struct TotaliRicerca;

// What the print of the ledger search reads of the search form.
struct StatoStampaRicerca {
    int ricercaattiva = 0;
    bool partiteaperte = false;
    bool swtotali = false;
    QString sortcriterio;
    QDate data_da;
    QDate data_a;
    int tipodocVendite = 0;  // the document type of page 4 and of page 5
    int tipodocAcquisti = 0;
    int saldoVendite = 0;    // the settlement choice of page 4 and of page 5
    int saldoAcquisti = 0;
};

// Prints the hits through the print environment with a layout the user chooses: the plain list
// ("RICERC*" with key "RICERC"), the open items (key "APERTE", with `scaduto` written into the
// hits for `oggi`), the detailed list (a layout tagged "ANALITICO") or the cash journal
// ("PRIMANOTA"); the totals of the last computation are handed to the layout. The detailed or
// cash-journal cursor replaces `lcaliasprint`. False when nothing was printed (no layout
// chosen, or a cursor could not be built).
bool stampaRicerca(const StatoStampaRicerca &stato, const TotaliRicerca &totali, Risultato &partite,
                   std::unique_ptr<Risultato> &lcaliasprint, const QDate &oggi = QDate::currentDate());

// The columns of the export of the hits, in their order.
const QStringList &colonneEsportazioneRicerca();
// Exports the hits with their lines, one row per line, to a spreadsheet named "Ricerca" and a
// number in the exports folder, through the save dialog. Returns the file written, "" when none.
QString esportaRicerca(const Risultato &partite);

} // namespace tavrin
