// The customer and supplier list file: its fixed-width records, built from the two cursors of
// the caller, and its atomic write.
#include "frame/core/risultato.h"
#include "library/core/elencoclifo.h"
#include "testsupport/core/filedati.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A declarant who is a natural person with an intermediary; a test overrides just the fields it is
// about. The lower-case codfisc and mixed-case names prove that the header is written in capitals.
struct Dichiarante {
    int anno = 2008;
    QString codfisc = QStringLiteral("rssmra70a01h501u");
    QString partiva = QStringLiteral("01234567890");
    QString cognome = QStringLiteral("Rossi");
    QString nome = QStringLiteral("Mario");
    QString sesso = QStringLiteral("M");
    QDate data_nasc = QDate(1970, 1, 1);
    QString comun_nasc = QStringLiteral("Roma");
    QString prov_nasc = QStringLiteral("RM");
    QString denom;
    QString sede;
    QString prov_sede;
    QString sobb_cf;
    // Decides whether the intermediary block appears: with it empty, positions 278 to 307 are
    // blank even though the three fields below still hold values.
    QString inter_cf = QStringLiteral("BNCGPP60B02F205X");
    QString inter_caf = QStringLiteral("12345");
    int inter_imp = 2;
    QDate inter_data = QDate(2009, 3, 15);
};

Risultato dichiarante(const Dichiarante &d)
{
    // The row added below is positional, so its values must keep the order of these columns.
    Risultato r(QStringLiteral("dichiarante"),
                {{QStringLiteral("anno"), TipoColonna::Intero},       {QStringLiteral("codfisc"), TipoColonna::Testo},
                 {QStringLiteral("partiva"), TipoColonna::Testo},     {QStringLiteral("cognome"), TipoColonna::Testo},
                 {QStringLiteral("nome"), TipoColonna::Testo},        {QStringLiteral("sesso"), TipoColonna::Testo},
                 {QStringLiteral("data_nasc"), TipoColonna::Data},    {QStringLiteral("comun_nasc"), TipoColonna::Testo},
                 {QStringLiteral("prov_nasc"), TipoColonna::Testo},   {QStringLiteral("denom"), TipoColonna::Testo},
                 {QStringLiteral("sede"), TipoColonna::Testo},        {QStringLiteral("prov_sede"), TipoColonna::Testo},
                 {QStringLiteral("sobb_cf"), TipoColonna::Testo},     {QStringLiteral("inter_cf"), TipoColonna::Testo},
                 {QStringLiteral("inter_caf"), TipoColonna::Testo},   {QStringLiteral("inter_imp"), TipoColonna::Intero},
                 {QStringLiteral("inter_data"), TipoColonna::Data}});
    // Modifiable just for the append: unlike the one from soggetti, this cursor is closed again,
    // since nothing in the tests needs the declarant changed.
    r.impostaModificabile(true);
    r.aggiungi({d.anno, d.codfisc, d.partiva, d.cognome, d.nome, d.sesso, d.data_nasc, d.comun_nasc, d.prov_nasc,
                d.denom, d.sede, d.prov_sede, d.sobb_cf, d.inter_cf, d.inter_caf, d.inter_imp, d.inter_data});
    r.impostaModificabile(false);
    return r;
}

struct Soggetto {
    // 1 is a customer and 2 a supplier; a row of another kind is expected to leave no trace in the
    // records, counts or totals.
    int tiporecord;
    const char *codfisc;
    const char *partiva;
    double imponib, imposta, nonimponib, esente;
};

