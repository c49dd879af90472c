// The header of an entry opened from a transaction type: the kind its operation code gives and
// how it is settled, from tables of cases.
#include "journal/core/tipooperazione.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrin;

namespace {

// Each row gives a code and the four fields expected from tipoOperazione. Blank, spaces-only and
// "MA" all come out as a purchase movement. " fv " and "mv" check that outer spaces and letter
// case do not matter, and a bare "V" is a sales invoice.
TEST(TipoOperazione, DalCodiceDellOperazione)
{
    struct Caso {
        const char *codice;
        int settore, codspesa;
        bool autofattura, pagamento;
    };
    const std::vector<Caso> casi{
        {"", SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, false, false},
        {"   ", SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, false, false},
        {"MA", SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, false, false},
        {"mv", SETTORE_VENDITE, CODSPESA_MOVIMENTO, false, false},
        {"FA", SETTORE_ACQUISTI, CODSPESA_FATTURA, false, false},
        {" fv ", SETTORE_VENDITE, CODSPESA_FATTURA, false, false},
        {"AA", SETTORE_ACQUISTI, CODSPESA_FATTURA, true, false},
        {"NV", SETTORE_VENDITE, CODSPESA_NOTA, false, false},
        {"NA", SETTORE_ACQUISTI, CODSPESA_NOTA, false, false},
        {"PV", SETTORE_VENDITE, CODSPESA_FATTURA, false, true},
        {"V", SETTORE_VENDITE, CODSPESA_FATTURA, false, false},
    };
    for (const Caso &c : casi) {
        // The trace adds the code to a failure message, since the comparisons below all run from
        // the same lines of the loop.
        SCOPED_TRACE(c.codice);
        const TipoOperazione t = tipoOperazione(QString::fromUtf8(c.codice));
        EXPECT_EQ(t.settore, c.settore);
        EXPECT_EQ(t.codspesa, c.codspesa);
        EXPECT_EQ(t.autofattura, c.autofattura);
        EXPECT_EQ(t.pagamento, c.pagamento);
    }
}

// saldoDaCausale changes the header and the form controls together, so both are compared after
// each call.
TEST(TipoOperazione, SaldoDellaScrittura)
{
    struct Caso {
        const char *nome;
        int codspesa;
        bool tipo, saldatoSubito;
        bool saldato, pagcontest, tipoDopo, datasaldo, protocolloAperto;
        int protocollo;
    };
    const std::vector<Caso> casi{
        {"fattura da pagare", CODSPESA_FATTURA, false, false, false, false, false, false, true, 5},
        {"fattura saldata alla registrazione", CODSPESA_FATTURA, false, true, true, true, false, true, true, 5},
        {"nota di pagamento saldata", CODSPESA_NOTA, true, true, true, true, true, true, true, 5},
        {"movimento: sempre saldato, senza protocollo", CODSPESA_MOVIMENTO, true, false, true, true, false, true, false, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TestataPartita t;
        t.codspesa = c.codspesa;
        t.tipo = c.tipo;
        // The registration date is the one expected back as the settlement date when the case is
        // settled; otherwise that date must stay null.
        t.datareg = QDate(2012, 5, 3);
        // A number other than zero is set beforehand, so the movement case proves that the
        // protocol is reset to 0 while the others keep 5.
        t.protocollo = 5;
        ControlliPartita k;
        saldoDaCausale(c.saldatoSubito, t, k);
        EXPECT_EQ(t.saldato, c.saldato);
        EXPECT_EQ(t.pagcontest, c.pagcontest);
        EXPECT_EQ(t.tipo, c.tipoDopo);
        EXPECT_EQ(t.datasaldo, c.datasaldo ? QDate(2012, 5, 3) : QDate());
        EXPECT_EQ(k.protocollo, c.protocolloAperto);
        // The settlement date field is open exactly when the protocol field is, so one expected
        // flag serves both.
        EXPECT_EQ(k.datasaldo, c.protocolloAperto);
        EXPECT_EQ(t.protocollo, c.protocollo);
    }
}

} // namespace
