#include "prints/core/situazioniclifo.h"
#include "frame/core/database_link.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <QHash>
#include <QSet>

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
// invoice or a credit note, party by party in the order of the journal.
Interrogazione interrogazioneLinee(const QString &schema, const RichiestaSituazioni &r)
{
    Interrogazione q;
    q.sql = QStringLiteral(
                "SELECT c.datadocum, c.codcliforn, c.settore, c.codspesa, c.tipo, c.datasaldo, c.datareg, c.numreg, "
                "c.codocum, c.valuta, c.denom, c.codfisc, c.partiva, c.codpartita, c.riscosso, c.datascadf1, "
                "c.datascadf2, c.importot, c.causale, c.protocollo, c.saldato, c.ritirpef, c.ritprevi, c.totiva, "
                "m.numreg_id, m.contoalfa, m.dareavere, m.importo, m.codiva "
                "FROM %1.partcapo c JOIN %1.partmovi m ON m.numreg_id = c.numreg "
                "WHERE c.datareg > ? AND c.datareg <= ? AND (c.codspesa > 1 OR m.contoalfa = ?) "
                "AND c.settore = ? AND c.codcliforn <> 0")
                .arg(schema);
    q.valori = {QDate(1980, 1, 1), r.a, r.conto.trimmed(), r.tipo == 4 ? 1 : 2};
    if (r.codice > 0) {
        q.sql += QStringLiteral(" AND c.codcliforn = ?");
        q.valori << r.codice;
    }
    q.sql += QStringLiteral(" ORDER BY c.codcliforn, c.datareg, c.numreg, m.id_movi");
    return q;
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
    Elaborazione(const RichiestaSituazioni &r, int valuta, Situazioni &s)
        : r_(r), valuta_(valuta), s_(s), conAperture_(r.modo != 3), conto_(r.conto.trimmed()),
          cursore_(std::make_unique<Risultato>(NomeUnico(), colonne()))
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
        if (!senzaCambio_)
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
        for (const QVariantList &v : q.righe)
            cursore_->aggiungi(v);
        cursore_->aggiungi(rigaTotale(q, c));
        ++s_.soggetti;
    }

private:
    double somma(double a, double b) const { return Arrotonda(a + b, valuta_); }

    const RichiestaSituazioni &r_;
    const int valuta_;
    Situazioni &s_;
    const bool conAperture_;
    const QString conto_;
    std::unique_ptr<Risultato> cursore_;
    bool senzaCambio_ = false;
};

} // namespace

Situazioni situazioniclifo(const RichiestaSituazioni &r)
{
    Situazioni s;
    if (!odbzelnor)
        return s;
    database_link &link = *odbzelnor;
    const int valuta = valutaOEuro(r.valuta);
    const bool filtro = r.area.has_value() || !r.tipoanag.isEmpty();

    WaitStart(QStringLiteral("Ricerca in corso...."));
    struct Fine {
        ~Fine() { WaitEnd(); }
    } fine;

    // The questions: the lines, then (when there are any) the registry records by code.
    const Interrogazione qLinee = interrogazioneLinee(link.schema(), r);
    const auto linee = link.eseguiquery2(qLinee.sql, qLinee.valori);
    if (!linee)
        return s;
    if (linee->righe() == 0) {
        s.esito = EsitoSituazioni::NessunaRiga;
        return s;
    }
    const Interrogazione qAnag = interrogazioneAnagrafiche(link.schema(), r);
    const auto anagrafiche = link.eseguiquery2(qAnag.sql, qAnag.valori);
    if (!anagrafiche)
        return s;
    QMultiHash<int, int> perCodice;  // code -> rows of the registry result
    for (int i = 0; i < anagrafiche->righe(); ++i)
        perCodice.insert(int(anagrafiche->intero(i, 0)), i);

    // The pass: a party starts at its first line (each line of the sundry suppliers is a party of
    // its own) and closes at the next party's.
    Elaborazione e(r, valuta, s);
    Soggetto p;
    bool inCorso = false;
    int iniziati = 0;
    QSet<int> registrazioniIgnorate;
    for (int i = 0; i < linee->righe(); ++i) {
        const RigaRisultato l(*linee, i);
        const int codice = int(l.intero(QStringLiteral("codcliforn")));
        if (!inCorso || codice != p.codice || codice == DIVERSI) {
            if (inCorso && !p.escluso)
                e.chiudi(p);
            if (e.senzaCambio())
                break;
            inCorso = true;
            if (++iniziati % 20 == 0)
                WaitStart(QStringLiteral("Ricerca in corso.... %1").arg(iniziati));
            if (!e.inizia(p, l, perCodice, *anagrafiche, filtro))
                return s;
        }
        if (codice == NONCOLLEGATO) {
            registrazioniIgnorate.insert(int(l.intero(QStringLiteral("numreg"))));
            continue;
        }
        if (p.escluso)
            continue;
        e.linea(p, l);
        if (e.senzaCambio())
            break;
    }
    if (e.senzaCambio()) {
        s.esito = EsitoSituazioni::SenzaCambio;
        return s;
    }
    if (inCorso && !p.escluso)
        e.chiudi(p);

    // The report: the cursor in the print's order.
    s.ignorate = int(registrazioniIgnorate.size());
    std::unique_ptr<Risultato> cursore = e.cursore();
    cursore->ordina({{QStringLiteral("denom")}, {QStringLiteral("codclifo")}, {QStringLiteral("ctr")}});
    cursore->primo();
    s.righe = std::move(cursore);
    s.esito = EsitoSituazioni::Calcolate;
    return s;
}

} // namespace tavrin
