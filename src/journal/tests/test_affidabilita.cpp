// Reliability of the entry save and the deletion with several workstations, as separate processes on one company
// (SQLite file and PostgreSQL): totals equal to a rebuild from the lines, no number taken twice
// or skipped; a workstation killed at random moments leaves no entry half-written; a company that
// cannot be written gives an error, a false answer and nothing changed.
#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "journal/core/salvapartita.h"
#include "schema/core/archivioserver.h"
#include "testsupport/azienda/databaseprova.h"
#include "journal/tests/libroregistrazioni.h"
#include "testsupport/azienda/aziendamotore.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Eight processes of 300 rounds make 2,400 saves on one company. Each process has to report
// exactly 300 of them, whatever it deletes besides.
constexpr int postazioni = 8;
constexpr int giri = 300;

// One account of the chart. The id has six digits: one for the group, two for the account, three
// for the sub-account; cassa goes into cassabanca.
struct Voce {
    const char *id, *classe;
    bool cassa;
};
// Holds the accounts the workstation posts to, together with their two parents: 101001 needs
// 101000 and 100000, because the totals are compared at all three levels. An account added to the
// workstation's entries needs its rows here too.
const Voce PIANO[] = {{"100000", "A", false}, {"101000", "A", false}, {"101001", "A", true},  {"102000", "A", false},
                      {"102001", "A", false}, {"102003", "A", false}, {"200000", "P", false}, {"201000", "P", false},
                      {"201001", "P", false}, {"201003", "P", false}, {"300000", "C", false}, {"301000", "C", false},
                      {"301001", "C", false}, {"400000", "R", false}, {"401000", "R", false}, {"401001", "R", false}};

// The company's chart, settings, VAT code and zero totals rows of 2012.
bool preparaAzienda(database_link &link)
{
    // Numbers the conteser rows by hand. After the 16 accounts it stands at 17, one past the last
    // id stored, and that value goes to the table's counter below.
    int id = 1;
    for (const Voce &v : PIANO) {
        // Split by position: "102003" gives group 1, account 2, sub-account 3.
        const QString voce = QString::fromLatin1(v.id);
        if (!link.eseguicomando(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, cassabanca) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {voce, QString::fromLatin1(v.classe), voce.left(1).toInt(), voce.mid(1, 2).toInt(),
                                 voce.mid(3).toInt(), QStringLiteral("Voce ") + voce, v.cassa}) ||
            !link.eseguicomando(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) VALUES (?, 2012, ?)"),
                                {id++, voce}))
            return false;
    }
    // The default accounts and code 22 are the ones the workstation writes in its invoice lines,
    // so they must change together. The chain stops at the first command that fails and returns
    // false.
    return link.eseguicomando(QStringLiteral("UPDATE czelnor.datigen SET ivaven = '201003', ivaacq = '102003', "
                                             "contocli = '102001', contoforn = '201001'")) &&
           link.eseguicomando(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                                             "VALUES (1, '22', 'IVA 22', 22, 0)")) &&
           impostaContatore(link.connessioneSql(), QStringLiteral("conteser"), id);
}

