/*
 * Builds the SQL for the lists of entries carrying a withholding and condenses the certificates'
 * cursor into a summary per supplier. For a list, a request becomes one joined query with bound
 * values, run on the shared link `odbzelnor`; its rows can then pass through the step that leaves
 * header amounts on one line per entry. The summary runs no query: it makes a single pass over the
 * cursor it is given, adding into a new in-memory table and into the grand totals. Titles and
 * spreadsheet column lists complete both prints, and those column names must match the field names
 * produced here.
 */
#include "prints/core/ritenute.h"
#include "frame/core/database_link.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "library/core/condizione.h"
#include "library/core/importi.h"

namespace tavrin {

namespace {

// Each alias is the name by which the rest of the program finds the field, so renaming one here
// also means changing the export and header-amount lists below. The order is the field order that
// the header documents.
const char *const CAMPI_LISTA[] = {
    "partcapo.datareg AS datareg",       "partcapo.tipo AS tipo",           "partcapo.codspesa AS codspesa",
    "partcapo.protocollo AS protocollo", "partcapo.codocum AS codocum",     "partcapo.num2 AS num2",
    "partcapo.datadocum AS datadocum",   "partcapo.importot AS importot",   "partcapo.datasaldo AS datasaldo",
    "partcapo.pagcontest AS pagcontest", "partcapo.causale AS causale",     "partcapo.riscosso AS riscosso",
    "partcapo.codcliforn AS codcliforn", "partcapo.valutaorig AS valutaorig", "partcapo.cambio AS cambio",
    "partcapo.ritirpef AS ritirpef",     "partmovi.dareavere AS dareavere", "partmovi.importo AS importo",
    "partmovi.codiva AS codiva",         "partmovi.contoalfa AS contoalfa", "anagcf.sitdebprec AS sitdebprec",
    "anagcf.denom AS denom",             "anagcf.indir AS indir",           "anagcf.cap AS cap",
    "anagcf.citta AS citta",             "anagcf.codclifo AS codclifo",     "partcapo.numreg AS numreg",
    "partcapo.settore AS settore",       "partcapo.datascadf1 AS datascadf1", "partcapo.datascadf2 AS datascadf2",
    "partcapo.saldato AS saldato",       "partcapo.totiva AS totiva",       "partcapo.ritprevi AS ritprevi",
    "partcapo.pondra_id AS pondra_id",   "anagcf.prov AS prov",
};

// The summary's amounts to the cent, as the certificates show them.
double centesimi(double importo) { return arrotondaDecimali(importo, 2); }

QString periodo(const QDate &da, const QDate &a) { return formatoData(da) + QStringLiteral(" / ") + formatoData(a); }

} // namespace

std::unique_ptr<Risultato> righeRitenute(const RichiestaRitenute &r)
{
    // Without a link the result is null, just as for a failed query, so a caller has one case to
    // test.
    if (!odbzelnor)
        return nullptr;
    // This flag picks both sides of the selection: fees read sector 2 with party nature 1,
    // purchases sector 1 with party nature 2. The two values must change together.
    const bool onorari = r.lista == ListaRitenute::Onorari;
    Condizione c = Condizione::tra(QStringLiteral("partcapo.datareg"), r.da, r.a);
    // The joins are written as conditions because the three tables are passed as a plain list;
    // dropping one would pair unrelated rows. The values follow the order of the question marks:
    // sector, party nature, the lower bound of `codspesa` (1 itself is excluded) and the
    // withholding mark.
    c.e(Condizione(QStringLiteral("partcapo.numreg = partmovi.numreg_id AND partcapo.codcliforn = anagcf.codclifo AND "
                                  "partcapo.settore = ? AND anagcf.natclifo = ? AND partcapo.codspesa > ? AND "
                                  "partcapo.conritirpe = ?"),
                   {onorari ? 2 : 1, onorari ? 1 : 2, 1, 1}));
    // The two bases overlap. An invoice settled at registration (`pagcontest` 1, `tipo` 0) is in
    // both lists, an unsettled one only in the accrual list, a payment entry (`tipo` 1) only in
    // the cash list.
    if (r.percassa)
        c.e(Condizione(QStringLiteral("partcapo.pagcontest = ? OR partcapo.tipo = ?"), {1, 1}));
    else
        c.e(Condizione(QStringLiteral("partcapo.tipo = ?"), {0}));
    // A company linked to the law-office archives: the fees of the customer's own address-book
    // entry, or of none.
    if (onorari && r.qualecont < 2)
        c.e(Condizione(QStringLiteral("partcapo.pondra_id = anagcf.id_pondra OR partcapo.pondra_id = ?"), {0}));
    QStringList campi;
    for (const char *campo : CAMPI_LISTA)
        campi << QString::fromLatin1(campo);
    QStringList ordine;
    if (!r.perCodice)
        ordine << QStringLiteral("anagcf.denom");
    // The party code follows the name so that two parties of the same name are not interleaved by
    // date. Registration number and line id come last to keep the lines of an entry together and
    // in a fixed order.
    ordine << QStringLiteral("anagcf.codclifo") << QStringLiteral("partcapo.datareg") << QStringLiteral("partcapo.numreg")
           << QStringLiteral("partmovi.id_movi");
    return odbzelnor->eseguiquery({QStringLiteral("partcapo"), QStringLiteral("partmovi"), QStringLiteral("anagcf")}, campi,
                                  c.testo, ordine, c.valori);
}

QString titoloRitenute(ListaRitenute lista, bool percassa, const QDate &da, const QDate &a)
{
    return (lista == ListaRitenute::Onorari ? QStringLiteral("Onorari") : QStringLiteral("Acquisti")) +
           QStringLiteral(" con ritenuta IRPEF - ") +
           (percassa ? QStringLiteral("Per cassa - ") : QStringLiteral("Per competenza - ")) + periodo(da, a);
}

// Nine fields of the cursor are left out, among them `numreg`, which the query must still supply
// because the header amounts are grouped by it.
QStringList colonneEsportazioneRitenute()
{
    return {QStringLiteral("datareg"),    QStringLiteral("protocollo"), QStringLiteral("codocum"),
            QStringLiteral("num2"),       QStringLiteral("datadocum"),  QStringLiteral("importot"),
            QStringLiteral("datasaldo"),  QStringLiteral("causale"),    QStringLiteral("riscosso"),
            QStringLiteral("codcliforn"), QStringLiteral("ritirpef"),   QStringLiteral("dareavere"),
            QStringLiteral("importo"),    QStringLiteral("codiva"),     QStringLiteral("contoalfa"),
            QStringLiteral("sitdebprec"), QStringLiteral("denom"),      QStringLiteral("indir"),
            QStringLiteral("cap"),        QStringLiteral("citta"),      QStringLiteral("prov"),
            QStringLiteral("codclifo"),   QStringLiteral("datascadf1"), QStringLiteral("datascadf2"),
            QStringLiteral("totiva"),     QStringLiteral("ritprevi")};
}

// These come from the entry's own record, so the join repeats them on each line: an `importot` of
// 1220 on an entry of three lines would add up to 3660 in a column.
QStringList importiTestataRitenute()
{
    return {QStringLiteral("importot"), QStringLiteral("riscosso"), QStringLiteral("ritirpef"),
            QStringLiteral("totiva"), QStringLiteral("ritprevi")};
}

void importiUnaVoltaRitenute(Risultato &righe)
{
    // The cursor has to be writable first, since the next step overwrites cells: 1220, 1220, 1220
    // becomes 1220, 0, 0.
    if (odbzelnor)
        odbzelnor->rendiquerymodificabile(righe);
    importiUnaVolta(righe, QStringLiteral("numreg"), importiTestataRitenute());
}

// A new row starts whenever the supplier code changes, so the cursor must arrive grouped by code:
// a code returning after another would get a second row. An empty cursor gives an empty table, not
// a null one, and zero totals.
Riepilogo770 riepilogo770(const Risultato &certificati)
{
    Riepilogo770 e;
    // Rows are added by position further down, so this column order and the order of the values
    // there must stay the same.
    e.righe = std::make_unique<Risultato>(
        certificati.nome() + QStringLiteral("_770"),
        QList<ColonnaRisultato>{{QStringLiteral("partiva"), TipoColonna::Testo},  {QStringLiteral("denom"), TipoColonna::Testo},
                                {QStringLiteral("codfisc"), TipoColonna::Testo},  {QStringLiteral("datanasc"), TipoColonna::Data},
                                {QStringLiteral("luogonasc"), TipoColonna::Testo}, {QStringLiteral("citta"), TipoColonna::Testo},
                                {QStringLiteral("prov"), TipoColonna::Testo},     {QStringLiteral("indir"), TipoColonna::Testo},
                                {QStringLiteral("civico"), TipoColonna::Testo},   {QStringLiteral("fatturato"), TipoColonna::Numero},
                                {QStringLiteral("compnetta"), TipoColonna::Numero}, {QStringLiteral("ritenuta"), TipoColonna::Numero},
                                {QStringLiteral("nonimp"), TipoColonna::Numero}});
    Risultato &s = *e.righe;
    s.impostaModificabile(true);
    auto col = [&certificati](const char *nome) { return certificati.indiceColonna(QString::fromLatin1(nome)); };
    const int cCod = col("codclifo"), cDenom = col("denom"), cCf = col("codfisc"), cPiva = col("partiva");
    const int cNasc = col("datanasc"), cLuogo = col("luogonasc"), cCitta = col("citta"), cProv = col("prov");
    const int cIndir = col("indir"), cCivico = col("ncivico");
    const int cFatt = col("fatturato"), cComp = col("compnetta"), cRit = col("ritenuta"), cNonimp = col("nonimp");
    const int sFatt = s.indiceColonna(QStringLiteral("fatturato")), sComp = s.indiceColonna(QStringLiteral("compnetta"));
    const int sRit = s.indiceColonna(QStringLiteral("ritenuta")), sNonimp = s.indiceColonna(QStringLiteral("nonimp"));
    qint64 precedente = 0;
    bool primo = true;
    for (int i = 0; i < certificati.righe(); ++i) {
        const qint64 codice = certificati.intero(i, cCod);
        // The `primo` flag covers a first supplier whose code is 0, equal to the starting
        // `precedente`: without it no row would be opened and `ultima` would be -1.
        if (primo || codice != precedente) {
            s.aggiungi({certificati.testo(i, cPiva).trimmed(), certificati.testo(i, cDenom).trimmed().left(90),
                        certificati.testo(i, cCf).trimmed(), certificati.data(i, cNasc),
                        certificati.testo(i, cLuogo).trimmed(), certificati.testo(i, cCitta).trimmed(),
                        certificati.testo(i, cProv).trimmed(), certificati.testo(i, cIndir).trimmed(),
                        certificati.testo(i, cCivico).trimmed().left(6), 0.0, 0.0, 0.0, 0.0});
            precedente = codice;
            primo = false;
        }
        const int ultima = s.righe() - 1;
        // Each entry's amounts as the certificate shows them, to the cent.
        const double fatt = centesimi(certificati.numero(i, cFatt)), comp = centesimi(certificati.numero(i, cComp));
        // Rounding comes before adding so that the sum matches the printed figures: two entries of
        // 10.004 count as 10.00 each and give 20.00, where the raw sum 20.008 would give 20.01.
        const double rit = centesimi(certificati.numero(i, cRit)), nonimp = centesimi(certificati.numero(i, cNonimp));
        s.sostituisci(ultima, sFatt, s.numero(ultima, sFatt) + fatt);
        s.sostituisci(ultima, sComp, s.numero(ultima, sComp) + comp);
        s.sostituisci(ultima, sRit, s.numero(ultima, sRit) + rit);
        s.sostituisci(ultima, sNonimp, s.numero(ultima, sNonimp) + nonimp);
        // The grand totals take the same rounded amounts as the rows, so they agree with the sum
        // of the column.
        e.fatturato += fatt;
        e.compnetta += comp;
        e.ritenuta += rit;
        e.nonimp += nonimp;
    }
    // The addends are already in cents; this pass only removes the binary residue of adding
    // doubles, such as 0.1 + 0.2 giving 0.30000000000000004.
    for (int i = 0; i < s.righe(); ++i)
        for (int c : {sFatt, sComp, sRit, sNonimp})
            s.sostituisci(i, c, centesimi(s.numero(i, c)));
    e.fatturato = centesimi(e.fatturato);
    e.compnetta = centesimi(e.compnetta);
    e.ritenuta = centesimi(e.ritenuta);
    e.nonimp = centesimi(e.nonimp);
    // Sorting has to wait until the pass is over, because the pass adds to the last row on the
    // assumption that it is the current supplier's.
    s.ordina({ChiaveOrdine{QStringLiteral("denom")}});
    s.primo();
    return e;
}

// `fatturato` and `civico` are in the summary table but not in the spreadsheet, and the amounts
// follow a different order from the table's.
QStringList colonneRiepilogo770()
{
    return {QStringLiteral("denom"),     QStringLiteral("codfisc"), QStringLiteral("partiva"),   QStringLiteral("datanasc"),
            QStringLiteral("luogonasc"), QStringLiteral("citta"),   QStringLiteral("prov"),      QStringLiteral("indir"),
            QStringLiteral("compnetta"), QStringLiteral("nonimp"),  QStringLiteral("ritenuta")};
}

} // namespace tavrin
