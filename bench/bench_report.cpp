// The report writer against plain painting. The writer lays out a cursor of journal lines with
// layout/BENCHMOV.json (a page header, two levels of groups with running totals in their
// footers, a six-field detail, a page footer with the page number, a summary with the grand
// totals) and paints it to PDF; the plain side computes the same groups, totals and page breaks
// in C++ and paints the same texts, fonts, text boxes and lines straight onto a QPdfWriter, with
// the writer's font settings (a letter spacing against ligatures, no hinting) and, as the writer
// does, every text but the amounts and numbers measured and shortened when wider than its box. Each
// repetition checks that both sides put the same texts on the same pages. The size is the
// benchmark's argument.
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
#include <QFontMetricsF>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <optional>

using namespace tavrin;

namespace {

// In the benchmarks' source folder, wherever the program runs from.
QString fileLayout() { return QStringLiteral(TAVRIN_CARTELLA_BENCH "/layout/BENCHMOV.json"); }

// Journal lines ordered by account and date: 40 lines per account over about five months.
Risultato cursore(int righe)
{
    Risultato r(QStringLiteral("bench"), {{QStringLiteral("datareg"), TipoColonna::Data},
                                          {QStringLiteral("numreg"), TipoColonna::Intero},
                                          {QStringLiteral("conto"), TipoColonna::Testo},
                                          {QStringLiteral("descr"), TipoColonna::Testo},
                                          {QStringLiteral("dare"), TipoColonna::Numero},
                                          {QStringLiteral("avere"), TipoColonna::Numero}});
    r.impostaModificabile(true);
    for (int i = 0; i < righe; ++i)
        r.aggiungi({QDate(2012, 1, 2).addDays((i % 40) * 4), i + 1, QString::number(i / 40 + 100000),
                    QStringLiteral("Movimento di prova numero %1").arg(i + 1), (i % 7) * 1234.56, (i % 3) * 99.5});
    return r;
}

// The plain side: the layout's bands written out in C++.
class Diretto : public pitturadiretta::Pittore {
public:
    Diretto(QPdfWriter &w, pitturadiretta::TestiPagine &testi) : Pittore(w, testi, kArea, kPiede)
    {
        normale_.setPointSizeF(8);
        normale_.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        normale_.setHintingPreference(QFont::PreferNoHinting);
        grassetto_ = normale_;
        grassetto_.setBold(true);
    }

    bool dipingi(const Risultato &r)
    {
        metricheNormale_.emplace(normale_, &w_);
        metricheGrassetto_.emplace(grassetto_, &w_);
        if (!inizia())
            return false;
        const int n = r.righe();
        for (int i = 0; i < n; ++i) {
            const QDate data = r.data(i, 0);
            const QString conto = r.testo(i, 2);
            int livello = 2;
            if (i == 0 || conto != conto_)
                livello = 0;
            else if (data.year() != data_.year() || data.month() != data_.month())
                livello = 1;
            if (i > 0 && livello < 2) {
                piedeMese();
                if (livello == 0)
                    piedeConto();
            }
            conto_ = conto;
            data_ = data;
            if (livello == 0) {
                dareConto_ = avereConto_ = 0;
                banda(6, [&] { testo(0, 1, 190, Qt::AlignLeft, true, QStringLiteral("Conto ") + conto); });
            }
            if (livello <= 1)
                dareMese_ = avereMese_ = 0;
            const double dare = r.numero(i, 4), avere = r.numero(i, 5);
            dareConto_ += dare;
            dareMese_ += dare;
            dareTot_ += dare;
            avereConto_ += avere;
            avereMese_ += avere;
            avereTot_ += avere;
            banda(5, [&] {
                testo(0, 0, 20, Qt::AlignLeft, false, formatoData(data));
                testo(22, 0, 14, Qt::AlignRight, false, formatoNumero(double(r.intero(i, 1)), 0));
                testo(40, 0, 16, Qt::AlignLeft, false, conto);
                testo(58, 0, 70, Qt::AlignLeft, false, r.testo(i, 3));
                testo(130, 0, 28, Qt::AlignRight, false, formatoEuro(dare));
                testo(160, 0, 30, Qt::AlignRight, false, formatoEuro(avere));
            });
        }
        if (n > 0) {
            piedeMese();
            piedeConto();
        }
        banda(8, [&] {
            testo(0, 2, 128, Qt::AlignLeft, true, QStringLiteral("Totale generale"));
            testo(130, 2, 28, Qt::AlignRight, true, formatoEuro(dareTot_));
            testo(160, 2, 30, Qt::AlignRight, true, formatoEuro(avereTot_));
        });
        return finisci();
    }

private:
    static constexpr double kArea = 277;  // printable height of A4 with 10 mm margins
    static constexpr double kPiede = 8;

