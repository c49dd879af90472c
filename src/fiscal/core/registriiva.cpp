/*
 * Builds a VAT register: it selects the year's journal lines with their entries, splits each coded
 * line into taxable and tax, numbers the entries and closes with summary rows and totals. Two
 * routes share these steps: calcolaRegistro takes one whole cursor, while FlussoRegistro first
 * reads everything for the totals and then passes the rows again in runs of whole entries. Both
 * start from 1 January, because the entry numbers count on from there, and drop the rows before
 * the period only as the last step. The summary rows need the totals of the whole year's pass, so
 * they are added after the last line.
 */
#include "fiscal/core/registriiva.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "library/core/importi.h"
#include "library/core/iva.h"
#include "library/core/partita.h"

#include <cmath>

namespace tavrin {

namespace {

// Gives 0 both without a settings object and for a value that is not a number;
// numeroInizialeRegistro takes 0 as no carried number.
int impostazioneIntero(const char *campo)
{
    return odatigen ? odatigen->impostazione(QString::fromLatin1(campo)).toInt() : 0;
}

// Column positions of the register cursor.
enum Colonna : int {
    // Positions up to C_DESCR (22) match those of the SELECT list, so preparaSelezione can copy
    // them by index. After it the computed columns push the others on: causale is read at 23 and
    // stored at 27. The order must stay that of colonne() and of the values appended in
    // preparaSelezione.
    C_NUMREG_ID, C_DAREAVERE, C_IMPORTO, C_CONTOALFA, C_CODIVA, C_CODNATURA, C_DATAREG, C_CODSPESA, C_PROTOCOLLO,
    C_CODOCUM, C_NUM2, C_DATADOCUM, C_IMPORTOT, C_DENOM, C_INDIRIZZO, C_CITTA, C_VALUTAORIG, C_NUMREG, C_SETTORE,
    C_DATASALDO, C_NOTAUFFICI, C_CAMBIO, C_DESCR, C_IMPONIBILE, C_TASSA, C_NUMFAT, C_IMPOSTA, C_CAUSALE, C_PERCINDET,
    C_TIPO, C_TOTIVA, C_CODCLIFORN, C_PERCDETR, C_TIPOFATVEN, C_TIPOCLIFO, C_CODPARTITA, C_ID_MOVI, C_NUMERO_COLONNE
};

QList<ColonnaRisultato> colonne(int tipo)
{
    using T = TipoColonna;
    // The sales fill this column from numeroDocumento, and it is their second sort key; the other
    // registers store the trimmed document text.
    const T numfat = tipo == 1 ? T::Intero : T::Testo;
    const std::pair<const char *, T> c[] = {
        {"numreg_id", T::Intero}, {"dareavere", T::Testo},   {"importo", T::Numero},     {"contoalfa", T::Testo},
        {"codiva", T::Testo},     {"codnatura", T::Testo},   {"datareg", T::Data},       {"codspesa", T::Intero},
        {"protocollo", T::Intero}, {"codocum", T::Testo},    {"num2", T::Testo},         {"datadocum", T::Data},
        {"importot", T::Numero},  {"denom", T::Testo},       {"indirizzo", T::Testo},    {"citta", T::Testo},
        {"valutaorig", T::Intero}, {"numreg", T::Intero},    {"settore", T::Intero},     {"datasaldo", T::Data},
        {"notauffici", T::Testo}, {"cambio", T::Numero},     {"descr", T::Testo},        {"imponibile", T::Testo},
        {"tassa", T::Testo},      {"numfat", numfat},        {"imposta", T::Numero},     {"causale", T::Testo},
        {"percindet", T::Testo},  {"tipo", T::Logico},       {"totiva", T::Numero},      {"codcliforn", T::Intero},
        {"percdetr", T::Testo},   {"tipofatven", T::Intero}, {"tipoclifo", T::Testo},    {"codpartita", T::Testo},
        {"id_movi", T::Intero},
    };
    QList<ColonnaRisultato> l;
    for (const auto &[nome, t] : c)
        l << ColonnaRisultato{QString::fromLatin1(nome), t};
    return l;
}

// The fields read from the tables, in the order of the cursor up to its computed columns.
const char *const SELEZIONE =
    "SELECT m.numreg_id, m.dareavere, m.importo, m.contoalfa, m.codiva, m.codnatura, c.datareg, c.codspesa, "
    "c.protocollo, c.codocum, c.num2, c.datadocum, c.importot, c.denom, c.indirizzo, c.citta, c.valutaorig, "
    "c.numreg, c.settore, c.datasaldo, c.notauffici, c.cambio, p.descr AS descrconto, c.causale, c.tipo, c.totiva, "
    "c.codcliforn, c.tipofatven, c.tipoclifo, c.codpartita, m.id_movi "
    "FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
    "LEFT JOIN %1.pconti p ON p.id = m.contoalfa AND p.codbilcee <> 'DISAB' ";

bool speciale(const QString &codpartita) { return CodicePartita(codpartita).fc(); }

} // namespace

std::optional<ImpostazioniRegistro> impostazioniRegistro()
{
    // The accounts are required: without them nothing is returned, while a missing settings object
    // only leaves the carried numbers at 0 and the date unset.
    const auto conti = contiImpostazioni();
    if (!conti)
        return std::nullopt;
    ImpostazioniRegistro i;
    // Assigns the base part alone, so the register's own fields have to be filled afterwards.
    static_cast<ContiImpostazioni &>(i) = *conti;
    i.riportofat = impostazioneIntero("riportofat");
    i.riportoacq = impostazioneIntero("riportoacq");
    i.riportocro = impostazioneIntero("riportocro");
    if (odatigen)
        i.datanewcon = odatigen->impostazione(QStringLiteral("datanewcon")).toDate();
    return i;
}

// The list keeps the order of array_codiva, since ripartisciRiga uses the position returned by
// IvaControPartita as an index into it. Reordering or skipping codes here would book amounts under
// the wrong code.
QList<TotaliCodiceIva> codiciIvaAZero()
{
    QList<TotaliCodiceIva> l;
    for (const QVariantList &r : array_codiva) {
        TotaliCodiceIva t;
        t.codice = r.value(0).toString();
        t.descr = r.value(1).toString().trimmed();
        t.aliquota = r.value(2).toDouble();
        t.indetr = r.value(3).toDouble();
        l << t;
    }
    return l;
}

// Gives the number before the first one assigned, as passaLinee increments before it writes: a
// carried 120 makes the first entry 121, and 0 makes it 1. The carried number counts only in the
// year of `datanewcon`; a negative one is read as 0.
int numeroInizialeRegistro(int tipo, int anno, const ImpostazioniRegistro &imp)
{
    if (!imp.datanewcon.isValid() || imp.datanewcon.year() != anno)
        return 0;
    const int riporto = tipo == 1 ? imp.riportofat : tipo == 2 ? imp.riportoacq : tipo == 3 ? imp.riportocro : 0;
    return riporto > 0 ? riporto : 0;
}

// The column names do not depend on the register, only the type of `numfat` does, so the list of
// kind 1 serves all kinds.
const QStringList &colonneRegistro()
{
    static const QStringList nomi = [] {
        QStringList n;
        for (const ColonnaRisultato &c : colonne(1))
            n << c.nome;
        return n;
    }();
    return nomi;
}

namespace {

// The text and parameters of the selection, without the order.
// `da`, `a`: the days read, the year's to `data_a` unless given (a run's).
void testoSelezione(const database_link &link, const RichiestaRegistro &r, const ImpostazioniRegistro &imp,
                    QString &sql, QVariantList &par, const QVariant &da = {}, const QVariant &a = {})
{
    sql = QString::fromLatin1(SELEZIONE).arg(link.schema());
    par.clear();
    sql += QStringLiteral("WHERE c.settore = ? AND c.datareg >= ? AND c.datareg <= ? ");
    // Values are bound by position, so each append to `par` has to follow the order in which its
    // placeholder enters the text. The lower bound is 1 January, not the period's first day,
    // because the earlier entries still take numbers.
    par << (r.tipo == 1 ? SETTORE_VENDITE : SETTORE_ACQUISTI) << (da.isValid() ? da : QVariant(QDate(r.anno, 1, 1)))
        << (a.isValid() ? a : QVariant(r.data_a));
    // Takes invoices and credit notes that are not payment entries, and movements whose entry code
    // holds "FC" in its second and third characters, such as " FC".
    const QString documenti = QStringLiteral("(c.codspesa IN (?, ?) AND c.tipo = ?) OR "
                                             "(c.codspesa = ? AND SUBSTR(c.codpartita, 2, 2) = ?)");
    // Only the sales also take the deferred-VAT activation entries, which are payments and would
    // fail the condition on documents.
    if (r.tipo == 1) {
        sql += QStringLiteral("AND (c.tipofatven = ? OR %1) ").arg(documenti);
        par << TIPOFATVEN_ATTIVAZIONE_IVA;
    } else {
        sql += QStringLiteral("AND (%1) ").arg(documenti);
    }
    par << int(CODSPESA_FATTURA) << int(CODSPESA_NOTA) << false << int(CODSPESA_MOVIMENTO) << QStringLiteral("FC");
    QStringList esclusi = r.tipo == 1 ? QStringList{imp.contocli} : QStringList{imp.contoforn, imp.fornvari};
    if (r.tipo == 1 && r.cassa)
        esclusi << imp.clisosp;
    // Accounts left blank in the settings are taken out, and with none left the condition is
    // omitted, as an empty NOT IN list is not valid SQL.
    esclusi.removeAll(QString());
    if (!esclusi.isEmpty()) {
        QStringList segni;
        for (const QString &e : esclusi) {
            segni << QStringLiteral("?");
            par << e;
        }
        sql += QStringLiteral("AND m.contoalfa NOT IN (%1) ").arg(segni.join(QStringLiteral(", ")));
    }
    // Cash and bank accounts are looked up on their own rather than through the joined `p`, which
    // is null for accounts marked 'DISAB' and could not tell whether such an account is a cash
    // one.
    sql += QStringLiteral("AND NOT EXISTS (SELECT 1 FROM %1.pconti b WHERE b.id = m.contoalfa AND b.cassabanca = ?)")
               .arg(link.schema());
    par << true;
}

// The field that orders the register first: the registration date of the sales and fees, the
// stored protocol of the purchases. An entry's lines share it.
QString campoOrdine(const RichiestaRegistro &r)
{
    return r.tipo == 1 ? QStringLiteral("datareg") : QStringLiteral("protocollo");
}

// The lines read made the register's cursor, in its order.
std::unique_ptr<Risultato> preparaSelezione(const std::unique_ptr<Risultato> &q, const RichiestaRegistro &r)
{
    // A failed query stays a null pointer, distinct from a cursor without rows.
    if (!q)
        return nullptr;

    auto out = std::make_unique<Risultato>(QStringLiteral("registroiva"), colonne(r.tipo));
    out->impostaModificabile(true);
    const int n = q->righe();
    for (int i = 0; i < n; ++i) {
        QVariantList v;
        v.reserve(C_NUMERO_COLONNE);
        // Values are appended by position from here to the end of the row; one added or left out
        // would shift every later column against the enum.
        for (int c = 0; c <= C_NUMREG; ++c)
            v << q->valore(i, c);
        v << q->valore(i, 18) << q->valore(i, 19) << q->valore(i, 20) << q->valore(i, 21);  // settore .. cambio
        v << q->testo(i, 22).trimmed();                     // descr: the account's description
        v << QString() << QString();                        // imponibile, tassa
        const QString codocum = q->testo(i, C_CODOCUM);
        v << (r.tipo == 1 ? QVariant(numeroDocumento(codocum)) : QVariant(codocum.trimmed()));
        v << 0.0;                                           // imposta
        v << q->valore(i, 23);                              // causale
        v << QString();                                     // percindet
        v << q->valore(i, 24) << q->valore(i, 25) << q->valore(i, 26);  // tipo, totiva, codcliforn
        v << QString();                                     // percdetr
        v << q->valore(i, 27) << q->valore(i, 28) << q->valore(i, 29) << q->valore(i, 30);
        out->aggiungi(v);
    }
    QList<ChiaveOrdine> ordine;
    if (r.tipo == 1)
        ordine = {{QStringLiteral("datareg")}, {QStringLiteral("numfat")}, {QStringLiteral("num2")}};
    else
        ordine = {{QStringLiteral("protocollo")}};
    // `numreg` keeps an entry's lines next to each other when the earlier keys tie, which
    // passaLinee needs to give the entry a single number; `id_movi` then fixes the order of its
    // lines.
    ordine << ChiaveOrdine{QStringLiteral("numreg")} << ChiaveOrdine{QStringLiteral("id_movi")};
    out->ordina(ordine);
    out->primo();
    return out;
}

} // namespace

std::unique_ptr<Risultato> selezioneRegistro(database_link &link, const RichiestaRegistro &r,
                                             const ImpostazioniRegistro &imp)
{
    QString sql;
    QVariantList par;
    testoSelezione(link, r, imp, sql, par);
    return preparaSelezione(link.eseguiquery2(sql, par), r);
}

// Chooses which line of an entry carries the tax. With a fully deductible code the VAT account's
// line brings it and the other line brings only the taxable. With a non-deductible share the other
// line brings both, from the computed split. The write flags tell the caller which cursor columns
// to replace.
QuotaRigaIva quotaRigaIva(double segnato, bool contoIva, const TotaliCodiceIva &cod, double imponibileCalcolato,
                          double ivaCalcolata)
{
    QuotaRigaIva q;
    if (contoIva) {
        // With a non-deductible share the tax already comes from the split of the taxable line;
        // taking it here too would count it twice.
        q.imposta = cod.indetr > 0 ? 0.0 : segnato;
        q.scriviImposta = true;
    } else if (cod.indetr > 0) {
        q.imponibile = imponibileCalcolato;
        q.imposta = ivaCalcolata;
        q.scriviImporto = true;
        q.scriviImposta = true;
    } else {
        q.imponibile = segnato;
    }
    return q;
}

// Adds the share to one group of totals of the code and tells which, so that the caller can raise
// the matching flag. The totals are rounded after each addition, so the result follows the running
// rounded sums. The suspended mark matters only for sales.
DestinazioneIva sommaRigaIva(TotaliCodiceIva &cod, const LineaIva &l, const QuotaRigaIva &q, int valuta)
{
    const double t = q.imponibile, x = q.imposta;
    if (l.settore == SETTORE_VENDITE && !l.sospesa) {
        if (!l.pagamento) {
            // A debit line of sales lowers the totals whatever sign its share arrives with: both
            // 100 and -100 take 100 off. A credit line keeps its sign.
            cod.impven = Arrotonda(cod.impven + (l.avere ? t : -std::abs(t)), valuta);
            cod.ivaven = Arrotonda(cod.ivaven + (l.avere ? x : -std::abs(x)), valuta);
        } else if (l.attivazione) {
            // The activated tax is the line's own amount, not its share. A payment that activates
            // nothing adds nothing and still returns Ordinaria.
            cod.ivaattivata = Arrotonda(cod.ivaattivata + l.importo, valuta);
            return DestinazioneIva::Attivata;
        }
        return DestinazioneIva::Ordinaria;
    }
    if (l.settore == SETTORE_VENDITE) {
        cod.impsosp = Arrotonda(cod.impsosp + (l.avere ? t : -std::abs(t)), valuta);
        cod.ivasosp = Arrotonda(cod.ivasosp + (l.avere ? x : -std::abs(x)), valuta);
        return DestinazioneIva::Sospesa;
    }
    // Purchases are added with the sign they already have, so the debit or credit side is not
    // looked at again.
    cod.impacq = Arrotonda(cod.impacq + t, valuta);
    cod.ivaacq = Arrotonda(cod.ivaacq + x, valuta);
    return DestinazioneIva::Ordinaria;
}

// Works the taxable back from the tax: 22 activated at 22% gives 22 / 0.22 = 100. The result is
// not rounded here.
double imponibileAttivato(const TotaliCodiceIva &cod)
{
    // A code of rate 0 stands for no taxable.
    return zeroEsatto(cod.aliquota) ? 0.0 : cod.ivaattivata / (cod.aliquota / 100.0);
}

TotaliRegistro totaliRegistro(const QList<TotaliCodiceIva> &codici, int tipo, bool attivata, int valuta)
{
    // Added in the order of the summary rows: the codes of the kind, then the activated ones.
    double imponibile = 0, detraibile = 0, indetraibile = 0;
    for (const TotaliCodiceIva &cod : codici) {
        const double tImp = tipo == 1 ? cod.impven : cod.impacq;
        const double tIva = tipo == 1 ? cod.ivaven : cod.ivaacq;
        // A code whose taxable is nil is left out together with its tax, by the same test that
        // decides on its summary row, so the totals match the rows printed.
        if (stessoImporto(tImp, 0, valuta))
            continue;
        imponibile += tImp;
        if (cod.aliquota > 0) {
            // The non-deductible part is rounded and the deductible one is the remainder, so the
            // two add up to the tax: 22.00 at 40% gives 8.80 and 13.20. At 100% nothing goes to
            // the deductible side.
            const double parte = cod.indetr > 0 ? Arrotonda(tIva * cod.indetr / 100.0, valuta) : 0.0;
            if (cod.indetr < 100)
                detraibile += tIva - parte;
            indetraibile += parte;
        }
    }
    if (attivata) {
        for (const TotaliCodiceIva &cod : codici) {
            if (stessoImporto(cod.ivaattivata, 0, valuta))
                continue;
            imponibile += imponibileAttivato(cod);
            // Activated tax is deductible-side in full, with no split and no test on the rate; a
            // code of rate 0 adds its tax but no taxable.
            detraibile += cod.ivaattivata;
        }
    }
    return {Arrotonda(imponibile, valuta), Arrotonda(detraibile, valuta), Arrotonda(indetraibile, valuta)};
}

namespace {

// The VAT share of one line with a code: its code's totals take it (within the period) and the
// line's cursor row shows the taxable, the tax and the code's description as the register prints
// them.
void ripartisciRiga(Risultato &c, int i, const RigaPartita &riga, const RichiestaRegistro &r,
                    const ImpostazioniRegistro &imp, RegistroIva &reg)
{
    const bool tipo = c.logico(i, C_TIPO);
    const int settore = int(c.intero(i, C_SETTORE));
    const int k = IvaControPartita(riga, settore, imp, valutaCorrente());
    // The position counts from 1, and a line without a matching code is left as it was read.
    if (k <= 0 || k > reg.codici.size())
        return;
    TotaliCodiceIva &cod = reg.codici[k - 1];
    // This table is shared and outlives the line, so its row is read only after IvaControPartita
    // has handled this very line.
    const QVariantList &sc = arr_codiva_partita[k - 1];
    // Positive is the side that increases the register: credit for sales, debit for purchases. A
    // purchase line of 100 in credit gives -100.
    const double segnato = (settore == SETTORE_VENDITE ? !riga.dare() : riga.dare()) ? riga.importo : -riga.importo;
    // The test for an empty account keeps a line without one from matching a VAT account left
    // blank in the settings. `optconto1` counts as a VAT account only outside payment entries; in
    // a payment it marks the activation of deferred tax.
    const bool contoIva = !riga.contoalfa.isEmpty() && (riga.contoalfa == imp.ivaven || riga.contoalfa == imp.ivaacq ||
                                                        (!tipo && riga.contoalfa == imp.optconto1));
    const QuotaRigaIva q = quotaRigaIva(segnato, contoIva, cod, sc.value(IVAP_IMPONIBILE - 1).toDouble(),
                                        sc.value(IVAP_CALCOLATA - 1).toDouble());
    if (q.scriviImporto)
        c.sostituisci(i, C_IMPORTO, q.imponibile);
    if (q.scriviImposta)
        c.sostituisci(i, C_IMPOSTA, q.imposta);
    // Lines before the period were read for the numbering alone: they add nothing to the totals
    // and their rows are dropped later.
    if (c.data(i, C_DATAREG) < r.data_da)
        return;
    LineaIva l;
    l.settore = settore;
    l.pagamento = tipo;
    l.avere = !riga.dare();
    l.sospesa = riga.codnatura.trimmed() == NATURA_IVA_SOSPESA;
    l.attivazione = int(c.intero(i, C_TIPOFATVEN)) == TIPOFATVEN_ATTIVAZIONE_IVA && !imp.optconto1.isEmpty() &&
                    riga.contoalfa == imp.optconto1;
    l.importo = riga.importo;
    const DestinazioneIva d = sommaRigaIva(cod, l, q, r.valuta);
    if (d == DestinazioneIva::Sospesa)
        reg.sospesa = true;
    else if (d == DestinazioneIva::Attivata)
        reg.attivata = true;
    // The description goes to one column for untaxed or wholly non-deductible lines and to another
    // for VAT account lines; an ordinary taxable line gets neither.
    if (!contoIva && (ugualeEsatto(cod.indetr, 100) || zeroEsatto(cod.aliquota)))
        c.sostituisci(i, C_PERCINDET, cod.descr.left(11));
    else if (contoIva)
        c.sostituisci(i, C_PERCDETR, cod.descr.left(11));
}

// The line pass: each line's VAT share, the payment's date as its settlement date, and the
// register number of each entry (the first line of an entry takes the next one). Returns the
// last entry's `numreg`.
} // namespace

// Where the line pass stands between runs of whole entries.
struct StatoRegistro {
    // The last number assigned, the entry it went to and the `numreg` of the last line. Carried
    // from run to run, it lets the numbering continue as if the lines had been read at once.
    int numero = 0;
    int precedente = -1;
    int ultimaPartita = 0;
};

namespace {

void passaLinee(Risultato &c, const RichiestaRegistro &r, const ImpostazioniRegistro &imp, RegistroIva &reg,
                StatoRegistro &stato, const std::function<void(int)> &avanzamento)
{
    // References, so that the values are still in `stato` when the next run begins.
    int &numero = stato.numero;
    int &precedente = stato.precedente;
    int &ultimaPartita = stato.ultimaPartita;
    const int n = c.righe();
    for (int i = 0; i < n; ++i) {
        const int codspesa = int(c.intero(i, C_CODSPESA));
        const int tipofatven = int(c.intero(i, C_TIPOFATVEN));
        const bool fc = speciale(c.testo(i, C_CODPARTITA));
        if (codspesa == CODSPESA_MOVIMENTO)
            c.sostituisci(i, C_DENOM, c.testo(i, C_CAUSALE));
        if (avanzamento && (reg.lineeEsaminate + 1) % 50 == 0)
            avanzamento(reg.lineeEsaminate + 1);
        RigaPartita riga;
        riga.contoalfa = c.testo(i, C_CONTOALFA).trimmed();
        riga.dareavere = c.testo(i, C_DAREAVERE).trimmed();
        riga.importo = c.numero(i, C_IMPORTO);
        riga.codiva = c.testo(i, C_CODIVA);
        riga.codnatura = c.testo(i, C_CODNATURA);
        // Lines without a VAT code skip the split but still count for the numbering and the
        // progress.
        if ((codspesa > CODSPESA_MOVIMENTO || tipofatven == TIPOFATVEN_ATTIVAZIONE_IVA || fc) &&
            !riga.codiva.trimmed().isEmpty())
            ripartisciRiga(c, i, riga, r, imp, reg);
        if (c.logico(i, C_TIPO))
            c.sostituisci(i, C_DATASALDO, c.data(i, C_DATAREG));
        const int partita = int(c.intero(i, C_NUMREG_ID));
        // Only the first line of an entry gets the new number, the others keep the stored
        // protocol. Starting from 10, an entry of three lines shows 11 on its first line and the
        // next entry takes 12. An entry whose lines were not adjacent would be numbered twice.
        if (partita != precedente) {
            ++numero;
            c.sostituisci(i, C_PROTOCOLLO, numero);
            precedente = partita;
        }
        ultimaPartita = int(c.intero(i, C_NUMREG));
        ++reg.lineeEsaminate;
    }
    reg.ultimoNumero = numero;
}

// The register's totals from its codes' totals.
void concludi(RegistroIva &reg, const RichiestaRegistro &r)
{
    // Needs the line pass to be over, as both the codes' totals and the `attivata` flag come from
    // it.
    const TotaliRegistro totali = totaliRegistro(reg.codici, r.tipo, reg.attivata, r.valuta);
    reg.totaleImponibile = totali.imponibile;
    reg.ivaDetraibile = totali.detraibile;
    reg.ivaIndetraibile = totali.indetraibile;
}

// The printed cursor holds the period's rows only.
void filtraPeriodo(Risultato &c, const RichiestaRegistro &r)
{
    // The summary rows pass this filter because they are dated at the period's end, so it can run
    // after they are added.
    const QDate da = r.data_da;
    c.filtra([da](const RigaRisultato &x) { return x.data(QStringLiteral("datareg")) >= da; });
    c.primo();
}

// The summary rows after the lines, dated at the period's end and numbered after the last
// entry: a blank row, the heading, a row per code of the kind with a taxable, the suspended and
// the activated codes under their headings, two closing rows.
void aggiungiRiepilogo(Risultato &c, const RichiestaRegistro &r, const RegistroIva &reg, int ultimaPartita)
{
    const auto nullo = [&r](double importo) { return stessoImporto(importo, 0, r.valuta); };
    int seguente = ultimaPartita;
    auto riga = [&](const QString &denom, const QString &imponibile, const QString &tassa, const QString &indirizzo,
                    int protocollo) {
        c.aggiungi();
        const int k = c.righeMemorizzate() - 1;
        c.sostituisci(k, C_DATAREG, r.data_a);
        // Every row takes the next `numreg`: after a last entry 57 the blank row is 58 and the
        // heading 59. With no lines at all they start from 1.
        c.sostituisci(k, C_NUMREG, ++seguente);
        c.sostituisci(k, C_DENOM, denom);
        c.sostituisci(k, C_IMPONIBILE, imponibile);
        c.sostituisci(k, C_TASSA, tassa);
        c.sostituisci(k, C_INDIRIZZO, indirizzo);
        c.sostituisci(k, C_PROTOCOLLO, protocollo);
        return k;
    };
    // A code's row reuses the columns of a line: the code goes in the account, the taxable in
    // `importo` and the tax in `imposta`. The tax is shown whole; its non-deductible part is
    // separated only in the register's totals.
    auto codice = [&](const TotaliCodiceIva &cod, double importo, double imposta) {
        const int k = riga(QString(), QString(), QString(), QString(), -1);
        c.sostituisci(k, C_CONTOALFA, cod.codice.trimmed());
        c.sostituisci(k, C_DESCR, cod.descr);
        c.sostituisci(k, C_IMPORTO, importo);
        c.sostituisci(k, C_IMPOSTA, imposta);
    };
    riga(QString(), QString(), QString(), QString(), 0);
    riga(QString(), QStringLiteral("  Imponibile"), QStringLiteral("Imposta   "), QStringLiteral("Codifica IVA:"), -1);
    for (const TotaliCodiceIva &cod : reg.codici) {
        const double tImp = r.tipo == 1 ? cod.impven : cod.impacq;
        if (!nullo(tImp))
            codice(cod, tImp, r.tipo == 1 ? cod.ivaven : cod.ivaacq);
    }
    if (reg.sospesa) {
        riga(QStringLiteral("IVA Sospesa:"), QString(), QString(), QString(), -1);
        for (const TotaliCodiceIva &cod : reg.codici)
            if (!nullo(cod.impsosp))
                codice(cod, cod.impsosp, cod.ivasosp);
    }
    if (reg.attivata) {
        riga(QStringLiteral("IVA Attivata:"), QString(), QString(), QString(), -1);
        for (const TotaliCodiceIva &cod : reg.codici)
            if (!nullo(cod.ivaattivata))
                codice(cod, imponibileAttivato(cod), cod.ivaattivata);
    }
    for (int k = 0; k < 2; ++k)
        riga(QString(), QStringLiteral("****"), QStringLiteral("****"), QStringLiteral("****"), -1);
}

} // namespace

RegistroIva calcolaRegistro(std::unique_ptr<Risultato> selezione, const RichiestaRegistro &r,
                            const ImpostazioniRegistro &imp, const std::function<void(int)> &avanzamento)
{
    RegistroIva reg;
    reg.codici = codiciIvaAZero();
    // Without a selection the result has the codes at zero and no rows.
    if (!selezione)
        return reg;
    Risultato &c = *selezione;

    // The lines, then the summary rows and the register's totals from the codes' totals.
    StatoRegistro stato;
    stato.numero = numeroInizialeRegistro(r.tipo, r.anno, imp);
    passaLinee(c, r, imp, reg, stato, avanzamento);
    // The rows are added once the pass is over, otherwise they would be examined and numbered as
    // lines.
    aggiungiRiepilogo(c, r, reg, stato.ultimaPartita);
    concludi(reg, r);
    filtraPeriodo(c, r);
    // The cursor's content moves into the result and the emptied object is released with
    // `selezione`.
    reg.righe = std::move(c);
    return reg;
}

FlussoRegistro::FlussoRegistro(database_link &link, const RichiestaRegistro &r, const ImpostazioniRegistro &imp,
                               int blocco)
    : FlussoABlocchi(blocco), link_(link), r_(r), imp_(imp)
{
}

// Defined here, where StatoRegistro is a complete type, as the unique_ptr in `stato_` needs to
// delete it.
FlussoRegistro::~FlussoRegistro() = default;

bool FlussoRegistro::leggi(const std::function<void(int)> &avanzamento)
{
    // Starts from zero, so a repeated reading does not add to the previous totals.
    registro_ = RegistroIva();
    registro_.codici = codiciIvaAZero();
    // The runs follow the register's first key, which an entry's lines share.
    QString sql;
    QVariantList par;
    testoSelezione(link_, r_, imp_, sql, par);
    const QString campo = QStringLiteral("c.") + campoOrdine(r_);
    // Replaces the field list with the key and its line count, keeping the text from the first "
    // FROM " on. The parameters still fit because the field list has no placeholders. A run
    // bounded by this key cannot cut an entry in two.
    const QString conta = QStringLiteral("SELECT %1 AS chiave, COUNT(*) AS righe").arg(campo) +
                          sql.mid(sql.indexOf(QStringLiteral(" FROM "))) + QStringLiteral(" GROUP BY ") + campo;
    StatoRegistro stato;
    stato.numero = numeroInizialeRegistro(r_.tipo, r_.anno, imp_);
    if (!leggiTutto(link_, conta, par, 1,
                    [&](Risultato &righe) { passaLinee(righe, r_, imp_, registro_, stato, avanzamento); }))
        return false;
    concludi(registro_, r_);
    return true;
}

std::unique_ptr<Risultato> FlussoRegistro::leggiBlocco(const Blocco *b) const
{
    QString sql;
    QVariantList par;
    if (b && r_.tipo == 1) {
        // The run's days, which the index of the day finds.
        testoSelezione(link_, r_, imp_, sql, par, b->primo[0], b->ultimo[0]);
    } else if (b) {
        // The run's protocols, which the index of the sector and protocol finds.
        testoSelezione(link_, r_, imp_, sql, par);
        // The two bounds come last in the text and so last in the parameters; the dates remain
        // those of the whole selection.
        sql += QStringLiteral(" AND c.protocollo >= ? AND c.protocollo <= ?");
        par << b->primo[0] << b->ultimo[0];
    } else {
        testoSelezione(link_, r_, imp_, sql, par);
        // Without a run the query finds no lines but still yields a cursor with the register's
        // columns.
        sql += QStringLiteral(" AND 1 = 0");
    }
    return preparaSelezione(link_.eseguiquery2(sql, par), r_);
}

// Has to come before the first passa, which dereferences `stato_`. It also takes the numbering
// back to its start, so the rows can be run through again with the same numbers.
void FlussoRegistro::avvia()
{
    corsa_ = RegistroIva();
    corsa_.codici = codiciIvaAZero();
    stato_ = std::make_unique<StatoRegistro>();
    stato_->numero = numeroInizialeRegistro(r_.tipo, r_.anno, imp_);
}

void FlussoRegistro::passa(Risultato &blocco, bool ultimo)
{
    // These totals go to `corsa_` and not to `registro_`, which already holds those of leggi and
    // would otherwise be doubled.
    passaLinee(blocco, r_, imp_, corsa_, *stato_, {});
    // After the last lines, the summary rows of the totals read.
    if (ultimo)
        aggiungiRiepilogo(blocco, r_, registro_, stato_->ultimaPartita);
    filtraPeriodo(blocco, r_);
}

} // namespace tavrin
