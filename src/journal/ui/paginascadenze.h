#pragma once
#include "frame/ui/parametriform.h"
#include "journal/core/scadenzeenote.h"
#include "journal/ui/legamipartita.h"

#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrin {

class GrigliaRisultato;
class Risultato;
class StatoPartita;
class butt_base;
class check_base;
class combo_base;
class label_base;
class textedit_base;

// Page 4 "Scadenze e Note" of the journal entry form: the due dates and instalments with the
// payment terms that compute them, the RIBA mark, the entry's items in the schedule, the
// withholding attestation, the print note, the deferred-VAT mark, the document currency and, on
// a payment entry, its invoice. Every value lives in the form's entry state; the page copies it
// in and out and calls the page's events (scadenzeenote.h). Its controls carry their own names
// (TE3, CK1, ...), so a test finds them inside the page.
class PaginaScadenze : public QWidget {
    Q_OBJECT
public:
    PaginaScadenze(StatoPartita &stato, QWidget *parent = nullptr);
    ~PaginaScadenze() override;

    // The form's hooks: whether the form is read-only (locked after a save); "Anticipazione SBF"
    // shows the payments page; "Apri" opens the invoice of a payment entry (the form asks about
    // its changes and closes); "Genera scadenze" opens the payment schedule (the application's
    // opener unless replaced).
    std::function<bool()> solalettura;
    std::function<void()> mostraPagamenti;
    std::function<void()> apriOrigine;
    std::function<void(const ParametriScadenzario &)> apriscadenzario;
    // "Today" for the attestation date; the computer's date when not set.
    QDate oggi;

    // The entry was opened: the controls that the opening sets.
    void apertura();
    // The page is shown.
    void attiva();
    // Shows the state in every control again.
    void mostra();
    // Writes a control's pending value into the state (the form's writebuffer); false when the
    // control is not the page's.
    bool scrivicontrollo(QWidget *controllo);

    // The commands, as their controls run them.
    void cerca();
    void generaScadenze();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    label_base *etichetta(const char *nome, const QString &testo);
    bool scrivibile() const;
    void riempiCondizioni();
    void riempiValute();
    void mostraElencoScadenze();

    StatoPartita &stato_;
    ControlliScadenze controlli_;
    bool cambioAbilitato_ = false;
    bool apriVisibile_ = false;
    bool riempiendo_ = false;
    std::unique_ptr<Risultato> elenco_;
    LegamiPartita legami_{stato_};

    textedit_base *TE3 = nullptr, *TE4 = nullptr, *TE5 = nullptr, *TE6 = nullptr;
    combo_base *CB3 = nullptr;
    label_base *L91 = nullptr;
    check_base *CK3 = nullptr;
    butt_base *C4 = nullptr, *C1 = nullptr, *C2 = nullptr, *C5 = nullptr;
    GrigliaRisultato *Grid1 = nullptr;
    label_base *L90 = nullptr;
    check_base *CK1 = nullptr;
    label_base *L13 = nullptr, *L3 = nullptr, *L4 = nullptr;
    textedit_base *TE1 = nullptr, *TE2 = nullptr;
    check_base *CK2 = nullptr;
    combo_base *CB2 = nullptr;
    textedit_base *TE12 = nullptr, *TE9 = nullptr, *TE7 = nullptr;
    label_base *L20 = nullptr, *L19 = nullptr;
};

} // namespace tavrin
