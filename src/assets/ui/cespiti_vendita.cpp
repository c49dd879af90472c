// The asset form's sale and revaluation: the engine on the open card, the sale computed and booked,
// the revaluation carried onto the plan.
#include "assets/ui/cespiti_interno.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "journal/ui/apripartita.h"
#include "journal/ui/partite.h"

#include <QPointer>

namespace tavrin {

using namespace interno_cespiti;

// The sale, the revaluation and the plan.

EsitoPianoAmmto CESPITI::calcoloammto(int lnprov)
{
    // The screen stays locked while the engine changes the plan and the grid is redrawn. Any new
    // exit from this method must unlock it first.
    mylockscreen();
    EsitoPianoAmmto e;
    if (odatigen)
        e = odatigen->pianoammto(lnprov, cesp(), piano(), eserctrovati, integrale_->isChecked(), lasteserc);
    // The missing data is reported here, so a caller only has to test completo and stop. The plan
    // is redrawn in either case.
    if (!e.completo)
        FaMyAlert(msg(QStringLiteral("msg_mancanodatinec")));
    mostrapiano();
    myunlockscreen();
    return e;
}

// Computes the gain or loss of the sale from the depreciation fund returned by the engine. With a
// cost of 1000 and a fund of 600 the residue is 400: a price of 450 gives plusval 50, a price of
// 350 gives minusval 50.
void CESPITI::calcolavendita()
{
    writebuffer();
    if (cosafare != 1)
        return;
    // The sale keeps the stored plan up to the year before it: the engine recomputes those
    // rows and marks the later ones deleted, and all of it is stored with the card.
    vp_->ripristinaTutto();
    // calcoloammto passes eserctrovati to the engine, so the count must be taken from the freshly
    // read rows before that call.
    eserctrovati = 0;
    const int bene = campo(QStringLiteral("bene_id")).toInt();
    piano().leggirecord(0, bene);
    eserctrovati = righepiano();
    double minus = 0, plus = 0;
    const EsitoPianoAmmto e = calcoloammto(3);
    if (!e.completo)
        return;
    const double fondo = e.fondo;
    // A negative fund stops the sale before minusval, plusval and the two amounts kept for posting
    // are changed.
    if (fondo < 0) {
        FaMyAlert(QStringLiteral("I dati esistenti non consentono l'operazione."));
        return;
    }
    const int valuta = campo(QStringLiteral("valutabene")).toInt() == 1 ? 1 : 2;
    const int dec = decimaliValuta(valuta);
    // A revalued cost, when not zero, takes the place of the original cost as the basis of the
    // residue.
    const double rival = campo(QStringLiteral("costorival")).toDouble();
    const double costo = rival != 0 ? rival : campo(QStringLiteral("costo")).toDouble();
    // The fund and the residue are kept in members because contabilizza passes them to the journal
    // without computing them again; this method must therefore run first.
    lnfondoammto = fondo;
    residuovendita = arrotondaDecimali(costo - fondo, dec);
    const double vend = campo(QStringLiteral("impvend")).toDouble();
    // The comparison works at the currency's decimals. When price and residue match, both results
    // stay 0, and storing them clears the figures of an earlier calculation.
    if (!importiUguali(vend, residuovendita, dec)) {
        if (vend > residuovendita)
            plus = arrotondaDecimali(vend - residuovendita, dec);
        else
            minus = arrotondaDecimali(residuovendita - vend, dec);
    }
    imposta(QStringLiteral("minusval"), minus);
    imposta(QStringLiteral("plusval"), plus);
    // The engine may have changed the rows, so they are counted again before the card and plan are
    // shown.
    eserctrovati = righepiano();
    mostrascheda();
    mostrapiano();
    if (!campo(QStringLiteral("cesscritta")).toBool() && contabilizzabile())
        contabilizza_->setEnabled(true);
}

// Opens a journal entry prefilled with the sale, then waits for that form to close before marking
// the card as posted.
void CESPITI::contabilizza()
{
    writebuffer();
    if (cosafare != 1)
        return;
    // The new entry is looked up below by its form name, so one already open could be mistaken for
    // it.
    if (otavrin && otavrin->finestraaperta(QStringLiteral("PARTITA"))) {
        FaMyAlert(QStringLiteral("Chiudere la registrazione aperta prima di contabilizzare la vendita."));
        return;
    }
    const QString descr = QStringLiteral("Vendita cespite: ") + campo(QStringLiteral("b_descr")).toString().trimmed();
    ParametriApertura vendita;
    vendita.lnprov = -2;
    VenditaCespite &v = vendita.cespite;
    v.tipoamto = campo(QStringLiteral("tipoamto")).toInt();
    v.fondo = lnfondoammto;
    v.residuo = residuovendita;
    v.contofondo = campo(QStringLiteral("contofondo")).toString().trimmed();
    v.contopatri = campo(QStringLiteral("contopatri")).toString().trimmed();
    v.datavend = campo(QStringLiteral("datavend")).toDate();
    v.impvend = campo(QStringLiteral("impvend")).toDouble();
    v.valuta = campo(QStringLiteral("valutabene")).toInt();
    v.plusval = campo(QStringLiteral("plusval")).toDouble();
    v.minusval = campo(QStringLiteral("minusval")).toDouble();
    v.descrizione = descr;
    apriFormPartita(vendita);
    // The sale counts as posted only once the journal has saved its entry.
    PARTITE *voce = nullptr;
    for (QWidget *w : formAperti(QStringLiteral("PARTITA")))
        voce = qobject_cast<PARTITE *>(w) ? qobject_cast<PARTITE *>(w) : voce;
    if (!voce)
        return;
    // Disabled at once, so that a second click cannot start another entry for the same sale.
    contabilizza_->setEnabled(false);
    QPointer<CESPITI> io(this);
    // voce is the sender, so it still exists when the signal arrives. The card is marked only if
    // the entry received a registration number above 0 and the card is still in mode 1; closing
    // the entry unsaved leaves cesscritta as it was.
    connect(voce, &QDialog::finished, this, [io, voce] {
        if (!io || voce->stato().testata.numreg <= 0 || io->cosafare != 1)
            return;
        io->imposta(QStringLiteral("cesscritta"), true);
        io->mostrascheda();
    });
    FaMyAlert(QStringLiteral("Se la contabile è stata registrata, va registrata anche la scheda cespite."));
}

void CESPITI::riportasulpiano()
{
    writebuffer();
    if (cosafare != 1)
        return;
    const double rivalutaz = campo(QStringLiteral("rivalutaz")).toDouble();
    const QDate datarival = campo(QStringLiteral("datarival")).toDate();
    // Both the amount and a valid date are required before anything is written: the year of the
    // date selects the plan row.
    if (rivalutaz == 0 || !datarival.isValid()) {
        FaMyAlert(msg(QStringLiteral("msg_mancanodatinec")));
        return;
    }
    const double rival = campo(QStringLiteral("costorival")).toDouble();
    const double nuovo = (rival >= 0 ? campo(QStringLiteral("costo")).toDouble() : rival) + rivalutaz;
    imposta(QStringLiteral("costorival"), nuovo);
    leggipiano();
    bool trovato = false;
    // Only the first row of the revaluation year is changed. For a date in 2003 the row with eserc
    // 2003 receives the amount, the date and the new cost, and the other rows stay as read.
    for (int i = 0; i < vp_->righe() && !trovato; ++i) {
        if (vp_->valore(i, QStringLiteral("eserc")).toInt() != datarival.year())
            continue;
        vp_->imposta(i, QStringLiteral("rivalutato"), rivalutaz);
        vp_->imposta(i, QStringLiteral("rivaldata"), datarival);
        vp_->imposta(i, QStringLiteral("costoeserc"), nuovo);
        trovato = true;
    }
    mostrascheda();
    mostrapiano();
    // costorival has already been set on the card at this point; the message concerns the plan
    // alone.
    if (!trovato)
        FaMyAlert(QStringLiteral("L'esercizio non risulta registrato sul piano."));
}

} // namespace tavrin
