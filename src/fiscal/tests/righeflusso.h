#pragma once
#include "frame/core/flussorighe.h"

#include <gtest/gtest.h>

namespace tavrin::test {

// Reads the stream from its start twice, as a preview lays a print out again: its blocks' rows,
// in order, are those of `attese`, every column alike. `letti`, when given, takes the number of
// blocks of a reading.
inline void stesseRighe(FlussoRighe &flusso, const Risultato &attese, const QString &caso, int *letti = nullptr)
{
    for (int corsa = 0; corsa < 2; ++corsa) {
        QString errore;
        ASSERT_TRUE(flusso.riavvolgi(errore)) << qPrintable(caso + errore);
        int riga = 0, blocchi = 0;
        std::unique_ptr<Risultato> b;
        for (;;) {
            ASSERT_TRUE(flusso.prossimo(b, errore)) << qPrintable(caso + errore);
            if (!b)
                break;
            ++blocchi;
            ASSERT_EQ(b->numeroColonne(), attese.numeroColonne()) << qPrintable(caso);
            for (int i = 0; i < b->righe(); ++i, ++riga) {
                ASSERT_LT(riga, attese.righe()) << qPrintable(caso);
                for (int c = 0; c < b->numeroColonne(); ++c)
                    EXPECT_EQ(b->valore(i, c), attese.valore(riga, c))
                        << qPrintable(caso) << " riga " << riga << " " << qPrintable(b->nomeColonna(c));
            }
        }
        EXPECT_EQ(riga, attese.righe()) << qPrintable(caso);
        EXPECT_GE(blocchi, 1) << qPrintable(caso);
        if (letti)
            *letti = blocchi;
    }
}

} // namespace tavrin::test
