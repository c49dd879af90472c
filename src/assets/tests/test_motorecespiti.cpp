/*
 * Checks the depreciation engine through the services reached from odatigen: the plan of one
 * asset, the check of a selection of cards and the quotas added to the balance figures. The plan
 * tests insert cards and rows by SQL, read a card into the view cursor vc, let pianoammto fill the
 * plan cursor vp, and then compare the buffer with the table, which must stay as it was. The
 * figures tests need no card cursor: cespitiperbilan works from the stored archive and writes into
 * an in-memory table of accounts. Scripted answers have to be queued before the call that asks.
 */
#include "assets/tests/aziendacespiti.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

// Adds card, plan and figures helpers to the company fixture. Unless a test overrides fields, a
// card costs 5,000.00 at 20 % from 2010, which makes 1,000.00 a year; most expected amounts start
// from there.
class Cespiti : public tavrin::test::AziendaCespiti {
protected:
    explicit Cespiti(int anno = 2012) : AziendaCespiti(anno) {}

    // An asset card: a complete indirect euro asset unless the fields say otherwise.
    void cespite(int id, const QVariantMap &campi)
    {
        // Inserting an existing key replaces the default, and a new key adds a column. keys() and
        // values() of a QVariantMap come in the same order, so each value meets its own column
        // name.
        QVariantMap c = schedaCompleta(id);
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            c.insert(it.key(), it.value());
        QStringList segni;
        for (int i = 0; i < c.size(); ++i)
            segni << QStringLiteral("?");
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.cespiti (%1) VALUES (%2)")
                                   .arg(c.keys().join(QLatin1Char(',')), segni.join(QLatin1Char(','))),
                               c.values()));
    }
    // The fund is set equal to the quota instead of a running total, so a fund such as 3,000.00 in
    // a test can only come from the engine.
    void rigapiano(int id_mov, int bene, int eserc, double quota)
    {
        ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc, perc, quota, fondo, costoeserc) "
                                              "VALUES (?, ?, ?, 20, ?, ?, 5000)"),
                               {id_mov, bene, eserc, quota, quota}));
    }
    int righePianoSalvate() { return conta("SELECT count(*) FROM czelnor.benimov"); }

    // The plan row of a year in the plan cursor, -1 when none (rows marked deleted included).
    int riga(int anno) const
    {
        // The scan stops at the first match, so a year present twice would answer its first row.
        for (int i = 0; i < vp->righe(); ++i)
            if (vp->valore(i, QStringLiteral("eserc")).toInt() == anno)
                return i;
        return -1;
    }
    // The year must be in the plan, since the row index goes to the cursor unchecked.
    double quota(int anno) const { return vp->valore(riga(anno), QStringLiteral("quota")).toDouble(); }
    // Reads the card as the form does.
    void leggi(int bene) { ASSERT_TRUE(cesp().leggirecord(0, bene)); }

    // A writable figures cursor with one row per account id, every amount column 0.
    static Risultato figure(const QStringList &conti, bool soloCompetenza = false)
    {
        // The id must stay in column 0: cifra looks accounts up there and tuttoZero starts summing
        // up its checks from column 1.
        QList<ColonnaRisultato> colonne{{QStringLiteral("id"), TipoColonna::Testo},
                                        {QStringLiteral("totcompe"), TipoColonna::Numero}};
        // Without these columns the cursor has just the balance by competence, which is all that
        // months rule 3 is given.
        if (!soloCompetenza)
            for (const char *c : {"darecompe", "averecompe", "totcassa", "darecassa", "averecassa"})
                colonne.append({QString::fromLatin1(c), TipoColonna::Numero});
        Risultato r(QStringLiteral("conti"), colonne);
        r.impostaModificabile(true);
        for (const QString &id : conti) {
            QVariantList valori{id};
            // Pads the row to the number of columns, so both shapes of the table are filled by the
            // same loop.
            while (valori.size() < colonne.size())
                valori << 0.0;
            r.aggiungi(valori);
        }
        return r;
    }
    static double cifra(const Risultato &r, const QString &conto, const char *campo)
    {
        for (int i = 0; i < r.righe(); ++i)
            if (r.testo(i, 0) == conto)
                return r.valore(i, QString::fromLatin1(campo)).toDouble();
        // An account that is not in the table gives an amount no test expects, so a mistyped id
        // fails instead of passing as zero.
        return -999999;
    }
    // Every amount of the figures is zero.
    static bool tuttoZero(const Risultato &r)
    {
        // Exact comparison is right here: the cells start at 0.0 and are expected to be left
        // untouched, not to add up to zero.
        for (int i = 0; i < r.righe(); ++i)
            for (int c = 1; c < r.numeroColonne(); ++c)
                if (r.numero(i, c) != 0)
                    return false;
        return true;
    }

};

