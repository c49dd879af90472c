// The statement of a party, the transfer of entries between parties, the type-code compaction
// and the check lists of the registry, on a company with a small book of entries.
#include "frame/core/arrayfissi.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "library/core/partita.h"
#include "registry/core/controllianagrafe.h"
#include "registry/core/estrattoconto.h"
#include "registry/core/scritturarapida.h"
#include "registry/core/trasferimento.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::LibroProva;
using tavrin::test::RisponditoreScriptato;

namespace {

// Compares the exact SQL text, bound values, order and title that each option yields, without
// running a query. A change of wording in the conditions must be repeated here.
TEST(CriteriControllo, CondizioneValoriOrdineETitoloDiOgniOpzione)
{
    // A blank country counts as Italian, and otherwise the first three letters decide, so both ITA
    // and ITALIA qualify.
    const QString italiano = QStringLiteral("(rtrim(naz) = '' OR upper(substr(naz, 1, 3)) = 'ITA')");
    struct Caso {
        RichiestaControllo richiesta;
        QString condizione;
        QVariantList valori;
        QStringList ordine;
        QString titolo;
    };
    const QStringList perNome{QStringLiteral("denom"), QStringLiteral("codclifo")};
    // In the first case the type " A " is bound as "A", so the spaces around a typed code do not
    // matter. Options 4 to 7 have no title at this stage; for 4 and 5 the tests below show that
    // the finished list's title carries the number of rows found.
    const Caso casi[] = {
        {{1, 2, QStringLiteral(" A "), false, {}}, QStringLiteral("natclifo = ? AND rtrim(tipoclifo) = ?"),
         {2, QStringLiteral("A")}, perNome, QStringLiteral("Per codice tipo")},
        {{2, 1, {}, false, {}}, QStringLiteral("natclifo = ? AND rtrim(partiva) = '' AND rtrim(tipoclifo) <> 'F' AND ") + italiano,
         {1}, perNome, QStringLiteral("Soggetti privi di P.IVA")},
        {{3, 2, {}, false, {}}, QStringLiteral("natclifo = ? AND rtrim(codfisc) = '' AND ") + italiano, {2}, perNome,
         QStringLiteral("Soggetti privi di C. F. o di P.IVA")},
        {{4, 2, {}, false, {}}, QStringLiteral("natclifo = ? AND rtrim(partiva) <> '' AND ") + italiano, {2}, perNome, QString()},
        {{5, 1, {}, false, {}}, QStringLiteral("natclifo = ? AND rtrim(partiva) <> ''"), {1},
         {QStringLiteral("partiva"), QStringLiteral("denom"), QStringLiteral("codclifo")}, QString()},
        {{6, 1, {}, false, {}}, QStringLiteral("natclifo = ? AND rtrim(codfisc) <> ''"), {1},
         {QStringLiteral("codfisc"), QStringLiteral("denom"), QStringLiteral("codclifo")}, QString()},
        {{7, 2, {}, false, {}}, QStringLiteral("natclifo = ?"), {2}, {QStringLiteral("codcliexp"), QStringLiteral("codclifo")},
         QString()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.richiesta.opzione);
        const std::optional<CriteriControllo> k = criteriControllo(c.richiesta);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->condizione, c.condizione);
        EXPECT_EQ(k->valori, c.valori);
        EXPECT_EQ(k->ordine, c.ordine);
        EXPECT_EQ(k->titolo, c.titolo);
        // Every placeholder has its value.
        EXPECT_EQ(k->condizione.count(QLatin1Char('?')), k->valori.size());
    }
    // A typed type is a bound value, never part of the condition.
    const std::optional<CriteriControllo> apice = criteriControllo({1, 1, QStringLiteral("A' OR 1=1"), false, {}});
    ASSERT_TRUE(apice);
    EXPECT_FALSE(apice->condizione.contains(QStringLiteral("OR 1=1")));
    EXPECT_EQ(apice->valori.last(), QStringLiteral("A' OR 1=1"));
    // The valid options run from 1 to 7; 0 and 8 are the nearest values outside, and they give no
    // criteria at all.
    for (int opzione : {0, 8, -1})
        EXPECT_FALSE(criteriControllo({opzione, 1, {}, false, {}})) << opzione;
}

// Euro for one lira at the fixed rate, so 1936270 lire make 1000 euro. The amounts in lire below
// are chosen to give round results.
const double LIRA = 1.0 / 1936.27;

