// Saving new 10-line purchase invoices through the entry save against the bare SQL statements
// of the same save, prepared once, each invoice in one transaction, in two forms: (a) only the
// writes (the year row read, the ids, the header, the lines, the year's counter, the due item and
// the totals added to the cent), (b) the same writes and the same checks (the accounts of the
// lines read at once from the chart: present, enabled, class and cash flag, the asset accounts'
// categories; the entry balanced; the duplicate document and the protocol sequence counts, the
// same statements as the save's, their counts read and checked). All three run in each
// repetition, in rotating order, on companies of 10,000, 100,000 and 500,000 journal lines (five
// lines an entry); each invoice has its own supplier. After each side what it added is compared
// with the others' and with what 50 invoices make: the rows, the counters' moves, every totals
// row's six amounts, and the new entries read back (protocols, amounts, VAT, lines by account and
// side, due items by date, amount and entry). The argument is the size in lines; 50 invoices are
// saved per side and repetition. The summary also gives the save's median time per invoice at
// each size; the flatness with size is measured apart, the 10,000 and 500,000 line companies
// open together and saved on in alternating order.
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
#include <QSqlError>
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
    t.codcliforn = 1000 + n;  // each invoice its own supplier, as a year's invoices mostly are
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

// The books as one side found them or left them: row counts, the last entry, the protocol and
// id counters, and every totals row's six amounts in cents.
struct Stato {
    qint64 testate = 0, righe = 0, scadenze = 0, ultimaPartita = 0, protocollo = 0;
    std::map<QString, qint64> contatori;
    std::map<QString, std::array<qint64, 6>> totali;
};

Stato stato()
{
    Stato s;
    const auto r = lnk->eseguiquery2(QStringLiteral(
        "SELECT (SELECT count(*) FROM czelnor.partcapo), (SELECT count(*) FROM czelnor.partmovi), "
        "(SELECT count(*) FROM czelnor.scadenze), (SELECT coalesce(max(numreg), 0) FROM czelnor.partcapo), "
        "(SELECT ctprotacq FROM czelnor.eserc WHERE id_anno = 2012)"));
    const auto c = lnk->eseguiquery2(QStringLiteral("SELECT tabella, nextid FROM czelnor.ids"));
    const auto t = lnk->eseguiquery2(QStringLiteral("SELECT vocepianoc, darecompe, averecompe, totcompe, darecassa, "
                                                    "averecassa, totcassa FROM czelnor.conteser WHERE id_anno = 2012"));
    if (!r || r->righe() != 1 || !c || !t)
        return {};
    s = {r->intero(0, 0), r->intero(0, 1), r->intero(0, 2), r->intero(0, 3), r->intero(0, 4), {}, {}};
    for (int i = 0; i < c->righe(); ++i)
        s.contatori[c->testo(i, 0).trimmed()] = c->intero(i, 1);
    for (int i = 0; i < t->righe(); ++i)
        for (int k = 0; k < 6; ++k)
            s.totali[t->testo(i, 0).trimmed()][size_t(k)] = qRound64(t->numero(i, k + 1) * 100);
    return s;
}

// What one side added: counts, how far each counter moved, each totals row's change, and the new
// entries read back (their protocols after the one before, amounts, VAT, lines by account and
// side, due items by date, amount and entry), all in cents; equal for sides that did the same.
struct Aggiunte {
    qint64 testate = 0, righe = 0, scadenze = 0, protocolli = 0;
    std::map<QString, qint64> contatori;
    std::map<QString, std::array<qint64, 6>> totali;
    QStringList partite, righePerConto, scadenzeNuove;
    bool operator==(const Aggiunte &) const = default;
};

