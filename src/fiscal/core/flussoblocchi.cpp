/*
 * Splits a print's lines into runs by a count per key, and reads the runs twice. leggiTutto packs
 * the sorted counts into a plan, kept as numbers in three parallel vectors, and reads each run
 * once for the figures. After that riavvolgi starts a run of the layout and prossimo gives one run
 * per call, until it returns true with a null block. Both passes compare the lines read with those
 * counted.
 */
#include "fiscal/core/flussoblocchi.h"
#include "frame/core/database_link.h"

#include <algorithm>

namespace tavrin {

bool FlussoABlocchi::leggiTutto(database_link &link, const QString &conta, const QVariantList &parametri, int chiavi,
                                const std::function<void(Risultato &)> &passa, const Dettaglio *dettaglio)
{
    // Cleared first, so that after a failure at any step riavvolgi refuses to start on half a
    // plan.
    letto_ = avviato_ = false;
    limiti_.clear();
    tipi_.clear();
    righe_.clear();
    std::unique_ptr<Risultato> q = link.eseguiquery2(conta, parametri);
    if (!q)
        return false;
    // The lines of the keys from `primo` to `ultimo` go into the last run, or begin a new one.
    // Both have `chiavi` values.
    // False for a key that is neither a date nor a whole number.
    const auto aggiungi = [this](const QVariantList &primo, const QVariantList &ultimo, int n) {
        // With `blocco_` at 100, counts of 60, 30 and 20 give runs of 90 and 20 lines. A count of
        // 250 gets a run of its own, which is already over the limit, so the next key opens
        // another.
        if (righe_.empty() || righe_.back() + n > blocco_) {
            const size_t inizio = limiti_.size();
            limiti_.resize(inizio + size_t(primo.size() + ultimo.size()));
            tipi_.resize(limiti_.size());
            for (qsizetype c = 0; c < primo.size(); ++c)
                if (!impostaChiave(inizio + size_t(c), primo.at(c)))
                    return false;
            righe_.push_back(0);
        }
        // The last run's closing keys are overwritten by each key that joins it, so the run
        // stretches while its first keys stay.
        const size_t fine = limiti_.size() - size_t(ultimo.size());
        for (qsizetype c = 0; c < ultimo.size(); ++c)
            if (!impostaChiave(fine + size_t(c), ultimo.at(c)))
                return false;
        righe_.back() += n;
        return true;
    };
    // The rows of a count query, sorted by their `k` keys.
    const auto perChiavi = [](Risultato &r, int k) {
        // A run is read back as all that lies between two keys, so keys out of order would give
        // overlapping runs.
        QList<ChiaveOrdine> ordine;
        for (int c = 0; c < k; ++c)
            ordine << ChiaveOrdine{r.nomeColonna(c)};
        r.ordina(ordine);
    };
    chiavi_ = chiavi;
    if (dettaglio && (dettaglio->sotto.size() + 1 != chiavi || dettaglio->sopra.size() + 1 != chiavi))
        return false;
    // The number of key columns in the count query, and so also the index of the column with the
    // lines.
    const int prime = dettaglio ? 1 : chiavi;
    perChiavi(*q, prime);
    for (int i = 0; i < q->righe(); ++i) {
        const int n = int(q->intero(i, prime));
        QVariantList k;
        for (int c = 0; c < prime; ++c)
            k << q->valore(i, c);
        if (!dettaglio) {
            if (!aggiungi(k, k, n))
                return false;
        } else if (n <= blocco_) {
            // The bounds get the further keys' extremes, so they have `chiavi` values like those
            // of a detailed count, and one run can join both kinds.
            if (!aggiungi(k + dettaglio->sotto, k + dettaglio->sopra, n))
                return false;
        } else {
            std::unique_ptr<Risultato> d = dettaglio->conta(k.at(0));
            if (!d)
                return false;
            perChiavi(*d, chiavi);
            for (int j = 0; j < d->righe(); ++j) {
                QVariantList kd;
                for (int c = 0; c < chiavi; ++c)
                    kd << d->valore(j, c);
                if (!aggiungi(kd, kd, int(d->intero(j, chiavi))))
                    return false;
            }
        }
    }
    q.reset();
    limiti_.shrink_to_fit();
    tipi_.shrink_to_fit();
    righe_.shrink_to_fit();
    // Here `passa` is the function received as parameter, which hides the virtual method of that
    // name; the latter is called by prossimo only. With no runs it is not called, and the reading
    // still succeeds.
    for (size_t i = 0; i < righe_.size(); ++i) {
        const Blocco b = bloccoDelPiano(i);
        std::unique_ptr<Risultato> righe = leggiBlocco(&b);
        if (!righe || righe->righe() != b.righe)
            return false;
        passa(*righe);
    }
    letto_ = true;
    return true;
}

bool FlussoABlocchi::impostaChiave(size_t i, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        tipi_[i] = TipoChiave::Data;
        limiti_[i] = v.toDate().toJulianDay();
        return true;
    case QMetaType::Int:
        tipi_[i] = TipoChiave::Int;
        limiti_[i] = v.toInt();
        return true;
    case QMetaType::LongLong:
        tipi_[i] = TipoChiave::LongLong;
        limiti_[i] = v.toLongLong();
        return true;
    default:
        return false;
    }
}

