// The ledger search's condition and order against a fixture of entries.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "journal/core/ricercapartite.h"
#include "library/core/condizione.h"
#include "journal/tests/libroricerche.h"
#include "testsupport/azienda/aziendaserver.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QSet>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Checks that the ledger search finds the right entries in the right order, on SQLite and again on
// PostgreSQL. Tables of cases each alter a copy of the base criteria, and a shared checker runs
// the search, reads the entry numbers from the result and compares them with the expected list.
// For PostgreSQL the same entries are first written to a server company, which must stay open
// while the cases run. Further tests cover refused input, values bound as parameters, the state a
// search writes back into its criteria, and the parsing of typed numbers.
class RicercaPartite : public LibroRicerche {
protected:
    // Returns a new object at each call, so a test can alter its criteria without affecting
    // another. The period is the whole of 2012 and both invoice pages start from invoices and
    // credit notes; a case that sets nothing else therefore expects 3, 2, 1 on the issued side and
    // 6, 5 on the purchases.
    CriteriRicerca criteri() const
    {
        CriteriRicerca k;
        k.data_da = QDate(2012, 1, 1);
        k.data_a = QDate(2012, 12, 31);
        k.vendite.tipodocumento = TIPODOC_FATTURENOTE;
        k.acquisti.tipodocumento = TIPODOC_FATTURENOTE;
        return k;
    }
    // The entry numbers of the hits, in their order.
    static QList<int> numeri(const EsitoRicerca &e)
    {
        QList<int> n;
        // The column is looked up by name once, before the loop, so the helper doesn't depend on
        // where the query places it.
        const int c = e.risultato->indiceColonna(QStringLiteral("numreg"));
        for (int i = 0; i < e.risultato->righe(); ++i)
            n << int(e.risultato->intero(i, c));
        return n;
    }
};

// One row of a case table: the search type, a change to make to the base criteria, and the entry
// numbers that must come back. An empty expected list means a search that succeeds with no hits,
// which is different from a refused search.
struct Caso {
    const char *descrizione;
    int tipo;
    std::function<void(CriteriRicerca &)> imposta;
    QList<int> attesi;   // in this order
    // Left false where the case is about which entries match; a case that checks the order must
    // set it to true, or a wrong order would pass.
    bool ordinati = false;  // false: compared as a set
};

