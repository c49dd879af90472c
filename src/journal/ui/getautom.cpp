/*
 * Asks from which archive the accounting automatisms are to be chosen and leaves the answer in
 * scelta: 1 for the causali, 2 for the anagrafico, 0 when the dialog is dismissed. The option
 * group holds the choice until primadiok copies it.
 */
#include "journal/ui/getautom.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace tavrin {

GETAUTOM::GETAUTOM(QWidget *parent) : chiededato(parent), Scelta(new optgroup_base(corpo()))
{
    setObjectName(QStringLiteral("GETAUTOM"));
    setWindowTitle(QString());
    Scelta->setObjectName(QStringLiteral("Scelta"));
    Scelta->opzione(1)->setText(QStringLiteral("Apri l'archivio causali"));
    Scelta->opzione(2)->setText(QStringLiteral("Apri l'archivio anagrafico"));
    Scelta->impostavalore(1);
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(new label_base(QStringLiteral("La scelta degli automatismi contabili può essere effettuata:"), corpo()));
    v->addWidget(new label_base(QStringLiteral("-  Dall'archivio delle causali"), corpo()));
    v->addWidget(new label_base(QStringLiteral("-  Dall'archivio anagrafico"), corpo()));
    v->addWidget(Scelta);
    resize(400, 200);
}

void GETAUTOM::primadiok() { scelta = Scelta->valore(); }

void GETAUTOM::reject()
{
    // Set before the base closes the dialog, so code that resumes on closing already finds 0.
    scelta = 0;
    chiededato::reject();
}

bool GETAUTOM::tastopremuto(QKeyEvent *e)
{
    // Ctrl+W also clears the choice; the key then still goes to the base.
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier)
        scelta = 0;
    return chiededato::tastopremuto(e);
}

} // namespace tavrin
