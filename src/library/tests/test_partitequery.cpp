// The journal queries: the exclusion of the other basis's year-end entries, the entry list and
// its currency flag and numeric sort, the purchase protocol check, the entries with their lines,
// the cash journal, the deletion of due items and the opening of one entry.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/argomentilistapartite.h"
#include "frame/core/registroazioni.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "library/core/partitequery.h"
#include "testsupport/azienda/aziendaserver.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own book and
// its own line counter, and can number its entries from 1 again.
class QueryPartite : public ::testing::Test {
public:
    // A fatal failure here keeps the test body from running, so the tests can use the book without
    // checking it again.
    void SetUp() override { ASSERT_TRUE(libro->valido()); }

    // A balanced two-line entry; the caller sets what matters.
    bool partita(TestataPartita t, const char *dare = "101001", const char *avere = "301001", double importo = 10)
    {
        Partita p;
        p.testata = t;
        p.righe << LibroProva::riga(QString::fromLatin1(dare), QStringLiteral("D"), importo)
                << LibroProva::riga(QString::fromLatin1(avere), QStringLiteral("A"), importo);
        // The counter moves on by 10 for each entry, more than the two lines written here, so the
        // lines of successive entries stay apart. Tests that register an entry themselves pass a
        // higher start, such as 100 or 500.
        const bool ok = libro->registra(p, prossimaRiga_);
        prossimaRiga_ += 10;
        return ok;
    }
    TestataPartita testata(int numreg, const QDate &data = QDate(2012, 5, 1), int settore = 1, int codspesa = 1)
    {
        return libro->testata(numreg, data, settore, codspesa);
    }
    // Keeps the order of the rows, so comparing the list checks the sorting as well as the
    // selection.
    QList<qint64> numeri(const Risultato &r)
    {
        QList<qint64> n;
        for (int i = 0; i < r.righe(); ++i)
            n << r.valore(i, QStringLiteral("numreg")).toLongLong();
        return n;
    }
    // The default condition matches every entry a test writes, since numbers start at 1; what is
    // missing from the result was left out by the query itself. The condition is taken by value
    // because ListaPartite extends the one it receives.
    QList<qint64> lista(Condizione c = Condizione(QStringLiteral("partcapo.numreg > ?"), {0}), int speciale = 0)
    {
        std::unique_ptr<Risultato> r;
        bool mista = true;
        EXPECT_GE(ListaPartite(r, c, {QStringLiteral("partcapo.numreg")}, mista, speciale), 0);
        // The check above is not fatal, so a missing result must still give a list; an empty one
        // makes the caller's comparison fail without a null access.
        return r ? numeri(*r) : QList<qint64>{};
    }

    std::unique_ptr<LibroProva> libro = std::make_unique<LibroProva>(2, 2012);

private:
    int prossimaRiga_ = 1;
};

TEST_F(QueryPartite, EsclusiLeAperturaEChiusureDellAltraBase)
{
    // Entries 1 to 7 in this order. Accrual codes contain COM and cash codes CAS. The digits at
    // the end matter: the exclusion binds CHIUCAS, yet it must also catch CHIUCAS2, so codes are
    // matched by their beginning and not as a whole.
    const char *codici[] = {"", " FC", "CHIUCOM1", "CHIUCOM4", "APRECOM", "CHIUCAS2", "APRECAS"};
    int n = 1;
    for (const char *codice : codici) {
        TestataPartita t = testata(n++);
        t.codpartita = QString::fromLatin1(codice);
        ASSERT_TRUE(partita(t));
    }
    // Kind 2 keeps the cash basis: the accrual year-end entries are left out.
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 6, 7}));
    ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET qualecont = 3")));
    // The kind of accounting is read from odatigen, not from the table, so the update has no
    // effect until the data are loaded again. Kind 3 then drops the cash entries 6 and 7 and
    // brings back 3, 4 and 5.
    odatigen->caricadatigen();
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5}));
    // The caller's condition ends with the exclusion, values included.
    Condizione c(QStringLiteral("partcapo.numreg > ?"), {0});
    std::unique_ptr<Risultato> r;
    bool mista = false;
    ListaPartite(r, c, {}, mista);
    // The exclusion is appended as a bracketed group, hence the closing parenthesis. Its two
    // values must follow the caller's 0, because placeholders are bound by position.
    EXPECT_TRUE(c.testo.endsWith(esclusioneFineAnno().testo + QLatin1Char(')')));
    EXPECT_EQ(c.valori, (QVariantList{0, QStringLiteral("CHIUCAS"), QStringLiteral("APRECAS")}));
}

