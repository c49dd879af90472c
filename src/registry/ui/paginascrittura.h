#pragma once
#include "frame/core/aperturapartita.h"

#include <QDate>
#include <QVariantList>
#include <QWidget>
#include <functional>

namespace tavrin {

class CursoreVista;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// Page 3 of the registry form, "Registrazione scritture": a journal entry for the party of the
// open card in a few fields, through its habitual transaction type, a type from the archive or
// as a manual entry, handed to the journal entry form, which opens modally on the new entry
// already filled in. The habitual type, description and accounts are the card's fields, edited in
// the form's record cursor and saved with the card.
class PaginaScrittura : public QWidget {
    Q_OBJECT
public:
    explicit PaginaScrittura(std::function<CursoreVista *()> cursore, QWidget *parent = nullptr);

    // A card was opened: the page's choices set from the card and the year.
    void prepara();
    // The page is shown (`LC3`): the captions of the party's nature and the last documents.
    void mostra();
    // "Annota la scrittura".
    void annota();
    // The last issued invoice and credit note of the year, and the next number proposed.
    void showlastfatt();
    void setpagcontest(bool stato);

    int causpecifica = 0;
    QString num2fatture;

    // The openers, unless a test replaces them: the journal entry form (modal), the type picker
    // CD_CAUS (code, nature) and the exchange rate EXTRACOM (rate, name; negative when cancelled).
    std::function<void(const ParametriApertura &)> apripartita;
    std::function<int(int codice, int natura)> sceglicausale;
    std::function<double(double cambio, const QString &nome)> cambio;
    // The sub-account picker CD_CONTI: the chosen account id, "" when none.
    std::function<QString()> sceglieconto;

private:
    QVariant campo(const QString &nome) const;
    void imposta(const QString &nome, const QVariant &valore);
    textedit_base *numero(QWidget *p, const char *nome, const char *campo, int cifre);
    void sceltasorgente(int scelta);
    void sceltadocumento(int scelta);
    void impostavaluta();
    int tipocausale(int numcau, bool &pagata, QString *descrizione = nullptr) const;
    // The picker's account into the three boxes, its description into the label.
    void sceglisottoconto(textedit_base *gruppo, textedit_base *conto, textedit_base *sotto, label_base *descrizione);
    bool cliente() const;
    // A customer's invoice or credit note is registered on its date: of the two dates, the one
    // the user has not typed follows the one typed.
    void allineadate();
    void dimenticadigitati();

    std::function<CursoreVista *()> cursore_;
    bool riempiendo_ = false;
    // What the user typed himself since the card was opened or the last entry annotated: the
    // proposals of the page never replace it.
    bool dataregDigitata_ = false, datadocDigitata_ = false, numeroDigitato_ = false;
    QList<std::pair<textedit_base *, QString>> legati_;
    textedit_base *TE2_, *TE14_, *TE7_, *TE3_, *TE12_, *TE1_, *TE13_;
    optgroup_base *OG1_, *OG2_, *OG3_;
    combo_base *CB1_;
    check_base *CK3_;
    label_base *L_abituale_, *L_fattura_, *L_nota_, *L_aggiuntiva_, *L_descrcausale_, *L_natura_;
    label_base *L_contoabituale_ = nullptr, *L_contosaldo_ = nullptr;
};

} // namespace tavrin
