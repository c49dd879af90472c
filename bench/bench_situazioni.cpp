// The customers' statements of the benchmark company's year to PDF, as the service print makes
// them: the statement read in runs of parties behind a first pass for the totals
// (FlussoSituazioni), laid out by the report writer with share/reports/skclifo_situazioni.json
// and painted to PDF page by page, against the plain work a careful engineer would write for the
// same statement: one SELECT of the same lines with their parties' records, in the print's order
// (by name, code, date, entry and line), stepped through SQLite's C API, each party's opening,
// debits, credits and balance and the general totals computed in the loop, and the same texts
// painted straight onto a QPdfWriter with the layout's positions, fonts and page breaks (the
// texts wider than their box shortened as the writer shortens them, the last row kept with the
// summary as the writer keeps it). Each repetition checks that both sides print the same texts
// on the same pages and reach the same totals. Before the timed repetitions each side prints,
// checked but out of the count, the statement of the year's second half, whose openings are the
// first half's lines: so that neither side's first repetition runs cold, and so that the check
// reaches the openings, which the statement of the whole year (no line before it, no carried
// balance on the records) leaves at zero.
//
// The company is the demo company of as many entries as the benchmark's argument (aziendademo.h):
// half of them fee invoices of six lines to the five customers that withhold tax, so that the
// statement holds three rows for each entry.
#include "aziendabench.h"
#include "aziendademo.h"
#include "confronto.h"
#include "pitturadiretta.h"

#include "frame/core/database_link.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/report/formatoreport.h"
#include "frame/report/layoutreport.h"
#include "frame/report/pittorereport.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "prints/core/situazioniclifo.h"
#include "prints/ui/aiutistampe.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>

using namespace tavrin;

namespace {

const QDate INIZIO(2012, 1, 1), SECONDOSEMESTRE(2012, 7, 1), FINE(2012, 12, 31);
constexpr int CLIENTI = 5, GENERALE = 2;

QString fileLayout() { return cartellaShare() + QStringLiteral("/reports/skclifo_situazioni.json"); }

// The statement's request as the form makes it: the customers' general statement from `da` to
// the year's end.
RichiestaSituazioni richiesta(const QString &conto, const QDate &da)
{
    RichiestaSituazioni r;
    r.tipo = CLIENTI;
    r.modo = GENERALE;
    r.da = da;
    r.a = FINE;
    r.conto = conto;
    r.valuta = VALUTA_EURO;
    return r;
}

// The report parameters the form sets for the statement.
reportenv parametri(const RichiestaSituazioni &r, const Situazioni &s)
{
    reportenv env(cartellaShare() + QStringLiteral("/reports"));
    parametriSituazioni(env, r, s);
    env.esercizio = 2012;
    return env;
}

// What both sides reach: the parties printed and the general totals, in cents.
struct Esito {
    int soggetti = 0;
    qint64 aperture = 0, dare = 0, avere = 0, saldo = 0;
    bool operator==(const Esito &) const = default;
};

qint64 centesimi(double v) { return qRound64(v * 100); }

// Our side: the statement's figures read, then its lines read again in runs of parties as they
// are laid out and painted page by page. `righeMb`: the resident memory that the first reading
// left taken before the layout.
bool situazioni(const QString &conto, const QDate &da, pitturadiretta::TestiReport &testi, const QString &pdf,
                Esito &esito, double &righeMb)
{
    const long prima = confronto::statoKb("VmRSS");
    const RichiestaSituazioni r = richiesta(conto, da);
    FlussoSituazioni flusso(r);
    const Situazioni s = flusso.leggi();
    if (s.esito != EsitoSituazioni::Calcolate)
        return false;
    righeMb = double(confronto::statoKb("VmRSS") - prima) / 1024;
    esito = {s.soggetti, centesimi(s.aperture), centesimi(s.dare), centesimi(s.avere), centesimi(s.saldo)};
    const reportenv env = parametri(r, s);
    LavoroReport lavoro;
    return preparaReport(fileLayout(), env, flusso, lavoro) && stampaSuPdf(lavoro, pdf, &testi);
}

// The plain side.
class Diretto : public pitturadiretta::Pittore {
public:
    Diretto(QPdfWriter &w, pitturadiretta::TestiPagine &testi, const QString &conto, const QDate &da,
            const QString &piede)
        : Pittore(w, testi, kArea, kPiede), da_(da), conto_(conto), stampato_(piede)
    {
    }

