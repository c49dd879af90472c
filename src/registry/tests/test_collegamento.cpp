// The link of a company to the family's archive: the start of a linked company, the link
// wizard driven through its named controls, and who may relink.
#include "famigliaprova.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/arrayfissi.h"
#include "registry/core/sceltasoggetto.h"
#include "schema/core/comandischema.h"
#include "registry/core/democollegata.h"
#include "schema/core/schema.h"
#include "schema/tests/postazione.h"

#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "frame/ui/label_cmd.h"
#include "registry/ui/formregistry.h"
#include "registry/ui/p_datig.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace tavrin::test {
namespace {

// The control is looked up by its object name, so the tests depend on names and not on the
// captions. A missing control is a fatal failure, but it ends only this helper: the calling test
// goes on to its next line.
void clic(QWidget *wizard, const char *comando)
{
    auto *l = wizard->findChild<label_cmd *>(QString::fromLatin1(comando));
    ASSERT_TRUE(l) << comando;
    l->clic();
}

// Replaces the whole text, so a stored path the wizard has already put in the field does not
// survive. The field must exist by then, since the search result is used at once.
void scrivi(QWidget *wizard, const QString &percorso)
{
    wizard->findChild<QPlainTextEdit *>(QStringLiteral("TE1"))->setPlainText(percorso);
}

// A workstation whose company is of the linked kind 1, with two entities of the family's
// archive that keep their books here.
class AvvioCollegato : public Postazione {
protected:
    // The base set-up comes first because the statements below work on the company it has opened.
    void SetUp() override
    {
        Postazione::SetUp();
        // pathlinux is left alone here. A test either stores it itself or lets the wizard write
        // it, while the other two paths are marks that must still be there after the wizard has
        // saved.
        ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET qualecont = 1, "
                                                           "pathwin = 'P:\\zelnor.dbc', pathmac = '/Volumes/p'")));
        // Entities 7 and 8 carry istavrin = 1 and can be chosen; 9 carries 0 and must not be
        // listed. The numbers 70 and 80 differ from the ids, so a link stored by number instead of
        // id would show up.
        for (const char *sql : {"INSERT INTO zelnor.anag (id_anag, numero, denom, nome, id_tipo, istavrin, partiva) "
                                "VALUES (7, 70, 'STUDIO LEGALE NERI', '', 3, 1, '01114601006')",
                                "INSERT INTO zelnor.anag (id_anag, numero, denom, nome, id_tipo, istavrin) "
                                "VALUES (8, 80, 'AVV. BIANCHI', 'ANNA', 3, 1)",
                                "INSERT INTO zelnor.anag (id_anag, numero, denom, id_tipo, istavrin) "
                                "VALUES (9, 90, 'CLIENTE QUALUNQUE', 3, 0)"})
            ASSERT_TRUE(eseguiSql(azienda.db(), QString::fromLatin1(sql)));
        // Ties the start to the real link procedure. A test that expects no wizard replaces this
        // with a counter.
        servizi().collegamentoArchivi = [] { return collegamentoarchivi(); };
    }
    // A column name cannot be a bound value, so it is put into the statement text; the callers
    // pass literals.
    QVariant datigen(const char *campo)
    {
        return leggiValore(azienda.db(), QStringLiteral("SELECT %1 FROM czelnor.datigen").arg(QString::fromLatin1(campo)));
    }
};

// With path and entity already stored, the start must go straight through for the three kinds. The
// company is the same in each round and only qualecont changes, so a difference in denom comes
// from the kind alone.
TEST_F(AvvioCollegato, LeContabilitaCollegateDeiTipiZeroUnoENoveParteno)
{
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET pathlinux = ?, id_tavrin = 7"),
                          {azienda.fileFamiglia()}));
    int procedure = 0;
    // The counter stands in for the wizard. Were the start to ask for a link, the count would
    // leave zero and the answer would be a refusal instead of a window waiting for input.
    servizi().collegamentoArchivi = [&procedure] {
        ++procedure;
        return false;
    };
    struct Caso {
        int qualecont;
        const char *denom;  // kinds 0 and 1 take the firm from the family, kind 9 from its own table
    };
    const Caso casi[] = {{1, "STUDIO LEGALE NERI"}, {0, "STUDIO LEGALE NERI"}, {9, ""}};
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.qualecont);
        // The kind is written before each start, because the start is what carries it into
        // app.qualecont.
        ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET qualecont = ?"), {c.qualecont}));
        ASSERT_TRUE(app.start());
        EXPECT_EQ(procedure, 0);
        EXPECT_EQ(app.qualecont, c.qualecont);
        ASSERT_TRUE(odbpondra && odbpondra->aperto());
        EXPECT_EQ(odatigen->id_tavrin, 7);
        EXPECT_EQ(odatigen->denom, QString::fromLatin1(c.denom));
        EXPECT_EQ(odatigen->pondra, azienda.fileFamiglia());
        // Each round closes what it opened, so the next kind starts afresh and does not find the
        // previous round's link still in place.
        EXPECT_TRUE(app.end(false));
    }
}

