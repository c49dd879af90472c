/*
 * Lets the user settle an invoice: it builds the payment page in code, proposes what is due,
 * registers the payment, bank advance or credit note, and lists the related operations. The entry
 * lives in the form's shared state; the page reads and changes it directly, while the payment
 * inputs stay in the boxes until registration. On entering, the first call prepares the defaults
 * and the proposal, later ones refresh the bank advance part if it changed, and both end by
 * showing the settlement data. A flag mutes the handlers for leaving a box while the page fills
 * itself.
 */
#include "journal/ui/paginapagamenti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/notacredito.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/statopartita.h"
#include "journal/ui/partite.h"
#include "journal/core/registrazionepartita.h"
#include "journal/ui/vedipag.h"
#include "library/core/conti.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The values are Grid1's column indexes and COLONNE is their count. A new column goes before
// COLONNE and also needs a heading, a width and a text in cerca().
enum ColonnaElenco { DATA, IMPORTO, RIFERIMENTO, TIPO, SCADENZA, COLONNE };

// The box has no parent until a layout takes it. A value of 0 leaves that limit unset, as
// casellaImporto() does for the number of characters.
textedit_base *casella(const char *nome, int caratteri, int larghezza = 0)
{
    auto *t = new textedit_base;
    t->setObjectName(QString::fromLatin1(nome));
    if (caratteri > 0)
        t->impostaLarghezzaCampo(caratteri);
    if (larghezza > 0)
        t->setMaximumWidth(larghezza);
    return t;
}

textedit_base *casellaData(const char *nome)
{
    textedit_base *t = casella(nome, 10, 100);
    t->impostaTipo(textedit_base::Tipo::Data);
    t->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
    return t;
}

textedit_base *casellaImporto(const char *nome)
{
    textedit_base *t = casella(nome, 0, 110);
    t->setMinimumWidth(90);
    // A starting value: prepara() sets the currency of the entry's year on all five amount boxes.
    t->setvaluta(VALUTA_EURO);
    return t;
}

// An account box of one, two or three digits.
textedit_base *casellaConto(const char *nome, int cifre)
{
    // The width grows with the digits: 25 pixels for one, 47 for three.
    textedit_base *t = casella(nome, cifre, 14 + 11 * cifre);
    t->impostaTipo(textedit_base::Tipo::Numero);
    // Digits only, none of them required, so that leaving a box half typed still checks it.
    t->setInputMask(QString(cifre, QLatin1Char('0')));
    t->setAlignment(Qt::AlignRight);
    return t;
}

butt_base *bottone(const char *nome, const QString &testo)
{
    auto *b = new butt_base(testo);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

label_base *etichetta(const QString &testo, const char *nome = nullptr)
{
    auto *l = new label_base(testo);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// A description or result label is shown only when it has something to say.
void impostaTesto(label_base *l, const QString &testo)
{
    l->setText(testo);
    l->setVisible(!testo.isEmpty());
}

// Packs several controls into one grid cell. The margins are zero so that they line up with the
// single boxes above and below, and the stretch keeps them to the left.
QWidget *inRiga(std::initializer_list<QWidget *> controlli, bool allunga = true)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : controlli)
        h->addWidget(c);
    if (allunga)
        h->addStretch(1);
    return w;
}

} // namespace

PaginaPagamenti::PaginaPagamenti(PARTITE &form, QWidget *parent)
    : QWidget(parent), form_(form), stato_(form.stato())
{
    setObjectName(QStringLiteral("PaginaPagamenti"));
    // Handed to creascritpag() by registra(). The picker gets a whole Partita and a currency here,
    // while apriSelezionata() gives the same picker an entry number. An empty answer converts to
    // false.
    anteprima = [this](const Partita &p, int valuta) {
        return form_.apripicker(QStringLiteral("VEDIPAG"), {QVariant::fromValue(p), valuta}).toBool();
    };
    costruisci();
}

