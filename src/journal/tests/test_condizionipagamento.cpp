// The payment terms: the values the editor's boxes give, the due dates a term gives an invoice,
// and the editor's writes with the terms array rebuilt after each, the last deletion included.
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "journal/core/condizionipagamento.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;

namespace {

struct CasoScadenze {
    const char *nome;
    int giorni1, giorni2, giorni3;
    const char *finemese;
    QDate fattura;
    QList<QDate> scadenze;
};

TEST(CondizioniPagamento, LeScadenzeCheUnaCondizioneDaAUnaFattura)
{
    const CasoScadenze casi[] = {
        {"rimessa diretta: nessuna scadenza", 0, 0, 0, "  ", QDate(2012, 3, 15), {}},
        {"giorno fisso a 15 giorni", 15, 0, 0, "  ", QDate(2012, 3, 20), {QDate(2012, 4, 4)}},
        {"30 giorni", 30, 0, 0, "  ", QDate(2012, 1, 31), {QDate(2012, 3, 1)}},
        {"30 giorni fine mese in febbraio bisestile", 30, 0, 0, "SI", QDate(2012, 1, 31), {QDate(2012, 3, 31)}},
        {"30 giorni fine mese: 29 febbraio", 30, 0, 0, "SI", QDate(2012, 1, 15), {QDate(2012, 2, 29)}},
        {"30 giorni fine mese: 28 febbraio", 30, 0, 0, "SI", QDate(2013, 1, 15), {QDate(2013, 2, 28)}},
        {"30/60 giorni", 30, 60, 0, "  ", QDate(2013, 12, 31), {QDate(2014, 1, 30), QDate(2014, 3, 1)}},
        {"30/60/90 giorni fine mese", 30, 60, 90, "SI", QDate(2012, 11, 30),
         {QDate(2012, 12, 31), QDate(2013, 1, 31), QDate(2013, 2, 28)}},
        {"30/60/90 giorni fine mese con anno bisestile", 30, 60, 90, "SI", QDate(2015, 11, 30),
         {QDate(2015, 12, 31), QDate(2016, 1, 31), QDate(2016, 2, 29)}},
        {"solo la terza scadenza", 0, 0, 45, "  ", QDate(2012, 1, 1), {QDate(2012, 2, 15)}},
        {"fine mese minuscolo non sposta", 30, 0, 0, "si", QDate(2012, 1, 15), {QDate(2012, 2, 14)}},
    };
    for (const CasoScadenze &c : casi) {
        CondizionePagamento cp;
        cp.campi.giorni1 = c.giorni1;
        cp.campi.giorni2 = c.giorni2;
        cp.campi.giorni3 = c.giorni3;
        cp.campi.finemese = QString::fromLatin1(c.finemese);
        EXPECT_EQ(cp.scadenze(c.fattura), c.scadenze) << c.nome;
    }
}

struct CasoCaselle {
    const char *nome;
    const char *descr, *g1, *g2, *g3, *fm, *riba;
    CampiCondizione atteso;
};

TEST(CondizioniPagamento, IValoriDelleCaselle)
{
    const QString lunga = QString(60, u'x');
    const CasoCaselle casi[] = {
        {"tutto pieno", "  Bonifico 30  ", "30", "60", "90", "SI", "R", {"Bonifico 30", 30, 60, 90, "SI", "R"}},
        {"fine mese minuscolo", "a", "", "", "", "si", "", {"a", 0, 0, 0, "  ", " "}},
        {"fine mese di una lettera", "a", "", "", "", "S", "", {"a", 0, 0, 0, "  ", " "}},
        {"RIBA con altro dopo", "a", "", "", "", "", "Rx", {"a", 0, 0, 0, "  ", "R"}},
        {"riba minuscolo", "a", "", "", "", "", "r", {"a", 0, 0, 0, "  ", " "}},
        {"cifre seguite da lettera", "a", "12a", "", "", "", "", {"a", 12, 0, 0, "  ", " "}},
        {"lettera prima delle cifre", "a", "a1", "", "", "", "", {"a", 0, 0, 0, "  ", " "}},
    };
    for (const CasoCaselle &c : casi) {
        const CampiCondizione v = campiDaCaselle(QString::fromUtf8(c.descr), QString::fromLatin1(c.g1), QString::fromLatin1(c.g2),
                                                 QString::fromLatin1(c.g3), QString::fromLatin1(c.fm), QString::fromLatin1(c.riba));
        EXPECT_EQ(v.descr, c.atteso.descr) << c.nome;
        EXPECT_EQ(v.giorni1, c.atteso.giorni1) << c.nome;
        EXPECT_EQ(v.giorni2, c.atteso.giorni2) << c.nome;
        EXPECT_EQ(v.giorni3, c.atteso.giorni3) << c.nome;
        EXPECT_EQ(v.finemese, c.atteso.finemese) << c.nome;
        EXPECT_EQ(v.conriba, c.atteso.conriba) << c.nome;
    }
    EXPECT_EQ(campiDaCaselle(lunga, {}, {}, {}, {}, {}).descr.size(), 50);
}

class Condizioni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.condpag")));
    }
    void ricostruisci()
    {
        auto r = leggicond();
        ASSERT_TRUE(r);
        costruisciArrayCondpag(*r);
    }
    QVariant leggi(const QString &sql) { return amb.leggi(sql); }
    AmbienteAzienda amb{2, 2012};
    tavrin::test::RisponditoreScriptato avvisi;
};

