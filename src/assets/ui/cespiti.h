#pragma once
#include "assets/core/elencocespiti.h"
#include "frame/core/servizi.h"
#include "frame/ui/form_base_tabs.h"
#include "frame/ui/parametriform.h"

#include <QHash>

#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QTableView;

namespace tavrin {

class CursoreVista;
class GrigliaCursore;
class ModelloCategorie;
class ModelloPiano;
class Risultato;
class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class sc_cesp;
class sc_movcesp;
class supercursor;
class textedit_base;
struct SceltaStampaCespiti;

// "Scelta del Report": the option chosen at the start (1 the register) and the first year of the
// assets. The account and the party pickers take the structs of frame/ui/parametriform.h.
struct AperturaStampaCespiti {
    int opzione = 1;
    int primoeserc = 0;
    bool operator==(const AperturaStampaCespiti &) const = default;
};

// "Gestione archivio cespiti ammortizzabili": page 1 the asset list with its sort and search,
// page 2 the asset card with its sale and revaluation, page 3 the depreciation plan of the open
// asset. The card and its plan live in the record cursors of the views W_CESPITI and W_CESPMOVI
// until they are saved together, in one transaction (archiviocespiti.h).
class CESPITI : public form_base_tabs {
    Q_OBJECT
public:
    explicit CESPITI(QWidget *parent = nullptr);
    ~CESPITI() override;

    bool Init() override;

    // What is open for editing: 0 nothing, 1 an asset card with its plan, 2 the categories.
    int cosafare = 0;
    int benitrovati = 0;
    int eserctrovati = 0;
    int lasteserc = 0;
    int primoeserc = 0;
    // The fund at the sale and the residual value of the last sale computation.
    double lnfondoammto = 0;
    double residuovendita = 0;

    // The list: 1 the search chosen, 2 the default list, 3 the default list without a message
    // when it is empty.
    void caricaelenco(int lnbutton);
    // The change guard: true when the caller may go on.
    bool ctrlmodifiche();
    bool apricespite(int lncespite);
    void aprialtrask(int lnverso);
    bool nuovascheda();
    // Saves the open card with its plan; true when it was stored.
    bool scrivicespite(bool llresta = false);
    void eliminacespite();
    bool elencocespiti();
    // The sale box and the revaluation carry of the card, the plan page's command.
    void calcolavendita();
    void contabilizza();
    void riportasulpiano();
    void calcolapiano();
    void eliminapiano();
    // The engine on the open card: 1 the card's plan, 3 the fund at the sale.
    EsitoPianoAmmto calcoloammto(int lnprov = 1);
    // The categories page and the general functions.
    bool gestionecategorie();
    bool funzionigenerali();
    void controllaarchivio();
    void adeguapiani();
    void procedi();
    CursoreVista *categorie() const { return vk_.get(); }

    Risultato *elenco() const { return elenco_.get(); }
    CursoreVista *schedaCespite() const { return vc_.get(); }
    CursoreVista *pianoCespite() const { return vp_.get(); }

    // Opens a picker (modal) by name with its parameters packed whole (none when invalid) and
    // answers what it returned; a test may replace it.
    std::function<QVariant(const QString &nome, const QVariant &parametri)> apripicker;

protected:
    bool hacursore() const override { return cosafare != 0; }
    bool cursoresalva() override { return scrivicespite(true); }
    void cursoreripristina() override;
    bool cursorecambiato() const override;
    void scrivicontrollo(QWidget *controllo) override;
    void impostacontrolli() override { mostrascheda(); }
    bool eventFilter(QObject *o, QEvent *e) override;
    void stamp() override;

private:
    sc_cesp &cesp() const;
    sc_movcesp &piano() const;
    QVariant campo(const QString &nome) const;
    void imposta(const QString &nome, const QVariant &valore);
    void mostrapagina(int n);
    void mostrascheda();
    void mostrapianopagina();
    void mostrapiano();
    void leggipiano();
    void statocomandi(int evento);
    void preparascheda();
    void tipoamto(int tipo);
    void sviluppo(int modif);
    void propostabassovalore();
    void scegli_categoria();
    void scegli_conto(const QString &campo, const QString &classe);
    void scegli_fornitore();
    // The pickers through apripicker: the category chosen (empty when none), the account id, the
    // party's code (0 when none) and the report choice.
    QVariantMap pickercategoria();
    QString pickerconto(const ParametriCdConti &parametri);
    int pickerfornitore(const ParametriCdClifo &parametri);
    SceltaStampaCespiti pickerstampa(const AperturaStampaCespiti &apertura);
    int righepiano() const;
    bool contabilizzabile() const;
    void costruiscielenco(QWidget *p);
    void costruiscischeda(QWidget *p);
    void costruiscipiano(QWidget *p);
    void costruiscicategorie(QWidget *p);
    void costruiscifunzioni(QWidget *p);
    bool scrivicategorie(bool llresta);
    // Leaves what is open (after the change guard) for the categories (2) or page 5 (0).
    bool lasciascheda(int cosa);

