// The demo's sample bookkeeping: parties and about two hundred entries stored through the entry
// save, balanced, with totals equal to a rebuild from the lines, numbers and protocols taken once
// each, a due item for every invoice, and the program's company state untouched.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "journal/core/librodemo.h"
#include "schema/core/nuovaazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class LibroDemo : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        anno_ = GetParam() > 0 ? GetParam() : QDate::currentDate().year();
        ASSERT_TRUE(creaAziendaDemo(dir_.path(), anno_)) << ultimoErrore().messaggio.toStdString();
        RisponditoreScriptato r;  // the sample bookkeeping asks nothing
        esito_ = popolaAziendaDemo(dir_.path());
        ASSERT_TRUE(esito_.riuscito) << ultimoErrore().messaggio.toStdString() << " "
                                     << ultimoErrore().parametro.toStdString();
        EXPECT_TRUE(r.visti().isEmpty());
        ASSERT_TRUE(link_.connettidatabase(QDir(dir_.path()).filePath(FILE_AZIENDA), false, false));
    }

    // The rows of a query, each as its values joined by blanks; one row "query fallita" when it failed.
    QStringList righe(const QString &sql)
    {
        const auto r = link_.eseguiquery2(sql);
        if (!r)
            return {QStringLiteral("query fallita: ") + sql};
        QStringList v;
        for (int i = 0; i < r->righe(); ++i) {
            QStringList campi;
            for (int c = 0; c < r->numeroColonne(); ++c)
                campi << r->valore(i, c).toString();
            v << campi.join(QLatin1Char(' '));
        }
        return v;
    }
    int numero(const QString &sql)
    {
        const QStringList v = righe(sql);
        return v.size() == 1 ? v.first().toInt() : -1;
    }

    QTemporaryDir dir_;
    int anno_ = 0;
    EsitoLibroDemo esito_;
    database_link link_;
};

