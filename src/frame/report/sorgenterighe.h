#pragma once
#include "frame/core/risultato.h"

namespace tavrin {

// How the report writer and the exports read the rows of a result cursor: its columns and the
// rows that its row filter lets through, in its order. Reading never moves the cursor's
// current row.
class SorgenteRighe {
public:
    explicit SorgenteRighe(const Risultato &cursore) : c_(cursore) {}
    int numeroColonne() const { return c_.numeroColonne(); }
    QString nomeColonna(int colonna) const { return c_.nomeColonna(colonna); }
    TipoColonna tipoColonna(int colonna) const { return c_.tipoColonna(colonna); }
    int numeroRighe() const { return c_.righe(); }
    QVariant valore(int riga, int colonna) const { return c_.valore(riga, colonna); }
    // The index of the named column (letter case aside), -1 when absent.
    int colonna(const QString &nome) const { return c_.indiceColonna(nome); }

private:
    const Risultato &c_;
};

} // namespace tavrin
