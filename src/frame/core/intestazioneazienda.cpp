/*
 * Builds the company heading as plain text from a datigen record, in the layout the caller
 * chooses. Lines are separated by character 13 alone. The single-line layout leaves out whatever
 * is empty, while the others keep their labels even when the value is missing. Fiscale, Sede and
 * Vidimazione insert the fields as stored, without trimming.
 */
#include "frame/core/intestazioneazienda.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"

#include <QStringList>

namespace tavrin {

namespace {

constexpr QChar A_CAPO(13);

QString riga(const datigen &d)
{
    QStringList parti{d.denom.trimmed(), d.via.trimmed(),
                      (d.cap.trimmed() + u' ' + d.citta.trimmed() + u' ' + d.prov.trimmed()).simplified()};
    if (!d.partiva.trimmed().isEmpty())
        parti << QStringLiteral("P.IVA: ") + d.partiva.trimmed();
    if (!d.codfisc.trimmed().isEmpty())
        parti << QStringLiteral("C.F: ") + d.codfisc.trimmed();
    // Removes the empty parts before joining, so that no " - " is left without text beside it.
    parti.removeAll(QString());
    return parti.join(QStringLiteral(" - "));
}

QString certificato(const datigen &d)
{
    const QString rientro = A_CAPO + QString(6, u' ');
    return d.denom.trimmed() + rientro + d.via.trimmed() + rientro + d.cap.trimmed() + u' ' + d.citta.trimmed() + u' '
           + d.prov.trimmed() + rientro + QStringLiteral("P.IVA:  ") + d.partiva.trimmed() + QStringLiteral("     C.F:  ")
           + d.codfisc.trimmed();
}

} // namespace

QString intestazioneAzienda(const datigen &d, FormatoIntestazione formato)
{
    switch (formato) {
    case FormatoIntestazione::Riga: return riga(d);
    case FormatoIntestazione::Certificato: return certificato(d);
    case FormatoIntestazione::Indirizzo:
        return d.denom.trimmed() + A_CAPO + d.via.trimmed() + A_CAPO + d.cap.trimmed() + u' ' + d.citta.trimmed();
    case FormatoIntestazione::Fiscale:
        return d.via + u' ' + d.cap + u' ' + d.citta + QStringLiteral(" P.IVA: ") + d.partiva + QStringLiteral(" CF: ")
               + d.codfisc;
    case FormatoIntestazione::Sede:
        return d.denom + QStringLiteral(" CF: ") + d.codfisc + QStringLiteral(" P.IVA: ") + d.partiva + A_CAPO
               + QStringLiteral("Sede: ") + d.via + QStringLiteral(", ") + d.cap + u'-' + d.citta;
    case FormatoIntestazione::Vidimazione:
        return d.denom + A_CAPO + QStringLiteral("Luogo di nascita/costituzione: ") + d.luogo_nasc + A_CAPO
               + QStringLiteral("Data di nascita/costituzione: ") + formatoData(d.data_nasc) + A_CAPO
               + QStringLiteral("Sede: ") + d.via + A_CAPO + QStringLiteral("      ") + d.cap + u' ' + d.citta + A_CAPO
               + QStringLiteral("Codice Attività: ") + d.codattivita;
    }
    // The switch has no default label, so a compiler can warn about a new format left unhandled;
    // such a value would give an empty heading.
    return QString();
}

} // namespace tavrin
