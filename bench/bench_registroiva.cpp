// The fees VAT register of a year of sales invoices to PDF: the fiscal prints' selection, line
// pass and summary, laid out by the report writer with share/reports/REGIVA.json, against the
// plain work a careful engineer would write for the same register: one SELECT of the same lines
// in the register's order stepped through SQLite's C API, the numbering and the VAT per code
// computed in the loop, and the same texts painted straight onto a QPdfWriter with the layout's
// positions and page breaks. Each repetition checks that both sides print the same texts on
// the same pages. The size (invoices of three lines) is the benchmark's argument.
#include "aziendabench.h"
#include "confronto.h"
#include "pitturadiretta.h"

#include "fiscal/core/registriiva.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/report/formatoreport.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <map>

using namespace tavrin;

namespace {

// Set by BM_RegistroIva for the length of a run; the helpers and both sides work through this one
// connection.
database_link *lnk = nullptr;
// The plain side's SELECT and page title spell out the same year as text, so a change of period
// has to be made there too.
const QDate FINE(2012, 12, 31);

QString fileLayout() { return cartellaShare() + QStringLiteral("/reports/REGIVA.json"); }

bool esegui(const QString &sql, const QVariantList &v = {}) { return lnk->eseguicomando(sql, v); }

// The chart, the settings and the code 22 %, then `n` fee invoices of 2012: the customer, the
// fee at 22 % and its VAT.
bool prepara(int n)
{
    // The account id is cut into its three levels: "201003" gives gruppo 2, conto 2 (from "02")
    // and sotto 3 (from "003"), while the whole id stays as the key that contoalfa refers to.
    for (const auto &[id, classe, descr] : {std::tuple{"102001", "A", "Clienti"}, {"201003", "P", "IVA su vendite"},
                                            {"401001", "R", "Onorari"}})
        if (!esegui(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, codbilcee) "
                                   "VALUES (?, ?, ?, ?, ?, ?, '')"),
                    {QString::fromLatin1(id), QString::fromLatin1(classe), QString::fromLatin1(id).left(1).toInt(),
                     QString::fromLatin1(id).mid(1, 2).toInt(), QString::fromLatin1(id).mid(3).toInt(),
                     QString::fromLatin1(descr)}))
            return false;
    // Names the VAT and customer accounts in the settings. The plain side has the same two ids
    // written into its SELECT and its loop, so they must change together.
    if (!esegui(QStringLiteral("UPDATE czelnor.datigen SET ivaven = '201003', contocli = '102001'")) ||
        !esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                               "VALUES (1, '22', 'IVA 22%', 22, 0)")))
        return false;
    // One transaction for all the invoices: outside one, SQLite would commit each of the 4 * n
    // inserts by itself. The false returns below leave before commit().
    Transazione t(*lnk);
    // Both statements are prepared once and run again for each row. Their values are bound by
    // position, so each list below must keep the order of its placeholders.
    QSqlQuery c(lnk->connessioneSql()), m(lnk->connessioneSql());
    if (!t.aperta() ||
        !c.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, codocum, "
                                  "datadocum, causale, importot, denom, codcliforn, valuta, valutaorig) "
                                  "VALUES (?, ?, 2, 2, ?, ?, ?, ?, ?, ?, 2, 2)")) ||
        !m.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                  "codiva, gruppo, conto, sotto, contoalfa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    int id = 0;
    for (int i = 1; i <= n; ++i) {
        // Spreads the invoices evenly over the 366 days of 2012, in rising order. With n = 5000,
        // invoice 1 falls on 1 January and invoice 5000 on day offset 4999 * 366 / 5000 = 365,
        // which is 31 December. The product is an int and would overflow above some 5.8 million
        // invoices.
        const QString data = testoData(QDate(2012, 1, 1).addDays((i - 1) * 366 / n));
        // Fees cycle through 97 amounts, from 100 to 1108.
        const double onorario = 100 + (i % 97) * 10.5;
        // The fee times 22 is the VAT in cents, rounded before going back to euros: invoice 1 has
        // a fee of 110.50, 2431 cents, so 24.31 of VAT and a total of 134.81.
        const double iva = std::round(onorario * 22) / 100;
        for (const QVariant &v : QVariantList{i, data, QString::number(i), data, QStringLiteral("Parcella %1").arg(i),
                                              onorario + iva, QStringLiteral("Cliente %1").arg(i % 311), i % 311})
            c.addBindValue(v);
        if (!c.exec())
            return false;
        const struct {
            const char *conto, *lato;
            double importo;
            // The customer's debit equals the two credits, so each invoice balances. The customer
            // line has no VAT code and is left out of the plain side's SELECT, which leaves two
            // register lines per invoice: the fee, then its VAT.
            const char *codiva;
        } righe[] = {{"102001", "D", onorario + iva, ""}, {"401001", "A", onorario, "22"}, {"201003", "A", iva, "22"}};
        for (const auto &r : righe) {
            const QString conto = QString::fromLatin1(r.conto);
            // The line id runs on across invoices, so it is unique in the table and also keeps the
            // fee before the VAT when the register sorts by it.
            for (const QVariant &v : QVariantList{++id, i, data, QString::fromLatin1(r.lato), r.importo,
                                                  QString::fromLatin1(r.codiva), conto.left(1).toInt(),
                                                  conto.mid(1, 2).toInt(), conto.mid(3).toInt(), conto})
                m.addBindValue(v);
            if (!m.exec())
                return false;
        }
    }
    // Releases both statements, so neither is still active on the connection when the transaction
    // commits.
    c.finish();
    m.finish();
    return t.commit();
}

