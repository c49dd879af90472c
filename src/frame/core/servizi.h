#pragma once
#include "frame/core/connessioneserver.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tavrin {

class database_link;
class Risultato;
class sc_cesp;
class sc_movcesp;

// The answer of the depreciation plan engine for one asset. A computation either could not be
// done (data missing on the card, or a value it needs could not be read) or gives both the
// year in which the plan ends and the fund, so a fund of one unit is never taken for a code.
struct EsitoPianoAmmto {
    bool completo = false;  // false: nothing was computed or written
    bool senzaCambio = false;  // not computed: a plan in lire without the lira's rate to go on in euro
    int annofine = 0;       // the end year (modes 1 and 2); 0 while the plan goes on
    double fondo = 0;       // the fund after the last computed year (0 for a manual plan)
    int ultimoanno = 0;     // the last year the plan now holds for this computation (a later row of the
                            // cursor is left from an earlier one); 0 when none
    // The number of the engine's interface: 1 for missing data, the fund in mode 3, else the
    // end year.
    double risultato(int modo) const { return !completo ? 1.0 : modo == 3 ? fondo : double(annofine); }
};

// Who asks a plan computation (the engine's `lnproven`).
enum ProvenienzaPiano : int {
    PIANO_SCHEDA = 1,    // the asset card
    PIANO_CHIUSURA = 2,  // the year-end closing and the balance figures
    PIANO_VENDITA = 3,   // the fund at a sale
};

// The arguments of one plan computation (the engine's own, in its order); callers name them.
struct ArgomentiPianoAmmto {
    int lnproven = PIANO_SCHEDA;  // a ProvenienzaPiano
    int lnesertrovati = 0;  // plan rows the caller loaded already; 0 or less: the engine reads them
    bool llcheck = false;   // full computation: until the fund reaches the base
    int lnlasteserc = 0;    // the last year to compute
    int lncalcmesi = 1;     // months rule: 1 and 3 the card's months, 2 the months elapsed to today
    QDate oggi{};           // today for months rule 2; the null date means the system's date
};

// One asset's depreciation of the year, as the year-end closing posts it.
struct QuotaCespite {
    int bene_id = 0;
    QString descrizione;    // the card's `b_descr`
    double quota = 0;       // the year's depreciation (the plan row's `quota`)
    int tipoamto = 0;       // 1 through the fund account, 2 direct reduction of the asset account
    double percambile = 0;  // non-deductible percentage of the quota
    QString contopatri, contofondo, contocosto, contoinde;
};

// The outcome of the closing's depreciation step.
enum class EsitoQuoteChiusura {
    Fatto,
    ArchivioNonValido,  // an asset card is incomplete: nothing was written
    Errore,             // an engine error or no id: the caller's transaction must roll back
};

// Services of higher subsystems that the frame calls. Each is filled by the subsystem that
// builds it when its library registers at start; an empty one does nothing.
struct ServiziContabili {
    // Rebuilds the running account totals of a fiscal year from its entries on the company's own
    // basis (ledger); false when nothing was changed.
    std::function<bool(int anno)> ricostruisciSaldi;
    // The company data's `ctrlindiciconti2` with its defaults: the current year on the cash basis
    // (ledger).
    std::function<bool()> ctrlindiciconti2;
    // The link wizard of a company linked to the family's archives (registry); false when cancelled.
    std::function<bool()> collegamentoArchivi;

    // Start-up and login (schema): the regeneration of the local views (`riavvia`: the
    // working state is closed and opened again around it), and a new empty company database
    // in a folder with its kind of accounting and the supervisor (id 1) with its login and
    // password hash; false with the error recorded.
    std::function<bool(bool riavvia)> rigeneraLocale;
    std::function<bool(const QString &cartella, int qualecont, const QString &login, const QString &hash)>
        creaNuovaAzienda;
    // A company kept on the server of a libpq service: created on an empty database with its
    // kind of accounting and supervisor (a hash "" for none), or opened when the database holds
    // one (schema); and one just created taken back when the user gives up before the company
    // list is saved.
    std::function<RisultatoArchivioServer(const QString &servizio, int qualecont, const QString &login,
                                          const QString &hash)>
        creaAziendaServer;
    std::function<bool(const QString &servizio)> eliminaAziendaServerNuova;
    // The check of a company added to the list by its service: it leads to a company that the
    // program can open and write (schema).
    std::function<RisultatoArchivioServer(const QString &servizio)> verificaAziendaServer;
    // The general data of a new company (chart, VAT codes, currencies, transaction types,
    // payment terms, settings) taken from another company, each named by its folder or its
    // service (schema); false when nothing was written, with why in `motivo` ("" when the
    // database link has said it).
    std::function<bool(const QString &daCartella, const QString &daServizio, const QString &aCartella,
                       const QString &aServizio, QString &motivo)>
        importaDatiGenerali;
    // The demo company in a folder, its supervisor "admin" with the password's hash.
    std::function<bool(const QString &cartella, const QString &hash)> creaAziendaDemo;
    // The linked demo company in a folder, with the family's archive it opens on beside it.
    std::function<bool(const QString &cartella, const QString &hash)> creaAziendaDemoCollegata;
    // A year of sample bookkeeping stored through the entry save in the demo company just made
    // in the folder (journal); false with the error recorded.
    std::function<bool(const QString &cartella)> popolaAziendaDemo;
    // The company's database of the link brought to the program's layout, in one transaction,
    // at the login before anything else reads it; false with the cause in `motivo` (the
    // database is then as it was).
    std::function<bool(database_link &link, QString &motivo)> aggiornaArchivio;

    // The depreciation engine (assets): one asset's plan into the plan cursor's buffer, the
    // check of a selection of assets, and the current year's depreciation added to a figures
    // cursor.
    std::function<EsitoPianoAmmto(sc_cesp &cespite, sc_movcesp &piano, const ArgomentiPianoAmmto &argomenti)>
        pianoammto;
    std::function<bool(const Risultato &cespiti, int lnvaluta)> controllocespiti;
    std::function<bool(Risultato &conti, int lnvalutaeser, int lncalcmesi, const QDate &oggi)> cespitiperbilan;
    // The year-end closing's depreciation (assets), inside the caller's open transaction on the
    // company link: the assets whose plan has not ended and whose quota of the year is not yet
    // posted, checked all together; each one's plan computed through the year after, its plan
    // rows and its card (`esercstop` the year, `eserfine` when the plan ends in it) written, and
    // its quota of the year handed back (assets whose plan cannot be computed are skipped).
    std::function<EsitoQuoteChiusura(int anno, int valuta, QList<QuotaCespite> &quote)> quotechiusura;
    // The demo office's asset categories and assets with their plans through the year `anno`,
    // stored in the company open as the program's (assets); false with the error recorded.
    std::function<bool(int anno)> cespitiDemo;
};

ServiziContabili &servizi();

} // namespace tavrin
