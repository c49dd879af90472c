// The print of the ledger search's hits through its layouts, and their export.
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/tests/report_comune.h"
#include "testsupport/ui/foglioxlsx.h"
#include "journal/tests/libroricerche.h"
#include "journal/ui/ricerche.h"
#include "journal/ui/stamparicerca.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"
#include "testsupport/core/filedati.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/modellostampa.h"

#include <QRegularExpression>
#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Chooses the layout whose title begins with the given text (none: cancels), printing to the
// printer, and records the list it was offered.
class SceltaPerTitolo : public SceltaLayoutProva {
public:
    SceltaPerTitolo() : SceltaLayoutProva([this](const QStringList &l) { return !titolo.isEmpty() && l.value(0).startsWith(titolo); }) {}
    QString titolo;
};

class StampaRicerche : public LibroRicerche {
protected:
    void SetUp() override
    {
        LibroRicerche::SetUp();
        creaReportenv();
        ASSERT_TRUE(cartella.isValid());
        presentatore.pdf = cartella.filePath(QStringLiteral("stampa.pdf"));
        arraybutfondo.fill(false);
    }
    void TearDown() override { rilasciaReportenv(); }
    // The form listing the issued invoices (or, with a setting of the criteria, what they give).
    std::unique_ptr<RICERCHE> emesse(const std::function<void(CriteriRicerca &)> &imposta = {})
    {
        arraybutfondo[7] = true;
        auto f = std::make_unique<RICERCHE>(ParametriRicerche{}, false);
        EXPECT_TRUE(f->apri());
        if (imposta) {
            imposta(f->criteri);
            f->prepararicerca();
        }
        return f;
    }
    QString testo() const { return testoPdf(presentatore.pdf).join(QLatin1Char('\n')); }

    QTemporaryDir cartella;
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaPerTitolo scelta;
};

