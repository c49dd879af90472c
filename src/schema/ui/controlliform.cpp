#include "schema/ui/controlliform.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace tavrin {

label_base *etichetta(QWidget *parent, const QString &nome, const QString &testo)
{
    auto *l = new label_base(parent);
    l->setObjectName(nome);
    l->setText(testo);
    return l;
}

butt_base *bottone(QWidget *parent, const QString &nome, const QString &testo)
{
    auto *b = new butt_base(testo, parent);
    b->setObjectName(nome);
    return b;
}

check_base *spunta(QWidget *parent, const QString &nome, const QString &testo)
{
    auto *c = new check_base(parent);
    c->setObjectName(nome);
    c->setText(testo);
    return c;
}

textedit_base *casella(QWidget *parent, const QString &nome, int cifre)
{
    auto *t = new textedit_base(parent);
    t->setObjectName(nome);
    if (cifre > 0) {
        t->setMaxLength(cifre);
        t->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(cifre)), t));
    }
    return t;
}

bool lasciato(const QFocusEvent *e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace tavrin
