// The set-up dialog of the customer and supplier list, driven through its controls: the checks
// of the header on save (nothing written when one fails), "Registra" and the format buttons
// that save first, "Annulla" that drops what was not registered, the codes of a linked company
// matched with its family's by code, the searches; the format choice; screenshots of the pages.
#include "fiscal/tests/controlliform.h"
#include "fiscal/ui/cd_expcf.h"
#include "fiscal/ui/cd_spesom.h"
#include "fiscal/ui/formfiscal.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/ui/parametriform.h"
#include "frame/tests/formfinte.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/avviotest.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A complete header of a natural person, as stored.
const QList<QPair<const char *, const char *>> TESTATA = {
    {"t4", "0"},     {"t7", "RSSMRA80A01H501U"}, {"t8", "01234567897"}, {"t12", "Rossi"}, {"t13", "Mario"},
    {"t14", "M"},    {"t15", "01011980"},        {"t16", "Roma"},        {"t17", "RM"},    {"t18", "2012"},
    {"t19", "0"},    {"t20", "1"},               {"t21", "1"},
};

// Opens the dialog on three stored codes, of which E1 alone is marked. The constructor's argument
// picks the kind of company: 2 is a stand-alone one, 1 a linked one whose codes come from its
// family. The header is not stored here, because one test needs the empty table; the others call
// testataValida first.
class ImpostazioniElenco : public ::testing::Test {
protected:
    explicit ImpostazioniElenco(int qualecont = 2) : amb(qualecont) {}
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        // The year that a new header proposes in t18.
        odatigen->esercur = 2012;
        registraFormFiscal();
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr, noelenco) "
                                              "VALUES (1, '22', 'IVA 22%', 22, 0, ''), (2, '10', 'IVA 10%', 10, 0, ''), "
                                              "(3, 'E1', 'Esente art. 10', 0, 0, '*')")));
        // Ids 1 to 3 are taken by the rows above, so the next code added has to get 4.
        ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = 4 WHERE tabella = 'fcodiva'")));
    }
    void testataValida()
    {
        QStringList campi{QStringLiteral("dataagg")};
        QVariantList valori{QStringLiteral("1")};
        for (const auto &[campo, valore] : TESTATA) {
            campi << QString::fromLatin1(campo);
            valori << QString::fromLatin1(valore);
        }
        // One placeholder for each column: dataagg and the 13 fields of TESTATA make 14. The
        // values are bound, not pasted into the statement.
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.speclifo (%1) VALUES (%2)")
                                   .arg(campi.join(QLatin1Char(',')), QStringList(campi.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                               valori));
    }
    // The pointer lets a test destroy the dialog before it looks at the tables. The check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    std::unique_ptr<CD_SPESOM> apri()
    {
        auto f = std::make_unique<CD_SPESOM>();
        EXPECT_TRUE(f->Init());
        return f;
    }
    // The stored header and marks, in one text, to tell whether anything was written.
    QString archivio()
    {
        QString s;
        // The codes are read in id order, so two readings of an unchanged table give the same
        // text. The bar after each cell keeps a value that moves to the next column from going
        // unnoticed.
        for (const char *q : {"SELECT * FROM czelnor.speclifo", "SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"}) {
            auto r = odbzelnor->eseguiquery2(QString::fromLatin1(q));
            EXPECT_TRUE(r);
            for (int i = 0; r && i < r->righe(); ++i)
                for (int k = 0; k < r->numeroColonne(); ++k)
                    s += r->testo(i, k) + QLatin1Char('|');
        }
        return s;
    }
    // The mark is trimmed, so a blank one and an empty one compare alike.
    QString segno(const char *codice)
    {
        return amb.leggi(QStringLiteral("SELECT noelenco FROM czelnor.fcodiva WHERE codice = ?"), {QString::fromLatin1(codice)})
            .toString()
            .trimmed();
    }
    // Writes column 4, the mark, through the grid's model as an edit by the user would. Rows
    // follow the ids: 0 is 22, 1 is 10 and 2 is E1.
    static void marca(CD_SPESOM &f, int riga, const QString &valore)
    {
        auto *g = c<QTableView>(f, "griglia");
        ASSERT_TRUE(g->model()->setData(g->model()->index(riga, 4), valore));
    }
    AmbienteAzienda amb;
    RisponditoreScriptato avvisi;
};

