#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin {

// The tables of one database in a repair: rows read from the damaged file and rows written.
struct TabellaRiparata {
    QString nome;
    qint64 copiate = 0;  // rows written into the new database
    qint64 scartate = 0;  // rows read but refused by the new database (a key or a value broken)
    bool interrotta = false;  // a damaged part of the table was skipped: rows there are lost
};

struct RisultatoRiparazione {
    QList<TabellaRiparata> tabelle;
    QString fileConservato;  // the damaged file, kept beside the new one
    QString errore;  // why the repair failed; the file is then untouched
};

// Checking, repairing and describing SQLite database files with SQLite's own routines.
class Riparazione {
public:
    // The tables of the file in catalogue order (SQLite's own excluded). False with the
    // engine's message when the catalogue cannot be read.
    static bool tabelle(const QString &file, QStringList &nomi, QString &errore);

    // The findings of SQLite's integrity check of one table, or of the whole file when
    // `tabella` is empty; none when it is sound. A file that cannot be read at all gives the
    // engine's message as its finding.
    static QStringList controlla(const QString &file, const QString &tabella = QString());

    // Repairs the file: a new database is built beside it from the schema (tables that the
    // schema does not know keep the definitions the file has), every readable row of every
    // table of the file is copied into it, skipping damaged parts, and the new database is
    // checked: integrity and the rows of every table. Only then it takes the file's place in
    // one rename, the damaged file being kept beside it under the name of
    // `RisultatoRiparazione::fileConservato`. A file whose catalogue cannot be read is left as it
    // is, and so is the file when any step fails. The file must not be in use.
    static bool ripara(const QString &file, RisultatoRiparazione &risultato);

    // The definitions of the file: one per table of the file, "<table>.def", holding its DDL,
    // its indexes and its column list, and one for the whole database, named after the file
    // with ".def" ("czelnor.def"), listing its tables; the database's own comes last. The caller
    // writes them beside the data.
    struct Definizione {
        QString nome;  // the file written ("pconti.def")
        QString testo;
    };
    static bool definizioni(const QString &file, QList<Definizione> &elenco, QString &errore);
    static QString nomeDefinizione(const QString &nome);
};

} // namespace tavrin
