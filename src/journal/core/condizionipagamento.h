#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <memory>

// The payment terms of table `condpag`: their fields as the terms editor gives them, the due
// dates a term gives an invoice, the list of every term and the three writes of the editor
// (change a term, append one, delete the last), each in one transaction of its own. After each
// write the caller reads the list again and rebuilds `arraytipopagnew` from it
// (costruisciArrayCondpag), also when no term is left.

namespace tavrin {

class Risultato;

// The values of a term that the editor writes.
struct CampiCondizione {
    QString descr;              // trimmed, at most 50 characters
    int giorni1 = 0;            // days to the first due date, 0 none
    int giorni2 = 0;
    int giorni3 = 0;
    QString finemese = QStringLiteral("  ");  // "SI" or two blanks
    QString conriba = QStringLiteral(" ");    // "R" or one blank
};

// The field values from the editor's boxes (descrizione, three day counts, "Fine Mese",
// "RIBA"): the description trimmed and cut to 50 characters; the day counts read from their
// leading digits (0 when there are none); "SI" only for exactly "SI"; "R" when the text begins
// with an upper-case "R".
CampiCondizione campiDaCaselle(const QString &descr, const QString &giorni1, const QString &giorni2,
                               const QString &giorni3, const QString &finemese, const QString &conriba);

// A stored term.
struct CondizionePagamento {
    int codice = 0;
    CampiCondizione campi;

    // The due dates of an invoice dated `datadocum`: one per day count above 0, in order, the
    // date plus that many days, moved to the last day of its month when `finemese` is "SI".
    QList<QDate> scadenze(const QDate &datadocum) const;
};

// The term on a row of a result with the columns of `condpag`.
CondizionePagamento condizioneDaRiga(const Risultato &r, int riga);

// Every term, ordered by code; null when the query failed.
std::unique_ptr<Risultato> leggicond();

// Gives the term of that code the values; a code that is not stored changes nothing (true).
// False when the table could not be read or the save failed (the record cursor has shown why).
bool modificacondizione(int codice, const CampiCondizione &campi);
// Appends a term with that code and the values; false when the save failed (a code that another
// workstation has just taken included).
bool aggiungicondizione(int codice, const CampiCondizione &campi);
// Deletes the term of that code (the editor passes the highest one); false on failure.
bool eliminacondizione(int codice);

} // namespace tavrin
