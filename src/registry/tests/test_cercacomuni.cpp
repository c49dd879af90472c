// The municipalities of the picker "Lista dei Comuni": those in force whose name contains the
// text, in upper case and with the text's wildcards taken as they are, sorted by name.
#include "frame/core/risultato.h"
#include "registry/core/comuni.h"
#include "testsupport/azienda/ambienteazienda.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

TEST(CercaComuni, IComuniInVigoreCheContengonoIlTesto)
{
    test::AmbienteAzienda amb(2);
    ASSERT_TRUE(amb.valido());
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.comuni")));
    ASSERT_TRUE(amb.esegui(QStringLiteral(
        "INSERT INTO czelnor.comuni (id, nome, cap, prov, tipo, cf) VALUES (1, 'ROMA', '00100', 'RM', 1, 'H501'), "
        "(2, 'ROMANO D''EZZELINO', '36060', 'VI', 1, 'H512'), (3, 'MILANO', '20100', 'MI', 1, 'F205'), "
        "(4, 'ROMANIA', '', '', 2, 'Z129'), (5, 'ROMAGNESE VECCHIO', '27050', 'PV', 3, 'H505'), "
        "(6, 'ABANO TERME', '35031', 'PD', 1, 'A001'), (7, 'SAN_MARCO', '00001', 'XX', 1, 'X001'), "
        "(8, 'SAN MARCO', '00002', 'XX', 1, 'X002')")));
    struct Caso {
        const char *testo;
        QStringList nomi;
    };
    const Caso casi[] = {
        // No foreign state (kind 2), no municipality no longer in force (kind 3).
        {"", {"ABANO TERME", "MILANO", "ROMA", "ROMANO D'EZZELINO", "SAN MARCO", "SAN_MARCO"}},
        {"rom", {"ROMA", "ROMANO D'EZZELINO"}},
        {"MA", {"ROMA", "ROMANO D'EZZELINO", "SAN MARCO", "SAN_MARCO"}},
        {"n_m", {"SAN_MARCO"}},
        {"%", {}},
        {"zzz", {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        const std::unique_ptr<Risultato> r = cercacomuni(QString::fromLatin1(c.testo));
        ASSERT_TRUE(r);
        QStringList nomi;
        for (int i = 0; i < r->righe(); ++i)
            nomi << r->testo(i, r->indiceColonna(QStringLiteral("nome"))).trimmed();
        EXPECT_EQ(nomi, c.nomi);
    }
    const std::unique_ptr<Risultato> roma = cercacomuni(QStringLiteral("ROMA"));
    ASSERT_TRUE(roma);
    ASSERT_EQ(roma->righe(), 2);
    EXPECT_EQ(roma->testo(0, roma->indiceColonna(QStringLiteral("cap"))).trimmed(), QStringLiteral("00100"));
    EXPECT_EQ(roma->testo(0, roma->indiceColonna(QStringLiteral("prov"))).trimmed(), QStringLiteral("RM"));
}

} // namespace
