/*
 * Turns the criteria of the search pages into a condition on `partcapo`, an optional condition on
 * the lines in `partmovi` and an order, then runs the query. `selezioneRicerca` builds these three
 * and `cercapartite` shows a refusal or starts the query that suits them. Typed text is read
 * through `Lettura`, whose error reaches the selection at the end and stops the search before the
 * database is asked. The criteria are also written to: the active search, the open-entries mark
 * and the settlement choice are updated for the caller while the selection is built.
 */
#include "journal/core/ricercapartite.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"
#include "library/core/partitequery.h"

#include <QLocale>
#include <QRegularExpression>

namespace tavrin {

namespace {

// The dot belongs to the prefix: `campo("numreg")` gives `partcapo.numreg`, which stays
// unambiguous beside the `partmovi` fields.
const QString kPartcapo = QStringLiteral("partcapo.");

// The name becomes part of the expression itself, so pass field names written in the code; what
// the user types goes in as a value.
QString campo(const char *nome) { return kPartcapo + QString::fromLatin1(nome); }

Condizione uguale(const char *nome, const QVariant &valore) { return Condizione::uguale(campo(nome), valore); }
Condizione confronto(const char *nome, const char *operatore, const QVariant &valore)
{
    return Condizione::confronto(campo(nome), QString::fromLatin1(operatore), valore);
}
// The trimmed field equals the text.
Condizione ugualeTrim(const QString &espressione, const QString &testo)
{
    // Just the field is trimmed here. The text must arrive trimmed, as `selezioneRicerca` does for
    // the search text, or padding would prevent a match.
    return Condizione::uguale(QStringLiteral("trim(") + espressione + QLatin1Char(')'), testo);
}
Condizione tra(const char *nome, const QDate &da, const QDate &a) { return Condizione::tra(campo(nome), da, a); }

// An amount field equal to the amount at its two decimals.
Condizione importoUguale(const QString &espressione, double importo)
{
    // Half a cent on each side absorbs the rounding of a double: 100 looks between 99.995 and
    // 100.005, which leaves out 99.99 and 100.01.
    return Condizione::tra(espressione, importo - 0.005, importo + 0.005);
}

// A criterion on the entry's lines: kept apart from the header's condition, for the query to
// ask it of each entry's lines. Nothing joins the header's condition.
std::optional<Condizione> suRiga(SelezioneRicerca &s, const std::optional<Condizione> &riga)
{
    // No condition here means the criterion could not be read. The line condition then stays
    // empty, and it is the error in `Lettura` that keeps the search from running without it.
    if (riga)
        s.riga = *riga;
    return std::nullopt;
}

// The criteria read numbers from the text; the first one that is not a number stops the search.
struct Lettura {
    // The search text, already trimmed; the readers below leave it unchanged.
    QString testo;
    // Empty while reading succeeds. `selezioneRicerca` copies it into the selection after the
    // criteria are built.
    QString errore;
    // On failure the error is recorded besides returning nothing, because an empty result alone
    // would just drop the criterion and list far too many entries.
    std::optional<qint64> intero()
    {
        const auto n = interoDaTesto(testo);
        if (!n)
            errore = msg(QStringLiteral("msg_datononnumerico"));
        return n;
    }
    std::optional<double> importo()
    {
        const auto n = importoDaTesto(testo);
        if (!n)
            errore = msg(QStringLiteral("msg_datononnumerico"));
        return n;
    }
};

// A line with the VAT code on an account other than the two VAT accounts of the settings;
// nothing, with the error recorded, when the settings' accounts cannot be read.
std::optional<Condizione> rigaCodiceIva(Lettura &l)
{
    const auto conti = contiImpostazioni();
    if (!conti) {
        l.errore = erroreContiImpostazioni();
        return std::nullopt;
    }
    Condizione c = ugualeTrim(QStringLiteral("partmovi.codiva"), l.testo);
    // Code and accounts belong to one line condition, so the same line must carry the code and lie
    // outside both accounts.
    c.e(Condizione(QStringLiteral("partmovi.contoalfa <> ? AND partmovi.contoalfa <> ?"),
                   {conti->ivaven, conti->ivaacq}));
    return c;
}

// An absent part leaves the condition as it is: that covers rows without a criterion, line
// criteria already stored by `suRiga`, and failed readings.
void aggiungi(Condizione &c, const std::optional<Condizione> &parte)
{
    if (parte)
        c.e(*parte);
}

// Document type of both invoice pages.
Condizione tipoDocumento(int riga)
{
    // `tipo` 0 selects documents and 1 payment entries, while `codspesa` 2 and 3 split invoices
    // from notes. An unlisted row keeps `codspesa` above 1 and does not test `tipo`, so both kinds
    // come through.
    switch (riga) {
    case TIPODOC_FATTURENOTE: return Condizione(QStringLiteral("partcapo.codspesa > ? AND partcapo.tipo = ?"), {1, 0});
    case TIPODOC_FATTURE: return Condizione(QStringLiteral("partcapo.codspesa = ? AND partcapo.tipo = ?"), {2, 0});
    case TIPODOC_NOTE: return Condizione(QStringLiteral("partcapo.codspesa = ? AND partcapo.tipo = ?"), {3, 0});
    case TIPODOC_PAGAMENTI: return Condizione(QStringLiteral("partcapo.codspesa > ? AND partcapo.tipo = ?"), {1, 1});
    default: return confronto("codspesa", ">", 1);
    }
}

// The exclusive criterion of an invoice page (rows from 2 on); `vendite` tells the page.
std::optional<Condizione> esclusivo(int riga, bool vendite, Lettura &l, SelezioneRicerca &s)
{
    const QString &t = l.testo;
    switch (riga) {
    // Both sides are put in capitals, so "rossi" also finds "Rossi Mario".
    case 2: return Condizione::contiene(QStringLiteral("upper(partcapo.denom)"), t.toUpper());
    case 3:
        if (const auto n = l.intero())
            return uguale("codcliforn", *n);
        return std::nullopt;
    case 4: return ugualeTrim(campo("partiva"), t);
    case 5: return ugualeTrim(campo("codfisc"), t);
    case 6:
        if (const auto n = l.importo())
            return importoUguale(campo("importot"), *n);
        return std::nullopt;
    // The one row whose meaning depends on the page: text compared with `fascicolo` for sales, a
    // number compared with `protocollo` for purchases.
    case 7:
        if (vendite)
            return ugualeTrim(campo("fascicolo"), t);
        if (const auto n = l.intero())
            return uguale("protocollo", *n);
        return std::nullopt;
    case 8: return ugualeTrim(campo("codocum"), t);
    // Characters two and three of `codpartita`, as SQL counts from 1: "7AB4" is found by "AB".
    case 9: return ugualeTrim(QStringLiteral("substr(partcapo.codpartita, 2, 2)"), t);
    case 10: return suRiga(s, rigaCodiceIva(l));
    case 11: return suRiga(s, ugualeTrim(QStringLiteral("partmovi.codnatura"), t));
    default: return std::nullopt;
    }
}

// The general criterion of page 3 (rows from 2 on).
std::optional<Condizione> generale(int riga, Lettura &l, SelezioneRicerca &s)
{
    const QString &t = l.testo;
    // The general page has no side of its own, so a party's code or tax number is tied to one
    // here; otherwise a customer's code would also find the supplier with the same number. The
    // invoice pages add the side in `selezioneRicerca`.
    const auto diLato = [](int settore, Condizione c) {
        Condizione r = uguale("settore", settore);
        r.e(c);
        return r;
    };
    switch (riga) {
    case 2:
    case 3:
        if (const auto n = l.intero())
            return diLato(riga == 2 ? SETTORE_VENDITE : SETTORE_ACQUISTI, uguale("codcliforn", *n));
        return std::nullopt;
    case 4: return diLato(SETTORE_VENDITE, ugualeTrim(campo("partiva"), t));
    case 5: return diLato(SETTORE_VENDITE, ugualeTrim(campo("codfisc"), t));
    case 6: return diLato(SETTORE_ACQUISTI, ugualeTrim(campo("partiva"), t));
    case 7: return diLato(SETTORE_ACQUISTI, ugualeTrim(campo("codfisc"), t));
    case 8:
        if (const auto n = l.importo())
            return importoUguale(campo("importot"), *n);
        return std::nullopt;
    // This row and the next are plain marks: they ignore the search text, which must still have
    // passed the check in `selezioneRicerca`.
    case 9: return uguale("direttific", 1);
    case 10: return confronto("diapertura", ">", 0);
    case 11:
        if (const auto n = l.intero())
            return uguale("numreg", *n);
        return std::nullopt;
    case 12: return ugualeTrim(QStringLiteral("substr(partcapo.codpartita, 2, 2)"), t);
    case 13: return suRiga(s, rigaCodiceIva(l));
    case 14: return suRiga(s, ugualeTrim(QStringLiteral("partmovi.codnatura"), t));
    case 15: return Condizione::contiene(QStringLiteral("upper(partcapo.causale)"), t.toUpper());
    case 16:
        if (const auto n = l.importo())
            return suRiga(s, importoUguale(QStringLiteral("partmovi.importo"), *n));
        return std::nullopt;
    default: return std::nullopt;
    }
}

QString chiave(const char *nome, bool discendente)
{
    return campo(nome) + (discendente ? QStringLiteral(" DESC") : QString());
}

// The check searches of the customer and supplier list set-up.
void selezioneControllo(const CriteriRicerca &k, SelezioneRicerca &s)
{
    // These searches cover the whole accounting year and take no account of the period, the text
    // or the page choices.
    Condizione c = tra("datareg", odatigen ? odatigen->esercinit : QDate(), odatigen ? odatigen->esercend : QDate());
    c.e(uguale("settore", k.llspesom == 1 ? SETTORE_VENDITE : SETTORE_ACQUISTI));
    c.e(tipoDocumento(TIPODOC_FATTURENOTE));
    // Here `ricercaattiva` is read as the choice of check, whereas the ordinary searches write it
    // as a result. Values outside 4 to 8 add no restriction.
    switch (k.ricercaattiva) {
    case 4: c.e(ugualeTrim(campo("forzaelcf"), QStringLiteral("SI"))); break;
    case 5: c.e(ugualeTrim(campo("forzaelcf"), QStringLiteral("NO"))); break;
    case 6: c.e(uguale("codcliforn", CLIFORN_FORNITORI_VARI)); break;
    case 7: c.e(uguale("codcliforn", CLIFORN_IMPORTATO)); break;
    case 8:
        c.e(Condizione(QStringLiteral("trim(partcapo.tipoclifo) NOT IN (?, ?, ?, ?, ?)"),
                       {QStringLiteral("G"), QStringLiteral("F"), QStringLiteral("D"), QStringLiteral("P"),
                        QStringLiteral("A")}));
        break;
    default: break;
    }
    s.condizione = c;
    s.ordinamento = {chiave("datareg", false), chiave("numreg", false)};
    s.sortcriterio = campo("datareg");
}

// The order of an invoice search.
void ordineFatture(int tipo, const CriteriFatture &p, SelezioneRicerca &s)
{
    const bool disc = !p.crescente;  // "descending" unless "Crescente" is ticked
    QString prima;
    // Direction of the chosen key alone. Due date and party code go ascending whatever the tick
    // says, while the keys after them follow `disc`.
    bool discPrima = disc;
    const bool pagamenti = tipo == RICERCA_ACQUISTI && p.tipodocumento >= TIPODOC_PAGAMENTI;
    if (tipo == RICERCA_EMESSE) {
        switch (p.ordine) {
        case 2:
            // By the number's value; it replaces every other key.
            s.ordineSpeciale = p.crescente ? 1 : 2;
            // The key list stays empty on this path; `sortcriterio` still tells the caller which
            // field and direction are in force.
            s.sortcriterio = chiave("codocum", disc);
            return;
        case 3: prima = QStringLiteral("datadocum"); break;
        case 4: prima = QStringLiteral("datasaldo"); break;
        case 5: prima = QStringLiteral("datascadf1"); discPrima = false; break;
        case 6: prima = QStringLiteral("codcliforn"); discPrima = false; break;
        case 7: prima = QStringLiteral("datareg"); break;
        default: break;
        }
    } else {
        switch (p.ordine) {
        case 3: prima = QStringLiteral("datadocum"); break;
        case 4: prima = QStringLiteral("datasaldo"); break;
        case 5: prima = QStringLiteral("datascadf1"); discPrima = false; break;
        case 6: prima = pagamenti ? QStringLiteral("datareg") : QStringLiteral("protocollo"); break;
        case 7: prima = QStringLiteral("codcliforn"); discPrima = false; break;
        default: break;
        }
        // "Pagamenti" orders by registration date whatever the order chosen.
        if (p.tipodocumento == TIPODOC_PAGAMENTI) {
            // Latest first even with "Crescente" ticked.
            prima = QStringLiteral("datareg");
            discPrima = true;
        }
    }
    // Purchases by due date, not ascending, give `datascadf1`, `datareg DESC`, `protocollo DESC`,
    // `numreg DESC`. With no chosen key `sortcriterio` is left unset.
    if (!prima.isEmpty()) {
        s.sortcriterio = chiave(prima.toLatin1().constData(), discPrima);
        s.ordinamento << s.sortcriterio;
    }
    // The default keys follow (and break the ties of a chosen key).
    s.ordinamento << chiave("datareg", disc);
    // Document number for sales, protocol for purchases; payments get neither and go straight from
    // date to `numreg`.
    if (tipo == RICERCA_EMESSE)
        s.ordinamento << chiave("codocum", disc);
    else if (!pagamenti)
        s.ordinamento << chiave("protocollo", disc);
    s.ordinamento << chiave("numreg", disc);
}

} // namespace

// Spaces around the number are accepted; empty text, "12a", "1.000" and values beyond 64 bits give
// nothing.
std::optional<qint64> interoDaTesto(const QString &testo)
{
    bool ok = false;
    const qint64 n = testo.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> importoDaTesto(const QString &testo)
{
    // Digits with "." between thousands and a decimal comma, an optional sign.
    static const QRegularExpression forma(QStringLiteral("^[-+]?(\\d+|\\d{1,3}(\\.\\d{3})+)(,\\d*)?$"));
    // "1.234,5" gives 1234.5 and "1.500" gives 1500, but "1.5" is refused because a dot must be
    // followed by groups of three digits.
    QString t = testo.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    // The dots must go before the comma becomes one: in the other order "1.234,5" would end up as
    // 12345.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

SelezioneRicerca selezioneRicerca(int tipo, CriteriRicerca &k)
{
    SelezioneRicerca s;
    // The check searches leave at once, so the text is not checked and the criteria are not
    // changed.
    if (k.llspesom == 1 || k.llspesom == 2) {
        selezioneControllo(k, s);
        return s;
    }
    const bool fatture = tipo == RICERCA_EMESSE || tipo == RICERCA_ACQUISTI;
    // A reference into `k`, so the settlement choice forced below is the one the later switch
    // reads. For a general search it points to the purchases page, but is not used.
    CriteriFatture &p = tipo == RICERCA_EMESSE ? k.vendite : k.acquisti;

    // The period, then the entries marked "X" left out.
    const QDate inizio = fatture && p.saldo == SALDO_SCADENZA && odatigen ? odatigen->esercinit : k.data_da;
    // A due-date search starts from the first day of the year, since a document due in the period
    // may be registered earlier: for March, an invoice of 10 January due on 15 March must be
    // found.
    Condizione c = tra("datareg", inizio, k.data_a);
    c.e(Condizione(QStringLiteral("substr(partcapo.codpartita, 1, 1) <> ?"), {QStringLiteral("X")}));
    // The mark overrides the choice on both pages. An unsettled search sets it in turn, so it
    // carries over to later searches with the same criteria until the caller clears it.
    if (k.partiteaperte) {
        k.vendite.saldo = SALDO_NONSALDATE;
        k.acquisti.saldo = SALDO_NONSALDATE;
    }

    Lettura l{k.testoricerca.trimmed(), QString()};
    s.errore = Condizione::rifiutoRicerca(l.testo);
    if (!s.errore.isEmpty())
        return s;
    if (fatture) {
        const int settore = tipo == RICERCA_EMESSE ? SETTORE_VENDITE : SETTORE_ACQUISTI;
        c.e(uguale("settore", settore));
        if (tipo == RICERCA_EMESSE && k.aggiuntiva && !k.num2fatture.trimmed().isEmpty())
            c.e(uguale("num2", k.num2fatture.trimmed()));
        if (p.tipodocumento > 0)
            c.e(tipoDocumento(p.tipodocumento));
        switch (p.saldo) {
        case SALDO_SALDATE:
            // Settlement is judged at the end of the period: up to 31 March, a document settled on
            // 10 April is not listed here but among the unsettled ones below.
            c.e(Condizione(QStringLiteral("partcapo.saldato = ? AND partcapo.datasaldo <= ?"),
                           {1, database_link::valoreParametro(k.data_a)}));
            break;
        case SALDO_NONSALDATE:
            c.e(Condizione(QStringLiteral("partcapo.saldato = ? OR partcapo.datasaldo > ?"),
                           {0, database_link::valoreParametro(k.data_a)}));
            k.partiteaperte = true;
            break;
        case SALDO_SCADENZA: {
            Condizione scadenza = tra("datascadf1", k.data_da, k.data_a);
            // Built apart so that the alternative covers the two due dates alone and does not
            // loosen the period or the side.
            scadenza.o(tra("datascadf2", k.data_da, k.data_a));
            c.e(scadenza);
            break;
        }
        case SALDO_INCASSI:
            // Documents settled at registration and payment entries of the period, whatever was
            // chosen before.
            c = tra("datareg", k.data_da, k.data_a);
            // The condition has just been started afresh, so the side must be added again. The
            // criteria after this switch still narrow it.
            c.e(uguale("settore", settore));
            c.e(confronto("codspesa", ">", 1));
            c.e(Condizione(QStringLiteral("partcapo.pagcontest = ? OR partcapo.tipo = ?"), {1, 1}));
            break;
        default: break;
        }
        // 2 asks for `conritirpe` 1 and 3 for 0; other values do not filter.
        if (p.ritenuta == 2 || p.ritenuta == 3)
            c.e(uguale("conritirpe", p.ritenuta == 2 ? 1 : 0));
        // 2 and 3 work on both pages, 4 and 5 on purchases alone; in a sales search they add
        // nothing.
        switch (p.attestato) {
        case 2: c.e(uguale("attvers", 0)); break;
        case 3: c.e(uguale("attvers", 1)); break;
        case 4:
            if (tipo == RICERCA_ACQUISTI)
                c.e(uguale("datattvers", QString(QLatin1String(""))));
            break;
        case 5:
            if (tipo == RICERCA_ACQUISTI)
                c.e(confronto("datattvers", "<>", QString(QLatin1String(""))));
            break;
        default: break;
        }
        if (p.esclusivo > 1)
            aggiungi(c, esclusivo(p.esclusivo, tipo == RICERCA_EMESSE, l, s));
        k.ricercaattiva = tipo;
        ordineFatture(tipo, p, s);
    } else {
        if (k.generale > 1)
            aggiungi(c, generale(k.generale, l, s));
        // Added on top of the general criterion, so both must hold.
        if (k.escludifatture)
            c.e(uguale("codspesa", CODSPESA_MOVIMENTO));
        k.ricercaattiva = RICERCA_GENERALE;
        s.ordinamento = {chiave("datareg", !k.ordinecrescente), chiave("numreg", !k.ordinecrescente)};
    }
    // With an error set, the condition lacks the criterion that failed and must not be used for a
    // query; callers test `errore` first.
    s.errore = l.errore;
    s.condizione = c;
    return s;
}

std::optional<EsitoRicerca> cercapartite(int tipo, CriteriRicerca &criteri)
{
    SelezioneRicerca s = selezioneRicerca(tipo, criteri);
    if (!s.errore.isEmpty()) {
        FaMyAlert(s.errore);
        return std::nullopt;
    }
    EsitoRicerca esito;
    esito.swtotali = true;
    // With a line criterion, the entries having such a line, each once.
    const int trovate =
        s.riga.vuota() ? ListaPartite(esito.risultato, s.condizione, s.ordinamento, esito.swtotali, s.ordineSpeciale)
                       : ListaPartiteConRiga(esito.risultato, s.condizione, s.riga, s.ordinamento, esito.swtotali,
                                             s.ordineSpeciale);
    // A negative count is a failed query and gives no result; zero is a valid outcome, returned
    // with an empty list.
    if (trovate < 0)
        return std::nullopt;
    esito.rectrovati = trovate;
    esito.sortcriterio = s.sortcriterio;
    return esito;
}

} // namespace tavrin

namespace tavrin {

// Looks up no entry itself: it leaves "+" or "-" in the shared `odatigen` for the code that moves
// to the neighbouring entry. Without `odatigen` the request is dropped.
void chiediPartitaVicina(bool successiva)
{
    if (odatigen)
        odatigen->partitaprecsuc = successiva ? QStringLiteral("+") : QStringLiteral("-");
}

} // namespace tavrin
