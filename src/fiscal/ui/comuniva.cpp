/*
 * Builds the window where the annual VAT figures are amended and ties its boxes to row 0 of a
 * cursor that the caller owns. The object name of a box is also the name of its column: Init()
 * loads by it and scrivi() saves by it, so the names given in the constructor decide what is read
 * and written. A box saves itself when its editing ends, and stampa() saves the editable boxes
 * once more before closing. The changes land directly in the caller's row, so the answer tells the
 * caller whether to go on but undoes nothing.
 */
#include "fiscal/ui/comuniva.h"
#include "fiscal/core/liquidazioni.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Gives the widget back with its own type, so that it can be created and named inside an
// initialiser or an addWidget() call.
template <class T> T *nominato(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

} // namespace

COMUNIVA::COMUNIVA(Risultato *cursore, QWidget *parent)
    : form_generica(true, parent), cursore_(cursore),
      stampa_(nominato(new butt_base(QStringLiteral("Stampa")), QStringLiteral("Stampa"))),
      annulla_(nominato(new butt_base(QStringLiteral("Annulla")), QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("COMUNIVA"));
    setWindowTitle(QStringLiteral("Dati per laComunicazione annuale IVA"));
    // Until stampa() sets it to true the answer stays false, which is what a close by other means
    // returns.
    risposta_ = false;
    auto *v = new QVBoxLayout(this);

    // The column name becomes the object name, so it must match the cursor's column exactly. Only
    // editable boxes enter caselle_ and get the connection to scrivi(); a read-only one is still
    // filled by Init() but is never written back. The box has no parent here: the group's layout
    // gives it one when it is added.
    auto casella = [this](const char *campo, bool modificabile) {
        auto *t = nominato(new textedit_base, QString::fromLatin1(campo));
        t->setReadOnly(!modificabile);
        if (modificabile) {
            // The activity code is left out of the fixed width because it gets its own maximum of
            // 110 further down.
            if (!QByteArray(campo).startsWith("vp6"))
                t->setFixedWidth(130);
            caselle_ << t;
            connect(t, &QLineEdit::editingFinished, this, [this, t] { scrivi(t); });
        }
        return t;
    };
    auto etichetta = [](const char *testo, const char *campo) {
        return nominato(new label_base(QString::fromUtf8(testo)), QStringLiteral("lbl_") + QString::fromLatin1(campo));
    };

    auto *ditta = nominato(new QGroupBox, QStringLiteral("sez_ditta"));
    auto *gd = new QGridLayout(ditta);
    gd->addWidget(etichetta("Anno", "anno"), 0, 0);
    auto *anno = casella("anno", false);
    anno->setMaximumWidth(60);
    gd->addWidget(anno, 0, 1, Qt::AlignLeft);
    gd->addWidget(etichetta("Denominazione:", "denom"), 1, 0);
    gd->addWidget(casella("denom", false), 1, 1, 1, 3);
    gd->addWidget(etichetta("Codice fiscale:", "codfisc"), 2, 0);
    gd->addWidget(casella("codfisc", false), 2, 1);
    gd->addWidget(etichetta("Partita IVA:", "partiva"), 2, 2);
    gd->addWidget(casella("partiva", false), 2, 3);
    gd->addWidget(etichetta("Codice attività:", "vp6"), 3, 0);
    auto *attivita = casella("vp6", true);
    attivita->impostaLarghezzaCampo(10);
    attivita->setMaximumWidth(110);
    gd->addWidget(attivita, 3, 1, Qt::AlignLeft);
    gd->setColumnStretch(1, 1);
    gd->setColumnStretch(3, 1);
    v->addWidget(ditta);

    // A group of three amounts with their "di cui:" and a fourth below.
    auto operazioni = [&](const char *titolo, const char *nome, const char *const righe[4][2]) {
        auto *g = nominato(new QGroupBox(QString::fromUtf8(titolo)), QString::fromLatin1(nome));
        auto *gl = new QGridLayout(g);
        gl->addWidget(etichetta(righe[0][0], righe[0][1]), 0, 0, 1, 2);
        gl->addWidget(casella(righe[0][1], true), 0, 2);
        gl->addWidget(nominato(new label_base(QStringLiteral("di cui:")), QStringLiteral("lbl_dicui_") + QString::fromLatin1(nome)),
                      1, 0);
        // Row 0 holds the total across the first two columns; the other three start at column 1,
        // beside "di cui:". With the sales table, vp1_1 is row 0 and vp9, vp10_1 and vp1_2 are
        // rows 1, 2 and 3.
        for (int k = 1; k < 4; ++k) {
            gl->addWidget(etichetta(righe[k][0], righe[k][1]), k, 1);
            gl->addWidget(casella(righe[k][1], true), k, 2);
        }
        gl->setColumnMinimumWidth(0, 40);
        gl->setColumnStretch(1, 1);
        return g;
    };
    static const char *const attive[4][2] = {{"Totale al netto dell'IVA:", "vp1_1"},
                                             {"operazioni non imponibili:", "vp9"},
                                             {"operazioni esenti:", "vp10_1"},
                                             {"cessioni intracomunitarie:", "vp1_2"}};
    static const char *const passive[4][2] = {{"Totale al netto dell'IVA:", "vp2_1"},
                                              {"acquisti non imponibili:", "vp10_2"},
                                              {"acquisti esenti:", "vp15"},
                                              {"di cui acquisti intracom.ri:", "vp2_2"}};
    auto *operazioniBox = new QHBoxLayout;
    operazioniBox->addWidget(operazioni("Operazioni attive", "sez_attive", attive));
    operazioniBox->addWidget(operazioni("Operazioni passive", "sez_passive", passive));
    v->addLayout(operazioniBox);

    auto *iva = nominato(new QGroupBox(QStringLiteral("IVA")), QStringLiteral("sez_iva"));
    auto *gi = new QGridLayout(iva);
    gi->addWidget(etichetta("IVA esigibile:", "vp5"), 0, 0);
    gi->addWidget(casella("vp5", true), 0, 1);
    gi->addWidget(etichetta("IVA detratta:", "vp7_2"), 0, 3);
    gi->addWidget(casella("vp7_2", true), 0, 4);
    gi->addWidget(etichetta("IVA a debito:", "vp7_1"), 1, 0);
    gi->addWidget(casella("vp7_1", true), 1, 1);
    gi->addWidget(etichetta("o a credito:", "vp8_2"), 1, 3);
    gi->addWidget(casella("vp8_2", true), 1, 4);
    gi->setColumnStretch(2, 1);
    gi->setColumnMinimumWidth(2, 20);
    v->addWidget(iva);

    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(stampa_);
    bottoni->addWidget(annulla_);
    v->addLayout(bottoni);
    connect(stampa_, &QPushButton::clicked, this, [this] { stampa(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { annulla(); });
    resize(720, 420);
}

// The boxes go after the form's own members: a box that loses the focus while it goes must not
// write through a form that is no longer there.
COMUNIVA::~COMUNIVA()
{
    // The child boxes are destroyed later, by the base class, when this class's members are
    // already gone. The const view of the list keeps Qt from copying it just to walk through it.
    for (textedit_base *t : std::as_const(caselle_))
        disconnect(t, nullptr, this, nullptr);
}

bool COMUNIVA::Init()
{
    // Without a cursor or with an empty one there is no row to edit, so the form refuses to open.
    if (!form_generica::Init() || !cursore_ || cursore_->righe() < 1)
        return false;
    risposta_ = false;
    // The amounts in the currency of the year: whole lire, or euro with two decimals.
    int valuta = 2;
    // The value 2 stays when there is no general data, no row for the year, or a currency that
    // reads as zero or less.
    if (odatigen) {
        const QVariant v = odatigen->datiesercizio.righe() > 0 ? odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser"))
                                                               : QVariant();
        if (v.toInt() > 0)
            valuta = v.toInt();
    }
    const QStringList &importi = importiComunicazione();
    cursore_->primo();
    // The search goes down into the group boxes and takes the read-only boxes too, which caselle_
    // does not hold.
    for (auto *t : findChildren<textedit_base *>()) {
        const QString campo = t->objectName();
        const QVariant valore = cursore_->valore(0, campo);
        // scrivi() makes the same test on the same list, so a column shown as an amount is also
        // saved as an amount. A column added to the form but not to importiComunicazione() is
        // treated as text.
        if (importi.contains(campo)) {
            t->setvaluta(valuta);
            t->impostaImporto(valore.toDouble());
        } else {
            t->setText(valore.toString().trimmed());
        }
    }
    return true;
}

// Amounts go back as numbers taken from importo(), the rest as trimmed text. It can run on a box
// that was not changed, in which case the value shown is simply written again.
void COMUNIVA::scrivi(textedit_base *casella)
{
    if (!cursore_ || cursore_->righe() < 1)
        return;
    const QString campo = casella->objectName();
    if (importiComunicazione().contains(campo))
        cursore_->sostituisci(0, cursore_->indiceColonna(campo), casella->importo());
    else
        cursore_->sostituisci(0, cursore_->indiceColonna(campo), casella->text().trimmed());
}

void COMUNIVA::stampa()
{
    // The box being typed in counts as left: a text it refuses keeps the form open.
    if (!textedit_base::controllaCaselle(this))
        return;
    // The box still being typed in may not have signalled the end of its editing yet, so all the
    // editable ones are written here before the caller reads the row.
    for (textedit_base *t : caselle_)
        scrivi(t);
    risposta_ = true;
    close();
}

void COMUNIVA::annulla()
{
    // What the boxes have already written stays in the cursor; only the false answer tells the
    // caller not to use it.
    risposta_ = false;
    close();
}

} // namespace tavrin
