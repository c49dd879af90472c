/*
 * Walks the user through an irreversible transfer in stages, each unlocking the next. `prepara`
 * resets the page with both commands off, and leaving a code box, or picking a party, runs
 * `lasciacodice`, which looks the name up through `prendidenom` and lets `accendiconferma` enable
 * "Conferma". `conferma` asks a question and enables "TRASFERISCI". `trasferisci` asks once more,
 * builds the request from the boxes as they stand at that moment and reports the outcome. The
 * shared state is the boxes, the chosen nature and the enabled state of the two buttons.
 */
#include "registry/ui/paginaprocedure.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/trasferimento.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>
#include <QRadioButton>

namespace tavrin {

PaginaProcedure::PaginaProcedure(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaProcedure"));
    // Without a registered picker form the result is 0, which the lens handler below treats as no
    // choice.
    sceglisoggetto = [](int natura) {
        return formRegistrato(QStringLiteral("CD_CLIFO"))
                   ? apriFormCon(QStringLiteral("CD_CLIFO"), ParametriCdClifo{.natclifo = natura, .qualearch = 1}, true)
                         .toInt()
                   : 0;
    };
    auto *g = new QGridLayout(this);
    int r = 0;
    g->addWidget(etichetta(this, QStringLiteral("L1"), QStringLiteral("PROCEDURE OPZIONALI A RICHIESTA")), r++, 0, 1, 4);
    g->addWidget(etichetta(this, QStringLiteral("L2"),
                           QStringLiteral("Trasferimento delle partite di un soggetto (Cedente) ad un altro (Ricevente)")),
                 r++, 0, 1, 4);
    OG1_ = new optgroup_base(this);
    OG1_->setObjectName(QStringLiteral("OG1"));
    OG1_->opzione(1)->setText(QStringLiteral("Clienti"));
    OG1_->opzione(2)->setText(QStringLiteral("Fornitori"));
    // These handlers read `L14_` at click time through `this`, so it does not matter that the
    // label is created a few lines further down.
    for (int i = 1; i <= 2; ++i)
        connect(OG1_->opzione(i), &QRadioButton::clicked, this,
                [this, i] { L14_->setText(i == 1 ? QStringLiteral("CLIENTI") : QStringLiteral("FORNITORI")); });
    g->addWidget(etichetta(this, QStringLiteral("lbl_OG1"), QStringLiteral("Opera su ARCHIVIO:")), r, 0);
    g->addWidget(OG1_, r++, 1, 1, 3);
    L14_ = etichetta(this, QStringLiteral("L14"), QString());
    g->addWidget(etichetta(this, QStringLiteral("L13"), QStringLiteral("Immetti i codici anagrafici dei ")), r, 0);
    g->addWidget(L14_, r, 1);
    g->addWidget(etichetta(this, QStringLiteral("L15"), QStringLiteral("interessati.")), r++, 2);
    // Each row carries the addresses of the members to fill, so one loop builds both parties: the
    // first pass sets `TE1_` and `L6_`, the second `TE2_` and `L7_`.
    const struct {
        const char *codice, *lente, *nome, *caption;
        textedit_base **box;
        label_base **label;
    } righe[] = {{"TE1", "BL1", "L6", "RICEVENTE:", &TE1_, &L6_}, {"TE2", "BL2", "L7", "CEDENTE:", &TE2_, &L7_}};
    for (const auto &d : righe) {
        textedit_base *t = casella(this, QString::fromLatin1(d.codice), 9);
        t->setMaximumWidth(100);
        label_base *l = etichetta(this, QString::fromLatin1(d.nome), QStringLiteral("Denominazione"));
        auto *b = bottone(this, QString::fromLatin1(d.lente), QStringLiteral("..."));
        b->setMaximumWidth(30);
        *d.box = t;
        *d.label = l;
        connect(t, &QLineEdit::editingFinished, this, [this, t, l] { lasciacodice(t, l); });
        connect(b, &QPushButton::clicked, this, [this, t, l] {
            const int scelto = sceglisoggetto ? sceglisoggetto(natura()) : 0;
            if (scelto <= 0)
                return;
            t->setText(QString::number(scelto));
            // `setText` does not emit `editingFinished`, so the lookup that follows typing is
            // called by hand after a pick.
            lasciacodice(t, l);
        });
        g->addWidget(etichetta(this, QStringLiteral("lbl_") + QString::fromLatin1(d.codice), QString::fromLatin1(d.caption)),
                     r, 0);
        g->addWidget(t, r, 1);
        g->addWidget(b, r, 2);
        g->addWidget(l, r++, 3);
    }
    TE3_ = casella(this, QStringLiteral("TE3"));
    TE3_->impostaTipo(textedit_base::Tipo::Data);
    TE3_->setMaximumWidth(100);
    g->addWidget(etichetta(this, QStringLiteral("lbl_TE3"), QStringLiteral("Dalla data:")), r, 0);
    g->addWidget(TE3_, r++, 1);
    g->addWidget(etichetta(this, QStringLiteral("L_notadata"),
                           QStringLiteral("In assenza di una data vengono trasferite tutte le contabili")),
                 r++, 1, 1, 3);
    C2_ = bottone(this, QStringLiteral("C2"), QStringLiteral("Conferma"));
    C1_ = bottone(this, QStringLiteral("C1"), QStringLiteral("TRASFERISCI"));
    connect(C2_, &QPushButton::clicked, this, &PaginaProcedure::conferma);
    connect(C1_, &QPushButton::clicked, this, &PaginaProcedure::trasferisci);
    g->addWidget(C2_, r, 1, 1, 2);
    g->addWidget(C1_, r++, 3, Qt::AlignLeft);
    g->addWidget(etichetta(this, QStringLiteral("L_avviso1"), QStringLiteral("SI AVVERTE: L'operazione produce risultati definitivi.")),
                 r++, 0, 1, 4);
    g->addWidget(etichetta(this, QStringLiteral("L_avviso2"), QStringLiteral("Operare con assoluta attenzione.")), r++, 0, 1, 4);
    g->setRowStretch(r, 1);
    g->setColumnStretch(3, 1);
}

// Any value other than 1 counts as suppliers, so callers receive 1 or 2 and nothing else.
int PaginaProcedure::natura() const { return OG1_->valore() == 1 ? 1 : 2; }

// Must run before the page is used, because the constructor leaves both buttons enabled and the
// label `L14_` empty. The label is written here since the `clicked` handler answers the user's
// clicks, not a value set by code.
void PaginaProcedure::prepara(int n)
{
    OG1_->impostavalore(n == 1 ? 1 : 2);
    L14_->setText(n == 1 ? QStringLiteral("CLIENTI") : QStringLiteral("FORNITORI"));
    C1_->setEnabled(false);
    C2_->setEnabled(false);
    L6_->setText(QStringLiteral("Denominazione"));
    L7_->setText(QStringLiteral("Denominazione"));
    TE1_->setText(QStringLiteral("0"));
    TE2_->setText(QStringLiteral("0"));
    TE3_->clear();
}

QString PaginaProcedure::prendidenom(int codice)
{
    if (codice <= 0)
        return {};
    // Two failures are told apart: no value means the reading failed and goes to `IOErr`, while an
    // empty name means that no card has the code. The caller gets an empty string in both cases.
    const std::optional<QString> d = denominazionesoggetto(codice, natura());
    if (!d) {
        IOErr();
        return {};
    }
    if (d->isEmpty())
        FaMyAlert(QStringLiteral("Codice anagrafico inesistente."));
    return *d;
}

void PaginaProcedure::lasciacodice(textedit_base *codice, label_base *nome)
{
    // `toInt` gives 0 for blank or non-numeric text, so these stop here without a lookup or a
    // message; " 12 " gives 12 and goes on.
    const int n = codice->text().trimmed().toInt();
    if (n <= 0)
        return;
    const QString d = prendidenom(n);
    if (d.isEmpty())
        return;
    nome->setText(d);
    accendiconferma();
}

void PaginaProcedure::accendiconferma()
{
    // With 12 in one box and the initial 0 in the other nothing happens; the second positive code
    // enables the button.
    if (TE1_->text().trimmed().toInt() > 0 && TE2_->text().trimmed().toInt() > 0)
        C2_->setEnabled(true);
}

void PaginaProcedure::conferma()
{
    if (SeiSicuro(QStringLiteral("SI AVVERTE: Hai controllato l'esattezza dei dati immessi?")))
        C1_->setEnabled(true);
}

void PaginaProcedure::trasferisci()
{
    // The button's state is tested first, so a direct call before "Conferma" ends without asking
    // anything.
    if (!C1_->isEnabled() || !SeiSicuro(QStringLiteral("SEI SICURO di attuare la procedura di trasferimento?")))
        return;
    RichiestaTrasferimento r;
    r.natura = natura();
    r.ricevente = TE1_->text().trimmed().toInt();
    r.cedente = TE2_->text().trimmed().toInt();
    r.dal = leggiData(TE3_->text());
    // The date is left out of this check because it is optional; the two codes are not.
    if (r.ricevente <= 0 || r.cedente <= 0)
        return;
    // Every early return lies above this line, so the wait notice is closed by `WaitEnd` before
    // any outcome message appears.
    WaitStart(QStringLiteral("Operazione in corso."));
    const RisultatoTrasferimento esito = trasferiscipartite(r);
    WaitEnd();
    switch (esito.esito) {
    case EsitoTrasferimento::CodiceInesistente:
        FaMyAlert(QStringLiteral("Codice anagrafico inesistente."));
        return;
    case EsitoTrasferimento::Nessuna:
        FaMyAlert(QStringLiteral("Non risultano partite del soggetto cedente nel periodo."));
        return;
    case EsitoTrasferimento::Errore:
        IOErr();
        return;
    case EsitoTrasferimento::Trasferite:
        FaMyAlert(QStringLiteral("Sono state trasferite ") + QString::number(esito.partite) + QStringLiteral(" partite."));
        return;
    }
}

} // namespace tavrin
