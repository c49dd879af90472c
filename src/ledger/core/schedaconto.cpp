/*
 * Builds an account's ledger card from the journal lines. apri must run first: it sets the
 * account, party, currency, basis and dates that condizione turns into a filter. caricaconto then
 * reads the lines in date order and hands them to calcola, which writes the running balance into
 * the rows and keeps the totals. The free functions work on rows already read: two condense them
 * into monthly tables, and cursoreContropartite goes back to the journal for the other lines of
 * the same entries.
 */
#include "ledger/core/schedaconto.h"
#include "frame/core/datigen.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace tavrin {

// The three zero columns hold no stored data: they reserve dare, avere and saldo in each row for
// calcola to fill, and the cast makes them floating point so that they can take decimals. Later
// code finds the columns by name, so a renamed field must be changed there too.
const QStringList &campiScheda()
{
    static const QStringList c{
        QStringLiteral("partmovi.numreg_id"),  QStringLiteral("partmovi.datareg"),
        QStringLiteral("partmovi.codiva"),     QStringLiteral("partmovi.dareavere"),
        QStringLiteral("partmovi.importo"),    QStringLiteral("partcapo.datadocum"),
        QStringLiteral("partcapo.codcliforn"), QStringLiteral("partcapo.causale"),
        QStringLiteral("partcapo.settore"),    QStringLiteral("partcapo.codspesa"),
        QStringLiteral("partcapo.tipo"),       QStringLiteral("partcapo.datasaldo"),
        QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS dare"), QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS avere"),
        QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS saldo"), QStringLiteral("partcapo.pondra_id"),
        QStringLiteral("partcapo.codocum"),    QStringLiteral("partcapo.partiva"),
        QStringLiteral("partcapo.codfisc"),    QStringLiteral("partcapo.valuta"),
        QStringLiteral("partcapo.protocollo"), QStringLiteral("partcapo.denom"),
        QStringLiteral("partcapo.numreg"),     QStringLiteral("partcapo.num2"),
        QStringLiteral("partcapo.codpartita")};
    return c;
}

// The date must come first: calcola resets the balance on each line before the starting date,
// which is right only while those lines precede the lines of the period. The other two keys settle
// the order within one day, on which each row's balance depends.
const QStringList &ordineScheda()
{
    static const QStringList o{QStringLiteral("partmovi.datareg"), QStringLiteral("partmovi.numreg_id"),
                               QStringLiteral("partmovi.id_movi")};
    return o;
}

namespace {

// The marker's first seven characters are none of the two given.
Condizione senzaMarche(const QString &a, const QString &b)
{
    // Comparing seven characters excludes a marker whatever follows its prefix: a codpartita
    // starting with CHIUCOM is caught with or without a suffix.
    return Condizione(QStringLiteral("substr(partcapo.codpartita, 1, 7) NOT IN (?, ?)"), {a, b});
}

// A typed party number; nothing for a text that is not a whole number.
std::optional<int> numeroIntero(const QString &testo)
{
    // Surrounding blanks are accepted: " 42 " gives 42, while "42a" and an empty text give
    // nothing.
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}


} // namespace

