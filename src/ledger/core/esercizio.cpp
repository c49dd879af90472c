/*
 * Moves one fiscal year between its table row and an Esercizio, and builds the statements that
 * read and update it. The column names, the value list and the comparison of two records all
 * expand the same macro list, so a field's position means the same thing in each of them. Updates
 * pass through scriviCampi, which takes such positions and needs an open transaction.
 * rigaEsercizioVariata applies the same changes to a result already in memory, using the same
 * value conversion as the update.
 */
#include "ledger/core/esercizio.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/defschema.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "library/core/valoricampo.h"
#include "frame/core/transazione.h"

#include <vector>

namespace tavrin {

namespace {

LetturaEsercizio leggi(database_link &link, int anno, bool perAggiornare)
{
    QString sql = QStringLiteral("SELECT * FROM %1.eserc WHERE id_anno = ?").arg(link.schema());
    // SQLite holds the write lock of BEGIN IMMEDIATE already; PostgreSQL locks the row.
    if (perAggiornare && link.motore() == Motore::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    // Starts with `ok` false, so the early return below reports a failed query; a year without a
    // row comes back with `ok` true and no record.
    LetturaEsercizio esito;
    const auto r = link.eseguiquery2(sql, {anno});
    if (!r)
        return esito;
    esito.ok = true;
    if (r->righe() > 0)
        esito.esercizio = esercizioDaRiga(*r, 0);
    return esito;
}

} // namespace

// For example, year 2001 with currency 1 stays 1, while year 2002 with currency 1 gives 2.
int valutaLibriAnno(int anno, int valuta) { return anno >= 2002 ? 2 : valuta; }

Esercizio nuovoEsercizio(int anno, int natura, int valuta)
{
    Esercizio e;
    e.id_anno = anno;
    e.natura = natura;
    e.n2fnonstd = QStringLiteral("B");
    e.valutaeser = valutaLibriAnno(anno, valuta);
    return e;
}

const QStringList &campiEserc()
{
// The member's name becomes the column name as it is spelled, so renaming a field in the macro
// list also changes the SQL.
#define TAVRIN_NOME(tipo, nome) QStringLiteral(#nome),
    static const QStringList campi{TAVRIN_CAMPI_ESERC(TAVRIN_NOME)};
#undef TAVRIN_NOME
    return campi;
}

Esercizio esercizioDaRiga(const Risultato &r, int riga)
{
    // Columns are found by name, so their order in the result doesn't matter.
    Esercizio e;
#define TAVRIN_LEGGI(tipo, nome)                                                                          \
    if (const int c = r.indiceColonna(QStringLiteral(#nome)); c >= 0)                                     \
        e.nome = comeValore<tipo>(r.valore(riga, c));
    TAVRIN_CAMPI_ESERC(TAVRIN_LEGGI)
#undef TAVRIN_LEGGI
    return e;
}

QVariantList valoriEsercizio(const Esercizio &x)
{
// The expansion chains one `<<` per field, which puts the value at position i under the name
// campiEserc().at(i).
#define TAVRIN_VALORE(tipo, nome) << QVariant::fromValue(x.nome)
    return QVariantList() TAVRIN_CAMPI_ESERC(TAVRIN_VALORE);
#undef TAVRIN_VALORE
}

LetturaEsercizio leggiRigaEsercizio(database_link &link, int anno) { return leggi(link, anno, false); }

LetturaEsercizio leggiEsercizioPerAggiornare(Transazione &t, int anno)
{
    // The empty answer has `ok` false, so a closed transaction looks like a failed read and not
    // like a missing year.
    if (!t.aperta())
        return {};
    return leggi(t.link(), anno, true);
}

namespace {

// A field's two values equal as stored (a number exactly, as the row holds it).
template <class T> bool stessoCampo(const T &a, const T &b) { return a == b; }
// For two doubles, overload resolution prefers this function to the template, which handles the
// other types.
bool stessoCampo(double a, double b) { return ugualeEsatto(a, b); }

// The positions in campiEserc() of the fields whose values differ between `a` and `b`.
std::vector<int> campiDiversi(const Esercizio &a, const Esercizio &b)
{
    std::vector<int> diversi;
    // `i` advances for every field, equal or not, to stay aligned with campiEserc(). Records
    // differing in natura and ctnoteven give {1, 4}.
    int i = 0;
#define TAVRIN_CONFRONTA(tipo, nome)                                                                      \
    if (!stessoCampo(a.nome, b.nome))                                                                     \
        diversi.push_back(i);                                                                             \
    ++i;
    TAVRIN_CAMPI_ESERC(TAVRIN_CONFRONTA)
#undef TAVRIN_CONFRONTA
    return diversi;
}

// The value of field `i` of `valori` as the table stores it.
QVariant valoreMemorizzato(const DefTabella *tabella, int i, const QVariantList &valori)
{
    // Without a schema definition for the field, the value gets only the link's generic parameter
    // conversion.
    const DefCampo *campo = tabella ? tabella->campo(campiEserc().at(i)) : nullptr;
    return campo ? normalizzaScrittura(*campo, valori.at(i)) : database_link::valoreParametro(valori.at(i));
}

// Stores the fields at `posizioni` (never the key) of the row of `e`.
bool scriviCampi(Transazione &t, const Esercizio &e, const std::vector<int> &posizioni)
{
    if (!t.aperta())
        return false;
    const DefTabella *tabella = RegistroSchema::istanza().tabella(QStringLiteral("eserc"));
    const QStringList &campi = campiEserc();
    const QVariantList valori = valoriEsercizio(e);
    QStringList assegna;
    QVariantList parametri;
    // Positions {1, 4} give "natura = ?, ctnoteven = ?" with their values in that order. An empty
    // list would leave SET with no assignment, so callers must pass at least one position.
    for (const int i : posizioni) {
        assegna << campi.at(i) + QStringLiteral(" = ?");
        parametri << valoreMemorizzato(tabella, i, valori);
    }
    // The key goes last because its placeholder follows those of the SET list.
    parametri << e.id_anno;
    int righe = 0;
    database_link &link = t.link();
    if (!link.eseguicomando(QStringLiteral("UPDATE %1.eserc SET %2 WHERE id_anno = ?")
                                .arg(link.schema(), assegna.join(QStringLiteral(", "))),
                            parametri, &righe))
        return false;
    // An update that matches no row still succeeds as a command; the count turns it into a
    // failure.
    return righe == 1;
}

} // namespace

bool scriviEsercizio(Transazione &t, const Esercizio &e)
{
    std::vector<int> tutti;
    for (int i = 1; i < campiEserc().size(); ++i)  // every field but the key
        tutti.push_back(i);
    return scriviCampi(t, e, tutti);
}

bool scriviVariazioniEsercizio(Transazione &t, const Esercizio &letto, const Esercizio &e)
{
    // With different keys the comparison would include position 0, and the update would assign the
    // key itself.
    if (!t.aperta() || letto.id_anno != e.id_anno)
        return false;
    const std::vector<int> diversi = campiDiversi(letto, e);
    // Equal records count as success without touching the database, so this path doesn't prove
    // that the row exists.
    return diversi.empty() || scriviCampi(t, e, diversi);
}

std::optional<Risultato> rigaEsercizioVariata(const Risultato &r, const Esercizio &letto, const Esercizio &e)
{
    // The whole record is compared, so a result that differs from `letto` in one field is refused.
    if (r.righe() == 0 || letto.id_anno != e.id_anno || !(esercizioDaRiga(r, 0) == letto))
        return std::nullopt;
    const std::vector<int> diversi = campiDiversi(letto, e);
    if (diversi.empty())
        return r;
    const DefTabella *tabella = RegistroSchema::istanza().tabella(QStringLiteral("eserc"));
    const QVariantList valori = valoriEsercizio(e);
    // The changes go into a copy; `r` stays as it was, even when a column is missing halfway
    // through.
    Risultato variata = r.copiaModificabile();
    for (const int i : diversi) {
        const int c = variata.indiceColonna(campiEserc().at(i));
        if (c < 0 || !variata.sostituisci(0, c, valoreMemorizzato(tabella, i, valori)))
            return std::nullopt;
    }
    variata.impostaModificabile(r.modificabile());
    return variata;
}

std::optional<Esercizio> esercizioCorrente()
{
    if (!odatigen || odatigen->datiesercizio.righe() == 0)
        return std::nullopt;
    return esercizioDaRiga(odatigen->datiesercizio, 0);
}

} // namespace tavrin