// Runs once, from the constructor. The controls are all created before the connections at the end.
// In the left grid `riga++` stands in the last cell of a row, so the label and its box share a
// number: TE1 sits in row 0 and TE2 in row 1.
void PaginaPagamenti::costruisci()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(3);
    L1 = etichetta(QStringLiteral("FATTURE: Registrazione dei pagamenti"), "L1");
    QFont titolo = L1->font();
    titolo.setBold(true);
    L1->setFont(titolo);
    v->addWidget(L1);

    auto *colonne = new QHBoxLayout;
    colonne->setSpacing(10);
    v->addLayout(colonne);

    // Left: the payment.
    auto *pagamento = new QGridLayout;
    pagamento->setVerticalSpacing(2);
    colonne->addLayout(pagamento, 3);
    int riga = 0;
    TE1 = casellaData("TE1");
    pagamento->addWidget(etichetta(QStringLiteral("Data:")), riga, 0);
    pagamento->addWidget(TE1, riga++, 1);
    TE2 = casellaImporto("TE2");
    pagamento->addWidget(etichetta(QStringLiteral("Importo:")), riga, 0);
    pagamento->addWidget(TE2, riga++, 1);
    TE3 = casellaConto("TE3", 1);
    TE4 = casellaConto("TE4", 2);
    TE5 = casellaConto("TE5", 3);
    C4 = bottone("C4", QStringLiteral("&Piano dei conti"));
    pagamento->addWidget(etichetta(QStringLiteral("A mezzo conto:")), riga, 0);
    pagamento->addWidget(inRiga({TE3, TE4, TE5, C4}), riga++, 1);
    L7 = etichetta(QString(), "L7");
    L7->hide();
    pagamento->addWidget(L7, riga++, 1);
    TE6 = casellaImporto("TE6");
    // The amount due is displayed, not typed, and Tab passes over it; calcola() and registra()
    // read it back from this box.
    TE6->setReadOnly(true);
    TE6->setFocusPolicy(Qt::NoFocus);
    pagamento->addWidget(etichetta(QStringLiteral("Da corrispondere")), riga, 0);
    pagamento->addWidget(TE6, riga++, 1);
    CK3 = new check_base;
    CK3->setObjectName(QStringLiteral("CK3"));
    CK3->setText(QStringLiteral("Con Abbuono a saldo"));
    pagamento->addWidget(CK3, riga++, 0, 1, 2);
    TE9 = casellaImporto("TE9");
    L10 = etichetta(QStringLiteral("Importo dell'abbuono:"), "L10");
    C2 = bottone("C2", QStringLiteral("(Calcola)"));
    // Options count from 1. registra() passes 2 for "In più" and 1 otherwise, and calcola()
    // selects one of them from the computed sign.
    OG1 = new optgroup_base;
    OG1->setObjectName(QStringLiteral("OG1"));
    OG1->opzione(1)->setText(QStringLiteral("In meno"));
    OG1->opzione(2)->setText(QStringLiteral("In più"));
    // The two options side by side, under the amount.
    if (auto *b = qobject_cast<QBoxLayout *>(OG1->layout())) {
        b->setDirection(QBoxLayout::LeftToRight);
        b->setContentsMargins(0, 0, 0, 0);
    }
    pagamento->addWidget(L10, riga, 0);
    pagamento->addWidget(inRiga({TE9, C2}), riga++, 1);
    pagamento->addWidget(inRiga({OG1}), riga++, 1);
    CK4 = new check_base;
    CK4->setObjectName(QStringLiteral("CK4"));
    CK4->setText(QStringLiteral("Registrazione spese"));
    pagamento->addWidget(CK4, riga, 0);
    auto *notaSpese = etichetta(QStringLiteral("(Viene creata una specifica scrittura aggiuntiva di spesa)"));
    notaSpese->setWordWrap(true);
    pagamento->addWidget(notaSpese, riga++, 1);
    TE10 = casellaImporto("TE10");
    pagamento->addWidget(etichetta(QStringLiteral("Importo della spesa")), riga, 0);
    pagamento->addWidget(TE10, riga++, 1);
    TE11 = casellaConto("TE11", 1);
    TE12 = casellaConto("TE12", 2);
    TE13 = casellaConto("TE13", 3);
    L14 = etichetta(QString(), "L14");
    L14->hide();
    pagamento->addWidget(etichetta(QStringLiteral("Conto di spesa")), riga, 0);
    pagamento->addWidget(inRiga({TE11, TE12, TE13, L14}), riga++, 1);
    C3 = bottone("C3", QStringLiteral("&Registra il pagamento"));
    pagamento->addWidget(C3, riga++, 0, 1, 2);
    pagamento->setRowStretch(riga, 1);
    pagamento->setColumnStretch(1, 1);

    // Right: the bank advance, the settlement data, the credit note.
    auto *destra = new QVBoxLayout;
    destra->setSpacing(2);
    colonne->addLayout(destra, 2);
    // The numbers carry meaning elsewhere: 1 and 3 leave registration to C3, 2 hands it to C7, and
    // 3 also proposes an account in sceltaIncasso().
    OG2 = new optgroup_base;
    OG2->setObjectName(QStringLiteral("OG2"));
    OG2->opzione(1)->setText(QStringLiteral("Incasso"));
    OG2->opzione(2)->setText(QStringLiteral("Anticipazione SBF"));
    OG2->aggiungiopzione(QStringLiteral("Incasso a Buon Fine"));
    C7 = bottone("C7", QStringLiteral("&Anticipazione  SBF"));
    destra->addWidget(OG2);
    destra->addWidget(C7);
    auto *saldo = new QGridLayout;
    saldo->setVerticalSpacing(2);
    destra->addLayout(saldo);
    auto *l6 = etichetta(QStringLiteral("I dati seguenti sono di norma aggiornati automaticamente."), "L6");
    l6->setWordWrap(true);
    saldo->addWidget(l6, 0, 0, 1, 2);
    TE7 = casellaData("TE7");
    saldo->addWidget(etichetta(QStringLiteral("Data saldo:")), 1, 0);
    saldo->addWidget(TE7, 1, 1);
    TE8 = casellaImporto("TE8");
    saldo->addWidget(etichetta(QStringLiteral("Totale corrisposto")), 2, 0);
    saldo->addWidget(TE8, 2, 1);
    CK1 = new check_base;
    CK1->setObjectName(QStringLiteral("CK1"));
    CK1->setText(QStringLiteral("Partita chiusa"));
    CK2 = new check_base;
    CK2->setObjectName(QStringLiteral("CK2"));
    CK2->setText(QStringLiteral("Modifica"));
    saldo->addWidget(inRiga({CK1, CK2}), 3, 0, 1, 2);
    auto *notaModifica = etichetta(
        QStringLiteral("Salva modifica manuale in seguito a variazione delle scritture di pag.to."));
    notaModifica->setWordWrap(true);
    saldo->addWidget(notaModifica, 4, 0, 1, 2);
    saldo->setColumnStretch(1, 1);

    // One container for the whole credit note block lets prepara() hide or show it in a single
    // call.
    gruppoNota_ = new QWidget;
    gruppoNota_->setObjectName(QStringLiteral("GruppoNota"));
    auto *nota = new QGridLayout(gruppoNota_);
    nota->setContentsMargins(0, 4, 0, 0);
    nota->setVerticalSpacing(0);
    C5 = bottone("C5", QStringLiteral("Crea la Nota di credito"));
    TE14 = casellaData("TE14");
    nota->addWidget(etichetta(QStringLiteral("Chiusura di fattura insoluta"), "L18"), 0, 0, 1, 2);
    nota->addWidget(etichetta(QStringLiteral("per scrittura automatica di"), "L19"), 1, 0, 1, 2);
    nota->addWidget(etichetta(QStringLiteral("un corrispondente accredito."), "L20"), 2, 0, 1, 2);
    nota->addWidget(etichetta(QStringLiteral("Data:"), "L21"), 3, 0);
    nota->addWidget(TE14, 3, 1);
    nota->addWidget(C5, 4, 0, 1, 2);
    nota->setColumnStretch(1, 1);
    destra->addWidget(gruppoNota_);
    destra->addStretch(1);

    // Below: the related entries.
    v->addWidget(etichetta(QStringLiteral("Elenco delle operazioni effettuate:"), "L5"));
    auto *operazioni = new QHBoxLayout;
    v->addLayout(operazioni, 1);
    Grid1 = new QTableWidget(0, COLONNE);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Rif.1°nota"),
                                      QStringLiteral("Tipo"), QStringLiteral("Scadenza")});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larghezze[COLONNE] = {80, 90, 72, 120, 80};
    for (int c = 0; c < COLONNE; ++c)
        Grid1->setColumnWidth(c, larghezze[c]);
    // Replaces the fixed width given to this column above: it takes whatever space the others
    // leave.
    Grid1->horizontalHeader()->setSectionResizeMode(TIPO, QHeaderView::Stretch);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    Grid1->verticalHeader()->hide();
    // The list takes the height that is left, whatever its own wish.
    Grid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    Grid1->setMinimumHeight(64);
    operazioni->addWidget(Grid1, 1);
    auto *comandi = new QVBoxLayout;
    operazioni->addLayout(comandi);
    C1 = bottone("C1", QStringLiteral("&Cerca"));
    L17 = etichetta(QString(), "L17");
    L17->hide();
    C6 = bottone("C6", QStringLiteral("Apri per controllo"));
    C8 = bottone("C8", QStringLiteral("Apri per operare"));
    comandi->addWidget(C1);
    comandi->addWidget(L17);
    comandi->addWidget(etichetta(QStringLiteral("Seleziona e:"), "L50"));
    comandi->addWidget(C6);
    comandi->addWidget(C8);
    comandi->addStretch(1);

    // Events.
    for (textedit_base *t : {TE1, TE14})
        connect(t, &QLineEdit::editingFinished, this, [this, t] {
            // riempiendo_ is true while the page itself fills or disables boxes. Disabling the
            // focused box moves the focus and raises editingFinished, which must not be taken for
            // something the user typed.
            if (!riempiendo_)
                impostaData(leggiData(t->text()), t);
        });
    // The account is checked on leaving the last of its three boxes, since the id is made from all
    // of them.
    connect(TE5, &QLineEdit::editingFinished, this, [this] {
        if (!riempiendo_)
            lasciaContoPagamento();
    });
    connect(TE13, &QLineEdit::editingFinished, this, [this] {
        if (!riempiendo_)
            lasciaContoSpesa();
    });
    connect(C4, &QPushButton::clicked, this, [this] { pianoDeiConti(); });
    // The tick boxes use clicked, which setChecked() does not emit, so prepara() and mostra() can
    // set them without starting these handlers.
    connect(CK3, &QCheckBox::clicked, this, [this] { abbuono(); });
    connect(C2, &QPushButton::clicked, this, [this] { calcola(); });
    connect(CK4, &QCheckBox::clicked, this, [this] { spese(); });
    connect(C3, &QPushButton::clicked, this, [this] { registra(PAGAMENTO_INCASSO); });
    connect(C7, &QPushButton::clicked, this, [this] { registra(ANTICIPAZIONE_SBF); });
    for (int i = 1; i <= 3; ++i)
        connect(OG2->opzione(i), &QRadioButton::clicked, this, [this] { sceltaIncasso(); });
    connect(C1, &QPushButton::clicked, this, [this] { cerca(); });
    connect(C6, &QPushButton::clicked, this, [this] {
        if (elencoAperto_)
            apriSelezionata(Grid1->currentRow());
    });
    connect(C8, &QPushButton::clicked, this, [this] { apriPerOperare(); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int rigaCliccata, int colonna) {
        if (!elencoAperto_ || rigaCliccata < 0 || rigaCliccata >= elenco_.size())
            return;
        // The type and due date columns do not react to a double click, and the date column needs
        // an entry number above 0.
        if ((colonna == DATA && elenco_.at(rigaCliccata).numreg > 0) || colonna == IMPORTO || colonna == RIFERIMENTO)
            apriSelezionata(rigaCliccata);
    });
    connect(CK2, &QCheckBox::clicked, this, [this] { modifica(); });
    connect(C5, &QPushButton::clicked, this, [this] { notaDiCredito(); });
    // The settlement data go into the entry as they are typed, so the form's save finds them.
    connect(TE7, &QLineEdit::textEdited, this, [this] { stato_.testata.datasaldo = leggiData(TE7->text()); });
    connect(TE7, &QLineEdit::editingFinished, this, [this] {
        // An empty or unreadable date is stored as invalid by the handler above and is not passed
        // to CntlAnnoData().
        if (!riempiendo_ && stato_.testata.datasaldo.isValid())
            CntlAnnoData(stato_.testata.datasaldo, 1);
    });
    // textEdited comes from typing and not from setText(), so a refill by mostra() is not written
    // back into the entry.
    connect(TE8, &QLineEdit::textEdited, this, [this] { stato_.testata.riscosso = TE8->importo(); });
    connect(CK1, &QCheckBox::clicked, this, [this] { stato_.testata.saldato = CK1->isChecked(); });
}

