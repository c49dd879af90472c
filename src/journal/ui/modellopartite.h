#pragma once
#include <QAbstractTableModel>
#include <QDate>

namespace tavrin {

class Risultato;

// The model of one result list of the ledger search over the search's result (one row per
// entry), which it does not own: issued invoices (1, ten columns), purchase invoices (2, eleven)
// or all entries (3, eight). The view receives the rows in batches as it scrolls; each cell's
// text and colour is made when the view asks for it, so nothing of the result is copied.
class ModelloPartite : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BLOCCO = 200;  // rows handed to the view at a time

    explicit ModelloPartite(int lista, QObject *parent = nullptr);

    // Shows a result (or none, for the empty placeholder), from its first rows.
    void impostaRisultato(const Risultato *risultato);
    const Risultato *risultato() const { return risultato_; }
    // The last column shows the description (heading "Causale") instead of the party's name.
    void impostaCausale(bool si);
    bool causale() const { return causale_; }
    // The reference day of the column "Sc" (today unless a test sets it).
    void impostaOggi(const QDate &oggi) { oggi_ = oggi; }
    // Makes the rows up to `riga` available to the view.
    void caricaFino(int riga);
    // The column whose double click opens the party's account card (-1 for the general list).
    int colonnaSoggetto() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    enum class Colonna { DataReg, Importo, NumDoc, NumDocSolo, DataDoc, S, Td, Pg, Pagato, Sc, Soggetto, Prot, Numreg, Causale };
    QString testo(int riga, Colonna c) const;

    int lista_;
    QList<Colonna> colonne_;
    const Risultato *risultato_ = nullptr;
    int mostrate_ = 0;
    bool causale_ = false;
    QDate oggi_ = QDate::currentDate();
};

} // namespace tavrin