// The same helpers on a company whose current year is 2001, for figures still kept in lire.
class Cespiti2001 : public Cespiti {
protected:
    Cespiti2001() : Cespiti(2001) {}
};

} // namespace

// Mode 2 recomputes the plan from the card: 5,000.00 at 20 % gives 1,000.00 in each of 2010, 2011
// and 2012, with a fund of 3,000.00.
TEST_F(Cespiti, IlPianoVaNelBufferSenzaSalvare)
{
    RisponditoreScriptato avvisi;
    cespite(1, {});
    // The stored quotas of 999 differ from the computed 1,000.00, so an overwritten row can be
    // told from an untouched one. 2012 has no row, so the engine must add it.
    rigapiano(10, 1, 2010, 999);
    rigapiano(11, 1, 2011, 999);
    leggi(1);
    const EsitoPianoAmmto e = odatigen->pianoammto(2, cesp(), piano(), 0, false, 2012);
    ASSERT_TRUE(e.completo);
    // The fund is at 3,000.00 of 5,000.00, so the plan has no final year yet and 0 stands for
    // that.
    EXPECT_EQ(e.annofine, 0);
    EXPECT_EQ(e.ultimoanno, 2012);
    EXPECT_DOUBLE_EQ(e.risultato(2), 0);
    ASSERT_EQ(vp->righe(), 3);
    EXPECT_DOUBLE_EQ(quota(2010), 1000);
    EXPECT_DOUBLE_EQ(quota(2011), 1000);
    EXPECT_DOUBLE_EQ(quota(2012), 1000);
    EXPECT_DOUBLE_EQ(vp->valore(riga(2012), QStringLiteral("fondo")).toDouble(), 3000);
    // The added row already belongs to the asset but has no number of its own until it is saved;
    // its state also sets it apart from the stored rows that were changed.
    EXPECT_EQ(vp->valore(riga(2012), QStringLiteral("id_mov")).toInt(), 0);
    EXPECT_EQ(vp->valore(riga(2012), QStringLiteral("id_bene")).toInt(), 1);
    EXPECT_EQ(vp->stato(riga(2012)), StatoRiga::NuovaModificata);
    EXPECT_EQ(vp->stato(riga(2010)), StatoRiga::Modificata);
    // Nothing reached the table.
    EXPECT_EQ(righePianoSalvate(), 2);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT quota FROM czelnor.benimov WHERE id_mov = 10")).toDouble(), 999);
    // Mode 3 answers the fund.
    EXPECT_DOUBLE_EQ(odatigen->pianoammto(3, cesp(), piano(), 0, false, 2012).risultato(3), 3000);
}

