#pragma once
#include "testsupport/core/avviotest.h"

namespace tavrin::test {

// `otavrin` of the given kind of accounting and `outente` logged in as user 1 ("Mario Rossi").
class OggettiForm : public OggettiProgramma {
public:
    void crea(int qualecont) override;
    void rilascia() override;
};

} // namespace tavrin::test
