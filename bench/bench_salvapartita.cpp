// Saving new 10-line purchase invoices through the entry save against the bare SQL statements
// of the same save, prepared once, each invoice in one transaction, in two forms: (a) only the
// writes (the year row read, the ids, the header, the lines, the year's counter, the due item and
// the totals added to the cent), (b) the same writes and the same checks (each account of the
// lines read once from the chart: present, enabled, its class and cash flag, an asset account's
// category; the entry balanced; the duplicate document and the protocol sequence counts, the same
// statements as the save's, their counts read and checked). All three run in each
// repetition, in rotating order, on companies of 10,000, 100,000 and 500,000 journal lines (five
// lines an entry). After each side the entries, lines, due items, protocol counter and totals it
// added (and the headers' VAT and due items' descriptions) are checked against the others'. The
// argument is the size in lines; 50 invoices are saved per side and repetition. The summary also
// gives the save's median time per invoice at each size and the largest size's over the smallest's.
#include "confronto.h"

#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "journal/core/salvapartita.h"
#include "library/core/partita.h"
#include "library/core/totaliconti.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <array>

using namespace tavrin;

namespace {

database_link *lnk = nullptr;
constexpr int righePerEntrata = 5;
constexpr int fatturePerLato = 50;
constexpr int anno = 2012;

QStringList contiCosto()
{
    QStringList c;
    for (int i = 1; i <= 8; ++i)
        c << QStringLiteral("3010%1").arg(i, 2, 10, QChar(u'0'));
    return c;
}

bool esegui(const QString &sql, const QVariantList &valori = {}) { return lnk->eseguicomando(sql, valori); }

// The chart, settings, VAT code and zero totals rows, then the year's books of `entrateBase` entries.
bool preparaAzienda(int entrateBase)
{
    QStringList voci{QStringLiteral("100000"), QStringLiteral("101000"), QStringLiteral("101001"), QStringLiteral("102000"),
                     QStringLiteral("102003"), QStringLiteral("200000"), QStringLiteral("201000"), QStringLiteral("201001"),
                     QStringLiteral("300000"), QStringLiteral("301000"), QStringLiteral("400000"), QStringLiteral("401000"),
                     QStringLiteral("401001")};
    voci << contiCosto();
    int id = 1;
    for (const QString &v : voci) {
        const QString classe = v.startsWith(u'1') ? QStringLiteral("A") : v.startsWith(u'2') ? QStringLiteral("P")
                               : v.startsWith(u'3') ? QStringLiteral("C") : QStringLiteral("R");
        if (!esegui(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, cassabanca) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {v, classe, v.left(1).toInt(), v.mid(1, 2).toInt(), v.mid(3).toInt(), QStringLiteral("Voce ") + v,
                     v == QLatin1String("101001")}) ||
            !esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) VALUES (?, ?, ?)"),
                    {id++, anno, v}))
            return false;
    }
    if (!esegui(QStringLiteral("UPDATE czelnor.datigen SET ivaven = '201003', ivaacq = '102003', contocli = '102001', "
                               "contoforn = '201001'")) ||
        !esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                               "VALUES (1, '22', 'IVA 22', 22, 0)")))
        return false;
    // The books: movements of five lines, cash against fees.
    Transazione t(*lnk);
    QSqlQuery testa(lnk->connessioneSql()), riga(lnk->connessioneSql());
    if (!t.aperta() ||
        !testa.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, codspesa, pagcontest, saldato, "
                                      "datasaldo, valuta, causale) VALUES (?, ?, 1, 1, 1, 1, ?, 2, 'Incasso')")) ||
        !riga.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, gruppo, "
                                     "conto, sotto, contoalfa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    int idRiga = 1;
    for (int n = 1; n <= entrateBase; ++n) {
        const QString data = QDate(anno, 1, 1).addDays(n % 360).toString(QStringLiteral("yyyy-MM-dd"));
        testa.addBindValue(n);
        testa.addBindValue(data);
        testa.addBindValue(data);
        if (!testa.exec())
            return false;
        for (int r = 0; r < righePerEntrata; ++r) {
            const bool dare = r == 0;
            const QString conto = dare ? QStringLiteral("101001") : QStringLiteral("401001");
            riga.addBindValue(idRiga++);
            riga.addBindValue(n);
            riga.addBindValue(data);
            riga.addBindValue(dare ? QStringLiteral("D") : QStringLiteral("A"));
            riga.addBindValue(dare ? 40.0 : 10.0);
            riga.addBindValue(conto.left(1).toInt());
            riga.addBindValue(conto.mid(1, 2).toInt());
            riga.addBindValue(conto.mid(3).toInt());
            riga.addBindValue(conto);
            if (!riga.exec())
                return false;
        }
    }
    testa.finish();
    riga.finish();
    return t.commit() &&
           esegui(QStringLiteral("UPDATE czelnor.conteser SET darecompe = ?, totcompe = ?, darecassa = ?, totcassa = ? "
                                 "WHERE vocepianoc IN ('101001', '101000', '100000')"),
                  {40.0 * entrateBase, 40.0 * entrateBase, 40.0 * entrateBase, 40.0 * entrateBase}) &&
           esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'partcapo'"), {entrateBase + 1}) &&
           esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'partmovi'"), {idRiga}) &&
           esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'conteser'"), {id});
}

