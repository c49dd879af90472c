// The payment schedule: recurring items placed in a period, the preset periods, the search with
// its filters, the card's checks and save, and the deletion of several items in one transaction.
#include "frame/core/cursorevista.h"
#include "frame/core/risultato.h"
#include "journal/core/scadenzario.h"
#include "frame/core/database_link.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;

namespace {

// Dates are first computed by plain functions checked against tables, then by searches over rows
// stored in czelnor.scadenze. The Ricerca fixture inserts rows with SQL and reads them back
// through cercascadenze, so each expected list fixes both the computed dates and their order.
// Scheda builds on it with a card, whose saves are judged by the refusal text and by what the
// table then holds. The last test runs search and deletion on PostgreSQL, pointing the global
// odbzelnor at another link until the test ends.
struct CasoMensile {
    const char *nome;
    int giorno;
    // Both ends belong to the period: with da and a both on 12 June, day 12 is found and day 13 is
    // not.
    QDate da, a, oggi;
    // An invalid date means the item does not fall in the period.
    QDate atteso;
};

TEST(Scadenzario, IlGiornoDelleScadenzeMensiliNelPeriodo)
{
    // Today is an input, not the clock: 12 June lies inside the C1 periods, after the C2 ones and
    // before the C3 ones, and the month chosen depends on that.
    const QDate oggi(2013, 6, 12);
    // A monthly item gets one date per period even when several would fit. From 10 January to 20
    // February day 15 fits both months and the second wins. In C1 today's month is taken, so day
    // 10 gives 10 June although that has passed, but day 20 with the end on 10 August gives 20
    // July. In C3 day 25 gives 25 September, not August or October. In D2 day 20 stays in December
    // although 20 January fits too. A day the month lacks is dropped, not moved to the month's
    // end.
    const CasoMensile casi[] = {
        {"stesso mese, giorno dentro", 15, QDate(2013, 3, 1), QDate(2013, 3, 31), oggi, QDate(2013, 3, 15)},
        {"stesso mese, giorno fuori", 25, QDate(2013, 3, 1), QDate(2013, 3, 20), oggi, QDate()},
        {"un giorno solo: il suo", 12, oggi, oggi, oggi, oggi},
        {"un giorno solo: un altro", 13, oggi, oggi, oggi, QDate()},
        {"due mesi, nel secondo", 15, QDate(2013, 1, 10), QDate(2013, 2, 20), oggi, QDate(2013, 2, 15)},
        {"due mesi, giorno basso", 5, QDate(2013, 1, 10), QDate(2013, 2, 20), oggi, QDate(2013, 2, 5)},
        {"due mesi, nel primo", 25, QDate(2013, 1, 10), QDate(2013, 2, 20), oggi, QDate(2013, 1, 25)},
        {"31 in un mese di 30", 31, QDate(2013, 4, 1), QDate(2013, 4, 30), oggi, QDate()},
        {"30 in febbraio", 30, QDate(2013, 2, 1), QDate(2013, 2, 28), oggi, QDate()},
        {"29 in febbraio bisestile", 29, QDate(2012, 2, 1), QDate(2012, 2, 29), oggi, QDate(2012, 2, 29)},
        {"C1: il mese di oggi", 10, QDate(2013, 4, 15), QDate(2013, 8, 20), oggi, QDate(2013, 6, 10)},
        {"C1: dopo oggi, mese prima della fine", 20, QDate(2013, 4, 15), QDate(2013, 8, 10), oggi, QDate(2013, 7, 20)},
        {"C2: oggi dopo il periodo", 5, QDate(2013, 1, 10), QDate(2013, 4, 20), oggi, QDate(2013, 4, 5)},
        {"C2: giorno alto", 25, QDate(2013, 1, 10), QDate(2013, 4, 20), oggi, QDate(2013, 3, 25)},
        {"C3: oggi prima del periodo", 5, QDate(2013, 8, 10), QDate(2013, 11, 20), oggi, QDate(2013, 11, 5)},
        {"C3: giorno alto", 25, QDate(2013, 8, 10), QDate(2013, 11, 20), oggi, QDate(2013, 9, 25)},
        {"C3: giorno fra i due, nei mesi di mezzo", 15, QDate(2013, 8, 20), QDate(2013, 11, 10), oggi, QDate(2013, 9, 15)},
        {"D1: anni diversi, giorno alto", 20, QDate(2013, 11, 10), QDate(2014, 2, 5), oggi, QDate(2013, 11, 20)},
        {"D1: anni diversi, giorno basso", 5, QDate(2013, 11, 10), QDate(2014, 2, 5), oggi, QDate(2013, 12, 5)},
        {"D2: da dicembre, giorno alto", 20, QDate(2013, 12, 10), QDate(2014, 1, 25), oggi, QDate(2013, 12, 20)},
        {"D2: da dicembre, giorno basso", 5, QDate(2013, 12, 10), QDate(2014, 1, 25), oggi, QDate(2014, 1, 5)},
        {"periodo rovesciato", 15, QDate(2013, 3, 31), QDate(2013, 3, 1), oggi, QDate()},
        {"estremi vuoti", 15, QDate(), QDate(), oggi, QDate()},
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed name tells which row
    // failed.
    for (const CasoMensile &c : casi)
        EXPECT_EQ(calcrangeday(c.giorno, c.da, c.a, c.oggi), c.atteso) << c.nome;
}

// A yearly item fixes day and month, so the year is what has to be found within the period.
struct CasoAnnuale {
    const char *nome;
    int giorno, mese;
    QDate da, a;
    QDate atteso;
};

TEST(Scadenzario, IlGiornoDelleScadenzeAnnualiNelPeriodo)
{
    // Across a year's end the month decides the year: from December 2012 to January 2013, 25/12
    // falls in 2012 and 15/1 in 2013. For 29 February the years without that day are passed over,
    // so 2013 to 2016 gives 2016, while 2013 alone gives an invalid date.
    const CasoAnnuale casi[] = {
        {"25 dicembre a cavallo d'anno", 25, 12, QDate(2012, 12, 1), QDate(2013, 1, 31), QDate(2012, 12, 25)},
        {"15 gennaio a cavallo d'anno", 15, 1, QDate(2012, 12, 1), QDate(2013, 1, 31), QDate(2013, 1, 15)},
        {"10 giugno fuori", 10, 6, QDate(2012, 12, 1), QDate(2013, 1, 31), QDate()},
        {"29 febbraio bisestile", 29, 2, QDate(2012, 1, 1), QDate(2012, 12, 31), QDate(2012, 2, 29)},
        {"29 febbraio non bisestile", 29, 2, QDate(2013, 1, 1), QDate(2013, 12, 31), QDate()},
        {"29 febbraio su più anni", 29, 2, QDate(2013, 1, 1), QDate(2016, 12, 31), QDate(2016, 2, 29)},
        {"dentro un anno", 30, 4, QDate(2013, 4, 1), QDate(2013, 4, 30), QDate(2013, 4, 30)},
    };
    for (const CasoAnnuale &c : casi)
        EXPECT_EQ(calcrangemese(c.giorno, c.mese, c.da, c.a), c.atteso) << c.nome;
}

TEST(Scadenzario, IPeriodiPreimpostati)
{
    // The days are added across the month's end: 23 February plus 10 is 5 March, as February 2013
    // has 28 days. The text has no leading zeros.
    EXPECT_EQ(datapergiorni(1, QDate(2013, 2, 23), 2, 2013, 10), QStringLiteral("5-3-2013"));
    EXPECT_EQ(datapergiorni(-1, QDate(2013, 3, 5), 3, 2013, 0), QStringLiteral("5-3-2013"));

    // Preset 4 counts the given days back and forward from today: 5 March less 10 is 23 February,
    // plus 10 is 15 March.
    PeriodoScadenze p = periodopreimpostato(4, 10, 10, QDate(2013, 3, 5));
    EXPECT_EQ(p.da, QDate(2013, 2, 23));
    EXPECT_EQ(p.a, QDate(2013, 3, 15));
    EXPECT_EQ(p.etichetta, QStringLiteral("dal 23-2-2013 al 15-3-2013"));

    // Preset 3 runs from the first of today's month to the end of the next one. Its label writes
    // the first day as 01 but leaves the month unpadded, unlike the label of preset 4.
    p = periodopreimpostato(3, 0, 0, QDate(2013, 3, 20));
    EXPECT_EQ(p.da, QDate(2013, 3, 1));
    EXPECT_EQ(p.a, QDate(2013, 4, 30));
    EXPECT_EQ(p.etichetta, QStringLiteral("dal 01-3-2013 al 30-4-2013"));

    // In December the next month belongs to the following year, so the end moves to 31 January
    // 2014.
    p = periodopreimpostato(3, 0, 0, QDate(2013, 12, 20));
    EXPECT_EQ(p.a, QDate(2014, 1, 31));

    p = periodopreimpostato(1, 0, 0, QDate(2013, 3, 20));
    EXPECT_EQ(p.da, QDate(2013, 3, 20));
    EXPECT_EQ(p.a, QDate(2013, 3, 20));
    EXPECT_EQ(p.etichetta, QStringLiteral("del giorno."));

    // Values 0 and 7 give the same whole current month as 2. February 2012 also shows that the
    // last day follows the leap year.
    for (int valore : {2, 0, 7}) {
        p = periodopreimpostato(valore, 0, 0, QDate(2012, 2, 10));
        EXPECT_EQ(p.da, QDate(2012, 2, 1)) << valore;
        EXPECT_EQ(p.a, QDate(2012, 2, 29)) << valore;
        EXPECT_EQ(p.etichetta, QStringLiteral("dal 01-2-2012 al 29-2-2012")) << valore;
    }
    // The days are kept at 45 at most.
    p = periodopreimpostato(4, 90, 0, QDate(2013, 3, 5));
    // 45 days before 5 March is 19 January (5 + 28 + 12); the 90 asked for would have reached 5
    // December 2012.
    EXPECT_EQ(p.da, QDate(2013, 1, 19));
}

// GoogleTest builds a new fixture object for each test, so the environment is created anew. The
// tests reuse the same ids and count the whole table, so they need it to start empty.
class Ricerca : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a valid environment.
    void SetUp() override { ASSERT_TRUE(amb.valido()); }
    // An item without a date is written with an empty string, not NULL, the same form the card's
    // save leaves for recurring items. ASSERT_TRUE leaves only this helper, so a failed insert is
    // recorded but the calling test goes on.
    void voce(int id, const QDate &data, const char *descr, int codice, int giorno = 0, int mese = 0,
              double importo = 0, int partita = 0)
    {
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.scadenze (scad_id, datascad, descrscad, codelab, giorno, "
                                              "mese, importo, numpartita) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               {id, data.isValid() ? data.toString(Qt::ISODate) : QString(), QString::fromUtf8(descr),
                                codice, giorno, mese, importo, partita}));
    }
    // The ids and dates the search lists, in order.
    QList<QPair<int, QDate>> cerca(const QDate &da, const QDate &a, const CriteriScadenze &c = {}, int *trovate = nullptr)
    {
        // Starting at -1 makes the comparison with the row count fail if the search leaves the
        // count unwritten.
        int n = -1;
        auto r = cercascadenze(da, a, c, n, oggi);
        EXPECT_TRUE(r);
        QList<QPair<int, QDate>> righe;
        // ASSERT macros cannot be used in a function that returns a value, so a failed search is
        // recorded above and left here before r is dereferenced.
        if (!r)
            return righe;
        EXPECT_EQ(n, r->righe());
        for (int i = 0; i < r->righe(); ++i) {
            righe.append({int(r->valore(i, QStringLiteral("scad_id")).toLongLong()), r->valore(i, QStringLiteral("datascad")).toDate()});
            // Rows come back from the search with swelim not set.
            EXPECT_FALSE(r->valore(i, QStringLiteral("swelim")).toBool());
        }
        if (trovate)
            *trovate = n;
        return righe;
    }
    // Codes 1 and 2 are the monthly and yearly items: they carry a day, and a month if yearly, in
    // place of a date. The others have a stored date. Ids 4 to 8 therefore appear under a date
    // only once the search has placed them.
    void esempio()
    {
        voce(1, QDate(2013, 1, 5), "Affitto gennaio", 0, 0, 0, 500);
        voce(2, QDate(2013, 1, 20), "F. 12: Rossi", 101, 0, 0, 1200.5, 44);
        voce(3, QDate(2013, 2, 3), "F. 13: Verdi", 102, 0, 0, 300, 45);
        voce(4, QDate(), "Leasing mensile", 1, 15);
        voce(5, QDate(), "Assicurazione auto", 2, 25, 12);
        voce(6, QDate(), "Bollo annuale", 2, 15, 1);
        voce(7, QDate(), "Canone giugno", 2, 10, 6);
        voce(8, QDate(), "Fine mese", 1, 31);
        voce(9, QDate(2012, 12, 10), "Dicembre", 20);
    }
    AmbienteAzienda amb{2, 2013};
    QDate oggi{2013, 6, 12};
};

