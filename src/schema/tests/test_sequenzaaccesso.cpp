// The login sequence without its forms, driven with scripted answers: the company's folder asked
// for until it holds the company, the password check and what it answers to the application, the
// maintenance request, the wait after wrong passwords and the last company remembered.
#include "frame/core/database_link.h"
#include "frame/core/databaselocale.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/ritardoaccesso.h"
#include "frame/core/sequenzaaccesso.h"
#include "frame/core/servizi.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "frame/core/utenti.h"
#include "schema/core/comandischema.h"
#include "schema/core/servizischema.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

class SequenzaAccessoProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A company list of this program's own data folder: CTest runs the programs side by side.
        nomeApplicazione = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(nomeApplicazione + QStringLiteral("-accesso-")
                                             + QString::number(QCoreApplication::applicationPid()));
        QDir(cartellaDati()).removeRecursively();
        registraServiziSchema();
        ASSERT_TRUE(azienda.valida());
        aggiungiUtente(1, QStringLiteral("Supervisore"), QStringLiteral("admin"), QStringLiteral("segreta"));
        aggiungiUtente(2, QStringLiteral("Segreteria"), QStringLiteral("segr"), QStringLiteral("carta"));
        ElencoAziende elenco;
        ASSERT_TRUE(elenco.crea());
        idAzienda = elenco.aggiungi(QStringLiteral("Studio Prova "));
        ASSERT_TRUE(elenco.impostaPercorso(idAzienda, azienda.cartella() + QLatin1Char('/')));
        servizi().rigeneraLocale = [this](bool) {
            ++rigenerazioni;
            return scriviMisc2(*odblocale, QStringLiteral("prgvers"), VERSIONE_PROGRAMMA)
                   && scriviMisc1(*odblocale, QStringLiteral("rigen"), 1);
        };
        ASSERT_TRUE(accesso.prepara().has_value());
    }

    void TearDown() override
    {
        rilasciaLink(odbzelnor);
        rilasciaLink(odblocale);
        impostaUtenteCollegato(0);
        servizi().rigeneraLocale = {};
        QDir(cartellaDati()).removeRecursively();
        QCoreApplication::setApplicationName(nomeApplicazione);
    }

    static QString cartellaDati() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

    void aggiungiUtente(int id, const QString &nome, const QString &login, const QString &pw)
    {
        ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login, pw) VALUES (?, ?, ?, ?)"),
                              {id, nome, login, hashPassword(pw)}));
    }

    EsitoVerifica verifica(const QString &login, const QString &pw, bool manutenzione = false)
    {
        const EsitoVerifica esito = accesso.verifica(login, pw, idAzienda, manutenzione);
        EXPECT_FALSE(manutenzione);  // the request holds for one attempt only
        return esito;
    }

    AziendaTemporanea azienda{2, 2012};
    SequenzaAccesso accesso;
    int idAzienda = 0;
    int rigenerazioni = 0;
    QString nomeApplicazione;
};

TEST_F(SequenzaAccessoProva, PasswordEAziendaRisposta)
{
    struct Caso {
        const char *login, *pw;
        bool accettato;
        int utente;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"admin", "segreta", true, 1, nullptr},
        {"segr", "carta", true, 2, nullptr},
        {"Admin", "segreta", false, 0, "msg_pwerrata"},
        {"segr", "segreta", false, 0, "msg_pwerrata"},
        {"nessuno", "segreta", false, 0, "msg_pwerrata"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.login) + "/" + c.pw);
        RisponditoreScriptato r;
        if (c.messaggio)
            r.poi(QStringLiteral("S"), msg(QString::fromLatin1(c.messaggio)));
        const EsitoVerifica esito = verifica(QString::fromLatin1(c.login), QString::fromLatin1(c.pw));
        EXPECT_EQ(esito.accettato, c.accettato);
        EXPECT_EQ(accesso.testok, c.accettato);
        EXPECT_EQ(accesso.pwerrata, !c.accettato);
        if (c.accettato) {
            EXPECT_EQ(accesso.id_utente, c.utente);
        }
        EXPECT_EQ(utenteCollegato(), c.utente);
        // The application's company: the one checked when accepted, none when refused.
        ASSERT_TRUE(esito.azienda.has_value());
        EXPECT_EQ(*esito.azienda, c.accettato ? idAzienda : 0);
        EXPECT_FALSE(esito.manutenzione);
        // A refused password leaves the company's link released.
        EXPECT_EQ(odbzelnor != nullptr, c.accettato);
        rilasciaLink(odbzelnor);
    }
    // The views were regenerated at the first check only.
    EXPECT_EQ(rigenerazioni, 1);
}