// A purchase invoice of ten lines: eight costs, the VAT, the supplier.
Partita fattura(int n)
{
    Partita p;
    TestataPartita &t = p.testata;
    t.datareg = QDate(anno, 12, 31);
    t.settore = SETTORE_ACQUISTI;
    t.codspesa = CODSPESA_FATTURA;
    t.valuta = 2;
    t.valutaorig = 2;
    t.codocum = QStringLiteral("B%1").arg(n);
    t.datadocum = t.datareg;
    t.codcliforn = 7;
    t.denom = QStringLiteral("Fornitore di prova");
    t.datascadf1 = QDate(anno + 1, 1, 31);
    double imponibile = 0;
    int i = 0;
    for (const QString &c : contiCosto()) {
        RigaPartita r;
        r.gruppo = 3, r.conto = 1, r.sotto = c.mid(3).toInt();
        r.dareavere = QStringLiteral("D");
        r.importo = 100 + 10 * ++i;
        imponibile += r.importo;
        p.righe << r;
    }
    RigaPartita iva;
    iva.gruppo = 1, iva.conto = 2, iva.sotto = 3;
    iva.dareavere = QStringLiteral("D");
    iva.importo = qRound64(imponibile * 22) / 100.0;
    iva.codiva = QStringLiteral("22");
    RigaPartita fornitore;
    fornitore.gruppo = 2, fornitore.conto = 1, fornitore.sotto = 1;
    fornitore.dareavere = QStringLiteral("A");
    fornitore.importo = imponibile + iva.importo;
    p.righe << iva << fornitore;
    t.importot = fornitore.importo;
    t.impscad1 = t.importot;
    return p;
}

// What one side added to the books.
struct Stato {
    qint64 testate = 0, righe = 0, scadenze = 0, protocollo = 0, centesimi = 0, iva = 0, importiRighe = 0, descrizioni = 0;
    bool operator==(const Stato &) const = default;
};

Stato stato()
{
    const auto r = lnk->eseguiquery2(QStringLiteral(
        "SELECT (SELECT count(*) FROM czelnor.partcapo), (SELECT count(*) FROM czelnor.partmovi), "
        "(SELECT count(*) FROM czelnor.scadenze), (SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2012), "
        "(SELECT sum(darecompe + averecompe + darecassa + averecassa) FROM czelnor.conteser), "
        "(SELECT sum(totiva) FROM czelnor.partcapo), (SELECT sum(importo) FROM czelnor.partmovi), "
        "(SELECT count(*) FROM czelnor.scadenze WHERE descrscad LIKE 'F. B%: Fornitore di prova')"));
    if (!r || r->righe() != 1)
        return {};
    return {r->intero(0, 0), r->intero(0, 1), r->intero(0, 2), r->intero(0, 3), qRound64(r->numero(0, 4) * 100),
            qRound64(r->numero(0, 5) * 100), qRound64(r->numero(0, 6) * 100), r->intero(0, 7)};
}

