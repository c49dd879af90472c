/*
 * Drives the settings form through its real dialogs to check VAT codes, currency rates and the
 * taxpayer's data, comparing the on-screen lists, the in-memory arrays and the database tables.
 * Dialogs are modal, so each test first queues its script with suiDialoghi and then clicks the
 * button that opens the dialog; the click returns once the script has closed it, and the results
 * are checked straight after. Expected warnings are queued on avvisi before that click. Two
 * fixtures open the form for kind 9, where codes can be edited, and for kind 1, where they are
 * read-only.
 */
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/ui/cd_codiva.h"
#include "schema/ui/datipiva.h"
#include "schema/ui/grigliarisultato.h"
#include "schema/ui/impgen.h"
#include "schema/tests/formimpostazioni.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace tavrin;

namespace {

// Runs the steps on the modal dialogs that open next, one step per dialog, each step handed
// the dialog; a step answers true when the dialog should get the next step (it stayed open).
void suiDialoghi(QList<std::function<void(QWidget *)>> passi)
{
    // An empty list arms no timer, so no step waits for a dialog that nobody will open.
    if (passi.isEmpty())
        return;
    // The zero timer fires only once an event loop runs, which here is the dialog's own; that is
    // why this must be called before the click that opens it. The lambda owns its copy of the
    // list, and is mutable because takeFirst shortens it.
    QTimer::singleShot(0, [passi]() mutable {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        auto passo = passi.takeFirst();
        // The rest is armed before this step runs, because the step may itself block in a further
        // dialog, whose loop must then find the next step waiting.
        if (!passi.isEmpty())
            suiDialoghi(passi);
        passo(d);
    });
}

// Sets only the fields named in the map, found by object name; the others keep what they held,
// which the tests use to change one value between two tries. A missing field ends this helper
// alone, not the calling step.
void riempi(QWidget *d, const QMap<QString, QString> &valori)
{
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        auto *t = d->findChild<textedit_base *>(it.key());
        ASSERT_TRUE(t) << qPrintable(it.key());
        t->setText(it.value());
    }
}

// The click is synchronous: the button's handler, with its checks and warnings, has finished when
// this returns, so a step can look at the dialog on its next line.
void premi(QWidget *d, const char *bottone)
{
    auto *b = d->findChild<QPushButton *>(QString::fromLatin1(bottone));
    ASSERT_TRUE(b) << bottone;
    b->click();
}

// Opens the form for kind 9 with the VAT array already loaded, so the tests start from a known
// array as well as an empty list.
class Codifiche : public tavrin::test::FormImpostazioni {
protected:
    Codifiche() : FormImpostazioni(9) {}
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(caricaarraycodiva(9));
        apri();
    }
    QTableWidget *lista(const char *nome) { return form->pagina(7)->findChild<QTableWidget *>(QString::fromLatin1(nome)); }
    void clic(const char *nome) { form->pagina(7)->findChild<QPushButton *>(QString::fromLatin1(nome))->click(); }
};

TEST_F(Codifiche, CodiceIvaControllatoEArrayRicostruiti)
{
    // With no codes stored the array is not empty but holds one placeholder row, while the grid
    // shows none.
    EXPECT_EQ(array_codiva, (Matrice{{QStringLiteral("--"), QStringLiteral("<nessuno disponibile>"), 0.0, 0.0}}));
    // A cancelled addition leaves the placeholders.
    suiDialoghi({[](QWidget *d) { premi(d, "Annulla"); }});
    clic("AggiungiIva");
    EXPECT_EQ(lista("GridIva")->rowCount(), 0);
    EXPECT_EQ(array_codiva.size(), 1);

    struct Rifiuto {
        QMap<QString, QString> valori;
        const char *messaggio;
    };
    // Each row breaks one rule: an empty code, a rate above 100, a rate below 0, and a
    // non-deductible share of 100,5, just over the limit and written with a decimal comma.
    const Rifiuto rifiuti[] = {
        {{{"codice", ""}, {"perc", "22"}}, "msg_codivavuoto"},
        {{{"codice", "22"}, {"perc", "101"}}, "msg_aliquotaerrata"},
        {{{"codice", "22"}, {"perc", "-1"}}, "msg_aliquotaerrata"},
        {{{"codice", "22"}, {"perc", "22"}, {"indetr", "100,5"}}, "msg_indetrerrata"},
    };
    // One message per refusal, queued in the order in which the step below submits the rows.
    for (const Rifiuto &r : rifiuti)
        avvisi.poi(QStringLiteral("S"), msg(QString::fromLatin1(r.messaggio)));
    suiDialoghi({[&rifiuti](QWidget *d) {
        for (const Rifiuto &r : rifiuti) {
            // Reset first, so that a row without its own indetr is judged on its intended fault;
            // r.valori comes second and can override it, as the 100,5 row does.
            riempi(d, {{"indetr", "0"}});
            riempi(d, r.valori);
            premi(d, "OK");
            EXPECT_TRUE(d->isVisible());  // refused: still open
        }
        // Valid data in the same dialog, which the four refusals left open. The two trailing
        // spaces in the description are meant to disappear, as the array check below shows.
        riempi(d, {{"codice", "22"}, {"descr", "Ordinaria  "}, {"perc", "22"}, {"indetr", "0"}});
        premi(d, "OK");
    }});
    clic("AggiungiIva");
    // The real code takes the place of the placeholder row instead of being added after it.
    EXPECT_EQ(array_codiva, (Matrice{{QStringLiteral("22"), QStringLiteral("Ordinaria"), 22.0, 0.0}}));
    EXPECT_EQ(arr_codiva_partita.size(), 1);
    EXPECT_EQ(arr_codiva_partita[0].value(0).toString(), QStringLiteral("22"));

    // A repeated code is refused.
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_codivadoppio")));
    // The refused OK leaves the dialog open, so the step has to cancel it; otherwise the click
    // that opened it would never return.
    suiDialoghi({[](QWidget *d) {
        riempi(d, {{"codice", "22"}, {"descr", "Doppia"}, {"perc", "10"}});
        premi(d, "OK");
        premi(d, "Annulla");
    }});
    clic("AggiungiIva");
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.fcodiva")).toInt(), 1);

    // "Modifica" rebuilds the arrays too.
    lista("GridIva")->setCurrentCell(0, 0);
    suiDialoghi({[](QWidget *d) {
        // Code and description are left alone, and the check below expects both unchanged beside
        // the new 10 and 50.
        riempi(d, {{"perc", "10"}, {"indetr", "50"}});
        premi(d, "OK");
    }});
    clic("ModificaIva");
    EXPECT_EQ(array_codiva, (Matrice{{QStringLiteral("22"), QStringLiteral("Ordinaria"), 10.0, 50.0}}));
    EXPECT_DOUBLE_EQ(amb.leggi(QStringLiteral("SELECT indetr FROM czelnor.fcodiva")).toDouble(), 50.0);
}