void PaginaPagamenti::abilitaAbbuono(bool abilita, bool visibile)
{
    for (QWidget *w : std::initializer_list<QWidget *>{CK3, TE9, L10, OG1, C2})
        w->setVisible(visibile);
    CK3->setEnabled(abilita);
    // The allowance amount, its sign and the calculation need both the permission and the tick.
    // With (true, true) and CK3 clear, the tick can be used but the other three stay off.
    const bool importo = abilita && CK3->isChecked();
    TE9->setEnabled(importo);
    OG1->setEnabled(importo);
    C2->setEnabled(importo);
}

// Leaves C7 alone: the bank advance button is governed by applicaSbf() and sceltaIncasso().
void PaginaPagamenti::abilitaPagamento(bool abilita)
{
    for (QWidget *w : std::initializer_list<QWidget *>{TE1, TE2, TE3, TE4, TE5, C3})
        w->setEnabled(abilita);
}

// Sets the page up for the current entry; entra() calls it while preparata_ is false. The order
// matters: defaults first, then the bank advance, then the proposal, and the blocks last, because
// earlier steps may enable C3 again.
void PaginaPagamenti::prepara()
{
    preparata_ = true;
    riempiendo_ = true;
    const TestataPartita &t = stato_.testata;
    const int valuta = valutaOEuro(stato_.valutaAnno);
    for (textedit_base *i : {TE2, TE6, TE8, TE9, TE10})
        i->setvaluta(valuta);
    // Every payment control starts off.
    CK2->setChecked(false);
    TE7->setEnabled(false);
    TE8->setEnabled(false);
    CK1->setEnabled(false);
    // Cleared before abilitaAbbuono(), which reads this tick to decide whether the amount is
    // enabled.
    CK3->setChecked(false);
    TE9->impostaImporto(0);
    abilitaAbbuono(true, true);
    CK4->setChecked(false);
    TE10->impostaImporto(0);
    for (QWidget *w : std::initializer_list<QWidget *>{TE10, TE11, TE12, TE13})
        w->setEnabled(false);
    impostaTesto(L17, QString());
    gruppoNota_->hide();
    gruppoNota_->setEnabled(false);
    C7->setEnabled(false);
    OG2->impostavalore(1);
    // An entry not saved yet gets the collection choice and no proposal. The flag has to be
    // lowered on this early return too, or the boxes' handlers would stay mute.
    if (stato_.inaggiornamento <= 0) {
        // A new entry: the payment is left to the engine.
        OG2->show();
        OG2->setEnabled(true);
        C7->show();
        riempiendo_ = false;
        return;
    }
    // The bank advance.
    applicaSbf();
    // The settlement choice only for an entry not settled at registration.
    C1->setEnabled(!t.pagcontest);
    // What is due and the proposed account.
    if (const std::optional<PropostaPagamento> p = proponipagamento(
            t, {stato_.contoIncassoStd, stato_.contoPagamentoStd}, stato_.controlli.riba, stato_.valutaAnno)) {
        TE6->impostaImporto(p->dovuto);
        if (!p->conto.isEmpty()) {
            impostaConto(p->conto, TE3, TE4, TE5);
            // Kept in the state so that mostra() can show the note again after entra() has emptied
            // the label.
            stato_.lcassanorm = p->nota;
            impostaTesto(L7, stato_.lcassanorm);
        }
        // With the bank advance chosen, applicaSbf() has already put the amount of the due item in
        // TE2, and the proposal would overwrite it.
        if (OG2->valore() == 1)
            TE2->impostaImporto(p->importo);
        if (p->notaCredito) {
            gruppoNota_->show();
            gruppoNota_->setEnabled(true);
        }
    }
    bloccaSeNonPagabile();
    riempiendo_ = false;
}

