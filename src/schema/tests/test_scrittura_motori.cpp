// The write-back of a view cursor on both engines: a row read and written back finds itself by
// the old values of every kind of field (empty and real dates, logicals, amounts rounded on
// write, texts cut and trimmed), so that a second workstation's save is not taken for a
// conflict and a save after a real change elsewhere is.
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class ScritturaMotore : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        if (GetParam() == Motore::SQLite) {
            ASSERT_TRUE(azienda_.valida());
            link_ = apriAziendaSQLite(azienda_.fileAzienda());
        } else {
            server_ = std::make_unique<DatabasePostgresProva>();
            ASSERT_TRUE(server_->valido()) << qPrintable(server_->errore());
            link_ = server_->apriConAzienda();
        }
        ASSERT_TRUE(link_ && link_->aperto());
        // Every field of the customers table is compared to find the row.
        vista_.nome = QStringLiteral("W_PROVACF");
        vista_.tabella = QStringLiteral("anagcf");
        vista_.ordine = QStringLiteral("anag_id");
    }
    void TearDown() override
    {
        link_.reset();
        server_.reset();
    }

    int salva(CursoreVista &c)
    {
        EXPECT_TRUE(link_->begintransaction());
        int errore = 0;
        if (c.scriviTutto(*link_, false, errore))
            EXPECT_TRUE(link_->commit());
        else
            link_->rollback();
        return errore;
    }

    AziendaTemporanea azienda_;
    std::unique_ptr<DatabasePostgresProva> server_;
    std::unique_ptr<database_link> link_;
    DefVista vista_;
};

INSTANTIATE_TEST_SUITE_P(Motori, ScritturaMotore, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) {
                             return parametro.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace

TEST_P(ScritturaMotore, RigaRilettaSiRitrovaConOgniTipoDiCampo)
{
    struct Caso {
        const char *campo;
        QVariant scritto;  // what the first workstation sets
        QVariant letto;    // what a read then gives
    };
    const Caso casi[] = {
        {"denom", QString("Rossi & C.   "), QString("Rossi & C.")},
        {"cap", QString("0012345"), QString("00123")},
        {"datanasc", QDate(), QDate()},
        {"datainit", QDate(2012, 2, 29), QDate(2012, 2, 29)},
        {"periododa", QString("2011-12-31"), QDate(2011, 12, 31)},
        {"sostirpef", true, true},
        {"ck770", 7, 7},
        {"importo", 0.1 + 0.2, 0.3},
        {"sitdebprec", 1.005, 1.01},
        {"valsitprec", -2.5, -3},
    };
    {
        CursoreVista nuovo(vista_, QStringLiteral("nuovo"));
        ASSERT_TRUE(nuovo.leggiStruttura(*link_));
        nuovo.aggiungi();
        ASSERT_TRUE(nuovo.imposta(QStringLiteral("anag_id"), 1));
        for (const Caso &c : casi)
            ASSERT_TRUE(nuovo.imposta(QString::fromLatin1(c.campo), c.scritto)) << c.campo;
        ASSERT_EQ(salva(nuovo), ERR_NESSUNO) << qPrintable(ultimoErrore().messaggio);
    }
    // Two workstations read the row.
    CursoreVista primo(vista_, QStringLiteral("primo"));
    CursoreVista secondo(vista_, QStringLiteral("secondo"));
    ASSERT_TRUE(primo.requery(*link_));
    ASSERT_TRUE(secondo.requery(*link_));
    ASSERT_EQ(primo.righe(), 1);
    for (const Caso &c : casi)
        EXPECT_EQ(primo.valore(0, QString::fromLatin1(c.campo)), c.letto) << c.campo;
    // Setting a field to what it holds changes nothing.
    for (const Caso &c : casi)
        primo.imposta(0, QString::fromLatin1(c.campo), c.letto);
    EXPECT_FALSE(primo.cambiata(0));
    // The first changes one field: its row is found by the old values of all of them.
    ASSERT_TRUE(primo.imposta(0, QStringLiteral("citta"), QString("Roma")));
    EXPECT_EQ(salva(primo), ERR_NESSUNO) << qPrintable(ultimoErrore().messaggio);
    // Its buffer took what it wrote: a second save without reading again finds the row.
    ASSERT_TRUE(primo.imposta(0, QStringLiteral("tel"), QString("06 123")));
    EXPECT_EQ(salva(primo), ERR_NESSUNO) << qPrintable(ultimoErrore().messaggio);
    // The second, which read before those changes, meets a conflict.
    ASSERT_TRUE(secondo.imposta(0, QStringLiteral("indir"), QString("Via Po 1")));
    EXPECT_EQ(salva(secondo), ERR_CONFLITTO);
    // Read again, it writes; and the first, whose buffer took its own write, writes again.
    ASSERT_TRUE(secondo.requery(*link_));
    ASSERT_TRUE(secondo.imposta(0, QStringLiteral("indir"), QString("Via Po 1")));
    EXPECT_EQ(salva(secondo), ERR_NESSUNO) << qPrintable(ultimoErrore().messaggio);
    ASSERT_TRUE(primo.requery(*link_));
    ASSERT_TRUE(primo.imposta(0, QStringLiteral("importo"), 1234567.895));
    EXPECT_EQ(salva(primo), ERR_NESSUNO) << qPrintable(ultimoErrore().messaggio);
    ASSERT_TRUE(primo.requery(*link_));
    EXPECT_EQ(primo.valore(0, QStringLiteral("importo")).toDouble(), 1234567.9);
    EXPECT_EQ(primo.valore(0, QStringLiteral("indir")).toString(), "Via Po 1");
    EXPECT_EQ(primo.valore(0, QStringLiteral("citta")).toString(), "Roma");
    EXPECT_EQ(primo.valore(0, QStringLiteral("tel")).toString(), "06 123");
    // Deleting the row finds it too.
    ASSERT_TRUE(primo.cancella(0));
    EXPECT_EQ(salva(primo), ERR_NESSUNO) << qPrintable(ultimoErrore().messaggio);
    ASSERT_TRUE(primo.requery(*link_));
    EXPECT_EQ(primo.righe(), 0);
}
