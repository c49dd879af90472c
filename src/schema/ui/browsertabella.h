#pragma once
#include "frame/ui/form_generica.h"
#include "schema/core/tabellagrezza.h"

class QSqlTableModel;
class QTableView;

namespace tavrin {

class database_link;

// The raw table browser: every field of every row of one table, each cell written at once when
// edited, and the menu "Manutenzione" (MANUMENU) acting on the table, through its engine
// TabellaGrezza, which is for the supervisor only.
class browsertabella : public form_generica {
    Q_OBJECT
public:
    browsertabella(database_link &link, const QString &tabella, QWidget *parent = nullptr);

    bool Init() override;

    // The bars of MANUMENU.
    bool appendBlank();
    bool removeDeletedRecords();
    bool rebuildIndexes();

    QSqlTableModel *modello() const { return modello_; }

private:
    // The grid read again after a bar that succeeded.
    bool dopo(bool riuscito);

    TabellaGrezza motore_;
    QSqlTableModel *modello_ = nullptr;
    QTableView *griglia_;
};

} // namespace tavrin
