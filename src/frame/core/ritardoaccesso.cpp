/*
 * Counts consecutive wrong passwords and turns the count into a moment before which no new attempt
 * is due; an invalid QDateTime stands for no wait.
 */
#include "frame/core/ritardoaccesso.h"

#include <algorithm>

namespace tavrin {

namespace {
constexpr int TENTATIVI_LIBERI = 3;
constexpr int PRIMO_RITARDO = 5;
constexpr int RITARDO_MASSIMO = 300;
} // namespace

RitardoAccesso::RitardoAccesso(Orologio orologio)
    : orologio_(orologio ? std::move(orologio) : Orologio([] { return QDateTime::currentDateTimeUtc(); }))
{
}

int RitardoAccesso::ritardo(int errate)
{
    if (errate < TENTATIVI_LIBERI)
        return 0;
    // Limiting the shift keeps the product within int; 4 errors give 5 << 1 = 10 seconds, 9 give
    // 320, cut to 300.
    const int raddoppi = std::min(errate - TENTATIVI_LIBERI, 10);
    return std::min(PRIMO_RITARDO << raddoppi, RITARDO_MASSIMO);
}

int RitardoAccesso::secondiDiAttesa() const
{
    if (!prossimo_.isValid())
        return 0;
    const qint64 ms = orologio_().msecsTo(prossimo_);
    // Rounded up, so 1 ms left still answers 1.
    return ms <= 0 ? 0 : int((ms + 999) / 1000);
}

void RitardoAccesso::errata()
{
    ++errate_;
    const int s = ritardo(errate_);
    prossimo_ = s > 0 ? orologio_().addSecs(s) : QDateTime();
}

void RitardoAccesso::accettata()
{
    errate_ = 0;
    prossimo_ = QDateTime();
}

} // namespace tavrin