Risultato soggetti(const QList<Soggetto> &elenco)
{
    Risultato r(QStringLiteral("soggetti"),
                {{QStringLiteral("tiporecord"), TipoColonna::Intero}, {QStringLiteral("codfisc"), TipoColonna::Testo},
                 {QStringLiteral("partiva"), TipoColonna::Testo},     {QStringLiteral("imponib"), TipoColonna::Numero},
                 {QStringLiteral("imposta"), TipoColonna::Numero},    {QStringLiteral("nonimponib"), TipoColonna::Numero},
                 {QStringLiteral("esente"), TipoColonna::Numero}});
    // Stays modifiable after the rows are in, because the list function writes the rounded amounts
    // back into this cursor.
    r.impostaModificabile(true);
    for (const Soggetto &s : elenco)
        r.aggiungi({s.tiporecord, QString::fromLatin1(s.codfisc), QString::fromLatin1(s.partiva), s.imponib, s.imposta,
                    s.nonimponib, s.esente});
    r.primo();
    return r;
}

// A law office's year: three customers, two suppliers, one row of another kind.
QList<Soggetto> annoStudio()
{
    // The kinds come interleaved, 1, 2, 1, 3, 1, 2, so the writer has to gather customers and
    // suppliers itself. The kind 3 row carries 1 in its four amounts, which would shift the totals
    // if it were counted.
    return {{1, "VRDLGU65C03F205Z", "", 10000.4, 2200.5, 0, 0},
            {2, "", "09876543210", 3000, 660, 150.5, 0},
            {1, "", "01122334455", 25000, 5500, 0, 1200},
            {3, "IGNORATO0000000", "99999999999", 1, 1, 1, 1},
            {1, "bnclra80d44h501k", "", -500.5, -110, 0, 0},
            {2, "FRNCRL55E05L219P", "05544332211", 800, 0, 0, 320.49}};
}

// The records of a file: split on CR LF, each checked to be 1,798 characters ending in "A".
QList<QByteArray> records(const QByteArray &file)
{
    // The split leaves an empty piece after the last line feed; it is checked, then dropped so
    // that the loop sees real records.
    QList<QByteArray> r = file.split('\n');
    EXPECT_TRUE(r.last().isEmpty()) << "the file must end with CR LF";
    r.removeLast();
    for (QByteArray &x : r) {
        EXPECT_TRUE(x.endsWith('\r'));
        // The carriage return goes before the length is measured, as LUNGHEZZA_RECORD_ECF does not
        // include it.
        x.chop(1);
        EXPECT_EQ(x.size(), LUNGHEZZA_RECORD_ECF);
        EXPECT_EQ(x.right(1), QByteArray("A"));
    }
    return r;
}

// Positions as the layout gives them: from 1, inclusive.
QByteArray pos(const QByteArray &record, int da, int a) { return record.mid(da - 1, a - da + 1); }

