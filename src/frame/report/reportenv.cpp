/*
 * Finds report layouts in a folder, keeps the parameters that a print shares with its layout, and
 * starts the print. Either chiediqualereport or stampa writes param_report; stampapredefinita then
 * reads it with param_dove, builds a job and sends it to the printer or the preview. Questions to
 * the user go through the installed SceltaReport, a bare pointer that must stay alive while
 * installed. Parameters keep their values from one print to the next until reset is called.
 */
#include "frame/report/reportenv.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/report/layoutreport.h"
#include "frame/report/scrittorereport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tavrin {

std::unique_ptr<reportenv> oreportenv;

namespace {
SceltaReport *g_scelta = nullptr;

// A layout name without the legacy ".frx" or our ".json" extension.
QString senzaEstensione(QString nome)
{
    // Each extension is tried once, in this order: "a.json.frx" comes out as "a", but "a.frx.json"
    // as "a.frx".
    for (const QLatin1String est : {QLatin1String(".frx"), QLatin1String(".json")})
        if (nome.endsWith(est, Qt::CaseInsensitive))
            nome.chop(est.size());
    return nome;
}
} // namespace

SceltaReport *impostaSceltaReport(SceltaReport *s)
{
    SceltaReport *prima = g_scelta;
    g_scelta = s;
    return prima;
}

// The company is looked up each time the footer text is built, so one opened later is picked up;
// with none open the name is empty.
void creaReportenv(const QString &cartella)
{
    oreportenv = std::make_unique<reportenv>(cartella);
    // The footer names the company open in the session.
    oreportenv->denominazione = [] { return odatigen ? odatigen->denom : QString(); };
}
void rilasciaReportenv() { oreportenv.reset(); }

reportenv::reportenv(const QString &cartella)
    : cartella_(cartella.isEmpty() ? cartellaShare() + QStringLiteral("/reports") : cartella)
{
    reset();
}

void reportenv::reset()
{
// One assignment per entry of the parameter list, so a parameter added there is reset too; the
// folder and denominazione are left alone.
#define TAVRIN_AZZERA(tipo, nome, predefinito) nome = predefinito;
    TAVRIN_PARAMETRI_REPORT(TAVRIN_AZZERA)
#undef TAVRIN_AZZERA
    param_sceglistampante = true;
}

QVariantMap reportenv::parametri() const
{
    QVariantMap m;
#define TAVRIN_METTI(tipo, nome, predefinito) m.insert(QStringLiteral(#nome), QVariant::fromValue<tipo>(nome));
    TAVRIN_PARAMETRI_REPORT(TAVRIN_METTI)
#undef TAVRIN_METTI
    return m;
}

void reportenv::cercareport(QList<QStringList> &lista, const QString &pattern, const QString &key) const
{
    lista.clear();
    // Text between asterisks is escaped so that it matches literally: "bil*.frx" loses its
    // extension, splits into "bil" and "", and gives "^bil.*\.json$".
    const QString p = senzaEstensione(pattern.isEmpty() ? QStringLiteral("*") : pattern);
    QStringList pezzi = p.split(QLatin1Char('*'));
    for (QString &pezzo : pezzi)
        pezzo = QRegularExpression::escape(pezzo);
    const QString re = pezzi.join(QStringLiteral(".*"));
    const QRegularExpression filtro(QStringLiteral("^") + re + QStringLiteral("\\.json$"),
                                    QRegularExpression::CaseInsensitiveOption);
    const QDir cartella(cartella_);
    for (const QString &nome : cartella.entryList(QDir::Files, QDir::Name)) {
        if (!filtro.match(nome).hasMatch())
            continue;
        const QString file = cartella.absoluteFilePath(nome);
        QString user;
        if (!leggiDichiarazione(file, user))
            continue;
        // A non-empty result must hold at least four values, since indexes up to 3 are read below.
        const QStringList v = valoriDichiarazione(user);
        if (v.isEmpty() || (!key.isEmpty() && v.at(1) != key))
            continue;
        lista.append({v.at(0), file, v.at(3), v.at(1), v.at(2)});
    }
    // The placeholder has an empty path, so picking it empties param_report and stampapredefinita
    // then returns at once.
    if (lista.isEmpty()) {
        lista.append({QStringLiteral("Nessuna disponibile"), QString(), QString(), QString(), QString()});
        return;
    }
    // Stable, so layouts with equal titles keep the file name order of the listing.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const QStringList &a, const QStringList &b) { return a.at(0) < b.at(0); });
}

