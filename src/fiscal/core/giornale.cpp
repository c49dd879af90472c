#include "fiscal/core/giornale.h"
#include "frame/core/database_link.h"
#include "library/core/importi.h"

#include <limits>
#include <utility>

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

namespace {

// The text and parameters of the selection, without the order.
// `da`, `a`: the days read, the year's to `data_a` unless given (a run's).
void testoSelezione(const database_link &link, const RichiestaGiornale &r, QString &sql, QVariantList &par,
                    const QVariant &da = {}, const QVariant &a = {})
{
    const QString s = link.schema();
    sql = QString::fromLatin1(SELEZIONE).arg(s);
    par.clear();
    const QVariant inizio = da.isValid() ? da : QVariant(QDate(r.anno, 1, 1));
    const QVariant fine = a.isValid() ? a : QVariant(r.data_a);
    switch (r.variante) {
    case VarianteGiornale::Giornale:
        // The cash opening and closing entries belong to the cash books only.
        sql += QStringLiteral("WHERE c.datareg >= ? AND c.datareg <= ? AND SUBSTR(c.codpartita, 1, 7) NOT IN (?, ?)");
        par << inizio << fine << QStringLiteral("APRECAS") << QStringLiteral("CHIUCAS");
        break;
    case VarianteGiornale::Cronologico:
        sql += QStringLiteral("WHERE ((c.datasaldo = c.datareg AND c.datasaldo >= ? AND c.datasaldo <= ?) OR "
                              "(c.tipo = ? AND c.datareg >= ? AND c.datareg <= ?)) ");
        par << inizio << fine << true << inizio << fine;
        break;
    case VarianteGiornale::IncassiPagamenti:
        sql += QStringLiteral("WHERE c.datasaldo = c.datareg AND c.datasaldo >= ? AND c.datasaldo <= ? AND "
                              "(c.diapertura = ? OR EXISTS (SELECT 1 FROM %1.partmovi r JOIN %1.pconti k "
                              "ON k.id = r.contoalfa WHERE r.numreg_id = c.numreg AND k.classe IN (?, ?))) ")
                   .arg(s);
        par << inizio << fine << 1 << QStringLiteral("R") << QStringLiteral("C");
        break;
    }
    if (cassa(r.variante)) {
        // The accrual opening and closing entries, and the last two cash closing entries, are
        // not movements of cash.
        sql += QStringLiteral("AND SUBSTR(c.codpartita, 1, 7) NOT IN (?, ?) AND c.codpartita NOT IN (?, ?)");
        par << QStringLiteral("APRECOM") << QStringLiteral("CHIUCOM") << QStringLiteral("CHIUCAS3")
            << QStringLiteral("CHIUCAS4");
    }
}

// The day that orders the book first: the settlement date for the receipts and payments
// register, the registration date otherwise.
QString campoGiorno(const RichiestaGiornale &r)
{
    return r.variante == VarianteGiornale::IncassiPagamenti ? QStringLiteral("datasaldo") : QStringLiteral("datareg");
}

// The lines read made the book's cursor: the pass's columns added, sorted in the book's order.
std::unique_ptr<Risultato> preparaSelezione(const database_link &link, std::unique_ptr<Risultato> q,
                                            const RichiestaGiornale &r)
{
    if (!q)
        return nullptr;
    link.rendiquerymodificabile(*q);
    q->impostaNome(QStringLiteral("giornale"));
    q->aggiungiColonna(QStringLiteral("numregistro"), TipoColonna::Intero);
    q->aggiungiColonna(QStringLiteral("prima"), TipoColonna::Logico);
    q->aggiungiColonna(QStringLiteral("righepartita"), TipoColonna::Intero);
    // Sorted here rather than by the engine, so that texts compare alike on every engine.
    q->ordina({{campoGiorno(r)},
               {QStringLiteral("protocollo")},
               {QStringLiteral("numfat")},
               {QStringLiteral("num2")},
               {QStringLiteral("numreg")},
               {QStringLiteral("id_movi")}});
    q->primo();
    return q;
}

} // namespace

// The pass over the book's lines in its order, a run of whole entries at a time: the register
// numbers, each entry's first line and count of lines, the period's, restart's and progressive
// debit and credit.
class PassoGiornale {
public:
    PassoGiornale(const RichiestaGiornale &r, const ImpostazioniRegistro &imp, LibroGiornale &g,
          const std::function<void(int)> &avanzamento)
        : r_(r), g_(g), avanzamento_(avanzamento), numero_(numeroInizialeGiornale(r, imp))
    {
    }

