/*
 * Tests whether an account id is one that the company's settings designate for a given role. The
 * VediSe functions go through filtra, which turns the answer into the amount or 0, so a caller can
 * sum lines without branching; the Conto functions return the answer itself. Both rest on
 * designato, which compares the texts with the blanks trimmed from each side. Nothing is read or
 * kept here: the accounts come in with the call.
 */
#include "library/core/configurati.h"
#include "frame/core/controlloconti.h"

#include <initializer_list>

namespace tavrin {

namespace {

using Conti = ContiImpostazioni;
using Campo = QString Conti::*;

// True when the id equals the account of one of the settings' fields.
bool designato(const Conti &conti, const QString &id, std::initializer_list<Campo> campi)
{
    const QString cercato = id.trimmed();
    // Without this exit a blank id would equal a blank setting and count as designated.
    if (cercato.isEmpty())
        return false;
    for (const Campo campo : campi) {
        if ((conti.*campo).trimmed() == cercato)
            return true;
    }
    return false;
}

double filtra(const Conti &conti, const QString &id, double importo, Campo campo)
{
    // With `cnap` set to 201005, an amount of 50 gives 50 for the id "201005" and 0 for "201006".
    return designato(conti, id, {campo}) ? importo : 0.0;
}

} // namespace

double VediSeCnap(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::cnap); }
double VediSeAntNimp(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::antnimp); }
double VediSeSpimp(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::spimp); }
double VediSeRimbforf(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::rimbforf); }
double VediSeRitprevi(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::ritprevi); }
double VediSeRitsubita(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::ritsubita); }
double VediSeRiteffett(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::riteffett); }
double VediSeContocli(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::contocli); }
double VediSeContoforn(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::contoforn); }
double VediSeFornvari(const Conti &c, const QString &id, double v) { return filtra(c, id, v, &Conti::fornvari); }

bool ContoIva(const Conti &conti, int gruppo, int conto, int sotto)
{
    return designato(conti, CreaIDConto(gruppo, conto, sotto), {&Conti::ivaven, &Conti::ivaacq});
}
bool ContoIvaPerID(const Conti &conti, const QString &id)
{
    // Takes the id ready made and also accepts `optconto1`, so it can be true where ContoIva is
    // false for the same account.
    return designato(conti, id, {&Conti::ivaven, &Conti::ivaacq, &Conti::optconto1});
}
bool ContoIrpef(const Conti &conti, int gruppo, int conto, int sotto)
{
    return designato(conti, CreaIDConto(gruppo, conto, sotto), {&Conti::ritsubita, &Conti::riteffett});
}
bool ContoPrevi(const Conti &conti, int gruppo, int conto, int sotto)
{
    return designato(conti, CreaIDConto(gruppo, conto, sotto), {&Conti::ritprevi});
}

} // namespace tavrin
