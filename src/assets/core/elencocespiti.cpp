/*
 * Builds the queries behind the asset list, the check for defective cards and the list of
 * categories, and returns their results without changing any data. The list turns the user's
 * choices into one condition and one sort column, with typed text passed as bound values. A null
 * result means no rows could be fetched, and for the list EsitoElenco tells a missing search text
 * from an error.
 */
#include "assets/core/elencocespiti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "library/core/condizione.h"

#include <QStringList>

namespace tavrin {

namespace {

// Choice 3 and any number outside the list fall to the default, newest start first.
QString ordinamento(int ordine)
{
    switch (ordine) {
    case 1: return QStringLiteral("b_descr");
    case 2: return QStringLiteral("dataacq");
    case 4: return QStringLiteral("codcateg");
    case 5: return QStringLiteral("gruppocat");
    case 6: return QStringLiteral("tipoamto");
    case 7: return QStringLiteral("modif");
    case 8: return QStringLiteral("eserfine");
    default: return QStringLiteral("dataacq DESC");
    }
}

// The number typed for the numeric criteria; a text that is no number finds nothing.
Condizione numero(const QString &campo, const QString &testo)
{
    // "12" becomes an equality with 12, while "abc" or "12,5" gives a condition that is false for
    // every row, so the list is empty rather than an error.
    bool ok = false;
    const qint64 n = testo.toLongLong(&ok);
    return ok ? Condizione::uguale(campo, n) : Condizione(QStringLiteral("1 = 0"));
}

} // namespace

std::unique_ptr<Risultato> elencocespiti(bool ricerca, const CriteriElenco &criteri, const QDate &fine,
                                         EsitoElenco &esito)
{
    // Set in advance so that the early return without a company, or a failed query, already
    // reports an error.
    esito = EsitoElenco::Errore;
    if (!odbzelnor)
        return nullptr;
    Condizione c;
    QString ordine;
    if (ricerca) {
        const QString t = criteri.testo.trimmed();
        // Only searches 1 to 5 use the text; the others work with the field left blank.
        if (criteri.cerca >= 1 && criteri.cerca <= 5 && t.isEmpty()) {
            esito = EsitoElenco::MancaDato;
            return nullptr;
        }
        switch (criteri.cerca) {
        case 1: c = Condizione::contiene(QStringLiteral("upper(b_descr)"), t.toUpper()); break;
        case 2: c = Condizione::contiene(QStringLiteral("upper(codcateg)"), t.toUpper()); break;
        case 3: c = numero(QStringLiteral("gruppocat"), t); break;
        case 4: c = numero(QStringLiteral("tipoamto"), t); break;
        case 5: c = numero(QStringLiteral("modif"), t); break;
        // An eserfine above 0 marks an asset whose depreciation has ended; cespitiperbilan takes
        // only those not above 0.
        case 6: c = Condizione(QStringLiteral("eserfine > 0")); break;
        case 7: c = Condizione(QStringLiteral("eserfine <= 0")); break;
        case 8: c = Condizione(QStringLiteral("datavend <> ''")); break;
        // Any other choice, 9 included, adds no condition and lists every card.
        default: break;
        }
        ordine = ordinamento(criteri.ordine);
    } else {
        // The empty date is stored as "", before every date: it is inside the limit and last
        // in the descending order.
        c = Condizione::confronto(QStringLiteral("dataacq"), QStringLiteral("<="), testoData(fine));
        ordine = ordinamento(3);
    }
    // A stable order among equal keys.
    auto r = odbzelnor->eseguiquery({QStringLiteral("cespiti")}, {QStringLiteral("*")}, c.testo,
                                    QStringList{ordine, QStringLiteral("bene_id")}, c.valori);
    if (r)
        esito = EsitoElenco::Fatto;
    return r;
}

std::unique_ptr<Risultato> schededifettose()
{
    if (!odbzelnor)
        return nullptr;
    // Trimmed, so an account made only of blanks counts as missing.
    const QString vuoto = QStringLiteral("TRIM(%1) = ''");
    // Which cost accounts are required depends on percambile: at 0 only contocosto, at 100 only
    // contoinde, at 80 both.
    const QString condizione =
        QStringLiteral("costo <= 0 OR perceff <= 0 OR percprimo <= 0 OR mesi <= 0 OR %1 OR (tipoamto = 1 AND %2) OR "
                       "(percambile > 0 AND %3) OR (percambile < 100 AND %4) OR dataacq = '' OR dataacq < ?")
            .arg(vuoto.arg(QStringLiteral("contopatri")), vuoto.arg(QStringLiteral("contofondo")),
                 vuoto.arg(QStringLiteral("contoinde")), vuoto.arg(QStringLiteral("contocosto")));
    // The date limit is strict: a start on 31 December 1900 itself passes.
    return odbzelnor->eseguiquery({QStringLiteral("cespiti")}, {QStringLiteral("bene_id"), QStringLiteral("b_descr")},
                                  condizione, QStringList{QStringLiteral("bene_id")},
                                  {testoData(QDate(1900, 12, 31))});
}

std::unique_ptr<Risultato> categoriecespiti()
{
    if (!odbzelnor)
        return nullptr;
    return odbzelnor->eseguiquery({QStringLiteral("catbeni")}, {QStringLiteral("*")}, QString(), std::nullopt);
}

} // namespace tavrin
