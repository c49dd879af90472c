#pragma once
#include <QString>

#include <optional>

namespace tavrin {

// The statement of a party ("Calcola situazione"): the balance carried from another accounting
// plus the balance of its registered entries on the customers' or suppliers' control account,
// every amount in the current year's currency.
struct RichiestaEstratto {
    int natura = 1;            // 1 customer, 2 supplier
    int codice = 0;            // codclifo
    int idpondra = 0;          // the party's address-book id (linked kinds)
    bool collegata = false;    // a linked kind of accounting (qualecont 1 or less)
    double riporto = 0;        // sitdebprec: a debit positive, a credit negative
    int valutariporto = 0;     // valsitprec: 1 lira, 2 euro, 0 not set
};

struct Estratto {
    double riporto = 0;        // the carried balance, in the year's currency
    double dare = 0;           // the registered entries' debit and credit, in the year's currency
    double avere = 0;
    double registrato = 0;     // dare - avere
    double saldo = 0;          // riporto + registrato
    int valuta = 0;            // the year's currency
    int righe = 0;             // lines counted
    bool aperto() const;
};

enum class EsitoEstratto { Calcolato, ValutaRiporto, Errore };

// Each line is converted from its own entry's currency to the year's before it is added, and
// the carried balance from its currency: a party with entries in lire and in euro comes out
// in the year's currency whatever the order of its lines. Lines of entries whose `codpartita`
// begins with "X" and lines dated after the year's last day do not count. A failed query gives
// Errore (recorded on the link), never a zero balance.
EsitoEstratto calcolaestratto(const RichiestaEstratto &r, Estratto &esito);

// The status text of a statement: "Rapporto aperto" or "Rapporto Chiuso".
QString statoestratto(const Estratto &e);

} // namespace tavrin