TEST_F(StampaRicerche, ElencoConITotali)
{
    auto f = emesse();
    ASSERT_EQ(f->rectrovati, 3);
    scelta.titolo = QStringLiteral("Elenco delle partite");
    f->stampa();
    // Only the layouts of key "RICERC" are offered.
    ASSERT_EQ(scelta.offerti.size(), 3);
    for (const QStringList &l : scelta.offerti)
        EXPECT_EQ(l.value(3), QStringLiteral("RICERC")) << qPrintable(l.value(0));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Fatture emesse dal 01-01-2012 al 31-12-2012"));
    EXPECT_EQ(oreportenv->swreport, 1);
    EXPECT_EQ(oreportenv->campo1, QStringLiteral("1.520,00"));
    const QString t = testo();
    for (const char *atteso : {"Fatture emesse dal 01-01-2012 al 31-12-2012", "Rossi & Figli", "O'Brien \\ Co",
                               "1.520,00", "Partite elencate: 3"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << qPrintable(t);
    EXPECT_FALSE(f->lcaliasprint());
    if (!cartellaSchermate().isEmpty())
        QFile::copy(presentatore.pdf, QDir(cartellaSchermate()).filePath(QStringLiteral("ricerche_stampa.pdf")));
}

TEST_F(StampaRicerche, PartiteAperteConLoScaduto)
{
    // Unsettled issued invoices on 15-03-2012: invoice 1 (1,220.00, due 15-02) is overdue whole;
    // the credit note without due date counts negative.
    auto f = emesse([](CriteriRicerca &k) { k.vendite.saldo = SALDO_NONSALDATE; });
    ASSERT_EQ(f->rectrovati, 2);
    f->oggi = QDate(2012, 3, 15);
    scelta.titolo = QStringLiteral("Partite aperte");
    f->stampa();
    ASSERT_FALSE(scelta.offerti.isEmpty());
    for (const QStringList &l : scelta.offerti)
        EXPECT_EQ(l.value(3), QStringLiteral("APERTE"));
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Fatture emesse dal 01-01-2012 al 31-12-2012 - Partite Aperte"));
    const Risultato &r = *f->lcricerca();
    QMap<int, double> scaduti;
    for (int i = 0; i < r.righe(); ++i)
        scaduti[int(r.valore(i, QStringLiteral("numreg")).toInt())] = r.valore(i, QStringLiteral("scaduto")).toDouble();
    EXPECT_DOUBLE_EQ(scaduti.value(1), 1220);
    EXPECT_DOUBLE_EQ(scaduti.value(3), -200);
    EXPECT_TRUE(testo().contains(QStringLiteral("1.020,00")));  // the total overdue
}

TEST_F(StampaRicerche, SceltaAnnullataNonStampaENonLasciaLePartiteAperte)
{
    auto f = emesse([](CriteriRicerca &k) { k.vendite.saldo = SALDO_NONSALDATE; });
    f->criteri.partiteaperte = false;  // a print started from the choice alone
    scelta.titolo.clear();
    f->stampa();
    EXPECT_EQ(presentatore.prompt, 0);
    EXPECT_FALSE(f->criteri.partiteaperte);
    EXPECT_FALSE(scelta.offerti.isEmpty());
    EXPECT_EQ(scelta.offerti.first().value(3), QStringLiteral("APERTE"));
}

TEST_F(StampaRicerche, AnaliticoEPrimaNota)
{
    auto f = emesse([](CriteriRicerca &k) { k.vendite.ordine = 3; });  // by document date
    scelta.titolo = QStringLiteral("Elenco analitico");
    f->stampa();
    ASSERT_TRUE(f->lcaliasprint());
    EXPECT_EQ(f->lcaliasprint()->righe(), 3 + 2 + 2);  // every line of the three entries
    EXPECT_TRUE(testo().contains(QStringLiteral("Rossi & Figli")));

    scelta.titolo = QStringLiteral("Prima nota");
    f->stampa();
    ASSERT_TRUE(f->lcaliasprint());
    EXPECT_EQ(oreportenv->titoloreport, QStringLiteral("Prima nota di cassa dal 01-01-2012 al 31-12-2012"));
    EXPECT_TRUE(testo().contains(QStringLiteral("Prima nota di cassa dal 01-01-2012 al 31-12-2012")));
}

// The detailed list ordered by the invoice's number as a number, and the cash journal with its
// totals and no empty rows, as laid out, against their golden page models.
TEST_F(StampaRicerche, AnaliticoPerNumeroEPrimaNotaComeNeiFileDati)
{
    odatigen->denom = QStringLiteral("Studio Legale Prova");  // the footers name the company
    auto f = emesse([](CriteriRicerca &k) {
        k.vendite.ordine = 2;  // by number, descending
        k.vendite.crescente = false;
    });
    scelta.titolo = QStringLiteral("Elenco analitico");
    f->stampa();
    ASSERT_TRUE(f->lcaliasprint());
    const Risultato &righe = *f->lcaliasprint();
    QStringList documenti;
    for (int i = 0; i < righe.righe(); ++i) {
        const QString d = righe.valore(i, QStringLiteral("codocum")).toString().trimmed();
        if (documenti.isEmpty() || documenti.last() != d)
            documenti << d;
    }
    QStringList numeri = documenti;
    std::stable_sort(numeri.begin(), numeri.end(), [](const QString &a, const QString &b) {
        return QStringView(a).left(a.indexOf(QLatin1Char(' ')) < 0 ? a.size() : a.indexOf(QLatin1Char(' '))).toInt() >
               QStringView(b).left(b.indexOf(QLatin1Char(' ')) < 0 ? b.size() : b.indexOf(QLatin1Char(' '))).toInt();
    });
    EXPECT_EQ(documenti, numeri);
    EXPECT_EQ(documenti.size(), f->rectrovati);
    ModelloPagine m;
    ASSERT_TRUE(preparaReport(oreportenv->param_report, *oreportenv, righe, m));
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/ricercan.modello"), descriviModello(m)));


    // The cash journal of every issued document: the collection's bank line, no row for the
    // invoices' heads without cash, and the totals.
    auto g = emesse([](CriteriRicerca &k) { k.vendite.tipodocumento = TIPODOC_GENERALE; });
    scelta.titolo = QStringLiteral("Prima nota");
    g->stampa();
    ASSERT_TRUE(g->lcaliasprint());
    const Risultato &cassa = *g->lcaliasprint();
    int stampate = 0;
    for (int i = 0; i < cassa.righe(); ++i)
        if (!cassa.valore(i, QStringLiteral("contoalfa")).toString().trimmed().isEmpty() ||
            cassa.valore(i, QStringLiteral("spenimp")).toDouble() != 0)
            ++stampate;
    ASSERT_GT(stampate, 0);
    ASSERT_LT(stampate, cassa.righe());
    ASSERT_TRUE(preparaReport(oreportenv->param_report, *oreportenv, cassa, m));
    int dettagli = 0;
    for (const PaginaStampata &p : m.pagine)
        dettagli += int(p.bande.count(QStringLiteral("dettaglio")));
    EXPECT_EQ(dettagli, stampate);
    const QString modello = descriviModello(m);
    EXPECT_TRUE(modello.contains(QStringLiteral("Totale entrate")));
    EXPECT_TRUE(modello.contains(QStringLiteral("Tavrin - Studio Legale Prova - Stampato")));
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/ricercpn.modello"), modello));
    if (!cartellaSchermate().isEmpty())
        stampaSuPdf(m, QDir(cartellaSchermate()).filePath(QStringLiteral("ricercpn.pdf")));
}

TEST_F(StampaRicerche, EsportazioneRilettaUnaRigaPerRiga)
{
    CartelleDitta salva;
    pathbase = cartella.filePath(QStringLiteral("ditte/AZIENDA")) + QLatin1Char('/');
    SceltaFileScriptata file;
    auto f = emesse();
    ASSERT_EQ(f->rectrovati, 3);
    // Cancelled: nothing written.
    EXPECT_TRUE(f->esporta().isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/ditte/ESPORTAZIONI/Ricerca partite [0-9-]+\\.xlsx$")).match(file.proposto).hasMatch())
        << qPrintable(file.proposto);
    file.risposta = cartella.filePath(QStringLiteral("ricerca.xlsx"));
    ASSERT_EQ(f->esporta(), file.risposta);
    const QString foglio = QString::fromUtf8(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(foglio.count(QStringLiteral("<row ")), 1 + 3 + 2 + 2);  // the header and one row per line
    // The header row holds the 33 column names in their order.
    const QString intestazione = foglio.left(foglio.indexOf(QStringLiteral("</row>")));
    int da = 0;
    for (const QString &colonna : colonneEsportazioneRicerca()) {
        const int dove = intestazione.indexOf(QStringLiteral(">") + colonna + QStringLiteral("<"), da);
        EXPECT_GE(dove, 0) << qPrintable(colonna);
        da = std::max(da, dove);
    }
    EXPECT_EQ(colonneEsportazioneRicerca().size(), 33);

    // Read back: the entries' total once per entry, so that the column adds up to the search's
    // total; the party's address, fiscal code and VAT number from the registry.
    ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, indir, ncivico, citta, "
                                            "cap, prov, codfisc, partiva) VALUES (501, 1, 16, '50% Sconto_srl', "
                                            "'Corso Buenos Aires', '12', 'Milano', '20124', 'MI', '01234560157', '01234560157')")));
    ASSERT_EQ(f->esporta(), file.risposta);
    const auto c = celle(leggiZip(file.risposta, "xl/worksheets/sheet1.xml"));
    const int colonnaTotale = int(colonneEsportazioneRicerca().indexOf(QStringLiteral("importot")));
    const int colonnaCf = int(colonneEsportazioneRicerca().indexOf(QStringLiteral("codfisc")));
    const int colonnaIndirizzo = int(colonneEsportazioneRicerca().indexOf(QStringLiteral("indirizzo")));
    const int colonnaCliente = int(colonneEsportazioneRicerca().indexOf(QStringLiteral("codcliforn")));
    const auto ref = [](int colonna, int riga) { return QString(QChar('A' + colonna)) + QString::number(riga); };
    double somma = 0;
    int conIlCodice = 0;
    for (int riga = 2; riga <= 1 + 3 + 2 + 2; ++riga) {
        somma += c.value(ref(colonnaTotale, riga)).valore.toDouble();
        if (c.value(ref(colonnaCliente, riga)).valore == QLatin1String("16")) {
            EXPECT_EQ(c.value(ref(colonnaCf, riga)).valore, QStringLiteral("01234560157"));
            EXPECT_EQ(c.value(ref(colonnaIndirizzo, riga)).valore, QStringLiteral("Corso Buenos Aires 12"));
            ++conIlCodice;
        }
    }
    EXPECT_EQ(conIlCodice, 2);
    double attesa = 0;
    for (int i = 0; i < f->lcricerca()->righe(); ++i)
        attesa += f->lcricerca()->valore(i, QStringLiteral("importot")).toDouble();
    EXPECT_DOUBLE_EQ(somma, attesa);
    // The fiscal code kept on the entry stays as it is.
    EXPECT_TRUE(QString::fromUtf8(leggiZip(file.risposta, "xl/worksheets/sheet1.xml")).contains(QStringLiteral("RSSMRA80A01H501U")));
}

} // namespace
