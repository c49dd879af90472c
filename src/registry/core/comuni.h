#pragma once
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

class database_link;
class Risultato;

// The one rule for every lookup of the place table `comuni`: the family's copy when the company
// is of a linked kind (0, 1 or 9) and the family's link is open, the company's copy otherwise.
// Null when neither link is open.
database_link *linkComuni();

// The kind of accounting of the open company, from its settings row (2 when none is loaded).
int tipoContabilita();

// The four-character place code of the place whose name, upper-cased and without trailing
// blanks, equals the trimmed, upper-cased name: of the places of that name, the first one in
// force (kind 1 or 2), else the first one (a municipality no longer in force, kind 3, a former
// code of a foreign state, kind 4); "" when none does; nullopt when the lookup failed (the error
// is recorded).
std::optional<QString> codiceComune(const QString &nome);
// The trimmed name of the place whose upper-cased code equals the trimmed, upper-cased code, in
// the same order; "" when none does; nullopt when the lookup failed.
std::optional<QString> nomeComune(const QString &codice);

// The kind of a place in `comuni`: a municipality in force (the others are foreign states, 2,
// municipalities no longer in force, 3, and former codes of foreign states, 4).
constexpr int TIPO_COMUNE = 1;

// The municipalities for the picker "Lista dei Comuni": `id`, `nome`, `cap`, `prov` of the places
// of kind TIPO_COMUNE whose upper-cased name contains the upper-cased text (every one for an
// empty text), by name. The text reaches the query as a bound value, its LIKE wildcards taken as
// they are. Null when no link is open or the read failed (the error recorded).
std::unique_ptr<Risultato> cercacomuni(const QString &testo);

// The places for the place chooser: `id`, `nome`, `cap`, `prov`, `prefisso`, `tipo`, by name;
// `tipo` 1 or 2 keeps the places of that kind only (any other value keeps all). Null when no
// link is open or the read failed (the error recorded).
std::unique_ptr<Risultato> elencoComuni(int tipo);

} // namespace tavrin
