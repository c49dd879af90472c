/*
 * Gives account enquiries on the party in the form's record: ledger searches, an account card, the
 * debit or credit balance, and the withholding certificate. campo and imposta are the only access
 * to the record, through a cursor fetched at each call, and the carried-forward amount and its
 * currency are the only fields edited here. prepara sets the page up for a party and ends in
 * mostra, which refills just those two fields. Account choice, certificate rows, period, note and
 * account card go through replaceable functions, some of which may be unset.
 */
#include "registry/ui/paginaestratto.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/core/messaggi.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/textedit_base.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "registry/core/anagrafe.h"
#include "registry/core/estrattoconto.h"
#include "registry/ui/notacertif.h"
#include "schema/ui/controlliform.h"
#include "library/core/certificati.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tavrin {

PaginaEstratto::PaginaEstratto(std::function<CursoreVista *()> cursore, QWidget *parent)
    : QWidget(parent), cursore_(std::move(cursore))
{
    setObjectName(QStringLiteral("PaginaEstratto"));
    // An unregistered account form gives an empty string, just as a closed choice without an
    // account does, and the caller then leaves TE4_ alone.
    sceglieconto = [] {
        return formRegistrato(QStringLiteral("CD_CONTI"))
                   ? apriFormCon(QStringLiteral("CD_CONTI"), ParametriCdConti{}, true).toString().trimmed()
                   : QString();
    };
    certificato = [](const QDate &da, const QDate &a, const QString &conto, int codclifo) {
        return printcertif(1, da, a, conto, codclifo);
    };
    auto *g = new QGridLayout(this);

    auto *partitario = new QGroupBox(QStringLiteral(" Ricerche sul partitario"), this);
    auto *gp = new QGridLayout(partitario);
    OG1_ = new optgroup_base(partitario);
    OG1_->setObjectName(QStringLiteral("OG1"));
    OG1_->opzione(1)->setText(QStringLiteral("Generale"));
    OG1_->opzione(2)->setText(QStringLiteral("Fatture e Note"));
    // The third option's position matters: apripartitario recognises open items by the value 3.
    OG1_->aggiungiopzione(QStringLiteral("Partite Aperte"));
    OG1_->impostavalore(1);
    auto *C1 = bottone(partitario, QStringLiteral("C1"), QStringLiteral("Apri partitario"));
    connect(C1, &QPushButton::clicked, this, &PaginaEstratto::apripartitario);
    gp->addWidget(OG1_, 0, 0);
    gp->addWidget(C1, 0, 1);
    g->addWidget(partitario, 0, 0);

    auto *piano = new QGroupBox(QStringLiteral(" Ricerche sul piano dei conti"), this);
    auto *gc = new QGridLayout(piano);
    L3_ = etichetta(piano, QStringLiteral("L3"), QStringLiteral("Conto: clienti"));
    TE4_ = casella(piano, QStringLiteral("TE4"), 6);
    TE4_->setMaximumWidth(80);
    auto *BL1 = bottone(piano, QStringLiteral("BL1"), QStringLiteral("..."));
    BL1->setMaximumWidth(30);
    connect(BL1, &QPushButton::clicked, this, [this] {
        const QString id = sceglieconto ? sceglieconto() : QString();
        if (!id.isEmpty())
            TE4_->setText(id);
    });
    gc->addWidget(L3_, 0, 0);
    gc->addWidget(TE4_, 0, 1);
    gc->addWidget(BL1, 0, 2);
    gc->addWidget(etichetta(piano, QStringLiteral("L_nota"), QStringLiteral("Salva modifica, presuppone il conto")), 1, 0,
                  1, 3);
    gc->addWidget(etichetta(piano, QStringLiteral("L5"), QStringLiteral("Elenca solo partite riferibili al soggetto")),
                  2, 0, 1, 3);
    OG2_ = new optgroup_base(piano);
    OG2_->setObjectName(QStringLiteral("OG2"));
    OG2_->opzione(1)->setText(QStringLiteral("Mostra partite esercizio trattato"));
    OG2_->opzione(2)->setText(QStringLiteral("Anche degli esercizi precedenti"));
    OG2_->impostavalore(1);
    auto *C2 = bottone(piano, QStringLiteral("C2"), QStringLiteral("Scheda contabile"));
    connect(C2, &QPushButton::clicked, this, [this] {
        if (schedacontabile)
            schedacontabile();
    });
    gc->addWidget(OG2_, 3, 0, 1, 2);
    gc->addWidget(C2, 3, 2);
    g->addWidget(piano, 1, 0);

    auto *rapporto = new QGroupBox(QStringLiteral(" RAPPORTO DI DEBITO / CREDITO "), this);
    auto *gr = new QGridLayout(rapporto);
    TE1_ = casella(rapporto, QStringLiteral("TE1"));
    TE1_->setvaluta(2);
    TE1_->setMaximumWidth(150);
    CB1_ = new combo_base(rapporto);
    CB1_->setObjectName(QStringLiteral("CB1"));
    // The item data, not the text, is what valsitprec stores: 1 for Lira, 2 for Euro. A record
    // with 0 matches neither and leaves the box empty.
    CB1_->addItem(QStringLiteral("Lira"), 1);
    CB1_->addItem(QStringLiteral("Euro"), 2);
    TE2_ = casella(rapporto, QStringLiteral("TE2"));
    TE2_->setReadOnly(true);
    TE2_->setMaximumWidth(150);
    TE3_ = casella(rapporto, QStringLiteral("TE3"));
    TE3_->setReadOnly(true);
    TE3_->setMaximumWidth(150);
    L4_ = etichetta(rapporto, QStringLiteral("L4"), QString());
    auto *C3 = bottone(rapporto, QStringLiteral("C3"), QStringLiteral("Calcola situazione"));
    connect(C3, &QPushButton::clicked, this, &PaginaEstratto::calcolasituazione);
    gr->addWidget(etichetta(rapporto, QStringLiteral("lbl_TE1"), QStringLiteral("Riporto da diversa contabilità:")), 0, 0);
    gr->addWidget(TE1_, 0, 1);
    gr->addWidget(etichetta(rapporto, QStringLiteral("L_nota1"),
                            QStringLiteral("(L'ev.importo, se in Avere, va comunicato con segno ' - '")),
                  1, 0, 1, 3);
    gr->addWidget(etichetta(rapporto, QStringLiteral("lbl_CB1"), QStringLiteral("Valuta riporto:")), 2, 0);
    gr->addWidget(CB1_, 2, 1);
    gr->addWidget(etichetta(rapporto, QStringLiteral("lbl_TE2"), QStringLiteral("Saldo operazioni registrate:")), 3, 0);
    gr->addWidget(TE2_, 3, 1);
    gr->addWidget(C3, 3, 2);
    gr->addWidget(etichetta(rapporto, QStringLiteral("lbl_TE3"), QStringLiteral("Saldo:")), 4, 0);
    gr->addWidget(TE3_, 4, 1);
    gr->addWidget(L4_, 4, 2);
    g->addWidget(rapporto, 2, 0);

    C4_ = bottone(this, QStringLiteral("C4"), QStringLiteral("Stampa Certificazione ritenute IRPEF"));
    CK1_ = spunta(this, QStringLiteral("CK1"), QStringLiteral("Eventuale nota aggiuntiva al certificato"));
    connect(C4_, &QPushButton::clicked, this, &PaginaEstratto::stampacertificato);
    chiedinota = [] { return NOTACERTIF::chiedi(); };
    auto *rigaCertificato = new QHBoxLayout;
    rigaCertificato->addWidget(C4_);
    rigaCertificato->addWidget(CK1_);
    rigaCertificato->addStretch(1);
    g->addLayout(rigaCertificato, 3, 0);
    g->setRowStretch(4, 1);

    // editingFinished also fires when the box is merely left. The amount is therefore compared
    // with the stored one, in the currency of the record, and written only if it differs, so
    // passing through the box does not alter the card.
    connect(TE1_, &QLineEdit::editingFinished, this, [this] {
        const int valuta = valutaOEuro(campo(QStringLiteral("valsitprec")).toInt());
        if (!riempiendo_ && !stessoImporto(TE1_->importo(), campo(QStringLiteral("sitdebprec")).toDouble(), valuta))
            imposta(QStringLiteral("sitdebprec"), TE1_->importo());
    });
    connect(CB1_, &QComboBox::currentIndexChanged, this, [this] {
        // With no item selected the data is empty and v is 0: the amount box still gets a usable
        // currency, but 0 is never written. The box currency follows the choice even while mostra
        // is filling, and only the write to the record is held back.
        const int v = CB1_->currentData().toInt();
        TE1_->setvaluta(valutaOEuro(v));
        if (!riempiendo_ && v > 0 && v != campo(QStringLiteral("valsitprec")).toInt())
            imposta(QStringLiteral("valsitprec"), v);
    });
}

