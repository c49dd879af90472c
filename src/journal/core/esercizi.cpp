/*
 * Creates, switches, rebuilds and reopens fiscal years, working on the company link `odbzelnor`
 * and on the run's settings `odatigen`. Creation and reopening each put their statements in one
 * transaction and report success only when its commit succeeds. Creation reads the list of years
 * first, because both the refusal and the choice of the company's newest year depend on it. The
 * settings in memory are brought into line after the transaction, with `puntaesercizio` as the
 * last step.
 */
#include "journal/core/esercizi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "ledger/core/esercizio.h"
#include "ledger/core/ricostruzionetotali.h"

namespace tavrin {

namespace {

// Stores a new row of `eserc` in the caller's transaction.
bool inserisciEsercizio(Transazione &t, const Esercizio &e)
{
    // `campiEserc` and `valoriEsercizio` must give the same number of items in the same order,
    // since column names and bound values are paired by position alone.
    const QStringList &campi = campiEserc();
    const QVariantList valori = valoriEsercizio(e);
    QVariantList parametri;
    for (const QVariant &v : valori)
        parametri << database_link::valoreParametro(v);
    return t.link().eseguicomando(QStringLiteral("INSERT INTO %1.eserc (%2) VALUES (%3)")
                                      .arg(t.link().schema(), campi.join(QStringLiteral(", ")),
                                           QStringList(campi.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                  parametri);
}

// A zero totals row of the year for every chart row, in id order.
bool creaTotali(Transazione &t, int anno)
{
    database_link &link = t.link();
    const auto voci = link.eseguiquery2(QStringLiteral("SELECT id FROM %1.pconti ORDER BY id").arg(link.schema()));
    if (!voci || !ocursorid)
        return false;
    // An empty chart counts as success, and leaving here also avoids asking for a block of zero
    // ids.
    if (voci->righe() == 0)
        return true;
    // The ids are requested as one block, as many as there are chart rows, and row i gets `primo +
    // i`: with 3 rows and a first id of 501 they are 501, 502 and 503.
    const int primo = ocursorid->nuovoid(QStringLiteral("conteser"), voci->righe());
    if (primo <= 0)
        return false;
    const QString sql =
        QStringLiteral("INSERT INTO %1.conteser (id_rec, id_anno, vocepianoc) VALUES (?, ?, ?)").arg(link.schema());
    for (int i = 0; i < voci->righe(); ++i)
        if (!link.eseguicomando(sql, {primo + i, anno, voci->testo(i, 0).trimmed()}))
            return false;
    return true;
}

} // namespace

std::optional<QList<int>> anniEsercizio()
{
    if (!odbzelnor)
        return std::nullopt;
    // The descending order is part of the contract: the creation code takes the first element as
    // the newest year.
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT id_anno FROM %1.eserc ORDER BY id_anno DESC").arg(odbzelnor->schema()));
    if (!r)
        return std::nullopt;
    QList<int> anni;
    for (int i = 0; i < r->righe(); ++i)
        anni << int(r->intero(i, 0));
    return anni;
}

bool confermaesercizio(int anno)
{
    if (!odatigen)
        return false;
    // The year is switched before the rebuild, which is given no year of its own. When the rebuild
    // fails, the switched year and the proposed date stay in force.
    odatigen->puntaesercizio(anno);
    lastdatareg = QDate(anno, 1, 1);
    return ricostruisciesercizio();
}

bool ricostruisciesercizio()
{
    WaitStart(QStringLiteral("Fase di controllo del Piano dei conti."));
    const bool fatto = ctrlindtutticonti(basePropria());
    WaitEnd();
    return fatto;
}

QString rifiutoNuovoEsercizio(int anno, const QList<int> &anni)
{
    if (anni.contains(anno))
        return QStringLiteral("Esercizio esistente: operazione non ammessa.");
    // With no years yet `ultimo` is 0 and any year from 1980 on passes. With 2024 as the newest,
    // 2025 passes and 2026 is refused, while a missing earlier year such as 2020 may still be
    // filled in.
    const int ultimo = anni.isEmpty() ? 0 : anni.first();
    if (anno < 1980 || (ultimo > 0 && anno > ultimo + 1))
        return QStringLiteral("Esercizio inaccettabile");
    return QString();
}

bool creaesercizio(int anno, int natura, int faiprotacq, int valuta)
{
    if (!odbzelnor || !odatigen)
        return false;
    const auto anni = anniEsercizio();
    if (!anni) {
        IOErr();
        return false;
    }
    if (const QString rifiuto = rifiutoNuovoEsercizio(anno, *anni); !rifiuto.isEmpty()) {
        FaMyAlert(rifiuto);
        return false;
    }
    const int ultimo = anni->isEmpty() ? 0 : anni->first();
    // After 2024, creating 2025 also moves the stored `esercur`, whereas filling in 2020 leaves
    // the settings row alone and makes 2020 current for this run only.
    const bool piuRecente = ultimo < 1980 || anno == ultimo + 1;
    Esercizio e = nuovoEsercizio(anno, natura, valuta);
    e.faiprotacq = faiprotacq;
    bool fatto = false;
    WaitStart(QStringLiteral("Operazione in corso."));
    {
        Transazione t(*odbzelnor);
        bool ok = t.aperta() && inserisciEsercizio(t, e) && creaTotali(t, anno);
        // This goes through the same link on which the transaction was opened, so the stored year
        // changes together with the new rows or not at all.
        if (ok && piuRecente)
            ok = odbzelnor->eseguicomando(QStringLiteral("UPDATE %1.datigen SET esercur = ?").arg(odbzelnor->schema()),
                                          {anno});
        fatto = ok && t.commit();
    }
    WaitEnd();
    if (!fatto) {
        IOErr();
        return false;
    }
    // Reached only after a commit, so the memory never names a year that was not stored. The
    // reload precedes `puntaesercizio`, which then selects the new year.
    if (piuRecente) {
        odatigen->lasteserc = anno;
        odatigen->caricadatigen();
    }
    odatigen->puntaesercizio(anno);
    return true;
}

bool riaprieserc()
{
    if (!odbzelnor || !odatigen)
        return false;
    const int anno = odatigen->esercur;
    bool fatto = false;
    {
        Transazione t(*odbzelnor);
        const LetturaEsercizio l = leggiEsercizioPerAggiornare(t, anno);
        if (!t.aperta() || !l.ok || !l.esercizio) {
            IOErr();
            return false;
        }
        // A year that is already open leaves here with false and no message, since nothing has
        // failed.
        if (!l.esercizio->chiuso)
            return false;
        const auto chiusure = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT numreg FROM %1.partcapo WHERE datareg = ? AND substr(codpartita, 1, 4) = 'CHIU' "
                           "ORDER BY numreg")
                .arg(odbzelnor->schema()),
            {QDate(anno, 12, 31)});
        // A null result is a failed query and stops the work. An empty one is fine: a closed year
        // without closing entries is simply marked open.
        bool ok = chiusure.get() != nullptr;
        const bool attesa = ok && chiusure->righe() > 0;
        if (attesa)
            WaitStart(QStringLiteral("Fase di eliminazione delle scritture di chiusura."));
        for (int i = 0; ok && i < chiusure->righe(); ++i)
            ok = eliminaPartita(t, int(chiusure->intero(i, 0)));
        if (attesa)
            WaitEnd();
        Esercizio e = *l.esercizio;
        e.chiuso = false;
        fatto = ok && scriviEsercizio(t, e) && t.commit();
    }
    if (!fatto)
        IOErr();
    odatigen->puntaesercizio(anno);
    return fatto;
}

} // namespace tavrin
