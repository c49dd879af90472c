/*
 * Writes asset cards, their depreciation plans and the categories, each action inside one
 * Transazione on the cursor's link. Missing ids are given before the save, because plan rows must
 * carry the id of their card; the commit comes last, so a failed step leaves the tables as they
 * were. The callers fill the buffers first, and may trim a plan with escludioltre or check a
 * category with controllacategoria before storing.
 */
#include "assets/core/archiviocespiti.h"
#include "frame/core/assegnazioni.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"

#include <QList>

namespace tavrin {

namespace {

// Gives 0 when there is no allocator; callers treat any value not above 0 as a failed reservation.
int nuovoid(const QString &chiave, int quanti = 1) { return ocursorid ? ocursorid->nuovoid(chiave, quanti) : 0; }

} // namespace

bool registracespite(sc_cesp &cespite, sc_movcesp &piano)
{
    CursoreVista *carta = cespite.cursore();
    CursoreVista *righe = piano.cursore();
    if (!cespite.parentdblink || !carta || carta->eof() || !righe)
        return false;
    piano.multirecord = true;
    Transazione t(*cespite.parentdblink);
    if (!t.aperta())
        return false;
    Assegnazioni assegnate;
    const auto fallito = [&] {
        assegnate.annulla();
        return false;
    };

    int bene = carta->valore(QStringLiteral("bene_id")).toInt();
    if (bene <= 0) {
        bene = nuovoid(QStringLiteral("cespiti"));
        if (bene <= 0)
            return fallito();
        assegnate.imposta(*carta, carta->rigaCorrente(), QStringLiteral("bene_id"), bene);
    }
    // The new rows are gathered first so that one reservation covers them all: with rows 2 and 4
    // new and a first id of 31, they get 31 and 32.
    QList<int> nuove;
    for (int i = 0; i < righe->righe(); ++i)
        if (!righe->cancellata(i) && righe->valore(i, QStringLiteral("id_mov")).toLongLong() <= 0)
            nuove.append(i);
    if (!nuove.isEmpty()) {
        const int primo = nuovoid(QStringLiteral("benimov"), int(nuove.size()));
        if (primo <= 0)
            return fallito();
        for (int k = 0; k < nuove.size(); ++k)
            assegnate.imposta(*righe, nuove.at(k), QStringLiteral("id_mov"), primo + k);
    }
    // Runs after the card has its id: the rows of a new card still carry another value. Rows that
    // already match are not touched.
    for (int i = 0; i < righe->righe(); ++i)
        if (!righe->cancellata(i) && righe->valore(i, QStringLiteral("id_bene")).toInt() != bene)
            assegnate.imposta(*righe, i, QStringLiteral("id_bene"), bene);

    if (!cespite.salvarecord() || !piano.salvarecord() || !t.commit())
        return fallito();
    return true;
}

bool eliminacespite(sc_cesp &cespite, sc_movcesp &piano)
{
    CursoreVista *carta = cespite.cursore();
    if (!cespite.parentdblink || !carta || carta->eof() || !piano.cursore())
        return false;
    const int bene = carta->valore(QStringLiteral("bene_id")).toInt();
    piano.multirecord = true;
    Transazione t(*cespite.parentdblink);
    if (!t.aperta())
        return false;
    // The transaction is rolled back before the buffers are restored, so both end up on the stored
    // state.
    const auto fallito = [&] {
        t.rollback();
        piano.restorerecord();
        cespite.restorerecord();
        return false;
    };
    // Reading the plan again drops unsaved edits, so the rows deleted are those in the table. A
    // card without an id has none to read.
    if (bene > 0 && !piano.leggirecord(0, bene))
        return fallito();
    if (!piano.eliminarecord(true) || !cespite.eliminarecord())
        return fallito();
    if (!piano.salvarecord() || !cespite.salvarecord() || !t.commit())
        return fallito();
    return true;
}

void escludioltre(sc_movcesp &piano, int esercur)
{
    CursoreVista *righe = piano.cursore();
    if (!righe)
        return;
    // Goes from the last row to the first, so that a new row vanishing when restored cannot shift
    // the rows still to visit.
    for (int i = righe->righe() - 1; i >= 0; --i)
        if (!righe->cancellata(i) && righe->valore(i, QStringLiteral("eserc")).toInt() > esercur)
            righe->ripristina(i);
}

QString controllacategoria(const CursoreVista &c, int riga)
{
    QString errori;
    const QString codice = c.valore(riga, QStringLiteral("codcat")).toString().trimmed();
    if (codice.isEmpty()) {
        errori += QStringLiteral("Codice errato. ");
    } else {
        // Codes are compared trimmed but with regard to case, and the row itself and deleted rows
        // are left out. One match is enough for the message.
        for (int i = 0; i < c.righe(); ++i)
            if (i != riga && !c.cancellata(i) && c.valore(i, QStringLiteral("codcat")).toString().trimmed() == codice) {
                errori += QStringLiteral("Codice già istituito. ");
                break;
            }
    }
    if (c.valore(riga, QStringLiteral("descr")).toString().trimmed().size() < 2)
        errori += QStringLiteral("Descrizione insufficiente. ");
    const double ord = c.valore(riga, QStringLiteral("percord")).toDouble();
    if (ord <= 0 || ord > 100)
        errori += QStringLiteral("Quota ordinaria inaccettabile. ");
    const double indet = c.valore(riga, QStringLiteral("percindet")).toDouble();
    if (indet < 0 || indet > 100)
        errori += QStringLiteral("% indeducibilità inaccettabile. ");
    return errori;
}

bool registracategorie(sc_catbeni &categorie)
{
    if (!categorie.parentdblink || !categorie.cursore())
        return false;
    categorie.multirecord = true;
    Transazione t(*categorie.parentdblink);
    // The steps stop at the first failure, so a failed save never reaches the commit.
    return t.aperta() && categorie.salvarecord() && t.commit();
}

} // namespace tavrin
