/*
 * Books the expenses of `prestaz`, read with their `prat` from `odbpondra`, as movements in
 * `odbzelnor`, one transaction for each expense. `importaspese` tests the connections and starts a
 * run: the checks, the selection, a test of every row's currency and accounts, then the writing
 * row by row. The checks come first because they load the settings' accounts, the year's currency
 * and the typed letter that the later steps read. The id of each booked expense is kept in
 * `spesepondra`, in the movement's own transaction. The mark on the source row is a separate write
 * to the other database, so it can fail while the movement stands.
 */
#include "registry/core/importaspese.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "ledger/core/esercizio.h"
#include "library/core/causali.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "library/core/tipocontabilita.h"
#include "registry/core/registrazioneimport.h"

namespace tavrin {

namespace {

const QString D = QStringLiteral("D");
const QString A = QStringLiteral("A");

// The two accounts of a predefined expense type in the settings.
struct ContiTipo {
    QString dare, avere;
    bool completi() const { return !dare.isEmpty() && !avere.isEmpty(); }
};

// Case and outer blanks of the letter are ignored. An empty or unknown letter gives two empty
// accounts, so `completi()` is false.
ContiTipo contiDelTipo(const ContiImpostazioni &conti, const QString &lettera)
{
    const QString l = lettera.trimmed().toUpper();
    if (l == QLatin1String("A"))
        return {conti.specod_a, conti.sperisc_a};
    if (l == QLatin1String("B"))
        return {conti.specod_b, conti.sperisc_b};
    if (l == QLatin1String("N"))
        return {conti.specod_n, conti.sperisc_n};
    if (l == QLatin1String("I"))
        return {conti.specod_i, conti.sperisc_i};
    if (l == QLatin1String("C"))
        return {conti.specod_c, conti.sperisc_c};
    return {};
}

QString messaggioConti(const QString &lettera)
{
    return QStringLiteral("Nelle impostazioni generali non è stato specificato un conto per le spese di tipo ") + lettera
           + QLatin1Char('.');
}

// The predefined type that an amount's letter posts to: non-taxable "B" and "N" their own, any
// other letter "A"; taxable "C" its own, any other "I".
QString tipoPredefinito(const QString &lettera, bool imponibile)
{
    // " b " becomes "B" for a non-taxable amount but "I" for a taxable one; an empty letter gives
    // "A" or "I".
    const QString l = lettera.trimmed().toUpper();
    if (imponibile)
        return l == QLatin1String("C") ? l : QStringLiteral("I");
    return l == QLatin1String("B") || l == QLatin1String("N") ? l : QStringLiteral("A");
}

// The order is fixed by the option numbers: option n reads element n - 1, so option 4 is "I".
// `seleziona` also relies on the taxable letters being the last two.
const char *const LETTERE_OPZIONI[] = {"A", "B", "N", "I", "C"};

// One amount of a row with the accounts it posts to.
struct Quota {
    // In the year's currency, since `quote` converts it.
    double importo = 0;
    // Empty when the settings have no account for the type; `esegui` refuses such a row before
    // writing.
    QString dare, avere;
    QString tipo;  // the predefined letter (for the message of a type without accounts)
};

// One run of the import. `esegui` moves its result out of the object, so each run needs a new one.
class ImportSpese {
public:
    ImportSpese(const CriteriSpese &c, const std::function<void(int)> &d) : criteri_(c), dopo_(d) {}
    EsitoImportSpese esegui();

private:
    bool controlli();
    std::unique_ptr<Risultato> seleziona();
    // The row's two amounts with their accounts (an amount of 0 has none).
    QList<Quota> quote(const Risultato &r, int i) const;
    // Writes the movement of row i; false when a write failed.
    bool registra(const Risultato &r, int i, bool &giaPresente);

