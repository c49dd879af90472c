/*
 * Gathers the lines of the period's sales documents into one row per registration, with the
 * amounts summed by the kind of account they were posted to. quadratura runs the steps in order:
 * query, one pass that opens registrations and adds to their sums, sort, cursor. sommeDelConto
 * ties an account to its sums through the configured accounts. A missing exchange rate stops the
 * pass, and no partial print is returned.
 */
#include "prints/core/quadratura.h"
#include "frame/core/database_link.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace tavrin {

namespace {

// The sums of one registration, in the order of the cursor's columns 6 to 13.
using S = SommaQuadratura;
// RimborsoForfettario must stay the last value of the enumeration, since the values index `somme`
// directly.
constexpr int SOMME = int(S::RimborsoForfettario) + 1;
constexpr int CONRIT = int(S::ConRitenuta), SPIMP = int(S::SpeseImponibili), NIMP = int(S::AnticipazioniNonImponibili),
              RITIRPEF = int(S::RitenutaIrpef), TOTIVA = int(S::TotaleIva), RIMBFORF = int(S::RimborsoForfettario);

// The document's data are read once, from the first line met; `somme` starts at zero and grows
// line by line.
struct Registrazione {
    int numreg = 0;
    QString codocum, num2;
    bool tipo = false;
    QDate datadocum, datareg;
    int settore = 0, codspesa = 0;
    double importot = 0, riscosso = 0;
    double somme[SOMME] = {};
};

// An account left unset matches nothing, not even a line with an empty account.
bool uguale(const QString &conto, const QString &impostato) { return !impostato.isEmpty() && conto == impostato; }

} // namespace

QString titoloQuadratura(int tipo, const QDate &da, const QDate &a)
{
    return (tipo == 2 ? QStringLiteral("Controllo congruità incassi -  ")
                      : QStringLiteral("Controllo congruità fatturazione emessa -  ")) +
           formatoData(da) + QStringLiteral(" / ") + formatoData(a);
}

// A subset of the cursor's columns, under the same names: numreg, lltipo, datarg, lnsenzarit and
// lncnp are left out.
QStringList colonneEsportazioneQuadratura()
{
    return {QStringLiteral("lnnrdoc"),    QStringLiteral("datad"),    QStringLiteral("lnconrit"),
            QStringLiteral("lnspimp"),    QStringLiteral("lnnimp"),   QStringLiteral("lnritirpef"),
            QStringLiteral("lntotiva"),   QStringLiteral("lnrimbforf"), QStringLiteral("settore"),
            QStringLiteral("codspesa"),   QStringLiteral("import"),   QStringLiteral("riscoss")};
}

// Returns every sum the account feeds, or an empty list when it feeds none. Revenue with and
// without withholding share one sum, and an account set both as revenue and as VAT counts as
// revenue only. The tests after these are independent, so one account may feed several sums.
QList<SommaQuadratura> sommeDelConto(const QString &conto, const ContiImpostazioni &c)
{
    QList<SommaQuadratura> l;
    if (uguale(conto, c.rconrit) || uguale(conto, c.rsenzarit))
        l << S::ConRitenuta;
    else if (uguale(conto, c.ivaven) || uguale(conto, c.optconto1))
        l << S::TotaleIva;
    // The expense and advance accounts may be one account: each sum reads its own.
    if (uguale(conto, c.spimp))
        l << S::SpeseImponibili;
    if (uguale(conto, c.antnimp))
        l << S::AnticipazioniNonImponibili;
    if (uguale(conto, c.ritsubita))
        l << S::RitenutaIrpef;
    if (uguale(conto, c.rimbforf))
        l << S::RimborsoForfettario;
    return l;
}

