// The reclassified income statement of a period, from the reclassified lines and from the
// journal, on a small chart and reclassification scheme.
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "library/core/bilancioricl.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class BilancioRiclassificato : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ambiente.valido());
        // The scheme: a revenue group with two fee codes under one account (the same code
        // "ON" twice) and a refunds code; a cost group with a rent code.
        const struct {
            const char *id, *descr, *riferto;
        } schema[] = {{"100000", "Ricavi", ""},
                      {"101000", "Ricavi della professione", ""},
                      {"101001", "Onorari", "ON"},
                      {"101002", "Rimborsi spese", "RS"},
                      {"101003", "Onorari (quota analitica)", "ON"},
                      {"200000", "Costi", ""},
                      {"201000", "Costi di struttura", ""},
                      {"201001", "Affitti", "AF"}};
        for (const auto &r : schema)
            ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.econricl (idricl, descr, riferto) VALUES (?, ?, ?)"),
                                        {QString::fromLatin1(r.id), QString::fromLatin1(r.descr), QString::fromLatin1(r.riferto)}));
        ASSERT_TRUE(ambiente.conto(QStringLiteral("401001"), QStringLiteral("Onorari"), QStringLiteral("R"), QStringLiteral("ON")));
        ASSERT_TRUE(ambiente.conto(QStringLiteral("401002"), QStringLiteral("Rimborsi"), QStringLiteral("R"), QStringLiteral("RS")));
        ASSERT_TRUE(ambiente.conto(QStringLiteral("301001"), QStringLiteral("Affitti"), QStringLiteral("C"), QStringLiteral("AF")));
        ASSERT_TRUE(ambiente.conto(QStringLiteral("101001"), QStringLiteral("Cassa"), QStringLiteral("A")));
    }

    void ricl(int id, int numreg, const char *conto, QDate data, const char *da, double importo, double perc)
    {
        ASSERT_TRUE(ambiente.esegui(
            QStringLiteral("INSERT INTO czelnor.partricl (id_part, indmadre, contoricl, datareg, dareavere, importo, perc, "
                           "contoorig) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, numreg, QString::fromLatin1(conto), data, QString::fromLatin1(da), importo, perc, QStringLiteral("401001")}));
    }

    struct Riga {
        const char *conto;
        const char *da;
        double importo;
    };
    // An entry with its lines: `tipo` a payment entry, `codspesa` 1 movement or 2 invoice.
    void partita(int numreg, QDate datareg, QDate datasaldo, bool tipo, int codspesa, const char *codpartita,
                 const QList<Riga> &righe, bool pagcontest = false)
    {
        ASSERT_TRUE(ambiente.esegui(
            QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, datasaldo, pagcontest, "
                           "codpartita, codcliforn) VALUES (?, ?, 2, ?, ?, ?, ?, ?, ?)"),
            {numreg, datareg, tipo, codspesa, datasaldo, pagcontest, QString::fromLatin1(codpartita), 40 + numreg}));
        for (const Riga &r : righe)
            ASSERT_TRUE(ambiente.esegui(
                QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, contoalfa) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {++idmovi, numreg, datareg, QString::fromLatin1(r.da), r.importo, QString::fromLatin1(r.conto)}));
    }

    // The amount of a column on the row of a reclassification account.
    static double valore(const Risultato &t, const char *conto, const char *colonna)
    {
        for (int i = 0; i < t.righe(); ++i)
            if (t.testo(i, 0).trimmed() == QLatin1String(conto))
                return t.numero(i, t.indiceColonna(QString::fromLatin1(colonna)));
        ADD_FAILURE() << "no row " << conto;
        return 0;
    }

    AmbienteAzienda ambiente{2, 2012};
    int idmovi = 0;
    const QDate inizio{2012, 1, 1};
    const QDate fine{2012, 12, 31};
};

TEST_F(BilancioRiclassificato, DalleRigheRiclassificate)
{
    ricl(1, 10, "201001", QDate(2012, 3, 10), "D", 100, 100);
    ricl(2, 11, "101002", QDate(2012, 4, 5), "A", 200, 50);
    ricl(3, 12, "201001", QDate(2013, 1, 5), "D", 999, 100);  // out of the period
    const BilancioRicl b = calcolaBilancioRicl(*odbzelnor, FonteRicl::RigheRiclassificate, inizio, fine, 1);
    ASSERT_EQ(b.esito, EsitoRicl::Fatto);
    const Risultato &t = *b.tabella;
    ASSERT_EQ(t.righe(), 8);
    QStringList colonne;
    for (int c = 0; c < t.numeroColonne(); ++c)
        colonne.append(t.nomeColonna(c));
    EXPECT_EQ(colonne, colonneBilancioRicl());
    EXPECT_EQ(t.testo(0, 0), QStringLiteral("100000"));
    EXPECT_EQ(t.testo(4, 1), QStringLiteral("Onorari (quota analitica)"));

    struct Caso {
        const char *conto, *colonna;
        double atteso;
    } casi[] = {
        // 100.00 debit in March: the code, its account and its group.
        {"201001", "imptot", 100}, {"201001", "impmar", 100}, {"201000", "impmar", 100}, {"200000", "imptot", 100},
        // 200.00 credit at 50 %: -100.00 in April.
        {"101002", "impapr", -100}, {"101000", "imptot", -100}, {"100000", "impapr", -100},
        {"101001", "imptot", 0},    {"201001", "impgen", 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.conto) + " " + c.colonna);
        EXPECT_DOUBLE_EQ(valore(t, c.conto, c.colonna), c.atteso);
    }
}