// Disables controls and never enables them, so it has to come after applicaSbf(), which can turn
// C3 on.
void PaginaPagamenti::bloccaSeNonPagabile()
{
    if (motivononpagabile(stato_.testata, stato_.anno) != MotivoNonPagabile::Nessuno)
        abilitaPagamento(false);
    if (!stato_.controlli.registraPagamento)
        C3->setEnabled(false);
}

// Collects the five values the due dates page can change. entra() compares them with the last
// applied set to decide whether to refresh.
PaginaPagamenti::StatoSbf PaginaPagamenti::statoSbf() const
{
    const ControlliPartita &c = stato_.controlli;
    return {c.riba, c.sceltaIncasso, c.anticipoSbf, c.sceltaIncassoValore, stato_.importoscad};
}

void PaginaPagamenti::applicaSbf()
{
    // Recorded before the early return below, so that a hidden choice also counts as applied and
    // is not applied again on each entry.
    sbfApplicato_ = statoSbf();
    const ControlliPartita &c = stato_.controlli;
    OG2->setVisible(c.sceltaIncassoVisibile);
    C7->setVisible(c.anticipoSbfVisibile);
    OG2->setEnabled(c.sceltaIncasso);
    C7->setEnabled(c.anticipoSbf);
    if (!c.sceltaIncassoVisibile)
        return;
    // Compared as text with the caption of option 2, so the two spellings must stay the same.
    // Another value, the empty one included, selects option 1.
    const bool sbf = c.sceltaIncassoValore == QLatin1String("Anticipazione SBF");
    OG2->impostavalore(sbf ? 2 : 1);
    C3->setEnabled(c.registraPagamento);
    abilitaAbbuono(c.abbuonoVisibile, c.abbuonoVisibile);
    // A due item amount of 0 or less is shown as 0.
    if (sbf)
        TE2->impostaImporto(stato_.importoscad > 0 ? stato_.importoscad : 0.0);
}