TEST_P(LibroDemo, UnAnnoDiScrittureRegistrateDalSalvataggio)
{
    EXPECT_EQ(esito_.soggetti, 13);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(DISTINCT codclifo) FROM czelnor.anagcf WHERE natclifo = 1")), 7);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(DISTINCT codclifo) FROM czelnor.anagcf WHERE natclifo = 2")), 6);
    const int partite = numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo"));
    EXPECT_EQ(partite, esito_.partite);
    EXPECT_GE(partite, 190);
    EXPECT_LE(partite, 210);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi")), esito_.righe);
    // Every entry in the year, with its lines, balanced to the cent.
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE datareg < '%1-01-01' OR datareg > '%1-12-31'")
                         .arg(anno_)),
              0);
    EXPECT_EQ(righe(QStringLiteral("SELECT numreg FROM czelnor.partcapo WHERE numreg NOT IN "
                                   "(SELECT numreg_id FROM czelnor.partmovi)")),
              QStringList());
    EXPECT_EQ(righe(QStringLiteral("SELECT numreg_id FROM czelnor.partmovi GROUP BY numreg_id HAVING "
                                   "abs(round(sum(CASE WHEN dareavere = 'D' THEN importo ELSE -importo END) * 100)) >= 1")),
              QStringList());
    // Each kind the office books is there.
    struct Caso {
        const char *nome, *dove;
        int almeno;
    } casi[] = {
        {"parcelle", "settore = 2 AND codspesa = 2 AND tipo = 0", 60},
        {"fatture di acquisto", "settore = 1 AND codspesa = 2 AND tipo = 0", 30},
        {"movimenti", "codspesa = 1", 20},
        {"parcelle con ritenuta", "settore = 2 AND codspesa = 2 AND tipo = 0 AND ritirpef > 0", 30},
        // the correspondent lawyer's fees, and their payments that carry the withholding
        {"acquisti con ritenuta", "settore = 1 AND codspesa = 2 AND tipo = 0 AND ritirpef > 0 AND conritirpe = 1", 10},
        {"pagamenti con ritenuta", "settore = 1 AND codspesa = 2 AND tipo = 1 AND conritirpe = 1 AND numreg IN "
                                   "(SELECT numreg_id FROM czelnor.partmovi WHERE contoalfa = '201004')", 2},
        // collected and paid through the payment engine, the documents marked settled
        {"incassi", "settore = 2 AND codspesa = 2 AND tipo = 1 AND madrerata > 0", 20},
        {"pagamenti", "settore = 1 AND codspesa = 2 AND tipo = 1 AND madrerata > 0", 10},
        {"parcelle incassate", "settore = 2 AND codspesa = 2 AND tipo = 0 AND saldato = 1 AND riscosso > 0", 20},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_GE(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE ") + QString::fromLatin1(c.dove)), c.almeno);
    }
    EXPECT_GE(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE contoalfa = '401002'")), 60);
}

TEST_P(LibroDemo, TotaliUgualiAllaRicostruzioneDalleRighe)
{
    // The accrual totals of every chart row against the lines' sums at the three levels. The
    // lines of collections and payments that reach the cash basis only (revenue, cost and
    // cash-managed accounts, the suspended items' transit accounts) are not on the accrual basis;
    // their write-offs are.
    const QString righeCompetenza = QStringLiteral(
        "SELECT m.contoalfa, m.dareavere, m.importo FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = "
        "m.numreg_id JOIN czelnor.pconti p ON p.id = m.contoalfa WHERE c.tipo = 0 OR m.contoalfa IN ('401004', "
        "'301004') OR NOT (p.classe IN ('R', 'C') OR p.gestcassa = 1 OR m.contoalfa IN ('102004', '201005'))");
    const QString somme = QStringLiteral(
        "SELECT voce, round(sum(CASE WHEN dareavere = 'D' THEN importo ELSE 0 END) * 100) AS d, "
        "round(sum(CASE WHEN dareavere = 'A' THEN importo ELSE 0 END) * 100) AS a FROM ("
        "SELECT contoalfa AS voce, dareavere, importo FROM (%1) l UNION ALL "
        "SELECT substr(contoalfa, 1, 3) || '000', dareavere, importo FROM (%1) l UNION ALL "
        "SELECT substr(contoalfa, 1, 1) || '00000', dareavere, importo FROM (%1) l) r GROUP BY voce")
                              .arg(righeCompetenza);
    const QStringList ricostruiti = righe(QStringLiteral("SELECT c.vocepianoc, CAST(coalesce(s.d, 0) AS INTEGER), "
                                                         "CAST(coalesce(s.a, 0) AS INTEGER), CAST(coalesce(s.d - s.a, 0) AS INTEGER) "
                                                         "FROM czelnor.conteser c LEFT JOIN (%1) s ON s.voce = c.vocepianoc "
                                                         "WHERE c.id_anno = %2 ORDER BY c.vocepianoc")
                                              .arg(somme)
                                              .arg(anno_));
    const QStringList tabella = righe(QStringLiteral("SELECT vocepianoc, CAST(round(darecompe * 100) AS INTEGER), "
                                                     "CAST(round(averecompe * 100) AS INTEGER), CAST(round(totcompe * 100) AS INTEGER) "
                                                     "FROM czelnor.conteser WHERE id_anno = %1 ORDER BY vocepianoc")
                                          .arg(anno_));
    EXPECT_EQ(tabella, ricostruiti);
    EXPECT_GT(tabella.size(), 30);
    // Every line's account has its totals row.
    EXPECT_EQ(righe(QStringLiteral("SELECT DISTINCT contoalfa FROM czelnor.partmovi WHERE contoalfa NOT IN "
                                   "(SELECT vocepianoc FROM czelnor.conteser WHERE id_anno = %1)")
                        .arg(anno_)),
              QStringList());
}

TEST_P(LibroDemo, NumeriEProtocolliUnaVoltaSola)
{
    // (the collections and payments carry their document's number and protocol)
    const int vendite =
        numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE settore = 2 AND codspesa = 2 AND tipo = 0"));
    const int acquisti =
        numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE settore = 1 AND codspesa = 2 AND tipo = 0"));
    EXPECT_EQ(righe(QStringLiteral("SELECT trim(codocum), num2 FROM czelnor.partcapo WHERE settore = 2 AND codspesa = 2 "
                                   "AND tipo = 0 GROUP BY trim(codocum), num2 HAVING count(*) > 1")),
              QStringList());
    EXPECT_EQ(righe(QStringLiteral("SELECT protocollo FROM czelnor.partcapo WHERE protocollo > 0 AND tipo = 0 "
                                   "GROUP BY protocollo HAVING count(*) > 1")),
              QStringList());
    // Numbers 1 to n and protocols 1 to n, the year's counters at n.
    EXPECT_EQ(numero(QStringLiteral("SELECT max(CAST(trim(codocum) AS INTEGER)) FROM czelnor.partcapo WHERE settore = 2 "
                                    "AND codspesa = 2")),
              vendite);
    EXPECT_EQ(numero(QStringLiteral("SELECT max(protocollo) FROM czelnor.partcapo WHERE settore = 1 AND codspesa = 2")),
              acquisti);
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codspesa = 1 AND protocollo > 0")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT ctfattven FROM czelnor.eserc WHERE id_anno = %1").arg(anno_)), vendite);
    EXPECT_EQ(numero(QStringLiteral("SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = %1").arg(anno_)), acquisti);
    // A due item for every invoice still open, the amount still owed.
    EXPECT_EQ(righe(QStringLiteral("SELECT numreg FROM czelnor.partcapo p WHERE codspesa = 2 AND tipo = 0 AND saldato = 0 "
                                   "AND NOT EXISTS (SELECT 1 "
                                   "FROM czelnor.scadenze s WHERE s.numpartita = p.numreg AND round(s.importo * 100) = "
                                   "round(p.impscad1 * 100))")),
              QStringList());
}

