/*
 * Checks which form each function key opens, with which arguments and start flag, and what the
 * application's openers pass on. Forms registered with registraFinte record their openings in
 * FormFinta::aperture(), which the tests read after pressing a key or calling an opener. The
 * fixture cases send keys to a plain line edit, while the Aperture cases call the openers
 * directly. The application pointer otavrin, the lock bloccotastifunz and the flags arraybutfondo
 * are globals that outlive a test, so they have to be set up and put back with care.
 */
#include "formfinte.h"
#include "frame/core/globali.h"
#include "frame/ui/base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/tastifunzione.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Gives each key test its own application object, a visible field to type in and a clean lock and
// set of flags.
class TastiFunzione : public ::testing::Test {
protected:
    void SetUp() override
    {
        // otavrin only points to the fixture's member and does not own it, so TearDown must clear
        // it before the member is destroyed.
        otavrin = &applicazione;
        // Lock and flags are globals: one left set by an earlier test would block the keys or
        // spoil the flag checks.
        bloccotastifunz = false;
        arraybutfondo.fill(false);
        registraFinte({"PARTCAU", "PCONTI", "RICERCHE", "ANAGFORN", "SKCONTO", "GESTSCAD"});
        // Registered as PARTITE but recorded as PARTITA, which is why the tests look for the
        // second name.
        registraFinte({"PARTITE"}, QStringLiteral("PARTITA"));
        legatastifunzione();
        campo.show();
    }
    void TearDown() override
    {
        // Forms and key handling go first, while otavrin still points to a live application.
        chiudiFinte();
        slegatastifunzione();
        otavrin = nullptr;
    }
    // A key pressed in an ordinary control of some window.
    void premi(Qt::Key tasto, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&campo, tasto, m); }

    base applicazione;
    QLineEdit campo;
};

struct Tasto {
    Qt::Key tasto;
    Qt::KeyboardModifiers modificatori;
    // The name under which the opening is recorded.
    const char *form;
    // Counted from 1, so flag 9 is arraybutfondo[8].
    int flag;  // the start-mode flag set, 0 none
};

// Used both to check what each key opens and to press them all while a modal form is up.
const Tasto tasti[] = {
    {Qt::Key_F2, Qt::NoModifier, "PARTCAU", 0},      {Qt::Key_F3, Qt::NoModifier, "PARTITA", 0},
    {Qt::Key_F9, Qt::NoModifier, "PCONTI", 0},       {Qt::Key_F10, Qt::NoModifier, "RICERCHE", 9},
    {Qt::Key_F11, Qt::NoModifier, "RICERCHE", 8},    {Qt::Key_F12, Qt::NoModifier, "RICERCHE", 10},
    {Qt::Key_F10, Qt::ShiftModifier, "ANAGFORN", 13}, {Qt::Key_F11, Qt::ShiftModifier, "ANAGFORN", 14},
};

} // namespace

TEST_F(TastiFunzione, OgniTastoApreLaSuaFormConIlSuoFlag)
{
    for (const Tasto &t : tasti) {
        // Also empties the record of openings, so the count of 1 below belongs to this key alone.
        chiudiFinte();
        arraybutfondo[0] = true;  // cleared by the keys that set a flag
        premi(t.tasto, t.modificatori);
        ASSERT_EQ(FormFinta::aperture().size(), 1) << t.form;
        const Apertura &a = FormFinta::aperture().first();
        EXPECT_EQ(a.nome, QString::fromLatin1(t.form));
        // For F10, flag 9, only element 8 may be true and the planted element 0 must have been
        // cleared. For F2, which sets no flag, the planted element 0 must still be true and the
        // others false.
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(arraybutfondo[size_t(i - 1)], i == t.flag || (t.flag == 0 && i == 1)) << t.form << " flag " << i;
    }
}

