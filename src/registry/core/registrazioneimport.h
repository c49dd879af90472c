#pragma once
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"

#include <QDate>
#include <QString>
#include <QVariant>

// What the imports from the family's archives share when they write entries.

namespace tavrin {

class Risultato;
class Transazione;

// A line on the account id, dated, without id.
RigaPartita rigaImport(const QString &conto, const QString &lato, double importo, const QDate &data,
                       const QString &codiva = QString());

// Gives the entry its number and its lines one block of consecutive ids from the allocator,
// then stores it (its rows only inserted) and posts its totals as signed amounts added (with the
// settings' accounts `conti`), all in the caller's transaction. False when an id could not be taken or a write failed, a stored row
// already holding one of its ids included (the caller's guard rolls back).
bool scriviImport(Transazione &t, const ContiImpostazioni &conti, Partita &p);

// The fields of a result's row by name.
QString campoTesto(const Risultato &r, int i, const QString &campo);
qint64 campoIntero(const Risultato &r, int i, const QString &campo);
double campoNumero(const Risultato &r, int i, const QString &campo);
QDate campoData(const Risultato &r, int i, const QString &campo);
bool campoLogico(const Risultato &r, int i, const QString &campo);

} // namespace tavrin
