// The password boxes take long passphrases: the login form, the users form, the password
// prompt and the new company's supervisor.
#include "frame/core/password.h"
#include "frame/ui/cd_passw.h"
#include "frame/ui/login.h"
#include "frame/ui/nuovoarchivio.h"
#include "frame/ui/ute.h"

#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrin::test {
namespace {

// One row for each box under test. crea builds a new form for its row, so no text carries over
// from one box to the next.
struct Caso {
    const char *form;
    const char *casella;
    // The folder passed in is used by LOGIN, which is given the path of cpath.db inside it; the
    // other factories ignore it.
    std::function<std::unique_ptr<QWidget>(const QString &cartella)> crea;
};

TEST(CasellePassword, AccettanoFrasiLunghe)
{
    // Declared before the loop so that it outlives the forms built in it; its destructor removes
    // the folder with whatever was written there.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const Caso casi[] = {
        {"LOGIN", "Password",
         [](const QString &c) { return std::make_unique<LOGIN>(c + QStringLiteral("/cpath.db"), 0); }},
        {"UTE", "pw", [](const QString &) { return std::make_unique<UTE>(false, false, false); }},
        {"UTE", "controllo", [](const QString &) { return std::make_unique<UTE>(false, false, false); }},
        {"CD_PASSW", "TE1", [](const QString &) { return std::make_unique<CD_PASSW>(); }},
        {"NUOVOARCHIVIO", "Password1", [](const QString &) { return std::make_unique<NUOVOARCHIVIO>(); }},
        {"NUOVOARCHIVIO", "Password2", [](const QString &) { return std::make_unique<NUOVOARCHIVIO>(); }},
    };
    // A passphrase of 64 characters, blanks and signs included, and the longest one.
    const QString frase = QStringLiteral("Piu' e' lunga, meglio e'! ").repeated(3).left(64);
    // The sentence is 26 characters with its final blank, so three copies make 78 and the cut at
    // 64 ends on "lung", not on a blank.
    ASSERT_EQ(frase.size(), 64);
    const QString massima = QString(LUNGHEZZA_MAX_PASSWORD, QLatin1Char('k'));
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.form) + "." + c.casella);
        std::unique_ptr<QWidget> form = c.crea(cartella.path());
        // Boxes are found by object name, so renaming one in its form ends the test at the check
        // for null below.
        auto *casella = form->findChild<QLineEdit *>(QString::fromLatin1(c.casella));
        ASSERT_NE(casella, nullptr);
        EXPECT_GE(casella->maxLength(), 64);
        EXPECT_EQ(casella->echoMode(), QLineEdit::Password);
        casella->clear();
        // Typed key by key, so a filter or a limit on input shows up as missing characters.
        QTest::keyClicks(casella, frase);
        EXPECT_EQ(casella->text(), frase);
        casella->clear();
        // Five letters beyond the maximum must be dropped. The limit therefore has to be exactly
        // LUNGHEZZA_MAX_PASSWORD: a lower one would cut massima, a higher one would let in the
        // start of "oltre".
        QTest::keyClicks(casella, massima + QStringLiteral("oltre"));
        EXPECT_EQ(casella->text(), massima);
    }
}

} // namespace
} // namespace tavrin::test
