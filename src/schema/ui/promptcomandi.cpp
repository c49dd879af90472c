/*
 * Turns each typed line into a classified command, runs it and logs the result. Init must succeed
 * first, since it opens the link_ that eseguiRiga later works on. Enter passes the text of ctemp_
 * to eseguiRiga, which appends to uscita_, records the line in storico_ and clears the input;
 * tastopremuto reads that same history back into the box.
 */
#include "schema/ui/promptcomandi.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/core/sessione.h"
#include "schema/core/comandoprompt.h"
#include "schema/core/manutenzione.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tavrin {


promptcomandi::promptcomandi(QWidget *parent)
    : form_generica(true, parent), uscita_(new QPlainTextEdit(this)), ctemp_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Comandi"));
    setWindowTitle(QStringLiteral("Comandi"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    uscita_->setObjectName(QStringLiteral("uscita"));
    uscita_->setReadOnly(true);
    uscita_->setLineWrapMode(QPlainTextEdit::NoWrap);
    ctemp_->setObjectName(QStringLiteral("ctemp"));
    ctemp_->setMaxLength(StoricoPrompt::LUNGHEZZA);
    auto *l = new QVBoxLayout(this);
    l->addWidget(uscita_, 1);
    l->addWidget(ctemp_);
    resize(720, 420);
    connect(ctemp_, &QLineEdit::returnPressed, this, [this]() { eseguiRiga(ctemp_->text()); });
}

bool promptcomandi::Init()
{
    if (!form_generica::Init() || !richiediSupervisore())
        return false;
    const ParametriManutenzione p = ParametriManutenzione::correnti();
    // In client-server mode the shared connection is used and no file is named; otherwise the
    // company's file is opened directly.
    const bool aperto = p.clientserver ? link_.connettidatabase(QString(), false, true, _connessione)
                                       : link_.connettidatabase(p.fileAzienda(), false, false);
    if (!aperto) {
        // A missing file skips IOErr, but the start fails in either case.
        if (link_.lasterror() != ERR_FILEMANCANTE)
            IOErr();
        return false;
    }
    storico_.svuota();
    nuovaRiga();
    ctemp_->setFocus();
    return true;
}

void promptcomandi::nuovaRiga()
{
    // Clearing the box and restarting the history position go together, so that recall begins
    // afresh for each new line.
    storico_.inizioRiga();
    ctemp_->clear();
}

void promptcomandi::scrivi(const QString &testo) { uscita_->appendPlainText(testo); }

bool promptcomandi::eseguiRiga(const QString &linea)
{
    if (!richiediSupervisore())
        return false;
    const ComandoPrompt::Tipo tipo = ComandoPrompt::classifica(linea);
    if (tipo == ComandoPrompt::Tipo::Vuota) {
        nuovaRiga();
        return false;
    }
    scrivi(linea.trimmed());
    if (tipo == ComandoPrompt::Tipo::Chiudi) {
        // Returning here, as for a blank line above, keeps the closing line out of the history.
        chiudisubito();
        return false;
    }
    // Stays false for a line type that is not executed, which still reaches the history below.
    bool riuscito = false;
    if (tipo == ComandoPrompt::Tipo::Comando) {
        QSqlDatabase db = link_.connessioneSql();
        QStringList righe;
        ErroreMotore errore;
        riuscito = ComandoPrompt::esegui(db, linea, righe, errore);
        if (riuscito)
            scrivi(righe.join(QLatin1Char('\n')));
        else
            FaMyAlert(ComandoPrompt::testoErrore(errore), 0);
    }
    // Recorded also when it failed or was a SUSPEND line.
    storico_.registra(linea);
    nuovaRiga();
    return riuscito;
}

bool promptcomandi::tastopremuto(QKeyEvent *e)
{
    // Only unmodified arrows typed in the input box recall lines; with Shift held, or with the
    // focus in the output, the key goes to the base class.
    if (focusWidget() == ctemp_ && e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        ctemp_->setText(e->key() == Qt::Key_Up ? storico_.su() : storico_.giu());
        ctemp_->setCursorPosition(0);
        return true;
    }
    return form_generica::tastopremuto(e);
}

} // namespace tavrin