TEST_F(Codifiche, CambioValutaControllatoEArrayRicostruito)
{
    // Two warnings for two refusals: a rate of 0 and a negative one are both rejected with the
    // same message.
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_cambioerrato")))
        .poi(QStringLiteral("S"), msg(QStringLiteral("msg_cambioerrato")));
    suiDialoghi({[](QWidget *d) {
        riempi(d, {{"nome", "Dollaro"}, {"simbolo", "$"}, {"cambio", "0"}});
        premi(d, "OK");
        riempi(d, {{"cambio", "-1,5"}});
        premi(d, "OK");
        // Only the rate is typed again; name and symbol are still those of the first try. The
        // comma form 1,0821 must arrive in the array as the number 1.0821.
        riempi(d, {{"cambio", "1,0821"}});
        premi(d, "OK");
    }});
    clic("AggiungiValuta");
    ASSERT_EQ(arrayvaluta.size(), 1);
    EXPECT_EQ(arrayvaluta[0].value(0).toString(), QStringLiteral("Dollaro"));
    EXPECT_DOUBLE_EQ(arrayvaluta[0].value(2).toDouble(), 1.0821);
    lista("GridValute")->setCurrentCell(0, 0);
    suiDialoghi({[](QWidget *d) {
        riempi(d, {{"cambio", "1,1"}});
        premi(d, "OK");
    }});
    clic("ModificaValuta");
    EXPECT_DOUBLE_EQ(arrayvaluta[0].value(2).toDouble(), 1.1);
}

// A currency name longer than its field, or a rate that is no number, is refused with a message
// and the dialog stays open; nothing is cut.
TEST_F(Codifiche, NomeDiValutaTroppoLungoRifiutato)
{
    avvisi.poi(QStringLiteral("S"), QStringLiteral("al massimo 10 caratteri"))
        .poi(QStringLiteral("S"), QStringLiteral("Il cambio non è un numero"));
    suiDialoghi({[](QWidget *d) {
        // The name has 15 characters against a limit of 10, while the rate is valid, so only the
        // length can cause the refusal.
        riempi(d, {{"nome", "Franco svizzero"}, {"simbolo", "Fr"}, {"cambio", "0,95"}});
        premi(d, "OK");
        EXPECT_TRUE(d->isVisible());
        // Now the name fits with 9 characters and the trailing x spoils the rate, which isolates
        // the second check.
        riempi(d, {{"nome", "Franco CH"}, {"cambio", "0,95x"}});
        premi(d, "OK");
        EXPECT_TRUE(d->isVisible());
        riempi(d, {{"cambio", "0,95"}});
        premi(d, "OK");
    }});
    clic("AggiungiValuta");
    ASSERT_EQ(arrayvaluta.size(), 1);
    EXPECT_EQ(arrayvaluta[0].value(0).toString(), QStringLiteral("Franco CH"));
}

