// The journal entry form driven through its named controls on the offscreen platform: a fee
// invoice typed and saved, the balance while typing, a refused entry that stays open, the close
// question, the kind switch, the form locked after its save. Set TAVRIN_SCHERMATE to a folder to
// keep the screenshots of its pages.
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/condizionipagamento.h"
#include "journal/core/statopartita.h"
#include "journal/tests/causaliprova.h"
#include "journal/ui/cd_cliva.h"
#include "journal/ui/cd_natmv.h"
#include "journal/ui/formpartite.h"
#include "journal/ui/paginascadenze.h"
#include "journal/ui/partite.h"
#include "library/core/controllopartita.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"
#include "testsupport/ui/digitazione.h"
#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A new entry of a document kind without transaction type (-1..-3 sales, -11..-13 purchases).
ParametriApertura diTipo(int tipo)
{
    ParametriApertura p;
    p.tipo = tipo;
    return p;
}

struct Conto {
    const char *id, *classe, *descr, *impostazione;
};
const Conto CONTI[] = {
    {"102005", "A", "Erario c/ritenute subite", "ritsubita"},
    {"201008", "P", "Erario c/ritenute effettuate", "riteffett"},
    {"401009", "R", "Abbuoni attivi", "abbuoatti"},
    {"301009", "C", "Abbuoni passivi", "abbuopassi"},
};

enum { GRUPPO, CONTO, SOTTO, DESCR, CODIVA, LATO, IMPORTO, NATURA };

class FormPartite : public ::testing::Test {
protected:
    void SetUp() override
    {
        libro = std::make_unique<LibroProva>(2, 2012);
        ASSERT_TRUE(libro->valido());
        for (const Conto &c : CONTI) {
            ASSERT_TRUE(libro->conto(QString::fromLatin1(c.id), QString::fromUtf8(c.descr), QString::fromLatin1(c.classe)));
            ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QLatin1String(c.impostazione)),
                                      {QString::fromLatin1(c.id)}));
        }
        ASSERT_TRUE(libro->righeTotali(2012));
        ASSERT_TRUE(libro->esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 2, ctprotacq = 41 WHERE id_anno = 2012")));
        ASSERT_TRUE(libro->esegui(
            QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, id_pondra, denom, citta, partiva, tipoclifo) "
                           "VALUES (1, 1, 7, 0, 'Bianchi Srl', 'Milano', '01234567890', 'G'), "
                           "(2, 2, 9, 0, 'Cartoleria Verdi', 'Roma', '09876543210', 'D')")));
        odatigen->caricadatigen();
        odatigen->puntaesercizio(2012);
        lastdatareg = QDate(2012, 3, 14);
        registraFormPartite();
        // The VAT preview is answered by the test: "Trasporta" unless told otherwise.
        precedente = StatoPartita::impostaDialogoIva([this](const AnteprimaIva &a) {
            anteprime << a;
            return trasporta;
        });
    }
    void TearDown() override
    {
        f.reset();
        StatoPartita::impostaDialogoIva(precedente);
    }

    void apri(const ParametriApertura &parametri)
    {
        f = std::make_unique<PARTITE>(parametri);
        // Pickers are answered by the test.
        f->apripicker = [this](const QString &nome, const QVariantList &) {
            picker << nome;
            return risposte.isEmpty() ? QVariant() : risposte.takeFirst();
        };
        ASSERT_TRUE(f->apri());
        f->activateWindow();
        QApplication::processEvents();
    }
    // A control by name: on the page shown first (each page names its own controls), then
    // anywhere in the form.
    template <class T = textedit_base> T *c(const char *nome)
    {
        T *w = f->Pageframe1->currentWidget()->findChild<T *>(QString::fromLatin1(nome));
        if (!w)
            w = f->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // A control of a page.
    template <class T = textedit_base> T *cp(int pagina, const char *nome)
    {
        auto *w = f->pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << pagina << ' ' << nome;
        return w;
    }
    QTableWidget *griglia() { return c<QTableWidget>("Griglia"); }
    QString testo(const char *nome) { return c<label_base>(nome)->text(); }

    // Types into a header box as a user does: focus, the text, Tab out.
    void digita(const char *nome, const QString &t) { test::digita(c(nome), t); }
    void digita(textedit_base *w, const QString &t) { test::digita(w, t); }
    // Types into a cell of the grid: the keys go to whatever has the focus (the cell's editor
    // once the first one opened it); `fine` ends it (Tab or Enter).
    void cella(int riga, int colonna, const QString &t, Qt::Key fine = Qt::Key_Tab)
    {
        QTableWidget *g = griglia();
        g->setFocus();
        g->setCurrentCell(riga, colonna);
        for (QChar ch : t)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), fine);
    }
    // A line typed whole: account, VAT code, side, amount; Tab in the nature cell moves on.
    void riga(int r, const char *conto, const char *codiva, const char *lato, const char *importo)
    {
        const QString id = QString::fromLatin1(conto);
        cella(r, GRUPPO, id.left(1));
        cella(r, CONTO, id.mid(1, 2));
        cella(r, SOTTO, id.mid(3, 3));
        if (*codiva)
            cella(r, CODIVA, QString::fromLatin1(codiva));
        cella(r, LATO, QString::fromLatin1(lato));
        cella(r, IMPORTO, QString::fromLatin1(importo));
    }
    // The header of a fee invoice to the customer 7, dated 14 March 2012.
    void testataFattura(const QString &numero, const QString &importo)
    {
        digita("TE2", QStringLiteral("14-03-2012"));
        digita("TE4", QStringLiteral("14-03-2012"));
        digita("TE5", numero);
        digita("TE3", importo);
        digita("TE1", QStringLiteral("Onorari pratica Bianchi"));
        digita("TE14", QStringLiteral("7"));
    }
    QString cellaTesto(int r, int col) { return griglia()->item(r, col) ? griglia()->item(r, col)->text() : QString(); }

    std::unique_ptr<LibroProva> libro;
    std::unique_ptr<PARTITE> f;
    StatoPartita::DialogoIva precedente;
    QList<AnteprimaIva> anteprime;
    bool trasporta = true;
    QStringList picker;
    QVariantList risposte;
};

// Amounts typed in the lines' grid read as in every money box: the same amount however the
// decimal point is typed; a text that is no amount stays in its cell, is refused with a message
// (the cell reopened for typing) and keeps the entry from being saved.
TEST_F(FormPartite, ImportiDigitatiNellaGriglia)
{
    RisponditoreScriptato r;
    apri({});
    digita("TE1", QStringLiteral("Giroconto di prova"));
    struct Caso {
        const char *digitato;
        const char *cella;  // nullptr: refused
        const char *totale;
    };
    const Caso casi[] = {{"1.509,12", "1.509,12", "1.509,12"}, {"1509,12", "1.509,12", "1.509,12"},
                         {"1509.12", "1.509,12", "1.509,12"},  {"150.5", "150,50", "150,50"},
                         {"15O9,12", nullptr, "150,50"},       {"12a,5", nullptr, "150,50"},
                         {"12,345", nullptr, "150,50"}};
    riga(0, "101002", "", "d", "0");
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.digitato);
        if (!caso.cella)
            r.poi(QStringLiteral("S"), caso.digitato[2] == ',' ? QStringLiteral("ha più di 2 decimali")
                                                             : QStringLiteral("non è un numero valido"));
        cella(0, IMPORTO, QString::fromLatin1(caso.digitato));
        QApplication::processEvents();
        EXPECT_EQ(r.rimasti(), 0);
        EXPECT_EQ(testo("TotaleDare"), QString::fromLatin1(caso.totale));
        if (caso.cella) {
            EXPECT_EQ(cellaTesto(0, IMPORTO), QString::fromLatin1(caso.cella));
            continue;
        }
        // Back in the refused cell, its text as typed.
        EXPECT_EQ(griglia()->currentRow(), 0);
        EXPECT_EQ(griglia()->currentColumn(), IMPORTO);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QString::fromLatin1(caso.digitato));
        // The entry cannot be saved with it.
        r.poi(QStringLiteral("S"), QString::fromLatin1(caso.digitato));
        c<label_cmd>("Registra")->clic();
        QApplication::processEvents();
        EXPECT_EQ(r.rimasti(), 0);
        EXPECT_FALSE(f->stato().bloccamodifiche);
        EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi")).toInt(), 0);
        // Esc gives the typing up: the line's amount comes back.
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(cellaTesto(0, IMPORTO), QStringLiteral("150,50"));
    }
    f->chiudisubito();
}

