// The VAT registers computed over the fixture quarter: the lines selected and numbered, the
// per-code, suspended and activated summaries and the register totals.
#include "fiscal/core/registriiva.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/tests/registriprova.h"
#include "fiscal/tests/righeflusso.h"
#include "testsupport/azienda/aziendaserver.h"
#include "testsupport/core/stampaqt.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

class RegistriIva : public RegistriProva {
protected:
    RegistroIva calcola(int tipo, QDate da, QDate a)
    {
        RichiestaRegistro r;
        r.tipo = tipo;
        r.anno = 2012;
        r.data_da = da;
        r.data_a = a;
        r.cassa = true;
        r.valuta = 2;
        const ImpostazioniRegistro imp = impostazioniRegistro().value();
        auto s = selezioneRegistro(*odbzelnor, r, imp);
        EXPECT_TRUE(s);
        return calcolaRegistro(std::move(s), r, imp);
    }
    // Rows of the printed cursor as "numreg:protocollo" for the lines (codspesa > 0).
    static QStringList linee(const Risultato &c)
    {
        QStringList l;
        for (int i = 0; i < c.righe(); ++i)
            if (c.valore(i, QStringLiteral("codspesa")).toInt() > 0)
                l << QStringLiteral("%1:%2").arg(c.valore(i, QStringLiteral("numreg")).toInt())
                         .arg(c.valore(i, QStringLiteral("protocollo")).toInt());
        return l;
    }
    // The summary rows as "label|code|taxable|tax".
    static QStringList riepilogo(const Risultato &c)
    {
        QStringList l;
        for (int i = 0; i < c.righe(); ++i) {
            if (c.valore(i, QStringLiteral("codspesa")).toInt() > 0)
                continue;
            const QString etichetta = c.valore(i, QStringLiteral("denom")).toString() +
                                      c.valore(i, QStringLiteral("indirizzo")).toString();
            l << QStringLiteral("%1|%2|%3|%4")
                     .arg(etichetta, c.valore(i, QStringLiteral("contoalfa")).toString())
                     .arg(c.valore(i, QStringLiteral("importo")).toDouble(), 0, 'f', 2)
                     .arg(c.valore(i, QStringLiteral("imposta")).toDouble(), 0, 'f', 2);
        }
        return l;
    }
};

TEST_F(RegistriIva, OnorariDelTrimestre)
{
    const QVariant prima = libro.leggi(QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(totcompe), 0) || '/' || "
                                                      "COALESCE(SUM(totcassa), 0) FROM czelnor.conteser"));
    const RegistroIva r = calcola(1, g(1, 1), g(3, 31));
    // Every line of the quarter's sales documents but those on the customers' account and on the
    // bank; the first line of each entry carries its number.
    EXPECT_EQ(linee(r.righe), (QStringList{"1:1", "1:0", "2:2", "2:0", "3:3", "3:0", "4:4", "5:5", "5:0", "6:6",
                                           "6:0", "7:7", "7:0"}));
    EXPECT_EQ(r.ultimoNumero, 7);
    EXPECT_EQ(riepilogo(r.righe),
              (QStringList{"||0.00|0.00", "Codifica IVA:||0.00|0.00", "|22|900.00|198.00", "|10|500.00|50.00",
                           "|04|300.00|12.00", "|E1|200.00|0.00", "IVA Sospesa:||0.00|0.00", "|22|1000.00|220.00",
                           "IVA Attivata:||0.00|0.00", "|22|1000.00|220.00", "****||0.00|0.00", "****||0.00|0.00"}));
    EXPECT_DOUBLE_EQ(r.totaleImponibile, 2900);
    EXPECT_DOUBLE_EQ(r.ivaDetraibile, 480);
    EXPECT_DOUBLE_EQ(r.ivaIndetraibile, 0);
    EXPECT_DOUBLE_EQ(r.totatti(), 2900);
    // The summary rows continue the entry numbers and carry the period's end.
    const int ultima = r.righe.righe() - 1;
    EXPECT_EQ(r.righe.valore(ultima, QStringLiteral("numreg")).toInt(), 7 + 12);
    EXPECT_EQ(r.righe.valore(ultima, QStringLiteral("datareg")).toDate(), g(3, 31));
    // A sales document shows the party; the account's description is on every line.
    EXPECT_EQ(r.righe.valore(0, QStringLiteral("denom")).toString(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(r.righe.valore(0, QStringLiteral("descr")).toString(), QStringLiteral("Onorari"));
    // Nothing of the books was written.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(totcompe), 0) || '/' || "
                                         "COALESCE(SUM(totcassa), 0) FROM czelnor.conteser")),
              prima);
}