void SchedaConto::apri(const AperturaScheda &a, int percassa)
{
    contosk = a.conto;
    descrizione = a.descrizione;
    valutacur = a.valuta > 0 ? a.valuta : 1;
    anagtrattato = a.codclifo;
    // No party gives 0, a party with natura 2 gives 2, any other party gives 1. The value later
    // picks the criterion: codclifo 15 with natura 2 becomes CRITERIO_FORNITORE with value "15",
    // which condizione turns into settore 1 and codcliforn 15.
    swanag = a.codclifo > 0 ? (a.natura == 2 ? 2 : 1) : 0;
    iddipondra = a.pondra;
    riportoanag = a.riporto;
    valutaRiportoAnag = a.valutaRiporto > 0 ? a.valutaRiporto : 1;

    classeconto = GetCodClasseCto(contosk);
    bool cassabanca = false, gestcassa = false;
    double deducirpef = 0;
    QString descr;
    saldineg = false;
    // When the account's data cannot be read the card still opens, without the negative balance
    // check; whether the account counts as contocassa then rests on its class alone.
    if (!GetDatiSottoC(contosk, cassabanca, saldineg, deducirpef, descr, gestcassa)) {
        saldineg = false;
        gestcassa = false;
    }
    cassaAmmessa = saldiCassa(qualecont());
    contocassa = cassaAmmessa && (classeconto == QLatin1String("C") || classeconto == QLatin1String("R") || gestcassa);
    // Any percassa other than 1 asks for the cash basis, but it is granted only where cassaAmmessa
    // holds; otherwise the card falls back to accrual.
    base = cassaAmmessa && percassa != 1 ? BaseScheda::Cassa : BaseScheda::Competenza;

    const QDate inizio = odatigen ? odatigen->esercinit : QDate();
    // This is the first date shown, not the first date read: inizioLettura may reach further back,
    // and the lines in between become the amount carried forward.
    data_da = swanag > 0 && a.sceltaAnni == 2 ? QDate(1990, 1, 1) : inizio;
    data_a = odatigen ? odatigen->esercend : QDate();
    const QString opzioni = odatigen ? odatigen->impostazione(QStringLiteral("optswstr")).toString() : QString();
    // Without a session or with an empty setting the first character is missing, so the card stays
    // oldest first.
    discendente = opzioni.left(1) == QLatin1String("T");

    criterio = swanag == 2 ? CRITERIO_FORNITORE : swanag == 1 ? CRITERIO_CLIENTE : CRITERIO_GENERALE;
    valoreCriterio = swanag > 0 ? QString::number(anagtrattato) : QString();
}

QString SchedaConto::titolo() const
{
    return QStringLiteral("Mastrino del Conto:  ") + contosk + QLatin1Char(' ') + descrizione.trimmed();
}

// A party's card reads from 1980 so that its older lines reach the carried forward. Otherwise
// reading starts with the fiscal year, or earlier if the card does: for a year starting 1 January
// 2024, a data_da of 10 May 2022 reads from 1 January 2022 and carries forward the lines up to 9
// May, while 1 March 2024 still reads from 1 January 2024.
QDate SchedaConto::inizioLettura() const
{
    if (swanag > 0)
        return QDate(1980, 1, 1);
    const QDate inizio = odatigen ? odatigen->esercinit : QDate();
    if (data_da.isValid() && (!inizio.isValid() || data_da < inizio))
        return QDate(data_da.year(), 1, 1);
    return inizio;
}