Stato differenza(const Stato &dopo, const Stato &prima)
{
    return {dopo.testate - prima.testate, dopo.righe - prima.righe, dopo.scadenze - prima.scadenze,
            dopo.protocollo - prima.protocollo, dopo.centesimi - prima.centesimi, dopo.iva - prima.iva,
            dopo.importiRighe - prima.importiRighe, dopo.descrizioni - prima.descrizioni};
}

// The bare statements of one save, prepared once.
class Istruzioni {
public:
    bool prepara()
    {
        QSqlDatabase db = lnk->connessioneSql();
        for (QSqlQuery *q : {&anno_, &doppi_, &successive_, &conto_, &categoria_, &ids_, &leggiId_, &testa_, &riga_,
                             &eserc_, &scad_, &totali_}) {
            *q = QSqlQuery(db);
            q->setForwardOnly(true);
        }
        QStringList segni;
        for (int i = 0; i < campiPartcapo().size(); ++i)
            segni << QStringLiteral("?");
        return anno_.prepare(QStringLiteral("SELECT * FROM czelnor.eserc WHERE id_anno = ?")) &&
               doppi_.prepare(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codcliforn = ? AND datadocum = ? "
                                             "AND +settore = 1 AND +tipo = 0 AND trim(codocum) = ?")) &&
               successive_.prepare(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE datareg > ? AND datareg <= ? "
                                                  "AND (codspesa > 1 OR trim(substr(codpartita, 2, 2)) = 'FC') AND +tipo = 0 "
                                                  "AND +settore = 1")) &&
               conto_.prepare(QStringLiteral("SELECT classe, gestcassa, cassabanca, codbilcee FROM czelnor.pconti "
                                             "WHERE id = ?")) &&
               categoria_.prepare(QStringLiteral("SELECT count(*) FROM czelnor.catbeni WHERE acquisto = ?")) &&
               ids_.prepare(QStringLiteral("UPDATE czelnor.ids SET nextid = nextid + ? WHERE tabella = ?")) &&
               leggiId_.prepare(QStringLiteral("SELECT nextid FROM czelnor.ids WHERE tabella = ?")) &&
               testa_.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (%1) VALUES (%2)")
                                  .arg(campiPartcapo().join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")))) &&
               riga_.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                            "codiva, codnatura, gruppo, conto, sotto, contoalfa) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) &&
               eserc_.prepare(QStringLiteral("UPDATE czelnor.eserc SET ctprotacq = ? WHERE id_anno = ?")) &&
               scad_.prepare(QStringLiteral("INSERT INTO czelnor.scadenze (scad_id, datascad, numpartita, descrscad, codelab, "
                                            "importo) VALUES (?, ?, ?, ?, 101, ?)")) &&
               // Kept to the cent in the table, as the save keeps them.
               totali_.prepare(QStringLiteral("UPDATE czelnor.conteser SET darecompe = round(darecompe + ?, 2), averecompe = "
                                              "round(averecompe + ?, 2), totcompe = round(totcompe + ?, 2), darecassa = "
                                              "round(darecassa + ?, 2), averecassa = round(averecassa + ?, 2), totcassa = "
                                              "round(totcassa + ?, 2) WHERE id_anno = ? AND vocepianoc = ?"));
    }

    // With `controlli` the duplicate and sequence counts are run too, as the save runs them.
    bool salva(Partita p, bool controlli)
    {
        QSqlDatabase db = lnk->connessioneSql();
        QSqlQuery inizio(db);
        if (!inizio.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        const bool ok = corpo(p, controlli);
        QSqlQuery fine(db);
        fine.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        return ok;
    }

private:
    // A statement run with its values; a write must change exactly one row.
    static bool esegui(QSqlQuery &q, const QVariantList &valori)
    {
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, database_link::valoreParametro(valori.at(i)));
        return q.exec() && (q.isSelect() || q.numRowsAffected() == 1);
    }
    // The single integer a counting or reading statement answers; nullopt when it failed.
    static std::optional<qint64> intero(QSqlQuery &q, const QVariantList &valori)
    {
        if (!esegui(q, valori) || !q.next())
            return std::nullopt;
        bool ok = false;
        const qint64 v = q.value(0).toLongLong(&ok);
        q.finish();
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
    int nuovoId(const QString &chiave, int quanti)
    {
        const auto id = intero(leggiId_, {chiave});
        return id && *id > 0 && esegui(ids_, {quanti, chiave}) ? int(*id) : 0;
    }
    // Each account of the lines read once: present, enabled, its class and cash flag; an asset
    // account looked for among the asset categories' purchase accounts. Answers, by account,
    // whether its rows take part in the cash basis.
    std::optional<std::map<QString, bool>> leggiConti(const Partita &p)
    {
        std::map<QString, bool> cassa;
        for (const RigaPartita &r : p.righe) {
            const QString id = r.idConto();
            if (cassa.count(id))
                continue;
            if (!esegui(conto_, {id}) || !conto_.next())
                return std::nullopt;
            const QString classe = conto_.value(0).toString().trimmed();
            const bool gestcassa = conto_.value(1).toInt() != 0;
            const bool cassabanca = conto_.value(2).toInt() != 0;
            const bool disabilitato = conto_.value(3).toString().trimmed() == QLatin1String("DISAB");
            conto_.finish();
            if (disabilitato || classe.isEmpty() || cassabanca)
                return std::nullopt;
            if (classe == QLatin1String("A") && !intero(categoria_, {id}))
                return std::nullopt;
            // Costs and revenues, and accounts kept by document, reach the cash basis when settled only.
            cassa[id] = !(classe == QLatin1String("R") || classe == QLatin1String("C") || gestcassa);
        }
        return cassa;
    }
    bool corpo(Partita &p, bool controlli)
    {
        TestataPartita &t = p.testata;
        if (!esegui(anno_, {anno}) || !anno_.next())
            return false;
        const int protocollo = anno_.value(QStringLiteral("ctprotacq")).toInt() + 1;
        anno_.finish();
        std::optional<std::map<QString, bool>> cassaDiConto;
        if (controlli) {
            double dare = 0, avere = 0;
            for (const RigaPartita &r : p.righe)
                (r.dare() ? dare : avere) += r.importo;
            cassaDiConto = leggiConti(p);
            if (qRound64(dare * 100) != qRound64(avere * 100) || !cassaDiConto)
                return false;
            const auto doppi = intero(doppi_, {t.codcliforn, t.datadocum, t.codocum.trimmed()});
            if (!doppi || *doppi != 0)
                return false;
            if (protocollo > 1) {
                const auto dopo = intero(successive_, {t.datareg, QDate(anno, 12, 31)});
                if (!dopo || *dopo != 0)
                    return false;
            }
        }
        double iva = 0;
        for (const RigaPartita &r : p.righe)
            if (!r.codiva.isEmpty())
                iva += r.dare() ? r.importo : -r.importo;
        t.totiva = qRound64(iva * 100) / 100.0;
        t.protocollo = protocollo;
        t.numreg = nuovoId(QStringLiteral("partcapo"), 1);
        int idRiga = nuovoId(QStringLiteral("partmovi"), int(p.righe.size()));
        if (t.numreg <= 0 || idRiga <= 0 || !esegui(testa_, valoriTestata(t)))
            return false;
        // By total row: debits and credits on the accrual basis, then on the cash basis.
        std::map<QString, std::array<double, 4>> totali;
        for (RigaPartita &r : p.righe) {
            r.id_movi = idRiga++;
            r.numreg_id = t.numreg;
            r.datareg = t.datareg;
            r.contoalfa = r.idConto();
            if (!esegui(riga_, valoriRiga(r)))
                return false;
            // Without the chart read, balance-sheet rows (groups 1 and 2) reach both bases.
            const bool cassa = cassaDiConto ? cassaDiConto->at(r.contoalfa) : r.gruppo <= 2;
            for (const QString &voce : {rigaGruppo(r.contoalfa), rigaConto(r.contoalfa), r.contoalfa}) {
                std::array<double, 4> &v = totali[voce];
                v[r.dare() ? 0 : 1] += r.importo;
                if (cassa)
                    v[r.dare() ? 2 : 3] += r.importo;
            }
        }
        if (!esegui(eserc_, {protocollo, anno}))
            return false;
        const int scadenza = nuovoId(QStringLiteral("scadenze"), 1);
        const QString descrizione = (QStringLiteral("F. ") + t.codocum.trimmed() + QStringLiteral(": ") + t.denom.left(28)).left(40);
        if (scadenza <= 0 || !esegui(scad_, {scadenza, t.datascadf1, t.numreg, descrizione, t.impscad1}))
            return false;
        // The costs of an unsettled invoice reach the accrual basis only.
        for (const auto &[voce, v] : totali)
            if (!esegui(totali_, {v[0], v[1], v[0] - v[1], v[2], v[3], v[2] - v[3], anno, voce}))
                return false;
        return true;
    }

    QSqlQuery anno_, doppi_, successive_, conto_, categoria_, ids_, leggiId_, testa_, riga_, eserc_, scad_, totali_;
};

