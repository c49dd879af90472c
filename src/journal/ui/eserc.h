#pragma once
#include "frame/ui/form_base.h"

#include <QDate>
#include <QList>
#include <memory>

class QLabel;

namespace tavrin {

class CursoreVista;
class supercursor;
class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Esercizi": the fiscal years. Shows the current year's row, switches the run's current year,
// creates a year with its totals rows and runs the year-end operations of the journal's engine
// (rebuild, closing, reopening, carrying the balances, deleting them, the budget dialog). The
// form only gathers and shows: every write is the engine's.
class ESERC : public form_base {
    Q_OBJECT
public:
    explicit ESERC(QWidget *parent = nullptr);
    ~ESERC() override;
    bool Init() override;

    int lasteserc = 0;      // the newest year in the list
    int tipoesercizio = 1;  // the kind of the shown year as last saved

    // The commands, as the buttons run them.
    void conferma();  // "Conferma Esercizio"
    void crea();      // "Crea nuovo esercizio"
    void procedi();   // "Procedi"

protected:
    bool hacursore() const override { return true; }
    bool cursoresalva() override;
    void cursoreripristina() override;
    bool cursorecambiato() const override;
    void impostacontrolli() override;
    void primadichiuderesubito() override;

private:
    QDate dataalzata(const char *campo) const;
    void riempianni();
    // Loads the current year's row and shows it.
    void mostraanno();
    void cambianatura();
    void impostaoperazioni(bool chiuso, int natura);
    void imposta(const QString &campo, const QVariant &valore);

    std::unique_ptr<CursoreVista> cw_eserc_;
    std::unique_ptr<supercursor> eser_;
    bool caricamento_ = false;
    combo_base *anno_;
    butt_base *confermaEsercizio_;
    textedit_base *nuovoanno_;
    butt_base *creaEsercizio_;
    optgroup_base *natura_;
    check_base *faiprotacq_;
    textedit_base *ctprotacq_;
    combo_base *valutaeser_;
    textedit_base *ctfattven_, *lastdfven_, *ctnoteven_, *lastdnota_, *ctfnonstd_, *datafnstd_;
    check_base *liquitrim_;
    textedit_base *riportoiva_, *tassotrim_, *minimoiva_;
    optgroup_base *operazione_;
    butt_base *procedi_;
    label_base *intestazione_, *stato_, *esito_;
};

} // namespace tavrin
