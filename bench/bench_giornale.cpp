// The journal book of the benchmark company's year to PDF: the fiscal prints' selection and pass
// of the journal, laid out by the report writer with share/reports/GIORNALE.json, against the
// plain work a careful engineer would write for the same book: one SELECT of the same lines in
// the book's order stepped through SQLite's C API, the numbering, the totals carried from page
// to page and the keeping of each entry on one page computed in the loop, and the same texts
// painted straight onto a QPdfWriter with the layout's positions, fonts and page breaks (the
// dates shortened as the writer shortens them, the document, descriptions and accounts broken
// into lines as the writer breaks them, their rows grown with them). Each repetition checks
// that both sides print the same texts on the same pages and reach the same totals.
//
// The company is the demo company with a year of entries made by the entry save (the generator
// of crea_azienda_bench), of as many entries as the benchmark's argument; with
// TAVRIN_AZIENDA_BENCH naming the folder of a company made by crea_azienda_bench, that one is
// read instead (nothing is written to it).
#include "aziendabench.h"
#include "aziendademo.h"
#include "confronto.h"
#include "pitturadiretta.h"

#include "fiscal/core/giornale.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/report/formatoreport.h"
#include "frame/report/layoutreport.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "journal/core/librodemo.h"
#include "library/core/importi.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <optional>
#include <vector>

using namespace tavrin;

namespace {

const QDate INIZIO(2012, 1, 1), FINE(2012, 12, 31);
const QString TITOLO = QStringLiteral("LIBRO GIORNALE dal 01-01-2012 al 31-12-2012");

QString fileLayout() { return cartellaShare() + QStringLiteral("/reports/GIORNALE.json"); }

reportenv parametri(const LibroGiornale &g)
{
    reportenv env(cartellaShare() + QStringLiteral("/reports"));
    env.titoloreport = TITOLO;
    env.swreport = 3;
    env.esercizio = 2012;
    env.valutacur = 2;
    env.data_da = INIZIO;
    env.data_a = FINE;
    env.denominazione = [] { return QStringLiteral("Studio Legale Rossi"); };
    env.totatti = g.darePeriodo;
    env.totpassi = g.averePeriodo;
    env.totcosti = g.dareProgressivo;
    env.totricavi = g.avereProgressivo;
    env.importo1 = g.dareRiporto;
    env.importo2 = g.avereRiporto;
    return env;
}

// What both sides reach: the entries numbered and the progressive totals, in cents.
struct Esito {
    int partite = 0;
    qint64 dare = 0, avere = 0;
    bool operator==(const Esito &) const = default;
};

qint64 centesimi(double v) { return qRound64(v * 100); }

// Our side: the book's figures read, then its lines read again in runs of days as they are laid
// out and painted page by page. `righeMb`: the resident memory that reading the figures left
// taken before the layout.
bool libro(pitturadiretta::TestiReport &testi, const QString &pdf, Esito &esito, double &righeMb)
{
    const long prima = confronto::statoKb("VmRSS");
    RichiestaGiornale r;
    r.anno = 2012;
    r.data_da = INIZIO;
    r.data_a = FINE;
    FlussoGiornale flusso(*odbzelnor, r, impostazioniRegistro().value());
    if (!flusso.leggi())
        return false;
    const LibroGiornale &g = flusso.libro();
    righeMb = double(confronto::statoKb("VmRSS") - prima) / 1024;
    esito = {g.ultimoNumero, centesimi(g.dareProgressivo), centesimi(g.avereProgressivo)};
    const reportenv env = parametri(g);
    LavoroReport lavoro;
    return preparaReport(fileLayout(), env, flusso, lavoro) && stampaSuPdf(lavoro, pdf, &testi);
}

// The plain side.
class Diretto : public pitturadiretta::Pittore {
public:
    Diretto(QPdfWriter &w, pitturadiretta::TestiPagine &testi, const QString &piede)
        : Pittore(w, testi, kArea, kPiede), stampato_(piede)
    {
        normale_.setPointSizeF(7);
        normale_.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        normale_.setHintingPreference(QFont::PreferNoHinting);
        grassetto_ = normale_;
        grassetto_.setBold(true);
        titolo_ = grassetto_;
        titolo_.setPointSizeF(11);
        pagina_f_ = grassetto_;
        pagina_f_.setPointSizeF(10);
    }

