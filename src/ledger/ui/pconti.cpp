/*
 * Lists the current year's accounts with their balances and opens the card of the chosen
 * sub-account. Full and searched reads both end in mostra, which rebuilds the columns, gives the
 * grid a bare pointer to the new result and then moves that result into cursor_. Button, double
 * click and sign keys all open cards through apriScheda. While a card is open inScheda_ is true;
 * once it closes, odatigen->skcontoprecsuc says whether a neighbouring sub-account must follow.
 * Init must run first, since it sets the currency and does the first read.
 */
#include "ledger/ui/pconti.h"
#include "frame/core/controlloconti.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/elencoconti.h"
#include "ledger/core/esercizio.h"
#include "ledger/ui/fuocotesto.h"
#include "ledger/ui/grigliacursore.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tavrin {

namespace {

ColoreRGB colore(const Risultato &r, int riga) { return GetColorePiano(r.valore(riga, QStringLiteral("id")).toString()); }

} // namespace

PCONTI::PCONTI(const ParametriPianoConti &parametri, QWidget *parent)
    : elenco2(parametri.llmodal, parent), griglia_(new GrigliaCursore(corpo())), descr_(new textedit_base(corpo())),
      gruppo_(new textedit_base(corpo())), conto_(new textedit_base(corpo())), sotto_(new textedit_base(corpo())),
      valuta_(new label_base(corpo()))
{
    setObjectName(QStringLiteral("PCONTI"));
    setWindowTitle(QStringLiteral("Piano dei Conti"));
    griglia_->setObjectName(QStringLiteral("Grid1"));
    descr_->setObjectName(QStringLiteral("descr"));
    gruppo_->setObjectName(QStringLiteral("gruppo"));
    conto_->setObjectName(QStringLiteral("conto"));
    sotto_->setObjectName(QStringLiteral("sotto"));
    gruppo_->setMaxLength(1);
    conto_->setMaxLength(2);
    sotto_->setMaxLength(3);
    for (textedit_base *t : {gruppo_, conto_, sotto_}) {
        t->impostaTipo(textedit_base::Tipo::Numero);
        t->setMaximumWidth(50);
    }
    L2->setText(QStringLiteral("Piano dei Conti"));

    auto *g = new QGridLayout;
    g->addWidget(new label_base(QStringLiteral("Cerca: per descrizione"), corpo()), 0, 0);
    g->addWidget(descr_, 0, 1, 1, 4);
    g->addWidget(new label_base(QStringLiteral("per numero"), corpo()), 1, 0);
    g->addWidget(gruppo_, 1, 1);
    g->addWidget(conto_, 1, 2);
    g->addWidget(sotto_, 1, 3);
    valuta_->setObjectName(QStringLiteral("valuta"));
    g->addWidget(valuta_, 1, 4, Qt::AlignRight);
    g->setColumnStretch(4, 1);
    auto *v = new QVBoxLayout(corpo());
    v->addLayout(g);
    v->addWidget(griglia_, 1);

    comando(QStringLiteral("Cerca"))->impostaClic([this] { cerca(); });
    comando(QStringLiteral("Tutto"))->setcaption(QStringLiteral("Elenco completo"));
    comando(QStringLiteral("Tutto"))->impostaClic([this] { leggiconti(); });
    comando(QStringLiteral("Apri"))->setcaption(QStringLiteral("Mastrino"));
    comando(QStringLiteral("Apri"))->impostaClic([this] { mastrino(); });
    // The chart is read-only here, so the inherited delete command is taken off the form.
    comando(QStringLiteral("Cancella"))->hide();
    connect(griglia_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { doppioclic(i.row(), i.column()); });
    resize(820, 560);
}

PCONTI::~PCONTI()
{
    // A step request left by a card must not outlive the list that would act on it.
    if (odatigen)
        odatigen->skcontoprecsuc.clear();
    // The grid is a child widget, destroyed by the Qt base class after the members, so it would
    // outlive cursor_; it lets go of the result first.
    griglia_->carica(nullptr);
}

