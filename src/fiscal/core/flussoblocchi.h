#pragma once
#include "frame/core/flussorighe.h"

#include <QVariantList>

#include <functional>
#include <vector>

namespace tavrin {

class database_link;

// A print's lines read forward in runs of whole entries, planned from a count of the lines per
// value of the print's first keys: a first pass over every run gives the print's figures, then
// each run of the layout reads the runs again, one at a time.
class FlussoABlocchi : public FlussoRighe {
public:
    bool riavvolgi(QString &errore) override;
    bool prossimo(std::unique_ptr<Risultato> &blocco, QString &errore) override;

protected:
    // A run: the keys of its first and last lines (as many as the plan's keys each) and the
    // count of its lines.
    struct Blocco {
        QVariantList primo, ultimo;
        int righe = 0;
    };
    // `blocco`: the lines a run holds at most, unless one value of the keys holds more.
    explicit FlussoABlocchi(int blocco) : blocco_(blocco) {}

    // How the lines of one value of the first key that are more than a run holds are counted
    // by the further keys: `conta` gives the count query's rows (the keys, then the lines) of
    // that value, null when it failed; `sotto` and `sopra`, the further keys' values below and
    // above every one of theirs, which bound a run of whole values of the first key.
    struct Dettaglio {
        std::function<std::unique_ptr<Risultato>(const QVariant &valore)> conta;
        QVariantList sotto, sopra;
    };
    // The runs from the count query, whose columns are the keys, in the print's order, then the
    // lines; then the first pass, each run handed to `passa`. With `dettaglio`, the count query
    // counts by the first key only, and a value of it that holds more lines than a run is
    // counted again by the further keys: the count of a long print holds a row per day, not
    // per entry. The keys are dates or whole numbers. False when a query failed, a key is of
    // another kind or a run's lines are not those counted.
    bool leggiTutto(database_link &link, const QString &conta, const QVariantList &parametri, int chiavi,
                    const std::function<void(Risultato &)> &passa, const Dettaglio *dettaglio = nullptr);
    // The lines of a run in the print's order; none (only the columns) without `b`. Null when
    // the query failed.
    virtual std::unique_ptr<Risultato> leggiBlocco(const Blocco *b) const = 0;
    // A run of the layout begins.
    virtual void avvia() = 0;
    // A run's lines, read in the layout's run, made the rows to print; `ultimo`: the last run.
    virtual void passa(Risultato &blocco, bool ultimo) = 0;

private:
    Blocco bloccoDelPiano(size_t i) const;

    // How the plan keeps a key's value: a date as its day number, a whole number as itself.
    enum class TipoChiave : unsigned char { Data, Int, LongLong };
    // False for a value of another kind.
    bool impostaChiave(size_t i, const QVariant &v);
    QVariant chiave(size_t i) const;

    int blocco_;
    // The plan, a run after the other: each run's first then last keys, `chiavi_` values each,
    // as numbers, and the runs' lines, so that a long print's plan takes little room.
    int chiavi_ = 0;
    std::vector<qint64> limiti_;
    std::vector<TipoChiave> tipi_;
    std::vector<int> righe_;
    bool letto_ = false, avviato_ = false;
    size_t prossimo_ = 0;
};

} // namespace tavrin
