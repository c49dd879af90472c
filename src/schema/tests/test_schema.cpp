// The company schema on both engines: tables, columns, empty values, normalisation on write,
// unique invariants, the reindex and a new company's rows.
#include "basediprova.h"
#include "frame/core/errori.h"
#include "schema/core/comandischema.h"
#include "schema/core/myreindex.h"
#include "schema/core/schema.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <map>

using namespace tavrin;
using tavrin::test::BaseDiProva;

namespace {

// Looks a definition up in the registry and registers the schema first, so that it also works in
// tests without the fixture. The name must be a registered table, because the result is
// dereferenced after the check.
const DefTabella &def(const char *nome)
{
    registraSchema();
    const DefTabella *t = RegistroSchema::istanza().tabella(QString::fromLatin1(nome));
    EXPECT_NE(t, nullptr) << nome;
    return *t;
}

// Gives the table name qualified with the schema, as in czelnor.partcapo, ready to be put into SQL
// text on either engine.
QString q(const BaseDiProva &b, const char *tabella) { return b.schema() + QLatin1Char('.') + QString::fromLatin1(tabella); }

struct Colonna {
    QString nome;
    QString tipo;        // as the engine's catalogue gives it
    bool nonNulla = false;
    QString predefinito;
};

// Reads the columns of a table in their defined order. The two catalogue queries return the same
// four values in the same positions, so a single loop can read both.
QList<Colonna> colonne(BaseDiProva &b, const QString &tabella)
{
    QList<Colonna> elenco;
    QSqlQuery query(b.db());
    if (b.motore() == Motore::SQLite) {
        query.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?, ?) ORDER BY cid"));
        query.addBindValue(tabella);
        query.addBindValue(b.schema());
    } else {
        // Builds the type as one text, so length and collation are compared along with it: a date
        // column reads "character varying(10) C". PostgreSQL gives a null collation name for the
        // default collation, and without the CASE that null would turn the whole text into null.
        query.prepare(QStringLiteral(
            "SELECT column_name, CASE WHEN character_maximum_length IS NULL THEN data_type "
            "ELSE data_type || '(' || character_maximum_length || ')' END "
            "|| CASE WHEN collation_name IS NULL THEN '' ELSE ' ' || collation_name END, "
            "CASE WHEN is_nullable = 'NO' THEN 1 ELSE 0 END, column_default "
            "FROM information_schema.columns WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"));
        query.addBindValue(b.schema());
        query.addBindValue(tabella);
    }
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    while (query.next())
        elenco << Colonna{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() == 1,
                          query.value(3).toString()};
    return elenco;
}

// The type and default that a field must have in the catalogue, written out per engine.
std::pair<QString, QString> atteso(const DefCampo &c, Motore m)
{
    // The expected texts are written by hand and not taken from the code that generates the DDL,
    // so an error there cannot hide itself. A Carattere field of length 30 must read VARCHAR(30)
    // with default '' on SQLite, and character varying(30) with default ''::character varying on
    // PostgreSQL.
    const bool pg = m == Motore::PostgreSQL;
    switch (c.tipo) {
    case TipoCampo::Carattere:
        return {pg ? QStringLiteral("character varying(%1)").arg(c.lunghezza) : QStringLiteral("VARCHAR(%1)").arg(c.lunghezza),
                pg ? QStringLiteral("''::character varying") : QStringLiteral("''")};
    case TipoCampo::Intero:
    case TipoCampo::Logico:
        return {pg ? QStringLiteral("integer") : QStringLiteral("INTEGER"), QStringLiteral("0")};
    case TipoCampo::Doppio:
        return {pg ? QStringLiteral("double precision") : QStringLiteral("REAL"), QStringLiteral("0")};
    case TipoCampo::Data:
        // Dates are stored as ten characters of text. The C collation makes PostgreSQL compare
        // them by bytes, which for year-month-day text is the order of time, whatever the
        // collation of the database.
        return {pg ? QStringLiteral("character varying(10) C") : QStringLiteral("VARCHAR(10)"),
                pg ? QStringLiteral("''::character varying") : QStringLiteral("''")};
    case TipoCampo::Memo:
        return {pg ? QStringLiteral("text") : QStringLiteral("TEXT"), pg ? QStringLiteral("''::text") : QStringLiteral("''")};
    }
    return {};
}

