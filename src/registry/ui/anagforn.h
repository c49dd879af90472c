#pragma once
#include "frame/ui/form_base_tabs.h"

#include <QDate>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

class QWidget;

namespace tavrin {

struct DatiCF;
class GrigliaRisultato;
class Risultato;
class VistaConCursore;
class check_base;
class combo_base;
class editbox_base;
class label_base;
class label_cmd;
class optgroup_base;
class textedit_base;
class PaginaBanca;
class PaginaControlli;
class PaginaEstratto;
class PaginaProcedure;
class PaginaScrittura;

// "Gestione Archivio Anagrafico": the registry of customers and suppliers. Page 1 lists the
// parties found by the search fields; page 2 is the card of one party, edited in the record
// cursor sc_anagcf over W_ANAGCF and stored by Registra (or by the close question). Every card
// control, the four values packed into `filler` included, is bound to the row as it changes.
class ANAGFORN : public form_base_tabs {
    Q_OBJECT
public:
    // llmodal: a modal form answers the code of the list row last clicked (0 when none).
    // lnnatcliforn: the nature listed first (1 customers, anything else suppliers).
    // lnqualeanag: a party of that nature whose card opens at once; 0 none.
    explicit ANAGFORN(bool llmodal = false, int lnnatcliforn = 2, int lnqualeanag = 0, QWidget *parent = nullptr);
    ~ANAGFORN() override;

    bool Init() override;
    QVariant Unload() const override;

    // The form's methods.
    bool aprianag(int codice, int natura);
    void caricaelenco(int pulsante);
    void cerca();
    void aprialtrask(int direzione);
    bool elenco();
    bool schedaanagrafica();
    void nuovo(int natura);
    void registrasoggetto();
    void eliminasoggetto();
    void controllacodici();
    void apriCF();
    void apriVIES();
    // The family's address book (linked kinds): LC5's import of one party through CD_CLIE, the
    // import of one entry or (number 0) of every customer, the refresh of imported customers,
    // and the municipality picker of BL1.
    void importadapondra();
    void importaclienti(int numero, int natura);
    void aggiornaskclienti(int numero);
    void sceglicomune();
    // The quick entry (page 3), the statement (page 4), the checks (page 5), the optional
    // procedures (page 6) and the bank data (page 7); each answers true when it showed its page.
    bool registrazionescritture();
    bool estrattoconto();
    bool ricerchecontrolli();
    bool procedureopzionali();
    bool datibancari();
    // The party's account card: origin 1 from the statement page, 2 from the command.
    bool skcontabile(int origine);
    // Prints what the page shows (origin 0) or exports the check list (origin 3); "Esporta" on
    // the list page writes the whole archive of the nature.
    void stamp(int origine);
    void esporta();
    void esportaarchivio();

    PaginaScrittura *paginascrittura() const { return p3_; }
    PaginaEstratto *paginaestratto() const { return p4_; }
    PaginaControlli *paginacontrolli() const { return p5_; }
    PaginaProcedure *paginaprocedure() const { return p6_; }
    PaginaBanca *paginabanca() const { return p7_; }

    int cosafare = 0;
    int anagtrovati = 0;
    int codiceclifo = 0;
    int codanag = 0;
    QString no_elcliforn = QStringLiteral(" ");
    bool apripagina3 = false;
    // The password of the optional procedures was accepted during this opening of the form.
    bool swprocopt = false;
    // The period of the withholding certificate, also the date of the checks' movement filter.
    QDate data_da;
    QDate data_a;
    // The password prompt CD_PASSW, unless a test replaces it.
    std::function<QString()> chiedipassword;

    // The fixed address of the European Commission's VAT-number check, and the opener of an
    // https address (the desktop's, unless a test replaces it).
    static const QUrl indirizzoVIES;
    std::function<bool(const QUrl &)> apriindirizzo;
    // The fiscal-code form of C2 (CF, modal, unless a test replaces it): its answer.
    std::function<QString(const DatiCF &)> apricf;
    // The import dialog CD_CLIE (its signed number) and the municipality picker CD_ENTI (the
    // chosen row), modal, unless a test replaces them.
    std::function<int(int natura)> apriclie;
    std::function<QVariantMap(const QString &citta)> aprienti;

protected:
    bool hacursore() const override { return bool(cw_anagcf_); }
    bool cursoresalva() override;
    void cursoreripristina() override;
    bool cursorecambiato() const override;
    void impostacontrolli() override;
    void stamp() override { stamp(0); }
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum class Tipo { Testo, Memo, Data, Combo, Spunta, Filler };
    struct Legame {
        QWidget *controllo;
        QString campo;
        Tipo tipo;
        bool maiuscolo;
    };
    void costruiscielenco(QWidget *p);
    void costruiscischeda(QWidget *p);
    textedit_base *casellalegata(QWidget *p, const char *nome, const char *campo, int larghezza, bool maiuscolo = false);
    void lega(QWidget *controllo, const QString &campo, Tipo tipo, bool maiuscolo = false);
    void scrivi(const Legame &l);
    void scrivifiller();
    void comandielenco();
    void mostrapagina(int n);
    // The page indicator shows the caption of the command.
    void indica(const QString &comando);
    int paginacorrente() const;
    void mostra(const QString &comando, bool si);
    void abilita(const QString &comando, bool si);
    int naturaelenco() const;
    bool chiedisecambiato(const QString &messaggio);
    void nessunariga();
    bool card() const;
    QVariant campo(const QString &nome) const;

    bool llmodal_;
    int natura_;
    int qualeanag_;
    std::unique_ptr<VistaConCursore> cw_anagcf_;
    std::unique_ptr<Risultato> lcaliasmask_;
    QList<Legame> legami_;
    bool riempiendo_ = false;

    // Page 1.
    textedit_base *cercadenom_ = nullptr;
    textedit_base *cercapiva_ = nullptr;
    textedit_base *cercacodice_ = nullptr;
    textedit_base *cercacodfisc_ = nullptr;
    optgroup_base *natura1_ = nullptr;
    optgroup_base *ordine_ = nullptr;
    GrigliaRisultato *griglia_ = nullptr;

    // Page 2.
    optgroup_base *natura2_ = nullptr;
    textedit_base *codfisc_ = nullptr;
    textedit_base *partiva_ = nullptr;
    textedit_base *datanasc_ = nullptr;
    textedit_base *codclifo_ = nullptr;
    textedit_base *provnasc_ = nullptr;
    textedit_base *naznasc_ = nullptr;
    textedit_base *codestero_ = nullptr;
    check_base *ck770_ = nullptr;
    check_base *escluso_ = nullptr;

    PaginaScrittura *p3_ = nullptr;
    PaginaEstratto *p4_ = nullptr;
    PaginaControlli *p5_ = nullptr;
    PaginaProcedure *p6_ = nullptr;
    PaginaBanca *p7_ = nullptr;
};

} // namespace tavrin