// With modif 2 the plan is the user's. Mode 1 must keep edits in the buffer, while mode 3 reads
// the rows again and drops them.
TEST_F(Cespiti, PianoManualeTieneLeModificheSoloNelModoScheda)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("modif"), 2}});
    rigapiano(10, 1, 2010, 700);
    leggi(1);
    // The plan has to be read before the edit: the 650 exists in the buffer alone, with 700 still
    // in the table, so the two values show which source was used.
    ASSERT_TRUE(piano().leggirecord(0, 1));
    ASSERT_TRUE(vp->imposta(0, QStringLiteral("quota"), 650.0));  // typed, not saved

    // The card: what the user typed stays, and a blank row of the asset is offered.
    EsitoPianoAmmto e = odatigen->pianoammto(1, cesp(), piano(), 1, false, 2012);
    ASSERT_TRUE(e.completo);
    ASSERT_EQ(vp->righe(), 2);
    EXPECT_DOUBLE_EQ(vp->valore(0, QStringLiteral("quota")).toDouble(), 650);
    // The blank row has its asset id set but year and quota at 0, ready to be typed into.
    EXPECT_EQ(vp->valore(1, QStringLiteral("id_bene")).toInt(), 1);
    EXPECT_EQ(vp->valore(1, QStringLiteral("eserc")).toInt(), 0);
    EXPECT_DOUBLE_EQ(vp->valore(1, QStringLiteral("quota")).toDouble(), 0);

    // The fund at a sale: the stored rows as read, nothing computed, 0.
    e = odatigen->pianoammto(3, cesp(), piano(), 0, false, 2012);
    ASSERT_TRUE(e.completo);
    EXPECT_DOUBLE_EQ(e.risultato(3), 0);
    // Reading again removes the blank row and brings back 700, leaving a buffer with nothing to
    // save.
    ASSERT_EQ(vp->righe(), 1);
    EXPECT_DOUBLE_EQ(vp->valore(0, QStringLiteral("quota")).toDouble(), 700);
    EXPECT_FALSE(vp->qualcosaCambiato());
}

// A cost of 0 leaves nothing to compute on, so the engine gives up before touching the plan and
// the row of 999 stays.
TEST_F(Cespiti, DatiMancantiLascianoIlBuffer)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("costo"), 0.0}});
    rigapiano(10, 1, 2010, 999);
    leggi(1);
    ASSERT_TRUE(piano().leggirecord(0, 1));
    const EsitoPianoAmmto e = odatigen->pianoammto(2, cesp(), piano(), 1, false, 2012);
    EXPECT_FALSE(e.completo);
    // On an incomplete card the results are 1, and mode 3 otherwise returns a fund there. A caller
    // must look at completo first, or it would take the 1 for an amount.
    EXPECT_DOUBLE_EQ(e.risultato(2), 1);
    EXPECT_DOUBLE_EQ(e.risultato(3), 1);
    EXPECT_EQ(vp->righe(), 1);
    EXPECT_FALSE(vp->qualcosaCambiato());
}

// Sold in June 2011, the asset gets no quota for the year of sale: 2010 becomes the last year even
// though the plan is asked up to 2013.
TEST_F(Cespiti, VenditaTogliePianoOltreLAnnoDiStop)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("datavend"), QStringLiteral("2011-06-30")}});
    rigapiano(10, 1, 2010, 1000);
    rigapiano(11, 1, 2011, 1000);
    rigapiano(12, 1, 2012, 1000);
    leggi(1);
    const EsitoPianoAmmto e = odatigen->pianoammto(2, cesp(), piano(), 0, false, 2013);
    ASSERT_TRUE(e.completo);
    EXPECT_EQ(e.annofine, 2010);
    EXPECT_EQ(e.ultimoanno, 2010);
    // The later rows are marked deleted in the buffer and can still be found by riga; the table
    // keeps its three rows until a save.
    EXPECT_FALSE(vp->cancellata(riga(2010)));
    EXPECT_TRUE(vp->cancellata(riga(2011)));
    EXPECT_TRUE(vp->cancellata(riga(2012)));
    EXPECT_EQ(righePianoSalvate(), 3);
}

TEST_F(Cespiti, ModoSchedaAvvisaEFissaLAnnoDiFine)
{
    RisponditoreScriptato avvisi;
    // The answer is queued first because mode 1 shows this warning during the computation, the
    // card having 10 months instead of 12.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("I mesi di utilizzo vengono applicati al primo esercizio."));
    cespite(1, {{QStringLiteral("costo"), 1000.0}, {QStringLiteral("perceff"), 60.0}, {QStringLiteral("mesi"), 10.0}});
    leggi(1);
    const EsitoPianoAmmto e = odatigen->pianoammto(1, cesp(), piano(), 0, false, 2012);
    ASSERT_TRUE(e.completo);
    // 2010: 60 / 12 × 10 = 50 %, 500.00; 2011: 60 %, capped at the remaining 500.00.
    EXPECT_EQ(e.annofine, 2011);
    // Mode 1 also writes the final year into the card's buffer and marks the field changed, while
    // the table still holds 0 as nothing was saved.
    EXPECT_EQ(vc->valore(QStringLiteral("eserfine")).toInt(), 2011);
    EXPECT_TRUE(vc->campoCambiato(0, QStringLiteral("eserfine")));
    EXPECT_DOUBLE_EQ(quota(2011), 500);
    EXPECT_EQ(amb.leggi(QStringLiteral("SELECT eserfine FROM czelnor.cespiti WHERE bene_id = 1")).toInt(), 0);
}

