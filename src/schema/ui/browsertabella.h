#pragma once
#include "frame/ui/form_generica.h"

class QSqlTableModel;
class QTableView;

namespace tavrin {

class database_link;

// The raw table browser: every field of every row of one table, each cell written at once when
// edited, and the menu "Manutenzione" (MANUMENU) acting on the table. For the supervisor only.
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
    bool eseguiComando(const QString &procedura, const QString &istruzione);

    database_link &link_;
    QString tabella_;
    QSqlTableModel *modello_ = nullptr;
    QTableView *griglia_;
};

} // namespace tavrin
