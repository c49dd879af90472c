#pragma once
// A law office's usual transaction types as data, for the archive's and the editor's tests, and
// the accounts they need beside the test book's chart.
#include "frame/core/aperturapartita.h"
#include "journal/core/archiviocausali.h"
#include "testsupport/libro/libroprova.h"

#include <QList>

namespace tavrin::test {

struct RigaModello {
    const char *subconto, *dareavere, *codice, *formula, *cnatura, *mostracont;
};
struct CausaleModello {
    const char *causale, *settore;
    bool generica, tipomov;
    int codclifo;
    QList<RigaModello> righe;
};

// A fee invoice with VAT, withholding and the social-security surcharge (formulas that do not
// split VAT out); a purchase on half non-deductible VAT; a payment to a supplier.
inline const QList<CausaleModello> &causaliStudio()
{
    static const QList<CausaleModello> c = {
        {"Parcella con IVA, ritenuta e contributo integrativo", "FV", true, false, 0,
         {{"401001", "A", "22", "I", "", ""},
          {"401002", "A", "22", "4%A", "", ""},
          {"201003", "A", "22", "22%(A+B)", "", ""},
          {"102005", "D", "", "20%A", "", ""},
          {"102001", "D", "", "A+B+C-D", "", ""}}},
        {"Fattura telefono IVA indetraibile 50%", "FA", false, false, 0,
         {{"301002", "D", "50", "I", "VP2", "*"}, {"201001", "A", "", "I", "", ""}}},
        {"Pagamento fornitore", "PA", false, true, 0,
         {{"201001", "D", "", "I", "", ""}, {"101002", "A", "", "I", "", ""}}},
    };
    return c;
}

// A line of a transaction type held in memory: account, side, formula and VAT code.
inline CausaleRiga rigaCausale(const char *conto, const char *lato, const char *formula, const char *codice = "")
{
    CausaleRiga r;
    r.subconto = QString::fromLatin1(conto);
    r.dareavere = QString::fromLatin1(lato);
    r.formula = QString::fromLatin1(formula);
    r.codice = QString::fromLatin1(codice);
    return r;
}

inline TipoCausale tipoDa(const CausaleModello &m)
{
    TipoCausale t;
    t.causale = QString::fromUtf8(m.causale);
    t.settore = QString::fromLatin1(m.settore);
    t.generica = m.generica;
    t.tipomov = m.tipomov;
    t.codclifo = m.codclifo;
    QList<RigaTipoCausale> righe;
    for (const RigaModello &r : m.righe)
        righe << RigaTipoCausale{0,
                                 QString::fromLatin1(r.subconto),
                                 QString(),
                                 QString::fromLatin1(r.codice),
                                 QString::fromLatin1(r.dareavere),
                                 QString::fromLatin1(r.formula),
                                 QString::fromLatin1(r.cnatura),
                                 QString::fromLatin1(r.mostracont)};
    t.righe = righe;
    return t;
}

// The accounts of the fee invoice that the test book's chart lacks.
inline bool contiStudio(LibroProva &libro)
{
    return libro.conto(QStringLiteral("102005"), QStringLiteral("Erario c/ritenute subite"))
        && libro.conto(QStringLiteral("401002"), QStringLiteral("Contributo integrativo"), QStringLiteral("R"));
}

} // namespace tavrin::test
