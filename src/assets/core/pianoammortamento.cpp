#include "assets/core/pianoammortamento.h"
#include "frame/core/numeri.h"
#include "library/core/importi.h"

#include <algorithm>

namespace tavrin {

namespace {

// A rate: 4 decimals.
constexpr int DECIMALI_ALIQUOTA = 4;

// True when the amount is above zero at the currency's decimals.
bool positivo(double importo, int valuta) { return Arrotonda(importo, valuta) > 0; }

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

RisultatoPiano calcolapiano(const SchedaCespite &scheda, QList<RigaPiano> &righe, const RegolePiano &regole)
{
    RisultatoPiano esito;
    const int primoanno = scheda.dataacq.isValid() ? scheda.dataacq.year() : 0;

    // The card's values, and from them the two bases.
    int valuta = scheda.valutabene;
    double base = scheda.costo;
    double basenonded = scheda.percambile > 0 ? scheda.costo * scheda.percambile / 100 : 0;
    double baseded = scheda.costo - basenonded;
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
    // first year leaves the plan empty. The other rows stand, in order, for the years from the
    // first one.
    QList<int> attive;
    for (int i = 0; i < righe.size(); ++i) {
        if (stop && righe[i].eserc > *stop)
            righe[i].eliminata = true;
        if (!righe[i].eliminata)
            attive.append(i);
    }
    const int memorizzate = int(attive.size());

    if (scheda.modif != 1) {
        // A manual plan is the user's: its rows are the plan, through the latest year they hold;
        // in mode 1 a blank row is offered for the next year.
        for (int i : attive)
            esito.ultimoanno = std::max(esito.ultimoanno, righe[i].eserc);
        if (regole.modo == 1) {
            RigaPiano r;
            r.id_bene = scheda.bene_id;
            r.nuova = true;
            righe.append(r);
        }
        esito.fondo = 0;
        return esito;
    }

    if (regole.modo == 1 && !stop && mesi < 12)
        esito.avviso = QStringLiteral("I mesi di utilizzo vengono applicati ") +
                       (memorizzate == 0 ? QStringLiteral("al primo esercizio.") : QStringLiteral("all'esercizio in corso."));

    if (stop && *stop < primoanno) {
        esito.fondo = 0;
        return esito;
    }

    // The revaluation year; 0 for none.
    const int annorival = scheda.rivalutaz != 0 && scheda.datarival.isValid() ? scheda.datarival.year() : 0;
    double fondo = 0;
    double totded = 0;
    double totnonded = 0;
    int ultimocalcolato = primoanno;
    int fatti = 0;

    for (int k = 0; k < MASSIMO_RIGHE_PIANO; ++k) {
        const int anno = primoanno + k;
        if (k >= attive.size()) {
            RigaPiano nuova;
            nuova.id_bene = scheda.bene_id;
            nuova.eserc = anno;
            nuova.nuova = true;
            attive.append(int(righe.size()));
            righe.append(nuova);
        }
        RigaPiano &riga = righe[attive[k]];
        esito.ultimoanno = anno;

        double quota = 0;
        bool calcolata = false;
        const bool chiuso = k > 0 && k < memorizzate && scheda.esercstop > 0 && anno <= scheda.esercstop;
        if (chiuso) {
            // A closed year keeps the quota the closing posted.
            quota = riga.quota;
        } else {
            double perc = 0;
            if (k == 0) {
                perc = arrotondaDecimali(scheda.perceff * scheda.percprimo / 100 / 12 * mesi, DECIMALI_ALIQUOTA);
            } else {
                perc = anno == ultimoanno && mesi < 12 ? arrotondaDecimali(scheda.perceff / 12 * mesi, DECIMALI_ALIQUOTA)
                                                       : scheda.perceff;
                if (annorival != 0 && anno == annorival)
                    base += scheda.rivalutaz;
            }
            ultimocalcolato = anno;
            if (riga.costoeserc <= 0 || annorival == 0 || anno >= annorival)
                riga.costoeserc = base;
            else
                base = riga.costoeserc;  // a year before the revaluation keeps its stored base
            quota = Arrotonda(base * perc / 100, valuta);
            riga.perc = perc;
            riga.quota = quota;
            calcolata = true;
        }

        // The fund never exceeds the base.
        if (positivo(fondo + quota - base, valuta)) {
            quota = base - fondo;
            riga.quota = quota;
        }
        fondo += quota;
        const double nonded = scheda.percambile > 0 ? Arrotonda(quota * scheda.percambile / 100, valuta) : 0;
        totnonded += nonded;
        totded += quota - nonded;
        riga.fondo = fondo;
        ++fatti;

        bool fine = false;
        if (!positivo(base - fondo, valuta)) {
            riga.residsi = 0;
            riga.residno = 0;
            riga.fondo = base;
            fondo = base;
            if (regole.modo == 1 && regole.esercur > anno) {
                if (scheda.eserfine != anno)
                    esito.eserfine = anno;
                esito.annofine = anno;
            } else if (regole.modo == 2 && anno == ultimoanno - 1) {
                esito.annofine = anno;
            }
            fine = true;
        } else {
            riga.residsi = baseded - totded;
            riga.residno = basenonded - totnonded;
        }

        if (fine || anno == esito.annofine || (stop && fatti >= anniDaFare) || (!integrale && ultimocalcolato >= ultimoanno))
            break;
        // A full computation whose quota no longer moves the fund stops: nothing would change in
        // the years after (the rate and the base stay as they are once past the last year and the
        // revaluation).
        if (integrale && calcolata && k > 0 && !positivo(quota, valuta) && anno > ultimoanno &&
            (annorival == 0 || anno >= annorival))
            break;

        // From the euro year on the plan is in euro.
        if (annoeuro != 0 && anno == annoeuro - 1 && valuta == VALUTA_LIRA) {
            const auto converti = [&](double &importo) {
                const std::optional<double> e = regole.lireineuro ? regole.lireineuro(importo) : std::nullopt;
                if (!e)
                    return false;
                importo = Arrotonda(*e, VALUTA_EURO);
                return true;
            };
            if (!converti(base) || !converti(baseded) || !converti(basenonded) || !converti(fondo) ||
                !converti(totded) || !converti(totnonded)) {
                // Without the lira's rate the plan cannot go on in euro: nothing was computed.
                esito = RisultatoPiano{};
                esito.senzaCambio = true;
                return esito;
            }
            valuta = VALUTA_EURO;
        }
    }
    esito.fondo = fondo;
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
