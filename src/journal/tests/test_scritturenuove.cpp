// Every writer of new entries only inserts their rows: with the counter of the entries' numbers
// or of the lines' ids set behind the stored rows, the credit note, the collection, the year-end
// closing and the opening fail with the engine's message about the key, write nothing, and
// leave the stored entry that holds the key exactly as it was; with the counter put back the
// same action goes through. On the demo company, on SQLite and on PostgreSQL.
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "journal/core/aperturaesercizio.h"
#include "journal/core/chiusuraesercizio.h"
#include "journal/core/notacredito.h"
#include "journal/core/pagamentopartita.h"
#include "ledger/tests/libromotore.h"
#include "library/core/importi.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int ANNO = 2012;

QStringList istantanea() { return righeDelGiornale(*odbzelnor); }

int numero(const QString &sql, const QVariantList &v = {})
{
    const auto r = odbzelnor->eseguiquery2(sql, v);
    return r && r->righe() == 1 ? int(r->intero(0, 0)) : -1;
}

// The first stored sales invoice still open and with nothing collected.
std::optional<Partita> fatturaAperta()
{
    const int numreg = numero(QStringLiteral("SELECT min(numreg) FROM czelnor.partcapo WHERE codspesa = ? AND settore = ? "
                                             "AND tipo = 0 AND saldato = 0 AND riscosso = 0"),
                              {int(CODSPESA_FATTURA), int(SETTORE_VENDITE)});
    return numreg > 0 ? leggiPartita(*odbzelnor, numreg) : std::nullopt;
}

// One writer of new entries: true when its action stored everything.
struct Scrittore {
    const char *nome;
    std::function<bool()> azione;
};

const Scrittore SCRITTORI[] = {
    {"nota di credito",
     [] {
         std::optional<Partita> fattura = fatturaAperta();
         return fattura && creanotacredito(*fattura, QDate(ANNO, 12, 20)).registrata;
     }},
    {"incasso",
     [] {
         std::optional<Partita> fattura = fatturaAperta();
         if (!fattura)
             return false;
         DatiPagamento p;
         p.data = QDate(ANNO, 12, 28);
         p.conto = QStringLiteral("101002");
         p.importo = p.dovuto = Arrotonda(fattura->testata.importot - fattura->testata.ritirpef, 2);
         return creascritpag(PAGAMENTO_INCASSO, *fattura, p).registrato;
     }},
    {"chiusura dell'esercizio", [] { return chiusuraEsercizio(QDate(ANNO + 1, 3, 1)); }},
    {"apertura dell'esercizio seguente",
     [] {
         odatigen->puntaesercizio(ANNO + 1);
         const bool fatto = riportosaldipatrim();
         odatigen->puntaesercizio(ANNO);
         return fatto;
     }},
};

// The counter set behind the stored rows: the entries' numbers or the lines' ids.
const char *const CONTATORI[] = {"partcapo", "partmovi"};

class ScrittureNuove : public ::testing::TestWithParam<std::tuple<Motore, int, int>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo_.apri(std::get<0>(GetParam()), ANNO));
        odatigen->lasteserc = ANNO + 1;
        odatigen->caricadatigen();
        odatigen->puntaesercizio(ANNO);
        ASSERT_TRUE(caricaarraycodiva(2));  // the company's VAT codes, as the program loads them
    }

    AziendaDemoCorrente demo_;
};

TEST_P(ScrittureNuove, ConIlContatoreIndietroNonSovrascrivonoUnaPartitaENonScrivonoNulla)
{
    const Scrittore &s = SCRITTORI[std::get<1>(GetParam())];
    const QString contatore = QString::fromLatin1(CONTATORI[std::get<2>(GetParam())]);
    // The stored entry whose number, or whose first line's id, the counter gives next.
    ContatoreIndietro c;
    ASSERT_TRUE(contatoreIndietro(*odbzelnor, contatore, c));
    const QStringList vittimaPrima = righeDellaPartita(*odbzelnor, c.vittima);
    ASSERT_GT(vittimaPrima.size(), 1);
    const QStringList prima = istantanea();
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        EXPECT_FALSE(s.azione()) << s.nome;
        EXPECT_TRUE(r.haVisto(QStringLiteral("Esiste già un dato con la stessa chiave"))) << s.nome;
    }
    EXPECT_EQ(righeDellaPartita(*odbzelnor, c.vittima), vittimaPrima);
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(odatigen->esercur, ANNO);

    // With the counter where it was, the same action stores its entries after the stored ones.
    ASSERT_TRUE(impostaContatore(*odbzelnor, contatore, c.successivo));
    const int partite = numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo"));
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        EXPECT_TRUE(s.azione()) << s.nome;
    }
    EXPECT_GT(numero(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")), partite);
    EXPECT_EQ(righeDellaPartita(*odbzelnor, c.vittima), vittimaPrima);
}

std::string nomeCaso(const ::testing::TestParamInfo<std::tuple<Motore, int, int>> &i)
{
    static const char *const scrittori[] = {"Nota", "Incasso", "Chiusura", "Apertura"};
    return std::string(std::get<0>(i.param) == Motore::SQLite ? "SQLite" : "PostgreSQL") + "_" +
           scrittori[std::get<1>(i.param)] + "_" + CONTATORI[std::get<2>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Scrittori, ScrittureNuove,
                         ::testing::Combine(::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                                            ::testing::Range(0, int(std::size(SCRITTORI))),
                                            ::testing::Range(0, int(std::size(CONTATORI)))),
                         nomeCaso);

} // namespace
