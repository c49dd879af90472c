#pragma once
#include <QString>

#include <optional>

namespace tavrin {

// The account routines that the frame and the settings need of the chart of accounts `pconti`.
// An account id has six characters: the group in one digit, the account in two, the sub-account
// in three; ids ending in "00000" are group headings, other ids ending in "000" account headings.

// The six-character id of the three numbers, each padded on the left with zeros (a number wider
// than its place keeps all its digits).
QString CreaIDConto(int gruppo, int conto, int sotto);

// True when the chart holds the id (headings included) and the row is not disabled ("DISAB").
// A disabled account always shows "Il conto: <id>, risulta disabilitato dall'utente.
// Indisponibile."; a missing one shows "Il conto: <id>, è inesistente" only when `avvisa`.
// False as well when the chart could not be read (the link has shown why).
bool ControllaConto(const QString &id, bool avvisa = false);

// The class tag of the chart lists: "(" + label + ") " of the first class whose code the given
// code begins with; five blanks when none matches.
QString DecodClasseConto(const QString &classe);
// As DecodClasseConto on a group row (id ending in "00000"); "" on any other row or no match.
QString DecodClasseSoloGr(const QString &classe, const QString &id);
// "(" + the percentage, whole and right-aligned in three characters + "%) " for a percentage
// above 0 of class "C"; seven blanks otherwise.
QString PercDedPerPiano(double percentuale, const QString &classe = QString());

// A background colour of a chart or reclassification grid.
struct ColoreRGB {
    int r = 255;
    int g = 255;
    int b = 255;
    bool operator==(const ColoreRGB &) const = default;
};
// The colour of a row by its id: group headings (0,128,128), account headings (192,192,192),
// sub-accounts white.
ColoreRGB GetColorePiano(const QString &id);
// The colour of a reclassification cell, only for the kind of accounting 9: ids of group 2 by
// the first letter of the code (A, B, C, D), ids of group 1 (40,87,150); no colour otherwise.
std::optional<ColoreRGB> GetColorePiano(const QString &id, const QString &codice, int qualecont);

// The trimmed name of the user with that id; "" when there is none.
QString RendiNomeUtente(int idUtente);

} // namespace tavrin