TEST_F(FormPartite, MovimentoLiberoConTabEBilancio)
{
    RisponditoreScriptato r;
    apri({});
    // The first display of page 1 puts the focus on the registration date.
    EXPECT_EQ(QApplication::focusWidget(), c("TE2"));
    EXPECT_EQ(testo("L1"), QStringLiteral("Eserc.2012"));
    EXPECT_EQ(c("TE2")->text(), QStringLiteral("14-03-2012"));
    EXPECT_EQ(c<optgroup_base>("OG2")->valore(), 1);
    EXPECT_FALSE(c("TE6")->isEnabled());
    digita("TE1", QStringLiteral("Giroconto di prova"));
    riga(0, "101002", "", "d", "150,50");
    EXPECT_EQ(testo("TotaleDare"), QStringLiteral("150,50"));
    // While an amount is typed the totals follow it; Esc gives the typing up and the totals
    // come back.
    griglia()->setFocus();
    griglia()->setCurrentCell(0, IMPORTO);
    QTest::keyClick(QApplication::focusWidget(), '9');
    EXPECT_EQ(testo("TotaleDare"), QStringLiteral("9,00"));
    QTest::keyClick(QApplication::focusWidget(), '9');
    EXPECT_EQ(testo("TotaleDare"), QStringLiteral("99,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(testo("TotaleDare"), QStringLiteral("150,50"));
    EXPECT_EQ(cellaTesto(0, IMPORTO), QStringLiteral("150,50"));
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("150,50"));
    // Tab in the nature cell of the only line adds the second one on the opposite side.
    cella(0, NATURA, QString());
    ASSERT_EQ(griglia()->rowCount(), 2);
    EXPECT_EQ(cellaTesto(0, LATO), QStringLiteral("D"));
    EXPECT_EQ(cellaTesto(0, DESCR), QStringLiteral("Banca c/c"));
    EXPECT_EQ(cellaTesto(1, LATO), QStringLiteral("A"));
    EXPECT_EQ(griglia()->currentRow(), 1);
    EXPECT_EQ(griglia()->currentColumn(), GRUPPO);
    cella(1, GRUPPO, QStringLiteral("1"));
    cella(1, CONTO, QStringLiteral("1"));
    cella(1, SOTTO, QStringLiteral("1"));
    cella(1, IMPORTO, QStringLiteral("150.50"), Qt::Key_Return);
    EXPECT_EQ(testo("TotaleAvere"), QStringLiteral("150,50"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    // The third line added by Tab has no side.
    cella(1, NATURA, QString());
    ASSERT_EQ(griglia()->rowCount(), 3);
    EXPECT_TRUE(cellaTesto(2, LATO).isEmpty());
    // A sub-account 0 is refused with its warning and adds no line.
    r.poi(QStringLiteral("S"), QStringLiteral("Codice sottoconto errato."));
    cella(2, NATURA, QString());
    EXPECT_EQ(griglia()->rowCount(), 3);
    EXPECT_EQ(r.rimasti(), 0);
    // Ctrl+R saves: the form stays open, locked, with the entry's number.
    QTest::keyClick(c("TE1"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->stato().bloccamodifiche);
    const int numreg = c("TE8")->text().toInt();
    EXPECT_GT(numreg, 0);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partmovi WHERE numreg_id = ?"), {numreg}).toInt(), 2);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("101002"), QStringLiteral("darecompe")), 150.50);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("101001"), QStringLiteral("averecompe")), 150.50);
    EXPECT_EQ(lastdatareg, QDate(2012, 3, 14));
    // Locked: nothing can be typed, "Pagamenti" says why it does not act and the indicator keeps
    // its page.
    EXPECT_FALSE(c("TE1")->isEnabled() && !c("TE1")->isReadOnly());
    EXPECT_EQ(griglia()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(f->comando(QStringLiteral("Stampa"))->isVisibleTo(f.get()));
    r.poi(QStringLiteral("S"), QStringLiteral("Non sono accettate modifiche dopo la registrazione. Richiama la partita."));
    c<label_cmd>("LC3")->clic();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);
    // The next "Registra" says so and closes.
    r.poi(QStringLiteral("S"), QStringLiteral("Non sono accettate modifiche dopo la registrazione."));
    c<label_cmd>("Registra")->clic();
    EXPECT_FALSE(f->isVisible());
}

// A fee invoice from a transaction type: the advance typed on its line is owed by the customer
// too, and the entry stays balanced as it is typed.
TEST_F(FormPartite, AnticipazioneDigitataSullaFatturaDaCausale)
{
    RisponditoreScriptato r;
    Causale k;
    k.testata.numcau = 5;
    k.testata.causale = QStringLiteral("Parcella con ritenuta d'acconto");
    k.testata.settore = QStringLiteral("FV");
    k.righe = {rigaCausale("401001", "A", "I/1,196", "22"), rigaCausale("401003", "A", "18,3%A", "22"),
               rigaCausale("401002", "A", "I-1,22*(A+B)", "22"), rigaCausale("103001", "A", ""),
               rigaCausale("102005", "D", "20%(A+B)")};
    ParametriApertura p;
    p.lnprov = 7;
    p.tipo = 5;
    p.causale = k;
    p.datareg = QDate(2012, 3, 14);
    p.importo = 1459.12;
    p.codocum = QStringLiteral("12");
    p.datadoc = QDate(2012, 3, 14);
    // The VAT preview of a typed line is declined: the VAT lines follow the type's formulas.
    trasporta = false;
    apri(p);
    ASSERT_EQ(griglia()->rowCount(), 7);
    EXPECT_EQ(cellaTesto(6, IMPORTO), QStringLiteral("1.229,12"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    cella(3, IMPORTO, QStringLiteral("50"));
    EXPECT_EQ(cellaTesto(3, IMPORTO), QStringLiteral("50,00"));
    EXPECT_EQ(cellaTesto(6, IMPORTO), QStringLiteral("1.279,12"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    // The refund typed: the surcharge and the withholding follow, the customer too.
    cella(1, IMPORTO, QStringLiteral("100"));
    EXPECT_EQ(cellaTesto(2, IMPORTO), QStringLiteral("96,00"));
    EXPECT_EQ(cellaTesto(4, IMPORTO), QStringLiteral("220,00"));
    EXPECT_EQ(cellaTesto(6, IMPORTO), QStringLiteral("1.289,12"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    EXPECT_EQ(cellaTesto(5, IMPORTO), QStringLiteral("263,12"));
    EXPECT_EQ(anteprime.size(), 1);
    EXPECT_TRUE(salvaSchermata(f.get(), fileSchermata(QStringLiteral("partite_causale_anticipazione.png")),
                               {"Griglia", "Sbilancio"}));
}

TEST_F(FormPartite, FatturaDiOnorariConIvaERitenuta)
{
    RisponditoreScriptato r;
    apri(diTipo(-2));
    EXPECT_EQ(c<optgroup_base>("OG1")->valore(), 2);
    EXPECT_EQ(c<optgroup_base>("OG2")->valore(), 2);
    EXPECT_EQ(c<label_cmd>("LC3")->text().trimmed(), QStringLiteral("Incassi"));
    testataFattura(QStringLiteral("1"), QStringLiteral("1220,00"));
    EXPECT_EQ(testo("L5"), QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(testo("L6"), QStringLiteral("Cliente:"));
    EXPECT_EQ(c("denom")->text(), QStringLiteral("Bianchi Srl"));
    // The fee line with VAT 22: leaving its amount proposes the VAT and "Trasporta" adds the
    // sales VAT line, the focus back on the nature cell.
    riga(0, "401001", "22", "A", "1000");
    ASSERT_EQ(anteprime.size(), 1);
    EXPECT_DOUBLE_EQ(anteprime[0].iva, 220);
    ASSERT_EQ(griglia()->rowCount(), 2);
    EXPECT_EQ(cellaTesto(1, SOTTO), QStringLiteral("3"));
    EXPECT_EQ(cellaTesto(1, LATO), QStringLiteral("A"));
    EXPECT_EQ(cellaTesto(1, IMPORTO), QStringLiteral("220,00"));
    EXPECT_EQ(griglia()->currentColumn(), NATURA);
    EXPECT_EQ(testo("TotaleAvere"), QStringLiteral("1.220,00"));
    // The withholding and the customer, through "AGGIUNGI RIGA".
    c<QPushButton>("AggiungiRiga")->click();
    riga(2, "102005", "", "D", "200");
    c<QPushButton>("AggiungiRiga")->click();
    // The account from the picker.
    risposte << QStringLiteral("102001");
    c<QPushButton>("PianoConti")->click();
    EXPECT_EQ(picker.last(), QStringLiteral("CD_CONTI"));
    EXPECT_EQ(cellaTesto(3, DESCR), QStringLiteral("Clienti"));
    cella(3, LATO, QStringLiteral("D"));
    cella(3, IMPORTO, QStringLiteral("1020"));
    EXPECT_EQ(testo("TotaleDare"), QStringLiteral("1.220,00"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    // Saved with no message at all (the scripted responder fails on any).
    c<label_cmd>("Registra")->clic();
    ASSERT_TRUE(f->stato().bloccamodifiche);
    const int numreg = f->stato().testata.numreg;
    ASSERT_GT(numreg, 0);
    // The totals of every account equal the sums of the stored lines, to the cent.
    const QString somma = QStringLiteral("SELECT COALESCE(SUM(importo), 0) FROM czelnor.partmovi WHERE contoalfa = ? AND dareavere = ?");
    for (const char *conto : {"401001", "201003", "102005", "102001"}) {
        const QString id = QString::fromLatin1(conto);
        EXPECT_NEAR(libro->totale(id, QStringLiteral("darecompe")), libro->leggi(somma, {id, QStringLiteral("D")}).toDouble(), 0.005) << conto;
        EXPECT_NEAR(libro->totale(id, QStringLiteral("averecompe")), libro->leggi(somma, {id, QStringLiteral("A")}).toDouble(), 0.005) << conto;
    }
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401001"), QStringLiteral("averecompe")), 1000);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT denom FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toString(),
              QStringLiteral("Bianchi Srl"));
    if (!cartellaSchermate().isEmpty()) {
        EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartellaSchermate()).filePath(QStringLiteral("partite_fattura_registrata.png"))));
    }
}

// Rows of the year's totals whose accrual columns differ from the grouped sums of the stored
// lines (a sub-account its own lines, an account those under it, a group those under it).
int totaliDiversiDalleRighe(LibroProva &libro)
{
    const QString somma = QStringLiteral(
        "(SELECT COALESCE(SUM(m.importo), 0) FROM czelnor.partmovi m WHERE m.dareavere = '%1' AND "
        "(m.contoalfa = c.vocepianoc OR (SUBSTR(c.vocepianoc, 4, 3) = '000' AND SUBSTR(m.contoalfa, 1, 3) = SUBSTR(c.vocepianoc, 1, 3)) "
        "OR (SUBSTR(c.vocepianoc, 2, 5) = '00000' AND SUBSTR(m.contoalfa, 1, 1) = SUBSTR(c.vocepianoc, 1, 1))))");
    return libro
        .leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.conteser c WHERE c.id_anno = 2012 AND "
                              "(ABS(c.darecompe - %1) > 0.005 OR ABS(c.averecompe - %2) > 0.005)")
                   .arg(somma.arg(QLatin1Char('D')), somma.arg(QLatin1Char('A'))))
        .toInt();
}

// A fee invoice of 1000 with VAT 22 and a withholding of 200 typed and saved in a new form,
// then reopened from its number as the search and the account card open it.
class FormPartiteRiaperta : public FormPartite {
protected:
    int fatturaRiaperta()
    {
        apri(diTipo(-2));
        testataFattura(QStringLiteral("1"), QStringLiteral("1220,00"));
        riga(0, "401001", "22", "A", "1000");
        c<QPushButton>("AggiungiRiga")->click();
        riga(2, "102005", "", "D", "200");
        c<QPushButton>("AggiungiRiga")->click();
        riga(3, "102001", "", "D", "1020");
        c<label_cmd>("Registra")->clic();
        EXPECT_TRUE(f->stato().bloccamodifiche);
        const int numreg = f->stato().testata.numreg;
        EXPECT_GT(numreg, 0);
        f.reset();
        EXPECT_EQ(totaliDiversiDalleRighe(*libro), 0);
        apri(ParametriApertura::memorizzata(numreg));
        f->show();  // the opener runs a modal form itself
        f->activateWindow();
        QApplication::processEvents();
        return numreg;
    }
};

TEST_F(FormPartiteRiaperta, CambiataERegistrata)
{
    RisponditoreScriptato r;
    const int numreg = fatturaRiaperta();
    ASSERT_GT(numreg, 0);
    EXPECT_EQ(f->stato().inaggiornamento, numreg);
    EXPECT_EQ(c("TE5")->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(c("TE2")->text(), QStringLiteral("14-03-2012"));
    EXPECT_EQ(testo("L5"), QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(c<optgroup_base>("OG1")->valore(), 2);
    EXPECT_FALSE(c<optgroup_base>("OG2")->isEnabled());
    EXPECT_TRUE(c<label_cmd>("Elimina")->isEnabled());
    ASSERT_EQ(griglia()->rowCount(), 4);
    EXPECT_EQ(cellaTesto(0, DESCR), QStringLiteral("Onorari"));
    EXPECT_EQ(cellaTesto(1, IMPORTO), QStringLiteral("220,00"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    if (!cartellaSchermate().isEmpty()) {
        EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartellaSchermate()).filePath(QStringLiteral("partite_fattura_riaperta.png"))));
    }

    // The fee goes to 1100: the VAT line, the customer and the total follow by hand.
    trasporta = false;
    digita("TE3", QStringLiteral("1342,00"));
    cella(0, IMPORTO, QStringLiteral("1100"));
    cella(1, IMPORTO, QStringLiteral("242"));
    cella(3, IMPORTO, QStringLiteral("1142"));
    EXPECT_EQ(testo("Sbilancio"), QStringLiteral("0,00"));
    c<label_cmd>("Registra")->clic();
    // A changed stored entry closes after its save.
    EXPECT_FALSE(f->isVisible());
    f.reset();
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")).toInt(), 1);
    EXPECT_DOUBLE_EQ(libro->leggi(QStringLiteral("SELECT importot FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toDouble(), 1342);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partmovi WHERE numreg_id = ?"), {numreg}).toInt(), 4);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401001"), QStringLiteral("averecompe")), 1100);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("201003"), QStringLiteral("averecompe")), 242);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("102001"), QStringLiteral("darecompe")), 1142);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("400000"), QStringLiteral("averecompe")), 1100);
    // Every row of the year's totals equals the grouped sums of the stored lines, to the cent.
    EXPECT_EQ(totaliDiversiDalleRighe(*libro), 0);
}

TEST_F(FormPartiteRiaperta, Eliminata)
{
    RisponditoreScriptato r;
    const int numreg = fatturaRiaperta();
    ASSERT_GT(numreg, 0);
    // "No" keeps the entry and the form.
    r.poi(QStringLiteral("N"), QStringLiteral("Sei sicuro di voler eliminare questa scheda?"));
    c<label_cmd>("Elimina")->clic();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")).toInt(), 1);
    // "Si": the entry goes with its lines and totals, the sales numbering steps back, the form
    // closes.
    r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro di voler eliminare questa scheda?"));
    c<label_cmd>("Elimina")->clic();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->Unload().toInt(), 0);
    f.reset();
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo")).toInt(), 0);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT COUNT(*) FROM czelnor.partmovi")).toInt(), 0);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT ctfattven FROM czelnor.eserc WHERE id_anno = 2012")).toInt(), 0);
    EXPECT_DOUBLE_EQ(libro->totale(QStringLiteral("401001"), QStringLiteral("averecompe")), 0);
    EXPECT_EQ(totaliDiversiDalleRighe(*libro), 0);
}

TEST_F(FormPartite, ScritturaSbilanciataRestaAperta)
{
    RisponditoreScriptato r;
    apri({});
    riga(0, "101002", "", "D", "100");
    cella(0, NATURA, QString());
    riga(1, "101001", "", "A", "90");
    // The entry check refuses it and shows its findings: nothing stored, the form open with
    // its lines.
    QStringList rilievi;
    const PresentatoreRilievi prima = impostaPresentatoreRilievi([&rilievi](const QString &t) { rilievi << t; });
    r.accettaTutto();
    c<label_cmd>("Registra")->clic();
    r.accettaTutto(false);
    ASSERT_EQ(rilievi.size(), 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->stato().bloccamodifiche);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), 0);
    EXPECT_EQ(griglia()->rowCount(), 2);
    EXPECT_EQ(cellaTesto(1, IMPORTO), QStringLiteral("90,00"));
    // "Chiudi" answered "Registra": the save is refused again and the form stays open.
    r.poi(QStringLiteral("S"), QStringLiteral("Vuoi registrare le modifiche?"));
    r.accettaTutto();
    c<label_cmd>("Chiudi")->clic();
    r.accettaTutto(false);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(cellaTesto(1, IMPORTO), QStringLiteral("90,00"));
    // "Annulla" keeps the form and its changes.
    r.poi(QStringLiteral("A"), QStringLiteral("Vuoi registrare le modifiche?"));
    c<label_cmd>("Chiudi")->clic();
    EXPECT_TRUE(f->isVisible());
    // Esc asks the same question; "Non Registrare" closes and stores nothing.
    r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche?"));
    QTest::keyClick(c("TE1"), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), 0);
    EXPECT_EQ(rilievi.size(), 2);
    impostaPresentatoreRilievi(prima);
}

TEST_F(FormPartite, ChiusureSenzaDomanda)
{
    RisponditoreScriptato r;
    // Without changes "Chiudi" asks nothing.
    apri({});
    c<label_cmd>("Chiudi")->clic();
    EXPECT_FALSE(f->isVisible());
    // Ctrl+W closes at once with unsaved lines.
    apri({});
    riga(0, "101002", "", "D", "100");
    QTest::keyClick(c("TE1"), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), 0);
    // "Successivo" leaves "+" for the search and closes.
    apri({});
    c<label_cmd>("Successivo")->clic();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(odatigen->partitaprecsuc, QStringLiteral("+"));
}

