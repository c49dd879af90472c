#pragma once
// For the workstation processes of the concurrency tests (header only: the processes link the
// program's libraries, not the test support).
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QString>

#include <memory>

namespace tavrin::test {

// Loads the message texts (so that every question gets its default answer: retry when busy),
// registers the schema and the views, opens the company named by "--sqlite FILE" or
// "--pg SERVICE" and binds the id allocator to it. Null when any step failed.
inline std::unique_ptr<database_link> apriPostazione(const QString &opzione, const QString &dove)
{
    QString errore;
    if (!caricastringhe(QStringLiteral(TAVRIN_SOURCE_SHARE "/stringhe.tsv"), errore))
        return nullptr;
    registraSchema();
    registraViste();
    auto link = std::make_unique<database_link>();
    const bool pg = opzione == QLatin1String("--pg");
    if (!link->connettidatabase(pg ? QString() : dove, false, pg, pg ? dove : QString()) || !creaOcursorid(link.get()))
        return nullptr;
    return link;
}

// A workstation process's company opened as apriPostazione opens it, the link as `odbzelnor`
// and the company data of the year (settings row and year row) as `odatigen`; all released at
// destruction. Check `link` before use.
class DatiPostazione {
public:
    DatiPostazione(const QString &opzione, const QString &dove, int anno) : link(apriPostazione(opzione, dove))
    {
        if (!link)
            return;
        odbzelnor = link.get();
        odatigen = dati_.get();
        odatigen->caricadatigen();
        odatigen->puntaesercizio(anno);
    }
    ~DatiPostazione()
    {
        odatigen = nullptr;
        odbzelnor = nullptr;
        rilasciaOcursorid();
    }
    DatiPostazione(const DatiPostazione &) = delete;
    DatiPostazione &operator=(const DatiPostazione &) = delete;

    std::unique_ptr<database_link> link;

private:
    std::unique_ptr<datigen> dati_ = std::make_unique<datigen>();
};

} // namespace tavrin::test
