// The dialog of the exempt-operation codes and of the declarant of the older list file, driven
// through its controls: the codes stored in code mode, the declarant's pages and their checks in
// export mode, what is written to the header cursor and to the settings row.
#include "fiscal/tests/controlliform.h"
#include "fiscal/ui/cd_codni.h"
#include "fiscal/ui/formfiscal.h"
#include "frame/core/risultato.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/registroform.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Each test builds two one-row cursors in memory, hands them to the dialog, works its controls and
// reads the same cursors back. Passing the settings cursor alone gives code mode, with its nine
// boxes. Passing the header cursor too gives export mode, where a yes to the control question
// leads from the codes to page 2, and choosing a natural person there leads to page 3. An answer
// has to be queued before the click that raises its question. Unload gives true after an accepted
// OK, false after a refusal or a cancel.
Risultato cursore(const char *nome, const QStringList &testi, const QStringList &date, const QStringList &interi)
{
    QList<ColonnaRisultato> colonne;
    for (const QString &c : testi)
        colonne.append({c, TipoColonna::Testo});
    for (const QString &c : date)
        colonne.append({c, TipoColonna::Data});
    for (const QString &c : interi)
        colonne.append({c, TipoColonna::Intero});
    Risultato r(QString::fromLatin1(nome), colonne);
    r.impostaModificabile(true);
    r.aggiungi();
    return r;
}

// Text columns that both cursors hold under the same name. The first name is left out because the
// settings row calls it nomep and the header nome, so each builder adds its own.
const QStringList DICHIARANTE = {"codfisc", "partiva", "cognome", "sesso", "comun_nasc", "prov_nasc", "denom",
                                 "sede", "prov_sede", "sobb_cf", "inter_cf", "inter_caf"};

// The settings row: the nine codes and the declarant (first name `nomep`).
Risultato impostazioni()
{
    QStringList testi = DICHIARANTE;
    // The columns civa1 to civa9 have the same names as the dialog's boxes, so a test can go from
    // a box to its column by name.
    for (int i = 1; i <= 9; ++i)
        testi << QStringLiteral("civa%1").arg(i);
    testi << QStringLiteral("nomep");
    return cursore("impostazioni", testi, {"data_nasc", "inter_data"}, {"inter_imp"});
}

// The header cursor of the list file (first name `nome`).
Risultato testata() { return cursore("testata", DICHIARANTE + QStringList{"nome"}, {"data_nasc", "inter_data"}, {"inter_imp", "anno"}); }

// googletest builds this object anew for each test, so both cursors start as one blank row and no
// queued answer is left over. A test fills the settings row before it opens the dialog, because
// the boxes take their first contents from it.
class CodiciNonImponibili : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no dialog is opened
        // without a working database.
        ASSERT_TRUE(amb.valido());
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc) VALUES "
                                              "(1, '22', 'IVA 22%', 22), (2, 'N8', 'Non imp. art. 8', 0)")));
    }
    AmbienteAzienda amb{2};
    RisponditoreScriptato avvisi;
    Risultato imp = impostazioni();
    Risultato testa = testata();
};

// A natural person in the settings row.
void personaFisica(Risultato &r)
{
    r.sostituisci(QStringLiteral("cognome"), QStringLiteral("Rossi"));
    r.sostituisci(QStringLiteral("nomep"), QStringLiteral("Mario"));
    r.sostituisci(QStringLiteral("sesso"), QStringLiteral("M"));
    r.sostituisci(QStringLiteral("data_nasc"), QDate(1980, 1, 1));
    r.sostituisci(QStringLiteral("comun_nasc"), QStringLiteral("Roma"));
    r.sostituisci(QStringLiteral("prov_nasc"), QStringLiteral("RM"));
    r.sostituisci(QStringLiteral("codfisc"), QStringLiteral("RSSMRA80A01H501U"));
    // The last digit is a check digit. The digits in odd places add up to 0+2+4+6+8 = 20; those in
    // even places, doubled and less 9 when above 9, give 2+6+1+5+9 = 23; the total of 43 needs 7
    // to reach 50.
    r.sostituisci(QStringLiteral("partiva"), QStringLiteral("01234567897"));
    // With 2 the predisposta_f box starts unticked. A row that leaves this column blank ends with
    // 1 once an intermediary is given, as the accepted cases further down show.
    r.sostituisci(QStringLiteral("inter_imp"), 2);
}

} // namespace