TEST_F(TastiFunzione, ArgomentiEModalitaDelleForm)
{
    // Four keys in a row: the two non-modal forms stay open, while the modal ones end within their
    // own key press and let the next key through.
    premi(Qt::Key_F3);
    premi(Qt::Key_F10);
    premi(Qt::Key_F10, Qt::ShiftModifier);
    premi(Qt::Key_F2);
    const auto &a = FormFinta::aperture();
    ASSERT_EQ(a.size(), 4);
    // F3 passes a default ParametriApertura, not an empty list. F2, the last one, passes no
    // arguments.
    EXPECT_EQ(a[0].argomenti, (QVariantList{QVariant::fromValue(ParametriApertura{})}));
    EXPECT_FALSE(a[0].modale);
    EXPECT_EQ(a[1].argomenti, (QVariantList{QVariant::fromValue(ParametriRicerche{})}));
    EXPECT_TRUE(a[1].modale);
    // Recorded while the form was opening: a modal form holds the key lock for as long as it runs.
    EXPECT_TRUE(a[1].bloccoDuranteApertura);
    EXPECT_EQ(a[2].argomenti,
              (QVariantList{QVariant::fromValue(ParametriAnagrafico{.llmodal = false, .lnnatcliforn = 0, .lnqualeanag = 0})}));
    EXPECT_FALSE(a[2].modale);
    EXPECT_TRUE(a[3].argomenti.isEmpty());
    EXPECT_TRUE(a[3].modale);
    EXPECT_FALSE(bloccotastifunz);  // the modal forms gave the lock back
}

TEST_F(TastiFunzione, F3DueVolteApreDueScritture)
{
    // Unlike the list opened by F9, this form may be open several times at once.
    premi(Qt::Key_F3);
    premi(Qt::Key_F3);
    EXPECT_EQ(aperti(QStringLiteral("PARTITA")), 2);
}

TEST_F(TastiFunzione, ConLaFormGiaApertaLaPortaDavanti)
{
    premi(Qt::Key_F9);
    // value(0) gives a null pointer when no form is open, so the assertion reports it instead of
    // the test crashing.
    QWidget *elenco = formAperti(QStringLiteral("PCONTI")).value(0);
    ASSERT_TRUE(elenco);
    // Brings the field's window to the front first; otherwise the list would still be active from
    // its opening and the check would prove nothing. The events are processed because window
    // activation may arrive later.
    campo.activateWindow();
    QApplication::processEvents();
    premi(Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), elenco);
    EXPECT_EQ(aperti(QStringLiteral("PCONTI")), 1);
    // No second form was made, not even one closed again at once.
    EXPECT_EQ(FormFinta::aperture().size(), 1);
    // Shift+F10 with the registry open brings it forward and leaves flag 13 for its next opening.
    premi(Qt::Key_F10, Qt::ShiftModifier);
    premi(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(aperti(QStringLiteral("ANAGFORN")), 1);
    // Element 12 is flag 13: the key sets it even when it only brings the open form forward.
    EXPECT_TRUE(arraybutfondo[12]);
}

TEST_F(TastiFunzione, NienteMentreUnDialogoModaleTieneIlBlocco)
{
    // F2 opens the modal entry from a transaction type; inside it every key does nothing.
    FormFinta::durante() = [this](FormFinta *) {
        // Runs from inside the modal form while it is open, so each of these keys meets the lock.
        for (const Tasto &t : tasti)
            premi(t.tasto, t.modificatori);
    };
    premi(Qt::Key_F2);
    // Just the opening by the first F2; those pressed inside added none.
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_TRUE(FormFinta::aperture()[0].bloccoDuranteApertura);
    EXPECT_FALSE(bloccotastifunz);
    // The lock stops a key before it touches the flags, so even the keys that set one leave no
    // trace.
    for (bool f : arraybutfondo)
        EXPECT_FALSE(f);
    // After the dialog closed the same key works again.
    FormFinta::durante() = nullptr;
    premi(Qt::Key_F3);
    EXPECT_EQ(aperti(QStringLiteral("PARTITA")), 1);
}

