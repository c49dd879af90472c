/*
 * Shows one database table in a grid and runs three maintenance commands on it from a menu. The
 * constructor builds the menu and an empty grid, and the grid gets its model only once Init
 * succeeds. Each menu action calls a public method, which hands the work to the engine motore_ and
 * passes the outcome through dopo, so the grid is read again only after a success.
 */
#include "schema/ui/browsertabella.h"
#include "frame/core/database_link.h"

#include <QMenuBar>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrin {

browsertabella::browsertabella(database_link &link, const QString &tabella, QWidget *parent)
    : form_generica(true, parent), motore_(link, tabella), griglia_(new QTableView(this))
{
    setObjectName(QStringLiteral("browsertabella"));
    setWindowTitle(tabella);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto *barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("MANUMENU"));
    QMenu *pad = barra->addMenu(QStringLiteral("&Manutenzione"));
    pad->setObjectName(QStringLiteral("Manutenzione"));
    pad->addAction(QStringLiteral("Append Blank"), this, [this]() { appendBlank(); });
    pad->addAction(QStringLiteral("Remove Deleted Records"), this, [this]() { removeDeletedRecords(); });
    pad->addAction(QStringLiteral("Rebuild Indexes"), this, [this]() { rebuildIndexes(); });
    griglia_->setObjectName(QStringLiteral("griglia"));
    auto *l = new QVBoxLayout(this);
    l->setMenuBar(barra);
    l->addWidget(griglia_);
    resize(800, 500);
}

bool browsertabella::Init()
{
    if (!form_generica::Init())
        return false;
    modello_ = motore_.creaModello(this);
    if (!modello_)
        return false;
    griglia_->setModel(modello_);
    return true;
}

bool browsertabella::dopo(bool riuscito)
{
    // modello_ is null until Init has made it, so the reread is skipped before then. The value
    // returned is the command's own result, not that of select().
    if (riuscito && modello_)
        modello_->select();
    return riuscito;
}

bool browsertabella::appendBlank() { return dopo(motore_.appendBlank()); }

bool browsertabella::removeDeletedRecords() { return dopo(motore_.removeDeletedRecords()); }

bool browsertabella::rebuildIndexes() { return dopo(motore_.rebuildIndexes()); }

} // namespace tavrin