TEST_F(Ricerca, UnPeriodoConScadenzeMensiliEAnnuali)
{
    esempio();
    int trovate = 0;
    // The order is by date after placing, not by id: item 4 comes second on 15 December and item 1
    // fifth. The monthly items take December although days 15 and 31 exist in January too. Items 3
    // and 7 lie in February and June, outside the period.
    EXPECT_EQ(cerca(QDate(2012, 12, 1), QDate(2013, 1, 31), {}, &trovate),
              (QList<QPair<int, QDate>>{{9, QDate(2012, 12, 10)},
                                        {4, QDate(2012, 12, 15)},
                                        {5, QDate(2012, 12, 25)},
                                        {8, QDate(2012, 12, 31)},
                                        {1, QDate(2013, 1, 5)},
                                        {6, QDate(2013, 1, 15)},
                                        {2, QDate(2013, 1, 20)}}));
    EXPECT_EQ(trovate, 7);
    // February: day 31 has no date, the yearly items lie elsewhere.
    EXPECT_EQ(cerca(QDate(2013, 2, 1), QDate(2013, 2, 28)),
              (QList<QPair<int, QDate>>{{3, QDate(2013, 2, 3)}, {4, QDate(2013, 2, 15)}}));
}

TEST_F(Ricerca, IFiltriDeiCriteriEDellaRicercaAutomatica)
{
    esempio();
    const QDate da(2013, 1, 1), a(2013, 2, 28);
    CriteriScadenze c;
    c.llcerca = true;
    c.codice = QStringLiteral("1");
    // In a period of two months a day that both contain lies in the second.
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{8, QDate(2013, 1, 31)}, {4, QDate(2013, 2, 15)}}));
    // The criteria are reset before each new field, so that every expected list shows the effect
    // of one filter alone.
    c = {};
    c.llcerca = true;
    // Lower case finds "Fine mese": the description is matched without regard to case.
    c.descrizione = QStringLiteral("fine");
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{8, QDate(2013, 1, 31)}}));
    c.descrizione = QStringLiteral("f. 1");
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{2, QDate(2013, 1, 20)}, {3, QDate(2013, 2, 3)}}));
    c.descrizione = QStringLiteral("%");  // matched literally
    EXPECT_TRUE(cerca(da, a, c).isEmpty());
    c = {};
    c.llcerca = true;
    c.importo = 1200.50;
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{2, QDate(2013, 1, 20)}}));
    c = {};
    c.llcerca = true;
    c.numpartita = QStringLiteral("45");
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{3, QDate(2013, 2, 3)}}));

    // The automatic search with code 101 left out: the recurring items and the other dated ones.
    c = {};
    // optnum4 is the code to compare with and optnum5 the comparison: 4 is different from, 3
    // greater than, 1 equal to. With 4, item 2 goes because its code is 101, while item 3 with 102
    // stays.
    c.optnum4 = 101;
    c.optnum5 = 4;
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{1, QDate(2013, 1, 5)},
                                                          {6, QDate(2013, 1, 15)},
                                                          {8, QDate(2013, 1, 31)},
                                                          {3, QDate(2013, 2, 3)},
                                                          {4, QDate(2013, 2, 15)}}));
    c.optnum5 = 3;  // greater than 101
    // The recurring items disappear too, since their codes 1 and 2 are compared like any other and
    // are not greater than 101.
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{3, QDate(2013, 2, 3)}}));
    c.optnum5 = 1;
    EXPECT_EQ(cerca(da, a, c), (QList<QPair<int, QDate>>{{2, QDate(2013, 1, 20)}}));
    // The criteria search ignores the automatic filter.
    c.llcerca = true;
    // The six are items 1, 2, 3, 4, 6 and 8, all that fall in January and February. Item 2 is back
    // together with the others, though optnum4 and optnum5 are still set.
    EXPECT_EQ(cerca(da, a, c).size(), 6);
}

