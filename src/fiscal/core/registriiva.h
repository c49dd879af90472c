#pragma once
#include "frame/core/risultato.h"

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

// The accounts and carried-over numbers that a register reads from the settings row.
struct ImpostazioniRegistro {
    QString ivaven, ivaacq, ivaerario, contocli, clisosp, contoforn, fornvari, optconto1;
    int riportofat = 0, riportoacq = 0, riportocro = 0;
    QDate datanewcon;
};
// From the company data's settings row.
ImpostazioniRegistro impostazioniRegistro();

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

// The line pass and the summary rows over the selection (which becomes the register's cursor).
// `avanzamento` is called every 50 lines with the count examined.
RegistroIva calcolaRegistro(std::unique_ptr<Risultato> selezione, const RichiestaRegistro &r,
                            const ImpostazioniRegistro &imp, const std::function<void(int)> &avanzamento = {});

// The names of the register cursor's columns, in their order.
const QStringList &colonneRegistro();

} // namespace tavrin