TEST_F(QueryPartite, ValutaMistaEColonne)
{
    struct Caso {
        QList<int> valute;
        // The flag is both question and answer. Passed as true, it stays true only if the entries
        // found have different currencies; passed as false, it stays false even for lire and euro
        // together. One entry, or none, is not mixed.
        bool passato, atteso;
    } casi[] = {{{2, 2}, true, false}, {{1, 2}, true, true}, {{1, 2}, false, false}, {{1}, true, false}, {{}, true, false}};
    // Declared outside the loop, so numbers go on growing from case to case even though the
    // headers are deleted, and no entry takes the number of an earlier one.
    int numreg = 1;
    for (const Caso &c : casi) {
        ASSERT_TRUE(libro->esegui(QStringLiteral("DELETE FROM czelnor.partcapo")));
        for (int v : c.valute) {
            TestataPartita t = testata(numreg++);
            t.valuta = v;
            ASSERT_TRUE(partita(t));
        }
        std::unique_ptr<Risultato> r;
        // Built again for each case, since the call adds the exclusion to the condition it is
        // given.
        Condizione cond(QStringLiteral("partcapo.numreg > ?"), {0});
        bool mista = c.passato;
        EXPECT_EQ(ListaPartite(r, cond, {}, mista), c.valute.size());
        EXPECT_EQ(mista, c.atteso);
        ASSERT_TRUE(r);
        EXPECT_GE(r->indiceColonna(QStringLiteral("scaduto")), 0);
        // The position is part of the contract, not just the presence: the overdue column sits
        // directly after datattvers.
        EXPECT_EQ(r->indiceColonna(QStringLiteral("scaduto")), r->indiceColonna(QStringLiteral("datattvers")) + 1);
        EXPECT_TRUE(r->modificabile());
    }
}

TEST_F(QueryPartite, OrdinamentoNumericoDeiDocumenti)
{
    int n = 1;
    // Text order would put 100 before 2. Read as numbers, "10B" and "10" are both 10, and the tie
    // falls to the order the caller asked for, by entry number: 3 before 4. In the descending sort
    // the tie keeps that same order.
    for (const char *numero : {"100", "2", "10B", "10"}) {
        TestataPartita t = testata(n++);
        t.codocum = QString::fromLatin1(numero);
        ASSERT_TRUE(partita(t));
    }
    EXPECT_EQ(lista(Condizione(QStringLiteral("partcapo.numreg > ?"), {0}), 1), (QList<qint64>{2, 3, 4, 1}));
    EXPECT_EQ(lista(Condizione(QStringLiteral("partcapo.numreg > ?"), {0}), 2), (QList<qint64>{1, 3, 4, 2}));
}

