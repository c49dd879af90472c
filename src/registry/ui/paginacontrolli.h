#pragma once
#include <QDate>
#include <QWidget>

namespace tavrin {

class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;
struct RichiestaControllo;

// Page 5 of the registry form, "Ricerche e Controlli": the choice of a check list (printed or
// exported by the form's "Stampa" and "Esporta") and the compaction of the party type codes.
class PaginaControlli : public QWidget {
    Q_OBJECT
public:
    explicit PaginaControlli(QWidget *parent = nullptr);

    // Shown from the list page of that nature: the movement filter unticked and off.
    void prepara(int natura, const QDate &dal);
    // The check list chosen, for the nature of the list page.
    RichiestaControllo richiesta(int natura) const;
    // "Controllo e compattazione dei codici Tipo".
    void compatta();

    QDate data_da() const;

private:
    optgroup_base *OG1_;
    combo_base *CB1_;
    check_base *CK1_;
    textedit_base *TE1_;
    label_base *L_archivio_;
};

} // namespace tavrin
