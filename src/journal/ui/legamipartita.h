#pragma once
#include "library/core/partita.h"

#include <QList>

#include <functional>

class QWidget;

namespace tavrin {

class StatoPartita;
class textedit_base;

// A text box of the entry form named as its control, holding at most `larghezza` characters
// (no limit with 0).
textedit_base *casellaPartita(const char *nome, int larghezza = 0);

// The binding of one control of the entry form to the entry state.
struct LegamePartita {
    QWidget *controllo;
    std::function<void()> leggi;   // control -> state
    std::function<void()> mostra;  // state -> control
    std::function<void()> lascia;  // the control's event after its value was read
};

// The bindings of a page's controls to the header fields of the entry state, with the boxes'
// kinds: text, date (dd-mm-yyyy), whole number, amount in the year's currency.
class LegamiPartita : public QList<LegamePartita> {
public:
    explicit LegamiPartita(StatoPartita &stato) : stato_(stato) {}

    void testo(textedit_base *t, QString TestataPartita::*campo, std::function<void()> lascia = {});
    void data(textedit_base *t, QDate TestataPartita::*campo, std::function<void()> lascia = {});
    void intero(textedit_base *t, int TestataPartita::*campo, std::function<void()> lascia = {});
    void importo(textedit_base *t, double TestataPartita::*campo);

    // The control's value into the state; false when the control is not bound here.
    bool leggi(QWidget *controllo) const;
    // The control left: its value into the state, then its event; false when not bound here.
    bool lascia(QWidget *controllo) const;

private:
    StatoPartita &stato_;
};

} // namespace tavrin
