// The registry form's card: a party opened, browsed, created, saved, deleted and its codes checked.
#include "registry/ui/anagforn.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/anagrafe.h"
#include "registry/ui/cf.h"
#include "registry/ui/paginaestratto.h"
#include "registry/ui/paginascrittura.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/controlliform.h"
#include "schema/ui/grigliarisultato.h"

#include <QFocusEvent>

namespace tavrin {

// ---- the card

bool ANAGFORN::aprianag(int codice, int natura)
{
    // Opens the card of one party and sets the form's commands for it. Failures return before any
    // command or page is touched, so the list stays usable.
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    if (codice > 0) {
        sc->restorerecord();
        // A failed read drops the row and returns without a message from here; a read that finds
        // nothing goes on to the alert below.
        if (!sc->leggirecord(0, codice, natura)) {
            nessunariga();
            return false;
        }
    }
    // A code of 0 or less skips the read and is reported in the same way as a party not found.
    if (codice <= 0 || sc->cursore()->eof()) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return false;
    }
    cosafare = 0;
    for (const char *c : {"Precedente", "Successivo", "Registra", "Elimina", "LC2", "LC4"})
        mostra(QString::fromLatin1(c), true);
    mostra(QStringLiteral("Aiuti"), false);
    abilita(QStringLiteral("LC5"), false);
    abilita(QStringLiteral("LC6"), false);
    impostacontrolli();
    static const QStringList tipi{QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("P"),
                                  QStringLiteral("D")};
    // An unknown type only warns: the card opens all the same, so that the type can be corrected
    // on it.
    if (!tipi.contains(campo(QStringLiteral("tipoclifo")).toString().trimmed()))
        FaMyAlert(QStringLiteral("Controlla e aggiorna il codice Tipo. Puoi attivare la compattazione dei codici dalla "
                                 "pagina Ricerche e controlli."));
    L1->setText(campo(QStringLiteral("denom")).toString());
    L2->setText(QStringLiteral("Cod. : ") + QString::number(codice));
    findChild<label_cmd *>(QStringLiteral("LC3"))->setcaption(QStringLiteral("Registrazione scritture"));
    const bool fornitore = natura == 2;
    // ck770_ is for suppliers only; nuovo applies the same rule.
    ck770_->setVisible(fornitore);
    ck770_->setEnabled(fornitore);
    natura2_->setEnabled(false);
    // Both pages are prepared for this party before either can be shown, since
    // registrazionescritture may open page 3 a few lines below.
    p3_->prepara();
    p4_->prepara();
    mostrapagina(1);  // so that the card's command always acts
    schedaanagrafica();
    indica(QStringLiteral("LC2"));
    // With apripagina3 the form goes straight on to quick entry. LC3 is marked only if that page
    // opened; otherwise the mark stays on LC2.
    if (apripagina3 && registrazionescritture())
        indica(QStringLiteral("LC3"));
    return true;
}

// Does nothing when page 2 is already showing, which is why aprianag passes through page 1 first:
// moving from one card to the next would otherwise stop here.
bool ANAGFORN::schedaanagrafica()
{
    if (paginacorrente() == 2 || !card())
        return false;
    mostrapagina(2);
    abilita(QStringLiteral("LC8"), false);
    for (const char *c : {"LC9", "LC7", "LC5", "LC6", "LC10"})
        findChild<label_cmd *>(QString::fromLatin1(c))->hide();
    mostra(QStringLiteral("LC11"), true);
    return true;
}

