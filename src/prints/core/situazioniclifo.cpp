#include "prints/core/situazioniclifo.h"
#include "frame/core/database_link.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace tavrin {

namespace {

// The party codes of an entry that are not a registry code.
constexpr int DIVERSI = -1;     // the sundry suppliers: each of their lines is a party of its own
constexpr int NONCOLLEGATO = 99999;  // an imported invoice whose party is not in the registry

// The columns of the cursor, by position.
enum Colonna {
    CODCLIFO, CTR, DENOM, CODFISC, PIVA, NUMREG, DATAREG, NUM_DOC, CODOCUM, CODSPESA, SETTORE, TIPO_DOC, RIPORTO,
    IMPORTOT, DARE, AVERE, SALDO, CONTOALFA, DAREAVERE, IMPORTO, RISCOSSO, CODIVA, CAUSALE, INDIR, CITTA, CAP,
    SITDEBPREC, DATADOCUM, DATASALDO, RITIRPEF, RITPREVI, TOTIVA, PROTOCOLLO, TIPO, DATASCADF1, DATASCADF2, SALDATO,
    NUMEROCOLONNE
};

const QList<ColonnaRisultato> &colonne()
{
    using T = TipoColonna;
    static const QList<ColonnaRisultato> c{
        {QStringLiteral("codclifo"), T::Intero},    {QStringLiteral("ctr"), T::Intero},
        {QStringLiteral("denom"), T::Testo},        {QStringLiteral("codfisc"), T::Testo},
        {QStringLiteral("piva"), T::Testo},         {QStringLiteral("numreg"), T::Intero},
        {QStringLiteral("datareg"), T::Data},       {QStringLiteral("num_doc"), T::Testo},
        {QStringLiteral("codocum"), T::Testo},      {QStringLiteral("codspesa"), T::Intero},
        {QStringLiteral("settore"), T::Intero},     {QStringLiteral("tipo_doc"), T::Testo},
        {QStringLiteral("riporto"), T::Numero},     {QStringLiteral("importot"), T::Numero},
        {QStringLiteral("dare"), T::Numero},        {QStringLiteral("avere"), T::Numero},
        {QStringLiteral("saldo"), T::Numero},       {QStringLiteral("contoalfa"), T::Testo},
        {QStringLiteral("dareavere"), T::Testo},    {QStringLiteral("importo"), T::Numero},
        {QStringLiteral("riscosso"), T::Numero},    {QStringLiteral("codiva"), T::Testo},
        {QStringLiteral("causale"), T::Testo},      {QStringLiteral("indir"), T::Testo},
        {QStringLiteral("citta"), T::Testo},        {QStringLiteral("cap"), T::Testo},
        {QStringLiteral("sitdebprec"), T::Numero},  {QStringLiteral("datadocum"), T::Data},
        {QStringLiteral("datasaldo"), T::Data},     {QStringLiteral("ritirpef"), T::Numero},
        {QStringLiteral("ritprevi"), T::Numero},    {QStringLiteral("totiva"), T::Numero},
        {QStringLiteral("protocollo"), T::Intero},  {QStringLiteral("tipo"), T::Logico},
        {QStringLiteral("datascadf1"), T::Data},    {QStringLiteral("datascadf2"), T::Data},
        {QStringLiteral("saldato"), T::Logico},
    };
    return c;
}

// An empty row: the empty value of every column.
QVariantList rigaVuota()
{
    QVariantList v;
    v.reserve(NUMEROCOLONNE);
    for (const ColonnaRisultato &c : colonne())
        v << valoreVuoto(c.tipo);
    return v;
}

// The registry record of a party, as the statements show it.
struct Anagrafica {
    QString denom, codfisc, piva, indir, citta, cap;
    double riporto = 0;  // the carried-over balance, in the year's currency
};

// The party being treated.
struct Soggetto {
    int codice = 0;
    bool escluso = false;   // left out (code 99999, or failing the area or type filter)
    Anagrafica a;
    double apertura = 0;    // the opening position
    double dare = 0, avere = 0, periodo = 0;
    int ctr = 0;
    bool nelPeriodo = false;
    qint64 movimento = 0;   // the id of its first line (the only one of a sundry supplier)
    int linee = 0;          // its lines read, before the period too
    QList<QVariantList> righe;  // rows written so far, kept until the party is closed
};

// The registry test of a party-type code.
QString condizioneTipo(const QString &tipo, QVariantList &valori)
{
    if (tipo == QLatin1String("X"))
        return QStringLiteral("f.tipoclifo IN ('M', 'F')");
    if (tipo == QLatin1String("Y"))
        return QStringLiteral("f.tipoclifo NOT IN ('M', 'F')");
    valori << tipo;
    return QStringLiteral("f.tipoclifo = ?");
}

} // namespace

QStringList colonneSituazioni()
{
    QStringList n;
    for (const ColonnaRisultato &c : colonne())
        n << c.nome;
    return n;
}

