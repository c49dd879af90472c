// The whole-year check of the stored entries: the repairs made without asking, the findings of
// each kind of fault, the corrections offered, the stop, the other basis's year-end entries left
// out; and what the check never does: overwrite a stored exchange rate, clear a protocol, delete
// a line that carries an amount, or store a correction that unbalances the entry.
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/registroazioni.h"
#include "frame/core/risultato.h"
#include "library/core/controlloanno.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendaserver.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Builds a company for 2012, lets a test store entries in it, runs the check and records what it
// showed, offered and printed. Seeding an entry does not post it to the totals, which start at
// zero; a total read after the run is therefore just the difference made by the corrections.
class ControlloAnno : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(libro->valido());
        // The surcharge account (not on the cash basis), the withholding account, a party of
        // the registry and a third currency.
        ASSERT_TRUE(libro->conto(QStringLiteral("401002"), QStringLiteral("Cassa previdenza"), QStringLiteral("R")));
        ASSERT_TRUE(libro->conto(QStringLiteral("201007"), QStringLiteral("Ritenute effettuate"), QStringLiteral("P")));
        ASSERT_TRUE(libro->righeTotali(2012));
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET cnap = '401002', riteffett = '201007'")));
        ASSERT_TRUE(libro->esegui(
            QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, indir, citta, cap, prov, "
                           "codfisc, partiva) VALUES (1, 2, 7, 'Studio Bianchi', 'Via Roma 1', 'Torino', '10100', "
                           "'TO', 'BNCMRA70A01L219X', '01234567890')")));
        ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.fvalute (id_valuta, nome, simbolo, cambio) "
                                                 "VALUES (1, 'Lire', 'L', 0.000516456899089), (2, 'Euro', 'E', 1), "
                                                 "(3, 'Dollaro', '$', 1.2)")));
        // The currencies and settings are written first and loaded into memory afterwards, so that
        // the check sees the rows inserted above.
        ricostruisciArrayValute(2);
        registraControlloPartitario();
        odatigen->caricadatigen();
        // Stands in for the user: it logs each text and whether a correction was offered, then
        // takes the next answer from risposte. With no answers left it replies CONTROLLO_CHIUDI,
        // so a test that sets none runs through to the last entry.
        impostaPresentatoreControllo([this](const QString &testo, bool correzione) {
            mostrati << testo;
            offerte << correzione;
            return risposte.isEmpty() ? int(CONTROLLO_CHIUDI) : risposte.takeFirst();
        });
        impostaStampaControllo([this](const Risultato &r) {
            // Cleared on each call, so the list holds the rows of the latest print only.
            stampati.clear();
            for (int i = 0; i < r.righe(); ++i)
                stampati << r.testo(i, r.indiceColonna(QStringLiteral("messaggio")));
        });
    }
    void TearDown() override
    {
        // Both callbacks captured this; they are removed before the fixture is destroyed so that
        // no later run can call into a dead object.
        impostaPresentatoreControllo({});
        impostaStampaControllo({});
    }

    // A stored entry with the header as given and the lines (account, side, amount).
    using Riga = LibroProva::RigaScritta;
    bool partita(const TestataPartita &t, const QList<Riga> &righe)
    {
        return libro->registra(t, righe, prossimaRiga_);
    }
    // A balanced movement of 100.
    bool movimento(const TestataPartita &t)
    {
        return partita(t, {{"101001", "D", 100}, {"301001", "A", 100}});
    }
    TestataPartita testata(int numreg, int settore = SETTORE_ACQUISTI, int codspesa = CODSPESA_MOVIMENTO)
    {
        return libro->testata(numreg, QDate(2012, 5, 1), settore, codspesa);
    }
    // A document with its number, date and party.
    TestataPartita documento(int numreg, int settore, bool pagamento = false)
    {
        // Party 7 is the one SetUp puts in the registry, so the document starts complete and a
        // test spoils just the field it is about. A payment differs from an invoice in three
        // fields that go together: tipo is set, madrerata points to an origin and pagcontest is
        // off.
        TestataPartita t = testata(numreg, settore, CODSPESA_FATTURA);
        t.codocum = QStringLiteral("12");
        t.datadocum = QDate(2012, 4, 20);
        t.codcliforn = 7;
        t.denom = QStringLiteral("Studio Bianchi");
        t.tipo = pagamento;
        t.madrerata = pagamento ? 1 : 0;
        t.pagcontest = !pagamento;
        return t;
    }
    QVariant campo(int numreg, const char *nome)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the entry number
        // is bound.
        return libro->leggi(QStringLiteral("SELECT %1 FROM czelnor.partcapo WHERE numreg = ?").arg(QString::fromLatin1(nome)),
                            {numreg});
    }
    int righe(int numreg)
    {
        return libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = ?"), {numreg}).toInt();
    }
    // The findings text shown for the entry, "" when it was not shown.
    QString mostrato(int numreg) const
    {
        // The blank after the number matters: without it, a search for entry 1 would also match
        // the title of entry 10.
        const QString inizio = QStringLiteral("---- Contabile n. %1 ").arg(numreg);
        for (const QString &t : mostrati)
            if (t.startsWith(inizio))
                return t;
        return QString();
    }

    std::unique_ptr<LibroProva> libro = std::make_unique<LibroProva>(2, 2012);
    RisponditoreScriptato avvisi;
    QStringList mostrati;
    QList<bool> offerte;
    // Used from the front, one for each text shown, so the order must follow the entries that have
    // findings and not the entry numbers.
    QList<int> risposte;
    QStringList stampati;

