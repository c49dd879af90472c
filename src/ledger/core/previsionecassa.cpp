/*
 * Works out the cash expected by a reference date from open sales and purchase documents, and sets
 * it beside the cash and bank totals of the year. PrevSitCassa checks the date, has the year's
 * totals rebuilt and then calls calcolaPrevisioneCassa, which runs giro once for each side and
 * reads the account totals. The rebuild must come first, because those totals are read from the
 * rows it rewrites. The result is a plain structure that the remaining functions turn into a row
 * of formatted texts and two notices.
 */
#include "ledger/core/previsionecassa.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "ledger/core/ricostruzionetotali.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <QHash>
#include <QList>
#include <cmath>

namespace tavrin {

namespace {


double euro(double v) { return Arrotonda(v, VALUTA_EURO); }

// The amount is kept without sign and in the document's own currency; giro converts the sum and
// applies the sign.
struct Scadenza {
    QDate data;
    double importo = 0;
};

// What one walk over the open documents of a side adds.
struct Giro {
    double scadute = 0, inscadenza = 0;
    int vecchi = 0;
    int documenti = 0;
};

// The open documents of a side whose first due date falls by the reference date, and the
// further due items of those whose second due date does too; false when a query failed.
bool giro(database_link &link, int settore, const QDate &riferimento, const QDate &inizio, Giro &g)
{
    const QString s = link.schema();
    const QString aperti = QStringLiteral("p.settore = ? AND p.codspesa > ? AND p.tipo = ? AND p.datasaldo = ?");
    // These values match the placeholders of `aperti` in order. Both queries put that condition
    // first, so their own dates must be appended after these.
    const QVariantList valoriAperti{settore, 1, false, QDate()};
    // The loop below reads the columns by position, from numreg at 0 to valuta at 11, so a change
    // in this list must be carried over there.
    const auto documenti = link.eseguiquery2(
        QStringLiteral("SELECT p.numreg, p.datareg, p.codspesa, p.importot, p.riscosso, p.ritirpef, p.ritprevi, "
                       "p.datascadf1, p.datascadf2, p.impscad1, p.impscad2, p.valuta FROM %1.partcapo p WHERE %2 "
                       "AND (p.datascadf1 = ? OR p.datascadf1 <= ?) ORDER BY p.datareg, p.numreg")
            .arg(s, aperti),
        valoriAperti + QVariantList{QDate(), riferimento});
    if (!documenti)
        return false;
    // Items due after the reference date are fetched too: comparing the number due with the number
    // of all items tells whether the whole document falls within the horizon.
    const auto ulteriori = link.eseguiquery2(
        QStringLiteral("SELECT s.numpartita, s.datascad, s.importo FROM %1.scadenze s "
                       "JOIN %1.partcapo p ON p.numreg = s.numpartita WHERE %2 AND p.datascadf1 <> ? "
                       "AND p.datascadf1 <= ? AND p.datascadf2 <> ? AND p.datascadf2 <= ? "
                       "AND s.datascad > p.datascadf2 ORDER BY s.numpartita, s.datascad, s.scad_id")
            .arg(s, aperti),
        valoriAperti + QVariantList{QDate(), riferimento, QDate(), riferimento});
    if (!ulteriori)
        return false;
    QHash<qint64, QList<Scadenza>> perDocumento;
    for (int i = 0; i < ulteriori->righe(); ++i)
        perDocumento[ulteriori->intero(i, 0)].append({ulteriori->data(i, 1), std::abs(ulteriori->numero(i, 2))});

    // Checks the lira conversion for all documents before adding anything, because inEuro below
    // dereferences the converted value without testing it. A failure here leaves `g` untouched.
    const Risultato &d = *documenti;
    for (int i = 0; i < d.righe(); ++i)
        if (d.intero(i, 11) == VALUTA_LIRA && !convertibile(VALUTA_LIRA, VALUTA_EURO)) {
            impostaErrore(ERR_CONTINUA,
                          testoSenzaCambio(VALUTA_LIRA, VALUTA_EURO, QStringLiteral("previsione non calcolata.")));
            return false;
        }
    for (int i = 0; i < d.righe(); ++i) {
        ++g.documenti;
        // Amounts are taken as absolute values below, so this factor alone decides whether a
        // document adds or subtracts.
        const double segno = d.intero(i, 2) == CODSPESA_NOTA ? -1 : 1;
        // A document of the years kept in lire counts in euro.
        const bool lire = d.intero(i, 11) == VALUTA_LIRA;
        const auto inEuro = [lire](double x) { return lire ? *ConvertiValuta(x, VALUTA_LIRA, VALUTA_EURO) : x; };
        // Sales also lose the two withholding amounts: a total of 1220 with 200 collected and 200
        // withheld leaves 820, while the same figures on a purchase leave 1020.
        double residuo = std::abs(d.numero(i, 3)) - std::abs(d.numero(i, 4));
        if (settore == SETTORE_VENDITE)
            residuo -= std::abs(d.numero(i, 5)) + std::abs(d.numero(i, 6));
        residuo = inEuro(residuo);
        const double rata1 = inEuro(std::abs(d.numero(i, 9)));
        const double rata2 = inEuro(std::abs(d.numero(i, 10)));
        const QDate scad1 = d.data(i, 7);
        const QDate scad2 = d.data(i, 8);
        // Counted before the branches below, so an old document is included whichever way its
        // amount is taken.
        if (d.data(i, 1) < inizio)
            ++g.vecchi;
        // With either due date empty there is no split into instalments, and the whole residual is
        // taken.
        if (!scad1.isValid() || !scad2.isValid()) {
            g.scadute += segno * residuo;
            continue;
        }
        // Only the first instalment falls within the horizon. With instalments due on 10 March and
        // 10 April and a reference date of 31 March, just the first amount is added.
        if (scad2 > riferimento) {
            g.inscadenza += segno * rata1;
            continue;
        }
        // A document without further items gets an empty list, which the cases below treat
        // separately from items not yet due.
        const QList<Scadenza> altre = perDocumento.value(d.intero(i, 0));
        double somma = 0;
        int entro = 0;
        for (const Scadenza &x : altre)
            if (x.data <= riferimento) {
                somma += x.importo;
                ++entro;
            }
        // Rounded so that the exact zero test below is reliable. Take a document of 1000, nothing
        // collected, with instalments of 300 and 300 and further items of 200 and 200: no item due
        // gives 600, one gives 800, and both give the residual of 1000. Without further items the
        // residual is taken as well.
        somma = euro(inEuro(somma));
        if (altre.isEmpty())
            g.inscadenza += segno * residuo;
        else if (zeroEsatto(somma))  // rounded
            g.inscadenza += segno * (rata1 + rata2);
        else if (entro == altre.size())
            g.inscadenza += segno * residuo;
        else
            g.inscadenza += segno * (rata1 + rata2 + somma);
    }
    // The running sums are rounded once, after the last document.
    g.scadute = euro(g.scadute);
    g.inscadenza = euro(g.inscadenza);
    return true;
}

QString importo(double v) { return VTOC(v, VALUTA_EURO, VALUTA_EURO, true, true); }

} // namespace

// The totals are derived on each call from the stored parts, so they can't drift apart from them.
double PrevisioneCassa::totven() const { return euro(venscadute + veninscad); }
double PrevisioneCassa::totacq() const { return euro(acqscadute + acqinscad); }
double PrevisioneCassa::netto() const { return euro(totven() - totacq()); }

std::optional<PrevisioneCassa> calcolaPrevisioneCassa(database_link &link, const QDate &riferimento, int anno,
                                                      const QDate &inizio)
{
    PrevisioneCassa p;
    Giro vendite, acquisti;
    // A failed sales walk stops here without querying the purchases.
    if (!giro(link, SETTORE_VENDITE, riferimento, inizio, vendite) ||
        !giro(link, SETTORE_ACQUISTI, riferimento, inizio, acquisti))
        return std::nullopt;
    p.venscadute = vendite.scadute;
    p.veninscad = vendite.inscadenza;
    p.ctrvenold = vendite.vecchi;
    p.acqscadute = acquisti.scadute;
    p.acqinscad = acquisti.inscadenza;
    p.ctracqold = acquisti.vecchi;
    // The addition binds before the comparison, so this is true when either side has a document.
    p.documenti = vendite.documenti + acquisti.documenti > 0;

    // Without GROUP BY the query returns exactly one row even when no account matches. COALESCE
    // turns the empty sum into 0, and the count tells that case from a real balance of zero.
    const auto liquidi = link.eseguiquery2(
        QStringLiteral("SELECT COUNT(*) AS conti, CAST(COALESCE(SUM(c.totcompe), 0) AS DOUBLE PRECISION) AS totale "
                       "FROM %1.conteser c JOIN %1.pconti p ON p.id = c.vocepianoc "
                       "WHERE c.id_anno = ? AND p.sotto > ? AND p.cassabanca = ?")
            .arg(link.schema()),
        {anno, 0, true});
    if (!liquidi || liquidi->righe() != 1)
        return std::nullopt;
    p.contiliquidi = liquidi->intero(0, 0) > 0;
    p.liquioggi = euro(liquidi->numero(0, 1));
    return p;
}

std::unique_ptr<Risultato> rigaPrevisioneCassa(const PrevisioneCassa &p)
{
    // The names and the texts in `valori` are paired by position, so both lists must change
    // together; `totliqui` receives netto().
    const QStringList nomi{QStringLiteral("venscadute"), QStringLiteral("veninscad"), QStringLiteral("totven"),
                           QStringLiteral("acqscadute"), QStringLiteral("acqinscad"), QStringLiteral("totacq"),
                           QStringLiteral("liquioggi"),  QStringLiteral("ctrvenold"), QStringLiteral("ctracqold"),
                           QStringLiteral("totliqui")};
    QList<ColonnaRisultato> colonne;
    for (const QString &n : nomi)
        colonne.append({n, TipoColonna::Testo});
    auto r = std::make_unique<Risultato>(QStringLiteral("prevcassa"), colonne);
    r->impostaModificabile(true);
    const QStringList valori{importo(p.venscadute), importo(p.veninscad), importo(p.totven()),
                             importo(p.acqscadute), importo(p.acqinscad), importo(p.totacq()),
                             importo(p.liquioggi),  MettiPunti(QString::number(p.ctrvenold)),
                             MettiPunti(QString::number(p.ctracqold)), importo(p.netto())};
    // Texts longer than 20 characters lose their right end; shorter ones aren't padded.
    QVariantList riga;
    for (const QString &v : valori)
        riga.append(v.left(20));
    r->aggiungi(riga);
    r->primo();
    return r;
}

QString descrizionePrevisione(const PrevisioneCassa &p)
{
    return p.documenti ? QString() : QStringLiteral("Non risultano partite aperte scadute o in scadenza");
}

QString notaPrevisione(const PrevisioneCassa &p)
{
    // Tests the flag and not the amount, since accounts that exist may well add up to zero.
    return p.contiliquidi ? QString()
                          : QStringLiteral("Sul piano dei conti non risultano sottoconti indicati come di Cassa/Banca.");
}

EsitoPrevisione PrevSitCassa(const QDate &riferimento, const QDate &oggi, PrevisioneCassa &risultato)
{
    // An invalid date is refused with the same message; today itself is accepted.
    if (!riferimento.isValid() || riferimento < oggi) {
        FaMyAlert(QStringLiteral("La data di riferimento non può essere anteriore a oggi."));
        return EsitoPrevisione::DataRifiutata;
    }
    if (!odbzelnor || !odatigen)
        return EsitoPrevisione::Errore;
    // The rebuild shows its own messages, so a failure returns without adding another.
    if (!ctrlindtutticonti(2))
        return EsitoPrevisione::Ricostruzione;
    WaitStart(QStringLiteral("Fase di ricerca"));
    const auto p = calcolaPrevisioneCassa(*odbzelnor, riferimento, odatigen->esercur, odatigen->esercinit);
    // The wait window is closed before the outcome is tested, so it is gone on both paths and
    // before the error message.
    WaitEnd();
    if (!p) {
        IOErr();
        return EsitoPrevisione::Errore;
    }
    // The caller's structure is assigned only on success; every earlier return leaves it
    // unchanged.
    risultato = *p;
    return EsitoPrevisione::Calcolata;
}

} // namespace tavrin