// Returns the first column of the first row. A failing statement and an empty result are both
// recorded as test failures and give an invalid QVariant, which then reads as 0 or as an empty
// string in the caller.
QVariant leggiUno(BaseDiProva &b, const QString &sql, const QVariantList &valori = {})
{
    QSqlQuery query(b.db());
    query.prepare(sql);
    for (const QVariant &v : valori)
        query.addBindValue(v);
    if (!query.exec() || !query.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    return query.value(0);
}

// Gives each test a newly prepared company on the engine under test, so that rows and dropped
// indexes do not carry over from one test to the next.
class Schema : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        base_ = std::make_unique<BaseDiProva>(GetParam());
        // The 2 and the 2012 come back in the test of the new company's rows, as qualecont and
        // valutaeser and as the year of the financial period. Change them together.
        ASSERT_TRUE(base_->preparaAzienda(2, 2012)) << base_->errore();
    }
    BaseDiProva &b() { return *base_; }
    // An ASSERT inside a helper leaves the helper but not the test that called it. A failed insert
    // is therefore reported, and the test goes on without the row.
    void inserisci(const char *tabella, const QVariantMap &valori)
    {
        ASSERT_TRUE(inserisciRiga(b().db(), b().schema(), def(tabella), valori))
            << tabella << ": " << ultimoErrore().messaggio.toStdString();
    }
    // Reads rows through the table's definition, which gives the fields their declared types, such
    // as QDate and bool. The text in resto is appended as it stands after the table name, so it
    // can hold an ORDER BY or a WHERE with its values bound.
    QList<QVariantMap> righe(const char *tabella, const QString &resto = QString(), const QVariantList &valori = {})
    {
        return leggiRighe(b().db(), def(tabella), QStringLiteral("SELECT * FROM %1 %2").arg(q(b(), tabella), resto),
                          valori);
    }
    std::unique_ptr<BaseDiProva> base_;
};

// The tables, their number of fields and the fields at a few positions, as the schema lists them.
struct TabellaAttesa {
    const char *nome;
    int campi;
    std::map<int, const char *> posizioni;  // 1-based
};

// Each entry names the last field as well as the count, and the positions in between catch fields
// that moved. One more field ahead of prcirpef in datigen, for example, would push it from 67 to
// 68. In speclifo the t fields run from t4 at 2 to t25 at 23, and the c fields follow from c4 at
// 24 to c25 at 45.
const TabellaAttesa TABELLE_ATTESE[] = {
    {"utenti", 6, {{1, "id_utente"}, {4, "login"}, {5, "errate"}, {6, "attesa"}}},
    {"ids", 2, {{1, "tabella"}, {2, "nextid"}}},
    {"datigen", 92, {{1, "id"}, {6, "qualecont"}, {67, "prcirpef"}, {78, "parabbacq"}, {91, "ultfilegot"}, {92, "pathlinux"}}},
    {"pivadati", 15, {{1, "id_piva"}, {15, "codatt"}}},
    {"fcodiva", 6, {{5, "id_codiva"}, {6, "noelenco"}}},
    {"fvalute", 4, {{4, "cambio"}}},
    {"econricl", 3, {{3, "riferto"}}},
    {"pconti", 12, {{1, "id"}, {11, "codbilcee"}, {12, "percsurica"}}},
    {"eserc", 26, {{1, "id_anno"}, {8, "lastdfacq"}, {24, "datafnstd"}, {26, "num2note"}}},
    {"conteser", 10, {{3, "vocepianoc"}, {10, "budganno"}}},
    {"partcapo", 56, {{1, "numreg"}, {35, "codpartita"}, {55, "forzaelcf"}, {56, "datattvers"}}},
    {"partmovi", 11, {{2, "numreg_id"}, {11, "contoalfa"}}},
    {"scadenze", 8, {{3, "numpartita"}, {8, "importo"}}},
    {"partricl", 9, {{2, "indmadre"}, {9, "note"}}},
    {"causcapo", 7, {{6, "settore"}, {7, "tipomov"}}},
    {"causmovi", 8, {{6, "formula"}, {8, "mostracont"}}},
    {"condpag", 7, {{1, "codice"}, {7, "conriba"}}},
    {"anagcf", 51, {{1, "anag_id"}, {3, "codclifo"}, {41, "filler"}, {51, "iban2"}}},
    {"comuni", 7, {{1, "id"}, {6, "tipo"}, {7, "cf"}}},
    {"contiexp", 2, {{1, "contons"}, {2, "contosuo"}}},
    {"cespiti", 33, {{1, "bene_id"}, {33, "cesscritta"}}},
    {"benimov", 11, {{2, "id_bene"}, {11, "costoeserc"}}},
    {"catbeni", 9, {{1, "codcat"}, {9, "costoinde"}}},
    {"speclifo", 45, {{1, "dataagg"}, {2, "t4"}, {23, "t25"}, {24, "c4"}, {45, "c25"}}},
    {"spesepondra", 2, {{1, "id_prestaz"}, {2, "numreg"}}},
};

