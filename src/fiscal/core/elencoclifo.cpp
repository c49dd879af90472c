/*
 * Builds the list of invoices and credit notes with their VAT amounts, and splits a finished list
 * into two sheets. A run starts from a request, whose year and period are checked before the VAT
 * codes and the journal lines are read. The lines become documents, each with a copy of its
 * party's data; the documents are then classified line by line, written as rows and summed into
 * party and grand totals. The query's sort order carries the grouping, since entries and parties
 * are told apart by comparing neighbours. Amounts keep their sign while summed and lose it in the
 * document rows; the sheets restore it from the document kind.
 */
#include "fiscal/core/elencoclifo.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/partita.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>
#include <vector>

namespace tavrin {

namespace {

using T = TipoColonna;

// The list cursor's columns.
enum Colonna : int {
    // These positions index the rows built by rigaVuota() and rigaDocumento(), so they must follow
    // the order of COLONNE one for one.
    E_C_NAT, E_COD_ANAGR, E_COD_REC, E_COD_FISCALE, E_PARTITA_IVA, E_COGNOME, E_NOMEPR, E_DENOMINAZIONE,
    E_NATURA_GIURIDICA, E_DATA_NASCITA, E_LUOGO_NASCITA, E_PROV_NASC, E_NAZ_NASC, E_DOM_ESTERO, E_INDIRIZZO,
    E_NR_CIVICO, E_CITTA, E_PROV, E_CAP, E_NAZIONE, E_TIPO_DOCUM, E_PROTOCOLLO_IVA, E_NUM_DOC, E_DATA_DOC,
    E_DATADOC_RETTIF, E_REGISTRATO_IL, E_M_PAG, E_TIPO_OPERAZ, E_CRED_DEB, E_TOTALI, E_FATTURATO, E_IMPONIBILE,
    E_IVA, E_NON_IMPONIBILE, E_ESENTE, E_NUMERO_COLONNE
};

// Dates are text here, as DDMMYYYY; fogliElenco() turns those of its sheets into real dates.
const std::pair<const char *, T> COLONNE[] = {
    {"c_nat", T::Testo},          {"cod_anagr", T::Testo},      {"cod_rec", T::Testo},        {"cod_fiscale", T::Testo},
    {"partita_iva", T::Testo},    {"cognome", T::Testo},        {"nomepr", T::Testo},         {"denominazione", T::Testo},
    {"natura_giuridica", T::Testo}, {"data_nascita", T::Testo}, {"luogo_nascita", T::Testo},  {"prov_nasc", T::Testo},
    {"naz_nasc", T::Testo},       {"dom_estero", T::Testo},     {"indirizzo", T::Testo},      {"nr_civico", T::Testo},
    {"citta", T::Testo},          {"prov", T::Testo},           {"cap", T::Testo},            {"nazione", T::Testo},
    {"tipo_docum", T::Testo},     {"protocollo_iva", T::Intero}, {"num_doc", T::Testo},       {"data_doc", T::Testo},
    {"datadoc_rettif", T::Testo}, {"registrato_il", T::Testo},  {"m_pag", T::Testo},          {"tipo_operaz", T::Testo},
    {"cred_deb", T::Testo},       {"totali", T::Testo},         {"fatturato", T::Numero},     {"imponibile", T::Numero},
    {"iva", T::Numero},           {"non_imponibile", T::Numero}, {"esente", T::Numero},
};
// Catches a column added on one side only. Two swapped columns keep the count equal and pass
// unnoticed.
static_assert(std::size(COLONNE) == E_NUMERO_COLONNE);

// The selection: the lines of the documents of the period with their entry's header.
enum ColonnaRiga : int {
    // The order is that of the SELECT in seleziona(): a field added or moved there must be added
    // or moved here.
    R_NUMREG, R_DATAREG, R_SETTORE, R_CODSPESA, R_PROTOCOLLO, R_CODOCUM, R_DATADOCUM, R_IMPORTOT, R_CODCLIFORN,
    R_FORZAELCF, R_TIPOCLIFO, R_DENOM, R_INDIRIZZO, R_N_CIVICO, R_CITTA, R_CAP, R_PROV, R_NAZIONE, R_CODFISC,
    R_PARTIVA, R_DATANASC, R_LUOGONASC, R_CODIVA, R_IMPORTO, R_CONTOALFA
};

// The registry's fields read.
enum ColonnaAnagrafe : int {
    // Same rule, for the SELECT on anagcf in seleziona().
    A_NATCLIFO, A_CODCLIFO, A_TIPOCLIFO, A_DENOM, A_INDIR, A_NCIVICO, A_CITTA, A_CAP, A_PROV, A_NAZ, A_CODFISC,
    A_PARTIVA, A_DATANASC, A_LUOGONASC, A_COGNOME, A_NOME, A_FILLER
};

// Documents under this code carry their party's data in the entry itself; the registry is not
// looked up and each document stands as a party of its own.
constexpr int CODICE_FORNITORI_VARI = -1;
constexpr int CODICE_NON_ATTRIBUITO = 99999;

// A VAT code as classifica() needs it: the rate, the non-deductible percentage and two flags.
// `esente` counts only at rate 0, and `escluso` is tested before the rate.
struct CodiceElenco {
    QString codice;
    double perc = 0, indetr = 0;
    bool esente = false, escluso = false;
};

// The party data of one document.
struct Soggetto {
    QString tipoclifo, denom, cognome, nome, codfisc, partiva, luogonasc, provnasc, naznasc, indirizzo, civico,
        citta, prov, cap, nazione;
    QDate datanasc;
    bool italiano() const
    {
        // A blank nation counts as Italian, and three letters are enough: "Italia" and "ITA" both
        // pass, "Francia" does not.
        const QString n = nazione.trimmed();
        return n.isEmpty() || n.left(3).toUpper() == QLatin1String("ITA");
    }
};

struct Documento {
    int numreg = 0, settore = 0, codspesa = 0, codcliforn = 0;
    QDate datareg, datadocum;
    QString codocum;
    qint64 protocollo = 0;
    double importot = 0;
    // Positions in Selezione::linee, which in turn holds row numbers of the query result. With
    // linee {4, 5, 9}, prima 1 and ultima 3 mean rows 5 and 9.
    int prima = 0, ultima = 0;  // its lines in the selection, [prima, ultima)
    Soggetto soggetto;
    bool nota() const { return codspesa == CODSPESA_NOTA; }
    bool vendita() const { return settore == SETTORE_VENDITE; }
};

// Amounts are summed here with their sign, so an invoice of 100 and a credit note of 30 leave 70.
struct Importi {
    double fatturato = 0, imponibile = 0, iva = 0, nonimponibile = 0, esente = 0;
    void aggiungi(const Importi &o)
    {
        fatturato += o.fatturato;
        imponibile += o.imponibile;
        iva += o.iva;
        nonimponibile += o.nonimponibile;
        esente += o.esente;
    }
};

// Trims before cutting, so that leading blanks do not use up the column's width.
QString taglia(const QString &s, int n) { return s.trimmed().left(n); }

// DDMMYYYY; blank for no date.
QString data8(const QDate &d) { return d.isValid() ? DataGGMMAAAA(d) : QString(); }

// An unknown or blank letter gives an empty text, not an error.
QString naturaGiuridica(const QString &tipoclifo)
{
    const QString t = tipoclifo.trimmed().toUpper();
    if (t == QLatin1String("G"))
        return QStringLiteral("Persona giuridica");
    if (t == QLatin1String("F"))
        return QStringLiteral("Persona fisica");
    if (t == QLatin1String("D"))
        return QStringLiteral("Ditta");
    if (t == QLatin1String("A"))
        return QStringLiteral("Associazione");
    if (t == QLatin1String("P"))
        return QStringLiteral("Professionista");
    return QString();
}

// The order of the tests decides. A credit note looks only at the nation; a foreign party gets T3-
// whatever codes it has; an Italian one with both a VAT number and a fiscal code gets T2-. An
// Italian party with neither has no record code.
QString codiceRecord(const Documento &d)
{
    const Soggetto &s = d.soggetto;
    if (d.nota())
        return s.italiano() ? QStringLiteral("T4-") : QStringLiteral("T5-");
    if (!s.italiano())
        return QStringLiteral("T3-");
    if (!s.partiva.isEmpty())
        return QStringLiteral("T2-");
    if (!s.codfisc.isEmpty())
        return QStringLiteral("T1-");
    return QString();
}

// Where a source holds the party data (-1: not held).
struct CampiSoggetto {
    int tipoclifo, denom, cognome, nome, codfisc, partiva, datanasc, luogonasc, indirizzo, civico, citta, prov, cap,
        nazione;
};
// Filled by position, in the order of the fields of CampiSoggetto: the province comes before the
// postal code here, while both column enums have them the other way round. An entry has no
// separate surname and name, hence the two -1.
const CampiSoggetto DA_SCRITTURA{R_TIPOCLIFO, R_DENOM,   -1,      -1,       R_CODFISC, R_PARTIVA, R_DATANASC,
                                 R_LUOGONASC, R_INDIRIZZO, R_N_CIVICO, R_CITTA, R_PROV, R_CAP,     R_NAZIONE};
const CampiSoggetto DA_ANAGRAFE{A_TIPOCLIFO, A_DENOM, A_COGNOME, A_NOME, A_CODFISC, A_PARTIVA, A_DATANASC,
                                A_LUOGONASC, A_INDIR, A_NCIVICO, A_CITTA, A_PROV,   A_CAP,     A_NAZ};

Soggetto leggiSoggetto(const Risultato &r, int i, const CampiSoggetto &c)
{
    // A field the source does not hold reads as empty text. The date of birth below does not pass
    // through this test, so each map must give it a real column.
    const auto t = [&](int colonna) { return colonna < 0 ? QString() : r.testo(i, colonna).trimmed(); };
    Soggetto s;
    s.tipoclifo = t(c.tipoclifo);
    s.denom = t(c.denom);
    s.cognome = t(c.cognome);
    s.nome = t(c.nome);
    s.codfisc = t(c.codfisc);
    s.partiva = t(c.partiva);
    s.datanasc = r.data(i, c.datanasc);
    s.luogonasc = t(c.luogonasc);
    s.indirizzo = t(c.indirizzo);
    s.civico = t(c.civico);
    s.citta = t(c.citta);
    s.prov = t(c.prov);
    s.cap = t(c.cap);
    s.nazione = t(c.nazione);
    return s;
}

// A registry party: with the province and the nation of birth of its filler; born abroad, the
// nation stands for the place and "EE" for the province.
Soggetto soggettoDaAnagrafe(const Risultato &a, int i)
{
    // The filler is cut by position: characters 0-1 are the province of birth, 2-4 the nation.
    // "MIITA" gives MI and ITA and leaves the place as read; two blanks and "FRA" give the place
    // "FRA" and the province "EE".
    Soggetto s = leggiSoggetto(a, i, DA_ANAGRAFE);
    // Not trimmed as a whole: dropping leading blanks would shift the positions when the province
    // is blank.
    const QString filler = a.testo(i, A_FILLER);
    s.provnasc = filler.mid(0, 2).trimmed();
    s.naznasc = filler.mid(2, 3).trimmed();
    if (!s.naznasc.isEmpty() && s.naznasc.left(3).toUpper() != QLatin1String("ITA")) {
        s.luogonasc = s.naznasc;
        s.provnasc = QStringLiteral("EE");
    }
    return s;
}

// Customers and suppliers may share a code, so the nature goes into the key: code 12 gives 49 for
// nature 1 and 50 for nature 2. Keys stay distinct as long as the nature is between 0 and 3.
qint64 chiaveAnagrafe(int natclifo, qint64 codclifo) { return codclifo * 4 + natclifo; }

// The registry nature for a document's side: 1 for sales, 2 for any other sector.
int naturaDelLato(int settore) { return settore == SETTORE_VENDITE ? 1 : 2; }

// Appends its warnings to `avvisi`, each with the entry number so that the entry can be found
// again. Without either code there is nothing to check, and one warning ends the matter.
void segnaliCodici(const Soggetto &s, int numreg, bool acquisti, QStringList &avvisi)
{
    const QString testo = (acquisti ? QStringLiteral("Acquisti-Contabile Rif. 1°nota ")
                                    : QStringLiteral("Vendite-Contabile Rif. 1°nota ")) +
                          QString::number(numreg);
    if (s.codfisc.isEmpty() && s.partiva.isEmpty()) {
        avvisi << testo + QStringLiteral(" - Fattura priva di C.F. e Partita IVA.");
        return;
    }
    const codfisc_partiva locale;
    // Uses the shared checker when it exists, otherwise the local one, so the checks also run
    // without it.
    const codfisc_partiva &cf = ocodfiscali ? *ocodfiscali : locale;
    QString t = testo;
    if (!cf.checkpartiva(s.partiva, false)) {
        t += QStringLiteral(" Controllare la Partita IVA.");
        avvisi << t;
    }
    // A fiscal code that begins with a digit is not put through this check. The test for empty
    // must come first, since at(0) needs a character.
    if (!s.codfisc.isEmpty() && !s.codfisc.at(0).isDigit() && !cf.consistenza(s.codfisc)) {
        t += QStringLiteral(" Controllare il Codice Fiscale.");
        avvisi << t;
    }
}

// The VAT accounts of the settings row, whose lines are tax.
struct ContiIva {
    QString vendite, acquisti, differita;
    bool iva(const QString &conto, bool vendita) const
    {
        // A blank account is refused first, or it would match an account left blank in the
        // settings. The deferred VAT account counts on both sides, the other two only on their
        // own.
        return !conto.isEmpty() && (conto == (vendita ? vendite : acquisti) || conto == differita);
    }
};

// A document's amounts with their sign (a credit note subtracts), from its lines in order.
struct Classificazione {
    Importi importi;
    bool escluso = false;       // a line carries an excluded code
    bool primaEsclusa = false;  // its first line does
};

// Walks the document's lines and puts each into the amount its account or VAT code calls for. The
// document itself is not changed; the caller decides from the flags whether to list it or check
// its codes.
Classificazione classifica(const Documento &d, const Risultato &q, const std::vector<int> &linee, const ContiIva &conti,
                           const QHash<QString, CodiceElenco> &codici)
{
    Classificazione c;
    Importi &imp = c.importi;
    const double segno = d.nota() ? -1.0 : 1.0;
    for (int l = d.prima; l < d.ultima; ++l) {
        const int i = linee[size_t(l)];
        const double importo = segno * q.numero(i, R_IMPORTO);
        // The account is tested before the code because tax lines carry a VAT code too: by the
        // code alone they would be added to the taxable amount.
        if (conti.iva(q.testo(i, R_CONTOALFA).trimmed(), d.vendita())) {
            imp.iva += importo;
            continue;
        }
        const auto codice = codici.constFind(q.testo(i, R_CODIVA).trimmed());
        // A line whose code is not in the table adds to none of the amounts taken from lines.
        if (codice == codici.constEnd())
            continue;
        // An excluded line adds no amount either, but leaves its mark: the caller may drop the
        // document because of it.
        if (codice->escluso) {
            c.escluso = true;
            c.primaEsclusa = c.primaEsclusa || l == d.prima;
        } else if (zeroEsatto(codice->perc)) {
            (codice->esente ? imp.esente : imp.nonimponibile) += importo;
        } else if (d.vendita() || codice->indetr <= 0) {
            // On sales, and on purchases with fully deductible tax, the whole line is taxable
            // amount; the tax stands on lines of its own.
            imp.imponibile += importo;
        } else {
            // The non-deductible share of the tax stands in the cost line: taxable and tax apart.
            const double aliquota = CalPercento(codice->perc, codice->indetr);
            // Takes the tax back out of a line that includes it. With `aliquota` at 11, a line of
            // 111 gives 111 / 1.11 = 100 taxable and 11 tax.
            const double imponibile = importo / (1.0 + aliquota / 100.0);
            imp.imponibile += imponibile;
            // Taken as a difference, not computed from the rate, so that the two parts add up to
            // the line again.
            imp.iva += importo - imponibile;
        }
    }
    // Comes from the entry's header, not from the lines, so it still includes what excluded or
    // unknown codes left out of the other amounts.
    imp.fatturato = segno * d.importot;
    return c;
}

// The starting point of each row, document or total, so that a column nobody fills still has an
// empty value of its own type. The columns c_nat and dom_estero stay that way in all rows.
QVariantList rigaVuota()
{
    QVariantList v;
    v.reserve(E_NUMERO_COLONNE);
    for (const auto &[nome, tipo] : COLONNE)
        v << valoreVuoto(tipo);
    v[E_PROTOCOLLO_IVA] = 0;
    return v;
}

// Writes the amounts as they come: the caller decides about the sign.
void conImporti(QVariantList &v, const Importi &t)
{
    v[E_FATTURATO] = t.fatturato;
    v[E_IMPONIBILE] = t.imponibile;
    v[E_IVA] = t.iva;
    v[E_NON_IMPONIBILE] = t.nonimponibile;
    v[E_ESENTE] = t.esente;
}

// A listed document's row: its amounts as absolute values.
QVariantList rigaDocumento(const Documento &d, const Importi &imp, const QString &modo, bool vari,
                           const QString &rettifica)
{
    const Soggetto &sg = d.soggetto;
    QVariantList v = rigaVuota();
    // Padded on the left to ten characters, so 12 becomes eight blanks and "12". fogliElenco()
    // trims it before reading the number.
    v[E_COD_ANAGR] = QString::number(d.codcliforn).rightJustified(10);
    v[E_COD_REC] = codiceRecord(d);
    // The lengths given to taglia() are the widths of the list's columns; longer data is cut
    // without a warning.
    v[E_COD_FISCALE] = taglia(sg.codfisc, 16);
    v[E_PARTITA_IVA] = taglia(sg.partiva, 20);
    v[E_COGNOME] = taglia(sg.cognome, 24);
    v[E_NOMEPR] = taglia(sg.nome, 20);
    v[E_DENOMINAZIONE] = taglia(sg.denom, 60);
    v[E_NATURA_GIURIDICA] = naturaGiuridica(sg.tipoclifo);
    v[E_DATA_NASCITA] = data8(sg.datanasc);
    v[E_LUOGO_NASCITA] = taglia(sg.luogonasc, 40);
    v[E_PROV_NASC] = taglia(sg.provnasc, 2);
    v[E_NAZ_NASC] = taglia(sg.naznasc, 3);
    v[E_INDIRIZZO] = taglia(sg.indirizzo, 40);
    v[E_NR_CIVICO] = taglia(sg.civico, 8);
    v[E_CITTA] = taglia(sg.citta, 40);
    v[E_PROV] = taglia(sg.prov, 5);
    v[E_CAP] = taglia(sg.cap, 5);
    v[E_NAZIONE] = taglia(sg.nazione, 25);
    v[E_TIPO_DOCUM] = d.nota() ? QStringLiteral("Nota") : QStringLiteral("Fattura");
    v[E_PROTOCOLLO_IVA] = d.protocollo;
    v[E_NUM_DOC] = taglia(d.codocum, 15);
    v[E_DATA_DOC] = data8(d.datadocum);
    // The same date in all document rows, invoices included.
    v[E_DATADOC_RETTIF] = rettifica;
    v[E_REGISTRATO_IL] = data8(d.datareg);
    v[E_M_PAG] = modo;
    v[E_TIPO_OPERAZ] = d.vendita() ? QStringLiteral("1") : QStringLiteral("2");
    // Only credit notes are marked: D on sales, C on purchases.
    v[E_CRED_DEB] = !d.nota() ? QString() : d.vendita() ? QStringLiteral("D") : QStringLiteral("C");
    // A sundry supplier's document gets no total row after it, so its own row carries the mark.
    v[E_TOTALI] = vari ? QStringLiteral("TOTALE") : QString();
    // The sign is dropped here only; the totals are summed from the signed amounts, and the kind
    // "Nota" still tells which rows subtract.
    conImporti(v, Importi{std::fabs(imp.fatturato), std::fabs(imp.imponibile), std::fabs(imp.iva),
                          std::fabs(imp.nonimponibile), std::fabs(imp.esente)});
    return v;
}

} // namespace

// Copies the list row by row into two results with the same columns, converting the text of the
// list into typed values. The list itself is left as it is.
FogliElenco fogliElenco(const Risultato &elenco)
{
    static const QSet<QString> date{QStringLiteral("data_nascita"), QStringLiteral("registrato_il")};
    static const QSet<QString> numeri{QStringLiteral("cod_anagr"), QStringLiteral("m_pag")};
    QList<ColonnaRisultato> colonne;
    QList<int> sorgenti;
    for (const QString &nome : colonneFoglioElenco()) {
        // Columns are found by name because the sheets have fewer of them and in another order;
        // `sorgenti` remembers where each one is in the list.
        const int c = elenco.indiceColonna(nome);
        sorgenti << c;
        colonne << ColonnaRisultato{nome, date.contains(nome)     ? T::Data
                                          : numeri.contains(nome) ? T::Intero
                                                                  : elenco.tipoColonna(c)};
    }
    FogliElenco f;
    f.documenti = std::make_unique<Risultato>(QStringLiteral("documenti"), colonne);
    f.totali = std::make_unique<Risultato>(QStringLiteral("totali"), colonne);
    f.documenti->impostaModificabile(true);
    f.totali->impostaModificabile(true);
    const int tipo = elenco.indiceColonna(QStringLiteral("tipo_docum"));
    for (int i = 0; i < elenco.righe(); ++i) {
        // A document names its kind; a total row does not.
        const QString documento = elenco.testo(i, tipo);
        // Only document rows can be "Nota", so the totals, already signed, are not turned round a
        // second time.
        const bool nota = documento == u"Nota";
        QVariantList v;
        for (int k = 0; k < colonne.size(); ++k) {
            const QVariant x = elenco.valore(i, sorgenti.at(k));
            switch (colonne.at(k).tipo) {
            // A blank text gives an invalid date, which stands for no date.
            case T::Data: v << QDate::fromString(x.toString(), QStringLiteral("ddMMyyyy")); break;
            // Blank text becomes 0: a total row has payment mode 0, and the grand total also party
            // code 0.
            case T::Intero: v << x.toString().trimmed().toLongLong(); break;
            // Gives a credit note its minus back: listed as 100, it enters the sheet as -100.
            case T::Numero: v << (nota ? -x.toDouble() : x.toDouble()); break;
            default: v << x; break;
            }
        }
        (documento.isEmpty() ? f.totali : f.documenti)->aggiungi(v);
    }
    f.documenti->primo();
    f.totali->primo();
    return f;
}

ClasseAliquotaZero classeAliquotaZero(const QString &codice, const QString &descr)
{
    const QString c = codice.trimmed().toUpper();
    const QString d = descr.toUpper();
    // Tested before the exempt words, so a description with both "ESCLUSO" and "ESENTE" is
    // non-taxable.
    if (c == QLatin1String("FC") || c == QLatin1String("15") || d.contains(QLatin1String("ESCLUSO")) ||
        d.contains(QLatin1String("FUORI CAMPO")))
        return ClasseAliquotaZero::NonImponibile;
    // The word boundary keeps out words that merely contain the letters, such as "PRESENTE". With
    // the Unicode option an accented letter counts as part of a word, so it opens no boundary.
    // Static, so the pattern is built once.
    static const QRegularExpression parola(QStringLiteral("\\bESEN[TZ]"), QRegularExpression::UseUnicodePropertiesOption);
    return parola.match(d).hasMatch() ? ClasseAliquotaZero::Esente : ClasseAliquotaZero::NonImponibile;
}

const QStringList &colonneElenco()
{
    static const QStringList nomi = [] {
        // Taken from COLONNE, so the names cannot drift away from the cursor's real columns.
        QStringList n;
        for (const auto &[nome, tipo] : COLONNE)
            n << QString::fromLatin1(nome);
        return n;
    }();
    return nomi;
}

const QStringList &colonneFoglioElenco()
{
    // Each name must also be in COLONNE, because fogliElenco() looks them up there; the order is
    // free and is that of the sheet.
    static const QStringList nomi{
        QStringLiteral("cod_anagr"),      QStringLiteral("cod_rec"),       QStringLiteral("cod_fiscale"),
        QStringLiteral("partita_iva"),    QStringLiteral("denominazione"), QStringLiteral("natura_giuridica"),
        QStringLiteral("data_nascita"),   QStringLiteral("luogo_nascita"), QStringLiteral("indirizzo"),
        QStringLiteral("nr_civico"),      QStringLiteral("citta"),         QStringLiteral("prov"),
        QStringLiteral("cap"),            QStringLiteral("nazione"),       QStringLiteral("tipo_docum"),
        QStringLiteral("protocollo_iva"), QStringLiteral("num_doc"),       QStringLiteral("registrato_il"),
        QStringLiteral("totali"),         QStringLiteral("fatturato"),     QStringLiteral("m_pag"),
        QStringLiteral("imponibile"),     QStringLiteral("iva"),           QStringLiteral("non_imponibile"),
        QStringLiteral("esente")};
    return nomi;
}

namespace {

// The VAT codes, in table order: the first whose trimmed code matches decides. Nothing, with the
// reason, when the query failed.
std::optional<QHash<QString, CodiceElenco>> leggiCodici(database_link &link, QString &errore)
{
    // The columns are read by position below, 0 to 4, in this order.
    const auto codici = link.eseguiquery2(
        QStringLiteral("SELECT codice, descr, perc, indetr, noelenco FROM %1.fcodiva ORDER BY id_codiva").arg(link.schema()));
    if (!codici) {
        errore = QStringLiteral("Lettura dei codici IVA non riuscita: ") + descrizioneErrore(ultimoErrore());
        return std::nullopt;
    }
    QHash<QString, CodiceElenco> tabella;
    for (int i = 0; i < codici->righe(); ++i) {
        CodiceElenco c;
        // Trimmed, as classifica() trims the code of the line before it looks it up.
        c.codice = codici->testo(i, 0).trimmed();
        // Needed to keep the first row of a repeated code: insert() would replace it with the
        // later one.
        if (tabella.contains(c.codice))
            continue;
        c.perc = codici->numero(i, 2);
        c.indetr = codici->numero(i, 3);
        // Worked out for each code, but classifica() looks at it only when the rate is 0.
        c.esente = classeAliquotaZero(c.codice, codici->testo(i, 1)) == ClasseAliquotaZero::Esente;
        // A leading asterisk in noelenco marks the code as excluded from the list.
        c.escluso = codici->testo(i, 4).trimmed().startsWith(QLatin1Char('*'));
        tabella.insert(c.codice, c);
    }
    return tabella;
}

// The period's documents: the lines with a VAT code of each entry (in `righe`, by party, side,
// date and entry), and the entry with its party's data. False, with the outcome set, when a query
// failed or an unattributed sales invoice stops the run.
struct Selezione {
    // Must outlive the classification: `linee` holds only row numbers, and classifica() reads
    // amounts, codes and accounts from here.
    std::unique_ptr<Risultato> righe;
    std::vector<int> linee;
    std::vector<Documento> documenti;
};

// On a failed query only the message is set, because the outcome already starts as Errore. After
// false the selection may be half filled and must not be used.
bool seleziona(database_link &link, const RichiestaElenco &r, Selezione &sel, ElencoClientiFornitori &esito)
{
    // The lines of the period's invoices and credit notes, by party, date (side) and entry.
    QString sql = QStringLiteral(
                      "SELECT c.numreg, c.datareg, c.settore, c.codspesa, c.protocollo, c.codocum, c.datadocum, "
                      "c.importot, c.codcliforn, c.forzaelcf, c.tipoclifo, c.denom, c.indirizzo, c.n_civico, c.citta, "
                      "c.cap, c.prov, c.nazione, c.codfisc, c.partiva, c.datanasc, c.luogonasc, m.codiva, m.importo, "
                      "m.contoalfa FROM %1.partmovi m JOIN %1.partcapo c ON c.numreg = m.numreg_id "
                      "WHERE c.datareg >= ? AND c.datareg <= ? AND c.tipo = ? AND c.codspesa > ? ")
                      .arg(link.schema());
    // The values follow the question marks of the text; the sector is added to both together, when
    // only one side is wanted.
    QVariantList par{r.data_da, r.data_a, false, int(CODSPESA_MOVIMENTO)};
    if (r.forma != FormaElenco::Telematico) {
        sql += QStringLiteral("AND c.settore = ? ");
        par << (r.forma == FormaElenco::Clienti ? int(SETTORE_VENDITE) : int(SETTORE_ACQUISTI));
    }
    // A party is its code and its nature: on the telematic file a customer's documents come before
    // those of the supplier with the same code.
    sql += QStringLiteral("ORDER BY c.codcliforn, c.settore DESC, c.datareg, c.numreg, m.id_movi");
    sel.righe = link.eseguiquery2(sql, par);
    const Risultato *q = sel.righe.get();
    if (!q) {
        esito.messaggio = QStringLiteral("Lettura delle registrazioni non riuscita: ") + descrizioneErrore(ultimoErrore());
        return false;
    }
    const auto anagrafe = link.eseguiquery2(
        QStringLiteral("SELECT natclifo, codclifo, tipoclifo, denom, indir, ncivico, citta, cap, prov, naz, codfisc, "
                       "partiva, datanasc, luogonasc, cognome, nome, filler FROM %1.anagcf")
            .arg(link.schema()));
    if (!anagrafe) {
        esito.messaggio = QStringLiteral("Lettura dell'anagrafica non riuscita: ") + descrizioneErrore(ultimoErrore());
        return false;
    }
    // Maps party to registry row, to avoid a query per document. If a code and nature occur twice,
    // the last row read wins.
    QHash<qint64, int> righeAnagrafe;
    for (int i = 0; i < anagrafe->righe(); ++i)
        righeAnagrafe.insert(chiaveAnagrafe(int(anagrafe->intero(i, A_NATCLIFO)), anagrafe->intero(i, A_CODCLIFO)), i);

    // The documents: the lines with a VAT code of one entry, in the selection's order.
    std::vector<int> &linee = sel.linee;
    linee.reserve(size_t(q->righe()));
    for (int i = 0; i < q->righe(); ++i) {
        // Only lines with a VAT code count, so an entry that has none yields no document.
        if (q->testo(i, R_CODIVA).trimmed().isEmpty())
            continue;
        const QString forza = q->testo(i, R_FORZAELCF).trimmed().toUpper();
        // Blank or "SI" keeps the line; any other value, "NO" for instance, drops it.
        if (!forza.isEmpty() && forza != QLatin1String("SI"))
            continue;
        linee.push_back(i);
    }
    // No step in the header: the inner loop moves k past the entry before any `continue`, and
    // takes at least one line, so the loop must end.
    for (size_t k = 0; k < linee.size();) {
        // The header fields are repeated on each line by the join, so the entry's first line is
        // enough.
        const int i = linee[k];
        Documento d;
        d.numreg = int(q->intero(i, R_NUMREG));
        d.settore = int(q->intero(i, R_SETTORE));
        d.codspesa = int(q->intero(i, R_CODSPESA));
        d.codcliforn = int(q->intero(i, R_CODCLIFORN));
        d.datareg = q->data(i, R_DATAREG);
        d.datadocum = q->data(i, R_DATADOCUM);
        d.codocum = q->testo(i, R_CODOCUM).trimmed();
        // For sales the number is derived from the document number; for purchases it is the
        // protocol of the entry.
        d.protocollo = d.vendita() ? numeroDocumento(d.codocum) : q->intero(i, R_PROTOCOLLO);
        d.importot = q->numero(i, R_IMPORTOT);
        d.prima = int(k);
        while (k < linee.size() && q->intero(linee[k], R_NUMREG) == d.numreg)
            ++k;
        d.ultima = int(k);
        // An imported sales invoice whose party was never attributed stops the run: the list
        // would leave it out silently.
        if (d.vendita() && d.codcliforn == CODICE_NON_ATTRIBUITO) {
            esito.esito = EsitoElenco::Rifiutato;
            esito.messaggio = QString::fromUtf8(MSG_ELENCO_99999);
            return false;
        }
        if (d.codcliforn == CODICE_FORNITORI_VARI) {
            d.soggetto = leggiSoggetto(*q, i, DA_SCRITTURA);
        } else {
            const auto a = righeAnagrafe.constFind(chiaveAnagrafe(naturaDelLato(d.settore), d.codcliforn));
            // Skips the document when its party is not in the registry or has an "X" in character
            // 5 of the filler. A filler shorter than six characters has no mark, and the party
            // stays.
            if (a == righeAnagrafe.constEnd() || anagrafe->testo(*a, A_FILLER).mid(5, 1).toUpper() == QLatin1String("X"))
                continue;
            // A copy, since the registry result is gone once this function returns.
            d.soggetto = soggettoDaAnagrafe(*anagrafe, *a);
        }
        sel.documenti.push_back(std::move(d));
    }
    return true;
}

} // namespace

std::optional<RichiestaElenco> richiestaElencoAnnoCorrente(int qualereg, int tipofile, const QDate &data_da,
                                                           const QDate &data_a)
{
    RichiestaElenco r;
    // The file type is looked at first: from 3 up the register does not matter. Any register other
    // than 11 means customers.
    r.forma = tipofile >= 3 ? FormaElenco::Telematico : qualereg == 11 ? FormaElenco::Fornitori : FormaElenco::Clienti;
    r.data_da = data_da;
    r.data_a = data_a;
    // Without company data the year stays 0, and calcolaElencoClientiFornitori() then refuses the
    // request.
    if (!odatigen)
        return r;
    // Read before the company data is touched, so a failure returns without having moved it to
    // another year.
    const auto conti = contiImpostazioni();
    if (!conti)
        return std::nullopt;
    // Comes before the year's bounds are read from the same object, so that they belong to the
    // year pointed at.
    odatigen->puntaesercizio(odatigen->esercur);
    r.anno = odatigen->esercur;
    r.esercinit = odatigen->esercinit;
    r.esercend = odatigen->esercend;
    r.ivaven = conti->ivaven;
    r.ivaacq = conti->ivaacq;
    r.optconto1 = conti->optconto1;
    return r;
}

// Checks, reads, then builds, stopping at the first step that fails. On each early return `righe`
// is still null, so a caller must look at the outcome before using it.
ElencoClientiFornitori calcolaElencoClientiFornitori(database_link &link, const RichiestaElenco &r)
{
    ElencoClientiFornitori out;
    if (r.anno < 2012) {
        out.esito = EsitoElenco::Rifiutato;
        out.messaggio = QString::fromUtf8(MSG_ELENCO_ANNO);
        return out;
    }
    // Both ends of the period inside the year, in order.
    if (!r.data_da.isValid() || !r.data_a.isValid() || r.data_da > r.data_a || r.data_da < r.esercinit ||
        r.data_a > r.esercend) {
        out.esito = EsitoElenco::Rifiutato;
        out.messaggio = QStringLiteral("Periodo errato");
        return out;
    }
    const bool telematico = r.forma == FormaElenco::Telematico;

    QString errore;
    const auto tabella = leggiCodici(link, errore);
    if (!tabella) {
        // The outcome is already Errore by default; only the reason is added.
        out.messaggio = errore;
        return out;
    }

    Selezione sel;
    if (!seleziona(link, r, sel, out))
        return out;
    const std::vector<Documento> &documenti = sel.documenti;
    // Also reached when entries were found but all were left out, for lack of a VAT code or
    // because of the registry.
    if (documenti.empty()) {
        out.esito = EsitoElenco::Vuoto;
        out.messaggio = r.forma == FormaElenco::Clienti     ? QStringLiteral("Ricerca clienti senza esito.")
                        : r.forma == FormaElenco::Fornitori ? QStringLiteral("Ricerca fornitori senza dati rilevabili.")
                                                            : QStringLiteral("Non risultano soggetti con dati rilevabili.");
        return out;
    }

    QList<ColonnaRisultato> colonne;
    for (const auto &[nome, tipo] : COLONNE)
        colonne << ColonnaRisultato{QString::fromLatin1(nome), tipo};
    out.righe = std::make_unique<Risultato>(QStringLiteral("elencoclifo"), colonne);
    Risultato &elenco = *out.righe;
    elenco.impostaModificabile(true);
    // The last day of the year before: for 2023 it is "31122022".
    const QString rettifica = QStringLiteral("3112") + QString::number(r.anno - 1);
    // Trimmed because ContiIva compares them with trimmed accounts.
    const ContiIva conti{r.ivaven.trimmed(), r.ivaacq.trimmed(), r.optconto1.trimmed()};

    Importi generale;
    // Takes one party per turn: [s, fine) are its documents. The sector is compared as well, or a
    // customer and a supplier with the same code would be merged on the telematic file.
    for (size_t s = 0; s < documenti.size();) {
        // A subject: a sundry-supplier document alone, or every document of one registry party.
        size_t fine = s + 1;
        const bool vari = documenti[s].codcliforn == CODICE_FORNITORI_VARI;
        if (!vari)
            while (fine < documenti.size() && documenti[fine].codcliforn == documenti[s].codcliforn &&
                   documenti[fine].settore == documenti[s].settore)
                ++fine;
        // The payment mode: "2" when the party has more than one document.
        const QString modo = (!vari && fine - s > 1) ? QStringLiteral("2") : QStringLiteral("1");
        Importi parte;
        // The last row listed for this party; still empty after the loop if none was.
        QVariantList ultima;
        for (size_t k = s; k < fine; ++k) {
            const Documento &d = documenti[k];
            const Classificazione c = classifica(d, *sel.righe, sel.linee, conti, *tabella);
            // Done before the test below, so a document left out of the list can still give a
            // warning. It works per document: a party with a wrong code and three invoices is
            // reported for each.
            if (!telematico && !c.primaEsclusa && d.soggetto.italiano())
                segnaliCodici(d.soggetto, d.numreg, !d.vendita(), out.avvisi);
            // An excluded line drops the document only if no taxable amount remains: excluded 50
            // with exempt 30 is left out, excluded 50 with taxable 100 is listed. A dropped
            // document has already counted for the payment mode, so a party with two documents,
            // one dropped, still shows "2".
            if (c.escluso && importiUguali(c.importi.imponibile, 0, 2))
                continue;
            ultima = rigaDocumento(d, c.importi, modo, vari, rettifica);
            elenco.aggiungi(ultima);
            generale.aggiungi(c.importi);
            parte.aggiungi(c.importi);
        }
        // The registry party's totals, with their sign, after its listed documents.
        if (!vari && !ultima.isEmpty()) {
            QVariantList v = rigaVuota();
            // The party's identity comes from its last listed row; the documents of one party
            // share one registry row, so any of them would do.
            for (int c : {E_COD_ANAGR, E_COD_FISCALE, E_PARTITA_IVA, E_COGNOME, E_NOMEPR, E_DENOMINAZIONE})
                v[c] = ultima[c];
            v[E_TOTALI] = QStringLiteral("TOTALE");
            // An invoice of 100 and a credit note of 30 are listed as 100 and 30, and total 70
            // here.
            conImporti(v, parte);
            elenco.aggiungi(v);
        }
        s = fine;
    }
    // Written even when all documents were dropped: the list then has this row alone, with zero
    // amounts, and the outcome is still Pronto.
    QVariantList v = rigaVuota();
    v[E_TOTALI] = QStringLiteral("TOT.GEN.");
    conImporti(v, generale);
    elenco.aggiungi(v);
    elenco.primo();
    out.esito = EsitoElenco::Pronto;
    return out;
}

} // namespace tavrin