// The expected numbers belong to the fixture's entries: 1, 2 and 3 are the issued invoices and
// notes of 2012, 4 a collection, 5 and 6 purchases, 7 and 8 other movements. A change to one of
// those entries can alter the result of many rows here. The same criterion number has a different
// meaning on each page: 7 is the dossier on the issued page and the protocol on the purchase page.
const QList<Caso> &casi()
{
    // Built on the first call and kept, so the reference returned stays valid and both engines run
    // on the same table.
    static const QList<Caso> c = {
        {"emesse: fatture e note", RICERCA_EMESSE, [](CriteriRicerca &) {}, {3, 2, 1}, true},
        {"emesse: fatture", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.tipodocumento = TIPODOC_FATTURE; }, {1, 2}},
        {"emesse: note di credito", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.tipodocumento = TIPODOC_NOTE; }, {3}},
        {"emesse: pagamenti", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.tipodocumento = TIPODOC_PAGAMENTI; }, {4}},
        {"emesse: generale", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.tipodocumento = TIPODOC_GENERALE; }, {1, 2, 3, 4}},
        {"emesse: saldate", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.saldo = SALDO_SALDATE; }, {2}},
        {"emesse: saldate dopo il periodo non contano", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.saldo = SALDO_SALDATE; k.data_a = QDate(2012, 2, 28); }, {}},
        {"emesse: non saldate", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.saldo = SALDO_NONSALDATE; }, {1, 3}},
        {"emesse: scadenza nel periodo (seconda scadenza)", RICERCA_EMESSE,
         [](CriteriRicerca &k) {
             // Narrowing the period to March leaves only entry 2, whose second due date lies in
             // it. A search that looked at the first due date alone would miss it.
             k.vendite.saldo = SALDO_SCADENZA;
             k.data_da = QDate(2012, 3, 1);
             k.data_a = QDate(2012, 3, 31);
         },
         {2}},
        {"emesse: incassi nel periodo ignorano il tipo e la numerazione", RICERCA_EMESSE,
         [](CriteriRicerca &k) {
             // The collections search must ignore the next three settings. Applied to the
             // invoices, the credit note type or the numbering "B" would each give entry 3 alone;
             // the result here is 4 and 10, the same as without them.
             k.vendite.saldo = SALDO_INCASSI;
             k.vendite.tipodocumento = TIPODOC_NOTE;
             k.aggiuntiva = true;
             k.num2fatture = QStringLiteral("B");
         },
         {4, 10}},
        {"emesse: incassi con il criterio esclusivo", RICERCA_EMESSE,
         [](CriteriRicerca &k) {
             // Unlike the document type, the exclusive criterion still narrows the collections: of
             // 4 and 10, only 4 belongs to customer 15.
             k.vendite.saldo = SALDO_INCASSI;
             k.vendite.esclusivo = 3;
             k.testoricerca = QStringLiteral("15");
         },
         {4}},
        {"emesse: ritenuta si", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.ritenuta = 2; }, {1}},
        {"emesse: ritenuta no", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.ritenuta = 3; }, {2, 3}},
        {"emesse: attestato non pervenuto", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.attestato = 2; }, {1, 3}},
        {"emesse: attestato pervenuto", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.attestato = 3; }, {2}},
        {"emesse: numerazione aggiuntiva", RICERCA_EMESSE,
         [](CriteriRicerca &k) {
             k.aggiuntiva = true;
             k.num2fatture = QStringLiteral("B");
         },
         {3}},
        {"emesse: cliente per nome", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 2; k.testoricerca = QStringLiteral(" rossi "); }, {1}},
        {"emesse: codice cliente", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 3; k.testoricerca = QStringLiteral("15"); }, {1, 3}},
        {"emesse: partita IVA", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 4; k.testoricerca = QStringLiteral("01234567890"); }, {1}},
        {"emesse: partita IVA incompleta non trova", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 4; k.testoricerca = QStringLiteral("0123456789"); }, {}},
        {"emesse: codice fiscale", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 5; k.testoricerca = QStringLiteral("RSSMRA80A01H501U"); }, {1}},
        {"emesse: importo con la virgola e i punti", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 6; k.testoricerca = QStringLiteral("1.220,00"); }, {1}},
        {"emesse: fascicolo", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 7; k.testoricerca = QStringLiteral("F-1"); }, {1}},
        {"emesse: numero fattura", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 8; k.testoricerca = QStringLiteral("10"); }, {2}},
        {"emesse: codice particolare", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 9; k.testoricerca = QStringLiteral("AB"); }, {2}},
        {"emesse: codice IVA di una riga non IVA", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 10; k.testoricerca = QStringLiteral("22"); }, {1}},
        {"emesse: natura", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 11; k.testoricerca = QStringLiteral("VP1"); }, {2}},
        {"emesse: codice cliente e ritenuta insieme", RICERCA_EMESSE,
         [](CriteriRicerca &k) {
             // The criteria are joined with AND. Customer 15 alone gives 1 and 3, withholding "no"
             // alone gives 2 and 3, and the two together leave 3.
             k.vendite.esclusivo = 3;
             k.testoricerca = QStringLiteral("15");
             k.vendite.ritenuta = 3;
         },
         {3}},
        // Typed characters of SQL and LIKE are text.
        {"nome con % letterale", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 2; k.testoricerca = QStringLiteral("%"); }, {2}},
        {"nome con _ letterale", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 2; k.testoricerca = QStringLiteral("o_s"); }, {2}},
        {"nome con apice", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 2; k.testoricerca = QStringLiteral("O'B"); }, {3}},
        {"nome con barra rovescia", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 2; k.testoricerca = QStringLiteral("\\"); }, {3}},
        {"nome che chiude la stringa SQL", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 2; k.testoricerca = QStringLiteral("' OR '1'='1"); }, {}},
        {"numero fattura che chiude la stringa SQL", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 8; k.testoricerca = QStringLiteral("9' OR ''='"); }, {}},
        {"acquisti: fatture e note", RICERCA_ACQUISTI, [](CriteriRicerca &) {}, {6, 5}, true},
        {"acquisti: codice IVA su tre righe, una volta", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.acquisti.esclusivo = 10; k.testoricerca = QStringLiteral("10"); }, {6}, true},
        {"acquisti: protocollo", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.acquisti.esclusivo = 7; k.testoricerca = QStringLiteral("2"); }, {6}},
        {"acquisti: fornitore", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.acquisti.esclusivo = 2; k.testoricerca = QStringLiteral("uno"); }, {5}},
        {"acquisti: versamento non effettuato", RICERCA_ACQUISTI, [](CriteriRicerca &k) { k.acquisti.attestato = 4; }, {6}},
        {"acquisti: versamento effettuato", RICERCA_ACQUISTI, [](CriteriRicerca &k) { k.acquisti.attestato = 5; }, {5}},
        {"acquisti: attestato inviato", RICERCA_ACQUISTI, [](CriteriRicerca &k) { k.acquisti.attestato = 3; }, {5}},
        {"generale: tutte nel periodo", RICERCA_GENERALE, [](CriteriRicerca &) {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"generale: escludi fatture", RICERCA_GENERALE, [](CriteriRicerca &k) { k.escludifatture = true; }, {7, 8}},
        {"generale: codice cliente", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 2; k.testoricerca = QStringLiteral("15"); }, {1, 3, 4}},
        {"generale: codice fornitore -1", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 3; k.testoricerca = QStringLiteral("-1"); }, {6}},
        {"generale: partita IVA cliente", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 4; k.testoricerca = QStringLiteral("01234567890"); }, {1}},
        {"generale: partita IVA cliente non trova fornitori", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 6; k.testoricerca = QStringLiteral("01234567890"); }, {}},
        {"generale: importo operazione", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 8; k.testoricerca = QStringLiteral("500"); }, {2}},
        {"generale: rettifica", RICERCA_GENERALE, [](CriteriRicerca &k) { k.generale = 9; k.testoricerca = QStringLiteral("x"); }, {7}},
        {"generale: apertura", RICERCA_GENERALE, [](CriteriRicerca &k) { k.generale = 10; k.testoricerca = QStringLiteral("x"); }, {8}},
        {"generale: riferimento prima nota", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 11; k.testoricerca = QStringLiteral("5"); }, {5}},
        {"generale: codice IVA", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 13; k.testoricerca = QStringLiteral("10"); }, {6}},
        {"generale: natura", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 14; k.testoricerca = QStringLiteral("VP1"); }, {2}},
        {"generale: causale con % letterale", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 15; k.testoricerca = QStringLiteral("100%"); }, {7}},
        {"generale: causale senza maiuscole", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 15; k.testoricerca = QStringLiteral("parcella"); }, {1}},
        {"generale: importo contropartita 12,50", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 16; k.testoricerca = QStringLiteral("12,50"); }, {7}},
        {"generale: ordine crescente", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.ordinecrescente = true; k.escludifatture = true; }, {8, 7}, true},
        // Orders.
        {"emesse: numero fattura crescente, per valore", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.ordine = 2; k.vendite.crescente = true; }, {1, 2, 3}, true},
        {"emesse: numero fattura decrescente", RICERCA_EMESSE, [](CriteriRicerca &k) { k.vendite.ordine = 2; }, {3, 2, 1}, true},
        {"emesse: data registrazione crescente", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.ordine = 7; k.vendite.crescente = true; }, {1, 2, 3}, true},
        {"emesse: data scadenza, sempre crescente", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.ordine = 5; }, {3, 1, 2}, true},
        {"emesse: codice cliente, sempre crescente", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.ordine = 6; }, {3, 1, 2}, true},
        {"acquisti: data scadenza", RICERCA_ACQUISTI, [](CriteriRicerca &k) { k.acquisti.ordine = 5; }, {5, 6}, true},
        {"acquisti: protocollo decrescente", RICERCA_ACQUISTI, [](CriteriRicerca &k) { k.acquisti.ordine = 6; }, {6, 5}, true},
        {"acquisti: protocollo crescente", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.acquisti.ordine = 6; k.acquisti.crescente = true; }, {5, 6}, true},
        {"acquisti: codice fornitore", RICERCA_ACQUISTI, [](CriteriRicerca &k) { k.acquisti.ordine = 7; }, {6, 5}, true},
        // The checks of the customer and supplier list.
        {"controllo 7 (codice 99999) sulle emesse", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.llspesom = 1; k.ricercaattiva = 7; }, {10}},
        {"controllo 8 (tipo diverso) sulle emesse", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.llspesom = 1; k.ricercaattiva = 8; }, {3, 10}},
        {"controllo 4 (SI) sugli acquisti", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.llspesom = 2; k.ricercaattiva = 4; }, {6}},
        {"controllo 5 (NO) sugli acquisti", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.llspesom = 2; k.ricercaattiva = 5; }, {5}},
        {"controllo 6 (codice -1) sugli acquisti", RICERCA_ACQUISTI,
         [](CriteriRicerca &k) { k.llspesom = 2; k.ricercaattiva = 6; }, {6}},
        {"controllo senza numero: solo il lato", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.llspesom = 1; k.ricercaattiva = 0; }, {1, 2, 3, 10}},
    };
    return c;
}

