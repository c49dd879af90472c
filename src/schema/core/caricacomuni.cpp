/*
 * Reads two tab-separated place lists, merges them into one list kept for the life of the process,
 * and writes it to a company's `comuni` table in batches. caricaComuni takes its rows from
 * listaComuni, which calls leggiFileComuni for both files the first time and afterwards hands out
 * the same list. A failed load is not kept, so the next call tries again. A row's position in the
 * merged list gives its id, so the order of the files and of their lines matters.
 */
#include "schema/core/caricacomuni.h"
#include "frame/core/errori.h"
#include "frame/core/stringhe.h"
#include "frame/core/defschema.h"
#include "schema/core/comandischema.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QMutex>

namespace tavrin {

namespace {

// Each row binds six values, so a full statement carries 25 * 6 = 150 parameters; engines limit
// how many one statement may have.
constexpr int RIGHEPERISTRUZIONE = 25;

// The list read once per process: every new company gets the same rows.
const QList<QStringList> *listaComuni()
{
    static QMutex guardia;
    static QList<QStringList> righe;
    static bool letta = false;
    // Held through the whole load, so two threads cannot both fill the list. Once loaded the list
    // never changes, which lets callers read it through the pointer after the lock is released.
    QMutexLocker blocco(&guardia);
    if (!letta) {
        // The municipalities in force, then the places that only fiscal codes still name
        // (foreign states, municipalities no longer in force), kept in a file of their own. A
        // municipality of the first list that the second gives as no longer in force keeps its
        // row with the second list's kind.
        QList<QStringList> nuove, storici;
        if (!leggiFileComuni(cartellaShare() + QStringLiteral("/comuni.tsv"), nuove) ||
            !leggiFileComuni(cartellaShare() + QStringLiteral("/luoghi_storici.tsv"), storici))
            return nullptr;
        // Code and upper-case name together: a row with the same code but another name is a
        // different place and is kept.
        const auto chiave = [](const QStringList &r) { return r[0] + QLatin1Char('\t') + r[1].toUpper(); };
        QHash<QString, QString> soppressi;
        for (const QStringList &r : storici)
            if (r[4] == QLatin1String("3"))
                soppressi.insert(chiave(r), r[4]);
        QSet<QString> corretti;
        for (QStringList &r : nuove)
            if (const auto s = soppressi.constFind(chiave(r)); s != soppressi.cend()) {
                r[4] = *s;
                corretti.insert(s.key());
            }
        // A place corrected above is not added again: listed with kind 1 in the first file and 3
        // in the second, it ends as one row of kind 3.
        for (const QStringList &r : storici)
            if (!corretti.contains(chiave(r)))
                nuove << r;
        righe = std::move(nuove);
        letta = true;
    }
    return &righe;
}

} // namespace

bool leggiFileComuni(const QString &file, QList<QStringList> &righe)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        impostaErrore(ERR_FILEMANCANTE, QStringLiteral("Elenco dei comuni non trovato: %1").arg(file), file);
        return false;
    }
    righe.clear();
    bool intestazione = true;
    while (!f.atEnd()) {
        const QString riga = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (intestazione) {
            intestazione = false;
            continue;
        }
        if (riga.isEmpty())
            continue;
        QStringList campi = riga.split(QLatin1Char('\t'));
        // Empty fields count, so a row without a postcode passes if its four tabs are there. On a
        // refusal `righe` still holds the rows read before it.
        if (campi.size() != 5) {
            impostaErrore(ERR_SERVER, QStringLiteral("Elenco dei comuni non valido: %1").arg(riga), file);
            return false;
        }
        righe << campi;
    }
    return true;
}

bool caricaComuni(QSqlDatabase &db, const QString &schema)
{
    const QList<QStringList> *righe = listaComuni();
    if (!righe)
        return false;
    const QString tabella = nomeQualificato(schema, QStringLiteral("comuni"));
    for (qsizetype inizio = 0; inizio < righe->size(); inizio += RIGHEPERISTRUZIONE) {
        // The last batch may be short: 60 rows give batches of 25, 25 and 10.
        const qsizetype fine = std::min(righe->size(), inizio + RIGHEPERISTRUZIONE);
        QStringList segnaposti;
        QVariantList valori;
        for (qsizetype i = inizio; i < fine; ++i) {
            const QStringList &r = righe->at(i);
            segnaposti << QStringLiteral("(?, ?, ?, ?, ?, '', ?)");
            valori << int(i + 1) << r[0] << r[1] << r[2] << r[3] << r[4].toInt();
        }
        if (!eseguiSql(db,
                       QStringLiteral("INSERT INTO %1 (id, cf, nome, prov, cap, prefisso, tipo) VALUES ").arg(tabella)
                           + segnaposti.join(QStringLiteral(", ")),
                       valori))
            return false;
    }
    return true;
}

} // namespace tavrin
