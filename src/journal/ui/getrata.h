#pragma once
#include "frame/core/aperturapartita.h"
#include "frame/ui/chiededato.h"

#include <functional>

namespace tavrin {

class label_base;

// The offer to reopen a just-saved entry on its payments page: "OK" marks the entry for the
// payments page, opens it in the journal entry form (modal) and closes once that form has
// closed; "Annulla" closes at once.
class GETRATA : public chiededato {
    Q_OBJECT
public:
    GETRATA(int numreg, const QString &testo, QWidget *parent = nullptr);

    // Opens the journal entry form with the opener's parameters; a test may replace it.
    std::function<void(const ParametriApertura &parametri)> apripartita;

    label_base *L3 = nullptr;

protected:
    void primadiok() override;

private:
    int numreg_;
};

} // namespace tavrin