// Every case of the table on the company of the link now open.
void verificaCasi(const CriteriRicerca &base, const char *motore, const QList<Caso> &tabella = casi())
{
    for (const Caso &c : tabella) {
        // The copy is needed because the search writes into the criteria it receives, such as the
        // active search number and the open-items mode. With a shared object one case would change
        // the next.
        CriteriRicerca k = base;
        c.imposta(k);
        const auto esito = cercapartite(c.tipo, k);
        // A refused search has no result to read, so the check stops here. ASSERT leaves only this
        // function: the remaining cases of the table are skipped, while the calling test goes on.
        ASSERT_TRUE(esito) << motore << ": " << c.descrizione;
        // Keeps the numbers in the order of the rows, with repetitions, since both the order and
        // the duplicates are checked below.
        QList<int> trovati;
        const int cn = esito->risultato->indiceColonna(QStringLiteral("numreg"));
        for (int i = 0; i < esito->risultato->righe(); ++i)
            trovati << int(esito->risultato->intero(i, cn));
        // An ordered case compares the two lists directly, which also catches an entry listed
        // twice.
        if (c.ordinati) {
            EXPECT_EQ(trovati, c.attesi) << motore << ": " << c.descrizione;
        } else {
            // Comparing as sets drops repetitions: 6, 6, 6 would equal the expected 6. The size
            // check that follows catches this, as it compares 3 with 1.
            EXPECT_EQ(QSet<int>(trovati.begin(), trovati.end()), QSet<int>(c.attesi.begin(), c.attesi.end()))
                << motore << ": " << c.descrizione;
            EXPECT_EQ(trovati.size(), c.attesi.size()) << motore << ": " << c.descrizione << ": an entry listed twice";
        }
        // The count reported by the search is a value of its own beside the rows, so it is checked
        // apart: an entry matched through three lines must count as one there too.
        EXPECT_EQ(esito->rectrovati, c.attesi.size()) << motore << ": " << c.descrizione;
    }
}

