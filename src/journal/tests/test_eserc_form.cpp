// The fiscal years form driven through its named controls: the shown year, the creation of the
// next year, the rebuild and the budget dialog opened by name. Set TAVRIN_SCHERMATE to a folder
// to keep the screenshot.
#include "frame/core/datigen.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "journal/ui/eserc.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/schermata.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

template <class T> T *c(QWidget &f, const char *nome)
{
    auto *w = f.findChild<T *>(QString::fromLatin1(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}

TEST(FormEsercizi, MostraLAnnoCreaIlSuccessivoERicostruisce)
{
    LibroProva libro(2, 2012);
    ASSERT_TRUE(libro.valido());
    odatigen->puntaesercizio(2012);
    bloccotastifunz = false;
    ESERC f;
    ASSERT_TRUE(f.apri());
    auto *anni = c<QComboBox>(f, "anno");
    ASSERT_EQ(anni->count(), 1);
    EXPECT_EQ(anni->currentText(), QStringLiteral("2012"));
    EXPECT_EQ(c<label_base>(f, "lbl_eserc")->text(), QStringLiteral("Eserc. 2012"));
    EXPECT_EQ(c<label_base>(f, "lbl_chiuso")->text(), QStringLiteral("."));
    // The year's last invoice date, raised to 1 January, as every date: dd-mm-yyyy.
    EXPECT_EQ(c<QLineEdit>(f, "lastdfven")->text(), QStringLiteral("01-01-2012"));
    auto *operazione = c<optgroup_base>(f, "operazione");
    EXPECT_TRUE(operazione->opzione(2)->isEnabled());   // closing an open normal year
    EXPECT_FALSE(operazione->opzione(3)->isEnabled());  // reopening only a closed one
    EXPECT_EQ(c<QComboBox>(f, "valutaeser")->currentText(), QStringLiteral("Euro"));
    EXPECT_FALSE(c<QComboBox>(f, "valutaeser")->isEnabled());

    const QString dir = cartellaSchermate().isEmpty() ? QDir::tempPath() : cartellaSchermate();
    EXPECT_TRUE(salvaSchermata(&f, dir + QStringLiteral("/eserc.png"),
                               {"anno", "conferma", "nuovoanno", "crea", "natura", "faiprotacq", "ctprotacq", "valutaeser",
                                "ctfattven", "lastdfven", "liquitrim", "riportoiva", "tassotrim", "minimoiva",
                                "operazione", "procedi"}));

    {
        // A year beyond the newest + 1 is refused; the next one is created and becomes current.
        RisponditoreScriptato r;
        r.poi(QStringLiteral("OK"), QStringLiteral("Esercizio inaccettabile"));
        c<QLineEdit>(f, "nuovoanno")->setText(QStringLiteral("2014"));
        c<QPushButton>(f, "crea")->click();
        c<QLineEdit>(f, "nuovoanno")->setText(QStringLiteral("2013"));
        c<QPushButton>(f, "crea")->click();
    }
    EXPECT_EQ(anni->count(), 2);
    EXPECT_EQ(f.lasteserc, 2013);
    EXPECT_EQ(odatigen->esercur, 2013);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT esercur FROM czelnor.datigen")).toInt(), 2013);
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.conteser WHERE id_anno = 2013")).toInt(),
              libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.pconti")).toInt());
    EXPECT_EQ(c<label_base>(f, "lbl_eserc")->text(), QStringLiteral("Eserc. 2013"));

    // Closing the newest year is refused before anything is run: no rebuild, nothing "terminated".
    operazione->impostavalore(2);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("OK"), QStringLiteral("Non risulta istituito l'esercizio successivo."));
        c<QPushButton>(f, "procedi")->click();
    }
    EXPECT_EQ(c<label_base>(f, "lbl_esito")->text(), QString());
    // On the previous year a closing refused for an account not set is an operation run (and the
    // totals rebuilt).
    anni->setCurrentIndex(anni->findData(2012));
    c<QPushButton>(f, "conferma")->click();
    ASSERT_EQ(odatigen->esercur, 2012);
    operazione->impostavalore(2);
    {
        RisponditoreScriptato r;
        r.poi(QStringLiteral("OK"), QStringLiteral("non indicato nelle impostazioni generali."));
        c<QPushButton>(f, "procedi")->click();
    }
    EXPECT_EQ(c<label_base>(f, "lbl_esito")->text(), QStringLiteral("Operazione terminata"));
    anni->setCurrentIndex(anni->findData(2013));
    c<QPushButton>(f, "conferma")->click();

    // The rebuild; the budget dialog is opened by its name.
    operazione->impostavalore(1);
    c<QPushButton>(f, "procedi")->click();
    EXPECT_EQ(c<label_base>(f, "lbl_esito")->text(), QStringLiteral("Operazione terminata"));
    bool budget = false;
    registraForm(QStringLiteral("CD_BUDG"), [&budget](const QVariantList &) -> finestra_base * {
        budget = true;
        return nullptr;
    });
    operazione->impostavalore(6);
    c<QPushButton>(f, "procedi")->click();
    EXPECT_TRUE(budget);
    {
        // The operations changed nothing in the shown year: leaving it asks nothing.
        RisponditoreScriptato r;
        EXPECT_TRUE(f.chiudirecord());
        EXPECT_TRUE(r.visti().isEmpty());
    }
    f.chiudisubito();
}

} // namespace