// Primary key and further tags in creation order, as the reindex must make them.
const std::map<std::string, std::vector<std::string>> CHIAVI_ATTESE = {
    {"anagcf", {"anag_id", "id_pondra"}},
    {"benimov", {"id_mov", "id_bene"}},
    {"catbeni", {"codcat", "descr"}},
    {"causcapo", {"id_causc", "numcau"}},
    {"causmovi", {"id_causm", "numcau"}},
    {"cespiti", {"bene_id"}},
    {"comuni", {"id"}},
    {"condpag", {"codice"}},
    {"conteser", {"id_rec", "id_anno", "vocepianoc"}},
    {"datigen", {"id"}},
    {"eserc", {"id_anno", "natura"}},
    {"fcodiva", {"id_codiva"}},
    {"fvalute", {"id_valuta"}},
    {"ids", {"tabella"}},
    {"partcapo", {"numreg", "datareg", "codspesa", "datasaldo", "saldato", "denom", "partiva", "attvers", "tipo",
                  "diapertura", "codcliforn_datadocum", "settore_protocollo"}},
    {"partmovi", {"id_movi", "datareg", "numreg_id", "contoalfa_datareg"}},
    {"pivadati", {"id_piva"}},
    {"pconti", {"id", "gruppo", "conto", "sotto"}},
    {"scadenze", {"scad_id", "datascad", "numpartita"}},
    {"utenti", {"id_utente"}},
    {"contiexp", {"contons"}},
    {"econricl", {"idricl"}},
    {"partricl", {"id_part"}},
    {"speclifo", {"dataagg"}},
    {"spesepondra", {"id_prestaz", "numreg"}},
};

// The unique indexes added for the invariants, after the tags.
const std::map<std::string, std::vector<std::string>> UNIVOCI_ATTESI = {
    {"conteser", {"id_anno_vocepianoc"}},
    {"anagcf", {"natclifo_codclifo"}},
    {"utenti", {"login"}},
};

// Builds the full index names in the order in which they must be listed. For conteser this gives
// conteser_id_rec, conteser_id_anno, conteser_vocepianoc and, from the unique ones,
// conteser_id_anno_vocepianoc. A table missing from CHIAVI_ATTESE makes at() throw.
QStringList indiciAttesi(const std::string &tabella)
{
    QStringList nomi;
    for (const std::string &t : CHIAVI_ATTESE.at(tabella))
        nomi << QString::fromStdString(tabella + "_" + t);
    // Few tables have an added unique index, so a missing entry is normal here and adds nothing.
    if (auto it = UNIVOCI_ATTESI.find(tabella); it != UNIVOCI_ATTESI.end())
        for (const std::string &t : it->second)
            nomi << QString::fromStdString(tabella + "_" + t);
    return nomi;
}

} // namespace

// Compares the registered definitions with the lists above and needs no database, so it runs once
// and not per engine.
TEST(DefinizioniAzienda, VenticinqueTabelleConICampiElencati)
{
    ASSERT_EQ(tabelleAzienda().size(), 25);
    for (const TabellaAttesa &a : TABELLE_ATTESE) {
        const DefTabella &t = def(a.nome);
        EXPECT_EQ(t.campi.size(), a.campi) << a.nome;
        // Positions count from 1 while the list counts from 0, hence the subtraction below.
        // QList::value gives a default field when the position is past the end, so a table that is
        // too short fails the comparison instead of reading out of range.
        for (const auto &[pos, nome] : a.posizioni)
            EXPECT_EQ(t.campi.value(pos - 1).nome.toStdString(), nome) << a.nome << " campo " << pos;
    }
    EXPECT_EQ(CHIAVI_ATTESE.size(), 25u);
}

TEST(DefinizioniAzienda, TipiDiAlcuniCampi)
{
    registraSchema();
    // The number in brackets is the length for char and the count of decimals for double: the
    // cambio of partcapo is double(10) and is rounded to ten decimals when written.
    struct Caso {
        const char *tabella, *campo, *tipo;
    } casi[] = {
        {"partcapo", "cambio", "double(10)"}, {"fvalute", "cambio", "double(15)"}, {"partcapo", "denom", "char(101)"},
        {"utenti", "nome", "char(30)"},       {"partcapo", "tipo", "logical"},     {"datigen", "pathwin", "memo"},
        {"eserc", "lastdfacq", "integer"},    {"benimov", "quota", "double(4)"},   {"speclifo", "t9", "char(60)"},
        {"speclifo", "c25", "char(8)"},       {"anagcf", "datanasc", "date"},      {"utenti", "pw", "memo"},
    };
    for (const Caso &c : casi) {
        const DefCampo *campo = RegistroSchema::istanza().campo(QString::fromLatin1(c.tabella), QString::fromLatin1(c.campo));
        ASSERT_NE(campo, nullptr) << c.tabella << "." << c.campo;
        EXPECT_EQ(campo->descrizioneTipo().toStdString(), c.tipo) << c.tabella << "." << c.campo;
    }
}

