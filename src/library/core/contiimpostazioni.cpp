/*
 * Turns the company's settings row into a ContiImpostazioni record. The table CAMPI pairs column
 * names with record fields, and leggiContiImpostazioni walks it over the first row of the result
 * it is given. contiImpostazioni applies that to the row held by `odatigen`, and
 * contiImpostazioniOAvviso adds a message when nothing comes back. The outcome is the whole record
 * or nothing, so callers never get one with some columns unread.
 */
#include "library/core/contiimpostazioni.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"

namespace tavrin {

namespace {

// Pairs a column with a pointer to the member that receives it, so that one loop can fill the
// record.
struct Campo {
    const char *nome;
    QString ContiImpostazioni::*conto;
};

// A field added to ContiImpostazioni needs its entry here: without one it stays empty and reads as
// an account left blank, with no error. The settings query must also select the column, or the
// whole reading fails.
const Campo CAMPI[] = {
    {"bilapert", &ContiImpostazioni::bilapert},     {"bilchius", &ContiImpostazioni::bilchius},
    {"profiperd", &ContiImpostazioni::profiperd},   {"utile", &ContiImpostazioni::utile},
    {"perdita", &ContiImpostazioni::perdita},       {"rconrit", &ContiImpostazioni::rconrit},
    {"rsenzarit", &ContiImpostazioni::rsenzarit},   {"spimp", &ContiImpostazioni::spimp},
    {"antnimp", &ContiImpostazioni::antnimp},       {"cnap", &ContiImpostazioni::cnap},
    {"ivaven", &ContiImpostazioni::ivaven},         {"ritsubita", &ContiImpostazioni::ritsubita},
    {"ritprevi", &ContiImpostazioni::ritprevi},     {"cessioni", &ContiImpostazioni::cessioni},
    {"rimbforf", &ContiImpostazioni::rimbforf},     {"clisosp", &ContiImpostazioni::clisosp},
    {"abbuoatti", &ContiImpostazioni::abbuoatti},   {"contocli", &ContiImpostazioni::contocli},
    {"ivaacq", &ContiImpostazioni::ivaacq},         {"riteffett", &ContiImpostazioni::riteffett},
    {"altrerit", &ContiImpostazioni::altrerit},     {"ivaerario", &ContiImpostazioni::ivaerario},
    {"fornsosp", &ContiImpostazioni::fornsosp},     {"abbuopassi", &ContiImpostazioni::abbuopassi},
    {"contoforn", &ContiImpostazioni::contoforn},   {"fornvari", &ContiImpostazioni::fornvari},
    {"specod_a", &ContiImpostazioni::specod_a},     {"sperisc_a", &ContiImpostazioni::sperisc_a},
    {"specod_b", &ContiImpostazioni::specod_b},     {"sperisc_b", &ContiImpostazioni::sperisc_b},
    {"specod_n", &ContiImpostazioni::specod_n},     {"sperisc_n", &ContiImpostazioni::sperisc_n},
    {"specod_i", &ContiImpostazioni::specod_i},     {"sperisc_i", &ContiImpostazioni::sperisc_i},
    {"specod_c", &ContiImpostazioni::specod_c},     {"sperisc_c", &ContiImpostazioni::sperisc_c},
    {"plusvale", &ContiImpostazioni::plusvale},     {"minusvale", &ContiImpostazioni::minusvale},
    {"contorival", &ContiImpostazioni::contorival}, {"parabbven", &ContiImpostazioni::parabbven},
    {"parabbacq", &ContiImpostazioni::parabbacq},   {"optconto1", &ContiImpostazioni::optconto1},
    {"optconto2", &ContiImpostazioni::optconto2},   {"optconto3", &ContiImpostazioni::optconto3},
    {"optconto4", &ContiImpostazioni::optconto4},
};

} // namespace

QString erroreContiImpostazioni() { return QStringLiteral("Impossibile leggere i conti delle impostazioni generali."); }

std::optional<ContiImpostazioni> leggiContiImpostazioni(const Risultato &impostazioni)
{
    if (impostazioni.righe() == 0)
        return std::nullopt;
    ContiImpostazioni conti;
    for (const Campo &c : CAMPI) {
        const int colonna = impostazioni.indiceColonna(QString::fromLatin1(c.nome));
        // A missing column is refused rather than taken as blank, because a blank account matches
        // nothing and the checks that use it would silently stop applying.
        if (colonna < 0)
            return std::nullopt;
        // A NULL in the column becomes an empty text, the same as a blank setting. Trimming here
        // lets users of the record test a field with isEmpty().
        conti.*c.conto = impostazioni.valore(0, colonna).toString().trimmed();
    }
    return conti;
}

std::optional<ContiImpostazioni> contiImpostazioni()
{
    // Without `odatigen` there is no row to read; a row that was not loaded is caught by the row
    // count in leggiContiImpostazioni.
    if (!odatigen)
        return std::nullopt;
    return leggiContiImpostazioni(odatigen->datigenerali);
}

std::optional<ContiImpostazioni> contiImpostazioniOAvviso()
{
    auto conti = contiImpostazioni();
    if (!conti)
        FaMyAlert(erroreContiImpostazioni());
    return conti;
}

} // namespace tavrin
