/*
 * Looks up accounts and users through the global link and formats the pieces of the chart lists:
 * ids, class tags, percentages and row colours. The lookups query at each call and keep nothing;
 * the formatting functions depend on their arguments and, for class tags, on the fixed table of
 * classes.
 */
#include "frame/core/controlloconti.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"

#include <cmath>

namespace tavrin {

QString CreaIDConto(int gruppo, int conto, int sotto)
{
    // Group 4, account 1, sub-account 25 give "4" + "01" + "025" = "401025".
    return QString::number(gruppo).rightJustified(1, u'0') + QString::number(conto).rightJustified(2, u'0') +
           QString::number(sotto).rightJustified(3, u'0');
}

bool ControllaConto(const QString &id, bool avvisa)
{
    if (!odbzelnor)
        return false;
    auto r = odbzelnor->eseguiquery({QStringLiteral("pconti")}, {QStringLiteral("id"), QStringLiteral("codbilcee")},
                                    QStringLiteral("id = ?"), std::nullopt, {id});
    if (!r)
        return false;  // the query failed (the link has reported it): not usable, not "missing"
    const QString mostrato = id.trimmed();
    if (r->righe() > 0) {
        // This answer does not depend on `avvisa`, which governs just the message about a missing
        // account.
        if (r->testo(0, 1).trimmed() == QLatin1String("DISAB")) {
            FaMyAlert(QStringLiteral("Il conto: ") + mostrato +
                      QStringLiteral(", risulta disabilitato dall'utente. Indisponibile."));
            return false;
        }
        return true;
    }
    if (avvisa)
        FaMyAlert(QStringLiteral("Il conto: ") + mostrato + QStringLiteral(", è inesistente"));
    return false;
}

QString DecodClasseConto(const QString &classe)
{
    for (int i = 0; i < 5 && i < arrayclassecti.size(); ++i) {
        const QString codice = arrayclassecti[i].value(1).toString();
        // An empty code must be skipped: every text begins with the empty string, so it would
        // match any class.
        if (!codice.isEmpty() && classe.startsWith(codice))
            return QLatin1Char('(') + arrayclassecti[i].value(0).toString() + QStringLiteral(") ");
    }
    return QString(5, u' ');
}

QString DecodClasseSoloGr(const QString &classe, const QString &id)
{
    if (!id.endsWith(QLatin1String("00000")))
        return QString();
    const QString tag = DecodClasseConto(classe);
    // The five blanks of "no match" are turned into an empty string here.
    return tag.trimmed().isEmpty() ? QString() : tag;
}

QString PercDedPerPiano(double percentuale, const QString &classe)
{
    // 66.6 rounds to 67 and gives "( 67%) ", seven characters like the blanks returned otherwise,
    // so the columns stay aligned.
    if (percentuale > 0 && classe == QLatin1String("C"))
        return QLatin1Char('(') + QString::number(std::llround(percentuale)).rightJustified(3, u' ') +
               QStringLiteral("%) ");
    return QString(7, u' ');
}

ColoreRGB GetColorePiano(const QString &id)
{
    // Tested before "000", because a group id ends with that as well and would get the account
    // colour.
    if (id.endsWith(QLatin1String("00000")))
        return {0, 128, 128};
    if (id.endsWith(QLatin1String("000")))
        return {192, 192, 192};
    return {255, 255, 255};
}

std::optional<ColoreRGB> GetColorePiano(const QString &id, const QString &codice, int qualecont)
{
    if (qualecont != 9)
        return std::nullopt;
    if (id.startsWith(u'2')) {
        if (codice.startsWith(u'A'))
            return ColoreRGB{243, 78, 148};
        if (codice.startsWith(u'B'))
            return ColoreRGB{198, 78, 82};
        if (codice.startsWith(u'C'))
            return ColoreRGB{243, 255, 148};
        if (codice.startsWith(u'D'))
            return ColoreRGB{0, 255, 0};
        return std::nullopt;
    }
    if (id.startsWith(u'1'))
        return ColoreRGB{40, 87, 150};
    return std::nullopt;
}

QString RendiNomeUtente(int idUtente)
{
    if (!odbzelnor)
        return QString();
    auto r = odbzelnor->eseguiquery({QStringLiteral("utenti")}, {QStringLiteral("nome")},
                                    QStringLiteral("id_utente = ?"), std::nullopt, {idUtente});
    // A failed query and an unknown user give the same empty name.
    return r && r->righe() > 0 ? r->testo(0, 0).trimmed() : QString();
}

} // namespace tavrin
