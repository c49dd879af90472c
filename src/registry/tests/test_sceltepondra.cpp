// The party picker, the address-book import dialog, the municipality picker and the import from
// the registry form, driven through their named controls.
#include "famigliaprova.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/datigen.h"
#include "frame/ui/base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/ui/anagforn.h"
#include "registry/ui/cd_clie.h"
#include "registry/ui/cd_clifo.h"
#include "registry/ui/cd_enti.h"
#include "schema/ui/grigliarisultato.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;
using tavrin::test::vocePondra;

namespace {

// These tests work the dialogs through their named controls and judge them by Unload(), by the
// grid's rows or by what reached the database. Rows go in before a dialog is initialised or a form
// opened, because that is when the lists are filled. Notices and questions are scripted with
// avvisi.poi ahead of the action that raises them, in the order they appear. Where one dialog
// would open another, a lambda takes its place and returns a fixed answer.
class Scelte : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs on an environment that did
        // not open; TearDown still runs.
        ASSERT_TRUE(amb.valido());
        odatigen->puntaesercizio(2012);
        ocodfiscali = std::make_unique<codfisc_partiva>();
    }
    // TearDown runs before the fixture's members are destroyed, so this global is released while
    // amb still exists.
    void TearDown() override { ocodfiscali.reset(); }
    // The lookup needs both the object name and the class T to match, so a control that changed
    // class is reported as missing, under its name.
    template <class T> static T *c(QWidget *w, const char *nome)
    {
        auto *x = w->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    // The temporary folder is removed when t goes out of scope, so t has to outlive every use of
    // the path returned here.
    static QString cartella(QTemporaryDir &t)
    {
        return test::cartellaSchermate().isEmpty() ? t.path() : test::cartellaSchermate();
    }
    QVariant leggi(const QString &sql, const QVariantList &v = {}) { return amb.leggi(sql, v); }

    AmbienteAzienda amb{1, 2012};
    RisponditoreScriptato avvisi;
};

