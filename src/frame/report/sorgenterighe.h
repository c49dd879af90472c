#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavrin {

// The kind of a column, as the report writer and the exports see it.
enum class TipoCampo {
    Testo,
    Intero,
    Decimale,  // amounts and other numbers with decimals
    Data,      // QDate; the empty date is a null QDate
    Logico,
};

// The rows a print or an export reads: the columns with their kinds, and the rows that the
// cursor's row filter lets through, in the cursor's order. Reading never moves the cursor.
class SorgenteRighe {
public:
    virtual ~SorgenteRighe() = default;
    virtual int numeroColonne() const = 0;
    virtual QString nomeColonna(int colonna) const = 0;
    virtual TipoCampo tipoColonna(int colonna) const = 0;
    virtual int numeroRighe() const = 0;
    virtual QVariant valore(int riga, int colonna) const = 0;

    // The index of the named column (compared without regard to letter case), -1 when absent.
    int colonna(const QString &nome) const;
};

} // namespace tavrin
