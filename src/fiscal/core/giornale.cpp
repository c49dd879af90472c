#include "fiscal/core/giornale.h"
#include "frame/core/database_link.h"
#include "library/core/importi.h"

namespace tavrin {

namespace {

// Column positions of the book's cursor: those of the register cursor, then the pass's own.
enum Colonna : int {
    C_NUMREG_ID, C_DAREAVERE, C_IMPORTO, C_CONTOALFA, C_CODIVA, C_CODNATURA, C_DATAREG, C_CODSPESA, C_PROTOCOLLO,
    C_CODOCUM, C_NUM2, C_DATADOCUM, C_IMPORTOT, C_DENOM, C_INDIRIZZO, C_CITTA, C_VALUTAORIG, C_NUMREG, C_SETTORE,
    C_DATASALDO, C_NOTAUFFICI, C_CAMBIO, C_DESCR, C_IMPONIBILE, C_TASSA, C_NUMFAT, C_IMPOSTA, C_CAUSALE, C_PERCINDET,
    C_TIPO, C_TOTIVA, C_CODCLIFORN, C_PERCDETR, C_TIPOFATVEN, C_TIPOCLIFO, C_CODPARTITA, C_ID_MOVI,
    C_NUMREGISTRO, C_PRIMA, C_RIGHEPARTITA
};

// The fields in the cursor's order; the columns that only the VAT registers fill are empty.
const char *const SELEZIONE =
    "SELECT m.numreg_id, m.dareavere, m.importo, m.contoalfa, m.codiva, m.codnatura, c.datareg, c.codspesa, "
    "c.protocollo, c.codocum, c.num2, c.datadocum, c.importot, c.denom, c.indirizzo, c.citta, c.valutaorig, "
    "c.numreg, c.settore, c.datasaldo, c.notauffici, c.cambio, TRIM(p.descr) AS descr, '' AS imponibile, "
    "'' AS tassa, TRIM(c.codocum) AS numfat, 0.0 AS imposta, c.causale, '' AS percindet, c.tipo, c.totiva, "
    "c.codcliforn, '' AS percdetr, c.tipofatven, c.tipoclifo, c.codpartita, m.id_movi "
    "FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
    "LEFT JOIN %1.pconti p ON p.id = m.contoalfa AND p.codbilcee <> 'DISAB' ";

bool cassa(VarianteGiornale v) { return v != VarianteGiornale::Giornale; }

} // namespace

int numeroInizialeGiornale(const RichiestaGiornale &r, const ImpostazioniRegistro &imp)
{
    return r.variante == VarianteGiornale::IncassiPagamenti ? 0 : numeroInizialeRegistro(3, r.anno, imp);
}

std::unique_ptr<Risultato> selezioneGiornale(database_link &link, const RichiestaGiornale &r)
{
    const QString s = link.schema();
    QString sql = QString::fromLatin1(SELEZIONE).arg(s);
    QVariantList par;
    const QDate inizio(r.anno, 1, 1);
    switch (r.variante) {
    case VarianteGiornale::Giornale:
        // The cash opening and closing entries belong to the cash books only.
        sql += QStringLiteral("WHERE c.datareg >= ? AND c.datareg <= ? AND SUBSTR(c.codpartita, 1, 7) NOT IN (?, ?)");
        par << inizio << r.data_a << QStringLiteral("APRECAS") << QStringLiteral("CHIUCAS");
        break;
    case VarianteGiornale::Cronologico:
        sql += QStringLiteral("WHERE ((c.datasaldo = c.datareg AND c.datasaldo >= ? AND c.datasaldo <= ?) OR "
                              "(c.tipo = ? AND c.datareg >= ? AND c.datareg <= ?)) ");
        par << inizio << r.data_a << true << inizio << r.data_a;
        break;
    case VarianteGiornale::IncassiPagamenti:
        sql += QStringLiteral("WHERE c.datasaldo = c.datareg AND c.datasaldo >= ? AND c.datasaldo <= ? AND "
                              "(c.diapertura = ? OR EXISTS (SELECT 1 FROM %1.partmovi r JOIN %1.pconti k "
                              "ON k.id = r.contoalfa WHERE r.numreg_id = c.numreg AND k.classe IN (?, ?))) ")
                   .arg(s);
        par << inizio << r.data_a << 1 << QStringLiteral("R") << QStringLiteral("C");
        break;
    }
    if (cassa(r.variante)) {
        // The accrual opening and closing entries, and the last two cash closing entries, are
        // not movements of cash.
        sql += QStringLiteral("AND SUBSTR(c.codpartita, 1, 7) NOT IN (?, ?) AND c.codpartita NOT IN (?, ?)");
        par << QStringLiteral("APRECOM") << QStringLiteral("CHIUCOM") << QStringLiteral("CHIUCAS3")
            << QStringLiteral("CHIUCAS4");
    }
    std::unique_ptr<Risultato> q = link.eseguiquery2(sql, par);
    if (!q)
        return nullptr;
    link.rendiquerymodificabile(*q);
    q->impostaNome(QStringLiteral("giornale"));
    q->aggiungiColonna(QStringLiteral("numregistro"), TipoColonna::Intero);
    q->aggiungiColonna(QStringLiteral("prima"), TipoColonna::Logico);
    q->aggiungiColonna(QStringLiteral("righepartita"), TipoColonna::Intero);
    // Sorted here rather than by the engine, so that texts compare alike on every engine.
    q->ordina({{r.variante == VarianteGiornale::IncassiPagamenti ? QStringLiteral("datasaldo") : QStringLiteral("datareg")},
               {QStringLiteral("protocollo")},
               {QStringLiteral("numfat")},
               {QStringLiteral("num2")},
               {QStringLiteral("numreg")},
               {QStringLiteral("id_movi")}});
    q->primo();
    return q;
}

LibroGiornale calcolaGiornale(std::unique_ptr<Risultato> selezione, const RichiestaGiornale &r,
                              const ImpostazioniRegistro &imp, const std::function<void(int)> &avanzamento)
{
    LibroGiornale g;
    if (!selezione)
        return g;
    Risultato &c = *selezione;
    const int valuta = r.valuta;
    const int n = r.ripartenza > 0 ? r.ripartenza : 0;
    const QDate da = r.data_da;
    const bool contanti = cassa(r.variante);
    int numero = numeroInizialeGiornale(r, imp);
    qint64 precedente = -1;
    int inizioPartita = 0;
    // The debit and credit of the lines of entries from the restart number, and of the period's
    // lines: whichever is printed, the other lines are the carry-over.
    double dareDaN = 0, avereDaN = 0, dareData = 0, avereData = 0;
    auto chiudiPartita = [&](int fine) {
        for (int k = inizioPartita; k < fine; ++k)
            c.sostituisci(k, C_RIGHEPARTITA, fine - inizioPartita);
    };
    const int righe = c.righe();
    for (int i = 0; i < righe; ++i) {
        if (avanzamento && (i + 1) % 50 == 0)
            avanzamento(i + 1);
        const bool tipo = c.logico(i, C_TIPO);
        const QDate datareg = c.data(i, C_DATAREG);
        if (tipo)
            c.sostituisci(i, C_DATASALDO, datareg);
        const qint64 partita = c.intero(i, C_NUMREG_ID);
        if (partita != precedente) {
            chiudiPartita(i);
            inizioPartita = i;
            ++numero;
            c.sostituisci(i, C_PROTOCOLLO, numero);
            c.sostituisci(i, C_PRIMA, true);
            precedente = partita;
        }
        c.sostituisci(i, C_NUMREGISTRO, numero);
        const double importo = c.numero(i, C_IMPORTO);
        const bool dare = c.testo(i, C_DAREAVERE).trimmed() == QLatin1String("D");
        double &progressivo = dare ? g.dareProgressivo : g.avereProgressivo;
        progressivo = Arrotonda(progressivo + importo, valuta);
        const bool nelPeriodo = contanti ? (tipo && datareg >= da) || c.data(i, C_DATASALDO) >= da : datareg >= da;
        if (nelPeriodo) {
            double &t = dare ? dareData : avereData;
            t = Arrotonda(t + importo, valuta);
        }
        if (n > 0 && numero >= n) {
            double &t = dare ? dareDaN : avereDaN;
            t = Arrotonda(t + importo, valuta);
            if (nelPeriodo) {
                double &p = dare ? g.darePeriodo : g.averePeriodo;
                p = Arrotonda(p + importo, valuta);
            }
        }
        ++g.lineeEsaminate;
    }
    chiudiPartita(righe);
    g.ultimoNumero = numero;
    if (n == 0) {
        g.darePeriodo = dareData;
        g.averePeriodo = avereData;
    }
    g.ripartenza = n > 0 && numero >= n;
    g.ripartenzaOltre = n > 0 && numero < n;
    const double dareStampato = g.ripartenza ? dareDaN : dareData;
    const double avereStampato = g.ripartenza ? avereDaN : avereData;
    g.dareRiporto = Arrotonda(g.dareProgressivo - dareStampato, valuta);
    g.avereRiporto = Arrotonda(g.avereProgressivo - avereStampato, valuta);

    if (g.ripartenza) {
        c.filtra([n](const RigaRisultato &x) { return x.intero(QStringLiteral("numregistro")) >= n; });
    } else if (contanti) {
        c.filtra([da](const RigaRisultato &x) {
            return (x.logico(QStringLiteral("tipo")) && x.data(QStringLiteral("datareg")) >= da) ||
                   x.data(QStringLiteral("datasaldo")) >= da;
        });
    } else {
        c.filtra([da](const RigaRisultato &x) { return x.data(QStringLiteral("datareg")) >= da; });
    }
    c.primo();
    g.righe = std::move(c);
    return g;
}

} // namespace tavrin
