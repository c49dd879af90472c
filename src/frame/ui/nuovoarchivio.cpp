#include "frame/ui/nuovoarchivio.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/servizi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>

namespace tavrin {

NUOVOARCHIVIO::NUOVOARCHIVIO(QWidget *parent)
    : form_generica(true, parent), Nome(new textedit_base), Cartella(new textedit_base), Qualecont(new QComboBox),
      Login(new textedit_base), Password1(new textedit_base), Password2(new textedit_base),
      Cerca(new butt_base(QStringLiteral("&Cerca..."))), Crea(new butt_base(QStringLiteral("Crea"))),
      Annulla(new butt_base(QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("NUOVOARCHIVIO"));
    setWindowTitle(QStringLiteral("Nuovo Archivio"));
    Nome->setObjectName(QStringLiteral("Nome"));
    Nome->setMaxLength(100);
    Cartella->setObjectName(QStringLiteral("Cartella"));
    Qualecont->setObjectName(QStringLiteral("Qualecont"));
    const char *tipi[] = {"0 - collegata, cassa e competenza", "1 - collegata, competenza",
                          "2 - autonoma, cassa e competenza", "3 - autonoma, competenza",
                          "4 - autonoma, cassa e competenza", "5 - autonoma, competenza",
                          "6 - autonoma, competenza", "7 - autonoma, competenza",
                          "8 - autonoma, competenza", "9 - collegata, dati propri"};
    for (int i = 0; i < 10; ++i)
        Qualecont->addItem(QString::fromUtf8(tipi[i]), i);
    Qualecont->setCurrentIndex(2);
    Login->setObjectName(QStringLiteral("Login"));
    Login->setMaxLength(10);
    Login->setText(QStringLiteral("admin"));
    for (textedit_base *p : {Password1, Password2}) {
        p->setEchoMode(QLineEdit::Password);
        p->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        p->setMaxLength(LUNGHEZZA_MAX_PASSWORD);
    }
    Password1->setObjectName(QStringLiteral("Password1"));
    Password2->setObjectName(QStringLiteral("Password2"));
    Cerca->setObjectName(QStringLiteral("Cerca"));
    Crea->setObjectName(QStringLiteral("Crea"));
    Annulla->setObjectName(QStringLiteral("Annulla"));

    auto etichetta = [](const char *testo) {
        auto *l = new label_base;
        l->setText(QString::fromUtf8(testo));
        return l;
    };
    auto *g = new QGridLayout(this);
    g->addWidget(etichetta("Partita IVA"), 0, 0);
    g->addWidget(Nome, 0, 1, 1, 2);
    g->addWidget(etichetta("Cartella dell'archivio"), 1, 0);
    g->addWidget(Cartella, 1, 1);
    g->addWidget(Cerca, 1, 2);
    g->addWidget(etichetta("Tipo di contabilità"), 2, 0);
    g->addWidget(Qualecont, 2, 1, 1, 2);
    g->addWidget(etichetta("Supervisore"), 3, 0);
    g->addWidget(Login, 3, 1, 1, 2);
    g->addWidget(etichetta("Parola chiave"), 4, 0);
    g->addWidget(Password1, 4, 1, 1, 2);
    g->addWidget(etichetta("Ripeti la parola chiave"), 5, 0);
    g->addWidget(Password2, 5, 1, 1, 2);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Crea);
    pulsanti->addWidget(Annulla);
    g->addLayout(pulsanti, 6, 0, 1, 3);

    connect(Cerca, &QPushButton::clicked, this, &NUOVOARCHIVIO::cerca);
    connect(Crea, &QPushButton::clicked, this, &NUOVOARCHIVIO::crea);
    connect(Annulla, &QPushButton::clicked, this, [this] {
        risposta_ = false;
        chiudisubito();
    });
    risposta_ = false;
}

QString NUOVOARCHIVIO::nome() const { return Nome->text().trimmed(); }

QString NUOVOARCHIVIO::cartella() const
{
    const QString c = Cartella->text().trimmed();
    if (c.isEmpty())
        return c;
    return QDir(c).absolutePath() + QLatin1Char('/');
}

void NUOVOARCHIVIO::cerca()
{
    const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Cartella dell'archivio"), Cartella->text());
    if (!c.isEmpty())
        Cartella->setText(c);
}

void NUOVOARCHIVIO::crea()
{
    const QString pw = Password1->text().trimmed();
    if (pw.isEmpty() || Login->text().trimmed().isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_pwvuota")));
        return;
    }
    if (pw != Password2->text().trimmed()) {
        FaMyAlert(msg(QStringLiteral("msg_pwdiverse")));
        return;
    }
    if (!passwordAccettabile(pw)) {
        FaMyAlert(msg(QStringLiteral("msg_pwcorta")));
        return;
    }
    const QString dove = cartella();
    const auto &creazione = servizi().creaNuovaAzienda;
    if (dove.isEmpty() || nome().isEmpty() || !creazione || !QDir().mkpath(dove)
        || !creazione(dove, Qualecont->currentData().toInt(), Login->text().trimmed(), hashPassword(pw))) {
        FaMyAlert(msg(QStringLiteral("msg_nuovaaziendafallita")) + QStringLiteral("\n") + descrizioneErrore(ultimoErrore()));
        return;
    }
    risposta_ = true;
    chiudisubito();
}

} // namespace tavrin
