/*
 * Turns a print kind into its captions, titles and heading codes, and checks its period against
 * the year and against the date already stored for that kind. Reading, setting and conflict
 * checking of that date all go through campoBollato, so a kind's field is chosen in one place.
 * registraBollato builds on them to save the date in a transaction. The rest builds the heading
 * sheets, reads a leading number from typed text and lists suspended invoices with their totals.
 */
#include "fiscal/core/stampefiscali.h"
#include "frame/core/database_link.h"
#include "frame/core/impostazioni.h"
#include "frame/core/transazione.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

namespace tavrin {

namespace {

QString periodo(const QDate &da, const QDate &a)
{
    return QStringLiteral(" dal ") + formatoData(da) + QStringLiteral(" al ") + formatoData(a);
}

// The pointer leads into `e` itself, so it is usable only while that object lives. Null marks a
// kind without a stored date, and callers must test for it.
QDate *campoBollato(Esercizio &e, int tipo)
{
    switch (tipo) {
    case STAMPA_VENDITE: return &e.bolloven;
    case STAMPA_ACQUISTI: return &e.bolloacq;
    case STAMPA_GIORNALE: return &e.bollocron;
    case STAMPA_LIQUIDAZIONE: return &e.liquipebol;
    case STAMPA_LIQUIDAZIONE_ANNO: return &e.liquianbol;
    case STAMPA_INCASSI_PAGAMENTI: return &e.bollomastr;
    default: return nullptr;
    }
}

} // namespace

QString didascaliaStampa(int tipo, bool cassa)
{
    switch (tipo) {
    case STAMPA_VENDITE: return cassa ? QStringLiteral("Registro Onorari") : QStringLiteral("Registro Vendite");
    case STAMPA_ACQUISTI: return QStringLiteral("Registro Acquisti");
    case STAMPA_GIORNALE: return QStringLiteral("Libro Giornale");
    case STAMPA_LIQUIDAZIONE: return QStringLiteral("Liquidazione periodica IVA");
    case STAMPA_LIQUIDAZIONE_ANNO: return QStringLiteral("Liquidazione annuale IVA");
    case STAMPA_DATI_COMUNICAZIONE: return QStringLiteral("Dati per Comunicazione annuale IVA");
    case STAMPA_INCASSI_PAGAMENTI: return QStringLiteral("Registro Incassi e Pagamenti");
    default: return QString();
    }
}

QString titoloStampa(int tipo, bool cassa, const QDate &da, const QDate &a, int anno, bool cronologico)
{
    QString t;
    switch (tipo) {
    case STAMPA_VENDITE:
        t = QStringLiteral("REGISTRO ") + (cassa ? QStringLiteral(" DEGLI ONORARI ") : QStringLiteral(" DELLE VENDITE "));
        break;
    case STAMPA_ACQUISTI: t = QStringLiteral("REGISTRO DEGLI ACQUISTI "); break;
    case STAMPA_GIORNALE:
        t = cronologico ? QStringLiteral("REGISTRO Cronologico dei componenti di reddito e movimenti finanziari")
                        : QStringLiteral("LIBRO GIORNALE");
        break;
    case STAMPA_LIQUIDAZIONE: t = QStringLiteral("PROSPETTO LIQUIDAZIONE PERIODICA I.V.A. "); break;
    // Returns at once, because the annual title carries the year in place of the period appended
    // below.
    case STAMPA_LIQUIDAZIONE_ANNO:
        return QStringLiteral("PROSPETTO LIQUIDAZIONE ANNUALE I.V.A. -  Anno: ") + QString::number(anno);
    case STAMPA_INCASSI_PAGAMENTI: t = QStringLiteral("REGISTRO  Incassi e Pagamenti"); break;
    default: break;
    }
    return t + periodo(da, a);
}

bool periodoErrato(int tipo, const QDate &da, const QDate &a, int anno)
{
    if (tipo == STAMPA_LIQUIDAZIONE_ANNO || tipo == STAMPA_DATI_COMUNICAZIONE)
        return false;
    const QDate inizio(anno, 1, 1), fine(anno, 12, 31);
    // An invalid date is rejected first, so an empty field counts as outside the year.
    auto nellAnno = [&](const QDate &d) { return d.isValid() && d >= inizio && d <= fine; };
    return !nellAnno(da) || !nellAnno(a) || da > a;
}

QDate dataBollato(const Esercizio &e, int tipo)
{
    // campoBollato needs a modifiable object, so the lookup runs on a copy and the date is
    // returned by value before the copy goes.
    Esercizio copia = e;
    const QDate *d = campoBollato(copia, tipo);
    return d ? *d : QDate();
}

bool impostaBollato(Esercizio &e, int tipo, const QDate &data)
{
    QDate *d = campoBollato(e, tipo);
    if (!d)
        return false;
    *d = data;
    return true;
}

// The comparison is strict: with 31 March stored, a period from 1 January conflicts, while one
// starting on 31 March or 1 April does not.
bool conflittoBollato(int tipo, const Esercizio &e, const QDate &da, const QDate &a)
{
    if (tipo == STAMPA_DATI_COMUNICAZIONE)
        return false;
    const QDate stampato = dataBollato(e, tipo);
    // The annual kind ignores the period and conflicts only when the stored date equals the last
    // day of the year's row.
    if (tipo == STAMPA_LIQUIDAZIONE_ANNO)
        return stampato.isValid() && stampato == e.ultimoGiorno();
    if (!stampato.isValid())
        return false;
    return (da.isValid() && da < stampato) || (a.isValid() && a < stampato);
}

std::optional<Esercizio> registraBollato(database_link &link, int anno, int tipo, const QDate &data)
{
    Transazione t(link);
    if (!t.aperta())
        return std::nullopt;
    const LetturaEsercizio l = leggiEsercizioPerAggiornare(t, anno);
    if (!l.ok || !l.esercizio)
        return std::nullopt;
    Esercizio e = *l.esercizio;
    // The order matters: an unknown kind stops before the write, and the commit is tried only
    // after the write succeeded. The updated row is returned only once committed.
    if (!impostaBollato(e, tipo, data) || !scriviEsercizio(t, e) || !t.commit())
        return std::nullopt;
    return e;
}

QString intestazioneRegistro(int codice, bool cassa, const QString &denom)
{
    QString testo;
    switch (codice) {
    case 1: testo = cassa ? QStringLiteral("REGISTRO ONORARI - ") : QStringLiteral("REGISTRO VENDITE - "); break;
    case 2: testo = QStringLiteral("REGISTRO ACQUISTI - "); break;
    case 31: testo = QStringLiteral("REGISTRO CRONOLOGICO - "); break;
    case 32: testo = QStringLiteral("LIBRO GIORNALE - "); break;
    case 4: testo = QStringLiteral("LIQUID.NE PERIODICA IVA - "); break;
    case 5: testo = QStringLiteral("LIQUID.NE ANNUALE IVA - "); break;
    case 7: testo = QStringLiteral("REGISTRO INCASSI E PAGAMENTI - "); break;
    default: testo = QStringLiteral("REGISTRO xxxxxx - "); break;
    }
    return testo + denom.trimmed();
}

int codiceIntestazione(int tipo, bool cronologico)
{
    switch (tipo) {
    case STAMPA_GIORNALE: return cronologico ? 31 : 32;
    case STAMPA_DATI_COMUNICAZIONE: return 0;
    // The other kinds share their number with their heading code, so a new kind needs a matching
    // case in intestazioneRegistro.
    default: return tipo;
    }
}

std::unique_ptr<Risultato> fogliIntestazione(int anno, int da, int a)
{
    // Both ends count: pages 1 to 2000 make 2000 sheets and are accepted, 1 to 2001 are refused.
    if (a < da || a - da + 1 > MASSIMO_FOGLI)
        return nullptr;
    auto r = std::make_unique<Risultato>(QStringLiteral("fogli"), QList<ColonnaRisultato>{
                                                                       {QStringLiteral("eserc"), TipoColonna::Intero},
                                                                       {QStringLiteral("pagda"), TipoColonna::Intero}});
    r->impostaModificabile(true);
    for (int p = da; p <= a; ++p)
        r->aggiungi({anno, da});
    r->primo();
    return r;
}

int numeroIniziale(const QString &testo)
{
    const QString t = testo.trimmed();
    qsizetype n = 0;
    // Nine digits at most keep the value within a 32-bit int, so "1234567890" gives 123456789.
    // isDigit also accepts digits of other scripts, hence the ASCII limit. "12/A" gives 12, and
    // "-5" gives 0 because the sign is no digit.
    while (n < t.size() && n < 9 && t.at(n).isDigit() && t.at(n).unicode() < 128)
        ++n;
    return n > 0 ? t.left(n).toInt() : 0;
}

std::optional<ElencoSospesi> elencoSospesi(database_link &link, int anno, int settore, int valuta)
{
    auto q = link.eseguiquery2(
        QStringLiteral("SELECT datareg, codocum, datadocum, denom, importot, ritirpef, riscosso, num2, codspesa "
                       "FROM %1.partcapo WHERE datareg >= ? AND datareg <= ? AND codspesa = ? AND tipo = ? "
                       "AND datasaldo = ? AND settore = ? ORDER BY datareg, numreg")
            .arg(link.schema()),
        {QDate(anno, 1, 1), QDate(anno, 12, 31), int(CODSPESA_FATTURA), false, QDate(), settore});
    if (!q)
        return std::nullopt;
    ElencoSospesi e;
    for (int i = 0; i < q->righe(); ++i) {
        // The indexes follow the column order of the SELECT, so a column added before these would
        // shift the sums.
        const double tot = q->numero(i, 4), rit = q->numero(i, 5), risc = q->numero(i, 6);
        // The withheld amount is not due from the customer: a total of 1000 with 200 withheld and
        // 300 collected adds 800 to collect, 300 collected and 500 left. Rounding at each row
        // keeps the running sums at the currency's precision.
        e.daIncassare = Arrotonda(e.daIncassare + tot - rit, valuta);
        e.incassato = Arrotonda(e.incassato + risc, valuta);
        e.residuo = Arrotonda(e.residuo + tot - rit - risc, valuta);
    }
    // The rows are handed over only after the sums, since `q` is empty after the move.
    e.righe = std::move(q);
    e.righe->primo();
    return e;
}

} // namespace tavrin