// Creates nothing itself: it compares the tables that the fixture has just prepared, column by
// column and in order, with the definitions.
TEST_P(Schema, OgniTabellaEColonnaConTipoEPredefinito)
{
    for (const DefTabella &t : tabelleAzienda()) {
        const QList<Colonna> presenti = colonne(b(), t.nome);
        // Must stop the test on a different count, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(presenti.size(), t.campi.size()) << t.nome.toStdString();
        for (int i = 0; i < t.campi.size(); ++i) {
            const auto [tipo, predefinito] = atteso(t.campi[i], b().motore());
            const std::string dove = t.nome.toStdString() + "." + t.campi[i].nome.toStdString();
            EXPECT_EQ(presenti[i].nome, t.campi[i].nome) << dove;
            EXPECT_EQ(presenti[i].tipo.toStdString(), tipo.toStdString()) << dove;
            // No column may accept NULL. The empty value of a field is its default instead, that
            // is '' or 0.
            EXPECT_TRUE(presenti[i].nonNulla) << dove;
            EXPECT_EQ(presenti[i].predefinito.toStdString(), predefinito.toStdString()) << dove;
        }
    }
}

TEST_P(Schema, ChiaviTagEIndiciUnivociDiOgniTabella)
{
    // Both sides are lists, so a wrong order fails as well as a missing or an extra index.
    for (const DefTabella &t : tabelleAzienda())
        EXPECT_EQ(indiciPresenti(b().db(), b().schema(), t.nome), indiciAttesi(t.nome.toStdString()))
            << t.nome.toStdString();
}

// Writes one row of nulls into each table and reads it back. The columns refuse NULL, so the
// insert has to turn each null into the empty value of its type, the key included.
TEST_P(Schema, ValoriVuotiAndataERitornoInOgniTabella)
{
    for (const DefTabella &t : tabelleAzienda()) {
        // The tables that a new company fills already.
        if (t.nome == QLatin1String("datigen") || t.nome == QLatin1String("eserc") || t.nome == QLatin1String("ids")
            || t.nome == QLatin1String("comuni"))
            eseguiSql(b().db(), QStringLiteral("DELETE FROM ") + q(b(), t.nome.toLatin1().constData()));
        // The nulls are passed explicitly for all fields. Leaving fields out is a different path,
        // where the defaults may step in, and has its own test below.
        QVariantMap nulli;
        for (const DefCampo &c : t.campi)
            nulli.insert(c.nome, QVariant());
        ASSERT_TRUE(inserisciRiga(b().db(), b().schema(), t, nulli)) << t.nome.toStdString();
        const QList<QVariantMap> lette = righe(t.nome.toLatin1().constData());
        // Holds because the tables that a new company fills were emptied first; their own rows
        // would otherwise be counted too.
        ASSERT_EQ(lette.size(), 1) << t.nome.toStdString();
        for (const DefCampo &c : t.campi) {
            const QVariant v = lette.first().value(c.nome);
            const std::string dove = t.nome.toStdString() + "." + c.nome.toStdString();
            switch (c.tipo) {
            case TipoCampo::Carattere:
            case TipoCampo::Memo:
                // Qt treats a null and an empty QString as equal, so this asks for no text and not
                // for a particular kind of empty string.
                EXPECT_EQ(v.toString(), QString()) << dove;
                break;
            case TipoCampo::Intero:
                EXPECT_EQ(v.toInt(), 0) << dove;
                break;
            case TipoCampo::Doppio:
                EXPECT_EQ(v.toDouble(), 0.0) << dove;
                break;
            case TipoCampo::Data:
                // The type is checked first because an empty string would also convert to a null
                // date. The reader must hand over a real QDate, and in the same way a real bool
                // for Logico, where a plain 0 would convert to false.
                EXPECT_EQ(v.typeId(), QMetaType::QDate) << dove;
                EXPECT_TRUE(v.toDate().isNull()) << dove;
                break;
            case TipoCampo::Logico:
                EXPECT_EQ(v.typeId(), QMetaType::Bool) << dove;
                EXPECT_FALSE(v.toBool()) << dove;
                break;
            }
        }
    }
}

