// The company list and "Nuovo Archivio" with a company kept on a PostgreSQL server, driven
// through their named controls: created on an empty database, added by its service, refused
// on an empty or foreign database; a relative folder refused; what "Nuovo Archivio" made taken
// back when the list is not saved; "Informazioni" and the maintenance of a server company.
#include "postazione.h"

#include "frame/core/accessoarchivio.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/ui/cd_pwserver.h"
#include "frame/ui/info.h"
#include "frame/ui/listbox_base.h"
#include "frame/ui/newpiva.h"
#include "frame/ui/nuovoarchivio.h"
#include "schema/core/archivioserver.h"
#include "schema/ui/formmanutenzione.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

using ElencoServer = Postazione;

const QString PAROLA = QStringLiteral("Supervisore-1");

// Saves the form's picture, in the screenshots' folder when one is given, and checks its layout.
void schermata(QWidget *form, const QString &nome, const QStringList &visibili = {})
{
    QTemporaryDir tmp;
    const QString cartella = cartellaSchermate().isEmpty() ? tmp.path() : cartellaSchermate();
    EXPECT_TRUE(salvaSchermata(form, cartella + QLatin1Char('/') + nome, visibili));
}

template <typename T> T *controllo(QWidget *form, const char *nome)
{
    T *c = form->findChild<T *>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

struct DatiNuovo {
    QString nome;
    QString cartella;
    QString servizio;  // "" for a company in a folder
    QString parola{PAROLA};
    QString foto{};    // the screenshot's name, "" for none
};

// Fills "Nuovo Archivio" as a user does and presses Crea.
void compila(QWidget *w, const DatiNuovo &d)
{
    controllo<QLineEdit>(w, "Nome")->setText(d.nome);
    if (!d.servizio.isEmpty()) {
        w->findChild<QWidget *>(QStringLiteral("Dove"))->findChild<QRadioButton *>(QStringLiteral("Opzione2"))->click();
        controllo<QLineEdit>(w, "Servizio")->setText(d.servizio);
    }
    controllo<QLineEdit>(w, "Cartella")->setText(d.cartella);
    controllo<QLineEdit>(w, "Password1")->setText(d.parola);
    controllo<QLineEdit>(w, "Password2")->setText(d.parola);
    if (!d.foto.isEmpty())
        schermata(w, d.foto, {QStringLiteral("Nome"), QStringLiteral("Dove"), QStringLiteral("Cartella"),
                              QStringLiteral("Servizio"), QStringLiteral("Crea"), QStringLiteral("Annulla")});
    controllo<QAbstractButton>(w, "Crea")->click();
}

// Presses "Nuovo Archivio" in the list editor and fills the dialog.
void nuovoArchivio(NEWPIVA &form, const DatiNuovo &d)
{
    QPointer<QTimer> t = quandoAperto(QStringLiteral("NUOVOARCHIVIO"), [d](QWidget *w) { compila(w, d); });
    controllo<QAbstractButton>(&form, "Nuovo")->click();
    delete t.data();
}

Azienda ultima(const ElencoAziende &elenco)
{
    QList<Azienda> tutte;
    EXPECT_TRUE(elenco.leggi(tutte));
    return tutte.isEmpty() ? Azienda{} : tutte.last();
}

TEST_F(ElencoServer, NuovoArchivioSulServerPoiLoginEInformazioni)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    ElencoAziende elenco(outente->tavrinpath);
    NEWPIVA form(elenco.file());
    ASSERT_TRUE(form.Init());
    form.show();
    nuovoArchivio(form, {QStringLiteral("Studio sul server"), QString(), server.servizio(), PAROLA,
                         QStringLiteral("nuovoarchivio_server.png")});
    auto *griglia = controllo<QTableWidget>(&form, "Grid1");
    ASSERT_EQ(griglia->rowCount(), 2);
    EXPECT_EQ(griglia->item(1, NEWPIVA::COL_SERVIZIO)->text(), server.servizio());
    EXPECT_EQ(griglia->item(1, NEWPIVA::COL_ARCHIVIO)->text(), QString());
    schermata(&form, QStringLiteral("newpiva_server.png"), {QStringLiteral("Grid1"), QStringLiteral("Nuovo")});
    controllo<QAbstractButton>(&form, "Registra")->click();
    EXPECT_FALSE(form.isVisible());
    const Azienda nuova = ultima(elenco);
    EXPECT_TRUE(nuova.cs);
    EXPECT_EQ(nuova.conn, server.servizio());
    EXPECT_EQ(nuova.nome, QStringLiteral("Studio sul server"));
    // The company list holds the service's name and nothing of the server's access.
    EXPECT_FALSE(nuova.conn.contains(QLatin1Char('=')));

    // Its supervisor logs in; "Informazioni" shows the connection instead of a folder.
    RisponditoreScriptato r;
    r.accettaTutto();
    ASSERT_TRUE(verifica(QStringLiteral("admin"), PAROLA, nuova.id));
    ASSERT_TRUE(odbzelnor && odbzelnor->clientserver());
    const QStringList righe = INFO::righe();
    const QString tutte = righe.join(QLatin1Char('\n'));
    EXPECT_TRUE(tutte.contains(QStringLiteral("Servizio: ") + server.servizio())) << tutte.toStdString();
    EXPECT_TRUE(tutte.contains(QStringLiteral("Database: ") + server.servizio())) << tutte.toStdString();
    EXPECT_TRUE(tutte.contains(QStringLiteral("Server: ") + qEnvironmentVariable("PGHOST"))) << tutte.toStdString();
    EXPECT_FALSE(tutte.contains(QStringLiteral("Percorso Archivi"))) << tutte.toStdString();
    INFO info;
    ASSERT_TRUE(info.Init());
    schermata(&info, QStringLiteral("info_server.png"), {QStringLiteral("lista")});
    rilasciaLink(odbzelnor);
    _clientserver = false;
    _connessione.clear();
}

