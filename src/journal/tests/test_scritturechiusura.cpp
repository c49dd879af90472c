// The four closing entries of one basis built from balance figures: sides, accounts and amounts
// to the cent for a profit, a loss, a result of 0, a year without costs or revenues and a
// cash basis with suspended items; a sub-account of no known class refused.
#include "frame/core/arrayfissi.h"
#include "frame/core/risultato.h"
#include "journal/core/chiusuraesercizio.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Small tables of signed balances are turned into the result set that scrittureChiusura reads, and
// each entry it returns is flattened to text and compared line by line. The entries form a chain:
// the first empties costs and revenues into 501001, the second moves that result to 202001 or
// 202002, the third empties assets and liabilities into 501002, and the fourth closes 501002
// against the same pair. Every balance is closed on the opposite side, so a positive one gives A
// and a negative one D.
struct Saldo {
    const char *id, *classe;
    // Rows with 0 here are expected to give no closing line: 100000 repeats the 700.10 of 101001,
    // and counting both would double it.
    int sotto;
    double saldo;
};

struct Caso {
    const char *nome;
    bool cassa;
    // Amount of the suspended items, which the third entry puts on 501004 in the cash case.
    double sospesi;
    std::vector<Saldo> figure;
    // Per entry: its marker, its total and its lines as "account side amount".
    std::vector<QStringList> attese;
};

// The values of each row must follow the order of the columns declared here.
Risultato figure(const std::vector<Saldo> &saldi)
{
    Risultato r(QStringLiteral("figure"), {{QStringLiteral("id"), TipoColonna::Testo},
                                           {QStringLiteral("classe"), TipoColonna::Testo},
                                           {QStringLiteral("sotto"), TipoColonna::Intero},
                                           {QStringLiteral("saldo"), TipoColonna::Numero}});
    r.impostaModificabile(true);
    for (const Saldo &s : saldi)
        r.aggiungi({QString::fromLatin1(s.id), QString::fromLatin1(s.classe), s.sotto, s.saldo});
    return r;
}

QStringList descrivi(const Partita &p)
{
    // Two fixed decimals compare the amounts to the cent, so binary remainders such as that of 0.1
    // + 0.2 - 0.3 do not matter.
    QStringList v{p.testata.codpartita.trimmed() + QLatin1Char(' ') + QString::number(p.testata.importot, 'f', 2)};
    for (const RigaPartita &r : p.righe)
        v << r.contoalfa + QLatin1Char(' ') + r.dareavere + QLatin1Char(' ') + QString::number(r.importo, 'f', 2);
    return v;
}

QStringList righe(std::initializer_list<const char *> testi)
{
    QStringList v;
    for (const char *t : testi)
        v << QString::fromLatin1(t);
    return v;
}

class ScrittureChiusura : public ::testing::Test {
protected:
    void SetUp() override { caricaarrays(); }
    // Five different account numbers, so that a swapped setting shows up in the expected lines.
    ContiImpostazioni conti()
    {
        ContiImpostazioni c;
        c.profiperd = QStringLiteral("501001");
        c.utile = QStringLiteral("202001");
        c.perdita = QStringLiteral("202002");
        c.bilchius = QStringLiteral("501002");
        c.parabbacq = QStringLiteral("501004");
        return c;
    }
};

