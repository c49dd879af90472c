/*
 * Prepares the book and settings the entry-save tests start from, builds entries in memory and
 * reads back what was stored. prepara() comes first, since the other set-up steps work on the book
 * it creates. State lives in the tables, in the settings kept by odatigen and in the global
 * arrayvaluta, so a step that changes settings by SQL then reloads them or makes 2012 current
 * again. The builders only return a Partita and store nothing. The readers go to the tables, and a
 * last check compares the year row there with the kept one.
 */
#include "journal/tests/libroregistrazioni.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"

namespace tavrin::test {

bool LibriSalvataggio::prepara()
{
    libro = std::make_unique<LibroProva>();
    // The chain stops at the first failure and returns before the currencies and the kept settings
    // are touched. 102005 is added ahead of righeTotali(2012), so that it is in the chart when the
    // totals rows are made.
    if (!libro->valido() || !libro->conto(QStringLiteral("102005"), QStringLiteral("Erario c/ritenute subite")) ||
        !libro->righeTotali(2012) ||
        !libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET ritsubita = '102005', ckfattnstd = 1, num2fsntd = 'X'")) ||
        !libro->esegui(QStringLiteral("UPDATE czelnor.eserc SET n2fnonstd = 'X'")))
        return false;
    // The last column is the currency id: 2 for the euro, which testata() puts on the built
    // entries, and 3 for the dollar at rate 1.5.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                          {QStringLiteral("Dollaro"), QStringLiteral("$"), 1.5, 3}};
    // Loaded only after the UPDATEs, so that the kept settings include them.
    odatigen->caricadatigen();
    odatigen->puntaesercizio(2012);
    return true;
}

bool LibriSalvataggio::preparaPagamenti()
{
    // Works on the book made by prepara(). righeTotali(2012) is called again because these
    // accounts were added after its first call.
    const bool ok =
        libro->conto(QStringLiteral("101003"), QStringLiteral("Banca c/anticipi SBF")) &&
        libro->conto(QStringLiteral("301003"), QStringLiteral("Abbuoni passivi"), QStringLiteral("C")) &&
        libro->conto(QStringLiteral("401002"), QStringLiteral("Abbuoni attivi"), QStringLiteral("R")) &&
        libro->righeTotali(2012) &&
        libro->esegui(QStringLiteral("UPDATE czelnor.datigen SET abbuoatti = '401002', abbuopassi = '301003', "
                                     "parabbven = '401002', optconto3 = '101003'"));
    odatigen->caricadatigen();
    odatigen->puntaesercizio(2012);
    return ok;
}

bool LibriSalvataggio::annoSeguente()
{
    if (!libro->esercizio(2013) || !libro->righeTotali(2013))
        return false;
    odatigen->caricadatigen();
    // Set by hand after the load and before 2012 is made current, so that the new year 2013 counts
    // as the last one.
    odatigen->lasteserc = 2013;
    odatigen->puntaesercizio(2012);
    return true;
}

QStringList LibriSalvataggio::righeRegistrate(int numreg)
{
    QStringList out;
    const auto p = leggiPartita(*odbzelnor, numreg);
    if (!p)
        return {QStringLiteral("lettura fallita")};
    // Whole cents keep floating-point remainders out of text comparisons: 1220.0 debited to 102001
    // gives "102001 D 122000". An entry without lines gives an empty list, unlike a failed read.
    for (const RigaPartita &r : p->righe)
        out << QStringLiteral("%1 %2 %3").arg(r.idConto(), r.dareavere).arg(qRound64(r.importo * 100));
    return out;
}

TestataPartita LibriSalvataggio::testataRegistrata(int numreg)
{
    const auto p = leggiPartita(*odbzelnor, numreg);
    return p ? p->testata : TestataPartita{};
}

bool LibriSalvataggio::impostaAnno(const QString &assegnazioni)
{
    // The text enters the SET clause as it is, so string values bring their own SQL quotes, as in
    // "num2fatt = ''". On failure the kept year is not refreshed.
    if (!libro->esegui(QStringLiteral("UPDATE czelnor.eserc SET %1 WHERE id_anno = 2012").arg(assegnazioni)))
        return false;
    odatigen->puntaesercizio(2012);
    return true;
}

Esercizio LibriSalvataggio::anno()
{
    // Read from the table and not from odatigen->datiesercizio; a default Esercizio stands for a
    // year that could not be read.
    const LetturaEsercizio e = leggiRigaEsercizio(*odbzelnor, 2012);
    return e.esercizio.value_or(Esercizio{});
}

int LibriSalvataggio::conta(const QString &daDove)
{
    return libro->leggi(QStringLiteral("SELECT count(*) FROM czelnor.") + daDove).toInt();
}

QStringList LibriSalvataggio::istantanea()
{
    QStringList righe;
    // There is no filter on the year: after annoSeguente() the rows of 2013 are included, each
    // text starting with its year. The fixed order lets two snapshots be compared position by
    // position.
    const auto r = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT id_anno, vocepianoc, darecompe, averecompe, totcompe, darecassa, averecassa, totcassa "
                       "FROM czelnor.conteser ORDER BY id_anno, vocepianoc"));
    if (!r)
        return {QStringLiteral("query fallita")};
    for (int i = 0; i < r->righe(); ++i) {
        QString riga = QString::number(r->intero(i, 0)) + QLatin1Char(' ') + r->testo(i, 1);
        for (int c = 2; c < 8; ++c)
            riga += QLatin1Char(' ') + QString::number(qRound64(r->numero(i, c) * 100));
        righe << riga;
    }
    return righe;
}