    std::unique_ptr<CursoreVista> vc_;
    std::unique_ptr<CursoreVista> vp_;
    std::unique_ptr<supercursor> cesp_;
    std::unique_ptr<supercursor> piano_;
    std::unique_ptr<CursoreVista> vk_;
    std::unique_ptr<supercursor> cat_;
    std::unique_ptr<Risultato> elencodifettose_;
    std::unique_ptr<Risultato> elenco_;
    bool riempiendo_ = false;
    double costoEntrata_ = 0;  // the cost when its box took the focus

    label_base *titolo_ = nullptr;
    // Page 1.
    GrigliaCursore *griglia_ = nullptr;
    combo_base *ordina_ = nullptr;
    combo_base *cerca_ = nullptr;
    textedit_base *confronto_ = nullptr;
    butt_base *torna_ = nullptr;
    label_base *trovati_ = nullptr;
    // Page 2: the boxes by field name.
    QHash<QString, textedit_base *> caselle_;
    combo_base *valuta_ = nullptr;
    optgroup_base *nuovo_ = nullptr;
    optgroup_base *tipo_ = nullptr;
    check_base *cesscritta_ = nullptr;
    butt_base *btfondo_ = nullptr;
    butt_base *calcolavend_ = nullptr;
    butt_base *contabilizza_ = nullptr;
    label_base *lblcontab_ = nullptr;
    // Page 3.
    QTableView *grigliapiano_ = nullptr;
    ModelloPiano *modellopiano_ = nullptr;
    optgroup_base *modif_ = nullptr;
    butt_base *calcola_ = nullptr;
    check_base *integrale_ = nullptr;
    label_base *registrati_ = nullptr;
    textedit_base *esercstop_ = nullptr;
    textedit_base *eserfine_ = nullptr;
    // Page 4.
    QTableView *grigliacat_ = nullptr;
    ModelloCategorie *modellocat_ = nullptr;
    // Page 5.
    GrigliaCursore *difettose_ = nullptr;
    label_base *difettosi_ = nullptr;
    label_base *annoadegua_ = nullptr;
    label_base *annoprocedi_ = nullptr;
    butt_base *adegua_ = nullptr;
    butt_base *procedi_ = nullptr;
};

// What "Scelta del Report" chose: nothing (cancelled), the register of a span of years or the
// list of the current search, printed or exported.
struct SceltaStampaCespiti {
    int opzione = 0;     // 0 cancelled, 1 the register, 2 the asset list
    bool esporta = false;
    int primo = 0;       // the register's years and the months of the current year
    int ultimo = 0;
    int mesi = 12;
    int gruppo = 0;      // the list's group of categories (shown, not applied)
};

// "Scelta del Report": the register's span (from the current year to the current year at start,
// 12 months) or the list; "Stampa" and "Esporta" close it with the choice when the years are
// right ("Esercizio DA errato", "Esercizio A errato" otherwise), "Annulla" with none.
class PRNTCESP : public finestra_base {
    Q_OBJECT
public:
    explicit PRNTCESP(QWidget *parent = nullptr);
    QVariant Unload() const override { return QVariant::fromValue(scelta_); }
    void conferma(bool esporta);

private:
    optgroup_base *opzione_ = nullptr;
    textedit_base *da_ = nullptr;
    textedit_base *a_ = nullptr;
    textedit_base *mesi_ = nullptr;
    textedit_base *gruppo_ = nullptr;
    SceltaStampaCespiti scelta_;
};

// "Categorie dei Cespiti": the saved categories, read-only; answers the fields of the chosen
// one, or an empty map when the user cancels or there is none.
class CATBENI : public finestra_base {
    Q_OBJECT
public:
    explicit CATBENI(QWidget *parent = nullptr);
    ~CATBENI() override;
    bool Init() override;
    QVariant Unload() const override { return scelta_; }
    void conferma();

protected:
    // Ctrl+W answers the current row, as "OK" does.
    bool tastopremuto(QKeyEvent *e) override;

private:
    std::unique_ptr<Risultato> categorie_;
    GrigliaCursore *griglia_ = nullptr;
    QVariantMap scelta_;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::SceltaStampaCespiti)
Q_DECLARE_METATYPE(tavrin::AperturaStampaCespiti)