// No pathlinux is stored, so the start itself opens the wizard. The steps are handed over before
// start() is called, because they have to run while that call is still under way.
TEST_F(AvvioCollegato, SenzaCollegamentoIlPercorsoGuidatoLoCreaEPoiParte)
{
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    QString lista;
    const QString file = azienda.fileFamiglia();
    QPointer<QTimer> t = quandoAperto(QStringLiteral("P_DATIG"), [&lista, file](QWidget *w) {
        scrivi(w, file);
        clic(w, "Avanti");
        auto *elenco = w->findChild<QListWidget *>(QStringLiteral("List1"));
        for (int i = 0; i < elenco->count(); ++i)
            lista += elenco->item(i)->text() + QLatin1Char('|');
        // Row 1 is entity 7 although it was inserted first: the list goes by name, and AVV.
        // BIANCHI comes before STUDIO LEGALE NERI.
        elenco->setCurrentRow(1);
        // On the second page the same control acts as "Fine" and stores the choice.
        clic(w, "Avanti");
    });
    ASSERT_TRUE(app.start());
    // The pointer turns null if the timer has already gone, and deleting null does nothing. If the
    // wizard did not open, this removes the waiting timer before the variables it refers to
    // disappear.
    delete t.data();
    // Each text is denom, a space and nome, so the empty nome of entity 7 leaves a trailing space.
    // CLIENTE QUALUNQUE is absent because it is not marked.
    EXPECT_EQ(lista, QStringLiteral("AVV. BIANCHI ANNA|STUDIO LEGALE NERI |"));
    EXPECT_EQ(datigen("pathlinux").toString(), file);
    EXPECT_EQ(datigen("id_tavrin").toInt(), 7);
    // The fields of the other platforms stay as they were.
    EXPECT_EQ(datigen("pathwin").toString(), QStringLiteral("P:\\zelnor.dbc"));
    EXPECT_EQ(datigen("pathmac").toString(), QStringLiteral("/Volumes/p"));
    EXPECT_TRUE(odbpondra && odbpondra->aperto());
    EXPECT_EQ(odatigen->denom, QStringLiteral("STUDIO LEGALE NERI"));
}

// Here the link works already and is changed from entity 7 to entity 8. Both the table and the
// loaded settings are checked, since saving without reloading would leave the running program on
// the old firm.
TEST_F(AvvioCollegato, DalMenuIlSupervisoreCambiaEntitaEIlCollegamentoSiRicarica)
{
    ASSERT_TRUE(eseguiSql(azienda.db(), QStringLiteral("UPDATE czelnor.datigen SET pathlinux = ?, id_tavrin = 7"),
                          {azienda.fileFamiglia()}));
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("segreta")));
    ASSERT_TRUE(app.start());
    int preselezionata = -1;
    QPointer<QTimer> t = quandoAperto(QStringLiteral("P_DATIG"), [&preselezionata](QWidget *w) {
        clic(w, "Avanti");  // the stored path
        auto *elenco = w->findChild<QListWidget *>(QStringLiteral("List1"));
        // Read before the next line moves the selection, otherwise the test would see its own
        // choice.
        preselezionata = elenco->currentRow();
        elenco->setCurrentRow(0);
        clic(w, "Avanti");
    });
    EXPECT_TRUE(app.datigen(true));
    delete t.data();
    EXPECT_EQ(preselezionata, 1);  // the stored entity, second by name
    EXPECT_EQ(datigen("id_tavrin").toInt(), 8);
    EXPECT_EQ(odatigen->id_tavrin, 8);
    EXPECT_TRUE(odatigen->denom.startsWith(QStringLiteral("AVV. BIANCHI")));
    EXPECT_TRUE(odbpondra && odbpondra->aperto());
}

