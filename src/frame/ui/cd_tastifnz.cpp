/*
 * Shows the function key list in a dialog that only informs. It fills a list box from the shared
 * array and turns the base's two-button dialog into one with a single way to close by button.
 */
#include "frame/ui/cd_tastifnz.h"
#include "frame/core/arrayfissi.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/listbox_base.h"

#include <QFontDatabase>
#include <QVBoxLayout>

namespace tavrin {

CD_TASTIFNZ::CD_TASTIFNZ(QWidget *parent) : chiededato(parent), LB1_(new listbox_base)
{
    setObjectName(QStringLiteral("CD_TASTIFNZ"));
    setWindowTitle(QStringLiteral("Elenco dei Tasti Funzionali"));
    LB1_->setObjectName(QStringLiteral("LB1"));
    // The key names are aligned on the colon: the rows need a fixed-width font.
    LB1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LB1_->addItems(arrayelentastifunz);
    // Wide enough for this sample row in the chosen font, plus 40 pixels to spare, so the font
    // must be set before measuring.
    LB1_->setMinimumWidth(LB1_->fontMetrics().horizontalAdvance(QStringLiteral("SHIFT+F10 : Ricerca partitario generale")) + 40);
    auto *l = new QVBoxLayout(corpo());
    l->addWidget(LB1_);
    OK->hide();
    OK->setEnabled(false);
    // The base made OK the default button; with OK out of use, Enter has to press Annulla.
    Annulla->setDefault(true);
}

} // namespace tavrin