    bool dipingi(Esito &esito)
    {
        sqlite3 *db = aziendabench::handle(*odbzelnor);
        sqlite3_stmt *st = nullptr;
        // The lines of the sales entries to the period's end that are of an invoice or a credit
        // note or on the control account, with their customers' records, in the print's order.
        const char *sql =
            "SELECT c.codcliforn, TRIM(f.denom), TRIM(f.codfisc), TRIM(f.partiva), f.sitdebprec, f.valsitprec, "
            "c.datareg, c.numreg, TRIM(c.codocum), c.codspesa, c.tipo, c.datadocum, TRIM(c.causale), c.valuta, "
            "TRIM(m.contoalfa), TRIM(m.dareavere), m.importo "
            "FROM czelnor.partcapo c JOIN czelnor.partmovi m ON m.numreg_id = c.numreg "
            "JOIN czelnor.anagcf f ON f.codclifo = c.codcliforn AND f.natclifo = 1 "
            "WHERE c.datareg > '1980-01-01' AND c.datareg <= '2012-12-31' AND (c.codspesa > 1 OR m.contoalfa = ?1) "
            "AND c.settore = 2 AND c.codcliforn > 0 "
            "ORDER BY TRIM(f.denom), c.codcliforn, c.datareg, c.numreg, m.id_movi";
        const QByteArray conto = conto_.toUtf8();
        if (!db || sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        if (sqlite3_bind_text(st, 1, conto.constData(), int(conto.size()), SQLITE_STATIC) != SQLITE_OK ||
            !inizia()) {
            sqlite3_finalize(st);
            return false;
        }
        auto testo = [&](int k) {
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
            return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, k)) : QString();
        };
        bool valute = true;
        Soggetto p;
        int passo;
        while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
            const int codice = sqlite3_column_int(st, 0);
            if (codice != p.codice) {
                chiudi(p);
                p = Soggetto{};
                p.codice = codice;
                p.denom = testo(1).left(50);
                p.codfisc = testo(2);
                p.piva = testo(3);
                p.apertura = sqlite3_column_double(st, 4);
                // Our side takes each amount from its entry's currency into the year's; the
                // company's amounts are all in the year's currency, which that leaves as they
                // are: here they are checked to be, and an amount in another fails the side.
                valute = valute && valutaOEuro(sqlite3_column_int(st, 5)) == VALUTA_EURO;
                aperture_ = Arrotonda(aperture_ + p.apertura, 2);
            }
            valute = valute && valutaOEuro(sqlite3_column_int(st, 13)) == VALUTA_EURO;
            const QString contoalfa = testo(14), lato = testo(15);
            const bool sulConto = contoalfa == conto_, inDare = lato == QLatin1String("D");
            const double importo = Arrotonda(sqlite3_column_double(st, 16), 2);
            const QDate data = dataDaTesto(testo(6));
            if (data < da_) {
                if (sulConto) {
                    p.apertura = Arrotonda(p.apertura + (inDare ? importo : -importo), 2);
                    aperture_ = Arrotonda(aperture_ + (inDare ? importo : -importo), 2);
                }
                continue;
            }
            if (!p.nelPeriodo) {
                p.nelPeriodo = true;
                riga([&] {
                    scriviAdattato(0, 150, Qt::AlignLeft, grassetto_, QString::number(codice) + QStringLiteral("  ") + p.denom);
                    QString codici;
                    if (!p.codfisc.isEmpty())
                        codici = QStringLiteral("C.F. ") + p.codfisc;
                    if (!p.piva.isEmpty() && p.piva != p.codfisc)
                        codici += QStringLiteral("   P.IVA ") + p.piva;
                    scriviAdattato(150, 127, Qt::AlignLeft, normale_, codici);
                });
            }
            double dare = 0, avere = 0;
            if (sulConto) {
                (inDare ? dare : avere) = importo;
                (inDare ? p.dare : p.avere) = Arrotonda((inDare ? p.dare : p.avere) + importo, 2);
                (inDare ? dare_ : avere_) = Arrotonda((inDare ? dare_ : avere_) + importo, 2);
                p.periodo = Arrotonda(p.periodo + (inDare ? importo : -importo), 2);
            }
            const int codspesa = sqlite3_column_int(st, 9);
            const QString tipo = sqlite3_column_int(st, 10) ? QStringLiteral("Pg")
                                 : codspesa == 1            ? QStringLiteral("M")
                                 : codspesa == 2            ? QStringLiteral("F")
                                                            : QStringLiteral("N");
            riga([&] {
                scriviAdattato(0, 17, Qt::AlignLeft, normale_, formatoData(data));
                scriviAdattato(18, 12, Qt::AlignRight, normale_, QString::number(sqlite3_column_int64(st, 7)));
                scriviAdattato(31, 8, Qt::AlignLeft, normale_, tipo);
                scriviAdattato(40, 24, Qt::AlignLeft, normale_, testo(8).left(11));
                scriviAdattato(65, 17, Qt::AlignLeft, normale_, formatoData(dataDaTesto(testo(11))));
                scriviAdattato(83, 66, Qt::AlignLeft, normale_, testo(12));
                scriviAdattato(150, 38, Qt::AlignLeft, normale_,
                               dare == 0 && avere == 0 ? contoalfa + QLatin1Char(' ') + lato + QLatin1Char(' ') + formatoEuro(importo)
                                                       : QString());
                scriviAdattato(189, 28, Qt::AlignRight, normale_, dare == 0 ? QString() : formatoEuro(dare));
                scriviAdattato(218, 28, Qt::AlignRight, normale_, avere == 0 ? QString() : formatoEuro(avere));
            });
        }
        const bool letto = passo == SQLITE_DONE && sqlite3_finalize(st) == SQLITE_OK && valute;
        chiudi(p);
        // The last row goes with the summary when they do not fit on its page.
        if (ultima_) {
            conLaChiusura(kRiga, kRiepilogo, testa_);
            dipingiRiga(*ultima_);
            ultima_.reset();
        }
        banda(kRiepilogo, [&] {
            linea(0, 1, 277, 0.3);
            scrivi(0, 2, 120, Qt::AlignLeft, fontGrassetto_, QStringLiteral("Totale generale"), kRiga);
            scrivi(189, 2, 28, Qt::AlignRight, fontGrassetto_, formatoEuro(dare_), kRiga);
            scrivi(218, 2, 28, Qt::AlignRight, fontGrassetto_, formatoEuro(avere_), kRiga);
            scrivi(247, 2, 30, Qt::AlignRight, fontGrassetto_, conSegno(saldo_), kRiga);
            scrivi(0, 7, 188, Qt::AlignLeft, fontNormale_,
                   QStringLiteral("Riporti dei soggetti: ") + (aperture_ == 0 ? QStringLiteral("0,00") : conSegno(aperture_)),
                   kRiga);
            scrivi(0, 12, 188, Qt::AlignLeft, fontNormale_, QStringLiteral("Soggetti stampati: ") + QString::number(soggetti_),
                   kRiga);
        });
        esito = {soggetti_, centesimi(aperture_), centesimi(dare_), centesimi(avere_), centesimi(saldo_)};
        return finisci() && letto;
    }

