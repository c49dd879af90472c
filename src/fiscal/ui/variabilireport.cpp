/*
 * Copies a map of layout variables into the report environment, matching each key's text against
 * the parameter names listed in TAVRIN_PARAMETRI_REPORT.
 */
#include "fiscal/ui/variabilireport.h"
#include "frame/report/reportenv.h"

namespace tavrin {

void impostaVariabiliLayout(reportenv &env, const QVariantMap &valori)
{
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        // Q_ASSERT_X expands to no check in release builds, where this flag would be set but not
        // read.
        [[maybe_unused]] bool nota = false;
#define TAVRIN_IMPOSTA(tipo, nome, predefinito)                                                      \
    if (it.key() == QLatin1String(#nome)) {                                                          \
        env.nome = it.value().value<tipo>();                                                         \
        nota = true;                                                                                 \
    }
        TAVRIN_PARAMETRI_REPORT(TAVRIN_IMPOSTA)
#undef TAVRIN_IMPOSTA
        Q_ASSERT_X(nota, "impostaVariabiliLayout", qPrintable(it.key()));
    }
}

} // namespace tavrin