// Every fault of the books after the runs: totals against the lines, numbering, half-written entries.
QStringList difetti(database_link &link)
{
    // Faults are collected rather than stopping at the first, so one failed run shows them
    // together; an empty list means the books agree. Only an unreadable lines or totals table ends
    // the check early.
    QStringList d;
    QSqlDatabase db = link.connessioneSql();
    // Totals rebuilt from the lines, accrual basis on every row, both bases on the cash account.
    std::map<QString, std::pair<qint64, qint64>> attesi;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT contoalfa, dareavere, importo FROM czelnor.partmovi")))
        return {QStringLiteral("righe non lette")};
    while (q.next()) {
        const QString conto = q.value(0).toString();
        // Sums are kept in whole cents, so the comparison below is exact and does not depend on
        // how doubles add up.
        const qint64 centesimi = qRound64(q.value(2).toDouble() * 100);
        // A line on 102003 counts for 100000, 102000 and 102003. This relies on lines being posted
        // to sub-accounts: one on 102000 itself would be added to that row twice.
        for (const QString &voce : {conto.left(1) + QStringLiteral("00000"), conto.left(3) + QStringLiteral("000"), conto}) {
            auto &a = attesi[voce];
            (q.value(1).toString() == QLatin1String("D") ? a.first : a.second) += centesimi;
        }
    }
    if (!q.exec(QStringLiteral("SELECT vocepianoc, darecompe, averecompe, totcompe, darecassa, averecassa "
                               "FROM czelnor.conteser WHERE id_anno = 2012")))
        return {QStringLiteral("totali non letti")};
    while (q.next()) {
        const QString voce = q.value(0).toString();
        // An account without lines gets a zero pair here, so its totals row is expected to be zero
        // rather than skipped.
        const auto a = attesi[voce];
        const qint64 dare = qRound64(q.value(1).toDouble() * 100), avere = qRound64(q.value(2).toDouble() * 100);
        // The balance is debit minus credit for every class of account: a supplier account with
        // only 122.00 in credit must hold -122.00.
        if (dare != a.first || avere != a.second || qRound64(q.value(3).toDouble() * 100) != a.first - a.second)
            d << QStringLiteral("totali di %1: %2/%3 invece di %4/%5").arg(voce).arg(dare).arg(avere).arg(a.first).arg(a.second);
        // Both bases must agree here because the workstation touches 101001 only through
        // movements, which it writes as already settled. Its invoices are not settled, so the
        // other accounts are compared on the accrual basis alone.
        if (voce == QLatin1String("101001") &&
            (qRound64(q.value(4).toDouble() * 100) != a.first || qRound64(q.value(5).toDouble() * 100) != a.second))
            d << QStringLiteral("cassa di 101001");
    }
    // Purchase protocols and sales numbers: 1 to n, each once, the counters at n.
    const auto sequenza = [&](const QString &sql, const QString &contatore, const QString &nome) {
        QSqlQuery s(db);
        if (!s.exec(sql)) {
            d << nome + QStringLiteral(" non letti");
            return;
        }
        // Rows come sorted, so one running number finds both gaps and repeats: 1, 2, 4 reports "4
        // invece di 3", and 1, 2, 2 reports "2 invece di 3".
        qint64 atteso = 1;
        while (s.next()) {
            if (s.value(0).toLongLong() != atteso)
                d << QStringLiteral("%1: %2 invece di %3").arg(nome).arg(s.value(0).toLongLong()).arg(atteso);
            // Advances by one even after a mismatch, so a single gap is reported again on each
            // later row; the first message is the one to look at.
            ++atteso;
        }
        // After n rows atteso is n + 1, so the counter must be n, or 0 with no documents. A
        // deletion therefore has to take the counter back: with number 10 of 10 deleted it must
        // read 9.
        const qint64 valore = leggiValore(db, QStringLiteral("SELECT %1 FROM czelnor.eserc WHERE id_anno = 2012").arg(contatore))
                                  .toLongLong();
        if (valore != atteso - 1)
            d << QStringLiteral("%1 a %2 con %3 documenti").arg(contatore).arg(valore).arg(atteso - 1);
    };
    sequenza(QStringLiteral("SELECT protocollo FROM czelnor.partcapo WHERE settore = 1 AND tipo = 0 AND codspesa > 1 "
                            "ORDER BY protocollo"),
             QStringLiteral("ctprotacq"), QStringLiteral("protocolli"));
    // The document number is cast because text order would put 10 before 2 and report false gaps.
    sequenza(QStringLiteral("SELECT CAST(codocum AS INTEGER) FROM czelnor.partcapo WHERE settore = 2 AND tipo = 0 AND "
                            "codspesa > 1 ORDER BY CAST(codocum AS INTEGER)"),
             QStringLiteral("ctfattven"), QStringLiteral("numeri di vendita"));
    // Half-written entries; every unsettled invoice with its one due item.
    const struct {
        // Each query counts the offending rows, so 0 is the only good answer. The due item check
        // asks for exactly one, which catches a doubled item as well as a lost one.
        const char *nome, *sql;
    } controlli[] = {
        {"testate senza righe", "SELECT count(*) FROM czelnor.partcapo c WHERE NOT EXISTS "
                                "(SELECT 1 FROM czelnor.partmovi m WHERE m.numreg_id = c.numreg)"},
        {"righe senza testata", "SELECT count(*) FROM czelnor.partmovi m WHERE NOT EXISTS "
                                "(SELECT 1 FROM czelnor.partcapo c WHERE c.numreg = m.numreg_id)"},
        {"fatture senza la scadenza", "SELECT count(*) FROM czelnor.partcapo c WHERE c.codspesa = 2 AND (SELECT count(*) "
                                      "FROM czelnor.scadenze s WHERE s.numpartita = c.numreg) <> 1"},
        {"scadenze senza partita", "SELECT count(*) FROM czelnor.scadenze s WHERE NOT EXISTS "
                                   "(SELECT 1 FROM czelnor.partcapo c WHERE c.numreg = s.numpartita)"},
    };
    for (const auto &c : controlli) {
        // A query that fails gives an invalid value and is listed as a fault, so a broken check
        // cannot pass for a good result.
        const QVariant n = leggiValore(db, QString::fromLatin1(c.sql));
        if (!n.isValid() || n.toInt() != 0)
            d << QString::fromLatin1(c.nome) + QStringLiteral(": ") + n.toString();
    }
    return d;
}

