/*
 * Exercises the in-memory table Risultato through its own calls: typed columns, a current row,
 * edits, deletion, sorting, filtering, index seeks and loading from an SQLite query. Most cases
 * build a fresh four-row result with conti(), change its order or its visible rows, and compare
 * one column, read top to bottom by colonna(), with the expected sequence. Calls without a row
 * number act on the current row, which moves with navigation, appends, deletions and seeks, so the
 * order of the steps inside a case matters.
 */
#include "frame/core/risultato.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A writable result of accounts: code, description, amount, date, closed flag.
Risultato conti()
{
    // Tests also address columns by position, so this order is fixed: importo is 2, datareg 3,
    // chiuso 4 and anno 5.
    Risultato r(QStringLiteral("_conti"), {{"conto", TipoColonna::Testo},
                                           {"descr", TipoColonna::Testo},
                                           {"importo", TipoColonna::Numero},
                                           {"datareg", TipoColonna::Data},
                                           {"chiuso", TipoColonna::Logico},
                                           {"anno", TipoColonna::Intero}});
    // A read-only result refuses aggiungi, so this must come before the rows are added.
    r.impostaModificabile(true);
    // The rows are out of order on purpose: two share conto "A", one has no date, one is closed
    // and one has another year. Expected sums and sequences throughout the file depend on these
    // exact values.
    r.aggiungi({"B", "Banca", 10.5, QDate(2024, 3, 1), false, 2024});
    r.aggiungi({"A", "Cassa", 2.25, QDate(2024, 1, 5), true, 2023});
    r.aggiungi({"C", "Crediti", 7.0, QDate(), false, 2024});
    r.aggiungi({"A", "Altro", 1.0, QDate(2023, 12, 31), false, 2024});
    return r;
}

QStringList colonna(const Risultato &r, const QString &nome)
{
    // Walks the visible rows, so a filter shortens the list and a sort or an index reorders it.
    QStringList out;
    for (int i = 0; i < r.righe(); ++i)
        out << r.valore(i, nome).toString();
    return out;
}

} // namespace

TEST(Risultato, ColonneTipizzateEValoriVuoti)
{
    Risultato r = conti();
    ASSERT_EQ(r.numeroColonne(), 6);
    EXPECT_EQ(r.nomeColonna(2), "importo");
    EXPECT_EQ(r.tipoColonna(3), TipoColonna::Data);
    // Column names are found whatever their case; an unknown name gives -1.
    EXPECT_EQ(r.indiceColonna("DATAREG"), 3);
    EXPECT_EQ(r.indiceColonna("manca"), -1);
    ASSERT_TRUE(r.aggiungi());
    // The four rows of conti() hold positions 0 to 3, so the blank row lands at 4 and becomes
    // current. The reads below name no row and therefore see this one.
    EXPECT_EQ(r.rigaCorrente(), 4);
    EXPECT_EQ(r.valore("conto").toString(), "");
    // A blank row holds an empty value of each column's kind, not an invalid QVariant.
    EXPECT_EQ(r.valore("importo").toDouble(), 0.0);
    EXPECT_TRUE(r.valore("datareg").toDate().isNull());
    EXPECT_FALSE(r.valore("chiuso").toBool());
    EXPECT_EQ(r.valore("anno").toLongLong(), 0);
    // Values brought to the column's kind on write.
    ASSERT_TRUE(r.sostituisci("datareg", QStringLiteral("2024-02-29")));
    ASSERT_TRUE(r.sostituisci("importo", QStringLiteral("3.5")));
    ASSERT_TRUE(r.sostituisci("chiuso", 1));
    // The typed getters take row and column positions and show the converted values: the text
    // became a date, "3.5" became 3.5 and the number 1 became true.
    EXPECT_EQ(r.data(4, 3), QDate(2024, 2, 29));
    EXPECT_EQ(r.numero(4, 2), 3.5);
    EXPECT_TRUE(r.logico(4, 4));
}

TEST(Risultato, NavigazioneERigaCorrente)
{
    Risultato r = conti();
    ASSERT_TRUE(r.primo());
    EXPECT_EQ(r.valore("descr").toString(), "Banca");
    // Starts at 1 because primo() already stands on the first row. successivo() then succeeds
    // three times, and its fourth call returns false and leaves the result at eof.
    int viste = 1;
    while (r.successivo())
        ++viste;
    EXPECT_EQ(viste, 4);
    EXPECT_TRUE(r.eof());
    // Past the end there is no current row: reads give an invalid QVariant and writes are refused.
    EXPECT_FALSE(r.valore("descr").isValid());
    EXPECT_FALSE(r.sostituisci("descr", "x"));
    // A refused move leaves the position where it was, here at eof.
    EXPECT_FALSE(r.vai(-1));
    EXPECT_TRUE(r.eof());
    // With four rows and six columns, 4 and 6 are the first positions out of range.
    EXPECT_FALSE(r.valore(4, 0).isValid());
    EXPECT_FALSE(r.valore(0, 6).isValid());
    EXPECT_FALSE(r.valore(0, "manca").isValid());
}

