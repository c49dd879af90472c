/*
 * Computes and stores the yearly depreciation quotas by running the plan engine over one pair of
 * card and plan cursors, reused for asset after asset. quotechiusura and contabilizzaquote share
 * the selection, the check and quotacespite, which stamps `esercstop` so that a posted asset is
 * not selected again for the year. The first works within its caller's transaction and stops at
 * the first error; the second gives each asset its own and goes on past failures. adeguapiani uses
 * the same cursors to extend plans without producing quotas.
 */
#include "assets/core/quotechiusura.h"
#include "assets/core/archiviocespiti.h"
#include "assets/core/motorecespiti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <memory>
#include <optional>

namespace tavrin {

namespace {

// The query of the assets whose quota of the year is still to post; null on failure.
std::unique_ptr<Risultato> dacontabilizzare(int anno)
{
    // An asset with `esercstop` 2023 is selected for 2024 but not for 2023, so repeating a year
    // finds just what is still unposted.
    return odbzelnor->eseguiquery2(
        QStringLiteral("SELECT * FROM %1.cespiti WHERE eserfine <= 0 AND esercstop < ? ORDER BY bene_id")
            .arg(odbzelnor->schema()),
        {anno});
}

// The card and plan cursors of one run.
struct CursoriCespite {
    // The views are declared before the supercursors built on their raw pointers: members are
    // destroyed in reverse order, so each supercursor goes before its view.
    std::unique_ptr<CursoreVista> vistaCespite = CursoreVista::apri(QStringLiteral("W_CESPITI"), NomeUnico());
    std::unique_ptr<CursoreVista> vistaPiano = CursoreVista::apri(QStringLiteral("W_CESPMOVI"), NomeUnico());
    std::unique_ptr<supercursor> oCespite;
    std::unique_ptr<supercursor> oPiano;
    sc_cesp *cespite = nullptr;
    sc_movcesp *piano = nullptr;

