#pragma once
#include "frame/core/cursorevista.h"
#include "frame/core/sc_ids.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "frame/core/database_link.h"
#include "frame/core/transazioniaperte.h"
#include "testsupport/azienda/databaseprova.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

// A temporary SQLite company (a new one, with its counters and settings row) and the
// allocator bound to a link on it; `altraPostazione` opens another workstation's link on the same file.
class AziendaCursori : public ::testing::Test {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        ASSERT_TRUE(azienda.valida());
        link = apriAziendaSQLite(file());
        ASSERT_TRUE(link->aperto());
        ASSERT_TRUE(creaOcursorid(link.get()));
    }
    void TearDown() override
    {
        rilasciaOcursorid();
        link.reset();
    }

    QString file() const { return azienda.fileAzienda(); }
    // Its transactions are the other workstation's: messages of this one are not held back by them.
    std::unique_ptr<database_link> altraPostazione() const
    {
        auto l = apriAziendaSQLite(file());
        transazioniAltrui(l.get());
        return l;
    }

    static bool esegui(database_link &l, const QString &sql, const QVariantList &valori = {})
    {
        QSqlQuery q(l.connessioneSql());
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : valori)
            q.addBindValue(v);
        const bool ok = q.exec();
        EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
        return ok;
    }
    bool esegui(const QString &sql, const QVariantList &valori = {}) { return esegui(*link, sql, valori); }
    QVariant leggi(const QString &sql, const QVariantList &valori = {})
    {
        return leggiValore(link->connessioneSql(), sql, valori);
    }
    void contatore(const QString &chiave, int valore)
    {
        ASSERT_TRUE(impostaContatore(link->connessioneSql(), chiave, valore));
    }
    std::unique_ptr<CursoreVista> vista(const char *nome)
    {
        auto c = CursoreVista::apri(QString::fromLatin1(nome));
        EXPECT_TRUE(c);
        return c;
    }

    AziendaTemporanea azienda;
    std::unique_ptr<database_link> link;
};

} // namespace tavrin::test
