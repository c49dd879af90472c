/*
 * Stores and removes journal entries inside a transaction that the caller opens and ends; nothing
 * here commits or rolls back. A new entry first gets its ids from `numeraPartita`, then
 * `scriviTestataERighe` writes the header and the lines through `scriviRigaTabella`, which checks
 * and normalises the values of a row before running its statement. The statement texts and field
 * definitions are kept per thread and reused from row to row. After a false the caller must roll
 * back, since earlier statements may already have run.
 */
#include "library/core/archiviopartite.h"
#include "frame/core/database_link.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/importi.h"

namespace tavrin {

namespace {

// What the writes of one table's rows need, found once per table, fields and schema: each
// field's definition and the two statements' texts.
struct Scrittura {
    QString tabella;
    QString schema;
    // The schema registry's version when the definitions were looked up. They are plain pointers
    // into the registry, so an entry with another version is not reused.
    quint64 versione = 0;
    QStringList campi;
    std::vector<const DefCampo *> definizioni;  // null for a field the schema does not define
    QString aggiornamento;                       // UPDATE of every field but the key, by the key
    QString inserimento;
};

const Scrittura &scrittura(const QString &schema, const QString &tabella, const QStringList &campi)
{
    // One list per thread, so no lock is needed. The reference returned is good only until the
    // next call on the same thread, which may move or erase the elements.
    thread_local std::vector<Scrittura> note;
    const quint64 versione = RegistroSchema::istanza().versione();
    for (const Scrittura &s : note)
        if (s.tabella == tabella && s.schema == schema && s.versione == versione && s.campi == campi)
            return s;
    Scrittura s{tabella, schema, versione, campi, {}, {}, {}};
    const DefTabella *t = RegistroSchema::istanza().tabella(tabella);
    for (const QString &c : campi)
        s.definizioni.push_back(t ? t->campo(c) : nullptr);
    const QString nome = schema + QLatin1Char('.') + tabella;
    QStringList assegna, segni;
    // Starts at 1 because field 0 is the key. The fields id, nome, nota give "SET nome = ?, nota =
    // ? WHERE id = ?", while the INSERT lists all three in their own order.
    for (int i = 1; i < campi.size(); ++i)
        assegna << campi.at(i) + QStringLiteral(" = ?");
    for (int i = 0; i < campi.size(); ++i)
        segni << QStringLiteral("?");
    if (!campi.isEmpty())
        s.aggiornamento =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(nome, assegna.join(QStringLiteral(", ")), campi.at(0));
    s.inserimento = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(nome, campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
    // A few tables are written this way: the texts of one that is not written any more go.
    if (note.size() >= 8)
        note.erase(note.begin());
    note.push_back(std::move(s));
    return note.back();
}

} // namespace

// `campi` must not be empty and `valori` must hold one value for each field, in the same order.
// The first loop checks the whole row before a statement runs, so a refused row leaves the table
// untouched.
bool scriviRigaTabella(database_link &link, const QString &tabella, const QStringList &campi, const QVariantList &valori,
                       bool soloNuova)
{
    const Scrittura &s = scrittura(link.schema(), tabella, campi);
    // An amount the column cannot hold to the cent is refused, never stored without its cents.
    for (int i = 0; i < campi.size() && i < valori.size(); ++i) {
        const DefCampo *campo = s.definizioni[size_t(i)];
        if (campo && !numeroScrivibile(*campo, valori.at(i))) {
            impostaErroreNumero(*campo, valori.at(i));
            return false;
        }
        if (campo && campo->tipo == TipoCampo::Doppio && !importoRegistrabile(valori.at(i).toDouble())) {
            impostaErrore(ERR_CONTINUA, QStringLiteral("Importo %1 non registrabile: supera il massimo di "
                                                       "9.999.999.999.999,99.")
                                            .arg(valori.at(i).toDouble(), 0, 'f', 2));
            return false;
        }
    }
    // The values normalised as the table stores them (texts cut and trimmed, amounts rounded).
    QVariantList v;
    v.reserve(campi.size());
    for (int i = 0; i < campi.size(); ++i) {
        const DefCampo *campo = s.definizioni[size_t(i)];
        // A field unknown to the schema is neither checked nor cut or rounded, only converted to a
        // parameter.
        v << (campo ? normalizzaScrittura(*campo, valori.at(i)) : database_link::valoreParametro(valori.at(i)));
    }
    if (!soloNuova) {
        // The UPDATE expects the key last: the values (7, "A", "B") are passed as ("A", "B", 7).
        QVariantList parametri = v.mid(1);
        parametri << v.at(0);
        int righe = 0;
        if (!link.eseguicomando(s.aggiornamento, parametri, &righe))
            return false;
        // PostgreSQL and SQLite count the rows matched, even when the values are unchanged, so 0
        // means that the key does not exist and the row has to be inserted.
        if (righe > 0)
            return true;
    }
    return link.eseguicomando(s.inserimento, v);
}


bool scriviTestataERighe(Transazione &t, Partita &partita, ScritturaPartita modo)
{
    const bool nuova = modo == ScritturaPartita::Nuova;
    if (!t.aperta())
        return false;
    TestataPartita &testa = partita.testata;
    if (testa.numreg <= 0)
        return false;
    // The ids are verified before the first statement, so an entry that was not numbered fails
    // without having written anything.
    for (const RigaPartita &r : partita.righe)
        if (r.id_movi <= 0)
            return false;
    database_link &link = t.link();
    if (!scriviRigaTabella(link, QStringLiteral("partcapo"), campiPartcapo(), valoriTestata(testa), nuova))
        return false;
    // The stored lines that are no longer part of the entry (a new one has none).
    QStringList segni;
    QVariantList parametri{testa.numreg};
    for (const RigaPartita &r : partita.righe) {
        segni << QStringLiteral("?");
        parametri << r.id_movi;
    }
    QString sql = QStringLiteral("DELETE FROM %1.partmovi WHERE numreg_id = ?").arg(link.schema());
    // An entry without lines leaves the condition out, because PostgreSQL rejects an empty `NOT IN
    // ()`; the DELETE then removes all its stored lines.
    if (!segni.isEmpty())
        sql += QStringLiteral(" AND id_movi NOT IN (%1)").arg(segni.join(QStringLiteral(", ")));
    if (!nuova && !link.eseguicomando(sql, parametri))
        return false;
    for (RigaPartita &r : partita.righe) {
        // These fields are set before `valoriRiga` reads the line. They change the caller's own
        // object and stay changed even if a later line fails.
        r.numreg_id = testa.numreg;
        r.datareg = testa.datareg;
        r.contoalfa = r.idConto();
        if (!scriviRigaTabella(link, QStringLiteral("partmovi"), campiPartmovi(), valoriRiga(r), nuova))
            return false;
    }
    return true;
}

bool bloccaPartita(Transazione &t, int numreg)
{
    if (!t.aperta())
        return false;
    database_link &link = t.link();
    if (link.motore() != Motore::PostgreSQL)
        return true;
    // Only a failed statement gives null. A number without a header row locks nothing and still
    // answers true, so this is no test that the entry exists.
    return link.eseguiquery2(QStringLiteral("SELECT numreg FROM %1.partcapo WHERE numreg = ? FOR UPDATE").arg(link.schema()),
                             {numreg}) != nullptr;
}

bool eliminaPartita(Transazione &t, int numreg)
{
    if (!t.aperta())
        return false;
    database_link &link = t.link();
    // The lines go before the header that they refer to, and a failure on them leaves the header
    // statement unrun.
    return link.eseguicomando(QStringLiteral("DELETE FROM %1.partmovi WHERE numreg_id = ?").arg(link.schema()), {numreg}) &&
           link.eseguicomando(QStringLiteral("DELETE FROM %1.partcapo WHERE numreg = ?").arg(link.schema()), {numreg});
}

bool numeraPartita(Partita &p)
{
    if (!ocursorid)
        return false;
    p.testata.numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
    if (p.testata.numreg <= 0)
        return false;
    // One call reserves the whole block: three lines with a first id of 41 get 41, 42 and 43. If
    // it fails, the header already carries its new number while the lines keep their old ids.
    int id = ocursorid->nuovoid(QStringLiteral("partmovi"), int(p.righe.size()));
    if (id <= 0)
        return false;
    for (RigaPartita &r : p.righe) {
        r.id_movi = id++;
        r.numreg_id = p.testata.numreg;
    }
    return true;
}

} // namespace tavrin
