// The login: passwords, the local database and its repair, the regeneration at a version
// change, and the company list whose deletions never shift which company opens.
#include "frame/ui/registroform.h"
#include "frame/tests/formfinte.h"
#include "postazione.h"

#include "frame/core/utenti.h"
#include "frame/core/messaggi.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "frame/ui/login.h"
#include "frame/ui/newpiva.h"
#include "frame/ui/risponditorealert.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTableWidget>

namespace tavrin::test {
namespace {

using Login = Postazione;

struct CasoPassword {
    const char *login;
    const char *password;
    bool accettata;
};

TEST_F(Login, PasswordGiusteESbagliate)
{
    aggiungiUtente(2, QStringLiteral("Segreteria"), QStringLiteral("segr"), hashPassword(QStringLiteral("carta")));
    const CasoPassword casi[] = {
        {"admin", "segreta", true},  {"admin", "Segreta", false}, {"admin", "", false},
        {"Admin", "segreta", false}, {"segr", "carta", true},     {"segr", "segreta", false},
        {"nessuno", "segreta", false},
    };
    for (const CasoPassword &c : casi) {
        SCOPED_TRACE(std::string(c.login) + "/" + c.password);
        RisponditoreScriptato r;
        if (!c.accettata)
            r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
        EXPECT_EQ(verifica(QString::fromLatin1(c.login), QString::fromLatin1(c.password)), c.accettata);
        EXPECT_EQ(outente->testok, c.accettata);
        EXPECT_EQ(app.ute_piva, c.accettata ? idAzienda : 0);
        // A refused password leaves the company's link released.
        EXPECT_EQ(odbzelnor != nullptr, c.accettata);
        rilasciaLink(odbzelnor);
    }
}

TEST_F(Login, UtenteSenzaPasswordRifiutato)
{
    aggiungiUtente(2, QStringLiteral("Nuovo"), QStringLiteral("nuovo"), QStringLiteral(""));
    for (const char *pw : {"", "qualunque"}) {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
        EXPECT_FALSE(verifica(QStringLiteral("nuovo"), QString::fromLatin1(pw)));
    }
}

TEST_F(Login, HashSalatoENonReversibile)
{
    const QString a = hashPassword(QStringLiteral("stessa"));
    const QString b = hashPassword(QStringLiteral("stessa"));
    aggiungiUtente(2, QStringLiteral("Uno"), QStringLiteral("uno"), a);
    aggiungiUtente(3, QStringLiteral("Due"), QStringLiteral("due"), b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(a.contains(QStringLiteral("stessa")));
    EXPECT_TRUE(verifica(QStringLiteral("uno"), QStringLiteral("stessa")));
    rilasciaLink(odbzelnor);
    EXPECT_TRUE(verifica(QStringLiteral("due"), QStringLiteral("stessa")));
    EXPECT_EQ(outente->id_utente, 3);
    EXPECT_EQ(outente->nome, QStringLiteral("Due"));
    EXPECT_FALSE(outente->supervisore());
}

TEST_F(Login, FraseLungaDalModuloERegistraChiECollegato)
{
    const QString frase = QStringLiteral("una frase lunga di sessantaquattro caratteri, spazi compresi!!!!");
    ASSERT_EQ(frase.size(), 64);
    aggiungiUtente(2, QStringLiteral("Segreteria"), QStringLiteral("segr"), hashPassword(frase));
    EXPECT_TRUE(entra(QStringLiteral("segr"), frase));
    EXPECT_EQ(utenteCollegato(), 2);
    EXPECT_FALSE(supervisoreCollegato());
    // Only the whole passphrase opens.
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
    EXPECT_FALSE(verifica(QStringLiteral("segr"), frase.left(10)));
    EXPECT_EQ(utenteCollegato(), 0);
    rilasciaLink(odbzelnor);
    EXPECT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_TRUE(supervisoreCollegato());
    outente->release();
    EXPECT_EQ(utenteCollegato(), 0);
}

TEST_F(Login, DalModuloConIlDatabaseLocaleNuovo)
{
    ASSERT_FALSE(QFile::exists(localpath2 + FILE_LOCALE));
    EXPECT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_TRUE(outente->supervisore());
    EXPECT_TRUE(QFile::exists(localpath2 + FILE_LOCALE));
    // A new local database: no first start pending, the views regenerated once, the company
    // remembered by its id.
    EXPECT_FALSE(outente->primoavvio);
    EXPECT_EQ(rigenerazioni, 1);
    EXPECT_EQ(misc(QStringLiteral("avvio")).valore1, 2);
    EXPECT_EQ(misc(QStringLiteral("prgvers")).valore2, VERSIONE_PROGRAMMA);
    EXPECT_EQ(misc(QStringLiteral("rigen")).valore1, 1);
    EXPECT_EQ(misc(QStringLiteral("tavrin")).valore1, idAzienda);
}

TEST_F(Login, PasswordSbagliataLasciaApertoIlModulo)
{
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
    EXPECT_FALSE(entra(QStringLiteral("admin"), QStringLiteral("sbagliata")));
    EXPECT_FALSE(outente->testok);
}

// After three wrong passwords the next attempt waits: it is refused without being checked, even
// with the right password, until the delay has run.
TEST_F(Login, DopoTrePasswordErrateSiAttende)
{
    if (!QFile::exists(localpath2 + FILE_LOCALE))
        creaDatabaseLocale(localpath2);
    LOGIN form(outente->tavrinpath, idAzienda);
    ASSERT_TRUE(form.Init());
    QDateTime ora = QDateTime::currentDateTimeUtc();
    form.ritardo() = RitardoAccesso([&ora] { return ora; });
    // The company keeps the delay too, on the same clock.
    const auto orologio = orologioAccessi();
    orologioAccessi() = [&ora] { return ora; };
    auto prova = [&form](const char *pw) {
        form.findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(QStringLiteral("admin"));
        form.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QString::fromLatin1(pw));
        form.ok();
    };
    RisponditoreScriptato r;
    for (int i = 0; i < 3; ++i)
        r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
    for (int i = 0; i < 3; ++i)
        prova("sbagliata");
    EXPECT_EQ(form.ritardo().errate(), 3);
    r.poi(QStringLiteral("S"), QStringLiteral("fra 5 secondi"));
    prova("segreta");
    EXPECT_FALSE(outente->testok);
    ora = ora.addSecs(5);
    prova("segreta");
    EXPECT_TRUE(outente->testok);
    EXPECT_EQ(form.ritardo().errate(), 0);
    EXPECT_EQ(r.rimasti(), 0);
    orologioAccessi() = orologio;
}

// The delay is the company's: a new start of the program (a new login form) finds it running
// and gives no free attempts.
TEST_F(Login, IlRitardoResisteAUnNuovoAvvio)
{
    if (!QFile::exists(localpath2 + FILE_LOCALE))
        creaDatabaseLocale(localpath2);
    QDateTime ora = QDateTime::currentDateTimeUtc();
    const auto orologio = orologioAccessi();
    orologioAccessi() = [&ora] { return ora; };
    auto prova = [](LOGIN &form, const char *pw) {
        form.findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(QStringLiteral("admin"));
        form.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QString::fromLatin1(pw));
        form.ok();
    };
    RisponditoreScriptato r;
    {
        LOGIN prima(outente->tavrinpath, idAzienda);
        ASSERT_TRUE(prima.Init());
        for (int i = 0; i < 3; ++i) {
            r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_pwerrata")));
            prova(prima, "sbagliata");
        }
    }
    LOGIN dopo(outente->tavrinpath, idAzienda);
    ASSERT_TRUE(dopo.Init());
    dopo.ritardo() = RitardoAccesso([&ora] { return ora; });
    ora = ora.addSecs(2);
    r.poi(QStringLiteral("S"), QStringLiteral("fra 3 secondi"));
    prova(dopo, "segreta");
    EXPECT_FALSE(outente->testok);
    ora = ora.addSecs(3);
    prova(dopo, "segreta");
    EXPECT_TRUE(outente->testok);
    EXPECT_EQ(r.rimasti(), 0);
    orologioAccessi() = orologio;
}

TEST_F(Login, CambioDiVersioneRigeneraUnaVolta)
{
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_EQ(rigenerazioni, 1);
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_EQ(rigenerazioni, 1);
    {
        database_link l;
        l.impostaNomedatabase(NOME_LOCALE);
        ASSERT_TRUE(l.connettidatabase(localpath2 + FILE_LOCALE, false, false));
        ASSERT_TRUE(scriviMisc2(l, QStringLiteral("prgvers"), QStringLiteral("2011.3.0")));
    }
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_EQ(rigenerazioni, 2);
    EXPECT_EQ(misc(QStringLiteral("prgvers")).valore2, VERSIONE_PROGRAMMA);
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_EQ(rigenerazioni, 2);
}

TEST_F(Login, RigenerazioneFallitaResta)
{
    servizi().rigeneraLocale = [this](bool) {
        ++rigenerazioni;
        return false;
    };
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_EQ(rigenerazioni, 2);
}

TEST_F(Login, DatabaseLocaleDanneggiatoRicreatoUnaVolta)
{
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    {
        QFile f(localpath2 + FILE_LOCALE);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_TRUE(databaseLocaleValido(localpath2));
    // The new database schedules the regeneration again.
    EXPECT_EQ(rigenerazioni, 2);
}

TEST_F(Login, SecondoFallimentoSegnalaLaCartellaESiFerma)
{
    // A folder where no database can be made: the local database's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(localpath2 + FILE_LOCALE + QStringLiteral("/dentro")));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QDir::toNativeSeparators(localpath2));
    EXPECT_FALSE(entra(QStringLiteral("admin"), QStringLiteral("segreta")));
    EXPECT_EQ(r.visti().size(), 1);
    EXPECT_EQ(odblocale, nullptr);
    EXPECT_EQ(odbzelnor, nullptr);
}

TEST_F(Login, EliminareUnAziendaNonSpostaQuellaAperta)
{
    AziendaTemporanea seconda(2, 2012);
    AziendaTemporanea terza(2, 2012);
    ElencoAziende elenco;
    const int idSeconda = elenco.aggiungi(QStringLiteral("Seconda"));
    const int idTerza = elenco.aggiungi(QStringLiteral("Terza"));
    elenco.impostaPercorso(idSeconda, seconda.cartella() + QLatin1Char('/'));
    elenco.impostaPercorso(idTerza, terza.cartella() + QLatin1Char('/'));
    ASSERT_TRUE(eseguiSql(terza.db(), QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login, pw) VALUES (?, ?, ?, ?)"),
                          {1, QStringLiteral("Terzo"), QStringLiteral("terzo"), hashPassword(QStringLiteral("tre"))}));

    // Another workstation removes the second company through the list editor.
    {
        NEWPIVA form(elenco.file());
        ASSERT_TRUE(form.Init());
        auto *griglia = form.findChild<QTableWidget *>(QStringLiteral("Grid1"));
        ASSERT_EQ(griglia->rowCount(), 3);
        ASSERT_EQ(griglia->item(1, NEWPIVA::COL_NOME)->text(), QStringLiteral("Seconda"));
        emit griglia->cellClicked(1, NEWPIVA::COL_CANCELLA);
        RisponditoreScriptato r;
        // Declined: nothing leaves the list; confirmed: the company goes.
        r.poi(QStringLiteral("N"), QStringLiteral("Seconda"));
        form.findChild<QAbstractButton *>(QStringLiteral("Registra"))->click();
        QList<Azienda> tutte;
        ASSERT_TRUE(elenco.leggi(tutte));
        EXPECT_EQ(tutte.size(), 3);
        r.poi(QStringLiteral("S"), QStringLiteral("Seconda"));
        form.findChild<QAbstractButton *>(QStringLiteral("Registra"))->click();
    }
    QList<Azienda> rimaste;
    ASSERT_TRUE(elenco.leggi(rimaste));
    ASSERT_EQ(rimaste.size(), 2);

    // This workstation remembered the third company: the login list and the check still open it.
    LOGIN form(elenco.file(), idTerza);
    ASSERT_TRUE(form.Init());
    EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("Piva"))->currentText(), QStringLiteral("Terza"));
    EXPECT_EQ(form.aziendaScelta(), idTerza);
    EXPECT_TRUE(verifica(QStringLiteral("terzo"), QStringLiteral("tre"), form.aziendaScelta()));
    EXPECT_EQ(QDir(pathdat).absolutePath(), QDir(terza.cartella()).absolutePath());
    EXPECT_EQ(app.ute_piva, idTerza);
}