TEST_F(RegistriIva, AcquistiDelTrimestre)
{
    const RegistroIva r = calcola(2, g(1, 1), g(3, 31));
    EXPECT_EQ(linee(r.righe), (QStringList{"11:1", "11:1", "12:2", "12:2", "13:3", "13:3", "14:4", "14:4"}));
    EXPECT_EQ(riepilogo(r.righe),
              (QStringList{"||0.00|0.00", "Codifica IVA:||0.00|0.00", "|22|50.00|11.00", "|10|40.00|4.00",
                           "|50|100.00|20.00", "****||0.00|0.00", "****||0.00|0.00"}));
    // Half of the telephone's 20.00 is not deductible.
    EXPECT_DOUBLE_EQ(r.totaleImponibile, 190);
    EXPECT_DOUBLE_EQ(r.ivaDetraibile, 25);
    EXPECT_DOUBLE_EQ(r.ivaIndetraibile, 10);
    EXPECT_DOUBLE_EQ(r.totatti(), 200);
    // The cost line of the half-deductible code shows its taxable and tax; the "FC" movement
    // shows its description for the party.
    bool visto = false;
    for (int i = 0; i < r.righe.righe(); ++i) {
        if (r.righe.valore(i, QStringLiteral("contoalfa")).toString() == QLatin1String("301002")) {
            EXPECT_DOUBLE_EQ(r.righe.valore(i, QStringLiteral("importo")).toDouble(), 100);
            EXPECT_DOUBLE_EQ(r.righe.valore(i, QStringLiteral("imposta")).toDouble(), 20);
            visto = true;
        }
        if (r.righe.valore(i, QStringLiteral("numreg")).toInt() == 14) {
            EXPECT_EQ(r.righe.valore(i, QStringLiteral("denom")).toString(), QStringLiteral("Cancelleria pagata in contanti"));
        }
    }
    EXPECT_TRUE(visto);
}

TEST_F(RegistriIva, UnPeriodoTardoNumeraDalPrimoGennaio)
{
    const RegistroIva r = calcola(1, g(3, 1), g(3, 31));
    // January and February count for the numbers only.
    EXPECT_EQ(linee(r.righe), (QStringList{"5:5", "5:0", "6:6", "6:0", "7:7", "7:0"}));
    EXPECT_EQ(riepilogo(r.righe),
              (QStringList{"||0.00|0.00", "Codifica IVA:||0.00|0.00", "|22|-100.00|-22.00", "IVA Sospesa:||0.00|0.00",
                           "|22|1000.00|220.00", "IVA Attivata:||0.00|0.00", "|22|1000.00|220.00", "****||0.00|0.00",
                           "****||0.00|0.00"}));
}