namespace {

// The lines of the period's sales documents of the kind (invoices, or payments), registration by
// registration.
std::unique_ptr<Risultato> lineeQuadratura(database_link &link, const RichiestaQuadratura &r)
{
    // The codspesa limit leaves out the entries with codspesa 1. COALESCE keeps the documents
    // without a code, because a comparison with null would drop them. A registration without lines
    // does not appear, as the join is an inner one.
    QString sql = QStringLiteral(
                      "SELECT c.datareg, c.tipo, c.codspesa, c.codocum, c.num2, c.datadocum, c.importot, c.datasaldo, "
                      "c.riscosso, c.numreg, c.settore, c.codpartita, c.valuta, m.dareavere, m.importo, m.codiva, "
                      "m.contoalfa "
                      "FROM %1.partcapo c JOIN %1.partmovi m ON m.numreg_id = c.numreg "
                      "WHERE c.datareg >= ? AND c.datareg <= ? AND c.settore = ? AND c.codspesa > 1 "
                      "AND substr(COALESCE(c.codpartita, ''), 1, 1) <> 'X' AND ")
                      .arg(link.schema());
    QVariantList valori{r.da, r.a, 2};
    // A document with tipo 0 and pagcontest 1 meets both conditions, so it appears among the
    // payments and among the invoices.
    if (r.tipo == 2) {
        sql += QStringLiteral("(c.tipo = ? OR c.pagcontest = ?)");
        valori << 1 << 1;
    } else {
        sql += QStringLiteral("c.tipo = ?");
        valori << 0;
    }
    // The line order fixes which line opens a registration.
    sql += QStringLiteral(" ORDER BY c.numreg, m.id_movi");
    return link.eseguiquery2(sql, valori);
}

// A registration from its first line: the document's data, its total and its collected amount in
// the year's currency. Nothing when the line's currency has no rate.
std::optional<Registrazione> nuovaRegistrazione(const RigaRisultato &l, int da, int valuta)
{
    Registrazione g;
    g.numreg = int(l.intero(QStringLiteral("numreg")));
    g.codocum = l.testo(QStringLiteral("codocum")).trimmed();
    g.num2 = l.testo(QStringLiteral("num2")).trimmed();
    g.tipo = l.logico(QStringLiteral("tipo"));
    g.datadocum = l.data(QStringLiteral("datadocum"));
    g.datareg = l.data(QStringLiteral("datareg"));
    g.settore = int(l.intero(QStringLiteral("settore")));
    g.codspesa = int(l.intero(QStringLiteral("codspesa")));
    const auto importot = ConvertiValuta(l.numero(QStringLiteral("importot")), da, valuta);
    const auto riscosso = ConvertiValuta(l.numero(QStringLiteral("riscosso")), da, valuta);
    // Either amount without a rate refuses the whole registration.
    if (!importot || !riscosso)
        return std::nullopt;
    g.importot = *importot;
    g.riscosso = *riscosso;
    return g;
}

// The cursor of the print: a row per registration, in the order given.
std::unique_ptr<Risultato> cursoreQuadratura(const std::vector<Registrazione> &registrazioni, int tipo)
{
    using T = TipoColonna;
    auto c = std::make_unique<Risultato>(
        NomeUnico(), QList<ColonnaRisultato>{
                         {QStringLiteral("numreg"), T::Intero},     {QStringLiteral("lnnrdoc"), T::Testo},
                         {QStringLiteral("lltipo"), T::Logico},     {QStringLiteral("datad"), T::Data},
                         {QStringLiteral("datarg"), T::Data},       {QStringLiteral("lnconrit"), T::Numero},
                         {QStringLiteral("lnsenzarit"), T::Numero}, {QStringLiteral("lnspimp"), T::Numero},
                         {QStringLiteral("lnnimp"), T::Numero},     {QStringLiteral("lncnp"), T::Numero},
                         {QStringLiteral("lnritirpef"), T::Numero}, {QStringLiteral("lntotiva"), T::Numero},
                         {QStringLiteral("lnrimbforf"), T::Numero}, {QStringLiteral("settore"), T::Intero},
                         {QStringLiteral("codspesa"), T::Intero},   {QStringLiteral("import"), T::Numero},
                         {QStringLiteral("riscoss"), T::Numero}});
    c->impostaModificabile(true);
    // lnsenzarit and lncnp are filled with 0, since no sum is kept for them. In the payments print
    // a row with tipo true shows its own total as collected: importot 500 and riscosso 0 give
    // riscoss 500. Other rows show riscosso.
    for (const Registrazione &g : registrazioni)
        c->aggiungi({g.numreg, g.codocum, g.tipo, g.datadocum, g.datareg, g.somme[CONRIT], 0.0, g.somme[SPIMP],
                     g.somme[NIMP], 0.0, g.somme[RITIRPEF], g.somme[TOTIVA], g.somme[RIMBFORF], g.settore,
                     g.codspesa, g.importot, tipo == 2 && g.tipo ? g.importot : g.riscosso});
    c->primo();
    return c;
}

} // namespace

