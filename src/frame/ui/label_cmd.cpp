/*
 * Makes a label behave like a push button. A left press highlights it, and a release inside its
 * bounds calls clic(), which can also be called directly. clic() first has the window's boxes
 * checked, then runs either clic_ or azione_, and finally emits cliccata.
 */
#include "frame/ui/label_cmd.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/textedit_base.h"

#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

namespace tavrin {

label_cmd::label_cmd(QWidget *parent) : label_cmd(QString(), QStringLiteral("Comando"), parent) {}

label_cmd::label_cmd(const QString &nome, const QString &caption, QWidget *parent) : QLabel(parent)
{
    if (!nome.isEmpty())
        setObjectName(nome);
    setcaption(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(1);
}

void label_cmd::setcaption(const QString &caption) { setText(QLatin1Char(' ') + caption + QLatin1Char(' ')); }

void label_cmd::mostraPremuta(bool si)
{
    premuta_ = si;
    QPalette p = palette();
    // Released, the text returns to the application's default colour, not to a colour set on this
    // label before.
    p.setColor(QPalette::WindowText, si ? hilitecolor : QPalette().color(QPalette::WindowText));
    setPalette(p);
    setFrameStyle(si ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

void label_cmd::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        mostraPremuta(true);
    e->accept();
}

void label_cmd::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !premuta_) {
        e->accept();
        return;
    }
    mostraPremuta(false);
    e->accept();
    // Releasing outside the label cancels the command, as with ordinary buttons.
    if (rect().contains(e->position().toPoint()))
        clic();
}

void label_cmd::clic()
{
    if (!isEnabled())
        return;
    // A command never acts on an amount or date that a box of its window refuses.
    if (!textedit_base::controllaCaselle(window()))
        return;
    // The action may delete this label, for instance by destroying its form. The QPointer then
    // becomes null, and no member is touched nor signal emitted afterwards.
    QPointer<label_cmd> questa(this);
    if (clic_) {
        clic_();
    } else if (azione_ && azione_() && questa) {
        // Only page commands, once carried out, update the page indicator with their caption:
        // "LC1" and "LC12" match, "LC0" and "LC01" do not.
        static const QRegularExpression nomePagina(QStringLiteral("^LC[1-9][0-9]*$"));
        if (nomePagina.match(objectName()).hasMatch()) {
            if (auto *indicatore = window()->findChild<qualepag *>())
                indicatore->setstringa(text());
        }
    }
    if (questa)
        emit cliccata();
}

} // namespace tavrin
