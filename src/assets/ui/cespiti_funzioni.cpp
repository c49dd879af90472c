// The asset form's general functions: the archive check, the plans brought to the current year and the
// closing procedure.
#include "assets/ui/cespiti_interno.h"
#include "assets/core/procedicespiti.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "schema/ui/controlliform.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

// Wires the page so that the order of work is check, then update, then closing. The last two
// buttons are kept as members because the steps before them enable them; the check button needs no
// such handle and stays local.
void CESPITI::costruiscifunzioni(QWidget *p)
{
    auto *controlla = bottone(p, QStringLiteral("BT_controlla"), QStringLiteral("&Controlla"));
    adegua_ = bottone(p, QStringLiteral("BT_adegua"), QStringLiteral("&Adegua"));
    procedi_ = bottone(p, QStringLiteral("BT_procedi"), QStringLiteral("&Procedi"));
    connect(controlla, &QPushButton::clicked, this, [this] { controllaarchivio(); });
    connect(adegua_, &QPushButton::clicked, this, [this] { adeguapiani(); });
    connect(procedi_, &QPushButton::clicked, this, [this] { procedi(); });
    difettosi_ = etichetta(p, QStringLiteral("LB_difettosi"), QString());
    annoadegua_ = etichetta(p, QStringLiteral("LB_annoadegua"), QString());
    annoprocedi_ = etichetta(p, QStringLiteral("LB_annoprocedi"), QString());
    difettose_ = new GrigliaCursore(p);
    difettose_->setObjectName(QStringLiteral("Grid_difettose"));
    // The bene_id column is loaded beside the description because the double click below needs it
    // to open the card.
    difettose_->impostaColonne({ModelloCursore::campo(QStringLiteral("Descrizione dei Beni"), QStringLiteral("b_descr")),
                                ModelloCursore::campo(QStringLiteral("Indice"), QStringLiteral("bene_id"))});
    difettose_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    difettose_->setMinimumHeight(140);
    connect(difettose_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        // The row is tested against the current list, which is replaced at each check and may be
        // absent after one that gave no result.
        if (elencodifettose_ && i.row() < elencodifettose_->righe())
            apricespite(int(elencodifettose_->valore(i.row(), QStringLiteral("bene_id")).toLongLong()));
    });
    const auto gruppo = [p](const char *nome, const char *titolo) {
        auto *g = new QGroupBox(QString::fromUtf8(titolo), p);
        g->setObjectName(QString::fromLatin1(nome));
        return g;
    };
    const auto testo = [](QWidget *g, const char *nome, const char *t) {
        return etichetta(g, QString::fromLatin1(nome), QString::fromUtf8(t));
    };
    QGroupBox *g1 = gruppo("GR_controllo", "Controllo Archivio");
    auto *l1 = new QGridLayout(g1);
    l1->addWidget(testo(g1, "lbl_difettosi", "Schede incomplete o errate:"), 0, 0);
    l1->addWidget(difettosi_, 0, 1);
    l1->addWidget(controlla, 0, 2);
    l1->addWidget(difettose_, 1, 0, 1, 3);
    QGroupBox *g2 = gruppo("GR_adegua", "Adeguamento automatico delle quote");
    auto *l2 = new QGridLayout(g2);
    l2->addWidget(testo(g2, "lbl_adegua", " dei piani di amm.to all'esercizio:"), 0, 0);
    l2->addWidget(annoadegua_, 0, 1);
    l2->addWidget(adegua_, 0, 2);
    l2->addWidget(testo(g2, "nota_adegua", "Va prima operato il controllo archivio cespiti"), 1, 0, 1, 3);
    QGroupBox *g3 = gruppo("GR_procedi", "Chiusura  dei piani e contabilizzazione a");
    auto *l3 = new QGridLayout(g3);
    l3->addWidget(testo(g3, "lbl_procedi", "costo delle quote per l'esercizio:"), 0, 0);
    l3->addWidget(annoprocedi_, 0, 1);
    l3->addWidget(procedi_, 0, 2);
    l3->addWidget(testo(g3, "nota_procedi1", "Va prima operato il controllo e l'adeguamento"), 1, 0, 1, 3);
    l3->addWidget(testo(g3, "nota_procedi2", "Fissa le quote del piano all'esercizio corrente"), 2, 0, 1, 3);
    auto *l = new QVBoxLayout(p);
    l->addWidget(g1, 1);
    l->addWidget(g2);
    l->addWidget(g3);
}

