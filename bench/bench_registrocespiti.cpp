// The assets register through the report writer against plain painting. The writer lays out a
// register cursor (detail rows of 2,000 assets over ten years with the category and year total
// rows among them) with share/reports/REGCESP.json and paints it to PDF; the plain side paints
// the same texts, fonts, text boxes and lines of the layout's page header, detail and page
// footer straight onto a QPdfWriter. Each repetition checks that both sides put the same texts
// on the same pages. The number of assets is the benchmark's argument.
#include "confronto.h"
#include "pitturadiretta.h"

#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/formatoreport.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace tavrin;

namespace {

QString fileLayout() { return cartellaShare() + QStringLiteral("/reports/REGCESP.json"); }

// The order here is the column index that Diretto::dipingi reads by number: 0 is eserc, 3
// costoeserc, 4 costo, 10 residno. Moving a name shifts those reads and the order of the values
// that registro() appends.
const char *const colonne[] = {"eserc", "b_descr", "codcateg", "costoeserc", "costo", "perc",
                               "quota", "fondo",   "quotaded", "residsi",    "residno"};

// The register of `beni` assets, ten plan rows each (2003 to 2012), five categories, with a
// category total after each category and the separator, year total and blank row after each year.
Risultato registro(int beni)
{
    QList<ColonnaRisultato> c;
    // The kind follows from the name: eserc is an integer, b_descr and codcateg are texts, the
    // rest are numbers. The QByteArray wrapping makes == compare the characters; on two bare char
    // pointers it would compare addresses.
    for (const char *n : colonne)
        c.append({QString::fromLatin1(n), QByteArray(n) == "eserc" ? TipoColonna::Intero
                                           : QByteArray(n) == "b_descr" || QByteArray(n) == "codcateg" ? TipoColonna::Testo
                                                                                                      : TipoColonna::Numero});
    Risultato r(QStringLiteral("registro"), c);
    r.impostaModificabile(true);
    for (int anno = 2003; anno <= 2012; ++anno) {
        // Year totals of quota, fondo, the deductible quota and the two residues; the c-variables
        // below are the same five for one category and are added in when that category ends.
        double tq = 0, tf = 0, td = 0, ts = 0, tn = 0;
        for (int cat = 0; cat < 5; ++cat) {
            double cq = 0, cf = 0, cd = 0, cs = 0, cn = 0;
            // Steps by five from the category's number, so each asset falls in one category and
            // appears once a year. With 500 assets a category has 100 rows, a year has 500 + 5
            // totals + 3 closing rows = 508, and the register has 5,080.
            for (int b = cat; b < beni; b += 5) {
                // Straight-line plan over ten years. Asset 0 costs 1000, so its quota is 100 and
                // its fondo goes from 100 in 2003 to 1000 in 2012, where the residue reaches 0 and
                // its cell prints blank.
                const double costo = 1000 + b * 3.5;
                const double quota = costo / 10;
                const double fondo = quota * (anno - 2002);
                // One asset in four deducts only half its quota: asset 4 costs 1014, has a quota
                // of 101.4 and deducts 50.7.
                const double ded = b % 4 == 0 ? quota / 2 : quota;
                // The values must follow the order of `colonne`. Costoeserc is 0 here, which sends
                // the plain side to the costo column, and residno is 0, so its cell stays blank
                // and cn and tn remain 0.
                r.aggiungi({anno, QStringLiteral("Cespite numero %1").arg(b + 1), QStringLiteral("C%1").arg(cat + 1), 0.0,
                            costo, 10.0, quota, fondo, ded, costo - fondo, 0.0});
                cq += quota, cf += fondo, cd += ded, cs += costo - fondo;
            }
            // Zeros in the year, cost and rate columns mean "print nothing" on the plain side, so
            // a total row shows its label and the summed columns only.
            r.aggiungi({0, QStringLiteral("----Totale Categoria"), QString(), 0.0, 0.0, 0.0, cq, cf, cd, cs, cn});
            tq += cq, tf += cf, td += cd, ts += cs, tn += cn;
        }
        r.aggiungi({0, QStringLiteral("----------------"), QString(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        r.aggiungi({anno, QStringLiteral("    TOTALE ESERCIZIO"), QString(), 0.0, 0.0, 0.0, tq, tf, td, ts, tn});
        // A row without any text still takes its 5 mm on the page, so it counts for the page
        // breaks.
        r.aggiungi({0, QString(), QString(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    }
    r.primo();
    return r;
}

// The plain side: the layout's bands written out in C++.
class Diretto {
public:
    // The writer and the text collector are kept by reference and must outlive this object; the
    // three strings are copied.
    Diretto(QPdfWriter &w, pitturadiretta::TestiPagine &testi, const QString &titolo, const QString &ditta,
            const QString &stampatoil)
        : w_(w), testi_(testi), titolo_(titolo), ditta_(ditta), stampatoil_(stampatoil)
    {
        normale_.setPointSizeF(8);
        // The writer's font settings: the letter spacing that keeps letters out of ligatures,
        // the unhinted outlines.
        normale_.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        normale_.setHintingPreference(QFont::PreferNoHinting);
        // Copied only after size, spacing and hinting are set, so that the bold and title fonts
        // inherit them. A setting added to normale_ below this point would not reach them.
        grassetto_ = normale_;
        grassetto_.setBold(true);
        titoloFont_ = normale_;
        titoloFont_.setPointSizeF(12);
        titoloFont_.setBold(true);
    }

    // Opens the first page, paints one 5 mm row per register row, changes page when the next row
    // would touch the footer, and closes the last page. An empty register would still give one
    // page with header and footer.
    bool dipingi(const Risultato &r)
    {
        if (!p_.begin(&w_))
            return false;
        // Device units per millimetre, since all positions below are in millimetres; at 1200 dpi
        // it is about 47.2. It has to be set before apriPagina, which already paints.
        pxmm_ = w_.logicalDpiX() / 25.4;
        apriPagina();
        // Zero becomes an empty string, which testo() neither paints nor records.
        const auto importo = [](double v) { return v == 0 ? QString() : formatoEuro(v); };
        for (int i = 0; i < r.righe(); ++i) {
            // Rows may reach 190 - 8 = 182 mm. They start at 21, so 32 fit: the last ends at 21 +
            // 32 * 5 = 181. The 0.001 absorbs rounding in the repeated additions to y_.
            if (y_ + 5 > kArea - kPiede + 0.001) {
                // The footer belongs to the page being left, so it is painted before newPage, and
                // the header after it.
                chiudiPagina();
                w_.newPage();
                apriPagina();
            }
            const qint64 eserc = r.intero(i, 0);
            const double costoeserc = r.numero(i, 3);
            // The year's own cost wins when positive; otherwise the asset's cost is shown.
            const double costo = costoeserc > 0 ? costoeserc : r.numero(i, 4);
            const double perc = r.numero(i, 5);
            testo(0, 0, 12, Qt::AlignRight, normale_, eserc == 0 ? QString() : QString::number(eserc));
            testo(14, 0, 70, Qt::AlignLeft, normale_, r.testo(i, 1));
            testo(86, 0, 14, Qt::AlignLeft, normale_, r.testo(i, 2));
            testo(102, 0, 26, Qt::AlignRight, normale_, importo(costo));
            testo(130, 0, 12, Qt::AlignRight, normale_, perc == 0 ? QString() : formatoNumero(perc, 2));
            testo(144, 0, 26, Qt::AlignRight, normale_, importo(r.numero(i, 6)));
            testo(172, 0, 26, Qt::AlignRight, normale_, importo(r.numero(i, 7)));
            testo(200, 0, 24, Qt::AlignRight, normale_, importo(r.numero(i, 8)));
            testo(226, 0, 25, Qt::AlignRight, normale_, importo(r.numero(i, 9)));
            testo(253, 0, 24, Qt::AlignRight, normale_, importo(r.numero(i, 10)));
            y_ += 5;
        }
        chiudiPagina();
        return p_.end();
    }

private:
    static constexpr double kArea = 190;  // printable height of landscape A4 with 10 mm margins
    static constexpr double kPiede = 8;

    // Paints one text in a box given in millimetres, with y counted from the current band's top
    // y_. Empty texts return early, so what is recorded for the page comparison is exactly what
    // was drawn.
    void testo(double x, double y, double larghezza, int allinea, const QFont &font, const QString &t, double altezza = 5)
    {
        if (t.isEmpty())
            return;
        p_.setFont(font);
        p_.setPen(Qt::black);
        p_.drawText(QRectF(x * pxmm_, (y_ + y) * pxmm_, larghezza * pxmm_, altezza * pxmm_),
                    allinea | Qt::AlignTop | Qt::TextSingleLine, t);
        testi_.aggiungi(t);
    }

    void linea(double x, double y, double larghezza)
    {
        p_.setPen(QPen(Qt::black, 0.3 * pxmm_));
        p_.drawLine(QPointF(x * pxmm_, (y_ + y) * pxmm_), QPointF((x + larghezza) * pxmm_, (y_ + y) * pxmm_));
    }

    void apriPagina()
    {
        // The page number and the collector's new page come before any text, so the header is
        // recorded under the page it is painted on. With y_ at 0 the header offsets are distances
        // from the top of the printable area.
        ++pagina_;
        testi_.nuovaPagina();
        y_ = 0;
        testo(0, 0, 277, Qt::AlignLeft, titoloFont_, titolo_, 7);
        testo(0, 7.5, 277, Qt::AlignLeft, normale_, ditta_);
        const struct {
            double x, w;
            int a;
            const char *t;
        } teste[] = {{0, 12, Qt::AlignRight, "Eserc."},      {14, 70, Qt::AlignLeft, "Descrizione del bene"},
                     {86, 14, Qt::AlignLeft, "Cat."},        {102, 26, Qt::AlignRight, "Costo"},
                     {130, 12, Qt::AlignRight, "%"},         {144, 26, Qt::AlignRight, "Quota"},
                     {172, 26, Qt::AlignRight, "Fondo"},     {200, 24, Qt::AlignRight, "Quota deduc."},
                     {226, 25, Qt::AlignRight, "Residuo ded."}, {253, 24, Qt::AlignRight, "Residuo ind."}};
        for (const auto &t : teste)
            testo(t.x, 14, t.w, t.a, grassetto_, QString::fromUtf8(t.t));
        linea(0, 20, 277);
        // The first row starts 1 mm below the header line; changing this changes how many rows fit
        // on a page.
        y_ = 21;
    }

    void chiudiPagina()
    {
        // Jumps to the footer's fixed place at 182 mm however full the page is, so the line falls
        // at 183 and the texts at 184.
        y_ = kArea - kPiede;
        linea(0, 1, 277);
        testo(0, 2, 237, Qt::AlignLeft, normale_, stampatoil_);
        testo(237, 2, 40, Qt::AlignRight, normale_, QStringLiteral("Pagina ") + QString::number(pagina_));
    }

    QPdfWriter &w_;
    pitturadiretta::TestiPagine &testi_;
    QString titolo_, ditta_, stampatoil_;
    QPainter p_;
    QFont normale_{QStringLiteral("DejaVu Sans")};
    QFont grassetto_, titoloFont_;
    double pxmm_ = 1;
    double y_ = 0;
    int pagina_ = 0;
};

bool dipingiDiretto(const Risultato &r, const QString &file, pitturadiretta::TestiPagine &testi, const reportenv &env)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
    // painting leaves no half-written PDF under the final name.
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    {
        // The inner block destroys the writer before commit() closes the device it writes to.
        QPdfWriter w(&uscita);
        // A4 landscape is 297 x 210 mm; less the 10 mm margins that gives the 277 mm lines and the
        // 190 mm of kArea.
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
        ok = Diretto(w, testi, QStringLiteral("REGISTRO dei cespiti ammortizzabili - esercizi ") + env.titoloreport, env.inte,
                     env.stampatoil(false))
                 .dipingi(r);
    }
    return ok && uscita.commit();
}

void BM_Registro(benchmark::State &state)
{
    const int beni = int(state.range(0));
    QTemporaryDir dir;
    reportenv env(QFileInfo(fileLayout()).path());
    env.valutacur = 2;
    env.titoloreport = QStringLiteral("2003 al 2012");
    // Built once, outside the timed parts; both sides read the same rows.
    const Risultato r = registro(beni);
    const QString pdfReport = dir.filePath(QStringLiteral("report.pdf"));
    const QString pdfDiretto = dir.filePath(QStringLiteral("diretto.pdf"));
    confronto::Confronto conf("registro", "pittura_diretta");
    conf.obiettivoMemoria("al più 1,3");
    for (auto _ : state) {
        // The plain side leaves out the texts it does not paint.
        pitturadiretta::TestiReport nostri(true);
        // New collectors in each repetition, so the pages of an earlier one do not pile up in the
        // comparison.
        pitturadiretta::TestiPagine testi(true);
        conf.ripetizione(
            [&] {
                return confronto::misura(
                    state,
                    [&] {
                        LavoroReport lavoro;
                        // Painting starts only if the layout step succeeded. The job object lives
                        // inside the measured function, so building and freeing it count in the
                        // report's time.
                        return preparaReport(fileLayout(), env, r, lavoro) && stampaSuPdf(lavoro, pdfReport, &nostri);
                    },
                    "registro non riuscito");
            },
            [&] { return confronto::misura(state, [&] { return dipingiDiretto(r, pdfDiretto, testi, env); }, "pittura diretta non riuscita"); });
        // Compared after both sides have been measured, so the check does not weigh on either
        // time.
        pitturadiretta::stessePagine(state, nostri.testi, testi);
        if (state.error_occurred())
            break;
    }
    // The size published is the number of register rows, not of assets; the assets go in their own
    // counter.
    conf.pubblica(state, long(r.righe()), "al massimo 3");
    state.counters["beni"] = beni;
    // Both files are overwritten in each repetition, so these are the sizes from the last one.
    state.counters["registro_pdf_kB"] = double(QFileInfo(pdfReport).size()) / 1024;
    state.counters["diretta_pdf_kB"] = double(QFileInfo(pdfDiretto).size()) / 1024;
}

BENCHMARK(BM_Registro)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Registro)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pitturadiretta::principale(
        argc, argv, fileLayout(), "registro dei cespiti (beni per 10 esercizi) contro la pittura diretta degli stessi testi:");
}
