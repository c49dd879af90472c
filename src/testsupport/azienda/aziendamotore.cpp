#include "testsupport/azienda/aziendamotore.h"
#include "frame/core/database_link.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

namespace tavrin::test {

bool AziendaSuMotore::apri(Motore motore, int qualecont, int anno)
{
    registraSchema();
    registraViste();
    if (motore == Motore::SQLite) {
        if (!cartella_.isValid() || !creaAziendaSQLite(cartella_.path(), qualecont, anno)) {
            errore = QStringLiteral("azienda SQLite non creata");
            return false;
        }
        const QString file = cartella_.filePath(FILE_AZIENDA);
        link_ = apriAziendaSQLite(file);
        argomenti = {QStringLiteral("--sqlite"), file};
    } else {
        pg_ = std::make_unique<DatabasePostgresProva>();
        if (!pg_->valido()) {
            errore = pg_->errore();
            return false;
        }
        link_ = pg_->apriConAzienda(qualecont, anno);
        argomenti = {QStringLiteral("--pg"), pg_->servizio()};
    }
    if (!link_ || !link_->aperto()) {
        errore = QStringLiteral("collegamento non aperto");
        return false;
    }
    return true;
}

} // namespace tavrin::test