// Our side: the register's totals read, then its lines read again in runs of days as they are
// laid out and painted page by page. `righeMb`: the resident memory that reading the totals left
// taken before the layout.
bool registro(const reportenv &env, pitturadiretta::TestiReport &testi, const QString &pdf, double &righeMb)
{
    // Read before the register's own objects exist, so the difference below covers reading the
    // totals. It compares resident memory of the whole process, so a repetition that reuses memory
    // already held can show little or nothing.
    const long prima = confronto::statoKb("VmRSS");
    RichiestaRegistro r;
    r.tipo = 1;
    r.anno = 2012;
    r.data_da = QDate(2012, 1, 1);
    r.data_a = FINE;
    r.cassa = true;
    r.valuta = 2;
    const ImpostazioniRegistro imp = impostazioniRegistro().value();
    FlussoRegistro flusso(*lnk, r, imp);
    // Must come before the totals are copied from the register into the environment; on failure
    // righeMb keeps its earlier value.
    if (!flusso.leggi())
        return false;
    const RegistroIva &reg = flusso.registro();
    righeMb = double(confronto::statoKb("VmRSS") - prima) / 1024;
    // A copy takes the totals, since the caller's environment is const and serves all the
    // repetitions.
    reportenv e = env;
    e.totatti = reg.totatti();
    e.totpassi = reg.totpassi();
    e.totcosti = reg.totcosti();
    LavoroReport lavoro;
    // `flusso` is handed over as the source of the lines and is still read while the pages are
    // painted, so it has to stay alive until stampaSuPdf returns.
    return preparaReport(fileLayout(), e, flusso, lavoro) && stampaSuPdf(lavoro, pdf, &testi);
}

// The plain side.
class Diretto : public pitturadiretta::Pittore {
public:
    Diretto(QPdfWriter &w, pitturadiretta::TestiPagine &testi) : Pittore(w, testi, kArea, kPiede)
    {
        normale_.setPointSizeF(7);
        // The writer's font settings: the letter spacing that keeps letters out of ligatures,
        // the unhinted outlines.
        normale_.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        normale_.setHintingPreference(QFont::PreferNoHinting);
        // The order of the copies matters: normale_ is finished first, then the bold is made from
        // it, and the title and page number fonts from the bold, each changing only its size.
        grassetto_ = normale_;
        grassetto_.setBold(true);
        piccolo_ = normale_;
        piccolo_.setPointSizeF(6.5);
        titolo_ = grassetto_;
        titolo_.setPointSizeF(11);
        pagina_f_ = grassetto_;
        pagina_f_.setPointSizeF(10);
    }