// A stored folder that no longer holds the company: the folder is asked for, by the company's
// name, until the answer holds it; the folder found is stored in the list.
TEST_F(SequenzaAccessoProva, CartellaChiestaFinoAQuellaGiusta)
{
    ElencoAziende elenco;
    ASSERT_TRUE(elenco.impostaPercorso(idAzienda, QStringLiteral("/non/esiste/")));
    QTemporaryDir vuota;
    RisponditoreScriptato r;
    r.poi(vuota.path(), QStringLiteral("Studio Prova")).poi(azienda.cartella(), QStringLiteral("Studio Prova"));
    const EsitoVerifica esito = verifica(QStringLiteral("admin"), QStringLiteral("segreta"));
    EXPECT_TRUE(esito.accettato);
    ASSERT_EQ(r.visti().size(), 2);
    for (const AvvisoVisto &v : r.visti()) {
        EXPECT_EQ(v.tipo, RisponditoreScriptato::TIPO_CARTELLA);
        EXPECT_EQ(v.testo, QStringLiteral("Studio Prova"));  // the name trimmed
    }
    EXPECT_EQ(QDir(elenco.trova(idAzienda)->path_win).absolutePath(), QDir(azienda.cartella()).absolutePath());
    EXPECT_EQ(QDir(pathdat).absolutePath(), QDir(azienda.cartella()).absolutePath());
}

// The folder question cancelled: no message, nothing connected, the application's company left
// as it was and the maintenance request gone with the attempt.
TEST_F(SequenzaAccessoProva, CartellaAnnullata)
{
    ElencoAziende elenco;
    ASSERT_TRUE(elenco.impostaPercorso(idAzienda, QStringLiteral("/non/esiste/")));
    RisponditoreScriptato r;
    r.poi(QString(), QStringLiteral("Studio Prova"));
    const EsitoVerifica esito = verifica(QStringLiteral("admin"), QStringLiteral("segreta"), true);
    EXPECT_FALSE(esito.accettato);
    EXPECT_FALSE(esito.azienda.has_value());
    EXPECT_FALSE(esito.manutenzione);
    EXPECT_EQ(r.visti().size(), 1);
    EXPECT_EQ(odbzelnor, nullptr);
    EXPECT_EQ(elenco.trova(idAzienda)->path_win, QStringLiteral("/non/esiste/"));
}

// A new company (id below 1) is appended to the list and its folder asked for.
TEST_F(SequenzaAccessoProva, NuovaAziendaChiedeLaCartella)
{
    RisponditoreScriptato r;
    r.poi(QString(), QStringLiteral("P.IVA 2"));
    bool manutenzione = false;
    EXPECT_FALSE(accesso.verifica(QStringLiteral("admin"), QStringLiteral("segreta"), 0, manutenzione).accettato);
    ElencoAziende elenco;
    EXPECT_EQ(elenco.conta(), 2);
}

// Maintenance asked for with the attempt: the supervisor's login answers it for the caller to
// open; another user's is told that it is for the supervisor only.
TEST_F(SequenzaAccessoProva, ManutenzioneSoloAlSupervisore)
{
    {
        const EsitoVerifica esito = verifica(QStringLiteral("admin"), QStringLiteral("segreta"), true);
        EXPECT_TRUE(esito.accettato);
        EXPECT_TRUE(esito.manutenzione);
        rilasciaLink(odbzelnor);
    }
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_solosupervisore")));
    const EsitoVerifica esito = verifica(QStringLiteral("segr"), QStringLiteral("carta"), true);
    EXPECT_TRUE(esito.accettato);
    EXPECT_FALSE(esito.manutenzione);
}

// The login form's wait: after three wrong passwords the next attempt is refused unchecked (its
// maintenance request kept for the next one), until the wait has run.
TEST_F(SequenzaAccessoProva, AttesaDopoTrePasswordErrate)
{
    QDateTime ora = QDateTime::currentDateTimeUtc();
    const auto orologio = orologioAccessi();
    orologioAccessi() = [&ora] { return ora; };
    RitardoAccesso ritardo([&ora] { return ora; });
    RisponditoreScriptato r;
    bool manutenzione = false;
    for (int i = 0; i < 3; ++i) {
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
        EXPECT_FALSE(accesso.tenta(ritardo, QStringLiteral("admin"), QStringLiteral("no"), idAzienda, manutenzione).accettato);
    }
    EXPECT_EQ(ritardo.errate(), 3);
    r.poi(QStringLiteral("S"), QStringLiteral("fra 5 secondi"));
    manutenzione = true;
    const EsitoVerifica presto = accesso.tenta(ritardo, QStringLiteral("admin"), QStringLiteral("segreta"), idAzienda, manutenzione);
    EXPECT_FALSE(presto.accettato);
    EXPECT_FALSE(presto.azienda.has_value());
    EXPECT_TRUE(manutenzione);
    ora = ora.addSecs(5);
    const EsitoVerifica dopo = accesso.tenta(ritardo, QStringLiteral("admin"), QStringLiteral("segreta"), idAzienda, manutenzione);
    EXPECT_TRUE(dopo.accettato);
    EXPECT_TRUE(dopo.manutenzione);
    EXPECT_FALSE(manutenzione);
    EXPECT_EQ(ritardo.errate(), 0);
    orologioAccessi() = orologio;
}

// The company accepted is remembered on the local database: the next start offers it.
TEST_F(SequenzaAccessoProva, UltimaAziendaRicordata)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")).accettato);
    ASSERT_TRUE(accesso.ricordaAzienda(idAzienda));
    rilasciaLink(odbzelnor);
    rilasciaLink(odblocale);
    SequenzaAccesso dopo;
    EXPECT_EQ(dopo.prepara(), std::optional<int>(idAzienda));
    EXPECT_FALSE(dopo.primoavvio);
    EXPECT_FALSE(dopo.rigenera);  // the views were regenerated at the first check
}

} // namespace
} // namespace tavrin::test
