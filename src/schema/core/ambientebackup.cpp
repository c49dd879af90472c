/*
 * Builds, formats and shows the errors and the progress percentage of the archive routines.
 */
#include "schema/core/ambientebackup.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

namespace tavrin {

bool impostaErroreArchivio(ErroreArchivio &errore, int codice, const QString &testo, const QString &dettaglio)
{
    errore.codice = codice;
    errore.descrizione = dettaglio.isEmpty() ? testo : testo + QStringLiteral("\n(") + dettaglio + QStringLiteral(")");
    return false;
}

void AvanzamentoAttesa::mostra(double frazione)
{
    // Rounds to the nearest whole and clamps: 0.426 shows 43%, 1.2 shows 100%.
    const int percento = qBound(0, int(frazione * 100.0 + 0.5), 100);
    if (percento == ultimo_)
        return;
    ultimo_ = percento;
    WaitStart(prefisso_ + QString::number(percento) + QStringLiteral("%"));
}

void mostraErroreArchivio(const ErroreArchivio &errore)
{
    QString testo = msg(QStringLiteral("msg_erroredibackup"));
    // "#1" goes first, so a "#1" inside the description is left as it is.
    testo.replace(QStringLiteral("#1"), QString::number(errore.codice));
    testo.replace(QStringLiteral("#2"), errore.descrizione);
    FaMyAlert(testo, 0);
}

}  // namespace tavrin
