#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace tavrin {

class CursoreVista;
class database_link;

// A record cursor: wraps one open instance of a local view and writes its buffered changes to
// the view's base table inside the counted transaction of the link. It reads by key (each
// subclass's `leggirecord`), appends and deletes rows, saves (asking whether to retry when the
// table is busy and, in the base and user saves, whether to overwrite another workstation's
// change), reverts, and tells whether anything changed. A save that fails leaves the buffer as
// it was; rows written inside a caller's transaction count as saved only when that transaction
// is committed.
class supercursor {
public:
    supercursor() = default;
    virtual ~supercursor();
    supercursor(const supercursor &) = delete;
    supercursor &operator=(const supercursor &) = delete;

    // Binds the object to the link and to the view cursor (which stays its creator's).
    void Init(database_link *link, CursoreVista *cursore);

    QString cursor;                           // name of the wrapped view cursor
    database_link *parentdblink = nullptr;    // the link whose transaction the saves use
    int lasterror = 0;                        // number of the last error of a save
    bool multirecord = false;                 // works on all the rows of the cursor at once

    CursoreVista *cursore() const { return cursore_; }

    // Appends a row (the subclasses insert the given values in their own fields); the new row
    // is current and stays in the buffer.
    virtual bool nuovorecord(const QVariantList &valori = {});
    // Marks the current row deleted, or every row when `multirecord` and all are asked.
    virtual bool eliminarecord(bool tutti = false);
    // Writes the buffered changes to the table; true when committed or handed to the caller's
    // open transaction.
    virtual bool salvarecord(bool forza = false, bool tutti = false);
    // Discards the buffered changes: of every row with `multirecord`, else of the current row.
    virtual void restorerecord();
    virtual bool datachanged();
    // Re-runs the view with the current values of its parameters in `globals`.
    virtual bool requery();
    // The wrapped cursor, whose current row callers then edit directly.
    CursoreVista *setenv() { return cursore_; }
    // Reverts what was not saved and unbinds the object (the destructor does the same).
    void release();
    // Rolls back the link's whole open transaction, then reverts.
    void abort();

    bool isnewandempty_base();
    bool datachanged_base();

protected:
    enum class Salvataggio { Base, Forzato, Utente };
    enum class RigheForzate { Tutte, PerMultirecord };

    // Set by the subclasses' constructors.
    Salvataggio salvataggio_ = Salvataggio::Base;
    RigheForzate righeForzate_ = RigheForzate::Tutte;
    // The fields that `nuovorecord` fills, with their defaults, in argument order.
    QList<QPair<QString, QVariant>> campiNuovo_;

    // A forced save gives the current row its key before the transaction; false stops the save.
    virtual bool preparaChiave() { return true; }
    // Stores the key values in `globals` (done by the caller), then re-queries and goes to the
    // first row.
    bool rileggi();
    // Handles an engine error outside the saves: busy asks whether to retry (true: retry);
    // anything else rolls back the link's transaction, reverts and shows the error.
    bool riprovaDopoErrore(int numero);
    // Assigns a field of the current row, remembering its previous value so that a save that
    // fails can put it back.
    void impostaChiave(const QString &campo, const QVariant &valore);
    // Gives the current row a new id of the counter in each of the fields, when the first of
    // them holds 0 (or less, with `ancheNegativo`); false when the allocator gave none.
    bool chiaveDaContatore(const QString &contatore, const QStringList &campi, bool ancheNegativo = false);

private:
    bool salva(bool forza, bool tutti);
    QList<int> righeDaScrivere(bool tutti) const;
    void ripristinaChiavi();

    CursoreVista *cursore_ = nullptr;
    struct ChiaveImpostata {
        int riga;
        QString campo;
        QVariant prima;
    };
    QList<ChiaveImpostata> chiaviImpostate_;
};

} // namespace tavrin
