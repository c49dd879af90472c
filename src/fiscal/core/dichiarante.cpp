/*
 * Carries a declarant between database rows and a plain struct, and checks the struct. Text is
 * trimmed in both directions; a value that cannot be read becomes empty, and a column the row
 * lacks is skipped on writing, so one routine can serve two different row layouts. The kind of
 * subject is derived from the surname on reading. Reading and writing do not validate: a caller
 * that needs a correct declarant must call dichiarantevalido itself.
 */
#include "fiscal/core/dichiarante.h"
#include "frame/core/risultato.h"
#include "registry/core/verificacodici.h"

namespace tavrin {

namespace {

bool pieno(const QString &s) { return !s.trimmed().isEmpty(); }

QString testo(const Risultato &r, const char *campo)
{
    const QVariant v = r.valore(QString::fromLatin1(campo));
    return v.isValid() ? v.toString().trimmed() : QString();
}

QDate data(const Risultato &r, const char *campo)
{
    const QVariant v = r.valore(QString::fromLatin1(campo));
    return v.isValid() ? v.toDate() : QDate();
}

// A missing column is passed over silently, so a misspelt column name shows up only as a value
// that is never stored.
void scrivi(Risultato &r, const char *campo, const QVariant &v)
{
    if (r.indiceColonna(QString::fromLatin1(campo)) >= 0)
        r.sostituisci(QString::fromLatin1(campo), v);
}

} // namespace

bool dichiarantevalido(const DichiaranteElenco &d)
{
    const QString cf = d.codfisc.trimmed();
    if (d.personafisica) {
        if (!pieno(d.comun_nasc) || !pieno(d.prov_nasc) || !pieno(d.cognome) || !pieno(d.nome) || !d.data_nasc.isValid())
            return false;
        // The length is tested separately because the shared check also accepts the 11-character
        // codes of other subjects.
        if (cf.size() != 16 || !codicefiscalevalido(cf))
            return false;
    } else {
        if (!pieno(d.denom) || !pieno(d.sede) || !pieno(d.prov_sede))
            return false;
        if (!codicefiscalevalido(cf))
            return false;
    }
    if (!partitaivavalida(d.partiva.trimmed()))
        return false;
    if (pieno(d.sobb_cf) && !partitaivavalida(d.sobb_cf.trimmed()))
        return false;
    // Any one of the three fields makes the intermediary's code and date mandatory. inter_caf
    // alone is enough to trigger the rule, yet it is not itself required.
    if (pieno(d.inter_cf) || d.inter_data.isValid() || pieno(d.inter_caf)) {
        const QString ic = d.inter_cf.trimmed();
        if (!d.inter_data.isValid() || !codicefiscalevalido(ic) || (!d.personafisica && ic.size() != 16))
            return false;
    }
    return true;
}

QStringList leggicodicinonimponibili(const Risultato &impostazioni)
{
    QStringList codici;
    // Empty codes are kept, so the list has nine entries and civa1 is at index 0, civa9 at index
    // 8.
    for (int i = 1; i <= 9; ++i)
        codici << testo(impostazioni, QStringLiteral("civa%1").arg(i).toLatin1().constData());
    return codici;
}

void scrivicodicinonimponibili(Risultato &impostazioni, const QStringList &codici)
{
    // value() gives an empty string past the end, so a shorter list blanks the remaining columns:
    // with three codes, civa4 to civa9 are emptied. Entries after the ninth are ignored.
    for (int i = 1; i <= 9; ++i)
        scrivi(impostazioni, QStringLiteral("civa%1").arg(i).toLatin1().constData(), codici.value(i - 1).trimmed());
}

DichiaranteElenco leggidichiarante(const Risultato &r, bool &valido)
{
    DichiaranteElenco d;
    d.cognome = testo(r, "cognome");
    d.denom = testo(r, "denom");
    // The struct is filled in even when valido is false. If both names are present, the surname
    // decides and the subject is read as a natural person.
    valido = !d.cognome.isEmpty() || !d.denom.isEmpty();
    d.personafisica = !d.cognome.isEmpty();
    d.codfisc = testo(r, "codfisc");
    d.partiva = testo(r, "partiva");
    d.sobb_cf = testo(r, "sobb_cf");
    d.inter_cf = testo(r, "inter_cf");
    d.inter_caf = testo(r, "inter_caf");
    d.inter_data = data(r, "inter_data");
    const QVariant imp = r.valore(QStringLiteral("inter_imp"));
    // Only a stored 2 turns the flag off; a missing value or a 0 keeps it true.
    d.predisposta = !imp.isValid() || imp.toInt() != 2;
    d.nome = testo(r, "nomep");
    d.sesso = testo(r, "sesso") == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F");
    d.data_nasc = data(r, "data_nasc");
    d.comun_nasc = testo(r, "comun_nasc");
    d.prov_nasc = testo(r, "prov_nasc");
    d.sede = testo(r, "sede");
    d.prov_sede = testo(r, "prov_sede");
    return d;
}

void scrividichiarante(const DichiaranteElenco &d, Risultato *testata, Risultato &impostazioni)
{
    // Writes one row. The flag selects only the column of the first name, since the header calls
    // it nome and the settings nomep.
    const auto su = [&](Risultato &r, bool intestazione) {
        scrivi(r, "codfisc", d.codfisc.trimmed());
        scrivi(r, "partiva", d.partiva.trimmed());
        if (d.personafisica) {
            scrivi(r, "cognome", d.cognome.trimmed());
            scrivi(r, intestazione ? "nome" : "nomep", d.nome.trimmed());
            scrivi(r, "sesso", d.sesso == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F"));
            scrivi(r, "data_nasc", d.data_nasc);
            scrivi(r, "comun_nasc", d.comun_nasc.trimmed());
            scrivi(r, "prov_nasc", d.prov_nasc.trimmed());
        } else {
            scrivi(r, "denom", d.denom.trimmed());
            scrivi(r, "sede", d.sede.trimmed());
            scrivi(r, "prov_sede", d.prov_sede.trimmed());
        }
        scrivi(r, "sobb_cf", d.sobb_cf.trimmed());
        if (pieno(d.inter_cf)) {
            scrivi(r, "inter_cf", d.inter_cf.trimmed());
            scrivi(r, "inter_caf", d.inter_caf.trimmed());
            // Mirrors the reading: true is stored as 1 and false as 2.
            scrivi(r, "inter_imp", d.predisposta ? 1 : 2);
            scrivi(r, "inter_data", d.inter_data);
        }
    };
    if (testata)
        su(*testata, true);
    su(impostazioni, false);
}

} // namespace tavrin
