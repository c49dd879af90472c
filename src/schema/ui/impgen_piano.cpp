// The chart-of-accounts page and the reclassified income statement page of the settings form.
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "schema/core/aggiornaeconricl.h"
#include "schema/core/eliminazioneconto.h"
#include "schema/core/tabelleimpostazioni.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/controlliform.h"
#include "schema/ui/grigliarisultato.h"
#include "schema/ui/impgen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {


// Builds the page empty: rows arrive only when leggipiano runs, and that needs grigliapiano_ to
// exist already. The widgets kept in members are the ones that cerca, procedi, spegnielimdisab and
// the reload use after the page is built.
void IMPGEN::costruiscipiano(QWidget *p)
{
    auto *v = new QVBoxLayout(p);
    v->addWidget(etichetta(p, QStringLiteral("L1"), QString()));
    grigliapiano_ = new GrigliaRisultato(p);
    grigliapiano_->setObjectName(QStringLiteral("Grid1"));
    // Every cell of a row has the row's colour: red for a disabled account.
    auto colore = [](const Risultato &r, int i) -> std::optional<ColoreRGB> {
        // This test comes before the lookup by id, so a disabled account is red whatever colour
        // its id would get from GetColorePiano.
        if (r.valore(i, QStringLiteral("codbilcee")).toString() == QLatin1String("DISAB"))
            return ColoreRGB{255, 0, 0};
        return GetColorePiano(r.valore(i, QStringLiteral("id")).toString());
    };
    QList<GrigliaRisultato::Colonna> colonne = {
        GrigliaRisultato::campo(QStringLiteral("Conto"), QStringLiteral("id")),
        {QStringLiteral("Descrizione"),
         [](const Risultato &r, int i) {
             // The cell joins the decoded class, the deductible percentage and the stored
             // description. Its text therefore differs from the plain `descr`, which is why cerca
             // and the two confirmation messages read `descr` from piano_ and not from the grid.
             const QString classe = r.valore(i, QStringLiteral("classe")).toString();
             return DecodClasseSoloGr(classe, r.valore(i, QStringLiteral("id")).toString()) + QLatin1Char(' ') +
                    PercDedPerPiano(r.valore(i, QStringLiteral("deducirpef")).toDouble(), classe) +
                    r.valore(i, QStringLiteral("descr")).toString();
         }},
        GrigliaRisultato::campo(QStringLiteral("Riclass."), QStringLiteral("codbilcee"))};
    // The loop variable is a reference so that the colour function lands in the list itself; with
    // a copy the columns would reach the grid without a background.
    for (auto &c : colonne)
        c.sfondo = colore;
    grigliapiano_->impostaColonne(colonne);
    // A click gives the description search a new starting row, so the end-of-list flag is dropped,
    // and the Procedi button is set again for the clicked account.
    connect(grigliapiano_, &QTableWidget::cellClicked, this, [this] {
        oltrefine_ = false;
        spegnielimdisab();
    });
    v->addWidget(grigliapiano_, 1);

    auto *g = new QGridLayout;
    auto *c1 = bottone(p, QStringLiteral("C1"), QStringLiteral("&Aggiungi nuova Voce"));
    auto *c2 = bottone(p, QStringLiteral("C2"), QStringLiteral("&Modifica la Voce selez."));
    connect(c1, &QPushButton::clicked, this, &IMPGEN::aggiungivoce);
    connect(c2, &QPushButton::clicked, this, &IMPGEN::modificavoce);
    g->addWidget(c1, 0, 0);
    g->addWidget(c2, 0, 1);
    g->addWidget(etichetta(p, QStringLiteral("L4"), QStringLiteral("Numero:")), 1, 0);
    auto *numeri = new QHBoxLayout;
    // The three boxes follow the parts of a six-character id, one, two and three digits: 101001 is
    // typed as 1, 01 and 001.
    T2_ = casella(p, QStringLiteral("T2"), 1);
    T3_ = casella(p, QStringLiteral("T3"), 2);
    T4_ = casella(p, QStringLiteral("T4"), 3);
    numeri->addWidget(T2_);
    numeri->addWidget(T3_);
    numeri->addWidget(T4_);
    g->addLayout(numeri, 1, 1);
    g->addWidget(etichetta(p, QStringLiteral("L3"), QStringLiteral("Descrizione:")), 2, 0);
    T1_ = casella(p, QStringLiteral("T1"));
    g->addWidget(T1_, 2, 1);
    auto *c3 = bottone(p, QStringLiteral("C3"), QStringLiteral("Cerca per:"));
    connect(c3, &QPushButton::clicked, this, &IMPGEN::cerca);
    // The button spans grid rows 1 and 2, beside both the number and the description, because
    // cerca uses the two as alternatives.
    g->addWidget(c3, 1, 2, 2, 1);
    OG1piano_ = new optgroup_base(p);
    OG1piano_->setObjectName(QStringLiteral("OG1"));
    OG1piano_->opzione(1)->setText(QStringLiteral("Elimina la Voce"));
    OG1piano_->opzione(2)->setText(QStringLiteral("Disabilita la Voce"));
    g->addWidget(OG1piano_, 3, 0);
    C4piano_ = bottone(p, QStringLiteral("C4"), QStringLiteral("&Procedi"));
    connect(C4piano_, &QPushButton::clicked, this, &IMPGEN::procedi);
    g->addWidget(C4piano_, 3, 1);
    v->addLayout(g);
}