private:
    int prossimaRiga_ = 1;
};

TEST_F(ControlloAnno, RiparazioniSenzaRilievi)
{
    // Lines dated apart from their header, a rate on an entry in the year's currency, a stale
    // withholding flag: repaired in place, and no finding.
    ASSERT_TRUE(movimento(testata(1)));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.partmovi SET datareg = '2012-05-03' WHERE numreg_id = 1")));
    TestataPartita t = testata(2);
    // The seeded rate of 1.5 must end at 0, because an entry in the year's own currency has no
    // exchange rate to keep.
    t.cambio = 1.5;
    ASSERT_TRUE(movimento(t));
    t = documento(3, SETTORE_ACQUISTI);
    // The flag is set but neither line is on 201007, the withholding account in the settings, so
    // the check clears it. Entry 5 is the reverse: the flag is not set and the line of 20 on
    // 201007 turns it on.
    t.conritirpe = true;
    ASSERT_TRUE(partita(t, {{"301001", "D", 100}, {"101001", "A", 100}}));
    // A purchase payment entry keeps the protocol it carries.
    t = documento(4, SETTORE_ACQUISTI, true);
    t.protocollo = 15;
    ASSERT_TRUE(partita(t, {{"201001", "D", 100}, {"101002", "A", 100}}));
    // The withholding flag set where a line is on the withholding account.
    t = documento(5, SETTORE_ACQUISTI, true);
    ASSERT_TRUE(partita(t, {{"201001", "D", 100}, {"101002", "A", 80}, {"201007", "A", 20}}));

    // Runs the check through the action registered in SetUp, while the other tests call
    // CntlPartitario directly.
    EXPECT_TRUE(eseguiAzione(QStringLiteral("CntlPartitario")).isValid());
    EXPECT_TRUE(mostrati.isEmpty()) << qPrintable(mostrati.join(QStringLiteral("\n")));
    EXPECT_TRUE(stampati.isEmpty());
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = 1 AND "
                                          "datareg = '2012-05-01'")).toInt(), 2);
    EXPECT_EQ(campo(2, "cambio").toDouble(), 0.0);
    EXPECT_EQ(campo(3, "conritirpe").toInt(), 0);
    EXPECT_EQ(campo(4, "protocollo").toInt(), 15);
    EXPECT_EQ(campo(5, "conritirpe").toInt(), 1);
}