// With no cursor or no current row the answer is an empty QVariant, which reads as 0 or an empty
// string. The callers rely on this: a codclifo of 0 stops both the certificate and the ledger.
QVariant PaginaEstratto::campo(const QString &nome) const
{
    CursoreVista *c = cursore_ ? cursore_() : nullptr;
    return c && !c->eof() ? c->valore(nome) : QVariant();
}

// Does nothing when there is no current row; the value goes into the cursor and is not saved here.
void PaginaEstratto::imposta(const QString &nome, const QVariant &valore)
{
    CursoreVista *c = cursore_ ? cursore_() : nullptr;
    if (c && !c->eof())
        c->imposta(nome, valore);
}

QString PaginaEstratto::conto() const { return TE4_->text().trimmed(); }

// Answers 2 only when earlier years are chosen; any other state, even no choice, means the current
// year alone.
int PaginaEstratto::anni() const { return OG2_->valore() == 2 ? 2 : 1; }

void PaginaEstratto::prepara()
{
    const bool cliente = campo(QStringLiteral("natclifo")).toInt() == 1;
    L3_->setText(cliente ? QStringLiteral("Conto: clienti") : QStringLiteral("Conto: fornitori"));
    const auto conti = contiImpostazioni();
    // The account restarts from the settings for the party's nature, replacing one chosen for the
    // previous party; if the settings cannot be read the box is left empty.
    TE4_->setText(conti ? (cliente ? conti->contocli : conti->contoforn) : QString());
    // The results belong to the party calculated last, so they are cleared until the balance is
    // worked out again.
    TE2_->clear();
    TE3_->clear();
    L4_->clear();
    // No certificate for a customer of a stand-alone kind.
    const bool certificabile = bool(certificato) && !(cliente && otavrin && otavrin->qualecont > 1);
    C4_->setEnabled(certificabile);
    CK1_->setEnabled(certificabile);
    mostra();
}

