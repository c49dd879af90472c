/*
 * Gives the asset form's sources two table models that let a view show and edit rows held in a
 * CursoreVista, together with the events and helpers they share. Both models borrow the cursor
 * passed to carica, read it on demand in data and write edits straight into it from setData, so
 * saving is left to whoever owns the cursor. The plan model hides deleted rows behind a row map,
 * while the category model shows them with a check mark. Since neither hears of rows added or
 * removed directly in the cursor, carica must be called again after such a change, and the cursor
 * must outlive its use by the model.
 */
#pragma once
// What the parts of the asset form (cespiti*.cpp) share: not for use outside them.
#include "assets/ui/cespiti.h"
#include "assets/core/archiviocespiti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "ledger/ui/grigliacursore.h"

#include <QAbstractTableModel>

namespace tavrin {

// The plan rows of the open asset (those not marked deleted), editable for a manual plan.
class ModelloPiano : public QAbstractTableModel {
public:
    // One column of the grid: its heading, the cursor field behind it and how its value is read
    // and written.
    struct Colonna {
        const char *titolo;
        const char *campo;
        int decimali;  // -1 a year or a date
    };
    // The position in this table is the model's column number, used by headerData, data and
    // setData alike, so a new entry becomes a new column without other changes.
    static constexpr Colonna colonne[] = {
        {"Esercizio", "eserc", -1},          {"   %", "perc", 2},
        {"  Quota ammortamento", "quota", 2}, {"Totale ammortizzato", "fondo", 2},
        {"Residuo deducibile", "residsi", 2}, {"Residuo indeducibile", "residno", 2},
        {"Rivalutazione", "rivalutato", 2},   {"Data rival.", "rivaldata", -1},
        {"Costo rivalutato", "costoeserc", 2},
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Builds the map from view rows to cursor rows. With 4 cursor rows and row 1 deleted the map
    // is 0, 2, 3, so an edit on view row 1 reaches cursor row 2. A null cursor empties the grid.
    void carica(CursoreVista *c)
    {
        // The change of cursor and map stays inside the reset, so that views drop indexes that
        // would point to other rows.
        beginResetModel();
        c_ = c;
        righe_.clear();
        if (c_)
            for (int i = 0; i < c_->righe(); ++i)
                if (!c_->cancellata(i))
                    righe_.append(i);
        endResetModel();
    }
    // Sends no signal: the flag is read when a view next asks for flags or tries to write.
    void impostaModificabile(bool si) { modificabile_ = si; }
    // A valid parent has no children, as a flat table model must answer.
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : int(righe_.size()); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override
    {
        return p.isValid() ? 0 : int(std::size(colonne));
    }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && s >= 0 && s < columnCount())
            return QString::fromUtf8(colonne[s].titolo);
        return {};
    }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        if (!c_ || !i.isValid())
            return {};
        const Colonna &col = colonne[i.column()];
        const QVariant v = c_->valore(righe_.at(i.row()), QString::fromLatin1(col.campo));
        if (ruolo == Qt::TextAlignmentRole)
            return col.decimali < 0 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole)
            return {};
        // The value -1 covers both years and dates, so the field name tells them apart. A year of
        // 0 is shown as an empty cell.
        if (col.decimali < 0) {
            if (QLatin1String(col.campo) == QLatin1String("eserc"))
                return v.toInt() > 0 ? QString::number(v.toInt()) : QString();
            return formatoData(v.toDate());
        }
        // The display text and the text given to the editor are asked for differently, hence the
        // role passed as a flag.
        return testoValuta(v.toDouble(), 2, ruolo == Qt::DisplayRole);
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return modificabile_ ? f | Qt::ItemIsEditable : f;
    }
    // Turns the typed text into the column's type and writes it to the mapped cursor row. An
    // amount that cannot be read is refused and the old value stays; a year that is not a number
    // becomes 0, which data shows as empty.
    bool setData(const QModelIndex &i, const QVariant &v, int ruolo) override
    {
        if (!c_ || !i.isValid() || ruolo != Qt::EditRole || !modificabile_)
            return false;
        const Colonna &col = colonne[i.column()];
        const QString testo = v.toString().trimmed();
        QVariant valore;
        if (QLatin1String(col.campo) == QLatin1String("eserc")) {
            valore = testo.toInt();
        } else if (col.decimali < 0) {
            valore = leggiData(testo);
        } else {
            double d = 0;
            if (!leggiValuta(testo, d))
                return false;
            valore = d;
        }
        // When the cursor refuses the value no change is announced, so the view keeps showing what
        // is stored.
        if (!c_->imposta(righe_.at(i.row()), QString::fromLatin1(col.campo), valore))
            return false;
        emit dataChanged(i, i);
        return true;
    }