TEST(Risultato, SolaLetturaFinoAllaCopiaModificabile)
{
    Risultato base = conti();
    base.impostaModificabile(false);
    EXPECT_FALSE(base.aggiungi());
    EXPECT_FALSE(base.sostituisci(0, 0, "Z"));
    EXPECT_FALSE(base.cancella(0));
    // The copy accepts changes though its source is read-only, and shares no later change with it:
    // after one edit and one deletion the base still starts with "B" and has four rows.
    Risultato copia = base.copiaModificabile();
    EXPECT_EQ(copia.nome(), base.nome());
    EXPECT_TRUE(copia.sostituisci(0, 0, "Z"));
    EXPECT_TRUE(copia.cancella(1));
    EXPECT_EQ(base.valore(0, 0).toString(), "B");
    EXPECT_EQ(base.righe(), 4);
    EXPECT_EQ(copia.righe(), 3);
}

TEST(Risultato, CancellaPortaAllaRigaSeguente)
{
    Risultato r = conti();
    // Row 1 is Cassa. Once it is deleted, Crediti moves up to position 1 and becomes current.
    ASSERT_TRUE(r.vai(1));
    ASSERT_TRUE(r.cancella());
    EXPECT_EQ(r.righe(), 3);
    EXPECT_EQ(r.valore("descr").toString(), "Crediti");
    // Row 2 is now Altro, the last one. No row follows it, so deleting it leads to eof.
    ASSERT_TRUE(r.vai(2));
    ASSERT_TRUE(r.cancella());
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(colonna(r, "descr"), QStringList({"Banca", "Crediti"}));
}

TEST(Risultato, OrdinamentoStabileSuPiuChiavi)
{
    Risultato r = conti();
    ASSERT_TRUE(r.ordina({{"conto"}}));
    // The two "A" rows keep their stored order.
    EXPECT_EQ(colonna(r, "descr"), QStringList({"Cassa", "Altro", "Banca", "Crediti"}));
    // Year descending, then date ascending: the three 2024 rows come first as Crediti (no date),
    // Altro (2023-12-31) and Banca (2024-03-01), then Cassa of 2023.
    ASSERT_TRUE(r.ordina({{"anno", true}, {"datareg"}}));
    EXPECT_EQ(colonna(r, "descr"), QStringList({"Crediti", "Altro", "Banca", "Cassa"}));
    // An unknown sort column makes the call return false.
    EXPECT_FALSE(r.ordina({{"manca"}}));
}

TEST(Risultato, IlDataVuotaPrecedeOgniData)
{
    Risultato r = conti();
    ASSERT_TRUE(r.ordina({{"datareg"}}));
    EXPECT_EQ(colonna(r, "descr").first(), "Crediti");
}

TEST(Risultato, FiltroSommaEConta)
{
    Risultato r = conti();
    // 10.5 + 2.25 + 7.0 + 1.0 = 20.75.
    EXPECT_DOUBLE_EQ(r.somma("importo"), 20.75);
    EXPECT_EQ(r.conta(), 4);
    // Hides Cassa, the only 2023 row, so the sum drops by 2.25 to 18.5.
    r.filtra([](const RigaRisultato &riga) { return riga.intero("anno") == 2024; });
    EXPECT_EQ(r.righe(), 3);
    EXPECT_DOUBLE_EQ(r.somma("importo"), 18.5);
    // Counts among the visible rows: two stored rows have conto "A", but Cassa is filtered out.
    EXPECT_EQ(r.conta([](const RigaRisultato &riga) { return riga.testo("conto") == "A"; }), 1);
    // Hidden rows stay stored; righe() counts the visible ones and this counts them all.
    EXPECT_EQ(r.righeMemorizzate(), 4);
    // A row changed so that it no longer passes leaves the visible sequence.
    ASSERT_TRUE(r.sostituisci(0, r.indiceColonna("anno"), 2020));
    // Row 0 of the filtered sequence was Banca; with anno 2020 it fails the filter at once,
    // without another call to filtra.
    EXPECT_EQ(colonna(r, "descr"), QStringList({"Crediti", "Altro"}));
    r.filtra({});
    EXPECT_EQ(r.righe(), 4);
}