Aggiunte aggiunte(const Stato &prima)
{
    const Stato dopo = stato();
    Aggiunte a{dopo.testate - prima.testate, dopo.righe - prima.righe, dopo.scadenze - prima.scadenze,
               dopo.protocollo - prima.protocollo, {}, {}, {}, {}, {}};
    for (const auto &[chiave, valore] : dopo.contatori)
        a.contatori[chiave] = valore - (prima.contatori.count(chiave) ? prima.contatori.at(chiave) : 0);
    for (const auto &[voce, v] : dopo.totali) {
        std::array<qint64, 6> d = v;
        if (prima.totali.count(voce))
            for (size_t k = 0; k < 6; ++k)
                d[k] -= prima.totali.at(voce)[k];
        if (d != std::array<qint64, 6>{})
            a.totali[voce] = d;
    }
    const auto testo = [&](const QString &sql, int volte = 1) {
        QStringList righe;
        QVariantList valori;
        for (int i = 0; i < volte; ++i)
            valori << prima.ultimaPartita;
        if (const auto r = lnk->eseguiquery2(sql, valori))
            for (int i = 0; i < r->righe(); ++i) {
                QStringList campi;
                for (int k = 0; k < r->numeroColonne(); ++k)
                    campi << r->valore(i, k).toString();
                righe << campi.join(u'|');
            }
        else
            righe << QStringLiteral("lettura fallita");
        return righe;
    };
    a.partite = testo(QStringLiteral("SELECT protocollo - %1, round(importot * 100), round(totiva * 100), codcliforn - "
                                     "(SELECT min(codcliforn) FROM czelnor.partcapo WHERE numreg > ?), datareg, datadocum "
                                     "FROM czelnor.partcapo WHERE numreg > ? ORDER BY numreg")
                              .arg(prima.protocollo),
                          2);
    a.righePerConto = testo(QStringLiteral("SELECT contoalfa, dareavere, count(*), round(sum(importo) * 100), "
                                           "count(DISTINCT codiva) FROM czelnor.partmovi WHERE numreg_id > ? "
                                           "GROUP BY contoalfa, dareavere ORDER BY contoalfa, dareavere"));
    a.scadenzeNuove = testo(QStringLiteral("SELECT s.datascad, round(s.importo * 100), s.codelab, s.importo = p.importot, "
                                           "s.descrscad LIKE 'F. B%: Fornitore di prova' FROM czelnor.scadenze s JOIN "
                                           "czelnor.partcapo p ON p.numreg = s.numpartita WHERE p.numreg > ? "
                                           "ORDER BY p.numreg"));
    return a;
}

// One line per difference between two sides' additions, for the error output.
QStringList differenze(const Aggiunte &x, const Aggiunte &y)
{
    QStringList d;
    const auto confronta = [&](const char *cosa, bool uguali) {
        if (!uguali)
            d << QString::fromLatin1(cosa);
    };
    confronta("testate", x.testate == y.testate);
    confronta("righe", x.righe == y.righe);
    confronta("scadenze", x.scadenze == y.scadenze);
    confronta("protocolli", x.protocolli == y.protocolli);
    confronta("contatori", x.contatori == y.contatori);
    confronta("totali", x.totali == y.totali);
    confronta("partite", x.partite == y.partite);
    confronta("righe per conto", x.righePerConto == y.righePerConto);
    confronta("scadenze nuove", x.scadenzeNuove == y.scadenzeNuove);
    return d;
}