TEST_F(ControlloAnno, CambioMancanteRiempitoQuelloRegistratoSegnalato)
{
    // Currency 3 stands at 1.2 in the table. A rate of 0 is filled with 1.2; a stored 1.1 is kept
    // and reported; 1.2 agrees and stays silent. Currency 9 is not in the table, so its 0.7 is
    // left alone and reported as not verified. With no currency the entry takes the year's, number
    // 2, and its 3.5 drops to 0.
    struct Caso {
        int valutaorig;
        double cambio;
        double atteso;
        const char *rilievo;  // "" none
    } casi[] = {
        {3, 0, 1.2, ""},
        {3, 1.1, 1.1, "ATTENZIONE: Il cambio registrato 1.100000 differisce dal cambio attuale 1.200000: non modificato."},
        {3, 1.2, 1.2, ""},
        {9, 0.7, 0.7, "ATTENZIONE: La valuta d'origine n. 9 non risulta nella tabella delle valute: cambio non verificato."},
        {0, 3.5, 0, ""},
    };
    int numreg = 1;
    for (const Caso &c : casi) {
        TestataPartita t = testata(numreg++);
        t.valutaorig = c.valutaorig;
        t.cambio = c.cambio;
        ASSERT_TRUE(movimento(t));
    }
    ASSERT_TRUE(CntlPartitario());
    // Entries were numbered in the order of the cases, so walking the list again from 1 pairs each
    // entry with its expectation.
    numreg = 1;
    for (const Caso &c : casi) {
        SCOPED_TRACE(numreg);
        EXPECT_DOUBLE_EQ(campo(numreg, "cambio").toDouble(), c.atteso);
        const QString rilievo = QString::fromUtf8(c.rilievo);
        if (rilievo.isEmpty())
            EXPECT_TRUE(mostrato(numreg).isEmpty()) << qPrintable(mostrato(numreg));
        else
            EXPECT_TRUE(mostrato(numreg).contains(rilievo + QLatin1Char('\r'))) << qPrintable(mostrato(numreg));
        ++numreg;
    }
    // An entry without its currency takes the year's.
    EXPECT_EQ(campo(5, "valutaorig").toInt(), 2);
}

