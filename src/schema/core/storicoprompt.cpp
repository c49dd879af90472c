/*
 * Keeps prompt lines in a fixed ring with positions counted from 1, nsave_ for writing and ntemp_
 * for browsing.
 */
#include "schema/core/storicoprompt.h"

namespace tavrin {

void StoricoPrompt::svuota()
{
    for (QString &v : csave_)
        v.clear();
    nsave_ = 1;
    ntemp_ = 1;
}

QString StoricoPrompt::inizioRiga()
{
    ntemp_ = nsave_;
    csave_.at(std::size_t(nsave_ - 1)) = QString(LUNGHEZZA, QLatin1Char(' '));
    return csave_.at(std::size_t(nsave_ - 1));
}

QString StoricoPrompt::muovi(int verso)
{
    const int partenza = ntemp_;
    do {
        ntemp_ += verso;
        if (ntemp_ < 1)
            ntemp_ = VOCI;
        else if (ntemp_ > VOCI)
            ntemp_ = 1;
    } while (csave_.at(std::size_t(ntemp_ - 1)).isEmpty() && ntemp_ != partenza);
    return csave_.at(std::size_t(ntemp_ - 1)).leftJustified(LUNGHEZZA, QLatin1Char(' '));
}

void StoricoPrompt::registra(const QString &linea)
{
    // A blank line becomes an empty entry, which browsing skips, though nsave_ still advances.
    csave_.at(std::size_t(nsave_ - 1)) = linea.trimmed().left(LUNGHEZZA);
    // From 29, 29 % 30 + 1 gives 30; from 30 it gives 1.
    nsave_ = nsave_ % VOCI + 1;
}

} // namespace tavrin
