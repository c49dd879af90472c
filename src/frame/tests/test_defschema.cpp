// Table descriptions: normalisation of values by field type, the registry and the DDL text.
#include "frame/core/defschema.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// One value to be written, with the field that receives it and the form in which it must be
// stored.
struct CasoScrittura {
    const char *descrizione;
    DefCampo campo;
    QVariant dato;
    QVariant atteso;
};

} // namespace

// Values are brought to the form the columns hold: dates as yyyy-mm-dd text, logical values as 0
// or 1, numbers rounded to the field's decimals. Null becomes an empty text or a zero, which suits
// columns declared NOT NULL.
TEST(DefSchema, NormalizzazioneInScrittura)
{
    const DefCampo c5 = DefCampo::carattere("c", 5);
    const DefCampo d2 = DefCampo::doppio("d", 2);
    const DefCampo i = DefCampo::intero("i");
    const DefCampo dt = DefCampo::data("dt");
    const DefCampo l = DefCampo::logico("l");
    const DefCampo m = DefCampo::memo("m");
    // Text is cut first and trimmed after: "ab   cd" cut to 5 is "ab" with three blanks, then
    // "ab". In the opposite order those blanks would be stored. Halves round away from zero even
    // when the binary value falls just short: 1.005 is held as slightly less, yet must give 1.01,
    // and -2.675 gives -2.68. A date text in another order, such as "31-12-2011", becomes empty.
    const CasoScrittura casi[] = {
        {"testo lungo tagliato", c5, QString("abcdefg"), QString("abcde")},
        {"testo tagliato poi senza blanchi", c5, QString("ab   cd"), QString("ab")},
        {"blanchi a destra tolti", c5, QString("ab  "), QString("ab")},
        {"blanchi a sinistra tenuti", c5, QString("  ab"), QString("  ab")},
        {"accenti contati come un carattere", c5, QString::fromUtf8("àèìòùx"), QString::fromUtf8("àèìòù")},
        {"testo nullo", c5, QVariant(), QString("")},
        {"numero in un testo", c5, 42, QString("42")},
        {"memo intero", m, QString("riga 1\nriga 2   "), QString("riga 1\nriga 2   ")},
        {"doppio a metà", d2, 1.005, 1.01},
        {"doppio negativo a metà", d2, -2.675, -2.68},
        {"doppio da testo", d2, QString("3.14159"), 3.14},
        {"doppio nullo", d2, QVariant(), 0.0},
        {"intero da doppio", i, 2.5, 3},
        {"intero da testo", i, QString(" 17 "), 17},
        {"intero nullo", i, QVariant(), 0},
        {"intero da logico", i, true, 1},
        {"data", dt, QDate(2012, 2, 29), QString("2012-02-29")},
        {"data e ora", dt, QDateTime(QDate(2012, 5, 1), QTime(13, 0)), QString("2012-05-01")},
        {"data vuota", dt, QDate(), QString("")},
        {"data nulla", dt, QVariant(), QString("")},
        {"data da testo", dt, QString("2011-12-31"), QString("2011-12-31")},
        {"data non valida", dt, QString("31-12-2011"), QString("")},
        {"vero", l, true, 1},
        {"falso", l, false, 0},
        {"logico da numero", l, 5, 1},
        {"logico da testo T", l, QString("T"), 1},
        {"logico nullo", l, QVariant(), 0},
    };
    for (const CasoScrittura &c : casi) {
        const QVariant v = normalizzaScrittura(c.campo, c.dato);
        EXPECT_EQ(v, c.atteso) << c.descrizione << ": " << v.toString().toStdString();
        // The comparison above cannot tell a null QString from an empty one, as Qt holds them
        // equal, so nullness is checked apart.
        if (v.typeId() == QMetaType::QString) {
            EXPECT_FALSE(v.toString().isNull()) << c.descrizione << ": an empty text must not bind as NULL";
        }
    }
}

