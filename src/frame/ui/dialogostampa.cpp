/*
 * Builds the dialog that asks where a print should go, and the pieces it shares with the layout
 * chooser. The helpers clear the caption, make a label and add the button row; the dialog combines
 * them with a destination box working on the caller's reportenv. Its result is a single flag, read
 * after the dialog has closed.
 */
#include "frame/ui/dialogostampa.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/stamp_dove.h"

#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

void preparaFinestraStampa(QDialog &d) { d.setWindowTitle(QString()); }

QLabel *etichettaStampa(const QString &testo, QWidget *parent)
{
    auto *l = new label_base(parent);
    l->setText(testo);
    return l;
}

// Only "Chiudi" is wired here. "Stampa" is returned unconnected, because each dialog has its own
// result to record before it accepts.
butt_base *aggiungiPulsantiStampa(QDialog &d, QVBoxLayout &layout)
{
    auto *chiudi = new butt_base(QStringLiteral("&Chiudi"), &d);
    chiudi->setObjectName(QStringLiteral("Chiudi"));
    // Without this, Enter would press "Chiudi" whenever it has the focus, instead of the default
    // "Stampa".
    chiudi->setAutoDefault(false);
    auto *stampa = new butt_base(QStringLiteral("&Stampa"), &d);
    stampa->setObjectName(QStringLiteral("Stampa"));
    stampa->setDefault(true);
    auto *riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(chiudi);
    riga->addWidget(stampa);
    layout.addLayout(riga);
    QObject::connect(chiudi, &butt_base::clicked, &d, &QDialog::reject);
    return stampa;
}

DialogoStampa::DialogoStampa(reportenv &env, QWidget *parent) : finestra_base(true, parent)
{
    setObjectName(QStringLiteral("stampa"));
    preparaFinestraStampa(*this);
    // The hints are added to the present flags and the close button is then masked out, so the
    // title bar stays but has no close box.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    auto *l = new QVBoxLayout(this);
    l->addWidget(etichettaStampa(QStringLiteral("Dove vuoi che sia diretta la Stampa?"), this));
    auto *dove = new stamp_dove(env, this);
    dove->setObjectName(QStringLiteral("dove"));
    l->addWidget(dove);
    auto *stampa = aggiungiPulsantiStampa(*this, *l);
    connect(stampa, &butt_base::clicked, this, [this] {
        // Set nowhere else, so leaving by "Chiudi" or Esc keeps it false.
        confermato_ = true;
        accept();
    });
}

} // namespace tavrin
