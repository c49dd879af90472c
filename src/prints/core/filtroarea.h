#pragma once
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The area filter of the party prints: a region, a group of regions, a municipality or a
// province, with the exclusions of one municipality and one province, and the condition it puts
// on the party registry.

namespace tavrin {

struct FiltroArea {
    int butscelto = 1;  // 1 region, 2 group of regions, 3 municipality, 4 province
    QString codreg;     // 2: the region's code (choice 1)
    QString grupporeg;  // 12: the region codes, two digits each (choice 2)
    QString comune;     // 50 (choice 3)
    QString prov;       // 2 (choice 4)
    QString nocom;      // 50: the municipality left out, "" none
    QString noprov;     // 2: the province left out, "" none
};

// What the dialog typed, before it is checked.
struct SceltaArea {
    int butscelto = 1;
    QString codreg, grupporeg, comune, prov, nocom, noprov;
};

// The row the dialog answers: only the chosen option's value, every text trimmed and cut to its
// width; nothing when the choice is not valid (no real region, a group that is not 2 to 6 codes
// of two characters, an empty municipality or province).
std::optional<FiltroArea> filtroDaScelta(const SceltaArea &s);

// The row as the dialog hands it back (the fields by name), and back; nothing from an empty map.
QVariantMap mappaFiltro(const FiltroArea &f);
std::optional<FiltroArea> filtroDaMappa(const QVariantMap &m);

// A condition with its values, to be joined into a query's WHERE with AND: the values are
// bound as parameters, in the order of the placeholders; the condition's text holds none of
// them.
struct CondizioneArea {
    QString sql;  // "" when nothing is asked
    QVariantList valori;
};

// The condition on the registry rows of alias `a` (e.g. "f" for "anagcf f"): the region code
// equal to the one chosen or IN one placeholder per code of the group; the town or the province
// compared in capitals, trimmed; the exclusions (choices 1, 2: municipality and province; 4:
// municipality) as "does not begin with", with the LIKE wildcards of the typed text escaped.
CondizioneArea condizioneArea(const FiltroArea &f, const QString &a);

} // namespace tavrin
