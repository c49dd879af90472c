/*
 * Builds the menu bar on a bare QMainWindow and drives it in two ways: by triggering the QActions,
 * and by calling the Menu_ procedures directly with an item code. Fake forms take the place of the
 * real ones and record in FormFinta::aperture() their name, arguments and modality, while a
 * scripted responder answers the messages. The tests share globals such as otavrin, the main
 * window and bloccotastifunz, which the fixture sets before a test and partly clears after it. Two
 * tests at the end work without the fixture: the dialog of the function keys and the names of the
 * frame's forms.
 */
#include "formfinte.h"
#include "frame/core/argomentilistapartite.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/registroazioni.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/cd_tastifnz.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/formframe.h"
#include "frame/ui/gestmenu.h"
#include "frame/ui/listbox_base.h"
#include "frame/ui/mainmenu.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/butt_base.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

// Receives the addresses that the program asks the desktop to open.
class GestoreIndirizzi : public QObject {
    Q_OBJECT
public:
    QList<QUrl> aperti;
public slots:
    // QDesktopServices calls this slot by its name, given as the string "apri", so a rename here
    // must be made there too.
    void apri(const QUrl &u) { aperti.append(u); }
};

namespace {

// Gives each test its own application object and main window and points the program's globals at
// them.
class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        otavrin = &applicazione;
        impostaFinestraPrincipale(&finestra);
        bloccotastifunz = false;
    }
    void TearDown() override
    {
        // The fakes are closed while the globals still point at live objects. The pointers are
        // then cleared before the members they refer to are destroyed.
        chiudiFinte();
        impostaFinestraPrincipale(nullptr);
        otavrin = nullptr;
    }
    void costruisci(int qualecont)
    {
        // The kind of accounting is set before the menu is built, since it decides whether some
        // items are enabled or become separators.
        applicazione.qualecont = qualecont;
        mainmenu();
    }
    // Looks up a pad by object name, which is not its caption: "Utilita" has no accent, while the
    // title has one. The result is null before the menu is built, and voce and voci use it
    // unchecked, so costruisci must run first.
    QMenu *pad(const char *nome) const { return finestra.menuBar()->findChild<QMenu *>(QString::fromLatin1(nome)); }
    QAction *voce(const char *nomePad, int codice) const
    {
        // The item code is kept in the action's data. Separators carry a code as well, which lets
        // a test ask whether a given position is one.
        for (QAction *a : pad(nomePad)->actions())
            if (a->data().toInt() == codice)
                return a;
        return nullptr;
    }
    // The items of a pad as "caption" lines, "-" for a separator.
    QStringList voci(const char *nomePad) const
    {
        QStringList v;
        for (QAction *a : pad(nomePad)->actions())
            v << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return v;
    }

    base applicazione;
    QMainWindow finestra;
};

} // namespace

