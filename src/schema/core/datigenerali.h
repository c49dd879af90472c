#pragma once
#include <QString>
#include <QStringList>

namespace tavrin {

class database_link;

// A company as the list names it: its folder (SQLite, the folder of czelnor.db) or the libpq
// service of its server.
struct ArchivioDatiGenerali {
    QString cartella;
    QString servizio;
};

// The general data of a company that a new one can start from: the chart of accounts, the VAT
// codes, the currencies, the reclassified income statement, the transaction types, the payment
// terms, the asset categories, the export accounts, and the settings' accounts and options
// (not the firm's identity, its link to the family's archives, its kind of accounting, its
// current year, the numbers carried over from books kept elsewhere, nor the users' stamps).
const QStringList &tabelleDatiGenerali();

struct EsitoDatiGenerali {
    bool riuscito = false;
    int righe = 0;      // the rows written
    QString messaggio;  // why nothing was written, in Italian; "" when the link has shown it
};

// Copies the general data of `origine` into `destinazione`, a company without entries or
// totals yet: its tables of general data are replaced, a zero totals row is made for every
// account in each of its years, and its id counters are moved past the ids given, in one
// transaction on `destinazione`; nothing is written when anything fails.
EsitoDatiGenerali importaDatiGenerali(database_link &origine, database_link &destinazione);

// The same between two companies of the list, each opened on a link of its own for the copy.
EsitoDatiGenerali importaDatiGenerali(const ArchivioDatiGenerali &origine, const ArchivioDatiGenerali &destinazione);

} // namespace tavrin
