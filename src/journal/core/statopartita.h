#pragma once
#include "frame/core/aperturapartita.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/controllopartita.h"
#include "library/core/partita.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The state of the journal entry form `PARTITA` without widgets: the entry being built (header
// and lines with their chart descriptions), the form's properties, what each control shows or
// allows, and every operation that the form's controls call. The form only copies values in and
// out and shows the answers; the save stores `partita()` in one transaction.

namespace tavrin {

class Risultato;

// Reads a transaction type by number: nothing when a query failed; `testata.numcau` 0 when the
// number has no row.
std::optional<Causale> leggiCausale(int numcau);

struct LetturaAnagrafica {
    bool ok = false;                       // false when the query failed
    std::optional<AnagraficaParte> parte;  // empty when no such party
};
LetturaAnagrafica leggiAnagrafica(int codclifo, int natclifo);

// An entry line with the chart description of its account, as the lines grid shows it.
struct RigaMaschera : RigaPartita {
    QString descr;
    bool marcata = false;  // the grid's delete mark: left out of the totals and of the save
};

// What the controls of the form show and allow after an operation (captions by their text).
struct ControlliPartita {
    QString titolo;              // "Eserc.2012"
    QString didascaliaParte;     // "Cliente: ..." / "Fornitore: ..."
    QString valutaPagina4;       // "Lire", "Euro" or ""
    QString comandoPagamenti = QStringLiteral("Pagamenti");  // "Incassi" for sales
    QString titoloPagina3;       // "FATTURE: Registrazione degli incassi" for sales
    bool protocollo = true, datasaldo = true, lato = true, rettifica = true;
    bool saldoContestuale = true;    // "Saldo contestuale alla reg.ne"
    bool scritturaPagamento = true;  // "Scrittura di pag.to/incasso"
    bool bloccoPagamentiVisibile = false, bloccoPagamenti = false;  // "Blocco dei pag.ti"
    bool elencoCliForVisibile = true;  // "Elenco cli/forn" "di forza SI / NO"
    bool codiceExportVisibile = true;  // "Codice cliente per export:"
    bool elimina = true;
    bool stampaVisibile = false;
    bool apriPagina4 = true;
    // payments page
    bool sceltaIncassoVisibile = false, sceltaIncasso = false;  // "Seleziona e:"
    QString sceltaIncassoValore;                                 // "Incasso", "Anticipazione SBF"
    bool anticipoSbfVisibile = true, anticipoSbf = false;        // "Anticipazione  SBF"
    bool registraPagamento = true;                               // "Registra il pagamento"
    bool abbuonoVisibile = true, abbuono = false;                // "Con Abbuono a saldo" group
    double importoPagamento = 0;                                 // "Importo:"
    // due-dates page
    bool riba = false;                                            // "Riscossione con RIBA"
    bool anticipoSbfPagina4Visibile = false, anticipoSbfPagina4 = false;  // "Anticipazione SBF"
    bool generaScadenzeVisibile = false;                          // "Genera scadenze"
};

// The VAT preview of a typed line ("Calcolo presuntivo dell' IVA").
struct AnteprimaIva {
    double importo = 0;
    QString codice;
    double aliquota = 0, indetraibile = 0;
    double costo = 0, ivaDetraibile = 0, ivaIndetraibile = 0, iva = 0;
};

class StatoPartita {
public:
    StatoPartita();
    ~StatoPartita();
    StatoPartita(const StatoPartita &) = delete;
    StatoPartita &operator=(const StatoPartita &) = delete;

    // Opens the form's state in the mode of the parameters: a new entry, or the stored entry
    // `lnaggiorna` (read, its lines out of the year totals in memory, the controls set by its
    // kind and state; an unknown number shows its message and opens nothing). False, with `lasterror` set and any message shown, when no
    // fiscal year is current, its row or its totals cannot be read, or a formula of the
    // transaction type cannot be evaluated: the form then does not open.
    bool apri(const ParametriApertura &p);
    QString lasterror;

    // ---- the entry ----
    TestataPartita testata;
    QList<RigaMaschera> righe;
    // The entry as plain data for the save: header with `codpartita` rebuilt from the
    // positions, and the lines.
    Partita partita() const;

    // Lines: a new line (empty, or as given) appended; a line replaced; a line removed. Positions
    // count from 0; out-of-range positions change nothing and answer false.
    int accodaRiga(const RigaMaschera &riga = {});
    bool cambiaRiga(int posizione, const RigaMaschera &riga);
    bool eliminaRiga(int posizione);
    // Puts the account on the line: group, account, sub-account, `contoalfa` and its chart
    // description (nothing shown for a missing account: the description stays empty).
    bool impostaConto(int posizione, const QString &conto);