    bool dipingi(Esito &esito)
    {
        metricheNormale_.emplace(normale_, &w_);
        metricheGrassetto_.emplace(grassetto_, &w_);
        sqlite3 *db = aziendabench::handle(*odbzelnor);
        sqlite3_stmt *st = nullptr;
        const char *sql =
            "SELECT m.numreg_id, m.dareavere, m.importo, m.contoalfa, c.datareg, c.codocum, c.num2, c.datadocum, "
            "c.causale, c.denom, TRIM(p.descr) FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = m.numreg_id "
            "LEFT JOIN czelnor.pconti p ON p.id = m.contoalfa AND p.codbilcee <> 'DISAB' "
            "WHERE c.datareg >= '2012-01-01' AND c.datareg <= '2012-12-31' "
            "AND SUBSTR(c.codpartita, 1, 7) NOT IN ('APRECAS', 'CHIUCAS') "
            "ORDER BY c.datareg, c.protocollo, TRIM(c.codocum), c.num2, c.numreg, m.id_movi";
        if (!db || sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        if (!inizia()) {
            sqlite3_finalize(st);
            return false;
        }
        auto testo = [&](int k) {
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
            return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, k)) : QString();
        };
        std::vector<Riga> partita;
        int precedente = -1;
        int passo;
        while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
            const int numreg = sqlite3_column_int(st, 0);
            if (numreg != precedente && !partita.empty()) {
                scriviTestataERighe(partita);
                partita.clear();
            }
            precedente = numreg;
            Riga r;
            r.dare = testo(1) == QLatin1String("D");
            r.importo = sqlite3_column_double(st, 2);
            r.conto = testo(3);
            r.descr = testo(10);
            if (partita.empty()) {
                r.datareg = formatoData(dataDaTesto(testo(4)));
                const QString num2 = testo(6);
                r.documento = (testo(5) + (num2.isEmpty() ? QString() : QStringLiteral("/") + num2)).trimmed();
                r.datadoc = formatoData(dataDaTesto(testo(7)));
                const QString causale = testo(8), denom = testo(9);
                r.descrizione = !denom.isEmpty() && denom != causale ? causale + QStringLiteral(" - ") + denom : causale;
                aCapo(r.documento, normaleR_, 22, kRiga, r.altezza);
                aCapo(r.descrizione, normaleR_, 70, kRiga, r.altezza);
            }
            aCapo(r.conto, normaleR_, 13, kRiga, r.altezza);
            aCapo(r.descr, normaleR_, 63, kRiga, r.altezza);
            partita.push_back(std::move(r));
        }
        const bool letto = passo == SQLITE_DONE && sqlite3_finalize(st) == SQLITE_OK;
        // The last entry is kept with the closing totals.
        if (!partita.empty())
            scriviTestataERighe(partita, true);
        banda(kChiusura, [&] {
            linea(0, 2, 277, 0.4);
            testo_(156, 4, 63, Qt::AlignLeft, true, QStringLiteral("Totali del periodo:"));
            scrivi(220, 4, 27, Qt::AlignRight, grassetto_, formatoEuro(dare_));
            scrivi(249, 4, 28, Qt::AlignRight, grassetto_, formatoEuro(avere_));
            testo_(156, 9, 63, Qt::AlignLeft, true, QStringLiteral("Totali progressivi dal 1° gennaio:"));
            scrivi(220, 9, 27, Qt::AlignRight, grassetto_, formatoEuro(dare_));
            scrivi(249, 9, 28, Qt::AlignRight, grassetto_, formatoEuro(avere_));
        });
        esito = {numero_, centesimi(dare_), centesimi(avere_)};
        return finisci() && letto;
    }

