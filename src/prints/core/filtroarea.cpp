/*
 * Turns the dialog's raw area choice into a checked row, carries that row through a QVariantMap
 * and back, and builds from it the SQL condition on the party registry. The number in `butscelto`
 * drives the whole path: it decides which field is checked, kept and later compared. Typed text
 * reaches the query only as bound values, added in step with their placeholders.
 */
#include "prints/core/filtroarea.h"
#include "frame/core/database_link.h"

namespace tavrin {

namespace {

QString taglia(const QString &t, int larghezza) { return t.trimmed().left(larghezza); }

// The text as the start of a LIKE pattern: its wildcards and the escape character escaped.
QString inizioLike(const QString &t) { return database_link::escapeLike(t) + u'%'; }

} // namespace

// Starts from an empty row and fills only the field of the choice made. The exclusions are kept
// for every valid choice; condizioneArea decides which of them count.
std::optional<FiltroArea> filtroDaScelta(const SceltaArea &s)
{
    FiltroArea f;
    f.butscelto = s.butscelto;
    switch (s.butscelto) {
    case 1:
        f.codreg = taglia(s.codreg, 2);
        // Compared as text, so "00" is refused.
        if (f.codreg.isEmpty() || f.codreg < QLatin1String("01"))
            return std::nullopt;
        break;
    case 2: {
        const QString g = s.grupporeg.trimmed();
        // Each code takes two characters: "0305" passes as two codes, "030" is refused.
        if (g.isEmpty() || g.size() % 2 != 0 || g.size() < 4 || g.size() > 12)
            return std::nullopt;
        f.grupporeg = g;
        break;
    }
    case 3:
        f.comune = taglia(s.comune, 50);
        if (f.comune.isEmpty())
            return std::nullopt;
        break;
    case 4:
        f.prov = taglia(s.prov, 2);
        if (f.prov.isEmpty())
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    f.nocom = taglia(s.nocom, 50);
    f.noprov = taglia(s.noprov, 2);
    return f;
}

QVariantMap mappaFiltro(const FiltroArea &f)
{
    return {{QStringLiteral("butscelto"), f.butscelto}, {QStringLiteral("codreg"), f.codreg},
            {QStringLiteral("grupporeg"), f.grupporeg}, {QStringLiteral("comune"), f.comune},
            {QStringLiteral("prov"), f.prov},           {QStringLiteral("nocom"), f.nocom},
            {QStringLiteral("noprov"), f.noprov}};
}

std::optional<FiltroArea> filtroDaMappa(const QVariantMap &m)
{
    if (m.isEmpty())
        return std::nullopt;
    FiltroArea f;
    // A missing or non-numeric value reads as 0, for which condizioneArea gives an empty
    // condition.
    f.butscelto = m.value(QStringLiteral("butscelto")).toInt();
    f.codreg = m.value(QStringLiteral("codreg")).toString();
    f.grupporeg = m.value(QStringLiteral("grupporeg")).toString();
    f.comune = m.value(QStringLiteral("comune")).toString();
    f.prov = m.value(QStringLiteral("prov")).toString();
    f.nocom = m.value(QStringLiteral("nocom")).toString();
    f.noprov = m.value(QStringLiteral("noprov")).toString();
    return f;
}

CondizioneArea condizioneArea(const FiltroArea &f, const QString &a)
{
    CondizioneArea c;
    QStringList parti;
    const auto campo = [&a](const char *nome) { return a + u'.' + QString::fromLatin1(nome); };
    const auto maiuscolo = [&](const char *nome) { return QStringLiteral("UPPER(TRIM(%1))").arg(campo(nome)); };
    switch (f.butscelto) {
    case 1:
        parti << campo("provanag") + QStringLiteral(" = ?");
        c.valori << f.codreg;
        break;
    case 2: {
        QStringList segnaposto;
        // "010307" gives i = 0, 2, 4: the codes 01, 03 and 07, with three placeholders.
        for (int i = 0; i + 1 < f.grupporeg.size(); i += 2) {
            segnaposto << QStringLiteral("?");
            c.valori << f.grupporeg.mid(i, 2);
        }
        parti << campo("provanag") + QStringLiteral(" IN (") + segnaposto.join(QStringLiteral(", ")) + u')';
        break;
    }
    case 3:
        parti << maiuscolo("citta") + QStringLiteral(" = ?");
        c.valori << f.comune.trimmed().toUpper();
        break;
    case 4:
        parti << maiuscolo("prov") + QStringLiteral(" = ?");
        c.valori << f.prov.trimmed().toUpper();
        break;
    default:
        return c;
    }
    const bool esclusioni = f.butscelto == 1 || f.butscelto == 2 || f.butscelto == 4;
    if (esclusioni && !f.nocom.isEmpty()) {
        // COALESCE keeps the rows without a town: NOT LIKE on a null is null and would drop them.
        // The match is on the beginning, so "ROMA" also leaves out "ROMANO".
        parti << QStringLiteral("UPPER(COALESCE(%1, '')) NOT LIKE ? ESCAPE '\\'").arg(campo("citta"));
        c.valori << inizioLike(f.nocom.toUpper());
    }
    if ((f.butscelto == 1 || f.butscelto == 2) && !f.noprov.isEmpty()) {
        parti << QStringLiteral("UPPER(COALESCE(%1, '')) NOT LIKE ? ESCAPE '\\'").arg(campo("prov"));
        c.valori << inizioLike(f.noprov.toUpper());
    }
    c.sql = u'(' + parti.join(QStringLiteral(" AND ")) + u')';
    return c;
}

} // namespace tavrin
