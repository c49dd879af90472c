#pragma once
#include "frame/core/messaggi.h"

#include <QList>
#include <QString>

#include <functional>

namespace tavrin::test {

// A message seen by the scripted responder.
struct AvvisoVisto {
    QString testo;
    int tipo = 0;
    QString predefinito;
    bool grande = false;
};

// Answers FaMyAlert from a script and records every message. A message that arrives when the
// script is empty fails the running test, as does a script left unused at destruction, and so
// does any question asked while a write transaction is open (transazioniAperte).
// While alive it is the installed responder.
class RisponditoreScriptato : public RisponditoreAvvisi {
public:
    RisponditoreScriptato();
    ~RisponditoreScriptato() override;

    // Queues an answer; `contiene`, when given, must be part of the message's text.
    RisponditoreScriptato &poi(const QString &risposta, const QString &contiene = QString());
    // Accepts every message with its default answer (for tests that do not care).
    void accettaTutto(bool si = true) { accettaTutto_ = si; }
    // Runs `azione` once, when the next message arrives and before it is answered (what happens
    // meanwhile elsewhere, or a look at the state the message is shown in).
    void allaProssima(std::function<void()> azione) { allaProssima_ = std::move(azione); }

    const QList<AvvisoVisto> &visti() const { return visti_; }
    // True when some message seen so far holds `frammento`.
    bool haVisto(const QString &frammento) const
    {
        for (const AvvisoVisto &v : visti_)
            if (v.testo.contains(frammento))
                return true;
        return false;
    }
    int rimasti() const { return script_.size(); }

    QString rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande) override;
    // A request for a secret takes the next answer of the script as the secret ("" cancels); it
    // is recorded with `tipo` TIPO_SEGRETO and without the answer.
    bool chiediSegreto(const QString &testo, QString &segreto) override;
    static constexpr int TIPO_SEGRETO = -1;
    // A request for a company's folder takes the next answer of the script as the folder (""
    // cancels); it is recorded with the company's name as its text and `tipo` TIPO_CARTELLA.
    QString chiediCartella(const QString &azienda) override;
    static constexpr int TIPO_CARTELLA = -2;

private:
    QString prossima(const QString &testo, const QString &predefinito);
    struct Passo {
        QString risposta;
        QString contiene;
    };
    QList<Passo> script_;
    QList<AvvisoVisto> visti_;
    bool accettaTutto_ = false;
    std::function<void()> allaProssima_;
    RisponditoreAvvisi *precedente_ = nullptr;
};

} // namespace tavrin::test