TEST_F(Ricerca, SenzaDateSoloLeVociSenzaData)
{
    esempio();
    // Code 0 makes this an undated item that is not recurring, so the list is shown to depend on
    // the missing date and not on the code.
    voce(10, QDate(), "Senza data", 0);
    const auto righe = cerca(QDate(), QDate());
    QList<int> ids;
    for (const auto &r : righe) {
        ids << r.first;
        // Without a period there is nothing to place a recurring item in, so its date stays empty.
        EXPECT_FALSE(r.second.isValid());
    }
    EXPECT_EQ(ids, (QList<int>{4, 5, 6, 7, 8, 10}));
    // A period whose end comes first lists nothing.
    EXPECT_TRUE(cerca(QDate(2013, 3, 1), QDate(2013, 2, 1)).isEmpty());
}

class Scheda : public Ricerca {
protected:
    // Saves through the card and returns the refusal, empty on success. It also checks that the
    // boolean and the text agree, so a refusal without a reason or a success with one fails in
    // whichever test calls it.
    QString registra(TipoScadenza tipo)
    {
        QString rifiuto;
        const bool ok = scheda.registra(tipo, oggi, rifiuto);
        EXPECT_EQ(ok, rifiuto.isEmpty()) << qPrintable(rifiuto);
        return rifiuto;
    }
    // Base class members are constructed first, so the environment exists before the card and
    // outlives it.
    SchedaScadenza scheda;
};