TEST_F(QueryPartite, ConLeRigheUnaRigaPerRigaTrovata)
{
    TestataPartita t = testata(1);
    Partita p;
    p.testata = t;
    p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 100, QStringLiteral("22"))
            << LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), 22, QStringLiteral("22"))
            << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 122);
    ASSERT_TRUE(libro->registra(p, 100));
    // The join between lines and entries is written by the caller; the last argument of
    // ListaPartite only brings the lines into the query. Two of the three lines carry code 22, so
    // the single entry comes back twice.
    Condizione c(QStringLiteral("partmovi.numreg_id = partcapo.numreg"));
    c.e(Condizione::uguale(QStringLiteral("partmovi.codiva"), QStringLiteral("22")));
    std::unique_ptr<Risultato> r;
    bool mista = false;
    ASSERT_EQ(ListaPartite(r, c, {}, mista, 0, false, true), 2);
    EXPECT_EQ(r->valore(0, QStringLiteral("codiva")).toString(), QStringLiteral("22"));
    // A typed text is matched literally.
    Condizione simile = Condizione::contiene(QStringLiteral("partcapo.causale"), QStringLiteral("50%"));
    // The typed percent sign gets a backslash and the outer ones stay wildcards: 50% becomes
    // %50\%%, which finds the text 50% anywhere in the description.
    EXPECT_EQ(simile.valori, QVariantList{QStringLiteral("%50\\%%")});
}

struct CasoProtocollo {
    const char *descrizione;
    struct Riga {
        int protocollo;
        QDate data;
        int codspesa;
        // True marks a payment, whose protocol does not count, except together with tipofatven 9,
        // the transfer of deferred VAT, which does take a number in the sequence.
        bool tipo;
        const char *codpartita;
        int tipofatven;
        int settore;
    };
    // Written in this order as entries 1, 2, 3 and so on, which need not be the order of their
    // dates.
    std::vector<Riga> righe;
    QString messaggio;
};

TEST_F(QueryPartite, ControlloDelProtocolloAcquisti)
{
    const QString corretto = QStringLiteral("Protocollo acquisti in corretta sequenza.");
    const QString dal = QStringLiteral("Protocolli non in ordine dal n. ");
    const QDate g1(2012, 1, 10), g2(2012, 2, 10), g3(2012, 3, 10);
    // Documents are read by date and must run 1, 2, 3 without gaps or repeats; the message names
    // the first number that breaks the run. So 1, 3 reports 3, and 1, 2, 2 reports 2. A 2 dated
    // before the 1 is met first, where 1 was due, and is reported itself. Entries with an FC code
    // take part even when their codspesa is 1, which otherwise keeps an entry out.
    const std::vector<CasoProtocollo> casi = {
        {"nessun acquisto", {}, corretto},
        {"1, 2, 3", {{1, g1, 2, false, "", 0, 1}, {2, g2, 3, false, "", 0, 1}, {3, g3, 2, false, "", 0, 1}}, corretto},
        {"si parte da 2", {{2, g1, 2, false, "", 0, 1}}, dal + QStringLiteral("2")},
        {"1, 2, 2", {{1, g1, 2, false, "", 0, 1}, {2, g2, 2, false, "", 0, 1}, {2, g3, 2, false, "", 0, 1}},
         dal + QStringLiteral("2")},
        {"1, 3", {{1, g1, 2, false, "", 0, 1}, {3, g2, 2, false, "", 0, 1}}, dal + QStringLiteral("3")},
        {"2 prima di 1", {{1, g2, 2, false, "", 0, 1}, {2, g1, 2, false, "", 0, 1}}, dal + QStringLiteral("2")},
        {"un movimento FC non è un salto",
         {{1, g1, 2, false, "", 0, 1}, {2, g2, 1, false, " FC", 0, 1}, {3, g3, 2, false, "", 0, 1}},
         corretto},
        {"un giroconto di IVA sospesa non è un salto",
         {{1, g1, 2, false, "", 0, 1}, {2, g2, 2, true, "", 9, 1}, {3, g3, 2, false, "", 0, 1}},
         corretto},
        {"pagamenti, vendite, movimenti e l'anno prima non contano",
         {{1, g1, 2, false, "", 0, 1}, {1, g2, 2, true, "", 0, 1}, {7, g2, 2, false, "", 0, 2},
          {8, g2, 1, false, "", 0, 1}, {9, QDate(2011, 12, 1), 2, false, "", 0, 1}, {2, g3, 2, false, "", 0, 1}},
         corretto},
        {"un movimento FC fuori sequenza",
         {{1, g1, 2, false, "", 0, 1}, {4, g2, 1, false, "9FC", 0, 1}}, dal + QStringLiteral("4")},
    };
    for (const CasoProtocollo &c : casi) {
        ASSERT_TRUE(libro->esegui(QStringLiteral("DELETE FROM czelnor.partcapo")));
        int n = 1;
        for (const auto &r : c.righe) {
            TestataPartita t = testata(n++, r.data, r.settore, r.codspesa);
            t.protocollo = r.protocollo;
            t.tipo = r.tipo;
            t.codpartita = QString::fromLatin1(r.codpartita);
            t.tipofatven = r.tipofatven;
            ASSERT_TRUE(partita(t));
        }
        RisponditoreScriptato risposte;
        // The check reports through a message, so an answer has to be queued before the call.
        risposte.poi(QStringLiteral("S"));
        // True means that the check was carried out, not that the sequence is right: it also comes
        // back for the broken cases, and only the text tells them apart.
        EXPECT_TRUE(ControlloProtocolloAcquisti());
        // Fatal, because the next line reads the first message.
        ASSERT_EQ(risposte.visti().size(), 1);
        EXPECT_EQ(risposte.visti()[0].testo, c.messaggio) << c.descrizione;
    }
    // The menu runs it by name.
    registraAzioniLibreria();
    RisponditoreScriptato risposte;
    // The entries of the last case, 1 and 4, are still in the table, so the menu must report a
    // break. The text given here is only the beginning of the message, without the number.
    risposte.poi(QStringLiteral("S"), dal);
    ArgomentiListaPartite controllo;
    controllo.controlloProtocollo = true;
    EXPECT_TRUE(eseguiAzione(QStringLiteral("ListaPartite"), controllo).toBool());
}

