/*
 * Tests the command prompt in three steps: recalling earlier lines, sorting a typed line by its
 * first word, and running it on a temporary company. Running depends on the logged-in user, a
 * state kept outside the objects, so the tests set it with Collegato, which puts it back to 0 on
 * leaving the scope. esegui() returns its result as lines of text in uscita and the cause of a
 * failure in errore.
 */
#include "frame/core/sessione.h"
#include "schema/core/comandischema.h"
#include "schema/core/comandoprompt.h"
#include "schema/core/storicoprompt.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The history gives back lines padded with blanks to LUNGHEZZA, so the expected text must be
// padded in the same way.
QString riga(const QString &testo) { return testo.leftJustified(StoricoPrompt::LUNGHEZZA, QLatin1Char(' ')); }

TEST(StoricoPrompt, SuEGiuAttraversanoLaRigaVuota)
{
    StoricoPrompt s;
    for (const char *l : {"A", "B", "C"}) {
        // inizioRiga() opens a new blank line and registra() stores the text in it, so the two go
        // in this order for each line.
        s.inizioRiga();
        s.registra(QString::fromLatin1(l));
    }
    EXPECT_EQ(s.inizioRiga(), riga(QString()));
    EXPECT_EQ(s.su(), riga(QStringLiteral("C")));
    EXPECT_EQ(s.su(), riga(QStringLiteral("B")));
    EXPECT_EQ(s.su(), riga(QStringLiteral("A")));
    EXPECT_EQ(s.su(), riga(QString()));
    // Three lines and the blank one make a ring of four places: the fifth su() is back at C.
    EXPECT_EQ(s.su(), riga(QStringLiteral("C")));
    // Down from the blank line shows the oldest.
    s.inizioRiga();
    EXPECT_EQ(s.giu(), riga(QStringLiteral("A")));
}

TEST(StoricoPrompt, DopoTrentaRigheSeNeRichiamanoVentinove)
{
    StoricoPrompt s;
    for (int i = 1; i <= 30; ++i) {
        s.inizioRiga();
        s.registra(QStringLiteral("L%1").arg(i));
    }
    // After thirty lines the index has gone round to 1, and the next inizioRiga() takes the place
    // of the oldest line.
    EXPECT_EQ(s.nsave(), 1);
    s.inizioRiga();
    QStringList visti;
    for (int i = 0; i < 30; ++i)
        visti << s.su().trimmed();
    EXPECT_EQ(visti.first(), QStringLiteral("L30"));
    EXPECT_EQ(visti.at(28), QStringLiteral("L2"));
    EXPECT_EQ(visti.at(29), QString());  // the blank current line, where L1 was
    EXPECT_FALSE(visti.contains(QStringLiteral("L1")));
}

TEST(StoricoPrompt, UnStoricoVuotoResta)
{
    StoricoPrompt s;
    EXPECT_EQ(s.inizioRiga(), riga(QString()));
    EXPECT_EQ(s.su(), riga(QString()));
    EXPECT_EQ(s.giu(), riga(QString()));
    EXPECT_EQ(s.ntemp(), 1);
}

TEST(ComandoPrompt, ParoleChiaveInOgniScrittura)
{
    // Case and leading blanks don't matter, and the first word decides: "  Quit now" closes, while
    // a quit further on in an update is part of a command.
    const QList<QPair<const char *, ComandoPrompt::Tipo>> casi = {
        {"quit", ComandoPrompt::Tipo::Chiudi},          {"  Quit now", ComandoPrompt::Tipo::Chiudi},
        {"RETURN", ComandoPrompt::Tipo::Chiudi},        {"retry", ComandoPrompt::Tipo::Chiudi},
        {"resume", ComandoPrompt::Tipo::Chiudi},        {"suspend", ComandoPrompt::Tipo::Sospendi},
        {"   ", ComandoPrompt::Tipo::Vuota},            {"", ComandoPrompt::Tipo::Vuota},
        {"select 1", ComandoPrompt::Tipo::Comando},     {"update x set quit = 1", ComandoPrompt::Tipo::Comando},
    };
    for (const auto &[linea, tipo] : casi)
        EXPECT_EQ(ComandoPrompt::classifica(QString::fromLatin1(linea)), tipo) << linea;
}

// The logged-in user for one test.
struct Collegato {
    explicit Collegato(int id) { impostaUtenteCollegato(id); }
    ~Collegato() { impostaUtenteCollegato(0); }
};

TEST(ComandoPrompt, LaRigaCorreComeScritta)
{
    // User 1 is the supervisor; without this esegui() would refuse every line.
    Collegato supervisore(1);
    tavrin::test::AziendaTemporanea azienda;
    ASSERT_TRUE(azienda.valida());
    QSqlDatabase &db = azienda.db();
    QStringList uscita;
    ErroreMotore errore;
    // The outer blanks are accepted and the quoted text keeps its lower case, as the select that
    // follows shows.
    ASSERT_TRUE(ComandoPrompt::esegui(db, QStringLiteral("  insert into czelnor.ids (tabella, nextid) values ('minuscolo', 5)  "),
                                      uscita, errore));
    EXPECT_EQ(uscita, QStringList{QStringLiteral("1 righe modificate.")});
    uscita.clear();
    ASSERT_TRUE(ComandoPrompt::esegui(db, QStringLiteral("select tabella, nextid from czelnor.ids where tabella = 'minuscolo'"),
                                      uscita, errore));
    // A query gives the column names, one line for each row and the count; a change gives just the
    // count.
    EXPECT_EQ(uscita, (QStringList{QStringLiteral("tabella | nextid"), QStringLiteral("minuscolo | 5"),
                                   QStringLiteral("1 righe.")}));
    EXPECT_FALSE(ComandoPrompt::esegui(db, QStringLiteral("select * from nessuna"), uscita, errore));
    EXPECT_EQ(errore.numero, ERR_SERVER);
    EXPECT_TRUE(ComandoPrompt::testoErrore(errore).startsWith(QStringLiteral("Errore n. 1526\n")));
}

TEST(ComandoPrompt, ChiamatoDaChiNonESupervisoreNonEsegueNulla)
{
    tavrin::test::AziendaTemporanea azienda;
    ASSERT_TRUE(azienda.valida());
    QSqlDatabase &db = azienda.db();
    struct Caso {
        const char *nome;
        int utente;
    };
    const Caso casi[] = {{"nessuno collegato", 0}, {"un altro utente", 2}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Collegato chi(c.utente);
        tavrin::test::RisponditoreScriptato r;
        // The refusal must show one message that mentions the supervisor; r.visti() counts it
        // below.
        r.poi(QStringLiteral("S"), QStringLiteral("supervisore"));
        QStringList uscita;
        ErroreMotore errore;
        EXPECT_FALSE(ComandoPrompt::esegui(db, QStringLiteral("delete from czelnor.ids"), uscita, errore));
        EXPECT_EQ(errore.numero, ERR_ACCESSONEGATO);
        EXPECT_TRUE(uscita.isEmpty());
        EXPECT_EQ(r.visti().size(), 1);
    }
    // Read directly and not through esegui(), which would refuse with no user logged in. Rows
    // still in ids show that neither delete ran.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM czelnor.ids")));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
}

} // namespace
