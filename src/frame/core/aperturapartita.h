#pragma once
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// What an opener hands to the journal entry form: every subsystem that opens an entry (the menu,
// the function keys, the lists, the transaction types, the registry, the assets) builds these
// fields by name, and the form registry carries them whole in one value.

namespace tavrin {

// A transaction type as the opener hands it over: the header row of `causcapo` and its lines of
// `causmovi` in line order with the chart description of each account.
struct CausaleTestata {
    int numcau = 0;
    bool generica = false;  // the formulas do not split VAT out
    QString causale;
    int codclifo = 0;       // a specific party; -1 sundry suppliers; 0 any
    QString settore;        // operation code: "M", "F", "A", "N", "P" then "A" purchases, "V" sales
    bool tipomov = false;   // settled at registration
    bool operator==(const CausaleTestata &) const = default;
};
struct CausaleRiga {
    QString subconto, descr, codice, dareavere, formula, cnatura, mostracont;
    bool operator==(const CausaleRiga &) const = default;
};
struct Causale {
    CausaleTestata testata;
    QList<CausaleRiga> righe;
    bool operator==(const Causale &) const = default;
};

// A row of the party registry `anagcf`, the fields the journal reads.
struct AnagraficaParte {
    int anag_id = 0, natclifo = 0, codclifo = 0, id_pondra = 0;
    QString tipoclifo, denom, indir, ncivico, citta, cap, prov, naz, codfisc, partiva, causalestd, codpagto;
    QDate datanasc;
    QString luogonasc;
    int gruppostd = 0, contostd = 0, sottostd = 0;
    bool operator==(const AnagraficaParte &) const = default;
};

// An asset sale to post: the figures of the asset card at the sale.
struct VenditaCespite {
    int tipoamto = 0;      // 1 through a fund account, 2 direct reduction of the asset account
    double fondo = 0;      // depreciation fund
    double residuo = 0;    // residual value
    QString contofondo;    // fund account
    QString contopatri;    // asset account
    QDate datavend;
    double impvend = 0;    // sale price
    int valuta = 0;        // currency of the asset
    double plusval = 0, minusval = 0;
    QString descrizione;
    bool operator==(const VenditaCespite &) const = default;
};

// How the entry form opens. `lnprov` says what the rest holds: over 0 the party code of the card
// the entry starts from; -1 the VAT settlement transfer (`ivaVendite`, `ivaAcquisti`, `datareg`);
// -2 an asset sale (`cespite`); 0 an entry from the fields of a transaction type or a kind.
struct ParametriApertura {
    bool llmodal = false;  // modal: it holds the function keys and answers the next entry to open
    int lnaggiorna = 0;    // numreg of a stored entry; 0 a new one
    int lnprov = 0;        // party code from a card (over 0), -1 VAT transfer, -2 asset sale
    int tipo = 0;          // transaction type (over 0), 0 free movement, -1..-3 / -11..-13 document kinds
    std::optional<Causale> causale;  // the transaction type's header and lines, with `tipo` over 0
    QDate datareg;         // registration date
    double importo = 0;    // operation amount in the document currency
    QString codocum, num2; // document number: code and suffix (as `dividiNumeroDocumento` splits "125_B")
    QDate datadoc;         // document date
    bool saldata = false;  // settled at registration
    QString contosaldo;    // cash or bank account of that settlement
    QString contoabituale; // the supplier's standard account
    std::optional<AnagraficaParte> anagrafica;  // the party's registry row
    int valuta = 0;        // document currency (0: the year's)
    double cambio = 0;     // rate of a third currency
    int parte = 0;         // party chosen in the automated entry
    QString codpagto = QStringLiteral("00");  // payment-terms code
    double ivaVendite = 0, ivaAcquisti = 0;  // VAT transfer
    VenditaCespite cespite;                  // asset sale

    // A stored entry, opened modally (from a list, a search, a card or an entry just saved).
    static ParametriApertura memorizzata(int numreg)
    {
        ParametriApertura p;
        p.llmodal = true;
        p.lnaggiorna = numreg;
        return p;
    }

    bool operator==(const ParametriApertura &) const = default;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ParametriApertura)
