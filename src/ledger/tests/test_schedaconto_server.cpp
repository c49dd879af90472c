// The chart list's queries and the account card's engine on a client-server company.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "ledger/core/elencoconti.h"
#include "ledger/core/schedaconto.h"
#include "testsupport/azienda/aziendaserver.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// One test covers both modules because the account card needs the chart prepared in the first
// half. The expected figures are small enough to be added up by hand from the entries below.
TEST(SchedaContoPostgres, PianoESchedaSulServer)
{
    // The link used below belongs to this object, so it must outlive the cards and cursors of the
    // test.
    test::AziendaServerCorrente azienda(2, 2012);
    ASSERT_TRUE(azienda.valido()) << qPrintable(azienda.errore());
    database_link *link = &azienda.link();
    ASSERT_TRUE(link->eseguicomando(
        QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) VALUES "
                       "('100000', 'A', 1, 0, 0, 'ATTIVITA'), ('101000', 'A', 1, 1, 0, 'Cassa e banche'), "
                       "('101001', 'A', 1, 1, 1, 'Cassa 50%'), ('101002', 'A', 1, 1, 2, 'Cassa 500'), "
                       "('300000', 'C', 3, 0, 0, 'COSTI'), ('301001', 'C', 3, 1, 1, 'Cancelleria')")));
    int id = 1;
    // The values in braces are evaluated from left to right, so id * 10.0 sees the number already
    // increased: the first row gets id_rec 1 and a total of 20.
    for (const char *conto : {"100000", "101000", "101001", "101002", "300000"})
        ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, totcompe) "
                                                       "VALUES (?, 2012, ?, ?)"),
                                        {id++, QString::fromLatin1(conto), id * 10.0}));
    // The chart with the year's totals: 301001 has no totals row; "%" typed is taken literally.
    auto piano = pianoConTotali(2012);
    ASSERT_TRUE(piano);
    EXPECT_EQ(piano->righe(), 5);
    // "Cassa 50%" matches and "Cassa 500" must not; with the percent sign as a wildcard both would
    // be found.
    auto trovati = pianoConTotali(2012, descrizioneContiene(QStringLiteral("a 50%")));
    ASSERT_TRUE(trovati);
    ASSERT_EQ(trovati->righe(), 1);
    EXPECT_EQ(trovati->valore(0, QStringLiteral("id")).toString(), QStringLiteral("101001"));
    // The final 0 leaves the sub-account open: 101000, 101001 and 101002 match, while 100000 has
    // conto 0 and stays out.
    auto conto = pianoConTotali(2012, contiPerNumero(1, 1, 0));
    ASSERT_TRUE(conto);
    EXPECT_EQ(conto->righe(), 3);
    // This list does not depend on the year's totals, so 301001 is found here along with 300000.
    auto costi = pianoDeiConti(QStringLiteral("C"));
    ASSERT_TRUE(costi);
    EXPECT_EQ(costi->righe(), 2);

    // Entries: an invoice of customer 7 not settled, its collection, a movement not settled
    // with special code "XY", a cash-basis closing.
    struct Voce {
        int numreg;
        const char *data;
        int settore, codspesa, tipo, pagcontest, cliente;
        const char *datasaldo, *codpartita, *lato;
        double importo;
    } voci[] = {{1, "2012-01-15", 2, 2, 0, 0, 7, "", "", "D", 122},
                {2, "2012-02-10", 2, 2, 1, 0, 7, "2012-02-10", "", "A", 22},
                {3, "2012-03-05", 1, 1, 0, 1, 0, "", " XY", "A", 50},
                {4, "2012-12-31", 1, 1, 0, 1, 0, "2012-12-31", "CHIUCAS1", "A", 10}};
    // The line ids run on across the entries, since each of the four adds two lines.
    int idm = 1;
    for (const Voce &v : voci) {
        ASSERT_TRUE(link->eseguicomando(
            QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, tipo, pagcontest, "
                           "codcliforn, datasaldo, codpartita, valuta, denom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 'Rossi')"),
            {v.numreg, QString::fromLatin1(v.data), v.settore, v.codspesa, v.tipo, v.pagcontest, v.cliente,
             QString::fromLatin1(v.datasaldo), QString::fromLatin1(v.codpartita)}));
        // lato is the side of 101001, and 301001 gets the other one. With lato "A" the comparison
        // is false for 101001, which gives "A", and true for 301001, which gives "D".
        for (const char *c : {"101001", "301001"})
            ASSERT_TRUE(link->eseguicomando(
                QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, contoalfa) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {idm++, v.numreg, QString::fromLatin1(v.data),
                 (c[0] == '1') == (v.lato[0] == 'D') ? QStringLiteral("D") : QStringLiteral("A"), v.importo,
                 QString::fromLatin1(c)}));
    }
    // Accrual leaves out the cash closing: 122 - 22 - 50 = 50. Cash leaves out unsettled entry 3
    // but keeps the closing: 122 - 22 - 10 = 90; entry 1 counts even though it has no settlement
    // date. The code stored as " XY" must be found by "XY" in spite of its leading blank.
    struct Caso {
        BaseScheda base;
        int criterio;
        const char *valore;
        int righe;
        double saldo;
    } casi[] = {{BaseScheda::Competenza, CRITERIO_GENERALE, "", 3, 50},
                {BaseScheda::Cassa, CRITERIO_GENERALE, "", 3, 90},
                {BaseScheda::Competenza, CRITERIO_CLIENTE, "7", 2, 100},
                {BaseScheda::Competenza, CRITERIO_CODICE_SPECIALE, "XY", 1, -50},
                {BaseScheda::Competenza, CRITERIO_CODICE_SPECIALE, "", 2, 100},
                {BaseScheda::Competenza, CRITERIO_PAGAMENTI, "", 1, -22}};
    for (const Caso &k : casi) {
        AperturaScheda a;
        a.conto = QStringLiteral("101001");
        a.valuta = 2;
        SchedaConto s;
        s.apri(a, k.base == BaseScheda::Competenza ? 1 : 2);
        s.criterio = k.criterio;
        s.valoreCriterio = QString::fromLatin1(k.valore);
        ASSERT_EQ(s.caricaconto(), k.righe) << k.criterio;
        EXPECT_DOUBLE_EQ(s.figure.saldo, k.saldo) << k.criterio;
        // The derived lists are checked on one case: three entries of two lines make six
        // counterpart rows. Entry 3 has customer 0 and gives no row by party, although it bears
        // the same name as the others.
        if (k.criterio == CRITERIO_GENERALE && k.base == BaseScheda::Competenza) {
            auto c = cursoreContropartite(*s.righe(), QStringLiteral("101001"));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->righe(), 6);
            auto n = s.righePerNominativo();
            ASSERT_TRUE(n);
            EXPECT_EQ(mensilePerNominativo(*n)->righe(), 1);
        }
    }
}

} // namespace
