// The payment schedule form driven through its named controls. Set TAVRIN_SCHERMATE to a folder
// to keep the screenshots of its pages.
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/report/reportenv.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/gestmenu.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "journal/ui/formscadenzario.h"
#include "journal/ui/gestscad.h"
#include "journal/ui/modelloscadenze.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/testopdf.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// The day the form takes as today, fixed so that the results do not depend on the clock. In March
// 2013 it leaves the item of the 5th in the past and that of the 20th still to come.
const QDate oggi(2013, 3, 15);

// The form runs against a test company with six known items, and its messages are answered by a
// script. Results are checked both on the controls and by reading the table.
class Scadenziario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        // This has to be written before caricadatigen, which reloads odatigen from the table. With
        // this setting the form opens with a search over the current month.
        ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.datigen SET scadricerc = 2")));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(2013);
        // The items below are inserted with their ids given directly. Starting the counter at 100
        // keeps the ids the form assigns from colliding with 1 to 6.
        ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = 100 WHERE tabella = 'scadenze'")));
        voce(1, QDate(2013, 3, 5), "Affitto marzo", 0, 0, 0, 500);
        voce(2, QDate(2013, 3, 20), "F. 12: Rossi", 101, 0, 0, 1200.5, 44);
        voce(3, QDate(2013, 4, 3), "F. 13: Verdi", 102, 0, 0, 300, 45);
        // Recurring items carry no date. Code 1 with a day falls in every month, code 2 with a day
        // and a month once a year: in March 2013 these two fall on the 10th and the 31st.
        voce(4, QDate(), "Leasing mensile", 1, 10);
        voce(5, QDate(), "Bollo annuale", 2, 31, 3);
        // Dated in February, so it must stay out of the March search.
        voce(6, QDate(2013, 2, 10), "Passata", 20);
    }
    // An invalid date stands for an item without one. The function returns void so that the fatal
    // assertion can be used in it.
    void voce(int id, const QDate &data, const char *descr, int codice, int giorno = 0, int mese = 0, double importo = 0,
              int partita = 0)
    {
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.scadenze (scad_id, datascad, descrscad, codelab, giorno, "
                                              "mese, importo, numpartita) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               {id, data.isValid() ? data.toString(Qt::ISODate) : QString(), QString::fromUtf8(descr),
                                codice, giorno, mese, importo, partita}));
    }
    // Without arguments the form opens on its list; with a partita, a code and a description it
    // opens on a card already filled in.
    std::unique_ptr<GESTSCAD> apri(int partita = 0, int codice = 0, const QString &causale = QString())
    {
        auto f = std::make_unique<GESTSCAD>(
            ParametriScadenzario{.llmodal = false, .partita = partita, .codice = codice, .causale = causale});
        // Set before apri(), because opening already works out the period and searches from this
        // date.
        f->oggi = oggi;
        EXPECT_TRUE(f->apri());
        return f;
    }
    // The search is limited to one page because names repeat: TE1 is a box of the criteria page
    // and also one of the card.
    template <class T = textedit_base> T *c(GESTSCAD &f, int pagina, const char *nome)
    {
        auto *w = f.pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // The commands are looked for in the whole form, since they serve whichever page is shown.
    static label_cmd *cmd(GESTSCAD &f, const char *nome)
    {
        auto *l = f.findChild<label_cmd *>(QString::fromLatin1(nome));
        EXPECT_TRUE(l) << nome;
        return l;
    }
    // Pages are counted from 1 as in c(), while the index of the stack starts from 0: 1 is the
    // list, 2 the criteria, 3 the card.
    static int pagina(GESTSCAD &f) { return f.Pageframe1->currentIndex() + 1; }
    static QString etichetta(GESTSCAD &f, const char *nome) { return f.findChild<label_base *>(QString::fromLatin1(nome))->text(); }
    // Types into a box as the user does.
    void scrivi(GESTSCAD &f, int pagina, const char *nome, const QString &testo)
    {
        // The old text is selected and deleted first, so the new one replaces it. With an empty
        // text keyClicks types nothing and the box is simply left cleared.
        textedit_base *t = c(f, pagina, nome);
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, testo);
    }
    // The ids the list shows, in order.
    static QList<int> elenco(GESTSCAD &f)
    {
        QList<int> ids;
        // There is no result until a search has run, as when the form opens on a card; the list
        // then counts as empty.
        if (Risultato *r = f.risultato())
            for (int i = 0; i < r->righe(); ++i)
                ids << int(r->valore(i, QStringLiteral("scad_id")).toLongLong());
        return ids;
    }
    void schermata(GESTSCAD &f, const QString &nome, const QStringList &visibili)
    {
        const QString cartella = tavrin::test::cartellaSchermate();
        // With no folder configured the picture goes to tmp, which is removed with the fixture.
        EXPECT_TRUE(tavrin::test::salvaSchermata(&f, (cartella.isEmpty() ? tmp.path() : cartella) + QLatin1Char('/') + nome,
                                                 visibili));
    }
    QVariant leggi(const QString &sql, const QVariantList &v = {}) { return amb.leggi(sql, v); }

    AmbienteAzienda amb{2, 2013};
    // A member of the fixture, so it is in place before a form opens and outlasts it. Each reply
    // must be queued before the action that raises its message.
    RisponditoreScriptato avvisi;
    QTemporaryDir tmp;
};