TEST_F(FormPartite, CambioDiTipoDocumento)
{
    RisponditoreScriptato r;
    apri(diTipo(-12));
    EXPECT_EQ(c("TE6")->text(), QStringLiteral("42"));
    digita("TE2", QStringLiteral("14-03-2012"));
    c<optgroup_base>("OG2")->opzione(1)->click();
    EXPECT_EQ(f->stato().testata.settore, 1);
    EXPECT_TRUE(f->stato().testata.pagcontest);
    EXPECT_EQ(c("TE6")->text(), QStringLiteral("0"));
    EXPECT_EQ(c("TE7")->text(), c("TE2")->text());
    EXPECT_FALSE(c<check_base>("CK2")->isVisibleTo(f.get()));
    c<optgroup_base>("OG2")->opzione(2)->click();
    EXPECT_TRUE(c("TE7")->text().isEmpty());
    EXPECT_EQ(c("TE6")->text(), QStringLiteral("42"));
    EXPECT_TRUE(c<check_base>("CK2")->isVisibleTo(f.get()));
    // An unknown party: the warning and 0.
    r.poi(QStringLiteral("S"), QStringLiteral("Codice anagrafico inesistente."));
    digita("TE14", QStringLiteral("55"));
    EXPECT_EQ(c("TE14")->text(), QStringLiteral("0"));
    // The party picker on suppliers; a cancelled picker changes nothing.
    c<QPushButton>("C6")->click();
    EXPECT_EQ(picker.last(), QStringLiteral("CD_CLIFO"));
    EXPECT_EQ(c("TE14")->text(), QStringLiteral("0"));
    risposte << 9;
    c<QPushButton>("C6")->click();
    EXPECT_EQ(testo("L6"), QStringLiteral("Fornitore:"));
    EXPECT_EQ(testo("L5"), QStringLiteral("Cartoleria Verdi"));
    // Sales: the payments command reads "Incassi".
    c<optgroup_base>("OG1")->opzione(2)->click();
    EXPECT_EQ(c<label_cmd>("LC3")->text().trimmed(), QStringLiteral("Incassi"));
    r.poi(QStringLiteral("N"));
    c<label_cmd>("Chiudi")->clic();
}