TEST_F(ControlloAnno, OgniTipoDiRilievo)
{
    // semina stores one entry under the given number and rilievo is the line its text must
    // contain; an empty one means that the entry must not be shown at all. The first two cases fix
    // the sign of the difference as debit less credit: 110 - 100 gives 10,00 and 90 - 100 gives
    // -10,00.
    struct Caso {
        std::function<bool(ControlloAnno &, int)> semina;
        const char *rilievo;
    };
    const Caso casi[] = {
        {[](ControlloAnno &f, int n) { return f.partita(f.testata(n), {{"101001", "D", 110}, {"301001", "A", 100}}); },
         "ERRORE: La scrittura non risulta in pareggio. Differenza = 10,00"},
        {[](ControlloAnno &f, int n) { return f.partita(f.testata(n), {{"101001", "D", 90}, {"301001", "A", 100}}); },
         "ERRORE: La scrittura non risulta in pareggio. Differenza = -10,00"},
        {[](ControlloAnno &f, int n) {
             TestataPartita t = f.documento(n, SETTORE_ACQUISTI);
             t.codocum.clear();
             return f.partita(t, {{"301001", "D", 100}, {"101001", "A", 100}});
         },
         "ERRORE: manca il N. documento."},
        {[](ControlloAnno &f, int n) {
             TestataPartita t = f.documento(n, SETTORE_ACQUISTI, true);
             t.datadocum = QDate();
             return f.partita(t, {{"201001", "D", 100}, {"101002", "A", 100}});
         },
         "ATTENZIONE:Controllare che non sia stata omessa la data del documento."},
        {[](ControlloAnno &f, int n) {
             TestataPartita t = f.documento(n, SETTORE_ACQUISTI, true);
             t.madrerata = 0;
             return f.partita(t, {{"201001", "D", 100}, {"101002", "A", 100}});
         },
         "ATTENZIONE: Non è indicato il riferimento alla fattura origine."},
        {[](ControlloAnno &f, int n) {
             TestataPartita t = f.documento(n, SETTORE_ACQUISTI);
             t.codcliforn = 0;
             return f.partita(t, {{"301001", "D", 100}, {"101001", "A", 100}});
         },
         "ERRORE: manca il codice anagrafico"},
        {[](ControlloAnno &f, int n) { return f.partita(f.testata(n), {{"101001", "X", 100}, {"301001", "A", 100}}); },
         "ERRORE: Movimento con segno errato."},
        {[](ControlloAnno &f, int n) { return f.partita(f.testata(n), {{"201005", "D", 100}, {"101001", "A", 100}}); },
         "ERRORE: Il tipo di scrittura NON ammette il conto 201005"},
        {[](ControlloAnno &f, int n) {
             // Balanced at 100 + 22 = 122, so the finding comes from the VAT line alone: 102003 is
             // a VAT account and 77 is not accepted as its code.
             return f.partita(f.documento(n, SETTORE_ACQUISTI),
                              {{"301001", "D", 100}, {"102003", "D", 22, "77"}, {"101001", "A", 122}});
         },
         "ERRORE: Movimento di conto IVA privo di codifica valida."},
        {[](ControlloAnno &f, int n) { return f.partita(f.testata(n), {{"101001", "D", 100}, {"301009", "A", 100}}); },
         "ERRORE: Movimento con conto inesistente: 301009"},
        {[](ControlloAnno &f, int n) {
             // The faultless entry: 105 on each side, every account in the chart and the document
             // complete. It shows that the check does not report everything it reads.
             return f.partita(f.documento(n, SETTORE_ACQUISTI), {{"301001", "D", 100}, {"201001", "A", 100}, {"101001", "D", 5}, {"401001", "A", 5}});
         },
         ""},
    };
    int numreg = 1;
    for (const Caso &c : casi)
        ASSERT_TRUE(c.semina(*this, numreg++));
    ASSERT_TRUE(CntlPartitario());
    numreg = 1;
    // Counts the cases that expect a finding, ten of the eleven, so that the print can be compared
    // with it.
    int erronee = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(numreg);
        const QString atteso = QString::fromUtf8(c.rilievo);
        if (atteso.isEmpty()) {
            EXPECT_TRUE(mostrato(numreg).isEmpty()) << qPrintable(mostrato(numreg));
        } else {
            ++erronee;
            // The carriage return in the search makes the expected text run to the end of its
            // line.
            EXPECT_TRUE(mostrato(numreg).contains(atteso + QLatin1Char('\r'))) << qPrintable(mostrato(numreg));
        }
        ++numreg;
    }
    // "Chiudi" every time: the run reaches the last entry and prints each erroneous one once;
    // nothing offered a correction.
    EXPECT_EQ(stampati.size(), erronee);
    EXPECT_EQ(stampati, mostrati);
    EXPECT_FALSE(offerte.contains(true));
}

TEST_F(ControlloAnno, TitoloDellaScrittura)
{
    TestataPartita t = documento(1, SETTORE_VENDITE);
    // The title takes its amount from importot and its date from datadocum: 20-04-2012, not the
    // registration date of 1 May.
    t.importot = 1220;
    t.causale = QStringLiteral("Parcella n. 12");
    // The extra debit of 1 has no counterpart. The balance sheet accounts give 1220 + 1 - 220 =
    // 1001 and the revenue account 1000, hence the reported 1,00.
    ASSERT_TRUE(partita(t, {{"102001", "D", 1220}, {"401001", "A", 1000}, {"201003", "A", 220, "22"},
                            {"101001", "D", 1}}));
    ASSERT_TRUE(CntlPartitario());
    ASSERT_EQ(mostrati.size(), 1);
    EXPECT_TRUE(mostrati[0].startsWith(QStringLiteral("---- Contabile n. 1 Vendita: Fattura 12/20-04-2012 1220,00\r"
                                                      "Causale: Parcella n. 12\r---------\r")))
        << qPrintable(mostrati[0]);
    EXPECT_TRUE(mostrati[0].contains(QStringLiteral("Stato patrimoniale e Conto economico non bilanciano per:1,00\r")));
}

