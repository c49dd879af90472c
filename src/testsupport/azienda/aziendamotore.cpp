/*
 * Builds a new company on SQLite or PostgreSQL and opens a link to it, so one test can run on
 * either engine. apri() must succeed before link() or pianoPostazioni() is used, because link()
 * dereferences link_ without a check. It also fills argomenti with the option and the place that a
 * workstation process needs to open the same company. pianoPostazioni() then adds its rows through
 * that link.
 */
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

bool AziendaSuMotore::pianoPostazioni()
{
    database_link &l = link();
    int id = 1;
    for (const char *voce : {"100000", "101000", "101001", "400000", "401000", "401001"}) {
        // The digits are split by position: "401001" gives class "R" with 4, 1 and 1, and "101000"
        // gives class "A" with 1, 1 and 0.
        const QString v = QString::fromLatin1(voce);
        if (!l.eseguicomando(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {v, v.startsWith(u'4') ? QStringLiteral("R") : QStringLiteral("A"), v.left(1).toInt(),
                              v.mid(1, 2).toInt(), v.mid(3).toInt()}) ||
            !l.eseguicomando(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                            "VALUES (?, 2012, ?)"),
                             {id++, v}))
            return false;
    }
    // Six accounts leave id at 7, the next free id_rec. No entries or lines were written here, so
    // their counters start at 1.
    for (const auto &[chiave, valore] : {std::pair{"conteser", id}, std::pair{"partcapo", 1}, std::pair{"partmovi", 1}})
        if (!impostaContatore(l.connessioneSql(), QString::fromLatin1(chiave), valore))
            return false;
    return true;
}

} // namespace tavrin::test
