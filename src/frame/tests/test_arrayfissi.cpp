#include "frame/core/arrayfissi.h"
#include "frame/core/controlloconti.h"
#include "frame/core/globali.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tavrin;

// What the program relies on in the fixed lists: codes unique and where the engine looks for
// them, a blank first choice where a combo means "none", the positions that forms read.

namespace {

QStringList colonna(const Matrice &m, int c)
{
    QStringList l;
    for (const QVariantList &riga : m)
        l.append(riga.value(c).toString());
    return l;
}

bool senzaDoppioni(const QStringList &l)
{
    QStringList pieni;
    for (const QString &v : l)
        if (!v.trimmed().isEmpty())
            pieni.append(v.trimmed());
    return QSet<QString>(pieni.cbegin(), pieni.cend()).size() == pieni.size();
}

QString codiceDi(int i) { return QString::number(i).rightJustified(2, u'0'); }

class ArrayFissi : public ::testing::Test {
protected:
    void SetUp() override { caricaarrays(); }
};

} // namespace

// Every table of labels and codes has two cells a row, a label on each row that has a code,
// and its codes unique.
TEST_F(ArrayFissi, CodiciUniciConLaLoroVoce)
{
    const struct {
        const char *nome;
        const Matrice &tabella;
    } tabelle[] = {
        {"arrayclassecti", arrayclassecti},   {"arraytipoanag", arraytipoanag},
        {"arraytipoinvio", arraytipoinvio},   {"arraysocincorpor", arraysocincorpor},
        {"arraypredisposizione", arraypredisposizione}, {"arrayregioni", arrayregioni},
        {"arrayanag", arrayanag},             {"arraytipopagto", arraytipopagto},
    };
    for (const auto &t : tabelle) {
        SCOPED_TRACE(t.nome);
        ASSERT_FALSE(t.tabella.isEmpty());
        for (const QVariantList &riga : t.tabella) {
            EXPECT_EQ(riga.size(), 2);
            if (!riga.value(1).toString().trimmed().isEmpty() && riga.value(1).toString() != QStringLiteral("00")) {
                EXPECT_FALSE(riga.value(0).toString().trimmed().isEmpty()) << riga.value(1).toString().toStdString();
            }
        }
        EXPECT_TRUE(senzaDoppioni(colonna(t.tabella, 1)));
    }
    const QStringList nature = colonna(arraynaturamov, 0);
    EXPECT_TRUE(senzaDoppioni(nature));
    for (const QVariantList &riga : arraynaturamov)
        EXPECT_EQ(riga.size(), 3);
}

// The codes that the engine and the forms look up.
TEST_F(ArrayFissi, CodiciCercatiDalProgramma)
{
    // The class of an account decoded by its first letter, from the first five classes.
    EXPECT_EQ(colonna(arrayclassecti, 1).mid(0, 5), (QStringList{"A", "P", "C", "R", "T"}));
    EXPECT_EQ(DecodClasseConto(QStringLiteral("C")), QStringLiteral("(Costi) "));
    EXPECT_EQ(DecodClasseConto(QStringLiteral("R")), QStringLiteral("(Ricavi) "));
    // A region's code is its place in the list: the area filter binds it, the address card
    // stores it.
    ASSERT_EQ(arrayregioni.size(), 21);
    for (int i = 0; i < arrayregioni.size(); ++i)
        EXPECT_EQ(arrayregioni.at(i).value(1).toString(), codiceDi(i));
    // The same holds for the payment types, whose labels are the default payment terms.
    const QStringList &condizioni = condizioniPagamentoPredefinite();
    ASSERT_EQ(arraytipopagto.size(), condizioni.size() + 1);
    EXPECT_EQ(arraytipopagto.at(0), (QVariantList{QString(), QStringLiteral("00")}));
    for (int i = 1; i < arraytipopagto.size(); ++i) {
        EXPECT_EQ(arraytipopagto.at(i).value(1).toString(), codiceDi(i));
        EXPECT_EQ(arraytipopagto.at(i).value(0).toString(), condizioni.at(i - 1));
    }
    // The statements' party filter: the two VAT groups, then the kinds of the address card.
    EXPECT_EQ(colonna(arrayanag, 1).mid(0, 2), (QStringList{"X", "Y"}));
    EXPECT_EQ(colonna(arrayanag, 1).mid(2), colonna(arraytipoanag, 1));
    EXPECT_EQ(colonna(arrayanag, 0).mid(2), colonna(arraytipoanag, 0));
    // The natures of a movement the VAT settlement reads.
    for (const char *codice : {"VP14", "VP15", "IVAS"})
        EXPECT_TRUE(colonna(arraynaturamov, 0).contains(QLatin1String(codice))) << codice;
}