TEST(Risultato, IndiceECerca)
{
    Risultato r = conti();
    // The new index takes effect at once. Both "A" rows come first, ordered by date: Altro
    // (2023-12-31) before Cassa (2024-01-05).
    r.indicizza("CONTODATA", {{"conto"}, {"datareg"}});
    EXPECT_EQ(colonna(r, "descr"), QStringList({"Altro", "Cassa", "Banca", "Crediti"}));
    // A key shorter than the index compares just the leading columns and stops at the first match
    // in index order.
    ASSERT_TRUE(r.cerca({"A"}));
    EXPECT_EQ(r.valore("descr").toString(), "Altro");
    ASSERT_TRUE(r.cerca({"A", QDate(2024, 1, 5)}));
    EXPECT_EQ(r.valore("descr").toString(), "Cassa");
    // Conto "B" exists but not with this date. A failed seek goes to eof instead of staying on the
    // last row found.
    EXPECT_FALSE(r.cerca({"B", QDate(2020, 1, 1)}));
    EXPECT_TRUE(r.eof());
    // An appended row takes its place in the index and stays current.
    ASSERT_TRUE(r.aggiungi({"AA", "Nuovo"}));
    // "AA" sorts after the two "A" rows and before "B", hence position 2 and not the end.
    EXPECT_EQ(r.rigaCorrente(), 2);
    EXPECT_EQ(r.valore("descr").toString(), "Nuovo");
    r.indicizza("DESCR", {{"descr", true}});
    EXPECT_EQ(colonna(r, "descr").first(), "Nuovo");
    // The earlier index is still there after a second one was made, and its name is matched
    // whatever its case.
    ASSERT_TRUE(r.usaIndice("contodata"));
    EXPECT_EQ(colonna(r, "descr").first(), "Altro");
    // Puts the rows back in stored order, where Banca comes first.
    ASSERT_TRUE(r.usaIndice(""));
    EXPECT_EQ(colonna(r, "descr").first(), "Banca");
    EXPECT_FALSE(r.usaIndice("manca"));
    // Rows with conto "A" exist, yet the seek fails because no index is in use.
    EXPECT_FALSE(r.cerca({"A"}));
}

TEST(Risultato, TipoDaDichiarato)
{
    // Declared types are matched whatever their case, with a length such as (12,2) or a schema
    // prefix ignored.
    const struct {
        const char *tipo;
        TipoColonna atteso;
    } casi[] = {
        {"DATE", TipoColonna::Data},        {"czelnor.data", TipoColonna::Data},
        {"LOGICAL", TipoColonna::Logico},   {"boolean", TipoColonna::Logico},
        {"INTEGER", TipoColonna::Intero},   {"bigint", TipoColonna::Intero},
        {"NUMERIC(12,2)", TipoColonna::Numero}, {"double precision", TipoColonna::Numero},
        {"REAL", TipoColonna::Numero},      {"CHAR(30)", TipoColonna::Testo},
        {"", TipoColonna::Testo},
    };
    for (const auto &c : casi)
        EXPECT_EQ(tipoDaDichiarato(c.tipo), c.atteso) << c.tipo;
}

TEST(Risultato, CaricaDaQuery)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "risultato_carica");
        db.setDatabaseName(dir.filePath("t.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE t (c TEXT, n REAL, d DATE, l LOGICAL, i INTEGER)"));
        // The second row holds empty texts and zeros, to show what blank database values become.
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES ('x', 1.5, '2024-05-06', 1, 7), ('', 0, '', 0, 0)"));
        QSqlQuery s(db);
        // A forward-only query cannot step back, so the load has to manage with a single pass.
        s.setForwardOnly(true);
        ASSERT_TRUE(s.exec("SELECT c, n, d, l, i FROM t ORDER BY rowid"));
        Risultato r("_t", {{"c", TipoColonna::Testo},
                           {"n", TipoColonna::Numero},
                           {"d", TipoColonna::Data},
                           {"l", TipoColonna::Logico},
                           {"i", TipoColonna::Intero}});
        r.caricaDaQuery(s);
        ASSERT_EQ(r.righe(), 2);
        // Loading leaves the first row current.
        EXPECT_EQ(r.rigaCorrente(), 0);
        EXPECT_EQ(r.valore(0, 2).toDate(), QDate(2024, 5, 6));
        // An empty text in a date column reads as a null date.
        EXPECT_TRUE(r.valore(1, 2).toDate().isNull());
        EXPECT_TRUE(r.logico(0, 3));
        EXPECT_EQ(r.intero(0, 4), 7);
        EXPECT_EQ(r.testo(1, 0), "");
        // A loaded result is read-only; changing its rows takes copiaModificabile(), as done
        // further down.
        EXPECT_FALSE(r.modificabile());
        // A column's kind can be changed even while the result is read-only.
        r.convertiColonna(0, TipoColonna::Intero);
        EXPECT_EQ(r.tipoColonna(0), TipoColonna::Intero);

        // Equal texts one under the other (a header's field on each of its lines) read as
        // they stand, and each row's value changes alone.
        ASSERT_TRUE(q.exec("CREATE TABLE u (k INTEGER, c TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO u VALUES (1, 'Rossi'), (2, 'Rossi'), (3, ''), (4, ''), (5, 'Rossi'), "
                           "(6, 'rossi'), (7, 'Rossi ')"));
        ASSERT_TRUE(s.exec("SELECT c FROM u ORDER BY k"));
        Risultato u("_u", {{"c", TipoColonna::Testo}});
        u.caricaDaQuery(s);
        // Only identical texts count as equal: "rossi" and "Rossi " with its trailing space must
        // come back unchanged.
        EXPECT_EQ(colonna(u, "c"), QStringList({"Rossi", "Rossi", "", "", "Rossi", "rossi", "Rossi "}));
        Risultato w = u.copiaModificabile();
        // Rows 1 and 3 are each the second of an equal pair. Were a pair to share one stored value
        // that is edited in place, rows 0 and 2 would change too.
        ASSERT_TRUE(w.sostituisci(1, 0, QStringLiteral("Bianchi")));
        ASSERT_TRUE(w.sostituisci(3, 0, QStringLiteral("Verdi")));
        EXPECT_EQ(colonna(w, "c"), QStringList({"Rossi", "Bianchi", "", "Verdi", "Rossi", "rossi", "Rossi "}));
        EXPECT_EQ(colonna(u, "c"), QStringList({"Rossi", "Rossi", "", "", "Rossi", "rossi", "Rossi "}));
    }
    QSqlDatabase::removeDatabase("risultato_carica");
}