TEST_F(Scheda, LeRegoleDelSalvataggio)
{
    ASSERT_TRUE(scheda.valida());
    ASSERT_TRUE(scheda.nuova());
    // The id is 0 until the first save, which replaces it with the stored row's id.
    EXPECT_EQ(scheda.valore(QStringLiteral("scad_id")).toInt(), 0);
    scheda.imposta(QStringLiteral("descrscad"), QStringLiteral("Ieri"));
    scheda.imposta(QStringLiteral("datascad"), oggi.addDays(-1));
    EXPECT_EQ(registra(TipoScadenza::UnaTantum), QStringLiteral("Data inaccettabile."));
    scheda.imposta(QStringLiteral("datascad"), QDate());
    EXPECT_EQ(registra(TipoScadenza::UnaTantum), QStringLiteral("Data inaccettabile."));
    // Today itself is accepted; the limit is between yesterday and today.
    scheda.imposta(QStringLiteral("datascad"), oggi);
    EXPECT_EQ(registra(TipoScadenza::UnaTantum), QString());
    const int id = scheda.valore(QStringLiteral("scad_id")).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descrscad FROM czelnor.scadenze WHERE scad_id = ?"), {id}).toString(),
              QStringLiteral("Ieri"));

    // A stored item whose date has passed keeps it when only its description changes.
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.scadenze SET datascad = '2013-01-01' WHERE scad_id = ?"), {id}));
    ASSERT_TRUE(scheda.leggi(id));
    scheda.imposta(QStringLiteral("descrscad"), QStringLiteral("Passata"));
    EXPECT_EQ(registra(TipoScadenza::UnaTantum), QString());
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descrscad FROM czelnor.scadenze WHERE scad_id = ?"), {id}).toString(),
              QStringLiteral("Passata"));
    // Changing a stored date brings the check back: another past date is refused, although the
    // item already had one.
    scheda.imposta(QStringLiteral("datascad"), QDate(2013, 2, 1));
    EXPECT_EQ(registra(TipoScadenza::UnaTantum), QStringLiteral("Data inaccettabile."));
    // Without this the refused date would still be on the card, and the next save could fail for
    // the date instead of the kind.
    scheda.ripristina();
    // The kind of a saved one-off item cannot become monthly.
    EXPECT_EQ(registra(TipoScadenza::Mensile), QStringLiteral("Codice inaccettabile."));
    // One row remains: the second successful save updated it, and the refused ones added nothing.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 1);
}