TEST_F(RegistriIva, NumeriRiportatiNellAnnoDiInizio)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET riportofat = 120, riportoacq = 40, datanewcon = ?"),
                             {g(1, 1)}));
    odatigen->caricadatigen();
    EXPECT_EQ(linee(calcola(1, g(1, 1), g(1, 31)).righe), (QStringList{"1:121", "1:0", "2:122", "2:0"}));
    EXPECT_EQ(linee(calcola(2, g(1, 1), g(1, 31)).righe), (QStringList{"11:41", "11:1"}));
    // In a later year the numbers start again from 1.
    ImpostazioniRegistro imp = impostazioniRegistro().value();
    EXPECT_EQ(numeroInizialeRegistro(1, 2012, imp), 120);
    EXPECT_EQ(numeroInizialeRegistro(1, 2013, imp), 0);
    EXPECT_EQ(numeroInizialeRegistro(7, 2012, imp), 0);
}

TEST_F(RegistriIva, IvaAttivataAdAliquotaZeroNonHaImponibile)
{
    int riga = 900;
    TestataPartita t = libro.testata(30, g(3, 28), SETTORE_VENDITE, CODSPESA_FATTURA);
    t.tipo = true;
    t.tipofatven = TIPOFATVEN_ATTIVAZIONE_IVA;
    t.codocum = QStringLiteral("4");
    ASSERT_TRUE(libro.registra(t, {{"101002", "D", 5}, {"102001", "A", 5}, {"201006", "D", 5, "E1"}, {"201003", "A", 5, "E1"}},
                               riga));
    const RegistroIva r = calcola(1, g(3, 1), g(3, 31));
    const QStringList s = riepilogo(r.righe);
    const qsizetype attivata = s.indexOf(QStringLiteral("IVA Attivata:||0.00|0.00"));
    ASSERT_GE(attivata, 0) << qPrintable(s.join(QLatin1Char('\n')));
    EXPECT_EQ(s.mid(attivata + 1, 2), (QStringList{"|22|1000.00|220.00", "|E1|0.00|5.00"}));
    // The tax counts as deductible, its taxable is none.
    EXPECT_DOUBLE_EQ(r.ivaDetraibile, -22 + 225);
    EXPECT_DOUBLE_EQ(r.totaleImponibile, -100 + 1000);
}

TEST_F(RegistriIva, DueRegistrazioniUgualiNonSiMescolano)
{
    // Two invoices of the same day and number, whose lines were stored in alternation.
    int riga = 700;
    for (int n : {41, 40}) {
        TestataPartita t = libro.testata(n, g(3, 30), SETTORE_VENDITE, CODSPESA_FATTURA);
        t.codocum = QStringLiteral("9");
        t.denom = QStringLiteral("Doppio %1").arg(n);
        ASSERT_TRUE(libro.registra(t, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}}, riga));
    }
    // Lines 700.. of entry 41 and 710.. of entry 40 become 801, 803, 805 and 802, 804, 806.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partmovi SET id_movi = 801 + 2 * (id_movi - 700) WHERE id_movi BETWEEN 700 AND 702")));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partmovi SET id_movi = 802 + 2 * (id_movi - 710) WHERE id_movi BETWEEN 710 AND 712")));
    const RegistroIva r = calcola(1, g(3, 30), g(3, 31));
    EXPECT_EQ(linee(r.righe), (QStringList{"40:8", "40:0", "41:9", "41:0"}));
}