// The same tables for a linked company. Here opening the dialog may itself rewrite the codes, so a
// test sets array_codiva before it calls apri.
class ImpostazioniElencoCollegata : public ImpostazioniElenco {
protected:
    ImpostazioniElencoCollegata() : ImpostazioniElenco(1) {}
};

} // namespace

// Every case spoils one box of a stored, acceptable header. The dialog is opened anew each time,
// and since nothing may be written, all the cases start from the same tables.
TEST_F(ImpostazioniElenco, TestataErrataRifiutataColCampoNominatoENullaScritto)
{
    testataValida();
    // The caption is the part of the message that names the refused box, so a refusal for some
    // other field would not satisfy the case.
    struct Caso {
        const char *campo;
        const char *valore;
        const char *didascalia;
    };
    const Caso casi[] = {
        {"t7", "RSSMRA80A01H501X", "7-CF"},                     // the check letter is U
        {"t7", "", "7-CF"},                                     // the obliged subject is required
        {"t8", "01234567890", "8-P.IVA"},                       // the check digit is 7
        {"t22", "BNCGPP60B02F205X", "22-CF"},                   // the check letter is H
        {"t5", "12A", "5-Prot. telematico"},                    // letters in a number
        {"t6", "1-2", "6-Prot.documento"},
        {"t20", "1a", "20-Progressivo invio"},
        {"t21", "0", "21-Totale invii"},                        // numbers above zero
        {"t23", "CAF", "23-N° Iscrizione C,A.F."},
        {"t18", "12", "18-Anno di riferimento"},
        {"t15", "31022000", "15-Data nasc."},                   // no such day
        {"t14", "X", "14-Sesso (M - F)"},
        {"t16", "Roma\tNord", "16-Luogo nasc."},               // a control character
    };
    const QString prima = archivio();
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.campo + std::string(" = ") + caso.valore);
        auto f = apri();
        // A change to the marks that is valid in itself. If the marks were saved before the header
        // was checked, the comparison of the tables would show it.
        marca(*f, 0, QStringLiteral("*"));
        c(*f, caso.campo)->setText(QString::fromUtf8(caso.valore));
        avvisi.poi(QStringLiteral("S"), QString::fromUtf8(caso.didascalia));
        clic(*f, "Registra");
        EXPECT_EQ(avvisi.rimasti(), 0);
        EXPECT_EQ(archivio(), prima);
        // The dialog stays on the header, the box as typed.
        EXPECT_EQ(f->pagina(), 3);
        EXPECT_EQ(c(*f, caso.campo)->text(), QString::fromUtf8(caso.valore).trimmed());
        // The format buttons save first: refused the same way, the dialog stays open.
        avvisi.poi(QStringLiteral("S"), QString::fromUtf8(caso.didascalia));
        clic(*f, "FormatoDati");
        // A refused save chooses no format, hence the answer 0.
        EXPECT_EQ(f->Unload().toInt(), 0);
        EXPECT_EQ(archivio(), prima);
    }
}

// An intermediary's tax code makes t24 and then t25 compulsory. The missing fields are reported
// one at a time, so each attempt to save gets one step further.
TEST_F(ImpostazioniElenco, IntermediarioSenzaImpegnoRifiutato)
{
    testataValida();
    auto f = apri();
    c(*f, "t22")->setText(QStringLiteral("BNCGPP60B02F205H"));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("24-Impegno alla ttrasmissione"));
    clic(*f, "Registra");
    // Index 0 is a real choice, stored as 1. Until it is made the field counts as missing, which
    // is why the next message moves on to t25.
    c<combo_base>(*f, "t24")->setCurrentIndex(0);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("25-Data dell'impegno"));
    clic(*f, "Registra");
    c(*f, "t25")->setText(QStringLiteral("31012013"));
    clic(*f, "Registra");
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t24 FROM czelnor.speclifo")).toString(), QStringLiteral("1"));
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t25 FROM czelnor.speclifo")).toString(), QStringLiteral("31012013"));
}

