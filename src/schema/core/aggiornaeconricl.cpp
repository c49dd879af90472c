/*
 * Refuses or stores one line: every check runs before the record cursor is touched, so a refused
 * line leaves it unmoved. The existence check goes through the shared link odbzelnor, the write
 * through the caller's cursor.
 */
#include "schema/core/aggiornaeconricl.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"

namespace tavrin {

qint64 numeroInTesta(const QString &testo)
{
    const QString t = testo.trimmed();
    qsizetype n = 0;
    // Eighteen digits always fit a qint64, so the conversion cannot overflow; a longer run is cut
    // there.
    while (n < t.size() && n < 18 && t[n].isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

EsitoAggiorna aggiornaeconricl(supercursor &sc, bool nuovo, const QString &codice, const QString &descr,
                               const QString &riferto)
{
    if (codice.trimmed().isEmpty() || descr.trimmed().isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_mancanodatinec")));
        return EsitoAggiorna::Rifiutato;
    }
    // The whole run of digits is checked, before the cut to six: "150000 Ricavi" gives 150000 and
    // passes, "1500001" is refused instead of being shortened to 150000.
    const qint64 numero = numeroInTesta(codice);
    if (numero < 100000 || numero > 299999) {
        FaMyAlert(QStringLiteral("Conto formalmente errato."));
        return EsitoAggiorna::Rifiutato;
    }
    const QString id = codice.trimmed().left(6);
    auto r = odbzelnor ? odbzelnor->eseguiquery({QStringLiteral("econricl")}, {QStringLiteral("idricl")},
                                                QStringLiteral("idricl = ?"), std::nullopt, {id})
                       : nullptr;
    // A missing link and a failed query both end here as null.
    if (!r) {
        IOErr();
        return EsitoAggiorna::Fallito;
    }
    const int quanti = r->righe();
    if (nuovo && quanti != 0) {
        FaMyAlert(QStringLiteral("Conto già esistente."));
        return EsitoAggiorna::Rifiutato;
    }
    if (!nuovo && quanti != 1) {
        FaMyAlert(QStringLiteral("Conto non esistente."));
        return EsitoAggiorna::Rifiutato;
    }
    // The cast matters only for a change, which needs leggirecord; a new line works through the
    // base cursor.
    auto *econricl = dynamic_cast<sc_econricl *>(&sc);
    CursoreVista *c = sc.setenv();
    if (!c)
        return EsitoAggiorna::Fallito;
    if (nuovo) {
        sc.nuovorecord();
        c->imposta(QStringLiteral("idricl"), id);
    } else if (!econricl || !econricl->leggirecord(0, id) || c->eof()) {
        return EsitoAggiorna::Fallito;
    }
    c->imposta(QStringLiteral("descr"), descr.left(50));
    c->imposta(QStringLiteral("riferto"), riferto.left(5));
    if (!sc.salvarecord()) {
        sc.restorerecord();
        return EsitoAggiorna::Fallito;
    }
    return EsitoAggiorna::Salvato;
}

} // namespace tavrin
