#include "journal/core/librodemo.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/sc_ids.h"
#include "frame/core/servizi.h"
#include "frame/core/transazione.h"
#include "frame/core/messaggi.h"
#include "journal/core/archiviocausali.h"
#include "journal/core/esercizi.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/vistaconcursore.h"
#include "schema/core/viste.h"

#include <QDir>

#include <deque>
#include <memory>
#include <vector>

namespace tavrin {

namespace {

struct SoggettoDemo {
    int natura;  // 1 customer, 2 supplier
    const char *denom, *indir, *citta, *cap, *prov, *codfisc, *partiva;
    bool ritenuta;  // a customer that withholds tax on the fees; a professional the office withholds on
};

// The office's customers (companies that withhold tax, two private clients) and suppliers (among
// them a correspondent lawyer, whose fees carry the withholding).
const SoggettoDemo SOGGETTI[] = {
    {1, "Immobiliare Lombarda S.r.l.", "Via Torino 21", "Milano", "20123", "MI", "03124571567", "03124571567", true},
    {1, "Costruzioni Brambilla S.p.A.", "Viale Monza 140", "Milano", "20127", "MI", "04781231560", "04781231560", true},
    {1, "Farmacia Colombo S.n.c.", "Corso Garibaldi 8", "Monza", "20900", "MB", "05982341561", "05982341561", true},
    {1, "Trasporti Ferrari S.r.l.", "Via Emilia 310", "Lodi", "26900", "LO", "06123451566", "06123451566", true},
    {1, "Verdi Giuseppe", "Via Verdi 12", "Milano", "20121", "MI", "VRDGPP75C12F205K", "", false},
    {1, "Bianchi Laura", "Via Dante 5", "Torino", "10121", "TO", "BNCLRA82M45L219B", "", false},
    {1, "Hotel Lago Maggiore S.r.l.", "Lungolago 4", "Stresa", "28838", "VB", "07345611565", "07345611565", true},
    {2, "Immobiliare Duomo S.r.l.", "Piazza Duomo 2", "Milano", "20122", "MI", "08567121564", "08567121564", false},
    {2, "Cartoleria Manzoni S.n.c.", "Via Manzoni 40", "Milano", "20121", "MI", "09234571561", "09234571561", false},
    {2, "Telecomunicazioni Nord S.p.A.", "Viale Fulvio Testi 7", "Milano", "20126", "MI", "10456781565", "10456781565", false},
    {2, "Edizioni Giuridiche Milanesi S.r.l.", "Via Larga 9", "Milano", "20122", "MI", "11678931566", "11678931566", false},
    {2, "Centro Copie Sforza S.r.l.", "Corso di Porta Romana 60", "Milano", "20122", "MI", "12890121564", "12890121564", false},
    {2, "Neri Paolo", "Via Pignolo 15", "Bergamo", "24121", "BG", "NREPLA70A01A794O", "02987650161", true},
};

// The office's transaction types: the line's account, side, VAT code and formula ("I" the amount
// typed, the letters the amounts of the lines before, in order). On an invoice the amount typed
// is the document's total: a line with a VAT code takes the taxable part of its formula's amount
// (and keeps it in its letter), and the entry adds the VAT line and the party's line net of
// withholding. A fee of 1,000.00 is a total of 1,459.12: the fee 1,220.00 with its VAT, the
// refund 15 % of it, the surcharge the rest.
struct RigaCausaleDemo {
    const char *conto, *lato, *codiva, *formula;
};
struct CausaleDemo {
    const char *causale, *settore;
    QList<RigaCausaleDemo> righe;
};
const CausaleDemo CAUSALI[] = {
    // The fee with its flat refund of 15 % and the welfare surcharge of 4 % on both, VAT 22 %,
    // the exempt advances typed on their line, the withholding of 20 % on fee and refund.
    {"Parcella con ritenuta d'acconto",
     "FV",
     {{"401001", "A", "22", "I/1,196"},
      {"401003", "A", "22", "18,3%A"},
      {"401002", "A", "22", "I-1,22*(A+B)"},
      {"103001", "A", "FC", ""},
      {"102002", "D", "", "20%(A+B)"}}},
    {"Parcella a privato senza ritenuta",
     "FV",
     {{"401001", "A", "22", "I/1,196"}, {"401003", "A", "22", "18,3%A"}, {"401002", "A", "22", "I-1,22*(A+B)"},
      {"103001", "A", "FC", ""}}},
    {"Fattura di acquisto IVA 22%", "FA", {{"301001", "D", "22", "I"}}},
    {"Fattura di acquisto IVA 4%", "FA", {{"301001", "D", "04", "I"}}},
    {"Prelevamento dalla banca", "M", {{"101001", "D", "", "I"}, {"101002", "A", "", "I"}}},
    {"Versamento in banca", "M", {{"101002", "D", "", "I"}, {"101001", "A", "", "I"}}},
    {"Valori bollati pagati in contanti", "M", {{"301001", "D", "", "I"}, {"101001", "A", "", "I"}}},
    {"Versamento delle ritenute effettuate", "M", {{"201004", "D", "", "I"}, {"101002", "A", "", "I"}}},
};

// The demo's accounts (its chart) and rates.
const QString CASSA = QStringLiteral("101001"), BANCA = QStringLiteral("101002"), CLIENTI = QStringLiteral("102001"),
              RITENUTE = QStringLiteral("102002"), IVA_ACQUISTI = QStringLiteral("102003"),
              FORNITORI = QStringLiteral("201001"), IVA_VENDITE = QStringLiteral("201003"),
              CANCELLERIA = QStringLiteral("301001"), TELEFONO = QStringLiteral("301002"),
              AFFITTO = QStringLiteral("301003"), PROFESSIONISTI = QStringLiteral("301006"),
              RITENUTE_EFFETTUATE = QStringLiteral("201004"), ONORARI = QStringLiteral("401001"),
              CASSA_FORENSE = QStringLiteral("401002"),
              RIMBORSO = QStringLiteral("401003");
constexpr int EURO = 2;

// A document not settled yet, for a later collection or payment.
struct Aperta {
    int numreg = 0;
    QString numero;
    QDate data;
    QString nome;
    double importo = 0;
};

enum class Tipo {
    Parcella,
    ParcellaRimborso,
    Affitto,
    Domiciliatario,
    Cancelleria,
    Telefono,
    Acquisto2,
    Incasso,
    Pagamento,
    Prelievo,
    Contanti
};

// The demo's month, in order.
const Tipo MESE[] = {Tipo::ParcellaRimborso, Tipo::Affitto,   Tipo::Parcella, Tipo::Incasso,   Tipo::Parcella,
                     Tipo::Cancelleria,      Tipo::Prelievo,  Tipo::ParcellaRimborso, Tipo::Incasso,
                     Tipo::Pagamento,        Tipo::Parcella,  Tipo::Telefono, Tipo::Incasso,   Tipo::Parcella,
                     Tipo::Contanti,         Tipo::Pagamento, Tipo::Domiciliatario};
const Tipo BENCH[] = {Tipo::ParcellaRimborso, Tipo::Acquisto2};

RigaPartita riga(const QString &conto, const char *dareavere, double importo, const QString &codiva = QString())
{
    RigaPartita r;
    r.gruppo = conto.left(1).toInt();
    r.conto = conto.mid(1, 2).toInt();
    r.sotto = conto.mid(3, 3).toInt();
    r.contoalfa = conto;
    r.dareavere = QString::fromLatin1(dareavere);
    r.importo = Arrotonda(importo, EURO);
    r.codiva = codiva;
    return r;
}

TestataPartita testata(const QDate &data, int settore, int codspesa, const QString &causale)
{
    TestataPartita t;
    t.datareg = data;
    t.settore = settore;
    t.codspesa = codspesa;
    t.valuta = EURO;
    t.valutaorig = EURO;
    t.causale = causale;
    if (codspesa == CODSPESA_MOVIMENTO) {
        t.pagcontest = true;
        t.saldato = true;
        t.datasaldo = data;
    }
    return t;
}

struct Soggetto {
    int codice = 0;
    QString denom;
    bool ritenuta = false;
};

// An invoice's header, not settled: its due item 30 days after the document's date for the
// amount owed.
TestataPartita fattura(const QDate &data, int settore, const QString &causale, const QString &numero,
                       const QDate &datadocum, const Soggetto &soggetto, double totale, double dovuto)
{
    TestataPartita t = testata(data, settore, CODSPESA_FATTURA, causale);
    t.codocum = numero;
    t.datadocum = datadocum;
    t.codcliforn = soggetto.codice;
    t.denom = soggetto.denom;
    t.importot = totale;
    t.datascadf1 = datadocum.addDays(30);
    t.impscad1 = dovuto;
    return t;
}

double cento(double importo, double percentuale) { return Arrotonda(importo * percentuale / 100.0, EURO); }

// The engine's messages while the demo is filled: nobody is asked, every question takes its
// default answer, and the last text is kept to explain a failure.
class RisponditoreDemo : public RisponditoreAvvisi {
public:
    RisponditoreDemo() : prima_(impostaRisponditore(this)) {}
    ~RisponditoreDemo() override { impostaRisponditore(prima_); }
    RisponditoreDemo(const RisponditoreDemo &) = delete;
    RisponditoreDemo &operator=(const RisponditoreDemo &) = delete;
    QString rispondi(const QString &testo, int, const QString &predefinito, bool) override
    {
        ultimo = testo;
        return predefinito;
    }
    QString ultimo;

private:
    RisponditoreAvvisi *prima_;
};

// The next fiscal year of a demo whose year is over, so that the year can be closed as shipped;
// the demo's year stays the company's current one in the settings. A demo of the running year
// gets none: the start makes the newest year current, and the user would land in an empty year
// that refuses today's date.
bool creaAnnoSeguente(int anno)
{
    if (anno >= QDate::currentDate().year())
        return true;
    const auto anni = anniEsercizio();
    if (!anni)
        return false;
    if (anni->contains(anno + 1))
        return true;
    if (!creaesercizio(anno + 1, 1, 1, EURO) ||
        !odbzelnor->eseguicomando(QStringLiteral("UPDATE %1.datigen SET esercur = ?").arg(odbzelnor->schema()), {anno}))
        return false;
    odatigen->caricadatigen();
    odatigen->esercur = anno;
    odatigen->puntaesercizio(anno);
    return true;
}

// The program's company state, put back at the end of the work.
class StatoProgramma {
public:
    StatoProgramma()
        : link_(odbzelnor), dati_(odatigen), avevaAllocatore_(ocursorid != nullptr), codiva_(array_codiva),
          codivaPartita_(arr_codiva_partita), valute_(arrayvaluta), lastdatareg_(lastdatareg)
    {
    }
    ~StatoProgramma()
    {
        rilasciaOcursorid();
        odbzelnor = link_;
        odatigen = dati_;
        if (avevaAllocatore_ && link_)
            creaOcursorid(link_);
        array_codiva = codiva_;
        arr_codiva_partita = codivaPartita_;
        arrayvaluta = valute_;
        lastdatareg = lastdatareg_;
    }
    StatoProgramma(const StatoProgramma &) = delete;
    StatoProgramma &operator=(const StatoProgramma &) = delete;

private:
    database_link *link_;
    datigen *dati_;
    bool avevaAllocatore_;
    Matrice codiva_, codivaPartita_, valute_;
    QDate lastdatareg_;
};

class Generatore {
public:
    Generatore(const RichiestaLibroDemo &richiesta, EsitoLibroDemo &esito) : r_(richiesta), esito_(esito) {}