bool PCONTI::Init()
{
    if (!elenco2::Init())
        return false;
    const int anno = odatigen ? odatigen->esercur : 0;
    const auto e = esercizioCorrente();
    // The currency falls back to 1 when there is no current year or its currency is not positive.
    // It has to be settled before leggiconti, because mostra copies it into the column functions.
    valutacur = e && e->valutaeser > 0 ? e->valutaeser : 1;
    L1->setText(anno ? QStringLiteral("Eserc. ") + QString::number(anno) : QString());
    valuta_->setText(valutacur == 1 ? QStringLiteral("Valuta: Lire") : QStringLiteral("Valuta: Euro"));
    if (odatigen)
        odatigen->skcontoprecsuc.clear();
    leggiconti();
    // An empty chart still counts as success; the form refuses to open when the first read fails
    // and leaves no cursor.
    return cursor_ != nullptr;
}

// Takes ownership of the result. The columns are set again at each call because their functions
// hold copies of the currency, the account kind and dopoRicerca as they are now.
void PCONTI::mostra(std::unique_ptr<Risultato> lettura, bool dopoRicerca)
{
    const int v = valutacur;
    const auto saldo = [v](const char *campo) {
        const QString nome = QString::fromLatin1(campo);
        return [v, nome](const Risultato &r, int riga) { return MostraDareAvere(r.valore(riga, nome).toDouble(), v); };
    };
    const int kind = qualecont();
    griglia_->impostaColonne(
        {{QStringLiteral(" Conto"), [](const Risultato &r, int riga) { return r.valore(riga, QStringLiteral("id")).toString(); },
          [](const Risultato &r, int riga) { return std::optional<ColoreRGB>(colore(r, riga)); }},
         {QStringLiteral(" Descrizione"),
          [dopoRicerca](const Risultato &r, int riga) {
              const QString classe = r.valore(riga, QStringLiteral("classe")).toString();
              // After a search the tag is decoded from the class alone; in the full list the
              // account id takes part too.
              const QString tag = dopoRicerca ? DecodClasseConto(classe)
                                              : DecodClasseSoloGr(classe, r.valore(riga, QStringLiteral("id")).toString());
              return tag + QLatin1Char(' ') +
                     PercDedPerPiano(r.valore(riga, QStringLiteral("deducirpef")).toDouble(), classe) +
                     r.valore(riga, QStringLiteral("descr")).toString();
          },
          [](const Risultato &r, int riga) { return std::optional<ColoreRGB>(colore(r, riga)); }},
         {QStringLiteral(" Per Cassa"), saldo("totcassa"),
          [](const Risultato &r, int riga) { return std::optional<ColoreRGB>(colore(r, riga)); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral(" Per Competenza"), saldo("totcompe"),
          [](const Risultato &r, int riga) { return std::optional<ColoreRGB>(colore(r, riga)); },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Riclass."),
          [](const Risultato &r, int riga) { return r.valore(riga, QStringLiteral("codbilcee")).toString(); },
          [kind](const Risultato &r, int riga) {
              const QString id = r.valore(riga, QStringLiteral("id")).toString();
              // The reclassification code may yield no colour of its own; the cell then takes the
              // colour of the account, like the rest of the row.
              const auto c = GetColorePiano(id, r.valore(riga, QStringLiteral("codbilcee")).toString(), kind);
              return std::optional<ColoreRGB>(c ? *c : GetColorePiano(id));
          }}});
    // The grid must receive the new result before cursor_ is replaced: the assignment frees the
    // old one, which the grid would otherwise still point to. Row 0 becomes current, or -1 when
    // there are no rows.
    griglia_->carica(lettura.get(), lettura && lettura->righe() > 0 ? 0 : -1);
    cursor_ = std::move(lettura);
    cursor = cursor_ ? cursor_->nome() : QString();
    griglia_->setColumnWidth(0, 70);
    griglia_->setColumnWidth(1, 360);
    griglia_->setColumnWidth(2, 120);
    griglia_->setColumnWidth(3, 120);
}

void PCONTI::leggiconti()
{
    auto r = pianoConTotali(odatigen ? odatigen->esercur : 0);
    // A failed read reports the error and leaves the previous list in place.
    if (!r) {
        IOErr();
        return;
    }
    mostra(std::move(r), false);
}

void PCONTI::cerca()
{
    // An empty box or text that is no number gives 0. With "1", "02" and an empty third box the
    // search gets 1, 2 and 0.
    gruppo = gruppo_->text().trimmed().toInt();
    conto = conto_->text().trimmed().toInt();
    sotto = sotto_->text().trimmed().toInt();
    Condizione c;
    switch (sceltaRicercaPiano(gruppo, conto, sotto, descr_->text())) {
    // Leaves before any read, so the rows already listed stay.
    case EsitoRicercaPiano::DatiInsufficienti: FaMyAlert(testoDatiInsufficienti()); return;
    case EsitoRicercaPiano::PerDescrizione: c = descrizioneContiene(descr_->text().trimmed()); break;
    case EsitoRicercaPiano::PerNumero: c = contiPerNumero(gruppo, conto, sotto); break;
    }
    auto r = pianoConTotali(odatigen ? odatigen->esercur : 0, c);
    if (!r) {
        IOErr();
        return;
    }
    mostra(std::move(r), true);
}

void PCONTI::mastrino()
{
    const int riga = griglia_->corrente();
    // A row whose sotto is 0 is not a sub-account and has no card.
    if (!cursor_ || riga < 0 || cursor_->valore(riga, QStringLiteral("sotto")).toInt() <= 0) {
        FaMyAlert(QStringLiteral("Non risulta selezionato un sottoconto."));
        return;
    }
    apriScheda(riga);
}

void PCONTI::doppioclic(int riga, int colonna)
{
    // The same test as in mastrino, but a double click on such a row is ignored without a message.
    if (!cursor_ || riga < 0 || riga >= cursor_->righe() || cursor_->valore(riga, QStringLiteral("sotto")).toInt() <= 0)
        return;
    // Columns 2 and 3 are the cash and accrual balances as ordered in mostra, so moving a column
    // there means changing this line. A click on the cash balance passes 2, on the accrual one 1,
    // elsewhere 0; the card's Init reads the value and sets it back to 0.
    lnskcontopercassa = colonna == 2 ? 2 : colonna == 3 ? 1 : 0;
    apriScheda(riga);
}

void PCONTI::apriScheda(int riga)
{
    if (!otavrin || inScheda_)
        return;
    inScheda_ = true;
    otavrin->apriskconto({.llmodal = true,
                          .conto = cursor_->valore(riga, QStringLiteral("id")).toString(),
                          .titolo = cursor_->valore(riga, QStringLiteral("descr")).toString(),
                          .valuta = valutacur});
    // The flag must drop before the request is looked at, since richiestaScheda returns at once
    // while it is set.
    inScheda_ = false;
    richiestaScheda();
}

// Runs after a card closes and when the window becomes active. The card's Init empties the
// request, so a card closed without asking for a neighbour ends the chain.
void PCONTI::richiestaScheda()
{
    if (!odatigen || inScheda_)
        return;
    const QString r = odatigen->skcontoprecsuc;
    if (r == QLatin1String("+"))
        aprialtroc(43);
    else if (r == QLatin1String("-"))
        aprialtroc(45);
}

void PCONTI::aprialtroc(int tasto)
{
    if (!cursor_ || cursor_->righe() == 0)
        return;
    const bool avanti = tasto == 43;
    // With no current row (-1) the search starts from row 0.
    const int da = std::max(0, griglia_->corrente());
    const auto trovata = sottocontoVicino(*cursor_, da, avanti);
    if (!trovata) {
        // No further sub-account in that direction: the grid goes to the end of the list and no
        // card opens. In a list of 50 rows "+" stops at row 49, "-" at row 0.
        griglia_->vai(avanti ? cursor_->righe() - 1 : 0);
        return;
    }
    griglia_->vai(*trovata);
    apriScheda(*trovata);
}

bool PCONTI::tastopremuto(QKeyEvent *e)
{
    if (e->text() == QLatin1String("+") || e->text() == QLatin1String("-")) {
        // Typed into a text box the sign is text; elsewhere it moves between cards.
        if (!fuocoSuTesto(this)) {
            aprialtroc(e->text() == QLatin1String("+") ? 43 : 45);
            return true;
        }
    }
    return elenco2::tastopremuto(e);
}

bool PCONTI::event(QEvent *e)
{
    const bool r = elenco2::event(e);
    // Activation while a card is still open does nothing, thanks to inScheda_.
    if (e->type() == QEvent::WindowActivate)
        richiestaScheda();
    return r;
}

void PCONTI::stamp()
{
    if (!oreportenv || !cursor_)
        return;
    oreportenv->reset();
    // Set after reset, so that the reset cannot undo it.
    oreportenv->valutacur = valutacur;
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("PCONTI*"), QStringLiteral("PCONTI"));
    // A report number below 1 means no report was chosen, and nothing is printed.
    if (oreportenv->param_reportnum < 1)
        return;
    oreportenv->stampapredefinita(*cursor_);
}

} // namespace tavrin