// The menu's check hands no selection: the year's purchase documents are the library's, a caller's
// condition changes nothing.
TEST_F(QueryPartite, IlControlloDalMenuSelezionaGliAcquistiDellAnno)
{
    ASSERT_TRUE(libro->esegui(QStringLiteral("DELETE FROM czelnor.partcapo")));
    struct Documento {
        int protocollo;
        QDate data;
        int settore;
    };
    // Purchases 1, 2, 4 in the year; a sale numbered 3 and a purchase 3 of the year before do not
    // fill the gap.
    const Documento documenti[] = {{1, QDate(2012, 1, 10), SETTORE_ACQUISTI}, {2, QDate(2012, 2, 10), SETTORE_ACQUISTI},
                                   {3, QDate(2012, 2, 20), SETTORE_VENDITE},  {3, QDate(2011, 12, 1), SETTORE_ACQUISTI},
                                   {4, QDate(2012, 3, 10), SETTORE_ACQUISTI}};
    int n = 1;
    for (const Documento &d : documenti) {
        TestataPartita t = testata(n++, d.data, d.settore, CODSPESA_FATTURA);
        t.protocollo = d.protocollo;
        ASSERT_TRUE(partita(t));
    }
    registraAzioniLibreria();
    ArgomentiListaPartite chiamante = argomenticontrolloprotocollo();
    // This condition is true for no row. If it were applied, no purchase would be found and the
    // answer would be that of a correct sequence; the report on number 4 proves that it is
    // ignored.
    chiamante.condizione = QStringLiteral("1 = 0");
    for (const ArgomentiListaPartite &a : {argomenticontrolloprotocollo(), chiamante}) {
        EXPECT_TRUE(a.controlloProtocollo);
        RisponditoreScriptato risposte;
        risposte.poi(QStringLiteral("S"));
        EXPECT_TRUE(eseguiAzione(QStringLiteral("ListaPartite"), a).toBool());
        ASSERT_EQ(risposte.visti().size(), 1);
        EXPECT_EQ(risposte.visti()[0].testo, QStringLiteral("Protocolli non in ordine dal n. 4"));
    }
}

