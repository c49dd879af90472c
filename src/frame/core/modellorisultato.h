#pragma once
#include "frame/core/risultato.h"

#include <QAbstractTableModel>

namespace tavrin {

// A read-only table model over a result cursor, for grids: one column per result column,
// one row per visible row. Dates are shown dd-mm-yyyy, logicals as check states.
class ModelloRisultato : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelloRisultato(const Risultato *risultato = nullptr, QObject *parent = nullptr);

    // Shows another result (or none); the model does not own it.
    void impostaRisultato(const Risultato *risultato);
    // Tells the views that the rows of the result changed (after a filter, a sort or edits).
    void aggiorna();
    // Column captions; without one a column shows its name.
    void impostaIntestazione(int colonna, const QString &testo);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

private:
    const Risultato *risultato_ = nullptr;
    QHash<int, QString> intestazioni_;
};

} // namespace tavrin
