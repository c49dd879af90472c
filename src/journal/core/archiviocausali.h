#pragma once
#include "journal/core/formula.h"

#include <QList>
#include <QString>

#include <optional>

// The archive of the transaction types: headers of `causcapo` and lines of `causmovi` read,
// checked and written by the engine. A save validates every header it is given (operation code)
// and every line formula with the entry engine's own formula parser before anything is written,
// then writes the headers and the lines in one transaction; a new type's number is the id
// reserved inside that transaction, written to its lines. A deletion removes the header and
// every line that carries its number, in one transaction.

namespace tavrin {

struct RigaTipoCausale {
    int id_causm = 0;  // 0 for a line not stored yet
    QString subconto, descr, codice, dareavere, formula, cnatura, mostracont;
    // Marked for deletion: removed by the save, yet a line of the type for the check that a
    // type has lines.
    bool eliminata = false;
};

struct TipoCausale {
    int id_causc = 0;  // 0 for a type not stored yet
    int numcau = 0;    // 0 until the save gives a new type its number
    QString causale;
    bool generica = false;
    int codclifo = 0;
    QString settore;
    bool tipomov = false;
    // The lines, when the save is to rewrite them (the type whose lines the form holds).
    std::optional<QList<RigaTipoCausale>> righe;
};

// True for an accepted operation code: any code beginning with "M", and "FA", "NA", "PA",
// "FV", "NV", "PV", "AV" (upper case expected).
bool settoreAmmesso(const QString &settore);

// Checks a line formula as the entry engine will evaluate it: the amount and the registers
// replaced by sample values, then parsed by the formula parser. A blank formula is valid.
EsitoFormula controllaFormula(const QString &formula);

// Every header in stored order (by id); nothing when the query failed.
std::optional<QList<TipoCausale>> leggiTipiCausale();
// The lines of one type in line order, each with its chart description (blank when the account
// is missing); nothing when the query failed.
std::optional<QList<RigaTipoCausale>> leggiRigheCausale(int numcau);

// The types that suit a party, in description order: those meant for no party or for this one,
// whose operation code ends in "V" for a customer (nature 1), is "M" or ends in "A" for a
// supplier (nature 2); every type when the party code is 0. Nothing when the query failed.
std::optional<QList<TipoCausale>> causaliDelSoggetto(int codclifo, int natclifo);
// The types whose description contains the text (any case, matched literally), in description
// order, whatever the party. Nothing when the query failed.
std::optional<QList<TipoCausale>> cercaCausaliPerDescrizione(const QString &testo);

// The orders of a list of types: by description, by number, by operation code (each then by
// number).
enum class OrdineCausali { Alfabetico = 1, Numerico = 2, Operazione = 3 };
// Every type in that order; nothing when the query failed.
std::optional<QList<TipoCausale>> elencoCausali(OrdineCausali ordine);
// The type of that number (an empty list when there is none); nothing when the query failed.
std::optional<QList<TipoCausale>> cercaCausalePerNumero(int numcau);

class ArchivioCausali {
public:
    // Validates and writes the headers (and the lines each carries). Codes and formulas are
    // stored upper-cased. Lines whose account CntrlSottoconto refuses (with its message) are
    // left out. On success the ids and numbers given are written back into `tipi`; on failure
    // nothing is written, `lasterror` says why (after its message) and `tipi` is unchanged.
    bool salva(QList<TipoCausale> &tipi) { return scrivi(tipi, 0); }
    // Deletes the type with its lines; false (after its message) when nothing was deleted.
    bool elimina(int numcau)
    {
        QList<TipoCausale> nessuno;
        return numcau > 0 && scrivi(nessuno, numcau);
    }
    // Deletes the type with its lines and writes the other pending headers and lines given, all
    // in one transaction, after the same checks as the save: all of it or nothing.
    bool elimina(int numcau, QList<TipoCausale> &pendenti) { return numcau > 0 && scrivi(pendenti, numcau); }

    QString lasterror;
    // The position (1-based) in `tipi` of the header refused and of its line, 0 when none.
    int tipoerrato = 0, rigaerrata = 0;

private:
    // The save, and the deletion of type `elimina` when above 0, in one transaction.
    bool scrivi(QList<TipoCausale> &tipi, int elimina);
    bool fallisci(const QString &testo);
};

} // namespace tavrin
