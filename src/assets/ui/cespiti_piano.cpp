// The asset form's depreciation plan page: the plan read, shown, computed and deleted.
#include "assets/ui/cespiti_interno.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/ui/controlliform.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

// Builds the page's controls and leaves the plan itself to mostrapiano. The model is a child of
// the grid and is destroyed with it.
void CESPITI::costruiscipiano(QWidget *p)
{
    grigliapiano_ = new QTableView(p);
    grigliapiano_->setObjectName(QStringLiteral("Grid_piano"));
    modellopiano_ = new ModelloPiano(grigliapiano_);
    grigliapiano_->setModel(modellopiano_);
    grigliapiano_->verticalHeader()->hide();
    grigliapiano_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grigliapiano_->setMinimumSize(480, 240);
    modif_ = new optgroup_base(p);
    modif_->setObjectName(QStringLiteral("modif"));
    modif_->opzione(1)->setText(QStringLiteral("1: Automatico"));
    modif_->opzione(2)->setText(QStringLiteral("2: Manuale"));
    orizzontale(modif_);
    // The clicked signal comes from the user, not from setChecked, so a button set by code does
    // not start sviluppo through this connection.
    for (int n : {1, 2})
        connect(modif_->opzione(n), &QRadioButton::clicked, this, [this, n] { sviluppo(n); });
    calcola_ = bottone(p, QStringLiteral("BT_calcola"), QStringLiteral("Calcola"));
    connect(calcola_, &QPushButton::clicked, this, [this] { calcolapiano(); });
    integrale_ = spunta(p, QStringLiteral("CK_integrale"), QStringLiteral("Calcolo integrale"));
    // Touching the box in either direction makes the calculation available, since its result may
    // now differ.
    connect(integrale_, &QCheckBox::clicked, this, [this] { calcola_->setEnabled(true); });
    registrati_ = etichetta(p, QStringLiteral("LB_registrati"), QStringLiteral("0"));
    esercstop_ = casella(p, QStringLiteral("TE_esercstop"));
    eserfine_ = casella(p, QStringLiteral("TE_eserfine"));
    for (textedit_base *t : {esercstop_, eserfine_}) {
        t->setEnabled(false);
        t->setFixedWidth(60);
    }
    auto *elimina = bottone(p, QStringLiteral("BT_eliminapiano"), QStringLiteral("Elimina"));
    connect(elimina, &QPushButton::clicked, this, [this] { eliminapiano(); });
    auto *riapri = bottone(p, QStringLiteral("BT_riapri"), QStringLiteral("Riapri scheda"));
    connect(riapri, &QPushButton::clicked, this, [this] { mostrapagina(2); });

    auto *testa = new QGridLayout;
    testa->addWidget(etichetta(p, QStringLiteral("lbl_modif"), QStringLiteral("Sviluppo\namm.to:")), 0, 0);
    testa->addWidget(modif_, 0, 1, 1, 3);
    testa->addWidget(calcola_, 1, 0);
    testa->addWidget(integrale_, 1, 1);
    testa->addWidget(etichetta(p, QStringLiteral("lbl_registrati"), QStringLiteral("Esercizi registrati:")), 1, 2);
    testa->addWidget(registrati_, 1, 3);
    testa->addWidget(etichetta(p, QStringLiteral("lbl_esercstop"), QStringLiteral("Esercizio ultima chiusura:")), 2, 0);
    testa->addWidget(esercstop_, 2, 1);
    testa->addWidget(etichetta(p, QStringLiteral("lbl_eserfine"), QStringLiteral("Saldato nell'esercizio:")), 2, 2);
    testa->addWidget(eserfine_, 2, 3);
    testa->setColumnStretch(4, 1);
    auto *piede = new QHBoxLayout;
    piede->addWidget(elimina);
    piede->addStretch(1);
    piede->addWidget(riapri);
    auto *l = new QVBoxLayout(p);
    l->addLayout(testa);
    l->addWidget(grigliapiano_, 1);
    l->addLayout(piede);
}

// Both tests are needed. After eliminapiano the count is 0 but the stored rows marked for deletion
// are still in the buffer; reading again would drop those marks.
void CESPITI::mostrapianopagina()
{
    // The stored plan is read only when none is loaded: rows computed and not saved stay.
    if (eserctrovati == 0 && vp_->righe() == 0)
        leggipiano();
    // Runs even when nothing was read, because the grid's row map must follow what is in the
    // buffer now.
    mostrapiano();
    mostrapagina(3);
}

// Replaces the buffer with the stored plan of the open card. Pending plan changes are dropped
// first, so callers check that there is nothing to lose.
void CESPITI::leggipiano()
{
    const int bene = campo(QStringLiteral("bene_id")).toInt();
    vp_->ripristinaTutto();
    piano().leggirecord(0, bene);
    eserctrovati = righepiano();
}

// Counts the rows not marked deleted: a buffer of 5 rows with 2 marked gives 3.
int CESPITI::righepiano() const
{
    int n = 0;
    for (int i = 0; i < vp_->righe(); ++i)
        n += vp_->cancellata(i) ? 0 : 1;
    return n;
}

// Brings grid, count and years in line with the buffer and the card. It shows eserctrovati as it
// stands, so whoever changes the rows must update that count first. A closing year or final year
// of 0 leaves its box empty.
void CESPITI::mostrapiano()
{
    modellopiano_->impostaModificabile(campo(QStringLiteral("modif")).toInt() == 2);
    modellopiano_->carica(vp_.get());
    registrati_->setText(QString::number(eserctrovati));
    const int stop = campo(QStringLiteral("esercstop")).toInt();
    const int fine = campo(QStringLiteral("eserfine")).toInt();
    esercstop_->setText(stop > 0 ? QString::number(stop) : QString());
    eserfine_->setText(fine > 0 ? QString::number(fine) : QString());
}

// One button with two effects: on a manual plan it adds an empty row to fill in, on an automatic
// one it has the plan computed. In both cases the rows are counted again before they are shown.
void CESPITI::calcolapiano()
{
    // Comes before any field is read, so that what was just typed takes part in the choice and in
    // the calculation.
    writebuffer();
    if (cosafare != 1)
        return;
    if (campo(QStringLiteral("modif")).toInt() == 2) {
        piano().nuovorecord();
        eserctrovati = righepiano();
        mostrapiano();
        return;
    }
    calcoloammto(1);
    eserctrovati = righepiano();
    mostrapiano();
}

// Needs an open card and some rows in the buffer, then an answer of S. Nothing is written to the
// archive here.
void CESPITI::eliminapiano()
{
    if (cosafare != 1 || vp_->righe() == 0)
        return;
    if (FaMyAlert(QStringLiteral("Sei sicuro di voler eliminare il piano esistente?"), 1, QStringLiteral("N")) !=
        QLatin1String("S"))
        return;
    // Marked in the buffer: the plan goes with the next save of the card, in its transaction.
    for (int i = 0; i < vp_->righe(); ++i)
        vp_->cancella(i);
    // Marked rows without a positive id_mov have no stored record to delete, so their mark is
    // taken back. Going from the last row down keeps the indexes still to visit valid should a row
    // leave the buffer.
    for (int i = vp_->righe() - 1; i >= 0; --i)
        if (vp_->stato(i) == StatoRiga::Cancellata && vp_->valore(i, QStringLiteral("id_mov")).toLongLong() <= 0)
            vp_->ripristina(i);
    // Zero although marked rows remain in the buffer: the grid leaves them out, so the page shows
    // an empty plan.
    eserctrovati = 0;
    mostrapiano();
}

} // namespace tavrin