    bool soggetti()
    {
        VistaConCursore vista(QStringLiteral("W_ANAGCF"), QStringLiteral("sc_anagcf"));
        if (!vista.valido())
            return fallito(QStringLiteral("Archivio dei clienti e fornitori non disponibile"));
        supercursor &sc = *vista.sc();
        for (const SoggettoDemo &s : SOGGETTI) {
            sc.restorerecord();
            if (!sc.nuovorecord({s.natura}))
                return fallito(QStringLiteral("Soggetto non aggiunto: %1").arg(QString::fromUtf8(s.denom)));
            CursoreVista &c = *vista.cursore();
            const QString partiva = QString::fromLatin1(s.partiva);
            // A person has a personal fiscal code (16 characters), a company its number.
            const bool persona = qstrlen(s.codfisc) == 16;
            const bool ok =
                c.imposta(QStringLiteral("natclifo"), s.natura) &&
                c.imposta(QStringLiteral("tipoclifo"), persona ? QStringLiteral("F") : QStringLiteral("G")) &&
                c.imposta(QStringLiteral("denom"), QString::fromUtf8(s.denom)) &&
                c.imposta(QStringLiteral("indir"), QString::fromUtf8(s.indir)) &&
                c.imposta(QStringLiteral("citta"), QString::fromUtf8(s.citta)) &&
                c.imposta(QStringLiteral("cap"), QString::fromLatin1(s.cap)) &&
                c.imposta(QStringLiteral("prov"), QString::fromLatin1(s.prov)) &&
                c.imposta(QStringLiteral("naz"), QStringLiteral("ITALIA")) &&
                c.imposta(QStringLiteral("codfisc"), QString::fromLatin1(s.codfisc)) &&
                c.imposta(QStringLiteral("partiva"), partiva) && c.imposta(QStringLiteral("sostirpef"), s.ritenuta) &&
                c.imposta(QStringLiteral("valsitprec"), EURO) &&
                (s.natura == 1 || !s.ritenuta ||
                 (c.imposta(QStringLiteral("ck770"), 1) && c.imposta(QStringLiteral("luogonasc"), QStringLiteral("Bergamo")) &&
                  c.imposta(QStringLiteral("datanasc"), QDate(1970, 1, 1))));
            Transazione t(*odbzelnor);
            if (!ok || !t.aperta() || !sc.salvarecord() || !t.commit())
                return fallito(QStringLiteral("Soggetto non registrato: %1").arg(QString::fromUtf8(s.denom)));
            const int codice = c.valore(QStringLiteral("codclifo")).toInt();
            if (codice <= 0)
                return fallito(QStringLiteral("Soggetto senza codice: %1").arg(QString::fromUtf8(s.denom)));
            (s.natura == 1 ? clienti_ : fornitori_).push_back({codice, QString::fromUtf8(s.denom), s.ritenuta});
            ++esito_.soggetti;
        }
        return true;
    }

