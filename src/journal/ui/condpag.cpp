/*
 * Maintains the numbered table of payment terms: the grid shows the stored rows, and a line of
 * boxes serves both for changing a term and for adding one. The option group decides which of the
 * two is active and which command is enabled. Each write is followed by a new read of the table
 * and then by a rebuild of the shared array, in that order, because the array is built from the
 * list just read. The row count doubles as the last code, which is why deletion is limited to the
 * last term.
 */
#include "journal/ui/condpag.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/condizionipagamento.h"
#include "schema/ui/controlliform.h"
#include "schema/ui/grigliarisultato.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Positions in caselle_, from T3 = 0 to T9 = 6. They hold as long as the constructor creates the
// boxes in this same order.
enum Casella { T3, T4, T5, T6, T7, T8, T9 };

// Builds a column that shows a field as a whole number; a null or non-numeric value appears as 0.
// The field name is captured by value because the grid calls the function long after this one has
// returned.
GrigliaRisultato::Colonna numero(const QString &titolo, const QString &campo)
{
    return {titolo, [campo](const Risultato &r, int riga) { return QString::number(r.valore(riga, campo).toLongLong()); }};
}

} // namespace

CONDPAG::CONDPAG(bool llmodal, QWidget *parent)
    : elenco2(llmodal, parent), griglia_(new GrigliaRisultato), og1_(new optgroup_base), ck1_(nullptr),
      anno_(new label_base)
{
    setObjectName(QStringLiteral("CONDPAG"));
    setWindowTitle(QStringLiteral("Tabella condizioni di pagamento"));
    L1->setText(QStringLiteral("Condizioni di pagamento"));
    L2->hide();
    // The base form's commands are looked up by their original names, here and in the rest of the
    // class; just the captions change. "Tutto" is therefore the command that modifies, "Apri" the
    // one that adds and "Cancella" the one that deletes.
    comando(QStringLiteral("Tutto"))->setcaption(QStringLiteral("Modifica"));
    comando(QStringLiteral("Apri"))->setcaption(QStringLiteral("Nuovo"));
    comando(QStringLiteral("Cancella"))->setcaption(QStringLiteral("Elimina"));
    for (const char *nome : {"Aiuti", "Cerca"}) {
        comando(QString::fromLatin1(nome))->setEnabled(false);
        comando(QString::fromLatin1(nome))->hide();
    }
    comando(QStringLiteral("Tutto"))->impostaClic([this] { modifica(); });
    comando(QStringLiteral("Apri"))->impostaClic([this] { nuovo(); });
    comando(QStringLiteral("Cancella"))->impostaClic([this] { elimina(); });

    QWidget *p = corpo();
    anno_->setObjectName(QStringLiteral("Eserc"));
    griglia_->setObjectName(QStringLiteral("Grid1"));
    const QString numeri = QStringLiteral("giorni");
    griglia_->impostaColonne({numero(QStringLiteral("Codice"), QStringLiteral("codice")),
                              {QStringLiteral("Descrizione"),
                               [](const Risultato &r, int riga) { return r.valore(riga, QStringLiteral("descr")).toString(); }},
                              numero(QStringLiteral("ggScad1"), numeri + QLatin1Char('1')),
                              numero(QStringLiteral("ggScad2"), numeri + QLatin1Char('2')),
                              numero(QStringLiteral("ggScad3"), numeri + QLatin1Char('3')),
                              GrigliaRisultato::campo(QStringLiteral("FM"), QStringLiteral("finemese")),
                              GrigliaRisultato::campo(QStringLiteral("RIBA"), QStringLiteral("conriba"))});
    griglia_->horizontalHeader()->setStretchLastSection(false);
    griglia_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    griglia_->setMinimumSize(560, 300);
    // A double click loads a term when it falls on the description, column 1; on the other columns
    // it does nothing.
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this](int riga, int colonna) {
        if (colonna == 1)
            caricariga(riga);
    });

    og1_->setObjectName(QStringLiteral("OG1"));
    og1_->opzione(1)->setText(QStringLiteral("Modifica"));
    og1_->opzione(2)->setText(QStringLiteral("Aggiungi"));
    og1_->impostavalore(1);
    // clicked is emitted for user actions and not when code sets the button, so scegli can call
    // impostavalore without being entered again.
    for (int n : {1, 2})
        connect(og1_->opzione(n), &QRadioButton::clicked, this, [this, n] { scegli(n); });
    // Double-clicking "Aggiungi" copies the list's current row into the boxes, keeping the next
    // free code.
    og1_->opzione(2)->installEventFilter(this);

    const struct {
        const char *nome;
        const char *etichetta;
        int caratteri;
    } caselle[] = {{"T3", "Codice", 2},  {"T4", "Descrizione", 50}, {"T5", "Scad1", 3}, {"T6", "Scad2", 3},
                   {"T7", "Scad3", 3},   {"T8", "Fine Mese", 2},    {"T9", "RIBA", 2}};
    auto *dati = new QGridLayout;
    dati->addWidget(etichetta(p, QStringLiteral("lbl_nuovi"), QStringLiteral("Nuovi dati:")), 0, 0, 1, 7);
    int colonna = 0;
    for (const auto &c : caselle) {
        auto *t = casella(p, QString::fromLatin1(c.nome));
        // The limit also cuts text set by code, which matters for the code box with its two
        // characters.
        t->setMaxLength(c.caratteri);
        t->setMinimumWidth(c.caratteri >= 50 ? 260 : 44);
        caselle_ << t;
        dati->addWidget(etichetta(p, QStringLiteral("lbl_") + QLatin1String(c.nome), QString::fromLatin1(c.etichetta)), 1, colonna);
        dati->addWidget(t, 2, colonna++);
    }
    dati->setColumnStretch(1, 1);
    ck1_ = spunta(p, QStringLiteral("CK1"), QStringLiteral("Eliminazione ultimo codice"));
    // Ticking the box is the consent that enables deletion, and clearing it disables the command
    // again.
    connect(ck1_, &QCheckBox::toggled, this, [this](bool si) { comando(QStringLiteral("Cancella"))->setEnabled(si); });

    auto *aiuto = new QVBoxLayout;
    const char *righe[] = {"I campi ggScad 1,2 e 3 indicano quanti", "giorni,  dalla data fattura,  intercorrono ",
                           "per eventuali scadenze (fino a tre).", "AD es.: 30  --  30, 60  --  30, 60, 90",
                           "Il campo F M = 'SI' sposta la scadenza", "all'ultimo giorno del mese in cui cade.",
                           "Questa tabella consente di creare,", "nelle fatture, lo:", "Scadenzario automatico.",
                           "Il  Codice non può superare due cifre.", "Il cod. 'R'  accende, nella contabile, il",
                           "controllo Riscossione con RIBA."};
    int n = 0;
    for (const char *r : righe)
        aiuto->addWidget(etichetta(p, QStringLiteral("aiuto%1").arg(++n), QString::fromUtf8(r)));
    aiuto->addStretch(1);

    auto *alto = new QHBoxLayout;
    alto->addWidget(anno_);
    alto->addStretch(1);
    auto *centro = new QHBoxLayout;
    centro->addWidget(griglia_, 1);
    centro->addLayout(aiuto);
    auto *basso = new QHBoxLayout;
    basso->addWidget(og1_);
    basso->addWidget(ck1_);
    basso->addStretch(1);
    auto *l = new QVBoxLayout(p);
    l->addLayout(alto);
    l->addLayout(centro, 1);
    l->addLayout(basso);
    l->addLayout(dati);
}