// The company just created on the server says what it lacks and which step gives it: "Dati
// Generali" takes the chart and settings of another company of the list, chosen by the user.
TEST_F(ElencoServer, DatiGeneraliDaUnAltraAziendaDellElenco)
{
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) "
                                                       "VALUES ('101001', 'A', 1, 1, 1, 'Cassa contanti')")));
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET contocli = '101001'")));
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    ElencoAziende elenco(outente->tavrinpath);
    NEWPIVA form(elenco.file());
    ASSERT_TRUE(form.Init());
    form.show();
    {
        RisponditoreScriptato r;
        r.accettaTutto();
        nuovoArchivio(form, {QStringLiteral("Studio sul server"), QString(), server.servizio()});
        EXPECT_TRUE(r.haVisto(QStringLiteral("senza piano dei conti, codici IVA e causali")));
        EXPECT_TRUE(r.haVisto(QStringLiteral("Passo successivo")));
        EXPECT_TRUE(r.haVisto(QStringLiteral("\"Dati Generali\"")));
    }
    auto *griglia = controllo<QTableWidget>(&form, "Grid1");
    ASSERT_EQ(griglia->rowCount(), 2);
    griglia->setCurrentCell(1, NEWPIVA::COL_NOME);
    QStringList offerte;
    form.scegliOrigine = [&offerte](const QStringList &nomi) {
        offerte = nomi;
        return 0;
    };
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("ha ora piano dei conti"));
        controllo<QAbstractButton>(&form, "DatiGenerali")->click();
    }
    ASSERT_EQ(offerte.size(), 1);
    EXPECT_TRUE(offerte.first().startsWith(QStringLiteral("Studio Prova"))) << offerte.first().toStdString();
    {
        database_link link;
        ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
        const auto conti = link.eseguiquery2(QStringLiteral("SELECT descr FROM czelnor.pconti"));
        ASSERT_TRUE(conti);
        ASSERT_EQ(conti->righe(), 1);
        EXPECT_EQ(conti->testo(0, 0).trimmed(), QStringLiteral("Cassa contanti"));
        const auto cliente = link.eseguiquery2(QStringLiteral("SELECT contocli FROM czelnor.datigen WHERE id = 1"));
        ASSERT_TRUE(cliente && cliente->righe() == 1);
        EXPECT_EQ(cliente->testo(0, 0).trimmed(), QStringLiteral("101001"));
    }
    controllo<QAbstractButton>(&form, "Annulla")->click();
}

