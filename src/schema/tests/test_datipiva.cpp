// The firm's own data: its checks, and the dialog that stores them.
#include "frame/core/impostazioni.h"
#include "frame/ui/textedit_base.h"
#include "schema/core/controllidatipiva.h"
#include "schema/ui/cd_val.h"
#include "schema/ui/datipiva.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// Runs the firm's field rules at two levels: the first test calls controlladatipiva and
// controlladatanascita directly, the others type the values into a DATIPIVA dialog and press its
// OK button. The fixture DatiSoggetto ties the dialog tests together: conferma drives one dialog
// from opening to closing, leaves what Unload answered in salvato, and campo then reads the column
// straight from the database. A new dialog is built at every call, so a value reaches the next one
// only if it was stored. The last test looks at geometry alone and confirms nothing.
TEST(ControlliDatiPiva, ValoriAccettatiERifiutati)
{
    // Eleven characters are enough for codfisc only when they are digits: 01234567897 passes,
    // RSSMRA70C15 does not. The sixteen-character form passes in either case, and an empty partiva
    // or codfisc counts as not filled in, not as an error.
    struct Caso {
        const char *campo;
        const char *valore;
        bool accettato;
    } casi[] = {
        {"partiva", "", true},           {"partiva", "01234567897", true},  {"partiva", "1234567890", false},
        {"partiva", "0123456789A", false}, {"codfisc", "", true},           {"codfisc", "01234567897", true},
        {"codfisc", "RSSMRA70C15F205X", true}, {"codfisc", "rssmra70c15f205x", true}, {"codfisc", "RSSMRA70C15", false},
        {"codfisc", "RSSMRA70C15F205!", false}, {"cap", "20121", true},     {"cap", "20A21", false},
        {"e_mail", "studio@demo.example", true}, {"e_mail", "studio@", false}, {"e_mail", "studio demo@x.it", false},
        {"e_mail", "studio@localhost", false}, {"datanasc", "02-03-1960", true}, {"datanasc", "2/3/1960", true},
        {"datanasc", "1960-03-02", true}, {"datanasc", "31-02-1960", false}, {"datanasc", "ieri", false},
    };
    for (const Caso &c : casi) {
        QDate data;
        // The map holds one field at a time, so an error can come only from the value under test.
        const QString errore =
            controlladatipiva({{QString::fromLatin1(c.campo), QString::fromLatin1(c.valore)}}, data);
        EXPECT_EQ(errore.isEmpty(), c.accettato) << c.campo << " " << c.valore << " " << errore.toStdString();
    }
    QDate data;
    // Day comes first: 2.3.1960 must give 2 March, not 3 February.
    EXPECT_TRUE(controlladatanascita(QStringLiteral("2.3.1960"), data).isEmpty());
    EXPECT_EQ(data, QDate(1960, 3, 2));
}

class DatiSoggetto : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no dialog opens on an archive
    // that is not usable.
    void SetUp() override { ASSERT_TRUE(amb.valido()); }
    // Opens the dialog, types the values, presses OK; answers whether it closed.
    bool conferma(const QMap<QString, QString> &valori)
    {
        DATIPIVA d;
        // ASSERT_ macros need a function returning void; this one returns bool, hence EXPECT_ here
        // and the explicit null test in the loop below.
        EXPECT_TRUE(d.Init());
        d.show();
        for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
            auto *t = d.findChild<textedit_base *>(it.key());
            EXPECT_TRUE(t) << qPrintable(it.key());
            if (t)
                t->setText(it.value());
        }
        // click() runs the connected slots before it returns, so the next line can already tell
        // whether OK closed the dialog.
        d.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        const bool chiuso = !d.isVisible();
        salvato = d.Unload().toBool();
        return chiuso;
    }
    // The name goes into the SQL text because a bound parameter cannot stand for a column; pass
    // only literal column names. A NULL column reads as an empty string.
    QString campo(const char *nome)
    {
        return amb.leggi(QStringLiteral("SELECT %1 FROM czelnor.pivadati WHERE id_piva = 1").arg(QLatin1String(nome)))
            .toString();
    }
    AmbienteAzienda amb{2};
    bool salvato = false;
};

// The date of birth is stored in every format the user may type, and survives the next OK.
TEST_F(DatiSoggetto, LaDataDiNascitaVieneRegistrata)
{
    for (const char *testo : {"02-03-1960", "2/3/1960", "02.03.1960", "1960-03-02"}) {
        SCOPED_TRACE(testo);
        ASSERT_TRUE(conferma({{QStringLiteral("datanasc"), QString::fromLatin1(testo)}}));
        EXPECT_TRUE(salvato);
        EXPECT_EQ(campo("datanasc"), QStringLiteral("1960-03-02"));
        // Opened again and confirmed untouched, the date stays.
        ASSERT_TRUE(conferma({}));
        EXPECT_EQ(campo("datanasc"), QStringLiteral("1960-03-02"));
    }
}

// A value that does not pass keeps the dialog open with the reason, and nothing is stored.
TEST_F(DatiSoggetto, UnValoreRifiutatoLasciaApertoIlDialogo)
{
    // The messaggio is a piece of the expected warning. The citta value has 41 characters, one
    // over the limit of 40.
    struct Caso {
        const char *campo;
        const char *valore;
        const char *messaggio;
    } casi[] = {{"datanasc", "31-02-1960", "data di nascita"}, {"partiva", "123", "partita IVA"},
                {"codfisc", "ABC", "codice fiscale"},          {"cap", "20A21", "C.A.P."},
                {"e_mail", "studio@", "e-mail"},               {"citta", "01234567890123456789012345678901234567890", "al massimo 40"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.campo);
        RisponditoreScriptato r;
        // The answer must be queued before conferma, since the warning appears while OK is being
        // handled.
        r.poi(QStringLiteral("S"), QString::fromUtf8(c.messaggio));
        EXPECT_FALSE(conferma({{QString::fromLatin1(c.campo), QString::fromLatin1(c.valore)}}));
        EXPECT_FALSE(salvato);
        // Each case uses a different column of the same archive, so an earlier case cannot affect
        // this reading.
        EXPECT_EQ(campo(c.campo), QString());
    }
}

} // namespace

namespace {

// Every box of the dialog is on view, inside the dialog, none cut off.
TEST_F(DatiSoggetto, OgniCasellaSiVedeIntera)
{
    DATIPIVA d;
    ASSERT_TRUE(d.Init());
    d.show();
    // Pending layout events must be handled before positions and sizes are read.
    QApplication::processEvents();
    const QRect dentro = d.rect();
    for (textedit_base *t : d.findChildren<textedit_base *>()) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_TRUE(t->isVisible());
        // A widget's own position is relative to its parent; mapTo gives it in the dialog's
        // coordinates, the ones dentro uses.
        const QRect r(t->mapTo(&d, QPoint(0, 0)), t->size());
        EXPECT_TRUE(dentro.contains(r));
        EXPECT_GE(t->width(), t->minimumSizeHint().width());
    }
    if (!tavrin::test::cartellaSchermate().isEmpty()) {
        EXPECT_TRUE(tavrin::test::salvaSchermata(&d, tavrin::test::cartellaSchermate() + QStringLiteral("/datipiva.png")));
    }
}

} // namespace
