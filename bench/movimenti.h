#pragma once
// Journal lines for the benchmarks of the data layer, and the plain way to store them: a
// prepared INSERT per row inside one transaction, dates written as the view cursors write them.
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/transazione.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

#include <algorithm>
#include <vector>

namespace movimenti {

struct Riga {
    int id;
    int numreg;
    QDate data;
    QString dareavere;
    double importo;
    QString codiva;
    QString codnatura;
    int gruppo, conto, sotto;
    QString contoalfa;
};

// The lines with ids da..a (both included).
inline std::vector<Riga> righe(int da, int a)
{
    std::vector<Riga> v;
    v.reserve(size_t(std::max(0, a - da + 1)));
    const QDate inizio(2012, 1, 1);
    for (int i = da; i <= a; ++i) {
        const int g = 1 + i % 9, c = i % 37, s = i % 101;
        v.push_back({i, 1 + i / 4, inizio.addDays(i % 366), i % 2 ? "D" : "A", double(i % 100000) / 100.0,
                     i % 5 ? "22" : "IE", i % 3 ? "NM" : "N2.1", g, c, s,
                     QStringLiteral("%1%2%3").arg(g).arg(c, 2, 10, QChar('0')).arg(s, 3, 10, QChar('0'))});
    }
    return v;
}

// The INSERT of one line, its values in the order of Riga's fields.
inline QString istruzioneInsert()
{
    return QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, importo, codiva, "
                          "codnatura, gruppo, conto, sotto, contoalfa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// Appends the lines to czelnor.partmovi in one transaction of the link.
inline bool inserisci(tavrin::database_link &link, const std::vector<Riga> &righe)
{
    tavrin::Transazione t(link);
    QSqlQuery q(link.connessioneSql());
    if (!t.aperta() || !q.prepare(istruzioneInsert()))
        return false;
    for (const Riga &r : righe) {
        q.bindValue(0, r.id);
        q.bindValue(1, r.numreg);
        q.bindValue(2, tavrin::testoData(r.data));
        q.bindValue(3, r.dareavere);
        q.bindValue(4, r.importo);
        q.bindValue(5, r.codiva);
        q.bindValue(6, r.codnatura);
        q.bindValue(7, r.gruppo);
        q.bindValue(8, r.conto);
        q.bindValue(9, r.sotto);
        q.bindValue(10, r.contoalfa);
        if (!q.exec())
            return false;
    }
    q.finish();
    return t.commit();
}

// The benchmark company: the schema and the views registered, a new SQLite company of kind 2 for
// 2012 in the folder, opened on a new link (the caller's); null, after a message, when it could
// not be made or opened.
inline tavrin::database_link *aziendaDiProva(const QTemporaryDir &dir)
{
    tavrin::registraSchema();
    tavrin::registraViste();
    if (!dir.isValid() || !tavrin::creaAziendaSQLite(dir.path(), 2, 2012)) {
        std::fprintf(stderr, "azienda di prova non creata\n");
        return nullptr;
    }
    auto *link = new tavrin::database_link;
    if (!link->connettidatabase(dir.filePath(tavrin::FILE_AZIENDA), false, false)) {
        std::fprintf(stderr, "azienda di prova non aperta\n");
        delete link;
        return nullptr;
    }
    return link;
}

} // namespace movimenti
