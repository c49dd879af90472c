#pragma once
// A company's database of an older layout, for the tests of its upgrade: rows in the journal,
// then its column `datattvers` and its index on `diapertura` taken away, and the version set
// back to 0; and what the tests read of it.
#include "frame/core/database_link.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tavrin::test {

inline bool esegui(database_link &l, const QString &sql, const QVariantList &valori = {})
{
    const bool ok = l.eseguicomando(sql, valori);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << ultimoErrore().messaggio.toStdString();
    return ok;
}

inline void rendiVecchio(database_link &l)
{
    esegui(l, QStringLiteral("INSERT INTO czelnor.partcapo (numreg, causale, diapertura) "
                             "VALUES (1, 'prima', 0), (2, 'seconda', 1), (3, 'terza', 0)"));
    esegui(l, QStringLiteral("ALTER TABLE czelnor.partcapo DROP COLUMN datattvers"));
    esegui(l, QStringLiteral("DROP INDEX czelnor.partcapo_diapertura"));
    esegui(l, QStringLiteral("UPDATE czelnor.ids SET nextid = 0 WHERE tabella = 'versione'"));
}

// The rows of the journal with the added column, "1 prima []"; empty when it cannot be read.
inline QStringList righeConColonnaNuova(database_link &l)
{
    QStringList valori;
    const auto r = l.eseguiquery2(QStringLiteral("SELECT numreg, causale, datattvers FROM czelnor.partcapo ORDER BY numreg"));
    for (int i = 0; r && i < r->righe(); ++i)
        valori << QStringLiteral("%1 %2 [%3]").arg(r->valore(i, 0).toInt()).arg(r->valore(i, 1).toString(),
                                                                                   r->valore(i, 2).toString());
    return valori;
}

inline const QStringList RIGHE_AGGIORNATE{QStringLiteral("1 prima []"), QStringLiteral("2 seconda []"),
                                          QStringLiteral("3 terza []")};

inline bool uno(database_link &l, const QString &sql, const QVariantList &valori)
{
    const auto r = l.eseguiquery2(sql, valori);
    return r && r->righe() == 1 && r->valore(0, 0).toInt() == 1;
}

inline bool haColonnaNuova(database_link &l)
{
    return l.motore() == Motore::SQLite
               ? uno(l, QStringLiteral("SELECT count(*) FROM pragma_table_info(?, 'czelnor') WHERE name = ?"),
                     {QStringLiteral("partcapo"), QStringLiteral("datattvers")})
               : uno(l, QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'czelnor' "
                                       "AND table_name = ? AND column_name = ?"),
                     {QStringLiteral("partcapo"), QStringLiteral("datattvers")});
}

inline bool haIndice(database_link &l, const QString &nome)
{
    return l.motore() == Motore::SQLite
               ? uno(l, QStringLiteral("SELECT count(*) FROM czelnor.sqlite_master WHERE type = 'index' AND name = ?"), {nome})
               : uno(l, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = 'czelnor' AND indexname = ?"),
                     {nome});
}

// Two parties with one number, once their unique index is gone: the index cannot be made again.
inline void partiDoppie(database_link &l)
{
    esegui(l, QStringLiteral("DROP INDEX czelnor.anagcf_natclifo_codclifo"));
    esegui(l, QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo) VALUES (1, 1, 5), (2, 1, 5)"));
}

} // namespace tavrin::test
