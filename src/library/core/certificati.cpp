/*
 * Selects the entry lines of suppliers for the withholding certificates and fills four computed
 * columns of the resulting cursor. printcertif takes the withholding account from the settings,
 * has CertifIRPEF build the writable cursor, then walks it and computes each entry at its first
 * row. This works because the sort keeps the rows of an entry together. Invoices and credit notes
 * take their non-taxable expenses from their own lines, while payments go through the invoice they
 * settle.
 */
#include "library/core/certificati.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "library/core/condizione.h"
#include "library/core/contiimpostazioni.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace tavrin {

namespace {

// The aliases are the names by which the code below finds its columns. The four zero columns are
// placeholders for printcertif, cast so that they have a floating-point type and not an integer
// one.
const char *const CAMPI[] = {
    "partcapo.numreg AS numreg",       "partcapo.datareg AS datareg",     "partcapo.tipo AS tipo",
    "partcapo.codspesa AS codspesa",   "partcapo.settore AS settore",     "partcapo.codocum AS codocum",
    "partcapo.datadocum AS datadocum", "partcapo.datasaldo AS datasaldo", "partcapo.pagcontest AS pagcontest",
    "partcapo.causale AS causale",     "partcapo.codcliforn AS codcliforn", "partcapo.ritirpef AS ritirpef",
    "partcapo.riscosso AS riscosso",   "partmovi.dareavere AS dareavere", "partmovi.importo AS importo",
    "partmovi.codiva AS codiva",       "partmovi.contoalfa AS contoalfa", "anagcf.sitdebprec AS sitdebprec",
    "anagcf.denom AS denom",           "anagcf.indir AS indir",           "anagcf.cap AS cap",
    "anagcf.citta AS citta",           "anagcf.codclifo AS codclifo",     "anagcf.luogonasc AS luogonasc",
    "anagcf.datanasc AS datanasc",     "anagcf.partiva AS partiva",       "partcapo.percirpef AS percirpef",
    "partcapo.importot AS importot",   "partcapo.totiva AS totiva",       "anagcf.codfisc AS codfisc",
    "anagcf.prov AS prov",             "partcapo.madrerata AS madrerata", "anagcf.ck770 AS ck770",
    "CAST(0 AS DOUBLE PRECISION) AS fatturato", "CAST(0 AS DOUBLE PRECISION) AS compnetta",
    "CAST(0 AS DOUBLE PRECISION) AS ritenuta",  "CAST(0 AS DOUBLE PRECISION) AS nonimp",
    "anagcf.ncivico AS ncivico",
};

// The lines of an entry, in line order; null when the query failed.
std::unique_ptr<Risultato> righeDi(int numreg)
{
    // Callers read these fields by position: 0 VAT code, 1 side, 2 amount, 3 account. A change of
    // order here must be carried into each of them.
    return odbzelnor->eseguiquery({QStringLiteral("partmovi")},
                                  {QStringLiteral("codiva"), QStringLiteral("dareavere"), QStringLiteral("importo"),
                                   QStringLiteral("contoalfa")},
                                  QStringLiteral("numreg_id = ?"), QStringList{QStringLiteral("id_movi")}, {numreg});
}

double conSegno(const QString &dareavere, double importo)
{
    // The "A" side counts as negative: 50 on "A" gives -50, on any other side 50.
    return dareavere.trimmed() == QLatin1String("A") ? -importo : importo;
}

// The non-taxable expenses of a payment entry: found through the lines of the invoice it
// settles (the first line on VAT code "15" gives the account and the ceiling; each line before it
// with another VAT code replaces the taxable base, which starts as the entry's own), then among
// the payment's own lines. Nothing when a query failed (the link has shown why).
std::optional<double> nonImponibiliPagamento(int numreg, int madrerata, double base)
{
    const auto fattura = righeDi(madrerata);
    if (!fattura)
        return std::nullopt;
    double imponibile = base;
    QString conto15;
    double importo15 = 0;
    bool trovata = false;
    // The loop ends at the first line on code "15". With a line of 1000 on code "22" followed by
    // 50 on code "15", the taxable base becomes 1000 and the ceiling 50; lines after that are not
    // looked at.
    for (int i = 0; i < fattura->righe() && !trovata; ++i) {
        const QString codiva = fattura->testo(i, 0).trimmed();
        if (codiva == CODIVA_NON_IMPONIBILE) {
            conto15 = fattura->testo(i, 3).trimmed();
            importo15 = fattura->numero(i, 2);
            trovata = true;
        } else if (!codiva.isEmpty()) {
            // A line with no VAT code leaves the base as it was.
            imponibile = fattura->numero(i, 2);
        }
    }
    // An invoice with no such line gives 0 at once, without reading the payment's lines.
    if (!trovata)
        return 0.0;
    const auto proprie = righeDi(numreg);
    if (!proprie)
        return std::nullopt;
    double nonimp = 0;
    for (int i = 0; i < proprie->righe(); ++i) {
        const double importo = proprie->numero(i, 2);
        // A payment line qualifies when it is on the invoice's expense account, does not exceed
        // the ceiling and differs from the taxable base in its whole part. The last test keeps the
        // taxable amount from being taken for expenses when both use one account: with a base of
        // 50.40, a line of 50.00 is rejected, since both truncate to 50. If several lines qualify,
        // the last one gives the amount.
        if (proprie->testo(i, 3).trimmed() == conto15 && importo <= importo15 &&
            !ugualeEsatto(std::trunc(importo), std::trunc(imponibile)))
            nonimp = conSegno(proprie->testo(i, 1), importo);
    }
    return nonimp;
}

} // namespace

