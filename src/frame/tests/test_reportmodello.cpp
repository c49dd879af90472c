// The page model of the sample layout against its golden file: every page, band and item with
// its place, font and text, so that a change in paging, totals or layout shows as a line.
// After a deliberate change: TAVRIN_AGGIORNA_DATI=1 build-test/src/test_frame_ui
// --gtest_filter='ReportModello*', then read the change with git diff.
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "frame/tests/report_comune.h"
#include "testsupport/core/filedati.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

QString numero(double mm) { return QString::number(mm, 'f', 1); }

// The bands of a page in order, a run of the same band as "name xN".
QString bande(const QStringList &nomi)
{
    QStringList voci;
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

// The page model as text, one item a line; today's date, printed by the footers, as <oggi>.
QString descrivi(const ModelloPagine &m)
{
    QString testo;
    QTextStream out(&testo);
    const QString oggi = formatoData(QDate::currentDate());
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
                    << QString(v.testo).replace(oggi, QStringLiteral("<oggi>")) << '"';
            } else if (v.tipo == TipoVoce::Immagine) {
                out << ' ' << QFileInfo(v.immagine).fileName();
            } else {
                out << " spessore " << v.spessore;
            }
            out << '\n';
        }
    }
    return testo;
}

} // namespace

TEST(ReportModello, ElencoMovimentiComeNelFileDati)
{
    reportenv env(cartellaShare() + QStringLiteral("/reports"));
    env.titoloreport = QStringLiteral("Elenco movimenti");
    env.inte = QStringLiteral("Studio Legale Rossi - esercizio 2012");
    env.pag_da = 3;
    env.denominazione = [] { return QStringLiteral("Studio Legale Rossi"); };
    const Risultato righe = test::movimenti(2, 2, 13);
    ModelloPagine m;
    ASSERT_TRUE(preparaReport(env.trovaLayout(QStringLiteral("ELENCOMOV")), env, righe, m));
    ASSERT_GE(m.pagine.size(), 2);
    EXPECT_TRUE(test::comeNelFile(test::cartellaDati() + QStringLiteral("/elencomov.modello"), descrivi(m)));
}