void reportenv::chiediqualereport(QList<QStringList> &lista, const QString &pattern, const QString &key)
{
    cercareport(lista, pattern, key);
    const int scelta = g_scelta ? g_scelta->sceglireport(*this, lista) : 0;
    if (scelta >= 1 && scelta <= lista.size()) {
        param_reportnum = scelta;
        param_report = lista.at(scelta - 1).at(1);
    }
}

QString reportenv::trovaLayout(const QString &nome) const
{
    const QFileInfo fi(nome);
    if (fi.isAbsolute())
        return fi.isFile() ? fi.absoluteFilePath() : QString();
    // A folder in a relative name is dropped: "vari/conto.frx" is looked up as "conto.json" in
    // cartella_.
    const QString cercato = senzaEstensione(fi.fileName()) + QStringLiteral(".json");
    const QDir cartella(cartella_);
    for (const QString &f : cartella.entryList(QDir::Files))
        if (f.compare(cercato, Qt::CaseInsensitive) == 0)
            return cartella.absoluteFilePath(f);
    return QString();
}

void reportenv::stampapredefinita(const Risultato &cursore) { stampaPredefinitaDalleRighe(cursore); }

void reportenv::stampapredefinita(FlussoRighe &righe) { stampaPredefinitaDalleRighe(righe); }

template <class Righe> void reportenv::stampaPredefinitaDalleRighe(Righe &cursore)
{
    // Destination 1 is the printer and 2 the preview; with another value nothing is printed and no
    // message appears.
    if (param_report.isEmpty() || (param_dove != 1 && param_dove != 2))
        return;
    QString file = trovaLayout(param_report);
    if (file.isEmpty())
        file = param_report;  // the writer names the missing file in its message
    LavoroReport lavoro;
    if (!preparaReport(file, *this, cursore, lavoro))
        return;
    if (param_dove == 1)
        stampaSuStampante(lavoro, param_sceglistampante);
    else
        anteprimaReport(lavoro);
}

void reportenv::stampa(const QString &layout, const Risultato &cursore)
{
    if (layout.isEmpty())
        return;
    annullato = false;
    // Cleared so that a destination left by an earlier print is not reused: the dialog has to
    // write 1 or 2.
    param_dove = 0;
    param_report = layout;
    annullato = !(g_scelta && g_scelta->sceglidestinazione(*this));
    if (!annullato)
        stampapredefinita(cursore);
}

QString reportenv::stampatoil(bool llsolodata) const { return stampatoil(llsolodata, QDate::currentDate()); }

QString reportenv::stampatoil(bool llsolodata, const QDate &oggi) const
{
    QString testo;
    if (!llsolodata)
        testo = msg(QStringLiteral("msg_nomeprog")) + QStringLiteral(" - ") +
                (denominazione ? denominazione().trimmed() : QString()) + QStringLiteral(" - ");
    // Days whose Italian name starts with a vowel take the elided article: 8 gives "Stampato l' ",
    // 9 gives "Stampato il ".
    const int giorno = oggi.day();
    testo += (giorno == 1 || giorno == 8 || giorno == 11) ? QStringLiteral("Stampato l' ") : QStringLiteral("Stampato il ");
    return testo + formatoData(oggi);
}

} // namespace tavrin