// A company whose files are already in a folder (a restored backup) is added to the list by
// typing its name and folder in the list editor; a row without name or folder, or with a folder
// that does not exist, is refused in Italian and nothing is written. The login then opens it.
TEST_F(Login, AggiungereUnAziendaPerCartella)
{
    AziendaTemporanea ripristinata(2, 2012);
    ASSERT_TRUE(eseguiSql(ripristinata.db(), QStringLiteral("INSERT INTO czelnor.utenti (id_utente, nome, login, pw) VALUES (?, ?, ?, ?)"),
                          {1, QStringLiteral("Ripristino"), QStringLiteral("rip"), hashPassword(QStringLiteral("uno"))}));
    ElencoAziende elenco;
    NEWPIVA form(elenco.file());
    ASSERT_TRUE(form.Init());
    auto *griglia = form.findChild<QTableWidget *>(QStringLiteral("Grid1"));
    ASSERT_EQ(griglia->rowCount(), 1);
    form.findChild<QAbstractButton *>(QStringLiteral("Aggiungi"))->click();
    ASSERT_EQ(griglia->rowCount(), 2);
    auto *registra = form.findChild<QAbstractButton *>(QStringLiteral("Registra"));
    // Typed in the cells as a user does: the folder cell takes typing.
    form.show();
    QApplication::setActiveWindow(&form);
    const auto digita = [griglia](int colonna, const QString &testo) {
        griglia->setFocus();
        griglia->setCurrentCell(1, colonna);
        griglia->editItem(griglia->item(1, colonna));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << colonna;
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the grid commits the cell after the key
    };
    struct Caso {
        QString nome, cartella;
        const char *avviso;
    };
    const Caso rifiuti[] = {{QString(), ripristinata.cartella(), "Indicare il nome dell'azienda."},
                            {QStringLiteral("Ripristinata"), QString(), "Indicare la cartella dell'archivio"},
                            {QStringLiteral("Ripristinata"), QStringLiteral("/non/esiste"), "non esiste"},
                            {QStringLiteral("Ripristinata"), QStringLiteral("archivi/studio"), "non è un percorso completo"}};
    for (const Caso &c : rifiuti) {
        griglia->item(1, NEWPIVA::COL_NOME)->setText(c.nome);
        griglia->item(1, NEWPIVA::COL_ARCHIVIO)->setText(c.cartella);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.avviso));
        registra->click();
        EXPECT_EQ(elenco.conta(), 1) << c.avviso;
        for (const AvvisoVisto &v : r.visti())
            EXPECT_FALSE(v.testo.contains(QLatin1String("constraint"))) << v.testo.toStdString();
    }
    griglia->item(1, NEWPIVA::COL_NOME)->setText(QString());
    griglia->item(1, NEWPIVA::COL_ARCHIVIO)->setText(QString());
    digita(NEWPIVA::COL_NOME, QStringLiteral("Ripristinata"));
    digita(NEWPIVA::COL_ARCHIVIO, ripristinata.cartella());
    EXPECT_EQ(griglia->item(1, NEWPIVA::COL_NOME)->text(), QStringLiteral("Ripristinata"));
    EXPECT_EQ(griglia->item(1, NEWPIVA::COL_ARCHIVIO)->text(), ripristinata.cartella());
    registra->click();
    QList<Azienda> tutte;
    ASSERT_TRUE(elenco.leggi(tutte));
    ASSERT_EQ(tutte.size(), 2);
    const Azienda &nuova = tutte.last();
    EXPECT_EQ(nuova.nome, QStringLiteral("Ripristinata"));
    EXPECT_EQ(QDir(nuova.path_win).absolutePath(), QDir(ripristinata.cartella()).absolutePath());
    EXPECT_TRUE(nuova.path_mac.isEmpty());

    LOGIN login(elenco.file(), nuova.id);
    ASSERT_TRUE(login.Init());
    EXPECT_EQ(login.findChild<QComboBox *>(QStringLiteral("Piva"))->currentText(), QStringLiteral("Ripristinata"));
    EXPECT_TRUE(verifica(QStringLiteral("rip"), QStringLiteral("uno"), login.aziendaScelta()));
    EXPECT_EQ(QDir(pathdat).absolutePath(), QDir(ripristinata.cartella()).absolutePath());
}