TEST_F(ControlloAnno, RigaSenzaContoConImportoRestaQuellaVuotaSparisce)
{
    // Both entries have a line without an account. The one carrying 100 must stay and be reported,
    // since deleting it would lose an amount; the one carrying 0 is deleted, which takes entry 2
    // from three lines to two.
    ASSERT_TRUE(partita(testata(1), {{"101001", "D", 100}, {"000000", "A", 100}}));
    ASSERT_TRUE(partita(testata(2), {{"101001", "D", 100}, {"301001", "A", 100}, {"000000", "A", 0}}));
    ASSERT_TRUE(CntlPartitario());
    EXPECT_EQ(righe(1), 2);
    EXPECT_TRUE(mostrato(1).contains(QStringLiteral("ERRORE: Movimento con conto inesistente: 000000\r")));
    EXPECT_EQ(righe(2), 2);
    // The stored totals are untouched: the line that went carried nothing.
    EXPECT_EQ(libro->totale(QStringLiteral("101001"), QStringLiteral("darecompe")), 0.0);
}

TEST_F(ControlloAnno, ImportoArrotondatoEITotaliSeguono)
{
    // An entry in lire with amounts carrying decimals: rounded to whole lire, and the totals
    // take the difference in the same write.
    TestataPartita t = testata(1);
    // The entry is kept in currency 1, the lira, so 1000.4 becomes 1000 on both lines and their
    // sum is 2000.
    t.valuta = 1;
    t.valutaorig = 2;
    ASSERT_TRUE(partita(t, {{"101001", "D", 1000.4}, {"301001", "A", 1000.4}}));
    ASSERT_TRUE(CntlPartitario());
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT sum(importo) FROM czelnor.partmovi WHERE numreg_id = 1")).toDouble(), 2000.0);
    // Each side falls by 1000 - 1000.4 = -0.4. The change also reaches the group heading 300000,
    // whose total counts debit less credit: a credit lower by 0.4 raises it by 0.4.
    EXPECT_NEAR(libro->totale(QStringLiteral("101001"), QStringLiteral("darecompe")), -0.4, 1e-9);
    EXPECT_NEAR(libro->totale(QStringLiteral("301001"), QStringLiteral("averecompe")), -0.4, 1e-9);
    EXPECT_NEAR(libro->totale(QStringLiteral("300000"), QStringLiteral("totcompe")), 0.4, 1e-9);
    EXPECT_TRUE(mostrati.isEmpty());
}

TEST_F(ControlloAnno, DatiAnagraficiCorrettiDalRegistro)
{
    TestataPartita t = documento(1, SETTORE_ACQUISTI);
    t.denom.clear();
    ASSERT_TRUE(partita(t, {{"301001", "D", 100}, {"201001", "A", 100}}));
    t = documento(2, SETTORE_ACQUISTI);
    t.denom.clear();
    t.codcliforn = 8;  // no such party
    ASSERT_TRUE(partita(t, {{"301001", "D", 100}, {"201001", "A", 100}}));
    // Both corrections are accepted, but only entry 1 can be made: party 7 is in the registry.
    // Code 8 is not, so entry 2 raises the message queued below and keeps its empty name.
    risposte = {CONTROLLO_CORREGGI, CONTROLLO_CORREGGI};
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Codice anagrafico errato o inesistente. Controllare!"));
    ASSERT_TRUE(CntlPartitario());
    ASSERT_EQ(offerte, (QList<bool>{true, true}));
    // The question comes after the findings and only on the text shown to the user, which is why
    // the printed rows lack it.
    EXPECT_TRUE(mostrato(1).endsWith(QStringLiteral("Mancano i dati anagrafici\r\r---- VUOI CHE VENGA OPERATA LA CORREZIONE ? \r")));
    EXPECT_EQ(campo(1, "denom").toString(), QStringLiteral("Studio Bianchi"));
    EXPECT_EQ(campo(1, "citta").toString(), QStringLiteral("Torino"));
    EXPECT_EQ(campo(1, "partiva").toString(), QStringLiteral("01234567890"));
    EXPECT_EQ(campo(2, "denom").toString(), QString());
    // The printed row has no correction offer.
    ASSERT_EQ(stampati.size(), 2);
    EXPECT_FALSE(stampati[0].contains(QStringLiteral("VUOI")));
}

