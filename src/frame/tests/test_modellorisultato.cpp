/*
 * Fills a result with one column of each of four types and reads it back through the table model:
 * headings, texts, check marks and the number of rows. The model is given the result by pointer,
 * so the result is declared first and outlives it.
 */
#include "frame/core/modellorisultato.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(ModelloRisultato, MostraRigheVisibiliETipi)
{
    Risultato r(QStringLiteral("_prova"), {{QStringLiteral("descr"), TipoColonna::Testo},
                                           {QStringLiteral("importo"), TipoColonna::Numero},
                                           {QStringLiteral("datareg"), TipoColonna::Data},
                                           {QStringLiteral("chiusa"), TipoColonna::Logico}});
    r.impostaModificabile(true);
    r.aggiungi({QStringLiteral("Onorari"), 1234.5, QDate(2012, 3, 1), true});
    r.aggiungi({QStringLiteral("Spese"), 10.0, QDate(), false});

    ModelloRisultato m(&r);
    ASSERT_EQ(m.rowCount(), 2);
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "importo");
    // Until a heading is set, the column name serves as one.
    m.impostaIntestazione(1, QStringLiteral("Importo"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Importo");
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "Onorari");
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), "01-03-2012");
    // A null date shows as empty text.
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "");
    // Logical values are read through the check role, as checked or unchecked.
    EXPECT_EQ(m.data(m.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m.data(m.index(1, 3), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // A filter hides a row; the model follows after aggiorna().
    r.filtra([](const RigaRisultato &riga) { return riga.numero(QStringLiteral("importo")) > 100; });
    m.aggiorna();
    EXPECT_EQ(m.rowCount(), 1);
    // A null result is allowed and leaves the model with no rows.
    m.impostaRisultato(nullptr);
    EXPECT_EQ(m.rowCount(), 0);
}
