#pragma once
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "testsupport/databaseprova.h"

#include <memory>

namespace tavrin::test {

// A new company of the year on the test server made the open company for the engine code:
// `odbzelnor` on its link and `odatigen` with its settings row and the year, both put back at
// destruction. Without a server `valido()` is false and `errore()` says why.
class AziendaServerCorrente {
public:
    explicit AziendaServerCorrente(int qualecont = 2, int anno = 2012);
    ~AziendaServerCorrente();
    AziendaServerCorrente(const AziendaServerCorrente &) = delete;
    AziendaServerCorrente &operator=(const AziendaServerCorrente &) = delete;

    bool valido() const { return link_ && link_->aperto(); }
    QString errore() const { return pg_.errore(); }
    database_link &link() const { return *link_; }
    datigen dati;

private:
    DatabasePostgresProva pg_;
    std::unique_ptr<database_link> link_;
    database_link *primaLink_;
    datigen *primiDati_;
};

} // namespace tavrin::test