TEST_F(Condizioni, AggiuntaModificaEliminazioneConLArrayRicostruito)
{
    ASSERT_TRUE(aggiungicondizione(1, campiDaCaselle(QStringLiteral("Rimessa"), {}, {}, {}, {}, {})));
    ASSERT_TRUE(aggiungicondizione(2, campiDaCaselle(QStringLiteral("Bonifico 30/60 fm"), QStringLiteral("30"),
                                                     QStringLiteral("60"), {}, QStringLiteral("SI"), QStringLiteral("R"))));
    ricostruisci();
    EXPECT_EQ(arraytipopagnew, (Matrice{{QString(), QStringLiteral("00")},
                                         {QStringLiteral("Rimessa"), QStringLiteral("1")},
                                         {QStringLiteral("Bonifico 30/60 fm"), QStringLiteral("2")}}));
    auto r = leggicond();
    ASSERT_TRUE(r);
    const CondizionePagamento due = condizioneDaRiga(*r, 1);
    EXPECT_EQ(due.codice, 2);
    EXPECT_EQ(due.campi.giorni2, 60);
    EXPECT_EQ(due.campi.finemese, QStringLiteral("SI"));
    EXPECT_EQ(due.scadenze(QDate(2012, 1, 10)), (QList<QDate>{QDate(2012, 2, 29), QDate(2012, 3, 31)}));

    // A change touches only its own code; a code that is not there changes nothing.
    ASSERT_TRUE(modificacondizione(1, campiDaCaselle(QStringLiteral("Rimessa diretta"), QStringLiteral("10"), {}, {}, {}, {})));
    ASSERT_TRUE(modificacondizione(7, campiDaCaselle(QStringLiteral("Nessuna"), {}, {}, {}, {}, {})));
    EXPECT_EQ(leggi(QStringLiteral("SELECT descr FROM czelnor.condpag WHERE codice = 1")).toString(), QStringLiteral("Rimessa diretta"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT giorni1 FROM czelnor.condpag WHERE codice = 1")).toInt(), 10);
    EXPECT_EQ(leggi(QStringLiteral("SELECT descr FROM czelnor.condpag WHERE codice = 2")).toString(), QStringLiteral("Bonifico 30/60 fm"));
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.condpag")).toInt(), 2);

    // Deleting every term leaves the array with the empty choice alone.
    ASSERT_TRUE(eliminacondizione(2));
    ricostruisci();
    EXPECT_EQ(arraytipopagnew.size(), 2);
    ASSERT_TRUE(eliminacondizione(1));
    ricostruisci();
    EXPECT_EQ(arraytipopagnew, (Matrice{{QString(), QStringLiteral("00")}}));
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.condpag")).toInt(), 0);
}

TEST_F(Condizioni, UnCodiceGiaPresoNonSiRegistra)
{
    ASSERT_TRUE(aggiungicondizione(1, campiDaCaselle(QStringLiteral("Rimessa"), {}, {}, {}, {}, {})));
    avvisi.poi(QStringLiteral("S"));  // the engine's refusal, shown by the record cursor
    EXPECT_FALSE(aggiungicondizione(1, campiDaCaselle(QStringLiteral("Doppione"), {}, {}, {}, {}, {})));
    EXPECT_EQ(leggi(QStringLiteral("SELECT descr FROM czelnor.condpag")).toString(), QStringLiteral("Rimessa"));
}

TEST_F(Condizioni, UnaTabellaConUnaSolaRigaNonRiceveIPredefiniti)
{
    ASSERT_TRUE(aggiungicondizione(1, campiDaCaselle(QStringLiteral("Trenta giorni"), QStringLiteral("30"), {}, {}, {}, {})));
    ricostruisciArrayCondpag();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.condpag")).toInt(), 1);
    EXPECT_EQ(leggi(QStringLiteral("SELECT descr FROM czelnor.condpag")).toString(), QStringLiteral("Trenta giorni"));
    EXPECT_EQ(arraytipopagnew.size(), 2);
}

} // namespace
