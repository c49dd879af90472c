/*
 * Storing a voice and its totals rows is one unit of work: the transaction opens first, creasaldi
 * adds a row per fiscal year when the voice is new, the voice's own record follows, and the commit
 * comes last. Each failure returns before that commit, so totals rows already saved are not kept
 * without their voice.
 */
#include "ledger/core/salvavocepiano.h"
#include "frame/core/controlloconti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/supercursor.h"
#include "frame/core/transazione.h"
#include "frame/core/database_link.h"
#include "schema/core/vistaconcursore.h"

namespace tavrin {

namespace {

// One zero totals row per fiscal year for the voice, each saved inside the open transaction.
bool creasaldi(const QString &id)
{
    auto anni = odbzelnor->eseguiquery({QStringLiteral("eserc")}, {QStringLiteral("id_anno")}, QString(),
                                       QStringList{QStringLiteral("id_anno")});
    if (!anni) {
        IOErr();
        return false;
    }
    VistaConCursore saldi(QStringLiteral("W_CONTESER"), QStringLiteral("sc_conteser"));
    if (!saldi.valido())
        return false;
    // Rows are saved one by one and the first refusal stops the loop; with no fiscal years nothing
    // is added and the answer is still true.
    for (int i = 0; i < anni->righe(); ++i) {
        if (!saldi.sc()->nuovorecord({0, anni->intero(i, 0), id}) || !saldi.sc()->salvarecord())
            return false;
    }
    return true;
}

} // namespace

bool salvavocepiano(supercursor &pconti, bool nuova)
{
    CursoreVista *c = pconti.setenv();
    if (!c || c->eof() || !odbzelnor)
        return false;
    Transazione transazione(*odbzelnor);
    if (!transazione.aperta())
        return false;
    bool ok = true;
    if (nuova) {
        const QString id = CreaIDConto(c->valore(QStringLiteral("gruppo")).toInt(),
                                       c->valore(QStringLiteral("conto")).toInt(),
                                       c->valore(QStringLiteral("sotto")).toInt());
        ok = creasaldi(id);
    }
    if (!ok || !pconti.salvarecord())
        return false;
    // The error is shown only when an error number is set; the answer is false in both cases.
    if (!transazione.commit()) {
        if (ErrNum() != 0)
            IOErr();
        return false;
    }
    return true;
}

} // namespace tavrin