    // The grid's checks of a line, with their warnings: the sub-account (description from the
    // chart, "Codice sottoconto errato." / msg_contoerrato otherwise; true when it has one), the
    // VAT code ("Codice IVA errato." and blanked when not in array_codiva; "IE" is kept on a
    // payment entry), the side (anything but "D" or "A" becomes "?").
    bool controllaSottoconto(int posizione);
    bool controllaCodiceIva(int posizione);
    void controllaLato(int posizione);
    // Tab in the nature cell of a line: on a valid account of the last line of an entry not
    // from a transaction type, a blank line is appended (the second line of a new movement takes
    // the side opposite to the first, once). Answers the new line's position, or -1.
    int tabSuRiga(int posizione);

    // The entry check of the save on a copy of the entry (lines rounded, empty ones dropped),
    // for the stored entry or a new one as the form has it.
    EsitoControllo controlla() const;

    // Totals of the lines as they stand, rounded to the year's currency.
    double totaleDare() const;
    double totaleAvere() const;
    double sbilancio() const;  // debits − credits
    bool bilanciata() const;

    // ---- the form's properties ----
    int inaggiornamento = 0;
    bool bloccamodifiche = false;
    int lnrifprimanota = 0;
    int lnctprotocollo = 0;
    QString codpartita1 = QStringLiteral(" "), codpartita23 = QStringLiteral("  "), codpartita4 = QStringLiteral(" "),
            codpartita5 = QStringLiteral(" "), codpartita6 = QStringLiteral(" "), codpartita7 = QStringLiteral(" "),
            codpartita8 = QStringLiteral(" ");
    double registri[8] = {};  // ra .. rh
    bool noscorporo = false;
    bool norigacliforn = false;
    int lnparticolare = 0;
    bool flagcausale = false;
    bool primavolta = false;
    bool swautom_d_a = true;
    bool dasaldare = true;
    bool registrachiude = false;
    QString parabbuoni;
    QString codpagtoanag;
    int scadpresenti = 0;
    QDate datascad1, datascad2;
    QDate dataterzascad;
    double impterzascad = 0;
    // The due dates and instalments as the payment terms last gave them; none before.
    struct ScadenzeDaTermini {
        QDate data1, data2, data3;
        double importo1 = 0, importo2 = 0, importo3 = 0;
    };
    std::optional<ScadenzeDaTermini> scadenzeDaTermini;
    // The save computes the due dates from the terms again (with the amount and date as typed
    // then) only while they are none or those the terms last gave: dates typed over them stay.
    bool scadenzeDaRicalcolare() const;
    double importoscad = 0;
    QString lcassanorm;
    bool llspesomsino = false;
    QDate savedreg, savedfatt;
    QString savenumfatt, savenum2;
    bool ctrltastifunz = false;
    // Default settlement accounts of the payments page: collections (`optconto4`), payments
    // (`optnum6`, six digits with its leading zeros).
    QString contoIncassoStd, contoPagamentoStd;
    // The year at hand: `esercur`, its currency, the currency of the document.
    int anno = 0;
    int valutaAnno = 0;
    int valutaDocumento = 0;
    // Where the first display of page 1 puts the focus once ("datareg" or "causale"; "" none).
    QString fuocoIniziale;

    ControlliPartita controlli;

    // The year's totals in memory (every `conteser` row of the year, indexed on `vocepianoc`),
    // for display; the save posts its own amounts in its transaction.
    Risultato *totaliAnno() const { return totali_.get(); }

    // ---- lines from formulas and VAT ----
    // Evaluates a transaction-type formula for line `posizione` (from 1): the registers and the
    // operation amount replaced, evaluated, rounded to the year's currency, VAT split out unless
    // `noscorporo`; stores the register of the line. `imponibile` gets the taxable amount and
    // `rigaConIva` the row of the VAT code in array_codiva (0 without split). Nothing when the
    // formula is not a valid expression (or divides by zero): `errore` says why.
    // A new entry from a transaction type: the amount of the type's line `posizione` (from 0)
    // was typed. The lines that depend on it follow the type's formulas as at the opening: the
    // lines typed stay as typed, the others are computed again, with the VAT, the party's line
    // (owing besides the amounts typed on lines without formula, with their VAT) and the cash
    // line; an imbalance left stays for the balance to show. False when nothing was computed
    // (not such an entry, not a line of the type, or a formula refused: its message shown).
    bool ricalcolaDaCausale(int posizione);

