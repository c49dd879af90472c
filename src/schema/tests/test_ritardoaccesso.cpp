// The delay after wrong passwords is kept by the company's database, per user: a new start of
// the program (a new link) or another workstation finds it, and no attempt is checked before it
// has run.
#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "frame/core/ritardoaccesso.h"
#include "frame/core/utenti.h"
#include "testsupport/azienda/aziendamotore.h"
#include "testsupport/azienda/databaseprova.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class RitardoAccessoArchivio : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(azienda.apri(GetParam())) << qPrintable(azienda.errore);
        for (const auto &[id, login] : {std::pair{3, "anna"}, std::pair{4, "bruno"}})
            ASSERT_TRUE(azienda.link().eseguicomando(
                QStringLiteral("INSERT INTO czelnor.utenti (id_utente, login, pw, nome) VALUES (?, ?, ?, ?)"),
                {id, QString::fromLatin1(login), hashPassword(QStringLiteral("parola-giusta")), QString::fromLatin1(login)}));
    }
    // A new start of the program: a link of its own on the same company.
    std::unique_ptr<database_link> riavvia() const
    {
        auto l = std::make_unique<database_link>();
        const bool pg = GetParam() == Motore::PostgreSQL;
        const QString &dove = azienda.argomenti.at(1);
        EXPECT_TRUE(l->connettidatabase(pg ? QString() : dove, false, pg, pg ? dove : QString()));
        return l;
    }
    QVariant leggi(const QString &sql, const QVariantList &valori = {})
    {
        return leggiValore(azienda.link().connessioneSql(), sql, valori);
    }

    AziendaSuMotore azienda;
    const QDateTime inizio = QDateTime(QDate(2012, 3, 1), QTime(9, 0), Qt::UTC);
};

TEST_P(RitardoAccessoArchivio, ResisteAlRiavvioEVieneApplicatoDalMotore)
{
    struct Caso {
        int secondo;  // of the attempt, from the start
        const char *password;
        int attesa;  // the seconds the answer says to wait (0: checked)
        bool entra;
        int errate;  // stored afterwards
    };
    // Three free attempts, then 5 s, then 10 s; each attempt on a newly started program.
    const Caso casi[] = {
        {0, "no-1", 0, false, 1},
        {1, "no-2", 0, false, 2},
        {2, "no-3", 0, false, 3},             // the third wrong one: 5 s from here
        {4, "parola-giusta", 3, false, 3},    // too early: not even the right one is checked
        {7, "no-4", 0, false, 4},             // 10 s from here
        {16, "parola-giusta", 1, false, 4},
        {17, "parola-giusta", 0, true, 0},    // the right one clears the count
        {18, "no-5", 0, false, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.secondo);
        auto link = riavvia();
        const EsitoAccesso e = verificaAccesso(*link, QStringLiteral("anna"), QString::fromLatin1(c.password),
                                               inizio.addSecs(c.secondo));
        EXPECT_FALSE(e.letturaFallita);
        EXPECT_EQ(e.secondiDiAttesa, c.attesa);
        EXPECT_EQ(bool(e.utente), c.entra);
        EXPECT_EQ(leggi(QStringLiteral("SELECT errate FROM czelnor.utenti WHERE id_utente = 3")).toInt(), c.errate);
    }
    // Kept per user: the other user's attempts are free.
    auto link = riavvia();
    const EsitoAccesso altro = verificaAccesso(*link, QStringLiteral("bruno"), QStringLiteral("parola-giusta"), inizio.addSecs(3));
    ASSERT_TRUE(altro.utente);
    EXPECT_EQ(altro.utente->id_utente, 4);
    EXPECT_EQ(leggi(QStringLiteral("SELECT errate FROM czelnor.utenti WHERE id_utente = 4")).toInt(), 0);
    EXPECT_EQ(RitardoAccesso::ritardo(3), 5);
    EXPECT_EQ(RitardoAccesso::ritardo(4), 10);
}

INSTANTIATE_TEST_SUITE_P(Motori, RitardoAccessoArchivio, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             return i.param == Motore::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

} // namespace
