#pragma once
#include "frame/report/sorgenterighe.h"

#include <QList>
#include <QVariantList>

namespace tavrin {

// A plain table of rows held in memory, read through SorgenteRighe.
class TabellaRighe : public SorgenteRighe {
public:
    TabellaRighe() = default;
    // Adds a column; returns its index.
    int aggiungiColonna(const QString &nome, TipoCampo tipo);
    // Adds a row; missing values are the column's empty value, extra ones are dropped.
    void aggiungiRiga(const QVariantList &valori);

    int numeroColonne() const override { return int(nomi_.size()); }
    QString nomeColonna(int colonna) const override { return nomi_.value(colonna); }
    TipoCampo tipoColonna(int colonna) const override { return tipi_.value(colonna, TipoCampo::Testo); }
    int numeroRighe() const override { return int(righe_.size()); }
    QVariant valore(int riga, int colonna) const override { return righe_.value(riga).value(colonna); }

    // The empty value of a kind: "", 0, 0.0, the null date, false.
    static QVariant valoreVuoto(TipoCampo tipo);

private:
    QStringList nomi_;
    QList<TipoCampo> tipi_;
    QList<QVariantList> righe_;
};

} // namespace tavrin