TEST_F(ControlloAnno, CassaPrevidenzaCorrettaSoloSeLaScritturaRestaInPareggio)
{
    // Sales collections with a line on the surcharge account, which is not on the cash basis.
    // 1: the surcharge on the other side of the customer's transit line: the correction keeps
    //    the balance and is made, totals following;
    // 2: on the same side: it would unbalance the entry and is refused;
    // 3: no transit line: refused.
    ASSERT_TRUE(partita(documento(1, SETTORE_VENDITE, true), {{"101002", "D", 1000}, {"401002", "D", 40}, {"102004", "A", 1040}}));
    // Taking 40 off both the surcharge and the transit line would leave 960 in credit against 1040
    // in debit. In entry 1 the same step leaves 1000 on each side, because the two lines were on
    // opposite sides.
    ASSERT_TRUE(partita(documento(2, SETTORE_VENDITE, true), {{"101002", "D", 1040}, {"401002", "A", 40}, {"102004", "A", 1000}}));
    ASSERT_TRUE(partita(documento(3, SETTORE_VENDITE, true), {{"101002", "D", 40}, {"401002", "A", 40}}));
    risposte = {CONTROLLO_CORREGGI, CONTROLLO_CORREGGI, CONTROLLO_CORREGGI};
    // Two messages for three accepted corrections: entry 1 succeeds without one, and the refusals
    // of entries 2 and 3 follow in that order.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Correzione non eseguita: la scrittura non risulterebbe in pareggio."))
        .poi(QStringLiteral("S"), QStringLiteral("Correzione non eseguita: manca il movimento sul conto 102004, la "
                                                 "scrittura non risulterebbe in pareggio."));
    ASSERT_TRUE(CntlPartitario());
    ASSERT_EQ(offerte, (QList<bool>{true, true, true}));
    EXPECT_TRUE(mostrato(1).contains(QStringLiteral("ERRORE: Cassa Naz. Previdenza trattata di cassa.\r")));
    // The surcharge line is deleted and the transit line drops from 1040 to 1000. Both cash totals
    // move by -40 with it, while the accrual total of 102004 stays at zero.
    EXPECT_EQ(righe(1), 2);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT importo FROM czelnor.partmovi WHERE numreg_id = 1 AND contoalfa = '102004'"))
                  .toDouble(),
              1000.0);
    EXPECT_EQ(libro->totale(QStringLiteral("401002"), QStringLiteral("darecassa")), -40.0);
    // The customers' transit line of a collection is on the cash basis only.
    EXPECT_EQ(libro->totale(QStringLiteral("102004"), QStringLiteral("averecassa")), -40.0);
    EXPECT_EQ(libro->totale(QStringLiteral("102004"), QStringLiteral("averecompe")), 0.0);
    EXPECT_EQ(righe(2), 3);
    EXPECT_EQ(righe(3), 2);
    // A refused correction posts nothing: the surcharge line of 40 in credit is still in entries 2
    // and 3 and its total has not moved.
    EXPECT_EQ(libro->totale(QStringLiteral("401002"), QStringLiteral("averecassa")), 0.0);
    EXPECT_EQ(avvisi.rimasti(), 0);
}

