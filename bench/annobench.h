#pragma once
// The benchmarks' year of books, stored with plain prepared INSERTs: a chart of 445 rows in five
// classes with a zero totals row of 2012 each, and N entries of five lines each (four lines on
// one side and their total on the other; movements settled with a settlement date, invoices and
// credit notes settled at registration or not, payment entries of this year's and last year's
// documents), all dated in 2012 in registration order.
#include "confronto.h"
#include "movimenti.h"

#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QDate>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace annobench {

inline const char CLASSI[] = {'A', 'P', 'C', 'R', 'T'};

inline QString conto(int g, int c, int s)
{
    return QStringLiteral("%1%2%3").arg(g).arg(c, 2, 10, QChar('0')).arg(s, 3, 10, QChar('0'));
}

inline bool esegui(QSqlQuery &q, const QVariantList &valori)
{
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// The chart, its zero totals of 2012 and the entries, in one transaction of the link.
inline bool riempi(tavrin::database_link &link, int partite)
{
    using namespace tavrin;
    database_link *lnk = &link;
    Transazione t(*lnk);
    const QSqlDatabase db = lnk->connessioneSql();
    QSqlQuery piano(db), totali(db), capo(db), movi(db);
    if (!t.aperta() ||
        !piano.prepare(QStringLiteral("INSERT INTO czelnor.pconti (id, classe, gruppo, conto, sotto, descr) "
                                      "VALUES (?, ?, ?, ?, ?, ?)")) ||
        !totali.prepare(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) VALUES (?, 2012, ?)")) ||
        !capo.prepare(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, "
                                     "datadocum, datasaldo, pagcontest, valuta, valutaorig) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2, 2)")) ||
        !movi.prepare(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, "
                                     "gruppo, conto, sotto, contoalfa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    int idRiga = 1;
    for (int g = 1; g <= 5; ++g)
        for (int c = 0; c <= 8; ++c)
            for (int s = 0; s <= (c == 0 ? 0 : 10); ++s) {
                const QString id = conto(g, c, s);
                if (!esegui(piano, {id, QString(QChar::fromLatin1(CLASSI[g - 1])), g, c, s, QStringLiteral("Voce ") + id}) ||
                    !esegui(totali, {idRiga++, id}))
                    return false;
            }
    QRandomGenerator caso(2012);
    int idMovi = 1;
    for (int n = 1; n <= partite; ++n) {
        // Registered in date order, as books are.
        const QString data = QDate(2012, 1, 1).addDays(int(qint64(n - 1) * 366 / partite)).toString(Qt::ISODate);
        const int codspesa = 1 + int(caso.bounded(3));
        const bool tipo = codspesa > 1 && caso.bounded(3) == 0;
        const bool pagcontest = codspesa == 1 || caso.bounded(2) == 0;
        const QString documento = tipo && caso.bounded(4) == 0 ? QStringLiteral("2011-12-15") : data;
        if (!esegui(capo, {n, data, 1 + int(caso.bounded(2)), tipo ? 1 : 0, codspesa, documento,
                           codspesa == 1 ? data : QStringLiteral(""), pagcontest ? 1 : 0}))
            return false;
        // Four lines on one side of one class, their total on a bank or a payable.
        const bool vendita = caso.bounded(2) == 0;
        const int gruppo = vendita ? 4 : 3;
        double totale = 0;
        for (int k = 0; k < 5; ++k) {
            int g = gruppo, c = 1 + int(caso.bounded(8)), s = 1 + int(caso.bounded(10));
            double importo = double(1 + caso.bounded(200000)) / 100.0;
            QString lato = vendita ? QStringLiteral("A") : QStringLiteral("D");
            if (k == 4) {
                const int sopra[] = {1, 1, 2, 5};
                g = sopra[caso.bounded(4)];
                importo = totale;
                lato = vendita ? QStringLiteral("D") : QStringLiteral("A");
            } else {
                totale += importo;
            }
            if (!esegui(movi, {idMovi++, n, data, lato, importo, g, c, s, conto(g, c, s)}))
                return false;
        }
    }
    piano.finish();
    totali.finish();
    capo.finish();
    movi.finish();
    return lnk->eseguicomando(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = 'conteser'"), {idRiga}) &&
           t.commit();
}

// The main of a benchmark on the year of books: the benchmark company opened on `lnk` with its
// id allocator and the company data of 2012, the benchmarks run, everything released, and the
// summary under `titolo`.
inline int principale(int argc, char **argv, tavrin::database_link *&lnk, const char *titolo)
{
    using namespace tavrin;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    lnk = movimenti::aziendaDiProva(dir);
    if (!lnk || !creaOcursorid(lnk)) {
        std::fprintf(stderr, "contatori non letti\n");
        return 2;
    }
    odbzelnor = lnk;
    datigen dati;
    odatigen = &dati;
    dati.caricadatigen();
    dati.puntaesercizio(2012);
    benchmark::RunSpecifiedBenchmarks();
    odatigen = nullptr;
    odbzelnor = nullptr;
    rilasciaOcursorid();
    delete lnk;
    lnk = nullptr;
    benchmark::Shutdown();
    return confronto::concludi(titolo);
}

} // namespace annobench
