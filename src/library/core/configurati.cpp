#include "library/core/configurati.h"
#include "frame/core/controlloconti.h"
#include "frame/core/datigen.h"

#include <initializer_list>

namespace tavrin {

namespace {

// True when the id equals the account of one of the settings' fields.
bool designato(const QString &id, std::initializer_list<const char *> campi)
{
    if (!odatigen)
        return false;
    const QString cercato = id.trimmed();
    if (cercato.isEmpty())
        return false;
    for (const char *campo : campi) {
        if (odatigen->impostazione(QString::fromLatin1(campo)).toString().trimmed() == cercato)
            return true;
    }
    return false;
}

double filtra(const QString &id, double importo, const char *campo)
{
    return designato(id, {campo}) ? importo : 0.0;
}

} // namespace

double VediSeCnap(const QString &id, double importo) { return filtra(id, importo, "cnap"); }
double VediSeAntNimp(const QString &id, double importo) { return filtra(id, importo, "antnimp"); }
double VediSeSpimp(const QString &id, double importo) { return filtra(id, importo, "spimp"); }
double VediSeRimbforf(const QString &id, double importo) { return filtra(id, importo, "rimbforf"); }
double VediSeRitprevi(const QString &id, double importo) { return filtra(id, importo, "ritprevi"); }
double VediSeRitsubita(const QString &id, double importo) { return filtra(id, importo, "ritsubita"); }
double VediSeRiteffett(const QString &id, double importo) { return filtra(id, importo, "riteffett"); }
double VediSeContocli(const QString &id, double importo) { return filtra(id, importo, "contocli"); }
double VediSeContoforn(const QString &id, double importo) { return filtra(id, importo, "contoforn"); }
double VediSeFornvari(const QString &id, double importo) { return filtra(id, importo, "fornvari"); }

bool ContoIva(int gruppo, int conto, int sotto)
{
    return designato(CreaIDConto(gruppo, conto, sotto), {"ivaven", "ivaacq"});
}
bool ContoIvaPerID(const QString &id) { return designato(id, {"ivaven", "ivaacq", "optconto1"}); }
bool ContoIrpef(int gruppo, int conto, int sotto)
{
    return designato(CreaIDConto(gruppo, conto, sotto), {"ritsubita", "riteffett"});
}
bool ContoPrevi(int gruppo, int conto, int sotto) { return designato(CreaIDConto(gruppo, conto, sotto), {"ritprevi"}); }

} // namespace tavrin