TEST_F(RegistriIva, LettoABlocchiDaLeRigheEITotaliDelRegistroIntero)
{
    const struct {
        int tipo;
        QDate da, a;
    } casi[] = {
        {1, QDate(2012, 1, 1), QDate(2012, 3, 31)}, {1, QDate(2012, 2, 1), QDate(2012, 3, 31)},
        {2, QDate(2012, 1, 1), QDate(2012, 3, 31)}, {2, QDate(2012, 3, 1), QDate(2012, 3, 31)},
        {1, QDate(2012, 7, 1), QDate(2012, 7, 31)},
    };
    for (const auto &k : casi) {
        const RegistroIva intero = calcola(k.tipo, k.da, k.a);
        RichiestaRegistro r;
        r.tipo = k.tipo;
        r.anno = 2012;
        r.data_da = k.da;
        r.data_a = k.a;
        r.cassa = true;
        r.valuta = 2;
        // Each day a run of its own, and every line in one run.
        for (int blocco : {1, FlussoRegistro::BLOCCO}) {
            const QString caso =
                QStringLiteral("registro %1 dal %2, righe %3").arg(k.tipo).arg(k.da.toString()).arg(blocco);
            FlussoRegistro flusso(*odbzelnor, r, impostazioniRegistro().value(), blocco);
            ASSERT_TRUE(flusso.leggi()) << qPrintable(caso);
            const RegistroIva &g = flusso.registro();
            EXPECT_EQ(g.totaleImponibile, intero.totaleImponibile) << qPrintable(caso);
            EXPECT_EQ(g.ivaDetraibile, intero.ivaDetraibile) << qPrintable(caso);
            EXPECT_EQ(g.ivaIndetraibile, intero.ivaIndetraibile) << qPrintable(caso);
            EXPECT_EQ(g.ultimoNumero, intero.ultimoNumero) << qPrintable(caso);
            EXPECT_EQ(g.lineeEsaminate, intero.lineeEsaminate) << qPrintable(caso);
            int letti = 0;
            stesseRighe(flusso, intero.righe, caso, &letti);
            // Runs of one line: the sales by days and the purchases by protocols come in several.
            if (blocco == 1) {
                EXPECT_GT(letti, 1) << qPrintable(caso);
            }
        }
    }
}

TEST_F(RegistriIva, NessunaRigaNelPeriodo)
{
    RichiestaRegistro r;
    r.tipo = 2;
    r.anno = 2012;
    r.data_da = g(1, 1);
    r.data_a = g(1, 5);
    auto s = selezioneRegistro(*odbzelnor, r, impostazioniRegistro().value());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->righe(), 0);
}

} // namespace

namespace {

TEST_F(RegistriIva, LaDataDelBollatoSoloNelSuoCampoEAncheAllIndietro)
{
    std::optional<Esercizio> e = registraBollato(*odbzelnor, 2012, 2, g(6, 30));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->bolloacq, g(6, 30));
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bolloacq FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(6, 30));
    // A confirmed print of an earlier period moves the date back; the other fields stay.
    e = registraBollato(*odbzelnor, 2012, 2, g(3, 31));
    ASSERT_TRUE(e);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT bolloacq FROM czelnor.eserc WHERE id_anno = 2012")).toDate(), g(3, 31));
    EXPECT_FALSE(libro.leggi(QStringLiteral("SELECT bolloven FROM czelnor.eserc WHERE id_anno = 2012")).toDate().isValid());
    // A year without its row, and the kind without a field, store nothing.
    EXPECT_FALSE(registraBollato(*odbzelnor, 2099, 2, QDate(2099, 3, 31)));
    EXPECT_FALSE(registraBollato(*odbzelnor, 2012, 6, g(12, 31)));
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.eserc WHERE id_anno = 2099")).toInt(), 0);
}

} // namespace

namespace {

TEST(StatoRegistriServer, LaDataDelBollatoSulServer)
{
    AziendaServerCorrente azienda(2, 2012);
    ASSERT_TRUE(azienda.valido()) << qPrintable(azienda.errore());
    const std::optional<Esercizio> e = registraBollato(azienda.link(), 2012, 1, QDate(2012, 3, 31));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->bolloven, QDate(2012, 3, 31));
    const auto r = azienda.link().eseguiquery2(QStringLiteral("SELECT bolloven, bolloacq FROM czelnor.eserc WHERE id_anno = ?"),
                                               {2012});
    ASSERT_TRUE(r && r->righe() == 1);
    EXPECT_EQ(r->data(0, 0), QDate(2012, 3, 31));
    EXPECT_FALSE(r->data(0, 1).isValid());
    EXPECT_FALSE(registraBollato(azienda.link(), 2099, 1, QDate(2099, 3, 31)));
}

} // namespace