TEST_F(Scelte, IlSelettoreDeiSoggettiAzzeraLaRispostaAOgniRicerca)
{
    // The third row is a supplier also called ROSSI: searching "ros" among customers must leave it
    // out, so the single hit expected below tests the nature filter too.
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom) VALUES "
                                          "(1, 1, 7, 'ZETA SRL'), (2, 1, 8, 'ALFA ROSSI'), (3, 2, 9, 'ROSSI FORN.')")));
    CD_CLIFO d({.natclifo = 1, .qualearch = 1});
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Archivio Clienti"));
    auto *griglia = c<QTableWidget>(&d, "Grid1");
    ASSERT_EQ(griglia->rowCount(), 2);
    // The list is in order of name, not of insertion: ALFA ROSSI is row 0 and ZETA SRL, code 7, is
    // row 1.
    EXPECT_EQ(griglia->item(0, 1)->text(), QStringLiteral("ALFA ROSSI"));
    EXPECT_EQ(d.Unload().toInt(), 0);  // OK before any click answers 0
    emit griglia->cellClicked(1, 1);
    EXPECT_EQ(d.codclifo, 7);
    // Two characters warn and list every party; the answer goes with the old list.
    c<QLineEdit>(&d, "TE1")->setText(QStringLiteral("ro"));
    avvisi.poi(QString(), QStringLiteral("Dati insufficientiper una ricerca mirata."));
    c<QPushButton>(&d, "C1")->click();
    // Only ALFA ROSSI contains "ro", so two rows show that the short text did not filter the list.
    EXPECT_EQ(griglia->rowCount(), 2);
    EXPECT_EQ(d.codclifo, 0);
    c<QLineEdit>(&d, "TE1")->setText(QStringLiteral("ros"));
    c<QPushButton>(&d, "C1")->click();
    ASSERT_EQ(griglia->rowCount(), 1);
    emit griglia->cellDoubleClicked(0, 0);
    // The double click takes row 0 of the filtered list, ALFA ROSSI, hence code 8.
    EXPECT_EQ(d.Unload().toInt(), 8);
    c<QLineEdit>(&d, "TE1")->setText(QStringLiteral("nessuno"));
    avvisi.poi(QString(), QStringLiteral("Ricerca senza esito."));
    c<QPushButton>(&d, "C1")->click();
    EXPECT_EQ(griglia->rowCount(), 0);
    // The failed search also drops the 8 chosen before it.
    EXPECT_EQ(d.Unload().toInt(), 0);

    // The address book: numbers and names of the family's customers.
    vocePondra({41, 301, "BIANCHI", "LUCA", 1, "", "", 1});
    // The last value marks the kinds of party an entry belongs to: 1 puts it among the customers,
    // 16 among the suppliers, so the supplier list below shows 302 alone.
    vocePondra({42, 302, "ACME SRL", "", 3, "", "", 16});
    // With qualearch 2 the list comes from the address book: ROSSI FORN., a supplier of the
    // company archive, does not appear.
    CD_CLIFO f({.natclifo = 2, .qualearch = 2});
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Archivio Fornitori"));
    auto *g2 = c<QTableWidget>(&f, "Grid1");
    ASSERT_EQ(g2->rowCount(), 1);
    // Column 0 shows the entry's number, 302, not its id, 42.
    EXPECT_EQ(g2->item(0, 0)->text(), QStringLiteral("302"));
    emit g2->cellClicked(0, 1);
    QTemporaryDir t;
    const QString png = cartella(t) + QStringLiteral("/CD_CLIFO.png");
    ASSERT_TRUE(test::salvaSchermata(&f, png));
    // An image that failed to load has width 0, so this also proves the file was written and can
    // be read.
    EXPECT_GT(QImage(png).width(), 300);
    c<QPushButton>(&f, "Annulla")->click();
    // A row had been clicked, yet Annulla discards it and the answer is 0 instead of 302.
    EXPECT_EQ(f.Unload().toInt(), 0);
}

TEST_F(Scelte, LImportazioneDiUnFornitoreTieneIlSegnoAncheConCtrlW)
{
    struct Caso {
        int natura;
        const char *numero;
        int chiusura;  // 0 OK, 1 Ctrl+W, 2 Annulla
        int atteso;
    };
    // The sign carries the nature: 125 typed for nature 2 comes back as -125, for nature 1 as 125.
    // Closing with Ctrl+W must answer like OK; only Annulla turns a typed 125 into 0.
    const Caso casi[] = {{1, "125", 0, 125}, {2, "125", 0, -125}, {2, "125", 1, -125},
                         {1, "125", 1, 125}, {2, "125", 2, 0},    {1, "0", 0, 0}};
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.atteso);
        CD_CLIE d(k.natura);
        ASSERT_TRUE(d.Init());
        EXPECT_EQ(c<QLineEdit>(&d, "TE1")->text(), QStringLiteral("0"));
        EXPECT_TRUE(c<optgroup_base>(&d, "OG1")->opzione(k.natura)->isChecked());
        c<QLineEdit>(&d, "TE1")->setText(QString::fromLatin1(k.numero));
        if (k.chiusura == 0)
            c<QPushButton>(&d, "OK")->click();
        else if (k.chiusura == 1)
            d.chiudisubito();
        else
            c<QPushButton>(&d, "Annulla")->click();
        EXPECT_EQ(d.Unload().toInt(), k.atteso);
    }
    // The magnifier asks the address book of the option's nature.
    CD_CLIE d(1);
    int chiesta = 0;
    // Replacing the search keeps a second dialog from opening and records the nature it was asked
    // for.
    d.cercapondra = [&chiesta](int natura) {
        chiesta = natura;
        return 77;
    };
    ASSERT_TRUE(d.Init());
    // The dialog was built for nature 1, so receiving 2 proves that the button reads the option as
    // it stands at the click.
    c<optgroup_base>(&d, "OG1")->impostavalore(2);
    c<QPushButton>(&d, "C1")->click();
    EXPECT_EQ(chiesta, 2);
    EXPECT_EQ(c<QLineEdit>(&d, "TE1")->text(), QStringLiteral("77"));
}