TEST_P(Schema, RigaConAlcuniCampiLeggeIVuotiNegliAltri)
{
    // Three fields are given and the other 53 of partcapo are left out. The sample below, with one
    // field per kind of value, must read as empty.
    inserisci("partcapo", {{"numreg", 7}, {"datareg", QDate(2012, 3, 4)}, {"causale", "Fattura"}});
    const QList<QVariantMap> r = righe("partcapo");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["datareg"].toDate(), QDate(2012, 3, 4));
    EXPECT_EQ(r[0]["causale"].toString(), "Fattura");
    EXPECT_EQ(r[0]["denom"].toString(), "");
    EXPECT_EQ(r[0]["importot"].toDouble(), 0.0);
    EXPECT_TRUE(r[0]["datasaldo"].toDate().isNull());
    EXPECT_FALSE(r[0]["saldato"].toBool());
    // Reads the column without the table's definition, to see what is really stored: the empty
    // date is '' in the database and becomes a null QDate through righe.
    EXPECT_EQ(leggiUno(b(), QStringLiteral("SELECT datasaldo FROM %1").arg(q(b(), "partcapo"))).toString(), "");
}

TEST_P(Schema, LaDataVuotaPrecedeOgniData)
{
    // The dates are inserted out of order, with the empty one second, so that the result cannot
    // come from the order of insertion. Stored as text, '' sorts before "1900-01-01", which makes
    // the empty date the first of the five; it also fails the >= condition below, leaving four.
    const QVariant date[] = {QDate(2012, 12, 31), QDate(), QDate(1900, 1, 1), QDate(2012, 2, 9), QDate(1999, 10, 15)};
    int id = 1;
    for (const QVariant &d : date)
        inserisci("partmovi", {{"id_movi", id++}, {"datareg", d}});
    const QList<QVariantMap> r = righe("partmovi", QStringLiteral("ORDER BY datareg"));
    ASSERT_EQ(r.size(), 5);
    EXPECT_TRUE(r[0]["datareg"].toDate().isNull());
    EXPECT_EQ(r[1]["datareg"].toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(r[2]["datareg"].toDate(), QDate(1999, 10, 15));
    EXPECT_EQ(r[3]["datareg"].toDate(), QDate(2012, 2, 9));
    EXPECT_EQ(r[4]["datareg"].toDate(), QDate(2012, 12, 31));
    // A range condition on dates leaves the empty date out.
    EXPECT_EQ(leggiUno(b(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE datareg >= ?").arg(q(b(), "partmovi")),
                       {QStringLiteral("1900-01-01")})
                  .toInt(),
              4);
}

TEST_P(Schema, TestoDi31CaratteriTagliatoA30)
{
    const QString trentuno = QStringLiteral("Avv. Maria Giovanna Della Città");
    // Guards the sample itself: the accented last letter takes two bytes in UTF-8, but the limit
    // counts characters. With 31 characters the cut must take off just that letter and leave
    // "Citt" at the end.
    ASSERT_EQ(trentuno.size(), 31);
    ASSERT_EQ(def("utenti").campo("nome")->lunghezza, 30);
    inserisci("utenti", {{"id_utente", 1}, {"nome", trentuno}, {"login", "maria     "}});
    const QList<QVariantMap> r = righe("utenti");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["nome"].toString(), trentuno.left(30));
    // The login was written with five trailing blanks and comes back without them. The unique
    // index on login depends on this, as a later test shows.
    EXPECT_EQ(r[0]["login"].toString(), "maria");
    // Asks the engine for the length, so that a cut made on reading alone would not pass.
    EXPECT_EQ(leggiUno(b(), QStringLiteral("SELECT length(nome) FROM %1").arg(q(b(), "utenti"))).toInt(), 30);
}

TEST_P(Schema, DoppioArrotondatoAiDecimaliInScrittura)
{
    // The samples sit on ties or close to them. As a double, 1.005 is slightly less than 1.005 and
    // 2.675 slightly less than 2.675, so plain binary rounding would give 1.00 and 2.67, while
    // 1.01 and 2.68 are expected. The negative tie -0.125 goes away from zero, to -0.13. The
    // number of decimals depends on the field: 2 for importo, 4 for perc, 10 for the cambio of
    // partcapo.
    struct Caso {
        const char *tabella, *campo;
        double scritto, letto;
    } casi[] = {
        {"partmovi", "importo", 1.005, 1.01},     {"partmovi", "importo", 2.675, 2.68},
        {"partmovi", "importo", -0.125, -0.13},   {"partmovi", "importo", 10.0 / 3.0, 3.33},
        {"benimov", "perc", 12.34565, 12.3457},   {"fvalute", "cambio", 1936.27, 1936.27},
        {"partcapo", "cambio", 0.12345678905, 0.1234567891},
    };
    int id = 1;
    for (const Caso &c : casi) {
        const DefTabella &t = def(c.tabella);
        // Several cases use the same table, and leggiUno reads just the first row, so the row of
        // the case before must go.
        eseguiSql(b().db(), QStringLiteral("DELETE FROM ") + q(b(), c.tabella));
        inserisci(c.tabella, {{t.chiavePrimaria, id++}, {QString::fromLatin1(c.campo), c.scritto}});
        const QVariant v = leggiUno(b(), QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.campo), q(b(), c.tabella)));
        // An exact comparison is intended: the stored value must be the very double that the
        // shorter decimal gives, with no remainder left by the rounding.
        EXPECT_EQ(v.toDouble(), c.letto) << c.tabella << "." << c.campo << " " << c.scritto;
    }
}

