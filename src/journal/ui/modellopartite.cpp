/*
 * Presents a search result as a table without copying it: a cell asked for by the view is looked
 * up by row and field name and formatted on the spot. The list number picks the columns once, at
 * construction, and the cells, headings and alignment go through that column list. Setting a
 * result shows a first batch of rows; the view, or a caller that needs a distant row, then asks
 * for further batches. The result must outlive its use here, so replace it or set null before
 * destroying it.
 */
#include "journal/ui/modellopartite.h"
#include "frame/core/risultato.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <QBrush>
#include <QColor>

namespace tavrin {

ModelloPartite::ModelloPartite(int lista, QObject *parent) : QAbstractTableModel(parent), lista_(lista)
{
    using C = Colonna;
    // The order given here is the order on screen, and colonnaSoggetto() and the yellow cells in
    // data() depend on it: the party must stay last in lists 1 and 2.
    if (lista == 1)
        colonne_ = {C::DataReg, C::Importo, C::NumDoc, C::DataDoc, C::S, C::Td, C::Pg, C::Pagato, C::Sc, C::Soggetto};
    else if (lista == 2)
        colonne_ = {C::DataReg, C::Importo, C::NumDocSolo, C::DataDoc, C::Prot, C::Td,
                    C::Pg,      C::Pagato,  C::Sc,         C::S,       C::Soggetto};
    else
        colonne_ = {C::DataReg, C::Importo, C::NumDoc, C::DataDoc, C::Td, C::S, C::Numreg, C::Causale};
}

void ModelloPartite::impostaRisultato(const Risultato *risultato)
{
    beginResetModel();
    risultato_ = risultato;
    // Set inside the reset, because the view asks for the row count as soon as the reset ends. A
    // result of 450 rows starts with 200, one of 30 with 30.
    mostrate_ = risultato ? std::min(BLOCCO, risultato->righe()) : 0;
    endResetModel();
}

void ModelloPartite::impostaCausale(bool si)
{
    if (causale_ == si)
        return;
    causale_ = si;
    const int c = colonnaSoggetto();
    // The general list has its own fixed description column and gets -1 here, so the switch
    // changes nothing on screen there.
    if (c >= 0) {
        emit headerDataChanged(Qt::Horizontal, c, c);
        // With no rows shown, the last index would be row -1, so just the heading is announced.
        if (mostrate_ > 0)
            emit dataChanged(index(0, c), index(mostrate_ - 1, c));
    }
}

int ModelloPartite::colonnaSoggetto() const { return lista_ == 3 ? -1 : int(colonne_.size()) - 1; }

void ModelloPartite::caricaFino(int riga)
{
    // Whole batches are added until the row is covered or the result ends: with 600 rows and 200
    // shown, row 450 takes two rounds, to 400 and then 600. The second condition stops the loop
    // for a row past the end.
    while (riga >= mostrate_ && canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

int ModelloPartite::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : mostrate_; }

int ModelloPartite::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(colonne_.size()); }

bool ModelloPartite::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && risultato_ && mostrate_ < risultato_->righe();
}

void ModelloPartite::fetchMore(const QModelIndex &parent)
{
    // Without this test a call at the end of the result would announce an insertion whose last row
    // comes before its first.
    if (!canFetchMore(parent))
        return;
    // The last batch may be short: with 400 of 450 rows shown, fino is 450 and rows 400 to 449 are
    // announced.
    const int fino = std::min(mostrate_ + BLOCCO, risultato_->righe());
    beginInsertRows(QModelIndex(), mostrate_, fino - 1);
    mostrate_ = fino;
    endInsertRows();
}

