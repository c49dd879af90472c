#pragma once
#include "fiscal/core/flussoblocchi.h"
#include "frame/core/risultato.h"
#include "library/core/contiimpostazioni.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The VAT registers of the current fiscal year: the fees or sales register (kind 1) and the
// purchase register (kind 2). The selection reads the journal lines of the kind from 1 January to
// the period's end into a cursor of its own, the line pass splits each line per VAT code and
// numbers the entries from the start of the year, and the summary rows (per code, suspended,
// activated) follow the lines. Every figure is computed in memory: nothing is written to the
// tables.

namespace tavrin {

class database_link;

// The settings' accounts and the carried-over numbers that a register reads from the settings
// row.
struct ImpostazioniRegistro : ContiImpostazioni {
    int riportofat = 0, riportoacq = 0, riportocro = 0;
    QDate datanewcon;
};
// From the company data's settings row; nothing when its accounts cannot be read (a register
// would then show every line as it stands, so the print stops instead).
std::optional<ImpostazioniRegistro> impostazioniRegistro();

// One VAT code of the code list with its running totals.
struct TotaliCodiceIva {
    QString codice, descr;
    double aliquota = 0, indetr = 0;
    double impven = 0, ivaven = 0;      // sales taxable and tax
    double impacq = 0, ivaacq = 0;      // purchase taxable and tax
    double impsosp = 0, ivasosp = 0;    // suspended taxable and tax (sales lines of nature "IVAS")
    double ivaattivata = 0;             // deferred VAT that became due on collection
};
// The code list (array_codiva) with every total at 0.
QList<TotaliCodiceIva> codiciIvaAZero();

// What a register print asks.
struct RichiestaRegistro {
    int tipo = 1;        // 1 sales or fees, 2 purchases
    int anno = 0;
    QDate data_da, data_a;
    bool cassa = false;  // cash kinds of accounting
    int valuta = 2;      // currency of the year
};

// The register's first number less one: in the year of `datanewcon` the carried-over number of
// the kind when above 0, else 0.
int numeroInizialeRegistro(int tipo, int anno, const ImpostazioniRegistro &imp);

// The selection cursor: the fields of the register cursor, one row per line, in the register's
// order (kind 1: datareg, numfat, num2; kind 2: protocollo; then numreg and id_movi, so that two
// entries never interleave). Null when the query failed.
std::unique_ptr<Risultato> selezioneRegistro(database_link &link, const RichiestaRegistro &r,
                                             const ImpostazioniRegistro &imp);

// The register computed from its selection.
struct RegistroIva {
    Risultato righe;                      // lines and summary rows, filtered to datareg >= data_da
    QList<TotaliCodiceIva> codici;
    bool sospesa = false, attivata = false;
    double totaleImponibile = 0, ivaDetraibile = 0, ivaIndetraibile = 0;
    int ultimoNumero = 0;                 // the last register number given
    int lineeEsaminate = 0;
    // The report parameters of the register.
    double totatti() const { return totaleImponibile + ivaIndetraibile; }
    double totpassi() const { return ivaDetraibile; }
    double totcosti() const { return ivaIndetraibile; }
};

// The taxable and the tax that one line with a VAT code stands for. `segnato` is the line's
// amount signed for its sector (positive on the side of a sale's or a purchase's taxable). A line
// on the VAT account carries tax only (none for a code with an undeductible share); another line
// of such a code takes the taxable and the tax computed for the code over the entry
// (`imponibileCalcolato`, `ivaCalcolata`), which replace the line's amount; any other line is all
// taxable.
struct QuotaRigaIva {
    double imponibile = 0, imposta = 0;
    bool scriviImporto = false;  // the line's amount becomes `imponibile`
    bool scriviImposta = false;  // the line shows `imposta`
};
QuotaRigaIva quotaRigaIva(double segnato, bool contoIva, const TotaliCodiceIva &cod, double imponibileCalcolato,
                          double ivaCalcolata);

// What the code's totals need to know of a line of the period.
struct LineaIva {
    int settore = 0;
    bool pagamento = false;    // the entry is a payment (`tipo`)
    bool avere = false;        // the line is on the credit side
    bool sospesa = false;      // nature "IVAS"
    bool attivazione = false;  // a payment that activates deferred VAT, on the activation account
    double importo = 0;        // the line's amount as stored
};
// Which totals of its code a line went to.
enum class DestinazioneIva { Ordinaria, Sospesa, Attivata };
// Adds the line's share to its code's totals, each rounded to the currency: a sale's or fee's
// taxable and tax count on the credit side and are taken off (whatever their sign) on the
// debit side; a suspended sale the same on the suspended totals; a purchase adds as it is; an
// activating payment adds its amount to the activated tax; another payment of the sales adds
// nothing.
DestinazioneIva sommaRigaIva(TotaliCodiceIva &cod, const LineaIva &linea, const QuotaRigaIva &quota, int valuta);

// The taxable that a code's activated tax stands for: the tax over the rate; 0 for a rate of 0.
double imponibileAttivato(const TotaliCodiceIva &cod);

// The register's totals from its codes' totals, each rounded to the currency at the end: the
// taxable of the codes of the kind (and of the activated tax), the deductible and the
// undeductible tax (the undeductible share of a code's tax, rounded code by code).
struct TotaliRegistro {
    double imponibile = 0, detraibile = 0, indetraibile = 0;
};
TotaliRegistro totaliRegistro(const QList<TotaliCodiceIva> &codici, int tipo, bool attivata, int valuta);

// The line pass and the summary rows over the selection (which becomes the register's cursor).
// `avanzamento` is called every 50 lines with the count examined.
RegistroIva calcolaRegistro(std::unique_ptr<Risultato> selezione, const RichiestaRegistro &r,
                            const ImpostazioniRegistro &imp, const std::function<void(int)> &avanzamento = {});

// The names of the register cursor's columns, in their order.
const QStringList &colonneRegistro();

struct StatoRegistro;

// The register read forward in runs of whole entries, for a print that keeps only the rows of
// the page being laid out: `leggi` reads every line once for the codes' and the register's
// totals and keeps none; each run of the layout then reads them again, run by run, with the
// summary rows after the last, as calcolaRegistro gives them. The sales and fees run by days
// (which the index of the registration date finds); the purchases, ordered by their stored
// protocol, by ranges of protocols (which the index of the sector and protocol finds).
class FlussoRegistro : public FlussoABlocchi {
public:
    static constexpr int BLOCCO = 250;
    // `blocco`: the lines a run holds at most, unless one day (one protocol) holds more.
    FlussoRegistro(database_link &link, const RichiestaRegistro &r, const ImpostazioniRegistro &imp,
                   int blocco = BLOCCO);
    ~FlussoRegistro() override;
    // The totals of the register; false when a query failed. `avanzamento` as in calcolaRegistro.
    bool leggi(const std::function<void(int)> &avanzamento = {});
    // The totals read by `leggi` (`righe` stays empty).
    const RegistroIva &registro() const { return registro_; }

private:
    std::unique_ptr<Risultato> leggiBlocco(const Blocco *b) const override;
    void avvia() override;
    void passa(Risultato &blocco, bool ultimo) override;

    database_link &link_;
    RichiestaRegistro r_;
    ImpostazioniRegistro imp_;
    RegistroIva registro_;
    // The run of the layout under way.
    RegistroIva corsa_;
    std::unique_ptr<StatoRegistro> stato_;
};

} // namespace tavrin