// What a number field may be given: a text that is not a number is refused, never read as 0.
TEST(DefSchema, NumeriScrivibili)
{
    const DefCampo d2 = DefCampo::doppio("d", 2);
    const DefCampo i = DefCampo::intero("i");
    const DefCampo c5 = DefCampo::carattere("c", 5);
    // Null and blank text are accepted as an absent number. The decimal sign must be a dot, so an
    // amount in the Italian form "1.234,50" has to be converted before it gets here. A text field
    // has no such limits.
    const struct {
        const char *descrizione;
        const DefCampo &campo;
        QVariant valore;
        bool ammesso;
    } casi[] = {
        {"doppio", d2, 12.5, true},
        {"doppio da testo", d2, QString(" 3.14 "), true},
        {"doppio negativo da testo", d2, QString("-0.01"), true},
        {"doppio nullo", d2, QVariant(), true},
        {"doppio da testo vuoto", d2, QString("   "), true},
        {"doppio da logico", d2, true, true},
        {"doppio da parola", d2, QString("abc"), false},
        {"doppio da importo con virgola", d2, QString("1.234,50"), false},
        {"doppio da data", d2, QDate(2012, 1, 1), false},
        {"intero da testo", i, QString(" 17 "), true},
        {"intero da parola", i, QString("diciassette"), false},
        {"testo prende tutto", c5, QString("abc"), true},
    };
    for (const auto &c : casi)
        EXPECT_EQ(numeroScrivibile(c.campo, c.valore), c.ammesso) << c.descrizione;
}

// The way back from the stored form: text to QDate, 0 or 1 to bool, and null to the empty value of
// the field's type.
TEST(DefSchema, NormalizzazioneInLettura)
{
    EXPECT_EQ(normalizzaLettura(DefCampo::data("d"), QString("2012-03-04")), QVariant(QDate(2012, 3, 4)));
    const QVariant vuota = normalizzaLettura(DefCampo::data("d"), QString(""));
    // The type is checked as well, because an invalid QVariant would also give a null date.
    EXPECT_EQ(vuota.typeId(), QMetaType::QDate);
    EXPECT_TRUE(vuota.toDate().isNull());
    EXPECT_EQ(normalizzaLettura(DefCampo::logico("l"), 1), QVariant(true));
    EXPECT_EQ(normalizzaLettura(DefCampo::logico("l"), 0), QVariant(false));
    EXPECT_EQ(normalizzaLettura(DefCampo::logico("l"), QVariant()), QVariant(false));
    EXPECT_EQ(normalizzaLettura(DefCampo::intero("i"), QVariant(qlonglong(12))), QVariant(12));
    EXPECT_EQ(normalizzaLettura(DefCampo::doppio("d", 2), QVariant()), QVariant(0.0));
    EXPECT_EQ(normalizzaLettura(DefCampo::carattere("c", 3), QVariant()), QVariant(QString()));
}

TEST(DefSchema, TaglioSenzaSpezzareUnaCoppiaSurrogata)
{
    // The emoji is one character but two UTF-16 units, so this text has six units. A limit of 3
    // counts characters and keeps four units; cutting at the third unit would leave half a pair.
    const QString faccina = QString::fromUtf8("ab\U0001F600cd");
    EXPECT_EQ(tagliaTesto(faccina, 3), QString::fromUtf8("ab\U0001F600"));
    EXPECT_EQ(tagliaTesto(faccina, 2), QString("ab"));
}

TEST(DefSchema, RegistroCercaSenzaBadareAlleMaiuscole)
{
    DefTabella t;
    t.nome = "prova_reg";
    t.chiavePrimaria = "id";
    t.campi = {DefCampo::intero("id"), DefCampo::carattere("Descr", 20)};
    // The registry is one shared instance, so this table stays in it for later tests in the same
    // run; its names are chosen not to clash.
    RegistroSchema::istanza().registra("provareg", t);

    const RegistroSchema &r = RegistroSchema::istanza();
    ASSERT_NE(r.tabella("PROVA_REG", "provareg"), nullptr);
    // A single argument is read as "schema.table". Both forms must lead to the same stored
    // description, whatever the case of the letters.
    EXPECT_EQ(r.tabella("Provareg.Prova_Reg"), r.tabella("prova_reg", "PROVAREG"));
    EXPECT_EQ(r.tabella("prova_reg", "altro"), nullptr);
    EXPECT_EQ(r.tabella("manca", "provareg"), nullptr);
    const DefCampo *c = r.campo("prova_reg", "DESCR", "provareg");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->nome, "Descr");
    EXPECT_EQ(c->lunghezza, 20);
    EXPECT_EQ(r.campo("prova_reg", "nessuno", "provareg"), nullptr);

    // A second registration replaces the first.
    t.campi << DefCampo::data("quando");
    RegistroSchema::istanza().registra("provareg", t);
    // Still one table, now with three fields: registering a name again must not add a second
    // entry.
    EXPECT_EQ(r.tabelle("provareg").size(), 1);
    EXPECT_EQ(r.tabella("prova_reg", "provareg")->campi.size(), 3);
}