TEST_F(Login, ElencoVuotoNuovaRigaEChiedeLaCartella)
{
    ElencoAziende elenco;
    QList<Azienda> tutte;
    ASSERT_TRUE(elenco.leggi(tutte));
    ASSERT_TRUE(elenco.registra(tutte, {idAzienda}));
    ASSERT_EQ(elenco.conta(), 0);
    // The folder is asked for, by the program's responder with its form; Annulla leaves the
    // login form open and the new row listed.
    RisponditoreAlert risponditore;
    QPointer<QTimer> t = quandoAperto(QStringLiteral("PATH"), [](QWidget *form) {
        form->findChild<QAbstractButton *>(QStringLiteral("Annulla"))->click();
    });
    EXPECT_FALSE(outente->verificapw(QStringLiteral("admin"), QStringLiteral("segreta"), 0));
    delete t.data();
    ASSERT_TRUE(elenco.leggi(tutte));
    ASSERT_EQ(tutte.size(), 1);
    EXPECT_EQ(tutte.first().nome, QStringLiteral("P.IVA 1"));
    EXPECT_NE(tutte.first().id, idAzienda);  // ids are never reused
}

TEST_F(Login, CartellaIndicataConPath)
{
    ElencoAziende elenco;
    ASSERT_TRUE(elenco.impostaPercorso(idAzienda, QStringLiteral("/non/esiste/")));
    const QString dove = azienda.cartella();
    // The program's responder asks for the folder with its form.
    RisponditoreAlert risponditore;
    QPointer<QTimer> t = quandoAperto(QStringLiteral("PATH"), [dove](QWidget *form) {
        form->findChild<QLineEdit *>(QStringLiteral("path"))->setText(dove);
        form->findChild<QAbstractButton *>(QStringLiteral("Conferma"))->click();
    });
    EXPECT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    delete t.data();
    EXPECT_EQ(QDir(elenco.trova(idAzienda)->path_win).absolutePath(), QDir(dove).absolutePath());
}