void PaginaEstratto::mostra()
{
    // While the flag is up, the combo's handler changes the amount box but not the record. Without
    // it, redrawing could write values back as if the user had typed them.
    riempiendo_ = true;
    const int v = campo(QStringLiteral("valsitprec")).toInt();
    CB1_->setCurrentIndex(CB1_->findData(v));
    // Set here as well as in the combo's handler, because the combo emits nothing when its index
    // stays the same, for example between two parties both in Euro.
    TE1_->setvaluta(valutaOEuro(v));
    TE1_->impostaImporto(campo(QStringLiteral("sitdebprec")).toDouble());
    riempiendo_ = false;
}

void PaginaEstratto::calcolasituazione()
{
    RichiestaEstratto r;
    r.natura = campo(QStringLiteral("natclifo")).toInt();
    r.codice = campo(QStringLiteral("codclifo")).toInt();
    r.idpondra = campo(QStringLiteral("id_pondra")).toInt();
    // Linked only when otavrin exists and qualecont is at most 1; without otavrin the request is
    // made as unlinked.
    r.collegata = otavrin && otavrin->qualecont <= 1;
    // The carried-forward amount comes from the record and not from TE1_, so an amount counts once
    // its box has finished editing and stored it.
    r.riporto = campo(QStringLiteral("sitdebprec")).toDouble();
    r.valutariporto = campo(QStringLiteral("valsitprec")).toInt();
    Estratto e;
    // Only a completed calculation reaches the boxes below; the other two outcomes give their
    // message and leave the displayed figures as they were.
    switch (calcolaestratto(r, e)) {
    case EsitoEstratto::ValutaRiporto:
        FaMyAlert(QStringLiteral("Non risulta precisata la valuta del riporto."));
        return;
    case EsitoEstratto::Errore:
        IOErr();
        return;
    case EsitoEstratto::Calcolato:
        break;
    }
    // Both figures use the currency returned with the result, which need not be the one of the
    // carried-forward amount.
    TE2_->setText(MostraDareAvere(e.registrato, e.valuta));
    TE3_->setText(MostraDareAvere(e.saldo, e.valuta));
    L4_->setText(statoestratto(e));
}