Condizione SchedaConto::condizione() const
{
    Condizione c(QStringLiteral("partmovi.numreg_id = partcapo.numreg"));
    c.e(Condizione::uguale(QStringLiteral("partmovi.contoalfa"), contosk));
    c.e(Condizione::confronto(QStringLiteral("partmovi.datareg"), QStringLiteral(">="), inizioLettura()));
    c.e(Condizione::confronto(QStringLiteral("partmovi.datareg"), QStringLiteral("<="), data_a));
    // Each basis leaves out its own pair of closing and opening markers. On a contocassa account
    // the bases also split the entries: one with codspesa 2, tipo 0 and pagcontest 0 passes only
    // the accrual tests, one with codspesa 2 and tipo 1 only the cash tests.
    if (base == BaseScheda::Cassa && cassaAmmessa) {
        c.e(senzaMarche(QStringLiteral("CHIUCOM"), QStringLiteral("APRECOM")));
        c.e(Condizione(QStringLiteral("partcapo.codspesa > 1 OR (partcapo.codspesa = 1 AND partcapo.datasaldo <> ?)"),
                       {QString()}));
        if (contocassa)
            c.e(Condizione(QStringLiteral("partcapo.tipo = 1 OR partcapo.pagcontest = 1 OR partcapo.codspesa = 1")));
    } else {
        c.e(senzaMarche(QStringLiteral("CHIUCAS"), QStringLiteral("APRECAS")));
        if (contocassa)
            c.e(Condizione(QStringLiteral("partcapo.tipo = 0")));
    }
    const QString valore = valoreCriterio.trimmed();
    // A typed party number on its side; a text that is not a whole number matches nothing.
    const auto soggetto = [&c, &valore](int settore) {
        const auto numero = numeroIntero(valore);
        c.e(numero ? Condizione(QStringLiteral("partcapo.settore = ? AND partcapo.codcliforn = ?"), {settore, *numero})
                   : Condizione(QStringLiteral("1 = 0")));
        return bool(numero);
    };
    // For the party, partiva and codfisc criteria an empty value adds no restriction, so the whole
    // account is read. The last two criteria compare even an empty value and then select the lines
    // whose code is blank. A criterion with no case of its own, such as CRITERIO_GENERALE, adds
    // nothing.
    switch (criterio) {
    case CRITERIO_CLIENTE:
        // The pondra_id test is added only after a valid party number, since otherwise the filter
        // already matches nothing. Lines with pondra_id 0 are kept beside the chosen one: with
        // iddipondra 7, both 7 and 0 pass.
        if (!valore.isEmpty() && soggetto(2) && iddipondra != 0)
            c.e(Condizione(QStringLiteral("partcapo.pondra_id = ? OR partcapo.pondra_id = 0"), {iddipondra}));
        break;
    case CRITERIO_FORNITORE:
        if (!valore.isEmpty())
            soggetto(1);
        break;
    case CRITERIO_PARTITA_IVA:
        if (!valore.isEmpty())
            c.e(Condizione(QStringLiteral("trim(partcapo.partiva) = ?"), {valore}));
        break;
    case CRITERIO_CODICE_FISCALE:
        if (!valore.isEmpty())
            c.e(Condizione(QStringLiteral("trim(partcapo.codfisc) = ?"), {valore}));
        break;
    case CRITERIO_FATTURE_E_NOTE: c.e(Condizione(QStringLiteral("partcapo.codspesa > 1 AND partcapo.tipo = 0"))); break;
    case CRITERIO_FATTURE: c.e(Condizione(QStringLiteral("partcapo.codspesa = 2 AND partcapo.tipo = 0"))); break;
    case CRITERIO_NOTE: c.e(Condizione(QStringLiteral("partcapo.codspesa = 3 AND partcapo.tipo = 0"))); break;
    case CRITERIO_PAGAMENTI: c.e(Condizione(QStringLiteral("partcapo.codspesa > 1 AND partcapo.tipo = 1"))); break;
    case CRITERIO_CODICE_SPECIALE:
        c.e(Condizione(QStringLiteral("trim(substr(partcapo.codpartita, 2, 2)) = ?"), {valore}));
        break;
    case CRITERIO_NATURA: c.e(Condizione(QStringLiteral("trim(partmovi.codnatura) = ?"), {valore})); break;
    default: break;
    }
    return c;
}

// Both readings of the card share this filter and these fields and differ only in the order asked,
// so they cover the same lines. The values are passed beside the text, in the order of its
// question marks.
std::unique_ptr<Risultato> SchedaConto::leggi(const QStringList &ordine) const
{
    if (!odbzelnor)
        return nullptr;
    const Condizione c = condizione();
    return odbzelnor->eseguiquery({QStringLiteral("partmovi"), QStringLiteral("partcapo")}, campiScheda(), c.testo,
                                  ordine, c.valori);
}

// Nothing means that the query or a currency conversion failed; for the conversion the reason is
// in messaggio. The number returned counts the lines of the period, so it can be 0 while
// righeLette is positive, when all the lines read were carried forward.
std::optional<int> SchedaConto::caricaconto()
{
    auto r = leggi(ordineScheda());
    righeLette = 0;
    if (!r)
        return std::nullopt;
    if (r->righe() == 0)
        return 0;
    righeLette = r->righe();
    // The rows must be editable before calcola, which writes into them. They move into righe_ only
    // once it succeeds, so a failed conversion does not replace the rows held before.
    odbzelnor->rendiquerymodificabile(*r);
    if (!calcola(*r)) {
        righeLette = 0;
        return std::nullopt;
    }
    righe_ = std::move(r);
    return righePeriodo;
}