// Rereads the chart and refills the grid from the same result. The other methods use a grid row
// number as an index into piano_, so the two must be replaced together and in the same order.
// Without a connection, or when the query gives no result, both stay empty.
void IMPGEN::leggipiano()
{
    grigliapiano_->setRowCount(0);
    piano_.reset();
    if (!odbzelnor)
        return;
    piano_ = pianoCompleto(*odbzelnor);
    if (piano_)
        grigliapiano_->carica(*piano_);
}

void IMPGEN::spegnielimdisab()
{
    const int riga = grigliapiano_->corrente();
    // Ids ending in 000 stand for whole groups or accounts and can be neither deleted nor
    // disabled: 101000 turns the button off, 101001 turns it on. With no current row it is off
    // too.
    C4piano_->setEnabled(riga >= 0 && !grigliapiano_->testo(riga, 0).endsWith(QLatin1String("000")));
}

// Tries the number first and the description second. A number found in the grid ends the search at
// once, whatever the description box holds.
void IMPGEN::cerca()
{
    // toInt gives 0 for an empty or non-numeric box, so the id is built even when no number was
    // typed and the check below decides whether it can be used.
    gruppo = T2_->text().toInt();
    conto = T3_->text().toInt();
    sotto = T4_->text().toInt();
    const QString id = CreaIDConto(gruppo, conto, sotto);
    if (ControllaConto(id, false)) {
        // A number that passes the check but has no row in the grid is not reported here: the code
        // goes on to the description search.
        for (int i = 0; i < grigliapiano_->rowCount(); ++i) {
            if (grigliapiano_->testo(i, 0) == id) {
                grigliapiano_->vai(i);
                oltrefine_ = false;
                return;
            }
        }
    }
    const QString testo = T1_->text().trimmed();
    // At least three characters are wanted after trimming. This message also appears when only a
    // number was typed and it led to no row.
    if (testo.size() < 3) {
        FaMyAlert(QStringLiteral("Dati insufficienti o errati."));
        return;
    }
    // After a search has run off the end, pressing again does nothing until a click in the grid or
    // a successful number search clears the flag.
    if (oltrefine_ || !piano_)
        return;
    // Starting one row below the current one makes repeated presses walk through the matches: from
    // row 4 the scan begins at row 5, and from -1 it begins at row 0.
    for (int i = grigliapiano_->corrente() + 1; i < piano_->righe(); ++i) {
        if (piano_->valore(i, QStringLiteral("descr")).toString().contains(testo, Qt::CaseInsensitive)) {
            grigliapiano_->vai(i);
            return;
        }
    }
    // Past the last row: no current row until the user picks one.
    grigliapiano_->vai(-1);
    // With the current row gone, the next scan would start again from the top; the flag stops that
    // wrap-around.
    oltrefine_ = true;
}

