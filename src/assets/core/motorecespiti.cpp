/*
 * Computes depreciation plans and brings the current year's quotas into the balance figures.
 * pianoammto moves card and plan rows from the cursors into plain structures, lets calcolapiano
 * work on them and writes the outcome back to the buffers; saving is left to the caller.
 * cespitiperbilan runs it for each open asset on private cursors and adds the quotas to the rows
 * of the accounts, storing nothing. The rest of the program reaches these functions through the
 * shared service table, so they must be registered before use.
 */
#include "assets/core/motorecespiti.h"
#include "assets/core/cespitidemo.h"
#include "assets/core/quotechiusura.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace tavrin {

namespace {

// Takes both forms in which a date can arrive, a real QDate or the stored text.
QDate data(const QVariant &v) { return v.typeId() == QMetaType::QDate ? v.toDate() : dataDaTesto(v.toString()); }

// The fiscal year 2001 is kept in euro: exactly one row of `eserc` for 2001, in euro. Nothing
// when the table could not be read.
std::optional<bool> euro2001(database_link &link)
{
    // A failed read gives no value instead of false, so that pianoammto can stop rather than
    // compute in the wrong currency.
    const auto r = link.eseguiquery({QStringLiteral("eserc")}, {QStringLiteral("valutaeser")}, QStringLiteral("id_anno = ?"),
                                    std::nullopt, {2001});
    if (!r)
        return std::nullopt;
    // A missing year or a duplicated one counts as not in euro.
    return r->righe() == 1 && r->intero(0, 0) == VALUTA_EURO;
}

RigaPiano leggiRigaPiano(const CursoreVista &c, int riga)
{
    RigaPiano r;
    r.id_mov = c.valore(riga, QStringLiteral("id_mov")).toLongLong();
    r.id_bene = c.valore(riga, QStringLiteral("id_bene")).toInt();
    r.eserc = c.valore(riga, QStringLiteral("eserc")).toInt();
    r.perc = c.valore(riga, QStringLiteral("perc")).toDouble();
    r.quota = c.valore(riga, QStringLiteral("quota")).toDouble();
    r.fondo = c.valore(riga, QStringLiteral("fondo")).toDouble();
    r.residsi = c.valore(riga, QStringLiteral("residsi")).toDouble();
    r.residno = c.valore(riga, QStringLiteral("residno")).toDouble();
    r.costoeserc = c.valore(riga, QStringLiteral("costoeserc")).toDouble();
    return r;
}

// With soloBene only the owner is written and the other columns keep what the row already holds.
void scriviRigaPiano(CursoreVista &c, int riga, const RigaPiano &r, bool soloBene)
{
    c.imposta(riga, QStringLiteral("id_bene"), r.id_bene);
    if (soloBene)
        return;
    c.imposta(riga, QStringLiteral("eserc"), r.eserc);
    c.imposta(riga, QStringLiteral("perc"), r.perc);
    c.imposta(riga, QStringLiteral("quota"), r.quota);
    c.imposta(riga, QStringLiteral("fondo"), r.fondo);
    c.imposta(riga, QStringLiteral("residsi"), r.residsi);
    c.imposta(riga, QStringLiteral("residno"), r.residno);
    c.imposta(riga, QStringLiteral("costoeserc"), r.costoeserc);
}

// The rows of the plan cursor that stand for the stored plan, in increasing `id_mov` order
// (rows never saved last, in their order).
QList<int> righeInOrdine(const CursoreVista &c)
{
    // Returns positions in the cursor, not ids, because pianoammto needs them to write each row
    // back. Rows marked deleted are left out.
    QList<int> righe;
    for (int i = 0; i < c.righe(); ++i)
        if (!c.cancellata(i))
            righe.append(i);
    // Ids 0, 12, 7, 0 come out as 7, 12, 0, 0. Two unsaved rows compare as equal, and the stable
    // sort then keeps their order, which a plain sort would not guarantee.
    std::stable_sort(righe.begin(), righe.end(), [&c](int a, int b) {
        const qint64 ia = c.valore(a, QStringLiteral("id_mov")).toLongLong();
        const qint64 ib = c.valore(b, QStringLiteral("id_mov")).toLongLong();
        if ((ia <= 0) != (ib <= 0))
            return ib <= 0;
        return ia > 0 && ia < ib;
    });
    return righe;
}

// The row of the figures cursor of each account id.
QHash<QString, int> righePerConto(const Risultato &conti)
{
    // Without an "id" column the map is empty, so later additions find no account. If an id is
    // repeated, the last row wins.
    QHash<QString, int> righe;
    const int colonna = conti.indiceColonna(QStringLiteral("id"));
    if (colonna < 0)
        return righe;
    for (int i = 0; i < conti.righe(); ++i)
        righe.insert(conti.testo(i, colonna).trimmed(), i);
    return righe;
}

// Adds a signed amount to a column of an account's row, when both exist.
void aggiungi(Risultato &conti, const QHash<QString, int> &righe, const QString &conto, const char *campo, double importo)
{
    // An account that is not among the figures, or a missing column, is skipped silently; the
    // caller gets no sign of it.
    const auto it = righe.constFind(conto.trimmed());
    const int colonna = conti.indiceColonna(QString::fromLatin1(campo));
    if (it == righe.cend() || colonna < 0)
        return;
    // Adds to what is there, so assets sharing an account accumulate on its row.
    conti.sostituisci(*it, colonna, conti.numero(*it, colonna) + importo);
}

} // namespace

