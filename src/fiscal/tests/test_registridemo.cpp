// The VAT registers of the demo company's year of entries, on both engines: the fees and the
// purchase registers print through the fiscal print form with no message but the offer of the
// suspended invoices, and the tax of each register's lines adds up to the VAT booked on its
// account.
#include "fiscal/core/registriiva.h"
#include "fiscal/tests/demofiscale.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/stampfis.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/motore.h"
#include "frame/tests/report_comune.h"
#include "frame/ui/check_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "library/core/tipocontabilita.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class RegistriDemo : public DemoFiscale {
protected:
    // The VAT booked on the account by the side's documents of the year (credit positive on the
    // sales side, debit on the purchase side), payment entries left out.
    double ivaRegistrata(int settore, const char *conto)
    {
        const auto r = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT m.dareavere, m.importo FROM czelnor.partmovi m JOIN czelnor.partcapo c "
                           "ON c.numreg = m.numreg_id WHERE c.settore = ? AND c.tipo = ? AND c.codspesa > ? "
                           "AND c.datareg >= ? AND c.datareg <= ? AND m.contoalfa = ? AND m.codnatura <> ?"),
            {settore, false, 1, QDate(ANNO, 1, 1), QDate(ANNO, 12, 31),
             odatigen->impostazione(QString::fromLatin1(conto)).toString().trimmed(), QStringLiteral("IVAS")});
        EXPECT_TRUE(r);
        double s = 0;
        const QString positivo = settore == 2 ? QStringLiteral("A") : QStringLiteral("D");
        for (int i = 0; r && i < r->righe(); ++i)
            s += (r->testo(i, 0).trimmed() == positivo ? 1 : -1) * r->numero(i, 1);
        return s;
    }
};

TEST_P(RegistriDemo, IRegistriIvaSiStampanoSenzaAvvisi)
{
    STAMPFIS f;
    ASSERT_TRUE(f.Init());
    RisponditoreScriptato avvisi;
    PresentatoreScriptato presentatore;
    SceltaScriptata scelta;
    scelta.riga = 1;
    scelta.dove = 2;
    f.findChild<check_base *>(QStringLiteral("intesta"))->setChecked(false);
    f.findChild<textedit_base *>(QStringLiteral("data_da"))->setText(QStringLiteral("01-01-2012"));
    f.findChild<textedit_base *>(QStringLiteral("data_a"))->setText(QStringLiteral("31-12-2012"));
    for (int tipo : {1, 2}) {
        f.findChild<optgroup_base *>(QStringLiteral("tipo"))->opzione(tipo)->click();
        avvisi.poi(QStringLiteral("N"), QStringLiteral("ELENCO DELLE FATTURE SOSPESE"));
        f.stamp();
        ASSERT_EQ(presentatore.anteprime, tipo) << tipo;
        ASSERT_EQ(avvisi.visti().size(), tipo);
        int righe = 0;
        for (const PaginaStampata &p : presentatore.visto.pagine)
            righe += int(p.bande.count(QStringLiteral("dettaglio")));
        EXPECT_GT(righe, 20) << tipo;
        // The tax of the register's lines adds up to the VAT booked on the account.
        RichiestaRegistro richiesta;
        richiesta.tipo = tipo;
        richiesta.anno = ANNO;
        richiesta.data_da = QDate(ANNO, 1, 1);
        richiesta.data_a = QDate(ANNO, 12, 31);
        richiesta.cassa = saldiCassa(qualecont());
        const ImpostazioniRegistro imp = impostazioniRegistro().value();
        const RegistroIva r = calcolaRegistro(selezioneRegistro(*odbzelnor, richiesta, imp), richiesta, imp);
        const double iva = r.righe.somma(QStringLiteral("imposta"), [](const RigaRisultato &x) {
            return x.intero(QStringLiteral("codspesa")) > 0;
        });
        EXPECT_NEAR(iva, ivaRegistrata(tipo == 1 ? 2 : 1, tipo == 1 ? "ivaven" : "ivaacq"), 0.005) << tipo;
        EXPECT_GT(iva, 0) << tipo;
        if (tipo == 1 && GetParam() == Motore::SQLite && !cartellaSchermate().isEmpty()) {
            stampaSuPdf(presentatore.visto, QDir(cartellaSchermate()).filePath(QStringLiteral("registro_demo.pdf")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, RegistriDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
