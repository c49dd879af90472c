/*
 * Lets the user pick a transaction type for one party and answers its number. The lists come from
 * two reads, the types suited to the party when the dialog opens and those found by description
 * afterwards, and both pass through mostra into the upper grid. Moving in that grid reaches
 * evidenzia, which records the number in numcau and loads the type's lines into the lower grid.
 * Confirming and cancelling work on numcau alone, so it must hold its final value before the
 * dialog closes.
 */
#include "journal/ui/cd_caus.h"
#include "journal/ui/grigliecausali.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QTableWidgetItem *spunta(bool acceso) { return spuntaCausali(acceso, false); }

} // namespace

CD_CAUS::CD_CAUS(const ParametriCdCaus &parametri, QWidget *parent)
    : chiededato(parent), codclifo(parametri.codclifo), natclifo(parametri.natclifo), TE1(new textedit_base(corpo())),
      Cerca(new QPushButton(QStringLiteral("Cerca"), corpo())), Ltrovate(new label_base(corpo())),
      Grid1(grigliaCausali(corpo(), "Grid1", titoliTipiCausale(), true)),
      Grid2(grigliaCausali(corpo(), "Grid2",
                    titoliRigheCausale(),
                           true))
{
    setObjectName(QStringLiteral("CD_CAUS"));
    setWindowTitle(QStringLiteral("Scelta delle causali contabili"));
    TE1->setObjectName(QStringLiteral("TE1"));
    Cerca->setObjectName(QStringLiteral("Cerca"));
    // Enter in TE1 already searches through returnPressed; an auto-default button could answer the
    // same key and search twice.
    Cerca->setAutoDefault(false);
    Ltrovate->setObjectName(QStringLiteral("Ltrovate"));
    Grid1->setColumnWidth(0, 50);
    Grid1->setColumnWidth(1, 330);
    for (int c : {2, 3, 5})
        Grid1->setColumnWidth(c, 36);
    Grid1->setColumnWidth(4, 50);
    Grid2->setColumnWidth(0, 80);
    Grid2->setColumnWidth(1, 200);
    for (int c : {2, 3, 5, 6})
        Grid2->setColumnWidth(c, 44);
    Grid2->setColumnWidth(4, 150);
    Grid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *v = new QVBoxLayout(corpo());
    auto *riga = new QHBoxLayout;
    riga->addWidget(new label_base(QStringLiteral("Ricerca per descrizione"), corpo()));
    riga->addWidget(TE1, 1);
    riga->addWidget(Cerca);
    v->addLayout(riga);
    auto *conta = new QHBoxLayout;
    conta->addWidget(new label_base(QStringLiteral("Causali\nTrovate:"), corpo()));
    conta->addWidget(Ltrovate);
    conta->addStretch();
    v->addLayout(conta);
    v->addWidget(Grid1, 3);
    v->addWidget(Grid2, 2);
    setMinimumSize(700, 520);
    resize(720, 560);

    connect(Cerca, &QPushButton::clicked, this, &CD_CAUS::cerca);
    connect(TE1, &QLineEdit::returnPressed, this, &CD_CAUS::cerca);
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int r) { evidenzia(r); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        // The number is recorded first because accept refuses to close while numcau is 0.
        evidenzia(r);
        accept();
    });
}

bool CD_CAUS::Init()
{
    if (!chiededato::Init())
        return false;
    numcau = 0;
    mostra(causaliDelSoggetto(codclifo, natclifo));
    TE1->setFocus();
    return true;
}

void CD_CAUS::reject()
{
    // Unload answers numcau, so an earlier highlight is wiped before the base class closes the
    // dialog; otherwise cancelling would still return that type.
    numcau = 0;
    chiededato::reject();
}

void CD_CAUS::accept()
{
    if (numcau <= 0) {
        FaMyAlert(QStringLiteral("Non risulta scelta una causale."));
        return;
    }
    chiededato::accept();
}

void CD_CAUS::cerca() { mostra(cercaCausaliPerDescrizione(TE1->text())); }

void CD_CAUS::mostra(const std::optional<QList<TipoCausale>> &tipi)
{
    // The highlighted type stays until the user moves in the new list.
    const QSignalBlocker blocco(Grid1);
    Grid1->setRowCount(0);
    // Grid and count are reset before the result is examined, so a failed read or a search without
    // matches leaves no rows of the previous list. A missing value means the read failed, while an
    // empty list is a valid result with its own message.
    Ltrovate->setText(QStringLiteral("0"));
    if (!tipi) {
        IOErr();
        return;
    }
    if (tipi->isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    Grid1->setRowCount(int(tipi->size()));
    for (int i = 0; i < tipi->size(); ++i) {
        const TipoCausale &t = tipi->at(i);
        auto *num = new QTableWidgetItem(QString::number(t.numcau));
        // evidenzia takes the number from this role, so the displayed text can change format
        // without affecting the choice.
        num->setData(Qt::UserRole, t.numcau);
        num->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setItem(i, 0, num);
        Grid1->setItem(i, 1, new QTableWidgetItem(t.causale));
        Grid1->setItem(i, 2, spunta(t.tipomov));
        Grid1->setItem(i, 3, new QTableWidgetItem(t.settore));
        Grid1->setItem(i, 4, new QTableWidgetItem(QString::number(t.codclifo)));
        Grid1->setItem(i, 5, spunta(t.generica));
    }
    Ltrovate->setText(QString::number(tipi->size()));
    // With no current cell, moving onto the first row also counts as a change and reaches
    // evidenzia.
    Grid1->setCurrentCell(-1, -1);
}

void CD_CAUS::evidenzia(int riga)
{
    // Row -1 or a missing cell gives 0, and the previous number and its lines then stay as they
    // are.
    const QTableWidgetItem *it = riga >= 0 ? Grid1->item(riga, 0) : nullptr;
    const int n = it ? it->data(Qt::UserRole).toInt() : 0;
    if (n <= 0)
        return;
    // Recorded before the lines are read: if that read fails, the lower grid stays empty but OK
    // still answers this type.
    numcau = n;
    Grid2->setRowCount(0);
    const auto righe = leggiRigheCausale(n);
    if (!righe) {
        IOErr();
        return;
    }
    Grid2->setRowCount(int(righe->size()));
    for (int i = 0; i < righe->size(); ++i) {
        const RigaTipoCausale &r = righe->at(i);
        // The position in this list is the column in Grid2, so its order must follow the column
        // titles.
        const QStringList celle = {contoPuntato(r.subconto), r.descr, r.codice, r.dareavere,
                                   r.formula, r.cnatura, r.mostracont};
        for (int c = 0; c < celle.size(); ++c)
            Grid2->setItem(i, c, new QTableWidgetItem(celle.at(c)));
    }
}

int sceglicausale(const ParametriCdCaus &parametri)
{
    CD_CAUS d(parametri);
    // An answer that holds no number converts to 0, the same value as a cancelled choice.
    return d.esegui().toInt();
}

} // namespace tavrin