// A 2001 year kept in euro moves the plan's change of currency from 2002 to 2001. The quota of
// 2000 is 20 % of 10,000,000 lire, 2,000,000; divided by 1,936.27 it becomes 1,032.91 from 2001
// on.
TEST_F(Cespiti, EsercizioDuemilaunoInEuroAnticipaIlCambio)
{
    RisponditoreScriptato avvisi;
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.eserc (id_anno, natura, valutaeser) VALUES (2001, 1, 2)")));
    cespite(1, {{QStringLiteral("costo"), 10000000.0},
                {QStringLiteral("percprimo"), 50.0},
                {QStringLiteral("dataacq"), QStringLiteral("1999-05-01")},
                {QStringLiteral("valutabene"), 1}});
    leggi(1);
    ASSERT_TRUE(odatigen->pianoammto(2, cesp(), piano(), 0, false, 2002).completo);
    EXPECT_DOUBLE_EQ(quota(2000), 2000000);
    EXPECT_DOUBLE_EQ(quota(2001), 1032.91);
    EXPECT_DOUBLE_EQ(quota(2002), 1032.91);
}

TEST_F(Cespiti, SenzaMotoreNienteCalcoloEControlloRifiutato)
{
    // Withdraws the engine early while odatigen is still used below. The test framework calls
    // TearDown again at the end, so it must bear a second run.
    TearDown();
    Risultato vuoto(QStringLiteral("x"), {{QStringLiteral("costo"), TipoColonna::Numero}});
    // An empty selection passes when the engine is present, so this refusal comes from its absence
    // and not from the data.
    EXPECT_FALSE(odatigen->controllocespiti(vuoto, 2));
    Risultato conti = figure({QStringLiteral("201001")});
    EXPECT_FALSE(odatigen->cespitiperbilan(conti, 2, 1));
}

// One bad card refuses the whole selection: the second has a 10 % non-deductible share and no
// account to post it to. Narrowed to the first card, the same check passes.
TEST_F(Cespiti, ControlloSuUnaSelezione)
{
    cespite(1, {});
    cespite(2, {{QStringLiteral("contoinde"), QString()}, {QStringLiteral("percambile"), 10.0}});
    auto tutti = odbzelnor->eseguiquery({QStringLiteral("cespiti")}, {QStringLiteral("*")}, QString(), std::nullopt);
    ASSERT_TRUE(tutti);
    EXPECT_FALSE(odatigen->controllocespiti(*tutti, 2));
    auto primo = odbzelnor->eseguiquery({QStringLiteral("cespiti")}, {QStringLiteral("*")}, QStringLiteral("bene_id = ?"),
                                        std::nullopt, {1});
    ASSERT_TRUE(primo);
    EXPECT_TRUE(odatigen->controllocespiti(*primo, 2));
    Risultato nessuno(QStringLiteral("x"), {{QStringLiteral("costo"), TipoColonna::Numero}});
    // With no cards there is nothing to object to, so the empty selection is accepted.
    EXPECT_TRUE(odatigen->controllocespiti(nessuno, 2));
}

