#pragma once
#include <QWidget>
#include <functional>

namespace tavrin {

class CursoreVista;
class combo_base;
class textedit_base;

// Page 7 of the registry form: the card's bank data, payment terms and customer-budget data,
// edited in the form's record cursor and saved or abandoned with the card.
class PaginaBanca : public QWidget {
    Q_OBJECT
public:
    explicit PaginaBanca(std::function<CursoreVista *()> cursore, QWidget *parent = nullptr);

    // Redraws the boxes from the card's current values.
    void mostra();

    // "Torna alla pagina precedente", set by the form.
    std::function<void()> torna;

private:
    std::function<CursoreVista *()> cursore_;
    bool riempiendo_ = false;
    QList<std::pair<textedit_base *, QString>> caselle_;
    combo_base *CB1_;
    textedit_base *importo_;
};

} // namespace tavrin
