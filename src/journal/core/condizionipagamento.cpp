/*
 * Reads the rows of `condpag`, turns editor text and query rows into term values, and works out a
 * term's due dates. The three writes share one path: `scrivicondizioni` loads the rows into a
 * record cursor, hands it to the caller's lambda and saves only when that answers `Scrivi`. The
 * listing goes around the cursor with a direct query, whose rows `condizioneDaRiga` converts. Both
 * ways need the company link `odbzelnor` and fail at once without it.
 */
#include "journal/core/condizionipagamento.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "library/core/datepartite.h"
#include "library/core/partita.h"
#include "schema/core/vistaconcursore.h"

namespace tavrin {

namespace {

// The document-number reader serves for day counts too; its result is narrowed to int.
int leggiGiorni(const QString &testo) { return int(numeroDocumento(testo)); }

// What an editor's change does to the rows read.
enum class Esito { Niente, Scrivi, Errore };

// The terms through the record cursor of the editor's writes: every row read into it, `azione`
// applied, the cursor saved in one transaction. False when the read, the change or the save
// failed.
template <class Azione> bool scrivicondizioni(Azione azione)
{
    if (!odbzelnor)
        return false;
    VistaConCursore vista(QStringLiteral("W_CONDIZPAG"), QStringLiteral("sc_condpag"));
    auto *sc = vista.come<sc_condpag>();
    // The rows must be loaded before `azione` runs, since it looks codes up among them.
    if (!vista.valido() || !sc || !sc->leggirecord())
        return false;
    switch (azione(*sc, *vista.cursore())) {
    // Nothing to write counts as success, so changing or deleting a code that is not there answers
    // true.
    case Esito::Niente: return true;
    case Esito::Scrivi: return sc->salvarecord();
    case Esito::Errore: break;
    }
    return false;
}

// Leaves `codice` alone: a change keeps the row's code, and an append must set it itself.
void impostaCampi(CursoreVista &c, const CampiCondizione &campi)
{
    c.imposta(QStringLiteral("descr"), campi.descr);
    c.imposta(QStringLiteral("giorni1"), campi.giorni1);
    c.imposta(QStringLiteral("giorni2"), campi.giorni2);
    c.imposta(QStringLiteral("giorni3"), campi.giorni3);
    c.imposta(QStringLiteral("finemese"), campi.finemese);
    c.imposta(QStringLiteral("conriba"), campi.conriba);
}

// Makes the row of that code current; false when there is none.
bool vaiAlCodice(CursoreVista &c, int codice)
{
    // A plain scan that stops at the first match. The row has to be made current because the field
    // writes and the deletion that follow name no row.
    for (int i = 0; i < c.righe(); ++i) {
        if (c.valore(i, QStringLiteral("codice")).toInt() == codice)
            return c.vai(i);
    }
    return false;
}

} // namespace

CampiCondizione campiDaCaselle(const QString &descr, const QString &giorni1, const QString &giorni2,
                               const QString &giorni3, const QString &finemese, const QString &conriba)
{
    CampiCondizione c;
    // Trimmed again after the cut, which can fall just behind a space: with a space as 50th
    // character, 49 are kept.
    c.descr = descr.trimmed().left(50).trimmed();
    c.giorni1 = leggiGiorni(giorni1);
    c.giorni2 = leggiGiorni(giorni2);
    c.giorni3 = leggiGiorni(giorni3);
    c.finemese = finemese == QLatin1String("SI") ? QStringLiteral("SI") : QStringLiteral("  ");
    c.conriba = conriba.startsWith(QLatin1Char('R')) ? QStringLiteral("R") : QStringLiteral(" ");
    return c;
}

// Counts of 0 are skipped, so a position in the list need not match the field's number: 0, 60, 90
// gives two dates, the first from `giorni2`.
QList<QDate> CondizionePagamento::scadenze(const QDate &datadocum) const
{
    QList<QDate> date;
    const bool finemese = campi.finemese == QLatin1String("SI");
    for (int giorni : {campi.giorni1, campi.giorni2, campi.giorni3}) {
        if (giorni > 0)
            date.append(faiscadfutura(giorni, datadocum, finemese));
    }
    return date;
}

CondizionePagamento condizioneDaRiga(const Risultato &r, int riga)
{
    CondizionePagamento c;
    c.codice = int(r.valore(riga, QStringLiteral("codice")).toLongLong());
    c.campi.descr = r.valore(riga, QStringLiteral("descr")).toString().trimmed();
    c.campi.giorni1 = r.valore(riga, QStringLiteral("giorni1")).toInt();
    c.campi.giorni2 = r.valore(riga, QStringLiteral("giorni2")).toInt();
    c.campi.giorni3 = r.valore(riga, QStringLiteral("giorni3")).toInt();
    // Padded to the widths `CampiCondizione` uses for its blanks, so an empty column reads as two
    // blanks here and one in `conriba`.
    c.campi.finemese = r.valore(riga, QStringLiteral("finemese")).toString().leftJustified(2, u' ');
    c.campi.conriba = r.valore(riga, QStringLiteral("conriba")).toString().leftJustified(1, u' ');
    return c;
}

std::unique_ptr<Risultato> leggicond()
{
    if (!odbzelnor)
        return nullptr;
    return odbzelnor->eseguiquery({QStringLiteral("condpag")},
                                  {QStringLiteral("codice"), QStringLiteral("descr"), QStringLiteral("giorni1"),
                                   QStringLiteral("giorni2"), QStringLiteral("giorni3"), QStringLiteral("finemese"),
                                   QStringLiteral("conriba")},
                                  QString(), QStringList{QStringLiteral("codice")});
}

bool modificacondizione(int codice, const CampiCondizione &campi)
{
    return scrivicondizioni([&](sc_condpag &, CursoreVista &c) {
        if (!vaiAlCodice(c, codice))
            return Esito::Niente;
        impostaCampi(c, campi);
        return Esito::Scrivi;
    });
}

bool aggiungicondizione(int codice, const CampiCondizione &campi)
{
    return scrivicondizioni([&](sc_condpag &sc, CursoreVista &c) {
        // The new row comes first, so that the code and values go into it and not into a row
        // already read.
        if (!sc.nuovorecord())
            return Esito::Errore;
        c.imposta(QStringLiteral("codice"), codice);
        impostaCampi(c, campi);
        return Esito::Scrivi;
    });
}

bool eliminacondizione(int codice)
{
    return scrivicondizioni([&](sc_condpag &sc, CursoreVista &c) {
        if (!vaiAlCodice(c, codice))
            return Esito::Niente;
        // The deletion still needs the save that `Scrivi` asks for.
        return sc.eliminarecord() ? Esito::Scrivi : Esito::Errore;
    });
}

} // namespace tavrin
