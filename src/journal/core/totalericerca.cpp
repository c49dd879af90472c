#include "journal/core/totalericerca.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "library/core/condizione.h"
#include "library/core/importi.h"
#include "library/core/iva.h"
#include "library/core/partita.h"

#include <cmath>

namespace tavrin {

namespace {

QString impostazione(const char *nome)
{
    return odatigen ? odatigen->impostazione(QString::fromLatin1(nome)).toString().trimmed() : QString();
}

// An account of the settings that counts: set, in the chart and not disabled.
QString contoUsabile(const char *nome)
{
    const QString id = impostazione(nome);
    return !id.isEmpty() && ControllaConto(id) ? id : QString();
}

// Adds the signed amount to the figure, rounded at each step.
void aggiungi(double &figura, double importo, int valuta) { figura = Arrotonda(figura + importo, valuta); }

// The VAT part of a line: taxable and tax, without sign; false when the line has none.
bool parteIva(const RigaPartita &riga, int settore, const ImpostazioniIva &impostazioni, const QString &ivaven,
              const QString &ivaacq, const QString &optconto1, double &imponibile, double &imposta)
{
    imponibile = imposta = 0;
    if (riga.codiva.trimmed().isEmpty())
        return false;
    const int n = IvaControPartita(riga, settore, impostazioni);
    if (n <= 0)
        return false;
    const QString conto = riga.contoalfa.trimmed();
    if (!optconto1.isEmpty() && conto == optconto1)
        return false;  // the deferred-VAT account adds nothing
    const bool rigaIva = conto == ivaven || conto == ivaacq;
    const double indetr = array_codiva[n - 1].value(3).toDouble();
    if (rigaIva) {
        if (indetr <= 0)
            imposta = std::abs(riga.importo);
    } else if (indetr > 0) {
        imponibile = std::abs(arr_codiva_partita[n - 1].value(IVAP_IMPONIBILE - 1).toDouble());
        imposta = std::abs(arr_codiva_partita[n - 1].value(IVAP_CALCOLATA - 1).toDouble());
    } else {
        imponibile = std::abs(riga.importo);
    }
    return true;
}

QString testo(double importo, int valuta) { return VTOC(importo, valuta, valuta, true, true); }

} // namespace

int valutaAnnoCorrente()
{
    if (odatigen && odatigen->datiesercizio.righe() > 0) {
        const int v = odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
        if (v > 0)
            return v;
    }
    return VALUTA_EURO;
}

bool calcolatotali(int ricercaattiva, int tipodocumento, const Risultato &partite, TotaliRicerca &t)
{
    t.azzera();
    if (ricercaattiva != 1 && ricercaattiva != 2)
        return false;
    if (tipodocumento == 4) {
        FaMyAlert(QStringLiteral("La ricerca non prevede dati omogenei per il calcolo dei totali."));
        return false;
    }
    if (!odbzelnor)
        return false;
    const bool vendite = ricercaattiva == 1;
    const int settore = vendite ? SETTORE_VENDITE : SETTORE_ACQUISTI;
    const int valuta = valutaAnnoCorrente();

    // Accounts that count: a flat-rate refund account equal to the taxable expenses counts as the
    // latter only; an unusable flat-rate refund or social-security account counts nothing.
    const QString spimp = impostazione("spimp");
    QString rimbforf = contoUsabile("rimbforf");
    if (rimbforf == spimp)
        rimbforf.clear();
    const QString ritprevi = contoUsabile("ritprevi");
    const QString ivaven = impostazione("ivaven"), ivaacq = impostazione("ivaacq"), optconto1 = impostazione("optconto1");

    // Header totals.
    const int cCodspesa = partite.indiceColonna(QStringLiteral("codspesa"));
    const int cImportot = partite.indiceColonna(QStringLiteral("importot"));
    const int cRiscosso = partite.indiceColonna(QStringLiteral("riscosso"));
    const int cNumreg = partite.indiceColonna(QStringLiteral("numreg"));
    QList<qint64> numeri;
    for (int i = 0; i < partite.righe(); ++i) {
        const double segno = partite.intero(i, cCodspesa) < CODSPESA_NOTA ? 1 : -1;
        aggiungi(t.importo, segno * partite.numero(i, cImportot), valuta);
        aggiungi(t.riscosso, segno * partite.numero(i, cRiscosso), valuta);
        numeri << partite.intero(i, cNumreg);
    }

    // The lines of the hits.
    const Condizione c = Condizione::inElenco(*odbzelnor, QStringLiteral("numreg_id"), numeri);
    const auto righe = odbzelnor->eseguiquery(
        {QStringLiteral("partmovi")},
        {QStringLiteral("contoalfa"), QStringLiteral("dareavere"), QStringLiteral("importo"), QStringLiteral("codiva"),
         QStringLiteral("codnatura"), QStringLiteral("numreg_id")},
        c.testo, std::nullopt, c.valori);
    if (!righe) {
        t.azzera();
        return false;
    }
    const struct {
        QString id;
        double *figura;
        double segnoAvere;  // the sign of a credit line
    } contiVendite[] = {
        {impostazione("contocli"), &t.movimento, -1}, {impostazione("antnimp"), &t.antnimp, 1},
        {spimp, &t.spimp, 1},                         {impostazione("cnap"), &t.cnap, 1},
        {rimbforf, &t.rimbforf, 1},                   {ritprevi, &t.ritprevi, -1},
        {impostazione("ritsubita"), &t.ritenuta, -1}, {impostazione("rconrit"), &t.competenze, 1},
        {impostazione("rsenzarit"), &t.competenze, 1}, {impostazione("cessioni"), &t.competenze, 1},
    };
    const QString contoforn = impostazione("contoforn"), riteffett = impostazione("riteffett");
    const ImpostazioniIva impostazioniRighe = impostazioniIva();
    const ColonneRiga colonne(*righe);
    for (int i = 0; i < righe->righe(); ++i) {
        const RigaPartita riga = rigaDaRiga(*righe, i, colonne);
        const bool avere = !riga.dare();
        double imponibile = 0, imposta = 0;
        if (parteIva(riga, settore, impostazioniRighe, ivaven, ivaacq, optconto1, imponibile, imposta)) {
            if (vendite) {
                const double segno = avere ? 1 : -1;
                t.imponibile += segno * imponibile;
                t.iva += segno * imposta;
            } else {
                if (riga.importo < 0)
                    imponibile = -imponibile;
                const double segno = avere ? -1 : 1;
                t.imponibile += segno * imponibile;
                t.iva += segno * imposta;
            }
        }
        const QString conto = riga.contoalfa.trimmed();
        if (conto.isEmpty())
            continue;
        if (vendite) {
            for (const auto &k : contiVendite)
                if (!k.id.isEmpty() && conto == k.id) {
                    aggiungi(*k.figura, (avere ? k.segnoAvere : -k.segnoAvere) * riga.importo, valuta);
                    break;
                }
        } else if (conto == contoforn) {
            aggiungi(t.movimento, (avere ? 1 : -1) * riga.importo, valuta);
        } else if (conto == riteffett) {
            aggiungi(t.ritenuta, (avere ? 1 : -1) * riga.importo, valuta);
        }
    }
    t.iva = Arrotonda(t.iva, valuta);
    if (!vendite)
        t.imponibile = Arrotonda(t.imponibile, valuta);

    // The texts of the page, and those of the print.
    t.testi[0] = testo(t.importo, valuta);
    t.testi[10] = testo(t.imponibile, valuta);
    t.testi[1] = testo(t.iva, valuta);
    t.testi[3] = testo(t.riscosso, valuta);
    if (vendite) {
        t.testi[9] = testo(t.competenze, valuta);
        if (t.ritenuta != 0) {
            t.testi[2] = testo(t.ritenuta, valuta);
            t.testi[11] = testo(Arrotonda(t.competenze + t.rimbforf + t.spimp, valuta), valuta);
        }
        const struct {
            double figura;
            size_t indice;
        } facoltativi[] = {{t.spimp, 4}, {t.rimbforf, 5}, {t.antnimp, 6}, {t.cnap, 7}, {t.ritprevi, 8}};
        for (const auto &f : facoltativi)
            if (f.figura != 0)
                t.testi[f.indice] = testo(f.figura, valuta);
    } else if (t.ritenuta != 0) {
        t.testi[11] = testo(Arrotonda(t.ritenuta / 0.20, valuta), valuta);
        t.testi[2] = testo(t.ritenuta, valuta);
    }
    t.imp13 = t.movimento;
    t.calcolati = true;
    return true;
}

double scadutoPartita(const TestataPartita &t, const QDate &oggi)
{
    const double residuo = std::abs(t.importot) - std::abs(t.riscosso) - std::abs(t.ritirpef) - std::abs(t.ritprevi);
    const bool prima = t.datascadf1.isValid(), seconda = t.datascadf2.isValid();
    double scaduto = 0;
    if ((!prima && !seconda) || (seconda && oggi > t.datascadf2) || (!seconda && oggi > t.datascadf1))
        scaduto = residuo;
    else if (seconda && prima && oggi > t.datascadf1 && t.impscad1 > t.riscosso)
        scaduto = std::min(residuo, std::max(0.0, std::abs(t.impscad1) - std::abs(t.riscosso)));
    return t.codspesa == CODSPESA_NOTA ? -scaduto : scaduto;
}

void riempiScaduto(Risultato &partite, const QDate &oggi)
{
    const int c = partite.indiceColonna(QStringLiteral("scaduto"));
    if (c < 0)
        return;
    for (int i = 0; i < partite.righe(); ++i)
        partite.sostituisci(i, c, scadutoPartita(testataDaRiga(partite, i), oggi));
}

} // namespace tavrin