void IMPGEN::procedi()
{
    const int riga = grigliapiano_->corrente();
    if (riga < 0)
        return;
    const QString id = grigliapiano_->testo(riga, 0);
    // Any value other than 2 counts as deletion, so disabling happens only when the second option
    // is the one chosen.
    const bool elimina = OG1piano_->valore() != 2;
    // Tested here as well as in spegnielimdisab, because the button is updated on mouse clicks
    // while the current row can also change from the keyboard.
    if (id.endsWith(QLatin1String("000"))) {
        FaMyAlert((elimina ? QStringLiteral("Non si possono eliminare ") : QStringLiteral("Non si possono disabilitare ")) +
                  QStringLiteral("interi Gruppi o Conti"));
        return;
    }
    // Neither branch has been confirmed yet: each method asks the user itself before it touches
    // the account.
    if (elimina)
        eliminaconto();
    else
        disabconto();
}

void IMPGEN::eliminaconto()
{
    const int riga = grigliapiano_->corrente();
    if (riga < 0 || !piano_)
        return;
    // Id and description come from the loaded result, so the question shows the plain description
    // without the class and percentage of the grid cell.
    const QString id = piano_->valore(riga, QStringLiteral("id")).toString().trimmed();
    const QString descr = piano_->valore(riga, QStringLiteral("descr")).toString().trimmed();
    // Only the answer "S" goes on; any other one leaves the account alone.
    if (FaMyAlert(QStringLiteral("Confermi l'eliminazione del conto: ") + id + QStringLiteral(" - ") + descr, 1) !=
        QLatin1String("S"))
        return;
    WaitStart(QStringLiteral("Controllo del Partitario in corso."));
    QStringList usi;
    // The namespace must be written out: inside the class the bare name finds this member, which
    // takes no arguments, and hides the free function.
    const EsitoEliminazione esito = tavrin::eliminaconto(id, &usi);
    // The wait notice is closed before the outcome is examined, so that no message opens while it
    // is still up.
    WaitEnd();
    if (esito == EsitoEliminazione::Usato) {
        // Ledger entries have a message of their own, which wins even if other uses were found.
        // Otherwise the uses are listed, so two of them, x and y, end the message as "x, y.".
        if (usi.contains(QStringLiteral("scritture")))
            FaMyAlert(QStringLiteral("Impossibile operare. Risultano scritture che utilizzano il conto."));
        else
            FaMyAlert(msg(QStringLiteral("msg_contoinuso")) + usi.join(QStringLiteral(", ")) + QLatin1Char('.'));
        return;
    }
    leggipiano();
}

void IMPGEN::disabconto()
{
    const int riga = grigliapiano_->corrente();
    if (riga < 0 || !piano_)
        return;
    const QString id = piano_->valore(riga, QStringLiteral("id")).toString().trimmed();
    const QString descr = piano_->valore(riga, QStringLiteral("descr")).toString().trimmed();
    // Two confirmations are asked because the step is declared irreversible; the second one names
    // the account. Refusing either leaves before anything is written.
    if (FaMyAlert(QStringLiteral("ATTENZIONE! Risulta acceso il pulsante per la DISABILITAZIONE di un sottoconto. "
                                 "Confermi?"),
                  1) != QLatin1String("S"))
        return;
    if (FaMyAlert(QStringLiteral("ATTENZIONE! La disabilitazione è IRREVERSIBILE e implica che il sottoconto ") + id +
                      QStringLiteral(" - (") + descr + QStringLiteral(")  NON POTRA' ESSERE PIU' UTILIZZATO. Confermi?"),
                  1) != QLatin1String("S"))
        return;
    WaitStart(QStringLiteral("Disabilitazione del Conto in corso."));
    tavrin::disabilitaconto(id);
    WaitEnd();
    // The row numbers and colours on screen belong to the old result, so the chart is read again.
    leggipiano();
}

