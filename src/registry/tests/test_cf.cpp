// The fiscal-code form and the place picker. Set TAVRIN_SCHERMATE to a folder to keep their
// screenshots.
#include "frame/core/database_link.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/ui/cd_comun.h"
#include "registry/ui/cf.h"
#include "schema/ui/grigliarisultato.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// Drives the two dialogs, the fiscal-code form and the place picker, as a user would: widgets are
// found by object name, filled or clicked, then the labels and the answer (tag or risposta) are
// compared. The first fixture opens a test company in amb and scripts the messages in avvisi; the
// picker's fixture derives from it and opens the other dialog over the same company. A message
// must be queued with poi before the step that shows it, since opening and clicking run to their
// end before the next line.
class FormCodiceFiscale : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(amb.valido()); }
    // Init runs before show, and its failure is noted with EXPECT because an ASSERT cannot be used
    // in a function that returns a value. The caller owns the form, so it is destroyed before the
    // fixture's company.
    std::unique_ptr<CF> apri(const QString &nome, const QString &cognome, const QString &sesso, const QDate &data,
                             const QString &comune, const QString &cf = QString(), const QString &partiva = QString(),
                             const QString &tipo = QString())
    {
        auto f = std::make_unique<CF>(nome, cognome, sesso, data, comune, cf, partiva, tipo);
        EXPECT_TRUE(f->Init());
        f->show();
        return f;
    }
    // Both the object name and the type T must match for findChild to succeed. Text fields are the
    // default; buttons, option groups and grids need their type spelled out.
    template <class T = textedit_base> static T *c(QWidget &f, const char *nome)
    {
        auto *w = f.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // click() runs the connected slots at once, so the effect can be checked on the next line.
    static void premi(QWidget &f, const char *nome) { c<QPushButton>(f, nome)->click(); }

    // Declared first, so the company exists before the message script and outlives it.
    AmbienteAzienda amb{2, 2012};
    RisponditoreScriptato avvisi;
};

const QString MANCANO = QStringLiteral("L'anagrafica è priva di dati essenziali.");

TEST_F(FormCodiceFiscale, SenzaArgomentiAvvisaCheMancanoIDati)
{
    // Queued before the opening, because the warning comes while the form opens and not from a
    // button.
    avvisi.poi(QString(), MANCANO);
    auto f = apri({}, {}, {}, {}, {});
    // An empty sex argument still leaves option 1 chosen.
    EXPECT_TRUE(c<optgroup_base>(*f, "sesso")->opzione(1)->isChecked());  // "M"
    EXPECT_EQ(c(*f, "nome")->text(), QString());
    EXPECT_FALSE(c(*f, "codfisc")->isEnabled());
    premi(*f, "ok");  // without a recompute: ""
    EXPECT_EQ(f->tag(), QString());
}

TEST_F(FormCodiceFiscale, IlCodiceMemorizzatoSiControllaSoloQuandoServe)
{
    struct Caso {
        const char *cf, *partiva, *tipo;
        bool errato;
    };
    // The right check letter for RSSMRA80A01H501 is U, so X is wrong in the first and last rows;
    // type "G" is what keeps the last one silent.
    const Caso casi[] = {{"RSSMRA80A01H501X", "", "F", true},
                         {"RSSMRA80A01H501U", "", "F", false},
                         {"01114601007", "01114601007", "D", false},  // the VAT number itself
                         {"RSSMRA80A01H501X", "", "G", false}};       // a legal person
    for (const Caso &k : casi) {
        if (k.errato)
            avvisi.poi(QString(), QStringLiteral("Codice errato."));
        auto f = apri(QStringLiteral("MARIO"), QStringLiteral("ROSSI"), QStringLiteral("M"), QDate(1980, 1, 1),
                      QStringLiteral("ROMA"), QString::fromLatin1(k.cf), QString::fromLatin1(k.partiva),
                      QString::fromLatin1(k.tipo));
        // Zero left means the opening consumed the queued message; checking inside the loop ties a
        // message that never came to its own code.
        EXPECT_EQ(avvisi.rimasti(), 0) << k.cf;
    }
}

