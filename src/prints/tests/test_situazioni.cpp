// The customer and supplier statements and the reconciliation prints on small books worked by
// hand: the opening position, movements and totals of the three modes, lire and euro lines in a
// euro year, a currency without a rate refused, the type, area and party filters, the registry
// anomaly, the sundry suppliers; one row per registration with the sums over the settings
// accounts, the whole document number, the order and the collections' amounts.
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "prints/core/quadratura.h"
#include "prints/core/situazioniclifo.h"
#include "fiscal/tests/righeflusso.h"
#include "prints/tests/librosituazioni.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavrin;
using namespace tavrin::test;

namespace {

qint64 cent(double v) { return qRound64(v * 100); }

class Situazioni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        libroSituazioni(libro, riga);
    }
    static RichiestaSituazioni richiesta(int modo, const QDate &da = QDate(2012, 1, 1), const QDate &a = QDate(2012, 12, 31))
    {
        RichiestaSituazioni r;
        r.tipo = 5;
        r.modo = modo;
        r.da = da;
        r.a = a;
        r.conto = QStringLiteral("102001");
        r.valuta = 2;
        return r;
    }
    // A row as text: code, ctr, kind, document, entry, account, debit, credit, balance, carry-over.
    static QStringList descrivi(const Risultato &c)
    {
        QStringList d;
        for (int i = 0; i < c.righe(); ++i) {
            const auto n = [&](const char *col) { return QString::number(cent(c.numero(i, c.indiceColonna(QString::fromLatin1(col))))); };
            const auto t = [&](const char *col) { return c.valore(i, QString::fromLatin1(col)).toString().trimmed(); };
            d << QStringList{t("codclifo"), t("ctr"), t("tipo_doc"), t("num_doc"), t("numreg"), t("contoalfa"), n("dare"),
                             n("avere"), n("saldo"), n("riporto")}
                     .join(u'|');
        }
        return d;
    }
    // The codes of the total rows.
    static std::set<int> codiciTotali(const Risultato &c)
    {
        std::set<int> s;
        for (int i = 0; i < c.righe(); ++i)
            if (c.valore(i, QStringLiteral("num_doc")).toString() == QLatin1String("TOTALE:"))
                s.insert(c.valore(i, QStringLiteral("codclifo")).toInt());
        return s;
    }

    LibroProva libro{2, 2012};
    int riga = 1;
    RisponditoreScriptato avvisi;
};

