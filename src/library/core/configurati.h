#pragma once
#include "library/core/contiimpostazioni.h"

#include <QString>

namespace tavrin {

// The accounts that the settings row designate for a role, compared with the settings' accounts
// `conti` that the action read. A blank setting matches no account.

// The amount when the id is the account of the setting, else 0.
double VediSeCnap(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeAntNimp(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeSpimp(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeRimbforf(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeRitprevi(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeRitsubita(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeRiteffett(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeContocli(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeContoforn(const ContiImpostazioni &conti, const QString &id, double importo);
double VediSeFornvari(const ContiImpostazioni &conti, const QString &id, double importo);

// Output or input VAT (not the deferred VAT account).
bool ContoIva(const ContiImpostazioni &conti, int gruppo, int conto, int sotto);
// Output, input or deferred VAT.
bool ContoIvaPerID(const ContiImpostazioni &conti, const QString &id);
// Income tax withheld, suffered or made.
bool ContoIrpef(const ContiImpostazioni &conti, int gruppo, int conto, int sotto);
// Social-security withholding suffered.
bool ContoPrevi(const ContiImpostazioni &conti, int gruppo, int conto, int sotto);

} // namespace tavrin