// The bare statements of one save, prepared once.
class Istruzioni {
public:
    bool prepara()
    {
        QSqlDatabase db = lnk->connessioneSql();
        for (QSqlQuery *q : {&anno_, &doppi_, &successive_, &ids_, &leggiId_, &testa_, &riga_, &eserc_, &scad_,
                             &totali_}) {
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
    // A statement with `n` placeholders in its IN list, prepared once per `testo` and count.
    QSqlQuery *conIn(std::map<int, QSqlQuery> &preparate, const char *testo, int n)
    {
        auto it = preparate.find(n);
        if (it == preparate.end()) {
            QStringList segni;
            for (int i = 0; i < n; ++i)
                segni << QStringLiteral("?");
            QSqlQuery q(lnk->connessioneSql());
            q.setForwardOnly(true);
            if (!q.prepare(QString::fromLatin1(testo).arg(segni.join(QStringLiteral(", ")))))
                return nullptr;
            it = preparate.emplace(n, std::move(q)).first;
        }
        return &it->second;
    }
    // The accounts of the lines read at once: each present, enabled, its class and cash flag; the
    // asset accounts looked for among the asset categories' purchase accounts, at once. Answers,
    // by account, whether its rows take part in the cash basis.
    std::optional<std::map<QString, bool>> leggiConti(const Partita &p)
    {
        QStringList ids;
        for (const RigaPartita &r : p.righe)
            if (!ids.contains(r.idConto()))
                ids << r.idConto();
        QVariantList valori(ids.cbegin(), ids.cend());
        QSqlQuery *conti = conIn(conti_, "SELECT id, classe, gestcassa, cassabanca, codbilcee FROM czelnor.pconti "
                                         "WHERE id IN (%1)", int(ids.size()));
        if (!conti || !esegui(*conti, valori))
            return std::nullopt;
        std::map<QString, bool> cassa;
        QVariantList attivita;
        while (conti->next()) {
            const QString id = conti->value(0).toString().trimmed();
            const QString classe = conti->value(1).toString().trimmed();
            const bool gestcassa = conti->value(2).toInt() != 0;
            const bool cassabanca = conti->value(3).toInt() != 0;
            const bool disabilitato = conti->value(4).toString().trimmed() == QLatin1String("DISAB");
            if (disabilitato || classe.isEmpty() || cassabanca) {
                conti->finish();
                return std::nullopt;
            }
            if (classe == QLatin1String("A"))
                attivita << id;
            // Costs and revenues, and accounts kept by document, reach the cash basis when settled only.
            cassa[id] = !(classe == QLatin1String("R") || classe == QLatin1String("C") || gestcassa);
        }
        const bool letti = !conti->lastError().isValid();
        conti->finish();
        if (!letti || cassa.size() != size_t(ids.size()))
            return std::nullopt;
        if (!attivita.isEmpty()) {
            QSqlQuery *categorie = conIn(categorie_, "SELECT acquisto FROM czelnor.catbeni WHERE acquisto IN (%1)",
                                         int(attivita.size()));
            if (!categorie || !esegui(*categorie, attivita))
                return std::nullopt;
            while (categorie->next())
                categorie->value(0);
            const bool lette = !categorie->lastError().isValid();
            categorie->finish();
            if (!lette)
                return std::nullopt;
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

    QSqlQuery anno_, doppi_, successive_, ids_, leggiId_, testa_, riga_, eserc_, scad_, totali_;
    std::map<int, QSqlQuery> conti_, categorie_;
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

// The per-invoice times of each size.
void pubblicaPerFattura()
{
    for (const auto &[righe, t] : perFattura()) {
        char riga[256];
        std::snprintf(riga, sizeof riga, "%8d righe: scrivipartita %.3f ms CPU (%.3f ms reali) per fattura", righe,
                      t.cpu * 1e3, t.reale * 1e3);
        confronto::riepilogo().push_back(riga);
    }
}

// Makes an open company the one the save works on, as opening it does.
bool attiva(Azienda &a)
{
    lnk = a.link.get();
    odbzelnor = lnk;
    odatigen = a.dati.get();
    if (!lnk || !odatigen || !creaOcursorid(lnk))
        return false;
    odatigen->puntaesercizio(anno);
    caricaarraycodiva(2);
    return true;
}

// The flatness with size: the same 50 invoices' save on the largest company against the
// smallest, both open, in alternating order each repetition, so that whatever the machine does
// meanwhile weighs on both.
void BM_PiattezzaConLaDimensione(benchmark::State &state)
{
    constexpr int piccola = 10000, grande = 500000;
    azienda->chiudi();
    azienda->righe = 0;
    Azienda aziende[2];
    if (!confronto::verifica(state, aziende[0].apri(piccola) && aziende[1].apri(grande), "aziende di prova non preparate"))
        return;
    confronto::Confronto piatta("scrivipartita_500000_righe", "scrivipartita_10000_righe");
    auto lato = [&](Azienda &a) {
        confronto::Tempo tempo;
        if (!confronto::verifica(state, attiva(a), "azienda non attivata"))
            return tempo;
        const Stato prima = stato();
        confronto::Cronometro c;
        bool ok = true;
        for (int i = 0; i < fatturePerLato && ok; ++i) {
            Partita p = fattura(++numero);
            ok = scrivipartita(p).registrata;
        }
        tempo = c.tempo();
        const Aggiunte fatte = aggiunte(prima);
        confronto::verifica(state, ok && fatte.testate == fatturePerLato && fatte.protocolli == fatturePerLato &&
                                       fatte.scadenze == fatturePerLato && fatte.totali.size() == 16,
                            "salvataggio non riuscito");
        return tempo;
    };
    // A first save on each company, checked but out of the count: both were just opened.
    lato(aziende[1]);
    lato(aziende[0]);
    for (auto _ : state) {
        piatta.ripetizione([&] { return lato(aziende[1]); }, [&] { return lato(aziende[0]); });
        if (state.error_occurred())
            break;
    }
    piatta.pubblica(state, grande, "al massimo 1,3");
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
    Aggiunte nostro, scritture, controlli;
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
        (quale == 0 ? nostro : quale == 1 ? scritture : controlli) = aggiunte(prima);
        return tempo;
    };
    // A first save of each side, checked but out of the count, so that none of them runs its first
    // repetition cold.
    for (int quale = 0; quale < 3 && !state.error_occurred(); ++quale)
        lato(quale);
    if (!state.error_occurred())
        confronto::verifica(state, nostro == scritture && nostro == controlli, "i lati non hanno scritto lo stesso");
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
        // The three sides added the same entries, lines, due items, protocols, counters and
        // totals, and what they added is what 50 invoices of 10 lines with a due item make.
        const bool attese = nostro.testate == fatturePerLato && nostro.righe == 10 * fatturePerLato &&
                            nostro.scadenze == fatturePerLato && nostro.protocolli == fatturePerLato &&
                            nostro.partite.size() == fatturePerLato && nostro.scadenzeNuove.size() == fatturePerLato &&
                            nostro.righePerConto.size() == 10 && nostro.totali.size() == 16;
        confronto::verifica(state, attese && nostro == scritture && nostro == controlli, "i lati non hanno scritto lo stesso");
        for (const Aggiunte *x : {&scritture, &controlli})
            for (const QString &d : differenze(nostro, *x))
                std::fprintf(stderr, "diverso da %s: %s\n", x == &scritture ? "SQL_scritture" : "SQL_scritture_e_controlli",
                             qPrintable(d));
    }
    soloScritture.pubblica(state, righeAzienda, "al massimo 3", "a_");
    conControlli.pubblica(state, righeAzienda, "al massimo 1,3", "b_");
    if (!state.error_occurred() && !cpuNostro.empty()) {
        perFattura()[righeAzienda] = {confronto::mediana(cpuNostro), confronto::mediana(realeNostro)};
        state.counters["ms_per_fattura"] = perFattura()[righeAzienda].cpu * 1e3;
    }
}

BENCHMARK(BM_SalvataggioFattura)->Arg(10000)->Arg(100000)->Arg(500000)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiattezzaConLaDimensione)->Iterations(11)->Unit(benchmark::kMillisecond);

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
    pubblicaPerFattura();
    benchmark::Shutdown();
    return confronto::concludi("salvataggio di 50 fatture di 10 righe con scrivipartita contro (a) le sole scritture "
                               "SQL nude dello stesso salvataggio e (b) le stesse scritture con gli stessi controlli, "
                               "per dimensione dell'azienda in righe di prima nota; lo stesso salvataggio "
                               "sull'azienda di 500000 righe contro quella di 10000, entrambe aperte:");
}
