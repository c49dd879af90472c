// The registration date of every entry the books store: an empty or invalid date, a date whose
// year is not one of the company's fiscal years, and a payment or collection dated before its
// document are refused by the collection engine and by the entry save, with the date named and
// nothing written. On the demo company, on SQLite and on PostgreSQL.
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "library/core/archiviopartite.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "ledger/tests/libromotore.h"
#include "ledger/core/esercizio.h"
#include "library/core/importi.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int ANNO = 2012;

QStringList istantanea() { return righeDelGiornale(*odbzelnor); }

// The first sales invoice of February or later still open with nothing collected.
std::optional<Partita> fatturaAperta()
{
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT min(numreg) FROM czelnor.partcapo WHERE codspesa = ? AND settore = ? AND tipo = 0 "
                       "AND saldato = 0 AND riscosso = 0 AND datadocum >= ?"),
        {int(CODSPESA_FATTURA), int(SETTORE_VENDITE), QDate(ANNO, 2, 1)});
    if (!r || r->righe() != 1 || r->intero(0, 0) <= 0)
        return std::nullopt;
    return leggiPartita(*odbzelnor, int(r->intero(0, 0)));
}

// The collection of the whole net of the invoice, through the payments' engine.
bool incasso(Partita fattura, const QDate &data)
{
    DatiPagamento p;
    p.data = data;
    p.conto = QStringLiteral("101002");
    p.importo = p.dovuto = Arrotonda(fattura.testata.importot - fattura.testata.ritirpef, VALUTA_EURO);
    return creascritpag(PAGAMENTO_INCASSO, fattura, p).registrato;
}

// The same collection typed as a new entry and stored by the entry save.
bool scritturaDiIncasso(const Partita &fattura, const QDate &data)
{
    const double netto = Arrotonda(fattura.testata.importot - fattura.testata.ritirpef, VALUTA_EURO);
    Partita p;
    p.testata = fattura.testata;
    p.testata.numreg = 0;
    p.testata.madrerata = fattura.testata.numreg;
    p.testata.tipo = true;
    p.testata.datareg = p.testata.datasaldo = data;
    p.testata.saldato = true;
    p.testata.importot = netto;
    p.testata.ritirpef = p.testata.riscosso = 0;
    p.testata.protocollo = 0;
    for (const auto &[conto, lato] : {std::pair{"101002", "D"}, std::pair{"102001", "A"}}) {
        RigaPartita r = LibroProva::riga(QString::fromLatin1(conto), QString::fromLatin1(lato), netto);
        r.datareg = data;
        p.righe << r;
    }
    return scrivipartita(p).registrata;
}

struct Caso {
    const char *nome;
    QDate data;
};

class DataDiRegistrazione : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo_.apri(GetParam(), ANNO));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(ANNO);
        ASSERT_TRUE(caricaarraycodiva(2));
    }
    AziendaDemoCorrente demo_;
};

TEST_P(DataDiRegistrazione, FuoriDagliEserciziOPrimaDelDocumentoNonScriveNulla)
{
    const std::optional<Partita> fattura = fatturaAperta();
    ASSERT_TRUE(fattura);
    const QDate documento = fattura->testata.datadocum;
    const QDate prima = documento.addDays(-6);
    ASSERT_EQ(prima.year(), ANNO);
    const LetturaEsercizio mancante = leggiRigaEsercizio(*odbzelnor, 2005);  // a year the company lacks
    ASSERT_TRUE(mancante.ok);
    ASSERT_FALSE(mancante.esercizio);
    const Caso casi[] = {
        {"vuota", QDate()},
        {"29/02/2013 digitato", leggiData(QStringLiteral("29/02/2013"))},
        {"anno 1", QDate(1, 1, 1)},
        {"anno 9999", QDate(9999, 12, 31)},
        {"anno -44", QDate(-44, 3, 15)},
        {"anno senza esercizio", QDate(2005, 6, 15)},
        {"prima del documento", prima},
    };
    const QStringList libri = istantanea();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The reason, with the date named.
        QString motivo = QStringLiteral("Scrittura senza data.");
        if (c.data.isValid())
            motivo = c.data == prima ? QStringLiteral("La data %1 precede la data del documento %2.")
                                           .arg(formatoData(prima), formatoData(documento))
                                     : QStringLiteral("La data %1 non cade in un esercizio dell'azienda.").arg(formatoData(c.data));
        {
            RisponditoreScriptato r;
            r.poi(QStringLiteral("S"), c.data.isValid() ? QStringLiteral("Data pagamento inaccettabile. ") + motivo : motivo);
            EXPECT_FALSE(incasso(*fattura, c.data));
        }
        EXPECT_EQ(istantanea(), libri);
        EXPECT_EQ(odatigen->esercur, ANNO);
        {
            RisponditoreScriptato r;
            r.poi(QStringLiteral("S"), c.data.isValid() ? motivo + QStringLiteral(" Registrazione annullata.") : motivo);
            EXPECT_FALSE(scritturaDiIncasso(*fattura, c.data));
        }
        EXPECT_EQ(istantanea(), libri);
        EXPECT_EQ(odatigen->esercur, ANNO);
    }
    // On the document's own date and after it, within the year, both are stored.
    const int partite = int(leggiValore(odbzelnor->connessioneSql(), QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt());
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        EXPECT_TRUE(scritturaDiIncasso(*fattura, documento.addDays(1)));
        EXPECT_TRUE(incasso(*fattura, QDate(ANNO, 12, 28)));
    }
    EXPECT_EQ(leggiValore(odbzelnor->connessioneSql(), QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(),
              partite + 2);
}

INSTANTIATE_TEST_SUITE_P(Motori, DataDiRegistrazione, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

} // namespace