TEST_F(FormPartite, PagineConFatturaDigitata)
{
    RisponditoreScriptato r;
    apri(diTipo(-2));
    testataFattura(QStringLiteral("12"), QStringLiteral("1220,00"));
    riga(0, "401001", "22", "A", "1000");
    c<QPushButton>("AggiungiRiga")->click();
    riga(2, "102001", "", "D", "1220");
    const QString cartella = cartellaSchermate();
    const QString dir = cartella.isEmpty() ? QDir::tempPath() : cartella;
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(dir).filePath(QStringLiteral("partite_pagina1.png")),
                               {QStringLiteral("Griglia"), QStringLiteral("TE1"), QStringLiteral("OG2")}));
    c<label_cmd>("LC2")->clic();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 1);
    EXPECT_EQ(f->Qualepag->stringa().trimmed(), QStringLiteral("Dati Anagrafici"));
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(dir).filePath(QStringLiteral("partite_pagina2.png")),
                               {QStringLiteral("denom"), QStringLiteral("tipoclifo")}));
    r.poi(QStringLiteral("N"));
    c<label_cmd>("Chiudi")->clic();
}

// Page 2 lists the party types as they stand each time it is shown, and keeps the entry's own.
TEST_F(FormPartite, Pagina2RileggeITipiDiSoggetto)
{
    RisponditoreScriptato r;
    apri(diTipo(-2));
    c<label_cmd>("LC2")->clic();
    auto *tipo = c<combo_base>("tipoclifo");
    const int prima = tipo->count();
    tipo->setCurrentIndex(tipo->findData(QStringLiteral("P")));
    emit tipo->activated(tipo->currentIndex());
    const Matrice salvati = arraytipoanag;
    arraytipoanag.append(QVariantList{QStringLiteral("Ente pubblico"), QStringLiteral("E")});
    c<label_cmd>("LC1")->clic();
    c<label_cmd>("LC2")->clic();
    EXPECT_EQ(tipo->count(), prima + 1);
    EXPECT_GE(tipo->findData(QStringLiteral("E")), 0);
    EXPECT_EQ(tipo->currentData().toString(), QStringLiteral("P"));
    arraytipoanag = salvati;
    r.poi(QStringLiteral("N"));
    c<label_cmd>("Chiudi")->clic();
}

TEST_F(FormPartite, F3ApreLaPrimaNota)
{
    RisponditoreScriptato r;
    ASSERT_NE(otavrin, nullptr);
    ASSERT_TRUE(formAperti(QStringLiteral("PARTITA")).isEmpty());
    otavrin->tastifunzione(3, false);
    const QList<QWidget *> aperti = formAperti(QStringLiteral("PARTITA"));
    ASSERT_EQ(aperti.size(), 1);
    auto *form = qobject_cast<PARTITE *>(aperti.first());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->stato().testata.codspesa, 1);
    // Enter moves on from a header box.
    auto *te2 = form->findChild<textedit_base *>(QStringLiteral("TE2"));
    te2->setFocus();
    QTest::keyClick(te2, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), te2);
    form->chiudisubito();
    QApplication::processEvents();
}