// A book whose year is kept in euro, with helpers that add parties and entries by SQL or through
// the register. It replaces shared tables of the program, which the tear-down puts back.
class Registro : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        // The shared table is kept aside before it is replaced, for the tear-down to restore.
        valute = arrayvaluta;
        // Each row holds name, symbol, value in euro and currency code, so code 1 means lire and
        // code 2 euro in the entries below.
        arrayvaluta = Matrice{{QStringLiteral("Lira"), QStringLiteral("L."), LIRA, 1},
                              {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
        // The year's currency is written before puntaesercizio selects the year, so that the
        // loaded settings already see euro.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 2")));
        odatigen->puntaesercizio(2012);
        ocodfiscali = std::make_unique<codfisc_partiva>();
    }
    void TearDown() override
    {
        arrayvaluta = valute;
        ocodfiscali.reset();
    }
    // The key is natura * 1000 + codice, so code 5 can exist on both sides, as 1005 and 2005.
    // Codes must stay below 1000 to keep the keys apart. The address is made from the name, which
    // lets a test recognise whose card it was copied from.
    void soggetto(int natura, int codice, const QString &denom, const QString &tipo = QStringLiteral("F"),
                  const QString &codfisc = QString(), const QString &partiva = QString(),
                  const QString &naz = QString(), const QString &sesso = QString())
    {
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, tipoclifo, "
                                                "codfisc, partiva, naz, sesso, indir, citta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {natura * 1000 + codice, natura, codice, denom, tipo, codfisc, partiva, naz, sesso,
                                  QStringLiteral("Via ") + denom, QStringLiteral("Roma")}));
    }
    // An entry of the party on its control account and on a revenue or cost account.
    void partita(int numreg, const QDate &data, int natura, int codice, int valuta, const QString &lato, double importo,
                 const QString &codpartita = QString())
    {
        Partita p;
        p.testata = libro.testata(numreg, data, natura == 1 ? SETTORE_VENDITE : SETTORE_ACQUISTI);
        p.testata.codcliforn = codice;
        p.testata.valuta = valuta;
        p.testata.valutaorig = valuta;
        p.testata.codpartita = codpartita;
        // Deliberately not the name on the card: the header keeps its own copy, and this value
        // shows whether a transfer has rewritten it.
        p.testata.denom = QStringLiteral("Vecchio nome");
        const QString controllo = natura == 1 ? QStringLiteral("102001") : QStringLiteral("201001");
        const QString altro = natura == 1 ? QStringLiteral("401001") : QStringLiteral("301001");
        // The second line takes the opposite side for the same amount, so the entry balances
        // whichever side the party is on.
        p.righe << LibroProva::riga(controllo, lato, importo)
                << LibroProva::riga(altro, lato == QLatin1String("D") ? QStringLiteral("A") : QStringLiteral("D"), importo);
        ASSERT_TRUE(libro.registra(p, numreg * 10));
    }
    // An entry that does not exist reads as 0, which is no party's code in these tests.
    int codicedi(int numreg)
    {
        return libro.leggi(QStringLiteral("SELECT codcliforn FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toInt();
    }
    QString denomdi(int numreg)
    {
        return libro.leggi(QStringLiteral("SELECT denom FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toString();
    }
    LibroProva libro;
    Matrice valute;
    RisponditoreScriptato risposte;
};

// One entry of a statement case; importo is in the currency given by valuta, not yet converted.
struct Riga {
    int anno;
    int valuta;
    const char *lato;
    double importo;
};
// One statement case: the entries, a carried balance in its own currency, and the results expected
// in euro. Here saldo is registrato plus the converted riporto.
struct CasoEstratto {
    const char *nome;
    std::vector<Riga> righe;
    double riporto;
    int valutariporto;
    double registrato;
    double saldo;
    const char *stato;
};

// In the first case 1936270 and 968135 lire become 1000 and 500 euro, and less the 300 credited
// that leaves 1200. A carried 1000000 lire gives 516.4569, and the expected 516.46 with a
// tolerance of 0.001 shows that the result is rounded to cents. A carried -250 against 250 gives
// zero, which closes the account.
TEST_F(Registro, EstrattoContoInValutaDellEsercizio)
{
    const CasoEstratto casi[] = {
        // Lire of early years, then euro: every line in euro.
        {"lire poi euro", {{1999, 1, "D", 1936270}, {2000, 1, "D", 968135}, {2012, 2, "A", 300}}, 0, 0, 1200, 1200,
         "Rapporto aperto"},
        // Only lire in a euro year: converted all the same.
        {"solo lire", {{1999, 1, "D", 1936270}}, 0, 0, 1000, 1000, "Rapporto aperto"},
        // Euro first, then lire registered later: each line by its own entry's currency.
        {"euro poi lire", {{2001, 2, "D", 100}, {2001, 1, "D", 1936270}}, 0, 0, 1100, 1100, "Rapporto aperto"},
        {"solo euro", {{2011, 2, "D", 100.10}, {2012, 2, "A", 40.05}}, 0, 0, 60.05, 60.05, "Rapporto aperto"},
        // A carried balance in lire counts as its euro equivalent.
        {"riporto in lire", {}, 1000000, 1, 0, 516.46, "Rapporto aperto"},
        {"riporto che chiude", {{2012, 2, "D", 250}}, -250, 2, 250, 0, "Rapporto Chiuso"},
        {"niente", {}, 0, 0, 0, 0, "Rapporto Chiuso"},
    };
    int numreg = 1;
    // The cases share one book, so each gets its own party code, and numreg keeps running so that
    // no entry number is used twice.
    int codice = 1;
    for (const CasoEstratto &c : casi) {
        SCOPED_TRACE(c.nome);
        soggetto(1, codice, QString::fromLatin1(c.nome));
        for (const Riga &r : c.righe)
            partita(numreg++, QDate(r.anno, 3, 1), 1, codice, r.valuta, QString::fromLatin1(r.lato), r.importo);
        Estratto e;
        ASSERT_EQ(calcolaestratto({1, codice, 0, false, c.riporto, c.valutariporto}, e), EsitoEstratto::Calcolato);
        EXPECT_NEAR(e.registrato, c.registrato, 0.001);
        EXPECT_NEAR(e.saldo, c.saldo, 0.001);
        EXPECT_EQ(statoestratto(e), QString::fromLatin1(c.stato));
        ++codice;
    }
}

// Lire that cannot be converted for want of the lira's rate never count as euro.
TEST_F(Registro, EstrattoContoSenzaCambioDellaLiraNonECalcolato)
{
    soggetto(1, 7, QStringLiteral("Verdi"));
    partita(1, QDate(1999, 3, 1), 1, 7, 1, QStringLiteral("D"), 1936270);
    Estratto e;
    // The same statement works while the lira's rate is there, so the failure below can only come
    // from the rate.
    ASSERT_EQ(calcolaestratto({1, 7, 0, false, 0, 0}, e), EsitoEstratto::Calcolato);
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    EXPECT_EQ(calcolaestratto({1, 7, 0, false, 0, 0}, e), EsitoEstratto::Errore);
    EXPECT_TRUE(ultimoErrore().messaggio.contains(QStringLiteral("tabella delle valute")));
    // The same Estratto is used again on purpose: it held 1000 from the first call, and a failure
    // must not leave that figure behind.
    EXPECT_EQ(e.saldo, 0);
    soggetto(1, 8, QStringLiteral("Neri"));
    // This party has no entries, so the error comes from the carried balance in lire alone.
    EXPECT_EQ(calcolaestratto({1, 8, 0, false, 1000000, 1}, e), EsitoEstratto::Errore);
}

// Of the four entries only the first counts for the customer. The 70 belongs to the supplier with
// the same code, the 30 has a codpartita beginning with X, and the 20 falls after the year being
// used.
TEST_F(Registro, EstrattoContoEscludeAltroLatoMarcheXEdEserciziSuccessivi)
{
    soggetto(1, 5, QStringLiteral("Rossi"));
    soggetto(2, 5, QStringLiteral("Bianchi"));
    partita(1, QDate(2012, 1, 10), 1, 5, 2, QStringLiteral("D"), 100);
    partita(2, QDate(2012, 1, 11), 2, 5, 2, QStringLiteral("A"), 70);   // a supplier of the same code
    partita(3, QDate(2012, 1, 12), 1, 5, 2, QStringLiteral("D"), 30, QStringLiteral("XIMP"));
    partita(4, QDate(2013, 1, 12), 1, 5, 2, QStringLiteral("D"), 20);   // after the year's last day
    Estratto e;
    ASSERT_EQ(calcolaestratto({1, 5, 0, false, 0, 0}, e), EsitoEstratto::Calcolato);
    EXPECT_NEAR(e.saldo, 100, 0.001);
    ASSERT_EQ(calcolaestratto({2, 5, 0, false, 0, 0}, e), EsitoEstratto::Calcolato);
    // Credits count as negative, so a supplier's 70 on side A gives -70.
    EXPECT_NEAR(e.saldo, -70, 0.001);
    // A carried balance without its currency computes nothing.
    EXPECT_EQ(calcolaestratto({1, 5, 0, false, 10, 0}, e), EsitoEstratto::ValutaRiporto);
}

// The request gives nature, receiver, giver and starting date, in that order. One book goes
// through a dated transfer, an undated one, an empty one and the refusals, so each step depends on
// what the earlier ones moved.
TEST_F(Registro, TrasferimentoDellePartiteDiUnSoggetto)
{
    soggetto(1, 10, QStringLiteral("Cedente"));
    soggetto(1, 20, QStringLiteral("Ricevente"));
    soggetto(2, 10, QStringLiteral("Fornitore 10"));
    partita(1, QDate(2011, 5, 1), 1, 10, 2, QStringLiteral("D"), 100);
    partita(2, QDate(2012, 2, 28), 1, 10, 2, QStringLiteral("D"), 200);
    partita(3, QDate(2012, 3, 1), 1, 10, 2, QStringLiteral("D"), 300);
    partita(4, QDate(2012, 3, 2), 2, 10, 2, QStringLiteral("A"), 400);                       // other side
    partita(5, QDate(2012, 3, 3), 1, 10, 2, QStringLiteral("D"), 500, QStringLiteral("XA")); // marked X

    // From a date: that very day moves, the day before stays.
    RisultatoTrasferimento r = trasferiscipartite({1, 20, 10, QDate(2012, 3, 1)});
    ASSERT_EQ(r.esito, EsitoTrasferimento::Trasferite);
    EXPECT_EQ(r.partite, 1);
    EXPECT_EQ(codicedi(3), 20);
    EXPECT_EQ(denomdi(3), QStringLiteral("Ricevente"));
    // The address on the header is a copy too and must follow the new party, not only the code and
    // the name.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT indirizzo FROM czelnor.partcapo WHERE numreg = 3")).toString(),
              QStringLiteral("Via Ricevente"));
    EXPECT_EQ(codicedi(2), 10);
    // Without a date every year moves; the other side and the X entries stay.
    r = trasferiscipartite({1, 20, 10, QDate()});
    ASSERT_EQ(r.esito, EsitoTrasferimento::Trasferite);
    // Entries 1 and 2 are left to move: 3 went with the dated transfer, 4 is the supplier's and 5
    // is marked X.
    EXPECT_EQ(r.partite, 2);
    EXPECT_EQ(codicedi(1), 20);
    EXPECT_EQ(codicedi(2), 20);
    EXPECT_EQ(codicedi(4), 10);
    EXPECT_EQ(codicedi(5), 10);
    // Lines and amounts untouched.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = 1")).toInt(), 2);
    // Nothing left to move.
    EXPECT_EQ(trasferiscipartite({1, 20, 10, QDate()}).esito, EsitoTrasferimento::Nessuna);
    // The same code as giver and receiver rewrites the snapshot and counts the entries.
    r = trasferiscipartite({1, 20, 20, QDate()});
    EXPECT_EQ(r.esito, EsitoTrasferimento::Trasferite);
    // Party 20 now holds entries 1, 2 and 3. Their code does not change, yet they are counted
    // because the copied data is written again.
    EXPECT_EQ(r.partite, 3);
    // A receiver without a card of the nature is refused before anything is written.
    EXPECT_EQ(trasferiscipartite({1, 99, 20, QDate()}).esito, EsitoTrasferimento::CodiceInesistente);
    // Code 20 has a card as a customer only, so as receiver for nature 2 it does not exist.
    EXPECT_EQ(trasferiscipartite({2, 20, 10, QDate()}).esito, EsitoTrasferimento::CodiceInesistente);
    EXPECT_EQ(codicedi(1), 20);
    EXPECT_EQ(denominazionesoggetto(20, 1).value_or(QStringLiteral("?")), QStringLiteral("Ricevente"));
    // The "?" would appear only if no value came back. A code without a card must give a value
    // that is empty, so "no such party" stays distinct from a failed read.
    EXPECT_EQ(denominazionesoggetto(20, 2).value_or(QStringLiteral("?")), QString());
    EXPECT_EQ(denominazionesoggetto(0, 1).value_or(QStringLiteral("?")), QString());
}

// A transfer either moves the lot or nothing. The failure is placed at the third of four headers,
// so that writes already made have to be undone.
TEST_F(Registro, UnGuastoAMetaTrasferimentoLasciaIDueSoggettiComErano)
{
    soggetto(1, 10, QStringLiteral("Cedente"));
    soggetto(1, 20, QStringLiteral("Ricevente"));
    // The amounts are 100, 200, 300 and 400, so the giver's balance is 1000 as long as none of
    // them has moved.
    for (int n = 1; n <= 4; ++n)
        partita(n, QDate(2012, 1, n), 1, 10, 2, QStringLiteral("D"), 100 * n);
    // The third header's write fails.
    ASSERT_TRUE(libro.esegui(QStringLiteral("CREATE TRIGGER czelnor.guasto BEFORE UPDATE ON partcapo "
                                            "WHEN NEW.numreg = 3 BEGIN SELECT RAISE(ABORT, 'guasto'); END")));
    const RisultatoTrasferimento r = trasferiscipartite({1, 20, 10, QDate()});
    EXPECT_EQ(r.esito, EsitoTrasferimento::Errore);
    EXPECT_EQ(r.partite, 0);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(codicedi(n), 10) << n;
        EXPECT_EQ(denomdi(n), QStringLiteral("Vecchio nome")) << n;
    }
    // No transaction may stay open after the failure, or later writes would end up inside it.
    EXPECT_EQ(odbzelnor->txnlevel(), 0);
    Estratto cedente, ricevente;
    ASSERT_EQ(calcolaestratto({1, 10, 0, false, 0, 0}, cedente), EsitoEstratto::Calcolato);
    ASSERT_EQ(calcolaestratto({1, 20, 0, false, 0, 0}, ricevente), EsitoEstratto::Calcolato);
    EXPECT_NEAR(cedente.saldo, 1000, 0.001);
    EXPECT_NEAR(ricevente.saldo, 0, 0.001);
    // Once mended the same transfer moves all four.
    ASSERT_TRUE(libro.esegui(QStringLiteral("DROP TRIGGER czelnor.guasto")));
    EXPECT_EQ(trasferiscipartite({1, 20, 10, QDate()}).partite, 4);
}

// Follows the password of the optional procedures from nothing set, through being set, to being
// withdrawn, in a temporary folder.
TEST_F(Registro, PasswordDelleProcedureOpzionali)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    impostacartellaprocedure(cartella.path());
    // Nothing set: offered to no firm, and no password accepted.
    EXPECT_FALSE(procedureofferte(QStringLiteral("01234567890")));
    // With no password set, an empty one must not count as a match.
    EXPECT_FALSE(passwordprocedure(QString()));
    EXPECT_FALSE(passwordprocedure(QStringLiteral("segreta")));
    ASSERT_TRUE(scriviprocedureopzionali({QStringLiteral("01234567890")}, QStringLiteral("parola segreta")));
    // Spaces around the firm's number are ignored, whereas the password below must match exactly,
    // trailing space and capitals included.
    EXPECT_TRUE(procedureofferte(QStringLiteral(" 01234567890 ")));
    EXPECT_FALSE(procedureofferte(QStringLiteral("11111111111")));
    EXPECT_TRUE(passwordprocedure(QStringLiteral("parola segreta")));
    EXPECT_FALSE(passwordprocedure(QStringLiteral("parola segreta ")));
    EXPECT_FALSE(passwordprocedure(QStringLiteral("Parola segreta")));
    // The file holds a salted slow hash, never the password.
    QFile f(fileprocedureopzionali());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are examined, so the password would be found in whichever field it had been
    // written.
    const QByteArray testo = f.readAll();
    EXPECT_FALSE(testo.contains("parola segreta"));
    EXPECT_TRUE(testo.contains("argon2id"));
    // Writing an empty list and an empty password withdraws the old password; the file's earlier
    // content must not go on being accepted.
    ASSERT_TRUE(scriviprocedureopzionali({}, QString()));
    EXPECT_FALSE(passwordprocedure(QStringLiteral("parola segreta")));
    // The folder setting outlives the test, and the temporary folder is about to be deleted.
    impostacartellaprocedure(QString());
}