// The single place where field names are matched to the card structure. The two overloads below
// only supply the way to fetch a value, from a cursor's current row or from a query row, so a new
// field is added once here. An empty value turns into 0 or empty text.
SchedaCespite leggischeda(const std::function<QVariant(const QString &)> &campo)
{
    const auto intero = [&](const char *n) { return campo(QString::fromLatin1(n)).toInt(); };
    const auto numero = [&](const char *n) { return campo(QString::fromLatin1(n)).toDouble(); };
    const auto testo = [&](const char *n) { return campo(QString::fromLatin1(n)).toString(); };
    SchedaCespite s;
    s.bene_id = intero("bene_id");
    s.tipoamto = intero("tipoamto");
    s.modif = intero("modif");
    s.perceff = numero("perceff");
    s.percprimo = numero("percprimo");
    s.costo = numero("costo");
    s.dataacq = data(campo(QStringLiteral("dataacq")));
    s.datavend = data(campo(QStringLiteral("datavend")));
    s.percambile = numero("percambile");
    s.mesi = numero("mesi");
    s.rivalutaz = numero("rivalutaz");
    s.datarival = data(campo(QStringLiteral("datarival")));
    s.contopatri = testo("contopatri");
    s.contocosto = testo("contocosto");
    s.contofondo = testo("contofondo");
    s.contoinde = testo("contoinde");
    s.eserfine = intero("eserfine");
    s.esercstop = intero("esercstop");
    s.valutabene = intero("valutabene");
    return s;
}

SchedaCespite leggischeda(const CursoreVista &cespite)
{
    return leggischeda([&cespite](const QString &campo) { return cespite.valore(campo); });
}

SchedaCespite leggischeda(const Risultato &cespiti, int riga)
{
    return leggischeda([&cespiti, riga](const QString &campo) { return cespiti.valore(riga, campo); });
}