TEST_F(Login, CtrlSulFondoMostraIlPulsanteDellaManutenzione)
{
    if (!QFile::exists(localpath2 + FILE_LOCALE))
        creaDatabaseLocale(localpath2);
    LOGIN form(outente->tavrinpath, idAzienda);
    ASSERT_TRUE(form.Init());
    auto *manu = form.findChild<QAbstractButton *>(QStringLiteral("manu"));
    EXPECT_TRUE(manu->isHidden());
    QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(manu->isHidden());
    QTest::mouseClick(&form, Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
    EXPECT_FALSE(manu->isHidden());
    // Answered No, nothing happens; answered Si, the password is checked first.
    form.findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(QStringLiteral("admin"));
    form.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("segreta"));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("N"), msg(QStringLiteral("msg_manutenzione")));
    manu->click();
    EXPECT_FALSE(outente->testok);
    // The maintenance window opens modally when its form is registered (by the maintenance
    // tests run in the same program): it is closed as soon as it shows.
    QPointer<QTimer> t = quandoAperto(QStringLiteral("MANU"), [](QWidget *f) { f->close(); });
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_manutenzione")));
    manu->click();
    delete t.data();
    EXPECT_TRUE(outente->testok);
    EXPECT_TRUE(form.Unload().toBool());
    EXPECT_FALSE(app.manutenzione);
}