// The wizard opens for an ordinary user too, and the refusal comes only at the last step. Nothing
// may be stored, and the start must then fail because the company still has no link.
TEST_F(AvvioCollegato, IlCollegamentoERiservatoAlSupervisore)
{
    aggiungiUtente(2, QStringLiteral("Impiegato"), QStringLiteral("anna"), hashPassword(QStringLiteral("altra")));
    ASSERT_TRUE(verifica(QStringLiteral("anna"), QStringLiteral("altra")));
    RisponditoreScriptato avvisi;
    // The expected message is queued with no answer before the start, since it appears while
    // start() is running.
    avvisi.poi(QString(), msg(QStringLiteral("msg_solosupervisore")));
    const QString file = azienda.fileFamiglia();
    bool apertoDopo = false;
    QPointer<QTimer> t = quandoAperto(QStringLiteral("P_DATIG"), [&apertoDopo, file](QWidget *w) {
        scrivi(w, file);
        clic(w, "Avanti");
        clic(w, "Avanti");  // "Fine": refused, the wizard stays
        // Visibility is noted inside the steps, while the window exists; after start() has
        // returned the pointer may no longer be valid.
        apertoDopo = w->isVisible();
        clic(w, "Annulla");
    });
    EXPECT_FALSE(app.start());
    delete t.data();
    EXPECT_TRUE(apertoDopo);
    // A null column reads as an empty text here and as 0 below, so both checks hold for a link
    // that has not been written.
    EXPECT_EQ(datigen("pathlinux").toString(), QString());
    EXPECT_EQ(datigen("id_tavrin").toInt(), 0);
}

// The wizard opened on its own over a linked company.
class PercorsoGuidato : public ::testing::Test {
protected:
    // The stored link names entity 99, which the family's archive does not hold, while entity 5 is
    // there to be chosen. That makes an untouched link, "/vecchio/zelnor.db|99", easy to tell from
    // a saved one.
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        impostaUtenteCollegato(1);
        vocePondra({5, 50, "STUDIO ROSSI", "", 3, "", "", 0, true});
        ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET pathlinux = '/vecchio/zelnor.db', "
                                              "id_tavrin = 99")));
    }
    // The connected user outlives the fixture, so it is reset to keep the next test from
    // inheriting user 1.
    void TearDown() override { impostaUtenteCollegato(0); }
    // Both columns in one text let one comparison cover the whole link. In SQL a null on either
    // side of || makes the result null, so a cleared column cannot pass for the old link.
    QString stato()
    {
        return amb.leggi(QStringLiteral("SELECT pathlinux || '|' || id_tavrin FROM czelnor.datigen")).toString();
    }

    AmbienteAzienda amb{1, 2012};
    RisponditoreScriptato avvisi;
};

// Four wrong paths stop the wizard on its first page, each with its own expected text. The empty
// path counts as a file not found, and the company's archive is a real database that lacks the
// table looked for.
TEST_F(PercorsoGuidato, FileMancanteOEstraneoDannoIlLoroMessaggioENonCambianoNulla)
{
    QTemporaryDir dir;
    QFile testo(dir.filePath(QStringLiteral("appunti.db")));
    ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
    testo.write("non sono un archivio, solo appunti scritti a mano e niente altro di utile\n");
    // Closed before the wizard reads it, so that the text is really on disk.
    testo.close();
    struct Caso {
        QString percorso;
        QString messaggio;
    };
    const Caso casi[] = {
        {dir.filePath(QStringLiteral("manca.db")), msg(QStringLiteral("msg_filenotfound"))},
        {QString(), msg(QStringLiteral("msg_filenotfound"))},
        {testo.fileName(), QStringLiteral("non è un archivio del programma")},  // in Italian, not the driver's text
        {amb.azienda.fileAzienda(), QStringLiteral("zelnor.anag")},  // a company's archive: no address book
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.percorso.toStdString());
        // A new wizard for each path, so that no page or text is carried over from the case
        // before.
        P_DATIG w;
        ASSERT_TRUE(w.Init());
        scrivi(&w, c.percorso);
        avvisi.poi(QString(), c.messaggio);
        clic(&w, "Avanti");
        EXPECT_EQ(w.paginacorrente(), 1);
        // Nothing left in the queue means the expected message was really shown.
        EXPECT_EQ(avvisi.rimasti(), 0);
        clic(&w, "Annulla");
        // Unload hands back the wizard's outcome, and false stands for a link not made.
        EXPECT_FALSE(w.Unload().toBool());
        EXPECT_EQ(stato(), QStringLiteral("/vecchio/zelnor.db|99"));
    }
}