TEST_F(Menu, SeiPadConLettereDAccessoEVociInOrdine)
{
    // Kind 1 is among the connected kinds, so "Importazioni" appears as an item; a stand-alone
    // kind would show a separator there.
    costruisci(1);
    QStringList titoli;
    for (QAction *a : finestra.menuBar()->actions())
        titoli << a->text();
    EXPECT_EQ(titoli, (QStringList{"&Archivio", "&Modifica", "&Procedure", "&Stampe", QString::fromUtf8("&Utilità"), "A&iuti"}));
    EXPECT_EQ(voci("Archivio"),
              (QStringList{"Informazioni", "-", "Manutenzione Archivi", "Backup Archivi", "-", "Collegamento a Pondra",
                           "Impostazioni Generali", "Archivio Utenti", "-", "Gestione Esercizi", "Piano dei Conti",
                           "Partitario", "Anagrafico", "Causali Contabili", "Cespiti ammortizzabili", "-", "Esci\tCTRL+Q"}));
    // The caption shows the key after a tab, but the action needs a real shortcut as well, and
    // that is tested apart from the text.
    EXPECT_EQ(voce("Archivio", 18)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The 17 entries of the pad, separators included, carry the codes 2 to 18.
    for (int codice = 2; codice <= 18; ++codice)
        EXPECT_NE(voce("Archivio", codice), nullptr) << codice;
    EXPECT_EQ(voci("Modifica"), (QStringList{"Annulla\tCTRL+Z", "-", "Taglia\tCTRL+X", "Copia\tCTRL+C", "Incolla\tCTRL+V",
                                             "Cancella", "-", "Seleziona Tutto\tCTRL+A"}));
    EXPECT_EQ(voci("Procedure"), (QStringList{"Importazioni", "-", "Prima Nota: Automatizzata", "Prima Nota: Manuale",
                                              "Giroconto IVA c/Erario", "Riscontro contabile"}));
    EXPECT_EQ(voci("Stampe"), (QStringList{"Stampe fiscali", "Stampe di servizio", "Intestazione Registri fiscali",
                                           "Stampe di quadratura"}));
    EXPECT_EQ(voci("Utilita"),
              (QStringList{"Scadenzario", "Controllo del Budget", "Controllo Partitario", "Controllo Protocollo acquisti",
                           "Previsione situazione di Cassa", "Tabella Condizioni di pagamento"}));
    EXPECT_EQ(voci("Aiuti"), (QStringList{"Manuale", "Cerca aggiornamenti", "Tasti brevi"}));
    // Built again, the same menu.
    mainmenu();
    // A second build must replace the pads, not add to them: 6 and not 12.
    EXPECT_EQ(finestra.menuBar()->actions().size(), 6);
    EXPECT_EQ(voci("Archivio").size(), 17);
}

TEST_F(Menu, IComandiDiModificaAgisconoSulControlloDiTesto)
{
    costruisci(1);
    QLineEdit testo;
    testo.setText(QStringLiteral("Rossi"));
    testo.show();
    // The edit commands work on the control that has the focus, so the window is made active and
    // the pending events are handled before the first trigger.
    testo.setFocus();
    QApplication::setActiveWindow(&testo);
    QApplication::processEvents();
    // The steps build on each other: select all, cut to empty, paste back "Rossi", then undo the
    // paste, which leaves the field empty again. The cut text passes through the clipboard.
    voce("Modifica", 8)->trigger();  // Seleziona Tutto
    EXPECT_EQ(testo.selectedText(), QStringLiteral("Rossi"));
    voce("Modifica", 3)->trigger();  // Taglia
    EXPECT_TRUE(testo.text().isEmpty());
    voce("Modifica", 5)->trigger();  // Incolla
    EXPECT_EQ(testo.text(), QStringLiteral("Rossi"));
    voce("Modifica", 1)->trigger();  // Annulla
    EXPECT_TRUE(testo.text().isEmpty());
}

TEST_F(Menu, TipoDiContabilita)
{
    for (int tipo : {0, 1, 2, 3, 5, 8, 9}) {
        // Kinds 0, 1 and 9 are connected; 2, 3, 5 and 8 stand alone. For the latter item 7 of
        // Archivio is disabled and the first entry of Procedure turns into a separator, followed
        // by the one that is there for both groups.
        const bool collegata = tipo <= 1 || tipo == 9;
        costruisci(tipo);
        EXPECT_EQ(voce("Archivio", 7)->isEnabled(), collegata) << tipo;
        EXPECT_EQ(voce("Procedure", 1)->isSeparator(), !collegata) << tipo;
        EXPECT_TRUE(voce("Procedure", 2)->isSeparator()) << tipo;
    }
    // The procedure tests the kind again: stand-alone kinds import nothing.
    registraFinte({"IMPORT"});
    // The kind changes without a new build and the procedure is called directly, so it is the test
    // inside the procedure that counts, not the state of the item. Kind 5 opens nothing, kind 9
    // opens one modeless form.
    applicazione.qualecont = 5;
    Menu_Procedure(1);
    EXPECT_EQ(FormFinta::aperture().size(), 0);
    applicazione.qualecont = 9;
    Menu_Procedure(1);
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_FALSE(FormFinta::aperture()[0].modale);
}

TEST_F(Menu, VoceDisabilitataFinoAllaRegistrazioneDellaForm)
{
    costruisci(1);
    // The action is fetched before the form is registered and kept: the registration must enable
    // this same action, without building the menu again.
    QAction *cespiti = voce("Archivio", 16);
    EXPECT_FALSE(formRegistrato(QStringLiteral("CESPITI")));
    EXPECT_FALSE(cespiti->isEnabled());
    registraFinte({"CESPITI"});
    EXPECT_TRUE(cespiti->isEnabled());
    cespiti->trigger();
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_EQ(FormFinta::aperture()[0].nome, QStringLiteral("CESPITI"));
    EXPECT_FALSE(FormFinta::aperture()[0].modale);
    // The same for a routine of a subsystem: the check runs, then its message.
    QAction *controllo = voce("Utilita", 3);
    EXPECT_FALSE(controllo->isEnabled());
    int eseguito = 0;
    // An invalid QVariant as result counts as a check that was carried out, so the closing message
    // follows; a valid false suppresses it.
    registraAzione(QStringLiteral("CntlPartitario"), [&](const QVariant &) {
        ++eseguito;
        return QVariant();
    });
    EXPECT_TRUE(controllo->isEnabled());
    RisponditoreScriptato r;
    r.poi(QStringLiteral("S"), QStringLiteral("Controllo eseguito."));
    controllo->trigger();
    EXPECT_EQ(eseguito, 1);
    // Zero answers left means that the expected message did appear.
    EXPECT_EQ(r.rimasti(), 0);
    // A check that could not run (it said why) is not reported as done.
    registraAzione(QStringLiteral("CntlPartitario"), [&](const QVariant &) {
        ++eseguito;
        return QVariant(false);
    });
    // The messages seen so far are counted first, because the responder still holds the one of the
    // successful run.
    const qsizetype visti = r.visti().size();
    controllo->trigger();
    EXPECT_EQ(eseguito, 2);
    EXPECT_EQ(r.visti().size(), visti);
}

// The purchase protocol check hands the routine no selection of its own: the check's.
TEST_F(Menu, IlControlloProtocolloNonPortaSelezione)
{
    QList<ArgomentiListaPartite> chiamate;
    registraAzioneTipizzata<ArgomentiListaPartite>(QStringLiteral("ListaPartite"), [&](const ArgomentiListaPartite &a) {
        chiamate << a;
        return QVariant(true);
    });
    // The procedure is called without building the menu, so the arguments come from the procedure
    // alone.
    Menu_Utility(4);
    ASSERT_EQ(chiamate.size(), 1);
    EXPECT_TRUE(chiamate[0].controlloProtocollo);
    EXPECT_TRUE(chiamate[0].condizione.isEmpty());
    EXPECT_TRUE(chiamate[0].valori.isEmpty());
    EXPECT_TRUE(chiamate[0].ordine.isEmpty());
}

TEST_F(Menu, LeVociApronoLeLoroFormConGliArgomenti)
{
    registraFinte({"MANU", "UTE", "ESERC", "RICERCHE", "CAUSALI", "STAMPFIS", "INTESREG", "CONDPAG", "BILAN",
                   "GIROIVA", "IMPGEN", "PCONTI", "ANAGFORN", "CTLBUDGE", "STAMPSRV", "STAMQUAD"});
    // The scheduler's fake is registered as modeless: its row below expects modale false although
    // its arguments carry llmodal = true.
    registraFinteNonModali({"GESTSCAD"});
    // The fake registered for PARTITE is recorded as PARTITA, the name that the row for
    // Menu_Procedure 4 expects.
    registraFinte({"PARTITE"}, QStringLiteral("PARTITA"));
    // One menu item: the procedure and code to call, then the form, the arguments and the modality
    // that the fake must record.
    struct Caso {
        void (*procedura)(int);
        int codice;
        const char *form;
        QVariantList argomenti;
        bool modale;
    };
    const Caso casi[] = {
        {Menu_Archivio, 4, "MANU", {QVariant::fromValue(ParametriFormManutenzione{.chiamastart = true})}, true},
        {Menu_Archivio, 8, "IMPGEN", {}, false},
        {Menu_Archivio, 9, "UTE", {}, false},              {Menu_Archivio, 11, "ESERC", {}, true},
        {Menu_Archivio, 12, "PCONTI", {QVariant::fromValue(ParametriPianoConti{.llmodal = false, .llritorna = false})},
         false},
        {Menu_Archivio, 13, "RICERCHE", {}, true},
        {Menu_Archivio, 14, "ANAGFORN",
         {QVariant::fromValue(ParametriAnagrafico{.llmodal = false, .lnnatcliforn = 0, .lnqualeanag = 0})}, false},
        {Menu_Archivio, 15, "CAUSALI", {}, true},
        {Menu_Procedure, 4, "PARTITA", {QVariant::fromValue(ParametriApertura{})}, false}, {Menu_Procedure, 5, "GIROIVA", {}, true},
        {Menu_Procedure, 6, "BILAN", {}, true},            {Menu_Stampe, 1, "STAMPFIS", {}, true},
        {Menu_Stampe, 2, "STAMPSRV", {}, true},            {Menu_Stampe, 3, "INTESREG", {QVariant::fromValue(ParametriIntestazioneRegistro{.codice = 0})}, true},
        {Menu_Stampe, 4, "STAMQUAD", {}, true},            {Menu_Utility, 1, "GESTSCAD", {QVariant::fromValue(ParametriScadenzario{.llmodal = true})}, false},
        {Menu_Utility, 2, "CTLBUDGE", {}, true},           {Menu_Utility, 6, "CONDPAG", {}, false},
    };
    for (const Caso &c : casi) {
        // Clears the openings of the previous case, so that exactly one is expected each time.
        chiudiFinte();
        arraybutfondo[3] = true;  // the menu never touches the flags
        c.procedura(c.codice);
        ASSERT_EQ(FormFinta::aperture().size(), 1) << c.form;
        EXPECT_EQ(FormFinta::aperture()[0].nome, QString::fromLatin1(c.form));
        EXPECT_EQ(FormFinta::aperture()[0].argomenti, c.argomenti) << c.form;
        EXPECT_EQ(FormFinta::aperture()[0].modale, c.modale) << c.form;
        EXPECT_TRUE(arraybutfondo[3]) << c.form;
    }
    // The flags are global and outlive the fixture, so the one raised in the loop is lowered
    // again.
    arraybutfondo[3] = false;
}

TEST_F(Menu, PrimaNotaAutomatizzataSegueLaScelta)
{
    registraFinte({"GETAUTOM", "PARTCAU", "ANAGFORN"});
    // The answer of GETAUTOM picks the next form: 1 the causes, 2 the registry, 0 none.
    const std::pair<int, const char *> casi[] = {{1, "PARTCAU"}, {2, "ANAGFORN"}, {0, nullptr}};
    for (const auto &[scelta, form] : casi) {
        chiudiFinte();
        // The answer is set beforehand because GETAUTOM opens and returns within the call of the
        // procedure.
        FormFinta::risposte()[QStringLiteral("GETAUTOM")] = scelta;
        Menu_Procedure(3);
        // GETAUTOM itself is the first opening, so a choice that leads to a form gives 2 and the
        // choice 0 gives 1.
        ASSERT_EQ(FormFinta::aperture().size(), form ? 2 : 1) << scelta;
        if (form) {
            EXPECT_EQ(FormFinta::aperture()[1].nome, QString::fromLatin1(form));
        }
    }
}

TEST_F(Menu, EsciChiedeConferma)
{
    RisponditoreScriptato r;
    // The proposed answer is "S", so the script has to answer "N" for the test program to go on
    // running.
    r.poi(QStringLiteral("N"), QStringLiteral("Confermi di voler uscire dal programma?"));
    Menu_Archivio(18);
    ASSERT_EQ(r.visti().size(), 1);
    EXPECT_EQ(r.visti()[0].tipo, 1);
    EXPECT_EQ(r.visti()[0].predefinito, QStringLiteral("S"));
}

TEST_F(Menu, ManualeMancanteESitoWeb)
{
    // With the manual in place the item would not give the message below, so the test stops here
    // if the file exists.
    ASSERT_FALSE(QFileInfo::exists(fileManuale()));
    {
        // The inner block ends the responder's life before the web step, which expects no message.
        RisponditoreScriptato r;
        r.poi(QStringLiteral("S"), QString::fromUtf8("Il documento ManualeTavrin_7.pdf non è nella cartella del programma"));
        Menu_Aiuti(1);
    }
    // The web site goes to the desktop's handler of its scheme.
    GestoreIndirizzi gestore;
    const QUrl sito(sitoWeb());
    ASSERT_FALSE(sito.scheme().isEmpty());
    // Qt keeps handlers by scheme, hence the check that the address has one. The handler is
    // removed right after the call, before gestore goes out of scope, and no assertion between the
    // two can leave the test early.
    QDesktopServices::setUrlHandler(sito.scheme(), &gestore, "apri");
    Menu_Aiuti(2);
    QDesktopServices::unsetUrlHandler(sito.scheme());
    EXPECT_EQ(gestore.aperti, QList<QUrl>{sito});
}

TEST(TastiBrevi, ElencaITastiESiChiudeConCtrlW)
{
    // This test has no fixture, so it loads the arrays and resets the key lock itself.
    caricaarrays();
    bloccotastifunz = false;
    CD_TASTIFNZ d;
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Elenco dei Tasti Funzionali"));
    auto *lista = d.findChild<listbox_base *>(QStringLiteral("LB1"));
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->count(), 10);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("       F2 : Scritturazione da causale"));
    // Rows 2 and 7, counted from 0, are blank but still count towards the ten.
    EXPECT_TRUE(lista->item(2)->text().isEmpty());
    EXPECT_TRUE(lista->item(7)->text().isEmpty());
    auto *ok = d.findChild<butt_base *>(QStringLiteral("OK"));
    // The OK button exists but is hidden and disabled, so the dialog is closed from the keyboard.
    EXPECT_TRUE(ok->isHidden());
    EXPECT_FALSE(ok->isEnabled());
    d.setModal(true);
    d.show();
    // Showing the dialog locks the function keys and closing it must release them; a lock left
    // behind would carry over to later tests.
    EXPECT_TRUE(bloccotastifunz);
    // The key goes to the list and not to the dialog, so the dialog must react to it while one of
    // its controls receives the typing.
    QTest::keyClick(lista, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(bloccotastifunz);
}

TEST(RegistroFrame, LeFormDelTelaioHannoUnNome)
{
    // Registers the frame's own forms under the names by which they are then looked up; the lookup
    // goes through the registry, with no form being opened.
    registraFormFrame();
    for (const char *nome : {"FONDO", "UTE", "CD_TASTIFNZ", "INFO", "SHOWERR", "CD_PASSW"})
        EXPECT_TRUE(formRegistrato(QString::fromLatin1(nome))) << nome;
}

#include "test_menu.moc"