    // Runs the SELECT, paints a band per line while adding up taxable amount and VAT, then paints
    // the summary. It is false if the statement, the painting or the reading fails.
    bool dipingi(const QString &piede)
    {
        // chiudiPagina prints this text, so it is stored before any page can be closed.
        stampato_ = piede;
        sqlite3 *db = aziendabench::handle(*lnk);
        sqlite3_stmt *st = nullptr;
        // Dates are ISO texts, so comparing them as text follows the calendar. The cast sorts
        // document 10 after 9 instead of after 1, and numreg before id_movi keeps an invoice's
        // lines together, which the numbering below relies on. The LEFT JOIN keeps a line whose
        // account is missing or marked DISAB, with an empty description.
        const char *sql =
            "SELECT m.numreg_id, m.dareavere, m.importo, m.contoalfa, m.codiva, c.datareg, c.codocum, c.num2, "
            "c.datadocum, c.denom, p.descr FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = m.numreg_id "
            "LEFT JOIN czelnor.pconti p ON p.id = m.contoalfa AND p.codbilcee <> 'DISAB' "
            "WHERE c.settore = 2 AND c.datareg >= '2012-01-01' AND c.datareg <= '2012-12-31' "
            "AND (c.tipofatven = 9 OR (c.codspesa IN (2, 3) AND c.tipo = 0) OR (c.codspesa = 1 AND "
            "SUBSTR(c.codpartita, 2, 2) = 'FC')) AND m.contoalfa NOT IN ('102001') "
            "AND NOT EXISTS (SELECT 1 FROM czelnor.pconti b WHERE b.id = m.contoalfa AND b.cassabanca = 1) "
            "ORDER BY c.datareg, CAST(c.codocum AS INTEGER), c.num2, c.numreg, m.id_movi";
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return false;
        if (!inizia()) {
            // The statement is already prepared here, so this way out has to release it as well.
            sqlite3_finalize(st);
            return false;
        }
        // The text is asked for before its length, because reading it may convert the value and
        // change the byte count. It is copied into a QString at once, as SQLite's pointer does not
        // outlive the next step. NULL gives an empty string.
        auto testo = [&](int k) {
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
            return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, k)) : QString();
        };
        // Registration numbers start from 1, so -1 makes the first line open a new number.
        int precedente = -1, numero = 0;
        double imponibile = 0, imposta = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int partita = sqlite3_column_int(st, 0);
            const QString lato = testo(1), conto = testo(3), codiva = testo(4);
            const double importo = sqlite3_column_double(st, 2);
            const bool iva = conto == QLatin1String("201003");
            // Credits count as positive and debits as negative, so a reversing line would lower
            // the totals.
            const double s = lato == QLatin1String("A") ? importo : -importo;
            const bool codice = codiva == QLatin1String("22");
            // Only lines with code 22 enter the summary: those on the VAT account go to the tax,
            // the others to the taxable amount. Invoice 1 adds 110.50 to the one and 24.31 to the
            // other.
            if (codice) {
                if (iva)
                    imposta += s;
                else
                    imponibile += s;
            }
            QString n;
            // The progressive number goes only on an invoice's first line; the lines after it
            // leave the cell empty. This works because the SELECT returns an invoice's lines one
            // after the other.
            if (partita != precedente) {
                n = formatoNumero(++numero, 0);
                precedente = partita;
            }
            const QString num2 = testo(7);
            const QString datareg = formatoData(dataDaTesto(testo(5)));
            // The texts that grow with their lines, broken as the writer breaks them, and the
            // row's height grown with them.
            QString documento = (testo(6) + (num2.isEmpty() ? QString() : QStringLiteral("/") + num2)).trimmed();
            // Working copies for the line breaking. The tests on account and code were made above
            // on the unbroken texts, so a break inserted here cannot upset them.
            QString nome = testo(9), conto_ = conto, descr = testo(10), iva_ = codiva, lato_ = lato;
            QString nota = iva && codice ? QStringLiteral("IVA 22%") : QString();
            // Starts at one 4.5 mm line and is passed through all seven calls, so the tallest text
            // decides. The band needs the final height before anything in it is painted.
            double altezza = kRiga;
            // The widths here must equal those given to scriviRighe below, and the style must
            // match the font painted with; otherwise a text would be broken for a box other than
            // its own.
            aCapo(documento, normaleR_, 24, kRiga, altezza);
            aCapo(nome, normaleR_, 58, kRiga, altezza);
            aCapo(conto_, normaleR_, 13, kRiga, altezza);
            aCapo(descr, normaleR_, 44, kRiga, altezza);
            aCapo(iva_, normaleR_, 8, kRiga, altezza);
            aCapo(lato_, normaleR_, 6, kRiga, altezza);
            aCapo(nota, piccoloR_, 22, kRiga, altezza);
            banda(altezza, [&] {
                scrivi(0, 0, 10, Qt::AlignRight, normale_, n);
                scrivi(12, 0, 18, Qt::AlignLeft, normale_, datareg);
                scriviRighe(31, 0, 24, Qt::AlignLeft, normale_, documento, altezza);
                scrivi(56, 0, 18, Qt::AlignLeft, normale_, formatoData(dataDaTesto(testo(8))));
                scriviRighe(75, 0, 58, Qt::AlignLeft, normale_, nome, altezza);
                scriviRighe(134, 0, 13, Qt::AlignLeft, normale_, conto_, altezza);
                scriviRighe(148, 0, 44, Qt::AlignLeft, normale_, descr, altezza);
                scriviRighe(193, 0, 8, Qt::AlignLeft, normale_, iva_, altezza);
                scriviRighe(202, 0, 6, Qt::AlignLeft, normale_, lato_, altezza);
                // The amount is printed as stored, with the side shown in its own column; the VAT
                // cell beside it carries the sign and is filled only on a VAT line with code 22.
                scrivi(208, 0, 24, Qt::AlignRight, normale_, formatoEuro(importo));
                scrivi(233, 0, 20, Qt::AlignRight, normale_, iva && codice ? formatoEuro(s) : QString());
                scriviRighe(255, 0, 22, Qt::AlignLeft, piccolo_, nota, altezza);
            });
        }
        // The loop above ends alike on the last row and on an error. sqlite3_finalize returns the
        // error of a failed step, which tells a complete reading from one cut short.
        const bool letto = sqlite3_finalize(st) == SQLITE_OK;
        // Adding thousands of doubles leaves a tail below the cent, so the sums are rounded before
        // they are printed.
        imponibile = std::round(imponibile * 100) / 100;
        imposta = std::round(imposta * 100) / 100;
        // The summary: separator, header, the code, the two closing rows, the totals (the last
        // row kept with them).
        banda(4.5, [&] { linea(0, 2, 277, 0.3); });
        banda(4.5, [&] {
            scrivi(75, 0, 58, Qt::AlignLeft, grassetto_, QStringLiteral("Codifica IVA:"));
            scrivi(208, 0, 24, Qt::AlignRight, grassetto_, QStringLiteral("Imponibile"));
            scrivi(233, 0, 20, Qt::AlignRight, grassetto_, QStringLiteral("Imposta"));
        });
        banda(4.5, [&] {
            scrivi(134, 0, 13, Qt::AlignLeft, normale_, QStringLiteral("22"));
            scrivi(148, 0, 59, Qt::AlignLeft, normale_, QStringLiteral("IVA 22%"));
            scrivi(208, 0, 24, Qt::AlignRight, normale_, formatoEuro(imponibile));
            scrivi(233, 0, 20, Qt::AlignRight, normale_, formatoEuro(imposta));
        });
        for (int k = 0; k < 2; ++k) {
            if (k == 1)
                conLaChiusura(4.5, 22, 19);
            banda(4.5, [&] {
                scrivi(208, 0, 24, Qt::AlignRight, grassetto_, QStringLiteral("****"));
                scrivi(233, 0, 20, Qt::AlignRight, grassetto_, QStringLiteral("****"));
            });
        }
        banda(22, [&] {
            linea(0, 2, 277, 0.4);
            scrivi(134, 4, 73, Qt::AlignLeft, grassetto_, QStringLiteral("Totale imponibile e IVA indetraibile:"));
            scrivi(208, 4, 45, Qt::AlignRight, grassetto_, formatoEuro(imponibile));
            scrivi(134, 9, 73, Qt::AlignLeft, grassetto_, QStringLiteral("IVA detraibile:"));
            scrivi(208, 9, 45, Qt::AlignRight, grassetto_, formatoEuro(imposta));
            scrivi(134, 14, 73, Qt::AlignLeft, grassetto_, QStringLiteral("IVA indetraibile:"));
            // A fixed zero, since prepara writes the only code with indetr at 0; a partly
            // deductible code would need a sum of its own.
            scrivi(208, 14, 45, Qt::AlignRight, grassetto_, formatoEuro(0));
        });
        // finisci() stands first so that the document is closed even when the reading failed.
        return finisci() && letto;
    }