TEST_F(TastiFunzione, NienteMentreUnAvvisoTieneIlBloccoOUnDialogoModaleQualsiasi)
{
    {
        BloccoTastiFunzione messaggio;  // as FaMyAlert holds it around the message dialog
        premi(Qt::Key_F3);
        {
            BloccoTastiFunzione interno;  // a nested guard leaves the lock to the outer one
        }
        // The end of the inner guard must not free a lock taken by the outer one.
        EXPECT_TRUE(bloccotastifunz);
        premi(Qt::Key_F9);
    }
    EXPECT_EQ(FormFinta::aperture().size(), 0);
    // A toolkit dialog that takes no lock: a form opened now would get no input.
    QDialog dialogo;
    // Shows that the queued call really ran; without it, zero openings could simply mean that no
    // key was pressed.
    bool provato = false;
    // exec() blocks until the dialog closes, so the key press is queued beforehand and runs in the
    // dialog's own event loop. reject() then ends that loop.
    QMetaObject::invokeMethod(&dialogo, [&] {
        QTest::keyClick(&dialogo, Qt::Key_F3);
        provato = true;
        dialogo.reject();
    }, Qt::QueuedConnection);
    dialogo.exec();
    EXPECT_TRUE(provato);
    EXPECT_EQ(FormFinta::aperture().size(), 0);
}