int numero = 0;

// The company of the running size, made afresh when the size changes.
struct Azienda {
    QTemporaryDir cartella;
    std::unique_ptr<database_link> link;
    std::unique_ptr<datigen> dati;
    int righe = 0;

    ~Azienda() { chiudi(); }
    void chiudi()
    {
        odatigen = nullptr;
        dati.reset();
        odbzelnor = nullptr;
        if (link) {
            rilasciaOcursorid();
            link.reset();
        }
        lnk = nullptr;
    }
    bool apri(int righeAzienda)
    {
        chiudi();
        righe = 0;
        const QString sotto = cartella.path() + QStringLiteral("/a%1").arg(righeAzienda);
        if (!cartella.isValid() || !QDir().mkpath(sotto) || !creaAziendaSQLite(sotto, 2, anno))
            return false;
        link = std::make_unique<database_link>();
        lnk = link.get();
        if (!link->connettidatabase(QDir(sotto).filePath(FILE_AZIENDA), false, false) ||
            !creaOcursorid(lnk) || !preparaAzienda(righeAzienda / righePerEntrata))
            return false;
        odbzelnor = lnk;
        caricaarrays();
        dati = std::make_unique<datigen>();
        odatigen = dati.get();
        odatigen->caricadatigen();
        odatigen->puntaesercizio(anno);
        caricaarraycodiva(2);
        righe = righeAzienda;
        return true;
    }
};