// The taxable lines of the invoices carry the VAT code of their VAT line, so that the search's
// totals find the taxable amount: 22% of it is the invoice's VAT, to the rounding of each line.
TEST_P(LibroDemo, LeRigheImponibiliPortanoIlCodiceIva)
{
    ASSERT_GT(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE settore = 2 AND codspesa = 2 AND tipo = 0")), 0);
    EXPECT_EQ(righe(QStringLiteral(
                  "SELECT p.numreg, p.totiva FROM czelnor.partcapo p WHERE p.settore = 2 AND p.codspesa = 2 AND p.tipo = 0 AND "
                  "abs((SELECT coalesce(sum(m.importo), 0) FROM czelnor.partmovi m, czelnor.datigen g "
                  "WHERE m.numreg_id = p.numreg AND trim(m.codiva) <> '' AND trim(m.contoalfa) <> trim(g.ivaven)) "
                  "* 0.22 - p.totiva) > 0.05")),
              QStringList());
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.partmovi m, czelnor.partcapo p WHERE m.numreg_id = p.numreg "
                                    "AND p.codspesa = 2 AND p.tipo = 0 AND p.settore = 1 AND trim(m.codiva) = '' AND m.dareavere = 'D'")),
              0);
}

// Persons, with a personal fiscal code, are registered as such: the correspondent lawyer too.
TEST_P(LibroDemo, LePersoneFisicheHannoIlTipoF)
{
    EXPECT_EQ(righe(QStringLiteral("SELECT trim(denom) FROM czelnor.anagcf WHERE tipoclifo = 'F' ORDER BY trim(denom)")),
              (QStringList{QStringLiteral("Bianchi Laura"), QStringLiteral("Neri Paolo"), QStringLiteral("Verdi Giuseppe")}));
    EXPECT_EQ(numero(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE tipoclifo = 'G' AND length(trim(codfisc)) <> 11")),
              0);
}

TEST_P(LibroDemo, LoStatoDelProgrammaResta)
{
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_EQ(odatigen, nullptr);
    EXPECT_EQ(ocursorid, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Anni, LibroDemo, ::testing::Values(2012, 0), [](const auto &parametro) {
    return parametro.param > 0 ? std::string("AnnoIntero") : std::string("AnnoInCorso");
});

} // namespace