TEST_F(ImpostazioniElenco, RegistraTieneGliAsterischiEScriveLaTestata)
{
    testataValida();
    auto f = apri();
    // A stand-alone company: nothing is written at opening, no message.
    EXPECT_TRUE(avvisi.visti().isEmpty());
    // Three marks are followed here: an asterisk typed on 22 is kept, an x typed on 10 is stored
    // as no mark, and the asterisk already on E1 survives untouched.
    marca(*f, 0, QStringLiteral("*"));
    marca(*f, 1, QStringLiteral("x"));
    c(*f, "t13")->setText(QStringLiteral("Maria"));
    // The sex is accepted in a small letter and stored as a capital.
    c(*f, "t14")->setText(QStringLiteral("f"));
    clic(*f, "Registra");
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_EQ(segno("22"), QStringLiteral("*"));
    EXPECT_EQ(segno("10"), QString());
    EXPECT_EQ(segno("E1"), QStringLiteral("*"));
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t13 FROM czelnor.speclifo")).toString(), QStringLiteral("Maria"));
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t14 FROM czelnor.speclifo")).toString(), QStringLiteral("F"));
    // Saving leads back to the page of the codes and leaves the dialog open.
    EXPECT_EQ(f->pagina(), 1);
    EXPECT_TRUE(f->isVisible() || f->result() == 0);  // still open
}

// The answer for the spreadsheet is 2. The mark was never saved with Registra, so finding it in
// the table proves that the format button saves by itself.
TEST_F(ImpostazioniElenco, FormatoExcelRegistraPrimaDiRispondere)
{
    testataValida();
    auto f = apri();
    marca(*f, 1, QStringLiteral("*"));
    clic(*f, "FormatoExcel");
    EXPECT_EQ(f->Unload().toInt(), 2);
    EXPECT_EQ(segno("10"), QStringLiteral("*"));
}

TEST_F(ImpostazioniElenco, FormatoDatiContaICampiDellaTestata)
{
    testataValida();
    {
        auto f = apri();
        clic(*f, "FormatoDati");
        // The answer for the telematic file is 300 plus the number of header fields filled: with
        // the 13 of TESTATA it is 313. The zeros of t4 and t19 count as filled.
        EXPECT_EQ(f->Unload().toInt(), 300 + int(TESTATA.size()));
    }
    // Every one of the 22 fields stored and the trailer series empty.
    auto f = apri();
    c<combo_base>(*f, "t4")->setCurrentIndex(1);
    // These eight fields and t24, set below, join the 13 stored ones: 13 + 9 = 22, so the answer
    // becomes 322. The intermediary's code is typed in small letters and has to be stored in
    // capitals.
    const QList<QPair<const char *, const char *>> altri = {{"t5", "12345678901234567"}, {"t6", "000001"},
                                                            {"t9", "Studio"},            {"t10", "Roma"},
                                                            {"t11", "rm"},               {"t22", "bncgpp60b02f205h"},
                                                            {"t23", "00012"},            {"t25", "31012013"}};
    for (const auto &[campo, valore] : altri)
        c(*f, campo)->setText(QString::fromLatin1(valore));
    // The stored value is the index plus one: index 1 gives 2.
    c<combo_base>(*f, "t24")->setCurrentIndex(1);
    clic(*f, "FormatoDati");
    EXPECT_TRUE(avvisi.visti().isEmpty());
    EXPECT_EQ(f->Unload().toInt(), 322);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t22 FROM czelnor.speclifo")).toString(), QStringLiteral("BNCGPP60B02F205H"));
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t24 FROM czelnor.speclifo")).toString(), QStringLiteral("2"));
}

// Changes a mark, removes another and edits the header, then leaves by the button or by the
// keyboard. Both ways have to answer 0 and write nothing.
TEST_F(ImpostazioniElenco, AnnullaECtrlWLascianoLArchivioComEra)
{
    testataValida();
    const QString prima = archivio();
    for (bool ctrlw : {false, true}) {
        auto f = apri();
        f->show();
        marca(*f, 0, QStringLiteral("*"));
        marca(*f, 2, QString());
        c(*f, "t12")->setText(QStringLiteral("Bianchi"));
        // Setting the text from code does not emit this signal, so it is sent by hand to run
        // whatever the dialog does when the user leaves the box.
        Q_EMIT c(*f, "t12")->editingFinished();
        if (ctrlw)
            QTest::keyClick(c<QPushButton>(*f, "FormatoExcel"), Qt::Key_W, Qt::ControlModifier);
        else
            clic(*f, "Annulla");
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->Unload().toInt(), 0);
        // The dialog is destroyed before the tables are compared, so a write made while closing
        // would be caught too.
        f.reset();
        EXPECT_EQ(archivio(), prima);
    }
}

