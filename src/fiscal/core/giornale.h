#pragma once
#include "fiscal/core/registriiva.h"
#include "frame/core/flussorighe.h"
#include "frame/core/risultato.h"

#include <QDate>

#include <functional>
#include <memory>
#include <vector>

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

// The book read forward in runs of days, for a print that keeps only the lines of the page
// being laid out: `leggi` reads every line once for the figures (the totals, the last number)
// and keeps none; each run of the layout then reads them again, run of days by run of days,
// numbered and filtered as calcolaGiornale gives them.
class FlussoGiornale : public FlussoRighe {
public:
    // `blocco`: the lines a run of days holds at most, unless one day holds more.
    FlussoGiornale(database_link &link, const RichiestaGiornale &r, const ImpostazioniRegistro &imp,
                   int blocco = BLOCCO);
    ~FlussoGiornale() override;
    // The figures of the book; false when a query failed. `avanzamento` as in calcolaGiornale.
    bool leggi(const std::function<void(int)> &avanzamento = {});
    // The figures read by `leggi` (`righe` stays empty).
    const LibroGiornale &libro() const { return libro_; }

    bool riavvolgi(QString &errore) override;
    bool prossimo(std::unique_ptr<Risultato> &blocco, QString &errore) override;

    static constexpr int BLOCCO = 1000;

private:
    struct Blocco {
        QVariant primo, ultimo;  // the first and last day
        int righe = 0;
    };
    // The lines of the days of `b`, as the selection gives them; none (only the columns)
    // without `b`. Null when the query failed.
    std::unique_ptr<Risultato> leggiBlocco(const Blocco *b) const;

    database_link &link_;
    RichiestaGiornale r_;
    ImpostazioniRegistro imp_;
    int blocco_;
    LibroGiornale libro_;
    std::vector<Blocco> blocchi_;
    bool letto_ = false;
    // The run of the layout under way.
    size_t prossimo_ = 0;
    LibroGiornale corsa_;
    std::unique_ptr<PassoGiornale> passo_;
};

} // namespace tavrin
