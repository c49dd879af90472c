/*
 * Runs the journal queries on the global link `odbzelnor` and reshapes their cursors in memory.
 * Callers build a Condizione, the year-end exclusion is added to it, and `esegui` binds the values
 * and returns a writable cursor. The two list routines share `elencoPartite`, while the cash
 * journal goes through its rows once more to merge and drop lines. The protocol check is a list
 * run in check mode, which reports by message rather than by rows. The hooks that open the entry
 * form sit in one static, so they must be installed before ApriPartitaCont can open anything.
 */
#include "library/core/partitequery.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/argomentilistapartite.h"
#include "frame/core/registroazioni.h"
#include "frame/core/risultato.h"
#include "library/core/conti.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"
#include "library/core/tipocontabilita.h"

#include <QHash>

namespace tavrin {

namespace {

AperturaPartite &apertura()
{
    // Built at the first call, with both hooks empty until impostaAperturaPartite fills them.
    static AperturaPartite a;
    return a;
}

std::unique_ptr<Risultato> esegui(const QStringList &tabelle, const QStringList &campi, const Condizione &condizione,
                                  const QStringList &ordinamento)
{
    if (!odbzelnor)
        return nullptr;
    auto r = odbzelnor->eseguiquery(tabelle, campi, condizione.testo,
                                    ordinamento.isEmpty() ? std::nullopt : std::optional<QStringList>(ordinamento),
                                    condizione.valori);
    // The callers add columns, replace values and delete rows in the result, so it is made
    // writable here, before it leaves this function.
    if (r)
        odbzelnor->rendiquerymodificabile(*r);
    return r;
}

// The numbers of the entries of a cursor, in its visible order.
QList<qint64> numeriPartite(const Risultato &partite)
{
    QList<qint64> numeri;
    // A cursor without `numreg` gives an empty list, just as one without rows does.
    const int c = partite.indiceColonna(QStringLiteral("numreg"));
    if (c < 0)
        return numeri;
    for (int i = 0; i < partite.righe(); ++i)
        numeri << partite.intero(i, c);
    return numeri;
}

// The join of the lines to the entries of a cursor, with the exclusion.
Condizione righeDellePartite(const Risultato &partite)
{
    Condizione c(QStringLiteral("partcapo.numreg = partmovi.numreg_id"));
    c.e(Condizione::inElenco(*odbzelnor, QStringLiteral("partcapo.numreg"), numeriPartite(partite)));
    return c;
}

void controllaSequenza(const Risultato &r)
{
    const int cProt = r.indiceColonna(QStringLiteral("protocollo"));
    const int cData = r.indiceColonna(QStringLiteral("datareg"));
    // Starting from 0 makes 1 the first protocol accepted. The first row's own date is the
    // starting date, so that row can't fail on its date.
    qint64 ultimo = 0;
    QDate ultimaData = r.righe() > 0 ? r.data(0, cData) : QDate();
    for (int i = 0; i < r.righe(); ++i) {
        const qint64 protocollo = r.intero(i, cProt);
        const QDate data = r.data(i, cData);
        // The two protocol tests together let through just `ultimo + 1`; equal dates pass. With 1,
        // 2, 4 the third row has `ultimo` 2, and 4 > 3 reports number 4; with 1, 2, 2 the repeated
        // 2 is reported. The first break ends the check.
        if (protocollo <= ultimo || data < ultimaData || protocollo > ultimo + 1) {
            FaMyAlert(QStringLiteral("Protocolli non in ordine dal n. ") + QString::number(protocollo));
            return;
        }
        ultimo = protocollo;
        ultimaData = data;
    }
    FaMyAlert(QStringLiteral("Protocollo acquisti in corretta sequenza."));
}

} // namespace

Condizione esclusioneFineAnno()
{
    // A company on cash balances drops the "COM" pair and keeps its "CAS" entries; the others do
    // the reverse. Both codes are bound as values, so the condition adds two placeholders to
    // whatever it is joined to.
    const bool cassa = saldiCassa(qualecont());
    return Condizione(QStringLiteral("substr(partcapo.codpartita, 1, 7) <> ? AND substr(partcapo.codpartita, 1, 7) <> ?"),
                      cassa ? QVariantList{QStringLiteral("CHIUCOM"), QStringLiteral("APRECOM")}
                            : QVariantList{QStringLiteral("CHIUCAS"), QStringLiteral("APRECAS")});
}

namespace {

// The entry list over the tables and fields: the exclusion appended, the special sort, then the
// protocol check or the currencies of the rows (see ListaPartite). `valoriCampi` are the values
// of the placeholders in the fields, which come before those of the condition.
int elencoPartite(std::unique_ptr<Risultato> &cursore, const QStringList &tabelle, const QStringList &campi,
                  const QVariantList &valoriCampi, Condizione &condizione, const QStringList &ordinamento,
                  bool &valutaMista, int ordineSpeciale, bool controlloProtocollo)
{
    // The old cursor goes first, so a failed query leaves the caller with null and not with rows
    // of an earlier list.
    cursore.reset();
    // This changes the caller's own condition: passing the same object to a second list would
    // append the exclusion again.
    condizione.e(esclusioneFineAnno());
    // A special sort orders by the document's number in memory; the stored order is the number's.
    const QStringList ordine = ordineSpeciale > 0 ? QStringList{QStringLiteral("partcapo.numreg")} : ordinamento;
    // Values bind by position, and the SELECT list is written before the WHERE, hence
    // `valoriCampi` in front.
    cursore = esegui(tabelle, campi, Condizione(condizione.testo, valoriCampi + condizione.valori), ordine);
    if (!cursore)
        return -1;
    Risultato &r = *cursore;
    // Sorting on the number and not on the text puts document "9" before "10/A", which a text
    // order would reverse. The column has to be added before the loop can fill it; the second
    // member of the sort key is true for descending.
    if (ordineSpeciale > 0) {
        const int cNum = r.aggiungiColonna(QStringLiteral("numfat"), TipoColonna::Intero);
        const int cDoc = r.indiceColonna(QStringLiteral("codocum"));
        for (int i = 0; i < r.righe(); ++i)
            r.sostituisci(i, cNum, numeroDocumento(r.testo(i, cDoc)));
        r.ordina({{QStringLiteral("numfat"), ordineSpeciale != 1}});
    }
    // Check mode leaves before the currency count, so `valutaMista` keeps the caller's value.
    if (controlloProtocollo) {
        controllaSequenza(r);
        return 0;
    }
    const int cValuta = r.indiceColonna(QStringLiteral("valuta"));
    // Currency 1 is the lira. The flag is lowered here but never raised, so the caller must pass
    // it in as true to learn of a mix: 3 rows in lire and 2 others leave it true, 5 in lire or an
    // empty list make it false.
    int lire = 0, altre = 0;
    for (int i = 0; i < r.righe(); ++i)
        (r.intero(i, cValuta) == 1 ? lire : altre)++;
    if (lire == 0 || altre == 0)
        valutaMista = false;
    r.primo();
    return r.righe();
}

QStringList campiElenco()
{
    // The cast gives `scaduto` a floating type; a bare 0 would make an integer column, unfit for
    // amounts with decimals.
    return {QStringLiteral("partcapo.*"), QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS scaduto")};
}

// The lines of the entry of the outer row that satisfy the line condition, as the FROM and WHERE
// of a subquery.
QString righeDellaPartita(const Condizione &riga)
{
    const QString schema = odbzelnor ? odbzelnor->schema() : QString();
    // The parentheses keep an OR inside `riga` from escaping the link to the outer entry. Just the
    // text is used here: whoever inserts this fragment must bind `riga.valori` once for each time
    // it appears, and `riga` must have some text.
    return QStringLiteral("FROM ") + schema +
           QStringLiteral(".partmovi WHERE partmovi.numreg_id = partcapo.numreg AND (") + riga.testo + QLatin1Char(')');
}

} // namespace

int ListaPartite(std::unique_ptr<Risultato> &cursore, Condizione &condizione, const QStringList &ordinamento,
                 bool &valutaMista, int ordineSpeciale, bool controlloProtocollo, bool conRighe)
{
    QStringList tabelle{QStringLiteral("partcapo")};
    QStringList campi = campiElenco();
    // With the join an entry comes back once per matching line, so the row count is then one of
    // lines. The join condition itself must already be in `condizione`, or the two tables would be
    // multiplied.
    if (conRighe) {
        tabelle << QStringLiteral("partmovi");
        campi << QStringLiteral("partmovi.codiva");
    }
    return elencoPartite(cursore, tabelle, campi, {}, condizione, ordinamento, valutaMista, ordineSpeciale,
                         controlloProtocollo);
}

int ListaPartiteConRiga(std::unique_ptr<Risultato> &cursore, Condizione &condizione, const Condizione &riga,
                        const QStringList &ordinamento, bool &valutaMista, int ordineSpeciale)
{
    // Tested before the fragments are built, because they need the link's schema; the answer is
    // the same as for a failed query.
    if (!odbzelnor) {
        cursore.reset();
        return -1;
    }
    // Each entry once: the line condition is a question asked of the entry's lines, not a join.
    condizione.e(
        Condizione(QStringLiteral("EXISTS (SELECT 1 ") + righeDellaPartita(riga) + QLatin1Char(')'), riga.valori));
    QStringList campi = campiElenco();
    // The line condition now stands twice in the statement, here and in the EXISTS. A `riga` with
    // one value therefore binds it twice: first through `valoriCampi` for this field, then within
    // the condition. The LIMIT keeps the subquery to a single value when several lines match.
    campi << QStringLiteral("(SELECT partmovi.codiva ") + righeDellaPartita(riga) +
                 QStringLiteral(" ORDER BY partmovi.id_movi LIMIT 1) AS codiva");
    return elencoPartite(cursore, {QStringLiteral("partcapo")}, campi, riga.valori, condizione, ordinamento,
                         valutaMista, ordineSpeciale, false);
}

bool ControlloProtocolloAcquisti()
{
    if (!odatigen)
        return false;
    // Without company data there are no year limits to ask for, hence the early exit above.
    Condizione c = Condizione::tra(QStringLiteral("partcapo.datareg"), odatigen->esercinit, odatigen->esercend);
    c.e(Condizione::uguale(QStringLiteral("partcapo.settore"), SETTORE_ACQUISTI));
    // Every purchase entry with a protocol of its own.
    Condizione proprio(QStringLiteral("partcapo.codspesa > ? AND partcapo.tipo = ?"), {CODSPESA_MOVIMENTO, 0});
    // The alternatives are gathered in a condition of their own and then joined to year and sector
    // in one step. The "FC" test reads the second and third characters of `codpartita`, whatever
    // the first one is.
    proprio.o(Condizione(QStringLiteral("partcapo.codspesa = ? AND substr(partcapo.codpartita, 2, 2) = ?"),
                         {CODSPESA_MOVIMENTO, QStringLiteral("FC")}));
    proprio.o(Condizione::uguale(QStringLiteral("partcapo.tipofatven"), TIPOFATVEN_ATTIVAZIONE_IVA));
    c.e(proprio);
    std::unique_ptr<Risultato> cursore;
    bool mista = false;
    // The check compares neighbouring rows, so the protocol must be the first sort key. It answers
    // 0 even when the sequence is broken, so true means that the check ran, not that the protocols
    // are in order.
    return ListaPartite(cursore, c, {QStringLiteral("partcapo.protocollo"), QStringLiteral("partcapo.numreg")}, mista,
                        0, true) >= 0;
}

std::unique_ptr<Risultato> ListaCompletaPartite(const Risultato *partite, const QString &primaChiave,
                                                const Condizione &condizione)
{
    if (!odbzelnor)
        return nullptr;
    // With a cursor given, `condizione` is ignored altogether; the entries are then chosen by
    // their numbers alone.
    Condizione c = partite ? righeDellePartite(*partite) : condizione;
    c.e(esclusioneFineAnno());
    QStringList ordine;
    // A blank key is left out, as it would put an empty term in the ORDER BY. The two fixed keys
    // keep the lines of an entry in line order.
    if (!primaChiave.trimmed().isEmpty())
        ordine << primaChiave;
    ordine << QStringLiteral("partcapo.numreg") << QStringLiteral("partmovi.id_movi");
    return esegui({QStringLiteral("partcapo"), QStringLiteral("partmovi")},
                  {QStringLiteral("partmovi.numreg_id"), QStringLiteral("partmovi.dareavere"), QStringLiteral("partmovi.importo"),
                   QStringLiteral("partmovi.codiva"), QStringLiteral("partmovi.codnatura"),
                   QStringLiteral("partmovi.contoalfa"), QStringLiteral("partcapo.*")},
                  c, ordine);
}

std::unique_ptr<Risultato> Primanota(const Risultato &partite)
{
    if (!odbzelnor || !odatigen)
        return nullptr;
    // Without the configured accounts the advances can't be told from other lines, so no journal
    // is made.
    const auto conti = contiImpostazioni();
    if (!conti)
        return nullptr;
    const QString &antnimp = conti->antnimp;
    Condizione c = righeDellePartite(partite);
    c.e(esclusioneFineAnno());
    QStringList campi{QStringLiteral("partmovi.dareavere"), QStringLiteral("partmovi.importo"),
                      QStringLiteral("partmovi.contoalfa")};
    for (const char *campo : {"numreg", "datareg", "importot", "codocum", "datadocum", "codspesa", "settore", "tipo",
                              "totiva", "ritirpef", "ritprevi", "codcliforn", "denom", "protocollo", "causale", "valuta"})
        campi << QStringLiteral("partcapo.") + QString::fromLatin1(campo);
    campi << QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS spenimp");
    // The loop below recognises a new entry by a change of `numreg`, so the lines of an entry must
    // be adjacent; the number after the date ensures it.
    auto r = esegui({QStringLiteral("partcapo"), QStringLiteral("partmovi")}, campi, c,
                    {QStringLiteral("partcapo.datareg"), QStringLiteral("partcapo.numreg"), QStringLiteral("partmovi.id_movi")});
    if (!r)
        return nullptr;
    const int cConto = r->indiceColonna(QStringLiteral("contoalfa"));
    const int cLato = r->indiceColonna(QStringLiteral("dareavere"));
    const int cImporto = r->indiceColonna(QStringLiteral("importo"));
    const int cNumreg = r->indiceColonna(QStringLiteral("numreg"));
    const int cSpenimp = r->indiceColonna(QStringLiteral("spenimp"));
    // Remembers the answer for each account, so GetContoCassaBanca is called once per distinct
    // account and not once per line.
    QHash<QString, bool> cassaBanca;
    auto diCassa = [&cassaBanca](const QString &conto) {
        auto it = cassaBanca.find(conto);
        if (it == cassaBanca.end())
            it = cassaBanca.insert(conto, GetContoCassaBanca(conto));
        return *it;
    };
    int testa = -1;
    qint64 numreg = 0;
    double anticipi = 0;
    // The index doesn't advance in the loop header: after a deletion the next line has moved into
    // position `i` and must be examined there.
    for (int i = 0; i < r->righe();) {
        // `testa` is the head row of the current entry. Rows are deleted only after it, so its
        // index stays valid until the next entry begins.
        if (testa < 0 || r->intero(i, cNumreg) != numreg) {
            testa = i;
            numreg = r->intero(i, cNumreg);
            anticipi = 0;
        }
        const QString conto = r->testo(i, cConto).trimmed();
        const bool anticipo = !antnimp.isEmpty() && conto == antnimp;
        // The running sum is written to the head at once, before this line may be deleted. Amounts
        // add up whatever their side.
        if (anticipo) {
            anticipi += r->numero(i, cImporto);
            r->sostituisci(testa, cSpenimp, anticipi);
        }
        const bool cassa = diCassa(conto);
        // An entry with lines cost 100, advance 20 and bank 120 ends as two rows: the cost line
        // blanked as head with `spenimp` 20, and the bank line with 120.
        if (i != testa && !cassa) {
            r->cancella(i);
            continue;
        }
        // The head is kept even when its account doesn't belong in the journal, because it carries
        // the header fields and `spenimp`; just the line's own data are cleared.
        if (i == testa && !cassa && !anticipo) {
            r->sostituisci(i, cConto, QString());
            r->sostituisci(i, cLato, QString());
            r->sostituisci(i, cImporto, 0.0);
        }
        ++i;
    }
    r->primo();
    return r;
}

AperturaPartite impostaAperturaPartite(AperturaPartite a)
{
    // After the swap `a` holds the former hooks, which are returned so that the caller can put
    // them back later.
    std::swap(apertura(), a);
    return a;
}

void ApriPartitaCont(int numreg)
{
    const AperturaPartite &a = apertura();
    // Each hook is tested before its call, since calling an empty std::function throws. With no
    // `apri` installed a valid number does nothing.
    if (a.aperta && a.aperta())
        FaMyAlert(QStringLiteral("Risulta già aperta una partita."));
    if (numreg > 0) {
        if (a.apri)
            a.apri(numreg);
    } else {
        FaMyAlert(QStringLiteral("Non risulta selezionata alcuna partita."));
    }
}

void registraAzioniLibreria()
{
    // The menu's purchase protocol check: the check selects every purchase entry with a protocol
    // of its own.
    registraAzioneTipizzata<ArgomentiListaPartite>(QStringLiteral("ListaPartite"),
                                                   [](const ArgomentiListaPartite &argomenti) -> QVariant {
                                                       // The other arguments of the action are not looked
                                                       // at: without the check flag no list is run and the
                                                       // answer is an empty QVariant.
                                                       if (argomenti.controlloProtocollo)
                                                           return ControlloProtocolloAcquisti();
                                                       return QVariant();
                                                   });
}

} // namespace tavrin