TEST_F(ImpostazioniElenco, TabellaVuotaUnaTestataNuovaColLAnno)
{
    auto f = apri();
    EXPECT_EQ(c(*f, "t18")->text(), QStringLiteral("2012"));
    // The marks of a set-up never started are saved without the header.
    marca(*f, 1, QStringLiteral("*"));
    clic(*f, "Registra");
    EXPECT_EQ(segno("10"), QStringLiteral("*"));
    // The proposed year alone does not make a header: no row is stored for it.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.speclifo")).toInt(), 0);
    // The telematic file needs it.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("4-Tipologia di invio"));
    clic(*f, "FormatoDati");
    EXPECT_EQ(f->Unload().toInt(), 0);
    // t4 and t19 are combo boxes and are chosen by index below; the other fields take their text.
    for (const auto &[campo, valore] : TESTATA)
        if (QByteArray(campo) != "t4" && QByteArray(campo) != "t19")
            c(*f, campo)->setText(QString::fromLatin1(valore));
    c<combo_base>(*f, "t4")->setCurrentIndex(0);
    c<combo_base>(*f, "t19")->setCurrentIndex(0);
    clic(*f, "FormatoDati");
    EXPECT_EQ(f->Unload().toInt(), 300 + int(TESTATA.size()));
    // The dialog writes this column itself when it creates the row, with the same value that
    // testataValida stores.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT dataagg FROM czelnor.speclifo")).toString(), QStringLiteral("1"));
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT t18 FROM czelnor.speclifo")).toString(), QStringLiteral("2012"));
}

TEST_F(ImpostazioniElenco, CercaConLaNaturaEIlCodiceDellaVerifica)
{
    // A form that records its arguments takes the place of the real search, so the test can read
    // what the dialog asked for.
    registraFinte({"RICERCHE"});
    // The list of openings is shared, so it is emptied for the count of five at the end to hold.
    FormFinta::aperture().clear();
    auto f = apri();
    clic(*f, "Ricerche");
    EXPECT_EQ(f->pagina(), 2);
    struct Caso {
        int natura, verifica, codice, naturaattesa;
    };
    // The search code is the number of the check plus 3, from 4 to 8. The nature passed on is the
    // one chosen, except for check 4, which asks for nature 1 even though 2 is selected.
    const Caso casi[] = {{1, 1, 4, 1}, {2, 2, 5, 2}, {2, 3, 6, 2}, {2, 4, 7, 1}, {2, 5, 8, 2}};
    for (const Caso &caso : casi) {
        c<optgroup_base>(*f, "natura")->opzione(caso.natura)->click();
        c<optgroup_base>(*f, "verifica")->opzione(caso.verifica)->click();
        clic(*f, "Cerca");
        ASSERT_FALSE(FormFinta::aperture().isEmpty());
        const ParametriRicerche a = FormFinta::aperture().last().argomenti.value(0).value<ParametriRicerche>();
        EXPECT_EQ(a.lnanag, 0);
        EXPECT_EQ(a.lnqualeric, caso.codice);
        EXPECT_EQ(a.lnnatclifo, caso.naturaattesa);
    }
    EXPECT_EQ(FormFinta::aperture().size(), 5);
    // The recording form goes and the module's own forms are registered again before the dialog is
    // used further.
    chiudiFinte();
    registraFormFiscal();
    clic(*f, "TornaIniziale");
    EXPECT_EQ(f->pagina(), 1);
}

