// The queries of the cash forecast and of the reclassified income statement on a
// client-server company.
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "ledger/core/previsionecassa.h"
#include "library/core/bilancioricl.h"
#include "testsupport/azienda/aziendaserver.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Runs the queries of the cash forecast and of the reclassified income statement on a PostgreSQL
// company, where SQL accepted by the local engine may behave differently. One set of rows serves
// both halves: the forecast reads the documents, due items and account totals, then journal lines
// and reclassified rows are added for the statement. The order matters, because the later inserts
// refer to documents 1 and 3 and to account 401001 stored at the start.
TEST(PrevisioneRiclassificatoPostgres, SulServer)
{
    test::AziendaServerCorrente azienda(2, 2012);
    ASSERT_TRUE(azienda.valido()) << qPrintable(azienda.errore());
    database_link &link = azienda.link();
    ASSERT_TRUE(link.eseguicomando(
        QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, cassabanca, codbilcee) VALUES "
                       "('101000', 'A', 1, 1, 0, 'Disponibilita', 1, ''), ('101001', 'A', 1, 1, 1, 'Banca', 1, ''), "
                       "('401001', 'R', 4, 1, 1, 'Onorari', 0, 'ON')")));
    // Account row and sub-account both hold 900; the forecast must report 900, not 1,800.
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, totcompe) VALUES "
                                                  "(1, 2012, '101000', 900), (2, 2012, '101001', 900)")));
    // A sales invoice in two instalments with a third due item after the date, a purchase
    // credit note, and a collection entry (not an open document).
    ASSERT_TRUE(link.eseguicomando(QStringLiteral(
        "INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, importot, datascadf1, datascadf2, "
        "impscad1, impscad2, datasaldo, codcliforn) VALUES "
        "(1, '2011-12-01', 2, 0, 2, 1220, '2012-05-31', '2012-06-20', 400, 400, '', 9), "
        "(2, '2012-04-01', 1, 0, 3, 300, '2012-06-01', '', 0, 0, '', 0), "
        "(3, '2012-05-02', 2, 1, 2, 100, '', '', 0, 0, '2012-05-02', 9)")));
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.scadenze (scad_id, datascad, numpartita, importo) "
                                                  "VALUES (1, '2012-07-20', 1, 420)")));
    const auto p = calcolaPrevisioneCassa(link, QDate(2012, 6, 30), 2012, QDate(2012, 1, 1));
    ASSERT_TRUE(p.has_value());
    // Two instalments of 400 fall by 30 June; the 420 due on 20 July stays out.
    EXPECT_DOUBLE_EQ(p->veninscad, 800);
    EXPECT_DOUBLE_EQ(p->acqscadute, -300);
    // A purchase credit note lowers what is to be paid, so the net is 800 - (-300) = 1,100.
    EXPECT_DOUBLE_EQ(p->netto(), 1100);
    EXPECT_EQ(p->ctrvenold, 1);
    EXPECT_TRUE(p->contiliquidi);
    EXPECT_DOUBLE_EQ(p->liquioggi, 900);

    // The code ON in riferto matches codbilcee of account 401001, which brings that account's
    // movements under this item.
    ASSERT_TRUE(link.eseguicomando(QStringLiteral("INSERT INTO czelnor.econricl (idricl, descr, riferto) VALUES "
                                                  "('100000', 'Ricavi', ''), ('101001', 'Onorari', 'ON')")));
    ASSERT_TRUE(link.eseguicomando(QStringLiteral(
        "INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, contoalfa) VALUES "
        "(1, 3, '2012-05-02', 'A', 100, '401001'), (2, 1, '2011-12-01', 'A', 1000, '401001')")));
    ASSERT_TRUE(link.eseguicomando(QStringLiteral(
        "INSERT INTO czelnor.partricl (id_part, indmadre, contoricl, datareg, dareavere, importo, perc) VALUES "
        "(1, 1, '101001', '2012-02-01', 'D', 80, 25)")));
    const BilancioRicl cassa = calcolaBilancioRicl(link, FonteRicl::Giornale, QDate(2012, 1, 1), QDate(2012, 12, 31), 2);
    ASSERT_EQ(cassa.esito, EsitoRicl::Fatto);
    // Credits count as negative: the 100 of 2 May gives -100. The 1,000 is dated December 2011,
    // outside the period.
    EXPECT_DOUBLE_EQ(cassa.tabella->numero(0, cassa.tabella->indiceColonna(QStringLiteral("impmag"))), -100);
    const BilancioRicl righe =
        calcolaBilancioRicl(link, FonteRicl::RigheRiclassificate, QDate(2012, 1, 1), QDate(2012, 12, 31), 1);
    ASSERT_EQ(righe.esito, EsitoRicl::Fatto);
    // The row is a debit of 80 taken at 25 per cent, so February shows 20.
    EXPECT_DOUBLE_EQ(righe.tabella->numero(1, righe.tabella->indiceColonna(QStringLiteral("impfeb"))), 20);
    const auto elenco = righeRiclassificate(link, QDate(2012, 1, 1), QDate(2012, 12, 31));
    ASSERT_TRUE(elenco);
    ASSERT_EQ(elenco->righe(), 1);
    // Customer and number come from document 1, which the reclassified row names in indmadre.
    EXPECT_EQ(elenco->valore(0, QStringLiteral("codcliforn")).toInt(), 9);
    EXPECT_EQ(elenco->valore(0, QStringLiteral("numreg")).toInt(), 1);
}

} // namespace
