/*
 * Passes the cursors' transaction calls on to the company link and keeps a list of callbacks to
 * run when the outermost transaction ends, with true for a commit that succeeded and false
 * otherwise. The global `odbzelnor` is read at each call, not stored, so it must be set before the
 * link is used.
 */
#include "schema/core/linkcursori.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"

#include <vector>

namespace tavrin {

namespace {

class LinkAzienda : public LinkScrittura {
public:
    QSqlDatabase connessione() const override { return odbzelnor->connessioneSql(); }
    Motore motore() const override { return odbzelnor->motore(); }
    bool begintransaction() override { return odbzelnor->begintransaction(); }
    bool commit() override
    {
        // Read before the commit, which can change the level: at level 2 the commit is an inner
        // one and the callbacks go on waiting.
        const bool esterno = odbzelnor->txnlevel() == 1;
        const bool ok = odbzelnor->commit();
        if (esterno)
            chiudi(ok);
        return ok;
    }
    void rollback() override
    {
        odbzelnor->rollback();
        if (odbzelnor->txnlevel() == 0)
            chiudi(false);
    }
    void abort() override
    {
        odbzelnor->abort();
        chiudi(false);
    }
    int txnlevel() const override { return odbzelnor->txnlevel(); }
    void allaChiusura(std::function<void(bool)> esito) override
    {
        if (odbzelnor->txnlevel() > 0)
            alTermine_.push_back(std::move(esito));
    }
    int registraErrore(const QSqlError &errore) override
    {
        const ErroreMotore e = odbzelnor->mappaErrore(errore);
        impostaErrore(e);
        return e.numero;
    }

private:
    void chiudi(bool commit)
    {
        // The list is emptied before the calls, so a callback that starts a transaction and
        // registers another adds to a fresh list instead of the one being walked.
        std::vector<std::function<void(bool)>> chiamate;
        chiamate.swap(alTermine_);
        for (auto &c : chiamate)
            c(commit);
    }
    std::vector<std::function<void(bool)>> alTermine_;
};

} // namespace

LinkScrittura *linkCursori()
{
    static LinkAzienda link;
    return &link;
}

} // namespace tavrin