// Seeks whose key values come in another form than the column holds (the empty date as a null
// date or as "", dates as text, numbers as text or doubles), on ascending and descending
// indexes, with and without a filter.
TEST(Risultato, CercaConChiaviDiAltraFormaEFiltro)
{
    struct Caso {
        const char *indice;
        QList<ChiaveOrdine> chiavi;
        QVariantList chiave;
        bool filtrato;
        const char *trovato;  // description of the row found; "" for none
    };
    // Where several rows match, the first in index order wins: 2024.0 matches three rows and finds
    // Banca, stored first among them. {2024, 7} on year and amount finds Crediti, whose amount is
    // 7.0.
    const Caso casi[] = {
        {"DATA", {{"datareg"}}, {QDate()}, false, "Crediti"},
        {"DATA", {{"datareg"}}, {QString("")}, false, "Crediti"},
        {"DATA", {{"datareg"}}, {QString()}, false, "Crediti"},
        {"DATA", {{"datareg"}}, {QString("2024-01-05")}, false, "Cassa"},
        {"DATAD", {{"datareg", true}}, {QDate()}, false, "Crediti"},
        {"DATAD", {{"datareg", true}}, {QDate(2023, 12, 31)}, false, "Altro"},
        {"DATAD", {{"datareg", true}}, {QDate(2023, 12, 30)}, false, ""},
        {"ANNO", {{"anno"}}, {QString("2023")}, false, "Cassa"},
        {"ANNO", {{"anno"}}, {2024.0}, false, "Banca"},
        {"ANNOD", {{"anno", true}, {"importo"}}, {2024, 7}, false, "Crediti"},
        {"IMPORTO", {{"importo"}}, {QString("2.25")}, false, "Cassa"},
        {"CHIUSO", {{"chiuso"}}, {true}, false, "Cassa"},
        {"CHIUSO", {{"chiuso"}}, {1}, false, "Cassa"},
        {"CHIUSO", {{"chiuso"}}, {true}, true, ""},
        {"DATA", {{"datareg"}}, {QDate()}, true, "Crediti"},
        {"ANNO", {{"anno"}}, {2024}, true, "Banca"},
    };
    for (const Caso &c : casi) {
        // Built anew for each case, so no index, filter or position carries over.
        Risultato r = conti();
        // The filter is set before the index is made. It hides Cassa, the only closed row, so a
        // seek for true finds it without the filter and fails with it.
        if (c.filtrato)
            r.filtra([](const RigaRisultato &riga) { return !riga.logico("chiuso"); });
        r.indicizza(QString::fromLatin1(c.indice), c.chiavi);
        const bool atteso = *c.trovato != '\0';
        EXPECT_EQ(r.cerca(c.chiave), atteso) << c.indice << " " << c.chiave.first().toString().toStdString();
        // A seek that fails must also leave the result at eof, and one that succeeds must not.
        EXPECT_EQ(r.eof(), !atteso) << c.indice;
        if (atteso) {
            EXPECT_EQ(r.valore("descr").toString(), QString::fromLatin1(c.trovato))
                << c.indice << " " << c.chiave.first().toString().toStdString();
        }
    }
}