// One case: the present type, the codes and sex on the card, and the type expected.
struct CasoTipo {
    const char *tipo, *codfisc, *partiva, *sesso, *atteso;
};

TEST_F(Registro, TipoDaiCodiciFiscali)
{
    // Without codes the result is F. A P.IVA alone, or an eleven-digit codfisc equal to it, gives
    // G. A personal codfisc alone gives A, unless the sex is known and the type is not already A,
    // and then F. With both codes, F and M become P, while S and a blank type become D.
    const CasoTipo casi[] = {
        {"S", "", "", "", "F"},
        {"G", "01234567890", "01234567890", "", "G"},
        {"F", "", "01234567890", "", "G"},
        {"E", "RSSMRA80A01H501U", "", "", "A"},
        {"E", "RSSMRA80A01H501U", "", "M", "F"},
        {"A", "RSSMRA80A01H501U", "", "M", "A"},
        {"S", "RSSMRA80A01H501U", "01234567890", "", "D"},
        {"F", "RSSMRA80A01H501U", "01234567890", "", "P"},
        {"M", "RSSMRA80A01H501U", "01234567890", "", "P"},
        {"", "RSSMRA80A01H501U", "01234567890", "", "D"},
    };
    for (const CasoTipo &c : casi)
        EXPECT_EQ(tipodaicodici(QString::fromLatin1(c.tipo), QString::fromLatin1(c.codfisc), QString::fromLatin1(c.partiva),
                                QString::fromLatin1(c.sesso)),
                  QString::fromLatin1(c.atteso))
            << c.tipo << " " << c.codfisc << " " << c.partiva;
}