// Entity 99 is not in the list, so the first row is selected instead. Going to the second page,
// back and out must leave the stored link as it was.
TEST_F(PercorsoGuidato, EntitaNonPiuSegnataSceglieLaPrimaEAnnullaLasciaTutto)
{
    P_DATIG w;
    ASSERT_TRUE(w.Init());
    EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("TE1"))->toPlainText(), QStringLiteral("/vecchio/zelnor.db"));
    scrivi(&w, amb.azienda.fileFamiglia());
    clic(&w, "Avanti");
    ASSERT_EQ(w.paginacorrente(), 2);
    EXPECT_EQ(w.comando(QStringLiteral("Avanti"))->text().trimmed(), QStringLiteral("Fine"));
    EXPECT_EQ(w.findChild<QListWidget *>(QStringLiteral("List1"))->currentRow(), 0);
    QTemporaryDir temporanea;
    // The picture goes to the screenshot folder when one is set, otherwise to a temporary one that
    // vanishes with the test.
    const QString cartella = cartellaSchermate().isEmpty() ? temporanea.path() : cartellaSchermate();
    ASSERT_TRUE(salvaSchermata(&w, cartella + QStringLiteral("/P_DATIG_passo2.png")));
    // An image that cannot be read has width 0, so this also proves that the file was written and
    // is a picture.
    EXPECT_GT(QImage(cartella + QStringLiteral("/P_DATIG_passo2.png")).width(), 300);
    clic(&w, "Indietro");
    EXPECT_EQ(w.paginacorrente(), 1);
    clic(&w, "Annulla");
    EXPECT_EQ(stato(), QStringLiteral("/vecchio/zelnor.db|99"));
    // Without marked entities "Fine" asks for one.
    ASSERT_TRUE(odbpondra->eseguicomando(QStringLiteral("UPDATE zelnor.anag SET istavrin = 0")));
    // A second wizard reads the archive again after the marks were removed; its list is empty, so
    // no row can be preselected.
    P_DATIG v;
    ASSERT_TRUE(v.Init());
    scrivi(&v, amb.azienda.fileFamiglia());
    clic(&v, "Avanti");
    avvisi.poi(QString(), QStringLiteral("Scegli una Contabilità."));
    clic(&v, "Avanti");
    EXPECT_EQ(v.paginacorrente(), 2);
    EXPECT_FALSE(v.Unload().toBool());
}

// With the settings row deleted, an update alone would touch nothing. The link must therefore end
// up in a new row with id 1, holding entity 5, the row preselected on the second page.
TEST_F(PercorsoGuidato, FineRegistraIlCollegamentoAncheSenzaRigaDelleImpostazioni)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.datigen")));
    P_DATIG w;
    ASSERT_TRUE(w.Init());
    scrivi(&w, amb.azienda.fileFamiglia());
    clic(&w, "Avanti");
    clic(&w, "Avanti");
    EXPECT_TRUE(w.Unload().toBool());
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT id || '|' || id_tavrin || '|' || pathlinux FROM czelnor.datigen")).toString(),
              QStringLiteral("1|5|") + amb.azienda.fileFamiglia());
}

} // namespace
} // namespace tavrin::test

