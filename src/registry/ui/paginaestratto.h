#pragma once
#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

namespace tavrin {

class CursoreVista;
class Risultato;
class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// Page 4 of the registry form, "Estratto Conto": the ledger search and the account card on the
// party, and its statement (the balance carried from another accounting plus the balance of its
// registered entries, in the year's currency). It edits the card's `sitdebprec` and `valsitprec`
// in the form's record cursor; they are saved with the card.
class PaginaEstratto : public QWidget {
    Q_OBJECT
public:
    explicit PaginaEstratto(std::function<CursoreVista *()> cursore, QWidget *parent = nullptr);

    // A card was opened: the account box holds the control account of its nature, the balances
    // are empty.
    void prepara();
    // Redraws the carried balance from the card.
    void mostra();
    // "Calcola situazione".
    void calcolasituazione();
    // "Apri partitario": the ledger search on the party.
    void apripartitario();
    // "Stampa Certificazione ritenute IRPEF": the party's withholding certificate of the period.
    void stampacertificato();

    // The account of the account box and the account card's choice of years (1 or 2).
    QString conto() const;
    int anni() const;

    // The account card of the form (`skcontabile` with origin 1), set by the form.
    std::function<void()> schedacontabile;
    // The account picker (CD_CONTI, any account), unless a test replaces it.
    std::function<QString()> sceglieconto;
    // The period of the certificate (the form's data_da and data_a), set by the form.
    std::function<std::pair<QDate, QDate>()> periodo;
    // The certificate's cursor of the party's withholding entries in the period, on the
    // withholding account given (null, after its message, when there is none). Without it the
    // certificate cannot be printed.
    std::function<std::unique_ptr<Risultato>(const QDate &da, const QDate &a, const QString &conto, int codclifo)>
        certificato;
    // The note dialog NOTACERTIF, unless a test replaces it.
    std::function<QString()> chiedinota;

private:
    QVariant campo(const QString &nome) const;
    void imposta(const QString &nome, const QVariant &valore);

    std::function<CursoreVista *()> cursore_;
    bool riempiendo_ = false;
    optgroup_base *OG1_;
    optgroup_base *OG2_;
    textedit_base *TE4_;
    textedit_base *TE1_;
    combo_base *CB1_;
    textedit_base *TE2_;
    textedit_base *TE3_;
    label_base *L4_;
    label_base *L3_;
    butt_base *C4_;
    check_base *CK1_;
};

} // namespace tavrin