FogliSituazioni fogliSituazioni(const Risultato &situazioni)
{
    const auto totale = [](const RigaRisultato &r) { return r.testo(QStringLiteral("num_doc")) == u"TOTALE:"; };
    FogliSituazioni f;
    f.righe = std::make_unique<Risultato>(situazioni.copiaModificabile());
    f.righe->filtra([totale](const RigaRisultato &r) { return !totale(r); });
    importiUnaVolta(*f.righe, QStringLiteral("numreg"),
                    {QStringLiteral("importot"), QStringLiteral("riscosso"), QStringLiteral("ritirpef"),
                     QStringLiteral("ritprevi"), QStringLiteral("totiva")});
    const int sitdebprec = f.righe->indiceColonna(QStringLiteral("sitdebprec"));
    for (int i = 0; i < f.righe->righe(); ++i)
        f.righe->sostituisci(i, sitdebprec, 0.0);
    f.righe->primo();
    f.totali = std::make_unique<Risultato>(situazioni.copiaModificabile());
    f.totali->filtra(totale);
    f.totali->primo();
    return f;
}

QString titoloSituazioni(int tipo, int modo, const QDate &da, const QDate &a)
{
    return (tipo == 4 ? QStringLiteral("Fornitori - ") : QStringLiteral("Clienti - ")) +
           (modo == 1   ? QStringLiteral("Partite aperte - ")
            : modo == 2 ? QStringLiteral("Situazione generale - ")
                        : QStringLiteral("Lista movimenti nel periodo - ")) +
           formatoData(da) + QStringLiteral(" / ") + formatoData(a);
}

QString siglaDocumento(bool pagamento, int codspesa)
{
    return pagamento       ? QStringLiteral("Pg")
           : codspesa == 1 ? QStringLiteral("M")
           : codspesa == 2 ? QStringLiteral("F")
                           : QStringLiteral("N");
}

MovimentoConto movimentoConto(bool sulConto, bool dare, double importo, int valuta)
{
    MovimentoConto m;
    m.sulConto = sulConto;
    m.inDare = dare;
    if (sulConto) {
        if (dare)
            m.dare = importo;
        else
            m.avere = importo;
        m.variazione = dare ? importo : -importo;
    }
    m.saldo = Arrotonda(m.dare - m.avere, valuta);
    return m;
}

ChiusuraSoggetto chiusuraSoggetto(int modo, double apertura, double periodo, bool nelPeriodo, int valuta)
{
    ChiusuraSoggetto c;
    c.chiusura = Arrotonda(periodo + apertura, valuta);
    c.stampata = !(modo == 1 && stessoImporto(c.chiusura, 0, valuta)) && !(modo == 3 && !nelPeriodo);
    const bool conAperture = modo != 3;
    c.riporto = conAperture ? apertura : 0.0;
    c.saldo = conAperture ? c.chiusura : periodo;
    return c;
}