// Annulla in the list editor takes back what "Nuovo Archivio" made: the folders and files of a
// company in a folder, the tables of a company created on the server.
TEST_F(ElencoServer, AnnullaTogliQuelloCheNuovoArchivioHaCreato)
{
    DatabasePostgresProva server;
    ASSERT_TRUE(server.valido()) << server.errore().toStdString();
    QTemporaryDir tmp;
    const QString cartella = tmp.path() + QStringLiteral("/archivi/studio nuovo");
    ElencoAziende elenco(outente->tavrinpath);
    NEWPIVA form(elenco.file());
    ASSERT_TRUE(form.Init());
    form.show();
    nuovoArchivio(form, {QStringLiteral("In cartella"), cartella, QString()});
    nuovoArchivio(form, {QStringLiteral("Sul server"), QString(), server.servizio()});
    ASSERT_EQ(controllo<QTableWidget>(&form, "Grid1")->rowCount(), 3);
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("/czelnor.db")));
    EXPECT_EQ(verificaArchivioServer(server.servizio()).esito, EsitoArchivioServer::Aperto);

    controllo<QAbstractButton>(&form, "Annulla")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(elenco.conta(), 1);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/archivi")))
        << QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo(tmp.path()).isDir());
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QString(), false, true, server.servizio()));
    EXPECT_EQ(esaminaServer(link).contenuto, ContenutoServer::Vuoto);
}

// A folder that is not a full path is refused before anything is made; a folder that exists
// keeps the files it had when the list is not saved.
TEST_F(ElencoServer, CartellaRelativaRifiutataECartellaEsistenteConservata)
{
    const QString relativa = QStringLiteral("archivi_relativi_tavrin/studio");
    {
        NUOVOARCHIVIO d;
        ASSERT_TRUE(d.Init());
        d.show();
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("percorso relativo"));
        compila(&d, {QStringLiteral("Relativa"), relativa, QString()});
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("archivi_relativi_tavrin")));
        d.close();
    }
    QTemporaryDir tmp;
    QFile nota(tmp.filePath(QStringLiteral("nota.txt")));
    ASSERT_TRUE(nota.open(QIODevice::WriteOnly));
    nota.close();
    ElencoAziende elenco(outente->tavrinpath);
    NEWPIVA form(elenco.file());
    ASSERT_TRUE(form.Init());
    form.show();
    nuovoArchivio(form, {QStringLiteral("Esistente"), tmp.path(), QString()});
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("czelnor.db"))));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("nota.txt")});
}

