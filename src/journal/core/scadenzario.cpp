/*
 * Places schedule items in a period, searches them, and saves or deletes them through the link
 * `odbzelnor`. A search reads the period's dated items together with the recurring ones, computes
 * a date for the recurring rows with `calcrangeday` or `calcrangemese`, and only then filters and
 * sorts by that date. The card works on the current row of its view's cursor: `registra` first
 * runs `controlla`, which also clears a recurring item's date, then writes inside a transaction.
 * The date routines keep no state and report "no such date" as the empty `QDate`.
 */
#include "journal/core/scadenzario.h"
#include "frame/core/numeri.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "library/core/condizione.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "schema/core/vistaconcursore.h"

#include <algorithm>

namespace tavrin {

namespace {

const QString kScadId = QStringLiteral("scad_id");
const QString kDatascad = QStringLiteral("datascad");
const QString kCodelab = QStringLiteral("codelab");
const QString kGiorno = QStringLiteral("giorno");
const QString kMese = QStringLiteral("mese");

// Month `mese` of year `anno` moved by `passi` months.
void spostaMese(int &mese, int &anno, int passi)
{
    // Months are counted from zero across the years, so a step past December carries over: month
    // 12 of 2013 moved by 1 gives index 24168, which is month 1 of 2014.
    const int indice = anno * 12 + (mese - 1) + passi;
    anno = indice / 12;
    mese = indice % 12 + 1;
}

// The date the table of the monthly items gives, before the check that it lies in the period.
QDate dataDallaTabella(int g, const QDate &da, const QDate &a, const QDate &oggi)
{
    const int d0 = da.day(), m0 = da.month(), y0 = da.year();
    const int d1 = a.day(), m1 = a.month(), y1 = a.year();
    // Only the month and day of `oggi` take part, and only when the period spans three or more
    // months of one year.
    const int mt = oggi.month(), dt = oggi.day();
    if (y1 < y0)
        return QDate();
    if (y0 == y1) {
        if (m1 < m0)
            return QDate();
        if (m1 == m0)  // A
            return g >= d0 && g <= d1 ? dataScadenza(g, m0, y0) : QDate();
        // From 20 March to 10 April, day 5 gives 5 April, day 25 gives 25 March, and day 15 falls
        // in neither part.
        if (m1 == m0 + 1) {  // B
            if (g <= d1)
                return dataScadenza(g, m1, y0);
            return g >= d0 ? dataScadenza(g, m0, y0) : QDate();
        }
        // From 1 March to 30 June with today 10 April, day 5 gives 5 April, while day 20, still to
        // come, gives 20 May, the month before the last.
        if (mt >= m0 && mt <= m1) {  // C1
            if (g <= dt)
                return dataScadenza(g, mt, y0);
            if (mt == m0 && g >= d0)
                return dataScadenza(g, m0, y0);
            return dataScadenza(g, m1 - 1, y0);
        }
        if (g <= d1)  // C2, C3
            return dataScadenza(g, m1, y0);
        // From 20 March to 10 June, day 25 goes to 25 May when today is in August and to 25 April
        // when today is in January.
        if (g >= d0)
            return dataScadenza(g, mt > m1 ? m1 - 1 : m0 + 1, y0);
        // Reached when the day lies after `d1` and before `d0`; `calcrangeday` then looks for it
        // in the months between.
        return QDate();
    }
    // From 20 December to 10 February, day 5 gives 5 February, not 5 January: the last month wins
    // over those between.
    if (y1 == y0 + 1 && m0 == 12) {  // D2
        if (g >= d0)
            return dataScadenza(g, 12, y0);
        return g <= d1 ? dataScadenza(g, m1, y1) : QDate();
    }
    // D1
    if (g >= d0)
        return dataScadenza(g, m0, y0);
    // The day comes before the start in the first month, so the next month is used. A period that
    // starts in December and ends two or more years later also gets here, hence the carry into the
    // year.
    int mese = m0, anno = y0;
    spostaMese(mese, anno, 1);
    return dataScadenza(g, mese, anno);
}

} // namespace

QDate dataScadenza(int giorno, int mese, int anno)
{
    if (!QDate::isValid(anno, mese, giorno))
        return QDate();
    return QDate(anno, mese, giorno);
}

bool nelperiodo(const QDate &data, const QDate &da, const QDate &a)
{
    // An empty `da` sets no lower limit, but an empty `a` shuts out every real date. With `da`
    // given and `a` empty, nothing lies inside.
    const bool prima = da.isValid() && (!data.isValid() || data < da);
    const bool dopo = data.isValid() && (!a.isValid() || data > a);
    return !prima && !dopo;
}

QDate calcrangeday(int giorno, const QDate &da, const QDate &a, const QDate &oggi)
{
    if (!da.isValid() || !a.isValid() || a < da)
        return QDate();
    const QDate tabella = dataDallaTabella(giorno, da, a, oggi);
    // The table may name a day its month lacks. From 1 January to 31 May 2013, with today 10 March
    // and day 31, it picks April and gets the empty date, so the loop below answers 31 January.
    if (tabella.isValid() && nelperiodo(tabella, da, a))
        return tabella;
    // Where the table leaves the item out although it falls due within the period: its first
    // date in the period.
    int mese = da.month(), anno = da.year();
    // The walk stops at the month of `a`, so a day no month has, such as 0 or 32, ends in the
    // empty date.
    while (anno < a.year() || (anno == a.year() && mese <= a.month())) {
        const QDate d = dataScadenza(giorno, mese, anno);
        if (d.isValid() && nelperiodo(d, da, a))
            return d;
        spostaMese(mese, anno, 1);
    }
    return QDate();
}

QDate calcrangemese(int giorno, int mese, const QDate &da, const QDate &a)
{
    if (!da.isValid() || !a.isValid())
        return QDate();
    // Each year is tried because 29 February may be missing from the first ones: from 1 March 2013
    // to 1 March 2016 the answer is 29 February 2016.
    for (int anno = da.year(); anno <= a.year(); ++anno) {
        const QDate d = dataScadenza(giorno, mese, anno);
        if (d.isValid() && nelperiodo(d, da, a))
            return d;
    }
    return QDate();
}

QString datapergiorni(int lnverso, const QDate &ldataoggi, int lnmese, int lnanno, int lngiorni)
{
    // Only the day number of `ldataoggi` is used. `addDays` then crosses months and years: 5 March
    // 2013 less 10 days gives "23-2-2013".
    const QDate base = dataScadenza(ldataoggi.day(), lnmese, lnanno);
    if (!base.isValid())
        return QString();
    const QDate d = base.addDays(lnverso == -1 ? -lngiorni : lngiorni);
    return QStringLiteral("%1-%2-%3").arg(d.day()).arg(d.month()).arg(d.year());
}

PeriodoScadenze periodopreimpostato(int scadricerc, int scadgprima, int scadgdopo, const QDate &oggi)
{
    PeriodoScadenze p;
    const auto etichetta = [](const QDate &da, const QDate &a) {
        return QStringLiteral("dal 01-%1-%2 al %3-%4-%5")
            .arg(da.month())
            .arg(da.year())
            .arg(a.day())
            .arg(a.month())
            .arg(a.year());
    };
    switch (scadricerc) {
    case 1:
        p.da = p.a = oggi;
        p.etichetta = QStringLiteral("del giorno.");
        return p;
    case 3: {
        p.da = QDate(oggi.year(), oggi.month(), 1);
        // Stepping from the first of the month reaches the next month whatever today's day is: 15
        // December 2013 gives 1 December 2013 to 31 January 2014.
        const QDate prossimo = p.da.addMonths(1);
        p.a = QDate(prossimo.year(), prossimo.month(), prossimo.daysInMonth());
        p.etichetta = etichetta(p.da, p.a);
        return p;
    }
    case 4: {
        const QString da = datapergiorni(-1, oggi, oggi.month(), oggi.year(), std::clamp(scadgprima, 0, 45));
        const QString a = datapergiorni(1, oggi, oggi.month(), oggi.year(), std::clamp(scadgdopo, 0, 45));
        // The pattern must match the text `datapergiorni` writes, or the dates come out empty
        // while the label still looks right.
        p.da = QDate::fromString(da, QStringLiteral("d-M-yyyy"));
        p.a = QDate::fromString(a, QStringLiteral("d-M-yyyy"));
        p.etichetta = QStringLiteral("dal ") + da + QStringLiteral(" al ") + a;
        return p;
    }
    default:  // 2, and a setting never saved
        p.da = QDate(oggi.year(), oggi.month(), 1);
        p.a = QDate(oggi.year(), oggi.month(), oggi.daysInMonth());
        p.etichetta = etichetta(p.da, p.a);
        return p;
    }
}

std::unique_ptr<Risultato> cercascadenze(const QDate &da, const QDate &a, const CriteriScadenze &criteri,
                                         int &lntrovate, const QDate &oggi)
{
    lntrovate = 0;
    if (!odbzelnor)
        return nullptr;
    // Recurring items are fetched whatever their stored date, since `controlla` empties it on
    // saving; their place in the period is known only after the loop below.
    Condizione c = Condizione::tra(kDatascad, da, a).o(Condizione(QStringLiteral("codelab IN (1, 2)")));
    if (!criteri.llcerca) {
        if (criteri.optnum4 > 0) {
            // With `optnum4` 100 and `optnum5` 2 the search keeps codes below 100, the recurring
            // codes 1 and 2 included.
            const char *operatore = criteri.optnum5 == 1 ? "=" : criteri.optnum5 == 2 ? "<" : criteri.optnum5 == 3 ? ">" : "<>";
            c.e(Condizione::confronto(kCodelab, QString::fromLatin1(operatore), criteri.optnum4));
        }
    } else {
        if (!criteri.codice.trimmed().isEmpty())
            c.e(Condizione::uguale(kCodelab, numeroDocumento(criteri.codice)));
        if (!criteri.descrizione.trimmed().isEmpty())
            c.e(Condizione::contiene(QStringLiteral("upper(descrscad)"), criteri.descrizione.trimmed().toUpper()));
        // The items' amounts are kept to two decimals, in no currency of their own.
        const double importo = arrotondaDecimali(criteri.importo, 2);
        // Half a cent on either side absorbs the inexactness of doubles: 10.00 looks from 9.995 to
        // 10.005. An amount of zero means the box is not filled.
        if (!importiUguali(importo, 0, 2))
            c.e(Condizione::tra(QStringLiteral("importo"), importo - 0.005, importo + 0.005));
        if (!criteri.numpartita.trimmed().isEmpty())
            c.e(Condizione::uguale(QStringLiteral("numpartita"), numeroDocumento(criteri.numpartita)));
    }
    auto r = odbzelnor->eseguiquery({QStringLiteral("scadenze")},
                                    {kScadId, kDatascad, QStringLiteral("descrscad"), QStringLiteral("numpartita"),
                                     kCodelab, QStringLiteral("importo"), kGiorno, kMese},
                                    c.testo, QStringList{kDatascad, kScadId}, c.valori);
    if (!r)
        return nullptr;
    // Comes before the added column and the replaced dates, which both change the result.
    odbzelnor->rendiquerymodificabile(*r);
    r->aggiungiColonna(QStringLiteral("swelim"), TipoColonna::Logico);
    const int data = r->indiceColonna(kDatascad);
    for (int i = 0; i < r->righe(); ++i) {
        const int codice = int(r->intero(i, r->indiceColonna(kCodelab)));
        const int giorno = int(r->intero(i, r->indiceColonna(kGiorno)));
        if (codice == 1)
            r->sostituisci(i, data, calcrangeday(giorno, da, a, oggi));
        else if (codice == 2)
            r->sostituisci(i, data, calcrangemese(giorno, int(r->intero(i, r->indiceColonna(kMese))), da, a));
    }
    // Must follow the loop, since it judges the computed date. A recurring item with no occurrence
    // carries the empty date and drops out when `da` is given. The ends are captured by value, so
    // the predicate can outlive this call.
    r->filtra([da, a](const RigaRisultato &riga) { return nelperiodo(riga.data(QStringLiteral("datascad")), da, a); });
    r->indicizza(kDatascad, {ChiaveOrdine{kDatascad}});
    r->primo();
    lntrovate = r->righe();
    return r;
}

bool eliminascadenze(const QList<int> &ids)
{
    if (!odbzelnor)
        return false;
    // Nothing to delete counts as success and opens no transaction.
    if (ids.isEmpty())
        return true;
    Transazione t(*odbzelnor);
    if (!t.aperta())
        return false;
    // A schema name cannot be a bound parameter, so it goes into the text; the id is bound.
    const QString sql = QStringLiteral("DELETE FROM %1.scadenze WHERE scad_id = ?").arg(odbzelnor->schema());
    for (int id : ids) {
        // The first failure returns before `commit`, so earlier deletions of the same call are not
        // committed.
        if (!odbzelnor->eseguicomando(sql, {id}))
            return false;
    }
    return t.commit();
}

SchedaScadenza::SchedaScadenza()
    : vista_(std::make_unique<VistaConCursore>(QStringLiteral("W_SCADENZ"), QStringLiteral("sc_scadenze")))
{
}

SchedaScadenza::~SchedaScadenza() = default;

// The type check matters to `leggi`, which uses the converted cursor without testing it again.
bool SchedaScadenza::valida() const { return vista_->valido() && vista_->come<sc_scadenze>(); }

CursoreVista *SchedaScadenza::cursore() const { return vista_->cursore(); }

bool SchedaScadenza::haVoce() const { return valida() && !cursore()->eof(); }

void SchedaScadenza::ripristina()
{
    if (valida())
        vista_->sc()->restorerecord();
}

bool SchedaScadenza::nuova()
{
    if (!valida())
        return false;
    ripristina();
    // Only the new item stays in the buffer.
    for (int i = cursore()->righe() - 1; i >= 0; --i)
        cursore()->ripristina(i);
    return vista_->sc()->nuovorecord();
}

bool SchedaScadenza::leggi(int scad_id)
{
    if (!valida())
        return false;
    ripristina();
    // A read can succeed and find no row, so the end of the cursor is tested too.
    return vista_->come<sc_scadenze>()->leggirecord(0, scad_id) && !cursore()->eof();
}

bool SchedaScadenza::cambiata() const { return haVoce() && cursore()->cambiata(cursore()->rigaCorrente()); }

QVariant SchedaScadenza::valore(const QString &campo) const { return haVoce() ? cursore()->valore(campo) : QVariant(); }

void SchedaScadenza::imposta(const QString &campo, const QVariant &valore)
{
    if (haVoce())
        cursore()->imposta(campo, valore);
}

QString SchedaScadenza::controlla(TipoScadenza tipo, const QDate &oggi)
{
    if (!haVoce())
        return QString();
    const int codice = valore(kCodelab).toInt();
    const bool ricorrente = codice == 1 || codice == 2;
    // The first test pairs recurring kinds with codes 1 and 2, the others tell the two apart: a
    // monthly item with code 2 is refused, a one-off item with code 101 passes.
    if ((tipo != TipoScadenza::UnaTantum) != ricorrente || (tipo == TipoScadenza::Mensile && codice != 1) ||
        (tipo == TipoScadenza::Annuale && codice != 2))
        return QStringLiteral("Codice inaccettabile.");
    if (tipo == TipoScadenza::UnaTantum) {
        const bool nuova = valore(kScadId).toInt() <= 0;
        const bool datacambiata = cursore()->campoCambiato(cursore()->rigaCorrente(), kDatascad);
        const QDate data = valore(kDatascad).toDate();
        // A stored item whose date was not touched passes even when that date is past, so its
        // other fields can still be edited.
        if ((nuova || datacambiata) && (!data.isValid() || data < oggi))
            return QStringLiteral("Data inaccettabile.");
        return QString();
    }
    // The date is cleared before the day and month are checked, so it is gone even when the check
    // refuses.
    imposta(kDatascad, QDate());
    const int giorno = valore(kGiorno).toInt();
    const int mese = valore(kMese).toInt();
    bool ok = giorno >= 1 && giorno <= 31;
    // 29 February is accepted; `calcrangemese` places it in leap years only.
    if (tipo == TipoScadenza::Annuale)
        ok = ok && mese >= 1 && mese <= 12 && !(mese == 2 && giorno > 29);
    return ok ? QString() : QStringLiteral("Scadenza fissa:Riferimento giorno/mese inaccettabile.");
}

bool SchedaScadenza::registra(TipoScadenza tipo, const QDate &oggi, QString &rifiuto)
{
    rifiuto = controlla(tipo, oggi);
    if (!rifiuto.isEmpty() || !haVoce() || !odbzelnor)
        return false;
    Transazione t(*odbzelnor);
    if (!t.aperta())
        return false;
    // The old id is kept so that a failed save leaves the item as new: `controlla` checks its date
    // again and the next attempt takes another id.
    const QVariant prima = valore(kScadId);
    if (prima.toInt() <= 0) {
        const int id = ocursorid ? ocursorid->nuovoid(QStringLiteral("scadenze")) : 0;
        if (id <= 0)
            return false;
        imposta(kScadId, id);
    }
    if (!vista_->sc()->salvarecord() || !t.commit()) {
        imposta(kScadId, prima);
        return false;
    }
    return true;
}

} // namespace tavrin