void IMPGEN::aggiungivoce()
{
    // Default parameters carry no chosen account, unlike modificavoce, which passes the id of the
    // current row.
    apriFormCon(QStringLiteral("AGPIANOC"), ParametriRigaPiano{}, true);
    leggipiano();
}

void IMPGEN::modificavoce()
{
    const int riga = grigliapiano_->corrente();
    // With no current row the form is not opened, but the chart is still reread below.
    if (riga >= 0)
        apriFormCon(QStringLiteral("AGPIANOC"), ParametriRigaPiano{.id = grigliapiano_->testo(riga, 0)},
                    true);
    leggipiano();
}

// ---- page 10

void IMPGEN::costruiscieconricl(QWidget *p)
{
    auto *v = new QVBoxLayout(p);
    v->addWidget(etichetta(p, QStringLiteral("L1"), QStringLiteral("Conto economico")));
    v->addWidget(etichetta(p, QStringLiteral("L2"),
                           QStringLiteral("'Rifer.to' può contenere il cod. riclassif.ne di un sottoconto del Piano "
                                          "dei Conti per reinterpretarne le operazioni")));
    grigliaricl_ = new GrigliaRisultato(p);
    grigliaricl_->setObjectName(QStringLiteral("Grid1"));
    auto coloreConto = [](const Risultato &r, int i) -> std::optional<ColoreRGB> {
        return GetColorePiano(r.valore(i, QStringLiteral("idricl")).toString());
    };
    // Copied to a local so that the lambda captures the value and not the form; the colours keep
    // the kind held when the page was built.
    const int kind = qualecont_;
    auto coloreRifer = [kind](const Risultato &r, int i) {
        return GetColorePiano(r.valore(i, QStringLiteral("idricl")).toString(),
                              r.valore(i, QStringLiteral("riferto")).toString(), kind);
    };
    QList<GrigliaRisultato::Colonna> colonne = {
        GrigliaRisultato::campo(QStringLiteral("Conto"), QStringLiteral("idricl")),
        GrigliaRisultato::campo(QStringLiteral("Descrizione"), QStringLiteral("descr")),
        GrigliaRisultato::campo(QStringLiteral("Rifer.to"), QStringLiteral("riferto"))};
    // The first two columns take their colour from the row's own account, while the reference
    // column also depends on `riferto` and the kind, so one row can show two colours.
    colonne[0].sfondo = coloreConto;
    colonne[1].sfondo = coloreConto;
    colonne[2].sfondo = coloreRifer;
    grigliaricl_->impostaColonne(colonne);
    v->addWidget(grigliaricl_, 1);

    auto *g = new QGridLayout;
    g->addWidget(etichetta(p, QStringLiteral("L9"), QStringLiteral("Formazione del piano:")), 0, 0);
    OG1ricl_ = new optgroup_base(p);
    OG1ricl_->setObjectName(QStringLiteral("OG1"));
    OG1ricl_->opzione(1)->setText(QStringLiteral("Nuovo Conto"));
    OG1ricl_->opzione(2)->setText(QStringLiteral("Modifica Conto"));
    // Pressing either option empties the boxes, even the one already chosen, so text typed for one
    // mode is not carried into the other. The boxes are created further down; the lambda reads the
    // members only at click time, when they exist.
    for (QRadioButton *b : OG1ricl_->findChildren<QRadioButton *>())
        connect(b, &QRadioButton::clicked, this, [this] {
            TE1_->clear();
            TE2_->clear();
            TE3_->clear();
        });
    g->addWidget(OG1ricl_, 0, 1);
    g->addWidget(etichetta(p, QStringLiteral("L3"), QStringLiteral("Conto")), 1, 0);
    TE1_ = casella(p, QStringLiteral("TE1"));
    // Six characters hold a full id, such as 101001: group 1, account 01, sub-account 001. The
    // limit bounds the length only, not which characters are typed.
    TE1_->setMaxLength(6);
    g->addWidget(TE1_, 1, 1);
    g->addWidget(etichetta(p, QStringLiteral("L4"), QStringLiteral("Descrizione")), 2, 0);
    TE2_ = casella(p, QStringLiteral("TE2"));
    TE2_->setMaxLength(50);
    g->addWidget(TE2_, 2, 1);
    g->addWidget(etichetta(p, QStringLiteral("L5"), QStringLiteral("Rifer.to")), 3, 0);
    g->addWidget(etichetta(p, QStringLiteral("L6"), QStringLiteral("riclassificato")), 4, 0);
    TE3_ = casella(p, QStringLiteral("TE3"));
    TE3_->setMaxLength(5);
    g->addWidget(TE3_, 3, 1);
    g->addWidget(etichetta(p, QStringLiteral("L7"),
                           QStringLiteral("Il codice  conto  (6 caratteri) è composto da: Gruppo ( 1carattere) - "
                                          "Conto (2 c.) - Sottoconto (3 c.).  Es. 101001")),
                 5, 0, 1, 3);
    g->addWidget(etichetta(p, QStringLiteral("L8"),
                           QStringLiteral("I gruppi possono essere solo  1 e 2 (es. 1= Ricavi, 2 = Costi) - I conti "
                                          "da 01 a 99 - I sottoconti da 001 a 999")),
                 6, 0, 1, 3);
    auto *c1 = bottone(p, QStringLiteral("C1"), QStringLiteral("AGGIORNA"));
    auto *c2 = bottone(p, QStringLiteral("C2"), QStringLiteral("Stampa"));
    connect(c1, &QPushButton::clicked, this, &IMPGEN::aggiorna);
    connect(c2, &QPushButton::clicked, this, &IMPGEN::stampricl);
    g->addWidget(c1, 1, 2);
    g->addWidget(c2, 2, 2);
    v->addLayout(g);
}

