/*
 * Provides the common skeleton of the small question dialogs: an area for the derived controls
 * above a row with OK and Annulla. A derived constructor fills corpo after this one has run. OK
 * checks the boxes, lets primadiok store the answer and then accepts, while reject empties the
 * answer; Unload then hands over whatever is stored.
 */
#include "frame/ui/chiededato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

chiededato::chiededato(QWidget *parent)
    : finestra_base(true, parent), S1(new zelshape), S2(new zelshape), Annulla(new butt_base(QStringLiteral("&Annulla"))),
      OK(new butt_base(QStringLiteral("&OK"))), corpo_(new QWidget)
{
    // Naming the hints one by one gives a title bar without the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaCentrata(true);
    S1->setObjectName(QStringLiteral("S1"));
    S2->setObjectName(QStringLiteral("S2"));
    Annulla->setObjectName(QStringLiteral("Annulla"));
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    corpo_->setObjectName(QStringLiteral("corpo"));

    auto *sopra = new QVBoxLayout(S1);
    sopra->addWidget(corpo_);
    auto *bottoni = new QHBoxLayout(S2);
    bottoni->addStretch(1);
    bottoni->addWidget(OK);
    bottoni->addWidget(Annulla);
    auto *l = new QVBoxLayout(this);
    l->addWidget(S1, 1);
    l->addWidget(S2);

    connect(OK, &QPushButton::clicked, this, [this] {
        if (!textedit_base::controllaCaselle(this))
            return;  // an amount or date refused: the dialog stays open on it
        // The answer must be stored before accept closes the dialog.
        primadiok();
        accept();
    });
    connect(Annulla, &QPushButton::clicked, this, &chiededato::reject);
}

void chiededato::reject()
{
    // Emptied before closing, so an answer set earlier, even a preset one, does not survive a
    // cancel.
    risposta.clear();
    finestra_base::reject();
}

} // namespace tavrin
