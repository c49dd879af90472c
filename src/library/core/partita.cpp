/*
 * Converts journal entries between database rows, cursor views and the plain records
 * TestataPartita and RigaPartita, and handles the small codes they carry. The field lists
 * TAVRIN_CAMPI_PARTCAPO and TAVRIN_CAMPI_PARTMOVI drive the conversions: each macro defined here
 * is applied to every field of a list, so names, readers, writers and value lists share one order.
 * leggiPartita uses the readers to assemble an entry from two queries. A field added to a list
 * therefore enters all these conversions at once, and its name must match the column.
 */
#include "library/core/partita.h"
#include "frame/core/controlloconti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "library/core/conti.h"
#include "library/core/valoricampo.h"

#include <cmath>

namespace tavrin {

namespace {

// The column of a field in a result or a view: by its plain name, or qualified with the table.
template <class Sorgente> int colonna(const Sorgente &r, const QString &tabella, const QString &campo)
{
    // The plain name wins when both forms are present. This matters in a join for datareg, which
    // both tables have.
    int c = r.indiceColonna(campo);
    if (c < 0)
        c = r.indiceColonna(tabella + QLatin1Char('.') + campo);
    return c;
}

} // namespace

QString marcaChiusura(bool cassa, int n)
{
    return (cassa ? MARCA_CHIUSURA_CASSA : MARCA_CHIUSURA_COMPETENZA) + QString::number(n);
}

// Cutting and padding to exactly eight characters lets the position getters and imposta work
// without length checks.
CodicePartita::CodicePartita(const QString &codice) : testo_(codice.left(8).leftJustified(8, QLatin1Char(' '))) {}

QString CodicePartita::memorizzato() const
{
    // Only trailing blanks go; leading ones hold the positions, so an "R" in position 4 alone is
    // stored as three blanks and "R".
    QString t = testo_;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void CodicePartita::imposta(int da, int quanti, const QString &valore)
{
    // The value is brought to exactly the width it replaces, so the text stays eight long and
    // later positions do not shift: "B" as special code is written as "B" and a blank.
    testo_.replace(da, quanti, valore.left(quanti).leftJustified(quanti, QLatin1Char(' ')));
}

void CodicePartita::impostaPosizione1(const QString &valore) { imposta(0, 1, valore); }
void CodicePartita::impostaSpeciale(const QString &valore) { imposta(1, 2, valore); }
void CodicePartita::impostaPosizione4(const QString &valore) { imposta(3, 1, valore); }

QString TestataPartita::tipoDocumento() const { return FaiCodTipoDoc(settore, codspesa, tipo); }

double TestataPartita::residuo() const
{
    // Signs are dropped term by term, so a document of -100 with 40 settled leaves 60. The result
    // goes below zero when more than the amount has been settled.
    return std::abs(importot) - std::abs(riscosso) - std::abs(ritirpef) - std::abs(ritprevi);
}

QString RigaPartita::idConto() const { return CreaIDConto(gruppo, conto, sotto); }

const QStringList &campiPartcapo()
{
#define TAVRIN_NOME(tipo, nome) QStringLiteral(#nome),
    static const QStringList campi{TAVRIN_CAMPI_PARTCAPO(TAVRIN_NOME)};
    return campi;
}

const QStringList &campiPartmovi()
{
    static const QStringList campi{TAVRIN_CAMPI_PARTMOVI(TAVRIN_NOME)};
#undef TAVRIN_NOME
    return campi;
}

// A record of either table from a row of a result or a view, field by field.
#define TAVRIN_LEGGI(tipo, nome)                                                                          \
    if (const int c = colonna(r, tabella, QStringLiteral(#nome)); c >= 0)                                 \
        x.nome = comeValore<tipo>(r.valore(riga, c));
// The generated function supplies the names TAVRIN_LEGGI relies on: r, riga, tabella and x.
// Renaming one of them here breaks that macro.
#define TAVRIN_DA_RIGA(Tipo, Sorgente, funzione, nomeTabella, CAMPI)                                      \
    Tipo funzione(const Sorgente &r, int riga)                                                            \
    {                                                                                                     \
        Tipo x;                                                                                           \
        const QString tabella = QStringLiteral(nomeTabella);                                              \
        CAMPI(TAVRIN_LEGGI)                                                                               \
        return x;                                                                                         \
    }
TAVRIN_DA_RIGA(TestataPartita, Risultato, testataDaRiga, "partcapo", TAVRIN_CAMPI_PARTCAPO)
TAVRIN_DA_RIGA(RigaPartita, Risultato, rigaDaRiga, "partmovi", TAVRIN_CAMPI_PARTMOVI)

ColonneRiga::ColonneRiga(const Risultato &r)
{
    const QString tabella = QStringLiteral("partmovi");
    // A missing field still adds its -1, so an index into colonne_ remains the field's position in
    // the list. The tavrin:: prefix is needed because the member function colonna hides the free
    // one.
    for (const QString &campo : campiPartmovi())
        colonne_.push_back(tavrin::colonna(r, tabella, campo));
}

RigaPartita rigaDaRiga(const Risultato &r, int riga, const ColonneRiga &colonne)
{
    RigaPartita x;
    // k advances once per field, even for one whose column is missing, and so stays in step with
    // the order in which ColonneRiga stored the columns. The ColonneRiga must come from a result
    // with the same column layout as r.
    int k = 0;
#define TAVRIN_LEGGI_IN(tipo, nome)                                                                       \
    if (const int c = colonne.colonna(k++); c >= 0)                                                       \
        x.nome = comeValore<tipo>(r.valore(riga, c));
    TAVRIN_CAMPI_PARTMOVI(TAVRIN_LEGGI_IN)
#undef TAVRIN_LEGGI_IN
    return x;
}

// The same bodies serve the cursor's view, since they need only indiceColonna and valore from
// their source.
TAVRIN_DA_RIGA(TestataPartita, CursoreVista, testataDaRiga, "partcapo", TAVRIN_CAMPI_PARTCAPO)
TAVRIN_DA_RIGA(RigaPartita, CursoreVista, rigaDaRiga, "partmovi", TAVRIN_CAMPI_PARTMOVI)
#undef TAVRIN_DA_RIGA
#undef TAVRIN_LEGGI

#define TAVRIN_SCRIVI(tipo, nome) ok = c.imposta(riga, QStringLiteral(#nome), QVariant::fromValue(x.nome)) && ok;
bool impostaRiga(CursoreVista &c, int riga, const TestataPartita &x)
{
    if (riga < 0 || riga >= c.righe())
        return false;
    // TAVRIN_SCRIVI calls imposta before testing ok, so one failed field does not stop the rest
    // from being written. An answer of false can therefore leave the row partly changed.
    bool ok = true;
    TAVRIN_CAMPI_PARTCAPO(TAVRIN_SCRIVI)
    return ok;
}
bool impostaRiga(CursoreVista &c, int riga, const RigaPartita &x)
{
    if (riga < 0 || riga >= c.righe())
        return false;
    bool ok = true;
    TAVRIN_CAMPI_PARTMOVI(TAVRIN_SCRIVI)
    return ok;
}
#undef TAVRIN_SCRIVI

// Each field expands to one more << on the list, so value i belongs to name i of campiPartcapo or
// campiPartmovi.
#define TAVRIN_VALORE(tipo, nome) << QVariant::fromValue(x.nome)
QVariantList valoriTestata(const TestataPartita &x) { return QVariantList() TAVRIN_CAMPI_PARTCAPO(TAVRIN_VALORE); }
QVariantList valoriRiga(const RigaPartita &x) { return QVariantList() TAVRIN_CAMPI_PARTMOVI(TAVRIN_VALORE); }
#undef TAVRIN_VALORE

std::optional<Partita> leggiPartita(database_link &link, int numreg)
{
    const QString schema = link.schema();
    auto testa = link.eseguiquery2(QStringLiteral("SELECT * FROM %1.partcapo WHERE numreg = ?").arg(schema), {numreg});
    if (!testa)
        return std::nullopt;
    auto righe = link.eseguiquery2(
        QStringLiteral("SELECT * FROM %1.partmovi WHERE numreg_id = ? ORDER BY id_movi").arg(schema), {numreg});
    if (!righe)
        return std::nullopt;
    Partita p;
    // Without a header row the header keeps its empty values, but lines found under that number
    // are still returned.
    if (testa->righe() > 0)
        p.testata = testataDaRiga(*testa, 0);
    for (int i = 0; i < righe->righe(); ++i)
        p.righe << rigaDaRiga(*righe, i);
    return p;
}

QString FaiCodTipoDoc(int settore, int codspesa, bool tipo)
{
    // Any side other than purchases gets the sales codes. tipo matters for invoices only, so the
    // payment of a credit note has the same code as the note.
    const bool acquisti = settore == SETTORE_ACQUISTI;
    switch (codspesa) {
    case CODSPESA_MOVIMENTO:
        return QStringLiteral("M");
    case CODSPESA_FATTURA:
        if (acquisti)
            return tipo ? QStringLiteral("PA") : QStringLiteral("FA");
        return tipo ? QStringLiteral("PV") : QStringLiteral("FV");
    case CODSPESA_NOTA:
        return acquisti ? QStringLiteral("NA") : QStringLiteral("NV");
    default:
        return QString();
    }
}

qint64 numeroDocumento(const QString &codocum)
{
    const QString t = codocum.trimmed();
    qint64 n = 0;
    // Stops at the first character outside 0 to 9: "125B" runs through 1, 12 and 125, while "A12"
    // gives 0.
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

void dividiNumeroDocumento(const QString &testo, QString &codocum, QString &num2)
{
    // In "125_B" the "_" is the last character but one, giving "125" and "B"; "12_AB" is kept
    // whole. testo is read again after codocum is written, so the two must not be the same string.
    if (testo.size() >= 2 && testo.at(testo.size() - 2) == QLatin1Char('_')) {
        codocum = testo.left(testo.size() - 2);
        num2 = testo.right(1);
    } else {
        codocum = testo;
        num2.clear();
    }
}

RigaPartita rigaSuConto(const QString &conto, const QString &lato, double importo, const QDate &data,
                        const QString &codiva)
{
    RigaPartita r;
    TraduciIDConto(conto, r.gruppo, r.conto, r.sotto);
    // The id is kept as given beside its three numbers. The line and entry numbers stay 0 and the
    // nature stays empty, for the caller to fill.
    r.contoalfa = conto;
    r.dareavere = lato;
    r.importo = importo;
    r.datareg = data;
    r.codiva = codiva;
    return r;
}

} // namespace tavrin