Azienda *azienda = nullptr;

// Our side's median time per invoice at each size (CPU, wall), for the flatness with size.
struct PerFattura {
    double cpu = 0;
    double reale = 0;
};
std::map<int, PerFattura> &perFattura()
{
    static std::map<int, PerFattura> m;
    return m;
}

// The per-invoice times of each size and the largest size's over the smallest's.
void pubblicaPiatta()
{
    auto &m = perFattura();
    for (const auto &[righe, t] : m) {
        char riga[256];
        std::snprintf(riga, sizeof riga, "%8d righe: scrivipartita %.3f ms CPU (%.3f ms reali) per fattura", righe,
                      t.cpu * 1e3, t.reale * 1e3);
        confronto::riepilogo().push_back(riga);
    }
    if (m.size() < 2)
        return;
    const auto &[piccola, tp] = *m.begin();
    const auto &[grande, tg] = *m.rbegin();
    char riga[256];
    std::snprintf(riga, sizeof riga,
                  "per fattura, %d righe contro %d: rapporto %.2f CPU (tempo reale %.2f), obiettivo al massimo 1,3", grande,
                  piccola, tp.cpu > 0 ? tg.cpu / tp.cpu : 0, tp.reale > 0 ? tg.reale / tp.reale : 0);
    confronto::riepilogo().push_back(riga);
}

