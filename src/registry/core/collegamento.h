#pragma once
#include <QList>
#include <QString>

namespace tavrin {

class supercursor;

// The link of a company to the family's archive: the archive named by the platform's path field
// of the settings row (an SQLite file or a PostgreSQL service, see apriArchivioFamiglia) and the
// family entity `id_tavrin` whose books the company keeps.

// One entity of the family that keeps its books with this program: the trimmed name, one blank
// and the given name, with its `id_anag`.
struct EntitaPondra {
    QString testo;
    int id_anag = 0;
};

enum class EsitoArchivioPondra {
    Letto,         // the archive was read: `entita` holds the marked entities (maybe none)
    FileMancante,  // no file under the path (msg_filenotfound shown)
    NonApribile,   // the archive could not be opened (shown by the link)
    NonPondra,     // it opened but does not hold the family's tables (shown by the link)
};

struct ElencoEntitaPondra {
    EsitoArchivioPondra esito = EsitoArchivioPondra::NonApribile;
    QList<EntitaPondra> entita;
};

// Opens the archive on a link of its own (independent of `odbpondra`, also on the same file),
// reads the entities whose `istavrin` is true ordered by name, and disconnects. Each failure
// shows its message.
ElencoEntitaPondra leggientitapondra(const QString &percorso);

// The position in the list of the entity `id_tavrin`; the first (0) when none is, -1 for an
// empty list.
int entitapreselezionata(const QList<EntitaPondra> &entita, int id_tavrin);

// Stores the settings row of the record cursor (sc_datigen) with its path and entity in one
// transaction. Only the supervisor may relink a company: anyone else is refused with
// msg_solosupervisore and nothing is written. False when nothing was stored.
bool salvacollegamento(supercursor &datigen);

} // namespace tavrin
