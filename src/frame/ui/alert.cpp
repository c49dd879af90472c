/*
 * Builds a modal message box with up to three buttons and returns the chosen one as a letter. The
 * constructor does all the work in a fixed order: it creates the widgets, lets the type hide
 * buttons and change captions, and then places what is left. Each click stores its letter and
 * closes the dialog, which ends the exec call in esegui.
 */
#include "frame/ui/alert.h"

#include "frame/core/stringhe.h"
#include "frame/ui/immagini.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace tavrin {

namespace {
constexpr int kLarghezza = 480;
constexpr int kAltezza = 190;
constexpr int kMargine = 16;
constexpr int kLatoImmagine = 48;
// The message ends at 16 + 110 = 126 and the buttons start at 190 - 16 - 30 = 144, so a taller
// message area needs a taller window.
constexpr int kAltezzaMessaggio = 110;
constexpr int kLarghezzaPulsante = 120;
constexpr int kAltezzaPulsante = 30;
constexpr int kSpazioPulsanti = 12;
} // namespace

ALERT::ALERT(const QString &testo, int tipo, const QString &predefinito, bool grande, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ALERT"));
    setModal(true);

    // Caption and icon.
    setWindowTitle(msg(QStringLiteral("msg_nomeprog")));
    setWindowIcon(iconaProgramma());

    // The same extra goes to the window, the message area and the top of the buttons, so the gaps
    // between them stay equal in both sizes.
    const int extra = grande ? kAltezzaGrande : 0;
    setFixedSize(kLarghezza, kAltezza + extra);

    icona_ = new QLabel(this);
    icona_->setObjectName(QStringLiteral("icona"));
    icona_->setGeometry(kMargine, kMargine, kLatoImmagine, kLatoImmagine);

    const int xMessaggio = kMargine * 2 + kLatoImmagine;
    msg_ = new QLabel(this);
    msg_->setObjectName(QStringLiteral("msg"));
    // Without this QLabel would guess the format, and a message containing tags could be shown as
    // rich text.
    msg_->setTextFormat(Qt::PlainText);
    msg_->setWordWrap(true);
    msg_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msg_->setTextInteractionFlags(Qt::NoTextInteraction);
    msg_->setGeometry(xMessaggio, kMargine, kLarghezza - xMessaggio - kMargine, kAltezzaMessaggio + extra);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    no_ = new QPushButton(QStringLiteral("&No"), this);
    no_->setObjectName(QStringLiteral("no"));
    annulla_ = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla_->setObjectName(QStringLiteral("annulla"));
    // The letter belongs to the button, not to its caption: ok_ answers "S" whether it reads "OK",
    // "Si" or "Registra".
    connect(ok_, &QPushButton::clicked, this, [this] { rispondi(QStringLiteral("S")); });
    connect(no_, &QPushButton::clicked, this, [this] { rispondi(QStringLiteral("N")); });
    connect(annulla_, &QPushButton::clicked, this, [this] { rispondi(QStringLiteral("A")); });

    // The message; carriage returns of the legacy texts start new lines too.
    QString righe = testo;
    // The pairs have to go first; replacing single carriage returns before them would turn each
    // pair into two line breaks.
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    msg_->setText(righe);

    risposta_ = predefinito;

    // Buttons, captions and picture of the type.
    immagine_ = QStringLiteral("stop.bmp");
    switch (tipo) {
    case 1:
        ok_->setText(QStringLiteral("Si"));
        annulla_->hide();
        immagine_ = QStringLiteral("SINO.BMP");
        break;
    case 2:
        ok_->setText(QStringLiteral("Registra"));
        no_->setText(QStringLiteral("&Non Registrare"));
        immagine_ = QStringLiteral("SINO.BMP");
        break;
    case 3:
        annulla_->hide();
        no_->hide();
        immagine_ = QStringLiteral("NOTA.BMP");
        break;
    case 4:
        no_->hide();
        break;
    default:
        annulla_->hide();
        no_->hide();
        break;
    }
    icona_->setPixmap(immagine(immagine_, kLatoImmagine));

    // The visible buttons, centred in a row at the bottom, in the order ok, no, annulla.
    QList<QPushButton *> visibili;
    // isVisibleTo asks whether a button would show once the dialog does. Plain isVisible is still
    // false for all three here, because the dialog has not been shown.
    for (QPushButton *b : {ok_, no_, annulla_})
        if (b->isVisibleTo(this))
            visibili.append(b);
    // ok_ is never hidden, so the list has at least one button. Two buttons take 2 * 120 + 12 =
    // 252 and start at x = (480 - 252) / 2 = 114.
    const int larghezzaRiga = int(visibili.size()) * kLarghezzaPulsante + int(visibili.size() - 1) * kSpazioPulsanti;
    int x = (kLarghezza - larghezzaRiga) / 2;
    const int y = kAltezza - kMargine - kAltezzaPulsante + extra;
    for (QPushButton *b : {ok_, no_, annulla_}) {
        b->setGeometry(x, y, kLarghezzaPulsante, kAltezzaPulsante);
        // A hidden button does not move x, so the next visible one takes its slot: for type 4 both
        // no_ and annulla_ are put at 246, and just annulla_ shows.
        if (b->isVisibleTo(this))
            x += kLarghezzaPulsante + kSpazioPulsanti;
    }

    // Default button and focus.
    QPushButton *predefinitoPulsante = predefinito == QLatin1String("N") ? no_ : ok_;
    predefinitoPulsante->setDefault(true);
    predefinitoPulsante->setFocus(Qt::OtherFocusReason);

    // Centred on the screen; the large dialog sits higher.
    const QScreen *schermo = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (schermo) {
        const QRect area = schermo->availableGeometry();
        const int sinistra = area.x() + (area.width() - kLarghezza) / 2;
        // The normal height is used for both sizes. The extra 90 lowers the centre of the large
        // dialog by 45 and the shift raises it by 50, so it ends 5 pixels above the middle.
        const int alto = area.y() + (area.height() - kAltezza) / 2 - (grande ? kSpostamentoGrande : 0);
        move(sinistra, alto);
    }
}

// Every button accepts, so the result code of the dialog cannot tell them apart; the stored letter
// does.
void ALERT::rispondi(const QString &lettera)
{
    risposta_ = lettera;
    accept();
}

QString ALERT::esegui()
{
    exec();
    return risposta_;
}

} // namespace tavrin
