/*
 * Checks and reformats what a text box holds as the focus comes and goes. avvisoPer is the single
 * judge of a text: the validator, the Enter key, leaving the box and reading the amount all ask
 * it, so they agree on what is refused. An amount is kept only as the text shown, and is parsed
 * again at each reading. A refused text is never reformatted, so the user finds it as typed.
 */
#include "frame/ui/textedit_base.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/messaggi.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

namespace tavrin {

namespace {

// Holds the text of a money, number or date box as not yet acceptable while the box refuses it,
// so that neither Enter nor leaving the box reports it as finished; no keystroke is dropped.
class ValidatoreCasella : public QValidator {
public:
    explicit ValidatoreCasella(textedit_base *casella) : QValidator(casella), casella_(casella) {}
    State validate(QString &testo, int &) const override
    {
        return casella_->avvisoPer(testo).isEmpty() ? Acceptable : Intermediate;
    }

private:
    textedit_base *casella_;
};

// Counts the mask characters before the point, or the whole mask when it has none: "99999.99"
// would give 5.
int cifreIntere(int idValuta)
{
    const QString maschera = GetMaskValuta(idValuta, true);
    const qsizetype punto = maschera.indexOf(QLatin1Char('.'));
    return static_cast<int>(punto < 0 ? maschera.size() : punto);
}

} // namespace

textedit_base::textedit_base(QWidget *parent) : QLineEdit(parent) {}

void textedit_base::setvaluta(int idValuta)
{
    // Read before the box changes kind, so the present text is judged by its old rules and then
    // rewritten in the new currency.
    const double valore = importo();
    valuta_ = true;
    idValuta_ = idValuta;
    tipo_ = Tipo::Numero;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    impostaValidatore();
    setText(testoValuta(valore, idValuta_, !hasFocus()));
}

void textedit_base::impostaTipo(Tipo tipo)
{
    // A money box stays a number box whatever kind is asked for, since its checks depend on it.
    tipo_ = valuta_ ? Tipo::Numero : tipo;
    impostaValidatore();
}

void textedit_base::impostaValidatore()
{
    if (tipo_ == Tipo::Numero || tipo_ == Tipo::Data) {
        // A validator of this class is kept, as it reads the box's current settings at each check;
        // one of another class is replaced. Text boxes lose only this class of validator.
        if (!dynamic_cast<const ValidatoreCasella *>(validator()))
            setValidator(new ValidatoreCasella(this));
    } else if (dynamic_cast<const ValidatoreCasella *>(validator())) {
        setValidator(nullptr);
    }
}

QString textedit_base::avvisoPer(const QString &testo) const
{
    if (tipo_ == Tipo::Data) {
        if (testo.trimmed().isEmpty() || leggiData(testo).isValid())
            return QString();
        return QStringLiteral("La data \"%1\" non esiste o non è scritta come gg-mm-aaaa.").arg(testo.trimmed());
    }
    if (tipo_ != Tipo::Numero)
        return QString();
    // A money box takes its limits from the currency; a plain number box uses its own decimals and
    // at most 15 integer digits.
    const int decimali = valuta_ ? decimaliValuta(idValuta_) : decimali_;
    const int interi = valuta_ ? cifreIntere(idValuta_) : 15;
    double v = 0.0;
    return avvisoNumeroDigitato(testo, leggiNumeroDigitato(testo, decimali, v, interi), decimali, interi);
}

bool textedit_base::controllaContenuto()
{
    // A box the user cannot edit passes whatever it holds, otherwise the focus would be held on a
    // text that cannot be corrected.
    const QString avviso = isReadOnly() || !isEnabled() ? QString() : avvisoPer(text());
    if (avviso.isEmpty())
        return true;
    // The alert runs while this call waits and moves the focus, which can lead back here; the flag
    // prevents a second alert for the same box.
    if (!avvisando_) {
        avvisando_ = true;
        FaMyAlert(avviso);
        avvisando_ = false;
    }
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

bool textedit_base::controllaCaselle(QWidget *finestra)
{
    if (!finestra)
        return true;
    // The focused box goes first so that the message concerns what the user was just typing.
    // Hidden boxes are skipped below, as the focus could not be brought to them.
    if (auto *fuoco = qobject_cast<textedit_base *>(QApplication::focusWidget());
        fuoco && fuoco->window() == finestra->window() && !fuoco->controllaContenuto())
        return false;
    for (textedit_base *t : finestra->findChildren<textedit_base *>())
        if (t->isVisible() && !t->controllaContenuto())
            return false;
    return true;
}

double textedit_base::importo() const
{
    double v = 0.0;
    // A refused text counts as 0, so a caller that must tell it from a true zero has to use
    // controllaContenuto first.
    if (!avvisoPer(text()).isEmpty())
        return 0.0;
    return leggiValuta(text(), v) ? v : 0.0;
}

void textedit_base::impostaImporto(double valore) { setText(testoValuta(valore, idValuta_, !(valuta_ && hasFocus()))); }

void textedit_base::focusInEvent(QFocusEvent *e)
{
    // The separators go before the base class handles the focus, and the selection comes last
    // because setText would clear it.
    if (valuta_ && avvisoPer(text()).isEmpty())
        setText(testoModificaValuta(text(), idValuta_));
    QLineEdit::focusInEvent(e);
    if (tipo_ != Tipo::Testo)
        selectAll();
}

void textedit_base::focusOutEvent(QFocusEvent *e)
{
    // Switching to another window or opening a popup, such as the context menu, does not count as
    // leaving, so a half-typed value raises no message then.
    const bool lasciata = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (lasciata && !isReadOnly() && !avvisoPer(text()).isEmpty()) {
        // Said after the focus has settled on the next control, then brought back here.
        QLineEdit::focusOutEvent(e);
        QTimer::singleShot(0, this, [this] {
            // By the time this runs the box may be hidden or focused again, and then there is
            // nothing to report. If the box is destroyed first, the timer call is dropped.
            if (isVisible() && !hasFocus())
                controllaContenuto();
        });
        return;
    }
    if (valuta_) {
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
    // Enter is stopped here on a refused text, so it reaches neither the next control nor a
    // default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !controllaContenuto()) {
        e->accept();
        return;
    }
    if (valuta_) {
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
    // The click that gave the focus has also cleared the selection made on entry, so it is made
    // again for money; other non-text kinds put the cursor at the start. A selection dragged by
    // the user is kept.
    if (tipo_ != Tipo::Testo && !hasSelectedText()) {
        if (valuta_)
            selectAll();
        else
            setCursorPosition(0);
    }
    const double adesso = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const bool doppio = secs_ > 0.0 && (adesso - secs_) * 1000.0 < QApplication::doubleClickInterval();
    // Resetting to 0 makes the next click a first one. With a 400 ms interval, clicks at 10.0,
    // 10.2 and 10.3 seconds emit the signal once, at 10.2; the third starts a new pair.
    secs_ = doppio ? 0.0 : adesso;
    if (doppio)
        emit doppioclic();
}

} // namespace tavrin