TEST_F(QueryPartite, PartiteConTutteLeRighe)
{
    // The first entry has the later date, so sorting by number and sorting by date give different
    // first rows.
    ASSERT_TRUE(partita(testata(1, QDate(2012, 5, 2)), "101001", "301001", 10));
    ASSERT_TRUE(partita(testata(2, QDate(2012, 5, 1)), "101002", "301002", 20));
    TestataPartita chiusura = testata(3);
    chiusura.codpartita = QStringLiteral("CHIUCOM1");  // left out in kind 2
    ASSERT_TRUE(partita(chiusura));
    // Descending on purpose: the cursor only says which entries are wanted. With no sort given,
    // the lines still come by ascending entry number.
    auto partite = odbzelnor->eseguiquery2(QStringLiteral("SELECT numreg FROM czelnor.partcapo ORDER BY numreg DESC"));
    ASSERT_TRUE(partite);
    auto righe = ListaCompletaPartite(partite.get(), QString());
    ASSERT_TRUE(righe);
    // Two entries with two lines each. The closing is in the cursor too, but the exclusion of the
    // other basis applies here as well.
    ASSERT_EQ(righe->righe(), 4);
    EXPECT_EQ(righe->nomeColonna(0), QStringLiteral("numreg_id"));
    EXPECT_EQ(righe->valore(0, QStringLiteral("numreg")).toInt(), 1);
    EXPECT_EQ(righe->valore(1, QStringLiteral("contoalfa")).toString(), QStringLiteral("301001"));
    EXPECT_EQ(righe->valore(2, QStringLiteral("numreg")).toInt(), 2);
    auto perData = ListaCompletaPartite(partite.get(), QStringLiteral("partcapo.datareg"));
    ASSERT_TRUE(perData);
    EXPECT_EQ(perData->valore(0, QStringLiteral("numreg")).toInt(), 2);
    // Without an entry cursor, the caller's condition carries the join.
    Condizione c(QStringLiteral("partcapo.numreg = partmovi.numreg_id"));
    c.e(Condizione::uguale(QStringLiteral("partmovi.contoalfa"), QStringLiteral("101002")));
    auto trovate = ListaCompletaPartite(nullptr, QString(), c);
    ASSERT_TRUE(trovate);
    ASSERT_EQ(trovate->righe(), 1);
    EXPECT_DOUBLE_EQ(trovate->valore(0, QStringLiteral("importo")).toDouble(), 20);
    // An empty entry cursor gives no line.
    Risultato vuoto(QStringLiteral("v"), {{QStringLiteral("numreg"), TipoColonna::Intero}});
    auto nessuna = ListaCompletaPartite(&vuoto, QString());
    ASSERT_TRUE(nessuna);
    EXPECT_EQ(nessuna->righe(), 0);
}

