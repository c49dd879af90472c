#pragma once
#include "frame/core/controlloconti.h"
#include "library/core/contiimpostazioni.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

// Account identifiers and lookups of the chart of accounts. Every lookup runs one query on the
// company link with the compared value bound as a parameter; "enabled" rows are those whose
// `codbilcee` is not "DISAB", and a disabled row counts as missing. Builds and checks of the
// id (CreaIDConto, ControllaConto) and the display routines are in frame/core/controlloconti.h.

// While one lives, each lookup of the chart below (and of the fixed-asset purchase accounts)
// runs its query once per account and answers the repeats from memory: for the checks and the
// store of one save, which read the same accounts line after line, and inside whose write
// transaction the chart cannot change. An inner one, while another lives, does nothing. Not for
// code that changes the chart while it lives.
class Risultato;

// The lookups a ContiLettiUnaVolta has answered, by kind and id.
using ContiLetti = QHash<QString, std::shared_ptr<const Risultato>>;

class ContiLettiUnaVolta {
public:
    ContiLettiUnaVolta();
    // Starting from the lookups an earlier one answered (`finora()`), for a caller that knows the
    // chart has not changed since they were read. An inner one adds them to the outer one's.
    explicit ContiLettiUnaVolta(const ContiLetti &gia);
    ~ContiLettiUnaVolta();
    // The lookups answered so far.
    ContiLetti finora() const;
    ContiLettiUnaVolta(const ContiLettiUnaVolta &) = delete;
    ContiLettiUnaVolta &operator=(const ContiLettiUnaVolta &) = delete;

private:
    bool propria_ = false;
};

// While a ContiLettiUnaVolta lives, reads the chart rows of the ids (and the asset categories that
// name them as purchase accounts) that it has not read yet, all in one query each, so that the
// lookups of those ids below read nothing more. Nothing is kept when a query failed (false): the
// lookups then read each id on their own. True without a ContiLettiUnaVolta.
bool leggiContiInsieme(const QStringList &ids);

// Splits an id into its group (character 1), account (2 and 3) and sub-account (4 to 6).
void TraduciIDConto(const QString &id, int &gruppo, int &conto, int &sotto);
// "g.cc.sss".
QString SetGapsIDconto(const QString &id);

// On a sub-account id: its description (modo 1) or the id itself (any other modo); the text
// "Il conto risulta disabilitato dall'utente. Indisponibile." for a disabled row; "" for a
// missing one (with msg_contoerrato when `avvisa`). A heading or non-numeric id shows
// "Codice sottoconto errato." and gives "".
QString CntrlSottoconto(const QString &id, bool avvisa, int modo);
// Whether a sub-account is in the chart (a disabled one is), for the checks of an entry: a
// heading or non-numeric id is not (shown as "Codice sottoconto errato."); a read that failed
// is told apart from a missing account.
enum class PresenzaConto { Presente, Assente, Illeggibile };
PresenzaConto presenzaSottoconto(const QString &id);
// The trimmed description of the enabled row; "".
QString GetSoloDescrconto(const QString &id);
// `cassabanca` of the enabled row; false.
bool GetContoCassaBanca(const QString &id);
// The fields of the enabled row into the outputs (description untrimmed); false with the
// outputs untouched when missing. A group or non-numeric id shows msg_contoerrato and is false.
bool GetDatiSottoC(const QString &id, bool &cassabanca, bool &saldineg, double &deducirpef, QString &descr,
                   bool &gestcassa);
bool GetCodiciConto(const QString &id, QString &classe, double &deducirpef, bool &cassabanca, bool &gestcassa,
                    bool &saldineg);
// The id of the first enabled row whose description's first eight characters (blank-padded)
// equal the text, which must have exactly eight characters; "".
QString GetIdConto(const QString &testo);
// The class of the enabled group row of the id's group; a single blank when missing.
QString GetCodClasseCto(const QString &id);
// The class of the enabled row ("A1" for an asset account that is the purchase account of
// exactly one fixed-asset category); a single blank when missing.
QString GetCodClasseCompe(const QString &id);
// The same; `cassa` gets the row's `gestcassa`, kept only for the six withholding and surcharge
// accounts of the settings' accounts `conti`.
QString GetCodClasseCompe(const QString &id, const ContiImpostazioni &conti, bool &cassa);
// "A1" when exactly one fixed-asset category has the id as purchase account; "".
QString GetContiAcquisto(const QString &id);
// The number of fixed-asset categories with that code (0 or 1); nothing when the query failed
// (the link has reported it), so a failed check is never read as "no such category".
std::optional<int> ControllaCatbeni(const QString &codcat);
// False, after "Il conto è già indicato in tabella.", when the export-account table holds the id;
// false too when the table could not be read (the link has reported it).
bool ControllaContoExp(const QString &id);

} // namespace tavrin