TEST_P(Schema, GliIndiciUnivociTengonoGliInvarianti)
{
    // In each case doppione has a new primary key, so the added unique index is what has to refuse
    // it. ammessa then changes one part of the unique value, such as the year 2013 for the same
    // account, and must be accepted. For utenti the duplicate is "rossi" with three trailing
    // blanks, which equals the first login once the blanks are removed.
    struct Caso {
        const char *tabella;
        QVariantMap prima, doppione, ammessa;
    } casi[] = {
        {"conteser",
         {{"id_rec", 1}, {"id_anno", 2012}, {"vocepianoc", "101001"}},
         {{"id_rec", 2}, {"id_anno", 2012}, {"vocepianoc", "101001"}},
         {{"id_rec", 3}, {"id_anno", 2013}, {"vocepianoc", "101001"}}},
        {"anagcf",
         {{"anag_id", 1}, {"natclifo", 1}, {"codclifo", 55}},
         {{"anag_id", 2}, {"natclifo", 1}, {"codclifo", 55}},
         {{"anag_id", 3}, {"natclifo", 2}, {"codclifo", 55}}},
        {"utenti",
         {{"id_utente", 1}, {"login", "rossi"}},
         {{"id_utente", 2}, {"login", "rossi   "}},
         {{"id_utente", 3}, {"login", "bianchi"}}},
    };
    for (const Caso &c : casi) {
        inserisci(c.tabella, c.prima);
        EXPECT_FALSE(inserisciRiga(b().db(), b().schema(), def(c.tabella), c.doppione)) << c.tabella;
        EXPECT_EQ(ultimoErrore().numero, ERR_INDICEUNIVOCO) << c.tabella;
        inserisci(c.tabella, c.ammessa);
        // Counts prima and ammessa: the refused row has left nothing behind, and the insert after
        // the refusal has worked.
        EXPECT_EQ(righe(c.tabella).size(), 2) << c.tabella;
    }
}

TEST_P(Schema, LaChiavePrimariaEUnivoca)
{
    inserisci("pconti", {{"id", "101001"}});
    EXPECT_FALSE(inserisciRiga(b().db(), b().schema(), def("pconti"), {{"id", "101001"}}));
    EXPECT_EQ(ultimoErrore().numero, ERR_INDICEUNIVOCO);
}

TEST_P(Schema, NuovaAziendaHaContatoriDatigenEdEsercizio)
{
    const QList<QVariantMap> ids = righe("ids", QStringLiteral("ORDER BY tabella"));
    // Collected in a map and compared as a whole, so a counter that is missing, one too many or at
    // another value fails the test.
    std::map<std::string, int> contatori;
    for (const QVariantMap &r : ids)
        contatori[r["tabella"].toString().toStdString()] = r["nextid"].toInt();
    // Most counters start at 1, but utenti starts at 2 and fvalute at 3. The names are not all
    // tables: id_part is the key field of partricl, and versione holds the version of the archives
    // and not a next number.
    const std::map<std::string, int> attesi = {
        {"partcapo", 1}, {"partmovi", 1}, {"conteser", 1}, {"scadenze", 1}, {"anagcf", 1},
        {"utenti", 2},   {"cespiti", 1},  {"benimov", 1},  {"causcapo", 1}, {"causmovi", 1},
        {"fcodiva", 1},  {"fvalute", 3},  {"id_part", 1},  {"versione", VERSIONE_ARCHIVI},
    };
    EXPECT_EQ(contatori, attesi);

    const QList<QVariantMap> datigen = righe("datigen");
    ASSERT_EQ(datigen.size(), 1);
    EXPECT_EQ(datigen[0]["id"].toInt(), 1);
    EXPECT_EQ(datigen[0]["qualecont"].toInt(), 2);
    EXPECT_EQ(datigen[0]["esercur"].toInt(), 2012);
    EXPECT_FALSE(datigen[0]["oktabelle"].toBool());
    EXPECT_EQ(datigen[0]["optswstr"].toString(), "FFFFFFFFFFFF");
    EXPECT_EQ(datigen[0]["contocli"].toString(), "");

    const QList<QVariantMap> eserc = righe("eserc");
    ASSERT_EQ(eserc.size(), 1);
    EXPECT_EQ(eserc[0]["id_anno"].toInt(), 2012);
    EXPECT_EQ(eserc[0]["natura"].toInt(), 1);
    EXPECT_EQ(eserc[0]["valutaeser"].toInt(), 2);
    EXPECT_FALSE(eserc[0]["chiuso"].toBool());

    // A starting counter says nothing about rows: utenti begins at 2 although the table is empty.
    for (const char *vuota : {"partcapo", "partmovi", "conteser", "pconti", "utenti", "anagcf"})
        EXPECT_TRUE(righe(vuota).isEmpty()) << vuota;
}

