#include "fiscal/core/flussoblocchi.h"
#include "frame/core/database_link.h"

namespace tavrin {

bool FlussoABlocchi::leggiTutto(database_link &link, const QString &conta, const QVariantList &parametri, int chiavi,
                                const std::function<void(Risultato &)> &passa)
{
    letto_ = avviato_ = false;
    blocchi_.clear();
    std::unique_ptr<Risultato> q = link.eseguiquery2(conta, parametri);
    if (!q)
        return false;
    QList<ChiaveOrdine> ordine;
    for (int k = 0; k < chiavi; ++k)
        ordine << ChiaveOrdine{q->nomeColonna(k)};
    q->ordina(ordine);
    for (int i = 0; i < q->righe(); ++i) {
        const int n = int(q->intero(i, chiavi));
        QVariantList k;
        for (int c = 0; c < chiavi; ++c)
            k << q->valore(i, c);
        if (blocchi_.empty() || blocchi_.back().righe + n > blocco_)
            blocchi_.push_back({k, k, 0});
        blocchi_.back().ultimo = k;
        blocchi_.back().righe += n;
    }
    q.reset();
    for (const Blocco &b : blocchi_) {
        std::unique_ptr<Risultato> righe = leggiBlocco(&b);
        if (!righe || righe->righe() != b.righe)
            return false;
        passa(*righe);
    }
    letto_ = true;
    return true;
}

bool FlussoABlocchi::riavvolgi(QString &errore)
{
    if (!letto_) {
        errore = QStringLiteral("le righe della stampa non sono state lette");
        return false;
    }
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
    if (prossimo_ > blocchi_.size() || (prossimo_ == blocchi_.size() && prossimo_ > 0))
        return true;
    // A print without lines still has its columns.
    const Blocco *b = blocchi_.empty() ? nullptr : &blocchi_.at(prossimo_);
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
    passa(*blocco, prossimo_ >= blocchi_.size());
    return true;
}

} // namespace tavrin
