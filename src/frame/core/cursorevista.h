#pragma once
#include "frame/core/defschema.h"
#include "frame/core/defvista.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSqlError;
class QSqlQuery;
class QSqlRecord;

namespace tavrin {

class database_link;

// Records an engine error of a statement run on the link's connection as one of our numbers
// (ultimoErrore, the link's lasterror), naming the operation and the table, and answers the
// number. When the engine ended the link's open transaction meanwhile, the transaction fails
// (database_link::fallita).
int registraErroreSql(database_link &link, const QSqlError &errore, const QString &operazione = QString(),
                      const QString &tabella = QString());

// A date as the view cursors write it: "yyyy-mm-dd", or "" for the empty date.
QString testoData(const QDate &d);

// The state of a buffered row.
enum class StatoRiga {
    Invariata,        // read from the table and not changed
    Modificata,       // read from the table, some field changed
    NuovaVuota,       // appended, no field edited
    NuovaModificata,  // appended, some field edited
    Cancellata,       // marked deleted (a read row or an appended one)
};

// One open instance of a local view: the rows its query selected with the current `globals`
// values, each kept with its original and current values, and the changes buffered until a
// record cursor writes them back to the view's base table. Several instances of one view can
// be open at once, each with its own rows and its own buffer.
//
// Rows are addressed by position; a row marked deleted keeps its position until the deletion
// is written and committed, or reverted.
class CursoreVista {
public:
    // An instance of the view opened with no rows yet (it holds rows after its first requery).
    CursoreVista(const DefVista &vista, const QString &nome);
    ~CursoreVista();
    CursoreVista(const CursoreVista &) = delete;
    CursoreVista &operator=(const CursoreVista &) = delete;

    // An instance of a registered view; nullptr when no view has that name.
    static std::unique_ptr<CursoreVista> apri(const QString &nomeVista, const QString &nome = QString());

    const DefVista &vista() const { return vista_; }
    const QString &nome() const { return nome_; }
    bool aperto() const { return aperto_; }
    // Discards the rows and the buffer; the instance is closed.
    void chiudi();

    // The SELECT of the view, schema-qualified, with one "?" per parameter.
    QString testoQuery() const;
    // The same SELECT without rows and without parameters: what the view's columns are.
    QString testoStruttura() const { return testoSelect(true); }
    // The values of the parameters, read from `globals` now.
    QVariantList valoriParametri() const;

    // Re-runs the view on the connection with the current `globals` values; the buffer is
    // discarded. False with the error recorded (ultimoErrore) when the engine refused it.
    bool requery(database_link &link);
    // Learns the columns without fetching rows (a view opened with no data).
    bool leggiStruttura(database_link &link);

    // Columns: the base table's fields in stored order, then the joined description if any.
    int numeroColonne() const { return int(colonne_.size()); }
    QString nomeColonna(int colonna) const { return colonne_[size_t(colonna)].nome; }
    int indiceColonna(const QString &nome) const;
    bool colonnaScrivibile(int colonna) const { return colonne_[size_t(colonna)].tabella; }

    // Rows and the current row.
    int righe() const;
    int rigaCorrente() const { return corrente_; }
    bool eof() const { return corrente_ >= righe(); }
    bool vai(int riga);
    bool primo() { return vai(0); }
    bool successivo() { return vai(corrente_ + 1); }

    QVariant valore(int riga, int colonna) const;
    QVariant valore(int riga, const QString &colonna) const;
    QVariant valore(const QString &colonna) const { return valore(corrente_, colonna); }
    QVariant originale(int riga, const QString &colonna) const;
    // Sets a field; false for an unknown column or row. The value is brought to the column's
    // type, so setting a field to the value it holds changes nothing.
    bool imposta(int riga, const QString &colonna, const QVariant &valore);
    bool imposta(const QString &colonna, const QVariant &valore) { return imposta(corrente_, colonna, valore); }

    // Appends a row with empty values and makes it current; answers its position.
    int aggiungi();
    // Marks a row deleted; false out of range.
    bool cancella(int riga);
    // Reverts a row: a read row gets its original values and loses its deletion mark, an
    // appended row leaves the buffer. The current row stays on its row when there is one.
    void ripristina(int riga);
    void ripristinaTutto();