private:
    static constexpr double kArea = 190;  // printable height of landscape A4 with 10 mm margins
    static constexpr double kPiede = 12;
    static constexpr double kTesta = 24;
    static constexpr double kRiga = 4.5;
    static constexpr double kChiusura = 16;  // the closing totals

    struct Riga {
        bool dare = false;
        double importo = 0;
        QString conto, descr, datareg, documento, datadoc, descrizione;
        double altezza = kRiga;  // grown with the lines of its texts
    };

    // The room an entry asks for on one page, its rows at their height, when a page can hold it.
    double spazio(const std::vector<Riga> &righe) const
    {
        const double serve = double(righe.size()) * kRiga;
        return serve <= area_ - piede_ - kTesta + 0.001 ? serve : kRiga;
    }

    // The row of the last entry where the page must break for the entry's last rows to go with
    // the closing totals, as the writer goes back: placed as they come, the rows leave no room for
    // the totals, and the rows from the last row start on that page outside the room an entry asked
    // for (and after a row of the page) fit with the totals on a new page. None: righe.size().
    size_t taglioConLaChiusura(const std::vector<Riga> &righe) const
    {
        const double limite = area_ - piede_, serve = spazio(righe);
        double y = y_, riserva = riservaFino_, inizio = 0;
        int suPagina = righePagina_;
        size_t punto = righe.size();
        for (size_t i = 0; i < righe.size(); ++i) {
            if (suPagina > 0 && y >= riserva - 0.001) {
                punto = i;
                inizio = y;
            }
            if (y + (i == 0 ? std::max(serve, righe[i].altezza) : righe[i].altezza) > limite + 0.001) {
                y = kTesta;
                riserva = 0;
                suPagina = 0;
                punto = righe.size();
            }
            if (i == 0 && serve > kRiga)
                riserva = y + serve;
            ++suPagina;
            y += righe[i].altezza;
        }
        if (punto < righe.size() && y + kChiusura > limite + 0.001 && y - inizio + kChiusura <= limite - kTesta + 0.001)
            return punto;
        return righe.size();
    }

    // An entry on one page when a page can hold it: a new page first when its room or its first
    // row does not fit; each row after on a new page when it does not fit. The last one
    // (`ultima`) goes with the closing totals.
    void scriviTestataERighe(const std::vector<Riga> &righe, bool ultima = false)
    {
        const double limite = area_ - piede_, serve = spazio(righe);
        const size_t taglio = ultima ? taglioConLaChiusura(righe) : righe.size();
        ++numero_;
        for (size_t i = 0; i < righe.size(); ++i) {
            const Riga &r = righe[i];
            const bool prima = i == 0;
            // The amount goes into the totals once the row's page is known, as the writer adds
            // it: the totals carried at the foot of a page are those of the rows it holds.
            double &t = r.dare ? dare_ : avere_;
            if (i == taglio || y_ + (prima ? std::max(serve, r.altezza) : r.altezza) > limite + 0.001)
                saltaPagina();
            t = Arrotonda(t + r.importo, 2);
            if (prima && serve > kRiga)
                riservaFino_ = y_ + serve;
            ++righePagina_;
            if (prima) {
                scrivi(0, 0, 10, Qt::AlignRight, normale_, formatoNumero(numero_, 0));
                testo_(12, 0, 17, Qt::AlignLeft, false, r.datareg);
                scriviRighe(30, 0, 22, Qt::AlignLeft, normale_, r.documento, r.altezza);
                testo_(53, 0, 17, Qt::AlignLeft, false, r.datadoc);
                scriviRighe(71, 0, 70, Qt::AlignLeft, normale_, r.descrizione, r.altezza);
            }
            scriviRighe(142, 0, 13, Qt::AlignLeft, normale_, r.conto, r.altezza);
            scriviRighe(156, 0, 63, Qt::AlignLeft, normale_, r.descr, r.altezza);
            const QString importo = r.importo != 0 ? formatoEuro(r.importo) : QString();
            scrivi(220, 0, 27, Qt::AlignRight, normale_, r.dare ? importo : QString());
            scrivi(249, 0, 28, Qt::AlignRight, normale_, r.dare ? QString() : importo);
            y_ += r.altezza;
        }
    }

    // A left-aligned text, shortened with "…" where it reaches its box's edge, as the writer
    // does: the longest start that fits with the ellipsis, cut at a blank in its last third.
    void testo_(double x, double y, double larghezza, int allinea, bool grassetto, const QString &t)
    {
        const QFontMetricsF &fm = grassetto ? *metricheGrassetto_ : *metricheNormale_;
        const double spazio = (larghezza + 0.01) * pxmm_;
        QString scritto = t;
        if (!t.isEmpty() && fm.horizontalAdvance(t) > spazio) {
            const QChar puntini(0x2026);
            int n = int(t.size());
            while (n > 0 && fm.horizontalAdvance(t.left(n) + puntini) > spazio)
                --n;
            const int blank = int(t.left(n).lastIndexOf(QLatin1Char(' ')));
            if (blank > 0 && blank >= n * 2 / 3)
                n = blank;
            scritto = t.left(n);
            while (scritto.endsWith(QLatin1Char(' ')))
                scritto.chop(1);
            scritto += puntini;
        }
        scrivi(x, y, larghezza, allinea, grassetto ? grassetto_ : normale_, scritto);
    }

    void apriPagina() override
    {
        Pittore::apriPagina();
        testaRegistro(TITOLO, titolo_, pagina_f_, normale_);
        const struct {
            double x, l;
            int a;
            const char *t;
        } colonne[] = {{0, 10, Qt::AlignRight, "N."},        {12, 17, Qt::AlignLeft, "Data reg."},
                       {30, 22, Qt::AlignLeft, "Documento"},  {53, 17, Qt::AlignLeft, "Data doc."},
                       {71, 70, Qt::AlignLeft, "Descrizione"}, {142, 13, Qt::AlignLeft, "Conto"},
                       {156, 63, Qt::AlignLeft, "Descrizione conto"}, {220, 27, Qt::AlignRight, "Dare"},
                       {249, 28, Qt::AlignRight, "Avere"}};
        for (const auto &c : colonne)
            scrivi(c.x, 12.5, c.l, c.a, grassetto_, QString::fromLatin1(c.t));
        linea(0, 17.5, 277, 0.4);
        scrivi(156, 18.5, 63, Qt::AlignLeft, grassetto_, QStringLiteral("Riporto:"));
        scrivi(220, 18.5, 27, Qt::AlignRight, grassetto_, formatoEuro(dare_));
        scrivi(249, 18.5, 28, Qt::AlignRight, grassetto_, formatoEuro(avere_));
        y_ = kTesta;
        righePagina_ = 0;
        riservaFino_ = 0;
    }
    void chiudiPagina() override
    {
        Pittore::chiudiPagina();
        linea(0, 0.5, 277, 0.3);
        scrivi(156, 1, 63, Qt::AlignLeft, grassetto_, QStringLiteral("A riportare:"));
        scrivi(220, 1, 27, Qt::AlignRight, grassetto_, formatoEuro(dare_));
        scrivi(249, 1, 28, Qt::AlignRight, grassetto_, formatoEuro(avere_));
        linea(0, 6.5, 277, 0.3);
        scrivi(0, 7, 200, Qt::AlignLeft, normale_, stampato_);
    }

    QFont normale_{QStringLiteral("DejaVu Sans")};
    QFont grassetto_, titolo_, pagina_f_;
    std::optional<QFontMetricsF> metricheNormale_, metricheGrassetto_;
    // The layout's style of the rows' texts, for their line breaking.
    const CarattereReport normaleR_{QStringLiteral("DejaVu Sans"), 7};
    QString stampato_;
    int righePagina_ = 0;  // the rows on the page
    double riservaFino_ = 0;  // the end of the room that an entry of the page asked for
    double dare_ = 0, avere_ = 0;
    int numero_ = 0;
};