// The quota of 1,000.00 is credited to the fund and debited to the costs, 800.00 deductible and
// 200.00 not, in both the competence and the cash columns.
TEST_F(Cespiti, QuotaIndirettaNelleCifreDelBilancio)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("percambile"), 20.0}});
    // Left out: a plan already ended, a year the closing already posted.
    cespite(2, {{QStringLiteral("eserfine"), 2011}});
    cespite(3, {{QStringLiteral("esercstop"), 2012}});
    Risultato conti = figure({QStringLiteral("101001"), QStringLiteral("201001"), QStringLiteral("301001"),
                              QStringLiteral("301002"), QStringLiteral("301000"), QStringLiteral("300000")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    // A credit lowers the balance, hence -1,000.00 in the totals beside +1,000.00 in the credit
    // columns; the debit stays at 0.
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), -1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcassa"), -1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "averecompe"), 1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "averecassa"), 1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "darecompe"), 0);
    for (const char *campo : {"totcompe", "darecompe", "totcassa", "darecassa"}) {
        EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301001"), campo), 800) << campo;
        EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301002"), campo), 200) << campo;
    }
    // An indirect asset keeps its cost on its own account, as the fund carries the depreciation.
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("101001"), "totcompe"), 0);
    // Only sub-accounts change with months rules 1 and 2.
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301000"), "totcompe"), 0);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("300000"), "totcompe"), 0);
    // The plans computed were not stored.
    EXPECT_EQ(righePianoSalvate(), 0);
}

// A direct asset has no fund, so its card is complete without contofondo. When its own account is
// missing from the figures the cost is still added.
TEST_F(Cespiti, DirettoSenzaContoDelBeneNelleCifre)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("tipoamto"), 2}, {QStringLiteral("contofondo"), QString()}});
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301001"), "totcompe"), 1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301001"), "darecassa"), 1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), 0);

    // With the asset account present, a direct asset lowers its debit and balance.
    Risultato conPatrimonio = figure({QStringLiteral("101001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conPatrimonio, 2, 1));
    for (const char *campo : {"totcompe", "darecompe", "totcassa", "darecassa"})
        EXPECT_DOUBLE_EQ(cifra(conPatrimonio, QStringLiteral("101001"), campo), -1000) << campo;
    // The reduction is entered as a negative debit, so the credit column does not move.
    EXPECT_DOUBLE_EQ(cifra(conPatrimonio, QStringLiteral("101001"), "averecompe"), 0);
}

// Rule 3 adds costs and leaves the fund alone. The account 301000 and the group 300000 each
// receive both shares, 800.00 + 200.00 = 1,000.00.
TEST_F(Cespiti, RegolaTreSoloCostiSuSottocontoContoEGruppo)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("percambile"), 20.0}});
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001"), QStringLiteral("301002"),
                              QStringLiteral("301000"), QStringLiteral("300000")},
                             true);
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 3));
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), 0);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301001"), "totcompe"), 800);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301002"), "totcompe"), 200);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301000"), "totcompe"), 1000);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("300000"), "totcompe"), 1000);
}

// The second card has no asset account. The first is complete and would give 1,000.00, yet the
// figures stay at zero: a refusal must not leave part of the quotas written.
TEST_F(Cespiti, CespiteIncompletoFermaTutto)
{
    RisponditoreScriptato avvisi;
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Lo stato dell'archivio cespiti non consente il cacolo delle quote."));
    cespite(1, {});
    cespite(2, {{QStringLiteral("contopatri"), QString()}});
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001")});
    EXPECT_FALSE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_TRUE(tuttoZero(conti));
}

// An empty archive counts as success, with no message and no change, unlike the refusal of an
// incomplete one.
TEST_F(Cespiti, NessunCespiteNessunaModifica)
{
    RisponditoreScriptato avvisi;
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001")});
    EXPECT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_TRUE(tuttoZero(conti));
    EXPECT_TRUE(avvisi.visti().isEmpty());

    // A read-only cursor is refused before anything is read.
    Risultato solaLettura(QStringLiteral("conti"), {{QStringLiteral("id"), TipoColonna::Testo}});
    EXPECT_FALSE(odatigen->cespitiperbilan(solaLettura, 2, 1));
}

