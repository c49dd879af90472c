#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

// The lists of the party picker: customers (nature 1) or suppliers (nature 2) of the company's
// registry, or of the family's address book.

struct RigaSoggetto {
    int codice = 0;         // `codclifo`, or the address book's `numero`
    QString denominazione;  // `denom`, or the trimmed `denom`, one blank and `nome`
};

// A name fragment counts only when it is longer than 2 characters: the name, in capitals, must
// then contain it in capitals (matched literally, passed as a parameter). Ordered by name.
// nullopt when the query failed (the error recorded).
std::optional<QList<RigaSoggetto>> leggianagtavrin(int natura, const QString &frammento);
// The address book through `odbpondra`: customers are the entries whose `categoria` has bit
// value 1, suppliers bit value 16 (bit value 4 in the kind of accounting 9). Empty for the
// stand-alone kinds and when the family's link is not open.
std::optional<QList<RigaSoggetto>> leggianagpondra(int natura, const QString &frammento, int qualecont);

// The bit of `categoria` that marks the nature in the kind of accounting.
int bitcategoria(int natura, int qualecont);

} // namespace tavrin
