/*
 * Stands in for the user in tests: each kind of request is recorded in visti_ and then answered by
 * prossima(), which takes the script's answers in order. The constructor installs the object and
 * keeps the previous responder, so nested ones must be destroyed in reverse order.
 */
#include "testsupport/core/risponditorescriptato.h"
#include "frame/core/transazioniaperte.h"

#include <gtest/gtest.h>

#include <utility>

namespace tavrin::test {

RisponditoreScriptato::RisponditoreScriptato() { precedente_ = impostaRisponditore(this); }

RisponditoreScriptato::~RisponditoreScriptato()
{
    impostaRisponditore(precedente_);
    EXPECT_TRUE(script_.isEmpty()) << "risposte non usate: " << script_.size();
}

RisponditoreScriptato &RisponditoreScriptato::poi(const QString &risposta, const QString &contiene)
{
    script_.append({risposta, contiene});
    return *this;
}

QString RisponditoreScriptato::rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande)
{
    // Recording comes first, so an action set with allaProssima() already finds this message in
    // visti().
    visti_.append({testo, tipo, predefinito, grande});
    return prossima(testo, predefinito);
}

bool RisponditoreScriptato::chiediSegreto(const QString &testo, QString &segreto)
{
    visti_.append({testo, TIPO_SEGRETO, QString(), false});
    segreto = prossima(testo, QString());
    return !segreto.isEmpty();
}

QString RisponditoreScriptato::chiediCartella(const QString &azienda)
{
    visti_.append({azienda, TIPO_CARTELLA, QString(), false});
    return prossima(azienda, QString());
}

QString RisponditoreScriptato::prossima(const QString &testo, const QString &predefinito)
{
    if (allaProssima_)
        std::exchange(allaProssima_, nullptr)();
    // Nothing may wait for the user while a write transaction holds the lock.
    EXPECT_EQ(transazioniAperte(), 0) << "domanda con una transazione aperta: " << testo.toStdString();
    // Queued answers are used up first, even when every message is accepted. An unexpected message
    // still gets its default, so the test can go on to its end.
    if (script_.isEmpty()) {
        if (accettaTutto_)
            return predefinito;
        ADD_FAILURE() << "messaggio inatteso: " << testo.toStdString();
        return predefinito;
    }
    const Passo p = script_.takeFirst();
    if (!p.contiene.isEmpty()) {
        EXPECT_TRUE(testo.contains(p.contiene))
            << "atteso un messaggio con \"" << p.contiene.toStdString() << "\", visto \"" << testo.toStdString() << "\"";
    }
    return p.risposta;
}

} // namespace tavrin::test