// With no header cursor, OK saves and closes at once: no question is raised and no declarant page
// follows.
TEST_F(CodiciNonImponibili, ModoCodiciRegistraLeNoveCaselleSenzaDomande)
{
    imp.sostituisci(QStringLiteral("civa1"), QStringLiteral("N8"));
    CD_CODNI f(imp);
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(c(f, "civa1")->text(), QStringLiteral("N8"));
    EXPECT_EQ(c<QPushButton>(f, "OK")->text(), QStringLiteral("Stampa di controllo"));
    // E2 to E9 are not in the code table, which holds just 22 and N8, so this also shows that the
    // boxes accept codes unknown to the table.
    for (int i = 2; i <= 9; ++i)
        c(f, QStringLiteral("civa%1").arg(i).toLatin1().constData())->setText(QStringLiteral("E%1").arg(i));
    clic(f, "OK");
    EXPECT_TRUE(f.Unload().toBool());
    EXPECT_EQ(imp.testo(0, imp.indiceColonna(QStringLiteral("civa1"))), QStringLiteral("N8"));
    EXPECT_EQ(imp.testo(0, imp.indiceColonna(QStringLiteral("civa9"))), QStringLiteral("E9"));
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

// Walks the whole export path for a natural person and checks that an edit made on the last page
// reaches both cursors, the settings keeping it for the next time.
TEST_F(CodiciNonImponibili, PersonaFisicaDalleImpostazioniSessoFScrittoInEntrambi)
{
    personaFisica(imp);
    CD_CODNI f(imp, &testa);
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(c<QPushButton>(f, "OK")->text(), QStringLiteral("CREA FILE"));
    EXPECT_EQ(c(f, "cognome")->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(c<optgroup_base>(f, "sesso")->valore(), 1);
    EXPECT_FALSE(c<check_base>(f, "predisposta_f")->isChecked());  // inter_imp 2
    // A no to the question leaves the dialog on the codes page, so the user can go back to the
    // boxes; the yes that follows moves on.
    avvisi.poi(QStringLiteral("N"), QStringLiteral("Hai controllato"));
    clic(f, "OK");
    EXPECT_EQ(f.pagina(), 1);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Hai controllato"));
    clic(f, "OK");
    EXPECT_EQ(f.pagina(), 2);
    EXPECT_EQ(c<QPushButton>(f, "OK")->text(), QStringLiteral("OK"));
    c<optgroup_base>(f, "tipo_g")->opzione(1)->click();
    EXPECT_EQ(f.pagina(), 3);
    // Pages 2 and 3 each have their own selector of the kind of person. The one on page 3 has to
    // show the choice just made on page 2.
    EXPECT_EQ(c<optgroup_base>(f, "tipo_f")->valore(), 1);
    // Option 1 stands for M and option 2 for F: the stored M gave the value 1 above, and this
    // click gives F in both cursors.
    c<optgroup_base>(f, "sesso")->opzione(2)->click();
    clic(f, "OK");
    EXPECT_TRUE(f.Unload().toBool());
    EXPECT_EQ(testa.testo(0, testa.indiceColonna(QStringLiteral("sesso"))), QStringLiteral("F"));
    EXPECT_EQ(imp.testo(0, imp.indiceColonna(QStringLiteral("sesso"))), QStringLiteral("F"));
    EXPECT_EQ(testa.testo(0, testa.indiceColonna(QStringLiteral("nome"))), QStringLiteral("Mario"));
    EXPECT_EQ(testa.data(0, testa.indiceColonna(QStringLiteral("data_nasc"))), QDate(1980, 1, 1));
    // No intermediary: its fields are not written.
    EXPECT_EQ(testa.intero(0, testa.indiceColonna(QStringLiteral("inter_imp"))), 0);
}

// Each refused case is a complete, acceptable set of boxes with one detail spoiled, so the refusal
// can come from that detail alone. The second half submits the unspoiled sets, which shows that
// the base data are not themselves the cause.
TEST_F(CodiciNonImponibili, DatiDelDichiaranteRifiutati)
{
    struct Caso {
        const char *descrizione;
        bool fisica;
        QList<QPair<const char *, const char *>> caselle;
    };
    const QList<QPair<const char *, const char *>> altro = {
        {"denom", "Studio Legale Bianchi"}, {"sede", "Milano"}, {"prov_sede", "MI"},
        {"codfisc_g", "01234567897"},       {"partiva_g", "01234567897"}};
    const QList<QPair<const char *, const char *>> fisica = {
        {"cognome", "Rossi"},         {"nomep", "Mario"},           {"data_nasc", "01-01-1980"},
        {"comun_nasc", "Roma"},       {"prov_nasc", "RM"},          {"codfisc_f", "RSSMRA80A01H501U"},
        {"partiva_f", "01234567897"}};
    // Takes the base list by value and returns the changed copy, so the shared lists stay intact.
    // A box already listed gets the new value, as with an empty sede; one not listed, such as
    // inter_data_g, is appended. Nested calls make two changes.
    const auto con = [](QList<QPair<const char *, const char *>> base, const char *casella, const char *valore) {
        for (auto &p : base)
            if (qstrcmp(p.first, casella) == 0) {
                p.second = valore;
                return base;
            }
        base.append(qMakePair(casella, valore));
        return base;
    };
    // The cases fix these rules: the intermediary's tax code and the date go together, and either
    // one alone is refused; that code cannot be one of 11 digits; the obliged subject cannot have
    // a code of 16 characters; a natural person needs a VAT number, a birth date and a personal
    // code with the right check letter.
    const Caso casi[] = {
        {"data d'impegno senza C.F. dell'intermediario", false, con(altro, "inter_data_g", "15-03-2013")},
        {"intermediario con un C.F. di 11 cifre", false,
         con(con(altro, "inter_cf_g", "01234567897"), "inter_data_g", "15-03-2013")},
        {"senza sede", false, con(altro, "sede", "")},
        {"codice fiscale di 12 caratteri", false, con(altro, "codfisc_g", "012345678970")},
        {"soggetto obbligato di 16 caratteri", false, con(altro, "sobb_cf_g", "RSSMRA80A01H501U")},
        {"persona fisica senza partita IVA", true, con(fisica, "partiva_f", "")},
        {"persona fisica con codice fiscale di 11 cifre", true, con(fisica, "codfisc_f", "01234567897")},
        {"persona fisica senza data di nascita", true, con(fisica, "data_nasc", "")},
        {"lettera di controllo errata", true, con(fisica, "codfisc_f", "RSSMRA80A01H501X")},
        {"intermediario senza data", true, con(fisica, "inter_cf_g", "BNCGPP60B02F205H")},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        Risultato i = impostazioni(), t = testata();
        CD_CODNI f(i, &t);
        ASSERT_TRUE(f.Init());
        avvisi.poi(QStringLiteral("S"), QStringLiteral("Hai controllato"));
        clic(f, "OK");
        if (caso.fisica)
            c<optgroup_base>(f, "tipo_g")->opzione(1)->click();
        for (const auto &[casella, valore] : caso.caselle) {
            QByteArray nome(casella);
            // The boxes of page 3 end in _f where those of page 2 end in _g, so inter_cf_g becomes
            // inter_cf_f for a natural person.
            if (caso.fisica && nome.endsWith("_g"))
                nome.replace("_g", "_f");
            c(f, nome.constData())->setText(QString::fromLatin1(valore));
        }
        avvisi.poi(QStringLiteral("S"), QStringLiteral("Dati anagrafici inaccettabili."));
        clic(f, "OK");
        EXPECT_FALSE(f.Unload().toBool());
        // Nothing left in the queue proves that the refusal message did appear.
        EXPECT_EQ(avvisi.rimasti(), 0);
        // The tax code box is filled in every case, so an empty header column shows that nothing
        // was copied before the checks had passed.
        EXPECT_EQ(t.testo(0, t.indiceColonna(QStringLiteral("codfisc"))), QString());
    }
    // The same pages with the data right are accepted.
    for (bool persona : {false, true}) {
        Risultato i = impostazioni(), t = testata();
        CD_CODNI f(i, &t);
        ASSERT_TRUE(f.Init());
        avvisi.poi(QStringLiteral("S"), QStringLiteral("Hai controllato"));
        clic(f, "OK");
        if (persona)
            c<optgroup_base>(f, "tipo_g")->opzione(1)->click();
        for (const auto &[casella, valore] : persona ? fisica : altro)
            c(f, casella)->setText(QString::fromLatin1(valore));
        const QString s = persona ? QStringLiteral("_f") : QStringLiteral("_g");
        // Typed in small letters on purpose: the header has to receive the code in capitals.
        c(f, (QStringLiteral("inter_cf") + s).toLatin1().constData())->setText(QStringLiteral("bncgpp60b02f205h"));
        c(f, (QStringLiteral("inter_data") + s).toLatin1().constData())->setText(QStringLiteral("15-03-2013"));
        clic(f, "OK");
        EXPECT_TRUE(f.Unload().toBool());
        EXPECT_EQ(t.testo(0, t.indiceColonna(QStringLiteral("inter_cf"))), QStringLiteral("BNCGPP60B02F205H"));
        EXPECT_EQ(t.intero(0, t.indiceColonna(QStringLiteral("inter_imp"))), 1);
        EXPECT_EQ(i.data(0, i.indiceColonna(QStringLiteral("inter_data"))), QDate(2013, 3, 15));
        EXPECT_EQ(i.testo(0, i.indiceColonna(persona ? QStringLiteral("cognome") : QStringLiteral("denom"))),
                  persona ? QStringLiteral("Rossi") : QStringLiteral("Studio Legale Bianchi"));
    }
}

// The typed code stays in its box until OK, so cancelling leaves the settings row blank.
TEST_F(CodiciNonImponibili, AnnullaRispondeFalsoENonScrive)
{
    CD_CODNI f(imp, &testa);
    ASSERT_TRUE(f.Init());
    c(f, "civa1")->setText(QStringLiteral("N8"));
    clic(f, "Annulla");
    EXPECT_FALSE(f.Unload().toBool());
    EXPECT_EQ(imp.testo(0, imp.indiceColonna(QStringLiteral("civa1"))), QString());
}

TEST_F(CodiciNonImponibili, RegistratoSoloConIlCursoreDelleImpostazioni)
{
    registraFormFiscal();
    EXPECT_TRUE(formRegistrato(QStringLiteral("CD_CODNI")));
    // Opened by name with no arguments, the form has no settings cursor to work on and gives back
    // an invalid value.
    EXPECT_FALSE(apriForm(QStringLiteral("CD_CODNI"), {}, true).isValid());
}

TEST_F(CodiciNonImponibili, SchermateDellePagine)
{
    personaFisica(imp);
    CD_CODNI f(imp, &testa);
    ASSERT_TRUE(f.Init());
    f.resize(f.sizeHint());
    EXPECT_TRUE(salvaSchermata(&f, schermata("cd_codni_codici.png"), {"griglia", "civa1", "civa9", "avvisi", "OK", "Annulla"}));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Hai controllato"));
    clic(f, "OK");
    EXPECT_TRUE(salvaSchermata(&f, schermata("cd_codni_altro.png"), {"tipo_g", "denom", "codfisc_g", "inter_cf_g", "predisposta_g"}));
    c<optgroup_base>(f, "tipo_g")->opzione(1)->click();
    EXPECT_TRUE(salvaSchermata(&f, schermata("cd_codni_persona.png"), {"tipo_f", "cognome", "sesso", "data_nasc", "codfisc_f"}));
}
