#pragma once
#include "frame/ui/chiededato.h"

#include <memory>

namespace tavrin {

class GrigliaRisultato;
class Risultato;
class textedit_base;

// "Elenco Comuni" ("Elenco Nazioni" for the list kind 2): the places of `comuni` (kind 1
// municipalities, 2 nations, any other value both) in the order of their upper-cased names, with
// a search as you type that moves to the first name beginning with the text. OK (or a double
// click) answers the trimmed name of the current row, Annulla "".
class CD_COMUN : public chiededato {
    Q_OBJECT
public:
    explicit CD_COMUN(int tipolista = 0, const QString &nome = QString(), QWidget *parent = nullptr);
    ~CD_COMUN() override;
    bool Init() override;

    int tipolista = 0;
    void cerca();

protected:
    void primadiok() override;
    void showEvent(QShowEvent *e) override;

private:
    void evidenzia(const QString &testo);
    // Scrolls the current row to the top of the grid.
    void mostracorrente();

    QString nome_;
    std::unique_ptr<Risultato> cursor_;
    GrigliaRisultato *griglia_;
    textedit_base *trova_;
};

// Opens CD_COMUN modally with the kind and the upper-cased name; the chosen name or "".
QString getcomune(int tipo = 0, const QString &nome = QString());

} // namespace tavrin