bool LibriSalvataggio::svuotaGiornale()
{
    // Totals rows are zeroed, not deleted, and for every year, while the counters are reset for
    // 2012 only. impostaAnno() comes last and also refreshes the kept year, which does not happen
    // when an earlier step fails.
    const bool ok = libro->esegui(QStringLiteral("DELETE FROM czelnor.partmovi")) &&
                    libro->esegui(QStringLiteral("DELETE FROM czelnor.partcapo")) &&
                    libro->esegui(QStringLiteral("DELETE FROM czelnor.scadenze")) &&
                    libro->esegui(QStringLiteral("UPDATE czelnor.conteser SET darecompe = 0, averecompe = 0, totcompe = 0, "
                                                 "darecassa = 0, averecassa = 0, totcassa = 0")) &&
                    impostaAnno(QStringLiteral("ctprotacq = 0, ctfattven = 0, num2fatt = '', ctfnonstd = 0, "
                                               "ctnoteven = 0, num2note = ''"));
    return ok;
}

namespace {

TestataPartita testata(const QDate &data, int settore, int codspesa)
{
    TestataPartita t;
    t.datareg = data;
    t.settore = settore;
    t.codspesa = codspesa;
    t.valuta = 2;
    t.valutaorig = 2;
    return t;
}

// The taxable amount times 22 is already the VAT in cents, so rounding there gives whole cents:
// 100.05 gives 2201.1, then 2201, then 22.01.
double iva22(double imponibile) { return qRound64(imponibile * 22) / 100.0; }

} // namespace

Partita LibriSalvataggio::fatturaAcquisto(const QString &numero, const QDate &datadocum, double imponibile,
                                          const QDate &datareg)
{
    Partita p;
    p.testata = testata(datareg.isValid() ? datareg : datadocum, SETTORE_ACQUISTI, CODSPESA_FATTURA);
    p.testata.codocum = numero;
    p.testata.datadocum = datadocum;
    p.testata.codcliforn = FORNITORE;
    p.testata.denom = QStringLiteral("Cartoleria Rossi");
    p.testata.causale = QStringLiteral("Cancelleria");
    const double iva = iva22(imponibile);
    p.testata.importot = imponibile + iva;
    // The two debits equal the credit: 100 + 22 = 122. Only the VAT line carries the code "22".
    p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), imponibile)
            << LibroProva::riga(QStringLiteral("102003"), QStringLiteral("D"), iva, QStringLiteral("22"))
            << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), imponibile + iva);
    return p;
}