TEST(ElencoClientiFornitori, ComeIlFileAtteso)
{
    Risultato d = dichiarante({});
    Risultato s = soggetti(annoStudio());
    const QByteArray file = testoElencoClientiFornitori(d, s);
    const QList<QByteArray> r = records(file);
    // Header, one customers' record, one suppliers' record, summary and trailer. A failure must
    // stop the test here because fixed indexes up to r[4] follow.
    ASSERT_EQ(r.size(), 5);
    QString testo = QString::fromLatin1(file);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(comeNelFile(cartellaDati() + QStringLiteral("/elencoclifo.txt"), testo));

    // The header field by field.
    EXPECT_EQ(pos(r[0], 1, 8), QByteArray("0ECF0038"));
    EXPECT_EQ(pos(r[0], 9, 24), QByteArray("RSSMRA70A01H501U"));
    EXPECT_EQ(pos(r[0], 36, 61), QByteArray("ROSSI").leftJustified(26));
    EXPECT_EQ(pos(r[0], 87, 95), QByteArray("M01011970"));
    EXPECT_EQ(pos(r[0], 266, 269), QByteArray("2008"));
    EXPECT_EQ(pos(r[0], 270, 277), QByteArray(8, ' '));
    EXPECT_EQ(pos(r[0], 278, 307), QByteArray("BNCGPP60B02F205X12345215032009"));
    EXPECT_EQ(pos(r[0], 308, 1797), QByteArray(1490, ' '));
    // The trailer repeats the header with type "9".
    EXPECT_EQ(r[4].mid(1), r[0].mid(1));
    EXPECT_EQ(r[4].left(1), QByteArray("9"));
    // Customers: numbers from 1, the 2008 rules on the codes, amounts rounded to units.
    EXPECT_EQ(pos(r[1], 1, 1), QByteArray("1"));
    // An element takes 24 characters, an 8-character code and a 16-character value, and a record
    // has 70 places for them in positions 2 to 1681. The value here is the customer's running
    // number, aligned right like the amounts, while fiscal codes are aligned left.
    EXPECT_EQ(pos(r[1], 2, 25), QByteArray("CL001001               1"));
    EXPECT_EQ(pos(r[1], 26, 49), QByteArray("CL002001VRDLGU65C03F205Z"));
    EXPECT_EQ(pos(r[1], 50, 73), QByteArray("CL004001           10000"));
    EXPECT_EQ(pos(r[1], 74, 97), QByteArray("CL004002            2201"));
    // The second customer starts straight after the tax of the first, at 98: zero non-taxable and
    // exempt amounts take no place, and under the 2008 rules neither does an empty partiva.
    EXPECT_EQ(pos(r[1], 98, 121), QByteArray("CL001001               2"));
    EXPECT_EQ(pos(r[1], 122, 145), QByteArray("CL002001                "));  // no fiscal code: blanks
    EXPECT_EQ(pos(r[1], 146, 169), QByteArray("CL00300101122334455     "));
    EXPECT_EQ(pos(r[1], 218, 241), QByteArray("CL006001            1200"));  // exempt, customers' code
    EXPECT_EQ(pos(r[1], 242, 265), QByteArray("CL001001               3"));
    EXPECT_EQ(pos(r[1], 290, 313), QByteArray("CL004001            -501"));
    EXPECT_EQ(pos(r[1], 1682, 1797), QByteArray(116, ' '));
    // Suppliers: their own codes for non-taxable and exempt amounts.
    EXPECT_EQ(pos(r[2], 1, 1), QByteArray("2"));
    // 150.5 becomes 151. This is the sixth element of a supplier without a fiscal code: number,
    // blank code, partiva, 3000, 660, then the non-taxable amount.
    EXPECT_EQ(pos(r[2], 122, 145), QByteArray("FR006001             151"));
    // The second supplier has both codes, so both are written, and its zero tax takes no place:
    // number at 146, codes at 170 and 194, 800 at 218, then 320.49 as 320.
    EXPECT_EQ(pos(r[2], 242, 265), QByteArray("FR007001             320"));
    // The summary: counts and totals of the rounded amounts.
    EXPECT_EQ(pos(r[3], 1, 17), QByteArray("3       3       2"));
    // 10000 + 25000 - 501 = 34499. Adding the raw amounts first would give 34499.9 and so 34500,
    // which would not match the amounts listed.
    EXPECT_EQ(pos(r[3], 18, 37).trimmed(), QByteArray("34499"));
    EXPECT_EQ(pos(r[3], 38, 57).trimmed(), QByteArray("7591"));
    EXPECT_EQ(pos(r[3], 78, 97).trimmed(), QByteArray("1200"));
    EXPECT_EQ(pos(r[3], 98, 217), QByteArray(120, ' '));
    EXPECT_EQ(pos(r[3], 218, 237).trimmed(), QByteArray("3800"));
    EXPECT_EQ(pos(r[3], 238, 257).trimmed(), QByteArray("660"));
    EXPECT_EQ(pos(r[3], 258, 277), QByteArray(20, ' '));
    EXPECT_EQ(pos(r[3], 278, 297).trimmed(), QByteArray("151"));
    EXPECT_EQ(pos(r[3], 298, 317).trimmed(), QByteArray("320"));
    // The caller's cursor keeps the rounded amounts.
    EXPECT_DOUBLE_EQ(s.numero(0, s.indiceColonna(QStringLiteral("imposta"))), 2201);
    EXPECT_DOUBLE_EQ(s.numero(4, s.indiceColonna(QStringLiteral("imponib"))), -501);
}