// Every early exit returns a result whose completo was not set, and callers must test it before
// using the other values. The computed rows and the card's eserfine stay in the buffers until
// someone saves them.
EsitoPianoAmmto pianoammto(sc_cesp &cespite, sc_movcesp &piano, const ArgomentiPianoAmmto &a)
{
    EsitoPianoAmmto esito;
    CursoreVista *carta = cespite.cursore();
    CursoreVista *righeCursore = piano.cursore();
    database_link *link = cespite.parentdblink;
    if (!carta || carta->eof() || !righeCursore || !link)
        return esito;

    // The euro year.
    const std::optional<bool> euro = euro2001(*link);
    // Tests whether the answer is known, not whether it is true: a 2001 outside the euro is a
    // valid case and goes on.
    if (!euro)
        return esito;

    // The buffers: a manual plan keeps what the user typed on the card.
    SchedaCespite scheda = leggischeda(*carta);
    piano.multirecord = true;
    // Unsaved plan edits survive only with lnproven 1 and a modif other than 1; in every other
    // case the computation starts from the stored rows. The card is not restored.
    if (a.lnproven != 1 || scheda.modif == 1)
        piano.restorerecord();

    // Everything the computation needs from outside is collected here, including today's date and
    // the currency conversion, so calcolapiano is given its context instead of fetching it.
    // Without the general data object the current year is 0.
    RegolePiano regole;
    regole.modo = a.lnproven;
    regole.integrale = a.llcheck;
    regole.ultimoanno = a.lnlasteserc;
    regole.regolamesi = a.lncalcmesi;
    regole.oggi = a.oggi;
    regole.esercur = odatigen ? odatigen->esercur : 0;
    regole.euro2001 = *euro;
    regole.lireineuro = [](double lire) { return ConvertiValuta(lire, VALUTA_LIRA, VALUTA_EURO); };

    // Missing data first: nothing is read or written then.
    if (!datisufficienti(scheda, regole))
        return esito;

    // The stored rows.
    if (a.lnesertrovati <= 0 && !piano.leggirecord(0, scheda.bene_id))
        return esito;
    // With lnesertrovati above 0 the rows already in the cursor are used; otherwise they have just
    // been read. From here on righe and posizioni run in parallel: entry i of one describes the
    // cursor row named by entry i of the other.
    const QList<int> posizioni = righeInOrdine(*righeCursore);
    QList<RigaPiano> righe;
    for (int p : posizioni)
        righe.append(leggiRigaPiano(*righeCursore, p));

    // righe is changed in place and may grow, but its first entries must keep their order, since
    // the write-back matches them to posizioni by index.
    const RisultatoPiano r = calcolapiano(scheda, righe, regole);
    // Copied before the completeness test, so the caller can read it even when the plan was not
    // completed.
    esito.senzaCambio = r.senzaCambio;
    if (!r.completo)
        return esito;
    if (!r.avviso.isEmpty())
        FaMyAlert(r.avviso);

    // Entries below the size of posizioni update existing rows and the rest are appended: with 3
    // rows found and 5 returned, 0 to 2 are overwritten or deleted and 3 and 4 are new. A deleted
    // row is only marked, so the remaining positions stay valid.
    for (int i = 0; i < righe.size(); ++i) {
        const RigaPiano &riga = righe.at(i);
        if (i < posizioni.size()) {
            if (riga.eliminata)
                righeCursore->cancella(posizioni.at(i));
            else
                scriviRigaPiano(*righeCursore, posizioni.at(i), riga, false);
            continue;
        }
        // Returns a fresh result, so nothing gathered so far can pass for a completed plan.
        if (!piano.nuovorecord())
            return EsitoPianoAmmto{};
        // nuovorecord has made the added row the current one, which is why its position is read
        // from the cursor here.
        scriviRigaPiano(*righeCursore, righeCursore->rigaCorrente(), riga, scheda.modif != 1);
    }
    // Written only when the computation gives an end year; otherwise the card keeps its own value.
    if (r.eserfine)
        carta->imposta(QStringLiteral("eserfine"), *r.eserfine);

    esito.completo = true;
    esito.annofine = r.annofine;
    esito.fondo = r.fondo;
    esito.ultimoanno = r.ultimoanno;
    return esito;
}

// Stops at the first defective card and does not say which it is. An empty result passes.
bool controllocespiti(const Risultato &cespiti, int lnvaluta)
{
    (void)lnvaluta;  // the year's currency plays no part in the check
    for (int i = 0; i < cespiti.righe(); ++i)
        if (difettocespite(leggischeda(cespiti, i)) != DifettoCespite::Nessuno)
            return false;
    return true;
}

