/*
 * Drives the user card form through its own widgets, with simulated keys and clicks, against a
 * temporary SQLite company holding three known users. Each test opens the form, picks a card by
 * its row in the list, edits and saves, then mostly reads the result back from the table with SQL,
 * so it checks what was stored and not just what is displayed. The form works with the global
 * connection and the global current user, which the fixture sets before a form exists and clears
 * after it is gone. Messages and questions that a step should raise are scripted beforehand
 * together with their answer.
 */
#include "frame/core/sessione.h"
#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/ute.h"
#include "frame/ui/utente.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A company with three users: the supervisor, Mario (2) and Anna (3), each with a password.
class ArchivioUtenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        ASSERT_TRUE(azienda.valida());
        link = apriAziendaSQLite(azienda.fileAzienda());
        ASSERT_TRUE(link->aperto());
        // Clears the users the company already has, so that ids 1 to 3 and the row counts in the
        // tests are exact.
        ASSERT_TRUE(link->eseguicomando(QStringLiteral("DELETE FROM czelnor.utenti")));
        const struct {
            int id;
            const char *nome, *login, *pw;
        } utenti[] = {{1, "Supervisore", "super", "primo"}, {2, "Mario Bianchi", "mario", "secondo"}, {3, "Anna Verdi", "anna", "terzo"}};
        for (const auto &u : utenti)
            ASSERT_TRUE(link->eseguicomando(QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login, pw) VALUES (?, ?, ?, ?)"),
                                            {u.id, QString::fromLatin1(u.nome), QString::fromLatin1(u.login),
                                             hashPassword(QString::fromLatin1(u.pw))}));
        // Ids 1 to 3 are written by hand, past the counter, so it is moved to 4; the first user
        // saved by the form then gets id 4 and can't collide.
        ASSERT_TRUE(impostaContatore(link->connessioneSql(), QStringLiteral("utenti"), 4));
        // A borrowed pointer: link keeps the ownership, so the global must be cleared before link
        // is reset.
        odbzelnor = link.get();
        ASSERT_TRUE(creaOcursorid(link.get()));
        entra(1);
    }
    void TearDown() override
    {
        // The form goes first, while the connection and the current user it works with still
        // exist; the connection goes last, once no global points to it.
        form.reset();
        rilasciaOcursorid();
        odbzelnor = nullptr;
        outente = nullptr;
        impostaUtenteCollegato(0);
        link.reset();
    }
    void entra(int id)
    {
        // There is one user object for the whole fixture, so a second call replaces who is logged
        // in. Tests that need a common user call this before apri().
        chi.id_utente = id;
        chi.testok = true;
        outente = &chi;
        impostaUtenteCollegato(id);  // as the login does: the engine's user save checks it
    }
    void apri()
    {
        form = std::make_unique<UTE>();
        ASSERT_TRUE(form->apri());
    }
    template <class T = textedit_base> T *c(const char *nome) const
    {
        T *w = form->findChild<T *>(QString::fromLatin1(nome));
        // A missing widget is reported by name, but the failure is not fatal: callers that use the
        // returned pointer directly would then dereference null.
        EXPECT_TRUE(w) << nome;
        return w;
    }
    label_cmd *cmd(const char *nome) const { return c<label_cmd>(nome); }
    // Opens the card of the user on that row of the list (0-based, by name).
    void scheda(int riga)
    {
        // The list is ordered by name, not by id: row 0 is Anna (3), row 1 is Mario (2), row 2 is
        // the supervisor (1).
        c<QTableWidget>("Grid1")->setCurrentCell(riga, 0);
        cmd("LC2")->clic();
        ASSERT_EQ(form->paginacorrente(), 2);
    }
    void scrivi(const char *nome, const QString &testo)
    {
        textedit_base *t = c(nome);
        t->setFocus();
        // Selecting everything makes the typed keys replace the old text instead of adding to it.
        // With an empty text there are no keys to send, so Delete clears the selection.
        t->selectAll();
        if (testo.isEmpty())
            QTest::keyClick(t, Qt::Key_Delete);
        else
            QTest::keyClicks(t, testo);
    }
    void parola(const QString &pw, const QString &verifica)
    {
        // The order matters: the password goes in before its check, and it is typing in the check
        // box that marks the card as changed.
        scrivi("pw", pw);
        scrivi("controllo", verifica);
    }
    QVariant campo(int id, const char *nome) const
    {
        // A column name can't be a bound parameter, so it is put into the SQL text as it is; pass
        // only literal names. The id is bound.
        return leggiValore(link->connessioneSql(), QStringLiteral("SELECT %1 FROM czelnor.utenti WHERE id_utente = ?").arg(QString::fromLatin1(nome)),
                           {id});
    }
    int utenti() const { return leggiValore(link->connessioneSql(), QStringLiteral("SELECT count(*) FROM czelnor.utenti")).toInt(); }

    // Declared first and so destroyed last, after the connection that has its file open.
    AziendaTemporanea azienda{2, 2012};
    std::unique_ptr<database_link> link;
    utente chi;
    std::unique_ptr<UTE> form;
};

} // namespace

