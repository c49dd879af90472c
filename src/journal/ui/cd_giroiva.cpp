/*
 * Asks for one date and uses it in one of two ways, fixed at construction by solodata. In date
 * mode the date is checked against the fiscal year and becomes the dialog's answer. In transfer
 * mode it goes to preparaGiroIva, and the prepared arguments open the entry form once the dialog
 * has been accepted. A refused date leaves the dialog open in both modes.
 */
#include "journal/ui/cd_giroiva.h"
#include "journal/ui/apripartita.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/giroiva.h"
#include "library/core/datepartite.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

CD_GIROIVA::CD_GIROIVA(const ParametriGiroIva &parametri, QWidget *parent)
    : chiededato(parent), solodata(parametri.modo == 2), Esercizio(new label_base(QStringLiteral("ESERCIZIO:"), corpo())),
      Anno(new label_base(corpo())), Testo(new label_base(corpo())), Data(new textedit_base(corpo()))
{
    setObjectName(QStringLiteral("GIROIVA"));
    setWindowTitle(QString());
    Esercizio->setObjectName(QStringLiteral("Esercizio"));
    Anno->setObjectName(QStringLiteral("Anno"));
    Testo->setObjectName(QStringLiteral("Testo"));
    Data->setObjectName(QStringLiteral("data_a"));
    Data->impostaTipo(textedit_base::Tipo::Data);
    Data->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
    Data->setMaximumWidth(120);
    auto *v = new QVBoxLayout(corpo());
    auto *anno = new QHBoxLayout;
    anno->addWidget(Esercizio);
    anno->addWidget(Anno);
    anno->addStretch();
    v->addLayout(anno);
    v->addWidget(Testo);
    auto *rigaData = new QHBoxLayout;
    rigaData->addStretch();
    rigaData->addWidget(Data);
    rigaData->addStretch();
    v->addLayout(rigaData);
    resize(420, 170);
    // An incomplete or impossible date is passed over here; accept does its own check when the
    // user confirms.
    connect(Data, &QLineEdit::editingFinished, this, [this] {
        const QDate d = leggiData(Data->text());
        if (d.isValid())
            CntlAnnoData(d, 1);
    });
}

bool CD_GIROIVA::Init()
{
    if (!chiededato::Init())
        return false;
    // Without general data the start date stays null, and in transfer mode the year label stays
    // blank.
    data_da = odatigen ? odatigen->esercinit : QDate();
    if (solodata) {
        Testo->setText(QStringLiteral("Indica, da oggi, una data di riferimento per la ricerca."));
        Esercizio->hide();
        Anno->hide();
    } else {
        Testo->setText(QStringLiteral("Indica la data della scrittura di giroconto IVA c/Erario"));
        Anno->setText(odatigen && odatigen->esercur > 0 ? QStringLiteral("  ") + QString::number(odatigen->esercur)
                                                        : QString());
    }
    Data->clear();
    Data->setFocus();
    return true;
}

// Transfer mode answers an invalid QVariant, since its result is the form opened by accept.
QVariant CD_GIROIVA::Unload() const { return solodata ? QVariant(cod_scelto) : QVariant(); }

void CD_GIROIVA::reject()
{
    // In date mode Unload returns this field, so clearing it makes a cancelled dialog answer a
    // null date.
    cod_scelto = QDate();
    chiededato::reject();
}

void CD_GIROIVA::accept()
{
    data_a = leggiData(Data->text());
    if (solodata) {
        if (!dataNellEsercizio(data_a)) {
            FaMyAlert(msg(QStringLiteral("msg_datafuorieserc")));
            return;
        }
        cod_scelto = data_a;
        chiededato::accept();
        return;
    }
    // No value means the transfer could not be prepared; the dialog stays open so that another
    // date can be tried.
    const std::optional<ParametriApertura> argomenti = preparaGiroIva(data_a);
    if (!argomenti)
        return;
    // The dialog is accepted before the entry form opens, so the form does not start underneath a
    // dialog still waiting for an answer.
    chiededato::accept();
    apriFormPartita(*argomenti);
}

} // namespace tavrin