TEST_F(Scadenziario, LAperturaCercaIlMesePreimpostato)
{
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gestione dello scadenzario"));
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(f->Qualepag->stringa().trimmed(), QStringLiteral("Elenco"));
    EXPECT_EQ(f->data_da, QDate(2013, 3, 1));
    EXPECT_EQ(f->data_a, QDate(2013, 3, 31));
    EXPECT_EQ(etichetta(*f, "L5"), QStringLiteral("dal 01-3-2013 al 31-3-2013"));
    // In date order, with the recurring items at the dates worked out for March: the 5th, the
    // 10th, the 20th and the 31st. Item 3 is in April and item 6 in February.
    EXPECT_EQ(elenco(*f), (QList<int>{1, 4, 2, 5}));
    EXPECT_EQ(etichetta(*f, "L7"), QStringLiteral("4"));
    EXPECT_FALSE(cmd(*f, "Successivo")->isEnabled());  // Cerca
    EXPECT_FALSE(cmd(*f, "Registra")->isEnabled());
    EXPECT_TRUE(cmd(*f, "Precedente")->isEnabled());  // Apri scadenza
    auto *griglia = c<QTableView>(*f, 1, "Grid1");
    EXPECT_EQ(griglia->model()->rowCount(), 4);
    // Item 4 has no stored date: its day 10 is placed in the month searched.
    EXPECT_EQ(griglia->model()->index(1, 0).data().toString(), QStringLiteral("10-03-2013"));
    EXPECT_EQ(griglia->model()->index(2, 4).data().toString(), QStringLiteral("1.200,50"));
    EXPECT_EQ(griglia->model()->index(3, 0).data().toString(), QStringLiteral("31-03-2013"));
    schermata(*f, QStringLiteral("gestscad_elenco.png"), {"Grid1", "L5", "L7"});
}