TEST_F(FormCodiceFiscale, RicalcolaEInverte)
{
    // Mixed-case names, to show that the computed code comes out in upper case.
    auto f = apri(QStringLiteral("Laura"), QStringLiteral("Bianchi"), QStringLiteral("F"), QDate(1985, 8, 1),
                  QStringLiteral("Milano"));
    EXPECT_TRUE(c<optgroup_base>(*f, "sesso")->opzione(2)->isChecked());
    premi(*f, "Ricalcola");
    // BNC and LRA from the names, 85 the year, M for August, 41 for day 1 plus 40 for a woman,
    // F205 for Milano, C the check letter.
    EXPECT_EQ(c(*f, "ricalcolato")->text(), QStringLiteral("BNCLRA85M41F205C"));
    premi(*f, "ok");
    // The recomputed code becomes the answer only once "ok" is pressed.
    EXPECT_EQ(f->tag(), QStringLiteral("BNCLRA85M41F205C"));

    // Read back from the stored code: place, sex and date; the names become "?".
    auto g = apri(QStringLiteral("MARIO"), QStringLiteral("ROSSI"), QStringLiteral("F"), QDate(),
                  QString(), QStringLiteral("RSSMRA80A01H501U"));
    // The form was opened as "F" with no date and no place, so what is checked next can only come
    // from the code.
    premi(*g, "B2");
    EXPECT_EQ(c(*g, "ricalcolato")->text(), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(c(*g, "comune_nascita")->text(), QStringLiteral("Roma"));
    EXPECT_EQ(c(*g, "data_nascita")->text(), QStringLiteral("01-01-1980"));
    // Day 01 is below 41, so the code overrides the "F" given at the opening.
    EXPECT_TRUE(c<optgroup_base>(*g, "sesso")->opzione(1)->isChecked());
    EXPECT_EQ(c(*g, "cognome")->text(), QStringLiteral("?"));
    premi(*g, "Ricalcola");
    // "?" holds no letters, so surname and name both become XXX. The check letter changes with
    // them and is left out of the comparison.
    EXPECT_TRUE(c(*g, "ricalcolato")->text().startsWith(QStringLiteral("XXXXXX80A01H501")));
    premi(*g, "annulla");
    // Cancel answers with an empty text although a code has just been computed.
    EXPECT_EQ(g->tag(), QString());
}

TEST_F(FormCodiceFiscale, ErroriDiLetturaEDiCalcolo)
{
    avvisi.poi(QString(), MANCANO);
    auto f = apri({}, {}, {}, {}, {});
    avvisi.poi(QString(), QStringLiteral("Dati insufficienti o errati."));
    premi(*f, "B2");  // nothing to read back
    c(*f, "cognome")->setText(QStringLiteral("Rossi"));
    c(*f, "nome")->setText(QStringLiteral("Mario"));
    c(*f, "data_nascita")->setText(QStringLiteral("01-01-1980"));
    c(*f, "comune_nascita")->setText(QStringLiteral("Atlantide"));
    // The fields are complete by now, so the unknown place is the one reason left for the refusal,
    // and the result stays empty.
    avvisi.poi(QString(), QStringLiteral("Il Comune indicato non è presente in archivio."));
    premi(*f, "Ricalcola");
    EXPECT_EQ(c(*f, "ricalcolato")->text(), QString());
    // The picker's choice replaces the place; the typed code is the answer.
    f->sceglicomune = [] { return QStringLiteral("Forlì"); };
    // The form calls the replaced sceglicomune here, so the test needs no second dialog.
    premi(*f, "CB1");
    EXPECT_EQ(c(*f, "comune_nascita")->text(), QStringLiteral("Forlì"));
    premi(*f, "Ricalcola");
    // Eleven characters come before the place code (six for the names, five for the date), hence
    // mid(11, 4).
    EXPECT_EQ(c(*f, "ricalcolato")->text().mid(11, 4), QStringLiteral("D704"));
}

class ElencoComuni : public FormCodiceFiscale {
protected:
    // Hides the base fixture's apri, which stays reachable by its qualified name.
    std::unique_ptr<CD_COMUN> apri(int tipo = 0, const QString &nome = QString())
    {
        auto d = std::make_unique<CD_COMUN>(tipo, nome);
        EXPECT_TRUE(d->Init());
        d->show();
        return d;
    }
};

TEST_F(ElencoComuni, LaRicercaVaAlPrimoNomeCheIniziaColTesto)
{
    // Taken from the table, so the expected name follows the shipped data; the id settles equal
    // names.
    const QString primoRo =
        amb.leggi(QStringLiteral("SELECT nome FROM czelnor.comuni WHERE upper(nome) LIKE 'RO%' ORDER BY upper(nome), id"))
            .toString();
    ASSERT_FALSE(primoRo.isEmpty());
    struct Caso {
        const char *testo;
        QString atteso;
    };
    const Caso casi[] = {{"RO", primoRo}, {"ro", primoRo}, {"milano", QStringLiteral("Milano")}, {"ZZZZ", QString()}};
    for (const Caso &k : casi) {
        // A new picker for each case, so no selection is left over from the previous search.
        auto d = apri();
        c(*d, "trova")->setText(QString::fromUtf8(k.testo));
        EXPECT_EQ(c(*d, "trova")->text(), QString::fromUtf8(k.testo).toUpper());
        premi(*d, "OK");
        EXPECT_EQ(d->risposta, k.atteso) << k.testo;
    }
    auto d = apri(1, QStringLiteral("forlì"));  // the opening's text searches once
    premi(*d, "OK");
    EXPECT_EQ(d->risposta, QStringLiteral("Forlì"));
    // "ROMA" has a match, so the empty answer is due to the cancel button.
    auto e = apri();
    c(*e, "trova")->setText(QStringLiteral("ROMA"));
    premi(*e, "Annulla");
    EXPECT_EQ(e->risposta, QString());
}

TEST_F(ElencoComuni, LeNazioniSoltantoPerIlTipo2)
{
    // The shipped place table holds the foreign states as kind 2, beside the municipalities.
    const int nazioni = amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.comuni WHERE tipo = 2")).toInt();
    // Guards the row count below, which would also agree on an empty table.
    ASSERT_GT(nazioni, 300);
    auto d = apri(2);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Elenco Nazioni"));
    auto *g = c<GrigliaRisultato>(*d, "Grid1");
    EXPECT_EQ(g->rowCount(), nazioni);
    EXPECT_EQ(g->columnCount(), 1);
    // Emitting the signal stands in for the mouse: a double click on a row answers with its name
    // without "OK".
    emit g->cellDoubleClicked(0, 0);
    EXPECT_EQ(d->risposta, QStringLiteral("Afghanistan"));
}

TEST_F(ElencoComuni, SchermateDelCodiceFiscaleEDellElenco)
{
    // Must live until the images have been read back, because its destructor removes the folder.
    QTemporaryDir temporanea;
    const QString cartella = test::cartellaSchermate().isEmpty() ? temporanea.path() : test::cartellaSchermate();
    // Qualified because the picker's apri hides this one.
    auto f = FormCodiceFiscale::apri(QStringLiteral("MARIO"), QStringLiteral("ROSSI"), QStringLiteral("M"),
                                     QDate(1980, 1, 1), QStringLiteral("ROMA"), QStringLiteral("RSSMRA80A01H501U"));
    premi(*f, "Ricalcola");
    auto d = apri(0, QStringLiteral("RO"));
    const std::pair<QWidget *, const char *> forme[] = {{f.get(), "CF"}, {d.get(), "CD_COMUN"}};
    for (const auto &[w, nome] : forme) {
        const QString file = cartella + QStringLiteral("/") + QString::fromLatin1(nome) + QStringLiteral(".png");
        ASSERT_TRUE(test::salvaSchermata(w, file)) << nome;
        // An image that cannot be loaded has width 0, so this also proves the file is readable.
        EXPECT_GT(QImage(file).width(), 300) << nome;
    }
}

} // namespace
