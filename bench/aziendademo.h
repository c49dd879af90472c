#pragma once
// The company of the benchmarks on the demo's books: the demo company of 2012 with a year of
// entries made by the entry save (the generator of crea_azienda_bench, five lines an entry on
// average) in a temporary folder, or, with TAVRIN_AZIENDA_BENCH naming the folder of a company
// made by crea_azienda_bench, that one (nothing is written to it). It is opened as the
// program's link with its company data of 2012, and kept for the next benchmark of the same
// size.
#include "aziendabench.h"

#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "journal/core/librodemo.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace aziendademo {

struct Azienda {
    QTemporaryDir cartella;
    tavrin::database_link link;
    tavrin::datigen dati;
    int partite = 0;
};

inline std::unique_ptr<Azienda> &aperta()
{
    static std::unique_ptr<Azienda> a;
    return a;
}

// The company closed, the program's link and company data cleared.
inline void chiudi()
{
    tavrin::odatigen = nullptr;
    tavrin::odbzelnor = nullptr;
    aperta().reset();
}

// The company of `partite` entries open; false when it could not be made or opened.
inline bool apri(int partite)
{
    using namespace tavrin;
    if (aperta() && aperta()->partite == partite)
        return true;
    chiudi();
    auto a = std::make_unique<Azienda>();
    registraSchema();
    registraViste();
    QString dove = qEnvironmentVariable("TAVRIN_AZIENDA_BENCH");
    if (dove.isEmpty()) {
        RichiestaLibroDemo richiesta;
        richiesta.partite = partite;
        richiesta.profilo = ProfiloLibroDemo::Benchmark;
        std::fprintf(stderr, "azienda di %d partite in preparazione...\n", partite);
        if (!a->cartella.isValid() || !creaAziendaDemo(a->cartella.path(), 2012) ||
            !popolaAziendaDemo(a->cartella.path(), richiesta).riuscito)
            return false;
        dove = a->cartella.path();
    }
    if (!a->link.connettidatabase(QDir(dove).filePath(FILE_AZIENDA), false, false) || !aziendabench::handle(a->link))
        return false;
    odbzelnor = &a->link;
    odatigen = &a->dati;
    a->dati.caricadatigen();
    a->dati.puntaesercizio(2012);
    a->partite = partite;
    aperta() = std::move(a);
    return true;
}

} // namespace aziendademo
