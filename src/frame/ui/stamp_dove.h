#pragma once
#include <QWidget>

class QCheckBox;
class QRadioButton;

namespace tavrin {

class reportenv;

// The destination box: the option group OG1 ("Stampante" 1, "Video" 2) bound to param_dove and
// the check box CK1 "Scegli Stampante" bound to param_sceglistampante, enabled for "Stampante"
// only. Created, it sets the option to 1.
class stamp_dove : public QWidget {
    Q_OBJECT
public:
    explicit stamp_dove(reportenv &env, QWidget *parent = nullptr);

private:
    void aggiorna();

    reportenv &env_;
    QRadioButton *stampante_ = nullptr;
    QRadioButton *video_ = nullptr;
    QCheckBox *sceglistampante_ = nullptr;
};

} // namespace tavrin
