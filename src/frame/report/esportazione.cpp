#include "frame/report/esportazione.h"
#include "frame/core/files.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/report/sorgenterighe.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace tavrin {

namespace {
SceltaFile *g_sceltafile = nullptr;
constexpr int massimoTesto = 32767;  // longest text a spreadsheet cell holds
} // namespace

SceltaFile *impostaSceltaFile(SceltaFile *s)
{
    SceltaFile *prima = g_sceltafile;
    g_sceltafile = s;
    return prima;
}

QString cartellaEsportazioni()
{
    QString base = pathbase;
    if (base.trimmed().isEmpty())
        base = QFileInfo(QDir::cleanPath(pathdat)).absolutePath();
    const QString genitore = QFileInfo(QDir::cleanPath(base.trimmed())).absolutePath();
    return QDir(genitore).absoluteFilePath(QStringLiteral("ESPORTAZIONI"));
}

QString nomeEsportazione(const QString &prefisso)
{
    return prefisso + QString::number(QRandomGenerator::global()->bounded(101)) + QStringLiteral(".xlsx");
}

bool scrivixlsx(const Risultato &cursore, const QStringList &colonne, const QString &file, QString &errore)
{
    const SorgenteRighe righe(cursore);
    QList<int> indici;
    if (colonne.isEmpty())
        for (int c = 0; c < righe.numeroColonne(); ++c)
            indici.append(c);
    for (const QString &nome : colonne) {
        const int c = righe.colonna(nome);
        if (c < 0) {
            errore = QStringLiteral("colonna \"") + nome + QStringLiteral("\" assente");
            return false;
        }
        indici.append(c);
    }
    const QFileInfo destinazione(file);
    QTemporaryFile temporaneo(destinazione.absolutePath() + QStringLiteral("/.") + destinazione.fileName() +
                              QStringLiteral(".XXXXXX"));
    if (!temporaneo.open()) {
        errore = temporaneo.errorString();
        return false;
    }
    temporaneo.close();
    const QByteArray percorso = QFile::encodeName(temporaneo.fileName());
    QByteArray cartella = QFile::encodeName(destinazione.absolutePath());
    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    opzioni.tmpdir = cartella.data();
    lxw_workbook *libro = workbook_new_opt(percorso.constData(), &opzioni);
    if (!libro) {
        errore = QStringLiteral("impossibile creare il foglio");
        return false;
    }
    lxw_worksheet *foglio = workbook_add_worksheet(libro, nullptr);
    lxw_format *formatoData = workbook_add_format(libro);
    format_set_num_format(formatoData, "dd-mm-yyyy");
    lxw_format *formatoDecimale = workbook_add_format(libro);
    format_set_num_format(formatoDecimale, "#,##0.00");
    lxw_error esito = LXW_NO_ERROR;
    auto annota = [&esito](lxw_error e) {
        if (esito == LXW_NO_ERROR)
            esito = e;
    };
    for (int i = 0; i < indici.size(); ++i)
        annota(worksheet_write_string(foglio, 0, lxw_col_t(i), righe.nomeColonna(indici.at(i)).toUtf8().constData(),
                                      nullptr));
    for (int r = 0; r < righe.numeroRighe() && esito == LXW_NO_ERROR; ++r) {
        const lxw_row_t riga = lxw_row_t(r + 1);
        for (int i = 0; i < indici.size(); ++i) {
            const int c = indici.at(i);
            const QVariant v = righe.valore(r, c);
            const lxw_col_t col = lxw_col_t(i);
            switch (righe.tipoColonna(c)) {
            case TipoColonna::Data: {
                const QDate d = v.toDate();
                if (d.isValid()) {
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
                    annota(worksheet_write_datetime(foglio, riga, col, &dt, formatoData));
                }
                break;
            }
            case TipoColonna::Intero: annota(worksheet_write_number(foglio, riga, col, v.toDouble(), nullptr)); break;
            case TipoColonna::Numero:
                annota(worksheet_write_number(foglio, riga, col, v.toDouble(), formatoDecimale));
                break;
            case TipoColonna::Logico: annota(worksheet_write_boolean(foglio, riga, col, v.toBool(), nullptr)); break;
            case TipoColonna::Testo: {
                const QString t = v.toString().left(massimoTesto);
                if (!t.isEmpty())
                    annota(worksheet_write_string(foglio, riga, col, t.toUtf8().constData(), nullptr));
                break;
            }
            }
        }
    }
    const lxw_error chiusura = workbook_close(libro);
    annota(chiusura);
    if (esito != LXW_NO_ERROR) {
        errore = QString::fromUtf8(lxw_strerror(esito));
        return false;
    }
    QFile::setPermissions(temporaneo.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces the target in one step, so a reader sees the old file or the new one.
    if (std::rename(percorso.constData(), QFile::encodeName(destinazione.absoluteFilePath()).constData()) != 0) {
        errore = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporaneo.setAutoRemove(false);
    return true;
}

QString esporta(const Risultato &righe, const QString &prefisso, const QStringList &colonne)
{
    const QString cartella = cartellaEsportazioni();
    CreaDirectory(cartella);  // reports no error: the save dialog shows where it can write
    const QString proposto = QDir(cartella).absoluteFilePath(nomeEsportazione(prefisso));
    const QString scelto = g_sceltafile ? g_sceltafile->salvafile(QStringLiteral("Nome File"), proposto) : QString();
    if (scelto.isEmpty())
        return QString();
    QString errore;
    if (!scrivixlsx(righe, colonne, scelto, errore)) {
        FaMyAlert(msg(QStringLiteral("msg_esportazionefallita")) + scelto + QStringLiteral("\n") + errore);
        return QString();
    }
    return scelto;
}

} // namespace tavrin
