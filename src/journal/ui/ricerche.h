#pragma once
#include "frame/ui/form_base_tabs.h"
#include "frame/ui/parametriform.h"
#include "journal/core/ricercapartite.h"
#include "journal/core/totalericerca.h"

#include <QDate>
#include <QVariantList>

#include <memory>

class QTableView;

namespace tavrin {

class Risultato;
class ModelloPartite;
class check_base;
class combo_base;
class label_base;
class label_cmd;
class optgroup_base;
class textedit_base;

// "Partitario": the ledger search. Three result pages (issued invoices, purchase invoices, all
// entries) and two criteria pages; a listed entry opens in the journal entry form, an invoice's
// party in its account card. The search itself, its totals and its print are the engine's
// (journal/core, stamparicerca); the form gathers the choices and shows the answers.
class RICERCHE : public form_base_tabs {
    Q_OBJECT
public:
    // The opening arguments: party code, kind of opening (1 the party's entries, below 4 its
    // invoices, 4 to 8 a check search), nature, the party's linked id (no effect), open items.
    explicit RICERCHE(const ParametriRicerche &parametri = {}, bool llmodal = true, QWidget *parent = nullptr);
    ~RICERCHE() override;

    bool Init() override;

    // The form's methods.
    void cercapartite(int tipo);
    void prepararicerca();
    void puliscigrid();
    void apripartita();
    // The stored state of the entry `numreg` put into row `riga` of the list.
    void rileggiStato(int riga, int numreg);
    void apricontocliforn(int natura, int codice, const QString &nome, int idcollegato);
    void calcolatotali();
    void stampa();
    QString esporta();
    // The request of the journal entry form for the next ("+") or previous ("-") listed entry,
    // left in odatigen->partitaprecsuc: cleared, and the neighbouring entry opened when there is
    // one. Run whenever the form is active again and after an entry opened from it closes.
    void attivata();

    // The state of the search.
    CriteriRicerca criteri;
    int rectrovati = 0;
    int paginaricerca = 0;
    int vienedaanag = 0;
    bool llshowelencoopt = false;
    QString sortcriterio;
    bool swtotali = false;
    TotaliRicerca totali;
    // The reference day of the lists and of the open-items print (today unless a test sets it).
    QDate oggi = QDate::currentDate();

    const Risultato *lcricerca() const { return lcricerca_.get(); }
    const Risultato *lcaliasprint() const { return lcaliasprint_.get(); }
    // The current row of the active result list (0-based; -1 none), and its setting.
    int rigaElencoAttivo() const;
    void impostarigacorrente(int riga);
    ModelloPartite *modello(int lista) const { return modelli_[size_t(lista - 1)]; }

protected:
    bool event(QEvent *e) override;
    // Enter on a row of a result list opens its entry, as "Apri la Partita" does.
    bool tastopremuto(QKeyEvent *e) override;
    void stamp() override { stampa(); }

private:
    struct PaginaCriteri {
        textedit_base *dal = nullptr, *al = nullptr, *dato = nullptr;
        combo_base *ordine = nullptr, *tipodoc = nullptr, *saldo = nullptr, *ritenuta = nullptr,
                   *attestato = nullptr, *esclusivo = nullptr;
        check_base *crescente = nullptr, *causale = nullptr;
    };
    void costruisciRisultati(int pagina);
    void costruisciGenerale();
    void costruisciPaginaCriteri(int pagina);
    void mostraPeriodoRicerca();
    void leggiControlli();
    void scriviControlli();
    void mostraTotali();
    void svuotaTotali();
    void impostaSceltaRapida(int opzione);
    void mostraSceltaRapida();
    bool paginaFatture(int pagina);
    bool paginaGenerale();
    bool paginaCriteri();
    void tornaDaiCriteri(bool cerca);
    void abilitaComandi(bool si);
    void abilitaStampa(bool si);
    int listaAttiva() const;
    QTableView *griglia(int lista) const { return griglie_[size_t(lista - 1)]; }
    void doppioclic(int lista, const QModelIndex &indice);
    CriteriFatture &criteriPagina(int pagina) { return pagina == 4 ? criteri.vendite : criteri.acquisti; }

    ParametriRicerche parametri_;
    std::unique_ptr<Risultato> lcricerca_;
    std::unique_ptr<Risultato> lcaliasprint_;
    std::array<ModelloPartite *, 3> modelli_{};
    std::array<QTableView *, 3> griglie_{};
    PaginaCriteri pagine_[2];  // pages 4 and 5
    textedit_base *dal3_ = nullptr, *al3_ = nullptr, *dato3_ = nullptr;
    combo_base *generale_ = nullptr;
    check_base *escludi_ = nullptr, *crescente3_ = nullptr;
    optgroup_base *numerazione_ = nullptr;  // OGC2
    optgroup_base *rapide_ = nullptr;       // OGC1
    label_base *lcd4_ = nullptr, *lnum_ = nullptr;
    label_cmd *esporta_ = nullptr;
    bool sincronizza_ = false;
    bool inApertura_ = false;
};

} // namespace tavrin
