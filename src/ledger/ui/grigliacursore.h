#pragma once
#include "frame/core/controlloconti.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <optional>

namespace tavrin {

class Risultato;

// A read-only model over the visible rows of a result cursor, one column per description. A
// cell's text and background are computed only when the view asks for them, so a grid of many
// rows formats only what it paints. Rows are exposed a page at a time: the first page at once,
// the next ones as the view scrolls to the end (or when a row further down is asked for).
class ModelloCursore : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Colonna {
        QString titolo;
        std::function<QString(const Risultato &, int riga)> testo;
        std::function<std::optional<ColoreRGB>(const Risultato &, int riga)> sfondo = {};
        Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter;
    };
    static constexpr int PAGINA = 256;

    explicit ModelloCursore(QObject *parent = nullptr);
    void impostaColonne(const QList<Colonna> &colonne);
    // Shows another result (kept by its owner), or none.
    void impostaRisultato(const Risultato *r);
    const Risultato *risultato() const { return r_; }
    // Exposes the rows up to `riga` included.
    void esponiFino(int riga);
    int righeEsposte() const { return esposte_; }
    QString testo(int riga, int colonna) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // A column showing a field as text.
    static Colonna campo(const QString &titolo, const QString &nome);

private:
    int totali() const;
    const Risultato *r_ = nullptr;
    QList<Colonna> colonne_;
    int esposte_ = 0;
};

// The grid of the chart lists and of the account card: a read-only table view over a
// ModelloCursore, rows of fixed height, whole rows selected.
class GrigliaCursore : public QTableView {
    Q_OBJECT
public:
    explicit GrigliaCursore(QWidget *parent = nullptr);
    ModelloCursore *modello() const { return modello_; }
    void impostaColonne(const QList<ModelloCursore::Colonna> &colonne) { modello_->impostaColonne(colonne); }
    // Shows the rows of the result (kept by its owner); `corrente` the row made current (-1 none).
    void carica(const Risultato *r, int corrente = 0);
    int corrente() const;
    // Makes the row current and visible (exposing it first); -1 leaves no current row.
    void vai(int riga, QAbstractItemView::ScrollHint come = QAbstractItemView::EnsureVisible);
    QString testo(int riga, int colonna) const { return modello_->testo(riga, colonna); }

private:
    ModelloCursore *modello_;
};

} // namespace tavrin