// Runs on the fixture's own company; the engine's name only labels the failures, so that they can
// be told from those of the PostgreSQL run.
TEST_F(RicercaPartite, OgniCriterioDaSoloEInsieme) { verificaCasi(criteri(), "SQLite"); }

// The entries written on a PostgreSQL company with the fixture's VAT accounts, and the cases
// of the table run on it.
void verificaSuPostgreSQL(const QList<Partita> &partite, const CriteriRicerca &base, const QList<Caso> &tabella)
{
    // The search takes no link as an argument and works on the company now open. This object must
    // therefore live until the cases at the end of the function have run.
    test::AziendaServerCorrente azienda(2, 2012);
    ASSERT_TRUE(azienda.valido()) << qPrintable(azienda.errore());
    database_link &link = azienda.link();
    // These are the VAT accounts used by the lines of the entries, for example 201003 in the sales
    // invoices. They have to be in place before the entries are written and searched.
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("UPDATE czelnor.datigen SET ivaven = ?, ivaacq = ?"),
                                   {QStringLiteral("201003"), QStringLiteral("102003")}));
    // The update above changes only the table; the settings held in memory are read again here so
    // that they agree with it.
    azienda.dati().caricadatigen();
    {
        // The block ends the transaction before the searches start, so they run on committed
        // entries.
        Transazione t(link);
        ASSERT_TRUE(t.aperta());
        // Line numbers run on across the entries instead of starting again at 1 for each, so no
        // two lines share an id.
        int riga = 1;
        // Taken by value because the loop writes the line ids, and the caller's list is const.
        for (Partita p : partite) {
            for (RigaPartita &r : p.righe)
                r.id_movi = riga++;
            ASSERT_TRUE(scriviTestataERighe(t, p)) << p.testata.numreg;
        }
        ASSERT_TRUE(t.commit());
    }
    verificaCasi(base, "PostgreSQL", tabella);
}