private:
    static constexpr double kArea = 190;  // printable height of landscape A4 with 10 mm margins
    static constexpr double kPiede = 8;
    static constexpr double kRiga = 4.5;
    static constexpr double kRiepilogo = 20;

    struct Soggetto {
        int codice = 0;
        QString denom, codfisc, piva;
        double apertura = 0, dare = 0, avere = 0, periodo = 0;
        bool nelPeriodo = false;
    };

    // A row's texts, painted when the row after it is known (the last one goes with the summary).
    struct Riga {
        struct Testo {
            double x, larghezza;
            int allinea;
            const QFont *font;
            QString testo;
        };
        Testo testi[9];
        int n = 0;
    };

    // The row that `contenuto` fills: the row before it painted first.
    template <class Contenuto> void riga(Contenuto &&contenuto)
    {
        if (ultima_)
            dipingiRiga(*ultima_);
        else
            ultima_.emplace();
        ultima_->n = 0;
        corrente_ = &*ultima_;
        contenuto();
        corrente_ = nullptr;
    }

    // A row's texts painted as the writer paints a page's: the font set again only when the style
    // changes (every setFont makes the device's font anew), the texts, fitted to their boxes
    // already, never clipped.
    void dipingiRiga(const Riga &r)
    {
        banda(kRiga, [&] {
            for (int i = 0; i < r.n; ++i) {
                const Riga::Testo &t = r.testi[i];
                testi_.aggiungi(t.testo);
                if (t.testo.isEmpty())
                    continue;
                if (font_ != t.font) {
                    p_.setFont(*t.font);
                    font_ = t.font;
                }
                p_.setPen(Qt::black);
                p_.drawText(QRectF(t.x * pxmm_, y_ * pxmm_, t.larghezza * pxmm_, kRiga * pxmm_),
                            t.allinea | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, t.testo);
            }
        });
    }

    // A field of the row being made, shortened with "…" where it reaches its box's edge, as the
    // writer does.
    void scriviAdattato(double x, double larghezza, int allinea, const CarattereReport &c, const QString &t)
    {
        Riga::Testo &v = corrente_->testi[corrente_->n++];
        v.x = x;
        v.larghezza = larghezza;
        v.allinea = allinea;
        v.font = c.grassetto ? &fontGrassetto_ : &fontNormale_;
        v.testo = adattaTesto(t, c, QSizeF(larghezza, kRiga), false);
    }

    static QString conSegno(double v)
    {
        return v == 0 ? formatoEuro(0) : formatoEuro(std::fabs(v)) + (v > 0 ? QStringLiteral(" D") : QStringLiteral(" A"));
    }

    // The party's total row (every party of the general statement is printed).
    void chiudi(const Soggetto &p)
    {
        if (p.codice == 0)
            return;
        const double saldo = Arrotonda(p.apertura + p.periodo, 2);
        saldo_ = Arrotonda(saldo_ + saldo, 2);
        ++soggetti_;
        riga([&] {
            QString totale = QStringLiteral("Totale ") + p.denom;
            if (p.apertura != 0)
                totale += QStringLiteral("   (riporto ") + formatoEuro(std::fabs(p.apertura)) +
                          (p.apertura > 0 ? QStringLiteral(" D)") : QStringLiteral(" A)"));
            scriviAdattato(0, 188, Qt::AlignLeft, grassetto_, totale);
            scriviAdattato(189, 28, Qt::AlignRight, grassetto_, p.dare == 0 ? QString() : formatoEuro(p.dare));
            scriviAdattato(218, 28, Qt::AlignRight, grassetto_, p.avere == 0 ? QString() : formatoEuro(p.avere));
            scriviAdattato(247, 30, Qt::AlignRight, grassetto_, conSegno(saldo));
        });
    }

    void apriPagina() override
    {
        Pittore::apriPagina();
        font_ = nullptr;
        if (pagina_ == 1) {
            scrivi(0, 0, 277, Qt::AlignLeft, fontTitolo_, titoloSituazioni(CLIENTI, GENERALE, da_, FINE), 7);
            scrivi(0, 8, 277, Qt::AlignLeft, fontNormale_, QStringLiteral("Conto di controllo: ") + conto_, 5);
            y_ = 14;
        }
        const struct {
            double x, l;
            int a;
            const char *t;
        } colonne[] = {{0, 17, Qt::AlignLeft, "Data reg."},   {18, 12, Qt::AlignRight, "N. reg."},
                       {31, 8, Qt::AlignLeft, "Tipo"},        {40, 24, Qt::AlignLeft, "Documento"},
                       {65, 17, Qt::AlignLeft, "Data doc."},  {83, 66, Qt::AlignLeft, "Descrizione"},
                       {150, 38, Qt::AlignLeft, "Altri conti"}, {189, 28, Qt::AlignRight, "Dare"},
                       {218, 28, Qt::AlignRight, "Avere"},    {247, 30, Qt::AlignRight, "Saldo"}};
        for (const auto &c : colonne)
            scrivi(c.x, 0, c.l, c.a, fontGrassetto_, QString::fromLatin1(c.t), kRiga);
        linea(0, 5.5, 277, 0.3);
        y_ += 7;
        testa_ = y_;
    }
    void chiudiPagina() override
    {
        Pittore::chiudiPagina();
        font_ = nullptr;
        linea(0, 1, 277, 0.3);
        scrivi(0, 2, 232, Qt::AlignLeft, fontNormale_, stampato_);
        scrivi(237, 2, 40, Qt::AlignRight, fontNormale_, QStringLiteral("Pagina ") + QString::number(pagina_));
    }

    // The layout's styles: the texts' shortening and their fonts.
    const CarattereReport normale_{QStringLiteral("DejaVu Sans"), 7};
    const CarattereReport grassetto_{QStringLiteral("DejaVu Sans"), 7, true};
    const QFont fontNormale_ = normale_.font(), fontGrassetto_ = grassetto_.font(),
                fontTitolo_ = CarattereReport{QStringLiteral("DejaVu Sans"), 11, true}.font();
    const QDate da_;
    const QString conto_, stampato_;
    std::optional<Riga> ultima_;
    Riga *corrente_ = nullptr;
    const QFont *font_ = nullptr;  // the font the rows last set (none since a page header or footer set theirs)
    double testa_ = 0;  // where the page's rows begin
    double aperture_ = 0, dare_ = 0, avere_ = 0, saldo_ = 0;
    int soggetti_ = 0;
};

