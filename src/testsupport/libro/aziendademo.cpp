/*
 * Creates the company file in a folder, fills it with entries and hands the caller an open link
 * that it owns. Registrations and arrays come first, then creation, entries and a fresh
 * connection; the first step that fails copies the last error's message and gives null.
 */
#include "testsupport/libro/aziendademo.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "journal/core/librodemo.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDir>

namespace tavrin::test {

std::unique_ptr<database_link> apriAziendaDemoSQLite(const QString &cartella, int anno, QString &errore)
{
    registraSchema();
    registraViste();
    caricaarrays();
    if (!creaAziendaDemo(cartella, anno)) {
        errore = ultimoErrore().messaggio;
        return nullptr;
    }
    {
        // Scoped to the filling alone, so that no responder is left when the link is opened.
        RisponditoreScriptato r;
        if (!popolaAziendaDemo(cartella).riuscito) {
            errore = ultimoErrore().messaggio;
            return nullptr;
        }
    }
    auto link = std::make_unique<database_link>();
    if (!link->connettidatabase(QDir(cartella).filePath(FILE_AZIENDA), false, false)) {
        errore = ultimoErrore().messaggio;
        return nullptr;
    }
    return link;
}

} // namespace tavrin::test