Partita LibriSalvataggio::fatturaVendita(const QString &numero, const QString &lettera, const QDate &datadocum,
                                         double imponibile, double ritenuta, const QDate &datareg)
{
    Partita p;
    p.testata = testata(datareg, SETTORE_VENDITE, CODSPESA_FATTURA);
    p.testata.codocum = numero;
    p.testata.num2 = lettera;
    p.testata.datadocum = datadocum;
    p.testata.codcliforn = CLIENTE;
    p.testata.denom = QStringLiteral("Studio Bianchi");
    p.testata.causale = QStringLiteral("Onorari");
    const double iva = iva22(imponibile);
    p.testata.importot = imponibile + iva;
    // The withholding moves part of the debit from the customer to 102005, while importot stays
    // whole: with 1000 and 200, 1020 + 200 are debited against 1000 + 220 credited. Without
    // withholding that line is left out and the customer is debited 1220.
    p.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), imponibile + iva - ritenuta);
    if (ritenuta > 0)
        p.righe << LibroProva::riga(QStringLiteral("102005"), QStringLiteral("D"), ritenuta);
    p.righe << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), imponibile)
            << LibroProva::riga(QStringLiteral("201003"), QStringLiteral("A"), iva, QStringLiteral("22"));
    return p;
}

Partita LibriSalvataggio::movimento(const QDate &datareg, double importo)
{
    Partita p;
    p.testata = testata(datareg, SETTORE_ACQUISTI, CODSPESA_MOVIMENTO);
    p.testata.pagcontest = true;
    p.testata.saldato = true;
    p.testata.datasaldo = datareg;
    p.testata.causale = QStringLiteral("Telefono");
    p.righe << LibroProva::riga(QStringLiteral("301002"), QStringLiteral("D"), importo)
            << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), importo);
    return p;
}

Partita LibriSalvataggio::pagamentoAcquisto(const QString &numero, const QDate &datadocum, const QDate &datareg,
                                            double importo, int madrerata)
{
    Partita p;
    p.testata = testata(datareg, SETTORE_ACQUISTI, CODSPESA_FATTURA);
    p.testata.tipo = true;
    p.testata.saldato = true;
    p.testata.datasaldo = datareg;
    p.testata.codocum = numero;
    p.testata.datadocum = datadocum;
    p.testata.codcliforn = FORNITORE;
    p.testata.denom = QStringLiteral("Cartoleria Rossi");
    p.testata.importot = importo;
    p.testata.madrerata = madrerata;
    // The supplier account is on the opposite side from fatturaAcquisto(), so paying the full
    // amount cancels the invoice's credit on 201001.
    p.righe << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("D"), importo)
            << LibroProva::riga(QStringLiteral("101002"), QStringLiteral("A"), importo);
    return p;
}

::testing::AssertionResult annoTenutoComeLetto(int anno)
{
    const auto letto = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.eserc WHERE id_anno = ?"), {anno});
    const Risultato &tenuto = odatigen->datiesercizio;
    // Checked first because the loop reads row 0 of both results and uses one column index for
    // both.
    if (!letto || letto->righe() != 1 || tenuto.righe() != 1 || letto->numeroColonne() != tenuto.numeroColonne())
        return ::testing::AssertionFailure() << "righe o colonne diverse";
    QStringList diversi;
    for (int c = 0; c < letto->numeroColonne(); ++c)
        if (tenuto.nomeColonna(c) != letto->nomeColonna(c) || tenuto.tipoColonna(c) != letto->tipoColonna(c) ||
            tenuto.valore(0, c) != letto->valore(0, c))
            diversi << QStringLiteral("%1: %2 / %3").arg(letto->nomeColonna(c), tenuto.valore(0, c).toString(),
                                                         letto->valore(0, c).toString());
    if (diversi.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diversi.join(u'\n').toStdString();
}

} // namespace tavrin::test