// The outcome tells the caller why rows are missing: without a connection or after a failed query
// `q` goes back with its initial outcome, while an empty period and a missing rate each set their
// own.
Quadratura quadratura(const RichiestaQuadratura &r)
{
    Quadratura q;
    if (!odbzelnor)
        return q;
    const int valuta = valutaOEuro(r.valuta);
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    // Ends the wait message on every way out, the early returns included.
    struct Fine {
        ~Fine() { WaitEnd(); }
    } fine;
    const auto linee = lineeQuadratura(*odbzelnor, r);
    if (!linee)
        return q;
    // A query that worked but found nothing, unlike the null above.
    if (linee->righe() == 0) {
        q.esito = EsitoQuadratura::NessunaRiga;
        return q;
    }

    // The pass: a registration at its first line; each line's amount, in the year's currency,
    // added to the sums its account goes to.
    std::vector<Registrazione> registrazioni;
    // Holds positions and not pointers, because the vector may move its elements as it grows.
    QHash<int, size_t> posizione;
    for (int i = 0; i < linee->righe(); ++i) {
        const RigaRisultato l(*linee, i);
        const int numreg = int(l.intero(QStringLiteral("numreg")));
        int da = int(l.intero(QStringLiteral("valuta")));
        // A line without a currency is taken as already in the year's.
        if (da <= 0)
            da = valuta;
        auto trovata = posizione.constFind(numreg);
        if (trovata == posizione.constEnd()) {
            std::optional<Registrazione> g = nuovaRegistrazione(l, da, valuta);
            if (!g) {
                q.esito = EsitoQuadratura::SenzaCambio;
                q.messaggio = testoSenzaCambio(da, valuta, QStringLiteral("stampa annullata."));
                return q;
            }
            // The size is read before the push, so it is the index the new registration will get:
            // 0 for the first one.
            trovata = posizione.insert(numreg, registrazioni.size());
            registrazioni.push_back(*g);
        }
        // Taken after the push, which could have invalidated an earlier reference; nothing is
        // added to the vector before the iteration ends.
        Registrazione &g = registrazioni[*trovata];
        const QList<SommaQuadratura> somme = sommeDelConto(l.testo(QStringLiteral("contoalfa")).trimmed(), r.conti);
        // The registration is already in the list, so a document with no line on a configured
        // account still gets its row, with sums of zero.
        if (somme.isEmpty())
            continue;
        const auto importo = ConvertiValuta(l.numero(QStringLiteral("importo")), da, valuta);
        if (!importo) {
            q.esito = EsitoQuadratura::SenzaCambio;
            q.messaggio = testoSenzaCambio(da, valuta, QStringLiteral("stampa annullata."));
            return q;
        }
        // The full amount goes to each sum: a line of 50 on an account set for both expenses and
        // advances adds 50 to both. Rounding at each addition keeps the sums at the currency's
        // precision.
        for (SommaQuadratura s : somme)
            g.somme[int(s)] = Arrotonda(g.somme[int(s)] + *importo, valuta);
    }

    // The report: by the invoice's date, then by its number, its second number and the
    // registration.
    std::stable_sort(registrazioni.begin(), registrazioni.end(), [](const Registrazione &x, const Registrazione &y) {
        // A document without a date takes its place by the registration date.
        const QDate dx = x.datadocum.isValid() ? x.datadocum : x.datareg;
        const QDate dy = y.datadocum.isValid() ? y.datadocum : y.datareg;
        if (dx != dy)
            return dx < dy;
        // Numbers first, in their order, then any other text in character order.
        bool nx = false, ny = false;
        // As numbers "9" comes before "10", which as text would be reversed; "12/A" does not
        // convert and goes after all the numbers.
        const qlonglong vx = x.codocum.toLongLong(&nx), vy = y.codocum.toLongLong(&ny);
        if (nx != ny)
            return nx;
        if (nx && vx != vy)
            return vx < vy;
        // Reached also by equal numbers written differently, such as "07" and "7", which text
        // order then separates.
        if (x.codocum != y.codocum)
            return x.codocum < y.codocum;
        if (x.num2 != y.num2)
            return x.num2 < y.num2;
        // Each registration has its own numreg, so no two rows tie and the report's order is the
        // same at every run.
        return x.numreg < y.numreg;
    });
    q.righe = cursoreQuadratura(registrazioni, r.tipo);
    q.esito = EsitoQuadratura::Calcolata;
    return q;
}

} // namespace tavrin