private:
    static constexpr double kArea = 190;  // printable height of landscape A4 with 10 mm margins
    static constexpr double kPiede = 7;
    // Height of a row with single-line texts, and the line step used when a text is broken.
    static constexpr double kRiga = 4.5;

    // Runs after the base class's own opening step and paints the title, the column heads and the
    // line under them; y_ is then set to 19 mm, where the first band goes. The title repeats the
    // one BM_RegistroIva gives the report, and the two must stay equal for the pages to match.
    void apriPagina() override
    {
        Pittore::apriPagina();
        testaRegistro(QStringLiteral("REGISTRO  DEGLI ONORARI  dal 01-01-2012 al 31-12-2012"), titolo_, pagina_f_, normale_);
        const struct {
            double x, l;
            int a;
            const char *t;
        } colonne[] = {{0, 10, Qt::AlignRight, "N."},         {12, 18, Qt::AlignLeft, "Data reg."},
                       {31, 24, Qt::AlignLeft, "Documento"},   {56, 18, Qt::AlignLeft, "Data doc."},
                       {75, 58, Qt::AlignLeft, "Cliente / Fornitore / Descrizione"},
                       {134, 13, Qt::AlignLeft, "Conto"},      {148, 44, Qt::AlignLeft, "Descrizione conto"},
                       {193, 8, Qt::AlignLeft, "IVA"},         {201, 7, Qt::AlignLeft, "D/A"},
                       {208, 24, Qt::AlignRight, "Importo"},   {233, 20, Qt::AlignRight, "Imposta"},
                       {255, 22, Qt::AlignLeft, "Note"}};
        for (const auto &c : colonne)
            scrivi(c.x, 12.5, c.l, c.a, grassetto_, QString::fromLatin1(c.t), 4.5);
        linea(0, 17.5, 277, 0.4);
        y_ = 19;
    }
    // Adds the footer line and the imprint received by dipingi, after the base class's own closing
    // step.
    void chiudiPagina() override
    {
        Pittore::chiudiPagina();
        linea(0, 1, 277, 0.3);
        scrivi(0, 2, 200, Qt::AlignLeft, normale_, stampato_);
    }

    QFont normale_{QStringLiteral("DejaVu Sans")};
    QFont grassetto_, piccolo_, titolo_, pagina_f_;
    // The layout's styles of the row's texts, for their line breaking.
    const CarattereReport normaleR_{QStringLiteral("DejaVu Sans"), 7};
    const CarattereReport piccoloR_{QStringLiteral("DejaVu Sans"), 6.5};
    QString stampato_;
};