    std::optional<double> calcolaformula(int posizione, const QString &formula, double operazione, const QString &codiva,
                                         double &imponibile, int &rigaConIva, QString *errore = nullptr);
    // The line builders (sides by the table of the side and kind).
    void rigaiva(double importo, int settore, int codspesa, const QString &codiva);
    void rigacassa(const QString &conto, double importo, int settore, int codspesa);
    void rigacliforn(double importo, int settore, int codspesa, int codcliforn, const QString &lato = QString());
    // A write-off line for the difference appended to `righe`; the difference becomes its
    // absolute value; "Abbuono automatico a pareggio. Controllare!" is shown.
    static void rigaabbuono(double &differenza, int settore, int codspesa, QList<RigaMaschera> &righe);
    // The VAT preview of a line: nothing when the line has no VAT code with a rate over 0, or
    // is on a VAT account.
    std::optional<AnteprimaIva> anteprimaIva(int posizione) const;
    // "Trasporta": the line's amount becomes the cost and the deductible VAT goes onto the VAT
    // lines of that code (or a new one).
    void trasportaIva(int posizione, const AnteprimaIva &a);
    // `showcalcoloiva`: the preview, shown by the dialog when one is installed; true when it
    // was carried over.
    using DialogoIva = std::function<bool(const AnteprimaIva &)>;
    static DialogoIva impostaDialogoIva(DialogoIva dialogo);
    bool showcalcoloiva(int posizione);

    // ---- due dates and entry code ----
    // Due dates of an unpaid invoice from its payment terms (`codclifexp`): instalments rounded
    // to the currency, the remainder on the last one; a due date the terms do not give is
    // emptied. False only when the terms could not be read (the error is recorded; nothing
    // changed).
    bool faiscadautom();
    // 1 splits `codpartita` into the positions; any other value writes it back from them.
    void gestcodpartita(int cosafare);
    // The payments page for the bank advance, from the RIBA box and the header.
    void abilitasbf();
    // "Riscossione con RIBA" clicked: position 4 follows the box, then abilitasbf.
    void impostaRiba(bool spuntata);
    // A due item of the list clicked (its amount when the list has items).
    void trasformainsbf(std::optional<double> importoScadenza);

    // ---- party and forced list ----
    // After the party code was typed or picked; false when the code does not exist (message
    // shown, code set to 0) or the registry could not be read.
    bool denomclifo();
    // After `forzaelcf` was typed, and before the save.
    void ctrlspesomsino();
    // The header or lines differ from those at the opening (or the last save).
    bool modificata() const;
    // Before leaving a changed entry: the question "Vuoi registrare le modifiche?"; Registra
    // runs `registra` (the save) and answers its result; Non Registrare reverts and answers
    // true; Annulla answers false.
    bool ctrlmodifiche(const std::function<bool()> &registra);
    // Takes the entry as it stands as the unchanged state (after a save or an opening).
    void fissaStato();

private:
    bool apriComune(const ParametriApertura &p);
    bool apriMemorizzata();
    bool apriNuova(const ParametriApertura &p);
    void nuovaTestata(const ParametriApertura &p);
    void giroIva(const ParametriApertura &p);
    bool daCausale(const ParametriApertura &p);
    bool espandiCausale(const ParametriApertura &p, const Causale &c);
    // The type's lines with their amounts (those of `fissati`, by position from 0, as given)
    // and the tail the entry adds after them; false when a formula is refused.
    bool righeDaCausale(const ParametriApertura &p, const Causale &c, const QHash<int, double> &fissati,
                        QList<RigaMaschera> &tipo, QList<RigaMaschera> &coda);
    // The write-off line of a rounding difference of `righe`, appended to `coda`.
    void abbuonoDaCausale(QList<RigaMaschera> &coda);
    void venditacespite(const VenditaCespite &v);
    void fineApertura();
    void copiaParte(const AnagraficaParte &a);
    RigaMaschera nuovaRiga(const QString &conto, const QString &descr, const QString &lato, double importo) const;
    QString codiceDaPosizioni() const;
    void reimposta();

    std::unique_ptr<Risultato> totali_;
    // The opening of an entry from a transaction type (the type with it), the lines its tail
    // took, the type's lines whose amount the user typed.
    std::optional<ParametriApertura> aperturaCausale_;
    int codaCausale_ = 0;
    QSet<int> righeDigitate_;
    int ctprotacq_ = 0;  // the year's purchase protocol counter as read at the opening
    TestataPartita testataFissata_;
    QList<RigaMaschera> righeFissate_;
};

} // namespace tavrin
