#include "journal/core/totalericerca.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "library/core/condizione.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "library/core/iva.h"
#include "library/core/partita.h"

#include <QHash>

#include <cmath>

namespace tavrin {

namespace {

// An account of the settings that counts: set, in the chart and not disabled.
QString contoUsabile(const QString &id) { return !id.isEmpty() && ControllaConto(id) ? id : QString(); }

// Adds the signed amount to the figure, rounded at each step.
void aggiungi(double &figura, double importo, int valuta) { figura = Arrotonda(figura + importo, valuta); }

QString testo(double importo, int valuta) { return VTOC(importo, valuta, valuta, true, true); }

// The fields of a line that the totals read, from the columns of the lines' result.
struct RigaTotali {
    QString contoalfa, codiva;
    double importo = 0;
    bool dare = false;
};

class ColonneTotali {
public:
    explicit ColonneTotali(const Risultato &r)
        : r_(r), conto_(r.indiceColonna(QStringLiteral("contoalfa"))),
          lato_(r.indiceColonna(QStringLiteral("dareavere"))), importo_(r.indiceColonna(QStringLiteral("importo"))),
          codiva_(r.indiceColonna(QStringLiteral("codiva")))
    {}
    RigaTotali riga(int i) const
    {
        return {r_.testo(i, conto_), r_.testo(i, codiva_), r_.numero(i, importo_),
                r_.testo(i, lato_) == QLatin1String("D")};
    }

private:
    const Risultato &r_;
    int conto_, lato_, importo_, codiva_;
};

// A VAT code of the lines as the breakdown finds it (its row in the code arrays, 0 when it is not
// there), with its rate and non-deductible share; each code looked up once.
struct CodiceIva {
    int n = 0;
    double aliquota = 0, indetr = 0;
};

class CodiciIva {
public:
    const CodiceIva &operator[](const QString &codiva)
    {
        auto it = codici_.constFind(codiva);
        if (it == codici_.cend()) {
            CodiceIva c;
            const int n = CercaElementoArray(arr_codiva_partita, 1, codiva);
            if (n > 0 && n <= array_codiva.size()) {
                c.n = n;
                c.aliquota = array_codiva[n - 1].value(2).toDouble();
                c.indetr = array_codiva[n - 1].value(3).toDouble();
            }
            it = codici_.insert(codiva, c);
        }
        return *it;
    }

private:
    QHash<QString, CodiceIva> codici_;
};

// The accounts of the settings that the line pass reads.
struct ContiTotali {
    ContiImpostazioni impostazioni; // its VAT accounts ivaven, ivaacq and optconto1
    int settore = 0;
    int valuta = 0; // of the VAT breakdown
};

// The VAT part of a line: taxable and tax, without sign, as the breakdown of the line gives them
// (IvaControPartita: a cost line with a non-deductible share split into its taxable part and the
// VAT on it); false when the line has none.
bool parteIva(const RigaTotali &riga, const ContiTotali &conti, CodiciIva &codici, double &imponibile, double &imposta)
{
    imponibile = imposta = 0;
    if (riga.codiva.trimmed().isEmpty())
        return false;
    const CodiceIva &codice = codici[riga.codiva];
    if (codice.n <= 0)
        return false;
    const QString conto = riga.contoalfa.trimmed();
    if (!conti.impostazioni.optconto1.isEmpty() && conto == conti.impostazioni.optconto1)
        return false;  // the deferred-VAT account adds nothing
    const bool rigaConIva = conto == conti.impostazioni.ivaven || conto == conti.impostazioni.ivaacq;
    if (rigaConIva) {
        if (codice.indetr <= 0)
            imposta = std::abs(riga.importo);
    } else if (codice.indetr > 0) {
        const bool positivo = conti.settore == SETTORE_VENDITE ? !riga.dare : riga.dare;
        const double s = positivo ? riga.importo : -riga.importo;
        double netto = Arrotonda(Scorpora(std::abs(s), codice.aliquota * codice.indetr / 100.0), conti.valuta);
        if (s < 0)
            netto = -netto;
        imponibile = std::abs(netto);
        imposta = std::abs(Arrotonda(CalcIva(netto, codice.aliquota), conti.valuta));
    } else {
        imponibile = std::abs(riga.importo);
    }
    return true;
}

// The settings' accounts whose movement a figure takes, for the issued invoices; `segnoAvere` is
// the sign of a credit line.
struct ContoFigura {
    QString id;
    double *figura;
    double segnoAvere;
};

// Header totals: amount and collected of every hit, a credit note subtracting; and the hits'
// entry numbers.
QList<qint64> sommaTestate(const Risultato &partite, int valuta, TotaliRicerca &t)
{
    const int cCodspesa = partite.indiceColonna(QStringLiteral("codspesa"));
    const int cImportot = partite.indiceColonna(QStringLiteral("importot"));
    const int cRiscosso = partite.indiceColonna(QStringLiteral("riscosso"));
    const int cNumreg = partite.indiceColonna(QStringLiteral("numreg"));
    QList<qint64> numeri;
    numeri.reserve(partite.righe());
    for (int i = 0; i < partite.righe(); ++i) {
        const double segno = partite.intero(i, cCodspesa) < CODSPESA_NOTA ? 1 : -1;
        aggiungi(t.importo, segno * partite.numero(i, cImportot), valuta);
        aggiungi(t.riscosso, segno * partite.numero(i, cRiscosso), valuta);
        numeri << partite.intero(i, cNumreg);
    }
    return numeri;
}

// The line pass: taxable and VAT of every line, and the movement of the settings' accounts.
void sommaRighe(const Risultato &righe, bool vendite, const ContiTotali &conti, const QList<ContoFigura> &contiVendite,
                const QString &contoforn, const QString &riteffett, int valuta, TotaliRicerca &t)
{
    const ColonneTotali colonne(righe);
    CodiciIva codici;
    for (int i = 0; i < righe.righe(); ++i) {
        const RigaTotali riga = colonne.riga(i);
        const bool avere = !riga.dare;
        double imponibile = 0, imposta = 0;
        if (parteIva(riga, conti, codici, imponibile, imposta)) {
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
            for (const ContoFigura &k : contiVendite)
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
}

// The texts of the page, and those of the print.
void testiTotali(bool vendite, int valuta, TotaliRicerca &t)
{
    t.testi[0] = testo(t.importo, valuta);
    t.testi[10] = testo(t.imponibile, valuta);
    t.testi[1] = testo(t.iva, valuta);
    t.testi[3] = testo(t.riscosso, valuta);
    if (vendite) {
        t.testi[9] = testo(t.competenze, valuta);
        if (!stessoImporto(t.ritenuta, 0, valuta)) {
            t.testi[2] = testo(t.ritenuta, valuta);
            t.testi[11] = testo(Arrotonda(t.competenze + t.rimbforf + t.spimp, valuta), valuta);
        }
        const struct {
            double figura;
            size_t indice;
        } facoltativi[] = {{t.spimp, 4}, {t.rimbforf, 5}, {t.antnimp, 6}, {t.cnap, 7}, {t.ritprevi, 8}};
        for (const auto &f : facoltativi)
            if (!stessoImporto(f.figura, 0, valuta))
                t.testi[f.indice] = testo(f.figura, valuta);
    } else if (!stessoImporto(t.ritenuta, 0, valuta)) {
        t.testi[11] = testo(Arrotonda(t.ritenuta / 0.20, valuta), valuta);
        t.testi[2] = testo(t.ritenuta, valuta);
    }
}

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
    const auto letti = contiImpostazioniOAvviso();
    if (!letti)
        return false;
    const ContiImpostazioni &k = *letti;
    const bool vendite = ricercaattiva == 1;
    const int valuta = valutaAnnoCorrente();

    // Accounts that count: a flat-rate refund account equal to the taxable expenses counts as the
    // latter only; an unusable flat-rate refund or social-security account counts nothing.
    const QString &spimp = k.spimp;
    QString rimbforf = contoUsabile(k.rimbforf);
    if (rimbforf == spimp)
        rimbforf.clear();
    const QString ritprevi = contoUsabile(k.ritprevi);
    const ContiTotali conti{k, vendite ? SETTORE_VENDITE : SETTORE_ACQUISTI, valutaCorrente()};
    const QList<ContoFigura> contiVendite = {
        {k.contocli, &t.movimento, -1},
        {k.antnimp, &t.antnimp, 1},
        {spimp, &t.spimp, 1},
        {k.cnap, &t.cnap, 1},
        {rimbforf, &t.rimbforf, 1},
        {ritprevi, &t.ritprevi, -1},
        {k.ritsubita, &t.ritenuta, -1},
        {k.rconrit, &t.competenze, 1},
        {k.rsenzarit, &t.competenze, 1},
        {k.cessioni, &t.competenze, 1},
    };

    const QList<qint64> numeri = sommaTestate(partite, valuta, t);

    // The lines of the hits, only the fields the pass reads.
    const Condizione c = Condizione::inElenco(*odbzelnor, QStringLiteral("numreg_id"), numeri);
    const auto righe = odbzelnor->eseguiquery(
        {QStringLiteral("partmovi")},
        {QStringLiteral("contoalfa"), QStringLiteral("dareavere"), QStringLiteral("importo"), QStringLiteral("codiva")},
        c.testo, std::nullopt, c.valori);
    if (!righe) {
        t.azzera();
        return false;
    }
    sommaRighe(*righe, vendite, conti, contiVendite, k.contoforn, k.riteffett, valuta, t);

    testiTotali(vendite, valuta, t);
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
