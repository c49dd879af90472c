#pragma once
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>

class QTableView;

namespace tavrin {

// Rescales a form drawn for 800 by 600 to the screen: every box, font and grid column by one
// factor chosen from the screen's size. A form laid out with Qt layouts is left alone: the
// layouts and Qt's own high-DPI scaling size it; only forms with fixed geometry are rescaled.
class zelzoom : public QObject {
    Q_OBJECT
public:
    explicit zelzoom(QWidget *form);

    double factor = 1.0;
    double f800x600 = 1.0;
    double f1024x768 = 1.3;
    double f1280x1024 = 1.6;

    void resizecontrol(QWidget *controllo);
    void resizecolum(QTableView *griglia, int colonna);
    void resizeform();
    // The factor for the screen that shows the form (the primary screen before it is shown).
    double calcolafattore() const;
    // Chooses the factor and rescales the form.
    void Init();

private:
    QFont fontOriginale(QWidget *w) const;
    void scalaFont(QWidget *w);
    void resizegrid(QTableView *griglia);

    QPointer<QWidget> form_;
    QHash<QWidget *, QFont> fonti_;
};

} // namespace tavrin