// Runs the same derivation over the stored cards of both natures and checks the count as well as
// the types.
TEST_F(Registro, CompattazioneDeiTipiSuEntrambeLeNature)
{
    soggetto(1, 1, QStringLiteral("Uno"), QStringLiteral("S"), QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("01234567890"));
    soggetto(1, 2, QStringLiteral("Due"), QStringLiteral("F"), QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("01234567890"));
    soggetto(2, 3, QStringLiteral("Tre"), QStringLiteral("E"), QStringLiteral("RSSMRA80A01H501U"));
    soggetto(2, 4, QStringLiteral("Quattro"), QStringLiteral(" "));
    soggetto(2, 5, QStringLiteral("Cinque"), QStringLiteral("G"), QStringLiteral("01234567890"), QStringLiteral("01234567890"));
    // Only changed cards are counted: S to D, F to P, E to A and blank to F make four, and the
    // fifth is G already.
    EXPECT_EQ(compattatipi().value_or(-1), 4);
    auto tipo = [&](int natura, int codice) {
        return libro.leggi(QStringLiteral("SELECT tipoclifo FROM czelnor.anagcf WHERE natclifo = ? AND codclifo = ?"),
                           {natura, codice})
            .toString();
    };
    EXPECT_EQ(tipo(1, 1), QStringLiteral("D"));
    EXPECT_EQ(tipo(1, 2), QStringLiteral("P"));
    EXPECT_EQ(tipo(2, 3), QStringLiteral("A"));
    EXPECT_EQ(tipo(2, 4), QStringLiteral("F"));  // a blank type is filled
    EXPECT_EQ(tipo(2, 5), QStringLiteral("G"));
    // A second run finds nothing to change, so the types it assigns are stable.
    EXPECT_EQ(compattatipi().value_or(-1), 0);
}