TEST(ElencoClientiFornitori, CasiLimite)
{
    struct Caso {
        const char *descrizione;
        int anno;
        QList<Soggetto> righe;
        QList<QByteArray> tipi;  // the first character of every record
        std::function<void(const QList<QByteArray> &)> verifica;
    };
    // A party here gives its number and its fiscal code, as its amounts are zero. The seventieth
    // element starts at 2 + 69 * 24 = 1658 and ends at 1681, so no second record must open.
    QList<Soggetto> settanta;  // 35 parties of two elements each: exactly 70
    for (int i = 0; i < 35; ++i)
        settanta.append({1, "AAAAAA00A00A000A", "", 0, 0, 0, 0});
    QList<Soggetto> settantadue = settanta;
    settantadue.append({1, "BBBBBB00B00B000B", "", 0, 0, 0, 0});
    const Caso casi[] = {
        {"senza soggetti", 2008, {}, {"0", "3", "9"},
         [](const QList<QByteArray> &r) {
             // With no parties the summary is still written, its counts and totals shown as 0 and
             // not left blank.
             EXPECT_EQ(pos(r[1], 2, 17), QByteArray("       0       0"));
             EXPECT_EQ(pos(r[1], 18, 37).trimmed(), QByteArray("0"));
             EXPECT_EQ(pos(r[1], 298, 317).trimmed(), QByteArray("0"));
         }},
        {"solo fornitori", 2008, {{2, "", "01234567890", 100, 22, 0, 0}}, {"0", "2", "3", "9"},
         [](const QList<QByteArray> &r) { EXPECT_EQ(pos(r[1], 2, 9), QByteArray("FR001001")); }},
        {"settanta elementi in un record", 2008, settanta, {"0", "1", "3", "9"},
         [](const QList<QByteArray> &r) { EXPECT_EQ(pos(r[1], 1658, 1681), QByteArray("CL002001AAAAAA00A00A000A")); }},
        {"un soggetto a cavallo di due record", 2008, settantadue, {"0", "1", "1", "3", "9"},
         [](const QList<QByteArray> &r) {
             // The party number goes on across records, 36 and not 1, and the 68 unused places are
             // blank.
             EXPECT_EQ(pos(r[2], 2, 25), QByteArray("CL001001              36"));
             EXPECT_EQ(pos(r[2], 50, 1681), QByteArray(68 * 24, ' '));
         }},
        {"fino al 2007 la partita iva sempre", 2007, {{1, "CCCCCC00C00C000C", "", 0, 0, 0, 0}}, {"0", "1", "3", "9"},
         [](const QList<QByteArray> &r) {
             // Up to 2007 the partiva element is written even when empty, after the fiscal code;
             // the 2008 rules leave it out.
             EXPECT_EQ(pos(r[1], 26, 49), QByteArray("CL002001CCCCCC00C00C000C"));
             EXPECT_EQ(pos(r[1], 50, 73), QByteArray("CL003001                "));
             EXPECT_EQ(pos(r[1], 74, 97), QByteArray(24, ' '));
         }},
        {"fino al 2007 senza codice fiscale", 2007, {{1, "", "01234567890", 0, 0, 0, 0}}, {"0", "1", "3", "9"},
         [](const QList<QByteArray> &r) {
             // The mirror case: in 2007 a missing fiscal code drops its element and partiva moves
             // up to 26, where 2008 would keep a blank CL002001 first.
             EXPECT_EQ(pos(r[1], 26, 49), QByteArray("CL00300101234567890     "));
             EXPECT_EQ(pos(r[1], 50, 73), QByteArray(24, ' '));
         }},
        {"mezze unita arrotondate via dallo zero", 2008, {{1, "DDDDDD00D00D000D", "", 0.5, -0.5, 0, 0}},
         {"0", "1", "3", "9"},
         [](const QList<QByteArray> &r) {
             EXPECT_EQ(pos(r[1], 50, 73), QByteArray("CL004001               1"));
             EXPECT_EQ(pos(r[1], 74, 97), QByteArray("CL004002              -1"));
             EXPECT_EQ(pos(r[2], 18, 37).trimmed(), QByteArray("1"));
             EXPECT_EQ(pos(r[2], 38, 57).trimmed(), QByteArray("-1"));
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.descrizione);
        Dichiarante dd;
        dd.anno = c.anno;
        Risultato d = dichiarante(dd);
        // New cursors for each case, because the call rounds the amounts in place.
        Risultato s = soggetti(c.righe);
        const QList<QByteArray> r = records(testoElencoClientiFornitori(d, s));
        QList<QByteArray> tipi;
        for (const QByteArray &x : r)
            tipi.append(x.left(1));
        EXPECT_EQ(tipi, c.tipi);
        // The check indexes records by position, so it is skipped when their number or order is
        // already wrong.
        if (tipi == c.tipi)
            c.verifica(r);
    }
}

TEST(ElencoClientiFornitori, SenzaIntermediarioETestiTagliati)
{
    Dichiarante dd;
    dd.inter_cf.clear();
    dd.cognome.clear();
    dd.nome.clear();
    dd.sesso.clear();
    dd.data_nasc = QDate();
    // 24 characters plus 60 make 84, cut to the 70 of positions 138 to 207.
    dd.denom = QStringLiteral("Studio legale associato ") + QString(60, QLatin1Char('x'));
    dd.sede = QStringLiteral("Milano");
    dd.prov_sede = QStringLiteral("mi");
    Risultato d = dichiarante(dd);
    Risultato s = soggetti({});
    const QList<QByteArray> r = records(testoElencoClientiFornitori(d, s));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(pos(r[0], 278, 307), QByteArray(30, ' '));
    EXPECT_EQ(pos(r[0], 88, 95), QByteArray(8, ' '));
    EXPECT_EQ(pos(r[0], 138, 207), (QByteArray("STUDIO LEGALE ASSOCIATO ") + QByteArray(60, 'X')).left(70));
    EXPECT_EQ(pos(r[0], 208, 249), QByteArray("MILANO").leftJustified(40) + "MI");
}

TEST(ElencoClientiFornitori, ScrittoSoloSeCompleto)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    Risultato d = dichiarante({});
    Risultato s = soggetti(annoStudio());
    const QString bersaglio = cartella.filePath(QStringLiteral("ecf2008.txt"));
    {
        // An old file is already there, so the call has to replace it; the enclosing block closes
        // it, with its text written out, before the call.
        QFile vecchio(bersaglio);
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio contenuto");
    }
    QString errore;
    EXPECT_TRUE(ElencoClientiFornitori(bersaglio, d, s, &errore));
    QFile scritto(bersaglio);
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly));
    // The text can be built again from the same cursors because their amounts are already whole,
    // and a second rounding leaves them alone.
    EXPECT_EQ(scritto.readAll(), testoElencoClientiFornitori(d, s));
    // Hidden files are listed too, so a temporary file left behind would be seen.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ecf2008.txt")});

    // A folder that cannot hold the file (its parent is a plain file): the error is shown and
    // no file, whole or partial, appears.
    const QString impossibile = bersaglio + QStringLiteral("/ecf.txt");
    RisponditoreScriptato avvisi;
    // The expected message, path included, is queued before the call that shows it.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Impossibile scrivere il file ") + impossibile);
    errore.clear();
    EXPECT_FALSE(ElencoClientiFornitori(impossibile, d, s, &errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_FALSE(QFile::exists(impossibile));
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ecf2008.txt")});
    // A target that is a folder: refused the same way, the folder left as it was.
    const QString sottocartella = cartella.filePath(QStringLiteral("cartella"));
    ASSERT_TRUE(QDir().mkdir(sottocartella));
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Impossibile scrivere il file ") + sottocartella);
    // The error pointer may be left out; the failure still shows in the result and in the queued
    // notice.
    EXPECT_FALSE(ElencoClientiFornitori(sottocartella, d, s));
    EXPECT_TRUE(QDir(sottocartella).isEmpty());
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ecf2008.txt")});
}

} // namespace
