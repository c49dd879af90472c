/*
 * Edits rows in the buffer of a view cursor and writes them to the database through the link.
 * Every kind of save ends in salva, which sets keys if needed, picks the rows, opens a transaction
 * and writes. On failure the keys are put back and the lock is released before the user is asked
 * anything, and a yes runs the whole save again. Init must come first: without a cursor the edits
 * and saves answer false, while the key helpers use it unchecked.
 */
#include "frame/core/supercursor.h"
#include "frame/core/cursorevista.h"
#include "frame/core/errori.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"

namespace tavrin {

// The derived part is already gone here, so the restorerecord reached through release is this
// class's own, not a subclass's override.
supercursor::~supercursor() { release(); }

void supercursor::Init(database_link *link, CursoreVista *c)
{
    parentdblink = link;
    cursore_ = c;
    cursor = c ? c->nome() : QString();
}

bool supercursor::nuovorecord(const QVariantList &valori)
{
    if (!cursore_)
        return false;
    const int riga = cursore_->aggiungi();
    // Values go to the fields by position: with three fields and one value, the second and third
    // get their defaults. Surplus values are ignored.
    for (int i = 0; i < campiNuovo_.size(); ++i)
        cursore_->imposta(riga, campiNuovo_[i].first, i < valori.size() ? valori[i] : campiNuovo_[i].second);
    return true;
}

bool supercursor::eliminarecord(bool tutti)
{
    if (!cursore_)
        return false;
    // Asking for all rows counts only with multirecord; otherwise just the current row is marked.
    if (multirecord && tutti) {
        for (int i = 0; i < cursore_->righe(); ++i)
            cursore_->cancella(i);
    } else {
        cursore_->cancella(cursore_->rigaCorrente());
    }
    return true;
}

void supercursor::restorerecord()
{
    if (!cursore_)
        return;
    if (multirecord)
        cursore_->ripristinaTutto();
    else
        cursore_->ripristina(cursore_->rigaCorrente());
}

bool supercursor::datachanged()
{
    if (!cursore_ || !cursore_->aperto())
        return false;
    if (multirecord)
        return cursore_->qualcosaCambiato();
    return cursore_->cambiata(cursore_->rigaCorrente());
}

bool supercursor::isnewandempty_base()
{
    return cursore_ && cursore_->nuovaEVuota(cursore_->rigaCorrente());
}

bool supercursor::datachanged_base()
{
    return cursore_ && cursore_->cambiata(cursore_->rigaCorrente());
}

bool supercursor::riprovaDopoErrore(int numero)
{
    // A busy table leaves the transaction and the buffer untouched, so the caller can simply run
    // its step again.
    if (erroreOccupato(numero))
        return parentdblink && parentdblink->riprovaSeOccupato();
    abort();
    IOErr();
    return false;
}

bool supercursor::requery()
{
    if (!cursore_ || !parentdblink)
        return false;
    for (;;) {
        if (cursore_->requery(*parentdblink))
            return true;
        if (!riprovaDopoErrore(ErrNum()))
            return false;
    }
}

bool supercursor::rileggi()
{
    if (!requery())
        return false;
    cursore_->primo();
    return true;
}

void supercursor::release()
{
    // The revert must come before the pointers are cleared, because restorerecord does nothing
    // without a cursor.
    restorerecord();
    cursore_ = nullptr;
    parentdblink = nullptr;
}

void supercursor::abort()
{
    if (parentdblink)
        parentdblink->abort();
    restorerecord();
}

void supercursor::impostaChiave(const QString &campo, const QVariant &valore)
{
    const int riga = cursore_->rigaCorrente();
    // The row number is stored with the old value, so the right row is restored even if the
    // current row has moved since.
    chiaviImpostate_.append({riga, campo, cursore_->valore(riga, campo)});
    cursore_->imposta(riga, campo, valore);
}

bool supercursor::chiaveDaContatore(const QString &contatore, const QStringList &campi, bool ancheNegativo)
{
    if (cursore_->eof())
        return true;
    // Only the first field decides whether a key is missing. A key of 0 is replaced and 8 is kept;
    // -5 is replaced only with ancheNegativo.
    const qint64 attuale = cursore_->valore(campi.first()).toLongLong();
    if (attuale > 0 || (attuale < 0 && !ancheNegativo))
        return true;
    const int id = ocursorid ? ocursorid->nuovoid(contatore) : 0;
    if (id <= 0)
        return false;  // no row is written with a key of 0
    for (const QString &campo : campi)
        impostaChiave(campo, id);
    return true;
}

void supercursor::ripristinaChiavi()
{
    // Undone from last to first, so a field set twice ends at its first value: after 0, 7, 9 the
    // list holds 0 and 7, and going backwards writes 7, then 0.
    for (auto it = chiaviImpostate_.crbegin(); it != chiaviImpostate_.crend(); ++it)
        cursore_->imposta(it->riga, it->campo, it->prima);
    chiaviImpostate_.clear();
}

QList<int> supercursor::righeDaScrivere(bool tutti) const
{
    QList<int> righe;
    // Only the base save leaves out new rows nobody filled in; the other kinds write them as they
    // are.
    const bool base = salvataggio_ == Salvataggio::Base;
    if (tutti) {
        for (int i = 0; i < cursore_->righe(); ++i)
            if (!(base && cursore_->nuovaEVuota(i)))
                righe.append(i);
    } else if (!cursore_->eof() && !(base && cursore_->nuovaEVuota(cursore_->rigaCorrente()))) {
        righe.append(cursore_->rigaCorrente());
    }
    return righe;
}

bool supercursor::salvarecord(bool forza, bool tutti)
{
    switch (salvataggio_) {
    case Salvataggio::Base:
        return salva(forza, tutti);
    case Salvataggio::Forzato:
        // Both arguments are ignored here: the write is always forced, and the rows follow
        // righeForzate_ and multirecord.
        return salva(true, righeForzate_ == RigheForzate::Tutte || multirecord);
    case Salvataggio::Utente:
        return salva(forza, false);
    }
    return false;
}

bool supercursor::salva(bool forza, bool tutti)
{
    lasterror = 0;
    if (!cursore_ || !parentdblink)
        return false;
    database_link &link = *parentdblink;
    chiaviImpostate_.clear();
    // The key step may have filled some fields before it failed, so they are put back before
    // leaving.
    if (salvataggio_ != Salvataggio::Base && !preparaChiave()) {
        ripristinaChiavi();
        return false;
    }
    const QList<int> righe = righeDaScrivere(tutti);
    Transazione transazione(link);
    if (!transazione.aperta()) {
        lasterror = link.lasterror();
        ripristinaChiavi();
        return false;
    }
    const bool forzato = salvataggio_ == Salvataggio::Forzato;
    bool esito = false;
    bool sovrascrivere = false;  // a conflict to ask about once the lock is let go
    for (;;) {
        int errore = 0;
        if (cursore_->scrivi(link, righe, forza, errore)) {
            esito = transazione.commit();
            if (!esito) {
                // Refused by the engine (the link has shown why), or a transaction that an
                // earlier failure made roll back.
                lasterror = link.lasterror();
            }
            break;
        }
        lasterror = errore;
        // With forza or a forced save, a conflict is not offered for overwriting and goes on to
        // the tests below.
        if (erroreConflitto(errore) && !forza && !forzato) {
            // Another workstation changed or deleted the row since it was read.
            sovrascrivere = true;
        } else if (erroreOccupato(errore)) {
            // Rolled back first: the question comes after the lock is let go.
        } else if (errore == ERR_INDICEUNIVOCO && salvataggio_ == Salvataggio::Base) {
            FaMyAlert(msg(QStringLiteral("msg_violatoindice")) + QStringLiteral(" (") + ultimoErrore().parametro +
                      QStringLiteral(")"));
        } else {
            IOErr();
            // In a user save such an error ends everything: abort rolls back the link's whole
            // transaction, a caller's levels included, and reverts the buffer. The remembered keys
            // are then dropped, since writing them back would alter a row already reverted.
            if (salvataggio_ == Salvataggio::Utente) {
                abort();
                chiaviImpostate_.clear();
                return false;
            }
        }
        transazione.rollback();
        break;
    }
    if (!esito) {
        ripristinaChiavi();
        // The keys are already put back, so the retry runs the key step afresh. The question is
        // asked only at level 0, when no outer transaction still holds the lock.
        if (erroreOccupato(lasterror) && link.txnlevel() == 0 && link.riprovaSeOccupato())
            return salva(forza, tutti);
        // Answering S repeats the save with forza set, so the same question cannot come up a
        // second time.
        if (sovrascrivere) {
            // The question waits for no lock: inside another owner's transaction the save fails,
            // saying why once that transaction has ended.
            if (link.txnlevel() > 0)
                IOErr();
            else if (FaMyAlert(msg(QStringLiteral("msg_sovrascrivi")), 1, QStringLiteral("N")) == QLatin1String("S"))
                return salva(true, tutti);
        }
        return false;
    }
    chiaviImpostate_.clear();
    // The rows are visited from the last down, so dropping one does not shift those still to be
    // checked.
    if (salvataggio_ == Salvataggio::Base) {
        // The appended rows nobody touched are dropped, as deleted new rows are.
        for (int i = cursore_->righe() - 1; i >= 0; --i)
            if (cursore_->nuovaEVuota(i))
                cursore_->ripristina(i);
    }
    return true;
}

} // namespace tavrin
