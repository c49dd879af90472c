#pragma once
#include "frame/ui/finestra_base.h"

#include <QList>

class QGridLayout;
class QStackedWidget;

namespace tavrin {

class label_base;
class label_cmd;
class linea_s;
class semaforo;
class zelshape;

// The step-by-step wizard: a page frame without tabs, one step marker and step label per page
// (Semaforo1, L_1, ...; the marker of the page shown is red) and the commands Annulla, Aiuti,
// Indietro and Avanti ("Fine" on the last page).
class percorso : public finestra_base {
    Q_OBJECT
public:
    explicit percorso(QWidget *parent = nullptr);

    bool Init() override;

    // Sets the number of pages; every page beyond the second adds its marker and step label.
    void impostapagine(int n);
    int pagine() const;
    int paginacorrente() const;  // 1-based
    QWidget *pagina(int n) const;
    // The wizard's flush: the value typed in the focused control reaches its field.
    void writebuffer();

    // One page on (or n); past the last page the wizard closes.
    virtual void avanti(int n = 1);
    // One page back (or n); nothing when that is before page 1.
    virtual void indietro(int n = 1);

    label_cmd *comando(const QString &nome) const;

    QStackedWidget *Pageframe1;
    label_base *L2;

protected:
    // Writes the value of a focused control into its field (the flush).
    virtual void scrivicontrollo(QWidget *controllo) { Q_UNUSED(controllo); }

private:
    void aggiornasemafori();
    void aggiungipasso(int n);

    QGridLayout *passi_;
    QList<semaforo *> semafori_;
    QWidget *comandi_;
};

} // namespace tavrin