// A company added by typing its service: refused, with a message that says why, on an empty or
// foreign database; stored once the service leads to a company. Its login on an empty database
// says the same, never a missing table.
TEST_F(ElencoServer, ServizioScrittoNellElencoVerificato)
{
    DatabasePostgresProva vuoto;
    ASSERT_TRUE(vuoto.valido()) << vuoto.errore().toStdString();
    ElencoAziende elenco(outente->tavrinpath);
    NEWPIVA form(elenco.file());
    ASSERT_TRUE(form.Init());
    form.show();
    controllo<QAbstractButton>(&form, "Aggiungi")->click();
    auto *griglia = controllo<QTableWidget>(&form, "Grid1");
    griglia->item(1, NEWPIVA::COL_NOME)->setText(QStringLiteral("Dal server"));
    griglia->item(1, NEWPIVA::COL_SERVIZIO)->setText(vuoto.servizio());
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("Archivio non creato sul server"));
        controllo<QAbstractButton>(&form, "Registra")->click();
        ASSERT_EQ(r.visti().size(), 1);
        EXPECT_TRUE(r.visti()[0].testo.contains(QStringLiteral("è vuoto")));
        EXPECT_EQ(elenco.conta(), 1);
        EXPECT_TRUE(form.isVisible());
    }
    griglia->item(1, NEWPIVA::COL_SERVIZIO)->setText(QStringLiteral("host=x"));
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QStringLiteral("non è un nome valido"));
        controllo<QAbstractButton>(&form, "Registra")->click();
        EXPECT_EQ(elenco.conta(), 1);
    }
    ASSERT_EQ(creaOApriArchivioServer(vuoto.servizio(), 2, QStringLiteral("admin"), hashPassword(PAROLA)).esito,
              EsitoArchivioServer::Creato);
    griglia->item(1, NEWPIVA::COL_SERVIZIO)->setText(vuoto.servizio());
    controllo<QAbstractButton>(&form, "Registra")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(ultima(elenco).cs);
    EXPECT_EQ(ultima(elenco).conn, vuoto.servizio());

    // The login on a database that holds no company.
    DatabasePostgresProva altro;
    ASSERT_TRUE(altro.valido()) << altro.errore().toStdString();
    QList<Azienda> righe;
    ASSERT_TRUE(elenco.leggi(righe));
    Azienda a;
    a.nome = QStringLiteral("Vuota");
    a.cs = true;
    a.conn = altro.servizio();
    righe << a;
    ASSERT_TRUE(elenco.registra(righe, {}));
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Archivio non creato sul server"));
    EXPECT_FALSE(verifica(QStringLiteral("admin"), PAROLA, righe.last().id));
    EXPECT_EQ(odbzelnor, nullptr);
    for (const AvvisoVisto &v : r.visti())
        EXPECT_FALSE(v.testo.contains(msg(QStringLiteral("msg_archivioinaccessibile")))) << v.testo.toStdString();
    _clientserver = false;
    _connessione.clear();
}

// The maintenance of a server company says which operations apply, without the warning of
// exclusive use where it does not hold.
TEST_F(ElencoServer, ManutenzioneDiUnAziendaSulServer)
{
    _clientserver = true;
    _connessione = QStringLiteral("studio_rossi");
    {
        formmanutenzione f(true);
        for (const char *nome : {"NotaDiagnosi", "NotaCompattazione"}) {
            const QString testo = controllo<QLabel>(&f, nome)->text();
            EXPECT_TRUE(testo.contains(QStringLiteral("archivio locale"))) << testo.toStdString();
            EXPECT_FALSE(testo.contains(QStringLiteral("richiede che non ci siano"))) << testo.toStdString();
        }
        const QString server = controllo<QLabel>(&f, "NotaServer")->text();
        EXPECT_TRUE(server.contains(QStringLiteral("studio_rossi")));
        EXPECT_TRUE(server.contains(QStringLiteral("pg_dump")));
        schermata(&f, QStringLiteral("manutenzione_server.png"),
                  {QStringLiteral("NotaDiagnosi"), QStringLiteral("NotaCompattazione"), QStringLiteral("NotaServer")});
    }
    _clientserver = false;
    _connessione.clear();
    formmanutenzione f(true);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("NotaServer")), nullptr);
    EXPECT_TRUE(controllo<QLabel>(&f, "NotaDiagnosi")->text().contains(QStringLiteral("richiede che non ci siano")));
}

// The password dialog shows no character of what is typed and hands it back once.
TEST(ParolaServer, DialogoNascondeLaParola)
{
    CD_PWSERVER d(QStringLiteral("Il server chiede la parola chiave per il servizio studio_rossi (database studio_rossi "
                                 "su server.studio.lan, utente studio)."));
    auto *campo = d.findChild<QLineEdit *>(QStringLiteral("Password"));
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->echoMode(), QLineEdit::Password);
    QTimer::singleShot(0, &d, [&] {
        QTest::keyClicks(campo, QStringLiteral("Segreta-9"));
        schermata(&d, QStringLiteral("cd_pwserver.png"), {QStringLiteral("Testo"), QStringLiteral("Password"), QStringLiteral("OK")});
        d.findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(d.esegui().toString(), QStringLiteral("Segreta-9"));
    EXPECT_TRUE(campo->text().isEmpty());
}

} // namespace
} // namespace tavrin::test