TEST_F(Scelte, IlSelettoreDeiComuni)
{
    // Kind 1 reads the family's places.
    ASSERT_TRUE(odbpondra->eseguicomando(
        QStringLiteral("INSERT INTO zelnor.comuni (id, nome, cap, prov, tipo, cf) VALUES (1, 'ROMA', '00100', 'RM', 1, 'H501'), "
                       "(2, 'ROMANO D''EZZELINO', '36060', 'VI', 1, 'H512'), (3, 'MILANO', '20100', 'MI', 1, 'F205'), "
                       "(4, 'ROMANIA', '', '', 2, 'Z129')")));
    CD_ENTI d;
    ASSERT_TRUE(d.Init());
    auto *griglia = c<GrigliaRisultato>(&d, "Grid1");
    EXPECT_EQ(griglia->rowCount(), 3);  // every municipality, no nation
    EXPECT_TRUE(c<QPushButton>(&d, "C1")->isDefault());
    c<QLineEdit>(&d, "TE1")->setText(QStringLiteral("ro"));
    avvisi.poi(QString(), QStringLiteral("Dati insufficienti o errati."));
    c<QPushButton>(&d, "C1")->click();
    // "ro" matches two municipalities, so three rows mean the refused search left the list whole.
    EXPECT_EQ(griglia->rowCount(), 3);
    c<QLineEdit>(&d, "TE1")->setText(QStringLiteral("rom"));
    c<QPushButton>(&d, "C1")->click();
    ASSERT_EQ(griglia->rowCount(), 2);
    // Row 1 is the second of the two hits, so the answer must follow the current row and not
    // default to the first.
    griglia->vai(1);
    QTemporaryDir t;
    const QString png = cartella(t) + QStringLiteral("/CD_ENTI.png");
    ASSERT_TRUE(test::salvaSchermata(&d, png));
    EXPECT_GT(QImage(png).width(), 300);
    c<QPushButton>(&d, "OK")->click();
    const QVariantMap scelto = d.Unload().toMap();
    EXPECT_EQ(scelto.value(QStringLiteral("nome")).toString(), QStringLiteral("ROMANO D'EZZELINO"));
    EXPECT_EQ(scelto.value(QStringLiteral("cap")).toString(), QStringLiteral("36060"));
    EXPECT_EQ(scelto.value(QStringLiteral("prov")).toString(), QStringLiteral("VI"));

    // "Prendi" on an empty list takes nothing and stays; Annulla answers nothing.
    CD_ENTI v(QStringLiteral("  zzz "));
    // The text given to the constructor is trimmed and already used as the first search, so the
    // list starts empty.
    ASSERT_TRUE(v.Init());
    EXPECT_EQ(c<QLineEdit>(&v, "TE1")->text(), QStringLiteral("zzz"));
    EXPECT_EQ(c<GrigliaRisultato>(&v, "Grid1")->rowCount(), 0);
    // A widget never shown is not visible, so without this call the two visibility checks below
    // would say nothing about OK and Annulla.
    v.show();
    c<QPushButton>(&v, "OK")->click();
    EXPECT_TRUE(v.isVisible());
    c<QPushButton>(&v, "Annulla")->click();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.Unload().toMap().isEmpty());
}