// By name the form opens from its parameters, or a new entry without any; a list of positions
// opens nothing.
TEST_F(FormPartite, ApertaPerNomeDaiSuoiParametri)
{
    RisponditoreScriptato r;
    const auto aperta = [] {
        const QList<QWidget *> aperti = formAperti(QStringLiteral("PARTITA"));
        return aperti.isEmpty() ? nullptr : qobject_cast<PARTITE *>(aperti.first());
    };
    const auto chiudi = [&] {
        if (PARTITE *form = aperta())
            form->chiudisubito();
        QApplication::processEvents();
    };
    ParametriApertura fattura;
    fattura.tipo = -2;
    fattura.datareg = QDate(2012, 3, 5);
    fattura.importo = 1220.10;
    apriForm(QStringLiteral("PARTITE"), {QVariant::fromValue(fattura)}, false);
    ASSERT_NE(aperta(), nullptr);
    EXPECT_EQ(aperta()->stato().testata.codspesa, CODSPESA_FATTURA);
    EXPECT_EQ(aperta()->stato().testata.settore, SETTORE_VENDITE);
    EXPECT_DOUBLE_EQ(aperta()->stato().testata.importot, 1220.10);
    chiudi();
    apriForm(QStringLiteral("PARTITE"), {}, false);
    ASSERT_NE(aperta(), nullptr);
    EXPECT_EQ(aperta()->stato().testata.codspesa, CODSPESA_MOVIMENTO);
    chiudi();
    apriForm(QStringLiteral("PARTITE"), {false, 0, 0, -2}, false);
    EXPECT_EQ(aperta(), nullptr);
}

TEST(DialoghiPartite, NaturaEAnteprimaIva)
{
    caricaarrays();
    // Clicking "IVAS" and then "Annulla" answers "".
    CD_NATMV n;
    n.show();
    ASSERT_EQ(n.Lista1->rowCount(), 7);
    const int ivas = n.Lista1->rowCount() - 1;
    ASSERT_EQ(n.Lista1->item(ivas, 0)->text(), QStringLiteral("IVAS"));
    n.Lista1->cellClicked(ivas, 0);
    EXPECT_EQ(n.Unload().toString(), QStringLiteral("IVAS"));
    n.findChild<QPushButton *>(QStringLiteral("Annulla"))->click();
    EXPECT_TRUE(n.Unload().toString().isEmpty());
    // A double click chooses and closes.
    CD_NATMV d;
    d.show();
    d.Lista1->cellDoubleClicked(0, 0);
    EXPECT_EQ(d.Unload().toString(), QStringLiteral("VP1"));
    EXPECT_FALSE(d.isVisible());
    // The VAT preview shows its eight values; "Trasporta" answers true, "Annulla" false.
    AnteprimaIva a;
    a.importo = 100;
    a.codice = QStringLiteral("50");
    a.aliquota = 20;
    a.indetraibile = 50;
    a.costo = 110;
    a.ivaDetraibile = 10;
    a.ivaIndetraibile = 10;
    a.iva = 20;
    CD_CLIVA v({.anteprima = a, .valuta = 2});
    v.show();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Calcolo presuntivo dell' IVA"));
    EXPECT_EQ(v.findChild<QLineEdit *>(QStringLiteral("Imponibile"))->text(), QStringLiteral("110,00"));
    EXPECT_EQ(v.findChild<QLineEdit *>(QStringLiteral("Imposta"))->text(), QStringLiteral("20,00"));
    EXPECT_EQ(v.findChild<QLineEdit *>(QStringLiteral("IvaDetraibile"))->text(), QStringLiteral("10,00"));
    EXPECT_EQ(v.findChild<QPushButton *>(QStringLiteral("OK"))->text(), QStringLiteral("&Trasporta"));
    v.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    EXPECT_TRUE(v.Unload().toBool());
    CD_CLIVA w({.anteprima = a, .valuta = 2});
    w.show();
    w.findChild<QPushButton *>(QStringLiteral("Annulla"))->click();
    EXPECT_FALSE(w.Unload().toBool());
}

} // namespace

// ---- the due dates and notes page ----

// Payment terms in the table and in the array the page offers: immediate, 30/60/90 days end of
// month, 30 days by bank receipt.
class FormPartiteScadenze : public FormPartite {
protected:
    void SetUp() override
    {
        FormPartite::SetUp();
        ASSERT_TRUE(libro->esegui(QStringLiteral("DELETE FROM czelnor.condpag")));
        ASSERT_TRUE(libro->esegui(QStringLiteral(
            "INSERT INTO czelnor.condpag (codice, descr, giorni1, giorni2, giorni3, finemese, conriba) VALUES "
            "(1, 'Rimessa diretta', 0, 0, 0, '', ''), (2, '30/60/90 gg. f.m.', 30, 60, 90, 'SI', ''), "
            "(3, 'RIBA 30 gg.', 30, 0, 0, '', 'R')")));
        const auto termini = leggicond();
        ASSERT_TRUE(termini);
        costruisciArrayCondpag(*termini);
        valute = arrayvaluta;
        arrayvaluta = {{QStringLiteral("Lire"), QStringLiteral("L."), 1936.27, 1},
                       {QStringLiteral("Euro"), QStringLiteral("E"), 1.0, 2},
                       {QStringLiteral("Dollaro USA"), QStringLiteral("$"), 1.3055, 7}};
    }
    void TearDown() override
    {
        FormPartite::TearDown();
        arrayvaluta = valute;
    }
    Matrice valute;
    template <class T = textedit_base> T *p4(const char *nome) { return cp<T>(4, nome); }
    // Chooses a row of the payment terms with the keyboard from the row above it, as a user
    // does: the focus goes to the first due date, and leaving the list computes the due dates.
    void scegliTermini(int riga)
    {
        auto *cb = p4<combo_base>("CB3");
        cb->setFocus();
        cb->setCurrentIndex(riga - 1);
        QTest::keyClick(cb, Qt::Key_Down);
    }
    // The due items of the entry in the schedule: date, amount, code, description.
    QStringList scadenze(int numreg)
    {
        QStringList v;
        const auto r = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT datascad, importo, codelab, descrscad FROM czelnor.scadenze WHERE numpartita = ? "
                           "ORDER BY datascad"),
            {numreg});
        EXPECT_TRUE(r);
        for (int i = 0; r && i < r->righe(); ++i)
            v << QStringLiteral("%1 %2 %3 %4")
                     .arg(formatoData(r->data(i, 0)), QString::number(r->numero(i, 1), 'f', 2))
                     .arg(r->intero(i, 2))
                     .arg(r->testo(i, 3).trimmed());
        return v;
    }
    // A stored entry opened as the search opens it: modal, shown by its opener.
    void riapri(int numreg)
    {
        apri(ParametriApertura::memorizzata(numreg));
        f->show();
        f->activateWindow();
        QApplication::processEvents();
    }
    // A sales invoice of fees: 1000 with VAT 22 and a withholding of 200, the customer's 1020.
    void fatturaVendita(const QString &numero)
    {
        apri(diTipo(-2));
        testataFattura(numero, QStringLiteral("1220,00"));
        riga(0, "401001", "22", "A", "1000");
        c<QPushButton>("AggiungiRiga")->click();
        riga(2, "102005", "", "D", "200");
        c<QPushButton>("AggiungiRiga")->click();
        riga(3, "102001", "", "D", "1020");
    }
};

