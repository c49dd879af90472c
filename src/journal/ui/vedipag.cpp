/*
 * Shows the lines of a payment entry in a read-only grid, either from the database or from an
 * entry still in memory. Both constructors first build the widgets and then fill the grid through
 * the same routine; they differ in the buttons offered and in what the label says. The answer
 * starts as false and turns true only through the confirmation hook, so closing in another way
 * leaves it false.
 */
#include "journal/ui/vedipag.h"
#include "frame/core/database_link.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/impostazioni.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "journal/core/operazionipagamento.h"
#include "library/core/conti.h"
#include "library/core/importi.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {
// The order here is also that of the headings, widths and cell texts below; COLONNE, being last,
// gives their number, 8, and must stay last.
enum Colonna { GRUPPO, CONTO, SOTTO, DESCR, CODIVA, LATO, IMPORTO, NATURA, COLONNE };
}

VEDIPAG::VEDIPAG(int numreg, QWidget *parent) : chiededato(parent)
{
    // Has to run first: the grid and the label do not exist before it.
    costruisci();
    OK->hide();
    // Hidden and disabled, because a disabled button also ignores a click made by code.
    OK->setEnabled(false);
    Annulla->setText(QStringLiteral("Chiudi"));
    const auto p = odbzelnor ? leggiPartita(*odbzelnor, numreg) : std::nullopt;
    // Without a link, an entry or lines the window still opens, with an empty grid and label.
    if (!p || p->testata.numreg == 0 || p->righe.isEmpty())
        return;
    mostraRighe(p->righe, valutaOEuro(p->testata.valuta));
    L1->setText(formatoData(p->testata.datareg) + QStringLiteral("   ") + p->testata.causale.trimmed());
}

VEDIPAG::VEDIPAG(const Partita &anteprima, int valuta, QWidget *parent) : chiededato(parent)
{
    costruisci();
    mostraRighe(anteprima.righe, valuta);
    const double sbilancio = sbilanciopatrimoniale(anteprima.righe);
    // Any difference other than zero is reported, but OK stays enabled: the message warns and does
    // not block.
    if (sbilancio != 0)
        L1->setText(QStringLiteral("ERRORE: Stato patrimoniale e Conto economico non bilanciano per:") +
                    testoValuta(sbilancio, VALUTA_EURO, false) + QStringLiteral("\n"));
    OK->setFocus();
}

void VEDIPAG::costruisci()
{
    setObjectName(QStringLiteral("VEDIPAG"));
    setWindowTitle(QStringLiteral("Scrittura di pagamento"));
    auto *v = new QVBoxLayout(corpo());
    // Created without a parent; adding it to the layout hands it to the body widget, which then
    // deletes it. The grid follows the same path.
    L1 = new label_base;
    L1->setObjectName(QStringLiteral("L1"));
    v->addWidget(L1);
    Grid1 = new QTableWidget(0, COLONNE);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Gr"), QStringLiteral("C.to"), QStringLiteral("Sottoc."),
                                      QStringLiteral("Descrizione Sottoconto"), QStringLiteral("c.IVA"),
                                      QStringLiteral("DA"), QStringLiteral("Importo"), QStringLiteral("c.NAT.")});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larghezze[COLONNE] = {28, 34, 50, 200, 38, 28, 90, 46};
    for (int c = 0; c < COLONNE; ++c)
        Grid1->setColumnWidth(c, larghezze[c]);
    // The description takes the spare width, so its 200 above is not a fixed size.
    Grid1->horizontalHeader()->setSectionResizeMode(DESCR, QHeaderView::Stretch);
    Grid1->verticalHeader()->setDefaultSectionSize(22);
    Grid1->setMinimumSize(560, 180);
    v->addWidget(Grid1, 1);
}

void VEDIPAG::mostraRighe(const QList<RigaPartita> &righe, int valuta)
{
    // The rows must exist before the items are set; the table then owns each item.
    Grid1->setRowCount(int(righe.size()));
    for (int i = 0; i < righe.size(); ++i) {
        const RigaPartita &r = righe.at(i);
        const QString testi[COLONNE] = {QString::number(r.gruppo),
                                        QString::number(r.conto),
                                        QString::number(r.sotto),
                                        GetSoloDescrconto(r.idConto()).trimmed(),
                                        r.codiva.trimmed(),
                                        r.dareavere.trimmed().toUpper().left(1),
                                        testoValuta(r.importo, valuta, true),
                                        r.codnatura.trimmed()};
        for (int c = 0; c < COLONNE; ++c) {
            auto *item = new QTableWidgetItem(testi[c]);
            // Right-aligned are the three account numbers, which come first in the enum, and the
            // amount.
            if (c <= SOTTO || c == IMPORTO)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(i, c, item);
        }
    }
}

bool VEDIPAG::tastopremuto(QKeyEvent *e)
{
    // The modifiers must match exactly, so Ctrl+Shift+W goes to the base class. True marks the key
    // as used.
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier) {
        reject();
        return true;
    }
    return chiededato::tastopremuto(e);
}

} // namespace tavrin
