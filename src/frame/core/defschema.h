#pragma once
#include "frame/core/motore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Engine-neutral descriptions of tables: fields, keys and indexes, the DDL that both engines
// run, and the normalisation of values that the data layer applies on every write and read.

namespace tavrin {

enum class TipoCampo {
    Carattere,  // char(n): right-trimmed text of at most n characters
    Intero,     // 32-bit signed whole number
    Doppio,     // double(d): floating point, rounded to d decimals on write
    Data,       // "yyyy-mm-dd" text, "" the empty date
    Logico,     // 0 or 1
    Memo,       // text of any length
};

struct DefCampo {
    QString nome;
    TipoCampo tipo = TipoCampo::Carattere;
    int lunghezza = 0;  // char(n)
    int decimali = 0;   // double(d)

    static DefCampo carattere(const QString &nome, int n) { return {nome, TipoCampo::Carattere, n, 0}; }
    static DefCampo intero(const QString &nome) { return {nome, TipoCampo::Intero, 0, 0}; }
    static DefCampo doppio(const QString &nome, int d) { return {nome, TipoCampo::Doppio, 0, d}; }
    static DefCampo data(const QString &nome) { return {nome, TipoCampo::Data, 0, 0}; }
    static DefCampo logico(const QString &nome) { return {nome, TipoCampo::Logico, 0, 0}; }
    static DefCampo memo(const QString &nome) { return {nome, TipoCampo::Memo, 0, 0}; }

    // The empty value as C++ sees it: "" text, 0, 0.0, a null QDate, false.
    QVariant valoreVuoto() const;
    // The empty value as it is stored: "" text and dates, 0 numbers and logicals.
    QVariant valoreVuotoMemorizzato() const;
    // The column type on the engine.
    QString tipoSql(Motore motore) const;
    // The literal of the column default (the stored empty value).
    QString predefinitoSql() const;
    // The type as the definitions write it: "char(30)", "double(2)", "integer", ...
    QString descrizioneTipo() const;
};

// An index on one table. Its tag is named like its field; the index in the database is
// `<table>_<tag>`, because index names are shared by every table of a schema.
struct DefIndice {
    QString nome;        // tag name
    QStringList campi;   // fields, each ascending on its plain value
    bool univoco = false;
};

struct DefTabella {
    QString nome;
    QList<DefCampo> campi;       // in stored order
    QString chiavePrimaria;      // the key field
    QList<DefIndice> tag;        // further tags, in creation order
    QList<DefIndice> univoci;    // unique indexes that keep an invariant of the table

    // Case-insensitive lookups; nullptr / -1 when missing.
    const DefCampo *campo(const QString &nome) const;
    int posizioneCampo(const QString &nome) const;
    QStringList nomiCampi() const;
    // Every index in creation order: the primary key (unique, named like its field), the
    // further tags, then the unique indexes of the invariants.
    QList<DefIndice> indici() const;
    // The index's name in the database.
    QString nomeIndiceSql(const DefIndice &indice) const { return nome + QLatin1Char('_') + indice.nome; }
};

// The tables that the schema library registers, grouped by schema ("czelnor" the company,
// "zelnor" the family's database, "clocale" the user's local one). Names are matched without
// regard to letter case. Registration of a table whose name is already in its schema replaces it.
class RegistroSchema {
public:
    static RegistroSchema &istanza();

    void registra(const QString &schema, const DefTabella &tabella);
    // `nome` may be qualified ("zelnor.comuni"); unqualified names are looked up in `schema`.
    const DefTabella *tabella(const QString &nome, const QString &schema = QStringLiteral("czelnor")) const;
    const DefCampo *campo(const QString &tabella, const QString &campo,
                          const QString &schema = QStringLiteral("czelnor")) const;
    // The schema's tables in registration order.
    QList<const DefTabella *> tabelle(const QString &schema) const;
    QStringList schemi() const;
    // Advanced by every registration: what was derived from the tables before is stale.
    quint64 versione() const { return versione_; }

private:
    RegistroSchema() = default;
    struct Schema {
        QString nome;
        QList<DefTabella> tabelle;
    };
    const Schema *trovaSchema(const QString &nome) const;
    QList<Schema> schemi_;
    quint64 versione_ = 0;
};

// `schema.nome`, or `nome` alone when the schema is empty.
QString nomeQualificato(const QString &schema, const QString &nome);

// DDL of one definition. `schema` is the SQLite attachment name ("main", "czelnor") or the
// PostgreSQL schema; empty leaves the names unqualified.
QString ddlTabella(const DefTabella &t, Motore motore, const QString &schema);
// One column as the table's DDL declares it: name, type, NOT NULL and the stored empty value as
// its default.
QString ddlColonna(const DefCampo &c, Motore motore);
// The column added to an existing table; the rows already there take its default.
QString ddlAggiungiColonna(const DefTabella &t, const DefCampo &c, Motore motore, const QString &schema);
QString ddlIndice(const DefTabella &t, const DefIndice &indice, Motore motore, const QString &schema);
QString ddlEliminaIndice(const QString &nomeIndiceSql, Motore motore, const QString &schema);
// The table followed by all of its indexes.
QStringList ddlCompleto(const DefTabella &t, Motore motore, const QString &schema);

// Normalisation on write: char(n) cut to n characters and right-trimmed, memo as text,
// double(d) rounded to d decimals, integers whole, dates "yyyy-mm-dd" or "", logicals 0/1;
// a null or invalid value becomes the stored empty value. A number field takes only what
// `numeroScrivibile` accepts: the writers check it first.
QVariant normalizzaScrittura(const DefCampo &campo, const QVariant &valore);
// False when a number field (double or integer) is given a value that is not a number, such as
// the text "abc": it would be stored as 0. Null, a blank text and a logical are accepted (the
// empty value, 0 or 1); any other field takes every value.
bool numeroScrivibile(const DefCampo &campo, const QVariant &valore);
// The error of a value refused by `numeroScrivibile`, naming the field.
void impostaErroreNumero(const DefCampo &campo, const QVariant &valore);
// Normalisation on read: text, int, double, QDate (null for ""), bool.
QVariant normalizzaLettura(const DefCampo &campo, const QVariant &valore);

// Text cut to at most n characters (whole code points) and right-trimmed of blanks.
QString tagliaTesto(const QString &testo, int n);

} // namespace tavrin
