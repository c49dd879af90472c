/*
 * Shows the findings as plain text and turns a button or key into a numeric answer. Each accepted
 * choice goes through rispondi, which stores the number and ends the dialog; the stored number is
 * what Unload hands back. Closing by other means leaves it at 0, so callers can tell a dismissal
 * from a choice.
 */
#include "frame/ui/showerr.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tavrin {

SHOWERR::SHOWERR(const ParametriShowerr &parametri, QWidget *parent)
    : form_generica(true, parent), EB1_(new editbox_base), C1_(new butt_base(QStringLiteral("&Chiudi"))),
      C2_(new butt_base(QStringLiteral("&Opera la correzione"))), C3_(new butt_base(QStringLiteral("&Smetti il controllo")))
{
    setObjectName(QStringLiteral("SHOWERR"));
    setWindowTitle(QStringLiteral("Controllo scrittura contabile"));
    EB1_->setObjectName(QStringLiteral("EB1"));
    QString testo = parametri.lcmess;
    // Pairs are replaced before lone carriage returns; in the other order "A\r\nB" would become
    // two line breaks instead of one.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EB1_->setPlainText(testo);
    // Read-only, not disabled: the findings are there to be read, in the normal text colours,
    // and may be selected and copied; Tab leaves the box for the buttons.
    EB1_->setReadOnly(true);
    // Without this Tab would be kept by the text box and the buttons could not be reached from it
    // by keyboard.
    EB1_->setTabChangesFocus(true);
    EB1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EB1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EB1_->setMinimumSize(460, 240);
    C1_->setObjectName(QStringLiteral("C1"));
    C2_->setObjectName(QStringLiteral("C2"));
    C3_->setObjectName(QStringLiteral("C3"));
    C1_->setDefault(true);
    // With no correction to offer, answers 2 and 3 must be unreachable, so both buttons are
    // disabled as well as hidden.
    if (!parametri.llmodif) {
        for (butt_base *b : {C2_, C3_}) {
            b->hide();
            b->setEnabled(false);
        }
    }
    connect(C1_, &QPushButton::clicked, this, [this] { rispondi(1); });
    connect(C2_, &QPushButton::clicked, this, [this] { rispondi(2); });
    connect(C3_, &QPushButton::clicked, this, [this] { rispondi(3); });

    auto *nota = new label_base;
    nota->setObjectName(QStringLiteral("L1"));
    nota->setText(QStringLiteral("A fine ricerca viene prodotto un report con gli errori rilevati"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(EB1_, 1);
    l->addWidget(nota);
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(C1_);
    bottoni->addWidget(C2_);
    bottoni->addWidget(C3_);
    l->addLayout(bottoni);
}

int SHOWERR::mostra(const QString &lcmess, bool llmodif)
{
    SHOWERR d({.lcmess = lcmess, .llmodif = llmodif});
    return d.esegui().toInt();
}

// The number is stored before accept so that it is in place when the dialog ends and its answer is
// read.
void SHOWERR::rispondi(int n)
{
    risposta = n;
    accept();
}

// True means the key was used up as answer 1; for other keys, such as Shift+Enter, it returns
// false and leaves them unhandled.
bool SHOWERR::tastopremuto(QKeyEvent *e)
{
    const bool invio = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier;
    const bool ctrlw = e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier;
    if (invio || ctrlw) {
        rispondi(1);
        return true;
    }
    return false;
}

} // namespace tavrin