// Control state is decided here each time the page is entered. A change in the bank advance values
// is applied on later visits for saved entries alone; a new entry keeps the defaults of prepara().
void PaginaPagamenti::entra()
{
    if (!preparata_) {
        prepara();
    } else if (stato_.inaggiornamento > 0 && !(statoSbf() == sbfApplicato_)) {
        // The bank-receipt mark or the due item of the due-dates page changed since.
        applicaSbf();
        bloccaSeNonPagabile();
    }
    const TestataPartita &t = stato_.testata;
    // Tested again on each entry and after the refresh, because applicaSbf() may just have enabled
    // the button.
    if (CodicePartita(stato_.codpartita1).pagamentiBloccati())
        C3->setEnabled(false);
    if (!stato_.bloccamodifiche) {
        if (t.movimento()) {
            TE1->setEnabled(false);
            TE2->setEnabled(false);
            TE6->setEnabled(false);
        }
        // No account proposed yet: the label stays empty (no placeholder to read).
        impostaTesto(L7, QString());
    }
    // Comes after the label was emptied: mostra() puts the account note back when the state holds
    // one.
    mostra();
    if (TE1->isEnabled())
        TE1->setFocus();
}

void PaginaPagamenti::mostra()
{
    const QString titolo = stato_.controlli.titoloPagina3;
    L1->setText(titolo.isEmpty() ? QStringLiteral("FATTURE: Registrazione dei pagamenti") : titolo);
    // The title is set even before the first preparation, but the boxes wait until prepara() has
    // given them a currency.
    if (!preparata_)
        return;
    riempiendo_ = true;
    const TestataPartita &t = stato_.testata;
    // The box being typed in is left alone, since rewriting its text would disturb the input; its
    // value is already in the state.
    QWidget *fuoco = QApplication::focusWidget();
    if (fuoco != TE7)
        TE7->setText(formatoData(t.datasaldo));
    if (fuoco != TE8)
        TE8->impostaImporto(t.riscosso);
    CK1->setChecked(t.saldato);
    if (!stato_.lcassanorm.isEmpty())
        impostaTesto(L7, stato_.lcassanorm);
    riempiendo_ = false;
}

