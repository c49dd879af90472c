/*
 * Copies one company's general data (chart of accounts, causes, VAT codes, currencies and the
 * like, plus part of its settings row) into another that has no entries yet. The version taking
 * archives opens both links and passes them to the one that does the work. That one checks the
 * destination, reads the source tables and settings into memory, then in one transaction replaces
 * the tables, updates the settings, creates the zero totals and raises the id counters. Success is
 * reported only after the commit.
 */
#include "schema/core/datigenerali.h"
#include "frame/core/database_link.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace tavrin {

namespace {

// The settings row's fields that belong to the firm or to its own history, not to its way of
// keeping the books.
bool campoDellAzienda(const QString &campo)
{
    // What is not named here is copied: a field added to `datigen` passes to the other company
    // unless it is listed or has one of the endings below.
    static const QStringList propri = {
        QStringLiteral("id"),         QStringLiteral("pathmac"),    QStringLiteral("pathwin"),
        QStringLiteral("pathlinux"),  QStringLiteral("id_tavrin"),  QStringLiteral("qualecont"),
        QStringLiteral("esercur"),    QStringLiteral("oktabelle"),  QStringLiteral("ultfilegot"),
        QStringLiteral("riportofat"), QStringLiteral("ripdatafat"), QStringLiteral("riportnote"),
        QStringLiteral("ripdatanot"), QStringLiteral("riportoacq"), QStringLiteral("riportocro"),
        QStringLiteral("datanewcon"),
    };
    return propri.contains(campo, Qt::CaseInsensitive) || campo.endsWith(QLatin1String("datamdf")) ||
           campo.endsWith(QLatin1String("utemdf"));
}

const DefTabella *definizione(const QString &nome)
{
    const QList<DefTabella> &tabelle = tabelleAzienda();
    // The pointer refers to an element of the list returned by reference and is not owned by the
    // caller.
    const auto it = std::find_if(tabelle.cbegin(), tabelle.cend(), [&](const DefTabella &t) { return t.nome == nome; });
    return it == tabelle.cend() ? nullptr : &*it;
}

// The id counters named like the table, for the tables whose key the counters give.
const char *const CONTATORI[][2] = {
    {"causcapo", "id_causc"}, {"causmovi", "id_causm"}, {"fcodiva", "id_codiva"}, {"fvalute", "id_valuta"}};

// An empty message is given where a database call failed, a text where the import itself refuses.
EsitoDatiGenerali rifiuto(const QString &messaggio) { return {false, 0, messaggio}; }

std::optional<qint64> conta(database_link &link, const QString &tabella)
{
    const auto r = link.eseguiquery2(QStringLiteral("SELECT count(*) FROM %1.%2").arg(link.schema(), tabella));
    // A count that could not be read must not pass for zero, or a company with entries would look
    // new.
    if (!r || r->righe() != 1)
        return std::nullopt;
    return r->intero(0, 0);
}

bool apri(database_link &link, const ArchivioDatiGenerali &a)
{
    // A service name takes precedence; the folder is used only when there is none.
    if (!a.servizio.isEmpty())
        return link.connettidatabase(QString(), false, true, a.servizio);
    return link.connettidatabase(QDir(a.cartella).filePath(FILE_AZIENDA), false, false);
}

} // namespace

const QStringList &tabelleDatiGenerali()
{
    // This one list drives both the reading and the copying, in this order. A name without a
    // definition among the company's tables makes the whole import refuse.
    static const QStringList t = {
        QStringLiteral("pconti"),   QStringLiteral("fcodiva"),  QStringLiteral("fvalute"), QStringLiteral("econricl"),
        QStringLiteral("causcapo"), QStringLiteral("causmovi"), QStringLiteral("condpag"), QStringLiteral("catbeni"),
        QStringLiteral("contiexp"),
    };
    return t;
}