TEST_F(Login, ManutenzioneSoloDopoIlSupervisore)
{
    aggiungiUtente(2, QStringLiteral("Segreteria"), QStringLiteral("segr"), hashPassword(QStringLiteral("carta")));
    const struct {
        const char *login;
        const char *pw;
        const char *messaggio;
    } casi[] = {{"segr", "sbagliata", "msg_pwerrata"}, {"segr", "carta", "msg_solosupervisore"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.login);
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), msg(QString::fromLatin1(c.messaggio)));
        app.manutenzione = true;
        verifica(QString::fromLatin1(c.login), QString::fromLatin1(c.pw));
        EXPECT_FALSE(app.manutenzione);
        rilasciaLink(odbzelnor);
    }
}

TEST_F(Login, ManutenzioneNonRestaChiestaDopoUnaCartellaAnnullata)
{
    // The maintenance request belongs to the one attempt it came with: a login abandoned at the
    // folder question must not open the maintenance form at the next, plain login.
    ElencoAziende elenco;
    ASSERT_TRUE(elenco.impostaPercorso(idAzienda, QStringLiteral("/non/esiste/")));
    // The program's responder asks for the folder with its form.
    RisponditoreAlert risponditore;
    QPointer<QTimer> t = quandoAperto(QStringLiteral("PATH"), [](QWidget *form) {
        form->findChild<QAbstractButton *>(QStringLiteral("Annulla"))->click();
    });
    app.manutenzione = true;
    EXPECT_FALSE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    delete t.data();
    EXPECT_FALSE(app.manutenzione);
}

