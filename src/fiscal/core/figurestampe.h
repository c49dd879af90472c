#pragma once
#include "fiscal/core/stampefiscali.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <span>
#include <variant>

// The figures that each fiscal print hands its layout, one struct per layout with named fields,
// and the one table per struct that says under which variable (`oreportenv.<name>` in the
// layout) each field reaches the layout. The layouts keep the report environment's names; the
// code reads and writes the named fields only.

namespace tavrin {

// One variable of a layout and the field of the figures that gives its value.
template <class Figure> struct VariabileLayout {
    const char *nome;
    std::variant<double Figure::*, int Figure::*, QString Figure::*, QDate Figure::*> campo;
};

// The layout's variables of `figure`, by name, as the table maps them.
template <class Figure>
QVariantMap variabiliLayout(const Figure &figure, std::span<const VariabileLayout<Figure>> tavola)
{
    QVariantMap valori;
    for (const VariabileLayout<Figure> &v : tavola)
        std::visit([&](auto campo) { valori.insert(QString::fromLatin1(v.nome), QVariant::fromValue(figure.*campo)); },
                   v.campo);
    return valori;
}

// What every fiscal print hands its layout, before the kind's own figures.
struct FigureComuniStampa {
    int tipo = 0;                // the kind (TipoStampaFiscale)
    int intestata = 0;           // 1: headed and numbered sheets
    QString titolo;              // the print's title, or the heading chosen for the sheets
    int primaPagina = 0;         // the first sheet's number of a headed print
    QString intestazioneDitta;   // the firm's line of a headed print
    QString periodo;             // "Dal ... al ..." of a headed print
    int anno = 0;
    int valuta = 0;              // currency of the year
    QDate data_da, data_a;
    QString optconto1;           // the settings' third VAT account
};
std::span<const VariabileLayout<FigureComuniStampa>> variabiliComuniStampa();
// The common figures of a print without heading; `titolo` the kind's title.
FigureComuniStampa figureComuni(const ContestoStampaFiscale &c, const QString &titolo, const QString &optconto1);
// The period line of a headed print.
QString periodoIntestazione(const QDate &da, const QDate &a);

// Layout REGIVA: the VAT register's closing totals.
struct FigureRegistroIva {
    double imponibileEIndetraibile = 0;  // "Totale imponibile e IVA indetraibile:"
    double ivaDetraibile = 0;
    double ivaIndetraibile = 0;
    QString optconto1;
};
std::span<const VariabileLayout<FigureRegistroIva>> variabiliRegistroIva();

// Layouts GIORNALE and CRONO: the totals of the journal book or of the chronological registers.
struct FigureGiornale {
    double darePeriodo = 0, averePeriodo = 0;
    double dareProgressivo = 0, avereProgressivo = 0;  // from 1 January
    double dareRiporto = 0, avereRiporto = 0;          // the lines before those printed: the first page's carry-over
};
std::span<const VariabileLayout<FigureGiornale>> variabiliGiornale();

// Layout LIQUIVA: the periodic or annual VAT settlement.
struct FigureLiquidazione {
    QString prospetto;              // the print's title, under the heading of a headed print
    double acconto = 0;             // the December advance paid (not subtracted from the amount due)
    double imponibileVendite = 0;
    double ivaVendite = 0;          // activated VAT included
    double imponibileAcquisti = 0;
    double ivaIndetraibile = 0;
    double ivaDetraibile = 0;
    double ivaPeriodo = 0;          // output less deductible input VAT
    double riporto = 0;             // the balance carried from the earlier periods
    double interessi = 0;           // of quarterly settlements
    double dovuto = 0;              // the amount due; negative a credit
};
std::span<const VariabileLayout<FigureLiquidazione>> variabiliLiquidazione();

// Layout REGSOSP: the list of suspended invoices of the year.
struct FigureSospesi {
    QString titolo;
    QString intestazioneDitta;
    int anno = 0;
    int valuta = 0;
    int primaPagina = 0;
    double daIncassare = 0, incassato = 0, residuo = 0;
};
std::span<const VariabileLayout<FigureSospesi>> variabiliSospesi();
// The figures of the list of kind 1 (sales) or 2 (purchases), without the firm's line.
FigureSospesi figureSospesi(const ElencoSospesi &elenco, int tipo, int anno, int valuta, int primaPagina);

// Layout INTBOLLO: the numbered heading sheets of a register book printed in advance; the
// firm's identity data (`inte`) are the company heading that the dialog adds.
struct FigureFogliIntestazione {
    int vidimazione = 0;         // 1: the declaration of authentication on the last sheet
    QString titolo;              // the register's heading
    int anno = 0;
    int primaPagina = 0, ultimaPagina = 0;
};
std::span<const VariabileLayout<FigureFogliIntestazione>> variabiliFogliIntestazione();

// Layout CLIFOERR: the list of the possible faults found in the fiscal codes of the list of
// customers and suppliers.
struct FigureAvvisiElenco {
    QString titolo;
    int anno = 0;
};
std::span<const VariabileLayout<FigureAvvisiElenco>> variabiliAvvisiElenco();
FigureAvvisiElenco figureAvvisiElenco(qsizetype avvisi, int anno);

} // namespace tavrin