TEST_F(QueryPartite, PrimaNotaDiCassa)
{
    // A collection: bank debit first, customer credit second.
    TestataPartita incasso = testata(1, QDate(2012, 5, 3), 2, 2);
    incasso.tipo = true;
    ASSERT_TRUE(partita(incasso, "101002", "102001", 100));
    // An invoice without cash or bank lines.
    ASSERT_TRUE(partita(testata(2, QDate(2012, 5, 2), 2, 2), "102001", "401001", 50));
    // Two lines on the non-taxable advances account.
    Partita anticipi;
    anticipi.testata = testata(3, QDate(2012, 5, 1), 2, 2);
    // Balanced, 35 against 15 + 20. The cash line has a zero amount and is not the first, so the
    // entry needs a head row before it. The two lines on 103001 are summed into spenimp, giving
    // 35.
    anticipi.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 35)
                   << LibroProva::riga(QStringLiteral("103001"), QStringLiteral("A"), 15)
                   << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 0)
                   << LibroProva::riga(QStringLiteral("103001"), QStringLiteral("A"), 20);
    ASSERT_TRUE(libro->registra(anticipi, 500));
    auto partite = odbzelnor->eseguiquery2(QStringLiteral("SELECT numreg FROM czelnor.partcapo"));
    ASSERT_TRUE(partite);
    auto cassa = Primanota(*partite);
    ASSERT_TRUE(cassa);
    // An entry that opens with a cash or bank line shows just that line; otherwise a head row
    // comes first, with blank account and side and a zero amount. That gives 2 rows for entry 3, 1
    // for entry 2 and 1 for entry 1.
    ASSERT_EQ(cassa->righe(), 4);
    // By date: entry 3 (head + its cash line), entry 2 (head), entry 1 (bank line only).
    EXPECT_EQ(cassa->valore(0, QStringLiteral("numreg")).toInt(), 3);
    EXPECT_DOUBLE_EQ(cassa->valore(0, QStringLiteral("spenimp")).toDouble(), 35);
    EXPECT_EQ(cassa->valore(0, QStringLiteral("contoalfa")).toString(), QString());
    EXPECT_EQ(cassa->valore(1, QStringLiteral("contoalfa")).toString(), QStringLiteral("101001"));
    EXPECT_EQ(cassa->valore(2, QStringLiteral("numreg")).toInt(), 2);
    EXPECT_EQ(cassa->valore(2, QStringLiteral("dareavere")).toString(), QString());
    EXPECT_DOUBLE_EQ(cassa->valore(2, QStringLiteral("importo")).toDouble(), 0);
    EXPECT_EQ(cassa->valore(3, QStringLiteral("contoalfa")).toString(), QStringLiteral("101002"));
    EXPECT_DOUBLE_EQ(cassa->valore(3, QStringLiteral("importo")).toDouble(), 100);
    EXPECT_EQ(cassa->nomeColonna(cassa->numeroColonne() - 1), QStringLiteral("spenimp"));
}

TEST_F(QueryPartite, AperturaDiUnaPartita)
{
    QList<int> aperte;
    bool giaAperta = false;
    // The first function tells whether an entry is already open, the second opens one. Both
    // capture local variables, so the previous pair is kept and put back before the test ends;
    // otherwise later calls would reach variables that no longer exist.
    const AperturaPartite prima = impostaAperturaPartite({[&] { return giaAperta; }, [&](int n) { aperte << n; }});
    {
        RisponditoreScriptato risposte;
        risposte.poi(QStringLiteral("S"), QStringLiteral("Non risulta selezionata alcuna partita."));
        // Number 0 means no selection: the message appears and the opening function is not called,
        // which is why 0 is missing from the final list.
        ApriPartitaCont(0);
    }
    ApriPartitaCont(12);
    giaAperta = true;
    {
        RisponditoreScriptato risposte;
        risposte.poi(QStringLiteral("S"), QStringLiteral("Risulta già aperta una partita."));
        // An entry already open brings up a message but does not stop the request: 13 is still
        // passed on and joins 12 in the list.
        ApriPartitaCont(13);
    }
    impostaAperturaPartite(prima);
    EXPECT_EQ(aperte, (QList<int>{12, 13}));
}

TEST(CondizioneInElenco, SuPostgreSQL)
{
    DatabasePostgresProva pg;
    ASSERT_TRUE(pg.valido()) << qPrintable(pg.errore());
    auto link = pg.apriConAzienda();
    ASSERT_TRUE(link && link->aperto());
    for (int n : {3, 5, 8})
        ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.partcapo (numreg) VALUES (?)"), {n}));
    // The order of the list does not matter, and 99, which is not stored, is passed over without
    // an error. The rows come back as 3 and 8 because the query sorts them.
    const Condizione c = Condizione::inElenco(*link, QStringLiteral("numreg"), {8, 3, 99});
    auto r = link->eseguiquery({QStringLiteral("partcapo")}, {QStringLiteral("numreg")}, c.testo,
                               QStringList{QStringLiteral("numreg")}, c.valori);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 2);
    EXPECT_EQ(r->intero(0, 0), 3);
    EXPECT_EQ(r->intero(1, 0), 8);
    // An empty list has to become a condition that is valid and matches nothing. PostgreSQL
    // rejects an empty IN (), so the list cannot simply be written out as it is.
    const Condizione nessuno = Condizione::inElenco(*link, QStringLiteral("numreg"), {});
    auto vuoto = link->eseguiquery({QStringLiteral("partcapo")}, {QStringLiteral("numreg")}, nessuno.testo, std::nullopt,
                                   nessuno.valori);
    ASSERT_TRUE(vuoto);
    EXPECT_EQ(vuoto->righe(), 0);
}

} // namespace