// Moves along the rows of the last search by adding direzione to the grid's current row, and goes
// back to the list when it would run past either end.
void ANAGFORN::aprialtrask(int direzione)
{
    const bool cambiato = cursorecambiato();
    if (cambiato && !SeiSicuro(msg(QStringLiteral("msg_perdimodifiche"))))
        return;
    cosafare = 0;
    if (cambiato)
        nessunariga();
    // With no list, or with a single row, there is no other card to go to.
    const int righe = lcaliasmask_ ? lcaliasmask_->righe() : 0;
    if (righe <= 1)
        return;
    // The grid may have no current row, given as a negative number; the count then starts from the
    // first row.
    const int r = std::max(griglia_->corrente(), 0);
    // With 5 rows, row 4 and direzione 1 leads to the list, and so does row 0 with -1; row 3 with
    // 1 moves on to row 4.
    if ((direzione > 0 && r >= righe - 1) || (direzione < 0 && r <= 0)) {
        if (elenco())
            indica(QStringLiteral("LC1"));
        return;
    }
    // The grid moves together with the card, because the next call counts from its current row.
    griglia_->vai(r + direzione);
    aprianag(int(lcaliasmask_->intero(r + direzione, lcaliasmask_->indiceColonna(QStringLiteral("codclifo")))),
             naturaelenco());
}

// natura is 1 for a customer and 2 for a supplier. It is kept in cosafare, which marks the
// creation until elenco, aprianag or aprialtrask sets it back to 0.
void ANAGFORN::nuovo(int natura)
{
    if (!chiedisecambiato(natura == 2 ? QStringLiteral("msg_ignoramodif") : QStringLiteral("msg_perdimodifiche")))
        return;
    if (natura == 1)
        abilita(QStringLiteral("LC8"), false);
    abilita(QStringLiteral("LC9"), false);
    abilita(QStringLiteral("LC7"), false);
    mostra(QStringLiteral("LC11"), false);
    cosafare = natura;
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    sc->restorerecord();
    // Codes opened by aprianag are above 0 and natures are 1 or 2, so this read matches no such
    // party and the new row does not start from the one shown before.
    sc->leggirecord(0, -1, -1);
    sc->nuovorecord({natura});
    // The carried balance starts in the currency of the accounting year; skcontabile later passes
    // this field on as valutariporto.
    sc->cursore()->imposta(QStringLiteral("valsitprec"), valutaesercizio());
    impostacontrolli();
    natura2_->setEnabled(false);
    L1->setText(natura == 2 ? QStringLiteral("Nuovo Fornitore") : QStringLiteral("Nuovo Cliente"));
    schedaanagrafica();
    // The buttons are set here and not left to schedaanagrafica, which returns at once when the
    // new party is started from a card already open.
    for (const char *c : {"Elimina", "Precedente", "Successivo", "Aiuti", "LC2", "LC4"})
        mostra(QString::fromLatin1(c), false);
    mostra(QStringLiteral("Registra"), true);
    for (const char *c : {"LC5", "LC6", "LC8"})
        abilita(QString::fromLatin1(c), false);
    ck770_->setVisible(natura == 2);
    ck770_->setEnabled(natura == 2);
}

void ANAGFORN::registrasoggetto()
{
    if (!card() || cw_anagcf_->cursore()->eof())
        return;
    // A save that failed keeps the card open with what was typed.
    if (!save())
        return;
    if (elenco())
        indica(QStringLiteral("LC1"));
}

void ANAGFORN::eliminasoggetto()
{
    // A party still being created has no stored card to delete.
    if (cosafare > 0 || !card() || cw_anagcf_->cursore()->eof())
        return;
    const int natura = campo(QStringLiteral("natclifo")).toInt();
    if (!SeiSicuro(QStringLiteral("Eliminazione di un ") + (natura == 2 ? QStringLiteral(" Fornitore.")
                                                                         : QStringLiteral(" Cliente."))
                   + QStringLiteral(" Procedi?")))
        return;
    int partite = 0;
    // partite is filled by the call and read only in the HaPartite case. Just Eliminato goes on
    // past the switch.
    switch (::tavrin::eliminasoggetto(*cw_anagcf_->sc(), partite)) {
    case EsitoEliminazione::HaPartite:
        FaMyAlert(QStringLiteral("Esistono ") + QString::number(partite)
                  + QStringLiteral(" partite riferite alla scheda: la scheda non può essere eliminata."));
        return;
    case EsitoEliminazione::Errore:
        // The deletion failed, so the boxes are filled again and the card stays open.
        impostacontrolli();
        return;
    case EsitoEliminazione::Eliminato:
        break;
    }
    // elenco begins by asking about unsaved changes, so the flag is cleared and the row dropped
    // before it is called.
    modificato = false;
    // The card is gone: back to the list, which shows the party until it is loaded again.
    L2->setText(QString());
    nessunariga();
    if (elenco())
        indica(QStringLiteral("LC1"));
}