private:
    // Borrowed, not owned: the model does not delete it.
    CursoreVista *c_ = nullptr;
    QList<int> righe_;
    bool modificabile_ = false;
};

// Every row of the categories cursor, all columns editable, with the deletion mark last.
class ModelloCategorie : public QAbstractTableModel {
public:
    struct Colonna {
        const char *titolo;
        const char *campo;
        int decimali;  // -1 text, 0 a whole number
    };
    // As in the plan model, the position is the column number; the deletion mark has no entry
    // because it is not a field.
    static constexpr Colonna colonne[] = {
        {"Descrizione", "descr", -1}, {"cod.", "codcat", -1},      {"% ord", "percord", 4},
        {"%inde", "percindet", 2},    {"acquisto", "acquisto", -1}, {"fondo", "fondo", -1},
        {"costo ded", "costoded", -1}, {"costo inde", "costoinde", -1}, {"Gr.", "gruppo", 0},
    };
    // One past the last field column, so 9 with the nine entries above. It must be tested before
    // colonne is indexed, as it lies outside the array.
    static constexpr int ELIMINA = int(std::size(colonne));

    using QAbstractTableModel::QAbstractTableModel;

    // Needs no row map: deleted rows stay visible so that their mark can be taken off, and a view
    // row is the cursor row of the same number.
    void carica(CursoreVista *c)
    {
        beginResetModel();
        c_ = c;
        endResetModel();
    }
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() || !c_ ? 0 : c_->righe(); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : ELIMINA + 1; }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
            return {};
        return s == ELIMINA ? QStringLiteral("Elim.") : QString::fromUtf8(colonne[s].titolo);
    }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        if (!c_ || !i.isValid())
            return {};
        // This column answers for the check state alone; returning text as well would show it
        // beside the box.
        if (i.column() == ELIMINA)
            return ruolo == Qt::CheckStateRole ? QVariant(c_->cancellata(i.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole)
            return {};
        const Colonna &col = colonne[i.column()];
        const QVariant v = c_->valore(i.row(), QString::fromLatin1(col.campo));
        if (col.decimali < 0)
            return v.toString().trimmed();
        if (col.decimali == 0)
            return QString::number(v.toInt());
        // Italian decimals without the thousands point: a percord of 20 becomes 20,0000 with its
        // four decimals.
        return QLocale(QLocale::Italian).toString(v.toDouble(), 'f', col.decimali).remove(QLatin1Char('.'));
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        const Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() == ELIMINA ? f | Qt::ItemIsUserCheckable : f | Qt::ItemIsEditable;
    }
    // The mark column takes a check state and the others take edited text; a role that does not
    // suit the column is refused.
    bool setData(const QModelIndex &i, const QVariant &v, int ruolo) override
    {
        if (!c_ || !i.isValid())
            return false;
        if (i.column() == ELIMINA) {
            if (ruolo != Qt::CheckStateRole)
                return false;
            // The wanted state is compared with the present one, so setting the same mark twice
            // does not delete or restore the row a second time.
            const bool marca = v.toInt() == Qt::Checked;
            if (marca && !c_->cancellata(i.row()))
                c_->cancella(i.row());
            else if (!marca && c_->cancellata(i.row()))
                c_->ripristina(i.row());
            // The whole row is announced, so that the fields beside the mark are drawn again too.
            emit dataChanged(index(i.row(), 0), index(i.row(), ELIMINA));
            return true;
        }
        if (ruolo != Qt::EditRole)
            return false;
        const Colonna &col = colonne[i.column()];
        const QString testo = v.toString().trimmed();
        // Text is the default and goes in trimmed. A whole number that cannot be read becomes 0,
        // while a decimal that cannot be read refuses the edit.
        QVariant valore = testo;
        if (col.decimali == 0) {
            valore = testo.toInt();
        } else if (col.decimali > 0) {
            double d = 0;
            if (!leggiValuta(testo, d))
                return false;
            valore = d;
        }
        if (!c_->imposta(i.row(), QString::fromLatin1(col.campo), valore))
            return false;
        emit dataChanged(i, i);
        return true;
    }
    // Loads the same cursor again, which makes the views count its rows afresh after some were
    // added or removed outside the model.
    void aggiorna() { carica(c_); }

private:
    CursoreVista *c_ = nullptr;
};

namespace interno_cespiti {

// The events of the command table.
enum Evento { ElencoMostrato, SchedaAperta, SchedaNuova, PaginaGenerale };

// The options of a group side by side.
void orizzontale(optgroup_base *g, int opzioni = 2);

// Its number decides the first-year rate that nuovascheda proposes: 0, 2 and 4 give 100, any other
// gives 50.
int qualecont();

} // namespace interno_cespiti

} // namespace tavrin