    bool causali()
    {
        QList<TipoCausale> tipi;
        for (const CausaleDemo &c : CAUSALI) {
            TipoCausale t;
            t.causale = QString::fromUtf8(c.causale);
            t.settore = QString::fromLatin1(c.settore);
            QList<RigaTipoCausale> righe;
            for (const RigaCausaleDemo &r : c.righe) {
                RigaTipoCausale riga;
                riga.subconto = QString::fromLatin1(r.conto);
                riga.dareavere = QString::fromLatin1(r.lato);
                riga.codice = QString::fromLatin1(r.codiva);
                riga.formula = QString::fromLatin1(r.formula);
                righe << riga;
            }
            t.righe = righe;
            tipi << t;
        }
        ArchivioCausali archivio;
        return archivio.salva(tipi) || fallito(QStringLiteral("Causali non registrate: %1").arg(archivio.lasterror));
    }

    // The entries; `ultima` runs before the last one is stored.
    bool partite(const QDate &inizio, const QDate &fine, const std::function<bool()> &ultima)
    {
        const bool bench = r_.profilo == ProfiloLibroDemo::Benchmark;
        const int ciclo = bench ? int(std::size(BENCH)) : int(std::size(MESE));
        const qint64 giorni = inizio.daysTo(fine) + 1;
        for (int k = 0; k < r_.partite; ++k) {
            const QDate data = inizio.addDays(qint64(k) * giorni / r_.partite);
            const Tipo tipo = bench ? BENCH[k % ciclo] : MESE[k % ciclo];
            if (k + 1 == r_.partite && !ultima())
                return fallito(QStringLiteral("Archivio non scritto su disco"));
            if (!partita(tipo, data, k / ciclo))
                return false;
            if (r_.avanzamento)
                r_.avanzamento(esito_.partite);
        }
        return true;
    }

private:
    // Records the failure, with the engine's own error or message (when there is one) as its
    // parameter.
    bool fallito(const QString &testo)
    {
        const QString causa = !ultimoErrore().messaggio.isEmpty() ? ultimoErrore().messaggio : messaggi_.ultimo;
        impostaErrore(ERR_SERVER, testo, causa);
        return false;
    }