TEST_F(FormPartiteScadenze, TerminiDiPagamentoERegistrazione)
{
    RisponditoreScriptato r;
    fatturaVendita(QStringLiteral("1"));
    c<label_cmd>("LC4")->clic();
    ASSERT_EQ(f->Pageframe1->currentIndex(), 3);
    EXPECT_EQ(f->Qualepag->stringa().trimmed(), QStringLiteral("Scadenze e Note"));
    // An unsettled sales invoice: the terms are offered, the payment entry's controls are not.
    EXPECT_TRUE(p4<combo_base>("CB3")->isVisibleTo(f.get()));
    EXPECT_FALSE(p4<check_base>("CK2")->isVisibleTo(f.get()));
    EXPECT_FALSE(p4("TE7")->isVisibleTo(f.get()));
    EXPECT_FALSE(p4<QPushButton>("C5")->isVisibleTo(f.get()));
    EXPECT_FALSE(p4<QPushButton>("C4")->isVisibleTo(f.get()));
    EXPECT_TRUE(p4<QPushButton>("C2")->isVisibleTo(f.get()));
    EXPECT_FALSE(p4<QPushButton>("C2")->isEnabled());
    EXPECT_EQ(p4<label_base>("L20")->text(), QStringLiteral("Euro"));
    EXPECT_EQ(p4<label_base>("Lb18")->text(), QStringLiteral("c/euro:"));
    ASSERT_EQ(p4<combo_base>("CB3")->count(), 4);
    EXPECT_TRUE(p4<combo_base>("CB3")->itemText(0).isEmpty());
    // 30/60/90 days end of month from 14 March 2012: three instalments of the amount, the last
    // one taking the cent left; the third date is not on the page.
    scegliTermini(2);
    EXPECT_EQ(QApplication::focusWidget(), p4("TE3"));
    EXPECT_EQ(f->stato().testata.codclifexp, QStringLiteral("2"));
    p4("TE5")->setFocus();  // leaving the first date with the second set: no message
    EXPECT_EQ(p4("TE3")->text(), QStringLiteral("30-04-2012"));
    EXPECT_EQ(p4("TE4")->text(), QStringLiteral("31-05-2012"));
    EXPECT_EQ(p4("TE5")->text(), QStringLiteral("406,67"));
    EXPECT_EQ(p4("TE6")->text(), QStringLiteral("406,67"));
    EXPECT_EQ(f->stato().dataterzascad, QDate(2012, 6, 30));
    // Both dates set: "Genera scadenze" opens the schedule on a new item of this entry.
    ASSERT_TRUE(p4<QPushButton>("C4")->isVisibleTo(f.get()));
    ParametriScadenzario schedario;
    f->findChild<PaginaScadenze *>()->apriscadenzario = [&](const ParametriScadenzario &a) { schedario = a; };
    p4<QPushButton>("C4")->click();
    EXPECT_EQ(schedario, (ParametriScadenzario{.llmodal = true,
                                               .partita = 0,
                                               .codice = 102,
                                               .causale = QStringLiteral("F. 1: Onorari pratica Bianchi")}));
    // The print note keeps 40 characters.
    digita(p4("TE2"), QString(45, u'x'));
    EXPECT_EQ(f->stato().testata.notauffici, QString(40, u'x'));
    const QString cartella = cartellaSchermate();
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella.isEmpty() ? QDir::tempPath() : cartella).filePath(QStringLiteral("partite_pagina4.png")),
                               {QStringLiteral("CB3"), QStringLiteral("Grid1"), QStringLiteral("CB2")}));

    // Saved: the entry's three due items are in the schedule, written with it.
    c<label_cmd>("Registra")->clic();
    ASSERT_TRUE(f->stato().bloccamodifiche);
    const int numreg = f->stato().testata.numreg;
    ASSERT_GT(numreg, 0);
    EXPECT_EQ(scadenze(numreg), (QStringList{QStringLiteral("30-04-2012 406.67 102 F. 1: Bianchi Srl"),
                                             QStringLiteral("31-05-2012 406.67 102 F. 1: Bianchi Srl"),
                                             QStringLiteral("30-06-2012 406.66 102 F. 1: Bianchi Srl")}));
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.scadenze")).toInt(), 3);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT datascadf2 FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toDate(),
              QDate(2012, 5, 31));
}

TEST_F(FormPartiteScadenze, DateAManoERibaSuUnAcquisto)
{
    RisponditoreScriptato r;
    apri(diTipo(-12));
    digita("TE2", QStringLiteral("14-03-2012"));
    digita("TE4", QStringLiteral("10-03-2012"));
    digita("TE5", QStringLiteral("A-1"));
    digita("TE3", QStringLiteral("1220,00"));
    digita("TE1", QStringLiteral("Cancelleria di marzo"));
    digita("TE14", QStringLiteral("9"));
    riga(0, "301001", "22", "D", "1000");
    c<QPushButton>("AggiungiRiga")->click();
    riga(2, "201001", "", "A", "1220");
    c<label_cmd>("LC4")->clic();
    EXPECT_FALSE(p4<QPushButton>("C2")->isVisibleTo(f.get()));
    // RIBA by hand: position 4 of the entry code.
    p4<check_base>("CK3")->click();
    EXPECT_EQ(f->stato().codpartita4, QStringLiteral("R"));
    // A first date of last year is pointed out; with the second empty the first instalment is
    // the whole amount.
    r.poi(QStringLiteral("S"), QStringLiteral("Controllare l'anno indicato"));
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo calcolato automaticamente."));
    digita(p4("TE3"), QStringLiteral("15-04-2011"));
    EXPECT_EQ(p4("TE3")->text(), QStringLiteral("15-04-2011"));
    EXPECT_DOUBLE_EQ(f->stato().testata.impscad1, 1220);
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo calcolato automaticamente."));
    digita(p4("TE3"), QStringLiteral("15-04-2012"));
    digita(p4("TE5"), QStringLiteral("600"));
    // The second date takes the remainder.
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo calcolato automaticamente."));
    digita(p4("TE4"), QStringLiteral("15-05-2012"));
    EXPECT_EQ(p4("TE6")->text(), QStringLiteral("620,00"));
    EXPECT_EQ(r.rimasti(), 0);
    c<label_cmd>("Registra")->clic();
    ASSERT_TRUE(f->stato().bloccamodifiche);
    const int numreg = f->stato().testata.numreg;
    EXPECT_EQ(scadenze(numreg), (QStringList{QStringLiteral("15-04-2012 600.00 111 F. A-1: Cartoleria Verdi"),
                                             QStringLiteral("15-05-2012 620.00 111 F. A-1: Cartoleria Verdi")}));
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT codpartita FROM czelnor.partcapo WHERE numreg = ?"), {numreg}).toString(),
              QStringLiteral("   R"));
}

