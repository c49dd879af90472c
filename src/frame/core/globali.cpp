/*
 * Defines the process-wide variables with their starting values: flags off, numbers zero, texts
 * empty, date null.
 */
#include "frame/core/globali.h"

namespace tavrin {

Globals globals;
bool bloccotastifunz = false;
std::array<bool, 16> arraybutfondo{};
QDate lastdatareg;
QString localpath;
QString pathmacwin;
QString localpath2;
QString pathdat;
QString pathbase;
bool _clientserver = false;
QString _connessione;
int lnskcontopercassa = 0;

} // namespace tavrin