    // A deterministic sequence of amounts between `minimo` and `massimo` in steps of `passo`.
    double importo(double minimo, double massimo, double passo)
    {
        seme_ = seme_ * 1103515245u + 12345u;
        const int passi = int((massimo - minimo) / passo) + 1;
        return minimo + passo * double((seme_ >> 8) % unsigned(passi));
    }

    bool salva(Partita &p)
    {
        const int righe = int(p.righe.size());
        const EsitoSalvataggio e = scrivipartita(p);
        if (!e.registrata)
            return fallito(QStringLiteral("Partita del %1 non registrata: %2")
                               .arg(p.testata.datareg.toString(QStringLiteral("dd/MM/yyyy")), p.testata.causale));
        ++esito_.partite;
        esito_.righe += righe;
        return true;
    }

    bool parcella(const QDate &data, int giro, bool rimborso)
    {
        // The benchmark's invoices all carry the withholding line.
        const bool bench = r_.profilo == ProfiloLibroDemo::Benchmark;
        const Soggetto *scelto = nullptr;
        do
            scelto = &clienti_[size_t(prossimoCliente_++ % clienti_.size())];
        while (bench && !scelto->ritenuta);
        const Soggetto &c = *scelto;
        const double onorari = importo(400, 4800, 10);
        const double spese = rimborso ? cento(onorari, 15) : 0;
        const double base = onorari + spese;
        const double cpa = cento(base, 4);
        const double iva = cento(base + cpa, 22);
        const double totale = Arrotonda(base + cpa + iva, EURO);
        const double ritenuta = c.ritenuta ? cento(base, 20) : 0;
        const double netto = Arrotonda(totale - ritenuta, EURO);
        const QString numero = QString::number(++numeroVendita_);
        Partita p;
        p.testata = fattura(data, SETTORE_VENDITE,
                            giro % 3 == 0 ? QStringLiteral("Onorari per assistenza stragiudiziale")
                                          : giro % 3 == 1 ? QStringLiteral("Onorari per attività giudiziale")
                                                          : QStringLiteral("Onorari per consulenza contrattuale"),
                            numero, data, c, totale, netto);
        p.righe << riga(CLIENTI, "D", netto);
        if (ritenuta > 0)
            p.righe << riga(RITENUTE, "D", ritenuta);
        const QString iva22 = QStringLiteral("22");
        p.righe << riga(ONORARI, "A", onorari, iva22);
        if (spese > 0)
            p.righe << riga(RIMBORSO, "A", spese, iva22);
        p.righe << riga(CASSA_FORENSE, "A", cpa, iva22) << riga(IVA_VENDITE, "A", iva, iva22);
        if (!salva(p))
            return false;
        vendite_.push_back({p.testata.numreg, numero, data, c.denom, netto});
        return true;
    }