struct CasoRicorrente {
    const char *nome;
    TipoScadenza tipo;
    int codice, giorno, mese;
    // An empty text means the save is expected to succeed.
    const char *rifiuto;
};

TEST_F(Scheda, LeScadenzeRicorrenti)
{
    const char *giornomese = "Scadenza fissa:Riferimento giorno/mese inaccettabile.";
    // Day 31 is accepted for a monthly item although some months lack it, and 29 February for a
    // yearly one because leap years have it, while 30 February exists in no year. The kind must
    // also agree with the code: 1 for monthly, 2 for yearly.
    const CasoRicorrente casi[] = {
        {"mensile il 31", TipoScadenza::Mensile, 1, 31, 0, ""},
        {"mensile giorno 0", TipoScadenza::Mensile, 1, 0, 0, giornomese},
        {"mensile giorno 32", TipoScadenza::Mensile, 1, 32, 0, giornomese},
        {"annuale 29 febbraio", TipoScadenza::Annuale, 2, 29, 2, ""},
        {"annuale 30 febbraio", TipoScadenza::Annuale, 2, 30, 2, giornomese},
        {"annuale mese 0", TipoScadenza::Annuale, 2, 10, 0, giornomese},
        {"annuale mese 13", TipoScadenza::Annuale, 2, 10, 13, giornomese},
        {"mensile con codice libero", TipoScadenza::Mensile, 20, 10, 0, "Codice inaccettabile."},
        {"annuale con codice mensile", TipoScadenza::Annuale, 1, 10, 5, "Codice inaccettabile."},
    };
    for (const CasoRicorrente &c : casi) {
        // A new item for each case keeps the values and the id of the previous one from carrying
        // over.
        ASSERT_TRUE(scheda.nuova());
        scheda.imposta(QStringLiteral("codelab"), c.codice);
        scheda.imposta(QStringLiteral("giorno"), c.giorno);
        scheda.imposta(QStringLiteral("mese"), c.mese);
        // A date is set on purpose: an accepted recurring item must come out of the save with it
        // cleared.
        scheda.imposta(QStringLiteral("datascad"), QDate(2013, 7, 1));
        EXPECT_EQ(registra(c.tipo), QString::fromUtf8(c.rifiuto)) << c.nome;
        if (!*c.rifiuto) {
            EXPECT_FALSE(scheda.valore(QStringLiteral("datascad")).toDate().isValid()) << c.nome;
        }
    }
    // Of the nine cases only the two accepted ones, day 31 and 29 February, left a row.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 2);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze WHERE datascad = ''")).toInt(), 2);
}