// The second asset gives 20 % of 2,000.00, which is 400.00. Had the sold asset's 2012 row counted,
// the fund would show -1,400.00.
TEST_F(Cespiti, VendutoPrimaNonAggiungeEGliAltriSi)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("datavend"), QStringLiteral("2011-06-30")}});
    // Plan rows left from before the sale, the current year's among them, must not count.
    rigapiano(10, 1, 2010, 1000);
    rigapiano(11, 1, 2011, 1000);
    rigapiano(12, 1, 2012, 1000);
    cespite(2, {{QStringLiteral("costo"), 2000.0}});
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), -400);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301001"), "totcompe"), 400);
    EXPECT_EQ(righePianoSalvate(), 3);
}

TEST_F(Cespiti, RigaRimastaDopoLaFineDelPianoNonConta)
{
    RisponditoreScriptato avvisi;
    // The cost was lowered after an earlier, longer plan: the fund now reaches it in 2011, and the
    // stored row of 2012 is what is left of the earlier computation.
    cespite(1, {{QStringLiteral("costo"), 1000.0}, {QStringLiteral("perceff"), 50.0}});
    rigapiano(10, 1, 2010, 1000);
    rigapiano(11, 1, 2011, 1000);
    rigapiano(12, 1, 2012, 1000);
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_TRUE(tuttoZero(conti));
}

// For a manual plan the stored row of the current year is the quota: 650.00, neither the 900.00 of
// 2011 nor the 1,000.00 the rate would give.
TEST_F(Cespiti, PianoManualeNelleCifreConLaSuaRiga)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("modif"), 2}});
    rigapiano(10, 1, 2011, 900);
    rigapiano(11, 1, 2012, 650);
    Risultato conti = figure({QStringLiteral("201001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), -650);
}

TEST_F(Cespiti, RegolaDueFinoAOggi)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("costo"), 1200.0}});
    Risultato conti = figure({QStringLiteral("201001")});
    // 20 April: four months, 20 / 12 × 4 = 6.6667 % of 1,200.00.
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 2, QDate(2012, 4, 20)));
    // April counts as a whole month on the 20th, whereas January does not yet count on the 15th.
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), -80);
    // Up to 15 January no month has passed: every asset is skipped, silently.
    Risultato gennaio = figure({QStringLiteral("201001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(gennaio, 2, 2, QDate(2012, 1, 15)));
    EXPECT_TRUE(tuttoZero(gennaio));
}

// Six months on the card halve the yearly 1,000.00 to 500.00 under rule 1, although the asset was
// bought in an earlier year.
TEST_F(Cespiti, MesiDellaSchedaRiduconoLAnnoCorrente)
{
    RisponditoreScriptato avvisi;
    cespite(1, {{QStringLiteral("mesi"), 6.0}});
    Risultato conti = figure({QStringLiteral("201001")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), -500);
}

TEST_F(Cespiti2001, QuotaInLireArrotondaLIndeducibileAllaLira)
{
    RisponditoreScriptato avvisi;
    // The year 2001 kept in lire: the plan switches to the euro only in 2002.
    ASSERT_TRUE(amb.esegui(QStringLiteral("DELETE FROM czelnor.eserc WHERE id_anno = 2001")));
    // The year is deleted before it is inserted again, so that a single row says which currency
    // 2001 is kept in.
    ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.eserc (id_anno, natura, valutaeser) VALUES (2001, 1, 1)")));
    cespite(1, {{QStringLiteral("costo"), 1234567.0},
                {QStringLiteral("perceff"), 10.0},
                {QStringLiteral("dataacq"), QStringLiteral("2000-01-01")},
                {QStringLiteral("percambile"), 33.0},
                {QStringLiteral("valutabene"), 1}});
    Risultato conti = figure({QStringLiteral("201001"), QStringLiteral("301001"), QStringLiteral("301002")});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 1, 1));
    // Quota 123,456.7 → 123,457 lire; non-deductible 33 % = 40,740.81 → 40,741.
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("201001"), "totcompe"), -123457);
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301002"), "totcompe"), 40741);
    // The two cost amounts must add up to the rounded quota: 123,457 - 40,741 = 82,716, so
    // rounding leaves no lira unposted.
    EXPECT_DOUBLE_EQ(cifra(conti, QStringLiteral("301001"), "totcompe"), 82716);
}
