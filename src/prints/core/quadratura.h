#pragma once
#include "library/core/contiimpostazioni.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The reconciliation prints: the issued invoices and credit notes of a period (kind 1), or their
// collections (kind 2), one row per registration with the amounts posted to the fee, expense,
// advance, withholding, VAT and refund accounts of the settings, to be compared with the
// invoicing program's output. Nothing is written to the archives.

namespace tavrin {

class Risultato;

// The sums of the reconciliation, in the order of the print's columns.
enum class SommaQuadratura {
    ConRitenuta,                 // fees, with and without withholding
    SpeseImponibili,
    AnticipazioniNonImponibili,
    RitenutaIrpef,
    TotaleIva,                   // output and deferred VAT
    RimborsoForfettario,
};
// The sums that a line on `conto` adds its amount to (an account not set in the settings is
// none's): the fees (`rconrit`, `rsenzarit`) or else the VAT (`ivaven`, the deferred VAT
// `optconto1`), then each of the others whose account it is (`spimp`, `antnimp`, `ritsubita`,
// `rimbforf`).
QList<SommaQuadratura> sommeDelConto(const QString &conto, const ContiImpostazioni &c);

struct RichiestaQuadratura {
    int tipo = 1;  // 1 invoices and credit notes, 2 collections
    QDate da, a;   // registration dates, inclusive
    ContiImpostazioni conti; // the settings' accounts
    int valuta = 2;  // the year's currency
};

enum class EsitoQuadratura {
    Calcolata,
    NessunaRiga,  // no line in the period
    SenzaCambio,  // an entry in a currency without a rate (messaggio)
    Errore,       // the query failed (recorded on the link)
};

// The reconciliation cursor, one row per registration, ordered by document number descending in
// character order, then by its second number, then by registration:
//   numreg, lnnrdoc (the whole document number), lltipo, datad, datarg, lnconrit, lnsenzarit
//   (always 0), lnspimp, lnnimp, lncnp (always 0), lnritirpef, lntotiva, lnrimbforf, settore,
//   codspesa, import, riscoss
// A line counts towards a sum when its account is the settings account, its amount added as
// stored whatever its side, converted to the year's currency when its entry is kept in another.
struct Quadratura {
    EsitoQuadratura esito = EsitoQuadratura::Errore;
    QString messaggio;
    std::unique_ptr<Risultato> righe;
};
Quadratura quadratura(const RichiestaQuadratura &r);

// "Controllo congruità fatturazione emessa -  " or "Controllo congruità incassi -  ", then the
// period dd-mm-yyyy / dd-mm-yyyy.
QString titoloQuadratura(int tipo, const QDate &da, const QDate &a);

// The twelve columns of the export.
QStringList colonneEsportazioneQuadratura();

} // namespace tavrin
