#pragma once
#include "frame/ui/form_generica.h"

#include <QList>
#include <QMetaType>

namespace tavrin {

class butt_base;
class Risultato;
class textedit_base;

// The opening of COMUNIVA: the one-row cursor of the figures, kept by the caller.
struct ParametriComunicazioneIva {
    Risultato *figure = nullptr;
    bool operator==(const ParametriComunicazioneIva &) const = default;
};

// "Dati per laComunicazione annuale IVA": the firm's identity and the year's figures of the
// one-row cursor of the annual communication, for amendment before the print. Every box edits
// its field of the cursor when the user leaves it; nothing is computed or checked against the
// other figures. The answer is true on "Stampa", false on "Annulla", Ctrl+W or the close box.
class COMUNIVA : public form_generica {
    Q_OBJECT
public:
    explicit COMUNIVA(Risultato *cursore, QWidget *parent = nullptr);
    ~COMUNIVA() override;
    bool Init() override;
    QVariant Unload() const override { return risposta_; }

    // "Stampa" and "Annulla".
    void stampa();
    void annulla();

private:
    // Writes the box's value into its field of the cursor.
    void scrivi(textedit_base *casella);

    Risultato *cursore_;
    QList<textedit_base *> caselle_;  // the activity code and the twelve amounts
    butt_base *stampa_, *annulla_;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ParametriComunicazioneIva)
