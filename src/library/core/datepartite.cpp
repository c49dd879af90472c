/*
 * Works out due dates, the short texts and colour that show whether a document is settled or
 * overdue, and the first and last days of months and quarters. Nothing is stored between calls,
 * and an unset date travels as an invalid QDate. The overloads without a year or an accounting
 * kind look it up and hand over to the full form, so the rules stand in one place.
 */
#include "library/core/datepartite.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "library/core/tipocontabilita.h"

namespace tavrin {

namespace {

// Without odatigen the year of the system clock stands in, so the callers here need no null test.
int annoCorrente() { return odatigen ? odatigen->esercur : QDate::currentDate().year(); }

} // namespace

QDate faiscadfutura(int giorni, const QDate &inizio, bool finemese)
{
    // The days are added before the move to the month's end: 15 January 2011 plus 30 days is 14
    // February, which becomes 28 February.
    QDate d = inizio.addDays(giorni);
    if (finemese && d.isValid())
        d = QDate(d.year(), d.month(), d.daysInMonth());
    return d;
}

QString FaiPagSiNo(bool saldato) { return saldato ? QStringLiteral("SI") : QStringLiteral("NO"); }

QString FaiScadSiNo(const QDate &scad1, const QDate &scad2, bool saldato, const QDate &oggi)
{
    if (saldato)
        return QString();
    // The validity tests are needed because an invalid QDate compares lower than a valid one, so
    // an unset due date would otherwise count as overdue.
    const bool scaduta = (scad1.isValid() && scad1 <= oggi) || (scad2.isValid() && scad2 <= oggi);
    return scaduta ? QStringLiteral("SI") : QString();
}

QDate RendiDataScad(const QDate &scad1, const QDate &scad2, bool saldato)
{
    if (saldato)
        return QDate();
    return scad2.isValid() ? scad2 : scad1;
}

QDate RendiDataScad2(const QDate &scad1, const QDate &scad2, bool, const QDate &oggi)
{
    // The comparison is strict: a document due today yields no future date here, while FaiScadSiNo
    // already counts it as due. The first date wins even when the second is earlier.
    if (scad1.isValid() && scad1 > oggi)
        return scad1;
    if (scad2.isValid() && scad2 > oggi)
        return scad2;
    return QDate();
}

ColoreRGB GetColoreSaldato(bool saldato, bool tipo, int codspesa)
{
    if (codspesa > 1 && !tipo && !saldato)
        return ColoreRGB{243, 255, 148};
    return ColoreRGB{};
}

QString RendiPagContest(int codspesa, bool tipo, bool pagcontest)
{
    return codspesa > 1 && !tipo && pagcontest ? QStringLiteral("sc") : QString();
}

QString CntlTempoScaduto(int tipodata, const QDate &scad1, const QDate &scad2, const QDate &datadocum, bool riba,
                         int tipoConti, const QDate &oggi)
{
    const bool ricevuta = tipoConti == 9 && riba;
    QDate riferimento;
    if (tipodata == 1) {
        if (!scad1.isValid())
            return QString();
        riferimento = scad1;
    } else {
        riferimento = scad2.isValid() ? scad2 : (scad1.isValid() ? scad1 : datadocum);
    }
    if (!riferimento.isValid() || oggi < riferimento)
        return QString();
    // The reference day itself counts as day 1: from 1 March to 30 March is 29 + 1 = 30, the first
    // day marked "**".
    const qint64 giorni = riferimento.daysTo(oggi) + 1;
    if (giorni >= 30)
        return QStringLiteral("**");
    if (giorni >= 15 || (ricevuta && giorni >= 9))
        return QStringLiteral("*");
    return QString();
}

QString CntlTempoScaduto(int tipodata, const QDate &scad1, const QDate &scad2, const QDate &datadocum, bool riba)
{
    return CntlTempoScaduto(tipodata, scad1, scad2, datadocum, riba, qualecont());
}

QString AnnoDataCorto(const QDate &data)
{
    if (!data.isValid())
        return QString();
    const QString t = data.toString(QStringLiteral("dd-MM-yyyy"));
    return t.left(6) + t.right(2);
}

QString DataGGMMAAAA(const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("00000");
    return data.toString(QStringLiteral("ddMM")) + QString::number(data.year());
}

int CntlAnnoData(const QDate &data, int tipo)
{
    if (!data.isValid())
        return 0;
    const int anno = data.year();
    bool ok;
    switch (tipo) {
    case 1:
        ok = anno == annoCorrente();
        break;
    case -1:
        ok = anno >= annoCorrente();
        break;
    case 0:
        ok = anno >= 1990;
        break;
    // Outside -1, 0 and 1 the kind is itself the earliest year accepted.
    default:
        ok = anno >= tipo;
        break;
    }
    if (!ok)
        FaMyAlert(QStringLiteral("Controllare l'anno indicato"));
    return anno;
}

void datemesi(int indice, QDate &da, QDate &a, int *periodo, int anno)
{
    if (indice >= 1 && indice <= 12) {
        // The last day is derived from the first, so leap years need no case of their own.
        da = QDate(anno, indice, 1);
        a = QDate(anno, indice, da.daysInMonth());
    }
    if (periodo)
        *periodo = indice;
}

void datetrimestri(int indice, QDate &da, QDate &a, int *periodo, int anno)
{
    if (indice >= 1 && indice <= 4) {
        // Quarter 2 starts in month 2 * 3 - 2 = 4 and ends in month 2 * 3 = 6, giving 1 April to
        // 30 June.
        da = QDate(anno, indice * 3 - 2, 1);
        const QDate ultimo(anno, indice * 3, 1);
        a = QDate(anno, indice * 3, ultimo.daysInMonth());
    }
    if (periodo)
        *periodo = indice;
}

void datemesi(int indice, QDate &da, QDate &a, int *periodo) { datemesi(indice, da, a, periodo, annoCorrente()); }
void datetrimestri(int indice, QDate &da, QDate &a, int *periodo) { datetrimestri(indice, da, a, periodo, annoCorrente()); }

} // namespace tavrin
