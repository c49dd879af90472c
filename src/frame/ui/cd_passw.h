#pragma once
#include "frame/ui/chiededato.h"

namespace tavrin {

class textedit_base;

// Asks for the password of the registry's optional procedure and returns the typed text ("" for
// Annulla or Ctrl+W). It keeps no password and compares nothing: its caller does.
class CD_PASSW : public chiededato {
    Q_OBJECT
public:
    explicit CD_PASSW(QWidget *parent = nullptr);

    // Opens the prompt and returns the text typed when OK was pressed.
    static QString chiedi();

    QString cod_scelto() const { return risposta; }

protected:
    void primadiok() override;

private:
    textedit_base *TE1_;
};

} // namespace tavrin