void BM_SalvataggioFattura(benchmark::State &state)
{
    const int righeAzienda = int(state.range(0));
    if (azienda->righe != righeAzienda &&
        !confronto::verifica(state, azienda->apri(righeAzienda), "azienda di prova non preparata"))
        return;
    Istruzioni istruzioni;
    if (!confronto::verifica(state, istruzioni.prepara(), "istruzioni non preparate"))
        return;
    confronto::Confronto soloScritture("scrivipartita", "SQL_scritture");
    confronto::Confronto conControlli("scrivipartita", "SQL_scritture_e_controlli");
    Stato nostro, scritture, controlli;
    // 0: the save; 1: the bare writes; 2: the bare writes and checks.
    auto lato = [&](int quale) {
        const Stato prima = stato();
        confronto::Cronometro c;
        bool ok = true;
        for (int i = 0; i < fatturePerLato && ok; ++i) {
            Partita p = fattura(++numero);
            ok = quale == 0 ? scrivipartita(p).registrata : istruzioni.salva(p, quale == 2);
        }
        const confronto::Tempo tempo = c.tempo();
        confronto::verifica(state, ok, quale == 0 ? "salvataggio non riuscito" : "istruzioni non riuscite");
        (quale == 0 ? nostro : quale == 1 ? scritture : controlli) = differenza(stato(), prima);
        return tempo;
    };
    std::vector<double> cpuNostro, realeNostro;
    int giro = 0;
    for (auto _ : state) {
        confronto::Tempo tempi[3];
        for (int k = 0; k < 3 && !state.error_occurred(); ++k) {
            const int quale = (giro + k) % 3;
            tempi[quale] = lato(quale);
        }
        ++giro;
        if (state.error_occurred())
            break;
        soloScritture.registra(tempi[0], tempi[1]);
        cpuNostro.push_back(tempi[0].cpu / fatturePerLato);
        realeNostro.push_back(tempi[0].reale / fatturePerLato);
        conControlli.registra(tempi[0], tempi[2]);
        // The three sides added the same entries, lines, due items, protocols and totals.
        confronto::verifica(state,
                            nostro == scritture && nostro == controlli && nostro.testate == fatturePerLato &&
                                nostro.righe == 10 * fatturePerLato,
                            "i lati non hanno scritto lo stesso");
        if (!(nostro == scritture && nostro == controlli))
            for (const Stato *x : {&nostro, &scritture, &controlli})
                std::fprintf(stderr, "testate %lld righe %lld scadenze %lld protocolli %lld totali %lld IVA %lld importi %lld "
                                     "descrizioni %lld\n",
                             x->testate, x->righe, x->scadenze, x->protocollo, x->centesimi, x->iva, x->importiRighe,
                             x->descrizioni);
    }
    soloScritture.pubblica(state, righeAzienda, "al massimo 3", "a_");
    conControlli.pubblica(state, righeAzienda, "al massimo 1,3", "b_");
    if (!state.error_occurred() && !cpuNostro.empty()) {
        perFattura()[righeAzienda] = {confronto::mediana(cpuNostro), confronto::mediana(realeNostro)};
        state.counters["ms_per_fattura"] = perFattura()[righeAzienda].cpu * 1e3;
    }
}

BENCHMARK(BM_SalvataggioFattura)->Arg(10000)->Arg(100000)->Arg(500000)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registraSchema();
    registraViste();
    {
        Azienda a;
        azienda = &a;
        benchmark::RunSpecifiedBenchmarks();
        azienda = nullptr;
    }
    pubblicaPiatta();
    benchmark::Shutdown();
    return confronto::concludi("salvataggio di 50 fatture di 10 righe con scrivipartita contro (a) le sole scritture "
                               "SQL nude dello stesso salvataggio e (b) le stesse scritture con gli stessi controlli, "
                               "per dimensione dell'azienda in righe di prima nota:");
}
