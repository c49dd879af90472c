#include "frame/ui/textedit_base.h"
#include "frame/core/mascheravaluta.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace tavrin {

textedit_base::textedit_base(QWidget *parent) : QLineEdit(parent) {}

void textedit_base::setvaluta(int idValuta)
{
    const double valore = importo();
    valuta_ = true;
    idValuta_ = idValuta;
    tipo_ = Tipo::Numero;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    impostaValidatore(hasFocus());
    setText(testoValuta(valore, idValuta_, !hasFocus()));
}

void textedit_base::impostaValidatore(bool modifica)
{
    if (!modifica) {
        setValidator(nullptr);
        return;
    }
    // The editing mask: the integer digits of the mask, the decimals of the currency.
    const QString maschera = GetMaskValuta(idValuta_, true);
    const int punto = static_cast<int>(maschera.indexOf(QLatin1Char('.')));
    const int interi = punto < 0 ? static_cast<int>(maschera.size()) : punto;
    const int dec = decimaliValuta(idValuta_);
    QString re = QStringLiteral("-?\\d{0,%1}").arg(interi);
    if (dec > 0)
        re += QStringLiteral("(,\\d{0,%1})?").arg(dec);
    setValidator(new QRegularExpressionValidator(QRegularExpression(re), this));
}

double textedit_base::importo() const
{
    double v = 0.0;
    return leggiValuta(text(), v) ? v : 0.0;
}

void textedit_base::impostaImporto(double valore) { setText(testoValuta(valore, idValuta_, !(valuta_ && hasFocus()))); }

void textedit_base::focusInEvent(QFocusEvent *e)
{
    if (valuta_) {
        impostaValidatore(true);
        setText(testoModificaValuta(text(), idValuta_));
    }
    QLineEdit::focusInEvent(e);
    if (tipo_ != Tipo::Testo)
        selectAll();
}

void textedit_base::focusOutEvent(QFocusEvent *e)
{
    if (valuta_) {
        impostaValidatore(false);
        setText(testoVisualizzaValuta(text(), idValuta_));
    } else if (!isReadOnly()) {
        const QString pulito = text().trimmed();
        if (pulito != text())
            setText(pulito);
    }
    QLineEdit::focusOutEvent(e);
}

void textedit_base::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Backspace && cursorPosition() == 0 && !hasSelectedText()) {
        e->accept();
        return;
    }
    if (valuta_) {
        if (e->key() == Qt::Key_Period || e->text() == QLatin1String(".")) {
            QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, e->modifiers(), QStringLiteral(","));
            QLineEdit::keyPressEvent(&virgola);
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            focusNextChild();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void textedit_base::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (tipo_ != Tipo::Testo && !hasSelectedText()) {
        if (valuta_)
            selectAll();
        else
            setCursorPosition(0);
    }
    const double adesso = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const bool doppio = secs_ > 0.0 && (adesso - secs_) * 1000.0 < QApplication::doubleClickInterval();
    secs_ = doppio ? 0.0 : adesso;
    if (doppio)
        emit doppioclic();
}

} // namespace tavrin