// Adds the current year's depreciation to the account figures in conti, which must be modifiable.
// False means the figures cannot be relied on for depreciation; true also covers the case of no
// assets to compute. Assets skipped along the way do not change the result.
bool cespitiperbilan(Risultato &conti, int lnvalutaeser, int lncalcmesi, const QDate &oggi)
{
    if (!odbzelnor || !odatigen || !conti.modificabile())
        return false;
    const int anno = odatigen->esercur;
    WaitStart(QStringLiteral("Calcolo delle quote in ammortamento."));
    // Closes the wait message on every way out, the early returns included.
    struct FineAttesa {
        ~FineAttesa() { WaitEnd(); }
    } fineAttesa;

    // Fresh copies of the two views with their record cursors.
    const std::unique_ptr<CursoreVista> vistaCespite = CursoreVista::apri(QStringLiteral("W_CESPITI"), NomeUnico());
    const std::unique_ptr<CursoreVista> vistaPiano = CursoreVista::apri(QStringLiteral("W_CESPMOVI"), NomeUnico());
    if (!vistaCespite || !vistaPiano)
        return false;
    // These objects use the views through plain pointers. Being declared later, they are destroyed
    // first, while the views still exist.
    const auto oCespite = creasupercursor(odbzelnor, QStringLiteral("sc_cesp"), vistaCespite.get());
    const auto oPiano = creasupercursor(odbzelnor, QStringLiteral("sc_movcesp"), vistaPiano.get());
    auto *cespite = dynamic_cast<sc_cesp *>(oCespite.get());
    auto *piano = dynamic_cast<sc_movcesp *>(oPiano.get());
    if (!cespite || !piano)
        return false;
    piano->multirecord = true;

    // The assets still being depreciated whose current year the closing has not posted.
    const auto cespiti = odbzelnor->eseguiquery(
        {QStringLiteral("cespiti")},
        {QStringLiteral("bene_id"), QStringLiteral("tipoamto"), QStringLiteral("percord"), QStringLiteral("perceff"),
         QStringLiteral("percprimo"), QStringLiteral("costo"), QStringLiteral("dataacq"), QStringLiteral("percambile"),
         QStringLiteral("mesi"), QStringLiteral("contopatri"), QStringLiteral("contocosto"), QStringLiteral("contofondo"),
         QStringLiteral("contoinde"), QStringLiteral("valutabene")},
        QStringLiteral("eserfine <= 0 AND esercstop < ?"), QStringList{QStringLiteral("bene_id")}, {anno});
    if (!cespiti)
        return false;  // the link has handled the engine's error

    // One incomplete asset stops everything.
    if (cespiti->righe() > 0 && !controllocespiti(*cespiti, lnvalutaeser)) {
        FaMyAlert(QStringLiteral("Lo stato dell'archivio cespiti non consente il cacolo delle quote."));
        return false;
    }

    // Built once for all the assets: the loop changes values in conti but adds and moves no rows.
    const QHash<QString, int> righe = righePerConto(conti);
    // With lncalcmesi 3 only the cost side is added, and only to totcompe.
    const bool soloCosti = lncalcmesi == 3;
    for (int i = 0; i < cespiti->righe(); ++i) {
        // The card.
        if (!cespite->leggirecord(0, int(cespiti->intero(i, 0))) || cespite->cursore()->eof())
            continue;
        // Taken before the plan is computed, so the accounts and the percentage used below are
        // those stored on the card.
        const SchedaCespite scheda = leggischeda(*cespite->cursore());

        // Its plan through the current year; an asset that cannot be computed adds nothing.
        const EsitoPianoAmmto esito = pianoammto(*cespite, *piano, {2, 0, false, anno, lncalcmesi, oggi});
        // The call passes 2 as lnproven, which discards the previous asset's rows from the shared
        // plan cursor, and 0 as the count of rows found, which makes it read this asset's own. A
        // last year before the current one means there is no quota left to add.
        if (!esito.completo || anno > esito.ultimoanno)
            continue;

        // The current year's row of this computation.
        const CursoreVista &righePiano = *piano->cursore();
        // An optional keeps a missing row for the year apart from a quota of 0. The first live row
        // of the year is taken.
        std::optional<double> quota;
        for (int r = 0; r < righePiano.righe() && !quota; ++r)
            if (!righePiano.cancellata(r) && righePiano.valore(r, QStringLiteral("eserc")).toInt() == anno)
                quota = righePiano.valore(r, QStringLiteral("quota")).toDouble();
        if (!quota)
            continue;
        const double q = *quota;
        // Only the non-deductible part is rounded and the deductible one is the difference, so the
        // two always add up to the quota. With 333.33 at 80%, 266.664 becomes 266.66 and the rest
        // is 66.67; rounding both separately could lose or add a cent.
        const double n = scheda.percambile > 0 ? Arrotonda(q * scheda.percambile / 100, lnvalutaeser) : 0;
        const double d = q - n;

        // The depreciation side.
        if (!soloCosti) {
            // Indirect depreciation goes to the fund account: a quota of 480 lowers its totals by
            // 480 and raises its credit columns by 480. Assets of another type lower the asset
            // account itself, in totals and debit columns alike.
            if (scheda.tipoamto == 1) {
                aggiungi(conti, righe, scheda.contofondo, "totcompe", -q);
                aggiungi(conti, righe, scheda.contofondo, "totcassa", -q);
                aggiungi(conti, righe, scheda.contofondo, "averecompe", q);
                aggiungi(conti, righe, scheda.contofondo, "averecassa", q);
            } else {
                for (const char *campo : {"totcompe", "darecompe", "totcassa", "darecassa"})
                    aggiungi(conti, righe, scheda.contopatri, campo, -q);
            }
        }

        // The deductible and non-deductible costs.
        const auto costo = [&](const QString &conto, double importo) {
            Arrotonda(importo, lnvalutaeser);
            // A zero part is skipped, so a card without non-deductible cost needs no contoinde.
            if (stessoImporto(importo, 0, lnvalutaeser))
                return;
            aggiungi(conti, righe, conto, "totcompe", importo);
            if (!soloCosti) {
                for (const char *campo : {"darecompe", "totcassa", "darecassa"})
                    aggiungi(conti, righe, conto, campo, importo);
                return;
            }
            const QString id = conto.trimmed();
            // In this mode the summary rows are updated here too: for account 302001 the amount
            // also goes to 302000 and 300000. Otherwise only the account's own row changes.
            aggiungi(conti, righe, id.left(3) + QStringLiteral("000"), "totcompe", importo);
            aggiungi(conti, righe, id.left(1) + QStringLiteral("00000"), "totcompe", importo);
        };
        costo(scheda.contocosto, d);
        costo(scheda.contoinde, n);
    }
    // The plans computed are not stored: the cursors revert them as they are released.
    return true;
}

// Fills the service table with this subsystem's functions, the closing quotas and the demo data
// included. ritiraServiziCespiti must clear the same entries, so a service added here belongs
// there as well.
void registraServiziCespiti()
{
    ServiziContabili &s = servizi();
    s.pianoammto = pianoammto;
    s.controllocespiti = controllocespiti;
    s.cespitiperbilan = cespitiperbilan;
    s.quotechiusura = quotechiusura;
    s.cespitiDemo = popolaCespitiDemo;
}

// After this the entries are null, so the services must be registered again before anyone calls
// them.
void ritiraServiziCespiti()
{
    ServiziContabili &s = servizi();
    s.pianoammto = nullptr;
    s.controllocespiti = nullptr;
    s.cespitiperbilan = nullptr;
    s.quotechiusura = nullptr;
    s.cespitiDemo = nullptr;
}

} // namespace tavrin
