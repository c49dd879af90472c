#include "frame/core/globali.h"

namespace tavrin {

Globals globals;
bool bloccotastifunz = false;
std::array<bool, 16> arraybutfondo{};
QDate lastdatareg;
bool regchiusura = false;
QString localpath;
QString pathmacwin;
QString localpath2;
QString pathdat;
QString pathbase;
bool _clientserver = false;
QString _connessione;
QDate ldpubdatamadre;
QString lcpubnummadre;
QString lcpubnum2;
bool llpubvengodaelim = false;
double lnpubimpelim = 0.0;
int lnskcontopercassa = 0;
double pubctrriteffett = 0.0;
double pubctrritsubite = 0.0;
double pubctrcnap = 0.0;

} // namespace tavrin