// Codes are matched by their text, not by their place. The new 04 stands third in the family's
// list, where the table has E1 with its asterisk, so matching by place would wrongly give 04 a
// mark.
TEST_F(ImpostazioniElencoCollegata, CodiciAllineatiPerCodiceConISegni)
{
    // The family: "10" first, "22" with a new description, "04" new; "E1" is gone.
    array_codiva = {{QStringLiteral("10"), QStringLiteral("IVA 10%"), 10.0, 0.0},
                    {QStringLiteral("22"), QStringLiteral("IVA ordinaria 22%"), 22.0, 0.0},
                    {QStringLiteral("04"), QStringLiteral("IVA 4%"), 4.0, 0.0}};
    ASSERT_TRUE(amb.esegui(QStringLiteral("UPDATE czelnor.fcodiva SET noelenco = '*' WHERE codice IN ('22', '10')")));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("la tabella dei codici è stata aggiornata"));
    {
        auto f = apri();
        EXPECT_EQ(avvisi.rimasti(), 0);
    }
    EXPECT_EQ(segno("22"), QStringLiteral("*"));
    EXPECT_EQ(segno("10"), QStringLiteral("*"));
    EXPECT_EQ(segno("04"), QString());
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descr FROM czelnor.fcodiva WHERE codice = '22'")).toString(),
              QStringLiteral("IVA ordinaria 22%"));
    // The new code takes its id from the counter, which stood at 4. The rows that remain are 22,
    // 10 and 04, E1 having been removed.
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT id_codiva FROM czelnor.fcodiva WHERE codice = '04'")).toInt(), 4);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.fcodiva")).toInt(), 3);
    // Opened again on the same codes, in any order: nothing is rewritten, no message.
    const QString prima = archivio();
    // The same three codes in another order. No message is queued, because none is due when the
    // contents agree.
    array_codiva = {array_codiva[2], array_codiva[0], array_codiva[1]};
    auto f = apri();
    EXPECT_EQ(archivio(), prima);
    // Only the marks of a linked company's codes are editable.
    auto *g = c<QTableView>(*f, "griglia");
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g->model()->flags(g->model()->index(0, 4)) & Qt::ItemIsEditable);
}

// Neither rate is exact in binary: 0.285 is held slightly below its half, and times 100 gives
// 28.499999999999996; 1.005 falls short in the same way. Plain rounding of those values would
// store 0.28 and 1.00.
TEST_F(ImpostazioniElencoCollegata, LeAliquoteDellaFamigliaArrotondateComeOgniImporto)
{
    // Halves away from zero at the two decimals the table keeps: 0.285 is 0.29, 1.005 is 1.01.
    array_codiva = {{QStringLiteral("22"), QStringLiteral("IVA 22%"), 22.0, 0.0},
                    {QStringLiteral("H1"), QStringLiteral("Aliquota di prova"), 0.285, 1.005}};
    avvisi.poi(QStringLiteral("S"), QStringLiteral("la tabella dei codici è stata aggiornata"));
    {
        auto f = apri();
        EXPECT_EQ(avvisi.rimasti(), 0);
    }
    EXPECT_DOUBLE_EQ(amb.leggi(QStringLiteral("SELECT perc FROM czelnor.fcodiva WHERE codice = 'H1'")).toDouble(), 0.29);
    EXPECT_DOUBLE_EQ(amb.leggi(QStringLiteral("SELECT indetr FROM czelnor.fcodiva WHERE codice = 'H1'")).toDouble(), 1.01);
    // The stored 0.29 and 1.01 are the family's rates: opened again, nothing is rewritten.
    const QString prima = archivio();
    auto f = apri();
    // The comparison at opening has to round the family's rates first. Setting 0.285 against the
    // stored 0.29 would find a difference, and rewrite the table, at every opening.
    EXPECT_EQ(archivio(), prima);
}

// A family without codes still passes one row, the placeholder. It is treated as a code like the
// others: the three stored ones go and it alone remains.
TEST_F(ImpostazioniElencoCollegata, FamigliaSenzaCodiciLasciaIlSegnaposto)
{
    array_codiva = {{QStringLiteral("--"), QStringLiteral("<nessuno disponibile>"), 0.0, 0.0}};
    avvisi.poi(QStringLiteral("S"), QStringLiteral("la tabella dei codici è stata aggiornata"));
    auto f = apri();
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT count(*) FROM czelnor.fcodiva")).toInt(), 1);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT descr FROM czelnor.fcodiva WHERE codice = '--'")).toString(),
              QStringLiteral("<nessuno disponibile>"));
}

TEST_F(ImpostazioniElencoCollegata, SenzaIdNullaScritto)
{
    array_codiva = {{QStringLiteral("22"), QStringLiteral("IVA 22%"), 22.0, 0.0},
                    {QStringLiteral("05"), QStringLiteral("IVA 5%"), 5.0, 0.0}};
    // Without its row in the counter table the new code 05 cannot get an id. The whole alignment
    // is then given up, so 10 and E1, which the family lacks, are not removed either.
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.ids WHERE tabella = 'fcodiva'")));
    const QString prima = archivio();
    // Every message is accepted here and the wanted one is looked for afterwards among those seen.
    avvisi.accettaTutto();
    auto f = apri();
    EXPECT_EQ(archivio(), prima);
    bool detto = false;
    for (const AvvisoVisto &a : avvisi.visti())
        detto = detto || a.testo.contains(QStringLiteral("la tabella resta com'era"));
    EXPECT_TRUE(detto);
    // The grid shows the table as stored: no row without an id.
    EXPECT_EQ(f->codici()->righe(), 3);
    for (int i = 0; i < f->codici()->righe(); ++i)
        EXPECT_GT(f->codici()->valore(i, QStringLiteral("id_codiva")).toInt(), 0);
}

