/*
 * Reads the journal lines of a period on one basis, brings each amount to the year's currency, and
 * derives two exports from the resulting cursor. righeMastrini comes first: esportazioneMastrini
 * and saldiMastrini take its rows and query nothing themselves. Both recognise a new account by
 * comparing neighbouring rows, so they depend on the query's order by account. The same chart id
 * sets the title's suffix and the query's filter, through ambitoMastrini.
 */
#include "prints/core/mastrini.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "frame/core/errori.h"
#include "library/core/conti.h"
#include "library/core/importi.h"

namespace tavrin {

namespace {

// Applied after every addition, so that binary residues do not build up in the running sums.
double cent(double v) { return arrotondaDecimali(v, 2); }

std::unique_ptr<Risultato> cursore(const QList<ColonnaRisultato> &colonne)
{
    auto r = std::make_unique<Risultato>(NomeUnico(), colonne);
    r->impostaModificabile(true);
    return r;
}

// Pairs names and types by position; `tipi` must be at least as long as `nomi`.
QList<ColonnaRisultato> colonne(const QStringList &nomi, const QList<TipoColonna> &tipi)
{
    QList<ColonnaRisultato> c;
    for (int i = 0; i < nomi.size(); ++i)
        c.append({nomi[i], tipi[i]});
    return c;
}

} // namespace

// The deepest part above zero decides: group 3, account 5, sub-account 0 gives 2. An id whose
// account and sub-account both stay 0 counts as a group.
int ambitoMastrini(const QString &conto)
{
    if (conto.trimmed().isEmpty())
        return 4;
    int g = 0, c = 0, s = 0;
    TraduciIDConto(conto.trimmed(), g, c, s);
    return s > 0 ? 1 : c > 0 ? 2 : 3;
}

QString titoloMastrini(const RichiestaMastrini &r)
{
    // In the order of the scopes 1 to 4, read at scope - 1; the whole chart adds nothing.
    static const char *const suffissi[] = {" per singolo sottoconto", " per singolo conto", " per singolo gruppo", ""};
    return QStringLiteral("Mastrini dei conti") + QString::fromLatin1(suffissi[ambitoMastrini(r.conto) - 1]) +
           QStringLiteral(" - ") + formatoData(r.da) + QStringLiteral(" / ") + formatoData(r.a) +
           (r.base == 2 ? QStringLiteral(" - Per cassa.") : QStringLiteral(" - Per competenza."));
}

// Grows the SQL text and the list `v` side by side: each placeholder added must have its value
// appended in the same order, including the one hidden inside `economico`.
std::unique_ptr<Risultato> righeMastrini(const RichiestaMastrini &r, QString *senzaCambio)
{
    if (!odbzelnor)
        return nullptr;
    database_link &link = *odbzelnor;
    // The inner join on the chart leaves out lines whose account is not in it.
    QString sql = QStringLiteral(
                      "SELECT m.datareg, c.tipo, c.codspesa, c.protocollo, c.codocum, c.num2, c.datadocum, c.pagcontest, "
                      "c.causale, c.settore, m.dareavere, m.importo, m.contoalfa, m.gruppo, m.conto, m.sotto, p.id, "
                      "p.descr, p.classe, c.codpartita, c.valuta "
                      "FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
                      "JOIN %1.pconti p ON p.id = m.contoalfa "
                      "WHERE c.datareg >= ? AND c.datareg <= ?")
                      .arg(link.schema());
    QVariantList v{r.da, r.a};
    // A null code would make NOT LIKE null and drop the row; as an empty text it stays.
    const QString codice = QStringLiteral("COALESCE(c.codpartita, '')");
    // A cost, revenue or cash-managed account.
    const QString economico = QStringLiteral("(p.classe IN ('C', 'R') OR p.gestcassa = ?)");
    // On the cash basis the APRECOM entries are left out, and the CHIUCOM ones too when the year
    // is closed. Entries with codspesa 1 need a settlement date. Lines on the accounts of
    // `economico` also need tipo 1, pagcontest 1 or codspesa 1; lines on other accounts skip that
    // last test.
    if (r.base == 2) {
        sql += QStringLiteral(" AND %1 NOT LIKE 'APRECOM%'").arg(codice);
        if (r.chiuso)
            sql += QStringLiteral(" AND %1 NOT LIKE 'CHIUCOM%'").arg(codice);
        sql += QStringLiteral(" AND (c.codspesa > 1 OR (c.codspesa = 1 AND c.datasaldo <> ''))"
                              " AND (NOT %1 OR c.tipo = ? OR c.pagcontest = ? OR c.codspesa = 1)")
                   .arg(economico);
        // In text order: gestcassa inside `economico`, then tipo, then pagcontest.
        v << 1 << 1 << 1;
    } else {
        sql += QStringLiteral(" AND %1 NOT LIKE 'APRECAS%'").arg(codice);
        if (r.chiuso)
            sql += QStringLiteral(" AND %1 NOT LIKE 'CHIUCAS%'").arg(codice);
        sql += QStringLiteral(" AND (c.tipo = ? OR NOT %1)").arg(economico);
        // Here tipo comes before `economico` in the text, so 0 is for tipo and 1 for gestcassa.
        v << 0 << 1;
    }
    int g = 0, c = 0, s = 0;
    TraduciIDConto(r.conto.trimmed(), g, c, s);
    // A sub-account is matched by its whole id, the wider scopes by the numeric parts.
    switch (ambitoMastrini(r.conto)) {
    case 1:
        sql += QStringLiteral(" AND m.contoalfa = ?");
        v << r.conto.trimmed();
        break;
    case 2:
        sql += QStringLiteral(" AND m.gruppo = ? AND m.conto = ?");
        v << g << c;
        break;
    case 3:
        sql += QStringLiteral(" AND m.gruppo = ?");
        v << g;
        break;
    default:
        break;
    }
    // The account must stay the first key: the exports restart their sums whenever it changes.
    // Entry and line numbers fix the order within a day, and with it the running balance.
    sql += QStringLiteral(" ORDER BY m.contoalfa, m.datareg, m.numreg_id, m.id_movi");
    std::unique_ptr<Risultato> righe = link.eseguiquery2(sql, v);
    if (!righe)
        return nullptr;
    // Every line in the year's currency.
    link.rendiquerymodificabile(*righe);
    const int cImporto = righe->indiceColonna(QStringLiteral("importo"));
    const int cValuta = righe->indiceColonna(QStringLiteral("valuta"));
    for (int i = 0; i < righe->righe(); ++i) {
        const int da = int(righe->intero(i, cValuta));
        // An entry without a currency of its own is taken as already in the year's. One line
        // without a rate gives up the whole cursor, so no ledger comes out with mixed currencies.
        const std::optional<double> importo =
            convertiOSegnala(righe->numero(i, cImporto), da > 0 ? da : r.valuta, r.valuta, QStringLiteral("stampa annullata."));
        if (!importo) {
            if (senzaCambio)
                *senzaCambio = ultimoErrore().messaggio;
            return nullptr;
        }
        righe->sostituisci(i, cImporto, Arrotonda(*importo, r.valuta));
        // Keeps the row consistent: the currency named is the one its amount is now in.
        righe->sostituisci(i, cValuta, r.valuta);
    }
    return righe;
}

// Debit 100 then credit 30 on one account give the balances 100 and 70; the next account starts
// again from zero.
std::unique_ptr<Risultato> esportazioneMastrini(const Risultato &righe)
{
    auto e = cursore(colonne(colonneEsportazioneMastrini(),
                             {TipoColonna::Testo, TipoColonna::Testo, TipoColonna::Data, TipoColonna::Testo,
                              TipoColonna::Data, TipoColonna::Testo, TipoColonna::Testo, TipoColonna::Testo,
                              TipoColonna::Numero, TipoColonna::Numero, TipoColonna::Numero}));
    QString conto;
    double saldo = 0;
    for (int i = 0; i < righe.righe(); ++i) {
        const RigaRisultato r(righe, i);
        const QString c = r.testo(QStringLiteral("contoalfa")).trimmed();
        if (c != conto) {
            conto = c;
            saldo = 0;
        }
        const int codspesa = int(r.intero(QStringLiteral("codspesa")));
        const double importo = cent(r.numero(QStringLiteral("importo")));
        const bool avere = r.testo(QStringLiteral("dareavere")).trimmed() == QLatin1String("A");
        saldo = cent(avere ? saldo - importo : saldo + importo);
        // The amount goes to one of the two columns and the other gets 0. Any codspesa other than
        // 1 and 2 is named "Accredito".
        e->aggiungi({c, r.testo(QStringLiteral("descr")).trimmed(), r.data(QStringLiteral("datareg")),
                     r.testo(QStringLiteral("codocum")).trimmed().left(11), r.data(QStringLiteral("datadocum")),
                     r.testo(QStringLiteral("causale")).trimmed().left(60),
                     codspesa == 1   ? QStringLiteral("Giroconto")
                     : codspesa == 2 ? QStringLiteral("Fattura")
                                     : QStringLiteral("Accredito"),
                     r.logico(QStringLiteral("tipo")) ? QStringLiteral("P") : QString(), avere ? 0.0 : importo,
                     avere ? importo : 0.0, saldo});
    }
    e->primo();
    return e;
}

// Keeps one output row per account and adds each line to the last row. Debit 100 then credit 30
// end as dare 100, avere 30, saldo 70.
std::unique_ptr<Risultato> saldiMastrini(const Risultato &righe)
{
    auto e = cursore(colonne(colonneSaldiMastrini(), {TipoColonna::Data, TipoColonna::Testo, TipoColonna::Testo,
                                                       TipoColonna::Numero, TipoColonna::Numero, TipoColonna::Numero}));
    for (int i = 0; i < righe.righe(); ++i) {
        const RigaRisultato r(righe, i);
        const QString c = r.testo(QStringLiteral("contoalfa")).trimmed();
        // Only the last output row is looked at, so an account whose lines were not adjacent would
        // get more than one row.
        if (e->righe() == 0 || e->testo(e->righe() - 1, 1) != c)
            e->aggiungi({QDate(), c, r.testo(QStringLiteral("descr")).trimmed(), 0.0, 0.0, 0.0});
        const int ultima = e->righe() - 1;
        const double importo = cent(r.numero(QStringLiteral("importo")));
        const bool dare = r.testo(QStringLiteral("dareavere")).trimmed() == QLatin1String("D");
        const double d = cent(e->numero(ultima, 3) + (dare ? importo : 0));
        const double a = cent(e->numero(ultima, 4) + (dare ? 0 : importo));
        // Overwritten at each line; as the lines come in date order, the last date remains.
        e->sostituisci(ultima, 0, r.data(QStringLiteral("datareg")));
        e->sostituisci(ultima, 3, d);
        e->sostituisci(ultima, 4, a);
        e->sostituisci(ultima, 5, cent(d - a));
    }
    e->primo();
    return e;
}

// The order must match the types and the values that esportazioneMastrini gives by position.
QStringList colonneEsportazioneMastrini()
{
    return {QStringLiteral("codice"),   QStringLiteral("mastrino"), QStringLiteral("data_reg"), QStringLiteral("num_doc"),
            QStringLiteral("data_doc"), QStringLiteral("causale"),  QStringLiteral("nat_doc"),  QStringLiteral("tipo_doc"),
            QStringLiteral("dare"),     QStringLiteral("avere"),    QStringLiteral("saldo")};
}

// saldiMastrini reaches these columns by number: 0 date, 1 code, 3 to 5 the amounts.
QStringList colonneSaldiMastrini()
{
    return {QStringLiteral("alla_data"), QStringLiteral("codice"), QStringLiteral("mastrino"),
            QStringLiteral("dare"),      QStringLiteral("avere"),  QStringLiteral("saldo")};
}

} // namespace tavrin