// Seven suppliers differ in one respect each, so every list below can be worked out by hand. The
// single customer has type A and must stay out of the lists of nature 2.
TEST_F(Registro, ListeDiControllo)
{
    // The last digit is a check digit. The digits in odd places add up to 12, those in even
    // places, doubled and with 10 counted as 1, to 11; 23 needs 7 more to reach a multiple of ten.
    // The next supplier ends in 8 and so fails.
    soggetto(2, 1, QStringLiteral("Alfa"), QStringLiteral("G"), QString(), QStringLiteral("00743110157"));  // valid
    soggetto(2, 2, QStringLiteral("Beta"), QStringLiteral("G"), QString(), QStringLiteral("00743110158"));
    soggetto(2, 3, QStringLiteral("Gamma"), QStringLiteral("D"), QString(), QStringLiteral("12345"), QStringLiteral("ITALIA"));
    soggetto(2, 4, QStringLiteral("Delta"), QStringLiteral("F"));
    soggetto(2, 5, QStringLiteral("Epsilon"), QStringLiteral("D"), QString(), QString(), QStringLiteral("FRANCIA"));
    soggetto(2, 6, QStringLiteral("Zeta"), QStringLiteral("A"), QString(), QString(), QStringLiteral("ITALIA"));
    soggetto(2, 7, QStringLiteral("Eta"), QStringLiteral("A"));
    soggetto(1, 8, QStringLiteral("Cliente"), QStringLiteral("A"));

    // Beta fails on the check digit and Gamma on its length. Their numbers come back with "E: " in
    // front, and the title carries the count.
    ListaControllo c = controlloanagrafe({4, 2, {}, false, {}});
    ASSERT_EQ(c.esito, EsitoLista::Pronto);
    EXPECT_EQ(c.titolo, QStringLiteral("Soggetti con P.IVA errata: 2"));
    ASSERT_EQ(c.righe->righe(), 2);
    EXPECT_EQ(c.righe->valore(0, QStringLiteral("partiva")).toString(), QStringLiteral("E: 00743110158"));
    EXPECT_EQ(c.righe->valore(1, QStringLiteral("partiva")).toString(), QStringLiteral("E: 12345"));

    // Delta is left out for its type F and Epsilon for its foreign country. Eta has no country and
    // Zeta is ITALIA, so both count as Italian, listed by name.
    c = controlloanagrafe({2, 2, {}, false, {}});
    ASSERT_EQ(c.esito, EsitoLista::Pronto);
    QStringList nomi;
    for (int i = 0; i < c.righe->righe(); ++i)
        nomi << c.righe->valore(i, QStringLiteral("denom")).toString();
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("Eta"), QStringLiteral("Zeta")}));

    // Option 1 needs a type and the movement filter needs a date. Each lack has its own outcome,
    // so neither is confused with an empty list.
    EXPECT_EQ(controlloanagrafe({1, 2, {}, false, {}}).esito, EsitoLista::MancaTipo);
    c = controlloanagrafe({1, 2, QStringLiteral("A"), false, {}});
    ASSERT_EQ(c.esito, EsitoLista::Pronto);
    EXPECT_EQ(c.righe->righe(), 2);
    EXPECT_EQ(controlloanagrafe({3, 2, {}, true, {}}).esito, EsitoLista::MancaData);

    // The movement filter keeps the parties without entries, with code 0.
    partita(1, QDate(2012, 4, 1), 2, 6, 2, QStringLiteral("A"), 10);
    // Zeta has an entry on that very day and keeps its code 6; Eta has none and stays in the list
    // with code 0.
    c = controlloanagrafe({2, 2, {}, true, QDate(2012, 4, 1)});
    ASSERT_EQ(c.esito, EsitoLista::Pronto);
    ASSERT_EQ(c.righe->righe(), 2);
    EXPECT_EQ(c.righe->valore(0, QStringLiteral("codclifo")).toInt(), 0);
    EXPECT_EQ(c.righe->valore(1, QStringLiteral("codclifo")).toInt(), 6);
    // A day later the only entry falls before the date. Parties without movement do not make a
    // list on their own, so the outcome is empty and not a list of zero codes.
    EXPECT_EQ(controlloanagrafe({2, 2, {}, true, QDate(2012, 4, 2)}).esito, EsitoLista::Vuoto);
    EXPECT_EQ(controlloanagrafe({3, 1, {}, true, QDate(2012, 4, 1)}).esito, EsitoLista::Vuoto);
}

