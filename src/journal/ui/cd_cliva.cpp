/*
 * Shows an already computed VAT preview as a column of read-only boxes and asks whether to carry
 * it over. The constructor copies the figures into the boxes and computes none of them itself. The
 * answer starts as false and turns true in the hook that runs for OK, so the other ways of closing
 * leave it false.
 */
#include "journal/ui/cd_cliva.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/statopartita.h"

#include <QGridLayout>
#include <QKeyEvent>

namespace tavrin {

CD_CLIVA::CD_CLIVA(const ParametriCdCliva &parametri, QWidget *parent) : chiededato(parent)
{
    const AnteprimaIva &a = parametri.anteprima;
    setObjectName(QStringLiteral("CD_CLIVA"));
    setWindowTitle(QStringLiteral("Calcolo presuntivo dell' IVA"));
    OK->setText(QStringLiteral("&Trasporta"));
    auto *g = new QGridLayout(corpo());
    int riga = 0;
    // Adds one label and box pair and moves riga on, so the order of the calls is the order on
    // screen. riga is captured by reference: after the eight calls it is 8, the row where the note
    // goes.
    const auto campo = [&](const char *nome, const QString &etichetta, const QString &valore) {
        auto *l = new label_base(etichetta);
        auto *t = new textedit_base;
        t->setObjectName(QString::fromLatin1(nome));
        t->setReadOnly(true);
        t->setText(valore);
        t->setAlignment(Qt::AlignRight);
        g->addWidget(l, riga, 0);
        g->addWidget(t, riga, 1);
        ++riga;
    };
    // Amounts follow the currency of the typed line, while the two percentages use the plain
    // number format.
    const auto importo = [valuta = parametri.valuta](double v) { return testoValuta(v, valuta, true); };
    campo("Importo", QStringLiteral("Importo comunicato:"), importo(a.importo));
    campo("Codiva", QStringLiteral("Codice IVA:"), a.codice);
    campo("Aliquota", QStringLiteral("Aliquota IVA:"), formatoNumero(a.aliquota));
    campo("Indetraibile", QStringLiteral("% Indetraibilità:"), formatoNumero(a.indetraibile));
    campo("Imponibile", QStringLiteral("Imponibile:"), importo(a.costo));
    campo("Imposta", QStringLiteral("Imposta:"), importo(a.iva));
    campo("IvaDetraibile", QStringLiteral("IVA detraibile:"), importo(a.ivaDetraibile));
    campo("IvaIndetraibile", QStringLiteral("IVA indetraibile sommata al costo:"), importo(a.ivaIndetraibile));
    auto *nota = new label_base(QStringLiteral("Il comando TRASPORTA crea, o adegua, il movimento del conto IVA.\n"
                                               "In caso di IVA indetraibile adegua il costo"));
    nota->setObjectName(QStringLiteral("Nota"));
    g->addWidget(nota, riga, 0, 1, 2);
    OK->setFocus();
}

bool CD_CLIVA::tastopremuto(QKeyEvent *e)
{
    // Handled before the base class sees the key, so that Ctrl+W counts as a refusal and the
    // answer stays false.
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier) {
        reject();
        return true;
    }
    return chiededato::tastopremuto(e);
}

} // namespace tavrin