// Keeps one date for the payment and the credit note. TE1 and TE14 mirror each other, and
// dataratamask_ is what calcola(), registra() and notaDiCredito() use.
void PaginaPagamenti::impostaData(const QDate &giorno, textedit_base *da)
{
    dataratamask_ = giorno;
    riempiendo_ = true;
    // The box the date came from keeps its text when the date is valid; an unreadable one is
    // rewritten in both boxes.
    for (textedit_base *t : {TE1, TE14})
        if (t != da || !giorno.isValid())
            t->setText(formatoData(giorno));
    riempiendo_ = false;
    if (!giorno.isValid())
        return;
    CntlAnnoData(giorno, 0);
    // From 2002 on both amounts are in euro. The number is read before the currency changes and
    // written back unconverted, so 100 stays 100; 31-12-2001 changes nothing.
    if (giorno.year() > 2001) {
        for (textedit_base *t : {TE2, TE9}) {
            const double v = t->importo();
            t->setvaluta(VALUTA_EURO);
            t->impostaImporto(v);
        }
    }
}

// Leading zeros do not matter, as "01" and "1" both give 1, and an empty box counts as 0.
QString PaginaPagamenti::contoDa(textedit_base *g, textedit_base *c, textedit_base *s) const
{
    return CreaIDConto(g->text().trimmed().toInt(), c->text().trimmed().toInt(), s->text().trimmed().toInt());
}

void PaginaPagamenti::impostaConto(const QString &id, textedit_base *g, textedit_base *c, textedit_base *s)
{
    int gruppo = 0, conto = 0, sotto = 0;
    TraduciIDConto(id, gruppo, conto, sotto);
    // The previous flag is restored rather than cleared, because prepara() calls this in the
    // middle of its own filling and must stay muted afterwards.
    const bool prima = riempiendo_;
    riempiendo_ = true;
    g->setText(QString::number(gruppo));
    // Padded to the width of the boxes: account 1 and subaccount 1 are shown as "01" and "001".
    c->setText(QStringLiteral("%1").arg(conto, 2, 10, QLatin1Char('0')));
    s->setText(QStringLiteral("%1").arg(sotto, 3, 10, QLatin1Char('0')));
    riempiendo_ = prima;
}

void PaginaPagamenti::lasciaContoPagamento()
{
    const QString id = contoDa(TE3, TE4, TE5);
    impostaTesto(L7, ControllaConto(id, true) ? GetSoloDescrconto(id).trimmed() : QString());
    // The proposal's note no longer fits an account entered by hand; if it were kept, mostra()
    // would put it over the new description.
    stato_.lcassanorm.clear();
}

void PaginaPagamenti::lasciaContoSpesa()
{
    const QString id = contoDa(TE11, TE12, TE13);
    if (!ControllaConto(id, true)) {
        impostaTesto(L14, QString());
        return;
    }
    // The question is put just for accounts outside class C; for the others && stops before
    // SeiSicuro().
    if (GetCodClasseCompe(id).trimmed() != QLatin1String("C") &&
        !SeiSicuro(QStringLiteral("Sei sicuro di utilizzare un conto non rientrante nei costi?")))
        return;
    impostaTesto(L14, GetSoloDescrconto(id).trimmed());
}

