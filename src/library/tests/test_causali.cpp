// Transaction types listed and read, fee documents' amounts and case-file texts, in a
// stand-alone company (no linked archives).
#include "frame/core/risultato.h"
#include "library/core/causali.h"
#include "library/core/partita.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Gives each test a fresh book with six transaction types and the lines of type 1. The tests name
// the types by numcau, so changing a row here shifts their expected lists.
class Causali : public ::testing::Test {
protected:
    void SetUp() override
    {
        libro = std::make_unique<LibroProva>();
        ASSERT_TRUE(libro->valido());
        const struct {
            int numcau;
            const char *causale;
            const char *settore;
            int codclifo;
            bool tipomov;
        } tipi[] = {
            {1, "Fattura onorari", "FV", 0, false}, {2, "Incasso cliente 5", "PV", 5, true},
            {3, "Giroconto banca", "M", 0, true},   {4, "Nota fornitore", "NA", 0, false},
            {5, "Fattura 50% sconto", "FA", 3, false}, {6, "Fattura altro cliente", "AV", 6, false},
        };
        int id = 1;
        for (const auto &t : tipi)
            ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.causcapo (id_causc, numcau, causale, settore, "
                                                     "codclifo, tipomov) VALUES (?, ?, ?, ?, ?, ?)"),
                                      {id++, t.numcau, QString::fromUtf8(t.causale), QString::fromLatin1(t.settore),
                                       t.codclifo, t.tipomov}));
        ASSERT_TRUE(libro->esegui(QStringLiteral("INSERT INTO czelnor.causmovi (id_causm, numcau, subconto, dareavere, "
                                                 "codice, formula) VALUES (1, 1, '102001', 'D', '', '[T]'), "
                                                 "(3, 1, '201003', 'A', '22', 'I1'), (2, 1, '401001', 'A', '22', 'T'), "
                                                 "(4, 1, '999999', 'A', '', '')")));
    }

    // Collects column 0 in result order, so a comparison checks order as well as content; a null
    // result gives an empty list.
    static QList<int> numeri(const Risultato *r)
    {
        QList<int> n;
        for (int i = 0; r && i < r->righe(); ++i)
            n << int(r->intero(i, 0));
        return n;
    }

    std::unique_ptr<LibroProva> libro;
};

