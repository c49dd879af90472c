#pragma once
#include <QAbstractTableModel>

namespace tavrin {

class Risultato;

// The schedule's list over the result of a search: the columns "Data", "Descrizione",
// "N. Partita", "Codice", "Importo" (money of the year's currency) and the deletion tick
// "Elim.*", the only input, written into the result's `swelim`. Rows are handed to the view a
// page at a time as it scrolls.
class ModelloScadenze : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelloScadenze(QObject *parent = nullptr);

    // Shows another result (or none); the model does not own it.
    void impostaRisultato(Risultato *risultato, int valuta);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valore, int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    static constexpr int colonnaElimina = 5;

private:
    Risultato *risultato_ = nullptr;
    int valuta_ = 2;
    int mostrate_ = 0;
};

} // namespace tavrin