void PaginaPagamenti::pianoDeiConti()
{
    const QString id = form_.apripicker(QStringLiteral("CD_CONTI"), {QVariant::fromValue(ParametriCdConti{.solosotto = true})}).toString().trimmed();
    if (id.isEmpty())
        return;
    // One button serves two accounts. The choice goes to the expense account when expenses are
    // ticked and the payment account already has a last part, for example TE5 at "001"; otherwise
    // it fills the payment account. The payment account therefore has to be filled first.
    if (CK4->isChecked() && TE5->text().trimmed().toInt() >= 1) {
        impostaConto(id, TE11, TE12, TE13);
        impostaTesto(L14, GetSoloDescrconto(id).trimmed());
    } else {
        impostaConto(id, TE3, TE4, TE5);
        impostaTesto(L7, GetSoloDescrconto(id).trimmed());
        stato_.lcassanorm.clear();
    }
}

void PaginaPagamenti::abbuono()
{
    if (const QString rifiuto = rifiutoabbuono(qualecont(), stato_.parabbuoni); !rifiuto.isEmpty()) {
        // The box has already changed state when clicked arrives, so a refusal has to take the
        // tick back.
        CK3->setChecked(false);
        FaMyAlert(rifiuto);
        return;
    }
    if (!documentodasaldare(stato_.testata))
        return;
    const bool spuntato = CK3->isChecked();
    if (!spuntato)
        TE9->impostaImporto(0);
    TE9->setEnabled(spuntato);
    OG1->setEnabled(spuntato);
    C2->setEnabled(spuntato);
}

void PaginaPagamenti::calcola()
{
    // Works on the boxes as they stand: amount paid, amount due and the shared date. The result
    // overwrites both the allowance amount and its sign.
    const std::optional<AbbuonoCalcolato> a =
        calcolaabbuono(TE2->importo(), TE6->importo(), dataratamask_, stato_.valutaAnno);
    if (!a) {
        IOErr();
        return;
    }
    TE9->impostaImporto(a->importo);
    OG1->impostavalore(a->segno);
}

void PaginaPagamenti::spese()
{
    if (!documentodasaldare(stato_.testata))
        return;
    const bool spuntato = CK4->isChecked();
    // Unticking clears the amount but leaves the expense account, which is there again if the tick
    // returns.
    if (!spuntato)
        TE10->impostaImporto(0);
    for (QWidget *w : std::initializer_list<QWidget *>{TE10, TE11, TE12, TE13})
        w->setEnabled(spuntato);
}

void PaginaPagamenti::sceltaIncasso()
{
    const int scelta = OG2->valore();
    const bool sbf = scelta == 2;
    C7->setEnabled(sbf);
    C3->setEnabled(!sbf);
    // The allowance is hidden and disabled together with C3 while the bank advance is selected,
    // and comes back with the other two options.
    abilitaAbbuono(!sbf, !sbf);
    if (scelta == 3) {
        const auto conti = contiImpostazioniOAvviso();
        // Without the settings the buttons have already been switched, but the account and the
        // amount keep their values.
        if (!conti)
            return;
        const QString &contoSbf = conti->optconto3;
        impostaConto(contoSbf, TE3, TE4, TE5);
        impostaTesto(L7, GetSoloDescrconto(contoSbf).trimmed());
        TE2->impostaImporto(0);
    }
}

// Gathers the boxes into a DatiPagamento, has the entry created and reports its number through
// lnrifprimanota. `modo` tells a plain collection from a bank advance and also decides whether the
// form closes.
void PaginaPagamenti::registra(int modo)
{
    form_.writebuffer();
    DatiPagamento d;
    d.data = dataratamask_;
    d.importo = TE2->importo();
    d.conto = contoDa(TE3, TE4, TE5);
    d.dovuto = TE6->importo();
    // An amount left in TE9 counts for nothing unless the allowance is ticked.
    d.abbuono = CK3->isChecked() ? TE9->importo() : 0;
    d.segnoAbbuono = OG1->valore() == 2 ? 2 : 1;
    d.spese = CK4->isChecked();
    d.importoSpesa = TE10->importo();
    d.contoSpesa = contoDa(TE11, TE12, TE13);
    d.bloccoPagamenti = CodicePartita(stato_.codpartita1).pagamentiBloccati();
    // The block is tested here as well, since entra() disables C3 for it but not C7.
    if (d.bloccoPagamenti)
        return;
    EsitoPagamento e;
    if (odbzelnor)
        ripetiSeOccupato(*odbzelnor, [&] {
            // Taken from the state inside the lambda, so a repeated attempt starts from the entry
            // and not from a document changed by the attempt before.
            Partita documento = stato_.partita();
            e = creascritpag(modo, documento, d, opzioniRegistrazione(stato_), anteprima);
            return e.registrato;
        });
    if (!e.registrato) {
        stato_.lnrifprimanota = 0;  // a refused payment leaves nothing for the opener to show
        return;
    }
    stato_.lnrifprimanota = e.lnrifprimanota;
    if (modo == PAGAMENTO_INCASSO) {
        // The invoice was saved with the payment: the form closes, the opener shows the answer.
        form_.chiudisubito();
        return;
    }
    // After a bank advance the form stays open, and the disabled button keeps a second click from
    // registering it again.
    C7->setEnabled(false);
}