TEST_F(Login, ManutenzioneAlLoginChiudeGliArchiviEIlLoginFinisce)
{
    // Maintenance asked for at the login closes the working state (both databases) while it
    // runs; the login that follows still records the company on the local database.
    registraFinte({QStringLiteral("MANU")});
    FormFinta::durante() = [](FormFinta *) {
        // The close of the working state, as every maintenance operation runs it: it releases
        // the links and leaves the login form open.
        EXPECT_TRUE(otavrin->end(false));
        EXPECT_EQ(odblocale, nullptr);
        EXPECT_EQ(odbzelnor, nullptr);
        EXPECT_FALSE(formAperti(QStringLiteral("LOGIN")).isEmpty());
    };
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), msg(QStringLiteral("msg_manutenzione")));
    QPointer<QTimer> t = quandoAperto(QStringLiteral("LOGIN"), [](QWidget *form) {
        form->findChild<QLineEdit *>(QStringLiteral("Utente"))->setText(QStringLiteral("admin"));
        form->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("segreta"));
        form->findChild<QAbstractButton *>(QStringLiteral("manu"))->click();
    });
    const bool entrato = outente->login();
    delete t.data();
    FormFinta::durante() = {};
    EXPECT_TRUE(entrato);
    EXPECT_TRUE(outente->supervisore());
    EXPECT_EQ(misc(QStringLiteral("tavrin")).valore1, idAzienda);
    rilasciaLink(odbzelnor);
    rilasciaLink(odblocale);
}

} // namespace
} // namespace tavrin::test
