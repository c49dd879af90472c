/*
 * Inserts test rows into the `anag` and `indir` tables of the `zelnor` archive. Both helpers go
 * through the global `odbpondra`, so a test must have set that link first. A null link or a
 * refused insert is a fatal gtest failure, which returns from the helper but lets the calling test
 * run on. An address is tied to its row in `anag` by giving both the same `id_anag`.
 */
#pragma once
// Rows of the family's archive for the registry's tests, written straight through `odbpondra`.
#include "frame/core/database_link.h"

#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>

namespace tavrin::test {

struct VocePondra {
    int id_anag;
    qint64 numero;
    const char *denom;
    const char *nome = "";
    int id_tipo = 1;
    const char *codfisc = "";
    const char *partiva = "";
    int categoria = 1;
    bool istavrin = false;
    int indir_fatt = 1;
    int indir_lett = 2;
};

inline void vocePondra(const VocePondra &v)
{
    // The eleven values bind by position, so they must follow the column order; `irpef` and
    // `banca` are literals and take none.
    ASSERT_TRUE(odbpondra && odbpondra->eseguicomando(
                                 QStringLiteral("INSERT INTO zelnor.anag (id_anag, numero, denom, nome, id_tipo, codfisc, "
                                                "partiva, categoria, istavrin, indir_fatt, indir_lett, irpef, banca) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'BANCA PROVA')"),
                                 {v.id_anag, v.numero, QString::fromUtf8(v.denom), QString::fromUtf8(v.nome), v.id_tipo,
                                  QString::fromLatin1(v.codfisc), QString::fromLatin1(v.partiva), v.categoria,
                                  v.istavrin ? 1 : 0, v.indir_fatt, v.indir_lett}));
}

inline void indirizzoPondra(int id_indir, int id_anag, int num, const QString &via, const QString &citta,
                            const QString &nazione = QStringLiteral("ITALIA"))
{
    // `nazione` binds sixth, right after `citta`, because `cap` and `prov` between them are
    // literals.
    ASSERT_TRUE(odbpondra && odbpondra->eseguicomando(
                                 QStringLiteral("INSERT INTO zelnor.indir (id_indir, id_anag, num, via, citta, cap, prov, "
                                                "nazione, tel, fax, email) VALUES (?, ?, ?, ?, ?, '00100', 'RM', ?, "
                                                "'06 1234', '06 5678', 'posta@prova.it')"),
                                 {id_indir, id_anag, num, via, citta, nazione}));
}

} // namespace tavrin::test