QString ModelloPartite::testo(int riga, Colonna c) const
{
    // There is no null check here; data() makes it before calling.
    const Risultato &r = *risultato_;
    const auto txt = [&](const char *campo) { return r.valore(riga, QString::fromLatin1(campo)).toString().trimmed(); };
    const auto num = [&](const char *campo) { return r.valore(riga, QString::fromLatin1(campo)).toDouble(); };
    const auto intero = [&](const char *campo) { return r.valore(riga, QString::fromLatin1(campo)).toInt(); };
    const auto logico = [&](const char *campo) { return r.valore(riga, QString::fromLatin1(campo)).toBool(); };
    const auto data = [&](const char *campo) { return r.valore(riga, QString::fromLatin1(campo)).toDate(); };
    // A currency code other than the lira's, a missing one included, is formatted as euro.
    const int valuta = intero("valuta") == VALUTA_LIRA ? VALUTA_LIRA : VALUTA_EURO;
    switch (c) {
    case Colonna::DataReg: return AnnoDataCorto(data("datareg"));
    case Colonna::DataDoc: return AnnoDataCorto(data("datadocum"));
    case Colonna::Importo: return MostraDareAvere(num("importot"), valuta, false);
    case Colonna::Pagato: return MostraDareAvere(num("riscosso"), valuta, false);
    case Colonna::NumDoc: {
        const QString num2 = txt("num2");
        // The second part is joined with a space when present: "12" and "bis" give "12 bis".
        return num2.isEmpty() ? txt("codocum") : txt("codocum") + QLatin1Char(' ') + num2;
    }
    case Colonna::NumDocSolo: return txt("codocum");
    case Colonna::S: return RendiPagContest(intero("codspesa"), logico("tipo"), logico("pagcontest"));
    case Colonna::Td: return FaiCodTipoDoc(intero("settore"), intero("codspesa"), logico("tipo"));
    case Colonna::Pg: return FaiPagSiNo(logico("saldato"));
    case Colonna::Sc: return FaiScadSiNo(data("datascadf1"), data("datascadf2"), false, oggi_);
    case Colonna::Soggetto: return causale_ ? txt("causale") : txt("denom");
    // Protocol number 0 is shown as an empty cell.
    case Colonna::Prot: return intero("protocollo") == 0 ? QString() : QString::number(intero("protocollo"));
    case Colonna::Numreg: return QString::number(intero("numreg"));
    case Colonna::Causale: return txt("causale");
    }
    return QString();
}

QVariant ModelloPartite::data(const QModelIndex &indice, int ruolo) const
{
    // The limit is mostrate_, not the size of the result, as rows beyond it have not been
    // announced to the view yet.
    if (!risultato_ || !indice.isValid() || indice.row() >= mostrate_)
        return QVariant();
    const Colonna c = colonne_[indice.column()];
    switch (ruolo) {
    case Qt::DisplayRole: return testo(indice.row(), c);
    case Qt::TextAlignmentRole:
        if (c == Colonna::Importo || c == Colonna::Pagato || c == Colonna::Prot || c == Colonna::Numreg)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::BackgroundRole: {
        if (lista_ == 3)
            return QVariant();
        const Risultato &r = *risultato_;
        const int riga = indice.row();
        if (c == Colonna::Td && r.valore(riga, QStringLiteral("codspesa")).toInt() == CODSPESA_NOTA)
            return QBrush(QColor(255, 0, 0));
        // Unsettled invoices: light yellow in the date, amount, paid-flag and party columns.
        const int k = int(indice.column());
        // These are positions in colonne_: in list 1, 6 is Pg and 9 the party; in list 2 the party
        // is 10. A column moved in the constructor has to be moved here too.
        const QList<int> gialle = lista_ == 1 ? QList<int>{0, 1, 3, 6, 9} : QList<int>{0, 1, 6, 9, 10};
        if (gialle.contains(k) && !r.valore(riga, QStringLiteral("saldato")).toBool() &&
            !r.valore(riga, QStringLiteral("tipo")).toBool())
            return QBrush(QColor(243, 255, 148));
        return QVariant();
    }
    default: return QVariant();
    }
}

QVariant ModelloPartite::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || orientamento != Qt::Horizontal || sezione < 0 || sezione >= colonne_.size())
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    switch (colonne_[sezione]) {
    case Colonna::DataReg: return QStringLiteral("Data Reg.");
    case Colonna::Importo: return QStringLiteral("Importo");
    case Colonna::NumDoc: return QStringLiteral("Num. Doc.");
    case Colonna::NumDocSolo: return QStringLiteral("Numero Doc.");
    case Colonna::DataDoc: return QStringLiteral("Data Doc.");
    case Colonna::S: return QStringLiteral("S");
    case Colonna::Td: return QStringLiteral("Td");
    case Colonna::Pg: return QStringLiteral("Pg");
    case Colonna::Pagato: return QStringLiteral("Importo pagato");
    case Colonna::Sc: return QStringLiteral("Sc");
    case Colonna::Soggetto:
        // The heading follows the same flag as the cell text, so impostaCausale() has to announce
        // both.
        if (causale_)
            return QStringLiteral("Causale");
        return lista_ == 1 ? QStringLiteral("   Cliente / Causale") : QStringLiteral("Fornitore");
    case Colonna::Prot: return QStringLiteral("Prot.");
    case Colonna::Numreg: return QStringLiteral("Rf.1° nota");
    case Colonna::Causale: return QStringLiteral("Causale");
    }
    return QVariant();
}

} // namespace tavrin