TEST_F(Scadenziario, RicercaPerCriteri)
{
    auto f = apri();
    cmd(*f, "LC2")->clic();
    EXPECT_EQ(pagina(*f), 2);
    EXPECT_EQ(c(*f, 2, "TE1")->text(), QStringLiteral("01-03-2013"));
    EXPECT_TRUE(cmd(*f, "Successivo")->isEnabled());
    EXPECT_FALSE(cmd(*f, "Stampa")->isEnabled());
    // The month, the year and the quarter set the period in the fiscal year.
    emit c<combo_base>(*f, 2, "CB1")->activated(2);
    EXPECT_EQ(c(*f, 2, "TE1")->text(), QStringLiteral("01-02-2013"));
    EXPECT_EQ(c(*f, 2, "TE2")->text(), QStringLiteral("28-02-2013"));
    c<check_base>(*f, 2, "CK1")->click();
    EXPECT_EQ(f->interoanno, 1);
    EXPECT_EQ(c(*f, 2, "TE2")->text(), QStringLiteral("31-12-2013"));
    // Unticking the whole year does not bring February back: the period is left empty.
    c<check_base>(*f, 2, "CK1")->click();
    EXPECT_EQ(f->interoanno, 0);
    EXPECT_EQ(c(*f, 2, "TE1")->text(), QString());
    // Entry 2 is the second quarter, so April to June.
    emit c<combo_base>(*f, 2, "CB2")->activated(2);
    EXPECT_EQ(c(*f, 2, "TE1")->text(), QStringLiteral("01-04-2013"));
    EXPECT_EQ(c(*f, 2, "TE2")->text(), QStringLiteral("30-06-2013"));
    // TE3 filters by code. Code 1 leaves only the monthly item, shown once although it falls in
    // each of the three months.
    scrivi(*f, 2, "TE3", QStringLiteral("1"));
    schermata(*f, QStringLiteral("gestscad_criteri.png"), {"CB1", "CB2", "CK1"});
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(etichetta(*f, "L5"), QStringLiteral("dal 01-04-2013 al 30-06-2013"));
    EXPECT_EQ(elenco(*f), (QList<int>{4}));
    EXPECT_EQ(f->risultato()->valore(0, QStringLiteral("datascad")).toDate(), QDate(2013, 6, 10));  // today before the period: the last month

    cmd(*f, "LC2")->clic();
    scrivi(*f, 2, "TE3", QString());
    // The description is matched on a part of it and whatever the case: "verdi" finds "F. 13:
    // Verdi", dated 3 April.
    scrivi(*f, 2, "TE4", QStringLiteral("verdi"));
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(elenco(*f), (QList<int>{3}));

    cmd(*f, "LC2")->clic();
    scrivi(*f, 2, "TE4", QStringLiteral("nessuno"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    cmd(*f, "Successivo")->clic();
    EXPECT_EQ(etichetta(*f, "L7"), QStringLiteral("0"));
}

TEST_F(Scadenziario, UnaNuovaScadenzaConIControlliDellaScheda)
{
    auto f = apri();
    cmd(*f, "LC3")->clic();
    EXPECT_EQ(pagina(*f), 3);
    EXPECT_EQ(c<label_base>(*f, 3, "L1")->text(), QStringLiteral("Scheda pronta a ricevere una nuova scadenza"));
    EXPECT_TRUE(cmd(*f, "Registra")->isEnabled());
    // C1 prepares another new card and becomes available only once the present one is saved.
    EXPECT_FALSE(c<butt_base>(*f, 3, "C1")->isEnabled());
    EXPECT_FALSE(c(*f, 3, "TE5")->isEnabled());
    scrivi(*f, 3, "TE1", QStringLiteral("Telefono"));
    // The day before the fixed today, so the save is refused and the table still holds the six
    // items of the setup.
    scrivi(*f, 3, "TE2", QStringLiteral("14-03-2013"));
    scrivi(*f, 3, "TE13", QStringLiteral("75,5"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Data inaccettabile."));
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 6);
    scrivi(*f, 3, "TE2", QStringLiteral("15-03-2013"));  // today is accepted
    schermata(*f, QStringLiteral("gestscad_scheda.png"), {"OG1", "TE13", "C1"});
    // Ctrl+R pressed inside a box saves like the "Registra" command.
    QTest::keyClick(c(*f, 3, "TE1"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(leggi(QStringLiteral("SELECT descrscad FROM czelnor.scadenze WHERE datascad = '2013-03-15'")).toString(),
              QStringLiteral("Telefono"));
    // The decimal comma typed as "75,5" must arrive as the number 75.5.
    EXPECT_DOUBLE_EQ(leggi(QStringLiteral("SELECT importo FROM czelnor.scadenze WHERE datascad = '2013-03-15'")).toDouble(), 75.5);
    EXPECT_TRUE(c<butt_base>(*f, 3, "C1")->isEnabled());
    EXPECT_TRUE(f->scritto);

    // A monthly item: the date goes, the day is checked.
    c<butt_base>(*f, 3, "C1")->click();
    // Option 2 is the monthly kind: it sets the code to 1, opens the day and closes the date.
    c<optgroup_base>(*f, 3, "OG1")->opzione(2)->click();
    EXPECT_TRUE(c(*f, 3, "TE5")->isEnabled());
    EXPECT_FALSE(c(*f, 3, "TE2")->isEnabled());
    EXPECT_EQ(c(*f, 3, "TE3")->text(), QStringLiteral("1"));
    scrivi(*f, 3, "TE1", QStringLiteral("Stipendi"));
    scrivi(*f, 3, "TE5", QStringLiteral("32"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Scadenza fissa:Riferimento giorno/mese inaccettabile."));
    cmd(*f, "Registra")->clic();
    // 31 is accepted for a monthly item although some months are shorter; 32 is not.
    scrivi(*f, 3, "TE5", QStringLiteral("31"));
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT giorno FROM czelnor.scadenze WHERE descrscad = 'Stipendi' AND codelab = 1")).toInt(), 31);

    // Back to the list, which searches again after the save.
    cmd(*f, "LC1")->clic();
    EXPECT_EQ(pagina(*f), 1);
    // The four items of March, plus the new one of the 15th and the monthly one, which falls on
    // the 31st.
    EXPECT_EQ(elenco(*f).size(), 6);
}

TEST_F(Scadenziario, ApriScadenzaModificaEChiudiTornaAllElenco)
{
    auto f = apri();
    // The item of 5 March has passed: changing only its description is accepted.
    c<QTableView>(*f, 1, "Grid1")->selectRow(0);
    cmd(*f, "Precedente")->clic();
    ASSERT_EQ(pagina(*f), 3);
    // The flag tells that the card was opened from a row of the list. While it is up, "Chiudi"
    // leads back to the list instead of closing the form.
    EXPECT_TRUE(f->apriscadsw);
    EXPECT_EQ(c<label_base>(*f, 3, "L1")->text(), QStringLiteral("Scheda pronta per modifica"));
    EXPECT_EQ(c(*f, 3, "TE1")->text(), QStringLiteral("Affitto marzo"));
    EXPECT_EQ(c(*f, 3, "TE2")->text(), QStringLiteral("05-03-2013"));
    scrivi(*f, 3, "TE1", QStringLiteral("Affitto di marzo"));
    cmd(*f, "Registra")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT descrscad FROM czelnor.scadenze WHERE scad_id = 1")).toString(),
              QStringLiteral("Affitto di marzo"));

    // A recurring item opens with its kind; after "Elenco", "Crea scadenze" does nothing.
    cmd(*f, "LC1")->clic();
    // Row 1 is item 4, the monthly one, by its date of 10 March. The kind shown is derived from
    // its code, and the month box stays closed because only the day matters.
    c<QTableView>(*f, 1, "Grid1")->selectRow(1);
    cmd(*f, "Precedente")->clic();
    EXPECT_EQ(c<optgroup_base>(*f, 3, "OG1")->valore(), 2);
    EXPECT_TRUE(c(*f, 3, "TE5")->isEnabled());
    EXPECT_FALSE(c(*f, 3, "TE6")->isEnabled());
    EXPECT_EQ(c(*f, 3, "TE2")->text(), QString());
    // The kind of a stored item does not change its code: the save refuses the mismatch.
    c<optgroup_base>(*f, 3, "OG1")->opzione(1)->click();
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Codice inaccettabile."));
    cmd(*f, "Registra")->clic();
    cmd(*f, "LC1")->clic();
    cmd(*f, "LC3")->clic();
    EXPECT_EQ(pagina(*f), 1);
    // This first "Chiudi" also lowers apriscadsw, after which LC3 opens a new card again.
    cmd(*f, "Chiudi")->clic();  // back to the list once
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->apriscadsw);
    cmd(*f, "LC3")->clic();
    EXPECT_EQ(pagina(*f), 3);
    cmd(*f, "Chiudi")->clic();  // an untouched new item asks nothing
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Scadenziario, ChiudiChiedeComeLaCroceCtrlWNo)
{
    auto f = apri();
    cmd(*f, "LC3")->clic();
    scrivi(*f, 3, "TE1", QStringLiteral("Da non perdere"));
    // "A" cancels the closing: nothing is saved and the form stays open with the text typed.
    avvisi.poi(QStringLiteral("A"), QStringLiteral("Vuoi registrare le modifiche?"));
    cmd(*f, "Chiudi")->clic();
    EXPECT_TRUE(f->isVisible());
    // Saving at the question runs the card's checks: an undated item is refused and stays.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare le modifiche?"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Data inaccettabile."));
    f->close();
    EXPECT_TRUE(f->isVisible());
    // Ctrl+W drops the changes with no question, so no reply is queued for it. The count below
    // shows that nothing was stored on the way.
    QTest::keyClick(c(*f, 3, "TE1"), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 6);
}

TEST_F(Scadenziario, EliminaLeScadenzeSpuntateConUnaDomanda)
{
    auto f = apri();
    cmd(*f, "LC2")->clic();
    EXPECT_FALSE(cmd(*f, "Elimina")->isEnabled());
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Bisogna posizionarsi sull'elenco."));
    // Called directly, since the command is disabled away from the list: the method makes its own
    // check and refuses with a message.
    f->eliminaspuntate();
    cmd(*f, "Successivo")->clic();  // the criteria search over March
    ASSERT_EQ(elenco(*f), (QList<int>{1, 4, 2, 5}));
    // No tick: nothing deleted, searched again.
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 6);
    auto *modello = c<QTableView>(*f, 1, "Grid1")->model();
    // The ticks are set through the model, as the grid's check boxes would do. Rows 1 and 2 hold
    // items 4 and 2, as the list above shows.
    modello->setData(modello->index(1, ModelloScadenze::colonnaElimina), Qt::Checked, Qt::CheckStateRole);
    modello->setData(modello->index(2, ModelloScadenze::colonnaElimina), Qt::Checked, Qt::CheckStateRole);
    // "N" deletes nothing and keeps the ticks: the next press asks about the same two items
    // without their being ticked again.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("le 2 scadenze"));
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 6);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("le 2 scadenze"));
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze WHERE scad_id IN (2, 4)")).toInt(), 0);
    // The list is searched again after the deletion, so it and its counter already show what is
    // left.
    EXPECT_EQ(elenco(*f), (QList<int>{1, 5}));
    EXPECT_EQ(etichetta(*f, "L7"), QStringLiteral("2"));
}

TEST_F(Scadenziario, ApertoPerUnaRegistrazione)
{
    auto f = apri(44, 102, QStringLiteral("F. 12: Rossi Mario"));
    EXPECT_EQ(pagina(*f), 3);
    EXPECT_TRUE(f->dapartita);
    EXPECT_EQ(c(*f, 3, "TE4")->text(), QStringLiteral("44"));
    EXPECT_EQ(c(*f, 3, "TE3")->text(), QStringLiteral("102"));
    EXPECT_EQ(c(*f, 3, "TE1")->text(), QStringLiteral("F. 12: Rossi Mario"));
    // No search is run when the form opens for an entry: the period and the counter keep their
    // dots and the list has no result.
    EXPECT_EQ(etichetta(*f, "L5"), QStringLiteral("."));
    EXPECT_EQ(etichetta(*f, "L7"), QStringLiteral("."));
    EXPECT_TRUE(elenco(*f).isEmpty());
    scrivi(*f, 3, "TE2", QStringLiteral("30-04-2013"));
    cmd(*f, "Registra")->clic();
    // The code and the partita come from the parameters, with only the date typed: the saved item
    // must carry both.
    EXPECT_EQ(leggi(QStringLiteral("SELECT codelab FROM czelnor.scadenze WHERE numpartita = 44 AND datascad = '2013-04-30'")).toInt(),
              102);
}

TEST_F(Scadenziario, StampaDelleScadenzeTrovate)
{
    // The report environment must exist before anything is printed, and it is released at the end,
    // after the PDF has been read.
    creaReportenv();
    tavrin::test::SceltaScriptata scelta;
    tavrin::test::PresentatoreScriptato stampante;
    QTemporaryDir cartella;
    stampante.pdf = cartella.filePath(QStringLiteral("scadenze.pdf"));
    auto f = apri();
    // The reply for the choice of the report, set before printing because the choice is asked
    // while "Stampa" is being handled.
    scelta.riga = 1;
    cmd(*f, "Stampa")->clic();
    ASSERT_EQ(scelta.vista.size(), 1);
    EXPECT_EQ(scelta.vista[0].value(0), QStringLiteral("Scadenzario"));
    const QStringList pagine = tavrin::test::testoPdf(stampante.pdf);
    ASSERT_FALSE(pagine.isEmpty());
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Scadenze dal 01-03-2013 al 31-03-2013")));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Leasing mensile")));
    // The printed date of the monthly item is the one worked out for March, as in the grid.
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("10-03-2013")));
    EXPECT_FALSE(pagine[0].contains(QStringLiteral("Verdi")));
    rilasciaReportenv();
}

