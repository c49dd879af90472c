#pragma once
#include "frame/core/messaggi.h"

namespace tavrin {

// Answers FaMyAlert in the program by opening the ALERT dialog over the active window.
// While alive it is the installed responder; on destruction the previous one comes back.
class RisponditoreAlert : public RisponditoreAvvisi {
public:
    RisponditoreAlert();
    ~RisponditoreAlert() override;
    RisponditoreAlert(const RisponditoreAlert &) = delete;
    RisponditoreAlert &operator=(const RisponditoreAlert &) = delete;

    QString rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande) override;
    // The password dialog CD_PWSERVER over the active window.
    bool chiediSegreto(const QString &testo, QString &segreto) override;
    // The folder form PATH over the active window.
    QString chiediCartella(const QString &azienda) override;

private:
    RisponditoreAvvisi *precedente_ = nullptr;
};

} // namespace tavrin
