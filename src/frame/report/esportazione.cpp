/*
 * Writes cursors to a spreadsheet file and runs the export dialogue around it. esporta works out
 * the folder and a free name, asks the installed SceltaFile for the final one and hands the sheets
 * to the list form of scrivixlsx, where the other overloads end too. That function checks the
 * columns, writes to a temporary file beside the destination and renames it at the end, so a
 * failure leaves an existing file as it was. The installed dialog is the state shared between
 * calls.
 */
#include "frame/report/esportazione.h"
#include "frame/core/discopieno.h"
#include "frame/core/files.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/stringhe.h"
#include "frame/report/sorgenterighe.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace tavrin {

namespace {
// Not owned: whoever installs a dialog must keep it alive until another one, or null, takes its
// place. While it is null every question is answered as if cancelled.
SceltaFile *g_sceltafile = nullptr;
constexpr int massimoTesto = 32767;  // longest text a spreadsheet cell holds

// A sheet name a spreadsheet accepts: at most 31 characters, none of []:*?/\.
QByteArray nomeDelFoglio(QString nome)
{
    static const QRegularExpression vietati(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // Forbidden characters become spaces before simplified() joins the runs: "Conto: 12/2012"
    // gives "Conto 12 2012". The last trim is for a cut at 31 that falls just after a word. The
    // result can be empty, which the caller handles.
    nome = nome.replace(vietati, QStringLiteral(" ")).simplified().left(31).trimmed();
    return nome.toUtf8();
}

// The characters of the longest value of a column as the sheet shows it, its name included.
int larghezzaColonna(const SorgenteRighe &righe, int c)
{
    int massimo = int(righe.nomeColonna(c).size());
    switch (righe.tipoColonna(c)) {
    // Ten characters are a date in the "dd-mm-yyyy" cell format.
    case TipoColonna::Data: return std::max(massimo, 10);
    case TipoColonna::Logico: return std::max(massimo, 5);
    case TipoColonna::Intero:
    case TipoColonna::Numero: {
        double piu = 0;
        for (int r = 0; r < righe.numeroRighe(); ++r)
            piu = std::max(piu, std::abs(righe.valore(r, c).toDouble()));
        // "#,##0.00": digits, a point every three of them, two decimals, the sign.
        const int cifre = int(QString::number(piu, 'f', 0).size());
        // For 1234567 this is 7 digits, 2 separators and 4 for sign, point and two decimals: 13,
        // the length of "-1,234,567.00".
        return std::max(massimo, cifre + (cifre - 1) / 3 + 4);
    }
    case TipoColonna::Testo:
        // Stops once 60 is reached, since the caller limits the width to 60 anyway; long cursors
        // are then not read to the end.
        for (int r = 0; r < righe.numeroRighe() && massimo < 60; ++r)
            massimo = std::max(massimo, int(righe.valore(r, c).toString().trimmed().size()));
        return massimo;
    }
    return massimo;
}
} // namespace

SceltaFile *impostaSceltaFile(SceltaFile *s)
{
    // Handing back the previous dialog lets the caller restore it afterwards.
    SceltaFile *prima = g_sceltafile;
    g_sceltafile = s;
    return prima;
}

QString chiediNomeFile(const QString &titolo, const QString &proposto)
{
    return g_sceltafile ? g_sceltafile->salvafile(titolo, proposto) : QString();
}

const QString FILTRO_TESTO = QStringLiteral("File di testo (*.txt);;Tutti i file (*)");

QString chiediNomeFileTesto(const QString &titolo, const QString &proposto)
{
    return g_sceltafile ? g_sceltafile->salvafiletipo(titolo, proposto, FILTRO_TESTO) : QString();
}

QString cartellaEsportazioni()
{
    QString base = pathbase;
    // With pathbase blank, the folder holding the data folder takes its place: pathdat
    // "/srv/dati/ditta" gives "/srv/dati", and the exports go to "/srv/ESPORTAZIONI".
    if (base.trimmed().isEmpty())
        base = QFileInfo(QDir::cleanPath(pathdat)).absolutePath();
    // cleanPath drops a trailing slash; with it, absolutePath would return the folder itself
    // instead of its parent.
    const QString genitore = QFileInfo(QDir::cleanPath(base.trimmed())).absolutePath();
    const QString cartella = QDir(genitore).absoluteFilePath(QStringLiteral("ESPORTAZIONI"));
    const QStringList parti = cartella.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // One component starting with a dot, at whatever level, is enough to hide the folder.
    const bool nascosta = std::any_of(parti.begin(), parti.end(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); });
    if (!nascosta)
        return cartella;
    QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documenti.isEmpty())
        documenti = QDir::homePath();
    return QDir(documenti).absoluteFilePath(QStringLiteral("Tavrin/ESPORTAZIONI"));
}