bool dipingiDiretto(const QString &file, const QString &conto, const QDate &da, const QString &piede,
                    pitturadiretta::TestiPagine &testi, Esito &esito)
{
    return pitturadiretta::suPdf(file, QPageLayout::Landscape,
                                 [&](QPdfWriter &w) { return Diretto(w, testi, conto, da, piede).dipingi(esito); });
}

void BM_Situazioni(benchmark::State &state)
{
    const int partite = int(state.range(0));
    if (!aziendademo::apri(partite)) {
        state.SkipWithError("azienda di prova non preparata");
        return;
    }
    const auto conti = contiImpostazioni();
    if (!conti || conti->contocli.trimmed().isEmpty()) {
        state.SkipWithError("conto dei clienti non letto");
        return;
    }
    const QString conto = conti->contocli.trimmed();
    QTemporaryDir dir;
    const QString piede = parametri(richiesta(conto, INIZIO), Situazioni()).stampatoil();
    const QString pdfSituazioni = dir.filePath(QStringLiteral("situazioni.pdf"));
    const QString pdfDiretto = dir.filePath(QStringLiteral("diretto.pdf"));
    confronto::Confronto conf("situazioni", "pittura_diretta");
    conf.obiettivoMemoria("al più 1,3");
    int pagine = 0, soggetti = 0;
    long righe = 0;
    double righeMb = 0;
    pitturadiretta::TestiReport nostri;
    pitturadiretta::TestiPagine testi;
    Esito nostro, base;
    // A side timed with its peak memory: a mark that cannot be brought down fails the run rather
    // than printing no figure.
    const auto misura = [&](auto &&lato, const char *fallito) {
        const confronto::Tempo t = confronto::misura(state, lato, fallito);
        confronto::verifica(state, t.memoria >= 0, "picco di memoria non misurabile");
        return t;
    };
    const auto nostroLato = [&](const QDate &da) {
        nostri = pitturadiretta::TestiReport();
        nostro = Esito();
        return misura([&] { return situazioni(conto, da, nostri, pdfSituazioni, nostro, righeMb); },
                      "situazioni non riuscite");
    };
    const auto direttoLato = [&](const QDate &da) {
        testi = pitturadiretta::TestiPagine();
        base = Esito();
        return misura([&] { return dipingiDiretto(pdfDiretto, conto, da, piede, testi, base); },
                      "pittura diretta non riuscita");
    };
    // Both sides reached the same figures (with openings when `aperture`) and printed the same pages.
    const auto stessoLavoro = [&](bool aperture) {
        return confronto::verifica(state, nostro == base && nostro.soggetti > 0 && (!aperture || nostro.aperture != 0),
                                   "i due lati non giungono agli stessi totali") &&
               pitturadiretta::stessePagine(state, nostri.testi, testi);
    };
    // A first run of each, checked but out of the count, so that neither side's first repetition
    // runs cold: the statement of the second half, whose openings are the first half's lines.
    nostroLato(SECONDOSEMESTRE);
    direttoLato(SECONDOSEMESTRE);
    if (!state.error_occurred())
        stessoLavoro(true);
    for (auto _ : state) {
        if (state.error_occurred())
            break;
        conf.ripetizione([&] { return nostroLato(INIZIO); }, [&] { return direttoLato(INIZIO); });
        pagine = int(nostri.testi.impronte().size());
        soggetti = nostro.soggetti;
        righe = nostri.bande.value(QStringLiteral("dettaglio"));
        if (state.error_occurred() || !stessoLavoro(false))
            break;
    }
    conf.pubblica(state, righe, "al più 3");
    state.counters["soggetti"] = soggetti;
    state.counters["righe_lette_MB"] = righeMb;
    state.counters["pagine"] = pagine;
    state.counters["situazioni_pdf_kB"] = double(QFileInfo(pdfSituazioni).size()) / 1024;
    state.counters["diretta_pdf_kB"] = double(QFileInfo(pdfDiretto).size()) / 1024;
}

BENCHMARK(BM_Situazioni)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Situazioni)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const int esito = pitturadiretta::principale(
        argc, argv, fileLayout(), "situazioni dei clienti su PDF contro la pittura diretta delle stesse righe:");
    aziendademo::chiudi();
    return esito;
}