// An invoice saved with its due dates from the terms, then reopened: its due items are listed, a
// save without changes writes none again, a changed date replaces its own item, and the terms no
// longer compute the dates.
TEST_F(FormPartiteScadenze, RiapertaConLeSueScadenze)
{
    RisponditoreScriptato r;
    fatturaVendita(QStringLiteral("1"));
    c<label_cmd>("LC4")->clic();
    scegliTermini(2);
    c<label_cmd>("Registra")->clic();
    const int numreg = f->stato().testata.numreg;
    ASSERT_GT(numreg, 0);
    f.reset();
    const QStringList prime = scadenze(numreg);
    ASSERT_EQ(prime.size(), 3);

    riapri(numreg);
    c<label_cmd>("LC4")->clic();
    EXPECT_EQ(p4("TE3")->text(), QStringLiteral("30-04-2012"));
    // "Cerca": the entry's items by date.
    auto *elenco = p4<QTableWidget>("Grid1");
    EXPECT_EQ(elenco->rowCount(), 0);
    p4<QPushButton>("C1")->click();
    ASSERT_EQ(elenco->rowCount(), 3);
    EXPECT_EQ(elenco->item(0, 0)->text(), QStringLiteral("30-04-2012"));
    EXPECT_EQ(elenco->item(0, 1)->text(), QStringLiteral("406,67"));
    EXPECT_EQ(elenco->item(2, 2)->text(), QStringLiteral("F. 1: Bianchi Srl"));
    // The stored invoice has its withholding: the attestation is offered, received for sales.
    EXPECT_TRUE(p4<check_base>("CK1")->isVisibleTo(f.get()));
    EXPECT_EQ(p4<label_base>("L13")->text(), QStringLiteral("200,00"));
    EXPECT_EQ(p4<label_base>("L4")->text(), QStringLiteral("Pervenuto"));
    EXPECT_EQ(p4<combo_base>("CB2")->currentText(), QStringLiteral("Euro"));
    EXPECT_FALSE(p4("TE12")->isEnabled());
    const QString cartella = cartellaSchermate();
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella.isEmpty() ? QDir::tempPath() : cartella).filePath(QStringLiteral("partite_pagina4_riaperta.png")),
                               {QStringLiteral("CK1"), QStringLiteral("Grid1"), QStringLiteral("L13")}));
    // Saved unchanged: nothing new in the schedule.
    c<label_cmd>("Registra")->clic();
    EXPECT_FALSE(f->isVisible());
    f.reset();
    EXPECT_EQ(scadenze(numreg), prime);

    riapri(numreg);
    c<label_cmd>("LC4")->clic();
    // Other terms do not compute the dates of an entry that has them.
    scegliTermini(3);
    EXPECT_EQ(p4("TE3")->text(), QStringLiteral("30-04-2012"));
    EXPECT_EQ(p4("TE4")->text(), QStringLiteral("31-05-2012"));
    digita(p4("TE3"), QStringLiteral("15-05-2012"));
    c<label_cmd>("Registra")->clic();
    EXPECT_FALSE(f->isVisible());
    f.reset();
    EXPECT_EQ(scadenze(numreg), (QStringList{QStringLiteral("15-05-2012 406.67 102 F. 1: Bianchi Srl"),
                                             QStringLiteral("31-05-2012 406.67 102 F. 1: Bianchi Srl"),
                                             QStringLiteral("30-06-2012 406.66 102 F. 1: Bianchi Srl")}));

    // Collected by bank receipt: an item picked in the list becomes the amount of an SBF advance
    // on the collections page.
    riapri(numreg);
    c<label_cmd>("LC4")->clic();
    p4<check_base>("CK3")->click();
    EXPECT_EQ(f->stato().codpartita4, QStringLiteral("R"));
    EXPECT_FALSE(p4<QPushButton>("C2")->isEnabled());
    p4<QPushButton>("C1")->click();
    auto *voci = p4<QTableWidget>("Grid1");
    ASSERT_EQ(voci->rowCount(), 3);
    QApplication::processEvents();
    QTest::mouseClick(voci->viewport(), Qt::LeftButton, {}, voci->visualItemRect(voci->item(2, 0)).center());
    EXPECT_DOUBLE_EQ(f->stato().importoscad, 406.66);
    ASSERT_TRUE(p4<QPushButton>("C2")->isEnabled());
    p4<QPushButton>("C2")->click();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(f->stato().controlli.importoPagamento, 406.66);
    EXPECT_TRUE(f->stato().controlli.anticipoSbf);
    r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche?"));
    c<label_cmd>("Chiudi")->clic();
}

// The collection entry of a sales invoice: the deferred-VAT mark, its invoice's number and "Apri".
TEST_F(FormPartiteScadenze, IncassoConIvaSospesaEFatturaOrigine)
{
    RisponditoreScriptato r;
    Partita fattura;
    fattura.testata = libro->testata(50, QDate(2012, 3, 1), SETTORE_VENDITE, CODSPESA_FATTURA);
    fattura.testata.codocum = QStringLiteral("7");
    fattura.testata.importot = 500;
    fattura.righe = {LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 500),
                     LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 500)};
    ASSERT_TRUE(libro->registra(fattura, 500));
    Partita incasso;
    incasso.testata = libro->testata(51, QDate(2012, 4, 2), SETTORE_VENDITE, CODSPESA_FATTURA);
    incasso.testata.tipo = true;
    incasso.testata.madrerata = 50;
    incasso.testata.codocum = QStringLiteral("7");
    incasso.testata.importot = 500;
    incasso.testata.datasaldo = QDate(2012, 4, 2);
    incasso.testata.saldato = true;
    incasso.righe = {LibroProva::riga(QStringLiteral("101002"), QStringLiteral("D"), 500),
                     LibroProva::riga(QStringLiteral("102001"), QStringLiteral("A"), 500)};
    ASSERT_TRUE(libro->registra(incasso, 510));

    riapri(51);
    c<label_cmd>("LC4")->clic();
    EXPECT_FALSE(p4<combo_base>("CB3")->isVisibleTo(f.get()));
    EXPECT_TRUE(p4("TE7")->isVisibleTo(f.get()));
    EXPECT_EQ(p4("TE7")->text(), QStringLiteral("50"));
    ASSERT_TRUE(p4<QPushButton>("C5")->isVisibleTo(f.get()));
    auto *iva = p4<check_base>("CK2");
    ASSERT_TRUE(iva->isVisibleTo(f.get()));
    EXPECT_FALSE(iva->isChecked());
    iva->click();
    EXPECT_EQ(f->stato().testata.tipofatven, 9);
    // Removing the mark asks first: "No" keeps it.
    r.poi(QStringLiteral("N"), QStringLiteral("Confermi di togliere l'indicazione"));
    iva->click();
    EXPECT_TRUE(iva->isChecked());
    EXPECT_EQ(f->stato().testata.tipofatven, 9);
    // "Apri" asks about the change first: "Annulla" keeps the form, "Non Registrare" drops the
    // change and the form answers the invoice.
    r.poi(QStringLiteral("A"), QStringLiteral("Vuoi registrare le modifiche?"));
    p4<QPushButton>("C5")->click();
    EXPECT_TRUE(f->isVisible());
    r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche?"));
    p4<QPushButton>("C5")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->Unload().toInt(), 50);
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT tipofatven FROM czelnor.partcapo WHERE numreg = 51")).toInt(), 0);
}

// ---- the reclassification pages ----

