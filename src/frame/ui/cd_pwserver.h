#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

class label_base;
class textedit_base;

// Asks for the password of a server connection: the request's text above a box that shows
// no character of what is typed. OK hands the password back as the answer, Annulla nothing.
// The dialog clears its box when it closes, so no copy stays in the widget.
class CD_PWSERVER : public chiededato {
    Q_OBJECT
public:
    explicit CD_PWSERVER(const QString &testo, QWidget *parent = nullptr);
    ~CD_PWSERVER() override;

protected:
    void primadiok() override;

private:
    label_base *Testo;
    textedit_base *Password;
};

} // namespace tavrin
