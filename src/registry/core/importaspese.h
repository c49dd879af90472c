#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <memory>

// The import of the expenses that the family's case files record for the firm (`prestaz` of a
// `prat`, through `odbpondra`) as settled movements of the current fiscal year: a debit on the
// expense type's reference account and a credit on its counter account.
//
// Each expense is one write transaction of the company: its movement, the record of the
// expense's id beside it (table `spesepondra`) and the totals posted. Right after the commit the
// expense is marked in the family's archive (`prestaz.tavrin`). An expense whose id is already
// recorded is never booked again, so a run stopped at any point (a crash between the commit and
// the mark included) and run again books nothing twice; it only marks what was left unmarked.

namespace tavrin {

class Risultato;

struct CriteriSpese {
    QDate da;                  // "Dal:"
    QDate a;                   // "Al:"
    int opzione = 1;           // 1 "A", 2 "B", 3 "N", 4 "I", 5 "C", 6 the letter below
    QString lettera;           // "Precisa il Tipo spese alternativo:"
    bool imponibile = true;    // option 6: "E' spesa imponibile" (else "E' spesa NON imponibile")
    QString contoDare;         // option 6: "Sottoconto 'Dare' :"
    QString contoAvere;        // option 6: "Sottoconto 'Avere' :"
    bool soloStampa = true;    // "Produci la sola Stampa"
    bool escludiArchiviati = true;  // "Escludi Fascicoli Archiviati"
    bool escludiEsportate = true;   // "Escludi Spese già esportate"
    QString codnimp = QStringLiteral("15");  // the non-taxable VAT code of page 1
};

struct EsitoImportSpese {
    bool eseguita = false;   // the checks were passed (the command stays disabled)
    int registrate = 0;      // movements written by this run
    int giaregistrate = 0;   // expenses found already booked by an earlier run (marked only)
    bool errore = false;     // a write failed: the run stopped, nothing printed
    // The rows to print with "EXPSPE_1" (amounts as stored in the archive); null when there is
    // nothing to print.
    std::unique_ptr<Risultato> righe;
};

// Runs the import; every message goes through FaMyAlert. Does nothing in the stand-alone kinds.
// `dopoRegistrazione`, when given, is called with the position (1 on) of each expense right after
// its movement was committed and before it is marked (for the tests of a run killed halfway).
EsitoImportSpese importaspese(const CriteriSpese &criteri, const std::function<void(int)> &dopoRegistrazione = {});

} // namespace tavrin