TEST_F(ControlloAnno, SmettiFermaIlControllo)
{
    for (int n = 1; n <= 3; ++n) {
        TestataPartita t = documento(n, SETTORE_ACQUISTI);
        t.denom.clear();
        ASSERT_TRUE(partita(t, {{"301001", "D", 100}, {"201001", "A", 100}}));
        // Moves the lines to a date unlike their header's, a repair made without asking, so the
        // date shows afterwards which entries the run reached.
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.partmovi SET datareg = '2012-06-01' WHERE numreg_id = ?"), {n}));
    }
    // Entry 1 is closed and entry 2 stops the run. Stopping undoes nothing: the lines of entries 1
    // and 2 have been redated, which leaves only the two of entry 3 in June, and both texts are
    // still printed. The run also still returns true.
    risposte = {CONTROLLO_CHIUDI, CONTROLLO_SMETTI};
    ASSERT_TRUE(CntlPartitario());
    EXPECT_EQ(mostrati.size(), 2);
    EXPECT_EQ(stampati.size(), 2);
    // The third entry was never reached: its lines keep their date.
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE datareg = '2012-06-01'")).toInt(), 2);
}

TEST_F(ControlloAnno, FineAnnoDellAltraBaseEsclusi)
{
    // All five entries are out of balance by 10, so any that is checked must be shown. The two COM
    // codes are skipped, with or without a number at the end, while the CAS codes and the entry
    // without a code are checked.
    const char *codici[] = {"APRECOM", "CHIUCOM1", "APRECAS", "CHIUCAS2", ""};
    int n = 1;
    for (const char *codice : codici) {
        TestataPartita t = testata(n++);
        t.codpartita = QString::fromLatin1(codice);
        ASSERT_TRUE(partita(t, {{"101001", "D", 110}, {"301001", "A", 100}}));
    }
    ASSERT_TRUE(CntlPartitario());
    // Kind 2 keeps the cash basis: the accrual year-end entries are not checked.
    EXPECT_TRUE(mostrato(1).isEmpty());
    EXPECT_TRUE(mostrato(2).isEmpty());
    EXPECT_FALSE(mostrato(3).isEmpty());
    EXPECT_FALSE(mostrato(4).isEmpty());
    EXPECT_FALSE(mostrato(5).isEmpty());
}

TEST_F(ControlloAnno, UnaLetturaFallitaESegnalata)
{
    // The year's entries cannot be read: the run says so and reports that nothing was checked.
    ASSERT_TRUE(movimento(testata(1)));
    ASSERT_TRUE(libro->esegui(QStringLiteral("ALTER TABLE czelnor.partcapo RENAME TO partcapo_via")));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Errore d"));
    // False is kept for a run that could not read the entries; a year without entries returns
    // true, as the last test of this fixture shows.
    EXPECT_FALSE(CntlPartitario());
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_TRUE(mostrati.isEmpty());
}

TEST_F(ControlloAnno, UnRegistroIllegibileNonCorreggeInSilenzio)
{
    TestataPartita t = documento(1, SETTORE_ACQUISTI);
    t.denom.clear();
    ASSERT_TRUE(partita(t, {{"301001", "D", 100}, {"201001", "A", 100}}));
    // Only the registry is lost. The entries can still be read, so the finding appears and the
    // correction is accepted, but the lookup behind it fails: the error is shown, the name stays
    // empty and the run still returns true.
    ASSERT_TRUE(libro->esegui(QStringLiteral("ALTER TABLE czelnor.anagcf RENAME TO anagcf_via")));
    risposte = {CONTROLLO_CORREGGI};
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Errore d"));
    ASSERT_TRUE(CntlPartitario());
    EXPECT_EQ(avvisi.rimasti(), 0);
    EXPECT_EQ(campo(1, "denom").toString(), QString());
}

