/*
 * Creates named controls for forms and limits how much text an input takes. The column limits come
 * from larghezzaColonna and reach a single box directly, or grid cells through a delegate that
 * limits each line editor as it is created. A separate helper tells from a focus event why the
 * focus moved.
 */
#include "schema/ui/controlliform.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/core/schema.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace tavrin {

namespace {

// The cells of one grid column: the usual editor, holding at most `larghezza` characters.
class DelegatoLarghezza : public QStyledItemDelegate {
public:
    DelegatoLarghezza(int larghezza, QObject *parent) : QStyledItemDelegate(parent), larghezza_(larghezza) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *e = QStyledItemDelegate::createEditor(parent, option, index);
        // The base delegate picks the editor by the cell's value type. Only a line edit has a
        // length to limit; another kind of editor, or none, is returned as it came.
        if (auto *t = qobject_cast<QLineEdit *>(e))
            t->setMaxLength(larghezza_);
        return e;
    }

private:
    int larghezza_;
};

} // namespace

void limitaColonna(QLineEdit *casella, const QString &tabella, const QString &campo)
{
    const int n = larghezzaColonna(tabella, campo);
    // The limit is only ever lowered: for a column of 30, a box at 50 drops to 30 and a box at 10
    // stays at 10.
    if (casella && n > 0 && casella->maxLength() > n)
        casella->setMaxLength(n);
}

void limitaColonneGriglia(QAbstractItemView *griglia, const QString &tabella,
                          const QList<std::pair<int, QString>> &colonne)
{
    for (const auto &[colonna, campo] : colonne) {
        const int n = larghezzaColonna(tabella, campo);
        // A view does not take ownership of a column's delegate, so the grid is made its parent
        // and deletes it. A second call for the same column finds the first delegate and leaves
        // it.
        if (n > 0 && !griglia->itemDelegateForColumn(colonna))
            griglia->setItemDelegateForColumn(colonna, new DelegatoLarghezza(n, griglia));
    }
}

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
    // With `cifre` 5 the pattern is [0-9]{0,5}, so an empty box is still acceptable. The validator
    // belongs to the box and goes with it.
    if (cifre > 0) {
        t->setMaxLength(cifre);
        t->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(cifre)), t));
    }
    return t;
}

bool lasciato(const QFocusEvent *e)
{
    // Tab or a mouse click on another control gives true; switching to another window or opening a
    // popup menu gives false.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace tavrin