TEST_F(Situazioni, SituazioneGeneraleRigaPerRiga)
{
    const auto s = situazioniclifo(richiesta(2));
    ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
    ASSERT_TRUE(s.righe);
    // Alfa: carried over 100.00 plus the lire invoice of 2011 (1,000.00 euro); Beta: the lire
    // invoice of 2012 taken at 200.00 euro; Gamma: its 2011 invoice alone, a total row only.
    EXPECT_EQ(descrivi(*s.righe).join(u'\n'), (QStringList{
                                      "1|1|IN||0||0|0|0|0",
                                      "1|1|F||103|102001|122000|0|122000|0",
                                      "1|2|F||103|401001|0|0|0|0",
                                      "1|3|F||103|201003|0|0|0|0",
                                      "1|4|Pg||104|102001|0|150000|-150000|0",
                                      "1|4|IN|TOTALE:|0||122000|150000|82000|110000",
                                      "2|1|IN||0||0|0|0|0",
                                      "2|1|F||105|102001|20000|0|20000|0",
                                      "2|2|F||105|401001|0|0|0|0",
                                      "2|3|Pg||106|102001|0|30000|-30000|0",
                                      "2|3|IN|TOTALE:|0||20000|30000|0|10000",
                                      "3|0|IN|TOTALE:|0||0|0|50000|50000",
                                  }).join(u'\n'));
    // The line of the lire invoice is shown in euro, its carried-over balance too.
    EXPECT_EQ(cent(s.righe->numero(8, s.righe->indiceColonna(QStringLiteral("importo")))), 20000);
    EXPECT_EQ(cent(s.righe->numero(8, s.righe->indiceColonna(QStringLiteral("sitdebprec")))), 10000);
    EXPECT_EQ(s.righe->valore(0, QStringLiteral("denom")).toString(), QStringLiteral("Alfa S.r.l."));
    EXPECT_EQ(s.righe->valore(1, QStringLiteral("citta")).toString(), QStringLiteral("Roma"));
    EXPECT_EQ(s.righe->valore(1, QStringLiteral("codocum")).toString(), QStringLiteral("103"));
    EXPECT_EQ(s.ignorate, 1);
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

TEST_F(Situazioni, IModiControICalcoliAMano)
{
    struct Totale {
        int codice;
        qint64 riporto, saldo;
    };
    const struct {
        const char *caso;
        int modo;
        QDate da, a;
        qint64 aperture, dare, avere, saldo;
        int soggetti, ignorate;
        std::vector<Totale> totali;
    } casi[] = {
        {"generale, anno", 2, {2012, 1, 1}, {2012, 12, 31}, 170000, 142000, 180000, 132000, 3, 1,
         {{1, 110000, 82000}, {2, 10000, 0}, {3, 50000, 50000}}},
        // Beta closes at zero: its rows go, its figures stay in the totals.
        {"aperte, anno", 1, {2012, 1, 1}, {2012, 12, 31}, 170000, 142000, 180000, 132000, 2, 1,
         {{1, 110000, 82000}, {3, 50000, 50000}}},
        // No opening position; Gamma has no line in the period.
        {"movimenti, anno", 3, {2012, 1, 1}, {2012, 12, 31}, 0, 142000, 180000, -38000, 2, 1,
         {{1, 0, -28000}, {2, 0, -10000}}},
        // The February invoice moves into Alfa's opening position.
        {"generale, da marzo", 2, {2012, 3, 1}, {2012, 12, 31}, 292000, 20000, 180000, 132000, 3, 1,
         {{1, 232000, 82000}, {2, 10000, 0}, {3, 50000, 50000}}},
        // Beta's lines all come after the quarter: it is not in the statements.
        {"aperte, primo trimestre", 1, {2012, 1, 1}, {2012, 3, 31}, 160000, 122000, 150000, 132000, 2, 0,
         {{1, 110000, 82000}, {3, 50000, 50000}}},
        // An empty start: every line up to the end is in the period.
        {"generale, senza inizio", 2, {}, {2012, 12, 31}, 20000, 292000, 180000, 132000, 3, 1,
         {{1, 10000, 82000}, {2, 10000, 0}, {3, 0, 50000}}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        const auto s = situazioniclifo(richiesta(c.modo, c.da, c.a));
        ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
        EXPECT_EQ(cent(s.aperture), c.aperture);
        EXPECT_EQ(cent(s.dare), c.dare);
        EXPECT_EQ(cent(s.avere), c.avere);
        EXPECT_EQ(cent(s.saldo), c.saldo);
        EXPECT_EQ(s.soggetti, c.soggetti);
        EXPECT_EQ(s.ignorate, c.ignorate);
        std::vector<Totale> totali;
        std::set<int> codici;
        for (int i = 0; i < s.righe->righe(); ++i) {
            const int codice = s.righe->valore(i, QStringLiteral("codclifo")).toInt();
            codici.insert(codice);
            if (s.righe->valore(i, QStringLiteral("num_doc")).toString() == QLatin1String("TOTALE:"))
                totali.push_back({codice, cent(s.righe->valore(i, QStringLiteral("riporto")).toDouble()),
                                  cent(s.righe->valore(i, QStringLiteral("saldo")).toDouble())});
        }
        ASSERT_EQ(totali.size(), c.totali.size());
        for (size_t i = 0; i < totali.size(); ++i) {
            EXPECT_EQ(totali[i].codice, c.totali[i].codice) << i;
            EXPECT_EQ(totali[i].riporto, c.totali[i].riporto) << i;
            EXPECT_EQ(totali[i].saldo, c.totali[i].saldo) << i;
        }
        // A party without a total row has no row at all.
        EXPECT_EQ(codici.size(), totali.size());
    }
}

TEST_F(Situazioni, UnaValutaSenzaCambioFermaLaStampa)
{
    documentoSituazioni(libro, riga, 120, QDate(2012, 7, 1), SETTORE_VENDITE, CODSPESA_FATTURA, 3, 3,
                        {{"102001", "D", 40}, {"401001", "A", 40}});
    for (int modo : {1, 2, 3}) {
        const auto s = situazioniclifo(richiesta(modo));
        EXPECT_EQ(s.esito, EsitoSituazioni::SenzaCambio) << modo;
        EXPECT_TRUE(s.messaggio.startsWith(QStringLiteral("La valuta 3 non risulta nella tabella delle valute")))
            << qPrintable(s.messaggio);
        EXPECT_FALSE(s.righe);
    }
    // Before the period too: never counted as euro in the opening position.
    const auto s = situazioniclifo(richiesta(2, QDate(2012, 8, 1)));
    EXPECT_EQ(s.esito, EsitoSituazioni::SenzaCambio);
}

TEST_F(Situazioni, FiltriDiTipoAreaESoggetto)
{
    const auto comune = [](const char *c) {
        FiltroArea f;
        f.butscelto = 3;
        f.comune = QString::fromLatin1(c);
        return f;
    };
    const auto gruppo = [](const char *g, const char *nocom = "") {
        FiltroArea f;
        f.butscelto = 2;
        f.grupporeg = QString::fromLatin1(g);
        f.nocom = QString::fromLatin1(nocom);
        return f;
    };
    const struct {
        const char *caso;
        QString tipo;
        std::optional<FiltroArea> area;
        int codice;
        std::set<int> attesi;
    } casi[] = {
        {"comune scritto Roma", {}, comune("Roma"), 0, {1, 2}},
        {"comune in minuscole", {}, comune(" roma "), 0, {1, 2}},
        {"gruppo di regioni", {}, gruppo("0312"), 0, {1, 2, 3}},
        {"gruppo senza Milano", {}, gruppo("0312", "mil"), 0, {1, 2}},
        {"regione sola", {}, gruppo("0399"), 0, {3}},
        {"senza P.IVA", QStringLiteral("X"), {}, 0, {2}},
        {"con P.IVA", QStringLiteral("Y"), {}, 0, {1, 3}},
        {"persona giuridica a Roma", QStringLiteral("G"), comune("Roma"), 0, {1}},
        {"un solo soggetto", {}, {}, 1, {1}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        RichiestaSituazioni r = richiesta(2);
        r.tipoanag = c.tipo;
        r.area = c.area;
        r.codice = c.codice;
        const auto s = situazioniclifo(r);
        ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
        EXPECT_EQ(codiciTotali(*s.righe), c.attesi);
        EXPECT_EQ(s.soggetti, int(c.attesi.size()));
    }
    // The typed municipality is a value, never SQL: a quote matches nothing and breaks nothing.
    RichiestaSituazioni r = richiesta(2);
    r.area = comune("Roma' OR '1'='1");
    const auto s = situazioniclifo(r);
    ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
    EXPECT_EQ(s.righe->righe(), 0);
}

TEST_F(Situazioni, UnCodiceSenzaSchedaFermaLaStampaSenzaFiltri)
{
    documentoSituazioni(libro, riga, 121, QDate(2012, 7, 1), SETTORE_VENDITE, CODSPESA_FATTURA, 7, 2,
                        {{"102001", "D", 40}, {"401001", "A", 40}});
    auto s = situazioniclifo(richiesta(2));
    EXPECT_EQ(s.esito, EsitoSituazioni::Anomalia);
    EXPECT_EQ(s.messaggio, QStringLiteral("Elaborazione annullata. Assenza o duplicazione del codice anagrafico: 7 - n. 0 "
                                          "schede trovate."));
    // With a filter in force the party is left out.
    RichiestaSituazioni r = richiesta(2);
    r.tipoanag = QStringLiteral("Y");
    s = situazioniclifo(r);
    ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
    EXPECT_EQ(codiciTotali(*s.righe), (std::set<int>{1, 3}));
    // No line at all.
    s = situazioniclifo(richiesta(2, QDate(2012, 1, 1), QDate()));
    EXPECT_EQ(s.esito, EsitoSituazioni::NessunaRiga);
}

TEST_F(Situazioni, OgniRigaDiUnFornitoreDiversoEUnSoggetto)
{
    RichiestaSituazioni r = richiesta(2);
    r.tipo = 4;
    r.conto = QStringLiteral("201001");
    auto s = situazioniclifo(r);
    ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
    EXPECT_EQ(descrivi(*s.righe).join(u'\n'), (QStringList{
                                      "-1|1|IN||0||0|0|0|0",
                                      "-1|1|F||108|301001|0|0|0|0",
                                      "-1|1|IN|TOTALE:|0||0|0|0|0",
                                      "-1|1|IN||0||0|0|0|0",
                                      "-1|1|F||108|201001|0|10000|-10000|0",
                                      "-1|1|IN|TOTALE:|0||0|10000|-10000|0",
                                  }).join(u'\n'));
    EXPECT_EQ(s.righe->valore(0, QStringLiteral("denom")).toString(), QStringLiteral("Fornitore occasionale"));
    EXPECT_EQ(s.righe->valore(0, QStringLiteral("piva")).toString(), QString());
    // Open positions: the line that closes at zero goes alone.
    r.modo = 1;
    s = situazioniclifo(r);
    ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
    EXPECT_EQ(s.righe->righe(), 3);
    EXPECT_EQ(s.soggetti, 1);
    EXPECT_EQ(cent(s.saldo), -10000);
}

// The print reads the statement in runs of parties, a party with more rows than a run in
// stretches of its lines (days, a day with more lines than a run by its entries): every run
// size gives the outcome, the totals and the rows of the statement read whole, in its order.
TEST_F(Situazioni, LettaACorseDaLeRigheEITotaliDellaSituazioneIntera)
{
    documentoSituazioni(libro, riga, 121, QDate(2012, 7, 1), SETTORE_VENDITE, CODSPESA_FATTURA, 7, 2,
                        {{"102001", "D", 40}, {"401001", "A", 40}});
    FiltroArea roma;
    roma.butscelto = 3;
    roma.comune = QStringLiteral("Roma");
    const struct Caso {
        const char *caso;
        int tipo, modo;
        QDate da;
        QString tipoanag;
        std::optional<FiltroArea> area;
        // The runs of one line each: the sundry suppliers of one name in one, a party of more
        // rows or lines one a day, a day of more lines one an entry (Alfa: entries 101, 103 and
        // 104; Beta: 105 and 106; Gamma: 102, before the period), also when its lines give only
        // the opening and its total row (from December).
        int corse;
    } casi[] = {
        {"clienti, situazione generale", 5, 2, QDate(2012, 1, 1), QStringLiteral("Y"), {}, 4},
        {"clienti, partite aperte da marzo", 5, 1, QDate(2012, 3, 1), QStringLiteral("Y"), {}, 4},
        {"clienti, movimenti del periodo", 5, 3, QDate(2012, 2, 1), QStringLiteral("Y"), {}, 3},
        {"clienti, situazione generale da dicembre", 5, 2, QDate(2012, 12, 1), QStringLiteral("Y"), {}, 4},
        {"clienti di Roma", 5, 2, QDate(2012, 1, 1), {}, roma, 5},
        {"fornitori diversi", 4, 2, QDate(2012, 1, 1), {}, {}, 1},
        {"fornitori, partite aperte", 4, 1, QDate(2012, 1, 1), {}, {}, 1},
        {"un codice senza scheda", 5, 2, QDate(2012, 1, 1), {}, {}, 0},
    };
    for (const Caso &k : casi) {
        RichiestaSituazioni r = richiesta(k.modo, k.da);
        r.tipo = k.tipo;
        r.conto = k.tipo == 4 ? QStringLiteral("201001") : QStringLiteral("102001");
        r.tipoanag = k.tipoanag;
        r.area = k.area;
        const auto intera = situazioniclifo(r);
        for (int blocco : {1, 3, FlussoSituazioni::BLOCCO}) {
            const QString caso = QStringLiteral("%1, righe %2: ").arg(QString::fromUtf8(k.caso)).arg(blocco);
            FlussoSituazioni flusso(r, blocco);
            const auto s = flusso.leggi();
            ASSERT_EQ(s.esito, intera.esito) << qPrintable(caso);
            EXPECT_EQ(s.messaggio, intera.messaggio) << qPrintable(caso);
            EXPECT_FALSE(s.righe) << qPrintable(caso);
            if (intera.esito != EsitoSituazioni::Calcolate)
                continue;
            EXPECT_EQ(cent(s.aperture), cent(intera.aperture)) << qPrintable(caso);
            EXPECT_EQ(cent(s.dare), cent(intera.dare)) << qPrintable(caso);
            EXPECT_EQ(cent(s.avere), cent(intera.avere)) << qPrintable(caso);
            EXPECT_EQ(cent(s.saldo), cent(intera.saldo)) << qPrintable(caso);
            EXPECT_EQ(s.soggetti, intera.soggetti) << qPrintable(caso);
            EXPECT_EQ(s.ignorate, intera.ignorate) << qPrintable(caso);
            int letti = 0;
            stesseRighe(flusso, *intera.righe, caso, &letti);
            if (blocco == 1) {
                EXPECT_EQ(letti, k.corse) << qPrintable(caso);
            }
        }
    }
}

// A party read in stretches whose lines changed after the figures were read: the stretch that
// finds other lines than counted stops the print instead of printing a statement that does not
// add up; the same for a line added on another day (the party's rows counted at its close).
TEST_F(Situazioni, UnSoggettoLettoATrattiCambiatoDuranteLaStampaFerma)
{
    const struct Caso {
        const char *caso;
        int numreg;
        QDate data;
    } casi[] = {
        {"nel giorno di una registrazione", 122, QDate(2012, 2, 10)},
        {"in un giorno nuovo", 123, QDate(2012, 8, 1)},
    };
    for (const Caso &k : casi) {
        FlussoSituazioni flusso(richiesta(2), 3);
        ASSERT_EQ(flusso.leggi().esito, EsitoSituazioni::Calcolate) << k.caso;
        documentoSituazioni(libro, riga, k.numreg, k.data, SETTORE_VENDITE, CODSPESA_FATTURA, 1, 2,
                            {{"102001", "D", 10}, {"401001", "A", 10}});
        QString errore;
        ASSERT_TRUE(flusso.riavvolgi(errore)) << k.caso;
        std::unique_ptr<Risultato> b;
        bool letto = true;
        do
            letto = flusso.prossimo(b, errore);
        while (letto && b);
        EXPECT_FALSE(letto) << k.caso;
        EXPECT_EQ(errore, QStringLiteral("le registrazioni del periodo sono cambiate durante la stampa: ripetere la stampa"))
            << k.caso;
    }
}

TEST_F(Situazioni, Titoli)
{
    EXPECT_EQ(titoloSituazioni(4, 1, QDate(2012, 1, 1), QDate(2012, 3, 31)),
              QStringLiteral("Fornitori - Partite aperte - 01-01-2012 / 31-03-2012"));
    EXPECT_EQ(titoloSituazioni(5, 2, QDate(2012, 1, 1), QDate(2012, 12, 31)),
              QStringLiteral("Clienti - Situazione generale - 01-01-2012 / 31-12-2012"));
    EXPECT_EQ(titoloSituazioni(5, 3, QDate(2012, 4, 1), QDate(2012, 6, 30)),
              QStringLiteral("Clienti - Lista movimenti nel periodo - 01-04-2012 / 30-06-2012"));
    EXPECT_EQ(colonneSituazioni().size(), 37);
}

class Quadrature : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        libroQuadratura(libro, riga);
    }
    static RichiestaQuadratura richiesta(int tipo)
    {
        RichiestaQuadratura r;
        r.tipo = tipo;
        r.da = QDate(2012, 1, 1);
        r.a = QDate(2012, 3, 31);
        r.conti = contiImpostazioni().value();
        return r;
    }
    // A row as text: entry, document, payment, fees, 0, expenses, advances, 0, withholding, VAT,
    // refund, kind of document, total, collected (amounts in cents).
    static QStringList descrivi(const Risultato &c)
    {
        QStringList d;
        for (int i = 0; i < c.righe(); ++i) {
            QStringList r;
            for (const char *col : {"numreg", "lnnrdoc", "lltipo"})
                r << c.valore(i, QString::fromLatin1(col)).toString();
            for (const char *col : {"lnconrit", "lnsenzarit", "lnspimp", "lnnimp", "lncnp", "lnritirpef", "lntotiva",
                                    "lnrimbforf"})
                r << QString::number(cent(c.valore(i, QString::fromLatin1(col)).toDouble()));
            r << c.valore(i, QStringLiteral("codspesa")).toString();
            for (const char *col : {"import", "riscoss"})
                r << QString::number(cent(c.valore(i, QString::fromLatin1(col)).toDouble()));
            d << r.join(u'|');
        }
        return d;
    }

    LibroProva libro{2, 2012};
    int riga = 1;
    RisponditoreScriptato avvisi;
};

TEST_F(Quadrature, FattureDelTrimestreComeCalcolateAMano)
{
    const auto q = quadratura(richiesta(1));
    ASSERT_EQ(q.esito, EsitoQuadratura::Calcolata);
    // By the invoice's date; the credit note summed as stored; the fees without withholding
    // with the others; the six-digit number whole.
    EXPECT_EQ(descrivi(*q.righe).join(u'\n'),
              (QStringList{
                   "201|123456|false|100000|0|5000|12200|0|20000|26400|15000|2|158600|0",
                   "202|7|false|50000|0|0|0|0|0|11000|0|2|61000|61000",
                   "206|11|false|0|0|0|0|0|0|0|0|2|5000|0",
                   "203|8|false|10000|0|0|0|0|0|2200|0|3|12200|0",
               })
                  .join(u'\n'));
    EXPECT_EQ(q.righe->valore(0, QStringLiteral("datad")).toDate(), QDate(2012, 1, 20));
    EXPECT_EQ(q.righe->valore(2, QStringLiteral("datarg")).toDate(), QDate(2012, 3, 1));
    EXPECT_EQ(colonneEsportazioneQuadratura().size(), 12);
}

TEST_F(Quadrature, FattureDellaStessaDataPerNumero)
{
    // Numbers of one date by their value ("8" before "11", which text order would reverse),
    // a number before a text.
    ASSERT_TRUE(
        libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET datadocum = ? WHERE numreg IN (201, 203, 206)"),
                     {QDate(2012, 3, 10)}));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET codocum = 'A1' WHERE numreg = 201")));
    const auto q = quadratura(richiesta(1));
    ASSERT_EQ(q.esito, EsitoQuadratura::Calcolata);
    QStringList ordine;
    for (int i = 0; i < q.righe->righe(); ++i)
        ordine << q.righe->valore(i, QStringLiteral("numreg")).toString();
    EXPECT_EQ(ordine.join(u' '), QStringLiteral("202 203 206 201"));
    EXPECT_EQ(colonneEsportazioneQuadratura().size(), 12);
}

