#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavrin {

// A local view: a stored selection of the rows of one base table, by parameters read from
// `globals`, whose buffered changes are written back to that table row by row.
struct DefVista {
    QString nome;            // "W_PMOVI"
    QString tabella;         // base table, the one that receives the writes
    QString condizione;      // on the base table's columns, "?" for each parameter; "" for all rows
    QStringList parametri;   // `globals` properties bound to the "?" in order
    QStringList chiavi;      // key fields; empty means every field of the table
    QString ordine;          // ORDER BY text on the base table's columns, "" for none
    // A view joined with the chart of accounts adds the account description `descr` as its last
    // column and keeps only the rows whose account field matches a chart row exactly.
    QString campoContoDescr;
    // Fields whose values read must still stand in the table for a write to go through (besides
    // the keys): `nextid` of the counters, so that two workstations never share an id.
    QStringList confronto;
    // Columns that are never written back (the joined description is never written either).
    QStringList nonAggiornabili;

    bool tuttiChiave() const { return chiavi.isEmpty(); }
};

// The registry of the view definitions, filled by the schema library at start.
void registraVista(const DefVista &vista);
// The definition of a view by name (compared without regard to case); nullptr when none.
const DefVista *trovaVista(const QString &nome);
QList<DefVista> elencoViste();

// The current value of a `globals` property named by a view parameter; an invalid QVariant for
// an unknown name.
QVariant valoreGlobals(const QString &proprieta);

} // namespace tavrin