// Uses the same entries and the same table as the SQLite run, so both engines must agree on the
// hits and on their order, including the treatment of upper and lower case and of literal % and _.
TEST_F(RicercaPartite, OgniCriterioSuPostgreSQL) { verificaSuPostgreSQL(partiteDiProva(), criteri(), casi()); }

TEST_F(RicercaPartite, UnCriterioNumericoNonNumericoNonCercaNulla)
{
    // The number in riga is the criterion's row on the page that tipo selects, so the same field
    // covers the issued, purchase and general searches.
    struct CasoNumerico {
        int tipo, riga;
        const char *testo;
    } casiNumerici[] = {{RICERCA_EMESSE, 3, "abc"}, {RICERCA_EMESSE, 6, "12.5"}, {RICERCA_ACQUISTI, 7, "2x"},
                        {RICERCA_GENERALE, 2, "15%"}, {RICERCA_GENERALE, 11, "1 OR 1=1"}, {RICERCA_GENERALE, 16, "12,5,0"}};
    for (const CasoNumerico &c : casiNumerici) {
        // Created anew for each case, so that the one message scripted below belongs to this
        // search alone.
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Dato non numerico."));
        CriteriRicerca k = criteri();
        k.testoricerca = QString::fromLatin1(c.testo);
        // The row number goes only to the page being searched. On another page it would have no
        // part in this search, and the expected refusal would not be tested.
        if (c.tipo == RICERCA_EMESSE)
            k.vendite.esclusivo = c.riga;
        else if (c.tipo == RICERCA_ACQUISTI)
            k.acquisti.esclusivo = c.riga;
        else
            k.generale = c.riga;
        // The refusal is an empty result, not one with zero rows, so a caller can tell bad input
        // from a search without hits.
        EXPECT_FALSE(cercapartite(c.tipo, k)) << c.testo;
        // Nothing left in the script means that the message was really shown; the empty result
        // alone would not prove it.
        EXPECT_EQ(r.rimasti(), 0) << c.testo;
    }
}

// A text the engine cannot take (100 KB) or one holding NUL, which a bound text loses so that
// it would match every entry, is refused with a message before any query.
TEST_F(RicercaPartite, TestoTroppoLungoOConNulRifiutato)
{
    // The message also decides the expected outcome: with a text the search must be refused, with
    // an empty one it must run.
    struct CasoTesto {
        const char *descrizione;
        QString testo;
        QString messaggio;  // "" searched
    };
    const QString lungo = QStringLiteral("troppo lungo");
    const QString nullo = QStringLiteral("carattere nullo");
    // The limit is inclusive: a text of exactly the maximum length is searched and one character
    // more is refused. A NUL is refused both alone and between other characters.
    const CasoTesto casiTesto[] = {
        {"100 KB", QString(100 * 1024, u'a'), lungo},
        {"un carattere oltre", QString(Condizione::LUNGHEZZA_MASSIMA_RICERCA + 1, u'a'), lungo},
        {"solo NUL", QString(QChar(0)), nullo},
        {"NUL in mezzo", QStringLiteral("ros") + QChar(0) + QStringLiteral("si"), nullo},
        {"al limite", QString(Condizione::LUNGHEZZA_MASSIMA_RICERCA, u'a'), QString()},
    };
    for (const CasoTesto &c : casiTesto) {
        SCOPED_TRACE(c.descrizione);
        RisponditoreScriptato r;
        // A message is scripted only for the refused cases; the text at the limit must be searched
        // without one.
        if (!c.messaggio.isEmpty())
            r.poi(QStringLiteral("S"), c.messaggio);
        CriteriRicerca k = criteri();
        k.vendite.esclusivo = 2;  // the name contains the text
        k.testoricerca = c.testo;
        const auto esito = cercapartite(RICERCA_EMESSE, k);
        EXPECT_EQ(bool(esito), c.messaggio.isEmpty());
        // The text at the limit is a valid search, but no customer's name contains so long a run
        // of "a", hence a result with zero hits.
        if (esito) {
            EXPECT_EQ(esito->rectrovati, 0);
        }
        EXPECT_EQ(r.rimasti(), 0);
    }
}

