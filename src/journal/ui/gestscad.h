#pragma once
#include "frame/ui/form_base_tabs.h"
#include "frame/ui/parametriform.h"
#include "journal/core/scadenzario.h"

#include <QDate>
#include <memory>

class QTableView;

namespace tavrin {

class BloccoTastiFunzione;
class ModelloScadenze;
class Risultato;
class butt_base;
class check_base;
class combo_base;
class label_base;
class label_cmd;
class optgroup_base;
class textedit_base;

// "Gestione dello scadenzario": page 1 lists the items due in a period, page 2 holds the search
// criteria, page 3 is the card on which an item is created or changed. The search, the checks,
// the save and the deletion are the engine's (scadenzario.h); the form gathers and shows.
class GESTSCAD : public form_base_tabs {
    Q_OBJECT
public:
    // The window is modeless whatever `llmodal` says: with it the form holds the function-key
    // lock while it is open, when the lock was free at opening.
    explicit GESTSCAD(const ParametriScadenzario &parametri = {}, QWidget *parent = nullptr);
    ~GESTSCAD() override;

    bool Init() override;
    void done(int r) override;

    // The search over data_da to data_a (llcerca: with the criteria page's filters); answers
    // lntrovate.
    int cercascadenze(bool llcerca);
    // The command actions.
    bool elenco();
    bool criteri();
    bool creascadenze();
    void nuovascadenza();
    void cerca();
    void apriscadenza();
    void eliminaspuntate();
    void chiudiscadenzario();
    void sceglitipo(int tipo);

    QDate data_da;
    QDate data_a;
    int lntrovate = 0;
    double importomask = 0.0;
    int interoanno = 0;
    bool dapartita = false;
    bool apriscadsw = false;
    bool scritto = false;
    // The form took the function-key lock at opening.
    bool ctrltastifunz = false;
    // "Today" for the checks and the preset period; the computer's date when not set.
    QDate oggi;

    Risultato *risultato() const { return risultato_.get(); }
    SchedaScadenza &scheda() { return scheda_; }

protected:
    bool hacursore() const override { return scheda_.haVoce(); }
    bool cursoresalva() override;
    void cursoreripristina() override;
    bool cursorenuovo() override;
    bool cursorecambiato() const override { return scheda_.cambiata(); }
    void impostacontrolli() override;
    void scrivicontrollo(QWidget *controllo) override;
    void stamp() override;

private:
    QDate giorno() const { return oggi.isValid() ? oggi : QDate::currentDate(); }
    int paginacorrente() const;
    // The list's columns: the description takes the width the others leave.
    void adattacolonne();
    void mostrapagina(int n);
    void abilita(const char *comando, bool si);
    // The card's unsaved changes may go: true when there are none or the user agreed.
    bool perdimodifiche();
    void ripristinascheda();
    void mostraperiodo();
    void leggiperiodo();
    void impostastato(const QString &testo);
    void abilitacampi(int tipo);
    TipoScadenza tipoScheda() const;
    void costruiscielenco(QWidget *p);
    void costruiscicriteri(QWidget *p);
    void costruiscischeda(QWidget *p);

    bool llmodal_;
    std::unique_ptr<BloccoTastiFunzione> blocco_;
    int partita_;
    int codice_;
    QString causale_;
    int valuta_ = 2;
    SchedaScadenza scheda_;
    std::unique_ptr<Risultato> risultato_;
    bool riempiendo_ = false;

    label_base *anno_ = nullptr;
    label_base *L5 = nullptr;
    label_base *L7 = nullptr;
    // Page 1.
    QTableView *griglia_ = nullptr;
    ModelloScadenze *modello_ = nullptr;
    // Page 2.
    textedit_base *dal_ = nullptr;
    textedit_base *al_ = nullptr;
    combo_base *mese_ = nullptr;
    combo_base *trimestre_ = nullptr;
    check_base *anno2_ = nullptr;
    textedit_base *codice2_ = nullptr;
    textedit_base *descr2_ = nullptr;
    textedit_base *importo2_ = nullptr;
    textedit_base *partita2_ = nullptr;
    // Page 3.
    optgroup_base *tipo_ = nullptr;
    textedit_base *descr3_ = nullptr;
    textedit_base *data3_ = nullptr;
    textedit_base *codice3_ = nullptr;
    textedit_base *partita3_ = nullptr;
    textedit_base *giorno3_ = nullptr;
    textedit_base *mese3_ = nullptr;
    textedit_base *importo3_ = nullptr;
    butt_base *nuova_ = nullptr;
    label_base *stato_ = nullptr;
};

} // namespace tavrin