TEST_F(Scelte, ImportaDaPondraDallAnagrafico)
{
    // The value 1 | 16 makes the entry both customer and supplier, so number 125 can be imported
    // once under each nature.
    vocePondra({51, 125, "ROSSI", "MARIO", 1, "RSSMRA80A01H501U", "", 1 | 16});
    test::indirizzoPondra(1, 51, 1, QStringLiteral("VIA ROMA 1"), QStringLiteral("ROMA"));
    ANAGFORN f(false, 1, 0);
    // One answer for each click on LC5: supplier 125, the same supplier again, then customer 125.
    // A further click would find the list empty.
    QList<int> risposte{-125, -125, 125};
    f.apriclie = [&risposte](int) { return risposte.takeFirst(); };
    ASSERT_TRUE(f.apri());
    auto *lc5 = f.findChild<label_cmd *>(QStringLiteral("LC5"));
    EXPECT_EQ(lc5->text().trimmed(), QStringLiteral("Importa da Pondra"));
    // As a supplier; the list reloaded is the customers' (the list's option), still empty.
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    // The entry is a customer too, so answering "S" would import it here and the archive would
    // hold two rows instead of one.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Vuoi importare"));
    lc5->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 2 AND codclifo = 125")).toInt(), 1);
    avvisi.poi(QString(), QStringLiteral("Il codice comunicato risulta già caricato."));
    lc5->clic();
    // The repeated supplier is refused with the notice and adds no row.
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf")).toInt(), 1);
    // The customer 125 as well: the list of customers then holds it alone and its card opens.
    lc5->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 1 AND codclifo = 125")).toInt(), 1);
    // currentIndex counts from 0 and pagina from 1, so index 1 is the card reached below as
    // pagina(2).
    EXPECT_EQ(f.Pageframe1->currentIndex(), 1);
    // The municipality picker of the card fills town, postal code and province.
    f.aprienti = [](const QString &citta) {
        // The picker receives the town on the card, which came from the address imported with the
        // entry.
        EXPECT_EQ(citta, QStringLiteral("ROMA"));
        // The padded values check that the card trims what the picker returns: " MILANO " must
        // show as "MILANO".
        return QVariantMap{{QStringLiteral("nome"), QStringLiteral(" MILANO ")},
                           {QStringLiteral("cap"), QStringLiteral("20100 ")},
                           {QStringLiteral("prov"), QStringLiteral("MI")}};
    };
    f.pagina(2)->findChild<QPushButton *>(QStringLiteral("BL1"))->click();
    EXPECT_EQ(f.pagina(2)->findChild<QLineEdit *>(QStringLiteral("TE5"))->text(), QStringLiteral("MILANO"));
    EXPECT_EQ(f.pagina(2)->findChild<QLineEdit *>(QStringLiteral("TE6"))->text(), QStringLiteral("20100"));
    f.aprienti = [](const QString &) { return QVariantMap(); };  // cancelled: the card stays
    f.pagina(2)->findChild<QPushButton *>(QStringLiteral("BL1"))->click();
    EXPECT_EQ(f.pagina(2)->findChild<QLineEdit *>(QStringLiteral("TE5"))->text(), QStringLiteral("MILANO"));
    f.chiudisubito();
}

TEST_F(Scelte, UnElencoClientiVuotoOffreLInteroArchivio)
{
    vocePondra({61, 401, "UNO", "", 3, "", "", 1});
    vocePondra({62, 402, "DUE", "", 3, "", "", 1});
    // This entry is a supplier only, so importing the customers must bring in two rows, not three.
    vocePondra({63, 403, "TRE", "", 3, "", "", 16});
    ANAGFORN f(false, 1, 0);
    ASSERT_TRUE(f.apri());
    avvisi.poi(QString(), QStringLiteral("La ricerca non ha prodotto risultati."));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi importare l'intero archivio clienti di PONDRA ?"));
    f.caricaelenco(2);
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.anagcf WHERE natclifo = 1")).toInt(), 2);
    // The form's own count is 2 as well, so the list was read again after the import.
    EXPECT_EQ(f.anagtrovati, 2);
    f.chiudisubito();
}

} // namespace