bool dipingiDiretto(const QString &file, const QString &piede, pitturadiretta::TestiPagine &testi, Esito &esito)
{
    return pitturadiretta::suPdf(file, QPageLayout::Landscape,
                                 [&](QPdfWriter &w) { return Diretto(w, testi, piede).dipingi(esito); });
}

void BM_Giornale(benchmark::State &state)
{
    const int partite = int(state.range(0));
    if (!aziendademo::apri(partite)) {
        state.SkipWithError("azienda di prova non preparata");
        return;
    }
    QTemporaryDir dir;
    const QString piede = parametri(LibroGiornale()).stampatoil();
    const QString pdfLibro = dir.filePath(QStringLiteral("giornale.pdf"));
    const QString pdfDiretto = dir.filePath(QStringLiteral("diretto.pdf"));
    confronto::Confronto conf("libro_giornale", "pittura_diretta");
    int pagine = 0, numerate = 0;
    long righe = 0;
    conf.obiettivoMemoria("al più 1,3");
    double righeMb = 0;
    for (auto _ : state) {
        pitturadiretta::TestiReport nostri;
        pitturadiretta::TestiPagine testi;
        Esito nostro, base;
        conf.ripetizione(
            [&] {
                return confronto::misura(state, [&] { return libro(nostri, pdfLibro, nostro, righeMb); }, "libro giornale non riuscito");
            },
            [&] {
                return confronto::misura(state, [&] { return dipingiDiretto(pdfDiretto, piede, testi, base); },
                                         "pittura diretta non riuscita");
            });
        pagine = int(nostri.testi.impronte().size());
        numerate = nostro.partite;
        righe = nostri.bande.value(QStringLiteral("dettaglio")) +
                nostri.bande.value(QStringLiteral("intestazione del gruppo partita"));
        confronto::verifica(state, nostro == base && nostro.partite > 0 && nostro.dare == nostro.avere,
                            "i due lati non giungono agli stessi totali");
        pitturadiretta::stessePagine(state, nostri.testi, testi);
        if (state.error_occurred())
            break;
    }
    conf.pubblica(state, righe, "al più 3");
    state.counters["partite"] = numerate;
    state.counters["righe_lette_MB"] = righeMb;
    state.counters["pagine"] = pagine;
    state.counters["giornale_pdf_kB"] = double(QFileInfo(pdfLibro).size()) / 1024;
    state.counters["diretta_pdf_kB"] = double(QFileInfo(pdfDiretto).size()) / 1024;
}

BENCHMARK(BM_Giornale)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Giornale)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const int esito = pitturadiretta::principale(
        argc, argv, fileLayout(), "libro giornale dell'anno su PDF contro la pittura diretta delle stesse righe:");
    aziendademo::chiudi();
    return esito;
}
