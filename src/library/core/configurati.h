#pragma once
#include <QString>

namespace tavrin {

// The accounts that the settings row designate for a role, compared with the company data's
// copy of the row (`odatigen`), which the settings form reloads after each save. A blank
// setting matches no account.

// The amount when the id is the account of the setting, else 0.
double VediSeCnap(const QString &id, double importo);
double VediSeAntNimp(const QString &id, double importo);
double VediSeSpimp(const QString &id, double importo);
double VediSeRimbforf(const QString &id, double importo);
double VediSeRitprevi(const QString &id, double importo);
double VediSeRitsubita(const QString &id, double importo);
double VediSeRiteffett(const QString &id, double importo);
double VediSeContocli(const QString &id, double importo);
double VediSeContoforn(const QString &id, double importo);
double VediSeFornvari(const QString &id, double importo);

// Output or input VAT (not the deferred VAT account).
bool ContoIva(int gruppo, int conto, int sotto);
// Output, input or deferred VAT.
bool ContoIvaPerID(const QString &id);
// Income tax withheld, suffered or made.
bool ContoIrpef(int gruppo, int conto, int sotto);
// Social-security withholding suffered.
bool ContoPrevi(int gruppo, int conto, int sotto);

} // namespace tavrin
