// The registry form's list page: the search and the return to the list.
#include "registry/ui/anagforn.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/anagrafe.h"
#include "schema/ui/grigliarisultato.h"

namespace tavrin {

// ---- the list

void ANAGFORN::cerca()
{
    // Any filled search box, or a codiceclifo above 0, makes this a filtered search (1); with all
    // of them empty the whole archive is listed (2).
    const bool vuoti = cercadenom_->text().isEmpty() && cercapiva_->text().isEmpty()
                       && cercacodice_->text().isEmpty() && cercacodfisc_->text().isEmpty();
    caricaelenco(vuoti && codiceclifo <= 0 ? 2 : 1);
}

// Runs the search and replaces the list shown; a single hit opens its card at once.
void ANAGFORN::caricaelenco(int pulsante)
{
    RicercaAnagrafe r;
    r.natura = naturaelenco();
    r.alfabetico = ordine_->valore() != 2;
    r.tutto = pulsante == 2;
    // These are emptied before the criteria are copied into r, so a leftover name, VAT number or
    // code does not narrow the full list.
    if (pulsante == 2) {
        cercadenom_->clear();
        cercapiva_->clear();
        cercacodice_->clear();
        codiceclifo = 0;
    }
    r.denom = cercadenom_->text();
    r.partiva = cercapiva_->text();
    r.codice = codiceclifo;
    r.codfisc = cercacodfisc_->text();
    std::unique_ptr<Risultato> trovati = cercaanagrafe(r);
    // Null is a failed query, not an empty one: the previous rows, grid and count stay as they
    // were.
    if (!trovati) {
        IOErr();
        return;
    }
    // The rows are kept in the member because aprialtrask and stamp read them again after this
    // call.
    lcaliasmask_ = std::move(trovati);
    griglia_->carica(*lcaliasmask_);
    anagtrovati = lcaliasmask_->righe();
    if (anagtrovati == 0) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        // The import is offered only for an empty full list of customers with qualecont up to 1.
        // importaclienti reloads the list itself when it succeeds.
        if (r.natura == 1 && pulsante == 2 && otavrin && otavrin->qualecont <= 1
            && SeiSicuro(QStringLiteral("Vuoi importare l'intero archivio clienti di PONDRA ?")))
            importaclienti(0, 1);
        return;
    }
    L2->setText(QStringLiteral("N° : ") + QString::number(anagtrovati));
    if (anagtrovati == 1)
        aprianag(int(lcaliasmask_->intero(0, lcaliasmask_->indiceColonna(QStringLiteral("codclifo")))), r.natura);
}

// Gives true only when the page really changed, so that callers such as registrasoggetto mark LC1
// only then.
bool ANAGFORN::elenco()
{
    if (paginacorrente() == 1)
        return false;
    const bool cambiato = cursorecambiato();
    if (cambiato && !SeiSicuro(msg(QStringLiteral("msg_perdimodifiche"))))
        return false;
    natura2_->setEnabled(true);
    // Ends a creation begun by nuovo: while cosafare is above 0, registrazionescritture and
    // eliminasoggetto refuse to act.
    cosafare = 0;
    if (cambiato)
        nessunariga();
    findChild<label_cmd *>(QStringLiteral("LC3"))->setcaption(QString());
    mostrapagina(1);
    L1->setText(QStringLiteral("Archivio Anagrafico Clienti/Fornitori"));
    L2->setText(QStringLiteral("N° : ") + QString::number(anagtrovati));
    for (const char *c : {"Elimina", "Precedente", "Successivo", "Registra", "LC4", "LC2", "LC11"})
        mostra(QString::fromLatin1(c), false);
    mostra(QStringLiteral("Aiuti"), true);
    abilita(QStringLiteral("LC8"), true);
    for (const char *c : {"LC9", "LC5", "LC6", "LC10"})
        findChild<label_cmd *>(QString::fromLatin1(c))->show();
    abilita(QStringLiteral("LC5"), true);
    abilita(QStringLiteral("LC6"), true);
    mostra(QStringLiteral("LC7"), swprocopt);
    cercadenom_->clear();
    cercapiva_->clear();
    cercacodice_->clear();
    cercacodfisc_->clear();
    codiceclifo = 0;
    return true;
}

} // namespace tavrin