    // The lines of whole entries, the next in the book's order.
    void righe(Risultato &c)
    {
        const int valuta = r_.valuta;
        const int n = r_.ripartenza > 0 ? r_.ripartenza : 0;
        const QDate da = r_.data_da;
        const bool contanti = cassa(r_.variante);
        int inizioPartita = 0;
        auto chiudiPartita = [&](int fine) {
            for (int k = inizioPartita; k < fine; ++k)
                c.sostituisci(k, C_RIGHEPARTITA, fine - inizioPartita);
        };
        const int righe = c.righe();
        for (int i = 0; i < righe; ++i) {
            if (avanzamento_ && (g_.lineeEsaminate + 1) % 50 == 0)
                avanzamento_(g_.lineeEsaminate + 1);
            const bool tipo = c.logico(i, C_TIPO);
            const QDate datareg = c.data(i, C_DATAREG);
            if (tipo)
                c.sostituisci(i, C_DATASALDO, datareg);
            const qint64 partita = c.intero(i, C_NUMREG_ID);
            if (partita != precedente_) {
                chiudiPartita(i);
                inizioPartita = i;
                ++numero_;
                c.sostituisci(i, C_PROTOCOLLO, numero_);
                c.sostituisci(i, C_PRIMA, true);
                precedente_ = partita;
            }
            c.sostituisci(i, C_NUMREGISTRO, numero_);
            const double importo = c.numero(i, C_IMPORTO);
            const bool dare = c.testo(i, C_DAREAVERE).trimmed() == QLatin1String("D");
            double &progressivo = dare ? g_.dareProgressivo : g_.avereProgressivo;
            progressivo = Arrotonda(progressivo + importo, valuta);
            const bool nelPeriodo = contanti ? (tipo && datareg >= da) || c.data(i, C_DATASALDO) >= da : datareg >= da;
            if (nelPeriodo) {
                double &t = dare ? dareData_ : avereData_;
                t = Arrotonda(t + importo, valuta);
            }
            if (n > 0 && numero_ >= n) {
                double &t = dare ? dareDaN_ : avereDaN_;
                t = Arrotonda(t + importo, valuta);
                if (nelPeriodo) {
                    double &p = dare ? g_.darePeriodo : g_.averePeriodo;
                    p = Arrotonda(p + importo, valuta);
                }
            }
            ++g_.lineeEsaminate;
        }
        chiudiPartita(righe);
    }

    // After the last line: the book's figures.
    void concludi()
    {
        const int valuta = r_.valuta;
        const int n = r_.ripartenza > 0 ? r_.ripartenza : 0;
        g_.ultimoNumero = numero_;
        if (n == 0) {
            g_.darePeriodo = dareData_;
            g_.averePeriodo = avereData_;
        }
        g_.ripartenza = n > 0 && numero_ >= n;
        g_.ripartenzaOltre = n > 0 && numero_ < n;
        const double dareStampato = g_.ripartenza ? dareDaN_ : dareData_;
        const double avereStampato = g_.ripartenza ? avereDaN_ : avereData_;
        g_.dareRiporto = Arrotonda(g_.dareProgressivo - dareStampato, valuta);
        g_.avereRiporto = Arrotonda(g_.avereProgressivo - avereStampato, valuta);
    }

private:
    const RichiestaGiornale &r_;
    LibroGiornale &g_;
    const std::function<void(int)> avanzamento_;  // a copy: a pass kept by a stream outlives its caller's
    int numero_;
    qint64 precedente_ = -1;
    // The debit and credit of the lines of entries from the restart number, and of the period's
    // lines: whichever is printed, the other lines are the carry-over.
    double dareDaN_ = 0, avereDaN_ = 0, dareData_ = 0, avereData_ = 0;
};

namespace {

// The printed lines only: from the restart number, or the period's.
void filtraStampate(Risultato &c, const RichiestaGiornale &r, bool ripartenza)
{
    const int n = r.ripartenza;
    const QDate da = r.data_da;
    if (ripartenza) {
        c.filtra([n](const RigaRisultato &x) { return x.intero(QStringLiteral("numregistro")) >= n; });
    } else if (cassa(r.variante)) {
        c.filtra([da](const RigaRisultato &x) {
            return (x.logico(QStringLiteral("tipo")) && x.data(QStringLiteral("datareg")) >= da) ||
                   x.data(QStringLiteral("datasaldo")) >= da;
        });
    } else {
        c.filtra([da](const RigaRisultato &x) { return x.data(QStringLiteral("datareg")) >= da; });
    }
    c.primo();
}

} // namespace