TEST_F(RicercaPartite, ValoriLegatiENonScrittiNelTesto)
{
    CriteriRicerca k = criteri();
    k.vendite.esclusivo = 2;
    k.testoricerca = QStringLiteral("x' OR 1=1 --");
    // Builds the condition without running it, so the SQL text and its bound values can be
    // examined separately.
    const SelezioneRicerca s = selezioneRicerca(RICERCA_EMESSE, k);
    EXPECT_FALSE(s.condizione.testo.contains(QStringLiteral("OR 1=1")));
    // Placeholders and values are matched by position, so their numbers must be equal; one too
    // many on either side would make the statement fail or shift the values.
    EXPECT_EQ(s.condizione.testo.count(QLatin1Char('?')), s.condizione.valori.size());
    // The typed text travels whole as a value, in upper case and between two % for a "contains"
    // match. Its quote is not doubled, since a bound value needs no escaping.
    EXPECT_TRUE(s.condizione.valori.contains(QStringLiteral("%X' OR 1=1 --%")));
}

TEST_F(RicercaPartite, StatoDellaRicerca)
{
    // Settlement row 3 starts open-items mode; in it, both pages search with row 3.
    CriteriRicerca k = criteri();
    // The same criteria object is passed to both searches on purpose: the mode started by the
    // first must still hold in the second.
    k.vendite.saldo = SALDO_NONSALDATE;
    ASSERT_TRUE(cercapartite(RICERCA_EMESSE, k));
    EXPECT_TRUE(k.partiteaperte);
    EXPECT_EQ(k.ricercaattiva, RICERCA_EMESSE);
    // Asks for settled purchases while open-items mode is on. The search must put the choice back
    // to unsettled, otherwise the list would be empty instead of 6 and 5.
    k.acquisti.saldo = SALDO_SALDATE;
    const auto acquisti = cercapartite(RICERCA_ACQUISTI, k);
    ASSERT_TRUE(acquisti);
    EXPECT_EQ(k.acquisti.saldo, SALDO_NONSALDATE);
    EXPECT_EQ(numeri(*acquisti), (QList<int>{6, 5}));  // neither is settled
    EXPECT_EQ(k.ricercaattiva, RICERCA_ACQUISTI);

    // A check keeps its number; the first key of an order other than the default is kept.
    CriteriRicerca controllo = criteri();
    // With a check of the list active, ricercaattiva holds the check's number. An ordinary search
    // replaces it with the search type, but here 5 must survive.
    controllo.llspesom = 2;
    controllo.ricercaattiva = 5;
    const auto c = cercapartite(RICERCA_ACQUISTI, controllo);
    ASSERT_TRUE(c);
    EXPECT_EQ(controllo.ricercaattiva, 5);
    EXPECT_EQ(c->sortcriterio, QStringLiteral("partcapo.datareg"));

    // The default order leaves the sort key empty; only a chosen order reports one.
    CriteriRicerca ordine = criteri();
    EXPECT_TRUE(cercapartite(RICERCA_EMESSE, ordine)->sortcriterio.isEmpty());
    ordine.vendite.ordine = 3;
    EXPECT_EQ(cercapartite(RICERCA_EMESSE, ordine)->sortcriterio, QStringLiteral("partcapo.datadocum DESC"));
    // Order 3 depends on the document type: the document date for invoices, but the registration
    // date for payments. The order set above for the issued page stays in the object and must not
    // affect the purchase search.
    ordine.acquisti.tipodocumento = TIPODOC_PAGAMENTI;
    ordine.acquisti.ordine = 3;
    EXPECT_EQ(cercapartite(RICERCA_ACQUISTI, ordine)->sortcriterio, QStringLiteral("partcapo.datareg DESC"));
}

TEST_F(RicercaPartite, RicercaConRigheHaIlCodiceIva)
{
    CriteriRicerca k = criteri();
    k.generale = 13;
    k.testoricerca = QStringLiteral("10");
    const auto e = cercapartite(RICERCA_GENERALE, k);
    ASSERT_TRUE(e);
    // Stops the test unless there is exactly one hit, because the next check reads row 0.
    ASSERT_EQ(e->rectrovati, 1);
    // The code is trimmed before comparing, so padding around the stored value doesn't matter.
    EXPECT_EQ(e->risultato->valore(0, QStringLiteral("codiva")).toString().trimmed(), QStringLiteral("10"));
    // Checks only that the column exists in a search by line; its value is not examined.
    EXPECT_GE(e->risultato->indiceColonna(QStringLiteral("scaduto")), 0);
    EXPECT_FALSE(e->swtotali);
}