TEST_F(ArchivioUtenti, ElencoPerNomeESchedaDelSupervisore)
{
    apri();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Archivio Utenti"));
    auto *griglia = c<QTableWidget>("Grid1");
    ASSERT_EQ(griglia->rowCount(), 3);
    EXPECT_EQ(griglia->horizontalHeaderItem(0)->text(), QStringLiteral("Nome completo"));
    EXPECT_EQ(griglia->item(0, 0)->text(), QStringLiteral("Anna Verdi"));
    EXPECT_EQ(griglia->item(2, 0)->text(), QStringLiteral("Supervisore"));
    EXPECT_EQ(form->paginacorrente(), 1);
    for (const char *n : {"Precedente", "Successivo", "Registra", "Elimina", "Stampa"})
        EXPECT_FALSE(form->comando(QString::fromLatin1(n))->isEnabled()) << n;
    scheda(2);
    EXPECT_EQ(form->idscheda(), 1);
    EXPECT_TRUE(c<check_base>("sv")->isChecked());
    EXPECT_FALSE(c<check_base>("sv")->isEnabled());
    EXPECT_EQ(c("pw")->text(), UTE::segnaposto());
    EXPECT_EQ(c("controllo")->text(), UTE::segnaposto());
    EXPECT_EQ(c("login")->text(), QStringLiteral("super"));
    for (const char *n : {"Precedente", "Successivo", "Registra"})
        EXPECT_TRUE(form->comando(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_FALSE(form->comando(QStringLiteral("Elimina"))->isEnabled());
    // Moves by list order: from row 2 to row 1, which is id 2, although the id goes up.
    form->precedente();
    EXPECT_EQ(form->idscheda(), 2);
    EXPECT_FALSE(c<check_base>("sv")->isChecked());
}

TEST_F(ArchivioUtenti, IlSegnapostoLasciaLaParolaChiave)
{
    const QString prima = campo(2, "pw").toString();
    apri();
    scheda(1);
    ASSERT_EQ(form->idscheda(), 2);
    scrivi("denom", QStringLiteral("Mario Bianchi jr"));
    // Ten x's in both boxes count as no new password: the name is saved in the same step, while
    // the stored hash stays identical.
    parola(QStringLiteral("xxxxxxxxxx"), QStringLiteral("xxxxxxxxxx"));
    form->registra();
    EXPECT_EQ(campo(2, "nome").toString(), QStringLiteral("Mario Bianchi jr"));
    EXPECT_EQ(campo(2, "pw").toString(), prima);
    EXPECT_FALSE(form->modificato);
    EXPECT_EQ(form->paginacorrente(), 2);
}

TEST_F(ArchivioUtenti, NuovaParolaChiaveSalvataComeHash)
{
    apri();
    scheda(1);
    parola(QStringLiteral("cambiata"), QStringLiteral("cambiata"));
    form->registra();
    const QString hash = campo(2, "pw").toString();
    EXPECT_FALSE(hash.contains(QStringLiteral("cambiata")));
    // A hash can't be compared with the typed text, so the new password is verified against it,
    // and the old one must stop matching.
    EXPECT_TRUE(verificaPassword(hash, QStringLiteral("cambiata")));
    EXPECT_FALSE(verificaPassword(hash, QStringLiteral("secondo")));
}

TEST_F(ArchivioUtenti, VerificaDiversaRifiutata)
{
    const QString prima = campo(2, "pw").toString();
    apri();
    scheda(1);
    // The check must match in full: left empty, only the beginning typed, and a difference in case
    // alone are each refused.
    for (const char *verifica : {"", "camb", "Cambiata"}) {
        parola(QStringLiteral("cambiata"), QString::fromLatin1(verifica));
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("La Parola Chiave e quella di Controllo non coincidono!"));
        form->registra();
    }
    EXPECT_EQ(campo(2, "pw").toString(), prima);
    EXPECT_EQ(c("pw")->text(), QStringLiteral("cambiata"));  // the card stays as typed
}

TEST_F(ArchivioUtenti, UnNuovoUtenteDeveAvereUnaParolaChiave)
{
    apri();
    cmd("LC3")->clic();
    ASSERT_EQ(form->paginacorrente(), 2);
    // A card not yet saved has id 0; the real id comes with the save.
    EXPECT_EQ(form->idscheda(), 0);
    EXPECT_TRUE(c("denom")->isEnabled());
    scrivi("denom", QStringLiteral("Luca Neri"));
    scrivi("login", QStringLiteral("luca"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_utentesenzapw")));
        form->registra();
    }
    EXPECT_EQ(utenti(), 3);
    // Seven characters are too few.
    parola(QStringLiteral("quattro"), QStringLiteral("quattro"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwcorta")));
        form->registra();
    }
    EXPECT_EQ(utenti(), 3);
    parola(QStringLiteral("quarto1234"), QStringLiteral("quarto1234"));
    form->registra();
    EXPECT_EQ(utenti(), 4);
    // The open card takes the id drawn from the counter, 4, and the list already shows the new
    // row.
    EXPECT_EQ(form->idscheda(), 4);
    EXPECT_EQ(campo(4, "login").toString(), QStringLiteral("luca"));
    EXPECT_TRUE(verificaPassword(campo(4, "pw").toString(), QStringLiteral("quarto1234")));
    EXPECT_EQ(c<QTableWidget>("Grid1")->rowCount(), 4);
}

TEST_F(ArchivioUtenti, DueUtentiNonDividonoUnNomeUtente)
{
    apri();
    cmd("LC3")->clic();
    scrivi("denom", QStringLiteral("Altro Mario"));
    scrivi("login", QStringLiteral("mario"));
    parola(QStringLiteral("quinto1234"), QStringLiteral("quinto1234"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_loginesistente")));
        form->registra();
    }
    EXPECT_EQ(utenti(), 3);
    // Nor may an existing user take another's login; keeping one's own is fine.
    {
        RisponditoreScriptato r;
        // The refused card still holds unsaved text, so leaving it raises the question; N drops it
        // and the list can be used again.
        r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche a questo Utente?"));
        cmd("LC1")->clic();
    }
    scheda(0);
    ASSERT_EQ(form->idscheda(), 3);
    scrivi("login", QStringLiteral("mario"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_loginesistente")));
        form->registra();
    }
    EXPECT_EQ(campo(3, "login").toString(), QStringLiteral("anna"));
    // Anna's own login is typed again and the save goes through, so the duplicate check must not
    // count the row being saved.
    scrivi("login", QStringLiteral("anna"));
    scrivi("denom", QStringLiteral("Anna Verdi Rossi"));
    form->registra();
    EXPECT_EQ(campo(3, "nome").toString(), QStringLiteral("Anna Verdi Rossi"));
}

TEST_F(ArchivioUtenti, UnUtenteComuneVedeGliAltriInSolaLettura)
{
    entra(2);
    apri();
    // Adds up the enabled flags of the four boxes: 0 means read only, 4 fully editable.
    const auto abilitati = [this] {
        int n = 0;
        for (const char *nome : {"denom", "login", "pw", "controllo"})
            n += c(nome)->isEnabled();
        return n;
    };
    scheda(0);  // Anna
    EXPECT_EQ(abilitati(), 0);
    form->successivo();  // Mario, the user himself
    ASSERT_EQ(form->idscheda(), 2);
    EXPECT_EQ(abilitati(), 4);
    scrivi("denom", QStringLiteral("Mario B."));
    form->registra();
    EXPECT_EQ(campo(2, "nome").toString(), QStringLiteral("Mario B."));
    cmd("LC3")->clic();
    EXPECT_EQ(abilitati(), 0);
}

TEST_F(ArchivioUtenti, UnUtenteComuneNonSalvaLaSchedaDiUnAltro)
{
    entra(2);
    const QString prima = campo(3, "pw").toString();
    apri();
    scheda(0);
    ASSERT_EQ(form->idscheda(), 3);
    // Even with the controls forced open, the save refuses.
    for (const char *nome : {"denom", "pw", "controllo"})
        c(nome)->setEnabled(true);
    scrivi("denom", QStringLiteral("Anna Modificata"));
    // Six characters, fewer than the seven refused as too short elsewhere, yet the message
    // expected is the one about rights: that check comes before the length check.
    parola(QStringLiteral("rubata"), QStringLiteral("rubata"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_utentesolosupervisore")));
        EXPECT_FALSE(form->save());
    }
    EXPECT_EQ(campo(3, "nome").toString(), QStringLiteral("Anna Verdi"));
    EXPECT_EQ(campo(3, "pw").toString(), prima);
    // Nor does a new user come from anyone but the supervisor.
    {
        RisponditoreScriptato r;
        // The refused changes to Anna's card are still pending, so asking for a new card raises
        // the question first; N discards them.
        r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche a questo Utente?"));
        cmd("LC3")->clic();
    }
    for (const char *nome : {"denom", "login", "pw", "controllo"})
        c(nome)->setEnabled(true);
    scrivi("denom", QStringLiteral("Intruso"));
    scrivi("login", QStringLiteral("intruso"));
    parola(QStringLiteral("entro"), QStringLiteral("entro"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_utentesolosupervisore")));
        EXPECT_FALSE(form->save());
    }
    EXPECT_EQ(utenti(), 3);
}

TEST_F(ArchivioUtenti, CtrlWChiudeSenzaChiedereEPerdeLeModifiche)
{
    apri();
    scheda(1);
    scrivi("denom", QStringLiteral("Perso"));
    // No answer is scripted here: the shortcut closes the form without a question, and the stored
    // name stays the old one.
    QTest::keyClick(c("denom"), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(campo(2, "nome").toString(), QStringLiteral("Mario Bianchi"));
}

TEST_F(ArchivioUtenti, ScriverePrimaLaVerificaSegnaLaSchedaCambiata)
{
    apri();
    scheda(1);
    scrivi("pw", QStringLiteral("solamente"));
    // The password alone does not mark the card as changed; the flag is set once the check box is
    // typed in.
    EXPECT_FALSE(form->modificato);
    scrivi("controllo", QStringLiteral("solamente"));
    EXPECT_TRUE(form->modificato);
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare le modifiche a questo Utente?"));
    // Unlike the shortcut, this way of closing asks about pending changes; S saves them before the
    // form goes away.
    form->chiudi();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(verificaPassword(campo(2, "pw").toString(), QStringLiteral("solamente")));
}