std::unique_ptr<Risultato> selezioneGiornale(database_link &link, const RichiestaGiornale &r)
{
    QString sql;
    QVariantList par;
    testoSelezione(link, r, sql, par);
    return preparaSelezione(link, link.eseguiquery2(sql, par), r);
}

LibroGiornale calcolaGiornale(std::unique_ptr<Risultato> selezione, const RichiestaGiornale &r,
                              const ImpostazioniRegistro &imp, const std::function<void(int)> &avanzamento)
{
    LibroGiornale g;
    if (!selezione)
        return g;
    Risultato &c = *selezione;
    PassoGiornale passo(r, imp, g, avanzamento);
    passo.righe(c);
    passo.concludi();
    filtraStampate(c, r, g.ripartenza);
    g.righe = std::move(c);
    return g;
}

FlussoGiornale::FlussoGiornale(database_link &link, const RichiestaGiornale &r, const ImpostazioniRegistro &imp,
                               int blocco)
    : FlussoABlocchi(blocco), link_(link), r_(r), imp_(imp)
{
}

FlussoGiornale::~FlussoGiornale() = default;

bool FlussoGiornale::leggi(const std::function<void(int)> &avanzamento)
{
    libro_ = LibroGiornale();
    // The runs follow the book's first two keys, the day and the stored protocol, which an
    // entry's lines share: whole days, and the protocols of a day that holds more than a run.
    const QString giorno = QStringLiteral("c.") + campoGiorno(r_);
    const auto conta = [&](const QVariant &uno, bool protocolli) {
        QString sql;
        QVariantList par;
        testoSelezione(link_, r_, sql, par, uno, uno);
        const QString chiavi = protocolli ? giorno + QStringLiteral(", c.protocollo") : giorno;
        sql = QStringLiteral("SELECT %1, COUNT(*) AS righe").arg(chiavi) + sql.mid(sql.indexOf(QStringLiteral(" FROM "))) +
              QStringLiteral(" GROUP BY ") + chiavi;
        return std::pair{sql, par};
    };
    Dettaglio dettaglio;
    dettaglio.conta = [&](const QVariant &giornata) {
        const auto [sql, par] = conta(giornata, true);
        return link_.eseguiquery2(sql, par);
    };
    dettaglio.sotto = {std::numeric_limits<int>::min()};
    dettaglio.sopra = {std::numeric_limits<int>::max()};
    const auto [sql, par] = conta(QVariant(), false);
    PassoGiornale passo(r_, imp_, libro_, avanzamento);
    if (!leggiTutto(link_, sql, par, 2, [&passo](Risultato &righe) { passo.righe(righe); }, &dettaglio))
        return false;
    passo.concludi();
    return true;
}

std::unique_ptr<Risultato> FlussoGiornale::leggiBlocco(const Blocco *b) const
{
    QString sql;
    QVariantList par;
    if (b) {
        // The run's days (which the index of the day finds), from the first day's protocol to
        // the last day's.
        testoSelezione(link_, r_, sql, par, b->primo[0], b->ultimo[0]);
        const QString giorno = QStringLiteral("c.") + campoGiorno(r_);
        sql += QStringLiteral(" AND (%1 > ? OR c.protocollo >= ?) AND (%1 < ? OR c.protocollo <= ?)").arg(giorno);
        par << b->primo[0] << b->primo[1] << b->ultimo[0] << b->ultimo[1];
    } else {
        testoSelezione(link_, r_, sql, par);
        sql += QStringLiteral(" AND 1 = 0");
    }
    return preparaSelezione(link_, link_.eseguiquery2(sql, par), r_);
}

void FlussoGiornale::avvia()
{
    corsa_ = LibroGiornale();
    passo_ = std::make_unique<PassoGiornale>(r_, imp_, corsa_, std::function<void(int)>());
}

void FlussoGiornale::passa(Risultato &blocco, bool)
{
    passo_->righe(blocco);
    filtraStampate(blocco, r_, libro_.ripartenza);
}

} // namespace tavrin
