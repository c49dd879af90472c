#pragma once
// The demo company of the year 2012 made current on the engine of the test's parameter, with its
// VAT codes in the arrays, the fiscal forms registered and the print environment made.
#include "fiscal/ui/formfiscal.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/motore.h"
#include "frame/report/reportenv.h"
#include "testsupport/libro/aziendademo.h"

#include <gtest/gtest.h>

namespace tavrin::test {

class DemoFiscale : public ::testing::TestWithParam<Motore> {
protected:
    static constexpr int ANNO = 2012;
    void SetUp() override
    {
        ASSERT_TRUE(demo_.apri(GetParam(), ANNO));
        const auto codici = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
        ASSERT_TRUE(codici);
        costruisciarraycodiva(*codici);
        registraFormFiscal();
        creaReportenv();
    }
    void TearDown() override { rilasciaReportenv(); }
    AziendaDemoCorrente demo_;
};

} // namespace tavrin::test