class FormPartiteRiclassifica : public FormPartiteRiaperta {
protected:
    // The reclassified scheme: groups, accounts and sub-accounts.
    void piano()
    {
        ASSERT_TRUE(libro->esegui(QStringLiteral(
            "INSERT INTO czelnor.econricl (idricl, descr, riferto) VALUES ('100000', 'Ricavi', ''), "
            "('101000', 'Ricavi professionali', ''), ('101001', 'Onorari giudiziali', ''), "
            "('101002', 'Onorari stragiudiziali', ''), ('200000', 'Costi', ''), ('201000', 'Costi generali', ''), "
            "('201001', 'Cancelleria', '')")));
    }
    QTableWidget *griglia(int pagina) { return cp<QTableWidget>(pagina, "Grid1"); }
    void doppioClic(QTableWidget *g, int riga)
    {
        QApplication::processEvents();
        const QPoint p = g->visualItemRect(g->item(riga, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    void clic(QTableWidget *g, int riga)
    {
        QApplication::processEvents();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(riga, 0)).center());
    }
    // The current line of page 1, then "Riclassificazione".
    void riclassifica(int riga)
    {
        FormPartite::griglia()->setCurrentCell(riga, DESCR);
        cp<QPushButton>(1, "C7")->click();
    }
    // "Riclassificazione" on a line, the target and the percentage typed, "AGGIORNA" answered
    // with the message it gives.
    void aggiorna(RisponditoreScriptato &r, int riga, const char *destinazione, const char *percentuale, const QString &messaggio)
    {
        riclassifica(riga);
        cp(5, "TE1")->setText(QString::fromLatin1(destinazione));
        digita(cp(5, "TE2"), QString::fromLatin1(percentuale));
        r.poi(QStringLiteral("S"), messaggio);
        cp<QPushButton>(5, "C1")->click();
    }
    int righeRiclassificate() { return libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partricl")).toInt(); }
};

TEST_F(FormPartiteRiclassifica, RiclassificataElencataEliminataConLaPartita)
{
    RisponditoreScriptato r;
    const int numreg = fatturaRiaperta();
    ASSERT_GT(numreg, 0);
    const QString cartella = cartellaSchermate().isEmpty() ? QDir::tempPath() : cartellaSchermate();
    // Without a scheme there is nothing to reclassify onto.
    r.poi(QStringLiteral("S"), QStringLiteral("Non risulta impostato il piano di riclassificazione."));
    riclassifica(0);
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);
    piano();

    // The fee line: its account, side and amount; the scheme; 100 percent proposed.
    riclassifica(0);
    ASSERT_EQ(f->Pageframe1->currentIndex(), 4);
    EXPECT_EQ(cp<label_base>(5, "L3")->text(), QStringLiteral("401001"));
    EXPECT_EQ(cp<label_base>(5, "L5")->text(), QStringLiteral("A"));
    EXPECT_EQ(cp<label_base>(5, "L7")->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(cp(5, "TE2")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(cp(5, "TE3")->text(), QStringLiteral("Onorari pratica Bianchi"));
    ASSERT_EQ(griglia(5)->rowCount(), 7);
    EXPECT_EQ(griglia(5)->item(2, 1)->text(), QStringLiteral("Onorari giudiziali"));
    // A group row is not a target; a sub-account is.
    doppioClic(griglia(5), 0);
    EXPECT_TRUE(cp(5, "TE1")->text().isEmpty());
    doppioClic(griglia(5), 2);
    EXPECT_EQ(cp(5, "TE1")->text(), QStringLiteral("101001"));
    digita(cp(5, "TE2"), QStringLiteral("60"));
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella).filePath(QStringLiteral("partite_pagina5.png")),
                               {QStringLiteral("Grid1"), QStringLiteral("C1"), QStringLiteral("L3")}));
    r.poi(QStringLiteral("S"), QStringLiteral("L'operazione è stata registrata."));
    cp<QPushButton>(5, "C1")->click();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);
    EXPECT_EQ(righeRiclassificate(), 1);
    // 50 percent more is refused with the 40 left; the page stays for a correction; "Annulla".
    aggiorna(r, 0, "101002", "50", QStringLiteral("La percentuale utilizzabile è pari a 40,00"));
    EXPECT_EQ(f->Pageframe1->currentIndex(), 4);
    cp<QPushButton>(5, "C2")->click();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);
    EXPECT_EQ(righeRiclassificate(), 1);
    // The VAT line on its own account, 150 percent taken as 100.
    aggiorna(r, 1, "201001", "150", QStringLiteral("L'operazione è stata registrata."));
    EXPECT_EQ(righeRiclassificate(), 2);

    // The entry's rows on page 6.
    cp<QPushButton>(1, "C8")->click();
    ASSERT_EQ(f->Pageframe1->currentIndex(), 5);
    QTableWidget *elenco = griglia(6);
    ASSERT_EQ(elenco->rowCount(), 2);
    const QStringList prima = {elenco->item(0, 0)->text(), elenco->item(0, 1)->text(), elenco->item(0, 2)->text(),
                               elenco->item(0, 3)->text(), elenco->item(0, 4)->text(), elenco->item(0, 5)->text()};
    EXPECT_EQ(prima, (QStringList{QStringLiteral("401001"), QStringLiteral("101001"), QStringLiteral("1.000,00"),
                                  QStringLiteral("A"), QStringLiteral("60,00"), QStringLiteral("Onorari pratica Bianchi")}));
    EXPECT_EQ(elenco->item(1, 4)->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella).filePath(QStringLiteral("partite_pagina6.png")),
                               {QStringLiteral("Grid1"), QStringLiteral("C2")}));
    // "Elimina" without a chosen row.
    r.poi(QStringLiteral("S"), QStringLiteral("Non risulta selezionata una contropartita."));
    cp<QPushButton>(6, "C2")->click();
    // The row clicked, asked about, deleted; the list stays as it was.
    clic(elenco, 0);
    const QString id = elenco->item(0, 6)->text();
    EXPECT_EQ(cp(6, "TE1")->text(), id);
    r.poi(QStringLiteral("N"), QStringLiteral("Sei sicuro di voler eliminare la scrittura n. ") + id + QStringLiteral(" ?"));
    cp<QPushButton>(6, "C2")->click();
    EXPECT_EQ(righeRiclassificate(), 2);
    r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro di voler eliminare la scrittura n. ") + id);
    r.poi(QStringLiteral("S"), QStringLiteral("L'eliminazione è stata eseguita."));
    cp<QPushButton>(6, "C2")->click();
    EXPECT_EQ(righeRiclassificate(), 1);
    EXPECT_EQ(elenco->rowCount(), 2);
    // Again on the same id: asked, and nothing to delete.
    r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro"));
    cp<QPushButton>(6, "C2")->click();
    EXPECT_EQ(righeRiclassificate(), 1);
    cp<QPushButton>(6, "C1")->click();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);

    // The entry deleted takes its rows with it.
    r.poi(QStringLiteral("S"), QStringLiteral("Sei sicuro di voler eliminare questa scheda?"));
    c<label_cmd>("Elimina")->clic();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo")).toInt(), 0);
    EXPECT_EQ(righeRiclassificate(), 0);
}

TEST_F(FormPartiteRiclassifica, RifiutataSuUnaScritturaNonRegistrata)
{
    RisponditoreScriptato r;
    piano();
    apri({});
    riga(0, "401001", "", "A", "100");
    r.poi(QStringLiteral("S"), QStringLiteral("La scrittura non è ancora registrata"));
    riclassifica(0);
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);
    r.poi(QStringLiteral("S"), QStringLiteral("Non risulta alcuna scrittura riferita alla contabile."));
    cp<QPushButton>(1, "C8")->click();
    EXPECT_EQ(f->Pageframe1->currentIndex(), 0);
    EXPECT_EQ(righeRiclassificate(), 0);
    r.poi(QStringLiteral("N"), QStringLiteral("Vuoi registrare le modifiche?"));
    c<label_cmd>("Chiudi")->clic();
}

// The terms chosen before the amount and the document date are typed: the save computes the due
// dates again with them. A date typed over those of the terms stays as typed.
TEST_F(FormPartiteScadenze, TerminiPrimaDellImportoEDataCorretta)
{
    RisponditoreScriptato r;
    apri(diTipo(-2));
    c<label_cmd>("LC4")->clic();
    scegliTermini(2);
    EXPECT_DOUBLE_EQ(f->stato().testata.impscad1, 0);
    c<label_cmd>("LC1")->clic();
    testataFattura(QStringLiteral("1"), QStringLiteral("1220,00"));
    riga(0, "401001", "22", "A", "1000");
    c<QPushButton>("AggiungiRiga")->click();
    riga(2, "102001", "", "D", "1220");
    c<label_cmd>("Registra")->clic();
    ASSERT_TRUE(f->stato().bloccamodifiche);
    EXPECT_EQ(scadenze(f->stato().testata.numreg),
              (QStringList{QStringLiteral("30-04-2012 406.67 102 F. 1: Bianchi Srl"), QStringLiteral("31-05-2012 406.67 102 F. 1: Bianchi Srl"),
                           QStringLiteral("30-06-2012 406.66 102 F. 1: Bianchi Srl")}));
    f.reset();

    fatturaVendita(QStringLiteral("2"));
    c<label_cmd>("LC4")->clic();
    scegliTermini(2);
    digita(p4("TE3"), QStringLiteral("20-04-2012"));
    // Other terms, of one date by bank receipt: the first date is theirs, the second and the
    // third go.
    scegliTermini(3);
    EXPECT_EQ(p4("TE3")->text(), QStringLiteral("13-04-2012"));
    EXPECT_TRUE(p4("TE4")->text().isEmpty());
    EXPECT_FALSE(f->stato().dataterzascad.isValid());
    EXPECT_TRUE(p4<check_base>("CK3")->isChecked());
    // The date typed over it, with no second date: the whole amount.
    r.poi(QStringLiteral("S"), QStringLiteral("Controlla l'importo calcolato automaticamente."));
    digita(p4("TE3"), QStringLiteral("20-04-2012"));
    EXPECT_EQ(r.rimasti(), 0);
    c<label_cmd>("Registra")->clic();
    ASSERT_TRUE(f->stato().bloccamodifiche);
    EXPECT_EQ(scadenze(f->stato().testata.numreg), (QStringList{QStringLiteral("20-04-2012 1220.00 112 F. 2: Bianchi Srl")}));
}
