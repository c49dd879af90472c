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

QString titoloSituazioni(int tipo, int modo, const QDate &da, const QDate &a)
{
    return (tipo == 4 ? QStringLiteral("Fornitori - ") : QStringLiteral("Clienti - ")) +
           (modo == 1   ? QStringLiteral("Partite aperte - ")
            : modo == 2 ? QStringLiteral("Situazione generale - ")
                        : QStringLiteral("Lista movimenti nel periodo - ")) +
           formatoData(da) + QStringLiteral(" / ") + formatoData(a);
}

Situazioni situazioniclifo(const RichiestaSituazioni &r)
{
    Situazioni s;
    if (!odbzelnor)
        return s;
    database_link &link = *odbzelnor;
    const int valuta = r.valuta > 0 ? r.valuta : VALUTA_EURO;
    const bool fornitori = r.tipo == 4;
    const bool filtro = r.area.has_value() || !r.tipoanag.isEmpty();

    // The qualifying registry records of the nature, by code: the area and type filters are
    // conditions of this one query, their values bound as parameters.
    QString sqlAnag = QStringLiteral("SELECT f.codclifo, f.denom, f.codfisc, f.partiva, f.citta, f.cap, f.indir, "
                                     "f.sitdebprec, f.valsitprec FROM %1.anagcf f WHERE f.natclifo = ?")
                          .arg(link.schema());
    QVariantList valoriAnag{fornitori ? 2 : 1};
    if (r.area) {
        const CondizioneArea c = condizioneArea(*r.area, QStringLiteral("f"));
        if (!c.sql.isEmpty()) {
            sqlAnag += QStringLiteral(" AND ") + c.sql;
            valoriAnag += c.valori;
        }
    }
    if (!r.tipoanag.isEmpty())
        sqlAnag += QStringLiteral(" AND ") + condizioneTipo(r.tipoanag, valoriAnag);
    if (r.codice > 0) {
        sqlAnag += QStringLiteral(" AND f.codclifo = ?");
        valoriAnag << r.codice;
    }

    WaitStart(QStringLiteral("Ricerca in corso...."));
    struct Fine {
        ~Fine() { WaitEnd(); }
    } fine;

    QString sql = QStringLiteral(
                      "SELECT c.datadocum, c.codcliforn, c.settore, c.codspesa, c.tipo, c.datasaldo, c.datareg, c.numreg, "
                      "c.codocum, c.valuta, c.denom, c.codfisc, c.partiva, c.codpartita, c.riscosso, c.datascadf1, "
                      "c.datascadf2, c.importot, c.causale, c.protocollo, c.saldato, c.ritirpef, c.ritprevi, c.totiva, "
                      "m.numreg_id, m.contoalfa, m.dareavere, m.importo, m.codiva "
                      "FROM %1.partcapo c JOIN %1.partmovi m ON m.numreg_id = c.numreg "
                      "WHERE c.datareg > ? AND c.datareg <= ? AND (c.codspesa > 1 OR m.contoalfa = ?) "
                      "AND c.settore = ? AND c.codcliforn <> 0")
                      .arg(link.schema());
    QVariantList valori{QDate(1980, 1, 1), r.a, r.conto.trimmed(), fornitori ? 1 : 2};
    if (r.codice > 0) {
        sql += QStringLiteral(" AND c.codcliforn = ?");
        valori << r.codice;
    }
    sql += QStringLiteral(" ORDER BY c.codcliforn, c.datareg, c.numreg, m.id_movi");
    const auto linee = link.eseguiquery2(sql, valori);
    if (!linee)
        return s;
    if (linee->righe() == 0) {
        s.esito = EsitoSituazioni::NessunaRiga;
        return s;
    }
    const auto anagrafiche = link.eseguiquery2(sqlAnag, valoriAnag);
    if (!anagrafiche)
        return s;
    QMultiHash<int, int> perCodice;  // code -> rows of the registry result
    for (int i = 0; i < anagrafiche->righe(); ++i)
        perCodice.insert(int(anagrafiche->intero(i, 0)), i);

    // An amount of currency `da` (0: the year's) in the year's currency.
    bool senzaCambio = false;
    const auto converti = [&](double importo, int da) -> double {
        if (da <= 0)
            da = valuta;
        const std::optional<double> v = ConvertiValuta(importo, da, valuta);
        if (!v) {
            if (!senzaCambio)
                s.messaggio = testoSenzaCambio(da, valuta, QStringLiteral("stampa annullata."));
            senzaCambio = true;
            return 0;
        }
        return Arrotonda(*v, valuta);
    };
    const auto somma = [valuta](double a, double b) { return Arrotonda(a + b, valuta); };

    auto cursore = std::make_unique<Risultato>(NomeUnico(), colonne());
    cursore->impostaModificabile(true);
    const bool conAperture = r.modo != 3;
    const QString conto = r.conto.trimmed();

    Soggetto p;
    bool inCorso = false;
    int iniziati = 0;
    QSet<int> registrazioniIgnorate;

    const auto chiudi = [&](Soggetto &q) {
        const double chiusura = somma(q.periodo, q.apertura);
        s.saldo = somma(s.saldo, chiusura);
        if (r.modo == 1 && Arrotonda(chiusura, valuta) == 0)
            return;
        if (r.modo == 3 && !q.nelPeriodo)
            return;
        for (const QVariantList &v : q.righe)
            cursore->aggiungi(v);
        QVariantList t = rigaVuota();
        t[CODCLIFO] = q.codice;
        t[CTR] = q.ctr;
        t[DENOM] = q.a.denom;
        t[CODFISC] = q.a.codfisc;
        t[PIVA] = q.a.piva;
        t[NUM_DOC] = QStringLiteral("TOTALE:");
        t[TIPO_DOC] = QStringLiteral("IN");
        t[RIPORTO] = conAperture ? q.apertura : 0.0;
        t[DARE] = q.dare;
        t[AVERE] = q.avere;
        t[SALDO] = conAperture ? chiusura : q.periodo;
        t[SITDEBPREC] = conAperture ? q.apertura : 0.0;
        cursore->aggiungi(t);
        ++s.soggetti;
    };

    for (int i = 0; i < linee->righe(); ++i) {
        const RigaRisultato l(*linee, i);
        const int codice = int(l.intero(QStringLiteral("codcliforn")));
        if (!inCorso || codice != p.codice || codice == DIVERSI) {
            if (inCorso && !p.escluso)
                chiudi(p);
            if (senzaCambio)
                break;
            p = Soggetto{};
            p.codice = codice;
            inCorso = true;
            if (++iniziati % 20 == 0)
                WaitStart(QStringLiteral("Ricerca in corso.... %1").arg(iniziati));
            if (codice == NONCOLLEGATO) {
                p.escluso = true;
            } else if (codice > 0) {
                const QList<int> trovate = perCodice.values(codice);
                if (trovate.size() != 1) {
                    if (trovate.isEmpty() && filtro) {
                        p.escluso = true;
                    } else {
                        s.esito = EsitoSituazioni::Anomalia;
                        s.messaggio = QStringLiteral("Elaborazione annullata. Assenza o duplicazione del codice "
                                                     "anagrafico: %1 - n. %2 schede trovate.")
                                          .arg(codice)
                                          .arg(trovate.size());
                        return s;
                    }
                } else {
                    const RigaRisultato f(*anagrafiche, trovate.first());
                    p.a.denom = f.testo(QStringLiteral("denom")).trimmed().left(50);
                    p.a.codfisc = f.testo(QStringLiteral("codfisc")).trimmed();
                    p.a.piva = f.testo(QStringLiteral("partiva")).trimmed();
                    p.a.citta = f.testo(QStringLiteral("citta")).trimmed();
                    p.a.cap = f.testo(QStringLiteral("cap")).trimmed();
                    p.a.indir = f.testo(QStringLiteral("indir")).trimmed();
                    p.a.riporto = converti(f.numero(QStringLiteral("sitdebprec")),
                                           int(f.intero(QStringLiteral("valsitprec"))));
                    if (conAperture) {
                        p.apertura = p.a.riporto;
                        s.aperture = somma(s.aperture, p.a.riporto);
                    }
                }
            } else {
                p.a.denom = l.testo(QStringLiteral("denom")).trimmed().left(50);
                p.a.codfisc = l.testo(QStringLiteral("codfisc")).trimmed();
                p.a.piva = l.testo(QStringLiteral("partiva")).trimmed();
            }
        }
        if (codice == NONCOLLEGATO) {
            registrazioniIgnorate.insert(int(l.intero(QStringLiteral("numreg"))));
            continue;
        }
        if (p.escluso)
            continue;
        const int valutaRiga = int(l.intero(QStringLiteral("valuta")));
        const bool sulConto = l.testo(QStringLiteral("contoalfa")).trimmed() == conto;
        const bool dare = l.testo(QStringLiteral("dareavere")).trimmed() == QLatin1String("D");
        const QDate data = l.data(QStringLiteral("datareg"));
        if (data < r.da) {
            if (conAperture && sulConto) {
                const double importo = converti(l.numero(QStringLiteral("importo")), valutaRiga);
                p.apertura = somma(p.apertura, dare ? importo : -importo);
                s.aperture = somma(s.aperture, dare ? importo : -importo);
            }
            if (senzaCambio)
                break;
            continue;
        }
        ++p.ctr;
        if (!p.nelPeriodo) {
            QVariantList h = rigaVuota();
            h[CODCLIFO] = p.codice;
            h[CTR] = 1;
            h[DENOM] = p.a.denom;
            h[CODFISC] = p.a.codfisc;
            h[PIVA] = p.a.piva;
            h[TIPO_DOC] = QStringLiteral("IN");
            p.righe << h;
            p.nelPeriodo = true;
        }
        const double importo = converti(l.numero(QStringLiteral("importo")), valutaRiga);
        QVariantList m = rigaVuota();
        if (sulConto) {
            if (dare) {
                m[DARE] = importo;
                p.dare = somma(p.dare, importo);
                p.periodo = somma(p.periodo, importo);
                s.dare = somma(s.dare, importo);
            } else {
                m[AVERE] = importo;
                p.avere = somma(p.avere, importo);
                p.periodo = somma(p.periodo, -importo);
                s.avere = somma(s.avere, importo);
            }
        }
        const int codspesa = int(l.intero(QStringLiteral("codspesa")));
        const bool pagamento = l.logico(QStringLiteral("tipo"));
        m[CODCLIFO] = p.codice;
        m[CTR] = p.ctr;
        m[DENOM] = p.a.denom;
        m[NUMREG] = l.intero(QStringLiteral("numreg"));
        m[DATAREG] = data;
        m[NUM_DOC] = QStringLiteral(" ");
        m[CODOCUM] = l.testo(QStringLiteral("codocum")).trimmed().left(11);
        m[CODSPESA] = codspesa;
        m[SETTORE] = l.intero(QStringLiteral("settore"));
        m[TIPO_DOC] = pagamento           ? QStringLiteral("Pg")
                      : codspesa == 1 ? QStringLiteral("M")
                      : codspesa == 2 ? QStringLiteral("F")
                                      : QStringLiteral("N");
        m[IMPORTOT] = converti(l.numero(QStringLiteral("importot")), valutaRiga);
        m[SALDO] = Arrotonda(m[DARE].toDouble() - m[AVERE].toDouble(), valuta);
        m[CONTOALFA] = l.testo(QStringLiteral("contoalfa")).trimmed();
        m[DAREAVERE] = l.testo(QStringLiteral("dareavere")).trimmed();
        m[IMPORTO] = importo;
        m[RISCOSSO] = converti(l.numero(QStringLiteral("riscosso")), valutaRiga);
        m[CODIVA] = l.testo(QStringLiteral("codiva")).trimmed();
        m[CAUSALE] = l.testo(QStringLiteral("causale")).trimmed();
        m[INDIR] = p.a.indir;
        m[CITTA] = p.a.citta;
        m[CAP] = p.a.cap;
        m[SITDEBPREC] = p.codice == DIVERSI ? 0.0 : p.a.riporto;
        m[DATADOCUM] = l.data(QStringLiteral("datadocum"));
        m[DATASALDO] = l.data(QStringLiteral("datasaldo"));
        m[RITIRPEF] = converti(l.numero(QStringLiteral("ritirpef")), valutaRiga);
        m[RITPREVI] = converti(l.numero(QStringLiteral("ritprevi")), valutaRiga);
        m[TOTIVA] = converti(l.numero(QStringLiteral("totiva")), valutaRiga);
        m[PROTOCOLLO] = l.intero(QStringLiteral("protocollo"));
        m[TIPO] = pagamento;
        m[DATASCADF1] = l.data(QStringLiteral("datascadf1"));
        m[DATASCADF2] = l.data(QStringLiteral("datascadf2"));
        m[SALDATO] = l.logico(QStringLiteral("saldato"));
        if (senzaCambio)
            break;
        p.righe << m;
    }
    if (senzaCambio) {
        s.esito = EsitoSituazioni::SenzaCambio;
        return s;
    }
    if (inCorso && !p.escluso)
        chiudi(p);
    if (senzaCambio) {
        s.esito = EsitoSituazioni::SenzaCambio;
        return s;
    }
    s.ignorate = int(registrazioniIgnorate.size());
    cursore->ordina({{QStringLiteral("denom")}, {QStringLiteral("codclifo")}, {QStringLiteral("ctr")}});
    cursore->primo();
    s.righe = std::move(cursore);
    s.esito = EsitoSituazioni::Calcolate;
    return s;
}

} // namespace tavrin
