#pragma once
#include "fiscal/core/stampefiscali.h"
#include "ledger/core/esercizio.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

// One kind of the fiscal print form: what it asks before reading, how it reads and computes its
// print cursor, the parameters and the layouts it prints with. The form runs the frame common
// to every kind (period, register state, heading, layout chooser, storing the state) and hands
// each step to the kind's handler; a kind without a handler is shown but refused.

namespace tavrin {

class FlussoRighe;
class Risultato;
class reportenv;

// The print the form asks, as the handler sees it.
struct ContestoStampaFiscale {
    int tipo = 1;
    bool cassa = false;        // cash kinds of accounting
    bool definitiva = false;   // "Stampa su bollato"
    QDate data_da, data_a;
    int anno = 0;
    int valuta = 2;            // currency of the year
    int ripartenza = 0;        // "Stampa, nel periodo, dal prot. n.:", 0 for none
    Esercizio esercizio;       // the year's row as the form holds it
};

// The outcome of a handler's reading; Rifiutata: the handler refused the request and told the
// user why, the print stops without a further message.
enum class EsitoLettura { Errore, Vuota, Pronta, Rifiutata };

class StampaFiscale {
public:
    virtual ~StampaFiscale() = default;
    // Questions before anything is read; false stops the print. May change the context (the
    // journal choice of kind 3 turns the print into the accrual journal book).
    virtual bool preliminari(ContestoStampaFiscale &c) { (void)c; return true; }
    // The heading code passed to INTESREG (0: no heading is asked); by default the kind's.
    virtual int codiceIntestazione(const ContestoStampaFiscale &c) const { return tavrin::codiceIntestazione(c.tipo); }
    // The print's title without heading; by default the kind's with the period.
    virtual QString titolo(const ContestoStampaFiscale &c) const
    {
        return titoloStampa(c.tipo, c.cassa, c.data_da, c.data_a, c.anno);
    }
    // Reads and computes the print cursor; `avanzamento` receives the lines examined.
    virtual EsitoLettura leggi(const ContestoStampaFiscale &c, const std::function<void(int)> &avanzamento) = 0;
    // The kind's report parameters, after the common ones.
    virtual void parametri(const ContestoStampaFiscale &c, reportenv &env) const = 0;
    // The last step before the layout chooser (kind 6 shows its figures for amendment); false
    // stops the print.
    virtual bool primaDelModello(const ContestoStampaFiscale &c) { (void)c; return true; }
    // The layout file pattern and key of the chooser.
    virtual QString modelli() const = 0;
    virtual QString chiave() const { return QString(); }
    // The cursor to print.
    virtual const Risultato &cursore() const = 0;
    // Rows read forward in blocks to print instead of the cursor, when the kind has them.
    virtual FlussoRighe *flusso() { return nullptr; }
};

using CreaStampaFiscale = std::function<std::unique_ptr<StampaFiscale>()>;

// Registers the handler of a kind (1 to 7); a later registration replaces it.
void registraStampaFiscale(int tipo, CreaStampaFiscale crea);
// A new handler of the kind, or null when the kind has none yet.
std::unique_ptr<StampaFiscale> creaStampaFiscale(int tipo);

} // namespace tavrin
