/*
 * Asks for a company's folder and hands it back as text. chiedi builds the form, runs it and
 * returns the answer kept in risposta_. Each way out sets risposta_ before closing: confirming
 * copies the field, cancelling empties both the answer and the field.
 */
#include "frame/ui/path.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

PATH::PATH(const QString &azienda, QWidget *parent)
    : form_generica(true, parent), path(new textedit_base), Cerca(new butt_base(QStringLiteral("&Cerca..."))),
      Conferma(new butt_base(QStringLiteral("Conferma"))), Annulla(new butt_base(QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("PATH"));
    setWindowTitle(QString());
    // With CustomizeWindowHint only the title bar is asked for, with no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *l1 = new label_base;
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setText(QStringLiteral("E' necessario indicare dove si trova l'Archivio della Partita IVA '") + azienda
                + QLatin1Char('\''));
    auto *l2 = new label_base;
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setText(QStringLiteral("Indicare il percorso per il file 'czelnor.db'."));
    path->setObjectName(QStringLiteral("path"));
    Cerca->setObjectName(QStringLiteral("Cerca"));
    Conferma->setObjectName(QStringLiteral("Conferma"));
    Annulla->setObjectName(QStringLiteral("Annulla"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(l1);
    v->addWidget(l2);
    auto *riga = new QHBoxLayout;
    riga->addWidget(path, 1);
    riga->addWidget(Cerca);
    v->addLayout(riga);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Conferma);
    pulsanti->addWidget(Annulla);
    v->addLayout(pulsanti);

    connect(Cerca, &QPushButton::clicked, this, &PATH::cerca);
    connect(Conferma, &QPushButton::clicked, this, &PATH::conferma);
    connect(Annulla, &QPushButton::clicked, this, &PATH::annulla);
    // Starts as an empty text, so the answer is a string even before a button is pressed.
    risposta_ = QString();
}

QString PATH::chiedi(const QString &azienda)
{
    PATH form(azienda);
    return form.esegui().toString();
}

void PATH::cerca()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("czelnor.db"), path->text(),
                                                      QStringLiteral("Archivio (*.db)"));
    // Only the folder of the file picked is kept: /dati/ditta/czelnor.db puts /dati/ditta/ in the
    // field. A cancelled file dialog gives an empty name and the text typed so far stays.
    if (!file.isEmpty())
        path->setText(QFileInfo(file).absolutePath() + QLatin1Char('/'));
}

void PATH::conferma()
{
    risposta_ = path->text();
    chiudisubito();
}

void PATH::annulla()
{
    risposta_ = QString();
    // The field is emptied too, because primadichiuderesubito copies it into the answer and a text
    // left here could come back as a folder.
    path->clear();
    chiudisubito();
}

void PATH::reject() { annulla(); }

void PATH::primadichiuderesubito() { risposta_ = path->text(); }

} // namespace tavrin
