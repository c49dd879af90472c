#include "assets/core/pianoammortamento.h"
#include "frame/core/numeri.h"
#include "library/core/importi.h"

#include <algorithm>

namespace tavrin {

namespace {

// A rate: 4 decimals.
constexpr int DECIMALI_ALIQUOTA = 4;

// True when the amount is above zero at the currency's decimals.
bool positivo(const double importo, int valuta) { return Arrotonda(importo, valuta) > 0; }

// The months of use the computation applies.
double mesiapplicati(const SchedaCespite &scheda, const RegolePiano &regole)
{
    if (regole.regolamesi == 2 && regole.modo == 2)
        return mesitrascorsi(regole.oggi.isValid() ? regole.oggi : QDate::currentDate());
    return scheda.mesi;
}

} // namespace

bool datisufficienti(const SchedaCespite &scheda, const RegolePiano &regole)
{
    return scheda.costo > 0 && scheda.perceff > 0 && scheda.percprimo > 0 && mesiapplicati(scheda, regole) > 0 &&
           scheda.dataacq.isValid() && scheda.dataacq.year() >= 1900;
}

int mesitrascorsi(const QDate &oggi) { return oggi.month() - (oggi.day() <= 15 ? 1 : 0); }

std::optional<int> annostop(const SchedaCespite &scheda)
{
    if (!scheda.datavend.isValid() || !(scheda.datavend > scheda.dataacq))
        return std::nullopt;
    const QDate &v = scheda.datavend;
    return v.month() == 12 && v.day() == 31 ? v.year() : v.year() - 1;
}

double aliquotaAnno(const SchedaCespite &scheda, bool primo, bool ridotto, double mesi)
{
    if (primo)
        return arrotondaDecimali(scheda.perceff * scheda.percprimo / 100 / 12 * mesi, DECIMALI_ALIQUOTA);
    return ridotto && mesi < 12 ? arrotondaDecimali(scheda.perceff / 12 * mesi, DECIMALI_ALIQUOTA) : scheda.perceff;
}

QuotaPostata postaquota(double quota, double base, double fondo, double percambile, int valuta)
{
    QuotaPostata q;
    q.quota = quota;
    if (positivo(fondo + quota - base, valuta)) {
        q.quota = base - fondo;
        q.ridotta = true;
    }
    q.nonded = percambile > 0 ? Arrotonda(q.quota * percambile / 100, valuta) : 0;
    return q;
}

namespace {

// The running figures of a computation, in the plan's currency: the base (cost and revaluation)
// with its deductible and undeductible parts, the fund with its two parts.
struct Progressivi {
    int valuta = 0;
    double base = 0, baseded = 0, basenonded = 0;
    double fondo = 0, totded = 0, totnonded = 0;
};

// The card's values: the bases at the cost, in the asset's currency.
Progressivi basiIniziali(const SchedaCespite &scheda)
{
    Progressivi p;
    p.valuta = scheda.valutabene;
    p.base = scheda.costo;
    p.basenonded = scheda.percambile > 0 ? scheda.costo * scheda.percambile / 100 : 0;
    p.baseded = scheda.costo - p.basenonded;
    return p;
}

// The stored rows that stand, in order, for the years from the first one: the rows after the
// last year of a sold asset are marked for dropping and stand for none.
QList<int> righeAttive(QList<RigaPiano> &righe, const std::optional<int> &stop)
{
    QList<int> attive;
    for (int i = 0; i < righe.size(); ++i) {
        if (stop && righe[i].eserc > *stop)
            righe[i].eliminata = true;
        if (!righe[i].eliminata)
            attive.append(i);
    }
    return attive;
}

// A manual plan is the user's: its rows are the plan, through the latest year they hold; in
// mode 1 a blank row is offered for the next year.
void pianoManuale(const SchedaCespite &scheda, QList<RigaPiano> &righe, const QList<int> &attive,
                  const RegolePiano &regole, RisultatoPiano &esito)
{
    for (int i : attive)
        esito.ultimoanno = std::max(esito.ultimoanno, righe[i].eserc);
    if (regole.modo == 1) {
        RigaPiano r;
        r.id_bene = scheda.bene_id;
        r.nuova = true;
        righe.append(r);
    }
    esito.fondo = 0;
}

// The quota of a computed year into its row: the year's rate on the base, the revaluation added
// in its year; a year before the revaluation keeps its stored base.
double quotaCalcolata(const SchedaCespite &scheda, RigaPiano &riga, int k, int anno, int ultimoanno, double mesi,
                      int annorival, Progressivi &p)
{
    const double perc = aliquotaAnno(scheda, k == 0, anno == ultimoanno, mesi);
    if (k > 0 && annorival != 0 && anno == annorival)
        p.base += scheda.rivalutaz;
    if (riga.costoeserc <= 0 || annorival == 0 || anno >= annorival)
        riga.costoeserc = p.base;
    else
        p.base = riga.costoeserc;
    const double quota = Arrotonda(p.base * perc / 100, p.valuta);
    riga.perc = perc;
    riga.quota = quota;
    return quota;
}

// The row of year k: the stored one that stands for it, else a new row appended.
RigaPiano &rigaAnno(const SchedaCespite &scheda, QList<RigaPiano> &righe, QList<int> &attive, int k, int anno)
{
    if (k >= attive.size()) {
        RigaPiano nuova;
        nuova.id_bene = scheda.bene_id;
        nuova.eserc = anno;
        nuova.nuova = true;
        attive.append(int(righe.size()));
        righe.append(nuova);
    }
    return righe[attive[k]];
}

// The year's row after its quota: the fund at the base ends the plan (no residuals; mode 1 ends
// it in a year before the current one, mode 2 in the year before the last), else the row takes
// the residual bases. True when the plan ends.
bool chiudiAnno(const SchedaCespite &scheda, const RegolePiano &regole, RigaPiano &riga, int anno, int ultimoanno,
                Progressivi &p, RisultatoPiano &esito)
{
    if (positivo(p.base - p.fondo, p.valuta)) {
        riga.residsi = p.baseded - p.totded;
        riga.residno = p.basenonded - p.totnonded;
        return false;
    }
    riga.residsi = 0;
    riga.residno = 0;
    riga.fondo = p.base;
    p.fondo = p.base;
    if (regole.modo == 1 && regole.esercur > anno) {
        if (scheda.eserfine != anno)
            esito.eserfine = anno;
        esito.annofine = anno;
    } else if (regole.modo == 2 && anno == ultimoanno - 1) {
        esito.annofine = anno;
    }
    return true;
}

// From the euro year on the plan is in euro: every running figure converted at the lira's rate
// and rounded to the cent. False, nothing changed in the currency, when the rate is missing.
bool passaAllEuro(Progressivi &p, const RegolePiano &regole)
{
    const auto converti = [&](double &importo) {
        const std::optional<double> e = regole.lireineuro ? regole.lireineuro(importo) : std::nullopt;
        if (!e)
            return false;
        importo = Arrotonda(*e, VALUTA_EURO);
        return true;
    };
    if (!converti(p.base) || !converti(p.baseded) || !converti(p.basenonded) || !converti(p.fondo) ||
        !converti(p.totded) || !converti(p.totnonded))
        return false;
    p.valuta = VALUTA_EURO;
    return true;
}

} // namespace

RisultatoPiano calcolapiano(const SchedaCespite &scheda, QList<RigaPiano> &righe, const RegolePiano &regole)
{
    RisultatoPiano esito;
    const int primoanno = scheda.dataacq.isValid() ? scheda.dataacq.year() : 0;
    Progressivi p = basiIniziali(scheda);
    // The euro year of a lira asset; an asset bought in another currency has none (0).
    const int annoeuro = scheda.valutabene == VALUTA_LIRA ? (regole.euro2001 ? 2001 : 2002) : 0;
    const double mesi = mesiapplicati(scheda, regole);

    // A sold asset is depreciated up to its stop year only.
    const std::optional<int> stop = annostop(scheda);
    int anniDaFare = 0;
    int ultimoanno = regole.ultimoanno;
    bool integrale = regole.integrale;
    if (stop) {
        anniDaFare = *stop - primoanno + 1;
        esito.annofine = *stop;
        ultimoanno = *stop;
        integrale = false;
    }

    // Missing data: nothing is written.
    if (!datisufficienti(scheda, regole))
        return esito;
    esito.completo = true;

    // The years after the last one of a sold asset have no row; a sale before the end of the
    // first year leaves the plan empty.
    QList<int> attive = righeAttive(righe, stop);
    const int memorizzate = int(attive.size());
    if (scheda.modif != 1) {
        pianoManuale(scheda, righe, attive, regole, esito);
        return esito;
    }
    if (regole.modo == 1 && !stop && mesi < 12)
        esito.avviso = QStringLiteral("I mesi di utilizzo vengono applicati ") +
                       (memorizzate == 0 ? QStringLiteral("al primo esercizio.") : QStringLiteral("all'esercizio in corso."));
    if (stop && *stop < primoanno) {
        esito.fondo = 0;
        return esito;
    }

    // The years, from the first one, each into its row (a new row for a year without one).
    // The revaluation year; 0 for none.
    const int annorival = !zeroEsatto(scheda.rivalutaz) && scheda.datarival.isValid() ? scheda.datarival.year() : 0;
    int ultimocalcolato = primoanno;
    int fatti = 0;
    for (int k = 0; k < MASSIMO_RIGHE_PIANO; ++k) {
        const int anno = primoanno + k;
        RigaPiano &riga = rigaAnno(scheda, righe, attive, k, anno);
        esito.ultimoanno = anno;

        // The year's quota: a closed year keeps the quota the closing posted.
        double quota = 0;
        bool calcolata = false;
        if (k > 0 && k < memorizzate && scheda.esercstop > 0 && anno <= scheda.esercstop) {
            quota = riga.quota;
        } else {
            quota = quotaCalcolata(scheda, riga, k, anno, ultimoanno, mesi, annorival, p);
            ultimocalcolato = anno;
            calcolata = true;
        }

        // The quota posted to the fund, which never exceeds the base.
        const QuotaPostata q = postaquota(quota, p.base, p.fondo, scheda.percambile, p.valuta);
        quota = q.quota;
        if (q.ridotta)
            riga.quota = quota;
        p.fondo += quota;
        p.totnonded += q.nonded;
        p.totded += quota - q.nonded;
        riga.fondo = p.fondo;
        ++fatti;

        const bool fine = chiudiAnno(scheda, regole, riga, anno, ultimoanno, p, esito);
        if (fine || anno == esito.annofine || (stop && fatti >= anniDaFare) || (!integrale && ultimocalcolato >= ultimoanno))
            break;
        // A full computation whose quota no longer moves the fund stops: nothing would change in
        // the years after (the rate and the base stay as they are once past the last year and the
        // revaluation).
        if (integrale && calcolata && k > 0 && !positivo(quota, p.valuta) && anno > ultimoanno &&
            (annorival == 0 || anno >= annorival))
            break;

        if (annoeuro != 0 && anno == annoeuro - 1 && p.valuta == VALUTA_LIRA && !passaAllEuro(p, regole)) {
            // Without the lira's rate the plan cannot go on in euro: nothing was computed.
            esito = RisultatoPiano{};
            esito.senzaCambio = true;
            return esito;
        }
    }
    esito.fondo = p.fondo;
    return esito;
}

DifettoCespite difettocespite(const SchedaCespite &s)
{
    if (s.costo <= 0)
        return DifettoCespite::Costo;
    if (s.perceff <= 0)
        return DifettoCespite::Aliquota;
    if (s.percprimo <= 0)
        return DifettoCespite::PrimoEsercizio;
    if (s.mesi <= 0)
        return DifettoCespite::Mesi;
    if (!s.dataacq.isValid() || s.dataacq < QDate(1900, 12, 31))
        return DifettoCespite::DataAcquisto;
    if (s.contopatri.trimmed().isEmpty())
        return DifettoCespite::ContoPatrimoniale;
    if (s.tipoamto == 1 && s.contofondo.trimmed().isEmpty())
        return DifettoCespite::ContoFondo;
    if (s.percambile > 0 && s.contoinde.trimmed().isEmpty())
        return DifettoCespite::ContoIndeducibile;
    if (s.percambile < 100 && s.contocosto.trimmed().isEmpty())
        return DifettoCespite::ContoCosto;
    return DifettoCespite::Nessuno;
}

} // namespace tavrin
