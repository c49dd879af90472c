/*
 * Asks for extra print criteria in two small dialogs. In the first, the fields are gathered by
 * comunica, checked by filtroDaScelta and turned into a map by mappaFiltro; in the second,
 * conferma parses a percentage. Both keep their answer in a member that Unload returns, and Init
 * resets it, so a caller must run Init before showing the dialog and read Unload after it closes.
 * Cancelling also ends in accept(), so the answer's value, not the dialog's result code, tells
 * what happened.
 */
#include "prints/ui/anagsett.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "prints/core/filtroarea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tavrin {

namespace {

textedit_base *casella(QWidget *padre, const char *nome, int larghezza)
{
    auto *t = new textedit_base(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->impostaLarghezzaCampo(larghezza);
    // Blanks around the text are trimmed on entry.
    QObject::connect(t, &QLineEdit::editingFinished, t, [t] {
        // Writing the text back only when it differs spares an untouched box the reset of its
        // cursor and undo history that setText brings.
        if (t->text() != t->text().trimmed())
            t->setText(t->text().trimmed());
    });
    return t;
}

label_base *suggerimento(QWidget *padre, const QString &testo)
{
    auto *l = new label_base(testo, padre);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

} // namespace

ANAGSETT::ANAGSETT(QWidget *parent)
    : form_generica(true, parent), scelta_(new optgroup_base(this)), regioni_(new combo_base(this)),
      gruppo_(casella(this, "gruppo", 12)), comune_(casella(this, "comune", 50)), prov_(casella(this, "prov", 2)),
      nocom_(casella(this, "nocom", 50)), noprov_(casella(this, "noprov", 2))
{
    setObjectName(QStringLiteral("ANAGSETT"));
    setWindowTitle(QStringLiteral("Ricerche ulteriori"));
    impostaCentrata(true);
    scelta_->setObjectName(QStringLiteral("scelta"));
    // The first two options already exist in the group and just get their text; the other two are
    // appended. valore() therefore runs from 1 to 4 in the order of the grid's rows.
    scelta_->opzione(1)->setText(QStringLiteral("Per Regione"));
    scelta_->opzione(2)->setText(QStringLiteral("Per gruppo di Regioni"));
    scelta_->aggiungiopzione(QStringLiteral("Per Comune"));
    scelta_->aggiungiopzione(QStringLiteral("Per Provincia"));
    regioni_->setObjectName(QStringLiteral("regioni"));
    // Field 0 is the text shown and field 1 travels as item data, which comunica reads back as the
    // region code.
    for (const QVariantList &r : arrayregioni)
        regioni_->addItem(r.value(0).toString().trimmed(), r.value(1).toString());

    // Each option beside its box and hint: the options go into the grid's rows, their group
    // (which keeps them exclusive) stays out of sight.
    auto *g = new QGridLayout;
    // Option i goes to row i - 1, so option 3 lands in row 2 beside comune_. The boxes added below
    // must keep this order, or an option would stand next to another one's field.
    for (int i = 1; i <= 4; ++i)
        g->addWidget(scelta_->opzione(i), i - 1, 0);
    scelta_->hide();
    g->addWidget(regioni_, 0, 1);
    g->addWidget(suggerimento(this, QStringLiteral("(Elenco + codice regione)")), 0, 2);
    g->addWidget(gruppo_, 1, 1);
    g->addWidget(suggerimento(this, QStringLiteral("(Almeno 2 codici  Regione\nMax 6 codici. Es: 010411 )")), 1, 2);
    g->addWidget(comune_, 2, 1);
    g->addWidget(suggerimento(this, QStringLiteral("(Nome completo)")), 2, 2);
    g->addWidget(prov_, 3, 1);
    g->addWidget(suggerimento(this, QStringLiteral("(Codice provincia)")), 3, 2);
    auto *escludi = new QGridLayout;
    escludi->addWidget(new label_base(QStringLiteral("Escludi"), this), 0, 0, 1, 2);
    escludi->addWidget(new label_base(QStringLiteral("Comune:"), this), 1, 0);
    escludi->addWidget(nocom_, 1, 1);
    escludi->addWidget(new label_base(QStringLiteral("Provincia:"), this), 2, 0);
    escludi->addWidget(noprov_, 2, 1);
    prov_->setMaximumWidth(60);
    noprov_->setMaximumWidth(60);

    auto *bComunica = new butt_base(QStringLiteral("Comunica la scelta"), this);
    bComunica->setObjectName(QStringLiteral("Comunica"));
    bComunica->setDefault(true);
    auto *annulla = new butt_base(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("Annulla"));
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(bComunica);
    bottoni->addWidget(annulla);
    auto *v = new QVBoxLayout(this);
    // Adding the grid to the dialog's layout makes its widgets children of the dialog, the option
    // buttons included. That is why they show although scelta_ is hidden.
    v->addLayout(g);
    v->addSpacing(8);
    v->addLayout(escludi);
    v->addStretch(1);
    v->addLayout(bottoni);

    connect(bComunica, &QPushButton::clicked, this, [this] { comunica(); });
    // The map is emptied before accept() because Unload hands out whatever cod_scelto holds; an
    // empty map is the sign of a cancelled choice.
    connect(annulla, &QPushButton::clicked, this, [this] {
        cod_scelto.clear();
        accept();
    });
}

bool ANAGSETT::Init()
{
    if (!form_generica::Init())
        return false;
    // Drops the answer of an earlier run, which would otherwise be returned if the dialog were
    // closed without pressing a button.
    cod_scelto.clear();
    for (textedit_base *t : {gruppo_, comune_, prov_, nocom_, noprov_})
        t->clear();
    scelta_->impostavalore(1);
    regioni_->setCurrentIndex(0);
    return true;
}

// Copies every box whatever option is selected, and leaves it to filtroDaScelta to judge them by
// butscelto. When that yields no filter, the dialog stays open with the typed text intact and
// cod_scelto unchanged.
bool ANAGSETT::comunica()
{
    SceltaArea s;
    s.butscelto = scelta_->valore();
    s.codreg = regioni_->currentData().toString();
    s.grupporeg = gruppo_->text();
    s.comune = comune_->text();
    s.prov = prov_->text();
    s.nocom = nocom_->text();
    s.noprov = noprov_->text();
    const auto f = filtroDaScelta(s);
    if (!f) {
        FaMyAlert(QStringLiteral("Dati non significativi."));
        return false;
    }
    cod_scelto = mappaFiltro(*f);
    accept();
    return true;
}

CD_SPERIST::CD_SPERIST(QWidget *parent)
    : form_generica(true, parent), esercizio_(new label_base(this)), limite_(new textedit_base(this))
{
    setObjectName(QStringLiteral("CD_SPERIST"));
    setWindowTitle(QStringLiteral("Detraibilità fiscale dei costi"));
    // With CustomizeWindowHint Qt adds just the hints listed, so the title bar comes without a
    // close button and the user answers through the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaCentrata(true);
    esercizio_->setObjectName(QStringLiteral("esercizio"));
    limite_->setObjectName(QStringLiteral("limite"));
    limite_->setMaximumWidth(90);
    auto *ok = new butt_base(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *annulla = new butt_base(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("Annulla"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(esercizio_);
    v->addWidget(new label_base(QStringLiteral("Indica se nell'esercizio è stato disposto un limite sulla"), this));
    v->addWidget(new label_base(QStringLiteral("base di applicazione della percentuale di detraibilità."), this));
    auto *riga = new QHBoxLayout;
    riga->addWidget(new label_base(QStringLiteral("Spese alberghi e ristoranti:"), this));
    riga->addWidget(limite_);
    riga->addStretch(1);
    v->addLayout(riga);
    v->addWidget(suggerimento(this, QStringLiteral("Ad Es. Nell'esercizio 2009 è stato previsto un limite pari al 75 %")));
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(ok);
    bottoni->addWidget(annulla);
    v->addLayout(bottoni);

    connect(ok, &QPushButton::clicked, this, [this] { conferma(); });
    connect(annulla, &QPushButton::clicked, this, [this] {
        risposta_ = 100.0;
        accept();
    });
}

bool CD_SPERIST::Init()
{
    if (!form_generica::Init())
        return false;
    // Without general data the year is 0 and the label shows "ESERCIZIO:" alone.
    const int anno = odatigen ? odatigen->esercur : 0;
    esercizio_->setText(QStringLiteral("ESERCIZIO:") + (anno ? QStringLiteral("  ") + QString::number(anno) : QString()));
    limite_->clear();
    limite_->setFocus();
    // Starts from the same value as a cancelled dialog, so closing without an answer counts as 100
    // percent, not as the last number typed.
    risposta_ = 100.0;
    return true;
}

bool CD_SPERIST::conferma()
{
    // The number the text begins with (decimal comma), 0 when it begins with none.
    static const QRegularExpression inizio(QStringLiteral("^[-+]?\\d+(,\\d*)?"));
    // Dots are dropped as thousands separators before matching, and the comma becomes the decimal
    // point afterwards: "75,5 %" gives 75.5, while "1.050" gives 1050 and is refused below. An
    // empty box gives 0, which is accepted and differs from the 100 of "Annulla".
    const QRegularExpressionMatch m = inizio.match(limite_->text().trimmed().remove(u'.'));
    const double n = m.hasMatch() ? m.captured().replace(u',', u'.').toDouble() : 0.0;
    // A refused number leaves the dialog open and risposta_ as it was.
    if (n > 100.0) {
        FaMyAlert(QStringLiteral("Percentuale impossibile."));
        return false;
    }
    risposta_ = n;
    accept();
    return true;
}

} // namespace tavrin