TEST_F(Causali, CercaPerModo)
{
    RisponditoreScriptato r;
    struct Caso {
        const char *nome;
        int ordine;
        QVariant valore;
        int modo;
        QList<int> attesi;
    };
    // Mode 1 with value 5 keeps type 1 (codclifo 0) and type 2 (codclifo 5) but not type 6. Mode 2
    // with value 3 also keeps the "M" type. Mode -1 ignores case and returns 5, 6, 1: description
    // order, although number order is asked.
    const Caso casi[] = {
        {"tutte per numero", CAUSALI_PER_NUMERO, 0, 0, {1, 2, 3, 4, 5, 6}},
        {"tutte, valore 0 in modo 1", CAUSALI_PER_NUMERO, 0, 1, {1, 2, 3, 4, 5, 6}},
        {"per numero", CAUSALI_PER_DESCRIZIONE, 4, -2, {4}},
        {"cliente 5", CAUSALI_PER_NUMERO, 5, 1, {1, 2}},
        {"fornitore 3", CAUSALI_PER_NUMERO, 3, 2, {3, 4, 5}},
        {"descrizione", CAUSALI_PER_NUMERO, QStringLiteral("fattura"), -1, {5, 6, 1}},
        {"percentuale letterale", CAUSALI_PER_NUMERO, QStringLiteral("50%"), -1, {5}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto trovate = CercaCausali(c.ordine, c.valore, c.modo);
        ASSERT_TRUE(trovate);
        EXPECT_EQ(numeri(trovate.get()), c.attesi);
    }
    r.poi(QStringLiteral("S"), QStringLiteral("La ricerca non ha prodotto risultati."));
    // The underscore is taken literally: as a LIKE wildcard, "50_" would match the "50%" of type
    // 5. An empty search still gives a result with zero rows, not null.
    const auto nessuna = CercaCausali(CAUSALI_PER_NUMERO, QStringLiteral("50_"), -1);
    ASSERT_TRUE(nessuna);
    EXPECT_EQ(nessuna->righe(), 0);
}

TEST_F(Causali, DatiERigheDiUnaCausale)
{
    bool saldato = false;
    int tipodoc = 0;
    // "NA" reads as a note, "M" as a movement and "AV" as an invoice; saldato comes out equal to
    // the seeded tipomov for all three.
    EXPECT_EQ(GetDatiCausale(4, saldato, tipodoc), QStringLiteral("Nota fornitore"));
    EXPECT_EQ(tipodoc, CODSPESA_NOTA);
    EXPECT_FALSE(saldato);
    EXPECT_EQ(GetDatiCausale(3, saldato, tipodoc), QStringLiteral("Giroconto banca"));
    EXPECT_EQ(tipodoc, CODSPESA_MOVIMENTO);
    EXPECT_TRUE(saldato);
    EXPECT_EQ(GetDatiCausale(6, saldato, tipodoc), QStringLiteral("Fattura altro cliente"));
    EXPECT_EQ(tipodoc, CODSPESA_FATTURA);
    EXPECT_FALSE(saldato);
    // Preset to values the call could not leave by chance, so the checks below show that an
    // unknown number touches neither output.
    saldato = true;
    tipodoc = 7;
    EXPECT_EQ(GetDatiCausale(99, saldato, tipodoc), QString());
    EXPECT_TRUE(saldato);
    EXPECT_EQ(tipodoc, 7);

    // Lines in line order; the one on an account missing from the chart is not shown.
    const auto righe = Cercaconticau(1);
    ASSERT_TRUE(righe);
    ASSERT_EQ(righe->righe(), 3);
    EXPECT_EQ(righe->testo(0, 0), QStringLiteral("102001"));
    EXPECT_EQ(righe->testo(0, 1).trimmed(), QStringLiteral("Clienti"));
    EXPECT_EQ(righe->testo(1, 0), QStringLiteral("401001"));
    EXPECT_EQ(righe->testo(2, 0), QStringLiteral("201003"));
    EXPECT_EQ(righe->testo(2, 4).trimmed(), QStringLiteral("I1"));
}

TEST_F(Causali, ImportiDelDocumentoDiParcella)
{
    const QStringList campi{QStringLiteral("diritti"), QStringLiteral("onorari"), QStringLiteral("maggioraz"),
                            QStringLiteral("acccomp"), QStringLiteral("sconto"), QStringLiteral("rimbforf"),
                            QStringLiteral("spese_i"), QStringLiteral("acconti_i"), QStringLiteral("spese_ni"),
                            QStringLiteral("acconti_ni"), QStringLiteral("cnap"), QStringLiteral("iva_imp"),
                            QStringLiteral("importo")};
    QList<ColonnaRisultato> colonne;
    for (const QString &c : campi)
        colonne << ColonnaRisultato{c, TipoColonna::Numero};
    // This column must stay last: the rows below give their values by position, and they differ
    // only in this flag.
    colonne << ColonnaRisultato{QStringLiteral("cnap_impon"), TipoColonna::Logico};
    Risultato doc(QStringLiteral("doc"), colonne);
    doc.impostaModificabile(true);
    ASSERT_TRUE(doc.aggiungi({100.0, 1000.0, 50.0, 150.0, 20.0, 30.0, 40.0, 10.0, 25.0, 5.0, 40.0, 230.0, 1300.0, true}));
    ASSERT_TRUE(doc.aggiungi({100.0, 1000.0, 50.0, 150.0, 20.0, 30.0, 40.0, 10.0, 25.0, 5.0, 40.0, 230.0, 1300.0, false}));
    // 100 + 1000 + 50 - 150 = 1000: the discount of 20 is not taken off here, but in the taxable
    // amount below.
    EXPECT_DOUBLE_EQ(GetCompetenzeDoc(doc, 0), 1000);
    EXPECT_DOUBLE_EQ(GetSpeseImponibiliDoc(doc, 0), 30);
    EXPECT_DOUBLE_EQ(GetRimbForfDoc(doc, 0), 30);
    EXPECT_DOUBLE_EQ(GetSpeseNonImponibiliDoc(doc, 0), 20);
    // 1000 - 20 discount + 30 expenses + 30 flat refund + 40 cnap = 1080; the IRPEF base leaves
    // out the 40 and stays at 1040.
    EXPECT_DOUBLE_EQ(GetImponibileDoc(doc, 0), 1080);
    EXPECT_DOUBLE_EQ(GetImponibIRPEFDoc(doc, 0), 1040);
    // 1300 - 230 of iva_imp - 1080 taxable = -10: a negative remainder is returned as it is, not
    // raised to zero.
    EXPECT_DOUBLE_EQ(GetNonImponibileDoc(doc, 0), -10);
    // With cnap_impon false the 40 stays out here too, so both bases are 1040.
    EXPECT_DOUBLE_EQ(GetImponibileDoc(doc, 1), 1040);
    EXPECT_DOUBLE_EQ(GetImponibIRPEFDoc(doc, 1), 1040);
}

TEST_F(Causali, FascicoloEAnagraficaNellaContabilitaAutonoma)
{
    // A blank letter drops the slash, the name is trimmed, and -1 gives an empty text even when a
    // letter is passed.
    EXPECT_EQ(ComponiFascicolo(123, QStringLiteral("B"), QStringLiteral("Rossi")), QStringLiteral("123/B - Rossi"));
    EXPECT_EQ(ComponiFascicolo(123), QStringLiteral("123"));
    EXPECT_EQ(ComponiFascicolo(123, QStringLiteral("  "), QStringLiteral(" Rossi ")), QStringLiteral("123 - Rossi"));
    EXPECT_EQ(ComponiFascicolo(-1, QStringLiteral("B")), QString());
    QString luogo = QStringLiteral("Roma");
    QDate data(1970, 1, 1);
    // Without linked archives the lookup answers 99999 and leaves the place and date as the caller
    // set them, which the next two checks rely on.
    EXPECT_EQ(GetNumAnagFromID(7, luogo, data), 99999);
    EXPECT_EQ(luogo, QStringLiteral("Roma"));
    EXPECT_EQ(data, QDate(1970, 1, 1));
    EXPECT_EQ(GetFascicoloFromID(7), QString());
    EXPECT_FALSE(AgganciaPratfatt(1));
}

} // namespace