TEST_F(ImpostazioniElenco, SchermateDellePagine)
{
    testataValida();
    auto f = apri();
    f->show();
    // On a 1366x768 screen the dialog fits whole, with its title bar to move it.
    EXPECT_TRUE(entraNelloSchermo(f.get()));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("cd_spesom_codici.png"), {"griglia", "note", "Registra", "FormatoExcel",
                                                                            "FormatoDati", "Annulla", "Ricerche", "RecTesta"}));
    clic(*f, "Ricerche");
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("cd_spesom_ricerche.png"), {"natura", "verifica", "Cerca", "TornaIniziale"}));
    // Pressed with the search page still in view, this leads straight to the header without a
    // return to the first page.
    clic(*f, "RecTesta");
    EXPECT_TRUE(salvaSchermata(f.get(), schermata("cd_spesom_testata.png"), {"t4", "t7", "t18", "t22", "t25", "Torna"}));
}

// Annulla is disabled, and Ctrl+W closes with the format selected at that moment. In the set-up
// dialog the same keys drop the changes and answer 0.
TEST(FormatoElenco, PropostoIlFormatoDellAgenziaCtrlWRispondeLaScelta)
{
    {
        CD_EXPCF f;
        ASSERT_TRUE(f.Init());
        EXPECT_FALSE(c<QPushButton>(f, "Annulla")->isEnabled());
        clic(f, "OK");
        EXPECT_EQ(f.Unload().toInt(), 1);
    }
    CD_EXPCF f;
    ASSERT_TRUE(f.Init());
    f.show();
    c<optgroup_base>(f, "formato")->opzione(2)->click();
    QTest::keyClick(c<QPushButton>(f, "OK"), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Unload().toInt(), 2);
    EXPECT_TRUE(salvaSchermata(&f, schermata("cd_expcf.png"), {"formato", "riga1", "riga4", "OK"}));
}

namespace {

// The demo company as a user gets it: its set-up is complete, so the list starts from it with
// no message, on both engines.
class ImpostazioneElencoDemo : public ::testing::TestWithParam<Motore> {
protected:
    // Opens the demo company on the engine under test and, where the program's objects are
    // available, creates them for the kind of company its settings give.
    void SetUp() override
    {
        ASSERT_TRUE(demo_.apri(GetParam(), 2012));
        if (oggettiProgramma())
            oggettiProgramma()->crea(odatigen->impostazione(QStringLiteral("qualecont")).toInt());
    }
    AziendaDemoCorrente demo_;
};

TEST_P(ImpostazioneElencoDemo, ImpostazioniCompleteSenzaMessaggi)
{
    RisponditoreScriptato avvisi;
    const auto prima = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.speclifo"));
    ASSERT_TRUE(prima);
    ASSERT_EQ(prima->righe(), 1);
    // Both formats run on the same company, one after the other, so the second opening also shows
    // that the first save left a header that is still accepted.
    for (bool dati : {true, false}) {
        CD_SPESOM f;
        ASSERT_TRUE(f.Init());
        EXPECT_EQ(c(f, "t7")->text(), QStringLiteral("01234567897"));
        EXPECT_EQ(c(f, "t18")->text(), QStringLiteral("2012"));
        clic(f, dati ? "FormatoDati" : "FormatoExcel");
        // 313 is 300 plus the 13 header fields that the demo company has filled.
        EXPECT_EQ(f.Unload().toInt(), dati ? 313 : 2);
    }
    EXPECT_TRUE(avvisi.visti().isEmpty());
    const auto dopo = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.speclifo"));
    ASSERT_TRUE(dopo);
    ASSERT_EQ(dopo->righe(), 1);
    // Saving a header nobody edited has to give back the same text in every column, on both
    // engines.
    for (int k = 0; k < prima->numeroColonne(); ++k)
        EXPECT_EQ(dopo->testo(0, k), prima->testo(0, k)) << prima->nomeColonna(k).toStdString();
}

// The last argument names each run after its engine, so a failure shows which one it came from.
// googletest wants these names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Motori, ImpostazioneElencoDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
