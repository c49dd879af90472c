/*
 * Lets Qt's views read a result cursor in place: no rows are copied, and each request for a cell
 * goes to the cursor at that moment. The cursor must therefore outlive its use here, and whoever
 * changes its rows must call aggiorna, as the model does not watch it. Captions are kept by column
 * number and stay when another result is set.
 */
#include "frame/core/modellorisultato.h"
#include "frame/core/impostazioni.h"

namespace tavrin {

ModelloRisultato::ModelloRisultato(const Risultato *risultato, QObject *parent)
    : QAbstractTableModel(parent), risultato_(risultato)
{
}

void ModelloRisultato::impostaRisultato(const Risultato *risultato)
{
    // The pointer changes inside the reset, so the views drop their old indexes and ask for the
    // new counts.
    beginResetModel();
    risultato_ = risultato;
    endResetModel();
}

void ModelloRisultato::aggiorna()
{
    // Nothing changes between the two calls; the reset alone makes the views read again, and they
    // lose their selection and current cell.
    beginResetModel();
    endResetModel();
}

void ModelloRisultato::impostaIntestazione(int colonna, const QString &testo)
{
    intestazioni_.insert(colonna, testo);
    emit headerDataChanged(Qt::Horizontal, colonna, colonna);
}

int ModelloRisultato::rowCount(const QModelIndex &parent) const
{
    // In a table model a cell has no children, so a valid parent must answer 0.
    return parent.isValid() || !risultato_ ? 0 : risultato_->righe();
}

int ModelloRisultato::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !risultato_ ? 0 : risultato_->numeroColonne();
}

QVariant ModelloRisultato::data(const QModelIndex &indice, int ruolo) const
{
    if (!risultato_ || !indice.isValid())
        return QVariant();
    const int riga = indice.row();
    const int colonna = indice.column();
    const TipoColonna tipo = risultato_->tipoColonna(colonna);
    switch (ruolo) {
    case Qt::DisplayRole:
        switch (tipo) {
        case TipoColonna::Data:
            return formatoData(risultato_->data(riga, colonna));
        case TipoColonna::Logico:
            // A logical has no text; its value goes out under the check-state role below.
            return QVariant();
        case TipoColonna::Testo:
            return risultato_->testo(riga, colonna);
        default:
            return risultato_->valore(riga, colonna);
        }
    case Qt::CheckStateRole:
        if (tipo == TipoColonna::Logico)
            return risultato_->logico(riga, colonna) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::EditRole:
        return risultato_->valore(riga, colonna);
    case Qt::TextAlignmentRole:
        if (tipo == TipoColonna::Intero || tipo == TipoColonna::Numero)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelloRisultato::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || !risultato_)
        return QVariant();
    if (orientamento == Qt::Vertical)
        return sezione + 1;
    if (const auto it = intestazioni_.constFind(sezione); it != intestazioni_.cend())
        return *it;
    // The bound keeps a section beyond the last column from reaching the cursor.
    return sezione < risultato_->numeroColonne() ? risultato_->nomeColonna(sezione) : QVariant();
}

} // namespace tavrin