// The values give groups of one, two and three. The single A drops out, which leaves 2 + 3 = 5
// rows, sorted so that the first is a B.
TEST_F(Registro, DuplicatiInGruppi)
{
    const char *iva[] = {"A", "B", "B", "C", "C", "C"};
    int codice = 1;
    for (const char *v : iva) {
        soggetto(1, codice, QStringLiteral("N%1").arg(codice), QStringLiteral("G"), QString(), QString::fromLatin1(v));
        ++codice;
    }
    ListaControllo c = controlloanagrafe({5, 1, {}, false, {}});
    ASSERT_EQ(c.esito, EsitoLista::Pronto);
    EXPECT_EQ(c.righe->righe(), 5);
    EXPECT_EQ(c.conteggio, 5);
    EXPECT_EQ(c.titolo, QStringLiteral("P.IVA duplicate: 5"));
    EXPECT_EQ(c.righe->numeroColonne(), 6);
    EXPECT_EQ(c.righe->valore(0, QStringLiteral("partiva")).toString(), QStringLiteral("B"));
    // These six cards have no codfisc at all, and blanks do not count as duplicates of one
    // another.
    EXPECT_EQ(controlloanagrafe({6, 1, {}, false, {}}).esito, EsitoLista::Vuoto);
}

// One quick entry and the single outcome expected of it: a question answered No, a refusal with
// its message, or an entry form opened with the given type.
struct CasoScrittura {
    const char *nome;
    const char *settore;     // the type's operation code ("" for a manual entry)
    bool pagata;             // the type is settled at registration
    int natura;              // the party's nature
    const char *numero;
    QDate datadoc;
    const char *domanda;     // the question expected, answered No ("" none)
    const char *messaggio;   // the refusal expected ("" the entry opens)
    int tipo;                // the type number or kind handed to the entry form
};

