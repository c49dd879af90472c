#include "frame/report/sorgenterighe.h"

namespace tavrin {

SorgenteRighe::SorgenteRighe(FlussoRighe &flusso) : flusso_(&flusso)
{
    static const Risultato nessuna;
    c_ = &nessuna;
    if (!leggi())
        return;
    // The columns, kept apart from the rows of the first block, which go when released.
    const Blocco &b = blocchi_.front();
    primo_ = std::make_unique<Risultato>(b.righe->nome(), b.righe->colonne());
    c_ = primo_.get();
}

// One more block at the end of the window; false after the last.
bool SorgenteRighe::leggi() const
{
    if (finito_)
        return false;
    std::unique_ptr<Risultato> blocco;
    QString errore;
    if (!flusso_->prossimo(blocco, errore))
        throw ErroreLettura{errore};
    if (!blocco) {
        finito_ = true;
        return false;
    }
    const int n = blocco->righe();
    blocchi_.push_back({fine_, std::move(blocco)});
    fine_ += n;
    return true;
}

bool SorgenteRighe::esiste(int riga) const
{
    if (!flusso_)
        return riga >= 0 && riga < c_->righe();
    while (riga >= fine_)
        if (!leggi())
            return false;
    return riga >= 0;
}

const SorgenteRighe::Blocco &SorgenteRighe::bloccoDi(int riga) const
{
    esiste(riga);
    // Most reads are of the last block, or the one before it.
    for (auto i = blocchi_.crbegin(); i != blocchi_.crend(); ++i)
        if (riga >= i->inizio)
            return *i;
    throw ErroreLettura{QStringLiteral("riga %1 non più disponibile").arg(riga)};
}

void SorgenteRighe::rilascia(int riga) const
{
    if (!flusso_)
        return;
    // The last block stays, whatever is asked, so that the window keeps the stream's place.
    while (blocchi_.size() > 1 && blocchi_.front().inizio + blocchi_.front().righe->righe() <= riga)
        blocchi_.pop_front();
}

} // namespace tavrin
