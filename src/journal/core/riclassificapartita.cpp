/*
 * Assigns percentage shares of an entry's line to sub-accounts of the scheme and removes such
 * assignments. Two read queries supply the scheme and the entry's existing rows, and small tests
 * on the numeric value of an id decide which accounts may be source or target. riclassifica runs
 * the checks that need no database first, then locks the entry, adds up the shares taken and
 * writes the new row, all in one transaction. Percentages are compared as whole hundredths, so
 * that binary fractions cannot tip a limit. Both changes to the table go through the sc_partricl
 * record cursor, and everything depends on the global link odbzelnor being set.
 */
#include "journal/core/riclassificapartita.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "library/core/importi.h"
#include "schema/core/vistaconcursore.h"

namespace tavrin {

namespace {

// The id read as a whole number; 0 when it is not one.
qint64 numeroConto(const QString &id)
{
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// 101001 gives 1 and 101000 gives 0; an id that is not a number also gives 0, so it counts as a
// group or account row.
int ultimeTre(const QString &id) { return int(numeroConto(id) % 1000); }

// Hundredths, to compare percentages at their decimals.
qint64 centesimi(double v) { return qRound64(Arrotonda(v, VALUTA_EURO) * 100); }

} // namespace

std::unique_ptr<Risultato> pianoRiclassificato()
{
    if (!odbzelnor)
        return nullptr;
    return odbzelnor->eseguiquery({QStringLiteral("econricl")},
                                  {QStringLiteral("idricl"), QStringLiteral("descr"), QStringLiteral("riferto")}, QString(),
                                  QStringList{QStringLiteral("idricl")});
}

std::unique_ptr<Risultato> riclassificazioniPartita(int numreg)
{
    if (!odbzelnor)
        return nullptr;
    // The second condition keeps number 0, that of an entry not yet stored, from matching rows
    // whose indmadre is 0.
    return odbzelnor->eseguiquery({QStringLiteral("partricl")}, {QStringLiteral("*")},
                                  QStringLiteral("indmadre = ? AND indmadre > 0"), QStringList{QStringLiteral("id_part")},
                                  {numreg});
}

// Only a lower bound: 102000 passes here, although as a target sottocontoRiclassificato would
// refuse it.
bool contoRiclassificabile(const QString &contoalfa) { return numeroConto(contoalfa) >= 101001; }

bool sottocontoRiclassificato(const QString &idricl)
{
    const qint64 n = numeroConto(idricl);
    // Both tests are needed: 102000 lies within the range but ends in 000, so it is refused, while
    // 102001 is accepted.
    return n >= 101001 && n <= 299999 && ultimeTre(idricl) >= 1;
}

// Looks at the last three digits alone, without the range: 300001 may be chosen here, yet
// riclassifica refuses it as a target.
bool sceglibileNelPiano(const QString &idricl) { return ultimeTre(idricl) > 0; }

bool controllaRigaDaRiclassificare(const RigaDaRiclassificare &riga)
{
    // A row of an entry not stored would refer to no entry and count with every other such row.
    if (riga.numreg <= 0) {
        FaMyAlert(QStringLiteral("La scrittura non è ancora registrata: si riclassifica dopo averla registrata."));
        return false;
    }
    if (!contoRiclassificabile(riga.contoalfa)) {
        FaMyAlert(QStringLiteral("Non risulta selezionata una contropartita."));
        return false;
    }
    return true;
}

EsitoRiclassifica riclassifica(const RigaDaRiclassificare &riga, const QString &contoricl, double percentuale)
{
    if (!controllaRigaDaRiclassificare(riga))
        return EsitoRiclassifica::NonRegistrata;
    const QString destinazione = contoricl.trimmed();
    if (!sottocontoRiclassificato(destinazione)) {
        FaMyAlert(QStringLiteral("Sottoconto errato."));
        return EsitoRiclassifica::SottocontoErrato;
    }
    // Tested after rounding to hundredths: 0.004 becomes 0 and is refused like a negative share,
    // while 0.01 is the smallest accepted.
    if (centesimi(percentuale) <= 0) {
        FaMyAlert(QStringLiteral("La percentuale deve essere significativa."));
        return EsitoRiclassifica::PercentualeNulla;
    }
    // A request of 250 is stored as 100, and 33.333 as 33.33, the same precision the comparison
    // with the remaining share uses.
    const double perc = centesimi(percentuale) > 10000 ? 100.0 : Arrotonda(percentuale, VALUTA_EURO);
    const QString origine = riga.contoalfa.trimmed();
    if (!odbzelnor)
        return EsitoRiclassifica::Errore;
    database_link &link = *odbzelnor;

    // The check of the shares taken and the new row in one transaction, the entry's header
    // locked: a share another workstation takes meanwhile is counted.
    Transazione t(link);
    // A failure is shown once the transaction has ended.
    const auto errore = [&t] {
        t.rollback();
        IOErr();
        return EsitoRiclassifica::Errore;
    };
    // The lock must come before the two counts below. Taken later, another workstation could add a
    // share between the sum and the insert, and the total could pass 100.
    if (!t.aperta() || !bloccaPartita(t, riga.numreg))
        return errore();
    // The entry may have been deleted since the line was shown, so its header is looked for again
    // now that the lock is requested.
    const auto presente = link.eseguiquery2(
        QStringLiteral("SELECT count(*) FROM %1.partcapo WHERE numreg = ?").arg(link.schema()), {riga.numreg});
    // Shares are summed per entry and source account, not per line: two lines of one entry on the
    // same account draw on the same 100 percent. COALESCE turns the null sum of no rows into 0.
    const auto prese = link.eseguiquery2(QStringLiteral("SELECT count(*), COALESCE(SUM(perc), 0) FROM %1.partricl "
                                                        "WHERE indmadre = ? AND trim(contoorig) = ?")
                                             .arg(link.schema()),
                                         {riga.numreg, origine});
    if (!presente || presente->righe() == 0 || !prese || prese->righe() == 0)
        return errore();
    if (presente->intero(0, 0) == 0) {
        t.rollback();
        FaMyAlert(QStringLiteral("La partita n. %1 non risulta più registrata.").arg(riga.numreg));
        return EsitoRiclassifica::NonRegistrata;
    }
    const qint64 volte = prese->intero(0, 0);
    // With no earlier rows there is nothing to compare, as the share has already been limited to
    // 100.
    if (volte > 0) {
        const qint64 totale = centesimi(prese->numero(0, 1));
        const QString inizio =
            QStringLiteral("La partita é stata riclassificata n. ") + QString::number(volte) + QStringLiteral(" volte. ");
        if (totale >= 10000) {
            // The rollback precedes the message here and in the refusals around it, so the
            // transaction does not stay open while the user reads.
            t.rollback();
            FaMyAlert(inizio + QStringLiteral("Le percentuali assorbono l'intero importo. Elaborazione interrotta."));
            return EsitoRiclassifica::Esaurita;
        }
        const qint64 resto = 10000 - totale;
        // With 60.00 already taken, resto is 4000: a request for 40.00 passes, one for 40.01 is
        // refused and the message names the 40 left.
        if (resto < centesimi(perc)) {
            t.rollback();
            FaMyAlert(inizio + QStringLiteral("La percentuale utilizzabile è pari a ") +
                      testoValuta(double(resto) / 100.0, VALUTA_EURO, true));
            return EsitoRiclassifica::OltreResto;
        }
    }

    VistaConCursore vista(QStringLiteral("W_PARTRICL"), QStringLiteral("sc_partricl"));
    auto *sc = vista.come<sc_partricl>();
    // Without the id generator the id stays 0, which the next test treats as a failure before any
    // record is read.
    const int id = ocursorid ? ocursorid->nuovoid(QStringLiteral("id_part")) : 0;
    if (!vista.valido() || !sc || id <= 0 || !sc->leggirecord(0, id) || !sc->nuovorecord())
        return errore();
    CursoreVista &c = *vista.cursore();
    c.imposta(QStringLiteral("id_part"), id);
    c.imposta(QStringLiteral("indmadre"), riga.numreg);
    // Stored trimmed and cut to six characters, the width of the ids from 101001 to 299999 that
    // the target check admits.
    c.imposta(QStringLiteral("contoricl"), destinazione.left(6));
    c.imposta(QStringLiteral("datareg"), riga.datareg);
    c.imposta(QStringLiteral("dareavere"), riga.dareavere.trimmed().left(1));
    c.imposta(QStringLiteral("importo"), riga.importo);
    c.imposta(QStringLiteral("perc"), perc);
    c.imposta(QStringLiteral("contoorig"), origine.left(6));
    c.imposta(QStringLiteral("note"), riga.causale.left(50));
    // A failed save has been shown by the record cursor.
    if (!sc->salvarecord() || !t.commit())
        return EsitoRiclassifica::Errore;
    FaMyAlert(QStringLiteral("L'operazione è stata registrata."));
    return EsitoRiclassifica::Registrata;
}

EsitoEliminaRiclassifica eliminaRiclassificazione(int id_part)
{
    if (!odbzelnor || id_part <= 0)
        return EsitoEliminaRiclassifica::Assente;
    VistaConCursore vista(QStringLiteral("W_PARTRICL"), QStringLiteral("sc_partricl"));
    auto *sc = vista.come<sc_partricl>();
    // A failed read and a read that finds no row are kept apart: the first is reported as an
    // error, the second gives Assente without a message.
    if (!vista.valido() || !sc || !sc->leggirecord(0, id_part)) {
        IOErr();
        return EsitoEliminaRiclassifica::Errore;
    }
    if (vista.cursore()->righe() == 0)
        return EsitoEliminaRiclassifica::Assente;
    // The deletion counts as done only when the save after it succeeds too; until then no success
    // is shown.
    if (!sc->eliminarecord() || !sc->salvarecord())
        return EsitoEliminaRiclassifica::Errore;
    FaMyAlert(QStringLiteral("L'eliminazione è stata eseguita."));
    return EsitoEliminaRiclassifica::Eliminata;
}

} // namespace tavrin
