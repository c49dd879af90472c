#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrin {

// The rules of the general settings' save that need no form: the account groups, the option
// string, the default payment account, the second invoice series and the carry-over dates.

// The cash kinds of accounting, 0, 2 and 4.
bool tipoCassa(int qualecont);

// The groups of automatic accounts that lack a required account (or, for the expense codes,
// hold a half-filled pair).
struct GruppiIncompleti {
    bool vendite = false;
    bool acquisti = false;
    bool spese = false;
    bool bilancio = false;
    // What `oktabelle` becomes: the expense codes do not count.
    bool oktabelle() const { return !vendite && !acquisti && !bilancio; }
};
// `campo` reads a field of the settings row being saved.
GruppiIncompleti controllagruppi(const std::function<QString(const QString &)> &campo, int qualecont);
// The refusal of settings that give one account two year-end roles that must differ (the
// closing would put one role's balance on the other and the opening read it back as the wrong
// one): "Chiusura sospesi", "Bilancio di chiusura", "Bilancio di apertura" and "Profitti e
// Perdite" between them and against profit, loss and the suspended items' transit accounts. It
// names both roles and the account; "" when none. `campo` reads a field of the settings row.
QString ruoliFineAnnoUguali(const std::function<QString(const QString &)> &campo);
// The messages of the faulty groups, in the order they are shown.
QStringList messaggigruppi(const GruppiIncompleti &g);

// The second invoice series may not be marked by the letter "A" (either case).
bool letteraserierifiutata(const QString &lettera);

// `optswstr`: "T"/"F" of the three check boxes, "F", "F", then the last seven characters of the
// string as it was when the form opened (blank-padded to twelve).
QString componioptswstr(bool primo, bool secondo, bool terzo, const QString &comodo);

// The default payment account typed as text: a six-character numeric text gives its absolute
// value when above 0 and below 999999, else 0 (six blanks give 0); any other text gives nothing
// and the stored number stays.
std::optional<int> convertioptnum6(const QString &testo);
// The text shown for a stored `optnum6`: its digits, "" for 0.
QString testooptnum6(int valore);

// A carry-over date belongs to the newest fiscal year; a date of another year becomes empty.
QDate datariporto(const QDate &data, int lasteserc);

// The day counts of the payment schedule's period 4 are stored at most 45.
int limitagiorni(int giorni);

} // namespace tavrin
