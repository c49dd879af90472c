#pragma once
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "testsupport/azienda/databaseprova.h"

#include <memory>

namespace tavrin::test {

// A new company on the test server made the company of the run: `odbzelnor` on its link and
// `odatigen` with its settings row and the year made current; both put back at destruction.
// Check `valido()` (false, with `errore()`, without a server).
class AziendaServerCorrente {
public:
    explicit AziendaServerCorrente(int qualecont = 2, int anno = 2012);
    ~AziendaServerCorrente();
    AziendaServerCorrente(const AziendaServerCorrente &) = delete;
    AziendaServerCorrente &operator=(const AziendaServerCorrente &) = delete;

    bool valido() const { return link_ && link_->aperto(); }
    QString errore() const { return pg_.errore(); }
    database_link &link() const { return *link_; }

private:
    DatabasePostgresProva pg_;
    std::unique_ptr<database_link> link_;
    datigen dati_;
    database_link *primaLink_ = nullptr;
    datigen *primiDati_ = nullptr;
};

} // namespace tavrin::test