// The common way out of a card towards another page. The argument becomes the new cosafare: 0 with
// nothing open, 2 for the categories, while 1 means a card being edited. On false nothing has been
// changed and the caller must stay where it is.
bool CESPITI::lasciascheda(int cosa)
{
    if (!ctrlmodifiche())
        return false;
    // Comes after ctrlmodifiche has agreed, since a refusal must leave the buffers and the card as
    // they are.
    cursoreripristina();
    // The count belongs to the plan of the card being left; if it stayed above zero,
    // mostrapianopagina would not read the next plan.
    if (cosafare == 1)
        eserctrovati = 0;
    cosafare = cosa;
    statocomandi(PaginaGenerale);
    findChild<label_cmd *>(QStringLiteral("LC5"))->setVisible(false);
    // The categories are saved from their page; page 5 saves nothing.
    comando(QStringLiteral("Registra"))->setVisible(cosa == 2);
    // Set after statocomandi, so that this choice is the last word on the command: with 2 it can
    // be used, with 0 it is hidden and off.
    comando(QStringLiteral("Registra"))->setEnabled(cosa == 2);
    return true;
}

// Entering the page disables both later steps, so a check made on an earlier visit does not count
// and the sequence starts again from controllaarchivio.
bool CESPITI::funzionigenerali()
{
    if (!lasciascheda(0))
        return false;
    difettosi_->clear();
    adegua_->setEnabled(false);
    procedi_->setEnabled(false);
    mostrapagina(5);
    return true;
}

void CESPITI::controllaarchivio()
{
    WaitStart(QStringLiteral("Controllo dell'archivio cespiti in corso."));
    // The grid holds a bare pointer to the old list, so it is detached before the assignment below
    // releases that list.
    difettose_->carica(nullptr);
    elencodifettose_ = schededifettose();
    WaitEnd();
    // Without a list there is no count to show, and this run does not open the next step.
    if (!elencodifettose_)
        return;
    const int n = elencodifettose_->righe();
    difettosi_->setText(QString::number(n));
    // The current row is the first one, or -1 when the list is empty.
    difettose_->carica(elencodifettose_.get(), n > 0 ? 0 : -1);
    // Just an archive with no defective card opens the update: with 3 of them the label shows 3
    // and the button is not enabled here.
    if (n == 0)
        adegua_->setEnabled(true);
}

// Works on the assets in the list now loaded, not on a query of its own. With no list or an empty
// one it returns before procedi_ is enabled.
void CESPITI::adeguapiani()
{
    if (!elenco_ || elenco_->righe() == 0)
        return;
    QList<int> beni;
    for (int i = 0; i < elenco_->righe(); ++i)
        beni << int(elenco_->valore(i, QStringLiteral("bene_id")).toLongLong());
    WaitStart(QStringLiteral("Ricalcolo delle quote di ammortamento in corso."));
    // The namespace is needed: the member of the same name hides the free function, and the plain
    // call would not find one taking these arguments. Both years fall to 0 when odatigen is null.
    tavrin::adeguapiani(beni, odatigen ? odatigen->lasteserc : 0, odatigen ? odatigen->esercur : 0);
    WaitEnd();
    procedi_->setEnabled(true);
}

// Two separate answers of S are needed before anything is posted; any other answer to either
// question leaves the archive untouched.
void CESPITI::procedi()
{
    if (FaMyAlert(QStringLiteral("Operazione sostanzialmente definitiva. Sei sicuro di volerla effettuare?"), 1,
                  QStringLiteral("N")) != QLatin1String("S"))
        return;
    if (FaMyAlert(QStringLiteral("Vuoi effettuare la contabilizzazione automatica delle quote dei cespiti ammort.li ?"), 1) !=
        QLatin1String("S"))
        return;
    const int anno = odatigen ? odatigen->esercur : 0;
    int valuta = 2;
    // The currency stays 2 unless the year's data has a row, whose valutaeser then replaces it.
    if (odatigen && odatigen->datiesercizio.righe() > 0)
        valuta = odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
    WaitStart(QStringLiteral("Contabilizzazione dei cespiti ammortizzabili."));
    const EsitoProcedi e = procedicespiti(anno, valuta);
    WaitEnd();
    // The outcomes are told apart from the gravest down. A run that ended but left some assets out
    // gives the count posted and the names to retry; a complete one shows no message.
    if (e.stato == EsitoQuoteChiusura::ArchivioNonValido)
        FaMyAlert(QStringLiteral("Lo stato dell'archivio cespiti non consente la chiusura automatica dell'esercizio."));
    else if (e.stato == EsitoQuoteChiusura::Errore)
        IOErr();
    else if (!e.falliti.isEmpty())
        FaMyAlert(QStringLiteral("Quote contabilizzate: %1. Non contabilizzati, da riprovare: %2.")
                      .arg(e.contabilizzati)
                      .arg(e.falliti.join(QStringLiteral(", "))));
    // The list is shown again after a failure too, because a run with some assets left out has
    // still posted the others.
    elencocespiti();
}

} // namespace tavrin
