#pragma once
#include "journal/core/operazionipagamento.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QTableWidget;

namespace tavrin {

class butt_base;
class check_base;
class label_base;
class optgroup_base;
class textedit_base;
class PARTITE;
class StatoPartita;
struct Partita;

// Page 3 of the journal entry form: the payment or collection of the invoice or credit note that
// the form holds (with write-off and extra expense), the bank advance subject to collection, the
// entries that carry the same document, the settlement data corrected by hand, and the closing
// credit note. The page gathers the values and calls the engine (creascritpag, creanotacredito);
// its controls carry the names of the form's page 3, so a test finds them inside the page.
class PaginaPagamenti : public QWidget {
    Q_OBJECT
public:
    PaginaPagamenti(PARTITE &form, QWidget *parent);

    // The form's link "Pagamenti" / "Incassi": prepares the page at its first entry, then
    // refreshes it; the focus goes to "Data:".
    void entra();
    // Shows the entry's state again (title, settlement data).
    void mostra();

    // The payment date shown by both date boxes ("Data:" of the payment and of the credit note).
    QDate dataratamask() const { return dataratamask_; }

    // The preview of a generated entry (VEDIPAG): true for "OK". A test may replace it.
    std::function<bool(const Partita &, int valuta)> anteprima;

private:
    void costruisci();
    void prepara();
    void applicaSbf();
    void bloccaSeNonPagabile();
    // What the bank-advance controls follow (the state's `abilitasbf`), as last applied.
    struct StatoSbf {
        bool riba = false, scelta = false, anticipo = false;
        QString valore;
        double importoscad = 0;
        bool operator==(const StatoSbf &) const = default;
    };
    StatoSbf statoSbf() const;
    void impostaData(const QDate &data, textedit_base *da);
    QString contoDa(textedit_base *g, textedit_base *c, textedit_base *s) const;
    void impostaConto(const QString &id, textedit_base *g, textedit_base *c, textedit_base *s);
    void lasciaContoPagamento();
    void lasciaContoSpesa();
    void pianoDeiConti();
    void abbuono();
    void calcola();
    void spese();
    void sceltaIncasso();
    void registra(int modo);
    void cerca();
    void apriSelezionata(int riga);
    void apriPerOperare();
    void modifica();
    void notaDiCredito();
    void abilitaAbbuono(bool abilita, bool visibile);
    void abilitaPagamento(bool abilita);

    PARTITE &form_;
    StatoPartita &stato_;
    bool preparata_ = false;
    bool riempiendo_ = false;
    QDate dataratamask_;
    QList<OperazioneCollegata> elenco_;
    bool elencoAperto_ = false;
    StatoSbf sbfApplicato_;

    label_base *L1 = nullptr;
    textedit_base *TE1 = nullptr, *TE2 = nullptr, *TE3 = nullptr, *TE4 = nullptr, *TE5 = nullptr;
    label_base *L7 = nullptr;
    butt_base *C4 = nullptr;
    textedit_base *TE6 = nullptr;
    check_base *CK3 = nullptr;
    textedit_base *TE9 = nullptr;
    label_base *L10 = nullptr;
    optgroup_base *OG1 = nullptr;
    butt_base *C2 = nullptr;
    check_base *CK4 = nullptr;
    textedit_base *TE10 = nullptr, *TE11 = nullptr, *TE12 = nullptr, *TE13 = nullptr;
    label_base *L14 = nullptr;
    butt_base *C3 = nullptr;
    optgroup_base *OG2 = nullptr;
    butt_base *C7 = nullptr;
    QTableWidget *Grid1 = nullptr;
    butt_base *C1 = nullptr;
    label_base *L17 = nullptr;
    butt_base *C6 = nullptr, *C8 = nullptr;
    textedit_base *TE7 = nullptr, *TE8 = nullptr;
    check_base *CK1 = nullptr, *CK2 = nullptr;
    butt_base *C5 = nullptr;
    textedit_base *TE14 = nullptr;
    QWidget *gruppoNota_ = nullptr;
};

} // namespace tavrin