// Starts the process without waiting for it, which lets several run at once; the caller must wait
// for each. The arguments given are the two that choose the database, so that seed and count fall
// in the places the workstation reads.
std::unique_ptr<QProcess> avvia(const QStringList &argomenti, int seme, int quanti)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(TAVRIN_POSTAZIONE_REGISTRAZIONI));
    p->setArguments(argomenti + QStringList{QString::number(seme), QString::number(quanti)});
    // Standard output is parsed line by line and standard error goes into the failure message, so
    // the two must not be mixed.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start();
    return p;
}

class Affidabilita : public ::testing::TestWithParam<Motore> {
protected:
    // A fatal failure here keeps the test body from running on a company that was not prepared.
    void SetUp() override
    {
        ASSERT_TRUE(azienda.apri(GetParam())) << qPrintable(azienda.errore);
        ASSERT_TRUE(preparaAzienda(azienda.link()));
    }
    AziendaSuMotore azienda;
};

TEST_P(Affidabilita, OttoPostazioniInsiemeNonPerdonoNulla)
{
    std::vector<std::unique_ptr<QProcess>> processi;
    // Seeds 11 to 18 give each workstation its own mix of entries. The seed is also part of the
    // purchase document numbers, as in A11-0, which keeps them distinct between processes.
    for (int i = 0; i < postazioni; ++i)
        processi.push_back(avvia(azienda.argomenti, 11 + i, giri));
    // The entries that should still exist, built from what the processes printed and compared with
    // the table at the end.
    std::set<qint64> nuove;
    int eliminate = 0;
    for (auto &p : processi) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList righe = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        int salvate = 0;
        for (const QString &r : righe) {
            const qint64 numreg = r.section(u' ', 0, 0).toLongLong();
            if (r.section(u' ', 1, 1) == QLatin1String("E")) {
                // A workstation deletes only its own entries and prints the save first, so the
                // number must already be in the set.
                EXPECT_EQ(nuove.erase(numreg), 1u) << qPrintable(r);
                ++eliminate;
            } else {
                // A re-save prints a number already present: the set stays the same while the
                // count of saves grows. That is why the count is compared with the rounds and the
                // set with the table.
                nuove.insert(numreg);
                ++salvate;
            }
        }
        EXPECT_EQ(salvate, giri);
    }
    // Guards against a run that proves nothing: each workstation tries a deletion after every
    // tenth save, 240 attempts in all, and at least one must have gone through.
    EXPECT_GT(eliminate, 0);
    QSqlDatabase db = azienda.link().connessioneSql();
    EXPECT_EQ(leggiValore(db, QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), int(nuove.size()));
    EXPECT_GT(leggiValore(db, QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE settore = 2")).toInt(), 0);
    const QStringList d = difetti(azienda.link());
    EXPECT_TRUE(d.isEmpty()) << qPrintable(d.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Motori, Affidabilita, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             // The names become part of the test names, where only letters, digits
                             // and underscores are allowed.
                             return i.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

// A company made on the server by the same engine call as "Nuovo Archivio", then used by two
// workstations at once through its service.
TEST(AffidabilitaServer, AziendaCreataDalProgrammaUsataDaDuePostazioni)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << qPrintable(server.errore());
    RisponditoreScriptato r;
    const RisultatoArchivioServer creata =
        creaOApriArchivioServer(server.servizio(), 2, QStringLiteral("admin"), hashPassword(QStringLiteral("Sul-Server-1")), 2012);
    // An archive that was merely opened would not do: the chart and the counts below assume new,
    // empty books.
    ASSERT_EQ(creata.esito, EsitoArchivioServer::Creato) << qPrintable(creata.messaggio);
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
    ASSERT_TRUE(preparaAzienda(link));
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int i = 0; i < 2; ++i)
        processi.push_back(avvia({QStringLiteral("--pg"), server.servizio()}, 41 + i, 120));
    int salvate = 0;
    std::set<qint64> presenti;
    for (auto &p : processi) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString &riga : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const qint64 numreg = riga.section(u' ', 0, 0).toLongLong();
            if (riga.section(u' ', 1, 1) == QLatin1String("E")) {
                EXPECT_EQ(presenti.erase(numreg), 1u) << qPrintable(riga);
            } else {
                presenti.insert(numreg);
                ++salvate;
            }
        }
    }
    // Two workstations of 120 rounds each; deletions are not counted.
    EXPECT_EQ(salvate, 240);
    EXPECT_EQ(leggiValore(link.connessioneSql(), QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(),
              int(presenti.size()));
    const QStringList d = difetti(link);
    EXPECT_TRUE(d.isEmpty()) << qPrintable(d.join(QLatin1Char('\n')));
}