// The party number leads the order because mensilePerNominativo closes a party's row as soon as
// the number changes. calcola does not run on these rows, so dare, avere and saldo are still zero
// and the amounts must be taken from importo and dareavere.
std::unique_ptr<Risultato> SchedaConto::righePerNominativo() const
{
    auto r = leggi({QStringLiteral("partcapo.codcliforn"), QStringLiteral("partmovi.datareg"),
                    QStringLiteral("partmovi.numreg_id"), QStringLiteral("partmovi.id_movi")});
    if (r)
        odbzelnor->rendiquerymodificabile(*r);
    return r;
}

// One pass in the order of ordineScheda does all the work. The figures are assigned only after the
// last line, so a missing rate leaves the previous ones in place, with messaggio giving the
// reason.
bool SchedaConto::calcola(Risultato &r)
{
    const int cData = r.indiceColonna(QStringLiteral("datareg"));
    const int cLato = r.indiceColonna(QStringLiteral("dareavere"));
    const int cImporto = r.indiceColonna(QStringLiteral("importo"));
    const int cValuta = r.indiceColonna(QStringLiteral("valuta"));
    const int cDare = r.indiceColonna(QStringLiteral("dare"));
    const int cAvere = r.indiceColonna(QStringLiteral("avere"));
    const int cSaldo = r.indiceColonna(QStringLiteral("saldo"));
    const int cCodocum = r.indiceColonna(QStringLiteral("codocum"));
    const int cNum2 = r.indiceColonna(QStringLiteral("num2"));

    // The sums are kept in whole units of the card's currency (cents of the euro, lire): each
    // amount converted to that currency as the payments convert (ConvertiValuta: the line's
    // currency at its rate), rounded to it (Arrotonda) and then added exactly, so that every sum
    // is the sum rounded to the currency whatever the currencies of the lines.
    const int v = valutacur;
    // With v = 2 the scale is 100: 0.10 and 0.20 become 10 and 20 units, add up to exactly 30 and
    // return as 0.30. The rounding to a whole number is needed because a product such as 12.34 *
    // 100 may fall just below 1234 in floating point.
    const double scala = v == VALUTA_LIRA ? 1.0 : std::pow(10.0, v);
    const auto unita = [v, scala](double importo) { return std::llround(Arrotonda(importo, v) * scala); };
    const auto importoDi = [scala](qint64 u) { return double(u) / scala; };
    // An amount of the currency `da` (none: the card's) in the card's currency; nothing, with the
    // message kept, when the currency has no rate.
    const auto converti = [this, v](double importo, int da) -> std::optional<double> {
        if (da <= 0)
            da = v;
        const std::optional<double> c = ConvertiValuta(importo, da, v);
        if (!c)
            messaggio = testoSenzaCambio(da, v, QStringLiteral("scheda non calcolata."));
        return c;
    };
    qint64 dareparz = 0, avereparz = 0, saldoparz = 0, totdare = 0, totavere = 0, saldo = 0, dareperiodo = 0,
           avereperiodo = 0, saldoperiodo = 0;
    saldiNegativi.clear();
    righePeriodo = 0;
    messaggio.clear();
    valutariporto = v;
    // Starting from the fiscal year's first day keeps lines dated up to and including that day
    // from setting off the negative balance check. Without a session the null date sorts before
    // every valid one, so the first dated line sets it off.
    QDate ultimaData = odatigen ? odatigen->esercinit : QDate();
    const int n = r.righe();
    for (int i = 0; i < n; ++i) {
        const QString num2 = r.testo(i, cNum2);
        // The second number is joined to the first in the row itself, so whatever reads codocum
        // later gets the whole: "12" and "/B" become "12/B".
        if (!num2.isEmpty())
            r.sostituisci(i, cCodocum, r.testo(i, cCodocum).trimmed() + num2.trimmed());
        const QDate data = r.data(i, cData);
        // The balance is looked at when a line brings a later date and before its amount is added,
        // so a balance that drops below zero and recovers within one day is not recorded.
        if (saldineg && data > ultimaData) {
            ultimaData = data;
            if (saldo < 0)
                saldiNegativi.append(data);
        }
        // The party's opening amount opens the carried forward.
        if (i == 0 && swanag > 0 && !zeroEsatto(riportoanag)) {
            const std::optional<double> riporto = converti(riportoanag, valutaRiportoAnag);
            if (!riporto)
                return false;
            // The converted amount and its currency are stored together, so a later calculation
            // finds the opening amount already in the card's currency and does not convert it
            // twice.
            riportoanag = *riporto;
            valutaRiportoAnag = v;
            // The sign picks the side, and both sides are kept as positive sums: an opening amount
            // of -150.00 with two decimals gives avereparz 15000 and a balance of -15000 units.
            if (*riporto > 0)
                dareparz = unita(*riporto);
            else
                avereparz = unita(-*riporto);
            saldoparz = dareparz - avereparz;
            saldo = saldoparz;
            totdare = dareparz;
            totavere = avereparz;
        }
        const std::optional<double> convertito = converti(r.numero(i, cImporto), int(r.intero(i, cValuta)));
        if (!convertito)
            return false;
        const qint64 importo = unita(*convertito);
        const bool dare = r.testo(i, cLato) == QLatin1String("D");
        // Lines before the starting date go into the carried forward and the overall totals but
        // not into the period's figures. Their own dare, avere and saldo stay zero, which does not
        // show because the filter below hides them. With no valid starting date nothing is carried
        // forward by this path.
        if (data_da.isValid() && data < data_da) {
            (dare ? dareparz : avereparz) += importo;
            (dare ? totdare : totavere) += importo;
            saldoparz = dareparz - avereparz;
            saldo = saldoparz;
            continue;
        }
        ++righePeriodo;
        // Two balances run side by side: saldo continues from the carried forward, saldoperiodo
        // starts from zero. After 100.00 dare carried forward, a line of 30.00 avere gives saldo
        // 70.00 and saldoperiodo -30.00.
        if (dare) {
            totdare += importo;
            dareperiodo += importo;
            saldo += importo;
            saldoperiodo += importo;
        } else {
            totavere += importo;
            avereperiodo += importo;
            saldo -= importo;
            saldoperiodo -= importo;
        }
        // Only the line's own side is written; the other keeps the zero selected by the query, so
        // dare minus avere is the signed amount, as mensileDelConto uses it.
        r.sostituisci(i, dare ? cDare : cAvere, importoDi(importo));
        r.sostituisci(i, cSaldo, importoDi(saldo));
    }
    FigureScheda f;
    f.dareparz = importoDi(dareparz);
    f.avereparz = importoDi(avereparz);
    f.saldoparz = importoDi(saldoparz);
    f.totdare = importoDi(totdare);
    f.totavere = importoDi(totavere);
    f.saldo = importoDi(saldo);
    f.dareperiodo = importoDi(dareperiodo);
    f.avereperiodo = importoDi(avereperiodo);
    f.saldoperiodo = importoDi(saldoperiodo);
    figure = f;
    // Only the lines from "Dal:" on are shown (a filter only when some were carried forward);
    // newest first with the company's option.
    const QDate dal = data_da;
    if (dal.isValid() && righePeriodo < n)
        r.filtra([cData, dal](const RigaRisultato &riga) { return riga.valore(cData).toDate() >= dal; });
    // The order is turned round only after the balances are written, so each row keeps the balance
    // it reached in chronological order.
    if (discendente)
        r.indicizza(QStringLiteral("datareg"), {{QStringLiteral("datareg"), true}});
    return true;
}