    bool acquisto(const QDate &data, size_t fornitore, const QList<std::pair<QString, double>> &costi,
                  const QString &codiva, double aliquota, const QString &causale)
    {
        const Soggetto &f = fornitori_[fornitore % fornitori_.size()];
        double imponibile = 0;
        for (const auto &c : costi)
            imponibile += c.second;
        const double iva = cento(imponibile, aliquota);
        const double totale = Arrotonda(imponibile + iva, EURO);
        const QString numero = QStringLiteral("%1/%2").arg(++numeroAcquisto_).arg(data.year());
        const QDate documento = data.addDays(-2);
        Partita p;
        p.testata = fattura(data, SETTORE_ACQUISTI, causale, numero, documento, f, totale, totale);
        for (const auto &c : costi)
            p.righe << riga(c.first, "D", c.second, codiva);
        p.righe << riga(IVA_ACQUISTI, "D", iva, codiva) << riga(FORNITORI, "A", totale);
        if (!salva(p))
            return false;
        acquisti_.push_back({p.testata.numreg, numero, documento, f.denom, totale});
        return true;
    }

    // The correspondent lawyer's fees: the fee with its flat refund of 15 %, the surcharge of 4 %
    // on both and VAT 22 %; the office withholds 20 % of fee and refund and owes the rest. The
    // withholding is certified when the invoice is paid.
    bool domiciliatario(const QDate &data)
    {
        const Soggetto *professionista = nullptr;
        for (const Soggetto &f : fornitori_)
            if (f.ritenuta)
                professionista = &f;
        if (!professionista)
            return fallito(QStringLiteral("Professionista non trovato"));
        const double onorari = importo(300, 1200, 50);
        const double spese = cento(onorari, 15);
        const double cpa = cento(onorari + spese, 4);
        const double iva = cento(onorari + spese + cpa, 22);
        const double totale = Arrotonda(onorari + spese + cpa + iva, EURO);
        const double ritenuta = cento(onorari + spese, 20);
        const double netto = Arrotonda(totale - ritenuta, EURO);
        const QString numero = QStringLiteral("%1/%2").arg(++numeroAcquisto_).arg(data.year());
        const QDate documento = data.addDays(-2);
        const QString iva22 = QStringLiteral("22");
        Partita p;
        p.testata = fattura(data, SETTORE_ACQUISTI, QStringLiteral("Compensi di domiciliazione"), numero, documento,
                            *professionista, totale, netto);
        p.righe << riga(PROFESSIONISTI, "D", onorari + spese, iva22) << riga(PROFESSIONISTI, "D", cpa, iva22)
                << riga(IVA_ACQUISTI, "D", iva, iva22) << riga(FORNITORI, "A", netto)
                << riga(RITENUTE_EFFETTUATE, "A", ritenuta);
        if (!salva(p))
            return false;
        acquisti_.push_back({p.testata.numreg, numero, documento, professionista->denom, netto});
        return true;
    }