TEST_F(TastiFunzione, AltriTastiPassanoAiControlli)
{
    // Three keys from the table with a modifier they are not listed with, and F4, which is not
    // listed at all.
    for (const auto &[tasto, m] : {std::pair{Qt::Key_F2, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                   std::pair{Qt::Key_F3, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                   std::pair{Qt::Key_F12, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                   std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)}})
        premi(tasto, m);
    EXPECT_EQ(FormFinta::aperture().size(), 0);
    // Ordinary typing still reaches the control while the key handling is attached.
    QTest::keyClicks(&campo, QStringLiteral("abc"));
    EXPECT_EQ(campo.text(), QStringLiteral("abc"));
}

TEST(Aperture, FaipartitaPassaIParametriInteri)
{
    base applicazione;
    otavrin = &applicazione;
    registraFinte({"PARTITE"}, QStringLiteral("PARTITA"));
    ParametriApertura nuova;
    ParametriApertura giroIva;
    giroIva.lnprov = -1;
    giroIva.ivaVendite = 1200.55;
    giroIva.ivaAcquisti = -0.01;
    giroIva.datareg = QDate(2012, 6, 30);
    ParametriApertura documento = ParametriApertura::memorizzata(0);
    documento.lnprov = 7;
    documento.tipo = -12;
    documento.importo = 1220.10;
    documento.codocum = QStringLiteral("125");
    documento.num2 = QStringLiteral("B");
    documento.valuta = 7;
    documento.cambio = 1936.27;
    documento.codpagto = QStringLiteral("30");
    // Covers the defaults, negative and fractional amounts, a document with texts and currency,
    // and a stored entry, so a field lost on the way shows up in at least one comparison.
    const ParametriApertura casi[] = {nuova, giroIva, documento, ParametriApertura::memorizzata(57)};
    for (const ParametriApertura &c : casi) {
        chiudiFinte();
        applicazione.faipartita(c);
        ASSERT_EQ(FormFinta::aperture().size(), 1) << c.lnprov;
        const Apertura &a = FormFinta::aperture()[0];
        ASSERT_EQ(a.argomenti.size(), 1);
        // Whether the form opens modal follows from the parameters themselves.
        EXPECT_EQ(a.modale, c.llmodal);
        // Compares the whole struct taken back from the recorded argument, not single fields.
        EXPECT_TRUE(parametriPartita(a) == c) << c.lnprov;
    }
    // The forms are closed before the application object they may use goes away at the end of the
    // test.
    chiudiFinte();
    otavrin = nullptr;
}

TEST(Aperture, RispostaDiUnaScritturaModaleRiapreUnaVolta)
{
    base applicazione;
    otavrin = &applicazione;
    registraFinte({"PARTITE"}, QStringLiteral("PARTITA"));
    // Sets what the form answers when it closes. The answer 57 from the first opening leads to a
    // second, modal one with lnaggiorna 57, and there must be no third.
    FormFinta::risposte()[QStringLiteral("PARTITA")] = 57;
    applicazione.faipartita(ParametriApertura::memorizzata(0));
    ASSERT_EQ(FormFinta::aperture().size(), 2);
    EXPECT_TRUE(parametriPartita(FormFinta::aperture()[1]).llmodal);
    EXPECT_EQ(parametriPartita(FormFinta::aperture()[1]).lnaggiorna, 57);
    EXPECT_TRUE(FormFinta::aperture()[1].modale);
    chiudiFinte();
    // An answer of 0 means there is nothing to reopen, so a single opening remains.
    FormFinta::risposte()[QStringLiteral("PARTITA")] = 0;
    applicazione.faipartita(ParametriApertura::memorizzata(0));
    EXPECT_EQ(FormFinta::aperture().size(), 1);
    chiudiFinte();
    otavrin = nullptr;
}

TEST(Aperture, ArgomentiDegliApritori)
{
    base applicazione;
    otavrin = &applicazione;
    registraFinte({"SKCONTO", "GESTSCAD", "RICERCHE", "ANAGFORN", "PCONTI"});
    // Closes earlier forms, runs one opener and returns the arguments of its first opening. If
    // nothing opened, value(0) gives an empty record and the comparison fails without a crash.
    const auto argomenti = [](std::function<void()> apri) {
        chiudiFinte();
        apri();
        return FormFinta::aperture().value(0).argomenti;
    };
    EXPECT_EQ(argomenti([&] { applicazione.apriskconto({.conto = QStringLiteral("101001"), .titolo = QStringLiteral("Cassa"), .valuta = 2}); }),
              (QVariantList{QVariant::fromValue(
                  ParametriSchedaConto{.conto = QStringLiteral("101001"), .titolo = QStringLiteral("Cassa"), .valuta = 2})}));
    // The account sheet with its optional subject; the call before left it out, and the two must
    // stay distinct.
    EXPECT_EQ(argomenti([&] { 
                  applicazione.apriskconto({.conto = QStringLiteral("101001"),
                                            .titolo = QStringLiteral("Cassa"),
                                            .valuta = 2,
                                            .soggetto = SoggettoSchedaConto{.codice = 7, .natura = 1}});
              }),
              (QVariantList{QVariant::fromValue(ParametriSchedaConto{.conto = QStringLiteral("101001"),
                                                                     .titolo = QStringLiteral("Cassa"),
                                                                     .valuta = 2,
                                                                     .soggetto = SoggettoSchedaConto{.codice = 7, .natura = 1}})}));
    // The caller leaves famiglia out and the expected value spells it as 0, so this also fixes the
    // default.
    EXPECT_EQ(argomenti([&] { 
                  applicazione.apriskconto(
                      {.conto = QStringLiteral("101001"),
                       .titolo = QStringLiteral("Cassa"),
                       .valuta = 2,
                       .soggetto = SoggettoSchedaConto{.codice = 7, .natura = 1, .riporto = -5.0, .anni = 1, .valutariporto = 2}});
              }),
              (QVariantList{QVariant::fromValue(ParametriSchedaConto{
                  .conto = QStringLiteral("101001"),
                  .titolo = QStringLiteral("Cassa"),
                  .valuta = 2,
                  .soggetto = SoggettoSchedaConto{.codice = 7, .natura = 1, .famiglia = 0, .riporto = -5.0, .anni = 1, .valutariporto = 2}})}));
    EXPECT_EQ(argomenti([&] { applicazione.apriscadenzario({.llmodal = false}); }),
              (QVariantList{QVariant::fromValue(ParametriScadenzario{.llmodal = false})}));
    // Naming an entry leaves codice at its default 0.
    EXPECT_EQ(argomenti([&] { applicazione.apriscadenzario({.llmodal = false, .partita = 12}); }),
              (QVariantList{QVariant::fromValue(ParametriScadenzario{.llmodal = false, .partita = 12, .codice = 0})}));
    EXPECT_EQ(argomenti([&] { applicazione.fairicerche({.lnanag = 3, .lnqualeric = 1}); }),
              (QVariantList{QVariant::fromValue(ParametriRicerche{
                  .lnanag = 3, .lnqualeric = 1, .lnnatclifo = 0, .lnfamiglia = 0, .llpartiteaperte = false})}));
    // Called without arguments, the chart of accounts opens non-modal and returns no choice.
    EXPECT_EQ(argomenti([&] { applicazione.pianoconti(); }),
              (QVariantList{QVariant::fromValue(ParametriPianoConti{.llmodal = false, .llritorna = false})}));
    // A modal registry answers the registry's answer.
    chiudiFinte();
    FormFinta::risposte()[QStringLiteral("ANAGFORN")] = 31;
    // The arguments ask for a modal form, so the call waits for it and hands back its answer.
    EXPECT_EQ(applicazione.aprianagrafico(true, 1, 0).toInt(), 31);
    chiudiFinte();
    otavrin = nullptr;
}

// A form's parameters reach its maker whole; an opening without them, or with a value of another
// kind, gives the struct's defaults.
TEST(Aperture, IParametriArrivanoInteriAlCostruttore)
{
    // Empty until the maker runs, which tells "never called" apart from "called and got the
    // defaults".
    std::optional<ParametriCdConti> letti;
    // Returns no form: only the reading of the arguments is under test.
    registraForm(QStringLiteral("PROVAPARAMETRI"), [&letti](const QVariantList &a) -> finestra_base * {
        letti = parametriForm<ParametriCdConti>(a);
        return nullptr;
    });
    const ParametriCdConti pieni{.solosotto = true, .classe = QStringLiteral("C"), .mastrino = true,
                                 .testo = QStringLiteral("cancelleria")};
    struct Caso {
        const char *descrizione;
        std::function<void()> apri;
        ParametriCdConti attesi;
    };
    const Caso casi[] = {
        {"con i parametri", [&] { apriFormCon(QStringLiteral("PROVAPARAMETRI"), pieni, true); }, pieni},
        {"senza argomenti", [] { apriForm(QStringLiteral("PROVAPARAMETRI"), {}, true); }, ParametriCdConti{}},
        {"con un valore d'altro tipo",
         [] { apriFormCon(QStringLiteral("PROVAPARAMETRI"), ParametriRicerche{.lnanag = 3}, true); },
         ParametriCdConti{}},
    };
    for (const Caso &c : casi) {
        // Without this a case whose maker did not run would be judged on the previous case's
        // parameters.
        letti.reset();
        c.apri();
        ASSERT_TRUE(letti.has_value()) << c.descrizione;
        EXPECT_EQ(*letti, c.attesi) << c.descrizione;
    }
}

TEST(Aperture, AnagraficoModaleConLArchivioAperto)
{
    base applicazione;
    otavrin = &applicazione;
    registraFinte({"ANAGFORN"});
    // Opens the registry non-modal, so that it is already there when the modal request arrives.
    applicazione.aprianagrafico(false, 0, 0);
    ASSERT_EQ(aperti(QStringLiteral("ANAGFORN")), 1);
    {
        RisponditoreScriptato r;
        // The reply is lined up before the call, which shows this message and would otherwise wait
        // for a user.
        r.poi(QStringLiteral("S"), QStringLiteral("Archivio Anagrafico aperto, non può essere richiamato."));
        EXPECT_EQ(applicazione.aprianagrafico(true, 2, 5), QVariant(0));
    }
    // The refused request answered 0 and opened nothing: the one opening is the non-modal form
    // from before.
    EXPECT_EQ(FormFinta::aperture().size(), 1);
    chiudiFinte();
    otavrin = nullptr;
}