// The number is padded on the left to ten characters, so 42 gets eight blanks; a longer number is
// not cut.
QString SchedaConto::etichettaConteggio(int n)
{
    return QStringLiteral("N° :  ") + QString::number(n).rightJustified(10, QLatin1Char(' '));
}

QString testoSaldoNegativo(const QDate &data)
{
    return QStringLiteral("Risultano saldi negativi in data ") + formatoData(data) + QLatin1Char('.');
}

// The order is binding: cursoreMensile makes the first column text and the rest numeric, and
// aggiungiMese fills them by position with the name, twelve months and the year.
const QStringList &colonneMensili()
{
    static const QStringList c{QStringLiteral("denom"), QStringLiteral("gen"),  QStringLiteral("feb"),
                               QStringLiteral("mar"),   QStringLiteral("apr"),  QStringLiteral("mag"),
                               QStringLiteral("giu"),   QStringLiteral("lug"),  QStringLiteral("ago"),
                               QStringLiteral("set"),   QStringLiteral("ott"),  QStringLiteral("nov"),
                               QStringLiteral("dic"),   QStringLiteral("anno")};
    return c;
}

// Each name is also a column selected by campiScheda; one added here must be added there too, or
// the card's rows will not have it.
const QStringList &colonneEsportazioneScheda()
{
    static const QStringList c{
        QStringLiteral("codcliforn"), QStringLiteral("denom"),    QStringLiteral("datareg"),  QStringLiteral("codocum"),
        QStringLiteral("datadocum"),  QStringLiteral("protocollo"), QStringLiteral("causale"), QStringLiteral("datasaldo"),
        QStringLiteral("settore"),    QStringLiteral("codspesa"), QStringLiteral("tipo"),     QStringLiteral("codiva"),
        QStringLiteral("dareavere"),  QStringLiteral("importo"),  QStringLiteral("valuta"),   QStringLiteral("partiva"),
        QStringLiteral("codfisc"),    QStringLiteral("dare"),     QStringLiteral("avere"),    QStringLiteral("saldo")};
    return c;
}

