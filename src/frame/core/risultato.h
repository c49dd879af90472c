#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

namespace tavrin {

// The kinds of value a result column holds. Every column has one kind and no NULLs: a missing
// value reads as the kind's empty value ("" text, 0 numbers, the null QDate, false).
enum class TipoColonna {
    Testo,
    Intero,
    Numero,  // a number with decimals
    Data,    // a QDate; the empty date is the null QDate and sorts before every date
    Logico,
};

// The kind that a declared SQL type stands for: DATE/DATA → Data; LOGICAL/LOGICO/BOOL… → Logico;
// INT… → Intero; REAL, DOUBLE, FLOAT, NUMERIC, DECIMAL → Numero; anything else → Testo.
TipoColonna tipoDaDichiarato(const QString &tipoSql);

// The one mapping from a value's type to a column kind, used by the result cursor, the view
// cursor and the binding of values: whole numbers → Intero, floating numbers → Numero, bool →
// Logico, QDate → Data, texts (and a QDateTime, which no table holds) → Testo; nothing for a
// type of no kind.
std::optional<TipoColonna> tipoDaMetaNoto(int metaTypeId);
// As tipoDaMetaNoto, with Testo for a type of no kind.
TipoColonna tipoDaMeta(int metaTypeId);

// The empty value of a kind, as a QVariant of that kind.
QVariant valoreVuoto(TipoColonna tipo);

// A value brought to a kind: text "yyyy-mm-dd" becomes a date, "" the empty date, numbers
// and logicals from their usual forms; an invalid or null value becomes the empty value.
QVariant convertiValore(const QVariant &valore, TipoColonna tipo);

// The date of a "yyyy-mm-dd" text; the empty date for anything else.
QDate dataDaTesto(QStringView testo);

// A source of rows for Risultato::carica: moves from row to row and gives each value already
// in the kind of its column. The data layer has one over a QSqlQuery and faster ones where an
// engine allows.
class LettoreRighe {
public:
    virtual ~LettoreRighe() = default;
    // Moves to the next row; false after the last one (or when the engine failed).
    virtual bool prossima() = 0;
    virtual QString testo(int colonna) = 0;
    virtual qint64 intero(int colonna) = 0;
    virtual double numero(int colonna) = 0;
    virtual QDate data(int colonna) = 0;
    virtual bool logico(int colonna) = 0;
    // A column whose kind the engine took from its first value (a computed column on SQLite)
    // may hold later values of a wider kind: integers then numbers with decimals, or missing
    // values then any. For such a column, the kind the current value needs when the column's
    // kind `attuale` would lose it; nothing otherwise. Risultato widens the column first.
    virtual bool tipoDaiValori(int colonna) const
    {
        (void)colonna;
        return false;
    }
    virtual std::optional<TipoColonna> allarga(int colonna, TipoColonna attuale)
    {
        (void)colonna;
        (void)attuale;
        return std::nullopt;
    }
};

struct ColonnaRisultato {
    QString nome;
    TipoColonna tipo = TipoColonna::Testo;
};

// A sort or index key: a column and its direction.
struct ChiaveOrdine {
    QString colonna;
    bool discendente = false;
};

class Risultato;

// One row seen by a filter: reads the values of a row of the result.
class RigaRisultato {
public:
    RigaRisultato(const Risultato &r, int fisica) : r_(r), fisica_(fisica) {}
    QVariant valore(int colonna) const;
    QVariant valore(const QString &colonna) const;
    QString testo(const QString &colonna) const;
    qint64 intero(const QString &colonna) const;
    double numero(const QString &colonna) const;
    QDate data(const QString &colonna) const;
    bool logico(const QString &colonna) const;

private:
    const Risultato &r_;
    int fisica_;
};

// An in-memory result set: typed named columns in the query's order, rows, a current row,
// a row filter, a stable sort, named indexes with seek, append, replace, delete, sum and count.
// Values are held column by column in typed vectors.
//
// Rows are addressed by their position in the visible sequence: the stored rows that pass the
// filter, in the order of the controlling index (the stored order when none). A query result is
// read-only: the writing operations answer false until a writable copy is made
// (`copiaModificabile`), whose changes stay in memory.
class Risultato {
public:
    using Filtro = std::function<bool(const RigaRisultato &)>;

    Risultato() = default;
    explicit Risultato(const QString &nome) : nome_(nome) {}
    Risultato(const QString &nome, const QList<ColonnaRisultato> &colonne);

    const QString &nome() const { return nome_; }
    void impostaNome(const QString &nome) { nome_ = nome; }
    bool modificabile() const { return modificabile_; }
    void impostaModificabile(bool si) { modificabile_ = si; }
    // A writable copy with the same name, rows, filter and indexes.
    Risultato copiaModificabile() const;

    // Columns.
    int numeroColonne() const { return int(colonne_.size()); }
    QString nomeColonna(int colonna) const { return colonne_[size_t(colonna)].nome; }
    TipoColonna tipoColonna(int colonna) const { return colonne_[size_t(colonna)].tipo; }
    QList<ColonnaRisultato> colonne() const;
    // The position of a column by name, regardless of letter case; -1 when absent.
    int indiceColonna(const QString &nome) const;
    // Adds a column (empty values in existing rows); answers its position. Allowed while the
    // result is being built or is writable.
    int aggiungiColonna(const QString &nome, TipoColonna tipo);