EsitoDatiGenerali importaDatiGenerali(database_link &origine, database_link &destinazione)
{
    // A company that already keeps books is never overwritten: a failed count refuses too.
    for (const QString &t : {QStringLiteral("partcapo"), QStringLiteral("conteser")}) {
        const std::optional<qint64> n = conta(destinazione, t);
        if (!n)
            return rifiuto(QString());
        if (*n > 0)
            return rifiuto(QStringLiteral("L'azienda di destinazione ha già registrazioni o totali: i dati generali si "
                                          "prendono da un'altra azienda solo per un'azienda nuova."));
    }
    // Everything is read first, outside the transaction of the copy.
    struct Letta {
        const DefTabella *def;
        // The order of these names ties the steps together: value `c` of a row read belongs to
        // field `c`, and is bound to column `c` of the insert.
        QStringList campi;
        std::unique_ptr<Risultato> righe;
    };
    std::vector<Letta> lette;
    for (const QString &nome : tabelleDatiGenerali()) {
        const DefTabella *def = definizione(nome);
        if (!def)
            return rifiuto(QStringLiteral("Tabella %1 sconosciuta.").arg(nome));
        Letta l{def, def->nomiCampi(), nullptr};
        // The columns are named one by one, so the result does not depend on how either database
        // orders them.
        l.righe = origine.eseguiquery2(QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY %4")
                                           .arg(l.campi.join(QStringLiteral(", ")), origine.schema(), nome,
                                                def->chiavePrimaria));
        if (!l.righe)
            return rifiuto(QString());
        lette.push_back(std::move(l));
    }
    const DefTabella *datigen = definizione(QStringLiteral("datigen"));
    if (!datigen)
        return rifiuto(QStringLiteral("Tabella datigen sconosciuta."));
    QStringList impostazioni;
    // The settings row is updated rather than replaced, so the fields left out here keep the
    // destination's values.
    for (const QString &c : datigen->nomiCampi())
        if (!campoDellAzienda(c))
            impostazioni << c;
    const auto riga = origine.eseguiquery2(
        QStringLiteral("SELECT %1 FROM %2.datigen WHERE id = 1").arg(impostazioni.join(QStringLiteral(", ")), origine.schema()));
    if (!riga)
        return rifiuto(QString());
    if (riga->righe() != 1)
        return rifiuto(QStringLiteral("L'azienda di origine non ha la riga delle impostazioni generali."));

    const QString s = destinazione.schema();
    EsitoDatiGenerali esito;
    // Opened only once all the source data is in memory. Each return from here to the commit
    // leaves the work uncommitted, so the destination must not be written before this point.
    Transazione tx(destinazione);
    if (!tx.aperta())
        return rifiuto(QString());
    for (const Letta &l : lette) {
        const QString nome = l.def->nome;
        // The source rows arrive with their own keys, which could clash with rows the new company
        // was created with.
        if (!destinazione.eseguicomando(QStringLiteral("DELETE FROM %1.%2").arg(s, nome)))
            return rifiuto(QString());
        QStringList segni;
        for (qsizetype i = 0; i < l.campi.size(); ++i)
            segni << QStringLiteral("?");
        const QString inserimento = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                        .arg(s, nome, l.campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
        for (int r = 0; r < l.righe->righe(); ++r) {
            QVariantList valori;
            for (int c = 0; c < l.campi.size(); ++c)
                valori << l.righe->valore(r, c);
            if (!destinazione.eseguicomando(inserimento, valori))
                return rifiuto(QString());
            // Counts the rows of the copied tables only; the settings update and the totals rows
            // created below are not included.
            ++esito.righe;
        }
    }
    QStringList assegnazioni;
    QVariantList valori;
    for (int c = 0; c < impostazioni.size(); ++c) {
        // Assignments and values follow the same order, the one in which the settings were
        // selected.
        assegnazioni << impostazioni.at(c) + QStringLiteral(" = ?");
        valori << riga->valore(0, c);
    }
    if (!destinazione.eseguicomando(
            QStringLiteral("UPDATE %1.datigen SET %2 WHERE id = 1").arg(s, assegnazioni.join(QStringLiteral(", "))), valori))
        return rifiuto(QString());
    // A zero totals row of every year for every account of the chart, as the chart's editor
    // gives a new account: the saves post to the rows there are. Their ids from the counter,
    // advanced here.
    const auto anni = destinazione.eseguiquery2(QStringLiteral("SELECT id_anno FROM %1.eserc ORDER BY id_anno").arg(s));
    // Read after the copy and inside the same transaction, so these are the accounts just taken
    // from the source, while the years are the destination's own.
    const auto conti = destinazione.eseguiquery2(QStringLiteral("SELECT id FROM %1.pconti ORDER BY id").arg(s));
    const auto primo =
        destinazione.eseguiquery2(QStringLiteral("SELECT nextid FROM %1.ids WHERE trim(tabella) = 'conteser'").arg(s));
    // A missing counter gets its own message; without it the new totals rows could have no ids.
    if (!anni || !conti || !primo || primo->righe() != 1)
        return rifiuto(primo && primo->righe() != 1 ? QStringLiteral("Manca il contatore dei totali (conteser).")
                                                     : QString());
    // With a counter at 1, two years and three accounts, the rows take ids 1 to 6 and the counter
    // is written back as 7.
    qint64 id = std::max<qint64>(1, primo->intero(0, 0));
    for (int a = 0; a < anni->righe(); ++a)
        for (int c = 0; c < conti->righe(); ++c) {
            // Only the keys are given; the other columns take their defaults. `conteser` was found
            // empty at the start, so no year and account pair can already be there.
            if (!destinazione.eseguicomando(
                    QStringLiteral("INSERT INTO %1.conteser (id_rec, id_anno, vocepianoc) VALUES (?, ?, ?)").arg(s),
                    {id, anni->intero(a, 0), conti->testo(c, 0).trimmed()}))
                return rifiuto(QString());
            ++id;
        }
    // `id` is now one past the last used. Rows and counter change in the same transaction, so
    // neither can be stored without the other.
    if (!destinazione.eseguicomando(QStringLiteral("UPDATE %1.ids SET nextid = ? WHERE trim(tabella) = 'conteser'").arg(s),
                                    {id}))
        return rifiuto(QString());
    // The counters give ids after the ones copied.
    for (const auto &c : CONTATORI) {
        const QString tabella = QString::fromLatin1(c[0]);
        // An empty table gives 0 instead of null, so its next id becomes 1.
        const auto massimo = destinazione.eseguiquery2(
            QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2.%3").arg(QString::fromLatin1(c[1]), s, tabella));
        if (!massimo || massimo->righe() != 1)
            return rifiuto(QString());
        const qint64 prossimo = massimo->intero(0, 0) + 1;
        // The last condition lets a counter only rise. If the highest copied id is 40, a counter
        // at 10 becomes 41 and one at 60 stays, so an id in use is not given out again.
        if (!destinazione.eseguicomando(
                QStringLiteral("UPDATE %1.ids SET nextid = ? WHERE trim(tabella) = ? AND nextid < ?").arg(s),
                {prossimo, tabella, prossimo}))
            return rifiuto(QString());
    }
    if (!tx.commit())
        return rifiuto(QString());
    esito.riuscito = true;
    return esito;
}

EsitoDatiGenerali importaDatiGenerali(const ArchivioDatiGenerali &origine, const ArchivioDatiGenerali &destinazione)
{
    // The same service name means the same company. With neither naming a service, the folders
    // decide, compared as QDir so that two spellings of one folder still match. Copying a company
    // onto itself must stop here, before its tables are emptied and rewritten.
    if (origine.servizio == destinazione.servizio &&
        (origine.servizio.isEmpty() ? QDir(origine.cartella) == QDir(destinazione.cartella) : true))
        return rifiuto(QStringLiteral("L'azienda di origine e quella di destinazione sono la stessa."));
    database_link da;
    if (!apri(da, origine))
        return rifiuto(QString());
    database_link a;
    if (!apri(a, destinazione))
        return rifiuto(QString());
    return importaDatiGenerali(da, a);
}

} // namespace tavrin