// ------------------------------------------------------------------ reindex

TEST_P(Schema, ReindexDiPartcapoLasciaChiaveNoveTagEIlDoppioneAcquisti)
{
    // Takes away one tag in the middle of the list, so that the reindex has something to restore.
    // The index is named with its schema, a form that both engines accept in DROP INDEX.
    eseguiSql(b().db(), QStringLiteral("DROP INDEX ") + b().schema() + QStringLiteral(".partcapo_denom"));
    inserisci("partcapo", {{"numreg", 1}});
    const EsitoReindex esito = MyReindex(b().db(), b().schema(), QStringLiteral("partcapo"));
    EXPECT_TRUE(esito.riuscito);
    EXPECT_EQ(ultimoErrore().numero, ERR_NESSUNO);
    const QStringList indici = indiciPresenti(b().db(), b().schema(), QStringLiteral("partcapo"));
    // Twelve are the primary key and the eleven others listed for partcapo. The comparison that
    // follows also wants partcapo_denom back in its sixth place, and the row inserted before the
    // reindex must still be there.
    EXPECT_EQ(indici.size(), 12);
    EXPECT_EQ(indici, indiciAttesi("partcapo"));
    EXPECT_EQ(righe("partcapo").size(), 1);
}

TEST_P(Schema, ReindexDiUnaTabellaSenzaTagLasciaSoloLaChiave)
{
    EXPECT_TRUE(MyReindex(b().db(), b().schema(), QStringLiteral("datigen")).riuscito);
    // datigen has no tags, so its list holds a single name, made of the table and its key field.
    EXPECT_EQ(indiciPresenti(b().db(), b().schema(), QStringLiteral("datigen")), QStringList{"datigen_id"});
}

TEST_P(Schema, ReindexDiOgniTabella)
{
    // Here nothing was damaged beforehand: a reindex of intact tables must succeed and end with
    // the same list of indexes, in the same order.
    for (const DefTabella &t : tabelleAzienda()) {
        EXPECT_TRUE(MyReindex(b().db(), b().schema(), t.nome).riuscito) << t.nome.toStdString();
        EXPECT_EQ(indiciPresenti(b().db(), b().schema(), t.nome), indiciAttesi(t.nome.toStdString()))
            << t.nome.toStdString();
    }
}