// Combos whose first choice means "none" start with a blank one, and their other choices
// differ; the lists read by position keep their length.
TEST_F(ArrayFissi, ElenchiDiScelte)
{
    const struct {
        const char *nome;
        const QStringList &elenco;
        int voci;
        bool primaVuota;
    } elenchi[] = {
        {"arrayricfatcli", arrayricfatcli, 11, true},   {"arrayricfatforn", arrayricfatforn, 11, true},
        {"arrayricgen", arrayricgen, 16, true},         {"arrayricskconto", arrayricskconto, 11, false},
        {"arraytipofatt", arraytipofatt, 6, false},     {"arraysaldofatven", arraysaldofatven, 5, true},
        {"arraysaldofatacq", arraysaldofatacq, 5, true}, {"arrayattversven", arrayattversven, 3, true},
        {"arrayattversacq", arrayattversacq, 5, true},   {"arraysino", arraysino, 3, true},
        {"arrayordinafat", arrayordinafat, 7, true},     {"arrayordinafataq", arrayordinafataq, 7, true},
        {"arrordinacausali", arrordinacausali, 3, false}, {"arraycespiti", arraycespiti, 8, false},
        {"arraycercacespiti", arraycercacespiti, 9, false}, {"arraytrimestri", arraytrimestri, 4, false},
        {"arraymesi", arraymesi, 12, false},
    };
    for (const auto &e : elenchi) {
        SCOPED_TRACE(e.nome);
        EXPECT_EQ(e.elenco.size(), e.voci);
        EXPECT_EQ(e.elenco.value(0).trimmed().isEmpty(), e.primaVuota);
        EXPECT_TRUE(senzaDoppioni(e.elenco));
    }
    EXPECT_EQ(arraymesi.value(11), QStringLiteral("Dicembre"));
    EXPECT_EQ(arraytrimestri.value(3), QStringLiteral("IV"));
}

// The function keys listed on the home screen are each named once, as "KEY : what it does".
TEST_F(ArrayFissi, TastiFunzioneElencati)
{
    QStringList tasti;
    for (const QString &riga : arrayelentastifunz) {
        if (riga.trimmed().isEmpty())
            continue;
        const QStringList parti = riga.split(QStringLiteral(" : "));
        ASSERT_EQ(parti.size(), 2) << riga.toStdString();
        EXPECT_FALSE(parti.at(1).trimmed().isEmpty()) << riga.toStdString();
        tasti << parti.at(0).trimmed();
    }
    EXPECT_TRUE(senzaDoppioni(tasti));
    EXPECT_TRUE(tasti.contains(QStringLiteral("F2")));
    EXPECT_TRUE(tasti.contains(QStringLiteral("SHIFT+F11")));
    EXPECT_FALSE(arraynoteelcliforn.isEmpty());
}

TEST_F(ArrayFissi, OgniAvvioRiparteDaCapo)
{
    arraybutfondo.fill(true);
    arraymesi.clear();
    arrayregioni.append(QVariantList{QStringLiteral("Altra"), QStringLiteral("99")});
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    gamultireturn = Vettore{1, 2, 3};
    caricaarrays();
    for (bool flag : arraybutfondo)
        EXPECT_FALSE(flag);
    EXPECT_EQ(arraymesi.size(), 12);
    EXPECT_EQ(arrayregioni.size(), 21);
    EXPECT_TRUE(arrayvaluta.isEmpty());
    EXPECT_EQ(arraytipopagnew, (Matrice{{QString(), QString()}}));
    EXPECT_EQ(gamultireturn, (Vettore{false}));
}
