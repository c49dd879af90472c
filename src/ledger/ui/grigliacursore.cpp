/*
 * Shows a result cursor in a table without copying its rows. The model keeps a borrowed pointer
 * and a count of exposed rows, esposte_, which is all the view knows of; fetchMore and vai raise
 * it through esponiFino. carica gives the model a new result and then sets the current row. The
 * owner must keep the result alive until another one, or null, is loaded.
 */
#include "ledger/ui/grigliacursore.h"
#include "frame/core/risultato.h"

#include <QColor>
#include <QHeaderView>

namespace tavrin {

ModelloCursore::ModelloCursore(QObject *parent) : QAbstractTableModel(parent) {}

void ModelloCursore::impostaColonne(const QList<Colonna> &colonne)
{
    beginResetModel();
    colonne_ = colonne;
    endResetModel();
}

void ModelloCursore::impostaRisultato(const Risultato *r)
{
    beginResetModel();
    r_ = r;
    // r_ must be set first, because totali reads it. A result of 1000 rows starts with 256
    // exposed, one of 40 with all 40.
    esposte_ = std::min(totali(), PAGINA);
    endResetModel();
}

int ModelloCursore::totali() const { return r_ ? r_->righe() : 0; }

void ModelloCursore::esponiFino(int riga)
{
    // The count only grows here. With 256 of 1000 rows exposed, asking for row 299 gives fino =
    // 300 and inserts rows 256 to 299.
    const int fino = std::min(totali(), riga + 1);
    if (fino <= esposte_)
        return;
    beginInsertRows(QModelIndex(), esposte_, fino - 1);
    esposte_ = fino;
    endInsertRows();
}

QString ModelloCursore::testo(int riga, int colonna) const
{
    // Checked against the full result and not the exposed part, so rows the view has not reached
    // can be read too.
    if (!r_ || riga < 0 || riga >= totali() || colonna < 0 || colonna >= colonne_.size())
        return QString();
    return colonne_[colonna].testo(*r_, riga);
}

int ModelloCursore::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : esposte_; }

int ModelloCursore::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(colonne_.size()); }

QVariant ModelloCursore::data(const QModelIndex &indice, int ruolo) const
{
    if (!r_ || !indice.isValid() || indice.row() >= esposte_ || indice.column() >= colonne_.size())
        return {};
    const Colonna &c = colonne_[indice.column()];
    switch (ruolo) {
    case Qt::DisplayRole: return c.testo(*r_, indice.row());
    case Qt::TextAlignmentRole: return int(c.allineamento);
    case Qt::BackgroundRole:
        // Calling an empty function would throw, so a column without a background function is
        // skipped.
        if (c.sfondo)
            if (const auto colore = c.sfondo(*r_, indice.row()))
                return QColor(colore->r, colore->g, colore->b);
        return {};
    default: return {};
    }
}

QVariant ModelloCursore::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < colonne_.size())
        return colonne_[sezione].titolo;
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

bool ModelloCursore::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && esposte_ < totali(); }

void ModelloCursore::fetchMore(const QModelIndex &parent)
{
    // From 256 exposed rows this asks for row 511, making 512; esponiFino shortens the last page.
    if (!parent.isValid())
        esponiFino(esposte_ + PAGINA - 1);
}

ModelloCursore::Colonna ModelloCursore::campo(const QString &titolo, const QString &nome)
{
    return {titolo, [nome](const Risultato &r, int riga) { return r.valore(riga, nome).toString(); }};
}

GrigliaCursore::GrigliaCursore(QWidget *parent) : QTableView(parent), modello_(new ModelloCursore(this))
{
    setModel(modello_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void GrigliaCursore::carica(const Risultato *r, int corrente)
{
    modello_->impostaRisultato(r);
    // A null or empty result, or a row past its end, leaves no current row.
    vai(r && corrente < r->righe() ? corrente : -1);
}

int GrigliaCursore::corrente() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void GrigliaCursore::vai(int riga, QAbstractItemView::ScrollHint come)
{
    if (riga < 0) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // The row must be exposed first, since index returns an invalid index for rows beyond
    // rowCount. The current column is kept, or 0 when there is none.
    modello_->esponiFino(riga);
    const QModelIndex i = modello_->index(riga, std::max(0, currentIndex().column()));
    setCurrentIndex(i);
    scrollTo(i, come);
}

} // namespace tavrin
