// The events of the entry form's due-dates page on the entry state: what the page shows for each
// kind of entry, the instalments computed on leaving the due dates, the attestation, the
// deferred-VAT mark, the document currency, the schedule's new item and the entry's items.
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "journal/core/scadenzeenote.h"
#include "journal/core/statopartita.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class ScadenzeENote : public ::testing::Test {
protected:
    void SetUp() override
    {
        libro = std::make_unique<LibroProva>(2, 2012);
        ASSERT_TRUE(libro->valido());
        odatigen->caricadatigen();
        odatigen->puntaesercizio(2012);
        s.valutaAnno = 2;
        s.testata.valuta = 2;
    }
    std::unique_ptr<LibroProva> libro;
    StatoPartita s;
};

TEST_F(ScadenzeENote, ControlliPerTipoDiScrittura)
{
    struct Caso {
        const char *nome;
        int settore, codspesa;
        bool tipo;
        double ritirpef;
        const char *codpartita4;
        bool condizioni, rifOrigine, trasforma, attestato, ivaSospesa, riba;
        const char *versamento;
    } casi[] = {
        {"fattura di vendita", 2, 2, false, 0, " ", true, false, true, false, false, false, ""},
        {"fattura di vendita con ritenuta e RIBA", 2, 2, false, 200, "R", true, false, true, true, false, true, "Pervenuto"},
        {"fattura di acquisto con ritenuta", 1, 2, false, 200, " ", true, false, false, true, false, false,
         "Effettuato versamento a Erario"},
        {"nota di credito di vendita", 2, 3, false, 200, " ", false, false, false, false, false, false, ""},
        {"movimento", 1, 1, false, 0, " ", false, false, false, false, false, false, ""},
        {"incasso", 2, 2, true, 0, " ", false, true, false, false, true, false, ""},
        {"pagamento", 1, 2, true, 0, " ", false, true, false, false, false, false, ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        s.testata.settore = c.settore;
        s.testata.codspesa = c.codspesa;
        s.testata.tipo = c.tipo;
        s.testata.ritirpef = c.ritirpef;
        s.codpartita4 = QString::fromLatin1(c.codpartita4);
        s.controlli.riba = false;
        const ControlliScadenze k = attivaScadenze(s);
        EXPECT_EQ(k.condizioni, c.condizioni);
        EXPECT_EQ(k.rifOrigine, c.rifOrigine);
        EXPECT_EQ(k.trasforma, c.trasforma);
        EXPECT_EQ(k.attestato, c.attestato);
        EXPECT_EQ(k.ivaSospesa, c.ivaSospesa);
        EXPECT_EQ(s.controlli.riba, c.riba);
        EXPECT_EQ(k.versamento, QString::fromUtf8(c.versamento));
        EXPECT_FALSE(k.anticipoSbf);
        EXPECT_EQ(k.ritenuta, c.attestato ? QStringLiteral("200,00") : QString());
    }
    // The purchase attestation's own caption.
    s.testata.settore = 1, s.testata.codspesa = 2, s.testata.tipo = false, s.testata.ritirpef = 50;
    EXPECT_EQ(attivaScadenze(s).didascaliaAttestato, QStringLiteral("Inviato Attestato Versamento ritenuta IRPEF"));
}

TEST_F(ScadenzeENote, GeneraScadenzeConDueDateSenzaSaldo)
{
    s.testata.settore = 2, s.testata.codspesa = 2;
    s.testata.datascadf1 = QDate(2012, 4, 30);
    EXPECT_FALSE(attivaScadenze(s).generaScadenze);
    s.testata.datascadf2 = QDate(2012, 5, 31);
    EXPECT_TRUE(attivaScadenze(s).generaScadenze);
    s.testata.datasaldo = QDate(2012, 4, 1);
    EXPECT_FALSE(attivaScadenze(s).generaScadenze);
    // The schedule's new item: "F. ", the number, ": ", 28 characters of the description; the
    // code by side and RIBA.
    s.testata.numreg = 44;
    s.testata.codocum = QStringLiteral(" 12 ");
    s.testata.causale = QStringLiteral("Onorari della pratica Bianchi contro Rossi");
    s.controlli.riba = true;
    const NuovaScadenza n = nuovaScadenzaPartita(s);
    EXPECT_EQ(n.numpartita, 44);
    EXPECT_EQ(n.codelab, 112);
    EXPECT_EQ(n.descrizione, QStringLiteral("F. 12: Onorari della pratica Bianch"));
    s.testata.settore = 1;
    s.controlli.riba = false;
    EXPECT_EQ(nuovaScadenzaPartita(s).codelab, 101);
}

TEST_F(ScadenzeENote, RateAlLasciareLeDate)
{
    RisponditoreScriptato r;
    s.testata.importot = 1220;
    s.testata.ritirpef = 200;
    s.testata.riscosso = 100;
    s.testata.ritprevi = 20;
    // The first date with the second empty: the whole amount still due.
    s.testata.datascadf1 = QDate(2012, 5, 10);
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo calcolato automaticamente."));
    lasciaPrimaScadenza(s);
    EXPECT_DOUBLE_EQ(s.testata.impscad1, 900);
    // The first instalment changed by hand; the second date takes the remainder.
    s.testata.impscad1 = 600;
    s.testata.datascadf2 = QDate(2012, 6, 10);
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo"));
    lasciaSecondaScadenza(s);
    EXPECT_DOUBLE_EQ(s.testata.impscad2, 300);
    // With the second set the first is left alone, without a message.
    lasciaPrimaScadenza(s);
    EXPECT_DOUBLE_EQ(s.testata.impscad1, 600);
    // The second is recomputed also when its date is empty.
    s.testata.datascadf2 = QDate();
    s.testata.impscad2 = 5;
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo"));
    lasciaSecondaScadenza(s);
    EXPECT_DOUBLE_EQ(s.testata.impscad2, 300);
    // A year before the fiscal year is pointed out; the date stays.
    s.testata.datascadf1 = QDate(2011, 12, 31);
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare l'anno indicato"));
    lasciaRiferimentoOrigine(s);
    EXPECT_EQ(s.testata.datascadf1, QDate(2011, 12, 31));
}

TEST_F(ScadenzeENote, AttestatoIvaSospesaEValuta)
{
    RisponditoreScriptato r;
    cliccaAttestato(s, true, QDate(2012, 7, 2));
    EXPECT_TRUE(s.testata.attvers);
    EXPECT_EQ(s.testata.datattvers, QDate(2012, 7, 2));
    cliccaAttestato(s, false, QDate(2012, 7, 3));
    EXPECT_FALSE(s.testata.attvers);
    EXPECT_FALSE(s.testata.datattvers.isValid());

    EXPECT_TRUE(cliccaIvaSospesa(s, true));
    EXPECT_EQ(s.testata.tipofatven, 9);
    r.poi(QStringLiteral("N"), QStringLiteral("Confermi di togliere l'indicazione che si tratta di giroconto attivazione IVA sospesa?"));
    EXPECT_TRUE(cliccaIvaSospesa(s, false));
    EXPECT_EQ(s.testata.tipofatven, 9);
    r.poi(QStringLiteral("S"), QStringLiteral("Confermi di togliere"));
    EXPECT_FALSE(cliccaIvaSospesa(s, false));
    EXPECT_EQ(s.testata.tipofatven, 0);

    const Matrice prima = arrayvaluta;
    arrayvaluta = {{QStringLiteral("Lire"), QStringLiteral("L."), 1936.27, 1},
                   {QStringLiteral("Euro"), QStringLiteral("E"), 1.0, 2},
                   {QStringLiteral("Dollaro USA"), QStringLiteral("$"), 1.3055, 7}};
    s.testata.cambio = 0;
    EXPECT_FALSE(scegliValutaDocumento(s, 2));
    EXPECT_EQ(s.testata.valutaorig, 2);
    EXPECT_EQ(s.testata.cambio, 0);
    // A third currency: its id and its rate, which may then be typed.
    EXPECT_TRUE(scegliValutaDocumento(s, 3));
    EXPECT_EQ(s.testata.valutaorig, 7);
    EXPECT_DOUBLE_EQ(s.testata.cambio, 1.3055);
    EXPECT_FALSE(scegliValutaDocumento(s, 9));
    arrayvaluta = prima;
}

TEST_F(ScadenzeENote, VociDellaPartitaNelloScadenzario)
{
    ASSERT_TRUE(libro->esegui(QStringLiteral(
        "INSERT INTO czelnor.scadenze (scad_id, datascad, numpartita, descrscad, codelab, importo) VALUES "
        "(1, '2012-05-31', 8, 'F. 3: b', 102, 500), (2, '2012-04-30', 8, 'F. 3: a', 102, 720), "
        "(3, '2012-04-15', 9, 'altra', 101, 10), (4, '2012-04-01', 0, 'senza scrittura', 1, 99)")));
    const auto r = scadenzeDellaPartita(8);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 2);
    EXPECT_EQ(r->valore(0, QStringLiteral("datascad")).toDate(), QDate(2012, 4, 30));
    EXPECT_DOUBLE_EQ(r->valore(0, QStringLiteral("importo")).toDouble(), 720);
    EXPECT_EQ(r->valore(1, QStringLiteral("descrscad")).toString().trimmed(), QStringLiteral("F. 3: b"));
    // An entry not stored yet has none: the schedule's own items are not its.
    const auto nuova = scadenzeDellaPartita(0);
    ASSERT_TRUE(nuova);
    EXPECT_EQ(nuova->righe(), 0);
}

} // namespace