    // The criteria and the callback are held by reference and must outlive the object.
    const CriteriSpese &criteri_;
    const std::function<void(int)> &dopo_;
    EsitoImportSpese esito_;
    // Replaced by `controlli` before the selection or any conversion reads it.
    int valutaAnno_ = 2;
    // Filled only when the option is outside 1 to 5; trimmed and in upper case.
    QString lettera6_;
    ContiImpostazioni conti_; // the settings' accounts, read by the checks
};

bool ImportSpese::controlli()
{
    if (const auto conti = contiImpostazioniOAvviso())
        conti_ = *conti;
    else
        return false;
    // A search result of 0 or less counts as not found.
    if (CercaElementoArray(array_codiva, 1, criteri_.codnimp.trimmed()) <= 0) {
        FaMyAlert(QStringLiteral("Codice spese N.I. non presente in tabella."));
        return false;
    }
    const QDate &da = criteri_.da, &a = criteri_.a;
    // Both ends belong to the period, so a single day is accepted. Movements take the date of
    // their expense, so keeping the period inside the fiscal year keeps them there too.
    if (!da.isValid() || !a.isValid() || da < odatigen->esercinit || a > odatigen->esercend || a < da) {
        FaMyAlert(QStringLiteral("Periodo errato."));
        return false;
    }
    if (criteri_.opzione >= 1 && criteri_.opzione <= 5) {
        const QString lettera = QString::fromLatin1(LETTERE_OPZIONI[criteri_.opzione - 1]);
        // Covers only the type chosen. A selected row may carry a second amount of another type,
        // whose accounts `esegui` tests later.
        if (!contiDelTipo(conti_, lettera).completi()) {
            FaMyAlert(messaggioConti(lettera));
            return false;
        }
    } else {
        const QString l = criteri_.lettera.trimmed().toUpper();
        // The length is tested first, so `at(0)` is never reached on an empty string.
        if (l.size() != 1 || l.at(0) < QLatin1Char('A') || l.at(0) > QLatin1Char('Z')) {
            FaMyAlert(QStringLiteral("Non è stato specificato un codice tipo spesa valido (da A a Z)."));
            return false;
        }
        lettera6_ = l;
        if (criteri_.contoDare.trimmed().isEmpty() || !ControllaConto(criteri_.contoDare.trimmed())) {
            FaMyAlert(QStringLiteral("Non è stato specificato un conto 'Dare' valido."));
            return false;
        }
        if (criteri_.contoAvere.trimmed().isEmpty() || !ControllaConto(criteri_.contoAvere.trimmed())) {
            FaMyAlert(QStringLiteral("Non è stato specificato un conto 'Avere' valido."));
            return false;
        }
    }
    const auto anno = esercizioCorrente();
    valutaAnno_ = valutaOEuro(anno ? anno->valutaeser : 0);
    return true;
}

std::unique_ptr<Risultato> ImportSpese::seleziona()
{
    // The values must follow the order of the question marks: id, the two dates, then the letter
    // added at the end. The optional conditions carry no placeholder, so they can stand in
    // between.
    QStringList condizioni{QStringLiteral("prestaz.id_pratica = prat.id_pratica"), QStringLiteral("prat.id_tavrin = ?"),
                           QStringLiteral("prestaz.data >= ?"), QStringLiteral("prestaz.data <= ?")};
    QVariantList valori{odatigen->id_tavrin, criteri_.da, criteri_.a};
    if (criteri_.escludiArchiviati)
        condizioni << QStringLiteral("prat.id_stato <> 2");
    // Leaves out the rows that an earlier run marked. A row whose mark failed is selected again,
    // and `registra` then finds it in `spesepondra`.
    if (criteri_.escludiEsportate)
        condizioni << QStringLiteral("prestaz.tavrin = 0");
    bool imponibile = false;
    QString lettera;
    if (criteri_.opzione >= 1 && criteri_.opzione <= 5) {
        lettera = QString::fromLatin1(LETTERE_OPZIONI[criteri_.opzione - 1]);
        imponibile = criteri_.opzione >= 4;
    } else {
        lettera = lettera6_;
        imponibile = criteri_.imponibile;
    }
    // The filter looks at one side only, but both amounts are read and booked. With option 1, a
    // row with 10 non-taxable of type "A" and 20 taxable posts both.
    condizioni << (imponibile ? QStringLiteral("prestaz.spese_i <> 0 AND prestaz.tipo_i = ?")
                              : QStringLiteral("prestaz.spese_ni <> 0 AND prestaz.tipo_ni = ?"));
    valori << lettera;
    // The id comes last in the sort, so expenses of one `prat` on the same date keep a fixed order
    // from run to run.
    return odbpondra->eseguiquery(
        {QStringLiteral("prestaz"), QStringLiteral("prat")},
        {QStringLiteral("prestaz.spese_i"), QStringLiteral("prestaz.tipo_i"), QStringLiteral("prestaz.spese_ni"),
         QStringLiteral("prestaz.tipo_ni"), QStringLiteral("prestaz.prestaz"), QStringLiteral("prestaz.tavrin"),
         QStringLiteral("prestaz.id_prestaz"), QStringLiteral("prestaz.id_chi"), QStringLiteral("prestaz.data"),
         QStringLiteral("prat.num_1"), QStringLiteral("prat.num_2"), QStringLiteral("prat.intestaz"),
         QStringLiteral("prat.id_pratica"), QStringLiteral("prat.id_valuta")},
        condizioni.join(QStringLiteral(" AND ")),
        QStringList{QStringLiteral("prat.id_pratica"), QStringLiteral("prestaz.data"), QStringLiteral("prestaz.id_prestaz")},
        valori);
}

// Gives no, one or two amounts, the non-taxable one first. A currency of 0 or less is taken as the
// year's own and not converted.
QList<Quota> ImportSpese::quote(const Risultato &r, int i) const
{
    QList<Quota> q;
    const int valuta = int(campoIntero(r, i, QStringLiteral("id_valuta")));
    auto converti = [&](double importo) {
        // Every row's currency has its rate: esegui refuses the run otherwise.
        return valuta > 0 && valuta != valutaAnno_ ? ConvertiValuta(importo, valuta, valutaAnno_).value_or(0.0)
                                                   : importo;
    };
    const bool opzione6 = criteri_.opzione == 6;
    for (const bool imponibile : {false, true}) {
        const double importo = campoNumero(r, i, imponibile ? QStringLiteral("spese_i") : QStringLiteral("spese_ni"));
        if (zeroEsatto(importo))
            continue;
        Quota x;
        x.importo = converti(importo);
        // The typed accounts serve only the side the user chose. With a taxable letter typed,
        // `spese_i` takes them, while a `spese_ni` of type "B" on the same row still goes to the
        // settings' accounts for "B".
        if (opzione6 && imponibile == criteri_.imponibile) {
            x.dare = criteri_.contoDare.trimmed();
            x.avere = criteri_.contoAvere.trimmed();
            x.tipo = lettera6_;
        } else {
            x.tipo = tipoPredefinito(campoTesto(r, i, imponibile ? QStringLiteral("tipo_i") : QStringLiteral("tipo_ni")),
                                     imponibile);
            const ContiTipo c = contiDelTipo(conti_, x.tipo);
            x.dare = c.dare;
            x.avere = c.avere;
        }
        q << x;
    }
    return q;
}

bool ImportSpese::registra(const Risultato &r, int i, bool &giaPresente)
{
    // A true result with this flag set means that nothing was written because the expense is
    // already booked.
    giaPresente = false;
    const int id = int(campoIntero(r, i, QStringLiteral("id_prestaz")));
    Transazione tx(*odbzelnor);
    if (!tx.aperta())
        return false;
    // An expense already booked by an earlier run is not booked again; a failed lookup stops.
    auto presente = odbzelnor->eseguiquery({QStringLiteral("spesepondra")}, {QStringLiteral("numreg")},
                                           QStringLiteral("id_prestaz = ?"), std::nullopt, {id});
    if (!presente)
        return false;
    if (presente->righe() > 0) {
        giaPresente = true;
        return true;
    }
    const QDate data = campoData(r, i, QStringLiteral("data"));
    const QList<Quota> q = quote(r, i);
    Partita p;
    TestataPartita &h = p.testata;
    // Registration and settlement share the expense's date, so the movement is entered as already
    // paid.
    h.datareg = data;
    h.settore = SETTORE_ACQUISTI;
    h.codspesa = CODSPESA_MOVIMENTO;
    h.tipo = false;
    h.pagcontest = true;
    h.datasaldo = data;
    h.saldato = true;
    double totale = 0;
    for (const Quota &x : q)
        totale += x.importo;
    // The amounts are summed first and rounded once: 10.50 non-taxable and 20.25 taxable give
    // 30.75.
    h.importot = Arrotonda(totale, valutaAnno_);
    h.fascicolo = ComponiFascicolo(int(campoIntero(r, i, QStringLiteral("num_1"))), campoTesto(r, i, QStringLiteral("num_2")));
    h.valuta = h.valutaorig = valutaAnno_;
    // The cut applies to the whole text: after a heading of 65 characters only the bracket and 4
    // characters of the description remain.
    h.causale = (campoTesto(r, i, QStringLiteral("intestaz")).trimmed() + QLatin1Char('(')
                 + campoTesto(r, i, QStringLiteral("prestaz")).trimmed() + QLatin1Char(')'))
                    .left(70);
    // Each amount goes once in debit and once in credit, so the lines balance whatever the number
    // of amounts.
    for (const Quota &x : q) {
        p.righe << rigaImport(x.dare, D, x.importo, data) << rigaImport(x.avere, A, x.importo, data);
    }
    // The movement is written first, and its number is then read from the header for the link row.
    // Both share the transaction, so an expense is never recorded as booked without its movement.
    if (!scriviImport(tx, conti_, p)
        || !odbzelnor->eseguicomando(
            QStringLiteral("INSERT INTO %1.spesepondra (id_prestaz, numreg) VALUES (?, ?)").arg(odbzelnor->schema()),
            {id, p.testata.numreg}))
        return false;
    return tx.commit();
}

EsitoImportSpese ImportSpese::esegui()
{
    if (!controlli())
        return std::move(esito_);
    // Set before the selection, so it stays true when the query fails or finds nothing.
    esito_.eseguita = true;
    WaitStart(QStringLiteral("Importazione in corso."));
    auto righe = seleziona();
    // A null result is a failed query and an error; a result without rows is only reported.
    if (!righe) {
        WaitEnd();
        IOErr();
        esito_.errore = true;
        return std::move(esito_);
    }
    if (righe->righe() == 0) {
        FaMyAlert(QStringLiteral("Non ho tovato nessuna spesa da importare."), 3);
        WaitEnd();
        return std::move(esito_);
    }
    // The whole selection is tested before the first write, so a missing rate stops the run with
    // nothing booked. A different currency with a rate only gives a warning.
    for (int i = 0; i < righe->righe(); ++i) {
        const int valuta = int(campoIntero(*righe, i, QStringLiteral("id_valuta")));
        if (valuta > 0 && !convertibile(valuta, valutaAnno_)) {
            WaitEnd();
            FaMyAlert(testoSenzaCambio(valuta, valutaAnno_, QStringLiteral("importazione non eseguita.")));
            esito_.errore = true;
            return std::move(esito_);
        }
        if (valuta != valutaAnno_)
            FaMyAlert(QStringLiteral("Il Fascicolo ")
                      + ComponiFascicolo(int(campoIntero(*righe, i, QStringLiteral("num_1"))),
                                         campoTesto(*righe, i, QStringLiteral("num_2")))
                      + QStringLiteral(" utilizza una valuta diversa da quella dell'esercizio trattato.\n"
                                       "Controllare la conversione."));
    }
    // With `soloStampa` nothing is written or marked, and the rows are still returned. Otherwise
    // `quote` is run here and again in `registra` on the same data, so the accounts tested are
    // those posted.
    if (!criteri_.soloStampa) {
        // Every amount of every row must have its two accounts before anything is written.
        for (int i = 0; i < righe->righe(); ++i)
            for (const Quota &x : quote(*righe, i))
                if (x.dare.isEmpty() || x.avere.isEmpty()) {
                    WaitEnd();
                    FaMyAlert(messaggioConti(x.tipo));
                    return std::move(esito_);
                }
        // A failed mark does not stop the run, because the movement is already committed; one
        // message at the end covers all failures.
        bool marcaFallita = false;
        for (int i = 0; i < righe->righe(); ++i) {
            bool gia = false;
            // The run stops at the first failure, and the rows committed before it stay booked.
            if (!registra(*righe, i, gia)) {
                WaitEnd();
                IOErr();
                FaMyAlert(QStringLiteral("Errore in scrittura!!!"));
                esito_.errore = true;
                return std::move(esito_);
            }
            // A row found already booked is counted apart but still goes on to the mark below,
            // which makes up for one that failed earlier.
            if (gia)
                ++esito_.giaregistrate;
            else
                ++esito_.registrate;
            // Called with the position from 1, between the commit and the mark, also for rows
            // already booked.
            if (dopo_)
                dopo_(i + 1);
            // The mark in the family's archive, right after the movement's commit.
            if (!odbpondra->eseguicomando(
                    QStringLiteral("UPDATE %1.prestaz SET tavrin = 1 WHERE id_prestaz = ?").arg(odbpondra->schema()),
                    {campoIntero(*righe, i, QStringLiteral("id_prestaz"))}))
                marcaFallita = true;
        }
        if (marcaFallita)
            FaMyAlert(QStringLiteral("Non è stato possibile marcare le spese come già esportate!!!"));
    }
    WaitEnd();
    // The rows pass to the result, so `righe` must not be used after this.
    esito_.righe = std::move(righe);
    return std::move(esito_);
}

} // namespace

// Returns an empty result without a message when the data, the main database or the kind of
// accounting does not allow the import; an archive that is not connected is reported to the user.
EsitoImportSpese importaspese(const CriteriSpese &criteri, const std::function<void(int)> &dopoRegistrazione)
{
    if (!odatigen || !odbzelnor || !tipoCollegato(qualecont()))
        return {};
    if (!odbpondra || !odbpondra->aperto()) {
        FaMyAlert(msg(QStringLiteral("msg_pondranoncollegato")));
        return {};
    }
    ImportSpese run(criteri, dopoRegistrazione);
    return run.esegui();
}

} // namespace tavrin
