// The figures that the fiscal prints hand their layouts: every variable that a layout reads is
// given by its print's tables, each figure of the settlement reaches LIQUIVA under the name the
// layout reads for it, and the settlement of the fixture's last quarter as its runner computes
// it, against the figures worked by hand in liquidazioniprova.h.
#include "fiscal/core/figurestampe.h"
#include "fiscal/core/lavoristampe.h"
#include "fiscal/tests/liquidazioniprova.h"
#include "frame/core/stringhe.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace tavrin;
using namespace tavrin::test;

namespace {

template <class Figure> QStringList nomi(std::span<const VariabileLayout<Figure>> tavola)
{
    QStringList l;
    for (const VariabileLayout<Figure> &v : tavola)
        l << QString::fromLatin1(v.nome);
    return l;
}

// The report parameters that a layout reads; the footer text is the environment's own.
QSet<QString> variabiliLette(const QString &layout)
{
    QFile f(cartellaShare() + QStringLiteral("/reports/") + layout + QStringLiteral(".json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << layout.toStdString();
    const QString testo = QString::fromUtf8(f.readAll());
    QSet<QString> lette;
    static const QRegularExpression variabile(QStringLiteral("oreportenv\\.([A-Za-z_0-9]+)"));
    for (const QRegularExpressionMatch &m : variabile.globalMatch(testo))
        lette.insert(m.captured(1));
    lette.remove(QStringLiteral("stampatoil"));
    return lette;
}

struct CasoLayout {
    const char *layout;
    QStringList date;  // the variables the print gives it
};

TEST(VariabiliDeiLayout, OgniVariabileLettaDaUnLayoutFiscaleHaIlSuoCampo)
{
    const QStringList comuni = nomi(variabiliComuniStampa());
    const CasoLayout casi[] = {
        {"REGIVA", comuni + nomi(variabiliRegistroIva())},
        {"GIORNALE", comuni + nomi(variabiliGiornale())},
        {"CRONO", comuni + nomi(variabiliGiornale())},
        {"LIQUIVA", comuni + nomi(variabiliLiquidazione())},
        {"COMANIVA", comuni},
        {"REGSOSP", nomi(variabiliSospesi())},
        {"CLIFOERR", nomi(variabiliAvvisiElenco())},
        // The firm's identity data of the heading sheets are the company heading the dialog adds.
        {"INTBOLLO", nomi(variabiliFogliIntestazione()) << QStringLiteral("inte")},
    };
    for (const CasoLayout &c : casi) {
        const QSet<QString> lette = variabiliLette(QString::fromLatin1(c.layout));
        if (QByteArrayView(c.layout) != "COMANIVA") {
            EXPECT_FALSE(lette.isEmpty()) << c.layout;
        }
        for (const QString &v : lette)
            EXPECT_TRUE(c.date.contains(v)) << c.layout << " legge " << v.toStdString() << " che nessun campo dà";
    }
}

TEST(VariabiliDeiLayout, UnNomeUnaVoltaSolaPerTavola)
{
    for (const QStringList &tavola : {nomi(variabiliComuniStampa()), nomi(variabiliRegistroIva()), nomi(variabiliGiornale()),
                                      nomi(variabiliLiquidazione()), nomi(variabiliSospesi()),
                                      nomi(variabiliAvvisiElenco()), nomi(variabiliFogliIntestazione())}) {
        EXPECT_EQ(QSet<QString>(tavola.begin(), tavola.end()).size(), tavola.size()) << tavola.join(u' ').toStdString();
    }
}

// Each figure a value of its own, so that a field mapped under another's name shows.
TEST(VariabiliDeiLayout, LeFigureDellaLiquidazioneArrivanoColNomeCheIlLayoutLegge)
{
    Liquidazione l;
    l.acconto = 1;
    l.imponibileVendite = 2;
    l.ivaVendite = 3;
    l.imponibileAcquisti = 4;
    l.ivaAcquisti = 99;  // not printed: its deductible and non-deductible shares are
    l.ivaIndetraibile = 5;
    l.ivaDetraibile = 6;
    l.ivaPeriodo = 7;
    l.riporto = 8;
    l.interessi = 9;
    l.dovuto = 10;
    const QVariantMap v = variabiliLayout(figureLiquidazione(l, QStringLiteral("Prospetto")), variabiliLiquidazione());
    const struct {
        const char *variabile;
        double atteso;
    } attese[] = {{"importo1", 1},  {"totatti", 2},   {"totpassi", 3},    {"totcosti", 4},
                  {"sospesi", 5},   {"totricavi", 6}, {"saldopatrim", 7}, {"totordine", 8},
                  {"saldoecon", 9}, {"sbilancio", 10}};
    for (const auto &a : attese)
        EXPECT_DOUBLE_EQ(v.value(QString::fromLatin1(a.variabile)).toDouble(), a.atteso) << a.variabile;
    EXPECT_EQ(v.value(QStringLiteral("note")).toString(), QStringLiteral("Prospetto"));
    EXPECT_EQ(v.size(), 11);
}

TEST(VariabiliDeiLayout, FigureComuniESospesi)
{
    ContestoStampaFiscale c;
    c.tipo = STAMPA_ACQUISTI;
    c.anno = 2012;
    c.valuta = 2;
    c.data_da = QDate(2012, 1, 1);
    c.data_a = QDate(2012, 3, 31);
    const QVariantMap v = variabiliLayout(figureComuni(c, QStringLiteral("Titolo"), QStringLiteral("201006")),
                                          variabiliComuniStampa());
    EXPECT_EQ(v.value(QStringLiteral("swreport")).toInt(), 2);
    EXPECT_EQ(v.value(QStringLiteral("swreport2")).toInt(), 0);
    EXPECT_EQ(v.value(QStringLiteral("titoloreport")).toString(), QStringLiteral("Titolo"));
    EXPECT_EQ(v.value(QStringLiteral("esercizio")).toInt(), 2012);
    EXPECT_EQ(v.value(QStringLiteral("data_a")).toDate(), QDate(2012, 3, 31));
    EXPECT_EQ(v.value(QStringLiteral("campo1")).toString(), QStringLiteral("201006"));
    EXPECT_EQ(periodoIntestazione(c.data_da, c.data_a), QStringLiteral("Dal 01-01-2012 al 31-03-2012"));

    ElencoSospesi e;
    e.daIncassare = 610;
    e.incassato = 110;
    e.residuo = 500;
    const QVariantMap s = variabiliLayout(figureSospesi(e, STAMPA_ACQUISTI, 2012, 2, 3), variabiliSospesi());
    EXPECT_EQ(s.value(QStringLiteral("titoloreport")).toString(), QStringLiteral("Prospetto costi sospesi ancora da pagare "));
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("totatti")).toDouble(), 610);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("totpassi")).toDouble(), 110);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("totcosti")).toDouble(), 500);
    EXPECT_EQ(s.value(QStringLiteral("pag_da")).toInt(), 3);
}