void PaginaPagamenti::cerca()
{
    if (stato_.testata.pagcontest)
        return;
    // The old list is dropped first, so after a failed or empty search elencoAperto_ is false and
    // the opening commands have no stale rows to act on.
    elencoAperto_ = false;
    elenco_.clear();
    Grid1->setRowCount(0);
    impostaTesto(L17, QString());
    const auto trovate = cercaoperazioni(stato_.testata);
    // No value means the search failed, while an empty list means it found nothing; each has its
    // own message.
    if (!trovate) {
        IOErr();
        return;
    }
    if (trovate->isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    elenco_ = *trovate;
    elencoAperto_ = true;
    const int valuta = valutaOEuro(stato_.valutaAnno);
    // The rows must exist before setItem() can place cells in them. Row i shows elenco_[i], and
    // the opening commands rely on that, so the grid must not be sorted on its own.
    Grid1->setRowCount(int(elenco_.size()));
    for (int i = 0; i < elenco_.size(); ++i) {
        const OperazioneCollegata &o = elenco_.at(i);
        const QString testi[COLONNE] = {formatoData(o.datareg), testoValuta(o.importot, valuta, true),
                                        QString::number(o.numreg), o.causale.trimmed(), formatoData(o.datascadf1)};
        for (int c = 0; c < COLONNE; ++c) {
            auto *item = new QTableWidgetItem(testi[c]);
            if (c == IMPORTO || c == RIFERIMENTO)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(i, c, item);
        }
    }
    // Selects the first row, so the two opening buttons have something to act on at once.
    Grid1->setCurrentCell(0, DATA);
    impostaTesto(L17, QStringLiteral("Scritture: ") + QString::number(elenco_.size()));
}

void PaginaPagamenti::apriSelezionata(int riga)
{
    // currentRow() is -1 when nothing is selected, and that ends here without a message.
    if (riga < 0 || riga >= elenco_.size())
        return;
    form_.apripicker(QStringLiteral("VEDIPAG"), {elenco_.at(riga).numreg});
}

void PaginaPagamenti::apriPerOperare()
{
    const int riga = Grid1->currentRow();
    if (!elencoAperto_ || riga < 0 || riga >= elenco_.size() || elenco_.at(riga).numreg <= 0) {
        FaMyAlert(QStringLiteral("Errore nella selezione."));
        return;
    }
    // The open entry's changes are asked about first; "Annulla" keeps the form.
    if (!form_.QueryUnload())
        return;
    // Written after the question, so a refusal leaves the number as it was. The opener finds in it
    // the entry to open once this form has closed.
    stato_.lnrifprimanota = elenco_.at(riga).numreg;
    elencoAperto_ = false;
    form_.chiudisubito();
}

// Locks the three settlement controls first and then unlocks by kind: all three for a document to
// settle, the date alone for a movement. Clearing the tick leaves them locked.
void PaginaPagamenti::modifica()
{
    TE7->setEnabled(false);
    TE8->setEnabled(false);
    CK1->setEnabled(false);
    if (!CK2->isChecked())
        return;
    if (documentodasaldare(stato_.testata)) {
        TE7->setEnabled(true);
        TE8->setEnabled(true);
        CK1->setEnabled(true);
    } else if (stato_.testata.movimento()) {
        TE7->setEnabled(true);
    }
}

void PaginaPagamenti::notaDiCredito()
{
    form_.writebuffer();
    // Reset before the attempt, then filled from the outcome whether or not the note was
    // registered; the form closes on success alone.
    stato_.lnrifprimanota = 0;
    Partita fattura = stato_.partita();
    const EsitoNotaCredito e = creanotacredito(fattura, dataratamask_, opzioniRegistrazione(stato_));
    stato_.lnrifprimanota = e.lnrifprimanota;
    if (e.registrata)
        form_.chiudisubito();
}

} // namespace tavrin