namespace {

// The same queries on a client-server company.
TEST(QueryPartitePostgres, ListaProtocolloRigheEPrimaNota)
{
    // The queries under test take no connection and work on the current company, so this object
    // has to live until the last of them; the link serves to write the data.
    test::AziendaServerCorrente azienda(2, 2012);
    ASSERT_TRUE(azienda.valido()) << qPrintable(azienda.errore());
    database_link *link = &azienda.link();
    // Only 101002 has cassabanca set to 1, so each entry has exactly one line for the cash
    // journal.
    ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, cassabanca) "
                                                   "VALUES ('101002', 'A', 1, 1, 2, 1), ('201001', 'P', 2, 1, 1, 0)")));
    struct Voce {
        int numreg, protocollo, codspesa;
        // The protocol run is 1, 2, 3, with entry 2 counted because of its FC code. Entry 4, an
        // accrual closing with protocol 0, must disturb neither the list nor the check.
        const char *codocum, *codpartita;
    } voci[] = {{1, 1, 2, "100", ""}, {2, 2, 1, "2", " FC"}, {3, 3, 3, "10", ""}, {4, 0, 2, "7", "CHIUCOM1"}};
    // Runs across all the entries, because the line identifiers are written by hand here and must
    // not repeat.
    int idm = 1;
    for (const Voce &v : voci) {
        ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, "
                                                       "protocollo, codocum, codpartita, valuta) VALUES (?, ?, 1, ?, ?, ?, ?, 2)"),
                                        {v.numreg, QStringLiteral("2012-03-0%1").arg(v.numreg), v.codspesa, v.protocollo,
                                         QString::fromLatin1(v.codocum), QString::fromLatin1(v.codpartita)}));
        for (const char *conto : {"101002", "201001"})
            ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, dareavere, "
                                                           "importo, contoalfa) VALUES (?, ?, ?, 10, ?)"),
                                            {idm++, v.numreg, conto[0] == '1' ? QStringLiteral("D") : QStringLiteral("A"),
                                             QString::fromLatin1(conto)}));
    }
    std::unique_ptr<Risultato> r;
    Condizione c(QStringLiteral("partcapo.settore = ?"), {1});
    bool mista = true;
    // Sort 1 orders by document number read as a number, so 2, 10, 100 and not the text order 10,
    // 100, 2. The flag goes in as true and comes back false, as the entries are all in one
    // currency.
    ASSERT_EQ(ListaPartite(r, c, {}, mista, 1), 3);  // the accrual closing is left out in kind 2
    EXPECT_FALSE(mista);
    EXPECT_EQ(r->valore(0, QStringLiteral("numfat")).toInt(), 2);
    EXPECT_EQ(r->valore(2, QStringLiteral("numfat")).toInt(), 100);
    // The list just obtained serves as entry cursor here and for the cash journal below: three
    // entries with two lines each give 6 rows.
    auto righe = ListaCompletaPartite(r.get(), QStringLiteral("partcapo.datareg"));
    ASSERT_TRUE(righe);
    EXPECT_EQ(righe->righe(), 6);
    auto cassa = Primanota(*r);
    ASSERT_TRUE(cassa);
    // The bank line is the first of each entry, so no head rows are added.
    EXPECT_EQ(cassa->righe(), 3);  // one bank line per entry
    EXPECT_EQ(cassa->valore(0, QStringLiteral("contoalfa")).toString(), QStringLiteral("101002"));
    RisponditoreScriptato risposte;
    risposte.poi(QStringLiteral("S"), QStringLiteral("Protocollo acquisti in corretta sequenza."));
    EXPECT_TRUE(ControlloProtocolloAcquisti());
}

} // namespace