double divisoreCassaPrevidenza(int anno) { return anno < 2010 ? 1.02 : 1.04; }

std::unique_ptr<Risultato> CertifIRPEF(int modo, const QDate &da, const QDate &a, const QString &conto, int codclifo)
{
    if (!odbzelnor)
        return nullptr;
    Condizione c = Condizione::tra(QStringLiteral("partcapo.datareg"), da, a);
    // The tables are passed as a plain list, so these equalities are the joins; without them every
    // entry would be paired with every line and supplier.
    c.e(Condizione(QStringLiteral("partcapo.numreg = partmovi.numreg_id AND partcapo.codcliforn > 0 AND "
                                  "partcapo.codcliforn = anagcf.codclifo AND partcapo.settore = ? AND anagcf.natclifo = ?"),
                   {1, 2}));
    if (codclifo > 0)
        c.e(Condizione::uguale(QStringLiteral("partcapo.codcliforn"), codclifo));
    // The three values follow the placeholders in order: `codspesa`, `tipo`, `pagcontest`.
    c.e(Condizione(QStringLiteral("partcapo.codspesa > ? AND (partcapo.tipo = ? OR partcapo.pagcontest = ?)"), {1, 1, 1}));
    // The OR of mode 2 cannot loosen the conditions before it, because e() puts each side in
    // brackets.
    if (modo == 2)
        c.e(Condizione(QStringLiteral("partmovi.contoalfa = ? OR anagcf.ck770 = ?"), {conto, 1}));
    else
        c.e(Condizione::uguale(QStringLiteral("partmovi.contoalfa"), conto));
    QStringList campi;
    for (const char *campo : CAMPI)
        campi << QString::fromLatin1(campo);
    // Date, number and line id after the supplier keep an entry's rows adjacent and in line order,
    // which printcertif relies on to recognise the first one.
    auto r = odbzelnor->eseguiquery({QStringLiteral("partcapo"), QStringLiteral("partmovi"), QStringLiteral("anagcf")},
                                    campi, c.testo,
                                    QStringList{QStringLiteral("anagcf.denom"), QStringLiteral("anagcf.codclifo"),
                                                QStringLiteral("partcapo.datareg"), QStringLiteral("partcapo.numreg"),
                                                QStringLiteral("partmovi.id_movi")},
                                    c.valori);
    if (!r)
        return nullptr;
    // Comes before the sostituisci calls here and in printcertif, which change values in the
    // cursor.
    odbzelnor->rendiquerymodificabile(*r);
    if (codclifo <= 0) {
        const int cNumreg = r->indiceColonna(QStringLiteral("numreg"));
        const int cConto = r->indiceColonna(QStringLiteral("contoalfa"));
        const int cImporto = r->indiceColonna(QStringLiteral("importo"));
        const int cRit = r->indiceColonna(QStringLiteral("ritirpef"));
        // Two passes are needed because an entry's sum is complete only after its last row. Rows
        // of 100 and 60 on the account and one of 500 elsewhere put 160 on all three. With a
        // supplier chosen, `ritirpef` keeps its stored value.
        QHash<qint64, double> ritenute;
        for (int i = 0; i < r->righe(); ++i)
            ritenute[r->intero(i, cNumreg)] += r->testo(i, cConto).trimmed() == conto ? r->numero(i, cImporto) : 0.0;
        for (int i = 0; i < r->righe(); ++i)
            r->sostituisci(i, cRit, ritenute.value(r->intero(i, cNumreg)));
    }
    r->primo();
    return r;
}

