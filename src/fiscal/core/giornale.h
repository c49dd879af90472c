#pragma once
#include "fiscal/core/flussoblocchi.h"
#include "fiscal/core/registriiva.h"
#include "frame/core/risultato.h"

#include <QDate>

#include <functional>
#include <memory>

// The journal book and the two cash registers of the current fiscal year: the journal book of
// the accrual books, the cash chronological register of income components and financial
// movements, and the receipts and payments register. The selection reads the lines of the
// variant's entries from 1 January to the period's end, the pass numbers the entries from the
// start of the year and keeps the period and progressive debit and credit, and the cursor
// shows the period's lines (or every line from a restart number). Nothing is written to the
// tables.

namespace tavrin {

class database_link;

enum class VarianteGiornale {
    Giornale,          // journal book, accrual entries
    Cronologico,       // cash chronological register
    IncassiPagamenti,  // receipts and payments register
};

struct RichiestaGiornale {
    VarianteGiornale variante = VarianteGiornale::Giornale;
    int anno = 0;
    QDate data_da, data_a;
    int ripartenza = 0;  // the register number to print from; 0 or less: the period
    int valuta = 2;      // currency of the year
};

// The first register number less one: the journal book and the chronological register start
// after `riportocro` in the year of `datanewcon`, the receipts and payments register from 0.
int numeroInizialeGiornale(const RichiestaGiornale &r, const ImpostazioniRegistro &imp);

// The selection: one row per line of the variant's entries registered (or, for the cash
// variants, settled) from 1 January to `data_a`, with the columns of colonneRegistro() (`numfat`
// the trimmed document number) and the columns `numregistro` (the register number of the
// line's entry), `prima` (the entry's first line) and `righepartita` (the lines of the entry),
// filled by the pass; ordered by registration date (settlement date for the receipts and
// payments register), stored protocol, document number, second letter, entry and line. Null
// when the query failed.
std::unique_ptr<Risultato> selezioneGiornale(database_link &link, const RichiestaGiornale &r);

struct LibroGiornale {
    Risultato righe;       // every line read, filtered to the printed ones
    double darePeriodo = 0, averePeriodo = 0;
    double dareProgressivo = 0, avereProgressivo = 0;  // every line from 1 January
    double dareRiporto = 0, avereRiporto = 0;          // the lines read but not printed
    int ultimoNumero = 0;    // the last register number given
    int lineeEsaminate = 0;
    bool ripartenza = false;       // printed from the restart number
    bool ripartenzaOltre = false;  // a restart number beyond the last register number
};

// The pass over the selection (which becomes the book's cursor). `avanzamento` is called every
// 50 lines with the count examined.
LibroGiornale calcolaGiornale(std::unique_ptr<Risultato> selezione, const RichiestaGiornale &r,
                              const ImpostazioniRegistro &imp, const std::function<void(int)> &avanzamento = {});

class PassoGiornale;

// The book read forward in runs of whole entries (of days and stored protocols, its first two
// keys), for a print that keeps only the lines of the page being laid out: `leggi` reads every
// line once for the figures (the totals, the last number) and keeps none; each run of the
// layout then reads them again, run by run, numbered and filtered as calcolaGiornale gives them.
class FlussoGiornale : public FlussoABlocchi {
public:
    static constexpr int BLOCCO = 250;
    // `blocco`: the lines a run holds at most, unless one day and protocol hold more.
    FlussoGiornale(database_link &link, const RichiestaGiornale &r, const ImpostazioniRegistro &imp,
                   int blocco = BLOCCO);
    ~FlussoGiornale() override;
    // The figures of the book; false when a query failed. `avanzamento` as in calcolaGiornale.
    bool leggi(const std::function<void(int)> &avanzamento = {});
    // The figures read by `leggi` (`righe` stays empty).
    const LibroGiornale &libro() const { return libro_; }

private:
    std::unique_ptr<Risultato> leggiBlocco(const Blocco *b) const override;
    void avvia() override;
    void passa(Risultato &blocco, bool ultimo) override;

    database_link &link_;
    RichiestaGiornale r_;
    ImpostazioniRegistro imp_;
    LibroGiornale libro_;
    // The run of the layout under way.
    LibroGiornale corsa_;
    std::unique_ptr<PassoGiornale> passo_;
};

} // namespace tavrin