TEST_F(Registro, ScritturaRapidaConUnaCausale)
{
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET natura = 1")));
    // The year is selected again after its natura has been changed in the table, so that the
    // loaded settings see the new value.
    odatigen->puntaesercizio(2012);
    // A document from 1985 is refused with the same message as one without a number. The type of
    // sector FV is refused for a party of nature 2. A usable type hands on its number, 31, while
    // the supplier's manual entry hands on -11.
    const CasoScrittura casi[] = {
        {"fattura di vendita", "FV", false, 1, "7", QDate(2012, 4, 2), "", "", 31},
        {"senza numero", "FV", false, 1, "", QDate(2012, 4, 2), "", "Dati del documento insufficienti", 0},
        {"documento del 1985", "FV", false, 1, "7", QDate(1985, 4, 2), "", "Dati del documento insufficienti", 0},
        {"pagamento: domanda", "PV", false, 1, "", QDate(), "La causale presuppone", "", 0},
        {"vendita a un fornitore", "FV", false, 2, "7", QDate(2012, 4, 2), "", "Causale incompatibile con il soggetto.", 0},
        {"acquisto pagato", "FA", true, 2, "9", QDate(2012, 4, 2), "", "", 31},
        {"manuale di un fornitore", "", false, 2, "", QDate(), "", "", -11},
    };
    for (const CasoScrittura &c : casi) {
        SCOPED_TRACE(c.nome);
        // The table holds one type at a time, and each round inserts it again with the same id, so
        // the old row must go first.
        ASSERT_TRUE(libro.esegui(QStringLiteral("DELETE FROM czelnor.causcapo")));
        ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.causcapo (id_causc, numcau, causale, settore, tipomov) "
                                                "VALUES (1, 31, 'Parcella', ?, ?)"),
                                 {QString::fromLatin1(c.settore), c.pagata ? 1 : 0}));
        RichiestaScrittura r;
        r.parte.natclifo = c.natura;
        r.parte.codclifo = 5;
        r.parte.denom = QStringLiteral("Soggetto");
        // With a sector the entry goes through type 31, without one it is a manual entry with no
        // type; both fields have to agree.
        r.sorgente = *c.settore ? 2 : 3;
        r.causpecifica = *c.settore ? 31 : 0;
        r.documento = 1;
        r.datareg = QDate(2012, 4, 2);
        r.datadoc = c.datadoc;
        r.importo = 100;
        r.numero = QString::fromLatin1(c.numero);
        r.saldocontestuale = true;
        r.contosaldo = QStringLiteral("101002");
        // The answer is queued only when a question is expected, and before the call that asks it.
        if (*c.domanda)
            risposte.poi(QStringLiteral("N"), QString::fromLatin1(c.domanda));
        const PreparazioneScrittura p = preparascrittura(r, {});
        // After a No the user already knows why nothing opened, so the message must be empty; a
        // refusal must explain itself.
        if (*c.messaggio || *c.domanda) {
            EXPECT_FALSE(p.pronta);
            if (*c.messaggio)
                EXPECT_TRUE(p.messaggio.startsWith(QString::fromLatin1(c.messaggio))) << qPrintable(p.messaggio);
            else
                EXPECT_TRUE(p.messaggio.isEmpty()) << qPrintable(p.messaggio);
            continue;
        }
        ASSERT_TRUE(p.pronta) << qPrintable(p.messaggio);
        EXPECT_EQ(p.parametri.tipo, c.tipo);
        // A positive number refers to a stored type, which must come along with it; the negative
        // manual kind has none.
        EXPECT_EQ(p.parametri.causale.has_value(), c.tipo > 0);
        // A type settled at registration gives the settled flag and no settlement account.
        EXPECT_TRUE(p.parametri.saldata);
        EXPECT_EQ(p.parametri.contosaldo, c.pagata ? QString() : QStringLiteral("101002"));
    }
}

} // namespace
