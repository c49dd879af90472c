/*
 * Gives each test its own SQLite file in a temporary folder, reached through one link that the SQL
 * helpers and the id allocator share. SetUp must create the tables and bind the allocator after
 * the link is open, and TearDown undoes this in reverse.
 */
#pragma once
#include "frame/core/cursorevista.h"
#include "frame/core/sc_ids.h"
#include "schema/core/viste.h"
#include "testsupport/linkprova.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

// A temporary SQLite company with the tables of the record-cursor tests and the allocator
// bound to its link; `altraPostazione` opens another workstation's link on the same file.
class AziendaCursori : public ::testing::Test {
protected:
    void SetUp() override
    {
        registraViste();
        // A failed ASSERT ends SetUp and makes gtest skip the test body, though TearDown still
        // runs.
        ASSERT_TRUE(cartella.isValid());
        link = LinkProva::sqlite(file());
        ASSERT_TRUE(link->aperto());
        ASSERT_TRUE(creaTabelleProva(*link));
        ASSERT_TRUE(creaOcursorid(link.get()));
    }
    void TearDown() override
    {
        // The allocator was given the link's raw pointer, so it is released before the link is
        // destroyed.
        rilasciaOcursorid();
        link.reset();
    }

    QString file() const { return cartella.filePath(QStringLiteral("czelnor.db")); }
    std::unique_ptr<LinkProva> altraPostazione() const { return LinkProva::sqlite(file()); }

    static bool esegui(LinkProva &l, const QString &sql, const QVariantList &valori = {})
    {
        QSqlQuery q(l.connessione());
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
        QSqlQuery q(link->connessione());
        q.prepare(sql);
        for (const QVariant &v : valori)
            q.addBindValue(v);
        // A failed query and one without rows both give an invalid QVariant.
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }
    std::unique_ptr<CursoreVista> vista(const char *nome)
    {
        auto c = CursoreVista::apri(QString::fromLatin1(nome));
        EXPECT_TRUE(c);
        return c;
    }

    // Declared before link, so that it is destroyed after it.
    QTemporaryDir cartella;
    std::unique_ptr<LinkProva> link;
};

} // namespace tavrin::test
