/*
 * Reads transaction types and their lines through `odbzelnor`, works out the amounts of a fee
 * document from a row already read, and looks up case files and address-book entries through
 * `odbpondra`. The amount functions run no query and build on one another: the fees feed the
 * taxable base, from which the non-taxable remainder and the withholding base are taken.
 * AgganciaPratfatt is the one function that writes: it reads the entry on one link, finds its
 * document on the other and updates the entry on the first. Both links are globals that may be
 * null, so they are tested before use.
 */
#include "library/core/causali.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "library/core/partita.h"
#include "library/core/tipocontabilita.h"

namespace tavrin {

namespace {

// The stand-alone kinds of accounting keep no linked archives.
bool autonoma()
{
    // Both ends are included: kinds 2 to 8 are stand-alone, any other value is treated as linked.
    const int q = qualecont();
    return q >= 2 && q <= 8;
}

// The column is found by name, so the result passed in must carry it; QVariant turns a value it
// cannot convert into 0.
double campo(const Risultato &r, int riga, const char *nome) { return r.valore(riga, QString::fromLatin1(nome)).toDouble(); }

} // namespace

std::unique_ptr<Risultato> CercaCausali(int ordine, const QVariant &valore, int modo)
{
    if (!odbzelnor)
        return nullptr;
    QString condizione;
    QVariantList parametri;
    // An order outside the enumeration falls back to the description.
    QString ordinamento = ordine == CAUSALI_PER_NUMERO     ? QStringLiteral("numcau")
                          : ordine == CAUSALI_PER_OPERAZIONE ? QStringLiteral("settore")
                                                             : QStringLiteral("causale");
    // Modes -2 and -1 replace the requested order with the one that suits their search. Each
    // branch adds its values together with its "?", so the two counts stay equal.
    if (modo == -2) {
        condizione = QStringLiteral("numcau = ?");
        parametri << valore.toInt();
        ordinamento = QStringLiteral("numcau");
    } else if (modo == -1) {
        // Both sides are upper-cased for the comparison, and the ESCAPE clause is what lets the
        // escaped "%" and "_" of the typed text match themselves.
        condizione = QStringLiteral("upper(causale) LIKE ? ESCAPE '\\'");
        parametri << QStringLiteral("%") + database_link::escapeLike(valore.toString().toUpper()) + QStringLiteral("%");
        ordinamento = QStringLiteral("causale");
    } else if (valore.toInt() != 0 && (modo == 1 || modo == 2)) {
        // rtrim is needed because trailing blanks in `settore` would keep '%V' from matching: "FV
        // " is found as "FV".
        condizione = modo == 1 ? QStringLiteral("(codclifo = 0 OR codclifo = ?) AND rtrim(settore) LIKE '%V'")
                               : QStringLiteral("(codclifo = 0 OR codclifo = ?) AND (rtrim(settore) = 'M' OR "
                                                "rtrim(settore) LIKE '%A')");
        parametri << valore.toInt();
    }
    // The number as second key gives types with the same description a fixed order.
    auto r = odbzelnor->eseguiquery({QStringLiteral("causcapo")},
                                    {QStringLiteral("numcau"), QStringLiteral("causale"), QStringLiteral("tipomov"),
                                     QStringLiteral("settore"), QStringLiteral("codclifo"), QStringLiteral("generica")},
                                    condizione, QStringList{ordinamento, QStringLiteral("numcau")}, parametri);
    if (!r) {
        IOErr();
        return nullptr;
    }
    // The alert does not change the result: callers must tell an empty cursor from a null one.
    if (r->righe() == 0)
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
    return r;
}

// `saldato` and `tipodoc` are assigned only when the type is found; in the other cases they keep
// what the caller put there, so they need a value before the call.
std::optional<QString> GetDatiCausale(int numcau, bool &saldato, int &tipodoc)
{
    if (!odbzelnor)
        return std::nullopt;
    const auto r = odbzelnor->eseguiquery({QStringLiteral("causcapo")},
                                          {QStringLiteral("causale"), QStringLiteral("tipomov"), QStringLiteral("settore")},
                                          QStringLiteral("numcau = ?"), std::nullopt, {numcau});
    if (!r)
        return std::nullopt;
    if (r->righe() == 0)
        return QString();
    saldato = r->logico(0, 1);
    const QString settore = r->testo(0, 2).trimmed();
    // Only the first letter counts: "NA" gives the note, "M" the movement, and "FV" or a blank
    // code the invoice.
    tipodoc = settore.startsWith(QLatin1Char('N'))   ? CODSPESA_NOTA
              : settore.startsWith(QLatin1Char('M')) ? CODSPESA_MOVIMENTO
                                                     : CODSPESA_FATTURA;
    return r->testo(0, 0).trimmed();
}

std::unique_ptr<Risultato> Cercaconticau(int numcau)
{
    if (!odbzelnor)
        return nullptr;
    // The schema name goes into the text because SQL cannot bind an identifier; the type's number
    // is bound.
    return odbzelnor->eseguiquery2(
        QStringLiteral("SELECT m.subconto, p.descr, m.codice, m.dareavere, m.formula, m.cnatura, m.mostracont "
                       "FROM %1.causmovi m JOIN %1.pconti p ON p.id = m.subconto WHERE m.numcau = ? ORDER BY m.id_causm")
            .arg(odbzelnor->schema()),
        {numcau});
}

double GetCompetenzeDoc(const Risultato &d, int i)
{
    // For example 100 + 400 + 50 with 150 already paid on account gives 400.
    return campo(d, i, "diritti") + campo(d, i, "onorari") + campo(d, i, "maggioraz") - campo(d, i, "acccomp");
}
double GetSpeseImponibiliDoc(const Risultato &d, int i) { return campo(d, i, "spese_i") - campo(d, i, "acconti_i"); }
double GetRimbForfDoc(const Risultato &d, int i) { return campo(d, i, "rimbforf"); }
double GetSpeseNonImponibiliDoc(const Risultato &d, int i) { return campo(d, i, "spese_ni") - campo(d, i, "acconti_ni"); }
double GetImponibileDoc(const Risultato &d, int i)
{
    // Fees of 400, discount 20, flat-rate refund 50 and taxable expenses 30 give 460; a `cnap` of
    // 18.40 raises it to 478.40 only when `cnap_impon` is set.
    double base = GetCompetenzeDoc(d, i) - campo(d, i, "sconto") + GetRimbForfDoc(d, i) + GetSpeseImponibiliDoc(d, i);
    if (d.valore(i, QStringLiteral("cnap_impon")).toBool())
        base += campo(d, i, "cnap");
    return base;
}
double GetNonImponibileDoc(const Risultato &d, int i)
{
    // Obtained as a remainder, not by adding expenses: with `importo` 600, `iva_imp` 105.25 and a
    // taxable base of 478.40 it is 16.35.
    return campo(d, i, "importo") - campo(d, i, "iva_imp") - GetImponibileDoc(d, i);
}
double GetImponibIRPEFDoc(const Risultato &d, int i)
{
    double base = GetImponibileDoc(d, i);
    // Must test the same flag as GetImponibileDoc, or a `cnap` that was never added would be
    // subtracted. Here 478.40 goes back to 460.
    if (d.valore(i, QStringLiteral("cnap_impon")).toBool())
        base -= campo(d, i, "cnap");
    return base;
}

QString ComponiFascicolo(int numero1, const QString &numero2, const QString &intestazione)
{
    // Only -1 means no case file; 0 is written as "0". For example 12, " B " and "Lease" give
    // "12/B - Lease".
    if (numero1 == -1)
        return QString();
    QString testo = QString::number(numero1);
    if (!numero2.trimmed().isEmpty())
        testo += QLatin1Char('/') + numero2.trimmed();
    if (!intestazione.trimmed().isEmpty())
        testo += QStringLiteral(" - ") + intestazione.trimmed();
    return testo.trimmed();
}

int GetNumAnagFromID(int id_anag, QString &luogonasc, QDate &datanasc)
{
    // This return comes before the clearing, so in the stand-alone kinds the caller's birthplace
    // and date stay as they were.
    if (autonoma())
        return 99999;
    luogonasc.clear();
    datanasc = QDate();
    if (!odbpondra)
        return 0;
    const auto r = odbpondra->eseguiquery({QStringLiteral("anag")},
                                          {QStringLiteral("numero"), QStringLiteral("comun_nasc"), QStringLiteral("data_nasc")},
                                          QStringLiteral("id_anag = ?"), std::nullopt, {id_anag});
    // A failed query and a missing entry give the same 0, with both outputs already cleared.
    if (!r || r->righe() == 0)
        return 0;
    luogonasc = r->testo(0, 1);
    datanasc = r->data(0, 2);
    return int(r->intero(0, 0));
}

QString GetFascicoloFromID(int id_pratica)
{
    if (autonoma())
        return QString();
    if (!odbpondra)
        return ComponiFascicolo(0);
    const auto r = odbpondra->eseguiquery({QStringLiteral("prat")}, {QStringLiteral("num_1"), QStringLiteral("num_2")},
                                          QStringLiteral("id_pratica = ?"), std::nullopt, {id_pratica});
    if (!r || r->righe() == 0)
        return ComponiFascicolo(0);
    return ComponiFascicolo(int(r->intero(0, 0)), r->testo(0, 1));
}

bool AgganciaPratfatt(int numreg)
{
    if (!odbzelnor || !odbpondra || !odatigen)
        return false;
    const auto p = leggiPartita(*odbzelnor, numreg);
    if (!p) {
        IOErr();
        return false;
    }
    // An entry number of 0 in what was read means that the entry does not exist; this ends without
    // a message, unlike a failed read.
    if (p->testata.numreg == 0)
        return false;
    const TestataPartita &t = p->testata;
    QString condizione = QStringLiteral("data = ? AND numero = ? AND id_tavrin = ?");
    QVariantList valori{t.datadocum, numeroDocumento(t.codocum), odatigen->id_tavrin};
    // The suffix is tested only when the entry has one; its condition and its value are added
    // together to keep placeholders and values aligned.
    if (!t.num2.trimmed().isEmpty()) {
        condizione += QStringLiteral(" AND rtrim(num2) = ?");
        valori << t.num2.trimmed();
    }
    const auto r = odbpondra->eseguiquery({QStringLiteral("doc")}, {QStringLiteral("id_pratica")}, condizione,
                                          std::nullopt, valori);
    if (!r) {
        IOErr();
        return false;
    }
    if (r->righe() == 0)
        return false;
    // The transaction opens after the searches, so it covers the update alone. The chain below
    // stops at the first step that fails, and success is reported only after the commit.
    Transazione tx(*odbzelnor);
    if (!tx.aperta() ||
        !odbzelnor->eseguicomando(QStringLiteral("UPDATE %1.partcapo SET pratica_id = ? WHERE numreg = ?").arg(odbzelnor->schema()),
                                  {r->intero(0, 0), numreg}) ||
        !tx.commit()) {
        IOErr();
        return false;
    }
    return true;
}

} // namespace tavrin
