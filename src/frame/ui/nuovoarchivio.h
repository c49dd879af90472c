#pragma once
#include "frame/ui/form_generica.h"

class QComboBox;

namespace tavrin {

class butt_base;
class textedit_base;

// A new company: its name, its data folder (created when missing), its kind of accounting and
// the supervisor's login with the password asked twice. Crea builds the empty company database
// there and closes with true; Annulla closes with false.
class NUOVOARCHIVIO : public form_generica {
    Q_OBJECT
public:
    explicit NUOVOARCHIVIO(QWidget *parent = nullptr);

    QVariant Unload() const override { return risposta_; }

    QString nome() const;
    // The folder, with its trailing separator.
    QString cartella() const;

    void crea();
    void cerca();

private:
    textedit_base *Nome;
    textedit_base *Cartella;
    QComboBox *Qualecont;
    textedit_base *Login;
    textedit_base *Password1;
    textedit_base *Password2;
    butt_base *Cerca;
    butt_base *Crea;
    butt_base *Annulla;
};

} // namespace tavrin
