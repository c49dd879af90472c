/*
 * Reads the definitions of a database in one go, then writes them out one by one; a file that
 * fails is noted with its cause and the loop goes on, so one bad file does not cost the others.
 */
#include "schema/core/definizioniarchivio.h"
#include "schema/core/riparazione.h"
#include "frame/core/discopieno.h"

#include <QDir>
#include <QSaveFile>

namespace tavrin {

bool scriviDefinizioniArchivio(const QString &file, const QString &cartella, QString &errore, QStringList *falliti,
                               const std::function<void(int, int, const QString &)> &avanzamento)
{
    QList<Riparazione::Definizione> definizioni;
    if (!Riparazione::definizioni(file, definizioni, errore))
        return false;
    const QDir dir(cartella);
    bool tutte = true;
    for (qsizetype i = 0; i < definizioni.size(); ++i) {
        const Riparazione::Definizione &d = definizioni.at(i);
        if (avanzamento)
            avanzamento(int(i + 1), int(definizioni.size()), d.nome);
        QSaveFile f(dir.filePath(d.nome));
        const QByteArray dati = d.testo.toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size() || !f.commit()) {
            tutte = false;
            const QString motivo = motivoScrittura(f.fileName(), f.errorString(), dati.size());
            if (falliti)
                falliti->append(d.nome + QStringLiteral(": ") + motivo);
            // Keeps the first failure only, and only if the caller passed an empty string: with
            // files 2 and 5 failing, `errore` speaks of 2 while `falliti` has both.
            if (errore.isEmpty())
                errore = QStringLiteral("Errore nel file ") + d.nome + QStringLiteral(": ") + motivo;
        }
    }
    return tutte;
}

} // namespace tavrin
