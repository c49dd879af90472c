#pragma once
#include <QByteArray>
#include <QString>

namespace tavrin {

class Risultato;

// The yearly list of customers and suppliers with their amounts (supply code "ECF") as a
// fixed-width text file: records of 1,798 characters, each followed by CR LF, in a single-byte
// encoding (Latin-1), so that every record is exactly 1,800 bytes.
//
// The caller prepares both cursors. `dichiarante`: only its first row is read (anno, codfisc,
// partiva, cognome, nome, sesso, data_nasc, comun_nasc, prov_nasc, denom, sede, prov_sede,
// sobb_cf, inter_cf, inter_caf, inter_imp, inter_data; a missing column reads as empty).
// `soggetti`: every row in its current order (tiporecord 1 customer, 2 supplier, others
// ignored; codfisc, partiva, imponib, imposta, nonimponib, esente).

// The record length, without CR LF.
constexpr int LUNGHEZZA_RECORD_ECF = 1798;

// The content of the file, built in memory. The four amounts of every party row are rounded to
// whole units first, and the cursor keeps them so (it is made writable when it is not).
QByteArray testoElencoClientiFornitori(const Risultato &dichiarante, Risultato &soggetti);

// Writes the list to `lcfile`, replacing any file of that name only once the new one is
// complete (a temporary file in the same folder renamed over it): a failure leaves the old
// file, or none, and never a part. False when the file could not be written, after the message
// naming it; `errore`, when given, receives the reason.
bool ElencoClientiFornitori(const QString &lcfile, const Risultato &dichiarante, Risultato &soggetti,
                            QString *errore = nullptr);

} // namespace tavrin
