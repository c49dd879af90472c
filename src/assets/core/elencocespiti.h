#pragma once
#include <QDate>
#include <QString>

#include <memory>

namespace tavrin {

class Risultato;

// The choices of the asset list: the sort ("Ordina per:", 1 to 8) and the search ("Cerca per:",
// 1 to 9) with its comparison text.
struct CriteriElenco {
    int ordine = 3;
    int cerca = 9;
    QString testo;
};

// What loading the list found.
enum class EsitoElenco {
    Fatto,
    MancaDato,  // a search that needs a comparison text got none: nothing was queried
    Errore,     // the query failed (the link has shown why)
};

// The asset list, every field of `cespiti`: with `ricerca` the search and sort chosen, else the
// default list (the assets started by `fine`, the last day of the current year, newest start
// first, those without a start date last). Typed text is bound as a value and matched
// literally; descriptions and category codes are compared without regard to case, accented
// letters included.
std::unique_ptr<Risultato> elencocespiti(bool ricerca, const CriteriElenco &criteri, const QDate &fine,
                                         EsitoElenco &esito);

// The incomplete or wrong cards (`bene_id`, `b_descr`, by `bene_id`): cost, effective rate,
// first-year share or months not above 0, no asset account, an indirect asset without a fund
// account, a non-deductible share without its cost account or a deductible one without its
// own, no start date or one before 31 December 1900. Null when the query failed.
std::unique_ptr<Risultato> schededifettose();

// The saved asset categories, every field of `catbeni`, in no particular order. Null when there
// is no company or the query failed.
std::unique_ptr<Risultato> categoriecespiti();

} // namespace tavrin