void PaginaEstratto::stampacertificato()
{
    const int codice = campo(QStringLiteral("codclifo")).toInt();
    if (codice <= 0 || !certificato || !odatigen || !oreportenv)
        return;
    // Without a period function the certificate covers the whole financial year, from esercinit to
    // esercend.
    const auto [da, a] = periodo ? periodo() : std::pair{odatigen->esercinit, odatigen->esercend};
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    std::unique_ptr<Risultato> righe = certificato(da, a, conti->riteffett, codice);
    // The wait is closed before the result is tested, so a missing result does not leave it on
    // screen.
    WaitEnd();
    if (!righe)
        return;
    reportenv &env = *oreportenv;
    // The report environment is shared, so it is emptied first; everything set below would be lost
    // if the reset came later.
    env.reset();
    env.esercizio = odatigen->esercur;
    env.titoloreport = formatoData(odatigen->esercinit) + QStringLiteral(" / ") + formatoData(odatigen->esercend);
    env.valutacur = valutaesercizio();
    env.swreport = 7;
    env.swreport2 = 9;
    // The note is asked only if ticked, and the tick is removed at once, so the next certificate
    // has none unless ticked again. Cancelling the question gives an empty note and printing goes
    // on.
    if (CK1_->isChecked()) {
        env.campo1 = chiedinota ? chiedinota() : QString();
        CK1_->setChecked(false);
    }
    env.inte = intestazioneAzienda(*odatigen, FormatoIntestazione::Certificato);
    QList<QStringList> lista;
    // The choice of report comes back in param_reportnum and param_report; a number below 1 or an
    // empty name means none was chosen, and nothing is printed.
    env.chiediqualereport(lista, QStringLiteral("CRTIRPEF"));
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return;
    env.stampapredefinita(*righe);
}

void PaginaEstratto::apripartitario()
{
    const int codice = campo(QStringLiteral("codclifo")).toInt();
    const int natura = campo(QStringLiteral("natclifo")).toInt();
    if (codice <= 0 || !otavrin)
        return;
    // The family code is passed only for customers and only when qualecont is at most 1. A
    // customer with id_pondra 40 gives 40 with qualecont 1 and 0 with qualecont 2; a supplier
    // gives 0 in both cases.
    const int famiglia = natura == 1 && otavrin->qualecont <= 1 ? campo(QStringLiteral("id_pondra")).toInt() : 0;
    // No choice counts as the general search. Option 3 is passed twice, as the search type and as
    // the open-items flag, which is false for 1 and 2.
    const int tipo = std::max(1, OG1_->valore());
    otavrin->fairicerche({.lnanag = codice,
                          .lnqualeric = tipo,
                          .lnnatclifo = natura,
                          .lnfamiglia = famiglia,
                          .llpartiteaperte = tipo == 3});
}

} // namespace tavrin