TEST_F(BilancioRiclassificato, DalGiornaleCompetenzaECassa)
{
    // A fee invoice in May: 50.00 debit on the fee account (two reclassification codes "ON"),
    // 80.00 credit on it; a refund of 30.00 credited.
    partita(1, QDate(2012, 5, 14), QDate(), false, 2, "",
            {{"101001", "D", 60}, {"401001", "D", 50}, {"401001", "A", 80}, {"401002", "A", 30}});
    // Its collection in July: a payment entry, settled, taken by the cash basis only.
    partita(2, QDate(2012, 7, 2), QDate(2012, 7, 2), true, 2, "", {{"301001", "D", 25}});
    // A rent movement without settlement date: accrual only.
    partita(3, QDate(2012, 2, 1), QDate(), false, 1, "", {{"301001", "D", 40}});
    // A movement settled in March: both bases.
    partita(4, QDate(2012, 3, 1), QDate(2012, 3, 1), false, 1, "", {{"301001", "D", 15}});
    // A closing entry: never.
    partita(5, QDate(2012, 12, 31), QDate(2012, 12, 31), false, 1, "CHIUCOM1", {{"301001", "D", 1000}});
    // An invoice settled at registration in June: cash basis by its settlement date.
    partita(6, QDate(2012, 6, 1), QDate(2012, 6, 3), false, 2, "", {{"401002", "A", 7}}, true);

    const BilancioRicl competenza = calcolaBilancioRicl(*odbzelnor, FonteRicl::Giornale, inizio, fine, 1);
    ASSERT_EQ(competenza.esito, EsitoRicl::Fatto);
    const BilancioRicl cassa = calcolaBilancioRicl(*odbzelnor, FonteRicl::Giornale, inizio, fine, 2);
    ASSERT_EQ(cassa.esito, EsitoRicl::Fatto);
    struct Caso {
        const char *conto, *colonna;
        double competenza, cassa;
    } casi[] = {
        // 50 - 80 = -30 on each of the two "ON" codes, -60 on their common account and group.
        {"101001", "impmag", -30, 0},
        {"101003", "impmag", -30, 0},
        {"101000", "impmag", -90, 0},   // with the refund's -30
        {"100000", "imptot", -97, -7},  // the invoice settled at registration: June on both
        {"101002", "impgiu", -7, -7},
        // Rent: the payment entry only on cash, the unsettled movement only on accrual.
        {"201001", "implug", 0, 25},
        {"201001", "impfeb", 40, 0},
        {"201001", "impmar", 15, 15},
        {"201001", "imptot", 55, 40},
        {"200000", "impdic", 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.conto) + " " + c.colonna);
        EXPECT_DOUBLE_EQ(valore(*competenza.tabella, c.conto, c.colonna), c.competenza);
        EXPECT_DOUBLE_EQ(valore(*cassa.tabella, c.conto, c.colonna), c.cassa);
    }
}

TEST_F(BilancioRiclassificato, ArchiviVuoti)
{
    // A period without reclassified lines, or without journal lines.
    EXPECT_EQ(calcolaBilancioRicl(*odbzelnor, FonteRicl::RigheRiclassificate, inizio, fine, 1).esito, EsitoRicl::Vuoto);
    EXPECT_EQ(calcolaBilancioRicl(*odbzelnor, FonteRicl::Giornale, inizio, fine, 1).esito, EsitoRicl::Vuoto);
    // No reclassification account at all: empty before any other reading.
    ricl(1, 10, "201001", QDate(2012, 3, 10), "D", 100, 100);
    ASSERT_TRUE(ambiente.esegui(QStringLiteral("DELETE FROM czelnor.econricl")));
    EXPECT_EQ(calcolaBilancioRicl(*odbzelnor, FonteRicl::RigheRiclassificate, inizio, fine, 1).esito, EsitoRicl::Vuoto);
}

TEST_F(BilancioRiclassificato, RigheConRegistrazioneESoggetto)
{
    partita(7, QDate(2012, 3, 10), QDate(), false, 2, "", {{"401001", "A", 100}});
    ricl(1, 7, "201001", QDate(2012, 3, 10), "D", 100, 100);
    ricl(2, 99, "101002", QDate(2012, 2, 5), "A", 200, 50);  // its entry is gone
    const auto r = righeRiclassificate(*odbzelnor, inizio, fine);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 2);
    for (const QString &c : colonneRigheRicl())
        EXPECT_GE(r->indiceColonna(c), 0) << c.toStdString();
    EXPECT_EQ(r->valore(0, QStringLiteral("numreg")).toInt(), 99);
    EXPECT_EQ(r->valore(0, QStringLiteral("codcliforn")).toInt(), 0);
    EXPECT_EQ(r->valore(1, QStringLiteral("numreg")).toInt(), 7);
    EXPECT_EQ(r->valore(1, QStringLiteral("codcliforn")).toInt(), 47);
    EXPECT_EQ(r->valore(1, QStringLiteral("datareg")).toDate(), QDate(2012, 3, 10));
}

} // namespace
