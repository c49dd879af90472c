#pragma once
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

#include <QList>
#include <QString>

#include <functional>

// The check that every journal entry passes before it is saved: the header and lines against the
// current fiscal year, the document rules, the accounts and the year's document counters. Every
// finding is a line beginning "ERRORE:" or "ATTENZIONE:"; any finding, "ATTENZIONE:" ones
// included, stops the save. The check also normalises the lines it checks (amounts rounded to
// the year's currency, lines without account or amount removed), so the save writes exactly the
// lines that were checked. It never writes to the tables.

namespace tavrin {

// One finding; `riga` is the position of the line it names in the normalised lines (-1 when
// it is about the entry as a whole), so that a form can select it.
struct Rilievo {
    QString testo;
    int riga = -1;
};

struct EsitoControllo {
    QList<Rilievo> rilievi;
    // True when the entry must not be saved (there is at least one finding).
    bool erronea() const { return !rilievi.isEmpty(); }
    // The findings as one text, each line ended by a carriage return.
    QString testo() const;
    bool contiene(const QString &testo) const;
};

// The line rules that the entry check and the whole-year check share, over the settings read
// once: a transit account (`fornsosp`, `clisosp`) is refused on an invoice or credit note that is
// not a payment entry and on a movement not marked `direttific`; a line on a VAT account
// (`ivaven`, `ivaacq`) needs a VAT code found in array_codiva; and the lines' sums: debit and
// credit, and for a document the balance-sheet and income-statement sums (ControllaSbilancio).
class RegoleRighe {
public:
    explicit RegoleRighe(const ContiImpostazioni &conti);
    bool transitoVietato(const TestataPartita &t, const QString &id) const;
    bool ivaSenzaCodice(const RigaPartita &r, const QString &id) const;
    // Adds the line (its amount as it stands) to the sums.
    void somma(const TestataPartita &t, const RigaPartita &r, const QString &id);

    ContiImpostazioni conti;
    double dare = 0, avere = 0, patrimoniale = 0, economico = 0;
};

// The findings of a document without its number or its date (warnings for a payment entry,
// errors otherwise), shared by the entry check and the whole-year check.
void rilievoEstremiDocumento(const TestataPartita &t, const std::function<void(const QString &testo)> &rileva);

// Who shows the findings of an erroneous entry (the check dialog SHOWERR, without the correction
// offer, in the program); nothing is shown while none is installed. Returns the previous one.
using PresentatoreRilievi = std::function<void(const QString &testo)>;
PresentatoreRilievi impostaPresentatoreRilievi(PresentatoreRilievi presentatore);

// The check. Reads the company settings (`ivaven`, `ivaacq`, `fornsosp`, `clisosp`,
// `num2fsntd`), the current year's row (`valutaeser`, `natura`, `ctfattven`, `num2fatt`,
// `lastdfven`, `ctfnonstd`, `datafnstd`; the caller made the year current with
// `odatigen->puntaesercizio`), the VAT codes and the kind of accounting.
//   modifica    0 for a new entry, above 0 when a stored entry is being changed
//   ctprotacq   the year's purchase protocol counter as the caller read it
//   speciale    1 for an entry from a transaction type that books an invoice without the
//               party's line (no check of the settlement at registration)
// The invoice number and date are compared with the last ones of the year by the document date
// `datadocum`, the date that the save stores in `lastdfven` and `datafnstd`.
// The only dialogs during the check are the question "Mancano gli estremi del documento. ..."
// for a payment entry without document number and date, and "Codice sottoconto errato." for a
// line whose sub-account number is below 1. When the entry is erroneous its findings are shown.
// The first form reads the settings' accounts itself; an entry is refused when they cannot be
// read.
EsitoControllo CtrlPartita(const TestataPartita &testata, QList<RigaPartita> &righe, int modifica, int ctprotacq,
                           int speciale);
EsitoControllo CtrlPartita(const ContiImpostazioni &conti, const TestataPartita &testata, QList<RigaPartita> &righe,
                           int modifica, int ctprotacq, int speciale);

} // namespace tavrin
