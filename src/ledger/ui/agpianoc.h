#pragma once
#include "frame/ui/form_generica.h"
#include "frame/ui/parametriform.h"

#include <memory>

class QRadioButton;

namespace tavrin {

class VistaConCursore;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Aggiornamento del Piano dei Conti": adds a voice of the chart of accounts (a group, an
// account or a sub-account, with its totals rows for every fiscal year) or changes an existing
// one. Registra checks and stores the voice and closes; a save that failed keeps the editor
// open on what was typed. Annulla and Ctrl+W revert and close.
class AGPIANOC : public form_generica {
    Q_OBJECT
public:
    explicit AGPIANOC(const ParametriRigaPiano &parametri = {}, QWidget *parent = nullptr);
    ~AGPIANOC() override;
    bool Init() override;

    // Sets the class list to the remembered class.
    void creavalcb1();
    void registra();
    void annulla();

    QString lccodclasse;
    bool llqualecont = false;

private:
protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum Livello { Gruppo = 1, Conto = 2, Sottoconto = 3 };
    void cambialivello();
    void lasciagruppo();
    void lasciasotto();
    void mostraopzioniclasse();
    QString codiceclasse() const;
    int numero(textedit_base *t) const;

    QString id_;
    bool nuova_ = true;
    std::unique_ptr<VistaConCursore> cw_pconti_;
    optgroup_base *livello_;
    combo_base *classe_;
    textedit_base *descr_;
    textedit_base *gruppo_;
    textedit_base *conto_;
    textedit_base *sotto_;
    textedit_base *codbilcee_;
    check_base *gestcassa_;
    check_base *cassabanca_;
    check_base *saldineg_;
    textedit_base *deducirpef_;
    label_base *lbldeducirpef_;
    check_base *fatturato_;
    check_base *percsurica_;
    label_base *esercizio_;
};

} // namespace tavrin