    // A collection or a payment of the oldest open document registered at least two weeks
    // earlier; a cash withdrawal when there is none.
    bool saldo(const QDate &data, bool incasso)
    {
        std::deque<Aperta> &aperte = incasso ? vendite_ : acquisti_;
        if (aperte.empty() || aperte.front().data.daysTo(data) < 14)
            return movimento(data, CASSA, BANCA, importo(200, 800, 50), QStringLiteral("Prelevamento dalla banca"));
        const Aperta a = aperte.front();
        aperte.pop_front();
        // Through the payment engine, as the payments page does it: the document shows what
        // was paid and the cash basis the revenue and cost shares.
        std::optional<Partita> documento = leggiPartita(*odbzelnor, a.numreg);
        if (!documento)
            return fallito(QStringLiteral("Documento n. %1 non leggibile").arg(a.numero));
        DatiPagamento d;
        d.data = data;
        d.importo = a.importo;
        d.dovuto = a.importo;
        d.conto = BANCA;
        const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, *documento, d);
        if (!e.registrato)
            return fallito(QStringLiteral("%1 del documento n. %2 non registrato")
                               .arg(incasso ? QStringLiteral("Incasso") : QStringLiteral("Pagamento"), a.numero));
        const std::optional<Partita> pagamento = leggiPartita(*odbzelnor, e.numregPagamento);
        ++esito_.partite;
        esito_.righe += pagamento ? int(pagamento->righe.size()) : 0;
        return true;
    }

    bool movimento(const QDate &data, const QString &dare, const QString &avere, double quanto, const QString &causale)
    {
        Partita p;
        p.testata = testata(data, SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, causale);
        p.righe << riga(dare, "D", quanto) << riga(avere, "A", quanto);
        return salva(p);
    }

    bool partita(Tipo tipo, const QDate &data, int giro)
    {
        switch (tipo) {
        case Tipo::Parcella: return parcella(data, giro, false);
        case Tipo::ParcellaRimborso: return parcella(data, giro, true);
        case Tipo::Affitto:
            return acquisto(data, 0, {{AFFITTO, 1500}}, QStringLiteral("22"), 22, QStringLiteral("Canone di locazione dello studio"));
        case Tipo::Domiciliatario: return domiciliatario(data);
        case Tipo::Cancelleria:
            // Stationery, law books at 4 per cent and copies in turn.
            switch (giro % 3) {
            case 0:
                return acquisto(data, 1, {{CANCELLERIA, importo(60, 400, 5)}}, QStringLiteral("22"), 22,
                                QStringLiteral("Materiale di cancelleria"));
            case 1:
                return acquisto(data, 3, {{CANCELLERIA, importo(80, 300, 5)}}, QStringLiteral("04"), 4,
                                QStringLiteral("Codici e riviste giuridiche"));
            default:
                return acquisto(data, 4, {{CANCELLERIA, importo(40, 250, 5)}}, QStringLiteral("22"), 22,
                                QStringLiteral("Copie e rilegature"));
            }
        case Tipo::Telefono:
            return acquisto(data, 2, {{TELEFONO, importo(70, 160, 1)}}, QStringLiteral("22"), 22,
                            QStringLiteral("Telefonia e connessione internet"));
        case Tipo::Acquisto2:
            return acquisto(data, size_t(giro), {{CANCELLERIA, importo(40, 400, 5)}, {TELEFONO, importo(30, 150, 1)}},
                            QStringLiteral("22"), 22, QStringLiteral("Forniture per lo studio"));
        case Tipo::Incasso: return saldo(data, true);
        case Tipo::Pagamento: return saldo(data, false);
        case Tipo::Prelievo:
            return movimento(data, CASSA, BANCA, importo(200, 800, 50), QStringLiteral("Prelevamento dalla banca"));
        case Tipo::Contanti:
            return movimento(data, CANCELLERIA, CASSA, importo(10, 60, 1), QStringLiteral("Valori bollati pagati in contanti"));
        }
        return false;
    }

