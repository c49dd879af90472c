#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

// The transfer of a party's journal entries (the giver's) to another party of the same nature
// (the receiver): every header of the giver on the nature's side, but for those whose
// `codpartita` begins with "X" and, with a start date, those registered before it, takes the
// receiver's code and the receiver's current registry data. Lines, amounts, dates, due items,
// totals and the two registry cards stay as they are.
struct RichiestaTrasferimento {
    int natura = 1;     // 1 customers (entries of side 2), 2 suppliers (side 1)
    int ricevente = 0;  // codclifo of the receiver
    int cedente = 0;    // codclifo of the giver
    QDate dal;          // null: every year
};

enum class EsitoTrasferimento {
    Trasferite,         // `partite` headers rewritten and committed
    Nessuna,            // no header of the giver in the period
    CodiceInesistente,  // a code names no card of the nature (or is not above 0)
    Errore              // a query or the write failed: nothing was changed
};

struct RisultatoTrasferimento {
    EsitoTrasferimento esito = EsitoTrasferimento::Errore;
    int partite = 0;
};

// Both codes are read again from the registry before anything is written, and the whole
// transfer is one transaction: it moves every selected header or none.
RisultatoTrasferimento trasferiscipartite(const RichiestaTrasferimento &r);

// The party's name (`denom` as stored) of the card with that code and nature; "" without a
// query for a code not above 0, "" when there is none. nullopt when the query failed.
std::optional<QString> denominazionesoggetto(int codice, int natura);

// The installation's settings of the registry's optional procedures, kept in the installation's
// configuration folder (outside every company's data): the VAT numbers of the firms offered them
// (`procopzpiva`) and the salted Argon2id hash of their password (`procopzpw`). The password
// itself is stored nowhere; without a hash no password is accepted.
struct ProcedureOpzionali {
    QStringList partiteiva;
    QString hash;
};
// The file of the settings (an INI file): "procedure.ini" in the configuration folder, or in the
// folder given here ("" the configuration folder again; tests use a folder of their own).
QString fileprocedureopzionali();
void impostacartellaprocedure(const QString &cartella);
ProcedureOpzionali leggiprocedureopzionali();
// Writes the list and the hash of `password` (an empty password removes the hash); false when the
// file could not be written. For the administrator's set-up.
bool scriviprocedureopzionali(const QStringList &partiteiva, const QString &password);
// True when the firm's VAT number (trimmed) is in the list.
bool procedureofferte(const QString &partivaditta);
// True only when a hash is set and the typed text, taken exactly as typed, matches it.
bool passwordprocedure(const QString &digitata);

} // namespace tavrin