namespace {

// A query and the values of its placeholders.
struct Interrogazione {
    QString sql;
    QVariantList valori;
};

// The qualifying registry records of the nature: the area and type filters are conditions of
// this one query, their values bound as parameters.
Interrogazione interrogazioneAnagrafiche(const QString &schema, const RichiestaSituazioni &r)
{
    Interrogazione q;
    q.sql = QStringLiteral("SELECT f.codclifo, f.denom, f.codfisc, f.partiva, f.citta, f.cap, f.indir, "
                           "f.sitdebprec, f.valsitprec FROM %1.anagcf f WHERE f.natclifo = ?")
                .arg(schema);
    q.valori << (r.tipo == 4 ? 2 : 1);
    if (r.area) {
        const CondizioneArea c = condizioneArea(*r.area, QStringLiteral("f"));
        if (!c.sql.isEmpty()) {
            q.sql += QStringLiteral(" AND ") + c.sql;
            q.valori += c.valori;
        }
    }
    if (!r.tipoanag.isEmpty())
        q.sql += QStringLiteral(" AND ") + condizioneTipo(r.tipoanag, q.valori);
    if (r.codice > 0) {
        q.sql += QStringLiteral(" AND f.codclifo = ?");
        q.valori << r.codice;
    }
    return q;
}

// The lines of the sector's entries to the period's end, on the control account or of an
// invoice or a credit note, party by party in the order of the journal; `altre`: further
// conditions, with their values.
// With `conteggio` (a column), the lines counted by its values instead. With `giorni`, only
// the lines of those days (from the first to the second, both of the period's lines), read
// through the registration date's index: the sector and the party are then written so that
// SQLite does not read every entry of the sector or of the party for them (a unary plus).
Interrogazione interrogazioneLinee(const QString &schema, const RichiestaSituazioni &r, const QString &altre = {},
                                   const QVariantList &valori = {}, const QString &conteggio = {},
                                   const std::optional<std::pair<QVariant, QVariant>> &giorni = {})
{
    Interrogazione q;
    const bool conta = !conteggio.isEmpty();
    q.sql = conta ? QStringLiteral("SELECT %1, COUNT(*) ").arg(conteggio)
                      : QStringLiteral("SELECT c.datadocum, c.codcliforn, c.settore, c.codspesa, c.tipo, c.datasaldo, "
                                       "c.datareg, c.numreg, c.codocum, c.valuta, c.denom, c.codfisc, c.partiva, "
                                       "c.codpartita, c.riscosso, c.datascadf1, c.datascadf2, c.importot, c.causale, "
                                       "c.protocollo, c.saldato, c.ritirpef, c.ritprevi, c.totiva, m.numreg_id, "
                                       "m.contoalfa, m.dareavere, m.importo, m.codiva, m.id_movi ");
    const QString piu = giorni ? QStringLiteral("+") : QString();
    q.sql += QStringLiteral("FROM %1.partcapo c JOIN %1.partmovi m ON m.numreg_id = c.numreg "
                            "WHERE c.datareg %2 ? AND c.datareg <= ? AND (c.codspesa > 1 OR m.contoalfa = ?) "
                            "AND %3c.settore = ? AND %3c.codcliforn <> 0")
                 .arg(schema, giorni ? QStringLiteral(">=") : QStringLiteral(">"), piu);
    if (giorni)
        q.valori = {giorni->first, giorni->second};
    else
        q.valori = {QDate(1980, 1, 1), r.a};
    q.valori << r.conto.trimmed() << (r.tipo == 4 ? 1 : 2);
    if (r.codice > 0) {
        q.sql += QStringLiteral(" AND %1c.codcliforn = ?").arg(piu);
        q.valori << r.codice;
    }
    q.sql += altre;
    q.valori += valori;
    q.sql += conta ? QStringLiteral(" GROUP BY %1").arg(conteggio)
                   : QStringLiteral(" ORDER BY c.codcliforn, c.datareg, c.numreg, m.id_movi");
    return q;
}

// What a run of the print tells when the lines it reads are not those the figures were read with.
QString registrazioniCambiate()
{
    return QStringLiteral("le registrazioni del periodo sono cambiate durante la stampa: ripetere la stampa");
}

// What a run of the print tells when its lines could not be read.
QString letturaNonRiuscita() { return QStringLiteral("lettura delle righe della stampa non riuscita"); }

// A stretch of one party code's lines, in their order: the days from `da` to `a` (the values
// as the count read them), and when `primo` > 0 only the entries from `primo` to `ultimo` of
// that one day.
struct Tratto {
    QVariant da, a;
    qint64 primo = 0, ultimo = 0;
    qint64 linee = 0;
};

// The lines of code `codice` in the stretch.
Interrogazione interrogazioneTratto(const QString &schema, const RichiestaSituazioni &r, qint64 codice, const Tratto &t)
{
    QString sql = QStringLiteral(" AND +c.codcliforn = ?");
    QVariantList valori{codice};
    if (t.primo > 0) {
        sql += QStringLiteral(" AND c.numreg >= ? AND c.numreg <= ?");
        valori << t.primo << t.ultimo;
    }
    return interrogazioneLinee(schema, r, sql, valori, {}, std::pair{t.da, t.a});
}

// The lines of code `codice` parted in stretches of at most `blocco` lines, so that a party
// with more lines than a run is read a stretch at a time: consecutive days, and a day that
// holds more by its entries (an entry is never parted). Null when a count failed.
std::optional<std::vector<Tratto>> trattiDelCodice(database_link &link, const RichiestaSituazioni &r, qint64 codice,
                                                   int blocco)
{
    const Interrogazione qGiorni = interrogazioneLinee(link.schema(), r, QStringLiteral(" AND c.codcliforn = ?"),
                                                       {codice}, QStringLiteral("c.datareg"));
    const std::unique_ptr<Risultato> giorni = link.eseguiquery2(qGiorni.sql, qGiorni.valori);
    if (!giorni)
        return std::nullopt;
    giorni->ordina({{giorni->nomeColonna(0)}});
    std::vector<Tratto> tratti;
    for (int i = 0; i < giorni->righe();) {
        const qint64 linee = giorni->intero(i, 1);
        if (linee <= blocco) {
            Tratto t{giorni->valore(i, 0), giorni->valore(i, 0)};
            for (; i < giorni->righe() && (t.linee == 0 || t.linee + giorni->intero(i, 1) <= blocco) &&
                   giorni->intero(i, 1) <= blocco;
                 ++i) {
                t.a = giorni->valore(i, 0);
                t.linee += giorni->intero(i, 1);
            }
            tratti.push_back(std::move(t));
            continue;
        }
        const QVariant giorno = giorni->valore(i++, 0);
        const Interrogazione qPartite =
            interrogazioneLinee(link.schema(), r, QStringLiteral(" AND c.codcliforn = ? AND c.datareg = ?"),
                                {codice, giorno}, QStringLiteral("c.numreg"));
        const std::unique_ptr<Risultato> partite = link.eseguiquery2(qPartite.sql, qPartite.valori);
        if (!partite)
            return std::nullopt;
        partite->ordina({{partite->nomeColonna(0)}});
        for (int k = 0; k < partite->righe();) {
            Tratto t{giorno, giorno, partite->intero(k, 0), partite->intero(k, 0)};
            for (; k < partite->righe() && (t.linee == 0 || t.linee + partite->intero(k, 1) <= blocco); ++k) {
                t.ultimo = partite->intero(k, 0);
                t.linee += partite->intero(k, 1);
            }
            tratti.push_back(std::move(t));
        }
    }
    return tratti;
}

// " AND <campo> IN (?, ?, ...)" over `valori`; empty without values.
QString inElenco(const QString &campo, const QVariantList &valori)
{
    if (valori.isEmpty())
        return QString();
    QStringList segni;
    for (qsizetype i = 0; i < valori.size(); ++i)
        segni << QStringLiteral("?");
    return campo + QStringLiteral(" IN (") + segni.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The amounts of one line in the year's currency.
struct ImportiLinea {
    double importo = 0, importot = 0, riscosso = 0, ritirpef = 0, ritprevi = 0, totiva = 0;
};

// The header row of a party, before its first line of the period.
QVariantList rigaIntestazione(const Soggetto &p)
{
    QVariantList h = rigaVuota();
    h[CODCLIFO] = p.codice;
    h[CTR] = 1;
    h[DENOM] = p.a.denom;
    h[CODFISC] = p.a.codfisc;
    h[PIVA] = p.a.piva;
    h[TIPO_DOC] = QStringLiteral("IN");
    return h;
}

// The row of one line of the period (the party's `ctr` already counts it).
QVariantList rigaLinea(const Soggetto &p, const RigaRisultato &l, const ImportiLinea &x, const MovimentoConto &mov)
{
    const int codspesa = int(l.intero(QStringLiteral("codspesa")));
    const bool pagamento = l.logico(QStringLiteral("tipo"));
    QVariantList m = rigaVuota();
    if (mov.sulConto) {
        if (mov.inDare)
            m[DARE] = mov.dare;
        else
            m[AVERE] = mov.avere;
    }
    m[CODCLIFO] = p.codice;
    m[CTR] = p.ctr;
    m[DENOM] = p.a.denom;
    m[NUMREG] = l.intero(QStringLiteral("numreg"));
    m[DATAREG] = l.data(QStringLiteral("datareg"));
    m[NUM_DOC] = QStringLiteral(" ");
    m[CODOCUM] = l.testo(QStringLiteral("codocum")).trimmed().left(11);
    m[CODSPESA] = codspesa;
    m[SETTORE] = l.intero(QStringLiteral("settore"));
    m[TIPO_DOC] = siglaDocumento(pagamento, codspesa);
    m[IMPORTOT] = x.importot;
    m[SALDO] = mov.saldo;
    m[CONTOALFA] = l.testo(QStringLiteral("contoalfa")).trimmed();
    m[DAREAVERE] = l.testo(QStringLiteral("dareavere")).trimmed();
    m[IMPORTO] = x.importo;
    m[RISCOSSO] = x.riscosso;
    m[CODIVA] = l.testo(QStringLiteral("codiva")).trimmed();
    m[CAUSALE] = l.testo(QStringLiteral("causale")).trimmed();
    m[INDIR] = p.a.indir;
    m[CITTA] = p.a.citta;
    m[CAP] = p.a.cap;
    m[SITDEBPREC] = p.codice == DIVERSI ? 0.0 : p.a.riporto;
    m[DATADOCUM] = l.data(QStringLiteral("datadocum"));
    m[DATASALDO] = l.data(QStringLiteral("datasaldo"));
    m[RITIRPEF] = x.ritirpef;
    m[RITPREVI] = x.ritprevi;
    m[TOTIVA] = x.totiva;
    m[PROTOCOLLO] = l.intero(QStringLiteral("protocollo"));
    m[TIPO] = pagamento;
    m[DATASCADF1] = l.data(QStringLiteral("datascadf1"));
    m[DATASCADF2] = l.data(QStringLiteral("datascadf2"));
    m[SALDATO] = l.logico(QStringLiteral("saldato"));
    return m;
}

// The total row of a party.
QVariantList rigaTotale(const Soggetto &q, const ChiusuraSoggetto &c)
{
    QVariantList t = rigaVuota();
    t[CODCLIFO] = q.codice;
    t[CTR] = q.ctr;
    t[DENOM] = q.a.denom;
    t[CODFISC] = q.a.codfisc;
    t[PIVA] = q.a.piva;
    t[NUM_DOC] = QStringLiteral("TOTALE:");
    t[TIPO_DOC] = QStringLiteral("IN");
    t[RIPORTO] = c.riporto;
    t[DARE] = q.dare;
    t[AVERE] = q.avere;
    t[SALDO] = c.saldo;
    t[SITDEBPREC] = c.riporto;
    return t;
}

// The pass over the lines, party by party: the statement's rows and its totals.
class Elaborazione {
public:
    // `stampato`, when given, takes each party the statement shows, and no row is kept.
    Elaborazione(const RichiestaSituazioni &r, int valuta, Situazioni &s,
                 std::function<void(const Soggetto &, int righe)> stampato = {})
        : r_(r), valuta_(valuta), s_(s), conAperture_(r.modo != 3), conto_(r.conto.trimmed()),
          stampato_(std::move(stampato)), cursore_(std::make_unique<Risultato>(NomeUnico(), colonne()))
    {
        cursore_->impostaModificabile(true);
    }

    // True once a currency without a rate stopped the run.
    bool senzaCambio() const { return senzaCambio_; }
    std::unique_ptr<Risultato> cursore() { return std::move(cursore_); }

    // An amount of currency `da` (0: the year's) in the year's currency; 0 when the currency has
    // no rate, which stops the run.
    double converti(double importo, int da)
    {
        if (da <= 0)
            da = valuta_;
        const std::optional<double> v = ConvertiValuta(importo, da, valuta_);
        if (!v) {
            if (!senzaCambio_)
                s_.messaggio = testoSenzaCambio(da, valuta_, QStringLiteral("stampa annullata."));
            senzaCambio_ = true;
            return 0;
        }
        return Arrotonda(*v, valuta_);
    }

    // A new party at its first line `l`: the unlinked code, and under a filter a code without a
    // registry record, are left out; a party with a code takes its record, one without the names
    // on the entry. False, with the anomaly, when a code has no record (no filter) or more than one.
    bool inizia(Soggetto &p, const RigaRisultato &l, const QMultiHash<int, int> &perCodice,
                const Risultato &anagrafiche, bool filtro)
    {
        const int codice = int(l.intero(QStringLiteral("codcliforn")));
        p = Soggetto{};
        p.codice = codice;
        p.movimento = l.intero(QStringLiteral("id_movi"));
        if (codice == NONCOLLEGATO) {
            p.escluso = true;
        } else if (codice > 0) {
            const QList<int> trovate = perCodice.values(codice);
            if (trovate.size() == 1) {
                apri(p, RigaRisultato(anagrafiche, trovate.first()));
            } else if (trovate.isEmpty() && filtro) {
                p.escluso = true;
            } else {
                s_.esito = EsitoSituazioni::Anomalia;
                s_.messaggio = QStringLiteral("Elaborazione annullata. Assenza o duplicazione del codice "
                                              "anagrafico: %1 - n. %2 schede trovate.")
                                   .arg(codice)
                                   .arg(trovate.size());
                return false;
            }
        } else {
            p.a.denom = l.testo(QStringLiteral("denom")).trimmed().left(50);
            p.a.codfisc = l.testo(QStringLiteral("codfisc")).trimmed();
            p.a.piva = l.testo(QStringLiteral("partiva")).trimmed();
        }
        return true;
    }

private:
    // The registry record of the party and its carried-over balance, the opening of modes 1 and 2.
    void apri(Soggetto &p, const RigaRisultato &f)
    {
        p.a.denom = f.testo(QStringLiteral("denom")).trimmed().left(50);
        p.a.codfisc = f.testo(QStringLiteral("codfisc")).trimmed();
        p.a.piva = f.testo(QStringLiteral("partiva")).trimmed();
        p.a.citta = f.testo(QStringLiteral("citta")).trimmed();
        p.a.cap = f.testo(QStringLiteral("cap")).trimmed();
        p.a.indir = f.testo(QStringLiteral("indir")).trimmed();
        p.a.riporto =
            converti(f.numero(QStringLiteral("sitdebprec")), int(f.intero(QStringLiteral("valsitprec"))));
        if (conAperture_) {
            p.apertura = p.a.riporto;
            s_.aperture = somma(s_.aperture, p.a.riporto);
        }
    }

public:
    // One line of the party: before the period it moves the opening (on the control account, in
    // modes 1 and 2); within it a row, after the party's header row at its first line.
    void linea(Soggetto &p, const RigaRisultato &l)
    {
        const int valutaRiga = int(l.intero(QStringLiteral("valuta")));
        const bool sulConto = l.testo(QStringLiteral("contoalfa")).trimmed() == conto_;
        const bool dare = l.testo(QStringLiteral("dareavere")).trimmed() == QLatin1String("D");
        if (l.data(QStringLiteral("datareg")) < r_.da) {
            if (conAperture_ && sulConto) {
                const double importo = converti(l.numero(QStringLiteral("importo")), valutaRiga);
                p.apertura = somma(p.apertura, dare ? importo : -importo);
                s_.aperture = somma(s_.aperture, dare ? importo : -importo);
            }
            return;
        }
        ++p.ctr;
        if (!p.nelPeriodo) {
            if (!stampato_)
                p.righe << rigaIntestazione(p);
            p.nelPeriodo = true;
        }
        ImportiLinea x;
        x.importo = converti(l.numero(QStringLiteral("importo")), valutaRiga);
        const MovimentoConto mov = movimentoConto(sulConto, dare, x.importo, valuta_);
        if (mov.sulConto) {
            if (mov.inDare) {
                p.dare = somma(p.dare, mov.dare);
                s_.dare = somma(s_.dare, mov.dare);
            } else {
                p.avere = somma(p.avere, mov.avere);
                s_.avere = somma(s_.avere, mov.avere);
            }
            p.periodo = somma(p.periodo, mov.variazione);
        }
        x.importot = converti(l.numero(QStringLiteral("importot")), valutaRiga);
        x.riscosso = converti(l.numero(QStringLiteral("riscosso")), valutaRiga);
        x.ritirpef = converti(l.numero(QStringLiteral("ritirpef")), valutaRiga);
        x.ritprevi = converti(l.numero(QStringLiteral("ritprevi")), valutaRiga);
        x.totiva = converti(l.numero(QStringLiteral("totiva")), valutaRiga);
        if (!senzaCambio_ && !stampato_)
            p.righe << rigaLinea(p, l, x, mov);
    }

    // The party's close: its closing balance counts in the general one; its rows and its total
    // row go to the cursor when the mode shows it.
    void chiudi(const Soggetto &q)
    {
        const ChiusuraSoggetto c = chiusuraSoggetto(r_.modo, q.apertura, q.periodo, q.nelPeriodo, valuta_);
        s_.saldo = somma(s_.saldo, c.chiusura);
        if (!c.stampata)
            return;
        ++s_.soggetti;
        if (stampato_) {
            // The header row, one per line of the period, the total row.
            stampato_(q, (q.nelPeriodo ? 1 : 0) + q.ctr + 1);
            return;
        }
        for (const QVariantList &v : q.righe)
            cursore_->aggiungi(v);
        cursore_->aggiungi(rigaTotale(q, c));
    }

private:
    double somma(double a, double b) const { return Arrotonda(a + b, valuta_); }

    const RichiestaSituazioni &r_;
    const int valuta_;
    Situazioni &s_;
    const bool conAperture_;
    const QString conto_;
    const std::function<void(const Soggetto &, int)> stampato_;
    std::unique_ptr<Risultato> cursore_;
    bool senzaCambio_ = false;
};

// The pass over the lines, party by party, handed in runs that follow the order of the lines'
// query: a party starts at its first line (each line of the sundry suppliers is a party of its
// own) and closes at the next party's or at the end.
class Passata {
public:
    Passata(const RichiestaSituazioni &r, int valuta, Situazioni &s, const Risultato &anagrafiche, bool avanzamento,
            std::function<void(const Soggetto &, int)> stampato = {})
        : s_(s), anagrafiche_(anagrafiche), filtro_(r.area.has_value() || !r.tipoanag.isEmpty()),
          avanzamento_(avanzamento), e_(r, valuta, s, std::move(stampato))
    {
        for (int i = 0; i < anagrafiche.righe(); ++i)
            perCodice_.insert(int(anagrafiche.intero(i, 0)), i);
    }

    // False when the run stops: an anomaly of the registry (its esito set) or a currency
    // without a rate (senzaCambio).
    bool linee(const Risultato &linee)
    {
        for (int i = 0; i < linee.righe(); ++i) {
            const RigaRisultato l(linee, i);
            const int codice = int(l.intero(QStringLiteral("codcliforn")));
            if (!inCorso_ || codice != p_.codice || codice == DIVERSI) {
                if (inCorso_ && !p_.escluso)
                    e_.chiudi(p_);
                if (e_.senzaCambio())
                    return false;
                inCorso_ = true;
                if (avanzamento_ && ++iniziati_ % 20 == 0)
                    WaitStart(QStringLiteral("Ricerca in corso.... %1").arg(iniziati_));
                if (!e_.inizia(p_, l, perCodice_, anagrafiche_, filtro_))
                    return false;
            }
            ++p_.linee;
            if (codice == NONCOLLEGATO) {
                ignorate_.insert(int(l.intero(QStringLiteral("numreg"))));
                continue;
            }
            if (p_.escluso)
                continue;
            e_.linea(p_, l);
            if (e_.senzaCambio())
                return false;
        }
        return true;
    }

    // The last party closed; false when a currency had no rate.
    bool fine()
    {
        if (e_.senzaCambio())
            return false;
        if (inCorso_ && !p_.escluso)
            e_.chiudi(p_);
        inCorso_ = false;
        s_.ignorate = int(ignorate_.size());
        return true;
    }
    bool senzaCambio() const { return e_.senzaCambio(); }

    // The rows of the party still open, taken out of it: a party read in stretches hands them
    // on at the end of each.
    std::unique_ptr<Risultato> righeInCorso()
    {
        auto c = std::make_unique<Risultato>(NomeUnico(), colonne());
        c->impostaModificabile(true);
        for (const QVariantList &v : std::as_const(p_.righe))
            c->aggiungi(v);
        p_.righe.clear();
        c->primo();
        return c;
    }

    // The statement's rows of the parties closed, in the print's order.
    std::unique_ptr<Risultato> cursore()
    {
        std::unique_ptr<Risultato> c = e_.cursore();
        c->ordina({{QStringLiteral("denom")}, {QStringLiteral("codclifo")}, {QStringLiteral("ctr")}});
        c->primo();
        return c;
    }

private:
    Situazioni &s_;
    const Risultato &anagrafiche_;
    const bool filtro_, avanzamento_;
    Elaborazione e_;
    QMultiHash<int, int> perCodice_;  // code -> rows of the registry result
    Soggetto p_;
    bool inCorso_ = false;
    int iniziati_ = 0;
    QSet<int> ignorate_;
};

struct FineAttesa {
    ~FineAttesa() { WaitEnd(); }
};

// The reading of the lines, in runs of party codes of at most `blocco` lines: the outcome, the
// totals and the rows of the statement; without the rows when `stampato` takes each party shown.
Situazioni leggiSituazioni(const RichiestaSituazioni &r, int blocco,
                           const std::function<void(const Soggetto &, int)> &stampato)
{
    Situazioni s;
    if (!odbzelnor)
        return s;
    database_link &link = *odbzelnor;

    WaitStart(QStringLiteral("Ricerca in corso...."));
    FineAttesa fine;

    // The questions: the lines per party code, then (when there are any) the registry records.
    const Interrogazione qConta = interrogazioneLinee(link.schema(), r, {}, {}, QStringLiteral("c.codcliforn"));
    std::unique_ptr<Risultato> conta = link.eseguiquery2(qConta.sql, qConta.valori);
    if (!conta)
        return s;
    conta->ordina({{conta->nomeColonna(0)}});
    if (conta->righe() == 0) {
        s.esito = EsitoSituazioni::NessunaRiga;
        return s;
    }
    const Interrogazione qAnag = interrogazioneAnagrafiche(link.schema(), r);
    const auto anagrafiche = link.eseguiquery2(qAnag.sql, qAnag.valori);
    if (!anagrafiche)
        return s;

    Passata p(r, valutaOEuro(r.valuta), s, *anagrafiche, true, stampato);
    // A run of lines handed to the pass; false when it stopped: `fermata` when a currency
    // without a rate stopped it, otherwise a failed query or an anomaly (its esito set).
    bool fermata = false;
    const auto corsa = [&](const Interrogazione &q) {
        const auto linee = link.eseguiquery2(q.sql, q.valori);
        if (!linee)
            return false;
        if (!p.linee(*linee)) {
            fermata = p.senzaCambio();
            return false;
        }
        return true;
    };
    // Runs of whole party codes; a code with more lines than a run, in stretches of its lines.
    for (int i = 0; i < conta->righe() && !fermata;) {
        const qint64 da = conta->intero(i, 0);
        if (conta->intero(i, 1) > blocco) {
            ++i;
            const auto tratti = trattiDelCodice(link, r, da, blocco);
            if (!tratti)
                return s;
            for (const Tratto &t : *tratti)
                if (!corsa(interrogazioneTratto(link.schema(), r, da, t))) {
                    if (!fermata)
                        return s;
                    break;
                }
            continue;
        }
        qint64 a = da;
        for (qint64 n = 0;
             i < conta->righe() && conta->intero(i, 1) <= blocco && (n == 0 || n + conta->intero(i, 1) <= blocco); ++i) {
            n += conta->intero(i, 1);
            a = conta->intero(i, 0);
        }
        if (!corsa(interrogazioneLinee(link.schema(), r, QStringLiteral(" AND c.codcliforn >= ? AND c.codcliforn <= ?"),
                                       {da, a})) &&
            !fermata)
            return s;
    }
    if (!p.fine()) {
        s.esito = EsitoSituazioni::SenzaCambio;
        return s;
    }
    if (!stampato)
        s.righe = p.cursore();
    s.esito = EsitoSituazioni::Calcolate;
    return s;
}

} // namespace

Situazioni situazioniclifo(const RichiestaSituazioni &r) { return leggiSituazioni(r, FlussoSituazioni::BLOCCO, {}); }

// A party the statement shows, as the second reading finds it.
struct FlussoSituazioni::Piano {
    QString denom;
    int codice = 0;
    qint64 movimento = 0;  // its line, for a sundry supplier
    int righe = 0;
    int linee = 0;  // the lines its rows are made of, before the period too
    // A party that a run cannot hold, read in stretches of its lines.
    bool lungo(int blocco) const { return codice > 0 && (righe > blocco || linee > blocco); }
};

// A run of the print: whole parties of consecutive names and codes, or a stretch of the lines
// of one party that holds more than a run.
struct FlussoSituazioni::Corsa {
    QVariantList codici, movimenti;
    int righe = 0;  // the rows of its parties (of the party, for a stretch)
    std::optional<Tratto> tratto;
    qint64 linee = 0;  // for a stretch, the lines of all the party's stretches
    bool primo = false, ultimo = false;  // the party's first and last stretch
};

// The party being read in stretches, from its first stretch to its last: its registry record,
// the pass that carries its figures from stretch to stretch, the rows handed so far.
struct FlussoSituazioni::Seguito {
    std::unique_ptr<Risultato> anagrafiche;
    Situazioni s;
    std::unique_ptr<Passata> passata;
    int righe = 0;
};

FlussoSituazioni::FlussoSituazioni(const RichiestaSituazioni &r, int blocco) : r_(r), blocco_(blocco) {}

FlussoSituazioni::~FlussoSituazioni() = default;

Situazioni FlussoSituazioni::leggi()
{
    corse_.clear();
    letto_ = false;
    // The first reading: every line once for the totals, keeping only the parties shown.
    std::vector<Piano> piano;
    Situazioni s = leggiSituazioni(r_, blocco_, [&piano](const Soggetto &q, int righe) {
        piano.push_back({q.a.denom, q.codice, q.codice == DIVERSI ? q.movimento : 0, righe, q.linee});
    });
    if (s.esito != EsitoSituazioni::Calcolate)
        return s;

    // The runs of the print, in its order (by name and code, parties of the same in the order
    // they were read), never parting the parties of one name and code.
    std::stable_sort(piano.begin(), piano.end(), [](const Piano &x, const Piano &y) {
        const int d = x.denom.compare(y.denom);
        return d != 0 ? d < 0 : x.codice < y.codice;
    });
    constexpr int CHIAVI = 500;  // the values a run's query binds at most
    for (size_t i = 0; i < piano.size();) {
        // A party with more rows or lines than a run goes in stretches of its lines, runs of
        // their own; the other parties in runs of whole parties, of as many rows and lines.
        if (piano[i].lungo(blocco_)) {
            const auto tratti = trattiDelCodice(*odbzelnor, r_, piano[i].codice, blocco_);
            if (!tratti) {
                s.esito = EsitoSituazioni::Errore;
                return s;
            }
            qint64 linee = 0;
            for (const Tratto &t : *tratti)
                linee += t.linee;
            for (size_t k = 0; k < tratti->size(); ++k) {
                Corsa c;
                c.codici << piano[i].codice;
                c.righe = piano[i].righe;
                c.linee = linee;
                c.tratto = tratti->at(k);
                c.primo = k == 0;
                c.ultimo = k + 1 == tratti->size();
                corse_.push_back(std::move(c));
            }
            ++i;
            continue;
        }
        Corsa c;
        int lineeCorsa = 0;
        while (i < piano.size()) {
            size_t j = i;
            int righe = 0, linee = 0;
            for (; j < piano.size() && piano[j].codice == piano[i].codice && piano[j].denom == piano[i].denom; ++j) {
                righe += piano[j].righe;
                linee += piano[j].linee;
            }
            const auto chiavi = c.codici.size() + c.movimenti.size();
            if (c.righe > 0 && (c.righe + righe > blocco_ || lineeCorsa + linee > blocco_ ||
                                chiavi + qsizetype(j - i) > CHIAVI || piano[i].lungo(blocco_)))
                break;
            lineeCorsa += linee;
            for (; i < j; ++i) {
                if (piano[i].codice == DIVERSI)
                    c.movimenti << piano[i].movimento;
                else
                    c.codici << piano[i].codice;
            }
            c.righe += righe;
        }
        corse_.push_back(std::move(c));
    }
    letto_ = true;
    return s;
}

bool FlussoSituazioni::riavvolgi(QString &errore)
{
    if (!letto_) {
        errore = QStringLiteral("le righe della stampa non sono state lette");
        return false;
    }
    prossimo_ = 0;
    seguito_.reset();
    return true;
}

bool FlussoSituazioni::prossimo(std::unique_ptr<Risultato> &blocco, QString &errore)
{
    blocco.reset();
    if (prossimo_ > corse_.size() || (prossimo_ == corse_.size() && prossimo_ > 0))
        return true;
    if (corse_.empty()) {
        // A print without rows still has its columns.
        ++prossimo_;
        blocco = std::make_unique<Risultato>(NomeUnico(), colonne());
        return true;
    }
    const Corsa &c = corse_.at(prossimo_++);
    if (c.tratto)
        return tratto(c, blocco, errore);
    database_link &link = *odbzelnor;
    Interrogazione qAnag = interrogazioneAnagrafiche(link.schema(), r_);
    if (!c.codici.isEmpty()) {
        qAnag.sql += QStringLiteral(" AND ") + inElenco(QStringLiteral("f.codclifo"), c.codici);
        qAnag.valori += c.codici;
    } else {
        qAnag.sql += QStringLiteral(" AND 1 = 0");
    }
    QStringList chi;
    if (!c.codici.isEmpty())
        chi << inElenco(QStringLiteral("c.codcliforn"), c.codici);
    if (!c.movimenti.isEmpty())
        chi << QStringLiteral("(c.codcliforn = %1 AND %2)")
                   .arg(DIVERSI)
                   .arg(inElenco(QStringLiteral("m.id_movi"), c.movimenti));
    const Interrogazione qLinee = interrogazioneLinee(
        link.schema(), r_, QStringLiteral(" AND (") + chi.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
        c.codici + c.movimenti);
    const auto anagrafiche = link.eseguiquery2(qAnag.sql, qAnag.valori);
    const auto linee = anagrafiche ? link.eseguiquery2(qLinee.sql, qLinee.valori) : nullptr;
    if (!linee) {
        errore = letturaNonRiuscita();
        return false;
    }
    Situazioni s;
    Passata p(r_, valutaOEuro(r_.valuta), s, *anagrafiche, false);
    std::unique_ptr<Risultato> righe;
    if (p.linee(*linee) && p.fine())
        righe = p.cursore();
    // The figures were read with these lines: lines saved or deleted since would print a
    // statement that does not add up.
    if (!righe || righe->righe() != c.righe) {
        errore = registrazioniCambiate();
        return false;
    }
    blocco = std::move(righe);
    return true;
}

// At a party's last stretch: its lines are still as many as its stretches held (a line saved
// since on a day that no stretch read is found so).
bool FlussoSituazioni::stesseLinee(const Corsa &c) const
{
    database_link &link = *odbzelnor;
    const Interrogazione q = interrogazioneLinee(link.schema(), r_, QStringLiteral(" AND c.codcliforn = ?"),
                                                 {c.codici.first()}, QStringLiteral("c.codcliforn"));
    const auto conta = link.eseguiquery2(q.sql, q.valori);
    return conta && conta->righe() == 1 && conta->intero(0, 1) == c.linee;
}

// A stretch of a party's lines: at its first the party's record read and its pass begun, at
// its last the party closed with its total row; each hands the rows its lines give.
bool FlussoSituazioni::tratto(const Corsa &c, std::unique_ptr<Risultato> &blocco, QString &errore)
{
    database_link &link = *odbzelnor;
    if (c.primo) {
        seguito_ = std::make_unique<Seguito>();
        Interrogazione qAnag = interrogazioneAnagrafiche(link.schema(), r_);
        qAnag.sql += QStringLiteral(" AND ") + inElenco(QStringLiteral("f.codclifo"), c.codici);
        qAnag.valori += c.codici;
        seguito_->anagrafiche = link.eseguiquery2(qAnag.sql, qAnag.valori);
        if (seguito_->anagrafiche)
            seguito_->passata = std::make_unique<Passata>(r_, valutaOEuro(r_.valuta), seguito_->s,
                                                          *seguito_->anagrafiche, false);
    }
    if (!seguito_ || !seguito_->passata) {
        seguito_.reset();
        errore = letturaNonRiuscita();
        return false;
    }
    const Interrogazione qLinee = interrogazioneTratto(link.schema(), r_, c.codici.first().toLongLong(), *c.tratto);
    const auto linee = link.eseguiquery2(qLinee.sql, qLinee.valori);
    if (!linee) {
        seguito_.reset();
        errore = letturaNonRiuscita();
        return false;
    }
    Passata &p = *seguito_->passata;
    std::unique_ptr<Risultato> righe;
    // The figures were read with these lines: lines saved or deleted since would print a
    // statement that does not add up.
    if (linee->righe() == c.tratto->linee && p.linee(*linee) && (!c.ultimo || (p.fine() && stesseLinee(c))))
        righe = c.ultimo ? p.cursore() : p.righeInCorso();
    if (righe)
        seguito_->righe += righe->righe();
    if (!righe || (c.ultimo && seguito_->righe != c.righe)) {
        seguito_.reset();
        errore = registrazioniCambiate();
        return false;
    }
    if (c.ultimo)
        seguito_.reset();
    blocco = std::move(righe);
    return true;
}

} // namespace tavrin