class StampaDellaLiquidazione : public LiquidazioniProva {};

// The fourth quarter of the fixture year, quarterly at 1.50 %: sales 2,000 and 1,000 (the
// suspended invoice's 500 is not taxable of the period), tax 440 + 220 and the 110 activated in
// November: 770; purchases 500 and 200, tax 110 + 44 = 154, all deductible; 616 for the period,
// 20.00 carried from the third quarter (under the minimum), interest 1.50 % of 616 + 20 - 300
// (the December advance) = 5.04, due 641.04.
TEST_F(StampaDellaLiquidazione, IlTrimestreArrivaAlLayoutColleSueFigure)
{
    ContestoStampaFiscale c;
    c.tipo = STAMPA_LIQUIDAZIONE;
    c.cassa = true;
    c.anno = 2012;
    c.valuta = 2;
    c.data_da = g(10, 1);
    c.data_a = g(12, 31);
    c.esercizio.liquitrim = true;
    c.esercizio.minimoiva = 25.82;
    auto lavoro = creaStampaFiscale(c.tipo);
    ASSERT_NE(lavoro, nullptr);
    ASSERT_EQ(lavoro->leggi(*odbzelnor, c, {}), EsitoLettura::Pronta);
    const QVariantMap v = lavoro->variabili(c);
    const struct {
        const char *variabile;
        double atteso;
    } attese[] = {{"totatti", 3000},   {"totpassi", 770},  {"totcosti", 700},      {"sospesi", 0},
                  {"totricavi", 154},  {"saldopatrim", 616}, {"totordine", 20},    {"saldoecon", 5.04},
                  {"sbilancio", 641.04}, {"importo1", 300}};
    for (const auto &a : attese)
        EXPECT_NEAR(v.value(QString::fromLatin1(a.variabile)).toDouble(), a.atteso, 0.001) << a.variabile;
    EXPECT_EQ(v.value(QStringLiteral("note")).toString(), lavoro->titolo(c));
    EXPECT_EQ(lavoro->modelli(), QStringLiteral("LIQUIVA*"));
    EXPECT_GT(lavoro->cursore().righe(), 0);
}

// With the settings row unreadable every runner stops before it reads a line, with the message
// for the user, rather than printing the register or the settlement with no settings accounts.
TEST_F(StampaDellaLiquidazione, SenzaContiDelleImpostazioniNessunaStampa)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("DROP TABLE czelnor.datigen")));
    odatigen->caricadatigen();
    const struct Caso {
        int tipo;
        const char *stampa;
    } casi[] = {
        {STAMPA_VENDITE, "registro delle vendite"},
        {STAMPA_ACQUISTI, "registro degli acquisti"},
        {STAMPA_GIORNALE, "libro giornale"},
        {STAMPA_LIQUIDAZIONE, "liquidazione del periodo"},
        {STAMPA_LIQUIDAZIONE_ANNO, "liquidazione annuale"},
        {STAMPA_DATI_COMUNICAZIONE, "comunicazione annuale"},
        {STAMPA_INCASSI_PAGAMENTI, "registro incassi e pagamenti"},
    };
    for (const Caso &k : casi) {
        ContestoStampaFiscale c;
        c.tipo = k.tipo;
        c.cassa = k.tipo == STAMPA_INCASSI_PAGAMENTI;
        c.anno = 2012;
        c.valuta = 2;
        c.data_da = g(10, 1);
        c.data_a = g(12, 31);
        auto lavoro = creaStampaFiscale(c.tipo);
        ASSERT_NE(lavoro, nullptr) << k.stampa;
        int esaminate = 0;
        EXPECT_EQ(lavoro->leggi(*odbzelnor, c, [&](int n) { esaminate = n; }), EsitoLettura::Rifiutata) << k.stampa;
        EXPECT_EQ(lavoro->rifiuto(), erroreContiImpostazioni()) << k.stampa;
        EXPECT_EQ(esaminate, 0) << k.stampa;
        EXPECT_EQ(lavoro->cursore().righe(), 0) << k.stampa;
    }
}

} // namespace