std::unique_ptr<Risultato> cursoreMensile()
{
    QList<ColonnaRisultato> colonne{{QStringLiteral("denom"), TipoColonna::Testo}};
    for (const QString &m : colonneMensili().mid(1))
        colonne.append({m, TipoColonna::Numero});
    auto r = std::make_unique<Risultato>(QStringLiteral("mensile"), colonne);
    r->impostaModificabile(true);
    return r;
}

// The month alone picks the slot, so March goes to index 2 and the same month of two years is
// added together. "D" adds and any other side subtracts. An invalid date must be dropped first:
// its month is 0, which would index outside the array.
void mensilizza(const QDate &data, const QString &dareavere, double importo, std::array<double, 12> &mesi)
{
    if (!data.isValid())
        return;
    double &m = mesi[size_t(data.month() - 1)];
    m = Arrotonda(m + (dareavere == QLatin1String("D") ? importo : -importo), VALUTA_EURO);
}

namespace {

// The year is summed from the months passed in and rounded once more, so that adding twelve
// decimals leaves no stray fraction.
void aggiungiMese(Risultato &r, const QString &denom, const std::array<double, 12> &mesi)
{
    QVariantList valori{denom.trimmed()};
    double anno = 0;
    for (double m : mesi) {
        valori.append(m);
        anno += m;
    }
    valori.append(Arrotonda(anno, VALUTA_EURO));
    r.aggiungi(valori);
}

} // namespace

std::unique_ptr<Risultato> mensileDelConto(const Risultato &righe)
{
    auto r = cursoreMensile();
    std::array<double, 12> mesi{};
    // The lines' amounts in the card's currency, as the card computed them.
    righe.visita([&](const RigaRisultato &riga) {
        // The net amount already has its sign, so it is passed as "D" to be added as it is: dare 0
        // and avere 50 add -50. Passing the line's real side would turn the sign of the avere
        // lines.
        mensilizza(riga.data(QStringLiteral("datareg")), QStringLiteral("D"),
                   riga.numero(QStringLiteral("dare")) - riga.numero(QStringLiteral("avere")), mesi);
    });
    aggiungiMese(*r, QStringLiteral("--"), mesi);
    r->primo();
    return r;
}