TEST_F(Ricerca, LEliminazioneDiPiuVociInUnaTransazione)
{
    esempio();
    // One dated and one recurring item go together, leaving 7 of the 9 rows.
    EXPECT_TRUE(eliminascadenze({1, 4}));
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 7);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze WHERE scad_id IN (1, 4)")).toInt(), 0);
    // An empty list counts as success.
    EXPECT_TRUE(eliminascadenze({}));
    // A failure deletes nothing: the table cannot be written inside a failed transaction.
    ASSERT_TRUE(amb.esegui(QStringLiteral("CREATE TRIGGER czelnor.nessuna BEFORE DELETE ON scadenze WHEN old.scad_id = 6 "
                                          "BEGIN SELECT RAISE(ABORT, 'no'); END")));
    EXPECT_FALSE(eliminascadenze({2, 6}));
    // Item 2 has no obstacle of its own, so a count still at 7 shows that its deletion was undone
    // with the failed one of item 6.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 7);
}

// The search and the deletion on a client-server company: the description's case folded, the
// codes compared, the dates bound as text.
TEST(ScadenzarioPostgres, RicercaEdEliminazione)
{
    tavrin::test::DatabasePostgresProva pg;
    ASSERT_TRUE(pg.valido()) << qPrintable(pg.errore());
    auto link = pg.apriConAzienda(2, 2013);
    ASSERT_TRUE(link && link->aperto());
    database_link *prima = odbzelnor;
    odbzelnor = link.get();
    // The destructor puts the global link back even when an ASSERT leaves the test early. The
    // object is declared after link, so it is destroyed first and odbzelnor is not left pointing
    // at a destroyed link.
    struct Ripristino {
        database_link *l;
        ~Ripristino() { odbzelnor = l; }
    } ripristino{prima};
    const struct {
        int id;
        const char *data, *descr;
        int codice, giorno, mese;
    } voci[] = {{1, "2013-01-05", "Affitto gennaio", 0, 0, 0},
                {2, "2013-01-20", "F. 12: Rossi", 101, 0, 0},
                {3, "", "Leasing mensile", 1, 15, 0},
                {4, "", "Bollo annuale", 2, 15, 1},
                {5, "2013-03-01", "Marzo", 0, 0, 0}};
    for (const auto &v : voci)
        ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.scadenze (scad_id, datascad, descrscad, codelab, "
                                                       "giorno, mese) VALUES (?, ?, ?, ?, ?, ?)"),
                                        {v.id, QString::fromLatin1(v.data), QString::fromLatin1(v.descr), v.codice, v.giorno,
                                         v.mese}));
    int n = 0;
    CriteriScadenze c;
    auto r = cercascadenze(QDate(2013, 1, 1), QDate(2013, 1, 31), c, n, QDate(2013, 6, 12));
    ASSERT_TRUE(r);
    // The two January items plus the monthly and the yearly one, both placed on 15 January; item 5
    // is in March.
    EXPECT_EQ(n, 4);
    QList<int> ids;
    for (int i = 0; i < r->righe(); ++i)
        ids << int(r->valore(i, QStringLiteral("scad_id")).toLongLong());
    // Items 3 and 4 share 15 January and are expected in id order.
    EXPECT_EQ(ids, (QList<int>{1, 3, 4, 2}));
    c.llcerca = true;
    c.descrizione = QStringLiteral("rossi");
    r = cercascadenze(QDate(2013, 1, 1), QDate(2013, 1, 31), c, n, QDate(2013, 6, 12));
    ASSERT_TRUE(r);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(eliminascadenze({1, 2}));
    // Fresh criteria are passed because c still holds the description filter, which would hide the
    // two recurring items left.
    r = cercascadenze(QDate(2013, 1, 1), QDate(2013, 1, 31), CriteriScadenze{}, n, QDate(2013, 6, 12));
    ASSERT_TRUE(r);
    EXPECT_EQ(n, 2);
}

} // namespace
