#pragma once
#include <QDate>
#include <QString>

#include <memory>

// The withholding-tax certificates: the purchase entries of suppliers that carry a withholding,
// one row per selected entry line joined with the supplier's registry data, and the four amounts
// of the certificate computed entry by entry (on the entry's first row; its other rows keep 0,
// so that sums over all rows count each entry once). The callers print the cursor (layout
// "CRTIRPEF") or sum it per supplier for the annual summary.
//
// Fields, in order: numreg, datareg, tipo, codspesa, settore, codocum, datadocum, datasaldo,
// pagcontest, causale, codcliforn, ritirpef, riscosso (entry); dareavere, importo, codiva,
// contoalfa (line); sitdebprec, denom, indir, cap, citta, codclifo, luogonasc, datanasc, partiva
// (supplier); percirpef, importot, totiva (entry); codfisc, prov (supplier); madrerata (entry);
// ck770 (supplier); fatturato, compnetta, ritenuta, nonimp (computed); ncivico (supplier). Rows
// by supplier name, supplier code, date, number and line id.

namespace tavrin {

class Risultato;

// The withholding rate and the VAT code of the non-taxable expenses.
constexpr double ALIQUOTA_RITENUTA = 0.20;
inline const QString CODIVA_NON_IMPONIBILE = QStringLiteral("15");
// The social-security surcharge divisor of an entry registered in the year: 1.02 before 2010,
// 1.04 from 2010.
double divisoreCassaPrevidenza(int anno);

// The selection. Mode 1: the lines on the withholding account; mode 2: also every line of the
// entries of suppliers whose `ck770` is 1. Entries of suppliers (`codcliforn` over 0, equal to
// `codclifo` when that is over 0) registered from `da` to `a`, invoices or credit notes that are
// payment entries or settled at registration. With no supplier chosen, each entry's `ritirpef`
// becomes on all its rows the sum of its rows on the withholding account. The computed fields
// are 0. A writable cursor, null when the query failed.
std::unique_ptr<Risultato> CertifIRPEF(int modo, const QDate &da, const QDate &a, const QString &conto,
                                       int codclifo = 0);

// The certificate cursor with its computed amounts, over the settings' withholding account
// `riteffett` (the account argument is not used). Null, after the wait window's removal, when
// nothing was found (after msg_ricercasenzaesito) or a query failed (the link has shown why; no
// certificate is given with an amount that could not be read). The surcharge divisor is taken
// from the year of each entry's registration date, so a period across two years computes each
// entry with its own year's divisor. The non-taxable expenses of an invoice or credit note are
// its line on VAT code "15", read from the entry's own lines when the selection holds only its
// withholding lines. Amounts are not rounded.
std::unique_ptr<Risultato> printcertif(int modo, const QDate &da, const QDate &a, const QString &conto = QString(),
                                       int codclifo = 0);

} // namespace tavrin
