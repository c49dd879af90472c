#pragma once
#include "frame/core/utilita.h"

#include <QStringList>

namespace tavrin {

// The process-wide lookup arrays that forms use as row sources and routines search for codes.
// In a two-column array the first column is the label shown and the second the code stored
// (arraynaturamov: code, description, one blank). caricaarrays fills them at every start.

// Arrays whose codes are stored in the data.
extern Matrice arrayclassecti;        // account classes
extern Matrice arraytipoanag;         // party kinds
extern Matrice arrayanag;             // party selection of the service prints
extern Matrice arraynaturamov;        // movement natures: code, description, " "
extern Matrice arrayregioni;          // regions, the first row empty with code "00"
extern Matrice arraytipoinvio;        // sending kind of the customer and supplier list
extern Matrice arraysocincorpor;
extern Matrice arraypredisposizione;
extern Matrice arraytipopagto;        // default payment terms, codes of two digits

// Lists of labels.
extern QStringList arrayricfatcli;
extern QStringList arrayricfatforn;
extern QStringList arrayricgen;
extern QStringList arrayricskconto;
extern QStringList arraytipofatt;
extern QStringList arraysaldofatven;
extern QStringList arraysaldofatacq;
extern QStringList arrayattversven;
extern QStringList arrayattversacq;
extern QStringList arraysino;
extern QStringList arrayordinafat;
extern QStringList arrayordinafataq;
extern QStringList arrordinacausali;
extern QStringList arraycespiti;
extern QStringList arraycercacespiti;
extern QStringList arraytrimestri;
extern QStringList arraymesi;

// Texts shown to the user.
extern QStringList arrayelentastifunz;  // the function keys of the key-help dialog
extern QStringList arraynoteelcliforn;  // the note of the customer and supplier list

// Filled from the company's data after caricaarrays: the currencies (name, symbol, rate `cambio`,
// id `id_valuta`; no row until they are loaded) and the payment terms offered by forms (one
// empty row until they are loaded).
extern Matrice arrayvaluta;
extern Matrice arraytipopagnew;

// The descriptions of the default payment terms, codes 1 to 21 in order.
const QStringList &condizioniPagamentoPredefinite();

// Declares every array anew and fills the fixed ones; every flag of arraybutfondo becomes false,
// gamultireturn gets one element, arrayvaluta and arraytipopagnew their empty placeholders.
void caricaarrays();

} // namespace tavrin