TEST_F(Scadenziario, LOpenerPortaAvantiLaFinestraGiaAperta)
{
    registraFormScadenzario();
    ASSERT_TRUE(otavrin);
    auto f = apri();
    f->show();
    // With a schedule already open the request brings that one forward: its parameters, llmodal
    // included, are not applied, so the page stays the list and no second form appears.
    otavrin->apriscadenzario({.llmodal = true, .partita = 44, .codice = 101, .causale = QStringLiteral("F. 1: x")});
    EXPECT_EQ(formAperti(QStringLiteral("GESTSCAD")).size(), 1);
    EXPECT_EQ(pagina(*f), 1);  // nothing prefilled
}

} // namespace

namespace {

// The schedule from the menu is a window beside the others: the program goes on while it is
// shown, another form opens, the function keys stay with the schedule until it closes.
TEST_F(Scadenziario, DalMenuUnaFinestraNonModale)
{
    registraFormScadenzario();
    ASSERT_TRUE(otavrin);
    // Lowered first, so that the schedule itself is the one to take the function keys and then has
    // to give them back.
    bloccotastifunz = false;
    Menu_Utility(1);
    const QList<QWidget *> aperti = formAperti(QStringLiteral("GESTSCAD"));
    ASSERT_EQ(aperti.size(), 1);
    auto *f = qobject_cast<GESTSCAD *>(aperti.first());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(f->ctrltastifunz);
    EXPECT_TRUE(bloccotastifunz);
    // Opening a second form from the menu would not be possible if the schedule were modal.
    Menu_Utility(6);
    const QList<QWidget *> altri = formAperti(QStringLiteral("CONDPAG"));
    ASSERT_EQ(altri.size(), 1);
    EXPECT_TRUE(altri.first()->isEnabled());
    qobject_cast<finestra_base *>(altri.first())->chiudisubito();
    f->chiudisubito();
    EXPECT_FALSE(bloccotastifunz);
    // The closed form is destroyed by a deferred delete, which would wait for the event loop.
    // Running those events here makes it go before the open forms are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(formAperti(QStringLiteral("GESTSCAD")).isEmpty());
}

// Over a modal window (the entry form opened from a list) the schedule runs modally, so that it
// takes input; the block the entry form holds stays its own.
TEST_F(Scadenziario, SopraUnaFinestraModaleSiApreModale)
{
    registraFormScadenzario();
    ASSERT_TRUE(otavrin);
    QDialog ospite;
    bool modale = false;
    // These starting values make the test fail if the inner timer never finds exactly one
    // schedule.
    int pagina3 = 0;
    // The first timer fires once ospite is running its own loop. The second is started before the
    // schedule is opened, because that call does not return until the schedule is closed: it fires
    // inside the schedule's loop, looks at it and closes it. Only then can ospite be dismissed.
    QTimer::singleShot(0, &ospite, [&] {
        QTimer::singleShot(0, &ospite, [&] {
            const QList<QWidget *> aperti = formAperti(QStringLiteral("GESTSCAD"));
            if (aperti.size() != 1)
                return;
            auto *f = qobject_cast<GESTSCAD *>(aperti.first());
            // Being modal is not enough: the schedule must also be the active modal window, or
            // ospite would keep the input.
            modale = f->isModal() && QApplication::activeModalWidget() == f;
            pagina3 = pagina(*f);
            f->chiudisubito();
        });
        // No schedule is open yet, so here the parameters are applied and the form starts on its
        // card, page 3.
        otavrin->apriscadenzario({.llmodal = true, .partita = 44, .codice = 101, .causale = QStringLiteral("F. 1: x")});
        ospite.reject();
    });
    ospite.exec();
    EXPECT_TRUE(modale);
    EXPECT_EQ(pagina3, 3);
}

} // namespace