// A party's row is written when the next party begins, and the last one after the visit: for lines
// of parties 3, 3 and 7, the row of 3 is written on reaching 7 and that of 7 at the end. Lines
// must therefore arrive grouped by party; ungrouped ones would give a party several rows.
std::unique_ptr<Risultato> mensilePerNominativo(const Risultato &perNominativo, int valuta)
{
    auto r = cursoreMensile();
    std::array<double, 12> mesi{};
    qint64 precedente = 0;
    QString nome;
    bool senzaCambio = false;
    perNominativo.visita([&](const RigaRisultato &riga) {
        const qint64 parte = riga.intero(QStringLiteral("codcliforn"));
        // A return here leaves only the current row's function, not the visit, so the flag makes
        // the remaining rows pass without work or a second message after a failed conversion.
        // Lines with no party are skipped as well.
        if (parte == 0 || senzaCambio)
            return;
        // The line in the card's currency.
        double importo = riga.numero(QStringLiteral("importo"));
        const int da = int(riga.intero(QStringLiteral("valuta")));
        if (valuta > 0 && da > 0 && da != valuta) {
            const std::optional<double> c = convertiOSegnala(importo, da, valuta, QStringLiteral("stampa annullata."));
            senzaCambio = !c;
            if (senzaCambio)
                return;
            importo = *c;
        }
        // The finished party is written before nome and the months are overwritten, so its row
        // carries its own name and sums.
        if (parte != precedente) {
            if (precedente != 0)
                aggiungiMese(*r, nome, mesi);
            mesi.fill(0);
            precedente = parte;
        }
        nome = riga.testo(QStringLiteral("denom"));
        mensilizza(riga.data(QStringLiteral("datareg")), riga.testo(QStringLiteral("dareavere")), importo, mesi);
    });
    // A missing rate discards the whole table, including the parties already written, rather than
    // handing back a partial one.
    if (senzaCambio)
        return nullptr;
    if (precedente != 0)
        aggiungiMese(*r, nome, mesi);
    r->primo();
    return r;
}

