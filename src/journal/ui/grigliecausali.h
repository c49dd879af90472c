#pragma once
// What the transaction types' editor and picker share: their grids and check-box cells.
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

namespace tavrin {

// The columns of a types grid: "Num.", description, "Pg", "Op", "Anag", "F.la".
inline QStringList titoliTipiCausale()
{
    return {QStringLiteral("Num."), QStringLiteral("Descrizione della Causale contabile"), QStringLiteral("Pg"),
            QStringLiteral("Op"), QStringLiteral("Anag"), QStringLiteral("F.la")};
}

// The columns of a read-only lines grid: "Sottoconto", "Descrizione", "C.IVA", "D/A", "Formula",
// "C.Nat", "*".
inline QStringList titoliRigheCausale()
{
    return {QStringLiteral("Sottoconto"), QStringLiteral("Descrizione"), QStringLiteral("C.IVA"), QStringLiteral("D/A"),
            QStringLiteral("Formula"),    QStringLiteral("C.Nat"),       QStringLiteral("*")};
}

// "101001" shown as "1.01.001".
inline QString contoPuntato(const QString &id)
{
    return id.size() == 6 ? id.left(1) + QLatin1Char('.') + id.mid(1, 2) + QLatin1Char('.') + id.mid(3) : id;
}

// A grid of one selectable cell or row at a time, with its name and column titles.
inline QTableWidget *grigliaCausali(QWidget *padre, const char *nome, const QStringList &titoli, bool solaLettura)
{
    auto *g = new QTableWidget(padre);
    g->setObjectName(QString::fromLatin1(nome));
    g->setColumnCount(int(titoli.size()));
    g->setHorizontalHeaderLabels(titoli);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(22);
    if (solaLettura) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->hide();
        // The arrow keys move along a list that is only read; Tab leaves it.
        g->setTabKeyNavigation(false);
    }
    return g;
}

// A check-box cell; the user ticks it only when `modificabile`.
inline QTableWidgetItem *spuntaCausali(bool acceso, bool modificabile)
{
    auto *it = new QTableWidgetItem;
    it->setFlags(modificabile ? (it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable
                              : it->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable));
    it->setCheckState(acceso ? Qt::Checked : Qt::Unchecked);
    return it;
}

} // namespace tavrin