QString nomeEsportazione(const QString &prefisso)
{
    return prefisso + QLatin1Char(' ') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".xlsx");
}

bool scrivixlsx(const Risultato &cursore, const QStringList &colonne, const QString &file, QString &errore)
{
    return scrivixlsx(cursore, colonne, file, errore, QString());
}

bool scrivixlsx(const Risultato &cursore, const QStringList &colonne, const QString &file, QString &errore,
                const QString &foglioNome)
{
    // The sheet borrows the cursor's address, which holds because the call ends before the
    // reference does.
    return scrivixlsx(QList<FoglioEsportazione>{{&cursore, colonne, foglioNome}}, file, errore);
}

bool scrivixlsx(const QList<FoglioEsportazione> &fogli, const QString &file, QString &errore)
{
    const QFileInfo destinazione(file);
    // The columns of every sheet, checked before anything is written.
    QList<QList<int>> colonneFogli;
    // Turns column names into indexes, in the order asked for. An unknown name ends the export
    // here, before a temporary file exists.
    for (const FoglioEsportazione &f : fogli) {
        const SorgenteRighe righe(*f.righe);
        QList<int> indici;
        if (f.colonne.isEmpty())
            for (int c = 0; c < righe.numeroColonne(); ++c)
                indici.append(c);
        for (const QString &nome : f.colonne) {
            const int c = righe.colonna(nome);
            if (c < 0) {
                errore = QStringLiteral("colonna \"") + nome + QStringLiteral("\" assente");
                return false;
            }
            indici.append(c);
        }
        colonneFogli.append(indici);
    }
    // In the destination's own folder, because a rename replaces a file in one step only within
    // the same file system.
    QTemporaryFile temporaneo(destinazione.absolutePath() + QStringLiteral("/.") + destinazione.fileName() +
                              QStringLiteral(".XXXXXX"));
    if (!temporaneo.open()) {
        errore = motivoScrittura(temporaneo.fileName(), temporaneo.errorString());
        return false;
    }
    // The library opens the file by name, so the handle is closed; the object still remembers the
    // name and removes the file on each early return.
    temporaneo.close();
    const QByteArray percorso = QFile::encodeName(temporaneo.fileName());
    QByteArray cartella = QFile::encodeName(destinazione.absolutePath());
    lxw_workbook_options opzioni{};
    // In this mode the library writes a row out once a later one begins, so cells must be written
    // in increasing row order, header first.
    opzioni.constant_memory = LXW_TRUE;
    // The library's own working files go to the destination's folder too, so that disk must have
    // room for both.
    opzioni.tmpdir = cartella.data();
    lxw_workbook *libro = workbook_new_opt(percorso.constData(), &opzioni);
    if (!libro) {
        errore = QStringLiteral("impossibile creare il foglio");
        return false;
    }
    lxw_format *grassetto = workbook_add_format(libro);
    format_set_bold(grassetto);
    lxw_format *formatoData = workbook_add_format(libro);
    format_set_num_format(formatoData, "dd-mm-yyyy");
    lxw_format *formatoDecimale = workbook_add_format(libro);
    format_set_num_format(formatoDecimale, "#,##0.00");
    lxw_error esito = LXW_NO_ERROR;
    auto annota = [&esito](lxw_error e) {
        // Keeps the first error: later ones are often its consequence and would hide the cause.
        if (esito == LXW_NO_ERROR)
            esito = e;
    };
    for (int n = 0; n < fogli.size() && esito == LXW_NO_ERROR; ++n) {
        const SorgenteRighe righe(*fogli.at(n).righe);
        const QList<int> &indici = colonneFogli.at(n);
        const QString &foglioNome = fogli.at(n).nome;
        const QByteArray nomeFoglio =
            nomeDelFoglio(foglioNome.isEmpty() ? destinazione.completeBaseName() : foglioNome);
        // A null name makes the library choose one. A null result includes a name already used in
        // this workbook, which the library refuses.
        lxw_worksheet *foglio = workbook_add_worksheet(libro, nomeFoglio.isEmpty() ? nullptr : nomeFoglio.constData());
        if (!foglio) {
            // Closing is what frees the library's workbook, even when its file is going to be
            // discarded.
            workbook_close(libro);
            errore = QStringLiteral("impossibile creare il foglio");
            return false;
        }
        // Every column as wide as its longest value (in characters), within reason.
        for (int i = 0; i < indici.size(); ++i) {
            // Two characters of margin, then between 6 and 60: a date column of 10 becomes 12.
            const int larghezza = std::clamp(larghezzaColonna(righe, indici.at(i)) + 2, 6, 60);
            annota(worksheet_set_column(foglio, lxw_col_t(i), lxw_col_t(i), larghezza, nullptr));
        }
        worksheet_freeze_panes(foglio, 1, 0);
        for (int i = 0; i < indici.size(); ++i)
            annota(worksheet_write_string(foglio, 0, lxw_col_t(i), righe.nomeColonna(indici.at(i)).toUtf8().constData(),
                                          grassetto));
        for (int r = 0; r < righe.numeroRighe() && esito == LXW_NO_ERROR; ++r) {
            const lxw_row_t riga = lxw_row_t(r + 1);
            for (int i = 0; i < indici.size(); ++i) {
                const int c = indici.at(i);
                const QVariant v = righe.valore(r, c);
                const lxw_col_t col = lxw_col_t(i);
                switch (righe.tipoColonna(c)) {
                case TipoColonna::Data: {
                    const QDate d = v.toDate();
                    // An empty date leaves its cell unwritten.
                    if (d.isValid()) {
                        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
                        annota(worksheet_write_datetime(foglio, riga, col, &dt, formatoData));
                    }
                    break;
                }
                case TipoColonna::Intero:
                    annota(worksheet_write_number(foglio, riga, col, v.toDouble(), nullptr));
                    break;
                case TipoColonna::Numero:
                    // To the cent, as printed: a sum carried in binary holds 81.40000000000001.
                    annota(
                        worksheet_write_number(foglio, riga, col, arrotondaDecimali(v.toDouble(), 2), formatoDecimale));
                    break;
                case TipoColonna::Logico:
                    annota(worksheet_write_boolean(foglio, riga, col, v.toBool(), nullptr));
                    break;
                case TipoColonna::Testo: {
                    // The library refuses a longer text with an error, which would fail the whole
                    // export; the text is cut instead.
                    const QString t = v.toString().left(massimoTesto);
                    if (!t.isEmpty())
                        annota(worksheet_write_string(foglio, riga, col, t.toUtf8().constData(), nullptr));
                    break;
                }
                }
            }
        }
    }
    // The file is put together here, so errors such as a full disk may appear only now. It runs
    // after an earlier error too, to free the workbook.
    const lxw_error chiusura = workbook_close(libro);
    annota(chiusura);
    if (esito != LXW_NO_ERROR) {
        // The temporary file still holds what was written: a full disk shows as no room left.
        errore = motivoScrittura(temporaneo.fileName(), QString::fromUtf8(lxw_strerror(esito)));
        return false;
    }
    // A temporary file is created readable by its owner alone, and the rename carries its
    // permissions along, so they are widened first.
    QFile::setPermissions(temporaneo.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces the target in one step, so a reader sees the old file or the new one.
    if (std::rename(percorso.constData(), QFile::encodeName(destinazione.absoluteFilePath()).constData()) != 0) {
        errore = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Done last, so that a failed rename still removes the temporary file.
    temporaneo.setAutoRemove(false);
    return true;
}

QString esporta(const Risultato &righe, const QString &prefisso, const QStringList &colonne)
{
    return esporta(QList<FoglioEsportazione>{{&righe, colonne, QString()}}, prefisso);
}

QString esporta(QList<FoglioEsportazione> fogli, const QString &prefisso)
{
    // The list was taken by value, so naming the first sheet does not touch the caller's.
    if (!fogli.isEmpty() && fogli.first().nome.isEmpty())
        fogli.first().nome = prefisso;
    const QString cartella = cartellaEsportazioni();
    CreaDirectory(cartella);  // reports no error: the save dialog shows where it can write
    QString proposto = QDir(cartella).absoluteFilePath(nomeEsportazione(prefisso));
    // Starts again from the plain name each time: chopped(5) removes ".xlsx", giving "Scheda conto
    // 2012-03-31 (2).xlsx", then (3), up to (999).
    for (int n = 2; QFileInfo::exists(proposto) && n < 1000; ++n)
        proposto = QDir(cartella).absoluteFilePath(nomeEsportazione(prefisso).chopped(5) +
                                                   QStringLiteral(" (%1).xlsx").arg(n));
    const QString scelto = chiediNomeFile(QStringLiteral("Nome File"), proposto);
    if (scelto.isEmpty())
        return QString();
    QString errore;
    if (!scrivixlsx(fogli, scelto, errore)) {
        FaMyAlert(msg(QStringLiteral("msg_esportazionefallita")) + scelto + QStringLiteral("\n") + errore);
        return QString();
    }
    return scelto;
}

} // namespace tavrin
