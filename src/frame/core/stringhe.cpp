/*
 * Reads a tab-separated file of ids and literals into one process-wide table and answers lookups
 * from it. The loader hands what follows the first tab of a row to the literal parser and collects
 * the results in a separate table, which replaces the live one only after the whole file has been
 * read. A failed load therefore leaves the earlier texts in use, and lookups made before the first
 * good load find nothing.
 */
#include "frame/core/stringhe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

namespace tavrin {

namespace {
QHash<QString, QVariant> &tabella()
{
    static QHash<QString, QVariant> t;
    return t;
}
} // namespace

bool parseLiterale(const QString &sorgente, QVariant &valore)
{
    const QString testo = sorgente.trimmed();
    if (testo.isEmpty())
        return false;
    if (testo.startsWith(QLatin1Char('"'))) {
        QString out;
        int i = 1;
        for (; i < testo.size(); ++i) {
            const QChar c = testo.at(i);
            if (c == QLatin1Char('\\')) {
                // The backslash takes the next character with it, so an escaped quote does not end
                // the text; a backslash with nothing after it is refused.
                if (++i >= testo.size())
                    return false;
                const QChar e = testo.at(i);
                if (e == QLatin1Char('n'))
                    out += QLatin1Char('\n');
                else if (e == QLatin1Char('t'))
                    out += QLatin1Char('\t');
                else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                    out += e;
                else
                    return false;
            } else if (c == QLatin1Char('"')) {
                break;
            } else {
                out += c;
            }
        }
        // The closing quote must be the last character: "ab" has size 4 and stops at 3, which
        // passes, while "ab without its end has size 3 and also stops at 3, not 2.
        if (i != testo.size() - 1)
            return false;  // unterminated, or something after the closing quote
        valore = out;
        return true;
    }
    // The written form decides the stored type: 12 becomes an integer and 12.0 a double, while .5,
    // +3 and 1e5 match neither pattern and are refused.
    static const QRegularExpression intero(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimale(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    if (intero.match(testo).hasMatch()) {
        bool ok = false;
        // The pattern sets no limit on the digits, so a number beyond 64 bits is caught by ok.
        const qlonglong n = testo.toLongLong(&ok);
        if (!ok)
            return false;
        valore = n;
        return true;
    }
    if (decimale.match(testo).hasMatch()) {
        valore = testo.toDouble();
        return true;
    }
    return false;
}

bool caricastringhe(const QString &percorso, QString &errore)
{
    QFile file(percorso);
    if (!file.exists()) {
        errore = QStringLiteral("Tabella dei messaggi non trovata: %1").arg(percorso);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errore = QStringLiteral("Tabella dei messaggi illeggibile: %1").arg(percorso);
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QHash<QString, QVariant> nuova;
    int riga = 0;
    bool intestazione = true;
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        ++riga;
        if (linea.trimmed().isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        const int tab = linea.indexOf(QLatin1Char('\t'));
        if (intestazione) {
            intestazione = false;
            // Only the first row that is neither blank nor a # line can be the heading. Without a
            // tab, left(-1) gives the whole line, so a bare id is skipped too.
            if (linea.left(tab).trimmed() == QLatin1String("id"))
                continue;
        }
        QVariant valore;
        if (tab < 0 || !parseLiterale(linea.mid(tab + 1), valore)) {
            errore = QStringLiteral("Tabella dei messaggi illeggibile: %1, riga %2").arg(percorso).arg(riga);
            return false;
        }
        nuova.insert(linea.left(tab).trimmed(), valore);
    }
    if (nuova.isEmpty()) {
        errore = QStringLiteral("Tabella dei messaggi vuota: %1").arg(percorso);
        return false;
    }
    tabella() = nuova;
    return true;
}

QString msg(const QString &id) { return tabella().value(id).toString(); }

QVariant kval(const QString &id) { return tabella().value(id); }

bool esistestringa(const QString &id) { return tabella().contains(id); }

QString cartellaShare()
{
    // The folder counts as installed only if it holds the message table; an empty share folder
    // falls through to the source tree.
    const QString installata =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/tavrin"));
    if (QFileInfo::exists(installata + QStringLiteral("/stringhe.tsv")))
        return QDir::cleanPath(installata);
    return QStringLiteral(TAVRIN_SOURCE_SHARE);
}

} // namespace tavrin