// The same description yields the DDL for both engines. They differ in the type of a decimal
// number and in the date column, which in PostgreSQL gets the "C" collation so that its text sorts
// by character code, and hence by date.
TEST(DefSchema, DdlDaUnaDefinizionePerEntrambiIMotori)
{
    DefTabella t;
    t.nome = "conti";
    t.chiavePrimaria = "id";
    t.campi = {DefCampo::carattere("id", 6), DefCampo::doppio("saldo", 2), DefCampo::data("dal"),
               DefCampo::logico("attivo"), DefCampo::memo("note"), DefCampo::intero("anno")};
    // Plain and unique indexes are kept in separate lists; the flag in each entry agrees with its
    // list.
    t.tag = {DefIndice{"dal", {"dal"}, false}};
    t.univoci = {DefIndice{"anno_id", {"anno", "id"}, true}};

    EXPECT_EQ(ddlTabella(t, Motore::SQLite, "czelnor").toStdString(),
              "CREATE TABLE czelnor.conti (\"id\" VARCHAR(6) NOT NULL DEFAULT '', "
              "\"saldo\" REAL NOT NULL DEFAULT 0, \"dal\" VARCHAR(10) NOT NULL DEFAULT '', "
              "\"attivo\" INTEGER NOT NULL DEFAULT 0, \"note\" TEXT NOT NULL DEFAULT '', "
              "\"anno\" INTEGER NOT NULL DEFAULT 0)");
    EXPECT_EQ(ddlTabella(t, Motore::PostgreSQL, "czelnor").toStdString(),
              "CREATE TABLE czelnor.conti (\"id\" VARCHAR(6) NOT NULL DEFAULT '', "
              "\"saldo\" DOUBLE PRECISION NOT NULL DEFAULT 0, \"dal\" VARCHAR(10) COLLATE \"C\" NOT NULL DEFAULT '', "
              "\"attivo\" INTEGER NOT NULL DEFAULT 0, \"note\" TEXT NOT NULL DEFAULT '', "
              "\"anno\" INTEGER NOT NULL DEFAULT 0)");

    // Four statements in a fixed order: the table, the unique index on the primary key, the plain
    // index, then the unique one. The table's own DDL has no PRIMARY KEY clause, so uniqueness of
    // "id" rests on that index.
    const QStringList sqlite = ddlCompleto(t, Motore::SQLite, "czelnor");
    ASSERT_EQ(sqlite.size(), 4);
    // SQLite wants the schema before the index name and the table bare; PostgreSQL, below, wants
    // it before the table. Index names start with the table's name.
    EXPECT_EQ(sqlite[1].toStdString(), "CREATE UNIQUE INDEX czelnor.conti_id ON conti (\"id\")");
    EXPECT_EQ(sqlite[2].toStdString(), "CREATE INDEX czelnor.conti_dal ON conti (\"dal\")");
    EXPECT_EQ(sqlite[3].toStdString(), "CREATE UNIQUE INDEX czelnor.conti_anno_id ON conti (\"anno\", \"id\")");
    const QStringList pg = ddlCompleto(t, Motore::PostgreSQL, "czelnor");
    EXPECT_EQ(pg[1].toStdString(), "CREATE UNIQUE INDEX conti_id ON czelnor.conti (\"id\")");
    // With no schema there must be no leading dot; the first 19 characters run up to the blank
    // after the table name.
    EXPECT_EQ(ddlTabella(t, Motore::SQLite, "").left(19).toStdString(), "CREATE TABLE conti ");
}
