#pragma once
#include "frame/ui/form_generica.h"

class QTabWidget;

namespace tavrin {

class AmbienteBackup;
class AmbienteManutenzione;
class check_base;
class optgroup_base;

// The maintenance form MANU, "Manutenzione Archivi": the user picks one operation, the form
// hides itself, runs it and closes. Page 2 holds the advanced tools, revealed by a Shift+Ctrl
// click on the page.
class formmanutenzione : public form_generica {
    Q_OBJECT
public:
    // `llchiamastart`: true from the menu (every operation opens the company again), false from
    // the login. The environments default to the running program's.
    explicit formmanutenzione(bool llchiamastart, AmbienteManutenzione *ambiente = nullptr,
                              AmbienteBackup *ambienteBackup = nullptr, QWidget *parent = nullptr);
    ~formmanutenzione() override;

    bool chiamastart() const { return chiamastart_; }
    bool avanzateRivelate() const { return rivelate_; }

    // The "Procedi" of each page.
    void procedi1();
    void procedi2();
    // The command prompt between the company's close and reopen; for the supervisor only.
    void eseguiPrompt();

    // Maintenance is for the supervisor: the form refuses to open for anyone else.
    bool Init() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void rivela();

    bool chiamastart_;
    bool rivelate_ = false;
    std::unique_ptr<AmbienteManutenzione> proprio_;
    std::unique_ptr<AmbienteBackup> proprioBackup_;
    AmbienteManutenzione *ambiente_;
    AmbienteBackup *ambienteBackup_;
    QTabWidget *pagine_;
    QWidget *pagina2_;
    optgroup_base *og1_;
    optgroup_base *og2_;
    check_base *ck1_;
};

// Registers the forms of the archive maintenance: "MANU" (its parameters:
// ParametriFormManutenzione) and the command prompt "prompt"; and the routine "BackUp" of the
// menu, the backup of the company with its closing message.
void registraFormManutenzione();

} // namespace tavrin
