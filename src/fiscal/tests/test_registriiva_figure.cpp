// The VAT register's figures from tables of hand-worked cases: a line's share, its addition to
// its code's totals (signs, rounding to the currency) and the register's totals.
#include "fiscal/core/registriiva.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

TotaliCodiceIva codice(double aliquota, double indetr)
{
    TotaliCodiceIva c;
    c.codice = QStringLiteral("22");
    c.descr = QStringLiteral("Aliquota");
    c.aliquota = aliquota;
    c.indetr = indetr;
    return c;
}

TEST(FigureRegistroIva, QuotaDellaRiga)
{
    struct Caso {
        const char *nome;
        double segnato;
        bool contoIva;
        double indetr;
        double imponibile, imposta;
        bool scriviImporto, scriviImposta;
    } casi[] = {
        // On the VAT account the line is tax, with its sign.
        {"conto IVA", -22.00, true, 0, 0, -22.00, false, true},
        // On the VAT account of a code with an undeductible share the tax is the code's.
        {"conto IVA, indetraibile", 22.00, true, 40, 0, 0, false, true},
        // Another line of such a code takes the figures computed for the code.
        {"indetraibile", 150.00, false, 40, 100.00, 22.00, true, true},
        // Any other line is taxable, as signed, and the row keeps its amount.
        {"imponibile", -100.00, false, 0, -100.00, 0, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QuotaRigaIva q = quotaRigaIva(c.segnato, c.contoIva, codice(22, c.indetr), 100.00, 22.00);
        EXPECT_DOUBLE_EQ(q.imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(q.imposta, c.imposta);
        EXPECT_EQ(q.scriviImporto, c.scriviImporto);
        EXPECT_EQ(q.scriviImposta, c.scriviImposta);
    }
}

TEST(FigureRegistroIva, SommaDellaRigaAlCodice)
{
    struct Caso {
        const char *nome;
        int settore;
        bool pagamento, avere, sospesa, attivazione;
        double importo, t, x;
        int valuta;
        DestinazioneIva destinazione;
        double impven, ivaven, impacq, ivaacq, impsosp, ivasosp, ivaattivata;
    } casi[] = {
        // The code starts at 10.10 taxable and 2.22 tax on every total.
        {"vendita in avere, al centesimo", SETTORE_VENDITE, false, true, false, false, 0, 0.104, 0.022, VALUTA_EURO,
         DestinazioneIva::Ordinaria, 10.20, 2.24, 10.10, 2.22, 10.10, 2.22, 10.10},
        {"vendita in dare, importo negativo", SETTORE_VENDITE, false, false, false, false, 0, -5.05, -1.11,
         VALUTA_EURO, DestinazioneIva::Ordinaria, 5.05, 1.11, 10.10, 2.22, 10.10, 2.22, 10.10},
        // On the debit side a sale is taken off whatever its sign.
        {"vendita in dare, importo positivo", SETTORE_VENDITE, false, false, false, false, 0, 5.05, 1.11,
         VALUTA_EURO, DestinazioneIva::Ordinaria, 5.05, 1.11, 10.10, 2.22, 10.10, 2.22, 10.10},
        {"vendita sospesa", SETTORE_VENDITE, false, true, true, false, 0, 100.00, 22.00, VALUTA_EURO,
         DestinazioneIva::Sospesa, 10.10, 2.22, 10.10, 2.22, 110.10, 24.22, 10.10},
        {"vendita sospesa in dare", SETTORE_VENDITE, false, false, true, false, 0, 10.10, 2.22, VALUTA_EURO,
         DestinazioneIva::Sospesa, 10.10, 2.22, 10.10, 2.22, 0, 0, 10.10},
        // An activating payment adds the line's amount as stored, not its share.
        {"incasso che attiva l'IVA", SETTORE_VENDITE, true, false, false, true, 4.40, 20.00, 4.40, VALUTA_EURO,
         DestinazioneIva::Attivata, 10.10, 2.22, 10.10, 2.22, 10.10, 2.22, 14.50},
        {"incasso senza attivazione", SETTORE_VENDITE, true, true, false, false, 4.40, 20.00, 4.40, VALUTA_EURO,
         DestinazioneIva::Ordinaria, 10.10, 2.22, 10.10, 2.22, 10.10, 2.22, 10.10},
        // A purchase adds as signed: a credit note takes its figures off.
        {"acquisto", SETTORE_ACQUISTI, false, false, false, false, 0, 100.006, 22.001, VALUTA_EURO,
         DestinazioneIva::Ordinaria, 10.10, 2.22, 110.11, 24.22, 10.10, 2.22, 10.10},
        {"nota di credito d'acquisto", SETTORE_ACQUISTI, false, true, false, false, 0, -20.20, -4.44, VALUTA_EURO,
         DestinazioneIva::Ordinaria, 10.10, 2.22, -10.10, -2.22, 10.10, 2.22, 10.10},
        // In lire the totals round to the lira.
        {"acquisto in lire", SETTORE_ACQUISTI, false, false, false, false, 0, 1000.60, 200.40, VALUTA_LIRA,
         DestinazioneIva::Ordinaria, 10.10, 2.22, 1011, 203, 10.10, 2.22, 10.10},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TotaliCodiceIva cod = codice(22, 0);
        cod.impven = cod.impacq = cod.impsosp = cod.ivaattivata = 10.10;
        cod.ivaven = cod.ivaacq = cod.ivasosp = 2.22;
        LineaIva l;
        l.settore = c.settore;
        l.pagamento = c.pagamento;
        l.avere = c.avere;
        l.sospesa = c.sospesa;
        l.attivazione = c.attivazione;
        l.importo = c.importo;
        QuotaRigaIva q;
        q.imponibile = c.t;
        q.imposta = c.x;
        EXPECT_EQ(sommaRigaIva(cod, l, q, c.valuta), c.destinazione);
        EXPECT_DOUBLE_EQ(cod.impven, c.impven);
        EXPECT_DOUBLE_EQ(cod.ivaven, c.ivaven);
        EXPECT_DOUBLE_EQ(cod.impacq, c.impacq);
        EXPECT_DOUBLE_EQ(cod.ivaacq, c.ivaacq);
        EXPECT_DOUBLE_EQ(cod.impsosp, c.impsosp);
        EXPECT_DOUBLE_EQ(cod.ivasosp, c.ivasosp);
        EXPECT_DOUBLE_EQ(cod.ivaattivata, c.ivaattivata);
    }
}

TEST(FigureRegistroIva, TotaliDelRegistro)
{
    struct Codice {
        double aliquota, indetr, imp, iva, ivaattivata;
    };
    struct Caso {
        const char *nome;
        int tipo;
        bool attivata;
        QList<Codice> codici;
        double imponibile, detraibile, indetraibile;
    } casi[] = {
        {"nessun codice", 1, false, {}, 0, 0, 0},
        {"un'aliquota piena", 1, false, {{22, 0, 100.00, 22.00, 0}}, 100.00, 22.00, 0},
        // The undeductible share is rounded code by code: 40% of 10.01 is 4.004, 4.00.
        {"indetraibile al 40%", 2, false, {{22, 40, 45.50, 10.01, 0}}, 45.50, 6.01, 4.00},
        {"indetraibile al 100%", 2, false, {{22, 100, 50.00, 11.00, 0}}, 50.00, 0, 11.00},
        // An exempt code (rate 0) adds its taxable only.
        {"esente", 1, false, {{0, 0, 200.00, 0, 0}}, 200.00, 0, 0},
        // A code without taxable is left out, whatever its tax.
        {"senza imponibile", 1, false, {{22, 0, 0, 5.00, 0}}, 0, 0, 0},
        {"note di credito", 1, false, {{22, 0, 100.00, 22.00, 0}, {10, 0, -30.00, -3.00, 0}}, 70.00, 19.00, 0},
        // The activated tax brings its taxable (tax over rate) and counts as deductible.
        {"IVA attivata", 1, true, {{22, 0, 100.00, 22.00, 0}, {10, 0, 0, 0, 5.50}}, 155.00, 27.50, 0},
        {"IVA attivata non segnata", 1, false, {{10, 0, 0, 0, 5.50}}, 0, 0, 0},
        {"IVA attivata ad aliquota 0", 1, true, {{0, 0, 0, 0, 5.50}}, 0, 5.50, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QList<TotaliCodiceIva> codici;
        for (const Codice &k : c.codici) {
            TotaliCodiceIva t = codice(k.aliquota, k.indetr);
            // The other kind's figures must not count.
            if (c.tipo == 1) {
                t.impven = k.imp;
                t.ivaven = k.iva;
                t.impacq = 999;
                t.ivaacq = 99;
            } else {
                t.impacq = k.imp;
                t.ivaacq = k.iva;
                t.impven = 999;
                t.ivaven = 99;
            }
            t.ivaattivata = k.ivaattivata;
            codici << t;
        }
        const TotaliRegistro r = totaliRegistro(codici, c.tipo, c.attivata, VALUTA_EURO);
        EXPECT_DOUBLE_EQ(r.imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(r.detraibile, c.detraibile);
        EXPECT_DOUBLE_EQ(r.indetraibile, c.indetraibile);
    }
}

} // namespace