TEST_F(ScrittureChiusura, LatiContiEImportiAlCentesimo)
{
    // The profit is 1000.10 - 299.90 - 0.10 = 700.10; the loss is 200.00 - 500.01, and its total
    // is written without sign as 300.01. A result of 0 follows the loss pattern in the second
    // entry, on 202002, but the profit pattern in the fourth, on 202001. An account with balance
    // 0, such as 102001, gets no line. On the cash basis revenues exceed costs by 300 while the
    // assets hold 250, and the 50 suspended make the third entry balance.
    const Caso casi[] = {
        {"utile",
         false,
         0,
         {{"100000", "A", 0, 700.1}, {"101001", "A", 1, 700.1}, {"301001", "C", 1, 299.9}, {"301002", "C", 2, 0.1},
          {"401001", "R", 1, -1000.1}},
         {righe({"CHIUCOM1 700.10", "301001 A 299.90", "301002 A 0.10", "401001 D 1000.10", "501001 A 700.10"}),
          righe({"CHIUCOM2 700.10", "501001 D 700.10", "202001 A 700.10"}),
          righe({"CHIUCOM3 700.10", "101001 A 700.10", "501002 D 700.10"}),
          righe({"CHIUCOM4 700.10", "501002 A 700.10", "202001 D 700.10"})}},
        {"perdita",
         false,
         0,
         {{"201001", "P", 1, -300.01}, {"301001", "C", 1, 500.01}, {"401001", "R", 1, -200}},
         {righe({"CHIUCOM1 300.01", "301001 A 500.01", "401001 D 200.00", "501001 D 300.01"}),
          righe({"CHIUCOM2 300.01", "501001 A 300.01", "202002 D 300.01"}),
          righe({"CHIUCOM3 300.01", "201001 D 300.01", "501002 A 300.01"}),
          righe({"CHIUCOM4 300.01", "501002 D 300.01", "202002 A 300.01"})}},
        {"risultato zero",
         false,
         0,
         {{"101001", "A", 1, 0.3}, {"201001", "P", 1, -0.3}, {"301001", "C", 1, 0.1}, {"301002", "C", 2, 0.2},
          {"401001", "R", 1, -0.3}},
         {righe({"CHIUCOM1 0.00", "301001 A 0.10", "301002 A 0.20", "401001 D 0.30", "501001 D 0.00"}),
          righe({"CHIUCOM2 0.00", "501001 A 0.00", "202002 D 0.00"}),
          righe({"CHIUCOM3 0.00", "101001 A 0.30", "201001 D 0.30", "501002 D 0.00"}),
          righe({"CHIUCOM4 0.00", "501002 A 0.00", "202001 D 0.00"})}},
        {"senza costi e ricavi",
         false,
         0,
         {{"101001", "A", 1, 50}, {"102001", "A", 1, 0}, {"201001", "P", 1, -50}, {"300000", "C", 0, 10}},
         {righe({"CHIUCOM1 0.00", "501001 D 0.00"}), righe({"CHIUCOM2 0.00", "501001 A 0.00", "202002 D 0.00"}),
          righe({"CHIUCOM3 0.00", "101001 A 50.00", "201001 D 50.00", "501002 D 0.00"}),
          righe({"CHIUCOM4 0.00", "501002 A 0.00", "202001 D 0.00"})}},
        {"cassa con sospesi",
         true,
         50,
         {{"101001", "A", 1, 250}, {"301001", "C", 1, 100}, {"401001", "R", 1, -400}},
         {righe({"CHIUCAS1 300.00", "301001 A 100.00", "401001 D 400.00", "501001 A 300.00"}),
          righe({"CHIUCAS2 300.00", "501001 D 300.00", "202001 A 300.00"}),
          righe({"CHIUCAS3 300.00", "101001 A 250.00", "501002 D 300.00", "501004 A 50.00"}),
          righe({"CHIUCAS4 300.00", "501002 A 300.00", "202001 D 300.00"})}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QString errore;
        const QList<Partita> s = scrittureChiusura(figure(c.figure), c.sospesi, c.cassa, 2012, 2, conti(), errore);
        EXPECT_TRUE(errore.isEmpty()) << qPrintable(errore);
        // Fatal, because the loop below indexes four entries.
        ASSERT_EQ(s.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(descrivi(s[i]).join(QStringLiteral(", ")).toStdString(),
                      c.attese[size_t(i)].join(QStringLiteral(", ")).toStdString());
            EXPECT_EQ(s[i].testata.datareg, QDate(2012, 12, 31));
            EXPECT_TRUE(s[i].testata.direttific);
        }
    }
}

// The two balances cancel out, so the refusal comes from the empty class and not from a difference
// in the totals. No entry is returned at all, and the error names the account.
TEST_F(ScrittureChiusura, UnSottocontoSenzaClasseNonEChiusoDueVolte)
{
    QString errore;
    const QList<Partita> s =
        scrittureChiusura(figure({{"101001", "A", 1, 10}, {"109001", "", 1, -10}}), 0, false, 2012, 2, conti(), errore);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(errore.contains(QStringLiteral("109001"))) << qPrintable(errore);
}

} // namespace
