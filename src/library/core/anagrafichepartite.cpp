/*
 * Completes rows of entries with the personal data of their party, writing only into cells that
 * are still empty. It first works out which of the known columns the rows have and builds one
 * field list from them, then walks the rows and reads each party from `anagcf` at its first
 * appearance. Later rows of the same party are served from a local cache, so the number of queries
 * follows the parties and not the rows.
 */
#include "library/core/anagrafichepartite.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "library/core/partita.h"

#include <QHash>
#include <QPair>
#include <QVariantList>
#include <optional>

namespace tavrin {

namespace {

// The column of the rows and the field of the registry it is filled from.
struct CampoParte {
    const char *colonna;
    const char *campo;
};
constexpr CampoParte kCampi[] = {{"indirizzo", "indir"}, {"citta", "citta"},         {"cap", "cap"},
                                 {"prov", "prov"},       {"codfisc", "codfisc"},     {"partiva", "partiva"},
                                 {"luogonasc", "luogonasc"}, {"datanasc", "datanasc"}};

// Blank text and an invalid date, which reads as empty text, count as empty; a numeric 0 does not.
bool vuoto(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

bool completaDatiParti(Risultato &righe)
{
    const int cCodice = righe.indiceColonna(QStringLiteral("codcliforn"));
    const int cSettore = righe.indiceColonna(QStringLiteral("settore"));
    if (cCodice < 0 || righe.righe() == 0)
        return true;
    QList<QPair<int, int>> colonne;  // column of the rows, index of the registry field
    // The street number always takes index 0, as it has no column of its own and is joined to the
    // street below. Rows having only `indirizzo` and `cap` give the fields ncivico, indir, cap and
    // the indexes 1 and 2 in `colonne`.
    QStringList campi{QStringLiteral("ncivico")};
    for (const CampoParte &c : kCampi) {
        const int i = righe.indiceColonna(QString::fromLatin1(c.colonna));
        if (i < 0)
            continue;
        colonne.append({i, int(campi.size())});
        campi << QString::fromLatin1(c.campo);
    }
    if (colonne.isEmpty())
        return true;
    if (!odbzelnor)
        return false;
    // The key holds the nature beside the code, so a customer and a supplier with the same code
    // stay apart. An entry without a value records a party that was looked up and not found, which
    // spares a second query.
    QHash<QPair<qint64, int>, std::optional<QVariantList>> lette;
    for (int r = 0; r < righe.righe(); ++r) {
        const qint64 codice = righe.intero(r, cCodice);
        if (codice <= 0)
            continue;
        // Without a `settore` column each party is looked up as a supplier.
        const int natura = cSettore >= 0 && righe.intero(r, cSettore) == SETTORE_VENDITE ? 1 : 2;
        const QPair<qint64, int> chiave{codice, natura};
        auto it = lette.find(chiave);
        if (it == lette.end()) {
            const auto parte = odbzelnor->eseguiquery({QStringLiteral("anagcf")}, campi,
                                                      QStringLiteral("codclifo = ? AND natclifo = ?"), std::nullopt,
                                                      {codice, natura});
            if (!parte)
                return false;
            std::optional<QVariantList> valori;
            if (parte->righe() > 0) {
                valori = QVariantList();
                for (int i = 0; i < campi.size(); ++i)
                    valori->append(parte->valore(0, i));
            }
            it = lette.insert(chiave, valori);
        }
        if (!it->has_value())
            continue;
        const QVariantList &valori = **it;
        for (const auto &[colonna, campo] : colonne) {
            if (!vuoto(righe.valore(r, colonna)))
                continue;
            QVariant v = valori.value(campo);
            // "Via Roma " with the number "12" becomes "Via Roma 12"; without a number only the
            // trimmed street is written.
            if (campi.at(campo) == QLatin1String("indir")) {
                const QString civico = valori.value(0).toString().trimmed();
                v = civico.isEmpty() ? v.toString().trimmed() : v.toString().trimmed() + QLatin1Char(' ') + civico;
            } else if (v.typeId() == QMetaType::QString) {
                // Only texts are trimmed: a value of another type, such as a date, keeps its type.
                v = v.toString().trimmed();
            }
            righe.sostituisci(r, colonna, v);
        }
    }
    return true;
}

} // namespace tavrin
