/*
 * Lists the VAT codes for the pickers, and checks and saves the editable lists of VAT codes and
 * currencies. Both saves go through salvalista, which hands each pending row to the check it was
 * given and saves only if none objects. The arrays in memory are rebuilt after a successful save,
 * so a refused or failed one leaves them as they were.
 */
#include "schema/core/codificheiva.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/datigen.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/supercursor.h"

#include <functional>

namespace tavrin {

std::unique_ptr<Risultato> elencocodiciiva(bool famiglia)
{
    // The flag chooses the link here and the table below; the two choices must stay in step.
    database_link *link = famiglia ? odbpondra : odbzelnor;
    if (!link)
        return nullptr;
    return link->eseguiquery({famiglia ? QStringLiteral("codiva") : QStringLiteral("fcodiva")},
                             {QStringLiteral("codice"), QStringLiteral("descr"), QStringLiteral("perc"),
                              QStringLiteral("indetr")},
                             QString(), std::nullopt);
}

QString controllacodiva(const CursoreVista &lista, int riga, const QString &codice, double perc, double indetr)
{
    const QString cod = codice.trimmed();
    if (cod.isEmpty())
        return msg(QStringLiteral("msg_codivavuoto"));
    // Unchanged rows are compared too, so a new code cannot repeat a stored one. Blanks around the
    // code are ignored but case is not: "A1" and "a1" are two codes.
    for (int i = 0; i < lista.righe(); ++i) {
        if (i != riga && !lista.cancellata(i) && lista.valore(i, QStringLiteral("codice")).toString().trimmed() == cod)
            return msg(QStringLiteral("msg_codivadoppio"));
    }
    // Both ends are allowed, here and for `indetr`: 0 and 100 pass.
    if (perc < 0 || perc > 100)
        return msg(QStringLiteral("msg_aliquotaerrata"));
    if (indetr < 0 || indetr > 100)
        return msg(QStringLiteral("msg_indetrerrata"));
    return QString();
}

QString controllavaluta(double cambio) { return cambio > 0 ? QString() : msg(QStringLiteral("msg_cambioerrato")); }

namespace {

// Checks every pending row of the list, then saves all of it; a fault is shown and stops.
bool salvalista(supercursor &sc, const std::function<QString(const CursoreVista &, int)> &controllo)
{
    CursoreVista *c = sc.setenv();
    if (!c)
        return false;
    for (int i = 0; i < c->righe(); ++i) {
        // Deleted and untouched rows are not checked, so an old row with a value refused today
        // does not block the saving of others.
        if (c->cancellata(i) || !c->cambiata(i))
            continue;
        if (const QString errore = controllo(*c, i); !errore.isEmpty()) {
            FaMyAlert(errore);
            return false;
        }
    }
    return sc.salvarecord(false, true);
}

} // namespace

bool salvacodiva(supercursor &sc, int qualecont)
{
    const bool ok = salvalista(sc, [](const CursoreVista &c, int i) {
        return controllacodiva(c, i, c.valore(i, QStringLiteral("codice")).toString(),
                               c.valore(i, QStringLiteral("perc")).toDouble(),
                               c.valore(i, QStringLiteral("indetr")).toDouble());
    });
    if (ok)
        caricaarraycodiva(qualecont);
    return ok;
}

bool salvavalute(supercursor &sc, int qualecont)
{
    const bool ok = salvalista(
        sc, [](const CursoreVista &c, int i) { return controllavaluta(c.valore(i, QStringLiteral("cambio")).toDouble()); });
    if (ok)
        ricostruisciArrayValute(qualecont);
    return ok;
}

} // namespace tavrin
