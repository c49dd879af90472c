// Renders the base forms and dialogs to PNG files. Set TAVRIN_SCHERMATE to a folder to keep
// them and look at them: TAVRIN_SCHERMATE=/tmp/schermate build/src/test_frame --gtest_filter='Schermate*'
#include "frame/ui/cd_passw.h"
#include "frame/ui/elenco2.h"
#include "frame/ui/form_base.h"
#include "frame/ui/form_base_tabs.h"
#include "frame/ui/info.h"
#include "frame/ui/percorso.h"
#include "frame/ui/showerr.h"
#include "frame/ui/textedit_base.h"
#include "testsupport/ui/schermata.h"

#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tavrin;

TEST(Schermate, LeFormSiVedonoSenzaSchermo)
{
    QTemporaryDir temporanea;
    const QString cartella = test::cartellaSchermate().isEmpty() ? temporanea.path() : test::cartellaSchermate();
    const std::pair<const char *, std::function<finestra_base *()>> forme[] = {
        {"form_base", [] {
             auto *f = new form_base;
             auto *l = new QVBoxLayout(f->corpo());
             auto *importo = new textedit_base;
             importo->setvaluta(2);
             importo->impostaImporto(1234.56);
             l->addWidget(importo);
             return f;
         }},
        {"form_base_tabs", [] { return new form_base_tabs; }},
        {"elenco2", [] { return new elenco2; }},
        {"percorso", [] { return new percorso; }},
        {"INFO", [] { return new INFO; }},
        {"SHOWERR", [] { return new SHOWERR(QStringLiteral("Conto mancante\rImporto a zero"), true); }},
        {"CD_PASSW", [] { return new CD_PASSW; }},
    };
    for (const auto &[nome, crea] : forme) {
        std::unique_ptr<finestra_base> f(crea());
        ASSERT_TRUE(f->Init()) << nome;
        const QString file = cartella + QStringLiteral("/") + QString::fromLatin1(nome) + QStringLiteral(".png");
        ASSERT_TRUE(test::salvaSchermata(f.get(), file)) << nome;
        const QImage immagine(file);
        EXPECT_FALSE(immagine.isNull()) << nome;
        EXPECT_GT(immagine.width(), 50) << nome;
        f->chiudisubito();
    }
}
