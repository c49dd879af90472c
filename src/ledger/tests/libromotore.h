#pragma once
// A company for the tests of the ledger's rebuild and figures on either engine, opened as the program opens it: the link as
// `odbzelnor`, the id allocator, the company data of 2012 with a chart of every class and the
// settings accounts the rebuild and the figures read.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "library/core/totaliconti.h"
#include "testsupport/azienda/aziendamotore.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

#include <map>

namespace tavrin::test {

// The six amounts of a totals row in cents.
struct Centesimi {
    qint64 v[6] = {};
    bool operator==(const Centesimi &o) const { return std::equal(std::begin(v), std::end(v), std::begin(o.v)); }
};

inline std::ostream &operator<<(std::ostream &o, const Centesimi &c)
{
    return o << c.v[0] << ' ' << c.v[1] << ' ' << c.v[2] << ' ' << c.v[3] << ' ' << c.v[4] << ' ' << c.v[5];
}

class LibroMotore {
public:
    ~LibroMotore()
    {
        odatigen = nullptr;
        dati_.reset();
        odbzelnor = nullptr;
        rilasciaOcursorid();
    }

    // The chart: id, class, cash-managed flag.
    bool apri(Motore motore, int qualecont, int anno = 2012)
    {
        anno_ = anno;
        if (!azienda_.apri(motore, qualecont, anno))
            return false;
        odbzelnor = &link();
        if (!creaOcursorid(&link()))
            return false;
        const struct {
            const char *id, *classe;
            bool gestcassa;
        } piano[] = {
            {"100000", "A", false}, {"101000", "A", false}, {"101001", "A", false}, {"101002", "A", false},
            {"102000", "A", false}, {"102001", "A", false}, {"102004", "A", false}, {"102009", "A", true},
            {"104000", "A", false}, {"104001", "A", false}, {"200000", "P", false}, {"201000", "P", false},
            {"201001", "P", false}, {"201003", "P", false}, {"201005", "P", false}, {"201007", "P", false},
            {"300000", "C", false}, {"301000", "C", false}, {"301001", "C", false}, {"301002", "C", false},
            {"301009", "C", false}, {"400000", "R", false}, {"401000", "R", false}, {"401001", "R", false},
            {"401002", "R", false}, {"401009", "R", false}, {"500000", "T", false}, {"501000", "T", false},
            {"501001", "T", false}, {"999000", "P", false}, {"999001", "P", false},
        };
        for (const auto &v : piano) {
            const QString id = QString::fromLatin1(v.id);
            if (!esegui(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr, gestcassa) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {id, QString::fromLatin1(v.classe), id.left(1).toInt(), id.mid(1, 2).toInt(), id.mid(3).toInt(),
                         QStringLiteral("Voce ") + id, v.gestcassa ? 1 : 0}))
                return false;
        }
        // A fixed-asset category buying on 104001; the settings accounts.
        if (!esegui(QStringLiteral("INSERT INTO czelnor.catbeni (codcat, acquisto) VALUES ('MOB', '104001')")))
            return false;
        const char *const impostazioni[][2] = {
            {"fornsosp", "201005"}, {"clisosp", "102004"},   {"riteffett", "201007"}, {"ritsubita", "102009"},
            {"cnap", "401009"},     {"abbuopassi", "301009"}, {"abbuoatti", "401002"}, {"profiperd", "999001"},
            {"parabbven", "301002"}, {"contocli", "102001"}, {"contoforn", "201001"},
        };
        for (const auto &i : impostazioni)
            if (!esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QString::fromLatin1(i[0])),
                        {QString::fromLatin1(i[1])}))
                return false;
        if (!esercizio(anno - 1) || !righeTotali(anno) || !righeTotali(anno - 1))
            return false;
        dati_ = std::make_unique<datigen>();
        odatigen = dati_.get();
        odatigen->caricadatigen();
        odatigen->puntaesercizio(anno);
        return odatigen->datiesercizio.righe() == 1;
    }

    database_link &link() const { return azienda_.link(); }
    // Why the company could not be made (empty when it was, or when a later step failed).
    const QString &errore() const { return azienda_.errore; }
    int anno() const { return anno_; }

    bool esegui(const QString &sql, const QVariantList &valori = {}) { return link().eseguicomando(sql, valori); }
    QVariant leggi(const QString &sql, const QVariantList &valori = {})
    {
        return leggiValore(link().connessioneSql(), sql, valori);
    }
    bool esercizio(int anno)
    {
        return leggi(QStringLiteral("SELECT count(*) FROM czelnor.eserc WHERE id_anno = ?"), {anno}).toInt() > 0 ||
               esegui(QStringLiteral("INSERT INTO czelnor.eserc (id_anno, natura, valutaeser) VALUES (?, 1, 2)"), {anno});
    }
    // A zero totals row of the year for every chart row, with ids from the allocator.
    bool righeTotali(int anno)
    {
        const auto r = link().eseguiquery2(QStringLiteral("SELECT id FROM czelnor.pconti ORDER BY id"));
        if (!r)
            return false;
        for (int i = 0; i < r->righe(); ++i) {
            const int id = ocursorid->nuovoid(QStringLiteral("conteser"));
            if (id <= 0 || !esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                                  "VALUES (?, ?, ?)"),
                                   {id, anno, r->testo(i, 0).trimmed()}))
                return false;
        }
        return true;
    }

    // Every totals row of the year in cents.
    std::map<QString, Centesimi> totali(int anno = 0)
    {
        std::map<QString, Centesimi> t;
        const auto r = link().eseguiquery2(QStringLiteral("SELECT vocepianoc, totcassa, totcompe, darecassa, darecompe, "
                                                          "averecassa, averecompe FROM czelnor.conteser WHERE id_anno = ?"),
                                           {anno ? anno : anno_});
        if (!r)
            return t;
        for (int i = 0; i < r->righe(); ++i) {
            Centesimi c;
            for (int k = 0; k < 6; ++k)
                c.v[k] = qRound64(r->numero(i, k + 1) * 100);
            t[r->testo(i, 0).trimmed()] = c;
        }
        return t;
    }
    qint64 cent(const QString &voce, const char *colonna, int anno = 0)
    {
        return qRound64(leggi(QStringLiteral("SELECT %1 FROM czelnor.conteser WHERE id_anno = ? AND vocepianoc = ?")
                                  .arg(QString::fromLatin1(colonna)),
                              {anno ? anno : anno_, voce})
                            .toDouble() *
                        100);
    }

    // An entry of the year: number, date, kind, payment flag, settled at registration.
    Partita partita(int numreg, const QDate &data, int codspesa, bool tipo = false, bool pagcontest = false) const
    {
        Partita p;
        p.testata.numreg = numreg;
        p.testata.datareg = data;
        p.testata.settore = SETTORE_VENDITE;
        p.testata.codspesa = codspesa;
        p.testata.tipo = tipo;
        p.testata.pagcontest = pagcontest || codspesa == CODSPESA_MOVIMENTO;
        p.testata.datasaldo = codspesa == CODSPESA_MOVIMENTO ? data : QDate();
        p.testata.datadocum = data;
        p.testata.valuta = 2;
        p.testata.valutaorig = 2;
        return p;
    }
    // Stores the entry with line ids from the allocator; with `posta` its lines are posted to the
    // totals in the same transaction, as the journal's save does.
    bool registra(Partita &p, bool posta)
    {
        for (RigaPartita &r : p.righe)
            if (r.id_movi == 0)
                r.id_movi = ocursorid->nuovoid(QStringLiteral("partmovi"));
        VariazioniTotali v;
        if (posta) {
            const std::optional<ContiImpostazioni> conti = contiImpostazioni();
            if (!conti)
                return false;
            v.Contipartita(*conti, p, Segno::Aggiungi);
        }
        Transazione t(link());
        return t.aperta() && scriviTestataERighe(t, p) && v.registra(t, p.testata.datareg.year()) && t.commit();
    }

private:
    AziendaSuMotore azienda_;
    std::unique_ptr<datigen> dati_;
    int anno_ = 2012;
};

inline std::string nomeMotore(const ::testing::TestParamInfo<Motore> &i)
{
    return i.param == Motore::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace tavrin::test