    bool apri()
    {
        if (!vistaCespite || !vistaPiano)
            return false;
        oCespite = creasupercursor(odbzelnor, QStringLiteral("sc_cesp"), vistaCespite.get());
        oPiano = creasupercursor(odbzelnor, QStringLiteral("sc_movcesp"), vistaPiano.get());
        cespite = dynamic_cast<sc_cesp *>(oCespite.get());
        piano = dynamic_cast<sc_movcesp *>(oPiano.get());
        if (!cespite || !piano)
            return false;
        piano->multirecord = true;
        return true;
    }
};

// Saltato means there is nothing to post and the run goes on; Errore ends quotechiusura, while
// contabilizzaquote lists the asset as failed.
enum class EsitoCespite { Fatto, Saltato, Errore };

// One asset of the selection (row `i`): its plan through the year after, its card and plan
// written in the caller's transaction with `esercstop` the year, and its quota of the year.
EsitoCespite quotacespite(CursoriCespite &c, const Risultato &cespiti, int i, int anno, QuotaCespite &quota)
{
    sc_cesp &cespite = *c.cespite;
    sc_movcesp &piano = *c.piano;
    const int bene = int(cespiti.intero(i, cespiti.indiceColonna(QStringLiteral("bene_id"))));
    if (!cespite.leggirecord(0, bene))
        return EsitoCespite::Errore;
    if (cespite.cursore()->eof())
        return EsitoCespite::Saltato;
    const SchedaCespite scheda = leggischeda(*cespite.cursore());
    // The plan runs one year past the closing because mode 2 reports a full fund as the end year
    // only in the year before the last: closing 2024 with 2025 as last year gives `annofine` 2024
    // when the fund reaches the base in 2024.
    const EsitoPianoAmmto esito = pianoammto(cespite, piano, {.lnproven = PIANO_CHIUSURA, .lnlasteserc = anno + 1});
    if (esito.senzaCambio) {
        // A plan in lire that cannot go on in euro is never left out of the closing unnoticed.
        impostaErrore(ERR_CONTINUA,
                      testoSenzaCambio(VALUTA_LIRA, VALUTA_EURO,
                                       QStringLiteral("quote del cespite %1 \"%2\" non calcolate.")
                                           .arg(bene)
                                           .arg(cespiti.valore(i, QStringLiteral("b_descr")).toString().trimmed())));
        return EsitoCespite::Errore;
    }
    if (!esito.completo)
        return EsitoCespite::Saltato;
    const CursoreVista &righe = *piano.cursore();
    // Empty means no live row for the year, as when depreciation starts later; a row with quota 0
    // is still found and posted.
    std::optional<double> q;
    for (int r = 0; r < righe.righe() && !q; ++r)
        if (!righe.cancellata(r) && righe.valore(r, QStringLiteral("eserc")).toInt() == anno)
            q = righe.valore(r, QStringLiteral("quota")).toDouble();
    // The computation has already changed both buffers, so they are reverted and the card keeps
    // its old `esercstop`.
    if (!q) {
        piano.restorerecord();
        cespite.restorerecord();
        return EsitoCespite::Saltato;
    }
    CursoreVista &carta = *cespite.cursore();
    // Set after the computation: calcolapiano keeps the stored quota of later years up to
    // `esercstop`, so stamping first would have stopped this year's quota from being computed.
    carta.imposta(QStringLiteral("esercstop"), anno);
    // A positive `eserfine` takes the asset out of every later selection. Closing 2024, an end
    // year of 2025 is left for the next run.
    if (esito.annofine == anno)
        carta.imposta(QStringLiteral("eserfine"), anno);
    if (!registracespite(cespite, piano))
        return EsitoCespite::Errore;
    quota = QuotaCespite{};
    quota.bene_id = bene;
    quota.descrizione = cespiti.valore(i, QStringLiteral("b_descr")).toString().trimmed();
    quota.quota = *q;
    quota.tipoamto = scheda.tipoamto;
    quota.percambile = scheda.percambile;
    quota.contopatri = scheda.contopatri.trimmed();
    quota.contofondo = scheda.contofondo.trimmed();
    quota.contocosto = scheda.contocosto.trimmed();
    quota.contoinde = scheda.contoinde.trimmed();
    return EsitoCespite::Fatto;
}

} // namespace

// No transaction is opened here: on Errore the assets already written and the quotas already
// appended remain for the caller to undo.
EsitoQuoteChiusura quotechiusura(int anno, int valuta, QList<QuotaCespite> &quote)
{
    if (!odbzelnor)
        return EsitoQuoteChiusura::Errore;
    const auto cespiti = dacontabilizzare(anno);
    if (!cespiti)
        return EsitoQuoteChiusura::Errore;
    if (cespiti->righe() == 0)
        return EsitoQuoteChiusura::Fatto;
    // The whole selection is checked before the first write, so one incomplete card stops the run
    // with nothing changed.
    if (!controllocespiti(*cespiti, valuta))
        return EsitoQuoteChiusura::ArchivioNonValido;
    CursoriCespite c;
    if (!c.apri())
        return EsitoQuoteChiusura::Errore;
    for (int i = 0; i < cespiti->righe(); ++i) {
        QuotaCespite q;
        switch (quotacespite(c, *cespiti, i, anno, q)) {
        case EsitoCespite::Errore: return EsitoQuoteChiusura::Errore;
        case EsitoCespite::Fatto: quote.append(q); break;
        case EsitoCespite::Saltato: break;
        }
    }
    return EsitoQuoteChiusura::Fatto;
}

// `scrivi` runs once the card and plan are saved and before the commit, and its false undoes them
// too. Failures of single assets go to `falliti` without touching `stato`, so the caller has to
// look at both.
EsitoProcedi contabilizzaquote(int anno, int valuta, const std::function<bool(const QuotaCespite &, Transazione &)> &scrivi)
{
    EsitoProcedi esito;
    if (!odbzelnor) {
        esito.stato = EsitoQuoteChiusura::Errore;
        return esito;
    }
    const auto cespiti = dacontabilizzare(anno);
    CursoriCespite c;
    if (!cespiti || !c.apri()) {
        esito.stato = EsitoQuoteChiusura::Errore;
        return esito;
    }
    if (cespiti->righe() > 0 && !controllocespiti(*cespiti, valuta)) {
        esito.stato = EsitoQuoteChiusura::ArchivioNonValido;
        return esito;
    }
    for (int i = 0; i < cespiti->righe(); ++i) {
        const QString descrizione = cespiti->valore(i, QStringLiteral("b_descr")).toString().trimmed();
        Transazione t(*odbzelnor);
        QuotaCespite q;
        const EsitoCespite e = t.aperta() ? quotacespite(c, *cespiti, i, anno, q) : EsitoCespite::Errore;
        // A skipped asset has written nothing, so there is nothing to commit and it counts neither
        // as posted nor as failed.
        if (e == EsitoCespite::Saltato)
            continue;
        if (e == EsitoCespite::Fatto && scrivi(q, t) && t.commit()) {
            ++esito.contabilizzati;
            continue;
        }
        // Nothing of this asset stays: its card and plan as they were before the run.
        t.rollback();
        c.piano->restorerecord();
        c.cespite->restorerecord();
        esito.falliti.append(descrizione);
    }
    return esito;
}

// Returns how many plans were saved, which can be fewer than `beni`: unreadable, manual, already
// extended and fully depreciated assets are passed over, and a failed save is not counted.
int adeguapiani(const QList<int> &beni, int ultimoanno, int esercur)
{
    CursoriCespite c;
    if (!odbzelnor || !c.apri())
        return 0;
    int adeguati = 0;
    for (const int bene : beni) {
        // Reverting first discards what a failed save of the previous asset left in the buffers;
        // the pair after the loop does the same for the last one.
        c.piano->restorerecord();
        c.cespite->restorerecord();
        if (!c.cespite->leggirecord(0, bene) || c.cespite->cursore()->eof() || !c.piano->leggirecord(0, bene))
            continue;
        const CursoreVista &righe = *c.piano->cursore();
        bool salta = c.cespite->cursore()->valore(QStringLiteral("modif")).toInt() == 2;
        // One row is enough to skip: either the plan already reaches `ultimoanno`, or its
        // residuals add up to zero, as chiudiAnno leaves them once the fund equals the base.
        for (int r = 0; r < righe.righe() && !salta; ++r)
            salta = righe.valore(r, QStringLiteral("eserc")).toInt() == ultimoanno ||
                    righe.valore(r, QStringLiteral("residsi")).toDouble() + righe.valore(r, QStringLiteral("residno")).toDouble() <= 0;
        if (salta)
            continue;
        pianoammto(*c.cespite, *c.piano,
                   {.lnproven = PIANO_SCHEDA, .lnesertrovati = righe.righe(), .lnlasteserc = ultimoanno});
        // Works on the rows the engine has just put in the buffer, so it comes after the
        // computation and before the save.
        escludioltre(*c.piano, esercur);
        if (registracespite(*c.cespite, *c.piano))
            ++adeguati;
    }
    c.piano->restorerecord();
    c.cespite->restorerecord();
    return adeguati;
}

} // namespace tavrin