TEST_F(ControlloAnno, AnnoSenzaScrittureNonFaNulla)
{
    ASSERT_TRUE(CntlPartitario());
    EXPECT_TRUE(mostrati.isEmpty());
    EXPECT_TRUE(stampati.isEmpty());
}

} // namespace

namespace {

// The repairs on a client-server company: the rounding of a lira entry, the redating of its
// lines and the filling of a missing rate, written in one transaction with the totals' difference.
TEST(ControlloAnnoPostgres, RiparazioniConITotali)
{
    registraSchema();
    registraViste();
    test::AziendaServerCorrente azienda(2, 2012);
    ASSERT_TRUE(azienda.valido()) << qPrintable(azienda.errore());
    database_link &link = azienda.link();
    int id = 1;
    // Each sub-account comes with both its headings, and every one gets a totals row for 2012,
    // because a correction on 301001 must also reach 300000.
    for (const char *voce : {"100000", "101000", "101001", "300000", "301000", "301001"}) {
        const QString v = QString::fromLatin1(voce);
        ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) "
                                                      "VALUES (?, ?, ?, ?, ?, 'Voce')"),
                                       {v, v.startsWith(u'1') ? QStringLiteral("A") : QStringLiteral("C"), v.left(1).toInt(),
                                        v.mid(1, 2).toInt(), v.mid(3).toInt()}));
        ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) VALUES (?, 2012, ?)"),
                                       {id++, v}));
    }
    // Header dated 1 March with lines dated 1 February, amounts of 1000.4 in lira, and a rate of
    // 0.5 on an entry whose original currency is 2: the rate must end at 0.
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, valuta, "
                                                  "valutaorig, cambio) VALUES (1, '2012-03-01', 1, 1, 1, 2, 0.5)")));
    for (const char *riga : {"1,D,101001", "2,A,301001"}) {
        const QStringList r = QString::fromLatin1(riga).split(u',');
        ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, "
                                                      "importo, gruppo, conto, sotto, contoalfa) "
                                                      "VALUES (?, 1, '2012-02-01', ?, 1000.4, ?, ?, ?, ?)"),
                                       {r[0].toInt(), r[1], r[2].left(1).toInt(), r[2].mid(1, 2).toInt(), r[2].mid(3).toInt(), r[2]}));
    }
    QStringList mostrati;
    // The presenter holds a reference to a local list, so it is removed right after the run. The
    // run is checked with EXPECT, so a failure there does not skip the removal.
    impostaPresentatoreControllo([&mostrati](const QString &testo, bool) {
        mostrati << testo;
        return int(CONTROLLO_CHIUDI);
    });
    EXPECT_TRUE(CntlPartitario());
    impostaPresentatoreControllo({});
    EXPECT_TRUE(mostrati.isEmpty()) << qPrintable(mostrati.join(u'\n'));
    auto valore = [&link](const QString &sql) {
        auto r = link.eseguiquery2(sql);
        return r && r->righe() > 0 ? r->valore(0, 0) : QVariant();
    };
    // The date in the condition lets one sum prove two repairs: it reaches 2000 only if both lines
    // were moved to 1 March and rounded to 1000.
    EXPECT_EQ(valore(QStringLiteral("SELECT sum(importo) FROM czelnor.partmovi WHERE numreg_id = 1 AND datareg = '2012-03-01'"))
                  .toDouble(),
              2000.0);
    EXPECT_EQ(valore(QStringLiteral("SELECT cambio FROM czelnor.partcapo WHERE numreg = 1")).toDouble(), 0.0);
    EXPECT_NEAR(valore(QStringLiteral("SELECT darecompe FROM czelnor.conteser WHERE vocepianoc = '101001'")).toDouble(), -0.4, 1e-9);
    EXPECT_NEAR(valore(QStringLiteral("SELECT totcompe FROM czelnor.conteser WHERE vocepianoc = '300000'")).toDouble(), 0.4, 1e-9);
}

} // namespace
