#pragma once
#include "frame/ui/form_base_tabs.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QTableWidget;

namespace tavrin {

class CursoreVista;
class GrigliaRisultato;
class Risultato;
class VistaConCursore;
class butt_base;
class check_base;
class label_base;
class optgroup_base;
class supercursor;
class textedit_base;

// The general settings form "Impostazioni Generali": the company's settings row of `datigen`
// on pages 2 to 6 and 8, the chart of accounts on page 1, the VAT codes and currencies on page
// 7, the firm's own data on page 9 and the reclassified income statement on page 10.
// Registra (the command, Ctrl+R and the close question alike) runs the checks of the row and
// stores it, then reloads the company data's copy.
class IMPGEN : public form_base_tabs {
    Q_OBJECT
public:
    explicit IMPGEN(QWidget *parent = nullptr);
    ~IMPGEN() override;

    bool Init() override;

    // Page 1.
    void leggipiano();
    void spegnielimdisab();
    void cerca();
    void procedi();
    void eliminaconto();
    void disabconto();
    void aggiungivoce();
    void modificavoce();
    // Page 10.
    void leggieconricl();
    void aggiorna();
    void stampricl();
    // Page 7.
    void aggiungiiva();
    void modificaiva();
    void aggiungivaluta();
    void modificavaluta();
    // Page 9.
    void leggipiva();

    // An account box of pages 2, 3 and 6: field, caption, tested always (else if filled).
    struct CampoConto {
        const char *campo;
        const char *caption;
        bool sempre;
    };

    // The settings row as buffered.
    CursoreVista *riga() const { return cw_datigen_.get(); }
    int gruppo = 0;
    int conto = 0;
    int sotto = 0;
    QString lcoptstrcomodo;

protected:
    bool hacursore() const override { return bool(supercursor_); }
    bool cursoresalva() override;
    void cursoreripristina() override;
    bool cursorecambiato() const override;
    void impostacontrolli() override;
    void scrivicontrollo(QWidget *controllo) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum class Tipo { Testo, Intero, Data, Logico, Opzione };
    enum class Prova { Nessuna, Sempre, SeIndicato };
    struct Legame {
        QWidget *controllo = nullptr;
        QString campo;
        Tipo tipo = Tipo::Testo;
        int pagina = 0;
        Prova prova = Prova::Nessuna;
    };

    // Pages.
    void costruiscipiano(QWidget *p);
    void costruiscivendite(QWidget *p);
    void costruisciacquisti(QWidget *p);
    void costruiscispese(QWidget *p);
    void costruisciriporto(QWidget *p);
    void costruiscibilancio(QWidget *p);
    void costruiscicodifiche(QWidget *p);
    void costruiscicontrollo(QWidget *p);
    void costruiscipiva(QWidget *p);
    void costruiscieconricl(QWidget *p);
    void apricodifiche();
    // The VAT list (`iva`) or the currency list: a new row, or the current row, through its
    // dialog, then the save of the list; the dialog alone answers whether it was confirmed.
    void aggiungiriga(bool iva);
    void modificariga(bool iva);
    bool modificariga(bool iva, int riga);
    void mostracodifiche();
    void presentazione();
    void piedepagina(QWidget *p, QGridLayout *g, int riga, int numero);
    // The caption, box and mandatory mark of each account of a page from row 1; the next row.
    template <size_t N>
    int righeconti(QWidget *p, QGridLayout *g, const CampoConto (&campi)[N], int numero,
                   const std::function<bool(const QString &)> &richiesto);

    // Binding of the controls to the row.
    textedit_base *casellalegata(QWidget *pagina, const QString &campo, Tipo tipo, int numeroPagina,
                                 Prova prova = Prova::Nessuna);
    void lega(QWidget *controllo, const QString &campo, Tipo tipo, int pagina = 0, Prova prova = Prova::Nessuna);
    const Legame *legame(QObject *controllo) const;
    void scrivi(const Legame &l);
    void mostra(const Legame &l);
    void mostrapagina(int pagina);
    void lascia(const Legame &l);
    void timbra(int pagina);
    void mostratimbro(int pagina);
    QString campo(const QString &nome) const;
    void imposta(const QString &nome, const QVariant &valore);

    bool registrazione();
    bool vaiapagina(int pagina);

    int qualecont_ = 1;
    std::unique_ptr<CursoreVista> cw_datigen_;
    std::unique_ptr<supercursor> supercursor_;
    QList<Legame> legami_;
    QHash<int, label_base *> timbri_;

    // Page 1.
    GrigliaRisultato *grigliapiano_ = nullptr;
    std::unique_ptr<Risultato> piano_;
    textedit_base *T1_ = nullptr;
    textedit_base *T2_ = nullptr;
    textedit_base *T3_ = nullptr;
    textedit_base *T4_ = nullptr;
    optgroup_base *OG1piano_ = nullptr;
    butt_base *C4piano_ = nullptr;
    bool oltrefine_ = false;

    // Page 10.
    std::unique_ptr<VistaConCursore> lcsupercursor_;
    GrigliaRisultato *grigliaricl_ = nullptr;
    std::unique_ptr<Risultato> econricl_;
    textedit_base *TE1_ = nullptr;
    textedit_base *TE2_ = nullptr;
    textedit_base *TE3_ = nullptr;
    optgroup_base *OG1ricl_ = nullptr;

    // Page 7.
    std::unique_ptr<Risultato> tabiva_;
    std::unique_ptr<Risultato> tabvalute_;
    std::unique_ptr<VistaConCursore> lcsupercodiva_;
    std::unique_ptr<VistaConCursore> lcsupervalute_;
    QTableWidget *grigliaiva_ = nullptr;
    QTableWidget *grigliavalute_ = nullptr;
    QTableWidget *griglianature_ = nullptr;
    QList<butt_base *> bottonicodifiche_;
    label_base *notacodifiche_ = nullptr;
    bool riempiendo_ = false;

    // Page 8.
    textedit_base *optnum6_ = nullptr;
    QList<check_base *> optswstr_;

    // Page 9.
    QHash<QString, label_base *> valoripiva_;
};

} // namespace tavrin