void IMPGEN::leggieconricl()
{
    // The rows go before the result they were filled from, and a missing connection leaves the
    // page blank.
    grigliaricl_->setRowCount(0);
    econricl_.reset();
    if (!odbzelnor)
        return;
    econricl_ = righeEconomicoRiclassificato(*odbzelnor);
    if (econricl_)
        grigliaricl_->carica(*econricl_);
}

void IMPGEN::aggiorna()
{
    // Saving goes through the form's own cursor and not through odbzelnor; without a valid one the
    // button has no effect.
    if (!lcsupercursor_ || !lcsupercursor_->valido())
        return;
    // The flag is true for a new account and false only when option 2, the change of an existing
    // one, is chosen.
    const EsitoAggiorna esito = aggiornaeconricl(*lcsupercursor_->sc(), OG1ricl_->valore() != 2, TE1_->text(),
                                                 TE2_->text(), TE3_->text());
    // A refusal leaves both the grid and the typed text as they were, so the user can correct the
    // entry.
    if (esito == EsitoAggiorna::Rifiutato)
        return;
    leggieconricl();
    // A failed save keeps what was typed, so that it can be stored again.
    if (esito == EsitoAggiorna::Salvato) {
        TE1_->clear();
        TE2_->clear();
        TE3_->clear();
    }
}

void IMPGEN::stampricl()
{
    // Queries again instead of using econricl_, so the print takes the rows stored now, whatever
    // the grid shows.
    auto r = odbzelnor ? righeEconomicoRiclassificato(*odbzelnor) : nullptr;
    if (!r || r->righe() == 0) {
        FaMyAlert(QStringLiteral("Archivio privo di dati."));
        return;
    }
    if (!oreportenv)
        return;
    oreportenv->reset();
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("PCRICL"));
    // The chosen report comes back through param_report; empty means there is nothing to print
    // with, and the method ends quietly.
    if (oreportenv->param_report.isEmpty())
        return;
    oreportenv->stampapredefinita(*r);
}

} // namespace tavrin
