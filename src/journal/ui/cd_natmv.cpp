/*
 * Lists the rows of arraynaturamov and answers the code of the one clicked. A single click stores
 * the code in risposta and leaves the dialog open, while a double click stores it and confirms at
 * once.
 */
#include "journal/ui/cd_natmv.h"
#include "frame/core/arrayfissi.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

CD_NATMV::CD_NATMV(QWidget *parent) : chiededato(parent), Lista1(new QTableWidget)
{
    setObjectName(QStringLiteral("CD_NATMV"));
    setWindowTitle(QStringLiteral("Codici Natura dei movimenti contabili"));
    Lista1->setObjectName(QStringLiteral("Lista1"));
    Lista1->setColumnCount(3);
    Lista1->setRowCount(int(arraynaturamov.size()));
    Lista1->horizontalHeader()->hide();
    Lista1->verticalHeader()->hide();
    Lista1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row with fewer than three values leaves its last cells without an item instead of reading
    // past its end.
    for (int i = 0; i < arraynaturamov.size(); ++i)
        for (int c = 0; c < 3 && c < arraynaturamov[i].size(); ++c)
            Lista1->setItem(i, c, new QTableWidgetItem(arraynaturamov[i][c].toString()));
    Lista1->resizeColumnsToContents();
    Lista1->setMinimumSize(420, 200);
    auto *l = new QVBoxLayout(corpo());
    l->addWidget(Lista1);
    // The code comes from the first column whichever cell was clicked, without surrounding blanks.
    // A row outside the array gives an empty string.
    const auto codice = [this](int riga) {
        return riga >= 0 && riga < arraynaturamov.size() ? arraynaturamov[riga][0].toString().trimmed() : QString();
    };
    connect(Lista1, &QTableWidget::cellClicked, this, [this, codice](int riga, int) { risposta = codice(riga); });
    connect(Lista1, &QTableWidget::cellDoubleClicked, this, [this, codice](int riga, int) {
        risposta = codice(riga);
        accept();
    });
}

bool CD_NATMV::tastopremuto(QKeyEvent *e)
{
    // Ctrl+W closes with the answer chosen so far.
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier) {
        // Accepting rather than rejecting keeps the code from an earlier click as the answer.
        accept();
        return true;
    }
    return chiededato::tastopremuto(e);
}

} // namespace tavrin