std::unique_ptr<Risultato> cursoreContropartite(const Risultato &righe, const QString &conto, int valuta)
{
    if (!odbzelnor)
        return nullptr;
    QList<qint64> numeri;
    QList<int> prime;  // the first visible row of each entry, in the card's order
    {
        // An account may occur on several lines of one entry. Each entry is taken once, at its
        // first row, or its counterparts would be listed again for every such line.
        QSet<qint64> visti;
        const int cNum = righe.indiceColonna(QStringLiteral("numreg_id"));
        for (int i = 0; i < righe.righe(); ++i) {
            const qint64 n = righe.intero(i, cNum);
            if (!visti.contains(n)) {
                visti.insert(n);
                numeri.append(n);
                prime.append(i);
            }
        }
    }
    const Condizione c = Condizione::inElenco(*odbzelnor, QStringLiteral("numreg_id"), numeri);
    auto linee = odbzelnor->eseguiquery({QStringLiteral("partmovi")},
                                        {QStringLiteral("numreg_id"), QStringLiteral("contoalfa"),
                                         QStringLiteral("importo"), QStringLiteral("dareavere")},
                                        c.testo, QStringList{QStringLiteral("numreg_id"), QStringLiteral("id_movi")},
                                        c.valori);
    if (!linee)
        return nullptr;
    // The lines of each entry, by number.
    QHash<qint64, QList<int>> perPartita;
    // One query brings the lines of all the entries, and this index hands them out by entry, so
    // the loop below can follow the card's order although the query is sorted by number.
    for (int i = 0; i < linee->righe(); ++i)
        perPartita[linee->intero(i, 0)].append(i);

    auto out = std::make_unique<Risultato>(
        QStringLiteral("contropartite"),
        QList<ColonnaRisultato>{{QStringLiteral("numreg"), TipoColonna::Intero},
                                {QStringLiteral("datareg"), TipoColonna::Data},
                                {QStringLiteral("codocum"), TipoColonna::Testo},
                                {QStringLiteral("datadocum"), TipoColonna::Data},
                                {QStringLiteral("tipo"), TipoColonna::Logico},
                                {QStringLiteral("protocollo"), TipoColonna::Intero},
                                {QStringLiteral("codcliforn"), TipoColonna::Intero},
                                {QStringLiteral("causale"), TipoColonna::Testo},
                                {QStringLiteral("settore"), TipoColonna::Intero},
                                {QStringLiteral("codspesa"), TipoColonna::Intero},
                                {QStringLiteral("codiva"), TipoColonna::Testo},
                                {QStringLiteral("valuta"), TipoColonna::Intero},
                                {QStringLiteral("dare"), TipoColonna::Numero},
                                {QStringLiteral("avere"), TipoColonna::Numero},
                                {QStringLiteral("saldo"), TipoColonna::Numero},
                                {QStringLiteral("contoalfa"), TipoColonna::Testo},
                                {QStringLiteral("importo"), TipoColonna::Numero},
                                {QStringLiteral("dareavere"), TipoColonna::Testo},
                                {QStringLiteral("ctr"), TipoColonna::Intero},
                                {QStringLiteral("segno"), TipoColonna::Testo}});
    out->impostaModificabile(true);
    for (int k = 0; k < numeri.size(); ++k) {
        const int i = prime[k];
        int ctr = 0;
        for (int l : perPartita.value(numeri[k])) {
            const bool suConto = linee->testo(l, 1) == conto;
            const double importo = linee->numero(l, 2);
            const bool dare = linee->testo(l, 3) == QLatin1String("D");
            // The account's own lines in the card's currency, as the card shows them.
            double sulConto = 0;
            // Only the lines on the card's account fill dare or avere; the others show zero there
            // and their stored amount in importo. For an entry with 122.00 on the account and
            // 100.00 and 22.00 elsewhere, dare and avere together add up to 122.00, not to the
            // entry's full total.
            if (suConto) {
                const int da = righe.valore(i, QStringLiteral("valuta")).toInt();
                const std::optional<double> v = valuta > 0 && da > 0
                                                    ? convertiOSegnala(importo, da, valuta, QStringLiteral("stampa annullata."))
                                                    : std::optional<double>(importo);
                if (!v)
                    return nullptr;
                sulConto = valuta > 0 ? Arrotonda(*v, valuta) : *v;
            }
            // The values follow the order of the columns declared above. The entry's data and
            // saldo come from its first row on the card and repeat on each of its lines, so saldo
            // must not be summed; ctr restarts from 1 for each entry.
            out->aggiungi({numeri[k], righe.valore(i, QStringLiteral("datareg")),
                           righe.testo(i, righe.indiceColonna(QStringLiteral("codocum"))).left(11),
                           righe.valore(i, QStringLiteral("datadocum")), righe.valore(i, QStringLiteral("tipo")),
                           righe.valore(i, QStringLiteral("protocollo")), righe.valore(i, QStringLiteral("codcliforn")),
                           righe.testo(i, righe.indiceColonna(QStringLiteral("causale"))).left(50),
                           righe.valore(i, QStringLiteral("settore")), righe.valore(i, QStringLiteral("codspesa")),
                           righe.valore(i, QStringLiteral("codiva")), righe.valore(i, QStringLiteral("valuta")),
                           dare ? sulConto : 0.0, dare ? 0.0 : sulConto,
                           righe.valore(i, QStringLiteral("saldo")), linee->testo(l, 1), importo, QString(), ++ctr,
                           dare ? QStringLiteral("D") : QStringLiteral("A")});
        }
    }
    out->primo();
    return out;
}

} // namespace tavrin