TEST_F(Quadrature, IncassiDelTrimestre)
{
    const auto q = quadratura(richiesta(2));
    ASSERT_EQ(q.esito, EsitoQuadratura::Calcolata);
    // The two collections of one invoice, one row each with its own total; the invoice settled
    // at registration with what it collected.
    EXPECT_EQ(descrivi(*q.righe).join(u'\n'), (QStringList{
                                      "202|7|false|50000|0|0|0|0|0|11000|0|2|61000|61000",
                                      "204|123456|true|0|0|0|0|0|0|0|0|2|100000|100000",
                                      "205|123456|true|0|0|0|0|0|0|0|0|2|38600|38600",
                                  }).join(u'\n'));
}

TEST_F(Quadrature, PeriodoSenzaRigheEValutaSenzaCambio)
{
    RichiestaQuadratura r = richiesta(1);
    r.da = QDate(2012, 5, 1);
    r.a = QDate(2012, 5, 31);
    EXPECT_EQ(quadratura(r).esito, EsitoQuadratura::NessunaRiga);
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET valuta = 3 WHERE numreg = 202")));
    const auto q = quadratura(richiesta(1));
    EXPECT_EQ(q.esito, EsitoQuadratura::SenzaCambio);
    EXPECT_TRUE(q.messaggio.startsWith(QStringLiteral("La valuta 3 non risulta"))) << qPrintable(q.messaggio);
    // A lire registration comes out in euro.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET valuta = 1, importot = 387254 WHERE numreg = 206")));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET valuta = 2 WHERE numreg = 202")));
    const auto e = quadratura(richiesta(1));
    ASSERT_EQ(e.esito, EsitoQuadratura::Calcolata);
    EXPECT_EQ(cent(e.righe->valore(2, QStringLiteral("import")).toDouble()), 20000);
}

} // namespace
