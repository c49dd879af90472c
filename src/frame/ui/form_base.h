#pragma once
#include "frame/ui/cornice.h"
#include "frame/ui/finestra_base.h"

#include <QString>
#include <QVariant>

class QVBoxLayout;

namespace tavrin {

class label_base;
class label_cmd;
class zelshape;

// The record form: one record of one table at a time, with the commands Precedente,
// Successivo, Stampa, Aiuti, Elimina, Registra and Chiudi, and the protocol that settles the
// current record (save, revert or stay) before the form saves, moves, starts a new record,
// deletes or closes. A derived form keeps its record cursor and its list and implements the
// cursor's operations below over them; without a record cursor every operation succeeds.
class form_base : public finestra_base {
    Q_OBJECT
public:
    explicit form_base(bool llmodal = false, QWidget *parent = nullptr);

    QString chiediregistramsg = QStringLiteral("Vuoi registrare le modifiche?");
    QString eliminamsg = QStringLiteral("Sei sicuro di voler eliminare questa scheda?");
    // The name of the list that Precedente and Successivo walk; "" when there is none.
    QString elenco;
    bool modificato = false;

    // The save question: "S" (saved), "N" (reverted) or "A" (nothing done, or the save failed).
    QString chiediregistra();
    bool save();
    void restore();
    bool nuovorecord();
    bool chiudirecord();
    bool eliminarecord();
    void writebuffer();
    // Goes to that row of the list (1-based) and returns the value of the field there; 0 when
    // there is no list.
    QVariant getiddaelenco(int riga, int campo = 1);
    void setreadonly(bool flag, bool force = false);
    bool getreadonly() const { return readonly_; }
    void skiprecord(int passo = 1);
    bool QueryUnload() override;

    // The current row of the list, 1-based.
    int rigaelenco() const { return rigaElenco_; }
    void impostarigaelenco(int riga) { rigaElenco_ = riga; }

    // The command actions as the labels run them.
    void precedente();
    void successivo();
    void elimina();
    void registra();
    void chiudi();

    label_cmd *comando(const QString &nome) const;
    // The area where the derived form places its controls.
    QWidget *corpo() const { return cornice_.corpo; }

protected:
    // The record cursor's operations, over the derived form's own cursor.
    virtual bool hacursore() const { return false; }
    virtual bool cursoresalva() { return true; }          // writes the buffered rows
    virtual void cursoreripristina() {}                   // reverts the unsaved changes
    virtual bool cursorenuovo() { return true; }          // starts a new row
    virtual bool cursoreelimina() { return true; }        // marks the current row deleted
    virtual bool cursorecambiato() const { return false; } // a buffered row differs from the stored one
    virtual bool cursoreleggi(const QVariant &id) { Q_UNUSED(id); return true; }
    // The list: open, its number of rows, the value of a field (1-based) of a row (1-based).
    virtual bool elencoaperto() const { return false; }
    virtual int righeelenco() const { return 0; }
    virtual QVariant campoelenco(int riga, int campo) const { Q_UNUSED(riga); Q_UNUSED(campo); return {}; }
    // Sets the controls for the record just read.
    virtual void impostacontrolli() {}
    // The form's print.
    virtual void stamp() {}
    // Writes the value of a focused control into the record when it differs (the flush).
    virtual void scrivicontrollo(QWidget *controllo) { Q_UNUSED(controllo); }

    bool tastopremuto(QKeyEvent *e) override;
    void primadichiuderesubito() override;

private:
    cornice cornice_;

protected:
    zelshape *S1;
    zelshape *S2;
    zelshape *S3;
    label_base *L1;
    label_base *L2;

private:
    bool readonly_ = false;
    int rigaElenco_ = 1;
};

} // namespace tavrin
