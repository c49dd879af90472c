#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

class textedit_base;

// Asks the note added to a withholding certificate: "OK" answers the text typed, "Annulla" and
// Ctrl+W answer "".
class NOTACERTIF : public chiededato {
    Q_OBJECT
public:
    explicit NOTACERTIF(QWidget *parent = nullptr);

    static QString chiedi();

protected:
    void primadiok() override;

private:
    textedit_base *TE1_;
};

} // namespace tavrin