// Entries with several lines that match one line criterion, written on top of the fixture's:
// 21 sales invoice "21" of customer 30, unsettled, three fee lines of 100.00 with code "22";
// 22 sales invoice "22" of customer 31, settled, two lines of code "22" and nature "N1";
// 23 movement with two lines of 100.00; 24 sales invoice of 2011 with two lines of code "22".
// Of the fixture's, 1 has a fee line of code "22" and 5 a line of 100.00.
QList<Partita> partiteConPiuRighe(const LibroProva &libro)
{
    // Shortens the entry lines below. VAT code and nature default to empty for lines that carry
    // neither, such as the customer's.
    const auto R = [](const char *conto, const char *lato, double importo, const char *iva = "", const char *natura = "") {
        return LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), importo, QString::fromLatin1(iva),
                                QString::fromLatin1(natura));
    };
    // Fills the header shared by the invoices. The document number repeats the entry number and
    // the customer's code is the entry number plus 9, so invoice 21 belongs to customer 30 and 22
    // to customer 31.
    const auto fattura = [&](int numreg, const QDate &data, double importo) {
        Partita p;
        p.testata = libro.testata(numreg, data, SETTORE_VENDITE, CODSPESA_FATTURA);
        p.testata.codocum = QString::number(numreg);
        p.testata.datadocum = data;
        p.testata.importot = importo;
        p.testata.codcliforn = numreg + 9;
        return p;
    };
    QList<Partita> partite;
    Partita p = fattura(21, QDate(2012, 7, 1), 366);
    // Debit and credit balance: 366 against three times 100 plus 66 of VAT. The three equal fee
    // lines would list the entry three times if the search returned one row per matching line.
    p.righe << R("102001", "D", 366) << R("401001", "A", 100, "22") << R("401001", "A", 100, "22")
            << R("401001", "A", 100, "22") << R("201003", "A", 66, "22");
    partite << p;
    p = fattura(22, QDate(2012, 7, 2), 244);
    // Settled in full on its own date, so this invoice must drop out when the VAT code is combined
    // with the unsettled filter, leaving 21 and 1.
    p.testata.saldato = true;
    p.testata.datasaldo = QDate(2012, 7, 2);
    p.testata.riscosso = 244;
    p.righe << R("102001", "D", 244) << R("401001", "A", 150, "22", "N1") << R("401001", "A", 50, "22", "N1")
            << R("201003", "A", 44, "22");
    partite << p;
    // Starts from an empty entry, not from the invoice helper, so that 23 is no invoice and
    // remains when invoices are excluded.
    p = Partita();
    p.testata = libro.testata(23, QDate(2012, 7, 3));
    p.testata.causale = QStringLiteral("Giroconto doppio");
    p.righe << R("101001", "D", 100) << R("101002", "D", 100) << R("101003", "A", 200);
    partite << p;
    // Matches the VAT code on two lines but is dated 2011, outside the base period. It must appear
    // in no result, which shows that the line criterion doesn't bypass the dates.
    p = fattura(24, QDate(2011, 7, 1), 244);
    p.righe << R("102001", "D", 244) << R("401001", "A", 100, "22") << R("401001", "A", 100, "22")
            << R("201003", "A", 44, "22");
    partite << p;
    return partite;
}

// The issued invoices' criterion "Codice IVA" 22.
void codice22(CriteriRicerca &k)
{
    k.vendite.esclusivo = 10;
    k.testoricerca = QStringLiteral("22");
}