CONDPAG::~CONDPAG() = default;

bool CONDPAG::Init()
{
    if (!elenco2::Init())
        return false;
    const int anno = odatigen ? odatigen->esercur : 0;
    anno_->setText(anno > 0 ? QStringLiteral("Eserc. %1").arg(anno) : QStringLiteral("Eserc."));
    // The commands stay disabled until the user picks an option or loads a row, since the boxes
    // are still empty.
    for (const char *nome : {"Apri", "Tutto", "Cancella"})
        comando(QString::fromLatin1(nome))->setEnabled(false);
    ck1_->setEnabled(false);
    resetcampi();
    leggicond();
    return true;
}

// Reloads grid, list and last code together. After a failed read the grid is empty and codultimo
// is 0, so elimina has nothing to delete and aggiornaarray leaves the array as it was.
void CONDPAG::leggicond()
{
    griglia_->setRowCount(0);
    elenco_ = tavrin::leggicond();
    if (!elenco_) {
        IOErr();
        codultimo = 0;
        return;
    }
    cursor = elenco_->nome();
    // Codes are taken to run from 1 without gaps, so the number of rows is also the last code:
    // with 12 rows the last is 12 and the next new one 13.
    codultimo = elenco_->righe();
    griglia_->carica(*elenco_);
    for (int riga = 0; riga < griglia_->rowCount(); ++riga)
        for (int colonna : {0, 2, 3, 4})
            griglia_->item(riga, colonna)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CONDPAG::aggiornaarray()
{
    // The array follows the table, also when no term is left (the empty choice alone).
    if (elenco_)
        costruisciArrayCondpag(*elenco_);
}

void CONDPAG::resetcampi()
{
    for (textedit_base *t : caselle_) {
        t->clear();
        t->setEnabled(false);
    }
}

// Mode 1 empties and locks the boxes until a row is loaded. Mode 2 proposes the next code and
// opens the other boxes for typing.
void CONDPAG::scegli(int modo)
{
    og1_->impostavalore(modo);
    if (modo == 1) {
        comando(QStringLiteral("Tutto"))->setEnabled(true);
        comando(QStringLiteral("Apri"))->setEnabled(false);
        resetcampi();
        return;
    }
    comando(QStringLiteral("Tutto"))->setEnabled(false);
    comando(QStringLiteral("Apri"))->setEnabled(codultimo < 100);
    caselle_[T3]->setText(QString::number(codultimo + 1));
    for (int i = T4; i <= T9; ++i) {
        caselle_[i]->clear();
        caselle_[i]->setEnabled(true);
    }
    // The code is assigned by the form, so its box stays locked while adding, as it does when a
    // row is loaded.
    caselle_[T3]->setEnabled(false);
}

void CONDPAG::caricariga(int riga)
{
    // Loading is for changing a term; in add mode it would replace the proposed code with an
    // existing one.
    if (og1_->valore() != 1 || !elenco_ || riga < 0 || riga >= elenco_->righe())
        return;
    const CondizionePagamento c = condizioneDaRiga(*elenco_, riga);
    caselle_[T3]->setEnabled(false);
    for (int i = T4; i <= T9; ++i)
        caselle_[i]->setEnabled(true);
    caselle_[T3]->setText(QString::number(c.codice));
    caselle_[T4]->setText(c.campi.descr);
    caselle_[T5]->setText(QString::number(c.campi.giorni1));
    caselle_[T6]->setText(QString::number(c.campi.giorni2));
    caselle_[T7]->setText(QString::number(c.campi.giorni3));
    caselle_[T8]->setText(elenco_->valore(riga, QStringLiteral("finemese")).toString());
    caselle_[T9]->setText(elenco_->valore(riga, QStringLiteral("conriba")).toString());
    comando(QStringLiteral("Tutto"))->setEnabled(true);
    // Deleting is offered for the last term alone, because removing one from the middle would
    // break the match between row count and last code. For other rows the command is disabled
    // directly too, since toggled is not emitted when the box was already clear.
    if (c.codice == codultimo) {
        ck1_->setEnabled(true);
    } else {
        ck1_->setChecked(false);
        ck1_->setEnabled(false);
        comando(QStringLiteral("Cancella"))->setEnabled(false);
    }
}

CampiCondizione CONDPAG::campi() const
{
    return campiDaCaselle(caselle_[T4]->text(), caselle_[T5]->text(), caselle_[T6]->text(), caselle_[T7]->text(),
                          caselle_[T8]->text(), caselle_[T9]->text());
}

void CONDPAG::modifica()
{
    // The boxes are read before resetcampi empties them; the code in T3 tells which term to
    // change.
    modificacondizione(caselle_[T3]->text().trimmed().toInt(), campi());
    leggicond();
    aggiornaarray();
    resetcampi();
}

void CONDPAG::nuovo()
{
    // With 99 terms the next code would be 100, which the two-character box would cut to "10", the
    // code of an existing term.
    if (codultimo >= 99)
        return;
    if (caselle_[T4]->text().trimmed().isEmpty()) {
        FaMyAlert(QStringLiteral("La descrizione è un dato necessario."));
        return;
    }
    aggiungicondizione(caselle_[T3]->text().trimmed().toInt(), campi());
    // The boxes end up empty and locked, so the next addition starts from the option again and
    // gets a fresh code.
    resetcampi();
    leggicond();
    aggiornaarray();
}

void CONDPAG::elimina()
{
    // Deletes the last code whatever the boxes hold. With 12 terms, 12 goes, the new read sets
    // codultimo to 11 and the next addition uses 12 again.
    if (codultimo > 0)
        eliminacondizione(codultimo);
    ck1_->setChecked(false);
    ck1_->setEnabled(false);
    comando(QStringLiteral("Cancella"))->setEnabled(false);
    resetcampi();
    leggicond();
    aggiornaarray();
}

void CONDPAG::stamp()
{
    if (!oreportenv || !elenco_)
        return;
    oreportenv->reset();
    QList<QStringList> lista;
    // The choice comes back in param_reportnum; below 1 there is no report to print. What gets
    // printed is the list already in memory, without another read.
    oreportenv->chiediqualereport(lista, QStringLiteral("CONDPAG*"), QStringLiteral("CONDPAG"));
    if (oreportenv->param_reportnum < 1)
        return;
    oreportenv->stampapredefinita(*elenco_);
}

bool CONDPAG::eventFilter(QObject *o, QEvent *e)
{
    if (o == og1_->opzione(2) && e->type() == QEvent::MouseButtonDblClick) {
        const int riga = griglia_->corrente();
        // The first click of the pair has already run scegli(2), which emptied the boxes and set
        // the new code. The copy fills the others and leaves T3 alone.
        if (og1_->valore() == 2 && elenco_ && riga >= 0 && riga < elenco_->righe()) {
            const CondizionePagamento c = condizioneDaRiga(*elenco_, riga);
            caselle_[T4]->setText(c.campi.descr);
            caselle_[T5]->setText(QString::number(c.campi.giorni1));
            caselle_[T6]->setText(QString::number(c.campi.giorni2));
            caselle_[T7]->setText(QString::number(c.campi.giorni3));
            caselle_[T8]->setText(c.campi.finemese.trimmed());
            caselle_[T9]->setText(c.campi.conriba.trimmed());
        }
        // The event is consumed even when nothing was copied. If the button received it as a
        // second press, its release would emit clicked again and scegli would wipe the copied
        // values.
        return true;
    }
    return elenco2::eventFilter(o, e);
}

bool CONDPAG::QueryUnload()
{
    // Grid and list are released once the base class has agreed to close; if it refuses, the form
    // goes on working with its data intact.
    if (!elenco2::QueryUnload())
        return false;
    griglia_->setRowCount(0);
    elenco_.reset();
    cursor.clear();
    return true;
}

} // namespace tavrin
