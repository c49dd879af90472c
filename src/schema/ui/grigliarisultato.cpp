/*
 * Fills a read-only table from a query result through column descriptions. The columns must be set
 * before loading, because they decide which cells are made.
 */
#include "schema/ui/grigliarisultato.h"
#include "frame/core/risultato.h"
#include "frame/ui/larghezzecolonne.h"

#include <QHeaderView>

namespace tavrin {

GrigliaRisultato::GrigliaRisultato(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void GrigliaRisultato::impostaColonne(const QList<Colonna> &colonne)
{
    colonne_ = colonne;
    setColumnCount(int(colonne.size()));
    QStringList titoli;
    for (const Colonna &c : colonne)
        titoli << c.titolo;
    setHorizontalHeaderLabels(titoli);
}

void GrigliaRisultato::carica(const Risultato &r)
{
    // The old cells go first, so a shorter or empty result leaves nothing behind.
    clearContents();
    setRowCount(r.righe());
    for (int i = 0; i < r.righe(); ++i) {
        for (int j = 0; j < colonne_.size(); ++j) {
            auto *cella = new QTableWidgetItem(colonne_[j].testo(r, i));
            // The background function is optional, and calling an empty one would throw; nullopt
            // keeps the normal colour.
            if (colonne_[j].sfondo) {
                if (const auto colore = colonne_[j].sfondo(r, i))
                    cella->setBackground(QColor(colore->r, colore->g, colore->b));
            }
            setItem(i, j, cella);
        }
    }
    // An empty result leaves no current row, so corrente() answers -1.
    vai(r.righe() > 0 ? 0 : -1);
    LarghezzeColonne::applica(this);
}

QString GrigliaRisultato::testo(int riga, int colonna) const
{
    const QTableWidgetItem *cella = item(riga, colonna);
    return cella ? cella->text() : QString();
}

int GrigliaRisultato::corrente() const
{
    const int riga = currentRow();
    return riga >= 0 && riga < rowCount() ? riga : -1;
}

// Out-of-range rows, such as 5 in a grid of 5, act like -1; the selection is cleared separately
// from the current cell.
void GrigliaRisultato::vai(int riga)
{
    if (riga < 0 || riga >= rowCount()) {
        setCurrentCell(-1, -1);
        clearSelection();
        return;
    }
    setCurrentCell(riga, 0);
}

GrigliaRisultato::Colonna GrigliaRisultato::campo(const QString &titolo, const QString &nome)
{
    // The name is captured by value because the column outlives this call.
    return {titolo, [nome](const Risultato &r, int riga) { return r.valore(riga, nome).toString(); }};
}

} // namespace tavrin
