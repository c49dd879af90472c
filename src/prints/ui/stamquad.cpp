/*
 * Builds a dialog that picks a period and one of two reconciliation prints, then turns the
 * computed rows into an export file or a printed report. The month, quarter and year controls
 * write the same two date fields, and printing reads the period back from those fields alone. Init
 * fills in the starting dates and choices from the current year. Both output buttons run one path:
 * gather the request, check the period, compute the rows, then export them or print them through
 * the shared report environment.
 */
#include "prints/ui/stamquad.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/esercizio.h"
#include "library/core/importi.h"
#include "prints/core/periodo.h"
#include "prints/core/quadratura.h"
#include "prints/ui/aiutistampe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

STAMQUAD::STAMQUAD(QWidget *parent)
    : form_generica(true, parent), esercizio_(new label_base(this)), da_(casellaData(this, "data_da")),
      a_(casellaData(this, "data_a")), mese_(new combo_base(this)), trimestre_(new combo_base(this)),
      anno_(new check_base(this)), tipo_(new optgroup_base(this))
{
    setObjectName(QStringLiteral("STAMQUAD"));
    setWindowTitle(QStringLiteral("Stampe di quadratura"));
    impostaCentrata(true);
    esercizio_->setObjectName(QStringLiteral("esercizio"));
    mese_->setObjectName(QStringLiteral("mese"));
    trimestre_->setObjectName(QStringLiteral("trimestre"));
    anno_->setObjectName(QStringLiteral("interoanno"));
    anno_->setText(QStringLiteral("Anno"));
    tipo_->setObjectName(QStringLiteral("tipo"));
    // The option numbers double as the print kinds that stamp reads back, so the two texts must
    // keep this order.
    tipo_->opzione(1)->setText(QStringLiteral("Congruità fatturazione emessa"));
    tipo_->opzione(2)->setText(QStringLiteral("Congruità incassi fatture emesse"));
    auto *stampa = new butt_base(QStringLiteral("Stampa"), this);
    stampa->setObjectName(QStringLiteral("Stampa"));
    auto *esporta = new butt_base(QStringLiteral("Esporta"), this);
    esporta->setObjectName(QStringLiteral("Esporta"));
    auto *annulla = new butt_base(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("Annulla"));

    auto *periodo = new QGroupBox(QStringLiteral("  Periodo di Stampa  "), this);
    auto *p = new QGridLayout(periodo);
    p->addWidget(new label_base(QStringLiteral("Esercizio:"), this), 0, 0);
    p->addWidget(esercizio_, 0, 1, 1, 3);
    righePeriodo(p, da_, a_, mese_, trimestre_, anno_);
    auto *tipi = new QGroupBox(QStringLiteral("Tipo di stampa"), this);
    auto *t = new QVBoxLayout(tipi);
    t->addWidget(tipo_);
    auto *note = new QVBoxLayout;
    for (const char *n : {"Ricerca per periodo di registrazione.", "Stampa per data fattura.",
                          "Da incrociare con gli elaborati", "del programma di fatturazione"})
        note->addWidget(new label_base(QString::fromUtf8(n), this));
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(stampa);
    bottoni->addWidget(esporta);
    bottoni->addWidget(annulla);
    auto *v = new QVBoxLayout(this);
    v->addWidget(periodo);
    v->addWidget(tipi);
    v->addLayout(note);
    v->addStretch(1);
    v->addLayout(bottoni);

    collegaPeriodo(mese_, trimestre_, [this](const QDate &da, const QDate &a) { impostaPeriodo(da, a); });
    // clicked fires for the user's action and not for setChecked, so Init can tick the box without
    // this handler replacing its dates. Unticking passes two null dates.
    connect(anno_, &QCheckBox::clicked, this, [this](bool spuntato) {
        if (spuntato && odatigen)
            impostaPeriodo(odatigen->esercinit, odatigen->esercend);
        else
            impostaPeriodo({}, {});
    });
    connect(stampa, &QPushButton::clicked, this, [this] { stamp(false); });
    connect(esporta, &QPushButton::clicked, this, [this] { stamp(true); });
    connect(annulla, &QPushButton::clicked, this, &QWidget::close);
}

bool STAMQUAD::Init()
{
    if (!form_generica::Init() || !odatigen)
        return false;
    // A year number of 0 leaves the label empty.
    esercizio_->setText(odatigen->esercur ? QStringLiteral("  ") + QString::number(odatigen->esercur) : QString());
    // From the year's first day to today, but never past the year's last day.
    const QDate oggi = QDate::currentDate();
    // For a year from 1 January to 31 December 2023, opening on 15 March 2023 gives that day;
    // opening on 10 February 2024, or before the year starts, gives 31 December 2023.
    const QDate fine = oggi < odatigen->esercend && oggi >= odatigen->esercinit ? oggi : odatigen->esercend;
    impostaPeriodo(odatigen->esercinit, fine);
    anno_->setChecked(true);
    tipo_->impostavalore(1);
    return true;
}

QDate STAMQUAD::data_da() const { return leggiData(da_->text()); }
QDate STAMQUAD::data_a() const { return leggiData(a_->text()); }

void STAMQUAD::impostaPeriodo(const QDate &da, const QDate &a)
{
    da_->setText(formatoData(da));
    a_->setText(formatoData(a));
}

void STAMQUAD::stamp(bool llexport)
{
    if (!odatigen)
        return;
    RichiestaQuadratura r;
    // A value other than 2 falls back to kind 1.
    r.tipo = tipo_->valore() == 2 ? 2 : 1;
    // The request cannot be computed without the settings accounts, so it ends here and stamp adds
    // no message of its own.
    if (const auto conti = contiImpostazioniOAvviso())
        r.conti = *conti;
    else
        return;
    const auto e = esercizioCorrente();
    // With no current year record the value passed on is 0, and valutaOEuro settles the currency
    // used.
    r.valuta = valutaOEuro(e ? e->valutaeser : 0);
    r.da = data_da();
    r.a = data_a();
    // The date fields can differ from what the period controls wrote, so they are checked against
    // the loaded year before the rows are computed.
    if (!periodoValido(r.da, r.a, odatigen->esercinit, odatigen->esercend)) {
        FaMyAlert(MSG_PERIODO_ERRATO);
        return;
    }
    const Quadratura q = quadratura(r);
    // Only Calcolata goes past this switch; the code below dereferences q.righe and relies on
    // that.
    switch (q.esito) {
    case EsitoQuadratura::Calcolata: break;
    case EsitoQuadratura::NessunaRiga: FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito"))); return;
    case EsitoQuadratura::SenzaCambio: FaMyAlert(q.messaggio); return;
    case EsitoQuadratura::Errore: IOErr(); return;
    }
    // The export does not use the report environment, so it comes before the check on oreportenv.
    if (llexport) {
        esportaCon(*q.righe, QStringLiteral("Indica il path"), QStringLiteral("TmpQuad.xlsx"),
                   colonneEsportazioneQuadratura());
        return;
    }
    if (!oreportenv)
        return;
    reportenv &env = *oreportenv;
    // The reset must come first: it keeps values of an earlier print out of this one, and run
    // later it would drop those set below.
    env.reset();
    env.swreport = r.tipo;
    env.titoloreport = titoloQuadratura(r.tipo, r.da, r.a);
    env.valutacur = r.valuta;
    env.data_da = r.da;
    env.data_a = r.a;
    env.esercizio = odatigen->esercur;
    scegliEStampa(env, QStringLiteral("QUADRAVEN*"), *q.righe);
}

} // namespace tavrin
