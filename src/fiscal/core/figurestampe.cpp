/*
 * Ties the variable names of the print layouts to the fields of the figure structures, and fills
 * some of those structures. Each table pairs a name with a pointer to a member, so a layout's
 * values can be found by name without code for each print. The same name can stand for different
 * figures in different tables, so a name means something only together with its structure. The
 * tables are constants that last as long as the program, which keeps the returned spans valid.
 */
#include "fiscal/core/figurestampe.h"
#include "frame/core/impostazioni.h"

namespace tavrin {

namespace {

using C = FigureComuniStampa;
// figureComuni() leaves four of these fields at their defaults: the heading flag, the first page,
// the company heading and the period.
const VariabileLayout<C> COMUNI[] = {
    {"swreport", &C::tipo},
    {"swreport2", &C::intestata},
    {"titoloreport", &C::titolo},
    {"pag_da", &C::primaPagina},
    {"inte", &C::intestazioneDitta},
    {"campo10", &C::periodo},
    {"esercizio", &C::anno},
    {"valutacur", &C::valuta},
    {"data_da", &C::data_da},
    {"data_a", &C::data_a},
    {"campo1", &C::optconto1},
};

using R = FigureRegistroIva;
// "campo1" is also in COMUNI; each table reads it from its own structure, so both copies must be
// filled.
const VariabileLayout<R> REGISTRO[] = {
    {"totatti", &R::imponibileEIndetraibile},
    {"totpassi", &R::ivaDetraibile},
    {"totcosti", &R::ivaIndetraibile},
    {"campo1", &R::optconto1},
};

using G = FigureGiornale;
// The names do not describe the figures: "totatti" is the period's debit here but a taxable amount
// in REGISTRO.
const VariabileLayout<G> GIORNALE[] = {
    {"totatti", &G::darePeriodo},       {"totpassi", &G::averePeriodo}, {"totcosti", &G::dareProgressivo},
    {"totricavi", &G::avereProgressivo}, {"importo1", &G::dareRiporto},  {"importo2", &G::avereRiporto},
};

using L = FigureLiquidazione;
// Here "importo1" is the advance payment, while in GIORNALE it is the debit carried forward.
const VariabileLayout<L> LIQUIDAZIONE[] = {
    {"note", &L::prospetto},
    {"importo1", &L::acconto},
    {"totatti", &L::imponibileVendite},
    {"totpassi", &L::ivaVendite},
    {"totcosti", &L::imponibileAcquisti},
    {"totricavi", &L::ivaDetraibile},
    {"totordine", &L::riporto},
    {"saldopatrim", &L::ivaPeriodo},
    {"saldoecon", &L::interessi},
    {"sospesi", &L::ivaIndetraibile},
    {"sbilancio", &L::dovuto},
};

using S = FigureSospesi;
// Holds its own title, year, currency and page instead of relying on COMUNI.
const VariabileLayout<S> SOSPESI[] = {
    {"titoloreport", &S::titolo}, {"inte", &S::intestazioneDitta}, {"esercizio", &S::anno},
    {"valutacur", &S::valuta},    {"pag_da", &S::primaPagina},      {"totatti", &S::daIncassare},
    {"totpassi", &S::incassato},  {"totcosti", &S::residuo},
};

using F = FigureFogliIntestazione;
const VariabileLayout<F> FOGLI[] = {
    {"swreport", &F::vidimazione}, {"titoloreport", &F::titolo}, {"esercizio", &F::anno},
    {"pag_da", &F::primaPagina},   {"pag_a", &F::ultimaPagina},
};

using A = FigureAvvisiElenco;
const VariabileLayout<A> AVVISI[] = {{"titoloreport", &A::titolo}, {"esercizio", &A::anno}};

} // namespace

// Each of these functions returns a view of the table, not a copy.
std::span<const VariabileLayout<FigureFogliIntestazione>> variabiliFogliIntestazione() { return FOGLI; }
std::span<const VariabileLayout<FigureAvvisiElenco>> variabiliAvvisiElenco() { return AVVISI; }
std::span<const VariabileLayout<FigureComuniStampa>> variabiliComuniStampa() { return COMUNI; }
std::span<const VariabileLayout<FigureRegistroIva>> variabiliRegistroIva() { return REGISTRO; }
std::span<const VariabileLayout<FigureGiornale>> variabiliGiornale() { return GIORNALE; }
std::span<const VariabileLayout<FigureLiquidazione>> variabiliLiquidazione() { return LIQUIDAZIONE; }
std::span<const VariabileLayout<FigureSospesi>> variabiliSospesi() { return SOSPESI; }

// Copies the print's context and adds the two values the context does not supply.
FigureComuniStampa figureComuni(const ContestoStampaFiscale &c, const QString &titolo, const QString &optconto1)
{
    FigureComuniStampa f;
    f.tipo = c.tipo;
    f.titolo = titolo;
    f.anno = c.anno;
    f.valuta = c.valuta;
    f.data_da = c.data_da;
    f.data_a = c.data_a;
    f.optconto1 = optconto1;
    return f;
}

// Gives the text for the period, in the form "Dal ... al ..."; the dates are not checked or put in
// order here.
QString periodoIntestazione(const QDate &da, const QDate &a)
{
    return QStringLiteral("Dal ") + formatoData(da) + QStringLiteral(" al ") + formatoData(a);
}

// The company heading is not set here and keeps its default.
FigureSospesi figureSospesi(const ElencoSospesi &elenco, int tipo, int anno, int valuta, int primaPagina)
{
    FigureSospesi f;
    // Any type other than STAMPA_VENDITE gets the title for costs.
    f.titolo = tipo == STAMPA_VENDITE ? QStringLiteral("Prospetto ricavi sospesi ancora da incassare ")
                                      : QStringLiteral("Prospetto costi sospesi ancora da pagare ");
    f.anno = anno;
    f.valuta = valuta;
    f.primaPagina = primaPagina;
    // The same three fields serve both prints: for costs, `daIncassare` and `incassato` hold the
    // amounts of the cost list.
    f.daIncassare = elenco.daIncassare;
    f.incassato = elenco.incassato;
    f.residuo = elenco.residuo;
    return f;
}

FigureAvvisiElenco figureAvvisiElenco(qsizetype avvisi, int anno)
{
    // Filled by position, title then year. With 3 warnings the title ends in "n. 3".
    return {QStringLiteral("Lista possibili errori segnalati: n. ") + QString::number(avvisi), anno};
}

} // namespace tavrin