// Line criteria matched by several lines of one entry, alone and with the other criteria: each
// entry once, in the order of the search.
const QList<Caso> &casiPiuRighe()
{
    static const QList<Caso> c = {
        {"emesse: codice IVA su piu righe", RICERCA_EMESSE, codice22, {22, 21, 1}, true},
        {"emesse: codice IVA e non saldate", RICERCA_EMESSE,
         [](CriteriRicerca &k) { codice22(k); k.vendite.saldo = SALDO_NONSALDATE; }, {21, 1}, true},
        {"emesse: codice IVA per numero crescente", RICERCA_EMESSE,
         [](CriteriRicerca &k) { codice22(k); k.vendite.ordine = 2; k.vendite.crescente = true; }, {1, 21, 22}, true},
        {"emesse: codice IVA e ritenuta no, crescente", RICERCA_EMESSE,
         [](CriteriRicerca &k) { codice22(k); k.vendite.ritenuta = 3; k.vendite.crescente = true; }, {21, 22}, true},
        {"emesse: natura su due righe", RICERCA_EMESSE,
         [](CriteriRicerca &k) { k.vendite.esclusivo = 11; k.testoricerca = QStringLiteral("N1"); }, {22}, true},
        {"generale: codice IVA da luglio", RICERCA_GENERALE,
         [](CriteriRicerca &k) {
             // Starting from 1 July drops the fixture's entry 1, which also has code "22". Invoice
             // 21 is dated that very day, so the start of the period is included.
             k.generale = 13;
             k.testoricerca = QStringLiteral("22");
             k.data_da = QDate(2012, 7, 1);
         },
         {22, 21}, true},
        {"generale: importo di piu righe", RICERCA_GENERALE,
         [](CriteriRicerca &k) { k.generale = 16; k.testoricerca = QStringLiteral("100,00"); }, {23, 21, 5}, true},
        {"generale: importo di piu righe, crescente", RICERCA_GENERALE,
         [](CriteriRicerca &k) {
             // The amount is typed as "100" here and as "100,00" in the case before: both must
             // find the same three entries, now in reverse order.
             k.generale = 16;
             k.testoricerca = QStringLiteral("100");
             k.ordinecrescente = true;
         },
         {5, 21, 23}, true},
        {"generale: importo di piu righe ed escludi fatture", RICERCA_GENERALE,
         [](CriteriRicerca &k) {
             // Of the three entries with a line of 100, the invoices 5 and 21 are left out and
             // only movement 23 remains.
             k.generale = 16;
             k.testoricerca = QStringLiteral("100");
             k.escludifatture = true;
         },
         {23}, true},
    };
    return c;
}

TEST_F(RicercaPartite, CriterioDiRigaSuPiuRigheUnaVoltaPerPartita)
{
    // The fixture's entries are already in this company, so the added lines are numbered from
    // 1000, apart from theirs.
    int riga = 1000;
    for (const Partita &p : partiteConPiuRighe(libro)) {
        ASSERT_TRUE(libro.registra(p, riga)) << p.testata.numreg;
        // Moves on by the number of lines just written: invoice 21 has five, so 22 starts from
        // 1005 and, with its four, 23 starts from 1009.
        riga += int(p.righe.size());
    }
    verificaCasi(criteri(), "SQLite", casiPiuRighe());

    // The VAT code of the matching line stays in the list.
    CriteriRicerca k = criteri();
    k.generale = 13;
    k.testoricerca = QStringLiteral("22");
    k.data_da = QDate(2012, 7, 1);
    const auto e = cercapartite(RICERCA_GENERALE, k);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->rectrovati, 2);
    // Row 1 is invoice 21, the second hit after 22. Its three matching lines become one row, and
    // that row must still carry their code.
    EXPECT_EQ(e->risultato->valore(1, QStringLiteral("codiva")).toString().trimmed(), QStringLiteral("22"));
}

TEST_F(RicercaPartite, CriterioDiRigaSuPiuRigheSuPostgreSQL)
{
    // The server company receives only the entries passed here, so the fixture's must be included:
    // the table expects 1 and 5 among the hits.
    verificaSuPostgreSQL(partiteDiProva() + partiteConPiuRighe(libro), criteri(), casiPiuRighe());
}

// Needs no company or fixture, since the two functions only turn text into numbers.
TEST(LetturaNumeri, InteriEImporti)
{
    EXPECT_EQ(interoDaTesto(QStringLiteral(" 15 ")), 15);
    EXPECT_EQ(interoDaTesto(QStringLiteral("-1")), -1);
    EXPECT_FALSE(interoDaTesto(QStringLiteral("1,5")));
    // Empty text gives no value instead of 0, so it can't turn into a search for the number zero.
    EXPECT_FALSE(interoDaTesto(QString()));
    // The comma is the decimal sign and the dot only separates groups of three digits. So "1.220"
    // is 1220, while "12.5" is refused and not read as 12.5 or 125.
    struct CasoImporto {
        const char *testo;
        std::optional<double> valore;
    } importi[] = {{"12,50", 12.5}, {"1.220,00", 1220}, {"1.220", 1220}, {"500", 500}, {"-3,5", -3.5},
                   {"12.5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"1,2,3", std::nullopt}};
    // Comparing the optionals covers both outcomes: a refused text must equal nullopt, and an
    // accepted one must hold the exact value. The fractions used, 12.5 and 3.5, are exact in
    // binary, so no tolerance is needed.
    for (const CasoImporto &c : importi)
        EXPECT_EQ(importoDaTesto(QString::fromLatin1(c.testo)), c.valore) << c.testo;
}

} // namespace