// Both checks only warn: no code is changed here and saving is not blocked.
void ANAGFORN::controllacodici()
{
    CursoreVista *c = cw_anagcf_->cursore();
    if (c->eof() || !ocodfiscali)
        return;
    WaitStart(QStringLiteral("Controllo dei codici."));
    const QString codfisc = campo(QStringLiteral("codfisc")).toString().trimmed();
    const QString partiva = campo(QStringLiteral("partiva")).toString().trimmed();
    const QString tipo = campo(QStringLiteral("tipoclifo")).toString().trimmed();
    // The tax code is not checked when it is empty, when the type is G, or when its first 11
    // characters equal the VAT number. In that last case the number is checked once, by
    // checkpartiva below.
    if (!codfisc.isEmpty() && codfisc.left(11) != partiva && tipo != QLatin1String("G")
        && !ocodfiscali->consistenza(codfisc))
        FaMyAlert(QStringLiteral("Codice Fiscale probabilmente invalido."));
    if (!partiva.isEmpty() && !ocodfiscali->checkpartiva(partiva, false))
        FaMyAlert(QStringLiteral("Partita IVA probabilmente invalida."));
    WaitEnd();
    WaitStart(QStringLiteral("Controllo dell'eventuale duplicazione dei codici."));
    CntlCodiciFisc(campo(QStringLiteral("anag_id")).toInt(), codfisc, partiva, campo(QStringLiteral("natclifo")).toInt());
    WaitEnd();
}

void ANAGFORN::apriCF()
{
    if (cw_anagcf_->cursore()->eof())
        return;
    DatiCF dati;
    dati.nome = campo(QStringLiteral("nome")).toString();
    dati.cognome = campo(QStringLiteral("cognome")).toString();
    dati.sesso = campo(QStringLiteral("sesso")).toString();
    dati.datanasc = campo(QStringLiteral("datanasc")).toDate();
    dati.comune = campo(QStringLiteral("luogonasc")).toString();
    dati.cf = campo(QStringLiteral("codfisc")).toString();
    dati.partiva = campo(QStringLiteral("partiva")).toString();
    dati.tipoclifo = campo(QStringLiteral("tipoclifo")).toString();
    const QString risposta = apricf(dati);
    // An empty answer leaves the code in the box as it was.
    if (!risposta.isEmpty())
        codfisc_->setText(risposta);
}

void ANAGFORN::apriVIES()
{
    // Only the fixed https address goes to the desktop's opener; nothing is run through a shell.
    if (indirizzoVIES.scheme() == QLatin1String("https") && apriindirizzo)
        apriindirizzo(indirizzoVIES);
}

// Reacts when the focus leaves the tax code or the birth date, but not while riempiendo_ is set.
// The event goes on to the base class in every case, so the boxes keep their normal behaviour.
bool ANAGFORN::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && !riempiendo_ && lasciato(static_cast<QFocusEvent *>(e))) {
        if (o == codfisc_) {
            const QString codice = codfisc_->text().trimmed();
            bool numero = false;
            const qlonglong valore = codice.toLongLong(&numero);
            // A numeric tax code of 11 characters is also the VAT number: 01234567890 is copied,
            // while 00000000000 and a 16-character personal code are not.
            if (codice.size() == 11 && numero && valore != 0)
                partiva_->setText(codice);
        } else if (o == datanasc_) {
            const QDate d = QDate::fromString(datanasc_->text().trimmed(), QStringLiteral("dd-MM-yyyy"));
            // 31-12-1899 brings the warning and 01-01-1900 does not. An incomplete date is not
            // valid and passes without a word.
            if (d.isValid() && d.year() < 1900)
                FaMyAlert(QStringLiteral("Controllare l'anno indicato"));
        }
    }
    return form_base_tabs::eventFilter(o, e);
}

} // namespace tavrin