    StatoRiga stato(int riga) const;
    bool cancellata(int riga) const { return stato(riga) == StatoRiga::Cancellata; }
    bool nuovaEVuota(int riga) const;
    // The row has changed: its deletion mark, or a field, or a new row edited.
    bool cambiata(int riga) const;
    bool campoCambiato(int riga, const QString &colonna) const;
    bool qualcosaCambiato() const;

    // Writes the buffered changes of the given rows to the base table, one statement per
    // changed row, inside the link's open transaction (the caller began it). A read row is
    // found by the old values of the key fields, plus the view's conflict fields unless
    // `forza`; no row found is an update conflict (1585). The writes run under a savepoint:
    // on failure nothing of them stays in the transaction and the buffer is unchanged; the
    // error is recorded and its number answered in `errore`. On success the rows count as
    // saved only when the transaction is committed at its outermost level; a rollback leaves
    // them as edited.
    bool scrivi(database_link &link, const QList<int> &righe, bool forza, int &errore);
    // The same for every row.
    bool scriviTutto(database_link &link, bool forza, int &errore);

private:
    struct Colonna {
        QString nome;
        QMetaType tipo;
        bool haDefinizione = false;  // the field's definition is known: values are normalised by it
        DefCampo campo;
        bool tabella = true;   // a field of the base table
        bool chiave = false;   // compared to find the row
        bool confronto = false;  // also compared unless forced
        bool aggiornabile = true;
    };
    struct Riga {
        quint64 uid = 0;
        QVariantList originale;
        QVariantList corrente;
        std::vector<char> editato;  // fields of a new row that were set
        bool nuova = false;
        bool cancellata = false;
        // Written in the open transaction and waiting for its end: the values now in the table.
        bool inAttesa = false;
        bool attesaCancellata = false;
        QVariantList scritto;
    };
    struct Dati {
        std::vector<Riga> righe;
    };

    QString testoSelect(bool soloStruttura) const;
    QVariant vuoto(int colonna) const;
    QVariant adatta(int colonna, const QVariant &valore) const;
    QVariant daScrivere(int colonna, const QVariant &valore) const;
    bool impostaColonne(const QSqlRecord &record);
    bool leggi(database_link &link);
    // What one save writes with: the link, its connection looked up once, whether the rows are
    // forced, and the INSERT of new rows once prepared.
    struct Scrittura {
        database_link &link;
        QSqlDatabase db;
        bool forza;
        QSqlQuery *insert;
    };
    // The statement of the text kept prepared for the connection; nullptr with the error
    // recorded when the engine refused it.
    QSqlQuery *preparata(database_link &link, const QSqlDatabase &db, const QString &sql, int &errore);
    // Runs the bound statement; `finisci` lets it go at once (an INSERT run for many rows is let
    // go by the save when all are written).
    bool esegui(database_link &link, QSqlQuery &q, int &righeToccate, int &errore, bool finisci = true);
    bool scriviRiga(Scrittura &w, Riga &riga, bool &scritta, int &errore);
    // Writes a row that the table does not hold yet.
    bool inserisci(Scrittura &w, const Riga &riga, int &errore);
    const QString &testoInsert();
    void chiusura(bool commit, const std::vector<quint64> &uid);
    // Takes the marked rows out of the buffer; the current row stays on its row.
    void togli(const std::vector<char> &togliere);

    DefVista vista_;
    QString nome_;
    bool aperto_ = true;
    std::vector<Colonna> colonne_;
    QHash<QString, int> perNome_;
    QString testoInsert_;  // the INSERT of a new row, built once
    QVariantList vuoti_;   // the empty values a new row starts from, built once
    std::shared_ptr<Dati> dati_;
    int corrente_ = 0;
    // Prepared statements by text, for one connection.
    QString connessionePreparate_;
    QHash<QString, std::shared_ptr<QSqlQuery>> preparate_;
};

} // namespace tavrin