TEST_P(Schema, ReindexConChiaviDoppieTieneIVecchiIndiciENominaLeRighe)
{
    // indiceTolto is the unique index that would stop the duplicates from being inserted. doppie
    // counts all the rows that share a key and not just the surplus ones: 101001 appears twice in
    // pconti and gives 2, while rows 1, 2 and 3 of conteser share year and account and give 3,
    // leaving row 4 out.
    struct Caso {
        const char *tabella;
        const char *indiceTolto;
        QList<QVariantMap> righe;
        const char *tag;
        int doppie;
    } casi[] = {
        {"pconti", "pconti_id",
         {{{"id", "101001"}, {"descr", "Cassa"}}, {{"id", "101002"}, {"descr", "Banca"}},
          {{"id", "101001"}, {"descr", "Cassa bis"}}},
         "id", 2},
        {"conteser", "conteser_id_anno_vocepianoc",
         {{{"id_rec", 1}, {"id_anno", 2012}, {"vocepianoc", "101001"}},
          {{"id_rec", 2}, {"id_anno", 2012}, {"vocepianoc", "101001"}},
          {{"id_rec", 3}, {"id_anno", 2012}, {"vocepianoc", "101001"}},
          {{"id_rec", 4}, {"id_anno", 2012}, {"vocepianoc", "101002"}}},
         "id_anno_vocepianoc", 3},
    };
    for (const Caso &c : casi) {
        const QString tabella = QString::fromLatin1(c.tabella);
        ASSERT_TRUE(eseguiSql(b().db(), QStringLiteral("DROP INDEX %1.%2").arg(b().schema(), QString::fromLatin1(c.indiceTolto))));
        for (const QVariantMap &r : c.righe)
            inserisci(c.tabella, r);
        // Taken after the DROP, so the removed index is not in it. The failed reindex must leave
        // exactly this list, neither losing the old indexes nor adding a part of the new ones.
        const QStringList prima = indiciPresenti(b().db(), b().schema(), tabella);

        const EsitoReindex esito = MyReindex(b().db(), b().schema(), tabella);
        EXPECT_FALSE(esito.riuscito) << c.tabella;
        EXPECT_TRUE(esito.tabellaNota);
        EXPECT_EQ(esito.indice.toStdString(), c.tag);
        EXPECT_EQ(esito.righeDuplicate.size(), c.doppie) << c.tabella;
        EXPECT_EQ(ultimoErrore().numero, ERR_INDICEUNIVOCO);
        // The global error carries the same tag as the result, so a caller that looks at
        // ultimoErrore() alone still learns which index failed.
        EXPECT_EQ(ultimoErrore().parametro.toStdString(), c.tag);
        EXPECT_EQ(indiciPresenti(b().db(), b().schema(), tabella), prima) << c.tabella;
        // The duplicates are reported and not deleted: choosing the row to keep is left to the
        // user.
        EXPECT_EQ(righe(c.tabella).size(), c.righe.size()) << c.tabella;
    }
    // The rows are named with their values.
    const EsitoReindex esito = MyReindex(b().db(), b().schema(), QStringLiteral("pconti"));
    ASSERT_EQ(esito.righeDuplicate.size(), 2);
    QStringList descrizioni;
    for (const QVariantMap &r : esito.righeDuplicate) {
        EXPECT_EQ(r["id"].toString(), "101001");
        descrizioni << r["descr"].toString();
    }
    // The order in which the duplicate rows are reported is not part of the check, so the
    // descriptions are sorted before they are compared.
    descrizioni.sort();
    EXPECT_EQ(descrizioni, (QStringList{"Cassa", "Cassa bis"}));
    // Without the duplicates the rebuild succeeds.
    eseguiSql(b().db(), QStringLiteral("DELETE FROM %1 WHERE descr = ?").arg(q(b(), "pconti")), {QStringLiteral("Cassa bis")});
    // The index dropped at the start of the pconti case comes back here, which shows that the
    // earlier failure does not get in the way of a later rebuild.
    EXPECT_TRUE(MyReindex(b().db(), b().schema(), QStringLiteral("pconti")).riuscito);
    EXPECT_EQ(indiciPresenti(b().db(), b().schema(), QStringLiteral("pconti")), indiciAttesi("pconti"));
}

TEST_P(Schema, ReindexDiUnaTabellaIgnotaAvvisaENonToccaNulla)
{
    // Creates a table that exists in the database but not in the registry, which is what makes it
    // unknown to MyReindex.
    ASSERT_TRUE(eseguiSql(b().db(), QStringLiteral("CREATE TABLE %1 (a INTEGER NOT NULL DEFAULT 0)").arg(q(b(), "pippo"))));
    // SQLite wants the schema on the index name and a bare table name after ON; PostgreSQL wants
    // the reverse. The index created is pippo_a in both cases.
    ASSERT_TRUE(eseguiSql(b().db(), b().motore() == Motore::SQLite
                                        ? QStringLiteral("CREATE INDEX czelnor.pippo_a ON pippo (a)")
                                        : QStringLiteral("CREATE INDEX pippo_a ON czelnor.pippo (a)")));
    test::RisponditoreScriptato risposte;
    risposte.poi(QStringLiteral("S"), QStringLiteral("Impossibile indicizzare 'pippo' !!!!"));
    const EsitoReindex esito = MyReindex(b().db(), b().schema(), QStringLiteral("pippo"));
    EXPECT_FALSE(esito.riuscito);
    // tabellaNota tells this failure from the one with duplicate keys, where riuscito is false as
    // well but the table is known.
    EXPECT_FALSE(esito.tabellaNota);
    ASSERT_EQ(risposte.visti().size(), 1);
    EXPECT_EQ(risposte.visti()[0].testo, "Impossibile indicizzare 'pippo' !!!!");
    EXPECT_EQ(risposte.visti()[0].tipo, 0);
    // The table's own index must survive, so the refusal has to come before any index is dropped.
    EXPECT_EQ(indiciPresenti(b().db(), b().schema(), QStringLiteral("pippo")), QStringList{"pippo_a"});
}

// Runs each TEST_P of the fixture once per engine, with the engine's name in the name of the test,
// so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Motori, Schema, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) { return test::nomeMotore(i.param); });
