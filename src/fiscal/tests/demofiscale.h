#pragma once
// The demo company made the company of the run for the fiscal prints: its VAT codes in the
// arrays, the fiscal forms and their print kinds registered, the print environment created.
#include "fiscal/ui/formfiscal.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/motore.h"
#include "frame/report/reportenv.h"
#include "testsupport/demo/aziendademo.h"

#include <gtest/gtest.h>

namespace tavrin::test {

inline ::testing::AssertionResult apriDemoFiscale(AziendaDemoCorrente &demo, Motore motore, int anno)
{
    ::testing::AssertionResult aperta = demo.apri(motore, anno);
    if (!aperta)
        return aperta;
    const auto codici = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
    if (!codici)
        return ::testing::AssertionFailure() << "codici IVA non letti";
    costruisciarraycodiva(*codici);
    registraFormFiscal();
    creaReportenv();
    return ::testing::AssertionSuccess();
}

// The demo's year 2012 on the engine of the test's parameter.
class DemoFiscale : public ::testing::TestWithParam<Motore> {
protected:
    static constexpr int ANNO = 2012;
    void SetUp() override { ASSERT_TRUE(apriDemoFiscale(demo_, GetParam(), ANNO)); }
    void TearDown() override { rilasciaReportenv(); }
    AziendaDemoCorrente demo_;
};

} // namespace tavrin::test