std::unique_ptr<Risultato> printcertif(int modo, const QDate &da, const QDate &a, const QString &, int codclifo)
{
    if (!odatigen)
        return nullptr;
    const auto conti = contiImpostazioniOAvviso();
    // From here on each null return is preceded by WaitEnd, while the successful one leaves the
    // wait window to the caller.
    if (!conti) {
        WaitEnd();
        return nullptr;
    }
    auto r = CertifIRPEF(modo, da, a, conti->riteffett, codclifo);
    if (!r || r->righe() == 0) {
        // The alert is for an empty selection only; a null cursor means that the query failed.
        if (r)
            FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        WaitEnd();
        return nullptr;
    }
    auto col = [&r](const char *nome) { return r->indiceColonna(QString::fromLatin1(nome)); };
    const int cNumreg = col("numreg"), cData = col("datareg"), cTipo = col("tipo"), cCodspesa = col("codspesa");
    const int cRit = col("ritirpef"), cImportot = col("importot"), cTotiva = col("totiva"), cMadre = col("madrerata");
    const int cCodiva = col("codiva"), cLato = col("dareavere"), cImporto = col("importo");
    const int cFatt = col("fatturato"), cComp = col("compnetta"), cRitenuta = col("ritenuta"), cNonimp = col("nonimp");
    qint64 ultima = -1;
    for (int i = 0; i < r->righe(); ++i) {
        // Stands before the skip below, so the progress shown counts rows and not entries.
        if ((i + 1) % 50 == 0)
            WaitStart(QString::number(i + 1));
        const qint64 numreg = r->intero(i, cNumreg);
        // Later rows of the same entry are passed over and keep their zeros.
        if (numreg == ultima)
            continue;
        ultima = numreg;
        const double w = r->numero(i, cRit);
        const double totale = std::fabs(r->numero(i, cImportot));
        double ritenuta = 0, compnetta = 0, base = 0;
        // With a withholding, the net fee is worked back from it: 200 / 0.20 gives 1000, which
        // also serves as the base.
        if (!zeroEsatto(w)) {
            ritenuta = std::fabs(w);
            compnetta = std::fabs(w) / ALIQUOTA_RITENUTA;
            base = compnetta;
        } else {
            // Without one, the net fee comes from the total: 1268.80 less VAT of 228.80 leaves a
            // base of 1040, and 1040 / 1.04 gives 1000 for an entry of 2010 or later. The base
            // still includes the surcharge.
            base = totale - std::fabs(r->numero(i, cTotiva));
            compnetta = base / divisoreCassaPrevidenza(r->data(i, cData).year());
        }
        const bool pagamento = r->logico(i, cTipo);
        // A payment counts for its full total; an invoice of 1268.80 with 200 withheld counts for
        // 1068.80.
        double fatturato = pagamento ? totale : totale - std::fabs(w);
        // Credit notes turn these three amounts negative, since they were computed from absolute
        // values. The non-taxable expenses are left out because conSegno gives them their sign
        // from the line's side.
        if (r->intero(i, cCodspesa) == 3) {
            compnetta = -compnetta;
            ritenuta = -ritenuta;
            fatturato = -fatturato;
        }
        double nonimp = 0;
        if (pagamento) {
            const int madrerata = int(r->intero(i, cMadre));
            // A payment tied to no invoice only raises the alert: its non-taxable expenses stay 0
            // and the other amounts are still written.
            if (madrerata > 0) {
                const std::optional<double> n = nonImponibiliPagamento(int(numreg), madrerata, base);
                if (!n) {
                    WaitEnd();
                    return nullptr;
                }
                nonimp = *n;
            } else {
                FaMyAlert(QStringLiteral("Pagamento n. ") + QString::number(numreg) +
                          QStringLiteral(" senza riferimento alla fattura origine.Ev.li spese non imponibili NON "
                                         "RILEVABILI."));
            }
        } else {
            bool trovata = false;
            // Starts at the entry's first row and stops when the number changes, so it never reads
            // another entry's lines.
            for (int j = i; j < r->righe() && r->intero(j, cNumreg) == numreg && !trovata; ++j)
                if (r->testo(j, cCodiva).trimmed() == CODIVA_NON_IMPONIBILE) {
                    nonimp = conSegno(r->testo(j, cLato), r->numero(j, cImporto));
                    trovata = true;
                }
            // The selection may hold only the withholding lines: the non-taxable expenses are
            // then read from the entry's own lines.
            if (!trovata) {
                const auto proprie = righeDi(int(numreg));
                if (!proprie) {
                    WaitEnd();
                    return nullptr;
                }
                // The first line on the code wins, as in the scan of the selection above.
                for (int j = 0; j < proprie->righe(); ++j)
                    if (proprie->testo(j, 0).trimmed() == CODIVA_NON_IMPONIBILE) {
                        nonimp = conSegno(proprie->testo(j, 1), proprie->numero(j, 2));
                        break;
                    }
            }
        }
        r->sostituisci(i, cFatt, fatturato);
        r->sostituisci(i, cComp, compnetta);
        r->sostituisci(i, cRitenuta, ritenuta);
        r->sostituisci(i, cNonimp, nonimp);
    }
    r->primo();
    return r;
}

} // namespace tavrin
