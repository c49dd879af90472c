/*
 * Runs two small modal questions asked before an invoice is printed. The first loads the memo of
 * the cursor's current row into a text box, keeps it within the maximum length while the user
 * types, and writes it back to the row on "Prosegui". The second keeps the chosen print in
 * `tipostampa`, which Unload hands to the caller. In both, Init must run before the form is shown,
 * because it fills in the starting values.
 */
#include "prints/ui/fatprint.h"
#include "frame/core/cursorevista.h"
#include "frame/core/supercursor.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const QString MEMO = QStringLiteral("memoparc");

} // namespace

FATPRINT::FATPRINT(supercursor *cursore, QWidget *parent)
    : form_generica(true, parent), cursore_(cursore), descrizione_(new editbox_base(this))
{
    setObjectName(QStringLiteral("FATPRINT"));
    setWindowTitle(QStringLiteral("Causale per la stampa del documento"));
    // CustomizeWindowHint with only the title hint leaves the window without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaCentrata(true);
    descrizione_->setObjectName(QStringLiteral("descrizione"));
    descrizione_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    descrizione_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *prosegui = new butt_base(QStringLiteral("Prosegui"), this);
    prosegui->setObjectName(QStringLiteral("Prosegui"));
    prosegui->setDefault(true);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new label_base(QStringLiteral("Descrizione analitica delle prestazioni fatturate"), this));
    v->addWidget(descrizione_, 1);
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(prosegui);
    v->addLayout(bottoni);
    setFixedSize(520, 300);
    // The box holds at most the memo's length: what is typed or pasted beyond it is dropped.
    connect(descrizione_, &QPlainTextEdit::textChanged, this, [this] {
        // With 1,005 characters, the first 1,000 stay and the last five are dropped.
        const QString testo = descrizione_->toPlainText();
        if (testo.size() <= LUNGHEZZA_MASSIMA)
            return;
        // Without the blocker, setPlainText would emit textChanged again and re-enter this lambda.
        const QSignalBlocker blocco(descrizione_);
        descrizione_->setPlainText(testo.left(LUNGHEZZA_MASSIMA));
        descrizione_->moveCursor(QTextCursor::End);
    });
    connect(prosegui, &QPushButton::clicked, this, &FATPRINT::prosegui);
}

bool FATPRINT::Init()
{
    if (!form_generica::Init())
        return false;
    // With no cursor the box opens empty, and prosegui then has nowhere to write.
    const CursoreVista *c = cursore_ ? cursore_->cursore() : nullptr;
    descrizione_->setPlainText(c ? c->valore(MEMO).toString().left(LUNGHEZZA_MASSIMA) : QString());
    descrizione_->setFocus();
    return true;
}

void FATPRINT::prosegui()
{
    const QString testo = descrizione_->toPlainText();
    // A text of blanks only counts as empty, but a text that passes is stored untrimmed.
    if (!testo.trimmed().isEmpty() && cursore_ && cursore_->cursore())
        cursore_->cursore()->imposta(MEMO, testo);
    accept();
}

CD_BILCF::CD_BILCF(QWidget *parent) : chiededato(parent), scelta_(new optgroup_base(corpo()))
{
    setObjectName(QStringLiteral("CD_BILCF"));
    setWindowTitle(QStringLiteral("Stampa"));
    scelta_->setObjectName(QStringLiteral("tipostampa"));
    scelta_->opzione(1)->setText(QStringLiteral("Stampa la LISTA delle contabili"));
    scelta_->opzione(2)->setText(QStringLiteral("Stampa il File per la stampa del DOCUMENTO Fattura"));
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(scelta_);
    // Unload returns `tipostampa`, not the group's value, so each click has to copy the option
    // number into it.
    for (int i : {1, 2})
        connect(scelta_->opzione(i), &QRadioButton::clicked, this, [this, i] { tipostampa = i; });
    Annulla->hide();
    Annulla->setEnabled(false);
}

bool CD_BILCF::Init()
{
    if (!chiededato::Init())
        return false;
    // Field and option group are set together so that the answer matches what is shown, even if
    // the user clicks nothing.
    tipostampa = 1;
    scelta_->impostavalore(1);
    return true;
}

void CD_BILCF::reject()
{
    // No way to cancel: closing answers the option shown.
    finestra_base::reject();
}

} // namespace tavrin
