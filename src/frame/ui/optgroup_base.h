#pragma once
#include <QButtonGroup>
#include <QFrame>
#include <QRadioButton>

namespace tavrin {

// The option group: two options ("Opzione1" and "Opzione2"), the first one chosen.
class optgroup_base : public QFrame {
    Q_OBJECT
public:
    explicit optgroup_base(QWidget *parent = nullptr);
    // Adds a further option; the option buttons are named Opzione1, Opzione2, ...
    QRadioButton *aggiungiopzione(const QString &testo);
    QRadioButton *opzione(int n) const;  // 1-based
    int valore() const;                  // the chosen option, 1-based; 0 when none
    void impostavalore(int n);

private:
    QButtonGroup *gruppo_;
};

} // namespace tavrin
