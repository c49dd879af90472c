/*
 * Shows the due dates found by a search as a table of six columns, reading each cell from the
 * result when the view asks for it. The deletion tick is the one cell that can be changed, and it
 * is written straight into the result, so whoever holds the result finds the ticks there. Rows are
 * announced in pages of 200, and the result must stay alive while it is set here.
 */
#include "journal/ui/modelloscadenze.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/risultato.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr int righePerPagina = 200;

// Both arrays are indexed by column and must keep the same order and length as the 6 in
// columnCount() and headerData(); "swelim" has to stay at position colonnaElimina.
const char *const campi[] = {"datascad", "descrscad", "numpartita", "codelab", "importo", "swelim"};
const char *const titoli[] = {"Data", "Descrizione", "N. Partita", "Codice", "Importo", "Elim.*"};

} // namespace

ModelloScadenze::ModelloScadenze(QObject *parent) : QAbstractTableModel(parent) {}

void ModelloScadenze::impostaRisultato(Risultato *risultato, int valuta)
{
    beginResetModel();
    risultato_ = risultato;
    valuta_ = valuta;
    mostrate_ = risultato ? std::min(risultato->righe(), righePerPagina) : 0;
    endResetModel();
}

int ModelloScadenze::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : mostrate_; }

int ModelloScadenze::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 6; }

QVariant ModelloScadenze::data(const QModelIndex &indice, int ruolo) const
{
    if (!risultato_ || !indice.isValid() || indice.row() >= mostrate_)
        return QVariant();
    const int riga = indice.row();
    const QString campo = QString::fromLatin1(campi[indice.column()]);
    const QVariant v = risultato_->valore(riga, campo);
    // The tick column answers the check role alone, so no "true" or "false" text appears beside
    // the box.
    if (indice.column() == colonnaElimina)
        return ruolo == Qt::CheckStateRole ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (ruolo == Qt::TextAlignmentRole && (indice.column() == 2 || indice.column() == 4))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole)
        return QVariant();
    switch (indice.column()) {
    case 0: return formatoData(v.toDate());
    case 1: return v.toString().trimmed();
    case 4: return testoValuta(v.toDouble(), valuta_, true);
    // Reached by columns 2 and 3, which hold whole numbers.
    default: return QString::number(v.toLongLong());
    }
}

bool ModelloScadenze::setData(const QModelIndex &indice, const QVariant &valore, int ruolo)
{
    if (!risultato_ || indice.column() != colonnaElimina || ruolo != Qt::CheckStateRole || indice.row() >= mostrate_)
        return false;
    // A state other than Qt::Checked is stored as false.
    const bool spunta = valore.toInt() == Qt::Checked;
    // If the result refuses the change, the view is told nothing and goes on showing the stored
    // value.
    if (!risultato_->sostituisci(indice.row(), risultato_->indiceColonna(QStringLiteral("swelim")), spunta))
        return false;
    emit dataChanged(indice, indice, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ModelloScadenze::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.column() == colonnaElimina)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModelloScadenze::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= 6)
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    return QString::fromLatin1(titoli[sezione]);
}

bool ModelloScadenze::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && risultato_ && mostrate_ < risultato_->righe();
}

void ModelloScadenze::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // With 450 rows and 400 shown, 50 are left, and rows 400 to 449 are announced.
    const int altre = std::min(risultato_->righe() - mostrate_, righePerPagina);
    beginInsertRows(QModelIndex(), mostrate_, mostrate_ + altre - 1);
    mostrate_ += altre;
    endInsertRows();
}

} // namespace tavrin