TEST(AffidabilitaSQLite, PostazioneUccisaNonLasciaPartiteAMeta)
{
    AziendaSuMotore azienda;
    ASSERT_TRUE(azienda.apri(Motore::SQLite)) << qPrintable(azienda.errore);
    ASSERT_TRUE(preparaAzienda(azienda.link()));
    // The fixed seed repeats the same pauses, from 150 to 749 ms, but where each kill lands in a
    // save still depends on the machine.
    QRandomGenerator caso(20120101);
    int salvate = 0, uccise = 0;
    // The runs follow one another on the same company, so each new workstation has to open the
    // database as the last kill left it.
    for (int volta = 0; volta < 6; ++volta) {
        auto p = avvia(azienda.argomenti, 100 + volta, 100);
        // Also protects the kill below: a process that did not start has id 0, and a signal to 0
        // goes to the test's own process group.
        ASSERT_TRUE(p->waitForStarted());
        // Killed at a random moment while it saves.
        QThread::msleep(150 + caso.bounded(600));
        if (p->state() == QProcess::Running)
            ++uccise;
        ::kill(pid_t(p->processId()), SIGKILL);
        ASSERT_TRUE(p->waitForFinished(60000));
        // Counts finished lines, deletions included; a line cut off by the kill has no newline and
        // is left out.
        salvate += QString::fromUtf8(p->readAllStandardOutput()).count(u'\n');
    }
    QSqlDatabase db = azienda.link().connessioneSql();
    EXPECT_EQ(leggiValore(db, QStringLiteral("PRAGMA czelnor.integrity_check")).toString(), QStringLiteral("ok"));
    // Only a lower bound: a kill can fall between the commit and the printed line, so the table
    // may hold an entry that was not reported.
    EXPECT_GE(leggiValore(db, QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), 1);
    EXPECT_GE(salvate, 1);
    EXPECT_GE(uccise, 3);  // most runs were cut in the middle of their saves
    // Six complete runs would print at least 600 lines, so fewer proves that some were cut short.
    EXPECT_LT(salvate, 6 * 100);
    const QStringList d = difetti(azienda.link());
    EXPECT_TRUE(d.isEmpty()) << qPrintable(d.join(QLatin1Char('\n')));
}

// Makes the company unwritable when the save asks its question, then answers it.
class RisponditoreSolaLettura : public RisponditoreAvvisi {
public:
    QString rispondi(const QString &testo, int, const QString &predefinito, bool) override
    {
        visti << testo;
        // The switch is thrown from inside the save, so the save has already begun on a writable
        // company when its later writes are refused. It applies to this connection alone.
        if (testo.contains(QStringLiteral("fuori sequenza")))
            odbzelnor->eseguicomando(QStringLiteral("PRAGMA query_only = 1"));
        // The default answer lets the save go on past the question and reach the refused write.
        return predefinito;
    }
    QStringList visti;
};

TEST(AffidabilitaSQLite, AziendaDiSolaLetturaDuranteIlSalvataggio)
{
    LibriSalvataggio l;
    ASSERT_TRUE(l.prepara());
    RisponditoreScriptato r;
    // Dated 1 June so that the second invoice, dated 1 May, is out of sequence and raises the
    // question that the responder waits for.
    Partita tarda = LibriSalvataggio::fatturaAcquisto(QStringLiteral("1"), QDate(2012, 6, 1), 100);
    ASSERT_TRUE(scrivipartita(tarda).registrata);
    const QStringList prima = l.istantanea();
    const int protocollo = l.anno().ctprotacq;

    RisponditoreSolaLettura solaLettura;
    RisponditoreAvvisi *precedente = impostaRisponditore(&solaLettura);
    Partita p = LibriSalvataggio::fatturaAcquisto(QStringLiteral("2"), QDate(2012, 5, 1), 100);
    const EsitoSalvataggio e = scrivipartita(p);
    // Put back before any assertion can leave the test, since the responder is a local object and
    // would otherwise stay installed after its end.
    impostaRisponditore(precedente);
    ASSERT_TRUE(odbzelnor->eseguicomando(QStringLiteral("PRAGMA query_only = 0")));
    EXPECT_FALSE(e.registrata);
    // The question and then the error, nothing else. Fatal, because the next line reads the last
    // message.
    ASSERT_EQ(solaLettura.visti.size(), 2) << qPrintable(solaLettura.visti.join(u'|'));
    EXPECT_FALSE(solaLettura.visti.last().isEmpty());  // the engine's error, shown
    // The caller's entry must not keep a number that was not stored, or it would look like an
    // entry already in the books.
    EXPECT_EQ(p.testata.numreg, 0);
    EXPECT_EQ(l.istantanea(), prima);
    EXPECT_EQ(l.anno().ctprotacq, protocollo);
    EXPECT_EQ(l.conta(QStringLiteral("partcapo")), 1);
    // The first invoice left no due item either, so a row here could only come from the refused
    // save.
    EXPECT_EQ(l.conta(QStringLiteral("scadenze")), 0);
}

} // namespace