TEST_F(Codifiche, DatiDelSoggettoEPagina9)
{
    // The label is looked up once and read again after the dialogs, so the page must refresh this
    // same widget.
    auto *denom = form->pagina(9)->findChild<QLabel *>(QStringLiteral("denom"));
    EXPECT_EQ(denom->text(), QStringLiteral("-------------"));
    // Annulla: the row is created all the same, and the page is not read again.
    suiDialoghi({[](QWidget *d) { premi(d, "Annulla"); }});
    form->pagina(9)->findChild<QPushButton *>(QStringLiteral("Modifica"))->click();
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT id_piva FROM czelnor.pivadati")).toInt(), 1);
    suiDialoghi({[](QWidget *d) {
        // This field is a QPlainTextEdit, which riempi does not look for, so it is filled
        // directly.
        d->findChild<QPlainTextEdit *>(QStringLiteral("denom"))->setPlainText(QStringLiteral("Studio Bianchi"));
        riempi(d, {{"partiva", "01234567890"}, {"codatt", "691010"}, {"datanasc", "02-03-1960"}});
        premi(d, "OK");
    }});
    form->pagina(9)->findChild<QPushButton *>(QStringLiteral("Modifica"))->click();
    EXPECT_EQ(denom->text(), QStringLiteral("Studio Bianchi"));
    EXPECT_EQ(form->pagina(9)->findChild<QLabel *>(QStringLiteral("datanasc"))->text(), QStringLiteral("02-03-1960"));
    // The phone was not filled in, so the page still shows dashes for it.
    EXPECT_EQ(form->pagina(9)->findChild<QLabel *>(QStringLiteral("tel"))->text(), QStringLiteral("-------------"));
}

TEST_F(Codifiche, IlSelettoreDelTipo9LeggeICodiciDellAzienda)
{
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc) VALUES "
                                          "(1, '22', 'Ordinaria', 22), (2, '10', 'Ridotta', 10)")));
    // The family's codes are not offered to a company of kind 9.
    ASSERT_TRUE(odbpondra->eseguicomando(
        QStringLiteral("INSERT INTO zelnor.codiva (codice, descr, perc, indetr) VALUES ('04', 'Minima', 4, 0)")));
    struct Caso {
        int riga;  // -1: no click
        const char *bottone;
        const char *atteso;
    };
    // Row 1 is the second code, 10. A choice followed by Annulla is dropped, and OK without a
    // choice gives nothing; a null string compares equal to the empty one, so either passes.
    for (const Caso &c : {Caso{1, "OK", "10"}, Caso{1, "Annulla", ""}, Caso{-1, "OK", ""}}) {
        SCOPED_TRACE(c.bottone);
        CD_CODIVA picker;
        suiDialoghi({[&](QWidget *d) {
            auto *g = d->findChild<GrigliaRisultato *>(QStringLiteral("Grid1"));
            EXPECT_EQ(g->rowCount(), 2);
            if (c.riga >= 0)
                emit g->cellClicked(c.riga, 1);
            premi(d, c.bottone);
        }});
        EXPECT_EQ(picker.esegui().toString(), QString::fromLatin1(c.atteso));
    }
}

// Has no SetUp of its own: the test must insert the family's code before it calls apri, so that
// the page finds it when it opens.
class CodificheDellaFamiglia : public tavrin::test::FormImpostazioni {
protected:
    CodificheDellaFamiglia() : FormImpostazioni(1) {}
};

TEST_F(CodificheDellaFamiglia, SolaLetturaSenzaBottoniNePagina9)
{
    ASSERT_TRUE(amb.valido());
    ASSERT_TRUE(odbpondra->eseguicomando(
        QStringLiteral("INSERT INTO zelnor.codiva (codice, descr, perc, indetr) VALUES ('04', 'Minima', 4, 0)")));
    apri();
    auto *iva = form->pagina(7)->findChild<QTableWidget *>(QStringLiteral("GridIva"));
    ASSERT_EQ(iva->rowCount(), 1);
    EXPECT_EQ(iva->item(0, 0)->text(), QStringLiteral("04"));
    EXPECT_EQ(iva->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (const char *b : {"AggiungiIva", "ModificaIva", "AggiungiValuta", "ModificaValuta"})
        EXPECT_FALSE(form->pagina(7)->findChild<QPushButton *>(QString::fromLatin1(b))->isEnabled()) << b;
    EXPECT_EQ(form->pagina(7)->findChild<QLabel *>(QStringLiteral("nota"))->text(),
              QStringLiteral("N.B.  Le codifiche sono derivate da Pondra e non sono modificabili"));
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("LC9"))->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("LC4"))->isEnabled());
    // The picker offers the family's codes.
    CD_CODIVA picker;
    // No button is pressed here: the double click alone has to choose the row and close the
    // dialog, or esegui would not return.
    suiDialoghi({[](QWidget *d) {
        auto *g = d->findChild<GrigliaRisultato *>(QStringLiteral("Grid1"));
        EXPECT_EQ(g->rowCount(), 1);
        emit g->cellDoubleClicked(0, 0);
    }});
    EXPECT_EQ(picker.esegui().toString(), QStringLiteral("04"));
}

} // namespace
