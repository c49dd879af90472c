#pragma once
#include "frame/ui/textedit_base.h"
#include "schema/ui/impgen.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// The settings form opened on a temporary company of the given kind; in the kinds 2 to 9 its
// opening warns about the firm's missing data, which `apri` answers.
class FormImpostazioni : public ::testing::Test {
protected:
    explicit FormImpostazioni(int qualecont) : amb(qualecont), qualecont_(qualecont) {}
    void apri()
    {
        ASSERT_TRUE(amb.valido());
        if (qualecont_ > 1)
            avvisi.poi(QStringLiteral("S"), QStringLiteral("Dati partita IVA gravemente incompleti"));
        form = std::make_unique<IMPGEN>();
        ASSERT_TRUE(form->apri());
    }
    void TearDown() override
    {
        if (form)
            form->chiudisubito();
        form.reset();
    }
    template <class T = textedit_base> T *controllo(int pagina, const char *nome)
    {
        auto *w = form->pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }

    AmbienteAzienda amb;
    RisponditoreScriptato avvisi;
    std::unique_ptr<IMPGEN> form;

private:
    int qualecont_;
};

} // namespace tavrin::test