namespace tavrin::test {
namespace {

TEST_F(Postazione, LAziendaDimostrativaCollegataParteSulSuoArchivioPondra)
{
    QTemporaryDir dir;
    // The closing slash matters, because file names are appended to this text directly.
    const QString cartella = dir.path() + QStringLiteral("/pondra/");
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(creaAziendaDemoCollegata(cartella, 2012, hashPassword(QStringLiteral("demo"))))
        << qPrintable(ultimoErrore().messaggio);
    QFile def(cartella + QStringLiteral("datigen.def"));
    ASSERT_TRUE(def.open(QIODevice::WriteOnly));
    def.close();
    ElencoAziende elenco;
    // Points the fixture's company id at the new folder, so the start opens the demo company and
    // not the one the fixture prepared.
    ASSERT_TRUE(elenco.impostaPercorso(idAzienda, cartella));
    int procedure = 0;
    servizi().collegamentoArchivi = [&procedure] {
        ++procedure;
        return false;
    };
    // The password must be the one whose hash was given when the demo company was created.
    ASSERT_TRUE(verifica(QStringLiteral("admin"), QStringLiteral("demo")));
    ASSERT_TRUE(app.start());
    EXPECT_EQ(procedure, 0);
    EXPECT_EQ(app.qualecont, 1);
    ASSERT_TRUE(odbpondra && odbpondra->aperto());
    EXPECT_EQ(odatigen->denom, QStringLiteral("STUDIO LEGALE DEMO"));
    EXPECT_FALSE(array_codiva.isEmpty());  // the family's VAT codes
    // A few dozen entries, case files, fee documents and expenses to try the link with.
    auto quanti = [](const char *tabella) {
        // A failed query gives -1, which falls below each of the lower bounds and so cannot pass
        // for an empty table.
        auto r = odbpondra->eseguiquery({QString::fromLatin1(tabella)}, {QStringLiteral("count(*)")}, QString(), std::nullopt);
        return r ? int(r->intero(0, 0)) : -1;
    };
    EXPECT_GE(quanti("anag"), 30);
    // One address for each entry of the book is expected, so the two counts must agree.
    EXPECT_EQ(quanti("indir"), quanti("anag"));
    EXPECT_GE(quanti("prat"), 10);
    EXPECT_GE(quanti("doc"), 10);
    EXPECT_GE(quanti("prestaz"), 10);
    EXPECT_GT(quanti("comuni"), 7800);
    auto clienti = leggianagpondra(1, QString(), 1);
    ASSERT_TRUE(clienti);
    EXPECT_GE(clienti->size(), 25);
    EXPECT_GE(leggianagpondra(2, QString(), 1)->size(), 5);
    // Every VAT number of the book is valid.
    auto partite = odbpondra->eseguiquery({QStringLiteral("anag")}, {QStringLiteral("partiva")},
                                          QStringLiteral("partiva <> ''"), std::nullopt);
    ASSERT_TRUE(partite);
    for (int i = 0; i < partite->righe(); ++i)
        EXPECT_TRUE(codfisc_partiva().checkpartiva(partite->testo(i, 0), true)) << partite->testo(i, 0).toStdString();
}

} // namespace
} // namespace tavrin::test

namespace tavrin::test {
namespace {

// The family's archive kept on a PostgreSQL server, named "service=NAME" in the path field.
TEST(ArchivioPondraSulServer, IlPercorsoGuidatoLeggeLeEntitaDalServizio)
{
    DatabasePostgresProva pg;
    ASSERT_TRUE(pg.valido()) << qPrintable(pg.errore());
    {
        // The inner block closes the set-up's own connection before the calls under test open
        // theirs. The handle db is declared after admin and so is released first.
        database_link admin;
        ASSERT_TRUE(admin.connettidatabase(QString(), false, true, pg.servizio()));
        QSqlDatabase db = admin.connessioneSql();
        registraSchema();
        // On the server the family's tables live in a schema named czelnor, whereas the local
        // archive is addressed as zelnor.
        ASSERT_TRUE(eseguiSql(db, QStringLiteral("CREATE SCHEMA czelnor")));
        ASSERT_TRUE(creaTabelle(db, QStringLiteral("czelnor"), tabelleFamiglia())) << qPrintable(ultimoErrore().messaggio);
        // Both rows belong to categoria 1 but only entity 3 is marked, so the wizard must list one
        // name and the address book must find two.
        ASSERT_TRUE(eseguiSql(db, QStringLiteral("INSERT INTO czelnor.anag (id_anag, numero, denom, nome, istavrin, "
                                                 "categoria) VALUES (3, 30, 'STUDIO SUL SERVER', '', 1, 1), "
                                                 "(4, 40, 'CLIENTE SUL SERVER', 'ADA', 0, 1)")));
    }
    const QString percorso = QStringLiteral("service=") + pg.servizio();
    EXPECT_TRUE(archivioFamigliaPresente(percorso));
    const ElencoEntitaPondra elenco = leggientitapondra(percorso);
    ASSERT_EQ(elenco.esito, EsitoArchivioPondra::Letto);
    ASSERT_EQ(elenco.entita.size(), 1);
    EXPECT_EQ(elenco.entita.at(0).id_anag, 3);
    // The party picker's address book through the family's link on the server.
    database_link famiglia;
    ASSERT_TRUE(apriArchivioFamiglia(famiglia, percorso));
    // The address book is read through this shared pointer, so it is lent the local link for a
    // single call. It is cleared before the assertions, which may leave the test early and would
    // otherwise leave it pointing at a destroyed object.
    odbpondra = &famiglia;
    const auto clienti = leggianagpondra(1, QStringLiteral("server"), 1);
    odbpondra = nullptr;
    ASSERT_TRUE(clienti);
    ASSERT_EQ(clienti->size(), 2);
    // The lower-case search matched upper-case names, and the order is by name: entity 4 comes
    // before entity 3, its nome joined after denom.
    EXPECT_EQ(clienti->at(0).denominazione, QStringLiteral("CLIENTE SUL SERVER ADA"));
}

} // namespace
} // namespace tavrin::test
