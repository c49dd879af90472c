/*
 * Turns a laid-out page model into stable text that can be compared with a stored copy.
 * descriviModello walks pages and their items in model order, and the helpers above it format
 * numbers, band runs and enum values. Whatever varies between runs or machines, such as today's
 * date and image folders, is replaced or cut.
 */
#include "testsupport/ui/modellostampa.h"
#include "frame/core/impostazioni.h"

#include <QDate>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace tavrin::test {

namespace {

// Always one decimal, so 10 prints as "10.0" and differences too small to change the rounded value
// do not show.
QString numero(double mm) { return QString::number(mm, 'f', 1); }

// The bands of a page in order, a run of the same band as "name xN".
QString bande(const QStringList &nomi)
{
    QStringList voci;
    // `j` stops at the first different name, so only neighbours are merged: A, A, B, A gives "A x2
    // | B | A".
    for (qsizetype i = 0; i < nomi.size();) {
        qsizetype j = i;
        while (j < nomi.size() && nomi.at(j) == nomi.at(i))
            ++j;
        voci << (j - i > 1 ? QStringLiteral("%1 x%2").arg(nomi.at(i)).arg(j - i) : nomi.at(i));
        i = j;
    }
    return voci.join(QStringLiteral(" | "));
}

const char *tipo(TipoVoce t)
{
    switch (t) {
    case TipoVoce::Testo:
        return "testo";
    case TipoVoce::Linea:
        return "linea";
    case TipoVoce::Riquadro:
        return "riquadro";
    case TipoVoce::Immagine:
        return "immagine";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

const char *allineamento(Allineamento a)
{
    switch (a) {
    case Allineamento::Sinistra:
        return "";
    case Allineamento::Centro:
        return " centro";
    case Allineamento::Destra:
        return " destra";
    }
    return "";
}

} // namespace

QString descriviModello(const ModelloPagine &m)
{
    QString testo;
    QTextStream out(&testo);
    // Must be the same format the prints use, or the replacement below finds nothing and the text
    // changes daily.
    const QString oggi = formatoData(QDate::currentDate());
    out << "titolo \"" << m.titolo << "\"\n";
    for (const PaginaStampata &p : m.pagine) {
        out << "pagina " << p.numero << '\n';
        out << "  bande: " << bande(p.bande) << '\n';
        for (const VocePagina &v : p.voci) {
            const QRectF &r = v.rettangolo;
            out << "  " << tipo(v.tipo) << ' ' << numero(r.x()) << ',' << numero(r.y()) << ' ' << numero(r.width())
                << 'x' << numero(r.height());
            if (v.tipo == TipoVoce::Testo) {
                const CarattereReport &c = v.carattere;
                out << ' ' << c.famiglia << ' ' << c.punti << (c.grassetto ? " grassetto" : "")
                    << (c.corsivo ? " corsivo" : "") << (c.sottolineato ? " sottolineato" : "")
                    << allineamento(v.allineamento) << (v.acapo ? " acapo" : "") << " \""
                    << QString(v.testo).replace(oggi, QStringLiteral("<oggi>")).replace(QLatin1Char('\n'), QStringLiteral(" / ")) << '"';
            } else if (v.tipo == TipoVoce::Immagine) {
                // The file name alone, since the folder depends on where the program runs.
                out << ' ' << QFileInfo(v.immagine).fileName();
            } else {
                out << " spessore " << v.spessore;
            }
            out << '\n';
        }
    }
    return testo;
}


} // namespace tavrin::test
