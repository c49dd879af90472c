#pragma once
#include <QWidget>

namespace tavrin {

class check_base;
class optgroup_base;
class reportenv;

// The destination box: the option group OG1 ("Stampante" 1, "Video" 2) bound to param_dove and
// the check box CK1 "Scegli Stampante" bound to param_sceglistampante, enabled for "Stampante"
// only. Created, it sets the option to 1.
class stamp_dove : public QWidget {
    Q_OBJECT
public:
    explicit stamp_dove(reportenv &env, QWidget *parent = nullptr);

private:
    void scegli(int dove);

    reportenv &env_;
    optgroup_base *og1_ = nullptr;
    check_base *ck1_ = nullptr;
};

} // namespace tavrin