    const RichiestaLibroDemo &r_;
    EsitoLibroDemo &esito_;
    RisponditoreDemo messaggi_;
    std::vector<Soggetto> clienti_, fornitori_;
    std::deque<Aperta> vendite_, acquisti_;
    size_t prossimoCliente_ = 0;
    int numeroVendita_ = 0;
    int numeroAcquisto_ = 0;
    unsigned seme_ = 20240101u;
};

} // namespace

namespace {

// The work on an open link; `sincronia(true)` before the last entry's commit.
EsitoLibroDemo popola(database_link &link, const RichiestaLibroDemo &richiesta, const std::function<bool(bool)> &sincronia,
                      const QString &dove)
{
    EsitoLibroDemo esito;
    datigen dati;
    StatoProgramma stato;
    if (!sincronia(false))
        return esito;
    odbzelnor = &link;
    if (!creaOcursorid(&link)) {
        impostaErrore(ERR_SERVER, QStringLiteral("Contatori degli id non disponibili"), dove);
        return esito;
    }
    odatigen = &dati;
    dati.caricadatigen();
    const int anno = dati.impostazione(QStringLiteral("esercur")).toInt();
    if (dati.datigenerali.righe() != 1 || anno <= 0 || !caricaarraycodiva(2)) {
        impostaErrore(ERR_SERVER, QStringLiteral("Impostazioni dell'azienda non leggibili"), dove);
        return esito;
    }
    dati.esercur = anno;
    dati.lasteserc = anno;
    dati.puntaesercizio(anno);
    ricostruisciArrayValute(2);
    const QDate inizio(anno, 1, 1);
    const QDate oggi = QDate::currentDate();
    const QDate fine = oggi.year() == anno && oggi.dayOfYear() > 31 ? oggi : oggi.year() == anno ? QDate(anno, 1, 31)
                                                                                             : QDate(anno, 12, 31);
    Generatore g(richiesta, esito);
    // The fixed assets come from the asset subsystem, when the program has it.
    const auto &cespiti = servizi().cespitiDemo;
    esito.riuscito = g.soggetti() && g.causali() && (!cespiti || cespiti(anno)) &&
                     g.partite(inizio, fine, [&] { return sincronia(true); });
    if (esito.riuscito && !creaAnnoSeguente(anno)) {
        impostaErrore(ERR_SERVER, QStringLiteral("Esercizio %1 non creato").arg(anno + 1), dove);
        esito.riuscito = false;
    }
    return esito;
}

} // namespace

EsitoLibroDemo popolaAziendaDemo(const QString &cartella, const RichiestaLibroDemo &richiesta)
{
    registraSchema();
    registraViste();
    // The new file is the work's alone: held exclusively, and written without waiting for the
    // disk at every entry (the demo is listed only after it is complete; a crash means making it
    // again). The last entry's commit is synchronous, which puts the whole file on the disk.
    // The link outlives the work, whose saved program state is put back (and the allocator
    // bound to this link released) while the link is still open.
    database_link link;
    if (!link.connettidatabase(QDir(cartella).filePath(FILE_AZIENDA), true, false))
        return {};
    const auto sincronia = [&](bool piena) {
        return link.eseguicomando(QStringLiteral("PRAGMA %1.synchronous=%2").arg(link.schema(), piena ? QStringLiteral("FULL")
                                                                                                     : QStringLiteral("OFF")));
    };
    return popola(link, richiesta, sincronia, cartella);
}

EsitoLibroDemo popolaAziendaDemo(database_link &link, const RichiestaLibroDemo &richiesta)
{
    registraSchema();
    registraViste();
    return popola(link, richiesta, [](bool) { return true; }, link.schema());
}

void registraLibroDemo()
{
    servizi().popolaAziendaDemo = [](const QString &cartella) { return popolaAziendaDemo(cartella).riuscito; };
}

} // namespace tavrin
