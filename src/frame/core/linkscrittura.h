#pragma once
#include "frame/core/motore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <functional>

namespace tavrin {

// What a record cursor needs of the database link it saves through: the connection, the
// counted transaction, and a way to learn how the transaction it wrote in ended.
class LinkScrittura {
public:
    virtual ~LinkScrittura() = default;

    virtual QSqlDatabase connessione() const = 0;
    virtual Motore motore() const = 0;

    // The counted transaction: the engine's transaction begins at depth 0 and ends at the
    // outermost commit or rollback; an inner rollback makes the outermost commit roll back.
    virtual bool begintransaction() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual void abort() = 0;
    virtual int txnlevel() const = 0;

    // Runs `esito(true)` once the open transaction is committed at its outermost level, or
    // `esito(false)` once it is rolled back (by the outermost rollback, an abort, a refused
    // commit or a disconnection). Outside a transaction it does nothing.
    virtual void allaChiusura(std::function<void(bool)> esito) = 0;

    // Records an engine error as one of our error numbers (ultimoErrore) and answers it.
    virtual int registraErrore(const QSqlError &errore) = 0;
};

} // namespace tavrin
