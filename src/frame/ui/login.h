#pragma once
#include "frame/core/ritardoaccesso.h"
#include "frame/ui/finestra_base.h"

class QMouseEvent;

namespace tavrin {

class butt_base;
class combo_base;
class textedit_base;

// The login form: user name, password and the company from the company list. OK checks the
// password through `outente->verificapw`; the form closes with true once it is accepted, with
// false on Esci. Holding Ctrl while clicking the background shows the maintenance button.
class LOGIN : public finestra_base {
    Q_OBJECT
public:
    // `elenco`: the company list file; `ultima`: the id of the company chosen last time.
    LOGIN(const QString &elenco, int ultima, QWidget *parent = nullptr);

    bool Init() override;
    QVariant Unload() const override { return risposta_; }

    // Fills the company list, selecting the company of that id when there are at least two
    // companies and it is among them, otherwise the first.
    void caricapopup(int azienda = 0);
    // The id of the selected company; 0 when the list is empty.
    int aziendaScelta() const;
    // The wait after wrong passwords (the clock can be replaced by tests).
    RitardoAccesso &ritardo() { return ritardo_; }

public slots:
    void ok();
    void esci();
    void modifica();
    void manutenzione();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QString elenco_;
    int ultima_;
    bool aperta_ = false;
    RitardoAccesso ritardo_;
    textedit_base *Utente;
    textedit_base *Password;
    combo_base *Piva;
    butt_base *OK;
    butt_base *Esci;
    butt_base *Modifica;
    butt_base *manu;
};

} // namespace tavrin