bool dipingiDiretto(const QString &file, const QString &piede, pitturadiretta::TestiPagine &testi)
{
    return pitturadiretta::suPdf(file, QPageLayout::Landscape, [&](QPdfWriter &w) { return Diretto(w, testi).dipingi(piede); });
}

void BM_RegistroIva(benchmark::State &state)
{
    const int fatture = int(state.range(0));
    QTemporaryDir dir;
    std::unique_ptr<database_link> link = aziendabench::apri(dir);
    if (!link) {
        state.SkipWithError("azienda di prova non aperta");
        return;
    }
    lnk = link.get();
    // The register code works through these globals, so they are set before the data are written
    // and the settings loaded.
    odbzelnor = lnk;
    datigen dati;
    odatigen = &dati;
    dati.esercur = 2012;
    dati.lasteserc = 2012;
    if (!prepara(fatture)) {
        state.SkipWithError("registro di prova non scritto");
        return;
    }
    dati.caricadatigen();
    dati.puntaesercizio(2012);
    dati.denom = QStringLiteral("Studio Legale Rossi");
    // Reads back the VAT code that prepara inserted, so it has to come after it; the code array is
    // built from this result before the first register is made.
    const auto codici = lnk->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
    if (!codici) {
        state.SkipWithError("codici IVA non letti");
        return;
    }
    costruisciarraycodiva(*codici);
    reportenv env(cartellaShare() + QStringLiteral("/reports"));
    env.titoloreport = QStringLiteral("REGISTRO  DEGLI ONORARI  dal 01-01-2012 al 31-12-2012");
    env.swreport = 1;
    env.esercizio = 2012;
    env.valutacur = 2;
    env.denominazione = [] { return QStringLiteral("Studio Legale Rossi"); };
    // Made once before the loop, so that the plain side prints the report's own imprint without
    // spending measured time on composing it.
    const QString piede = env.stampatoil();
    const QString pdfRegistro = dir.filePath(QStringLiteral("registro.pdf"));
    const QString pdfDiretto = dir.filePath(QStringLiteral("diretto.pdf"));
    confronto::Confronto conf("registro_iva", "pittura_diretta");
    int pagine = 0;
    conf.obiettivoMemoria("al più 1,3");
    double righeMb = 0;
    for (auto _ : state) {
        // Empty collectors for each repetition, so only the pages of this one are compared.
        pitturadiretta::TestiReport nostri;
        pitturadiretta::TestiPagine testi;
        conf.ripetizione(
            [&] { return confronto::misura(state, [&] { return registro(env, nostri, pdfRegistro, righeMb); }, "registro non riuscito"); },
            [&] {
                return confronto::misura(state, [&] { return dipingiDiretto(pdfDiretto, piede, testi); },
                                         "pittura diretta non riuscita");
            });
        // One fingerprint per page, so their number is the page count. It is taken before the
        // comparison and is therefore reported even when the two sides differ.
        pagine = int(nostri.testi.impronte().size());
        pitturadiretta::stessePagine(state, nostri.testi, testi);
        if (state.error_occurred())
            break;
    }
    // The size published is the number of invoices; the register prints two lines for each.
    conf.pubblica(state, fatture, "al più 3");
    state.counters["pagine"] = pagine;
    // The value left by the last repetition, as each one overwrites it.
    state.counters["righe_lette_MB"] = righeMb;
    state.counters["registro_pdf_kB"] = double(QFileInfo(pdfRegistro).size()) / 1024;
    state.counters["diretta_pdf_kB"] = double(QFileInfo(pdfDiretto).size()) / 1024;
    // The settings object and the link are local to this function, so the globals are cleared
    // while both still exist.
    odatigen = nullptr;
    odbzelnor = nullptr;
    lnk = nullptr;
}

// 5,000 invoices give 15,000 journal lines, of which 10,000 are printed. Each run opens and fills
// its own temporary company, so the sizes do not add up.
BENCHMARK(BM_RegistroIva)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroIva)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pitturadiretta::principale(argc, argv, fileLayout(),
                                      "registro IVA delle vendite su PDF contro la pittura diretta delle stesse righe:");
}
