#pragma once
#include <QVariantMap>

namespace tavrin {

class reportenv;

// Sets the report parameters that a print's layout variables name (figurestampe.h); every name
// is one of the environment's parameters.
void impostaVariabiliLayout(reportenv &env, const QVariantMap &valori);

} // namespace tavrin