QVariant FlussoABlocchi::chiave(size_t i) const
{
    // The value goes back to the type it was read with, so the query is bound with a date or an
    // integer of the same size.
    const qint64 v = limiti_[i];
    switch (tipi_[i]) {
    case TipoChiave::Data: return QDate::fromJulianDay(v);
    case TipoChiave::Int: return int(v);
    case TipoChiave::LongLong: break;
    }
    return v;
}

FlussoABlocchi::Blocco FlussoABlocchi::bloccoDelPiano(size_t i) const
{
    Blocco b;
    // With 3 keys, run 2 starts at 12: its first keys are at 12 to 14, its last at 15 to 17.
    const size_t primo = 2 * size_t(chiavi_) * i;
    for (size_t c = 0; c < size_t(chiavi_); ++c) {
        b.primo << chiave(primo + c);
        b.ultimo << chiave(primo + size_t(chiavi_) + c);
    }
    b.righe = righe_[i];
    return b;
}

bool FlussoABlocchi::riavvolgi(QString &errore)
{
    if (!letto_) {
        errore = QStringLiteral("le righe della stampa non sono state lette");
        return false;
    }
    // The plan is kept, so the layout can be run again without a new count.
    prossimo_ = 0;
    avvia();
    avviato_ = true;
    return true;
}

bool FlussoABlocchi::prossimo(std::unique_ptr<Risultato> &blocco, QString &errore)
{
    blocco.reset();
    if (!avviato_) {
        errore = QStringLiteral("le righe della stampa non sono state riavvolte");
        return false;
    }
    const size_t quanti = righe_.size();
    // An empty plan passes here once, with `prossimo_` at 0, and ends at the second call, when it
    // is 1 and `quanti` is 0.
    if (prossimo_ > quanti || (prossimo_ == quanti && prossimo_ > 0))
        return true;
    // A print without lines still has its columns.
    Blocco corrente;
    if (quanti > 0)
        corrente = bloccoDelPiano(prossimo_);
    const Blocco *b = quanti > 0 ? &corrente : nullptr;
    ++prossimo_;
    blocco = leggiBlocco(b);
    if (!blocco) {
        errore = QStringLiteral("lettura delle righe della stampa non riuscita");
        return false;
    }
    // The figures were read with these lines: lines saved or deleted since would print a book
    // that does not add up.
    if (b && blocco->righe() != b->righe) {
        blocco.reset();
        errore = QStringLiteral("le registrazioni del periodo sono cambiate durante la stampa: ripetere la stampa");
        return false;
    }
    // `prossimo_` has already moved on, so it equals `quanti` on the last run; the single block of
    // an empty plan is the last too.
    passa(*blocco, prossimo_ >= quanti);
    return true;
}

} // namespace tavrin