    // A text in its box; a left-aligned one (not an amount or number) shortened with an
    // ellipsis when wider than the box.
    void testo(double x, double y, double larghezza, int allinea, bool grassetto, const QString &t)
    {
        QString scritto = t;
        if (allinea == Qt::AlignLeft) {
            const QFontMetricsF &fm = grassetto ? *metricheGrassetto_ : *metricheNormale_;
            if (fm.horizontalAdvance(t) > larghezza * pxmm_)
                scritto = fm.elidedText(t, Qt::ElideRight, larghezza * pxmm_);
        }
        scrivi(x, y, larghezza, allinea, grassetto ? grassetto_ : normale_, scritto);
    }

    void apriPagina() override
    {
        Pittore::apriPagina();
        testo(0, 2, 20, Qt::AlignLeft, true, QStringLiteral("Data"));
        testo(22, 2, 14, Qt::AlignRight, true, QStringLiteral("Num."));
        testo(40, 2, 16, Qt::AlignLeft, true, QStringLiteral("Conto"));
        testo(58, 2, 70, Qt::AlignLeft, true, QStringLiteral("Descrizione"));
        testo(130, 2, 28, Qt::AlignRight, true, QStringLiteral("Dare"));
        testo(160, 2, 30, Qt::AlignRight, true, QStringLiteral("Avere"));
        linea(0, 8, 190, 0.4);
        y_ = 10;
    }

    void chiudiPagina() override
    {
        Pittore::chiudiPagina();
        linea(0, 1, 190, 0.3);
        testo(150, 2, 40, Qt::AlignRight, false, QStringLiteral("Pagina ") + QString::number(pagina_));
    }

    void piedeMese()
    {
        banda(5, [&] {
            testo(58, 0, 70, Qt::AlignLeft, false,
                  QStringLiteral("Totale del mese ") + QStringLiteral("%1").arg(data_.month(), 2, 10, QChar(u'0')));
            testo(130, 0, 28, Qt::AlignRight, false, formatoEuro(dareMese_));
            testo(160, 0, 30, Qt::AlignRight, false, formatoEuro(avereMese_));
        });
    }

    void piedeConto()
    {
        banda(7, [&] {
            testo(0, 1, 128, Qt::AlignLeft, true, QStringLiteral("Totale conto ") + conto_);
            testo(130, 1, 28, Qt::AlignRight, true, formatoEuro(dareConto_));
            testo(160, 1, 30, Qt::AlignRight, true, formatoEuro(avereConto_));
        });
    }

    QFont normale_{QStringLiteral("DejaVu Sans")};
    QFont grassetto_;
    std::optional<QFontMetricsF> metricheNormale_, metricheGrassetto_;
    QString conto_;
    QDate data_;
    double dareConto_ = 0, avereConto_ = 0, dareMese_ = 0, avereMese_ = 0, dareTot_ = 0, avereTot_ = 0;
};

bool dipingiDiretto(const Risultato &r, const QString &file, pitturadiretta::TestiPagine &testi)
{
    return pitturadiretta::suPdf(file, QPageLayout::Portrait, [&](QPdfWriter &w) { return Diretto(w, testi).dipingi(r); });
}

void BM_Report(benchmark::State &state)
{
    const int righe = int(state.range(0));
    QTemporaryDir dir;
    reportenv env(QFileInfo(fileLayout()).path());
    const Risultato r = cursore(righe);
    const QString pdfReport = dir.filePath(QStringLiteral("report.pdf"));
    const QString pdfDiretto = dir.filePath(QStringLiteral("diretto.pdf"));
    confronto::Confronto conf("report", "pittura_diretta");
    conf.obiettivoMemoria("al più 1,3");
    for (auto _ : state) {
        pitturadiretta::TestiReport nostri;
        pitturadiretta::TestiPagine testi;
        conf.ripetizione(
            [&] {
                return confronto::misura(
                    state,
                    [&] {
                        LavoroReport lavoro;
                        return preparaReport(fileLayout(), env, r, lavoro) && stampaSuPdf(lavoro, pdfReport, &nostri);
                    },
                    "report non riuscito");
            },
            [&] { return confronto::misura(state, [&] { return dipingiDiretto(r, pdfDiretto, testi); }, "pittura diretta non riuscita"); });
        pitturadiretta::stessePagine(state, nostri.testi, testi);
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, righe, "al massimo 1,1");
    state.counters["report_pdf_kB"] = double(QFileInfo(pdfReport).size()) / 1024;
    state.counters["diretta_pdf_kB"] = double(QFileInfo(pdfDiretto).size()) / 1024;
}

BENCHMARK(BM_Report)->Arg(10000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pitturadiretta::principale(
        argc, argv, fileLayout(),
        "report con gruppi, totali e intestazioni di pagina contro la pittura diretta degli stessi testi:");
}