    // Reads every remaining row of an executed query into the result, converting each value to
    // its column's kind. The columns must already be defined in the query's order.
    void caricaDaQuery(QSqlQuery &query);
    // Appends every row that the reader gives, then makes the first row current.
    void carica(LettoreRighe &lettore, qsizetype righePreviste = -1);
    // Converts a column to another kind in place (values converted by convertiValore).
    void convertiColonna(int colonna, TipoColonna tipo);

    // Rows of the visible sequence.
    int righe() const;
    // Rows stored, whatever the filter.
    int righeMemorizzate() const { return righeFisiche_; }
    // A value of a row of the visible sequence; invalid out of range. The typed readers below
    // need a valid row and column.
    QVariant valore(int riga, int colonna) const;
    QVariant valore(int riga, const QString &colonna) const;
    QString testo(int riga, int colonna) const;
    qint64 intero(int riga, int colonna) const;
    double numero(int riga, int colonna) const;
    QDate data(int riga, int colonna) const;
    bool logico(int riga, int colonna) const;

    // The current row: a position in the visible sequence; righe() when past the end (eof).
    int rigaCorrente() const;
    bool eof() const { return rigaCorrente() >= righe(); }
    bool vai(int riga);  // false (and eof) when out of range
    bool primo() { return vai(0); }
    bool successivo();  // false when it moves past the last row
    QVariant valore(const QString &colonna) const;  // on the current row; invalid at eof
    QVariant valore(int colonna) const;

    // Writing; each answers false on a read-only result or without a current row.
    bool aggiungi();                                    // an empty row, made current
    bool aggiungi(const QVariantList &valori);          // values in column order, made current
    bool sostituisci(const QString &colonna, const QVariant &valore);  // on the current row
    bool sostituisci(int riga, int colonna, const QVariant &valore);
    bool cancella();                                    // the current row; the next becomes current
    bool cancella(int riga);
    void svuota();                                      // removes every row (writable or not)

    // Filter: only rows for which it answers true are visible. An empty filter shows all.
    void filtra(Filtro filtro);
    bool haFiltro() const { return bool(filtro_); }

    // Stable sort of the stored rows on the keys (ties keep their stored order).
    bool ordina(const QList<ChiaveOrdine> &chiavi);
    // Defines an index and makes it the controlling order of the visible sequence.
    void indicizza(const QString &tag, const QList<ChiaveOrdine> &chiavi);
    // Makes an index the controlling order; "" for the stored order. False for an unknown tag.
    bool usaIndice(const QString &tag);
    QString indiceCorrente() const { return tagCorrente_; }
    // Seeks the first visible row whose leading keys of the controlling index equal the values;
    // true and current when found, otherwise false and eof. Needs a controlling index.
    bool cerca(const QVariantList &chiave);

    // Sum of a numeric column over the visible rows (those passing the condition when given).
    double somma(const QString &colonna, const Filtro &condizione = {}) const;
    // Calls `azione` on each visible row, in order (those passing the condition when given).
    void visita(const std::function<void(const RigaRisultato &)> &azione, const Filtro &condizione = {}) const;
    int conta(const Filtro &condizione = {}) const;

private:
    friend class RigaRisultato;
    struct Colonna {
        QString nome;
        TipoColonna tipo = TipoColonna::Testo;
        std::vector<QString> t;
        std::vector<qint64> i;
        std::vector<double> n;
        std::vector<QDate> d;
        std::vector<char> l;
    };
    struct Chiave {
        int colonna;
        bool discendente;
    };

    QVariant valoreFisico(int fisica, int colonna) const;
    void impostaFisico(int fisica, int colonna, const QVariant &valore);
    void aggiungiVuotaFisica();
    void cancellaFisica(int fisica);
    int fisica(int riga) const;
    void invalida();
    void ricalcola() const;
    bool risolviChiavi(const QList<ChiaveOrdine> &chiavi, std::vector<Chiave> &out) const;
    int confronta(int a, int b, const std::vector<Chiave> &chiavi) const;
    int confrontaValore(int fisica, const Chiave &k, const QVariant &valore) const;
    void riserva(size_t n);

    QString nome_;
    bool modificabile_ = false;
    std::vector<Colonna> colonne_;
    // Column positions by the spelling callers ask them with (columns are only appended and never
    // renamed, so a position found stays right).
    mutable QHash<QString, int> posizioni_;
    int righeFisiche_ = 0;
    Filtro filtro_;
    QHash<QString, std::vector<Chiave>> indici_;
    QString tagCorrente_;
    // The current row, as a position in the visible sequence and as a stored row (-1 at eof):
    // the stored row keeps the pointer on its row when the sequence is recomputed.
    mutable int corrente_ = 0;
    int correnteFisica_ = -1;

    // The visible sequence (physical row numbers), recomputed when the rows, the filter or the
    // order change. Empty and not stale with no filter and no index means the identity.
    mutable std::vector<int> sequenza_;
    mutable bool sporca_ = false;
    mutable bool identita_ = true;
};

} // namespace tavrin
